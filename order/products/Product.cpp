/*
 * Holds the state common to cart products and gives defaults that a kind of product can override,
 * such as a zero price. Taxes start from the virtual GetPrice or from the order's own table, so
 * both tax methods need a product that belongs to an order. The size labels are static and depend
 * on their arguments alone.
 */
#include "order/products/Product.h"

#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"

#include "interfaces/records/Commande2.h"
#include "order/core/PrintOrder.h"
#include "order/pricing/PrintOrderPricing.h"

#include <algorithm>

TProduct::TProduct(QObject* parent) : TProductBase(parent) {}

TProduct::TProduct(TPrintOrder* order) : TProductBase(order) {}

TProduct::~TProduct() = default;

void TProduct::SetQuantity(int qty)
{
    if (qty != fQuantity)
        fQuantity = qty;
}

void TProduct::AddArcResource(const std::shared_ptr<void>& res)
{
    if (!res)
        return;
    if (!fLstResource)
        fLstResource = std::make_unique<std::vector<std::shared_ptr<void>>>();
    // Two resources are the same when they point to the same object; their contents are not
    // compared.
    if (std::find(fLstResource->begin(), fLstResource->end(), res) == fLstResource->end())
        fLstResource->push_back(res);
}

void TProduct::SetLabOrderSent(std::unique_ptr<Commande2> order)
{
    // Moving the new order in frees the one held before.
    fLabOrderSent = std::move(order);
}

void TProduct::sentToLabReset()
{
    fLabOrderSent.reset();
}

TProductPrice TProduct::GetPrice()
{
    return TProductPrice{0, Currency(), TPrintOrderPricing::payerType(mainFrame())};
}

Currency TProduct::getTaxFeesRaw()
{
    const TProductPrice price = GetPrice();
    // The tax is computed on an amount of money, which a price counted in packs does not give.
    if (price.priceType == ServiceEnums::Tarif_TypeTarif::Packs)
        throw EappBase(QStringLiteral("TProduct.getTaxFeesRaw: unexpected call"));
    return Order()->getTaxFees(price.price);
}

Currency TProduct::getTaxFeesComp()
{
    return Order()->getTaxFeesComp(this);
}

QString TProduct::FormatSize(IMainFrame*, int widthmm, int heightmm, TProductLabelMode mode)
{
    const bool full = mode == plm_full;
    // One side with odd millimetres gives both sides a decimal: 100 x 148 becomes "10.0 x 14.8
    // cm", while 100 x 150 becomes "10 x 15 cm".
    if (widthmm % 10 != 0 || heightmm % 10 != 0)
        return Format(full ? QStringLiteral("%.1f x %.1f cm") : QStringLiteral("%.1fx%.1f"),
                      {widthmm / 10.0, heightmm / 10.0});
    return Format(full ? QStringLiteral("%d x %d cm") : QStringLiteral("%dx%d"), {widthmm / 10, heightmm / 10});
}

QString TProduct::FormatSizeVariableLength(IMainFrame*, int widthmm, TProductLabelMode mode)
{
    const QString w = widthmm % 10 != 0 ? Format(QStringLiteral("%.1f cm"), {widthmm / 10.0})
                                        : Format(QStringLiteral("%d cm"), {widthmm / 10});
    if (mode == plm_full || mode == plm_full_2_lines)
        return ltxtWidthVariableLength.Text({w});
    return ltxtWidth.Text({w});
}
