#pragma once
// Pricing from the shop's tariff tiers: which tiers price a quantity, and the
// price of counted prints (packs, tiers, the gallery surcharge), of template
// products and of photo books, each reported line by line to a receipt
// output when one is given. The order gathers what it counts and asks here.
//
// A tier list is in the service's order; only its first tier may be a free
// tier (from 1 unit, price 0), by which a shop gives the first units free.

#include "order/pricing/ProductPrice.h"

#include <QString>
#include <memory>
#include <vector>

class TPriceRounder;
class TPrintTarifList;
class TProduct;
class TReceiptOutput;
class TTarifList;
class Tarif2;
class Tirage2;

// The prints of one print product, counted for pricing.
class TPrintCount {
public:
    Tirage2* format = nullptr;
    // Receipt description of the product's lines.
    QString label;
    // Prints of the customer's own pictures, and of the shop's gallery.
    int normal = 0;
    int lumadex = 0;
};

class TTariffPricing {
public:
    // A free tier: from 1 unit, nothing in packs, nothing in money.
    static bool IsFreePrice(const Tarif2& price);

    // The tiers of prices that price qtyTotal units: the free first tier
    // (when freeAllowed and it does not cover everything, followed by) the
    // tier containing qtyTotal, or else the tier with the nearest bound.
    // The answer refers to prices' tiers without owning them.
    static std::unique_ptr<TTarifList> GetAppliedPrices(const TTarifList& prices, int qtyTotal, bool freeAllowed);

    // The unit price of a tier as the tier's own type gives it (packs or
    // money), not rounded.
    static TProductPrice tierUnitPrice(const Tarif2& tier);
    // The unit price of a gallery print on a tier: never below the normal
    // price, a price in packs kept to whole packs (halves to even).
    static TProductPrice tierLumadexUnitPrice(const Tarif2& tier, double lumadexCoeff);

    // Adds the price of one product's counted prints on its tier list to
    // result. Raises "Calc problem" when the tiers do not price every unit.
    static void addPrintPrice(TProductPrice& result, const TPrintCount& count, const TTarifList& tiers,
                              double lumadexCoeff, TPriceRounder& rounder, TReceiptOutput* receiptOut);
    // Prices every count with its format's tiers from the shop's tariff
    // dictionary ("Tarif not found" for a format without tiers). result
    // starts at quantity 0, price 0 and the payer's tariff type.
    static TProductPrice calcPrintPrice(const std::vector<TPrintCount>& counts, const TPrintTarifList& tariffs,
                                        double lumadexCoeff, ServiceEnums::Tarif_TypeTarif payerType,
                                        TPriceRounder& rounder, TReceiptOutput* receiptOut);

    // A template product of qty pieces at unitPrice: nothing for qty <= 0.
    static void addTemplatePrice(TProductPrice& result, TProduct* product, const QString& label, int qty,
                                 const TProductPrice& unitPrice, TReceiptOutput* receiptOut);
    // A photo book of qty copies at unitPrice, described with its minimum
    // page count: nothing for qty <= 0.
    static void addAlbumPrice(TProductPrice& result, TProduct* product, const QString& label, int qty,
                              int nombrePagesMini, const TProductPrice& unitPrice, TReceiptOutput* receiptOut);
    // extraCount pages beyond the minimum in each of qty copies, at
    // extraUnitPrice a page: adds to the price only, not to the quantity.
    static void addAlbumExtraPages(TProductPrice& result, TProduct* product, int qty, int extraCount,
                                   const TProductPrice& extraUnitPrice, TReceiptOutput* receiptOut);
};
