// The global commands of the main window: the handlers of the action list,
// the availability of each action (shell/actions/ActionRules), the
// application menu bar, full screen, zoom, the tool bar's order and scale,
// and the popups that the commands open.
#include "shell/main/MainNavi.h"
#include "shell/popups/CtrlPopupInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Photographe2.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/ScaleLayer.h"
#include "service/catalog/ShopInfo.h"
#include "shell/actions/ActionRules.h"
#include "shell/controllers/MainController.h"
#include "shell/navigation/CtrlWorkflow.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

namespace {

// The documents a downloaded price list may be: opened with the desktop.
const QStringList PriceFileTypes = {"pdf", "jpg", "jpeg", "png"};

TWorkflowStep stepOf(const char* name)
{
    return TWorkflowStepClasses::Step(QString::fromLatin1(name));
}

// Calls back when the watched widget changes size.
class TToolBarResizeWatch : public QObject {
public:
    TToolBarResizeWatch(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), fOnResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            guarded("TMainNavi.LayoutAppContentResize", fOnResize);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fOnResize;
};

// A menu entry with its own caption that follows its action: enabled,
// visible and checked as the action is, and triggering it.
QAction* menuEntry(QMenu* menu, QAction* target, const QString& caption)
{
    auto* entry = menu->addAction(caption);
    entry->setObjectName(QStringLiteral("Menu") + target->objectName());
    entry->setShortcut(target->shortcut());
    entry->setShortcutContext(Qt::WidgetShortcut); // the action itself keeps the window's shortcut
    auto follow = [entry, target]() {
        entry->setEnabled(target->isEnabled());
        entry->setVisible(target->isVisible());
        entry->setCheckable(target->isCheckable());
        entry->setChecked(target->isChecked());
    };
    follow();
    QObject::connect(target, &QAction::changed, entry, follow);
    QObject::connect(entry, &QAction::triggered, target, [target]() { target->trigger(); });
    return entry;
}

} // namespace

// Called once from FormCreate.
void TMainNavi::buildMenuActions()
{
    using Handler = void (TMainNavi::*)();
    const std::pair<const char*, Handler> handlers[] = {
        {"ActionFullScreen", &TMainNavi::ActionFullScreenExecute},
        {"ActionZoomInc", &TMainNavi::ActionZoomIncExecute},
        {"ActionZoomDec", &TMainNavi::ActionZoomDecExecute},
        {"ActionClearCache", &TMainNavi::ActionClearCacheExecute},
        {"ActionPriceFile", &TMainNavi::ActionPriceFileExecute},
        {"ActionUpdateApp", &TMainNavi::ActionUpdateAppExecute},
        {"ActionCart", &TMainNavi::ActionCartExecute},
        {"ActionHome", &TMainNavi::ActionHomeExecute},
        {"ActionStartAgain", &TMainNavi::ActionStartAgainExecute},
        {"ActionDisconnect", &TMainNavi::ActionDisconnectExecute},
        {"ActionMobileMenuOpen", &TMainNavi::ActionMobileMenuOpenExecute},
    };
    for (const auto& [name, handler] : handlers)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, context = QByteArray("TMainNavi.") + name + "Execute", handler = handler]() {
            guarded(context.constData(), [this, handler]() { (this->*handler)(); });
        });
    // Commands that open a popup of a later screen.
    const std::pair<const char*, const char*> popups[] = {
        {"ActionMyAccount", "TCtrlPopupMyAccount"},  {"ActionMyOrders", "TCtrlMyOrders"},
        {"ActionCgu", "TCtrlPopupCgu"},              {"ActionCgv", "TCtrlPopupCgv"},
        {"ActionShopInfo", "TCtrlPopupShopInfo"},    {"ActionPrivacyPolicy", "TCtrlPopupWebBrowserPrivacyPolicy"},
    };
    // The shell's own popups behind the commands: the shop's terms of service
    // and of sale (read only from the command), the shop's details, the
    // "more" menu of the tool bar, the start-again question and the mobile
    // menu. Screens still to come register theirs as they land.
    setPopupOpener(QStringLiteral("TCtrlPopupCgu"), [this]() { openPopupCgu(this); });
    setPopupOpener(QStringLiteral("TCtrlPopupCgv"), [this]() { openPopupCgv(this); });
    setPopupOpener(QStringLiteral("TCtrlPopupShopInfo"), [this]() { openPopupShopInfo(this); });
    setPopupOpener(QStringLiteral("TCtrlPopupHelp"), [this]() { openPopupHelp(this); });
    setPopupOpener(QStringLiteral("TCtrlPopupBackHome"), [this]() { openPopupBackHome(this); });
    setPopupOpener(QStringLiteral("TCtrlMobileMenu"), [this]() { openMobileMenu(this); });
    for (const auto& [name, popupClass] : popups)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, context = QByteArray("TMainNavi.") + name + "Execute", popupClass = popupClass]() {
            guarded(context.constData(),
                    [this, popupClass]() { popupOpenByClass(QString::fromLatin1(popupClass)); });
        });
    connect(action(QStringLiteral("ActionLang")), &QAction::triggered, this,
            [this]() { guarded("TMainNavi.ActionLangExecute", [this]() { langPopupOpen(TCtrlPopupLangMode::LangChoose); }); });
    connect(action(QStringLiteral("ActionLangKiosk")), &QAction::triggered, this, [this]() {
        guarded("TMainNavi.ActionLangKioskExecute", [this]() { langPopupOpen(TCtrlPopupLangMode::LangChooseForKiosk); });
    });
    connect(action(QStringLiteral("ActionOSXhideApp")), &QAction::triggered, this, [this]() { showMinimized(); });
    connect(action(QStringLiteral("ActionOSXshowAll")), &QAction::triggered, this, [this]() { showNormal(); });
    if (auto* menuButton = findChild<QToolButton*>(QStringLiteral("ButtonToolBarMenu")))
        connect(menuButton, &QToolButton::clicked, this,
                [this]() { guarded("TMainNavi.ButtonToolBarMenuClick", [this]() { ButtonToolBarMenuClick(); }); });

    // Ctrl+Q quits on every desktop (the platform's own quit key may be
    // none, as on a bare X11 session).
    action(QStringLiteral("ActionExitApp"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    new TToolBarResizeWatch(findChild<QWidget*>(QStringLiteral("LayoutAppContent")), [this]() { topToolBarResize(); });
    mainMenuCreate();
    putToolbarButtonsBackInOrder();
}

// ---- availability -------------------------------------------------------------

void TMainNavi::actionsRulesApply()
{
    TActionRuleState state;
    const std::shared_ptr<TShopInfo> shop = GetWebSvcShopInfo();
    const TKDUseMode useMode = KDUseMode();
    state.connected = shop != nullptr;
    state.kioskUse = useMode == TKDUseMode::Kiosk;
    state.mobileUse = useMode == TKDUseMode::Mobile;
    state.mobileDesign = fDesign == qdrd_mobile;
    state.serverOffline = fCfg != nullptr && fCfg->ServerOffline();
    state.commonLoaded = shop != nullptr && shop->CommonLoaded();
    state.allProductsVisible = getProductVisibility(pvt_all) == pvm_visible;
    if (state.commonLoaded) {
        state.hasCgu = !GetWebSvcPhotographerCgu().isEmpty();
        state.hasCgv = !GetWebSvcPhotographerCgv().isEmpty();
        state.hasPriceFile = !GetWebSvcPhotographerPriceFilepath().isEmpty();
        Photographe2* shopRecord = GetWebSvcPhotographer();
        state.hasPrivacyUrl = shopRecord != nullptr && !shopRecord->PolitiqueConfidentialiteUrl().isEmpty();
    }
    state.updateSupported = false; // no installer on this platform
    state.orderExists = fOrder != nullptr;
    state.orderUsed = fOrder != nullptr && fOrder->isUsed();
    state.orderFilled = fOrder != nullptr && fOrder->isFilled();
    state.appHidden = isMinimized();

    for (const QString& name : TActionRules::RuledActions())
        if (const std::optional<bool> on = TActionRules::IsOn(name, state))
            setActionActivatedStatus(name, *on);
    QAction* cart = action(QStringLiteral("ActionCart"));
    if (cart->isVisible() && fOrder != nullptr) {
        // Without the shop's prices the form's "-.--" stays.
        if (const QString total = cartTotalText(); !total.isEmpty())
            cart->setText(total);
    }
    if (fMainMenuApp != nullptr)
        fMainMenuApp->setVisible(fDesign == qdrd_home);
}

// ---- popups of later screens -------------------------------------------------

void TMainNavi::setPopupOpener(const QString& popupClass, std::function<void()> opener)
{
    if (opener)
        fPopupOpeners[popupClass] = std::move(opener);
    else
        fPopupOpeners.erase(popupClass);
}

void TMainNavi::popupOpenByClass(const QString& popupClass)
{
    auto it = fPopupOpeners.find(popupClass);
    if (it == fPopupOpeners.end()) {
        debugTrace(QStringLiteral("TMainNavi.popupOpenByClass: %s not available"), {popupClass});
        throw EToDo();
    }
    it->second();
}

namespace {

// The tool bar's commands that fold into the menu button's list on a narrow
// window of the home design, and the width below which they fold.
// Below the second width, the language and my orders fold too, so that the
// menu button and the whole cart keep their size beside the logo.
const char* const FoldableToolBarButtons[] = {"ButtonToolBarSave",   "ButtonToolBarLoad", "ButtonToolBarUpdate",
                                              "ButtonToolBarPrices", "ButtonToolBarCG",   "ButtonToolBarCGV",
                                              "ButtonToolBarLang",   "ButtonToolBarMyOrders"};
const char* const FoldableToolBarActions[] = {"ActionSaveOrder", "ActionLoadOrder", "ActionUpdateApp", "ActionPriceFile",
                                              "ActionCgu",       "ActionCgv",       "ActionLang",      "ActionMyOrders"};
constexpr int FoldedFirstLevel = 6;
constexpr float ToolBarFoldWidth = 900;
constexpr float ToolBarFoldAllWidth = 600;
constexpr const char* ToolBarFoldedProperty = "toolBarFolded";

} // namespace

void TMainNavi::ButtonToolBarMenuClick()
{
    auto* bar = findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"));
    if (bar == nullptr || !bar->property(ToolBarFoldedProperty).toBool()) {
        popupOpenByClass(QStringLiteral("TCtrlPopupHelp"));
        return;
    }
    // Folded: the commands the bar has no room for, then the help popup.
    auto* button = findChild<QToolButton*>(QStringLiteral("ButtonToolBarMenu"));
    auto* menu = findChild<QMenu*>(QStringLiteral("MenuToolBarFolded"));
    if (menu == nullptr) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("MenuToolBarFolded"));
    }
    menu->clear();
    const int level = bar->property(ToolBarFoldedProperty).toInt();
    int index = 0;
    for (const char* name : FoldableToolBarActions)
        if (QAction* folded = action(QString::fromLatin1(name));
            index++ < (level > 1 ? 8 : FoldedFirstLevel) && folded != nullptr && folded->isVisible())
            menu->addAction(folded);
    if (!menu->isEmpty())
        menu->addSeparator();
    QAction* more = menu->addAction(button != nullptr ? button->text() : QStringLiteral("Help"));
    more->setObjectName(QStringLiteral("ActionToolBarFoldedMore"));
    connect(more, &QAction::triggered, this, [this]() {
        guarded("TMainNavi.ButtonToolBarMenuClick", [this]() { popupOpenByClass(QStringLiteral("TCtrlPopupHelp")); });
    });
    menu->popup(button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint(0, 0)));
}

// ---- the application menu -----------------------------------------------------

void TMainNavi::mainMenuCreate()
{
    if (fMainMenuApp != nullptr)
        throw std::runtime_error("TMainNavi.mainMenuCreate already called");
    fMainMenuApp = new QMenuBar(this);
    fMainMenuApp->setObjectName(QStringLiteral("MainMenuApp"));
    QMenu* app = fMainMenuApp->addMenu(TAppTools::GetAppNameStr());
    app->setObjectName(QStringLiteral("MenuApp"));
    menuEntry(app, action(QStringLiteral("ActionMyAccount")), ltxtMyAccount.Text());
    QMenu* navigation = app->addMenu(ltxtAndNavigation.Text());
    navigation->setObjectName(QStringLiteral("MenuNavigation"));
    menuEntry(navigation, action(QStringLiteral("ActionNextStep")), ltxtNextStep.Text());
    menuEntry(navigation, action(QStringLiteral("ActionPreviousStep")), ltxtGoBack.Text());
    menuEntry(navigation, action(QStringLiteral("ActionCancelOrder")), ltxtAbandonThisOrder.Text());
    menuEntry(navigation, action(QStringLiteral("ActionDisconnect")), ltxtDisconnect.Text());
    QMenu* display = app->addMenu(ltxtAndDisplay.Text());
    display->setObjectName(QStringLiteral("MenuDisplay"));
    menuEntry(display, action(QStringLiteral("ActionFullScreen")), ltxtFullScreen.Text());
    display->addSeparator();
    menuEntry(display, action(QStringLiteral("ActionZoomInc")), ltxtZoomPlus.Text());
    menuEntry(display, action(QStringLiteral("ActionZoomDec")), ltxtZoomMinus.Text());
    app->addSeparator();
    menuEntry(app, action(QStringLiteral("ActionExitApp")), ltxtExitApplication.Text());
    setMenuBar(fMainMenuApp);
    fMainMenuApp->setVisible(fDesign == qdrd_home);
}

void TMainNavi::mainMenuUpdate()
{
    if (fMainMenuApp != nullptr) {
        setMenuBar(nullptr); // frees the old bar
        fMainMenuApp = nullptr;
    }
    mainMenuCreate();
}

// ---- commands -----------------------------------------------------------------

// The use mode that full screen switches to; applied to the settings, the
// window and the design.
void TMainNavi::ActionFullScreenExecute()
{
    const TKDUseMode mode = KDUseMode();
    if (mode == TKDUseMode::Kiosk || mode == TKDUseMode::Mobile)
        throw std::runtime_error("TMainNavi.ActionFullScreenExecute: unexpected call");
    QAction* fullScreen = action(QStringLiteral("ActionFullScreen"));
    // The action's check state has already flipped when it was triggered:
    // checked now means the customer asked for full screen.
    TKDUseMode next;
    if (!fullScreen->isChecked())
        next = mode == TKDUseMode::FullTouchScreen ? TKDUseMode::TouchScreen : TKDUseMode::Std;
    else
        next = mode == TKDUseMode::TouchScreen ? TKDUseMode::FullTouchScreen : TKDUseMode::FullScreen;
    if (fCfg != nullptr)
        fCfg->SetKDuseMode(next);
    const bool full = next == TKDUseMode::FullScreen || next == TKDUseMode::FullTouchScreen;
    fullScreen->setChecked(full);
    if (full)
        showFullScreen();
    else
        showNormal();
    QDRdesignCalc();
    putToolbarButtonsBackInOrder();
}

void TMainNavi::ActionZoomIncExecute()
{
    SetZoomFactor(fZoomFactor + 10);
}

void TMainNavi::ActionZoomDecExecute()
{
    SetZoomFactor(fZoomFactor - 10);
}

void TMainNavi::ActionClearCacheExecute()
{
    if (fCfg != nullptr) {
        fCfg->getPopupHelpOpenedList().clear();
        fCfg->SetPopupHelpOpened(QString());
    }
    if (fBitmapCache)
        fBitmapCache->memoryDebugDump();
    memoryCleanUp();
    throw EUser(QStringLiteral("Cache cleared !"));
}

// The price list comes from the shop's service: it is opened with the
// desktop only as a plain-named document of an allowed type lying in the
// application's cache folder.
void TMainNavi::ActionPriceFileExecute()
{
    const QString path = GetWebSvcPhotographerPriceFilepath();
    const QFileInfo file(path);
    const QString cache = fCfg != nullptr ? QFileInfo(fCfg->CachePath()).canonicalFilePath() : QString();
    const QString real = file.canonicalFilePath();
    const bool safe = !path.isEmpty() && TFileTools::IsSafeName(file.fileName())
                      && PriceFileTypes.contains(file.suffix().toLower()) && !cache.isEmpty() && !real.isEmpty()
                      && real.startsWith(cache + QLatin1Char('/')) && file.isFile() && !file.isSymLink();
    if (!safe) {
        warnTrace(QStringLiteral("TMainNavi.ActionPriceFileExecute: refused to open %s"), {path});
        throw EUser(QStringLiteral("The price list cannot be opened."));
    }
    infoTrace(QStringLiteral("open price file in : %s"), {real});
    const QUrl url = QUrl::fromLocalFile(real);
    const bool opened = fOptions.urlOpener ? fOptions.urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        throw EUser(QStringLiteral("The price list cannot be opened."));
}

void TMainNavi::ActionUpdateAppExecute()
{
    throw std::runtime_error("TMainNavi.ActionUpdateAppExecute: not supported on this platform");
}

void TMainNavi::ActionCartExecute()
{
    setWorkflowType(TWorkflowNone);
    goWorkflowStep(stepOf("TCtrlShoppingCart"), true);
    EventObservedRaise(moe_cartEmptiedOrReloaded, {});
}

void TMainNavi::ActionHomeExecute()
{
    goWorkflowStep(stepOf("TCtrlTileChoiceHomeProducts"), true);
}

void TMainNavi::ActionStartAgainExecute()
{
    QAction* cancel = action(QStringLiteral("ActionCancelOrder"));
    if (cancel->isEnabled() && cancel->isVisible())
        popupOpenByClass(QStringLiteral("TCtrlPopupBackHome"));
    else
        ActionHomeExecute();
}

void TMainNavi::ActionDisconnectExecute()
{
    auto* bar = findChild<QWidget*>(QStringLiteral("TopToolBar"));
    if (GetWebSvcShopInfo() == nullptr || bar == nullptr || !bar->isEnabled())
        return;
    popupCloseAll();
    const TWorkflowStep connec = stepOf("TCtrlConnec");
    setWorkflowStepVisible(connec, true);
    goWorkflowStep(connec, true);
}

// The top popup, else the step, may handle the mobile menu button itself.
void TMainNavi::ActionMobileMenuOpenExecute()
{
    bool handled = false;
    if (IMainPopupControllerPtr top = popupShownGet(0))
        handled = top->TopBarBtnMenuClick();
    else if (fActiveStep)
        handled = fActiveStep->TopBarBtnMenuClick();
    if (!handled)
        popupOpenByClass(QStringLiteral("TCtrlMobileMenu"));
}

// ---- tool bar -----------------------------------------------------------------

void TMainNavi::putToolbarButtonsBackInOrder()
{
    auto* bar = findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"));
    auto* row = bar != nullptr ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
    if (row == nullptr)
        return;
    // Left group, a gap, then My orders and the cart at the right edge.
    static const char* const order[] = {"ButtonToolBarSave", "ButtonToolBarLoad",     "ButtonToolBarUpdate",
                                        "ButtonToolBarPrices", "ButtonToolBarCG",     "ButtonToolBarCGV",
                                        "ButtonToolBarMenu", "ButtonToolBarLang",     nullptr,
                                        "ButtonToolBarMyOrders", "ButtonToolBarCart"};
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    for (const char* name : order) {
        if (name == nullptr) {
            row->addSpacing(24);
            continue;
        }
        if (auto* button = bar->findChild<QWidget*>(QString::fromLatin1(name)))
            row->addWidget(button);
    }
}

// Narrower than its reference width, the tool bar shrinks to fit.
void TMainNavi::topToolBarResize()
{
    auto* bar = findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"));
    auto* content = findChild<QWidget*>(QStringLiteral("LayoutAppContent"));
    if (bar == nullptr || content == nullptr)
        return;
    const float width = static_cast<float>(content->width());
    // A narrow window of the home design folds the left group's commands
    // into the menu button rather than shrinking every button past reading.
    const int level = fDesign != qdrd_home ? 0 : width < ToolBarFoldAllWidth ? 2 : width < ToolBarFoldWidth ? 1 : 0;
    if (bar->property(ToolBarFoldedProperty).toInt() != level) {
        bar->setProperty(ToolBarFoldedProperty, level);
        int index = 0;
        for (const char* name : FoldableToolBarButtons)
            platform::setButtonFolded(bar->findChild<QAbstractButton*>(QString::fromLatin1(name)),
                                      index++ < (level > 1 ? 8 : level > 0 ? FoldedFirstLevel : 0));
        updateTopBarInfo();
    }
    // Folded, what is left fits at its own size.
    const float reference = fDesign == qdrd_mobile ? 600 : 1200;
    const float scale = level == 0 && width < reference ? width / reference : 1;
    if (scale == fTopToolBarScale)
        return;
    fTopToolBarScale = scale;
    platform::applyScale(bar, scale);
}

void TMainNavi::LayoutAppContentResize()
{
    topToolBarResize();
    breadCrumbBarResize();
    popupResize();
}
