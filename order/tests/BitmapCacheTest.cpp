/*
 * Checks, almost wholly on one thread, which entries a TOrderBitmapCache keeps, when they are
 * loaded and what they weigh. A test asks for an entry by source, size and mode, then either
 * forces the build in its own thread or passes a counting queue whose tasks wait for ProcessAll,
 * so that the state between asking and building can be examined. Fake sources count their builds,
 * fake observers and controls their calls. The cache, the main frame and the sources point at one
 * another, so the order in which they are made, emptied and destroyed matters throughout.
 */
#include "BitmapCacheFixture.h"

#include "order/cache/OrderBitmapCacheItem.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BitmapCache : public ::testing::Test {
protected:
    BitmapCache()
    {
        cache = std::make_shared<TOrderBitmapCache>(&main);
        main.SetBitmapCache(cache);
    }
    ~BitmapCache() override
    {
        // Both steps run before any member is destroyed, so the entries are dropped while the
        // sources and the main frame they may refer to still exist.
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    // Gives null if the object behind the pointer is of another type, and the callers do not check
    // for it. The raw pointer owns nothing: the entry must be held elsewhere while it is used.
    IOrderBitmapForCache* item(const IOrderBitmapPtr& bmp) { return dynamic_cast<IOrderBitmapForCache*>(bmp.get()); }
    TOrderBitmapCacheItem* entry(const IOrderBitmapPtr& bmp) { return dynamic_cast<TOrderBitmapCacheItem*>(bmp.get()); }
    // With no queue and no observer, the third argument makes the entry build in the calling
    // thread. The answer is whether a bitmap is there afterwards; a failed build gives false, not
    // an exception.
    bool forceLoad(const IOrderBitmapPtr& bmp) { return bmp->IsBitmapLoaded(nullptr, IOrderBitmapNotifPtr(), true); }

    // Declared first and so destroyed last: the cache is constructed with its address.
    TFakeMainFrame main;
    std::shared_ptr<TOrderBitmapCache> cache;
    // Sources after the cache: they leave it when they are destroyed.
    TFakeBitmapSource source;
    TFakeBitmapSource other;
};

// --- The key ----------------------------------------------------------------

TEST_F(BitmapCache, SameKeyGivesSameEntryAndAnyOtherFieldANewOne)
{
    const IOrderBitmapPtr first = cache->Access(&source, 200, 100, obm_sizeMax);
    EXPECT_EQ(cache->Access(&source, 200, 100, obm_sizeMax), first);
    EXPECT_EQ(cache->GetItemCount(), 1);

    // One set of arguments for Access. Cut to 16 bits, 200 + 65536 = 65736 would become 200 again,
    // 65536 would become 0, and -1 and 65535 would both become 0xFFFF, so each of these pairs
    // shows whether the key compares sizes in full.
    struct TKey {
        TImageSource* src;
        int w;
        int h;
        TOrderBitmapMode mode;
    };
    // Sizes that a 16-bit key would fold onto (200, 100) or onto each other.
    const TKey others[] = {
        {&other, 200, 100, obm_sizeMax},          {&source, 201, 100, obm_sizeMax},
        {&source, 200, 101, obm_sizeMax},         {&source, 200, 100, obm_sizeMinForCrop},
        {&source, 200 + 65536, 100, obm_sizeMax}, {&source, 200, 100 + 65536, obm_sizeMax},
        {&source, 0, 0, obm_sizeMax},             {&source, 65536, 65536, obm_sizeMax},
        {&source, -1, 100, obm_sizeMax},          {&source, 65535, 100, obm_sizeMax},
    };
    // Holding every entry keeps its address in use. Were an earlier one freed, a new entry could
    // land at the same address and the pointer comparison would mean nothing.
    std::vector<IOrderBitmapPtr> seen{first};
    for (const TKey& key : others) {
        const IOrderBitmapPtr bmp = cache->Access(key.src, key.w, key.h, key.mode);
        for (const IOrderBitmapPtr& earlier : seen)
            EXPECT_NE(bmp, earlier) << key.w << "x" << key.h << " mode " << key.mode;
        seen.push_back(bmp);
    }
    // Ten other keys and the first one: 11 entries, so none was merged and none was dropped.
    EXPECT_EQ(cache->GetItemCount(), int(std::size(others)) + 1);
}

TEST_F(BitmapCache, TwoSizesOfOnePictureNeverShareABitmap)
{
    const IOrderBitmapPtr small = cache->Access(&source, 100, 80, obm_sizeMax);
    // 65636 has the same low 16 bits as 100. This entry is never loaded, so if it reports a bitmap
    // below, it can only have come from the small one.
    const IOrderBitmapPtr large = cache->Access(&source, 100 + 65536, 80, obm_sizeMax);
    ASSERT_TRUE(forceLoad(small));
    EXPECT_FALSE(large->IsBitmapLoaded());
    EXPECT_EQ(small->BitmapSurface()->GetWidth(), 100);
}

TEST_F(BitmapCache, BrokenPictureIsFiledUnderItsPlaceholder)
{
    TFakeBitmapSource placeholder;
    // Access files an entry under the source's placeholder when there is one, so two broken
    // pictures with a common placeholder share one entry, and asking for the placeholder itself
    // finds it too.
    source.placeholder = &placeholder;
    other.placeholder = &placeholder;
    const IOrderBitmapPtr broken = cache->Access(&source, 50, 50, obm_sizeMax);
    EXPECT_EQ(cache->Access(&other, 50, 50, obm_sizeMax), broken);
    EXPECT_EQ(cache->Access(&placeholder, 50, 50, obm_sizeMax), broken);
    EXPECT_EQ(item(broken)->ImageSource(), &placeholder);
    EXPECT_EQ(placeholder.Cache(), cache.get());
    // Only the source that the entry is filed under is tied to the cache; the broken one stays
    // unattached.
    EXPECT_EQ(source.Cache(), nullptr);
    // The placeholder is local and dies before the fixture's sources, so the entry goes first and
    // then the pointers to it are cleared.
    cache->ClearAll();
    source.placeholder = nullptr;
    other.placeholder = nullptr;
}

// --- Hits, loads and representations -----------------------------------------

TEST_F(BitmapCache, HitReturnsTheSameBitmapWithoutALoad)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 64, 48, obm_sizeMax);
    ASSERT_TRUE(forceLoad(bmp));
    // This copy shares its pixel buffer with the entry and keeps it alive, so a rebuilt picture
    // could not reuse the address that is compared below.
    const QImage first = bmp->BitmapSurface()->Data();
    ASSERT_EQ(source.builds.load(), 1);

    const IOrderBitmapPtr again = cache->Access(&source, 64, 48, obm_sizeMax);
    EXPECT_EQ(again, bmp);
    EXPECT_TRUE(again->IsBitmapLoaded());
    // Forcing an entry that is already loaded answers yes without another build; the count below
    // stays at 1.
    EXPECT_TRUE(forceLoad(again));
    EXPECT_EQ(again->BitmapSurface()->Data().constBits(), first.constBits());
    EXPECT_EQ(source.builds.load(), 1);
}

TEST_F(BitmapCache, ForcedLoadWithoutQueueBuildsAtOnceOnAnyThread)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 30, 20, obm_sizeMax);
    bool loaded = false;
    std::thread worker([&]() { loaded = forceLoad(bmp); });
    // The join comes before the flag is read, so the worker's write to it is complete and visible
    // here.
    worker.join();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(bmp->IsBitmapSurfaceLoaded());
    EXPECT_EQ(bmp->BitmapSurface()->GetWidth(), 30);
    EXPECT_EQ(source.builds.load(), 1);
}

TEST_F(BitmapCache, SwitchingRepresentationCountsTheWeightAgain)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 64, 48, obm_sizeMax);
    ASSERT_TRUE(forceLoad(bmp));
    const qint64 surfaceWeight = cache->CacheSizeActual();
    EXPECT_EQ(surfaceWeight, item(bmp)->BitmapByteWeight());
    // Four bytes a pixel make 64 * 48 * 4 = 12288. It is a lower bound, as an entry may count more
    // than its bare pixels.
    EXPECT_GE(surfaceWeight, 64 * 48 * 4);

    // An entry holds one representation at a time. Asking for the drawable replaces the surface,
    // and the cache must take the old weight off its total and add the new one.
    const std::shared_ptr<IOrderBitmap2D> drawable = bmp->Bitmap();
    EXPECT_FALSE(bmp->IsBitmapSurfaceLoaded());
    EXPECT_TRUE(bmp->IsBitmapLoaded());
    EXPECT_EQ(drawable->GetWidth(), 64);
    // A second request in the same form returns the same object instead of converting again.
    EXPECT_EQ(bmp->Bitmap(), drawable);
    EXPECT_EQ(cache->CacheSizeActual(), item(bmp)->BitmapByteWeight());
    EXPECT_NE(cache->CacheSizeActual(), surfaceWeight);

    // Converting back must restore the pixels and exactly the first weight; a total that only ever
    // added would be too high by now.
    const std::shared_ptr<IOrderBitmapSurface> surface = bmp->BitmapSurface();
    EXPECT_TRUE(bmp->IsBitmapSurfaceLoaded());
    EXPECT_EQ(surface->Data().pixel(3, 3), QColor(0x33, 0x66, 0x99).rgb());
    EXPECT_EQ(cache->CacheSizeActual(), surfaceWeight);
}

// Asking for a bitmap never starts a build: both forms throw until a load has succeeded, and an
// unloaded entry adds nothing to the total.
TEST_F(BitmapCache, UnloadedEntryRefusesItsBitmap)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    EXPECT_THROW(bmp->Bitmap(), EappBase);
    EXPECT_THROW(bmp->BitmapSurface(), EappBase);
    EXPECT_EQ(cache->CacheSizeActual(), 0);
}

// --- Limits and clean-up --------------------------------------------------------

TEST_F(BitmapCache, OverTheByteLimitDropsLeastRecentlyAskedFreeEntriesDownToTwo)
{
    // Three free entries of 60 MiB each: over 160 MiB.
    std::vector<std::unique_ptr<TFakeBitmapSource>> big;
    for (int i = 0; i < 3; ++i) {
        // 4096 * 3840 * 4 bytes are 60 MiB. Asking for 0 x 0 leaves the picture at its own size,
        // and since the returned pointer is not kept, the entry is free as soon as it is loaded.
        big.push_back(std::make_unique<TFakeBitmapSource>(QSize(4096, 3840)));
        big.back()->fillPixels = false;
        ASSERT_TRUE(forceLoad(cache->Access(big.back().get(), 0, 0, obm_sizeMax)));
    }
    // The third load takes the total to 180 MiB and still nothing goes: finishing a build does not
    // clean up, the next Access does.
    EXPECT_EQ(cache->GetItemCount(), 3);
    EXPECT_GT(cache->CacheSizeActual(), TOrderBitmapCache::CacheSizeMaxDefault);
    EXPECT_TRUE(cache->ToCleanUp());

    // Dropping one entry takes 180 MiB down to 120, which is within the limit, so the walk stops
    // there.
    const IOrderBitmapPtr small = cache->Access(&source, 10, 10, obm_sizeMax);
    // The oldest went; two 60 MiB entries fit, then the new one came.
    EXPECT_EQ(cache->GetItemCount(), 3);
    const auto lru = cache->ItemsLru();
    EXPECT_EQ(lru[0]->ImageSource(), big[1].get());
    EXPECT_EQ(lru[1]->ImageSource(), big[2].get());
    EXPECT_EQ(lru[2]->ImageSource(), &source);
    // The small entry was asked for but not loaded, so it weighs nothing yet.
    EXPECT_EQ(cache->CacheSizeActual(), lru[0]->BitmapByteWeight() + lru[1]->BitmapByteWeight());
    cache->ClearAll();
}

TEST_F(BitmapCache, TwoEntriesStayWhateverTheirSize)
{
    cache->SetCacheSizeMax(0); // raised to its floor, 32 MiB
    std::vector<std::unique_ptr<TFakeBitmapSource>> big;
    for (int i = 0; i < 2; ++i) {
        // 4096 * 4096 * 4 bytes are 64 MiB, so the two entries together weigh 128 MiB, four times
        // the limit in force.
        big.push_back(std::make_unique<TFakeBitmapSource>(QSize(4096, 4096)));
        big.back()->fillPixels = false;
        ASSERT_TRUE(forceLoad(cache->Access(big.back().get(), 0, 0, obm_sizeMax)));
    }
    EXPECT_GT(cache->CacheSizeActual(), TOrderBitmapCache::CacheSizeMaxFloor);
    // With only two entries left the byte limit no longer calls for a clean-up, so one huge
    // picture cannot empty the cache.
    EXPECT_FALSE(cache->ToCleanUp());
    cache->CleanUp(false);
    EXPECT_EQ(cache->GetItemCount(), 2);
    cache->ClearAll();
    EXPECT_EQ(cache->CacheSizeActual(), 0);
}

TEST_F(BitmapCache, HeldEntrySurvivesCleanUpAtTheTail)
{
    cache->SetItemCountMax(2);
    TFakeBitmapSource third;
    const IOrderBitmapPtr held = cache->Access(&source, 10, 10, obm_sizeMax);
    cache->Access(&other, 10, 10, obm_sizeMax);
    cache->Access(&third, 10, 10, obm_sizeMax);
    // Three entries despite a limit of two: the limit is checked before an entry is added, so the
    // third Access still found the cache within it.
    ASSERT_EQ(cache->GetItemCount(), 3);

    // The list starts as source, other, third. The held source moves behind third, other is
    // dropped, and the count of two ends the walk.
    cache->CleanUp(false);
    // The held head was rotated to the tail; the free one after it went.
    const auto lru = cache->ItemsLru();
    ASSERT_EQ(lru.size(), 2u);
    EXPECT_EQ(lru[0]->ImageSource(), &third);
    EXPECT_EQ(lru[1].get(), item(held));
    EXPECT_FALSE(entry(held)->IsDetached());
}

// A bounded walk keeps one clean-up short when many entries are held. What it must not do is start
// over at the same held entries each time, or a free one behind them would never be reached.
TEST_F(BitmapCache, ManyHeldEntriesMoveAFewAtATimeAndAFreeOneBehindThemStillGoes)
{
    cache->SetItemCountMax(2);
    constexpr int heldCount = 100;
    std::vector<std::unique_ptr<TFakeBitmapSource>> sources;
    std::vector<IOrderBitmapPtr> held;
    for (int i = 0; i < heldCount; ++i) {
        sources.push_back(std::make_unique<TFakeBitmapSource>(QSize(32, 32)));
        held.push_back(cache->Access(sources.back().get(), 10, 10, obm_sizeMax));
    }
    TFakeBitmapSource freed;
    cache->Access(&freed, 10, 10, obm_sizeMax); // nobody keeps it
    // Place counted from the head of the list, where the walk starts, or -1 once the entry has
    // gone.
    const auto placeOfFreed = [&]() {
        const auto lru = cache->ItemsLru();
        for (size_t i = 0; i < lru.size(); ++i)
            if (lru[i]->ImageSource() == &freed)
                return int(i);
        return -1;
    };
    ASSERT_EQ(placeOfFreed(), heldCount);

    // Each call moves a bounded number of held entries from the head.
    cache->CleanUp(false);
    // Each held entry moved from the head to the tail brings the free one a single place forward.
    EXPECT_EQ(placeOfFreed(), heldCount - TOrderBitmapCache::HeldMovesMax);
    int calls = 1;
    // The cap on the calls makes a walk that gets nowhere fail the check below instead of looping
    // for ever.
    while (placeOfFreed() >= 0 && calls < heldCount) {
        cache->CleanUp(false);
        ++calls;
    }
    // The division is rounded up, because the call that moves the last few held entries also
    // reaches the free one. With a bound of 16, for example, six calls leave it at place 4 and the
    // seventh drops it: (100 + 15) / 16 = 7.
    EXPECT_EQ(calls, (heldCount + TOrderBitmapCache::HeldMovesMax - 1) / TOrderBitmapCache::HeldMovesMax);
    // Far above the limit of two, yet all that remain are held, and held entries are never dropped
    // by a clean-up.
    EXPECT_EQ(cache->GetItemCount(), heldCount);
    for (const IOrderBitmapPtr& bmp : held)
        EXPECT_FALSE(entry(bmp)->IsDetached());

    // Forced, the walk goes through them all at once.
    TFakeBitmapSource freedToo;
    cache->Access(&freedToo, 10, 10, obm_sizeMax);
    cache->memoryCleanUp();
    EXPECT_EQ(cache->GetItemCount(), heldCount);
    held.clear();
    cache->ClearAll();
}

// Unlike a clean-up driven by the limits, this one works when no limit is passed and does not
// spare the last two entries: only held ones stay.
TEST_F(BitmapCache, MemoryCleanUpDropsEveryFreeEntryUnderTheLimits)
{
    const IOrderBitmapPtr held = cache->Access(&source, 10, 10, obm_sizeMax);
    cache->Access(&source, 20, 20, obm_sizeMax);
    cache->Access(&other, 10, 10, obm_sizeMax);
    ASSERT_FALSE(cache->ToCleanUp());
    cache->memoryCleanUp();
    EXPECT_EQ(cache->GetItemCount(), 1);
    EXPECT_EQ(cache->ItemsLru().front().get(), item(held));
}

TEST_F(BitmapCache, FloodKeepsTheLimitsAndDropsOnlyFreeEntries)
{
    std::vector<std::unique_ptr<TFakeBitmapSource>> sources;
    for (int i = 0; i < 40; ++i)
        sources.push_back(std::make_unique<TFakeBitmapSource>(QSize(32, 32)));
    std::vector<IOrderBitmapPtr> held;
    for (int round = 0; round < 3000; ++round) {
        TFakeBitmapSource* src = sources[round % sources.size()].get();
        // Sources repeat every 40 rounds and widths every 97, so a pair comes back only after 40 *
        // 97 = 3880 rounds. Within 3000 rounds every request is therefore a new key and adds an
        // entry.
        const IOrderBitmapPtr bmp = cache->Access(src, 8 + round % 97, 8, obm_sizeMax);
        // Loading one entry in three mixes entries with and without weight among those that are
        // dropped.
        if (round % 3 == 0) {
            ASSERT_TRUE(forceLoad(bmp));
        }
        // Rounds 0, 250 and so on up to 2750: twelve entries stay held while thousands pass
        // through.
        if (round % 250 == 0)
            held.push_back(bmp);
        // The clean-up runs before the new entry is added.
        ASSERT_LE(cache->GetItemCount(), TOrderBitmapCache::ItemCountMaxDefault + 1);
    }
    for (const IOrderBitmapPtr& bmp : held)
        EXPECT_FALSE(entry(bmp)->IsDetached());
    // The cache keeps a running total. Adding up the entries that are left shows whether some load
    // or removal was missed or counted twice.
    qint64 counted = 0;
    for (const IOrderBitmapForCachePtr& bmp : cache->ItemsLru())
        counted += bmp->BitmapByteWeight();
    EXPECT_EQ(cache->CacheSizeActual(), counted);
    cache->ClearAll();
    EXPECT_EQ(cache->CacheSizeActual(), 0);
}

// --- Invalidation ---------------------------------------------------------------

TEST_F(BitmapCache, InvalidationDropsExactlyWhatItNames)
{
    const IOrderBitmapPtr a1 = cache->Access(&source, 10, 10, obm_sizeMax);
    const IOrderBitmapPtr a2 = cache->Access(&source, 20, 20, obm_sizeMax);
    const IOrderBitmapPtr kept = cache->Access(&source, 30, 30, obm_sizeMax);
    const IOrderBitmapPtr b1 = cache->Access(&other, 10, 10, obm_sizeMax);
    ASSERT_TRUE(forceLoad(a1));
    ASSERT_TRUE(forceLoad(b1));

    // The argument names the one entry to spare; every other entry of this source goes, and
    // entries of other sources are not touched.
    source.CacheInvalidate(kept);
    EXPECT_EQ(cache->GetItemCount(), 2);
    EXPECT_TRUE(entry(a1)->IsDetached());
    EXPECT_TRUE(entry(a2)->IsDetached());
    EXPECT_FALSE(entry(kept)->IsDetached());
    EXPECT_FALSE(entry(b1)->IsDetached());
    // The spared entry was never loaded, so the whole weight left is that of b1.
    EXPECT_EQ(cache->CacheSizeActual(), item(b1)->BitmapByteWeight());
    // Whoever holds a dropped entry keeps its bitmap; a new one is made.
    EXPECT_TRUE(a1->IsBitmapLoaded());
    EXPECT_NE(cache->Access(&source, 10, 10, obm_sizeMax), a1);
}

TEST_F(BitmapCache, DestroyedSourceTakesEveryEntryOfItAlong)
{
    auto doomed = std::make_unique<TFakeBitmapSource>();
    std::vector<IOrderBitmapPtr> entries;
    for (int i = 1; i <= 5; ++i)
        entries.push_back(cache->Access(doomed.get(), i, i, obm_sizeMax));
    cache->Access(&other, 10, 10, obm_sizeMax);
    // Destroying the source removes its entries from the cache even though the test holds them.
    // They live on detached, and must not draw from the source any more.
    doomed.reset();
    EXPECT_EQ(cache->GetItemCount(), 1);
    for (const IOrderBitmapPtr& bmp : entries)
        EXPECT_TRUE(entry(bmp)->IsDetached());
    // A detached entry answers no.
    EXPECT_FALSE(forceLoad(entries.front()));
}

TEST_F(BitmapCache, SourceThatOutlivesTheCacheNoLongerCallsIt)
{
    auto survivor = std::make_unique<TFakeBitmapSource>();
    // A second cache, not registered with the main frame, so that it can be freed while the
    // fixture's own lives on.
    auto ownCache = std::make_shared<TOrderBitmapCache>(&main);
    IOrderBitmapPtr bmp = ownCache->Access(survivor.get(), 8, 8, obm_sizeMax);
    ASSERT_EQ(survivor->Cache(), ownCache.get());
    // The test lets go of the entry first, so that freeing the cache leaves nothing behind that
    // belongs to it.
    bmp.reset();
    ownCache.reset();
    // The cache clears the source's pointer to it as it goes. That null is what the two calls
    // below rely on.
    EXPECT_EQ(survivor->Cache(), nullptr);
    // Invalidating and destroying the source must not reach the freed cache.
    survivor->CacheInvalidate(nullptr);
    survivor.reset();
}

// --- Queued builds and observers --------------------------------------------------

TEST_F(BitmapCache, AskingAgainWhileTheTaskWaitsPromotesItAndQueuesNothingNew)
{
    TCountingQueue queue(&main);
    auto notif = std::make_shared<TFakeBitmapNotif>();
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    // The first request queues the build and lists the observer. The second finds the task still
    // waiting, moves it up and does not list the same observer again.
    EXPECT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));
    EXPECT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));
    EXPECT_EQ(queue.addCalls.load(), 1);
    EXPECT_EQ(queue.promotions.load(), 1);
    EXPECT_EQ(entry(bmp)->NotifCount(), 1);

    EXPECT_EQ(queue.ProcessAll(), 1);
    EXPECT_EQ(source.builds.load(), 1);
    EXPECT_EQ(notif->calls.load(), 1);
    EXPECT_TRUE(bmp->IsBitmapLoaded(&queue, notif, false));
    EXPECT_EQ(queue.addCalls.load(), 1);
}

TEST_F(BitmapCache, BuildThatEndsWhileUrgentWorkWaitsIsRetriedAndToldOnce)
{
    TCountingQueue queue(&main);
    auto notif = std::make_shared<TFakeBitmapNotif>();
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));

    // The build runs to its end, but with urgent work waiting its result is discarded and the task
    // goes back into the queue. ProcessAll is limited to one task, as the build would give way
    // again for as long as the flag is set.
    queue.forceHighPriority = true;
    queue.ProcessAll(1);
    EXPECT_EQ(source.builds.load(), 1);
    EXPECT_FALSE(bmp->IsBitmapLoaded());
    EXPECT_EQ(notif->calls.load(), 0);
    EXPECT_TRUE(queue.HasTasks());

    queue.forceHighPriority = false;
    queue.ProcessAll();
    EXPECT_EQ(source.builds.load(), 2);
    EXPECT_TRUE(bmp->IsBitmapLoaded());
    // Two builds but one notification: the discarded try must not tell the observer, who would
    // find the entry unloaded.
    EXPECT_EQ(notif->calls.load(), 1);
}

TEST_F(BitmapCache, GoneObserverIsNeverCalled)
{
    TCountingQueue queue(&main);
    auto notif = std::make_shared<TFakeBitmapNotif>();
    std::weak_ptr<TFakeBitmapNotif> watch = notif;
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));
    // The entry refers to its observers weakly, so being listed does not keep one alive. The build
    // goes on and loads the entry all the same.
    notif.reset();
    EXPECT_TRUE(watch.expired());
    queue.ProcessAll();
    EXPECT_TRUE(bmp->IsBitmapLoaded());
}

TEST_F(BitmapCache, HandledFailureTellsTheWaitingControlsWithTheEntryUnloaded)
{
    TCountingQueue queue(&main);
    source.onBuild = []() { throw EappBase(QStringLiteral("unreadable picture")); };
    // The source deals with the error itself, so the queue records none. The observer is still
    // told, otherwise it would wait for a bitmap that is not coming.
    source.handleErrors = true;
    auto notif = std::make_shared<TFakeBitmapNotif>();
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));
    queue.ProcessAll();
    EXPECT_EQ(source.loadErrors.load(), 1);
    EXPECT_EQ(notif->calls.load(), 1);
    EXPECT_FALSE(bmp->IsBitmapLoaded());
    EXPECT_TRUE(queue.Errors().isEmpty());
}

// Here the source does not handle the error: it ends up in the queue's list, and the observer is
// not told.
TEST_F(BitmapCache, UnhandledFailureLeavesTheEntryUnloadedAndReachesTheQueue)
{
    TCountingQueue queue(&main);
    source.onBuild = []() { throw EappBase(QStringLiteral("unreadable picture")); };
    auto notif = std::make_shared<TFakeBitmapNotif>();
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, notif, false));
    queue.ProcessAll();
    EXPECT_EQ(notif->calls.load(), 0);
    EXPECT_FALSE(bmp->IsBitmapLoaded());
    EXPECT_EQ(queue.Errors(), QStringList{QStringLiteral("unreadable picture")});
    // The forced form answers no instead of raising.
    EXPECT_FALSE(forceLoad(bmp));
}

// --- Controls -------------------------------------------------------------------

TEST_F(BitmapCache, WaitingControlIsToldOnTheMainThread)
{
    TCountingQueue queue(&main);
    TFakeBitmapControl control;
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    // The control asks twice and is listed once, so a single call reaches it.
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, &control, false));
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, &control, false));
    queue.ProcessAll();
    const auto calls = control.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].onMainThread);
    EXPECT_EQ(calls[0].bmp, bmp);
    // The control is local to the test, so the cache has to forget it before it is destroyed.
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCache, DestroyedControlIsUnlistedAndBuildsNobodyWaitsForAreCancelled)
{
    TCountingQueue queue(&main);
    TFakeBitmapSource third;
    auto control = std::make_unique<TFakeBitmapControl>();
    auto notif = std::make_shared<TFakeBitmapNotif>();
    const IOrderBitmapPtr a = cache->Access(&source, 10, 10, obm_sizeMax);
    const IOrderBitmapPtr b = cache->Access(&other, 10, 10, obm_sizeMax);
    const IOrderBitmapPtr c = cache->Access(&third, 10, 10, obm_sizeMax);
    for (const IOrderBitmapPtr& bmp : {a, b, c})
        ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, control.get(), false));
    // Someone else waits for c too.
    ASSERT_FALSE(c->IsBitmapLoaded(&queue, notif, false));

    // One call takes the control off all three entries. Those for source and other are left with
    // no one waiting and their queued builds are cancelled; the third has another observer and is
    // still built.
    cache->controlDestroyed(control.get());
    control.reset();
    EXPECT_EQ(entry(a)->NotifCount(), 0);
    EXPECT_EQ(entry(b)->NotifCount(), 0);
    EXPECT_EQ(entry(c)->NotifCount(), 1);

    queue.ProcessAll();
    EXPECT_EQ(source.builds.load(), 0);
    EXPECT_EQ(other.builds.load(), 0);
    EXPECT_EQ(third.builds.load(), 1);
    EXPECT_EQ(notif->calls.load(), 1);
}

// Without controlDestroyed nothing is cancelled: the build runs and loads the entry, and only the
// call to the dead control is left out.
TEST_F(BitmapCache, ControlThatDiesWithoutTellingIsNeverCalled)
{
    TCountingQueue queue(&main);
    auto control = std::make_unique<TFakeBitmapControl>();
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, control.get(), false));
    control.reset();
    queue.ProcessAll();
    EXPECT_TRUE(bmp->IsBitmapLoaded());
}

TEST_F(BitmapCache, PassesClaimEntriesAndUnclaimedBuildsAreCancelled)
{
    TCountingQueue queue(&main);
    TFakeBitmapControl control;
    // Between start and end, entries asked for through the main frame are claimed for this
    // control. Ending with true releases the claims on entries that were not asked for in that
    // pass; both were here, so both claims stay.
    main.BitmapCacheCtrlStartUse(&control);
    const IOrderBitmapPtr a = main.BitmapCache(&source, 10, 10, obm_sizeMax);
    const IOrderBitmapPtr b = main.BitmapCache(&other, 10, 10, obm_sizeMax);
    ASSERT_FALSE(a->IsBitmapLoaded(&queue, &control, false));
    ASSERT_FALSE(b->IsBitmapLoaded(&queue, &control, false));
    main.BitmapCacheCtrlEndUse(&control, true);

    // A pass that does not clean keeps every claim.
    main.BitmapCacheCtrlStartUse(&control);
    // Nothing was asked for in this pass, so a cleaning end would have released both claims.
    main.BitmapCacheCtrlEndUse(&control, false);
    EXPECT_NE(item(a)->DbgInfo().indexOf(QStringLiteral("used count: 1")), -1);
    EXPECT_NE(item(b)->DbgInfo().indexOf(QStringLiteral("used count: 1")), -1);

    // A cleaning pass that drew only a: b loses the claim and its build.
    main.BitmapCacheCtrlStartUse(&control);
    EXPECT_EQ(main.BitmapCache(&source, 10, 10, obm_sizeMax), a);
    // The build of b is cancelled although the test still holds b: holding an entry keeps it in
    // the cache, but only a claim or another waiting observer keeps its build.
    main.BitmapCacheCtrlEndUse(&control, true);
    EXPECT_NE(item(b)->DbgInfo().indexOf(QStringLiteral("used count: 0")), -1);
    queue.ProcessAll();
    EXPECT_EQ(source.builds.load(), 1);
    EXPECT_EQ(other.builds.load(), 0);

    // A pass outside which nothing is claimed.
    const IOrderBitmapPtr outside = cache->Access(&source, 99, 99, obm_sizeMax);
    EXPECT_NE(item(outside)->DbgInfo().indexOf(QStringLiteral("used count: 0")), -1);

    // Destroying the control releases the claims it still has, here the one on a.
    main.BitmapCacheCtrlDestroyed(&control);
    EXPECT_NE(item(a)->DbgInfo().indexOf(QStringLiteral("used count: 0")), -1);
}

// The cache tracks one pass at a time, since an entry is claimed for whichever control is in its
// pass. A refused start or end leaves the open pass as it was, so its owner can still end it.
TEST_F(BitmapCache, PassesMustNotOverlap)
{
    TFakeBitmapControl first;
    TFakeBitmapControl second;
    cache->controlStartUse(&first);
    EXPECT_THROW(cache->controlStartUse(&second), EappBase);
    EXPECT_THROW(cache->controlEndUse(&second, true), EappBase);
    cache->controlEndUse(&first, true);
    EXPECT_THROW(cache->controlEndUse(&first, true), EappBase);
    // A control destroyed in the middle of its pass ends it.
    cache->controlStartUse(&second);
    // Were the pass left open, no other control could ever start one.
    cache->controlDestroyed(&second);
    EXPECT_NO_THROW(cache->controlStartUse(&first));
    cache->controlEndUse(&first, true);
    cache->controlDestroyed(&first);
}

// A release without a matching claim throws at zero instead of leaving a count of -1, which would
// hide a later claim.
TEST_F(BitmapCache, ClaimCountNeverGoesBelowZero)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 10, 10, obm_sizeMax);
    EXPECT_THROW(item(bmp)->ctrlUseDec(), EappBase);
}

TEST_F(BitmapCache, DebugDumpListsEveryEntry)
{
    const IOrderBitmapPtr bmp = cache->Access(&source, 12, 34, obm_sizeMinForCrop);
    ASSERT_TRUE(forceLoad(bmp));
    const QString info = item(bmp)->DbgInfo();
    EXPECT_TRUE(info.contains(QStringLiteral("asked:12x34/3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("USED"))) << info.toStdString();
    // A forced load leaves the entry holding a surface, and the dump names that form at its very
    // end.
    EXPECT_TRUE(info.endsWith(QStringLiteral(" [SURF]"))) << info.toStdString();
    EXPECT_NO_THROW(cache->memoryDebugDump());
}

} // namespace
