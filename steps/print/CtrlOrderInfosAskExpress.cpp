/*
 * Puts one question on the step's tab, standard or express printing, and turns the click into a
 * flag on the order. The widgets are built anew at each OnOpen beneath a single container,
 * fContent, and go with it at OnClose, so the pointers to them are QPointers that fall back to
 * null. Both buttons end in choose, which stores the answer before it asks the main frame for the
 * next step. The base class re-reads the order and has it checked before the derived screen is
 * built.
 */
#include "steps/print/CtrlOrderInfosAskExpress.h"

#include "foundation/core/Currency.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Photographe2.h"
#include "order/core/PrintOrder.h"
#include "shell/navigation/WorkflowTable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const TLangText ltxtStandardPrinting(QStringLiteral("Standard printing"));
const TLangText ltxtExpressPrinting(QStringLiteral("Express printing"));

} // namespace

TCtrlOrderInfosBase::TCtrlOrderInfosBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlStepBase(mainFrame, tabItem), fOrder(mainFrame->GetOrder())
{
}

void TCtrlOrderInfosBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    // The order held since construction may no longer be the main frame's current one, so it is
    // read again; with no order the check is skipped.
    fOrder = mainFrame->GetOrder();
    if (fOrder)
        fOrder->Check();
}

TCtrlOrderInfosAskExpress::TCtrlOrderInfosAskExpress(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlOrderInfosBase(mainFrame, tabItem)
{
}

TCtrlOrderInfosAskExpress::~TCtrlOrderInfosAskExpress()
{
    // Deletes a null pointer, which does nothing, when OnClose has already run.
    delete fContent.data();
}

QString TCtrlOrderInfosAskExpress::expressPriceText()
{
    Photographe2* shop = fMain->GetWebSvcPhotographer();
    // Without a shop the surcharge counts as 0. Rounding rather than truncating keeps a double
    // that lands just under a whole number from losing a unit: 4.99 becomes raw 49900.
    const double amount = shop ? shop->PrixExpress() : 0;
    // The shop's amount as money of four decimals.
    const Currency price = Currency::fromRaw(qint64(std::llround(amount * 10000)));
    return ltxtFeesPlus.Text({fMain->priceToStr(true, price)});
}

void TCtrlOrderInfosAskExpress::OnOpen(IMainFrame* mainFrame)
{
    TCtrlOrderInfosBase::OnOpen(mainFrame);
    // A second OnOpen without an OnClose between them would otherwise leave two sets of buttons in
    // the tab.
    delete fContent.data();
    fContent = new QWidget(fStepTabItem);
    fContent->setObjectName(QStringLiteral("LayoutExpressOrder"));
    // A widget holds one layout at a time, so the column left by an earlier opening is reused.
    auto* tabColumn = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (!tabColumn) {
        tabColumn = new QVBoxLayout(fStepTabItem);
        tabColumn->setContentsMargins(0, 0, 0, 0);
    }
    tabColumn->addWidget(fContent, 1);
    auto* column = new QVBoxLayout(fContent);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(24);
    btnStandardPrinting = new QPushButton(ltxtStandardPrinting.Text(), fContent);
    btnStandardPrinting->setObjectName(QStringLiteral("btnStandardPrinting"));
    btnExpressPrinting = new QPushButton(ltxtExpressPrinting.Text(), fContent);
    btnExpressPrinting->setObjectName(QStringLiteral("btnExpressPrinting"));
    btnExpressPrinting->setProperty("primary", true);
    lblPanelExpressOrderExpressPrice = new QLabel(expressPriceText(), fContent);
    lblPanelExpressOrderExpressPrice->setObjectName(QStringLiteral("lblPanelExpressOrderExpressPrice"));
    lblPanelExpressOrderExpressPrice->setTextFormat(Qt::PlainText);
    lblPanelExpressOrderExpressPrice->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {btnStandardPrinting.data(), btnExpressPrinting.data()}) {
        button->setMinimumSize(320, 64);
        button->setFocusPolicy(Qt::NoFocus);
    }
    column->addWidget(btnStandardPrinting, 0, Qt::AlignHCenter);
    column->addWidget(btnExpressPrinting, 0, Qt::AlignHCenter);
    column->addWidget(lblPanelExpressOrderExpressPrice, 0, Qt::AlignHCenter);
    connect(btnExpressPrinting, &QPushButton::clicked, this,
            [this] { guarded("TCtrlOrderInfosAskExpress.btnExpressPrintingClick", [this] { btnExpressPrintingClick(); }); });
    connect(btnStandardPrinting, &QPushButton::clicked, this, [this] {
        guarded("TCtrlOrderInfosAskExpress.btnStandardPrintingClick", [this] { btnStandardPrintingClick(); });
    });
    fMain->setWorkflowStepNextMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOrderInfosAskExpress")));
}

void TCtrlOrderInfosAskExpress::OnClose()
{
    TCtrlOrderInfosBase::OnClose();
    // Cut before the content is deleted, so no late click reaches this step.
    for (QPushButton* button : {btnStandardPrinting.data(), btnExpressPrinting.data()})
        if (button)
            button->disconnect(this);
    delete fContent.data();
}

void TCtrlOrderInfosAskExpress::choose(bool express)
{
    fMain->setWorkflowStepNextMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOrderInfosAskExpress")));
    // Taken from the main frame, not from fOrder, so the answer lands in the order current at the
    // click. With no order nothing is stored, yet the workflow still advances.
    if (TPrintOrder* order = fMain->GetOrder())
        order->SetExpressOrder(express);
    // Comes last: the order must already carry the answer when the next step opens.
    fMain->goWorkflowNext(true);
}

void TCtrlOrderInfosAskExpress::btnExpressPrintingClick()
{
    choose(true);
}

void TCtrlOrderInfosAskExpress::btnStandardPrintingClick()
{
    choose(false);
}
