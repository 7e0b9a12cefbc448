// Product visibility: while the catalogue loads in the background, each
// product family is loading, then visible, hidden or failed. The window
// keeps the mode per family, tells the screens through the product
// visibility event, and reacts itself (actions, cart, "No product
// available"). Also the shop's feature switches.
#include "shell/main/MainNavi.h"

#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Photographe2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/navigation/WorkflowTable.h"

#include <QAction>

void TMainNavi::setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode)
{
    setProductVisibilities({{family, mode}});
}

// The screens hear of all the families at once: a catalogue part's three
// families make one event, one new layout of the home screen.
void TMainNavi::setProductVisibilities(const TProductVisibilities& modes)
{
    TCtrlScreenBase::mainThreadCheck();
    bool changed = false;
    bool commonLoaded = false;
    for (const auto& [family, mode] : modes) {
        auto it = fProductVisibility.find(family);
        if (it != fProductVisibility.end() && it->second == mode)
            continue;
        fProductVisibility[family] = mode;
        changed = true;
        commonLoaded = commonLoaded || (family == pvt_common && mode == pvm_visible);
    }
    if (!changed)
        return;
    EventObservedRaise(moe_productVisibility);
    if (commonLoaded)
        onCommonInfoLoaded();
    // GUI work waiting for the catalogue (an order backup to reload) goes on
    // now, not at the next tick.
    guiTasksWaitOver();
}

TProductVisibilityMode TMainNavi::getProductVisibility(TProductVisibilityType family)
{
    TCtrlScreenBase::mainThreadCheck();
    auto it = fProductVisibility.find(family);
    const TProductVisibilityMode mode = it == fProductVisibility.end() ? pvm_hidden : it->second;
    if (mode != pvm_visible || (family != pvt_card && family != pvt_photoprod && family != pvt_calendar))
        return mode;
    // A family the catalogue announced but that offers nothing is hidden.
    bool offered = true;
    if (fProductOfferCheck) {
        offered = fProductOfferCheck(family);
    } else if (std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo(); root && root->ProdTplLoaded()) {
        const TShopProdTplInfo* tpl = root->ProdTpl();
        offered = family == pvt_card ? tpl->hasCards() : family == pvt_photoprod ? tpl->hasPhotoprod() : tpl->hasCalendars();
    }
    return offered ? mode : pvm_hidden;
}

void TMainNavi::productVisibilityActionsUpdate()
{
    const bool common = getProductVisibility(pvt_common) == pvm_visible;
    const bool all = getProductVisibility(pvt_all) == pvm_visible;
    platform::setActionActivated(action(QStringLiteral("ActionLoadOrder")), all);
    platform::setActionActivated(action(QStringLiteral("ActionPriceFile")),
                                 common && !GetWebSvcPhotographerPriceFilename().isEmpty());
    platform::setActionActivated(action(QStringLiteral("ActionCgu")), common && !GetWebSvcPhotographerCgu().isEmpty());
    platform::setActionActivated(action(QStringLiteral("ActionCgv")), common && !GetWebSvcPhotographerCgv().isEmpty());
    const QDRconsumer2* boot = GetWebSvcConsumerBoot();
    platform::setActionActivated(action(QStringLiteral("ActionPrivacyPolicy")),
                                 common && boot != nullptr && !boot->PrivacyPolicyUrl().isEmpty());
    platform::setActionActivated(action(QStringLiteral("ActionShopInfo")), common);
}

// "No product available" is told through the "GUI Queue": raised here, it
// would stop the event before the screens hear that the catalogue is there.
void TMainNavi::onProductVisibilityChanged()
{
    productVisibilityActionsUpdate();
    QAction* cart = action(QStringLiteral("ActionCart"));
    if (getProductVisibility(pvt_all) == pvm_visible) {
        if (fOrder && !cart->isVisible()) {
            // An order is priced only against the shop record.
            if (GetWebSvcPhotographer() != nullptr)
                cart->setText(priceToStr(true, fOrder->totalPriceWithFees().price));
            platform::setActionActivated(cart, true);
            if (fDesign == qdrd_mobile)
                if (auto* button = findChild<QWidget*>(QStringLiteral("ButtonMobileCart")))
                    button->setVisible(WorkflowStep() ==
                                       TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")));
            std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
            if (root && !root->hasProducts()) {
                warnTrace(QStringLiteral("TMainNavi.onProductVisibilityChanged: no product available"));
                GuiQueueAddCall([this]() { ShowError(ltxtNoProductAvailable.Text()); }, false);
            }
        }
        languageCheck();
        if (fCfg != nullptr)
            fCfg->SoftCrashDetectionEnd();
    } else {
        platform::setActionActivated(cart, false);
    }
    updateTopBarInfo();
}

bool TMainNavi::isQDRfeatureOk(const QString& featureName)
{
    const Photographe2* shop = GetWebSvcPhotographer();
    return shop == nullptr || !shop->QDRfeaturesDisabled().contains(featureName, Qt::CaseSensitive);
}

bool TMainNavi::isAltPrintWorkflow()
{
    if (fPrintGroupCount)
        return fPrintGroupCount() > 1;
    const TProductGroupList* groups = GetWebSvcPrintGroups();
    return groups != nullptr && groups->Count() > 1;
}
