// The recap step of the running application shows the order summary the
// receipt paints: opening it gives the order a new receipt filled from the
// order's prices, and the summary view takes the height it paints.
#include "BarcodeTestSupport.h"

#include "checkout/receipt/CtrlOrderRecapSummary.h"
#include "checkout/receipt/Receipt.h"
#include "checkout/receipt/ReceiptRecapView.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/NaviTabControl.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"

#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

TEST(ReceiptRecapStep, RecapStepPaintsTheOrderSummary)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    TWorkflowStepClasses::Register(QStringLiteral("TCtrlOrderRecap"), workflowStepClassOf<TCtrlOrderRecapSummary>());
    TMainNaviOptions options;
    options.startLanguageLoad = false;
    options.withWebSvcQueue = false;
    auto window = std::make_unique<TMainNavi>(options);
    window->resize(1024, 700);
    window->show();
    window->orderReset(false); // the customer's new order, as after connecting

    const TWorkflowStep recap = TWorkflowStepClasses::Step(QStringLiteral("TCtrlOrderRecap"));
    window->goWorkflowStep(recap, false);
    for (int i = 0; i < 50 && window->GuiQueue()->onProcessTask(); ++i) {
    }
    ASSERT_EQ(window->WorkflowStep(), recap);
    ASSERT_NE(window->GetOrder(), nullptr);
    auto* receipt = dynamic_cast<TReceipt*>(window->GetOrder()->Receipt());
    ASSERT_NE(receipt, nullptr);
    EXPECT_TRUE(receipt->Orders().empty()); // the order is empty
    auto* box = window->findChild<QScrollArea*>(QStringLiteral("VertScrollBoxRecapOrder"));
    ASSERT_NE(box, nullptr);
    auto* view = window->findChild<TReceiptRecapView*>(QStringLiteral("LayoutRecapOrder"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(box->widget(), view);
    EXPECT_TRUE(view->isVisible());
    QCoreApplication::processEvents(); // the tab item's layout places the box
    EXPECT_GT(box->height(), 300);

    // Lines priced into the order's receipt are painted and scroll.
    Tirage2 format;
    format.SetChannel(3);
    for (int i = 0; i < 40; ++i)
        receipt->AddItem(&format, QStringLiteral("10x15 glossy"), TProductPrice{1, Currency::fromInt(1), {}}, 2);
    view->repaint();
    EXPECT_GT(view->minimumHeight(), box->viewport()->height());
    QCoreApplication::processEvents();
    window->grab().save(QDir(testOutDir()).filePath(QStringLiteral("recap-step.png")));

    window->ForceClose();
    window.reset();
    TWorkflowStepClasses::Reset();
}
