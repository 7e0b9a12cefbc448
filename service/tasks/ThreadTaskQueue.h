#pragma once
// A task queue with worker threads of its own: one by default, which runs the
// queue's tasks one at a time, or several, which take the waiting tasks in
// order, each running one at a time. A worker sleeps while the queue is idle
// or paused, and keeps its own proxy of the web service, made on first use
// and made again after WebSvcVXTclose.
//
// Threads: each worker owns its proxy and runs task bodies; any thread may
// add, promote and cancel tasks; the queue is created and destroyed on the
// main thread, which joins the workers while serving their main-thread calls.

#include "interfaces/main/WebSvcInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>

class TThreadTaskQueue : public TThreadTaskQueueWithoutThread, public IWebSvcInfo {
public:
    // Makes a new, unconfigured service proxy; the SOAP client installs it.
    using TWebSvcProxyFactory = std::function<std::shared_ptr<IVXTLabService>()>;

    TThreadTaskQueue(QCoreApplication* application, IMainFrame* mainFrame, const QString& name, int workerCount = 1);
    ~TThreadTaskQueue() override;

    bool GetToCancelAllPending() const override;
    bool IsInQueueThread() const override;
    IWebSvcInfo* webSvcInfo() override;
    int WorkerCount() const override { return fWorkerCount; }

    // IWebSvcInfo. GetWebSvcVXT runs on the worker thread only.
    std::shared_ptr<IVXTLabService> GetWebSvcVXT() override;
    Demandeur2* GetWebSvcAsker() override;
    Photographe2* GetWebSvcPhotographer() override;

    bool QueuePaused() const { return fQueuePaused; }
    void SetQueuePaused(bool value);

    static void SetWebSvcProxyFactory(TWebSvcProxyFactory factory);

protected:
    QString ClassName() const override { return QStringLiteral("TThreadTaskQueue"); }
    void onTaskAdded() override;
    virtual void onThreadStart();
    virtual void onThreadStop();
    // Cancels everything and ends the worker; a derived queue calls it first in
    // its own destructor so that the worker never sees a half-destroyed queue.
    void shutdown() noexcept;

private:
    class TQueueThread;

    void threadExecute();
    // Sleeps up to ms, or until a task is added or the worker must end.
    void idleWait(int ms);

    // What a worker keeps of its own.
    struct TWorkerState {
        std::shared_ptr<IVXTLabService> webSvcItf;
        int webSvcChangeTick = 0;
    };
    TWorkerState& workerState();

    const int fWorkerCount;
    std::vector<std::unique_ptr<TQueueThread>> fth;
    std::atomic<bool> fTerminated{false};
    std::atomic<bool> fQueuePaused{false};
    // The state of a caller that is not a worker.
    TWorkerState fOutsideState;
    std::mutex fWakeLock;
    std::condition_variable fWakeCondition;
    // Wake-ups not yet taken by a worker (at most one per worker), so that
    // several tasks added at once wake as many sleeping workers.
    int fWakeTokens = 0;
    // The worker waits here until the queue is fully built and has work.
    bool fGateOpen = false;
};
