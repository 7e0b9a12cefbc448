#pragma once
// When each global command of the main window is available: the rule of
// every action whose availability follows the connection, the use mode, the
// screen design, the shop catalogue and the order. The window gathers the
// state and switches each action on or off as a whole (enabled and visible
// together); actions with no rule here are switched by their own owners
// (next and previous by the step framework, zoom by the zoom factor).

#include <QString>

#include <optional>

struct TActionRuleState {
    bool connected = false;        // a shop catalogue is in use (online or from its cache)
    bool kioskUse = false;         // use mode Kiosk
    bool mobileUse = false;        // use mode Mobile
    bool mobileDesign = false;     // screen design qdrd_mobile
    bool serverOffline = false;    // the ServerOffline setting
    bool commonLoaded = false;     // the catalogue's common part is loaded
    bool allProductsVisible = false; // every product family of the catalogue is visible
    bool hasCgu = false;           // the shop's terms of use are not empty
    bool hasCgv = false;           // the shop's terms of sale are not empty
    bool hasPriceFile = false;     // the shop's price-list file path is not empty
    bool hasPrivacyUrl = false;    // the shop's privacy-policy address is not empty
    bool canOpenUrls = true;       // the desktop can open files and addresses
    bool updateSupported = false;  // installing application updates is supported
    bool orderExists = false;
    bool orderUsed = false;
    bool orderFilled = false;
    bool appHidden = false;        // the window is minimized
};

class TActionRules {
public:
    // Whether the action is on in that state; nothing for an action that
    // has no rule here.
    static std::optional<bool> IsOn(const QString& actionName, const TActionRuleState& state);
    // The actions that have a rule, in the order of the action list.
    static const QStringList& RuledActions();
};
