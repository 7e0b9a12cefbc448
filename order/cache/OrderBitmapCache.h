#pragma once
// The process-wide cache of display bitmaps. Whatever the screens show as a
// picture is asked here for a source at a maximum width and height and in a
// mode; the caller gets the shared entry at once and the bitmap is built
// later, once, on the task queue the asking control names. The cache keeps at
// most 200 entries and 160 MiB of counted bitmap memory (never fewer than 2
// entries) and drops the entries asked least recently that nobody else
// holds. Controls bracket each drawing pass; an entry that no control draws
// any more loses its pending build.
//
// The main window creates the one instance when it starts and empties it when
// it closes.
//
// Threads: one process-wide re-entrant lock (orderBitmapCacheLock) guards the
// tables, the totals, every entry and every proxy. It is never held while a
// source builds, while an entry is detached (cancelling may wait), while
// observers are told or while work waits for the main thread. Control passes
// and proxies belong to the main thread; Access may come from any thread.

#include "interfaces/main/MainBitmapCache.h"
#include "order/cache/BitmapTaskServices.h"
#include "order/cache/OrderBitmap.h"
#include "order/images/ImageSource.h"

#include <QPointer>

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class IMainFrame;

// Stands for a control in the entries' waiting lists: the control is told
// on the main thread, and only while it lives. A build on a worker posts the
// news to the main thread and goes on without waiting for it.
class TOrderBitmapCacheNotifProxy : public IOrderBitmapNotif,
                                    public std::enable_shared_from_this<TOrderBitmapCacheNotifProxy> {
public:
    explicit TOrderBitmapCacheNotifProxy(QObject* component);

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;
    // The control is gone: later notifications find nothing to call.
    void onControlDestroyed();

private:
    // Main thread: calls the control, when it still lives.
    void tellComponent(const std::shared_ptr<IOrderBitmap>& bmp);

    QPointer<QObject> fComponent;
};

class TOrderBitmapCache : public TImageCache, public IMainBitmapCache {
public:
    static constexpr qint64 CacheSizeMaxDefault = 167772160; // 160 MiB
    static constexpr int ItemCountMaxDefault = 200;
    static constexpr int ItemCountMin = 2;
    static constexpr qint64 CacheSizeMaxFloor = 33554432; // 32 MiB
    static constexpr int ItemCountMaxFloor = 2;

    explicit TOrderBitmapCache(IMainFrame* main, TBitmapTaskServices services = {});
    ~TOrderBitmapCache() override;
    TOrderBitmapCache(const TOrderBitmapCache&) = delete;
    TOrderBitmapCache& operator=(const TOrderBitmapCache&) = delete;

    // IMainBitmapCache
    IOrderBitmapPtr Access(TImageSource* imageSource, int bitmapWidthMax, int bitmapHeightMax,
                           TOrderBitmapMode bitmapMode) override;
    void controlStartUse(QObject* ctrl) override;
    void controlEndUse(QObject* ctrl, bool bUseCleanEnabled) override;
    void controlDestroyed(QObject* ctrl) override;
    void memoryCleanUp() override;
    void memoryDebugDump() override;
    void ClearAll() override;

    // TImageCache
    // Drops the source's entries, waiting for their builds to stop.
    void onImageSourceDestroyed(TImageSource* src) override;
    // Drops the source's entries except exceptBmp, without waiting.
    void onImageSourceInvalidate(TImageSource* src, const std::shared_ptr<IOrderBitmap>& exceptBmp) override;

    // True when the cache is over its limits.
    bool ToCleanUp();
    // Drops least recently asked free entries while over the limits, or
    // every free entry when forced; held entries move to the tail. Unforced,
    // it moves at most HeldMovesMax held entries a call: a list that holds
    // hundreds of entries over the limits would otherwise have every Access
    // walk them all under the cache's lock.
    void CleanUp(bool force);
    static constexpr int HeldMovesMax = 32;
    int GetItemCount();
    qint64 CacheSizeActual();
    // Raised to their floors (32 MiB; 2 entries).
    void SetCacheSizeMax(qint64 value);
    void SetItemCountMax(int value);
    // The entries from the least to the most recently asked (tests, dump).
    std::vector<IOrderBitmapForCachePtr> ItemsLru();

    // Entries' side, under the lock: adds new - old to the counted total.
    void onByteWeightChanged(qint64 newWeight, qint64 oldWeight);
    // The proxy that stands for the control, made on first need; under the lock.
    IOrderBitmapNotifPtr notifProxyFor(QObject* component);
    IOrderBitmapNotifPtr notifProxyIfAny(QObject* component);

private:
    using TLruList = std::list<IOrderBitmapForCachePtr>;
    struct TSlot {
        IOrderBitmapForCachePtr item;
        TLruList::iterator lru;
    };
    using TClaims = std::unordered_map<IOrderBitmapForCache*, IOrderBitmapForCachePtr>;

    bool toCleanUpLocked() const;
    void claimLocked(const IOrderBitmapForCachePtr& item);
    // Takes the source's entries (except one) out of the tables.
    std::vector<IOrderBitmapForCachePtr> takeSourceItems(TImageSource* src, const IOrderBitmap* except);

    std::unordered_map<TOrderBitmapCacheId, TSlot, TOrderBitmapCacheIdHash> fItems;
    TLruList fItemsLru;
    qint64 fCacheSizeActual = 0;
    qint64 fCacheSizeMax = CacheSizeMaxDefault;
    int fItemCountMax = ItemCountMaxDefault;
    IMainFrame* fMain;
    std::shared_ptr<const TBitmapTaskServices> fServices;
    QObject* fCurrentCtrl = nullptr;
    std::unordered_map<QObject*, TClaims> fCtrlUsedDico;
    std::unordered_map<QObject*, std::shared_ptr<TOrderBitmapCacheNotifProxy>> fCtrlNotifLst;
};
