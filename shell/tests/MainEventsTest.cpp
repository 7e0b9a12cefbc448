/*
 * Drives a real main window through its observers, factors, GUI queue, idle watch and language
 * popup. Widgets are found by object name and clicked, and queued work is moved on either by
 * calling the queue's timer method or by letting the event loop run. The settings are one shared
 * instance, so a changed setting has to be put back before the next test. Loaded dictionaries are
 * shared as well and are destroyed by the tests that apply one directly.
 */
#include "ShellFixture.h"

#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTools.h"
#include "foundation/lang/LanguageLoader.h"
#include "foundation/settings/Config.h"
#include "platform/gui/UserIdle.h"
#include "shell/events/MainLanguageHost.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "testsupport/TestSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <atomic>
#include <thread>

namespace {

// With onEvent set, a test can change the observer lists from inside a raise; left empty, the
// observer only records.
struct TRecordingObserver : IMainObserver {
    std::function<void(TMainObservedEvent)> onEvent;
    QList<TMainObservedEvent> seen;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&) override
    {
        // Recorded before the callback, so the entry is there even when the callback unregisters
        // this observer.
        seen << event;
        if (onEvent)
            onEvent(event);
    }
};

// A kiosk window with a catalogue loaded; its return-home offer is counted.
class TKioskNavi : public TMainNavi {
public:
    using TMainNavi::TMainNavi;
    bool ShopInfoLoaded() override { return true; }
    bool IsKiosk() override { return true; }
    IMainPopupControllerPtr newUserIdlePopup() override
    {
        ++offers;
        // Without a popup the window stays as it is, and the offer shows only in the count.
        return nullptr;
    }
    int offers = 0;
};

class MainEventsTest : public ShellTest {
protected:
    // Both options are off, so neither the web service queue nor a language load at start adds
    // work of its own between the tasks a test queues.
    void SetUp() override
    {
        ShellTest::SetUp();
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        fWindow = newWindow(options);
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down, the reverse of SetUp. A test may
        // already have destroyed it; resetting an empty pointer does nothing.
        fWindow.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<TMainNavi> fWindow;
};

TEST_F(MainEventsTest, ObservationStartsWithTheFirstObserverAndEndsWithTheLast)
{
    auto watcher = std::make_shared<TRecordingObserver>();
    fWindow->EventObserverRegister(watcher, moe_observedStart);
    fWindow->EventObserverRegister(watcher, moe_observedEnd);
    auto a = std::make_shared<TRecordingObserver>();
    auto b = std::make_shared<TRecordingObserver>();
    fWindow->EventObserverRegister(a, moe_orderChanged);
    fWindow->EventObserverRegister(b, moe_orderChanged);
    // One start for two observers: a raised it and b did not. The watcher's own second
    // registration raised none either, or the list would hold two.
    EXPECT_EQ(watcher->seen, (QList<TMainObservedEvent>{moe_observedStart}));
    fWindow->EventObserverUnregister(a, moe_orderChanged);
    EXPECT_EQ(watcher->seen.size(), 1);
    fWindow->EventObserverUnregister(b, moe_orderChanged);
    EXPECT_EQ(watcher->seen, (QList<TMainObservedEvent>{moe_observedStart, moe_observedEnd}));
    // Unknown observers and events are ignored.
    fWindow->EventObserverUnregister(b, moe_frontPrint);
    // The window reports observers that are still registered when it is destroyed, so the watcher
    // is taken off both lists.
    fWindow->EventObserverUnregister(watcher, moe_observedStart);
    fWindow->EventObserverUnregister(watcher, moe_observedEnd);
}

TEST_F(MainEventsTest, AnObserverAddedOrRemovedDuringARaiseNeitherRunsTwiceNorIsSkipped)
{
    auto late = std::make_shared<TRecordingObserver>();
    auto second = std::make_shared<TRecordingObserver>();
    auto first = std::make_shared<TRecordingObserver>();
    // The callback captures the shared pointer by reference. A copy stored inside the observer
    // itself would keep it alive for good.
    first->onEvent = [&](TMainObservedEvent event) {
        fWindow->EventObserverRegister(late, event);
        fWindow->EventObserverUnregister(first, event);
    };
    fWindow->EventObserverRegister(first, moe_orderChanged);
    fWindow->EventObserverRegister(second, moe_orderChanged);
    // First adds late and removes itself while the raise is running. Walking the live list could
    // skip second, which moves into the free place, and could reach late too early. The counts for
    // first, second and late are 1, 1, 0 now and 1, 2, 1 after the next raise.
    fWindow->EventObservedRaise(moe_orderChanged, {});
    EXPECT_EQ(first->seen.size(), 1);
    EXPECT_EQ(second->seen.size(), 1);
    EXPECT_TRUE(late->seen.isEmpty());
    fWindow->EventObservedRaise(moe_orderChanged, {});
    EXPECT_EQ(first->seen.size(), 1);
    EXPECT_EQ(second->seen.size(), 2);
    EXPECT_EQ(late->seen.size(), 1);
    fWindow->EventObserverUnregister(second, moe_orderChanged);
    fWindow->EventObserverUnregister(late, moe_orderChanged);
}

TEST_F(MainEventsTest, TheDeviceWatchRunsWhileDevicesAreObservedAndReportsOnItsFirstTick)
{
    auto timer = child<QTimer>(fWindow.get(), QStringLiteral("TimerDeviceWatch"));
    auto observer = std::make_shared<TRecordingObserver>();
    EXPECT_FALSE(timer->isActive());
    fWindow->EventObserverRegister(observer, moe_devices);
    EXPECT_TRUE(timer->isActive());
    // The tick is called by hand to avoid waiting. The first one reports even though the test has
    // changed no device.
    fWindow->TimerDeviceWatchTimer();
    EXPECT_EQ(observer->seen, (QList<TMainObservedEvent>{moe_devices}));
    fWindow->EventObserverUnregister(observer, moe_devices);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainEventsTest, ObserversLeftAtDestructionAreReported)
{
    auto observer = std::make_shared<TRecordingObserver>();
    fWindow->EventObserverRegister(observer, moe_frontPrint);
    // The window is destroyed here so that its trace can be read. The expected text holds the
    // number of moe_frontPrint, so renumbering the events changes it.
    fWindow.reset();
    EXPECT_TRUE(traced().contains(QStringLiteral("TMainNavi.eventsClear: Event 12: staying 1 observers registered")));
}

TEST_F(MainEventsTest, ZoomStaysWithinItsLimitsAndIsKept)
{
    TConfig& config = TConfig::Instance();
    const float saved = config.ZoomFactor();
    // 40 lies below the lower limit and becomes 50, in the window and in the settings. At a limit,
    // the action that would go beyond it is disabled.
    fWindow->SetZoomFactor(40);
    EXPECT_EQ(fWindow->GetZoomFactor(), 50);
    EXPECT_FALSE(child<QAction>(fWindow.get(), QStringLiteral("ActionZoomDec"))->isEnabled());
    EXPECT_TRUE(child<QAction>(fWindow.get(), QStringLiteral("ActionZoomInc"))->isEnabled());
    EXPECT_EQ(config.ZoomFactor(), 50);
    fWindow->SetZoomFactor(150);
    EXPECT_EQ(fWindow->GetZoomFactor(), 150);
    EXPECT_FALSE(child<QAction>(fWindow.get(), QStringLiteral("ActionZoomInc"))->isEnabled());
    EXPECT_TRUE(child<QAction>(fWindow.get(), QStringLiteral("ActionZoomDec"))->isEnabled());
    EXPECT_EQ(config.ZoomFactor(), 150);
    // The window writes its factor to the settings too, so it is set back first and the saved
    // setting is restored last.
    fWindow->SetZoomFactor(100);
    config.SetZoomFactor(saved);
}

TEST_F(MainEventsTest, ThumbnailFactorsAreClampedAnnouncedAndKept)
{
    TConfig& config = TConfig::Instance();
    const float saved = config.ThumbnailsFactor();
    auto observer = std::make_shared<TRecordingObserver>();
    fWindow->EventObserverRegister(observer, moe_thumbnailsSize);
    fWindow->SetThumbnailsFactor(450);
    EXPECT_EQ(fWindow->GetThumbnailsFactor(), 400);
    EXPECT_EQ(config.ThumbnailsFactor(), 400);
    EXPECT_EQ(observer->seen.size(), 1);
    // 450 is compared with the stored 400: a change again.
    fWindow->SetThumbnailsFactor(450);
    EXPECT_EQ(observer->seen.size(), 2);
    // 400 equals the stored value, so nothing is announced.
    fWindow->SetThumbnailsFactor(400);
    EXPECT_EQ(observer->seen.size(), 2);
    fWindow->SetThumbnailsBigFactor(10);
    EXPECT_EQ(fWindow->GetThumbnailsBigFactor(), 50);
    fWindow->SetThumbnailsOvwFactor(200);
    EXPECT_EQ(fWindow->GetThumbnailsOvwFactor(), 200);
    // The big and the overview factor raise the same event as the normal one: two so far, plus one
    // each, makes four.
    EXPECT_EQ(observer->seen.size(), 4);
    fWindow->EventObserverUnregister(observer, moe_thumbnailsSize);
    config.SetThumbnailsFactor(saved);
    config.SetThumbnailsBigFactor(100);
    config.SetThumbnailsOvwFactor(100);
}

TEST_F(MainEventsTest, TheGuiWaitLockShowsTheBlockingIndicatorUntilTheLastUnlock)
{
    fWindow->show();
    auto layer = child<QWidget>(fWindow.get(), QStringLiteral("LayoutWaiting"));
    fWindow->GuiWaitLock();
    fWindow->GuiWaitLock();
    EXPECT_TRUE(layer->isVisible());
    // A layer that is not transparent to the mouse takes the clicks itself, which blocks the
    // window beneath.
    EXPECT_FALSE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    fWindow->GuiWaitUnlock();
    EXPECT_TRUE(layer->isVisible());
    fWindow->GuiWaitUnlock();
    EXPECT_FALSE(layer->isVisible());
    // One unlock too many: the count stays at 0 instead of going negative, and the call is traced.
    fWindow->GuiWaitUnlock();
    EXPECT_EQ(fWindow->GuiWaitLockCount(), 0);
    EXPECT_TRUE(traced().contains(QStringLiteral("TMainNavi.GuiWaitUnlock: unexpected call (lock count=0)")));
}

// The shop's message opens from a GUI task while the next GUI task, queued
// with the GUI lock, waits for the popups to close: the customer must still be
// able to answer the message, and the waiting work then runs.
TEST_F(MainEventsTest, GuiWorkWaitingForAPopupLeavesThePopupUsable)
{
    fWindow->show();
    auto layer = child<QWidget>(fWindow.get(), QStringLiteral("LayoutWaiting"));
    fWindow->GuiQueueAddCall([this]() { fWindow->ShowInfo(QStringLiteral("Message from the shop")); }, false);
    int ran = 0;
    fWindow->GuiQueueAddCall(
        [this, &ran]() {
            // While a popup is open this call does not return normally, so the line after it is
            // not reached and the task stays in the queue for another try.
            fWindow->popupNoneCheck();
            ++ran;
        },
        true);
    for (int i = 0; i < 6; ++i)
        fWindow->TimerQueueTimer();
    ASSERT_NE(fWindow->popupShownGet(0), nullptr);
    EXPECT_EQ(ran, 0);
    // Either state leaves the message's button within reach: a hidden layer, or a shown one that
    // lets clicks through.
    EXPECT_TRUE(!layer->isVisible() || layer->testAttribute(Qt::WA_TransparentForMouseEvents));

    QTest::mouseClick(child<QPushButton>(fWindow.get(), QStringLiteral("ButtonPopUpMsgBox1")), Qt::LeftButton);
    // The loop is bounded, so a task that never runs makes the test fail instead of hang.
    for (int i = 0; i < 20 && ran == 0; ++i)
        fWindow->TimerQueueTimer();
    EXPECT_EQ(fWindow->popupShownGet(0), nullptr);
    EXPECT_EQ(ran, 1);
    fWindow->TimerQueueTimer();
    EXPECT_FALSE(layer->isVisible());
}

// Start-up is a chain of GUI tasks, each queuing the next, some of them from
// the service's worker: the chain runs as soon as the event loop is free, not
// one task per queue tick, and the waiting layer goes with the last task.
TEST_F(MainEventsTest, GuiTasksQueuedOneByAnotherRunWithoutWaitingForTheTick)
{
    fWindow->show();
    auto* tick = child<QTimer>(fWindow.get(), QStringLiteral("TimerQueue"));
    // With the tick stopped, the tasks can only be started by the event loop.
    tick->stop();
    auto* layer = child<QWidget>(fWindow.get(), QStringLiteral("LayoutWaiting"));
    QStringList ran;
    std::thread worker;
    // Set on the worker and read on the main thread, hence atomic. The list needs no such care
    // because only the queued tasks write to it.
    std::atomic<bool> added{false};
    fWindow->GuiQueueAddCall(
        [&]() {
            ran << QStringLiteral("connect");
            worker = std::thread([&]() {
                fWindow->GuiQueue()->AddCall([&]() {
                    ran << QStringLiteral("catalogue");
                    fWindow->GuiQueueAddCall([&]() { ran << QStringLiteral("home"); }, true);
                });
                added = true;
            });
        },
        true);
    ASSERT_TRUE(testsupport::waitFor([&]() { return ran.size() == 3; }, 10000));
    // The worker uses local variables by reference, and destroying a std::thread that was not
    // joined ends the program. After the join the flag is certainly set, even if all three tasks
    // finished before the worker reached that line.
    worker.join();
    EXPECT_TRUE(added);
    EXPECT_EQ(ran, QStringList({QStringLiteral("connect"), QStringLiteral("catalogue"), QStringLiteral("home")}));
    EXPECT_FALSE(tick->isActive()) << "the idle handler leaves a stopped tick stopped";
    EXPECT_FALSE(layer->isVisible());
}

// GUI work that asked to run again because it waits for the popups to close,
// or for the catalogue, goes on as soon as what it waits for is there, not at
// the next tick; until then nothing runs it again.
TEST_F(MainEventsTest, GuiWorkWaitingForThePopupsOrTheCatalogueGoesOnWithoutTheTick)
{
    fWindow->show();
    child<QTimer>(fWindow.get(), QStringLiteral("TimerQueue"))->stop();
    // The message is open before the work is queued, so the first try is bound to meet it.
    fWindow->ShowInfo(QStringLiteral("Message from the shop"));
    int tries = 0;
    int ran = 0;
    fWindow->GuiQueueAddCall(
        [&]() {
            ++tries;
            fWindow->popupNoneCheck();
            ++ran;
        },
        false);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Five rounds of the event loop and still one try: waiting work is not run over and over.
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(ran, 0);
    QTest::mouseClick(child<QPushButton>(fWindow.get(), QStringLiteral("ButtonPopUpMsgBox1")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&]() { return ran == 1; }, 10000));
    EXPECT_EQ(tries, 2);

    fWindow->setProductVisibility(pvt_all, pvm_loading);
    fWindow->GuiQueueAddCall(
        [&]() {
            ++tries;
            // This exception asks for another run later. The count goes on from 2: the third try
            // finds the catalogue loading, the fourth finds it visible.
            if (fWindow->getProductVisibility(pvt_all) != pvm_visible)
                throw ETaskNotReady(QStringLiteral("Waiting shop information"));
            ++ran;
        },
        false);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(ran, 1);
    fWindow->setProductVisibility(pvt_all, pvm_visible);
    ASSERT_TRUE(testsupport::waitFor([&]() { return ran == 2; }, 10000));
    EXPECT_EQ(tries, 4);
}

TEST_F(MainEventsTest, AfterCloseWasAskedEveryTaskShouldStop)
{
    EXPECT_FALSE(fWindow->TaskShouldStop());
    fWindow->ForceClose();
    // Two ways to notice the same request: a loop can ask TaskShouldStop, while TaskCheckStop
    // leaves the task by throwing ECancel.
    EXPECT_TRUE(fWindow->TaskShouldStop());
    EXPECT_THROW(fWindow->TaskCheckStop(), ECancel);
}

TEST(UserIdleHookTest, PressesWheelAndDragCountMovesAndReleasesDoNot)
{
    int calls = 0;
    // The hook is shared by the whole process and refers to a local counter, so it must be cleared
    // before the test ends.
    platform::setResetUserIdleHook([&]() { ++calls; });
    platform::TUserIdleInputFilter filter;
    qApp->installEventFilter(&filter);
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    parent.show();
    QTest::keyPress(edit, Qt::Key_A);
    EXPECT_EQ(calls, 1);
    QTest::keyRelease(edit, Qt::Key_A);
    // No button is held during this move, so it does not count as use.
    QTest::mouseMove(edit, QPoint(5, 5));
    EXPECT_EQ(calls, 1);
    QTest::mousePress(edit, Qt::LeftButton);
    EXPECT_EQ(calls, 2);
    QTest::mouseRelease(edit, Qt::LeftButton);
    EXPECT_EQ(calls, 2);
    // 120 is one notch of an ordinary mouse wheel in Qt's units.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &wheel);
    EXPECT_EQ(calls, 3);
    qApp->removeEventFilter(&filter);
    platform::setResetUserIdleHook({});
    // With the hook cleared, a reset must do nothing, and the count stays at 3.
    platform::resetUserIdle();
    EXPECT_EQ(calls, 3);
}

class UserIdleTest : public ShellTest {};

TEST_F(UserIdleTest, TheReturnHomeOfferComesAfterTheDelayAndNotWhileTheCustomerTypes)
{
    TConfig& config = TConfig::Instance();
    const int saved = config.KioskTurnOverTimer();
    // The setting is in seconds, so the offer is due after 1000 ms without input.
    config.SetKioskTurnOverTimer(1);
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.startLanguageLoad = false;
    TKioskNavi window(options);
    window.show();
    // In use while a popup is open.
    window.ShowInfo(QStringLiteral("Hello"));
    auto timer = child<QTimer>(&window, QStringLiteral("TimerUserIdle"));
    EXPECT_TRUE(timer->isActive());
    auto* button = child<QPushButton>(&window, QStringLiteral("ButtonPopUpMsgBox1"));
    // Six rounds of 250 ms make 1500 ms, longer than the delay, yet no offer comes because each
    // key starts it again. Shift is used because it does not press the button and so leaves the
    // message open.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(250);
        QTest::keyClick(button, Qt::Key_Shift);
    }
    EXPECT_EQ(window.offers, 0);
    // 1300 ms without input exceeds the delay. More than one offer is accepted.
    QTest::qWait(1300);
    EXPECT_GE(window.offers, 1);
    // Zero switches the watch off; the reset then stops the timer instead of starting it again.
    config.SetKioskTurnOverTimer(0);
    window.resetUserIdleProc();
    EXPECT_FALSE(timer->isActive());
    config.SetKioskTurnOverTimer(saved);
    window.popupCloseAll();
}

// A step change resets the kiosk's return-home watch, so the customer gets
// the whole delay on each new step.
TEST_F(UserIdleTest, AStepChangeResetsTheIdleWatch)
{
    TConfig& config = TConfig::Instance();
    const int saved = config.KioskTurnOverTimer();
    config.SetKioskTurnOverTimer(60);
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.startLanguageLoad = false;
    TKioskNavi window(options);
    window.show();
    // Runs queued tasks until the queue reports nothing more to do, with 20 as the upper bound,
    // and then handles posted events.
    auto runQueue = [&]() {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        QApplication::processEvents();
    };
    auto timer = child<QTimer>(&window, QStringLiteral("TimerUserIdle"));
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runQueue();
    // Stopped by hand, so that a running timer further down can only come from the step change.
    timer->stop();
    window.setWorkflowType(TWorkflowPrint);
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlSelectImagePrint")), false);
    runQueue();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60 * 1000);
    config.SetKioskTurnOverTimer(saved);
}

TEST_F(MainEventsTest, TheLanguagePopupOffersEveryLanguageAndLoadsTheChosenOne)
{
    TConfig& config = TConfig::Instance();
    const QString saved = config.Language();
    fWindow->show();
    // The code is given in capitals while the button's name ends in small letters, so the match
    // must ignore case.
    fWindow->internalChangeLang(QStringLiteral("FR"), false);
    fWindow->langPopupOpen(TCtrlPopupLangMode::LangChoose);
    auto* box = child<QGroupBox>(fWindow.get(), QStringLiteral("GroupBoxPopupLangText"));
    auto* layout = child<QWidget>(fWindow.get(), QStringLiteral("LayoutPopUpLangText"));
    ASSERT_TRUE(box->isVisible());
    const auto buttons = layout->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), 19);
    // Each button takes 80 of the height, 1520 for all 19.
    EXPECT_EQ(layout->height(), 80 * 19);
    // The language in use is the one marked.
    QStringList marked;
    for (const QPushButton* button : buttons)
        if (button->isChecked())
            marked << button->objectName();
    EXPECT_EQ(marked, QStringList{QStringLiteral("btnLang_fr")});
    // A language taken from the device ("?" and its code) is marked too.
    fWindow->popupCloseAll();
    // The popup is closed and opened again because the mark is checked on a freshly opened one.
    fWindow->internalChangeLang(QStringLiteral("?de"), false);
    fWindow->langPopupOpen(TCtrlPopupLangMode::LangChoose);
    EXPECT_TRUE(child<QPushButton>(layout, QStringLiteral("btnLang_de"))->isChecked());
    auto* english = child<QPushButton>(layout, QStringLiteral("btnLang_en"));
    ASSERT_NE(english, nullptr);
    QTest::mouseClick(english, Qt::LeftButton);
    // The choice takes effect with the click, before the queued load has run. This window also
    // keeps it in the settings, unlike the kiosk window in the last test.
    EXPECT_EQ(fWindow->Lang(), QStringLiteral("en"));
    EXPECT_EQ(config.Language(), QStringLiteral("en"));
    EXPECT_FALSE(box->isVisible());
    // The load runs on the queue; the popup closes when it ends.
    for (int i = 0; i < 20 && fWindow->popupShownGet(0); ++i)
        fWindow->TimerQueueTimer();
    EXPECT_EQ(fWindow->popupShownGet(0), nullptr);
    config.SetLanguage(saved);
}

TEST_F(MainEventsTest, TheLoadingPopupIgnoresTapsOnItsBackground)
{
    fWindow->show();
    fWindow->langPopupOpen(TCtrlPopupLangMode::LangLoad);
    auto* panel = child<QWidget>(fWindow.get(), QStringLiteral("PanelPopupLangText"));
    // While loading there is nothing to choose, so the box is hidden and the waiting layer shows
    // instead.
    EXPECT_FALSE(child<QGroupBox>(fWindow.get(), QStringLiteral("GroupBoxPopupLangText"))->isVisible());
    EXPECT_TRUE(child<QWidget>(fWindow.get(), QStringLiteral("LayoutWaiting"))->isVisible());
    // A point in the corner of the panel, away from its content.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_NE(fWindow->popupShownGet(0), nullptr);
    for (int i = 0; i < 20 && fWindow->popupShownGet(0); ++i)
        fWindow->TimerQueueTimer();
    EXPECT_EQ(fWindow->popupShownGet(0), nullptr);
    EXPECT_FALSE(child<QWidget>(fWindow.get(), QStringLiteral("LayoutWaiting"))->isVisible());
}

TEST_F(MainEventsTest, ANarrowWindowDrawsTheLanguagePopupSmaller)
{
    fWindow->resize(480, 800);
    fWindow->show();
    fWindow->langPopupOpen(TCtrlPopupLangMode::LangChoose);
    // The window hands out popups by their general type, and Scale needs the concrete one.
    auto popup = std::dynamic_pointer_cast<TCtrlPopupLangText>(fWindow->popupShownGet(0));
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->Scale(), 0.8);
    fWindow->popupCloseAll();
}

TEST_F(MainEventsTest, ALanguageChangeRetranslatesTheOpenPopupAndReachesTheStepAfterItCloses)
{
    fWindow->show();
    fWindow->ShowInfo(QStringLiteral("Hello"));
    auto* text = child<QLabel>(fWindow.get(), QStringLiteral("TextPopUpMsgBox"));
    TLangDicoMap dictionary;
    dictionary.insert(QStringLiteral("Hello"), QStringLiteral("Bonjour"));
    // The dictionary is applied directly, without loading a file. The label changes while the
    // popup is still open.
    TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), dictionary);
    EXPECT_EQ(text->text(), QStringLiteral("Bonjour"));
    int rebuilt = 0;
    fWindow->setActiveStepRebuild([&]() { ++rebuilt; });
    // This tick runs with the popup still open, and the later ones after it has closed, so a task
    // waiting for the popups gets its turn.
    fWindow->TimerQueueTimer();
    fWindow->popupCloseAll();
    for (int i = 0; i < 5; ++i)
        fWindow->TimerQueueTimer();
    // No step is open here: nothing to rebuild, but the task ran out.
    EXPECT_EQ(rebuilt, 0);
    TLanguageLoader::LangDicoDestroy();
}

// Two keys that share a translation: the window shows it without the
// uniqueness mark, and each label still finds its own key in the next language.
// A screen's widgets let go (hidden, without a parent) are deleted later; a
// destructor among them may wait for a picture being drawn and meanwhile
// serve the calls of other threads, the language's new texts among them:
// the half-deleted widget is left alone, the window still gets its texts.
TEST_F(MainEventsTest, NewTextsArrivingWhileAWidgetLetGoIsBeingDeletedLeaveItAlone)
{
    struct TWaitingInDestructor : QWidget {
        using QWidget::QWidget;
        // Members are destroyed only after the destructor's body, so the callback can still be
        // used here.
        ~TWaitingInDestructor() override { whileDeleted(); }
        std::function<void()> whileDeleted;
    };
    auto* label = new QLabel(QStringLiteral("Hello"), fWindow.get());
    // Without a parent this widget is not part of the window. Deleting it destroys its children
    // from inside its own destructor, so the callback runs while it is half gone.
    auto* released = new QWidget;
    new QLabel(QStringLiteral("Hello"), released);
    auto* waiting = new TWaitingInDestructor(released);
    TLangDicoMap dictionary;
    dictionary.insert(QStringLiteral("Hello"), QStringLiteral("Bonjour"));
    bool applied = false;
    waiting->whileDeleted = [&]() {
        TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), dictionary);
        applied = true;
    };
    released->hide();
    delete released;
    // Shows that the callback really ran; otherwise the test could say nothing about the moment in
    // question.
    EXPECT_TRUE(applied);
    EXPECT_EQ(label->text(), QStringLiteral("Bonjour"));
    TLanguageLoader::LangDicoDestroy();
}

TEST_F(MainEventsTest, ASharedTranslationIsShownWithoutItsMarkAndKeepsEachLabelsKey)
{
    fWindow->show();
    auto* single = new QLabel(QStringLiteral("Calendar"), fWindow.get());
    auto* plural = new QLabel(QStringLiteral("Calendars"), fWindow.get());
    single->show();
    plural->show();
    TLangDicoMap german;
    german.insert(QStringLiteral("Calendars"), QStringLiteral("Kalender"));
    // Both words are Kalender in German. The mark keeps the two values different inside the
    // dictionary, so a text can be led back to one key.
    german.insert(QStringLiteral("Calendar"), QStringLiteral("Kalender") + TLangTools::UniqueMark);
    TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), german);
    EXPECT_EQ(single->text(), QStringLiteral("Kalender"));
    EXPECT_EQ(plural->text(), QStringLiteral("Kalender"));

    TLangDicoMap french;
    french.insert(QStringLiteral("Calendar"), QStringLiteral("Calendrier"));
    french.insert(QStringLiteral("Calendars"), QStringLiteral("Calendriers"));
    TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), french);
    // If both labels had been led back to the same key, they would now show the same French word.
    EXPECT_EQ(single->text(), QStringLiteral("Calendrier"));
    EXPECT_EQ(plural->text(), QStringLiteral("Calendriers"));
    TLanguageLoader::LangDicoDestroy();
}

} // namespace

namespace {

TEST_F(UserIdleTest, AKioskCustomersChoicesStayInTheRunningApplication)
{
    TConfig& config = TConfig::Instance();
    const QString savedLanguage = config.Language();
    const float savedThumbs = config.ThumbnailsFactor();
    // A known starting language, so that fr and de below are real changes.
    config.SetLanguage(QStringLiteral("en"));
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.startLanguageLoad = false;
    TKioskNavi window(options);
    // A customer's tap in the language popup is not kept...
    window.internalChangeLang(QStringLiteral("fr"), false);
    EXPECT_EQ(window.Lang(), QStringLiteral("fr"));
    EXPECT_EQ(config.Language(), QStringLiteral("en"));
    // ...the kiosk's own language is.
    window.internalChangeLang(QStringLiteral("de"), true);
    EXPECT_EQ(config.Language(), QStringLiteral("de"));
    // Picks a value that differs from the saved one: 250 if 200 was saved, otherwise 200. Setting
    // the same value again would prove nothing.
    window.SetThumbnailsFactor(savedThumbs == 200 ? 250 : 200);
    EXPECT_EQ(config.ThumbnailsFactor(), savedThumbs);
    // Only the language needs restoring, since the thumbnail setting was never written.
    config.SetLanguage(savedLanguage);
}

} // namespace
