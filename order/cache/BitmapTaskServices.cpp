/*
 * Tells which queue and task the calling thread works for, from the handed-in services and from
 * two thread-local values that TBitmapBuildTaskScope sets and restores. Since the values belong to
 * one thread, a scope must end on the thread that opened it, and nested scopes in reverse order.
 */
#include "order/cache/BitmapTaskServices.h"

#include "foundation/core/AppException.h"
#include "platform/MainThread.h"

namespace {

thread_local TThreadTaskQueueBase* tlsBuildQueue = nullptr;
thread_local std::weak_ptr<IThreadTask> tlsBuildTask;

} // namespace

TThreadTaskQueueBase* bitmapCurrentQueue(const TBitmapTaskServices& services)
{
    if (services.currentQueue) {
        if (TThreadTaskQueueBase* queue = services.currentQueue())
            return queue;
    }
    return tlsBuildQueue;
}

void bitmapCheckCancel(const TBitmapTaskServices& services)
{
    if (services.checkCancel)
        services.checkCancel();
    // Asked even when the handed-in check passed. A task that is already gone no longer locks and
    // counts as not cancelled.
    if (IThreadTaskPtr task = tlsBuildTask.lock(); task && task->GetToCancel())
        throw ECancel();
}

void bitmapMainThreadSynchro(const TBitmapTaskServices& services, const TThreadProc& proc)
{
    if (services.mainThreadSynchro)
        services.mainThreadSynchro(proc);
    else
        platform::mainThreadSynchronize(proc);
}

TBitmapBuildTaskScope::TBitmapBuildTaskScope(TThreadTaskQueueBase* queue, std::weak_ptr<IThreadTask> task)
    : fPreviousQueue(tlsBuildQueue)
    , fPreviousTask(std::move(tlsBuildTask))
{
    tlsBuildQueue = queue;
    tlsBuildTask = std::move(task);
}

TBitmapBuildTaskScope::~TBitmapBuildTaskScope()
{
    tlsBuildQueue = fPreviousQueue;
    tlsBuildTask = std::move(fPreviousTask);
}
