#include "service/tasks/GuiTaskQueue.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <algorithm>
#include <vector>

void TGuiTaskQueue::AddTask(const IThreadTaskForQueuePtr& task, bool highPriority)
{
    TThreadTaskQueueWithoutThread::AddTask(task, highPriority);
    if (task.get() != fRunning.load())
        IdlePassRequest();
}

bool TGuiTaskQueue::onProcessTask()
{
    const IThreadTaskForQueue* next = nullptr;
    {
        std::scoped_lock locker(ftaskListSync);
        if (!ftaskList.empty())
            next = ftaskList.front().get();
    }
    // Nested runs (a task running the next one inside it) restore the outer one.
    const IThreadTaskForQueue* outer = fRunning.exchange(next);
    try {
        const bool ran = TThreadTaskQueueWithoutThread::onProcessTask();
        fRunning = outer;
        return ran;
    } catch (...) {
        fRunning = outer;
        throw;
    }
}

bool TGuiTaskQueue::ProcessReady(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // Held until the pass ends, so that a task freed meanwhile cannot make a
    // new one at its address look like a task that already ran.
    std::vector<IThreadTaskForQueuePtr> ran;
    for (;;) {
        {
            std::scoped_lock locker(ftaskListSync);
            if (taskCurLocked() || ftaskList.empty())
                return false;
            const IThreadTaskForQueuePtr& next = ftaskList.front();
            if (std::find(ran.begin(), ran.end(), next) != ran.end())
                return false;
            ran.push_back(next);
        }
        onProcessTask();
        if (clock.elapsed() >= budgetMs)
            return hasTasks();
    }
}

void TGuiTaskQueue::SetIdlePass(QObject* context, std::function<void()> pass)
{
    std::scoped_lock locker(fIdleLock);
    fIdleContext = pass ? context : nullptr;
    fIdlePass = std::move(pass);
}

void TGuiTaskQueue::IdlePassRequest()
{
    std::scoped_lock locker(fIdleLock);
    QObject* context = fIdleContext.data();
    if (context == nullptr || !fIdlePass || fIdlePosted->exchange(true))
        return;
    std::shared_ptr<std::atomic<bool>> posted = fIdlePosted;
    // The pass is copied: the queue may be gone when the call arrives; the
    // context's own checks decide whether it still runs.
    QMetaObject::invokeMethod(
        context,
        [posted, pass = fIdlePass]() {
            *posted = false;
            pass();
        },
        Qt::QueuedConnection);
}
