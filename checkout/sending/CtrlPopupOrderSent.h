#pragma once
// The order-sent popup (PanelPopupOrderSent): "Your order has been sent",
// "saved" or "payed", closed by its button or by itself after 4 seconds.
// At the kiosk, a medium forgotten by the customer and a language popup
// asked for meanwhile are shown once it closes, not over it.

#include "order/core/PrintOrder.h"
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include "shell/controllers/CtrlPopupHard.h"

#include <functional>


class TCtrlPopupOrderSent : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopupMediaForgotten MEMBER PanelPopupMediaForgotten)
    Q_PROPERTY(QWidget* PanelPopupLangText MEMBER PanelPopupLangText)
public:
    TCtrlPopupOrderSent(IMainFrame* mainFrame, QWidget* backgroundPanel, TPrintOrder::TSendType sendType);
    ~TCtrlPopupOrderSent() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    bool popupManage(const std::shared_ptr<IMainPopupController>& newPopup) override;

    static void BuildForm(QWidget* panel);
    // Whether a removable medium is still there (tests set their own).
    static void SetMediaProbe(std::function<bool(IMainFrame*)> probe);
    static constexpr int AutoCloseMs = 4000;

    QTimer* TimerGuiEffect = nullptr;
    QPushButton* ButtonPopupOrderSent = nullptr;
    QGroupBox* GroupBoxPopupOrderSent = nullptr;
    QWidget* PanelPopupMediaForgotten = nullptr;
    QWidget* PanelPopupLangText = nullptr;

private:
    TPrintOrder::TSendType fSendType;
    bool fPopupLangTextWaiting = false;
    QMetaObject::Connection fTimerConn;
    QMetaObject::Connection fButtonConn;
};
