// The page canvas: placement of the page, geometry of the frames, selection,
// swap and the commands of the design screen. Painting, mouse gestures and
// drops are in the files beside this one.

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageRelay.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Photographe2.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"

#include <QMetaObject>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// The test is a range, so the enum must keep the handle zones together from TopLeft to
// BottomRight. Another zone placed between them would pass here and then make frameAddSize raise.
bool isResizeZone(TPointClickLocation loc)
{
    return loc >= TPointClickLocation::TopLeft && loc <= TPointClickLocation::BottomRight;
}

// The frame's turn about its centre, in the units of rect.
QTransform frameMatrix(const QRectF& rect, double angle)
{
    // Source and destination get the same size, so that the turn is what remains in the matrix and
    // the frame keeps its scale.
    TImageEffectInfo info;
    info.angle = float(angle);
    info.dst = rect.size();
    info.src = rect.size();
    info.frameRectCalc = rect;
    info.srcAsDstOrigin = true;
    return TPrintOrderEffects::MatrixCalc(info);
}

// The corners come in the order top left, top right, bottom right, bottom left of the unturned
// frame. After a turn the first one need not be the leftmost or the highest, so callers must take
// minimum and maximum over the four.
QVector<QPointF> turnedCorners(const QRectF& rect, double angle)
{
    const QTransform m = frameMatrix(rect, angle);
    return {m.map(rect.topLeft()), m.map(rect.topRight()), m.map(rect.bottomRight()), m.map(rect.bottomLeft())};
}

// A vector of the page turned into the frame's own axes.
QPointF vectorPageToFrame(const QPointF& v, double angle)
{
    // The square is centred on the origin, so the turn about its centre brings no offset and the
    // matrix can be used on a vector. A move of 10 mm to the right, seen by a frame turned by 90
    // degrees, becomes a move of 10 mm along its height.
    const QTransform m = frameMatrix(QRectF(-1, -1, 2, 2), angle);
    return m.inverted().map(v);
}

} // namespace

TQDRguiCustomizedPage::TQDRguiCustomizedPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomizedPage"));
    // The magnet target is given this relay and not the canvas itself, so shared ownership of the
    // receiver never extends to the widget, whose lifetime Qt's parent decides.
    fRelay = std::make_shared<TRelay>(this);
    fPictoRotate = pictogram(QStringLiteral("picto_rotate"));
    fPictoForegd = pictogram(QStringLiteral("picto_foreground"));
    fPictoTrash = pictogram(QStringLiteral("picto_delete_cross"));
    fPictoEdit = pictogram(QStringLiteral("picto_fullscreen"));
    fPictoSwap = pictogram(QStringLiteral("picto_swap"));
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a mouse button is held down.
    setMouseTracking(false);
}

// An exception must not leave a destructor. The work is split into two guarded blocks so that a
// failing order notification does not keep the canvas registered with the magnet target.
TQDRguiCustomizedPage::~TQDRguiCustomizedPage()
{
    try {
        // A change still waiting for its queued call would be lost with the canvas, so it is
        // announced now, while the page and the receiver are still set.
        flushOrderChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.Destroy"), &e);
    }
    try {
        fMagnetTargetLock.Unlock();
        if (fMagnetTarget)
            fMagnetTarget->unregisterNotif(fRelay);
        fMagnetTarget.reset();
        if (IMainFrame* main = mainFrame())
            main->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.Destroy"), &e);
    }
    // Comes last because others may still hold a share of the relay after the canvas is gone.
    fRelay->Detach();
}

// Null as long as no receiver is set, so callers test the result before they use it.
IMainFrame* TQDRguiCustomizedPage::mainFrame() const
{
    return fNotif ? fNotif->mainFrame() : nullptr;
}

bool TQDRguiCustomizedPage::isMobileDesign() const
{
    IMainFrame* main = mainFrame();
    return main && main->QDRdesign() == qdrd_mobile;
}

// Looks the pointer up in the page's list without reading the frame, which suits a remembered
// selection that may no longer be on the page.
bool TQDRguiCustomizedPage::frameBelongsToPage(TCustomizedFrame* frame) const
{
    return frame && fCurrentPage && fCurrentPage->FramesList()->IndexOf(frame) >= 0;
}

// ---- set-up -----------------------------------------------------------------

void TQDRguiCustomizedPage::setPagePlacement(TPagePlacement placement)
{
    fPagePlacement = placement;
    CalcPageAspectSizes();
    update();
}

// Setting the same target again does nothing, which avoids a second registration. Otherwise the
// old target is unlocked and left before the new one is joined.
void TQDRguiCustomizedPage::SetMagnetTarget(const std::shared_ptr<IKDguiMagnetTarget>& target)
{
    if (fMagnetTarget == target)
        return;
    fMagnetTargetLock.Unlock();
    if (fMagnetTarget)
        fMagnetTarget->unregisterNotif(fRelay);
    fMagnetTarget = target;
    if (fMagnetTarget) {
        fMagnetTarget->registerNotif(fRelay);
        // The calculation ends by giving the design margin to the target. Without this call a new
        // target would wait for it until the next resize or page change.
        CalcPageAspectSizes();
    }
}

// Creates a target just for this canvas when none was set before; one that is already there is
// kept.
void TQDRguiCustomizedPage::MagnetTargetCreate()
{
    if (!fMagnetTarget)
        SetMagnetTarget(std::make_shared<TKDguiMagnetTarget>());
}

void TQDRguiCustomizedPage::setCurrentPage(TCustomizedPageBase* page)
{
    // What the last gesture changed belongs to the page it was made on.
    flushOrderChanged();
    // Must come before the page is replaced: leaving a text frame saves its text only if the frame
    // is still found on fCurrentPage.
    FrameUnselect();
    // With nothing selected FrameUnselect may return at once and leave a pending swap untouched,
    // so the swap is cancelled here as well.
    swapFrameSelectedCancel();
    fCurrentPage = page;
    CalcPageAspectSizes();
    update();
}

void TQDRguiCustomizedPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt's event handling does not expect exceptions from a handler, so a failure is traced and
    // goes no further.
    try {
        CalcPageAspectSizes();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.Resize"), &e);
    }
}

// Works out the scale, the page's place in the widget and the design area. The geometry methods
// below rest on these fields, so it has to run again after a change of page, size, placement or
// magnet target.
void TQDRguiCustomizedPage::CalcPageAspectSizes()
{
    if (!fCurrentPage)
        return;
    const double pageW = fCurrentPage->PageWidth();
    const double pageH = fCurrentPage->PageHeight();
    fPageSizeInMm = QSizeF(pageW, pageH);
    // Before the widget has been laid out there is nothing to scale. The earlier ratio and offset
    // stay, and the next resize comes back here.
    if (pageW <= 0 || pageH <= 0 || width() <= 0 || height() <= 0)
        return;
    float w = float(width());
    float h = float(height());
    // w and h go in as the widget's size and are read afterwards as the size of the page in
    // pixels.
    fRatioMmPerPx = fCurrentPage->getRatioMmPerPx(mainFrame(), w, h);
    // Written as a negation so that NaN is caught too. The ratio is a divisor in FrameRectInPx and
    // must be above zero.
    if (!(fRatioMmPerPx > 0))
        fRatioMmPerPx = 1;
    fSizeFrame = QSizeF(w, h);
    double x = 0;
    // With a widget 800 px wide and a page of 600 px, x is 100 for a centred page, 200 for a left
    // page and 0 for a right page, so the two pages of a spread meet at the spine.
    switch (fPagePlacement) {
    case TPagePlacement::PageCenter:
        x = (width() - w) / 2.0;
        break;
    case TPagePlacement::PageLeft:
        // The left page of a spread touches the spine.
        x = width() - w;
        break;
    case TPagePlacement::PageRight:
        x = 0;
        break;
    }
    fOffsetFrame = QPointF(x, (height() - h) / 2.0);

    double m = 0;
    if (IMainFrame* main = mainFrame())
        if (Photographe2* shop = main->GetWebSvcPhotographer())
            m = shop->MargeSecu();
    // A margin must stay below a third of both page sides, which leaves more than a third of each
    // side for the design area. On a page 210 mm wide, 69 mm passes and leaves 72 mm, while 70 mm
    // is refused and replaced by 0.
    if (m < 0 || 3 * m >= pageW || 3 * m >= pageH) {
        warnTrace(QStringLiteral("TQDRguiCustomizedPage.CalcPageAspectSizes: design margin invalid(%f)"), {m});
        m = 0;
    }
    // The design area in page millimetres. The fitting methods below keep frames within this
    // rectangle and not within the whole page.
    fPageRectInMm = QRectF(QPointF(m, m), QPointF(pageW - m, pageH - m));
    if (fMagnetTarget)
        fMagnetTarget->SetDesignMargin(float(m));
}

// ---- geometry ----------------------------------------------------------------

QRectF TQDRguiCustomizedPage::FrameRectInPx(TCustomizedFrame* frame) const
{
    // Gives the unturned rectangle; the angle is applied separately through the frame's matrix. At
    // 0.5 mm per pixel and an offset of 100 px, a frame at 20 mm starts at 20 / 0.5 + 100 = 140
    // px.
    return QRectF(frame->PositionX() / fRatioMmPerPx + fOffsetFrame.x(),
                  frame->PositionY() / fRatioMmPerPx + fOffsetFrame.y(), frame->Width() / fRatioMmPerPx,
                  frame->Height() / fRatioMmPerPx);
}

// Undoes the frame's turn about its centre. The result is still in page millimetres, so it can be
// compared directly with RectInMm as if the frame were upright. Without an inverse the point comes
// back unchanged.
QPointF TQDRguiCustomizedPage::PointMmToFrameMm(TCustomizedFrame* frame, const QPointF& pointMm) const
{
    bool invertible = false;
    const QTransform inverse = frameMatrix(frame->RectInMm(), frame->RotationAngle()).inverted(&invertible);
    return invertible ? inverse.map(pointMm) : pointMm;
}

// The way back from PointMmToFrameMm: a point of the upright frame is placed where the turn puts
// it on the page.
QPointF TQDRguiCustomizedPage::FrameMmToPointMm(TCustomizedFrame* frame, const QPointF& frameMm) const
{
    return frameMatrix(frame->RectInMm(), frame->RotationAngle()).map(frameMm);
}

// Has to be called after a change of the frame's place, size or angle, because the matrix stored
// in the frame is in pixels and does not follow by itself.
void TQDRguiCustomizedPage::updateFrameLocMatrix(TCustomizedFrame* frame)
{
    if (!frame)
        return;
    const QRectF px = FrameRectInPx(frame);
    if (frame == fSelected.frame)
        fLastImgFrame = px;
    frame->setLocMatrix(frameMatrix(px, frame->RotationAngle()));
}

// Returns the largest factor by which the frame, scaled about its centre, still fits the area: 1
// or more means it lies inside, less than 1 how far it must shrink, and -1 that its centre is
// outside. With the centre at 180, a corner 40 further right and the area ending at 200, the
// factor is 20 / 40 = 0.5.
double TQDRguiCustomizedPage::frameFitInZoom(const QRectF& frameMm, double angle, const QRectF& areaMm)
{
    const QPointF c = frameMm.center();
    if (c.x() < areaMm.left() || c.x() > areaMm.right() || c.y() < areaMm.top() || c.y() > areaMm.bottom())
        return -1;
    double zoom = std::numeric_limits<double>::max();
    for (const QPointF& p : turnedCorners(frameMm, angle)) {
        const QPointF d = p - c;
        // Corners level with the centre on this axis set no limit here, and the threshold keeps
        // them out of the division.
        if (d.x() > 1e-9)
            zoom = std::min(zoom, (areaMm.right() - c.x()) / d.x());
        else if (d.x() < -1e-9)
            zoom = std::min(zoom, (areaMm.left() - c.x()) / d.x());
        if (d.y() > 1e-9)
            zoom = std::min(zoom, (areaMm.bottom() - c.y()) / d.y());
        else if (d.y() < -1e-9)
            zoom = std::min(zoom, (areaMm.top() - c.y()) / d.y());
    }
    // The factor is 0 when the centre lies on the area's edge and a corner reaches beyond it,
    // which is why callers test for zero or less. A frame without size keeps the huge starting
    // value.
    return zoom;
}

// Returns the shift that brings the turned frame's bounding box into the area. For an area from 0
// to 200, a box from 190 to 230 gives -30 and a box from -15 to 100 gives 15.
QPointF TQDRguiCustomizedPage::frameFitInMove(const QRectF& frameMm, double angle, const QRectF& areaMm)
{
    const QVector<QPointF> corners = turnedCorners(frameMm, angle);
    double l = corners[0].x(), r = l, t = corners[0].y(), b = t;
    for (const QPointF& p : corners) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    // When the box sticks out on both sides, the left side is served here and the top one below.
    // The frame then still overhangs, and checkFrameSizeAndPos goes on to shrink it.
    double x = 0;
    if (l < areaMm.left())
        x = areaMm.left() - l;
    else if (r > areaMm.right())
        x = areaMm.right() - r;
    double y = 0;
    if (t < areaMm.top())
        y = areaMm.top() - t;
    else if (b > areaMm.bottom())
        y = areaMm.bottom() - b;
    return QPointF(x, y);
}

// Resizes a frame by one of its handles while the opposite corner or edge middle stays where it is
// on the page. The vector d must be in the frame's own axes, so callers pass page moves through
// vectorPageToFrame first.
void TQDRguiCustomizedPage::frameAddSize(TCustomizedFrame* frame, TPointClickLocation loc, const QPointF& d)
{
    // The point to hold still, as an offset from the frame's top left corner: pulling Left, for
    // example, holds the middle of the right edge at (w, h / 2).
    const auto reference = [loc](double w, double h) -> QPointF {
        switch (loc) {
        case TPointClickLocation::TopLeft:
            return {w, h};
        case TPointClickLocation::Top:
            return {w / 2, h};
        case TPointClickLocation::TopRight:
            return {0, h};
        case TPointClickLocation::Left:
            return {w, h / 2};
        case TPointClickLocation::Right:
            return {0, h / 2};
        case TPointClickLocation::BottomLeft:
            return {w, 0};
        case TPointClickLocation::Bottom:
            return {w / 2, 0};
        case TPointClickLocation::BottomRight:
            return {0, 0};
        default:
            // Reached through the first use of reference, before the frame has been changed, so a
            // wrong zone leaves it as it was.
            throw EappBase(QStringLiteral("TQDRguiCustomizedPage.frameAddSize: unexpected zone"));
        }
    };
    const double w0 = frame->Width();
    const double h0 = frame->Height();
    const QPointF topLeft(frame->PositionX(), frame->PositionY());
    // Where the held point lies on the page before the change, with the turn included.
    const QPointF before = FrameMmToPointMm(frame, topLeft + reference(w0, h0));
    double w = w0;
    double h = h0;
    switch (loc) {
    case TPointClickLocation::TopLeft:
    case TPointClickLocation::BottomLeft:
        w = w0 - d.x();
        // Corner handles keep the proportions and follow the horizontal part of d alone. A frame
        // of 100 x 50 pulled by its top left with d.x = -20 becomes 120 x 60. A frame of zero
        // width has no proportion and keeps its height.
        h = w0 != 0 ? w * h0 / w0 : h0;
        break;
    case TPointClickLocation::TopRight:
    case TPointClickLocation::BottomRight:
        w = w0 + d.x();
        h = w0 != 0 ? w * h0 / w0 : h0;
        break;
    case TPointClickLocation::Top:
        h = h0 - d.y();
        break;
    case TPointClickLocation::Bottom:
        h = h0 + d.y();
        break;
    case TPointClickLocation::Left:
        w = w0 - d.x();
        break;
    case TPointClickLocation::Right:
        w = w0 + d.x();
        break;
    default:
        break;
    }
    frame->SetWidth(float(w));
    frame->SetHeight(float(h));
    // The new size moves the centre about which the frame turns, so the held point has drifted and
    // is computed again with the new matrix.
    const QPointF after = FrameMmToPointMm(frame, topLeft + reference(w, h));
    const QPointF shift = before - after;
    // Moving the frame by the drift puts the held point back. Upright, pulled by Left from a width
    // of 100 to 120, the point went 20 mm to the right, so the frame moves 20 mm to the left and
    // its right edge stays.
    frame->SetPositionX(float(frame->PositionX() + shift.x()));
    frame->SetPositionY(float(frame->PositionY() + shift.y()));
}

// Limits size and centre without regard to the angle, and tells whether it changed something.
// Overhanging corners are left to checkFrameSizeAndPos.
bool TQDRguiCustomizedPage::checkFrameSizeAndPosBasic(TCustomizedFrame* frame)
{
    if (!frame || !frame->isMoveableAndResizable())
        return false;
    bool changed = false;
    if (frame->Width() < kFrameMinSize) {
        frame->SetWidth(kFrameMinSize);
        // Reaching the minimum also ends the gesture under way, so the drag does not go on against
        // the limit.
        gestureFlagsClear();
        changed = true;
    }
    if (frame->Height() < kFrameMinSize) {
        frame->SetHeight(kFrameMinSize);
        gestureFlagsClear();
        changed = true;
    }
    // Comes after the minimum, so in a design area smaller than the minimum the area decides.
    if (frame->Width() > fPageRectInMm.width()) {
        frame->SetWidth(float(fPageRectInMm.width()));
        changed = true;
    }
    if (frame->Height() > fPageRectInMm.height()) {
        frame->SetHeight(float(fPageRectInMm.height()));
        changed = true;
    }
    // Taken after the size limits, because a new width or height at the same position moves the
    // centre.
    const QPointF c = frame->RectInMm().center();
    if (c.x() < fPageRectInMm.left()) {
        // Puts the centre exactly on the edge: with the area starting at 5 and a width of 40, the
        // position becomes -15 and the centre 5. The frame may still overhang by half.
        frame->SetPositionX(float(fPageRectInMm.left() - frame->Width() / 2.0));
        changed = true;
    } else if (c.x() > fPageRectInMm.right()) {
        frame->SetPositionX(float(fPageRectInMm.right() - frame->Width() / 2.0));
        changed = true;
    }
    if (c.y() < fPageRectInMm.top()) {
        frame->SetPositionY(float(fPageRectInMm.top() - frame->Height() / 2.0));
        changed = true;
    } else if (c.y() > fPageRectInMm.bottom()) {
        frame->SetPositionY(float(fPageRectInMm.bottom() - frame->Height() / 2.0));
        changed = true;
    }
    return changed;
}

// Brings a frame into the design area in up to three steps: basic limits, then a move or a smaller
// size on the handle's side, then shrinking. The zone tells which gesture led here, and the result
// tells the caller that the frame was altered.
bool TQDRguiCustomizedPage::checkFrameSizeAndPos(TCustomizedFrame* frame, TPointClickLocation loc)
{
    if (!frame || !frame->isMoveableAndResizable())
        return false;
    bool changed = false;
    try {
        changed = checkFrameSizeAndPosBasic(frame);
        // Frames store their values as float, so one that was just fitted can come out slightly
        // below 1; without the tolerance it would be adjusted again at the next check.
        constexpr double tolerance = 1e-4;
        double zoom = frameFitInZoom(frame->RectInMm(), frame->RotationAngle(), fPageRectInMm);
        if (zoom >= 1 - tolerance)
            return changed;
        changed = true;
        // A turning frame is not moved but shrunk straight away, so that its centre stays in place
        // during the rotation.
        if (loc != TPointClickLocation::Rotate) {
            const QPointF move = frameFitInMove(frame->RectInMm(), frame->RotationAngle(), fPageRectInMm);
            if (isResizeZone(loc)) {
                // The handle's side gives way; the opposite side stays.
                frameAddSize(frame, loc, vectorPageToFrame(move, frame->RotationAngle()));
            } else {
                frame->SetPositionX(float(frame->PositionX() + move.x()));
                frame->SetPositionY(float(frame->PositionY() + move.y()));
            }
            zoom = frameFitInZoom(frame->RectInMm(), frame->RotationAngle(), fPageRectInMm);
            // Here the centre is still outside the area, or on its edge with a corner beyond, and
            // no shrinking about it could help.
            if (zoom <= 0)
                throw EappBase(QStringLiteral("TQDRguiCustomizedPage.checkFrameSizeAndPos: fit in failed"));
            if (zoom >= 1 - tolerance)
                return true;
        }
        if (zoom <= 0)
            throw EappBase(QStringLiteral("TQDRguiCustomizedPage.checkFrameSizeAndPos: fit in failed (2)"));
        // Shrunk about its centre until it lies inside the design area.
        const QPointF c = frame->RectInMm().center();
        // With a zoom of 0.5 a frame of 80 x 60 becomes 40 x 30 about the same centre, which keeps
        // its proportions.
        const double w = frame->Width() * zoom;
        const double h = frame->Height() * zoom;
        frame->SetWidth(float(w));
        frame->SetHeight(float(h));
        frame->SetPositionX(float(c.x() - w / 2));
        frame->SetPositionY(float(c.y() - h / 2));
    } catch (const std::exception& e) {
        // The two errors raised above end here. By then changed is already true, so the caller
        // still learns that the frame may have been altered.
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.checkFrameSizeAndPos"), &e);
    }
    return changed;
}

// Gives a new frame a size that fits the design area, keeps its proportions and centres it,
// whatever position it had.
void TQDRguiCustomizedPage::checkNewFrameSize(TCustomizedFrame* frame)
{
    const QRectF area = fPageRectInMm;
    double w = frame->Width();
    double h = frame->Height();
    // A frame without a usable size counts as square, which also keeps the division by ratio
    // further down away from zero.
    const double ratio = w > 0 && h > 0 ? h / w : 1;
    if (w > area.width()) {
        w = area.width() / kNewFrameOversize;
        h = w * ratio;
    }
    // Tested after the width, so it also sees a height that was just derived from it. For an area
    // of 200 x 150 and a frame of 400 x 300, the ratio is 0.75 and the frame gets 200 and 150,
    // both divided by kNewFrameOversize.
    if (h >= area.height()) {
        h = area.height() / kNewFrameOversize;
        w = h / ratio;
    }
    frame->SetWidth(float(w));
    frame->SetHeight(float(h));
    frame->SetPositionX(float(area.center().x() - w / 2));
    frame->SetPositionY(float(area.center().y() - h / 2));
}

// Applies the correction found by the magnet, given in page millimetres: a resize turns it into
// the frame's axes, a move uses it as it is.
void TQDRguiCustomizedPage::OnMagnetTargetMoveCorrec(const TPointClickInfo& info, const QPointF& delta)
{
    TCustomizedFrame* frame = info.frame;
    if (!frame || !frame->isMoveableAndResizable())
        return;
    // Size and position are both kept, since a correction on a handle changes both and undoing it
    // needs the whole rectangle.
    const QRectF before = frame->RectInMm();
    if (isResizeZone(info.loc)) {
        frameAddSize(frame, info.loc, vectorPageToFrame(delta, frame->RotationAngle()));
    } else {
        frame->SetPositionX(float(frame->PositionX() + delta.x()));
        frame->SetPositionY(float(frame->PositionY() + delta.y()));
    }
    // An overhang with the centre inside the area passes this test; checkFrameSizeAndPos is the
    // method that deals with overhanging corners.
    if (frameFitInZoom(frame->RectInMm(), frame->RotationAngle(), fPageRectInMm) <= 0) {
        // A snap never puts a frame out of the design area: it is undone.
        frame->SetPositionX(float(before.left()));
        frame->SetPositionY(float(before.top()));
        frame->SetWidth(float(before.width()));
        frame->SetHeight(float(before.height()));
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.OnMagnetTargetMoveCorrec: fit in failed"));
    }
    updateFrameLocMatrix(frame);
    frame->CacheInvalidate(nullptr);
}

// Gives back the frame's unturned rectangle in pixels through localRect, after bringing its matrix
// up to date. A frame that is not on this page raises before it is touched.
void TQDRguiCustomizedPage::OnMagnetTargetUpdateLocMatrix(TCustomizedFrame* frame, QRectF& localRect)
{
    if (!frameBelongsToPage(frame))
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.OnMagnetTargetUpdateLocMatrix: unexpected frame"));
    updateFrameLocMatrix(frame);
    localRect = FrameRectInPx(frame);
}

// ---- selection ---------------------------------------------------------------

void TQDRguiCustomizedPage::magnetHideUnlock()
{
    fMagnetTargetLock.Unlock();
    if (fMagnetTarget)
        fMagnetTarget->targetHide();
}

void TQDRguiCustomizedPage::gestureFlagsClear()
{
    fMoveImgStarted = false;
    fMoveFrameStarted = false;
    fChangeSizeFrameStarted = false;
}

// The path for a change of selection: it settles a pending swap, clears the linked canvas, saves
// the text being left, and only then stores the selection and tells the receiver.
void TQDRguiCustomizedPage::SetFrameSelected(const TPointClickInfo& requested)
{
    TPointClickInfo info = requested;
    // Choosing the same zone of the same frame again is no change, so the receiver is not told
    // twice.
    if (info.frame == fSelected.frame && info.loc == fSelected.loc)
        return;
    // The swap may have been started on either page of the spread, so the linked canvas is asked
    // too.
    const bool swapPending = fSwapFrameSource || (fPageLinked && fPageLinked->fSwapFrameSource);
    if (swapPending) {
        // A click on a frame's body completes the swap. A handle, a pictogram or an empty place
        // gives it up.
        if (info.frame && (info.loc == TPointClickLocation::Border || info.loc == TPointClickLocation::Inner)) {
            swapFrameSelectedDo(info.frame);
            // The click has been used for the swap, so it must not also count as a grip on the
            // frame.
            info.loc = TPointClickLocation::None;
        } else {
            swapFrameSelectedCancel();
            if (fPageLinked)
                fPageLinked->swapFrameSelectedCancel(true);
        }
    }
    // One selection is shared by the two canvases. It is cleared over there only when a frame is
    // chosen here; without that test, two canvases linked to each other could keep calling one
    // another's FrameUnselect.
    if (info.frame && fPageLinked)
        fPageLinked->FrameUnselect();
    TCustomizedFrame* previous = fSelected.frame;
    // Saved while fSelected still names the old frame. Moving to another zone of the same text
    // frame saves nothing.
    if (previous && previous != info.frame && previous->isText() && fNotif && frameBelongsToPage(previous))
        fNotif->SaveTextChanges(previous);
    fSelected = info;
    if (!info.frame)
        gestureFlagsClear();
    magnetHideUnlock();
    if (fNotif)
        fNotif->OnFrameSelectedChanged(info.frame);
    update();
}

void TQDRguiCustomizedPage::SetFrameSelected(TCustomizedFrame* frame)
{
    SetFrameSelected(TPointClickInfo{frame, TPointClickLocation::Inner});
}

// The empty selection uses Inner, as removeFrameSelected does too, so unselecting twice compares
// equal and ends at the first test of SetFrameSelected.
void TQDRguiCustomizedPage::FrameUnselect()
{
    SetFrameSelected(TPointClickInfo{nullptr, TPointClickLocation::Inner});
}

// Looks first for a picture or text to fill in, then for a clickable frame, then takes the
// background. Returns false when the page offers none of these.
bool TQDRguiCustomizedPage::SelectFirstFrame()
{
    if (!fCurrentPage)
        return false;
    const QList<TCustomizedFrame*> frames = fCurrentPage->GetFrames();
    TCustomizedFrame* background = fCurrentPage->getFrameBackground();
    for (TCustomizedFrame* frame : frames) {
        if (frame->isImageCustomizableForAutoFill() || frame->isText()) {
            // A fixed frame under the background is covered once the customer has a background of
            // their own, so that background is selected in its place.
            if (frame->TypeFrame() == TTypeFrame::FrameFixedUnderBg && background
                && background->TypeFrame() == TTypeFrame::FrameBgUser)
                SetFrameSelected(background);
            else
                SetFrameSelected(frame);
            return true;
        }
    }
    for (TCustomizedFrame* frame : frames) {
        if (frame->isClickable()) {
            SetFrameSelected(frame);
            return true;
        }
    }
    if (background) {
        SetFrameSelected(background);
        return true;
    }
    return false;
}

QRectF TQDRguiCustomizedPage::pictoRect(TPointClickLocation icon) const
{
    switch (icon) {
    case TPointClickLocation::Rotate:
        return fPictoRotateRect;
    case TPointClickLocation::Foreground:
        return fPictoForegdRect;
    case TPointClickLocation::Delete:
        return fPictoTrashRect;
    case TPointClickLocation::PopupEdit:
        return fPictoEditRect;
    case TPointClickLocation::FrameSwap:
        return fPictoSwapRect;
    default:
        return QRectF();
    }
}

// Finds what lies under a point of the page. The selected frame's pictograms and handles come
// first, then frames from front to back, then backgrounds, then the inside of the selection. A
// drop looks at frames and backgrounds alone.
TPointClickInfo TQDRguiCustomizedPage::PointMmToFrame(const QPointF& p, bool dropMode)
{
    TPointClickInfo result{nullptr, TPointClickLocation::None};
    if (!fCurrentPage)
        return result;
    // Handles have a fixed size on screen, so their reach in millimetres depends on the scale: 10
    // px at 0.5 mm per pixel reach 5 mm.
    const double h = kHandleSize * fRatioMmPerPx;
    TCustomizedFrame* selected = frameBelongsToPage(fSelected.frame) ? fSelected.frame : nullptr;
    bool insideSelection = false;
    if (!dropMode && selected && selected->isClickable()) {
        // In the frame's upright axes, the tests below work with plain rectangles at whatever
        // angle the frame has.
        const QPointF q = PointMmToFrameMm(selected, p);
        const auto onIcon = [&](const QRectF& px) {
            // An empty rectangle means that the pictogram is not shown and cannot be hit.
            if (px.isEmpty())
                return false;
            return QRectF(PointPxToPointMm(px.topLeft()), PointPxToPointMm(px.bottomRight())).contains(q);
        };
        if (onIcon(fPictoTrashRect))
            return {selected, TPointClickLocation::Delete};
        if (onIcon(fPictoEditRect))
            return {selected, TPointClickLocation::PopupEdit};
        if (onIcon(fPictoSwapRect))
            return {selected, TPointClickLocation::FrameSwap};
        // Widened by half a handle, so that the handle zones straddle the edges. With a frame from
        // 100 to 200 and h = 4, outer runs from 98 to 202 and the left zone from 98 to 102.
        const QRectF outer = selected->RectInMm().adjusted(-h / 2, -h / 2, h / 2, h / 2);
        if (selected->isMoveableAndResizable()) {
            if (onIcon(fPictoRotateRect))
                return {selected, TPointClickLocation::Rotate};
            if (onIcon(fPictoForegdRect))
                return {selected, TPointClickLocation::Foreground};
            if (outer.contains(q)) {
                TPointClickLocation loc = TPointClickLocation::None;
                const bool left = q.x() <= outer.left() + h;
                const bool right = q.x() >= outer.right() - h;
                const bool top = q.y() <= outer.top() + h;
                const bool bottom = q.y() >= outer.bottom() - h;
                // The edge handles are centred on the middles of the edges.
                const double midX = outer.center().x();
                const double midY = outer.center().y();
                const bool middleX = q.x() >= midX - h / 2 && q.x() <= midX + h / 2;
                const bool middleY = q.y() >= midY - h / 2 && q.y() <= midY + h / 2;
                // Border is the starting answer, and the handle tests below may replace it. The
                // last match wins, so on a frame so small that the zones overlap, the bottom right
                // handle stays reachable.
                if (left || right || top || bottom)
                    loc = TPointClickLocation::Border;
                if (left && top)
                    loc = TPointClickLocation::TopLeft;
                if (middleX && top)
                    loc = TPointClickLocation::Top;
                if (right && top)
                    loc = TPointClickLocation::TopRight;
                if (left && middleY)
                    loc = TPointClickLocation::Left;
                if (right && middleY)
                    loc = TPointClickLocation::Right;
                if (left && bottom)
                    loc = TPointClickLocation::BottomLeft;
                if (middleX && bottom)
                    loc = TPointClickLocation::Bottom;
                if (right && bottom)
                    loc = TPointClickLocation::BottomRight;
                if (loc != TPointClickLocation::None)
                    return {selected, loc};
            }
        }
        insideSelection = outer.contains(q);
    }
    const QList<TCustomizedFrame*> frames = fCurrentPage->GetFrames();
    // The last frame of the list is the one in front, so the search runs backwards.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        TCustomizedFrame* frame = *it;
        // Only frames in front of the selection may take the click from it. Once the selection
        // itself is reached, the search ends and the point counts as Inner.
        if (insideSelection && frame == selected)
            break;
        const bool qualifies = dropMode ? frame->isDroppable() : frame->isClickable();
        if (qualifies && frame->RectInMm().contains(PointMmToFrameMm(frame, p)))
            return {frame, TPointClickLocation::Border};
        // The customer's background covers what lies behind it, so the frames further back are not
        // offered.
        if (frame->TypeFrame() == TTypeFrame::FrameBgUser)
            break;
    }
    // Backgrounds are the last resort, an editable one before the others, and are taken without
    // asking isClickable or isDroppable.
    if (!insideSelection) {
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if ((*it)->TypeFrame() == TTypeFrame::FrameBgEditable
                && (*it)->RectInMm().contains(PointMmToFrameMm(*it, p)))
                return {*it, TPointClickLocation::Border};
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if ((*it)->isFrameBackground() && (*it)->RectInMm().contains(PointMmToFrameMm(*it, p)))
                return {*it, TPointClickLocation::Border};
    }
    if (insideSelection)
        return {selected, TPointClickLocation::Inner};
    return result;
}

// ---- commands ------------------------------------------------------------------

void TQDRguiCustomizedPage::removeFrameSelected()
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame || !fCurrentPage)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.removeFrameSelected: no frame selected"));
    // The frame may be the source of a pending swap, and that pointer must be gone before the
    // frame is deleted.
    swapFrameSelectedCancel();
    gestureFlagsClear();
    magnetHideUnlock();
    fCurrentPage->framesChanging();
    fCurrentPage->FramesList()->Remove(frame);
    // Set directly and not through FrameUnselect, so the receiver hears of a deletion below and
    // not of an ordinary change of selection. It is cleared before the delete, so fSelected does
    // not name a frame that is gone.
    fSelected = TPointClickInfo{nullptr, TPointClickLocation::Inner};
    delete frame;
    if (fNotif)
        fNotif->OnFrameSelectedDeleted();
    contentAndOrderChanged();
}

void TQDRguiCustomizedPage::removeFrameSelectedConfirm(const std::shared_ptr<IMainPopupController>& popupToClose)
{
    swapFrameSelectedCancel();
    IMainFrame* main = mainFrame();
    if (!main || !fSelected.frame)
        return;
    // The answer can come after the canvas has been destroyed. The frame pointer is only compared
    // in the callback, not read.
    QPointer<TQDRguiCustomizedPage> self(this);
    TCustomizedFrame* frame = fSelected.frame;
    main->ConfirmYesNo(ltxtAreYouSureDeleteFrame.Text(), [self, frame, popupToClose, main]() {
        // The selection may have changed while the question was open.
        if (!self || self->fSelected.frame != frame)
            return;
        self->removeFrameSelected();
        // Announces the change at once and not with the queued call, so the order is up to date
        // before the popup closes.
        self->flushOrderChanged();
        if (popupToClose)
            main->popupClose(popupToClose);
    });
}

void TQDRguiCustomizedPage::bringToFrontFrameSelected()
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame || !frameBelongsToPage(frame))
        return;
    swapFrameSelectedCancel();
    fCurrentPage->framesChanging();
    // The list's order is the stacking order, so taking the frame out and adding it at the end
    // brings it to the front. The selection stays on it.
    fCurrentPage->FramesList()->Remove(frame);
    fCurrentPage->FramesList()->Add(frame);
    gestureFlagsClear();
    contentAndOrderChanged();
}

void TQDRguiCustomizedPage::popupEditFrameSelected()
{
    swapFrameSelectedCancel();
    if (fNotif && fSelected.frame)
        fNotif->popupEditFrameSelected(this, fSelected.frame);
}

// ---- swap ---------------------------------------------------------------------

bool TQDRguiCustomizedPage::HasSwapableFrame(TCustomizedFrame* except) const
{
    // Both pages of a spread are searched, and a missing canvas or page simply has no candidate.
    const auto has = [except](const TQDRguiCustomizedPage* canvas) {
        if (!canvas || !canvas->fCurrentPage)
            return false;
        for (TCustomizedFrame* frame : canvas->fCurrentPage->GetFrames())
            if (frame != except && frame->isDroppable())
                return true;
        return false;
    };
    return has(this) || has(fPageLinked.data());
}

// The source must hold a picture that can be moved, while HasSwapableFrame asks of the possible
// target only that it accepts a drop.
bool TQDRguiCustomizedPage::CanSwapFrame(TCustomizedFrame* frame) const
{
    // Swappable: a frame whose picture can be moved to another frame.
    return frame && frame->isDroppable() && frame->isImageMoveable() && HasSwapableFrame(frame);
}

void TQDRguiCustomizedPage::swapFrameSelectedStart()
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame)
        return;
    // Asking again for the frame that is already the source works as a toggle and gives the swap
    // up.
    if (fSwapFrameSource == frame) {
        swapFrameSelectedCancel();
        return;
    }
    // There is one source for the whole spread, so a swap waiting on the other page is dropped
    // first.
    if (fPageLinked)
        fPageLinked->swapFrameSelectedCancel(true);
    fSwapFrameSource = frame;
    update();
    // Frames of the other page are possible targets too, so it is repainted along with this one.
    if (fPageLinked)
        fPageLinked->update();
    if (fNotif)
        fNotif->OnSwapFrameSelectedChanged(this, true);
}

// fromLinked tells that the call comes from the other canvas, which repaints itself, so it is not
// asked to repaint from here.
void TQDRguiCustomizedPage::swapFrameSelectedCancel(bool fromLinked)
{
    if (!fSwapFrameSource)
        return;
    // Cleared before the receiver is told, so a call that comes back here finds nothing to cancel.
    fSwapFrameSource = nullptr;
    update();
    if (!fromLinked && fPageLinked)
        fPageLinked->update();
    if (fNotif)
        fNotif->OnSwapFrameSelectedChanged(this, false);
}

// Returns true when a swap was pending, even if the target was unsuitable and nothing was
// exchanged; in both cases the swap is over.
bool TQDRguiCustomizedPage::swapFrameSelectedDo(TCustomizedFrame* target)
{
    // The canvas that holds the source may be the linked one, when the customer picks a frame on
    // one page and the target on the other.
    TQDRguiCustomizedPage* owner = fSwapFrameSource ? this : (fPageLinked && fPageLinked->fSwapFrameSource ? fPageLinked.data() : nullptr);
    if (!owner)
        return false;
    TCustomizedFrame* source = owner->fSwapFrameSource;
    if (target && target != source && target->isDroppable()) {
        source->SwapImageAndEffectsWithFrame(target);
        contentAndOrderChanged();
        // A swap across the spread changes two pages, and each canvas announces its own.
        if (owner != this)
            owner->contentAndOrderChanged();
    }
    owner->swapFrameSelectedCancel(owner != this);
    return true;
}

// ---- change propagation -------------------------------------------------------------

void TQDRguiCustomizedPage::contentAndOrderChanged()
{
    // The cached picture is dropped before the repaint, which would otherwise show the old
    // content. The receiver hears of the page later, from flushOrderChanged.
    if (fCurrentPage)
        fCurrentPage->CacheInvalidate(nullptr);
    update();
    scheduleOrderChanged();
}

// For changes of what is shown that are not changes of the order: the receiver is told at once and
// orderChanged is not called.
void TQDRguiCustomizedPage::contentChanged()
{
    if (fCurrentPage)
        fCurrentPage->CacheInvalidate(nullptr);
    update();
    if (fNotif && fCurrentPage)
        fNotif->OnPageInvalidated(fCurrentPage);
}

// Paints again from the caches as they are, for changes that do not touch the page's content.
void TQDRguiCustomizedPage::contentRepaint()
{
    update();
}

// Gathers the changes of one pass of the event loop into one announcement: three calls in a row
// queue one call, which raises fOrderChangedCount by 1 and calls orderChanged once.
void TQDRguiCustomizedPage::scheduleOrderChanged()
{
    fOrderChangePending = true;
    if (fOrderChangeQueued)
        return;
    fOrderChangeQueued = true;
    QPointer<TQDRguiCustomizedPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self]() {
            if (!self)
                return;
            // Reset before the flush, so that a change made by a receiver during it can queue a
            // call of its own.
            self->fOrderChangeQueued = false;
            try {
                self->flushOrderChanged();
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TQDRguiCustomizedPage.orderChanged"), &e);
            }
        },
        Qt::QueuedConnection);
}

// May be called ahead of the queued call, as setCurrentPage and the destructor do. The queued call
// then finds nothing pending and returns.
void TQDRguiCustomizedPage::flushOrderChanged()
{
    if (!fOrderChangePending)
        return;
    // Cleared before the receivers are told, so a change they make is kept for the next
    // announcement and a nested flush does not repeat this one.
    fOrderChangePending = false;
    ++fOrderChangedCount;
    if (fNotif && fCurrentPage)
        fNotif->OnPageInvalidated(fCurrentPage);
    if (IMainFrame* main = mainFrame())
        main->orderChanged();
}
