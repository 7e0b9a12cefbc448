// The page canvas's mouse gestures: a press selects and starts a move, a
// resize, a turn or a pan of the picture; moves apply it in millimetres; the
// release ends it or runs the icon pressed. Drops of pictures and frames.

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageRelay.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/DragOrderImage.h"
#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap2D.h"
#include "order/effects/ImageEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/Product.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cmath>

namespace {

// The frame dragged out of a canvas while its drag runs (a drag is modal:
// one at a time).
TCustomizedFrame* gDraggedFrame = nullptr;

// Ends the drop on every path.
class TDropUseEndScope {
public:
    // Shares ownership of the image, so it stays alive until DropUseEnd has run, whichever way the
    // drop leaves its function. A null image is allowed and does nothing.
    explicit TDropUseEndScope(std::shared_ptr<IDragOrderImage> image) : fImage(std::move(image)) {}
    ~TDropUseEndScope()
    {
        try {
            // The call is caught here because a destructor must not let an exception out: it would
            // end the program, above all when the scope is already unwinding from another error.
            if (fImage)
                fImage->DropUseEnd();
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TQDRguiCustomizedPage.DropUseEnd"), &e);
        }
    }

private:
    std::shared_ptr<IDragOrderImage> fImage;
};

} // namespace

// Null except while BeginDrag runs in onSelectedFrameStartDrag. Being shared by every canvas, it
// lets the facing page recognise a frame that comes from this one.
TCustomizedFrame* TQDRguiCustomizedPage::draggedFrame()
{
    return gDraggedFrame;
}

// Puts the frame back to the rectangle and angle recorded at the press. Moves, turns and resizes
// call it first and then apply the whole distance from the press, so the effect of the limits and
// float rounding do not add up from one mouse move to the next.
void TQDRguiCustomizedPage::frameResetToInitial(TCustomizedFrame* frame)
{
    frame->SetPositionX(float(fFrameRectInitial.left()));
    frame->SetPositionY(float(fFrameRectInitial.top()));
    frame->SetWidth(float(fFrameRectInitial.width()));
    frame->SetHeight(float(fFrameRectInitial.height()));
    frame->SetRotationAngle(fRotationAngleInitial);
}

// ---- mouse events --------------------------------------------------------------

void TQDRguiCustomizedPage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Exceptions are traced and stop here, as they must not pass through Qt's event dispatch. The
    // move and release handlers do the same.
    try {
        onMouseDown(event->position(), event->button());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.MouseDown"), &e);
    }
}

void TQDRguiCustomizedPage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    try {
        onMouseMove(event->position());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.MouseMove"), &e);
    }
}

void TQDRguiCustomizedPage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    try {
        onMouseUp(event->position());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.MouseUp"), &e);
    }
}

// Selects what lies under the pointer and sets at most one of the three gesture flags. The flag
// tells onMouseMove which edit to run, while fSelected.loc tells onMouseUp whether an icon was
// pressed. Buttons other than the left one change nothing.
void TQDRguiCustomizedPage::onMouseDown(const QPointF& pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // Must come before the hit test below, which replaces fSelected: the text being edited belongs
    // to the frame selected until now.
    if (fSelected.frame && fSelected.frame->isText() && fNotif && frameBelongsToPage(fSelected.frame))
        fNotif->SaveTextChanges(fSelected.frame);
    // A flag left over from an earlier press would otherwise run beside the new gesture.
    gestureFlagsClear();
    fMousePointInitial = pos;
    SetFrameSelected(PointMmToFrame(PointPxToPointMm(pos), false));
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame) {
        magnetHideUnlock();
        return;
    }
    // The starting state that frameResetToInitial restores. It is taken after the selection, since
    // it must describe the newly selected frame.
    fFrameRectInitial = frame->RectInMm();
    fRotationAngleInitial = frame->RotationAngle();
    const bool movable = frame->isMoveableAndResizable();
    const bool mobileEdit = frame->isPopupEditable() && isMobileDesign();
    switch (fSelected.loc) {
    case TPointClickLocation::TopLeft:
    case TPointClickLocation::Top:
    case TPointClickLocation::TopRight:
    case TPointClickLocation::Left:
    case TPointClickLocation::Right:
    case TPointClickLocation::BottomLeft:
    case TPointClickLocation::Bottom:
    case TPointClickLocation::BottomRight:
        // On a frame that may not be resized the handle still selects, but no gesture starts.
        fChangeSizeFrameStarted = movable;
        break;
    case TPointClickLocation::Border:
    case TPointClickLocation::Rotate:
        // Moving and turning share one flag; selectedFrameOffsetAdd tells them apart by
        // fSelected.loc.
        if (movable)
            fMoveFrameStarted = true;
        else if (fSelected.loc == TPointClickLocation::Border && mobileEdit)
            fSelected.loc = TPointClickLocation::PopupEdit;
        break;
    case TPointClickLocation::Inner:
        // The order of these tests decides what a drag inside the frame means: a movable frame
        // moves as a whole, a fixed one opens its popup on a mobile design, and only otherwise is
        // the picture panned.
        if (movable) {
            fMoveFrameStarted = true;
        } else if (mobileEdit) {
            // No flag is set. The changed location alone makes the release open the edit popup.
            fSelected.loc = TPointClickLocation::PopupEdit;
        } else if (frame->isImageMoveable()) {
            fMoveImgStarted = true;
            // Kept so that moveImgInFrame can undo the pan if the pointer leaves the frame and the
            // picture is dragged out instead.
            imgOffsetMemorize();
        }
        break;
    case TPointClickLocation::FrameSwap:
        // On the swap icon the flag does not mean a pan: a long enough move drags the picture out,
        // and a release before that starts the swap. The offset is not memorised, since this path
        // never pans.
        fMoveImgStarted = frame->isImageMoveable();
        break;
    default:
        break;
    }
    updateFrameLocMatrix(frame);
    if (fMagnetTarget) {
        if (gestureRunning()) {
            // The guides are held for the whole gesture. The lock is given back in onMouseUp, or
            // in onSelectedFrameStartDrag when the gesture turns into a drag.
            fMagnetTargetLock.Lock(fMagnetTarget);
            if (fMoveImgStarted)
                fMagnetTarget->targetImageMove(fRelay, fSelected);
            else
                fMagnetTarget->targetMove(fRelay, fSelected, false);
        } else {
            magnetHideUnlock();
        }
    }
    // fScrollLocked pairs each PageScrollLock with one PageScrollUnlock, even if a second press
    // arrives before a release.
    if (gestureRunning() && fNotif && !fScrollLocked) {
        fScrollLocked = true;
        fNotif->PageScrollLock(this);
    }
}

void TQDRguiCustomizedPage::onMouseMove(const QPointF& pos)
{
    // The selection can go away in the middle of a gesture, for instance when a drag over the
    // canvas unselects it; the gesture then ends instead of working on a missing frame.
    if (!fSelected.frame) {
        gestureFlagsClear();
        return;
    }
    if (fMoveImgStarted)
        moveImgInFrame(pos.x(), pos.y(), true);
    else if (fMoveFrameStarted)
        selectedFrameOffsetAdd(pos.x(), pos.y());
    else if (fChangeSizeFrameStarted)
        selectedFrameChangeSize(pos.x(), pos.y());
}

// Ends the gesture at the release position, or runs the icon that was pressed. The icon is taken
// from fSelected.loc as set at the press, so the position of the release does not matter for it.
void TQDRguiCustomizedPage::onMouseUp(const QPointF& pos)
{
    // Both locks go first, ahead of the early return and of edits that may throw, so neither the
    // guides nor the page scroll stay blocked.
    fMagnetTargetLock.Unlock();
    if (fScrollLocked) {
        fScrollLocked = false;
        if (fNotif)
            fNotif->PageScrollUnlock(this);
    }
    if (!fSelected.frame) {
        gestureFlagsClear();
        flushOrderChanged();
        return;
    }
    switch (fSelected.loc) {
    case TPointClickLocation::FrameSwap:
        // Still set only if no drag began, because onSelectedFrameStartDrag clears it. The release
        // that follows a drag therefore does not also start a swap.
        if (fMoveImgStarted) {
            fMoveImgStarted = false;
            swapFrameSelectedStart();
        }
        break;
    case TPointClickLocation::PopupEdit:
        popupEditFrameSelected();
        break;
    case TPointClickLocation::Delete:
        removeFrameSelectedConfirm(nullptr);
        break;
    case TPointClickLocation::Foreground:
        bringToFrontFrameSelected();
        break;
    default:
        if (fMoveImgStarted) {
            // With moving false the test for leaving the frame is skipped, so a release applies
            // the last step of the pan and never starts a drag.
            moveImgInFrame(pos.x(), pos.y(), false);
            fMoveImgStarted = false;
        }
        if (fMoveFrameStarted) {
            selectedFrameOffsetAdd(pos.x(), pos.y());
            fMoveFrameStarted = false;
        }
        if (fChangeSizeFrameStarted) {
            selectedFrameChangeSize(pos.x(), pos.y());
            fChangeSizeFrameStarted = false;
        }
        // Runs for a text frame after a plain click as well as after a move or resize. The
        // selection is tested again because the calls above may have changed it.
        if (fSelected.frame && fSelected.frame->isText() && fNotif)
            fNotif->replaceFrameSelectedByMemo();
        break;
    }
    // Makes the order change that the moves have only scheduled, so it does not wait for the event
    // loop once the gesture is over.
    flushOrderChanged();
}

// ---- frame move, turn and resize -----------------------------------------------

void TQDRguiCustomizedPage::selectedFrameOffsetAdd(double x, double y)
{
    // Despite the name, x and y are the pointer's position in control pixels, not a distance. The
    // distance or the angle is worked out against fMousePointInitial, which stays at the press
    // during a move or a turn.
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.selectedFrameOffsetAdd: no frame selected"));
    // The state left by the previous mouse move, read before the reset so that the end of the
    // method can tell whether this call changed anything.
    const QRectF before = frame->RectInMm();
    const float angleBefore = frame->RotationAngle();
    frameResetToInitial(frame);
    const TPointClickLocation loc = fSelected.loc;
    if (loc == TPointClickLocation::Rotate) {
        // The turn is measured around the centre of the frame as it was at the press, so the
        // reference point does not drift while the limits shift the frame.
        const QPointF c = fFrameRectInitial.center();
        const auto angleAt = [&](const QPointF& p, bool& ok) {
            // Gives the direction from the centre to p in degrees, counter-clockwise from the
            // right. Pixel y grows downwards, so vy is taken as centre minus pointer to make up
            // positive.
            const double vy = c.y() - PxToMm(p.y() - fOffsetFrame.y());
            const double vx = PxToMm(p.x() - fOffsetFrame.x()) - c.x();
            const double r = std::sqrt(vx * vx + vy * vy);
            // At the centre itself there is no direction, and r would be a zero divisor below.
            ok = r > 0;
            if (!ok)
                return 0.0;
            double a = std::asin(vy / r) * 180 / M_PI;
            // asin covers only -90 to 90 degrees, the right half, so points on the left are
            // mirrored. For vx = -10 and vy = 10, asin gives 45 and the result is 135; for vx =
            // -10 and vy = -10 it is 180 + 45 = 225.
            if (vx < 0)
                a = 180 - a;
            return a;
        };
        bool okPress = false;
        bool okNow = false;
        const double aPress = angleAt(fMousePointInitial, okPress);
        const double aNow = angleAt(QPointF(x, y), okNow);
        if (!okPress || !okNow) {
            // The reset above has already discarded the last turn, so the position and angle from
            // before this call are put back; otherwise the frame would jump to its starting angle
            // for one step.
            frame->SetPositionX(float(before.left()));
            frame->SetPositionY(float(before.top()));
            frame->SetRotationAngle(angleBefore);
            return;
        }
        // Only the difference between the two directions counts, so the frame does not jump to the
        // pointer when the turn starts. Pressed at 80 degrees and now at 125, a frame that stood
        // at 10 goes to 55.
        frame->SetRotationAngle(float(fRotationAngleInitial + aNow - aPress));
        checkFrameSizeAndPos(frame, TPointClickLocation::Rotate);
        updateFrameLocMatrix(frame);
        if (fMagnetTarget)
            fMagnetTarget->targetMove(fRelay, fSelected, false);
    } else {
        // The whole shift since the press, in millimetres. At 0.5 mm per pixel, a press at x = 100
        // and a pointer now at 140 move a frame from left = 10 to 30.
        frame->SetPositionX(float(fFrameRectInitial.left() + PxToMm(x - fMousePointInitial.x())));
        frame->SetPositionY(float(fFrameRectInitial.top() + PxToMm(y - fMousePointInitial.y())));
        checkFrameSizeAndPos(frame, TPointClickLocation::Border);
        // Follows the limits check, so that the matrix and the guides after it work with the
        // corrected position.
        updateFrameLocMatrix(frame);
        if (fMagnetTarget)
            fMagnetTarget->targetMove(fRelay, fSelected, true);
    }
    // A press and release without a move selects only: the order stays as it was.
    if (frame->RectInMm() == before && frame->RotationAngle() == angleBefore)
        contentRepaint();
    else
        contentAndOrderChanged();
}

// Resizes from the press state by the pointer's whole distance. Like selectedFrameOffsetAdd it
// takes a pointer position in control pixels.
void TQDRguiCustomizedPage::selectedFrameChangeSize(double x, double y)
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.selectedFrameChangeSize: no frame selected"));
    const QRectF before = frame->RectInMm();
    // Needed before frameAddSize, which is given the distance since the press: without the reset,
    // each move would add that distance again to a size that already holds it.
    frameResetToInitial(frame);
    // Both points are taken into the frame's unturned coordinates, so the difference runs along
    // the frame's own sides. On a turned frame, pulling a side handle outwards thus changes that
    // side and not the page's horizontal or vertical.
    const QPointF now = PointMmToFrameMm(frame, PointPxToPointMm(QPointF(x, y)));
    const QPointF press = PointMmToFrameMm(frame, PointPxToPointMm(fMousePointInitial));
    frameAddSize(frame, fSelected.loc, now - press);
    checkFrameSizeAndPos(frame, fSelected.loc);
    updateFrameLocMatrix(frame);
    if (fMagnetTarget)
        fMagnetTarget->targetMove(fRelay, fSelected, true);
    if (frame->RectInMm() == before) {
        contentRepaint();
        return;
    }
    // The picture has to be rendered for the new size. A call that leaves the rectangle as it was
    // returns above and keeps the cached rendering.
    frame->CacheInvalidate(nullptr);
    contentAndOrderChanged();
}

// ---- picture inside its frame ------------------------------------------------------

void TQDRguiCustomizedPage::imgOffsetMemorize()
{
    // A frame without effects memorises a zero offset; imgOffsetRestore then has nothing to
    // restore, as it returns when there are no effects.
    TImageEffects* effects = fSelected.frame ? fSelected.frame->GetImageEffects() : nullptr;
    fImgOffsetMem = effects ? effects->GetOffset() : QPointF();
}

void TQDRguiCustomizedPage::imgOffsetRestore()
{
    TCustomizedFrame* frame = fSelected.frame;
    TImageEffects* effects = frame ? frame->GetImageEffects() : nullptr;
    // An unchanged offset returns early, so dragging out a picture that was never panned does not
    // count as an order change.
    if (!effects || effects->GetOffset() == fImgOffsetMem)
        return;
    effects->SetOffset(fImgOffsetMem);
    effects->framingCorrect(mainFrame(), frame);
    frame->CacheInvalidate(nullptr);
    contentAndOrderChanged();
}

// Pans the picture by the step since the last call, or turns the gesture into a drag. moving is
// false only for the release.
void TQDRguiCustomizedPage::moveImgInFrame(double x, double y, bool moving)
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame)
        return;
    // This branch returns without advancing fMousePointInitial, so the threshold is measured from
    // the press and not from the previous move.
    if (moving && fSelected.loc == TPointClickLocation::FrameSwap) {
        if (std::abs(x - fMousePointInitial.x()) >= kImgDragThreshold
            && std::abs(y - fMousePointInitial.y()) >= kImgDragThreshold)
            if (onSelectedFrameStartDrag())
                fMoveImgStarted = false;
        return;
    }
    if (moving) {
        const TPointClickInfo hit = PointMmToFrame(PointPxToPointMm(fMousePointInitial), false);
        if (hit.frame != frame) {
            // The pointer left the frame: the picture goes back and is dragged out.
            imgOffsetRestore();
            // When the drag cannot start, for instance because the bitmap is not loaded yet, the
            // pan goes on from the restored offset and the next move outside tries again.
            if (onSelectedFrameStartDrag()) {
                fMoveImgStarted = false;
                return;
            }
        }
    }
    updateFrameLocMatrix(frame);
    // Maps control pixels into the frame's own axes. In the difference of two mapped points the
    // frame's position cancels out, and the picture follows the pointer even when the frame is
    // turned.
    const QTransform inverse = frame->getLocMatrix().inverted();
    const QPointF now = inverse.map(QPointF(x, y));
    const QPointF last = inverse.map(fMousePointInitial);
    const QPointF d = now - last;
    if (d.x() != 0 || d.y() != 0)
        selectedImgFrameOffsetAdd(d.x(), d.y());
    // Unlike a move or resize, a pan is added up step by step, so the reference point advances
    // with each call. Applying the distance from the press each time would count earlier steps
    // again.
    fMousePointInitial = QPointF(x, y);
}

void TQDRguiCustomizedPage::selectedImgFrameOffsetAdd(double dx, double dy)
{
    TCustomizedFrame* frame = fSelected.frame;
    if (!frame)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.selectedImgFrameOffsetAdd: no frame selected"));
    TImageEffects* effects = frame->GetImageEffects();
    // Without a drawn size there is nothing to relate the pixels to, and the division below would
    // be by zero.
    if (!effects || fLastImgFrame.width() <= 0 || fLastImgFrame.height() <= 0)
        return;
    // The offset is kept as a percentage of the drawn picture area, so it does not depend on the
    // zoom: 20 px on a width of 400 px adds 5.
    effects->OffsetAdd(float(dx * 100 / fLastImgFrame.width()), float(dy * 100 / fLastImgFrame.height()));
    // Comes after the offset is added, since it corrects the resulting framing; the cache is
    // dropped only once the final offset stands.
    effects->framingCorrect(mainFrame(), frame);
    frame->CacheInvalidate(nullptr);
    contentAndOrderChanged();
    if (fMagnetTarget)
        fMagnetTarget->targetImageMove(fRelay, fSelected);
}

// Drags the selected frame's picture out of the canvas. True means the drag has already run to its
// end, because BeginDrag returns only then; false means nothing was started and the gesture may go
// on.
bool TQDRguiCustomizedPage::onSelectedFrameStartDrag()
{
    TCustomizedFrame* frame = fSelected.frame;
    IMainFrame* main = mainFrame();
    if (!frame || !main || !frame->GetImage())
        return false;
    // Rounding a very small or not yet drawn area could give 0, so the bitmap is asked for with at
    // least one pixel each way.
    const int w = std::max(1, int(std::lround(fLastImgFrame.width())));
    const int h = std::max(1, int(std::lround(fLastImgFrame.height())));
    const IOrderBitmapPtr bmp = main->BitmapCache(frame->GetImage(), w, h, obm_sizeMax);
    // The drag does not wait for a bitmap. If it is not loaded, the caller gets false and can try
    // again on a later move.
    if (!bmp || !bmp->IsBitmapLoaded(fNotif ? fNotif->bitmapTaskQueue() : nullptr, fRelay, false))
        return false;
    QImage picture;
    if (std::shared_ptr<IOrderBitmap2D> b2d = bmp->Bitmap())
        if (TQDRbitmap* data = b2d->Data())
            picture = data->Image();
    // The gesture is closed before BeginDrag, as onMouseUp would close it, so that the flag, the
    // guides and the scroll lock are not held while the drag runs.
    fMoveImgStarted = false;
    fMagnetTargetLock.Unlock();
    if (fScrollLocked) {
        fScrollLocked = false;
        if (fNotif)
            fNotif->PageScrollUnlock(this);
    }
    // Set before BeginDrag, because acceptDrag and dropEvent, here or on another canvas, read it
    // while that call is running.
    gDraggedFrame = frame;
    try {
        main->BeginDrag(this, picture);
    } catch (...) {
        // A pointer left behind after a failed drag would make a later drag look like one of this
        // frame.
        gDraggedFrame = nullptr;
        throw;
    }
    gDraggedFrame = nullptr;
    // A drop on another canvas marks this one changed through contentAndOrderChanged but flushes
    // only its own change; this canvas makes its part here.
    flushOrderChanged();
    return true;
}

// ---- drops -----------------------------------------------------------------------

bool TQDRguiCustomizedPage::acceptDrag(const QMimeData* data, const QPointF& pos, Qt::DropAction& action)
{
    // Decides whether a drag may drop at pos and marks the frame under it. action is set only for
    // a drag recognised as a frame or a picture; a frame needs another droppable frame as its
    // target, while a picture is accepted anywhere on a customizable page.
    IMainFrame* main = mainFrame();
    if (!main || !fCurrentPage || !fCurrentPage->GetIsCustomizable() || !data)
        return false;
    // Both conditions are needed: the pointer says that a canvas drag is running, the format that
    // this event's data belongs to it.
    const bool frameDrag = gDraggedFrame && data->hasFormat(QString::fromLatin1(DragSourceMimeType));
    if (!frameDrag && !main->dragObjectIsImage(data))
        return false;
    const TPointClickInfo hit = PointMmToFrame(PointPxToPointMm(pos), true);
    if (frameDrag) {
        // Releasing a frame over itself or over empty page has no meaning, so the drag is refused
        // there and the mark on the last target is removed.
        if (!hit.frame || hit.frame == gDraggedFrame || !hit.frame->isDroppable()) {
            FrameUnselect();
            return false;
        }
        action = Qt::MoveAction;
    } else {
        action = Qt::CopyAction;
        if (!hit.frame) {
            // Dropped outside every frame, the picture gets a frame of its own.
            FrameUnselect();
            return true;
        }
    }
    // DragOver marks the frame as a drop target, a location for which neither a press nor a
    // release has an action of its own.
    SetFrameSelected(TPointClickInfo{hit.frame, TPointClickLocation::DragOver});
    setFocus();
    return true;
}

void TQDRguiCustomizedPage::dragEnterEvent(QDragEnterEvent* event)
{
    try {
        Qt::DropAction action = Qt::IgnoreAction;
        if (acceptDrag(event->mimeData(), event->position(), action)) {
            // accept() is used and not acceptProposedAction(), which would replace the action
            // chosen here with the proposed one.
            event->setDropAction(action);
            event->accept();
            return;
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.DragOver"), &e);
    }
    // Reached by a refusal and by an exception alike, so a failed check never leaves the drag
    // accepted.
    event->ignore();
}

void TQDRguiCustomizedPage::dragMoveEvent(QDragMoveEvent* event)
{
    try {
        Qt::DropAction action = Qt::IgnoreAction;
        if (acceptDrag(event->mimeData(), event->position(), action)) {
            event->setDropAction(action);
            event->accept();
            return;
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.DragOver"), &e);
    }
    event->ignore();
}

void TQDRguiCustomizedPage::dragLeaveEvent(QDragLeaveEvent* event)
{
    try {
        // Removes the drop mark that acceptDrag put on the last frame under the pointer.
        FrameUnselect();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.DragLeave"), &e);
    }
    event->accept();
}

void TQDRguiCustomizedPage::dropEvent(QDropEvent* event)
{
    try {
        IMainFrame* main = mainFrame();
        const QMimeData* data = event->mimeData();
        if (!main || !fCurrentPage || !fCurrentPage->GetIsCustomizable() || !data) {
            event->ignore();
            return;
        }
        // Hit-tested again at the drop position and not taken from fSelected, which only reflects
        // the last drag move.
        const TPointClickInfo hit = PointMmToFrame(PointPxToPointMm(event->position()), true);
        TCustomizedFrame* dragged = gDraggedFrame;
        if (dragged && data->hasFormat(QString::fromLatin1(DragSourceMimeType))) {
            if (hit.frame && hit.frame != dragged && hit.frame->isDroppable()) {
                dragged->SwapImageAndEffectsWithFrame(hit.frame);
                contentAndOrderChanged();
                // The source canvas shows the other half of the swap and must be redrawn too.
                // event->source() is null for a drag from another application, and the cast gives
                // null for any other widget.
                auto* source = qobject_cast<TQDRguiCustomizedPage*>(event->source());
                if (source && source != this)
                    source->contentAndOrderChanged();
                SetFrameSelected(hit.frame);
                event->setDropAction(Qt::MoveAction);
                event->accept();
            } else {
                event->ignore();
            }
        } else {
            std::shared_ptr<IDragOrderImage> image;
            if (!main->dragObjectAsImage(data, image) || !image) {
                event->ignore();
                return;
            }
            // Created as soon as an image is in hand, so that each return and exception below
            // still ends its use.
            TDropUseEndScope end(image);
            TOrderImageBase* picture = image->DraggedImage();
            if (!picture || !picture->GetIsImageReadyToUse()) {
                event->ignore();
                return;
            }
            // A picture released over a frame that takes no drops gets a new frame, just as on
            // empty page.
            if (hit.frame && hit.frame->isDroppable())
                dropImageOnFrame(hit.frame, image);
            else
                dropImageNewFrame(image);
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        // The returns above leave without changing the order, so only a completed or refused frame
        // swap and a placed picture come here.
        flushOrderChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiCustomizedPage.DragDrop"), &e);
        // A failed drop is shown to the user as well as traced, whereas the enter, move and leave
        // handlers only trace.
        if (IMainFrame* main = mainFrame())
            main->ShowEx(e);
    }
}

namespace {

// The product takes the picture over; the product's own equal picture when
// it has one.
TOrderImageBase* adoptPicture(TCustomizedPageBase* page, const std::shared_ptr<IDragOrderImage>& dragged)
{
    TOrderImageBase* picture = dragged->DraggedImage();
    TProduct* product = page->Product();
    if (!product)
        return picture;
    // The result may be another object than the one passed in, so callers must put the returned
    // picture into the frame and not the dragged one.
    TOrderImageBase* used = product->ImageUsedAdd(picture);
    if (!used)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.DragDrop/page.Product.ImageUsedAdd: unexpected result"));
    // Only when the product kept this very object must the drag let go of it, or both would hold
    // it as their own. If the product used its equal picture, the dragged one stays with the drag.
    if (used == picture)
        dragged->DraggedImageDetach(picture);
    return used;
}

} // namespace

void TQDRguiCustomizedPage::dropImageOnFrame(TCustomizedFrame* frame, const std::shared_ptr<IDragOrderImage>& dragged)
{
    // Comes before SetImage, so if the product refuses the picture by an exception, the frame
    // still has its old one.
    TOrderImageBase* picture = adoptPicture(fCurrentPage, dragged);
    frame->SetImage(picture);
    // The effects, such as the pan offset, were set for the previous picture and would frame the
    // new one wrongly.
    if (TImageEffects* effects = frame->GetImageEffects())
        effects->Reset();
    frame->CacheInvalidate(nullptr);
    contentAndOrderChanged();
    SetFrameSelected(frame);
}

void TQDRguiCustomizedPage::dropImageNewFrame(const std::shared_ptr<IDragOrderImage>& dragged)
{
    TOrderImageBase* picture = dragged->DraggedImage();
    // Held by a unique_ptr until the page takes it, so an exception from the size check or from
    // adoptPicture frees the frame.
    auto frame = std::make_unique<TCustomizedFrame>(fCurrentPage);
    QSizeF size = picture->GetImageSizeMm();
    // Written as a negated test so that a NaN size also falls back to the design area, as zero and
    // negative sizes do.
    if (!(size.width() > 0 && size.height() > 0))
        size = fPageRectInMm.size();
    frame->SetWidth(float(size.width()));
    frame->SetHeight(float(size.height()));
    checkNewFrameSize(frame.get());
    // The product takes the picture only after the frame has been sized, so a failure up to there
    // leaves the product unchanged.
    TOrderImageBase* used = adoptPicture(fCurrentPage, dragged);
    frame->SetImage(used);
    // The plain pointer is kept because release() empties the unique_ptr when the page takes the
    // frame over.
    TCustomizedFrame* added = frame.get();
    fCurrentPage->FrameAdd(frame.release());
    // None stands for no handle: the frame is fitted as a whole and not as the result of pulling
    // one side.
    checkFrameSizeAndPos(added, TPointClickLocation::None);
    SetFrameSelected(added);
    contentAndOrderChanged();
}

// Places a picture without a drag, at the design screen's command: into the selected frame where
// possible, otherwise into a new one. Unlike a drop it lets exceptions reach the caller, including
// the EUser text asking for a selection.
void TQDRguiCustomizedPage::addImgIntoCustomizedPage(const std::shared_ptr<IDragOrderImage>& draggedImage)
{
    TDropUseEndScope end(draggedImage);
    // A swap waiting for its second frame is dropped first, as its source frame may be about to
    // get another picture.
    swapFrameSelectedCancel();
    if (!fCurrentPage || !fCurrentPage->GetIsCustomizable())
        throw EUser(ltxtPleaseSelectAFrameOrAPageFirst);
    TOrderImageBase* picture = draggedImage ? draggedImage->DraggedImage() : nullptr;
    if (!picture || !picture->GetIsImageReadyToUse())
        return;
    // A selection that is not on the current page counts as none, and the picture then gets a
    // frame of its own.
    TCustomizedFrame* selected = frameBelongsToPage(fSelected.frame) ? fSelected.frame : nullptr;
    // Scrap pictures neither replace another picture nor are replaced: if the new picture or the
    // one in the frame is scrap, a new frame is made.
    if (selected && selected->isDroppable() && !picture->IsImageScrap()
        && !(selected->GetImage() && selected->GetImage()->IsImageScrap()))
        dropImageOnFrame(selected, draggedImage);
    else
        dropImageNewFrame(draggedImage);
    flushOrderChanged();
}
