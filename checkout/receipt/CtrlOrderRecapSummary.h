#pragma once
// The order recap step while its whole form (order information, delivery,
// terms) is not built: the step shows the order summary as the receipt
// paints it, in a scroll box of the step's tab item. Opening the step makes
// a new receipt for the order (the order forgets any sending in progress)
// and fills it from the order's price calculation. The customer goes on with
// the breadcrumb's next and previous steps.
//
// Registered in the place of the recap step ("TCtrlOrderRecap").

#include "shell/controllers/CtrlScreenBase.h"

class QScrollArea;
class TReceiptRecapView;

class TCtrlOrderRecapSummary : public TCtrlStepBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlOrderRecapSummary(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnStepResize(QWidget* tabControl) override;

    QScrollArea* VertScrollBoxRecapOrder = nullptr;
    TReceiptRecapView* LayoutRecapOrder = nullptr;

private:
    void build();
};
