/*
 * Offers file and directory operations on a remote server, each sent as an HTTP request to a web
 * page with the action, path and login proof in the query. An operation builds its request through
 * one of the netMake helpers, and request sends it, checks the status and returns the body, which
 * ListReplyRead or SizeReplyRead interprets. Most operations run inside withRetry, where the
 * exception type decides: ENetTransfer is final, other standard exceptions are tried again. During
 * a transfer the byte counts from TNetHttp feed the progress event and, once
 * DnUpProgressMeasureStart was called, two TRateMeasure windows. The last functions turn rates and
 * remaining time into text.
 */
#include "service/net/NetTransfer.h"

#include "foundation/helpers/NumberTools.h"

#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "service/net/NetHttp.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cmath>

namespace {

// The salt of the login proof; the transfer server uses the same.
const QString kLoginProofSalt = QStringLiteral("mvbtk\u00e8");
// The pause before the third attempt of a retried operation.
constexpr unsigned long kRetryPauseMs = 300;
// A failed answer's body is traced up to this many characters.
constexpr qsizetype kTracedBodyMax = 16000;

QString slashed(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

// ---- TRateMeasure ----

TRateMeasure::TRateMeasure(int cMeasures, int cMeasuresMin)
{
    MeasureReset(cMeasures, cMeasuresMin);
}

// At least one slot is needed, since MeasureAdd divides by the number of slots to find its place.
void TRateMeasure::MeasureReset(int cMeasures, int cMeasuresMin)
{
    fcMeasures = qMax(1, cMeasures);
    fcMeasuresMin = cMeasuresMin;
    MeasureReset();
}

void TRateMeasure::MeasureReset()
{
    fArrMeasure.assign(size_t(fcMeasures), TMeasure());
    fRateMeasure = 0;
    fRateMeasureByteSum = 0;
    fRateMeasureTiSum = 0;
}

// Keeps the last fcMeasures measures in a ring with running sums, so a rate costs no loop. With 3
// slots the fourth measure lands in slot 0 and replaces the first. Negative input raises and
// changes nothing.
void TRateMeasure::MeasureAdd(qint64 bytes, qint64 milliseconds)
{
    if (bytes < 0 || milliseconds < 0)
        throw ENetTransfer(QStringLiteral("TRateMeasure.MeasureAdd: invalid arguments"));
    TMeasure& slot = fArrMeasure[size_t(fRateMeasure % fcMeasures)];
    ++fRateMeasure;
    // An fTi of -1 marks a slot not filled since the reset; a real measure cannot have it, because
    // negative times are refused above. The old figures must leave the sums before the slot is
    // overwritten.
    if (slot.fTi != -1) {
        fRateMeasureByteSum -= slot.fByte;
        fRateMeasureTiSum -= slot.fTi;
    }
    slot.fByte = bytes;
    slot.fTi = milliseconds;
    fRateMeasureByteSum += bytes;
    fRateMeasureTiSum += milliseconds;
}

// Gives 0 until fcMeasuresMin measures have been added, and also while no time has been counted,
// which avoids a division by zero. Sums of 50000 bytes and 200 ms give 250. It is the rate over
// the whole window, not the mean of single rates, so long measures weigh more.
double TRateMeasure::BytePerMillisec() const
{
    if (fRateMeasureTiSum == 0 || fRateMeasure < fcMeasuresMin)
        return 0;
    return double(fRateMeasureByteSum) / double(fRateMeasureTiSum);
}

double TRateMeasure::BytePerSec() const
{
    return BytePerMillisec() * 1000;
}

// ---- TNetTransfer: construction ----

TNetTransfer::TNetTransfer(const QString& proto, const QString& srvUrl, const QString& login,
                           const QString& pwd)
    : fproto(NetProtoFromString(proto)), fsrvUrl(srvUrl), flogin(login), fpwd(pwd),
      fhttp(std::make_unique<TNetHttp>())
{
    // Every answer is accepted by the HTTP object, so that HTTPCheck here can raise this class's
    // own exception for a bad status.
    fhttp->SetStatusCheck(false);
    // The login proof is listed beside the password because it travels in the address and a server
    // may echo it.
    fhttp->SetTraceSecrets({fpwd, GetMd5Hash(flogin, fpwd)});
    // The function captures this, so it must not be called once the object is gone; the destructor
    // removes it.
    fhttp->SetDataEvent([this](qint64 contentLength, qint64 readCount) {
        HTTPReceiveData(contentLength, readCount);
    });
}

TNetTransfer::~TNetTransfer()
{
    fhttp->SetDataEvent({});
}

// Ignores case. An empty word counts as FTP, which is refused, so the constructor raises for both.
TNetProto TNetTransfer::NetProtoFromString(const QString& word)
{
    const QString upper = word.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("FTP"))
        throw EappBase(QStringLiteral("FTP protocol not supported"));
    if (upper == QLatin1String("HTTP"))
        return TNetProto::HTTP;
    if (upper == QLatin1String("HTTPS"))
        return TNetProto::HTTPS;
    throw ENetTransfer(Format(QStringLiteral("Net transfer protocol(%s) not supported"), {upper}));
}

// Drops the page name: "host/app/page.aspx" gives "host/app". An address without a slash gives an
// empty text.
QString TNetTransfer::GetServerInfoStr() const
{
    const qsizetype slash = fsrvUrl.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fsrvUrl.left(slash);
}

void TNetTransfer::SetCaFile(const QString& path)
{
    fhttp->SetCaFile(path);
}

// ---- addresses ----

QString TNetTransfer::ftpToHttpWebAction(TFtpAction action)
{
    // These words become the action parameter of the address and must match what the server
    // understands. They do not choose the HTTP method: "PUT" is sent as a POST, because request
    // decides by the presence of a form.
    switch (action) {
    case TFtpAction::DownloadFile: return QStringLiteral("GET");
    case TFtpAction::UploadFile: return QStringLiteral("PUT");
    case TFtpAction::ListDirectory: return QStringLiteral("LIST");
    case TFtpAction::ListDirectoryDetails: return QStringLiteral("LISTD");
    case TFtpAction::LISTDR: return QStringLiteral("LISTDR");
    case TFtpAction::Rename: return QStringLiteral("RENAME");
    case TFtpAction::MakeDirectory: return QStringLiteral("MKDIR");
    case TFtpAction::RemoveDirectory: return QStringLiteral("RMDIR");
    case TFtpAction::FtpDeleteFile: return QStringLiteral("DEL");
    case TFtpAction::GetFileSize: return QStringLiteral("SIZE");
    }
    throw ENetTransfer(QStringLiteral("NetFileTransfer: Unsupported operation"));
}

QString TNetTransfer::makeServerUrl() const
{
    QString server = slashed(fsrvUrl);
    if (server.isEmpty())
        throw ENetTransfer(QStringLiteral("TNetTransfer.makeServerUrl: null server name"));
    if (!server.contains(QLatin1Char('/')))
        server += QStringLiteral("/FileTransfer.aspx");
    switch (fproto) {
    case TNetProto::HTTP: return QStringLiteral("http://") + server;
    case TNetProto::HTTPS: return QStringLiteral("https://") + server;
    case TNetProto::FTP: break;
    }
    throw ENetTransfer(QStringLiteral("TNetTransfer.makeServerUrl: Unsupported protocol"));
}

// Builds the complete address of one operation. With fsrvdir "/in/" and the path "\a\b c.txt", a
// download gives "dir=in&file=a%2Fb%20c.txt&action=GET" after the page, followed by the login
// proof when a login is set. Leading slashes are removed, so paths are relative to the server
// directory.
QString TNetTransfer::makeServerFilePath(const QString& path, TFtpAction action) const
{
    QString file = slashed(path);
    qsizetype lead = 0;
    while (lead < file.size() && file[lead] == QLatin1Char('/'))
        ++lead;
    file = file.mid(lead);
    if (fproto == TNetProto::FTP)
        throw ENetTransfer(QStringLiteral("TNetTransfer.makeServerFilePath: Unsupported protocol"));
    QString query;
    if (!fsrvdir.isEmpty()) {
        QString dir = slashed(fsrvdir);
        while (dir.startsWith(QLatin1Char('/')))
            dir.remove(0, 1);
        while (dir.endsWith(QLatin1Char('/')))
            dir.chop(1);
        query += QStringLiteral("dir=") + URIparamsEncode(dir) + QLatin1Char('&');
    }
    query += QStringLiteral("file=") + URIparamsEncode(file);
    query += QStringLiteral("&action=") + ftpToHttpWebAction(action);
    if (!flogin.isEmpty())
        query += QStringLiteral("&logincred=") + GetMd5Hash(flogin, fpwd);
    const QString page = makeServerUrl();
    // A configured page may already carry parameters of its own; the query is then joined with
    // "&", as a second "?" would not start a new one.
    return page + (page.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
}

// Escapes all UTF-8 bytes except letters, digits and "-._~", so a slash becomes %2F and "è"
// becomes %C3%A8. Because existing escapes are kept, encoding a text twice gives the same result
// as once. "100%" becomes "100%25", since no two hex digits follow.
QString TNetTransfer::URIparamsEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == '%' && i + 2 < bytes.size() && isHexDigit(bytes[i + 1])
                   && isHexDigit(bytes[i + 2])) {
            // An escape already present is kept as it stands.
            out += bytes.mid(i, 3);
            // Together with the increment of the loop this moves past all three characters of the
            // escape.
            i += 2;
        } else {
            // The unsigned value is needed for bytes above 127: a negative char would give an
            // index outside the hex table.
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return QString::fromLatin1(out);
}

// The order password, salt, login, the UTF-8 encoding and the lower-case hex output are all part
// of the agreement with the server. A change to one of them makes the proofs differ.
QString TNetTransfer::GetMd5Hash(const QString& login, const QString& password)
{
    const QByteArray bytes = (password + kLoginProofSalt + login).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Accepts LF and CRLF line ends and drops empty lines: "a\r\n\r\nb" gives "a" and "b". A final
// line end therefore adds no entry.
QStringList TNetTransfer::SplitToLF(const QString& text)
{
    QStringList lines;
    for (QString piece : text.split(QLatin1Char('\n'))) {
        while (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        if (!piece.isEmpty())
            lines << piece;
    }
    return lines;
}

// The first line holds the number of entries, the others the entries. "2", "a", "b" gives a list
// of two; "0" gives an empty list, which still means that the directory exists; a negative number
// alone means that it does not.
std::optional<QStringList> TNetTransfer::ListReplyRead(const QString& path, const QString& reply, bool mustExist)
{
    QStringList lines = SplitToLF(reply);
    const QString first = lines.isEmpty() ? QString() : lines.first();
    // The count is compared with the lines that came, never grown itself: a
    // count near the 64-bit limit must not overflow.
    const std::optional<qint64> count = wholeInteger(first.trimmed());
    // A reply that contradicts itself, such as "3" followed by one name, raises EappBase and so is
    // tried again by withRetry, while the missing directory below is a final answer.
    if (!count || (*count >= 0 && *count != lines.size() - 1) || (*count < 0 && lines.size() > 1))
        throw EappBase(QStringLiteral("TNetTransfer.DirectoryList(") + path
                       + QStringLiteral("): invalid size returned: ") + first);
    if (*count < 0) {
        if (mustExist)
            throw ENetTransfer(QStringLiteral("Directory ") + path + QStringLiteral(" not found on server"));
        return std::nullopt;
    }
    lines.removeFirst();
    return lines;
}

// Returns the size in bytes, or a negative number for a missing file when mustExist is false. As
// in ListReplyRead, an unreadable reply can be retried and a missing file cannot.
qint64 TNetTransfer::SizeReplyRead(const QString& path, const QString& reply, bool mustExist)
{
    const QString answer = reply.trimmed();
    const std::optional<qint64> size = wholeInteger(answer);
    if (!size)
        throw EappBase(QStringLiteral("TNetTransfer.FileSize(") + path + QStringLiteral("): invalid size returned: ")
                       + answer);
    if (*size < 0 && mustExist)
        throw ENetTransfer(QStringLiteral("File ") + path + QStringLiteral(" not found on server"));
    return *size;
}

// The choice between ENetTransfer and another type at each throw is therefore also the choice
// between giving up and trying again.
bool TNetTransfer::canRetry(const std::exception& e)
{
    return dynamic_cast<const ENetTransfer*>(&e) == nullptr;
}

// ---- one request ----

void TNetTransfer::HTTPReceiveDataStart()
{
    fBytesTransfered = 0;
    fBytesToTransfer = 0;
    onDnUpProgress();
}

void TNetTransfer::HTTPReceiveDataEnd()
{
    // Only completed requests are added to the total; the bytes of a failed one are discarded by
    // TReset in request.
    fTotalBytesTransfered += fBytesTransfered;
    fBytesTransfered = 0;
    fBytesToTransfer = 0;
    onDnUpProgress();
}

// Receives cumulative counts, not chunks: 4000 followed by 10000 adds a measure of 6000 bytes. A
// call without growth adds no measure but still reports progress and checks for a cancel.
void TNetTransfer::HTTPReceiveData(qint64 contentLength, qint64 readCount)
{
    if (contentLength >= 0)
        fBytesToTransfer = contentLength;
    if (readCount > fBytesTransfered)
        onDnUpProgressMeasure(readCount - fBytesTransfered);
    fBytesTransfered = readCount;
    onDnUpProgress();
}

// An exception from the cancel check or the event stops the transfer: during a request it passes
// through the data event of TNetHttp, which keeps it and raises it again afterwards.
void TNetTransfer::onDnUpProgress()
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    if (fProgressEvent)
        fProgressEvent(this);
}

// Does nothing before DnUpProgressMeasureStart. The time runs from the previous measure, so
// waiting between two requests is counted with the first bytes of the next. Both windows get the
// same figures and differ only in length.
void TNetTransfer::onDnUpProgressMeasure(qint64 bytes)
{
    if (!fRealRate || !fTransfRate)
        return;
    const qint64 elapsed = fswPerf.isValid() ? fswPerf.elapsed() : 0;
    fRealRate->MeasureAdd(bytes, elapsed);
    fTransfRate->MeasureAdd(bytes, elapsed);
    fswPerf.restart();
}

// The proof is replaced whatever its case. Empty password and login are skipped: the first would
// put the mask between all characters, and without a login no proof is sent.
QString TNetTransfer::masked(QString text) const
{
    if (!fpwd.isEmpty())
        text.replace(fpwd, QStringLiteral("***"));
    if (!flogin.isEmpty())
        text.replace(GetMd5Hash(flogin, fpwd), QStringLiteral("***"), Qt::CaseInsensitive);
    return text;
}

// Accepts 200 only; other codes, redirects included, raise. The traced body is cut first to keep
// the trace short and then masked. The status text needs no masking here, as TNetHttp stored it
// masked.
void TNetTransfer::HTTPCheck(const QByteArray& body)
{
    const int code = fhttp->LastStatusCode();
    if (code == 0)
        throw ENetTransferHttp(QStringLiteral("Unexpected result on http request"));
    if (code == 200)
        return;
    infoTrace(QStringLiteral("TNetTransfer.HTTPCheck(code=%d): result=") + QString(41, QLatin1Char('-'))
                  + QStringLiteral("\n%s\n") + QString(72, QLatin1Char('-')),
              {code, masked(QString::fromUtf8(body.left(kTracedBodyMax)))});
    throw ENetTransferHttp(Format(QStringLiteral("HTTP request has failed:\nError status: %d - %s"),
                                  {code, fhttp->LastStatusText()}),
                           code);
}

// The path of every request in this class: a form makes it a POST, none a GET. The body is
// collected in memory and copied to stream only after the status check, so an error page never
// ends up in a downloaded file.
QByteArray TNetTransfer::request(const QString& path, TFtpAction action,
                                 const QList<TNetHttpFormPart>* form, QIODevice* stream)
{
    HTTPReceiveDataStart();
    // The per-request counters are zero outside a request, failed ones included.
    struct TReset {
        TNetTransfer* self;
        bool done = false;
        // Runs on each way out by exception: a refused address, a broken transfer, a bad status or
        // a failed write.
        ~TReset()
        {
            if (!done)
                self->fBytesTransfered = self->fBytesToTransfer = 0;
        }
    } reset{this};

    const QString url = makeServerFilePath(path, action);
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    try {
        if (form)
            fhttp->HttpPostForm(url, *form, buffer);
        else
            fhttp->HttpGet(url, buffer);
    } catch (const ENetHttpRefusedUrl& e) {
        // An address that may not be used stays refused however often it is tried.
        throw ENetTransfer(e.Message());
    }
    HTTPCheck(body);
    if (stream && !body.isEmpty() && stream->write(body) != body.size())
        throw ESystem(QStringLiteral("TNetTransfer: the received data could not be stored"));
    // Set just before HTTPReceiveDataEnd, which needs the count for the total and clears the
    // counters itself. If its progress call raises, they are already zero.
    reset.done = true;
    HTTPReceiveDataEnd();
    return body;
}

QString TNetTransfer::netMakeGetRequest(const QString& path, TFtpAction action)
{
    return QString::fromUtf8(request(path, action, nullptr, nullptr));
}

void TNetTransfer::netMakeGetRequest(const QString& path, TFtpAction action, QIODevice& stream)
{
    request(path, action, nullptr, &stream);
}

// Sends the file under the form field "uploadedfile" with its name but not its local directory.
// The content is read from disk during the request, so a repeated upload starts from the beginning
// of the file.
QString TNetTransfer::netMakePostRequestFile(const QString& path, TFtpAction action,
                                             const QString& localFile)
{
    const QList<TNetHttpFormPart> form{
        TNetHttpFormPart::File(QStringLiteral("uploadedfile"), localFile,
                               QFileInfo(localFile).fileName())};
    return QString::fromUtf8(request(path, action, &form, nullptr));
}

QString TNetTransfer::netMakePostRequestArg(const QString& path, TFtpAction action,
                                            const QString& fieldName, const QString& fieldValue)
{
    const QList<TNetHttpFormPart> form{TNetHttpFormPart::Field(fieldName, fieldValue)};
    return QString::fromUtf8(request(path, action, &form, nullptr));
}

// ---- operations ----

template <class F>
auto TNetTransfer::withRetry(const QString& what, F attempt) -> decltype(attempt())
{
    // Gives three attempts: after the first failure the next follows at once, after the second
    // there is a pause, and the third failure is raised to the caller. An attempt must be able to
    // start over, so the callers create their buffers and files inside it.
    int counter = 0;
    for (;;) {
        try {
            // Also serves attempts that return nothing, as a void function may return a void
            // expression.
            return attempt();
        } catch (const std::exception& e) {
            if (!canRetry(e))
                throw;
            ++counter;
            if (counter > 2)
                throw;
            warnTrace(QStringLiteral("%s/retry(%d)"), {what, counter}, &e);
            if (counter > 1)
                onRetryPause(kRetryPauseMs);
        }
    }
}

void TNetTransfer::onRetryPause(unsigned long milliseconds)
{
    // Blocks the calling thread; a cancel is noticed at the start of the next attempt.
    QThread::msleep(milliseconds);
}

// True when the server answers and has a directory "test". False still means that the server
// answered; a failed connection raises instead.
bool TNetTransfer::CheckConnec()
{
    return DirectoryExists(QStringLiteral("test"));
}

bool TNetTransfer::DirectoryExists(const QString& path)
{
    return DirectoryList(path, false).has_value();
}

// Sent once, without withRetry. The text of the reply is dropped, so success means status 200.
void TNetTransfer::DirectoryCreate(const QString& path)
{
    netMakeGetRequest(path, TFtpAction::MakeDirectory);
}

// Reading the reply is part of the attempt, so a malformed list causes a new request. Without
// mustExist a missing directory gives an empty optional.
std::optional<QStringList> TNetTransfer::DirectoryList(const QString& path, bool mustExist)
{
    return withRetry(QStringLiteral("TNetTransfer.DirectoryList(") + path + QLatin1Char(')'),
                     [&]() -> std::optional<QStringList> {
        return ListReplyRead(path, netMakeGetRequest(path, TFtpAction::ListDirectory), mustExist);
    });
}

void TNetTransfer::DirectoryOrFileRename(const QString& path, const QString& newName)
{
    withRetry(QStringLiteral("TNetTransfer.DirectoryOrFileRename(") + path + QLatin1Char(',')
                  + newName + QLatin1Char(')'),
              [&]() {
        netMakePostRequestArg(path, TFtpAction::Rename, QStringLiteral("RenameTo"), newName);
    });
}

qint64 TNetTransfer::FileSize(const QString& path, bool mustExist)
{
    return withRetry(QStringLiteral("TNetTransfer.FileSize(") + path + QLatin1Char(')'), [&]() {
        return SizeReplyRead(path, netMakeGetRequest(path, TFtpAction::GetFileSize), mustExist);
    });
}

// Sends the whole file in one request. With sameSizeCheck the upload is skipped when the server
// has a file of equal size: 5000 against 5000 returns early, 3000 against 5000 sends all 5000
// bytes again. Size alone is compared, not content.
void TNetTransfer::UploadFile(const QString& localPath, const QString& serverPath,
                              bool sameSizeCheck)
{
    // Opened just to find out early whether it can be read and how long it is. An unreadable file
    // raises ENetTransfer before any request is made.
    QFile local(localPath);
    if (!QFileInfo(localPath).isFile() || !local.open(QIODevice::ReadOnly))
        throw ENetTransfer(Format(QStringLiteral("TNetTransfer.UploadFile: the file %s cannot be read"),
                                  {localPath}));
    const qint64 localSize = local.size();
    local.close();
    if (sameSizeCheck) {
        // Asked with mustExist off, because a file that is not there yet is the normal case and
        // comes back as a negative size.
        const qint64 serverSize = FileSize(serverPath, false);
        if (serverSize >= 0 && serverSize == localSize) {
            debugTrace(QStringLiteral("TNetTransfer.UploadFile: file path=%s -> ftp path=%s: already "
                                      "uploaded(%d)"),
                       {localPath, serverPath, serverSize});
            return;
        }
        if (serverSize >= 0)
            debugTrace(QStringLiteral("TNetTransfer.UploadFile: file path=%s -> ftp path=%s: to "
                                      "upload, truncated(%d <> %d)"),
                       {localPath, serverPath, serverSize, localSize});
        else
            debugTrace(QStringLiteral("TNetTransfer.UploadFile: file path=%s -> ftp path=%s: to "
                                      "upload, new"),
                       {localPath, serverPath});
    } else {
        debugTrace(QStringLiteral("TNetTransfer.UploadFile: ftp path=%s, file path=%s"),
                   {serverPath, localPath});
    }
    withRetry(QStringLiteral("TNetTransfer.UploadFile(") + serverPath + QLatin1Char(')'), [&]() {
        netMakePostRequestFile(serverPath, TFtpAction::UploadFile, localPath);
    });
}

// Downloads into a local buffer and compares its length with the size the server reports. The
// caller's array is assigned at the end, so a failure leaves it as it was.
void TNetTransfer::DownloadBytes(const QString& serverPath, QByteArray& bytes)
{
    withRetry(QStringLiteral("TNetTransfer.DownloadBytes(") + serverPath + QLatin1Char(')'), [&]() {
        QByteArray received;
        QBuffer stream(&received);
        stream.open(QIODevice::WriteOnly);
        netMakeGetRequest(serverPath, TFtpAction::DownloadFile, stream);
        // This call retries on its own, so within the three outer attempts up to nine size
        // requests can be made. If the file is not found, ENetTransfer ends both loops.
        const qint64 serverSize = FileSize(serverPath, true);
        // A short or long download raises EappBase, not ENetTransfer, so the whole file is fetched
        // again.
        if (stream.size() != serverSize)
            throw EappBase(Format(QStringLiteral("TNetTransfer.DownloadBytes: Local and server files "
                                                 "have different sizes (file: %s, local: %d, server: %d)"),
                                  {serverPath, qint64(stream.size()), serverSize}));
        bytes = received.left(qsizetype(stream.size()));
    });
}

void TNetTransfer::DownloadFile(const QString& localPath, const QString& serverPath)
{
    withRetry(QStringLiteral("TNetTransfer.DownloadFile(") + serverPath + QLatin1Char(')'), [&]() {
        try {
            // Written beside the target and renamed into place once its size
            // is the server's: no half file ever stands under the name.
            QSaveFile file(localPath);
            if (!file.open(QIODevice::WriteOnly))
                throw ESystem(Format(QStringLiteral("TNetTransfer.DownloadFile: %s cannot be "
                                                    "written: %s"),
                                     {localPath, file.errorString()}));
            netMakeGetRequest(serverPath, TFtpAction::DownloadFile, file);
            // Has to come before commit: a wrong size must be found while the data is still in the
            // temporary file.
            const qint64 serverSize = FileSize(serverPath, true);
            if (file.size() != serverSize)
                throw EappBase(Format(QStringLiteral("TNetTransfer.DownloadFile: Local and server "
                                                     "files have different sizes (file: %s, local: "
                                                     "%d, server: %d)"),
                                      {serverPath, qint64(file.size()), serverSize}));
            if (!file.commit())
                throw ESystem(Format(QStringLiteral("TNetTransfer.DownloadFile: %s cannot be "
                                                    "written: %s"),
                                     {localPath, file.errorString()}));
        } catch (...) {
            // An uncommitted QSaveFile discards its own temporary file but leaves an older file
            // under the name. Removing that one keeps a caller from taking old content for the new
            // download.
            QFile::remove(localPath);
            throw;
        }
    });
}

// ---- rates ----

void TNetTransfer::DnUpProgressMeasureStart()
{
    // Starts a new measurement: the total and both rates begin at zero. Until this is called the
    // rate methods return 0.
    fBytesTransfered = 0;
    fBytesToTransfer = 0;
    fTotalBytesTransfered = 0;
    fswPerf.invalidate();
    // The two windows answer differently to change: up to 2000 measures give a steady figure,
    // shown after 20; up to 120 follow the current speed, shown after 12.
    fRealRate = std::make_unique<TRateMeasure>(2000, 20);
    fTransfRate = std::make_unique<TRateMeasure>(120, 12);
    fswPerf.start();
}

double TNetTransfer::DnUpByteRealPerMillisec() const
{
    return fRealRate ? fRealRate->BytePerMillisec() : 0;
}

double TNetTransfer::DnUpByteRealPerSec() const
{
    return fRealRate ? fRealRate->BytePerSec() : 0;
}

double TNetTransfer::DnUpByteTransfertPerMillisec() const
{
    return fTransfRate ? fTransfRate->BytePerMillisec() : 0;
}

double TNetTransfer::DnUpByteTransfertPerSec() const
{
    return fTransfRate ? fTransfRate->BytePerSec() : 0;
}

// Gives the number of prefix steps and the factor between them: none, K and M by 1024 for bytes,
// none and K by 1000 for images. The scales must stay within what rateUnitToStr knows, or
// rateToStr raises.
void TNetTransfer::rateUnitInfo(TStepRateUnit unit, int& scales, double& factor)
{
    switch (unit) {
    case TStepRateUnit::rateBytePerSec:
    case TStepRateUnit::rateByte:
        scales = 3;
        factor = 1024;
        return;
    case TStepRateUnit::rateImagePerSec:
    case TStepRateUnit::rateImage:
        scales = 2;
        factor = 1000;
        return;
    case TStepRateUnit::rateNone:
        break;
    }
    throw EappBase(QStringLiteral("rateUnitInfo : unsupported unit"));
}

QString TNetTransfer::rateUnitToStr(TStepRateUnit unit, int scale)
{
    QString prefix;
    switch (scale) {
    case 1: break;
    case 2: prefix = QStringLiteral("K"); break;
    case 3: prefix = QStringLiteral("M"); break;
    default: throw EappBase(QStringLiteral("rateUnit : unsupported scale"));
    }
    switch (unit) {
    case TStepRateUnit::rateBytePerSec: return prefix + QStringLiteral("B/s");
    case TStepRateUnit::rateByte: return prefix + QStringLiteral("B");
    // The blank separates the prefix from the word, "K Image/s"; without a prefix trimmed removes
    // it.
    case TStepRateUnit::rateImagePerSec: return (prefix + QStringLiteral(" Image/s")).trimmed();
    case TStepRateUnit::rateImage: return (prefix + QStringLiteral(" Image")).trimmed();
    case TStepRateUnit::rateNone: break;
    }
    throw EappBase(QStringLiteral("rateUnit : unsupported unit"));
}

// Divides until the value is below the factor or the largest prefix is reached: 1536 bytes per
// second gives "1.5 KB/s", while 5 GB stays at "5120.0 MB".
QString TNetTransfer::rateToStr(TStepRateUnit unit, double value)
{
    int scales = 0;
    double factor = 1;
    rateUnitInfo(unit, scales, factor);
    int scale = 1;
    while (scale < scales && value >= factor) {
        value /= factor;
        ++scale;
    }
    return Format(QStringLiteral("%.1f %s"), {value, rateUnitToStr(unit, scale)});
}

// Takes days and returns hours, minutes and seconds: 0.0625 days are 5400 seconds, shown as
// "1:30:00". Hours do not roll over into days, so 1.5 days read "36:00:00".
QString TNetTransfer::estimatedTimeToStr(double days)
{
    // A rate of 0 gives an endless estimate: it is shown as 100 000 hours
    // rather than letting the conversion overflow.
    constexpr double maxSeconds = 100000.0 * 3600;
    // The small excess keeps a whole second whole through the conversion to days.
    double whole = std::trunc(days * 24 * 60 * 60 + 1e-6);
    // Must come before the conversion to an integer, which is undefined for a value that is not a
    // number. Negative estimates are shown as zero.
    if (std::isnan(whole) || whole < 0)
        whole = 0;
    const auto seconds = qint64(qMin(whole, maxSeconds));
    return Format(QStringLiteral("%d:%.2d:%.2d"),
                  {seconds / 3600, (seconds / 60) % 60, seconds % 60});
}
