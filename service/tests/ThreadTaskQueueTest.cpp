/*
 * Checks the two kinds of task queue: the one with worker threads, and the one without, whose
 * tasks run on its owner's thread from a timer, an idle pass or a direct call. Where order
 * matters, a test pauses the queue, enters its tasks, releases the queue and waits. The test
 * thread is the main thread, so it has to serve events while it waits; otherwise the main-thread
 * calls of the tasks would never return. Tasks report through a locked log or flags that the test
 * reads once they have run. Tasks often capture local variables by reference, so a test must see
 * them end before those variables go.
 */
#include "service/tasks/ThreadTaskBase.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tests/PutBackQueue.h"

#include "foundation/core/AppException.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "platform/MainThread.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Names of the task runs, in the order they happened, from any thread.
class TRunLog {
public:
    void add(const QString& name)
    {
        std::scoped_lock locker(fLock);
        fRuns << name;
    }
    QStringList runs() const
    {
        // A list of its own: sharing the array with the writer's list would
        // hide the hand-over in Qt's uninstrumented reference counts.
        std::scoped_lock locker(fLock);
        QStringList copy;
        for (const QString& run : fRuns)
            copy << QString(run.constData(), run.size());
        return copy;
    }
    // Counts a copy made by runs(), which takes the lock itself. Locking here as well would block,
    // since a std::mutex cannot be taken twice by one thread.
    int size() const { return runs().size(); }

private:
    // Mutable because the const runs() has to lock it too.
    mutable std::mutex fLock;
    QStringList fRuns;
};

// The main frame and the log are members, while each test keeps its queue in a local variable. The
// queue is therefore destroyed first, and its tasks can use both members until the end.
class ThreadTaskQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<TThreadTaskQueue> makeQueue(const QString& name = QStringLiteral("Test Queue"))
    {
        return std::make_unique<TThreadTaskQueue>(qApp, &fMain, name);
    }
    // Gives up after ten seconds and answers false, so a stuck queue fails the test instead of
    // hanging it.
    bool waitFor(const std::function<bool()>& cond) { return testsupport::waitFor(cond, 10000); }

    TFakeMainFrame fMain;
    TRunLog fLog;
};

// The threads of this process that carry the name (as the system keeps it,
// 15 characters): Qt and GLib start threads of their own at times of their
// choosing, which a count of every thread would take for a queue's.
int threadCount(const QString& name)
{
    // The cut is made on bytes, as the system does it. "Test Queue" has 10 bytes and is compared
    // whole.
    const QByteArray wanted = name.toUtf8().left(15);
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // Each directory here is one thread of the process, and its comm file holds the name.
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread can end between the listing and the open; the open then fails and the thread is
        // not counted. The trim removes the line break that ends the file.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == wanted)
            ++count;
    }
    return count;
}

} // namespace

// T1 asks for a retry on its first run and is put behind everything already waiting, so its second
// run comes after T4. The queue is paused while the tasks are entered so that T1 cannot run before
// the others are there.
TEST_F(ThreadTaskQueueTest, RunsTasksInOrderAddedAndRetryGoesBehindWaitingTasks)
{
    auto queue = makeQueue();
    queue->SetQueuePaused(true);
    std::atomic<int> firstRuns{0};
    queue->AddCall([&]() {
        fLog.add("T1");
        if (++firstRuns == 1)
            throw ETaskRetry();
    });
    queue->AddCall([&]() { fLog.add("T2"); });
    queue->AddCall([&]() { fLog.add("T3"); });
    queue->AddCall([&]() { fLog.add("T4"); });
    queue->SetQueuePaused(false);
    // The fifth entry is written while T1 is still running, so the test also waits until the queue
    // is no longer busy.
    ASSERT_TRUE(waitFor([&]() { return fLog.size() == 5 && !queue->Busy(); }));
    EXPECT_EQ(fLog.runs(), QStringList({"T1", "T2", "T3", "T4", "T1"}));
}

// Each task raises its error on runs 1 to 3 and would succeed on run 4. The two retry errors
// therefore give four runs, while any other error ends the task on run 1.
TEST_F(ThreadTaskQueueTest, RetriesUntilTaskIsReadyAndNeverRetriesOtherErrors)
{
    struct TCase {
        const char* name;
        std::function<void()> raise;
        int expectedRuns;
    };
    const TCase cases[] = {
        {"retry", []() { throw ETaskRetry(QStringLiteral("again")); }, 4},
        {"not ready", []() { throw ETaskNotReady(QStringLiteral("Waiting shop information")); }, 4},
        {"plain error", []() { throw EappBase(QStringLiteral("broken")); }, 1},
        {"cancel", []() { throw ECancel(); }, 1},
    };
    auto queue = makeQueue();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The task refers to this counter and to the table row, so it has to be done before the
        // loop goes on to the next case.
        std::atomic<int> runs{0};
        IThreadTaskPtr task = queue->AddCall([&]() {
            if (++runs < 4)
                c.raise();
        });
        // A task waiting for its retry does not count as done; this becomes true only after the
        // last run.
        ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
        EXPECT_EQ(runs.load(), c.expectedRuns);
        EXPECT_FALSE(task->IsWaitingForExec());
    }
}

TEST_F(ThreadTaskQueueTest, CancelOfWaitingTaskDropsItUnrunWithItsData)
{
    auto queue = makeQueue();
    queue->SetQueuePaused(true);
    auto data = std::make_shared<int>(7);
    std::weak_ptr<int> watch = data;
    std::atomic<bool> ran{false};
    IThreadTaskPtr task = queue->AddCall([&]() { ran = true; }, data);
    // From here the task alone keeps the data, so the weak pointer shows whether the cancel
    // released it.
    data.reset();
    EXPECT_TRUE(task->IsWaitingForExec());
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->CancelAsk(false));
    EXPECT_FALSE(task->IsWaitingForExec());
    EXPECT_TRUE(task->GetToCancel());
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(queue->hasTasks());
    queue->SetQueuePaused(false);
    // Serves as a marker: tasks run in order, so if the cancelled task were still listed it would
    // have run before this one ended.
    IThreadTaskPtr after = queue->AddCall([]() {});
    ASSERT_TRUE(waitFor([&]() { return after->IsDone(); }));
    EXPECT_FALSE(ran);
    // A task that is not scheduled answers at once.
    EXPECT_TRUE(task->CancelAsk(true));
}

TEST_F(ThreadTaskQueueTest, CancelOfRunningTaskEndsItWithSilentCancelAtNextCheck)
{
    auto queue = makeQueue();
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    // Keeps the task from noticing the cancel until the checks below are made; otherwise it could
    // end before they look at it.
    std::atomic<bool> checkAllowed{false};
    IThreadTaskPtr task = queue->AddCall([&]() {
        started = true;
        try {
            for (;;) {
                // The check comes only after the cancel was answered.
                if (checkAllowed)
                    TThreadTaskQueueWithoutThread::CheckCancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const ECancel&) {
            sawCancel = true;
            // Passed on so that the queue sees the cancel as well.
            throw;
        }
    });
    ASSERT_TRUE(waitFor([&]() { return started.load(); }));
    EXPECT_TRUE(task->IsRunning());
    // False means that the task has not ended yet: without waiting, the call only marks a running
    // task, which stops at its own next check.
    EXPECT_FALSE(task->CancelAsk(false));
    EXPECT_TRUE(task->GetToCancel());
    // Despite its name this stays true while the task runs and turns false only when the queue has
    // finished with it.
    EXPECT_TRUE(task->IsWaitingForExec());
    checkAllowed = true;
    ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(task->IsRunning());
    // The plain queue only traces a cancel; nothing is shown.
    EXPECT_EQ(fMain.CallCount("ShowEx"), 0);
}

// The task checks for a cancel about every millisecond, so the waiting form can answer true, and
// by then the task has already ended.
TEST_F(ThreadTaskQueueTest, CancelWithWaitReturnsOnceRunningTaskEnded)
{
    auto queue = makeQueue();
    std::atomic<bool> started{false};
    IThreadTaskPtr task = queue->AddCall([&]() {
        started = true;
        for (;;) {
            TThreadTaskQueueWithoutThread::CheckCancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_TRUE(waitFor([&]() { return started.load(); }));
    EXPECT_TRUE(task->CancelAsk(true));
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(task->IsWaitingForExec());
}

// The wait for a task that ignores its cancel ends with an exception. The replaced sleep only
// counts, so the test takes no real 30 seconds: 296 sleeps of 100 ms add up to 29600 ms.
TEST_F(ThreadTaskQueueTest, CancelWithWaitGivesUpAfterThirtySecondsOfPasses)
{
    auto queue = makeQueue();
    int sleeps = 0;
    int sleptMs = 0;
    queue->SetCancelWaitSleep([&](int ms) {
        ++sleeps;
        sleptMs += ms;
    });
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    // A task that never reaches a cancel check.
    IThreadTaskPtr task = queue->AddCall([&]() {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(waitFor([&]() { return started.load(); }));
    try {
        task->CancelAsk(true);
        ADD_FAILURE() << "no time-out";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), "TThreadTaskQueueWithoutThread.onTaskCancelAsked: timeout");
    }
    EXPECT_EQ(sleeps, 296);
    EXPECT_EQ(sleptMs, 29600);
    // The task still runs after the time-out and reads this local flag, so it has to be released
    // and seen to end before the test returns.
    release = true;
    ASSERT_TRUE(waitFor([&]() { return !queue->hasTaskInProgress(); }));
}

// An exception thrown on the main thread reaches the calling task with its type and message kept,
// so the task can catch it as if it had made the call itself.
TEST_F(ThreadTaskQueueTest, ExceptionOfMainThreadCallArrivesInTask)
{
    auto queue = makeQueue();
    std::atomic<bool> procOnMain{false};
    // A plain string is enough: the task writes it before it is done, and the test reads it
    // afterwards.
    QString caught;
    IThreadTaskPtr task = queue->AddCall([&]() {
        try {
            TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
                procOnMain = platform::isMainThread();
                throw EUser(QStringLiteral("Login is required"));
            });
        } catch (const EUser& e) {
            caught = e.Message();
        }
    });
    ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
    EXPECT_TRUE(procOnMain);
    EXPECT_EQ(caught, "Login is required");
}

// The task is cancelled from inside its own main-thread call. Waiting for its end there would
// never finish, since the task itself waits for that call; so both forms of the cancel must answer
// true at once. The task then gets the cancel as an exception out of MainThreadSynchro, and the
// line after the call is not reached.
TEST_F(ThreadTaskQueueTest, CancelDuringMainThreadCallAnswersAtOnceAndTaskGetsCancel)
{
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "with wait" : "without wait");
        auto queue = makeQueue();
        std::atomic<bool> answer{false};
        std::atomic<bool> sawCancel{false};
        std::atomic<bool> afterCall{false};
        // The task needs its own handle, which exists only after AddCall returns, so the lambda
        // shares a holder that is filled later.
        auto self = std::make_shared<IThreadTaskPtr>();
        std::mutex selfLock;
        IThreadTaskPtr task;
        {
            std::scoped_lock locker(selfLock);
            task = queue->AddCall([&, self]() {
                try {
                    TThreadTaskQueueWithoutThread::MainThreadSynchro([&, self]() {
                        std::scoped_lock l(selfLock);
                        answer = (*self)->CancelAsk(wait);
                    });
                    afterCall = true;
                } catch (const ECancel&) {
                    sawCancel = true;
                    throw;
                }
            });
            *self = task;
        }
        ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
        EXPECT_TRUE(answer);
        EXPECT_TRUE(sawCancel);
        EXPECT_FALSE(afterCall);
        // The holder keeps the task and the task's lambda keeps the holder; emptying it breaks the
        // circle so that both are freed.
        self->reset();
    }
}

namespace {

// Runs one task that, during its main-thread call, adds urgent tasks A, B
// and C; W1 and W2 were waiting before.
QStringList runUrgentScenario(TThreadTaskQueue& queue, TRunLog& log, bool interruptedAsksRetry)
{
    queue.SetQueuePaused(true);
    std::atomic<int> interruptedRuns{0};
    IThreadTaskPtr interrupted = queue.AddCall([&]() {
        log.add("T");
        // The second run must not enter the urgent tasks again.
        if (++interruptedRuns > 1)
            return;
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
            // The last argument marks the task as urgent. Each urgent task goes to the very front,
            // so entering A, B, C makes them run as C, B, A.
            queue.AddCall([&]() { log.add("A"); }, {}, true);
            queue.AddCall([&]() { log.add("B"); }, {}, true);
            queue.AddCall([&]() { log.add("C"); }, {}, true);
        });
        // With urgent tasks waiting, the retried task goes behind them but ahead of W1 and W2,
        // unlike an ordinary retry, which goes behind everything.
        if (interruptedAsksRetry && queue.hasHighPriorityTasks())
            throw ETaskRetry();
    });
    queue.AddCall([&]() { log.add("W1"); });
    IThreadTaskPtr last = queue.AddCall([&]() { log.add("W2"); });
    queue.SetQueuePaused(false);
    // The result is not checked here: after a time-out the returned log is too short and the
    // caller's comparison fails.
    testsupport::waitFor([&]() { return last->IsDone() && !queue.Busy(); }, 10000);
    EXPECT_TRUE(interrupted->IsDone());
    return log.runs();
}

} // namespace

TEST_F(ThreadTaskQueueTest, UrgentTasksOfMainThreadCallRunLastAddedFirstThenRetriedTask)
{
    auto queue = makeQueue();
    EXPECT_EQ(runUrgentScenario(*queue, fLog, true), QStringList({"T", "C", "B", "A", "T", "W1", "W2"}));
}

// Without a retry the interrupted task simply goes on after its main-thread call, and the urgent
// tasks run once it has ended.
TEST_F(ThreadTaskQueueTest, FinishedTaskIsNotRunAgainAfterUrgentTasks)
{
    auto queue = makeQueue();
    EXPECT_EQ(runUrgentScenario(*queue, fLog, false), QStringList({"T", "C", "B", "A", "W1", "W2"}));
}

// A promotion needs a waiting task of the same queue and a main-thread call in progress. The three
// refusals break one condition each: a running task, a task of another queue, and a promotion
// tried outside such a call.
TEST_F(ThreadTaskQueueTest, PromotionRefusedOutsideMainThreadCallForRunningAndForeignTasks)
{
    auto queue = makeQueue();
    auto other = makeQueue(QStringLiteral("Other"));
    // Paused so that the foreign task is still waiting when its promotion is tried.
    other->SetQueuePaused(true);
    IThreadTaskPtr foreign = other->AddCall([]() {});
    queue->SetQueuePaused(true);
    // Both flags start as true, so false at the end proves that the calls were made and refused.
    std::atomic<bool> promotedRunning{true};
    std::atomic<bool> promotedForeign{true};
    // Filled while the queue is paused, so the handle is in place before the task reads it.
    auto lead = std::make_shared<IThreadTaskPtr>();
    *lead = queue->AddCall([&, lead]() {
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
            promotedRunning = queue->highPriorityTaskAdd(*lead);
            promotedForeign = queue->highPriorityTaskAdd(foreign);
        });
    });
    IThreadTaskPtr waiting = queue->AddCall([]() {});
    EXPECT_FALSE(queue->highPriorityTaskAdd(waiting));
    queue->SetQueuePaused(false);
    ASSERT_TRUE(waitFor([&]() { return waiting->IsDone(); }));
    EXPECT_FALSE(promotedRunning);
    EXPECT_FALSE(promotedForeign);
    // Breaks the circle between the holder and the task whose lambda shares it.
    lead->reset();
    other->SetQueuePaused(false);
}

// X1 was entered before X2, but the main-thread call of L moves X2 to the front, so the order
// becomes L, X2, X1. The holder is needed because L is entered before X2 exists.
TEST_F(ThreadTaskQueueTest, MainThreadCallPromotesWaitingTaskAheadOfOthers)
{
    auto queue = makeQueue();
    queue->SetQueuePaused(true);
    auto x2 = std::make_shared<IThreadTaskPtr>();
    std::atomic<bool> promoted{false};
    queue->AddCall([&, x2]() {
        fLog.add("L");
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&, x2]() { promoted = queue->highPriorityTaskAdd(*x2); });
    });
    IThreadTaskPtr x1 = queue->AddCall([&]() { fLog.add("X1"); });
    *x2 = queue->AddCall([&]() { fLog.add("X2"); });
    queue->SetQueuePaused(false);
    ASSERT_TRUE(waitFor([&]() { return x1->IsDone() && (*x2)->IsDone(); }));
    EXPECT_TRUE(promoted);
    EXPECT_EQ(fLog.runs(), QStringList({"L", "X2", "X1"}));
    x2->reset();
}

TEST_F(ThreadTaskQueueTest, AddDuringCancelAllIsRefusedAndAcceptedAfterwards)
{
    auto queue = makeQueue();
    std::atomic<bool> refused{false};
    std::atomic<bool> started{false};
    queue->AddCall([&]() {
        started = true;
        // Runs while CancelAll waits for the end of the queue.
        while (!queue->GetToCancelAllPending())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        try {
            queue->AddCall([]() {});
        } catch (const ECancel&) {
            refused = true;
        }
    });
    ASSERT_TRUE(waitFor([&]() { return started.load(); }));
    // Returns only after the running task has ended, so the flag can be read at once. The refusal
    // lasts only as long as this call, and the next AddCall is accepted.
    queue->CancelAll();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(queue->Busy());
    IThreadTaskPtr after = queue->AddCall([]() {});
    EXPECT_TRUE(waitFor([&]() { return after->IsDone(); }));
}

// A running task asks to run again while CancelAll is on its way: the queue
// takes nothing back, so the task ends with the cancel and lets its data go
// (a bitmap cache entry held by its own waiting task leaked this way).
TEST_F(ThreadTaskQueueTest, RetryAskedWhileCancelAllRunsEndsTheTaskAndFreesItsData)
{
    auto queue = makeQueue();
    auto data = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = data;
    std::atomic<bool> started{false};
    IThreadTaskPtr task = queue->AddCall(
        [&]() {
            started = true;
            while (!queue->GetToCancelAllPending())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw ETaskRetry();
        },
        data);
    // Leaves the task as the only keeper of the data, without which the weak pointer could not
    // expire.
    data.reset();
    ASSERT_TRUE(waitFor([&]() { return started.load(); }));
    // A waiting task's data, freed on the main thread as CancelAll drops it,
    // holds CancelAll up (at most two seconds) until the running task's retry
    // has been handled, before the running task itself is asked to cancel.
    struct THold {
        // Has to be set before the last reference goes: calling an empty std::function throws, and
        // an exception leaving a destructor ends the program.
        std::function<void()> onFree;
        ~THold() { onFree(); }
    };
    auto hold = std::make_shared<THold>();
    hold->onFree = [&watch]() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!watch.expired() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    queue->AddCall([]() {}, hold);
    // The waiting task now holds the last reference, so dropping that task runs the destructor and
    // with it the delay.
    hold.reset();
    queue->CancelAll();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(task->IsWaitingForExec());
    EXPECT_FALSE(queue->Busy());
}

// A cancel that finds the task waiting again while its worker still lists it
// as running (it asked to run again and was just put back) ends it at once
// and frees its data, with or without waiting: the task is out of the lists
// from then on, and kept with its data it would never end (a bitmap cache
// entry and its build task held each other that way).
TEST_F(ThreadTaskQueueTest, CancelOfATaskJustPutBackEndsItAndFreesItsData)
{
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waiting cancel" : "cancel without waiting");
        TPutBackQueue queue(qApp, &fMain, QStringLiteral("Put back"));
        std::promise<void> putBack;
        // The worker puts the task back, reports it through the first promise and then stands
        // still until the second one is fulfilled. This holds open the short moment in which the
        // task is both waiting and still listed as running.
        std::promise<void> answered;
        // A shared future, because the lambda is stored in a std::function, which needs captures
        // that can be copied.
        std::shared_future<void> answeredSeen = answered.get_future().share();
        queue.onPutBack = [&putBack, answeredSeen]() {
            putBack.set_value();
            // The limit lets the worker go on if the test never answers, so a failure does not
            // hang the run.
            answeredSeen.wait_for(std::chrono::seconds(20));
        };
        auto data = std::make_shared<int>(3);
        const std::weak_ptr<int> watch = data;
        std::atomic<int> runs{0};
        IThreadTaskPtr task = queue.AddCall(
            [&runs]() {
                if (++runs == 1)
                    throw ETaskRetry();
            },
            data);
        data.reset();
        ASSERT_EQ(putBack.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_TRUE(task->CancelAsk(wait));
        EXPECT_TRUE(watch.expired()) << "the task kept its data out of the queue's lists";
        EXPECT_FALSE(task->IsWaitingForExec());
        // Only now may the worker go on; the cancel and the checks above all took place while it
        // was held.
        answered.set_value();
        ASSERT_TRUE(waitFor([&]() { return !queue.Busy(); }));
        // The first run asked for a retry, but the cancel came before the second, so the count
        // stays at 1.
        EXPECT_EQ(runs.load(), 1);
        EXPECT_FALSE(queue.hasTasks());
    }
}

// A worker that waited for the end of its own queue would be waiting for itself, so on a worker
// the call has to return at once.
TEST_F(ThreadTaskQueueTest, WaitEndFromWorkerReturnsAtOnce)
{
    auto queue = makeQueue();
    std::atomic<bool> returned{false};
    IThreadTaskPtr task = queue->AddCall([&]() {
        queue->waitEnd();
        returned = true;
    });
    ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
    EXPECT_TRUE(returned);
}

// A task can be in a queue only once. The pause keeps the first entry waiting, so the second
// AddTask meets a task that is still scheduled and throws.
TEST_F(ThreadTaskQueueTest, SchedulingScheduledTaskIsRefused)
{
    auto queue = makeQueue();
    queue->SetQueuePaused(true);
    auto task = std::make_shared<TThreadTask>([]() {});
    queue->AddTask(task);
    try {
        queue->AddTask(task);
        ADD_FAILURE() << "scheduled twice";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), "TThreadTask.onSchedule: already called");
    }
    EXPECT_EQ(queue->DebugLabel(), "TThreadTaskQueue(Test Queue)");
}

namespace {

// A stand-in proxy: the real proxy type is the SOAP client's.
std::shared_ptr<IVXTLabService> makeProxy(std::atomic<int>& made)
{
    auto holder = std::make_shared<int>(++made);
    // Shares ownership of the counter but stores its address under the proxy type. The pointer is
    // good for comparing and passing on only; no method may be called through it.
    return std::shared_ptr<IVXTLabService>(holder, reinterpret_cast<IVXTLabService*>(holder.get()));
}

} // namespace

// Each worker keeps a proxy of its own until WebSvcVXTclose. The count goes to 1 for Q1, to 2 for
// Q1 after the close and to 3 for Q2. The refused proxy is the 4th, and as it is not kept, the
// next use makes the 5th.
TEST_F(ThreadTaskQueueTest, EachWorkerMakesItsProxyOnceAndAgainOnceAfterClose)
{
    std::atomic<int> made{0};
    TThreadTaskQueue::SetWebSvcProxyFactory([&]() { return makeProxy(made); });
    auto q1 = makeQueue(QStringLiteral("Q1"));
    auto q2 = makeQueue(QStringLiteral("Q2"));
    auto useProxy = [&](TThreadTaskQueue& q) {
        std::shared_ptr<IVXTLabService> a, b;
        IThreadTaskPtr t = q.AddCall([&]() {
            a = q.GetWebSvcVXT();
            b = q.GetWebSvcVXT();
        });
        EXPECT_TRUE(waitFor([&]() { return t->IsDone(); }));
        // Two requests within one task get the same proxy, so the factory is called once.
        EXPECT_EQ(a, b);
        return a;
    };
    auto first = useProxy(*q1);
    EXPECT_EQ(made.load(), 1);
    TThreadTaskQueueWithoutThread::WebSvcVXTclose();
    auto second = useProxy(*q1);
    // The first proxy is still held here, so its address cannot be used again and different
    // pointers do mean different proxies.
    EXPECT_NE(first, second);
    EXPECT_EQ(made.load(), 2);
    useProxy(*q2);
    EXPECT_EQ(made.load(), 3);
    EXPECT_EQ(fMain.CallCount("WebSvcInit"), 3);

    // A proxy that the main window refuses to configure is not kept.
    fMain.onWebSvcInit = [](const std::shared_ptr<IVXTLabService>&) { throw EappBase(QStringLiteral("no url")); };
    // Q1 has to drop its proxy first, otherwise it would hand out the one it has and never call
    // the main window.
    TThreadTaskQueueWithoutThread::WebSvcVXTclose();
    QString failure;
    IThreadTaskPtr t = q1->AddCall([&]() {
        try {
            q1->GetWebSvcVXT();
        } catch (const EappBase& e) {
            failure = e.Message();
        }
    });
    ASSERT_TRUE(waitFor([&]() { return t->IsDone(); }));
    EXPECT_EQ(failure, "no url");
    fMain.onWebSvcInit = nullptr;
    useProxy(*q1);
    EXPECT_EQ(made.load(), 5);
    // The factory is shared by the whole class and its lambda refers to a local counter, so it has
    // to be taken out before the test ends.
    TThreadTaskQueue::SetWebSvcProxyFactory(nullptr);
}

// Destroys a queue while one task runs without end and five wait. The running task has to stop at
// its cancel and the waiting ones are dropped unrun. Thread counts are compared with the one taken
// at the start, in case another thread already has that name.
TEST_F(ThreadTaskQueueTest, ShutdownWithTasksWaitingAndRunningLeavesNoThread)
{
    const int before = threadCount(QStringLiteral("Test Queue"));
    {
        auto queue = makeQueue();
        std::atomic<bool> started{false};
        queue->AddCall([&]() {
            started = true;
            for (;;) {
                // The task spends much of its time in main-thread calls, so the shutdown, itself
                // on the main thread, may find the worker waiting for that very thread and still
                // has to end.
                TThreadTaskQueueWithoutThread::MainThreadSynchro([]() {});
                TThreadTaskQueueWithoutThread::CheckCancel();
            }
        });
        for (int i = 0; i < 5; ++i)
            queue->AddCall([&]() { fLog.add("never"); });
        ASSERT_TRUE(waitFor([&]() { return started.load(); }));
        queue->SetQueuePaused(true);
        EXPECT_EQ(threadCount(QStringLiteral("Test Queue")), before + 1);
    }
    EXPECT_EQ(threadCount(QStringLiteral("Test Queue")), before);
    EXPECT_EQ(fLog.size(), 0);
}

// Three workers share six tasks. Each task stays in its loop until released, so exactly T0, T1 and
// T2 are running at the first check, and the other three follow only after the release.
TEST_F(ThreadTaskQueueTest, SeveralWorkersTakeTasksInOrderRunThemSideBySideAndLeaveNoThread)
{
    const int before = threadCount(QStringLiteral("Workers"));
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<bool> release{false};
    std::atomic<int> ownTask{0};
    {
        auto queue = std::make_unique<TThreadTaskQueue>(qApp, &fMain, QStringLiteral("Workers"), 3);
        EXPECT_EQ(queue->WorkerCount(), 3);
        queue->SetQueuePaused(true);
        std::vector<IThreadTaskPtr> tasks;
        for (int i = 0; i < 6; ++i) {
            // A raw pointer, used for comparison only: a shared one would make the task keep
            // itself alive. It is filled while the queue is still paused.
            auto index = std::make_shared<IThreadTask*>(nullptr);
            tasks.push_back(queue->AddCall([&, i, index]() {
                fLog.add(QStringLiteral("T%1").arg(i));
                // Each worker sees its own task as the current one.
                if (TThreadTaskQueueWithoutThread::TaskCurrent().get() == *index)
                    ++ownTask;
                const int now = ++running;
                int seen = maxRunning.load();
                // Raises the maximum without a lock. If another worker changes it meanwhile, the
                // exchange fails, loads the new value into seen, and the loop tries again only
                // while now is still larger.
                while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
                }
                // The workers call the main thread side by side meanwhile.
                while (!release) {
                    TThreadTaskQueueWithoutThread::MainThreadSynchro([]() {});
                    // Lets the destruction of the queue end the tasks if a check fails before the
                    // release.
                    TThreadTaskQueueWithoutThread::CheckCancel();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                --running;
            }));
            *index = tasks.back().get();
        }
        queue->SetQueuePaused(false);
        ASSERT_TRUE(waitFor([&]() { return running.load() == 3; }));
        QStringList first = fLog.runs();
        // Tasks are taken in order, but the workers write to the log side by side, so only the set
        // of names is certain.
        first.sort();
        EXPECT_EQ(first, QStringList({"T0", "T1", "T2"}));
        release = true;
        ASSERT_TRUE(waitFor([&]() { return fLog.size() == 6 && !queue->Busy(); }));
        EXPECT_EQ(maxRunning.load(), 3);
        EXPECT_EQ(ownTask.load(), 6);
        QStringList all = fLog.runs();
        all.sort();
        EXPECT_EQ(all, QStringList({"T0", "T1", "T2", "T3", "T4", "T5"}));
        EXPECT_EQ(threadCount(QStringLiteral("Workers")), before + 3);
    }
    EXPECT_EQ(threadCount(QStringLiteral("Workers")), before);
}

TEST_F(ThreadTaskQueueTest, CancelOfATaskWhoseWorkerWaitsForTheMainThreadAnswersAtOnceWhileOthersRun)
{
    auto queue = std::make_unique<TThreadTaskQueue>(qApp, &fMain, QStringLiteral("Workers"), 2);
    std::atomic<bool> inCall{false};
    std::atomic<bool> releaseOther{false};
    std::atomic<bool> cancelled{false};
    // Assigned on the test thread and read by the main-thread call, which runs on the same thread
    // and only once that thread serves events, so it is set by then.
    IThreadTaskPtr waiting;
    // The other worker keeps running a task of its own.
    queue->AddCall([&]() {
        // Keeps the second worker busy throughout, so the cancel must answer for the one task and
        // cannot rely on the whole queue being idle.
        while (!releaseOther)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    waiting = queue->AddCall([&]() {
        try {
            TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
                inCall = true;
                // The cancel comes while this worker waits here.
                EXPECT_TRUE(waiting->CancelAsk(true));
            });
        } catch (const ECancel&) {
            cancelled = true;
            throw;
        }
    });
    ASSERT_TRUE(waitFor([&]() { return cancelled.load(); }));
    EXPECT_TRUE(inCall.load());
    releaseOther = true;
    ASSERT_TRUE(waitFor([&]() { return !queue->Busy(); }));
}

// All tasks of this queue run on the owner's thread. The first one fails and the second must run
// all the same, so an exception does not stop the timer.
TEST_F(ThreadTaskQueueTest, QueueWithoutThreadRunsOnItsTimerAndSurvivesFailures)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    queue.SetProcessTimer(5);
    std::atomic<bool> onMain{false};
    queue.AddCall([]() { throw EappBase(QStringLiteral("broken")); });
    IThreadTaskPtr task = queue.AddCall([&]() {
        onMain = platform::isMainThread();
        // No queue worker here: the main-thread call runs directly.
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() { fLog.add("direct"); });
    });
    ASSERT_TRUE(waitFor([&]() { return task->IsDone(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(fLog.runs(), QStringList({"direct"}));
    // No worker thread is behind the test thread, so it has no current queue, and the queue
    // without a thread refuses the web service request below.
    EXPECT_EQ(TThreadTaskQueueWithoutThread::Current(), nullptr);
    EXPECT_THROW(queue.webSvcInfo(), EappBase);
}

// One pass runs what is ready back to back, in order, a task entered during
// the pass included; a task that asks to run again goes behind the others and
// ends the pass when it comes round, so nothing spins on it; the next pass
// gives it one more run.
TEST_F(ThreadTaskQueueTest, ReadyTasksPassRunsEveryReadyTaskAndARetriedOneOnlyOnce)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    int waits = 0;
    queue.AddCall([&]() {
        fLog.add("a");
        queue.AddCall([&]() { fLog.add("c"); });
    });
    queue.AddCall([&]() {
        fLog.add("wait");
        if (++waits < 3)
            throw ETaskNotReady(QStringLiteral("not yet"));
    });
    queue.AddCall([&]() { fLog.add("b"); });

    // The pass runs a, wait, b and then c, which a had entered behind b. The retried task is then
    // first in line again and ends the pass. The answer is false although it still waits, because
    // only a spent budget with ready work left gives true.
    EXPECT_FALSE(queue.ProcessReadyTasks(60 * 1000)) << "stopped at the retried task, not on the budget";
    EXPECT_EQ(fLog.runs(), QStringList({"a", "wait", "b", "c"}));
    EXPECT_TRUE(queue.hasTasks());
    EXPECT_FALSE(queue.ProcessReadyTasks(60 * 1000));
    EXPECT_EQ(fLog.size(), 5) << "one run of the retried task per pass";
    // The third run of the waiting task no longer throws, since waits has reached 3, and the queue
    // is then empty.
    EXPECT_FALSE(queue.ProcessReadyTasks(60 * 1000));
    EXPECT_EQ(fLog.runs(), QStringList({"a", "wait", "b", "c", "wait", "wait"}));
    EXPECT_FALSE(queue.hasTasks());
    EXPECT_FALSE(queue.Busy() && queue.ProcessReadyTasks(60 * 1000));
    EXPECT_FALSE(queue.Busy());
}

// No task starts once the budget is spent (the first one always runs), and
// the answer tells the owner that ready work is left.
TEST_F(ThreadTaskQueueTest, ReadyTasksPassKeepsItsBudget)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    for (int i = 0; i < 3; ++i)
        queue.AddCall([&]() {
            fLog.add("slow");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        });
    // One task takes 30 ms and the budget is 20 ms, so each pass runs a single task. The first two
    // answer true because tasks are left, the third false because none is.
    EXPECT_TRUE(queue.ProcessReadyTasks(20));
    EXPECT_EQ(fLog.size(), 1);
    EXPECT_TRUE(queue.ProcessReadyTasks(20));
    EXPECT_EQ(fLog.size(), 2);
    EXPECT_FALSE(queue.ProcessReadyTasks(20)) << "spent, but nothing left";
    EXPECT_EQ(fLog.size(), 3);

    queue.AddCall([&]() { fLog.add("quick"); });
    queue.AddCall([&]() { fLog.add("quick"); });
    // Even a budget of zero runs one task, so repeated passes always get on with the work.
    EXPECT_TRUE(queue.ProcessReadyTasks(0));
    EXPECT_EQ(fLog.size(), 4);
    EXPECT_FALSE(queue.ProcessReadyTasks(0));
    EXPECT_EQ(fLog.size(), 5);
}

// A task that serves events inside itself gets no pass nested in it: the
// queue still runs one task at a time.
TEST_F(ThreadTaskQueueTest, ReadyTasksPassStartsNothingWhileATaskRuns)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    // Starts as true, so false at the end proves that the outer task ran and made the nested call.
    bool nestedRan = true;
    queue.AddCall([&]() {
        fLog.add("outer");
        // The nested call must answer false and leave the log at one entry; the next task runs
        // only after the outer one has returned.
        nestedRan = queue.ProcessReadyTasks(60 * 1000) || fLog.size() > 1;
    });
    queue.AddCall([&]() { fLog.add("next"); });
    EXPECT_FALSE(queue.ProcessReadyTasks(60 * 1000));
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(fLog.runs(), QStringList({"outer", "next"}));
}

// Tasks entered on any thread ask for one idle pass on the owner's thread,
// however many come before it runs; a task put back because it asked to run
// again asks for none, so it waits for the timer instead of spinning.
TEST_F(ThreadTaskQueueTest, EnteredTasksAskForOneIdlePassAndARetriedTaskForNone)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    int passes = 0;
    queue.SetIdlePass([&]() {
        // The tasks are entered from another thread, but the pass has to come on the owner's. That
        // is also why a plain int is enough for the count.
        EXPECT_TRUE(platform::isMainThread());
        ++passes;
        queue.ProcessReadyTasks();
    });
    int waits = 0;
    std::thread worker([&]() {
        queue.AddCall([&]() { fLog.add("from a worker"); });
        queue.AddCall([&]() {
            fLog.add("wait");
            if (++waits < 2)
                throw ETaskRetry();
        });
    });
    // Both tasks are entered before any event is served, so the two requests must have merged into
    // one pass.
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(fLog.runs(), QStringList({"from a worker", "wait"}));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(passes, 1) << "the retried task asked for no pass";
    EXPECT_TRUE(queue.hasTasks());

    // The new task brings the pass that the retried one did not ask for. The retried task was
    // waiting first, so its second run comes before "new".
    queue.AddCall([&]() { fLog.add("new"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(fLog.runs(), QStringList({"from a worker", "wait", "wait", "new"}));

    // An empty function switches the idle passes off. A task entered now just waits, and the
    // direct call at the end still finds work to do.
    queue.SetIdlePass({});
    queue.AddCall([&]() { fLog.add("after"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(passes, 2) << "switched off";
    EXPECT_TRUE(queue.onProcessTask());
}

// The queue's own timer is there for the retried tasks: what is entered runs
// at once, long before a tick.
TEST_F(ThreadTaskQueueTest, QueueWithoutThreadRunsNewTasksBeforeItsTimerTicks)
{
    TThreadTaskQueueWithoutThread queue(qApp, &fMain, QStringLiteral("GUI Queue"));
    // With a tick only every hour, nothing that runs within the ten seconds of waitFor can come
    // from the timer.
    queue.SetProcessTimer(60 * 60 * 1000);
    IThreadTaskPtr last;
    queue.AddCall([&]() {
        fLog.add("first");
        last = queue.AddCall([&]() { fLog.add("second"); });
    });
    // The handle is null until the first task has entered the second one, hence the check before
    // it is used.
    ASSERT_TRUE(waitFor([&]() { return last && last->IsDone(); }));
    EXPECT_EQ(fLog.runs(), QStringList({"first", "second"}));
    // Zero switches off the timer and with it the prompt start of new tasks: serving events leaves
    // the log at two entries, and the task waits for the direct call.
    queue.SetProcessTimer(0);
    queue.AddCall([&]() { fLog.add("no timer"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(fLog.size(), 2);
    EXPECT_TRUE(queue.onProcessTask());
}

// The cancel takes the task out of the paused queue, then the handle is given up before the queue
// is destroyed. An exception from either destructor would end the whole test program, so reaching
// the last line is the result.
TEST(ThreadTask, DestroyingScheduledTaskNeverThrows)
{
    TFakeMainFrame main;
    auto queue = std::make_unique<TThreadTaskQueue>(qApp, &main, QStringLiteral("Destroy"));
    queue->SetQueuePaused(true);
    IThreadTaskPtr task = queue->AddCall([]() {});
    EXPECT_TRUE(task->CancelAsk(false));
    task.reset();
    queue.reset();
    SUCCEED();
}

namespace {

// Its counter shows that a method given as object and member pointer is really called on that
// object.
class TCounterOwner {
public:
    void bump() { ++fCount; }
    std::atomic<int> fCount{0};
};

} // namespace

// A task can run the next waiting task inside itself, on the same worker. The nested one runs to
// its end before the outer task goes on, so it is logged ahead of "after" and is not run a second
// time.
TEST_F(ThreadTaskQueueTest, TaskRunsNextQueuedTaskNestedAndMethodCallsReachMainThread)
{
    auto queue = makeQueue();
    queue->SetQueuePaused(true);
    TCounterOwner owner;
    std::atomic<bool> nestedRan{false};
    std::atomic<bool> restored{false};
    IThreadTaskPtr outer = queue->AddCall([&]() {
        fLog.add("outer");
        // Kept to check that the nested run puts the outer task back as the current one.
        IThreadTaskForQueuePtr self = TThreadTaskQueueWithoutThread::TaskCurrent();
        EXPECT_TRUE(TThreadTaskQueueWithoutThread::TaskProcess());
        restored = TThreadTaskQueueWithoutThread::TaskCurrent() == self;
        TThreadTaskQueueWithoutThread::MainThreadSynchro(&owner, &TCounterOwner::bump);
        TThreadTaskQueueWithoutThread::GuiThreadSynchro(&owner, &TCounterOwner::bump);
    });
    queue->AddCall([&]() {
        nestedRan = true;
        fLog.add("nested");
    });
    queue->AddCall([&]() { fLog.add("after"); });
    queue->SetQueuePaused(false);
    ASSERT_TRUE(waitFor([&]() { return fLog.size() == 3 && !queue->Busy(); }));
    EXPECT_EQ(fLog.runs(), QStringList({"outer", "nested", "after"}));
    EXPECT_TRUE(restored);
    // One call each through MainThreadSynchro and GuiThreadSynchro. Both have returned before the
    // task ends, so the count is final here.
    EXPECT_EQ(owner.fCount.load(), 2);
    // The test thread is not a queue worker, so there is no task to take and the answer is false.
    EXPECT_FALSE(TThreadTaskQueueWithoutThread::TaskProcess());
}
