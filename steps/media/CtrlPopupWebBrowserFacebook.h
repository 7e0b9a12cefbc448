#pragma once
// The popup in which the customer logs in to the social network so that
// their albums become a picture source: the network's login dialog in the
// embedded browser, watched every 100 ms for the result page of the shop's
// service ("facebook.aspx"). A login adds the user's folder under
// "facebook:" and closes; a refusal closes without a word; a failure is
// shown, then the popup closes.
//
// Each opening browses off the record with a fresh client: nothing of an
// earlier customer's login stays in the browser, and the application id and
// secret are read from the shop record each time, never kept. Only a page
// of the shop service's own origin is read for the outcome.
//
// Threads: main thread only; the token exchange, the user and the album
// list are fetched there while the popup shows.

#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "sources/facebook/FacebookAlbums.h"

class TMainNavi;

class TCtrlPopupWebBrowserFacebook : public TCtrlPopupWebBrowserBase {
    Q_OBJECT
public:
    static constexpr int ReferenceWidth = 700;
    static constexpr int ReferenceHeight = 450;

    TCtrlPopupWebBrowserFacebook(IMainFrame* mainFrame, QWidget* backgroundPanel);
    ~TCtrlPopupWebBrowserFacebook() override;

    // Makes the popup on the main window's web-browser panel and opens it.
    static std::shared_ptr<TCtrlPopupWebBrowserFacebook> Open(IMainFrame* main);
    // The shop service's redirect page.
    static QString RedirectUri(IMainFrame* main);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void browserPageScanDo() override;
    void startBrowser() override;
    void stopBrowser() override;

    // The outcome of one look at the result page (tests drive it directly).
    void ResponsePage(const TFacebookResultPage& page);

    const TFacebookGraphPhotoPtr& Graph() const { return fGraph; }
    // Extra certificate authority for the Graph (tests).
    static void SetCaFile(const QString& path);

private:
    void GraphReady(TFacebookGraph& graph);
    void GraphError(const QString& code, const QString& reason, const QString& message);
    void GraphCancel();
    void closeQueued();
    bool pageMayDecide();

    TFacebookGraphPhotoPtr fGraph;
    std::unique_ptr<TWebBrowserFacebookHelper> fWebBrowserInfo;
    bool fScanStopped = false;
};

// Gives the main window its "TCtrlPopupWebBrowserFacebook" opener.
void installFacebookPopup(TMainNavi& window);
