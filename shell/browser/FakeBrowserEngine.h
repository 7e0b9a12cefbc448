#pragma once
// A scripted browser engine for tests and screenshots: it shows its page's
// HTML in a plain text view, records the addresses and scripts it is given,
// answers scripts and element values from tables, and fires its load events
// when told to (or, with autoLoad, a start and a finish after each address).
// TFakeBrowserEngineBasic is the same without the page-reading extension.

#include "shell/browser/BrowserEngine.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>

class TFakeBrowserEngineBasic : public IBrowserEngine {
public:
    TFakeBrowserEngineBasic();
    ~TFakeBrowserEngineBasic() override;

    QWidget* widget() override { return fView.data(); }
    void setEvents(const TBrowserEngineEvents& events) override { fEvents = events; }
    void setUrl(const QUrl& url) override;
    QUrl url() const override { return fUrl; }
    void stop() override { ++stops; }
    void clearData() override { ++clears; }

    void fireStarted();
    void fireFinished();
    void fireFailed();
    void setHtml(const QString& html);

    bool autoLoad = false;
    QList<QUrl> urls;
    int stops = 0;
    int clears = 0;

protected:
    QString fHtml;

private:
    QPointer<QTextBrowser> fView;
    TBrowserEngineEvents fEvents;
    QUrl fUrl;
};

class TFakeBrowserEngine : public TFakeBrowserEngineBasic, public ICustomBrowserEx {
public:
    QString EvaluateJavaScriptGet(const QString& script) override;
    void EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                               const TWebBrowserExReturnCb& callback) override;
    QString GetTagValue(const QString& id, const QString& property) override;
    void GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                     const TWebBrowserExReturnCb& callback) override;
    QString GetHTMLSource() override;

    // Answers by script text; element values by the script that reads them.
    QHash<QString, QString> results;
    QStringList scripts;
};
