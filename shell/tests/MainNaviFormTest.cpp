/*
 * Creates the main window and checks the state it is in before a user acts: its named objects,
 * tabs, panels, actions, popup levels, creation steps and timers. Widgets are looked up by object
 * name, so renaming one on the form breaks the lookup at run time and not the build. Several tests
 * change the shared TConfig instance; they save the old value and put it back at the end, because
 * later windows read the same instance. The last test uses a TConfig of its own, with a store that
 * holds no password.
 */
#include "ShellFixture.h"

#include "platform/gui/NameRegistry.h"
#include "platform/gui/OverlayPanelHost.h"
#include "shell/main/MainNaviNames.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "shell/popups/CtrlPopupMsgBox.h"

#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QMetaProperty>
#include <QTimer>

namespace {

// A store that keeps nothing: these settings hold no password.
class TNoCredentialStore : public ICredentialStore {
public:
    // NotFound is an ordinary answer and not an error, and the two methods below report success,
    // so an error message in the settings must come from the file itself.
    Result Read(const QString&, QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&, QString&) override { return Result::Ok; }
    Result Remove(const QString&, QString&) override { return Result::Ok; }
};

// Every controller class whose fields are bound to the form.
std::vector<const QMetaObject*> boundControllerClasses()
{
    // The list is kept by hand. A controller class with bound fields that is not added here has
    // its names left unchecked. The static meta objects are enough, so no controller has to be
    // created.
    return {&TCtrlPopupMsgBox::staticMetaObject,         &TCtrlPopupCgv::staticMetaObject,
            &TCtrlPopupCondKioskUse::staticMetaObject,   &TCtrlPopupHelp::staticMetaObject,
            &TCtrlMobileMenu::staticMetaObject,          &TCtrlPopupShopInfo::staticMetaObject,
            &TCtrlPopupBackHome::staticMetaObject,       &TCtrlPopupUserIdle::staticMetaObject,
            &TCtrlPopupMediaForgotten::staticMetaObject, &TCtrlPopupCalibration::staticMetaObject,
            &TCtrlPopupHelpInfo::staticMetaObject,       &TCtrlPopupWebBrowserBase::staticMetaObject};
}

} // namespace

// The bound properties of a controller carry the names of form objects, so a missing or doubled
// name would bind to nothing or to the wrong object. The test reads the property names from the
// meta objects and counts the matches in the window.
TEST_F(ShellTest, EveryNameAControllerBindsExistsExactlyOnceIgnoringCase)
{
    auto window = newWindow();
    platform::TNameRegistry names;
    names.build(window.get());
    EXPECT_TRUE(names.duplicates().isEmpty()) << names.duplicates().join(", ").toStdString();
    for (const QMetaObject* meta : boundControllerClasses()) {
        // Starting at QObject's own property count skips objectName, which is no form field.
        // Properties inherited from classes between QObject and the controller are still covered.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QString name = QString::fromLatin1(meta->property(i).name());
            const QList<QObject*> all = window->findChildren<QObject*>();
            // findChild would stop at the first match and compare case, so it could show neither a
            // duplicate nor a name that differs only in case. Counting gives 0 for a missing name
            // and 2 or more for an ambiguous one.
            const auto count = std::count_if(all.begin(), all.end(), [&](QObject* o) {
                return o->objectName().compare(name, Qt::CaseInsensitive) == 0;
            });
            EXPECT_EQ(count, 1) << meta->className() << "." << name.toStdString();
        }
    }
}

TEST_F(ShellTest, EveryStepTabItemExistsAndTheStartTabShows)
{
    auto window = newWindow();
    auto* tabs = child<platform::TNaviTabControl>(window.get(), QStringLiteral("TabControlMain"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->activeTab()->objectName(), "TabItem_0000appStart");
    // The extra tab is the start tab at index 0, which is not in the list of steps.
    EXPECT_EQ(tabs->tabCount(), mainNaviStepTabItems().size() + 1);
    // Tab i goes with entry i - 1 of both the name list and the step table: tab 1 is checked
    // against entry 0. The form, the list and the table must therefore keep the same order.
    for (int i = 1; i < tabs->tabCount(); ++i) {
        EXPECT_EQ(tabs->tab(i)->objectName(), mainNaviStepTabItems()[i - 1]);
        // The step table decides which steps start hidden.
        EXPECT_EQ(tabs->isTabVisible(tabs->tab(i)), workflowTableRows()[i - 1].visible)
            << tabs->tab(i)->objectName().toStdString();
    }
    EXPECT_NE(child<QWidget>(window.get(), QStringLiteral("TabControlStepLogin")), nullptr);
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("gbConnecSteps"))->isHidden());
}

TEST_F(ShellTest, PanelsStartHiddenAndTheStartActionsSwitchedOff)
{
    auto window = newWindow();
    QStringList panels = mainNaviWindowPopupPanels() + mainNaviStepPopupPanels();
    panels << "PanelWaitingProgress" << "LayoutWaiting";
    // The total includes the two names added just above. A panel added to or taken from either
    // list changes it, so this number has to be updated too.
    EXPECT_EQ(panels.size(), 36);
    for (const QString& name : panels) {
        QWidget* panel = child<QWidget>(window.get(), name);
        ASSERT_NE(panel, nullptr) << name.toStdString();
        // The window has not been shown, so isVisible would be false for any child. isHidden tells
        // whether the panel itself was hidden and would stay so when the window appears.
        EXPECT_TRUE(panel->isHidden()) << name.toStdString();
    }
    for (const char* name : {"ActionStartAgain", "ActionSaveOrder", "ActionLoadOrder", "ActionUpdateApp",
                             "ActionPriceFile", "ActionMyOrders", "ActionCart", "ActionCgu", "ActionCgv",
                             "ActionPrivacyPolicy", "ActionFullScreen", "ActionMyAccount", "ActionCancelOrder",
                             "ActionDisconnect", "ActionLangKiosk"}) {
        auto* action = child<QAction>(window.get(), QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
        EXPECT_FALSE(action->isVisible()) << name;
    }
    // This action is the counterpart to the list above: it shows that the actions were switched
    // off by name and not all together.
    EXPECT_TRUE(child<QAction>(window.get(), QStringLiteral("ActionLang"))->isVisible());
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("svgImageForTests"))->isHidden());
}

// Levels fall into two ranges: the language and message panels start from 1000, the editor and
// help panels stay below. A panel of the first pair is thus above one of the second whatever their
// places within the range.
TEST_F(ShellTest, PopupLevelsFollowTheFormOrderEvenAfterRaise)
{
    auto window = newWindow();
    window->show();
    QWidget* lang = child<QWidget>(window.get(), QStringLiteral("PanelPopUpLang"));
    QWidget* msgBox = child<QWidget>(window.get(), QStringLiteral("PanelPopUpMsgBox"));
    QWidget* editor = child<QWidget>(window.get(), QStringLiteral("PanelPopupImageEditor"));
    QWidget* help = child<QWidget>(window.get(), QStringLiteral("PanelPopupHelpInfo"));
    // The levels are taken before a panel is shown or raised, as the reference for the second
    // round of checks.
    const int langLevel = window->calcPopupLevel(lang);
    const int msgLevel = window->calcPopupLevel(msgBox);
    EXPECT_GE(langLevel, 1000);
    EXPECT_GT(msgLevel, langLevel);
    EXPECT_LT(window->calcPopupLevel(editor), window->calcPopupLevel(help));
    EXPECT_LT(window->calcPopupLevel(help), 1000);
    lang->show();
    // Qt's raise moves a widget to the end of its parent's children. A level worked out from the
    // current order would change here, so it must rest on the order the form had at first.
    lang->raise();
    editor->show();
    editor->raise();
    EXPECT_EQ(window->calcPopupLevel(lang), langLevel);
    EXPECT_EQ(window->calcPopupLevel(msgBox), msgLevel);
    EXPECT_LT(window->calcPopupLevel(editor), window->calcPopupLevel(help));
    // This widget has no parent, so it has no place in either range and the call must throw
    // instead of returning a level.
    QWidget stranger;
    try {
        window->calcPopupLevel(&stranger);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "TMainNavi.calcPopupLevel: bg panel must be a direct child of TMainNavi or of LayoutAppTabContent");
    }
}

TEST_F(ShellTest, FormCreateRunsInOrderAndStartsTheQueueTimer)
{
    auto window = newWindow();
    // The whole list is compared, so a step that is added, removed or moved fails the test. The
    // language load comes last, after the queues and the exception handler are in place.
    EXPECT_EQ(window->FormCreateSteps(),
              QStringList({"popup stack", "settings", "GUI Queue", "bitmap cache", "requester", "WebSvc Queue",
                           "screen design", "step table", "exception handler", "queue timer", "language load"}));
    auto* queueTimer = child<QTimer>(window.get(), QStringLiteral("TimerQueue"));
    EXPECT_TRUE(queueTimer->isActive());
    EXPECT_EQ(queueTimer->interval(), 500);
    for (const char* name : {"TimerBackupAuto", "TimerDeviceWatch", "TimerUserIdle", "TimerPopUpHiddenClick"})
        EXPECT_NE(child<QTimer>(window.get(), QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(window->GuiQueue(), nullptr);
    EXPECT_NE(window->WebSvcQueue(), nullptr);
    EXPECT_NE(window->GetWebSvcAsker(), nullptr);
    EXPECT_EQ(window->QDRdesign(), qdrd_home);
    // The design is also readable as text through the Qt property system, and that value must
    // agree with the enum.
    EXPECT_EQ(window->property("qdrDesign").toString(), "home");

    const QString log = traced();
    const qsizetype create = log.indexOf("TMainNavi.FormCreate");
    const qsizetype launch = log.indexOf("Launch mode=Normal (cfg=");
    // indexOf gives -1 for a missing text. Without this check a missing FormCreate line would let
    // the comparison below pass; with it, a missing launch line fails there.
    EXPECT_GE(create, 0);
    EXPECT_GT(launch, create);
}

// The delay is read as the window is created. Each window has its own block, so the first is gone
// before the setting changes, and the second starts with the new value.
TEST_F(ShellTest, BackupTimerFollowsTheSetting)
{
    TConfig& config = TConfig::Instance();
    const int saved = config.BackupAutoDelayS();
    config.SetBackupAutoDelayS(0);
    {
        auto window = newWindow();
        EXPECT_FALSE(child<QTimer>(window.get(), QStringLiteral("TimerBackupAuto"))->isActive());
    }
    config.SetBackupAutoDelayS(30);
    {
        auto window = newWindow();
        auto* timer = child<QTimer>(window.get(), QStringLiteral("TimerBackupAuto"));
        EXPECT_TRUE(timer->isActive());
        // The setting is in seconds and the timer in milliseconds: 30 becomes 30000. A delay of 0
        // leaves the timer stopped.
        EXPECT_EQ(timer->interval(), 30000);
    }
    config.SetBackupAutoDelayS(saved);
}

TEST_F(ShellTest, MainFrameAnswersOfTheWindowItself)
{
    int reported = 0;
    TMainNaviOptions options;
    // The lambda reads the variable at each call, so the test can play a renderer that is not
    // ready (0) and later one that is (16384) with the same window.
    options.maxBitmapSizeProvider = [&]() { return reported; };
    options.withWebSvcQueue = false;
    auto window = newWindow(options);
    try {
        window->MaxBitmapSizeSupported();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TMainNavi.MaxBitmapSizeSupported: max bitmap size null, maybe renderer not ready");
    }
    reported = 16384;
    // A zero size throws and is not remembered, so the call succeeds once a size is reported.
    // Three calls then leave a single trace line.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window->MaxBitmapSizeSupported(), 16384);
    EXPECT_EQ(traced().count("Maximum bitmap size supported: 16384"), 1);
    EXPECT_EQ(window->GetLaunchMode(), TLaunchMode::Normal);
    EXPECT_FALSE(window->IsUpdateAvailable());
    // Asking for an update when none is available throws instead of doing nothing.
    EXPECT_THROW(window->LaunchUpdate(), std::runtime_error);

    TConfig& config = TConfig::Instance();
    const TKDUseMode saved = config.KDuseMode();
    const std::pair<TKDUseMode, bool> touch[] = {{TKDUseMode::Std, false},        {TKDUseMode::TouchScreen, true},
                                                 {TKDUseMode::FullScreen, false}, {TKDUseMode::FullTouchScreen, true},
                                                 {TKDUseMode::Kiosk, true},       {TKDUseMode::Mobile, false}};
    for (const auto& [mode, expected] : touch) {
        // The mode is written to the settings directly, not through the window. The answer still
        // changes, so HasTouchScreen looks at the settings on each call.
        config.SetKDuseMode(mode);
        EXPECT_EQ(window->HasTouchScreen(), expected) << int(mode);
    }
    config.SetKDuseMode(saved);
}

// The language load waits for the user: the error box comes first, the GUI queue stays empty while
// it is open, and pressing OK puts the load in the queue.
TEST_F(ShellTest, ABrokenSettingsFileIsReportedBeforeTheLanguageLoadStarts)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(TConfig::FileName);
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<XmlSerializerV1_0><Config");
    // The file is closed so that its content is written out before the settings read it.
    broken.close();
    TConfig config(path, TConfigFolders{folder.path(), folder.path() + "/cache", folder.path() + "/temp"},
                   std::make_shared<TNoCredentialStore>());
    config.Create();
    // Create keeps the reading error as a message instead of throwing. Without that message the
    // window would have nothing to report, so the test stops here if it is empty.
    ASSERT_FALSE(config.IOerrorMsg().isEmpty());

    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    // The window gets a plain pointer. The settings are declared before the window, so they are
    // destroyed after it.
    options.config = &config;
    auto window = newWindow(options);
    window->show();
    EXPECT_EQ(child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox"))->text(),
              "Configuration file problem :\r\n" + config.IOerrorMsg());
    EXPECT_FALSE(window->GuiQueue()->hasTasks());
    QTest::qWait(50); // the box is laid out as the window shows
    QTest::mouseClick(child<QPushButton>(window.get(), QStringLiteral("ButtonPopUpMsgBox1")), Qt::LeftButton);
    // Closing the box must leave the popup stack empty, not just hide the panel.
    EXPECT_EQ(window->popupShownGet(0), nullptr);
    EXPECT_TRUE(traced().contains("ButtonPopUpMsgBox1Click: btn=OK called"));
    EXPECT_TRUE(window->GuiQueue()->hasTasks());
}
