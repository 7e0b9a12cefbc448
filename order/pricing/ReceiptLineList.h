#pragma once
// A receipt output that keeps the lines it is given, in order: what the cart
// recap lists and the receipt prints.

#include "order/pricing/ProductPrice.h"
#include "order/pricing/ReceiptOutput.h"

#include <QString>
#include <vector>

class TReceiptLine {
public:
    // Exactly one of the two is set.
    Tirage2* format = nullptr;
    TProduct* product = nullptr;
    QString description;
    TProductPrice unitPrice;
    int qty = 0;

    // unitPrice x qty.
    Currency lineTotal() const;
};

class TReceiptLineList : public TReceiptOutput {
public:
    void AddItem(Tirage2* format, const QString& description, const TProductPrice& unitPrice, int qty) override;
    void AddItem(TProduct* product, const QString& description, const TProductPrice& unitPrice, int qty) override;

    const std::vector<TReceiptLine>& Lines() const { return fLines; }
    int Count() const { return int(fLines.size()); }
    void Clear() { fLines.clear(); }

private:
    std::vector<TReceiptLine> fLines;
};
