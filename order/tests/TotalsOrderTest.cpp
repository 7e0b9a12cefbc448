#include "OrderTestSupport.h"

#include "order/pricing/ReceiptLineList.h"

#include "interfaces/records/Commande2.h"
#include "interfaces/records/Tarif2.h"

#include <gtest/gtest.h>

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

TEST(TotalsOrder, NewReceiptForgetsTheSendingInProgressAndFreesTheOldOne)
{
    TTaxedOrder f;
    TPrintOrder& order = *f.order;
    order.SetReceipt(std::make_unique<TCountedReceipt>());
    EXPECT_EQ(TCountedReceipt::sLive, 1);

    Commande2 firstSent;
    order.SetFirstSentLabOrder(&firstSent);
    f.labProduct->SetLabOrderSent(std::make_unique<Commande2>());
    order.SetReceipt(std::make_unique<TCountedReceipt>());
    EXPECT_EQ(TCountedReceipt::sLive, 1);
    EXPECT_EQ(order.FirstSentLabOrder(), nullptr);
    EXPECT_EQ(f.labProduct->SentLabOrder(), nullptr);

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
