/*
 * Paints the summary that the order's receipt draws, then takes the height it needed as the
 * widget's minimum height, so one pass gives both the drawing and the size.
 */
#include "checkout/receipt/ReceiptRecapView.h"

#include "checkout/receipt/Receipt.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"

#include <QPainter>

TReceiptRecapView::TReceiptRecapView(IMainFrame* main, QWidget* parent) : QWidget(parent), fMain(main) {}

TReceipt* TReceiptRecapView::receipt() const
{
    TPrintOrder* order = fMain ? fMain->GetOrder() : nullptr;
    return order ? dynamic_cast<TReceipt*>(order->Receipt()) : nullptr;
}

void TReceiptRecapView::paintEvent(QPaintEvent*)
{
    TReceipt* summary = receipt();
    if (!summary)
        return;
    // A painting that fails leaves the summary as it is; it never reaches the
    // event loop.
    try {
        QPainter painter(this);
        const QMargins margins = contentsMargins();
        const int height =
            summary->paintOrderRecap(painter, QRectF(contentsRect())) + margins.top() + margins.bottom();
        // A new minimum height can bring another layout and paint. Setting it only when it differs
        // lets repeated paints settle instead of setting each other off.
        if (height != minimumHeight())
            setMinimumHeight(height);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TCtrlOrderRecap.displayOrderDetails"), &e);
    } catch (...) {
        fatalTrace(QStringLiteral("TCtrlOrderRecap.displayOrderDetails"));
    }
}
