/*
 * Shows web pages in one view per engine object, each with its own in-memory profile, and reports
 * page loads through the callbacks given to setEvents. browserUrlAllowed judges an address in
 * setUrl for the program and in the page class for links and redirections. Scripts go to the page
 * and their results return later from the event loop; reading an element is built on that same
 * path. The additional authority file and the set of live engines are statics shared by all
 * engines without a lock, so this code belongs on the main thread.
 */
#include "shell/webengine/WebEngineBrowser.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QOpenGLWidget>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <set>

namespace {

QString& extraAuthorityFile()
{
    static QString path;
    return path;
}

// Holds plain pointers and owns none of them: the constructor adds an engine and the destructor
// removes it, so ClearAll meets living engines only.
std::set<TWebEngineBrowser*>& liveEngines()
{
    static std::set<TWebEngineBrowser*> engines;
    return engines;
}

// A page that follows no link and no redirection out of http and https.
class TWebPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (browserUrlAllowed(url) || url == QUrl(QStringLiteral("about:blank")))
            return true;
        warnTrace(QStringLiteral("TWebEngineBrowser: navigation refused to %s"), {url.toDisplayString()});
        return false;
    }
};

QString resultText(const QVariant& result)
{
    // Missing results become an empty text. A script that returns an array or object should turn
    // it into a string itself, as a list or map variant also converts to an empty text.
    if (!result.isValid() || result.isNull())
        return QString();
    return result.toString();
}

} // namespace

TWebEngineBrowser::TWebEngineBrowser()
{
    // A profile without a storage name is off the record.
    fProfile = new QWebEngineProfile(this);
    fProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    fProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    fView = new QWebEngineView;
    fView->setObjectName(QStringLiteral("WebBrowserView"));
    // The page is a child of the view, so deleting the view in the destructor takes the page along
    // while the profile, a child of the engine, still exists.
    auto* page = new TWebPage(fProfile, fView);
    fView->setPage(page);
    connect(page, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& error) {
        QWebEngineCertificateError answer = error;
        const QString caFile = extraAuthorityFile();
        if (!caFile.isEmpty() && answer.isOverridable() &&
            ChainTrusted(answer.certificateChain(), caFile, answer.url().host())) {
            answer.acceptCertificate();
            return;
        }
        warnTrace(QStringLiteral("TWebEngineBrowser: certificate refused for %s: %s"),
                  {answer.url().host(), answer.description()});
        answer.rejectCertificate();
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this]() {
        if (fEvents.started)
            fEvents.started();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && fEvents.finished)
            fEvents.finished(url());
        else if (!ok && fEvents.failed)
            fEvents.failed();
    });
    liveEngines().insert(this);
}

TWebEngineBrowser::~TWebEngineBrowser()
{
    liveEngines().erase(this);
    // Emptied before the view is deleted so that a load signal during teardown reaches no
    // callback.
    fEvents = {};
    // The page must go before its profile.
    delete fView.data();
}

QWidget* TWebEngineBrowser::widget()
{
    return fView.data();
}

void TWebEngineBrowser::setUrl(const QUrl& url)
{
    if (!browserUrlAllowed(url))
        throw EappBase(QStringLiteral("Only http and https pages can be shown: ") + url.toDisplayString());
    fView->setUrl(url);
}

QUrl TWebEngineBrowser::url() const
{
    return fView ? fView->url() : QUrl();
}

void TWebEngineBrowser::stop()
{
    if (fView)
        fView->stop();
}

void TWebEngineBrowser::clearData()
{
    fProfile->cookieStore()->deleteAllCookies();
    fProfile->clearHttpCache();
}

QString TWebEngineBrowser::EvaluateJavaScriptGet(const QString& script)
{
    throw EappBase(QStringLiteral("TCustomWebBrowser.EvaluateJavaScriptGet : not supported (asynchronous engine)"));
}

void TWebEngineBrowser::EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                                              const TWebBrowserExReturnCb& callback)
{
    // The result can arrive after the engine is deleted, so the lambda checks a QPointer and holds
    // its own copies of context and callback.
    QPointer<TWebEngineBrowser> self(this);
    fView->page()->runJavaScript(script, [self, context, callback](const QVariant& result) {
        if (!self || !callback)
            return;
        guarded("TWebEngineBrowser.EvaluateJavaScriptGet", [&]() { callback(self.data(), resultText(result), context); });
    });
}

QString TWebEngineBrowser::GetTagValue(const QString& id, const QString& property)
{
    throw EappBase(QStringLiteral("TCustomWebBrowser.GetTagValue : not supported (asynchronous engine)"));
}

void TWebEngineBrowser::GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                                    const TWebBrowserExReturnCb& callback)
{
    // A missing element answers an empty text, not a script error.
    const QString read = browserTagValueScript(id, property);
    // A read that throws or yields null answers '', while 0 answers "0" and false answers "false".
    // The caller cannot tell a missing element from one with an empty value.
    const QString script = QStringLiteral("(function(){ try { var v = ") + read +
                           QStringLiteral("; return v === undefined || v === null ? '' : String(v); } "
                                          "catch (e) { return ''; } })()");
    EvaluateJavaScriptGet(script, context, callback);
}

QString TWebEngineBrowser::GetHTMLSource()
{
    throw EappBase(QStringLiteral("TCustomWebBrowser.GetHTMLSource : not supported (asynchronous engine)"));
}

void TWebEngineBrowser::ClearAll()
{
    for (TWebEngineBrowser* engine : liveEngines())
        engine->clearData();
}

void installWebEngineBrowser()
{
    setBrowserEngineFactory([]() -> IBrowserEnginePtr { return std::make_shared<TWebEngineBrowser>(); });
    setBrowserClearAll([]() { TWebEngineBrowser::ClearAll(); });
}

void prepareWindowForWebEngine(QWidget* window)
{
    // The primer's object name marks a prepared window, so a second call adds nothing.
    if (window == nullptr || window->findChild<QOpenGLWidget*>(QStringLiteral("WebEngineSurfacePrimer")) != nullptr)
        return;
    // A platform without OpenGL (offscreen tests) keeps its plain window.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // A hidden OpenGL child chooses the window's surface when it is
    // created; it never draws.
    auto* primer = new QOpenGLWidget(window);
    primer->setObjectName(QStringLiteral("WebEngineSurfacePrimer"));
    primer->setAttribute(Qt::WA_DontShowOnScreen);
    primer->setFixedSize(1, 1);
    primer->hide();
}

void TWebEngineBrowser::TrustAuthorityFile(const QString& path)
{
    extraAuthorityFile() = path;
}

bool TWebEngineBrowser::ChainTrusted(const QList<QSslCertificate>& chain, const QString& caFile, const QString& host)
{
    // An empty host must stop here: OpenSSL skips the name check when it is given an empty name.
    if (chain.isEmpty() || caFile.isEmpty() || host.isEmpty())
        return false;
    const auto toX509 = [](const QSslCertificate& certificate) -> X509* {
        const QByteArray der = certificate.toDer();
        const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
        return d2i_X509(nullptr, &data, der.size());
    };
    // The new store starts empty and receives caFile alone, so the system's authorities play no
    // part in this check.
    X509_STORE* store = X509_STORE_new();
    X509* leaf = toX509(chain.first());
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    bool ok = store != nullptr && leaf != nullptr && untrusted != nullptr && context != nullptr &&
              X509_STORE_load_locations(store, caFile.toLocal8Bit().constData(), nullptr) == 1;
    // Starts at 1 because entry 0 is the leaf. The others help to build a path to an authority but
    // are not trusted themselves. One that fails to join the stack is freed here, since the stack
    // does not own it.
    for (int i = 1; ok && i < chain.size(); ++i) {
        X509* certificate = toX509(chain.at(i));
        ok = certificate != nullptr && sk_X509_push(untrusted, certificate) > 0;
        if (!ok)
            X509_free(certificate);
    }
    if (ok)
        ok = X509_STORE_CTX_init(context, store, leaf, untrusted) == 1;
    if (ok) {
        X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
        X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
        QString name = host;
        // An IPv6 host may come in brackets: "[::1]" has 5 characters, so mid(1, 3) leaves "::1".
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        if (QHostAddress(name).isNull())
            ok = X509_VERIFY_PARAM_set1_host(param, name.toUtf8().constData(), 0) == 1;
        else
            ok = X509_VERIFY_PARAM_set1_ip_asc(param, name.toLatin1().constData()) == 1;
    }
    if (ok)
        ok = X509_verify_cert(context) == 1;
    // The context refers to the store, leaf and stack without owning them, so it goes first. A
    // failure in any step after the opening check also ends here, and these calls accept null.
    X509_STORE_CTX_free(context);
    sk_X509_pop_free(untrusted, X509_free);
    X509_free(leaf);
    X509_STORE_free(store);
    return ok;
}
