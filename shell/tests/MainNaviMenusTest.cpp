/*
 * Checks which commands the main window offers in each use mode, what they do, and how its menu
 * and tool bar present them. The rules are first tried on plain state structs without a window,
 * then on a real TOrderWindow whose actions are found by object name. open() builds that window
 * for one mode, and connect() then gives it a shop, visible products and an order before applying
 * the rules, so commands that need the shop stay off in between. Links the window opens are
 * collected in a list instead of reaching the system.
 */
#include "OrderWindowFixture.h"

#include "foundation/core/AppException.h"
#include "shell/actions/ActionRules.h"
#include "shell/navigation/WorkflowTable.h"

#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QAction>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

namespace {

class MainNaviMenusTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        files = std::make_unique<TOrderFiles>(fDir.path());
    }
    void TearDown() override
    {
        // The window was built from the options of files and works on its config, so it goes
        // first.
        window.reset();
        files.reset();
        ShellTest::TearDown();
    }
    void open(TKDUseMode mode = TKDUseMode::Std)
    {
        // The mode is put in the config before the window is built, so the window starts in it.
        files->config->SetKDuseMode(mode);
        TMainNaviOptions options = files->options();
        // Returning true reports success to the window, while the address is only noted and no
        // program starts.
        options.urlOpener = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        window = std::make_unique<TOrderWindow>(options);
        window->resize(1280, 800);
    }
    // Connected, with a catalogue whose products are all visible.
    void connect()
    {
        window->fShop = std::make_shared<TShopInfo>(files->config.get());
        window->setProductVisibility(pvt_all, pvm_visible);
        window->orderReset(false);
        // Comes last, because the shop, the product visibility and the order are what the rules
        // look at.
        window->actionsRulesApply();
    }
    QAction* act(const char* name) { return child<QAction>(window.get(), QString::fromLatin1(name)); }
    // A command counts as on only when it is both enabled and visible, so a greyed entry is off
    // here.
    bool on(const char* name) { return act(name)->isEnabled() && act(name)->isVisible(); }
    QString shownText() { return child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox"))->text(); }
    void runGuiQueue()
    {
        // Stops as soon as the queue has nothing more to process. The cap of 20 keeps a task that
        // queues itself again from hanging the test.
        for (int i = 0; i < 20 && window->GuiQueue()->onProcessTask(); ++i) {
        }
    }

    QTemporaryDir fDir;
    std::unique_ptr<TOrderFiles> files;
    std::unique_ptr<TOrderWindow> window;
    QList<QUrl> opened;
};

} // namespace

TEST(ActionRules, EachCommandFollowsItsRuleInEachUseMode)
{
    // Everything a rule could ask for is granted here, so a false answer in the table comes from
    // the use mode.
    TActionRuleState base;
    base.connected = true;
    base.commonLoaded = true;
    base.allProductsVisible = true;
    base.hasCgu = base.hasCgv = base.hasPriceFile = base.hasPrivacyUrl = true;
    base.orderExists = base.orderUsed = base.orderFilled = true;
    struct Mode {
        const char* name;
        bool kiosk;
        bool mobile;
    };
    // Expected availability, connected with everything loaded, per mode:
    // personal desktop, mobile, kiosk.
    struct Row {
        const char* action;
        bool std, mobile, kiosk;
    };
    const Row rows[] = {
        {"ActionCancelOrder", true, true, true},   {"ActionExitApp", true, true, false},
        {"ActionFullScreen", true, false, false},  {"ActionMyAccount", true, true, false},
        {"ActionCgu", true, true, false},          {"ActionCgv", true, true, false},
        {"ActionPriceFile", true, true, false},    {"ActionUpdateApp", false, false, false},
        {"ActionCart", true, true, true},          {"ActionStartAgain", true, true, true},
        {"ActionLoadOrder", true, true, false},    {"ActionMyOrders", true, true, false},
        {"ActionSaveOrder", true, true, false},    {"ActionDisconnect", true, true, false},
        {"ActionShopInfo", true, true, false},     {"ActionLangKiosk", true, false, true},
        {"ActionPrivacyPolicy", true, true, false}, {"ActionOSXhideApp", true, true, true},
    };
    // Each mode starts from a fresh copy of base, as the mobile flags would otherwise still be set
    // in the kiosk check.
    for (const Row& row : rows) {
        TActionRuleState s = base;
        // IsOn() returns an optional. An empty one equals neither true nor false, so a misspelt or
        // unruled action name fails the comparison instead of passing as off.
        EXPECT_EQ(TActionRules::IsOn(row.action, s), row.std) << row.action << " std";
        s.mobileUse = s.mobileDesign = true;
        EXPECT_EQ(TActionRules::IsOn(row.action, s), row.mobile) << row.action << " mobile";
        s = base;
        s.kioskUse = true;
        EXPECT_EQ(TActionRules::IsOn(row.action, s), row.kiosk) << row.action << " kiosk";
    }
    // A rule added without a row in the table fails here, so a new rule has to state its three
    // modes.
    EXPECT_EQ(TActionRules::RuledActions().size(), std::size(rows));

    // Disconnected, only the commands of the window itself stay.
    TActionRuleState off = base;
    off.connected = false;
    off.commonLoaded = false;
    for (const QString& name : TActionRules::RuledActions()) {
        const bool stays = name == "ActionCancelOrder" || name == "ActionExitApp" || name == "ActionFullScreen"
                           || name == "ActionLangKiosk" || name == "ActionOSXhideApp";
        EXPECT_EQ(TActionRules::IsOn(name, off), stays) << name.toStdString();
    }
    // Each rule's own condition.
    TActionRuleState s = base;
    // From here on each state differs from base in one field, so that field is what switches the
    // command off.
    s.serverOffline = true;
    EXPECT_EQ(TActionRules::IsOn("ActionMyOrders", s), false);
    s = base;
    s.hasPriceFile = false;
    EXPECT_EQ(TActionRules::IsOn("ActionPriceFile", s), false);
    s = base;
    s.canOpenUrls = false;
    EXPECT_EQ(TActionRules::IsOn("ActionPriceFile", s), false);
    s = base;
    s.allProductsVisible = false;
    EXPECT_EQ(TActionRules::IsOn("ActionCart", s), false);
    EXPECT_EQ(TActionRules::IsOn("ActionLoadOrder", s), false);
    s = base;
    s.orderFilled = false;
    EXPECT_EQ(TActionRules::IsOn("ActionSaveOrder", s), false);
    // An action without a rule gives no value, which callers can tell apart from a ruled action
    // that is off.
    EXPECT_FALSE(TActionRules::IsOn("ActionNextStep", s).has_value());
}

TEST_F(MainNaviMenusTest, TheWindowSwitchesItsCommandsForItsUseMode)
{
    struct Case {
        TKDUseMode mode;
        bool exitApp, fullScreen, loadOrder, myAccount, langKiosk;
    };
    // Touch screen use offers the same as desktop use. Mobile use loses full screen and the kiosk
    // language button, while a kiosk keeps that button and loses exit, full screen, loading and
    // the account.
    for (const Case& c : {Case{TKDUseMode::Std, true, true, true, true, true},
                          Case{TKDUseMode::TouchScreen, true, true, true, true, true},
                          Case{TKDUseMode::Mobile, true, false, true, true, false},
                          Case{TKDUseMode::Kiosk, false, false, false, false, true}}) {
        open(c.mode);
        // Before the connection nothing that needs the shop is offered.
        EXPECT_FALSE(on("ActionLoadOrder"));
        EXPECT_FALSE(on("ActionCart"));
        connect();
        EXPECT_EQ(on("ActionExitApp"), c.exitApp) << int(c.mode);
        EXPECT_EQ(on("ActionFullScreen"), c.fullScreen) << int(c.mode);
        EXPECT_EQ(on("ActionLoadOrder"), c.loadOrder) << int(c.mode);
        EXPECT_EQ(on("ActionMyAccount"), c.myAccount) << int(c.mode);
        EXPECT_EQ(on("ActionLangKiosk"), c.langKiosk) << int(c.mode);
        EXPECT_TRUE(on("ActionCart"));
        EXPECT_TRUE(on("ActionStartAgain"));
        EXPECT_FALSE(on("ActionUpdateApp"));
        EXPECT_FALSE(on("ActionSaveOrder")); // an empty order
        // The menu bar belongs to the desktop design.
        EXPECT_EQ(window->MainMenuApp()->isVisibleTo(window.get()), c.mode != TKDUseMode::Mobile && c.mode != TKDUseMode::Kiosk);
        // open() builds the new window before the assignment drops the old one. Resetting here
        // keeps two windows from living on the same files at once.
        window.reset();
    }
}

TEST_F(MainNaviMenusTest, TheApplicationMenuHoldsTheCommandsInOrderAndIsBuiltOnce)
{
    open();
    QMenuBar* bar = window->MainMenuApp();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* app = bar->actions()[0]->menu();
    QStringList captions;
    // The tree is flattened to one list: entries of a submenu get two leading spaces and
    // separators become a dash, so one comparison covers captions, nesting and order. The texts
    // keep the ampersand that marks their shortcut letter.
    for (QAction* a : app->actions()) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (QMenu* sub = a->menu())
            for (QAction* b : sub->actions())
                captions << QStringLiteral("  ") + (b->isSeparator() ? QStringLiteral("-") : b->text());
    }
    EXPECT_EQ(captions, QStringList({"My Account", "&Navigation", "  Next Step", "  Go Back", "  Abandon this order",
                                     "  Disconnect", "&Display", "  Full Screen", "  -", "  Zoom +", "  Zoom -", "-",
                                     "Exit application"}));
    EXPECT_EQ(act("ActionExitApp")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    try {
        window->mainMenuCreate();
        // FAIL() returns from the test and throws nothing, so the handler below can't swallow it.
        FAIL() << "a second menu was built";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TMainNavi.mainMenuCreate already called");
    }
    // An entry follows its command, and screens hear of the change.
    struct TCounter : IMainObserver {
        int seen = 0;
        void OnObservedEventRaised(TMainObservedEvent, const TMainEventParam&) override { ++seen; }
    };
    auto counter = std::make_shared<TCounter>();
    window->EventObserverRegister(counter, moe_actionVisibility);
    QAction* cancelEntry = app->findChild<QAction*>(QStringLiteral("MenuActionCancelOrder"));
    ASSERT_NE(cancelEntry, nullptr);
    EXPECT_FALSE(cancelEntry->isVisible());
    connect();
    // connect() may raise the same event, so the count is read after it. The one further event
    // then belongs to orderMarkAsUsed().
    const int before = counter->seen;
    window->orderMarkAsUsed();
    EXPECT_TRUE(cancelEntry->isVisible() && cancelEntry->isEnabled());
    EXPECT_EQ(counter->seen, before + 1);
    // The observer is taken off again before the local counter goes away.
    window->EventObserverUnregister(counter, moe_actionVisibility);
    window->mainMenuUpdate();
    EXPECT_NE(window->MainMenuApp(), nullptr);
}

TEST_F(MainNaviMenusTest, FullScreenSwitchesTheUseModeBackAndForthAndIsRefusedInKioskAndMobileUse)
{
    for (TKDUseMode mode : {TKDUseMode::Kiosk, TKDUseMode::Mobile}) {
        open(mode);
        try {
            // The method is called directly, which shows that it refuses by itself and does not
            // rely on the action being switched off.
            window->ActionFullScreenExecute();
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "TMainNavi.ActionFullScreenExecute: unexpected call");
        }
        window.reset();
    }
    struct Case {
        TKDUseMode from, full;
    };
    for (const Case& c : {Case{TKDUseMode::TouchScreen, TKDUseMode::FullTouchScreen}, Case{TKDUseMode::Std, TKDUseMode::FullScreen}}) {
        open(c.from);
        EXPECT_FALSE(on("ActionFullScreen")); // off until the connection switches the commands
        // No shop is set here: full screen is one of the commands that work without a connection,
        // but even these stay off until the rules have run once.
        window->actionsRulesApply();
        act("ActionFullScreen")->trigger();
        EXPECT_EQ(window->KDUseMode(), c.full);
        EXPECT_TRUE(act("ActionFullScreen")->isChecked());
        act("ActionFullScreen")->trigger();
        // The way back leads to the mode it came from: from touch screen use to touch screen use
        // again, and not to the standard mode.
        EXPECT_EQ(window->KDUseMode(), c.from);
        EXPECT_FALSE(act("ActionFullScreen")->isChecked());
        window.reset();
    }
}

TEST_F(MainNaviMenusTest, ZoomStopsAtItsLimits)
{
    open();
    // One step from 145 ends at the upper limit of 150 and switches the action off. Below, 55 ends
    // at 50 in the same way, and leaving the upper limit makes zooming in possible again.
    window->SetZoomFactor(145);
    act("ActionZoomInc")->trigger();
    EXPECT_EQ(window->GetZoomFactor(), 150);
    EXPECT_FALSE(act("ActionZoomInc")->isEnabled());
    window->SetZoomFactor(55);
    act("ActionZoomDec")->trigger();
    EXPECT_EQ(window->GetZoomFactor(), 50);
    EXPECT_FALSE(act("ActionZoomDec")->isEnabled());
    EXPECT_TRUE(act("ActionZoomInc")->isEnabled());
}

TEST_F(MainNaviMenusTest, SmallCommandsDoWhatTheySay)
{
    open();
    // Clear Cache forgets the help already shown and says so.
    files->config->SetPopupHelpOpened(QStringLiteral("PhotoMin.TWorkflowAlbum.Multi"));
    act("ActionClearCache")->trigger();
    EXPECT_EQ(shownText(), "Cache cleared !");
    EXPECT_TRUE(files->config->PopupHelpOpenedList().isEmpty());
    // Closes the message, so that the last check of this test can't find it still open.
    window->popupCloseAll();

    try {
        window->ActionUpdateAppExecute();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TMainNavi.ActionUpdateAppExecute: not supported on this platform");
    }

    // Home: with an order in use the back-home popup asks first.
    connect();
    QStringList popups;
    // Both openers are replaced by recorders, so the order of the calls can be checked without
    // building the popups.
    window->setPopupOpener("TCtrlPopupBackHome", [&]() { popups << "back home"; });
    window->setPopupOpener("TCtrlPopupHelp", [&]() { popups << "help"; });
    act("ActionStartAgain")->trigger();
    // The step is read only after the queue has been worked off, because the change of step may
    // still be waiting there.
    runGuiQueue();
    EXPECT_EQ(window->WorkflowStep(), TWorkflowStepClasses::Step("TCtrlTileChoiceHomeProducts"));
    EXPECT_TRUE(popups.isEmpty());
    // The same command now takes the other path: with an order in use it opens the popup instead
    // of going home at once.
    window->orderMarkAsUsed();
    act("ActionStartAgain")->trigger();
    EXPECT_EQ(popups, QStringList({"back home"}));
    child<QWidget>(window.get(), QStringLiteral("ButtonToolBarMenu"))->metaObject();
    window->ButtonToolBarMenuClick();
    EXPECT_EQ(popups, QStringList({"back home", "help"}));
    // A popup of a screen not built yet tells the customer.
    act("ActionMyAccount")->trigger();
    EXPECT_TRUE(window->popupShownGet(0) != nullptr);
}

TEST_F(MainNaviMenusTest, TheShellsCommandsReachTheirPopups)
{
    open();
    connect();
    window->show();
    // Entry 0 is the popup on top. The controller interface knows nothing of QObject, so a
    // cross-cast is needed to reach the class name; with no popup open the result is an empty
    // string.
    auto topClass = [this]() {
        const IMainPopupControllerPtr top = window->popupShownGet(0);
        return top ? QString::fromLatin1(dynamic_cast<QObject*>(top.get())->metaObject()->className()) : QString();
    };
    const char* const popups[] = {"TCtrlPopupCgu", "TCtrlPopupCgv", "TCtrlPopupShopInfo",
                                  "TCtrlPopupHelp", "TCtrlPopupBackHome", "TCtrlMobileMenu"};
    for (const char* popupClass : popups) {
        // Closing the previous popup first means that the one found on top must come from this
        // round.
        window->popupCloseAll();
        window->popupOpenByClass(QString::fromLatin1(popupClass));
        EXPECT_EQ(topClass(), QString::fromLatin1(popupClass));
    }
    // The tool bar's menu button, as the customer presses it.
    window->popupCloseAll();
    // At 1280 pixels nothing is folded, so the button opens the help popup. In a narrow window the
    // same button lists the folded commands.
    QTest::mouseClick(child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarMenu")), Qt::LeftButton);
    EXPECT_EQ(topClass(), QStringLiteral("TCtrlPopupHelp"));
    window->popupCloseAll();
    // Only screens still to be built answer "not supported".
    EXPECT_THROW(window->popupOpenByClass(QStringLiteral("TCtrlPopupNotBuilt")), EToDo);
}

TEST_F(MainNaviMenusTest, ANarrowWindowFoldsTheLeftCommandsIntoTheMenuWithoutOverlaps)
{
    open();
    connect();
    window->orderMarkAsUsed();
    window->show();
    auto* save = child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarSave"));
    auto* menuButton = child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarMenu"));
    auto visibleButtons = [this]() {
        QList<QToolButton*> shown;
        for (QToolButton* b : child<QWidget>(window.get(), QStringLiteral("LayoutToolBarButtons"))->findChildren<QToolButton*>())
            if (b->isVisible())
                shown << b;
        return shown;
    };
    // Read from the window instead of assumed, since the save command depends on what the order
    // holds. The checks below compare with this value and so hold either way.
    const bool saveOn = act("ActionSaveOrder")->isVisible();
    for (const QSize size : {QSize(1280, 800), QSize(414, 896)}) {
        window->resize(size);
        // Events are processed before and after the explicit layout call, so that pending resizes
        // are done before positions are measured.
        QCoreApplication::processEvents();
        window->LayoutAppContentResize();
        QCoreApplication::processEvents();
        // Of the two sizes, 1280 is wide and 414 is narrow. The save button must leave the bar in
        // the narrow one even when its command is on.
        const bool narrow = size.width() < 900;
        EXPECT_EQ(save->isVisible(), saveOn && !narrow) << size.width();
        // No two buttons overlap, each lies whole in the window.
        const QList<QToolButton*> shown = visibleButtons();
        for (int i = 0; i < shown.size(); ++i) {
            // Positions are mapped to the window, as geometry relative to different parents could
            // not be compared.
            const QRect a(shown[i]->mapTo(window.get(), QPoint(0, 0)), shown[i]->size());
            EXPECT_TRUE(window->rect().contains(a)) << shown[i]->objectName().toStdString() << " at " << size.width();
            // Starting at i + 1 looks at each pair once and never compares a button with itself.
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect b(shown[j]->mapTo(window.get(), QPoint(0, 0)), shown[j]->size());
                EXPECT_FALSE(a.intersects(b)) << shown[i]->objectName().toStdString() << " and "
                                              << shown[j]->objectName().toStdString() << " at " << size.width();
            }
        }
    }
    // Folded, the menu button lists what the bar has no room for.
    ASSERT_TRUE(menuButton->isVisible() && menuButton->isEnabled());
    // The loop ended at 414 pixels, so the window is still narrow. No popup may be open yet, or
    // the click might not reach the button.
    ASSERT_EQ(window->popupShownGet(0), nullptr);
    QTest::mouseClick(menuButton, Qt::LeftButton);
    auto* folded = window->findChild<QMenu*>(QStringLiteral("MenuToolBarFolded"));
    ASSERT_NE(folded, nullptr);
    // The menu holds the same QAction objects as the bar and no copies, so an entry keeps the
    // state and the handler of its command.
    EXPECT_EQ(folded->actions().contains(act("ActionSaveOrder")), saveOn);
    EXPECT_TRUE(folded->actions().contains(act("ActionLoadOrder")));
    // So narrow, the language and my orders fold too: the cart stays whole.
    EXPECT_TRUE(folded->actions().contains(act("ActionLang")));
    EXPECT_FALSE(child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarLang"))->isVisible());
    auto* cart = child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarCart"));
    // Not narrower than its minimum size hint, so the cart button isn't squeezed to make room.
    EXPECT_GE(cart->width(), cart->minimumSizeHint().width());
    folded->close();
    // Back to a wide window, the commands are on the bar again.
    window->resize(1280, 800);
    QCoreApplication::processEvents();
    window->LayoutAppContentResize();
    EXPECT_EQ(save->isVisible(), saveOn);
    EXPECT_TRUE(child<QToolButton>(window.get(), QStringLiteral("ButtonToolBarLoad"))->isVisible());
}

TEST_F(MainNaviMenusTest, OnlyAPlainDocumentInTheCacheFolderIsOpenedAsThePriceList)
{
    open();
    const QString res = files->config->CalcInternalResPath();
    // Writes the file and hands the path back, so each candidate is created and named in one line.
    auto make = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-1.4");
        return path;
    };
    const QString good = make(res + "/price-file-list.pdf");
    const QString script = make(res + "/price-file-list.desktop");
    const QString outside = make(fDir.path() + "/price-file-list.pdf");
    // The link has an accepted name and lies in the right folder, but its target is outside.
    QFile::link(outside, res + "/price-file-link.pdf");
    // Each entry breaks one condition: the file type, the folder, the target of a link, a path
    // that climbs out through its parent, and an empty path.
    for (const QString& refused : {script, outside, res + "/price-file-link.pdf", res + "/../price-file-list.pdf", QString()}) {
        window->fPriceFile = refused;
        EXPECT_THROW(window->ActionPriceFileExecute(), EUser) << refused.toStdString();
    }
    // Counted over the whole loop: none of the refused paths got as far as the opener.
    EXPECT_TRUE(opened.isEmpty());
    window->fPriceFile = good;
    window->ActionPriceFileExecute();
    ASSERT_EQ(opened.size(), 1);
    // The opener gets the canonical path, with links resolved. The expected value is built the
    // same way, as the temporary folder may itself lie behind a link.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(good).canonicalFilePath()));
    EXPECT_TRUE(traced().contains("open price file in : "));
}

TEST_F(MainNaviMenusTest, TheToolBarShrinksBelowItsReferenceWidthAndKeepsItsOrder)
{
    struct Case {
        TKDUseMode mode;
        int width;
        float scale;
    };
    // At 900 the desktop bar scales to 0.75, which is 900 / 1200. At 1280 it stays at 1.0, so a
    // wide window doesn't enlarge it.
    for (const Case& c : {Case{TKDUseMode::Std, 900, 0.75f}, Case{TKDUseMode::Std, 1280, 1.0f},
                          Case{TKDUseMode::Mobile, 300, 0.5f}}) {
        open(c.mode);
        // Only the content widget is resized and the scale is then worked out by a direct call, so
        // the test does not depend on the window's own layout.
        child<QWidget>(window.get(), QStringLiteral("LayoutAppContent"))->resize(c.width, 600);
        window->topToolBarResize();
        EXPECT_FLOAT_EQ(window->TopToolBarScale(), c.scale) << c.width;
        window.reset();
    }
    open();
    window->putToolbarButtonsBackInOrder();
    QWidget* bar = child<QWidget>(window.get(), QStringLiteral("LayoutToolBarButtons"));
    QStringList names;
    // Layout items without a widget, such as spacers, are skipped. Hidden buttons are listed too,
    // so the order is checked whatever the rules show.
    for (int i = 0; i < bar->layout()->count(); ++i)
        if (QWidget* w = bar->layout()->itemAt(i)->widget())
            names << w->objectName();
    EXPECT_EQ(names, QStringList({"ButtonToolBarSave", "ButtonToolBarLoad", "ButtonToolBarUpdate", "ButtonToolBarPrices",
                                  "ButtonToolBarCG", "ButtonToolBarCGV", "ButtonToolBarMenu", "ButtonToolBarLang",
                                  "ButtonToolBarMyOrders", "ButtonToolBarCart"}));
}
