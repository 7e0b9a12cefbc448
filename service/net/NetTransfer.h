#pragma once
// TNetTransfer: the client of the shop's file-transfer page
// ("/FileTransfer.aspx"). The page takes the file, the operation word and a
// login proof as query keys; the client turns folder and file operations
// (list, create, upload, download, size, rename) into requests to it.
//
// Every operation is synchronous and runs on the calling thread, normally a
// background task: the progress step checks the running task's cancel
// request, so a cancelled task stops its transfer. Failed requests are tried
// up to three times (the third after a 300 ms pause), except failures that
// retrying cannot mend (ENetTransfer).
//
// The password never travels: the server recomputes the login proof (an MD5
// of password, salt and login). Neither the proof nor the password reaches a
// trace or a message; traces name server paths, never full addresses.
// Network failures of the transfer (ENetTransferHttp) are among those that
// isNetError (NetErrors.h) recognises.
//
// Threads: one client is used by one thread at a time; the progress event
// runs inside the transfer on that thread.

#include "foundation/core/AppException.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TNetHttp;
struct TNetHttpFormPart;

// A failure that retrying cannot mend: refused protocol or address, empty
// server, missing file or folder where one is required, invalid measure.
QUINDRA_DECLARE_EXCEPTION(ENetTransfer, EappBase)

// The transfer page did not answer 200 (or did not answer at all).
class ENetTransferHttp : public EappBase {
public:
    explicit ENetTransferHttp(const QString& msg, int statusCode = 0)
        : EappBase(msg), fStatusCode(statusCode) {}
    QString ClassName() const override { return QStringLiteral("ENetTransferHttp"); }
    int StatusCode() const { return fStatusCode; }

private:
    int fStatusCode;
};

enum class TNetProto { HTTP, HTTPS, FTP };

// The operation of one request, sent as an action word.
enum class TFtpAction {
    DownloadFile,
    UploadFile,
    ListDirectory,
    ListDirectoryDetails,
    LISTDR,
    Rename,
    MakeDirectory,
    RemoveDirectory,
    FtpDeleteFile,
    GetFileSize
};

// Unit of a rate or an amount shown as text.
enum class TStepRateUnit { rateNone, rateBytePerSec, rateImagePerSec, rateByte, rateImage };

// A rate over a sliding window of (bytes, milliseconds) measures.
class TRateMeasure {
public:
    struct TMeasure {
        qint64 fByte = 0;
        qint64 fTi = -1;  // -1: empty slot
    };

    TRateMeasure(int cMeasures, int cMeasuresMin);

    void MeasureReset(int cMeasures, int cMeasuresMin);
    void MeasureReset();
    // Raises ENetTransfer when either value is negative.
    void MeasureAdd(qint64 bytes, qint64 milliseconds);
    // 0 until the minimum number of measures was added or while no time passed.
    double BytePerMillisec() const;
    double BytePerSec() const;

    int MeasureCount() const { return fRateMeasure; }

private:
    int fcMeasures = 0;
    int fcMeasuresMin = 0;
    std::vector<TMeasure> fArrMeasure;
    int fRateMeasure = 0;
    qint64 fRateMeasureByteSum = 0;
    qint64 fRateMeasureTiSum = 0;
};

class TNetTransfer {
public:
    // Called at each progress step with the client, on the transfer's thread.
    using TNetTransferProgressEvent = std::function<void(TNetTransfer* ASender)>;

    // Refuses an empty or "FTP" protocol word ("FTP protocol not supported")
    // and any word but HTTP and HTTPS (ENetTransfer).
    TNetTransfer(const QString& proto, const QString& srvUrl, const QString& login,
                 const QString& pwd);
    virtual ~TNetTransfer();
    TNetTransfer(const TNetTransfer&) = delete;
    TNetTransfer& operator=(const TNetTransfer&) = delete;

    static TNetProto NetProtoFromString(const QString& word);
    // The folder part of the server value (before its last "/"), for messages.
    QString GetServerInfoStr() const;
    TNetProto Proto() const { return fproto; }
    QString Login() const { return flogin; }

    // An extra certificate authority to trust (tests with a test CA).
    void SetCaFile(const QString& path);

    // Folder and file operations; paths are relative to the transfer root,
    // "\" may stand for "/".
    bool CheckConnec();
    bool DirectoryExists(const QString& path);
    void DirectoryCreate(const QString& path);
    // The entries of the folder; none when it is missing and need not exist.
    std::optional<QStringList> DirectoryList(const QString& path, bool mustExist);
    void DirectoryOrFileRename(const QString& path, const QString& newName);
    // Size in bytes; negative when the file is missing and need not exist.
    qint64 FileSize(const QString& path, bool mustExist);
    // With sameSizeCheck, a file the server holds with the local size is not
    // sent again; a file of another size is sent whole.
    void UploadFile(const QString& localPath, const QString& serverPath, bool sameSizeCheck);
    void DownloadBytes(const QString& serverPath, QByteArray& bytes);
    // The local file appears only once complete and of the server's size;
    // after a failure there is no file at localPath.
    void DownloadFile(const QString& localPath, const QString& serverPath);

    // Request addresses and the login proof.
    static QString ftpToHttpWebAction(TFtpAction action);
    QString makeServerUrl() const;
    QString makeServerFilePath(const QString& path, TFtpAction action) const;
    static QString URIparamsEncode(const QString& text);
    static QString GetMd5Hash(const QString& login, const QString& password);
    static QStringList SplitToLF(const QString& text);
    // The server's answers as the operations read them (one attempt): a "LIST"
    // answer gives the entry lines, or none for a missing folder; a size answer
    // gives the size, negative for a missing file. A malformed answer raises.
    static std::optional<QStringList> ListReplyRead(const QString& path, const QString& reply, bool mustExist);
    static qint64 SizeReplyRead(const QString& path, const QString& reply, bool mustExist);
    static bool canRetry(const std::exception& e);

    // Request primitives: one request each, no retry.
    QString netMakeGetRequest(const QString& path, TFtpAction action);
    void netMakeGetRequest(const QString& path, TFtpAction action, QIODevice& stream);
    QString netMakePostRequestFile(const QString& path, TFtpAction action, const QString& localFile);
    QString netMakePostRequestArg(const QString& path, TFtpAction action, const QString& fieldName,
                                  const QString& fieldValue);

    // Progress and rates.
    void DnUpProgressMeasureStart();
    double DnUpByteRealPerMillisec() const;
    double DnUpByteRealPerSec() const;
    double DnUpByteTransfertPerMillisec() const;
    double DnUpByteTransfertPerSec() const;

    static QString rateToStr(TStepRateUnit unit, double value);
    // The number of scales of the unit and the factor between two scales.
    static void rateUnitInfo(TStepRateUnit unit, int& scales, double& factor);
    static QString rateUnitToStr(TStepRateUnit unit, int scale);
    // "h:mm:ss" of a duration given in days.
    static QString estimatedTimeToStr(double days);

    // Read by the progress event: bytes moved in the running request, bytes
    // it announced (0 while unknown), bytes of the finished requests since
    // the measurement start.
    qint64 fBytesTransfered = 0;
    qint64 fBytesToTransfer = 0;
    qint64 fTotalBytesTransfered = 0;
    TNetTransferProgressEvent fProgressEvent;

protected:
    virtual void onDnUpProgressMeasure(qint64 bytes);
    virtual void onDnUpProgress();
    // The pause before the third attempt of a retried operation: a plain
    // sleep of the calling thread.
    virtual void onRetryPause(unsigned long milliseconds);

private:
    QByteArray request(const QString& path, TFtpAction action,
                       const QList<TNetHttpFormPart>* form, QIODevice* stream);
    void HTTPReceiveData(qint64 contentLength, qint64 readCount);
    void HTTPReceiveDataStart();
    void HTTPReceiveDataEnd();
    void HTTPCheck(const QByteArray& body);
    QString masked(QString text) const;
    template <class F>
    auto withRetry(const QString& what, F attempt) -> decltype(attempt());

    TNetProto fproto;
    QString fsrvUrl;
    QString flogin;
    QString fpwd;
    QString fsrvdir;
    std::unique_ptr<TNetHttp> fhttp;
    QElapsedTimer fswPerf;
    std::unique_ptr<TRateMeasure> fRealRate;
    std::unique_ptr<TRateMeasure> fTransfRate;
};
