#pragma once
// What cards, calendars, designer prints and photo books share about their
// pages and the pictures offered to them: the product keeps the list of
// pictures the customer chose for it, and its pages place them in frames.

#include "order/products/Product.h"

class IMainFrame;
class TOrderImageBase;
class TPrintOrder;

namespace designedProduct {

// True when no page holds a text or a valid (or broken) customizable picture.
bool IsEmpty(const TCustomizedPageArcList& pages);
// Replaces oldimg by newimg in the offered pictures and on every page.
bool ImageUsedReplace(const TImageArcList& available, const TCustomizedPageArcList& pages,
                      TOrderImageBase* oldimg, TOrderImageBase* newimg);
// Registers img in the order and offers it to the product (cliparts are not offered).
TOrderImageBase* ImageUsedAdd(TPrintOrder* order, const TImageArcList& available, TOrderImageBase* img);
// Takes img off every page and out of the offered pictures.
void ImageUsedDel(TPrintOrder* order, const TImageArcList& available, const TCustomizedPageArcList& pages,
                  IMainFrame* main, TOrderImageBase* img, bool force);

} // namespace designedProduct
