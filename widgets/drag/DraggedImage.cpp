/*
 * Gives a drag one picture at index 0 and frees that picture on destruction only while it is still
 * owned.
 */
#include "widgets/drag/DraggedImage.h"

#include "order/images/OrderImageBase.h"

TDraggedImageBase::TDraggedImageBase(IMainFrame* main) : fMain(main) {}

TDraggedImageBase::~TDraggedImageBase() = default;

TOrderImageBase* TDraggedImageBase::DraggedImage(int index)
{
    return index == 0 ? DraggedImage() : nullptr;
}

TDraggedImage::TDraggedImage(IMainFrame* main, TOrderImageBase* picture, bool owned)
    : TDraggedImageBase(main), fImage(picture), fToFree(owned && picture)
{
}

TDraggedImage::~TDraggedImage()
{
    if (fToFree)
        delete fImage;
}

void TDraggedImage::DraggedImageDetach(TOrderImageBase* picture)
{
    // fImage stays set, so the picture can still be read after its new owner takes it.
    if (picture && picture == fImage)
        fToFree = false;
}
