/*
 * Paints pages of a preview book into a tile and supplies the page choices and tile looks that go
 * with it. The spread and page functions turn a book into a list of zero-based page indexes, which
 * albumPreviewPaint then draws. Painting does not wait for bitmaps while there is a queue: a page
 * that is not ready keeps its plain sheet, and a later paint asks the cache again. An empty list
 * is a valid result and simply paints nothing.
 */
#include "steps/photobook/AlbumPreview.h"
#include "steps/paging/CtrlProductSizeBase.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap.h"
#include "order/pages/CustomizedPageBase.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "order/products/AlbumProduct.h"
#include "widgets/styled/StyledControl.h"

#include <QPainter>

#include <cmath>

bool albumPreviewPaint(IMainFrame* main, QObject* control, TAlbumProduct* book, const QList<int>& pages,
                       QPainter& painter, const QRectF& rect, bool rightHalf)
{
    // Nothing to draw counts as complete. This test also has to stay ahead of the first use of
    // main, because a tile without a main frame arrives here with a null book.
    if (book == nullptr || pages.isEmpty() || rect.width() < 4 || rect.height() < 4)
        return true;
    const TCustomizedPageArcList list = book->GetPagesList();
    IWorkflowDataSourcePtr source = WorkflowDataSourceOf(main);
    TThreadTaskQueueBase* queue = source ? source->getBitmapTaskQueue() : nullptr;
    const double share = rect.width() / pages.size();
    bool complete = true;
    // The cache's start and end of use bracket all page requests, as save and restore do for the
    // painter; a return added inside the loop would skip both closing calls.
    main->BitmapCacheCtrlStartUse(control);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF drawn;
    for (int i = 0; i < pages.size(); ++i) {
        // An index outside the list leaves its cell empty, and the other pages keep their places
        // because share was computed from the full list.
        if (pages[i] < 0 || pages[i] >= list->Count())
            continue;
        TCustomizedPageBase* page = list->GetItem(pages[i]);
        const QRectF cell(rect.left() + i * share, rect.top(), share, rect.height());
        // The page's proportions, pushed against the spine in a spread.
        QSizeF size(std::max(1, page->PageWidth()), std::max(1, page->PageHeight()));
        size.scale(cell.size(), Qt::KeepAspectRatio);
        double x = cell.center().x() - size.width() / 2;
        // In a width of 400 holding two pages drawn 100 wide, the left one starts at 100 and the
        // right one at 200, so they touch at the centre.
        if (pages.size() == 2)
            x = i == 0 ? cell.right() - size.width() : cell.left();
        const QRectF target(x, cell.center().y() - size.height() / 2, size.width(), size.height());
        drawn = drawn.isNull() ? target : drawn.united(target);
        painter.fillRect(target, QColor(0xF4, 0xF4, 0xF2));
        std::shared_ptr<IOrderBitmap> bmp =
            main->BitmapCache(page, int(std::ceil(target.width())), int(std::ceil(target.height())), obm_sizeMax);
        // Without a picture source to build on, the page is drawn at once.
        if (!bmp || !bmp->IsBitmapLoaded(queue, control, queue == nullptr)) {
            // Carrying on instead of returning lets the remaining pages be requested in the same
            // paint.
            complete = false;
            continue;
        }
        std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
        if (bitmap && bitmap->Data()) {
            const QImage& image = bitmap->Data()->Image();
            // A cover drawn across its back and front: only its front.
            const bool spread = image.height() > 0 && target.height() > 0 &&
                                double(image.width()) / image.height() > 1.5 * target.width() / target.height();
            // The image counts as back and front together when it is over 1.5 times as wide, for
            // its height, as the page: for a square page, 820 by 400 qualifies and 400 by 400 does
            // not. The front is its right half.
            if (rightHalf && spread) {
                const QRectF front(image.width() / 2.0, 0, image.width() / 2.0, image.height());
                QSizeF fitted = front.size();
                fitted.scale(target.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(target.center().x() - fitted.width() / 2, target.center().y() - fitted.height() / 2,
                                         fitted.width(), fitted.height()),
                                  image, front);
            }
            else
                painter.drawImage(target, image);
        }
    }
    if (!drawn.isNull()) {
        // The sheet's edge, and the spine's fold between the pages of a spread.
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel outline inside the sheets. They are outlined
        // even while their bitmaps are pending.
        painter.drawRect(drawn.adjusted(0.5, 0.5, -0.5, -0.5));
        if (pages.size() == 2)
            painter.drawLine(QPointF(rect.center().x(), drawn.top()), QPointF(rect.center().x(), drawn.bottom()));
    }
    painter.restore();
    main->BitmapCacheCtrlEndUse(control, false);
    return complete;
}

QList<int> albumPreviewSpread(TAlbumProduct* book)
{
    const int count = book != nullptr ? book->GetPagesList()->Count() : 0;
    // After the cover comes its blank inside page: the first full spread follows it.
    if (count >= 4)
        return {2, 3};
    // Shorter books fall back to their last pages: three pages give 1 and 2, two give 1, and one
    // gives the cover, 0. A null or empty book gives an empty list.
    if (count == 3)
        return {1, 2};
    if (count == 2)
        return {1};
    return count == 1 ? QList<int>{0} : QList<int>{};
}

QList<int> albumPreviewPage(TAlbumProduct* book)
{
    const int count = book != nullptr ? book->GetPagesList()->Count() : 0;
    return count > 0 ? QList<int>{0} : QList<int>{};
}

// Each tile constructor may call this, since the flag lets only the first call register. The flag
// has no lock, so calls belong on the GUI thread, where widgets are created.
void albumTileStylesRegister()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* style : {"productsizealbum", "productthemealbum"})
        TStyleRegistry::Register(QLatin1String(style), [](QWidget* root) {
            // The drawn book above the size label, the book's name, the description and the price.
            productTileBuild(root, QStringLiteral("layoutDescription"), {"text", "subtext", "description", "pricetext"});
        });
}
