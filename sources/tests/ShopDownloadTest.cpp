// Decoration pictures and thumbnails downloaded from the demo shop's
// transfer page on first use, inside a task, and written complete.

#include "RootTestSupport.h"

#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Demandeur2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/soap/WebSvcAsker.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "sources/res/ShopPictures.h"

// The demo shop launcher of the service tests.
#include "service/tests/NetHttpDemoShop.cpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

// Star and vignette are placed in the demo shop's data folder, then asked for first on the main
// thread, where nothing may be fetched, and then in a worker task.
TEST(ShopDownload, ShopPicturesComeFromTheTransferPageOnFirstUse)
{
    TDemoShopProcess shop;
    if (!shop.Error().isEmpty())
        GTEST_SKIP() << shop.Error().toStdString();
    QTemporaryDir dir;
    TRootMainFrame main(dir.path());
    Photographe2 record;
    record.SetServeurFtpOrHttp(QStringLiteral("127.0.0.1:%1/FileTransfer.aspx").arg(shop.Port()));
    record.SetProtoFtp(QStringLiteral("HTTP"));
    record.SetLoginFtp(QStringLiteral("lumiere-upload"));
    record.SetPasswordFtp(QStringLiteral("demo-transfer-pass"));
    main.fShop = &record;
    // The modes are static and outlive a test, so both start as unknown here; otherwise a mode
    // settled by an earlier test would decide the route.
    TScrapLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;
    TVisualLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;

    writeJpeg(shop.DataDir() + "/transfer/resource/ScrapPictures/star.jpg", quarters(12, 6));
    writeJpeg(shop.DataDir() + "/transfer/resource/Pictures/41.jpg", quarters(6, 12));
    TKDfsFolderResScrapRoot root(&main, "scrap:", dir.path() + "/Scrap");
    TOrderImagePtr scrap = root.ImageFind("star.jpg", "", "");
    // The id 41 selects Pictures/41.jpg, written above, and later the cache path checked for the
    // result.
    TResWebSvcVignette vignette(&main, 41);
    ASSERT_TRUE(scrap);
    EXPECT_FALSE(scrap->GetIsImageSizeReady());

    // The GUI queue (on the main thread) never downloads.
    {
        // AddCall only queues the call; onProcessTask then runs it on this thread. Being in a task
        // is thus not enough for a download: the size request must still throw and leave no file
        // behind.
        TThreadTaskQueueWithoutThread gui(QCoreApplication::instance(), &main, QStringLiteral("GUI"));
        gui.AddCall([&]() { EXPECT_THROW(scrap->GetImageSize(), EImgNotSupported); });
        gui.onProcessTask();
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Scrap/star.jpg"));
    }
    // Written by the worker through reference captures, so they are read only after the task is
    // done.
    QSizeF scrapSize, vignetteSize;
    TThreadTaskQueue worker(QCoreApplication::instance(), &main, QStringLiteral("worker"));
    IThreadTaskPtr task = worker.AddCall([&]() {
        scrapSize = scrap->GetImageSize();
        vignetteSize = vignette.GetImageSize();
    });
    QDeadlineTimer deadline(20000);
    // The main thread keeps handling events while it waits, in slices of up to 20 ms, and gives up
    // after 20 seconds instead of hanging the test run.
    while (!task->IsDone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(task->IsDone());
    // The two pictures have swapped sides, 12 x 6 and 6 x 12, so a mix-up between scrap and
    // vignette would show.
    EXPECT_EQ(scrapSize, QSizeF(12, 6));
    EXPECT_EQ(vignetteSize, QSizeF(6, 12));
    EXPECT_TRUE(QFileInfo(dir.path() + "/Scrap/star.jpg").isFile());
    EXPECT_TRUE(QFileInfo(main.fConfig.CalcCacheVisualsFilePath(41)).isFile());
    // A successful download settles the mode separately for each of the two kinds of picture.
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeTransfer);
    EXPECT_EQ(TVisualLoadCtx::gMode.load(), TBaseLoadCtx::ModeTransfer);
    EXPECT_TRUE(scrap->GetIsImageSizeReady());
    // The record is destroyed before main, being declared after it, so the pointer is cleared
    // first.
    main.fShop = nullptr;
}

namespace {
// Owns the asker record and lends it out as a raw pointer, which stays valid as long as fAsker is
// not replaced.
class TAskerMainFrame : public TRootMainFrame {
public:
    using TRootMainFrame::TRootMainFrame;
    Demandeur2* GetWebSvcAsker() override { return fAsker.get(); }
    std::unique_ptr<Demandeur2> fAsker;
};
} // namespace

TEST(ShopDownload, AFailingTransferPageFallsBackToTheWebServiceForTheRestOfTheRun)
{
    TDemoShopProcess shop;
    if (!shop.Error().isEmpty())
        GTEST_SKIP() << shop.Error().toStdString();
    // The factory is process-wide state; it is taken out again at the end so that later tests do
    // not inherit it.
    InstallWebSvcProxyFactory();
    QTemporaryDir dir;
    TAskerMainFrame main(dir.path());
    main.fAsker = TWebSvcAsker::Create(QStringLiteral("claire.martin@example.org"), QStringLiteral("demo1234"));
    // Each service made for this main frame is pointed at the demo shop's own address.
    main.onWebSvcInit = [&shop](const std::shared_ptr<IVXTLabService>& made) { made->SetServiceRoot(shop.BaseUrl()); };
    Photographe2 record;
    // A transfer page that refuses connections.
    record.SetServeurFtpOrHttp(QStringLiteral("127.0.0.1:1/FileTransfer.aspx"));
    record.SetProtoFtp(QStringLiteral("HTTP"));
    main.fShop = &record;
    TScrapLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;

    TKDfsFolderResScrapRoot root(&main, "scrap:", dir.path() + "/Scrap");
    TOrderImagePtr star = root.ImageFind("star.png", "", "");
    TOrderImagePtr heart = root.ImageFind("heart.png", "", "");
    QSizeF starSize, heartSize;
    // Recorded between the two loads, because the mode at the end could not tell whether the first
    // or the second picture caused the switch.
    int modeAfterFirst = -1;
    TThreadTaskQueue worker(QCoreApplication::instance(), &main, QStringLiteral("worker"));
    IThreadTaskPtr task = worker.AddCall([&]() {
        starSize = star->GetImageSize();
        modeAfterFirst = TScrapLoadCtx::gMode.load();
        heartSize = heart->GetImageSize();
    });
    QDeadlineTimer deadline(30000);
    while (!task->IsDone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(task->IsDone());
    // This test writes no pictures of its own into the shop, so it checks that a size arrived and
    // not which one.
    EXPECT_GT(starSize.width(), 0);
    EXPECT_GT(heartSize.width(), 0);
    EXPECT_EQ(modeAfterFirst, TBaseLoadCtx::ModeWebSvc);
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeWebSvc);
    main.fShop = nullptr;
    TThreadTaskQueue::SetWebSvcProxyFactory(nullptr);
}
