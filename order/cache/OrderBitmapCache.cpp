/*
 * Finds or makes the shared entry for a source, size and mode, and decides when entries leave. A
 * hash table finds an entry by key while a list keeps the order of asking, and the two change
 * together under the lock. Access trims the cache first, then looks up or adds, then records a
 * claim for the control whose pass is open. Claims are owning pointers, so a claimed entry
 * outlasts a trim. Wherever entries are dropped, they are first taken out of the tables under the
 * lock and only then detached, once it is released.
 */
#include "order/cache/OrderBitmapCache.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/cache/OrderBitmapCacheItem.h"
#include "platform/MainThread.h"

#include <QObject>
#include <algorithm>
#include <functional>

namespace {

using TLock = std::unique_lock<std::recursive_mutex>;

} // namespace

// The order of mixing counts, so 200 x 100 and 100 x 200 normally hash differently. A collision
// costs only time, since the table still compares whole keys.
std::size_t TOrderBitmapCacheIdHash::operator()(const TOrderBitmapCacheId& id) const noexcept
{
    std::size_t h = std::hash<const void*>()(id.imageSource);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>()(id.bitmapWidthMax));
    mix(std::hash<int>()(id.bitmapHeightMax));
    mix(std::hash<int>()(id.bitmapMode));
    return h;
}

// --- Proxy -----------------------------------------------------------------

TOrderBitmapCacheNotifProxy::TOrderBitmapCacheNotifProxy(QObject* component) : fComponent(component) {}

// This first test only spares a useless post; the control can still go before the posted call
// runs, so tellComponent looks again. The posted lambda owns both the proxy and the bitmap entry,
// which keeps them alive until its turn comes.
void TOrderBitmapCacheNotifProxy::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp)
{
    {
        TLock lock(orderBitmapCacheLock());
        if (fComponent.isNull())
            return;
    }
    if (platform::isMainThread()) {
        tellComponent(bmp);
        return;
    }
    // A worker only tells the control: it goes on with the next build at
    // once instead of waiting for the main thread, and the main thread tells
    // every control whose bitmap came meanwhile in one turn of its loop.
    platform::mainThreadPost([self = shared_from_this(), bmp]() {
        // No caller is left to receive an exception here, so each one ends in a trace. A cancel
        // counts as normal and goes to the debug trace only. When the main thread is told
        // directly, exceptions reach the caller instead.
        try {
            self->tellComponent(bmp);
        } catch (const ECancel& e) {
            debugTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt / notifs"), &e);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt / notifs"), &e);
        } catch (...) {
            errorTrace(QStringLiteral("TOrderCachedBitmap.onBitmapBuilt / notifs: unknown exception"));
        }
    });
}

void TOrderBitmapCacheNotifProxy::tellComponent(const std::shared_ptr<IOrderBitmap>& bmp)
{
    QObject* component;
    {
        TLock lock(orderBitmapCacheLock());
        component = fComponent.data();
    }
    // Read again on the main thread, where controls are destroyed.
    if (!component)
        return;
    // A cast across the class tree: QObject and the observer interface are unrelated bases, so
    // only a run-time cast can get from one to the other.
    auto* notif = dynamic_cast<IOrderBitmapNotif*>(component);
    if (!notif)
        throw EappBase(QStringLiteral("TOrderBitmapCacheNotifProxy.OnOrderBitmapLoaded: invalid component"));
    if (debugTraceEnabled())
        debugTrace(QStringLiteral("TOrderBitmapCacheNotifProxy.OnOrderBitmapLoaded: comp=%s(%p)"),
                   {component->objectName(), static_cast<const void*>(component)});
    // Called without the lock, so the control may take its time or ask the cache again without
    // holding up the workers.
    notif->OnOrderBitmapLoaded(bmp);
}

// Clears the pointer by hand because QPointer does so only in QObject's own destructor, when the
// derived parts of the control are already gone. A call from the wrong thread is traced and still
// carried out.
void TOrderBitmapCacheNotifProxy::onControlDestroyed()
{
    if (!platform::isMainThread()) {
        errorTrace(QStringLiteral("TOrderBitmapCacheNotifProxy.onControlDestroyed: control destroyed by another "
                                  "thread than the main thread"));
    }
    TLock lock(orderBitmapCacheLock());
    fComponent = nullptr;
}

// --- Cache -----------------------------------------------------------------

TOrderBitmapCache::TOrderBitmapCache(IMainFrame* main, TBitmapTaskServices services)
    : fMain(main)
    , fServices(std::make_shared<const TBitmapTaskServices>(std::move(services)))
{
}

// The order matters: sources are detached first so that they no longer call a cache that is going,
// then the entries are dropped, and the claims and proxies go last.
TOrderBitmapCache::~TOrderBitmapCache()
{
    // Pictures may outlive the cache (the main window frees them later).
    detachAllSources();
    try {
        ClearAll();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TOrderBitmapCache.Destroy"), &e);
    }
    // Declared outside the locked block, so that the last references are released after the lock.
    std::unordered_map<QObject*, TClaims> claims;
    std::unordered_map<QObject*, std::shared_ptr<TOrderBitmapCacheNotifProxy>> proxies;
    {
        TLock lock(orderBitmapCacheLock());
        if (!fCtrlUsedDico.empty()) {
            fatalTrace(QStringLiteral("TOrderCachedBitmap.Destroy: missing call to BitmapCacheCtrlDestroyed: %d"),
                       {int(fCtrlUsedDico.size())});
        }
        claims.swap(fCtrlUsedDico);
        proxies.swap(fCtrlNotifLst);
        for (auto& [control, proxy] : proxies)
            proxy->onControlDestroyed();
    }
    // Claimed entries are detached already; they go with their last holder.
}

IOrderBitmapPtr TOrderBitmapCache::Access(TImageSource* imageSource, int bitmapWidthMax, int bitmapHeightMax,
                                          TOrderBitmapMode bitmapMode)
{
    if (!imageSource)
        throw EappBase(QStringLiteral("TOrderBitmapCache.Access: no image source"));
    // Trimming comes before the lookup and outside the lock taken below, because CleanUp must be
    // able to let go of the lock while it detaches. The new entry is therefore not counted yet:
    // with 200 entries nothing is trimmed, a miss makes 201, and the next Access trims.
    CleanUp(false);
    // Sources that answer the same reference share their entries, since the key and the new entry
    // use it in place of the argument.
    TImageSource* ref = imageSource->GetImageCacheRef();
    const TOrderBitmapCacheId key{ref, bitmapWidthMax, bitmapHeightMax, int(bitmapMode)};
    TLock lock(orderBitmapCacheLock());
    IOrderBitmapForCachePtr item;
    if (auto it = fItems.find(key); it != fItems.end()) {
        item = it->second.item;
        // Moves the node to the most recent end without copying it, so the iterator kept in the
        // slot stays valid.
        fItemsLru.splice(fItemsLru.end(), fItemsLru, it->second.lru);
    } else {
        item = std::make_shared<TOrderBitmapCacheItem>(this, fMain, fServices, ref, bitmapWidthMax, bitmapHeightMax,
                                                       bitmapMode);
        // Runs for each new entry, so a source shown at three sizes is attached three times.
        ref->onImageCacheAttached(this);
        fItemsLru.push_back(item);
        fItems.emplace(key, TSlot{item, std::prev(fItemsLru.end())});
    }
    // Passes belong to the main thread: a worker's Access during a pass
    // claims nothing for the control.
    if (fCurrentCtrl && platform::isMainThread())
        claimLocked(item);
    return item;
}

// Precondition: the lock is held and a pass is open. A control has one claim per entry however
// often it asks: two Accesses in a pass give one ctrlUseInc and one ctrlUseUsed, to be matched by
// a single ctrlUseDec.
void TOrderBitmapCache::claimLocked(const IOrderBitmapForCachePtr& item)
{
    TClaims& claims = fCtrlUsedDico[fCurrentCtrl];
    if (claims.contains(item.get())) {
        item->ctrlUseUsed();
        return;
    }
    claims.emplace(item.get(), item);
    item->ctrlUseInc();
}

// Both limits may be reached but not passed, and two entries are kept whatever they weigh. With
// the default limits, 3 entries of 60 MiB (180 in all) call for a trim, while 2 entries of 100 MiB
// do not.
bool TOrderBitmapCache::toCleanUpLocked() const
{
    const auto count = qint64(fItems.size());
    return count > ItemCountMin && (count > fItemCountMax || fCacheSizeActual > fCacheSizeMax);
}

bool TOrderBitmapCache::ToCleanUp()
{
    TLock lock(orderBitmapCacheLock());
    return toCleanUpLocked();
}

void TOrderBitmapCache::CleanUp(bool force)
{
    TLock lock(orderBitmapCacheLock());
    // Bounds the walk to one look per entry, as held ones return to the tail. Forced on A, B, C
    // with A held: A moves, B and C are dropped, and the count is 0 before A comes up again. The
    // list is also tested for being empty, since other threads may shorten it while the lock is
    // released.
    std::size_t n = fItemsLru.size();
    int heldMoves = 0;
    while (n > 0 && !fItemsLru.empty() && (force || toCleanUpLocked())) {
        --n;
        const auto head = fItemsLru.begin();
        // Held by a control, a build or drawing code beyond the list and the
        // table: it survives, at the tail. The node moves whole, so the
        // table's place of it holds. (IsUsed's count, read here without
        // taking the lock again: every Access makes this walk while the
        // cache is over its limits, and a screen that holds hundreds of
        // entries must not keep the builds waiting meanwhile.) The held
        // entries moved, the next calls go on from the entries after them:
        // a free entry behind many held ones goes a few Accesses later.
        if (head->use_count() > 2) {
            fItemsLru.splice(fItemsLru.end(), fItemsLru, head);
            if (!force && ++heldMoves >= HeldMovesMax)
                break;
            continue;
        }
        // The local pointer takes over the list's reference, so the entry outlives its removal
        // from both tables and its key can still be read.
        IOrderBitmapForCachePtr item = std::move(*head);
        fItemsLru.erase(head);
        fItems.erase(item->CacheKey());
        // Detaching can cancel a build, so it runs without the lock; the loop then starts again
        // from whatever head the list has by now.
        lock.unlock();
        item->CacheDetach(ttwm_nowait);
        item.reset();
        lock.lock();
    }
}

void TOrderBitmapCache::memoryCleanUp()
{
    CleanUp(true);
}

void TOrderBitmapCache::ClearAll()
{
    TLruList items;
    {
        TLock lock(orderBitmapCacheLock());
        // Swapping empties the list in one step and keeps the entries alive for the detaching
        // below. Entries that controls have claimed are detached too, but live on until those
        // claims go.
        items.swap(fItemsLru);
        fItems.clear();
    }
    for (const IOrderBitmapForCachePtr& item : items)
        item->CacheDetach(ttwm_nowait);
}

int TOrderBitmapCache::GetItemCount()
{
    TLock lock(orderBitmapCacheLock());
    return int(fItems.size());
}

qint64 TOrderBitmapCache::CacheSizeActual()
{
    TLock lock(orderBitmapCacheLock());
    return fCacheSizeActual;
}

// Lowering a limit drops nothing by itself; the next CleanUp applies it. Asking for 10 MiB gives
// 32.
void TOrderBitmapCache::SetCacheSizeMax(qint64 value)
{
    TLock lock(orderBitmapCacheLock());
    fCacheSizeMax = std::max(value, CacheSizeMaxFloor);
}

void TOrderBitmapCache::SetItemCountMax(int value)
{
    TLock lock(orderBitmapCacheLock());
    fItemCountMax = std::max(value, ItemCountMaxFloor);
}

// The copies count as holders: while the caller keeps the vector, CleanUp finds these entries in
// use and passes over them.
std::vector<IOrderBitmapForCachePtr> TOrderBitmapCache::ItemsLru()
{
    TLock lock(orderBitmapCacheLock());
    return {fItemsLru.begin(), fItemsLru.end()};
}

// The total moves by the difference: a 4 MiB bitmap replaced by one of 12 adds 8. The test comes
// before the assignment, so a refused change leaves the total as it was.
void TOrderBitmapCache::onByteWeightChanged(qint64 newWeight, qint64 oldWeight)
{
    TLock lock(orderBitmapCacheLock());
    const qint64 total = fCacheSizeActual + newWeight - oldWeight;
    if (total < 0)
        throw EappBase(QStringLiteral("TOrderBitmapCache.onByteWeightChanged: invalid cache size"));
    fCacheSizeActual = total;
    if (fMain)
        fMain->OnBitmapCacheSizeChanged();
}

// --- Invalidation ----------------------------------------------------------

std::vector<IOrderBitmapForCachePtr> TOrderBitmapCache::takeSourceItems(TImageSource* src, const IOrderBitmap* except)
{
    std::vector<IOrderBitmapForCachePtr> taken;
    TLock lock(orderBitmapCacheLock());
    for (auto it = fItemsLru.begin(); it != fItemsLru.end();) {
        const IOrderBitmapForCachePtr& item = *it;
        if (item->ImageSource() != src || static_cast<const IOrderBitmap*>(item.get()) == except) {
            ++it;
            continue;
        }
        fItems.erase(item->CacheKey());
        // Copied before the erase below, because item refers to the list node that is about to go.
        taken.push_back(item);
        it = fItemsLru.erase(it);
    }
    return taken;
}

void TOrderBitmapCache::onImageSourceInvalidate(TImageSource* src, const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    for (const IOrderBitmapForCachePtr& item : takeSourceItems(src, exceptBmp.get()))
        item->CacheDetach(ttwm_nowait);
}

// Waits, unlike an invalidation, because the source is about to disappear and a build still
// reading it would be left with a dead pointer.
void TOrderBitmapCache::onImageSourceDestroyed(TImageSource* src)
{
    for (const IOrderBitmapForCachePtr& item : takeSourceItems(src, nullptr))
        item->CacheDetach(ttwm_wait);
    // Entries dropped earlier (an invalidation, an eviction) are no longer in
    // the tables, yet one of them may still be drawing the source.
    orderBitmapWaitBuildsOf(src);
}

// --- Control passes --------------------------------------------------------

void TOrderBitmapCache::controlStartUse(QObject* ctrl)
{
    TLock lock(orderBitmapCacheLock());
    // One pass at a time for the whole cache, because Access credits its claims to the single
    // current control; nested passes would mix them up.
    if (fCurrentCtrl)
        throw EappBase(QStringLiteral("TOrderBitmapCache.controlStartUse: in use"));
    fCurrentCtrl = ctrl;
    if (auto it = fCtrlUsedDico.find(ctrl); it != fCtrlUsedDico.end()) {
        for (auto& [raw, item] : it->second)
            item->ctrlUseStart();
    }
}

void TOrderBitmapCache::controlEndUse(QObject* ctrl, bool bUseCleanEnabled)
{
    std::vector<IOrderBitmapForCachePtr> released;
    {
        TLock lock(orderBitmapCacheLock());
        if (fCurrentCtrl != ctrl)
            throw EappBase(QStringLiteral("TOrderBitmapCache.controlEndUse: not in use by this control"));
        fCurrentCtrl = nullptr;
        // The pass is closed either way; without cleaning, the control keeps its earlier claims,
        // even on entries it did not ask for this time.
        if (!bUseCleanEnabled)
            return;
        auto it = fCtrlUsedDico.find(ctrl);
        if (it == fCtrlUsedDico.end())
            return;
        TClaims& claims = it->second;
        for (auto claim = claims.begin(); claim != claims.end();) {
            // True keeps the claim. The others are moved out and get their ctrlUseDec after the
            // lock is released, as losing the last user can cancel a build.
            if (claim->second->ctrlUseEnd()) {
                ++claim;
                continue;
            }
            released.push_back(std::move(claim->second));
            claim = claims.erase(claim);
        }
        if (claims.empty())
            fCtrlUsedDico.erase(it);
    }
    for (const IOrderBitmapForCachePtr& item : released)
        item->ctrlUseDec();
}

// Silences the proxy first, then takes it off the waiting lists, and only after the lock is
// released cancels builds nobody waits for and gives up the claims.
void TOrderBitmapCache::controlDestroyed(QObject* ctrl)
{
    std::shared_ptr<TOrderBitmapCacheNotifProxy> proxy;
    std::vector<IOrderBitmapForCachePtr> nobodyWaits;
    TClaims claims;
    {
        TLock lock(orderBitmapCacheLock());
        // A control that goes in the middle of its pass ends it.
        if (fCurrentCtrl == ctrl)
            fCurrentCtrl = nullptr;
        if (auto it = fCtrlNotifLst.find(ctrl); it != fCtrlNotifLst.end()) {
            proxy = std::move(it->second);
            fCtrlNotifLst.erase(it);
            proxy->onControlDestroyed();
            for (const IOrderBitmapForCachePtr& item : fItemsLru) {
                if (item->ctrlDestroyed(proxy.get()))
                    nobodyWaits.push_back(item);
            }
        }
        if (auto it = fCtrlUsedDico.find(ctrl); it != fCtrlUsedDico.end()) {
            claims.swap(it->second);
            fCtrlUsedDico.erase(it);
        }
    }
    for (const IOrderBitmapForCachePtr& item : nobodyWaits)
        item->loadTaskCancel(ttwm_nowait);
    for (auto& [raw, item] : claims)
        item->ctrlUseDec();
}

IOrderBitmapNotifPtr TOrderBitmapCache::notifProxyFor(QObject* component)
{
    TLock lock(orderBitmapCacheLock());
    // The index operator makes an empty slot for an unknown control, filled just below; later
    // calls return the same proxy, which lets an observer be found again when it unregisters.
    std::shared_ptr<TOrderBitmapCacheNotifProxy>& proxy = fCtrlNotifLst[component];
    if (!proxy)
        proxy = std::make_shared<TOrderBitmapCacheNotifProxy>(component);
    return proxy;
}

IOrderBitmapNotifPtr TOrderBitmapCache::notifProxyIfAny(QObject* component)
{
    TLock lock(orderBitmapCacheLock());
    // A plain find, so that asking about an unknown control leaves no empty slot behind.
    auto it = fCtrlNotifLst.find(component);
    return it == fCtrlNotifLst.end() ? nullptr : it->second;
}

// --- Debug dump ------------------------------------------------------------

void TOrderBitmapCache::memoryDebugDump()
{
    TLock lock(orderBitmapCacheLock());
    infoTrace(QStringLiteral("TOrderBitmapCache.memoryDebugDump: START: cache: %.3fMB (%u, %d) -----------------"),
              {double(fCacheSizeActual) / 1048576.0, unsigned(fItems.size()), fCacheSizeActual});
    // Adds up the entries' own weights afresh, to be compared with the running total printed at
    // the start.
    qint64 total = 0;
    int index = 0;
    for (const IOrderBitmapForCachePtr& item : fItemsLru) {
        total += item->BitmapByteWeight();
        infoTrace(QStringLiteral(" - bmp n°%d: %s"), {index, item->DbgInfo()});
        ++index;
    }
    infoTrace(QStringLiteral("TOrderBitmapCache.memoryDebugDump: END: calculated: %.3fMB (%u, %d) -----------------"),
              {double(total) / 1048576.0, unsigned(index), total});
}
