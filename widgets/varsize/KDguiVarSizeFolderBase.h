#pragma once
// A folder of a variable-size list's tree: children kept in natural ID order,
// lookups by ID, path and data, the header and footer rectangles of an
// expanded folder, and the position index (children in placement order) that
// painting and hit tests search by binary search.
//
// Threads: see KDguiVarSizeItemBase.h. The children list is guarded by the
// tree's lock; the position index belongs to the main thread.

#include "widgets/varsize/KDguiVarSizeItemBase.h"

#include <atomic>
#include <vector>

class TKDguiVarSizeFolderBase : public TKDguiVarSizeItemBase {
public:
    TKDguiVarSizeFolderBase(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    ~TKDguiVarSizeFolderBase() override;

    TKDguiVarSizeFolderBase* asFolder() override { return this; }
    IKDguiVarSizeFolderPtr sharedFolder();

    // Applied state: the applied rectangles are those of an expanded folder.
    bool IsDrawnExpanded() const { return fFinalDrawnExpanded; }
    int firstItemLocatedAtYposition(double position) const;
    int lastItemLocatedAtYposition(double position) const;
    void FinalViewYpositionPlaceRestart(TKDguiVarSizeItemBase* element);
    void FinalViewYpositionPlaceStart();
    void FinalViewYpositionPlaceEnd();
    void FinalViewYpositionPlace(TKDguiVarSizeItemBase* element, double oldKey, double newKey);
    bool IsPlacementRunning() const { return fChildYposIdx >= 0; }
    int PlacementCursor() const { return fChildYposIdx; }
    // The running placement keeps the first count entries of the index as
    // they are: they were placed before and have not moved.
    void FinalViewYpositionPlaceKeep(int count);

    bool GetExpanded() const { return fExpanded.load(); }
    virtual void SetExpanded(bool value);

    int GetCount() const;
    // Children in ID order.
    IKDguiVarSizeItemBasePtr GetItem(int index) const;
    // Children in position order (main thread).
    TKDguiVarSizeItemBase* GetItemYpos(int index) const { return fChildYpos.at(size_t(index)); }
    int GetItemYposCount() const { return int(fChildYpos.size()); }
    // A copy of the children taken under the lock, to iterate without it.
    std::vector<IKDguiVarSizeItemBasePtr> Enum() const;
    // The layout's copy: takes the list of children that changed since the
    // last walk and, with keepLines, leaves out the children on the lines
    // before the first changed one (first receives how many were left out).
    std::vector<IKDguiVarSizeItemBasePtr> EnumForLayout(bool keepLines, int& first);
    IKDguiVarSizeItemBasePtr lastElement() const;

    // index receives the found index, or the insertion index. Never creates.
    IKDguiVarSizeItemBasePtr elementByID(const QString& id, int* index, TKDguiVarFind find);
    IKDguiVarSizeItemBasePtr elementByPath(const QString& path, TKDguiVarFind find);
    IKDguiVarSizeItemBasePtr elementByData(const void* data);
    IKDguiVarSizeItemPtr itemByPath(const QString& path, TKDguiVarFind find);
    IKDguiVarSizeFolderPtr folderByPath(const QString& path, TKDguiVarFind find);

    bool AllSizeToCalc() const;
    virtual void RecalcAllSize();
    IKDguiVarSizeItemBasePtr onCreateItem(int index, const QString& id);
    IKDguiVarSizeFolderPtr onCreateFolder(int index, const QString& id);
    void SetItemsSortMode(TKDguiVarSortMode mode);
    TKDguiVarSortMode GetItemsSortMode() const;

    bool ChildOrSelfSizeToCalc() const override;
    QRectF SizeCalcRect(TKDguiVarResizeType type) const override;
    void SetSizeCalcRect(TKDguiVarResizeType type, const QRectF& rect, bool horzList) override;
    QRectF FinalViewRect(TKDguiVarResizeType type) const override;
    void SetFinalViewRect(TKDguiVarResizeType type, const QRectF& rect) override;
    void ValidateFinalViewRect(TKDguiVarResizeType type) override;
    void SizeCalcDone(TKDguiVarResizeType type) override;
    bool IsViewRectVisible(const QRectF& viewRect, TKDguiVarResizeType type) const override;
    bool FinalViewYpositionOk(double position) const override;
    bool elementByMousePos(const QPointF& position, TKDguiVarThumbInfo& info) override;
    void ContentUpdate(bool keepSize) override;
    void childSizeToCalc(TKDguiVarSizeItemBase* child) override;
    // Called by the layout when it walks a folder it keeps: what made the
    // folder wanted is handled by the walk of its children.
    void keepSizeWalked();

    // Events travelling upwards, each level combining the rectangle-valid
    // flag with its own; the root hands them to the list view.
    virtual void invalidateUp(const QRectF& rect);
    virtual void focusUp(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid);
    virtual void onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid);
    virtual void onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect, bool value,
                                       bool rectValid);
    virtual void onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool value,
                                      bool rectValid);
    virtual void onItemClick(const IKDguiVarSizeItemBasePtr& element);
    virtual void onAskGuiOp(const IKDguiVarSizeItemBasePtr& element);
    virtual void onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element);
    virtual TKDguiVarCompare compareIDfunc(TKDguiVarSortMode mode);
    virtual IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    virtual IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id);
    virtual double spacesCalcWidth();

protected:
    // The rectangle of the whole extent from a header and a footer.
    QRectF extentRect(const QRectF& header, const QRectF& footer, bool horz, const char* operation) const;
    QRectF rectOfType(TKDguiVarResizeType type, bool calculated, bool expanded, const QRectF& start,
                      const QRectF& end, const char* operation) const;
    bool footerWellSet(const QRectF& header, const QRectF& footer, bool horz) const;
    int compareKeys(int index, double key) const;
    // Under the lock: lists a child that asked for a new size, changed its
    // content or was added, once until the next walk of the layout.
    void noteChangedChild(TKDguiVarSizeItemBase* child);
    int keptLinesLocked(const std::vector<TKDguiVarSizeItemBase*>& changed);
    TKDguiVarCompare comparer();

    std::vector<IKDguiVarSizeItemBasePtr> fChild;
    std::vector<TKDguiVarSizeItemBase*> fChildYpos;
    // Children changed since the layout last walked this folder (the lock);
    // not owned: a child lives as long as the folder.
    std::vector<TKDguiVarSizeItemBase*> fChildChanged;
    std::atomic<bool> fExpanded{false};
    QRectF fResizeRectEnd;
    QRectF fFinalRectEnd;
    bool fDrawnExpanded = false;
    bool fFinalDrawnExpanded = false;
    TKDguiVarSortMode fSortMode = vdm_sortAsc;
    int fChildYposIdx = -1;
    TKDguiVarCompare fCompare;
};

// The class the list views instantiate for ordinary folders.
class TKDguiVarSizeFolder : public TKDguiVarSizeFolderBase {
public:
    using TKDguiVarSizeFolderBase::TKDguiVarSizeFolderBase;
};
