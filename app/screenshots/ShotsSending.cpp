// Screenshots of the sending step and its popups: the progress panel during
// a send of three sub-orders, the kiosk authorization popup and the
// order-sent popup. The panel and the authorization popup are staged with
// their own forms (a real send ends too fast to be caught, and a desktop
// shop has no authorization code); the order-sent popup is the real one.
#include "checkout/sending/CtrlImgSend.h"
#include "ShotStage.h"
#include "checkout/sending/CtrlPopupOrderSent.h"
#include "checkout/sending/CtrlPopupWaitForCode.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTextStream>

#include <cstdio>

namespace {

bool grabTo(TMainNavi& window, const QDir& outDir, const QString& name)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return shots::grabTo(window, outDir, name);
}

} // namespace

bool shootSending(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    try {
        window.popupCloseAll();
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlImgSend")), false);
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        auto* tab = window.findChild<QWidget*>(QStringLiteral("TabItem_z400sendImg"));
        if (tab == nullptr)
            throw std::runtime_error("no tab item for the sending step");
        TCtrlImgSend::BuildForm(tab);
        const bool mobile = window.QDRdesign() == qdrd_mobile;
        tab->findChild<QLabel*>(QStringLiteral("LabelMainInfoSendImg"))
            ->setText(mobile ? QStringLiteral("Please keep this app open while we prepare your order.")
                             : QStringLiteral("Please wait while we prepare your order."));
        tab->findChild<QLabel*>(QStringLiteral("GroupBoxSendImgContent"))
            ->setText(QStringLiteral("Order 2/3 : Uploading Photos..."));
        auto* bar = tab->findChild<QProgressBar*>(QStringLiteral("ProgressBarSendImg"));
        bar->setRange(0, 12);
        bar->setValue(7);
        tab->findChild<QLabel*>(QStringLiteral("LabelProgressBarSendImg"))->setText(QStringLiteral("58%"));
        ok &= grabTo(window, outDir, prefix + QStringLiteral("sending-progress"));

        // The authorization popup as the staff finds it.
        auto* codePanel = window.findChild<QWidget*>(QStringLiteral("PanelPopupWaitForCode"));
        TCtrlPopupWaitForCode::BuildForm(codePanel);
        codePanel->setGeometry(window.rect());
        codePanel->show();
        codePanel->raise();
        ok &= grabTo(window, outDir, prefix + QStringLiteral("sending-authorization"));
        codePanel->hide();

        // The order-sent popup, as after a send.
        auto* sentPanel = window.findChild<QWidget*>(QStringLiteral("PanelPopupOrderSent"));
        window.popupAdd(ctrlCreate<TCtrlPopupOrderSent>(&window, sentPanel, TPrintOrder::stUpload));
        window.popupResize();
        ok &= grabTo(window, outDir, prefix + QStringLiteral("sending-order-sent"));
        window.popupCloseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sending: %s\n", e.what());
        ok = false;
    }
    return ok;
}
