/*
 * Puts the sending step's controller class into the step table and gives a main window the opener
 * that builds its order-sent popup in the window's own panel, created for stPayed.
 */
#include "checkout/sending/SendingScreens.h"

#include "checkout/sending/CtrlImgSend.h"
#include "checkout/sending/CtrlPopupOrderSent.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"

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
}
