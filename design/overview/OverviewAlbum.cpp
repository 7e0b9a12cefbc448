/*
 * Shows an album as a list of double pages, handles drags of single pages, and runs the workflow
 * step that displays the list. Filling the list pairs the product's pages into items, an odd page
 * on the right with the even page before it on the left. Each item answers for its size, title,
 * style and the page under a point, and its control paints and starts drags from those answers. An
 * item may hold one side only and is then treated as a single page. The step picks a default book
 * if needed and has its pages built before it makes the list.
 */
#include "design/overview/OverviewAlbum.h"

#include "foundation/image/ImageTools.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/AlbumProduct.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QPainter>

// ---- list ---------------------------------------------------------------------------

TQDRguiOverviewAlbumList::TQDRguiOverviewAlbumList(QWidget* parent, IMainFrame* mainFrame)
    : TQDRguiOverviewBaseList(parent, mainFrame)
{
    fMaxItemSize = QSizeF(400, 240);
}

std::shared_ptr<TWorkflowDataProductBase> TQDRguiOverviewAlbumList::workflowDataProduct()
{
    return WorkflowDataAlbum(fMainFrame);
}

void TQDRguiOverviewAlbumList::fillFromProduct(TProduct* product)
{
    refillStart();
    if (product && product->GetPagesList()) {
        // Both sides of the existing items are emptied first, so an item that loses a page in this
        // refill does not keep a pointer to the old one.
        for (TQDRguiOverviewBaseItem* item : fOrder) {
            auto* album = static_cast<TQDRguiOverviewAlbumItem*>(item);
            album->setCustomizedPage(nullptr);
            album->setCustomizedPageLeft(nullptr);
        }
        for (TCustomizedPageBase* page : *product->GetPagesList()) {
            // The key is the odd page number on four digits: pages 4 and 5 both go to "0005", 4 on
            // the left and 5 on the right. Page 0 shares "0001" with page 1. The leading zeros
            // make text order equal page order, "0009" before "0011".
            const int p = page->PageNum();
            if (p % 2 == 1)
                itemByPath(QString::asprintf("%04d", p))->setCustomizedPage(page);
            else
                static_cast<TQDRguiOverviewAlbumItem*>(itemByPath(QString::asprintf("%04d", p + 1)))
                    ->setCustomizedPageLeft(page);
        }
    }
    refillEnd();
}

TQDRguiOverviewBaseItem* TQDRguiOverviewAlbumList::createItem(const QString& key)
{
    return new TQDRguiOverviewAlbumItem(this, key);
}

TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewAlbumList::createControl(TQDRguiOverviewBaseItem* item)
{
    return controlShown(new TQDRguiOverviewAlbumItemCtrl(item, this));
}

void TQDRguiOverviewAlbumList::onDragTargetCalc(TQDRguiOverviewBaseItem* baseItem, const QPointF& pos,
                                                TCustomizedPageBase*& target, TQDRguiOverviewDragOp& op,
                                                QRectF& indicator)
{
    auto* item = static_cast<TQDRguiOverviewAlbumItem*>(baseItem);
    if (!item->getCtrlStyleDoublePage()) {
        TQDRguiOverviewBaseList::onDragTargetCalc(item, pos, target, op, indicator);
        // The base class settles the operation and the indicator; the target is then replaced by
        // whichever side the item has.
        target = item->getCustomizedPage() ? item->getCustomizedPage() : item->getCustomizedPageLeft();
        return;
    }
    const QRectF r = fItemRects.count(item) ? QRectF(fItemRects.at(item)) : QRectF();
    // Five zones across the item. With r from x = 0 to 240, shrink is 20 and mid 120: below 20 the
    // drop goes before the left page, 20 to 100 replaces it, 100 to 140 goes after it, 140 to 220
    // replaces the right page, and from 220 on it goes after the right page.
    const double shrink = r.width() / 12;
    const double mid = r.center().x();
    const double leftIn = r.left() + shrink;
    const double leftOut = mid - shrink;
    const double rightIn = mid + shrink;
    const double rightOut = r.right() - shrink;
    const QRectF inner = r.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (pos.x() >= leftIn && pos.x() < leftOut) {
        op = godo_Replace;
        target = item->getCustomizedPageLeft();
        // A replacement marks the half inside the margins; a move marks a bar of the spacing's
        // width, beside the item or centred on the spine.
        indicator = QRectF(inner.left(), inner.top(), mid - inner.left(), inner.height());
    } else if (pos.x() < leftIn) {
        op = godo_moveBefore;
        target = item->getCustomizedPageLeft();
        indicator = QRectF(r.left() - kSpacingHorz, r.top(), kSpacingHorz, r.height());
    } else if (pos.x() >= rightIn && pos.x() < rightOut) {
        op = godo_Replace;
        target = item->getCustomizedPage();
        indicator = QRectF(mid, inner.top(), inner.right() - mid, inner.height());
    } else if (pos.x() >= rightOut) {
        op = godo_moveAfter;
        target = item->getCustomizedPage();
        indicator = QRectF(r.right(), r.top(), kSpacingHorz, r.height());
    } else {
        op = godo_moveAfter;
        target = item->getCustomizedPageLeft();
        indicator = QRectF(mid - kSpacingHorz / 2.0, r.top(), kSpacingHorz, r.height());
    }
}

// ---- item ---------------------------------------------------------------------------

void TQDRguiOverviewAlbumItem::setCustomizedPageLeft(TCustomizedPageBase* page)
{
    if (fCustomizedPageLeft == page)
        return;
    fCustomizedPageLeft = page;
    // An item may have no control; the page is then simply kept.
    if (fCtrl)
        fCtrl->update();
}

TCustomizedPageBase* TQDRguiOverviewAlbumItem::draggedPage()
{
    // Set only while onStartDrag runs the drag, this names the side that was grabbed. Otherwise
    // the right page comes before the left one.
    if (fDraggedPage)
        return fDraggedPage;
    return fPage ? fPage : fCustomizedPageLeft;
}

QString TQDRguiOverviewAlbumItem::getCtrlStyleIdFmx()
{
    if (fPage && fCustomizedPageLeft)
        return QStringLiteral("productoverviewalbumopen");
    if (fCustomizedPageLeft)
        return QStringLiteral("productoverviewalbumback");
    return QStringLiteral("productoverviewalbumfront");
}

QSizeF TQDRguiOverviewAlbumItem::GetOverviewSize(const QSizeF& room)
{
    TCustomizedPageBase* right = fPage;
    TCustomizedPageBase* left = fCustomizedPageLeft;
    if (!right && !left)
        return QSizeF(0, 0);
    float w = float(room.width());
    float h = float(room.height());
    if (right && left) {
        // The widths add up but only the right page's height is used, so both pages are taken to
        // be equally high.
        TImageTools::AspectRatioSizeCoerceF(w, h, float(right->PageWidth() + left->PageWidth()),
                                            float(right->PageHeight()));
    } else {
        TCustomizedPageBase* page = right ? right : left;
        // Half the room keeps a single page at the scale of a pair. In a room of 400 x 240 with
        // pages of 200 x 200, a pair fits 400 x 200 and a single page 200 x 200.
        w /= 2;
        TImageTools::AspectRatioSizeCoerceF(w, h, float(page->PageWidth()), float(page->PageHeight()));
    }
    return QSizeF(w, h);
}

QString TQDRguiOverviewAlbumItem::titleText()
{
    TCustomizedPageBase* any = fPage ? fPage : fCustomizedPageLeft;
    auto* book = any ? qobject_cast<TAlbumProduct*>(any->Product()) : nullptr;
    if (!book)
        return QString();
    // Both sides give the number of the even page: right page 5 gives 4, the same as left page 4.
    const int n = fPage ? fPage->PageNum() - 1 : fCustomizedPageLeft->PageNum();
    return book->DoublePageLabel(n, plm_short);
}

TCustomizedPageBase* TQDRguiOverviewAlbumItem::pageAt(const QPointF& pos)
{
    if (!getCtrlStyleDoublePage())
        return fPage ? fPage : fCustomizedPageLeft;
    // The item's place, not its control's: an item out of view has none.
    const double half = fList->itemRect(this).width() / 2.0;
    // Here pos counts from the item's own left edge, unlike in onDragTargetCalc, where it is
    // compared with the item's place in the list. For a width of 240, x = 119 is left and 120 is
    // right.
    return pos.x() < half ? fCustomizedPageLeft : fPage;
}

void TQDRguiOverviewAlbumItem::onTouch(TCustomizedPageBase* page)
{
    IMainFrame* main = fList->mainFrame();
    // Stored before either branch runs, so the listener or the step being opened can already read
    // it. No page asks for 0.
    WorkflowDataAlbum(main)->setAskedPageNum(page ? page->PageNum() : 0);
    if (fList->fItemNotif)
        fList->fItemNotif->OnOverviewItemClick();
    else
        main->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignAlbum")), true);
}

// ---- control --------------------------------------------------------------------------

QRectF TQDRguiOverviewAlbumItemCtrl::drawRectLeft() const
{
    const QRectF r = drawRect();
    return QRectF(r.left(), r.top(), r.width() / 2, r.height());
}

QRectF TQDRguiOverviewAlbumItemCtrl::drawRectRight() const
{
    const QRectF r = drawRect();
    return QRectF(r.center().x(), r.top(), r.width() / 2, r.height());
}

void TQDRguiOverviewAlbumItemCtrl::onImgPainting(QPainter& painter)
{
    auto* item = static_cast<TQDRguiOverviewAlbumItem*>(fItem);
    if (!item->getCtrlStyleDoublePage()) {
        paintPage(painter, item->getCustomizedPage() ? item->getCustomizedPage() : item->getCustomizedPageLeft(),
                  drawRect(), fBmpCacheLastGood);
        return;
    }
    // A failure on the left page is traced and the right page and the spine are still painted. A
    // failure on the right page goes on to the caller.
    try {
        paintPage(painter, item->getCustomizedPageLeft(), drawRectLeft(), fBmpCacheLastGoodLeft);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiOverviewBaseItemCtrl.onFmxImgPaintingLeft"), &e);
    }
    paintPage(painter, item->getCustomizedPage(), drawRectRight(), fBmpCacheLastGood);
    // The spine.
    const QRectF r = drawRect();
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void TQDRguiOverviewAlbumItemCtrl::bitmapsForget()
{
    TQDRguiOverviewBaseItemCtrl::bitmapsForget();
    // The left page has its own cached image; it must go with the other, or the left half could
    // keep an outdated picture.
    fBmpCacheLastGoodLeft = QImage();
}

bool TQDRguiOverviewAlbumItemCtrl::onStartDrag(const QPointF& pos)
{
    auto* item = static_cast<TQDRguiOverviewAlbumItem*>(fItem);
    TCustomizedPageBase* page = item->pageAt(pos);
    const QSizeF size = item->getCtrlStyleDoublePage() ? drawRectLeft().size() : drawRect().size();
    const QImage image = pageBitmap(page, size);
    if (!page || image.isNull())
        return false;
    // draggedPage() reads this during BeginDrag. It is reset on both ways out, exceptions
    // included, or later calls would go on naming this page.
    item->fDraggedPage = page;
    try {
        fItem->List()->mainFrame()->BeginDrag(this, image);
    } catch (...) {
        item->fDraggedPage = nullptr;
        throw;
    }
    item->fDraggedPage = nullptr;
    return true;
}

// ---- step ---------------------------------------------------------------------------

void TCtrlOverviewAlbum::OnOpen(IMainFrame* mainFrame)
{
    TCtrlOverviewBase::OnOpen(mainFrame);
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    if (!album->getCurrentAlbumProduct() && album->getChoiceAlbumProductList().Count() > 0) {
        // A road that reaches the overview without a chosen book (no size
        // step on it) still gets a book: the shop's first one.
        TChoiceAlbumProduct* choice = album->getChoiceAlbumProductList()[0];
        TAlbumProduct* book = fMain->GetOrder()->AlbumProductAdd(choice->fAlbum, 1);
        // The loop does not stop at the first default: if several ranges are marked, the last one
        // wins; if none is, the book keeps its own.
        for (const TChoiceBackgroundRange& range : choice->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        album->setCurrentAlbumProduct(book);
        // Only the unset value is replaced, so an earlier choice stays.
        if (album->GetNbFramesPerPage() == TAlbumProduct::afpp_noop)
            album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    }
    // Comes after the book is chosen and before the list is made, so that a book just added has
    // pages to show.
    album->BuildAlbumIfEmpty();
    // The page count step shows only for a current book with a variable number of pages. There may
    // be no book at all when the shop offers none.
    fMain->setWorkflowStepVisible(TWorkflowStepClasses::Step(QStringLiteral("TCtrlAlbumPagesCount")),
                                  album->getCurrentAlbumProduct() && album->hasVariablePagesCount());
    titlesSet(ltxtBookOverview.Text(), ltxtCompleteBook.Text());
    fAlbumOverviewList = new TQDRguiOverviewAlbumList(nullptr, fMain);
    overviewListPlace(fAlbumOverviewList);
    fAlbumOverviewList->UpdateControlList();
    subTitleForLongTap(fAlbumOverviewList);
    fMain->setWorkflowStepNextMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOverviewAlbum")));
}

void TCtrlOverviewAlbum::OnClose()
{
    // The base closes while OverviewList() still returns the list; clearing the pointer afterwards
    // keeps later calls away from it.
    TCtrlOverviewBase::OnClose();
    fAlbumOverviewList = nullptr;
}

void TCtrlOverviewAlbum::OnGetTopBarTitle(QString& text)
{
    text = ltxtBookOverview.Text();
}

void TCtrlOverviewAlbum::ButtonRemoveAllClick()
{
    // The callback captures the main frame instead of this, so it does not depend on the step
    // still existing when the customer confirms.
    IMainFrame* main = fMain;
    removeAllConfirm([main] { WorkflowDataAlbum(main)->removeAllPhotos(); });
}

void TCtrlOverviewAlbum::ButtonAutofillClick()
{
    WorkflowDataAlbum(fMain)->autofillUserFrames(true);
    // The pages are only drawn again, the items are not refilled. Without an open list the
    // autofill alone takes place.
    if (fAlbumOverviewList)
        fAlbumOverviewList->repaintPages();
}

TQDRguiOverviewBaseList* TCtrlOverviewAlbum::OverviewList() const
{
    return fAlbumOverviewList;
}
