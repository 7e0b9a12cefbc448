/*
 * Supplies the fixed name lists from which the main window's parts are identified: step tabs, two
 * groups of popup panels, and actions paired with a starting text. Each function builds its list
 * once, on the first call, and then hands out a const reference to that same object. The functions
 * share no state and can be called in any order. The strings act as keys: the window's command
 * code asks for actions by these exact names, so a renamed entry has to be renamed there too.
 */
#include "shell/main/MainNaviNames.h"

const QStringList& mainNaviStepTabItems()
{
    // The four characters after the underscore keep the entries in ascending order, and the z
    // entries sort after the digits. They also keep names apart: 2140bluetooth and 2600bluetooth
    // differ only by that prefix. A new step belongs at the place its prefix gives it.
    static const QStringList names = {
        "TabItem_0100connec",          "TabItem_1000homeProducts",       "TabItem_2000sourceMedia",
        "TabItem_2100sourcePhone",     "TabItem_2110appInstall",         "TabItem_2111wifiConnection",
        "TabItem_2112appSend",         "TabItem_2120airPrintSend",       "TabItem_2130usbPhone",
        "TabItem_2140bluetooth",       "TabItem_2200usb",                "TabItem_2300cameraCard",
        "TabItem_2400disc",            "TabItem_2500socialLogin",        "TabItem_2600bluetooth",
        "TabItem_3100printGroups",     "TabItem_3102printSurfaces",      "TabItem_3105printSize",
        "TabItem_3110printFinish",     "TabItem_3120printBorder",        "TabItem_3130printFront",
        "TabItem_3200calendarTypes",   "TabItem_3210calendarSize",       "TabItem_3220startDate",
        "TabItem_3310cardGroups",      "TabItem_3330cardSize",           "TabItem_3340cardBackground",
        "TabItem_3400albumTypes",      "TabItem_3410albumSize",          "TabItem_3420albumTheme",
        "TabItem_3430albumFramesPerPage", "TabItem_3900selectImageCommon", "TabItem_4100selectImagePrint",
        "TabItem_4110changeSelectViewPrint", "TabItem_4200overviewCalendar", "TabItem_4210designCalendar",
        "TabItem_4300designCard",      "TabItem_4400albumPagesCount",    "TabItem_4410overviewAlbum",
        "TabItem_4420designAlbum",     "TabItem_6100printCropCheck",     "TabItem_7000addMedia",
        "TabItem_8000shoppingCart",    "TabItem_8100deliveryInformations", "TabItem_8200customerDetails",
        "TabItem_9000orderTransfert",  "TabItem_9100onlinePayment",      "TabItem_z205expressOrder",
        "TabItem_z300recapOrder",      "TabItem_z400sendImg",
    };
    // The list is a function-local static, so the reference stays valid after the call and callers
    // need no copy.
    return names;
}

const QStringList& mainNaviWindowPopupPanels()
{
    // Spelling varies between PanelPopup and PanelPopUp, and QString comparison is case-sensitive,
    // so copy a name exactly instead of normalising it.
    static const QStringList names = {
        "PanelPopUpLang",           "PanelPopupLangText",       "PanelPopupCondKioskUse",  "PanelPopUpCgu",
        "PanelPopUpCgv",            "PanelPopUpShopInfo",       "PanelPopupMyAccount",     "PanelPopupMyOrders",
        "PanelPopUpWebBrowser",     "PanelPopupSaveOnDisk",     "PanelPopupLoadOrderBackup", "PanelPopupCdBurner",
        "PanelPopupUpdater",        "PanelPopUpCalibration",    "PanelPopupBackHome",      "PanelPopupMediaForgotten",
        "PanelPopupUserIdle",       "PanelMobileMenuPopup",     "PanelPopUpHelp",          "PanelPopupWaitForCode",
        "PanelPopupOrderSent",      "PanelPopUpHiddenBck",      "PanelPopUpMsgBox",
    };
    return names;
}

const QStringList& mainNaviStepPopupPanels()
{
    // The same mixed spelling occurs here. No name appears in both this list and the window-wide
    // one, so a panel's name settles which host it belongs to.
    static const QStringList names = {
        "PanelPopupImageEditor",   "PanelPopUpImageSort",      "PanelPopupImageJump",     "PanelPopupImageGoToDate",
        "PanelPopUpChangeBackground", "PanelPopUpChangeFrameTemplate", "PanelPopUpChangeClipart", "PanelPopUpEditText",
        "PanelPopupSelectImage",   "PanelPopupHelpInfo",       "PanelPopupProductInfo",
    };
    return names;
}

const std::vector<std::pair<QString, QString>>& mainNaviActions()
{
    // A vector of pairs keeps the written order, which a map would not. In Qt action texts a
    // single ampersand marks a mnemonic, so "T&&C" is displayed as T&C. The cart's "-.--" remains
    // until a total can be computed, because an empty total never replaces it.
    static const std::vector<std::pair<QString, QString>> actions = {
        {"ActionPreviousStep", "Previous"},
        {"ActionNextStep", "Next"},
        {"ActionCancelOrder", "Abandon this order"},
        {"ActionExitApp", "Exit application"},
        {"ActionZoomInc", "Zoom +"},
        {"ActionZoomDec", "Zoom -"},
        {"ActionZoomStd", "Zoom default"},
        {"ActionFullScreen", "Full Screen"},
        {"ActionMyAccount", "My Account"},
        {"ActionCgu", "T&&C"},
        {"ActionCgv", "Terms of sales"},
        {"ActionPriceFile", "Prices"},
        {"ActionUpdateApp", "Update"},
        {"ActionHome", "Start again but keep my photos"},
        {"ActionCart", "-.--"},
        {"ActionStartAgain", "Home"},
        {"ActionLoadOrder", "Load"},
        {"ActionMyOrders", "My Orders"},
        {"ActionSaveOrder", "Save"},
        {"ActionMobileMenuOpen", "Open"},
        {"ActionDisconnect", "Disconnect"},
        {"ActionShopInfo", "Shop Info"},
        {"ActionLang", "Language"},
        {"ActionClearCache", "Clear Cache"},
        {"ActionLangKiosk", "ActionLangKiosk"},
        {"ActionPrivacyPolicy", "Privacy Policy"},
        {"ActionOSXhideApp", "Hide application"},
        {"ActionOSXhideOthers", "Hide others"},
        {"ActionOSXshowAll", "Show all"},
    };
    return actions;
}
