// Drawing a page frame by frame on a canvas, and its preview bitmap.

#include "order/pages/CustomizedPageBase.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/EditedBitmapBuild.h"
#include "order/pages/CustomizedFrame.h"
#include "order/render/RenderTools.h"

#include <QPainter>

// Fits the page into the given rectangle, places it, clips to it and draws the frames. The save
// and restore around this also undo the clip and the pens and opacity the frames leave behind.
void TCustomizedPageBase::draw(IMainFrame* main, QPainter& canvas, const QRectF& localRect,
                               TThreadTaskQueueBase* taskQueue, const std::shared_ptr<IOrderBitmapNotif>& notif,
                               TPagePlacement pagePlacement, TCustomizedFrame* frameSel)
{
    canvas.save();
    try {
        float pw = float(localRect.width());
        float ph = float(localRect.height());
        // Called for its effect on pw and ph, which come back as the page's size in pixels; the
        // ratio itself is not needed. Example: a 200x100 page in a 300x100 rectangle becomes
        // 200x100, so dx is 50 when centred, 100 for a left page and 0 for a right page.
        getRatioMmPerPx(main, pw, ph);
        double dx = 0;
        switch (pagePlacement) {
        case TPagePlacement::PageCenter:
            dx = (localRect.width() - pw) / 2;
            break;
        case TPagePlacement::PageLeft:
            // The left page of a spread lies against the spine.
            dx = localRect.width() - pw;
            break;
        case TPagePlacement::PageRight:
            dx = 0;
            break;
        }
        const double dy = (localRect.height() - ph) / 2;
        const QRectF pageRect(localRect.left() + dx, localRect.top() + dy, pw, ph);
        // Frames may reach past the page, as a photo with bleed does; the clip cuts them at its
        // edge while keeping any clip the caller has set.
        canvas.setClipRect(pageRect, Qt::IntersectClip);
        drawContent(main, canvas, pageRect, taskQueue, notif, frameSel);
    } catch (const ETaskRetry&) {
        // A retry has to reach the task queue, so it is passed on after the canvas is restored.
        // Other standard exceptions are traced below and leave the page partly drawn.
        canvas.restore();
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCustomizedPage.draw"), &e);
    }
    canvas.restore();
}

void TCustomizedPageBase::drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect,
                                      TThreadTaskQueueBase* taskQueue, const std::shared_ptr<IOrderBitmapNotif>& notif,
                                      TCustomizedFrame* frameSel)
{
    // The list order is the stacking order: a later frame is painted over an earlier one.
    for (TCustomizedFrame* frame : GetFrames()) {
        // Only the selected frame, and only if it or its image can be moved, asks for its bitmaps
        // with force. With no selection, no frame does.
        const bool force =
            frame == frameSel && frame && (frame->isMoveableAndResizable() || frame->isImageMoveable());
        frame->draw(main, canvas, pageRect, taskQueue, notif, force);
    }
}

void TCustomizedPageBase::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                             TOrderBitmapMode bitmapMode, QImage&,
                                             std::unique_ptr<TQDRbitmap>& bitmap)
{
    const QString label = DebugLabel();
    float w = float(bitmapWidthMax);
    float h = float(bitmapHeightMax);
    // A page without a size in both directions keeps the asked pixel size as it is.
    if (PageWidth() > 0 && PageHeight() > 0)
        TImageTools::AspectRatioSizeCoerceF(w, h, float(PageWidth()), float(PageHeight()));
    renderReadyCheck(main, label);
    const bool debug = renderDebugMode(main);
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: START: asked size=%dx%d(%s) %s"),
                   {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode), renderMemoryText(main)});
    TGarbageCollectScope scope;
    const int width = std::max(1, renderRound(w));
    const int height = std::max(1, renderRound(h));
    auto result = std::make_unique<TQDRbitmap>(width, height);
    result->BeginScene();
    try {
        // Declared inside the try block so that the painter is gone before EndScene, both on the
        // normal path and when an exception unwinds.
        QPainter painter(&result->Image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The frames' bitmaps are built within the calling task.
        draw(main, painter, QRectF(0, 0, width, height), renderCurrentQueue(), nullptr, TPagePlacement::PageCenter,
             nullptr);
    } catch (...) {
        // What arrives here is what draw lets through, such as a retry. The scene is closed first,
        // and the caller's bitmap stays untouched.
        result->EndScene();
        throw;
    }
    result->EndScene();
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: END: asked size=%dx%d(%s), bmp(std) generated=%dx%d %s"),
                   {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode), width, height,
                    renderMemoryText(main)});
    bitmap = std::move(result);
}
