#include "OrderTestSupport.h"

#include "order/pricing/ReceiptLineList.h"

#include "interfaces/records/Commande2.h"
#include "interfaces/records/Tarif2.h"

#include <gtest/gtest.h>

#include <random>

namespace {

Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

Tarif2* tier(int tirageId, int min, int max, double price)
{
    auto* t = new Tarif2;
    t->SetTirageId(tirageId);
    t->SetQuantiteMinimale(min);
    t->SetQuantiteMaximale(max);
    t->SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
    t->SetCoutEnPrix(price);
    return t;
}

// An order with two lab print products and one printed in the shop, in a
// shop that adds 20 % taxes and charges express and disc fees.
struct TTaxedOrder : TOrderFixture {
    TTaxedOrder()
    {
        lab2 = new Tirage2;
        lab2->SetId(21);
        lab2->SetLargeur(13);
        lab2->SetLongueur(18);
        lab2->SetChannel(3);
        main.fPrintProducts.Add(lab2);
        main.fPrintPrices.AddTarifs({tier(11, 1, 99, 0.35), tier(21, 1, 99, 0.55), tier(12, 1, 99, 1.00)});
        Photographe2& shop = *main.fPhotographer;
        shop.SetPhotTaxMode(QStringLiteral("TE"));
        shop.SetPhotTaxRate(20);
        shop.SetPrixExpress(3.05);
        shop.SetPrixCd(2);
        labProduct = order->TirageProductAdd(lab, 1);
        lab2Product = order->TirageProductAdd(lab2, 1);
        shopProduct = order->TirageProductAdd(direct, 1);
        labProduct->ImageUsedSet(makeImage(QStringLiteral("a")), 3);
        lab2Product->ImageUsedSet(makeImage(QStringLiteral("b")), 1);
        shopProduct->ImageUsedSet(makeImage(QStringLiteral("c")), 2);
    }
    Tirage2* lab2 = nullptr;
    TTirageProduct* labProduct = nullptr;
    TTirageProduct* lab2Product = nullptr;
    TTirageProduct* shopProduct = nullptr;
};

// Counts the receipts alive.
class TCountedReceipt : public TReceiptLineList {
public:
    TCountedReceipt() { ++sLive; }
    ~TCountedReceipt() override { --sLive; }
    static inline int sLive = 0;
};

} // namespace

TEST(TotalsOrder, PricesFeesAndTaxesOfTheOrderAddUp)
{
    TTaxedOrder f;
    TPrintOrder& order = *f.order;
    EXPECT_EQ(f.labProduct->GetPrice().price, money("1.05"));
    EXPECT_EQ(f.shopProduct->GetPrice().price, money("2"));
    // No express or disc wanted yet: the products alone.
    EXPECT_EQ(order.totalPrice().price, money("3.60"));
    EXPECT_EQ(order.totalPrice().priceType, ServiceEnums::Tarif_TypeTarif::EurosCB);

    order.SetExpressOrder(true);
    order.SetCdWanted(true);
    EXPECT_EQ(order.getExpressFees(), money("3.05"));
    EXPECT_EQ(order.totalPrice().price, money("5.60"));
    EXPECT_EQ(order.totalPriceWithExpressFees().price, money("8.65"));
    // 20 % of 8.65, rounded away from zero: 1.73.
    EXPECT_EQ(order.getTaxFeesFromTotal(), money("1.73"));
    EXPECT_EQ(order.getTaxFees(), money("1.73"));
    EXPECT_EQ(order.totalPriceWithFees().price, money("10.38"));

    // The lab sub-order carries the tax of both lab products, the second none.
    EXPECT_EQ(f.lab2Product->getTaxFeesComp(), Currency());
    EXPECT_EQ(order.getTirageTaxFeesComp(false), f.labProduct->getTaxFeesComp());
    EXPECT_EQ(order.getTirageTaxFeesRaw(false), f.labProduct->getTaxFeesRaw() + f.lab2Product->getTaxFeesRaw());
    const Currency feeTaxes = order.getTaxFees(order.getExpressFees()) + order.getTaxFees(money("2"));
    EXPECT_EQ(order.getTirageTaxFeesComp(false) + order.getTirageTaxFeesComp(true) + feeTaxes, order.getTaxFees());
}

TEST(TotalsOrder, ChangesRebuildThePerProductTaxes)
{
    TTaxedOrder f;
    TPrintOrder& order = *f.order;
    const Currency before = f.shopProduct->getTaxFeesComp();
    EXPECT_EQ(before, money("0.40"));
    f.shopProduct->ImageUsedSet(f.makeImage(QStringLiteral("d")), 3);
    EXPECT_TRUE(order.Dirty());
    EXPECT_EQ(f.shopProduct->getTaxFeesComp(), money("1"));
}

TEST(TotalsOrder, PacksCustomerHasNoTaxOnItsProducts)
{
    TTaxedOrder f;
    f.main.fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::Packs);
    EXPECT_FALSE(f.order->taxModeEnabled());
    EXPECT_EQ(f.order->getTaxFees(), Currency());
    EXPECT_EQ(raisedMessage<EappBase>([&] { f.labProduct->getTaxFeesRaw(); }),
              QStringLiteral("TProduct.getTaxFeesRaw: unexpected call"));
}

TEST(TotalsOrder, NewReceiptKeepsTheSendingInProgressAndFreesTheOldOne)
{
    TTaxedOrder f;
    TPrintOrder& order = *f.order;
    order.SetReceipt(std::make_unique<TCountedReceipt>());
    EXPECT_EQ(TCountedReceipt::sLive, 1);

    Commande2 firstSent;
    order.SetFirstSentLabOrder(&firstSent);
    f.labProduct->SetLabOrderSent(std::make_unique<Commande2>());
    order.SetSendProgress(QStringLiteral("{}"));
    order.SetReceipt(std::make_unique<TCountedReceipt>());
    EXPECT_EQ(TCountedReceipt::sLive, 1);
    // A receipt made again (the recap opened after a failed send) must not
    // let the next send register the sub-orders the shop already has.
    EXPECT_EQ(order.FirstSentLabOrder(), &firstSent);
    EXPECT_NE(f.labProduct->SentLabOrder(), nullptr);
    EXPECT_EQ(order.SendProgress(), QStringLiteral("{}"));
    // A change of the order forgets it all.
    order.SetDirty();
    EXPECT_EQ(order.FirstSentLabOrder(), nullptr);
    EXPECT_EQ(f.labProduct->SentLabOrder(), nullptr);
    EXPECT_TRUE(order.SendProgress().isEmpty());

    // The receipt collects the recap's lines.
    order.calcPrintPrice(nullptr, order.Receipt());
    EXPECT_EQ(static_cast<TReceiptLineList*>(order.Receipt())->Count(), 3);
    f.order.reset();
    EXPECT_EQ(TCountedReceipt::sLive, 0);
}

TEST(TotalsOrder, BaseTariffOfAFormatWithoutApplicableTier)
{
    TTaxedOrder f;
    EXPECT_EQ(TTirageProduct::GetBasePrice(&f.main, 11, 4).price, money("0.35"));
    f.main.fPrintPrices.AddTarifs({tier(30, 1, 2, 0)});
    EXPECT_EQ(raisedMessage<EappBase>([&] { TTirageProduct::GetBaseTarif(&f.main, 30, 1); }),
              QStringLiteral("TTirageProduct.GetBaseTarif: price not found"));
}

// Random print orders priced through the order: the taxes of the two print
// sub-orders plus those of the fees are the order's tax.
TEST(TotalsOrder, RandomPrintOrdersSubOrderTaxesAddUp)
{
    std::mt19937 rng(1712);
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const char* modes[] = {"T", "TO", "TU", "TE", "TEO", "TEU"};
    const double rates[] = {5.5, 7, 10, 19.6, 20};
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        TOrderFixture f;
        const char* mode = modes[pick(6)];
        Photographe2& shop = *f.main.fPhotographer;
        shop.SetPhotTaxMode(QString::fromLatin1(mode));
        shop.SetPhotTaxRate(rates[pick(5)]);
        shop.SetPrixExpress(pick(500) / 100.0);
        shop.SetPrixCd(pick(500) / 100.0);
        shop.SetPrixIndex(pick(200) / 100.0);
        shop.SetFraisDePortEnPrix(pick(900) / 100.0);
        shop.SetFraisDePriseEnCharge(pick(300) / 100.0);
        shop.SetMontantPalierDeLaCommande(pick(3000) / 100.0);
        f.main.fConfig.fLumadexCoeff = 1 + pick(3) / 2.0;
        const bool freeFirst = pick(2);
        for (int id : {11, 12}) {
            if (freeFirst)
                f.main.fPrintPrices.AddTarifs({tier(id, 1, 2, 0)});
            f.main.fPrintPrices.AddTarifs({tier(id, freeFirst ? 3 : 1, 99, (1 + pick(150)) / 100.0)});
        }
        TPrintOrder& order = *f.order;
        order.SetExpressOrder(pick(2));
        order.SetPostalShipping(pick(2));
        order.SetCdWanted(pick(2));
        order.SetIndexWanted(pick(2));
        const int products = 1 + pick(3);
        for (int p = 0; p < products; ++p) {
            TTirageProduct* product = order.TirageProductAdd(pick(2) ? f.lab : f.direct, 1);
            const int pictures = 1 + pick(3);
            for (int i = 0; i < pictures; ++i)
                product->ImageUsedSet(f.makeImage(QStringLiteral("p%1-%2").arg(p).arg(i)), 1 + pick(4));
        }
        SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode);
        {
            const Currency orderTax = order.getTaxFees();
            Currency fees = order.getTaxFees(order.getExpressFees());
            if (order.HasLabPrint()) {
                if (order.CdWanted())
                    fees += order.getTaxFees(Currency::fromDouble(shop.PrixCd()));
                if (order.IndexWanted())
                    fees += order.getTaxFees(Currency::fromDouble(shop.PrixIndex()));
            }
            if (order.taxModeInclusive())
                fees += order.getTaxFees(order.getShippingFees()) + order.getTaxFees(order.getFDPCfees());
            EXPECT_EQ(order.getTirageTaxFeesComp(true) + order.getTirageTaxFeesComp(false) + fees, orderTax);
            // Fee taxes rounded beyond what free prints give back: each line
            // keeps its own rounded tax.
            if (order.taxModeExclusive() && orderTax != order.getTaxFeesFromTotal()) {
                EXPECT_EQ(orderTax, order.getTaxFeesFromRaw());
                ++refused;
            }
        }
    }
    EXPECT_LT(refused, 10);
}

// The order of a shop adding 7 % taxes rounded away from zero, with one free
// print and express, disc and index fees: the fee taxes (0.31 + 0.30 + 0.21)
// pass the tax of the total (0.81 of 11.44) and the free print has no tax to
// give back. The order is priced all the same, its tax the sum of the rounded
// taxes of its lines, and a warning names the remainder.
TEST(TotalsOrder, FeeTaxesBeyondWhatTheLinesCanGiveBackStandAsTheyAre)
{
    TOrderFixture f;
    Photographe2& shop = *f.main.fPhotographer;
    shop.SetPhotTaxMode(QStringLiteral("TE"));
    shop.SetPhotTaxRate(7);
    shop.SetPrixExpress(4.36);
    shop.SetPrixCd(4.19);
    shop.SetPrixIndex(2.89);
    f.main.fPrintPrices.AddTarifs({tier(11, 1, 99, 0)});
    TPrintOrder& order = *f.order;
    order.SetExpressOrder(true);
    order.SetCdWanted(true);
    order.SetIndexWanted(true);
    order.TirageProductAdd(f.lab, 1)->ImageUsedSet(f.makeImage(QStringLiteral("free")), 1);
    EXPECT_EQ(order.getTaxFeesFromTotal(), money("0.81"));
    EXPECT_EQ(order.getTaxFees(), money("0.82"));
    EXPECT_EQ(order.getTaxFees(), order.getTaxFeesFromRaw());
    EXPECT_EQ(order.getTirageTaxFeesComp(false), money("0"));
}

// Before the shop is reached (or after it was left) there is no shop record;
// the cart's totals are asked all the same.
TEST(TotalsOrder, WithoutShopRecordNoTaxesAndNoFeesAreAdded)
{
    TOrderFixture f;
    f.main.fPrintPrices.AddTarifs({tier(11, 1, 99, 0.35)});
    f.order->SetExpressOrder(true);
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    product->ImageUsedSet(f.makeImage(QStringLiteral("a")), 2);
    f.main.fPhotographer.reset();
    EXPECT_FALSE(f.order->taxModeEnabled());
    EXPECT_EQ(f.order->taxRate(), 0.0);
    EXPECT_EQ(f.order->totalPrice().price, money("0.70"));
    EXPECT_EQ(f.order->getExpressFees(), Currency());
    EXPECT_EQ(f.order->totalPriceWithFees().price, money("0.70"));
}
