#pragma once
// The unit of work of the task queues. A task is created unscheduled, entered
// in one queue at a time, runs once on that queue's thread and ends done,
// failed or cancelled; a task that asks to run again (ETaskRetry) is put back.
// Threads: the flags are read from any thread; the queue reference is set and
// cleared by the queue (under its lock) and by the task's own hooks.

#include "interfaces/tasks/ThreadTask.h"

#include <atomic>
#include <mutex>

class TThreadTaskBase : public IThreadTaskForQueue {
public:
    explicit TThreadTaskBase(TAttachedData attachedData = {});
    // Cancels a task that is still scheduled; never throws.
    ~TThreadTaskBase() override;

    bool GetToCancel() const override;
    bool CancelAsk(bool wait) override;
    bool IsDone() const override;
    bool IsWaitingForExec() const override;
    bool IsRunning() const override;
    TAttachedData GetAttachedData() const override;
    void SetAttachedData(TAttachedData data) override;

    void onSchedule(TThreadTaskQueueBase* queue) override;
    void Execute(TThreadTaskQueueBase* queue) override;
    bool onProcessError(const std::exception* e) override;
    void onRetry() override;
    TAttachedData onCancelled() override;

protected:
    // The task's body, on its queue's thread.
    virtual void onExecute() = 0;
    virtual void onDone();
    virtual void onError();

private:
    void endTask();
    TAttachedData takeAttachedData();

    std::atomic<bool> fcancel{false};
    std::atomic<bool> fdone{false};
    std::atomic<bool> fRunning{false};
    std::atomic<TThreadTaskQueueBase*> fQueue{nullptr};
    mutable std::mutex fAttachedDataLock;
    TAttachedData fAttachedData;
};

// A task whose body is a closure; the only task class the queues create.
class TThreadTask : public TThreadTaskBase {
public:
    explicit TThreadTask(TThreadProc proc, TAttachedData attachedData = {});

protected:
    void onExecute() override;

private:
    TThreadProc fproc;
};
