/*
 * Turns files dropped from the system or chosen in an open dialog into pictures that a drag can
 * hand out. SetData filters the dropped addresses into plain paths and SetFiles stores them;
 * nothing is resolved until DraggedImageCount or DraggedImage(index) first runs ExtractData. Each
 * resolved picture is held in fImagesOwned for its lifetime and in fImages for its index, until
 * DraggedImageDetach passes the ownership on. DropUseEnd empties the set after use. The dialog
 * function sits in one shared slot behind a mutex, so it can be replaced while another thread
 * reads it.
 */
#include "widgets/dragdrop/DraggedImages.h"

#include "foundation/files/FileTools.h"
#include "foundation/lang/LangText.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/main/MainFrame.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/FileDialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <mutex>

namespace {

const TLangText ltxtPictures(QStringLiteral("Pictures"));

// Guards chooserSlot(): hold it for each read or write of the slot.
std::mutex& chooserLock()
{
    static std::mutex lock;
    return lock;
}

// Starts out empty, which getImagesSetFromSelectionWindow takes as a request for systemChooser.
TPictureFileChooser& chooserSlot()
{
    static TPictureFileChooser chooser;
    return chooser;
}

QStringList systemChooser(const QString& title, const QString& filter)
{
    return platform::getOpenFileNames(nullptr, title, platform::picturesFolder(), filter);
}

// The folder of a path, without its last element.
QString folderOf(const QString& path)
{
    // "/a/b.jpg" gives "/a", while "b.jpg" and "/b.jpg" both give an empty string.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// ---- TDraggedFileSystemFiles -----------------------------------------------

TDraggedFileSystemFiles::TDraggedFileSystemFiles(IMainFrame* main) : TDraggedImageBase(main) {}

TDraggedFileSystemFiles::~TDraggedFileSystemFiles()
{
    ClearData();
}

// Needs an object already held by a shared_ptr, as make_shared gives; otherwise shared_from_this
// throws. The result shares that ownership, so it keeps the whole set alive.
IDragOrderImagesSetPtr TDraggedFileSystemFiles::AsImagesSet()
{
    return std::static_pointer_cast<IDragOrderImagesSet>(shared_from_this());
}

IDragOrderImagePtr TDraggedFileSystemFiles::AsImage()
{
    return std::static_pointer_cast<IDragOrderImage>(shared_from_this());
}

void TDraggedFileSystemFiles::SetData(const QMimeData* dragObject)
{
    // Only local files: a remote address is never fetched, a pipe or device
    // never read; a folder gives the files inside it (not following links).
    QStringList files;
    QStringList refused;
    const QList<QUrl> urls = dragObject != nullptr && dragObject->hasUrls() ? dragObject->urls() : QList<QUrl>();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            refused << url.toDisplayString();
            warnTrace(QStringLiteral("TDraggedFileSystemFiles.SetData: not a local file [%s] refused"),
                      {url.toDisplayString()});
            continue;
        }
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList inside;
            // The cap stops the walk itself, so a huge tree is not listed to its end; the files
            // found by then are sorted afterwards, since the iterator promises no order.
            QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext() && inside.size() < MaxFilesPerFolder)
                inside << it.next();
            std::sort(inside.begin(), inside.end(),
                      [](const QString& a, const QString& b) { return TFileTools::naturalSort(a, b) < 0; });
            for (const QString& file : inside)
                if (QFileInfo(file).isFile())
                    files << file;
            continue;
        }
        if (info.exists() && !info.isFile()) {
            refused << path;
            warnTrace(QStringLiteral("TDraggedFileSystemFiles.SetData: not a regular file [%s] refused"), {path});
            continue;
        }
        files << path;
    }
    // Set even when SetFiles returns early for an unchanged list, so the refusals match the latest
    // drag object.
    fRefused = refused;
    SetFiles(files);
}

void TDraggedFileSystemFiles::SetFiles(const QStringList& files)
{
    // The same names again, as repeated drag events may bring, keep the pictures already resolved.
    if (files == fFiles)
        return;
    fFiles = files;
    // ClearData also lowers fDataToExtract, so the flag has to be raised after it.
    ClearData();
    fDataToExtract = true;
}

int TDraggedFileSystemFiles::DraggedImageCount()
{
    ExtractData();
    return int(fImages.size());
}

TOrderImageBase* TDraggedFileSystemFiles::DraggedImage(int index)
{
    ExtractData();
    return index >= 0 && index < int(fImages.size()) ? fImages[size_t(index)] : nullptr;
}

void TDraggedFileSystemFiles::DraggedImageDetach(TOrderImageBase* img)
{
    // Only the owning entry goes: fImages keeps the pointer, so the count and the other indices do
    // not shift while a drop takes pictures one by one. A picture not owned here is ignored.
    auto it = std::find_if(fImagesOwned.begin(), fImagesOwned.end(),
                           [img](const std::unique_ptr<TOrderImageBase>& owned) { return owned.get() == img; });
    if (it != fImagesOwned.end()) {
        (void)it->release();
        fImagesOwned.erase(it);
    }
}

void TDraggedFileSystemFiles::DropUseEnd()
{
    ClearData();
    fFiles.clear();
    fRefused.clear();
}

void TDraggedFileSystemFiles::ClearData()
{
    fImages.clear();
    fImagesOwned.clear();
    fDataToExtract = false;
}

std::shared_ptr<IKDfsRoot> TDraggedFileSystemFiles::root()
{
    // Cross-cast: the main frame offers the picture file system only if it also implements
    // IKDfsRootContainer. A null fMain gives null as well.
    auto* container = dynamic_cast<IKDfsRootContainer*>(fMain);
    return container != nullptr ? container->FileSystemFolderRoot() : nullptr;
}

bool TDraggedFileSystemFiles::IsImageSupported(const QString& path)
{
    if (TFileTools::GetOSinvariantExtension(path).isEmpty())
        return false;
    QStringList masks = fMain->imageSupportedOnlyExtList();
    std::sort(masks.begin(), masks.end());
    return TFileTools::MatchExt(path, masks);
}

void TDraggedFileSystemFiles::ExtractData()
{
    if (!fDataToExtract)
        return;
    // Lowered before the work, so a failed extraction is not repeated on each count or index call.
    fDataToExtract = false;
    const std::shared_ptr<IKDfsRoot> fsRoot = root();
    if (fsRoot) {
        try {
            fsRoot->refreshNow();
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TDraggedFileSystemFiles.ExtractData(1)"), &e);
        }
    }
    QString sysFolder;
    QString virtFolder;
    for (const QString& name : std::as_const(fFiles)) {
        // One unreadable file does not lose the files after it.
        try {
            TOrderImageBase* img = ImageRootFSfind(name, sysFolder, virtFolder);
            if (img != nullptr) {
                // Ownership is taken first, so the picture is still freed if adding it to fImages
                // throws.
                fImagesOwned.emplace_back(img);
                fImages.push_back(img);
            }
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TDraggedFileSystemFiles.ExtractData: error on file path [%s]"), {name}, &e);
        }
    }
}

// Looks in the virtual tree first, then takes the path as an outside file. A returned picture
// belongs to the caller. Once a virtual path is known, the answer of ImageFind is final, even when
// it is null.
TOrderImageBase* TDraggedFileSystemFiles::ImageRootFSfind(const QString& path, QString& sysFolder,
                                                          QString& virtFolder)
{
    if (!IsImageSupported(path))
        return nullptr;
    const std::shared_ptr<IKDfsRoot> fsRoot = root();
    QString vpath;
    // If "/p/a.jpg" was converted to "/v/a.jpg", the folders are remembered as "/p" and "/v", and
    // "/p/b.jpg" becomes "/v/b.jpg" without another OSpathToVpath call.
    if (!sysFolder.isEmpty() && folderOf(path) == sysFolder) {
        vpath = virtFolder + QLatin1Char('/') + fileNameOf(path);
    } else if (fsRoot) {
        vpath = fsRoot->OSpathToVpath(path);
        if (!vpath.isEmpty()) {
            sysFolder = folderOf(path);
            virtFolder = folderOf(vpath);
        }
    }
    if (!vpath.isEmpty() && fsRoot)
        return fsRoot->ImageFind(vpath, QString(), QString()).release();
    const QFileInfo info(path);
    if (info.isFile()) {
        debugTrace(QStringLiteral("TDraggedFileSystemFiles.ImageRootFSfind: file [") + path +
                   QStringLiteral("] inaccessible with vtree -> extern"));
        return fsRoot ? fsRoot->ExternFile(path).release() : nullptr;
    }
    errorTrace(QStringLiteral("TDraggedFileSystemFiles.ImageRootFSfind: file [") + path +
               QStringLiteral("] inaccessible"));
    return nullptr;
}

// An empty chooser brings the system dialog back.
void TDraggedFileSystemFiles::SetFileChooser(TPictureFileChooser chooser)
{
    std::lock_guard<std::mutex> guard(chooserLock());
    chooserSlot() = std::move(chooser);
}

QString TDraggedFileSystemFiles::DialogFilter(const QStringList& masks)
{
    // Each mask also in capitals: some native dialogs compare case-sensitively.
    QStringList all;
    // Masks *.jpg and *.PNG give "(*.jpg *.JPG *.PNG)": one already in capitals is not doubled.
    for (const QString& mask : masks) {
        all << mask;
        if (mask.toUpper() != mask)
            all << mask.toUpper();
    }
    return ltxtPictures.Text() + QStringLiteral(" (") + all.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::shared_ptr<TDraggedFileSystemFiles> TDraggedFileSystemFiles::getImagesSetFromSelectionWindow(IMainFrame* main)
{
    TPictureFileChooser chooser;
    {
        // Copied under the lock but called after its release, so an open dialog does not block
        // SetFileChooser.
        std::lock_guard<std::mutex> guard(chooserLock());
        chooser = chooserSlot();
    }
    if (!chooser)
        chooser = systemChooser;
    auto result = std::make_shared<TDraggedFileSystemFiles>(main);
    const QStringList chosen = chooser(ltxtPictures.Text(), DialogFilter(main->imageSupportedOnlyExtList()));
    QStringList files;
    for (const QString& name : chosen) {
        const QFileInfo info(name);
        if (info.exists() && !info.isFile()) {
            result->fRefused << name;
            continue;
        }
        files << QDir::cleanPath(name);
    }
    if (!files.isEmpty())
        result->SetFiles(files);
    return result;
}

IDraggedFilesSetPtr makeDraggedFilesSet(IMainFrame* main)
{
    return std::make_shared<TDraggedFileSystemFiles>(main);
}
