#pragma once
// Fitting sizes to the aspect ratio of a reference, and bitmaps from the
// application's embedded pictures.
//
// The sizing operations take the box to work against in (imgWidth,
// imgHeight) and leave the computed size there; only the ratio of the
// reference (refWidth : refHeight) counts. A reference with a side of 0 or
// less (a broken picture) leaves the box unchanged. The whole-number forms
// round every computed value to the nearest integer, halves to even.
//
// Threads: the sizing is pure; bitmaps are QImage, usable on any thread.

#include "foundation/core/AppException.h"

#include <QImage>
#include <QString>

class TImageTools {
public:
    TImageTools() = delete;

    // Largest size of the reference's ratio inside the box.
    static void AspectRatioSizeCoerceF(float& imgWidth, float& imgHeight, float refWidth, float refHeight);
    static void AspectRatioSizeCoerce(int& imgWidth, int& imgHeight, int refWidth, int refHeight);
    // Smallest size of the reference's ratio that covers the box.
    static void AspectRatioSizeCoerceMinF(float& imgWidth, float& imgHeight, float refWidth, float refHeight);
    static void AspectRatioSizeCoerceMin(int& imgWidth, int& imgHeight, int refWidth, int refHeight);
    // Covering size, reached from the first step of the fitting.
    static void AspectRatioSizeMaxF(float& imgWidth, float& imgHeight, float refWidth, float refHeight);

    // A new bitmap decoded from the embedded picture of that name; raises
    // when it is missing or cannot be decoded (EImageResource).
    static QImage LoadBitmapFromRes(const QString& resName);
    // Decodes the embedded picture into bitmap; on a failure bitmap is left
    // as it was and the failure is raised.
    static void AssignBitmapFromRes(QImage& bitmap, const QString& resName);
};

// An embedded picture could not be decoded.
QUINDRA_DECLARE_EXCEPTION(EImageResource, EappBase)
