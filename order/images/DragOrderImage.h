#pragma once
// Pictures handed over by drag and drop. A drop target asks the payload for
// its pictures, takes the ones it wants into the order, tells the payload
// which pictures the order took over (DraggedImageDetach, so that the payload
// does not free them) and finally that the drop is over (DropUseEnd).
// Payloads are shared: they live as long as a reference to them is held.

#include <memory>

class TOrderImageBase;

// One picture.
class IDragOrderImage {
public:
    virtual ~IDragOrderImage() = default;
    // The picture, or nullptr.
    virtual TOrderImageBase* DraggedImage() = 0;
    virtual void DraggedImageDetach(TOrderImageBase* picture) = 0;
    virtual void DropUseEnd() = 0;
};

// Several pictures.
class IDragOrderImagesSet {
public:
    virtual ~IDragOrderImagesSet() = default;
    // The picture at that place, nullptr past the end.
    virtual TOrderImageBase* DraggedImage(int index) = 0;
    virtual int DraggedImageCount() = 0;
    virtual void DraggedImageDetach(TOrderImageBase* picture) = 0;
    virtual void DropUseEnd() = 0;
};

using IDragOrderImagePtr = std::shared_ptr<IDragOrderImage>;
using IDragOrderImagesSetPtr = std::shared_ptr<IDragOrderImagesSet>;
