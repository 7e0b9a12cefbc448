// The main window's link to the shop: where the service is, who asks, the
// catalogue of the connected shop, the connection mode that follows from it,
// the use mode and screen design, the connection status and the reactions to
// connecting and disconnecting.
#include "shell/main/MainNavi.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/settings/KioskCodeDefault.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/ServiceRecords.h"
#include "interfaces/service/VXTLabService.h"
#include "order/catalog/CatalogLists.h"
#include "order/backup/OrderBackup.h"
#include "order/catalog/TarifList.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/net/NetHttp.h"
#include "service/soap/WebSvcAsker.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/navigation/WorkflowTable.h"

#include <QAction>
#include <QFile>
#include <QMetaEnum>
#include <QUrl>

#include <cmath>
#include <stdexcept>

namespace {

// The partner's order-transfer server, whose customers must accept the terms
// of use, and the Japanese regional server (production and test).
const QStringList PartnerServerRoots = {
    QStringLiteral("https://transfer.partner-lab.example/"), QStringLiteral("http://transfer.partner-lab.example/"),
    QStringLiteral("https://192.0.2.41/"), QStringLiteral("http://192.0.2.41/")};
const QStringList JapanServerRoots = {QStringLiteral("https://jp.quindra-lab.example/"),
                                      QStringLiteral("https://jp-test.quindra-lab.example/")};

bool startsWithAny(const QString& url, const QStringList& roots)
{
    const QString lower = url.toLower();
    for (const QString& root : roots)
        if (lower.startsWith(root))
            return true;
    return false;
}

// A value unknown to the enum has no key, which gives an empty name.
QString useModeName(TKDUseMode mode)
{
    return QString::fromLatin1(QMetaEnum::fromType<TKDUseMode>().valueToKey(int(mode)));
}

// The kiosk letter of the customer record ("I", "L", "O", or another).
QChar kioskLetter(const QDRconsumer2& boot)
{
    return QChar(char16_t(boot.BorneModeCommunication()));
}

} // namespace

// ---- endpoint and requester --------------------------------------------------

std::shared_ptr<IVXTLabService> TMainNavi::GetWebSvcVXT()
{
    throw std::runtime_error("TMainNavi.GetWebSvcVXT: not implemented");
}

// A null proxy is ignored. The root is set before the trace, so the endpoint logged is the one
// that follows from the current setting.
void TMainNavi::WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy)
{
    if (!proxy)
        return;
    proxy->SetServiceRoot(WebSvcRootUrl());
    infoTrace(QStringLiteral("Connecting to webService: ") + proxy->EndpointUrl());
}

// Without a configuration the address is empty, which matches neither the partner's nor the
// Japanese roots.
QString TMainNavi::WebSvcRootUrl()
{
    return fCfg != nullptr ? fCfg->ServerUrl() : QString();
}

// An unchanged address leaves the open service alone. A new one is stored first and the service
// closed afterwards, so that whatever opens next finds the new address in the settings.
void TMainNavi::SetWebSvcRootUrl(const QString& url)
{
    if (fCfg == nullptr || url == fCfg->ServerUrl())
        return;
    fCfg->SetServerUrl(url);
    TThreadTaskQueueWithoutThread::WebSvcVXTclose();
}

// Builds the requester anew from the stored login and password. The old one goes first, so without
// a configuration none is left behind with former credentials.
void TMainNavi::WebSvcAskerInit()
{
    fWebSvcAsker.reset();
    if (fCfg == nullptr)
        return;
    // Without a login there is no password to ask the credential store for.
    const QString login = fCfg->Login();
    fWebSvcAsker = TWebSvcAsker::Create(login, login.isEmpty() ? QString() : fCfg->Password());
}

QString TMainNavi::GetWebSvcAskerClearLogin()
{
    return fCfg != nullptr ? fCfg->Login() : QString();
}

QString TMainNavi::GetWebSvcAskerClearPassword()
{
    return fCfg != nullptr ? fCfg->Password() : QString();
}

// The login is kept in two places, the settings and the live requester, and both must change
// together. Either may be absent. The requester is updated in place and not created here, so a
// login set before WebSvcAskerInit reaches it through the settings.
void TMainNavi::SetWebSvcAskerClearLogin(const QString& login)
{
    if (fCfg != nullptr)
        fCfg->SetLogin(login);
    if (fWebSvcAsker)
        TWebSvcAsker::SetClearLogin(*fWebSvcAsker, login);
}

// Follows the same rule as the login: the settings and the requester, if there is one, receive the
// same password.
void TMainNavi::SetWebSvcAskerClearPassword(const QString& password)
{
    if (fCfg != nullptr)
        fCfg->SetPassword(password);
    if (fWebSvcAsker)
        TWebSvcAsker::SetClearPassword(*fWebSvcAsker, password);
}

// ---- modes -------------------------------------------------------------------

bool TMainNavi::IsKiosk()
{
    return KDUseMode() == TKDUseMode::Kiosk;
}

// A missing configuration counts as a server that is not offline.
bool TMainNavi::IsTxlOffline()
{
    return fCfg != nullptr && fCfg->ServerOffline();
}

// Judged from the server address alone, so it can be asked before any catalogue is there.
bool TMainNavi::isCguMandatory()
{
    return startsWithAny(WebSvcRootUrl(), PartnerServerRoots);
}

bool TMainNavi::isJapanAddressStyle()
{
    return isJapanAddressStyle(Lang());
}

// The server address decides first, the shop's currency only after it. On a Japanese server the
// answer is yes, except in developer mode, where the language must be "JA" too: developer mode
// with "fr" gives false and the currency is not looked at.
bool TMainNavi::isJapanAddressStyle(const QString& languageCode)
{
    const bool devMode = GetDevMode();
    if (startsWithAny(WebSvcRootUrl(), JapanServerRoots))
        return !devMode || languageCode.toUpper() == QStringLiteral("JA");
    // On other servers the currency counts only offline or in developer mode. An ordinary online
    // shop is answered here with false, even if it sells in yen.
    if (!(IsTxlOffline() || devMode))
        return false;
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    // The currency belongs to the common part of the catalogue, so until that part is loaded the
    // answer is false and may change later.
    if (!root || !root->CommonLoaded())
        return false;
    const Monnaie2* currency = root->Common()->GetCurrency();
    return currency != nullptr && currency->Code().toUpper() == QStringLiteral("JPY");
}

void TMainNavi::SetKDUseMode(TKDUseMode mode)
{
    // Compared before the new mode is stored; afterwards the change could no longer be seen.
    // Setting kiosk use again while it is already on therefore does not repeat the warning.
    const bool becomesKiosk = mode == TKDUseMode::Kiosk && KDUseMode() != TKDUseMode::Kiosk;
    if (fCfg != nullptr)
        fCfg->SetKDuseMode(mode);
    if (becomesKiosk && fCfg != nullptr && KioskCodeIsBuiltIn(fCfg->KioskDefaultCode()))
        warnTrace(QStringLiteral("Kiosk use with the built-in kiosk code: set the setting KioskDefaultCode "
                                 "to a code of this shop's own"));
    // Called even when the mode stays the same, so the window and its actions are brought back in
    // line with it.
    useModeChanged();
}

// Applies only what concerns the window itself: full screen for three of the modes, and no exit
// action in kiosk use. useModeChanged calls it first and then handles the design and the other
// actions.
void TMainNavi::useModeWindowApply()
{
    const TKDUseMode mode = KDUseMode();
    const bool kiosk = mode == TKDUseMode::Kiosk;
    const bool fullScreen = mode == TKDUseMode::FullScreen || mode == TKDUseMode::FullTouchScreen || kiosk;
    // The state only: a window not shown yet opens in it.
    setWindowState(fullScreen ? (windowState() | Qt::WindowFullScreen) : (windowState() & ~Qt::WindowFullScreen));
    action(QStringLiteral("ActionFullScreen"))->setChecked(fullScreen);
    platform::setActionActivated(action(QStringLiteral("ActionExitApp")), !kiosk);
}

void TMainNavi::useModeChanged()
{
    const TKDUseMode mode = KDUseMode();
    const bool kiosk = mode == TKDUseMode::Kiosk;
    useModeWindowApply();
    // A kiosk user must not leave full screen, so the switch is off there, as it is in mobile use.
    platform::setActionActivated(action(QStringLiteral("ActionFullScreen")), !kiosk && mode != TKDUseMode::Mobile);

    TQDRdesign design = qdrd_home;
    if (kiosk)
        design = qdrd_kiosk;
    else if (mode == TKDUseMode::Mobile)
        design = qdrd_mobile;
    // The design is worked out here only to notice a change. FullScreen and FullTouchScreen both
    // give qdrd_home, so going from one to the other raises no event. When there is a change,
    // QDRdesignCalc comes before the event, so that observers find the design already
    // recalculated.
    if (design != fDesign) {
        QDRdesignCalc();
        EventObservedRaise(moe_QDRdesign);
    }
    // Reads fDesign and not the local value, so it has to stay after the recalculation.
    platform::setActionActivated(action(QStringLiteral("ActionLangKiosk")), fDesign != qdrd_mobile);
    updateTopBarInfo();
}

// ---- catalogue and connection ----------------------------------------------

// The connection mode is decided before anything is dropped: a kiosk that
// must be online and is not refuses the catalogue and leaves the window,
// its order and its workflow data as they were.
void TMainNavi::SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online)
{
    // The order, the window state and the actions are changed below, so the thread is checked
    // before anything else.
    TCtrlScreenBase::mainThreadCheck();
    QDRconsumer2* boot = shopInfo ? shopInfo->Consumer() : nullptr;
    KDConnectionModeValue mode = 11;
    if (boot != nullptr) {
        const QChar letter = kioskLetter(*boot);
        if (letter == QLatin1Char('I')) {
            if (!online) {
                // The refused catalogue is not going to be stored, so its load is stopped before
                // the exception leaves.
                shopInfo->productInfoLoadCancel();
                throw Econnection(ltxtTheInternetConnectionIsNotAvailableThisKiosk);
            }
            mode = 20;
        } else if (letter == QLatin1Char('L')) {
            mode = 21;
        } else if (letter == QLatin1Char('O')) {
            mode = 22;
        } else {
            mode = online ? 10 : 11;
        }
    }

    if (fOrder) {
        // The empty order that stands in before the first connection was
        // never the customer's: it must not delete the order a crash left
        // in the backup, which the connection is about to reload.
        if (fOrder->Dirty() && fOrder->isUsed() && fCfg != nullptr) {
            // A backup that fails is traced and no more: it must not keep the window from changing
            // or dropping its catalogue.
            try {
                TOrderBackup::SaveOrDelete(*fOrder, fCfg->GetFileOrderBackupPath());
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TMainNavi.SetWebSvcShopInfo: order backup"), &e);
            }
        }
        // Every screen may go on asking for the order: an empty one stands in.
        fOrder = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
        platform::setActionActivated(action(QStringLiteral("ActionCancelOrder")), false);
    }
    // The products' data go; the picture data source stays for the whole run.
    workflowDataClear();
    // The previous catalogue goes (its background load with it), unless it
    // is handed over again.
    if (boot == nullptr || GetWebSvcShopInfo() != shopInfo)
        TMainFrameNeutral::SetWebSvcShopInfo(nullptr, false);
    // Stays false while the use mode is changed below, and takes its real value only once the new
    // catalogue is stored.
    fOnline = false;

    fConnectionMode = mode;
    // A disconnection ends here, with mode 11 and offline. The use mode is left as it is, so a
    // kiosk without a catalogue is still a kiosk.
    if (boot == nullptr)
        return;
    // The use mode follows the connection mode only across the kiosk border. A kiosk record forces
    // kiosk use, and an ordinary record ends it with FullTouchScreen, whatever mode came before
    // the kiosk. With mode 10 and Mobile neither branch applies and Mobile stays.
    if (mode >= 20 && KDUseMode() != TKDUseMode::Kiosk)
        SetKDUseMode(TKDUseMode::Kiosk);
    else if (mode < 20 && KDUseMode() == TKDUseMode::Kiosk)
        SetKDUseMode(TKDUseMode::FullTouchScreen);

    TMainFrameNeutral::SetWebSvcShopInfo(shopInfo, online);
    fOnline = online;
    infoTrace(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Consumer = ID : %d"), {boot->Id()});
    infoTrace(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Photographer = ID : %d / Name: %s"),
              {boot->PhotographeId(), boot->ShopName()});
    infoTrace(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Use mode = %s"), {useModeName(KDUseMode())});
    infoTrace(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Connection mode = %d"), {int(mode)});
    fLanguageToCheck = true;
}

// Expects SetWebSvcShopInfo to have stored the catalogue already. It opens the actions of a
// connected window, starts loading the products, puts a fresh order in place and, if a backup file
// exists, queues the reload of that order until the products are there.
void TMainNavi::onCtrlConnected()
{
    const bool mobile = fDesign == qdrd_mobile;
    const bool kiosk = IsKiosk();
    const bool offlineServer = IsTxlOffline();
    platform::setActionActivated(action(QStringLiteral("ActionStartAgain")), true);
    platform::setActionActivated(action(QStringLiteral("ActionUpdateApp")),
                                 !mobile && !kiosk && TConfig::GetUpdateInstallOSsupported() && !offlineServer);
    platform::setActionActivated(action(QStringLiteral("ActionMyOrders")), !kiosk && !offlineServer);
    platform::setActionActivated(action(QStringLiteral("ActionMyAccount")), !kiosk);
    platform::setActionActivated(action(QStringLiteral("ActionDisconnect")), !kiosk);
    platform::setActionActivated(action(QStringLiteral("ActionLangKiosk")), !mobile);

    onProductVisibilityChanged();
    // Started before the reload is queued below, because that call waits for the products this
    // load brings.
    if (std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo())
        root->productInfoLoad(this);

    const QString backup = fCfg != nullptr ? fCfg->GetFileOrderBackupPath() : QString();
    // Looked up before orderReset runs, so the flag tells whether a file was there when the
    // connection was made. An empty path counts as no backup.
    fOrderLoadAsking = !backup.isEmpty() && QFile::exists(backup);
    debugTrace(fOrderLoadAsking ? QStringLiteral("TMainNavi.onCtrlConnected: order to reload")
                                : QStringLiteral("TMainNavi.onCtrlConnected: no order to reload"));
    // This first reset does not reload anything; the queued call below passes true once the
    // catalogue is complete.
    orderReset(false);

    setConnectionStatus(IsOnline() ? 17 : 18);
    updateTopBarInfo();

    if (fOrderLoadAsking) {
        // A second connection may find the reload of the first still waiting. It is asked to
        // cancel, so that two reloads do not compete for the same file.
        if (fOrderLoadTask)
            fOrderLoadTask->CancelAsk(false);
        // Retried by the queue while the catalogue loads; a catalogue that
        // failed or whose load ended without every product leaves the backup
        // file where it is and the window unlocked.
        fOrderLoadTask = GuiQueueAddCall(
            [this]() {
                popupNoneCheck();
                // There are three outcomes. When pvt_all is visible the order is reloaded. When
                // the catalogue is gone, a family is in error or the load ended without pvt_all
                // visible, the reload is given up. Otherwise ETaskNotReady sends the call back to
                // the queue for another try.
                if (getProductVisibility(pvt_all) != pvm_visible) {
                    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
                    // The visibility is read again after productInfoLoaded, so products that
                    // became visible since the test above are not taken for a failure.
                    bool failed = !root || (root->productInfoLoaded() && getProductVisibility(pvt_all) != pvm_visible);
                    for (TProductVisibilityType family : {pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book})
                        failed = failed || getProductVisibility(family) == pvm_error;
                    if (!failed)
                        throw ETaskNotReady(QStringLiteral("Waiting shop information"));
                    warnTrace(QStringLiteral("TMainNavi.onCtrlConnected: order reload given up, the catalogue is incomplete"));
                    // The flag must fall on every way out except the retry, where an order is
                    // still expected.
                    fOrderLoadAsking = false;
                    return;
                }
                GuiWaitLock();
                // The unlock is written on both paths: an exception from the reload would
                // otherwise leave the window locked. It is rethrown, so the queue still learns of
                // the failure.
                try {
                    orderReset(true);
                } catch (...) {
                    GuiWaitUnlock();
                    fOrderLoadAsking = false;
                    throw;
                }
                GuiWaitUnlock();
                fOrderLoadAsking = false;
            },
            true);
    }
}

// Undoes onCtrlConnected. Background work is stopped first, then the actions and product families
// are switched off, and the catalogue goes last, because the steps before it may still look at it.
void TMainNavi::onCtrlDisconnected()
{
    if (std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo())
        root->productInfoLoadCancel();
    // The waiting reload is cancelled before the catalogue goes; it has no business with the empty
    // order that follows.
    if (fOrderLoadTask) {
        fOrderLoadTask->CancelAsk(false);
        fOrderLoadTask.reset();
    }
    fOrderLoadAsking = false;
    setActionsActivated({QStringLiteral("ActionStartAgain"), QStringLiteral("ActionSaveOrder"), QStringLiteral("ActionLoadOrder"),
                         QStringLiteral("ActionUpdateApp"), QStringLiteral("ActionPriceFile"), QStringLiteral("ActionMyOrders"),
                         QStringLiteral("ActionCart"), QStringLiteral("ActionCgu"), QStringLiteral("ActionCgv"),
                         QStringLiteral("ActionPrivacyPolicy"), QStringLiteral("ActionMyAccount"),
                         QStringLiteral("ActionDisconnect"), QStringLiteral("ActionShopInfo")},
                        false);
    // The workflow is held back to the connection step. If the table has no such step, the limit
    // stays as it was.
    if (const TWorkflowStep connec = TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")))
        setWorkflowStepMax(connec);
    setConnectionStatus(19);
    // The families shown belonged to the catalogue that goes: left visible,
    // the next connection would take its catalogue, not yet loaded, for one
    // without any product. The whole goes first, so that no family's change
    // looks at a cart switched off and a catalogue going.
    for (const TProductVisibilityType family : {pvt_all, pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book}) {
        // A family with no recorded state, or one already hidden, is passed over, so that no
        // change is announced where there is none.
        const auto it = fProductVisibility.find(family);
        if (it != fProductVisibility.end() && it->second != pvm_hidden)
            setProductVisibility(family, pvm_hidden);
    }
    // Saves or deletes the backup of a used and changed order, puts an empty one in its place and
    // sets the connection mode back to 11.
    SetWebSvcShopInfo(nullptr, false);
    // No order is left behind for the screens to stumble on.
    if (!fOrder)
        fOrder = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
    updateTopBarInfo();
}

// The address is checked in full before anything is stored, so a refused one leaves the settings,
// the use mode and the open service untouched.
void TMainNavi::OnCtrlConnecOtherInfo(const QString& url, TKDUseMode useMode)
{
    const bool https = url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    const bool http = url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (!https && !http)
        throw EUser(QStringLiteral("Server url is invalid: it should start with 'http://' or 'https://'"));
    // The customer's password travels with every call: in clear only where
    // nothing leaves this machine.
    if (http && !TNetHttp::IsLoopbackHost(QUrl(url).host()))
        throw EUser(QStringLiteral("Server url is invalid: a server outside this computer must be reached with 'https://'"));
    QString stored = url;
    if (!stored.endsWith(QLatin1Char('/')))
        stored += QLatin1Char('/');
    if (fCfg != nullptr)
        fCfg->SetServerUrl(stored);
    SetKDUseMode(useMode);
    // Comes after the address is stored. Unlike SetWebSvcRootUrl, this closes the service even
    // when the address is the same as before.
    TThreadTaskQueueWithoutThread::WebSvcVXTclose();
    setConnectionStatus(20);
}

// Only the ordinary modes may be exchanged here, 10 for online and 11 for offline. The kiosk modes
// come from the consumer record, and asking for one throws before anything changes.
void TMainNavi::onCtrlImgSendChangeConnectionMode(KDConnectionModeValue mode)
{
    if (mode != 10 && mode != 11)
        throw std::runtime_error("TMainNavi.onCtrlImgSendChangeConnectionMode: unexpected mode");
    // The mode, the online flag and the status change together inside one call, so that they
    // agree: 10 gives online and status 17, 11 gives offline and status 18.
    TThreadTaskQueueWithoutThread::MainThreadSynchro([this, mode]() {
        fConnectionMode = mode;
        fOnline = mode == 10;
        setConnectionStatus(fOnline ? 17 : 18);
    });
}

// ---- connection status -------------------------------------------------------

void TMainNavi::setConnectionStatus(quint8 status)
{
    // The same status again does nothing, so the label text, print limit included, is worked out
    // only when the status changes.
    if (status == fConnecStatus)
        return;
    fConnecStatus = status;
    // The widgets are found by object name, and a window without them still keeps the status.
    // Renaming one in the form would silently stop its updates.
    if (auto* glyph = findChild<QWidget*>(QStringLiteral("ImageConnecStatus")))
        glyph->setProperty("imageIndex", int(status));
    if (auto* label = findChild<QWidget*>(QStringLiteral("LabelConnecStatus")))
        label->setProperty("text", ConnecStatusText());
}

// The print limit is added only for 17 and 18, the two states that have a catalogue to take it
// from. A status outside 17 to 21 gives an empty text.
QString TMainNavi::ConnecStatusText()
{
    switch (fConnecStatus) {
    case 17:
        return ltxtAppIsConnectedToTheServer.Text() + PrintSizeLimitInfo();
    case 18:
        return ltxtAppIsInOfflineMode.Text() + PrintSizeLimitInfo();
    case 19:
        return ltxtAppIsNotConnectedToTheServer.Text();
    case 20:
        return ltxtAppIsConnectingToTheServer.Text();
    case 21:
        return ltxtThereWasAnErrorDuringConnection.Text();
    default:
        return QString();
    }
}

// Answers nothing until the common part is loaded. The mark "(?1)" means no resolution is known,
// and "(?2)" that working out the limit threw; the status text is shown in either case.
QString TMainNavi::PrintSizeLimitInfo()
{
    try {
        std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
        if (!root || !root->CommonLoaded())
            return QString();
        const Photographe2* shop = root->Common()->Photographer();
        const int dpi = shop != nullptr ? shop->ResolutionDpi() : 0;
        // This also covers a missing shop record, and it keeps the division below from dividing by
        // zero.
        if (dpi == 0)
            return QStringLiteral("\n(?1)");
        const int pixels = MaxBitmapSizeSupported();
        // Pixels over dots per inch gives inches, and 25.4 turns them into millimetres: 16384
        // pixels at 300 dpi give 1387 mm. The cast to double keeps the division from dropping the
        // fraction.
        const int mm = int(std::lround(double(pixels) / dpi * 25.4));
        return QStringLiteral("\n") + Format(QStringLiteral("Print size limit: %dmm (%dpx / %ddpi)"), {mm, pixels, dpi});
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.PrintSizeLimitInfo"), &e);
        return QStringLiteral("\n(?2)");
    }
}

// Speaks of the common part only; the product families may still be loading when this is true.
bool TMainNavi::ShopInfoLoaded()
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    return root && root->CommonLoaded();
}

// ---- catalogue accessors -----------------------------------------------------
// Each reads the catalogue of the connected shop; a part not loaded yet
// answers nothing, as does a window without catalogue. The records stay
// alive as long as the catalogue does.

namespace {

// The empty braces give a null pointer or an empty string, depending on what the getter returns.
// The getter runs only when the part reports itself loaded, and it does not test the part pointer,
// so a loaded part must not be null. The null pointer in the return type is never used, since
// decltype does not evaluate its operand.
template <class Part, class Get>
auto partValue(const std::shared_ptr<TShopInfo>& root, bool (TShopInfo::*loaded)() const, Part* (TShopInfo::*part)() const,
               Get get) -> decltype(get(static_cast<Part*>(nullptr)))
{
    if (!root || !((*root).*loaded)())
        return {};
    return get(((*root).*part)());
}

} // namespace

// The expression must call the part "c", the name of the lambda's parameter. The lambda also
// captures the window, which lets an expression use members such as fCfg. The macros are undefined
// again after the last accessor.
#define QUINDRA_COMMON(expr)                                                                                        \
    partValue<TShopCommonInfo>(GetWebSvcShopInfo(), &TShopInfo::CommonLoaded, &TShopInfo::Common,                  \
                               [&](TShopCommonInfo* c) { return expr; })
#define QUINDRA_PRINT(expr)                                                                                         \
    partValue<TShopProdPrintInfo>(GetWebSvcShopInfo(), &TShopInfo::ProdPrintLoaded, &TShopInfo::ProdPrint,         \
                                  [&](TShopProdPrintInfo* c) { return expr; })
#define QUINDRA_TPL(expr)                                                                                           \
    partValue<TShopProdTplInfo>(GetWebSvcShopInfo(), &TShopInfo::ProdTplLoaded, &TShopInfo::ProdTpl,               \
                                [&](TShopProdTplInfo* c) { return expr; })
#define QUINDRA_BOOK(expr)                                                                                          \
    partValue<TShopProdBookInfo>(GetWebSvcShopInfo(), &TShopInfo::ProdBookLoaded, &TShopInfo::ProdBook,            \
                                 [&](TShopProdBookInfo* c) { return expr; })

// Needs no loaded part: this record is there as soon as the catalogue is, while
// GetWebSvcConsumerFull waits for the common part.
QDRconsumer2* TMainNavi::GetWebSvcConsumerBoot()
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    return root ? root->Consumer() : nullptr;
}

Consommateur2* TMainNavi::GetWebSvcConsumerFull() { return QUINDRA_COMMON(c->Consumer()); }
Photographe2* TMainNavi::GetWebSvcPhotographer() { return QUINDRA_COMMON(c->Photographer()); }
QString TMainNavi::GetWebSvcPhotographerCgu() { return QUINDRA_COMMON(c->PhotographerCgu()); }
QString TMainNavi::GetWebSvcPhotographerCgv() { return QUINDRA_COMMON(c->PhotographerCgv()); }
QString TMainNavi::GetWebSvcPhotographerPriceFilename() { return QUINDRA_COMMON(c->PhotographerPriceFilename()); }
// The only one of these accessors that also passes the configuration, which may be null here.
QString TMainNavi::GetWebSvcPhotographerPriceFilepath() { return QUINDRA_COMMON(c->GetPhotographerPriceFilepath(fCfg)); }
TChannelList* TMainNavi::GetWebSvcChannels() { return QUINDRA_COMMON(c->ChannelList()); }
TAdresseList* TMainNavi::GetWebSvcAddressesDelivery() { return QUINDRA_COMMON(c->AddressesDeliveryList()); }
Adresse2* TMainNavi::GetWebSvcAddressHome() { return QUINDRA_COMMON(c->AddressHome()); }
Adresse2* TMainNavi::GetWebSvcAddressPhotographer() { return QUINDRA_COMMON(c->AddressPhotographer()); }
Adresse2* TMainNavi::GetWebSvcAddressInvoice() { return QUINDRA_COMMON(c->AddressInvoice()); }
ConditionsKioskUse2* TMainNavi::GetWebSvcCondKioskUse() { return QUINDRA_COMMON(c->CondKioskUse()); }
Monnaie2* TMainNavi::GetWebSvcCurrency() { return QUINDRA_COMMON(c->GetCurrency()); }
TTirageList* TMainNavi::GetWebSvcPrintProducts() { return QUINDRA_PRINT(c->PrintList()); }
TPrintTarifList* TMainNavi::GetWebSvcPrintPrices() { return QUINDRA_PRINT(c->PrintTarifList()); }
TTirageVisualList* TMainNavi::GetWebSvcPrintVisuals() { return QUINDRA_PRINT(c->PrintVisualList()); }
TProductGroupList* TMainNavi::GetWebSvcPrintGroups() { return QUINDRA_PRINT(c->ProductGroupList()); }
TProductGroupList* TMainNavi::GetWebSvcPrintSurfaces() { return QUINDRA_PRINT(c->SurfaceGroupList()); }
TTirageList* TMainNavi::GetWebSvcTemplateProducts() { return QUINDRA_TPL(c->TemplateList()); }
TPrintTarifList* TMainNavi::GetWebSvcTemplatePrices() { return QUINDRA_TPL(c->TemplateTarifList()); }
TTirageVisualList* TMainNavi::GetWebSvcTemplateVisuals() { return QUINDRA_TPL(c->TemplateVisualList()); }
TTemplateTervaloList* TMainNavi::GetWebSvcTemplatesTervalo() { return QUINDRA_TPL(c->TemplatesTervaloList()); }
TTemplateCalendarList* TMainNavi::GetWebSvcTemplateCalendars() { return QUINDRA_TPL(c->CalendarList()); }
TPhotographerAlbumList* TMainNavi::GetWebSvcAlbumProducts() { return QUINDRA_BOOK(c->PhotographerAlbumList()); }
TAlbumPriceList* TMainNavi::GetWebSvcAlbumPrice() { return QUINDRA_BOOK(c->AlbumPriceList()); }
TAlbumCoverList* TMainNavi::GetWebSvcAlbumCover() { return QUINDRA_BOOK(c->AlbumCoverList()); }
TMaterColorList* TMainNavi::GetWebSvcMaterColor() { return QUINDRA_BOOK(c->MaterColorList()); }
TAlbumSizeList* TMainNavi::GetWebSvcAlbumSize() { return QUINDRA_BOOK(c->AlbumSizeList()); }
TBackgroundRangeList* TMainNavi::GetWebSvcBackgroundRange() { return QUINDRA_BOOK(c->BackgroundRangeList()); }

#undef QUINDRA_COMMON
#undef QUINDRA_PRINT
#undef QUINDRA_TPL
#undef QUINDRA_BOOK

// The update date is cleared before the catalogue is marked dirty, so the mark is set on a record
// that already lacks its date.
void TMainNavi::WebSvcConsumerForceUpdate()
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root || !root->Consumer())
        return;
    root->Consumer()->SetLastUpdateConsumer(nullptr);
    root->SetDirty();
}

QString TMainNavi::WebSvcPhotographerName()
{
    QDRconsumer2* boot = GetWebSvcConsumerBoot();
    return boot != nullptr ? boot->ShopName() : QString();
}

// The result is not null: a missing layout or catalogue throws ETaskNotReady, which a queued call
// can let through in order to be tried again.
QDRtemplateTervaloFrameInfo* TMainNavi::GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    QDRtemplateTervaloFrameInfo* layout = root ? root->GetTemplateTervaloInfo(tpl) : nullptr;
    if (layout == nullptr)
        throw ETaskNotReady(QStringLiteral("Template info not ready"));
    return layout;
}

// The sizes are rounded to whole numbers, halves away from zero, so 10.5 asks for 11 and 10.4 for
// 10. Without a catalogue the answer is false.
bool TMainNavi::LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB)
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    return root && root->LoadTemplateTervaloInfo(themeId, int(std::lround(sizeA)), int(std::lround(sizeB)), this);
}

// The price of a single copy, taken from the first tier that covers a quantity of one. With tiers
// 1 to 9 and 10 to 99 the first matches, since 1 <= 1 and 9 >= 1. An unknown format, a list not
// loaded and tiers that all start above one give the same default Currency, so the caller cannot
// tell these cases apart.
Currency TMainNavi::GetWebSvcUnitPrice(const Tirage2* format)
{
    TPrintTarifList* prices = GetWebSvcPrintPrices();
    TTarifList* tiers = (prices != nullptr && format != nullptr) ? prices->find(format->Id()) : nullptr;
    if (tiers == nullptr)
        return Currency();
    for (Tarif2* tier : *tiers)
        if (tier != nullptr && tier->QuantiteMinimale() <= 1 && tier->QuantiteMaximale() >= 1)
            return Currency::fromDouble(tier->CoutEnPrix());
    return Currency();
}

// All four values must be filled in; a shop record that lacks one of them counts as not activated.
bool TMainNavi::GetWebSvcFrontPrintActivated()
{
    const Photographe2* shop = GetWebSvcPhotographer();
    return shop != nullptr && !shop->FrontPrintDateFormat().isEmpty() && !shop->FrontPrintWithDateMD5().isEmpty()
           && !shop->FrontPrintWithDateTimeMD5().isEmpty() && !shop->FrontPrintWithoutDateMD5().isEmpty();
}

// Gives the format even when GetWebSvcFrontPrintActivated says no, so a filled format alone does
// not mean that front printing is on.
QString TMainNavi::GetWebSvcFrontPrintFormat()
{
    const Photographe2* shop = GetWebSvcPhotographer();
    return shop != nullptr ? shop->FrontPrintDateFormat() : QString();
}

// Zero means that the limit is not known yet, not that nothing can be printed.
double TMainNavi::MaxBitmapSizeSupportedInMm()
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root || !root->CommonLoaded())
        return 0;
    return root->Common()->MaxBitmapSizeSupportedInMm(this);
}

// Without a catalogue there is no usable size to return, so this throws ETaskNotReady instead of
// answering zero as MaxBitmapSizeSupportedInMm does.
QSizeF TMainNavi::BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit)
{
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root)
        throw ETaskNotReady(QStringLiteral("Waiting shop information"));
    return root->BitmapSizeMmToPixel(this, channelId, sizeMm, dpiUsed, gpuLimit);
}

void TMainNavi::SetShopInfoDirty()
{
    if (std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo())
        root->SetDirty();
}
