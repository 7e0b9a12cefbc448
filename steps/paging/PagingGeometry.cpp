/*
 * Pure arithmetic for the paged choice screens: the functions keep nothing between calls and work
 * from their arguments alone. Page numbers count from 1, with 0 standing for no pages, while
 * pagingSnapTick works on scroll positions, so page n has to be turned into (n - 1) * pageSize
 * between choosing a target and moving to it. The two page layouts answer room they cannot use
 * with an empty layout whose scale stays 0.
 */
#include "steps/paging/PagingGeometry.h"

#include <algorithm>
#include <cmath>

TPagingBarFit pagingBarFit(double width)
{
    const double needed = PagingArrowWidth + PagingMoreMargin + PagingMoreWidth + PagingMoreMargin + PagingArrowWidth;
    TPagingBarFit fit;
    // The bar needs 350, or 370 with margins of 10. Below 370 the whole bar shrinks, so a width of
    // 185 gives a scale of 0.5; at exactly 370 the other branch also yields a margin of 10, so the
    // change is seamless.
    if (width - needed - 20 < 0) {
        fit.outerMargin = 10;
        fit.scale = width / (needed + 20);
    } else {
        fit.outerMargin = (width - needed) / 2;
    }
    return fit;
}

int pagingPageAt(double pos, double pageSize, int pageCount)
{
    if (pageCount <= 0)
        return 0;
    for (int i = 1; i <= pageCount; ++i)
        if ((i - 1) * pageSize + pageSize * 4 / 5 >= pos)
            return i;
    return pageCount;
}

int pagingSnapTarget(double pos, double startPos, double pageSize, int pageCount)
{
    if (pageCount <= 0)
        return 0;
    // With pages of 100, going from 0 to 15 passes the limit of 10 and gives page 2, while going
    // back from 100 to 85 stays under 90 and gives page 1. An unmoved position takes the backward
    // rule, so 100 remains on page 2.
    const double part = pos > startPos ? pageSize / 10 : pageSize * 9 / 10;
    for (int i = 1; i <= pageCount; ++i)
        if (pos <= (i - 1) * pageSize + part)
            return i;
    return pageCount;
}

double pagingSnapTick(double pos, double target, double pageSize, bool& arrived)
{
    const double remaining = target - pos;
    if (std::abs(remaining) < 0.1) {
        arrived = true;
        return target;
    }
    // The outer minimum prevents overshooting the target; the 0.1 floor keeps the position moving
    // even when pageSize is 0.
    const double step = std::min(std::abs(remaining), std::max(pageSize / 5, 0.1));
    const double next = pos + (remaining > 0 ? step : -step);
    arrived = std::abs(target - next) < 0.1;
    return arrived ? target : next;
}

TSizePageLayout sizePageLayoutToScale(QSizeF page, int itemPerPage, double e, const std::vector<QSize>& sizes,
                                      TSizePagePhone phone)
{
    TSizePageLayout layout;
    const double gap = SizePageGap;
    const double a = page.width() - (itemPerPage + 2) * gap;
    const double b = page.height() - e;
    double s = 0;
    double t = phone.height;
    for (const QSize& size : sizes) {
        s += size.width();
        t = std::max(t, double(size.height()));
    }
    if (s <= 0 || a <= 0 || b <= 0)
        return layout;
    // A page of one or two tiles keeps the scale of a fuller page, so that
    // a lone tile is not blown up to fill it.
    if (sizes.size() == 2)
        s = std::round(1.5 * s);
    else if (sizes.size() == 1)
        s = 3 * s;
    s += phone.width;
    const double m = t / 12;
    // The tighter direction sets the one scale, with m reserved as spare height: for a tallest
    // item of 240, m is 20, so a b of 520 allows at most 2.
    const double k = std::min(a / s, b / (m + t));
    const double left = a - s * k > 0 ? ((a - s * k) - m * k) / 2 + m * k : 0;
    const double top = (b - t * k) / 2 > 0 ? (b - t * k) / 2 : 0;
    const double baseline = t * k + top;
    layout.scale = k;
    layout.baseline = baseline;
    double x = left + gap;
    layout.phone = QRectF(x, baseline - phone.height * k, phone.width * k, phone.height * k);
    x += phone.width * k + gap;
    for (const QSize& size : sizes) {
        const double w = size.width() * k;
        const double h = size.height() * k;
        layout.tiles.emplace_back(x, baseline - h, w, e + h);
        x += w + gap;
    }
    return layout;
}

TSizePageLayout sizePageLayoutSlots(QSizeF page, int itemPerPage, double e, const std::vector<QSize>& sizes)
{
    TSizePageLayout layout;
    if (itemPerPage <= 0)
        return layout;
    const double gap = SizePageGapMobile;
    // Captions and gaps are taken off first: a height of 610 with three slots and captions of 40
    // leaves 450, or 150 each. Two tiles on that page get 225 each, filling the same 450.
    double slotHeight = (page.height() - e * itemPerPage - (itemPerPage + 1) * gap) / itemPerPage;
    if (int(sizes.size()) < itemPerPage)
        slotHeight *= 1.5;
    const double slotWidth = page.width() - 2 * gap;
    if (slotHeight <= 0 || slotWidth <= 0)
        return layout;
    layout.scale = 1;
    double y = gap;
    for (const QSize& size : sizes) {
        QSizeF fitted(std::max(1, size.width()), std::max(1, size.height()));
        fitted.scale(slotWidth, slotHeight, Qt::KeepAspectRatio);
        const double x = (page.width() - fitted.width()) / 2;
        layout.tiles.emplace_back(x, y + (slotHeight - fitted.height()) / 2, fitted.width(), e + fitted.height());
        y += slotHeight + e + gap;
    }
    return layout;
}
