#include "service/tasks/ThreadTaskQueue.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "platform/MainThread.h"

#include <QByteArray>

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

} // namespace

// The worker thread: started with its queue, told to terminate and joined by
// the queue, never freed on its own.
class TThreadTaskQueue::TQueueThread {
public:
    explicit TQueueThread(TThreadTaskQueue& queue)
        : fqueue(queue)
    {
        fthread = std::thread([this]() {
            fqueue.threadExecute();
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
        if (fqueue.fTerminated.exchange(true))
            return;
        debugTrace(QStringLiteral("%s.TQueueThreadBase.TerminatedSet called"), {DebugLabel()});
        {
            std::scoped_lock locker(fqueue.fWakeLock);
            fqueue.fWakeRequested = true;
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
    std::atomic<bool> fFinished{false};
    std::thread fthread;
};

TThreadTaskQueue::TThreadTaskQueue(QCoreApplication* application, IMainFrame* mainFrame, const QString& name)
    : TThreadTaskQueueWithoutThread(application, mainFrame, name)
{
    fQueueWaitingMainThread = false;
    fth = std::make_unique<TQueueThread>(*this);
}

TThreadTaskQueue::~TThreadTaskQueue()
{
    shutdown();
}

void TThreadTaskQueue::shutdown() noexcept
{
    if (!fth)
        return;
    debugTrace(QStringLiteral("%s.Destroy(2) called"), {DebugLabel()});
    // A paused worker would never find its list empty: the queue is going away.
    fQueuePaused = false;
    try {
        CancelAll(nullptr);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("%s.Destroy(2)"), {DebugLabel()}, &e);
    } catch (...) {
        errorTrace(QStringLiteral("%s.Destroy(2): unknown exception"), {DebugLabel()});
    }
    try {
        fth->Terminate();
        fth.reset();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("%s.Destroy(2)"), {DebugLabel()}, &e);
    } catch (...) {
        errorTrace(QStringLiteral("%s.Destroy(2): unknown exception"), {DebugLabel()});
    }
    fbusy = false;
}

bool TThreadTaskQueue::GetToCancelAllPending() const
{
    return TThreadTaskQueueWithoutThread::GetToCancelAllPending() || fTerminated;
}

bool TThreadTaskQueue::IsInQueueThread() const
{
    return std::this_thread::get_id() == fWorkerId.load();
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
    onTaskAdded();
}

void TThreadTaskQueue::onTaskAdded()
{
    {
        std::scoped_lock locker(fWakeLock);
        fWakeRequested = true;
        fGateOpen = true;
    }
    fWakeCondition.notify_one();
}

void TThreadTaskQueue::idleWait(int ms)
{
    std::unique_lock locker(fWakeLock);
    fWakeCondition.wait_for(locker, std::chrono::milliseconds(ms),
                            [this]() { return fWakeRequested || fTerminated; });
    fWakeRequested = false;
}

void TThreadTaskQueue::threadExecute()
{
    fWorkerId = std::this_thread::get_id();
    {
        // No virtual call may reach a queue still under construction.
        std::unique_lock locker(fWakeLock);
        fWakeCondition.wait(locker, [this]() { return fGateOpen || fTerminated; });
        if (!fGateOpen)
            return;
    }
    setCurrentForThread(true);
    try {
        onThreadStart();
        bool paused = false;
        while (!fTerminated) {
            if (fQueuePaused) {
                if (!paused)
                    debugTrace(QStringLiteral("%s.Execute: thread suspended"), {DebugLabel()});
                paused = true;
                idleWait(200);
                continue;
            }
            if (paused)
                debugTrace(QStringLiteral("%s.Execute: thread resumed"), {DebugLabel()});
            paused = false;
            if (onProcessTask())
                platform::yieldThread();
            else
                idleWait(200);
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
    fwebSvcItf.reset();
    fwebSvcChangeTick = 0;
}

void TThreadTaskQueue::onThreadStop()
{
    fbusy = false;
    debugTrace(QStringLiteral("%s.onThreadStop"), {DebugLabel()});
    fwebSvcItf.reset();
}

std::shared_ptr<IVXTLabService> TThreadTaskQueue::GetWebSvcVXT()
{
    const int tick = webSvcChangeCounter();
    if (fwebSvcItf && fwebSvcChangeTick == tick)
        return fwebSvcItf;
    fwebSvcItf.reset();
    fwebSvcChangeTick = tick;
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
    fwebSvcItf = proxy;
    return fwebSvcItf;
}

Demandeur2* TThreadTaskQueue::GetWebSvcAsker()
{
    return fMain != nullptr ? fMain->GetWebSvcAsker() : nullptr;
}

Photographe2* TThreadTaskQueue::GetWebSvcPhotographer()
{
    return fMain != nullptr ? fMain->GetWebSvcPhotographer() : nullptr;
}

void TThreadTaskQueue::SetWebSvcProxyFactory(TWebSvcProxyFactory factory)
{
    std::scoped_lock locker(proxyFactoryLock());
    proxyFactory() = std::move(factory);
}
