/*
 * Turns directories on disk into folder and picture objects, and decides which of them are listed
 * or found. Enumeration and lookup both end in onFolderCreate or onImageCreate, which build a
 * fresh child from a name relative to the folder. Listing goes through the filters folderOk and
 * folderOkNotEmpty, the latter running a recursive picture search; lookup by text checks the
 * relative path first and then the disk. Both paths ask withinBound before handing out a folder or
 * file found on disk. The enumerators hold a shared pointer to their folder, so it outlives the
 * walk.
 */
#include "sources/disk/KDfsFolderDisk.h"

#include "foundation/files/FileTools.h"
#include "foundation/image/PictureFormats.h"
#include "foundation/lang/LangText.h"
#include "interfaces/main/MainFrame.h"
#include "order/backup/PictureRoots.h"
#include "sources/fs/OSpathToVpathConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; "/media/DCIM" gives
// "DCIM", and a trailing slash gives an empty name.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Hidden and system entries are included on purpose of the filters: which names to refuse is
// decided by the caller, not here. Links to directories are listed too.
QStringList subDirectories(const QString& path)
{
    const QDir dir(path);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

// Pictures are told by extension alone; no file is opened. The bound check runs only for a
// matching name, and a picture linked from outside the bound does not make the folder count.
bool holdsPicture(TKDfsFolderDisk& folder, const QString& path, const QStringList& masks)
{
    const QDir dir(path);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names)
        if (TFileTools::MatchExt(name, masks) && folder.withinBound(dir.filePath(name)))
            return true;
    return false;
}

// One search below a folder: every real folder is visited once (a link to an
// ancestor is seen again under its real path) and the depth is capped.
class TPictureSearch {
public:
    TPictureSearch(TKDfsFolderDisk& folder, bool filtered) : fFolder(folder), fFiltered(filtered)
    {
        fMasks = folder.pictureMasks();
    }

    // Depth-first search that ends at the first picture. The starting folder has depth 0, so with
    // a cap of 32 a folder at depth 32 is still examined and one at 33 is not. The real path is
    // empty when the folder does not exist. fVisited is shared by all branches, and since a hit
    // ends everything, a folder already in it has either given nothing or is still being walked.
    bool below(const QString& path, int depth)
    {
        if (depth > TKDfsFolderDisk::MaxSearchDepth)
            return false;
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty() || fVisited.contains(real))
            return false;
        fVisited.insert(real);
        if (holdsPicture(fFolder, path, fMasks))
            return true;
        for (const QString& sub : subDirectories(path)) {
            // The filtered search skips the same sub-folders as the listing; the other one also
            // enters names beginning with "$" or ".".
            if (fFiltered ? !fFolder.folderOk(sub) : !mainCheck(sub))
                continue;
            if (below(sub, depth + 1))
                return true;
        }
        return false;
    }

private:
    bool mainCheck(const QString& path)
    {
        if (IMainFrame* main = fFolder.mainFrame())
            main->TaskCheckStop();
        return !path.isEmpty() && QFileInfo(path).isDir() && fFolder.withinBound(path);
    }

    TKDfsFolderDisk& fFolder;
    bool fFiltered;
    QStringList fMasks;
    QSet<QString> fVisited;
};

} // namespace

// ---------------------------------------------------------------- disk folder

TKDfsFolderDisk::TKDfsFolderDisk(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId,
                                 const QString& diskPath)
    : TKDfsFolderBase(mainFrame, parent, subId)
{
    const QString path = diskPath.isEmpty() ? subId : diskPath;
    if (auto disk = std::dynamic_pointer_cast<TKDfsFolderDisk>(parent))
        fdiskPath = disk->folderPath() + Separator + path;
    else
        fdiskPath = path;
}

// The test for a trailing separator keeps a root of "/" from giving "//DCIM" instead of "/DCIM".
QString TKDfsFolderDisk::absPath(const QString& name) const
{
    if (fdiskPath.isEmpty())
        return name;
    if (fdiskPath.endsWith(Separator))
        return fdiskPath + name;
    return fdiskPath + Separator + name;
}

QString TKDfsFolderDisk::absId(const QString& name)
{
    const QString id = folderId();
    if (id.isEmpty())
        return name;
    return id + Separator + name;
}

// The empty disk path makes subId serve as the path below this folder too. It may have several
// segments: "DCIM/100" gives one object whose parent is this folder, with no object for "DCIM".
IKDfsFolderPtr TKDfsFolderDisk::onFolderCreate(const QString& subId)
{
    return std::make_shared<TKDfsFolderDisk>(fMainFrame, std::dynamic_pointer_cast<IKDfsFolder>(self()), subId,
                                             QString());
}

TOrderImagePtr TKDfsFolderDisk::onImageCreate(const QString& name)
{
    return std::make_unique<TOrderImageFile>(absId(name), absPath(name));
}

QString TKDfsFolderDisk::folderLabel()
{
    return fileNameOf(fsubId);
}

QString TKDfsFolderDisk::fmxStyle()
{
    return QStringLiteral("TreeViewItemImgUsbFolderStyle1");
}

bool TKDfsFolderDisk::IsVisible()
{
    return fdiskPath.isEmpty() || QFileInfo(fdiskPath).isDir();
}

bool TKDfsFolderDisk::IsGhostNode()
{
    return fGhostNode;
}

void TKDfsFolderDisk::SetGhostNode(bool value)
{
    fGhostNode = value;
}

// Pictures directly in the folder count as well, because the search starts with the folder itself.
// An empty disk path is visible, yet answers false here.
bool TKDfsFolderDisk::HasImagesInSubFolders()
{
    if (!IsVisible())
        return false;
    return imagesInSubFolders(fdiskPath);
}

std::shared_ptr<IKDfsFolderEnum> TKDfsFolderDisk::Folders()
{
    return std::make_shared<TKDfsFolderDiskEnumFolderExcludeEmpty>(self());
}

std::shared_ptr<IKDfsImageEnum> TKDfsFolderDisk::Images()
{
    return std::make_shared<TKDfsFolderDiskEnumImage>(self());
}

// split keeps empty segments, so "a//b" and "a/" each pass an empty name to the check.
bool TKDfsFolderDisk::IsSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(Separator))
        return false;
    const QStringList parts = path.split(Separator);
    for (const QString& part : parts)
        if (!TFileTools::IsSafeName(part))
            return false;
    return true;
}

// Empty text finds nothing, "/" finds this folder, and "/DCIM/100" is looked up as "DCIM/100". The
// text is checked before it is joined to the disk path. folderOk is not asked, so a folder need
// not be listed, or hold pictures, to be found.
IKDfsFolderPtr TKDfsFolderDisk::FolderFind(const QString& subPath)
{
    if (subPath.isEmpty())
        return nullptr;
    QString path = subPath;
    while (path.startsWith(Separator))
        path.remove(0, 1); // a leading separator is ignored, as in every folder
    if (path.isEmpty())
        return std::dynamic_pointer_cast<IKDfsFolder>(self());
    if (!IsSafeRelativePath(path))
        return nullptr;
    if (!QFileInfo(absPath(path)).isDir() || !withinBound(absPath(path)))
        return nullptr;
    return onFolderCreate(path);
}

// A name of separators only becomes empty and is refused by the path check. The extension is not
// compared with the picture masks.
TOrderImagePtr TKDfsFolderDisk::ImageFind(const QString& name, const QString&, const QString&)
{
    if (name.isEmpty())
        return nullptr;
    QString path = name;
    while (path.startsWith(Separator))
        path.remove(0, 1);
    if (!IsSafeRelativePath(path))
        return nullptr;
    if (!QFileInfo(absPath(path)).isFile() || !withinBound(absPath(path)))
        return nullptr;
    return onImageCreate(path);
}

// The index counts accepted folders, not directory entries. The cookie keeps the enumerator
// between calls: after index 0 one path is known, index 2 walks on until there are three, and
// going back to 1 needs no new search. The cast is unchecked, so the cookie must be null or one
// filled here.
IKDfsFolderPtr TKDfsFolderDisk::FolderByIndice(int index, TKDfsCookie& cookie)
{
    if (index < 0)
        return nullptr;
    auto enumerator = std::static_pointer_cast<TKDfsFolderDiskEnumFolderExcludeEmpty>(cookie);
    if (!enumerator) {
        enumerator = std::make_shared<TKDfsFolderDiskEnumFolderExcludeEmpty>(self());
        cookie = enumerator;
    }
    while (enumerator->fdirsByIndice.size() <= index) {
        if (enumerator->NextPath().isEmpty()) {
            cookie.reset(); // walked to the end: nothing left to hand back
            return nullptr;
        }
    }
    return onFolderCreate(fileNameOf(enumerator->fdirsByIndice.at(index)));
}

void TKDfsFolderDisk::FolderByIndiceFreeData(TKDfsCookie& cookie)
{
    cookie.reset();
}

void TKDfsFolderDisk::OSpathToVpathSearch(TKDosPathToVpathConverter& converter)
{
    converter.Match(fdiskPath, *this);
}

// The built-in list steps in when there is no main frame or its list is empty.
QStringList TKDfsFolderDisk::pictureMasks()
{
    if (fMainFrame) {
        const QStringList masks = fMainFrame->imageSupportedAndMrkExtList();
        if (!masks.isEmpty())
            return masks;
    }
    return TPictureFormats::SupportedAndMrkExtList();
}

// Only the last segment is tested for "$" and ".", so a caller walking down must test each level.
// The text tests come before the disk is asked.
bool TKDfsFolderDisk::folderOk(const QString& path)
{
    taskCheckStop();
    if (path.isEmpty() || path == QLatin1String("/sys"))
        return false;
    const QString name = fileNameOf(path);
    if (name.startsWith(QLatin1Char('$')) || name.startsWith(QLatin1Char('.')))
        return false;
    return QFileInfo(path).isDir() && withinBound(path);
}

bool TKDfsFolderDisk::withinBound(const QString& path)
{
    const QString root = boundRoot();
    if (root.isEmpty())
        return true;
    // The check of the order backup's picture folders: the text must lie
    // below the root, and so must the real location of what exists.
    return TPictureRoots(QStringList{root}).Contains(path);
}

// The folder itself must be judged here, since the search applies the filter only to the folders
// below its start.
bool TKDfsFolderDisk::folderOkNotEmpty(const QString& path)
{
    if (!folderOk(path))
        return false;
    TPictureSearch search(*this, true);
    return search.below(path, 0);
}

bool TKDfsFolderDisk::imagesInSubFolders(const QString& path)
{
    taskCheckStop();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    TPictureSearch search(*this, false);
    return search.below(path, 0);
}

// ---------------------------------------------------------------- disk root

TKDfsFolderDiskRoot::TKDfsFolderDiskRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath,
                                         const TLangText* label, int icon)
    : TKDfsFolderDisk(mainFrame, nullptr, subId, diskPath), fLabel(label), fIcon(icon < 0 ? 0 : icon)
{
}

QString TKDfsFolderDiskRoot::folderLabel()
{
    return fLabel ? fLabel->Text() : fsubId;
}

QString TKDfsFolderDiskRoot::fmxStyle()
{
    return QStringLiteral("TreeViewItemImgUsbRootStyle1");
}

int TKDfsFolderDiskRoot::fmxIconIndex()
{
    return fIcon;
}

// Answered without a search, so showing a root does not read its disk.
bool TKDfsFolderDiskRoot::HasImagesInSubFolders()
{
    return true;
}

bool TKDfsFolderDiskRoot::IsReadyToUse()
{
    return true;
}

// ---------------------------------------------------------------- enumerators

TKDfsFolderDiskEnumFolder::TKDfsFolderDiskEnumFolder(const std::shared_ptr<TKDfsFolderDisk>& folder)
    : fFolder(folder), fdirs(subDirectories(folder->folderPath()))
{
}

// fidx starts at -1 and is raised before each test. Refused paths are passed over; accepted ones
// are also recorded for access by index.
QString TKDfsFolderDiskEnumFolder::NextPath()
{
    while (++fidx < fdirs.size()) {
        const QString& path = fdirs.at(fidx);
        if (accept(path)) {
            fdirsByIndice.append(path);
            return path;
        }
    }
    // Held at the size, so further calls stay at the end and Current() returns null.
    fidx = int(fdirs.size());
    return QString();
}

bool TKDfsFolderDiskEnumFolder::MoveNext()
{
    return !NextPath().isEmpty();
}

IKDfsFolderPtr TKDfsFolderDiskEnumFolder::Current()
{
    if (fidx < 0 || fidx >= fdirs.size())
        return nullptr;
    return fFolder->onFolderCreate(fileNameOf(fdirs.at(fidx)));
}

TKDfsFolderDiskEnumImage::TKDfsFolderDiskEnumImage(const std::shared_ptr<TKDfsFolderDisk>& folder)
    : fFolder(folder), fLister(folder->folderPath(), folder->pictureMasks())
{
}

bool TKDfsFolderDiskEnumImage::MoveNext()
{
    QString file;
    while (fLister.Next(file)) {
        if (!fFolder->withinBound(file))
            continue;
        fCurrent = file;
        fTaken = false;
        return true;
    }
    fCurrent.clear();
    fTaken = true;
    return false;
}

// Each picture is handed out once per MoveNext(): fTaken is true before the first step, after a
// take and at the end, and null is returned then.
TOrderImagePtr TKDfsFolderDiskEnumImage::Current()
{
    if (fTaken)
        return nullptr;
    fTaken = true;
    return fFolder->onImageCreate(fileNameOf(fCurrent));
}
