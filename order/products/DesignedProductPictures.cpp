/*
 * Works on two lists the product passes in, its offered pictures and its pages, and keeps no state
 * of its own. Adding a picture goes through the order first and touches just the offered list,
 * while replacing and deleting reach both the list and the frames on the pages. The shared
 * pointers to the lists must not be null.
 */
#include "order/products/DesignedProductPictures.h"

#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"

namespace designedProduct {

bool IsEmpty(const TCustomizedPageArcList& pages)
{
    if (pages->Count() == 0)
        return true;
    for (TCustomizedPageBase* page : *pages)
        for (TCustomizedFrame* frame : *page->FramesList())
            if (frame->isText() || (frame->isImageCustomizable() && frame->GetIsImageValidOrBroken()))
                return false;
    return true;
}

bool ImageUsedReplace(const TImageArcList& available, const TCustomizedPageArcList& pages,
                      TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    bool changed = false;
    const int i = available->IndexOf(oldimg);
    // A null oldimg changes nothing in this list; the pages are asked either way, since a frame
    // can hold a picture that is not offered.
    if (oldimg && i >= 0) {
        available->SetItem(i, newimg);
        changed = true;
    }
    for (TCustomizedPageBase* page : *pages)
        if (page->onImageUsedReplace(oldimg, newimg))
            changed = true;
    return changed;
}

TOrderImageBase* ImageUsedAdd(TPrintOrder* order, const TImageArcList& available, TOrderImageBase* img)
{
    if (!order)
        return nullptr;
    TOrderImageBase* registered = order->GlobalImageUsedAdd(img);
    // The order may answer with a picture other than img, so the checks and the list use its
    // answer. A scrap is returned to the caller but not listed.
    if (registered && !registered->IsImageScrap() && !available->Contains(registered)) {
        available->Add(registered);
        order->SetDirty();
    }
    return registered;
}

void ImageUsedDel(TPrintOrder* order, const TImageArcList& available, const TCustomizedPageArcList& pages,
                  IMainFrame* main, TOrderImageBase* img, bool force)
{
    for (TCustomizedPageBase* page : *pages)
        page->ImageUsedDel(main, img, force);
    available->Remove(img);
    if (order)
        order->SetDirty();
}

} // namespace designedProduct
