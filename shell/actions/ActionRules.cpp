/*
 * Answers whether an action is on from nothing but its name and a snapshot of the window's state.
 * The name runs through a chain of exact, case-sensitive comparisons that ends at the first match,
 * and no result is kept between calls. The list of names and the chain are written separately, so
 * a new rule needs an entry in both.
 */
#include "shell/actions/ActionRules.h"

#include <QStringList>

const QStringList& TActionRules::RuledActions()
{
    static const QStringList names = {
        "ActionCancelOrder", "ActionExitApp",     "ActionFullScreen", "ActionMyAccount",   "ActionCgu",
        "ActionCgv",         "ActionPriceFile",   "ActionUpdateApp",  "ActionCart",        "ActionStartAgain",
        "ActionLoadOrder",   "ActionMyOrders",    "ActionSaveOrder",  "ActionDisconnect",  "ActionShopInfo",
        "ActionLangKiosk",   "ActionPrivacyPolicy", "ActionOSXhideApp",
    };
    return names;
}

std::optional<bool> TActionRules::IsOn(const QString& name, const TActionRuleState& s)
{
    // What only a connected customer outside the kiosk reaches.
    const bool personal = s.connected && !s.kioskUse;
    if (name == QLatin1String("ActionCancelOrder"))
        return s.orderUsed;
    if (name == QLatin1String("ActionExitApp"))
        return !s.kioskUse;
    if (name == QLatin1String("ActionFullScreen"))
        return !s.kioskUse && !s.mobileUse;
    if (name == QLatin1String("ActionMyAccount") || name == QLatin1String("ActionDisconnect"))
        return personal;
    if (name == QLatin1String("ActionCgu"))
        return personal && s.commonLoaded && s.hasCgu;
    if (name == QLatin1String("ActionCgv"))
        return personal && s.commonLoaded && s.hasCgv;
    if (name == QLatin1String("ActionPriceFile"))
        return s.canOpenUrls && personal && s.commonLoaded && s.hasPriceFile;
    if (name == QLatin1String("ActionUpdateApp"))
        return personal && !s.mobileDesign && s.updateSupported && !s.serverOffline;
    // Tests connected rather than personal, so the cart stays reachable in a kiosk: with kioskUse
    // true it is still on once an order exists and all products are visible.
    if (name == QLatin1String("ActionCart"))
        return s.connected && s.allProductsVisible && s.orderExists;
    if (name == QLatin1String("ActionStartAgain"))
        return s.connected;
    if (name == QLatin1String("ActionLoadOrder"))
        return personal && s.allProductsVisible;
    if (name == QLatin1String("ActionMyOrders"))
        return personal && !s.serverOffline;
    if (name == QLatin1String("ActionSaveOrder"))
        return personal && s.orderFilled;
    if (name == QLatin1String("ActionShopInfo"))
        return personal && s.commonLoaded;
    if (name == QLatin1String("ActionLangKiosk"))
        return !s.mobileDesign;
    if (name == QLatin1String("ActionPrivacyPolicy"))
        return personal && s.commonLoaded && s.hasPrivacyUrl;
    if (name == QLatin1String("ActionOSXhideApp"))
        return !s.appHidden;
    // An unknown name is not the same as off. Callers must test has_value() first, since an
    // optional holding false is itself true in a condition.
    return std::nullopt;
}
