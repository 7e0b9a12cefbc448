#include "platform/MainThread.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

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
