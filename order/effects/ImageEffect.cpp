#include "order/effects/ImageEffect.h"

#include "foundation/core/AppException.h"

#include <QMetaEnum>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

// The three colour bytes of every pixel go through one 256-entry table.
void applyByteTable(QImage& bitmap, const std::array<uchar, 256>& table)
{
    const int a = alphaIndex(bitmap.format());
    const int w = bitmap.width();
    const int h = bitmap.height();
    for (int y = 0; y < h; ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            for (int i = 0; i < 4; ++i) {
                if (i != a)
                    p[i] = table[p[i]];
            }
        }
    }
}

uchar clampByte(long v)
{
    return static_cast<uchar>(std::clamp<long>(v, 0, 255));
}

} // namespace

bool TImageEffect::IsBitmapFormatSupported(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 || format == QImage::Format_RGBA8888
        || format == QImage::Format_RGBX8888;
}

void TImageEffect::CheckBitmapFormat(const QImage& bitmap)
{
    if (IsBitmapFormatSupported(bitmap.format()))
        return;
    // Narrow pixels are named by their size, wide or other 4-byte ones by format.
    if (bitmap.depth() < 32) {
        throw EappBase(QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel bytes=")
                       + QString::number(bitmap.depth() / 8) + QLatin1Char(')'));
    }
    const char* name = QMetaEnum::fromType<QImage::Format>().valueToKey(bitmap.format());
    throw EappBase(QStringLiteral("TImageEffect.CheckBitmapFormat: unsupported image format (pixel fmt=")
                   + QString::fromLatin1(name ? name : "?") + QLatin1Char(')'));
}

void TImageEffect::ConvertToBlackAndWhite(QImage& bitmap)
{
    CheckBitmapFormat(bitmap);
    const int a = alphaIndex(bitmap.format());
    const int w = bitmap.width();
    const int h = bitmap.height();
    for (int y = 0; y < h; ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            int sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += i == a ? 0 : p[i];
            const uchar g = static_cast<uchar>(sum / 3);
            for (int i = 0; i < 4; ++i) {
                if (i != a)
                    p[i] = g;
            }
        }
    }
}

void TImageEffect::ConvertToSepia(QImage& bitmap, int sepiaIntensity, int sepiaDepth)
{
    CheckBitmapFormat(bitmap);
    const ChannelOrder order = channelOrder(bitmap.format());
    const int a = alphaIndex(bitmap.format());
    // The result depends only on the sum of the three colour bytes.
    std::array<std::array<uchar, 3>, 766> table;
    for (int sum = 0; sum <= 765; ++sum) {
        const double gray = sum / 3.0;
        table[sum][0] = static_cast<uchar>(std::lround(std::min(gray + 2.0 * sepiaDepth, 255.0)));
        table[sum][1] = static_cast<uchar>(std::lround(std::min(gray + sepiaDepth, 255.0)));
        table[sum][2] = static_cast<uchar>(std::lround(std::clamp(gray - sepiaIntensity, 0.0, 255.0)));
    }
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int r = order.red;
    const int b = order.blue;
    const int g = a == 0 ? 6 - r - b : 3 - r - b;
    for (int y = 0; y < h; ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            if (order.hasAlpha && p[a] == 0)
                continue; // a fully transparent pixel keeps its colour bytes
            const auto& out = table[p[0] + p[1] + p[2] + p[3] - p[a]];
            p[r] = out[0];
            p[g] = out[1];
            p[b] = out[2];
        }
    }
}

void TImageEffect::ConvertToBrightness(QImage& bitmap, float ratio)
{
    CheckBitmapFormat(bitmap);
    std::array<uchar, 256> table;
    const float shift = 256.0f * ratio;
    for (int c = 0; c < 256; ++c)
        table[c] = clampByte(static_cast<long>(std::trunc(static_cast<float>(c) + shift)));
    applyByteTable(bitmap, table);
}

void TImageEffect::ConvertToLightness(QImage& bitmap, float ratio)
{
    CheckBitmapFormat(bitmap);
    std::array<uchar, 256> table;
    for (int c = 0; c < 256; ++c)
        table[c] = clampByte(static_cast<long>(std::trunc(static_cast<float>(c) * (1.0f - ratio) + 255.0f * ratio)));
    applyByteTable(bitmap, table);
}

void TImageEffect::ConvertToOilPainting(QImage& bitmap, int pixelRadius, int fIntensityLevels)
{
    // Never run on anything but 4 bytes a pixel.
    CheckBitmapFormat(bitmap);
    const int radius = std::max(pixelRadius, 0);
    const int w = bitmap.width();
    const int h = bitmap.height();
    if (w < 2 * radius + 1 || h < 2 * radius + 1)
        return;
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
        const long scaled = std::lround(sum / 3.0 * fIntensityLevels);
        levelOf[sum] = static_cast<uchar>(std::clamp<long>(scaled / 255, 0, 255));
    }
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
                if (count[l] > count[best])
                    best = l;
            }
            uchar* q = bits + y * pitch + x * 4;
            q[c1] = static_cast<uchar>(sum1[best] / count[best]);
            q[c2] = static_cast<uchar>(sum2[best] / count[best]);
            q[c3] = static_cast<uchar>(sum3[best] / count[best]);
        }
    }
}
