#include "widgets/varsize/KDguiVarSizeItemBase.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "widgets/varsize/KDguiVarSizeFolderBase.h"

#include <algorithm>
#include <cmath>

long varRound(double v)
{
    return std::lround(v);
}

TKDguiVarCompare varNaturalCompare(TKDguiVarSortMode mode)
{
    if (mode == vdm_sortAsc)
        return [](const QString& id, const QString& key) { return TFileTools::naturalSort(id, key); };
    return [](const QString& id, const QString& key) { return -TFileTools::naturalSort(id, key); };
}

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
    std::scoped_lock locker(*fSect);
    return (fOps & varOpBit(op)) != 0;
}

void TKDguiVarSizeItemBase::opSet(TKDguiVarOp op)
{
    std::scoped_lock locker(*fSect);
    fOps |= varOpBit(op);
}

void TKDguiVarSizeItemBase::opClear(TKDguiVarOp op)
{
    std::scoped_lock locker(*fSect);
    fOps &= TKDguiVarOps(~varOpBit(op));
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
        if (fData == data)
            return;
        fData = data;
    }
    onDataChanged();
}

QString TKDguiVarSizeItemBase::GetTitle() const
{
    std::scoped_lock locker(*fSect);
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
    return fQty;
}

void TKDguiVarSizeItemBase::SetQty(const QString& qty)
{
    {
        std::scoped_lock locker(*fSect);
        if (fQty == qty)
            return;
        fQty = qty;
    }
    onQtyChanged();
}

QString TKDguiVarSizeItemBase::GetPath() const
{
    const IKDguiVarSizeFolderPtr parent = GetParent();
    return (parent ? parent->GetPath() : QString()) + QLatin1Char('/') + fId;
}

IKDguiVarSizeFolderPtr TKDguiVarSizeItemBase::GetParent() const
{
    std::scoped_lock locker(*fSect);
    return fParent.lock();
}

QRectF TKDguiVarSizeItemBase::finalRectLocked() const
{
    std::scoped_lock locker(*fSect);
    return fFinalRect;
}

void TKDguiVarSizeItemBase::RecalcSize()
{
    IKDguiVarSizeFolderPtr parent;
    {
        std::scoped_lock locker(*fSect);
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
        if (!rectsUsable())
            return;
        parent = fParent.lock();
        rect = fFinalRect;
    }
    if (parent)
        parent->invalidateUp(rect);
}

void TKDguiVarSizeItemBase::ContentUpdate(bool keepSize)
{
    if (!IsInitialized())
        return;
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
        rect = fFinalRect;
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
    if (!fFinalRectCalc)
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
    {
        std::scoped_lock locker(*fSect);
        const bool painted = (fOps & varOpBit(vo_Painted)) != 0;
        if (painted == value)
            return;
        if (value)
            fOps |= varOpBit(vo_Painted);
        else
            fOps &= TKDguiVarOps(~varOpBit(vo_Painted));
    }
    onPaintedChanged(value);
}

bool TKDguiVarSizeItemBase::elementByMousePos(const QPointF& position, TKDguiVarThumbInfo& info)
{
    if (!fFinalRectCalc)
        return false;
    IKDguiVarSizeFolderPtr parent = GetParent();
    const double half = parent ? parent->spacesCalcWidth() / 2 : 0;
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

bool TKDguiVarSizeItemBase::OwnSizeToCalc() const
{
    std::scoped_lock locker(*fSect);
    return fOwnSizeToCalc || !fResizeRectCalc || !fFinalRectCalc;
}

QRectF TKDguiVarSizeItemBase::SizeCalcRect(TKDguiVarResizeType type) const
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SizeCalcRect: unexpected call (not item)"));
    if (!fResizeRectCalc)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SizeCalcRect: unexpected call"));
    return fResizeRect;
}

void TKDguiVarSizeItemBase::SetSizeCalcRect(TKDguiVarResizeType type, const QRectF& rect, bool horzList)
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.SetSizeCalcRect: unexpected call (not item)"));
    std::scoped_lock locker(*fSect);
    fResizeRect = rect;
    fResizeRectCalc = true;
    fbHorzList = horzList;
}

QRectF TKDguiVarSizeItemBase::FinalViewRect(TKDguiVarResizeType type) const
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.FinalViewRect: unexpected call (not item)"));
    if (!fFinalRectCalc)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.FinalViewRect: unexpected call"));
    return fFinalRect;
}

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
    const double oldKey = fFinalRectTop;
    {
        std::scoped_lock locker(*fSect);
        fFinalRect = rect;
        fFinalRectCalc = true;
        fFinalRectTop = calcPositionKey();
    }
    placeInParent(oldKey);
}

void TKDguiVarSizeItemBase::ValidateFinalViewRect(TKDguiVarResizeType type)
{
    if (type != vrt_Item)
        raiseError(QStringLiteral("TKDguiVarSizeItemBase.ValidateFinalViewRect: unexpected call (not item)"));
    placeInParent(fFinalRectTop);
}

void TKDguiVarSizeItemBase::SizeCalcDone(TKDguiVarResizeType type)
{
    std::scoped_lock locker(*fSect);
    fOps &= TKDguiVarOps(~varOpBit(vo_SizeToCalc));
    fOwnSizeToCalc = false;
}

IKDguiVarSizeHost* TKDguiVarSizeItemBase::ListView()
{
    IKDguiVarSizeFolderPtr parent = GetParent();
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
    if (std::find(fLstResource.begin(), fLstResource.end(), resource) == fLstResource.end())
        fLstResource.push_back(resource);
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
        if (fbCurrent.load() == value)
            return;
        fbCurrent.store(value);
        parent = fParent.lock();
        rect = fFinalRect;
        valid = rectsUsable();
    }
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
    {
        std::scoped_lock locker(*fSect);
        if (!(fOps & varOpBit(vo_ContentToUpdate)))
            return;
        fOps &= TKDguiVarOps(~varOpBit(vo_ContentToUpdate));
    }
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
        rect = fFinalRect;
        valid = rectsUsable();
    }
    if (!parent)
        return;
    onSelectedChanged();
    parent->onItemSelectedChanged(shared_from_this(), rect, value, valid);
}
