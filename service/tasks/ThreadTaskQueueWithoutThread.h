#pragma once
// A first-in, first-out task queue that runs one task at a time on the thread
// of its owner: the owner calls onProcessTask or ProcessReadyTasks, or lets
// the queue's own timer do it (the "GUI Queue" runs this way on the main
// thread). Also the base of the queues with a worker thread, and home of the
// class operations that any task calls: the cancel check and the synchronous
// main-thread call.
//
// Threads: one re-entrant lock guards the waiting, urgent and in-progress lists
// and the current task; it is never held while a task body, a main-thread call
// or a sleep runs. The flags are atomics read without the lock. Tasks may be
// added on any thread; the idle pass always runs on the owner's thread.

#include "interfaces/tasks/ThreadTask.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IMainFrame;
class IWebSvcInfo;
class QCoreApplication;
class QObject;
class QTimer;
class QWidget;

class TThreadTaskQueueWithoutThread;

// Receives a queue's idle-pass requests on the thread that set the pass. The
// requests are posted to it by name, so that nothing made by the asking
// thread crosses to it outside the queue's own lock (Qt's event queue is a
// hand-over thread checkers cannot see).
class TIdlePassContext : public QObject {
    Q_OBJECT
public:
    explicit TIdlePassContext(TThreadTaskQueueWithoutThread* queue) : fQueue(queue) {}

public Q_SLOTS:
    void run();

private:
    TThreadTaskQueueWithoutThread* const fQueue;
};

class TThreadTaskQueueWithoutThread : public TThreadTaskQueueBase {
public:
    // Sleeps the given milliseconds while a cancel waits for a running task.
    using TCancelWaitSleep = std::function<void(int ms)>;

    // How long one pass of ProcessReadyTasks may run tasks back to back
    // before the owner's thread serves its events again: short enough that a
    // click or a repaint waiting behind the pass is not felt as lag (about
    // 50 ms is where a customer starts to notice), long enough that a chain
    // of short tasks (a few milliseconds each) runs in one go.
    static constexpr int kReadyTasksBudgetMs = 40;

    TThreadTaskQueueWithoutThread(QCoreApplication* application, IMainFrame* mainFrame, const QString& name);
    ~TThreadTaskQueueWithoutThread() override;

    // TThreadTaskQueueBase
    IThreadTaskPtr AddCall(const TThreadProc& proc, TAttachedData attachedData = {},
                           bool highPriority = false) override;
    bool hasHighPriorityTasks() override;
    bool highPriorityTaskAdd(const IThreadTaskPtr& task) override;
    QString DebugLabel() const override;

    // What the queue does with a task's error that the task did not handle.
    virtual void ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e);
    virtual bool GetToCancelAllPending() const;
    // Runs the next waiting task nested inside the running one.
    virtual bool SubTaskProcess();
    // Waits while the queue is busy, keeping the main thread's events going.
    virtual void waitEnd();
    // Enters a task; raises ECancel while CancelAll runs.
    virtual void AddTask(const IThreadTaskForQueuePtr& task, bool highPriority = false);
    // Cancels every waiting, running and urgent task (running ones are flagged).
    virtual void ClearTasks();
    // Refuses new tasks, clears the queue and waits for its end; the control is
    // disabled meanwhile.
    virtual void CancelAll(QWidget* control = nullptr);
    // Runs the next task; false when there was none.
    virtual bool onProcessTask();
    // Runs the waiting tasks one after the other on the calling thread, none
    // while a task of this queue runs there, until none is waiting, budgetMs
    // have passed or the next task is one this pass already ran (it asked to
    // run again: what it waits for comes later, and running it again at once
    // would only spin). The first task always runs; a task entered during the
    // pass runs in it when its turn comes within the budget. True when the
    // budget ran out with tasks still waiting that this pass could have run.
    bool ProcessReadyTasks(int budgetMs = kReadyTasksBudgetMs);
    // The idle pass: pass runs on the thread that set it, after the events
    // already waiting there, once for any number of requests made before it
    // runs. Every task entered requests it, on whatever thread, except a task
    // put back because it asked to run again (the owner's timer runs that one
    // again). An empty pass switches it off; a request still waiting then
    // runs nothing.
    void SetIdlePass(std::function<void()> pass);
    void IdlePassRequest();
    virtual IMainFrame* mainFrame();
    virtual bool IsInQueueThread() const;
    virtual IWebSvcInfo* webSvcInfo();
    // How many threads run this queue's tasks at once.
    virtual int WorkerCount() const { return 1; }

    // The queue's side of a task's CancelAsk.
    bool onTaskCancelAsked(IThreadTaskForQueue* task, bool wait);

    bool hasTasks() const;
    bool hasTaskInProgress() const;
    bool Busy() const { return fbusy; }
    void busySet(bool value) { fbusy = value; }
    QString Name() const { return fthName; }

    // Runs ProcessReadyTasks every intervalMs on the calling (main) thread,
    // and in the idle pass, each time through the handler guard; 0 stops the
    // timer and the idle pass.
    void SetProcessTimer(int intervalMs);
    // Replaces the sleep between the passes of a waiting cancel (tests).
    void SetCancelWaitSleep(TCancelWaitSleep sleep);

    // Class operations: they find the queue through the calling thread.
    static TThreadTaskQueueWithoutThread* Current();
    static IThreadTaskForQueuePtr TaskCurrent();
    static bool TaskProcess();
    static bool TaskToCancel();
    // Raises ECancel when the calling thread's running task is to be cancelled.
    static void CheckCancel();
    // Runs proc on the main thread and waits; see the cancel rules in the .cpp.
    static void MainThreadSynchro(const TThreadProc& proc);
    template <class T>
    static void MainThreadSynchro(T* object, void (T::*method)())
    {
        MainThreadSynchroMethod([object, method]() { (object->*method)(); });
    }
    static void GuiThreadSynchro(const TThreadProc& proc) { MainThreadSynchro(proc); }
    template <class T>
    static void GuiThreadSynchro(T* object, void (T::*method)())
    {
        MainThreadSynchro(object, method);
    }
    // Drops every queue's cached service proxy at its next use.
    static void WebSvcVXTclose();

protected:
    // The class name of the trace labels.
    virtual QString ClassName() const { return QStringLiteral("TThreadTaskQueueWithoutThread"); }
    // Moves the urgent tasks collected during the running task to the head of
    // the list; true when that also put the running task back (it asked to run
    // again), so that its error needs no further handling.
    virtual bool highPriorityTasksInsert(const std::exception* e, const IThreadTaskForQueuePtr& task);
    virtual void highPriorityStart();
    virtual void highPriorityStop();
    // Called whenever a task is entered (wakes an idle worker).
    virtual void onTaskAdded() {}

    void highPriorityTasksCancel();
    // The task the calling thread runs for this queue (the nested one while a
    // task runs the next one inside itself), or nullptr; under ftaskListSync.
    IThreadTaskForQueuePtr taskCurLocked() const;
    void taskCurSetLocked(const IThreadTaskForQueuePtr& task);
    // Marks the calling worker as waiting in a main-thread call.
    void waitingMainThreadSet(bool waiting);
    // True when the running task is to be cancelled or the queue is clearing.
    bool runningTaskToCancel() const;
    void checkRunningTaskCancel() const;
    static void MainThreadSynchroMethod(const TThreadProc& proc);
    static int webSvcChangeCounter();

    // Marks the calling thread as this queue's worker (Current).
    void setCurrentForThread(bool on);

    mutable std::recursive_mutex ftaskListSync;
    std::deque<IThreadTaskForQueuePtr> ftaskList;
    std::unique_ptr<std::vector<IThreadTaskForQueuePtr>> ftaskListHigh;
    // One entry per thread running a task of this queue: a queue with several
    // workers runs several tasks at once.
    struct TRunning {
        std::thread::id thread;
        IThreadTaskForQueuePtr task;
    };
    std::vector<TRunning> fRunning;
    // Each task being run with the thread that runs it.
    std::vector<TRunning> ftaskListInProgress;
    // Workers waiting in a main-thread call: a cancel of their task is
    // accepted at once.
    std::vector<std::thread::id> fWaitingMainThread;
    std::atomic<bool> fCancelAllPending{false};
    std::atomic<bool> fbusy{false};
    QCoreApplication* fapp;
    IMainFrame* fMain;
    // Workers waiting in a main-thread call that collects urgent tasks.
    std::atomic<int> fHighPriorityRequested{0};
    // The queue's tasks run on the main thread itself: a cancel never waits
    // for them.
    std::atomic<bool> fQueueWaitingMainThread{true};
    QString fthName;

private:
    // onProcessTask's work; with ranInPass, the head is left waiting when the
    // pass already ran it, and recorded otherwise.
    bool processNextTask(std::vector<IThreadTaskForQueuePtr>* ranInPass);
    void taskListInProgressPop(const IThreadTaskForQueuePtr& task);
    void processTaskException(const IThreadTaskForQueuePtr& task, const std::exception& e);
    void processErrorNoThrow(const IThreadTaskForQueuePtr& task, const std::exception* e);

    TCancelWaitSleep fCancelWaitSleep;
    QTimer* fTimer = nullptr;
    bool fInTimer = false;

    friend class TIdlePassContext;
    void idlePassRun();

    // Guards the idle pass and its context: the context, on the thread that
    // set the pass, receives the posted calls and takes those still waiting
    // with it when the queue goes.
    std::mutex fIdleLock;
    TIdlePassContext* fIdleContext = nullptr;
    std::shared_ptr<const std::function<void()>> fIdlePass;
    std::atomic<bool> fIdlePassOn{false};
    bool fIdlePosted = false;
};
