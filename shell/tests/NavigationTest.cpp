// The customer's roads through every product: the visible steps, next and
// previous from each, moves from the breadcrumb, the step limit, a step that
// fails to open, and the keyboard rules. The product screens are empty step
// controllers here; a few test controllers take a step's place.
#include "ShellFixture.h"

#include "foundation/lang/LanguageLoader.h"
#include "foundation/settings/Config.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/navigation/Breadcrumb.h"
#include "shell/navigation/CtrlWorkflow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct TStepLog {
    QStringList events;
};
TStepLog gLog;

// Records what the main window asks of it.
class TCtrlTestStep : public TCtrlStepBase {
    Q_OBJECT
public:
    TCtrlTestStep(IMainFrame* main, QWidget* tab) : TCtrlStepBase(main, tab) { gLog.events << "create " + tab->objectName(); }
    void OnOpen(IMainFrame* main) override
    {
        TCtrlStepBase::OnOpen(main);
        gLog.events << "open " + fStepTabItem->objectName();
    }
    void OnClose() override
    {
        gLog.events << "close " + fStepTabItem->objectName();
        TCtrlStepBase::OnClose();
    }
    void OnStepNext() override { gLog.events << "next " + fStepTabItem->objectName(); }
    void OnStepExit() override { gLog.events << "exit " + fStepTabItem->objectName(); }
};

class TCtrlTestHome : public TCtrlTestStep {
    Q_OBJECT
public:
    using TCtrlTestStep::TCtrlTestStep;
};

class TCtrlTestPrintSize : public TCtrlTestStep {
    Q_OBJECT
public:
    using TCtrlTestStep::TCtrlTestStep;
};

class TCtrlOpenFails : public TCtrlStepBase {
    Q_OBJECT
public:
    using TCtrlStepBase::TCtrlStepBase;
    void OnOpen(IMainFrame* main) override
    {
        TCtrlStepBase::OnOpen(main);
        throw std::runtime_error("The step could not open");
    }
};

// A published field the window does not have: creating it fails.
class TCtrlBindFails : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelThatDoesNotExist MEMBER fPanel)
public:
    using TCtrlStepBase::TCtrlStepBase;
    QWidget* fPanel = nullptr;
};

TWorkflowStep S(const char* name)
{
    return TWorkflowStepClasses::Step(QString::fromLatin1(name));
}

// Shows the page count step ahead of itself when it opens, then marks itself
// done, as the picture selection of a photo book does.
class TCtrlTestShowsPagesCount : public TCtrlTestStep {
    Q_OBJECT
public:
    using TCtrlTestStep::TCtrlTestStep;
    void OnOpen(IMainFrame* main) override
    {
        TCtrlTestStep::OnOpen(main);
        main->setWorkflowStepVisible(S("TCtrlAlbumPagesCount"), true);
        main->setWorkflowStepNextMax(S("TCtrlSelectImageCommon"));
    }
};

struct Road {
    const char* name;
    TWorkflowType type;
    // The visible steps after the home step, in order.
    QStringList steps;
    // The steps with a breadcrumb button, in order.
    QStringList crumbs;
    QStringList labels;
};

const QStringList OrderEnd = {"TabItem_8000shoppingCart", "TabItem_8200customerDetails", "TabItem_z300recapOrder",
                              "TabItem_z400sendImg"};

std::vector<Road> roads()
{
    return {
        {"prints", TWorkflowPrint,
         QStringList{"TabItem_3105printSize", "TabItem_4100selectImagePrint", "TabItem_6100printCropCheck"} + OrderEnd,
         {"TabItem_3105printSize", "TabItem_4100selectImagePrint", "TabItem_6100printCropCheck", "TabItem_8000shoppingCart"},
         {"Select Prints", "Choose Photos", "Crop Photos", "Complete Order"}},
        {"cards", TWorkflowCard,
         QStringList{"TabItem_3310cardGroups", "TabItem_3900selectImageCommon", "TabItem_4300designCard"} + OrderEnd,
         {"TabItem_3310cardGroups", "TabItem_3900selectImageCommon", "TabItem_4300designCard", "TabItem_8000shoppingCart"},
         {"Browse Designs", "Choose Photos", "Design Card", "Complete Order"}},
        {"monthly calendar", TWorkflowCalendarMonthly,
         QStringList{"TabItem_3200calendarTypes", "TabItem_3220startDate", "TabItem_3900selectImageCommon",
                     "TabItem_4200overviewCalendar"} +
             OrderEnd,
         {"TabItem_3200calendarTypes", "TabItem_3220startDate", "TabItem_3900selectImageCommon",
          "TabItem_4200overviewCalendar", "TabItem_8000shoppingCart"},
         {"Choose a Calendar", "Choose a Start Date", "Choose Photos", "Design Calendar", "Complete Order"}},
        {"annual calendar", TWorkflowCalendarAnnual,
         QStringList{"TabItem_3200calendarTypes", "TabItem_3900selectImageCommon", "TabItem_4210designCalendar"} + OrderEnd,
         {"TabItem_3200calendarTypes", "TabItem_3900selectImageCommon", "TabItem_4210designCalendar",
          "TabItem_8000shoppingCart"},
         {"Choose a Calendar", "Choose Photos", "Design Calendar", "Complete Order"}},
        {"photo book", TWorkflowAlbum,
         QStringList{"TabItem_3410albumSize", "TabItem_3420albumTheme", "TabItem_3900selectImageCommon",
                     "TabItem_4410overviewAlbum"} +
             OrderEnd,
         {"TabItem_3410albumSize", "TabItem_3420albumTheme", "TabItem_3900selectImageCommon", "TabItem_4410overviewAlbum",
          "TabItem_8000shoppingCart"},
         {"Choose a book", "Choose a theme", "Choose Photos", "Design Book", "Complete Order"}},
    };
}

} // namespace

class NavigationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gLog.events.clear();
        TWorkflowStepClasses::Reset();
    }
    void TearDown() override
    {
        TWorkflowStepClasses::Reset();
        ShellTest::TearDown();
    }

    void makeWindow()
    {
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        fWindow = newWindow(options);
        fWindow->resize(1280, 800);
        fWindow->show();
        fTabs = child<platform::TNaviTabControl>(fWindow.get(), QStringLiteral("TabControlMain"));
    }

    void runQueue()
    {
        for (int i = 0; i < 20 && fWindow->GuiQueue()->onProcessTask(); ++i) {
        }
        QApplication::processEvents();
    }

    QString active() const { return fTabs->activeTab()->objectName(); }

    // Visible tabs after the given one, in tab order.
    QStringList visibleAfter(const QString& tabName) const
    {
        QStringList result;
        bool after = false;
        for (int i = 0; i < fTabs->tabCount(); ++i) {
            QWidget* tab = fTabs->tab(i);
            if (after && fTabs->isTabVisible(tab))
                result << tab->objectName();
            after = after || tab->objectName() == tabName;
        }
        return result;
    }

    void goHome(TWorkflowType type)
    {
        fWindow->goWorkflowStep(S("TCtrlTileChoiceHomeProducts"), false);
        runQueue();
        ASSERT_EQ(active(), "TabItem_1000homeProducts");
        fWindow->setWorkflowType(type);
    }

    // The step is done: the customer may go on to the next one.
    void next()
    {
        fWindow->setWorkflowStepNextMax(fWindow->WorkflowStep());
        fWindow->goWorkflowNext(false);
        runQueue();
    }

    TQDRguiBreadcrumb* bar() const { return dynamic_cast<TQDRguiBreadcrumb*>(fWindow->BreadCrumb()); }

    std::vector<TWorkflowStepState> states() const
    {
        std::vector<TWorkflowStepState> result;
        for (TQDRguiBreadcrumbButtonStep* button : bar()->StepButtons())
            result.push_back(button->State());
        return result;
    }

    std::unique_ptr<TMainNavi> fWindow;
    platform::TNaviTabControl* fTabs = nullptr;
};

TEST_F(NavigationTest, EachRoadWalksItsVisibleStepsForwardAndBackWithTheBreadcrumbFollowing)
{
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        makeWindow();
        goHome(road.type);
        EXPECT_EQ(visibleAfter("TabItem_1000homeProducts"), road.steps);

        // The bar: one numbered button per entry, no "Find Photos" at home.
        ASSERT_NE(bar(), nullptr);
        EXPECT_TRUE(fWindow->getWorkflowBreadCrumbVisible());
        ASSERT_EQ(bar()->StepButtons().size(), static_cast<std::size_t>(road.labels.size()));
        for (int i = 0; i < road.labels.size(); ++i) {
            EXPECT_EQ(bar()->StepButtons()[i]->TextObject()->text(), road.labels[i]);
            EXPECT_EQ(bar()->StepButtons()[i]->TextStepNo()->text(), QString::number(i + 1));
        }

        // Forward: each step in turn; the entries before are done, the
        // current one marked, the next reachable (a step without a screen
        // lets the customer go on), the rest far.
        for (int i = 0; i < road.steps.size(); ++i) {
            next();
            ASSERT_EQ(active(), road.steps[i]) << i;
            const int crumb = static_cast<int>(road.crumbs.indexOf(road.steps[i]));
            if (crumb >= 0) {
                const auto st = states();
                for (int j = 0; j < static_cast<int>(st.size()); ++j) {
                    const TWorkflowStepState expected = j < crumb        ? WorkflowStepDone
                                                        : j == crumb     ? WorkflowStepCurrent
                                                        : j == crumb + 1 ? WorkflowStepJustNext
                                                                         : WorkflowStepFarNext;
                    EXPECT_EQ(st[j], expected) << road.steps[i].toStdString() << " entry " << j;
                }
            }
        }
        EXPECT_FALSE(fWindow->hasActionNextClick());

        // Back to the home step, one step at a time; the later entries stay
        // reachable.
        for (int i = static_cast<int>(road.steps.size()) - 2; i >= -1; --i) {
            fWindow->goWorkflowPrevious(false);
            runQueue();
            ASSERT_EQ(active(), i >= 0 ? road.steps[i] : QString("TabItem_1000homeProducts")) << i;
        }
        EXPECT_TRUE(fWindow->hasActionNextClick());
        fWindow->ForceClose();
        fWindow.reset();
    }
}

TEST_F(NavigationTest, TheBreadcrumbMovesBackToADoneStepAndIgnoresFarSteps)
{
    makeWindow();
    goHome(TWorkflowPrint);
    for (int i = 0; i < 4; ++i)
        next();
    ASSERT_EQ(active(), "TabItem_8000shoppingCart");
    EXPECT_EQ(states(), (std::vector{WorkflowStepDone, WorkflowStepDone, WorkflowStepDone, WorkflowStepCurrent}));

    QTest::mouseClick(bar()->StepButtons()[1], Qt::LeftButton);
    runQueue();
    EXPECT_EQ(active(), "TabItem_4100selectImagePrint");
    EXPECT_EQ(states(), (std::vector{WorkflowStepDone, WorkflowStepCurrent, WorkflowStepJustNext, WorkflowStepJustNext}));

    // A new product: nothing reached yet beyond the current step.
    goHome(TWorkflowCard);
    EXPECT_EQ(states(), (std::vector{WorkflowStepFarNext, WorkflowStepFarNext, WorkflowStepFarNext, WorkflowStepFarNext}));
    QTest::mouseClick(bar()->StepButtons()[2], Qt::LeftButton);
    runQueue();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");

    // "Next Step" and "Go Back" follow the actions.
    EXPECT_TRUE(bar()->NextButton()->isHidden());
    fWindow->setWorkflowStepNextMax(S("TCtrlTileChoiceHomeProducts"));
    EXPECT_FALSE(bar()->NextButton()->isHidden());
    // Before the first entry no entry is current: all stay far.
    EXPECT_EQ(states()[0], WorkflowStepFarNext);
    QTest::mouseClick(bar()->NextButton(), Qt::LeftButton);
    runQueue();
    EXPECT_EQ(active(), "TabItem_3310cardGroups");
    QTest::mouseClick(bar()->PreviousButton(), Qt::LeftButton);
    runQueue();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");
}

TEST_F(NavigationTest, TheStepLimitGatesNextAndTheFarEntries)
{
    makeWindow();
    goHome(TWorkflowAlbum);
    TCtrlWorkflow* table = fWindow->CtrlWorkflow();
    // Reaching the home step makes it the limit: no next until it allows one.
    EXPECT_EQ(table->StepMax()->TabItem()->objectName(), "TabItem_1000homeProducts");
    EXPECT_FALSE(fWindow->hasActionNextClick());
    fWindow->goWorkflowNext(false);
    runQueue();
    // The tab control's own next still moves (steps decide when to ask).
    EXPECT_EQ(active(), "TabItem_3410albumSize");

    // Limit at album size with increment 0: the theme is far; with 1 the
    // theme is reachable and photos are not.
    fWindow->setWorkflowStepMax(S("TCtrlProductSizeAlbum"));
    EXPECT_EQ(states()[1], WorkflowStepFarNext);
    fWindow->setWorkflowStepNextMax(S("TCtrlProductSizeAlbum"));
    EXPECT_EQ(states()[1], WorkflowStepJustNext);
    EXPECT_EQ(states()[2], WorkflowStepFarNext);
    EXPECT_THROW(table->SetWorkflowStepMax(S("TCtrlProductSizeAlbum"), 2), std::runtime_error);
}

TEST_F(NavigationTest, QuickMovesKeepOnlyTheLastAndAHiddenStepIsSkippedAfterwards)
{
    makeWindow();
    goHome(TWorkflowPrint);
    fWindow->setWorkflowStepNextMax(S("TCtrlTileChoiceHomeProducts"));
    fWindow->goWorkflowNext(false);
    fWindow->goWorkflowNext(false);
    runQueue();
    EXPECT_EQ(active(), "TabItem_3105printSize");

    // The step left is hidden after the move: going back skips it.
    next();
    ASSERT_EQ(active(), "TabItem_4100selectImagePrint");
    fWindow->workflowStepCurrentHide();
    next();
    EXPECT_EQ(active(), "TabItem_6100printCropCheck");
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(S("TCtrlSelectImagePrint")));
    fWindow->goWorkflowPrevious(false);
    runQueue();
    EXPECT_EQ(active(), "TabItem_3105printSize");
    // Its entry is gone from the bar, the others renumbered.
    ASSERT_EQ(bar()->StepButtons().size(), 3u);
    EXPECT_EQ(bar()->StepButtons()[1]->TextObject()->text(), "Crop Photos");
    EXPECT_EQ(bar()->StepButtons()[1]->TextStepNo()->text(), "2");
}

TEST_F(NavigationTest, AStepShownAheadStaysForNextUntilTheCustomerMovesBackPastIt)
{
    TWorkflowStepClasses::Register("TCtrlSelectImageCommon", workflowStepClassOf<TCtrlTestShowsPagesCount>());
    makeWindow();
    goHome(TWorkflowAlbum);
    next();
    next();
    ASSERT_EQ(active(), "TabItem_3420albumTheme");
    // The theme shows the photos-per-page step before moving on; refreshes
    // of the bar in between keep it.
    fWindow->setWorkflowStepVisible(S("TCtrlAlbumFramesPerPage"), true);
    fWindow->updateWorkflowBreadCrumbStep();
    next();
    ASSERT_EQ(active(), "TabItem_3430albumFramesPerPage");
    next();
    ASSERT_EQ(active(), "TabItem_3900selectImageCommon");
    // Shown by the pictures step as it opened, during the move to it.
    next();
    EXPECT_EQ(active(), "TabItem_4400albumPagesCount");
    next();
    EXPECT_EQ(active(), "TabItem_4410overviewAlbum");
    fWindow->goWorkflowPrevious(false);
    runQueue();
    EXPECT_EQ(active(), "TabItem_4400albumPagesCount") << "a step behind the customer keeps its place";

    // Back at the theme the steps ahead without an entry are hidden again:
    // only the steps that show them bring them back.
    for (const char* tab : {"TabItem_3900selectImageCommon", "TabItem_3430albumFramesPerPage", "TabItem_3420albumTheme"}) {
        fWindow->goWorkflowPrevious(false);
        runQueue();
        ASSERT_EQ(active(), tab);
    }
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(S("TCtrlAlbumFramesPerPage")));
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(S("TCtrlAlbumPagesCount")));
    next();
    EXPECT_EQ(active(), "TabItem_3900selectImageCommon");
}

TEST_F(NavigationTest, ADirectMoveToAHiddenSideStepShowsItWithItsParents)
{
    makeWindow();
    goHome(TWorkflowPrint);
    EXPECT_FALSE(fWindow->getWorkflowStepVisible(S("TCtrlTileChoiceSourcePhone")));
    fWindow->goWorkflowStep(S("TCtrlMediaGuidanceWifiConnection"), false);
    runQueue();
    EXPECT_EQ(active(), "TabItem_2111wifiConnection");
    for (const char* step : {"TCtrlTileChoiceSourceMedia", "TCtrlTileChoiceSourcePhone", "TCtrlMediaGuidanceAppInstall"})
        EXPECT_TRUE(fWindow->getWorkflowStepVisible(S(step))) << step;
    // A side step shows as the nearest entry before it: here none is current.
    EXPECT_EQ(fWindow->CtrlWorkflow()->BreadCrumbCurrent(), nullptr);
}

TEST_F(NavigationTest, TheProtocolLeavesTheOldStepBeforeTheNewOneOpens)
{
    TWorkflowStepClasses::Register("TCtrlTileChoiceHomeProducts", workflowStepClassOf<TCtrlTestHome>());
    TWorkflowStepClasses::Register("TCtrlProductSizePrint", workflowStepClassOf<TCtrlTestPrintSize>());
    makeWindow();
    goHome(TWorkflowPrint);
    next();
    ASSERT_EQ(active(), "TabItem_3105printSize");
    fWindow->goWorkflowPrevious(false);
    runQueue();
    EXPECT_EQ(gLog.events, (QStringList{"create TabItem_1000homeProducts", "open TabItem_1000homeProducts",
                                        "next TabItem_1000homeProducts", "create TabItem_3105printSize",
                                        "close TabItem_1000homeProducts", "open TabItem_3105printSize",
                                        "exit TabItem_3105printSize", "create TabItem_1000homeProducts",
                                        "close TabItem_3105printSize", "open TabItem_1000homeProducts"}));
    EXPECT_EQ(fWindow->WorkflowStep(), &TCtrlTestHome::staticMetaObject);
}

// A dictionary refreshes the texts in place; the open step is made again
// only when the language itself changes, never for the same language applied
// again (the shop's dictionary after the login), which would lose what the
// customer was doing on it.
TEST_F(NavigationTest, TheOpenStepIsMadeAgainOnlyWhenTheLanguageChanges)
{
    TConfig& config = TConfig::Instance();
    const QString saved = config.Language();
    config.SetLanguage(QStringLiteral("en"));
    TWorkflowStepClasses::Register("TCtrlTileChoiceHomeProducts", workflowStepClassOf<TCtrlTestHome>());
    makeWindow();
    goHome(TWorkflowPrint);
    TLangDicoMap dictionary;
    dictionary.insert(QStringLiteral("Hello"), QStringLiteral("Hello"));
    auto apply = [&](const QString& code) {
        fWindow->internalChangeLang(code, false);
        TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), dictionary);
        runQueue();
    };
    const auto opened = fWindow->ActiveStep();
    gLog.events.clear();
    // The built-in texts are English: the first English dictionary and the
    // same one again leave the step as it is, whatever the code's case.
    apply(QStringLiteral("en"));
    apply(QStringLiteral("EN"));
    EXPECT_TRUE(gLog.events.isEmpty()) << gLog.events.join(", ").toStdString();
    EXPECT_EQ(fWindow->ActiveStep(), opened);

    apply(QStringLiteral("fr"));
    EXPECT_TRUE(gLog.events.contains(QStringLiteral("close TabItem_1000homeProducts")));
    EXPECT_EQ(gLog.events.last(), QStringLiteral("open TabItem_1000homeProducts"));
    EXPECT_NE(fWindow->ActiveStep(), opened);
    EXPECT_EQ(active(), "TabItem_1000homeProducts");

    // French taken from the device is still French.
    gLog.events.clear();
    apply(QStringLiteral("?fr"));
    EXPECT_TRUE(gLog.events.isEmpty()) << gLog.events.join(", ").toStdString();
    TLanguageLoader::LangDicoDestroy();
    config.SetLanguage(saved);
}

TEST_F(NavigationTest, AStepThatFailsToOpenOrToBeMadeLeavesThePreviousTabWithTheError)
{
    TWorkflowStepClasses::Register("TCtrlTileChoiceHomeProducts", workflowStepClassOf<TCtrlTestStep>());
    TWorkflowStepClasses::Register("TCtrlProductSizePrint", workflowStepClassOf<TCtrlOpenFails>());
    TWorkflowStepClasses::Register("TCtrlSelectImagePrint", workflowStepClassOf<TCtrlBindFails>());
    makeWindow();
    goHome(TWorkflowPrint);
    gLog.events.clear();

    // Its OnOpen raises: the home step opens again with a fresh controller.
    next();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");
    EXPECT_EQ(gLog.events, (QStringList{"next TabItem_1000homeProducts", "close TabItem_1000homeProducts",
                                        "create TabItem_1000homeProducts", "open TabItem_1000homeProducts"}));
    auto* text = child<QLabel>(fWindow.get(), QStringLiteral("TextPopUpMsgBox"));
    EXPECT_TRUE(child<QWidget>(fWindow.get(), QStringLiteral("PanelPopUpMsgBox"))->isVisible());
    EXPECT_TRUE(text->text().contains("The step could not open")) << text->text().toStdString();
    fWindow->popupClose(nullptr);

    // The controller cannot be made: the home step stays open as it was.
    gLog.events.clear();
    fWindow->goWorkflowStep(S("TCtrlSelectImagePrint"), false);
    runQueue();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");
    EXPECT_EQ(gLog.events, (QStringList{"next TabItem_1000homeProducts"}));
    EXPECT_TRUE(text->text().contains("PanelThatDoesNotExist")) << text->text().toStdString();
}

TEST_F(NavigationTest, WithAPopupOpenTheActionsGoToThePopup)
{
    makeWindow();
    goHome(TWorkflowPrint);
    fWindow->setWorkflowStepNextMax(S("TCtrlTileChoiceHomeProducts"));
    EXPECT_TRUE(fWindow->hasActionNextClick());
    fWindow->ShowInfo(QStringLiteral("A question"));
    fWindow->updateTopBarInfo();
    // The message box wants no top-bar buttons.
    EXPECT_FALSE(fWindow->hasActionNextClick());
    fWindow->ActionNextClick();
    runQueue();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");
}

TEST_F(NavigationTest, TheGiftWorkflowIsRefusedAndLeavesNoBreadcrumb)
{
    makeWindow();
    goHome(TWorkflowPrint);
    EXPECT_TRUE(fWindow->getWorkflowBreadCrumbVisible());
    try {
        fWindow->setWorkflowType(TWorkflowGift);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Workflow not yet supported");
    }
    EXPECT_EQ(fWindow->getWorkflowType(), TWorkflowNone);
    EXPECT_TRUE(fWindow->CtrlWorkflow()->BreadCrumbs().empty());
    EXPECT_FALSE(fWindow->getWorkflowBreadCrumbVisible());
    EXPECT_EQ(bar()->NextButton(), nullptr);
    EXPECT_EQ(bar()->PreviousButton(), nullptr);
    // Asked to show without buttons it stays hidden; a new product shows it.
    fWindow->setWorkflowBreadCrumbVisible(true);
    EXPECT_FALSE(fWindow->getWorkflowBreadCrumbVisible());
    fWindow->setWorkflowBreadCrumbVisible(false);
    fWindow->setWorkflowType(TWorkflowCard);
    EXPECT_TRUE(fWindow->getWorkflowBreadCrumbVisible());
}

TEST_F(NavigationTest, TheTableRefusesStepsOutOfOrderAndUnknownSteps)
{
    makeWindow();
    TCtrlWorkflow table(fTabs);
    table.AddStep(TWorkflowStepClasses::Find("TCtrlConnec"), fTabs->tab(5), true);
    try {
        table.AddStep(TWorkflowStepClasses::Find("TCtrlImgSend"), fTabs->tab(3), true);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "TCtrlWorkflowStep.AddStep: step " + fTabs->tab(3)->objectName().toStdString() +
                                             " has an invalid order");
    }
    TCtrlWorkflowStep* parent = table.FindStep(S("TCtrlConnec"), true);
    EXPECT_THROW(parent->AddStep(TWorkflowStepClasses::Find("TCtrlImgSend"), fTabs->tab(5), true), std::runtime_error);
    try {
        fWindow->goWorkflowStep(S("TCtrlImgSend"), false);
        table.FindStep(S("TCtrlImgSend"), true);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TCtrlWorkflow.FindStep: step not found");
    }
}

TEST_F(NavigationTest, TheBarScalesToItsSpaceAndPlacesItsLine)
{
    EXPECT_DOUBLE_EQ(breadCrumbScaleFor(QSizeF(600, 1500), 120), 595.0 / 800);
    EXPECT_DOUBLE_EQ(breadCrumbScaleFor(QSizeF(2000, 1000), 120), 100.0 / 120);
    EXPECT_DOUBLE_EQ(breadCrumbScaleFor(QSizeF(2000, 1500), 120), 1.0);

    makeWindow();
    goHome(TWorkflowPrint);
    fWindow->resize(1280, 1300);
    QApplication::processEvents();
    // 4 entries: 6 slots; the line from 1.5 to 4.5 slots.
    const double slot = (bar()->width() - 10) / 6.0;
    EXPECT_NEAR(bar()->LineMarginLeft(), 1.5 * slot, 0.01);
    EXPECT_NEAR(bar()->LineWidth(), 3 * slot, 0.01);
    EXPECT_DOUBLE_EQ(bar()->GetGuiScale(), 1.0);
}

// The road a window starts follows the use mode in its settings. Tests run
// many processes at once: each keeps its settings in a folder of its own, so
// that a test that saves the kiosk use never changes another test's road.
TEST_F(NavigationTest, TheSettingsOfTheWindowAreThisTestProcesssOwn)
{
    const QString own = QStringLiteral("Quindra-test-") + QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).contains(own));
    EXPECT_TRUE(TConfig::Instance().FilePath().contains(own)) << TConfig::Instance().FilePath().toStdString();
}

TEST_F(NavigationTest, EnterMovesTheFocusOnCtrlEnterDoesNotAndTheBackKeyGoesBack)
{
    makeWindow();
    goHome(TWorkflowPrint);
    fWindow->setWorkflowStepNextMax(S("TCtrlTileChoiceHomeProducts"));
    fWindow->goWorkflowNext(false);
    runQueue();
    ASSERT_EQ(active(), "TabItem_3105printSize");

    auto* column = new QVBoxLayout(fTabs->activeTab());
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    column->addWidget(first);
    column->addWidget(second);
    fWindow->activateWindow();
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());

    // The hardware back key: the previous step, unless the tool bar is off.
    child<QWidget>(fWindow.get(), QStringLiteral("TopToolBar"))->setEnabled(false);
    QTest::keyRelease(second, Qt::Key_Back);
    runQueue();
    EXPECT_EQ(active(), "TabItem_3105printSize");
    child<QWidget>(fWindow.get(), QStringLiteral("TopToolBar"))->setEnabled(true);
    QTest::keyRelease(second, Qt::Key_Back);
    runQueue();
    EXPECT_EQ(active(), "TabItem_1000homeProducts");
}

TEST_F(NavigationTest, TheKioskStartsWithFindPhotosAndTheMobileDesignHasNoBar)
{
    TConfig& config = TConfig::Instance();
    config.SetKDuseMode(TKDUseMode::Kiosk);
    makeWindow();
    goHome(TWorkflowPrint);
    ASSERT_EQ(bar()->StepButtons().size(), 5u);
    EXPECT_EQ(bar()->StepButtons()[0]->TextObject()->text(), "Find Photos");
    EXPECT_EQ(bar()->StepButtons()[1]->TextObject()->text(), "Select Prints");
    EXPECT_EQ(bar()->StepButtons()[1]->TextStepNo()->text(), "2");
    next();
    EXPECT_EQ(active(), "TabItem_2000sourceMedia");
    fWindow->ForceClose();
    fWindow.reset();

    config.SetKDuseMode(TKDUseMode::Mobile);
    makeWindow();
    goHome(TWorkflowPrint);
    EXPECT_EQ(fWindow->BreadCrumb(), nullptr);
    EXPECT_FALSE(fWindow->getWorkflowBreadCrumbVisible());
    // The same road, without "Find Photos"; the actions still follow it.
    next();
    EXPECT_EQ(active(), "TabItem_3105printSize");
    EXPECT_TRUE(fWindow->hasActionPreviousClick());
    config.SetKDuseMode(TKDUseMode::Std);
}

#include "NavigationTest.moc"
