#include "service/tasks/ThreadTaskBase.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

TThreadTaskBase::TThreadTaskBase(TAttachedData attachedData)
    : fAttachedData(std::move(attachedData))
{
}

TThreadTaskBase::~TThreadTaskBase()
{
    // Queues hold their tasks, so a scheduled task is normally not destroyed;
    // a failing cancel must not escape a destructor.
    try {
        CancelAsk(true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TThreadTaskBase.Destroy"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TThreadTaskBase.Destroy: unknown exception"));
    }
}

bool TThreadTaskBase::GetToCancel() const
{
    return fcancel;
}

bool TThreadTaskBase::CancelAsk(bool wait)
{
    TThreadTaskQueueBase* queue = fQueue;
    if (queue == nullptr)
        return true;
    fcancel = true;
    auto* owner = dynamic_cast<TThreadTaskQueueWithoutThread*>(queue);
    if (owner == nullptr)
        return false;
    // The queue takes the task out of its lists (onCancelled then clears the
    // queue reference) or answers false, leaving the flag for CheckCancel.
    return owner->onTaskCancelAsked(this, wait);
}

bool TThreadTaskBase::IsDone() const
{
    return fdone;
}

bool TThreadTaskBase::IsWaitingForExec() const
{
    return fQueue.load() != nullptr;
}

bool TThreadTaskBase::IsRunning() const
{
    return fRunning;
}

TAttachedData TThreadTaskBase::GetAttachedData() const
{
    std::scoped_lock locker(fAttachedDataLock);
    return fAttachedData;
}

void TThreadTaskBase::SetAttachedData(TAttachedData data)
{
    TAttachedData old;
    std::scoped_lock locker(fAttachedDataLock);
    old = std::move(fAttachedData);
    fAttachedData = std::move(data);
}

void TThreadTaskBase::onSchedule(TThreadTaskQueueBase* queue)
{
    TThreadTaskQueueBase* expected = nullptr;
    if (!fQueue.compare_exchange_strong(expected, queue))
        throw EappBase(QStringLiteral("TThreadTask.onSchedule: already called"));
    fdone = false;
}

void TThreadTaskBase::Execute(TThreadTaskQueueBase* queue)
{
    if (GetToCancel()) {
        onCancelled();
        return;
    }
    if (fQueue.load() != queue)
        throw EappBase(QStringLiteral("TThreadTaskBase.Execute / unexpected call"));
    struct TRunningFlag {
        std::atomic<bool>& flag;
        explicit TRunningFlag(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~TRunningFlag() { flag = false; }
    } running(fRunning);
    onExecute();
    onDone();
}

bool TThreadTaskBase::onProcessError(const std::exception* e)
{
    onError();
    return false;
}

void TThreadTaskBase::onRetry()
{
    // A cancel asked since the queue looked is kept: the task put back is
    // then dropped when its turn comes instead of running again.
    fdone = false;
    fQueue = nullptr;
}

TAttachedData TThreadTaskBase::onCancelled()
{
    TAttachedData data = takeAttachedData();
    fQueue = nullptr;
    if (!fcancel && !fdone)
        errorTrace(QStringLiteral("TThreadTaskBase.onCancelled: unexpected call"));
    return data;
}

void TThreadTaskBase::onDone()
{
    endTask();
}

void TThreadTaskBase::onError()
{
    endTask();
}

void TThreadTaskBase::endTask()
{
    fdone = true;
    fcancel = false;
    fQueue = nullptr;
    // Released here, outside the lock.
    TAttachedData data = takeAttachedData();
}

TAttachedData TThreadTaskBase::takeAttachedData()
{
    std::scoped_lock locker(fAttachedDataLock);
    return std::move(fAttachedData);
}

TThreadTask::TThreadTask(TThreadProc proc, TAttachedData attachedData)
    : TThreadTaskBase(std::move(attachedData))
    , fproc(std::move(proc))
{
}

void TThreadTask::onExecute()
{
    if (fproc)
        fproc();
}
