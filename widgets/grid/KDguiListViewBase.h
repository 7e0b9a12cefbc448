#pragma once
// A flat list of entries shown as a grid of equal cells, row by row, inside a
// vertical scroll box (QScrollArea). The control sizes its own height to its
// content and the scroll box does the scrolling. It paints only the cells in
// the update region, turns a tap on a cell into a click and a horizontal swipe
// that starts on a cell into a drag, and repaints when a picture it asked the
// bitmap cache for has been built. The galleries fill the entry-dependent
// virtual operations.

#include "order/cache/OrderBitmap.h"

#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <vector>

class IMainFrame;
class QPainter;
class QScrollArea;

// What lies under a point: the entry index (-1 for none), its column and
// row, the point inside the cell and the cell's local top and left.
struct TKDguiThumbInfo {
    int indice = -1;
    int col = 0;
    int row = 0;
    double X = 0;
    double Y = 0;
    double top = 0;
    double left = 0;
};

// An entry of the list, known to the grid by its identity only.
using TKDguiThumbEntry = const void*;

class TKDguiListViewBase : public QWidget, public IOrderBitmapNotif {
    Q_OBJECT

public:
    explicit TKDguiListViewBase(QWidget* parent = nullptr);
    ~TKDguiListViewBase() override;

    // The cell of an entry in local coordinates; empty outside the list.
    QRectF thumbRect(int index);
    TKDguiThumbInfo getThumbInfoByMousePos(double X, double Y);
    bool bringToView(const QRectF& rect);
    bool bringToView(int index);
    bool bringToViewEntry(TKDguiThumbEntry entry);
    bool invalidate(int index);
    bool invalidateEntry(TKDguiThumbEntry entry);
    QScrollArea* parentScrollBox() const;

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

    QSizeF thumbSize() const { return fThumbSize; }
    int imgPerRow() const { return fImgPerRow; }
    double noImgHeight() const { return fNoImgHeight; }
    bool canDragHorizontal() const { return fCanDragHorizontal; }
    void setCanDragHorizontal(bool value) { fCanDragHorizontal = value; }
    bool canDragVertical() const { return fCanDragVertical; }
    void setCanDragVertical(bool value) { fCanDragVertical = value; }

    // Distance a press may move before it is no click, and a swipe must
    // cover before it becomes a drag.
    static constexpr double kDragThreshold = 50;

    virtual bool rectToPaint(const QRectF& rect) const;
    virtual void CalcThumbSize();
    virtual void onViewPaint(QPainter& painter, const QRectF& rect);
    virtual void onViewPaintHeader(QPainter& painter, const QRectF& rect, bool empty);
    virtual void onNoThumbPaint(QPainter& painter, const QRectF& rect);
    virtual QString onNoThumbMessage(QPainter& painter, const QRectF& rect);
    virtual void onViewHeightChanged();
    virtual QRectF viewLocalRect() const;
    virtual QSizeF onThumbCalcSize() = 0;
    virtual std::vector<TKDguiThumbEntry> onThumbListEnumerable() = 0;
    virtual int onThumbListCount() = 0;
    virtual void onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry) = 0;
    // False asks for the cell to be repainted.
    virtual bool onThumbClick(const TKDguiThumbInfo& info) = 0;
    // False: the drag has not started and is tried again on the next move.
    virtual bool onThumbStartDrag(const TKDguiThumbInfo& info);
    virtual std::shared_ptr<IMainFrame> mainFrame() = 0;
    virtual int thumbToIndice(TKDguiThumbEntry entry);
    virtual TKDguiThumbEntry thumbFromIndice(int index);
    virtual void contentCountChanged();
    virtual void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QPointF windowOrigin() const;

    double fHeaderHeight = 0;
    double fNoImgHeight = 50;
    QSizeF fThumbSize;
    int fImgPerRow = 1;
    bool fCheckDrag = false;
    bool fCheckClick = false;
    QPointF fDragInitialPos;
    QPointF fDragFinalPos;
    QPointF fPtPaintTop;
    QPointF fPtClickTop;
    bool fCanDragHorizontal = true;
    bool fCanDragVertical = false;

    // Tells the bitmap cache that this control is gone; a gallery whose
    // destructor runs first may call it earlier.
    void forgetInBitmapCache() noexcept;

private:
    std::weak_ptr<IMainFrame> fMain; // the main window of the last paint
    QRegion fUpdateRegion;
    bool fPainting = false;
};
