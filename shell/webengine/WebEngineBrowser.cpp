#include "shell/webengine/WebEngineBrowser.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <set>

namespace {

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
    auto* page = new TWebPage(fProfile, fView);
    fView->setPage(page);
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
