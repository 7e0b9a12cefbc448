/*
 * Draws one cached picture centred in a rectangle, with a blank sheet in its place until the cache
 * has it. The result says whether the cache has finished, not whether a picture was seen: a loaded
 * bitmap without an image also counts as complete.
 */
#include "steps/card/CardPreviewPaint.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap.h"
#include "order/images/ImageSource.h"
#include "service/tasks/ThreadTaskQueue.h"

#include <QPainter>

#include <cmath>

bool cardPreviewPaint(IMainFrame* main, QObject* control, TImageSource* source, QPainter& painter, const QRectF& rect,
                      double widthMm, double heightMm)
{
    // Nothing can be drawn here, so the answer is true and the caller has nothing to wait for.
    if (main == nullptr || source == nullptr || rect.width() < 4 || rect.height() < 4)
        return true;
    IWorkflowDataSourcePtr data = WorkflowDataSourceOf(main);
    TThreadTaskQueueBase* queue = data ? data->getBitmapTaskQueue() : nullptr;
    main->BitmapCacheCtrlStartUse(control);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    bool complete = false;
    // A sheet of 148 x 105 in an area of 100 x 100 becomes 100 x 70.9, and rounding up requests
    // 100 x 71 pixels.
    QSizeF sheet = widthMm > 0 && heightMm > 0 ? QSizeF(widthMm, heightMm) : rect.size();
    sheet.scale(rect.size(), Qt::KeepAspectRatio);
    std::shared_ptr<IOrderBitmap> bmp =
        main->BitmapCache(source, int(std::ceil(sheet.width())), int(std::ceil(sheet.height())), obm_sizeMax);
    QImage image;
    if (bmp && bmp->IsBitmapLoaded(queue, control, queue == nullptr)) {
        complete = true;
        std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
        if (bitmap && bitmap->Data())
            image = bitmap->Data()->Image();
    }
    if (!image.isNull()) {
        QSizeF fitted = image.size();
        fitted.scale(rect.size(), Qt::KeepAspectRatio);
        // From here the real image's proportions replace the given ones.
        sheet = fitted;
    }
    const QRectF target(rect.center().x() - sheet.width() / 2, rect.center().y() - sheet.height() / 2, sheet.width(),
                        sheet.height());
    if (image.isNull())
        painter.fillRect(target, QColor(0xF4, 0xF4, 0xF2));
    else
        painter.drawImage(target, image);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel so the one-pixel outline stays inside the sheet.
    painter.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
    main->BitmapCacheCtrlEndUse(control, false);
    return complete;
}
