/*
 * Places a picture in a print frame and draws the result. The placement lives in a
 * TImageEffectInfo that the caller passes in: the framing operations change its limit, offset,
 * angle and zooms, and MatrixCalc turns it into the one source-to-frame matrix used for measuring,
 * correcting and drawing alike. Fill-in and fit-in zooms are found by casting rays from the frame
 * centre and comparing distances, with coordinates compared in rounded hundredths. Rendering
 * inverts the same matrix to find the part of the source that is needed, draws that part on a
 * canvas of the frame's size, and makes a quarter turn last.
 */
#include "order/effects/PrintOrderEffects.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/EffectsMainFrame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The order runs round the outline, so that each corner and the next one form an edge. The ray
// searches below join point i to point i + 1 and count on this.
QVector<QPointF> rectCorners(const QRectF& r)
{
    // Top-left, top-right, bottom-right, bottom-left.
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// Line through a and b as y = k*x + d, or x = k*y + d when vertical.
struct LineForm {
    bool valid = false;
    bool xOfY = false;
    double k = 0;
    double d = 0;
};

// Points are compared in rounded hundredths. Two that agree in both x and y give no direction, and
// the result stays invalid. From (0, 0) to (0.004, 10) both x values round to 0, so the line is
// kept as x = 0.0004*y rather than with the very steep slope 2500.
LineForm lineForm(const QPointF& a, const QPointF& b)
{
    using E = TPrintOrderEffects;
    LineForm f;
    const bool sameX = E::valRndInt(a.x()) == E::valRndInt(b.x());
    const bool sameY = E::valRndInt(a.y()) == E::valRndInt(b.y());
    if (sameX && sameY)
        return f;
    f.valid = true;
    if (sameX) {
        f.xOfY = true;
        f.k = (b.x() - a.x()) / (b.y() - a.y());
        f.d = a.x() - f.k * a.y();
    } else {
        f.k = (b.y() - a.y()) / (b.x() - a.x());
        f.d = a.y() - f.k * a.x();
    }
    return f;
}

// Below this scale the source is first reduced with area averaging, so that
// a large picture drawn small keeps its detail without aliasing.
constexpr double PreScaleBelow = 0.7;

} // namespace

// ---- framing operations ----

void TPrintOrderEffects::FillIn(TImageEffectInfo& info)
{
    // Asks for no earlier zoom, unlike FitIn and FramingFree, so it can be the first framing
    // applied to an info.
    info.opLimit = TImageEffectFrameLimit::StayFillIn;
    info.offset = QPointF(0, 0);
    // Both zooms go to 1 before measuring, because fillInZoom gives a factor relative to the scale
    // already in the matrix. An old zoom left here would distort the new start zoom.
    info.zoomFillInStart = 1;
    info.zoomUser = 1;
    info.zoomFillInStart = fillInZoom(info);
}

void TPrintOrderEffects::FitIn(TImageEffectInfo& info)
{
    // The start zoom already in the info must be positive. Written as a negated comparison, the
    // test refuses NaN as well as zero and the -1 of a failed measurement.
    if (!(info.zoomFillInStart > 0)) {
        throw EappBase(FormatSafe(QStringLiteral("TPrintOrderEffects.FitIn: zoom start problem(%f)"),
                                  {double(info.zoomFillInStart)}));
    }
    info.opLimit = TImageEffectFrameLimit::StayFitIn;
    info.offset = QPointF(0, 0);
    info.zoomFillInStart = 1;
    info.zoomUser = 1;
    info.zoomFillInStart = fitInZoom(info);
}

void TPrintOrderEffects::FramingFree(TImageEffectInfo& info)
{
    if (!(info.zoomFillInStart > 0)) {
        throw EappBase(FormatSafe(QStringLiteral("TPrintOrderEffects.FramingFree: zoom start problem(%f)"),
                                  {double(info.zoomFillInStart)}));
    }
    // Starts at the same centred fit-in zoom as FitIn; only the recorded limit differs.
    info.opLimit = TImageEffectFrameLimit::StayFree;
    info.offset = QPointF(0, 0);
    info.zoomFillInStart = 1;
    info.zoomUser = 1;
    info.zoomFillInStart = fitInZoom(info);
}

// Replaces the offset rather than adding to it. dx and dy are percentages of the frame's size,
// stored divided by the zoom because MatrixCalc multiplies by it again: a dx of 10 at zoom 2 is
// stored as 5 and still shifts the picture by 10% of the frame width.
void TPrintOrderEffects::Move(float dx, float dy, TImageEffectInfo& info)
{
    const double z = info.ZoomCalc();
    info.offset = QPointF(dx / z, dy / z);
}

void TPrintOrderEffects::Zoom(float zoom, TImageEffectInfo& info)
{
    // The displacement in frame units stays where it is.
    info.offset *= info.ZoomCalc();
    // The zoom must change between the two scalings, since ZoomCalc gives the old value before
    // this line and the new one after it. Going from zoom 2 to 4, an offset of 5 becomes 10 and
    // then 2.5, which is again 10% of the frame.
    info.zoomUser = zoom;
    info.offset /= info.ZoomCalc();
}

// The angle is set, not added, while zoomCorrec multiplies the user zoom. Zero means no
// correction; passing it on to Zoom would collapse the picture.
void TPrintOrderEffects::Rotate(float angle, TImageEffectInfo& info, float zoomCorrec)
{
    info.angle = angle;
    if (zoomCorrec != 0)
        Zoom(zoomCorrec * info.zoomUser, info);
}

// ---- matrix ----

void TPrintOrderEffects::SinCosSingle(float angle, float& sine, float& cosine)
{
    // The angle is in radians here, unlike info.angle, which is in degrees.
    sine = std::sin(angle);
    cosine = std::cos(angle);
}

// Turns and scales about the source centre, then puts that centre at the frame centre plus the
// offset. The last two terms of m31 and m32 cancel what the turn and scale do to the centre. With
// y pointing down, a positive angle turns counter-clockwise on screen: at 90 degrees a point right
// of the centre lands above it.
QTransform TPrintOrderEffects::MatrixCalc(const TImageEffectInfo& info)
{
    const QPointF fc = info.frameCenter();
    const QPointF sc = info.srcAsDstOrigin ? fc : info.sourceDrawCenter();
    const double theta = double(info.angle) * M_PI / 180.0;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double z = info.ZoomCalc();
    const QRectF f = info.frameRect();
    const double m31 = f.width() * info.offset.x() / 100 * z + fc.x() - sc.x() * c * z - sc.y() * s * z;
    const double m32 = f.height() * info.offset.y() / 100 * z + fc.y() + sc.x() * s * z - sc.y() * c * z;
    return QTransform(c * z, -s * z, s * z, c * z, m31, m32);
}

QPointF TPrintOrderEffects::MatrixTransfo(const QTransform& matrix, const QPointF& point)
{
    return matrix.map(point);
}

void TPrintOrderEffects::MatrixTransfo(const QTransform& matrix, QVector<QPointF>& points)
{
    for (QPointF& p : points)
        p = matrix.map(p);
}

// Takes the extremes of all four mapped corners, because after a turn any of them can be the
// leftmost or topmost.
QRectF TPrintOrderEffects::calcBoundingRect(const QTransform& matrix, const QRectF& rect)
{
    QVector<QPointF> pts = rectCorners(rect);
    MatrixTransfo(matrix, pts);
    double l = pts[0].x(), r = pts[0].x(), t = pts[0].y(), b = pts[0].y();
    for (const QPointF& p : pts) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

QRectF TPrintOrderEffects::calcBoundingRectSrc(const TImageEffectInfo& info)
{
    return calcBoundingRect(MatrixCalc(info), info.sourceRect());
}

// Gives the offset that keeps the picture's centre in place when the frame changes, as a
// percentage of the new frame and not divided by the zoom, which is the form Move takes. A centre
// 20 units right of the middle of a frame 200 wide gives 10. A frame without area gives no offset.
QPointF TPrintOrderEffects::calcOffsetFromNewFrame(const TImageEffectInfo& info, const QRectF& newFrame)
{
    const QPointF p = MatrixCalc(info).map(info.sourceDrawCenter());
    const QPointF centre = newFrame.center();
    if (newFrame.width() == 0 || newFrame.height() == 0)
        return QPointF(0, 0);
    return QPointF((p.x() - centre.x()) * 100 / newFrame.width(), (p.y() - centre.y()) * 100 / newFrame.height());
}

// ---- tolerant comparisons and intersections ----

double TPrintOrderEffects::calcDist(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

qint64 TPrintOrderEffects::valRndInt(double v)
{
    return static_cast<qint64>(std::llround(v * 100));
}

bool TPrintOrderEffects::valBetweenInt(qint64 x, qint64 a, qint64 b)
{
    const qint64 lo = std::min(a, b);
    const qint64 hi = std::max(a, b);
    // The 10 hundredths widen the range by 0.1 at both ends, so that a hit right at a corner is
    // not lost to rounding. For the range 0 to 5, 5.08 passes (508 against 510) and 5.2 does not.
    // The bounds may come in either order.
    return lo - 10 <= x && x <= hi + 10;
}

bool TPrintOrderEffects::valBetween(double x, double a, double b)
{
    return valBetweenInt(valRndInt(x), valRndInt(a), valRndInt(b));
}

double TPrintOrderEffects::vectorMax(double a, double b)
{
    // Keeps the sign of the value with the larger size: of 3 and -7 the result is -7.
    return std::abs(b) > std::abs(a) ? b : a;
}

// a and b define an endless line, and only s1 to s2 is bounded. Parallel lines count as not
// meeting, even when they lie on each other, and p is written only on success.
bool TPrintOrderEffects::calcIntersectBetweenLineAndSegment(const QPointF& a, const QPointF& b, const QPointF& s1,
                                                            const QPointF& s2, QPointF& p)
{
    const LineForm l1 = lineForm(a, b);
    const LineForm l2 = lineForm(s1, s2);
    if (!l1.valid || !l2.valid)
        return false;
    double x = 0;
    double y = 0;
    if (l1.xOfY == l2.xOfY) {
        if (std::abs(l1.k - l2.k) < 1e-12)
            return false;
        if (!l1.xOfY) {
            // Both lines have the form y = k*x + d, so equating them gives x. For y = x and y = -x
            // + 4 this is (4 - 0) / (1 + 1) = 2, and y is 2.
            x = (l2.d - l1.d) / (l1.k - l2.k);
            y = l1.k * x + l1.d;
        } else {
            y = (l2.d - l1.d) / (l1.k - l2.k);
            x = l1.k * y + l1.d;
        }
    } else if (!l1.xOfY) {
        // l1: y = k1 x + d1, l2: x = k2 y + d2.
        const double kk = l1.k * l2.k;
        if (std::abs(1 - kk) < 1e-12)
            return false;
        // Comes from putting the first equation into the second: x = k2*(k1*x + d1) + d2, solved
        // for x. A level line y = 5 and an upright x = 3 have k = 0 in both forms and meet at (3,
        // 5).
        x = (l2.k * l1.d + l2.d) / (1 - kk);
        y = l1.k * x + l1.d;
    } else {
        // l1: x = k1 y + d1, l2: y = k2 x + d2.
        const double kk = l1.k * l2.k;
        if (std::abs(1 - kk) < 1e-12)
            return false;
        y = (l2.k * l1.d + l2.d) / (1 - kk);
        x = l1.k * y + l1.d;
    }
    if (!valBetween(y, s1.y(), s2.y()) || !valBetween(x, s1.x(), s2.x()))
        return false;
    p = QPointF(x, y);
    return true;
}

bool TPrintOrderEffects::calcIntersectBetweenHalfLineAndSegment(const QPointF& a, const QPointF& b, const QPointF& s1,
                                                                const QPointF& s2, QPointF& p)
{
    QPointF q;
    if (!calcIntersectBetweenLineAndSegment(a, b, s1, s2, q))
        return false;
    // The hit has to lie on the same side of a as b does, on both axes. b only gives the
    // direction, so hits beyond it count too.
    const bool sideX = (valRndInt(a.x()) <= valRndInt(q.x())) == (valRndInt(a.x()) <= valRndInt(b.x()));
    const bool sideY = (valRndInt(a.y()) <= valRndInt(q.y())) == (valRndInt(a.y()) <= valRndInt(b.y()));
    if (!sideX || !sideY)
        return false;
    p = q;
    return true;
}

bool TPrintOrderEffects::calcDistIntersectBetweenHalfLineAndSegment(const QPointF& a, const QPointF& b,
                                                                    const QPointF& s1, const QPointF& s2, double& dist)
{
    QPointF p;
    if (!calcIntersectBetweenHalfLineAndSegment(a, b, s1, s2, p)) {
        dist = 0;
        return false;
    }
    dist = calcDist(a, p);
    return true;
}

// Gives the shortest distance from the centre to the polygon along the rays. Every ray must meet
// an edge; a single miss gives -1, as does an empty list of rays. The same -1 marks that nothing
// has been found yet.
double TPrintOrderEffects::calcDistMinIntersectFillIn(const QPointF& centre, const QVector<QPointF>& rays,
                                                      const QVector<QPointF>& polygon)
{
    double best = -1;
    const int n = polygon.size();
    for (const QPointF& corner : rays) {
        bool met = false;
        for (int i = 0; i < n; ++i) {
            double d = 0;
            if (!calcDistIntersectBetweenHalfLineAndSegment(centre, corner, polygon[i], polygon[(i + 1) % n], d))
                continue;
            met = true;
            if (best < 0 || d < best)
                best = d;
        }
        if (!met)
            return -1;
    }
    return best;
}

double TPrintOrderEffects::calcZoomMinIntersectFitIn(const QPointF& centre, const QVector<QPointF>& rays,
                                                     const QVector<QPointF>& polygon)
{
    double best = -1;
    const int n = polygon.size();
    for (const QPointF& q : rays) {
        const double dq = calcDist(centre, q);
        bool met = false;
        for (int i = 0; i < n; ++i) {
            double t = 0;
            if (!calcDistIntersectBetweenHalfLineAndSegment(centre, q, polygon[i], polygon[(i + 1) % n], t))
                continue;
            // A picture corner that lies on the centre gives no ratio. It then counts as a ray
            // that met nothing, and the whole result is -1.
            if (dq <= 0)
                continue;
            met = true;
            const double ratio = t / dq;
            if (best < 0 || ratio < best)
                best = ratio;
        }
        if (!met)
            return -1;
    }
    return best;
}

// ---- zooms and moves ----

float TPrintOrderEffects::fillInZoom(const TImageEffectInfo& info)
{
    // The frame corner with the least picture along its ray decides the zoom. For a frame of 200 x
    // 100 and a centred picture of 100 x 100 at scale 1, the corner is 111.8 from the centre and
    // the picture's edge 55.9, so the zoom is 2.
    const QTransform m = MatrixCalc(info);
    const QRectF f = info.frameRect();
    const QVector<QPointF> frameCorners = rectCorners(f);
    QVector<QPointF> outline = rectCorners(info.sourceDrawRect());
    MatrixTransfo(m, outline);
    const QPointF c = info.frameCenter();
    const double d = calcDistMinIntersectFillIn(c, frameCorners, outline);
    // Returns the failure value as it is and also keeps a zero distance out of the division.
    if (d <= 0)
        return static_cast<float>(d);
    return static_cast<float>(calcDist(c, f.topLeft()) / d);
}

float TPrintOrderEffects::fitInZoom(const TImageEffectInfo& info)
{
    // The rays run the other way round from fillInZoom, through the picture's corners to the
    // frame's edges, and the smallest ratio wins. A centred picture of 400 x 100 in a frame of 200
    // x 100 meets the side edges halfway to its corners, so the zoom is 0.5.
    const QTransform m = MatrixCalc(info);
    const QVector<QPointF> frameCorners = rectCorners(info.frameRect());
    QVector<QPointF> outline = rectCorners(info.sourceDrawRect());
    MatrixTransfo(m, outline);
    return static_cast<float>(calcZoomMinIntersectFitIn(info.frameCenter(), outline, frameCorners));
}

bool TPrintOrderEffects::FillInOk(const TImageEffectInfo& info)
{
    // True when a zoom can be measured at all, not when the picture covers the frame at its
    // present scale: a result of 2 passes as well.
    return fillInZoom(info) > 0;
}

bool TPrintOrderEffects::FitInOk(const TImageEffectInfo& info)
{
    return fitInZoom(info) > 0;
}

// Works on the upright box round the turned picture and returns a shift in frame units, not in the
// percentages that Move takes. The left and top edges are tested first, so a box that overhangs on
// both sides is lined up at the left or top only.
QPointF TPrintOrderEffects::calcFitInMove(const TImageEffectInfo& info)
{
    const QRectF b = calcBoundingRectSrc(info);
    const QRectF f = info.frameRect();
    double x = 0;
    if (b.left() < f.left())
        x = f.left() - b.left();
    else if (b.right() > f.right())
        x = f.right() - b.right();
    double y = 0;
    if (b.top() < f.top())
        y = f.top() - b.top();
    else if (b.bottom() > f.bottom())
        y = f.bottom() - b.bottom();
    return QPointF(x, y);
}

QPointF TPrintOrderEffects::calcFillInMove(const TImageEffectInfo& info)
{
    // The frame corners are taken back into source space, where the picture is an upright
    // rectangle even when turned, so missing cover can be read per axis. Where both sides lack
    // cover, only the larger shortage is served.
    const QTransform m = MatrixCalc(info);
    bool invertible = false;
    const QTransform minv = m.inverted(&invertible);
    if (!invertible)
        return QPointF(0, 0);
    const QRectF s = info.sourceRect();
    double shortX = 0;
    double shortY = 0;
    for (const QPointF& corner : rectCorners(info.frameRect())) {
        const QPointF q = minv.map(corner);
        if (q.x() < s.left())
            shortX = vectorMax(shortX, s.left() - q.x());
        else if (q.x() > s.right())
            shortX = vectorMax(shortX, s.right() - q.x());
        if (q.y() < s.top())
            shortY = vectorMax(shortY, s.top() - q.y());
        else if (q.y() > s.bottom())
            shortY = vectorMax(shortY, s.bottom() - q.y());
    }
    // The centre moves against the shortage, towards the uncovered corner. With no turn and a zoom
    // of 2, a corner 10 pixels left of the source shifts the mapped centre 20 units to the left.
    // Taking off the frame centre and present offset leaves the extra move.
    const QPointF p = m.map(s.center() - QPointF(shortX, shortY));
    return p - info.frameCenter() - info.offsetCalc();
}

// ---- rendering ----

QImage TPrintOrderEffects::Rotate90(const QImage& surface)
{
    if (surface.isNull())
        return surface;
    // A quarter turn is an exact pixel permutation (no resampling).
    return surface.transformed(QTransform().rotate(90));
}

QRect TPrintOrderEffects::neededSourceRect(const TImageEffectInfo& effectInfo, const QSize& sourceSize)
{
    bool invertible = false;
    const QTransform toSource = MatrixCalc(effectInfo).inverted(&invertible);
    // An empty region makes sourcePart return a null image, and drawFramed then returns the
    // background alone.
    if (!invertible)
        return QRect();
    const QSizeF frame(std::lround(effectInfo.dst.width()), std::lround(effectInfo.dst.height()));
    // For a turned picture this is the upright box round the frame in source space, which can take
    // in more than the frame shows.
    const QRectF needed = calcBoundingRect(toSource, QRectF(QPointF(0, 0), frame));
    // Room for the interpolation around the edges of the part that is drawn.
    const double margin = 2 + 1 / std::max(1e-6, std::abs(double(effectInfo.ZoomCalc())));
    // The margin is in source pixels and grows as the picture is drawn smaller: 4 at zoom 0.5, 12
    // at zoom 0.1. The cut to the source's bounds is essential, because sourcePart computes a
    // pixel address from this rectangle without a check of its own.
    return needed.adjusted(-margin, -margin, margin, margin).toAlignedRect() & QRect(QPoint(0, 0), sourceSize);
}

QImage TPrintOrderEffects::drawFramed(const QImage& part, const QPoint& partOrigin,
                                      const TImageEffectInfo& effectInfo)
{
    const int width = static_cast<int>(std::lround(effectInfo.dst.width()));
    const int height = static_cast<int>(std::lround(effectInfo.dst.height()));
    const QImage::Format format =
        effectInfo.transparencyAllowed ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage canvas(std::max(width, 0), std::max(height, 0), format);
    if (width <= 0 || height <= 0)
        return canvas;
    // A frame without area has already returned, so a null canvas here means that the allocation
    // failed.
    if (canvas.isNull())
        throw EappBase(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap: out of memory"));
    // Parts of the frame that the picture does not cover keep the clear colour.
    canvas.fill(effectInfo.transparencyAllowed ? QColor(0, 0, 0, 0) : QColor(255, 255, 255, 255));
    if (part.isNull())
        return canvas;
    QImage drawn = part;
    // The left factor is applied first: pixel (0, 0) of the part is moved to its place in the
    // whole source before the placement matrix, which counts in whole-source coordinates.
    QTransform toFrame = QTransform::fromTranslate(partOrigin.x(), partOrigin.y()) * MatrixCalc(effectInfo);
    const double z = std::abs(double(effectInfo.ZoomCalc()));
    if (!effectInfo.fastRender && z < PreScaleBelow) {
        const int w = std::max(1, int(std::ceil(part.width() * z)));
        const int h = std::max(1, int(std::ceil(part.height() * z)));
        drawn = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Stretches the reduced image back to the part's size before the placement, so the
        // position does not change. At zoom 0.5 a part 1001 wide is reduced to 501, and the
        // painter is left with a scale close to 1.
        toFrame = QTransform::fromScale(double(part.width()) / w, double(part.height()) / h) * toFrame;
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !effectInfo.fastRender);
    painter.setTransform(toFrame);
    painter.drawImage(QPointF(0, 0), drawn);
    painter.end();
    return canvas;
}

QImage TPrintOrderEffects::sourcePart(const QImage& source, const QRect& region)
{
    if (region.isEmpty() || source.isNull())
        return QImage();
    // The address below counts four bytes per pixel, so other depths are copied instead. With 400
    // bytes per line, a region at x 10, y 2 starts at byte 2*400 + 10*4 = 840. The full line
    // length is kept as the stride, so each row steps over the pixels outside the region.
    if (source.depth() != 32)
        return source.copy(region);
    // A read-only view of the region, without a copy; source outlives it.
    return QImage(source.constBits() + qsizetype(region.y()) * source.bytesPerLine() + qsizetype(region.x()) * 4,
                  region.width(), region.height(), source.bytesPerLine(), source.format());
}

void TPrintOrderEffects::generateFinalBitmapMainTh(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                                   std::unique_ptr<TQDRbitmap>& bitmap,
                                                   const TImageEffectInfo& effectInfo)
{
    TGarbageCollectScope scope;
    // The largest bitmap side is checked before anything is drawn.
    TQDRbitmap::CheckSize(static_cast<int>(std::lround(effectInfo.dst.width())),
                          static_cast<int>(std::lround(effectInfo.dst.height())));
    auto result = std::make_unique<TQDRbitmap>();

    // The source is only read: a surface shared with the bitmap cache stays as it is.
    const QImage source = bitmapSurface;
    // The local source keeps the pixels alive for the view that sourcePart returns. If the drawing
    // throws after this point, the caller gets back a null surface, not the source.
    bitmapSurface = QImage();
    bitmapSurfaceReadOnly = false;

    result->BeginScene();
    const QRect region = neededSourceRect(effectInfo, source.size());
    QImage canvas = drawFramed(sourcePart(source, region), region.topLeft(), effectInfo);
    result->EndScene();
    if (qdrIsMainThread())
        bitmapWithResCleanUp();

    // The result leaves by one of two ways: with rotate90 in bitmapSurface, with bitmap null, and
    // otherwise in bitmap, with bitmapSurface null.
    if (effectInfo.rotate90) {
        // Turned on the surface by the caller.
        bitmapSurface = effectInfo.transparencyAllowed ? canvas.convertToFormat(QImage::Format_ARGB32) : canvas;
        bitmap.reset();
        return;
    }
    result->SetImage(std::move(canvas));
    bitmap = std::move(result);
}

void TPrintOrderEffects::GenerateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                             std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo)
{
    // The drawing owns the three variables while it runs and hands them back
    // in every case, so the caller always frees what it still holds.
    QImage surface = std::move(bitmapSurface);
    bool readOnly = bitmapSurfaceReadOnly;
    std::unique_ptr<TQDRbitmap> result = std::move(bitmap);
    bitmapSurface = QImage();
    bitmapSurfaceReadOnly = false;
    bitmap.reset();
    auto handBack = [&]() {
        bitmapSurface = std::move(surface);
        bitmapSurfaceReadOnly = readOnly;
        bitmap = std::move(result);
    };
    try {
        // Tested before the source is touched, so on ETaskNotReady the caller gets its surface,
        // flag and bitmap back unchanged.
        if (!effectsRenderingReady(main))
            throw ETaskNotReady(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap: 2D rendering not ready"));
        generateFinalBitmapMainTh(surface, readOnly, result, effectInfo);
    } catch (...) {
        handBack();
        throw;
    }
    handBack();

    if (!effectInfo.rotate90)
        return;
    // A successful drawing has cleared the flag; only a surface owned by this call may be turned.
    if (bitmapSurfaceReadOnly)
        throw EappBase(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap: invalid context"));
    // Read once, so that the start and end lines are written as a pair, and the memory text is
    // built only while tracing.
    const bool tracing = debugTraceEnabled();
    if (tracing)
        debugTrace(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap.Rotate90: start %s"),
                   {TAppTools::AppMemoryUsageStr()});
    // The canvas was drawn at the size of dst, so the turn swaps the sides: 600 x 400 becomes 400
    // x 600.
    bitmapSurface = Rotate90(bitmapSurface);
    if (tracing)
        debugTrace(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap.Rotate90: end %s"),
                   {TAppTools::AppMemoryUsageStr()});
}
