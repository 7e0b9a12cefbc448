/*
 * Takes an online payment in a browser popup and reports its outcome through a callback. The
 * request is turned into the address of a provider page, which the browser loads; the page is then
 * scanned repeatedly for a tag holding the verdict. A verdict counts only while the browser is on
 * the host of the service root and, if it names an order, names the right one. Verdict, cancel and
 * closing from outside all end in report, which hands the callback over once. The flags fReported,
 * fScanStopped and fCancelPending decide which of these competing endings still counts.
 */
#include "checkout/payment/CtrlPopupWebBrowserPayment.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Commande2.h"
#include "interfaces/records/Demandeur2.h"
#include "interfaces/records/Photographe2.h"
#include "order/core/PrintOrder.h"
#include "order/pricing/ProductPrice.h"
#include "service/net/NetHttp.h"
#include "service/net/NetTransfer.h"
#include "shell/main/MainNavi.h"

#include <QPointer>
#include <QTimer>

namespace {

// One supported provider: the code the shop carries, the label shown to the customer, the page
// under the service root and a name for the trace. A new provider needs a row in kModes, and
// PaymentUrl must give it the parameters its page expects.
struct TModeInfo {
    const char* code;
    const char* label;
    const char* page;
    const char* traceName;
};

// The provider pages under the service root, by mode code.
const TModeInfo kModes[] = {
    {"PP", "PayPal", "ProcessPaymentPaypal.aspx", "paypal"},
    {"PBX", "PayBox", "ProcessPaymentPaybox.aspx", "paybox"},
    {"STR", "Stripe", "ProcessPaymentStripe.aspx", "stripe"},
    {"PJP", "PAY.JP", "ProcessPaymentPayjp.aspx", "payjp"},
};

// The comparison is case-sensitive, so "pp" is not found. Null means unsupported, and callers have
// to test for it.
const TModeInfo* modeInfo(const QString& code)
{
    for (const TModeInfo& mode : kModes)
        if (code == QLatin1String(mode.code))
            return &mode;
    return nullptr;
}

QString rootWithSlash(const QString& root)
{
    // The page name is appended directly to the root, so exactly one slash is needed between them;
    // a root that already ends in one is left as it is.
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

// The tag names and the attribute scanned for in the page. They have to match what the provider
// pages write, or no verdict is ever seen.
const QString kPayCode = QStringLiteral("payPayCode");
const QString kPayMsg = QStringLiteral("payPayMsg");
const QString kValue = QStringLiteral("value");

} // namespace

TCtrlPopupWebBrowserPayment::TCtrlPopupWebBrowserPayment(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupWebBrowserBase(mainFrame, backgroundPanel)
{
    fOriginalWidth = ReferenceWidth;
    fOriginalHeight = ReferenceHeight;
}

TCtrlPopupWebBrowserPayment::~TCtrlPopupWebBrowserPayment()
{
    // The timer is made without a parent, so it is deleted here. It is null when the customer
    // never pressed cancel.
    delete fCancelTimer;
}

// ---- modes ------------------------------------------------------------------------

QString TCtrlPopupWebBrowserPayment::PaymentModeOf(const Photographe2* shop)
{
    if (shop == nullptr)
        return QString();
    // A mode given as text wins; the enum value is used only when that text is empty.
    if (!shop->TypeOnlinePaymentMode().isEmpty())
        return shop->TypeOnlinePaymentMode();
    switch (shop->TypePaiementADistance()) {
    case Photographe_TypePaiementEnLigne::PAYPAL:
        return QStringLiteral("PP");
    case Photographe_TypePaiementEnLigne::PAYBOX:
        return QStringLiteral("PBX");
    case Photographe_TypePaiementEnLigne::VAD:
        // This code has no row in kModes, so it is a known mode that the popup still treats as
        // unsupported.
        return QStringLiteral("VAD");
    case Photographe_TypePaiementEnLigne::NA:
        break;
    }
    return QString();
}

QString TCtrlPopupWebBrowserPayment::PaymentMode(IMainFrame* main)
{
    return PaymentModeOf(main->GetWebSvcPhotographer());
}

QString TCtrlPopupWebBrowserPayment::PaymentModeLabel(const QString& code)
{
    if (const TModeInfo* mode = modeInfo(code))
        return QLatin1String(mode->label);
    // An unknown code serves as its own label, so the title is not left blank.
    return code;
}

bool TCtrlPopupWebBrowserPayment::SupportedCode(const QString& code)
{
    return modeInfo(code) != nullptr;
}

bool TCtrlPopupWebBrowserPayment::Supported(IMainFrame* main)
{
    if (SupportedCode(PaymentMode(main)))
        return true;
    // The shop may have changed its mode since the customer record was read.
    main->WebSvcConsumerForceUpdate();
    // The answer stays false for this call whatever the update brings. Only a later call reads the
    // mode again.
    return false;
}

// For shop 12 and lab order 345 the query begins "?photid=12&refcmd=kd_345&appver=". orderValid
// later compares the order number in the verdict with the same labOrderId.
QString TCtrlPopupWebBrowserPayment::PaymentUrl(const TPaymentRequest& request)
{
    const TModeInfo* mode = modeInfo(request.payMode);
    // Open and paymentUrl rely on this exception to refuse an unsupported mode.
    if (mode == nullptr)
        throw EToDo(QStringLiteral("Online payment type(") + request.payMode + QStringLiteral(") not yet supported !"));
    // Free text is encoded so that a character such as "&" in it cannot start a new parameter.
    const auto enc = [](const QString& value) { return TNetTransfer::URIparamsEncode(value); };
    QString url = rootWithSlash(request.serviceRoot) + QLatin1String(mode->page) + QStringLiteral("?photid=") +
                  QString::number(request.shopId) + QStringLiteral("&refcmd=kd_") + QString::number(request.labOrderId) +
                  QStringLiteral("&appver=") + enc(request.appVersion);
    // This page takes "lang" and gets only two values: "JA" becomes "ja", and "fr" becomes "en".
    // The other pages take "loc" with the language as it stands, and PayPal also gets the total as
    // a description.
    if (request.payMode == QLatin1String("PJP")) {
        url += QStringLiteral("&lang=") +
               (request.lang.toLower() == QLatin1String("ja") ? QStringLiteral("ja") : QStringLiteral("en"));
    } else {
        url += QStringLiteral("&loc=") + enc(request.lang);
        if (request.payMode == QLatin1String("PP"))
            url += QStringLiteral("&desc=") + enc(ltxtTotalS.Text({request.totalText}));
    }
    debugTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.paymentUrl/%s: %s"), {mode->traceName, url});
    return url;
}

// Decides whether a verdict read from this page may count: scheme, host and port must equal those
// of the service root. Without this test, a page the customer is led to in between could declare
// the order paid.
bool TCtrlPopupWebBrowserPayment::PageMayDecide(const QUrl& page, const QString& serviceRoot)
{
    const QUrl root(serviceRoot);
    // A blank page has no host and so cannot decide.
    if (!page.isValid() || !root.isValid() || page.host().isEmpty())
        return false;
    const QString scheme = page.scheme().toLower();
    if (scheme != root.scheme().toLower() || page.host().toLower() != root.host().toLower())
        return false;
    // A missing port is filled with the default, so an https page naming port 443 matches a root
    // that names none.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (page.port(defaultPort) != root.port(defaultPort))
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http counts only on the local machine; any other scheme never does, even when it
    // matches the root.
    return scheme == QLatin1String("http") && TNetHttp::IsLoopbackHost(page.host());
}

TPaymentRequest TCtrlPopupWebBrowserPayment::RequestOf(IMainFrame* main)
{
    TPrintOrder* order = main->GetOrder();
    Commande2* sent = order != nullptr ? order->FirstSentLabOrder() : nullptr;
    // A payment refers to an order already sent to the lab, so without one there is nothing to pay
    // and no request is made.
    if (sent == nullptr)
        throw EappBase(QStringLiteral("TPrintOrder.WebSvcFirstLabOrderSent: no order sent found"));
    TPaymentRequest request;
    request.payMode = PaymentMode(main);
    request.serviceRoot = main->WebSvcRootUrl();
    // Shop and asker may be missing; their fields then keep the defaults of the request.
    if (const Photographe2* shop = main->GetWebSvcPhotographer())
        request.shopId = shop->Id();
    request.labOrderId = sent->Id();
    if (const Demandeur2* asker = main->GetWebSvcAsker())
        request.appVersion = asker->Version();
    request.lang = main->Lang();
    request.totalText = main->priceToStr(true, order->totalPriceWithFees().price);
    return request;
}

// ---- opening ----------------------------------------------------------------------

std::shared_ptr<TCtrlPopupWebBrowserPayment> TCtrlPopupWebBrowserPayment::Open(IMainFrame* main,
                                                                               const TPaymentRequest& request,
                                                                               TPaymentDone done)
{
    if (!SupportedCode(request.payMode)) {
        main->WebSvcConsumerForceUpdate();
        // Called for its exception: the mode has no row in kModes, so this throws and the code
        // below sees supported modes only. The update asked for just before may bring a new mode
        // for a later attempt.
        PaymentUrl(request);
    }
    auto* window = dynamic_cast<QWidget*>(main);
    auto* panel = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("PanelPopUpWebBrowser")) : nullptr;
    if (panel == nullptr)
        throw EappBase(QStringLiteral("TCtrlPopupWebBrowserPayment: no web-browser panel"));
    auto popup = ctrlCreate<TCtrlPopupWebBrowserPayment>(main, panel);
    // Filled in before popupAdd, because the title, the page address and the final report all read
    // these fields once the popup runs.
    popup->m_payMode = request.payMode;
    popup->fRequest = request;
    popup->fDone = std::move(done);
    main->popupAdd(popup->AsPopup());
    return popup;
}

void TCtrlPopupWebBrowserPayment::OnOpen(IMainFrame* mainFrame)
{
    gbPopUpWebBrowser->setTitle(PaymentModeLabel());
    btnPopUpWebBrowserCancel->setEnabled(true);
    // Cleared before the base class opens, so a scan it may start does not meet flags from an
    // earlier run. fReported is not reset here: a popup that has reported stays finished.
    fCancelPending = false;
    fScanStopped = false;
    TCtrlPopupWebBrowserBase::OnOpen(mainFrame);
}

void TCtrlPopupWebBrowserPayment::OnClose()
{
    TCtrlPopupWebBrowserBase::OnClose();
    if (fCancelTimer != nullptr)
        fCancelTimer->stop();
    // ButtonCloseClick disables this button, which belongs to the shared panel. Without this line
    // the next popup to use the panel could find it disabled.
    btnPopUpWebBrowserCancel->setEnabled(true);
    gbPopUpWebBrowser->setTitle(QString());
    // Closed from outside (a step change, the window going) before any
    // verdict: the customer did not pay.
    if (!fReported)
        report(TPaymentResult::Cancelled, QString());
}

// Deliberately empty: a click on the panel beside the browser does not end a payment.
void TCtrlPopupWebBrowserPayment::PanelClick(QObject*) {}

void TCtrlPopupWebBrowserPayment::startBrowser()
{
    TCtrlPopupWebBrowserBase::startBrowser();
    fCancelPending = false;
    // Worked out before the browser is looked at, so an unsupported mode throws even when there is
    // no browser service to load the page.
    const QString url = paymentUrl();
    if (WebBrowser() != nullptr && WebBrowser()->Service() != nullptr)
        WebBrowser()->Service()->setUrl(QUrl(url));
}

void TCtrlPopupWebBrowserPayment::stopBrowser()
{
    TCtrlPopupWebBrowserBase::stopBrowser();
}

QString TCtrlPopupWebBrowserPayment::paymentUrl()
{
    // The update is only a request for fresh data. fRequest does not change, so PaymentUrl still
    // throws for this mode.
    if (!SupportedCode(fRequest.payMode))
        fMain->WebSvcConsumerForceUpdate();
    return PaymentUrl(fRequest);
}

// ---- the page scan ----------------------------------------------------------------

bool TCtrlPopupWebBrowserPayment::pageMayDecide()
{
    if (WebBrowser() == nullptr || WebBrowser()->Service() == nullptr)
        return false;
    // Asks the browser for its address at each call, since the customer moves between the shop's
    // page and the provider's pages during a payment.
    const QUrl page = WebBrowser()->Service()->url();
    if (PageMayDecide(page, fRequest.serviceRoot))
        return true;
    // The scan comes by again and again while the customer is on a provider's page. Remembering
    // the address keeps this to one trace for each change of page.
    if (page != fForeignTraced) {
        fForeignTraced = page;
        warnTrace(QStringLiteral("TCtrlPopupWebBrowserPayment: a page of another host does not decide: %s"),
                  {page.toDisplayString()});
    }
    return false;
}

void TCtrlPopupWebBrowserPayment::browserPageScanDo()
{
    // Returning without a new schedule ends the chain of scans.
    if (fScanStopped || fReported || WebBrowser() == nullptr)
        return;
    if (!pageMayDecide()) {
        // A page of another host is normal in the middle of a payment, so the scan goes on and
        // waits for the return to the service host.
        browserPageScanSchedule();
        return;
    }
    // The value arrives later, when the popup may have been destroyed. The guarded pointer is then
    // null and the answer is ignored.
    QPointer<TCtrlPopupWebBrowserPayment> self(this);
    WebBrowser()->GetTagValue(kPayCode, kValue, nullptr,
                              [self](IBrowserEngine*, const QString& value, const TWebBrowserExContext&) {
                                  if (!self || self->fReported || self->fScanStopped || !self->IsOpened())
                                      return;
                                  // Handling the verdict may close the popup and release its last
                                  // other owner. This reference keeps it alive until the callback
                                  // ends.
                                  std::shared_ptr<TCtrlScreenBase> keep = self->shared_from_this();
                                  // The page may have changed while the value was read.
                                  if (!self->pageMayDecide()) {
                                      self->browserPageScanSchedule();
                                      return;
                                  }
                                  self->ResponsePageScan_PayCode(value);
                              });
}

// Reads a value such as "345:Accepted". Only the ending is compared, so the order number in front
// is left to orderValid. An empty value means no verdict yet, and the scan goes on.
void TCtrlPopupWebBrowserPayment::ResponsePageScan_PayCode(const QString& value)
{
    if (value.isEmpty()) {
        browserPageScanSchedule();
        return;
    }
    if (value.endsWith(QLatin1String("UserCancelled"))) {
        // When this is false, orderValid has already finished the popup as failed, so nothing more
        // may be done here.
        if (!orderValid(value))
            return;
        debugTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.ResponsePageScanOk/cancelled: %s"), {value});
        fCancelPending = false;
        finish(TPaymentResult::Cancelled);
        return;
    }
    if (value.endsWith(QLatin1String("Rejected")) || value.endsWith(QLatin1String("Accepted"))) {
        if (!orderValid(value))
            return;
        const bool accepted = value.endsWith(QLatin1String("Accepted"));
        debugTrace(accepted ? QStringLiteral("TCtrlPopupWebBrowserPayment.ResponsePageScanOk/accepted: %s")
                            : QStringLiteral("TCtrlPopupWebBrowserPayment.ResponsePageScanOk/rejected: %s"),
                   {value});
        // A real verdict beats a cancel the customer has just asked for. The timer is stopped too,
        // so it cannot end the popup while the message is being read.
        fCancelPending = false;
        if (fCancelTimer != nullptr)
            fCancelTimer->stop();
        readMessage(accepted);
        return;
    }
    // Not a verdict this popup knows: nothing more is read. A cancel still
    // ends the popup on its own timer.
    errorTrace(QStringLiteral("Invalid payment system return (") + value + QStringLiteral(")!"));
    fScanStopped = true;
}

void TCtrlPopupWebBrowserPayment::readMessage(bool accepted)
{
    // The verdict is known, so no further scan may run while the message is fetched.
    fScanStopped = true;
    QPointer<TCtrlPopupWebBrowserPayment> self(this);
    WebBrowser()->GetTagValue(kPayMsg, kValue, nullptr,
                              [self, accepted](IBrowserEngine*, const QString& message, const TWebBrowserExContext&) {
                                  // fScanStopped is not tested here, unlike in the scan itself,
                                  // because this method has just set it.
                                  if (!self || self->fReported)
                                      return;
                                  std::shared_ptr<TCtrlScreenBase> keep = self->shared_from_this();
                                  if (accepted)
                                      self->ResponsePageScan_PayAccepted(message);
                                  else
                                      self->ResponsePageScan_PayRejected(message);
                              });
}

// Refuses a verdict for a different order. With lab order 345, "345:Accepted" passes and
// "346:Accepted" finishes the popup as failed. A value with no colon, or with something other than
// a number before it, names no order and passes.
bool TCtrlPopupWebBrowserPayment::orderValid(const QString& value)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return true;
    bool isNumber = false;
    const qlonglong id = value.left(colon).toLongLong(&isNumber);
    if (!isNumber || id == fRequest.labOrderId)
        return true;
    infoTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.orderValid: Invalid response code: ") + value);
    finish(TPaymentResult::Failed);
    return false;
}

void TCtrlPopupWebBrowserPayment::ResponsePageScan_PayAccepted(const QString& message)
{
    infoTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.ResponsePageScanOk: Accepted ") + message);
    finish(TPaymentResult::Paid);
}

void TCtrlPopupWebBrowserPayment::ResponsePageScan_PayRejected(const QString& message)
{
    infoTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.ResponsePageScanOk: Rejected ") + message);
    // Set before Close, because OnClose would otherwise report the payment as cancelled. This path
    // does not use finish, since the outcome still depends on the message.
    fReported = true;
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    if (IsOpened())
        Close();
    IMainFrame* main = fMain;
    // Without a main frame no message can be shown, so the failure is only reported.
    if (main == nullptr) {
        report(TPaymentResult::Failed, message);
        return;
    }
    // This rejection means that the money has already been received, so it is reported as paid,
    // from the callback of the warning.
    if (message == QLatin1String("ALREADYPAID")) {
        std::weak_ptr<TCtrlScreenBase> weak = weak_from_this();
        main->ShowWarning(ltxtYourOrderHasBeenAlreadyPaid.Text(), [weak]() {
            if (auto alive = std::static_pointer_cast<TCtrlPopupWebBrowserPayment>(weak.lock()))
                alive->report(TPaymentResult::Paid, QString());
        });
        return;
    }
    main->ShowError(ltxtPaymentRejectedReasonCode.Text({message}));
    report(TPaymentResult::Failed, message);
}

// ---- cancel -----------------------------------------------------------------------

void TCtrlPopupWebBrowserPayment::ButtonCloseClick(QObject*)
{
    infoTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.ButtonCloseClick"));
    // Prevents a second click, which would start the waiting time anew.
    btnPopUpWebBrowserCancel->setEnabled(false);
    // The page can no longer be used: a dark layer over everything takes
    // the clicks, and a hidden button holding the focus swallows the keys.
    const QStringList scripts = {
        QStringLiteral("var wall=document.createElement(\"div\");"),
        QStringLiteral("document.getElementsByTagName(\"body\")[0].appendChild(wall);"),
        QStringLiteral("var cover=document.createElement(\"div\");"
                       "cover.style.cssText=\"position:fixed;left:0;top:0;right:0;bottom:0;width:100%;height:100%;"
                       "z-index:2147483647;background-color:rgba(0,0,0,.6);\";"
                       "wall.parentNode.replaceChild(cover,wall);wall=cover;"),
        QStringLiteral("var button=document.createElement(\"button\");"),
        QStringLiteral("button.style.opacity=\"0\";"),
        QStringLiteral("document.getElementsByTagName(\"body\")[0].appendChild(button);"),
        QStringLiteral("button.focus();"),
        QStringLiteral("button.onkeydown=function(){return false;};"),
    };
    if (WebBrowser() != nullptr && WebBrowser()->Service() != nullptr) {
        // The order matters: the scripts share the page variables "wall" and "button", and each
        // builds on what an earlier one made.
        for (const QString& script : scripts) {
            try {
                WebBrowser()->EvaluateJavaScriptGet(script, nullptr, {});
            } catch (const std::exception& e) {
                // A page that cannot take the scripts is covered by the
                // disabled popup all the same.
                warnTrace(QStringLiteral("TCtrlPopupWebBrowserPayment.ButtonCloseClick"), &e);
                // Later scripts use the variables of the earlier ones, so after one failure the
                // rest are not tried.
                break;
            }
        }
    }
    // The cancel does not take effect at once. The scan keeps running for CancelGraceMs, so a
    // payment that is just completing is still reported as accepted and not as cancelled.
    fCancelPending = true;
    // Made at the first cancel and then reused, so the timeout is connected only once.
    if (fCancelTimer == nullptr) {
        fCancelTimer = new QTimer;
        fCancelTimer->setSingleShot(true);
        QObject::connect(fCancelTimer, &QTimer::timeout, this, [this]() {
            guarded("TCtrlPopupWebBrowserPayment.CancelTimeout", [this]() {
                if (fCancelPending && !fReported)
                    finish(TPaymentResult::Cancelled);
            });
        });
    }
    fCancelTimer->start(CancelGraceMs);
}

// ---- the end ----------------------------------------------------------------------

void TCtrlPopupWebBrowserPayment::finish(TPaymentResult result, const QString& reason)
{
    // The first outcome wins; a later timeout or verdict changes nothing.
    if (fReported)
        return;
    // All flags are set before Close: OnClose sees fReported and does not report a cancel of its
    // own.
    fReported = true;
    fCancelPending = false;
    fScanStopped = true;
    // Close may release the popup, and report still needs its fields afterwards.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    if (IsOpened())
        Close();
    report(result, reason);
}

void TCtrlPopupWebBrowserPayment::report(TPaymentResult result, const QString& reason)
{
    // Does not test the flag, because finish and the rejection path set it before they come here.
    // Against a second report it relies on the callback being given away below.
    fReported = true;
    if (fCancelTimer != nullptr)
        fCancelTimer->stop();
    // Moved to a local and the field emptied before the call, so the callback runs at most once,
    // even if it leads back into this popup.
    TPaymentDone done = std::move(fDone);
    fDone = nullptr;
    if (done)
        done(result, reason);
}

// ---- entries ----------------------------------------------------------------------

void openPaymentPopup(IMainFrame* main, const TPaymentRequest& request, TPaymentDone done)
{
    try {
        // The callback is passed as a copy, so it can still be called below when opening fails.
        TCtrlPopupWebBrowserPayment::Open(main, request, done);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("openPaymentPopup"), &e);
        main->ShowEx(e);
        // The caller hears of the failure like any other outcome, and so is not left waiting for a
        // popup that never opened.
        if (done)
            done(TPaymentResult::Failed, QString());
    }
}

void installPaymentPopup(TMainNavi& window)
{
    TMainNavi* main = &window;
    // The code handed in is ignored; the answer depends on the mode the shop has at that moment.
    window.setPaymentModeSupported([main](const QString&) { return TCtrlPopupWebBrowserPayment::Supported(main); });
    window.setPopupOpener(QStringLiteral("TCtrlPopupWebBrowserPayment"), [main]() {
        // Throws when no order has been sent, before any message or popup appears.
        const TPaymentRequest request = TCtrlPopupWebBrowserPayment::RequestOf(main);
        const auto done = [main](TPaymentResult result, const QString&) {
            // A cancelled and a failed payment are treated alike: the main window only learns that
            // the order is not paid.
            if (result != TPaymentResult::Paid) {
                main->onCtrlPaymentFailed();
                return;
            }
            // The archive is written off the main thread, as after a send
            // without payment.
            try {
                main->WebSvcAddCall([main]() { main->onCtrlPaymentEnd(); });
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TMainNavi.onCtrlPaymentEnd"), &e);
                // If the task cannot be queued, the end of the payment is handled directly on this
                // thread, so a paid order is still completed.
                main->onCtrlPaymentEnd();
            }
        };
        // This mode opens its popup straight away. For the others, the customer is first told
        // about the redirect, and the popup opens from the callback of that message.
        if (request.payMode == QLatin1String("PJP")) {
            openPaymentPopup(main, request, done);
            return;
        }
        const QString label = TCtrlPopupWebBrowserPayment::PaymentModeLabel(request.payMode);
        // Request and callback are copied into the message's callback, as both locals are gone by
        // the time it is answered.
        main->ShowInfo(ltxtYourPhotosHaveBeenSentRedirectedToS.Text({label}),
                       [main, request, done]() { openPaymentPopup(main, request, done); });
    });
}
