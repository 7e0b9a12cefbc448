#pragma once
// The "GUI Queue": the queue without a thread of the main window, run by its
// queue tick and its idle handler. A pass runs every task that is ready back
// to back within a time budget, so that a chain of tasks (start-up: the
// connection, the catalogue, the home screen) never waits for a tick between
// two tasks; a task queued on any thread asks for an idle pass once the
// event loop has served what is already waiting.
//
// Threads: tasks may be added from any thread; passes run on the main thread.

#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TGuiTaskQueue : public TThreadTaskQueueWithoutThread {
public:
    using TThreadTaskQueueWithoutThread::TThreadTaskQueueWithoutThread;

    void AddTask(const IThreadTaskForQueuePtr& task, bool highPriority = false) override;
    bool onProcessTask() override;

    // Runs the waiting tasks one after the other, none while another runs,
    // until the list is empty, budgetMs have passed or the next task is one
    // this pass already ran (it asked to run again: what it waits for comes
    // later, and spinning on it would only burn the processor). The first
    // task always runs. True when the budget ran out with work still ready.
    bool ProcessReady(int budgetMs);

    // The idle pass: pass runs on context's thread after the events already
    // waiting, once for any number of requests made meanwhile. Every task
    // entered asks for it, except a task that asked to run again (the tick
    // retries that one). An empty pass turns it off.
    void SetIdlePass(QObject* context, std::function<void()> pass);
    void IdlePassRequest();

private:
    std::mutex fIdleLock; // guards the context and the pass
    QPointer<QObject> fIdleContext;
    std::function<void()> fIdlePass;
    std::shared_ptr<std::atomic<bool>> fIdlePosted = std::make_shared<std::atomic<bool>>(false);
    // The task the main thread runs now, to tell its return from a new task.
    std::atomic<const IThreadTaskForQueue*> fRunning{nullptr};
};
