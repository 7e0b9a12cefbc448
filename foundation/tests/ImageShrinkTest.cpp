/*
 * Holds TImageShrink::ShrinkTurned, which shrinks, turns and mirrors in one call, against the same
 * steps done one by one with Qt. Detailed pictures are compared within a small tolerance by
 * difference(), plain pictures must come out exact, and requests outside its range must return
 * false without touching the output. The sizes are given as they are before the turn, so a quarter
 * turn swaps the sides of the result.
 */
#include "foundation/image/ImageShrink.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A picture with shapes and fine noise, so that a pixel put in the wrong
// place, or weighed wrongly, shows.
QImage detailed(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(QColor(30, 120, 200));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 20));
    p.drawEllipse(QRect(w / 8, h / 6, w / 3, h / 2));
    p.setBrush(QColor(200, 30, 60));
    p.drawRect(QRect(w * 5 / 8, h / 2, w / 4, h / 3));
    // Painting has to end before the loop below reads and rewrites the pixels of the same image.
    p.end();
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator rnd(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            // bounded(31) gives 0 to 30, so n runs from -15 to 15. Green moves against red and
            // blue moves by half: n = 9 adds 9 to red, takes 9 from green and adds 4 to blue, so
            // exchanged channels do not cancel out.
            const int n = int(rnd.bounded(31)) - 15;
            img.setPixel(x, y, qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) - n, 0, 255),
                                    std::clamp(qBlue(c) + n / 2, 0, 255)));
        }
    return img;
}

// The largest and the mean difference of any channel between two pictures
// of one size.
std::pair<int, double> difference(const QImage& a, const QImage& b)
{
    // The loops follow the size of a, so b must be at least as large; callers compare the sizes
    // first.
    int largest = 0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
                largest = std::max(largest, std::abs(d));
                total += std::abs(d);
            }
        }
    // The 4.0 stands for the four channels and keeps the division in floating point. An empty
    // picture would divide zero by zero. Where both pictures are opaque, alpha adds nothing, so a
    // mean of 1.0 is about 1.33 for each colour channel.
    return {largest, total / (4.0 * a.width() * a.height())};
}

} // namespace

TEST(ImageShrink, ShrunkAndTurnedAsQtsSmoothScalingThenTurnAndFlipWouldMakeIt)
{
    // Each target side lies between half and the whole of its source side, which is the range the
    // function accepts.
    const struct {
        QSize from, to;
    } sizes[] = {
        {{160, 120}, {150, 113}}, // a camera's thumbnail into a list's box
        {{160, 120}, {80, 60}},   // half each way
        {{101, 77}, {67, 51}},    // odd sizes, spans of three pixels
        {{9, 7}, {9, 4}},         // one side kept
    };
    for (const auto& s : sizes) {
        const QImage src = detailed(s.from.width(), s.from.height());
        const QImage scaled = src.scaled(s.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int turns = 0; turns < 4; ++turns)
            for (const bool mirror : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.from.width() << "x" << s.from.height() << " to " << s.to.width()
                                                << "x" << s.to.height() << ", turns " << turns << ", mirror " << mirror);
                // The reference is scaled first and turned afterwards, so for one turn a 150x113
                // target becomes 113x150.
                QImage expected = scaled.transformed(QTransform().rotate(90.0 * turns));
                // The left-right flip comes after the turn. Done before a quarter turn, it would
                // end up as a top-bottom flip in the result.
                if (mirror)
                    expected.mirror(true, false);
                QImage made;
                ASSERT_TRUE(TImageShrink::ShrinkTurned(src, s.to, turns, mirror, made));
                // Must stop the test on failure, since difference() would otherwise read outside
                // the smaller picture.
                ASSERT_EQ(made.size(), expected.size());
                EXPECT_EQ(made.format(), src.format());
                const auto [largest, mean] = difference(made, expected);
                // The two ways may round differently, so single channels may be off by up to 3,
                // while the mean limit catches a small error spread over the whole picture.
                EXPECT_LE(largest, 3);
                EXPECT_LT(mean, 1.0);
            }
    }
}

TEST(ImageShrink, PlainAreasKeepTheirColourAndTransparencyExactly)
{
    // The parts of a pixel add up to the whole: a plain picture stays plain,
    // whatever the sizes, and premultiplied pixels keep their alpha.
    const struct {
        QSize from, to;
        QImage::Format format;
        QColor colour;
    } cases[] = {
        {{160, 120}, {150, 113}, QImage::Format_RGB32, QColor(201, 13, 255)},
        {{101, 77}, {67, 51}, QImage::Format_RGB32, QColor(255, 255, 255)},
        {{7, 5}, {4, 3}, QImage::Format_ARGB32_Premultiplied, QColor(90, 180, 30, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.width());
        QImage src(c.from, c.format);
        src.fill(c.colour);
        QImage made;
        // One quarter turn is asked for, so the exactness also covers pixels written in turned
        // order.
        ASSERT_TRUE(TImageShrink::ShrinkTurned(src, c.to, 1, false, made));
        // Read back from the source instead of taken from c.colour, because premultiplied storage
        // rounds: red 90 at alpha 128 is stored as 45, and may not come back as exactly 90.
        const QRgb expected = src.pixel(0, 0);
        for (int y = 0; y < made.height(); ++y)
            for (int x = 0; x < made.width(); ++x)
                ASSERT_EQ(made.pixel(x, y), expected) << x << "," << y;
    }
}

TEST(ImageShrink, WhatItDoesNotServeIsLeftToTheCaller)
{
    const QImage rgb = detailed(40, 30);
    // Each row breaks one condition for a 40x30 source: 41 is wider than the source, 19 is less
    // than half of 40, and turns may only be 0 to 3.
    const struct {
        const char* what;
        QImage src;
        QSize to;
        int turns;
    } cases[] = {
        {"other pixel format", rgb.convertToFormat(QImage::Format_RGB888), {30, 20}, 0},
        {"straight alpha", rgb.convertToFormat(QImage::Format_ARGB32), {30, 20}, 0},
        {"enlarged", rgb, {41, 30}, 0},
        {"below half a side", rgb, {19, 30}, 0},
        {"empty", rgb, {0, 20}, 0},
        {"no picture", QImage(), {10, 10}, 0},
        {"turn out of range", rgb, {30, 20}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 3x3 picture is a marker: no row asks for that size, so a refused call that had
        // already replaced the output would show.
        QImage out(3, 3, QImage::Format_RGB32);
        out.fill(Qt::black);
        EXPECT_FALSE(TImageShrink::ShrinkTurned(c.src, c.to, c.turns, false, out));
        EXPECT_EQ(out.size(), QSize(3, 3));
    }
}
