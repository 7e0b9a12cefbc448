#pragma once
// The base of the popups that show a page of a web site (privacy policy,
// online payment, social-network login). While the popup is open it owns a
// browser (TCustomWebBrowser over the installed engine), shows the loading
// state in its status label and polls the page every 100 ms through
// browserPageScanDo, which a derived popup implements to find out what the
// customer did. A popup laid over it hides the browser (a native view would
// otherwise show through); every web-browser popup closes on a step change.
//
// TSystemGeneric hands an address or a local file to the desktop.

#include "shell/browser/CustomWebBrowser.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

class QTimer;

class TCtrlPopupWebBrowserBase : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopUpWebBrowser MEMBER PanelPopUpWebBrowser)
    Q_PROPERTY(QGroupBox* gbPopUpWebBrowser MEMBER gbPopUpWebBrowser)
    Q_PROPERTY(QWidget* layPopUpWebBrowserBtn MEMBER layPopUpWebBrowserBtn)
    Q_PROPERTY(QPushButton* btnPopUpWebBrowserCancel MEMBER btnPopUpWebBrowserCancel)
    Q_PROPERTY(QWidget* layPopUpWebBrowserContent MEMBER layPopUpWebBrowserContent)
    Q_PROPERTY(QLabel* lblPopUpWebBrowserStatus MEMBER lblPopUpWebBrowserStatus)
public:
    static constexpr int ScanIntervalMs = 100;
    static constexpr int BarNarrowWidth = 500;
    // The margin around the page box, and on windows narrower than 600.
    static constexpr int BoxMargin = 20;
    static constexpr int BoxMarginNarrow = 8;

    TCtrlPopupWebBrowserBase(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    ~TCtrlPopupWebBrowserBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void placeBox(QWidget* mainWindow);
    void popupBgEffect(bool on) override;
    bool OnStepChangeAutoClose() override { return true; }

    virtual void ButtonCloseClick(QObject* sender);
    virtual void BrowserStartLoad(QObject* sender);
    virtual void BrowserEndLoad(QObject* sender, const QUrl& url);
    virtual void BrowserEndLoad2(QObject* sender);
    virtual void BrowserFailLoad(QObject* sender);
    // The derived popup's look at the page; it calls browserPageScanSchedule
    // again while it has not found what it waits for.
    virtual void browserPageScanDo() = 0;
    virtual void startBrowser();
    virtual void stopBrowser();
    virtual void BrowserStartLoadStatusMessage(QString& text);
    virtual void BrowserEndLoadStatusMessage(QString& text);
    virtual void BrowserFailLoadStatusMessage(QString& text);

    // Arms the page-scan timer for one tick in 100 ms (again from now when
    // it is already armed).
    void browserPageScanSchedule();

    // Kept for the callers of the window: a browser holds nothing between
    // popups (each one browses off the record), so only ClearCache acts: it
    // forgets the cookies and cached pages of the browsers still open.
    static void WebBrowserDestroy() {}
    static void EndSession() {}
    static void ClearCache();
    static void ClearCacheNoThrow() noexcept;

    TCustomWebBrowser* WebBrowser() const { return fWebBrowser.get(); }
    int LoadingCount() const { return fLoadingCount; }
    QTimer* TimerPageScan() const { return fTimerPageScan; }
    // Builds the popup's frame into its background panel (the main form).
    static void BuildForm(QWidget* panel);

protected:
    QWidget* PanelPopUpWebBrowser = nullptr;
    QGroupBox* gbPopUpWebBrowser = nullptr;
    QWidget* layPopUpWebBrowserBtn = nullptr;
    QPushButton* btnPopUpWebBrowserCancel = nullptr;
    QWidget* layPopUpWebBrowserContent = nullptr;
    QLabel* lblPopUpWebBrowserStatus = nullptr;

private:
    void TimerPageScanTimer();
    void showBrowser(bool visible);

    QTimer* fTimerPageScan = nullptr;
    std::unique_ptr<TCustomWebBrowser> fWebBrowser;
    bool fPopupBgEffect = false;
    int fLoadingCount = 0;
    QMetaObject::Connection fCancelClick;
};

class TSystemGeneric {
public:
    static bool canOpenUrl() { return true; }
    // A "file://" address (any letter case) opens the path after the prefix
    // as a local file; any other address is handed to the desktop as it is
    // (parsed leniently, never encoded twice).
    static void openUrl(const QString& url);
    // What openUrl hands to the desktop (tests).
    static QUrl desktopUrlFor(const QString& url);
    static void setOpenHook(std::function<bool(const QUrl&)> hook);
};
