#pragma once
// The drag payloads that stand apart from the picture lists: a single picture
// seen as a set of one (TDraggedImageBase), one picture that its drag source
// may own (TDraggedImage, base of the clipart entries), and the files of the
// operating system (TDraggedFileSystemFiles): files dragged into the window
// and files chosen in the open dialog, resolved lazily into pictures of the
// picture file system (the picture of the source that holds the file, else a
// picture of the outside-files root).
//
// Dropped names come from another application: only local files are taken
// (a remote address is never fetched), only regular files are read (a pipe or
// a device would block the thread that resolves them), a dropped folder gives
// the picture files inside it, and only supported extensions are resolved.
// What is left out is traced and listed by Refused so that the drop can say so.
//
// Threads: nothing is locked; a payload is used by one thread at a time. The
// main window's set serves the drag events on the main thread and is handed
// over whole at the drop (the window starts a new one), so a drop task on a
// feed queue never shares it with later drags.

#include "interfaces/main/DragOrderImage.h"
#include "widgets/drag/DraggedImage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IMainFrame;
class IKDfsRoot;

// Shows the system's open dialog; the chosen files, none when cancelled.
using TPictureFileChooser = std::function<QStringList(const QString& title, const QString& filter)>;

class TDraggedFileSystemFiles : public TDraggedImageBase,
                                public IDraggedFilesSet,
                                public std::enable_shared_from_this<TDraggedFileSystemFiles> {
public:
    explicit TDraggedFileSystemFiles(IMainFrame* main);
    ~TDraggedFileSystemFiles() override;

    // IDraggedFilesSet
    void SetData(const QMimeData* dragObject) override;
    QStringList Refused() override { return fRefused; }
    IDragOrderImagesSetPtr AsImagesSet() override;
    IDragOrderImagePtr AsImage() override;

    // Takes system paths (already checked) as the drag's names.
    void SetFiles(const QStringList& files);
    QStringList Files() const { return fFiles; }

    int DraggedImageCount() override;
    TOrderImageBase* DraggedImage(int index) override;
    TOrderImageBase* DraggedImage() override { return DraggedImage(0); }
    void DraggedImageDetach(TOrderImageBase* img) override;
    void DropUseEnd() override;
    void ClearData();

    virtual bool IsImageSupported(const QString& path);
    // The picture of one file, or none; sysFolder and virtFolder remember the
    // last folder converted, so that the files of one folder cost one conversion.
    virtual TOrderImageBase* ImageRootFSfind(const QString& path, QString& sysFolder, QString& virtFolder);

    // The open dialog: the chosen files as a new set (count 0 when cancelled).
    static std::shared_ptr<TDraggedFileSystemFiles> getImagesSetFromSelectionWindow(IMainFrame* main);
    // The dialog used by getImagesSetFromSelectionWindow; tests replace it.
    static void SetFileChooser(TPictureFileChooser chooser);
    // The dialog's filter: "Pictures (*.jpg *.JPG ...)".
    static QString DialogFilter(const QStringList& masks);

    // A dropped folder gives at most this many files.
    static constexpr int MaxFilesPerFolder = 5000;

private:
    void ExtractData();
    std::shared_ptr<IKDfsRoot> root();

    std::vector<std::unique_ptr<TOrderImageBase>> fImagesOwned;
    std::vector<TOrderImageBase*> fImages;
    QStringList fFiles;
    QStringList fRefused;
    bool fDataToExtract = false;
};

// The one factory the main window is given for its drags from outside.
IDraggedFilesSetPtr makeDraggedFilesSet(IMainFrame* main);
