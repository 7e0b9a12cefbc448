#pragma once
// The control that shows a variable-size tree inside a QScrollArea: laid out
// in slices and painted on its 300 ms timer, painting only the elements that
// meet the visible part, with selection, current element, focus and scroll
// into view, feed counters and the empty-list message.
//
// A vertical scroll area gives the list mode (lines left to right, the
// control grows downwards); a scroll area whose vertical scroll bar is always
// off gives the horizontal strip mode (the control grows to the right). The
// control sets its own height (width in the strip mode); attachToScrollArea
// puts it into a scroll area the way it expects.
//
// Threads: feed threads call the requests, the feed counters, the lookups and
// the element operations; these only set flags and lists under fReqLock, a
// lock of the view's own that is never held while the tree's lock is taken.
// Layout, painting, GUI operations of elements and scrolling run on the main
// thread, in the timer and in paintEvent.

#include "widgets/varsize/KDguiVarSizeRoot.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QPainter;
class QScrollArea;
class TKDguiVarResizeCalcCtx;
class IMainObserver;

class TKDguiVarSizeListViewBase : public QWidget, public IKDguiVarSizeHost {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewBase(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent = nullptr);
    ~TKDguiVarSizeListViewBase() override;

    // Puts the view into box: resizable content, the vertical scroll bar
    // always shown in the list mode (a bar shown and hidden again would lay
    // the list out twice), the horizontal one always off in the strip mode.
    void attachToScrollArea(QScrollArea* box, bool horizontalStrip = false);

    // The tree (main thread).
    IKDguiVarSizeRootPtr Root() const;
    // Replaces the tree by a new empty root and returns the old one, on the
    // main thread.
    IKDguiVarSizeRootPtr RootDetach();
    // The same for a task that holds the root and not the view: the view is
    // reached through the root's link and the work done on the main thread;
    // raises ECancel when the view is gone. The task never holds the link
    // while it waits, so a view being destroyed never waits for the task.
    static IKDguiVarSizeRootPtr RootDetachThrough(const IKDguiVarSizeRootPtr& root);

    IKDguiVarSizeItemBasePtr elementByID(const QString& id);
    IKDguiVarSizeItemBasePtr elementByPath(const QString& path, TKDguiVarFind find);
    IKDguiVarSizeItemPtr itemByPath(const QString& path, TKDguiVarFind find);
    IKDguiVarSizeFolderPtr folderByPath(const QString& path, TKDguiVarFind find);
    IKDguiVarSizeItemBasePtr elementByData(const void* data);

    // Requests, from any thread.
    void requestResize();
    void requestPaint();
    void MTlock();
    bool tryMTlock();
    void MTunlock();

    // Feeding, from any thread, around each batch of elements.
    void feedStart();
    void feedEnd();
    bool feedInProgress() const;

    // Selection and current element.
    std::vector<IKDguiVarSizeItemPtr> selectedList();
    IKDguiVarSizeItemPtr selectedItem();
    void selectedClear();
    void currentClear();
    IKDguiVarSizeItemBasePtr currentItem();

    // Geometry (main thread).
    QRectF viewLocalRect() const;
    QRectF visibleLocalRect();
    QScrollArea* parentScrollBox();
    bool parentScrollBoxHorz();
    bool parentScrollBoxScrolling();
    bool bringToView(const QRectF& rect);
    bool getThumbInfoByMousePos(const QPointF& position, TKDguiVarThumbInfo& info);

    QSizeF GetViewItemSizeMax() const { return fViewItemSizeMaxDefault; }
    void SetViewItemSizeMax(const QSizeF& size);
    TKDguiVarAlignType GetAlignHorz() const { return fAlignHorz; }
    TKDguiVarAlignType GetAlignVert() const { return fAlignVert; }
    TKDguiVarAlignType GetAlignHorzLineNotFull() const { return fAlignHorzLineNotFull; }
    void SetAlignHorz(TKDguiVarAlignType value);
    void SetAlignVert(TKDguiVarAlignType value);
    void SetAlignHorzLineNotFull(TKDguiVarAlignType value);
    TKDguiVarDragMode GetVarDragMode() const { return fVarDragMode; }
    void SetVarDragMode(TKDguiVarDragMode mode);
    QSizeF SpacesDefault() const { return fSpacesDefault; }
    void SetSpacesDefault(const QSizeF& spaces)
    {
        fSpacesDefault = spaces;
        requestResize();
    }
    QSizeF SpacesCalc() const { return fSpacesCalc; }
    int MinFolderHeight() const { return fMinFolderHeight; }
    bool NoItem() const { return fbNoItem; }
    // The point size of the empty list's text.
    void SetNoImgFontSize(int size) { fNoImgFontSize = size; }
    float GetThumbnailsFactor();

    // The timer cycle; tests run it directly instead of waiting.
    void onTimer();
    bool LayoutInProgress() const { return fResizeCtx != nullptr; }
    // A layout pass is asked for and not started yet.
    bool LayoutWanted() const;
    // Layout passes failed in a row (0 once a pass completed).
    int LayoutFailures() const { return fLayoutFailures; }

    // Called by the layout pass.
    virtual void onViewHeightChangedTo(TKDguiVarResizeCalcCtx& ctx, bool force, double height);
    virtual void onViewWidthChangedTo(TKDguiVarResizeCalcCtx& ctx, bool force, double width);
    virtual void onItemPlaced(const IKDguiVarSizeItemBasePtr& element, TKDguiVarResizeType type);
    virtual void onViewItemSizeMaxAndSpacesCalc(const QRectF& viewRect, double factor, bool horz, QSizeF& sizeMax,
                                                QSizeF& spaces);
    virtual double onViewItemSizeMaxAndSpacesCalc_reservedWidth() { return 0; }
    virtual int onViewItemSizeMaxAndSpacesCalc_minItemInWidth() { return 1; }
    virtual bool onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder);
    // Sizing hooks: a width below 0 asks for the whole remaining line.
    virtual QSizeF onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem& item) = 0;
    virtual QSizeF onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder, bool expanded) = 0;
    virtual QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) = 0;
    virtual void onFolderApplySizeStart(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder) = 0;
    // Repaints a closed line at once when it is visible.
    void repaintLineNow(const QRectF& lineRect);

    // IKDguiVarSizeHost
    void onItemFocus(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) override;
    void onItemSelectedChanged(const IKDguiVarSizeItemBasePtr& item, const QRectF& rect, bool value,
                               bool rectValid) override;
    void onItemCurrentChanged(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool value,
                              bool rectValid) override;
    void onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr& element, const QRectF& rect, bool rectValid) override;
    void onItemClick(const IKDguiVarSizeItemBasePtr& element) override;
    void onAskGuiOp(const IKDguiVarSizeItemBasePtr& element) override;
    void onCancelGuiOp(const IKDguiVarSizeItemBasePtr& element) override;
    void invalidate() override;
    void invalidate(const QRectF& rect) override;
    void onCalcSizeToDo() override;
    TKDguiVarCompare compareIDfunc(TKDguiVarSortMode mode) override;
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override;
    double spacesCalcWidth() override { return fSpacesCalc.width(); }
    std::shared_ptr<IMainFrame> mainFrame() override { return fMainFrame; }

    // The main event observed: the thumbnail size changed.
    void OnObservedEventRaised(int event);

    // Where the view records what the layout used.
    void SetSpacesCalc(const QSizeF& spaces) { fSpacesCalc = spaces; }
    void SetResizeWidth(double width) { fResizeWidth = width; }

protected:
    // Painting hooks: a folder tile, a folder header, a folder footer, an item.
    virtual void onFolderPaintCollapsed(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF& visible) = 0;
    virtual void onFolderPaintExpandedStart(TKDguiVarSizeFolderBase& folder, QPainter& painter,
                                            const QRectF& visible) = 0;
    virtual void onFolderPaintExpandedEnd(TKDguiVarSizeFolderBase& folder, QPainter& painter,
                                          const QRectF& visible) = 0;
    virtual void onItemPaint(TKDguiVarSizeItem& item, QPainter& painter, const QRectF& visible) = 0;
    virtual void onNoItemPaint(QPainter& painter, const QRectF& viewRect);
    virtual QString onNoItemMessage();
    virtual void onItemCurrentChanged() {}
    virtual void onViewSizeChanged();
    virtual void onViewScrollDetected();
    virtual void onVarDragModeChanged() {}
    virtual void feedEndNotif();
    virtual bool onItemStartDrag() { return true; }

    void onViewPaint(QPainter& painter, const QRectF& viewRect, const QRectF& visibleRect);
    bool onViewPaintAsk(TKDguiVarSizeItemBase& element, const QRectF& visibleRect);
    void onViewFolderPaint(TKDguiVarSizeFolderBase& folder, QPainter& painter, const QRectF& visibleRect);
    void onViewItemPaint(TKDguiVarSizeItemBase& element, QPainter& painter, const QRectF& visibleRect);
    // Tells every element painted before and not now that it is not painted.
    void onViewPaintEnd();
    // Before the walk: the same for those painted before that are out of sight.
    void onViewPaintLeaving(const QRectF& visibleRect);
    // The walk of a paint over the visible part, drawing nowhere, for views
    // that show their elements by child controls: run as the view moves (a
    // scroll), it places the controls before the paint, because a child
    // moved while its parent paints is painted once more afterwards. Not
    // inside a layout slice, where the paint that follows does the walk.
    void placeVisibleNow();
    // Stops the events of the tree reaching this view; the first thing each
    // destructor of the hierarchy does, so no feed thread meets a view being
    // destroyed.
    void detachRoot();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    double noItemBandHeight();
    double noItemBandWidth();

private:
    void onCalcSize();
    void rootDetachOnMainThread(IKDguiVarSizeRootPtr& oldRoot);
    void observerRegister(bool registered);

    const std::shared_ptr<IMainFrame> fMainFrame;
    int fNoImgHeight = -1;
    int fNoImgWidth = -1;
    int fNoImgFontSize = 15;
    int fMinFolderHeight = 20;
    TKDguiVarAlignType fAlignHorz = vat_Leading;
    TKDguiVarAlignType fAlignVert = vat_Center;
    TKDguiVarAlignType fAlignHorzLineNotFull = vat_Center;
    QSizeF fSpacesDefault{10, 10};
    QSizeF fSpacesCalc{10, 10};
    QSizeF fViewItemSizeMaxDefault{200, 200};
    bool fMultiSelect = false;
    IKDguiVarSizeRootPtr fRootFolder;
    std::unique_ptr<TKDguiVarResizeCalcCtx> fResizeCtx;
    bool fResizeCtxRunning = false;
    double fResizeWidth = -1;
    bool fbNoItem = true;
    std::unordered_map<TKDguiVarSizeItemBase*, IKDguiVarSizeItemBasePtr> fItemPainted;
    std::unordered_map<TKDguiVarSizeItemBase*, IKDguiVarSizeItemBasePtr> fItemInPaint;
    IKDguiVarSizeItemBasePtr fItemToFocus;
    bool fItemToFocusKeep = false;
    TKDguiVarDragMode fVarDragMode = vdm_dragOff;
    QTimer fTimer;
    QPointF fPtPaintTop;
    bool fPtPaintTopInit = false;
    bool fScrollDetected = false;
    bool fScrollHorz = false;
    // The scroll area found above the view; held as a widget, cast on each read.
    QPointer<QWidget> fScrollObj;
    int fLayoutFailures = 0;
    std::shared_ptr<IMainObserver> fObserver;
    bool fObserverRegistered = false;

    // Guarded by fReqLock (any thread).
    mutable std::mutex fReqLock;
    std::vector<IKDguiVarSizeItemPtr> fItemSelected;
    IKDguiVarSizeItemBasePtr fItemCurrent;
    std::vector<IKDguiVarSizeItemBasePtr> fAskGuiOpLst;
    int fcFeedInProgress = -1;
    bool fbFeedEndNotif = false;
    bool fToCalcSize = false;
    bool fToPaint = false;
    IKDguiVarSizeItemBasePtr fItemToFocusLater;
};
