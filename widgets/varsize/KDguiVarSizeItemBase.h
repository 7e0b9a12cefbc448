#pragma once
// An element of a variable-size list's tree, and the leaf item.
//
// Threads: elements are created and changed from feed threads and read on the
// main thread. The fields that other threads change together (data, title,
// quantity, children, current, selected) are guarded by the tree's one
// recursive lock, owned by the root and shared by every element. The pending
// operation flags and the two "rectangle set" flags are atomic, and the
// parent never changes after creation, so the layout reads and clears them
// without the lock. Rectangles and the position index belong to the main
// thread (layout, painting, hit tests), which writes and reads them without
// the lock; an event raised on another thread carries no rectangle, only
// whether one is set (the view then asks for a repaint or hands the event to
// the main thread). Events travel upwards with the lock released: lock, copy
// the parent, unlock, call the parent; the root hands them to its list view
// through a link that survives the view.

#include "widgets/varsize/KDguiVarSizeTypes.h"

#include <QRectF>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TKDguiVarSizeItem;
class TKDguiVarSizeRoot;

class TKDguiVarSizeItemBase : public std::enable_shared_from_this<TKDguiVarSizeItemBase> {
public:
    TKDguiVarSizeItemBase(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    virtual ~TKDguiVarSizeItemBase();
    TKDguiVarSizeItemBase(const TKDguiVarSizeItemBase&) = delete;
    TKDguiVarSizeItemBase& operator=(const TKDguiVarSizeItemBase&) = delete;

    // The kind of element, in place of interface queries.
    virtual TKDguiVarSizeFolderBase* asFolder() { return nullptr; }
    virtual TKDguiVarSizeItem* asItem() { return nullptr; }

    void* GetData() const;
    void SetData(void* data);
    // The title, or the ID when the title is empty.
    QString GetTitle() const;
    void SetTitle(const QString& title);
    QString GetQty() const;
    void SetQty(const QString& qty);
    QString GetID() const { return fId; }
    virtual QString GetPath() const;
    IKDguiVarSizeFolderPtr GetParent() const;

    void MTlock() const { fSect->lock(); }
    bool tryMTlock() const { return fSect->try_lock(); }
    void MTunlock() const { fSect->unlock(); }
    std::recursive_mutex& Sect() const { return *fSect; }

    // Asks for a new size of this element.
    virtual void RecalcSize();
    // Repaints the applied rectangle.
    virtual void Invalidate();
    // Marks the content as changed; without keepSize also asks for a new size.
    virtual void ContentUpdate(bool keepSize);
    virtual void Focus();
    virtual void Click();

    // Whether the applied rectangle of that kind meets viewRect.
    virtual bool IsViewRectVisible(const QRectF& viewRect, TKDguiVarResizeType type) const;
    double FinalViewYposition() const { return fFinalRectTop; }
    virtual bool FinalViewYpositionOk(double position) const;
    bool GetPainted() const;
    void SetPainted(bool value);
    virtual bool elementByMousePos(const QPointF& position, TKDguiVarThumbInfo& info);

    // An item: a new size is wanted; a folder: also for something inside it.
    virtual bool ChildOrSelfSizeToCalc() const;
    // This element's own size changed (not only something inside it), or it
    // was never placed: the layout must size it again.
    bool OwnSizeToCalc() const;

    virtual QRectF SizeCalcRect(TKDguiVarResizeType type) const;
    virtual void SetSizeCalcRect(TKDguiVarResizeType type, const QRectF& rect, bool horzList);
    virtual QRectF FinalViewRect(TKDguiVarResizeType type) const;
    virtual void SetFinalViewRect(TKDguiVarResizeType type, const QRectF& rect);
    virtual void ValidateFinalViewRect(TKDguiVarResizeType type);
    virtual void SizeCalcDone(TKDguiVarResizeType type);
    bool IsSizeCalcRectSet() const { return fResizeRectCalc.load(std::memory_order_relaxed); }
    bool IsFinalViewRectValid() const { return fFinalRectCalc.load(std::memory_order_relaxed); }

    // The list view of the tree; raises ECancel once it is gone. Main thread.
    virtual IKDguiVarSizeHost* ListView();
    std::shared_ptr<IMainFrame> mainFrame();

    void InitializationEnd();
    bool IsInitialized() const;
    // Keeps a reference alive as long as the element; the same one once.
    void AddArcResource(const std::shared_ptr<void>& resource);

    bool GetCurrent() const { return fbCurrent.load(); }
    void SetCurrent(bool value);

    // Asks the list view to run onGuiOpDo on the main thread, or withdraws it.
    void askGuiOp();
    void cancelGuiOp();

    // Hooks, empty here; the styled layer refreshes its controls in them.
    virtual void onDataChanged() {}
    virtual void onTitleChanged() {}
    virtual void onQtyChanged() {}
    virtual void onPaintedChanged(bool value) {}
    virtual void onCurrentChanged() {}
    virtual void onGuiOpDo() {}
    virtual void onContentUpdate() {}
    // Called by the layout: runs a pending content update.
    virtual void onProcessSizeEvents();

    // A folder's part of the size request: something inside it changed;
    // child is the element below it that asked.
    virtual void childSizeToCalc(TKDguiVarSizeItemBase* child) {}

protected:
    bool opTest(TKDguiVarOp op) const;
    void opSet(TKDguiVarOp op);
    void opClear(TKDguiVarOp op);
    // The key in the parent's position index for the calculated rectangle.
    double calcPositionKey() const;
    void placeInParent(double oldKey);
    bool rectsUsable() const { return IsSizeCalcRectSet() && IsFinalViewRectValid(); }
    // The applied rectangle for an event: on the main thread only, which owns it.
    QRectF finalRectForEvent() const;
    // Clears pending-operation bits without the lock.
    void opsClear(TKDguiVarOps bits) { fOps.fetch_and(TKDguiVarOps(~bits)); }
    // Sets a "rectangle set" flag; a pass re-applies most rectangles, so
    // the flag is written only when it changes.
    static void markRectSet(std::atomic<bool>& flag)
    {
        if (!flag.load(std::memory_order_relaxed))
            flag.store(true);
    }
    [[noreturn]] static void raiseError(const QString& text);

    // A list holds tens of thousands of elements: the fields are ordered so
    // that the flags share one word, and what few elements carry (a quantity,
    // kept resources) lives apart, created when first set.
    struct TRareFields {
        QString qty;
        std::vector<std::shared_ptr<void>> resources;
    };
    // Set at creation and never changed: read without the lock.
    const std::weak_ptr<TKDguiVarSizeFolderBase> fParent;
    std::shared_ptr<std::recursive_mutex> fSect;
    void* fData = nullptr;
    QRectF fResizeRect;
    QRectF fFinalRect;
    double fFinalRectTop = 0;
    const QString fId;
    QString fTitle;
    std::unique_ptr<TRareFields> fRare;
    std::atomic<TKDguiVarOps> fOps{varOpBit(vo_notInit)};
    std::atomic<bool> fOwnSizeToCalc{true};
    std::atomic<bool> fResizeRectCalc{false};
    std::atomic<bool> fFinalRectCalc{false};
    bool fbHorzList = false;
    std::atomic<bool> fbCurrent{false};

private:
    friend class TKDguiVarSizeFolderBase;
    // Listed among the parent's changed children (the tree's lock).
    bool fNotedInParent = false;
};

// A leaf of the tree: a picture, a page, a product.
class TKDguiVarSizeItem : public TKDguiVarSizeItemBase {
public:
    using TKDguiVarSizeItemBase::TKDguiVarSizeItemBase;

    TKDguiVarSizeItem* asItem() override { return this; }
    bool GetSelected() const { return fbSelected.load(); }
    void SetSelected(bool value);
    virtual void onSelectedChanged() {}

private:
    std::atomic<bool> fbSelected{false};
};

using IKDguiVarSizeItemPtr = std::shared_ptr<TKDguiVarSizeItem>;
