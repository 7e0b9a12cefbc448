#pragma once
// The embedded browser over QtWebEngine. Each engine browses off the record:
// its own profile keeps cookies and cache in memory only and loses them with
// the popup, and TWebEngineBrowser::ClearAll forgets them at a customer
// reset for the browsers still open. Only http and https addresses load,
// also when a page navigates by itself; certificate errors stay refused,
// except for a chain that verifies (signatures, dates, server name) against
// an authority trusted in addition with TrustAuthorityFile (the demo shop's
// test authority standing in for an outside service).
// Scripts run asynchronously: the text forms of ICustomBrowserEx raise, the
// callback forms answer from the event loop, and a callback never reaches an
// engine that is gone.
//
// installWebEngineBrowser() makes it the engine of every web-browser popup.

#include "shell/browser/BrowserEngine.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>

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
    // Trusts the certificate authorities of a PEM file besides the system's
    // (empty: none). Main thread.
    static void TrustAuthorityFile(const QString& path);
    // True when the chain (server certificate first) verifies against the
    // authorities of caFile for host.
    static bool ChainTrusted(const QList<QSslCertificate>& chain, const QString& caFile, const QString& host);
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
