// Colour effects on small known surfaces.
#include "foundation/core/AppException.h"
#include "order/effects/ImageEffect.h"

#include <gtest/gtest.h>

namespace {

// setPixel takes the colour as 0xAARRGGBB and stores it in the byte order of the format, so one
// qRgb value gives the same visible colour in ARGB32 and in RGBA8888.
QImage onePixel(QImage::Format format, QRgb argb)
{
    QImage img(1, 1, format);
    img.setPixel(0, 0, argb);
    return img;
}

struct Rgb {
    int r, g, b;
};

// QImage::pixel converts back to ARGB whatever the storage order, which lets the tests expect the
// same numbers for formats with different byte orders. The coordinates default to the top left
// pixel.
Rgb rgbOf(const QImage& img, int x = 0, int y = 0)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// A macro rather than a function, so that a failure is reported at the line of the calling test.
// It reads pixel (0, 0); for another pixel, pass a one-pixel copy. The do/while makes it a single
// statement after an if.
#define EXPECT_RGB(img, R, G, B)                                                                                       \
    do {                                                                                                               \
        const Rgb c_ = rgbOf(img);                                                                                     \
        EXPECT_EQ(c_.r, R);                                                                                            \
        EXPECT_EQ(c_.g, G);                                                                                            \
        EXPECT_EQ(c_.b, B);                                                                                            \
    } while (0)

// Gives the message of the refusal, or a null string when the surface was accepted, so that a
// missing exception fails the text comparison instead of passing unnoticed.
QString refusal(QImage img)
{
    try {
        TImageEffect::ConvertToBlackAndWhite(img);
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ImageEffect, BlackAndWhiteAveragesTheThreeColourBytes)
{
    // The sum is 10 + 20 + 31 = 61, and 61 div 3 = 20. The alpha of 77 is neither 0 nor 255, so
    // overwriting it would show.
    QImage img = onePixel(QImage::Format_ARGB32, qRgba(10, 20, 31, 77));
    TImageEffect::ConvertToBlackAndWhite(img);
    EXPECT_RGB(img, 20, 20, 20);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 77);
}

TEST(ImageEffect, SepiaTintsByFormatByteOrderAndSkipsTransparentPixels)
{
    // The first two formats keep blue in the lowest bits of a 32-bit word, the last two keep red
    // in the first byte. Mixing up the orders would swap the red and blue tints expected below.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGBA8888,
                                  QImage::Format_RGBX8888}) {
        SCOPED_TRACE(int(format));
        QImage white = onePixel(format, qRgb(255, 255, 255));
        TImageEffect::ConvertToSepia(white, 20, 30);
        // The last argument is added once to green and twice to red, and the middle one is taken
        // from blue: 255 + 60 and 255 + 30 are held at 255, while 255 - 20 = 235.
        EXPECT_RGB(white, 255, 255, 235);
        QImage black = onePixel(format, qRgb(0, 0, 0));
        TImageEffect::ConvertToSepia(black, 20, 30);
        // The other end of the range: 0 + 60, 0 + 30, and 0 - 20 held at 0.
        EXPECT_RGB(black, 60, 30, 0);
        QImage mid = onePixel(format, qRgb(90, 120, 150)); // gray 120
        TImageEffect::ConvertToSepia(mid, 20, 30);
        // Nothing is held at a limit here, so the bare sums show: 120 + 60, 120 + 30, 120 - 20.
        EXPECT_RGB(mid, 180, 150, 100);
    }
    // With alpha 0 the colour bytes must stay too, not just the alpha.
    QImage clear = onePixel(QImage::Format_ARGB32, qRgba(40, 50, 60, 0));
    TImageEffect::ConvertToSepia(clear, 20, 30);
    EXPECT_EQ(clear.pixel(0, 0), qRgba(40, 50, 60, 0));
}

TEST(ImageEffect, BrightnessShiftsAndTruncates)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(100, 100, 100));
    img.setPixel(1, 0, qRgb(200, 200, 200));
    // A factor of 0.5 shifts by 128: 100 becomes 228, and 200 would become 328, so it stops at 255
    // instead of wrapping round to a dark value.
    TImageEffect::ConvertToBrightness(img, 0.5f);
    EXPECT_EQ(qRed(img.pixel(0, 0)), 228);
    EXPECT_EQ(qRed(img.pixel(1, 0)), 255);
    QImage dark = onePixel(QImage::Format_RGB32, qRgb(100, 100, 100));
    // 100 - 128 = -28, held at 0.
    TImageEffect::ConvertToBrightness(dark, -0.5f);
    EXPECT_RGB(dark, 0, 0, 0);
}

TEST(ImageEffect, LightnessBlendsTowardsWhite)
{
    QImage img(2, 1, QImage::Format_RGBA8888);
    img.setPixel(0, 0, qRgba(0, 0, 0, 200));
    img.setPixel(1, 0, qRgba(100, 100, 100, 200));
    // Half of the distance to 255 is added and the fraction dropped: 0 + 127.5 gives 127, and 100
    // + 77.5 gives 177.
    TImageEffect::ConvertToLightness(img, 0.5f);
    EXPECT_EQ(qRed(img.pixel(0, 0)), 127);
    EXPECT_EQ(qBlue(img.pixel(1, 0)), 177);
    EXPECT_EQ(qAlpha(img.pixel(1, 0)), 200);
}

TEST(ImageEffect, OilPaintingTakesTheCommonestLevelOfTheSquare)
{
    // Too small for a radius of 2: unchanged.
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(QColor(10, 200, 30));
    small.setPixel(2, 2, qRgb(255, 255, 255));
    // copy() duplicates the pixels. A plain assignment would share them, and the comparison could
    // then miss a write made in place.
    const QImage smallBefore = small.copy();
    // A radius of 2 needs a 5x5 square, which a 4x4 surface cannot hold. The white pixel would be
    // painted over if the size were not checked.
    TImageEffect::ConvertToOilPainting(small, 2, 7);
    EXPECT_EQ(small, smallBefore);

    // Uniform: unchanged.
    QImage uniform(8, 8, QImage::Format_ARGB32);
    uniform.fill(QColor(90, 60, 30, 255));
    const QImage uniformBefore = uniform.copy();
    TImageEffect::ConvertToOilPainting(uniform, 2, 7);
    EXPECT_EQ(uniform, uniformBefore);

    // A lone bright pixel in a dark 5x5 square takes the dark level's average.
    QImage spot(5, 5, QImage::Format_RGB32);
    spot.fill(QColor(20, 20, 20));
    spot.setPixel(0, 0, qRgb(26, 26, 26)); // same level, changes the average
    spot.setPixel(2, 2, qRgb(250, 250, 250));
    // In a 5x5 surface the centre is the one pixel with a whole square around it. Its own level
    // counts 1 pixel against 24, so the dark level wins.
    TImageEffect::ConvertToOilPainting(spot, 2, 7);
    // 24 dark pixels: 23 x 20 + 26 = 486, div 24 = 20.
    EXPECT_RGB(spot.copy(2, 2, 1, 1), 20, 20, 20);
    EXPECT_EQ(spot.pixel(0, 0), qRgb(26, 26, 26)); // edges are not changed
}

TEST(ImageEffect, RefusesSurfacesItCannotProcess)
{
    // The refusal depends on more than the pixel size: RGB888 fails on its 3 bytes, while the
    // premultiplied format has 4 bytes like the accepted ones and is turned down by its format.
    // The full text is compared, including the format name.
    EXPECT_EQ(refusal(QImage(2, 2, QImage::Format_RGB888)),
              QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel bytes=3)"));
    EXPECT_EQ(refusal(QImage(2, 2, QImage::Format_RGBA64)),
              QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel fmt=Format_RGBA64)"));
    EXPECT_EQ(refusal(QImage(2, 2, QImage::Format_ARGB32_Premultiplied)),
              QStringLiteral(
                  "TImageEffect.CheckBitmapFormat: unsupported image format (pixel fmt=Format_ARGB32_Premultiplied)"));
}
