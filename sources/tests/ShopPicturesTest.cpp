// Shop pictures downloaded on first use: no network for a file present, none
// outside a task, the fall-back from the transfer endpoint to the web
// service, and names that would leave the decoration cache.

#include "RootTestSupport.h"

#include "interfaces/records/Photographe2.h"
#include "service/net/NetTransfer.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "sources/res/ShopPictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Adds to the temporary main frame a fresh start for the static modes and a way to run code inside
// a worker task.
class ShopPictures : public RootTestBase {
protected:
    void SetUp() override
    {
        // Both modes are shared by the whole process, so a result left by one test would change
        // the route taken in the next.
        TScrapLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;
        TVisualLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;
    }
    // Runs proc as a task of a worker queue (where downloads happen).
    void inTask(const std::function<void()>& proc)
    {
        // The queue lives for this call alone. The wait handles main-thread events, since blocking
        // here would hold up anything the task needs from this thread.
        TThreadTaskQueue queue(QCoreApplication::instance(), &fMain, QStringLiteral("test"));
        IThreadTaskPtr task = queue.AddCall(proc);
        QDeadlineTimer deadline(10000);
        while (!task->IsDone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_TRUE(task->IsDone());
    }
};
} // namespace

TEST_F(ShopPictures, APresentFileNeedsNoNetworkAndNothingIsFetchedOutsideATask)
{
    writeJpeg(path("Scrap/star.png"), quarters(8, 8));
    TResScrapImage present("scrap:/star.png", path("Scrap/star.png"));
    // Drops the calls logged so far, so that the counts below cover the size request alone.
    fMain.ClearCalls();
    QSizeF size;
    inTask([&]() { size = present.GetImageSize(); });
    EXPECT_EQ(size, QSizeF(8, 8));
    EXPECT_EQ(fMain.CallCount("GetWebSvcVXT"), 0);
    EXPECT_EQ(fMain.CallCount("GetWebSvcPhotographer"), 0);

    // Asked directly from the test body, outside a task: the request must throw before the shop
    // record is even looked up.
    TResScrapImage missing("scrap:/moon.png", path("Scrap/moon.png"));
    EXPECT_FALSE(missing.GetIsImageSizeReady());
    EXPECT_THROW(missing.GetImageSize(), EImgNotSupported);
    EXPECT_EQ(fMain.CallCount("GetWebSvcPhotographer"), 0);
    EXPECT_FALSE(QFileInfo::exists(path("Scrap/moon.png")));
}

TEST_F(ShopPictures, WithoutAnHttpTransferServerTheWebServiceIsUsedFromTheStart)
{
    Photographe2 shop;
    shop.SetServeurFtpOrHttp("ftp.example.invalid");
    shop.SetProtoFtp("FTP");
    fMain.fShop = &shop;
    // Constructing the context is enough to settle the mode: an FTP server rules out the transfer
    // page. The visual mode stays unknown, as each kind keeps its own.
    TScrapLoadCtx ctx(&fMain);
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeWebSvc);
    EXPECT_EQ(TVisualLoadCtx::gMode.load(), TBaseLoadCtx::ModeUnknown);
    fMain.fShop = nullptr;
}

TEST_F(ShopPictures, ANameThatLeavesTheDecorationCacheIsRefused)
{
    TKDfsFolderResScrapRoot root(&fMain, "scrap:", path("Scrap"));
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral("../x.png"), QStringLiteral("a/b.png"),
                                QStringLiteral(".."), QStringLiteral("a\\b.png")})
        EXPECT_FALSE(root.ImageFind(name, "", "")) << name.toStdString();
    // A plain name gives an image although no such file exists yet; it would be fetched on first
    // use.
    EXPECT_TRUE(root.ImageFind("star.png", "", ""));
    EXPECT_FALSE(root.IsVisible());

    TScrapLoadCtx ctx(&fMain);
    // The loader refuses the name by itself too, for callers that do not come through ImageFind.
    // From the Scrap folder "../x" would land on the path checked next.
    EXPECT_THROW(ctx.LoadScrapBytes("../x"), EUnsafePath);
    EXPECT_FALSE(QFileInfo::exists(path("x")));
}

TEST_F(ShopPictures, TheTransferModeFallsBackOnceAndIsKeptAfterASuccess)
{
    // A transfer endpoint that refuses connections, and no web service.
    Photographe2 shop;
    shop.SetServeurFtpOrHttp("127.0.0.1:1/transfer.php");
    shop.SetProtoFtp("http");
    fMain.fShop = &shop;
    // Each call makes a new context, so the static mode is all that carries over from one attempt
    // to the next.
    auto failing = [this]() { return TScrapLoadCtx(&fMain).LoadScrapBytes("star.png"); };
    TScrapLoadCtx::gMode = TBaseLoadCtx::ModeUnknown;
    EXPECT_THROW(failing(), std::exception);
    // With both routes failing nothing has been proved, so the mode stays open for a later
    // attempt.
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeUnknown);

    // Stands for an earlier successful transfer: one failure afterwards must not move the mode to
    // the web service.
    TScrapLoadCtx::gMode = TBaseLoadCtx::ModeTransfer;
    EXPECT_THROW(failing(), std::exception);
    EXPECT_EQ(TScrapLoadCtx::gMode.load(), TBaseLoadCtx::ModeTransfer);
    fMain.fShop = nullptr;
}
