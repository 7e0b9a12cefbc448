/*
 * Maps picture ids to files under the cache folder, and serves or fills those files when the
 * original source may vanish. Lookups and copies share the single mapping in idToCachePath, so
 * what a copy writes is what a later lookup finds. An outside picture starts as wdic_cacheToCheck,
 * is checked on first use, then copies itself on the queue or, without one, on the caller's
 * thread. The finished copy's path waits in fPendingPath until checkFile moves the picture over to
 * it. fLock guards the label, the pending path and the task, and must not be held while waiting
 * for the copy.
 */
#include "sources/cache/KDfsCache.h"

#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QDir>
#include <QFileInfo>

// --- TKDfsCacheRoot -------------------------------------------------------

TKDfsCacheRoot::TKDfsCacheRoot(const QString& imgCachePath, const QString& cacheId, TThreadTaskQueueBase* copyQueue)
    : fCacheId(cacheId), fImgCachePath(imgCachePath), fCopyQueue(copyQueue)
{
}

QString TKDfsCacheRoot::SegmentToName(const QString& segment)
{
    QString name = TAppTools::CleanFileName(segment, cfnm_encode);
    // Starts true, so an empty name also counts as dots only; the replacement then finds nothing
    // to change.
    bool dotsOnly = true;
    for (QChar c : name)
        dotsOnly = dotsOnly && c == QLatin1Char('.');
    // ".." becomes "%2E%2E", while a name such as ".a" keeps its dot because it cannot mean a
    // parent folder.
    if (dotsOnly)
        name.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return name;
}

QString TKDfsCacheRoot::idToCachePath(const QString& id)
{
    QString path = fImgCachePath;
    // Stays false when the id holds nothing but separators. Without this test such an id would map
    // to the cache folder itself.
    bool any = false;
    for (const QString& segment : id.split(TKDfsFolderBase::Separator)) {
        // Empty segments add no level, so a doubled separator leads to the same file as a single
        // one.
        if (segment.isEmpty())
            continue;
        path = TFileTools::SafeJoin(path, SegmentToName(segment));
        any = true;
    }
    if (!any)
        throw EUnsafePath(FormatSafe(QStringLiteral("No cache path for the picture id \"%s\""), {id}));
    return path;
}

// --- TKDfsDriveCacheImage -------------------------------------------------

TKDfsDriveCacheImage::TKDfsDriveCacheImage(const QString& imgId, const QString& path, const QString& label,
                                           const QString& data)
    : TOrderImageFile(imgId, path), fimglabel(label), fimgdata(data)
{
}

// --- TKDfsDriveCacheRoot --------------------------------------------------

TKDfsDriveCacheRoot::TKDfsDriveCacheRoot(IMainFrame* mainFrame, const QString& subId, const QString& imgCachePath,
                                         TThreadTaskQueueBase* copyQueue)
    : TKDfsFolderAdvWithFolderDicoBase(mainFrame, QString(), subId),
      fCacheRoot(std::make_shared<TKDfsCacheRoot>(imgCachePath, subId, copyQueue))
{
}

// The base lookup goes first and the cache is tried only when it finds nothing, so a picture whose
// source is present is never served from the copy.
TOrderImagePtr TKDfsDriveCacheRoot::ImageFind(const QString& path, const QString& label, const QString& data)
{
    if (TOrderImagePtr found = TKDfsFolderAdvWithFolderDicoBase::ImageFind(path, label, data))
        return found;
    if (path.isEmpty())
        return nullptr;
    // The root's own id is put back in front, since path is relative to this root while cache
    // paths mirror the whole id.
    const QString id = folderSubId() + Separator + path;
    QString cachePath;
    try {
        cachePath = fCacheRoot->idToCachePath(id);
    } catch (const EUnsafePath&) {
        return nullptr;
    }
    // Must be a file: the id of a folder that holds cached pictures maps to an existing directory,
    // which is no picture.
    if (!QFileInfo(cachePath).isFile())
        return nullptr;
    return imageCacheCreate(cachePath, id, label, data);
}

// Overridable step that builds the picture for a cache file. It receives the path before the id,
// while the constructor wants the id first.
TOrderImagePtr TKDfsDriveCacheRoot::imageCacheCreate(const QString& cachePath, const QString& id, const QString& label,
                                                     const QString& data)
{
    return std::make_unique<TKDfsDriveCacheImage>(id, cachePath, label, data);
}

IKDfsFolderPtr TKDfsDriveCacheRoot::subFolderFind(const QString& id)
{
    IKDfsFolderPtr found = TKDfsFolderAdvWithFolderDicoBase::subFolderFind(id);
    // With the option on, looking up a hidden drive that was present at startup makes it visible
    // again. A drive plugged in later keeps its state.
    if (found && fStartDriveHiddenIfUsedRemove.load()) {
        if (auto drive = std::dynamic_pointer_cast<IKDfsRemovableDrive>(found);
            drive && drive->PresentAtStartup() && drive->IsHidden())
            drive->SetHidden(false);
    }
    return found;
}

// Hidden folders are passed over, so pictures found only on a hidden drive do not count.
bool TKDfsDriveCacheRoot::HasImagesInSubFolders()
{
    for (const IKDfsFolderPtr& folder : fFolders)
        if (folder->IsVisible() && folder->HasImagesInSubFolders())
            return true;
    return false;
}

void TKDfsDriveCacheRoot::MarkStartupDrivesAsShown()
{
    infoTrace(QStringLiteral("Reshow hidden removeable drives detected at startup:"));
    try {
        // Works on a copy of the list, which also holds a reference to each folder, so a change to
        // fFolders during these calls cannot upset the loop.
        const std::vector<IKDfsFolderPtr> folders = fFolders;
        for (const IKDfsFolderPtr& folder : folders) {
            // Both casts are tried on each folder: one that groups drives passes the request down,
            // one that is itself a drive is shown here.
            if (auto drives = std::dynamic_pointer_cast<IKDfsDrivesRoot>(folder))
                drives->MarkStartupDrivesAsShown();
            auto drive = std::dynamic_pointer_cast<IKDfsRemovableDrive>(folder);
            if (drive && drive->IsHidden()) {
                infoTrace(QStringLiteral(" - drive %s(%s) shown."), {folder->folderLabel(), folder->folderId()});
                drive->SetHidden(false);
            }
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsDriveCacheRoot.MarkStartupDrivesAsShown"), &e);
    }
}

// --- TKDfsExternImage -----------------------------------------------------

TKDfsExternImage::TKDfsExternImage(const QString& imgId, const QString& path, const IKDfsCacheRootPtr& cacheRoot,
                                   TKDfsWinDriveImageCache status)
    : TOrderImageFile(imgId, path), fCacheRoot(cacheRoot), fCacheStatus(status)
{
}

// The queued call holds a bare pointer to this picture, so the destructor has to cancel it and
// wait before the members go.
TKDfsExternImage::~TKDfsExternImage()
{
    IThreadTaskPtr task;
    {
        // The task is taken out under the lock but cancelled after its release: the copy itself
        // needs fLock, and waiting with it held would block both.
        std::lock_guard lock(fLock);
        task = std::move(fUsedPrepareTask);
    }
    if (!task)
        return;
    try {
        // Dropped by its own copy task: waiting there would wait for itself.
        const bool ownWorker = fCopyThread.load() == std::this_thread::get_id();
        task->CancelAsk(!ownWorker);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TKDfsExternImage.Destroy"), &e);
    }
}

void TKDfsExternImage::setImageLabel(const QString& label)
{
    // Colons are stored as slashes: "a:b" becomes "a/b".
    QString value = label;
    value.replace(QLatin1Char(':'), QLatin1Char('/'));
    std::lock_guard lock(fLock);
    fimglabel = value;
}

QString TKDfsExternImage::GetImageLabel()
{
    std::lock_guard lock(fLock);
    // Without a given label, the file name up to its last dot is used and kept: "trip.old.jpg"
    // gives "trip.old".
    if (fimglabel.isEmpty())
        fimglabel = QFileInfo(fimgpath).completeBaseName();
    return fimglabel;
}

QString TKDfsExternImage::GetImagePathForSort()
{
    QString label = GetImageLabel();
    // A separator inside the label would look like a folder level when sorting. A label stored as
    // "a/b" therefore sorts as "a%_%b".
    label.replace(TKDfsFolderBase::Separator, QStringLiteral("%_%"));
    return TKDfsFolderExternRoot::SubId() + TKDfsFolderBase::Separator + label;
}

QString TKDfsExternImage::GetImageSubPathForSort()
{
    return TKDfsFolderExternRoot::SubId();
}

// Returns the copy's path as soon as it is pending, even before checkFile has changed fimgpath.
QString TKDfsExternImage::currentPath()
{
    std::lock_guard lock(fLock);
    return fPendingPath.isEmpty() ? fimgpath : fPendingPath;
}

void TKDfsExternImage::checkFile()
{
    {
        // The copy thread only leaves the path behind; the switch happens here, and the lock is
        // released before the base check runs on the new path.
        std::lock_guard lock(fLock);
        if (!fPendingPath.isEmpty()) {
            fimgpath = fPendingPath;
            fPendingPath.clear();
        }
    }
    TOrderImageFile::checkFile();
}

void TKDfsExternImage::cacheCheck()
{
    // The disk is looked at once; after that the status is changed only by onUsedPrepare.
    if (fCacheStatus.load() != wdic_cacheToCheck)
        return;
    QString cachePath;
    try {
        cachePath = fCacheRoot->idToCachePath(fimgid);
    } catch (const EUnsafePath&) {
        fCacheStatus = wdic_notincache;
        return;
    }
    const bool inCache = currentPath() == cachePath || QFileInfo(cachePath).isFile();
    fCacheStatus = inCache ? wdic_incache : wdic_notincache;
}

void TKDfsExternImage::UsedPrepare(IMainFrame* main)
{
    TOrderImageFile::UsedPrepare(main);
    if (fCacheStatus.load() == wdic_cacheToCheck)
        cacheCheck();
    if (fCacheStatus.load() == wdic_incache)
        return;
    // Held until the new task is stored, so two callers cannot both queue a copy. A finished task
    // does not block: after a failed copy the status is wdic_notincache and the next use tries
    // again.
    std::unique_lock lock(fLock);
    if (fUsedPrepareTask && !fUsedPrepareTask->IsDone())
        return;
    TThreadTaskQueueBase* queue = fCacheRoot->copyQueue();
    if (!queue) {
        // onUsedPrepare takes fLock itself, and the mutex is not recursive.
        lock.unlock();
        try {
            onUsedPrepare();
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TKDfsExternImage.UsedPrepare(%s)"), {fimgid}, &e);
        }
        return;
    }
    fUsedPrepareTask = queue->AddCall([this]() { onUsedPrepare(); });
}

void TKDfsExternImage::onUsedPrepare()
{
    fCopyThread = std::this_thread::get_id();
    // Clears the thread id on every way out, exceptions included, so that the destructor does not
    // mistake a later caller on that thread for the copy.
    struct TReset {
        std::atomic<std::thread::id>& id;
        ~TReset() { id = std::thread::id(); }
    } reset{fCopyThread};
    GetImageLabel(); // fixed from the source's file name before the path moves
    const QString cachePath = fCacheRoot->idToCachePath(fimgid);
    TFileTools::MakeDirRec(QFileInfo(cachePath).absolutePath());
    try {
        CopyToFile(cachePath);
    } catch (...) {
        fCacheStatus = wdic_notincache;
        throw;
    }
    {
        // The path is published before the status, so whoever reads wdic_incache finds the path
        // already set.
        std::lock_guard lock(fLock);
        fPendingPath = cachePath;
    }
    fCacheStatus = wdic_incache;
    debugTrace(QStringLiteral("TKDfsExternImage.onUsedPrepare(%s)"), {cachePath});
}

void TKDfsExternImage::waitingTasksCancelled()
{
    IThreadTaskPtr task;
    {
        std::lock_guard lock(fLock);
        // The task is copied, not moved, and only asked to stop; the destructor still finds it
        // there to wait for.
        task = fUsedPrepareTask;
    }
    if (task) {
        try {
            task->CancelAsk(false);
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TKDfsExternImage.waitingTasksCancelled"), &e);
        }
    }
    TOrderImageFile::waitingTasksCancelled();
}

// --- TKDfsFolderExternRoot ------------------------------------------------

TKDfsFolderExternRoot::TKDfsFolderExternRoot(IMainFrame* mainFrame, const QString& imgCachePath,
                                             TThreadTaskQueueBase* copyQueue)
    : TKDfsFolderDiskRoot(mainFrame, SubId(), QString(), &ltxtExternalFiles, -1),
      fCacheRoot(std::make_shared<TKDfsCacheRoot>(imgCachePath, SubId(), copyQueue))
{
}

QString TKDfsFolderExternRoot::IdOfPath(const QString& osPath)
{
    // Slashes and colons of the path are encoded so that the whole path stays one id segment,
    // which ImageFind requires.
    return SubId() + Separator + TAppTools::EncodeFileName(osPath, QStringLiteral("/:"), cfnm_encode);
}

std::unique_ptr<TKDfsExternImage> TKDfsFolderExternRoot::ExternImage(const QString& osPath)
{
    return std::make_unique<TKDfsExternImage>(IdOfPath(osPath), osPath, fCacheRoot, wdic_cacheToCheck);
}

QString TKDfsFolderExternRoot::absPathOfId(const QString& id) const
{
    // Takes a full id as well as the bare encoded part, so "extern:/x" and "x" decode alike; an id
    // with nothing after the prefix gives an empty path.
    QString rest = id;
    if (rest.startsWith(SubId()))
        rest = rest.mid(SubId().size());
    if (rest.startsWith(Separator))
        rest = rest.mid(1);
    if (rest.isEmpty())
        return {};
    return TAppTools::DecodeFileName(rest);
}

TOrderImagePtr TKDfsFolderExternRoot::ImageFind(const QString& path, const QString& label, const QString& data)
{
    Q_UNUSED(data);
    if (path.isEmpty() || path.contains(Separator))
        return nullptr;
    const QString id = SubId() + Separator + path;
    QString cachePath;
    try {
        cachePath = fCacheRoot->idToCachePath(id);
    } catch (const EUnsafePath&) {
        return nullptr;
    }
    // The copy is preferred to the source here, and wdic_incache keeps it from being copied onto
    // itself.
    if (QFileInfo(cachePath).isFile()) {
        auto img = std::make_unique<TKDfsExternImage>(id, cachePath, fCacheRoot, wdic_incache);
        img->setImageLabel(label);
        return img;
    }
    QString osPath;
    try {
        osPath = absPathOfId(path);
    } catch (const EappBase&) {
        return nullptr;
    }
    if (osPath.isEmpty() || !QFileInfo(osPath).isFile())
        return nullptr;
    // Served from the source for now; the status makes the first use check the cache and start the
    // copy.
    auto img = std::make_unique<TKDfsExternImage>(id, osPath, fCacheRoot, wdic_cacheToCheck);
    img->setImageLabel(label);
    return img;
}

IKDfsFolderPtr TKDfsFolderExternRoot::onFolderCreate(const QString& subId)
{
    Q_UNUSED(subId);
    throw EappBase(QStringLiteral("TKDfsFolderExternRoot.onFolderCreate: not supported"));
}

TOrderImagePtr TKDfsFolderExternRoot::onImageCreate(const QString& name)
{
    // No label is set, so GetImageLabel takes it from the decoded path.
    return std::make_unique<TKDfsExternImage>(SubId() + Separator + name, absPathOfId(name), fCacheRoot,
                                              wdic_cacheToCheck);
}
