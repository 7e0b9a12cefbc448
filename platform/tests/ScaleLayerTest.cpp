/*
 * Checks the scale arithmetic on plain numbers and then its effect on a small widget tree. The
 * rule behind the second test is that each scale is worked out from the original sizes, not from
 * the current ones.
 */
#include "platform/gui/ScaleLayer.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(ScaleLayer, FactorsFitContentAndNeverEnlarge)
{
    struct Case {
        double available, design, expected;
    };
    // 460 / 575 is 0.8, while 900 / 575 would enlarge and is cut to 1. A design size of 0 gives 1
    // instead of a division by zero.
    for (const Case& c : {Case{460, 575, 0.8}, Case{575, 575, 1.0}, Case{900, 575, 1.0}, Case{0, 575, 0.0},
                          Case{100, 0, 1.0}}) {
        EXPECT_DOUBLE_EQ(platform::fitScale(c.available, c.design), c.expected) << c.available << "/" << c.design;
    }
    EXPECT_DOUBLE_EQ(platform::toolbarScale(300, 600), 0.5);
    EXPECT_DOUBLE_EQ(platform::toolbarScale(1400, 1200), 1.0);
    EXPECT_DOUBLE_EQ(platform::clampZoom(160), 150);
    EXPECT_DOUBLE_EQ(platform::clampZoom(45), 50);
    EXPECT_DOUBLE_EQ(platform::clampZoom(110), 110);
    // 303 * 0.8 is 242.4, which rounds to 242.
    EXPECT_EQ(platform::scaledSize(QSize(535, 303), 0.8), QSize(428, 242));
}

TEST(ScaleLayer, ScalesFontsAndFixedSizesFromTheirOriginalValues)
{
    QWidget box;
    QFont f = box.font();
    f.setPixelSize(20);
    box.setFont(f);
    auto* label = new QLabel(&box);
    label->setFixedSize(100, 40);
    platform::applyScale(&box, 0.5);
    EXPECT_EQ(box.font().pixelSize(), 10);
    EXPECT_EQ(label->minimumSize(), QSize(50, 20));
    EXPECT_EQ(label->maximumSize(), QSize(50, 20));
    // Working from the current size would give 25 x 10 here.
    platform::applyScale(&box, 0.5); // not compounded
    EXPECT_EQ(label->maximumSize(), QSize(50, 20));
    platform::applyScale(&box, 1.0);
    EXPECT_EQ(box.font().pixelSize(), 20);
    EXPECT_EQ(label->maximumSize(), QSize(100, 40));
    EXPECT_DOUBLE_EQ(platform::appliedScale(&box), 1.0);
}
