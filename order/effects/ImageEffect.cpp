/*
 * Recolours pictures of four bytes a pixel: grey, sepia, brightness, lightness and an oil painting
 * look. Public methods check the format first, then work in place or fill a new surface from
 * resultFor. The colour effects precompute a table indexed by a byte or by the sum of the three
 * colour bytes, and mapPixels applies it, with forRowBands sharing out the rows of large pictures.
 * Oil painting works on neighbouring pixels and runs on the calling thread alone.
 */
#include "order/effects/ImageEffect.h"

#include "foundation/core/AppException.h"

#include <QMetaEnum>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Byte positions of red and blue inside a pixel of the surface's format.
struct ChannelOrder {
    int red;
    int blue;
    bool hasAlpha;
};

ChannelOrder channelOrder(QImage::Format format)
{
    // Format_ARGB32/RGB32 are 0xAARRGGBB words: B, G, R, A in memory on
    // little-endian machines. The 8888 formats are bytes R, G, B, A.
    const bool wordLittle = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    switch (format) {
    case QImage::Format_ARGB32:
        return wordLittle ? ChannelOrder{2, 0, true} : ChannelOrder{1, 3, true};
    case QImage::Format_RGB32:
        return wordLittle ? ChannelOrder{2, 0, false} : ChannelOrder{1, 3, false};
    case QImage::Format_RGBA8888:
        return ChannelOrder{0, 2, true};
    // Among the formats CheckBitmapFormat lets through, this is RGBX8888, whose fourth byte is
    // unused.
    default:
        return ChannelOrder{0, 2, false};
    }
}

// Byte of the alpha (or unused) channel.
int alphaIndex(QImage::Format format)
{
    if ((format == QImage::Format_ARGB32 || format == QImage::Format_RGB32) && Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return 0;
    return 3;
}

// Large surfaces are processed in bands of rows on several threads; each
// band is touched by one thread only.
constexpr qint64 ParallelFromPixels = 1000000;

// Calls fn with half-open row ranges [begin, end) that cover the height without overlap, and
// returns after the helpers have finished. That wait matters, because fn refers to tables and
// pixel pointers on the callers' stacks.
void forRowBands(int height, qint64 pixels, const std::function<void(int, int)>& fn)
{
    // hardware_concurrency may answer 0 when the count is unknown; the clamp turns that into one
    // thread.
    const int threads =
        pixels >= ParallelFromPixels ? std::clamp(int(std::thread::hardware_concurrency()), 1, 8) : 1;
    // Rounded up so that no row is left over: 10 rows on 4 threads give bands of 3, starting at
    // rows 0, 3, 6 and 9, the last holding one row.
    const int band = (height + threads - 1) / std::max(threads, 1);
    if (threads <= 1 || band <= 0) {
        fn(0, height);
        return;
    }
    std::vector<std::thread> helpers;
    for (int begin = band; begin < height; begin += band)
        helpers.emplace_back(fn, begin, std::min(height, begin + band));
    // The calling thread takes the first band itself, so one helper fewer is needed.
    fn(0, std::min(band, height));
    for (std::thread& t : helpers)
        t.join();
}

// Applies pixelFn(in, out) to every pixel of source, writing into result.
// source and result may be the same surface.
template <class PixelFn>
void mapPixels(const QImage& source, QImage& result, PixelFn pixelFn)
{
    const int w = source.width();
    const int h = source.height();
    // Raw row access only: the surfaces are detached here, once, on this thread.
    uchar* out = result.bits();
    // In place, reading and writing share one pointer, so pixelFn must read the bytes it needs
    // before it overwrites them.
    const uchar* in = (&source == &result) ? out : source.constBits();
    const qsizetype inPitch = source.bytesPerLine();
    const qsizetype outPitch = result.bytesPerLine();
    forRowBands(h, qint64(w) * h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Rows are reached through the pitch, as a surface's rows may be longer than its
            // visible pixels.
            const uchar* p = in + y * inPitch;
            uchar* q = out + y * outPitch;
            for (int x = 0; x < w; ++x, p += 4, q += 4)
                pixelFn(p, q);
        }
    });
}

// A surface of the same size and format, to be filled by an effect.
QImage resultFor(const QImage& source)
{
    // The pixels start uninitialised, so the effect has to write the whole surface, alpha or
    // unused byte included.
    QImage result(source.size(), source.format());
    if (result.isNull() && !source.isNull())
        throw EappBase(QStringLiteral("TImageEffect: out of memory"));
    // A new QImage does not take over the source's resolution, which gives the picture its
    // physical size.
    result.setDotsPerMeterX(source.dotsPerMeterX());
    result.setDotsPerMeterY(source.dotsPerMeterY());
    return result;
}

uchar clampByte(long v)
{
    return static_cast<uchar>(std::clamp<long>(v, 0, 255));
}

void applyByteTable(const QImage& source, QImage& result, const std::array<uchar, 256>& table)
{
    // The alpha or unused byte bypasses the table and is copied as it is.
    const int a = alphaIndex(source.format());
    mapPixels(source, result, [&](const uchar* p, uchar* q) {
        for (int i = 0; i < 4; ++i)
            q[i] = i == a ? p[i] : table[p[i]];
    });
}

void blackAndWhite(const QImage& source, QImage& result)
{
    const int a = alphaIndex(source.format());
    std::array<uchar, 766> gray;
    // Integer division drops the fraction: colour bytes 100, 101 and 101 sum to 302 and give grey
    // 100.
    for (int sum = 0; sum <= 765; ++sum)
        gray[sum] = static_cast<uchar>(sum / 3);
    mapPixels(source, result, [&](const uchar* p, uchar* q) {
        // Adding the four bytes and taking the alpha byte off leaves the colour sum, whatever the
        // channel order. It is computed before the writes, which in place would change it.
        const uchar g = gray[p[0] + p[1] + p[2] + p[3] - p[a]];
        for (int i = 0; i < 4; ++i)
            q[i] = i == a ? p[i] : g;
    });
}

void sepia(const QImage& source, QImage& result, int sepiaIntensity, int sepiaDepth)
{
    const ChannelOrder order = channelOrder(source.format());
    const int a = alphaIndex(source.format());
    const int r = order.red;
    const int b = order.blue;
    // Green is the colour position left over. With alpha at 3 the colour positions 0, 1 and 2 sum
    // to 3; with alpha at 0 the positions 1, 2 and 3 sum to 6.
    const int g = a == 0 ? 6 - r - b : 3 - r - b;
    // The result depends only on the sum of the three colour bytes.
    std::array<std::array<uchar, 3>, 766> table;
    for (int sum = 0; sum <= 765; ++sum) {
        const double gray = sum / 3.0;
        // Red rises by twice the depth, green by the depth, and blue falls by the intensity. Grey
        // 100 with depth 20 and intensity 30 becomes 140, 120, 70.
        table[sum][0] = static_cast<uchar>(std::lround(std::min(gray + 2.0 * sepiaDepth, 255.0)));
        table[sum][1] = static_cast<uchar>(std::lround(std::min(gray + sepiaDepth, 255.0)));
        table[sum][2] = static_cast<uchar>(std::lround(std::clamp(gray - sepiaIntensity, 0.0, 255.0)));
    }
    // In RGB32 and RGBX8888 the fourth byte carries no transparency, so a zero there must not
    // exempt the pixel from the effect.
    const bool hasAlpha = order.hasAlpha;
    mapPixels(source, result, [&](const uchar* p, uchar* q) {
        if (hasAlpha && p[a] == 0) {
            // A fully transparent pixel keeps its colour bytes.
            std::memcpy(q, p, 4);
            return;
        }
        const auto& out = table[p[0] + p[1] + p[2] + p[3] - p[a]];
        q[a] = p[a];
        q[r] = out[0];
        q[g] = out[1];
        q[b] = out[2];
    });
}

// Shifts a byte by a share of 256, cutting the result to 0..255. Ratio 0.5 adds 128: 100 becomes
// 228 and 200 stops at 255. A negative ratio darkens.
std::array<uchar, 256> brightnessTable(float ratio)
{
    std::array<uchar, 256> table;
    const float shift = 256.0f * ratio;
    for (int c = 0; c < 256; ++c)
        table[c] = clampByte(static_cast<long>(std::trunc(static_cast<float>(c) + shift)));
    return table;
}

// Blends a byte towards white: ratio 0 changes nothing and ratio 1 gives 255. At 0.5, 100 becomes
// 177.5, truncated to 177, so dark tones move further than light ones.
std::array<uchar, 256> lightnessTable(float ratio)
{
    std::array<uchar, 256> table;
    for (int c = 0; c < 256; ++c)
        table[c] = clampByte(static_cast<long>(std::trunc(static_cast<float>(c) * (1.0f - ratio) + 255.0f * ratio)));
    return table;
}

} // namespace

bool TImageEffect::IsBitmapFormatSupported(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 || format == QImage::Format_RGBA8888
        || format == QImage::Format_RGBX8888;
}

void TImageEffect::CheckBitmapFormat(const QImage& bitmap)
{
    // A null picture has an invalid format and is therefore refused too, as is premultiplied
    // ARGB32.
    if (IsBitmapFormatSupported(bitmap.format()))
        return;
    // Narrow pixels are named by their size, wide or other 4-byte ones by format.
    if (bitmap.depth() < 32) {
        // RGB888, at 24 bits, is reported as 3 bytes; a one-bit format as 0.
        throw EappBase(QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel bytes=")
                       + QString::number(bitmap.depth() / 8) + QLatin1Char(')'));
    }
    // valueToKey returns null for a value without a name, hence the "?" below.
    const char* name = QMetaEnum::fromType<QImage::Format>().valueToKey(bitmap.format());
    throw EappBase(QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel fmt=")
                   + QString::fromLatin1(name ? name : "?") + QLatin1Char(')'));
}

void TImageEffect::ConvertToBlackAndWhite(QImage& bitmap)
{
    CheckBitmapFormat(bitmap);
    blackAndWhite(bitmap, bitmap);
}

void TImageEffect::ConvertToBlackAndWhite(const QImage& source, QImage& result)
{
    CheckBitmapFormat(source);
    // The earlier content of result is replaced, size and format included.
    result = resultFor(source);
    blackAndWhite(source, result);
}

void TImageEffect::ConvertToSepia(QImage& bitmap, int sepiaIntensity, int sepiaDepth)
{
    CheckBitmapFormat(bitmap);
    sepia(bitmap, bitmap, sepiaIntensity, sepiaDepth);
}

void TImageEffect::ConvertToSepia(const QImage& source, QImage& result, int sepiaIntensity, int sepiaDepth)
{
    CheckBitmapFormat(source);
    result = resultFor(source);
    sepia(source, result, sepiaIntensity, sepiaDepth);
}

void TImageEffect::ConvertToBrightness(QImage& bitmap, float ratio)
{
    CheckBitmapFormat(bitmap);
    applyByteTable(bitmap, bitmap, brightnessTable(ratio));
}

void TImageEffect::ConvertToBrightness(const QImage& source, QImage& result, float ratio)
{
    CheckBitmapFormat(source);
    result = resultFor(source);
    applyByteTable(source, result, brightnessTable(ratio));
}

void TImageEffect::ConvertToLightness(QImage& bitmap, float ratio)
{
    CheckBitmapFormat(bitmap);
    applyByteTable(bitmap, bitmap, lightnessTable(ratio));
}

void TImageEffect::ConvertToLightness(const QImage& source, QImage& result, float ratio)
{
    CheckBitmapFormat(source);
    result = resultFor(source);
    applyByteTable(source, result, lightnessTable(ratio));
}

// Gives a pixel the average colour of the commonest intensity level in the square around it, 2 *
// radius + 1 pixels wide. Pixels closer to an edge than the radius stay unchanged, and so does a
// picture smaller than the square. Rows depend on results already written above them, so splitting
// them into bands would change the picture.
void TImageEffect::ConvertToOilPainting(QImage& bitmap, int pixelRadius, int fIntensityLevels)
{
    // Never run on anything but 4 bytes a pixel.
    CheckBitmapFormat(bitmap);
    const int radius = std::max(pixelRadius, 0);
    const int w = bitmap.width();
    const int h = bitmap.height();
    if (w < 2 * radius + 1 || h < 2 * radius + 1)
        return;
    // Picks the three colour bytes and leaves out alpha. Their order does not matter, since they
    // are summed and averaged alike.
    const int a = alphaIndex(bitmap.format());
    int c1 = 0, c2 = 1, c3 = 2;
    if (a == 0) {
        c1 = 1;
        c2 = 2;
        c3 = 3;
    }
    // Intensity level of a pixel from the sum of its colour bytes.
    std::array<uchar, 766> levelOf;
    for (int sum = 0; sum <= 765; ++sum) {
        // With 20 levels, a sum of 300 is grey 100, scaled to 2000, and 2000 / 255 gives level 7.
        // White gives level 20 exactly.
        const long scaled = std::lround(sum / 3.0 * fIntensityLevels);
        levelOf[sum] = static_cast<uchar>(std::clamp<long>(scaled / 255, 0, 255));
    }
    // One more than the level count, because white reaches the top level itself: 20 levels need
    // counters 0 to 20. The clamp matches the limit in levelOf and the 256 entries of the arrays;
    // at zero or below, one level remains and the effect is a plain average.
    const int levels = std::clamp(fIntensityLevels, 0, 255) + 1;
    std::array<int, 256> count;
    std::array<int, 256> sum1;
    std::array<int, 256> sum2;
    std::array<int, 256> sum3;
    const qsizetype pitch = bitmap.bytesPerLine();
    uchar* bits = bitmap.bits();
    // In place, row by row: the square of a later pixel already holds the new
    // values of the pixels above and to the left of it.
    for (int y = radius; y <= h - radius - 1; ++y) {
        for (int x = radius; x <= w - radius - 1; ++x) {
            // Just the counters in use are reset; the entries beyond levels stay uninitialised and
            // are not read.
            std::fill_n(count.begin(), levels, 0);
            std::fill_n(sum1.begin(), levels, 0);
            std::fill_n(sum2.begin(), levels, 0);
            std::fill_n(sum3.begin(), levels, 0);
            for (int yy = y - radius; yy <= y + radius; ++yy) {
                const uchar* p = bits + yy * pitch + (x - radius) * 4;
                for (int xx = -radius; xx <= radius; ++xx, p += 4) {
                    const int level = levelOf[p[c1] + p[c2] + p[c3]];
                    ++count[level];
                    sum1[level] += p[c1];
                    sum2[level] += p[c2];
                    sum3[level] += p[c3];
                }
            }
            int best = 0;
            for (int l = 1; l < levels; ++l) {
                // The strict comparison lets the darker level win a tie.
                if (count[l] > count[best])
                    best = l;
            }
            uchar* q = bits + y * pitch + x * 4;
            // The divisor cannot be zero: the square holds at least the pixel itself, so the
            // commonest level has a count of one or more.
            q[c1] = static_cast<uchar>(sum1[best] / count[best]);
            q[c2] = static_cast<uchar>(sum2[best] / count[best]);
            q[c3] = static_cast<uchar>(sum3[best] / count[best]);
        }
    }
}
