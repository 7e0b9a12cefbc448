// Decoration pictures and thumbnails downloaded from the demo shop's
// transfer page on first use, inside a task, and written complete.

#include "RootTestSupport.h"

#include "interfaces/records/Photographe2.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "sources/res/ShopPictures.h"

// The demo shop launcher of the service tests.
#include "service/tests/NetHttpDemoShop.cpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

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
    TScrapLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;
    TVisualLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;

    writeJpeg(shop.DataDir() + "/transfer/resource/ScrapPictures/star.jpg", quarters(12, 6));
    writeJpeg(shop.DataDir() + "/transfer/resource/Pictures/41.jpg", quarters(6, 12));
    TKDfsFolderResScrapRoot root(&main, "scrap:", dir.path() + "/Scrap");
    TOrderImagePtr scrap = root.ImageFind("star.jpg", "", "");
    TResWebSvcVignette vignette(&main, 41);
    ASSERT_TRUE(scrap);
    EXPECT_FALSE(scrap->GetIsImageSizeReady());

    // The GUI queue (on the main thread) never downloads.
    {
        TThreadTaskQueueWithoutThread gui(QCoreApplication::instance(), &main, QStringLiteral("GUI"));
        gui.AddCall([&]() { EXPECT_THROW(scrap->GetImageSize(), EImgNotSupported); });
        gui.onProcessTask();
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Scrap/star.jpg"));
    }
    QSizeF scrapSize, vignetteSize;
    TThreadTaskQueue worker(QCoreApplication::instance(), &main, QStringLiteral("worker"));
    IThreadTaskPtr task = worker.AddCall([&]() {
        scrapSize = scrap->GetImageSize();
        vignetteSize = vignette.GetImageSize();
    });
    QDeadlineTimer deadline(20000);
    while (!task->IsDone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(task->IsDone());
    EXPECT_EQ(scrapSize, QSizeF(12, 6));
    EXPECT_EQ(vignetteSize, QSizeF(6, 12));
    EXPECT_TRUE(QFileInfo(dir.path() + "/Scrap/star.jpg").isFile());
    EXPECT_TRUE(QFileInfo(main.fConfig.CalcCacheVisualsFilePath(41)).isFile());
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeTransfer);
    EXPECT_EQ(TVisualLoadCtx::gMode.load(), TBaseLoadCtx::ModeTransfer);
    EXPECT_TRUE(scrap->GetIsImageSizeReady());
    main.fShop = nullptr;
}
