#pragma once
// What the bitmap cache needs of the task queues beyond their abstract base:
// the queue whose worker is the calling thread, the cancel check of the
// running task and the synchronous main-thread call. The queues live above
// the order model, so the main window hands these in when it creates the
// cache; what is not handed in falls back on the cache's own knowledge of the
// builds it queued itself and on the platform's main-thread call.

#include "interfaces/tasks/ThreadTask.h"

#include <functional>
#include <memory>

struct TBitmapTaskServices {
    // The queue whose worker is the calling thread, or nullptr.
    std::function<TThreadTaskQueueBase*()> currentQueue;
    // Raises ECancel when the calling thread's running task is to stop.
    std::function<void()> checkCancel;
    // Runs the procedure on the main thread and waits for it.
    std::function<void(const TThreadProc&)> mainThreadSynchro;
};

// The calling thread's queue: the handed-in answer, else the queue of the
// cache build that runs on this thread, else nullptr.
TThreadTaskQueueBase* bitmapCurrentQueue(const TBitmapTaskServices& services);
// Raises ECancel when the running task (the handed-in check, or the cache
// build that runs on this thread) was asked to stop.
void bitmapCheckCancel(const TBitmapTaskServices& services);
// Runs proc on the main thread and waits.
void bitmapMainThreadSynchro(const TBitmapTaskServices& services, const TThreadProc& proc);

// Marks the calling thread as running a cache build task of queue for the
// scope's life (nested scopes restore what they found).
class TBitmapBuildTaskScope {
public:
    TBitmapBuildTaskScope(TThreadTaskQueueBase* queue, std::weak_ptr<IThreadTask> task);
    ~TBitmapBuildTaskScope();
    TBitmapBuildTaskScope(const TBitmapBuildTaskScope&) = delete;
    TBitmapBuildTaskScope& operator=(const TBitmapBuildTaskScope&) = delete;

private:
    TThreadTaskQueueBase* fPreviousQueue;
    std::weak_ptr<IThreadTask> fPreviousTask;
};
