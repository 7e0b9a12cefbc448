/*
 * Replays a single edit. Geometric and framing operations only update the info record through
 * TPrintOrderEffects, mark operations do nothing, and colour operations run a TImageEffect pass
 * over the surface. The read-only flag travels with the surface through a whole replay: the first
 * colour operation that meets a shared surface swaps in a new one and clears the flag, and later
 * ones then work in place. The item class stores the fields and hands the work to its value form.
 */
#include "order/effects/ImageEffectOpItem.h"

#include "foundation/core/AppException.h"
#include "order/effects/ImageEffect.h"
#include "order/effects/PrintOrderEffects.h"

namespace {

// Sepia as the log replays it.
constexpr int SepiaIntensity = 20;
constexpr int SepiaDepth = 30;
// Oil painting as the log replays it.
constexpr int OilPaintingRadius = 2;
constexpr int OilPaintingLevels = 7;

} // namespace

// These three replace one another when they follow directly in the log, and each cuts off the
// moves and zooms before it.
bool isFramingOpType(TImageEffectOpType t)
{
    return t == TImageEffectOpType::FillIn || t == TImageEffectOpType::FitIn || t == TImageEffectOpType::FramingFree;
}

bool isColourOpType(TImageEffectOpType t)
{
    return t == TImageEffectOpType::Sepia || t == TImageEffectOpType::BlackAndWhite
        || t == TImageEffectOpType::OilPainting || t == TImageEffectOpType::Brightness
        || t == TImageEffectOpType::Lightness;
}

void TImageEffectOpValue::play(QImage* bitmapSurface, bool& bitmapSurfaceReadOnly,
                               TImageEffectInfo& effectInfo) const
{
    switch (OpType) {
    case TImageEffectOpType::Move:
        TPrintOrderEffects::Move(OpArg1, OpArg2, effectInfo);
        return;
    case TImageEffectOpType::Zoom:
        TPrintOrderEffects::Zoom(OpArg1, effectInfo);
        return;
    case TImageEffectOpType::FillIn:
        TPrintOrderEffects::FillIn(effectInfo);
        return;
    case TImageEffectOpType::FitIn:
        TPrintOrderEffects::FitIn(effectInfo);
        return;
    case TImageEffectOpType::FramingFree:
        TPrintOrderEffects::FramingFree(effectInfo);
        return;
    case TImageEffectOpType::Rotate:
        TPrintOrderEffects::Rotate(OpArg1, effectInfo, OpArg2);
        return;
    case TImageEffectOpType::RedEyes:
    case TImageEffectOpType::RotateFrame:
    case TImageEffectOpType::AspectRatioAdjust:
        return; // marks read by the upload and print code
    case TImageEffectOpType::Sepia:
    case TImageEffectOpType::BlackAndWhite:
    case TImageEffectOpType::OilPainting:
    case TImageEffectOpType::Brightness:
    case TImageEffectOpType::Lightness:
        break;
    default:
        throw EappBase(QStringLiteral(" TImageEffectOpItem.play: opType unknown"));
    }
    // A replay that wants the geometry alone passes no surface, so a colour operation ends here
    // without effect.
    if (bitmapSurface == nullptr || bitmapSurface->isNull())
        return;
    QImage& surface = *bitmapSurface;
    if (!TImageEffect::IsBitmapFormatSupported(surface.format())) {
        // The conversion yields a surface of its own, hence the cleared flag and the in-place pass
        // below. Testing for an alpha channel keeps transparency that Format_RGB32 would lose.
        surface = surface.convertToFormat(surface.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        bitmapSurfaceReadOnly = false;
    }
    if (bitmapSurfaceReadOnly) {
        // The shared surface is only read: the result goes into a new one.
        QImage result;
        switch (OpType) {
        case TImageEffectOpType::Sepia:
            TImageEffect::ConvertToSepia(surface, result, SepiaIntensity, SepiaDepth);
            break;
        case TImageEffectOpType::BlackAndWhite:
            TImageEffect::ConvertToBlackAndWhite(surface, result);
            break;
        case TImageEffectOpType::Brightness:
            // OpArg1 is a percentage: 50 is passed on as the ratio 0.5.
            TImageEffect::ConvertToBrightness(surface, result, OpArg1 / 100);
            break;
        case TImageEffectOpType::Lightness:
            TImageEffect::ConvertToLightness(surface, result, OpArg1 / 100);
            break;
        // Only OilPainting gets here, since the first switch lets just the five colour types
        // through. It has no form that writes to a second surface, so it works on a deep copy.
        default:
            result = surface.copy();
            TImageEffect::ConvertToOilPainting(result, OilPaintingRadius, OilPaintingLevels);
            break;
        }
        // The caller's QImage now refers to the new pixels. With the flag cleared, the next colour
        // operation changes them in place instead of allocating again.
        surface = std::move(result);
        bitmapSurfaceReadOnly = false;
        return;
    }
    switch (OpType) {
    case TImageEffectOpType::Sepia:
        TImageEffect::ConvertToSepia(surface, SepiaIntensity, SepiaDepth);
        break;
    case TImageEffectOpType::BlackAndWhite:
        TImageEffect::ConvertToBlackAndWhite(surface);
        break;
    case TImageEffectOpType::OilPainting:
        TImageEffect::ConvertToOilPainting(surface, OilPaintingRadius, OilPaintingLevels);
        break;
    case TImageEffectOpType::Brightness:
        TImageEffect::ConvertToBrightness(surface, OpArg1 / 100);
        break;
    case TImageEffectOpType::Lightness:
        TImageEffect::ConvertToLightness(surface, OpArg1 / 100);
        break;
    default:
        break;
    }
}

TImageEffectOpItem::TImageEffectOpItem(QObject* parent) : TXMLSerializable(parent)
{
}

TImageEffectOpItem::TImageEffectOpItem(TImageEffectOpType opType, float opArg1, float opArg2)
    : fOpType(opType), fOpArg1(opArg1), fOpArg2(opArg2)
{
}

TImageEffectOpItem::TImageEffectOpItem(const TImageEffectOpValue& value)
    : fOpType(value.OpType), fOpGroupId(value.OpGroupId), fOpArg1(value.OpArg1), fOpArg2(value.OpArg2)
{
}

TImageEffectOpValue TImageEffectOpItem::Value() const
{
    return TImageEffectOpValue{fOpType, fOpGroupId, fOpArg1, fOpArg2};
}

void TImageEffectOpItem::play(QImage* bitmapSurface, bool& bitmapSurfaceReadOnly,
                              TImageEffectInfo& effectInfo) const
{
    Value().play(bitmapSurface, bitmapSurfaceReadOnly, effectInfo);
}
