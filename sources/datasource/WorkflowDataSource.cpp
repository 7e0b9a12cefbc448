/*
 * Turns folders of the current file-system root into repositories and hands their pictures one by
 * one to the registered lists. A device scan marks the repositories absent, matches or creates one
 * for a folder it accepts, and removes those left unmarked. One feed task goes round the lists,
 * takes an index from a registration and looks the picture up across the repositories; a picture
 * added later restarts lists that had ended. fSect guards lists, counts and root, while
 * fQueuesLife and fShutdown guard the queuing of feeds and removals against the shut-down. A
 * camera print-order file is loaded into the product by a queued call.
 */
#include "sources/datasource/WorkflowDataSource.h"

#include "sources/facebook/KDfsFacebook.h"
#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/backup/PictureRoots.h"
#include "order/images/OrderImageBase.h"
#include "order/products/TirageProduct.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "sources/cache/KDfsCache.h"
#include "sources/datasource/DataSourceQueues.h"
#include "sources/datasource/PictureMeasureAhead.h"
#include "sources/disk/KDfsFolderDisk.h"
#include "sources/dpof/AutoPrintMrk.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- registration

TDataSourceImgTargetReg::TDataSourceImgTargetReg(TWorkflowDataSource* parent, const IDataSourceImgTargetPtr& target)
    : fParent(parent)
    , fSect(parent->Sect())
    , fTarget(target)
{
}

TDataSourceImgTargetReg::~TDataSourceImgTargetReg()
{
    try {
        // A registration freed in the middle of a feed still gives back the load it counted;
        // nothing may be thrown out of a destructor.
        feedEnd();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TDataSourceImgTargetReg.Destroy"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TDataSourceImgTargetReg.Destroy: unknown exception"));
    }
}

IDataSourceImgTargetPtr TDataSourceImgTargetReg::GetTarget()
{
    std::scoped_lock locker(*fSect);
    return fTarget;
}

void TDataSourceImgTargetReg::resetControlToFeed()
{
    std::scoped_lock locker(*fSect);
    // Back to index 0: the list gets ImageFeedReset and then the pictures from the first one on.
    fCurImgIdx = 0;
    fImgEnd = false;
}

void TDataSourceImgTargetReg::restartControlToFeed()
{
    std::scoped_lock locker(*fSect);
    // The index stays, so the feed goes on behind the last picture given. A list that ended after
    // pictures 0 to 4 stands at 5, and a sixth picture arrives alone.
    fImgEnd = false;
}

bool TDataSourceImgTargetReg::IsImageFeedEnd()
{
    std::scoped_lock locker(*fSect);
    return fImgEnd;
}

int TDataSourceImgTargetReg::ImageFeedNextIndex()
{
    int index;
    TPhotoSourceGroupBy groupBy;
    {
        std::scoped_lock locker(*fSect);
        // A reset that falls between taking an index and the end of the list leaves -1 here,
        // because ImageFeed lowers the index once more.
        if (fCurImgIdx < 0)
            fCurImgIdx = 0;
        index = fCurImgIdx++;
        groupBy = fParent->fGroupBy;
    }
    // Index 0 opens a pass, even when no picture exists yet. The calls to the list are made after
    // fSect is released, with the grouping read under it.
    if (index == 0) {
        feedStart();
        if (IDataSourceImgTargetPtr target = GetTarget())
            target->ImageFeedReset(groupBy);
    }
    return index;
}

void TDataSourceImgTargetReg::ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img)
{
    try {
        if (img == nullptr) {
            {
                // No picture at this index: it is given back, so that 5 taken and not served is 5
                // again next time. Otherwise the picture that later takes this place would be
                // skipped.
                std::scoped_lock locker(*fSect);
                --fCurImgIdx;
                fImgEnd = true;
                // Told at once, so that a picture listed from now on
                // restarts the feed even while the running task ends.
                fParent->fTargetEnded = true;
            }
            feedEnd();
            return;
        }
        IDataSourceImgTargetPtr target = GetTarget();
        if (!target)
            return;
        // Needed before each picture because a list restarted after its end does not go through
        // index 0; when the feed is already started it does nothing.
        feedStart();
        target->ImageFeed(rep, img);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TDataSourceImgTargetReg.ImageFeed"), &e);
    }
}

void TDataSourceImgTargetReg::EndOfUse()
{
    try {
        // Waits for a call of the list in progress; on the main thread the
        // events go on meanwhile, so a list that hands its work to the main
        // thread and waits still gets it done.
        if (platform::isMainThread()) {
            while (!fFeedCallLock.try_lock())
                platform::sleepPumping(1);
        } else {
            fFeedCallLock.lock();
        }
        std::unique_lock callLock(fFeedCallLock, std::adopt_lock);
        // The end is reported while the target is still set. Once it is cleared, a feed task that
        // still holds this registration finds no target and passes on.
        feedEnd();
        std::scoped_lock locker(*fSect);
        fTarget.reset();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TDataSourceImgTargetReg.EndOfUse"), &e);
    }
}

void TDataSourceImgTargetReg::feedStart()
{
    IDataSourceImgTargetPtr target = GetTarget();
    if (!target || fFeedStarted)
        return;
    // Counted before the list is called and taken back if the call raises; fFeedStarted is then
    // still false, so feedEnd does not lower the count a second time.
    fParent->onImagesLoadingInc();
    try {
        target->ImageFeedStart();
    } catch (...) {
        fParent->onImagesLoadingDec();
        throw;
    }
    fFeedStarted = true;
}

void TDataSourceImgTargetReg::feedEnd()
{
    if (!fFeedStarted)
        return;
    IDataSourceImgTargetPtr target = GetTarget();
    // The guard works after ImageFeedEnd, whether that raised or not, so one started feed lowers
    // the count once. It catches what the decrease raises, since an exception leaving a destructor
    // ends the program.
    struct TEnd {
        TDataSourceImgTargetReg* reg;
        ~TEnd()
        {
            reg->fFeedStarted = false;
            try {
                reg->fParent->onImagesLoadingDec();
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TDataSourceImgTargetReg.feedEnd"), &e);
            }
        }
    } end{this};
    if (target)
        target->ImageFeedEnd();
}

// ---------------------------------------------------------------- data source

TWorkflowDataSource::TWorkflowDataSource(IMainFrame* main, int measureHelpers)
    : fMain(main)
    , fSect(std::make_shared<std::recursive_mutex>())
{
    QCoreApplication* app = QCoreApplication::instance();
    fRepositoryTaskQueue = std::make_unique<TThreadTaskQueue>(app, main, QStringLiteral("TWorkflowDataSource RepositoryTaskQueue"));
    // Thumbnails are built on every core: the picture lists ask for a page of
    // them at once. Those workers take every core they find free, so they
    // give way to the browse that feeds them and to the main thread, which
    // would otherwise wait for a worker's time slice to end.
    fBitmapTaskQueue = std::make_unique<TThreadTaskQueueWkSource>(this, app, QStringLiteral("TWorkflowDataSource BitmapTaskQueue"),
                                                                  TThreadTaskQueueWkSource::CoreCount(), true);
    fFeedCtrlTaskQueue = std::make_unique<TThreadTaskQueue>(app, main, QStringLiteral("TWorkflowDataSource FeedCtrlTaskQueue"));
    fImgCopyTaskQueue = std::make_unique<TThreadTaskQueueImgCopy>(this, app, QStringLiteral("TWorkflowDataSource ImgCopyTaskQueue"));
    // A count given by the caller is kept, 0 meaning no helpers; a negative one is derived from
    // the cores. With 2 cores that gives 0, with 8 it gives 2, and with 32 the quarter, 8, is held
    // to 4.
    fMeasurePool = std::make_shared<TPictureMeasurePool>(
        app, main, measureHelpers >= 0 ? measureHelpers : TPictureMeasurePool::HelperCountFor(TThreadTaskQueueWkSource::CoreCount()));
}

TWorkflowDataSource::~TWorkflowDataSource()
{
    Shutdown();
    *fAlive = false;
}

void TWorkflowDataSource::Shutdown() noexcept
{
    {
        // Waits for callers that hold fQueuesLife shared, such as a feed being queued. Later ones
        // see fShutdown and leave the queues alone, and a second Shutdown, from the destructor for
        // example, returns here.
        std::unique_lock life(fQueuesLife);
        if (fShutdown)
            return;
        fShutdown = true;
    }
    try {
        onAutoPrintMrkLoadCancel();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TWorkflowDataSource.Destroy"), &e);
    }
    IThreadTaskPtr feedTask;
    std::vector<TDataSourceImgTargetRegPtr> targets;
    {
        // Taken out under the lock and ended outside it: the feed task takes fSect at each turn,
        // and EndOfUse waits for a list call in progress.
        std::scoped_lock locker(*fSect);
        feedTask = std::move(fFeedTask);
        targets.swap(fTargetList);
    }
    try {
        if (feedTask)
            feedTask->CancelAsk(true);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TWorkflowDataSource.Destroy / feed task"), &e);
    }
    for (const TDataSourceImgTargetRegPtr& reg : targets)
        reg->EndOfUse();
    targets.clear();
    // The queues stop their threads, last made first.
    fImgCopyTaskQueue.reset();
    fFeedCtrlTaskQueue.reset();
    fBitmapTaskQueue.reset();
    fRepositoryTaskQueue.reset();
    // A browse on another thread that still holds the pool keeps it until it ends.
    std::shared_ptr<TPictureMeasurePool> pool;
    {
        // Swapped out under the lock but let go after it, so that callers of measurePool are not
        // held up if this is the last holder and the helpers have to stop.
        std::unique_lock life(fQueuesLife);
        pool.swap(fMeasurePool);
    }
    pool.reset();
    std::vector<TDataSourceImgRepositoryPtr> repositories;
    TDataSourceImgRepositoryPtr sample;
    {
        std::scoped_lock locker(*fSect);
        repositories.swap(fRepositoryList);
        sample = std::move(fRepositorySampleForPreview);
        fRootFolder.reset();
    }
}

// ---------------------------------------------------------------- choices

void TWorkflowDataSource::setPhotoSourceChoice(TPhotoSourceChoice value)
{
    fPhotoSourceChoice = value;
    // The rescan needs a root: before any device event the window's own.
    rootOrMain();
    // A null root forces the scan: the root's tick may not have moved, yet the choice decides
    // whether the demo or gallery folder is among the repositories.
    OnDevicesChangesDetected(nullptr);
}

// ---------------------------------------------------------------- queues and counts

TThreadTaskQueue* TWorkflowDataSource::getBitmapTaskQueue()
{
    return fBitmapTaskQueue.get();
}

TThreadTaskQueue* TWorkflowDataSource::feedCtrlTaskQueue()
{
    return fFeedCtrlTaskQueue.get();
}

TThreadTaskQueue* TWorkflowDataSource::imgCopyTaskQueue()
{
    return fImgCopyTaskQueue.get();
}

TThreadTaskQueue* TWorkflowDataSource::repositoryTaskQueue()
{
    return fRepositoryTaskQueue.get();
}

std::shared_ptr<TPictureMeasurePool> TWorkflowDataSource::measurePool()
{
    // The copy returned keeps the pool alive past a shut-down; the shared lock orders it against
    // the swap there.
    std::shared_lock life(fQueuesLife);
    return fShutdown ? nullptr : fMeasurePool;
}

TThreadTaskQueueImgCopy* TWorkflowDataSource::imgCopyQueue()
{
    return fImgCopyTaskQueue.get();
}

bool TWorkflowDataSource::getQueuesPaused()
{
    return fBitmapTaskQueue && fBitmapTaskQueue->QueuePaused();
}

void TWorkflowDataSource::setQueuesPaused(bool value)
{
    // The repository and copy queues are left running, so pictures go on being listed and copied
    // during a pause.
    if (fBitmapTaskQueue)
        fBitmapTaskQueue->SetQueuePaused(value);
    if (fFeedCtrlTaskQueue)
        fFeedCtrlTaskQueue->SetQueuePaused(value);
}

bool TWorkflowDataSource::ImagesLoading()
{
    std::scoped_lock locker(*fSect);
    return fImagesLoadingCount > 0;
}

bool TWorkflowDataSource::ImagesWorking()
{
    std::scoped_lock locker(*fSect);
    return fImagesWorkingCount > 0;
}

void TWorkflowDataSource::onImagesLoadingInc()
{
    bool first;
    {
        std::scoped_lock locker(*fSect);
        // The event marks a change between none and some: going from 0 to 1 raises it, from 1 to 2
        // does not. It is raised after the lock is released.
        first = fImagesLoadingCount++ == 0;
    }
    if (first)
        countChanged(moe_imagesLoading);
}

void TWorkflowDataSource::onImagesLoadingDec()
{
    bool last;
    {
        std::scoped_lock locker(*fSect);
        // A decrease without its increase is a caller's error. The count stays at 0 rather than
        // going to -1, from where the next load would not be seen as the first.
        if (fImagesLoadingCount <= 0)
            throw EappBase(QStringLiteral("TWorkflowDataSource.onImagesLoadingDec: unexpected call"));
        last = --fImagesLoadingCount == 0;
    }
    if (last)
        countChanged(moe_imagesLoading);
}

void TWorkflowDataSource::onImagesWorkingInc()
{
    bool first;
    {
        std::scoped_lock locker(*fSect);
        first = fImagesWorkingCount++ == 0;
    }
    if (first)
        countChanged(moe_imagesWorking);
}

void TWorkflowDataSource::onImagesWorkingDec()
{
    bool last;
    {
        std::scoped_lock locker(*fSect);
        if (fImagesWorkingCount <= 0)
            throw EappBase(QStringLiteral("TWorkflowDataSource.onImagesWorkingDec: unexpected call"));
        last = --fImagesWorkingCount == 0;
    }
    if (last)
        countChanged(moe_imagesWorking);
}

// Observers read ImagesLoading or ImagesWorking when the event comes.
void TWorkflowDataSource::countChanged(TMainObservedEvent event) noexcept
{
    if (fMain == nullptr)
        return;
    // No event once the shut-down started (the window is going).
    if (fShutdown.load())
        return;
    IMainFrame* main = fMain;
    // The count has changed whatever happens to the event.
    try {
        main->GuiQueueAddCall([main, event]() { main->EventObservedRaise(event, {}); }, false);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TWorkflowDataSource.countChanged"), &e);
    }
}

// ---------------------------------------------------------------- device scan

bool TWorkflowDataSource::OnDevicesChangesDetected(const std::shared_ptr<IKDfsRoot>& root)
{
    try {
        std::shared_ptr<IKDfsRoot> current;
        {
            std::scoped_lock locker(*fSect);
            if (!root) {
                if (!fRootFolder)
                    return false;
                fRootFolderTick = 0;
            } else if (root != fRootFolder) {
                fRootFolder = root;
                fRootFolderTick = 0;
            }
            current = fRootFolder;
            // Tick 0 stands for not yet scanned. With 7 stored, a root still at 7 is left alone
            // and one at 8 is scanned.
            if (fRootFolderTick != 0 && fRootFolderTick == current->refreshTick())
                return false;
        }
        debugTrace(QStringLiteral("TWorkflowDataSource.OnDevicesChangesDetected"));
        bool added = false;
        deviceBrowseStart();
        if (fPhotoSourceChoice == TPhotoSourceChoice::psc_demo) {
            if (current->FolderDemoAvailable() && deviceBrowseAdd(current->FolderDemo()))
                added = true;
        } else if (fPhotoSourceChoice == TPhotoSourceChoice::psc_lumadex) {
            if (current->FolderLumadexAvailable() && deviceBrowseAdd(current->FolderLumadex()))
                added = true;
        }
        // The Bluetooth repository stays while its folder exists; it is made
        // by the first file received only.
        if (IKDfsFolderPtr bt = current->FolderFind(QStringLiteral("bt:"))) {
            std::scoped_lock locker(*fSect);
            for (const TDataSourceImgRepositoryPtr& rep : fRepositoryList)
                if (rep->MatchFolder(bt))
                    rep->SetPresent(true);
        }
        std::shared_ptr<IKDfsFolderEnum> folders = current->Folders();
        while (folders && folders->MoveNext()) {
            IKDfsFolderPtr folder = folders->Current();
            // A logged-in social-network account is browsed like a medium
            // for as long as its folder is there.
            if (std::dynamic_pointer_cast<TKDfsFacebookSession>(folder)) {
                if (deviceBrowseAdd(folder))
                    added = true;
                continue;
            }
            // Of the other folders, just removable drives that are not hidden become repositories;
            // the cast gives null for the rest.
            auto drive = std::dynamic_pointer_cast<IKDfsRemovableDrive>(folder);
            if (!drive || drive->IsHidden())
                continue;
            if (deviceBrowseAdd(folder)) {
                added = true;
                if (fMain != nullptr)
                    fMain->orderMarkAsUsed();
            }
        }
        deviceBrowseEnd();
        {
            std::scoped_lock locker(*fSect);
            // Stored last: if the scan raises, the old value stays and the next call scans again.
            fRootFolderTick = current->refreshTick();
        }
        // The ejected medium may be the one that came back, so copies held back for it are tried
        // again.
        if (added && fImgCopyTaskQueue)
            fImgCopyTaskQueue->ForceRetryIfAnyMediaEjectedError();
        return added;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TWorkflowDataSource.OnDevicesChangesDetected"), &e);
        return false;
    }
}

void TWorkflowDataSource::deviceBrowseStart()
{
    std::scoped_lock locker(*fSect);
    for (const TDataSourceImgRepositoryPtr& rep : fRepositoryList)
        rep->SetPresent(false);
}

bool TWorkflowDataSource::deviceBrowseAdd(const IKDfsFolderPtr& folder)
{
    if (!folder)
        return false;
    TDataSourceImgRepositoryPtr rep;
    bool isNew = false;
    {
        // Looked up and added under one hold of the lock, so that two callers cannot make two
        // repositories for one folder. MatchFolder also compares the change count, so a changed
        // medium gets a new repository and the old one goes at the end of the scan.
        std::scoped_lock locker(*fSect);
        for (const TDataSourceImgRepositoryPtr& candidate : fRepositoryList)
            if (candidate->MatchFolder(folder)) {
                rep = candidate;
                break;
            }
        if (!rep) {
            rep = TDataSourceImgRepository::Create(this, folder);
            fRepositoryList.push_back(rep);
            isNew = true;
        }
    }
    rep->SetPresent(true);
    if (isNew) {
        rep->BrowseStart();
        debugTrace(QStringLiteral("TWorkflowDataSource.deviceBrowseAdd(%s)"), {folder->folderId()});
    }
    return isNew;
}

void TWorkflowDataSource::deviceBrowseEnd()
{
    std::vector<TDataSourceImgRepositoryPtr> removed;
    {
        std::scoped_lock locker(*fSect);
        // The order of those kept matters: imageLoaded numbers the pictures by walking this list,
        // and feeds in progress hold such numbers.
        auto keep = std::stable_partition(fRepositoryList.begin(), fRepositoryList.end(),
                                          [](const TDataSourceImgRepositoryPtr& rep) { return rep->GetPresent(); });
        removed.assign(keep, fRepositoryList.end());
        fRepositoryList.erase(keep, fRepositoryList.end());
    }
    for (const TDataSourceImgRepositoryPtr& rep : removed) {
        debugTrace(QStringLiteral("TWorkflowDataSource.repositoryToRemove(%s)"), {rep->debugLabel()});
        rep->RemovedStart();
        std::shared_lock life(fQueuesLife);
        if (fShutdown || !fRepositoryTaskQueue)
            continue;
        // The queue runs one task at a time: the removal ends after the
        // cancelled browse.
        std::weak_ptr<TDataSourceImgRepository> weak = rep;
        fRepositoryTaskQueue->AddCall(
            [weak]() {
                if (auto self = weak.lock())
                    self->RemovedEnd();
            },
            rep);
    }
}

bool TWorkflowDataSource::HasDevicesDetected()
{
    // Looks at the root directly and not at the repositories, so it also answers before the first
    // scan.
    std::shared_ptr<IKDfsRoot> root = rootOrMain();
    if (!root)
        return false;
    std::shared_ptr<IKDfsFolderEnum> folders = root->Folders();
    while (folders && folders->MoveNext()) {
        auto drive = std::dynamic_pointer_cast<IKDfsRemovableDrive>(folders->Current());
        if (drive && !drive->IsHidden())
            return true;
    }
    return false;
}

bool TWorkflowDataSource::HasDevicesDetectedWithImages()
{
    std::scoped_lock locker(*fSect);
    // Any repository counts, the demo, gallery and Bluetooth ones included, so this can be true
    // with no drive present.
    return std::any_of(fRepositoryList.begin(), fRepositoryList.end(),
                       [](const TDataSourceImgRepositoryPtr& rep) { return rep->GetImageCount() > 0; });
}

std::vector<TDataSourceImgRepositoryPtr> TWorkflowDataSource::Repositories()
{
    std::scoped_lock locker(*fSect);
    return fRepositoryList;
}

// ---------------------------------------------------------------- Bluetooth

bool TWorkflowDataSource::IsImageSupported(const QString& fileName)
{
    return fMain != nullptr && TFileTools::MatchExt(fileName, fMain->imageSupportedOnlyExtList());
}

void TWorkflowDataSource::OnBluetoothRecvFileEnd(const QString& fname)
{
    if (!IsImageSupported(fname))
        return;
    std::shared_ptr<IKDfsRoot> root;
    {
        std::scoped_lock locker(*fSect);
        root = fRootFolder;
    }
    if (!root)
        return;
    IKDfsFolderPtr bt = root->FolderFind(QStringLiteral("bt:"));
    if (!bt)
        return;
    // The reception folder's own file: its plain name only.
    TOrderImagePtr picture = bt->ImageFind(QFileInfo(fname).fileName(), QString(), QString());
    if (!picture)
        return;
    TDataSourceImgRepositoryPtr rep;
    {
        std::scoped_lock locker(*fSect);
        for (const TDataSourceImgRepositoryPtr& candidate : fRepositoryList)
            if (candidate->MatchFolder(bt)) {
                rep = candidate;
                break;
            }
        if (!rep) {
            // Unlike in deviceBrowseAdd, no browse is started for the new repository: the received
            // picture alone is added to it below.
            rep = TDataSourceImgRepository::Create(this, bt);
            fRepositoryList.push_back(rep);
        }
    }
    rep->SetPresent(true);
    rep->addImage(std::move(picture));
    if (fMain != nullptr)
        fMain->orderMarkAsUsed();
}

// ---------------------------------------------------------------- pictures

TOrderImageBase* TWorkflowDataSource::imageLoaded(int& idx, IDataSourceImgRepositoryPtr& repository)
{
    repository.reset();
    std::scoped_lock locker(*fSect);
    // Walks the repositories as one long list. With 3 and 5 pictures, idx 4 becomes 1 in the
    // second repository and idx moves to 5. Past the end the result is null and idx is left as it
    // was. The lock is held throughout, so a count and the picture taken by it belong together.
    int position = idx;
    if (position < 0)
        return nullptr;
    for (const TDataSourceImgRepositoryPtr& rep : fRepositoryList) {
        const int count = rep->GetImageCount();
        if (position < count) {
            repository = rep;
            ++idx;
            return rep->GetImage(position);
        }
        position -= count;
    }
    return nullptr;
}

TOrderImageBase* TWorkflowDataSource::imageToUseForPreview(int& idx, IDataSourceImgRepositoryPtr& repository)
{
    repository.reset();
    // Numbers below SampleIndexBase mean listed pictures, those from it on the sample folder. When
    // the listed ones run out, idx jumps to the base, picture 0 of the sample is returned and idx
    // becomes the base plus 1.
    if (idx < SampleIndexBase) {
        if (TOrderImageBase* img = imageLoaded(idx, repository))
            return img;
        idx = SampleIndexBase;
    }
    return imageSampleForPreview(idx, repository);
}

std::shared_ptr<IKDfsRoot> TWorkflowDataSource::rootOrMain()
{
    std::scoped_lock locker(*fSect);
    // The window is asked for its root while none is known. fRootFolderTick is left as it is, so
    // storing the root does not count as a scan of it.
    if (!fRootFolder && fMain != nullptr)
        if (auto* container = dynamic_cast<IKDfsRootContainer*>(fMain))
            fRootFolder = container->FileSystemFolderRoot();
    return fRootFolder;
}

TOrderImageBase* TWorkflowDataSource::imageSampleForPreview(int& idx, IDataSourceImgRepositoryPtr& repository)
{
    repository.reset();
    if (idx < SampleIndexBase)
        throw EappBase(QStringLiteral("TWorkflowDataSource.imageSampleForPreview: unexpected call"));
    TDataSourceImgRepositoryPtr sample;
    bool make = false;
    {
        std::scoped_lock locker(*fSect);
        sample = fRepositorySampleForPreview;
        // The flag is set before the folder is known, under the same lock, so that a single caller
        // makes the sample. A caller that comes while it is browsed gets none, and when no folder
        // was available the attempt is not repeated.
        make = !sample && !fSampleMade;
        fSampleMade = true;
    }
    if (make) {
        // Made once; browsed at once on this thread, outside the list of
        // repositories.
        if (std::shared_ptr<IKDfsRoot> root = rootOrMain()) {
            IKDfsFolderPtr folder;
            if (root->FolderDemoAvailable())
                folder = root->FolderDemo();
            else if (root->FolderLumadexAvailable())
                folder = root->FolderLumadex();
            if (folder) {
                sample = TDataSourceImgRepository::Create(this, folder);
                sample->syncBrowse();
                std::scoped_lock locker(*fSect);
                fRepositorySampleForPreview = sample;
            }
        }
    }
    if (!sample)
        return nullptr;
    std::scoped_lock locker(*fSect);
    const int position = idx - SampleIndexBase;
    if (sample->GetImageCount() > position) {
        repository = sample;
        ++idx;
        return sample->GetImage(position);
    }
    return nullptr;
}

IDataSourceImgRepositoryPtr TWorkflowDataSource::setImageOwnedByRepository(TOrderImageBase* img, bool val)
{
    std::scoped_lock locker(*fSect);
    // The repository that lists the picture answers and the search stops; the sample comes last
    // because it is not in the list. Null tells the caller that none of them lists the picture.
    for (const TDataSourceImgRepositoryPtr& rep : fRepositoryList)
        if (rep->setImageOwnedByRepository(img, val))
            return rep;
    if (fRepositorySampleForPreview && fRepositorySampleForPreview->setImageOwnedByRepository(img, val))
        return fRepositorySampleForPreview;
    return nullptr;
}

void TWorkflowDataSource::setImageOwnedByRepository(TOrderImageBase* img, const IDataSourceImgRepositoryPtr& rep)
{
    // rep gives just the direction, null meaning that the order takes the picture over; the
    // repository itself is looked up again.
    setImageOwnedByRepository(img, rep != nullptr);
}

bool TWorkflowDataSource::isImageSupported(TOrderImageBase* img)
{
    return img != nullptr && TDataSourceImgRepository::isImageSupported(img);
}

void TWorkflowDataSource::OnDevicesChangesDetected()
{
    if (auto* container = dynamic_cast<IKDfsRootContainer*>(fMain))
        OnDevicesChangesDetected(container->FileSystemFolderRoot());
}

void TWorkflowDataSource::imageOwnershipRecup(const QList<TOrderImageBase*>& lstImg)
{
    // The caller gives up these pictures. One that a current repository lists goes back to it, any
    // other is deleted here, so a pointer must not appear twice and must not be used afterwards
    // unless a repository took it.
    for (TOrderImageBase* img : lstImg) {
        if (img == nullptr)
            continue;
        if (!setImageOwnedByRepository(img, true))
            delete img;
    }
}

// ---------------------------------------------------------------- reset

void TWorkflowDataSource::Reset()
{
    try {
        // The choices and the lists are reset in separate blocks, so that a failure here does not
        // leave the old repositories and lists in place.
        onAutoPrintMrkLoadCancel();
        std::scoped_lock locker(*fSect);
        fGroupBy = TPhotoSourceGroupBy::psgb_date;
        fPhotoSourceChoice = TPhotoSourceChoice::psc_none;
        fPhotoSourcePhone = TPhotoSourcePhone::psp_iphone;
        fPhotoSourcePhoneChoice = TPhotoSourcePhoneChoice::pspc_app;
        fShowFileNames = false;
        fRootFolder.reset();
        fRootFolderTick = 0;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TWorkflowDataSource.Reset(1)"), &e);
    }
    try {
        // Swapped out first because EndOfUse may wait for a list call in progress, and the feed
        // task making that call needs fSect.
        std::vector<TDataSourceImgRepositoryPtr> repositories;
        std::vector<TDataSourceImgTargetRegPtr> targets;
        {
            std::scoped_lock locker(*fSect);
            repositories.swap(fRepositoryList);
            targets.swap(fTargetList);
            fTargetEnded = false;
        }
        // Freed out of the lock; a running browse of a dropped repository
        // stops at its next check.
        for (const TDataSourceImgRepositoryPtr& rep : repositories)
            rep->RemovedStart();
        for (const TDataSourceImgTargetRegPtr& reg : targets)
            reg->EndOfUse();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TWorkflowDataSource.Reset(2)"), &e);
    }
}

// ---------------------------------------------------------------- feeding

TDataSourceImgTargetRegPtr TWorkflowDataSource::registeredControlInfoFind(const IDataSourceImgTargetPtr& target)
{
    std::scoped_lock locker(*fSect);
    for (const TDataSourceImgTargetRegPtr& reg : fTargetList)
        if (reg->GetTarget() == target)
            return reg;
    return nullptr;
}

void TWorkflowDataSource::registerControlToFeed(const IDataSourceImgTargetPtr& lstView)
{
    if (!lstView)
        return;
    {
        std::scoped_lock locker(*fSect);
        // The lookup takes the re-entrant lock again; check and insertion under one hold keep a
        // list from being registered twice.
        if (registeredControlInfoFind(lstView))
            throw EappBase(QStringLiteral("TWorkflowDataSource.registerControlToFeed: control already registered"));
        fTargetList.push_back(std::make_shared<TDataSourceImgTargetReg>(this, lstView));
    }
    startControlToFeed();
}

void TWorkflowDataSource::unregisterControlToFeed(const IDataSourceImgTargetPtr& lstView)
{
    TDataSourceImgTargetRegPtr reg;
    {
        std::scoped_lock locker(*fSect);
        auto it = std::find_if(fTargetList.begin(), fTargetList.end(),
                               [&lstView](const TDataSourceImgTargetRegPtr& r) { return r->GetTarget() == lstView; });
        if (it == fTargetList.end())
            return;
        reg = *it;
        // Out of the list first, so no new turn of the feed picks it; the wait for a running call
        // is then done without fSect.
        fTargetList.erase(it);
    }
    reg->EndOfUse();
}

TPhotoSourceGroupBy TWorkflowDataSource::ImageGroupBy()
{
    std::scoped_lock locker(*fSect);
    return fGroupBy;
}

void TWorkflowDataSource::SetImageGroupBy(TPhotoSourceGroupBy groupBy)
{
    {
        std::scoped_lock locker(*fSect);
        if (groupBy == fGroupBy)
            return;
        fGroupBy = groupBy;
    }
    // The new grouping reaches a list through ImageFeedReset, which is sent at index 0, so the
    // feed has to start over.
    resetControlToFeed();
}

void TWorkflowDataSource::resetControlToFeed()
{
    {
        std::scoped_lock locker(*fSect);
        for (const TDataSourceImgTargetRegPtr& reg : fTargetList)
            reg->resetControlToFeed();
    }
    startControlToFeed();
}

void TWorkflowDataSource::onImageAdded()
{
    // Cheap test without the lock: while no list has ended, the feed under way reaches the new
    // picture by itself.
    if (!fTargetEnded.load())
        return;
    {
        std::scoped_lock locker(*fSect);
        if (!fTargetEnded.exchange(false))
            return;
        for (const TDataSourceImgTargetRegPtr& reg : fTargetList)
            reg->restartControlToFeed();
    }
    startControlToFeed();
}

void TWorkflowDataSource::startControlToFeed()
{
    // Held until the task is queued, so that Shutdown cannot free the queue in between, and taken
    // before fSect.
    std::shared_lock life(fQueuesLife);
    if (fShutdown || !fFeedCtrlTaskQueue)
        return;
    std::scoped_lock locker(*fSect);
    // A task that waits to run will see every change: at most one waits.
    if (fFeedTask && fFeedTask->IsWaitingForExec() && !fFeedTask->IsRunning())
        return;
    // A task already running does not count, since it may have passed the list that changed; a
    // second one is queued behind it.
    fFeedTask = fFeedCtrlTaskQueue->AddCall([this]() { controlToFeedTaskCb(); });
}

void TWorkflowDataSource::controlToFeedTaskCb()
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    size_t i = 0;
    bool fed = false;
    // Goes round the lists one picture at a time, so that one list does not hold up the others
    // until its end. With two lists and three pictures the first three turns feed both, the fourth
    // tells both of the end, and the fifth feeds nobody and ends the task.
    for (;;) {
        TDataSourceImgTargetRegPtr reg;
        {
            std::scoped_lock locker(*fSect);
            if (i >= fTargetList.size()) {
                if (fTargetList.empty() || !fed)
                    return;
                i = 0;
                fed = false;
            }
            reg = fTargetList[i++];
        }
        try {
            TThreadTaskQueueWithoutThread::CheckCancel();
            // Held from the target check to the end of the call, which is what EndOfUse waits for.
            std::scoped_lock callLock(reg->FeedCallLock());
            if (!reg->GetTarget())
                continue;
            if (reg->IsImageFeedEnd()) {
                // Set again when a pass meets an ended list, so that a picture added later
                // restarts the feed.
                fTargetEnded = true;
                continue;
            }
            fed = true;
            int index = reg->ImageFeedNextIndex();
            IDataSourceImgRepositoryPtr repository;
            // index is a local copy: the step forward made by imageLoaded is dropped, and the
            // registration keeps its own count.
            TOrderImageBase* picture = imageLoaded(index, repository);
            reg->ImageFeed(repository, picture);
        } catch (const ECancel&) {
            // A cancel ends the task; other standard exceptions are traced and the next list gets
            // its turn.
            throw;
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TWorkflowDataSource.controlToFeedTaskCb"), &e);
        }
    }
}

// ---------------------------------------------------------------- camera print-order file

void TWorkflowDataSource::setPrintProductProvider(TPrintProductProvider provider)
{
    std::scoped_lock locker(*fSect);
    fPrintProductProvider = std::move(provider);
}

std::shared_ptr<IAutoPrintMrk> TWorkflowDataSource::AutoPrintMrk()
{
    std::scoped_lock locker(*fSect);
    return fAutoPrintMrk;
}

void TWorkflowDataSource::onAutoPrintMrkLoaded(const std::shared_ptr<IAutoPrintMrk>& mrk)
{
    if (!mrk)
        return;
    {
        std::scoped_lock locker(*fSect);
        // The first file found wins, over every medium.
        if (fAutoPrintMrk)
            return;
        fAutoPrintMrk = mrk;
    }
    debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkLoaded(%s)"), {mrk->FileName()});
    autoPrintMrkToLoadCheck();
}

void TWorkflowDataSource::updateCurrentPrintProduct()
{
    bool check;
    {
        std::scoped_lock locker(*fSect);
        // A file that found no product stays unused, so a change of product is the moment to try
        // it again. One already loaded is left alone.
        check = fAutoPrintMrk && !fAutoPrintMrk->GetUsed();
    }
    if (check)
        autoPrintMrkToLoadCheck();
}

void TWorkflowDataSource::autoPrintMrkToLoadCheck()
{
    if (fMain == nullptr)
        return;
    IThreadTaskPtr pending;
    {
        std::scoped_lock locker(*fSect);
        // The check still waiting is cancelled before a new one is queued, so that checks do not
        // pile up.
        pending = std::move(fAutoPrintTask);
    }
    if (pending)
        pending->CancelAsk(false);
    std::weak_ptr<bool> alive = fAlive;
    IThreadTaskPtr task = fMain->GuiQueueAddCall(
        [this, alive]() {
            if (auto still = alive.lock(); still && *still)
                onAutoPrintMrkToLoadCheckCb();
        },
        false);
    bool cancelNew = false;
    {
        std::scoped_lock locker(*fSect);
        // Between the two locked blocks another thread may have stored its own check; that one
        // stays and this one is cancelled.
        if (fAutoPrintTask)
            cancelNew = true;
        else
            fAutoPrintTask = task;
    }
    if (cancelNew && task)
        task->CancelAsk(false);
}

void TWorkflowDataSource::onAutoPrintMrkToLoadCheckCb()
{
    std::shared_ptr<IAutoPrintMrk> mrk;
    std::shared_ptr<IKDfsRoot> root;
    TPrintProductProvider provider;
    {
        std::scoped_lock locker(*fSect);
        mrk = fAutoPrintMrk;
        root = fRootFolder;
        provider = fPrintProductProvider;
    }
    if (!mrk) {
        debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: ignored: no more mrk"));
        return;
    }
    if (mrk->GetUsed()) {
        debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: ignored: mrk already used"));
        return;
    }
    bool paused = false;
    TTirageProduct* product = provider ? provider(paused) : nullptr;
    if (product == nullptr) {
        debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: ignored: not yet print product"));
        return;
    }
    if (paused) {
        debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: ignored: print product but mrk scan paused"));
        return;
    }
    debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: mrk %s loaded into %s: START"),
               {mrk->FileName(), product->DebugLabel()});
    // A job names a picture of the card the file was found on, and only a
    // picture the lists would admit.
    const QString fileName = mrk->FileName();
    // Takes the text up to and including the first colon: card:/MISC/a.mrk gives card: by index 4
    // plus 1. Without a colon indexOf gives -1, the prefix is empty and no job is looked up.
    const QString cardPrefix = fileName.left(fileName.indexOf(QLatin1Char(':')) + 1);
    // The card's folder on this computer: a picture is held to it by where
    // its file really is, since a link on the card may lead anywhere.
    TPictureRoots card;
    if (root && !cardPrefix.isEmpty())
        if (auto disk = std::dynamic_pointer_cast<TKDfsFolderDisk>(root->FolderFind(cardPrefix)))
            card.Add(disk->folderPath());
    for (const TAutoPrintMrkJob& job : mrk->Jobs()) {
        TOrderImagePtr picture;
        if (root && !cardPrefix.isEmpty() && job.fAbsPath.startsWith(cardPrefix, Qt::CaseInsensitive))
            picture = root->ImageFind(job.fAbsPath, QString(), QString());
        if (auto* file = dynamic_cast<TOrderImageFile*>(picture.get()); file && !card.Contains(file->GetPhysicalPath()))
            picture.reset();
        if (picture && !TDataSourceImgRepository::isImageSupported(picture.get()))
            picture.reset();
        if (!picture) {
            debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: file %s (qty=%d): not found -> ignored"),
                       {job.fAbsPath, job.fQty});
            continue;
        }
        TOrderImageBase* raw = picture.get();
        TOrderImageBase* used = product->ImageUsedSet(raw, job.fQty);
        // The product may answer with another picture than the one offered. If it kept this one,
        // the pointer lets go without freeing it; otherwise the picture is freed at the end of the
        // turn.
        if (used == raw)
            picture.release();
        debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: file %s (qty=%d): Ok"),
                   {used != nullptr ? used->DebugLabel() : job.fAbsPath, job.fQty});
    }
    debugTrace(QStringLiteral("TWorkflowDataSource.onAutoPrintMrkToLoadCheckCb: mrk %s loaded into %s: END"),
               {mrk->FileName(), product->DebugLabel()});
    // Set after the loop even when jobs were ignored, so the file is not loaded twice and the
    // quantities are not set again.
    mrk->SetUsed(true);
    resetControlToFeed();
    if (fMain != nullptr)
        fMain->orderChanged();
}

void TWorkflowDataSource::onAutoPrintMrkLoadCancel()
{
    IThreadTaskPtr task;
    {
        std::scoped_lock locker(*fSect);
        // Without a file, a check that starts after this returns at its first test, and a file
        // found later can take the place.
        fAutoPrintMrk.reset();
        task = std::move(fAutoPrintTask);
    }
    if (task)
        task->CancelAsk(false);
}
