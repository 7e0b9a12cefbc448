#pragma once
// The colour effects that an edit log applies, in log order, to a picture's
// pixel surface. Each is one pass over the surface's rows (in bands of rows
// on several threads for large surfaces); the fourth byte of a pixel (alpha)
// is never changed.
//
// Accepted surfaces have 4 bytes a pixel, not premultiplied:
// Format_ARGB32 and Format_RGB32 (blue, green, red, fourth byte in memory on
// little-endian machines), Format_RGBA8888 and Format_RGBX8888 (red, green,
// blue, fourth byte). Any thread may call them on a surface that it alone holds.

#include <QImage>

class TImageEffect {
public:
    TImageEffect() = delete;

    // Raises when the surface cannot be processed; the surface is unchanged.
    static void CheckBitmapFormat(const QImage& bitmap);
    static bool IsBitmapFormatSupported(QImage::Format format);

    // Each point effect changes the surface in place, or, in its second form,
    // writes the result into a new surface and leaves the source as it is
    // (one pass instead of a copy and a pass).
    static void ConvertToBlackAndWhite(QImage& bitmap);
    static void ConvertToBlackAndWhite(const QImage& source, QImage& result);
    static void ConvertToSepia(QImage& bitmap, int sepiaIntensity, int sepiaDepth);
    static void ConvertToSepia(const QImage& source, QImage& result, int sepiaIntensity, int sepiaDepth);
    // ratio = brightness / 100, from -1 (black) to 1 (white).
    static void ConvertToBrightness(QImage& bitmap, float ratio);
    static void ConvertToBrightness(const QImage& source, QImage& result, float ratio);
    // ratio = lightness / 100: blends towards white by ratio.
    static void ConvertToLightness(QImage& bitmap, float ratio);
    static void ConvertToLightness(const QImage& source, QImage& result, float ratio);
    static void ConvertToOilPainting(QImage& bitmap, int pixelRadius, int fIntensityLevels);
};
