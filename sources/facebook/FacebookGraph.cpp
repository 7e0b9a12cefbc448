/*
 * Talks to the social network's Graph service and carries out its browser login. StartUrl gives
 * the login address with a random state; the fields of the result page then go through
 * FromScriptResult to ResponsePageScanOk, which hands the code or the error to the graph. The
 * graph compares the state, exchanges the code for an access token, reads "me" and calls back.
 * From then on RequestUrl adds the token to relative addresses, and Request, GetObjectNext and
 * RequestToFile fetch JSON or files over https. Traces get addresses without their query, where
 * token and secret travel.
 */
#include "sources/facebook/FacebookGraph.h"

#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "service/net/NetHttp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

namespace {

QString withSlash(const QString& url)
{
    return url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

// Only https: the address may carry the secret or the token (the demo shop
// standing in for the network serves https with its test authority too).
bool secureEnough(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() && url.scheme().toLower() == QLatin1String("https");
}

// The address without its query, for traces.
QString pathOnly(const QString& url)
{
    const int q = url.indexOf(QLatin1Char('?'));
    return q < 0 ? url : url.left(q);
}

} // namespace

// ---- TFacebookDico -------------------------------------------------------------

QString TFacebookDico::URIparamsEncode(const QString& value)
{
    // Percent encoding yields plain ASCII, so the Latin-1 conversion loses nothing. A space
    // becomes "%20" and "a&b" becomes "a%26b", which keeps a value from ending its parameter
    // early.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Names are encoded as well as values. The pairs "a" = "1 2" and "b" = "x/y" give
// "a=1%202&b=x%2Fy"; no pairs give an empty text.
QString TFacebookDico::Encode() const
{
    QStringList parts;
    for (const auto& pair : fPairs)
        parts << URIparamsEncode(pair.first) + QLatin1Char('=') + URIparamsEncode(pair.second);
    return parts.join(QLatin1Char('&'));
}

// The pairs stay unencoded here, so these lines are not fit for an address.
QStringList TFacebookDico::ToStringList() const
{
    QStringList lines;
    for (const auto& pair : fPairs)
        lines << pair.first + QLatin1Char('=') + pair.second;
    return lines;
}

// ---- TFacebookHosts ------------------------------------------------------------

TFacebookHosts::TFacebookHosts()
    : dialogUrl(TConfig::DefaultFacebookDialogUrl), graphUrl(TConfig::DefaultFacebookGraphUrl),
      version(TConfig::DefaultFacebookGraphVersion)
{
}

// Both addresses are placed under the one base, with or without its closing slash; the version
// stays the default.
TFacebookHosts TFacebookHosts::ForBase(const QString& baseUrl)
{
    TFacebookHosts hosts;
    hosts.dialogUrl = withSlash(baseUrl) + QStringLiteral("dialog/oauth/");
    hosts.graphUrl = withSlash(baseUrl) + QStringLiteral("graph/");
    return hosts;
}

// The environment override wins over the configuration as a whole: once it is set, no configured
// address or version is read. Otherwise each setting replaces its default on its own, and a blank
// one leaves the default in place.
TFacebookHosts TFacebookHosts::FromConfig(TConfigInfo* config)
{
    TFacebookHosts hosts;
    const QString overrideUrl = qEnvironmentVariable(OverrideEnv);
    if (!overrideUrl.isEmpty()) {
        hosts = ForBase(overrideUrl);
        // The stand-in's own test authority, trusted for these requests only.
        hosts.caFile = qEnvironmentVariable(OverrideCaEnv);
        return hosts;
    }
    // A null config, or one of another class, fails this cast and leaves the defaults.
    if (auto* settings = dynamic_cast<TConfig*>(config)) {
        if (!settings->FacebookDialogUrl().trimmed().isEmpty())
            hosts.dialogUrl = settings->FacebookDialogUrl().trimmed();
        if (!settings->FacebookGraphUrl().trimmed().isEmpty())
            hosts.graphUrl = settings->FacebookGraphUrl().trimmed();
        if (!settings->FacebookGraphVersion().trimmed().isEmpty())
            hosts.version = settings->FacebookGraphVersion().trimmed();
    }
    return hosts;
}

// ---- TFacebookGraph ------------------------------------------------------------

TFacebookGraph::TFacebookGraph(TFacebookHosts hosts, const QString& accessToken)
    : fHosts(std::move(hosts)), fAccessToken(accessToken)
{
    fHosts.graphUrl = withSlash(fHosts.graphUrl);
}

// The state is made on first use and then kept until CloseAccess, so login addresses built in
// between carry the same one and an answer to either is accepted. Four random 32-bit words give 32
// hex digits.
QString TFacebookGraph::FacebookState()
{
    if (fFacebookStateMake.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
        fFacebookStateMake = QString::fromLatin1(bytes.toHex());
    }
    return fFacebookStateMake;
}

// Sends nothing, but makes the state that OnFacebookLoginCodeSend later expects. The second
// argument, where StartUrl passes the application's secret, is not used, so the secret does not
// appear in the browser's address.
QString TFacebookGraph::WebBrowserLoginUrl(const QString& appId, const QString&, const QString& redirectUri,
                                           const QString& scope)
{
    if (!secureEnough(fHosts.dialogUrl))
        throw EFacebook(QStringLiteral("InvalidConfig"),
                        QStringLiteral("The social network's login address must use https."));
    const auto enc = [](const QString& v) { return TFacebookDico::URIparamsEncode(v); };
    return fHosts.dialogUrl + QStringLiteral("?client_id=") + enc(appId) + QStringLiteral("&redirect_uri=") +
           enc(redirectUri) + QStringLiteral("&state=") + enc(FacebookState()) + QStringLiteral("&scope=") +
           enc(scope) + QStringLiteral("&response_type=code") + QStringLiteral("&display=popup");
}

bool TFacebookGraph::IsAbsolute(const QString& url)
{
    return url.length() > 8 && url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// An absolute address is used as given, with args appended behind "?" or "&"; the token is not
// added, as a next-page address brings its own and a picture address must not receive it. A
// relative one such as "12/photos" becomes the Graph address, the version, "12/photos", "?" and
// the arguments with the token.
QString TFacebookGraph::RequestUrl(const QString& url, const TFacebookDico* args) const
{
    if (IsAbsolute(url)) {
        if (args == nullptr || args->IsEmpty())
            return url;
        return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + args->Encode();
    }
    // Works on a copy, so the token does not end up in the caller's arguments.
    TFacebookDico all;
    if (args != nullptr)
        all = *args;
    if (!fAccessToken.isEmpty())
        all.Add(QStringLiteral("access_token"), fAccessToken);
    // Each path segment encoded on its own: ids come from the network.
    QStringList segments = url.split(QLatin1Char('/'));
    for (QString& segment : segments)
        segment = TFacebookDico::URIparamsEncode(segment);
    return fHosts.graphUrl + withSlash(fHosts.version) + segments.join(QLatin1Char('/')) + QLatin1Char('?') +
           all.Encode();
}

// What the HTTP client is told to keep out of its traces. The application's secret is in the list
// only while OnFacebookLoginCodeSend exchanges the code.
QStringList TFacebookGraph::secrets() const
{
    QStringList list;
    if (!fAccessToken.isEmpty())
        list << fAccessToken;
    if (!fAppSecretInUse.isEmpty())
        list << fAppSecretInUse;
    return list;
}

// Returns the answer's JSON object or raises EFacebook. The network's own error object is looked
// at before the HTTP status, because its type and message say more than the general connection
// error. An answer that is no JSON object counts as a connection error with a status other than
// 200, and as an invalid answer with 200.
QJsonObject TFacebookGraph::Request(const QString& url, const TFacebookDico* args)
{
    const QString address = RequestUrl(url, args);
    if (!secureEnough(address))
        throw EFacebook(QStringLiteral("InvalidConfig"),
                        QStringLiteral("The social network's Graph address must use https."));
    // Traces url rather than address, which has the token in its query. For a next page url has it
    // too, hence the cut.
    debugTrace(QStringLiteral("TFacebookGraph.Request: %s"), {pathOnly(url)});
    TNetHttp http;
    http.SetCaFile(fHosts.caFile);
    http.SetTraceSecrets(secrets());
    // With the client's own status check off, an answer with an error status still reaches the
    // parsing below, where its error object can be read.
    http.SetStatusCheck(false);
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    try {
        http.HttpGet(address, buffer);
    } catch (const ENetHttpClient& e) {
        // The library's text may quote the address, which holds the token.
        warnTrace(QStringLiteral("TFacebookGraph.Request: %s failed (%d)"), {pathOnly(url), e.LibraryCode()});
        throw EFacebook(QStringLiteral("RequestFailed"), QStringLiteral("Facebook connection error"));
    }
    const bool httpFailed = http.LastStatusCode() != 200;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (httpFailed)
            throw EFacebook(QStringLiteral("RequestFailed"), QStringLiteral("Facebook connection error"));
        throw EFacebook(QStringLiteral("InvalidAnswer"), QStringLiteral("Invalid facebook answer !"));
    }
    const QJsonObject answer = doc.object();
    if (answer.value(QStringLiteral("error")).isObject()) {
        const QJsonObject error = answer.value(QStringLiteral("error")).toObject();
        throw EFacebook(error.value(QStringLiteral("type")).toString(), error.value(QStringLiteral("message")).toString());
    }
    if (httpFailed)
        throw EFacebook(QStringLiteral("RequestFailed"), QStringLiteral("Facebook connection error"));
    return answer;
}

QJsonObject TFacebookGraph::GetObject(const QString& id, const TFacebookDico* args)
{
    return Request(id, args);
}

// False means that there is no further page to read, either because the list ends or because its
// address is refused; a failing request raises instead. next is emptied first, so it must not be
// the same object as page.
bool TFacebookGraph::GetObjectNext(const QJsonObject& page, QJsonObject& next)
{
    next = QJsonObject();
    const QJsonValue paging = page.value(QStringLiteral("paging"));
    if (!paging.isObject())
        return false;
    const QString address = paging.toObject().value(QStringLiteral("next")).toString();
    if (address.isEmpty())
        return false;
    // The next address carries the token: only under the configured Graph
    // address, and never downgraded.
    if (!address.startsWith(fHosts.graphUrl) || !secureEnough(address)) {
        warnTrace(QStringLiteral("TFacebookGraph.GetObjectNext: a next page outside the Graph address is not followed"));
        return false;
    }
    // The address goes out without arguments because the network has already put everything into
    // it.
    next = Request(address, nullptr);
    return true;
}

// The whole download is held in memory and sfile is touched only once a non-empty body has
// arrived. Network failures raise EFacebook, disk failures ESystem.
void TFacebookGraph::RequestToFile(const QString& url, const TFacebookDico* args, const QString& sfile)
{
    if (!IsAbsolute(url))
        throw EFacebook(QStringLiteral("InvalidFile"), QStringLiteral("Facebook file address invalid !"));
    const QString address = RequestUrl(url, args);
    TNetHttp http;
    http.SetCaFile(fHosts.caFile);
    http.SetTraceSecrets(secrets());
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    try {
        http.HttpGet(address, buffer);
    } catch (const EappBase& e) {
        warnTrace(QStringLiteral("TFacebookGraph.RequestToFile: %s failed"), {pathOnly(url)}, &e);
        throw EFacebook(QStringLiteral("RequestFailed"), QStringLiteral("Facebook connection error"));
    }
    if (body.isEmpty())
        throw EFacebook(QStringLiteral("RequestFailed"), QStringLiteral("Facebook file download is empty"));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an older sfile as it was.
    QSaveFile file(sfile);
    if (!file.open(QIODevice::WriteOnly))
        throw ESystem(QStringLiteral("TFacebookGraph.RequestToFile: cannot write ") + sfile);
    if (file.write(body) != body.size() || !file.commit())
        throw ESystem(QStringLiteral("TFacebookGraph.RequestToFile: cannot write ") + sfile);
    if (QFileInfo(sfile).size() != body.size()) {
        QFile::remove(sfile);
        throw ESystem(QStringLiteral("TFacebookGraph.RequestToFile: incomplete file ") + sfile);
    }
}

// Clearing the state also makes a login still open in the browser invalid: its code is refused
// when it arrives. The next login address gets a new state.
void TFacebookGraph::CloseAccess()
{
    fAccessToken.clear();
    fFacebookStateMake.clear();
    fLoginObj.reset();
}

// Makes no request: the application's id and secret, joined by "|", serve as the token. No user is
// read, so loginId still depends on an earlier login.
void TFacebookGraph::AppAccess(const QString& appId, const QString& appSecret)
{
    fAccessToken = appId + QLatin1Char('|') + appSecret;
}

QString TFacebookGraph::loginId() const
{
    if (!fLoginObj)
        throw EappBase(QStringLiteral("TFacebookGraph.loginId: not connected"));
    const QString id = fLoginObj->value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        throw EappBase(QStringLiteral("TFacebookGraph.loginId: no id defined"));
    return id;
}

// Falls back to the id when the network gives no name, and so raises when both are missing.
QString TFacebookGraph::loginName() const
{
    if (!fLoginObj)
        throw EappBase(QStringLiteral("TFacebookGraph.loginName: not connected"));
    const QString name = fLoginObj->value(QStringLiteral("name")).toString();
    return name.isEmpty() ? loginId() : name;
}

void TFacebookGraph::stateMismatch(const QString& received) const
{
    throw EFacebook(QStringLiteral("InvalidLoginRet"),
                    QStringLiteral("Invalid login state !\n") + received + QStringLiteral(" <> ") + fFacebookStateMake);
}

void TFacebookGraph::OnFacebookLoginCodeSend(TWebBrowserFacebookHelper& webBr, const QString& code,
                                             const QString& state)
{
    // The second test counts before a login address was made and after CloseAccess: the stored
    // state is then empty and would equal an empty received one. The mismatch is raised outside
    // the try block, so it reaches the caller and not the login-error callback.
    if (state != fFacebookStateMake || fFacebookStateMake.isEmpty())
        stateMismatch(state);
    try {
        TFacebookDico args;
        args.Add(QStringLiteral("client_id"), webBr.AppId());
        args.Add(QStringLiteral("client_secret"), webBr.AppSecret());
        args.Add(QStringLiteral("code"), code);
        args.Add(QStringLiteral("redirect_uri"), webBr.RedirectUri());
        // Set before the request so that secrets() covers the secret sent in its arguments, and
        // cleared on both ways out.
        fAppSecretInUse = webBr.AppSecret();
        QJsonObject answer;
        try {
            answer = Request(QStringLiteral("oauth/access_token"), &args);
        } catch (...) {
            fAppSecretInUse.clear();
            throw;
        }
        fAppSecretInUse.clear();
        const QString token = answer.value(QStringLiteral("access_token")).toString();
        if (token.isEmpty()) {
            // The answer is not quoted: it could hold a token under another name.
            throw EFacebook(QStringLiteral("InvalidLoginRet"), QStringLiteral("Invalid login response !"));
        }
        // The token must be stored before "me" is asked for, since RequestUrl takes it from this
        // member.
        fAccessToken = token;
        fLoginObj = GetObject(QStringLiteral("me"));
        // Called last, when token and user are both set. An exception from this callback is caught
        // below and reported as a login error.
        if (fLoginReady)
            fLoginReady(*this);
    } catch (const std::exception& e) {
        OnFacebookLoginErrorSend(webBr, &e, QString(), QString(), QString(), QString());
    }
}

// Serves two callers: a failed code exchange passes its exception and empty texts, while the
// result page passes its texts and a null ex. A refusal by the user goes to the cancel callback
// only. For other errors, empty texts are filled in from the exception before the error callback
// runs.
void TFacebookGraph::OnFacebookLoginErrorSend(TWebBrowserFacebookHelper&, const std::exception* ex,
                                              const QString& errorCode, const QString& errorReasonCode,
                                              const QString& errorMsg, const QString& state)
{
    if (ex == nullptr && !state.isEmpty() && state != fFacebookStateMake)
        stateMismatch(state);
    if (errorCode == QLatin1String("access_denied") && errorReasonCode == QLatin1String("user_denied")) {
        if (fLoginCancel)
            fLoginCancel(*this);
        return;
    }
    QString message = errorMsg;
    QString code = errorCode;
    QString reason = errorReasonCode;
    // The cast of a null ex gives null, so the lines below need no separate case for it. When
    // Request raised an EFacebook, message, code and reason come from its Message, ClassName and
    // Type.
    const auto* app = dynamic_cast<const EappBase*>(ex);
    if (message.isEmpty())
        message = ex != nullptr ? (app != nullptr ? app->Message() : QString::fromUtf8(ex->what()))
                                : QStringLiteral("Unknown facebook error");
    if (code.isEmpty())
        code = app != nullptr ? app->ClassName() : (ex != nullptr ? QStringLiteral("Exception") : QStringLiteral("Unknown"));
    if (reason.isEmpty())
        if (const auto* fb = dynamic_cast<const EFacebook*>(ex))
            reason = fb->Type();
    if (fLoginError)
        fLoginError(*this, ex, code, reason, message);
}

// Reads the fixed 24-character form "2012-05-17T14:30:00+0200" and returns the time in UTC;
// another length, an unreadable number or an impossible date or time raises.
QDateTime TFacebookGraph::facebookDateParse(const QString& photoDate)
{
    const auto fail = []() { return EappBase(QStringLiteral("Invalid facebook date string")); };
    if (photoDate.length() != 24)
        throw fail();
    // from counts from 1, so num(6, 2) reads the month at indexes 5 and 6.
    const auto num = [&](int from, int count) {
        bool ok = false;
        const int value = photoDate.mid(from - 1, count).toInt(&ok);
        if (!ok)
            throw fail();
        return value;
    };
    const QChar sign = photoDate.at(19);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        throw fail();
    const QDate date(num(1, 4), num(6, 2), num(9, 2));
    const QTime time(num(12, 2), num(15, 2), num(18, 2));
    if (!date.isValid() || !time.isValid())
        throw fail();
    // The offset is subtracted for "+" and added for "-". For "+0200" it is (2 * 60 + 0) * 60 =
    // 7200 seconds, and 14:30 becomes 12:30 UTC.
    const int offsetSecs = (num(21, 2) * 60 + num(23, 2)) * 60;
    QDateTime result(date, time, Qt::UTC);
    return result.addSecs(sign == QLatin1Char('+') ? -offsetSecs : offsetSecs);
}

// ---- the result page -----------------------------------------------------------

const QStringList& TFacebookResultPage::ElementIds()
{
    // ReadScript repeats these ids in the same order, and FromScriptResult reads the values by
    // position. The three must change together.
    static const QStringList ids = {QStringLiteral("facebookQdrState"), QStringLiteral("facebookQdrCode"),
                                    QStringLiteral("facebookQdrErrorReason"), QStringLiteral("facebookQdrError"),
                                    QStringLiteral("facebookQdrErrorDesc")};
    return ids;
}

// The script returns the five values as the text of one JSON array. An element that is missing or
// has no value gives an empty string, so the positions do not shift.
QString TFacebookResultPage::ReadScript()
{
    return QStringLiteral(
        "JSON.stringify([\"facebookQdrState\",\"facebookQdrCode\",\"facebookQdrErrorReason\",\"facebookQdrError\","
        "\"facebookQdrErrorDesc\"].map(function(i){var e=document.getElementById(i);"
        "return e&&e.value!==undefined&&e.value!==null?String(e.value):\"\";}))");
}

TFacebookResultPage TFacebookResultPage::FromScriptResult(const QString& json)
{
    TFacebookResultPage page;
    // Text that is no JSON array gives an empty array here and a page with all fields empty, which
    // ResponsePageScanOk answers with false.
    const QJsonArray values = QJsonDocument::fromJson(json.toUtf8()).array();
    const auto at = [&](int i) { return i < values.size() ? values.at(i).toString() : QString(); };
    page.state = at(0);
    page.code = at(1);
    page.errorReason = at(2);
    page.error = at(3);
    page.errorDesc = at(4);
    return page;
}

// ---- TWebBrowserFacebookHelper -------------------------------------------------

TWebBrowserFacebookHelper::TWebBrowserFacebookHelper(std::shared_ptr<TFacebookGraph> graph, const QString& appId,
                                                     const QString& appSecret, const QString& redirectUri)
    : fAppId(appId), fAppSecret(appSecret), fRedirectUri(redirectUri), fGraph(std::move(graph))
{
}

QString TWebBrowserFacebookHelper::StartUrl(const QString& scope)
{
    return fGraph->WebBrowserLoginUrl(fAppId, fAppSecret, fRedirectUri, scope);
}

// False means that the page carries no state, so it is not the result page and the login goes on.
// True means that the result was handed to the graph. A code is looked for first, then an error
// with a reason, then an error alone; a state with none of them raises, as does a state mismatch
// found by the graph.
bool TWebBrowserFacebookHelper::ResponsePageScanOk(const TFacebookResultPage& page)
{
    if (page.state.isEmpty())
        return false;
    if (!page.code.isEmpty()) {
        FacebookLoginCodeSend(page.code, page.state);
        return true;
    }
    if (!page.errorReason.isEmpty()) {
        FacebookLoginErrorSend(page.error, page.errorReason, page.errorDesc, page.state);
        return true;
    }
    if (!page.error.isEmpty()) {
        FacebookLoginErrorSend(page.error, QString(), page.errorDesc, QString());
        return true;
    }
    throw EappBase(QStringLiteral("Invalid facebook return !"));
}

void TWebBrowserFacebookHelper::FacebookLoginCodeSend(const QString& code, const QString& state)
{
    // The helper passes itself along because the exchange needs its application id, secret and
    // redirect address. OAuth expects the same redirect address here as in the login address.
    fGraph->OnFacebookLoginCodeSend(*this, code, state);
}

void TWebBrowserFacebookHelper::FacebookLoginErrorSend(const QString& errorCode, const QString& errorReasonCode,
                                                       const QString& errorMsg, const QString& state)
{
    // The null exception marks the error as one the result page reported.
    fGraph->OnFacebookLoginErrorSend(*this, nullptr, errorCode, errorReasonCode, errorMsg, state);
}
