#pragma once
// The two queue classes of the picture data source that add behaviour of
// their own to a worker queue:
//
// - TThreadTaskQueueWkSource (the bitmap queue): while it has work, the data
//   source counts one busy phase more, which keeps the waiting indicator
//   spinning. The data source gives it one worker per core: thumbnails are
//   built side by side, taken in the order the views asked for them.
// - TThreadTaskQueueImgCopy (the copy queue): while it has work, one load
//   more. A copy that fails because its medium was ejected is held back,
//   the customer is warned once with the number of held-back copies, and
//   the copies run again when another copy is queued, when a device is
//   added or when the program closes the warning.
//
// Threads: the busy changes are seen on the worker; the warning box is
// opened on the main thread by a queued call (the worker never waits for
// the main thread, which may itself be waiting for the worker to stop).

#include "interfaces/main/MainFrame.h"
#include "service/tasks/ThreadTaskQueue.h"

#include <memory>
#include <mutex>
#include <vector>

class TWorkflowDataSource;

class TThreadTaskQueueWkSource : public TThreadTaskQueue {
public:
    // Background workers give way to the program's other threads (the
    // browse that feeds them, the main thread) whenever those want a core.
    TThreadTaskQueueWkSource(TWorkflowDataSource* wk, QCoreApplication* app, const QString& thName,
                             int workerCount = 1, bool background = false);
    ~TThreadTaskQueueWkSource() override;

    // One worker per core of the machine.
    static int CoreCount();

    bool onProcessTask() override;

protected:
    QString ClassName() const override { return QStringLiteral("TThreadTaskQueueWkSource"); }
    void onThreadStart() override;
    void onThreadStop() override;
    // Reports a change of the busy flag to the data source.
    void busyUpdate() noexcept;
    virtual void busyChanged(bool busy);
    virtual QString busyUpdateLabel() const { return QStringLiteral("TThreadTaskQueueWkSource.busyUpdate"); }

    TWorkflowDataSource* fWkSource;

private:
    const bool fBackground;
    // Workers change the busy flag side by side: each change is counted once.
    std::mutex fBusyLock;
    bool fLoadingFlag = false;
};

class TThreadTaskQueueImgCopy : public TThreadTaskQueueWkSource {
public:
    TThreadTaskQueueImgCopy(TWorkflowDataSource* wk, QCoreApplication* app, const QString& thName);
    ~TThreadTaskQueueImgCopy() override;

    // Queuing a copy also retries the held-back ones.
    void AddTask(const IThreadTaskForQueuePtr& task, bool highPriority = false) override;
    void ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e) override;

    // Main thread.
    void RetryIfAnyMediaEjectedError();
    void ForceRetryIfAnyMediaEjectedError();
    void RetryMediaEjectedError();
    void CancelMediaEjectedError();

    int WaitingTaskToRetryCount() const;
    bool MediaEjectedBoxOpen() const { return fPopupOpen.load(); }

protected:
    QString ClassName() const override { return QStringLiteral("TThreadTaskQueueImgCopy"); }
    void busyChanged(bool busy) override;
    QString busyUpdateLabel() const override { return QStringLiteral("TThreadTaskQueueImgCopy.busyUpdate"); }

private:
    // Main thread: the warning box with the number of held-back copies.
    void ShowMediaEjectedError(const QString& errorText);
    void popupCloseNoThrow(const QString& label) noexcept;

    std::vector<IThreadTaskForQueuePtr> fWaitingTaskToRetry;
    IMainPopupControllerPtr fPopupCtrl;
    std::atomic<bool> fPopupOpen{false};
    // Lets a queued box opening know whether the queue still exists.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
