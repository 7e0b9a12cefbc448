#pragma once

#include "service/tasks/ThreadTaskQueue.h"

#include <functional>
#include <mutex>

// A worker queue that, as its worker puts back a task that asked to run
// again, lets the test step in before the worker lets go of the task.
class TPutBackQueue : public TThreadTaskQueue {
public:
    using TThreadTaskQueue::TThreadTaskQueue;
    ~TPutBackQueue() override { shutdown(); }
    void AddTask(const IThreadTaskForQueuePtr& task, bool highPriority = false) override
    {
        bool putBack = false;
        {
            std::scoped_lock locker(ftaskListSync);
            putBack = task && task == taskCurLocked();
        }
        TThreadTaskQueue::AddTask(task, highPriority);
        if (putBack && onPutBack)
            onPutBack();
    }
    std::function<void()> onPutBack;
};
