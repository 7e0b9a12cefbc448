#include "order/cache/OrderBitmapCacheItem.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/trace/Trace.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap2D.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/cache/OrderBitmapSurface.h"
#include "order/images/ImageSource.h"
#include "platform/MainThread.h"

#include <QObject>
#include <algorithm>
#include <condition_variable>

std::recursive_mutex& orderBitmapCacheLock()
{
    static std::recursive_mutex lock;
    return lock;
}

namespace {

using TLock = std::unique_lock<std::recursive_mutex>;

// The task a build closure belongs to; set under the cache lock right after
// the task is queued, read under it when the build starts.
struct TBuildTaskSlot {
    std::weak_ptr<IThreadTask> task;
};

// The builds running now, each with the source it draws and its thread.
// Registered under the cache lock once the entry is found attached, so that
// a source that detaches its entries and then waits here cannot miss one.
struct TRunningBuilds {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<const TImageSource*, std::thread::id>> builds;
};

TRunningBuilds& runningBuilds()
{
    static TRunningBuilds running;
    return running;
}

bool isCancelOrRetry(const std::exception& e)
{
    return dynamic_cast<const ECancel*>(&e) != nullptr || dynamic_cast<const ETaskRetry*>(&e) != nullptr;
}

} // namespace

TOrderBitmapCacheItem::TOrderBitmapCacheItem(TOrderBitmapCache* cache, IMainFrame* main,
                                             std::shared_ptr<const TBitmapTaskServices> services,
                                             TImageSource* imageSource, int bitmapWidthMax, int bitmapHeightMax,
                                             TOrderBitmapMode bitmapMode)
    : fCache(cache)
    , fMain(main)
    , fServices(std::move(services))
    , fImageSource(imageSource)
    , fBitmapWidthMax(bitmapWidthMax)
    , fBitmapHeightMax(bitmapHeightMax)
    , fBitmapMode(bitmapMode)
{
}

TOrderBitmapCacheItem::~TOrderBitmapCacheItem()
{
    // The last holder is letting go: nobody else can reach the fields.
    if (fCtrlUsedCount > 0)
        fatalTrace(QStringLiteral("TOrderBitmapCacheItem.Destroy: fCtrlUsedCount(%d)>0"), {fCtrlUsedCount});
    if (!fListNotif.empty()) {
        debugTrace(QStringLiteral("TOrderBitmapCacheItem.Destroy: fListNotif.Count(%d)>0"),
                   {int(fListNotif.size())});
    }
}

void orderBitmapWaitBuildsOf(const TImageSource* src)
{
    TRunningBuilds& running = runningBuilds();
    const std::thread::id self = std::this_thread::get_id();
    const bool mainThread = platform::isMainThread();
    std::unique_lock lock(running.lock);
    // A build on this very thread (a drawing that frees what it draws) cannot
    // be waited for: it is the caller.
    const auto done = [&] {
        return std::none_of(running.builds.begin(), running.builds.end(),
                            [&](const auto& b) { return b.first == src && b.second != self; });
    };
    while (!done()) {
        if (!mainThread) {
            running.changed.wait(lock);
            continue;
        }
        // The build may itself wait for a call on the main thread: those
        // calls are served meanwhile.
        running.changed.wait_for(lock, std::chrono::milliseconds(2));
        lock.unlock();
        platform::serveMainThreadCalls();
        lock.lock();
    }
}

// --- Asking for the bitmap -------------------------------------------------

bool TOrderBitmapCacheItem::IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, const IOrderBitmapNotifPtr& notif,
                                           bool bForceLoad)
{
    // An observer that is a control is told through its proxy, on the main thread.
    if (auto* control = dynamic_cast<QObject*>(notif.get()))
        return IsBitmapLoaded(taskQueue, control, bForceLoad);
    return isBitmapLoadedInner(taskQueue, notif, bForceLoad);
}

bool TOrderBitmapCacheItem::IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, QObject* control, bool bForceLoad)
{
    IOrderBitmapNotifPtr proxy;
    if (control) {
        TLock lock(orderBitmapCacheLock());
        // A detached entry no longer reaches its cache; the inner call answers it.
        if (!fCacheDetached)
            proxy = fCache->notifProxyFor(control);
    }
    return isBitmapLoadedInner(taskQueue, proxy, bForceLoad);
}

bool TOrderBitmapCacheItem::isBitmapLoadedInner(TThreadTaskQueueBase* taskQueue, const IOrderBitmapNotifPtr& notif,
                                                bool bForceLoad)
{
    IThreadTaskPtr finishedTask;
    try {
        TLock lock(orderBitmapCacheLock());
        if (fCacheDetached)
            throw ECancel();
        if (isLoadedLocked()) {
            finishedTask = std::move(fLoadTask);
            if (notif)
                notifUnregisterLocked(notif.get());
            lock.unlock();
            return true;
        }
        // Building on the caller's own worker avoids waiting for a task that
        // this very thread would have to run.
        const bool ownWorker = taskQueue && taskQueue == bitmapCurrentQueue(*fServices);
        if ((bForceLoad || ownWorker) && (!taskQueue || !taskQueue->hasHighPriorityTasks())) {
            lock.unlock();
            debugTrace(QStringLiteral("TOrderCachedBitmap: recursive load start"));
            {
                TGarbageCollectScope scope;
                onBitmapBuild();
            }
            lock.lock();
            if (!isLoadedLocked())
                throw ETaskRetry(QStringLiteral("TOrderCachedBitmap.IsBitmapLoaded: bitmap should be loaded here!"));
            debugTrace(QStringLiteral("TOrderCachedBitmap: recursive load success"));
            return true;
        }
        if (taskQueue) {
            if (fLoadTask && fLoadTask->IsWaitingForExec())
                taskQueue->highPriorityTaskAdd(fLoadTask);
            else
                queueBuild(taskQueue);
        }
        if (notif) {
            if (taskQueue && taskQueue->hasHighPriorityTasks() && platform::isMainThread()) {
                // The control will ask again once the urgent work is done. A
                // caller on another thread never asks again: it is told.
            } else if (!fLoadTask) {
                debugTrace(QStringLiteral("TOrderBitmapCacheItem.IsBitmapLoaded: notif without task !"));
            } else {
                notifRegister(notif);
            }
        }
        return false;
    } catch (const ETaskRetry& e) {
        debugTrace(QStringLiteral("TOrderCachedBitmap.IsBitmapLoaded"), &e);
        throw;
    } catch (const std::exception& e) {
        debugTrace(QStringLiteral("TOrderCachedBitmap.IsBitmapLoaded"), &e);
        return false;
    }
}

bool TOrderBitmapCacheItem::IsBitmapLoaded()
{
    TLock lock(orderBitmapCacheLock());
    return isLoadedLocked();
}

bool TOrderBitmapCacheItem::IsBitmapSurfaceLoaded()
{
    TLock lock(orderBitmapCacheLock());
    return fBitmapSurface != nullptr;
}

void TOrderBitmapCacheItem::queueBuild(TThreadTaskQueueBase* taskQueue)
{
    // Called under the lock. The task keeps the entry alive through its
    // attached data while it waits; the closure holds it weakly, so that an
    // entry and its finished task never keep each other alive.
    std::weak_ptr<TOrderBitmapCacheItem> weakSelf = shared_from_this();
    auto slot = std::make_shared<TBuildTaskSlot>();
    TThreadProc build = [weakSelf, slot, taskQueue]() {
        std::shared_ptr<TOrderBitmapCacheItem> item = weakSelf.lock();
        if (!item)
            return;
        std::weak_ptr<IThreadTask> task;
        {
            TLock lock(orderBitmapCacheLock());
            task = slot->task;
        }
        TBitmapBuildTaskScope scope(taskQueue, std::move(task));
        item->onBitmapBuild();
    };
    fLoadTask = taskQueue->AddCall(build, shared_from_this(), true);
    slot->task = fLoadTask;
}

// --- Observers -------------------------------------------------------------

void TOrderBitmapCacheItem::notifRegister(const IOrderBitmapNotifPtr& notif)
{
    purgeGoneNotifs();
    const auto same = [&notif](const TNotifRef& r) { return r.id == notif.get(); };
    if (std::none_of(fListNotif.begin(), fListNotif.end(), same))
        fListNotif.push_back({notif, notif.get()});
}

void TOrderBitmapCacheItem::notifUnregisterLocked(const IOrderBitmapNotif* id)
{
    std::erase_if(fListNotif, [id](const TNotifRef& r) { return r.id == id; });
}

void TOrderBitmapCacheItem::purgeGoneNotifs()
{
    std::erase_if(fListNotif, [](const TNotifRef& r) { return r.ref.expired(); });
}

void TOrderBitmapCacheItem::NotifUnregister(const IOrderBitmapNotifPtr& notif)
{
    if (auto* control = dynamic_cast<QObject*>(notif.get())) {
        NotifUnregister(control);
        return;
    }
    TLock lock(orderBitmapCacheLock());
    if (notif)
        notifUnregisterLocked(notif.get());
}

void TOrderBitmapCacheItem::NotifUnregister(QObject* control)
{
    TLock lock(orderBitmapCacheLock());
    if (!control || fCacheDetached)
        return;
    // The proxy stays in the cache's table until the control is destroyed.
    if (IOrderBitmapNotifPtr proxy = fCache->notifProxyIfAny(control))
        notifUnregisterLocked(proxy.get());
    if (auto* notif = dynamic_cast<IOrderBitmapNotif*>(control))
        notifUnregisterLocked(notif);
}

int TOrderBitmapCacheItem::NotifCount()
{
    TLock lock(orderBitmapCacheLock());
    purgeGoneNotifs();
    return int(fListNotif.size());
}

bool TOrderBitmapCacheItem::IsDetached()
{
    TLock lock(orderBitmapCacheLock());
    return fCacheDetached;
}

// --- Building --------------------------------------------------------------

void TOrderBitmapCacheItem::onBitmapBuild()
{
    {
        TLock lock(orderBitmapCacheLock());
        if (isLoadedLocked()) {
            debugTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuild: already called"));
            return;
        }
        if (fInBitmapBuild) {
            if (fBuildThread == std::this_thread::get_id())
                throw EappBase(QStringLiteral("TOrderCachedBitmap.onBitmapBuild: reentrance !"));
            // Another thread builds it right now (a forced load met the
            // queued task): this one runs again later and finds it built.
            throw ETaskRetry(QStringLiteral("TOrderCachedBitmap.onBitmapBuild: built by another thread"));
        }
        // A detached entry's source may be gone already: it is not touched.
        if (fCacheDetached)
            throw ECancel();
        fInBitmapBuild = true;
        fBuildThread = std::this_thread::get_id();
        TRunningBuilds& running = runningBuilds();
        std::lock_guard runningLock(running.lock);
        running.builds.emplace_back(fImageSource, fBuildThread);
    }
    struct TRunningMark {
        TOrderBitmapCacheItem* item;
        ~TRunningMark()
        {
            TLock lock(orderBitmapCacheLock());
            {
                TRunningBuilds& running = runningBuilds();
                std::lock_guard runningLock(running.lock);
                const std::pair<const TImageSource*, std::thread::id> mine(item->fImageSource, item->fBuildThread);
                const auto entry = std::find(running.builds.begin(), running.builds.end(), mine);
                if (entry != running.builds.end())
                    running.builds.erase(entry);
                running.changed.notify_all();
            }
            item->fInBitmapBuild = false;
            item->fBuildThread = std::thread::id();
        }
    } runningMark{this};

    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
    try {
        // Listed as running above: a source that goes from here on waits
        // for this build, and a detach meanwhile is seen when it ends.
        fImageSource->onBitmapLoadErrorClear(fMain);
        fImageSource->onAsyncBitmapBuild(fMain, fBitmapWidthMax, fBitmapHeightMax, fBitmapMode, surface, bitmap);
        if (TThreadTaskQueueBase* queue = bitmapCurrentQueue(*fServices); queue && queue->hasHighPriorityTasks())
            throw ETaskRetry(QStringLiteral("High priority tasks requested"));
        onBitmapBuilt(std::move(surface), std::move(bitmap), false);
    } catch (const std::exception& e) {
        surface = QImage();
        FreeAndNilSync(bitmap);
        if (!onBitmapBuildError(e))
            throw;
    }
}

bool TOrderBitmapCacheItem::onBitmapBuildError(const std::exception& e)
{
    if (isCancelOrRetry(e))
        return false;
    {
        TLock lock(orderBitmapCacheLock());
        if (fCacheDetached)
            return false;
    }
    try {
        if (!fImageSource->onBitmapLoadError(fMain, e))
            return false;
        // The source shows a placeholder now: the waiting controls are told
        // and reach it under its own key.
        onBitmapBuilt(QImage(), nullptr, true);
        return true;
    } catch (const std::exception& inner) {
        if (dynamic_cast<const ECancel*>(&inner) == nullptr)
            errorTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuildError"), &inner);
        return false;
    }
}

void TOrderBitmapCacheItem::onBitmapBuilt(QImage surface, std::unique_ptr<TQDRbitmap> bitmap, bool errorHandled)
{
    if (surface.isNull() && !bitmap && !errorHandled)
        throw EappBase(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt: called without bitmap"));
    std::vector<TNotifRef> notifs;
    {
        TLock lock(orderBitmapCacheLock());
        if (fCacheDetached)
            throw ECancel();
        // The running task may have been cancelled meanwhile.
        bitmapCheckCancel(*fServices);
        if (fCacheDetached)
            throw ECancel();
        if (isLoadedLocked())
            throw EappBase(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt: already called"));
        notifs.swap(fListNotif);
        if (!surface.isNull()) {
            fBitmapSurface = std::make_shared<TOrderBitmapSurface>(std::move(surface));
        } else if (bitmap) {
            fBitmap = std::make_shared<TOrderBitmap2D>(std::move(bitmap));
        }
        doByteWeightChanged();
    }
    const IOrderBitmapPtr self = shared_from_this();
    for (const TNotifRef& ref : notifs) {
        IOrderBitmapNotifPtr notif = ref.ref.lock();
        if (!notif)
            continue;
        try {
            notif->OnOrderBitmapLoaded(self);
        } catch (const ECancel& e) {
            debugTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt / notifs"), &e);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt / notifs"), &e);
        }
    }
}

// --- Representations -------------------------------------------------------

std::shared_ptr<IOrderBitmap2D> TOrderBitmapCacheItem::Bitmap()
{
    std::shared_ptr<IOrderBitmapSurface> surface;
    {
        TLock lock(orderBitmapCacheLock());
        if (fBitmap)
            return fBitmap;
        if (!fBitmapSurface)
            throw EappBase(QStringLiteral("Bitmap not yet loaded !"));
        surface = fBitmapSurface;
    }
    // Pixels only: made on the calling thread, outside the lock.
    std::shared_ptr<IOrderBitmap2D> made = std::make_shared<TOrderBitmap2D>(*surface);
    std::shared_ptr<IOrderBitmapSurface> dropped;
    std::shared_ptr<IOrderBitmap2D> result;
    {
        TLock lock(orderBitmapCacheLock());
        if (fBitmap) {
            result = fBitmap;
        } else {
            dropped = std::move(fBitmapSurface);
            fBitmap = made;
            result = made;
        }
        doByteWeightChanged();
    }
    return result;
}

std::shared_ptr<IOrderBitmapSurface> TOrderBitmapCacheItem::BitmapSurface()
{
    std::shared_ptr<IOrderBitmap2D> bitmap;
    {
        TLock lock(orderBitmapCacheLock());
        if (fBitmapSurface)
            return fBitmapSurface;
        if (!fBitmap)
            throw EappBase(QStringLiteral("Bitmap not yet loaded !"));
        bitmap = fBitmap;
    }
    std::shared_ptr<IOrderBitmapSurface> made = std::make_shared<TOrderBitmapSurface>(*bitmap);
    std::shared_ptr<IOrderBitmap2D> dropped;
    std::shared_ptr<IOrderBitmapSurface> result;
    {
        TLock lock(orderBitmapCacheLock());
        if (fBitmapSurface) {
            result = fBitmapSurface;
        } else {
            dropped = std::move(fBitmap);
            fBitmapSurface = made;
            result = made;
        }
        doByteWeightChanged();
    }
    // A drawable bitmap that a screen drew is freed on the main thread, so
    // it is let go here, outside the lock.
    dropped.reset();
    bitmap.reset();
    return result;
}

// --- Weight ----------------------------------------------------------------

qint64 TOrderBitmapCacheItem::byteWeightLocked() const
{
    if (fBitmapSurface)
        return qint64(sizeof(*this)) + fBitmapSurface->BitmapByteWeight();
    if (fBitmap)
        return qint64(sizeof(*this)) + fBitmap->BitmapByteWeight();
    return 0;
}

qint64 TOrderBitmapCacheItem::BitmapByteWeight()
{
    TLock lock(orderBitmapCacheLock());
    return byteWeightLocked();
}

void TOrderBitmapCacheItem::doByteWeightChanged()
{
    TLock lock(orderBitmapCacheLock());
    if (fCacheDetached)
        return;
    const qint64 weight = byteWeightLocked();
    if (weight == fBitmapByteWeightCounted)
        return;
    fCache->onByteWeightChanged(weight, fBitmapByteWeightCounted);
    fBitmapByteWeightCounted = weight;
}

void TOrderBitmapCacheItem::doByteWeightClear()
{
    TLock lock(orderBitmapCacheLock());
    if (fBitmapByteWeightCounted != 0)
        fCache->onByteWeightChanged(0, fBitmapByteWeightCounted);
    fBitmapByteWeightCounted = 0;
}

// --- Leaving the cache -----------------------------------------------------

bool TOrderBitmapCacheItem::loadTaskCancel(ThreadTaskWaitMode waitMode)
{
    IThreadTaskPtr task;
    {
        TLock lock(orderBitmapCacheLock());
        if (!fLoadTask)
            return true;
        task = std::move(fLoadTask);
    }
    if (task->CancelAsk(waitMode == ttwm_wait))
        return true;
    TLock lock(orderBitmapCacheLock());
    if (fLoadTask) {
        debugTrace(QStringLiteral("TOrderBitmapCacheItem.loadTaskCancel: task renewed"));
        lock.unlock();
        return false;
    }
    fLoadTask = std::move(task);
    return false;
}

bool TOrderBitmapCacheItem::CacheDetach(ThreadTaskWaitMode waitMode)
{
    const bool stopped = loadTaskCancel(waitMode);
    // The entry is out of the cache's tables whatever the task answered: its
    // weight leaves the total now, and a build still running finds it
    // detached and drops its result.
    TLock lock(orderBitmapCacheLock());
    if (!fCacheDetached) {
        doByteWeightClear();
        fCacheDetached = true;
    }
    return stopped;
}

TOrderBitmapCacheId TOrderBitmapCacheItem::CacheKey()
{
    return {fImageSource, fBitmapWidthMax, fBitmapHeightMax, int(fBitmapMode)};
}

bool TOrderBitmapCacheItem::IsUsed()
{
    // The cache's map and the caller hold one reference each.
    TLock lock(orderBitmapCacheLock());
    return weak_from_this().use_count() > 2;
}

TImageSource* TOrderBitmapCacheItem::ImageSource()
{
    return fImageSource;
}

QString TOrderBitmapCacheItem::DbgInfo()
{
    TLock lock(orderBitmapCacheLock());
    purgeGoneNotifs();
    const long refCount = weak_from_this().use_count();
    QString info = FormatSafe(
        QStringLiteral("%dbytes(counted: %d): asked:%ux%u/%d - %s(%d) - used count: %d, notif count: %d"),
        {byteWeightLocked(), fBitmapByteWeightCounted, unsigned(fBitmapWidthMax), unsigned(fBitmapHeightMax),
         int(fBitmapMode), refCount > 2 ? QStringLiteral("USED") : QStringLiteral("free"), refCount - 1,
         fCtrlUsedCount, int(fListNotif.size())});
    if (fBitmap)
        info += QStringLiteral(" [BMP]");
    if (fBitmapSurface)
        info += QStringLiteral(" [SURF]");
    return info;
}

// --- Control claims --------------------------------------------------------

bool TOrderBitmapCacheItem::ctrlDestroyed(const IOrderBitmapNotif* ctrl)
{
    TLock lock(orderBitmapCacheLock());
    const std::size_t before = fListNotif.size();
    notifUnregisterLocked(ctrl);
    if (fListNotif.size() == before)
        return false;
    purgeGoneNotifs();
    return fListNotif.empty();
}

void TOrderBitmapCacheItem::ctrlUseStart()
{
    TLock lock(orderBitmapCacheLock());
    fCtrlUsed = false;
}

void TOrderBitmapCacheItem::ctrlUseUsed()
{
    TLock lock(orderBitmapCacheLock());
    fCtrlUsed = true;
}

bool TOrderBitmapCacheItem::ctrlUseEnd()
{
    TLock lock(orderBitmapCacheLock());
    return fCtrlUsed;
}

void TOrderBitmapCacheItem::ctrlUseInc()
{
    TLock lock(orderBitmapCacheLock());
    ++fCtrlUsedCount;
    fCtrlUsed = true;
}

void TOrderBitmapCacheItem::ctrlUseDec()
{
    {
        TLock lock(orderBitmapCacheLock());
        if (fCtrlUsedCount <= 0)
            throw EappBase(QStringLiteral("TOrderBitmapCacheItem.ctrlUseDec: invalid call"));
        if (--fCtrlUsedCount > 0)
            return;
    }
    // Nobody draws it any more: its build need not run.
    loadTaskCancel(ttwm_nowait);
}
