// The paged choice screens' geometry: the paging bar's fit, the page a
// scroll position shows, where a swipe snaps to, and the size pages drawn
// to scale beside the phone or stacked in slots.
#include "steps/paging/PagingGeometry.h"
#include "steps/print/CtrlProductSizePrint.h"

#include <gtest/gtest.h>

TEST(PagingGeometry, TheBarIsCentredOrShrunkUniformlyInANarrowWindow)
{
    const TPagingBarFit wide = pagingBarFit(1000);
    EXPECT_DOUBLE_EQ(wide.scale, 1);
    EXPECT_DOUBLE_EQ(wide.outerMargin, (1000 - 350) / 2.0);
    const TPagingBarFit narrow = pagingBarFit(300);
    EXPECT_DOUBLE_EQ(narrow.scale, 300 / 370.0);
    EXPECT_DOUBLE_EQ(narrow.outerMargin, 10);
    // Exactly what it needs: not scaled.
    EXPECT_DOUBLE_EQ(pagingBarFit(370).scale, 1);
}

TEST(PagingGeometry, SwipesSnapByTheTenthRule)
{
    const double page = 1000;
    struct TCase {
        double start, pos;
        int target;
    } cases[] = {
        {0, 50, 1},     // 5 % into the next page snaps back
        {0, 150, 2},    // 15 % snaps forward
        {1000, 850, 1}, // 15 % back into the previous page snaps to it
        {1000, 950, 2}, // 5 % back stays
        {2000, 2100, 3}, // beyond the last page: the last one
    };
    for (const TCase& c : cases)
        EXPECT_EQ(pagingSnapTarget(c.pos, c.start, page, 3), c.target) << c.start << " -> " << c.pos;
    EXPECT_EQ(pagingPageAt(0, page, 3), 1);
    EXPECT_EQ(pagingPageAt(800, page, 3), 1);
    EXPECT_EQ(pagingPageAt(801, page, 3), 2);
    EXPECT_EQ(pagingPageAt(5000, page, 3), 3);
}

TEST(PagingGeometry, ASnapMovesAFifthOfAPagePerTickUntilItArrives)
{
    double pos = 150;
    bool arrived = false;
    int ticks = 0;
    while (!arrived && ticks < 100) {
        const double next = pagingSnapTick(pos, 1000, 1000, arrived);
        EXPECT_LE(std::abs(next - pos), 200.0 + 1e-9);
        pos = next;
        ++ticks;
    }
    EXPECT_TRUE(arrived);
    EXPECT_DOUBLE_EQ(pos, 1000);
    EXPECT_EQ(ticks, 5);
}

TEST(PagingGeometry, ALoneSizeIsScaledAsIfThreeTimesAsWideAndStandsWithThePhone)
{
    const QSizeF page(1200, 600);
    const double e = 60;
    const TSizePageLayout one = sizePageLayoutToScale(page, 3, e, {QSize(1020, 1520)}, {580, 1230});
    ASSERT_EQ(one.tiles.size(), 1u);
    // A = 1200 - 5 x 35, S = 3 x 1020 + 580, T = 1520.
    const double k = std::min((1200.0 - 175) / (3 * 1020 + 580), (600 - e) / (1520 / 12.0 + 1520));
    EXPECT_NEAR(one.scale, k, 1e-9);
    EXPECT_NEAR(one.tiles[0].width(), 1020 * k, 1e-9);
    // Picture and phone on one baseline; the caption below the picture.
    EXPECT_NEAR(one.phone.bottom(), one.baseline, 1e-9);
    EXPECT_NEAR(one.tiles[0].top() + 1520 * k, one.baseline, 1e-9);
    EXPECT_NEAR(one.tiles[0].height(), e + 1520 * k, 1e-9);
    // Phone and tile 35 apart, in proportion.
    EXPECT_NEAR(one.tiles[0].left() - one.phone.right(), 35, 1e-9);
    EXPECT_NEAR(one.phone.width() / one.phone.height(), 580.0 / 1230, 1e-9);

    const TSizePageLayout three = sizePageLayoutToScale(page, 3, e, {QSize(1020, 1520), QSize(1270, 1780), QSize(1520, 2030)}, {580, 1230});
    ASSERT_EQ(three.tiles.size(), 3u);
    EXPECT_LE(three.tiles.back().right(), page.width());
    EXPECT_NEAR(three.tiles[1].left() - three.tiles[0].right(), 35, 1e-9);
    // Nothing to draw: nothing placed, no division by zero.
    EXPECT_TRUE(sizePageLayoutToScale(page, 3, e, {}).tiles.empty());
}

TEST(PagingGeometry, MobileSlotsFitEachSizeAndGrowOnAPartPage)
{
    const QSizeF page(400, 700);
    const double e = 50;
    const TSizePageLayout two = sizePageLayoutSlots(page, 2, e, {QSize(1520, 1020), QSize(1780, 1270)});
    ASSERT_EQ(two.tiles.size(), 2u);
    const double slot = (700 - 2 * e - 3 * 10) / 2.0;
    EXPECT_NEAR(two.tiles[0].width(), 380, 1e-6) << "a landscape print fills the slot's width";
    EXPECT_NEAR(two.tiles[0].height(), e + 380 * 1020 / 1520.0, 1e-6);
    EXPECT_NEAR(two.tiles[0].center().x(), 200, 1e-6);
    EXPECT_GE(two.tiles[1].top(), 10 + slot + e);
    const TSizePageLayout lone = sizePageLayoutSlots(page, 2, e, {QSize(1020, 1520)});
    EXPECT_NEAR(lone.tiles[0].height() - e, slot * 1.5, 1e-6) << "a lone portrait print takes a slot half as high again";
}

TEST(PrintSizeTiles, KeysAndTheSecondCaptionLine)
{
    EXPECT_EQ(TProductPrintSizeButton::prefixSecondLine(QStringLiteral("A\n  B \n C")), QStringLiteral("B  C"));
    EXPECT_EQ(TProductPrintSizeButton::prefixSecondLine(QStringLiteral("G10")), QString());
    EXPECT_EQ(TProductPrintSizeButton::prefixSecondLine(QStringLiteral("X\r\n Glossy\r\n")), QStringLiteral("Glossy"));
}
