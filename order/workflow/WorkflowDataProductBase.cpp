/*
 * Fills the frames of the current product's pages with pictures, empties them again, and keeps
 * page numbers and the sorting of available pictures up to date. Sorting and filling can be put
 * off: a flag is raised when something changes, and the work is done at the next check. Filling
 * first collects the pictures already placed, then goes page by page with one shared index into
 * the sorted list. Nearly all of it starts from getCurrentProduct, and methods that change pages
 * or pictures end by telling the main window that the order changed.
 */
#include "order/workflow/WorkflowDataProductBase.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangTexts.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/Product.h"

#include <QList>

// Shared by all workflows and empty until set; while it is empty, filling from outside the
// product's own pictures finds nothing.
TWorkflowDataProductBase::TPreviewImageProvider TWorkflowDataProductBase::PreviewImageProvider;

namespace {
// A square picture counts as portrait, as a square frame does when the frames are filled.
bool isLandscape(TOrderImageBase* img)
{
    const QSizeF size = img->GetImageSize();
    return size.width() > size.height();
}
} // namespace

TWorkflowDataProductBase::TWorkflowDataProductBase(IMainFrame* main) : TWorkflowData(main) {}

TWorkflowDataProductBase::~TWorkflowDataProductBase() = default;

// Throws here, so a derived class has to supply the product before sorting, filling or page
// changes can work.
TProduct* TWorkflowDataProductBase::getCurrentProduct()
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.getCurrentProduct: not implemented"));
}

// Only raises the flag, so several changes in a row cost a single sort at the next
// imgAvailableSort.
void TWorkflowDataProductBase::onCurrentProductChanged()
{
    fImgAvailableToSort = true;
}

// Sorts only when the flag is up or the source's grouping differs from the last one used. With no
// source, the last grouping stays in force.
void TWorkflowDataProductBase::imgAvailableSort()
{
    if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain)) {
        const TPhotoSourceGroupBy groupBy = source->ImageGroupBy();
        if (groupBy != fImgAvailableGroupBy) {
            fImgAvailableGroupBy = groupBy;
            fImgAvailableToSort = true;
        }
    }
    if (!fImgAvailableToSort)
        return;
    // With no product the flag stays up, so the sort is still done once there is one.
    TProduct* product = getCurrentProduct();
    if (!product)
        return;
    fImgAvailableToSort = false;
    if (TImageArcList list = product->ImgsAvailableList())
        list->Sort([this](TOrderImageBase* const& a, TOrderImageBase* const& b) { return Compare(a, b); });
    fMain->orderChanged();
}

void TWorkflowDataProductBase::getMinPrice(TProductPrice& price)
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.getMinPrice: not implemented"));
}

// Does the filling put off by autofillUserFramesToDo; a product without pictures raises no error
// on this path.
void TWorkflowDataProductBase::autofillUserFramesToCheck()
{
    if (fAutofillUserFramesToDo)
        autofillUserFrames(false);
}

void TWorkflowDataProductBase::autofillUserFramesToDo()
{
    fAutofillUserFramesToDo = true;
    fImgAvailableToSort = true;
}

// Lowers the flag before anything else, so the request is used up even when there is no product or
// no page.
void TWorkflowDataProductBase::autofillUserFrames(bool raiseIfNoPicture)
{
    fAutofillUserFramesToDo = false;
    TProduct* product = getCurrentProduct();
    if (!product)
        return;
    TCustomizedPageArcList pages = product->GetPagesList();
    if (!pages)
        return;
    // All pages are scanned before the first is filled; otherwise an early page could take a
    // picture that a later page already shows.
    QSet<QString> usedIds;
    for (TCustomizedPageBase* page : *pages)
        autofillPageUserFramesCollectImgUsed(page, usedIds);
    // Shared by all pages, so each page goes on in the list where the previous one stopped.
    int index = 0;
    bool changed = false;
    for (TCustomizedPageBase* page : *pages) {
        if (autofillPageUserFrames(page, index, raiseIfNoPicture, &usedIds, true)) {
            page->CacheInvalidate(nullptr);
            changed = true;
        }
    }
    if (changed)
        fMain->orderChanged();
}

bool TWorkflowDataProductBase::frameFillable(TCustomizedFrame* frame)
{
    return frame && frame->isImageCustomizableForAutoFill();
}

// A frame whose picture is present but not valid is empty too, and so can be filled.
bool TWorkflowDataProductBase::frameEmpty(TCustomizedFrame* frame)
{
    TOrderImageBase* img = frame->GetImage();
    return !img || !img->IsImageValid();
}

void TWorkflowDataProductBase::frameImageSet(TCustomizedFrame* frame, TOrderImageBase* img)
{
    // The frame waits for a drawing of itself or of its page on a cache
    // thread, and drops their bitmaps.
    frame->SetImage(img);
}

TOrderImageBase* TWorkflowDataProductBase::dropExample(TCustomizedFrame* frame) const
{
    return fMain->GetDropImgExample(frame->Width(), frame->Height());
}

// Works in two stages: picks one picture for each empty fillable frame, then hands the pictures
// out by orientation. Returns true only if at least one picture was found; frames given just the
// drop example do not count.
bool TWorkflowDataProductBase::autofillPageUserFrames(TCustomizedPageBase* page, int& index, bool raiseIfNoPicture,
                                                      QSet<QString>* usedIds, bool fromProductPictures,
                                                      TProduct* product)
{
    if (!page)
        return false;
    QList<TCustomizedFrame*> framesToFill;
    QList<TOrderImageBase*> landscapes;
    QList<TOrderImageBase*> portraits;
    bool found = false;
    for (TCustomizedFrame* frame : *page->FramesList()) {
        if (!frameFillable(frame) || !frameEmpty(frame))
            continue;
        std::shared_ptr<void> keepAlive;
        TOrderImageBase* img = autofillPageUserFramesGetImage(index, fromProductPictures, usedIds, keepAlive);
        if (!img) {
            frameImageSet(frame, dropExample(frame));
            // An index still at 0 means that the product has no list or an empty one. If it has
            // pictures but all are used or scrapped, the index has moved on and nothing is thrown.
            if (index == 0 && fromProductPictures && raiseIfNoPicture)
                throw EUser(ltxtNoImageFoundForAutoFillFunction.Text());
            continue;
        }
        if (!fromProductPictures) {
            // A picture from the provider must come with its holder, which is handed to the given
            // product or, failing that, to the current one.
            if (!keepAlive)
                throw EappBase(
                    QStringLiteral("TWorkflowDataProductBase.autofillPageUserFramesGetImage: unexpected result"));
            TProduct* owner = product ? product : getCurrentProduct();
            if (owner)
                owner->AddArcResource(keepAlive);
        }
        framesToFill.append(frame);
        (isLandscape(img) ? landscapes : portraits).append(img);
        found = true;
    }
    // Each frame first takes a picture of its own orientation.
    for (TCustomizedFrame* frame : framesToFill) {
        // For example, one landscape and two portrait frames with two landscape pictures and one
        // portrait: the first two frames get a match, the third finds its pool empty and takes the
        // second landscape picture in the next pass.
        QList<TOrderImageBase*>& pool = frame->Width() > frame->Height() ? landscapes : portraits;
        if (pool.isEmpty())
            continue;
        frameImageSet(frame, pool.takeFirst());
    }
    // What is left goes into the frames still empty, portraits first.
    for (QList<TOrderImageBase*>* pool : {&portraits, &landscapes}) {
        for (TCustomizedFrame* frame : framesToFill) {
            if (pool->isEmpty())
                break;
            if (frameFillable(frame) && frameEmpty(frame))
                frameImageSet(frame, pool->takeFirst());
        }
    }
    return found;
}

// Returns the next usable picture, or null when the source has no more. With usedIds, pictures
// already used or scrapped are passed over and the one returned is recorded; without it, the first
// picture found is returned unfiltered.
TOrderImageBase* TWorkflowDataProductBase::autofillPageUserFramesGetImage(int& index, bool fromProductPictures,
                                                                          QSet<QString>* usedIds,
                                                                          std::shared_ptr<void>& keepAlive)
{
    for (;;) {
        TOrderImageBase* img = nullptr;
        // Drops the holder of a picture passed over in the previous turn.
        keepAlive.reset();
        if (fromProductPictures) {
            // Sorting is checked only at the start of a run, since a new order midway would make
            // the index point at other pictures.
            if (index == 0)
                imgAvailableSort();
            TProduct* product = getCurrentProduct();
            TImageArcList list = product ? product->ImgsAvailableList() : nullptr;
            if (!list || index >= list->Count())
                return nullptr;
            img = list->GetItem(index);
            ++index;
        } else {
            if (!PreviewImageProvider)
                return nullptr;
            img = PreviewImageProvider(fMain, index, keepAlive);
            if (!img)
                return nullptr;
        }
        if (!usedIds)
            return img;
        const QString id = img->GetImageID();
        if (usedIds->contains(id) || img->IsImageScrap())
            continue;
        usedIds->insert(id);
        return img;
    }
}

// Counts only valid pictures in fillable frames; a picture in a fixed frame can still be chosen by
// the filling.
void TWorkflowDataProductBase::autofillPageUserFramesCollectImgUsed(TCustomizedPageBase* page, QSet<QString>& usedIds)
{
    if (!page)
        return;
    for (TCustomizedFrame* frame : *page->FramesList())
        if (frameFillable(frame) && !frameEmpty(frame))
            usedIds.insert(frame->GetImage()->GetImageID());
}

// Positive when left comes after right. Equal dates or equal labels fall through to the path,
// which is also the sole criterion for the folder and add-order groupings.
int TWorkflowDataProductBase::Compare(TOrderImageBase* left, TOrderImageBase* right) const
{
    switch (fImgAvailableGroupBy) {
    case TPhotoSourceGroupBy::psgb_date: {
        const QDateTime a = left->GetImageDate();
        const QDateTime b = right->GetImageDate();
        if (a > b)
            return 1;
        if (a < b)
            return -1;
        break;
    }
    case TPhotoSourceGroupBy::psgb_filename: {
        const int result = TFileTools::naturalSort(left->GetImageLabelForSort(), right->GetImageLabelForSort());
        if (result != 0)
            return result;
        break;
    }
    case TPhotoSourceGroupBy::psgb_folder:
    case TPhotoSourceGroupBy::psgb_addOrder:
        break;
    }
    return TFileTools::naturalSort(left->GetImagePathForSort(), right->GetImagePathForSort());
}

// Puts the drop example in every fillable frame, including those already empty; other frames keep
// their picture.
void TWorkflowDataProductBase::removeAllPhotos()
{
    TProduct* product = getCurrentProduct();
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages)
        return;
    bool touched = false;
    for (TCustomizedPageBase* page : *pages) {
        bool pageTouched = false;
        for (TCustomizedFrame* frame : *page->FramesList()) {
            if (!frameFillable(frame))
                continue;
            frame->SetImage(dropExample(frame));
            // Effects are held by the frame, so without the reset they would remain after the
            // picture is gone.
            if (frame->GetImageEffects())
                frame->GetImageEffects()->Reset();
            frame->CacheInvalidate(nullptr);
            pageTouched = true;
        }
        if (pageTouched) {
            page->CacheInvalidate(nullptr);
            touched = true;
        }
    }
    if (touched)
        fMain->orderChanged();
}

void TWorkflowDataProductBase::removePhotosOfPage(TCustomizedPageBase* page)
{
    if (!page)
        return;
    bool touched = false;
    for (TCustomizedFrame* frame : *page->FramesList()) {
        if (!frameFillable(frame))
            continue;
        frame->SetImage(dropExample(frame));
        if (frame->GetImageEffects())
            frame->GetImageEffects()->Reset();
        frame->CacheInvalidate(nullptr);
        touched = true;
    }
    if (touched) {
        page->CacheInvalidate(nullptr);
        fMain->orderChanged();
    }
}

// Numbers the pages from 1 in list order.
void TWorkflowDataProductBase::updatePageNum()
{
    TProduct* product = getCurrentProduct();
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages)
        return;
    int num = 1;
    for (TCustomizedPageBase* page : *pages)
        page->SetPageNum(num++);
}

bool TWorkflowDataProductBase::isUsingImage(TOrderImageBase* img)
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.isUsingImage: not implemented"));
}

void TWorkflowDataProductBase::UpdateControlList(QObject* list)
{
    throw EappBase(QStringLiteral("TWorkflowDataProductBase.UpdateControlList: not implemented"));
}

bool TWorkflowDataProductBase::hasMinMaxPhotos()
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.hasMinMaxPhotos: not implemented"));
}

int TWorkflowDataProductBase::getMinPhotos()
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.getMinPhotos: not implemented"));
}

int TWorkflowDataProductBase::getMaxPhotos()
{
    throw EToDo(QStringLiteral("TWorkflowDataProductBase.getMaxPhotos: not implemented"));
}

void TWorkflowDataProductBase::UpdatePages()
{
    updatePageNum();
    fMain->orderChanged();
}

// Pages store their own number, so a move has to be followed by renumbering.
void TWorkflowDataProductBase::MovePage(int fromIndex, int toIndex)
{
    TProduct* product = getCurrentProduct();
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages)
        return;
    pages->Move(fromIndex, toIndex);
    UpdatePages();
}

// Swaps the two pages, and neither is lost: after exchanging indexes 0 and 2, the former third
// page has number 1.
void TWorkflowDataProductBase::ReplacePage(int indexA, int indexB)
{
    TProduct* product = getCurrentProduct();
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages)
        return;
    pages->Exchange(indexA, indexB);
    UpdatePages();
}

// Compares the objects themselves, not their image IDs, and looks at every frame, fillable or not.
// A null image gives false, so frames without a picture never match.
bool TWorkflowDataProductBase::pagesUseImage(TProduct* product, TOrderImageBase* img)
{
    TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages || !img)
        return false;
    for (TCustomizedPageBase* page : *pages)
        for (TCustomizedFrame* frame : *page->FramesList())
            if (frame->GetImage() == img)
                return true;
    return false;
}
