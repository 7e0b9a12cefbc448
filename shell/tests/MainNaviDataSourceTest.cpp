#include "FakeDataSource.h"
#include "FakeRoot.h"
#include "ShellFixture.h"

#include "order/core/PrintOrder.h"
#include "service/tasks/ThreadTaskQueue.h"

#include <QApplication>
#include <QPointer>

namespace {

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

// A new connection drops the products' data, never the picture data source.
TEST_F(MainNaviDataSourceTest, TheDataSourceOutlivesAChangeOfShop)
{
    auto window = newSourceWindow();
    window->SetWebSvcShopInfo(nullptr, false);
    EXPECT_EQ(WorkflowDataSourceOf(window.get()), fSource);
}

// A page of the order may still be drawn on a cache thread until its product
// frees it, and it draws the order's pictures: they go back to the sources,
// which free those they do not list, only once the order is gone.
TEST_F(MainNaviDataSourceTest, AnOrderResetHandsItsPicturesBackOnlyOnceTheOrderIsGone)
{
    auto window = newSourceWindow();
    window->orderReset(false);
    QPointer<TPrintOrder> old(window->GetOrder());
    ASSERT_TRUE(old);
    old->GlobalImageUsedAdd(new TNamedImage(QStringLiteral("disk:/a.jpg")));
    bool orderGone = false;
    fSource->fOnHandBack = [&]() { orderGone = old.isNull(); };
    window->orderReset(false);
    EXPECT_EQ(fSource->fHandedBack, 1);
    EXPECT_TRUE(orderGone);
    EXPECT_NE(window->GetOrder(), nullptr);
}
