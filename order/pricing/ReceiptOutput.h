#pragma once
// The receiver of priced lines. The price operations of the order report each
// line they price (description, unit price, line quantity) to it when they
// are given one; the cart recap and the printed receipt are built from those
// lines. A print line names its print format, any other line its product.

#include <QString>

class TProduct;
class TProductPrice;
class Tirage2;

class TReceiptOutput {
public:
    virtual ~TReceiptOutput();
    virtual void AddItem(Tirage2* format, const QString& description, const TProductPrice& unitPrice, int qty) = 0;
    virtual void AddItem(TProduct* product, const QString& description, const TProductPrice& unitPrice, int qty) = 0;
};
