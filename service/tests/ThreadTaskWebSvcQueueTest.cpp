/*
 * Exercises a web service queue whose calls run as tasks on a worker thread, while a fake main
 * window records which calls reach it, on which thread, and which errors it is shown. Task bodies
 * mostly talk to the window through the queue's own mainFrame(), so the queue can refuse a call,
 * answer it, move it to the main thread or pass it on. The tests queue work, wait with waitFor
 * until it has ended, and then read the fake's records. A last test loads one queue from several
 * threads with cancels, retries and main-thread calls.
 */
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include "foundation/core/AppException.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "platform/MainThread.h"
#include "testsupport/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

namespace {

class WebSvcQueueTest : public ::testing::Test {
protected:
    void SetUp() override { fQueue = std::make_unique<TThreadTaskWebSvcQueue>(qApp, &fMain, QStringLiteral("WebSvc Queue")); }
    void TearDown() override { fQueue.reset(); }

    // Runs body as a task of the queue and waits for its end.
    void runTask(const std::function<void(IMainFrame&)>& body)
    {
        // The body gets the queue's mainFrame() and not fMain, so each call takes the route a real
        // task would use.
        IThreadTaskPtr task = fQueue->AddCall([this, body]() { body(*fQueue->mainFrame()); });
        // ASSERT_TRUE needs a void function and leaves just this helper; after a timeout the
        // calling test still continues.
        ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 10000));
    }
    // The message of the refusal a task gets for an operation.
    QString refusalOf(const std::function<void(IMainFrame&)>& call)
    {
        // Stays empty if the call throws nothing, so a missing refusal shows up as a text
        // mismatch.
        QString message;
        runTask([&](IMainFrame& main) {
            try {
                call(main);
            } catch (const EappBase& e) {
                message = e.Message();
            }
        });
        return message;
    }

    // Declared before the queue, which holds its address, so it is destroyed after it.
    TFakeMainFrame fMain;
    std::unique_ptr<TThreadTaskWebSvcQueue> fQueue;
};

} // namespace

TEST_F(WebSvcQueueTest, RefusesScreenOperationsWithTheirExactText)
{
    struct TCase {
        const char* expected;
        std::function<void(IMainFrame&)> call;
    };
    // The comparison is exact, so the differing endings count: two of the "main thread" texts have
    // no " !", and the last one has its own wording.
    const TCase cases[] = {
        {"TThreadTaskWebSvcQueue.goWorkflowNext: available only on main thread !", [](IMainFrame& m) { m.goWorkflowNext(true); }},
        {"TThreadTaskWebSvcQueue.popupAdd: available only on main thread !", [](IMainFrame& m) { m.popupAdd(nullptr); }},
        {"TThreadTaskWebSvcQueue.getWorkflowType: available only on main thread !", [](IMainFrame& m) { m.getWorkflowType(); }},
        {"TThreadTaskWebSvcQueue.EventObserverRegister: available only on main thread !",
         [](IMainFrame& m) { m.EventObserverRegister(nullptr, moe_language); }},
        {"TThreadTaskWebSvcQueue.SetThumbnailsOvwFactor: available only on main thread !", [](IMainFrame& m) { m.SetThumbnailsOvwFactor(100); }},
        {"TThreadTaskWebSvcQueue.GetWebSvcTemplateTervaloInfo: available only on main thread",
         [](IMainFrame& m) { m.GetWebSvcTemplateTervaloInfo(nullptr); }},
        {"TThreadTaskWebSvcQueue.LoadWebSvcTemplateTervaloInfo: available only on main thread",
         [](IMainFrame& m) { m.LoadWebSvcTemplateTervaloInfo(1, 100, 150); }},
        {"TThreadTaskWebSvcQueue.GetFieldValueByName: unexpected call", [](IMainFrame& m) { m.GetFieldValueByName("TimerQueue"); }},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(refusalOf(c.call), QString::fromUtf8(c.expected));
    // The main window was never reached.
    EXPECT_EQ(fMain.CallCount("goWorkflowNext"), 0);
    // Covers all the operations of the table, where the check before it names one.
    EXPECT_TRUE(fMain.Calls().empty());
}

TEST_F(WebSvcQueueTest, MainThreadOperationsRunOnMainThreadOthersPassOnWorker)
{
    // The order matters to the index checks below: the first nine calls (0 to 8) are expected on
    // the main thread, while Lang, IsOnline and GetOrder (9 to 11) stay on the worker.
    runTask([](IMainFrame& main) {
        main.EventObservedRaise(moe_orderChanged);
        main.GuiWaitLock();
        main.GuiWaitUnlock();
        main.setProductVisibility(pvt_book, pvm_visible);
        main.ShowInfo(QStringLiteral("Catalogue loaded"));
        main.orderChanged();
        main.getWorkflowData(typeid(int));
        main.SetWebSvcRootUrl(QStringLiteral("https://shop.example/"));
        main.updateTopBarInfo();
        main.Lang();
        main.IsOnline();
        main.GetOrder();
    });
    const auto calls = fMain.Calls();
    // Must stop the test on a mismatch, because the loops index up to 11.
    ASSERT_EQ(calls.size(), 12u);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(calls[i].onMainThread) << calls[i].name.toStdString();
    for (int i = 9; i < 12; ++i)
        EXPECT_FALSE(calls[i].onMainThread) << calls[i].name.toStdString();
    EXPECT_EQ(fMain.VisibilityOf(pvt_book), pvm_visible);
}

TEST_F(WebSvcQueueTest, TaskErrorIsShownOnceOnMainThreadAndQueueGoesOn)
{
    fQueue->AddCall([]() { throw EappBase(QStringLiteral("Service unavailable")); });
    std::atomic<bool> nextRan{false};
    // Tasks run in the order added, so once this one is done the failed one before it has ended
    // too.
    IThreadTaskPtr next = fQueue->AddCall([&]() { nextRan = true; });
    ASSERT_TRUE(testsupport::waitFor([&]() { return next->IsDone(); }, 10000));
    EXPECT_TRUE(nextRan);
    const auto shown = fMain.ShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Service unavailable");
    EXPECT_TRUE(shown[0].onMainThread);
}

TEST_F(WebSvcQueueTest, CancelShowsOnlyItsMessage)
{
    // Two cancels but one expected entry: the ECancel without a text is silent, the one with a
    // text is shown.
    fQueue->AddCall([]() { throw ECancel(); });
    fQueue->AddCall([]() { throw ECancel(QStringLiteral("Sending stopped")); });
    IThreadTaskPtr last = fQueue->AddCall([]() {});
    ASSERT_TRUE(testsupport::waitFor([&]() { return last->IsDone(); }, 10000));
    const auto shown = fMain.ShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "ECancel");
    EXPECT_EQ(shown[0].message, "Sending stopped");
}

TEST_F(WebSvcQueueTest, AnsweredByQueueItself)
{
    QStringList order;
    std::mutex lock;
    // Called on the worker while the test thread polls the size of the list, hence the lock on
    // both sides.
    auto log = [&](const QString& s) {
        std::scoped_lock l(lock);
        order << s;
    };
    // Pausing makes sure "waiting" is queued before the first task starts; otherwise "added" could
    // get in ahead of it.
    fQueue->SetQueuePaused(true);
    std::atomic<bool> currentIsQueue{false};
    // Starts with the opposite of the expected value, so the check fails if the task doesn't write
    // it.
    std::atomic<bool> shouldStop{true};
    fQueue->AddCall([&]() {
        log("first");
        currentIsQueue = TThreadTaskWebSvcQueue::Current() == fQueue.get();
        shouldStop = fQueue->mainFrame()->TaskShouldStop();
        fQueue->mainFrame()->TaskCheckStop();
        fQueue->mainFrame()->WebSvcAddCall([&]() { log("added"); });
    });
    fQueue->AddCall([&]() { log("waiting"); });
    fQueue->SetQueuePaused(false);
    // Waits for three entries because the task added from inside the first one leaves no handle to
    // wait on.
    ASSERT_TRUE(testsupport::waitFor([&]() {
        std::scoped_lock l(lock);
        return order.size() == 3;
    }, 10000));
    EXPECT_EQ(order, QStringList({"first", "waiting", "added"}));
    EXPECT_TRUE(currentIsQueue);
    EXPECT_FALSE(shouldStop);
    EXPECT_EQ(TThreadTaskWebSvcQueue::Current(), nullptr);
    EXPECT_FALSE(fQueue->TaskShouldStop());
    EXPECT_FALSE(fQueue->backgroundLocked({}));
    EXPECT_TRUE(TThreadTaskWebSvcQueue::BackgroundTasksInfo().isEmpty());
    EXPECT_EQ(fQueue->DebugLabel(), "TThreadTaskWebSvcQueue(WebSvc Queue)");
}

TEST_F(WebSvcQueueTest, CancelledTaskStopsAtItsNextStopCheck)
{
    std::atomic<bool> started{false};
    IThreadTaskPtr task = fQueue->AddCall([&]() {
        started = true;
        // The loop has no exit of its own; the task ends when TaskCheckStop throws.
        for (;;)
            fQueue->mainFrame()->TaskCheckStop();
    });
    // Makes sure the cancel meets a running task and not one still waiting in the queue.
    ASSERT_TRUE(testsupport::waitFor([&]() { return started.load(); }));
    EXPECT_TRUE(task->CancelAsk(true));
    EXPECT_TRUE(fMain.ShownErrors().empty());
}

// Many producers add tasks while others are cancelled and tasks call the
// main thread: every task runs at most once and the queue ends idle.
TEST(ThreadTaskStress, ProducersCancelsAndMainThreadCalls)
{
    TFakeMainFrame main;
    auto queue = std::make_unique<TThreadTaskWebSvcQueue>(qApp, &main, QStringLiteral("Stress"));
    constexpr int kProducers = 6;
    constexpr int kTasksEach = 150;
    // One counter per task, 6 * 150 = 900; producer 2 at step 10 uses id 2 * 150 + 10 = 310.
    std::vector<std::atomic<int>> runs(kProducers * kTasksEach);
    std::mutex tasksLock;
    std::vector<IThreadTaskPtr> tasks;
    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p]() {
            // Each producer has its own generator, seeded with its number, so the choices repeat
            // between runs although the thread timing doesn't.
            std::mt19937 random(p);
            for (int i = 0; i < kTasksEach; ++i) {
                const int id = p * kTasksEach + i;
                const int kind = int(random() % 4);
                // id and kind are copied because the loop moves on before the task runs; what is
                // taken by reference must outlive the queue.
                IThreadTaskPtr task = queue->AddCall([&, id, kind]() {
                    ++runs[id];
                    if (kind == 0)
                        TThreadTaskQueueWithoutThread::MainThreadSynchro([]() {});
                    if (kind == 1)
                        TThreadTaskQueueWithoutThread::CheckCancel();
                    // Throws on the first run, when the counter is 1; the retry sees 2 and
                    // finishes, which gives the limit of 2 checked below.
                    if (kind == 2 && runs[id] == 1)
                        throw ETaskRetry();
                }, {}, kind == 3);
                {
                    std::scoped_lock locker(tasksLock);
                    tasks.push_back(task);
                }
                if (random() % 5 == 0)
                    task->CancelAsk(false);
            }
            ++producersDone;
        });
    }
    // The main thread cancels some tasks too, and serves the main-thread calls.
    std::mt19937 random(99);
    // A plain join here would leave tasks of kind 0 waiting for the main thread, so events are
    // processed until the producers are done.
    while (producersDone < kProducers) {
        // The handle is copied under the lock and cancelled outside it, so producers can go on
        // storing tasks meanwhile.
        IThreadTaskPtr victim;
        {
            std::scoped_lock locker(tasksLock);
            if (!tasks.empty())
                victim = tasks[random() % tasks.size()];
        }
        if (victim)
            victim->CancelAsk(random() % 2 == 0);
        QCoreApplication::processEvents();
    }
    // Joined before the idle check, so no new task can arrive once the queue is found empty.
    for (std::thread& t : producers)
        t.join();
    ASSERT_TRUE(testsupport::waitFor([&]() { return !queue->Busy() && !queue->hasTasks(); }, 60000));
    // Zero runs are accepted as well, since a task may be cancelled before it starts.
    for (int id = 0; id < kProducers * kTasksEach; ++id) {
        // A retried task runs twice; no task runs more.
        EXPECT_LE(runs[id].load(), 2) << id;
    }
    for (const IThreadTaskPtr& task : tasks)
        EXPECT_FALSE(task->IsWaitingForExec());
    EXPECT_TRUE(main.ShownErrors().empty());
    // Ends the queue while the counters its tasks refer to still exist; as later locals they would
    // otherwise be destroyed first.
    queue.reset();
}
