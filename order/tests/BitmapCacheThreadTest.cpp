// The bitmap cache with real worker queues: notifications cross to the main
// thread, and many threads ask, build, switch and invalidate at once (run
// under ThreadSanitizer too).

#include "BitmapCacheFixture.h"

#include "order/cache/OrderBitmapCacheItem.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tests/PutBackQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <thread>

namespace {

// The same arrangement as in the single-threaded tests, but the cache also gets the task services,
// and each test makes its own worker queues. Those are locals, so they are gone before this
// fixture is torn down.
class BitmapCacheThreads : public ::testing::Test {
protected:
    BitmapCacheThreads()
    {
        cache = std::make_shared<TOrderBitmapCache>(&main, serviceTaskServices());
        main.SetBitmapCache(cache);
    }
    ~BitmapCacheThreads() override
    {
        // The main frame lets go first, then the entries are dropped while the source is still
        // whole.
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    TFakeMainFrame main;
    std::shared_ptr<TOrderBitmapCache> cache;
    // Declared after the cache, so it is destroyed first and can still leave it.
    TFakeBitmapSource source;
};

TEST_F(BitmapCacheThreads, WorkerBuildTellsTheWaitingControlOnceOnTheMainThread)
{
    TFakeBitmapControl control;
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    const IOrderBitmapPtr bmp = cache->Access(&source, 40, 30, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, &control, false));
    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() > 0; }));
    // Events are handled for another 100 ms, so that a second, unwanted notification would have
    // time to arrive before the calls are counted.
    platform::sleepPumping(100);
    const auto calls = control.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].onMainThread);
    EXPECT_TRUE(calls[0].bmp->IsBitmapLoaded());
    EXPECT_EQ(source.builds.load(), 1);
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCacheThreads, ControlDestroyedWhileItsBuildRunsIsNeverCalled)
{
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    // Holds the worker inside the drawing until the test lets it go, so that the control is
    // certain to be destroyed in the middle of the build.
    source.onBuild = [&]() {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    auto control = std::make_unique<TFakeBitmapControl>();
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    const IOrderBitmapPtr bmp = cache->Access(&source, 40, 30, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, control.get(), false));
    ASSERT_TRUE(testsupport::waitFor([&]() { return started.load(); }));

    // No one else waits for this entry, so taking the control off also asks the running build to
    // stop. The build is released only after the control is gone.
    cache->controlDestroyed(control.get());
    control.reset();
    release = true;
    // The running build was asked to stop: its result is dropped.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !queue.hasTaskInProgress() && !queue.hasTasks(); }));
    EXPECT_FALSE(bmp->IsBitmapLoaded());
}

// A source whose drawing reads its own parts: it leaves the cache first in
// its destructor, then marks itself gone.
class TSelfDetachingSource : public TFakeBitmapSource {
public:
    explicit TSelfDetachingSource(std::atomic<bool>& gone) : fGone(gone) {}
    ~TSelfDetachingSource() override
    {
        // Must come first: it waits for a running build of this source. Left to the base class, it
        // would come after the members declared here were destroyed, while a drawing could still
        // be reading them.
        cacheDetach();
        fGone = true;
    }

private:
    // Belongs to the test and must outlive the source, whose destructor writes to it.
    std::atomic<bool>& fGone;
};

// Once invalidated, the entry is no longer in the cache's list, so the source cannot find its
// build there. Its destructor must wait for that build all the same.
TEST_F(BitmapCacheThreads, SourceGoingWaitsForABuildOfAnEntryAlreadyDropped)
{
    std::atomic<bool> gone{false};
    std::atomic<bool> started{false};
    std::atomic<bool> deleting{false};
    std::atomic<bool> goneDuringBuild{false};
    auto* doomed = new TSelfDetachingSource(gone);
    // Waits until the deletion is about to begin, then watches for up to 300 ms whether the
    // destructor gets past its detach while this drawing is still running. In a good run it does
    // not, so the deletion takes about that long.
    doomed->onBuild = [&]() {
        started = true;
        while (!deleting)
            platform::yieldThread();
        // The source must stay whole until this drawing ends: it is given
        // every chance to go meanwhile.
        goneDuringBuild = testsupport::waitFor([&]() { return gone.load(); }, 300);
    };
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    const IOrderBitmapPtr bmp = cache->Access(doomed, 40, 30, obm_sizeMax);
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, IOrderBitmapNotifPtr(), false));
    ASSERT_TRUE(testsupport::waitFor([&]() { return started.load(); }));

    // Dropped from the cache while its build runs, then the source goes.
    doomed->CacheInvalidate(nullptr);
    EXPECT_EQ(cache->GetItemCount(), 0);
    // Set right before the deletion, so that the build's time of watching overlaps the destructor.
    deleting = true;
    delete doomed;
    EXPECT_FALSE(goneDuringBuild.load());
    EXPECT_TRUE(gone.load());
    ASSERT_TRUE(testsupport::waitFor([&]() { return !queue.hasTaskInProgress() && !queue.hasTasks(); }));
    EXPECT_FALSE(bmp->IsBitmapLoaded());
}

// An entry dropped from the cache just as its build, which asked to run
// again, is put back in its queue: the build's cancel ends the task, and
// the entry goes with its last holder instead of staying with its task,
// each holding the other.
TEST_F(BitmapCacheThreads, EntryDroppedAsItsBuildIsPutBackIsFreed)
{
    TPutBackQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    std::promise<void> putBack;
    std::promise<void> dropped;
    // A shared future can be copied into the hook. The waits are limited to 20 seconds, so that a
    // failing run ends instead of blocking the worker for good.
    std::shared_future<void> droppedSeen = dropped.get_future().share();
    // Runs on the worker as the task is being put back, and stops it there until the test has
    // dropped the entry. It may run only once, as setting the promise a second time would throw.
    queue.onPutBack = [&putBack, droppedSeen]() {
        putBack.set_value();
        droppedSeen.wait_for(std::chrono::seconds(20));
    };
    std::atomic<int> tries{0};
    // Only the first try asks to run again. A second one would succeed and raise the count to 2,
    // which would show that the cancel had been missed.
    source.onBuild = [&tries]() {
        if (++tries == 1)
            throw ETaskRetry(QStringLiteral("again"));
    };
    IOrderBitmapPtr bmp = cache->Access(&source, 40, 30, obm_sizeMax);
    // A weak pointer, so that watching the entry does not itself keep it alive.
    const std::weak_ptr<IOrderBitmap> watch = bmp;
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, IOrderBitmapNotifPtr(), false));
    ASSERT_EQ(putBack.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

    // Dropped as an invalidation drops it: its build is asked to stop
    // without waiting.
    source.CacheInvalidate(nullptr);
    dropped.set_value();
    // The test's last hold on the entry. From here only the build task could keep it alive, and
    // the cancelled task has to let it go.
    bmp.reset();
    ASSERT_TRUE(testsupport::waitFor([&]() { return !queue.hasTaskInProgress() && !queue.hasTasks(); }));
    EXPECT_TRUE(watch.expired()) << "the entry and its build task hold each other";
    EXPECT_EQ(tries.load(), 1);
}

// The caller already occupies the queue's worker, so a build queued there could not start before
// the caller returned. It is done in place instead, and even the request that is not forced
// answers yes.
TEST_F(BitmapCacheThreads, BuildOnTheCallersOwnWorkerRunsAtOnce)
{
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    // -1 means that the call has not finished yet; 0 and 1 are the two answers.
    std::atomic<int> answer{-1};
    queue.AddCall([&]() {
        const IOrderBitmapPtr bmp = cache->Access(&source, 16, 16, obm_sizeMax);
        answer = bmp->IsBitmapLoaded(&queue, IOrderBitmapNotifPtr(), false) ? 1 : 0;
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return answer.load() >= 0; }));
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(source.builds.load(), 1);
}

TEST_F(BitmapCacheThreads, StressManyThreadsKeepTheCountsRight)
{
    // Six sources in six sizes, 4 to 9, make 36 keys for 12 places, so entries are dropped and
    // made again all the time.
    cache->SetItemCountMax(12);
    std::vector<std::unique_ptr<TFakeBitmapSource>> sources;
    for (int i = 0; i < 6; ++i)
        sources.push_back(std::make_unique<TFakeBitmapSource>(QSize(24 + i, 24)));
    TThreadTaskQueue queueA(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue A"));
    TThreadTaskQueue queueB(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue B"));
    TThreadTaskQueueBase* queues[] = {&queueA, &queueB};

    std::atomic<bool> negative{false};
    std::atomic<int> finished{0};
    constexpr int threadCount = 8;
    constexpr int rounds = 1500;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t]() {
            // Each thread has a fixed seed of its own and so repeats its choices from run to run;
            // how the threads interleave still varies.
            std::mt19937 random(1234 + t);
            auto notif = std::make_shared<TFakeBitmapNotif>();
            for (int round = 0; round < rounds; ++round) {
                TFakeBitmapSource* src = sources[random() % sources.size()].get();
                const int size = 4 + int(random() % 6);
                try {
                    const IOrderBitmapPtr bmp = cache->Access(src, size, size, obm_sizeMax);
                    switch (random() % 7) {
                    case 0:
                    case 1:
                        // Once an entry has answered yes, the pointer held here keeps its bitmap
                        // even if another thread drops it from the cache, so the request that
                        // follows does not meet an unloaded entry.
                        if (bmp->IsBitmapLoaded(nullptr, IOrderBitmapNotifPtr(), true))
                            (void)bmp->BitmapSurface()->Data().pixel(0, 0);
                        break;
                    case 2:
                        bmp->IsBitmapLoaded(queues[random() % 2], notif, false);
                        break;
                    case 3:
                        // This case and the next ask for different forms, so threads that share an
                        // entry keep switching it back and forth while its weight is being
                        // counted.
                        if (bmp->IsBitmapLoaded())
                            (void)bmp->Bitmap()->GetWidth();
                        break;
                    case 4:
                        if (bmp->IsBitmapLoaded())
                            (void)bmp->BitmapSurface()->GetWidth();
                        break;
                    case 5:
                        // Spares either this thread's own entry or none, while other threads may
                        // be building from the same source.
                        src->CacheInvalidate(random() % 2 ? bmp : nullptr);
                        break;
                    default:
                        if (random() % 8 == 0)
                            cache->memoryCleanUp();
                        break;
                    }
                } catch (const ETaskRetry&) {
                    // Another thread was building the same entry.
                }
                // Read after every round, because a total that dips below zero for a moment could
                // be right again at the end.
                if (cache->CacheSizeActual() < 0)
                    negative = true;
            }
            // Lets the main thread see the end without joining: it has to go on handling events
            // while the workers run.
            ++finished;
        });
    }
    // Meanwhile the main thread draws: passes of a control that waits for
    // entries, and the notifications of the workers through its proxy.
    TFakeBitmapControl control;
    std::mt19937 random(99);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (finished.load() < threadCount && std::chrono::steady_clock::now() < deadline) {
        cache->controlStartUse(&control);
        for (int k = 0; k < 3; ++k) {
            TFakeBitmapSource* src = sources[random() % sources.size()].get();
            const int size = 4 + int(random() % 6);
            try {
                // The entry is not kept, so it may be dropped while its build is still queued or
                // running.
                cache->Access(src, size, size, obm_sizeMax)->IsBitmapLoaded(queues[k % 2], &control, false);
            } catch (const ETaskRetry&) {
            }
        }
        cache->controlEndUse(&control, random() % 2 == 0);
        // Notifications for the control cross to this thread as events, so they arrive only while
        // events are handled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(finished.load(), threadCount);
    for (std::thread& thread : threads)
        thread.join();
    // A build that finishes late would change the weights, so both queues must be idle before the
    // totals are compared.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return !queueA.hasTasks() && !queueA.hasTaskInProgress() && !queueB.hasTasks()
                       && !queueB.hasTaskInProgress(); },
        60000));

    cache->controlDestroyed(&control);
    EXPECT_FALSE(negative.load());
    for (const auto& call : control.Calls())
        EXPECT_TRUE(call.onMainThread);
    // The sum over the entries that are left must equal the running total, however loads, switches
    // and removals overlapped.
    qint64 counted = 0;
    for (const IOrderBitmapForCachePtr& bmp : cache->ItemsLru())
        counted += bmp->BitmapByteWeight();
    EXPECT_EQ(cache->CacheSizeActual(), counted);
    cache->ClearAll();
    EXPECT_EQ(cache->CacheSizeActual(), 0);
    EXPECT_EQ(cache->GetItemCount(), 0);
}

} // namespace
