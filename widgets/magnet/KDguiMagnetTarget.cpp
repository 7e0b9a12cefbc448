/*
 * Finds the frame edges and middles nearest to a frame being moved or resized, corrects its
 * position on request and draws guides that fade out. targetMove works on two staged points in
 * millimetres of the moved page; targetPointsPrepareEnd copies them into the displayed points and
 * restarts the display when something changed. Registered page canvases supply candidate frames,
 * receive the correction and are told to repaint, after which they call OnRender. On a canvas
 * other than the moved page's, x is mirrored, as for the facing page of a double page. A null
 * frame in the alignment lists stands for the page itself.
 */
#include "widgets/magnet/KDguiMagnetTarget.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGuideThickness = 5;
// These carry no alpha; colorAlign and colorMargin add it according to the fade step.
const QRgb kAlignedRgb = 0x54D63A;
const QRgb kNotAlignedRgb = 0x80CEC1;
const QRgb kMarginRgb = 0xFEBD69;

bool contains(const TMagnetFrameList& list, TCustomizedFrame* frame)
{
    return std::find(list.begin(), list.end(), frame) != list.end();
}

bool frameListDiff(const TMagnetFrameList& a, const TMagnetFrameList& b)
{
    return a != b;
}

// The y flag picks the axis, so one set of search functions serves both directions.
double lowOf(const QRectF& r, bool y) { return y ? r.top() : r.left(); }
double highOf(const QRectF& r, bool y) { return y ? r.bottom() : r.right(); }
double midOf(const QRectF& r, bool y) { return y ? r.center().y() : r.center().x(); }

// Code 0 gives TargetOk, not TargetNone: the axis was examined, so its guide is still drawn, in
// the colour for not aligned.
TKDguiMagnetTargetMode singleMode(int code)
{
    if (code == 0)
        return TKDguiMagnetTargetMode::TargetOk;
    return code >= 3 ? TKDguiMagnetTargetMode::TargetAlignedMiddle : TKDguiMagnetTargetMode::TargetAligned;
}

} // namespace

// ---------------------------------------------------------------------------

void TKDguiMagnetTargetPoint::Reset()
{
    m_pt = QPointF(0, 0);
    m_ptXalign = TKDguiMagnetTargetMode::TargetNone;
    m_ptYalign = TKDguiMagnetTargetMode::TargetNone;
    m_alignedFrameListX.clear();
    m_alignedFrameListY.clear();
}

bool TKDguiMagnetTargetPoint::IsValid() const
{
    return m_ptXalign != TKDguiMagnetTargetMode::TargetNone || m_ptYalign != TKDguiMagnetTargetMode::TargetNone;
}

// Copies the differing fields and reports whether there were any. targetPointsPrepareEnd relies on
// this to leave a running fade alone while the guides stay the same.
bool TKDguiMagnetTargetPoint::ChangeFrom(const TKDguiMagnetTargetPoint& source)
{
    bool changed = false;
    if (m_pt != source.m_pt) {
        m_pt = source.m_pt;
        changed = true;
    }
    if (m_ptXalign != source.m_ptXalign) {
        m_ptXalign = source.m_ptXalign;
        changed = true;
    }
    if (m_ptYalign != source.m_ptYalign) {
        m_ptYalign = source.m_ptYalign;
        changed = true;
    }
    if (frameListDiff(m_alignedFrameListX, source.m_alignedFrameListX)) {
        m_alignedFrameListX = source.m_alignedFrameListX;
        changed = true;
    }
    if (frameListDiff(m_alignedFrameListY, source.m_alignedFrameListY)) {
        m_alignedFrameListY = source.m_alignedFrameListY;
        changed = true;
    }
    return changed;
}

// Frames are filled first so that the guide lines lie on top. The shared painted list keeps a
// frame aligned on both axes from being filled twice, which would darken its translucent colour.
void TKDguiMagnetTargetPoint::OnRender(QPainter& canvas, const QRectF& pageRect,
                                       const IKDguiMagnetTargetNotifPtr& notif, float k)
{
    TMagnetFrameList painted;
    if (!m_alignedFrameListX.empty())
        OnRenderFrameList(canvas, pageRect, notif, m_alignedFrameListX, painted);
    if (!m_alignedFrameListY.empty())
        OnRenderFrameList(canvas, pageRect, notif, m_alignedFrameListY, painted);
    const bool onMoved = notif.get() == m_target->movedPage();
    // k is millimetres per pixel. With k = 0.5, a point at x = 50 lies 100 pixels from the left
    // edge of the moved page, and 100 pixels from the right edge on the facing one.
    const double x = onMoved ? pageRect.left() + m_pt.x() / k : pageRect.right() - m_pt.x() / k;
    const double y = pageRect.top() + m_pt.y() / k;
    auto pen = [&](TKDguiMagnetTargetMode mode) {
        const bool aligned = mode == TKDguiMagnetTargetMode::TargetAligned
                             || mode == TKDguiMagnetTargetMode::TargetAlignedMiddle;
        return QPen(m_target->colorAlign(aligned), kGuideThickness, Qt::SolidLine, Qt::FlatCap);
    };
    if (m_ptXalign != TKDguiMagnetTargetMode::TargetNone) {
        canvas.setPen(pen(m_ptXalign));
        // The line is stretched to reach the point when that lies outside the page.
        canvas.drawLine(QPointF(x, std::min(pageRect.top(), y)), QPointF(x, std::max(pageRect.bottom(), y)));
    }
    if (m_ptYalign != TKDguiMagnetTargetMode::TargetNone) {
        canvas.setPen(pen(m_ptYalign));
        canvas.drawLine(QPointF(std::min(pageRect.left(), x), y), QPointF(std::max(pageRect.right(), x), y));
    }
}

void TKDguiMagnetTargetPoint::OnRenderFrameList(QPainter& canvas, const QRectF& pageRect,
                                                const IKDguiMagnetTargetNotifPtr& notif,
                                                const TMagnetFrameList& list, TMagnetFrameList& painted)
{
    TCustomizedPageBase* page = notif->GetMagnetTargetPage(m_target);
    const bool onMoved = notif.get() == m_target->movedPage();
    for (TCustomizedFrame* frame : list) {
        // The lists mix frames of several pages, and each canvas draws its own. The null entry,
        // the page itself, belongs to the canvas of the moved page.
        if (frame ? frame->Page() != page : !onMoved)
            continue;
        if (contains(painted, frame))
            continue;
        const QRectF r = m_target->alignRectInMm(frame, notif.get());
        QPointF q = m_pt;
        // The frame rectangle is in this page's own coordinates but the point is in those of the
        // moved page: with a page width of 200, x = 30 becomes 170.
        if (!onMoved && page)
            q.setX(page->PageWidth() - q.x());
        const QPointF c = r.center();
        // The point must still touch the frame on an edge or middle line, otherwise the frame is
        // not marked. Each axis prefers the edge, yet both flags can be set, for instance with x
        // on an edge and y on the middle.
        bool edge = ptEqual(q.x(), r.left()) || ptEqual(q.x(), r.right());
        bool mid = !edge && ptEqual(q.x(), c.x());
        const bool edgeY = ptEqual(q.y(), r.top()) || ptEqual(q.y(), r.bottom());
        edge = edge || edgeY;
        mid = mid || (!edgeY && ptEqual(q.y(), c.y()));
        if (!edge && !mid)
            continue;
        painted.push_back(frame);
        const QRectF px = m_target->alignRectInPx(frame, pageRect);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(m_target->colorAlign(true));
        canvas.drawRect(px);
        // Dashed diagonals distinguish a middle alignment from an edge alignment.
        if (mid) {
            canvas.setPen(QPen(m_target->colorAlign(true), kGuideThickness, Qt::DashLine));
            canvas.drawLine(px.topLeft(), px.bottomRight());
            canvas.drawLine(px.topRight(), px.bottomLeft());
        }
    }
}

// ---------------------------------------------------------------------------

TKDguiMagnetTarget::TKDguiMagnetTarget()
{
    _timerClose.setInterval(100);
    // The timer is a member and the sender of the signal, so the connection ends with it and the
    // captured pointer does not outlive this object.
    QObject::connect(&_timerClose, &QTimer::timeout, [this] {
        guarded("TKDguiMagnetTarget.TimerClose_Elapsed", [this] { TimerClose_Elapsed(); });
    });
}

TKDguiMagnetTarget::~TKDguiMagnetTarget() = default;

// Null for an index out of range, and for any index before the first targetPointsPrepareEnd has
// built the points.
const TKDguiMagnetTargetPoint* TKDguiMagnetTarget::displayedPoint(int index) const
{
    return index >= 0 && index < int(m_targetList.size()) ? m_targetList[size_t(index)].get() : nullptr;
}

// Alpha falls in a straight line with the fade step: 92 at step 0, 46 at step 5 and 0 at step 10.
QColor TKDguiMagnetTarget::colorAlign(bool aligned) const
{
    QColor colour = QColor::fromRgb(aligned ? kAlignedRgb : kNotAlignedRgb);
    colour.setAlpha(int(std::lround(92 - m_cCloseStep * 92 / 10.0)));
    return colour;
}

QColor TKDguiMagnetTarget::colorMargin() const
{
    QColor colour = QColor::fromRgb(kMarginRgb);
    colour.setAlpha(int(std::lround(92 - m_cCloseStep * 92 / 10.0)));
    return colour;
}

// Null and repeated registrations are ignored; a canvas listed twice would offer its frames twice
// and be asked to repaint twice.
void TKDguiMagnetTarget::registerNotif(const IKDguiMagnetTargetNotifPtr& notif)
{
    if (notif && std::find(m_lstNotif.begin(), m_lstNotif.end(), notif) == m_lstNotif.end())
        m_lstNotif.push_back(notif);
}

void TKDguiMagnetTarget::unregisterNotif(const IKDguiMagnetTargetNotifPtr& notif)
{
    std::erase(m_lstNotif, notif);
}

// Gives the upright rectangle around a possibly rotated frame, or the whole page for a null frame.
// The result is in the coordinates of the notif's page; without a notif, the frame's own page is
// used and nothing is mirrored.
QRectF TKDguiMagnetTarget::alignRectInMm(TCustomizedFrame* frame, IKDguiMagnetTargetNotif* notif) const
{
    if (!frame) {
        TCustomizedPageBase* page = notif ? notif->GetMagnetTargetPage(const_cast<TKDguiMagnetTarget*>(this)) : nullptr;
        return page ? QRectF(0, 0, page->PageWidth(), page->PageHeight()) : QRectF();
    }
    TCustomizedPageBase* page = frame->Page();
    const double pageWidth = page ? page->PageWidth() : 0;
    const double pageHeight = page ? page->PageHeight() : 0;
    TImageEffectInfo info;
    info.dst = QSizeF(pageWidth, pageHeight);
    info.src = QSizeF(frame->Width(), frame->Height());
    info.angle = frame->RotationAngle();
    info.DstOriginCustom = true;
    QPointF centre(frame->PositionX() + frame->Width() / 2.0, frame->PositionY() + frame->Height() / 2.0);
    const double m = m_designMargin;
    info.frameRectCalc = QRectF(QPointF(m, m), QPointF(pageWidth - m, pageHeight - m));
    if (notif && notif->GetMagnetTargetPage(const_cast<TKDguiMagnetTarget*>(this)) != page) {
        // The facing page of a double page: its frames as their mirror images.
        info.angle = -info.angle;
        // On a page 200 wide, a centre at 30 moves to 170. The angle changes sign too, since a
        // mirror image turns the other way.
        centre.setX(pageWidth - centre.x());
    }
    info.DstOrigin = centre;
    return TPrintOrderEffects::calcBoundingRectSrc(info);
}

// Looks for the registered canvas that shows the frame's page and lets it fill in the local
// rectangle before the matrix is read. Throws when no registered canvas shows that page.
QRectF TKDguiMagnetTarget::alignRectInPx(TCustomizedFrame* frame, const QRectF& pageRect)
{
    if (!frame)
        return pageRect;
    for (const IKDguiMagnetTargetNotifPtr& notif : m_lstNotif) {
        if (notif->GetMagnetTargetPage(this) != frame->Page())
            continue;
        QRectF local;
        notif->OnMagnetTargetUpdateLocMatrix(this, frame, local);
        return TPrintOrderEffects::calcBoundingRect(frame->getLocMatrix(), local);
    }
    throw EappBase(QStringLiteral("TKDguiMagnetTarget.alignRectInPx: page control not found"));
}

// Returns true when the candidate becomes the new nearest, which tells the caller to store it as
// the snap position. Say v = 50 and the tolerance is 2: frame A at 51 is taken with distance 1;
// frame B at 49 ties, so it joins the list but the snap stays at 51; frame C at 50.5 is nearer, so
// the list restarts with C alone. A distance equal to the tolerance still counts.
bool TKDguiMagnetTarget::toleranceOk(TCustomizedFrame* frame, TBest& best, TMagnetFrameList& list, float tolerance,
                                     double candidate, double v)
{
    const double d = std::abs(v - candidate);
    if (d > tolerance)
        return false;
    if (best.set && best.distance < d)
        return false;
    if (best.set && best.distance == d) {
        // As near as the one found first: aligned too, but the first keeps the snap.
        list.push_back(frame);
        return false;
    }
    best.distance = d;
    best.set = true;
    list.clear();
    list.push_back(frame);
    return true;
}

// snapped is written on success alone, so it keeps the position of the best candidate found so far
// across calls. If both edges improve on the best, the second one, being nearer, remains.
bool TKDguiMagnetTarget::tryEdges(bool y, IKDguiMagnetTargetNotif* notif, TCustomizedFrame* frame,
                                  TMagnetFrameList& list, TBest& best, float tolerance, double& snapped,
                                  double v) const
{
    const QRectF r = alignRectInMm(frame, notif);
    bool result = false;
    for (double candidate : {lowOf(r, y), highOf(r, y)}) {
        if (toleranceOk(frame, best, list, tolerance, candidate, v)) {
            snapped = candidate;
            result = true;
        }
    }
    return result;
}

// A null frame means the middle of the page. Without a page there is no candidate and the search
// goes on unchanged.
bool TKDguiMagnetTarget::tryMiddle(bool y, IKDguiMagnetTargetNotif* notif, TCustomizedFrame* frame,
                                   TMagnetFrameList& list, TBest& best, float tolerance, double& snapped,
                                   double v) const
{
    double candidate;
    if (frame) {
        candidate = midOf(alignRectInMm(frame, notif), y);
    } else {
        TCustomizedPageBase* page = notif->GetMagnetTargetPage(const_cast<TKDguiMagnetTarget*>(this));
        if (!page)
            return false;
        candidate = (y ? page->PageHeight() : page->PageWidth()) / 2.0;
    }
    if (!toleranceOk(frame, best, list, tolerance, candidate, v))
        return false;
    snapped = candidate;
    return true;
}

// The excluded list holds the frame being dragged; without it, that frame would match its own
// edges at distance 0 and never snap to another.
template <class Fn>
void TKDguiMagnetTarget::forEachCandidate(const TMagnetFrameList& excluded, Fn&& fn)
{
    // A copy: a page canvas may unregister while it is asked.
    const std::vector<IKDguiMagnetTargetNotifPtr> notifs = m_lstNotif;
    for (const IKDguiMagnetTargetNotifPtr& n : notifs)
        for (TCustomizedFrame* frame : n->GetMagnetTargetFrames(this))
            if (frame && frame->isMagnetVisible() && !contains(excluded, frame))
                fn(frame);
}

// Aligns a single coordinate, as needed for resizing. The code is 1 for an edge and 3 for a
// middle, and a later success may overwrite it because success means strictly nearer. v changes
// when something was found and is otherwise left alone.
int TKDguiMagnetTarget::tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, double& v,
                                      const TMagnetFrameList& excluded, TMagnetFrameList& alignedList,
                                      float tolerance)
{
    int code = 0;
    TBest best;
    double snapped = 0;
    forEachCandidate(excluded, [&](TCustomizedFrame* frame) {
        if (tryEdges(y, notif, frame, alignedList, best, tolerance, snapped, v))
            code = 1;
        if (tryMiddle(y, notif, frame, alignedList, best, tolerance, snapped, v))
            code = 3;
    });
    // The page middle comes last, so on a tie the frame found earlier keeps the snap and the page
    // just joins the list.
    if (tryMiddle(y, notif, nullptr, alignedList, best, tolerance, snapped, v))
        code = 3;
    if (code != 0)
        v = snapped;
    return code;
}

// Aligns a span by its low end, high end or middle. All trials share one best, so the nearest
// match wins whichever part of the span it concerns. Codes: 1 low end on an edge, 2 high end on an
// edge, 3 middle on a middle, 4 low end on a middle, 5 high end on a middle.
int TKDguiMagnetTarget::tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, double& lo,
                                      const TMagnetFrameList& excluded, TMagnetFrameList& hiList,
                                      TMagnetFrameList& loList, float tolerance, double& hi)
{
    // The trials need the original positions, as lo and hi are not changed until the winner is
    // known.
    const double xL = lo;
    const double xR = hi;
    const double xM = (xL + xR) / 2;
    int code = 0;
    TBest best;
    double snapped = 0;
    forEachCandidate(excluded, [&](TCustomizedFrame* frame) {
        if (tryEdges(y, notif, frame, loList, best, tolerance, snapped, xL))
            code = 1;
        if (tryEdges(y, notif, frame, hiList, best, tolerance, snapped, xR))
            code = 2;
        if (tryMiddle(y, notif, frame, loList, best, tolerance, snapped, xM))
            code = 3;
        if (tryMiddle(y, notif, frame, loList, best, tolerance, snapped, xL))
            code = 4;
        if (tryMiddle(y, notif, frame, hiList, best, tolerance, snapped, xR))
            code = 5;
    });
    if (tryMiddle(y, notif, nullptr, loList, best, tolerance, snapped, xM))
        code = 3;
    if (tryMiddle(y, notif, nullptr, loList, best, tolerance, snapped, xL))
        code = 4;
    if (tryMiddle(y, notif, nullptr, hiList, best, tolerance, snapped, xR))
        code = 5;
    switch (code) {
    case 0:
        break;
    case 1:
    case 4:
        lo = snapped;
        break;
    case 2:
    case 5:
        hi = snapped;
        break;
    case 3:
        // Both ends shift by the same amount: a span from 40 to 60 has its middle at 50, and a
        // snap to 52 gives 42 to 62.
        lo += snapped - xM;
        hi += snapped - xM;
        break;
    default:
        throw EappBase(y ? QStringLiteral("tryPointAlignY: invalid return!") : QStringLiteral("tryPointAlignX: invalid return!"));
    }
    return code;
}

// Moves the rectangle without resizing it. The overload above may shift one end alone, so the
// other end is rebuilt from the size: for 10 to 30 with the high end snapped to 31, the low end
// becomes 11.
int TKDguiMagnetTarget::tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, QRectF& rect,
                                      const TMagnetFrameList& excluded, TMagnetFrameList& hiList,
                                      TMagnetFrameList& loList, float tolerance)
{
    double lo = lowOf(rect, y);
    double hi = highOf(rect, y);
    const double size = y ? rect.height() : rect.width();
    const int code = tryPointAlign(y, notif, lo, excluded, hiList, loList, tolerance, hi);
    if (code == 0)
        return code;
    if (code == 2 || code == 5)
        lo = hi - size;
    else
        hi = lo + size;
    // QRectF's edge setters leave the opposite edge in place, so both have to be set to keep the
    // size.
    if (y) {
        rect.setTop(lo);
        rect.setBottom(hi);
    } else {
        rect.setLeft(lo);
        rect.setRight(hi);
    }
    return code;
}

// Results are staged in a separate list so that they can be compared with the displayed points.
// The two points are reused from one move to the next.
void TKDguiMagnetTarget::targetPointsPrepareStart()
{
    if (m_targetPrepareList.size() == 2) {
        for (auto& p : m_targetPrepareList)
            p->Reset();
        return;
    }
    m_targetPrepareList.clear();
    m_targetPrepareList.push_back(std::make_unique<TKDguiMagnetTargetPoint>(this));
    m_targetPrepareList.push_back(std::make_unique<TKDguiMagnetTargetPoint>(this));
}

// A handle location resizes and aligns one point; any other location moves the whole frame and
// aligns two opposite corners. Without snap the alignments are still found and shown, but the
// frame is not corrected.
void TKDguiMagnetTarget::targetMove(const IKDguiMagnetTargetNotifPtr& notif, const TPointClickInfo& info, bool snap)
{
    if (!notif || !info.frame)
        return;
    const TMagnetFrameList excluded{info.frame};
    targetPointsPrepareStart();
    TKDguiMagnetTargetPoint& p1 = *m_targetPrepareList[0];
    TKDguiMagnetTargetPoint& p2 = *m_targetPrepareList[1];
    double dx = 0;
    double dy = 0;
    bool moved = false;
    int dirX = 0;
    int dirY = 0;
    // -1 stands for the left or top side, 1 for the right or bottom, and 0 for an axis this handle
    // does not change.
    switch (info.loc) {
    case TPointClickLocation::TopLeft: dirX = -1; dirY = -1; break;
    case TPointClickLocation::Top: dirY = -1; break;
    case TPointClickLocation::TopRight: dirX = 1; dirY = -1; break;
    case TPointClickLocation::Left: dirX = -1; break;
    case TPointClickLocation::Right: dirX = 1; break;
    case TPointClickLocation::BottomLeft: dirX = -1; dirY = 1; break;
    case TPointClickLocation::Bottom: dirY = 1; break;
    case TPointClickLocation::BottomRight: dirX = 1; dirY = 1; break;
    default: break;
    }
    const float tolerance = snap ? kToleranceSnap : kToleranceNoSnap;
    // Without a notif the rectangle is not mirrored, so the dragged frame is measured in the
    // coordinates of its own page.
    const QRectF R = alignRectInMm(info.frame, nullptr);
    IKDguiMagnetTargetNotif* n = notif.get();

    if (dirX != 0 || dirY != 0) {
        // Resizing uses p1 alone; p2 stays as Reset left it and draws no line.
        if (dirY != 0) {
            const QPointF pt(R.left(), dirY < 0 ? R.top() : R.bottom());
            p1.m_pt = pt;
            // The search works on a copy, so without snap the guide stays on the dragged edge
            // instead of jumping to the candidate.
            double v = pt.y();
            const int code = tryPointAlign(true, n, v, excluded, p1.m_alignedFrameListY, tolerance);
            if (snap)
                p1.m_pt.setY(v);
            p1.m_ptYalign = singleMode(code);
            if (p1.m_pt.y() != pt.y()) {
                dy = p1.m_pt.y() - pt.y();
                moved = true;
            }
        }
        if (dirX != 0) {
            const QPointF pt(dirX < 0 ? R.left() : R.right(), R.top());
            // For a corner handle the vertical pass may already have snapped y, so just x is
            // replaced here.
            if (dirY != 0)
                p1.m_pt.setX(pt.x());
            else
                p1.m_pt = pt;
            double v = pt.x();
            const int code = tryPointAlign(false, n, v, excluded, p1.m_alignedFrameListX, tolerance);
            if (snap)
                p1.m_pt.setX(v);
            p1.m_ptXalign = singleMode(code);
            if (p1.m_pt.x() != pt.x()) {
                dx = p1.m_pt.x() - pt.x();
                moved = true;
            }
        }
    } else {
        QRectF R2 = R;
        QRectF work = R;
        // Without snap the search changes a scratch rectangle. R2 then stays equal to R, both
        // offsets are 0 and no correction is sent.
        QRectF& target = snap ? R2 : work;
        // The low end reports into p1 and the high end into p2, although the high list comes first
        // in the argument order.
        const int codeY = tryPointAlign(true, n, target, excluded, p2.m_alignedFrameListY, p1.m_alignedFrameListY,
                                        tolerance);
        const int codeX = tryPointAlign(false, n, target, excluded, p2.m_alignedFrameListX, p1.m_alignedFrameListX,
                                        tolerance);
        // p1 starts at the top left and p2 at the bottom right; the modes step below may move them
        // onto a middle line.
        p1.m_pt = R2.topLeft();
        p2.m_pt = QPointF(R2.right(), R2.bottom());
        dy = R2.top() - R.top();
        dx = R2.left() - R.left();
        moved = dx != 0 || dy != 0;
        auto modes = [&](bool y, int c) {
            auto mode = [y](TKDguiMagnetTargetPoint& p) -> TKDguiMagnetTargetMode& {
                return y ? p.m_ptYalign : p.m_ptXalign;
            };
            auto coord = [y](TKDguiMagnetTargetPoint& p) -> double { return y ? p.m_pt.y() : p.m_pt.x(); };
            auto setCoord = [y](TKDguiMagnetTargetPoint& p, double v) {
                if (y)
                    p.m_pt.setY(v);
                else
                    p.m_pt.setX(v);
            };
            // For a middle alignment both points share one coordinate, so their guides fall on the
            // same line. With code 3 and a frame from 42 to 62, both go to 52; codes 4 and 5 use
            // the aligned low or high end instead.
            if (c >= 3) {
                mode(p1) = TKDguiMagnetTargetMode::TargetAlignedMiddle;
                mode(p2) = TKDguiMagnetTargetMode::TargetAlignedMiddle;
                if (c == 3) {
                    const double middle = (coord(p1) + coord(p2)) / 2;
                    setCoord(p1, middle);
                    setCoord(p2, middle);
                } else if (c == 4) {
                    setCoord(p2, coord(p1));
                } else if (c == 5) {
                    setCoord(p1, coord(p2));
                } else {
                    throw EappBase(y ? QStringLiteral("targetMove.tryPointAlignY: invalid return!")
                                     : QStringLiteral("targetMove.tryPointAlignX: invalid return!"));
                }
            } else {
                // Just the aligned end gets the aligned colour; the other is drawn as TargetOk.
                // Code 0 leaves both at TargetOk.
                mode(p1) = c == 1 ? TKDguiMagnetTargetMode::TargetAligned : TKDguiMagnetTargetMode::TargetOk;
                mode(p2) = c == 2 ? TKDguiMagnetTargetMode::TargetAligned : TKDguiMagnetTargetMode::TargetOk;
            }
        };
        modes(true, codeY);
        modes(false, codeX);
    }
    // The correction is an offset in millimetres from the frame's present rectangle, not a new
    // position.
    if (snap && moved)
        notif->OnMagnetTargetMoveCorrec(this, info, QPointF(dx, dy));
    targetPointsPrepareEnd(notif);
}

// Carries the staged points over to the displayed ones. If nothing differs, neither the timer nor
// the canvases are touched.
void TKDguiMagnetTarget::targetPointsPrepareEnd(const IKDguiMagnetTargetNotifPtr& notif)
{
    if (m_targetList.size() != 2) {
        m_targetList.clear();
        m_targetList.push_back(std::make_unique<TKDguiMagnetTargetPoint>(this));
        m_targetList.push_back(std::make_unique<TKDguiMagnetTargetPoint>(this));
    }
    bool changed = false;
    bool valid = false;
    for (size_t i = 0; i < 2; ++i) {
        if (m_targetList[i]->ChangeFrom(*m_targetPrepareList[i]))
            changed = true;
        if (m_targetList[i]->IsValid())
            valid = true;
    }
    // targetHide clears the moved page, so after the guides have vanished the next move counts as
    // a change and shows them again, even at the same points.
    if (m_targetMovedPage.lock() != notif) {
        m_targetMovedPage = notif;
        changed = true;
    }
    if (!changed)
        return; // a running fade goes on
    if (valid)
        startShow();
    else
        targetHide();
}

// Brings the guides back to full strength. While a show lock is held the timer stays stopped and
// they do not fade; otherwise starting it again also restarts the current interval.
void TKDguiMagnetTarget::startShow()
{
    if (m_cTargetShowLock > 0)
        _timerClose.stop();
    else
        _timerClose.start();
    m_cCloseStep = 0;
    m_targetHidden = false;
    invalidateVisual();
}

// Each tick repaints with a lower alpha until kFadeSteps is reached, when the guides are hidden
// and the timer stops.
void TKDguiMagnetTarget::TimerClose_Elapsed()
{
    ++m_cCloseStep;
    if (m_cCloseStep >= kFadeSteps)
        targetHide();
    else
        invalidateVisual();
}

// The displayed points are kept; OnRender tests the hidden flag instead. Returning early when
// already hidden avoids needless repaints.
void TKDguiMagnetTarget::targetHide()
{
    if (m_targetHidden)
        return;
    m_targetMovedPage.reset();
    m_targetHidden = true;
    _timerClose.stop();
    invalidateVisual();
}

// Locks are counted and may nest. A fade in progress is stopped and its step set back to 0, so
// half-faded guides return to full strength.
void TKDguiMagnetTarget::targetShowLock()
{
    ++m_cTargetShowLock;
    if (!m_targetHidden && _timerClose.isActive()) {
        _timerClose.stop();
        m_cCloseStep = 0;
        invalidateVisual();
    }
}

// Each call must match an earlier targetShowLock, otherwise it throws. Releasing the last lock
// starts the fade from the beginning if the guides are still visible.
void TKDguiMagnetTarget::targetShowUnlock()
{
    if (m_cTargetShowLock <= 0)
        throw EappBase(QStringLiteral("TKDguiMagnetTarget.targetShowUnlock: unexpected call"));
    --m_cTargetShowLock;
    if (m_cTargetShowLock == 0 && !m_targetHidden)
        startShow();
}

void TKDguiMagnetTarget::invalidateVisual()
{
    // A copy is walked because a canvas might register or unregister during the call, which would
    // invalidate the iterators.
    const std::vector<IKDguiMagnetTargetNotifPtr> notifs = m_lstNotif;
    for (const IKDguiMagnetTargetNotifPtr& n : notifs)
        n->InvalidateMagnetTarget(this);
}

// Draws on one canvas, the margin bands first and the guides over them. k is a divisor, so zero
// and negative values are rejected.
void TKDguiMagnetTarget::OnRender(QPainter& canvas, const QRectF& pageRect, const IKDguiMagnetTargetNotifPtr& notif,
                                  float k)
{
    if (m_targetHidden || !notif || k <= 0)
        return;
    canvas.save();
    try {
        const double m = m_designMargin;
        if (m > 0) {
            // Millimetres to pixels: a margin of 5 with k = 0.25 makes bands 20 pixels wide.
            const double w = m / k;
            const double L = pageRect.left(), T = pageRect.top(), R = pageRect.right(), B = pageRect.bottom();
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(colorMargin());
            canvas.drawRect(QRectF(QPointF(L, T), QPointF(L + pageRect.width(), T + w)));
            canvas.drawRect(QRectF(QPointF(L, B - w), QPointF(R, B)));
            // The side bands run between the top and bottom ones; overlapping corners would look
            // darker because the colour is translucent.
            canvas.drawRect(QRectF(QPointF(L, T + w), QPointF(L + w, B - w)));
            canvas.drawRect(QRectF(QPointF(R - w, T + w), QPointF(R, B - w)));
        }
        for (auto& point : m_targetList)
            point->OnRender(canvas, pageRect, notif, k);
    } catch (...) {
        canvas.restore();
        throw;
    }
    canvas.restore();
}

// ---------------------------------------------------------------------------

TKDguiMagnetTargetLock::~TKDguiMagnetTargetLock()
{
    // targetShowUnlock can throw, and an exception must not leave a destructor.
    try {
        Unlock();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDguiMagnetTargetLock.Destroy"), &e);
    } catch (...) {
        fatalTrace(QStringLiteral("TKDguiMagnetTargetLock.Destroy"));
    }
}

// Any lock already held is released first, so one object holds at most one. The new target is
// stored after its lock call succeeded; if that call throws, there is nothing to release later.
void TKDguiMagnetTargetLock::Lock(std::shared_ptr<IKDguiMagnetTarget> target)
{
    Unlock();
    if (target)
        target->targetShowLock();
    fTarget = std::move(target);
}

void TKDguiMagnetTargetLock::Unlock()
{
    if (!fTarget)
        return;
    // The member is emptied before the call, so if targetShowUnlock throws, the destructor does
    // not release the same lock again.
    std::shared_ptr<IKDguiMagnetTarget> target = std::move(fTarget);
    fTarget.reset();
    target->targetShowUnlock();
}
