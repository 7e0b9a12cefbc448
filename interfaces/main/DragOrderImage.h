#pragma once
// Pictures on the move between the places of the program: a drop target asks
// the payload for its pictures, takes the ones it wants into the order, tells
// the payload which pictures the order took over (DraggedImageDetach, so that
// the payload does not free them) and finally that the drop is over
// (DropUseEnd). Payloads are held by std::shared_ptr; a payload is used by one
// thread at a time.

#include <QStringList>

#include <memory>

class QMimeData;
class TOrderImageBase;

// One dragged picture.
class IDragOrderImage {
public:
    virtual ~IDragOrderImage() = default;
    // The picture, or none.
    virtual TOrderImageBase* DraggedImage() = 0;
    // The receiver now owns img: the payload stops owning it.
    virtual void DraggedImageDetach(TOrderImageBase* img) = 0;
    virtual void DropUseEnd() = 0;
};
using IDragOrderImagePtr = std::shared_ptr<IDragOrderImage>;

// A dragged set of pictures.
class IDragOrderImagesSet {
public:
    virtual ~IDragOrderImagesSet() = default;
    // The picture at index, none at or beyond the count.
    virtual TOrderImageBase* DraggedImage(int index) = 0;
    virtual int DraggedImageCount() = 0;
    virtual void DraggedImageDetach(TOrderImageBase* img) = 0;
    virtual void DropUseEnd() = 0;
};
using IDragOrderImagesSetPtr = std::shared_ptr<IDragOrderImagesSet>;

// The files of the operating system dragged into the program, resolved into
// pictures of the picture file system when a picture or the count is asked
// for. The main window keeps one for drags from outside; the set itself
// answers both payload interfaces (AsImagesSet, AsImage share its life).
class IDraggedFilesSet {
public:
    virtual ~IDraggedFilesSet() = default;
    // Takes the drag's local files; the same names in the same order keep the
    // pictures already found.
    virtual void SetData(const QMimeData* dragObject) = 0;
    // The dropped entries left out because they are no local regular files
    // (remote addresses, pipes, devices), as the customer is told.
    virtual QStringList Refused() = 0;
    virtual IDragOrderImagesSetPtr AsImagesSet() = 0;
    virtual IDragOrderImagePtr AsImage() = 0;
};
using IDraggedFilesSetPtr = std::shared_ptr<IDraggedFilesSet>;

// A widget that can be dragged inside the program (a picture control, a
// gallery cell) hands out its payload when a drop target asks; the main
// window finds it through the drag's data of type DragSourceMimeType.
class IDragPayloadSource {
public:
    virtual ~IDragPayloadSource() = default;
    // Either may be none.
    virtual IDragOrderImagePtr DragPayloadImage() = 0;
    virtual IDragOrderImagesSetPtr DragPayloadImagesSet() = 0;
};

inline constexpr char DragSourceMimeType[] = "application/x-quindra-drag-source";
