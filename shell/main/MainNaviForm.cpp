// The form of the main window, built in code one area at a time. Every
// component that a screen binds, an action or a timer carries its name as
// objectName; styles are styleLookup names of the application style sheet.
#include "shell/main/MainNavi.h"
#include "shell/popups/CtrlPopupLangText.h"

#include "foundation/core/Guard.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/ClickablePanel.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/OverlayPanelHost.h"
#include "platform/gui/StyleLookup.h"
#include "shell/main/MainNaviNames.h"
#include "shell/popups/CtrlPopupHiddenBck.h"
#include "shell/popups/InfoPopupForms.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the main window's widgets, actions and timers. buildForm sets the order: the top bar and
// the step area first, then the actions, the tool bar buttons bound to them, the tabs, the popup
// panels on two overlay hosts, and the timers. The parts find each other by objectName instead of
// being passed along, so a name has to exist before the step that looks it up, and renaming one
// means changing its look-ups too. fWindowHost carries panels over the whole window, fStepHost
// those over the tab area.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    platform::setStyleLookup(label, style);
    return label;
}

// Sets no objectName; a caller that needs to find the glyph later names it itself, as
// buildWaitingLayout does.
QLabel* newGlyph(QWidget* parent, QChar glyph, const QString& style)
{
    auto* label = new QLabel(QString(glyph), parent);
    label->setAlignment(Qt::AlignCenter);
    platform::setStyleLookup(label, style);
    return label;
}

QToolButton* newToolButton(QWidget* parent, const QString& name, QChar glyph, const QString& style)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The top bar's own buttons show their icon alone, centred.
    button->setToolButtonStyle(style == QLatin1String("TopBarMobileBtn") ? Qt::ToolButtonIconOnly
                                                                          : Qt::ToolButtonTextUnderIcon);
    // Reachable with the Tab key, but a click leaves the keyboard focus where it was, for instance
    // in a text field.
    button->setFocusPolicy(Qt::TabFocus);
    platform::setStyleLookup(button, style);
    platform::setGlyphIcon(button, glyph, 22);
    return button;
}

} // namespace

void TMainNavi::buildForm()
{
    setObjectName(QStringLiteral("MainNavi"));
    fWindowHostWidget = new QWidget(this);
    platform::setStyleLookup(fWindowHostWidget, QStringLiteral("AppBackground"));
    fWindowHostWidget->setAttribute(Qt::WA_StyledBackground);
    setCentralWidget(fWindowHostWidget);
    fWindowHost = new platform::TOverlayPanelHost(fWindowHostWidget);

    auto* column = new QVBoxLayout(fWindowHostWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both areas are built without a parent and get one when the layout takes them in. From here
    // on findChild on the window reaches the widgets inside them, which the next steps rely on.
    column->addWidget(buildTopBar());
    column->addWidget(buildStepArea(), 1);

    // Has to come before buildToolBarButtons, which fetches each action by name to bind it to its
    // button.
    buildActions();
    buildToolBarButtons(findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons")));
    buildTabItems();
    buildWindowPopupPanels();
    // Needs fStepHost, which buildStepArea has created; the resize connection below uses both
    // hosts as well.
    buildStepPopupPanels();
    // Comes after buildWindowPopupPanels because both register on fWindowHost, where a later panel
    // lies higher.
    buildWaitingLayout();
    // Comes before buildHiddenClick, which looks up TimerPopUpHiddenClick by name and connects to
    // it at once.
    buildTimers();
    buildHiddenClick();

    // Open popups fit the window again whenever a host changes size.
    for (platform::TOverlayPanelHost* host : {fWindowHost, fStepHost})
        connect(host, &platform::TOverlayPanelHost::resized, this,
                [this]() { guarded("TMainNavi.FormResize", [this]() { popupResize(); }); });

    // Left to the end, when the panels, actions and timers all exist under their names.
    fFields.build(this);
}

// The top bar: the application's name (or the shop's logo), the screen
// title of the mobile design, the tool bar and the mobile buttons.
QWidget* TMainNavi::buildTopBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("TopToolBar"));
    platform::setStyleLookup(bar, QStringLiteral("TopToolBarStyle"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget(bar);
    content->setObjectName(QStringLiteral("layouttopbar"));
    barLayout->addWidget(content);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 80, 0);
    row->setSpacing(8);

    row->addWidget(newToolButton(content, QStringLiteral("ButtonMobileBack"), QChar(0xe5c4), QStringLiteral("TopBarMobileBtn")));
    // Shares the row with the application's name. It starts hidden, and a hidden widget takes no
    // room in a layout, so the name moves up to the left.
    auto* logo = new QWidget(content);
    logo->setObjectName(QStringLiteral("layoutlogo"));
    logo->setFixedSize(160, 40);
    logo->hide();
    row->addWidget(logo);

    auto* appTexts = new QWidget(content);
    appTexts->setObjectName(QStringLiteral("LayoutBarTitle"));
    auto* texts = new QHBoxLayout(appTexts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(6);
    texts->addWidget(newGlyph(appTexts, QChar(0xe413), QStringLiteral("TopBarAppIcon")));
    texts->addWidget(newLabel(appTexts, QStringLiteral("textapp1"), QStringLiteral("Quindra"), QStringLiteral("TopBarAppName")));
    texts->addWidget(newLabel(appTexts, QStringLiteral("textapp2"), QStringLiteral("photo shop"), QStringLiteral("TopBarAppSub")));
    row->addWidget(appTexts);

    QLabel* title = newLabel(content, QStringLiteral("textalt"), QString(), QStringLiteral("TopBarTitle"));
    title->hide();
    row->addWidget(title);
    QLabel* mobileAlt = newLabel(content, QStringLiteral("textaltmobile"), QString(), QStringLiteral("TopBarMobileAlt"));
    mobileAlt->hide();
    row->addWidget(mobileAlt);
    // Takes the spare width, which pushes the tool bar and the mobile buttons to the right edge.
    row->addStretch(1);

    // Stays empty here: buildToolBarButtons finds it by name and fills it once the actions exist.
    auto* buttons = new QWidget(content);
    buttons->setObjectName(QStringLiteral("LayoutToolBarButtons"));
    row->addWidget(buttons);

    for (const auto& [name, glyph] : {std::pair{"ButtonMobileShopInfo", 0xe88e}, std::pair{"ButtonMobileCart", 0xe8cc},
                                      std::pair{"ButtonMobileDone", 0xe5ca}})
        row->addWidget(newToolButton(content, QString::fromLatin1(name), QChar(glyph), QStringLiteral("TopBarMobileBtn")));
    // All four mobile buttons start hidden, the back button at the left end of the row included.
    // The look-up succeeds because newToolButton made them children of content.
    for (const char* name : {"ButtonMobileBack", "ButtonMobileShopInfo", "ButtonMobileCart", "ButtonMobileDone"})
        content->findChild<QWidget*>(QString::fromLatin1(name))->hide();
    return bar;
}

// The tool bar's buttons follow their actions; the left group, then My
// orders and the cart at the right edge.
void TMainNavi::buildToolBarButtons(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // One row of the button table. A null action means that the button follows no action and gets
    // its text here. An action name has to be one that mainNaviActions() lists, since action()
    // returns null for others.
    struct Entry {
        const char* button;
        const char* action;
        ushort glyph;
    };
    const Entry left[] = {{"ButtonToolBarSave", "ActionSaveOrder", 0xe161},  {"ButtonToolBarLoad", "ActionLoadOrder", 0xe2c8},
                          {"ButtonToolBarUpdate", "ActionUpdateApp", 0xe923}, {"ButtonToolBarPrices", "ActionPriceFile", 0xef6e},
                          {"ButtonToolBarCG", "ActionCgu", 0xe873},          {"ButtonToolBarCGV", "ActionCgv", 0xe8b0},
                          {"ButtonToolBarMenu", nullptr, 0xe887},            {"ButtonToolBarLang", "ActionLang", 0xe894}};
    const Entry right[] = {{"ButtonToolBarMyOrders", "ActionMyOrders", 0xe889}, {"ButtonToolBarCart", "ActionCart", 0xe8cc}};
    auto add = [&](const Entry& e) {
        QToolButton* button = newToolButton(bar, QString::fromLatin1(e.button), QChar(e.glyph), QStringLiteral("ToolBarBtn"));
        if (e.action != nullptr)
            platform::bindActionToButton(action(QString::fromLatin1(e.action)), button);
        else
            button->setText(QStringLiteral("Help"));
        row->addWidget(button);
    };
    for (const Entry& e : left)
        add(e);
    row->addSpacing(24);
    for (const Entry& e : right)
        add(e);
    // Replaces the ToolBarBtn style that the shared helper has just given the cart button, so it
    // has to follow the loop.
    platform::setStyleLookup(bar->findChild<QWidget*>(QStringLiteral("ButtonToolBarCart")), QStringLiteral("ToolBarCartBtn"));
}

// The step area: the main tab control, over which the step popups lie.
QWidget* TMainNavi::buildStepArea()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("LayoutAppContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A holder of its own for the tab control: fStepHost is laid over this widget and not over the
    // whole area, so the debug line below stays outside the step popups' host.
    fLayoutAppTabContent = new QWidget(content);
    fLayoutAppTabContent->setObjectName(QStringLiteral("LayoutAppTabContent"));
    auto* grid = new QGridLayout(fLayoutAppTabContent);
    grid->setContentsMargins(0, 0, 0, 0);
    fTabControlMain = new platform::TNaviTabControl(fLayoutAppTabContent);
    fTabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    grid->addWidget(fTabControlMain, 0, 0);
    column->addWidget(fLayoutAppTabContent, 1);
    fStepHost = new platform::TOverlayPanelHost(fLayoutAppTabContent);

    QLabel* debugInfo = newLabel(content, QStringLiteral("lblDebugInfo"), QString(), QStringLiteral("DebugInfoStyle"));
    debugInfo->hide();
    column->addWidget(debugInfo);
    // Not added to the column, so it would take no place in the layout even when shown.
    QLabel* svg = newLabel(content, QStringLiteral("svgImageForTests"), QString(), QString());
    svg->hide();
    return content;
}

// Every step's tab item exists from the start, hidden until its step is
// entered in the step table; only the start tab shows.
void TMainNavi::buildTabItems()
{
    auto* start = new QWidget;
    start->setObjectName(QStringLiteral("TabItem_0000appStart"));
    auto* column = new QVBoxLayout(start);
    column->addStretch(1);
    column->addWidget(newGlyph(start, QChar(0xe88b), QStringLiteral("StartWaitIcon")));
    // The empty first argument leaves this label without an objectName, so it can't be looked up
    // by name.
    QLabel* wait = newLabel(start, QString(), QStringLiteral("Please wait..."), QStringLiteral("StartWaitText"));
    wait->setAlignment(Qt::AlignCenter);
    column->addWidget(wait);
    column->addStretch(1);
    fTabControlMain->addTab(start, true);

    // The tabs come in the order of mainNaviStepTabItems(), behind the start tab. Only
    // TabItem_0100connec gets content here; the others are added as empty named widgets.
    for (const QString& name : mainNaviStepTabItems()) {
        auto* tab = new QWidget;
        tab->setObjectName(name);
        fTabControlMain->addTab(tab, false);
        if (name == QLatin1String("TabItem_0100connec"))
            buildConnecTab(tab);
    }
    // Set after the loop, so the start tab is the active one whatever adding the others did.
    fTabControlMain->setActiveTab(start);
}

// Nests a second tab control inside the step's tab. Its one page is blank and unnamed; the group
// box below it starts hidden and leaves the whole height to the login control until it is shown.
void TMainNavi::buildConnecTab(QWidget* tab)
{
    auto* column = new QVBoxLayout(tab);
    auto* login = new platform::TNaviTabControl(tab);
    login->setObjectName(QStringLiteral("TabControlStepLogin"));
    login->addTab(new QWidget, true);
    column->addWidget(login, 1);
    auto* steps = new QGroupBox(tab);
    steps->setObjectName(QStringLiteral("gbConnecSteps"));
    steps->hide();
    column->addWidget(steps);
}

// Name and style are set before the panel goes to the host. The order of these calls is the
// stacking order within one host, so moving a call changes which popup covers which.
QWidget* TMainNavi::newPopupPanel(platform::TOverlayPanelHost* host, const QString& name)
{
    auto* panel = new platform::TClickablePanel;
    panel->setObjectName(name);
    platform::setStyleLookup(panel, QStringLiteral("PanelPopUpBgStyle"));
    host->registerPanel(panel);
    return panel;
}

// Popups over the whole window, in form order: a later panel lies above an
// earlier one, so a message box never closes the popup that raised it.
void TMainNavi::buildWindowPopupPanels()
{
    // The comparisons are case-sensitive, and PanelPopupLangText is written with a small u, unlike
    // its neighbours. A name that matches none of the three goes to buildInfoPopupPanel, so a new
    // panel with its own builder needs a branch here.
    for (const QString& name : mainNaviWindowPopupPanels()) {
        QWidget* panel = newPopupPanel(fWindowHost, name);
        if (name == QLatin1String("PanelPopUpMsgBox"))
            buildMsgBoxPanel(panel);
        else if (name == QLatin1String("PanelPopUpHiddenBck"))
            TCtrlPopupHiddenBck::BuildForm(panel, this);
        else if (name == QLatin1String("PanelPopupLangText"))
            buildPopupLangTextPanel(panel);
        else
            buildInfoPopupPanel(panel, this);
    }
}

// Popups over the step area only: the tool bar stays usable; they close on
// a step change.
void TMainNavi::buildStepPopupPanels()
{
    for (const QString& name : mainNaviStepPopupPanels())
        buildInfoPopupPanel(newPopupPanel(fStepHost, name), this);
}

void TMainNavi::buildMsgBoxPanel(QWidget* panel)
{
    // The grid has a single cell; with AlignCenter the box keeps its own size in the middle of the
    // panel however large the window gets.
    auto* center = new QGridLayout(panel);
    auto* box = new QGroupBox(panel);
    box->setObjectName(QStringLiteral("GroupBoxPopUpMsgBox"));
    platform::setStyleLookup(box, QStringLiteral("MsgBoxStyle"));
    // With the margins below, 535 by 303 leaves at most 479 by 255 for the content: 535 less twice
    // 28, and 303 less twice 24. The icon, its spacing and the gap above the buttons take 124 of
    // that height, so a long text has little room.
    box->setFixedSize(535, 303);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    // Icon on top, the group box's title under it (placed by the style
    // sheet), the text, then the buttons; all centred.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(0);

    auto* message = new QWidget(box);
    message->setObjectName(QStringLiteral("LayoutPopUpMsgBoxMessage"));
    auto* content = new QVBoxLayout(message);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    QLabel* icon = newLabel(message, QStringLiteral("ImagePopUpMsgBox"), QString(), QStringLiteral("MsgBoxIcon"));
    icon->setFixedSize(64, 64);
    icon->setAlignment(Qt::AlignCenter);
    content->addWidget(icon, 0, Qt::AlignHCenter);
    content->addSpacing(48);
    QLabel* text = newLabel(message, QStringLiteral("TextPopUpMsgBox"), QString(), QStringLiteral("MsgBoxText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The stretch gives the text the height that is left over. Being aligned to the top it stays
    // near the icon, and the buttons stay at the bottom.
    content->addWidget(text, 1);
    column->addWidget(message, 1);
    column->addSpacing(12);

    auto* buttons = new QWidget(box);
    buttons->setObjectName(QStringLiteral("LayoutPopUpMsgBoxButton"));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    // Together with the stretch after the buttons this centres the pair; if one button is hidden,
    // the other is centred alone.
    buttonRow->addStretch(1);
    // Both buttons are left without text and without a click connection here; code that fills the
    // box finds them by name.
    auto* first = new QPushButton(buttons);
    first->setObjectName(QStringLiteral("ButtonPopUpMsgBox1"));
    platform::setStyleLookup(first, QStringLiteral("BackBtnPrevious"));
    auto* second = new QPushButton(buttons);
    second->setObjectName(QStringLiteral("ButtonPopUpMsgBox2"));
    platform::setStyleLookup(second, QStringLiteral("BackBtnNext"));
    buttonRow->addWidget(first);
    buttonRow->addWidget(second);
    buttonRow->addStretch(1);
    column->addWidget(buttons);
}

// The waiting indicator and the progress panel lie above everything.
void TMainNavi::buildWaitingLayout()
{
    // Registered before LayoutWaiting, so the waiting indicator lies above the progress panel when
    // both show.
    QWidget* progressPanel = newPopupPanel(fWindowHost, QStringLiteral("PanelWaitingProgress"));
    auto* progressLayout = new QGridLayout(progressPanel);
    auto* progress = new QProgressBar(progressPanel);
    progress->setRange(0, 100);
    progress->setFixedWidth(320);
    progressLayout->addWidget(progress, 0, 0, Qt::AlignCenter);

    // A plain widget instead of one from newPopupPanel, so it has neither the click handling of
    // TClickablePanel nor the popup background style.
    auto* waiting = new QWidget;
    waiting->setObjectName(QStringLiteral("LayoutWaiting"));
    fWindowHost->registerPanel(waiting);
    auto* waitingLayout = new QGridLayout(waiting);
    QLabel* indicator = newGlyph(waiting, QChar(0xe88b), QStringLiteral("WaitingIndicator"));
    indicator->setObjectName(QStringLiteral("AniIndicatorWaiting"));
    waitingLayout->addWidget(indicator, 0, 0, Qt::AlignCenter);
}

// The action list: global commands that the tool bar, the menu, the mobile
// menu and the popups share. Enabled and visible are switched together.
void TMainNavi::buildActions()
{
    // Each action is a direct child of the window, which action() depends on. addAction also
    // attaches it to the window, without which its shortcut would not fire.
    for (const auto& [name, text] : mainNaviActions()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setProperty("category", QStringLiteral("Tab"));
        addAction(a);
    }
    // Used without a null check: mainNaviActions() has to keep listing ActionExitApp, and
    // ActionFullScreen further down.
    QAction* exitApp = action(QStringLiteral("ActionExitApp"));
    exitApp->setShortcut(QKeySequence::Quit);
    // Closing in ask mode: the close question follows.
    connect(exitApp, &QAction::triggered, this, [this]() {
        // close() delivers the close event before it returns, so the flag is true just while that
        // event is handled. A later close by the window's own button finds it false again, also
        // when this close was refused.
        fExitActionClosing = true;
        close();
        fExitActionClosing = false;
    });
    action(QStringLiteral("ActionFullScreen"))->setCheckable(true);
}

void TMainNavi::buildTimers()
{
    struct Entry {
        const char* name;
        int intervalMs;
    };
    // The intervals are in milliseconds, so 60000 is one minute. No timer is started here, and
    // none is single-shot: once started, it repeats until stopped. With 2000 for
    // TimerPopUpHiddenClick, the title's click count falls back to zero after a pause of two
    // seconds, because each counted click restarts the timer.
    for (const Entry& e : {Entry{"TimerQueue", 300}, Entry{"TimerBackupAuto", 500}, Entry{"TimerDeviceWatch", 1000},
                           Entry{"TimerUserIdle", 60000}, Entry{"TimerPopUpHiddenClick", 2000}}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(e.name));
        timer->setInterval(e.intervalMs);
    }
    // The names have to match the table above; after a rename in just one place the look-up would
    // leave the field null.
    fTimerQueue = findChild<QTimer*>(QStringLiteral("TimerQueue"));
    fTimerBackupAuto = findChild<QTimer*>(QStringLiteral("TimerBackupAuto"));
}

// Searches the window's direct children only, so an action of the same name owned by a widget
// inside the window is not found. An unknown name gives null, which callers have to expect.
QAction* TMainNavi::action(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}
