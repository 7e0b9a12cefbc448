#include "platform/MainThread.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// The worker hands calls over and goes on; the main thread runs them in the
// order given and sees what the worker wrote before each (plain values, so
// that a thread checker sees the hand-over).
TEST(MainThread, PostedCallsRunOnTheMainThreadInOrderWithoutTheWorkerWaiting)
{
    std::vector<int> ran;
    int values[3] = {0, 0, 0};
    bool allOnMainWithTheirValue = true;
    std::atomic<bool> workerGoesOn{false};
    std::thread worker([&]() {
        for (int i = 0; i < 3; ++i) {
            values[i] = 10 * (i + 1);
            platform::postToMainThread([&, i]() {
                allOnMainWithTheirValue =
                    allOnMainWithTheirValue && platform::isMainThread() && values[i] == 10 * (i + 1);
                ran.push_back(i);
            });
        }
        workerGoesOn = true;
    });
    // The main thread's loop does not turn meanwhile: the worker goes on alone.
    for (int i = 0; i < 5000 && !workerGoesOn; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(workerGoesOn.load());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(testsupport::waitFor([&]() { return ran.size() == 3; }));
    worker.join();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMainWithTheirValue);
}
