#pragma once
// One entry of the bitmap cache: the bitmap of one source at one asked size
// and mode. It is built once, on the task queue of the first control that
// asks (or at once when forced), then moves between its two representations
// as its users ask; the observers that waited are told when the build ends.
//
// States: new (nothing built, no task) -> waiting (build task queued) ->
// building -> loaded; a handled failure goes back to new with the observers
// told; detached is final (the entry left the cache; its weight no longer
// counts; builds and loads answer ECancel).
//
// Threads: every field is guarded by the cache's process-wide lock, which is
// never held while the source builds, while a task is cancelled, while the
// observers are told or while work waits for the main thread.

#include "order/cache/BitmapTaskServices.h"
#include "order/cache/OrderBitmap.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IMainFrame;
class TOrderBitmapCache;

// The process-wide lock of the cache, its entries and its proxies.
std::recursive_mutex& orderBitmapCacheLock();

// Waits until no entry's build is drawing the source on another thread. An
// entry dropped from the cache (invalidated, evicted, cleared) may still be
// drawing its source: a source about to go waits here for those too.
void orderBitmapWaitBuildsOf(const TImageSource* src);

class TOrderBitmapCacheItem : public IOrderBitmapForCache,
                              public std::enable_shared_from_this<TOrderBitmapCacheItem> {
public:
    TOrderBitmapCacheItem(TOrderBitmapCache* cache, IMainFrame* main,
                          std::shared_ptr<const TBitmapTaskServices> services, TImageSource* imageSource,
                          int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode);
    ~TOrderBitmapCacheItem() override;

    // IOrderBitmap
    bool IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, const IOrderBitmapNotifPtr& notif,
                        bool bForceLoad) override;
    bool IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, QObject* control, bool bForceLoad) override;
    bool IsBitmapLoaded() override;
    bool IsBitmapSurfaceLoaded() override;
    std::shared_ptr<IOrderBitmapSurface> BitmapSurface() override;
    std::shared_ptr<IOrderBitmap2D> Bitmap() override;
    void NotifUnregister(const IOrderBitmapNotifPtr& notif) override;
    void NotifUnregister(QObject* control) override;

    // IOrderBitmapForCache
    qint64 BitmapByteWeight() override;
    bool CacheDetach(ThreadTaskWaitMode waitMode) override;
    TOrderBitmapCacheId CacheKey() override;
    bool IsUsed() override;
    QString DbgInfo() override;
    void onBitmapBuild() override;
    TImageSource* ImageSource() override;
    bool ctrlDestroyed(const IOrderBitmapNotif* ctrl) override;
    void ctrlUseStart() override;
    void ctrlUseUsed() override;
    bool ctrlUseEnd() override;
    void ctrlUseDec() override;
    void ctrlUseInc() override;
    bool loadTaskCancel(ThreadTaskWaitMode waitMode) override;

    // Observers waiting (those still alive); for tests and the dump.
    int NotifCount();
    bool IsDetached();

private:
    // An observer held weakly; id tells it apart even once it is gone.
    struct TNotifRef {
        std::weak_ptr<IOrderBitmapNotif> ref;
        const IOrderBitmapNotif* id;
    };

    bool isLoadedLocked() const { return fBitmapSurface || fBitmap; }
    bool isBitmapLoadedInner(TThreadTaskQueueBase* taskQueue, const IOrderBitmapNotifPtr& notif, bool bForceLoad);
    void queueBuild(TThreadTaskQueueBase* taskQueue);
    void notifRegister(const IOrderBitmapNotifPtr& notif);
    void notifUnregisterLocked(const IOrderBitmapNotif* id);
    void purgeGoneNotifs();
    void onBitmapBuilt(QImage surface, std::unique_ptr<TQDRbitmap> bitmap, bool errorHandled);
    bool onBitmapBuildError(const std::exception& e);
    qint64 byteWeightLocked() const;
    void doByteWeightChanged();
    void doByteWeightClear();

    TOrderBitmapCache* fCache;
    IMainFrame* fMain;
    std::shared_ptr<const TBitmapTaskServices> fServices;
    TImageSource* fImageSource;
    int fBitmapWidthMax;
    int fBitmapHeightMax;
    TOrderBitmapMode fBitmapMode;
    std::shared_ptr<IOrderBitmapSurface> fBitmapSurface;
    std::shared_ptr<IOrderBitmap2D> fBitmap;
    qint64 fBitmapByteWeightCounted = 0;
    IThreadTaskPtr fLoadTask;
    std::vector<TNotifRef> fListNotif;
    bool fCacheDetached = false;
    bool fInBitmapBuild = false;
    std::thread::id fBuildThread;
    bool fCtrlUsed = false;
    int fCtrlUsedCount = 0;
};
