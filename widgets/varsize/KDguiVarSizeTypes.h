#pragma once
// Shared types of the variable-size list: the enumerations of the tree, the
// hit-test record, the rectangle helpers with this list's own edge rules,
// and IKDguiVarSizeHost, what the tree asks of the list view that shows it.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IMainFrame;
class TKDguiVarSizeItemBase;
class TKDguiVarSizeFolderBase;

// Pending-operation flags of an element (bit 0 = vo_SizeToCalc).
enum TKDguiVarOp : std::uint8_t { vo_SizeToCalc, vo_AllSizeToCalc, vo_ContentToUpdate, vo_Painted, vo_notInit };
using TKDguiVarOps = std::uint8_t;
constexpr TKDguiVarOps varOpBit(TKDguiVarOp op) { return TKDguiVarOps(1u << op); }

enum TKDguiVarResizeType { vrt_Item, vrt_FolderStart, vrt_FolderEnd };
enum TKDguiVarSortMode { vdm_sortAsc, vdm_sortDesc };
enum TKDguiVarFind { vf_optional, vf_required, vf_createIfNot };
enum TKDguiVarAlignType { vat_Center, vat_Leading, vat_Trailing, vat_Justify };
enum TKDguiVarDragMode { vdm_dragOff, vdm_dragOn, vdm_dragOnHorzOnly, vdm_dragOnVertOnly, vdm_dragOnLongClick };

using IKDguiVarSizeItemBasePtr = std::shared_ptr<TKDguiVarSizeItemBase>;
using IKDguiVarSizeFolderPtr = std::shared_ptr<TKDguiVarSizeFolderBase>;

// The result of a hit test, in list-view coordinates.
struct TKDguiVarThumbInfo {
    QPointF ptMouse;
    QPointF ptLocal;
    QRectF itemRect;
    IKDguiVarSizeItemBasePtr item;
};

// An ID comparer: negative, 0 or positive.
using TKDguiVarCompare = std::function<int(const QString& id, const QString& key)>;

// Edge rules of the list. A rectangle with no width or no height is empty;
// an empty rectangle meets nothing; a point on the left or top edge is
// inside, one on the right or bottom edge is not.
inline bool varRectEmpty(const QRectF& r) { return r.width() <= 0 || r.height() <= 0; }
inline bool varRectIsZero(const QRectF& r)
{
    return r.left() == 0 && r.top() == 0 && r.right() == 0 && r.bottom() == 0;
}
inline bool varRectContains(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}
inline bool varRectIntersects(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}
// Rounding to the nearest integer (halves away from zero), one rule for every check.
long varRound(double v);

// What the tree asks of its list view. Every operation may be called from any
// thread, but off the GUI thread an implementation only sets flags or
// appends to lists under a lock of its own: it never takes the tree's lock
// and never waits for the GUI thread, so that a view can be detached while
// feed threads still raise events.
class IKDguiVarSizeHost {
public:
    virtual ~IKDguiVarSizeHost() = default;
    virtual void onItemFocus(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) = 0;
    virtual void onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect, bool value,
                                       bool rectValid) = 0;
    virtual void onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool value,
                                      bool rectValid) = 0;
    virtual void onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) = 0;
    virtual void onItemClick(const IKDguiVarSizeItemBasePtr& element) = 0;
    virtual void onAskGuiOp(const IKDguiVarSizeItemBasePtr& element) = 0;
    virtual void onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element) = 0;
    // A repaint of the whole view, or of one rectangle of it.
    virtual void invalidate() = 0;
    virtual void invalidate(const QRectF& rect) = 0;
    virtual void onCalcSizeToDo() = 0;
    virtual TKDguiVarCompare compareIDfunc(TKDguiVarSortMode mode) = 0;
    virtual IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) = 0;
    virtual IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) = 0;
    // Main thread: the horizontal spacing in force (hit tests widen items by half of it).
    virtual double spacesCalcWidth() = 0;
    virtual std::shared_ptr<IMainFrame> mainFrame() = 0;
};

// The natural ID comparers used when no view answers.
TKDguiVarCompare varNaturalCompare(TKDguiVarSortMode mode);
