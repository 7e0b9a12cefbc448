#include "platform/MainThread.h"

#include "testsupport/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(MainThread, WorkerCallRunsOnMainThreadAndWaits)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> workerDone{false};
    bool workerWasMain = true;
    std::thread worker([&]() {
        workerWasMain = platform::isMainThread();
        platform::mainThreadSynchronize([&]() { ranOnMain = platform::isMainThread(); });
        workerDone = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&]() { return workerDone.load(); }));
    worker.join();
    EXPECT_FALSE(workerWasMain);
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, ExceptionOfMainThreadCallReachesWorker)
{
    std::atomic<bool> workerDone{false};
    std::string caught;
    std::thread worker([&]() {
        try {
            platform::mainThreadSynchronize([]() { throw std::runtime_error("refused on main"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        workerDone = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&]() { return workerDone.load(); }));
    worker.join();
    EXPECT_EQ(caught, "refused on main");
}

TEST(MainThread, CallOnMainThreadRunsDirectly)
{
    bool ran = false;
    platform::mainThreadSynchronize([&]() { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(platform::mainThreadSynchronize([]() { throw std::logic_error("direct"); }), std::logic_error);
}

TEST(MainThread, PumpingSleepServesWorkerCalls)
{
    std::atomic<bool> workerDone{false};
    std::thread worker([&]() {
        platform::mainThreadSynchronize([]() {});
        workerDone = true;
    });
    // A plain sleep here would leave the worker blocked until the loop runs.
    for (int i = 0; i < 100 && !workerDone; ++i)
        platform::sleepPumping(20);
    EXPECT_TRUE(workerDone);
    worker.join();
}

TEST(MainThread, PostedCallsRunOnTheMainThreadInOrderWhileTheWorkerGoesOn)
{
    static constexpr int Count = 200;
    std::vector<int> ran;
    std::atomic<bool> offMain{false};
    // The worker posts everything and ends without the main thread having
    // run the event loop once: it never waited for it.
    std::thread worker([&]() {
        for (int i = 0; i < Count; ++i)
            platform::mainThreadPost([&ran, &offMain, i]() {
                if (!platform::isMainThread())
                    offMain = true;
                ran.push_back(i);
                // A call posted from a posted call runs too, after it.
                if (i == Count - 1)
                    platform::mainThreadPost([&ran]() { ran.push_back(Count); });
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(testsupport::waitFor([&]() { return int(ran.size()) == Count + 1; }));
    EXPECT_FALSE(offMain);
    for (int i = 0; i <= Count && i < int(ran.size()); ++i)
        ASSERT_EQ(ran[size_t(i)], i);

    // After a quiet time, one call alone still runs at the next turn.
    platform::sleepPumping(20);
    bool late = false;
    std::thread again([&]() { platform::mainThreadPost([&late]() { late = true; }); });
    again.join();
    EXPECT_TRUE(testsupport::waitFor([&]() { return late; }));
}

TEST(MainThread, AFlushedBatchRunsAtTheNextTurnInsteadOfWaitingForTheTimedLook)
{
    // After a quiet time the first call runs at the next turn; the calls
    // after it would wait for the timed look that turn set going.
    platform::sleepPumping(20);
    bool first = false;
    std::thread starter([&]() { platform::mainThreadPost([&first]() { first = true; }); });
    starter.join();
    QCoreApplication::processEvents();
    ASSERT_TRUE(first);
    std::vector<int> ran;
    std::thread worker([&]() {
        for (int i = 0; i < 3; ++i)
            platform::mainThreadPost([&ran, i]() { ran.push_back(i); });
        platform::mainThreadPostFlush();
        platform::mainThreadPostFlush();
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

    // With nothing waiting a flush does nothing, and no call runs twice when
    // the timed look comes after all.
    platform::mainThreadPostFlush();
    platform::sleepPumping(10);
    EXPECT_EQ(ran.size(), 3u);
    std::thread later([&]() { platform::mainThreadPost([&ran]() { ran.push_back(3); }); });
    later.join();
    EXPECT_TRUE(testsupport::waitFor([&]() { return ran.size() == 4; }));
    EXPECT_EQ(ran.back(), 3);
}
