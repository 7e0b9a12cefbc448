/*
 * Finds the current product for the main frame's workflow type and pairs it with an interface that
 * can answer for it. imgSelProductOf fills at most one of two raw pointers, pictures or workflow.
 * The photo counts and the two actions try pictures first, then workflow; with neither set, the
 * counts are 0 and the actions do nothing.
 */
#include "widgets/pictures/ImgSelProduct.h"

#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "order/workflow/WorkflowDataProducts.h"

int TImgSelProduct::minPhotos() const
{
    if (pictures)
        return pictures->getMinPhotos();
    return workflow ? workflow->getMinPhotos() : 0;
}

int TImgSelProduct::maxPhotos() const
{
    if (pictures)
        return pictures->getMaxPhotos();
    return workflow ? workflow->getMaxPhotos() : 0;
}

void TImgSelProduct::imgAvailableSort() const
{
    if (pictures)
        pictures->imgAvailableSort();
    else if (workflow)
        workflow->imgAvailableSort();
}

void TImgSelProduct::autofillUserFramesToDo() const
{
    if (pictures)
        pictures->autofillUserFramesToDo();
    else if (workflow)
        workflow->autofillUserFramesToDo();
}

bool TImgSelProduct::isUsingImage(TOrderImageBase* img) const
{
    if (pictures)
        return pictures->isUsingImage(img);
    // The workflow pointer is not asked here. Without pictures the product itself answers, and a
    // missing product or picture counts as not used.
    return product != nullptr && img != nullptr && product->IsImageUsed(img);
}

TImgSelProduct imgSelProductOf(IMainFrame* main)
{
    TImgSelProduct result;
    if (main == nullptr)
        return result;
    switch (main->getWorkflowType()) {
    case TWorkflowPrint: {
        auto data = WorkflowData<TWorkflowDataProductPrint>(main);
        result.data = data;
        result.product = data->getCurrentPrintProduct();
        break;
    }
    case TWorkflowCard:
    case TWorkflowDesignerPrint: {
        auto data = WorkflowData<TWorkflowDataProductCard>(main);
        result.data = data;
        result.product = data->getCurrentCardProduct();
        break;
    }
    case TWorkflowCalendarMonthly:
    case TWorkflowCalendarAnnual: {
        auto data = WorkflowData<TWorkflowDataProductCalendar>(main);
        result.data = data;
        result.product = data->getCurrentCalendarProduct();
        break;
    }
    case TWorkflowAlbum: {
        auto data = WorkflowData<TWorkflowDataProductAlbum>(main);
        result.data = data;
        result.product = data->getCurrentAlbumProduct();
        break;
    }
    // These types return the result empty, so for TWorkflowGift minPhotos() gives 0 and
    // isUsingImage() gives false.
    case TWorkflowNone:
    case TWorkflowGift:
        return result;
    }
    // The cast gives null for empty data or an unrelated class. Both interface pointers refer into
    // the object that result.data shares, so they must not be kept longer than that shared
    // pointer.
    result.pictures = dynamic_cast<IWorkflowDataProductPictures*>(result.data.get());
    if (result.pictures)
        result.product = result.pictures->getCurrentProductBase();
    else
        result.workflow = dynamic_cast<TWorkflowDataProductBase*>(result.data.get());
    return result;
}
