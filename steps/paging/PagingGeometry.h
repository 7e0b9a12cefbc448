#pragma once
// The geometry of the paged choice screens, kept apart from the widgets so
// that it can be checked on its own: the paging bar's fit to the window,
// the page the scroll position shows, the page a swipe snaps to and the
// steps of that snap, and the two layouts of a page of size tiles (drawn to
// scale beside the phone silhouette on the desktop, stacked in slots on a
// phone-sized window).

#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

// The paging bar: previous button, "More Sizes", next button.
struct TPagingBarFit {
    double scale = 1;       // the whole bar's scale
    double outerMargin = 0; // left of the previous button, right of the next one
};
constexpr double PagingArrowWidth = 65;
constexpr double PagingMoreWidth = 200;
constexpr double PagingMoreMargin = 10;
constexpr double PagingBarHeight = 105;
constexpr double PagingBarTopHeight = 75;
TPagingBarFit pagingBarFit(double width);

// The page (from 1) shown at scroll position pos: the first page whose
// start plus 4/5 of its size is not below pos, capped at pageCount.
int pagingPageAt(double pos, double pageSize, int pageCount);

// The page (from 1) a swipe that began at startPos and ended at pos snaps
// to: moving forward, the first page whose start + 1/10 of the page is not
// below pos; moving back, the first whose start + 9/10 is not below it;
// else the last page.
int pagingSnapTarget(double pos, double startPos, double pageSize, int pageCount);

// One tick of the snap: the new position, at most a fifth of a page nearer
// target; arrived once less than 0.1 remains.
double pagingSnapTick(double pos, double target, double pageSize, bool& arrived);

// A page of size tiles: the phone silhouette and each tile's rectangle
// (picture on top, the caption of height e below it), in page coordinates.
struct TSizePageLayout {
    QRectF phone; // empty when not drawn
    std::vector<QRectF> tiles;
    double scale = 0;
    double baseline = 0;
};

// The phone silhouette's size in the tiles' own unit.
struct TSizePagePhone {
    double width = 58;
    double height = 123;
};

constexpr double SizePageGap = 35;
constexpr double SizePageGapMobile = 10;

// Desktop: tiles of sizes (fX, fY) drawn to one scale beside the phone, all
// standing on one baseline.
TSizePageLayout sizePageLayoutToScale(QSizeF page, int itemPerPage, double e, const std::vector<QSize>& sizes,
                                      TSizePagePhone phone = {});
// Phone-sized window: one slot per tile, stacked, each tile fitted into its slot.
TSizePageLayout sizePageLayoutSlots(QSizeF page, int itemPerPage, double e, const std::vector<QSize>& sizes);
