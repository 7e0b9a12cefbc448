#include "ShellFixture.h"

#include "service/tasks/ThreadTaskQueue.h"

#include <QApplication>

namespace {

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
    void imageOwnershipRecup(const QList<TOrderImageBase*>&) override {}
    void onImagesLoadingInc() override {}
    void onImagesLoadingDec() override {}
    void Reset() override {}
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
};

class MainNaviDataSourceTest : public ShellTest {
protected:
    std::unique_ptr<TMainNavi> newSourceWindow()
    {
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        options.workflowDataSourceFactory = [this](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            fSource = std::make_shared<TFakeDataSource>(frame);
            return fSource;
        };
        options.folderRootFactory = [this](IMainFrame*, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            fCopyQueue = copyQueue;
            return nullptr;
        };
        auto window = newWindow(options);
        fSource->fWindow = window.get();
        return window;
    }
    std::shared_ptr<TFakeDataSource> fSource;
    TThreadTaskQueueBase* fCopyQueue = nullptr;
};

} // namespace

TEST_F(MainNaviDataSourceTest, TheWindowKeepsOneDataSourceAndStopsItBeforeItsGuiQueue)
{
    auto window = newSourceWindow();
    EXPECT_EQ(WorkflowDataSourceOf(window.get()), fSource);
    EXPECT_TRUE(window->FormCreateSteps().contains(QStringLiteral("picture data source")));
    // Outside pictures copy themselves on the data source's copy queue.
    EXPECT_EQ(fCopyQueue, static_cast<TThreadTaskQueueBase*>(&fSource->fCopy));

    window->setQueuesPaused(true);
    EXPECT_TRUE(fSource->fPaused);
    window->setQueuesPaused(false);
    EXPECT_FALSE(fSource->fPaused);

    std::weak_ptr<TFakeDataSource> weak = fSource;
    fSource.reset();
    window.reset();
    // Stopped once, while the window's "GUI Queue" still ran, and freed.
    EXPECT_TRUE(weak.expired());
}

TEST_F(MainNaviDataSourceTest, ShutdownRunsWhileTheGuiQueueStillExists)
{
    auto window = newSourceWindow();
    auto source = fSource;
    window.reset();
    EXPECT_EQ(source->fShutdowns, 1);
    EXPECT_TRUE(source->fGuiQueueAtShutdown);
}
