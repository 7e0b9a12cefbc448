// The picture data source over the real picture file system: a memory card
// mounted through the drives root, its pictures on disk, its print-order file.
#include "DataSourceTestSupport.h"
#include "RootTestSupport.h"

#include "interfaces/records/Channel2.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/products/TirageProduct.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/dpof/AutoPrintMrk.h"
#include "sources/media/DrivesRoot.h"
#include "sources/root/KDfsFolderRoot.h"

#include <gtest/gtest.h>

namespace {

class TCardMounts : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};

class DataSourceMedia : public ::testing::Test {
protected:
    QTemporaryDir fDir;
    // Built from the path of fDir, so fDir must stay declared before it; members are destroyed in
    // reverse order, which also keeps the directory on disk until the main frame is gone.
    TWithGuiQueue<TRootMainFrame> fMain{fDir.path()};
    std::shared_ptr<TCardMounts> fMounts = std::make_shared<TCardMounts>();

    // Creates the mount point on disk and describes it, but mounts nothing: the card is only seen
    // once the test puts the entry into fEntries. The uuid ends up in the picture ids, so "c4"
    // gives "media-c4:/DCIM/...".
    TMountEntry card(const QString& name, const QString& uuid)
    {
        TMountEntry e;
        e.rootPath = fDir.path() + QStringLiteral("/media/") + name;
        e.device = QStringLiteral("/dev/sdx1");
        e.fsType = QStringLiteral("vfat");
        e.label = name;
        e.uuid = uuid;
        e.removable = true;
        QDir().mkpath(e.rootPath);
        return e;
    }
};

} // namespace

TEST_F(DataSourceMedia, ACardIsBrowsedAndItsPrintOrderFileFillsThePrintProduct)
{
    const TMountEntry c = card(QStringLiteral("CARD"), QStringLiteral("c4"));
    writeJpeg(c.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG", quarters(320, 240));
    writeJpeg(c.rootPath + "/DCIM/100ABCDE/IMG_0002.JPG", quarters(320, 240));
    writeJpeg(c.rootPath + "/DCIM/100ABCDE/TINY.JPG", quarters(100, 100));
    // Three jobs, of which one can be filled: IMG_0002 is listed, TINY.JPG is on the card but at
    // 100 by 100 is too small to be listed, and IMG_0009.JPG was never written.
    writeFile(c.rootPath + "/MISC/AUTPRINT.MRK",
              "[HDR]\r\nGEN REV = 01.10\r\n"
              "[JOB]\r\nPRT PID = 001\r\nPRT TYP = STD\r\nPRT QTY = 003\r\n"
              "<IMG SRC = \"../DCIM/100ABCDE/IMG_0002.JPG\">\r\n"
              "[JOB]\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/100ABCDE/TINY.JPG\">\r\n"
              "[JOB]\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/100ABCDE/IMG_0009.JPG\">\r\n");
    const QString cache = fDir.path() + QStringLiteral("/ImagesCache");
    auto root = TKDfsFolderRoot::Create(&fMain, cache, TKDfsDrivesRoot::Create(&fMain, cache, fMounts));
    auto source = std::make_shared<TWorkflowDataSource>(&fMain);
    EXPECT_FALSE(source->OnDevicesChangesDetected(root));
    EXPECT_FALSE(source->HasDevicesDetected());

    // The card goes in.
    fMounts->fEntries = {c};
    // The root was created while no card was mounted, so the changed mount list is brought in by
    // an explicit refresh before the scan.
    ASSERT_TRUE(root->refreshNow());
    EXPECT_TRUE(source->OnDevicesChangesDetected(root));
    EXPECT_TRUE(source->HasDevicesDetected());
    // The browse and the reading of the print-order file both finish in the background, so both
    // are awaited before anything is looked at.
    ASSERT_TRUE(fMain.pumpUntil([&]() { return !source->ImagesLoading() && source->AutoPrintMrk() != nullptr; }));
    ASSERT_EQ(source->Repositories().size(), 1u);
    auto rep = source->Repositories().front();
    ASSERT_EQ(rep->GetImageCount(), 2);
    // Compared as sets, because the order in which the disk gives the two files is not what is
    // checked here.
    EXPECT_EQ(QSet<QString>({rep->GetImage(0)->GetImageID(), rep->GetImage(1)->GetImageID()}),
              QSet<QString>({QStringLiteral("media-c4:/DCIM/100ABCDE/IMG_0001.JPG"),
                             QStringLiteral("media-c4:/DCIM/100ABCDE/IMG_0002.JPG")}));

    // The print workflow's product takes the jobs: only the listed-size
    // picture of this card, with its quantity.
    QTemporaryDir orderDir;
    // The order has a main frame of its own; the data source keeps working with fMain.
    TOrderFakeMainFrame orderMain(orderDir.path());
    auto* lab = new Tirage2;
    lab->SetId(11);
    lab->SetLargeur(10);
    lab->SetLongueur(15);
    lab->SetChannel(3);
    orderMain.fPrintProducts.Add(lab);
    auto* channel = new Channel2;
    channel->SetNumero(3);
    orderMain.fChannels.Add(channel);
    auto order = std::make_unique<TPrintOrder>(&orderMain);
    // A borrowed pointer: the unique_ptr keeps the ownership, so this has to be cleared by hand
    // once the order is destroyed.
    orderMain.fOrder = order.get();
    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    source->setPrintProductProvider([&](bool&) { return product; });
    source->updateCurrentPrintProduct();
    // The jobs are applied some time after updateCurrentPrintProduct() returns, so the main thread
    // is pumped until the file is marked as used.
    ASSERT_TRUE(fMain.pumpUntil([&]() { return source->AutoPrintMrk()->GetUsed(); }));
    EXPECT_EQ(order->ImageUsedCount(), 1);
    EXPECT_NE(order->ImageUsedFind(QStringLiteral("media-c4:/DCIM/100ABCDE/IMG_0002.JPG")), nullptr);

    // The card goes out: its repository goes at the next scan.
    fMounts->fEntries.clear();
    ASSERT_TRUE(root->refreshNow());
    // The result tells whether something was added, not whether something changed: a removal alone
    // gives false.
    EXPECT_FALSE(source->OnDevicesChangesDetected(root));
    EXPECT_TRUE(source->Repositories().empty());
    EXPECT_FALSE(source->HasDevicesDetected());
    // The source goes first, since its provider still refers to the order's product; then the last
    // handle on the repository, then the order, and last the pointer orderMain would otherwise
    // keep to a destroyed order.
    source.reset();
    rep.reset();
    order.reset();
    orderMain.fOrder = nullptr;
}

TEST_F(DataSourceMedia, APrintOrderEntryThroughALinkOffTheCardIsRefused)
{
    // The job's path reads as the card's; its file is another's.
    writeJpeg(fDir.path() + "/Orders/Archive/0042/IMG_0001.JPG", quarters(320, 240));
    const TMountEntry c = card(QStringLiteral("CAM"), QStringLiteral("d5"));
    writeJpeg(c.rootPath + "/DCIM/100ABCDE/IMG_0002.JPG", quarters(320, 240));
    QDir().mkpath(c.rootPath + "/DCIM/101ABCDE");
    // Two ways off the card: a linked file inside a real folder, and below it a linked folder
    // holding real files. The target is 320 by 240, so its size is not what keeps it out.
    ASSERT_TRUE(QFile::link(fDir.path() + "/Orders/Archive/0042/IMG_0001.JPG",
                            c.rootPath + "/DCIM/101ABCDE/IMG_0001.JPG"));
    ASSERT_TRUE(QFile::link(fDir.path() + "/Orders/Archive", c.rootPath + "/DCIM/ARCHIVE"));
    // The two jobs through links come first and the ordinary one last, so refusing them must not
    // stop the rest of the file from being applied.
    writeFile(c.rootPath + "/MISC/AUTPRINT.MRK",
              "[JOB]\r\nPRT QTY = 002\r\n<IMG SRC = \"../DCIM/101ABCDE/IMG_0001.JPG\">\r\n"
              "[JOB]\r\nPRT QTY = 002\r\n<IMG SRC = \"../DCIM/ARCHIVE/0042/IMG_0001.JPG\">\r\n"
              "[JOB]\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/100ABCDE/IMG_0002.JPG\">\r\n");
    const QString cache = fDir.path() + QStringLiteral("/ImagesCache");
    fMounts->fEntries = {c};
    auto root = TKDfsFolderRoot::Create(&fMain, cache, TKDfsDrivesRoot::Create(&fMain, cache, fMounts));
    auto source = std::make_shared<TWorkflowDataSource>(&fMain);
    // The card was in the mount list before the root was created, so the first scan already adds
    // it.
    EXPECT_TRUE(source->OnDevicesChangesDetected(root));
    ASSERT_TRUE(fMain.pumpUntil([&]() { return !source->ImagesLoading() && source->AutoPrintMrk() != nullptr; }));
    ASSERT_EQ(source->Repositories().size(), 1u);
    auto rep = source->Repositories().front();
    // The browse leaves out both links as well: only the real picture is listed.
    ASSERT_EQ(rep->GetImageCount(), 1);
    EXPECT_EQ(rep->GetImage(0)->GetImageID(), QStringLiteral("media-d5:/DCIM/100ABCDE/IMG_0002.JPG"));

    QTemporaryDir orderDir;
    TOrderFakeMainFrame orderMain(orderDir.path());
    auto* lab = new Tirage2;
    lab->SetId(11);
    lab->SetLargeur(10);
    lab->SetLongueur(15);
    lab->SetChannel(3);
    orderMain.fPrintProducts.Add(lab);
    auto* channel = new Channel2;
    channel->SetNumero(3);
    orderMain.fChannels.Add(channel);
    auto order = std::make_unique<TPrintOrder>(&orderMain);
    orderMain.fOrder = order.get();
    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    source->setPrintProductProvider([&](bool&) { return product; });
    source->updateCurrentPrintProduct();
    ASSERT_TRUE(fMain.pumpUntil([&]() { return source->AutoPrintMrk()->GetUsed(); }));
    // A count of 1 shows that neither linked job was taken; the lookup below shows that the one
    // used is the card's own picture.
    EXPECT_EQ(order->ImageUsedCount(), 1);
    EXPECT_NE(order->ImageUsedFind(QStringLiteral("media-d5:/DCIM/100ABCDE/IMG_0002.JPG")), nullptr);
    source.reset();
    rep.reset();
    order.reset();
    orderMain.fOrder = nullptr;
}
