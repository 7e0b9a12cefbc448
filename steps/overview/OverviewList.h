#pragma once
// The page overview strip: every page of the product being made (calendar
// months, the pages of a card or designer print, the double pages of a photo
// book) as small renderings from the bitmap cache. Touching a page opens it
// in the design step (or tells the design step that shows the strip);
// dragging a page onto another one swaps them, dragging it into the gap
// between two pages moves it there. After a drop the product's workflow data
// fills the strip again once the drag has ended.
//
// The overview steps put the strip in a vertical scroll box, where it wraps
// its pages into centred lines; the design steps put it in a horizontal one,
// without titles and without dragging, where it is one line.
//
// Items are made and refilled by key (UpdateControlList of the workflow
// data). Only the items in view, plus a margin, hold a control: an item that
// leaves that area gives its control back to the list's reserve and the next
// item that comes into view takes it, so a book of a hundred pages scrolls
// with about as many controls as fit on the screen. The page being dragged
// keeps its control while it is scrolled out of view (the drag runs from it)
// and gives it back once the drag ends. Main thread only.

#include "interfaces/main/MainFrame.h"
#include "order/cache/OrderBitmap.h"

#include <QPointer>
#include <QScrollArea>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QFrame;
class QScrollArea;
class TCustomizedPageBase;
class TProduct;
class TThreadTaskQueueBase;
class TWorkflowDataProductBase;
class TQDRguiOverviewBaseList;
class TQDRguiOverviewBaseItemCtrl;

enum TQDRguiOverviewDragOp { godo_moveBefore, godo_Replace, godo_moveAfter };

// Told when a page of the strip is touched (after the asked page number of
// the workflow data has been set), instead of a step being opened.
class IOverviewListItemNotif {
public:
    virtual ~IOverviewListItemNotif() = default;
    virtual void OnOverviewItemClick() = 0;
};

class TQDRguiOverviewBaseItem {
public:
    TQDRguiOverviewBaseItem(TQDRguiOverviewBaseList* list, const QString& key);
    virtual ~TQDRguiOverviewBaseItem();

    const QString& Key() const { return fKey; }
    TQDRguiOverviewBaseList* List() const { return fList; }
    // The control, while the item is in view (or dragged); else nullptr.
    TQDRguiOverviewBaseItemCtrl* Control() const { return fCtrl; }

    // In view at rect (list coordinates): takes a control when it has none
    // and places it there.
    virtual void onItemPaint(const QRect& rect);
    // Out of view: gives the control back, unless it is being dragged.
    virtual void onItemPaintHidden();
    // The "IsSelected" look; kept by the item, so that whichever control
    // shows it later looks the same.
    bool IsSelected() const { return fSelected; }
    void setSelected(bool selected);

    virtual TCustomizedPageBase* getCustomizedPage() { return fPage; }
    virtual void setCustomizedPage(TCustomizedPageBase* page);
    // The page a drag of this item carries.
    virtual TCustomizedPageBase* draggedPage() = 0;
    virtual QString getCtrlStyleIdFmx() = 0;
    // The key under which the style's margins are remembered.
    QString getCtrlStyleIdMem();
    // The thumbnail's size in the room given.
    virtual QSizeF GetOverviewSize(const QSizeF& room) = 0;
    // The title under the thumbnail.
    virtual QString titleText() = 0;
    // The page a press at pos of the control means.
    virtual TCustomizedPageBase* pageAt(const QPointF& pos);
    // Whether page is one of the pages the item shows.
    virtual bool showsPage(TCustomizedPageBase* page) { return page && (getCustomizedPage() == page || draggedPage() == page); }
    // The page was touched: the asked page, then the notifier or the design step.
    virtual void onTouch(TCustomizedPageBase* page) = 0;

    bool fIsItemInDrag = false;
    // The dragged item was scrolled out of view and still holds its control.
    bool fIsItemInDragHidden = false;
    bool fSeen = false;

protected:
    friend class TQDRguiOverviewBaseList;
    TQDRguiOverviewBaseList* fList;
    QString fKey;
    TCustomizedPageBase* fPage = nullptr;
    TQDRguiOverviewBaseItemCtrl* fCtrl = nullptr;
    bool fSelected = false;
};

class TQDRguiOverviewBaseItemCtrl : public QWidget, public IOrderBitmapNotif {
    Q_OBJECT
public:
    static constexpr int kLongTapMs = 500;
    static constexpr int kLongTapRetryMs = 250;
    static constexpr int kClickCancelPx = 5;
    static constexpr int kDragStartPx = 50;

    TQDRguiOverviewBaseItemCtrl(TQDRguiOverviewBaseItem* item, QWidget* parent);
    ~TQDRguiOverviewBaseItemCtrl() override;

    // The item shown, nullptr while the control waits in the reserve.
    TQDRguiOverviewBaseItem* Item() const { return fItem; }
    TQDRguiOverviewBaseList* List() const { return fList; }
    // Shows item: its style, its selection, the list's drag rules.
    void Attach(TQDRguiOverviewBaseItem* item);
    // Back to the reserve: press and bitmaps of the old item forgotten, hidden.
    void Detach();
    // The style (its look in the style sheet, its margins).
    void applyStyle();
    // Where the page is drawn, and the title.
    QRectF drawRect() const;
    QRectF titleRect() const;

    // Press tracking, public for the tests that drive it.
    void MouseDown(const QPointF& pos);
    void MouseMove(const QPointF& pos);
    void MouseUp(const QPointF& pos);
    void startDrag(const QPointF& pos);
    bool longTapPending() const { return fDragLongTapPending; }
    bool longTapTimerActive() const { return fLongTapTimer.isActive(); }
    int longTapInterval() const { return fLongTapTimer.interval(); }
    bool inDrag() const { return fInDrag; }
    bool checkClick() const { return fCheckClick; }

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    // Draws the page(s) into their places.
    virtual void onImgPainting(QPainter& painter);
    // Hands the page's bitmap to the main window's drag; false while the
    // bitmap is not built yet.
    virtual bool onStartDrag(const QPointF& pos);
    // Draws page into rect from the cache, or its last good bitmap.
    void paintPage(QPainter& painter, TCustomizedPageBase* page, const QRectF& rect, QImage& lastGood);
    // The page's built bitmap at rect's size, or a null image.
    QImage pageBitmap(TCustomizedPageBase* page, const QSizeF& size);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Copies the list's drag rules and the hit-testing of a drag in progress.
    void dragRulesCopy();
    // Forgets the bitmaps of the item shown before.
    virtual void bitmapsForget();

    TQDRguiOverviewBaseList* fList;
    TQDRguiOverviewBaseItem* fItem;
    bool fCheckDrag = false;
    bool fCheckClick = false;
    bool fInDrag = false;
    QPointF fDragInitialPos;
    QPoint fPressScreenOrigin;
    QImage fBmpCacheLastGood;
    bool fbDragEnabled = false;
    bool fbDragVertOk = false;
    bool fbDragHorzOk = false;
    QTimer fLongTapTimer;
    bool fDragLongTapPending = false;
};

class TQDRguiOverviewBaseList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacingHorz = 20;
    static constexpr int kSpacingVert = 10;
    static constexpr int kAutoScrollMs = 125;
    static constexpr int kAutoScrollStep = 30;
    static constexpr int kTitleHeight = 22;
    static constexpr int kMargin = 6;

    TQDRguiOverviewBaseList(QWidget* parent, IMainFrame* mainFrame);
    ~TQDRguiOverviewBaseList() override;

    IMainFrame* mainFrame() const { return fMainFrame; }
    // The product workflow data whose pages are shown.
    virtual std::shared_ptr<TWorkflowDataProductBase> workflowDataProduct() = 0;
    // Fills the strip from the workflow data.
    void UpdateControlList();
    // One item per page, keyed "%02d" of the page number (calendars, cards);
    // the photo-book strip keys double pages.
    virtual void fillFromProduct(TProduct* product);

    // ---- the items
    // The item of that key, made when missing (and marked as seen by the refill).
    TQDRguiOverviewBaseItem* itemByPath(const QString& key);
    void refillStart();
    // Drops the items the refill did not see and lays the strip out.
    void refillEnd();
    const std::vector<TQDRguiOverviewBaseItem*>& Items() const { return fOrder; }
    // Where item is laid out (list coordinates); empty when it is not.
    QRect itemRect(TQDRguiOverviewBaseItem* item) const;
    // Scrolls the box so that item shows with the margins around it.
    void ensureItemVisible(TQDRguiOverviewBaseItem* item, int xmargin, int ymargin);
    TQDRguiOverviewBaseItem* itemAt(const QPointF& pos) const;
    TQDRguiOverviewBaseItem* itemOfPage(TCustomizedPageBase* page) const;
    // Repaints every page (their pictures changed).
    void repaintPages();

    // ---- settings of the holder
    bool fShowDesc = true;
    bool fDragEnabled = true;
    IOverviewListItemNotif* fItemNotif = nullptr;
    // The scroll box that holds the list, and whether it scrolls horizontally.
    void setScrollBox(QScrollArea* box, bool horizontal);
    // None while the box is being destroyed: the list, a child of its
    // viewport, goes in ~QWidget, when the box is a scroll area no more.
    QScrollArea* ScrollBox() const { return qobject_cast<QScrollArea*>(fScrollBox.data()); }
    // The largest item, before the thumbnail factor.
    QSizeF fMaxItemSize{200, 200};
    float GetThumbnailsFactor();
    void relayout();

    // ---- controls: only the items in view hold one
    // The area whose items hold a control: the box's visible part (the
    // whole list without a box) and a margin along the scrolling axis.
    QRect controlArea() const;
    // Gives the controls of the items out of the area back, then gives one
    // to each item in it.
    void updateVisibleControls();
    // A control from the reserve, else a new one, attached to item.
    TQDRguiOverviewBaseItemCtrl* createItemControl(TQDRguiOverviewBaseItem* item);
    // Detaches ctrl and keeps it for the next item.
    void reserveItemControl(TQDRguiOverviewBaseItemCtrl* ctrl);
    int ControlsCreated() const { return fControlsCreated; }
    int ControlsInReserve() const { return int(fListItemReserve.size()); }
    int ControlsAttached() const;
    QTimer fDragAutoScrollTimer;

    // ---- drag rules
    bool dragVertOk();
    bool dragHorzOk();
    bool dragLongTap();
    // Starts (ctrl) or ends (nullptr) a drag.
    void setItemInDrag(TQDRguiOverviewBaseItemCtrl* ctrl);
    TQDRguiOverviewBaseItemCtrl* CtrlInDrag() const { return fCtrlInDrag; }

    // ---- drop target (the Qt drag events call these)
    bool dragOverAt(const QPointF& pos);
    void dragLeaveList();
    void dragDropAt(const QPointF& pos);
    virtual bool isPageDroppable(TCustomizedPageBase* dragged, TCustomizedPageBase* target, TQDRguiOverviewDragOp op);
    // The target page, operation and indicator of a point over item.
    virtual void onDragTargetCalc(TQDRguiOverviewBaseItem* item, const QPointF& pos, TCustomizedPageBase*& target,
                                  TQDRguiOverviewDragOp& op, QRectF& indicator);
    void onDragDrop(TCustomizedPageBase* source, TCustomizedPageBase* target, TQDRguiOverviewDragOp op);
    TQDRguiOverviewDragOp DragOp() const { return fDragOp; }
    TCustomizedPageBase* DragTargetPage() const { return fDragTargetPage; }
    QFrame* DragTargetPanel() const { return fDragTargetPanel; }
    QRectF DragTargetRect() const { return fDragTargetRect; }

    // ---- the refill after a drop
    void updateTaskLaunch();
    void updateTaskCancel();
    bool updateTaskPending() const { return fUpdateTask != nullptr && !fUpdateTask->IsDone(); }

    // The bitmap queue of the picture data source (the GUI queue's thread is
    // told when a bitmap is built).
    TThreadTaskQueueBase* bitmapTaskQueue();
    // Another queue in place of the data source's (a strip without a data source).
    void setBitmapTaskQueue(TThreadTaskQueueBase* queue) { fBitmapTaskQueue = queue; }

protected:
    virtual TQDRguiOverviewBaseItem* createItem(const QString& key) = 0;
    // A new control of the strip's own class (the reserve is tried first).
    virtual TQDRguiOverviewBaseItemCtrl* createControl(TQDRguiOverviewBaseItem* item);
    // A new control, hidden until an item in view takes it.
    TQDRguiOverviewBaseItemCtrl* controlShown(TQDRguiOverviewBaseItemCtrl* ctrl);
    bool pagesList(TCustomizedPageBase* a, TCustomizedPageBase* b, int& ia, int& ib);
    void indicatorShow(const QRectF& rect, bool replace);
    void indicatorHide();
    void dragAutoScrollStart(const QPointF& pos);
    void dragAutoScrollStop();
    void onDragAutoScroll();

    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    IMainFrame* fMainFrame;
    std::map<QString, std::unique_ptr<TQDRguiOverviewBaseItem>> fItems;
    std::vector<TQDRguiOverviewBaseItem*> fOrder;
    std::map<TQDRguiOverviewBaseItem*, QRect> fItemRects;
    // Held as a widget, cast on each read (ScrollBox()).
    QPointer<QWidget> fScrollBox;
    bool fScrollHorizontal = false;
    QRectF fDragTargetRect;
    TQDRguiOverviewDragOp fDragOp = godo_Replace;
    TCustomizedPageBase* fDragTargetPage = nullptr;
    QFrame* fDragTargetPanel = nullptr;
    int fDragAutoScrollOffset = 0;
    TQDRguiOverviewBaseItemCtrl* fCtrlInDrag = nullptr;
    IThreadTaskPtr fUpdateTask;
    int fLayoutWidth = -1;
    TThreadTaskQueueBase* fBitmapTaskQueue = nullptr;
    std::vector<TQDRguiOverviewBaseItemCtrl*> fListItemReserve;
    int fControlsCreated = 0;
    bool fUpdatingControls = false;
};

// ---- single pages: calendar months, card and designer-print pages ---------------

class TQDRguiOverviewPageItem : public TQDRguiOverviewBaseItem {
public:
    using TQDRguiOverviewBaseItem::TQDRguiOverviewBaseItem;
    TCustomizedPageBase* draggedPage() override { return getCustomizedPage(); }
    QSizeF GetOverviewSize(const QSizeF& room) override;
    QString titleText() override;
};

class TQDRguiOverviewCalendarList : public TQDRguiOverviewBaseList {
    Q_OBJECT
public:
    using TQDRguiOverviewBaseList::TQDRguiOverviewBaseList;
    std::shared_ptr<TWorkflowDataProductBase> workflowDataProduct() override;

protected:
    TQDRguiOverviewBaseItem* createItem(const QString& key) override;
    TQDRguiOverviewBaseItemCtrl* createControl(TQDRguiOverviewBaseItem* item) override;
};

class TQDRguiOverviewCalendarItem : public TQDRguiOverviewPageItem {
public:
    using TQDRguiOverviewPageItem::TQDRguiOverviewPageItem;
    // "productsizecalendarmonthly" for a page-per-month calendar, else "productsizecalendarannual".
    QString getCtrlStyleIdFmx() override;
    void onTouch(TCustomizedPageBase* page) override;
};

class TQDRguiOverviewCalendarItemCtrl : public TQDRguiOverviewBaseItemCtrl {
    Q_OBJECT
public:
    using TQDRguiOverviewBaseItemCtrl::TQDRguiOverviewBaseItemCtrl;
};

class TQDRguiOverviewCardList : public TQDRguiOverviewBaseList {
    Q_OBJECT
public:
    using TQDRguiOverviewBaseList::TQDRguiOverviewBaseList;
    std::shared_ptr<TWorkflowDataProductBase> workflowDataProduct() override;

protected:
    TQDRguiOverviewBaseItem* createItem(const QString& key) override;
    TQDRguiOverviewBaseItemCtrl* createControl(TQDRguiOverviewBaseItem* item) override;
};

class TQDRguiOverviewCardItem : public TQDRguiOverviewPageItem {
public:
    using TQDRguiOverviewPageItem::TQDRguiOverviewPageItem;
    QString getCtrlStyleIdFmx() override { return QStringLiteral("productsizecalendarannual"); }
    void onTouch(TCustomizedPageBase* page) override;
};

class TQDRguiOverviewCardItemCtrl : public TQDRguiOverviewBaseItemCtrl {
    Q_OBJECT
public:
    using TQDRguiOverviewBaseItemCtrl::TQDRguiOverviewBaseItemCtrl;
};
