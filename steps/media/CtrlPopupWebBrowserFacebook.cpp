/*
 * Runs a social-network login in an embedded browser and hands the logged-in graph to the picture
 * file system. Opening creates the graph and hooks up its three login callbacks, then starting the
 * browser builds a helper around that graph and loads its start URL. From there a repeating scan
 * reads the current page until the helper reports an end, and the graph's callbacks store the
 * session, show the error or cancel. fScanStopped ends the scan chain, and closing detaches the
 * callbacks because the graph can outlive the popup.
 */
#include "steps/media/CtrlPopupWebBrowserFacebook.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/records/Photographe2.h"
#include "service/net/NetHttp.h"
#include "shell/main/MainNavi.h"
#include "sources/facebook/KDfsFacebook.h"

#include <QPointer>

namespace {

// Shared by the whole process and read at each opening, so a change reaches the next popup and not
// one already open. While it is empty, the certificate file from the configuration stays in force.
QString gCaFile;

QString rootWithSlash(const QString& root)
{
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

// A page of the service root's own origin: same scheme, host and port, over
// https, or plain http on this computer (the demo shop).
bool servicePageMayDecide(const QUrl& page, const QString& serviceRoot)
{
    const QUrl root(serviceRoot);
    if (!page.isValid() || !root.isValid() || page.host().isEmpty())
        return false;
    const QString scheme = page.scheme().toLower();
    if (scheme != root.scheme().toLower() || page.host().toLower() != root.host().toLower())
        return false;
    // A missing port counts as the scheme's default, so an https page without a port matches a
    // root that spells out 443, while a page on 8443 is refused.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (page.port(defaultPort) != root.port(defaultPort))
        return false;
    // Plain http passes only for a loopback host, even when scheme, host and port all match the
    // root.
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && TNetHttp::IsLoopbackHost(page.host()));
}

} // namespace

TCtrlPopupWebBrowserFacebook::TCtrlPopupWebBrowserFacebook(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupWebBrowserBase(mainFrame, backgroundPanel)
{
    fOriginalWidth = ReferenceWidth;
    fOriginalHeight = ReferenceHeight;
}

TCtrlPopupWebBrowserFacebook::~TCtrlPopupWebBrowserFacebook() = default;

void TCtrlPopupWebBrowserFacebook::SetCaFile(const QString& path)
{
    gCaFile = path;
}

// Accepts a service root with or without its trailing slash; both give the same address.
QString TCtrlPopupWebBrowserFacebook::RedirectUri(IMainFrame* main)
{
    return rootWithSlash(main->WebSvcRootUrl()) + QStringLiteral("facebook.aspx");
}

std::shared_ptr<TCtrlPopupWebBrowserFacebook> TCtrlPopupWebBrowserFacebook::Open(IMainFrame* main)
{
    auto* window = dynamic_cast<QWidget*>(main);
    auto* panel = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("PanelPopUpWebBrowser")) : nullptr;
    // Reached both when the main frame is not a widget and when it has no child panel of that
    // name.
    if (panel == nullptr)
        throw EappBase(QStringLiteral("TCtrlPopupWebBrowserFacebook: no web-browser panel"));
    auto popup = ctrlCreate<TCtrlPopupWebBrowserFacebook>(main, panel);
    main->popupAdd(popup->AsPopup());
    return popup;
}

void TCtrlPopupWebBrowserFacebook::OnOpen(IMainFrame* mainFrame)
{
    gbPopUpWebBrowser->setTitle(ltxtFacebook.Text());
    // No earlier customer's login may stay in the browser.
    ClearCacheNoThrow();
    TFacebookHosts hosts = TFacebookHosts::FromConfig(mainFrame->Config());
    if (!gCaFile.isEmpty())
        hosts.caFile = gCaFile;
    fGraph = std::make_shared<TFacebookGraphPhoto>(hosts);
    // The callbacks hold the popup weakly, because the graph may live on in the user's folder.
    // Once the popup is gone, lock() gives null, the cast keeps it null and the callback does
    // nothing.
    std::weak_ptr<TCtrlScreenBase> weak = weak_from_this();
    const auto self = [weak]() { return std::static_pointer_cast<TCtrlPopupWebBrowserFacebook>(weak.lock()); };
    fGraph->SetLoginReady([self](TFacebookGraph& graph) {
        if (auto popup = self())
            popup->GraphReady(graph);
    });
    fGraph->SetLoginError([self](TFacebookGraph&, const std::exception*, const QString& code, const QString& reason,
                                 const QString& message) {
        if (auto popup = self())
            popup->GraphError(code, reason, message);
    });
    fGraph->SetLoginCancel([self](TFacebookGraph&) {
        if (auto popup = self())
            popup->GraphCancel();
    });
    // Must be cleared for each opening: a flag left set by an earlier outcome would make every
    // scan return at once.
    fScanStopped = false;
    TCtrlPopupWebBrowserBase::OnOpen(mainFrame);
    mainFrame->orderMarkAsUsed();
}

void TCtrlPopupWebBrowserFacebook::OnClose()
{
    TCtrlPopupWebBrowserBase::OnClose();
    gbPopUpWebBrowser->setTitle(QString());
    // The user folder keeps its own reference after a login.
    if (fGraph) {
        fGraph->SetLoginReady({});
        fGraph->SetLoginError({});
        fGraph->SetLoginCancel({});
    }
    fGraph.reset();
}

void TCtrlPopupWebBrowserFacebook::startBrowser()
{
    // The helper is built before the base class starts the browser, since a scan that finds no
    // helper returns without scheduling another. It needs fGraph, so OnOpen must have created that
    // first.
    if (!fWebBrowserInfo) {
        const Photographe2* shop = fMain->GetWebSvcPhotographer();
        if (shop == nullptr)
            throw EappBase(QStringLiteral("TCtrlPopupWebBrowserFacebook: no shop record"));
        fWebBrowserInfo = std::make_unique<TWebBrowserFacebookHelper>(fGraph, shop->FacebookAppID(),
                                                                      shop->FacebookAppSecret(), RedirectUri(fMain));
    }
    TCtrlPopupWebBrowserBase::startBrowser();
    const QString url = fWebBrowserInfo->StartUrl(QStringLiteral("user_photos"));
    if (WebBrowser() != nullptr && WebBrowser()->Service() != nullptr)
        WebBrowser()->Service()->setUrl(QUrl(url));
}

void TCtrlPopupWebBrowserFacebook::stopBrowser()
{
    TCtrlPopupWebBrowserBase::stopBrowser();
    // Dropping the helper makes the next start read the shop record again, and a script answer
    // that arrives after the stop is ignored by ResponsePage.
    fWebBrowserInfo.reset();
}

bool TCtrlPopupWebBrowserFacebook::pageMayDecide()
{
    if (WebBrowser() == nullptr || WebBrowser()->Service() == nullptr)
        return false;
    return servicePageMayDecide(WebBrowser()->Service()->url(), fMain->WebSvcRootUrl());
}

// Each look either schedules the next one or ends the chain, so a path that returns without
// scheduling stops the watching for good.
void TCtrlPopupWebBrowserFacebook::browserPageScanDo()
{
    if (fScanStopped || WebBrowser() == nullptr || !fWebBrowserInfo)
        return;
    // The outcome is read only from the shop service's own page.
    if (!pageMayDecide()) {
        browserPageScanSchedule();
        return;
    }
    // The script's answer comes through a callback, by which time the popup may be deleted, closed
    // or finished; the guarded pointer and the checks below cover these cases.
    QPointer<TCtrlPopupWebBrowserFacebook> self(this);
    WebBrowser()->EvaluateJavaScriptGet(
        TFacebookResultPage::ReadScript(), nullptr,
        [self](IBrowserEngine*, const QString& text, const TWebBrowserExContext&) {
            if (!self || self->fScanStopped || !self->IsOpened())
                return;
            // Holds the popup alive until the result has been handled, even if handling it leads
            // to other references being released.
            std::shared_ptr<TCtrlScreenBase> keep = self->shared_from_this();
            // The origin is checked a second time because the browser may have moved to another
            // page between the request and its answer.
            if (!self->pageMayDecide()) {
                self->browserPageScanSchedule();
                return;
            }
            guarded("TCtrlPopupWebBrowserFacebook.browserPageScanDo",
                    [&]() { self->ResponsePage(TFacebookResultPage::FromScriptResult(text)); });
        });
}

void TCtrlPopupWebBrowserFacebook::ResponsePage(const TFacebookResultPage& page)
{
    if (fScanStopped || !fWebBrowserInfo)
        return;
    bool ended = false;
    try {
        // False means the page holds no outcome yet, so the scan goes on; an exception ends it
        // with a message.
        ended = fWebBrowserInfo->ResponsePageScanOk(page);
    } catch (const std::exception& e) {
        // A wrong state or an unknown result page: the login cannot end
        // here; the customer is told and closes the popup.
        fScanStopped = true;
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserFacebook.ResponsePage"), &e);
        fMain->ShowError(ltxtConnectionToFacebookHasFailedWithError.Text({exceptionMessage(e)}));
        return;
    }
    if (!ended) {
        browserPageScanSchedule();
        return;
    }
    fScanStopped = true;
    if (lblPopUpWebBrowserStatus != nullptr)
        lblPopUpWebBrowserStatus->setText(ltxtConnectedToFacebook.Text());
}

void TCtrlPopupWebBrowserFacebook::GraphReady(TFacebookGraph& graph)
{
    auto* container = dynamic_cast<IKDfsRootContainer*>(fMain);
    IKDfsRootPtr root = container != nullptr ? container->FileSystemFolderRoot() : nullptr;
    if (!root)
        throw EappBase(QStringLiteral("TCtrlPopupWebBrowserFacebook: no picture file system"));
    auto sessions = std::dynamic_pointer_cast<TKDfsFacebookSessionsRoot>(root->FolderGet(TKDfsFacebookSessionsRoot::SubId()));
    if (!sessions)
        throw EappBase(QStringLiteral("TCtrlPopupWebBrowserFacebook: no social-network folder"));
    // The session list receives the same graph object as a shared pointer, so the login survives
    // the popup's own fGraph.reset().
    auto photoGraph = std::dynamic_pointer_cast<TFacebookGraphPhoto>(graph.shared_from_this());
    sessions->AddGraphSession(photoGraph);
    closeQueued();
}

void TCtrlPopupWebBrowserFacebook::GraphError(const QString& code, const QString& reason, const QString& message)
{
    // Code and reason go to the trace only; the customer sees just the message text.
    errorTrace(QStringLiteral("facebook error: ") + code + QLatin1Char('/') + reason + QLatin1Char(':') + message);
    fScanStopped = true;
    std::weak_ptr<TCtrlScreenBase> weak = weak_from_this();
    fMain->ShowError(ltxtConnectionToFacebookHasFailedWithError.Text({message}), [weak]() {
        auto popup = std::static_pointer_cast<TCtrlPopupWebBrowserFacebook>(weak.lock());
        // The popup closes once the message is dismissed, unless it has been closed or destroyed
        // in the meantime.
        if (popup && popup->IsOpened())
            popup->Close();
    });
}

void TCtrlPopupWebBrowserFacebook::GraphCancel()
{
    fScanStopped = true;
    closeQueued();
}

// Closing releases fGraph, and the callers run inside that graph's own callback, so the close is
// queued to happen after they return. The popup is looked up again then, which makes a second
// queued close harmless.
void TCtrlPopupWebBrowserFacebook::closeQueued()
{
    std::weak_ptr<TCtrlScreenBase> weak = weak_from_this();
    fMain->GuiQueueAddCall(
        [weak]() {
            auto popup = std::static_pointer_cast<TCtrlPopupWebBrowserFacebook>(weak.lock());
            if (popup && popup->IsOpened())
                popup->Close();
        },
        false);
}

void installFacebookPopup(TMainNavi& window)
{
    // The opener keeps a reference to the window, so it must not be called after the window is
    // destroyed.
    window.setPopupOpener(QStringLiteral("TCtrlPopupWebBrowserFacebook"),
                          [&window]() { TCtrlPopupWebBrowserFacebook::Open(&window); });
}
