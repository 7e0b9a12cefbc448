#pragma once
// TNetHttp: the application's one HTTP client object, over libcurl. It sends
// GET and POST requests, accepts only the status 200 and turns every other
// answer into ENetHttp; a running task can stop a transfer through the
// cancel check, which is called for every received chunk and while waiting.
// Server certificates are always verified; a plain "http://" address is
// refused unless it names this computer (127.0.0.1, ::1, localhost), and
// redirects are not followed, so credentials never travel in clear.
//
// Threads: one object is used by one thread at a time; the cancel check runs
// on the thread that makes the request.

#include "foundation/core/AppException.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

// One part of a multipart form (POST "multipart/form-data"): a file streamed
// from disk under a file name, or a text field.
struct TNetHttpFormPart {
    QString name;
    QString filePath;  // not empty: the part is this file, read while sending
    QString fileName;  // the file name the part carries
    QByteArray value;  // the text of a field part

    static TNetHttpFormPart File(const QString& name, const QString& filePath,
                                 const QString& fileName)
    {
        return {name, filePath, fileName, {}};
    }
    static TNetHttpFormPart Field(const QString& name, const QString& value)
    {
        return {name, {}, {}, value.toUtf8()};
    }
};

// The server answered with another status than 200.
class ENetHttp : public EappBase {
public:
    ENetHttp(const QString& msg, const QString& httpMsgText, int statusCode = 0);
    QString ClassName() const override { return QStringLiteral("ENetHttp"); }
    // The status text of the failed response; empty when there was none.
    QString HttpMsgText() const { return fHttpMsgText; }
    int StatusCode() const { return fStatusCode; }

private:
    QString fHttpMsgText;
    int fStatusCode;
};

// The request did not complete: no connection, time-out, refused
// certificate, broken answer. The HTTP library's own failure.
class ENetHttpClient : public EappBase {
public:
    ENetHttpClient(const QString& msg, int libraryCode);
    QString ClassName() const override { return QStringLiteral("ENetHttpClient"); }
    int LibraryCode() const { return fLibraryCode; }

private:
    int fLibraryCode;
};

// The address may not be used: a scheme other than http and https, or plain
// http to another computer. Raised before any connection is made; not a
// network failure, so that the reason reaches the customer.
QUINDRA_DECLARE_EXCEPTION(ENetHttpRefusedUrl, EappBase)

class TNetHttp {
public:
    // Called while a transfer runs; raises (normally ECancel) to stop it.
    using TCancelCheck = std::function<void()>;
    // Called while a transfer runs, after the cancel check, with the bytes
    // announced (sent and received; 0 while unknown) and the bytes moved so
    // far; raises to stop the transfer.
    using TDataEvent = std::function<void(qint64 contentLength, qint64 transferred)>;

    static constexpr int DefaultConnectTimeoutMs = 60000;
    static constexpr int DefaultResponseTimeoutMs = 60000;

    TNetHttp();
    ~TNetHttp();
    TNetHttp(const TNetHttp&) = delete;
    TNetHttp& operator=(const TNetHttp&) = delete;

    // GET; the body goes into response, which must be open for writing.
    void HttpGet(const QString& url, QIODevice& response);
    // POSTs the bytes of source from its start.
    void HttpPost(const QString& url, QIODevice& source, QIODevice& response);
    // POSTs "name=value" lines as a URL-encoded form.
    void HttpPost(const QString& url, const QStringList& fields, QIODevice& response);
    // POSTs a multipart form; file parts are read from disk while sending,
    // so a large file is never held in memory.
    void HttpPostForm(const QString& url, const QList<TNetHttpFormPart>& parts,
                      QIODevice& response);

    // The last response that passed the status check.
    QString ResponseAsString() const;
    QString ResponseContentType() const;

    void SetRequestAccept(const QString& value);
    void SetRequestContentType(const QString& value);
    void SetRequestUserAgent(const QString& value);
    QString RequestAccept() const { return fRequestAccept; }
    QString RequestContentType() const { return fRequestContentType; }
    QString RequestUserAgent() const { return fRequestUserAgent; }

    void SetCustomHeaderValue(const QString& name, const QString& value);
    QString GetCustomHeaderValue(const QString& name) const;
    void RequestCustomHeadersAdd(const QString& line);
    // Forgets the custom headers and the last response.
    void RequestClear();

    void SetCancelCheck(TCancelCheck check);
    void SetDataEvent(TDataEvent event);
    // On (the default): only the status 200 is taken, any other raises
    // ENetHttp. Off: every answer is taken, its body written into the
    // response, and the caller reads LastStatusCode and checks it itself.
    void SetStatusCheck(bool on) { fStatusCheck = on; }
    // Status code and text of the last answer taken (any answer with the
    // status check off; 0 and empty before any).
    int LastStatusCode() const;
    QString LastStatusText() const;
    // Raises the ENetHttp that the status check raises, for the last answer
    // taken (a caller that read it with the check off and found no use for it).
    [[noreturn]] void RaiseLastStatus() const;
    // The text with every secret given to SetTraceSecrets replaced by "***".
    QString Masked(const QString& text) const { return masked(text); }
    // An extra certificate authority to trust (tests with a test CA);
    // verification itself always stays on.
    void SetCaFile(const QString& path);
    void SetTimeouts(int connectMs, int responseMs);
    // Texts that must never reach a trace line or an error message (the
    // password a request carries): a failed answer that echoes one of them
    // shows "***" in its place.
    void SetTraceSecrets(const QStringList& secrets);

    // Raises ENetHttpRefusedUrl when the address may not be used.
    static void CheckUrlAllowed(const QString& url);
    static bool IsLoopbackHost(const QString& host);

private:
    struct TResponse {
        long statusCode = 0;
        QString statusText;
        QString contentType;
        QByteArray body;
    };

    void perform(const QString& url, const QByteArray* postBody, const QString& contentType,
                 QIODevice& response, const QList<TNetHttpFormPart>* form = nullptr);
    void httpCheck(TResponse& received, QIODevice& response);
    [[noreturn]] void raiseStatus(const TResponse& received) const;
    QString masked(QString text) const;

    void* fCurl = nullptr;  // CURL*, one easy handle per object
    QString fRequestAccept;
    QString fRequestContentType;
    QString fRequestUserAgent;
    QList<QPair<QString, QString>> fCustomHeaders;
    std::unique_ptr<TResponse> fLastResponse;
    TCancelCheck fCancelCheck;
    TDataEvent fDataEvent;
    bool fStatusCheck = true;
    QString fCaFile;
    int fConnectTimeoutMs = DefaultConnectTimeoutMs;
    int fResponseTimeoutMs = DefaultResponseTimeoutMs;
    QStringList fTraceSecrets;
};
