#pragma once
// The embedded browser as the popups see it. IBrowserEngine is the browser
// service of one open popup: it owns its view, loads addresses and tells of
// loads starting, finishing and failing. ICustomBrowserEx, which an engine
// may also implement, runs a script in the loaded page and hands back its
// result as text.
//
// The real engine (shell/webengine, QtWebEngine) runs scripts
// asynchronously: its text forms raise, and popups read pages through the
// callback forms. The scripted fake (TFakeBrowserEngine) answers both forms
// at once.
//
// Addresses: an engine loads only http and https addresses. Values put into
// a script are JSON-quoted (browserJsQuote); a property name must be a plain
// identifier.
//
// Threads: main thread only.

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class IBrowserEngine;

// Handed to an asynchronous script call and given back unchanged to its
// callback.
using TWebBrowserExContext = std::shared_ptr<void>;
// The callback of the asynchronous forms: the service, the result text and
// the caller's context.
using TWebBrowserExReturnCb =
    std::function<void(IBrowserEngine* sender, const QString& text, const TWebBrowserExContext& context)>;

// What the engine tells its popup; set once after creation.
struct TBrowserEngineEvents {
    std::function<void()> started;
    std::function<void(const QUrl& url)> finished;
    std::function<void()> failed;
};

class IBrowserEngine {
public:
    virtual ~IBrowserEngine() = default;
    // The view; the engine owns it (a parent given to it does not).
    virtual QWidget* widget() = 0;
    virtual void setEvents(const TBrowserEngineEvents& events) = 0;
    // Starts loading an http or https address; raises EappBase for any other.
    virtual void setUrl(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    // Stops any load in progress.
    virtual void stop() = 0;
    // Forgets every cookie and cached page of this engine.
    virtual void clearData() = 0;
};

class ICustomBrowserEx {
public:
    virtual ~ICustomBrowserEx() = default;
    virtual QString EvaluateJavaScriptGet(const QString& script) = 0;
    virtual void EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                                       const TWebBrowserExReturnCb& callback) = 0;
    virtual QString GetTagValue(const QString& id, const QString& property) = 0;
    virtual void GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                             const TWebBrowserExReturnCb& callback) = 0;
    virtual QString GetHTMLSource() = 0;
};

using IBrowserEnginePtr = std::shared_ptr<IBrowserEngine>;
using TBrowserEngineFactory = std::function<IBrowserEnginePtr()>;

// A text as a JavaScript string literal (JSON quoting: quotes, backslashes
// and control characters escaped).
QString browserJsQuote(const QString& value);
// The script that reads a property of the element with that id:
// document.getElementById("<id>").<property>. Raises EappBase when the
// property is not a plain identifier.
QString browserTagValueScript(const QString& id, const QString& property);
// The script that reads the page's HTML.
QString browserHtmlSourceScript();
// Only http and https addresses are loaded.
bool browserUrlAllowed(const QUrl& url);

// The engine the popups create (none: popups open without a page). The
// application installs the real engine, tests a fake.
void setBrowserEngineFactory(TBrowserEngineFactory factory);
IBrowserEnginePtr newBrowserEngine();
// Forgets the cookies and cached pages of every engine alive (a customer
// reset); installed with the real engine.
void setBrowserClearAll(std::function<void()> clearAll);
void browserClearAll();
