// Destroying the data source while every queue has work must end: a CTest
// time-out of its own guards these cases (see sources/CMakeLists.txt).
#include "DataSourceTestSupport.h"

#include "sources/datasource/DataSourceQueues.h"
#include "sources/datasource/WorkflowDataSource.h"

#include <gtest/gtest.h>

namespace {

void spinUntilCancelled(std::atomic<int>& started)
{
    ++started;
    for (;;) {
        TThreadTaskQueueWithoutThread::CheckCancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

TEST(DataSourceShutdown, QueuesStopWhileTasksRunOnEachOfThem)
{
    const int liveAtStart = TMemPicture::sLive.load();
    TDataSourceMainFrame main;
    auto root = std::make_shared<TMemRoot>();
    root->fDemo->addPictures(500);
    std::atomic<int> started{0};
    {
        auto source = std::make_shared<TWorkflowDataSource>(&main);
        auto target = std::make_shared<TRecordingTarget>();
        // The list blocks the feed thread in a main-thread call now and then.
        target->onFeed = [](TOrderImageBase*) { platform::mainThreadSynchronize([]() {}); };
        source->registerControlToFeed(target);
        source->OnDevicesChangesDetected(root);
        source->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
        source->getBitmapTaskQueue()->AddCall([&]() { spinUntilCancelled(started); });
        source->imgCopyTaskQueue()->AddCall([&]() { spinUntilCancelled(started); });
        source->repositoryTaskQueue()->AddCall([&]() { spinUntilCancelled(started); });
        source->feedCtrlTaskQueue()->AddCall([&]() { spinUntilCancelled(started); });
        ASSERT_TRUE(main.pumpUntil([&]() { return started >= 3; }));
        source->Shutdown();
        EXPECT_EQ(source->feedCtrlTaskQueue(), nullptr);
        // The list was left at the end of a pass and is never called again.
        const QStringList calls = target->calls();
        if (!calls.isEmpty()) {
            EXPECT_EQ(calls.last(), QStringLiteral("end"));
        }
        main.pump(50);
        EXPECT_EQ(target->calls(), calls);
    }
    EXPECT_EQ(TMemPicture::sLive.load(), liveAtStart);
}

TEST(DataSourceShutdown, DestroyingWithTheEjectedMediumWarningOpen)
{
    TDataSourceMainFrame main;
    auto source = std::make_shared<TWorkflowDataSource>(&main);
    std::atomic<bool> failed{false};
    source->imgCopyTaskQueue()->AddCall([&]() {
        failed = true;
        throw EMediaEjected(QStringLiteral("CARD"), QStringLiteral("read failed"));
    });
    ASSERT_TRUE(main.pumpUntil([&]() { return source->imgCopyQueue()->MediaEjectedBoxOpen(); }));
    source.reset();
    EXPECT_EQ(main.fClosed, 1);
}

TEST(DataSourceShutdown, DestroyingBeforeTheWarningIsShown)
{
    TDataSourceMainFrame main;
    auto source = std::make_shared<TWorkflowDataSource>(&main);
    std::atomic<bool> failed{false};
    source->imgCopyTaskQueue()->AddCall([&]() {
        failed = true;
        throw EMediaEjected(QStringLiteral("CARD"), QStringLiteral("read failed"));
    });
    while (!failed)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    source.reset();
    // The queued opening of the box finds the queue gone.
    main.pump(50);
    EXPECT_TRUE(main.fBoxes.empty());
}
