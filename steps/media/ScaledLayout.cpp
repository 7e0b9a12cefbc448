/*
 * Recomputes each child's geometry and font from stored design values at every scale change, so
 * rounding errors do not add up.
 */
#include "steps/media/ScaledLayout.h"

#include <QFont>

#include <cmath>

TScaledLayout::TScaledLayout(const QSizeF& designSize, QWidget* parent) : QWidget(parent), fDesignSize(designSize)
{
    resize(designSize.toSize());
}

void TScaledLayout::place(QWidget* child, const QRectF& rect, int fontPx)
{
    TItem item{child, rect, fontPx};
    apply(item);
    fItems.push_back(item);
}

void TScaledLayout::setScale(double sx, double sy)
{
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(sx > 0) || !(sy > 0))
        return;
    fScaleX = sx;
    fScaleY = sy;
    resize(int(std::round(fDesignSize.width() * sx)), int(std::round(fDesignSize.height() * sy)));
    for (const TItem& item : fItems)
        apply(item);
    update();
}

void TScaledLayout::apply(const TItem& item) const
{
    // A child deleted elsewhere leaves a null pointer; its entry stays and is skipped.
    if (!item.widget)
        return;
    const QRectF& r = item.rect;
    item.widget->setGeometry(int(std::round(r.x() * fScaleX)), int(std::round(r.y() * fScaleY)),
                             int(std::round(r.width() * fScaleX)), int(std::round(r.height() * fScaleY)));
    if (item.fontPx > 0) {
        QFont font = item.widget->font();
        // The smaller factor counts: 20 at scales 0.5 and 0.8 gives 10. The floor of 1 keeps the
        // size valid.
        font.setPixelSize(std::max(1, int(std::round(item.fontPx * std::min(fScaleX, fScaleY)))));
        item.widget->setFont(font);
    }
}
