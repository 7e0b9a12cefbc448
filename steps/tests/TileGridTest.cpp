// The tile grid: columns, tile size, spare width and height spread between
// and around the tiles, the centred last row, and the three answers to a grid
// too tall for its area (another column, smaller tiles, scrolling).
#include "steps/tiles/TileGrid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TTileGridParams homeLike()
{
    TTileGridParams p;
    p.buttonWidth = 250;
    p.buttonHeight = 175;
    return p;
}

std::set<double> rowTops(const TTileGridLayout& layout)
{
    std::set<double> tops;
    for (const QRectF& r : layout.rects)
        tops.insert(r.y());
    return tops;
}

} // namespace

TEST(TileGrid, ColumnsFollowTheWidth)
{
    struct Case {
        double width;
        int columns;
    };
    // 414: one column; 700: two of at least 150; wide windows: at most three.
    for (const Case& c : {Case{414, 1}, Case{700, 2}, Case{1280, 3}, Case{3000, 3}}) {
        const TTileGridLayout layout = tileGridLayout(homeLike(), c.width, 5000, 0, 5);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_GE(layout.tileWidth, 150) << c.width;
        EXPECT_LE(layout.tileWidth, 800) << c.width;
    }
}

TEST(TileGrid, NarrowAreaKeepsOneColumnAndWideAreaCapsTilesAndSpreadsTheRest)
{
    // Small reference tiles would give three columns of 87, then two of
    // 140: both below 150, so one column stays.
    TTileGridParams p = homeLike();
    p.buttonWidth = 100;
    p.buttonHeight = 70;
    p.buttonMarginHorzDiv = 0;
    const TTileGridLayout narrow = tileGridLayout(p, 340, 5000, 0, 3);
    EXPECT_EQ(narrow.columns, 1);
    EXPECT_DOUBLE_EQ(narrow.tileWidth, 300);

    const TTileGridLayout wide = tileGridLayout(homeLike(), 3000, 5000, 0, 3);
    ASSERT_EQ(wide.rects.size(), 3u);
    EXPECT_DOUBLE_EQ(wide.tileWidth, 800);
    // Equal gaps left, between and right.
    const double left = wide.rects[0].left();
    const double between = wide.rects[1].left() - wide.rects[0].right();
    const double right = 3000 - wide.rects[2].right();
    EXPECT_NEAR(left, between, 0.01);
    EXPECT_NEAR(right, between, 0.01);
}

TEST(TileGrid, FiveTilesInThreeColumnsCentreTheSecondRow)
{
    const TTileGridLayout layout = tileGridLayout(homeLike(), 1280, 2000, 0, 5);
    ASSERT_EQ(layout.columns, 3);
    ASSERT_EQ(layout.rects.size(), 5u);
    EXPECT_EQ(rowTops(layout).size(), 2u);
    EXPECT_DOUBLE_EQ(layout.rects[3].y(), layout.rects[4].y());
    // The row of two sits half a step in: its centre is the area's centre.
    const double rowCentre = (layout.rects[3].left() + layout.rects[4].right()) / 2;
    EXPECT_NEAR(rowCentre, 640, 0.01);
    const double step = layout.rects[1].left() - layout.rects[0].left();
    EXPECT_NEAR(layout.rects[3].left() - layout.rects[0].left(), step / 2, 0.01);
}

TEST(TileGrid, TooTallFirstAddsAColumnThenShrinksThenScrolls)
{
    // Two columns start (the reference is wide) but do not fit: a third is taken.
    TTileGridParams p = homeLike();
    p.buttonWidth = 400;
    p.buttonHeight = 280;
    const TTileGridLayout third = tileGridLayout(p, 1000, 520, 0, 6);
    EXPECT_EQ(third.columns, 3);
    EXPECT_FALSE(third.scrolls);

    // Three columns do not fit either: tiles shrink to the available height.
    const TTileGridLayout shrunk = tileGridLayout(homeLike(), 1280, 450, 0, 5);
    EXPECT_EQ(shrunk.columns, 3);
    EXPECT_FALSE(shrunk.scrolls);
    EXPECT_LT(shrunk.tileWidth, (1280 - 4 * 64) / 3.0);
    EXPECT_NEAR(shrunk.tileHeight / shrunk.tileWidth, 175.0 / 250.0, 1e-9);
    EXPECT_LE(shrunk.rects.back().bottom(), 450);
    EXPECT_DOUBLE_EQ(shrunk.containerHeight, 450);

    // Below the smallest height the area scrolls at the grid's own height.
    const TTileGridLayout scrolls = tileGridLayout(homeLike(), 1280, 200, 0, 5);
    EXPECT_TRUE(scrolls.scrolls);
    EXPECT_GT(scrolls.containerHeight, 200);
    EXPECT_NEAR(scrolls.rects.back().bottom() + 20, scrolls.containerHeight, 0.01);

    // One column never shrinks: it scrolls.
    const TTileGridLayout phone = tileGridLayout(homeLike(), 414, 700, 50, 5);
    EXPECT_EQ(phone.columns, 1);
    EXPECT_TRUE(phone.scrolls);
}

TEST(TileGrid, HeightUsedAboveTheGridIsNotOffered)
{
    const TTileGridLayout all = tileGridLayout(homeLike(), 1280, 800, 0, 3);
    const TTileGridLayout less = tileGridLayout(homeLike(), 1280, 800, 300, 3);
    EXPECT_DOUBLE_EQ(all.containerHeight, 800);
    EXPECT_DOUBLE_EQ(less.containerHeight, 500);
    EXPECT_LT(less.rects[0].y(), all.rects[0].y());
}

TEST(TileGrid, AddedCaptionHeightGoesToEveryTile)
{
    TTileGridParams p = homeLike();
    p.buttonMarginAddHeight = 40;
    const TTileGridLayout layout = tileGridLayout(p, 1280, 3000, 0, 3);
    EXPECT_NEAR(layout.rects[0].height(), layout.tileHeight + 40, 1e-9);
}

TEST(TileGrid, PopupKeepsColumnsBelowTheMinimumWidth)
{
    TTileGridParams p = homeLike();
    p.popup = true;
    p.buttonWidth = 100;
    p.buttonHeight = 100;
    p.buttonMarginHorzDiv = 0;
    // Two columns of 120 in 300: the step drops to one column, the popup not.
    const TTileGridLayout popup = tileGridLayout(p, 300, 3000, 0, 3);
    EXPECT_EQ(popup.columns, 2);
    p.popup = false;
    EXPECT_EQ(tileGridLayout(p, 300, 3000, 0, 3).columns, 1);
}

TEST(TileGrid, NoTileOrNoReferenceSizeGivesAnEmptyGrid)
{
    EXPECT_TRUE(tileGridLayout(homeLike(), 1280, 800, 0, 0).rects.empty());
    TTileGridParams flat = homeLike();
    flat.buttonHeight = 0;
    EXPECT_TRUE(tileGridLayout(flat, 1280, 800, 0, 3).rects.empty());
    flat = homeLike();
    flat.buttonWidth = 0;
    EXPECT_TRUE(tileGridLayout(flat, 1280, 800, 0, 3).rects.empty());
    EXPECT_TRUE(tileGridLayout(homeLike(), 0, 800, 0, 3).rects.empty());
}

TEST(TileGrid, TheReferenceSizeIsCompletedFromTheFirstTile)
{
    struct Case {
        double width, height, firstWidth, firstHeight, wantWidth, wantHeight;
    };
    for (const Case& c : {Case{0, 0, 300, 200, 300, 200}, Case{0, 100, 300, 200, 150, 100},
                          Case{600, 0, 300, 200, 600, 400}, Case{500, 350, 300, 200, 500, 350},
                          Case{0, 0, 0, 200, 0, 0}}) {
        TTileGridParams p;
        p.buttonWidth = c.width;
        p.buttonHeight = c.height;
        tileGridCompleteReference(p, c.firstWidth, c.firstHeight);
        EXPECT_DOUBLE_EQ(p.buttonWidth, c.wantWidth) << c.width << " " << c.height;
        EXPECT_DOUBLE_EQ(p.buttonHeight, c.wantHeight) << c.width << " " << c.height;
    }
}
