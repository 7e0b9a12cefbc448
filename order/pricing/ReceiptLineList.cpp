/*
 * Stores each reported line by value in arrival order and works out its total on demand.
 */
#include "order/pricing/ReceiptLineList.h"

Currency TReceiptLine::lineTotal() const
{
    return unitPrice.price * qty;
}

void TReceiptLineList::AddItem(Tirage2* format, const QString& description, const TProductPrice& unitPrice, int qty)
{
    // Only format is filled here; product keeps its null default, which marks a print line.
    TReceiptLine line;
    line.format = format;
    line.description = description;
    line.unitPrice = unitPrice;
    line.qty = qty;
    fLines.push_back(line);
}

void TReceiptLineList::AddItem(TProduct* product, const QString& description, const TProductPrice& unitPrice, int qty)
{
    TReceiptLine line;
    line.product = product;
    line.description = description;
    line.unitPrice = unitPrice;
    line.qty = qty;
    fLines.push_back(line);
}
