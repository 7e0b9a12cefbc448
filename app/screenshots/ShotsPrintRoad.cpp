// The print road's screens: the paged size screen drawn to scale (both
// pages), the format group and surface (finish) choices, the border, the date imprint
// examples and the view change, with the demo shop's catalogue.
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "ShotStage.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

void settleRoad(TMainNavi& window)
{
    // Moves go through the "GUI Queue": run what it holds, and what that queues.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    window.waitingIndicatorUpdate();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool saveRoad(TMainNavi& window, const QDir& dir, const QString& name)
{
    return shots::grabTo(window, dir, name);
}

bool showStep(TMainNavi& window, const char* ctrlClass, const QDir& dir, const QString& name)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(ctrlClass));
    window.setWorkflowStepMax(step);
    window.goWorkflowStep(step, false);
    settleRoad(window);
    window.popupCloseAll();
    settleRoad(window);
    return saveRoad(window, dir, name);
}

} // namespace

bool shootPrintRoad(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    StepsWorkflowDataRegister();
    // One format group: the size screen shows every size, in pages.
    window.setPrintGroupCount([] { return 1; });
    WorkflowDataReset<TWorkflowDataProductPrint>(&window);
    window.setWorkflowType(TWorkflowPrint);
    ok &= showStep(window, "TCtrlProductSizePrint", outDir, prefix + QStringLiteral("print-size"));
    if (auto* next = window.findChild<QWidget*>(QStringLiteral("ButtonPagingNext")); next && next->isVisible()) {
        QMetaObject::invokeMethod(next, "clicked");
        settleRoad(window);
        ok &= saveRoad(window, outDir, prefix + QStringLiteral("print-size-page2"));
    }
    // The catalogue's format groups, then the surfaces of the first one.
    window.setPrintGroupCount({});
    WorkflowDataReset<TWorkflowDataProductPrint>(&window);
    window.setWorkflowType(TWorkflowPrint);
    ok &= showStep(window, "TCtrlProductChoicePrintGroup", outDir, prefix + QStringLiteral("print-group"));
    WorkflowDataPrint(&window)->setGroup(11);
    ok &= showStep(window, "TCtrlProductChoicePrintSurface", outDir, prefix + QStringLiteral("print-finish"));
    // 20 x 30 glossy comes with a white border and without.
    {
        auto print = WorkflowDataPrint(&window);
        print->setGroup(14);
        print->setFilterWidth(20);
        print->setFilterHeight(30);
        print->setPrefix(QStringLiteral("G20"));
        print->setHideSizeStr(false);
        print->setFinish(21);
    }
    ok &= showStep(window, "TCtrlProductChoicePrintBorder", outDir, prefix + QStringLiteral("print-border"));
    ok &= showStep(window, "TCtrlProductChoicePrintFront", outDir, prefix + QStringLiteral("print-date-imprint"));
    ok &= showStep(window, "TCtrlTileChoiceChangeViewPrint", outDir, prefix + QStringLiteral("print-change-view"));
    window.setWorkflowType(TWorkflowNone);
    WorkflowDataReset<TWorkflowDataProductPrint>(&window);
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settleRoad(window);
    return ok;
}
