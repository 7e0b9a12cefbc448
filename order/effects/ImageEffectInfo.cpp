/*
 * Turns the stored sizes, zooms and offset into the rectangles, centres and displacement that
 * framing code asks for.
 */
#include "order/effects/ImageEffectInfo.h"

#include "foundation/image/ImageTools.h"

TImageEffectInfo::TImageEffectInfo()
{
    Reset();
}

// Sizes, frameRectCalc and rotate90 keep their values, so a caller can reset the record and replay
// into it again without setting them anew.
void TImageEffectInfo::Reset()
{
    opLimit = TImageEffectFrameLimit::StayFillIn;
    angle = 0;
    zoomUser = 1;
    zoomFillInStart = 1;
    offset = QPointF(0, 0);
}

QRectF TImageEffectInfo::frameRect() const
{
    // Not cached: a frame size changed after a first call must still count.
    if (!frameRectCalc.isEmpty())
        return frameRectCalc;
    return QRectF(0, 0, dst.width(), dst.height());
}

QPointF TImageEffectInfo::frameCenter() const
{
    return DstOriginCustom ? DstOrigin : frameRect().center();
}

QRectF TImageEffectInfo::sourceRect() const
{
    return QRectF(0, 0, src.width(), src.height());
}

QRectF TImageEffectInfo::sourceDrawRect() const
{
    return QRectF(0, 0, src.width(), src.height());
}

QPointF TImageEffectInfo::sourceCenter() const
{
    return sourceRect().center();
}

QPointF TImageEffectInfo::sourceDrawCenter() const
{
    return sourceDrawRect().center();
}

QPointF TImageEffectInfo::offsetCalc() const
{
    const QRectF f = frameRect();
    const double z = ZoomCalc();
    // The offset is a percentage of the frame at zoom 1. With a frame 200 wide, offset x 10 and a
    // total zoom of 1.5, the result is 200 * 10 / 100 * 1.5 = 30.
    return QPointF(f.width() * offset.x() / 100 * z, f.height() * offset.y() / 100 * z);
}

QSizeF TImageEffectInfo::RecommandedSourceSize(const QSizeF& imgSize) const
{
    float w = static_cast<float>(src.width() * zoomUser);
    float h = static_cast<float>(src.height() * zoomUser);
    TImageTools::AspectRatioSizeCoerceMinF(w, h, static_cast<float>(imgSize.width()),
                                           static_cast<float>(imgSize.height()));
    return QSizeF(w, h);
}
