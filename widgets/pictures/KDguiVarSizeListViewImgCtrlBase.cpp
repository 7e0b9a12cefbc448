/*
 * Paints the picture of one item control and keeps its bars, margins and folder header parts in
 * step with what is attached. Attach picks a style from the current design; ApplyStyle looks up
 * the named parts of that style, and FreeStyle lets go of them again, so the part pointers hold
 * only in between and are tested before use. A paint runs from the content part through
 * onFmxImgPainting, which brackets the use of the bitmap cache, to onImgPainting, which draws the
 * cached bitmap or a grey frame. Folder headers send clicks through an event filter on their click
 * zone.
 */
#include "widgets/pictures/KDguiVarSizeListViewImgCtrlBase.h"

#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap.h"
#include "order/images/ImageSource.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TKDguiVarSizeListViewImgCtrlBase::TKDguiVarSizeListViewImgCtrlBase(QWidget* parent)
    : TKDguiVarSizeListViewExtCtrlItem(parent)
{
}

TThreadTaskQueueBase* TKDguiVarSizeListViewImgCtrlBase::bitmapTaskQueue() const
{
    // Null both when no list is attached and when the list is of another kind; IsBitmapLoaded is
    // then called without a queue.
    auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(fListView);
    return list ? list->bitmapTaskQueueOfSource() : nullptr;
}

IKDguiVarSizeImgItem* TKDguiVarSizeListViewImgCtrlBase::imgItem() const
{
    // Null when nothing is attached or the item is not a picture, so callers test the result.
    return dynamic_cast<IKDguiVarSizeImgItem*>(fItem.get());
}

void TKDguiVarSizeListViewImgCtrlBase::Attach(TKDguiVarSizeListViewExtBase& listView, TKDguiVarSizeExtItem& item)
{
    TKDguiVarSizeListViewExtCtrlItem::Attach(listView, item);
    if (std::shared_ptr<IMainFrame> main = listView.mainFrame())
        fQdrd = main->QDRdesign();
    // A control re-used after a change of design takes the matching style.
    const QString lookup = StyleID(fQdrd, false);
    // The lookup id is the one without the title bar even when the bar shows: the other form only
    // keys margins. A re-used control whose id is unchanged keeps its parts.
    if (StyleLookup() != lookup)
        SetStyleLookup(lookup);
    // With an unchanged style nothing else here asks for a repaint, and a re-used control could go
    // on showing the previous picture.
    onFrameUpdated();
}

void TKDguiVarSizeListViewImgCtrlBase::setShowFileNames(bool value)
{
    if (value == fShowFileNames)
        return;
    // Set before the two updates, because titleBarVisible() reads it.
    fShowFileNames = value;
    titleUpdate();
    qtyUpdate();
}

void TKDguiVarSizeListViewImgCtrlBase::ApplyStyle()
{
    TKDguiVarSizeListViewExtCtrlItem::ApplyStyle();
    fTitleBar = findPart<QFrame>(QStringLiteral("titlebar"));
    // fContent is not looked up yet, so a bar that changes here measures nothing. The margins are
    // taken once below, when both bars have their final visibility.
    if (fTitleBar)
        titleUpdate();
    fQtyBar = findPart<QFrame>(QStringLiteral("qtybar"));
    if (fQtyBar)
        qtyUpdate();
    fContent = findPart<TStyledPaintPart>(QStringLiteral("content"));
    if (fContent) {
        // A style without a title bar records its margins under the plain id, whatever the
        // file-name setting says.
        memorizeContentMarginsForCtrl(StyleID(fQdrd, fTitleBar && titleBarVisible()), fContent);
        fContent->SetPaintHandler([this](QPainter& painter, const QRectF& rect) { onFmxImgPainting(painter, rect); });
    }
    onCurrentUpdated();
}

void TKDguiVarSizeListViewImgCtrlBase::FreeStyle()
{
    // The handler captures this, so it comes off while the part can still be reached through
    // fContent.
    if (fContent)
        fContent->SetPaintHandler(nullptr);
    fContent = nullptr;
    fTitleBar = nullptr;
    fQtyBar = nullptr;
    TKDguiVarSizeListViewExtCtrlItem::FreeStyle();
}

void TKDguiVarSizeListViewImgCtrlBase::remeasureContent()
{
    // A bar that appears or goes changes the space around the content. The list reads these
    // margins by style id to size its items, so they are recorded again at once.
    if (fContent)
        memorizeContentMarginsForCtrl(StyleID(fQdrd, titleBarVisible()), fContent);
}

void TKDguiVarSizeListViewImgCtrlBase::titleUpdate()
{
    // The two values are equal exactly when the bar is in the wrong state: hidden but wanted, or
    // shown but unwanted. isHidden() is used because isVisible() is also false while a parent
    // widget is not shown.
    if (fTitleBar && fTitleBar->isHidden() == titleBarVisible()) {
        fTitleBar->setVisible(titleBarVisible());
        remeasureContent();
    }
    TKDguiVarSizeListViewExtCtrlItem::titleUpdate();
}

void TKDguiVarSizeListViewImgCtrlBase::qtyUpdate()
{
    // Same test as in titleUpdate: equal values mean that the bar has to change.
    if (fQtyBar && fQtyBar->isHidden() == qtyBarVisible()) {
        fQtyBar->setVisible(qtyBarVisible());
        remeasureContent();
    }
    TKDguiVarSizeListViewExtCtrlItem::qtyUpdate();
}

void TKDguiVarSizeListViewImgCtrlBase::onCurrentUpdated()
{
    TKDguiVarSizeListViewExtCtrlItem::onCurrentUpdated();
    onBtnUpdated();
}

void TKDguiVarSizeListViewImgCtrlBase::onContentUpdated()
{
    TKDguiVarSizeListViewExtCtrlItem::onContentUpdated();
    onBtnUpdated();
    onFrameUpdated();
}

void TKDguiVarSizeListViewImgCtrlBase::onFrameUpdated()
{
    if (fContent)
        fContent->update();
}

QSize TKDguiVarSizeListViewImgCtrlBase::ImgSize(const QRectF& rect) const
{
    IKDguiVarSizeImgItem* item = imgItem();
    TImageSource* source = item ? item->GetImageSource() : nullptr;
    if (!source)
        return QSize();
    const TOrderBitmapMode mode = item->GetBitmapMode();
    const int width = int(std::lround(rect.width()));
    const int height = int(std::lround(rect.height()));
    const QSizeF fitted = source->ImageSizeForMax(width, height, mode);
    QSize size(int(std::lround(fitted.width())), int(std::lround(fitted.height())));
    if (mode == obm_sizeMinForCrop)
        size = size.boundedTo(QSize(width, height));
    return size;
}

void TKDguiVarSizeListViewImgCtrlBase::DrawImgLoading(QPainter& painter, const QRectF& rect)
{
    const QSize size = ImgSize(rect);
    if (size.isEmpty())
        return;
    // Centred, then rounded down to a whole pixel: in a rectangle starting at 0 and 101 wide, a
    // picture 50 wide starts at 25, not 25.5.
    const int left = int(std::floor(rect.left() + (rect.width() - size.width()) / 2));
    const int top = int(std::floor(rect.top() + (rect.height() - size.height()) / 2));
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // A one-pixel pen makes the outline one pixel larger than the rectangle given. For a picture
    // of 50 x 40 the rectangle is 49 x 39, and the frame covers 50 x 40.
    painter.drawRect(QRect(left, top, size.width() - 1, size.height() - 1));
}

void TKDguiVarSizeListViewImgCtrlBase::onImgPainting(QPainter& painter, const QRectF& rect)
{
    IKDguiVarSizeImgItem* item = imgItem();
    std::shared_ptr<IMainFrame> main = mainFrame();
    TImageSource* source = item ? item->GetImageSource() : nullptr;
    if (!source || !main)
        return;
    const int width = int(std::lround(rect.width()));
    const int height = int(std::lround(rect.height()));
    // The cache is asked for whole pixels, rounded as in ImgSize, and in the item's own mode, so
    // the frame and the later bitmap are worked out from the same box.
    std::shared_ptr<IOrderBitmap> bmp = main->BitmapCache(source, width, height, item->GetBitmapMode());
    // Nothing waits here: the frame is drawn and the paint ends. The bitmap shows at a later paint
    // that finds it loaded.
    if (!bmp || !bmp->IsBitmapLoaded(bitmapTaskQueue(), this, false)) {
        DrawImgLoading(painter, rect);
        return;
    }
    std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
    // A bitmap reported as loaded may still have no data; it is treated like one that is loading,
    // because Data() is dereferenced below.
    if (!bitmap || !bitmap->Data()) {
        DrawImgLoading(painter, rect);
        return;
    }
    const QImage& image = bitmap->Data()->Image();
    const int left = int(std::floor(rect.left() + (rect.width() - image.width()) / 2.0));
    const int top = int(std::floor(rect.top() + (rect.height() - image.height()) / 2.0));
    painter.setOpacity(1);
    // The image is drawn unscaled at a whole-pixel position, so smoothing is switched off.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(left, top), image);
}

// Keeps two pairs balanced on the normal and the failing path: save with restore, and start with
// end of the cache use. A standard exception stops here with a trace, since Qt does not support
// exceptions thrown out of its event handlers.
void TKDguiVarSizeListViewImgCtrlBase::onFmxImgPainting(QPainter& painter, const QRectF& rect)
{
    std::shared_ptr<IMainFrame> main = mainFrame();
    try {
        if (main)
            main->BitmapCacheCtrlStartUse(this);
        painter.save();
        try {
            onImgPainting(painter, rect);
        } catch (...) {
            painter.restore();
            if (main)
                main->BitmapCacheCtrlEndUse(this, true);
            throw;
        }
        painter.restore();
        if (main)
            main->BitmapCacheCtrlEndUse(this, true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiVarSizeListViewImgCtrlBase.onFmxImgPainting"), &e);
    }
}

TOrderImageBase* TKDguiVarSizeListViewImgCtrlBase::DraggedImage()
{
    // Looked up only while none is held. For an item that is no drag source the cast gives null
    // and is tried again at the next call.
    if (!fDragSource)
        fDragSource = std::dynamic_pointer_cast<IDragOrderImage>(fItem);
    return fDragSource ? fDragSource->DraggedImage() : nullptr;
}

void TKDguiVarSizeListViewImgCtrlBase::DraggedImageDetach(TOrderImageBase* img)
{
    // Does nothing unless DraggedImage was asked before, as only that call sets fDragSource.
    if (fDragSource)
        fDragSource->DraggedImageDetach(img);
}

void TKDguiVarSizeListViewImgCtrlBase::DropUseEnd()
{
    if (fDragSource)
        fDragSource->DropUseEnd();
    // Released after the item was told, because this may be the last reference to it.
    fDragSource.reset();
}

IDragOrderImagePtr TKDguiVarSizeListViewImgCtrlBase::DragPayloadImage()
{
    // Nothing is remembered here: the shared pointer returned keeps the item alive for its holder,
    // even when the control moves on to another item.
    return std::dynamic_pointer_cast<IDragOrderImage>(fItem);
}

IDragOrderImagesSetPtr TKDguiVarSizeListViewImgCtrlBase::DragPayloadImagesSet()
{
    return std::dynamic_pointer_cast<IDragOrderImagesSet>(fItem);
}

// ---------------------------------------------------------------------------

TKDguiVarSizeListViewImgFolderCtrlBase::TKDguiVarSizeListViewImgFolderCtrlBase(QWidget* parent)
    : TKDguiVarSizeListViewExtCtrlFolder(parent)
{
}

void TKDguiVarSizeListViewImgFolderCtrlBase::Attach(TKDguiVarSizeListViewExtBase& listView,
                                                    TKDguiVarSizeExtFolder& folder)
{
    // Read before the base attaches, so that a call to onExpandedUpdated from there would already
    // build its id from the current design.
    if (std::shared_ptr<IMainFrame> main = listView.mainFrame())
        fQdrd = main->QDRdesign();
    TKDguiVarSizeListViewExtCtrlFolder::Attach(listView, folder);
    onExpandedUpdated();
}

void TKDguiVarSizeListViewImgFolderCtrlBase::onExpandedUpdated()
{
    // The first-line form of the id only keys margins, never a style.
    const QString lookup = StyleID(fQdrd, fExpanded, false);
    // The id can differ between expanded and collapsed, so a toggle may change the style.
    // onBtnUpdated runs last and works on the buttons present by then.
    if (StyleLookup() != lookup)
        SetStyleLookup(lookup);
    TKDguiVarSizeListViewExtCtrlFolder::onExpandedUpdated();
    onBtnUpdated();
}

void TKDguiVarSizeListViewImgFolderCtrlBase::onCurrentUpdated()
{
    TKDguiVarSizeListViewExtCtrlFolder::onCurrentUpdated();
    onBtnUpdated();
}

bool TKDguiVarSizeListViewImgFolderCtrlBase::IsOnFirstLine() const
{
    TKDguiVarSizeItemBase* folder = BaseItem();
    // Without a valid rectangle the header counts as not on the first line, so its separator is
    // shown.
    if (!folder || !fListView || !folder->IsFinalViewRectValid())
        return false;
    // An expanded folder is judged by its header part, a collapsed one by its item rectangle.
    const TKDguiVarSizeFolderBase* asFolder = folder->asFolder();
    const QRectF rect = asFolder && asFolder->IsDrawnExpanded() ? folder->FinalViewRect(vrt_FolderStart)
                                                                : folder->FinalViewRect(vrt_Item);
    // Half a pixel of tolerance absorbs fractions from layout and scrolling: with the view's top
    // at 200, a header at 200.4 is on the first line and one at 201 is not.
    return rect.top() <= fListView->viewLocalRect().top() + 0.5;
}

void TKDguiVarSizeListViewImgFolderCtrlBase::firstLineUpdate()
{
    const bool firstLine = IsOnFirstLine();
    if (fLineSep)
        fLineSep->setVisible(!firstLine);
    // Measured after the separator changed, under an id of its own for the first line, so the two
    // forms do not overwrite each other's margins.
    if (fContent)
        memorizeContentMarginsForCtrl(StyleID(fQdrd, fExpanded, firstLine), fContent);
}

void TKDguiVarSizeListViewImgFolderCtrlBase::onMoved()
{
    firstLineUpdate();
}

void TKDguiVarSizeListViewImgFolderCtrlBase::ApplyStyle()
{
    TKDguiVarSizeListViewExtCtrlFolder::ApplyStyle();
    fLineSep = findPart<QFrame>(QStringLiteral("linesep"));
    fContent = findPart<QWidget>(QStringLiteral("content"));
    // Needs both parts above: the separator to show or hide, the content to measure.
    firstLineUpdate();
    fClickZone = findPart<QWidget>(QStringLiteral("clickzone"));
    if (fClickZone)
        fClickZone->installEventFilter(this);
    onBtnUpdated();
}

void TKDguiVarSizeListViewImgFolderCtrlBase::FreeStyle()
{
    // The filter goes before the pointer is cleared, since eventFilter tells the zone's events
    // apart by comparing with fClickZone.
    if (fClickZone)
        fClickZone->removeEventFilter(this);
    fClickZone = nullptr;
    fLineSep = nullptr;
    fContent = nullptr;
    TKDguiVarSizeListViewExtCtrlFolder::FreeStyle();
}

void TKDguiVarSizeListViewImgFolderCtrlBase::onClickZone()
{
    onClickAction();
}

bool TKDguiVarSizeListViewImgFolderCtrlBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != fClickZone)
        return TKDguiVarSizeListViewExtCtrlFolder::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        guarded("TKDguiVarSizeListViewImgFolderCtrlBase.MouseDown", [this] { mouseDownBeforeClick(); });
        // Consumed, so neither the zone nor the header behind it handles the press a second time.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that was pressed even when the pointer has left it.
        // The position is therefore tested against the zone, and letting go outside is no click.
        const bool inside = fClickZone->rect().contains(fClickZone->mapFromGlobal(mouse->globalPosition().toPoint()));
        guarded("TKDguiVarSizeListViewImgFolderCtrlBase.onClickZone", [&] {
            if (inside && !ClickCancelled())
                onClickZone();
            // The press point is also cleared after a release that did not count as a click.
            fPtClickTop = QPointF(-1, -1);
        });
        return true;
    }
    return false;
}

// With a click zone, the rest of the header does not react.
void TKDguiVarSizeListViewImgFolderCtrlBase::mousePressEvent(QMouseEvent* event)
{
    if (fClickZone) {
        event->accept();
        return;
    }
    TKDguiVarSizeListViewExtCtrlFolder::mousePressEvent(event);
}

void TKDguiVarSizeListViewImgFolderCtrlBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (fClickZone) {
        event->accept();
        return;
    }
    TKDguiVarSizeListViewExtCtrlFolder::mouseReleaseEvent(event);
}
