/*
 * Prices counted prints against quantity tiers, and adds template and photo-book lines. For each
 * print count, GetAppliedPrices picks at most two tiers, a leading free one and a paid one, and
 * addPrintPrice shares the normal and gallery prints out over them. Each line is reported to the
 * receipt, when there is one, and added to a running result that the caller passes in, so the
 * amount added equals the sum of the reported lines.
 */
#include "order/pricing/TariffPricing.h"

#include "order/catalog/TarifList.h"
#include "order/pricing/PriceRounder.h"
#include "order/pricing/ReceiptOutput.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using ServiceEnums::Tarif_TypeTarif;

// Whole units, halves to even, on the fixed-point amount.
Currency roundUnitsHalfEven(Currency value)
{
    const qint64 raw = value.raw();
    qint64 q = raw / Currency::Scale;
    const qint64 r = raw % Currency::Scale;
    const qint64 half = Currency::Scale / 2;
    const qint64 absR = r < 0 ? -r : r;
    // An exact half moves only when the quotient is odd: 2.5 stays 2, 3.5 becomes 4.
    if (absR > half || (absR == half && (q % 2) != 0))
        q += raw < 0 ? -1 : 1;
    return Currency::fromInt(q);
}

double tierCost(const Tarif2& tier)
{
    return tier.TypeDeTarif() == Tarif_TypeTarif::Packs ? double(tier.CoutEnPacks()) : tier.CoutEnPrix();
}

// Adds count units at unit to result and reports the line.
void addLine(TProductPrice& result, Tirage2* format, const QString& description, const TProductPrice& unit,
             int count, TReceiptOutput* receiptOut)
{
    if (count <= 0)
        return;
    if (receiptOut)
        receiptOut->AddItem(format, description, unit, count);
    result.price += unit.price * count;
    result.qty += count;
}

int ceilDiv(int value, int divisor)
{
    // Subtracting first avoids the overflow that value + divisor - 1 could cause near the int
    // limit; 7 prints in packs of 5 give 2.
    return value <= 0 ? 0 : (value - 1) / divisor + 1;
}

} // namespace

bool TTariffPricing::IsFreePrice(const Tarif2& price)
{
    // Both cost fields must be zero, whatever the tier's tariff type, and its range must start at
    // 1.
    return price.QuantiteMinimale() == 1 && price.CoutEnPacks() == 0 && price.CoutEnPrix() == 0;
}

std::unique_ptr<TTarifList> TTariffPricing::GetAppliedPrices(const TTarifList& prices, int qtyTotal, bool freeAllowed)
{
    Tarif2* freeTier = nullptr;
    Tarif2* chosen = nullptr;
    qint64 bestDistance = std::numeric_limits<qint32>::max();
    bool first = true;
    for (Tarif2* tier : prices) {
        const bool isFirst = first;
        first = false;
        if (!tier)
            continue;
        // Only the first entry can be the free tier; a zero-cost tier further down is treated like
        // a paid one. A null first entry uses up that position too.
        if (isFirst && IsFreePrice(*tier)) {
            if (!freeAllowed)
                continue;
            freeTier = tier;
            // The free tier covers the whole quantity, so no paid tier is looked for.
            if (tier->QuantiteMaximale() >= qtyTotal)
                break;
            continue;
        }
        // The match uses the full quantity, free units included: with 5 free and 12 prints, the
        // tier holding 12 prices the remaining 7.
        if (tier->QuantiteMinimale() <= qtyTotal && qtyTotal <= tier->QuantiteMaximale()) {
            chosen = tier;
            break;
        }
        const qint64 distance = std::min(std::llabs(qint64(qtyTotal) - tier->QuantiteMinimale()),
                                         std::llabs(qint64(qtyTotal) - tier->QuantiteMaximale()));
        // Strictly less, so the earlier tier wins a tie: between ranges 1-10 and 20-50, 13 takes
        // the first (3 away against 7), and so does 15 (5 away from both).
        if (distance < bestDistance) {
            bestDistance = distance;
            chosen = tier;
        }
    }
    auto applied = std::make_unique<TTarifList>(false);
    // The free tier has to come first, because addPrintPrice fills the tiers in list order and
    // puts no cap on the last one.
    if (freeTier)
        applied->Add(freeTier);
    if (chosen)
        applied->Add(chosen);
    return applied;
}

TProductPrice TTariffPricing::tierUnitPrice(const Tarif2& tier)
{
    TProductPrice unit;
    unit.priceType = tier.TypeDeTarif();
    unit.price = tier.TypeDeTarif() == Tarif_TypeTarif::Packs ? Currency::fromInt(tier.CoutEnPacks())
                                                             : Currency::fromDouble(tier.CoutEnPrix());
    return unit;
}

TProductPrice TTariffPricing::tierLumadexUnitPrice(const Tarif2& tier, double lumadexCoeff)
{
    const double p = tierCost(tier);
    TProductPrice unit;
    unit.priceType = tier.TypeDeTarif();
    // A coefficient below 1 must never make a gallery print cheaper.
    unit.price = Currency::fromDouble(std::max(p, p * lumadexCoeff));
    // The coefficient can leave a fraction of a pack: 3 packs at 1.5 make 4.5, which becomes 4.
    if (unit.priceType == Tarif_TypeTarif::Packs)
        unit.price = roundUnitsHalfEven(unit.price);
    return unit;
}

void TTariffPricing::addPrintPrice(TProductPrice& result, const TPrintCount& count, const TTarifList& tiers,
                                   double lumadexCoeff, TPriceRounder& rounder, TReceiptOutput* receiptOut)
{
    int normal = std::max(0, count.normal);
    int lumadex = std::max(0, count.lumadex);
    int total = normal + lumadex;
    const int packQty = count.format ? count.format->PackQty() : 0;
    // Past this block the counts are packs for such formats, and the tier ranges are compared with
    // packs. In packs of 10, 12 normal and 5 gallery prints make 2 packs, both normal, so lumadex
    // ends at 0.
    if (packQty > 1) {
        // Gallery prints that fit into the last pack of normal prints cost
        // no surcharge: the pack counts as a normal one.
        total = ceilDiv(total, packQty);
        normal = ceilDiv(normal, packQty);
        lumadex = total - normal;
    }

    const std::unique_ptr<TTarifList> applied = GetAppliedPrices(tiers, total, true);
    const QString lumadexLabel = count.label + QLatin1Char(' ') + ltxtPROPictures.Text();
    int done = 0;
    const int last = applied->Count() - 1;
    for (int i = 0; i <= last; ++i) {
        const Tarif2& tier = *applied->GetItem(i);
        int normalHere = normal;
        int lumadexHere = lumadex;
        // Normal prints take the places of a capped tier first and gallery prints get what is
        // left. With 5 free, 3 normal and 4 gallery prints, the free tier takes 3 and 2, and the
        // last tier prices the other 2 gallery prints.
        if (i < last) {
            normalHere = std::clamp(tier.QuantiteMaximale() - done, 0, normal);
            lumadexHere = std::clamp(tier.QuantiteMaximale() - normalHere - done, 0, lumadex);
        }
        if (normalHere > 0) {
            TProductPrice unit = tierUnitPrice(tier);
            // The unit price is rounded before it is multiplied, so the receipt's unit price times
            // its quantity matches the amount added.
            rounder.priceRound(unit);
            addLine(result, count.format, count.label, unit, normalHere, receiptOut);
        }
        if (lumadexHere > 0) {
            TProductPrice unit = tierLumadexUnitPrice(tier, lumadexCoeff);
            rounder.priceRound(unit);
            addLine(result, count.format, lumadexLabel, unit, lumadexHere, receiptOut);
        }
        done += normalHere + lumadexHere;
        normal -= normalHere;
        lumadex -= lumadexHere;
    }
    // When no tier applies, the loop does not run and done stays 0, so prints raise here instead
    // of going through unpriced; a total of zero passes without a line.
    if (done != total)
        throw EappBase(QStringLiteral("Calc problem"));
}

TProductPrice TTariffPricing::calcPrintPrice(const std::vector<TPrintCount>& counts, const TPrintTarifList& tariffs,
                                             double lumadexCoeff, ServiceEnums::Tarif_TypeTarif payerType,
                                             TPriceRounder& rounder, TReceiptOutput* receiptOut)
{
    TProductPrice result;
    // The type comes from the payer and is not changed by the tiers, whose amounts are added
    // without conversion.
    result.priceType = payerType;
    for (const TPrintCount& count : counts) {
        const TTarifList* tiers = count.format ? tariffs.find(count.format->Id()) : nullptr;
        // Raising here leaves the lines of earlier counts in receiptOut, so a caller that catches
        // the error has to discard them.
        if (!tiers)
            throw EappBase(QStringLiteral("Tarif not found"));
        addPrintPrice(result, count, *tiers, lumadexCoeff, rounder, receiptOut);
    }
    return result;
}

// Unlike for prints, no rounding happens here or in the album methods: unitPrice is multiplied as
// given.
void TTariffPricing::addTemplatePrice(TProductPrice& result, TProduct* product, const QString& label, int qty,
                                      const TProductPrice& unitPrice, TReceiptOutput* receiptOut)
{
    if (qty <= 0)
        return;
    if (receiptOut)
        receiptOut->AddItem(product, label, unitPrice, qty);
    result.qty += qty;
    result.price += unitPrice.price * qty;
}

void TTariffPricing::addAlbumPrice(TProductPrice& result, TProduct* product, const QString& label, int qty,
                                   int nombrePagesMini, const TProductPrice& unitPrice, TReceiptOutput* receiptOut)
{
    if (qty <= 0)
        return;
    if (receiptOut)
        receiptOut->AddItem(product, label + QLatin1Char(' ') + ltxtNPagesParen.Text({nombrePagesMini}), unitPrice, qty);
    result.qty += qty;
    result.price += unitPrice.price * qty;
}

void TTariffPricing::addAlbumExtraPages(TProductPrice& result, TProduct* product, int qty, int extraCount,
                                        const TProductPrice& extraUnitPrice, TReceiptOutput* receiptOut)
{
    if (qty <= 0 || extraCount <= 0)
        return;
    if (receiptOut)
        receiptOut->AddItem(product, ltxtAdditionalPages.Text(), extraUnitPrice, qty * extraCount);
    // qty is left alone because addAlbumPrice counts the books themselves; 2 books with an
    // extraCount of 3 are reported as 6 units.
    result.price += extraUnitPrice.price * extraCount * qty;
}
