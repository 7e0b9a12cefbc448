#pragma once
// The online payment of a sent order: the shop service's payment page for
// the shop's provider in the embedded browser, watched every 100 ms for the
// verdict the page leaves in two hidden fields, "payPayCode" (the order Id,
// a colon and "Accepted", "Rejected" or "UserCancelled") and "payPayMsg"
// (the provider's message or reason code). The verdict ends the popup and is
// handed to whoever opened it, once.
//
// Only a page of the service's own origin decides: the same scheme, host
// and port as the service root, over https, or plain http on this computer
// (the demo shop). A page of any other host is never read, so a provider's
// page, or a page it links to, cannot report a payment the shop did not see.
//
// Cancel freezes the page (a dark layer over it takes every click and key)
// and gives the page three seconds to report what it was doing; then the
// payment counts as given up.
//
// Threads: main thread only.

#include "interfaces/checkout/Payment.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"

#include <QElapsedTimer>

class Photographe2;
class TMainNavi;
class QTimer;

class TCtrlPopupWebBrowserPayment : public TCtrlPopupWebBrowserBase {
    Q_OBJECT
public:
    static constexpr int ReferenceWidth = 1024;
    static constexpr int ReferenceHeight = 730;
    // How long a cancelled page may still report its verdict.
    static constexpr int CancelGraceMs = 3000;

    TCtrlPopupWebBrowserPayment(IMainFrame* mainFrame, QWidget* backgroundPanel);
    ~TCtrlPopupWebBrowserPayment() override;

    // The shop's payment-mode code: its TypeOnlinePaymentMode, else the
    // older enumeration (PAYPAL "PP", PAYBOX "PBX", VAD "VAD", NA empty).
    static QString PaymentModeOf(const Photographe2* shop);
    static QString PaymentMode(IMainFrame* main);
    QString PaymentMode() const { return m_payMode; }
    // "PayPal", "PayBox", "Stripe", "PAY.JP", "VAD", empty, or the code.
    static QString PaymentModeLabel(const QString& code);
    static QString PaymentModeLabel(IMainFrame* main) { return PaymentModeLabel(PaymentMode(main)); }
    QString PaymentModeLabel() const { return PaymentModeLabel(m_payMode); }
    static bool SupportedCode(const QString& code);
    // True for a mode the popup handles; otherwise the customer record is
    // refreshed from the service at the next connection.
    static bool Supported(IMainFrame* main);

    // The payment page of the request; raises EToDo "Online payment
    // type(<code>) not yet supported !" for another mode.
    static QString PaymentUrl(const TPaymentRequest& request);
    // Whether a page at that address may decide the payment (see above).
    static bool PageMayDecide(const QUrl& page, const QString& serviceRoot);
    // The request for the main window's order (its first lab order sent,
    // its total with fees); raises "TPrintOrder.WebSvcFirstLabOrderSent: no
    // order sent found" before the order was registered.
    static TPaymentRequest RequestOf(IMainFrame* main);

    // Makes the popup on the main window's web-browser panel and opens it.
    // The page address is checked first: an unsupported mode raises before
    // anything is shown.
    static std::shared_ptr<TCtrlPopupWebBrowserPayment> Open(IMainFrame* main, const TPaymentRequest& request,
                                                             TPaymentDone done);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    // A click beside the popup does not close it.
    void PanelClick(QObject* sender) override;
    void ButtonCloseClick(QObject* sender) override;
    void browserPageScanDo() override;
    void startBrowser() override;
    void stopBrowser() override;

    virtual QString paymentUrl();
    virtual void ResponsePageScan_PayCode(const QString& value);
    virtual void ResponsePageScan_PayAccepted(const QString& message);
    virtual void ResponsePageScan_PayRejected(const QString& message);
    // The order Id before the first colon names this order (or there is
    // none to compare); otherwise the popup closes and the payment fails.
    bool orderValid(const QString& value);

    bool CancelPending() const { return fCancelPending; }
    bool Reported() const { return fReported; }

private:
    void readMessage(bool accepted);
    void finish(TPaymentResult result, const QString& reason = QString());
    void report(TPaymentResult result, const QString& reason);
    bool pageMayDecide();

    QString m_payMode;
    TPaymentRequest fRequest;
    TPaymentDone fDone;
    bool fCancelPending = false;
    // A verdict was read: the scan stops.
    bool fScanStopped = false;
    bool fReported = false;
    QTimer* fCancelTimer = nullptr;
    QUrl fForeignTraced;
};

// The plain entry for whoever raises a payment (the sending step): opens the
// popup for the request and answers done once. An error before the page
// shows (an unsupported mode) is shown to the customer and answers Failed.
void openPaymentPopup(IMainFrame* main, const TPaymentRequest& request, TPaymentDone done);

// The main window's payment after a send (its "TCtrlPopupWebBrowserPayment"
// opener): the request of its order, the "redirected to" information first
// (not for "PJP"), then the popup; a paid order goes on to the archive, any
// other end back to the recap. Also tells the window which modes work.
void installPaymentPopup(TMainNavi& window);
