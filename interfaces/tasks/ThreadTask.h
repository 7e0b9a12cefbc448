#pragma once
// What a caller holds of a queued task (IThreadTask), what its queue drives
// (IThreadTaskForQueue) and the abstract queue through which lower subsystems
// add and promote tasks (TThreadTaskQueueBase). The queues themselves live in
// service/tasks.

#include <QString>

#include <exception>
#include <functional>
#include <memory>

// The body of a task created from a closure.
using TThreadProc = std::function<void()>;
// Data kept alive for a task (any shared object, or none).
using TAttachedData = std::shared_ptr<void>;

class TThreadTaskQueueBase;

class IThreadTask {
public:
    virtual ~IThreadTask() = default;

    // True once a cancel was asked.
    virtual bool GetToCancel() const = 0;
    // Asks the task to cancel; with wait, waits (up to about 30 seconds) for a
    // running task to end. True when the task no longer waits or runs in a queue.
    virtual bool CancelAsk(bool wait) = 0;
    // True after the task ended (normally or with an error).
    virtual bool IsDone() const = 0;
    // True while the task is scheduled in a queue (waiting or running).
    virtual bool IsWaitingForExec() const = 0;
    // True while the task's body runs; tells running from waiting.
    virtual bool IsRunning() const = 0;
    virtual TAttachedData GetAttachedData() const = 0;
    virtual void SetAttachedData(TAttachedData data) = 0;
};

class IThreadTaskForQueue : public IThreadTask {
public:
    // The task is entered in a queue.
    virtual void onSchedule(TThreadTaskQueueBase* queue) = 0;
    // Runs the task on its queue's thread.
    virtual void Execute(TThreadTaskQueueBase* queue) = 0;
    // The task's error (none when the queue ends it without one); true when the
    // task handled it itself.
    virtual bool onProcessError(const std::exception* e) = 0;
    // The task is put back to run again.
    virtual void onRetry() = 0;
    // The task was removed before or while running: gives back and forgets its data.
    virtual TAttachedData onCancelled() = 0;
};

using IThreadTaskPtr = std::shared_ptr<IThreadTask>;
using IThreadTaskForQueuePtr = std::shared_ptr<IThreadTaskForQueue>;

class TThreadTaskQueueBase {
public:
    virtual ~TThreadTaskQueueBase() = default;

    // Wraps proc in a new task with the attached data, enters it and returns it.
    virtual IThreadTaskPtr AddCall(const TThreadProc& proc, TAttachedData attachedData = {},
                                   bool highPriority = false) = 0;
    // True while urgent tasks are collected.
    virtual bool hasHighPriorityTasks() = 0;
    // Moves a waiting task of this queue among the urgent ones; false when it
    // cannot (no main-thread call of the worker, running task, other queue).
    virtual bool highPriorityTaskAdd(const IThreadTaskPtr& task) = 0;
    // Class name followed by the queue's name in parentheses.
    virtual QString DebugLabel() const = 0;
};
