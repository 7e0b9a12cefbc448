// Removable media through a fake mount table: insertion and removal raise
// the tick, ids are stable per medium, pictures are found again from the
// cache once the medium is gone, start-up media can be hidden, a read after
// an eject names the medium, and a camera print-order file on a medium is
// applied through the root.

#include "RootTestSupport.h"

#include "sources/dpof/AutoPrintMrk.h"
#include "sources/media/DrivesRoot.h"
#include "sources/root/KDfsFolderRoot.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
class TFakeMounts : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};

class RemovableMedia : public RootTestBase {
protected:
    std::shared_ptr<TFakeMounts> fMounts = std::make_shared<TFakeMounts>();

    TMountEntry medium(const QString& name, const QString& uuid)
    {
        TMountEntry e;
        e.rootPath = path("media/" + name);
        e.device = "/dev/sdx1";
        e.fsType = "vfat";
        e.label = name;
        e.uuid = uuid;
        e.removable = true;
        QDir().mkpath(e.rootPath);
        return e;
    }
    std::shared_ptr<TKDfsDrivesRoot> drives() { return TKDfsDrivesRoot::Create(&fMain, cachePath(), fMounts); }
    QStringList browsable(const IKDfsFolderPtr& root)
    {
        QStringList ids;
        auto folders = root->Folders();
        while (folders->MoveNext())
            ids << folders->Current()->folderId();
        return ids;
    }
};
} // namespace

TEST_F(RemovableMedia, InsertionAndRemovalRaiseTheTick)
{
    auto d = drives();
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), d);
    EXPECT_TRUE(root->DrivesRootAvailable());
    EXPECT_FALSE(d->HasDevicesDetected());
    const int tick0 = root->refreshTick();
    EXPECT_TRUE(root->autoRefresh());
    EXPECT_FALSE(root->refreshNow());

    TMountEntry card = medium("CARD", "1234-ABCD");
    writeJpeg(card.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG", quarters(8, 8));
    fMounts->fEntries = {card};
    EXPECT_TRUE(root->refreshNow());
    EXPECT_GT(root->refreshTick(), tick0);
    EXPECT_TRUE(d->HasDevicesDetected());
    EXPECT_EQ(browsable(root), QStringList({"media-1234-abcd:"}));
    EXPECT_EQ(root->OSpathToVpath(card.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG"),
              "media-1234-abcd:/DCIM/100ABCDE/IMG_0001.JPG");
    TOrderImagePtr img = root->OrderImageReload("media-1234-abcd:/DCIM/100ABCDE/IMG_0001.JPG", "", "");
    EXPECT_FALSE(qobject_cast<TOrderImageNotFound*>(img.get()));

    const int tick1 = root->refreshTick();
    EXPECT_FALSE(root->refreshNow());
    EXPECT_EQ(root->refreshTick(), tick1);
    fMounts->fEntries.clear();
    EXPECT_TRUE(root->refreshNow());
    EXPECT_GT(root->refreshTick(), tick1);
    EXPECT_TRUE(browsable(root).isEmpty());
    EXPECT_FALSE(d->HasDevicesDetected());
}

TEST_F(RemovableMedia, IdsAreStablePerMediumAndUsedPicturesOutliveIt)
{
    TMountEntry card = medium("CARD", "");
    EXPECT_EQ(TKDfsFolderRemovableDrive::SubIdOf(card), TKDfsFolderRemovableDrive::SubIdOf(medium("CARD", "")));
    EXPECT_TRUE(TKDfsFolderRemovableDrive::SubIdOf(card).startsWith("media-"));
    EXPECT_TRUE(TKDfsFolderRemovableDrive::SubIdOf(card).endsWith(":"));
    TMountEntry other = card;
    other.label = "OTHER";
    EXPECT_NE(TKDfsFolderRemovableDrive::SubIdOf(card), TKDfsFolderRemovableDrive::SubIdOf(other));

    writeJpeg(card.rootPath + "/DCIM/a.jpg", quarters(8, 8));
    fMounts->fEntries = {card};
    auto d = drives();
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), d);
    const QString id = TKDfsFolderRemovableDrive::SubIdOf(card) + "/DCIM/a.jpg";
    TOrderImagePtr img = root->OrderImageReload(id, "", "");
    auto* onDrive = qobject_cast<TKDfsDriveImage*>(img.get());
    ASSERT_TRUE(onDrive);
    EXPECT_EQ(onDrive->mediaLabelForError(), "CARD");
    onDrive->UsedPrepare(&fMain); // no copy queue: copied at once
    EXPECT_EQ(onDrive->cacheStatus(), wdic_incache);

    // Pulled out: the order's picture still resolves, from the cache.
    fMounts->fEntries.clear();
    root->refreshNow();
    TOrderImagePtr again = root->OrderImageReload(id, "a", "");
    EXPECT_FALSE(qobject_cast<TOrderImageNotFound*>(again.get()));
    EXPECT_EQ(again->GetImageSize(), QSizeF(8, 8));
    // One never used is gone with the medium.
    EXPECT_TRUE(qobject_cast<TOrderImageNotFound*>(
        root->OrderImageReload(TKDfsFolderRemovableDrive::SubIdOf(card) + "/DCIM/b.jpg", "", "").get()));
}

TEST_F(RemovableMedia, AReadAfterAnEjectNamesTheMedium)
{
    TMountEntry card = medium("HOLIDAYS", "aa-bb");
    writeJpeg(card.rootPath + "/a.jpg", quarters(8, 8));
    fMounts->fEntries = {card};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), drives());
    TOrderImagePtr img = root->OrderImageReload("media-aa-bb:/a.jpg", "", "");
    ASSERT_TRUE(img);
    QDir(card.rootPath).removeRecursively();
    try {
        img->CopyToFile(path("copy.jpg"));
        FAIL();
    } catch (const EMediaEjected& e) {
        EXPECT_TRUE(e.Message().contains("HOLIDAYS")) << e.Message().toStdString();
    }
}

TEST_F(RemovableMedia, MediaPresentAtStartupAreHiddenUntilAnOrderPictureOnThemIsLookedUp)
{
    TMountEntry early = medium("EARLY", "e1");
    writeJpeg(early.rootPath + "/a.jpg", quarters(8, 8));
    fMounts->fEntries = {early};
    fMain.fKiosk = true;
    auto d = drives();
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), d);
    root->MarkStartupDrivesAsHidden();
    EXPECT_TRUE(browsable(root).isEmpty());

    TMountEntry late = medium("LATE", "l1");
    writeJpeg(late.rootPath + "/b.jpg", quarters(8, 8));
    fMounts->fEntries = {early, late};
    root->refreshNow();
    EXPECT_EQ(browsable(root), QStringList({"media-l1:"}));

    // A plain lookup leaves it hidden; an order's reload shows it again.
    EXPECT_TRUE(root->ImageFind("media-e1:/a.jpg", "", ""));
    EXPECT_EQ(browsable(root), QStringList({"media-l1:"}));
    root->OrderImageReload("media-e1:/a.jpg", "", "");
    EXPECT_EQ(browsable(root).size(), 2);

    root->MarkStartupDrivesAsHidden();
    EXPECT_EQ(browsable(root), QStringList({"media-l1:"}));
    root->MarkStartupDrivesAsShown();
    EXPECT_EQ(browsable(root).size(), 2);
}

TEST_F(RemovableMedia, APrintOrderFileOnAMediumIsApplied)
{
    TMountEntry card = medium("CAM", "c4");
    writeJpeg(card.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG", quarters(8, 8));
    writeJpeg(card.rootPath + "/DCIM/100ABCDE/IMG_0002.JPG", quarters(8, 8));
    writeFile(card.rootPath + "/MISC/AUTPRINT.MRK",
              "[HDR]\r\nGEN REV = 01.10\r\n"
              "[JOB]\r\nPRT PID = 001\r\nPRT TYP = STD\r\nPRT QTY = 002\r\n"
              "<IMG SRC = \"../DCIM/100ABCDE/IMG_0001.JPG\">\r\n"
              "[JOB]\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/100ABCDE/IMG_0009.JPG\">\r\n");
    fMounts->fEntries = {card};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), drives());

    // The file is found as a picture-list entry of the card and read through it.
    TOrderImagePtr file = root->OrderImageReload("media-c4:/MISC/AUTPRINT.MRK", "", "");
    ASSERT_TRUE(file && file->IsAutoPrintMrk());
    std::unique_ptr<QIODevice> stream = file->OpenForRead();
    std::shared_ptr<IAutoPrintMrk> mrk;
    QString error;
    ASSERT_TRUE(TAutoPrintMrk::TryLoadCreate(file->ImageID(), *stream, mrk, &error)) << error.toStdString();
    ASSERT_EQ(mrk->Jobs().size(), 2u);

    // Each job resolves on the same medium; a missing picture is told apart.
    QStringList found, missing;
    for (const TAutoPrintMrkJob& job : mrk->Jobs()) {
        TOrderImagePtr img = root->OrderImageReload(job.fAbsPath, "", "");
        (qobject_cast<TOrderImageNotFound*>(img.get()) ? missing : found) << job.fAbsPath;
    }
    EXPECT_EQ(found, QStringList({"media-c4:/DCIM/100ABCDE/IMG_0001.JPG"}));
    EXPECT_EQ(missing, QStringList({"media-c4:/DCIM/100ABCDE/IMG_0009.JPG"}));
}

TEST(RemovableMediaSystem, TheRealMountTableAnswers)
{
    // Whatever this machine has mounted, the reader never fails and reports
    // only removable media with a root path.
    TStorageMountSource source;
    for (const TMountEntry& e : source.Mounted()) {
        EXPECT_FALSE(e.rootPath.isEmpty());
        EXPECT_NE(e.rootPath, "/");
    }
    EXPECT_FALSE(TStorageMountSource::IsRemovableDevice("/etc/passwd"));
}

#include "order/backup/OrderBackup.h"
#include "order/core/PrintOrder.h"

TEST_F(RemovableMedia, AnOrderBackupReloadsEveryPictureThroughTheRoot)
{
    TMountEntry card = medium("CARD", "77");
    writeJpeg(card.rootPath + "/DCIM/c.jpg", quarters(8, 8));
    writeJpeg(card.rootPath + "/DCIM/unused.jpg", quarters(8, 8));
    writeJpeg(path("Demo/d.jpg"), quarters(8, 8));
    writeJpeg(fMain.fBluetooth + "/b.jpg", quarters(8, 8));
    writeJpeg(path("outside/e.jpg"), quarters(8, 8));
    writeJpeg(path("Scrap/star.png"), quarters(8, 8));
    fMounts->fEntries = {card};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), drives());
    fMain.onOrderImageReload = [&root](const QString& id, const QString& label, const QString& data) {
        return root->OrderImageReload(id, label, data).release();
    };

    const QStringList ids = {"media-77:/DCIM/c.jpg", "demo:/d.jpg", "bt:/b.jpg",
                             TKDfsFolderExternRoot::IdOfPath(path("outside/e.jpg")), "scrap:/star.png"};
    const QString backup = path("OrderBackup.kdo");
    {
        TPrintOrder order(&fMain);
        for (const QString& id : ids) {
            TOrderImagePtr img = root->OrderImageReload(id, "", "");
            ASSERT_FALSE(qobject_cast<TOrderImageNotFound*>(img.get())) << id.toStdString();
            order.GlobalImageUsedAdd(img.release())->UsedPrepare(&fMain);
        }
        TOrderBackup::ForceSave(order, backup);
    }
    // The card is pulled out and the demo picture deleted before the restart.
    fMounts->fEntries.clear();
    root->refreshNow();
    QFile::remove(path("Demo/d.jpg"));

    TOrderBackupLoadReport report;
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&fMain, backup, root->PictureRoots(), &report);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(report.PicturesRefused.isEmpty()) << report.PicturesRefused.join(',').toStdString();
    EXPECT_EQ(loaded->ImageUsedCount(), ids.size());
    for (const QString& id : ids) {
        TOrderImageBase* img = loaded->ImageUsedFind(id);
        ASSERT_TRUE(img) << id.toStdString();
        const bool broken = qobject_cast<TOrderImageNotFound*>(img) != nullptr;
        EXPECT_EQ(broken, id == "demo:/d.jpg") << id.toStdString();
    }
    EXPECT_EQ(loaded->ImageUsedInvalidCount(), 1);
}
