#pragma once
// A picture data source for window tests: it records what the window asks of
// it (pauses, resets, pictures handed back, the shut-down and whether the GUI
// queue still stood then).

#include "ShellFixture.h"

#include "service/tasks/ThreadTaskQueue.h"

#include <QApplication>

#include <functional>

// A picture data source that records what the window asks of it.
class TFakeDataSource : public IWorkflowDataSource, public IWorkflowDataSourceMain {
public:
    explicit TFakeDataSource(IMainFrame* main) : fCopy(qApp, main, QStringLiteral("copy")) {}

    void registerControlToFeed(const IDataSourceImgTargetPtr&) override {}
    void unregisterControlToFeed(const IDataSourceImgTargetPtr&) override {}
    TPhotoSourceGroupBy ImageGroupBy() override { return TPhotoSourceGroupBy::psgb_date; }
    void SetImageGroupBy(TPhotoSourceGroupBy) override {}
    bool getShowFileNames() override { return false; }
    void setShowFileNames(bool) override {}
    TThreadTaskQueue* getBitmapTaskQueue() override { return nullptr; }
    TThreadTaskQueue* feedCtrlTaskQueue() override { return nullptr; }
    TThreadTaskQueue* imgCopyTaskQueue() override { return &fCopy; }
    bool ImagesLoading() override { return false; }
    bool ImagesWorking() override { return fWorking; }

    bool getQueuesPaused() override { return fPaused; }
    void setQueuesPaused(bool value) override { fPaused = value; }
    bool OnDevicesChangesDetected(const std::shared_ptr<IKDfsRoot>&) override { return false; }
    // Takes the pictures, as the real source does with those it does not list.
    void imageOwnershipRecup(const QList<TOrderImageBase*>& images) override
    {
        fHandedBack += images.size();
        if (fOnHandBack)
            fOnHandBack();
        qDeleteAll(images);
    }
    void onImagesLoadingInc() override {}
    void onImagesLoadingDec() override {}
    void Reset() override { ++fResets; }
    void Shutdown() noexcept override
    {
        ++fShutdowns;
        fGuiQueueAtShutdown = fWindow != nullptr && fWindow->GuiQueue() != nullptr;
    }

    TThreadTaskQueue fCopy;
    bool fPaused = false;
    bool fWorking = false;
    int fShutdowns = 0;
    bool fGuiQueueAtShutdown = false;
    TMainNavi* fWindow = nullptr;
    int fResets = 0;
    qsizetype fHandedBack = 0;
    std::function<void()> fOnHandBack;
};
