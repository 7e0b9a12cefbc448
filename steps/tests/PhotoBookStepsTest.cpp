// The photo-book choice steps' own rules: the theme pages' grid, the book
// tiles' captions and which photos-per-page choices a book size allows.
#include "steps/photobook/CtrlAlbumFramesPerPage.h"
#include "steps/photobook/CtrlAlbumPagesCount.h"
#include "steps/photobook/CtrlAlbumTheme.h"
#include "steps/photobook/CtrlProductSizeAlbum.h"

#include "interfaces/records/PrixAlbum2.h"
#include "order/fakes/OrderFakeMainFrame.h"

#include <gtest/gtest.h>

// Argument by argument, the call asks for a 1200 x 600 page with six tiles to a page, not stacked,
// a caption 40 high, a double page of 400 x 200, seven ranges and page 1. Page numbers count from
// 1.
TEST(PhotoBookThemeStep, SevenRangesFillATwoByThreePageThenOneTileTopLeft)
{
    const QSizeF page(1200, 600);
    const QSizeF doublePage(400, 200);
    const std::vector<QRectF> first = themePageLayout(page, 6, false, 40, doublePage, 7, 1);
    ASSERT_EQ(first.size(), 6u);
    // Two rows of three, equal tiles, 35 apart, the grid centred.
    EXPECT_DOUBLE_EQ(first[0].width(), first[5].width());
    EXPECT_DOUBLE_EQ(first[1].left() - first[0].right(), 35);
    // Tiles run row by row, so index 3 is the first tile of the second row, straight below index
    // 0.
    EXPECT_DOUBLE_EQ(first[3].top() - first[0].bottom(), 35);
    EXPECT_DOUBLE_EQ(first[3].left(), first[0].left());
    EXPECT_NEAR(first[0].left() - 0, page.width() - first[2].right(), 1e-9);
    // Scaled to the double page's proportions, the caption below the picture.
    EXPECT_NEAR((first[0].height() - 40) / first[0].width(), 0.5, 1e-9);
    // Seven ranges at six to a page leave 7 - 6 = 1 for page 2.
    const std::vector<QRectF> second = themePageLayout(page, 6, false, 40, doublePage, 7, 2);
    ASSERT_EQ(second.size(), 1u);
    // The tile size must come from the full grid and not from the tiles present, or the lone tile
    // would grow and jump when the customer turns the page.
    EXPECT_EQ(second[0], first[0]) << "the last tile sits where the first of a page does";
    // Page 3 would begin at the thirteenth range of seven; a page past the end gives an empty
    // list.
    EXPECT_TRUE(themePageLayout(page, 6, false, 40, doublePage, 7, 3).empty());
}

TEST(PhotoBookThemeStep, MobilePagesStackTheirTilesAndASizelessRangeStillLaysOut)
{
    const std::vector<QRectF> stacked = themePageLayout(QSizeF(400, 800), 2, true, 30, QSizeF(400, 200), 3, 1);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_DOUBLE_EQ(stacked[0].left(), stacked[1].left());
    EXPECT_GT(stacked[1].top(), stacked[0].bottom());
    // A catalogue range without page sizes: no division by zero, tiles on the page.
    const std::vector<QRectF> sizeless = themePageLayout(QSizeF(1200, 600), 6, false, 40, QSizeF(0, 0), 2, 1);
    ASSERT_EQ(sizeless.size(), 2u);
    // contains() is false for a rectangle without width or height, so a tile that collapsed to
    // nothing fails here too.
    for (const QRectF& r : sizeless)
        EXPECT_TRUE(QRectF(0, 0, 1200, 600).contains(r)) << r.x() << "," << r.y() << " " << r.width();
}

// Equal limits, 40 and 40, give the single count; different ones, 20 and 100, give the range.
TEST(PhotoBookSizeStep, CaptionsTellAPageRangeFromAFixedCount)
{
    EXPECT_EQ(TProductAlbumSizeButton::descriptionText(20, 100, true),
              QStringLiteral("From 20 to 100 pages\nPages front and back printed"));
    EXPECT_EQ(TProductAlbumSizeButton::descriptionText(40, 40, false), QStringLiteral("40 pages\nPages front printed"));

    // The fake formats prices itself, so the expected strings hang on no currency or locale. The
    // pack count arrives as an int, so 34.9 has to be made whole before this call.
    struct TPricedMain : TOrderFakeMainFrame {
        QString priceToStr(bool, Currency amount) override { return QString::number(amount.toDouble(), 'f', 2); }
        QString pricePackToStr(int count, bool) override { return QStringLiteral("%1 packs").arg(count); }
    } main;
    PrixAlbum2 price;
    // 34.9 tells rounding from cutting off: rounded it is 35 packs, cut off it would be 34.
    price.SetCout(34.9);
    const struct {
        ServiceEnums::Tarif_TypeTarif type;
        bool variable;
        bool from;
        bool empty;
    } cases[] = {
        {ServiceEnums::Tarif_TypeTarif::EurosMagasin, true, true, false},
        {ServiceEnums::Tarif_TypeTarif::EurosCB, false, false, false},
        {ServiceEnums::Tarif_TypeTarif::Packs, true, true, false},
        {ServiceEnums::Tarif_TypeTarif::Undef, true, false, true},
    };
    for (const auto& c : cases) {
        price.SetTypeDeTarif(c.type);
        const QString text = TProductAlbumSizeButton::priceText(&main, &price, c.variable);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text.isEmpty(), c.empty);
        EXPECT_EQ(text.startsWith(QStringLiteral("From ")), c.from);
        if (c.type == ServiceEnums::Tarif_TypeTarif::Packs) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("35 packs"))) << "a pack price is rounded";
        } else if (!c.empty) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("34.90")));
        }
    }
    EXPECT_EQ(TProductAlbumSizeButton::priceText(&main, nullptr, true), QString());
}

TEST(PhotoBookFramesPerPageStep, ChoicesFollowThePageModelsFrameCounts)
{
    // One picture is offered when the smallest count is at most 1, several when the largest is
    // above 1. In the last row 9999 and -1 fail both tests.
    const struct {
        int min, max;
        bool one, multi;
    } cases[] = {
        {1, 3, true, true},  // single and several-picture models
        {2, 4, false, true}, // every model holds several pictures
        {1, 1, true, false}, // one picture per model only
        {0, 3, true, true},  // a model without picture frame
        {9999, -1, false, false}, // no page model known: blank only
    };
    for (const auto& c : cases) {
        // Both flags start false in each round, so a true from the case before cannot hide a
        // missing result.
        bool one = false;
        bool multi = false;
        TCtrlAlbumFramesPerPage::offeredChoices(c.min, c.max, one, multi);
        EXPECT_EQ(one, c.one) << c.min << "-" << c.max;
        EXPECT_EQ(multi, c.multi) << c.min << "-" << c.max;
    }
}

// The first two sizes share the height 700, so it is the width of 415 that brings the scale from
// 1.5 down to 1. The third has twice that width and half the height, and ends at 1 as well.
TEST(PhotoBookPagesCountStep, FormGrowsByHalfOrShrinksToFit)
{
    EXPECT_DOUBLE_EQ(TCtrlAlbumPagesCount::formScale(QSizeF(1280, 700)), 1.5);
    EXPECT_DOUBLE_EQ(TCtrlAlbumPagesCount::formScale(QSizeF(415, 700)), 1.0);
    EXPECT_DOUBLE_EQ(TCtrlAlbumPagesCount::formScale(QSizeF(830, 350)), 1.0);
}
