#pragma once
// The browser component of a web-browser popup: its service (the engine,
// none while there is none) with the page-reading operations. Without a
// service the text forms of GetHTMLSource and GetTagValue answer an empty
// text; a service without ICustomBrowserEx, and the other operations without
// a service, raise "TCustomWebBrowser.<operation> : not supported".

#include "shell/browser/BrowserEngine.h"

class TCustomWebBrowser {
public:
    explicit TCustomWebBrowser(IBrowserEnginePtr service) : fService(std::move(service)) {}

    IBrowserEngine* Service() const { return fService.get(); }
    IBrowserEnginePtr ServicePtr() const { return fService; }

    QString GetHTMLSource();
    QString GetTagValue(const QString& id, const QString& property);
    void GetTagValue(const QString& id, const QString& property, const TWebBrowserExContext& context,
                     const TWebBrowserExReturnCb& callback);
    QString EvaluateJavaScriptGet(const QString& script);
    void EvaluateJavaScriptGet(const QString& script, const TWebBrowserExContext& context,
                               const TWebBrowserExReturnCb& callback);

private:
    ICustomBrowserEx* extension(const char* operation, bool emptyWithoutService, bool& none);

    IBrowserEnginePtr fService;
};
