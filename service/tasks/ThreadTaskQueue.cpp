/*
 * Runs the inherited task list on worker threads. Each worker waits at a gate until the first task
 * or pause change, then calls onProcessTask until it finds nothing and sleeps on fWakeCondition.
 * fWakeLock guards the gate and the wake-up tokens that callers leave for the workers.
 * Thread-local pointers lead a worker to its queue and to its own state, which holds its service
 * proxy. Shutdown keeps a fixed order: cancel while the workers still run, terminate, then join.
 */
#include "service/tasks/ThreadTaskQueue.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"

#include <QByteArray>

#include <algorithm>

namespace {

std::mutex& proxyFactoryLock()
{
    static std::mutex lock;
    return lock;
}

TThreadTaskQueue::TWebSvcProxyFactory& proxyFactory()
{
    static TThreadTaskQueue::TWebSvcProxyFactory factory;
    return factory;
}

// The queue and worker state of a worker thread.
thread_local const TThreadTaskQueue* tlsWorkerOf = nullptr;
// Untyped because TWorkerState is private to the queue class and cannot be named here;
// workerState() casts it back.
thread_local void* tlsWorkerState = nullptr;

} // namespace

// The worker thread: started with its queue, told to terminate and joined by
// the queue, never freed on its own.
class TThreadTaskQueue::TQueueThread {
public:
    explicit TQueueThread(TThreadTaskQueue& queue)
        : fqueue(queue)
    {
        fthread = std::thread([this]() {
            tlsWorkerOf = &fqueue;
            tlsWorkerState = &fState;
            fqueue.threadExecute();
            tlsWorkerOf = nullptr;
            tlsWorkerState = nullptr;
            fFinished = true;
        });
    }

    ~TQueueThread()
    {
        Terminate();
        // The worker may be inside a main-thread call: keep serving it.
        while (!fFinished)
            platform::sleepPumping(2);
        fthread.join();
        debugTrace(QStringLiteral("%s.TQueueThreadBase.Destroy called"), {DebugLabel()});
    }

    void Terminate()
    {
        // The flag belongs to the queue, so one call ends all the workers: with three, the first
        // call sets three tokens and wakes them, and the other two return here.
        if (fqueue.fTerminated.exchange(true))
            return;
        debugTrace(QStringLiteral("%s.TQueueThreadBase.TerminatedSet called"), {DebugLabel()});
        {
            // Taken after the flag is set, so a worker that has just tested its wait condition is
            // already asleep when notify_all comes and cannot miss it.
            std::scoped_lock locker(fqueue.fWakeLock);
            fqueue.fWakeTokens = fqueue.fWorkerCount;
        }
        fqueue.fWakeCondition.notify_all();
    }

    QString DebugLabel() const
    {
        try {
            return fqueue.DebugLabel();
        } catch (...) {
            return QStringLiteral("Th???");
        }
    }

private:
    TThreadTaskQueue& fqueue;
    TWorkerState fState;
    std::atomic<bool> fFinished{false};
    std::thread fthread;
};

TThreadTaskQueue::TThreadTaskQueue(QCoreApplication* application, IMainFrame* mainFrame, const QString& name,
                                   int workerCount)
    : TThreadTaskQueueWithoutThread(application, mainFrame, name)
    , fWorkerCount(std::max(1, workerCount))
{
    fQueueWaitingMainThread = false;
    // Started in the body, not in the initializer list: the workers use fWakeLock and other
    // members declared after fth.
    for (int i = 0; i < fWorkerCount; ++i)
        fth.push_back(std::make_unique<TQueueThread>(*this));
}

TThreadTaskQueue::~TThreadTaskQueue()
{
    shutdown();
}

// Does nothing the second time, as fth is then empty, so this class's destructor may follow a
// derived one that already called it.
void TThreadTaskQueue::shutdown() noexcept
{
    if (fth.empty())
        return;
    debugTrace(QStringLiteral("%s.Destroy(2) called"), {DebugLabel()});
    // A paused worker would never find its list empty: the queue is going away.
    fQueuePaused = false;
    // The workers must still be alive here, since CancelAll waits for running tasks to end.
    // Clearing the pause notifies nobody; a sleeping worker notices it at the latest when its 200
    // ms wait runs out.
    try {
        CancelAll(nullptr);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("%s.Destroy(2)"), {DebugLabel()}, &e);
    } catch (...) {
        errorTrace(QStringLiteral("%s.Destroy(2): unknown exception"), {DebugLabel()});
    }
    try {
        for (auto& worker : fth)
            worker->Terminate();
        // Each worker is joined while its main-thread calls are served.
        fth.clear();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("%s.Destroy(2)"), {DebugLabel()}, &e);
    } catch (...) {
        errorTrace(QStringLiteral("%s.Destroy(2): unknown exception"), {DebugLabel()});
    }
    fbusy = false;
}

// runningTaskToCancel() asks this, so termination also reaches a task that checks for a cancel
// while it works.
bool TThreadTaskQueue::GetToCancelAllPending() const
{
    return TThreadTaskQueueWithoutThread::GetToCancelAllPending() || fTerminated;
}

bool TThreadTaskQueue::IsInQueueThread() const
{
    return tlsWorkerOf == this;
}

IWebSvcInfo* TThreadTaskQueue::webSvcInfo()
{
    return this;
}

void TThreadTaskQueue::SetQueuePaused(bool value)
{
    if (fQueuePaused.exchange(value) == value)
        return;
    debugTrace(value ? QStringLiteral("%s.QueuePaused=true") : QStringLiteral("%s.QueuePaused=false"), {DebugLabel()});
    {
        std::scoped_lock locker(fWakeLock);
        fWakeTokens = fWorkerCount;
        fGateOpen = true;
    }
    fWakeCondition.notify_all();
}

void TThreadTaskQueue::onTaskAdded()
{
    {
        std::scoped_lock locker(fWakeLock);
        // With two busy workers, three added tasks leave 1, 2 and 2 tokens. The cap loses no task:
        // an unpaused worker sleeps only after onProcessTask found nothing to run.
        if (fWakeTokens < fWorkerCount)
            ++fWakeTokens;
        fGateOpen = true;
    }
    fWakeCondition.notify_one();
}

void TThreadTaskQueue::idleWait(int ms)
{
    std::unique_lock locker(fWakeLock);
    fWakeCondition.wait_for(locker, std::chrono::milliseconds(ms),
                            [this]() { return fWakeTokens > 0 || fTerminated; });
    if (fWakeTokens > 0)
        --fWakeTokens;
}

void TThreadTaskQueue::threadExecute()
{
    {
        // No virtual call may reach a queue still under construction.
        std::unique_lock locker(fWakeLock);
        fWakeCondition.wait(locker, [this]() { return fGateOpen || fTerminated; });
        // Terminated before any task or pause change: onThreadStart and onThreadStop are both
        // skipped.
        if (!fGateOpen)
            return;
    }
    // Current() returns this queue from here on; without it CheckCancel would never see a cancel
    // and MainThreadSynchro would bypass the queue.
    setCurrentForThread(true);
    try {
        onThreadStart();
        bool paused = false;
        while (!fTerminated) {
            if (fQueuePaused) {
                if (!paused)
                    debugTrace(QStringLiteral("%s.Execute: thread suspended"), {DebugLabel()});
                paused = true;
                // A task added during a pause wakes a worker, which spends the token and comes
                // back here; SetQueuePaused hands out new tokens on resuming.
                idleWait(200);
                continue;
            }
            if (paused)
                debugTrace(QStringLiteral("%s.Execute: thread resumed"), {DebugLabel()});
            paused = false;
            if (onProcessTask()) {
                platform::yieldThread();
            } else {
                // Nothing more is coming from this worker for now: what its
                // tasks posted to the main thread goes without waiting for
                // the next batch.
                platform::mainThreadPostFlush();
                idleWait(200);
            }
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("%s.TQueueThread.Execute"), {DebugLabel()}, &e);
    } catch (...) {
        fatalTrace(QStringLiteral("%s.TQueueThread.Execute: unknown exception"), {DebugLabel()});
    }
    try {
        onThreadStop();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("%s.TQueueThread.Execute"), {DebugLabel()}, &e);
    } catch (...) {
    }
    setCurrentForThread(false);
}

void TThreadTaskQueue::onThreadStart()
{
    debugTrace(QStringLiteral("%s.onThreadStart"), {DebugLabel()});
    platform::setCurrentThreadName(fthName.toUtf8().constData());
    workerState() = TWorkerState();
}

void TThreadTaskQueue::onThreadStop()
{
    fbusy = false;
    debugTrace(QStringLiteral("%s.onThreadStop"), {DebugLabel()});
    // Released while the worker's thread-local pointers are still set; later, workerState() would
    // return fOutsideState instead.
    workerState().webSvcItf.reset();
}

std::shared_ptr<IVXTLabService> TThreadTaskQueue::GetWebSvcVXT()
{
    TWorkerState& state = workerState();
    // Read before the proxy is built: if the counter goes from 4 to 5 during the build, 4 is what
    // was stored and the next call builds again.
    const int tick = webSvcChangeCounter();
    if (state.webSvcItf && state.webSvcChangeTick == tick)
        return state.webSvcItf;
    state.webSvcItf.reset();
    state.webSvcChangeTick = tick;
    TWebSvcProxyFactory factory;
    {
        std::scoped_lock locker(proxyFactoryLock());
        factory = proxyFactory();
    }
    if (!factory)
        throw EappBase(Format(QStringLiteral("%s.GetWebSvcVXT: no service proxy factory"), {DebugLabel()}));
    // When the main window refuses to configure it, the new proxy goes.
    std::shared_ptr<IVXTLabService> proxy = factory();
    if (fMain != nullptr)
        fMain->WebSvcInit(proxy);
    // Stored only after WebSvcInit returned; if that throws, the state stays empty and the next
    // call tries again.
    state.webSvcItf = proxy;
    return state.webSvcItf;
}

TThreadTaskQueue::TWorkerState& TThreadTaskQueue::workerState()
{
    if (tlsWorkerOf == this && tlsWorkerState != nullptr)
        return *static_cast<TWorkerState*>(tlsWorkerState);
    return fOutsideState;
}

Demandeur2* TThreadTaskQueue::GetWebSvcAsker()
{
    return fMain != nullptr ? fMain->GetWebSvcAsker() : nullptr;
}

Photographe2* TThreadTaskQueue::GetWebSvcPhotographer()
{
    return fMain != nullptr ? fMain->GetWebSvcPhotographer() : nullptr;
}

// Applies to the whole process. Proxies already made stay in use until WebSvcVXTclose moves the
// counter.
void TThreadTaskQueue::SetWebSvcProxyFactory(TWebSvcProxyFactory factory)
{
    std::scoped_lock locker(proxyFactoryLock());
    proxyFactory() = std::move(factory);
}
