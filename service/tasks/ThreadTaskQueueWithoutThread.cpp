#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskBase.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {

// The queue whose worker is the calling thread, if any.
thread_local TThreadTaskQueueWithoutThread* tlsCurrentQueue = nullptr;

// The task the calling thread runs for a queue, as the queue's list of
// running tasks has it (which holds it meanwhile): a task's cancel check,
// made many times while it works, reads it without taking the queue's lock
// that every worker and every caller adding a task share.
struct TRunningHere {
    const void* queue = nullptr;
    IThreadTaskForQueue* task = nullptr;
};
thread_local TRunningHere tlsRunningHere;

// Process-wide proxy change counter; only ever incremented.
std::atomic<int> gWebSvcChangeCounter{0};

// Passes of a waiting cancel: five yields, then 100 ms sleeps up to this pass.
constexpr int kCancelWaitMaxPass = 300;
constexpr int kCancelWaitSleepMs = 100;

bool isCancel(const std::exception* e)
{
    return dynamic_cast<const ECancel*>(e) != nullptr;
}

bool isRetry(const std::exception* e)
{
    return dynamic_cast<const ETaskRetry*>(e) != nullptr;
}

template <class List>
bool removeTask(List& list, const IThreadTaskForQueue* task)
{
    auto it = std::find_if(list.begin(), list.end(), [task](const IThreadTaskForQueuePtr& t) { return t.get() == task; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

TThreadTaskQueueWithoutThread::TThreadTaskQueueWithoutThread(QCoreApplication* application, IMainFrame* mainFrame,
                                                             const QString& name)
    : fapp(application)
    , fMain(mainFrame)
    , fthName(name)
    , fCancelWaitSleep(&platform::sleepPumping)
{
}

TThreadTaskQueueWithoutThread::~TThreadTaskQueueWithoutThread()
{
    debugTrace(QStringLiteral("%s.Destroy(1) called"), {DebugLabel()});
    delete fTimer;
    {
        // The idle pass requests still waiting go with their context.
        std::scoped_lock locker(fIdleLock);
        fIdlePassOn = false;
        fIdlePass.reset();
        delete fIdleContext;
        fIdleContext = nullptr;
    }
    fbusy = false;
    try {
        CancelAll(nullptr);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("%s.Destroy(1)"), {DebugLabel()}, &e);
    } catch (...) {
        errorTrace(QStringLiteral("%s.Destroy(1): unknown exception"), {DebugLabel()});
    }
}

IThreadTaskPtr TThreadTaskQueueWithoutThread::AddCall(const TThreadProc& proc, TAttachedData attachedData,
                                                      bool highPriority)
{
    auto task = std::make_shared<TThreadTask>(proc, std::move(attachedData));
    AddTask(task, highPriority);
    return task;
}

void TThreadTaskQueueWithoutThread::AddTask(const IThreadTaskForQueuePtr& task, bool highPriority)
{
    bool putBack = false;
    {
        std::scoped_lock locker(ftaskListSync);
        if (fCancelAllPending)
            throw ECancel();
        // The task that asks to run again is still the running one here.
        putBack = task && task == taskCurLocked();
        task->onSchedule(this);
        // Only what the main thread adds during a worker's main-thread call is
        // urgent; a task another thread adds meanwhile waits its turn.
        if (fHighPriorityRequested && highPriority && platform::isMainThread()) {
            if (!ftaskListHigh)
                ftaskListHigh = std::make_unique<std::vector<IThreadTaskForQueuePtr>>();
            ftaskListHigh->push_back(task);
        } else {
            ftaskList.push_back(task);
        }
        fbusy = true;
    }
    onTaskAdded();
    if (!putBack)
        IdlePassRequest();
}

bool TThreadTaskQueueWithoutThread::hasHighPriorityTasks()
{
    std::scoped_lock locker(ftaskListSync);
    return ftaskListHigh != nullptr;
}

bool TThreadTaskQueueWithoutThread::highPriorityTaskAdd(const IThreadTaskPtr& task)
{
    std::scoped_lock locker(ftaskListSync);
    if (!fHighPriorityRequested || !task || !task->IsWaitingForExec() || !platform::isMainThread())
        return false;
    auto it = std::find_if(ftaskList.begin(), ftaskList.end(),
                           [&task](const IThreadTaskForQueuePtr& t) { return t.get() == task.get(); });
    if (it == ftaskList.end())
        return false;
    IThreadTaskForQueuePtr urgent = *it;
    ftaskList.erase(it);
    if (!ftaskListHigh)
        ftaskListHigh = std::make_unique<std::vector<IThreadTaskForQueuePtr>>();
    ftaskListHigh->push_back(urgent);
    return true;
}

QString TThreadTaskQueueWithoutThread::DebugLabel() const
{
    return ClassName() + QLatin1Char('(') + fthName + QLatin1Char(')');
}

bool TThreadTaskQueueWithoutThread::hasTasks() const
{
    std::scoped_lock locker(ftaskListSync);
    return !ftaskList.empty();
}

bool TThreadTaskQueueWithoutThread::hasTaskInProgress() const
{
    std::scoped_lock locker(ftaskListSync);
    return !fRunning.empty();
}

bool TThreadTaskQueueWithoutThread::onProcessTask()
{
    return processNextTask(nullptr);
}

bool TThreadTaskQueueWithoutThread::ProcessReadyTasks(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // Held until the pass ends, so that a task freed meanwhile cannot make a
    // new one at its address look like a task this pass already ran.
    std::vector<IThreadTaskForQueuePtr> ran;
    while (processNextTask(&ran)) {
        if (clock.elapsed() < budgetMs)
            continue;
        std::scoped_lock locker(ftaskListSync);
        return fRunning.empty() && !ftaskList.empty() &&
               std::find(ran.begin(), ran.end(), ftaskList.front()) == ran.end();
    }
    return false;
}

bool TThreadTaskQueueWithoutThread::processNextTask(std::vector<IThreadTaskForQueuePtr>* ranInPass)
{
    IThreadTaskForQueuePtr task;
    {
        std::scoped_lock locker(ftaskListSync);
        // A pass never starts a task while another one of this queue runs
        // (a task serving events inside itself).
        if (ranInPass != nullptr && !fRunning.empty())
            return false;
        if (ftaskListHigh) {
            if (WorkerCount() == 1) {
                errorTrace(QStringLiteral("%s.onProcessTask: unexpected priority tasks requested"), {DebugLabel()});
            } else {
                // Another worker waits in a main-thread call that asked for
                // urgent work: a free worker takes it at once.
                for (const IThreadTaskForQueuePtr& urgent : *ftaskListHigh)
                    ftaskList.push_front(urgent);
                ftaskListHigh.reset();
            }
        }
        if (ftaskList.empty()) {
            if (fRunning.empty()) {
                ftaskListInProgress.clear();
                fbusy = false;
            }
            return false;
        }
        task = ftaskList.front();
        if (ranInPass != nullptr) {
            if (std::find(ranInPass->begin(), ranInPass->end(), task) != ranInPass->end())
                return false;
            ranInPass->push_back(task);
        }
        ftaskList.pop_front();
        taskCurSetLocked(task);
        ftaskListInProgress.push_back({std::this_thread::get_id(), task});
    }
    try {
        try {
            task->Execute(this);
            // Urgent tasks collected during the run go first; a task that
            // ended normally is finished and never runs a second time.
            if (hasHighPriorityTasks())
                highPriorityTasksInsert(nullptr, task);
        } catch (const std::exception& e) {
            processTaskException(task, e);
        } catch (...) {
            const std::runtime_error unknown("unknown exception");
            processTaskException(task, unknown);
        }
    } catch (const std::exception& e) {
        processErrorNoThrow(nullptr, &e);
    } catch (...) {
        const std::runtime_error unknown("unknown exception");
        processErrorNoThrow(nullptr, &unknown);
    }
    taskListInProgressPop(task);
    return true;
}

void TThreadTaskQueueWithoutThread::processTaskException(const IThreadTaskForQueuePtr& task, const std::exception& e)
{
    if (highPriorityTasksInsert(&e, task))
        return;
    if (isRetry(&e)) {
        // A cancel asked while the task ran is kept: the task is dropped
        // instead of running again.
        if (task->GetToCancel()) {
            task->onCancelled();
            return;
        }
        task->onRetry();
        try {
            AddTask(task, false);
        } catch (const ECancel& cancel) {
            // The queue is cancelling all its tasks and takes none back: the
            // task ends with the cancel and lets its data go, instead of
            // staying out of every list with its data (which may hold it).
            ProcessError(task, &cancel);
        }
        return;
    }
    ProcessError(task, &e);
}

void TThreadTaskQueueWithoutThread::processErrorNoThrow(const IThreadTaskForQueuePtr& task, const std::exception* e)
{
    try {
        ProcessError(task, e);
    } catch (const std::exception& failure) {
        errorTrace(QStringLiteral("%s.ProcessError"), {DebugLabel()}, &failure);
    } catch (...) {
        errorTrace(QStringLiteral("%s.ProcessError: unknown exception"), {DebugLabel()});
    }
}

void TThreadTaskQueueWithoutThread::taskListInProgressPop(const IThreadTaskForQueuePtr& task)
{
    std::scoped_lock locker(ftaskListSync);
    if (!taskCurLocked()) {
        errorTrace(QStringLiteral("%s.taskListInProgressPop: unexpected call"), {DebugLabel()});
        return;
    }
    const std::thread::id self = std::this_thread::get_id();
    auto it = std::find_if(ftaskListInProgress.begin(), ftaskListInProgress.end(),
                           [&](const TRunning& r) { return r.task == task && r.thread == self; });
    if (it != ftaskListInProgress.end())
        ftaskListInProgress.erase(it);
    taskCurSetLocked(nullptr);
}

void TThreadTaskQueueWithoutThread::ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e)
{
    if (task && task->onProcessError(e))
        return;
    if (isCancel(e))
        debugTrace(QStringLiteral("%s.ProcessError"), {DebugLabel()}, e);
    else
        errorTrace(QStringLiteral("%s.ProcessError"), {DebugLabel()}, e);
}

bool TThreadTaskQueueWithoutThread::GetToCancelAllPending() const
{
    return fCancelAllPending;
}

bool TThreadTaskQueueWithoutThread::SubTaskProcess()
{
    IThreadTaskForQueuePtr running;
    {
        std::scoped_lock locker(ftaskListSync);
        running = taskCurLocked();
    }
    bool ran = false;
    try {
        ran = onProcessTask();
    } catch (...) {
        std::scoped_lock locker(ftaskListSync);
        taskCurSetLocked(running);
        throw;
    }
    std::scoped_lock locker(ftaskListSync);
    taskCurSetLocked(running);
    return ran;
}

bool TThreadTaskQueueWithoutThread::highPriorityTasksInsert(const std::exception* e, const IThreadTaskForQueuePtr& task)
{
    if (isCancel(e)) {
        highPriorityTasksCancel();
        return false;
    }
    if (e != nullptr && !isRetry(e) && hasHighPriorityTasks())
        debugTrace(QStringLiteral("%s.highPriorityTasksInsert"), {DebugLabel()}, e);
    std::scoped_lock locker(ftaskListSync);
    if (!ftaskListHigh)
        return false;
    bool handled = false;
    if (isRetry(e) && task) {
        // Only a task that asked to run again is put back, after the urgent ones.
        handled = true;
        if (task->GetToCancel()) {
            task->onCancelled();
        } else {
            task->onRetry();
            task->onSchedule(this);
            ftaskList.push_front(task);
        }
    }
    for (const IThreadTaskForQueuePtr& urgent : *ftaskListHigh)
        ftaskList.push_front(urgent);
    ftaskListHigh.reset();
    fbusy = true;
    return handled;
}

void TThreadTaskQueueWithoutThread::highPriorityTasksCancel()
{
    std::scoped_lock locker(ftaskListSync);
    if (!ftaskListHigh)
        return;
    std::unique_ptr<std::vector<IThreadTaskForQueuePtr>> urgentTasks = std::move(ftaskListHigh);
    for (const IThreadTaskForQueuePtr& urgent : *urgentTasks)
        urgent->onProcessError(nullptr);
}

bool TThreadTaskQueueWithoutThread::runningTaskToCancel() const
{
    if (GetToCancelAllPending())
        return true;
    if (tlsRunningHere.queue == this)
        return tlsRunningHere.task != nullptr && tlsRunningHere.task->GetToCancel();
    std::scoped_lock locker(ftaskListSync);
    const IThreadTaskForQueuePtr current = taskCurLocked();
    return current && current->GetToCancel();
}

void TThreadTaskQueueWithoutThread::checkRunningTaskCancel() const
{
    if (runningTaskToCancel())
        throw ECancel();
}

void TThreadTaskQueueWithoutThread::highPriorityStart()
{
    checkRunningTaskCancel();
    // Several workers may each wait in a main-thread call; a single worker
    // cannot be in two at once.
    if (fHighPriorityRequested > 0 && WorkerCount() == 1)
        throw EappBase(Format(QStringLiteral("%s.highPriorityStart: already started"), {DebugLabel()}));
    ++fHighPriorityRequested;
}

void TThreadTaskQueueWithoutThread::highPriorityStop()
{
    if (fHighPriorityRequested > 0)
        --fHighPriorityRequested;
}

IThreadTaskForQueuePtr TThreadTaskQueueWithoutThread::taskCurLocked() const
{
    const std::thread::id self = std::this_thread::get_id();
    for (const TRunning& r : fRunning)
        if (r.thread == self)
            return r.task;
    return nullptr;
}

void TThreadTaskQueueWithoutThread::taskCurSetLocked(const IThreadTaskForQueuePtr& task)
{
    const std::thread::id self = std::this_thread::get_id();
    auto it = std::find_if(fRunning.begin(), fRunning.end(), [&](const TRunning& r) { return r.thread == self; });
    if (!task) {
        if (it != fRunning.end())
            fRunning.erase(it);
    } else if (it != fRunning.end()) {
        it->task = task;
    } else {
        fRunning.push_back({self, task});
    }
    tlsRunningHere = task ? TRunningHere{this, task.get()} : TRunningHere{};
}

void TThreadTaskQueueWithoutThread::waitingMainThreadSet(bool waiting)
{
    std::scoped_lock locker(ftaskListSync);
    const std::thread::id self = std::this_thread::get_id();
    std::erase(fWaitingMainThread, self);
    if (waiting)
        fWaitingMainThread.push_back(self);
}

bool TThreadTaskQueueWithoutThread::onTaskCancelAsked(IThreadTaskForQueue* task, bool wait)
{
    if (task == nullptr)
        throw EappBase(Format(QStringLiteral("%s.onTaskCancelAsked: unexpected call"), {DebugLabel()}));
    // Declared before the lock so that the data goes after the lock is released.
    TAttachedData released;
    std::unique_lock locker(ftaskListSync);
    for (int pass = 0;; ++pass) {
        bool waiting = removeTask(ftaskList, task);
        if (ftaskListHigh && removeTask(*ftaskListHigh, task))
            waiting = true;
        auto running = std::find_if(ftaskListInProgress.begin(), ftaskListInProgress.end(),
                                    [task](const TRunning& r) { return r.task.get() == task; });
        // A task found waiting is out of every list from here on, so it ends
        // here and lets its data go. It may still be listed as running: a
        // task that asked to run again is put back by its worker before the
        // worker lets go of it; left out of the lists with its data, it
        // would never end (a bitmap cache entry and its build task held
        // each other that way).
        if (waiting || running == ftaskListInProgress.end()) {
            released = task->onCancelled();
            return true;
        }
        const std::thread::id runner = running->thread;
        const bool runnerWaitsMainThread =
            std::find(fWaitingMainThread.begin(), fWaitingMainThread.end(), runner) != fWaitingMainThread.end();
        if (fQueueWaitingMainThread || runnerWaitsMainThread) {
            // The worker waits for the main thread: waiting for it would never
            // end. The task sees the cancel when its main-thread call returns.
            if (fHighPriorityRequested)
                errorTrace(QStringLiteral("%s.onTaskCancelAsked: called from main thread and waited by thread queue !!"),
                           {DebugLabel()});
            released = task->onCancelled();
            return true;
        }
        locker.unlock();
        if (pass == 0) {
            // Another worker of the queue may wait for this task like any
            // thread; only the task's own thread never could.
            if (runner == std::this_thread::get_id()) {
                errorTrace(QStringLiteral("%s.onTaskCancelAsked: called from thread queue !!"), {DebugLabel()});
                return false;
            }
            platform::yieldThread();
        } else if (pass < 5) {
            platform::yieldThread();
        } else {
            if (!wait)
                return false;
            if (pass > kCancelWaitMaxPass)
                throw EappBase(QStringLiteral("TThreadTaskQueueWithoutThread.onTaskCancelAsked: timeout"));
            fCancelWaitSleep(kCancelWaitSleepMs);
        }
        locker.lock();
    }
}

void TThreadTaskQueueWithoutThread::ClearTasks()
{
    std::unique_lock locker(ftaskListSync);
    while (!ftaskList.empty()) {
        IThreadTaskForQueuePtr head = ftaskList.front();
        locker.unlock();
        head->CancelAsk(false);
        locker.lock();
        // A task whose cancel did not take it out must not stop the loop,
        // nor leave the queue with its data.
        if (!ftaskList.empty() && ftaskList.front() == head) {
            ftaskList.pop_front();
            locker.unlock();
            TAttachedData released = head->onCancelled();
            released.reset();
            locker.lock();
        }
    }
    std::vector<IThreadTaskForQueuePtr> running;
    for (const TRunning& r : ftaskListInProgress)
        running.push_back(r.task);
    std::vector<IThreadTaskForQueuePtr> urgent;
    if (ftaskListHigh)
        urgent = *ftaskListHigh;
    locker.unlock();
    for (const IThreadTaskForQueuePtr& task : running)
        task->CancelAsk(false);
    for (const IThreadTaskForQueuePtr& task : urgent)
        task->CancelAsk(false);
}

void TThreadTaskQueueWithoutThread::CancelAll(QWidget* control)
{
    QPointer<QWidget> guardedControl(control);
    const bool wasEnabled = control != nullptr && control->isEnabled();
    if (control != nullptr)
        control->setEnabled(false);
    const bool wasPending = fCancelAllPending.exchange(true);
    auto restore = [&]() {
        fCancelAllPending = wasPending;
        if (guardedControl)
            guardedControl->setEnabled(wasEnabled);
    };
    try {
        ClearTasks();
        waitEnd();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TThreadTaskQueueWithoutThread::waitEnd()
{
    bool locked = false;
    bool first = true;
    while (Busy()) {
        if (first) {
            first = false;
            if (IsInQueueThread()) {
                errorTrace(QStringLiteral("%s.waitEnd: called from thread queue"), {DebugLabel()});
                return;
            }
            if (fMain != nullptr) {
                fMain->GuiWaitLock();
                locked = true;
            }
        }
        platform::sleepPumping(1);
    }
    if (locked)
        fMain->GuiWaitUnlock();
}

IMainFrame* TThreadTaskQueueWithoutThread::mainFrame()
{
    return fMain;
}

bool TThreadTaskQueueWithoutThread::IsInQueueThread() const
{
    return platform::isMainThread();
}

IWebSvcInfo* TThreadTaskQueueWithoutThread::webSvcInfo()
{
    throw EappBase(QStringLiteral("TThreadTaskQueueWithoutThread.webSvcInfo: not implemented"));
}

void TThreadTaskQueueWithoutThread::SetProcessTimer(int intervalMs)
{
    delete fTimer;
    fTimer = nullptr;
    if (intervalMs <= 0) {
        SetIdlePass({});
        return;
    }
    fTimer = new QTimer();
    fTimer->setObjectName(fthName);
    auto tick = [this]() {
        // A tick that comes while a task of this queue pumps events waits.
        if (fInTimer)
            return;
        fInTimer = true;
        guarded("TThreadTaskQueueWithoutThread.TimerQueue", [this]() {
            // What the budget left goes on once the waiting events were served.
            if (ProcessReadyTasks())
                IdlePassRequest();
        });
        fInTimer = false;
    };
    QObject::connect(fTimer, &QTimer::timeout, fTimer, tick);
    SetIdlePass(tick);
    fTimer->start(intervalMs);
}

void TThreadTaskQueueWithoutThread::SetIdlePass(std::function<void()> pass)
{
    std::scoped_lock locker(fIdleLock);
    if (!pass) {
        fIdlePassOn = false;
        fIdlePass.reset();
        return;
    }
    if (fIdleContext == nullptr)
        fIdleContext = new TIdlePassContext(this);
    fIdlePass = std::make_shared<const std::function<void()>>(std::move(pass));
    fIdlePassOn = true;
}

void TThreadTaskQueueWithoutThread::IdlePassRequest()
{
    if (!fIdlePassOn)
        return;
    std::scoped_lock locker(fIdleLock);
    if (!fIdlePass || fIdleContext == nullptr || fIdlePosted)
        return;
    fIdlePosted = true;
    // The call goes with the context, which goes with the queue: when it
    // runs, the queue is still there.
    QMetaObject::invokeMethod(fIdleContext, "run", Qt::QueuedConnection);
}

void TIdlePassContext::run()
{
    fQueue->idlePassRun();
}

void TThreadTaskQueueWithoutThread::idlePassRun()
{
    std::shared_ptr<const std::function<void()>> pass;
    {
        std::scoped_lock locker(fIdleLock);
        // Requests made from here on post a pass of their own.
        fIdlePosted = false;
        pass = fIdlePass;
    }
    if (pass)
        (*pass)();
}

void TThreadTaskQueueWithoutThread::SetCancelWaitSleep(TCancelWaitSleep sleep)
{
    fCancelWaitSleep = sleep ? std::move(sleep) : TCancelWaitSleep(&platform::sleepPumping);
}

void TThreadTaskQueueWithoutThread::setCurrentForThread(bool on)
{
    tlsCurrentQueue = on ? this : nullptr;
}

TThreadTaskQueueWithoutThread* TThreadTaskQueueWithoutThread::Current()
{
    return tlsCurrentQueue;
}

IThreadTaskForQueuePtr TThreadTaskQueueWithoutThread::TaskCurrent()
{
    TThreadTaskQueueWithoutThread* queue = Current();
    if (queue == nullptr)
        return nullptr;
    std::scoped_lock locker(queue->ftaskListSync);
    return queue->taskCurLocked();
}

bool TThreadTaskQueueWithoutThread::TaskProcess()
{
    TThreadTaskQueueWithoutThread* queue = Current();
    return queue != nullptr && queue->SubTaskProcess();
}

bool TThreadTaskQueueWithoutThread::TaskToCancel()
{
    TThreadTaskQueueWithoutThread* queue = Current();
    return queue != nullptr && queue->runningTaskToCancel();
}

void TThreadTaskQueueWithoutThread::CheckCancel()
{
    if (TaskToCancel())
        throw ECancel();
}

void TThreadTaskQueueWithoutThread::MainThreadSynchro(const TThreadProc& proc)
{
    TThreadTaskQueueWithoutThread* queue = Current();
    if (queue == nullptr) {
        platform::mainThreadSynchronize(proc);
        return;
    }
    queue->checkRunningTaskCancel();
    // While the worker waits, a cancel from the main thread is accepted at
    // once; the task sees it below, after the call.
    queue->waitingMainThreadSet(true);
    try {
        platform::mainThreadSynchronize([queue, &proc]() {
            queue->highPriorityStart();
            try {
                proc();
            } catch (...) {
                queue->highPriorityStop();
                throw;
            }
            queue->highPriorityStop();
        });
    } catch (...) {
        queue->waitingMainThreadSet(false);
        throw;
    }
    queue->waitingMainThreadSet(false);
    queue->checkRunningTaskCancel();
}

void TThreadTaskQueueWithoutThread::MainThreadSynchroMethod(const TThreadProc& proc)
{
    TThreadTaskQueueWithoutThread* queue = Current();
    if (queue == nullptr) {
        platform::mainThreadSynchronize(proc);
        return;
    }
    queue->checkRunningTaskCancel();
    platform::mainThreadSynchronize([queue, &proc]() {
        queue->highPriorityStart();
        try {
            proc();
        } catch (...) {
            queue->highPriorityStop();
            throw;
        }
        queue->highPriorityStop();
    });
}

void TThreadTaskQueueWithoutThread::WebSvcVXTclose()
{
    ++gWebSvcChangeCounter;
}

int TThreadTaskQueueWithoutThread::webSvcChangeCounter()
{
    return gWebSvcChangeCounter;
}
