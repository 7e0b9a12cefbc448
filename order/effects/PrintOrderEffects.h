#pragma once
// The geometry of a picture inside its frame, and the rendering of the final
// framed picture. No state: every operation works on the caller's info.
//
// Source space is the picture's pixels, (0, 0, source width, source height);
// frame space is the frame's units (pixels when rendering, millimetres in
// framing corrections). The matrix maps source space to frame space in the
// row-vector convention of QTransform: x' = x*m11 + y*m21 + dx.

#include "order/effects/ImageEffectInfo.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>
#include <memory>

class IMainFrame;
class TQDRbitmap;

class TPrintOrderEffects {
public:
    TPrintOrderEffects() = delete;

    // Framing operations applied by a replay of the edit log.
    static void FillIn(TImageEffectInfo& info);
    static void FitIn(TImageEffectInfo& info);
    static void FramingFree(TImageEffectInfo& info);
    static void Move(float dx, float dy, TImageEffectInfo& info);
    static void Zoom(float zoom, TImageEffectInfo& info);
    static void Rotate(float angle, TImageEffectInfo& info, float zoomCorrec);

    static QTransform MatrixCalc(const TImageEffectInfo& info);
    static QPointF MatrixTransfo(const QTransform& matrix, const QPointF& point);
    static void MatrixTransfo(const QTransform& matrix, QVector<QPointF>& points);
    static QRectF calcBoundingRect(const QTransform& matrix, const QRectF& rect);
    static QRectF calcBoundingRectSrc(const TImageEffectInfo& info);
    // Displacement of the picture centre from newFrame's centre, in percent
    // of newFrame's width and height.
    static QPointF calcOffsetFromNewFrame(const TImageEffectInfo& info, const QRectF& newFrame);

    // Factor by which the picture must grow (fill-in) or may grow (fit-in)
    // about the frame centre; -1 when a ray from the centre meets nothing.
    static float fillInZoom(const TImageEffectInfo& info);
    static float fitInZoom(const TImageEffectInfo& info);
    static bool FillInOk(const TImageEffectInfo& info);
    static bool FitInOk(const TImageEffectInfo& info);
    // Displacements in frame units that bring the picture back over
    // (fill-in) or inside (fit-in) the frame.
    static QPointF calcFillInMove(const TImageEffectInfo& info);
    static QPointF calcFitInMove(const TImageEffectInfo& info);

    // Geometry helpers; positions are compared in hundredths.
    static double calcDist(const QPointF& a, const QPointF& b);
    static qint64 valRndInt(double v);
    static bool valBetweenInt(qint64 x, qint64 a, qint64 b);
    static bool valBetween(double x, double a, double b);
    static double vectorMax(double a, double b);
    static bool calcIntersectBetweenLineAndSegment(const QPointF& a, const QPointF& b, const QPointF& s1,
                                                   const QPointF& s2, QPointF& p);
    static bool calcIntersectBetweenHalfLineAndSegment(const QPointF& a, const QPointF& b, const QPointF& s1,
                                                       const QPointF& s2, QPointF& p);
    static bool calcDistIntersectBetweenHalfLineAndSegment(const QPointF& a, const QPointF& b, const QPointF& s1,
                                                           const QPointF& s2, double& dist);
    static double calcDistMinIntersectFillIn(const QPointF& centre, const QVector<QPointF>& rays,
                                             const QVector<QPointF>& polygon);
    static double calcZoomMinIntersectFitIn(const QPointF& centre, const QVector<QPointF>& rays,
                                            const QVector<QPointF>& polygon);
    static void SinCosSingle(float angle, float& sine, float& cosine);

    // Renders the framed picture. On entry bitmapSurface holds the source
    // (read-only when it belongs to the bitmap cache: it is never changed)
    // and bitmap is empty. On return exactly one of them holds the result:
    // a bitmap of the frame's size, or, when the info's rotate90 is set, a
    // surface already turned a quarter clockwise; bitmapSurfaceReadOnly is
    // then false. Runs on the calling thread (any thread: pictures are drawn
    // on QImage). Raises ETaskNotReady when the main window cannot draw yet;
    // the caller's variables hold what it still owns in every case.
    static void GenerateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                    std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo);
    // The drawing itself.
    static void generateFinalBitmapMainTh(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                          std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo);
    // The part of a source of sourceSize that the frame shows, with room
    // for interpolation; empty when nothing of the source is drawn.
    static QRect neededSourceRect(const TImageEffectInfo& effectInfo, const QSize& sourceSize);
    // A read-only view of region of source (valid while source lives).
    static QImage sourcePart(const QImage& source, const QRect& region);
    // The frame drawn from part, whose top-left pixel is partOrigin of the source.
    static QImage drawFramed(const QImage& part, const QPoint& partOrigin, const TImageEffectInfo& effectInfo);
    // A surface turned a quarter clockwise: the pixel at (x, y) of the result
    // is the pixel at (y, old height - 1 - x) of the source.
    static QImage Rotate90(const QImage& surface);
};
