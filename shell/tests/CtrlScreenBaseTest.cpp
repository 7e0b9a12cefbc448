/*
 * Checks what step and popup controllers get from their base classes: components of the window
 * bound to properties by name, nested waits, field checks, workflow data and the closing of popups
 * on a step change. The small controller classes at the top each declare the properties that lead
 * to one binding outcome, and ctrlCreate does the binding, so a bad property shows up as an
 * exception from it. Two tests call in from a worker thread, and there the main thread has to keep
 * running its events until the worker's call is through.
 */
#include "ShellFixture.h"

#include "order/workflow/WorkflowDataProducts.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <thread>

// A step binding two components, one of them in another letter case.
class TCtrlTestStep : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QPushButton* ButtonPopUpMsgBox1 MEMBER fButton)
    Q_PROPERTY(QLabel* textpopupmsgbox MEMBER fText)
public:
    using TCtrlStepBase::TCtrlStepBase;
    // The two counters show how often the hooks run, as opposed to how often waitStart and waitEnd
    // are called.
    void OnWaitStart() override { ++waitStarts; }
    void OnWaitEnd() override { ++waitEnds; }
    QPushButton* fButton = nullptr;
    QLabel* fText = nullptr;
    int waitStarts = 0;
    int waitEnds = 0;
};

// Its property names no component of the window, which gives the "not found" text.
class TCtrlUnknownField : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelThatDoesNotExist MEMBER fPanel)
public:
    using TCtrlStepBase::TCtrlStepBase;
    QWidget* fPanel = nullptr;
};

// The window's TextPopUpMsgBox is a QLabel, so a QPushButton property finds the name but cannot
// take the widget: the text is "found in main frame but empty".
class TCtrlWrongType : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QPushButton* TextPopUpMsgBox MEMBER fText)
public:
    using TCtrlStepBase::TCtrlStepBase;
    QPushButton* fText = nullptr;
};

// Its component exists by name, but the test deletes the widget before binding, so the registered
// name leads to nothing.
class TCtrlEmptyField : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QWidget* svgImageForTests MEMBER fSvg)
public:
    using TCtrlStepBase::TCtrlStepBase;
    QWidget* fSvg = nullptr;
};

namespace {

// Gives the text of the exception thrown while T is created and bound. A binding that succeeds
// gives an empty string, which then fails the comparison with the expected text.
template <class T>
QString bindingError(TMainNavi* window)
{
    try {
        ctrlCreate<T>(window, static_cast<QWidget*>(nullptr));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

TEST_F(ShellTest, BoundFieldsReachTheirComponentsAndBadOnesGiveTheBindingTexts)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    auto step = ctrlCreate<TCtrlTestStep>(window.get(), static_cast<QWidget*>(nullptr));
    // Both fields must hold the window's own widgets. The second property is written
    // textpopupmsgbox, so it is reached only if the letter case is ignored.
    EXPECT_EQ(step->fButton, child<QPushButton>(window.get(), QStringLiteral("ButtonPopUpMsgBox1")));
    EXPECT_EQ(step->fText, child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox")));
    EXPECT_TRUE(traced().contains("Step starting : TCtrlTestStep"));

    EXPECT_EQ(bindingError<TCtrlUnknownField>(window.get()),
              "TCtrlCommonBase.initFromMain / property PanelThatDoesNotExist of TCtrlUnknownField not found in main frame");
    EXPECT_EQ(bindingError<TCtrlWrongType>(window.get()),
              "TCtrlCommonBase.initFromMain / property TextPopUpMsgBox of TCtrlWrongType found in main frame but empty");
    window->GetFieldValueByName(QStringLiteral("svgImageForTests")); // the registry is built and kept
    // Deleted after the lookup, so the name stays known while its widget is gone. Without that
    // earlier lookup the name might never have been registered, and the other text would come.
    delete child<QWidget>(window.get(), QStringLiteral("svgImageForTests"));
    EXPECT_EQ(bindingError<TCtrlEmptyField>(window.get()),
              "TCtrlCommonBase.initFromMain / property svgImageForTests of TCtrlEmptyField found in main frame but empty");
}

TEST_F(ShellTest, WaitingNestsAndKeepsTheControllerAlive)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    // The end is compared with this count rather than with zero, so controllers that already live
    // do not disturb the test.
    const int before = TCtrlScreenBase::LiveCount();
    auto step = ctrlCreate<TCtrlTestStep>(window.get(), static_cast<QWidget*>(nullptr));
    std::weak_ptr<TCtrlTestStep> watch = step;
    // Two starts and one end leave one wait open: OnWaitStart has run once, for the outer start,
    // and OnWaitEnd not yet.
    step->waitStart();
    step->waitStart();
    step->waitEnd();
    EXPECT_EQ(step->waitStarts, 1);
    EXPECT_EQ(step->waitEnds, 0);
    // The worker gets a plain pointer, taken before the reset: a shared one would itself keep the
    // controller alive and watch would not expire.
    TCtrlTestStep* raw = step.get();
    step.reset(); // the window lets it go: it still waits
    ASSERT_FALSE(watch.expired());
    std::thread worker([raw]() { raw->waitEnd(); }); // runs on the main thread
    // Events are run before the join, because the worker's waitEnd is carried out here; joining
    // first would leave both threads waiting for each other. The loop ends when the last wait is
    // over and the controller is destroyed.
    while (!watch.expired())
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(TCtrlScreenBase::LiveCount(), before);
    EXPECT_TRUE(traced().contains("Step stopping : TCtrlTestStep"));
}

TEST(CtrlFieldCheck, FieldRules)
{
    struct Case {
        const char* value;
        int maxLen;
        const char* pattern;
        int minLen;
        bool ok;
    };
    // A maximum of 0 means no limit: the 11 letters fail with 10 but pass with 0. "ab" is shorter
    // than the minimum of 3. A pattern may match anywhere and in either letter case ("abc" in
    // "xxABCxx") unless it is anchored, and a pattern that is no valid expression, "([", refuses
    // the field.
    const Case cases[] = {
        {"ab", 10, "", 3, false},           {"abcdefghijk", 10, "", 0, false},  {"abcdefghijk", 0, "", 3, true},
        {"anything", 0, "", 0, true},       {"31/02/x", 0, "date", 0, false},   {"75001", 5, "^[0-9]{5}$", 0, true},
        {"7500A", 5, "^[0-9]{5}$", 0, false}, {"xxABCxx", 0, "abc", 0, true},   {"abc", 0, "([", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCtrlCommonBase::fieldOk(QString::fromUtf8(c.value), c.maxLen, QString::fromUtf8(c.pattern), c.minLen),
                  c.ok)
            << c.value << " / " << c.pattern;
}

// Fields 0, 2 and 3 are empty and miss the minimum length of 1; field 1 holds "valid", 5 letters
// within the limit of 20.
TEST_F(ShellTest, FieldCheckStylesEveryFailingFieldAndFocusesTheFirst)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    window->show();
    QApplication::setActiveWindow(window.get());
    auto step = ctrlCreate<TCtrlTestStep>(window.get(), static_cast<QWidget*>(nullptr));
    QWidget* host = child<QWidget>(window.get(), QStringLiteral("TabItem_0000appStart"));
    std::vector<std::pair<QLabel*, QLineEdit*>> fields;
    for (int i = 0; i < 4; ++i)
        fields.emplace_back(new QLabel(host), new QLineEdit(i == 1 ? QStringLiteral("valid") : QString(), host));
    // Widgets added to a parent after it was shown stay hidden until they are shown themselves.
    for (auto& [label, edit] : fields)
        edit->show();
    // Starts a new round: the checks that follow add up to the single answer of fieldCheckOk.
    step->fieldCheckClear();
    for (auto& [label, edit] : fields)
        step->fieldCheck(label, edit, 20, 1, QString(), true);
    EXPECT_FALSE(step->fieldCheckOk());
    EXPECT_EQ(fields[0].first->property("styleLookup").toString(), "lblFieldRequiredStyle");
    EXPECT_EQ(fields[0].second->property("styleLookup").toString(), "editFieldRequiredStyle");
    EXPECT_EQ(fields[1].first->property("styleLookup").toString(), "lblFieldStyle");
    EXPECT_EQ(fields[1].second->property("styleLookup").toString(), "editFieldStyle");
    // The last field is styled too, so the checks go on after the first failure.
    EXPECT_EQ(fields[3].second->property("styleLookup").toString(), "editFieldRequiredStyle");
    // Fields 2 and 3 fail after field 0 but must not take the focus from it.
    EXPECT_EQ(window->focusWidget(), fields[0].second);
}

TEST_F(ShellTest, WorkflowDataIsKeptPerClassAndReachedFromWorkers)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    IMainFrame* main = window.get();
    auto first = TCtrlScreenBase::WorkflowData<TWorkflowDataProductPrint>(main);
    EXPECT_EQ(TCtrlScreenBase::WorkflowData<TWorkflowDataProductPrint>(main), first);
    TCtrlScreenBase::WorkflowDataReset<TWorkflowDataProductPrint>(main);
    EXPECT_EQ(TCtrlScreenBase::WorkflowDataIfExists<TWorkflowDataProductPrint>(main), nullptr);
    auto second = TCtrlScreenBase::WorkflowData<TWorkflowDataProductPrint>(main);
    // first still owns the old object, so its address cannot have been used again and a different
    // pointer proves that new data was made.
    EXPECT_NE(second, first);

    std::shared_ptr<TWorkflowDataProductCard> fromWorker;
    std::string directError;
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        // The static accessor works from a worker, while the window's own getWorkflowData, called
        // next, refuses every thread but the main one.
        fromWorker = TCtrlScreenBase::WorkflowData<TWorkflowDataProductCard>(main);
        try {
            main->getWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)));
        } catch (const std::exception& e) {
            directError = e.what();
        }
        // Set last, when both results are written, so the main loop does not stop early.
        done = true;
    });
    // Running the events lets a call handed over to the main thread be carried out; a plain join
    // here could block both threads.
    while (!done)
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(fromWorker, TCtrlScreenBase::WorkflowDataIfExists<TWorkflowDataProductCard>(main));
    EXPECT_EQ(directError, "Call to this function is forbidden for current thread, allowed only for main thread");

    window->setWorkflowType(TWorkflowCalendarAnnual);
    EXPECT_NE(std::dynamic_pointer_cast<TWorkflowDataProductCalendar>(TCtrlCommonBase::workflowDataProduct(main)), nullptr);
    // TWorkflowNone is accepted and TWorkflowGift throws, yet afterwards both leave
    // workflowDataProduct with the same error.
    for (TWorkflowType invalid : {TWorkflowGift, TWorkflowNone}) {
        // The gift workflow is refused and leaves no workflow.
        if (invalid == TWorkflowGift)
            EXPECT_THROW(window->setWorkflowType(invalid), std::runtime_error);
        else
            window->setWorkflowType(invalid);
        // FAIL() returns from the test instead of throwing, so the catch below does not swallow
        // it.
        try {
            TCtrlCommonBase::workflowDataProduct(main);
            FAIL();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "TCtrlCommonBase.workflowDataProduct: invalid workflow");
        }
    }
}

TEST_F(ShellTest, PopupsOverTheStepAreaCloseOnAStepChangeWindowPopupsStay)
{
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    auto stepPopup = ctrlCreate<TCtrlPopupHard>(window.get(), child<QWidget>(window.get(), QStringLiteral("PanelPopupHelpInfo")));
    auto windowPopup = ctrlCreate<TCtrlPopupHard>(window.get(), child<QWidget>(window.get(), QStringLiteral("PanelPopUpHelp")));
    EXPECT_TRUE(stepPopup->OnStepChangeAutoClose());
    EXPECT_FALSE(windowPopup->OnStepChangeAutoClose());
    // A widget without a parent is neither in the window nor in its step area, so no popup level
    // can be worked out for it.
    QWidget stranger;
    try {
        ctrlCreate<TCtrlPopupHard>(window.get(), &stranger);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "TMainNavi.calcPopupLevel: bg panel must be a direct child of TMainNavi or of LayoutAppTabContent");
    }
}

#include "CtrlScreenBaseTest.moc"
