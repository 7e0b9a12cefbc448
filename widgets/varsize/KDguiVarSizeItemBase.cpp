/*
 * Keeps the state that items and folders of the list tree share: flags, data, rectangles and the
 * events they send up to the parent. Size requests are ignored until InitializationEnd; after that
 * RecalcSize marks the element and tells its parent, and SizeCalcDone clears the marks. A
 * calculated rectangle has to be stored with SetSizeCalcRect before SetFinalViewRect applies a
 * final one, because the position key handed to the parent is taken from the calculated one.
 * Setters change their field under the tree's lock and run callbacks after leaving the locked
 * block.
 */
#include "widgets/varsize/KDguiVarSizeItemBase.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "platform/MainThread.h"
#include "widgets/varsize/KDguiVarSizeFolderBase.h"

#include <algorithm>
#include <cmath>

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
long varRound(double v)
{
    return std::lround(v);
}

TKDguiVarCompare varNaturalCompare(TKDguiVarSortMode mode)
{
    if (mode == vdm_sortAsc)
        return [](const QString& id, const QString& key) { return TFileTools::naturalSort(id, key); };
    // Negating the result reverses the order but leaves 0 as 0, so the same IDs count as equal in
    // both modes.
    return [](const QString& id, const QString& key) { return -TFileTools::naturalSort(id, key); };
}

// A child shares its parent's mutex and only an element without a parent creates one, so a whole
// tree has a single lock. It is recursive, so a thread that already holds it can call the methods
// here that lock again.
TKDguiVarSizeItemBase::TKDguiVarSizeItemBase(const IKDguiVarSizeFolderPtr& parent, const QString& id)
    : fParent(parent), fSect(parent ? parent->fSect : std::make_shared<std::recursive_mutex>()), fId(id)
{
}

TKDguiVarSizeItemBase::~TKDguiVarSizeItemBase() = default;

void TKDguiVarSizeItemBase::raiseError(const QString& text)
{
    throw EappBase(text);
}

bool TKDguiVarSizeItemBase::opTest(TKDguiVarOp op) const
{
    return (fOps.load() & varOpBit(op)) != 0;
}

void TKDguiVarSizeItemBase::opSet(TKDguiVarOp op)
{
    fOps.fetch_or(varOpBit(op));
}

void TKDguiVarSizeItemBase::opClear(TKDguiVarOp op)
{
    opsClear(varOpBit(op));
}

void* TKDguiVarSizeItemBase::GetData() const
{
    std::scoped_lock locker(*fSect);
    return fData;
}

void TKDguiVarSizeItemBase::SetData(void* data)
{
    {
        std::scoped_lock locker(*fSect);
        // Setting the same pointer again leaves the whole method, so onDataChanged runs only for a
        // real change.
        if (fData == data)
            return;
        fData = data;
    }
    onDataChanged();
}

QString TKDguiVarSizeItemBase::GetTitle() const
{
    std::scoped_lock locker(*fSect);
    // An empty title falls back to the ID, so clearing the title makes the ID show again.
    return fTitle.isEmpty() ? fId : fTitle;
}

void TKDguiVarSizeItemBase::SetTitle(const QString& title)
{
    {
        std::scoped_lock locker(*fSect);
        if (fTitle == title)
            return;
        fTitle = title;
    }
    onTitleChanged();
}

QString TKDguiVarSizeItemBase::GetQty() const
{
    std::scoped_lock locker(*fSect);
    return fRare ? fRare->qty : QString();
}

void TKDguiVarSizeItemBase::SetQty(const QString& qty)
{
    {
        std::scoped_lock locker(*fSect);
        // A missing fRare reads as an empty quantity, so setting an empty one on such an element
        // neither allocates the block nor reports a change.
        if ((fRare ? fRare->qty : QString()) == qty)
            return;
        if (!fRare)
            fRare = std::make_unique<TRareFields>();
        fRare->qty = qty;
    }
    onQtyChanged();
}

// Builds the path by asking each parent in turn: parent path "/a" and ID "b" give "/a/b". Without
// a living parent the path starts at this element.
QString TKDguiVarSizeItemBase::GetPath() const
{
    const IKDguiVarSizeFolderPtr parent = GetParent();
    return (parent ? parent->GetPath() : QString()) + QLatin1Char('/') + fId;
}

IKDguiVarSizeFolderPtr TKDguiVarSizeItemBase::GetParent() const
{
    return fParent.lock();
}

QRectF TKDguiVarSizeItemBase::finalRectForEvent() const
{
    // Other threads get an empty rectangle instead of reading the one the main thread works with.
    // The validity flag that events carry beside it is determined separately.
    return platform::isMainThread() ? fFinalRect : QRectF();
}

void TKDguiVarSizeItemBase::RecalcSize()
{
    IKDguiVarSizeFolderPtr parent;
    {
        std::scoped_lock locker(*fSect);
        // Nothing is lost by returning here, since InitializationEnd requests the size itself.
        if (fOps & varOpBit(vo_notInit))
            return;
        fOps |= varOpBit(vo_SizeToCalc);
        fOwnSizeToCalc = true;
        parent = fParent.lock();
    }
    if (parent)
        parent->childSizeToCalc(this);
}

void TKDguiVarSizeItemBase::Invalidate()
{
    IKDguiVarSizeFolderPtr parent;
    QRectF rect;
    {
        std::scoped_lock locker(*fSect);
        // Without usable rectangles there is no area to repaint, so the request ends here; Focus,
        // in contrast, goes on and passes the validity as a flag.
        if (!rectsUsable())
            return;
        parent = fParent.lock();
        rect = finalRectForEvent();
    }
    if (parent)
        parent->invalidateUp(rect);
}

void TKDguiVarSizeItemBase::ContentUpdate(bool keepSize)
{
    if (!IsInitialized())
        return;
    // Set before the parent is told, so that a walk started by the request already finds the
    // update waiting.
    opSet(vo_ContentToUpdate);
    if (!keepSize) {
        RecalcSize();
        return;
    }
    // The layout runs content updates as it walks; the folders above are
    // marked so that the walk does not keep them whole past this element.
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->childSizeToCalc(this);
}

void TKDguiVarSizeItemBase::Focus()
{
    IKDguiVarSizeFolderPtr parent;
    QRectF rect;
    bool valid;
    {
        std::scoped_lock locker(*fSect);
        parent = fParent.lock();
        rect = finalRectForEvent();
        valid = rectsUsable();
    }
    if (parent)
        parent->focusUp(shared_from_this(), rect, valid);
}

void TKDguiVarSizeItemBase::Click()
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onItemClick(shared_from_this());
}

bool TKDguiVarSizeItemBase::IsViewRectVisible(const QRectF& viewRect, TKDguiVarResizeType type) const
{
    // Tested first because FinalViewRect raises an error when the rectangle is not valid.
    if (!IsFinalViewRectValid())
        return false;
    return varRectIntersects(FinalViewRect(type), viewRect);
}

bool TKDguiVarSizeItemBase::FinalViewYpositionOk(double position) const
{
    return fFinalRectTop == position;
}

bool TKDguiVarSizeItemBase::GetPainted() const
{
    return opTest(vo_Painted);
}

void TKDguiVarSizeItemBase::SetPainted(bool value)
{
    // The paint (main thread) is the only writer of the flag.
    const TKDguiVarOps bit = varOpBit(vo_Painted);
    // The atomic operation changes this one bit and leaves flags set by other threads intact; the
    // value it returns shows whether the state really changed.
    const TKDguiVarOps before = value ? fOps.fetch_or(bit) : fOps.fetch_and(TKDguiVarOps(~bit));
    if (((before & bit) != 0) == value)
        return;
    onPaintedChanged(value);
}

bool TKDguiVarSizeItemBase::elementByMousePos(const QPointF& position, TKDguiVarThumbInfo& info)
{
    if (!IsFinalViewRectValid())
        return false;
    IKDguiVarSizeFolderPtr parent = GetParent();
    const double half = parent ? parent->spacesCalcWidth() / 2 : 0;
    // Half the spacing is added on each side, so neighbours meet in the middle of the gap. With a
    // spacing of 8, an item from 10 to 50 is hit from 6 to 54, and a mouse at 12 gets the local x
    // 6, not 2.
    const QRectF widened = fFinalRect.adjusted(-half, 0, half, 0);
    if (!varRectContains(widened, position))
        return false;
    info.ptMouse = position;
    info.ptLocal = position - widened.topLeft();
    info.itemRect = widened;
    info.item = shared_from_this();
    return true;
}

bool TKDguiVarSizeItemBase::ChildOrSelfSizeToCalc() const
{
    return opTest(vo_SizeToCalc);
}

// An element without usable rectangles counts as needing a size even if it never asked for one.
bool TKDguiVarSizeItemBase::OwnSizeToCalc() const
{
    return fOwnSizeToCalc.load() || !rectsUsable();
}

QRectF TKDguiVarSizeItemBase::SizeCalcRect(TKDguiVarResizeType type) const
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SizeCalcRect: unexpected call (not item)"));
    if (!IsSizeCalcRectSet())
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SizeCalcRect: unexpected call"));
    return fResizeRect;
}

void TKDguiVarSizeItemBase::SetSizeCalcRect(TKDguiVarResizeType type, const QRectF& rect, bool horzList)
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SetSizeCalcRect: unexpected call (not item)"));
    fResizeRect = rect;
    fbHorzList = horzList;
    markRectSet(fResizeRectCalc);
}

QRectF TKDguiVarSizeItemBase::FinalViewRect(TKDguiVarResizeType type) const
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.FinalViewRect: unexpected call (not item)"));
    if (!IsFinalViewRectValid())
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.FinalViewRect: unexpected call"));
    return fFinalRect;
}

// The key is the coordinate along the list's direction: a calculated rectangle at x 120, y 40
// gives 120 in a horizontal list and 40 otherwise.
double TKDguiVarSizeItemBase::calcPositionKey() const
{
    return fbHorzList ? fResizeRect.left() : fResizeRect.top();
}

void TKDguiVarSizeItemBase::placeInParent(double oldKey)
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->FinalViewYpositionPlace(this, oldKey, fFinalRectTop);
}

void TKDguiVarSizeItemBase::SetFinalViewRect(TKDguiVarResizeType type, const QRectF& rect)
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SetFinalViewRect: unexpected call (not item)"));
    // Read before it is overwritten, since the parent is given both the old and the new key.
    const double oldKey = fFinalRectTop;
    fFinalRect = rect;
    fFinalRectTop = calcPositionKey();
    markRectSet(fFinalRectCalc);
    placeInParent(oldKey);
}

void TKDguiVarSizeItemBase::ValidateFinalViewRect(TKDguiVarResizeType type)
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.ValidateFinalViewRect: unexpected call (not item)"));
    // The element has not moved, so the same key is passed as old and new.
    placeInParent(fFinalRectTop);
}

void TKDguiVarSizeItemBase::SizeCalcDone(TKDguiVarResizeType type)
{
    opsClear(varOpBit(vo_SizeToCalc));
    fOwnSizeToCalc.store(false);
}

IKDguiVarSizeHost* TKDguiVarSizeItemBase::ListView()
{
    IKDguiVarSizeFolderPtr parent = GetParent();
    // The call climbs from parent to parent until an override answers; a broken chain ends in
    // ECancel, not in the EappBase that raiseError throws.
    if (!parent)
        throw ECancel(QStringLiteral("TKDguiVarSizeRoot.ListView: root detached"));
    return parent->ListView();
}

std::shared_ptr<IMainFrame> TKDguiVarSizeItemBase::mainFrame()
{
    return ListView()->mainFrame();
}

void TKDguiVarSizeItemBase::InitializationEnd()
{
    {
        std::scoped_lock locker(*fSect);
        if (!(fOps & varOpBit(vo_notInit)))
            raiseError(QStringLiteral("TKDguiVarSizeItemBase.InitializationEnd: already called"));
        // Must be cleared before RecalcSize, which returns at once while this bit is set. A second
        // call raises an error.
        fOps &= TKDguiVarOps(~varOpBit(vo_notInit));
    }
    RecalcSize();
}

bool TKDguiVarSizeItemBase::IsInitialized() const
{
    return !opTest(vo_notInit);
}

void TKDguiVarSizeItemBase::AddArcResource(const std::shared_ptr<void>& resource)
{
    std::scoped_lock locker(*fSect);
    if (!fRare)
        fRare = std::make_unique<TRareFields>();
    std::vector<std::shared_ptr<void>>& resources = fRare->resources;
    // Compared by pointer, so adding the same resource twice keeps a single reference.
    if (std::find(resources.begin(), resources.end(), resource) == resources.end())
        resources.push_back(resource);
}

void TKDguiVarSizeItemBase::SetCurrent(bool value)
{
    if (fbCurrent.load() == value)
        return;
    IKDguiVarSizeFolderPtr parent;
    QRectF rect;
    bool valid;
    {
        std::scoped_lock locker(*fSect);
        // Checked again under the lock, because another thread may have set the same value since
        // the first test.
        if (fbCurrent.load() == value)
            return;
        fbCurrent.store(value);
        parent = fParent.lock();
        rect = finalRectForEvent();
        valid = rectsUsable();
    }
    // A detached element keeps the new value, but neither its own callback nor the parent's event
    // runs.
    if (!parent)
        return;
    onCurrentChanged();
    parent->onItemCurrentChanged(shared_from_this(), rect, value, valid);
}

void TKDguiVarSizeItemBase::askGuiOp()
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onAskGuiOp(shared_from_this());
}

void TKDguiVarSizeItemBase::cancelGuiOp()
{
    if (IKDguiVarSizeFolderPtr parent = GetParent())
        parent->onCancelGuiOp(shared_from_this());
}

void TKDguiVarSizeItemBase::onProcessSizeEvents()
{
    // Tested before it is cleared: a full pass visits every element, and
    // almost none has a content update waiting.
    if (!(fOps.load(std::memory_order_relaxed) & varOpBit(vo_ContentToUpdate)))
        return;
    // Of two threads arriving together only one sees the bit set and runs the update. Clearing it
    // before the call lets a request made during onContentUpdate survive for the next pass.
    if (!(fOps.fetch_and(TKDguiVarOps(~varOpBit(vo_ContentToUpdate))) & varOpBit(vo_ContentToUpdate)))
        return;
    onContentUpdate();
}

void TKDguiVarSizeItem::SetSelected(bool value)
{
    if (fbSelected.load() == value)
        return;
    IKDguiVarSizeFolderPtr parent;
    QRectF rect;
    bool valid;
    {
        std::scoped_lock locker(Sect());
        if (fbSelected.load() == value)
            return;
        fbSelected.store(value);
        parent = fParent.lock();
        rect = finalRectForEvent();
        valid = rectsUsable();
    }
    if (!parent)
        return;
    // The element's own callback runs before the parent hears of the change, using the rectangle
    // and validity captured together with the new value.
    onSelectedChanged();
    parent->onItemSelectedChanged(shared_from_this(), rect, value, valid);
}
