/*
 * Stands between a popup and its browser engine and passes the page-reading calls on. Each method
 * first asks extension for the engine's ICustomBrowserEx side, then forwards its arguments
 * unchanged; the callback forms leave it to the engine to call back.
 */
#include "shell/browser/CustomWebBrowser.h"

#include "foundation/core/AppException.h"

// A true none always comes with a null result, so a caller that passes emptyWithoutService must
// test none before it uses the pointer.
ICustomBrowserEx* TCustomWebBrowser::extension(const char* operation, bool emptyWithoutService, bool& none)
{
    none = false;
    if (!fService && emptyWithoutService) {
        none = true;
        return nullptr;
    }
    // Without a service the cast of a null pointer gives null, so a missing engine ends in the
    // same error as one that lacks the extension.
    auto* ex = dynamic_cast<ICustomBrowserEx*>(fService.get());
    if (ex == nullptr)
        throw EappBase(QStringLiteral("TCustomWebBrowser.") + QLatin1String(operation) + QStringLiteral(" : not supported"));
    return ex;
}

QString TCustomWebBrowser::GetHTMLSource()
{
    bool none = false;
    ICustomBrowserEx* ex = extension("GetHTMLSource", true, none);
    return none ? QString() : ex->GetHTMLSource();
}

QString TCustomWebBrowser::GetTagValue(const QString& id, const QString& property)
{
    bool none = false;
    ICustomBrowserEx* ex = extension("GetTagValue", true, none);
    return none ? QString() : ex->GetTagValue(id, property);
}

void TCustomWebBrowser::GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                                    const TWebBrowserExReturnCb& callback)
{
    bool none = false;
    extension("GetTagValue", false, none)->GetTagValue(id, property, context, callback);
}

QString TCustomWebBrowser::EvaluateJavaScriptGet(const QString& script)
{
    bool none = false;
    return extension("EvaluateJavaScriptGet", false, none)->EvaluateJavaScriptGet(script);
}

void TCustomWebBrowser::EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                                              const TWebBrowserExReturnCb& callback)
{
    bool none = false;
    extension("EvaluateJavaScriptGet", false, none)->EvaluateJavaScriptGet(script, context, callback);
}
