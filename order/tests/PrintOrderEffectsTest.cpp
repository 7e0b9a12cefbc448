// Picture geometry in its frame and the final framed bitmap.
#include "foundation/core/AppException.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using E = TPrintOrderEffects;

// Both sizes are set and the other fields keep their defaults, so a test that depends on a zoom,
// an angle or a flag sets it itself.
TImageEffectInfo infoFor(QSizeF src, QSizeF dst)
{
    TImageEffectInfo info;
    info.src = src;
    info.dst = dst;
    return info;
}

// Every pixel tells where it comes from: red = x, green = y (both < 256).
QImage coordinatePattern(int w, int h)
{
    // RGB32 pixels read back with alpha 255, the same as qRgb gives, so results can be compared
    // with exact equality. The constant blue of 77 lets the sepia test tell a toned pixel from a
    // plain one.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x, y, 77));
    }
    return img;
}

// One of the two members carries the result: the bitmap for an upright rendering, the surface when
// a quarter turn was asked for.
struct Rendered {
    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
};

// Runs the two steps in the order they need: play applies the log to the surface and fills info,
// then generateFinalBitmap draws with that same info. Fast rendering is on, so a picture drawn at
// scale 1 can be compared pixel by pixel.
Rendered render(const TImageEffects& log, const QImage& source, QSizeF frame, bool rotate90 = false,
                bool transparency = false)
{
    TImageEffectInfo info = infoFor(source.size(), frame);
    info.fastRender = true;
    info.rotate90 = rotate90;
    info.transparencyAllowed = transparency;
    Rendered out;
    // The assignment shares the pixels with source, which is why readOnly starts as true: the
    // surface is borrowed and must not be written in place.
    out.surface = source;
    bool readOnly = true;
    log.play(out.surface, readOnly, info);
    log.generateFinalBitmap(nullptr, out.surface, readOnly, out.bitmap, info);
    // ASSERT macros return without a value and cannot be used in a function that returns Rendered,
    // hence EXPECT. The flag has to end false because the result no longer belongs to the caller's
    // source.
    EXPECT_FALSE(readOnly);
    return out;
}

} // namespace

TEST(PrintOrderEffects, PictureOfTheFramesShapeFillsAndFitsAtOne)
{
    TImageEffectInfo info = infoFor(QSizeF(300, 200), QSizeF(300, 200));
    EXPECT_NEAR(E::fillInZoom(info), 1, 1e-4);
    EXPECT_NEAR(E::fitInZoom(info), 1, 1e-4);

    // Twice the frame on both sides gives 300 / 600 = 0.5. Once FillIn has stored that zoom,
    // fillInZoom returns 1: it measures the factor still needed on top of the current zoom.
    TImageEffectInfo large = infoFor(QSizeF(600, 400), QSizeF(300, 200));
    E::FillIn(large);
    EXPECT_NEAR(large.zoomFillInStart, 0.5, 1e-4);
    EXPECT_NEAR(E::fillInZoom(large), 1, 1e-3);
}

TEST(PrintOrderEffects, SquareTurnedByFortyFiveDegrees)
{
    // The frame's corners lie 70.7 from the centre and the turned square's sides 50, so filling
    // takes 70.7 / 50 = 1.414. The turned square spans 141.4, so fitting takes 100 / 141.4 =
    // 0.707.
    TImageEffectInfo info = infoFor(QSizeF(100, 100), QSizeF(100, 100));
    info.angle = 45;
    EXPECT_NEAR(E::fillInZoom(info), std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(E::fitInZoom(info), 1 / std::sqrt(2.0), 1e-3);
}

TEST(PrintOrderEffects, FramingOfAWidePictureInASquareFrame)
{
    TImageEffectInfo info = infoFor(QSizeF(400, 100), QSizeF(200, 200));
    E::FillIn(info);
    EXPECT_NEAR(info.zoomFillInStart, 2, 1e-3); // the height must cover 200
    // Puts the start zoom back to 1 so that the 0.5 below comes from FitIn and not from the 2 that
    // FillIn left.
    info.zoomFillInStart = 1;
    E::FitIn(info);
    EXPECT_NEAR(info.zoomFillInStart, 0.5, 1e-3); // the width must fit in 200
    EXPECT_EQ(info.opLimit, TImageEffectFrameLimit::StayFitIn);
}

TEST(PrintOrderEffects, FillInMoveCoversTheUncoveredCorners)
{
    TImageEffectInfo info = infoFor(QSizeF(200, 100), QSizeF(200, 100));
    E::FillIn(info);
    // Move takes percentages of the frame: 10 % of 200 is 20.
    E::Move(10, 0, info); // 20 units to the right: the left corners are uncovered
    EXPECT_GT(E::fillInZoom(info), 1);
    const QPointF m = E::calcFillInMove(info);
    EXPECT_NEAR(m.x(), -20, 1e-3);
    EXPECT_NEAR(m.y(), 0, 1e-3);
    // calcFillInMove answers in frame units, while offset is a percentage before zooming. So -20
    // becomes -20 * 100 / 200 = -10, divided by a zoom of 1, which cancels the move of 10.
    info.offset += QPointF(m.x() * 100 / 200 / info.ZoomCalc(), 0);
    EXPECT_NEAR(E::calcBoundingRectSrc(info).left(), 0, 1e-3);
    EXPECT_NEAR(E::fillInZoom(info), 1, 1e-3);
}

TEST(PrintOrderEffects, FitInMoveBringsThePictureBackInside)
{
    // At zoom 1 the picture spans 50 to 150 in the 200 frame. Moved by 30 % it spans 110 to 210,
    // so it must come back by 10.
    TImageEffectInfo info = infoFor(QSizeF(100, 100), QSizeF(200, 200));
    info.zoomFillInStart = 1;
    E::Move(30, 0, info); // 60 units right: sticks out 10 on the right
    EXPECT_NEAR(E::calcFitInMove(info).x(), -10, 1e-3);

    // 300 in 200 spans -50 to 250, and 5 % more makes it -40 to 260. No move can bring both sides
    // inside, so the left edge is brought to 0 with +40.
    TImageEffectInfo wide = infoFor(QSizeF(300, 100), QSizeF(200, 200));
    wide.zoomFillInStart = 1;
    E::Move(5, 0, wide); // sticks out on both sides: the left side wins
    EXPECT_NEAR(E::calcFitInMove(wide).x(), 40, 1e-3);
}

TEST(PrintOrderEffects, ZoomKeepsTheDisplacementAndMoveIsScaled)
{
    TImageEffectInfo info = infoFor(QSizeF(100, 100), QSizeF(100, 100));
    info.zoomFillInStart = 1;
    info.zoomUser = 2;
    E::Move(10, 0, info);
    // The stored offset is the displacement divided by the zoom: 10 / (1 * 2) = 5. Zoom must
    // therefore adjust it, or the picture would slide while it is being enlarged.
    EXPECT_NEAR(info.offset.x(), 5, 1e-6);
    const QPointF before = info.offsetCalc();
    E::Zoom(3, info);
    EXPECT_NEAR(info.offsetCalc().x(), before.x(), 1e-4);
}

TEST(PrintOrderEffects, ComparisonsTolerateATenthOfAUnit)
{
    // The tolerance is 0.1 on the bounds: 10.09 exceeds the upper one by 0.09 and passes, 10.2
    // exceeds it by 0.2 and fails.
    EXPECT_TRUE(E::valBetween(10.09, 0, 10));
    EXPECT_FALSE(E::valBetween(10.2, 0, 10));
    QPointF p;
    // The half-line from the centre meets a segment ending 0.05 short of it.
    EXPECT_TRUE(E::calcIntersectBetweenHalfLineAndSegment(QPointF(0, 0), QPointF(1, 0), QPointF(5, 0.05),
                                                          QPointF(5, 10), p));
    EXPECT_NEAR(p.x(), 5, 1e-3);
    // Behind the start of the half-line: no crossing.
    EXPECT_FALSE(E::calcIntersectBetweenHalfLineAndSegment(QPointF(0, 0), QPointF(1, 0), QPointF(-5, -1),
                                                           QPointF(-5, 1), p));
}

TEST(PrintOrderEffects, MatrixPutsTheSourceCentreOnTheDisplacedFrameCentre)
{
    TImageEffectInfo info = infoFor(QSizeF(100, 50), QSizeF(200, 100));
    info.zoomFillInStart = 2;
    info.offset = QPointF(5, 0);
    info.angle = 90;
    const QTransform m = E::MatrixCalc(info);
    const QPointF c = m.map(info.sourceDrawCenter());
    // The offset is scaled by the zoom and taken as a percentage of the frame's width: 200 * 5 /
    // 100 * 2 = 20 beyond the centre at 100. The rotation does not turn the displacement, so y
    // stays at 50.
    EXPECT_NEAR(c.x(), 100 + 200 * 5 / 100.0 * 2, 1e-6);
    EXPECT_NEAR(c.y(), 50, 1e-6);
    // A positive angle turns counter-clockwise on screen: the x axis goes up.
    const QPointF right = m.map(info.sourceDrawCenter() + QPointF(10, 0));
    // Ten source pixels at zoom 2 make 20, negative because y grows downwards.
    EXPECT_NEAR(right.y() - c.y(), -20, 1e-6);
}

TEST(PrintOrderEffects, FinalBitmapHoldsTheCroppedPart)
{
    const QImage source = coordinatePattern(200, 150);
    TImageEffects log;
    // Filling needs max(100 / 200, 74 / 150) = 0.5, and the user zoom of 2 brings the scale to 1.
    // The visible part starts at (200 - 100) / 2 = 50 and (150 - 74) / 2 = 38, and ends at 149 and
    // 111.
    log.SetZoom(2); // the centre 100 x 74 fills the 100 x 74 frame at scale 1
    Rendered r = render(log, source, QSizeF(100, 74));
    ASSERT_TRUE(r.bitmap);
    // The surface has been given up once the bitmap exists, so a caller must take the picture from
    // the bitmap.
    EXPECT_TRUE(r.surface.isNull());
    const QImage& out = r.bitmap->Image();
    ASSERT_EQ(out.size(), QSize(100, 74));
    EXPECT_EQ(out.pixel(0, 0), source.pixel(50, 38));
    EXPECT_EQ(out.pixel(99, 0), source.pixel(149, 38));
    EXPECT_EQ(out.pixel(0, 73), source.pixel(50, 111));
    EXPECT_EQ(out.pixel(99, 73), source.pixel(149, 111));

    // Moved 10 % of the frame to the right: the picture shows 10 pixels more of its left.
    log.SetOffset(QPointF(10, 0));
    Rendered moved = render(log, source, QSizeF(100, 74));
    EXPECT_EQ(moved.bitmap->Image().pixel(0, 0), source.pixel(40, 38));
}

TEST(PrintOrderEffects, QuarterTurnIsClockwiseAndComesBackAsASurface)
{
    const QImage source = coordinatePattern(60, 40);
    const QImage turned = E::Rotate90(source);
    ASSERT_EQ(turned.size(), QSize(40, 60));
    // A column of the turned picture counts the source rows from the bottom: (39, 0) reads source
    // (0, 0), and (0, 0) reads source (0, 39). The inner point (17, 23) reads (23, 22).
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 59), QPoint(39, 59), QPoint(17, 23)})
        EXPECT_EQ(turned.pixel(p), source.pixel(p.y(), 40 - 1 - p.x()));

    TImageEffects log;
    // The frame is given as it stands before the turn, 60 x 40; the surface that comes back is 40
    // x 60.
    Rendered r = render(log, source, QSizeF(60, 40), true);
    EXPECT_FALSE(r.bitmap);
    ASSERT_EQ(r.surface.size(), QSize(40, 60));
    EXPECT_EQ(r.surface.pixel(39, 0), source.pixel(0, 0));
}

TEST(PrintOrderEffects, UncoveredAreaIsTransparentOrWhite)
{
    QImage source(100, 25, QImage::Format_RGB32);
    source.fill(QColor(10, 20, 30));
    TImageEffects log;
    // 100 x 25 fits at zoom 1 and covers about rows 38 to 62, so rows 2 and 97 lie outside the
    // picture and row 50 inside.
    log.FitIn(); // a band across the middle of a square frame
    Rendered clear = render(log, source, QSizeF(100, 100), false, true);
    const QImage& c = clear.bitmap->Image();
    EXPECT_EQ(qAlpha(c.pixel(50, 2)), 0);
    EXPECT_EQ(c.pixel(50, 50), qRgb(10, 20, 30));

    // The quarter turn makes the band vertical, so the uncovered point to test is now column 2 and
    // no longer row 2.
    Rendered turned = render(log, source, QSizeF(100, 100), true, true);
    EXPECT_EQ(turned.surface.format(), QImage::Format_ARGB32); // a surface the effects take
    EXPECT_EQ(qAlpha(turned.surface.pixel(2, 50)), 0);

    Rendered opaque = render(log, source, QSizeF(100, 100), false, false);
    EXPECT_EQ(opaque.bitmap->Image().pixel(50, 2), qRgb(255, 255, 255));
    EXPECT_EQ(opaque.bitmap->Image().pixel(50, 97), qRgb(255, 255, 255));
}

TEST(PrintOrderEffects, CachedSurfaceIsLeftUnchangedByAReplay)
{
    const QImage cached = coordinatePattern(80, 60);
    // copy() takes pixels of its own. A plain assignment would share the buffer, and a stray write
    // into it would change both sides of the comparison.
    const QImage before = cached.copy();
    TImageEffects log;
    log.SetSepia(true);
    log.SetAngle(30);
    Rendered r = render(log, cached, QSizeF(40, 30));
    ASSERT_TRUE(r.bitmap);
    EXPECT_EQ(cached, before);
    // The frame's centre shows about source (40, 30), where blue is 77 and red about 40. Red can
    // exceed blue only if the toning was applied.
    const QRgb centre = r.bitmap->Image().pixel(20, 15);
    EXPECT_GT(qRed(centre), qBlue(centre)); // the sepia reached the result
}

TEST(PrintOrderEffects, SmoothRenderingOfALargeReductionAveragesDetail)
{
    // A fine checkerboard drawn at a tenth of its size becomes mid-gray, not aliased.
    QImage board(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            board.setPixel(x, y, ((x + y) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    TImageEffectInfo info = infoFor(board.size(), QSizeF(40, 40));
    // The render helper asks for fast rendering, so this test makes the calls itself. One result
    // pixel covers about 10 x 10 squares, half of them white: 127.5 on average, where picking a
    // single pixel would give 0 or 255.
    info.fastRender = false;
    info.transparencyAllowed = false;
    TImageEffects log;
    QImage surface = board;
    bool readOnly = true;
    std::unique_ptr<TQDRbitmap> bitmap;
    log.play(surface, readOnly, info);
    log.generateFinalBitmap(nullptr, surface, readOnly, bitmap, info);
    ASSERT_TRUE(bitmap);
    const int g = qGreen(bitmap->Image().pixel(20, 20));
    EXPECT_NEAR(g, 128, 20);
}

TEST(PrintOrderEffects, RenderingThePartOnlyGivesTheSamePicture)
{
    // The first 20 columns are transparent and the colours wrap around at 256, so soft edges and
    // sharp steps both go through the comparison.
    QImage source(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            source.setPixel(x, y, qRgba((x * 7) & 0xff, (y * 5) & 0xff, (x + y) & 0xff, x < 20 ? 0 : 255));
    }
    const QImage before = source.copy();
    TImageEffects log;
    log.SetAngle(30);
    // 150 x 100 has the same 3:2 shape as the 120 x 80 frame rendered below, so the corrected
    // framing carries over.
    log.framingCorrect(source.size(), QSizeF(150, 100), false);
    log.SetZoom(1.7f);
    log.SetSepia(true);
    log.SetBrightness(-20);
    for (bool fast : {true, false}) {
        for (bool turned : {false, true}) {
            // Names the failing combination: 0 is smooth and upright, 1 smooth and turned, 2 fast
            // and upright, 3 fast and turned.
            SCOPED_TRACE(fast * 2 + turned);
            TImageEffectInfo info = infoFor(source.size(), QSizeF(120, 80));
            info.fastRender = fast;
            info.rotate90 = turned;
            // Copied before play receives info, so that the second path starts from the same
            // settings.
            TImageEffectInfo info2 = info;

            QImage s1 = source;
            bool ro1 = true;
            std::unique_ptr<TQDRbitmap> b1;
            log.play(s1, ro1, info);
            log.generateFinalBitmap(nullptr, s1, ro1, b1, info);

            QImage s2 = source;
            bool ro2 = true;
            std::unique_ptr<TQDRbitmap> b2;
            // This single call stands for play followed by generateFinalBitmap, and has to match
            // them to the pixel.
            log.Snapshot().renderFinalBitmap(nullptr, s2, ro2, b2, info2);

            EXPECT_FALSE(ro2);
            // Both paths must choose the same kind of result before the contents are compared:
            // bitmaps when upright, surfaces when turned.
            ASSERT_EQ(bool(b1), bool(b2));
            if (b1)
                EXPECT_EQ(b1->Image(), b2->Image());
            else
                EXPECT_EQ(s1, s2);
        }
    }
    EXPECT_EQ(source, before);
}

TEST(PrintOrderEffects, FailedRenderingHandsTheSourceBack)
{
    // The limit is shared by the whole process, so it is put back before the remaining checks;
    // otherwise later tests would render under 64.
    const int saved = bitmapMaxSize();
    setBitmapMaxSize(64); // the frame below is larger than the renderer allows
    const QImage cached = coordinatePattern(100, 100);
    TImageEffectInfo info = infoFor(cached.size(), QSizeF(100, 100));
    QImage surface = cached;
    bool readOnly = true;
    std::unique_ptr<TQDRbitmap> bitmap;
    TImageEffects log;
    log.play(surface, readOnly, info);
    EXPECT_THROW(log.generateFinalBitmap(nullptr, surface, readOnly, bitmap, info), EappBase);
    setBitmapMaxSize(saved);
    EXPECT_EQ(surface, cached); // the caller still holds what it owned
    // Still true after the failure, so the caller goes on treating the surface as borrowed.
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(bitmap);
}
