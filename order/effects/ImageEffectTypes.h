#pragma once
// The enumerations of the edit log, stored by name.

#include <QObject>

namespace qdrEffects {
Q_NAMESPACE

// The kinds of edit; the order is part of the stored form.
enum class TImageEffectOpType {
    Move,
    Zoom,
    FillIn,
    FitIn,
    FramingFree,
    Rotate,
    Sepia,
    BlackAndWhite,
    OilPainting,
    Brightness,
    Lightness,
    RedEyes,
    RotateFrame,
    AspectRatioAdjust
};
Q_ENUM_NS(TImageEffectOpType)

// How the framing keeps the picture in its frame.
enum class TImageEffectFrameLimit { StayFillIn, StayFitIn, StayFree };
Q_ENUM_NS(TImageEffectFrameLimit)

} // namespace qdrEffects

using qdrEffects::TImageEffectFrameLimit;
using qdrEffects::TImageEffectOpType;
