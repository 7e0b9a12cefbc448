#pragma once
// Shrinking a small bitmap and turning it upright in one go: what a list
// thumbnail made from a camera's embedded thumbnail needs (a 160 x 120
// picture fitted into a slightly smaller box, then turned by its Exif
// orientation). Each pixel is the average of the source area it covers, as
// with Qt's smooth scaling, and the turn is made while the pixels are
// written, so the bitmap is not copied once more to be turned.
//
// Threads: pure; usable on any thread.

#include <QImage>
#include <QSize>

class TImageShrink {
public:
    TImageShrink() = delete;

    // out := src shrunk to size, then turned by quarterTurns clockwise
    // quarter turns (0 to 3) and, when mirror, flipped left to right. Serves
    // 32-bit pixels (RGB32 or premultiplied ARGB32) shrunk to no less than
    // half of each side; false, out untouched, for anything else (the
    // caller then scales with Qt).
    static bool ShrinkTurned(const QImage& src, QSize size, int quarterTurns, bool mirror, QImage& out);
};
