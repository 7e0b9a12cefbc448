#pragma once
// The kiosk authorization popup (PanelPopupWaitForCode): a send with prints
// made in the shop (or a disc) waits here until the staff authorize it, by
// typing the shop's code and pressing OK, or by removing the request file
// "KioskLocked.kd" from the kiosk's private temporary folder (polled every
// 600 ms). The request file exists exactly while the popup is open.
//
// The code is checked when OK is pressed, never while it is typed, and each
// wrong code makes the next try wait longer; the code is never traced.
// Authorized: the send starts again without asking. Cancel: the send ends
// as failed and the customer goes back to the recap.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include "shell/controllers/CtrlPopupHard.h"

#include <QElapsedTimer>
#include <functional>


class TCtrlPopupWaitForCode : public TCtrlPopupHard {
    Q_OBJECT
public:
    using TProc = std::function<void()>;
    TCtrlPopupWaitForCode(IMainFrame* mainFrame, QWidget* backgroundPanel, TProc sendOrder, TProc cancelled = {});
    ~TCtrlPopupWaitForCode() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    bool LockIdleResetToHome() override { return true; }
    void PanelClick(QObject*) override {}

    static void BuildForm(QWidget* panel);
    // The delay after the n-th wrong code in a row (1 s, doubling, at most 60 s).
    static int WrongCodeDelayMs(int wrongCount);
    // Tests: the delay unit (1000 ms by default).
    static void SetWrongCodeDelayUnitMs(int ms);

    QLineEdit* EditPassWordImpBorne = nullptr;
    QPushButton* ButtonPopupPwdImpBorneCancel = nullptr;
    QPushButton* ButtonPopupPwdImpBorneOk = nullptr;
    QWidget* LayoutPopupPwdImpBorneButtoms = nullptr;
    QLabel* LabelPopupPwdImpBorneError = nullptr;

private:
    void okClick();
    void authorized();
    void cancelClick();
    void timerTick();
    void deleteRequestFile();

    QString fFicKDPwdImpBorne;
    QString fPwd;
    TProc fSendOrder;
    TProc fCancelled;
    QTimer* fTimerImp = nullptr;
    QTimer* fRetryTimer = nullptr;
    int fWrongCount = 0;
    bool fDone = false;
};
