#include "checkout/sending/SendingScreens.h"

#include "checkout/sending/CtrlImgSend.h"
#include "checkout/sending/CtrlPopupOrderSent.h"
#include "foundation/core/AppException.h"
#include "foundation/lang/LangText.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"

namespace {
TLangText ltxtPaymentNotAvailable(QStringLiteral(u"Online payment is not available in this version of {APP}."));
} // namespace

void SendingScreensRegister()
{
    TWorkflowStepClasses::Register<TCtrlImgSend>();
}

void installSendingPopups(TMainNavi& window)
{
    TMainNavi* w = &window;
    window.setPopupOpener(QStringLiteral("TCtrlPopupOrderSent"), [w]() {
        auto* panel = w->findChild<QWidget*>(QStringLiteral("PanelPopupOrderSent"));
        w->popupAdd(ctrlCreate<TCtrlPopupOrderSent>(w, panel, TPrintOrder::stPayed));
    });
    // Stand-in until the online payment popup is built: the send ends as
    // failed with this message and the customer goes back to the recap.
    window.setPopupOpener(QStringLiteral("TCtrlPopupWebBrowserPayment"),
                          []() { throw EUser(ltxtPaymentNotAvailable); });
}
