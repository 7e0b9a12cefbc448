/*
 * Checks single prints: their quantity, size in millimetres, rank among products of one format,
 * duplication, deletion and framing. Pictures are added through a product, and the print is then
 * fetched from the picture's group in the order. Prints take their defaults from the product and
 * its format, and a lab channel, when set, decides the size instead of the format.
 */
#include "OrderTestSupport.h"

#include "order/effects/ImageEffects.h"

#include <gtest/gtest.h>

namespace {

// Gives null when the picture has no print in the order. Callers use the result at once, so they
// call it after a successful add.
TImageTirageGroupData* groupOf(TPrintOrder& order, TOrderImageBase* img)
{
    return order.ImagesSelectionneesTirageFind(img);
}

} // namespace

TEST(Prints, NoPositiveQuantityTakesTheProductsQuantity)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 4);
    TTestImage* img = f.makeImage(QStringLiteral("a"));
    // 0 is not stored as a quantity: the print takes the product's 4. The constructor below treats
    // -1 the same way.
    ASSERT_EQ(product->ImageUsedSet(img, 0), img);
    TImageTirageGroupData* group = groupOf(*f.order, img);
    EXPECT_EQ(group->LstFormats()[0]->Quantity(), 4);
    EXPECT_EQ(group->LstFormats()[0]->Channel(), 3);
    EXPECT_EQ(group->LstFormats()[0]->TirageId(), 11);
    TImageTirageData made(group, product, -1);
    EXPECT_EQ(made.Quantity(), 4);
}

TEST(Prints, VariableLengthFollowsThePictureUpToThreeTimesTheLength)
{
    TOrderFixture f;
    // Without a channel the size comes from the format, 100 x 150, which the variable length then
    // stretches.
    f.lab->SetChannel(0);
    f.lab->SetMasquerCadreRedim(true);
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    // The width stays at 100 and the length follows the picture's ratio: 900 / 300 gives 300. A
    // ratio of 5 would need 500, above the cap of 450, so the picture has to be cropped.
    struct {
        QSizeF picture;
        double length;
        bool crop;
    } const cases[] = {
        {QSizeF(900, 300), 300, false},  // 3:1 panorama
        {QSizeF(500, 100), 450, true},   // 5:1, capped at 3 x 150
        {QSizeF(200, 200), 100.01, false} // square: just longer than wide
    };
    for (const auto& c : cases) {
        auto* img = new TTestImage(QStringLiteral("disk1:/pano%1.jpg").arg(c.picture.width()), c.picture);
        ASSERT_EQ(product->ImageUsedAdd(img), img);
        TImageTirageData* print = groupOf(*f.order, img)->LstFormats()[0];
        const QSizeF mm = print->GetImageSizeInMm(&f.main);
        EXPECT_DOUBLE_EQ(mm.width(), 100) << c.picture.width();
        EXPECT_NEAR(mm.height(), c.length, 1e-6) << c.picture.width();
        EXPECT_EQ(print->requiresCrop(), c.crop) << c.picture.width();
    }
    TImageTirageData* print = f.order->ImagesSelectionneesTirage()[0]->LstFormats()[0];
    EXPECT_NEAR(print->VariableLengthMaxSizeInMm(&f.main).height(), 450, 1e-9);
    EXPECT_NEAR(print->VariableLengthMinSizeInMm(&f.main).height(), 100.01, 1e-9);
    // The longest print has the smaller ratio, which fits width over length: 100 / 450 = 0.22
    // against 100 / 100.01 = 0.9999. The setter below works the other way round: 2 makes a 100
    // wide print 200 long.
    EXPECT_LT(print->VariableLengthMaxAspectRatio(&f.main), print->VariableLengthMinAspectRatio(&f.main));
    print->SetVariableLengthAspectRatio(2);
    EXPECT_NEAR(print->VariableLengthAspectRatio(), 2, 1e-5);
    EXPECT_NEAR(print->GetImageSizeInMm(&f.main).height(), 200, 1e-3);
}

TEST(Prints, ChannelSizeIsInMillimetres)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    TTestImage* img = f.makeImage(QStringLiteral("ch"));
    product->ImageUsedAdd(img);
    TImageTirageData* print = groupOf(*f.order, img)->LstFormats()[0];
    // The channel's size differs slightly from the format's 100 x 150, which returns once the
    // channel is set to 0.
    EXPECT_EQ(print->GetImageSizeInMm(&f.main), QSizeF(102, 152));
    print->SetChannel(0);
    EXPECT_EQ(print->GetImageSizeInMm(&f.main), QSizeF(100, 150));
}

TEST(Prints, ProductOrderRanksProductsOfTheSameFormat)
{
    TOrderFixture f;
    TTirageProduct* first = f.order->TirageProductAdd(f.lab, 1);
    // A product of another format in between. It must not count, so the second lab product gets
    // rank 1 although it is the third in the order.
    f.order->TirageProductAdd(f.direct, 1);
    TTirageProduct* second = f.order->TirageProductAdd(f.lab, 1);
    TTestImage* img = f.makeImage(QStringLiteral("r"));
    first->ImageUsedAdd(img);
    second->ImageUsedAdd(img);
    TImageTirageGroupData* group = groupOf(*f.order, img);
    ASSERT_EQ(group->LstFormats().Count(), 2);
    EXPECT_EQ(group->LstFormats()[0]->GetProductOrder(), 0);
    EXPECT_EQ(group->LstFormats()[1]->GetProductOrder(), 1);
}

TEST(Prints, DuplicateSetAndDeleteRules)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 2);
    TTestImage* img = f.makeImage(QStringLiteral("dup"));
    product->ImageUsedAdd(img);
    TImageTirageGroupData* group = groupOf(*f.order, img);
    TImageTirageData* edited = group->LstFormats()[0];
    edited->SetQuantity(5);
    edited->GetImageEffects()->SetSepia(true);

    TImageTirageData* copy = group->TirageDuplicate(&f.main, edited);
    // The duplicate starts afresh from the product: quantity 2 and no effects, not the 5 and the
    // sepia of the print it was made from.
    EXPECT_EQ(copy->Quantity(), 2);
    EXPECT_TRUE(copy->GetImageEffects()->isEmpty());
    EXPECT_EQ(copy->Product(), product);

    group->TirageProductSet(product, 7); // only the first print changes
    EXPECT_EQ(edited->Quantity(), 7);
    EXPECT_EQ(copy->Quantity(), 2);

    // An edited print is protected: without force the deletion raises and the list keeps both
    // prints.
    EXPECT_EQ(raisedMessage<EUser>([&] { group->TirageDel(&f.main, edited, false); }),
              QStringLiteral("You have customized the image dup for print !"));
    EXPECT_EQ(group->LstFormats().Count(), 2);
    // Without force the edited print, first in the list, stops the deletion.
    EXPECT_THROW(product->ImageUsedDel(&f.main, img, false), EUser);
    EXPECT_EQ(group->LstFormats().Count(), 2);
    // With force both prints go, and the empty group with them, so group, edited and copy must not
    // be used after this.
    product->ImageUsedDel(&f.main, img, true);
    EXPECT_EQ(f.order->ImagesSelectionneesTirage().Count(), 0);

    TImageTirageGroupData other;
    TImageTirageData stranger;
    EXPECT_EQ(raisedMessage<EappBase>([&] { other.ImageTirageDel(&stranger); }),
              QStringLiteral("TImageTirageGroupData.ImageTirageDel : tirageData not found"));
}

TEST(Prints, FramingCorrectionUsesThePicturesSizeAndThePrintSize)
{
    TOrderFixture f;
    // With no channel the print measures exactly 100 x 150, the size given to the expected log
    // below.
    f.lab->SetChannel(0);
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    // A landscape picture on a portrait 10 x 15 print: turned to fit better.
    auto* img = new TTestImage(QStringLiteral("disk1:/land.jpg"), QSizeF(300, 200));
    product->ImageUsedAdd(img);
    TImageTirageData* print = groupOf(*f.order, img)->LstFormats()[0];
    TImageEffects* log = print->GetImageEffects();
    log->SetOffset(QPointF(40, 0)); // far out of the frame
    log->framingCorrect(&f.main, print);

    // The expected offset comes from the overload that takes plain sizes, which shows that the one
    // given a print finds the same sizes and turn by itself.
    TImageEffects expected;
    expected.SetOffset(QPointF(40, 0));
    expected.framingCorrect(QSizeF(300, 200), QSizeF(100, 150), true);
    EXPECT_EQ(log->GetOffset(), expected.GetOffset());
    // Without this check, two logs left uncorrected at 40 would also compare equal.
    EXPECT_LT(std::abs(log->GetOffset().x()), 40);

    // A print whose size cannot be known leaves the log as it was.
    print->SetChannel(99);
    log->SetOffset(QPointF(45, 0));
    log->framingCorrect(&f.main, print);
    EXPECT_EQ(log->GetOffset(), QPointF(45, 0));
}
