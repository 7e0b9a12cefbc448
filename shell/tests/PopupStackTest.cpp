/*
 * Drives the main window's popup stack and the message boxes that open on it. Bare popups of a
 * chosen level write their openings, closings and background effects into a log shared with the
 * fixture, and the cases compare this log and the stack with what adding, closing or a step change
 * should leave. The message box cases go through the window's Show and Confirm calls, answer by
 * click, key or stack close, and look at which continuation ran. Boxes asked for while another one
 * closes wait in the GUI queue, so those cases run the queue by hand before they look for the new
 * box.
 */
#include "ShellFixture.h"

#include "foundation/core/AppException.h"
#include "platform/gui/ScaleLayer.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/controllers/CtrlPopupHard.h"
#include "shell/popups/CtrlPopupMsgBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

// A popup of a chosen level that writes what happens to it into a shared log.
class TTestPopup : public TCtrlPopupBase {
    Q_OBJECT
public:
    // The log is not owned. It has to outlive the popup, which still writes to it when it closes.
    TTestPopup(IMainFrame* main, QObject* owner, int level, QString name, QStringList* log)
        : TCtrlPopupBase(main, owner), fLevel(level), fName(std::move(name)), fLog(log)
    {
    }
    void OnOpen(IMainFrame* main) override
    {
        // Thrown before the base class opens, so a refused popup leaves no entry in the log. A
        // null pointer, the default, lets the popup open normally.
        if (openFailure)
            std::rethrow_exception(openFailure);
        // The base class goes first, so an entry in the log means that its part of the opening
        // succeeded.
        TCtrlPopupBase::OnOpen(main);
        *fLog << "open " + fName;
    }
    void OnClose() override
    {
        TCtrlPopupBase::OnClose();
        *fLog << "close " + fName;
    }
    int popupRequiredLevel() override { return fLevel; }
    // May be called while the popup is open; the stack asks for the level again when a newcomer
    // arrives.
    void setLevel(int level) { fLevel = level; }
    // Answering true means that this popup deals with the request itself, and the new popup is not
    // opened.
    bool popupManage(const std::shared_ptr<IMainPopupController>&) override { return manages; }
    void popupBgEffect(bool on) override { *fLog << QStringLiteral("effect %1 %2").arg(fName, on ? "on" : "off"); }

    std::exception_ptr openFailure;
    bool manages = false;

private:
    int fLevel;
    QString fName;
    QStringList* fLog;
};

namespace {

class PopupStackTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TMainNaviOptions options;
        // With the web service queue and the language load switched off, the cases can count on
        // finding just the popups they add themselves.
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        window = newWindow(options);
        // Qt reports a child as visible only when its window is shown, and the button checks below
        // rely on that.
        window->show();
    }
    void TearDown() override
    {
        // The window goes before the log: a popup that is still open could write into it while
        // closing. Left to the destructor, the log, declared after the window, would be destroyed
        // first.
        window.reset();
        ShellTest::TearDown();
    }

    // Makes the popup without opening it, so a case can still set its failure or change its level
    // before popupAdd.
    std::shared_ptr<TTestPopup> popup(int level, const QString& name)
    {
        return ctrlCreate<TTestPopup>(window.get(), static_cast<QObject*>(nullptr), level, name, &log);
    }
    // Walks down from the topmost popup at depth 0 and prepends each name, so the list reads from
    // bottom to top. The class name comes from the QObject side, reached by a cast across from the
    // interface.
    QStringList stackNames()
    {
        QStringList names;
        for (int depth = 0; IMainPopupControllerPtr p = window->popupShownGet(depth); ++depth)
            names.prepend(QString::fromLatin1(dynamic_cast<QObject*>(p.get())->metaObject()->className()) + ":" +
                          QString::number(p->popupRequiredLevel()));
        return names;
    }
    int stackSize()
    {
        int n = 0;
        while (window->popupShownGet(n))
            ++n;
        return n;
    }
    bool stepsEnabled() { return child<QWidget>(window.get(), QStringLiteral("TabControlMain"))->isEnabled(); }
    // An empty text means that no box is on show. The panel is asked first because the label may
    // still hold the text of an earlier box.
    QString shownText()
    {
        QWidget* panel = child<QWidget>(window.get(), QStringLiteral("PanelPopUpMsgBox"));
        return panel->isHidden() ? QString() : child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox"))->text();
    }
    QString shownTitle() { return child<QGroupBox>(window.get(), QStringLiteral("GroupBoxPopUpMsgBox"))->title(); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(window.get(), QString::fromLatin1(name)), Qt::LeftButton); }
    // Runs until onProcessTask answers false, so tasks queued by other tasks are done as well.
    void runGuiQueue()
    {
        while (window->GuiQueue()->onProcessTask()) {
        }
    }

    std::unique_ptr<TMainNavi> window;
    QStringList log;
};

} // namespace

TEST_F(PopupStackTest, ANewPopupClosesTheOpenOnesOfItsLevelOrAbove)
{
    window->popupAdd(popup(3, "a"));
    window->popupAdd(popup(7, "b"));
    // The newcomer has level 5: "b" at 7 has to go, "a" at 3 may stay below it.
    window->popupAdd(popup(5, "c"));
    EXPECT_EQ(stackNames(), QStringList({"TTestPopup:3", "TTestPopup:5"}));
    EXPECT_TRUE(log.contains("close b"));
    EXPECT_FALSE(log.contains("close a"));

    // A null popup empties the stack. Were "a" still there, adding "d" at level 1 would close it
    // after the log was cleared and add an entry to the list checked below.
    window->popupClose(nullptr);
    log.clear();
    // Levels 7 (bottom) and 3 (top): the bottom one is marked, so both close.
    auto bottom = popup(1, "d");
    window->popupAdd(bottom);
    window->popupAdd(popup(3, "e"));
    // "d" opened at level 1 so that "e" at 3 could settle above it. Raised to 7, it no longer fits
    // under a 5; "e" alone would have fitted, but it closes with the popup below it.
    bottom->setLevel(7);
    window->popupAdd(popup(5, "f"));
    EXPECT_EQ(stackNames(), QStringList({"TTestPopup:5"}));
    EXPECT_EQ(log.filter(QRegularExpression("^close")), QStringList({"close e", "close d"}));
}

TEST_F(PopupStackTest, BelowPopupsTakeTheBackgroundEffectAndTheStepsWaitForTheLast)
{
    EXPECT_TRUE(stepsEnabled());
    window->popupAdd(popup(1, "a"));
    EXPECT_FALSE(stepsEnabled());
    window->popupAdd(popup(2, "b"));
    // The lower popup takes the effect before the new one opens, and loses it only after the upper
    // one has closed.
    EXPECT_EQ(log, QStringList({"open a", "effect a on", "open b"}));
    window->popupClose(window->popupShownGet(0));
    EXPECT_EQ(log.mid(3), QStringList({"close b", "effect a off"}));
    // One popup is still open, so the step pages stay disabled.
    EXPECT_FALSE(stepsEnabled());
    window->popupClose(window->popupShownGet(0));
    EXPECT_TRUE(stepsEnabled());
}

TEST_F(PopupStackTest, APopupThatManagesTheRequestKeepsTheNewOneFromOpening)
{
    auto manager = popup(3, "manager");
    window->popupAdd(manager);
    window->popupAdd(popup(8, "above"));
    // Set only now; set earlier, it would already have kept "above" from opening. The newcomer at
    // 5 first closes the popup at 8, then the manager at 3 takes over the request and stays alone.
    manager->manages = true;
    window->popupAdd(popup(5, "new"));
    EXPECT_EQ(stackSize(), 1);
    EXPECT_TRUE(log.contains("close above"));
    EXPECT_FALSE(log.contains("open new"));
}

TEST_F(PopupStackTest, ClosingAMiddlePopupClosesThoseAboveTopmostFirst)
{
    window->popupAdd(popup(-1, "a"));
    auto middle = popup(-1, "b");
    window->popupAdd(middle);
    window->popupAdd(popup(-1, "c"));
    EXPECT_EQ(stackSize(), 3); // negative levels close nothing
    log.clear();
    // The local pointer keeps the popup alive after its close, so the same one can be passed a
    // second time below.
    window->popupClose(middle);
    EXPECT_EQ(log.filter("close"), QStringList({"close c", "close b"}));
    EXPECT_EQ(stackSize(), 1);
    try {
        window->popupClose(middle);
        // Reached only if the second close did not throw. It records a failure and returns.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TMainNavi.popupClose: popup not found in stack");
    }
}

TEST_F(PopupStackTest, APopupThatRefusesToOpenLeavesNothingBehind)
{
    auto refusing = popup(2, "refusing");
    // A cancel is a silent refusal: popupAdd swallows it and no message box appears. The runtime
    // error further down reaches the caller. In both cases the stack is empty afterwards and the
    // steps are enabled again.
    refusing->openFailure = std::make_exception_ptr(ECancel());
    window->popupAdd(refusing);
    EXPECT_EQ(stackSize(), 0);
    EXPECT_TRUE(stepsEnabled());
    EXPECT_EQ(shownText(), QString());

    auto broken = popup(2, "broken");
    broken->openFailure = std::make_exception_ptr(std::runtime_error("no panel"));
    EXPECT_THROW(window->popupAdd(broken), std::runtime_error);
    EXPECT_EQ(stackSize(), 0);
    EXPECT_TRUE(stepsEnabled());
}

TEST_F(PopupStackTest, StepPopupsCloseOnAStepChangeWithEveryOtherPopup)
{
    // Both popups are of the same class; the panel makes the difference. One popup on a step's
    // panel is enough for a step change to close the window's popup with it.
    auto stepPopup = ctrlCreate<TCtrlPopupHard>(window.get(), child<QWidget>(window.get(), QStringLiteral("PanelPopupHelpInfo")));
    auto windowPopup = ctrlCreate<TCtrlPopupHard>(window.get(), child<QWidget>(window.get(), QStringLiteral("PanelPopUpHelp")));
    window->popupAdd(stepPopup);
    window->popupAdd(windowPopup);
    EXPECT_EQ(stackSize(), 2);
    EXPECT_FALSE(child<QWidget>(window.get(), QStringLiteral("PanelPopupHelpInfo"))->isHidden());
    window->stepChangePopupCloseAll();
    EXPECT_EQ(stackSize(), 0);
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("PanelPopUpHelp"))->isHidden());

    // A closed popup can be added again, here without a step popup beside it.
    window->popupAdd(windowPopup);
    window->stepChangePopupCloseAll(); // a window popup alone stays
    EXPECT_EQ(stackSize(), 1);
}

TEST_F(PopupStackTest, WaitingTasksRetryWhileAPopupIsOpen)
{
    // With an empty stack the check passes silently. With a popup open it throws the retry
    // exception, so the caller does not get past it.
    EXPECT_NO_THROW(window->popupNoneCheck());
    window->popupAdd(popup(1, "a"));
    try {
        window->popupNoneCheck();
        FAIL();
    } catch (const ETaskRetry& e) {
        EXPECT_EQ(e.Message(), "Waiting popup close");
    }
    EXPECT_EQ(window->popupShownGet(1), nullptr);
}

TEST_F(PopupStackTest, EachMessageKindWithItsIconTitleAndButtons)
{
    struct Kind {
        std::function<void()> show;
        const char* title;
        const char* button1;
        const char* button2;
    };
    const Kind kinds[] = {
        {[&]() { window->ShowError("e"); }, "Error !", "OK", ""},
        {[&]() { window->ShowWarning("w"); }, "Warning", "OK", ""},
        {[&]() { window->ShowInfo("i"); }, "Information", "OK", ""},
        {[&]() { window->ConfirmYesNo("q", nullptr); }, "Question ?", "Yes", "No"},
        {[&]() { window->ConfirmOkCancel("q", nullptr); }, "Question ?", "OK", "Cancel"},
    };
    for (const Kind& kind : kinds) {
        kind.show();
        EXPECT_EQ(shownTitle(), kind.title);
        auto* first = child<QPushButton>(window.get(), QStringLiteral("ButtonPopUpMsgBox1"));
        auto* second = child<QPushButton>(window.get(), QStringLiteral("ButtonPopUpMsgBox2"));
        EXPECT_EQ(first->text(), kind.button1);
        EXPECT_EQ(second->text(), kind.button2);
        // An empty second text stands for a box of one button, so its first character tells
        // whether the button should be visible.
        EXPECT_EQ(second->isVisible(), *kind.button2 != 0);
        window->popupClose(nullptr);
    }
    const QString traces = traced();
    // Only the error leaves an ERROR trace, a single line that ends with its text. The pattern
    // accepts both kinds of line ending.
    EXPECT_EQ(traces.count(QRegularExpression("^ERROR .*:e\\r?$", QRegularExpression::MultilineOption)), 1);
    EXPECT_EQ(traces.count(QRegularExpression("^ERROR .*:[wi]\\r?$", QRegularExpression::MultilineOption)), 0);
    // The pictures are resources of the application: without them the box opens all the same.
    EXPECT_TRUE(traces.contains("TCtrlPopupMsgBox.OnOpen"));
}

TEST_F(PopupStackTest, ExactlyOneContinuationRunsPerBox)
{
    QStringList ran;
    // One button: its continuation also runs when the stack closes the box.
    window->ShowInfo("saved", [&]() { ran << "ok"; });
    click("ButtonPopUpMsgBox1");
    window->ShowInfo("saved", [&]() { ran << "ok by stack"; });
    window->popupClose(nullptr);
    // A question closed by a newer box of the same level answers "No".
    window->ConfirmYesNo("sure ?", [&]() { ran << "yes"; }, [&]() { ran << "no"; });
    window->ShowWarning("later");
    // Closes the warning, which has no continuation; the question already answered "no" when the
    // warning took its place.
    window->popupClose(nullptr);
    // ... or runs its close procedure when it has one.
    window->messageDlgCusto("msgbox_question", "t", "x", "A", [&]() { ran << "a"; }, "B", [&]() { ran << "b"; }, false,
                            [&]() { ran << "closed"; });
    window->popupClose(nullptr);
    window->ConfirmOkCancel("go ?", [&]() { ran << "ok2"; }, [&]() { ran << "cancel"; });
    click("ButtonPopUpMsgBox2");
    // Five boxes were given continuations and five entries are expected, so neither the other
    // button's answer nor a second run can slip in.
    EXPECT_EQ(ran, QStringList({"ok", "ok by stack", "no", "closed", "cancel"}));
    EXPECT_EQ(stackSize(), 0);
}

TEST_F(PopupStackTest, EnterAnswersTheFirstButtonAndEscapeTheSecond)
{
    QStringList ran;
    // The key goes to whatever has the focus in the window, as it would.
    auto press = [&](int key) {
        // The focus may be nowhere or in another window; the key then goes to the window itself.
        QWidget* target = QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == window.get()
                              ? QApplication::focusWidget()
                              : window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    };
    window->ConfirmYesNo("sure ?", [&]() { ran << "yes"; }, [&]() { ran << "no"; });
    press(Qt::Key_Return);
    window->ConfirmYesNo("sure ?", [&]() { ran << "yes"; }, [&]() { ran << "no"; });
    press(Qt::Key_Escape);
    window->ConfirmOkCancel("go ?", [&]() { ran << "ok"; }, [&]() { ran << "cancel"; });
    // Qt tells the keypad's Enter from Return, and both must give the first answer.
    press(Qt::Key_Enter);
    window->ConfirmOkCancel("go ?", [&]() { ran << "ok"; }, [&]() { ran << "cancel"; });
    press(Qt::Key_Escape);
    // A box of one button answers both keys with it.
    window->ShowInfo("saved", [&]() { ran << "info"; });
    press(Qt::Key_Escape);
    window->ShowError("failed", [&]() { ran << "error"; });
    press(Qt::Key_Return);
    EXPECT_EQ(ran, QStringList({"yes", "no", "ok", "cancel", "info", "error"}));
    EXPECT_EQ(stackSize(), 0);
    // Without a box, Escape answers nothing.
    press(Qt::Key_Escape);
    EXPECT_EQ(ran.size(), 6);
}

TEST_F(PopupStackTest, AClickBesideTheBoxClosesOnlyBoxesThatAllowIt)
{
    QWidget* panel = child<QWidget>(window.get(), QStringLiteral("PanelPopUpMsgBox"));
    QStringList ran;
    window->ConfirmYesNo("sure ?", [&]() { ran << "yes"; }, [&]() { ran << "no"; });
    // The point lies on the panel near its corner, outside the box. A question stays open there
    // because it needs an answer.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(stackSize(), 1);
    // Closed by the stack instead, the question answers "no", the first entry expected below.
    window->popupClose(nullptr);
    window->ShowInfo("info", [&]() { ran << "info closed"; });
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(stackSize(), 0);
    EXPECT_EQ(ran, QStringList({"no", "info closed"}));
}

TEST_F(PopupStackTest, AFailingContinuationIsShownOnceTheCloseIsDone)
{
    window->ConfirmYesNo("Cancel your order ?", []() { throw EUser(QStringLiteral("The order cannot be cancelled now")); });
    click("ButtonPopUpMsgBox1");
    // The exception does not break off the close: the box is gone first, and the message waits in
    // the GUI queue.
    EXPECT_EQ(stackSize(), 0);
    runGuiQueue();
    EXPECT_EQ(shownText(), "The order cannot be cancelled now");
    // An EUser is shown as a warning, not as an error.
    EXPECT_EQ(shownTitle(), "Warning");
    EXPECT_TRUE(traced().contains("TMainNavi.onPopupClose"));
}

TEST_F(PopupStackTest, ABoxOpenedByAClosingBoxOpensAfterTheClose)
{
    window->ConfirmYesNo("first ?", [&]() { window->ShowInfo("second"); });
    click("ButtonPopUpMsgBox1");
    EXPECT_EQ(stackSize(), 0);
    runGuiQueue();
    EXPECT_EQ(shownText(), "second");
    // Closing everything never re-opens what continuations ask for meanwhile.
    window->popupClose(nullptr);
    // The continuation asks for one more box while everything is being closed; the stack must be
    // empty when popupCloseAll returns.
    window->ShowInfo("again", [&]() { window->ShowInfo("again"); });
    window->popupCloseAll();
    EXPECT_EQ(stackSize(), 0);
}

TEST_F(PopupStackTest, ANarrowWindowScalesTheBoxDown)
{
    window->resize(460, 700);
    // Lets the pending resize and layout events run first, so the box opens against the new width.
    QCoreApplication::processEvents();
    window->ShowInfo("narrow");
    QGroupBox* box = child<QGroupBox>(window.get(), QStringLiteral("GroupBoxPopUpMsgBox"));
    EXPECT_DOUBLE_EQ(platform::appliedScale(box), 0.8);
    // A width of 535 at a scale of 0.8 gives 428, which fits into the window's 460.
    EXPECT_EQ(box->width(), 428);
    // An open box follows the window.
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    // This is the same box, never closed in between: the resize alone brings it back to full size.
    EXPECT_DOUBLE_EQ(platform::appliedScale(box), 1.0);
    EXPECT_EQ(box->width(), TCtrlPopupMsgBox::BoxWidth);
}

#include "PopupStackTest.moc"
