/*
 * Drives a main window through the life of an order: automatic backup, reload, cancel, loading
 * another file, archiving and the memory texts. The order lives both in the window and in a backup
 * file, so the tests act on one and check the other, often by comparing the file's bytes before
 * and after. Timer methods, queue states and catalogue states are set or called by hand, so no
 * test has to wait for real time. A window must be opened before an order is filled, and moves to
 * another step take effect once the GUI queue has been run.
 */
#include "OrderWindowFixture.h"

#include "foundation/core/AppException.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/navigation/WorkflowTable.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Counts whatever it receives without looking at the kind of event; the event named at
// registration decides what arrives.
struct TEventCounter : IMainObserver {
    int seen = 0;
    void OnObservedEventRaised(TMainObservedEvent, const TMainEventParam&) override { ++seen; }
};

class MainNaviOrderTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        files = std::make_unique<TOrderFiles>(fDir.path());
    }
    void TearDown() override
    {
        // The window goes before the files it was made from, and both before the base fixture is
        // taken down. Left to the members' own destruction, they would outlive
        // ShellTest::TearDown.
        window.reset();
        files.reset();
        ShellTest::TearDown();
    }

    void open(bool withWebSvcQueue = false)
    {
        window = files->newWindow(withWebSvcQueue);
        // With true, orderReset also reads the backup back and may throw to ask for another try;
        // the catalogue test covers that path.
        window->orderReset(false);
    }
    // Finds the label by its object name and says nothing about whether the box is shown, so tests
    // ask boxOpen() first.
    QString shownText() { return child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox"))->text(); }
    bool boxOpen() { return window->popupShownGet(0) != nullptr; }
    void runGuiQueue()
    {
        // Stops when the queue has nothing more to process, or after 20 tasks, so that a task
        // which keeps queuing another cannot hang the test.
        for (int i = 0; i < 20 && window->GuiQueue()->onProcessTask(); ++i) {
        }
    }
    // Looked up on each call, because a test may replace the window and its timer with it.
    QTimer* backupTimer() { return child<QTimer>(window.get(), QStringLiteral("TimerBackupAuto")); }

    // Declared first and so destroyed last: the folder outlives the files and the window that work
    // in it.
    QTemporaryDir fDir;
    std::unique_ptr<TOrderFiles> files;
    std::unique_ptr<TOrderWindow> window;
};

} // namespace

TEST_F(MainNaviOrderTest, AChangeArmsTheBackupAndOnlyADirtyOrderIsWritten)
{
    open();
    TOrderFiles::fill(*window, {files->picture("a.jpg"), files->picture("b.jpg")}, QStringLiteral("Ana"));
    EXPECT_TRUE(backupTimer()->isActive());
    EXPECT_TRUE(window->GetOrder()->Dirty());

    // Not forced: the file is written because the order is dirty, and writing clears that flag.
    window->OnBackupAuto(false);
    const QByteArray written = fileBytes(files->backupPath());
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.contains("Ana"));
    EXPECT_FALSE(window->GetOrder()->Dirty());
    EXPECT_FALSE(backupTimer()->isActive()); // the tick re-arms it, not the backup

    // Nothing changed since: nothing is written again.
    ASSERT_TRUE(QFile::remove(files->backupPath()));
    // The file was removed first because a rewrite with the same bytes could not be told from no
    // write at all; here it would bring the file back.
    window->TimerBackupAutoTimer();
    EXPECT_FALSE(QFile::exists(files->backupPath()));
    EXPECT_TRUE(backupTimer()->isActive());

    // The save and cancel actions follow the order.
    EXPECT_TRUE(child<QAction>(window.get(), QStringLiteral("ActionSaveOrder"))->isEnabled());
    EXPECT_TRUE(child<QAction>(window.get(), QStringLiteral("ActionCancelOrder"))->isVisible());
}

TEST_F(MainNaviOrderTest, TheTimerRunsAtTheSettingsDelayOrAtItsFormIntervalAfterAChange)
{
    struct Case {
        int delayS;
        bool activeAtStart;
        int interval;
    };
    // A delay of 30 s gives 30 * 1000 = 30000 ms and a timer that runs from the start. Zero or a
    // negative delay leaves the timer stopped at 500 ms until orderChanged() starts it, with the
    // interval unchanged.
    for (const Case& c : {Case{0, false, 500}, Case{-3, false, 500}, Case{30, true, 30000}}) {
        // Set before the window is made, since the timer is checked right after construction.
        files->config->SetBackupAutoDelayS(c.delayS);
        window = files->newWindow();
        EXPECT_EQ(backupTimer()->isActive(), c.activeAtStart) << c.delayS;
        EXPECT_EQ(backupTimer()->interval(), c.interval) << c.delayS;
        window->orderReset(false);
        window->orderChanged();
        EXPECT_TRUE(backupTimer()->isActive()) << c.delayS;
        EXPECT_EQ(backupTimer()->interval(), c.interval) << c.delayS;
        // Without this, the next case would build its window while the old one is still alive, as
        // the assignment frees the old one only afterwards.
        window.reset();
    }
}

TEST_F(MainNaviOrderTest, WhileTheWebServiceQueueIsBusyTheBackupWaitsForTheFirstIdleTick)
{
    open(true);
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    window->WebSvcQueue()->busySet(true);
    // Each busy tick is postponed and traced anew: two ticks, two traces, no file.
    window->TimerBackupAutoTimer();
    window->TimerBackupAutoTimer();
    EXPECT_FALSE(QFile::exists(files->backupPath()));
    EXPECT_EQ(traced().count("TMainNavi.OnBackupAuto postponed, web svc queue busy"), 2);
    window->WebSvcQueue()->busySet(false);
    window->TimerBackupAutoTimer();
    EXPECT_TRUE(QFile::exists(files->backupPath()));
    // The forced backup of the window's end does not wait.
    window->GetOrder()->SetConsumerName(QStringLiteral("Bea"));
    window->WebSvcQueue()->busySet(true);
    // The name changed to Bea shows that this call wrote, as the file already held the order with
    // Ana.
    window->OnBackupAuto(true);
    EXPECT_TRUE(fileBytes(files->backupPath()).contains("Bea"));
    window->WebSvcQueue()->busySet(false);
}

TEST_F(MainNaviOrderTest, AReloadWithPicturesNotFoundKeepsTheOrderAndTheBackupAndTellsTheCustomer)
{
    open();
    // One picture lies outside the picture folders: it does not come back.
    TOrderFiles::fill(*window, {files->picture("a.jpg"), fDir.path() + "/elsewhere/b.jpg"}, QStringLiteral("Ana"));
    window->OnBackupAuto(true);
    // Taken while the order still has both pictures, to compare with after the reload.
    const QByteArray backup = fileBytes(files->backupPath());

    window->orderReload();
    ASSERT_TRUE(boxOpen());
    // One of the two pictures is missing, hence 1/2; the order goes on with the one that is left.
    EXPECT_EQ(shownText(), "Your order contains 1/2 images not found");
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Ana");
    EXPECT_EQ(window->GetOrder()->GetImageUsedCount(), 1);
    // The order shortened to one picture must not replace the saved one with two.
    EXPECT_EQ(fileBytes(files->backupPath()), backup);
}

TEST_F(MainNaviOrderTest, ADamagedBackupIsSetAsideTheCustomerToldAndNotOverwrittenByAnEmptyOrder)
{
    open();
    QFile damaged(files->backupPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The second start tag is cut off, so no XML reader can finish it.
    damaged.write("<XmlSerializerV1_0><TPrintOrder");
    // Closing flushes the buffered bytes; the reload would otherwise find an incomplete or empty
    // file.
    damaged.close();

    window->orderReload();
    EXPECT_TRUE(window->OrderLoadFailed());
    ASSERT_TRUE(boxOpen());
    EXPECT_TRUE(shownText().startsWith("Your saved order could not be read back:")) << shownText().toStdString();
    EXPECT_TRUE(window->GetOrder()->IsEmpty());
    // The name's ending varies, so a wildcard finds it; one match means the file was set aside
    // once.
    const QStringList aside = QDir(files->folders.cache).entryList({QStringLiteral("OrderBackup.kdo.damaged-*")});
    EXPECT_EQ(aside.size(), 1);

    // The empty order's backup leaves the file alone ...
    window->orderChanged();
    // A change alone is not enough after a failed load: while the order is empty the damaged bytes
    // stay. Once a filled order has been backed up, OrderLoadFailed() is false again.
    window->OnBackupAuto(false);
    EXPECT_EQ(fileBytes(files->backupPath()), "<XmlSerializerV1_0><TPrintOrder");
    // ... until the customer works on a new order.
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Cy"));
    window->OnBackupAuto(false);
    EXPECT_TRUE(fileBytes(files->backupPath()).contains("Cy"));
    EXPECT_FALSE(window->OrderLoadFailed());
}

TEST_F(MainNaviOrderTest, TheBackupReloadWaitsForTheCatalogueThenGivesUpKeepingTheBackup)
{
    open();
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    window->OnBackupAuto(true);
    const QByteArray backup = fileBytes(files->backupPath());

    window->setProductVisibility(pvt_all, pvm_loading);
    window->fShop = std::make_shared<TShopInfo>(files->config.get());
    // Waiting is signalled by the exception, so the caller has to run the same call again later.
    // The order in the window must be untouched until then.
    EXPECT_THROW(window->orderReset(true), ETaskNotReady);
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Ana"); // nothing changed while waiting
    // A catalogue part that failed ends the wait.
    window->setProductVisibility(pvt_book, pvm_error);
    // One part in error is enough, even with the others set to loading. The reset then completes
    // with an empty order and leaves the backup unread.
    window->orderReset(true);
    EXPECT_TRUE(window->GetOrder()->IsEmpty());
    EXPECT_EQ(fileBytes(files->backupPath()), backup);
    // The empty order that came from giving up must not be saved over the customer's backup.
    window->OnBackupAuto(false);
    EXPECT_EQ(fileBytes(files->backupPath()), backup);
    EXPECT_TRUE(traced().contains("backup not reloaded"));

    // A catalogue that never finishes: the wait is bounded.
    window->setProductVisibility(pvt_book, pvm_loading);
    int tries = 0;
    // Each ETaskNotReady counts as one try, and the first call that returns ends the loop. The
    // limit of 1000 keeps the test itself from running forever, while more than 10 tries shows
    // that the reset does not give up at once.
    for (;; ++tries) {
        try {
            window->orderReset(true);
            break;
        } catch (const ETaskNotReady&) {
        }
        ASSERT_LT(tries, 1000);
    }
    EXPECT_GT(tries, 10);
    EXPECT_EQ(fileBytes(files->backupPath()), backup);

    // A picture root that is not ready yet makes the reload run again.
    window->setProductVisibility(pvt_all, pvm_visible);
    files->root->ready = false;
    // The catalogue is visible now, so only the root holds the reload back, and it does so with a
    // different exception from the catalogue's.
    EXPECT_THROW(window->orderReset(true), ETaskRetry);
    files->root->ready = true;
    // Ana comes back from the file, which proves that the backup survived both times the reload
    // was given up.
    window->orderReset(true);
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Ana");
}

TEST_F(MainNaviOrderTest, AFailedKioskMarkerIsTracedAndTheChangeStillReachesBackupAndScreens)
{
    files->config->SetKDuseMode(TKDUseMode::Kiosk);
    open();
    window->fShop = std::make_shared<TShopInfo>(files->config.get()); // the application is in use
    const QString marker = files->config->GetKioskInUsePath();
    QFile::remove(marker);
    auto counter = std::make_shared<TEventCounter>();
    window->EventObserverRegister(counter, moe_orderChanged);
    // Writing fails when the temporary folder is a file.
    ASSERT_TRUE(QDir(files->folders.temp).removeRecursively());
    // A plain file takes the folder's name, so nothing can be created below it. This fails for an
    // administrator too, whom missing write permissions would not stop.
    QFile blocker(files->folders.temp);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    EXPECT_TRUE(traced().contains("Failed to create FileKioskInUsePath"));
    // Filling sets pictures and a name but raises the event once, and the failed marker neither
    // swallows nor repeats it.
    EXPECT_EQ(counter->seen, 1);
    EXPECT_TRUE(backupTimer()->isActive());
    window->EventObserverUnregister(counter, moe_orderChanged);

    // Once writable, the marker holds today's date; without a customer it goes.
    ASSERT_TRUE(QFile::remove(files->folders.temp));
    ASSERT_TRUE(QDir().mkpath(files->folders.temp));
    window->appInUseChanged();
    EXPECT_FALSE(fileBytes(marker).isEmpty());
    // Dropping the shop is what ends the use; the next appInUseChanged() then removes the marker.
    window->fShop.reset();
    window->appInUseChanged();
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(MainNaviOrderTest, APlainOrderFileReplacesTheBackupOnlyWhenItCouldBeCopied)
{
    open();
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    window->OnBackupAuto(true);
    const QByteArray backup = fileBytes(files->backupPath());

    // A file that cannot be read: the order and its backup stay.
    EXPECT_ANY_THROW(window->orderLoad(fDir.path() + "/missing.kdo"));
    EXPECT_EQ(fileBytes(files->backupPath()), backup);
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Ana");

    // Another customer's order file, complete: it becomes the order, and
    // the cart opens.
    const QString other = fDir.path() + "/other.kdo";
    // Swapping the name in the saved bytes gives a complete order file whose picture can still be
    // found and which differs from the backup only in its customer.
    QByteArray otherBytes = backup;
    otherBytes.replace("Ana", "Bea");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(otherBytes);
    file.close();
    window->orderLoad(other);
    // The backup now holds the bytes of the loaded file.
    EXPECT_EQ(fileBytes(files->backupPath()), otherBytes);
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Bea");
    // The move to the cart is queued, so the step is right only after the queue has run.
    runGuiQueue();
    EXPECT_EQ(window->WorkflowStep(), TWorkflowStepClasses::Step("TCtrlShoppingCart"));
    // An archive goes to the archive component: a window without one
    // refuses it and keeps its order.
    EXPECT_THROW(window->orderLoad(fDir.path() + "/x.QDZ"), EappBase);
    EXPECT_EQ(window->GetOrder()->ConsumerName(), "Bea");
}

TEST_F(MainNaviOrderTest, CancelAsksFirstThenStartsAnEmptyOrderAtHome)
{
    open();
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    // Puts a file on disk first, so that the check for its removal means something.
    window->OnBackupAuto(true);
    auto* cancel = child<QAction>(window.get(), QStringLiteral("ActionCancelOrder"));
    ASSERT_TRUE(cancel->isEnabled());
    // Triggering only opens the question; the order is emptied after the button is clicked.
    cancel->trigger();
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(shownText(), "Do you really want to cancel your order ?");
    QTest::mouseClick(child<QPushButton>(window.get(), QStringLiteral("ButtonPopUpMsgBox1")), Qt::LeftButton);
    EXPECT_TRUE(window->GetOrder()->IsEmpty());
    EXPECT_FALSE(QFile::exists(files->backupPath()));
    // The action is hidden, not merely disabled, once there is no order to cancel.
    EXPECT_FALSE(cancel->isVisible());
    runGuiQueue();
    EXPECT_EQ(window->WorkflowStep(), TWorkflowStepClasses::Step("TCtrlTileChoiceHomeProducts"));
}

TEST_F(MainNaviOrderTest, OnlyAnUploadedOrderSentToTheLabIsArchived)
{
    open();
    TOrderFiles::fill(*window, {files->picture("a.jpg")}, QStringLiteral("Ana"));
    // The order has not been sent in either case. With stSave the trace gives the media as the
    // reason, and with stUpload the missing sending; both calls return without an exception.
    window->GetOrder()->sendType = TPrintOrder::stSave;
    window->archiveOrder();
    EXPECT_TRUE(traced().contains("TMainNavi.archiveOrder: ignored: order saved on media"));
    window->GetOrder()->sendType = TPrintOrder::stUpload;
    window->archiveOrder();
    EXPECT_TRUE(traced().contains("TMainNavi.archiveOrder: ignored: order not sent!"));
}

TEST_F(MainNaviOrderTest, MemoryTextsFollowTheDebugMode)
{
    open();
    files->config->SetDebugMode(false);
    EXPECT_EQ(window->AppMemoryUsageStr(), "");
    const QString fast = window->AppMemoryUsageStrReleaseFast();
    // Matches the whole text, for example "(cache: 1.250MB (3), controllers: 2, controls: 40, tex:
    // 0/0)": three decimals for the size, and no textures in this window.
    EXPECT_TRUE(QRegularExpression(R"(^\(cache: \d+\.\d{3}MB \(\d+\), controllers: \d+, controls: \d+, tex: 0/0\)$)")
                    .match(fast)
                    .hasMatch())
        << fast.toStdString();
    const QString full = window->AppMemoryUsageStrRelease();
    EXPECT_TRUE(full.startsWith("(ram: ")) << full.toStdString();
    // The full text is the ram part followed by the fast one: dropping its opening bracket and
    // putting ", " in front turns "(cache: ..." into ", cache: ...". This needs the counts to stay
    // the same between the two calls.
    EXPECT_TRUE(full.endsWith(fast.mid(1).prepend(", "))) << full.toStdString();
    files->config->SetDebugMode(true);
    EXPECT_TRUE(window->AppMemoryUsageStr().startsWith("(ram: "));
    EXPECT_TRUE(window->AppMemoryUsageStrReleaseFast().startsWith("(ram: "));
}
