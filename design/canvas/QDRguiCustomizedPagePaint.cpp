// The page canvas's painting: the page through the order model, the
// selected frame with its outline, handles and action icons, the swap marks
// and the snap guides; and the relay the model and the guides call.

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageRelay.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "platform/MainThread.h"
#include "platform/gui/GlyphIcon.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

namespace {

// The disc is opaque, with a white ring two units wide centred on its edge, so the ring reaches
// one unit outside rect. The pictogram is scaled into rect shrunk by inset + 6 on each side: an
// inset of 3 leaves a margin of 9. Coordinates follow the painter's current transform, and save
// and restore keep the caller's pen, brush and opacity.
void drawDisc(QPainter& painter, const QRectF& rect, const QColor& fill, const QPixmap& picto, double inset)
{
    painter.save();
    painter.setOpacity(1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(rect);
    painter.setOpacity(0.8);
    QPen border(QColor::fromRgba(0xFFFFFFFFu));
    border.setWidthF(2);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect);
    painter.setOpacity(1);
    // A null pixmap leaves a plain disc.
    if (!picto.isNull())
        painter.drawPixmap(rect.adjusted(inset + 6, inset + 6, -inset - 6, -inset - 6), picto, QRectF(picto.rect()));
    painter.restore();
}

} // namespace

QPixmap pictogram(const QString& name)
{
    static const QHash<QString, QChar> glyphs = {
        {QStringLiteral("picto_rotate"), QChar(0xe41a)},       // rotate_right
        {QStringLiteral("picto_foreground"), QChar(0xe883)},   // flip_to_front
        {QStringLiteral("picto_delete_cross"), QChar(0xe5cd)}, // close
        {QStringLiteral("picto_fullscreen"), QChar(0xe5d0)},   // fullscreen
        {QStringLiteral("picto_swap"), QChar(0xe8d4)}};        // swap_horiz
    // An unknown name gives a null QChar, and the caller then gets a fully transparent 56 x 56
    // pixmap rather than a null one.
    const QChar glyph = glyphs.value(name);
    constexpr int size = 56;
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, so it must be cleared before the glyph is drawn or the
    // pixmap is returned empty.
    pixmap.fill(Qt::transparent);
    if (glyph.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    QFont font(QString::fromLatin1(platform::IconFontFamily));
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xFFFFFFFFu));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(glyph));
    return pixmap;
}

// ---- relay -----------------------------------------------------------------------

void TQDRguiCustomizedPage::TRelay::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // Without an application object there is no main thread to compare with and nothing to
    // repaint.
    if (QCoreApplication::instance() == nullptr)
        return;
    // On the main thread the canvas pointer can be read directly; update() only schedules a paint,
    // so several bitmaps arriving together can share one.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        if (fCanvas)
            fCanvas->update();
        return;
    }
    // The posted task holds the relay weakly, so a queued repaint does not prolong its life. The
    // canvas is looked up inside the task, on the main thread, because it may be detached or
    // destroyed while the task waits.
    std::weak_ptr<TRelay> weak = weak_from_this();
    platform::mainThreadPost([weak]() {
        if (auto relay = weak.lock())
            if (TQDRguiCustomizedPage* canvas = relay->Canvas())
                canvas->update();
    });
}

void TQDRguiCustomizedPage::TRelay::OnCustomizedFrameDraw(TCustomizedFrame* frame, IMainFrame*, bool,
                                                          TThreadTaskQueueBase*, const QRectF& frameRect,
                                                          QPainter& canvas)
{
    if (fCanvas)
        fCanvas->OnCustomizedFrameDraw(frame, canvas, frameRect);
}

void TQDRguiCustomizedPage::TRelay::InvalidateMagnetTarget(IKDguiMagnetTarget*)
{
    if (fCanvas)
        fCanvas->update();
}

TMagnetFrameList TQDRguiCustomizedPage::TRelay::GetMagnetTargetFrames(IKDguiMagnetTarget*)
{
    // The list is a new container holding the page's own frame pointers; it stays empty when the
    // canvas or its page is missing.
    TMagnetFrameList frames;
    if (fCanvas && fCanvas->CurrentPage())
        for (TCustomizedFrame* frame : fCanvas->CurrentPage()->GetFrames())
            frames.push_back(frame);
    return frames;
}

TCustomizedPageBase* TQDRguiCustomizedPage::TRelay::GetMagnetTargetPage(IKDguiMagnetTarget*)
{
    return fCanvas ? fCanvas->CurrentPage() : nullptr;
}

void TQDRguiCustomizedPage::TRelay::OnMagnetTargetMoveCorrec(IKDguiMagnetTarget*, const TPointClickInfo& info,
                                                             const QPointF& delta)
{
    if (fCanvas)
        fCanvas->OnMagnetTargetMoveCorrec(info, delta);
}

void TQDRguiCustomizedPage::TRelay::OnMagnetTargetUpdateLocMatrix(IKDguiMagnetTarget*, TCustomizedFrame* frame,
                                                                  QRectF& localRect)
{
    // The other forwards skip a missing canvas, but here localRect is a result the caller is
    // waiting for. Throwing keeps it from going on with a rectangle nobody filled in.
    if (!fCanvas)
        throw EappBase(QStringLiteral("TQDRguiCustomizedPage.OnMagnetTargetUpdateLocMatrix: unexpected frame"));
    fCanvas->OnMagnetTargetUpdateLocMatrix(frame, localRect);
}

// ---- painting ----------------------------------------------------------------------

void TQDRguiCustomizedPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Matched by one restore on each way out: the two early returns restore for themselves, the
    // normal end and the catch share the last one.
    painter.save();
    try {
        if (!fCurrentPage) {
            debugTrace(QStringLiteral("TQDRguiCustomizedPage(%s).Painting: no page"),
                       {QString::fromLatin1(metaObject()->className())});
            painter.restore();
            return;
        }
        IMainFrame* main = mainFrame();
        if (!main) {
            painter.restore();
            return;
        }
        const QString label = fCurrentPage->DebugLabel();
        const QString className = QString::fromLatin1(metaObject()->className());
        debugTrace(QStringLiteral("TQDRguiCustomizedPage(%s).Painting: page %s: START"), {className, label});
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page rectangle is computed anew at each paint, and its edges are kept in the
        // fPagePos fields, so these describe the page as last painted.
        const QRectF pageRect = PageRectInPx();
        fPagePosLeft = pageRect.left();
        fPagePosTop = pageRect.top();
        fPagePosRight = pageRect.right();
        fPagePosBottom = pageRect.bottom();
        // A selection that does not belong to the page being painted counts as none: no outline or
        // icons are drawn for it.
        TCustomizedFrame* selected = frameBelongsToPage(fSelected.frame) ? fSelected.frame : nullptr;
        // The relay goes along so that the model can call back during the drawing, for the swap
        // marks, and later, when a bitmap is ready and the canvas must repaint. The task queue is
        // null when no screen is attached.
        fCurrentPage->draw(main, painter, pageRect, fNotif ? fNotif->bitmapTaskQueue() : nullptr, fRelay,
                           TPagePlacement::PageCenter, selected);
        // Cleared at each paint and set again only for icons really drawn, so a hidden icon keeps
        // an empty rectangle and no stale position from an earlier paint.
        fPictoRotateRect = fPictoForegdRect = fPictoTrashRect = fPictoEditRect = fPictoSwapRect = QRectF();
        if (selected) {
            // Must come before both branches, which draw through the frame's matrix.
            updateFrameLocMatrix(selected);
            // While something is dragged over the frame it gets just a plain blue outline. Handles
            // and icons are left out, so the icon rectangles stay empty.
            if (fSelected.loc == TPointClickLocation::DragOver) {
                painter.save();
                painter.setTransform(selected->getLocMatrix());
                QPen pen(QColor::fromRgba(0xFF0000FFu));
                pen.setWidthF(2);
                pen.setStyle(Qt::SolidLine);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(fLastImgFrame);
                painter.restore();
            } else {
                drawRectSelectedFrame(painter, selected);
            }
        }
        // Drawn last so that the guides lie over the page and the selection; the frame's transform
        // has been restored by then.
        if (fMagnetTarget)
            fMagnetTarget->OnRender(painter, pageRect, fRelay, float(fRatioMmPerPx));
        debugTrace(QStringLiteral("TQDRguiCustomizedPage(%s).Painting: page %s: END"), {className, label});
    } catch (const std::exception& e) {
        // Qt does not support exceptions leaving an event handler, so the error is traced here and
        // the paint ends with what was already drawn.
        fatalTrace(QStringLiteral("TQDRguiCustomizedPage.Painting"), &e);
    }
    painter.restore();
}

// Maps the four corners from frame to widget coordinates. The widget area is convex, so if all the
// corners are inside, the whole rectangle is too, even when the frame is rotated. One corner
// outside is enough to fail.
bool TQDRguiCustomizedPage::isRectInPxVisible(const QRectF& rectInFrame, TCustomizedFrame* frame) const
{
    const QTransform m = frame->getLocMatrix();
    const QRectF visible = QRectF(rect());
    for (const QPointF& corner :
         {rectInFrame.topLeft(), rectInFrame.topRight(), rectInFrame.bottomLeft(), rectInFrame.bottomRight()})
        if (!visible.contains(m.map(corner)))
            return false;
    return true;
}

// Works in the frame's own coordinates with its matrix on the painter, so outline, handles and
// icons turn with the frame. Besides drawing, it records where each icon went.
void TQDRguiCustomizedPage::drawRectSelectedFrame(QPainter& painter, TCustomizedFrame* frame)
{
    const QRectF r = fLastImgFrame;
    const bool movable = frame->isMoveableAndResizable();
    // The width of the band drawn along the edge. Half of it lies outside the frame, which is why
    // the icon positions below use thickness / 2.
    const double thickness = movable ? kHandleSize : 7.5;
    painter.save();
    painter.setTransform(frame->getLocMatrix());
    painter.setBrush(Qt::NoBrush);
    const auto outline = [&](const QColor& color, double width, double opacity) {
        QPen pen(color);
        pen.setWidthF(width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setOpacity(opacity);
        painter.drawRect(r);
    };
    // A wide translucent black line under a narrow white one keeps the outline visible on both
    // light and dark pictures.
    if (movable) {
        outline(QColor::fromRgba(0xFF000000u), 30, 0.2);
        outline(QColor::fromRgba(0xFFFFFFFFu), 3.75, 0.7);
    } else {
        outline(QColor::fromRgba(0xFF000000u), 7.5, 0.6);
        outline(QColor::fromRgba(0xFFFFFFFFu), 1.875, 0.7);
    }
    if (movable) {
        const double s = kHandleSize;
        // Eight handles, centred on the corners and the middles of the sides, so half of each
        // reaches outside the frame.
        for (const QPointF& c : {r.topLeft(), QPointF(r.center().x(), r.top()), r.topRight(),
                                 QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()),
                                 r.bottomLeft(), QPointF(r.center().x(), r.bottom()), r.bottomRight()}) {
            const QRectF handle(c.x() - s / 2, c.y() - s / 2, s, s);
            painter.setOpacity(1);
            painter.fillRect(handle, QColor::fromRgba(0xFF000000u));
            painter.setOpacity(0.8);
            QPen border(QColor::fromRgba(0xFFFFFFFFu));
            border.setWidthF(2);
            painter.setPen(border);
            painter.drawRect(handle);
        }
    }
    painter.setOpacity(1);

    // The action icons, one column beside or inside the frame's top-right corner.
    const bool swapPending = fSwapFrameSource || (fPageLinked && fPageLinked->fSwapFrameSource);
    const bool showRotateForeground = movable && !swapPending;
    // On a mobile design the edit icon depends on the frame being movable, otherwise on its image
    // being valid.
    const bool showEdit = !swapPending && frame->isPopupEditable()
                          && (isMobileDesign() ? movable : frame->GetIsImageValid());
    const bool showSwap = !swapPending && CanSwapFrame(frame);
    const bool showDelete = !swapPending && frame->isDeletable();
    struct TIcon {
        QRectF* rect;
        const QPixmap* picto;
        double inset;
    };
    // The order of the pushes is the order from top to bottom. Each entry points to the member
    // rectangle that receives the icon's final place.
    std::vector<TIcon> icons;
    if (showRotateForeground) {
        icons.push_back({&fPictoRotateRect, &fPictoRotate, 0});
        icons.push_back({&fPictoForegdRect, &fPictoForegd, 0});
    }
    if (showEdit)
        icons.push_back({&fPictoEditRect, &fPictoEdit, 3});
    if (showSwap)
        icons.push_back({&fPictoSwapRect, &fPictoSwap, 0});
    if (showDelete)
        icons.push_back({&fPictoTrashRect, &fPictoTrash, 0});
    if (!icons.empty()) {
        // There is no gap after the last icon: three icons take three sizes and two gaps.
        const double columnHeight = double(icons.size()) * (kIconSize + kIconGap) - kIconGap;
        // Sets how far the first candidate rises above the frame. With the rotate icon, the
        // thickness cancels out and the column starts one and a half icon sizes above r.top();
        // without it, it starts exactly one icon size above, so the first icon ends at the top
        // edge.
        const double h = showRotateForeground ? (kIconSize - thickness) / 2 : -thickness / 2;
        const double x = r.right() + thickness / 2;
        const double y = r.top() - thickness / 2;
        // In order of preference: outside on the right and raised, outside on the right level with
        // the top, then inside the top-right corner, clear of the handles.
        const QPointF candidates[] = {
            {x + kIconGap, y - kIconSize - h},
            {x + kIconGap, y},
            {x - kIconSize - kIconGap - thickness, y + thickness + kIconGap},
        };
        // The fallback, taken without a visibility test when no candidate fits: inside the right
        // edge, with the column's end at the bottom of the outline.
        QPointF at(x - kIconSize - kIconGap - thickness, r.bottom() + thickness / 2 - columnHeight);
        // The whole column must be visible, not just its first icon, and the first candidate that
        // fits wins.
        for (const QPointF& candidate : candidates)
            if (isRectInPxVisible(QRectF(candidate, QSizeF(kIconSize, columnHeight)), frame)) {
                at = candidate;
                break;
            }
        for (size_t i = 0; i < icons.size(); ++i) {
            // Stored in frame coordinates, so a widget point must be mapped back through the
            // frame's matrix before it is compared with this rectangle.
            const QRectF rect(at.x(), at.y() + double(i) * (kIconSize + kIconGap), kIconSize, kIconSize);
            *icons[i].rect = rect;
            drawDisc(painter, rect, QColor::fromRgba(0xFF000000u), *icons[i].picto, icons[i].inset);
        }
    }
    painter.restore();
}

// Marks frames while a swap is pending, and draws nothing otherwise. The source may be on the
// linked page, so both pages show where the picture can go.
void TQDRguiCustomizedPage::OnCustomizedFrameDraw(TCustomizedFrame* frame, QPainter& canvas, const QRectF& rectPx)
{
    TCustomizedFrame* source = fSwapFrameSource;
    if (!source && fPageLinked)
        source = fPageLinked->fSwapFrameSource;
    if (!source)
        return;
    QColor fill;
    // The source is tested first, so it gets the green disc even if it is droppable itself. Other
    // droppable frames get a black one, and the rest stay unmarked.
    if (frame == source)
        fill = QColor::fromRgba(0xFF9AB81Eu);
    else if (frame->isDroppable())
        fill = QColor::fromRgba(0xFF000000u);
    else
        return;
    const QPointF c = rectPx.center();
    drawDisc(canvas, QRectF(c.x() - kIconSize / 2, c.y() - kIconSize / 2, kIconSize, kIconSize), fill, fPictoSwap, 0);
}
