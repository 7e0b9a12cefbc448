// A kiosk that anyone can touch: restarted in kiosk use it is full screen
// with no exit from its first frame, a window-manager close is ignored and
// only the support popup's exit (behind the kiosk code) quits, wrong kiosk
// codes wait longer each time, and the built-in kiosk code is traced as a
// setting to change.
#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "shell/kiosk/CodeAttempts.h"
#include "shell/popups/CtrlPopupHiddenBck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class KioskLockdownTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        TConfigFolders folders;
        folders.persist = fDir.filePath(QStringLiteral("persist"));
        folders.cache = fDir.filePath(QStringLiteral("cache"));
        folders.temp = fDir.filePath(QStringLiteral("temp"));
        for (const QString& folder : {folders.persist, folders.cache, folders.temp})
            QDir().mkpath(folder);
        config = std::make_unique<TConfig>(QDir(folders.persist).filePath(TConfig::FileName), folders,
                                           std::make_shared<TMemoryCredentialStore>());
        config->Create();
    }

    void TearDown() override
    {
        window.reset();
        config.reset();
        ShellTest::TearDown();
    }

    // A window started on settings saved with this use mode, not shown yet.
    void start(TKDUseMode mode)
    {
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.config = config.get();
        options.kioskCodeAttempts = attempts;
        // As the application makes it: no size of the test's own.
        window = std::make_unique<TMainNavi>(options);
    }

    QAction* action(const char* name) { return child<QAction>(window.get(), QString::fromLatin1(name)); }
    template <class T>
    T* named(const char* name)
    {
        return child<T>(window.get(), QString::fromLatin1(name));
    }
    template <class T>
    std::shared_ptr<T> top()
    {
        return std::dynamic_pointer_cast<T>(window->popupShownGet(0));
    }
    template <class F>
    bool waitFor(F cond)
    {
        return QTest::qWaitFor([&]() {
            window->TimerQueueTimer();
            return cond();
        }, 20000);
    }
    void enterCode(const QString& code)
    {
        QTest::keyClicks(named<QLineEdit>("EditPopUpHiddenBckCode"), code);
        QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckCodeOk"), Qt::LeftButton);
    }
    bool entryOpen() { return named<QPushButton>("ButtonPopUpHiddenBckCodeOk")->isEnabled(); }

    QTemporaryDir fDir;
    std::unique_ptr<TConfig> config;
    // Short delays: the test waits for them for real.
    std::shared_ptr<TCodeAttempts> attempts = std::make_shared<TCodeAttempts>(5, 60000);
    std::unique_ptr<TMainNavi> window;
};

} // namespace

TEST_F(KioskLockdownTest, ARestartedKioskIsFullScreenWithoutExitFromItsFirstFrame)
{
    start(TKDUseMode::Kiosk);
    // Before the first frame, with no shop and no connection.
    EXPECT_FALSE(window->IsOnline());
    EXPECT_FALSE(window->GetWebSvcShopInfo());
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(action("ActionExitApp")->isEnabled());
    EXPECT_FALSE(action("ActionExitApp")->isVisible());
    window->show();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(action("ActionExitApp")->isEnabled());
    // The code every copy is built with is named as a setting to change,
    // never shown.
    const QStringList warnings = traced().split(QLatin1Char('\n')).filter(QStringLiteral("set the setting KioskDefaultCode"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.first().contains(config->KioskDefaultCode()));

    // A desktop use keeps its window and its exit; a kiosk with its own
    // code has nothing to report.
    window.reset();
    config->SetKioskDefaultCode(QStringLiteral("90817"));
    start(TKDUseMode::Kiosk);
    EXPECT_EQ(traced().count(QStringLiteral("set the setting KioskDefaultCode")), 1);
    window.reset();
    start(TKDUseMode::Std);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(action("ActionExitApp")->isEnabled());
}

TEST_F(KioskLockdownTest, AWindowManagerCloseIsIgnoredOnlyTheSupportPopupsExitQuits)
{
    config->SetKioskDefaultCode(QStringLiteral("2468"));
    start(TKDUseMode::Kiosk);
    window->show();
    // The title bar's button and Alt+F4 reach the window as a close event.
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_FALSE(window->close());
    window->TimerQueueTimer();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isClosing());
    EXPECT_FALSE(window->popupShownGet(0)); // not even the quit question
    EXPECT_FALSE(action("ActionExitApp")->isEnabled());

    // Staff: the support popup behind the kiosk code, then its exit.
    window->PopUpHiddenBckOpen();
    ASSERT_TRUE(top<TCtrlPopupHiddenCode>());
    enterCode(QStringLiteral("2468"));
    ASSERT_TRUE(waitFor([&]() { return top<TCtrlPopupHiddenBck>() != nullptr; }));
    QTest::mouseClick(named<QPushButton>("SpeedButtonPopUpHiddenBckExit"), Qt::LeftButton);
    EXPECT_EQ(named<QLabel>("TextPopUpMsgBox")->text(), QStringLiteral("Do you really want to exit Quindra application ?"));
    QTest::mouseClick(named<QPushButton>("ButtonPopUpMsgBox1"), Qt::LeftButton); // Yes
    ASSERT_TRUE(waitFor([&]() { return !window->isVisible(); }));
    EXPECT_TRUE(window->isClosing());
}

TEST_F(KioskLockdownTest, WrongKioskCodesWaitLongerEachTimeAndTheRightOneStillOpens)
{
    config->SetKioskDefaultCode(QStringLiteral("2468"));
    start(TKDUseMode::Kiosk);
    window->show();
    window->PopUpHiddenBckOpen();
    ASSERT_TRUE(top<TCtrlPopupHiddenCode>());

    std::vector<qint64> waited;
    for (const char* wrong : {"1357", "", "24680", "246", "8642"}) {
        ASSERT_TRUE(entryOpen()) << wrong;
        enterCode(QString::fromLatin1(wrong));
        QElapsedTimer clock;
        clock.start();
        const qint64 delay = attempts->RemainingMs();
        EXPECT_GT(delay, 0) << wrong;
        EXPECT_FALSE(entryOpen());
        EXPECT_FALSE(named<QLineEdit>("EditPopUpHiddenBckCode")->isEnabled());
        EXPECT_TRUE(named<QLabel>("LabelPopUpHiddenBckCodeStatus")->text().contains(QStringLiteral("wait")));
        // Even the right code, given while the delay runs, is not compared.
        named<QLineEdit>("EditPopUpHiddenBckCode")->setText(QStringLiteral("2468"));
        top<TCtrlPopupHiddenCode>()->ButtonPopUpHiddenBckCodeOkClick();
        ASSERT_TRUE(top<TCtrlPopupHiddenCode>());
        ASSERT_TRUE(QTest::qWaitFor([&]() { return entryOpen(); }, 10000));
        EXPECT_GE(clock.elapsed(), delay - 1);
        waited.push_back(delay);
    }
    for (size_t i = 1; i < waited.size(); ++i)
        EXPECT_GT(waited[i], waited[i - 1]);
    EXPECT_EQ(attempts->Failures(), 5);
    window->TimerQueueTimer();
    EXPECT_FALSE(top<TCtrlPopupHiddenBck>());

    // Closing the popup does not start the count over.
    enterCode(QStringLiteral("0000"));
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckCodeCancel"), Qt::LeftButton);
    window->TimerQueueTimer();
    window->PopUpHiddenBckOpen();
    ASSERT_TRUE(top<TCtrlPopupHiddenCode>());
    EXPECT_FALSE(entryOpen());
    EXPECT_EQ(attempts->Failures(), 6);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return entryOpen(); }, 10000));

    enterCode(QStringLiteral("2468"));
    ASSERT_TRUE(waitFor([&]() { return top<TCtrlPopupHiddenBck>() != nullptr; }));
    EXPECT_EQ(attempts->Failures(), 0);
    EXPECT_FALSE(traced().contains(QStringLiteral("2468")));
}

TEST(CodeAttempts, DelaysDoubleUpToTheirCapAndTheRightCodeResetsThem)
{
    qint64 now = 1000;
    TCodeAttempts attempts(1000, 8000, [&now]() { return now; });
    EXPECT_FALSE(attempts.Locked());
    std::vector<qint64> delays;
    for (int i = 0; i < 6; ++i) {
        delays.push_back(attempts.Failed());
        EXPECT_TRUE(attempts.Locked());
        now += delays.back() - 1;
        EXPECT_EQ(attempts.RemainingMs(), 1);
        now += 1;
        EXPECT_FALSE(attempts.Locked());
    }
    EXPECT_EQ(delays, (std::vector<qint64>{1000, 2000, 4000, 8000, 8000, 8000}));
    EXPECT_EQ(TCodeAttempts().DelayAfter(40), TCodeAttempts::DefaultMaxDelayMs);
    attempts.Failed();
    attempts.Succeeded();
    EXPECT_FALSE(attempts.Locked());
    EXPECT_EQ(attempts.Failed(), 1000);
}

TEST(CodeAttempts, OnlyTheWholeCodeMatches)
{
    struct Case {
        const char* entered;
        const char* expected;
        bool match;
    };
    for (const Case& c : {Case{"2468", "2468", true}, Case{"246", "2468", false}, Case{"24680", "2468", false},
                          Case{"2469", "2468", false}, Case{"", "", false}, Case{"x", "", false},
                          Case{"é1", "é1", true}})
        EXPECT_EQ(TCodeAttempts::CodeMatches(QString::fromUtf8(c.entered), QString::fromUtf8(c.expected)), c.match)
            << c.entered << " / " << c.expected;
}
