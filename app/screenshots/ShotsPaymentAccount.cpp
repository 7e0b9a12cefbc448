// Screenshots of the online payment and the customer's account: the
// "redirected to" information, the payment popup on the provider's card
// page (the scripted engine shows a rendition of the demo shop's page), the
// account popup on the main address and while a delivery address is added.
#include "checkout/account/CtrlPopupMyAccount.h"
#include "ShotStage.h"
#include "checkout/payment/CtrlPopupWebBrowserPayment.h"
#include "foundation/lang/LangTexts.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "shell/main/MainNavi.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>

#include <cstdio>

namespace {

// Shows four popup states one after another and grabs each: the redirect information, the payment
// page, the account, and the account while an address is added. The payment popup is opened with a
// filled request, but its page comes from the fixed HTML here, set straight into the scripted
// engine. Popups are closed between the scenes, except that the last shot builds on the account
// popup still being open. One result gathers all the shots, so a failed one does not stop the
// rest.
const char* const CardPageHtml =
    "<html><body style=\"background:#f4f1ec;font-family:sans-serif\">"
    "<table align=\"center\" width=\"90%\" cellpadding=\"24\" style=\"background:#ffffff;margin-top:40px\"><tr><td>"
    "<h2 style=\"margin:0\">Stripe</h2><p style=\"color:#666\">Demo payment page of the shop &middot; order 70001</p>"
    "<p style=\"font-size:15px\">Card number</p>"
    "<p style=\"border:1px solid #bbb;padding:8px;font-size:16px\">4242 4242 4242 4242</p>"
    "<p style=\"font-size:15px\">Name on the card</p>"
    "<p style=\"border:1px solid #bbb;padding:8px;font-size:16px\">Claire Martin</p>"
    "<table width=\"100%\" cellpadding=\"10\"><tr>"
    "<td align=\"center\" style=\"background:#dddddd\">Cancel</td><td width=\"12\"></td>"
    "<td align=\"center\" style=\"background:#2a6f4e;color:#ffffff\">Pay</td></tr></table>"
    "</td></tr></table></body></html>";

// Ten rounds of events without any sleep: this handles what is already queued but gives no time to
// work on other threads.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

bool saveShot(TMainNavi& window, const QDir& outDir, const QString& name)
{
    window.popupResize();
    settle();
    return shots::grabTo(window, outDir, name);
}

} // namespace

bool shootPaymentAccount(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    try {
        window.popupCloseAll();
        window.ShowInfo(ltxtYourPhotosHaveBeenSentRedirectedToS.Text({QStringLiteral("Stripe")}));
        settle();
        ok &= saveShot(window, outDir, prefix + QStringLiteral("payment-redirect"));
        window.popupCloseAll();

        TPaymentRequest request;
        request.payMode = QStringLiteral("STR");
        request.serviceRoot = window.WebSvcRootUrl();
        request.shopId = 1042;
        // The same order number is written in the text of CardPageHtml; change both together.
        request.labOrderId = 70001;
        request.lang = window.Lang();
        auto popup = TCtrlPopupWebBrowserPayment::Open(&window, request, {});
        // The HTML is set after Open, so it replaces whatever the popup loaded first. Another
        // engine gives null here and keeps its own page.
        if (auto* engine = dynamic_cast<TFakeBrowserEngineBasic*>(popup->WebBrowser()->Service()))
            engine->setHtml(QString::fromUtf8(CardPageHtml));
        settle();
        ok &= saveShot(window, outDir, prefix + QStringLiteral("payment"));
        window.popupCloseAll();
        // The closing is pumped through before the next popup opens.
        settle();

        auto account = TCtrlPopupMyAccount::Open(&window, false);
        settle();
        ok &= saveShot(window, outDir, prefix + QStringLiteral("account"));
        // The button is searched for by object name in the whole window, so the account popup has
        // to be open and settled by now. If it is not found, the shot below is still taken, of the
        // popup as it is.
        if (auto* add = window.findChild<QPushButton*>(QStringLiteral("ButtonPopupMyAccountAdd")))
            add->click();
        settle();
        ok &= saveShot(window, outDir, prefix + QStringLiteral("account-adding"));
        window.popupCloseAll();
        settle();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "payment and account: %s\n", e.what());
        // The popup of the scene that threw is closed here, so that it does not stay over the
        // window for whatever is shot next.
        window.popupCloseAll();
        ok = false;
    }
    return ok;
}
