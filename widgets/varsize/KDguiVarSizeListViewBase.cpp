/*
 * Runs a scrollable list widget over a tree of variable-size elements: it gathers requests, lays
 * the tree out in slices and paints the part in sight. Requests from the tree and other threads
 * are left in flags and lists guarded by fReqLock, and the main-thread timer takes them in
 * onTimer, which runs a layout slice first and then repaints and element operations. Painting
 * moves elements between two maps, so that those no longer in sight can be told. Elements are
 * called with fReqLock released, because their answers may come back into methods that take it.
 * The timer runs from showEvent to hideEvent, so requests made while the list is hidden wait for
 * the next show.
 */
#include "widgets/varsize/KDguiVarSizeListViewBase.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>

namespace {

// The idle tick: a request left in the flags can wait this long. onCalcSize lowers the interval to
// 0 while a layout is unfinished, and onTimer puts it back.
constexpr int timerIntervalMs = 300;

// Forwards the thumbnail-size event to the view while it lives.
class TListViewObserver : public IMainObserver {
public:
    explicit TListViewObserver(TKDguiVarSizeListViewBase* view) : fView(view) {}
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&) override
    {
        // The QPointer reads null once the view is destroyed, so an event that still reaches the
        // observer is dropped.
        if (fView)
            fView->OnObservedEventRaised(event);
    }

private:
    QPointer<TKDguiVarSizeListViewBase> fView;
};

} // namespace

// The timer is only prepared and the observer only created here; showEvent starts the one and
// registers the other.
TKDguiVarSizeListViewBase::TKDguiVarSizeListViewBase(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent)
    : QWidget(parent), fMainFrame(std::move(mainFrame)), fRootFolder(TKDguiVarSizeRoot::create(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    fTimer.setInterval(timerIntervalMs);
    fTimer.setObjectName(QStringLiteral("fTimer"));
    // An exception must not leave a slot and run into Qt's event loop, hence the guard around the
    // tick.
    connect(&fTimer, &QTimer::timeout, this, [this] { guarded("TKDguiVarSizeListViewBase.onTimer", [this] { onTimer(); }); });
    fObserver = std::make_shared<TListViewObserver>(this);
}

// The tree can outlive the view through shared pointers, so its link to the view is cut before
// anything else is taken apart. The two calls to the main frame have separate try blocks: a
// failure of the first must not skip the second, and neither may escape a destructor.
TKDguiVarSizeListViewBase::~TKDguiVarSizeListViewBase()
{
    detachRoot();
    fTimer.stop();
    if (fObserverRegistered && fMainFrame) {
        try {
            fMainFrame->EventObserverUnregister(fObserver, moe_thumbnailsSize);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TKDguiVarSizeListViewBase.Destroy"), &e);
        }
    }
    if (fMainFrame) {
        try {
            fMainFrame->BitmapCacheCtrlDestroyed(this);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TKDguiVarSizeListViewBase.Destroy(2)"), &e);
        }
    }
    fResizeCtx.reset();
    // With fItemInPaint empty, onViewPaintEnd finds every element still in fItemPainted gone from
    // sight and tells it so. Called from a destructor, it is this class's version that runs, not
    // an override.
    fItemInPaint.clear();
    guarded("TKDguiVarSizeListViewBase.Destroy", [this] { onViewPaintEnd(); });
}

void TKDguiVarSizeListViewBase::detachRoot()
{
    if (fRootFolder)
        fRootFolder->CtrlDetach();
}

// The scroll bar policies set here also carry the direction: parentScrollBox reads them back to
// decide whether the list is a horizontal strip. They are set before setWidget, whose events may
// already ask for the direction.
void TKDguiVarSizeListViewBase::attachToScrollArea(QScrollArea* box, bool horizontalStrip)
{
    box->setWidgetResizable(true);
    if (horizontalStrip) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The scroll area takes ownership of the view and deletes the widget it held before.
    box->setWidget(this);
    // Drops the cached search result, so that the next call of parentScrollBox finds this box and
    // reads its policies.
    fScrollDetected = false;
    requestResize();
}

IKDguiVarSizeRootPtr TKDguiVarSizeListViewBase::Root() const
{
    return fRootFolder;
}

// ---------------------------------------------------------------------------
// Tree

void TKDguiVarSizeListViewBase::rootDetachOnMainThread(IKDguiVarSizeRootPtr& oldRoot)
{
    // The unfinished layout works on the tree that is about to leave, so it is dropped before the
    // root changes.
    fResizeCtx.reset();
    fItemToFocus = nullptr;
    fItemToFocusKeep = false;
    selectedClear();
    // An empty paint pass tells every element painted so far that it is not.
    fItemInPaint.clear();
    onViewPaintEnd();
    oldRoot = fRootFolder;
    // The new root is in place before the old one is cut off, so fRootFolder is not null at any
    // step; oldRoot keeps the old tree alive for the caller.
    fRootFolder = TKDguiVarSizeRoot::create(this);
    oldRoot->CtrlDetach();
}

IKDguiVarSizeRootPtr TKDguiVarSizeListViewBase::RootDetach()
{
    // Off the main thread the swap is handed to RootDetachThrough, which waits for the main thread
    // to do it.
    if (!platform::isMainThread())
        return RootDetachThrough(fRootFolder);
    IKDguiVarSizeRootPtr oldRoot;
    rootDetachOnMainThread(oldRoot);
    requestResize();
    return oldRoot;
}

IKDguiVarSizeRootPtr TKDguiVarSizeListViewBase::RootDetachThrough(const IKDguiVarSizeRootPtr& root)
{
    // The link yields the view only while it exists; the QPointer then carries it to the main
    // thread and notices if it is destroyed on the way.
    QPointer<TKDguiVarSizeListViewBase> view;
    root->Link().call([&](IKDguiVarSizeHost& host) { view = dynamic_cast<TKDguiVarSizeListViewBase*>(&host); });
    if (!view)
        throw ECancel(QStringLiteral("TKDguiVarSizeRoot.ListView: root detached"));
    IKDguiVarSizeRootPtr oldRoot;
    platform::mainThreadSynchronize([&] {
        // Checked again on the main thread, because the view can go or the root can be swapped in
        // between. If two threads detach the same root, the first gets it and the second ends with
        // ECancel.
        if (!view || view->fRootFolder != root)
            throw ECancel(QStringLiteral("TKDguiVarSizeRoot.ListView: root detached"));
        view->rootDetachOnMainThread(oldRoot);
        view->requestResize();
    });
    return oldRoot;
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewBase::elementByID(const QString& id)
{
    return fRootFolder->elementByID(id, nullptr, vf_optional);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewBase::elementByPath(const QString& path, TKDguiVarFind find)
{
    return fRootFolder->elementByPath(path, find);
}

IKDguiVarSizeItemPtr TKDguiVarSizeListViewBase::itemByPath(const QString& path, TKDguiVarFind find)
{
    return fRootFolder->itemByPath(path, find);
}

IKDguiVarSizeFolderPtr TKDguiVarSizeListViewBase::folderByPath(const QString& path, TKDguiVarFind find)
{
    return fRootFolder->folderByPath(path, find);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewBase::elementByData(const void* data)
{
    return fRootFolder->elementByData(data);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewBase::onCreateItemObject(const IKDguiVarSizeFolderPtr& parent,
                                                                        const QString& id)
{
    // Elements must be owned by a shared_ptr from the start: onViewPaintAsk calls shared_from_this
    // on them, which throws for an object without such an owner.
    return std::make_shared<TKDguiVarSizeItem>(parent, id);
}

IKDguiVarSizeFolderPtr TKDguiVarSizeListViewBase::onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent,
                                                                        const QString& id)
{
    return std::make_shared<TKDguiVarSizeFolder>(parent, id);
}

TKDguiVarCompare TKDguiVarSizeListViewBase::compareIDfunc(TKDguiVarSortMode mode)
{
    return varNaturalCompare(mode);
}

// ---------------------------------------------------------------------------
// Requests

void TKDguiVarSizeListViewBase::requestResize()
{
    // The request goes through the tree instead of setting fToCalcSize here, because onCalcSize
    // starts no pass unless the root reports a size to calculate.
    fRootFolder->RecalcAllSize();
}

// Callable from any thread, as it only sets the flag under the lock. Several requests before a
// tick merge into one pass.
void TKDguiVarSizeListViewBase::onCalcSizeToDo()
{
    std::scoped_lock locker(fReqLock);
    fToCalcSize = true;
}

bool TKDguiVarSizeListViewBase::LayoutWanted() const
{
    // True until onTimer takes the request. A request made while a sliced pass is under way stays
    // set until that pass is over.
    std::scoped_lock locker(fReqLock);
    return fToCalcSize;
}

void TKDguiVarSizeListViewBase::requestPaint()
{
    std::scoped_lock locker(fReqLock);
    fToPaint = true;
}

void TKDguiVarSizeListViewBase::invalidate()
{
    // QWidget::update belongs to the main thread, so another thread leaves a flag and the whole
    // view is repainted at the next tick.
    if (!platform::isMainThread()) {
        requestPaint();
        return;
    }
    update();
}

void TKDguiVarSizeListViewBase::invalidate(const QRectF& rect)
{
    // Off the main thread the rectangle is not kept: the flag asks for a repaint of the whole
    // view.
    if (!platform::isMainThread()) {
        requestPaint();
        return;
    }
    // Rounds outwards so that no partly covered pixel is left stale: a span from 10.4 to 20.2
    // becomes 10 to 21.
    update(rect.toAlignedRect());
}

void TKDguiVarSizeListViewBase::MTlock()
{
    // The lock belongs to the current root's tree, so the matching MTunlock must find the same
    // root in place.
    fRootFolder->MTlock();
}

bool TKDguiVarSizeListViewBase::tryMTlock()
{
    return fRootFolder->tryMTlock();
}

void TKDguiVarSizeListViewBase::MTunlock()
{
    fRootFolder->MTunlock();
}

// ---------------------------------------------------------------------------
// Feeding

void TKDguiVarSizeListViewBase::feedStart()
{
    // Feeds may overlap and are counted: two starts and two ends give 1, 2, 1, 0, and only the
    // last end raises the notice. A new start before the tick withdraws a notice that was not yet
    // delivered.
    std::scoped_lock locker(fReqLock);
    if (fcFeedInProgress < 0)
        fcFeedInProgress = 0;
    ++fcFeedInProgress;
    fbFeedEndNotif = false;
}

void TKDguiVarSizeListViewBase::feedEnd()
{
    std::scoped_lock locker(fReqLock);
    // An end without a start is refused before the counter changes, so the count cannot go below
    // zero here.
    if (fcFeedInProgress < 1)
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewBase.feedEnd: unexpected call"));
    if (--fcFeedInProgress == 0)
        fbFeedEndNotif = true;
}

bool TKDguiVarSizeListViewBase::feedInProgress() const
{
    std::scoped_lock locker(fReqLock);
    return fcFeedInProgress != 0;
}

void TKDguiVarSizeListViewBase::feedEndNotif()
{
    // Only the no-item text depends on whether a feed is running, so with items on show there is
    // nothing to repaint.
    if (fbNoItem)
        update();
}

// ---------------------------------------------------------------------------
// Selection and current element

std::vector<IKDguiVarSizeItemPtr> TKDguiVarSizeListViewBase::selectedList()
{
    // Returns a copy made under the lock, so the caller can walk it while other threads change the
    // selection.
    std::scoped_lock locker(fReqLock);
    return fItemSelected;
}

IKDguiVarSizeItemPtr TKDguiVarSizeListViewBase::selectedItem()
{
    std::scoped_lock locker(fReqLock);
    // The list is kept in the order of selection, so this is the item selected longest ago, or
    // null when nothing is selected.
    return fItemSelected.empty() ? nullptr : fItemSelected.front();
}

void TKDguiVarSizeListViewBase::selectedClear()
{
    // The list is emptied under the lock and the items are told afterwards. If an item reports its
    // change back, onItemSelectedChanged finds it already absent and returns at once, with no
    // deadlock and no second removal.
    std::vector<IKDguiVarSizeItemPtr> taken;
    {
        std::scoped_lock locker(fReqLock);
        taken.swap(fItemSelected);
    }
    for (const IKDguiVarSizeItemPtr& item : taken)
        item->SetSelected(false);
    // Clearing the selection also drops the current element, which callers such as
    // onItemSelectedChanged rely on or must expect.
    currentClear();
}

void TKDguiVarSizeListViewBase::currentClear()
{
    // Same scheme as selectedClear: fItemCurrent is already null when the element is told, so a
    // report back from it changes nothing.
    IKDguiVarSizeItemBasePtr taken;
    {
        std::scoped_lock locker(fReqLock);
        taken.swap(fItemCurrent);
    }
    if (taken)
        taken->SetCurrent(false);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewBase::currentItem()
{
    std::scoped_lock locker(fReqLock);
    return fItemCurrent;
}

void TKDguiVarSizeListViewBase::onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                                      bool value, bool rectValid)
{
    // Only leaf items enter the selection; for a folder the cast gives null and the event is
    // ignored.
    IKDguiVarSizeItemPtr item = std::dynamic_pointer_cast<TKDguiVarSizeItem>(element);
    if (!item)
        return;
    bool clearFirst = false;
    {
        std::scoped_lock locker(fReqLock);
        const bool present = std::find(fItemSelected.begin(), fItemSelected.end(), item) != fItemSelected.end();
        // Already in the wanted state: this stops duplicates and ends the echo of changes that the
        // view made itself.
        if (present == value)
            return;
        // In single-select mode the others must go first, which needs the lock released. With A
        // selected and B reported as selected, A is taken out and told, then B is added.
        clearFirst = value && !fMultiSelect;
    }
    if (clearFirst)
        selectedClear();
    {
        std::scoped_lock locker(fReqLock);
        // Searched again, since the list may have changed while the lock was released between the
        // two blocks.
        auto it = std::find(fItemSelected.begin(), fItemSelected.end(), item);
        if (value && it == fItemSelected.end())
            fItemSelected.push_back(item);
        else if (!value && it != fItemSelected.end())
            fItemSelected.erase(it);
    }
    requestPaint();
}

void TKDguiVarSizeListViewBase::onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                                     bool value, bool rectValid)
{
    bool clearFirst = false;
    {
        std::scoped_lock locker(fReqLock);
        // Nothing to do when the current element is reported as current again, or when another
        // element reports that it is not current.
        if (value == (fItemCurrent == element))
            return;
        clearFirst = value;
        if (!value)
            fItemCurrent = nullptr;
    }
    // The previous current element is told outside the lock, and only then is the new one stored;
    // storing it first would make currentClear take the new one.
    if (clearFirst) {
        currentClear();
        std::scoped_lock locker(fReqLock);
        fItemCurrent = element;
    }
    // The hook without arguments runs only on the main thread; a change made on another thread
    // just leaves a paint request.
    if (platform::isMainThread())
        onItemCurrentChanged();
    requestPaint();
}

void TKDguiVarSizeListViewBase::onItemFocus(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                            bool rectValid)
{
    if (!platform::isMainThread()) {
        // Scrolling belongs to the main thread: the focus is taken there.
        QPointer<TKDguiVarSizeListViewBase> self(this);
        // The lambda holds the element by shared_ptr, so it lives until the queued call runs,
        // while the view is held weakly and may be gone by then.
        QMetaObject::invokeMethod(
            this,
            [self, element] {
                if (self)
                    guarded("TKDguiVarSizeListViewBase.onItemFocus", [&] { element->Focus(); });
            },
            Qt::QueuedConnection);
        return;
    }
    element->SetCurrent(true);
    // Remembered even without a valid rectangle: onItemPlaced asks for the focus again once the
    // layout has placed the element.
    fItemToFocus = element;
    if (rectValid) {
        // Set before scrolling, because paintEvent sees the view's own scroll like any other; the
        // flag lets the focus target survive that one detection.
        fItemToFocusKeep = true;
        bringToView(rect);
    }
}

void TKDguiVarSizeListViewBase::onItemPlaced(const IKDguiVarSizeItemBasePtr& element, TKDguiVarResizeType type)
{
    // Placement can move the element, so the focus is taken again at its new position, until a
    // later scroll drops the target.
    if (fItemToFocus && fItemToFocus == element)
        element->Focus();
}

void TKDguiVarSizeListViewBase::onViewScrollDetected()
{
    // The first detection after bringToView uses up the keep flag and leaves the target alone. The
    // next one counts as a scroll from elsewhere and drops the target, so that the layout no
    // longer pulls the view back.
    if (fItemToFocusKeep)
        fItemToFocusKeep = false;
    else
        fItemToFocus = nullptr;
}

void TKDguiVarSizeListViewBase::onItemClick(const IKDguiVarSizeItemBasePtr& element)
{
    if (!platform::isMainThread()) {
        QPointer<TKDguiVarSizeListViewBase> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, element] {
                if (self)
                    guarded("TKDguiVarSizeListViewBase.onItemClick", [&] { self->onItemClick(element); });
            },
            Qt::QueuedConnection);
        return;
    }
    // The focus comes before the toggle, so the folder is already the remembered target when the
    // layout moves it after expanding or collapsing.
    element->Focus();
    if (TKDguiVarSizeFolderBase* folder = element->asFolder())
        folder->SetExpanded(!folder->GetExpanded());
}

void TKDguiVarSizeListViewBase::onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect,
                                                   bool rectValid)
{
    // An element without a valid rectangle has no place on screen yet, so its bitmap needs no
    // repaint.
    if (rectValid)
        requestPaint();
}

void TKDguiVarSizeListViewBase::onAskGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    std::scoped_lock locker(fReqLock);
    // Each element is listed once, however often it asks before the tick, and the order of first
    // requests is kept.
    if (std::find(fAskGuiOpLst.begin(), fAskGuiOpLst.end(), element) == fAskGuiOpLst.end())
        fAskGuiOpLst.push_back(element);
}

void TKDguiVarSizeListViewBase::onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element)
{
    std::scoped_lock locker(fReqLock);
    // Works only until onTimer has taken the list; an operation already taken still runs.
    auto it = std::find(fAskGuiOpLst.begin(), fAskGuiOpLst.end(), element);
    if (it != fAskGuiOpLst.end())
        fAskGuiOpLst.erase(it);
}

// ---------------------------------------------------------------------------
// Geometry

QRectF TKDguiVarSizeListViewBase::viewLocalRect() const
{
    // Leaves out the contents margins, which the height and width methods below add back at the
    // far edge.
    return QRectF(contentsRect());
}

QScrollArea* TKDguiVarSizeListViewBase::parentScrollBox()
{
    // The search up the parents runs once and its result is kept, also when no box was found.
    // changeEvent and attachToScrollArea reset the flag when the answer may differ.
    if (!fScrollDetected) {
        fScrollDetected = true;
        fScrollObj = nullptr;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* box = qobject_cast<QScrollArea*>(w)) {
                fScrollObj = box;
                break;
            }
        }
        auto* box = qobject_cast<QScrollArea*>(fScrollObj.data());
        // A strip needs both conditions: vertical bar always off and horizontal bar not always
        // off. Without a box the list counts as vertical.
        fScrollHorz = box && box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                      box->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    }
    // A box being destroyed is no scroll area any more (its window closes from
    // inside ~QWidget, which reaches the items' event filters) while the
    // guard is cleared only in ~QObject: it reads as no box.
    return qobject_cast<QScrollArea*>(fScrollObj.data());
}

bool TKDguiVarSizeListViewBase::parentScrollBoxHorz()
{
    // Called for its side effect: it refreshes fScrollHorz when the cached search was reset.
    parentScrollBox();
    return fScrollHorz;
}

bool TKDguiVarSizeListViewBase::parentScrollBoxScrolling()
{
    QScrollArea* box = parentScrollBox();
    // hasScroller is asked first because QScroller::scroller would create a scroller for a
    // viewport that has none.
    if (!box || !QScroller::hasScroller(box->viewport()))
        return false;
    return QScroller::scroller(box->viewport())->state() == QScroller::Scrolling;
}

QRectF TKDguiVarSizeListViewBase::visibleLocalRect()
{
    QScrollArea* box = parentScrollBox();
    const QRectF view = viewLocalRect();
    if (!box)
        return view;
    const QWidget* port = box->viewport();
    // Both rectangles are compared in global coordinates, since widgets may lie between the view
    // and the box. With the viewport at 0 to 600 and a 5000 high view starting at -1000, the
    // common part 0 to 600 becomes 1000 to 1600 in the view.
    const QRectF boxAbs(QPointF(port->mapToGlobal(QPoint(0, 0))), QSizeF(port->size()));
    const QPointF origin(mapToGlobal(QPoint(0, 0)));
    const QRectF viewAbs = view.translated(origin);
    const QRectF common = boxAbs.intersected(viewAbs);
    // Out of sight gives a zero-sized rectangle at the view's corner, not a null one with foreign
    // coordinates.
    if (common.isEmpty())
        return QRectF(view.topLeft(), QSizeF(0, 0));
    return common.translated(-origin);
}

// Takes a rectangle in the view's coordinates and moves the bar only if it sticks out of the
// viewport. The result tells whether there is a scroll box, not whether anything moved.
bool TKDguiVarSizeListViewBase::bringToView(const QRectF& rect)
{
    QScrollArea* box = parentScrollBox();
    if (!box)
        return false;
    const QWidget* port = box->viewport();
    const QRectF boxAbs(QPointF(port->mapToGlobal(QPoint(0, 0))), QSizeF(port->size()));
    const QRectF r = rect.translated(QPointF(mapToGlobal(QPoint(0, 0))));
    constexpr double inset = 20;
    if (parentScrollBoxHorz()) {
        QScrollBar* bar = box->horizontalScrollBar();
        // Scrolls until the edge lies 20 inside the viewport: with the box at 100 and the
        // rectangle at 40, the bar moves by 40 - 120 = -80. Rounding goes away from zero, so that
        // no fraction stays hidden, and the bar itself limits the value to its range.
        if (r.left() < boxAbs.left())
            bar->setValue(bar->value() + int(std::floor(r.left() - (boxAbs.left() + inset))));
        else if (r.right() > boxAbs.right())
            bar->setValue(bar->value() + int(std::ceil(r.right() - (boxAbs.right() - inset))));
        return true;
    }
    QScrollBar* bar = box->verticalScrollBar();
    if (r.top() < boxAbs.top()) {
        bar->setValue(bar->value() + int(std::floor(r.top() - (boxAbs.top() + inset))));
    } else if (r.bottom() > boxAbs.bottom()) {
        const double margin = std::max(r.height(), boxAbs.height() / 2);
        bar->setValue(bar->value() + int(std::ceil(r.bottom() - (boxAbs.bottom() - margin))));
    }
    return true;
}

bool TKDguiVarSizeListViewBase::getThumbInfoByMousePos(const QPointF& position, TKDguiVarThumbInfo& info)
{
    return fRootFolder->elementByMousePos(position, info);
}

void TKDguiVarSizeListViewBase::SetViewItemSizeMax(const QSizeF& size)
{
    // An unchanged value returns early, because requestResize sizes the whole tree again; the
    // alignment setters below do the same.
    if (size == fViewItemSizeMaxDefault)
        return;
    fViewItemSizeMaxDefault = size;
    requestResize();
}

void TKDguiVarSizeListViewBase::SetAlignHorz(TKDguiVarAlignType value)
{
    if (value == fAlignHorz)
        return;
    fAlignHorz = value;
    requestResize();
}

void TKDguiVarSizeListViewBase::SetAlignVert(TKDguiVarAlignType value)
{
    if (value == fAlignVert)
        return;
    fAlignVert = value;
    requestResize();
}

void TKDguiVarSizeListViewBase::SetAlignHorzLineNotFull(TKDguiVarAlignType value)
{
    if (value == fAlignHorzLineNotFull)
        return;
    fAlignHorzLineNotFull = value;
    requestResize();
}

void TKDguiVarSizeListViewBase::SetVarDragMode(TKDguiVarDragMode mode)
{
    if (mode == fVarDragMode)
        return;
    onVarDragModeChanged();
    fVarDragMode = mode;
}

float TKDguiVarSizeListViewBase::GetThumbnailsFactor()
{
    if (!fMainFrame)
        return 100;
    float factor = fMainFrame->GetThumbnailsFactor();
    // Kiosk mode enlarges the thumbnails by a quarter: a factor of 100 becomes 125.
    if (fMainFrame->KDUseMode() == TKDUseMode::Kiosk)
        factor *= 1.25f;
    return factor;
}

double TKDguiVarSizeListViewBase::noItemBandHeight()
{
    // A fixed height wins when it is positive; otherwise the band fills the viewport less the
    // margins, and 100 serves when there is no scroll box.
    if (fNoImgHeight > 0)
        return fNoImgHeight;
    const QMargins pad = contentsMargins();
    if (QScrollArea* box = parentScrollBox())
        return box->viewport()->height() - pad.top() - pad.bottom();
    return 100;
}

double TKDguiVarSizeListViewBase::noItemBandWidth()
{
    if (fNoImgWidth > 0)
        return fNoImgWidth;
    const QMargins pad = contentsMargins();
    if (QScrollArea* box = parentScrollBox())
        return box->viewport()->width() - pad.left() - pad.right();
    return 100;
}

void TKDguiVarSizeListViewBase::onViewHeightChangedTo(TKDguiVarResizeCalcCtx& ctx, bool force, double height)
{
    const double viewTop = ctx.ViewRect().top();
    // The height is the lower edge of the content in view coordinates, so an edge not below the
    // view's top means that nothing was laid out.
    fbNoItem = height <= viewTop;
    // The view stays tall enough for the no-item band. With the top at 4, a band of 300 and a
    // lower margin of 4, content ending at 120 still gives 308, while content ending at 950.2
    // gives 954.2, rounded up to 955.
    double h = std::max(height, viewTop + noItemBandHeight());
    h += contentsMargins().bottom();
    const int target = int(std::ceil(h));
    // Without force the view may only grow, so an intermediate height does not shrink it and upset
    // the scroll position.
    if (!force && this->height() >= target)
        return;
    if (target == this->height())
        return;
    setFixedHeight(target);
    onViewSizeChanged();
}

void TKDguiVarSizeListViewBase::onViewWidthChangedTo(TKDguiVarResizeCalcCtx& ctx, bool force, double width)
{
    const double viewLeft = ctx.ViewRect().left();
    // The same rules as for the height, applied to the strip, where the width follows the content.
    fbNoItem = width <= viewLeft;
    double w = std::max(width, viewLeft + noItemBandWidth());
    w += contentsMargins().right();
    const int target = int(std::ceil(w));
    if (!force && this->width() >= target)
        return;
    if (target == this->width())
        return;
    setFixedWidth(target);
    onViewSizeChanged();
}

void TKDguiVarSizeListViewBase::onViewSizeChanged()
{
    if (parentWidget()) {
        if (QScrollArea* box = parentScrollBox())
            box->widget()->updateGeometry();
    }
    // The new size can shift what is in sight, so the element waiting for the focus is brought
    // back into view.
    if (fItemToFocus)
        fItemToFocus->Focus();
}

void TKDguiVarSizeListViewBase::onViewItemSizeMaxAndSpacesCalc(const QRectF& viewRect, double factor, bool horz,
                                                              QSizeF& sizeMax, QSizeF& spaces)
{
    // The vertical spacing follows the visible height, not the control's own
    // height, which grows with the content: lines do not jump after the first pass.
    double height = viewRect.height();
    if (QScrollArea* box = parentScrollBox())
        height = box->viewport()->height();
    const TKDguiVarItemSizeRule rule =
        varItemSizeRule(viewRect.width(), height, factor, fViewItemSizeMaxDefault, fSpacesDefault,
                        onViewItemSizeMaxAndSpacesCalc_reservedWidth(),
                        onViewItemSizeMaxAndSpacesCalc_minItemInWidth(), horz);
    sizeMax = rule.sizeMax;
    spaces = rule.spaces;
    fSpacesCalc = spaces;
}

bool TKDguiVarSizeListViewBase::onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder)
{
    return folder.GetExpanded();
}

void TKDguiVarSizeListViewBase::repaintLineNow(const QRectF& lineRect)
{
    // A line that cannot be seen costs no paint; it is drawn when it scrolls into sight.
    if (!isVisible() || !varRectIntersects(lineRect, visibleLocalRect()))
        return;
    {
        std::scoped_lock locker(fReqLock);
        fToPaint = false;
    }
    // update only queues the paint, so the line appears once control is back in the event loop.
    update(lineRect.toAlignedRect());
}

// ---------------------------------------------------------------------------
// Timer cycle

void TKDguiVarSizeListViewBase::onTimer()
{
    // Back to the tick once no layout is left (done, failed or dropped).
    if (!fResizeCtx && fTimer.interval() != timerIntervalMs)
        fTimer.setInterval(timerIntervalMs);
    bool toPaint, toLayout, feedEndTaken;
    std::vector<IKDguiVarSizeItemBasePtr> guiOps;
    {
        std::scoped_lock locker(fReqLock);
        // Most ticks on an idle list end here, with one short lock.
        if (!fToPaint && !fToCalcSize && !fResizeCtx && fAskGuiOpLst.empty() && !fbFeedEndNotif)
            return;
        toPaint = fToPaint;
        fToPaint = false;
        // While a pass is under way fToCalcSize is left alone, so a request made meanwhile is not
        // lost: it is taken on a tick after the pass has ended.
        if (fResizeCtx) {
            toLayout = true;
        } else {
            toLayout = fToCalcSize;
            fToCalcSize = false;
        }
        // Swapped out, so the operations run without the lock and may ask for another one, which
        // then waits for the next tick.
        guiOps.swap(fAskGuiOpLst);
        feedEndTaken = fbFeedEndNotif;
        fbFeedEndNotif = false;
    }
    if (toLayout) {
        // The layout has its own try block, so a failed pass does not keep the repaint, the
        // element operations and the feed notice from running.
        try {
            onCalcSize();
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TKDguiVarSizeListViewBase.onTimer/resize"), &e);
            fResizeCtx.reset();
            fResizeCtxRunning = false;
            // One retry with the whole tree sized again; a pass that fails
            // twice in a row waits for the next change of the tree.
            if (++fLayoutFailures < 2)
                requestResize();
        }
    }
    guarded("TKDguiVarSizeListViewBase.onTimer", [&] {
        try {
            if (toPaint)
                update();
            for (const IKDguiVarSizeItemBasePtr& element : guiOps)
                element->onGuiOpDo();
            if (feedEndTaken)
                feedEndNotif();
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TKDguiVarSizeListViewBase.onTimer"), &e);
        }
    });
}

void TKDguiVarSizeListViewBase::onCalcSize()
{
    if (!fResizeCtx) {
        // The flag may outlast the work, for instance when a running pass already served the
        // request; then no context is created.
        if (!fRootFolder->ChildOrSelfSizeToCalc())
            return;
        fResizeCtx = std::make_unique<TKDguiVarResizeCalcCtx>(*this);
    } else if (fResizeCtx->InResize()) {
        // Guards against re-entry: a tick that arrives while CalcSize is still running must not
        // start a second slice on the same context.
        return;
    } else {
        // A context left from an earlier tick is resumed; it gets Prepare first, as the tree and
        // the view may have changed between slices.
        fResizeCtx->Prepare();
    }
    fResizeCtx->SetInResize(true);
    bool done;
    try {
        done = fResizeCtx->CalcSize();
    } catch (...) {
        if (fResizeCtx)
            fResizeCtx->SetInResize(false);
        throw;
    }
    fResizeCtx->SetInResize(false);
    if (!done) {
        // The next slice runs once the waiting events were served, not a
        // whole tick later: the list is never idle with layout work left.
        if (fTimer.interval() != 0)
            fTimer.setInterval(0);
        return;
    }
    // Moved out before the end step, so the view already counts as having no layout in progress
    // while CalcSizeEnd runs, and the context is freed even if that step throws.
    std::unique_ptr<TKDguiVarResizeCalcCtx> ctx = std::move(fResizeCtx);
    ctx->CalcSizeEnd();
    fLayoutFailures = 0;
    update();
}

void TKDguiVarSizeListViewBase::OnObservedEventRaised(int event)
{
    if (event == moe_thumbnailsSize)
        requestResize();
}

void TKDguiVarSizeListViewBase::observerRegister(bool registered)
{
    // Repeated shows or hides change nothing, so each registration is matched by one removal; the
    // destructor uses the same flag.
    if (!fMainFrame || registered == fObserverRegistered)
        return;
    fObserverRegistered = registered;
    if (registered)
        fMainFrame->EventObserverRegister(fObserver, moe_thumbnailsSize);
    else
        fMainFrame->EventObserverUnregister(fObserver, moe_thumbnailsSize);
}

// ---------------------------------------------------------------------------
// Qt events

void TKDguiVarSizeListViewBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    guarded("TKDguiVarSizeListViewBase.VisibleChanged", [this] {
        // Forgets the last paint position, so that a move while hidden is not taken for a scroll.
        fPtPaintTopInit = false;
        // Without a parent the view is not embedded yet: neither the timer nor the observer is
        // started.
        if (!parentWidget())
            return;
        fTimer.start();
        observerRegister(true);
    });
}

void TKDguiVarSizeListViewBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    guarded("TKDguiVarSizeListViewBase.VisibleChanged", [this] {
        fPtPaintTopInit = false;
        // Requests made from now on stay in their flags and are served after the next showEvent.
        fTimer.stop();
        observerRegister(false);
    });
}

void TKDguiVarSizeListViewBase::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Under a new parent both the cached scroll box and the last paint position are stale.
    if (event->type() == QEvent::ParentChange) {
        fScrollDetected = false;
        fPtPaintTopInit = false;
    }
}

void TKDguiVarSizeListViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded("TKDguiVarSizeListViewBase.Resize", [this] {
        // Every change of the width (height in the strip) lays the list out
        // again: a window widened and narrowed back must not keep wide lines.
        const QRectF view = viewLocalRect();
        // Only the size across the scroll direction counts. The length along it is set by the
        // layout itself, and reacting to that would start a new pass after each one.
        const double w = parentScrollBoxHorz() ? view.height() : view.width();
        if (w != fResizeWidth) {
            fResizeWidth = w;
            requestResize();
        }
    });
}

void TKDguiVarSizeListViewBase::paintEvent(QPaintEvent* event)
{
    guarded("TKDguiVarSizeListViewBase.Painting", [this] {
        const QPointF top(mapToGlobal(QPoint(0, 0)));
        // Scrolling moves the widget inside the viewport, so it shows as a changed global corner:
        // painted at y 100 and then at y 40 means a move by 60. The first paint after a show has
        // nothing to compare with.
        if (fPtPaintTopInit && top != fPtPaintTop)
            onViewScrollDetected();
        fPtPaintTop = top;
        fPtPaintTopInit = true;
        if (fMainFrame)
            fMainFrame->BitmapCacheCtrlStartUse(this);
        // Ends the bitmap cache use on every way out, also when painting throws. It is declared
        // before the painter and so runs after the painter is destroyed; the guard inside keeps an
        // exception from leaving a destructor.
        struct EndUse {
            TKDguiVarSizeListViewBase* view;
            ~EndUse()
            {
                if (view->fMainFrame)
                    guarded("TKDguiVarSizeListViewBase.Painting",
                            [this] { view->fMainFrame->BitmapCacheCtrlEndUse(view, true); });
            }
        } endUse{this};
        // A styled background (the styled layer's canvas) is drawn by Qt
        // before the paint event.
        QPainter painter(this);
        onViewPaint(painter, viewLocalRect(), visibleLocalRect());
    });
}

// ---------------------------------------------------------------------------
// Painting

void TKDguiVarSizeListViewBase::onViewPaint(QPainter& painter, const QRectF& viewRect, const QRectF& visibleRect)
{
    painter.save();
    fItemInPaint.clear();
    try {
        onViewPaintLeaving(visibleRect);
        if (fbNoItem)
            onNoItemPaint(painter, viewRect);
        else if (onViewPaintAsk(*fRootFolder, visibleRect))
            onViewFolderPaint(*fRootFolder, painter, visibleRect);
    } catch (...) {
        // The pass is closed on failure too, so the two maps are exchanged and the next paint
        // starts from a consistent state.
        onViewPaintEnd();
        painter.restore();
        throw;
    }
    onViewPaintEnd();
    painter.restore();
}

bool TKDguiVarSizeListViewBase::onViewPaintAsk(TKDguiVarSizeItemBase& element, const QRectF& visibleRect)
{
    if (!element.IsViewRectVisible(visibleRect, vrt_Item))
        return false;
    TKDguiVarSizeItemBase* key = &element;
    auto it = fItemPainted.find(key);
    if (it != fItemPainted.end()) {
        // The entry moves from the old map to the new one, so whatever is left in the old map at
        // the end of the pass was not seen in it.
        fItemInPaint.emplace(key, std::move(it->second));
        fItemPainted.erase(it);
    } else {
        // The shared_ptr keeps the element alive while it is listed, which also keeps its raw
        // pointer valid as a key.
        fItemInPaint.emplace(key, element.shared_from_this());
    }
    element.SetPainted(true);
    return true;
}

void TKDguiVarSizeListViewBase::placeVisibleNow()
{
    // Not while CalcSize is running, when positions are only partly settled, and not when there is
    // nothing to place.
    if (!isVisible() || fbNoItem || (fResizeCtx && fResizeCtx->InResize()))
        return;
    // Runs a whole paint pass into a one-pixel image: the drawing is thrown away, but elements are
    // told that they came into or went out of sight without waiting for Qt's paint event.
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nowhere);
    onViewPaint(painter, viewLocalRect(), visibleLocalRect());
}

// Elements painted before that are out of sight now are told first, so that
// what they give back (the styled layer's controls) serves the elements that
// come into sight: after a long scroll the list holds one screenful of
// controls, not two.
void TKDguiVarSizeListViewBase::onViewPaintLeaving(const QRectF& visibleRect)
{
    std::vector<IKDguiVarSizeItemBasePtr> leaving;
    for (auto it = fItemPainted.begin(); it != fItemPainted.end();) {
        if (it->second->IsViewRectVisible(visibleRect, vrt_Item)) {
            ++it;
            continue;
        }
        leaving.push_back(std::move(it->second));
        it = fItemPainted.erase(it);
    }
    // Told only after the loop, so that nothing an element does in response can disturb the walk
    // through the map.
    for (const IKDguiVarSizeItemBasePtr& element : leaving)
        element->SetPainted(false);
}

void TKDguiVarSizeListViewBase::onViewPaintEnd()
{
    // After the two swaps the elements of this pass are the painted ones and fItemInPaint is
    // empty. If A and B were painted before and the pass reached B and C, only A is left here and
    // is told.
    std::unordered_map<TKDguiVarSizeItemBase*, IKDguiVarSizeItemBasePtr> before;
    before.swap(fItemPainted);
    fItemPainted.swap(fItemInPaint);
    for (auto& [key, element] : before)
        element->SetPainted(false);
}

void TKDguiVarSizeListViewBase::onViewFolderPaint(TKDguiVarSizeFolderBase& folder, QPainter& painter,
                                                  const QRectF& visibleRect)
{
    if (!folder.IsDrawnExpanded()) {
        onFolderPaintCollapsed(folder, painter, visibleRect);
        return;
    }
    onFolderPaintExpandedStart(folder, painter, visibleRect);
    const bool horz = parentScrollBoxHorz();
    // The position index runs along the scroll direction: left edges in a strip, top edges
    // otherwise.
    const double from = horz ? visibleRect.left() : visibleRect.top();
    const double to = horz ? visibleRect.right() : visibleRect.bottom();
    // Limits the index to the last entry, so GetItemYpos is not asked beyond the end; in an empty
    // folder the limit is -1.
    const int last = std::min(folder.lastItemLocatedAtYposition(to), folder.GetItemYposCount() - 1);
    for (int i = folder.firstItemLocatedAtYposition(from); i <= last; ++i)
        onViewItemPaint(*folder.GetItemYpos(i), painter, visibleRect);
    onFolderPaintExpandedEnd(folder, painter, visibleRect);
}

void TKDguiVarSizeListViewBase::onViewItemPaint(TKDguiVarSizeItemBase& element, QPainter& painter,
                                                const QRectF& visibleRect)
{
    // The check also records the element as painted. A folder out of sight ends here, and its
    // children are not visited.
    if (!onViewPaintAsk(element, visibleRect))
        return;
    if (TKDguiVarSizeItem* item = element.asItem())
        onItemPaint(*item, painter, visibleRect);
    else if (TKDguiVarSizeFolderBase* folder = element.asFolder())
        onViewFolderPaint(*folder, painter, visibleRect);
    else
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewBase.onViewItemPaint: invalid item"));
}

QString TKDguiVarSizeListViewBase::onNoItemMessage()
{
    // The same empty list reads as loading while a feed runs and as nothing found afterwards,
    // which is why feedEndNotif repaints it.
    return feedInProgress() ? ltxtLoadingImagesPleaseWait.Text() : ltxtNoImageFound.Text();
}

void TKDguiVarSizeListViewBase::onNoItemPaint(QPainter& painter, const QRectF& viewRect)
{
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(fNoImgFontSize);
    painter.setFont(font);
    painter.setOpacity(1);
    painter.setPen(QColor(0xD3, 0xD3, 0xD3));
    // Uses the band height that the layout reserved, so the text is centred in that band rather
    // than over the whole height of the widget.
    const QRectF band(viewRect.left(), viewRect.top(), viewRect.width(), noItemBandHeight());
    painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, onNoItemMessage());
    painter.setBrush(Qt::white);
}
