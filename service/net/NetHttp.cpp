/*
 * Carries out one HTTP request at a time over a reusable libcurl easy handle. The public request
 * methods shape a body and pass it to perform, which checks the address, sets the options afresh,
 * runs the transfer and hands the answer to httpCheck. While the transfer runs, free functions
 * called by libcurl gather status line, content type and body in a TTransfer on the stack of
 * perform. An exception raised in a callback is parked there and raised again once libcurl has
 * returned and its lists are freed. An answer that httpCheck accepts becomes fLastResponse, which
 * the Last and Response methods read; a request that raises leaves the previous one in place.
 */
#include "service/net/NetHttp.h"

#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace {

// Larger answers are refused rather than held in memory.
constexpr qint64 MaxResponseBytes = qint64(1) << 30;

// Runs curl_global_init once per process, even when several threads create their first object
// together. It must come before other libcurl calls, so both the constructor and the static
// CheckUrlAllowed go through it.
void globalInitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* handleOf(void* p)
{
    return static_cast<CURL*>(p);
}

// What the callbacks of one transfer share. No exception may cross libcurl:
// a failure inside a callback is kept here and raised after the transfer.
struct TTransfer {
    QByteArray body;
    QString statusText;
    QString contentType;
    // Both pointers refer to members of the TNetHttp object, not to copies. A null pointer and an
    // empty function both mean that there is nothing to call.
    const TNetHttp::TCancelCheck* cancelCheck = nullptr;
    const TNetHttp::TDataEvent* dataEvent = nullptr;
    // Stays null unless a callback failed; perform looks at it before the libcurl result code.
    std::exception_ptr failure;

    // Returns false when the transfer must stop. The catch-all is needed because the function is
    // noexcept: an exception that escaped would end the process.
    bool reportData(qint64 contentLength, qint64 transferred) noexcept
    {
        if (!dataEvent || !*dataEvent)
            return true;
        try {
            (*dataEvent)(contentLength, transferred);
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }

    // Same contract as reportData: false means that the reason is stored in failure and the caller
    // has to abort the transfer.
    bool checkCancel() noexcept
    {
        if (!cancelCheck || !*cancelCheck)
            return true;
        try {
            (*cancelCheck)();
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }
};

// Appends one received chunk to the body. Returning a count other than the one offered tells
// libcurl to abort, so each return of 0 here is preceded by storing the reason in failure.
size_t onWrite(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* t = static_cast<TTransfer*>(user);
    const size_t n = size * count;
    if (!t->checkCancel())
        return 0;
    // Tested before the append, so the body never grows past the limit. A body of exactly
    // MaxResponseBytes still passes.
    if (t->body.size() + qint64(n) > MaxResponseBytes) {
        t->failure = std::make_exception_ptr(
            ENetHttpClient(QStringLiteral("HTTP request failed: the answer is too large"),
                           CURLE_FILESIZE_EXCEEDED));
        return 0;
    }
    t->body.append(data, qsizetype(n));
    return n;
}

// Called by libcurl with one complete header line at a time, line end included, which trimmed
// removes. Lines other than the status line and Content-Type are ignored.
size_t onHeader(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* t = static_cast<TTransfer*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after "100 Continue"): forget the earlier one.
        const QList<QByteArray> parts = line.split(' ');
        // The text is cut by position because it may contain blanks itself. For "HTTP/1.1 404 Not
        // Found" the first two parts have 8 and 3 characters, plus two blanks, so the text starts
        // at 13 and reads "Not Found". "HTTP/1.1 200" has two parts and gives an empty text.
        t->statusText = parts.size() > 2 ? QString::fromLatin1(line.mid(
                            parts[0].size() + parts[1].size() + 2)).trimmed()
                                         : QString();
        t->contentType.clear();
        return n;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().compare("content-type", Qt::CaseInsensitive) == 0)
        t->contentType = QString::fromLatin1(line.mid(colon + 1).trimmed());
    return n;
}

// Called repeatedly by libcurl, also while no data moves, so a silent server does not keep a
// cancel from being noticed. A result other than 0 aborts the transfer.
int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
               curl_off_t ulNow) noexcept
{
    auto* t = static_cast<TTransfer*>(user);
    if (!t->checkCancel())
        return 1;
    // Both directions are added up: 5000 bytes sent and 200 of 300 received are reported as 5200
    // of 5300. The total can therefore grow when the size of the answer becomes known.
    return t->reportData(qint64(dlTotal) + qint64(ulTotal), qint64(dlNow) + qint64(ulNow)) ? 0 : 1;
}

// Accepts the characters HTTP allows in a header name: printable ASCII without blanks and
// separators. An empty name is refused.
bool validHeaderName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (u <= 32 || u >= 127 || QStringLiteral("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

// CR and LF would end the header line, and a zero character would end the C string given to
// curl_slist_append. Other characters pass and are sent as UTF-8.
bool validHeaderValue(const QString& value)
{
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QChar(0));
}

QString hyphens(int n)
{
    return QString(n, QLatin1Char('-'));
}

// The parsed address, as libcurl itself will use it.
class TParsedUrl {
public:
    // Without flags, libcurl refuses an address that has no scheme instead of guessing one. On
    // failure fValid stays false and the strings stay empty; the constructor does not raise,
    // checkParsedUrl does.
    explicit TParsedUrl(const QString& url) : fUrl(curl_url())
    {
        if (!fUrl || curl_url_set(fUrl, CURLUPART_URL, url.toUtf8().constData(), 0) != CURLUE_OK)
            return;
        fScheme = part(CURLUPART_SCHEME).toLower();
        fHost = part(CURLUPART_HOST);
        fValid = !fScheme.isEmpty() && !fHost.isEmpty();
    }
    // The handle is owned here, which is why copying is disabled: two owners would free it twice.
    // Cleaning up a null handle does nothing.
    ~TParsedUrl() { curl_url_cleanup(fUrl); }
    TParsedUrl(const TParsedUrl&) = delete;
    TParsedUrl& operator=(const TParsedUrl&) = delete;

    bool valid() const { return fValid; }
    QString scheme() const { return fScheme; }
    QString host() const { return fHost; }
    CURLU* handle() const { return fUrl; }
    // The address for messages: without user, password and query.
    QString display() const
    {
        return fScheme + QStringLiteral("://") + fHost + part(CURLUPART_PATH);
    }

private:
    // Fetches one component as a string. libcurl allocates the text, so it has to be given back
    // with curl_free; a component that is absent gives an empty string.
    QString part(CURLUPart which) const
    {
        char* text = nullptr;
        if (curl_url_get(fUrl, which, &text, 0) != CURLUE_OK || !text)
            return {};
        const QString result = QString::fromUtf8(text);
        curl_free(text);
        return result;
    }

    CURLU* fUrl;
    bool fValid = false;
    QString fScheme;
    QString fHost;
};

// Returns for https to a named host and for http to this computer; everything else raises
// ENetHttpRefusedUrl. An address that could not be parsed has no components to display, so the
// start of the raw text is shown, at most 200 characters.
void checkParsedUrl(const TParsedUrl& parsed, const QString& url)
{
    if (!parsed.valid())
        throw ENetHttpRefusedUrl(Format(QStringLiteral("The server address \"%s\" is not valid."),
                                        {url.left(200)}));
    if (parsed.scheme() == QLatin1String("https"))
        return;
    if (parsed.scheme() == QLatin1String("http") && TNetHttp::IsLoopbackHost(parsed.host()))
        return;
    if (parsed.scheme() == QLatin1String("http"))
        throw ENetHttpRefusedUrl(Format(
            QStringLiteral("The server address %s uses plain http: only https is allowed for a "
                           "server that is not on this computer."),
            {parsed.display()}));
    throw ENetHttpRefusedUrl(Format(
        QStringLiteral("The server address %s does not use https."), {parsed.display()}));
}

} // namespace

ENetHttp::ENetHttp(const QString& msg, const QString& httpMsgText, int statusCode)
    : EappBase(msg), fHttpMsgText(httpMsgText), fStatusCode(statusCode)
{
}

ENetHttpClient::ENetHttpClient(const QString& msg, int libraryCode)
    : EappBase(msg), fLibraryCode(libraryCode)
{
}

// Raises when libcurl gives no handle, so the other methods can rely on fCurl being set.
TNetHttp::TNetHttp()
{
    globalInitOnce();
    fCurl = curl_easy_init();
    if (!fCurl)
        throw ESystem(QStringLiteral("TNetHttp: the HTTP library could not be initialised"));
}

TNetHttp::~TNetHttp()
{
    RequestClear();
    curl_easy_cleanup(handleOf(fCurl));
}

bool TNetHttp::IsLoopbackHost(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host == QLatin1String("[::1]");
}

// Applies the same check as perform without sending anything. No object need exist yet, hence the
// library initialisation here.
void TNetHttp::CheckUrlAllowed(const QString& url)
{
    globalInitOnce();
    const TParsedUrl parsed(url);
    checkParsedUrl(parsed, url);
}

void TNetHttp::HttpGet(const QString& url, QIODevice& response)
{
    perform(url, nullptr, fRequestContentType, response);
}

// A source that can be positioned is rewound first; a sequential one is read from where it stands.
// The whole body is held in memory until perform returns.
void TNetHttp::HttpPost(const QString& url, QIODevice& source, QIODevice& response)
{
    if (!source.isSequential() && !source.seek(0))
        throw ESystem(QStringLiteral("TNetHttp.HttpPost: the source cannot be rewound"));
    const QByteArray body = source.readAll();
    perform(url, &body, fRequestContentType, response);
}

// Splits each field at its first "=", so "a=b=c" becomes "a=b%3Dc", and a field without "=" is
// sent with an empty value. Blanks are encoded as %20. The content type is fixed and does not use
// fRequestContentType.
void TNetHttp::HttpPost(const QString& url, const QStringList& fields, QIODevice& response)
{
    QByteArray body;
    for (const QString& field : fields) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        const QByteArray name = (eq < 0 ? field : field.left(eq)).toUtf8();
        const QByteArray value = (eq < 0 ? QString() : field.mid(eq + 1)).toUtf8();
        if (!body.isEmpty())
            body += '&';
        body += name.toPercentEncoding() + '=' + value.toPercentEncoding();
    }
    perform(url, &body, QStringLiteral("application/x-www-form-urlencoded"), response);
}

void TNetHttp::HttpPostForm(const QString& url, const QList<TNetHttpFormPart>& parts,
                            QIODevice& response)
{
    // The content type is left empty on purpose: libcurl writes the multipart header itself,
    // because it must name the boundary it generates.
    perform(url, nullptr, QString(), response, &parts);
}

// Performs one request from address check to stored answer. At most one of form and postBody is
// used, form first; with neither the request is a GET. Several options hold bare pointers to
// locals of this method, so these must live until curl_easy_perform has returned and be detached
// afterwards.
void TNetHttp::perform(const QString& url, const QByteArray* postBody, const QString& contentType,
                       QIODevice& response, const QList<TNetHttpFormPart>* form)
{
    const TParsedUrl parsed(url);
    checkParsedUrl(parsed, url);

    CURL* h = handleOf(fCurl);
    // Drops the options of the previous request but keeps open connections, so a next request to
    // the same server can reuse one. Each option needed must therefore be set again below.
    curl_easy_reset(h);
    TTransfer transfer;
    transfer.cancelCheck = &fCancelCheck;
    transfer.dataEvent = &fDataEvent;
    char errorText[CURL_ERROR_SIZE] = {};

    // Hands over the handle that was just checked, so the address used cannot differ from the
    // address approved. libcurl does not take ownership; parsed has to outlive the transfer.
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.handle());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary answer with its 3xx status and is then judged by
    // httpCheck; a new target would not have passed checkParsedUrl.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/2 has no status text, which the failure message carries.
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Keeps libcurl from using signals for its time-outs, which would disturb other threads of the
    // process.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment may serve other servers, never this computer.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; VERIFYPEER alone checks the chain
    // of trust only.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray caFile = fCaFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(fConnectTimeoutMs));
    // libcurl has no time-out for a silent server: less than one byte per
    // second during the response time-out ends the request.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The option counts whole seconds, so 60000 ms becomes 60 and 1500 ms becomes 1. The lower
    // bound matters because 0 would switch the check off.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(qMax(1, fResponseTimeoutMs / 1000)));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    const QByteArray agent = fRequestUserAgent.toUtf8();
    if (!agent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());

    QList<QByteArray> lines;
    // Relies on GetCustomHeaderValue giving a null string only for a missing header: one set to an
    // empty text still counts and suppresses the default, so the name is not listed twice.
    auto customHas = [this](const QString& name) { return !GetCustomHeaderValue(name).isNull(); };
    if (!fRequestAccept.isEmpty() && !customHas(QStringLiteral("Accept")))
        lines << "Accept: " + fRequestAccept.toUtf8();
    if (!contentType.isEmpty() && !customHas(QStringLiteral("Content-Type")))
        lines << "Content-Type: " + contentType.toUtf8();
    for (const auto& header : fCustomHeaders)
        lines << header.first.toUtf8() + ": " + header.second.toUtf8();
    lines << "Expect:";  // no "100 Continue" round trip before a POST body
    curl_slist* headers = nullptr;
    // curl_slist_append copies the text but may return a new head, which must be kept. The list
    // itself is not copied by the handle and is freed after the transfer.
    for (const QByteArray& line : lines)
        headers = curl_slist_append(headers, line.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    curl_mime* mime = nullptr;
    if (form) {
        mime = curl_mime_init(h);
        for (const TNetHttpFormPart& part : *form) {
            curl_mimepart* p = curl_mime_addpart(mime);
            curl_mime_name(p, part.name.toUtf8().constData());
            if (!part.filePath.isEmpty()) {
                // Stores the path only; the content is read during the transfer. This call also
                // sets the name sent to the local file's base name, so curl_mime_filename has to
                // follow it.
                curl_mime_filedata(p, QFile::encodeName(part.filePath).constData());
                curl_mime_filename(p, part.fileName.toUtf8().constData());
                curl_mime_type(p, "application/octet-stream");
            } else {
                // The explicit size lets a value contain zero bytes.
                curl_mime_data(p, part.value.constData(), size_t(part.value.size()));
            }
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
    } else if (postBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Without a size libcurl would measure the body as a C string and stop at its first zero
        // byte. POSTFIELDS does not copy either: the caller's array must stay alive and unchanged.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode rc = curl_easy_perform(h);
    long statusCode = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &statusCode);
    // The handle outlives this call, so pointers to the header list, error buffer, address and
    // form are taken out before those objects go. This runs before the throws below, so a failed
    // request frees its lists too.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_CURLU, nullptr);
    curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
    curl_slist_free_all(headers);
    curl_mime_free(mime);

    // Comes first because an abort from a callback also makes rc an error, but one that only says
    // that the transfer was stopped.
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    if (rc != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromLocal8Bit(errorText)
                                            : QString::fromLatin1(curl_easy_strerror(rc));
        throw ENetHttpClient(Format(QStringLiteral("HTTP request failed: %s"), {detail}), int(rc));
    }

    TResponse received;
    received.statusCode = statusCode;
    received.statusText = transfer.statusText;
    received.contentType = transfer.contentType;
    received.body = std::move(transfer.body);
    httpCheck(received, response);
}

// Decides whether an answer is accepted. The body goes both to the caller's device and into
// fLastResponse, which is replaced only after the write succeeded in full. Moving from received
// leaves it unusable for the caller.
void TNetHttp::httpCheck(TResponse& received, QIODevice& response)
{
    if (!fStatusCheck) {
        received.statusText = masked(received.statusText);
        if (!received.body.isEmpty() && response.write(received.body) != received.body.size())
            throw ESystem(QStringLiteral("TNetHttp: the response could not be stored"));
        fLastResponse = std::make_unique<TResponse>(std::move(received));
        return;
    }
    // Raised before the write, so the body of a refused answer never reaches the caller's device.
    if (received.statusCode != 200)
        raiseStatus(received);
    if (!received.body.isEmpty() && response.write(received.body) != received.body.size())
        throw ESystem(QStringLiteral("TNetHttp: the response could not be stored"));
    fLastResponse = std::make_unique<TResponse>(std::move(received));
}

// Decodes the stored body with the charset named in the content type: 'text/html;
// charset="ISO-8859-1"' gives ISO-8859-1. Index 0 is the media type and is skipped. A missing or
// unknown charset falls back to UTF-8.
QString TNetHttp::ResponseAsString() const
{
    if (!fLastResponse)
        throw EappBase(QStringLiteral("TNetHttp.ResponseAsString: no previous valid response"));
    QString charset;
    const QStringList params = fLastResponse->contentType.split(QLatin1Char(';'));
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QString param = params[i].trimmed();
        if (param.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            charset = param.mid(8).remove(QLatin1Char('"')).trimmed();
    }
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(fLastResponse->body);
}

QString TNetHttp::ResponseContentType() const
{
    if (!fLastResponse)
        throw EappBase(QStringLiteral("TNetHttp.ResponseContentType: no previous valid response"));
    return fLastResponse->contentType;
}

void TNetHttp::SetRequestAccept(const QString& value)
{
    if (!validHeaderValue(value))
        throw EappBase(QStringLiteral("TNetHttp.SetRequestAccept: invalid header"));
    fRequestAccept = value;
}

void TNetHttp::SetRequestContentType(const QString& value)
{
    if (!validHeaderValue(value))
        throw EappBase(QStringLiteral("TNetHttp.SetRequestContentType: invalid header"));
    fRequestContentType = value;
}

void TNetHttp::SetRequestUserAgent(const QString& value)
{
    if (!validHeaderValue(value))
        throw EappBase(QStringLiteral("TNetHttp.SetRequestUserAgent: invalid header"));
    fRequestUserAgent = value;
}

// Keeps one entry per name regardless of case. Setting "x-token" after "X-Token" replaces the
// value and keeps the first spelling and position.
void TNetHttp::SetCustomHeaderValue(const QString& name, const QString& value)
{
    // A line break in a header would let the caller's text add headers or a body.
    if (!validHeaderName(name) || !validHeaderValue(value))
        throw EappBase(QStringLiteral("TNetHttp.SetCustomHeaderValue: invalid header"));
    for (auto& header : fCustomHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    fCustomHeaders.append({name, value});
}

// Null means not set. A header stored with a null value is reported as empty but not null, which
// perform depends on.
QString TNetHttp::GetCustomHeaderValue(const QString& name) const
{
    for (const auto& header : fCustomHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second.isNull() ? QStringLiteral("") : header.second;
    }
    return QString();
}

// Splits at the first colon, so "X-Ref: a:b" gives the value "a:b". Leading spaces of the value
// are dropped; the name is taken as it stands, so a blank before the colon makes
// SetCustomHeaderValue raise.
void TNetHttp::RequestCustomHeadersAdd(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        throw EappBase(QStringLiteral("TNetHttp.RequestCustomHeadersAdd: invalid header"));
    QString value = line.mid(colon + 1);
    qsizetype blanks = 0;
    while (blanks < value.size() && value[blanks] == QLatin1Char(' '))
        ++blanks;
    SetCustomHeaderValue(line.left(colon), value.mid(blanks));
}

// Accept, content type, user agent, callbacks and time-outs are kept.
void TNetHttp::RequestClear()
{
    fCustomHeaders.clear();
    fLastResponse.reset();
}

void TNetHttp::SetCancelCheck(TCancelCheck check)
{
    fCancelCheck = std::move(check);
}

void TNetHttp::SetDataEvent(TDataEvent event)
{
    fDataEvent = std::move(event);
}

// Status 0 means that no answer exists and gives a message without a code. Otherwise body and
// status text are masked before they reach the trace or the exception.
void TNetHttp::raiseStatus(const TResponse& received) const
{
    if (received.statusCode == 0)
        throw ENetHttp(QStringLiteral("Unexpected result on http request"), QString());
    const QString statusText = masked(received.statusText);
    debugTrace(QStringLiteral("TNetHttp.HTTPCheck(code=%d): result=") + hyphens(41) + QStringLiteral("\n%s\n")
                   + hyphens(72),
               {int(received.statusCode), masked(QString::fromUtf8(received.body))});
    throw ENetHttp(Format(QStringLiteral("HTTP request has failed:\nError status: %d - %s"),
                          {int(received.statusCode), statusText}),
                   statusText, int(received.statusCode));
}

void TNetHttp::RaiseLastStatus() const
{
    // Without a stored answer an empty TResponse is passed, which leads to the branch for status
    // 0.
    raiseStatus(fLastResponse ? *fLastResponse : TResponse());
}

int TNetHttp::LastStatusCode() const
{
    return fLastResponse ? int(fLastResponse->statusCode) : 0;
}

QString TNetHttp::LastStatusText() const
{
    return fLastResponse ? fLastResponse->statusText : QString();
}

void TNetHttp::SetCaFile(const QString& path)
{
    fCaFile = path;
}

// Replaces the whole earlier list. Empty texts are left out, because replacing an empty string
// would insert the mask between all characters.
void TNetHttp::SetTraceSecrets(const QStringList& secrets)
{
    fTraceSecrets.clear();
    for (const QString& secret : secrets)
        if (!secret.isEmpty())
            fTraceSecrets.append(secret);
    // The longest first, so that a secret inside another is hidden whole.
    std::sort(fTraceSecrets.begin(), fTraceSecrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString TNetHttp::masked(QString text) const
{
    // Uses the order set by SetTraceSecrets: with "abcdef" before "abc", the text "abcdef" becomes
    // "***"; the other way round "***def" would remain. Case must match.
    for (const QString& secret : fTraceSecrets)
        text.replace(secret, QStringLiteral("***"));
    return text;
}

// A connect time of 0 would select libcurl's built-in default, hence at least 1 ms. The response
// time has a floor of one second because perform converts it to whole seconds.
void TNetHttp::SetTimeouts(int connectMs, int responseMs)
{
    fConnectTimeoutMs = qMax(1, connectMs);
    fResponseTimeoutMs = qMax(1000, responseMs);
}
