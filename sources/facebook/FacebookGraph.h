#pragma once
// The client of the social network: the address of its login dialog for the
// embedded browser, the reading of the shop's result page at the end of the
// login, the exchange of the returned code for an access token, the
// logged-in user, Graph requests (JSON answers, followed page by page) and
// the download of picture files.
//
// Secrets: the application secret (from the shop record) and the access
// token live in memory only. Neither is written to a trace, a message, a
// file or the settings: requests are traced by their Graph path alone, and
// the HTTP client masks both in any text it hands back.
//
// Addresses: the dialog and Graph addresses and the Graph version are
// settings (TFacebookHosts); the login dialog, the Graph interface and the
// photo files must be https (the demo shop's stand-in serves https too).
// Every value put into an address is percent-encoded, and a "next page"
// address is followed only when it lies under the configured Graph address,
// since it carries the token.
//
// Threads: the login runs on the main thread; Graph requests and downloads
// on whichever thread asks (each request uses an HTTP client of its own).
// The fields are written only during the login, before other threads use
// the client.

#include "foundation/core/AppException.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TConfigInfo;
class TWebBrowserFacebookHelper;

// A failure of the social network: its short error type and its message.
class EFacebook : public EappBase {
public:
    EFacebook(const QString& type, const QString& msg) : EappBase(msg), fType(type) {}
    QString ClassName() const override { return QStringLiteral("EFacebook"); }
    QString Type() const { return fType; }

private:
    QString fType;
};

// The arguments of one request, in the order they were added.
class TFacebookDico {
public:
    void Add(const QString& name, const QString& value) { fPairs.append({name, value}); }
    bool IsEmpty() const { return fPairs.isEmpty(); }
    // A value percent-encoded for a query (a space is "%20").
    static QString URIparamsEncode(const QString& value);
    // "name=value" pairs, both encoded, joined by "&".
    QString Encode() const;
    // One "name=value" line a pair, not encoded.
    QStringList ToStringList() const;

private:
    QList<QPair<QString, QString>> fPairs;
};

// Where the social network answers.
struct TFacebookHosts {
    // The network's own addresses (the settings' defaults).
    TFacebookHosts();

    QString dialogUrl;
    QString graphUrl;
    QString version;
    // An extra certificate authority (the demo shop's test authority); the
    // certificate checks themselves always stay on.
    QString caFile;

    // The addresses and version of the settings (an empty setting keeps the
    // network's own). QUINDRA_SOCIAL_URL (the demo shop's base address)
    // replaces them for the run, with the test authority named by
    // QUINDRA_SOCIAL_CA_FILE.
    static TFacebookHosts FromConfig(TConfigInfo* config);
    static TFacebookHosts ForBase(const QString& baseUrl);
    static constexpr const char* OverrideEnv = "QUINDRA_SOCIAL_URL";
    static constexpr const char* OverrideCaEnv = "QUINDRA_SOCIAL_CA_FILE";
};

class TFacebookGraph : public std::enable_shared_from_this<TFacebookGraph> {
public:
    using TLoginReadyEvent = std::function<void(TFacebookGraph& graph)>;
    using TLoginErrorEvent = std::function<void(TFacebookGraph& graph, const std::exception* ex, const QString& code,
                                                const QString& reason, const QString& message)>;
    using TLoginCancelEvent = std::function<void(TFacebookGraph& graph)>;

    explicit TFacebookGraph(TFacebookHosts hosts, const QString& accessToken = QString());
    virtual ~TFacebookGraph() = default;

    const TFacebookHosts& Hosts() const { return fHosts; }

    // The anti-forgery state: 128 bits from the system's random source, in
    // hex; made on first use and kept until CloseAccess.
    QString FacebookState();
    // The login dialog's address (the secret is not used).
    QString WebBrowserLoginUrl(const QString& appId, const QString& appSecret, const QString& redirectUri,
                               const QString& scope);

    // A Graph request for an object path ("me", "me/albums").
    QJsonObject GetObject(const QString& id, const TFacebookDico* args = nullptr);
    // The next page of a paged answer; false at the end.
    bool GetObjectNext(const QJsonObject& page, QJsonObject& next);
    // Downloads an address into sfile: written under a temporary name and
    // renamed into place once complete, so that a cut download never leaves
    // a file at sfile. The token is not added.
    void RequestToFile(const QString& url, const TFacebookDico* args, const QString& sfile);
    void CloseAccess();
    void AppAccess(const QString& appId, const QString& appSecret);

    QString accessToken() const { return fAccessToken; }
    const std::optional<QJsonObject>& loginObj() const { return fLoginObj; }
    QString loginId() const;
    QString loginName() const;

    void SetLoginReady(TLoginReadyEvent event) { fLoginReady = std::move(event); }
    void SetLoginError(TLoginErrorEvent event) { fLoginError = std::move(event); }
    void SetLoginCancel(TLoginCancelEvent event) { fLoginCancel = std::move(event); }

    // The login-page reader's reports.
    void OnFacebookLoginCodeSend(TWebBrowserFacebookHelper& webBr, const QString& code, const QString& state);
    void OnFacebookLoginErrorSend(TWebBrowserFacebookHelper& webBr, const std::exception* ex,
                                  const QString& errorCode, const QString& errorReasonCode, const QString& errorMsg,
                                  const QString& state);

    // "YYYY-MM-DDTHH:MM:SS+hhmm" (24 characters) as universal time.
    static QDateTime facebookDateParse(const QString& photoDate);
    // The full address of a request (the token added to relative ones).
    QString RequestUrl(const QString& url, const TFacebookDico* args) const;
    // An address is absolute when it is longer than 8 characters and starts
    // with "https://".
    static bool IsAbsolute(const QString& url);

protected:
    QJsonObject Request(const QString& url, const TFacebookDico* args);

private:
    [[noreturn]] void stateMismatch(const QString& received) const;
    QStringList secrets() const;

    TFacebookHosts fHosts;
    TLoginReadyEvent fLoginReady;
    TLoginErrorEvent fLoginError;
    TLoginCancelEvent fLoginCancel;
    QString fAccessToken;
    QString fFacebookStateMake;
    // Masked in every text the HTTP client hands back during the exchange.
    QString fAppSecretInUse;
    std::optional<QJsonObject> fLoginObj;
};

// The values of the shop's result page (empty while an element is absent).
struct TFacebookResultPage {
    QString state;
    QString code;
    QString errorReason;
    QString error;
    QString errorDesc;

    // The element ids, in this order.
    static const QStringList& ElementIds();
    // The script that reads all five values at once as a JSON array.
    static QString ReadScript();
    static TFacebookResultPage FromScriptResult(const QString& json);
};

// The login-page reader, owned by the login popup.
class TWebBrowserFacebookHelper {
public:
    TWebBrowserFacebookHelper(std::shared_ptr<TFacebookGraph> graph, const QString& appId, const QString& appSecret,
                              const QString& redirectUri);

    QString StartUrl(const QString& scope);
    // True when the login has ended one way or another; raises for a result
    // page that holds neither a code nor an error, and for a wrong state.
    bool ResponsePageScanOk(const TFacebookResultPage& page);
    void FacebookLoginCodeSend(const QString& code, const QString& state);
    void FacebookLoginErrorSend(const QString& errorCode, const QString& errorReasonCode, const QString& errorMsg,
                                const QString& state);

    QString AppId() const { return fAppId; }
    QString AppSecret() const { return fAppSecret; }
    QString RedirectUri() const { return fRedirectUri; }
    const std::shared_ptr<TFacebookGraph>& Graph() const { return fGraph; }

private:
    QString fAppId;
    QString fAppSecret;
    QString fRedirectUri;
    std::shared_ptr<TFacebookGraph> fGraph;
};
