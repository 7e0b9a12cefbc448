/*
 * Walks a folder tree, keeps the pictures that are large enough, and tells the parent as they
 * arrive. BrowseStart queues the walk and syncBrowse runs it on the caller's thread; both go
 * through browseFolder, addImage and browseEnd. The picture list, the owned set, the id index, the
 * task and the print marker are shared under fSect, a lock that comes from the parent and is
 * released before the parent is called. When the source goes, RemovedStart stops the browse and
 * RemovedEnd, allowed once, empties the list, while the owned pictures live on until the
 * destructor.
 */
#include "sources/datasource/DataSourceImgRepository.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "order/images/OrderImageBase.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "sources/datasource/PictureMeasureAhead.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/KDfsFolderDisk.h"
#include "sources/dpof/AutoPrintMrk.h"

#include <stdexcept>

namespace {

void checkCancel()
{
    TThreadTaskQueueWithoutThread::CheckCancel();
}

// Deletes pictures one by one; a failing destructor never stops the others.
void freeImages(std::vector<TOrderImageBase*>& images) noexcept
{
    for (TOrderImageBase* img : images) {
        try {
            delete img;
        } catch (...) {
        }
    }
    images.clear();
}

} // namespace

const QSet<QString>& TDataSourceImgRepository::BlackList()
{
    // Built on first use and kept in lower case, so a caller must lower the name before asking:
    // "LOST.DIR" is stored as "lost.dir".
    static const QSet<QString> names = []() {
        const QStringList list = {
            "Alarms", "Android", "backups", "Books", "bug2go", "DeviceConfig", "dianxin", "dianxinos",
            "duscene", "kindle", "logs", "LOST", "LOST.DIR", "media", "Mob", "Movies", "MPE_ROOT", "Music",
            "Notifications", "otaLogs", "PerfectViewer", "Podcasts", "private", "Recording", "recovery",
            "Ringtones", "SD_PIM", "SunlightCaring", "System Volume Information", "video_gif", "vpn",
        };
        QSet<QString> lower;
        for (const QString& name : list)
            lower.insert(name.toLower());
        return lower;
    }();
    return names;
}

// Instances have to be held by a shared_ptr, because BrowseStart and onTaskBrowse call
// shared_from_this.
std::shared_ptr<TDataSourceImgRepository> TDataSourceImgRepository::Create(TWorkflowDataSource* parent,
                                                                         const IKDfsFolderPtr& folder)
{
    return std::make_shared<TDataSourceImgRepository>(parent, folder);
}

TDataSourceImgRepository::TDataSourceImgRepository(TWorkflowDataSource* parent, const IKDfsFolderPtr& folder)
    : fParent(parent)
    , fSect(parent->Sect())
    , fFolder(folder)
{
    if (fFolder) {
        fFolderIsWpd = fFolder->folderId().startsWith(QLatin1String("wpd"));
        // Remembers the folder's state at creation; MatchFolder compares against it.
        fFolderRefreshTick = fFolder->refreshTick();
    }
}

TDataSourceImgRepository::~TDataSourceImgRepository()
{
    // Only owned pictures are freed. One released through setImageOwnedByRepository(img, false)
    // may be listed but belongs to someone else.
    std::vector<TOrderImageBase*> owned;
    for (TOrderImageBase* img : fImages)
        if (fImagesOwned.count(img) != 0)
            owned.push_back(img);
    if (fImagesToDestroy)
        owned.insert(owned.end(), fImagesToDestroy->begin(), fImagesToDestroy->end());
    // Every picture is asked to cancel before the first is deleted. A picture's destructor may
    // wait for its task, as TKDfsExternImage does, and asking first lets those tasks wind down
    // together. If asking fails, the pictures are freed all the same.
    try {
        for (TOrderImageBase* img : owned)
            img->waitingTasksCancelled();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TDataSourceImgRepository.Destroy / images tasks cancelled"), &e);
    } catch (...) {
        fatalTrace(QStringLiteral("TDataSourceImgRepository.Destroy / images tasks cancelled"));
    }
    freeImages(owned);
}

// False once the folder has been refreshed, even for the same folder object, so the caller can
// tell that this list is out of date. A null folder never matches.
bool TDataSourceImgRepository::MatchFolder(const IKDfsFolderPtr& folder)
{
    return folder && folder == fFolder && folder->refreshTick() == fFolderRefreshTick;
}

void TDataSourceImgRepository::RemovedStart()
{
    // Set before the cancel, so that a BrowseStart arriving afterwards is refused.
    fRemoved = true;
    IThreadTaskPtr task;
    {
        std::scoped_lock locker(*fSect);
        task = fBrowseTask;
    }
    // Asked outside the lock and without waiting: the browse may still be running when this
    // returns.
    if (task)
        task->CancelAsk(false);
}

void TDataSourceImgRepository::RemovedEnd()
{
    try {
        {
            std::scoped_lock locker(*fSect);
            // A non-null fImagesToDestroy doubles as the mark that this method has already run; a
            // second call is traced and raised to the caller.
            if (fImagesToDestroy)
                throw EappBase(QStringLiteral("TDataSourceImgRepository.RemovedEnd: unexpected call"));
            // Views may still paint these pictures: they live until the
            // repository goes.
            fImagesToDestroy = std::make_unique<std::vector<TOrderImageBase*>>();
            // Pictures not owned are just dropped from the list; their owner frees them.
            for (TOrderImageBase* img : fImages)
                if (fImagesOwned.count(img) != 0)
                    fImagesToDestroy->push_back(img);
            fImages.clear();
            fImagesOwned.clear();
            fImagesDico.clear();
        }
        // Called once the lists are empty and the lock is free, so the parent can query this
        // repository again.
        fParent->resetControlToFeed();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TDataSourceImgRepository.RemovedEnd"), &e);
        throw;
    }
    debugTrace(QStringLiteral("TWorkflowDataSource.TDataSourceImgRepository(%s).RemovedEnd"), {debugLabel()});
}

void TDataSourceImgRepository::BrowseStart()
{
    if (fRemoved) {
        errorTrace(QStringLiteral("TDataSourceImgRepository(%s).BrowseStart: unexpected ctx (device removed)"),
                   {debugLabel()});
        return;
    }
    {
        std::scoped_lock locker(*fSect);
        // A task that was not asked to cancel blocks a new browse, even after it has finished,
        // since fBrowseTask is never reset. Only a cancelled one can be followed by another.
        if (fBrowseTask && !fBrowseTask->GetToCancel())
            return;
    }
    // Without a queue nothing is started; syncBrowse does not need one.
    TThreadTaskQueue* queue = fParent->repositoryTaskQueue();
    if (queue == nullptr)
        return;
    // The task keeps the repository alive while it waits (its attached
    // data); the body takes its own reference.
    std::weak_ptr<TDataSourceImgRepository> weak = weak_from_this();
    IThreadTaskPtr task = queue->AddCall(
        [weak]() {
            if (auto self = weak.lock())
                self->onTaskBrowse();
        },
        shared_from_this());
    std::scoped_lock locker(*fSect);
    fBrowseTask = task;
}

IThreadTaskPtr TDataSourceImgRepository::BrowseTask()
{
    std::scoped_lock locker(*fSect);
    return fBrowseTask;
}

// Same walk without a task. Errors are traced and not passed on, so the loading count raised at
// the start is lowered again.
void TDataSourceImgRepository::syncBrowse()
{
    fParent->onImagesLoadingInc();
    try {
        browseFolder(fFolder, 0);
        browseEnd();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TWorkflowDataSource.TDataSourceImgRepository(%s).onTaskBrowseError/browse error(1)"),
                   {debugLabel()}, &e);
    }
    fParent->onImagesLoadingDec();
}

void TDataSourceImgRepository::onTaskBrowse()
{
    // Comes before the loading count is raised: leaving by an exception here needs no matching
    // decrement.
    checkCancel();
    std::shared_ptr<TDataSourceImgRepository> hold = shared_from_this();
    fParent->onImagesLoadingInc();
    debugTrace(QStringLiteral("TDataSourceImgRepository(%s).onTaskBrowse: START"), {debugLabel()});
    try {
        browseFolder(fFolder, 0);
        browseEnd();
    } catch (const std::exception& e) {
        // The pictures found so far stay listed.
        errorTrace(QStringLiteral("TWorkflowDataSource.TDataSourceImgRepository(%s).onTaskBrowseError/browse error(1)"),
                   {debugLabel()}, &e);
    }
    fParent->onImagesLoadingDec();
    debugTrace(QStringLiteral("TDataSourceImgRepository(%s).onTaskBrowse: END"), {debugLabel()});
}

void TDataSourceImgRepository::browseFolder(const IKDfsFolderPtr& folder, int depth)
{
    if (!folder)
        return;
    debugTrace(QStringLiteral("TDataSourceImgRepository(%s).onTaskBrowseFolder(%s): START"),
               {debugLabel(), folder->folderId()});
    checkCancel();
    {
        // A disk folder's next pictures are measured on the pool's helpers
        // while the earlier ones are admitted, still in the folder's order;
        // any other folder gives its pictures one at a time.
        std::shared_ptr<TPictureMeasurePool> pool;
        // The pool stays null for any other kind of folder.
        if (std::dynamic_pointer_cast<IKDfsFolderDisk>(folder))
            pool = fParent->measurePool();
        TPictureMeasureWindow window(std::move(pool), folder->Images());
        TOrderImagePtr image;
        while (window.Next(image)) {
            addImage(std::move(image));
            // Asked after each picture, so a cancel does not have to wait for the end of a large
            // folder.
            checkCancel();
        }
    } // the folder is read to its end: it is not kept open below
    // A folder linked to one of its ancestors must not make the browse
    // endless: the depth stays bounded.
    if (depth >= TKDfsFolderDisk::MaxSearchDepth) {
        // The pictures at this level are already added; only the subfolders are left out. The
        // starting folder has depth 0, so a limit of 3 would read four levels.
        warnTrace(QStringLiteral("TDataSourceImgRepository(%s).onTaskBrowseFolder(%s): too deep, not scanned further"),
                  {debugLabel(), folder->folderId()});
        return;
    }
    std::shared_ptr<IKDfsFolderEnum> folders = folder->Folders();
    // A folder may give no enumerator at all, which counts as having no subfolders.
    while (folders && folders->MoveNext()) {
        IKDfsFolderPtr sub = folders->Current();
        if (!sub)
            continue;
        // Skips the whole branch, and only when the starting folder's id begins with "wpd". The
        // starting folder itself is not tested, so opening "Music" directly still browses it.
        if (fFolderIsWpd && BlackList().contains(sub->folderLabel().toLower())) {
            debugTrace(QStringLiteral("For WPD, Not scanning folder %s"), {sub->folderLabel()});
            continue;
        }
        browseFolder(sub, depth + 1);
    }
}

// Reached only when the walk ended without an exception. The marker is announced now, with the
// pictures already listed, and not again once it has been used.
void TDataSourceImgRepository::browseEnd()
{
    std::shared_ptr<IAutoPrintMrk> mrk;
    {
        std::scoped_lock locker(*fSect);
        mrk = fAutoPrintMrk;
    }
    if (mrk && !mrk->GetUsed())
        fParent->onAutoPrintMrkLoaded(mrk);
}

void TDataSourceImgRepository::addImage(TOrderImagePtr image)
{
    if (!image)
        return;
    // Marker files never enter the picture list: an auto-print marker is handed on, any other is
    // dropped.
    if (image->IsFileMrk()) {
        if (image->IsAutoPrintMrk())
            SetAutoPrintMrk(std::move(image));
        return;
    }
    const QString key = image->GetImageUnicId();
    {
        // A first look that spares measuring a picture already listed.
        std::scoped_lock locker(*fSect);
        if (fImagesDico.contains(key))
            return;
    }
    // Measured out of the lock; a picture that vanished ends the browse.
    if (!isImageSupported(image.get())) {
        if (debugTraceEnabled())
            debugTrace(QStringLiteral("TDataSourceImgRepository(%s).addImage(%s (%s)): not supported"),
                       {debugLabel(), image->DebugLabel(), image->GetImageLabel()});
        return;
    }
    if (debugTraceEnabled())
        debugTrace(QStringLiteral("TDataSourceImgRepository(%s).addImage(%s (%s)): ok"),
                   {debugLabel(), image->DebugLabel(), image->GetImageLabel()});
    {
        std::scoped_lock locker(*fSect);
        // Asked again because the lock was free during the measuring and another thread may have
        // added the same key.
        if (fImagesDico.contains(key))
            return;
        // Ownership is given up only past the duplicate test, so a duplicate is still freed on
        // return.
        TOrderImageBase* img = image.release();
        fImages.push_back(img);
        fImagesOwned.insert(img);
        fImagesDico.insert(key, img);
    }
    fParent->onImageAdded();
}

// Both sides must reach MinImageSide, so a long but very narrow picture is refused. An unsupported
// format or an unexpected error skips just this picture, while ENotFound is raised again and ends
// the browse, as the source itself has probably gone. The two specific handlers must stay ahead of
// the general one.
bool TDataSourceImgRepository::isImageSupported(TOrderImageBase* image)
{
    try {
        const QSizeF size = image->GetImageSize();
        return size.width() >= MinImageSide && size.height() >= MinImageSide;
    } catch (const EImgNotSupported& e) {
        debugTrace(QStringLiteral("TDataSourceImgRepository.isImageSupported(%s)"), {image->GetImageID()}, &e);
        return false;
    } catch (const ENotFound& e) {
        errorTrace(QStringLiteral("TDataSourceImgRepository.isImageSupported(%s) / source has changed, has been "
                                  "removed or has connection problem"),
                   {image->GetImageID()}, &e);
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TDataSourceImgRepository.isImageSupported(%s) / unexpected exception"),
                   {image->GetImageID()}, &e);
        return false;
    }
}

void TDataSourceImgRepository::SetAutoPrintMrk(TOrderImagePtr image)
{
    if (!image)
        return;
    {
        // The first marker wins; later ones are not even opened.
        std::scoped_lock locker(*fSect);
        if (fAutoPrintMrk)
            return;
    }
    const QString id = image->GetImageID();
    try {
        std::unique_ptr<QIODevice> stream = image->OpenForRead();
        std::shared_ptr<IAutoPrintMrk> mrk;
        if (stream)
            TAutoPrintMrk::TryLoadCreate(id, *stream, mrk);
        // The file is closed before the lock is taken.
        stream.reset();
        if (!mrk)
            return;
        std::scoped_lock locker(*fSect);
        // Tested again, since another marker may have been stored while this one was being read.
        if (!fAutoPrintMrk)
            fAutoPrintMrk = mrk;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TDataSourceImgRepository.SetAutoPrintMrk(%s) / unexpected exception"), {id}, &e);
    }
}

std::shared_ptr<IAutoPrintMrk> TDataSourceImgRepository::AutoPrintMrk()
{
    std::scoped_lock locker(*fSect);
    return fAutoPrintMrk;
}

int TDataSourceImgRepository::GetImageCount()
{
    std::scoped_lock locker(*fSect);
    return int(fImages.size());
}

TOrderImageBase* TDataSourceImgRepository::GetImage(int index)
{
    std::scoped_lock locker(*fSect);
    // GetImageCount and this call lock separately, so the list can be emptied in between by
    // RemovedEnd. An index that was valid a moment ago then raises instead of reading past the
    // end.
    if (index < 0 || index >= int(fImages.size()))
        throw std::out_of_range("TDataSourceImgRepository.GetImage: index out of range");
    return fImages[size_t(index)];
}

// Hands a picture's lifetime over or takes it back. With false it stays listed, but the caller
// must then free it, and not while the list still points to it.
bool TDataSourceImgRepository::setImageOwnedByRepository(TOrderImageBase* img, bool val)
{
    if (img == nullptr)
        return false;
    std::scoped_lock locker(*fSect);
    // Found by id, then compared by pointer: another object with the same id is refused. After
    // RemovedEnd the index is empty and the answer is false.
    auto found = fImagesDico.constFind(img->GetImageUnicId());
    if (found == fImagesDico.constEnd() || found.value() != img)
        return false;
    if (val)
        fImagesOwned.insert(img);
    else
        fImagesOwned.erase(img);
    return true;
}

bool TDataSourceImgRepository::OwnsImage(TOrderImageBase* img)
{
    // Speaks for listed pictures only: after RemovedEnd the set is empty, although the destructor
    // still frees those pictures.
    std::scoped_lock locker(*fSect);
    return fImagesOwned.count(img) != 0;
}

QString TDataSourceImgRepository::debugLabel()
{
    if (!fFolder)
        return QStringLiteral("(nil)");
    // Used inside error handlers, so a folder that fails to give its id must not raise a second
    // exception there.
    try {
        return fFolder->folderId();
    } catch (...) {
        return QStringLiteral("???");
    }
}
