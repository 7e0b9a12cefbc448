// The past-orders popup in the real main window against the demo shop: the
// customer's orders listed with their statuses, "Load Order" only where an
// archive lies in the order-archive folder, the archive loaded in place of
// the current order, an archive gone since the list was shown, and closing
// while the list loads.
#include "ConnecDemoShopSupport.h"

#include "checkout/archive/OrderArchiverZipper.h"
#include "checkout/archive/PrintOrderZipper.h"
#include "checkout/pastorders/CtrlMyOrders.h"
#include "interfaces/records/HistoConsoCommande2.h"
#include "order/core/PrintOrder.h"

#include <QAction>
#include <QLabel>

namespace {

// Each test logs a real window in to the demo shop, opens the popup and reads it back through the
// window's widgets. Archives are put on disk before the popup opens, because the popup decides
// from them which rows get a button.
class MyOrdersDemoShopTest : public ConnecShopWindowTest {
protected:
    // The window as the application makes it: with its order archives and
    // the popup installed; connected as the demo shop's customer.
    TMainNavi& connectWithArchives()
    {
        TMainNaviOptions options;
        options.config = fSettings.get();
        options.startLanguageLoad = false;
        options.withWebSvcQueue = true;
        options.orderZipper = std::make_shared<TOrderArchiverZipper>();
        fWindow = newWindow(options);
        TMainNavi& window = *fWindow;
        window.resize(1024, 700);
        installMyOrdersPopup(window);
        window.show();
        window.activateWindow();
        // The checks here are EXPECT because GoogleTest's ASSERT macros return without a value,
        // which a method returning a reference does not allow. A failed step is reported but the
        // method runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.goWorkflowStep(connecStep(), false);
        EXPECT_TRUE(testsupport::waitFor([&]() { return window.WorkflowStep() != nullptr; }, 10000));
        loginWith(Login, Password);
        EXPECT_TRUE(waitConnected());
        return window;
    }

    // Triggers the menu action and takes whatever popup is on top. When that is another popup,
    // such as a message box, the cast gives null and the failure names its type, so callers assert
    // the result before using it.
    std::shared_ptr<TCtrlMyOrders> openPopup()
    {
        QAction* action = fWindow->findChild<QAction*>(QStringLiteral("ActionMyOrders"));
        EXPECT_TRUE(action->isEnabled()) << "the command is on once connected";
        action->trigger();
        auto popup = std::dynamic_pointer_cast<TCtrlMyOrders>(fWindow->popupShownGet(0));
        EXPECT_TRUE(popup) << "top popup: " << (fWindow->popupShownGet(0) ? typeid(*fWindow->popupShownGet(0)).name() : "none")
                           << ", message: " << shownMessage().toStdString();
        return popup;
    }

    // Reads one column as the customer sees it, header first. The labels are sorted by their
    // vertical position because findChildren follows the widget tree, not the screen.
    QStringList column(const char* name) const
    {
        QStringList texts;
        auto* col = fWindow->findChild<QWidget*>(QLatin1String(name));
        QList<QLabel*> cells = col->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        std::sort(cells.begin(), cells.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        for (QLabel* cell : cells)
            texts << cell->text();
        return texts;
    }

    // Creates the archive folder as well as naming the file, so a test can save into it at once.
    QString archiveOf(const QString& number) const
    {
        const QString folder = fSettings->CalcOrderArchivePath();
        QDir().mkpath(folder);
        return QDir(folder).filePath(number + QStringLiteral(".qdz"));
    }
};

} // namespace

TEST_F(MyOrdersDemoShopTest, ListsTheShopsOrdersAndLoadsTheOneWithAnArchive)
{
    TMainNavi& window = connectWithArchives();
    // The order sent as DEMO-65001, archived on this computer.
    window.GetOrder()->SetComments(QStringLiteral("archived order"));
    TPrintOrderZipper::saveOrder(&window, archiveOf(QStringLiteral("DEMO-65001")), {});
    // Clearing the comment makes the current order differ from the archived one, so the comment's
    // return further down shows that the archive was really loaded.
    window.GetOrder()->SetComments(QString());

    std::shared_ptr<TCtrlMyOrders> popup = openPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(testsupport::waitFor([&]() { return !popup->isWaiting(); }, 30000));
    EXPECT_EQ(shownMessage(), QString());
    EXPECT_EQ(column("LayoutMyOrdersColOrderNumber"), (QStringList{"Order Number", "DEMO-65002", "DEMO-65001"}));
    EXPECT_EQ(column("LayoutMyOrdersColDate"), (QStringList{"Date", "22/04/2024", "18/03/2024"}));
    EXPECT_EQ(column("LayoutMyOrdersColReference"), (QStringList{"Reference", "Book for grandma", "Holidays"}));
    EXPECT_EQ(column("LayoutMyOrdersColStatus"), (QStringList{"Status", "Received", "Ended"}));
    const QList<TLoadButton*> buttons = popup->LoadButtons();
    ASSERT_EQ(buttons.size(), 1) << "only the archived order can be loaded";
    // DEMO-65001 is the second order listed, so its row index is 1 and its button sits at 35 * 1 +
    // 30 + 5 = 70. For the first row the same sum would give 35.
    EXPECT_EQ(buttons[0]->y(), 35 * 1 + 30 + 5);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Load Order"));

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(shownMessage(), QStringLiteral("Please caution : by loading this order, you will loose the current one"));
    // The load starts only after this first message button is pressed; the click on "Load Order"
    // merely brings up the warning.
    QTest::mouseClick(get<QPushButton>("ButtonPopUpMsgBox1"), Qt::LeftButton);
    // The order is tested for null before its comment is read, because this is polled while the
    // window swaps one order for the other.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return window.GetOrder() && window.GetOrder()->Comments() == QStringLiteral("archived order"); }, 60000))
        << "the archived order replaced the current one";
    EXPECT_TRUE(testsupport::waitFor([&]() { return !popup->IsOpened(); }, 10000));
}

TEST_F(MyOrdersDemoShopTest, ArchiveGoneSinceTheListWasShownRemovesOnlyItsButton)
{
    connectWithArchives();
    TPrintOrderZipper::saveOrder(fWindow.get(), archiveOf(QStringLiteral("DEMO-65001")), {});
    TPrintOrderZipper::saveOrder(fWindow.get(), archiveOf(QStringLiteral("DEMO-65002")), {});
    std::shared_ptr<TCtrlMyOrders> popup = openPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(testsupport::waitFor([&]() { return !popup->isWaiting(); }, 30000));
    ASSERT_EQ(popup->LoadButtons().size(), 2);
    // The file goes after the buttons were made, so the click is what finds it missing. Button 0
    // belongs to DEMO-65002, the first row, which leaves DEMO-65001's button as the only one.
    QFile::remove(archiveOf(QStringLiteral("DEMO-65002")));
    QTest::mouseClick(popup->LoadButtons()[0], Qt::LeftButton);
    EXPECT_EQ(shownMessage(), QStringLiteral("The archive of this ordre was not found"));
    closeMessage();
    ASSERT_EQ(popup->LoadButtons().size(), 1);
    EXPECT_EQ(popup->LoadButtons()[0]->fHistoConsoCommande->Numero(), QStringLiteral("DEMO-65001"));
    // Three texts: the header and both orders.
    EXPECT_EQ(column("LayoutMyOrdersColOrderNumber").size(), 3) << "the rows stay";
}

TEST_F(MyOrdersDemoShopTest, ClosingWhileTheListLoadsLeavesNoRowsAndDoesNotBlock)
{
    connectWithArchives();
    // The delay is set before the popup opens, so that the request for the list meets it and the
    // popup is still waiting during the checks below.
    fShop->Fault(R"({"op": "GetConsumerLastOrders", "kind": "delay", "delay": 2})");
    std::shared_ptr<TCtrlMyOrders> popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isWaiting());
    // The task is kept from before the close, so the test can still follow it to its end once the
    // popup is closed.
    IThreadTaskPtr task = popup->LoadTask();
    ASSERT_TRUE(task);
    QTest::mouseClick(get<QPushButton>("ButtonMyOrdersClose"), Qt::LeftButton); // refused while waiting
    EXPECT_TRUE(popup->IsOpened());
    // Closing from code works during the wait, although the button just clicked did not.
    popup->Close();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_TRUE(popup->Controls().empty());
    // The late answer is dropped.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !task->IsWaitingForExec(); }, 30000));
    // The finished task may still have a result queued for the GUI thread. Pending events are run
    // first; otherwise the checks below could pass merely because the answer had not been
    // delivered yet.
    QApplication::processEvents();
    runGui();
    EXPECT_TRUE(popup->Controls().empty());
    EXPECT_TRUE(fWindow->findChild<QWidget*>(QStringLiteral("PanelPopupMyOrders"))->isHidden());
}

TEST(MyOrdersLayout, StatusesAndTheFitOfTheColumns)
{
    EXPECT_EQ(TCtrlMyOrders::StatusText(0), QStringLiteral("Created"));
    EXPECT_EQ(TCtrlMyOrders::StatusText(4), QStringLiteral("Canceled"));
    EXPECT_EQ(TCtrlMyOrders::StatusText(9), QStringLiteral("Unknown"));
    // Columns of 800 in a width of 1000 keep their size and are centred: (1000 - 800) / 2 = 100 on
    // each side. Columns wider than the window get no margin and shrink instead, here to 400 / 640
    // = 0.625.
    const TCtrlMyOrders::TFit wide = TCtrlMyOrders::FitColumns(1000, 800);
    EXPECT_EQ(wide.margin, 100);
    EXPECT_DOUBLE_EQ(wide.scale, 1.0);
    const TCtrlMyOrders::TFit narrow = TCtrlMyOrders::FitColumns(400, 640); // mobile: four columns
    EXPECT_EQ(narrow.margin, 0);
    EXPECT_DOUBLE_EQ(narrow.scale, 400.0 / 640.0) << "scaled to fit the width exactly";
}
