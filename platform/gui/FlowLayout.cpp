/*
 * Breaks the layout's items into rows for a given width. One routine, doLayout, answers both
 * questions Qt asks: heightForWidth runs it without moving anything to learn the height, and
 * setGeometry runs it again to place the items, so the two agree. Items that report themselves
 * empty are skipped in the size sums and in the rows alike.
 */
#include "platform/gui/FlowLayout.h"

#include <QWidget>

namespace platform {

TFlowLayout::TFlowLayout(QWidget* parent, int spacing) : QLayout(parent), fSpace(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // takeAt gives the item up to the caller and returns null once the list is empty, which ends
    // the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    fItems.append(item);
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= fItems.size())
        return nullptr;
    return fItems.takeAt(index);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : fItems)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    // One row of everything: the widest the layout wants to be.
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : fItems) {
        if (item->isEmpty())
            continue;
        // The gap counts only between items: widths 40 and 30 with spacing 8 give 78.
        width += (width > 0 ? fSpace : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int TFlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int i = 0;
    const int n = static_cast<int>(fItems.size());
    while (i < n) {
        // Gather one row.
        QList<QLayoutItem*> row;
        int rowWidth = 0;
        int rowHeight = 0;
        for (; i < n; ++i) {
            QLayoutItem* item = fItems[i];
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            const int needed = rowWidth + (row.isEmpty() ? 0 : fSpace) + hint.width();
            // The first item of a row is taken whatever its width, so an overwide item still gets
            // a row and the outer loop moves on. With 100 available, spacing 8 and items of 40, 40
            // and 30, the sums are 40, 88 and 126, so the third item starts the next row.
            if (!row.isEmpty() && needed > area.width())
                break;
            rowWidth = needed;
            rowHeight = std::max(rowHeight, hint.height());
            row << item;
        }
        // Only empty items were left, so no further row adds height.
        if (row.isEmpty())
            break;
        // A row of 88 in a width of 100 starts 6 in; the clamp keeps an overwide row at the left
        // edge.
        int x = area.x() + (fCentered ? std::max(0, (area.width() - rowWidth) / 2) : 0);
        for (QLayoutItem* item : row) {
            const QSize hint = item->sizeHint();
            if (!testOnly)
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
            x += hint.width() + fSpace;
        }
        y += rowHeight + fSpace;
    }
    // Each row added a gap below it, and the last one is taken off: rows of 20 and 30 with spacing
    // 8 reach 66 and use 58.
    const int used = y > area.y() ? y - fSpace - area.y() : 0;
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

} // namespace platform
