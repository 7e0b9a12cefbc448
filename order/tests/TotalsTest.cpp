#include "order/pricing/OrderTotals.h"
#include "order/pricing/PriceRounder.h"
#include "order/pricing/TaxFeesCompTable.h"

#include "interfaces/records/Photographe2.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using ServiceEnums::Tarif_TypeTarif;

Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

TProduct* productKey(int n)
{
    return reinterpret_cast<TProduct*>(quintptr(0x1000 + 16 * n));
}

// An order described for pricing: products with fixed prices, a shop with
// two-decimal rounding, and the compensation table it keeps.
class Totals : public ::testing::Test {
protected:
    Totals() : fRounder(std::make_unique<TShopPriceRounder>(2, QString()))
    {
        fPricing.shop = &fShop;
        fPricing.payerType = Tarif_TypeTarif::EurosCB;
        fPricing.rounder = fRounder.get();
    }

    // Adds a product priced at price (as text); the first print product of
    // each kind becomes the first of its kind.
    TProduct* add(TPricedProductKind kind, Currency price, bool fdpcIgnore = false)
    {
        TPricedProduct p;
        p.product = productKey(int(fPricing.products.size()));
        p.kind = kind;
        p.fdpcIgnore = fdpcIgnore;
        p.debugLabel = QStringLiteral("product %1").arg(fPricing.products.size());
        const Tarif_TypeTarif payer = fPricing.payerType;
        p.price = [price, payer] { return TProductPrice{1, price, payer}; };
        if (kind == TPricedProductKind::ShopPrint && !fPricing.firstShopPrint)
            fPricing.firstShopPrint = p.product;
        if (kind == TPricedProductKind::LabPrint) {
            fPricing.hasLabPrint = true;
            if (!fPricing.firstLabPrint)
                fPricing.firstLabPrint = p.product;
        }
        fPricing.products.push_back(p);
        return p.product;
    }
    TProduct* add(TPricedProductKind kind, const char* price, bool fdpcIgnore = false)
    {
        return add(kind, money(price), fdpcIgnore);
    }

    void setTaxes(const char* mode, double rate, int decimals = 2)
    {
        fShop.SetPhotTaxMode(QString::fromLatin1(mode));
        fShop.SetPhotTaxRate(rate);
        fRounder = std::make_unique<TShopPriceRounder>(decimals, QString::fromLatin1(mode));
        fPricing.rounder = fRounder.get();
    }

    TOrderTotals totals() { return TOrderTotals(fPricing, fTable); }

    // The taxes of the sub-orders: the two print sub-orders, then each
    // template product and photo book.
    Currency subOrderTaxes()
    {
        TOrderTotals t = totals();
        Currency sum = t.getTirageTaxFeesComp(true) + t.getTirageTaxFeesComp(false);
        for (const TPricedProduct& p : fPricing.products)
            if (!p.isPrint())
                sum += t.getTaxFeesComp(p.product);
        return sum;
    }

    // The taxes of the fees as the order counts them.
    Currency feeTaxes()
    {
        TOrderTotals t = totals();
        Currency sum;
        if (t.hasExpressFees())
            sum += t.getTaxFees(t.getExpressFees());
        if (fPricing.hasLabPrint) {
            if (fPricing.cdWanted)
                sum += t.getTaxFees(Currency::fromDouble(fShop.PrixCd()));
            if (fPricing.indexWanted)
                sum += t.getTaxFees(Currency::fromDouble(fShop.PrixIndex()));
        }
        if (t.taxModeInclusive())
            sum += t.getTaxFees(t.getShippingFees()) + t.getTaxFees(t.getFDPCfees());
        return sum;
    }

    Photographe2 fShop;
    std::unique_ptr<TShopPriceRounder> fRounder;
    TOrderPricing fPricing;
    TTaxFeesCompTable fTable;
};

} // namespace

TEST_F(Totals, PacksCustomerHasNoTaxNoHandlingFeeAndShipsInPacks)
{
    fPricing.payerType = Tarif_TypeTarif::Packs;
    setTaxes("TE", 20);
    fShop.SetFraisDePriseEnCharge(3);
    fShop.SetMontantPalierDeLaCommande(100);
    fShop.SetFraisDePortEnPacks(2);
    fShop.SetFraisDePortEnPrix(6.5);
    fPricing.postalShipping = true;
    add(TPricedProductKind::LabPrint, "5");
    TOrderTotals t = totals();
    EXPECT_FALSE(t.taxModeEnabled());
    EXPECT_EQ(t.getTaxFees(), Currency());
    EXPECT_EQ(t.getFDPCfees(), Currency());
    EXPECT_EQ(t.getShippingFees(), money("2"));
    EXPECT_EQ(t.totalPriceWithFees().price, money("7"));
    EXPECT_EQ(t.totalPriceWithFees().priceType, Tarif_TypeTarif::Packs);
    EXPECT_THROW(t.getTaxFeesFromRaw(), EappBase);
    EXPECT_THROW(t.getTaxFeesFromTotal(), EappBase);
}

TEST_F(Totals, ShopPrintsAloneHaveNoExpressShippingDiscOrIndexFee)
{
    fShop.SetPrixExpress(4);
    fShop.SetPrixCd(3);
    fShop.SetPrixIndex(1);
    fShop.SetFraisDePortEnPrix(6);
    fPricing.expressOrder = fPricing.postalShipping = fPricing.cdWanted = fPricing.indexWanted = true;
    add(TPricedProductKind::ShopPrint, "2.40");
    TOrderTotals t = totals();
    EXPECT_FALSE(t.hasExpressFees());
    EXPECT_FALSE(t.canHaveShippingFees());
    EXPECT_EQ(t.getShippingFees(), Currency());
    EXPECT_EQ(t.totalPriceWithFees().price, money("2.40"));

    // A lab print brings every fee in.
    add(TPricedProductKind::LabPrint, "1");
    TOrderTotals withLab = totals();
    EXPECT_EQ(withLab.totalPrice().price, money("7.40"));
    EXPECT_EQ(withLab.totalPriceWithExpressFees().price, money("11.40"));
    EXPECT_EQ(withLab.totalPriceWithFees().price, money("17.40"));
    EXPECT_EQ(withLab.totalPriceWithFees().qty, 1);
}

TEST_F(Totals, HandlingFeeWaiversInOrder)
{
    fShop.SetFraisDePriseEnCharge(2.5);
    fShop.SetMontantPalierDeLaCommande(20);
    add(TPricedProductKind::LabPrint, "12");
    EXPECT_EQ(totals().getFDPCfees(), money("2.5"));
    EXPECT_EQ(totals().totalPriceWithFees().price, money("14.5"));

    fShop.SetMontantPalierDeLaCommande(12);
    EXPECT_EQ(totals().getFDPCfees(), Currency()) << "threshold reached";
    // A threshold of 0 waives the fee for every order.
    fShop.SetMontantPalierDeLaCommande(0);
    EXPECT_EQ(totals().getFDPCfees(), Currency());

    fShop.SetMontantPalierDeLaCommande(20);
    fPricing.payerType = Tarif_TypeTarif::EurosMagasin;
    EXPECT_EQ(totals().getFDPCfees(), Currency()) << "paid in the shop";
    fShop.SetFraisPriseEnChargeEurosMagasin(true);
    EXPECT_EQ(totals().getFDPCfees(), money("2.5"));
    fPricing.payerType = Tarif_TypeTarif::Undef;
    EXPECT_EQ(totals().getFDPCfees(), Currency());

    fPricing.payerType = Tarif_TypeTarif::EurosCB;
    fPricing.products.back().fdpcIgnore = true;
    EXPECT_EQ(totals().getFDPCfees(), Currency()) << "no product concerned";
    fPricing.products.clear();
    EXPECT_EQ(totals().getFDPCfees(), Currency()) << "no product";
}

TEST_F(Totals, TaxOfOneAmountIncludedOrAdded)
{
    setTaxes("T", 20);
    EXPECT_TRUE(totals().taxModeInclusive());
    EXPECT_EQ(totals().getTaxFees(money("12")), money("2"));
    setTaxes("TE", 20);
    EXPECT_TRUE(totals().taxModeExclusive());
    EXPECT_EQ(totals().getTaxFees(money("10")), money("2"));
    // Letters are case-sensitive: "t" switches nothing on.
    setTaxes("te", 20);
    EXPECT_FALSE(totals().taxModeEnabled());
    EXPECT_EQ(totals().getTaxFees(money("10")), Currency());
    // The tax rounding follows the mode: 19.6 % of 0.99 is 0.19404.
    setTaxes("TE", 19.6);
    EXPECT_EQ(totals().getTaxFees(money("0.99")), money("0.20"));
    setTaxes("TEO", 19.6);
    EXPECT_EQ(totals().getTaxFees(money("0.99")), money("0.19"));
    setTaxes("TEU", 19.6);
    EXPECT_EQ(totals().getTaxFees(money("0.99")), money("0.19"));
}

TEST_F(Totals, TwoPhotoBooksWithTaxesAddedSpreadTheTotalsTax)
{
    struct TCase {
        const char* mode;
        const char* firstTax;
        const char* secondTax;
    };
    // Truncated, each book's tax is 0.00 while the total's is 0.01: the
    // remainder goes whole to one book. Rounded away from zero, each book
    // has 0.01 and the surplus is taken back from the first.
    const TCase cases[] = {{"TEU", "0", "0.01"}, {"TE", "0", "0.01"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode);
        fPricing.products.clear();
        fTable.Clear();
        setTaxes(c.mode, 10);
        TProduct* first = add(TPricedProductKind::Album, "0.05");
        TProduct* second = add(TPricedProductKind::Album, "0.05");
        TOrderTotals t = totals();
        EXPECT_EQ(t.getTaxFeesFromTotal(), money("0.01"));
        EXPECT_EQ(t.getTaxFeesComp(first), money(c.firstTax));
        EXPECT_EQ(t.getTaxFeesComp(second), money(c.secondTax));
        EXPECT_EQ(t.getTaxFees(), money("0.01"));
        EXPECT_EQ(t.totalPrice().price, money("0.10"));
        EXPECT_EQ(t.totalPriceWithFees().price, money("0.11"));
    }
    // The raw sums differ by mode.
    setTaxes("TEU", 10);
    EXPECT_EQ(totals().getTaxFeesFromRaw(), Currency());
    setTaxes("TE", 10);
    EXPECT_EQ(totals().getTaxFeesFromRaw(), money("0.02"));
}

TEST_F(Totals, PrintSubOrdersCarryTheTaxOfAllTheirProducts)
{
    setTaxes("TE", 20);
    TProduct* shopPrint = add(TPricedProductKind::ShopPrint, "3");
    TProduct* lab1 = add(TPricedProductKind::LabPrint, "5");
    TProduct* lab2 = add(TPricedProductKind::LabPrint, "2.50");
    TOrderTotals t = totals();
    EXPECT_EQ(t.getTaxFeesComp(shopPrint), money("0.60"));
    EXPECT_EQ(t.getTaxFeesComp(lab1), money("1.50"));
    EXPECT_EQ(t.getTaxFeesComp(lab2), Currency());
    EXPECT_EQ(fTable.Count(), 2);
    EXPECT_EQ(t.getTirageTaxFeesComp(false), money("1.50"));
    EXPECT_EQ(t.getTirageTaxFeesRaw(false), money("1.50"));
    EXPECT_EQ(t.getTirageTaxFeesRaw(true), money("0.60"));
    EXPECT_EQ(t.getTaxFees(), money("2.10"));
    // A product the order does not know.
    EXPECT_THROW(t.getTaxFeesComp(productKey(99)), EappBase);
}

TEST_F(Totals, IncludedTaxesCoverShippingAndHandlingFees)
{
    setTaxes("T", 20);
    fShop.SetFraisDePortEnPrix(6);
    fShop.SetFraisDePriseEnCharge(1.2);
    fShop.SetMontantPalierDeLaCommande(50);
    fShop.SetPrixExpress(2.4);
    fPricing.postalShipping = true;
    fPricing.expressOrder = true;
    add(TPricedProductKind::Template, "12");
    TOrderTotals t = totals();
    // 2.00 + express 0.40 + shipping 1.00 + handling 0.20.
    EXPECT_EQ(t.getTaxFees(), money("3.60"));
    // Included taxes are not added to the total.
    EXPECT_EQ(t.totalPriceWithFees().price, money("21.60"));
    // Added taxes leave shipping and handling untaxed.
    fTable.Clear();
    setTaxes("TE", 20);
    TOrderTotals added = totals();
    EXPECT_EQ(added.getTaxFees(), money("2.88"));
    EXPECT_EQ(added.totalPriceWithFees().price, money("24.48"));
}

TEST_F(Totals, EmptyOrderHasNoTableToAsk)
{
    setTaxes("TE", 20);
    EXPECT_EQ(totals().getTaxFees(), Currency());
    try {
        totals().getTaxFeesComp(productKey(1));
        FAIL() << "no error";
    } catch (const EappBase& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("TPrintOrder.getTaxFeesComp: unexpected call(2)"))) << e.what();
    }
}

// For random orders: the sub-order taxes plus the taxes of the fees are the
// order's tax, and with taxes added that is the tax of the total.
TEST_F(Totals, RandomOrdersSubOrderTaxesAddUpToTheOrderTax)
{
    std::mt19937 rng(20261217);
    const char* modes[] = {"T", "TO", "TU", "TE", "TEO", "TEU"};
    const double rates[] = {5.5, 7, 8.25, 10, 19.6, 20, 21};
    const int decimalsChoice[] = {0, 2, 2, 2, 3};
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const auto cents = [&rng](int maxCents) {
        return Currency::fromRaw(qint64(std::uniform_int_distribution<int>(0, maxCents)(rng)) * 100);
    };
    int uncompensated = 0;
    for (int round = 0; round < 400; ++round) {
        fPricing = TOrderPricing();
        fTable.Clear();
        const char* mode = modes[pick(6)];
        setTaxes(mode, rates[pick(7)], decimalsChoice[pick(5)]);
        fPricing.shop = &fShop;
        fPricing.payerType = pick(4) == 0 ? Tarif_TypeTarif::EurosMagasin : Tarif_TypeTarif::EurosCB;
        fShop.SetPrixExpress(cents(999).toDouble());
        fShop.SetPrixCd(cents(999).toDouble());
        fShop.SetPrixIndex(cents(399).toDouble());
        fShop.SetFraisDePortEnPrix(cents(1500).toDouble());
        fShop.SetFraisDePriseEnCharge(cents(500).toDouble());
        fShop.SetMontantPalierDeLaCommande(cents(5000).toDouble());
        fPricing.expressOrder = pick(2);
        fPricing.postalShipping = pick(2);
        fPricing.cdWanted = pick(2);
        fPricing.indexWanted = pick(2);
        const int count = 1 + pick(6);
        for (int i = 0; i < count; ++i) {
            const auto kind = TPricedProductKind(pick(4));
            // Free products are common: a shop's free first prints.
            add(kind, pick(4) == 0 ? Currency() : cents(pick(2) ? 99 : 9999), pick(5) == 0);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode << " rate " << fShop.PhotTaxRate());
        const Currency orderTax = totals().getTaxFees();
        EXPECT_EQ(subOrderTaxes() + feeTaxes(), orderTax);
        if (totals().taxModeExclusive() && !fTable.Uncompensated()) {
            EXPECT_EQ(orderTax, totals().getTaxFeesFromTotal());
        } else if (fTable.Uncompensated()) {
            // Fee taxes rounded up beyond what the products' own taxes can
            // give back: each line keeps its own rounded tax.
            TOrderTotals t = totals();
            Currency productTaxes;
            for (const TPricedProduct& p : fPricing.products)
                productTaxes += t.getTaxFeesRaw(p);
            EXPECT_GT(t.getTaxFeesFromRaw() - t.getTaxFeesFromTotal(), productTaxes);
            EXPECT_EQ(orderTax, t.getTaxFeesFromRaw());
            ++uncompensated;
        }
    }
    EXPECT_LT(uncompensated, 10);
}

// Taxes added and rounded away from zero: the taxes of express, disc and index
// fees, each rounded up, pass the tax of the total by more than the free
// prints can give back. Each line then keeps its own rounded tax: the order
// is priced, a warning names the remainder.
TEST_F(Totals, FeeTaxesRoundedBeyondTheProductTaxesStandAsTheyAre)
{
    setTaxes("TE", 7);
    fShop.SetPrixExpress(4.36); // tax 0.3052, rounded 0.31
    fShop.SetPrixCd(4.19); // 0.2933, 0.30
    fShop.SetPrixIndex(2.89); // 0.2023, 0.21
    fPricing.expressOrder = fPricing.cdWanted = fPricing.indexWanted = true;
    add(TPricedProductKind::LabPrint, "0");
    TOrderTotals t = totals();
    EXPECT_EQ(t.getTaxFeesFromRaw(), money("0.82"));
    EXPECT_EQ(t.getTaxFeesFromTotal(), money("0.81")); // of 11.44
    EXPECT_EQ(t.getTaxFees(), money("0.82"));
    EXPECT_TRUE(fTable.Uncompensated());
    EXPECT_EQ(t.getTirageTaxFeesComp(false), money("0"));
    EXPECT_EQ(t.totalPriceWithExpressFees().price, money("11.44"));
}
