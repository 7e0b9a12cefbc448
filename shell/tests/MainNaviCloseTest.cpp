#include "ShellFixture.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "platform/gui/GuardedApplication.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/main/AppHandlers.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "testsupport/TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <stdexcept>

namespace {

QString shownMessage(TMainNavi* window)
{
    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox"));
    if (panel == nullptr || panel->isHidden())
        return QString();
    return window->findChild<QLabel*>(QStringLiteral("TextPopUpMsgBox"))->text();
}

void click(TMainNavi* window, const char* button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

// The language load holds its popup until it ends; a window that goes with the
// load still queued takes the popup with it instead of leaving it holding itself.
TEST_F(ShellTest, ALanguageLoadStillQueuedWhenTheWindowGoesFreesItsPopup)
{
    const int before = TCtrlScreenBase::LiveCount();
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    window->langPopupOpen(TCtrlPopupLangMode::LangLoad);
    EXPECT_GT(TCtrlScreenBase::LiveCount(), before);
    window.reset();
    EXPECT_EQ(TCtrlScreenBase::LiveCount(), before);
}

// A screen lets its widgets go with a deferred deletion; their destructors
// reach the window (the bitmap cache). Those still waiting when the window
// goes are deleted with it, while it is whole, not at the next turn of the
// event loop, after it.
TEST_F(ShellTest, WidgetsLetGoAndStillWaitingForTheirDeletionGoWhileTheWindowIsWhole)
{
    struct TTile : QWidget {
        QPointer<QWidget> window;
        int* seen = nullptr;
        ~TTile() override { *seen = window ? 1 : 2; }
    };
    int seen = 0;
    auto window = newWindow();
    auto* tile = new TTile;
    tile->window = window.get();
    tile->seen = &seen;
    // Let go outside any event, as a step closed by a direct step change is:
    // the event loop's turns leave such a deletion for an explicit one.
    tile->deleteLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, 0);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seen, 1) << (seen == 2 ? "deleted after the window" : "not deleted");
}

TEST_F(ShellTest, ClosingAsksFirstNoKeepsTheWindowYesClosesWithoutAskingAgain)
{
    auto window = newWindow();
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessage(window.get()), "Do you really want to exit Quindra application ?");
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopUpMsgBox"))->title(), "Question ?");
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("TabControlMain"))->isEnabled());

    click(window.get(), "ButtonPopUpMsgBox2"); // No
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownMessage(window.get()), QString());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("TabControlMain"))->isEnabled());

    window->close();
    click(window.get(), "ButtonPopUpMsgBox1"); // Yes: the close is queued
    EXPECT_TRUE(window->isVisible());
    while (window->GuiQueue()->onProcessTask()) {
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isClosing());
    EXPECT_EQ(shownMessage(window.get()), QString());
    window.reset();
    const QString log = traced();
    EXPECT_LT(log.indexOf("TMainNavi.FormClose called"), log.indexOf("TMainNavi.FormDestroy called"));
}

TEST_F(ShellTest, ShutDownEndsInOrderWhileAWebServiceTaskRuns)
{
    auto window = newWindow();
    std::atomic<bool> started{false};
    std::atomic<bool> cancelled{false};
    window->WebSvcAddCall([&]() {
        started = true;
        try {
            for (;;) {
                TThreadTaskQueueWithoutThread::CheckCancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const ECancel&) {
            cancelled = true;
            throw;
        }
    });
    while (!started)
        QCoreApplication::processEvents();
    window->ForceClose();
    window.reset();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(traced().contains("TMainNavi.FormDestroy called"));
}

TEST_F(ShellTest, FailuresOfSlotsTimerTicksAndEventHandlersAreTracedAndShown)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    window->show();
    installAppHandlers(window.get());

    // A slot.
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [&]() {
        guarded("Test.ButtonClick", []() { throw std::runtime_error("slot failed"); });
    });
    button.click();
    EXPECT_EQ(shownMessage(window.get()), "slot failed");

    // A timer tick: a user fault shows as a warning.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        guarded("Test.TimerTick", []() { throw EUser(QStringLiteral("Login is required")); });
    });
    timer.start(0);
    EXPECT_TRUE(testsupport::waitFor([&]() { return shownMessage(window.get()) == "Login is required"; }));
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopUpMsgBox"))->title(), "Warning");

    // An event handler, caught by the application's dispatch.
    platform::TGuardedApplication::dispatchGuarded([]() -> bool { throw std::logic_error("paint failed"); });
    EXPECT_EQ(shownMessage(window.get()), "paint failed");
    removeAppHandlers();

    const QString log = traced();
    EXPECT_TRUE(log.contains("Test.ButtonClick"));
    EXPECT_TRUE(log.contains("Test.TimerTick"));
    EXPECT_TRUE(log.contains("TGuardedApplication.notify"));
    EXPECT_TRUE(window->isVisible());
}
