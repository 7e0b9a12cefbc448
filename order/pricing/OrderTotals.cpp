/*
 * Works out what an order costs: product prices, fees and tax, all read from one pricing
 * description. A product of that description is priced on first demand and the result is kept, so
 * later sums agree with each other. Taxes per product go into a table supplied from outside, which
 * is filled when a tax is first asked for and then reused as it stands. In exclusive tax mode the
 * entries are adjusted after the fill, so that product taxes plus fee taxes match the tax of the
 * order's total to the last unit. The fill itself uses only the raw taxes and totals and never
 * reads the table through getTaxFees, which would call it again.
 */
#include "order/pricing/OrderTotals.h"

#include "order/pricing/PriceRounder.h"
#include "order/pricing/TaxFeesCompTable.h"

#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Photographe2.h"

#include <cmath>

namespace {

using ServiceEnums::Tarif_TypeTarif;

// A quotient of amounts, in ten-thousandths, to the nearest (halves to even).
Currency currencyFromRawQuotient(long double rawValue)
{
    // Under the default rounding mode a raw 2.5 becomes 2 and 3.5 becomes 4.
    const long double rounded = std::nearbyintl(rawValue);
    // The test has to come before the cast, because converting a floating value outside the range
    // of qint64 is undefined. Infinity and NaN, as a division by zero would give, are refused here
    // too.
    if (!std::isfinite(rounded) || rounded >= 9.2233720368547758e18L || rounded < -9.2233720368547758e18L)
        throw ECurrencyError(QStringLiteral("Currency: amount out of range"));
    return Currency::fromRaw(qint64(rounded));
}

const char* kindTag(TPricedProductKind kind)
{
    switch (kind) {
    case TPricedProductKind::ShopPrint:
        return "[DP]";
    case TPricedProductKind::LabPrint:
        return "[LP]";
    case TPricedProductKind::Template:
        return "[TP]";
    case TPricedProductKind::Album:
        return "[KD]";
    }
    return "";
}

} // namespace

// fPrices starts with one empty slot per product and shares its index with fPricing.products, so
// the product list must not change in size or order afterwards.
TOrderTotals::TOrderTotals(const TOrderPricing& pricing, TTaxFeesCompTable& table)
    : fPricing(pricing), fTable(table), fPrices(pricing.products.size())
{
}

// ---- Fees -----------------------------------------------------------------

Currency TOrderTotals::shop(double amount) const
{
    return Currency::fromDouble(amount);
}

bool TOrderTotals::hasKind(TPricedProductKind kind) const
{
    for (const TPricedProduct& p : fPricing.products)
        if (p.kind == kind)
            return true;
    return false;
}

// An order of ShopPrint products alone, with hasLabPrint false, carries neither express nor
// shipping fees.
bool TOrderTotals::hasProductsForFees() const
{
    return hasKind(TPricedProductKind::Template) || hasKind(TPricedProductKind::Album) || fPricing.hasLabPrint;
}

bool TOrderTotals::hasExpressFees() const
{
    return fPricing.expressOrder && hasProductsForFees();
}

Currency TOrderTotals::getExpressFees() const
{
    return hasExpressFees() ? shop(fPricing.shop->PrixExpress()) : Currency();
}

bool TOrderTotals::canHaveShippingFees() const
{
    return hasProductsForFees();
}

Currency TOrderTotals::getShippingFees() const
{
    if (!fPricing.postalShipping || !canHaveShippingFees())
        return Currency();
    // For a Packs payer the fee is a whole number of packs held in a Currency, not an amount of
    // money.
    if (fPricing.payerType == Tarif_TypeTarif::Packs)
        return Currency::fromInt(fPricing.shop->FraisDePortEnPacks());
    return shop(fPricing.shop->FraisDePortEnPrix());
}

Currency TOrderTotals::getFDPCfees()
{
    const Photographe2& s = *fPricing.shop;
    if (fPricing.payerType == Tarif_TypeTarif::Packs || fPricing.payerType == Tarif_TypeTarif::Undef) {
        debugTrace(QStringLiteral("TPrintOrder: FDPC: ignored, payment in pack"));
        return Currency();
    }
    const Currency fee = shop(s.FraisDePriseEnCharge());
    if (fee == Currency()) {
        debugTrace(QStringLiteral("TPrintOrder: FDPC: ignored, FDPC no set"));
        return Currency();
    }
    if (fPricing.payerType == Tarif_TypeTarif::EurosMagasin && !s.FraisPriseEnChargeEurosMagasin()) {
        debugTrace(QStringLiteral("TPrintOrder: FDPC: ignored, payment in euros at shop"));
        return Currency();
    }
    // One product without fdpcIgnore is enough to make the whole order liable; an empty list makes
    // it exempt.
    bool concerned = false;
    for (const TPricedProduct& p : fPricing.products)
        concerned = concerned || !p.fdpcIgnore;
    if (!concerned) {
        debugTrace(QStringLiteral("TPrintOrder: FDPC: ignored, no product concerned"));
        return Currency();
    }
    const Currency threshold = shop(s.MontantPalierDeLaCommande());
    // The total compared here is without express, shipping and tax. Reaching the threshold exactly
    // is enough: with a threshold of 20 and a fee of 3, a total of 19.99 pays 3 and a total of 20
    // pays nothing.
    const Currency orderTotal = totalPrice().price;
    if (orderTotal >= threshold) {
        debugTrace(QStringLiteral("TPrintOrder: FDPC: ignored, threshold reached (threshold: %.3f, total order: %.3f)"),
                   {threshold.toDouble(), orderTotal.toDouble()});
        return Currency();
    }
    debugTrace(QStringLiteral("TPrintOrder: FDPC: applied(%.3f), threshold not reached (threshold: %.3f, total order: %.3f)"),
               {fee.toDouble(), threshold.toDouble(), orderTotal.toDouble()});
    return fee;
}

// ---- Tax mode -------------------------------------------------------------

bool TOrderTotals::taxModeEnabled() const
{
    // The mode is a set of letters: T switches tax on, and E beside it makes tax exclusive, that
    // is, added to the prices. T without E is inclusive, and E without T has no effect.
    return fPricing.payerType != Tarif_TypeTarif::Packs && fPricing.shop->PhotTaxMode().contains(QLatin1Char('T'));
}

bool TOrderTotals::taxModeExclusive() const
{
    return taxModeEnabled() && fPricing.shop->PhotTaxMode().contains(QLatin1Char('E'));
}

bool TOrderTotals::taxModeInclusive() const
{
    return taxModeEnabled() && !fPricing.shop->PhotTaxMode().contains(QLatin1Char('E'));
}

double TOrderTotals::taxRate() const
{
    return fPricing.shop->PhotTaxRate();
}

Currency TOrderTotals::getTaxFees(Currency amount) const
{
    if (!taxModeEnabled())
        return Currency();
    const long double rate = taxRate();
    const long double raw = amount.raw();
    // At a rate of 20, an exclusive amount of 100 gives 100 * 20 / 100 = 20 to add, while an
    // inclusive 120 gives 120 * 20 / 120 = 20 already contained in it. The quotient is first
    // brought to ten-thousandths, then rounded by the tax rule of the rounder.
    const Currency tax = taxModeExclusive() ? currencyFromRawQuotient(raw * rate / 100.0L)
                                            : currencyFromRawQuotient(raw * rate / (100.0L + rate));
    return fPricing.rounder->priceTaxRound(tax);
}

// ---- Prices and totals ----------------------------------------------------

TProductPrice TOrderTotals::priceAt(size_t index)
{
    // The price function runs once per product at most; what it would return later is not seen. A
    // product without one counts as quantity 0 and price 0.
    if (!fPrices[index]) {
        const TPricedProduct& p = fPricing.products[index];
        fPrices[index] = p.price ? p.price() : TProductPrice{0, Currency(), fPricing.payerType};
    }
    return *fPrices[index];
}

const TPricedProduct* TOrderTotals::findProduct(const TProduct* product) const
{
    for (const TPricedProduct& p : fPricing.products)
        if (p.product == product)
            return &p;
    return nullptr;
}

// Products are matched by pointer. One that is not in the description gets a zero price instead of
// an error.
TProductPrice TOrderTotals::productPrice(const TProduct* product)
{
    for (size_t i = 0; i < fPricing.products.size(); ++i)
        if (fPricing.products[i].product == product)
            return priceAt(i);
    return TProductPrice{0, Currency(), fPricing.payerType};
}

TProductPrice TOrderTotals::productsPrice(TPricedProductKind kind)
{
    TProductPrice sum{0, Currency(), fPricing.payerType};
    for (size_t i = 0; i < fPricing.products.size(); ++i) {
        if (fPricing.products[i].kind != kind)
            continue;
        const TProductPrice p = priceAt(i);
        sum.qty += p.qty;
        sum.price += p.price;
    }
    return sum;
}

TProductPrice TOrderTotals::total(Currency amount) const
{
    return TProductPrice{1, amount, fPricing.payerType};
}

TProductPrice TOrderTotals::totalPrice()
{
    Currency sum;
    // When productsTotal is set it replaces the sum of the single prices, and no product is priced
    // here.
    if (fPricing.productsTotal) {
        sum = fPricing.productsTotal();
    } else {
        for (size_t i = 0; i < fPricing.products.size(); ++i)
            sum += priceAt(i).price;
    }
    // The CD and the index are charged only beside lab prints. feeTaxes repeats these conditions
    // and must stay in step, or the tax of the lines no longer covers the same amounts as the tax
    // of the total.
    if (fPricing.hasLabPrint) {
        if (fPricing.cdWanted)
            sum += shop(fPricing.shop->PrixCd());
        if (fPricing.indexWanted)
            sum += shop(fPricing.shop->PrixIndex());
    }
    return total(sum);
}

TProductPrice TOrderTotals::totalPriceWithExpressFees()
{
    return total(totalPrice().price + getExpressFees());
}

TProductPrice TOrderTotals::totalPriceWithFees()
{
    Currency sum = totalPriceWithExpressFees().price + getShippingFees() + getFDPCfees();
    // Inclusive tax is already inside the prices, so only exclusive tax is added. getTaxFees works
    // from totalPriceWithExpressFees and so does not come back to this method.
    if (taxModeExclusive())
        sum += getTaxFees();
    return total(sum);
}

// ---- Taxes ----------------------------------------------------------------

Currency TOrderTotals::getTaxFeesRaw(const TPricedProduct& product)
{
    // A product of the description is priced once; any other on its own.
    TProductPrice price{0, Currency(), fPricing.payerType};
    // The search goes by address, not by content: a reference into fPricing.products finds its
    // kept price, while a copy of such an entry is priced afresh.
    size_t index = 0;
    while (index < fPricing.products.size() && &fPricing.products[index] != &product)
        ++index;
    if (index < fPricing.products.size())
        price = priceAt(index);
    else if (product.price)
        price = product.price();
    // A price in packs is a count, not money, so no tax can be taken from it.
    if (price.priceType == Tarif_TypeTarif::Packs)
        throw EappBase(QStringLiteral("TProduct.getTaxFeesRaw: unexpected call"));
    return getTaxFees(price.price);
}

Currency TOrderTotals::getTaxFeesRaw(const TProduct* product)
{
    const TPricedProduct* p = findProduct(product);
    return p ? getTaxFeesRaw(*p) : Currency();
}

Currency TOrderTotals::getTirageTaxFeesRaw(bool directPrint)
{
    const TPricedProductKind kind = directPrint ? TPricedProductKind::ShopPrint : TPricedProductKind::LabPrint;
    Currency sum;
    // Each print is taxed and rounded on its own before the sum, which is one source of the
    // difference that buildTaxFeesComp evens out.
    for (const TPricedProduct& p : fPricing.products)
        if (p.kind == kind)
            sum += getTaxFeesRaw(p);
    return sum;
}

// Every fee is taxed and rounded separately. The flag is needed because the tax of the total
// leaves out shipping and FDPC in exclusive mode.
Currency TOrderTotals::feeTaxes(bool withShippingAndFdpc)
{
    Currency sum;
    if (hasExpressFees())
        sum += getTaxFees(getExpressFees());
    if (fPricing.hasLabPrint) {
        if (fPricing.cdWanted)
            sum += getTaxFees(shop(fPricing.shop->PrixCd()));
        if (fPricing.indexWanted)
            sum += getTaxFees(shop(fPricing.shop->PrixIndex()));
    }
    if (withShippingAndFdpc) {
        const Currency shipping = getShippingFees();
        if (shipping != Currency())
            sum += getTaxFees(shipping);
        const Currency fdpc = getFDPCfees();
        if (fdpc != Currency())
            sum += getTaxFees(fdpc);
    }
    return sum;
}

// Adds up the line taxes before any compensation. It does not touch fTable, so it can be called
// while the table is being built.
Currency TOrderTotals::getTaxFeesFromRaw()
{
    if (!taxModeEnabled())
        throw EappBase(QStringLiteral("TPrintOrder.getTaxFeesFromRaw: unexpected call"));
    Currency sum;
    for (const TPricedProduct& p : fPricing.products)
        sum += getTaxFeesRaw(p);
    // Shipping and FDPC are taxed only in inclusive mode. In exclusive mode they must stay out,
    // since getTaxFeesFromTotal does not include them and the two results are compared.
    return sum + feeTaxes(taxModeInclusive());
}

Currency TOrderTotals::getTaxFeesFromTotal()
{
    if (!taxModeEnabled())
        throw EappBase(QStringLiteral("TPrintOrder.getTaxFeesFromTotal: unexpected call"));
    // The tax is taken once from the whole sum, so there is a single rounding instead of one per
    // line.
    return getTaxFees(totalPriceWithExpressFees().price);
}

Currency TOrderTotals::getTaxFees()
{
    if (!taxModeEnabled())
        return Currency();
    Currency sum;
    // The first call fills the table if it is empty, which also settles the Uncompensated flag
    // read below.
    for (const TPricedProduct& p : fPricing.products)
        sum += getTaxFeesComp(p.product);
    sum += feeTaxes(taxModeInclusive());
    // After compensation both ways of computing must agree exactly. The check is skipped when the
    // table says that the difference could not be placed, as the order could otherwise not be
    // priced.
    if (taxModeExclusive() && !fTable.Uncompensated()) {
        const Currency fromTotal = getTaxFeesFromTotal();
        if (sum != fromTotal)
            throw EappBase(Format(QStringLiteral("TPrintOrder.getTaxFees: unexpected tax result (%f <> %f)"),
                                  {sum.toDouble(), fromTotal.toDouble()}));
    }
    return sum;
}

Currency TOrderTotals::getTaxFeesComp(const TProduct* product)
{
    const TPricedProduct* p = findProduct(product);
    const QString label = p ? p->debugLabel : QString();
    // An empty table stands for one not built yet. If it is still empty after the build, no
    // product qualified for an entry, and asking for a product's tax is an error.
    if (fTable.IsEmpty())
        calcTaxFeesComp();
    if (fTable.IsEmpty())
        throw EappBase(Format(QStringLiteral("TPrintOrder.getTaxFeesComp: unexpected call(2) (%s)"), {label}));
    if (const Currency* tax = fTable.find(product))
        return *tax;
    // The tax of a print sub-order is carried by the first product of its kind.
    if (p && p->isPrint() && product != fPricing.firstShopPrint && product != fPricing.firstLabPrint)
        return Currency();
    // What is left is a product with no entry that is not a later print of a sub-order, for
    // instance one the description does not contain.
    throw EappBase(Format(QStringLiteral("TPrintOrder.getTaxFeesComp: unexpected call (%s)"), {label}));
}

Currency TOrderTotals::getTirageTaxFeesComp(bool directPrint)
{
    const TProduct* first = directPrint ? fPricing.firstShopPrint : fPricing.firstLabPrint;
    if (!first)
        return Currency();
    // The entry of the first print holds the tax of its whole sub-order, so this is the
    // compensated sum for all prints of that kind.
    return getTaxFeesComp(first);
}

void TOrderTotals::calcTaxFeesComp()
{
    // A failed build leaves no half-made table behind for the next request.
    try {
        buildTaxFeesComp();
    } catch (...) {
        fTable.Clear();
        throw;
    }
}

void TOrderTotals::buildTaxFeesComp()
{
    debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing START"));
    fTable.Clear();
    const auto addEntry = [this](const TPricedProduct* p, Currency tax) {
        fTable.Add(p->product, tax);
        debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing: -%s. tax=%f ") + QLatin1String(kindTag(p->kind)),
                   {p->debugLabel, tax.toDouble()});
    };
    // A sub-order without a first print finds nothing here and gets no entry. The order of
    // insertion counts: shop prints, lab prints, templates, albums. The proportional pass serves
    // the entries from the front, the remainder pass from the back.
    if (const TPricedProduct* p = findProduct(fPricing.firstShopPrint))
        addEntry(p, getTirageTaxFeesRaw(true));
    if (const TPricedProduct* p = findProduct(fPricing.firstLabPrint))
        addEntry(p, getTirageTaxFeesRaw(false));
    for (const TPricedProduct& p : fPricing.products)
        if (p.kind == TPricedProductKind::Template)
            addEntry(&p, getTaxFeesRaw(p));
    for (const TPricedProduct& p : fPricing.products)
        if (p.kind == TPricedProductKind::Album)
            addEntry(&p, getTaxFeesRaw(p));

    // Inclusive tax is settled line by line, so there is no total to match and the entries stand
    // as they are.
    if (!taxModeExclusive()) {
        debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing END (tax calculated on each line of order)"));
        return;
    }

    // Suppose the rounder goes to the nearest cent and the rate is 20. Three templates at 0.33 are
    // taxed 0.07 each, 0.21 in all, while the total of 0.99 gives 0.20, so diff is -0.01. Each
    // proportional share is about -0.0033 and rounds to 0, so the remainder pass takes the cent
    // from the last entry, which ends at 0.06.
    const Currency target = getTaxFeesFromTotal();
    const Currency rawSum = getTaxFeesFromRaw();
    const Currency diff = target - rawSum;
    if (diff == Currency()) {
        debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing END (tax calculated on total of order: no compensation required: total=%f)"),
                   {target.toDouble()});
        return;
    }
    debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes to compensate (tax calculated on total of order, tax comp.=%f, total=%f)"),
               {diff.toDouble(), target.toDouble()});

    const auto labelOf = [this](const TProduct* product) {
        const TPricedProduct* p = findProduct(product);
        return p ? p->debugLabel : QString();
    };
    const QString doneFmt = QStringLiteral(
        "TPrintOrder.calcTaxFeesComp: taxes computing (tax calculated on total of order, compensation done on %s, tax comp.=%f, new total=%f)");
    const Currency zero;
    Currency remaining = diff;
    std::vector<Currency> ownTaxes;
    // Keeps the taxes as they were, in entry order, to restore them if the compensation fails.
    for (const TTaxFeesCompTable::TEntry& entry : fTable.Entries())
        ownTaxes.push_back(entry.tax);

    // Proportional pass: each entry takes its share of the difference,
    // never more than what is left nor more than its own tax.
    for (TTaxFeesCompTable::TEntry& entry : fTable.Entries()) {
        const Currency t = entry.tax;
        // A raw sum of 0 would be a division by zero below, and an entry without tax has no share
        // to carry.
        if (t == zero || rawSum == zero)
            continue;
        // The product is formed in long double because two 64-bit raw values multiplied could
        // overflow. rawSum also contains the fee taxes, which have no entry, so the shares can
        // fall short of diff even before rounding.
        Currency share = fPricing.rounder->priceRound(
            currencyFromRawQuotient((long double)t.raw() * (long double)diff.raw() / (long double)rawSum.raw()));
        // Rounded shares could add up to more than diff, hence the cap by what remains. The second
        // cap keeps a reduction from going below 0: with a tax of 0.02 and a share of -0.05, only
        // -0.02 is applied.
        if (remaining >= zero) {
            share = std::min(share, remaining);
            share = std::min(share, t);
        } else {
            share = std::max(share, remaining);
            share = std::max(share, -t);
        }
        if (share == zero)
            continue;
        entry.tax = t + share;
        debugTrace(doneFmt, {labelOf(entry.product), share.toDouble(), entry.tax.toDouble()});
        remaining -= share;
        if (remaining == zero)
            break;
    }
    if (remaining == zero) {
        debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing END0 (tax calculated on total of order, tax comp.=%f, new total=%f)"),
                   {diff.toDouble(), target.toDouble()});
        return;
    }

    // Remainder pass, in the reverse order: a positive remainder goes whole
    // to the first entry visited; a negative one takes no entry below 0.
    auto& entries = fTable.Entries();
    // With -0.05 remaining and a last entry of 0.03, that entry drops to 0 and -0.02 moves on to
    // the one before it. The loop ends as soon as nothing remains.
    for (auto it = entries.rbegin(); it != entries.rend() && remaining != zero; ++it) {
        Currency share = remaining;
        if (remaining < zero)
            share = std::max(share, -it->tax);
        if (share == zero)
            continue;
        it->tax += share;
        debugTrace(doneFmt, {labelOf(it->product), share.toDouble(), it->tax.toDouble()});
        remaining -= share;
    }
    if (remaining != zero) {
        // Fee taxes rounded beyond what the products' taxes can give back:
        // every line keeps its own rounded tax, so that the order can still
        // be priced; its tax is then off the tax of the total by the
        // remainder, less than one currency unit per fee line.
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].tax = ownTaxes[i];
        // Without this flag getTaxFees would compare the restored taxes with the tax of the total
        // and raise.
        fTable.SetUncompensated(true);
        warnTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: unable to compensate %f: the taxes of each line stand "
                                 "(tax=%f, tax of the total=%f)"),
                  {remaining.toDouble(), rawSum.toDouble(), target.toDouble()});
        return;
    }
    debugTrace(QStringLiteral("TPrintOrder.calcTaxFeesComp: taxes computing END1 (tax calculated on total of order, tax comp.=%f, new total=%f)"),
               {diff.toDouble(), target.toDouble()});
}
