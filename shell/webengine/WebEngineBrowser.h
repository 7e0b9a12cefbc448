#pragma once
// The embedded browser over QtWebEngine. Each engine browses off the record:
// its own profile keeps cookies and cache in memory only and loses them with
// the popup, and TWebEngineBrowser::ClearAll forgets them at a customer
// reset for the browsers still open. Only http and https addresses load,
// also when a page navigates by itself; certificate errors stay refused.
// Scripts run asynchronously: the text forms of ICustomBrowserEx raise, the
// callback forms answer from the event loop, and a callback never reaches an
// engine that is gone.
//
// installWebEngineBrowser() makes it the engine of every web-browser popup.

#include "shell/browser/BrowserEngine.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

class TWebEngineBrowser : public QObject, public IBrowserEngine, public ICustomBrowserEx {
    Q_OBJECT
public:
    TWebEngineBrowser();
    ~TWebEngineBrowser() override;

    QWidget* widget() override;
    void setEvents(const TBrowserEngineEvents& events) override { fEvents = events; }
    void setUrl(const QUrl& url) override;
    QUrl url() const override;
    void stop() override;
    void clearData() override;

    QString EvaluateJavaScriptGet(const QString& script) override;
    void EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                               const TWebBrowserExReturnCb& callback) override;
    QString GetTagValue(const QString& id, const QString& property) override;
    void GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                     const TWebBrowserExReturnCb& callback) override;
    QString GetHTMLSource() override;

    // Forgets the cookies and cached pages of every engine alive.
    static void ClearAll();
    QWebEngineProfile* Profile() const { return fProfile; }

private:
    QWebEngineProfile* fProfile = nullptr;
    QPointer<QWebEngineView> fView;
    TBrowserEngineEvents fEvents;
};

void installWebEngineBrowser();

// Makes a window that will show the browser composite through OpenGL from
// its first show: a browser view added to a plain window later makes Qt
// re-create the native window, which blinks black and comes back as a new
// window. Call before the window is shown.
void prepareWindowForWebEngine(QWidget* window);
