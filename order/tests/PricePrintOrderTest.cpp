/*
 * Prices a whole order that holds two print products, one of them with gallery pictures.
 * TPricedOrder sets up the tariffs and picture quantities, then the tests follow them through
 * counting, pricing and receipt lines. The last test asks for base tariffs directly and checks
 * which message each kind of missing price raises.
 */
#include "OrderTestSupport.h"

#include "order/pricing/PrintOrderPricing.h"
#include "order/pricing/ReceiptLineList.h"

#include "foundation/lang/LangTexts.h"

#include <gtest/gtest.h>

namespace {

Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// A picture of the shop's gallery.
class TGalleryImage : public TTestImage {
public:
    using TTestImage::TTestImage;
    // This answer alone moves a picture's prints from the normal count to the lumadex count.
    bool GetIsImageLumadex() override { return true; }
};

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

struct TPricedOrder : TOrderFixture {
    TPricedOrder()
    {
        // Format 11 costs 0.30 at every quantity up to 99. Format 12 is free for 1 to 3 prints and
        // costs 1.00 each from 4.
        main.fPrintPrices.AddTarifs({tier(11, 1, 99, 0.30), tier(12, 1, 3, 0), tier(12, 4, 99, 1.00)});
        main.fConfig.fLumadexCoeff = 1.5;
        labProduct = order->TirageProductAdd(lab, 1);
        shopProduct = order->TirageProductAdd(direct, 1);
        labProduct->ImageUsedSet(makeImage(QStringLiteral("a")), 3);
        labProduct->ImageUsedSet(makeImage(QStringLiteral("b")), 1);
        // Only the file is needed: the temporary picture is freed at the end of this statement,
        // while its path is copied and reused.
        const QString galleryPath = std::unique_ptr<TTestImage>(makeImage(QStringLiteral("g")))->fPath;
        labProduct->ImageUsedSet(new TGalleryImage(galleryPath), 2);
        shopProduct->ImageUsedSet(makeImage(QStringLiteral("c")), 5);
    }
    TTirageProduct* labProduct = nullptr;
    TTirageProduct* shopProduct = nullptr;
};

} // namespace

TEST(PricePrintOrder, CountsPrintsPerProductAndPricesGalleryPrintsWithTheCoefficient)
{
    TPricedOrder f;
    const auto counts = TPrintOrderPricing::countPrints(*f.order, nullptr);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].format, f.lab);
    // 3 prints of one picture and 1 of another; the 2 gallery prints are counted apart.
    EXPECT_EQ(counts[0].normal, 4);
    EXPECT_EQ(counts[0].lumadex, 2);
    EXPECT_EQ(counts[1].normal, 5);

    TReceiptLineList receipt;
    const TProductPrice labPrice = TPrintOrderPricing::calcPrintPrice(*f.order, f.labProduct, &receipt);
    EXPECT_EQ(labPrice.qty, 6);
    EXPECT_EQ(labPrice.price, money("2.10")); // 4 x 0.30 + 2 x 0.45
    ASSERT_EQ(receipt.Count(), 2);
    EXPECT_EQ(receipt.Lines()[0].description, f.labProduct->ProductLabel());
    EXPECT_EQ(receipt.Lines()[1].description, f.labProduct->ProductLabel() + QStringLiteral(" ") + ltxtPROPictures.Text());
    EXPECT_EQ(receipt.Lines()[1].unitPrice.price, money("0.45"));

    // The shop format gives its first 3 prints free.
    const TProductPrice all = TPrintOrderPricing::calcPrintPrice(*f.order, nullptr, nullptr);
    // A null product prices the whole order: 2.10 for the lab and 2 x 1.00 for the shop. The 3
    // free prints still count in the quantity, 6 + 5.
    EXPECT_EQ(all.qty, 11);
    EXPECT_EQ(all.price, money("4.10"));
}

TEST(PricePrintOrder, BaseTariffLeavesFreeTiersOut)
{
    TPricedOrder f;
    const QString notFound = QStringLiteral("TTirageProduct.GetBaseTarif: price not found");
    // Quantity 2 lies in the free tier 1-3, yet the answer is the paid tier that starts at 4.
    EXPECT_EQ(TPrintOrderPricing::GetBaseTarif(f.main.fPrintPrices, 12, 2, notFound)->QuantiteMinimale(), 4);
    const TProductPrice base = TPrintOrderPricing::GetBasePrice(&f.main, f.main.fPrintPrices, 11, 7, notFound);
    // The base price carries the quantity asked for, but its price is for one unit: 0.30, not 7 x
    // 0.30.
    EXPECT_EQ(base.qty, 7);
    EXPECT_EQ(base.price, money("0.30"));
    f.main.fPrintPrices.AddTarifs({tier(13, 1, 5, 0)});
    // A format with nothing but free tiers raises the caller's message; a format without any tier
    // raises a fixed one.
    EXPECT_EQ(raisedMessage<EappBase>([&] { TPrintOrderPricing::GetBaseTarif(f.main.fPrintPrices, 13, 2, notFound); }),
              notFound);
    EXPECT_EQ(raisedMessage<EappBase>([&] { TPrintOrderPricing::GetBaseTarif(f.main.fPrintPrices, 99, 2, notFound); }),
              QStringLiteral("Tarif not found"));
}
