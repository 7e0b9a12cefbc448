/*
 * Puts a receipt view inside a scroll box of the step's tab and gives it a fresh receipt whenever
 * the step is opened. OnOpen first runs build, which sets both pointers, then attaches the receipt
 * to the order, then asks the view to repaint. A resize just repaints, with no new price
 * calculation.
 */
#include "checkout/receipt/CtrlOrderRecapSummary.h"

#include "checkout/receipt/Receipt.h"
#include "checkout/receipt/ReceiptRecapView.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"

#include <QScrollArea>
#include <QVBoxLayout>

TCtrlOrderRecapSummary::TCtrlOrderRecapSummary(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlStepBase(mainFrame, tabItem)
{
}

// The components are made once and kept in the tab item.
void TCtrlOrderRecapSummary::build()
{
    QWidget* tab = fStepTabItem;
    if (!tab)
        return;
    // The search by object name lets a second step object on the same tab reuse the widgets
    // instead of stacking a second scroll box.
    VertScrollBoxRecapOrder = tab->findChild<QScrollArea*>(QStringLiteral("VertScrollBoxRecapOrder"));
    if (!VertScrollBoxRecapOrder) {
        auto* layout = qobject_cast<QVBoxLayout*>(tab->layout());
        if (!layout && !tab->layout()) {
            layout = new QVBoxLayout(tab);
            layout->setContentsMargins(24, 16, 24, 24);
        }
        VertScrollBoxRecapOrder = new QScrollArea(tab);
        VertScrollBoxRecapOrder->setObjectName(QStringLiteral("VertScrollBoxRecapOrder"));
        VertScrollBoxRecapOrder->setWidgetResizable(true);
        VertScrollBoxRecapOrder->setFrameShape(QFrame::NoFrame);
        platform::setStyleLookup(VertScrollBoxRecapOrder, QStringLiteral("LongTextScroll"));
        auto* view = new TReceiptRecapView(fMain);
        view->setObjectName(QStringLiteral("LayoutRecapOrder"));
        platform::setStyleLookup(view, QStringLiteral("LongTextDetails"));
        view->setContentsMargins(20, 16, 20, 16);
        VertScrollBoxRecapOrder->setWidget(view);
        if (tab->layout())
            tab->layout()->addWidget(VertScrollBoxRecapOrder);
        VertScrollBoxRecapOrder->show();
    }
    // The cast gives null when the scroll box holds another kind of widget, so the callers test
    // LayoutRecapOrder before using it.
    LayoutRecapOrder = qobject_cast<TReceiptRecapView*>(VertScrollBoxRecapOrder->widget());
}

void TCtrlOrderRecapSummary::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    build();
    // A price that cannot be computed leaves the summary short of it; the
    // customer is told and the step stays usable.
    try {
        // attachToOrder throws when there is no order, hence the test. It hands over the receipt
        // before pricing it, so a failed calculation leaves the lines added so far.
        if (fMain->GetOrder())
            TReceipt::attachToOrder(fMain);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlOrderRecapSummary.OnOpen"), &e);
        fMain->ShowEx(e);
    }
    if (LayoutRecapOrder)
        LayoutRecapOrder->update();
}

void TCtrlOrderRecapSummary::OnStepResize(QWidget*)
{
    if (LayoutRecapOrder)
        LayoutRecapOrder->update();
}
