/*
 * Computes sizes in a reference's ratio, either inside a box or covering it, and decodes embedded
 * pictures. Each sizing method derives one side from the other, then runs two corrections that
 * reset a side breaking the box's limit and recompute its partner. The box is copied into locals
 * first and written back only at the end, so both corrections compare with the original sides.
 */
#include "foundation/image/ImageTools.h"

#include "foundation/tools/AppTools.h"

#include <QByteArray>
#include <climits>
#include <cmath>

namespace {

bool validReference(double r, double s)
{
    // A NaN side fails the comparisons with 0, so it is refused along with the infinities.
    return r > 0 && s > 0 && std::isfinite(r) && std::isfinite(s);
}

int roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, round-to-nearest-even by
    // default; std::round would take halves away from zero.
    const double r = std::nearbyint(v);
    // A negated comparison, so that NaN, which compares false, also ends here instead of reaching
    // the int conversion, which is undefined for values out of range.
    if (!(r > double(INT_MIN)))
        return INT_MIN;
    if (!(r < double(INT_MAX)))
        return INT_MAX;
    return int(r);
}

} // namespace

// In every step the ratio is computed first and then multiplied by the side.

void TImageTools::AspectRatioSizeCoerceF(float& imgWidth, float& imgHeight, float refWidth, float refHeight)
{
    if (!validReference(refWidth, refHeight))
        return;
    const float w0 = imgWidth, h0 = imgHeight;
    float w = w0, h = h0;
    if (refWidth > refHeight)
        h = w0 * (refHeight / refWidth);
    else
        w = h0 * (refWidth / refHeight);
    // Needed when the reference is not wider than tall: ratio 1:2 in a 40 x 100 box gives w = 50,
    // cut to 40 with h = 80.
    if (w > w0) {
        w = w0;
        h = w * (refHeight / refWidth);
    }
    if (h > h0) {
        h = h0;
        w = h * (refWidth / refHeight);
    }
    imgWidth = w;
    imgHeight = h;
}

void TImageTools::AspectRatioSizeCoerce(int& imgWidth, int& imgHeight, int refWidth, int refHeight)
{
    if (!validReference(refWidth, refHeight))
        return;
    const double r = refWidth, s = refHeight;
    const int w0 = imgWidth, h0 = imgHeight;
    int w = w0, h = h0;
    // Halves go to even: ratio 2:1 in a box 5 wide gives 2.5, so h = 2.
    if (r > s)
        h = roundHalfEven(w0 * (s / r));
    else
        w = roundHalfEven(h0 * (r / s));
    if (w > w0) {
        w = w0;
        h = roundHalfEven(w * (s / r));
    }
    if (h > h0) {
        h = h0;
        w = roundHalfEven(h * (r / s));
    }
    imgWidth = w;
    imgHeight = h;
}

void TImageTools::AspectRatioSizeCoerceMinF(float& imgWidth, float& imgHeight, float refWidth, float refHeight)
{
    if (!validReference(refWidth, refHeight))
        return;
    const float w0 = imgWidth, h0 = imgHeight;
    float w = w0, h = h0;
    if (refWidth > refHeight)
        w = h0 * (refWidth / refHeight);
    else
        h = w0 * (refHeight / refWidth);
    // Ratio 2:1 over a 300 x 100 box first gives w = 200, too narrow, so w becomes 300 and h 150.
    if (w < w0) {
        w = w0;
        h = w * (refHeight / refWidth);
    }
    if (h < h0) {
        h = h0;
        w = h * (refWidth / refHeight);
    }
    imgWidth = w;
    imgHeight = h;
}

void TImageTools::AspectRatioSizeCoerceMin(int& imgWidth, int& imgHeight, int refWidth, int refHeight)
{
    if (!validReference(refWidth, refHeight))
        return;
    const double r = refWidth, s = refHeight;
    const int w0 = imgWidth, h0 = imgHeight;
    int w = w0, h = h0;
    if (r > s)
        w = roundHalfEven(h0 * (r / s));
    else
        h = roundHalfEven(w0 * (s / r));
    if (w < w0) {
        w = w0;
        h = roundHalfEven(w * (s / r));
    }
    if (h < h0) {
        h = h0;
        w = roundHalfEven(h * (r / s));
    }
    imgWidth = w;
    imgHeight = h;
}

void TImageTools::AspectRatioSizeMaxF(float& imgWidth, float& imgHeight, float refWidth, float refHeight)
{
    if (!validReference(refWidth, refHeight))
        return;
    const float w0 = imgWidth, h0 = imgHeight;
    float w = w0, h = h0;
    if (refWidth > refHeight)
        h = w0 * (refHeight / refWidth);
    else
        w = h0 * (refWidth / refHeight);
    if (w < w0) {
        w = w0;
        h = w * (refHeight / refWidth);
    }
    // For ratio 2:1 over 100 x 100 the first step gives h = 50; this raises it to 100 and w to
    // 200.
    if (h < h0) {
        h = h0;
        w = h * (refWidth / refHeight);
    }
    imgWidth = w;
    imgHeight = h;
}

QImage TImageTools::LoadBitmapFromRes(const QString& resName)
{
    QImage bitmap;
    AssignBitmapFromRes(bitmap, resName);
    return bitmap;
}

void TImageTools::AssignBitmapFromRes(QImage& bitmap, const QString& resName)
{
    QImage decoded;
    // Decoding into a local keeps the caller's bitmap intact when this raises.
    if (!decoded.loadFromData(TAppTools::LoadByteArrayFromRes(resName)))
        throw EImageResource(QStringLiteral("TImageTools.LoadBitmapFromRes: can't decode resource \"") + resName +
                             QLatin1Char('"'));
    bitmap = decoded;
}
