#pragma once
// The scratch record that a replay of an edit log fills: frame and source
// sizes, rotation, zooms, displacement and framing mode. It belongs to its
// caller and is never shared between threads.

#include "order/effects/ImageEffectTypes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class TImageEffectInfo {
public:
    TImageEffectInfo();

    // Framing mode fill-in, no angle, both zooms 1, no displacement.
    void Reset();

    // The frame rectangle: frameRectCalc, or (0, 0, dst) while that is empty.
    QRectF frameRect() const;
    // DstOrigin when DstOriginCustom, else the centre of frameRect.
    QPointF frameCenter() const;
    QRectF sourceRect() const;
    QRectF sourceDrawRect() const;
    QPointF sourceCenter() const;
    QPointF sourceDrawCenter() const;
    float ZoomCalc() const { return zoomUser * zoomFillInStart; }
    // The displacement of the picture centre in frame units.
    QPointF offsetCalc() const;
    // Smallest size of imgSize's aspect ratio covering the source at the user zoom.
    QSizeF RecommandedSourceSize(const QSizeF& imgSize) const;

    QSizeF dst{0, 0};
    QSizeF src{0, 0};
    float angle = 0;
    float zoomUser = 1;
    float zoomFillInStart = 1;
    QPointF offset;
    TImageEffectFrameLimit opLimit = TImageEffectFrameLimit::StayFillIn;
    bool fastRender = true;
    bool rotate90 = false;
    bool transparencyAllowed = true;
    QRectF frameRectCalc;
    bool srcAsDstOrigin = false;
    bool DstOriginCustom = false;
    QPointF DstOrigin;
};
