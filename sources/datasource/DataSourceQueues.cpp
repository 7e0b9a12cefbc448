/*
 * Reports the busy and idle changes of worker queues to the data source as counts, and holds back
 * copies whose medium was ejected until they can run again. Around a task and at thread stop the
 * worker compares Busy() with the flag last reported; a difference goes to the virtual
 * busyChanged, which picks the working or the loading count. A failed copy goes from ProcessError
 * into fWaitingTaskToRetry; from there a retry puts it back in ftaskList, or a cancel tells it
 * that it failed. Both lists change under ftaskListSync, and fAlive stops main-thread callbacks
 * that outlive the queue.
 */
#include "sources/datasource/DataSourceQueues.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"
#include "platform/MainThread.h"
#include "sources/datasource/WorkflowDataSource.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <thread>

// ---------------------------------------------------------------- bitmap queue

TThreadTaskQueueWkSource::TThreadTaskQueueWkSource(TWorkflowDataSource* wk, QCoreApplication* app, const QString& thName,
                                                   int workerCount, bool background)
    : TThreadTaskQueue(app, wk != nullptr ? wk->mainFrame() : nullptr, thName, workerCount)
    , fWkSource(wk)
    , fBackground(background)
{
}

int TThreadTaskQueueWkSource::CoreCount()
{
    // hardware_concurrency may return 0 when the number of cores is unknown; the queue then still
    // gets one worker. 0 gives 1, 8 gives 8.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

TThreadTaskQueueWkSource::~TThreadTaskQueueWkSource()
{
    // The worker must never see a half-destroyed queue.
    shutdown();
    // With the workers stopped, a busy phase still reported is closed here if the queue is idle,
    // so that the data source's count comes down. A virtual call in a destructor reaches this
    // class's busyChanged, so the copy queue has to do its own update before this one runs.
    busyUpdate();
}

bool TThreadTaskQueueWkSource::onProcessTask()
{
    busyUpdate();
    const bool result = TThreadTaskQueue::onProcessTask();
    busyUpdate();
    return result;
}

void TThreadTaskQueueWkSource::onThreadStart()
{
    TThreadTaskQueue::onThreadStart();
    if (fBackground)
        platform::setCurrentThreadBackground();
}

void TThreadTaskQueueWkSource::onThreadStop()
{
    TThreadTaskQueue::onThreadStop();
    busyUpdate();
}

void TThreadTaskQueueWkSource::busyUpdate() noexcept
{
    try {
        // The lock covers the comparison and the report together. When two workers start side by
        // side, the first finds true against false and counts one phase; the second finds the flag
        // already true and returns. Without the lock both could count, and the single decrease
        // later would leave the indicator on.
        std::scoped_lock locker(fBusyLock);
        const bool busy = Busy();
        if (busy == fLoadingFlag)
            return;
        fLoadingFlag = busy;
        busyChanged(busy);
    } catch (const std::exception& e) {
        fatalTrace(busyUpdateLabel(), &e);
    } catch (...) {
        fatalTrace(busyUpdateLabel() + QStringLiteral(": unknown exception"));
    }
}

void TThreadTaskQueueWkSource::busyChanged(bool busy)
{
    if (fWkSource == nullptr)
        return;
    if (busy)
        fWkSource->onImagesWorkingInc();
    else
        fWkSource->onImagesWorkingDec();
}

// ---------------------------------------------------------------- copy queue

TThreadTaskQueueImgCopy::TThreadTaskQueueImgCopy(TWorkflowDataSource* wk, QCoreApplication* app, const QString& thName)
    : TThreadTaskQueueWkSource(wk, app, thName)
{
}

TThreadTaskQueueImgCopy::~TThreadTaskQueueImgCopy()
{
    *fAlive = false;
    // fAlive is already false, so a box closed here cannot set the held-back copies running again.
    if (fPopupCtrl)
        popupCloseNoThrow(QStringLiteral("TThreadTaskQueueImgCopy.Destroy(2)"));
    try {
        CancelMediaEjectedError();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TThreadTaskQueueImgCopy.Destroy"), &e);
    } catch (...) {
        fatalTrace(QStringLiteral("TThreadTaskQueueImgCopy.Destroy: unknown exception"));
    }
    // Done here and not left to the base destructor, because there busyChanged would be the base
    // version and would lower the working count instead of the loading count this queue raised.
    shutdown();
    busyUpdate();
}

void TThreadTaskQueueImgCopy::busyChanged(bool busy)
{
    // A running copy counts as a load.
    if (fWkSource == nullptr)
        return;
    if (busy)
        fWkSource->onImagesLoadingInc();
    else
        fWkSource->onImagesLoadingDec();
}

void TThreadTaskQueueImgCopy::AddTask(const IThreadTaskForQueuePtr& task, bool highPriority)
{
    // The held-back copies go first: the new one, were it to fail at once,
    // must not be retried by its own queuing.
    RetryIfAnyMediaEjectedError();
    TThreadTaskQueueWkSource::AddTask(task, highPriority);
}

void TThreadTaskQueueImgCopy::ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e)
{
    // The cast gives null for a null e, so a missing exception falls through to the general path
    // below. A copy that handles the ejection itself, by returning true, is not held back.
    if (dynamic_cast<const EMediaEjected*>(e) != nullptr && task) {
        {
            std::scoped_lock locker(ftaskListSync);
            if (task->onProcessError(e))
                return;
            // Held back: entered in this queue again, run on a retry.
            task->onRetry();
            task->onSchedule(this);
            fWaitingTaskToRetry.push_back(task);
        }
        const QString text = TLogFile::exceptionToString(*e, TKDLogDest::MsgBox, false);
        // Queued, never waited for: the main thread may be waiting for this
        // worker to stop.
        std::weak_ptr<bool> alive = fAlive;
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        QMetaObject::invokeMethod(
            app,
            [this, alive, text]() {
                if (auto still = alive.lock(); still && *still)
                    ShowMediaEjectedError(text);
            },
            Qt::QueuedConnection);
        return;
    }
    if (task && task->onProcessError(e))
        return;
    if (dynamic_cast<const ECancel*>(e) != nullptr)
        debugTrace(QStringLiteral("%s.ProcessError(ImgCopy)"), {DebugLabel()}, e);
    else
        errorTrace(QStringLiteral("%s.ProcessError(ImgCopy)"), {DebugLabel()}, e);
}

int TThreadTaskQueueImgCopy::WaitingTaskToRetryCount() const
{
    std::scoped_lock locker(ftaskListSync);
    return int(fWaitingTaskToRetry.size());
}

void TThreadTaskQueueImgCopy::ShowMediaEjectedError(const QString& errorText)
{
    // Counted when the box opens, not when the copy failed: copies held back meanwhile are
    // included, and none may be left if a retry ran first.
    const int n = WaitingTaskToRetryCount();
    if (n == 0 || fMain == nullptr)
        return;
    auto dismiss = [this]() {
        fPopupCtrl.reset();
        fPopupOpen = false;
    };
    IMainPopupControllerPtr popup;
    std::weak_ptr<bool> alive = fAlive;
    // Closed by the program (a device came back): the copies run again.
    auto closed = [this, alive]() {
        if (auto still = alive.lock(); still && *still && fPopupOpen.load())
            RetryMediaEjectedError();
    };
    popup = fMain->messageDlgCusto(QStringLiteral("msgbox_warn"), ltxtWarningImagesInError.Text({n}), errorText,
                                   ltxtRetry.Text(), dismiss, ltxtCancel.Text(), dismiss, false, closed);
    fPopupCtrl = popup;
    fPopupOpen = popup != nullptr;
}

void TThreadTaskQueueImgCopy::RetryIfAnyMediaEjectedError()
{
    if (fPopupOpen.load())
        return;
    // RetryMediaEjectedError takes the same lock again, so ftaskListSync has to be re-entrant.
    std::scoped_lock locker(ftaskListSync);
    if (!fWaitingTaskToRetry.empty())
        RetryMediaEjectedError();
}

void TThreadTaskQueueImgCopy::ForceRetryIfAnyMediaEjectedError()
{
    if (fPopupCtrl)
        popupCloseNoThrow(QStringLiteral("TThreadTaskQueueImgCopy.ForceRetryIfAnyMediaEjectedError"));
    // Cleared even when closing the box failed, since the retry below returns at once while the
    // flag is set.
    fPopupOpen = false;
    RetryIfAnyMediaEjectedError();
}

void TThreadTaskQueueImgCopy::RetryMediaEjectedError()
{
    fPopupOpen = false;
    if (platform::isMainThread())
        fPopupCtrl.reset();
    {
        std::scoped_lock locker(ftaskListSync);
        if (fWaitingTaskToRetry.empty())
            return;
        // Raised before anything moves, so the copies stay held back when the queue is being
        // cancelled.
        if (GetToCancelAllPending())
            throw ECancel();
        for (const IThreadTaskForQueuePtr& task : fWaitingTaskToRetry)
            ftaskList.push_back(task);
        fWaitingTaskToRetry.clear();
        busySet(true);
    }
    onTaskAdded();
}

void TThreadTaskQueueImgCopy::CancelMediaEjectedError()
{
    fPopupOpen = false;
    fPopupCtrl.reset();
    std::vector<IThreadTaskForQueuePtr> held;
    {
        std::scoped_lock locker(ftaskListSync);
        // Taken out under the lock and told outside it, so that a copy's error handler does not
        // run with the task list locked.
        held.swap(fWaitingTaskToRetry);
    }
    // Each held-back copy is told that it ended in error.
    for (const IThreadTaskForQueuePtr& task : held) {
        try {
            task->onProcessError(nullptr);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TThreadTaskQueueImgCopy.CancelMediaEjectedError"), &e);
        }
    }
}

void TThreadTaskQueueImgCopy::popupCloseNoThrow(const QString& label) noexcept
{
    // Moved out first: closing the box may run its callbacks, which touch fPopupCtrl themselves.
    IMainPopupControllerPtr popup = std::move(fPopupCtrl);
    if (!popup || fMain == nullptr)
        return;
    try {
        fMain->popupClose(popup);
    } catch (const std::exception& e) {
        fatalTrace(label, &e);
    } catch (...) {
        fatalTrace(label + QStringLiteral(": unknown exception"));
    }
}
