// The bitmap cache on a queue with several workers, as the picture lists use
// it: a page of thumbnails is built side by side in the order the list asked
// for it, one picture asked twice at once is built once, the pictures
// scrolled away lose their waiting builds, and every result reaches the list
// on the main thread, without a worker waiting for the main thread to take it.

#include "BitmapCacheFixture.h"

#include "order/cache/OrderBitmapCacheItem.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class BitmapCacheWorkers : public ::testing::Test {
protected:
    BitmapCacheWorkers()
    {
        cache = std::make_shared<TOrderBitmapCache>(&main, serviceTaskServices());
        main.SetBitmapCache(cache);
        for (int i = 0; i < 12; ++i)
            sources.push_back(std::make_unique<TFakeBitmapSource>(QSize(400, 300)));
    }
    ~BitmapCacheWorkers() override
    {
        release = true;
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    // Builds wait for the release; each records its picture when it starts.
    void holdBuilds()
    {
        for (int i = 0; i < int(sources.size()); ++i)
            sources[i]->onBuild = [this, i]() {
                {
                    std::scoped_lock locker(fStartLock);
                    started.push_back(i);
                }
                const int now = ++running;
                int seen = maxRunning.load();
                while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
                }
                const auto deadline = std::chrono::steady_clock::now() + 10s;
                while (!release && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(1ms);
                --running;
            };
    }
    std::vector<int> Started()
    {
        std::scoped_lock locker(fStartLock);
        return started;
    }
    // One drawing pass of a control over the pictures [first, last).
    void pass(TFakeBitmapControl& control, TThreadTaskQueueBase* queue, int first, int last)
    {
        cache->controlStartUse(&control);
        for (int i = first; i < last; ++i)
            cache->Access(sources[i].get(), 150, 150, obm_sizeMax)->IsBitmapLoaded(queue, &control, false);
        cache->controlEndUse(&control, true);
    }
    static bool idle(TThreadTaskQueue& queue) { return !queue.hasTasks() && !queue.hasTaskInProgress(); }

    TFakeMainFrame main;
    std::shared_ptr<TOrderBitmapCache> cache;
    std::vector<std::unique_ptr<TFakeBitmapSource>> sources;
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::mutex fStartLock;
    std::vector<int> started;
};

TEST_F(BitmapCacheWorkers, PageIsBuiltSideBySideInTheOrderAskedAndEachResultReachesTheListOnTheMainThread)
{
    holdBuilds();
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 4);
    TFakeBitmapControl control;
    pass(control, &queue, 0, 12);

    // The first four pictures asked are the four built at once.
    ASSERT_TRUE(testsupport::waitFor([&]() { return running.load() == 4; }));
    std::vector<int> first = Started();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3}));

    release = true;
    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() == 12; }));
    EXPECT_EQ(maxRunning.load(), 4);
    for (const auto& call : control.Calls()) {
        EXPECT_TRUE(call.onMainThread);
        EXPECT_TRUE(call.bmp->IsBitmapLoaded());
    }
    for (const auto& source : sources)
        EXPECT_EQ(source->builds.load(), 1);
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCacheWorkers, PictureAskedByTwoViewsAtOnceIsBuiltOnceAndBothViewsAreTold)
{
    holdBuilds();
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 4);
    TFakeBitmapControl list, strip;
    pass(list, &queue, 0, 1);
    ASSERT_TRUE(testsupport::waitFor([&]() { return running.load() == 1; }));
    // The second view asks while the build runs: its own task meets the
    // running build on another worker and waits for it.
    pass(strip, &queue, 0, 1);
    platform::sleepPumping(50);
    release = true;

    ASSERT_TRUE(testsupport::waitFor([&]() { return list.CallCount() == 1 && strip.CallCount() == 1 && idle(queue); }));
    platform::sleepPumping(50);
    EXPECT_EQ(sources[0]->builds.load(), 1);
    EXPECT_EQ(list.CallCount(), 1);
    EXPECT_EQ(strip.CallCount(), 1);
    EXPECT_TRUE(list.Calls()[0].onMainThread);
    EXPECT_TRUE(strip.Calls()[0].onMainThread);
    EXPECT_EQ(list.Calls()[0].bmp, strip.Calls()[0].bmp);
    cache->controlDestroyed(&list);
    cache->controlDestroyed(&strip);
}

TEST_F(BitmapCacheWorkers, PicturesScrolledAwayLoseTheirWaitingBuildsAndTheNewPageIsBuilt)
{
    holdBuilds();
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 2);
    TFakeBitmapControl control;
    // Page one: two builds run, four wait.
    pass(control, &queue, 0, 6);
    ASSERT_TRUE(testsupport::waitFor([&]() { return running.load() == 2; }));
    // Scrolled: the next pass draws page two only.
    pass(control, &queue, 6, 12);
    release = true;

    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() >= 6 && idle(queue); }));
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(sources[i]->builds.load(), 0) << "picture " << i;
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(sources[i]->builds.load(), 1) << "picture " << i;
        EXPECT_TRUE(cache->Access(sources[i].get(), 150, 150, obm_sizeMax)->IsBitmapLoaded()) << "picture " << i;
    }
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCacheWorkers, WorkersBuildOnWhileTheMainThreadIsBusyAndTheListIsToldAfterwards)
{
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 2);
    TFakeBitmapControl control;
    pass(control, &queue, 0, 12);
    // The main thread does not turn its event loop meanwhile: a worker that
    // waited for it to tell the list would hold up every build after it.
    const auto built = [&]() {
        return std::all_of(sources.begin(), sources.end(), [&](const std::unique_ptr<TFakeBitmapSource>& source) {
            return cache->Access(source.get(), 150, 150, obm_sizeMax)->IsBitmapLoaded();
        });
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!built() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(built());
    EXPECT_EQ(control.CallCount(), 0) << "told on the main thread only";

    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() == 12; }));
    for (const auto& call : control.Calls())
        EXPECT_TRUE(call.onMainThread);
    for (const auto& source : sources)
        EXPECT_EQ(source->builds.load(), 1);
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCacheWorkers, NewsForAControlDestroyedBeforeItArrivesIsDropped)
{
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 2);
    TFakeBitmapControl control;
    pass(control, &queue, 0, 4);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!cache->Access(sources[3].get(), 150, 150, obm_sizeMax)->IsBitmapLoaded()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(cache->Access(sources[3].get(), 150, 150, obm_sizeMax)->IsBitmapLoaded());
    // The four results are on their way to the main thread, which has not
    // turned its loop yet; the control goes first.
    cache->controlDestroyed(&control);
    ASSERT_TRUE(testsupport::waitFor([&]() { return idle(queue); }));
    platform::sleepPumping(50);
    EXPECT_EQ(control.CallCount(), 0);
}

TEST_F(BitmapCacheWorkers, PictureAskedOffTheMainThreadWhileAWorkerWaitsForTheMainThreadIsStillTold)
{
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"), 2);
    std::atomic<bool> asked{false};
    std::atomic<bool> inCall{false};
    // A worker tells a list on the main thread while the feed thread asks.
    queue.AddCall([&]() {
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
            inCall = true;
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!asked && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
        });
    });
    TFakeBitmapControl control;
    std::thread feed([&]() {
        while (!inCall)
            std::this_thread::sleep_for(1ms);
        cache->Access(sources[0].get(), 150, 150, obm_sizeMax)->IsBitmapLoaded(&queue, &control, false);
        asked = true;
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() == 1; }));
    feed.join();
    EXPECT_TRUE(control.Calls()[0].onMainThread);
    EXPECT_EQ(sources[0]->builds.load(), 1);
    cache->controlDestroyed(&control);
}

} // namespace
