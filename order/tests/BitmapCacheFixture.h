#pragma once
// Shared pieces of the bitmap cache tests: a source that counts its builds,
// a control that records its notifications, a plain observer, and a queue
// that counts what the cache asks of it while a queue run by the test
// (on the main thread) does the work.

#include "foundation/core/AppException.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/images/ImageSource.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class TFakeBitmapSource : public TImageSource {
public:
    explicit TFakeBitmapSource(QSize size = QSize(64, 48), QRgb colour = 0xff336699) : fSize(size), fColour(colour) {}

    std::atomic<int> builds{0};
    std::atomic<int> loadErrors{0};
    // Runs at the start of each build (may block or raise); set before use.
    std::function<void()> onBuild;
    // The placeholder's key while the picture is broken.
    std::atomic<TImageSource*> placeholder{nullptr};
    std::atomic<bool> handleErrors{false};
    // Large surfaces are left unfilled so that tests stay light.
    bool fillPixels = true;

    QSizeF GetImageSize() override { return QSizeF(fSize); }
    QSizeF ImageSizeForMax(int, int, TOrderBitmapMode) override { return QSizeF(fSize); }
    TImageSource* GetImageCacheRef() override
    {
        TImageSource* ref = placeholder.load();
        return ref ? ref : this;
    }
    void onAsyncBitmapBuild(IMainFrame*, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>&) override
    {
        ++builds;
        if (onBuild)
            onBuild();
        const int w = bitmapWidthMax > 0 ? bitmapWidthMax : fSize.width();
        const int h = bitmapHeightMax > 0 ? bitmapHeightMax : fSize.height();
        bitmapSurface = QImage(w, h, QImage::Format_ARGB32);
        if (fillPixels)
            bitmapSurface.fill(fColour);
    }
    bool onBitmapLoadError(IMainFrame*, const std::exception&) override
    {
        ++loadErrors;
        return handleErrors.load();
    }
    QString DebugLabel() override { return QStringLiteral("TFakeBitmapSource"); }
    const QMetaObject* onSerializerSetParent(QObject*) override { return nullptr; }

private:
    QSize fSize;
    QRgb fColour;
};

// A screen control: a QObject that implements the observer.
class TFakeBitmapControl : public QObject, public IOrderBitmapNotif {
public:
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override
    {
        std::scoped_lock locker(fLock);
        fCalls.push_back({bmp, QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    struct TCall {
        std::shared_ptr<IOrderBitmap> bmp;
        bool onMainThread;
    };
    std::vector<TCall> Calls()
    {
        std::scoped_lock locker(fLock);
        return fCalls;
    }
    int CallCount()
    {
        std::scoped_lock locker(fLock);
        return int(fCalls.size());
    }

private:
    std::mutex fLock;
    std::vector<TCall> fCalls;
};

// An observer that is not a control.
class TFakeBitmapNotif : public IOrderBitmapNotif {
public:
    std::atomic<int> calls{0};
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&) override { ++calls; }
};

// Counts what the cache asks of a queue; the work is done by a queue that
// the test runs on the main thread (ProcessAll). hasHighPriorityTasks can be
// forced on to stand for urgent work collected meanwhile.
class TCountingQueue : public TThreadTaskQueueBase {
    // Keeps the errors that reach the queue.
    class TRecordingQueue : public TThreadTaskQueueWithoutThread {
    public:
        using TThreadTaskQueueWithoutThread::TThreadTaskQueueWithoutThread;
        void ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e) override
        {
            if (e) {
                std::scoped_lock locker(fErrorsLock);
                fErrors.push_back(exceptionMessage(*e));
            }
            TThreadTaskQueueWithoutThread::ProcessError(task, e);
        }
        QStringList Errors()
        {
            std::scoped_lock locker(fErrorsLock);
            return fErrors;
        }

    private:
        std::mutex fErrorsLock;
        QStringList fErrors;
    };

public:
    explicit TCountingQueue(IMainFrame* main)
        : fInner(QCoreApplication::instance(), main, QStringLiteral("Bitmap test queue"))
    {
    }

    IThreadTaskPtr AddCall(const TThreadProc& proc, TAttachedData attachedData, bool highPriority) override
    {
        ++addCalls;
        return fInner.AddCall(proc, std::move(attachedData), highPriority);
    }
    bool hasHighPriorityTasks() override { return forceHighPriority.load() || fInner.hasHighPriorityTasks(); }
    bool highPriorityTaskAdd(const IThreadTaskPtr& task) override
    {
        ++promotions;
        return fInner.highPriorityTaskAdd(task);
    }
    QString DebugLabel() const override { return QStringLiteral("TCountingQueue"); }

    // Runs the waiting tasks one by one; returns how many ran.
    int ProcessAll(int max = 1000)
    {
        int ran = 0;
        while (ran < max && fInner.onProcessTask())
            ++ran;
        return ran;
    }
    bool HasTasks() const { return fInner.hasTasks(); }
    // The task errors the queue reported.
    QStringList Errors() { return fInner.Errors(); }

    std::atomic<int> addCalls{0};
    std::atomic<int> promotions{0};
    std::atomic<bool> forceHighPriority{false};

private:
    TRecordingQueue fInner;
};

// The services of the real task queues, as the main window hands them in.
inline TBitmapTaskServices serviceTaskServices()
{
    TBitmapTaskServices services;
    services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
    services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
    services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
    return services;
}
