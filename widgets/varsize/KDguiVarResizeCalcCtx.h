#pragma once
// One layout pass of a variable-size list: walks the tree depth first in ID
// order, in slices bounded by a time budget, sizes elements through the list
// view's sizing hooks, fills lines, closes and aligns them and applies the
// rectangles, while the view grows as lines are placed.
//
// Elements before the first one whose own size changed keep their
// rectangles: the pass only checks and re-applies them, and an expanded
// folder with nothing changed inside is kept whole without a walk of its
// children, so that appending pictures to a long list sizes and places only
// the new ones.
//
// Main thread only.

#include "interfaces/main/MainTypes.h"
#include "widgets/varsize/KDguiVarSizeFolderBase.h"

#include <memory>
#include <vector>

class TKDguiVarSizeListViewBase;

// Pure arithmetic of the item size rule, shared with the benchmarks and tests.
struct TKDguiVarItemSizeRule {
    QSizeF sizeMax;
    QSizeF spaces;
};
TKDguiVarItemSizeRule varItemSizeRule(double width, double height, double factor, const QSizeF& sizeDefault,
                                      const QSizeF& spacesDefault, double reservedWidth, int minItemInWidth,
                                      bool horz);

class TKDguiVarResizeCalcCtx {
public:
    // A slice runs at least this many steps, then goes on until its time
    // budget is spent (checked every 256 steps; 12 ms unless set, 0: the
    // minimum only).
    static constexpr int stepsPerSlice = 1000;
    static int SliceBudgetMs();
    static void SetSliceBudgetMs(int ms);

    explicit TKDguiVarResizeCalcCtx(TKDguiVarSizeListViewBase& listView);
    ~TKDguiVarResizeCalcCtx();

    void Prepare() {}
    // One slice; true when the pass is complete.
    bool CalcSize();
    // Closes the last line and gives the view its final extent.
    void CalcSizeEnd();

    bool InResize() const { return fbInResize; }
    void SetInResize(bool value) { fbInResize = value; }

    // For the sizing hooks.
    double GetLineWidthMax() const;
    double GetLineWidthStaying() const;
    bool IsFirstLine() const;
    QSizeF ItemSizeMax() const { return fItemSizeMax; }
    QSizeF Spaces() const { return fSpaces; }
    const QRectF& ViewRect() const { return fViewRect; }
    bool ScrollHorz() const { return fbScrollHorz; }
    TQDRdesign Design() const { return fSpcd; }
    void SetIndentLeft(double value) { fIndentLeft = value; }
    double LastYpos() const { return fLastYpos; }
    double LastXpos() const { return fLastXpos; }
    int ItemCount() const { return fcItemCount; }
    bool ResizeStarted() const { return fbResizeStarted; }

private:
    struct TKDguiVarResizeLevel {
        double marginLeft;
        std::shared_ptr<TKDguiVarSizeFolderBase> folder;
        std::vector<IKDguiVarSizeItemBasePtr> children;
        size_t next;
        bool enumerated;
        bool recalcAll;
    };
    struct TKDguiVarResizeItem {
        IKDguiVarSizeItemBasePtr item;
        TKDguiVarResizeType rstype;
    };

    bool itemCalcSizeNext();
    void itemCalcSize(TKDguiVarSizeItem& item);
    void folderCalcSize(TKDguiVarSizeFolderBase& folder, bool expanded);
    void folderCalcSizeEnd(TKDguiVarSizeFolderBase& folder);
    void folderKeepWhole(TKDguiVarSizeFolderBase& folder);
    void enumerateLevel(TKDguiVarResizeLevel& level);
    bool keepLinesBefore(TKDguiVarSizeFolderBase& folder, int kept, TKDguiVarSizeItemBase& lineStart);
    bool itemPlace(TKDguiVarSizeItemBase& element, QSizeF size, TKDguiVarResizeType type);
    void itemApplySize(TKDguiVarSizeItemBase& element, TKDguiVarResizeType type);
    void itemLineFeed(bool lineFull);
    void resizeStart();
    void SetLastXpos(double x);
    void SetLastYpos(double y);
    void pushLevel(TKDguiVarSizeFolderBase& folder, bool recalcAll);
    double levelMargin() const;
    void lineReset();
    [[noreturn]] static void internalError(const char* what);

    TKDguiVarSizeListViewBase& fParent;
    std::vector<TKDguiVarResizeLevel> fStackFolder;
    QRectF fViewRect;
    QSizeF fItemSizeMax;
    QSizeF fSpaces;
    double fIndentLeft = 0;
    double fLastYpos = 0;
    double fLastXpos = 0;
    int fcItemCount = 0;
    bool fbInResize = false;
    QRectF fCurLineRect;
    std::vector<TKDguiVarResizeItem> fCurLineItems;
    bool fSpaceXtoApply = false;
    bool fbResizeStarted = false;
    bool fbScrollHorz = false;
    TQDRdesign fSpcd = qdrd_noop;
    bool fRootDone = false;
    bool fKeepLinesAllowed = true;
};
