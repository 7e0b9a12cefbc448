// Removable media through a fake mount table: insertion and removal raise
// the tick, ids are stable per medium, pictures are found again from the
// cache once the medium is gone, start-up media can be hidden, a read after
// an eject names the medium, and a camera print-order file on a medium is
// applied through the root.

#include "RootTestSupport.h"

#include "sources/disk/PictureDecoder.h"
#include "sources/dpof/AutoPrintMrk.h"
#include "sources/media/DrivesRoot.h"
#include "sources/root/KDfsFolderRoot.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Mounted() answers with a copy of whatever fEntries holds at that moment. A test plugs a medium
// in or pulls it by assigning fEntries, then calls refreshNow() if its root already exists.
class TFakeMounts : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};

// Every drives root a test makes shares the one fMounts, so changing its entries later changes
// what an existing root finds at its next refresh.
class RemovableMedia : public RootTestBase {
protected:
    std::shared_ptr<TFakeMounts> fMounts = std::make_shared<TFakeMounts>();

    // Describes a medium and creates its empty directory, but does not mount it: the caller still
    // has to put the entry into fEntries. The same name gives the same rootPath, so calling it
    // again for "CARD" describes the same directory.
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
    // The ids a browsing customer would get, in the root's own order and without hidden media. The
    // order is not sorted here, so the tests compare whole lists only where one medium is expected
    // and compare the size where there are two.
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
    // Ticks are compared with an earlier reading and never with fixed numbers, since making the
    // roots may already have moved the counter.
    const int tick0 = root->refreshTick();
    EXPECT_TRUE(root->autoRefresh());
    // Nothing was mounted since the root was made, so a refresh has no change to report.
    EXPECT_FALSE(root->refreshNow());

    TMountEntry card = medium("CARD", "1234-ABCD");
    writeJpeg(card.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG", quarters(8, 8));
    fMounts->fEntries = {card};
    EXPECT_TRUE(root->refreshNow());
    EXPECT_GT(root->refreshTick(), tick0);
    EXPECT_TRUE(d->HasDevicesDetected());
    // The uuid goes into the id in lower case: "1234-ABCD" gives "media-1234-abcd:".
    EXPECT_EQ(browsable(root), QStringList({"media-1234-abcd:"}));
    // The mount directory at the front of the path is swapped for the medium's id; the rest,
    // including its upper case, stays as it is.
    EXPECT_EQ(root->OSpathToVpath(card.rootPath + "/DCIM/100ABCDE/IMG_0001.JPG"),
              "media-1234-abcd:/DCIM/100ABCDE/IMG_0001.JPG");
    TOrderImagePtr img = root->OrderImageReload("media-1234-abcd:/DCIM/100ABCDE/IMG_0001.JPG", "", "");
    EXPECT_FALSE(qobject_cast<TOrderImageNotFound*>(img.get()));

    const int tick1 = root->refreshTick();
    // The card is still there and unchanged, so a second refresh must answer false and leave the
    // tick alone. Otherwise every poll would look like a change.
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
    // With an empty uuid the id has to come from the entry's other fields. Describing the same
    // card twice must give the same id, or stored orders would lose their pictures when the card
    // is put back.
    TMountEntry card = medium("CARD", "");
    EXPECT_EQ(TKDfsFolderRemovableDrive::SubIdOf(card), TKDfsFolderRemovableDrive::SubIdOf(medium("CARD", "")));
    EXPECT_TRUE(TKDfsFolderRemovableDrive::SubIdOf(card).startsWith("media-"));
    EXPECT_TRUE(TKDfsFolderRemovableDrive::SubIdOf(card).endsWith(":"));
    // Only the label differs from the card's, so without a uuid the label has to take part in the
    // id.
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
    // Only the mount entry is gone; the directory is still on disk. The lookup below therefore
    // runs with no medium in the table to resolve the id.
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
    // The directory vanishes while the table still lists the medium, as when a card is pulled
    // between two refreshes. The failure shows only when the picture is read.
    QDir(card.rootPath).removeRecursively();
    try {
        img->CopyToFile(path("copy.jpg"));
        // Reached only if the copy succeeded. FAIL() returns from the test and throws nothing
        // here, so the handler below does not swallow it.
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
    // EARLY is the only medium in the table now, so it alone counts as present at start-up; LATE,
    // mounted further down, stays visible.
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

    // Both media are mounted by now, yet only EARLY is hidden again: a repeated call does not take
    // the media of the moment as the start-up ones.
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
    // Picture paths in the file are relative to its own folder: from /MISC,
    // "../DCIM/100ABCDE/IMG_0001.JPG" leads to "/DCIM/100ABCDE/IMG_0001.JPG" on the card. The
    // second job leaves out PID and TYP and names a picture that was never written, and it must
    // still count as a job.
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
    // The file's own id goes in with the stream, giving the parser the medium and folder from
    // which to build each job's fAbsPath.
    ASSERT_TRUE(TAutoPrintMrk::TryLoadCreate(file->ImageID(), *stream, mrk, &error)) << error.toStdString();
    ASSERT_EQ(mrk->Jobs().size(), 2u);

    // Each job resolves on the same medium; a missing picture is told apart.
    QStringList found, missing;
    for (const TAutoPrintMrkJob& job : mrk->Jobs()) {
        // A picture that cannot be found comes back as a TOrderImageNotFound object, not as null,
        // so the type of the result sorts the jobs.
        TOrderImagePtr img = root->OrderImageReload(job.fAbsPath, "", "");
        (qobject_cast<TOrderImageNotFound*>(img.get()) ? missing : found) << job.fAbsPath;
    }
    EXPECT_EQ(found, QStringList({"media-c4:/DCIM/100ABCDE/IMG_0001.JPG"}));
    EXPECT_EQ(missing, QStringList({"media-c4:/DCIM/100ABCDE/IMG_0009.JPG"}));
}

namespace {
// File names of the folder's pictures, sorted so that the expectations do not depend on the order
// of the listing. The folder must not be null.
QStringList pictureNames(const IKDfsFolderPtr& folder)
{
    QStringList names;
    auto images = folder->Images();
    while (images->MoveNext())
        names << QFileInfo(images->Current()->GetImageID()).fileName();
    names.sort();
    return names;
}
QStringList folderLabels(const IKDfsFolderPtr& folder)
{
    QStringList labels;
    auto folders = folder->Folders();
    while (folders->MoveNext())
        labels << folders->Current()->folderLabel();
    labels.sort();
    return labels;
}
} // namespace

TEST_F(RemovableMedia, LinksLeadingOffAMediumAreNeitherListedNorOpened)
{
    // What a prepared stick would reach: an earlier customer's archived
    // order and a file of the computer's own.
    writeJpeg(path("Orders/Archive/0042/secret.jpg"), quarters(8, 8));
    writeJpeg(path("private.jpg"), quarters(8, 8));
    TMountEntry stick = medium("STICK", "5e");
    writeJpeg(stick.rootPath + "/DCIM/100/own.jpg", quarters(8, 8));
    ASSERT_TRUE(QFile::link(path("Orders/Archive"), stick.rootPath + "/DCIM/orders"));
    ASSERT_TRUE(QFile::link(path("private.jpg"), stick.rootPath + "/DCIM/100/private.jpg"));
    // This folder holds nothing but a link leading off the stick. The listing of the top folder
    // below expects "DCIM" alone, so a folder with nothing reachable in it is left out as well.
    QDir().mkpath(stick.rootPath + "/ONLYLINK");
    ASSERT_TRUE(QFile::link(path("Orders/Archive/0042"), stick.rootPath + "/ONLYLINK/0042"));
    // A link that stays on the medium is an ordinary folder.
    ASSERT_TRUE(QFile::link(stick.rootPath + "/DCIM/100", stick.rootPath + "/DCIM/alias"));
    fMounts->fEntries = {stick};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), drives());

    IKDfsFolderPtr top = root->FolderFind("media-5e:");
    ASSERT_TRUE(top);
    EXPECT_EQ(folderLabels(top), QStringList({"DCIM"}));
    IKDfsFolderPtr dcim = root->FolderFind("media-5e:/DCIM");
    ASSERT_TRUE(dcim);
    EXPECT_EQ(folderLabels(dcim), QStringList({"100", "alias"}));
    EXPECT_EQ(pictureNames(root->FolderFind("media-5e:/DCIM/100")), QStringList({"own.jpg"}));
    // The link rule holds behind an allowed link too: alias leads to the folder with private.jpg
    // in it, and still only own.jpg is listed.
    EXPECT_EQ(pictureNames(root->FolderFind("media-5e:/DCIM/alias")), QStringList({"own.jpg"}));

    // Ids through the links find nothing, not even as a stored order's.
    EXPECT_FALSE(root->FolderFind("media-5e:/DCIM/orders"));
    // Three ways off the stick: through a linked folder, through a link inside a folder that is
    // itself not listed, and through a linked file.
    for (const QString& id : {QStringLiteral("media-5e:/DCIM/orders/0042/secret.jpg"),
                              QStringLiteral("media-5e:/ONLYLINK/0042/secret.jpg"),
                              QStringLiteral("media-5e:/DCIM/100/private.jpg")}) {
        EXPECT_FALSE(root->ImageFind(id, "", "")) << id.toStdString();
        EXPECT_TRUE(qobject_cast<TOrderImageNotFound*>(root->OrderImageReload(id, "", "").get())) << id.toStdString();
    }
    // The counterpart to the refusals: a picture reached through a link that stays on the stick is
    // still found, so links are not refused wholesale.
    EXPECT_TRUE(root->ImageFind("media-5e:/DCIM/alias/own.jpg", "", ""));
}

namespace {
// Reads one value in kB from the process status. For "VmRSS:", a line "VmRSS:   5120 kB" is cut to
// "5120 kB" and then to 5120. Answers -1 when the file cannot be opened or has no such line, so
// callers must check the sign.
qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak of resident memory at the present use; answers the
// baseline (kB) the peak is compared with.
qint64 peakMemoryReset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
        // The write is buffered, so the file has to be closed for the reset to reach the kernel
        // before the present use is read.
        clear.close();
        return statusKb("VmRSS:");
    }
    return statusKb("VmHWM:"); // the peak cannot be reset: compare with the old one
}

// The first half of a JPEG, then zeros up to size: a cut file, sparse on disk.
void writeCutJpeg(const QString& path, qint64 size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(quarters(640, 480).save(&buffer, "JPEG"));
    writeFile(path, bytes.left(bytes.size() / 2));
    // Growing the file fills it with zeros without writing them, so even the 2 GB picture takes up
    // little disk where the file system supports sparse files.
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}
} // namespace

TEST_F(RemovableMedia, HugeAndCutPicturesAreRefusedWithoutFillingTheMemory)
{
    TMountEntry stick = medium("STICK", "b1");
    constexpr qint64 GB = qint64(1) << 30;
    writeCutJpeg(stick.rootPath + "/huge.jpg", 2 * GB);
    // Under the file-size bound: only a walk through the file tells it is cut.
    writeCutJpeg(stick.rootPath + "/cut.jpg", 100 * 1024 * 1024);
    fMounts->fEntries = {stick};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), drives());
    TOrderImagePtr huge = root->ImageFind("media-b1:/huge.jpg", "", "");
    TOrderImagePtr cut = root->ImageFind("media-b1:/cut.jpg", "", "");
    ASSERT_TRUE(huge && cut);

    // Taken after the files are written and the pictures looked up, so that only the reads below
    // count towards the peak.
    const qint64 baseline = peakMemoryReset();
    // A status that could not be read gives -1, which would make the final comparison meaningless,
    // so the test stops here.
    ASSERT_GT(baseline, 0);
    EXPECT_THROW(huge->GetImageSize(), EImgNotSupported);
    QImage bmp;
    EXPECT_THROW(huge->LoadBitmap(bmp, 0, 0, obm_sizeMax), EOutOfMemory);
    EXPECT_EQ(TPictureDecoder::Scaled(stick.rootPath + "/huge.jpg", QSize(200, 200), bmp),
              TPictureDecoder::TStatus::TooBig);
    EXPECT_THROW(huge->CopyToFile(path("copy.jpg")), EImgNotSupported);
    // A refused copy must not leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(path("copy.jpg")));
    EXPECT_EQ(TPictureDecoder::Full(stick.rootPath + "/cut.jpg", bmp), TPictureDecoder::TStatus::Broken);
    EXPECT_THROW(cut->LoadBitmap(bmp, 200, 150, obm_sizeMax), EImgNotSupported);
    // Both values are in kB, so the allowance is 200 MB. Loading the 2 GB file whole, about
    // 2,097,152 kB, would go far beyond it.
    EXPECT_LT(statusKb("VmHWM:") - baseline, 200 * 1024);
}

TEST(RemovableMediaSystem, TheRealMountTableAnswers)
{
    // Whatever this machine has mounted, the reader never fails and reports
    // only removable media with a root path.
    TStorageMountSource source;
    // On a machine without removable media the loop body never runs, and the test then shows only
    // that reading the table does not fail.
    for (const TMountEntry& e : source.Mounted()) {
        EXPECT_FALSE(e.rootPath.isEmpty());
        EXPECT_NE(e.rootPath, "/");
    }
    // An ordinary file is no device, so it must get a plain false.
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
    // The order and the loader get pictures through this hook as raw pointers, so release() passes
    // ownership to the caller. It holds root by reference, so root has to outlive every call.
    fMain.onOrderImageReload = [&root](const QString& id, const QString& label, const QString& data) {
        return root->OrderImageReload(id, label, data).release();
    };

    // One picture from each kind of root: the mounted card, the demo folder, Bluetooth, a path
    // outside the known folders, and the scrap pictures.
    const QStringList ids = {"media-77:/DCIM/c.jpg", "demo:/d.jpg", "bt:/b.jpg",
                             TKDfsFolderExternRoot::IdOfPath(path("outside/e.jpg")), "scrap:/star.png"};
    const QString backup = path("OrderBackup.kdo");
    {
        // The order lives only in this block. It is destroyed before the backup is loaded, so the
        // loaded order cannot lean on its pictures.
        TPrintOrder order(&fMain);
        for (const QString& id : ids) {
            TOrderImagePtr img = root->OrderImageReload(id, "", "");
            ASSERT_FALSE(qobject_cast<TOrderImageNotFound*>(img.get())) << id.toStdString();
            // The order takes over the picture, which is then prepared as used before the save.
            // For the card's picture this makes the cached copy that lets it survive the card's
            // removal.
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
    // A picture that is merely missing is not a refused one: the deleted demo picture must not
    // show up in this list.
    EXPECT_TRUE(report.PicturesRefused.isEmpty()) << report.PicturesRefused.join(',').toStdString();
    // All five stay in the order, the missing one included, while unused.jpg from the card was
    // never added and does not count.
    EXPECT_EQ(loaded->ImageUsedCount(), ids.size());
    for (const QString& id : ids) {
        TOrderImageBase* img = loaded->ImageUsedFind(id);
        ASSERT_TRUE(img) << id.toStdString();
        const bool broken = qobject_cast<TOrderImageNotFound*>(img) != nullptr;
        // The card's picture is still whole because of its cached copy. The demo picture was
        // prepared in the same way but comes back as not found once its file is deleted.
        EXPECT_EQ(broken, id == "demo:/d.jpg") << id.toStdString();
    }
    EXPECT_EQ(loaded->ImageUsedInvalidCount(), 1);
}
