/*
 * Lays out entries in rows of equal cells and paints, hit-tests and scrolls to them. CalcThumbSize
 * derives the column count and the widget's fixed height from the cell size, the entry count and
 * the width; painting, thumbRect and getThumbInfoByMousePos must all follow that same row-by-row
 * order, or a tap would land on another entry than the one drawn. A paint brackets its work with a
 * start and an end call to the main window's bitmap cache, and a finished bitmap comes back
 * through OnOrderBitmapLoaded as a repaint. The mouse handlers share two flags, armed by the press
 * and cleared once the gesture is decided or the view scrolls.
 */
#include "widgets/grid/KDguiListViewBase.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

TKDguiListViewBase::TKDguiListViewBase(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Painting covers just the cells, so Qt must still supply the background behind the gaps and
    // the empty area.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TKDguiListViewBase::~TKDguiListViewBase()
{
    // mainFrame() is pure virtual at this level and cannot be called from this destructor, so the
    // weak pointer saved by the last paint is used instead.
    forgetInBitmapCache();
}

// Does nothing when the main window is already gone or no paint has happened. Clearing fMain at
// the end makes a second call harmless, which lets a derived destructor call it first. Exceptions
// are traced here because the function is noexcept and also runs during destruction.
void TKDguiListViewBase::forgetInBitmapCache() noexcept
{
    try {
        if (std::shared_ptr<IMainFrame> main = fMain.lock())
            main->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiListViewBase.Destroy"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TKDguiListViewBase.Destroy"));
    }
    fMain.reset();
}

// Moves whenever the scroll box shifts its content, so comparing two values of it reveals a scroll
// between two events.
QPointF TKDguiListViewBase::windowOrigin() const
{
    return QPointF(mapTo(window(), QPoint(0, 0)));
}

QRectF TKDguiListViewBase::viewLocalRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(contentsMargins()));
}

// Outside a paint there is no update region to test against, so the answer is true.
bool TKDguiListViewBase::rectToPaint(const QRectF& rect) const
{
    if (!fPainting)
        return true;
    return fUpdateRegion.intersects(rect.toAlignedRect());
}

// With a width of 400, cells of 130 x 165 and 7 entries, 3 fit per row and (3 + 7 - 1) / 3 gives 3
// rows, hence 495 pixels plus margins and header. No entries give 0 rows and the height falls back
// to fNoImgHeight. A view narrower than one cell still gets one column, which also keeps the row
// division away from zero.
void TKDguiListViewBase::CalcThumbSize()
{
    fThumbSize = onThumbCalcSize();
    if (fThumbSize.width() <= 0)
        throw EappBase(QStringLiteral("TKDguiListViewBase.CalcThumbSize: thumb size not initialized"));
    const int count = onThumbListCount();
    const QRectF v = viewLocalRect();
    fImgPerRow = std::max(1, int(std::trunc(v.width() / fThumbSize.width())));
    const int rows = (fImgPerRow + count - 1) / fImgPerRow;
    const double content = std::max(fNoImgHeight, rows * fThumbSize.height());
    const QMargins m = contentsMargins();
    const int wanted = int(std::ceil(m.top() + content + m.bottom() + fHeaderHeight));
    // Setting the height can bring a resize event that calls back into this method; the comparison
    // ends that loop once the height is right.
    if (height() != wanted || minimumHeight() != wanted || maximumHeight() != wanted) {
        // Fixed, so that a scroll box that sizes its content keeps this height.
        setFixedHeight(wanted);
        onViewHeightChanged();
    }
}

void TKDguiListViewBase::onViewHeightChanged()
{
    if (parentWidget())
        updateGeometry();
}

void TKDguiListViewBase::onViewPaintHeader(QPainter&, const QRectF&, bool) {}

QString TKDguiListViewBase::onNoThumbMessage(QPainter&, const QRectF&)
{
    return ltxtNoImageFound.Text();
}

// Leaves font, pen and brush changed; onViewPaint restores the painter afterwards.
void TKDguiListViewBase::onNoThumbPaint(QPainter& painter, const QRectF& rect)
{
    const QRectF band(rect.left(), rect.top(), rect.width(), fNoImgHeight);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor(0xD3, 0xD3, 0xD3));
    painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, onNoThumbMessage(painter, rect));
    painter.setBrush(Qt::white);
}

void TKDguiListViewBase::onViewPaint(QPainter& painter, const QRectF& rect)
{
    // The layout is refreshed before each paint, so the cell size and height match the entries
    // about to be drawn.
    CalcThumbSize();
    painter.save();
    try {
        if (onThumbListCount() <= 0) {
            onViewPaintHeader(painter, rect, true);
            onNoThumbPaint(painter, rect);
        } else {
            onViewPaintHeader(painter, rect, false);
            if (rectToPaint(rect)) {
                const double w = fThumbSize.width();
                const double h = fThumbSize.height();
                QRectF cell;
                bool first = true;
                bool rowVisible = false;
                for (TKDguiThumbEntry entry : onThumbListEnumerable()) {
                    bool newRow = false;
                    if (first) {
                        cell = QRectF(rect.left(), rect.top() + fHeaderHeight, w, h);
                        first = false;
                        newRow = true;
                    } else {
                        // In a view 400 wide with cells of 130, the cells start at 0, 130 and 260;
                        // a fourth would end at 520 and wraps to the next row. The first cell is
                        // placed without this test, so a very narrow view still shows one cell per
                        // row.
                        cell.translate(w, 0);
                        // A small tolerance keeps a cell that ends on the edge in its row.
                        if (cell.right() > rect.right() + 0.001) {
                            cell = QRectF(rect.left(), cell.top() + h, w, h);
                            newRow = true;
                        }
                    }
                    // The row is tested once, when it begins, so cells of a hidden row are passed
                    // over without a region test of their own.
                    if (newRow)
                        rowVisible = rectToPaint(QRectF(rect.left(), cell.top(), rect.width(), h));
                    if (rowVisible && rectToPaint(cell))
                        onThumbPaint(painter, cell, entry);
                }
            }
        }
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

// The view counts as scrolled when its place in the window differs from the last completed paint.
// That place is stored after painting succeeds, so a failed paint leaves the next one reporting
// the scroll again.
void TKDguiListViewBase::paintEvent(QPaintEvent* event)
{
    const QPointF p = windowOrigin();
    const bool scrolled = p != fPtPaintTop;
    std::shared_ptr<IMainFrame> main;
    try {
        main = mainFrame();
        // Kept weakly for forgetInBitmapCache, so this control does not prolong the main window's
        // life.
        fMain = main;
        if (main)
            main->BitmapCacheCtrlStartUse(this);
        QPainter painter(this);
        fUpdateRegion = event->region();
        fPainting = true;
        try {
            onViewPaint(painter, viewLocalRect());
        } catch (...) {
            fPainting = false;
            throw;
        }
        fPainting = false;
        if (scrolled)
            fPtPaintTop = p;
        if (main)
            main->BitmapCacheCtrlEndUse(this, scrolled);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiListViewBase.Painting"), &e);
        // The use opened at the start of the paint must be closed even though painting failed. A
        // second exception is dropped, since none may pass through a Qt event handler.
        try {
            if (main)
                main->BitmapCacheCtrlEndUse(this, scrolled);
        } catch (...) {
        }
    }
}

// With 3 cells per row, index 5 lies in row 1, column 2. The layout is computed first if it never
// was, because a default QSizeF has a width of -1.
QRectF TKDguiListViewBase::thumbRect(int index)
{
    if (fThumbSize.width() <= 0)
        CalcThumbSize();
    if (index < 0 || index >= onThumbListCount())
        return QRectF(0, 0, 0, 0);
    const QRectF v = viewLocalRect();
    const int row = index / fImgPerRow;
    const int col = index - row * fImgPerRow;
    return QRectF(v.left() + col * fThumbSize.width(), v.top() + fHeaderHeight + row * fThumbSize.height(),
                  fThumbSize.width(), fThumbSize.height());
}

// Fills in what it can: a point in the header gets its column but keeps indice at -1. With cells
// 130 wide, X = 275 gives column 2 and an inner X of 15.
TKDguiThumbInfo TKDguiListViewBase::getThumbInfoByMousePos(double X, double Y)
{
    TKDguiThumbInfo info;
    const QRectF v = viewLocalRect();
    if (fThumbSize.width() <= 0)
        CalcThumbSize();
    // Truncation rounds towards zero, so a point just left of the view would otherwise count as
    // column 0; the header test below does the same for rows.
    if (X < v.left())
        return info;
    const double w = fThumbSize.width();
    const double h = fThumbSize.height();
    const int col = int(std::trunc((X - v.left()) / w));
    if (col < 0 || col > fImgPerRow - 1)
        return info;
    info.col = col;
    info.left = v.left() + col * w;
    info.X = X - info.left;
    const int count = onThumbListCount();
    const int rows = (fImgPerRow + count - 1) / fImgPerRow;
    if (Y < v.top() + fHeaderHeight)
        return info;
    const int row = int(std::trunc((Y - v.top() - fHeaderHeight) / h));
    if (row < 0 || row > rows - 1)
        return info;
    info.row = row;
    info.top = v.top() + fHeaderHeight + row * h;
    info.Y = Y - info.top;
    info.indice = row * fImgPerRow + col;
    // The last row may be partly filled: with 7 entries in rows of 3, row 2, column 1 works out as
    // 7 and is no entry.
    if (info.indice >= count)
        info.indice = -1;
    return info;
}

bool TKDguiListViewBase::onThumbStartDrag(const TKDguiThumbInfo&)
{
    return true;
}

// An entry that is not found yields the list size, not -1. thumbRect returns an empty rectangle
// for that index as long as onThumbListCount agrees with the enumeration, so invalidateEntry and
// bringToViewEntry then return false.
int TKDguiListViewBase::thumbToIndice(TKDguiThumbEntry entry)
{
    const std::vector<TKDguiThumbEntry> entries = onThumbListEnumerable();
    const auto it = std::find(entries.begin(), entries.end(), entry);
    return int(it - entries.begin());
}

TKDguiThumbEntry TKDguiListViewBase::thumbFromIndice(int index)
{
    if (index < 0)
        return nullptr;
    const std::vector<TKDguiThumbEntry> entries = onThumbListEnumerable();
    return index < int(entries.size()) ? entries[size_t(index)] : nullptr;
}

// For changes of the entry count or the width, which can alter rows and height; contentChanged
// alone just repaints.
void TKDguiListViewBase::contentCountChanged()
{
    CalcThumbSize();
    contentChanged();
}

void TKDguiListViewBase::contentChanged()
{
    update();
}

bool TKDguiListViewBase::invalidate(int index)
{
    const QRectF r = thumbRect(index);
    if (r.isEmpty())
        return false;
    update(r.toAlignedRect());
    return true;
}

bool TKDguiListViewBase::invalidateEntry(TKDguiThumbEntry entry)
{
    const int index = thumbToIndice(entry);
    return index >= 0 && invalidate(index);
}

QScrollArea* TKDguiListViewBase::parentScrollBox() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QScrollArea*>(w))
            return box;
    return nullptr;
}

// A cell starting 30 pixels above the viewport lowers the bar by 50, the extra 20 leaving some
// space around it. When both ends stick out, the top wins. The result tells whether a scroll box
// exists, not whether it moved.
bool TKDguiListViewBase::bringToView(const QRectF& rect)
{
    QScrollArea* box = parentScrollBox();
    if (!box)
        return false;
    const QPointF origin = windowOrigin();
    const double top = origin.y() + rect.top();
    const double bottom = origin.y() + rect.bottom();
    QWidget* viewport = box->viewport();
    const double boxTop = viewport->mapTo(window(), QPoint(0, 0)).y();
    const double boxBottom = boxTop + viewport->height();
    QScrollBar* bar = box->verticalScrollBar();
    // Scrolling the content by d pixels downwards moves the bar by -d.
    if (top < boxTop)
        bar->setValue(bar->value() - int(std::lround(boxTop - top + 20)));
    else if (bottom > boxBottom)
        bar->setValue(bar->value() + int(std::lround(bottom - boxBottom + 20)));
    return true;
}

bool TKDguiListViewBase::bringToView(int index)
{
    const QRectF r = thumbRect(index);
    return !r.isEmpty() && bringToView(r);
}

bool TKDguiListViewBase::bringToViewEntry(TKDguiThumbEntry entry)
{
    const int index = thumbToIndice(entry);
    return index >= 0 && bringToView(index);
}

void TKDguiListViewBase::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // The widget may be destroyed before the call runs on the main thread; the QPointer is null by
    // then.
    QPointer<TKDguiListViewBase> self(this);
    platform::mainThreadSynchronize([self] {
        if (self)
            self->contentChanged();
    });
}

// Stores the start point and the window position that the move and release handlers compare with.
void TKDguiListViewBase::mousePressEvent(QMouseEvent* event)
{
    fCheckDrag = !(fCanDragVertical && fCanDragHorizontal) || event->button() == Qt::RightButton;
    fCheckClick = true;
    fDragInitialPos = event->position();
    fDragFinalPos = event->position();
    fPtClickTop = windowOrigin();
    event->accept();
}

void TKDguiListViewBase::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    guarded("TKDguiListViewBase.MouseMove", [&] {
        if (!fCheckDrag && !fCheckClick)
            return;
        if (windowOrigin() != fPtClickTop) {
            // The scroll box scrolled under the finger: neither a click nor a drag.
            fCheckDrag = false;
            fCheckClick = false;
            return;
        }
        fDragFinalPos = event->position();
        const double dx = fDragFinalPos.x() - fDragInitialPos.x();
        const double dy = fDragFinalPos.y() - fDragInitialPos.y();
        if (std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold)
            fCheckClick = false;
        if (!fCheckDrag)
            return;
        // Without fCanDragVertical, a move of 60 across and 20 down starts a drag, while 60 across
        // and 80 down is left to vertical scrolling. The entry is looked up at the press point,
        // because the finger may have reached another cell by now.
        if ((std::abs(dx) > kDragThreshold && std::abs(dx) > std::abs(dy)) || fCanDragVertical) {
            fCheckClick = false;
            fCheckDrag = false;
            const TKDguiThumbInfo info = getThumbInfoByMousePos(fDragInitialPos.x(), fDragInitialPos.y());
            if (info.indice >= 0 && !onThumbStartDrag(info))
                fCheckDrag = true;
        }
    });
}

// The entry comes from the release point, which may be up to kDragThreshold away from the press on
// either axis. Disarming before the call means one press gives at most one click.
void TKDguiListViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    guarded("TKDguiListViewBase.MouseUp", [&] {
        if (!fCheckClick || windowOrigin() != fPtClickTop)
            return;
        fCheckClick = false;
        const QPointF p = event->position();
        const TKDguiThumbInfo info = getThumbInfoByMousePos(p.x(), p.y());
        if (info.indice >= 0 && !onThumbClick(info))
            invalidate(info.indice);
    });
}

// A new width can change the number of columns and with it the height.
void TKDguiListViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded("TKDguiListViewBase.Resize", [this] { contentCountChanged(); });
}
