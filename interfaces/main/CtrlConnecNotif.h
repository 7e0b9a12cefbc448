#pragma once
// What the connection step and the sending step tell the main window. The
// window answers both besides IMainFrame; a step finds them on its main
// frame with dynamic_cast. Main thread only, except where said.

#include "interfaces/main/MainTypes.h"

#include <QString>

class ICtrlConnecNotif {
public:
    virtual ~ICtrlConnecNotif() = default;
    // The step has connected and handed over the catalogue.
    virtual void onCtrlConnected() = 0;
    // The customer disconnected: the catalogue and the order go.
    virtual void onCtrlDisconnected() = 0;
    // The step's automatic-connection flag, kept across its instances.
    virtual bool onCtrlConnecAutoGet() = 0;
    virtual void onCtrlConnecAutoSet(bool autoLogin) = 0;
    // The settings of another server were confirmed (EUser for a bad URL).
    virtual void OnCtrlConnecOtherInfo(const QString& url, TKDUseMode useMode) = 0;
    // Once connected: a local or offline kiosk prepares its local order
    // folders and drops the old ones. Never raises; nothing elsewhere.
    virtual void kioskInit() {}
    // Shows the shop's message (in the kiosk design not at all when
    // checkPopups is set).
    virtual void showPhotographerMessage(const QString& message, bool checkPopups) = 0;
};

class ICtrlImgSendNotif {
public:
    virtual ~ICtrlImgSendNotif() = default;
    // The sending task went online (10) or offline (11); called from its
    // worker thread, any other mode raises there.
    virtual void onCtrlImgSendChangeConnectionMode(KDConnectionModeValue mode) = 0;
};
