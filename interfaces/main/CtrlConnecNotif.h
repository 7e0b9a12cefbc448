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
    // The send started: the window stops its own tasks and locks its bars.
    virtual void onCtrlImgSendStart() = 0;
    // The send ended (from its worker thread): the sent order is archived
    // and reset, or the online payment comes first when paymentToDo.
    virtual void onCtrlImgSendEnd(bool paymentToDo) = 0;
    // The send failed or was refused: the screen is unlocked and the
    // customer goes back to the order recap. Any thread.
    virtual void onCtrlImgSendFailed() = 0;
    // Writes the order's backup now, with what the send did so far (any
    // thread; returns once written). Raises when it cannot be written.
    virtual void onCtrlImgSendKeepProgress() = 0;
    // The sending task went online (10) or offline (11); called from its
    // worker thread, any other mode raises there.
    virtual void onCtrlImgSendChangeConnectionMode(KDConnectionModeValue mode) = 0;
};
