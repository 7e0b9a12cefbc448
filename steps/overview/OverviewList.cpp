/*
 * Shows pages as a strip of thumbnails, gives a widget only to those in or near the view, and
 * turns presses into clicks, scrolls or page drags. Items keep the page and selection; their
 * controls come from a shared reserve and go back when they scroll away. A refill runs
 * refillStart, itemByPath for each page, then refillEnd, which lays out the rectangles and hands
 * out controls. A drag starts in a control, which registers with the list; the list then finds the
 * target from the rectangles, scrolls at the edges and changes the product on a drop. The refill
 * after a drop is queued, because the control the drag started from must outlive the drag.
 */
#include "steps/overview/OverviewList.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/image/ImageTools.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/Product.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "platform/gui/StyleLookup.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <QDragMoveEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>
#include <cmath>

// ---- item -------------------------------------------------------------------------

TQDRguiOverviewBaseItem::TQDRguiOverviewBaseItem(TQDRguiOverviewBaseList* list, const QString& key)
    : fList(list), fKey(key)
{
}

// Deletes the control the item still holds. refillEnd clears the pointer first, so there only the
// item goes and its control lives on in the reserve.
TQDRguiOverviewBaseItem::~TQDRguiOverviewBaseItem()
{
    delete fCtrl;
}

// Borrows a control the first time the item comes into the area and keeps it until
// onItemPaintHidden gives it back. The control is placed before it is shown, so it never appears
// at its previous owner's position.
void TQDRguiOverviewBaseItem::onItemPaint(const QRect& rect)
{
    // A dragged item that scrolls back into view owes no control at the end of the drag.
    fIsItemInDragHidden = false;
    if (!fCtrl)
        fCtrl = fList->createItemControl(this);
    if (fCtrl->geometry() != rect)
        fCtrl->setGeometry(rect);
    fCtrl->applyStyle();
    if (fCtrl->isHidden())
        fCtrl->show();
}

void TQDRguiOverviewBaseItem::onItemPaintHidden()
{
    if (!fCtrl)
        return;
    if (fIsItemInDrag) {
        // The drag runs from this control: it stays until the drag ends.
        fIsItemInDragHidden = true;
        return;
    }
    TQDRguiOverviewBaseItemCtrl* ctrl = fCtrl;
    // Cleared before the hand-over: the next item may take this control from the reserve, and two
    // items must not point to the same one.
    fCtrl = nullptr;
    fList->reserveItemControl(ctrl);
}

// The selection lives in the item and the control only mirrors it, so an item out of view can be
// selected too; Attach copies the state when a control arrives.
void TQDRguiOverviewBaseItem::setSelected(bool selected)
{
    if (fSelected == selected)
        return;
    fSelected = selected;
    if (fCtrl) {
        // Qt does not restyle a widget by itself when a dynamic property changes, hence the
        // repolish before the repaint.
        fCtrl->setProperty("IsSelected", selected);
        platform::repolish(fCtrl);
        fCtrl->update();
    }
}

// The same pointer does nothing here, even if the content of the page has changed. The repaint for
// that case comes from refillEnd or repaintPages.
void TQDRguiOverviewBaseItem::setCustomizedPage(TCustomizedPageBase* page)
{
    if (fPage == page)
        return;
    fPage = page;
    if (fCtrl)
        fCtrl->update();
}

// Extends the style name by how the strip shows the item. A monthly calendar with descriptions
// gives "productsizecalendarmonthly.ow.desc".
QString TQDRguiOverviewBaseItem::getCtrlStyleIdMem()
{
    QString id = getCtrlStyleIdFmx() + QStringLiteral(".ow");
    if (fList->fShowDesc)
        id += QStringLiteral(".desc");
    return id;
}

// An item of this kind shows one page, so the position does not matter.
TCustomizedPageBase* TQDRguiOverviewBaseItem::pageAt(const QPointF&)
{
    return getCustomizedPage();
}

// ---- item control -------------------------------------------------------------------

TQDRguiOverviewBaseItemCtrl::TQDRguiOverviewBaseItemCtrl(TQDRguiOverviewBaseItem* item, QWidget* parent)
    : QWidget(parent), fList(item->List()), fItem(item)
{
    setCursor(Qt::PointingHandCursor);
    fLongTapTimer.setSingleShot(true);
    // A hold starts the drag from where the press began. The flags are tested again, so that a
    // press that has meanwhile become a scroll or ended starts nothing.
    connect(&fLongTapTimer, &QTimer::timeout, this, [this] {
        guarded("TQDRguiOverviewBaseItemCtrl.LongTapTimer", [this] {
            if (fItem && (fDragLongTapPending || fCheckDrag))
                startDrag(fDragInitialPos);
        });
    });
}

// The cache was given this control as a user of bitmaps and must forget the pointer. Exceptions
// are caught because one leaving a destructor would end the program. The list must still be alive
// here, since its main frame is asked for.
TQDRguiOverviewBaseItemCtrl::~TQDRguiOverviewBaseItemCtrl()
{
    fLongTapTimer.stop();
    try {
        if (IMainFrame* main = fList->mainFrame())
            main->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiOverviewBaseItemCtrl.FreeStyle"), &e);
    }
}

// Takes the rules at the press, so that they stay the same for the whole gesture even if the mode
// of the frame changes meanwhile.
void TQDRguiOverviewBaseItemCtrl::dragRulesCopy()
{
    // A control attached while a drag is running must ignore the mouse like those setItemInDrag
    // has already switched off.
    setAttribute(Qt::WA_TransparentForMouseEvents, fList->CtrlInDrag() != nullptr);
    fbDragEnabled = fList->fDragEnabled;
    fbDragVertOk = fList->dragVertOk();
    fbDragHorzOk = fList->dragHorzOk();
}

// Completes a control for its item, whether it is new or from the reserve. Leftovers of an earlier
// gesture are dropped, and the list's present drag rules are taken over.
void TQDRguiOverviewBaseItemCtrl::Attach(TQDRguiOverviewBaseItem* item)
{
    fItem = item;
    fCheckDrag = fCheckClick = fDragLongTapPending = false;
    dragRulesCopy();
    // A control that never had the property reads as not selected, so the costly repolish runs
    // only when the state really differs.
    if (property("IsSelected").toBool() != item->IsSelected()) {
        setProperty("IsSelected", item->IsSelected());
        platform::repolish(this);
    }
    applyStyle();
    update();
}

// Leaves the control hidden, without item, timer or picture, ready for another item. With fItem
// null the paint and mouse handlers return at once, so late events find nothing to work on.
void TQDRguiOverviewBaseItemCtrl::Detach()
{
    fLongTapTimer.stop();
    fCheckDrag = fCheckClick = fDragLongTapPending = false;
    fInDrag = false;
    hide();
    bitmapsForget();
    fItem = nullptr;
    // The renderings it waited for and the claims on the old page's bitmaps
    // go, so that the cache may free what is out of view.
    try {
        if (IMainFrame* main = fList->mainFrame())
            main->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiOverviewBaseItemCtrl.Detach"), &e);
    }
}

// The last picture belongs to the old page. If it stayed, the next item would show a wrong page
// until its own rendering arrived.
void TQDRguiOverviewBaseItemCtrl::bitmapsForget()
{
    fBmpCacheLastGood = QImage();
}

void TQDRguiOverviewBaseItemCtrl::applyStyle()
{
    if (!fItem)
        return;
    const QString style = fItem->getCtrlStyleIdFmx();
    if (platform::styleLookup(this) != style)
        platform::setStyleLookup(this, style);
}

// Takes off what relayout added to the size of the thumbnail: a margin on each side and, with
// descriptions, the title height. The limit of zero keeps a very small control from giving a
// negative size.
QRectF TQDRguiOverviewBaseItemCtrl::drawRect() const
{
    const double m = TQDRguiOverviewBaseList::kMargin;
    const double title = fList->fShowDesc ? TQDRguiOverviewBaseList::kTitleHeight : 0;
    return QRectF(m, m, std::max(0.0, width() - 2 * m), std::max(0.0, height() - 2 * m - title));
}

// Starts exactly where drawRect ends when descriptions are shown, so the text never covers the
// page.
QRectF TQDRguiOverviewBaseItemCtrl::titleRect() const
{
    const double m = TQDRguiOverviewBaseList::kMargin;
    return QRectF(m, height() - m - TQDRguiOverviewBaseList::kTitleHeight, width() - 2 * m,
                  TQDRguiOverviewBaseList::kTitleHeight);
}

// Gives the picture of the page at this size, or a null image while there is none. Null means "not
// yet" to the callers: paintPage falls back on the last good picture, and onStartDrag reports that
// the drag cannot begin.
QImage TQDRguiOverviewBaseItemCtrl::pageBitmap(TCustomizedPageBase* page, const QSizeF& size)
{
    IMainFrame* main = fList->mainFrame();
    // Whole pixels are asked for: 120.4 becomes 120, and a side under half a pixel becomes 0 and
    // gives no picture.
    const int w = int(std::lround(size.width()));
    const int h = int(std::lround(size.height()));
    if (!page || !main || w <= 0 || h <= 0)
        return {};
    // The control is passed along as the one to tell; OnOrderBitmapLoaded then repaints, and the
    // paint asks again.
    std::shared_ptr<IOrderBitmap> bmp = main->BitmapCache(page, w, h, obm_sizeMax);
    if (!bmp || !bmp->IsBitmapLoaded(fList->bitmapTaskQueue(), this, false))
        return {};
    std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
    if (!bitmap || !bitmap->Data())
        return {};
    return bitmap->Data()->Image();
}

// lastGood is both read and written: a new picture replaces it, otherwise the old one is stretched
// to the rectangle. When a thumbnail grows from 100 to 150 pixels, the 100 pixel picture is shown
// enlarged until the sharper one is ready.
void TQDRguiOverviewBaseItemCtrl::paintPage(QPainter& painter, TCustomizedPageBase* page, const QRectF& rect,
                                            QImage& lastGood)
{
    if (!page)
        return;
    // A white sheet under the page, so that a blank page still shows.
    painter.fillRect(rect, Qt::white);
    painter.setPen(QColor(0, 0, 0, 40));
    // With a thin pen Qt draws the right and bottom edges one pixel outside the rectangle; the
    // shorter rectangle keeps the frame on the sheet.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QImage image = pageBitmap(page, rect.size());
    if (!image.isNull())
        lastGood = image;
    if (lastGood.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, lastGood);
}

void TQDRguiOverviewBaseItemCtrl::onImgPainting(QPainter& painter)
{
    paintPage(painter, fItem->getCustomizedPage(), drawRect(), fBmpCacheLastGood);
}

// The start and end calls to the cache enclose all use of bitmaps, and the end call must also come
// after a failure, so the handler repeats it. The exception stays here because Qt does not support
// exceptions passing through its event handling.
void TQDRguiOverviewBaseItemCtrl::paintEvent(QPaintEvent*)
{
    if (!fItem)
        return;
    IMainFrame* main = fList->mainFrame();
    try {
        if (main)
            main->BitmapCacheCtrlStartUse(this);
        QPainter painter(this);
        if (property("IsSelected").toBool())
            painter.fillRect(rect(), QColor(0xD2, 0xE3, 0xFC));
        onImgPainting(painter);
        if (fList->fShowDesc) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(titleRect(), Qt::AlignCenter, fItem->titleText());
        }
        painter.end();
        if (main)
            main->BitmapCacheCtrlEndUse(this, true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TQDRguiOverviewBaseItemCtrl.onFmxImgPainting"), &e);
        try {
            if (main)
                main->BitmapCacheCtrlEndUse(this, true);
        } catch (...) {
        }
    }
}

// The bitmap passed in is ignored. The repaint asks the cache again for the page and size the
// control has by then, which may have changed since the request.
void TQDRguiOverviewBaseItemCtrl::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    update();
}

// Opens a gesture that can still become a click, a drag by moving or a drag by holding; MouseMove
// and MouseUp rule them out one by one.
void TQDRguiOverviewBaseItemCtrl::MouseDown(const QPointF& pos)
{
    if (!fItem)
        return;
    dragRulesCopy();
    fDragInitialPos = pos;
    fPressScreenOrigin = mapToGlobal(QPoint(0, 0));
    fCheckDrag = true;
    fCheckClick = true;
    fDragLongTapPending = false;
    // If a direction is closed to dragging, holding still becomes a way to start. If both are
    // open, moving is enough and no timer is needed.
    if (fbDragEnabled && (!fbDragVertOk || !fbDragHorzOk)) {
        fDragLongTapPending = true;
        fLongTapTimer.start(kLongTapMs);
    }
}

void TQDRguiOverviewBaseItemCtrl::MouseMove(const QPointF& pos)
{
    if (!fItem)
        return;
    // The position on screen is compared, not the one in the strip: a scroll moves the control
    // itself, while pos alone may hardly change.
    if (mapToGlobal(QPoint(0, 0)) != fPressScreenOrigin) {
        // The strip scrolled under the finger: this press is a scroll.
        fLongTapTimer.stop();
        fCheckDrag = fCheckClick = fDragLongTapPending = false;
        return;
    }
    if (!fbDragEnabled || !fCheckDrag)
        return;
    const QPointF d = pos - fDragInitialPos;
    // Beyond this distance the press is neither a click nor a hold, but fCheckDrag stays set, so
    // it can still grow into a drag.
    if (std::abs(d.x()) > kClickCancelPx || std::abs(d.y()) > kClickCancelPx) {
        fLongTapTimer.stop();
        fCheckClick = false;
        fDragLongTapPending = false;
    }
    // Each axis counts only if it is open. In a vertical strip scrolled by touch, moving sideways
    // starts a drag at once, while moving up or down is left to the scrolling.
    if ((std::abs(d.y()) > kDragStartPx && fbDragVertOk) || (std::abs(d.x()) > kDragStartPx && fbDragHorzOk))
        startDrag(fDragInitialPos);
}

// A click needs a release inside the control and a press that was not used for a drag or a scroll.
// The timer stops first, so that no hold fires after the finger is gone.
void TQDRguiOverviewBaseItemCtrl::MouseUp(const QPointF& pos)
{
    fLongTapTimer.stop();
    fDragLongTapPending = false;
    fCheckDrag = false;
    if (fItem && fCheckClick && rect().contains(pos.toPoint())) {
        fCheckClick = false;
        fItem->onTouch(fItem->pageAt(pos));
    }
    fCheckClick = false;
}

// Registers the control with the list for as long as onStartDrag runs; its return counts as the
// end of the drag. Both flags for click and drag are dropped at once, so that the release at the
// end opens no page.
void TQDRguiOverviewBaseItemCtrl::startDrag(const QPointF& pos)
{
    fLongTapTimer.stop();
    fCheckClick = false;
    fCheckDrag = false;
    // A drag already running from this control must not be started a second time by the timer or
    // by another move.
    if (fInDrag || !fItem)
        return;
    fInDrag = true;
    TQDRguiOverviewBaseList* list = fList;
    try {
        list->setItemInDrag(this);
        if (!onStartDrag(pos)) {
            // The page is still being rendered: try again while the finger stays.
            fCheckDrag = true;
            // The timer tries again until the picture is there. MouseUp, a scroll or Detach stops
            // it.
            fDragLongTapPending = true;
            fLongTapTimer.start(kLongTapRetryMs);
        }
    } catch (...) {
        // The list must be released before the exception goes on, or it would refuse each later
        // drag as "already in drag".
        list->setItemInDrag(nullptr);
        fInDrag = false;
        throw;
    }
    // This runs after a start that was only put off as well, so the retry finds neither fInDrag
    // nor the list's fCtrlInDrag set.
    list->setItemInDrag(nullptr);
    fInDrag = false;
}

bool TQDRguiOverviewBaseItemCtrl::onStartDrag(const QPointF& pos)
{
    TCustomizedPageBase* page = fItem->draggedPage();
    // The same size as for painting, so a page already drawn in this control can usually be
    // dragged without waiting for a rendering.
    const QImage image = pageBitmap(page, drawRect().size());
    if (image.isNull())
        return false;
    fList->mainFrame()->BeginDrag(this, image);
    return true;
}

void TQDRguiOverviewBaseItemCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    guarded("TQDRguiOverviewBaseItemCtrl.MouseDown", [&] { MouseDown(event->position()); });
}

void TQDRguiOverviewBaseItemCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    guarded("TQDRguiOverviewBaseItemCtrl.MouseMove", [&] { MouseMove(event->position()); });
}

void TQDRguiOverviewBaseItemCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    guarded("TQDRguiOverviewBaseItemCtrl.MouseUp", [&] { MouseUp(event->position()); });
}

// ---- list ---------------------------------------------------------------------------

TQDRguiOverviewBaseList::TQDRguiOverviewBaseList(QWidget* parent, IMainFrame* mainFrame)
    : QWidget(parent), fMainFrame(mainFrame)
{
    // Drops arrive at the list, which finds the item by its rectangles, so a gap between two pages
    // works as a target too.
    setAcceptDrops(true);
    fDragAutoScrollTimer.setInterval(kAutoScrollMs);
    connect(&fDragAutoScrollTimer, &QTimer::timeout, this,
            [this] { guarded("TQDRguiOverviewBaseList.dragAutoScroll", [this] { onDragAutoScroll(); }); });
}

// Deletes the controls while the members of the list still exist. Left to Qt's removal of child
// widgets, they would go after those members, yet their destructors still ask the list for the
// main frame.
TQDRguiOverviewBaseList::~TQDRguiOverviewBaseList()
{
    updateTaskCancel();
    fDragAutoScrollTimer.stop();
    if (QScrollArea* box = ScrollBox())
        box->viewport()->removeEventFilter(this);
    // The rectangles and the order hold bare pointers to the items that fItems owns, so they go
    // first.
    fItemRects.clear();
    fOrder.clear();
    fItems.clear();
    for (TQDRguiOverviewBaseItemCtrl* ctrl : fListItemReserve)
        delete ctrl;
    fListItemReserve.clear();
    delete fDragTargetPanel;
}

void TQDRguiOverviewBaseList::UpdateControlList()
{
    if (std::shared_ptr<TWorkflowDataProductBase> data = workflowDataProduct())
        data->UpdateControlList(this);
}

// Matches the items to the pages of the product and keeps those whose key comes up again, with
// their selection and control. Without a product nothing is marked as seen, and the strip empties
// except for an item being dragged.
void TQDRguiOverviewBaseList::fillFromProduct(TProduct* product)
{
    refillStart();
    // Items stand for page numbers, so after a reordering they stay and receive other pages. The
    // padding makes text order follow number order for two digits: "02" comes before "10", while
    // "2" would come after it.
    if (product && product->GetPagesList())
        for (TCustomizedPageBase* page : *product->GetPagesList())
            itemByPath(QString::asprintf("%02d", page->PageNum()))->setCustomizedPage(page);
    refillEnd();
}

// Finds or creates the item and marks it as seen. A new item enters the order, and so the layout,
// only with refillEnd.
TQDRguiOverviewBaseItem* TQDRguiOverviewBaseList::itemByPath(const QString& key)
{
    auto it = fItems.find(key);
    if (it == fItems.end()) {
        std::unique_ptr<TQDRguiOverviewBaseItem> item(createItem(key));
        it = fItems.emplace(key, std::move(item)).first;
    }
    it->second->fSeen = true;
    return it->second.get();
}

void TQDRguiOverviewBaseList::refillStart()
{
    for (auto& [key, item] : fItems)
        item->fSeen = false;
}

// Removes the items the refill did not name and rebuilds the order from the rest. If 01 to 04
// exist and only 01 to 03 were named, 04 goes and its control returns to the reserve. Rectangles
// of removed items remain until relayout clears them, so nothing before that may use them.
void TQDRguiOverviewBaseList::refillEnd()
{
    fOrder.clear();
    for (auto it = fItems.begin(); it != fItems.end();) {
        // The dragged item stays even if it was not named, because the drag runs from its control.
        if (!it->second->fSeen && !(fCtrlInDrag && it->second->fCtrl == fCtrlInDrag)) {
            if (TQDRguiOverviewBaseItemCtrl* ctrl = it->second->fCtrl) {
                // Without this the destructor of the item would delete the control that has just
                // gone to the reserve.
                it->second->fCtrl = nullptr;
                reserveItemControl(ctrl);
            }
            it = fItems.erase(it);
        } else {
            fOrder.push_back(it->second.get());
            ++it;
        }
    }
    for (TQDRguiOverviewBaseItem* item : fOrder)
        if (item->fCtrl)
            item->fCtrl->update();
    // No width equals -1, so until relayout has finished, a resize of a vertical strip counts as a
    // change of width.
    fLayoutWidth = -1;
    relayout();
}

TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewBaseList::createControl(TQDRguiOverviewBaseItem* item)
{
    return controlShown(new TQDRguiOverviewBaseItemCtrl(item, this));
}

// Hides the control explicitly, since Qt would otherwise show it along with a list that is not
// visible yet, before onItemPaint has placed it.
TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewBaseList::controlShown(TQDRguiOverviewBaseItemCtrl* ctrl)
{
    ctrl->hide();
    return ctrl;
}

// Prefers a control from the reserve, so the number created follows what fits in the view and not
// the number of pages. New ones pass through Attach too and get the selection and drag rules the
// same way.
TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewBaseList::createItemControl(TQDRguiOverviewBaseItem* item)
{
    TQDRguiOverviewBaseItemCtrl* ctrl = nullptr;
    if (!fListItemReserve.empty()) {
        ctrl = fListItemReserve.back();
        fListItemReserve.pop_back();
    } else {
        ctrl = createControl(item);
        ++fControlsCreated;
    }
    ctrl->Attach(item);
    return ctrl;
}

// The item must already have given up its pointer. Detach comes first, so the reserve holds only
// hidden controls without an item.
void TQDRguiOverviewBaseList::reserveItemControl(TQDRguiOverviewBaseItemCtrl* ctrl)
{
    ctrl->Detach();
    fListItemReserve.push_back(ctrl);
}

int TQDRguiOverviewBaseList::ControlsAttached() const
{
    int n = 0;
    for (TQDRguiOverviewBaseItem* item : fOrder)
        if (item->Control())
            ++n;
    return n;
}

// Without a scroll box the whole list counts as visible. The area is in the coordinates of the
// list, like the item rectangles it is compared with.
QRect TQDRguiOverviewBaseList::controlArea() const
{
    if (!ScrollBox())
        return rect();
    QWidget* view = ScrollBox()->viewport();
    // The list must lie inside the viewport for this mapping. Scrolled down by 500 pixels, the
    // visible part starts at 500 in the list.
    const QRect visible(mapFrom(view, QPoint(0, 0)), view->size());
    // A margin of a quarter of the view (at least 100 pixels) on each side
    // along the scrolling axis: a short scroll finds its pages drawn.
    if (fScrollHorizontal) {
        const int m = std::max(100, visible.width() / 4);
        return visible.adjusted(-m, 0, m, 0);
    }
    // A view 800 pixels high gets 200 on each side; one 300 high gets 100, since a quarter would
    // be only 75.
    const int m = std::max(100, visible.height() / 4);
    return visible.adjusted(0, -m, 0, m);
}

// Hands controls out and takes them back according to the view; it runs after a layout, a scroll,
// a change of the view or the end of a drag.
void TQDRguiOverviewBaseList::updateVisibleControls()
{
    // A call that arrives during the hand-over returns at once, so the reserve and the items are
    // not changed in the middle of the loops.
    if (fUpdatingControls)
        return;
    fUpdatingControls = true;
    try {
        const QRect area = controlArea();
        std::vector<std::pair<TQDRguiOverviewBaseItem*, QRect>> shown;
        // First the items that leave, so that those that come take their controls.
        for (TQDRguiOverviewBaseItem* item : fOrder) {
            auto it = fItemRects.find(item);
            const QRect r = it != fItemRects.end() ? it->second : QRect();
            if (!r.isEmpty() && r.intersects(area))
                shown.emplace_back(item, r);
            else
                item->onItemPaintHidden();
        }
        for (auto& [item, r] : shown)
            item->onItemPaint(r);
    } catch (...) {
        // Were the flag left set, each later call would return at once and scrolling would bring
        // up no more pages.
        fUpdatingControls = false;
        throw;
    }
    fUpdatingControls = false;
}

void TQDRguiOverviewBaseList::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A scroll box scrolls by moving the list.
    guarded("TQDRguiOverviewBaseList.Scroll", [this] { updateVisibleControls(); });
}

bool TQDRguiOverviewBaseList::eventFilter(QObject* watched, QEvent* event)
{
    // A view that grows uncovers pages although the list itself may neither move nor change size.
    if (ScrollBox() && watched == ScrollBox()->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        guarded("TQDRguiOverviewBaseList.ViewResize", [this] { updateVisibleControls(); });
    return QWidget::eventFilter(watched, event);
}

// In percent: 150 makes relayout scale by 1.5. Without a main frame or with a value of zero or
// less it is 100, so thumbnails never vanish.
float TQDRguiOverviewBaseList::GetThumbnailsFactor()
{
    const float factor = fMainFrame ? fMainFrame->GetThumbnailsOvwFactor() : 100;
    return factor > 0 ? factor : 100;
}

// Moves the event filter from the old viewport to the new one. Null is allowed and leaves a list
// without scrolling. Nothing is laid out here, so the new direction takes effect with the next
// relayout.
void TQDRguiOverviewBaseList::setScrollBox(QScrollArea* box, bool horizontal)
{
    if (QScrollArea* old = ScrollBox())
        old->viewport()->removeEventFilter(this);
    fScrollBox = box;
    fScrollHorizontal = horizontal;
    if (box)
        box->viewport()->installEventFilter(this);
}

// Works out a rectangle for each item in the order and then sets the size of the list. It has to
// run whenever the items, the factor, the descriptions or the direction change.
void TQDRguiOverviewBaseList::relayout()
{
    // Item sizes: the largest item scaled by the thumbnail factor, less the
    // margins, gives the room of the page.
    const double factor = GetThumbnailsFactor() / 100.0;
    const double m = kMargin;
    const double title = fShowDesc ? kTitleHeight : 0;
    QSizeF maxSize = fMaxItemSize * factor;
    if (fScrollHorizontal && ScrollBox()) {
        // One line as high as the box.
        const double h = std::max(40, ScrollBox()->viewport()->height() - 4);
        // Keeps the proportions at the height of the box: a largest item of 200 by 100 in a view
        // 154 high becomes 300 by 150. Width and height both contain the factor, so it cancels out
        // and the box alone decides the size.
        maxSize = QSizeF(maxSize.width() * h / std::max(1.0, maxSize.height()), h);
    }
    const QSizeF room(std::max(30.0, maxSize.width() - 2 * m), std::max(30.0, maxSize.height() - 2 * m - title));
    std::vector<QSize> sizes;
    sizes.reserve(fOrder.size());
    for (TQDRguiOverviewBaseItem* item : fOrder) {
        QSizeF thumb = item->GetOverviewSize(room);
        // Rounded up, so that drawRect never has less room than the thumbnail needs.
        sizes.emplace_back(int(std::ceil(thumb.width() + 2 * m)), int(std::ceil(thumb.height() + 2 * m + title)));
    }
    fItemRects.clear();
    if (fScrollHorizontal) {
        int x = kSpacingHorz / 2;
        int h = 0;
        for (size_t i = 0; i < fOrder.size(); ++i) {
            fItemRects[fOrder[i]] = QRect(QPoint(x, 0), sizes[i]);
            x += sizes[i].width() + kSpacingHorz;
            h = std::max(h, sizes[i].height());
        }
        // The items are centred in a second pass, because the greatest height is known only after
        // the first.
        for (auto& [item, r] : fItemRects)
            r.moveTop((h - r.height()) / 2);
        setMinimumSize(x, h);
        resize(std::max(x, ScrollBox() ? ScrollBox()->viewport()->width() : x), h);
    } else {
        // Lines that wrap at the width, each centred.
        const int width = std::max(1, this->width());
        int y = 0;
        size_t i = 0;
        // Fills each line as far as it goes. At a width of 500, with items 180 wide and a spacing
        // of 10, two take 370; a third would need 560 and starts the next line, and the first line
        // begins at 65.
        while (i < fOrder.size()) {
            size_t end = i;
            int lineWidth = 0;
            int lineHeight = 0;
            while (end < fOrder.size()) {
                const int w = sizes[end].width() + (end > i ? kSpacingHorz : 0);
                // The first item of a line is taken even if it is wider than the list; otherwise
                // the loop would never advance.
                if (end > i && lineWidth + w > width)
                    break;
                lineWidth += w;
                lineHeight = std::max(lineHeight, sizes[end].height());
                ++end;
            }
            int x = std::max(0, (width - lineWidth) / 2);
            for (size_t k = i; k < end; ++k) {
                fItemRects[fOrder[k]] = QRect(QPoint(x, y + (lineHeight - sizes[k].height()) / 2), sizes[k]);
                x += sizes[k].width() + kSpacingHorz;
            }
            y += lineHeight + kSpacingVert;
            i = end;
        }
        setMinimumHeight(std::max(0, y));
        if (height() < y)
            resize(width, y);
    }
    // Remembered so that resizeEvent can tell a new width from the changes of height made above.
    fLayoutWidth = width();
    updateVisibleControls();
}

void TQDRguiOverviewBaseList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width decides where lines wrap. Reacting to height as well would call relayout
    // again for the height it has just set.
    if (!fScrollHorizontal && width() != fLayoutWidth)
        guarded("TQDRguiOverviewBaseList.Resize", [this] { relayout(); });
}

QRect TQDRguiOverviewBaseList::itemRect(TQDRguiOverviewBaseItem* item) const
{
    auto it = fItemRects.find(item);
    return it != fItemRects.end() ? it->second : QRect();
}

// Qt takes a point and margins around it, so half the item is added to the margins to bring all of
// it into view. An item 200 wide at 400 gives a point near 500 and a margin of 100 plus xmargin.
// An item without a rectangle is ignored.
void TQDRguiOverviewBaseList::ensureItemVisible(TQDRguiOverviewBaseItem* item, int xmargin, int ymargin)
{
    const QRect r = itemRect(item);
    if (!ScrollBox() || r.isEmpty())
        return;
    // The box scrolls in the list's coordinates.
    ScrollBox()->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + xmargin, r.height() / 2 + ymargin);
}

TQDRguiOverviewBaseItem* TQDRguiOverviewBaseList::itemAt(const QPointF& pos) const
{
    // The gaps belong to their nearest item, so that a point between two
    // pages still finds where to insert.
    for (const auto& [item, r] : fItemRects)
        if (QRectF(r).adjusted(-kSpacingHorz / 2.0, -kSpacingVert / 2.0, kSpacingHorz / 2.0, kSpacingVert / 2.0)
                .contains(pos))
            return item;
    return nullptr;
}

TQDRguiOverviewBaseItem* TQDRguiOverviewBaseList::itemOfPage(TCustomizedPageBase* page) const
{
    for (TQDRguiOverviewBaseItem* item : fOrder)
        if (item->showsPage(page))
            return item;
    return nullptr;
}

void TQDRguiOverviewBaseList::repaintPages()
{
    for (TQDRguiOverviewBaseItem* item : fOrder)
        if (item->fCtrl)
            item->fCtrl->update();
}

// A queue set on the list itself goes before that of the data source. The result may be null.
TThreadTaskQueueBase* TQDRguiOverviewBaseList::bitmapTaskQueue()
{
    if (fBitmapTaskQueue)
        return fBitmapTaskQueue;
    IWorkflowDataSourcePtr source = fMainFrame ? WorkflowDataSourceOf(fMainFrame) : nullptr;
    return source ? source->getBitmapTaskQueue() : nullptr;
}

// ---- drag rules

namespace {
bool scrollsByTouch(QScrollArea* box)
{
    return box && QScroller::hasScroller(box->viewport());
}
} // namespace

// False does not forbid dragging as long as drags are enabled: it leaves vertical movement to
// scrolling, and the page is then picked up by holding.
bool TQDRguiOverviewBaseList::dragVertOk()
{
    if (!fDragEnabled)
        return false;
    if (ScrollBox() && !fScrollHorizontal) {
        if (scrollsByTouch(ScrollBox()))
            return false;
        // In the touch modes vertical movement counts as scrolling even if no scroller is
        // installed on the view.
        const TKDUseMode mode = fMainFrame ? fMainFrame->KDUseMode() : TKDUseMode::Std;
        if (mode == TKDUseMode::TouchScreen || mode == TKDUseMode::FullTouchScreen)
            return false;
    }
    return true;
}

bool TQDRguiOverviewBaseList::dragHorzOk()
{
    if (!fDragEnabled)
        return false;
    return !(ScrollBox() && fScrollHorizontal && scrollsByTouch(ScrollBox()));
}

// The same condition under which MouseDown starts its hold timer, so a text that explains holding
// can rely on it.
bool TQDRguiOverviewBaseList::dragLongTap()
{
    return fDragEnabled && (!dragVertOk() || !dragHorzOk());
}

// A control begins the drag and null ends it; null without a drag running does no more than reset.
// Only one control can drag at a time, so each start needs its end, also after a failure.
void TQDRguiOverviewBaseList::setItemInDrag(TQDRguiOverviewBaseItemCtrl* ctrl)
{
    if (ctrl && fCtrlInDrag)
        throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.setItemInDrag: already in drag"));
    TQDRguiOverviewBaseItemCtrl* ended = fCtrlInDrag;
    fCtrlInDrag = ctrl;
    bool hiddenEnded = false;
    if (!ctrl) {
        debugTrace(QStringLiteral("TQDRguiOverviewBaseList.setItemInDrag / end drag"));
        if (ended && ended->Item()) {
            // Read before the flags are cleared, and the flags are cleared before
            // updateVisibleControls runs below: with fIsItemInDrag still set, onItemPaintHidden
            // would keep the control once more.
            hiddenEnded = ended->Item()->fIsItemInDragHidden;
            ended->Item()->fIsItemInDrag = false;
            ended->Item()->fIsItemInDragHidden = false;
        }
    } else {
        if (!ctrl->Item())
            throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.setItemInDrag: control without item"));
        ctrl->Item()->fIsItemInDrag = true;
    }
    if (ScrollBox() && QScroller::hasScroller(ScrollBox()->viewport())) {
        // The finger drags the page, not the strip.
        if (ctrl)
            QScroller::scroller(ScrollBox()->viewport())->stop();
        ScrollBox()->viewport()->setProperty("scrollLocked", ctrl != nullptr);
    }
    // During the drag no thumbnail reacts to the mouse. Controls that scroll in later get the same
    // setting from dragRulesCopy.
    for (TQDRguiOverviewBaseItem* item : fOrder)
        if (item->fCtrl)
            item->fCtrl->setAttribute(Qt::WA_TransparentForMouseEvents, ctrl != nullptr);
    if (!ctrl) {
        dragAutoScrollStop();
        indicatorHide();
        // A dragged page scrolled out of view gives its control back now.
        if (hiddenEnded)
            updateVisibleControls();
    }
}

// ---- drop target

bool TQDRguiOverviewBaseList::isPageDroppable(TCustomizedPageBase* dragged, TCustomizedPageBase* target,
                                              TQDRguiOverviewDragOp op)
{
    if (!dragged || !target || target == dragged || !dragged->GetIsMoveable())
        return false;
    if (op != godo_moveBefore && op != godo_Replace && op != godo_moveAfter)
        throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.isPageDroppable: invalid drop operation"));
    if (target->GetIsMoveable())
        return true;
    std::shared_ptr<TWorkflowDataProductBase> data = workflowDataProduct();
    TProduct* product = data ? data->getCurrentProduct() : nullptr;
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    const int it = pages ? pages->IndexOf(target) : -1;
    const int id = pages ? pages->IndexOf(dragged) : -1;
    switch (op) {
    case godo_Replace:
        return false;
    case godo_moveBefore: {
        // A missing page list ends here as well, since both indices are then -1, so the list can
        // be used below.
        if (it < 0 || id < 0)
            throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.isPageDroppableBeforePageNotMoveable: invalid pages"));
        if (it == 0)
            return false;
        TCustomizedPageBase* before = pages->GetItem(it - 1);
        return before != dragged && before->GetIsMoveable();
    }
    case godo_moveAfter: {
        if (it < 0 || id < 0)
            throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.isPageDroppableAfterPageNotMoveable: invalid pages"));
        if (it == pages->Count() - 1)
            return false;
        TCustomizedPageBase* after = pages->GetItem(it + 1);
        return after != dragged && after->GetIsMoveable();
    }
    }
    return false;
}

// Divides the item by width: the middle two thirds mean replacing, the outer sixths inserting
// before or after. An item 120 wide at 300 is replaced between 320 and 400; at 310 the page goes
// before it, at 410 after it. The indicator covers the page or the gap beside it.
void TQDRguiOverviewBaseList::onDragTargetCalc(TQDRguiOverviewBaseItem* item, const QPointF& pos,
                                               TCustomizedPageBase*& target, TQDRguiOverviewDragOp& op,
                                               QRectF& indicator)
{
    const QRectF r = fItemRects.count(item) ? QRectF(fItemRects.at(item)) : QRectF();
    target = item->getCustomizedPage();
    const QRectF inner = r.adjusted(0, kMargin, 0, -kMargin);
    const QRectF replaceZone = inner.adjusted(r.width() / 6, 0, -r.width() / 6, 0);
    if (replaceZone.contains(pos)) {
        op = godo_Replace;
        indicator = r.adjusted(kMargin, 0, -kMargin, 0);
    } else if (pos.x() < replaceZone.left()) {
        op = godo_moveBefore;
        indicator = QRectF(r.left() - kSpacingHorz, r.top(), kSpacingHorz, r.height());
    } else {
        op = godo_moveAfter;
        indicator = QRectF(r.right(), r.top(), kSpacingHorz, r.height());
    }
}

// Works out the target for this position, shows it and tells whether a drop is allowed there. It
// serves each move and the drop itself, so both follow the same rules.
bool TQDRguiOverviewBaseList::dragOverAt(const QPointF& pos)
{
    if (!fCtrlInDrag)
        return false;
    // Comes before the search for an item, so that the strip also scrolls while the page is held
    // over an empty place near the edge.
    dragAutoScrollStart(pos);
    TQDRguiOverviewBaseItem* item = itemAt(pos);
    // Cleared first, so that a refused position does not leave the previous target behind.
    fDragTargetPage = nullptr;
    if (!item) {
        indicatorHide();
        return false;
    }
    TCustomizedPageBase* target = nullptr;
    TQDRguiOverviewDragOp op = godo_Replace;
    QRectF rect;
    onDragTargetCalc(item, pos, target, op, rect);
    if (!fCtrlInDrag->Item() || !isPageDroppable(fCtrlInDrag->Item()->draggedPage(), target, op)) {
        indicatorHide();
        return false;
    }
    fDragTargetPage = target;
    fDragOp = op;
    fDragTargetRect = rect;
    indicatorShow(rect, op == godo_Replace);
    return true;
}

void TQDRguiOverviewBaseList::dragLeaveList()
{
    dragAutoScrollStop();
    indicatorHide();
}

// Calculates the target anew for the place of the drop, since the strip may have scrolled after
// the last move. That may start the edge scrolling again; setItemInDrag stops it when the drag
// ends.
void TQDRguiOverviewBaseList::dragDropAt(const QPointF& pos)
{
    dragAutoScrollStop();
    indicatorHide();
    if (!fCtrlInDrag || !dragOverAt(pos)) {
        indicatorHide();
        return;
    }
    indicatorHide();
    if (fDragTargetPage && fCtrlInDrag->Item())
        onDragDrop(fCtrlInDrag->Item()->draggedPage(), fDragTargetPage, fDragOp);
    fDragTargetPage = nullptr;
}

// True only if both pages are in the current product. A missing product or list gives -1 for both
// and so false.
bool TQDRguiOverviewBaseList::pagesList(TCustomizedPageBase* a, TCustomizedPageBase* b, int& ia, int& ib)
{
    std::shared_ptr<TWorkflowDataProductBase> data = workflowDataProduct();
    TProduct* product = data ? data->getCurrentProduct() : nullptr;
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    ia = pages ? pages->IndexOf(a) : -1;
    ib = pages ? pages->IndexOf(b) : -1;
    return ia >= 0 && ib >= 0;
}

void TQDRguiOverviewBaseList::onDragDrop(TCustomizedPageBase* source, TCustomizedPageBase* target,
                                         TQDRguiOverviewDragOp op)
{
    int s = -1;
    int t = -1;
    // Success also means that there is workflow data, which the calls below need.
    if (!pagesList(source, target, s, t))
        throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.onDragDrop: invalid pages"));
    std::shared_ptr<TWorkflowDataProductBase> data = workflowDataProduct();
    switch (op) {
    case godo_Replace:
        data->ReplacePage(s, t);
        break;
    case godo_moveBefore:
        // The index is the one the page has once it is taken out of its old place. Moving the
        // first of four pages before the last gives 2, not 3; moving the last before the second
        // gives 1.
        data->MovePage(s, t < s ? t : t - 1);
        break;
    case godo_moveAfter:
        // The same shift the other way: the first page moved after the third gets 2, the last
        // moved after the first gets 1.
        data->MovePage(s, t < s ? t + 1 : t);
        break;
    default:
        throw EappBase(QStringLiteral("TQDRguiOverviewBaseList.onDragDrop: invalid drop operation"));
    }
    // Only queued, because the drag still runs from the control of the source page at this point.
    updateTaskLaunch();
}

void TQDRguiOverviewBaseList::indicatorShow(const QRectF& rect, bool replace)
{
    if (!fDragTargetPanel) {
        fDragTargetPanel = new QFrame(this);
        fDragTargetPanel->setObjectName(QStringLiteral("DragTargetPanel"));
        // The panel lies over the thumbnails and must not catch the mouse in their place.
        fDragTargetPanel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    const QString style = replace ? QStringLiteral("dragDropReplaceStyle") : QStringLiteral("dragDropInsertStyle");
    if (platform::styleLookup(fDragTargetPanel) != style)
        platform::setStyleLookup(fDragTargetPanel, style);
    fDragTargetPanel->setGeometry(rect.toAlignedRect());
    fDragTargetPanel->show();
    // Controls created after the panel would otherwise cover it.
    fDragTargetPanel->raise();
}

void TQDRguiOverviewBaseList::indicatorHide()
{
    if (fDragTargetPanel)
        fDragTargetPanel->hide();
}

void TQDRguiOverviewBaseList::dragAutoScrollStart(const QPointF& pos)
{
    // Only a vertical scroll box scrolls by itself while a page is held near its edges.
    if (!ScrollBox() || fScrollHorizontal) {
        dragAutoScrollStop();
        return;
    }
    const QPoint inView = mapTo(ScrollBox()->viewport(), pos.toPoint());
    const int visible = ScrollBox()->viewport()->height();
    // A tenth of the view, at most 50 pixels: 30 in a view 300 high, 50 in one 800 high.
    const int zone = std::min(visible / 10, 50);
    if (inView.y() < zone)
        fDragAutoScrollOffset = -kAutoScrollStep;
    else if (inView.y() > visible - zone)
        fDragAutoScrollOffset = kAutoScrollStep;
    else
        fDragAutoScrollOffset = 0;
    // A running timer is left alone. Starting it again with each move would restart its interval,
    // and a steadily moving pointer could keep it from ever firing.
    if (fDragAutoScrollOffset == 0)
        dragAutoScrollStop();
    else if (!fDragAutoScrollTimer.isActive())
        fDragAutoScrollTimer.start();
}

void TQDRguiOverviewBaseList::dragAutoScrollStop()
{
    fDragAutoScrollTimer.stop();
    fDragAutoScrollOffset = 0;
}

// Moving the bar moves the list, and moveEvent then gives controls to the pages that come in. At
// either end the bar limits the value itself. The drop target is worked out again with the next
// move or the drop.
void TQDRguiOverviewBaseList::onDragAutoScroll()
{
    if (!ScrollBox() || fDragAutoScrollOffset == 0) {
        dragAutoScrollStop();
        return;
    }
    QScrollBar* bar = ScrollBox()->verticalScrollBar();
    bar->setValue(bar->value() + fDragAutoScrollOffset);
}

void TQDRguiOverviewBaseList::dragEnterEvent(QDragEnterEvent* event)
{
    guarded("TQDRguiOverviewBaseList.DragOver", [&] {
        // Accepted even where no drop is possible, because Qt sends move events only after the
        // enter event was accepted. Drags that did not start in this list are refused.
        if (fCtrlInDrag) {
            event->acceptProposedAction();
            dragOverAt(event->position());
        } else {
            event->ignore();
        }
    });
}

void TQDRguiOverviewBaseList::dragMoveEvent(QDragMoveEvent* event)
{
    guarded("TQDRguiOverviewBaseList.DragOver", [&] {
        if (dragOverAt(event->position()))
            event->acceptProposedAction();
        else
            event->ignore();
    });
}

void TQDRguiOverviewBaseList::dragLeaveEvent(QDragLeaveEvent*)
{
    guarded("TQDRguiOverviewBaseList.DragLeave", [&] { dragLeaveList(); });
}

void TQDRguiOverviewBaseList::dropEvent(QDropEvent* event)
{
    guarded("TQDRguiOverviewBaseList.DragDrop", [&] {
        if (fCtrlInDrag) {
            event->acceptProposedAction();
            dragDropAt(event->position());
        }
    });
}

// ---- refill after a drop

void TQDRguiOverviewBaseList::updateTaskLaunch()
{
    // Replaces a refill still waiting, so several drops in a row lead to one.
    updateTaskCancel();
    if (!fMainFrame)
        return;
    // The call may run after the list is gone, so it holds a pointer that becomes null then.
    QPointer<TQDRguiOverviewBaseList> self(this);
    fUpdateTask = fMainFrame->GuiQueueAddCall(
        [self] {
            if (!self)
                return;
            // Refilling now would change the items under the drag; the exception asks for another
            // try later.
            if (self->fCtrlInDrag)
                throw ETaskRetry(QStringLiteral("TQDRguiOverviewBaseList.updateTaskLaunch: waiting drag end"));
            debugTrace(QStringLiteral("TQDRguiOverviewBaseList.updateTaskLaunch / UpdateControlList"));
            self->UpdateControlList();
        },
        false);
}

void TQDRguiOverviewBaseList::updateTaskCancel()
{
    if (fUpdateTask) {
        fUpdateTask->CancelAsk(false);
        fUpdateTask.reset();
    }
}

// ---- single pages -----------------------------------------------------------------------

QSizeF TQDRguiOverviewPageItem::GetOverviewSize(const QSizeF& room)
{
    TCustomizedPageBase* page = getCustomizedPage();
    // A page without a usable size yields no proportions. It still gets a place, of the margins
    // and the title alone.
    if (!page || page->PageWidth() <= 0 || page->PageHeight() <= 0)
        return QSizeF(0, 0);
    float w = float(room.width());
    float h = float(room.height());
    TImageTools::AspectRatioSizeCoerceF(w, h, float(page->PageWidth()), float(page->PageHeight()));
    return QSizeF(w, h);
}

QString TQDRguiOverviewPageItem::titleText()
{
    TCustomizedPageBase* page = getCustomizedPage();
    return page ? page->PageShortLabel() : QString();
}

std::shared_ptr<TWorkflowDataProductBase> TQDRguiOverviewCalendarList::workflowDataProduct()
{
    return WorkflowDataCalendar(fMainFrame);
}

TQDRguiOverviewBaseItem* TQDRguiOverviewCalendarList::createItem(const QString& key)
{
    return new TQDRguiOverviewCalendarItem(this, key);
}

QString TQDRguiOverviewCalendarItem::getCtrlStyleIdFmx()
{
    std::shared_ptr<TWorkflowDataProductCalendarImpl> data = WorkflowDataCalendar(fList->mainFrame());
    // Without calendar data the annual style is used.
    return data && data->getCalType() == TCalendarType::ct_month ? QStringLiteral("productsizecalendarmonthly")
                                                                 : QStringLiteral("productsizecalendarannual");
}

void TQDRguiOverviewCalendarItem::onTouch(TCustomizedPageBase* page)
{
    IMainFrame* main = fList->mainFrame();
    // The number is set before the listener is told or the step is changed, so that either finds
    // the touched page; no page gives 0. With a listener set, moving on is left to it.
    WorkflowDataCalendar(main)->setAskedPageNum(page ? page->PageNum() : 0);
    if (fList->fItemNotif)
        fList->fItemNotif->OnOverviewItemClick();
    else
        main->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignCalendar")), true);
}

std::shared_ptr<TWorkflowDataProductBase> TQDRguiOverviewCardList::workflowDataProduct()
{
    return WorkflowDataCard(fMainFrame);
}

TQDRguiOverviewBaseItem* TQDRguiOverviewCardList::createItem(const QString& key)
{
    return new TQDRguiOverviewCardItem(this, key);
}

// Works like the calendar item, but stores the page number in the card data and goes to the card
// design step.
void TQDRguiOverviewCardItem::onTouch(TCustomizedPageBase* page)
{
    IMainFrame* main = fList->mainFrame();
    WorkflowDataCard(main)->setAskedPageNum(page ? page->PageNum() : 0);
    if (fList->fItemNotif)
        fList->fItemNotif->OnOverviewItemClick();
    else
        main->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignCard")), true);
}

// The base list creates its controls only through this method, so the reserve holds a single kind
// and any control in it suits any item.
TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewCalendarList::createControl(TQDRguiOverviewBaseItem* item)
{
    return controlShown(new TQDRguiOverviewCalendarItemCtrl(item, this));
}

TQDRguiOverviewBaseItemCtrl* TQDRguiOverviewCardList::createControl(TQDRguiOverviewBaseItem* item)
{
    return controlShown(new TQDRguiOverviewCardItemCtrl(item, this));
}
