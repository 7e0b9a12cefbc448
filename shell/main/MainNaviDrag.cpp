// The drag-and-drop questions of the main window.
#include "shell/main/MainNavi.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

// Starts drags and answers whether mime data offers one image or a set of images. An own drag is
// known by a running number: the mime data carries it, while the source object stays in
// fDragSource. The queries ask that source first and fall back to the file urls, read through the
// wrapper kept in fDraggedFiles. The Is queries keep this wrapper; an As query that succeeds
// through the files clears it.
QMimeData* TMainNavi::makeDragMimeData(QObject* source)
{
    mainThreadCheck();
    fDragSource = source;
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(DragSourceMimeType), QByteArray::number(++fDragToken));
    return data;
}

void TMainNavi::BeginDrag(QObject* source, const QImage& dragPicture)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(makeDragMimeData(source));
    if (!dragPicture.isNull()) {
        // Only shrinks: 800 by 600 becomes 160 by 120 with the hot spot at 80, 60, while 100 by 50
        // keeps its size.
        const QImage picture = dragPicture.width() > 160 || dragPicture.height() > 160
                                   ? dragPicture.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : dragPicture;
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// The payload comes from the source object, as the mime data holds just the number. Once a second
// drag has raised fDragToken from 1 to 2, data still carrying 1 is refused. A caller passes null
// for the kind it does not want; the result is true only if a wanted kind came back non-null.
bool TMainNavi::dragSourcePayload(const QMimeData* dragObject, IDragOrderImagePtr* image,
                                  IDragOrderImagesSetPtr* images)
{
    const QString format = QString::fromLatin1(DragSourceMimeType);
    if (dragObject == nullptr || !dragObject->hasFormat(format) || !fDragSource ||
        dragObject->data(format) != QByteArray::number(fDragToken))
        return false;
    auto* source = dynamic_cast<IDragPayloadSource*>(fDragSource.data());
    if (source == nullptr)
        return false;
    if (image)
        *image = source->DragPayloadImage();
    if (images)
        *images = source->DragPayloadImagesSet();
    return (image && *image) || (images && *images);
}

IDraggedFilesSetPtr TMainNavi::draggedFilesFor(const QMimeData* dragObject)
{
    if (dragObject == nullptr || !dragObject->hasUrls() || dragObject->urls().isEmpty())
        return nullptr;
    // The wrapper is made once and then reused, but it gets the current mime data at each query.
    // Without a wrapper or a factory the answer is null.
    if (!fDraggedFiles && fOptions.draggedFilesFactory)
        fDraggedFiles = fOptions.draggedFilesFactory(this);
    if (fDraggedFiles)
        fDraggedFiles->SetData(dragObject);
    return fDraggedFiles;
}

bool TMainNavi::dragObjectIsImage(const QMimeData* dragObject)
{
    mainThreadCheck();
    IDragOrderImagePtr image;
    if (dragSourcePayload(dragObject, &image, nullptr))
        return true;
    IDraggedFilesSetPtr files = draggedFilesFor(dragObject);
    return files && files->AsImagesSet()->DraggedImageCount() == 1;
}

bool TMainNavi::dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image)
{
    mainThreadCheck();
    image.reset();
    if (dragSourcePayload(dragObject, &image, nullptr))
        return true;
    IDraggedFilesSetPtr files = draggedFilesFor(dragObject);
    // Two files are not a single image: the wrapper stays, and dragObjectAsImagesSet can still
    // take them.
    if (!files || files->AsImagesSet()->DraggedImageCount() != 1)
        return false;
    image = files->AsImage();
    fDraggedFiles.reset();
    return true;
}

bool TMainNavi::dragObjectIsImagesSet(const QMimeData* dragObject)
{
    mainThreadCheck();
    IDragOrderImagesSetPtr images;
    if (dragSourcePayload(dragObject, nullptr, &images))
        return true;
    IDraggedFilesSetPtr files = draggedFilesFor(dragObject);
    return files && files->AsImagesSet()->DraggedImageCount() >= 1;
}

bool TMainNavi::dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images)
{
    mainThreadCheck();
    images.reset();
    if (dragSourcePayload(dragObject, nullptr, &images))
        return true;
    IDraggedFilesSetPtr files = draggedFilesFor(dragObject);
    if (!files)
        return false;
    images = files->AsImagesSet();
    // Handed over whole: the next drag makes a new wrapper.
    fDraggedFiles.reset();
    return true;
}
