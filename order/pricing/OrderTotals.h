#pragma once
// The order's fees, taxes and totals on top of its product prices: express,
// disc copy and index print, postal shipping, the handling fee of small
// orders (FDPC), and the tax, included in the prices or added to them. When
// taxes are added, the tax is that of the order's total, and the difference
// against the per-product taxes is spread back onto the products so that the
// taxes of the sub-orders sent to the service add up to the order's tax.
//
// The order describes itself in a TOrderPricing (shop record, payer, options,
// its products with their prices asked on demand) and keeps the
// compensation table between calls; a TOrderTotals is made for each question
// and computes everything afresh, each product's price at most once.

#include "order/pricing/ProductPrice.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Photographe2;
class TPriceRounder;
class TProduct;
class TTaxFeesCompTable;

enum class TPricedProductKind { ShopPrint, LabPrint, Template, Album };

class TPricedProduct {
public:
    TProduct* product = nullptr;
    TPricedProductKind kind = TPricedProductKind::LabPrint;
    // The product's format (or photo-book product) exempts it from the handling fee.
    bool fdpcIgnore = false;
    QString debugLabel;
    // The product's price (no receipt), asked when first needed.
    std::function<TProductPrice()> price;

    bool isPrint() const { return kind == TPricedProductKind::ShopPrint || kind == TPricedProductKind::LabPrint; }
};

class TOrderPricing {
public:
    const Photographe2* shop = nullptr;
    ServiceEnums::Tarif_TypeTarif payerType = ServiceEnums::Tarif_TypeTarif::Undef;
    TPriceRounder* rounder = nullptr;
    bool expressOrder = false;
    bool postalShipping = false;
    bool cdWanted = false;
    bool indexWanted = false;
    // The order has prints for the lab.
    bool hasLabPrint = false;
    // Print products, then template products, then photo books.
    std::vector<TPricedProduct> products;
    // The first print product printed in the shop and the first sent to the
    // lab; nothing when there is none.
    TProduct* firstShopPrint = nullptr;
    TProduct* firstLabPrint = nullptr;
    // The price of all products together, when it is not the sum of their
    // own prices (a photo book being built is priced with the page count
    // of its workflow); unset, the products' prices are added up.
    std::function<Currency()> productsTotal;
};

class TOrderTotals {
public:
    TOrderTotals(const TOrderPricing& pricing, TTaxFeesCompTable& table);

    // Fees (0 when they do not apply).
    bool hasExpressFees() const;
    Currency getExpressFees() const;
    bool canHaveShippingFees() const;
    Currency getShippingFees() const;
    Currency getFDPCfees();

    // Tax mode of the shop for this payer.
    bool taxModeEnabled() const;
    bool taxModeExclusive() const;
    bool taxModeInclusive() const;
    bool taxCalculatedFromTotal() const { return taxModeExclusive(); }
    double taxRate() const;

    // The tax of one amount: added to a net amount, contained in a gross one.
    Currency getTaxFees(Currency amount) const;
    // The order's tax: the per-product taxes and the taxes of the fees.
    Currency getTaxFees();
    Currency getTaxFeesFromRaw();
    Currency getTaxFeesFromTotal();
    // The tax of a product's own price.
    Currency getTaxFeesRaw(const TPricedProduct& product);
    Currency getTaxFeesRaw(const TProduct* product);
    // The tax a product carries into its sub-order.
    Currency getTaxFeesComp(const TProduct* product);
    Currency getTirageTaxFeesRaw(bool directPrint);
    Currency getTirageTaxFeesComp(bool directPrint);
    // Builds the compensation table afresh.
    void calcTaxFeesComp();

    // Totals: quantity 1 and the payer's tariff type.
    TProductPrice totalPrice();
    TProductPrice totalPriceWithExpressFees();
    TProductPrice totalPriceWithFees();

    // The sum of the product prices of one kind (no fees).
    TProductPrice productsPrice(TPricedProductKind kind);
    TProductPrice productPrice(const TProduct* product);

private:
    void buildTaxFeesComp();
    TProductPrice priceAt(size_t index);
    const TPricedProduct* findProduct(const TProduct* product) const;
    bool hasKind(TPricedProductKind kind) const;
    bool hasProductsForFees() const;
    Currency feeTaxes(bool withShippingAndFdpc);
    Currency shop(double amount) const;
    TProductPrice total(Currency amount) const;

    const TOrderPricing& fPricing;
    TTaxFeesCompTable& fTable;
    std::vector<std::optional<TProductPrice>> fPrices;
};
