/*
 * Checks the box sizing helpers, the loading of embedded pictures, and two small number helpers.
 * The sizing functions take a box by reference and change it in place to the ratio of a reference
 * size: the Coerce forms shrink one side to fit inside the box, the CoerceMin forms enlarge one
 * side to cover it. Whole number and float forms are tested apart because only the first ones
 * round.
 */
#include "foundation/helpers/NumberTools.h"
#include "foundation/image/ImageTools.h"

#include <QColor>
#include <gtest/gtest.h>

TEST(ImageTools, FittingAndCoveringWholeNumbers)
{
    enum Op { Fit, Cover };
    // w and h are the box, r and s the reference, ew and eh the expected result. For 800x600 and
    // 3000x2000 the ratio is 1.5: fitting keeps 800 and gives 800 / 1.5 = 533, covering keeps 600
    // and gives 600 * 1.5 = 900.
    const struct {
        Op op;
        int w, h, r, s;
        int ew, eh;
    } cases[] = {
        {Fit, 800, 600, 3000, 2000, 800, 533},
        {Fit, 600, 800, 3000, 2000, 600, 400},
        {Fit, 100, 100, 3, 2, 100, 67},
        {Fit, 5, 5, 2, 1, 5, 2},       // 2.5 rounds to the even 2
        {Fit, 7, 7, 2, 1, 7, 4},       // 3.5 rounds to the even 4
        {Fit, 800, 600, 4, 3, 800, 600}, // same ratio: box unchanged
        {Fit, 800, 600, 1, 1, 600, 600},
        {Cover, 800, 600, 1000, 1000, 800, 800},
        {Cover, 800, 600, 2, 3, 800, 1200},
        {Cover, 800, 600, 3000, 2000, 900, 600},
        {Cover, 800, 600, 4, 3, 800, 600},
        {Fit, 800, 600, 0, 3, 800, 600}, // a broken reference leaves the box unchanged
        {Cover, 800, 600, 3, 0, 800, 600},
        {Fit, 800, 600, -3, 2, 800, 600},
    };
    for (const auto& c : cases) {
        // The functions write into their arguments, so copies are passed and the row keeps the
        // original box for the failure message.
        int w = c.w, h = c.h;
        if (c.op == Fit)
            TImageTools::AspectRatioSizeCoerce(w, h, c.r, c.s);
        else
            TImageTools::AspectRatioSizeCoerceMin(w, h, c.r, c.s);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " ref " << c.r << "x" << c.s;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h << " ref " << c.r << "x" << c.s;
    }
}

TEST(ImageTools, FittingAndCoveringFloats)
{
    // The same box and reference as in the whole number table, but here the fraction of 533.333
    // has to survive.
    float w = 800, h = 600;
    TImageTools::AspectRatioSizeCoerceF(w, h, 3000, 2000);
    EXPECT_FLOAT_EQ(w, 800);
    EXPECT_NEAR(h, 533.333f, 0.001f);

    w = 800, h = 600;
    TImageTools::AspectRatioSizeCoerceMinF(w, h, 2, 3);
    EXPECT_FLOAT_EQ(w, 800);
    EXPECT_FLOAT_EQ(h, 1200);

    // A zero reference has no ratio; the box must come back unchanged instead of being divided by
    // zero.
    w = 640, h = 480;
    TImageTools::AspectRatioSizeCoerceF(w, h, 0, 0);
    EXPECT_FLOAT_EQ(w, 640);
    EXPECT_FLOAT_EQ(h, 480);

    // The covering size reached from the fitting step is the plain covering size.
    const float refs[][2] = {{3, 2}, {2, 3}, {1, 1}, {16, 9}, {1, 10}, {4, 3}};
    // Six ratios with four boxes give 24 pairs, with boxes both wider and narrower than the
    // reference. For ratio 3:2 and box 500x500 both ways must reach 750x500.
    const float boxes[][2] = {{800, 600}, {600, 800}, {500, 500}, {1, 1000}};
    for (const auto& ref : refs) {
        for (const auto& box : boxes) {
            float w1 = box[0], h1 = box[1], w2 = box[0], h2 = box[1];
            TImageTools::AspectRatioSizeMaxF(w1, h1, ref[0], ref[1]);
            TImageTools::AspectRatioSizeCoerceMinF(w2, h2, ref[0], ref[1]);
            EXPECT_NEAR(w1, w2, 0.01f) << ref[0] << ":" << ref[1] << " box " << box[0] << "x" << box[1];
            EXPECT_NEAR(h1, h2, 0.01f) << ref[0] << ":" << ref[1] << " box " << box[0] << "x" << box[1];
            // A covering size may not be smaller than the box on either side; the 0.01 only allows
            // for float rounding.
            EXPECT_GE(w1 + 0.01f, box[0]);
            EXPECT_GE(h1 + 0.01f, box[1]);
        }
    }
}

TEST(ImageTools, BitmapFromAnEmbeddedPicture)
{
    // Two pixels of different colours are enough to show exchanged red and blue channels or a
    // reversed row.
    const QImage image = TImageTools::LoadBitmapFromRes(QStringLiteral("test-2x1.ppm"));
    EXPECT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));

    QImage bitmap;
    TImageTools::AssignBitmapFromRes(bitmap, QStringLiteral("test-2x1.ppm"));
    EXPECT_EQ(bitmap, image);
}

TEST(ImageTools, MissingResourceRaisesAndLeavesTheBitmapAlone)
{
    EXPECT_THROW(TImageTools::LoadBitmapFromRes(QStringLiteral("test-not-a-picture.txt")), EImageResource);
    EXPECT_THROW(TImageTools::LoadBitmapFromRes(QStringLiteral("nope")), EappBase);
    // Has a size of its own, so a bitmap that was cleared or replaced before the exception would
    // be noticed.
    QImage bitmap(4, 3, QImage::Format_ARGB32);
    EXPECT_THROW(TImageTools::AssignBitmapFromRes(bitmap, QStringLiteral("nope")), EappBase);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
}

TEST(SmallHelpers, DmodStaysWithinOneTurn)
{
    // std::fmod keeps the sign of the dividend, so -90 would stay -90; the wanted result is 270,
    // inside 0 to 360. For 1e20 the expected value is computed in float as well, because a float
    // that large cannot hold the exact decimal number.
    const struct {
        float a, b, expected;
    } cases[] = {
        {-90, 360, 270}, {450, 360, 90}, {360, 360, 0}, {-720, 360, 0}, {-1, 360, 359}, {1e20f, 360, std::fmod(1e20f, 360.f)},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dmod(c.a, c.b), c.expected) << c.a;
}

TEST(SmallHelpers, ParseNumberReadsTheWholeRun)
{
    const QString text = QStringLiteral("ab0042cd");
    // The digits 0042 occupy indexes 2 to 5, so reading must leave pos at 6, on the letter c.
    qsizetype pos = 3; // just past the first digit
    EXPECT_EQ(parseNumber(text, pos), 42);
    EXPECT_EQ(pos, 6);

    // Thirty digits do not fit into a qint64. The value stops at the largest one, yet pos must
    // still pass all the digits, or the caller would go on in the middle of the number.
    const QString huge = QStringLiteral("x123456789012345678901234567890");
    pos = 2;
    EXPECT_EQ(parseNumber(huge, pos), std::numeric_limits<qint64>::max());
    EXPECT_EQ(pos, huge.size());
}
