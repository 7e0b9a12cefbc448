/*
 * Plays the part of a browser engine without a network. Addresses and scripts go into lists that a
 * test can inspect, page events reach the popup through the callbacks in fEvents, and answers come
 * from the results table or the HTML set before.
 */
#include "shell/browser/FakeBrowserEngine.h"

#include "foundation/core/AppException.h"

#include <QTimer>

TFakeBrowserEngineBasic::TFakeBrowserEngineBasic() : fView(new QTextBrowser)
{
    fView->setObjectName(QStringLiteral("FakeBrowserView"));
    fView->setFrameShape(QFrame::NoFrame);
    fView->document()->setDocumentMargin(20);
}

// A parent widget may have deleted the view already; the QPointer is null then and the delete does
// nothing.
TFakeBrowserEngineBasic::~TFakeBrowserEngineBasic()
{
    delete fView.data();
}

void TFakeBrowserEngineBasic::setUrl(const QUrl& url)
{
    // The check comes first, so a refused address leaves fUrl and urls as they were.
    if (!browserUrlAllowed(url))
        throw EappBase(QStringLiteral("Only http and https pages can be shown: ") + url.toDisplayString());
    fUrl = url;
    urls << url;
    // Both events fire before setUrl returns, so the event callbacks must be set beforehand.
    if (autoLoad) {
        fireStarted();
        fireFinished();
    }
}

void TFakeBrowserEngineBasic::fireStarted()
{
    if (fEvents.started)
        fEvents.started();
}

void TFakeBrowserEngineBasic::fireFinished()
{
    if (fEvents.finished)
        fEvents.finished(fUrl);
}

void TFakeBrowserEngineBasic::fireFailed()
{
    if (fEvents.failed)
        fEvents.failed();
}

void TFakeBrowserEngineBasic::setHtml(const QString& html)
{
    fHtml = html;
    if (fView)
        fView->setHtml(html);
}

// A script with no entry in results answers an empty text, but is recorded all the same.
QString TFakeBrowserEngine::EvaluateJavaScriptGet(const QString& script)
{
    scripts << script;
    return results.value(script);
}

void TFakeBrowserEngine::EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                                               const TWebBrowserExReturnCb& callback)
{
    // The callback runs before this call returns, not later from the event loop.
    const QString text = EvaluateJavaScriptGet(script);
    if (callback)
        callback(this, text, context);
}

// To script an element value, store it in results under the text browserTagValueScript gives for
// the same id and property.
QString TFakeBrowserEngine::GetTagValue(const QString& id, const QString& property)
{
    return EvaluateJavaScriptGet(browserTagValueScript(id, property));
}

void TFakeBrowserEngine::GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                                     const TWebBrowserExReturnCb& callback)
{
    EvaluateJavaScriptGet(browserTagValueScript(id, property), context, callback);
}

QString TFakeBrowserEngine::GetHTMLSource()
{
    scripts << browserHtmlSourceScript();
    return fHtml;
}
