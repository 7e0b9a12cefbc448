#pragma once
// The express question of the print road (kiosk use; the cart decides
// whether it is shown): standard printing, or express printing with the
// shop's surcharge ("Fees : +<price>"). Either choice is stored in the order
// and moves on.

#include "shell/controllers/CtrlScreenBase.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TPrintOrder;

class TCtrlOrderInfosBase : public TCtrlStepBase {
    Q_OBJECT
public:
    TCtrlOrderInfosBase(IMainFrame* mainFrame, QWidget* tabItem);
    // Checks the order's consistency first.
    void OnOpen(IMainFrame* mainFrame) override;

protected:
    TPrintOrder* fOrder = nullptr;
};

class TCtrlOrderInfosAskExpress : public TCtrlOrderInfosBase {
    Q_OBJECT
public:
    TCtrlOrderInfosAskExpress(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlOrderInfosAskExpress() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void btnExpressPrintingClick();
    void btnStandardPrintingClick();
    // "Fees : +<price>" of the shop's express surcharge.
    QString expressPriceText();

    QPointer<QPushButton> btnStandardPrinting;
    QPointer<QPushButton> btnExpressPrinting;
    QPointer<QLabel> lblPanelExpressOrderExpressPrice;

private:
    void choose(bool express);
    QPointer<QWidget> fContent;
};
