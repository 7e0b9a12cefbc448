/*
 * Runs the workflow data source against a root, drives and folders held in memory, and once
 * against a real folder on disk. A scan turns the root's media, or the chosen demo folder, into
 * repositories; their browse lists the pictures on a background queue, and a feed queue passes
 * them to the registered lists, which record each call. The tests therefore start something, pump
 * the main thread until the queues have settled, and then compare listings, recorded calls, events
 * or counts. The picture class keeps one live count shared by all tests, which the fixture
 * compares before and after each case to find leaks and double frees.
 */
#include "DataSourceTestSupport.h"

#include "interfaces/records/Channel2.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/products/TirageProduct.h"
#include "sources/datasource/DataSourceQueues.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/dpof/AutoPrintMrk.h"
#include "foundation/files/FileTools.h"
#include "foundation/image/PictureFormats.h"
#include "sources/disk/KDfsFolderDisk.h"

#include "platform/MainThread.h"

#include <QFileInfo>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Gives each case a fresh root and source. The helpers pump the main thread while they wait,
// because a plain sleep would hold up work queued for it.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before any picture is made, so the checks work with differences and do not depend
        // on what the shared counter held before.
        fLiveAtStart = TMemPicture::sLive.load();
        fRoot = std::make_shared<TMemRoot>();
        fSource = std::make_shared<TWorkflowDataSource>(&fMain);
    }
    void TearDown() override
    {
        // The source is released before the root it scanned, and the count is read only after
        // both. Locals of the test body are already gone by now, so a repository handle kept there
        // does not disturb the result.
        fSource.reset();
        fRoot.reset();
        // Every picture made by a test was freed exactly once.
        EXPECT_EQ(TMemPicture::sLive.load(), fLiveAtStart);
    }

    // Scans and waits until every repository was browsed.
    bool scan(const std::shared_ptr<IKDfsRoot>& root = nullptr)
    {
        // The result tells whether the scan added a repository; it is taken before the wait and
        // does not depend on the browse.
        const bool added = fSource->OnDevicesChangesDetected(root ? root : fRoot);
        idle();
        return added;
    }
    // Waits for the loading count to be back at zero and for the browse queue to have no work. A
    // time-out is recorded as a failure but does not stop the test that called it.
    void idle()
    {
        EXPECT_TRUE(fMain.pumpUntil([this]() { return !fSource->ImagesLoading() && !fSource->repositoryTaskQueue()->Busy(); }));
    }
    int listed()
    {
        int total = 0;
        for (const auto& rep : fSource->Repositories())
            total += rep->GetImageCount();
        return total;
    }
    // Chooses the demo pictures and waits for their browse.
    void chooseDemo(int pictures)
    {
        // Pictures are added to those already in the demo folder, before the scan and the choice,
        // so the browse started by the choice finds all of them.
        fRoot->fDemo->addPictures(pictures);
        fSource->OnDevicesChangesDetected(fRoot);
        fSource->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
        idle();
    }
    // An end alone is not enough: a pass can end while pictures are still loading, and another one
    // then follows. Returns false on a time-out, so callers assert it.
    bool fedUntilEnd(TRecordingTarget& target)
    {
        return fMain.pumpUntil([&]() { return target.ended() && !fSource->ImagesLoading(); });
    }

    int fLiveAtStart = 0;
    // Declared before fSource, which is given its address, so that it is destroyed after it.
    TDataSourceMainFrame fMain;
    std::shared_ptr<TMemRoot> fRoot;
    std::shared_ptr<TWorkflowDataSource> fSource;
};

// The ids in the order the pictures were added to the folder, which is the order a browse lists
// them and a list must receive them.
QStringList ids(const std::shared_ptr<TMemFolder>& folder)
{
    QStringList result;
    for (const TMemPictureSpec& spec : folder->specs())
        result << folder->pictureId(spec.name);
    return result;
}

} // namespace

// ---------------------------------------------------------------- repositories

TEST_F(DataSourceTest, RepositoryAdmitsReadablePicturesOfAtLeast128PixelsOnce)
{
    auto drive = std::make_shared<TMemDrive>(QStringLiteral("media-1:"));
    // Exactly 128 by 128 is the smallest size admitted. The next two each miss it by one pixel on
    // one side only, which shows that width and height are both tested.
    drive->addPicture({QStringLiteral("square.jpg"), 128, 128});
    drive->addPicture({QStringLiteral("narrow.jpg"), 127, 200});
    drive->addPicture({QStringLiteral("low.jpg"), 300, 127});
    // The fourth value chooses a failure: 1 leaves out this picture alone, while the 2 used in
    // PictureGoneEndsTheBrowseAndKeepsThePicturesFoundSoFar ends the whole browse.
    drive->addPicture({QStringLiteral("broken.jpg"), 300, 300, 1});
    drive->addPicture({QStringLiteral("square.jpg"), 128, 128}); // the same picture met twice
    drive->addFolder(QStringLiteral("DCIM"))->addPictures(2);
    fRoot->fDrives.push_back(drive);

    EXPECT_TRUE(scan());
    ASSERT_EQ(fSource->Repositories().size(), 1u);
    auto rep = fSource->Repositories().front();
    // Six pictures and one repeat of the first were not all admitted: square.jpg counts once, the
    // two from DCIM follow, and the narrow, low and broken ones are missing.
    ASSERT_EQ(rep->GetImageCount(), 3);
    // The folder's own pictures first, then its sub-folders, in the order found.
    EXPECT_EQ(rep->GetImage(0)->GetImageID(), QStringLiteral("media-1:/square.jpg"));
    EXPECT_EQ(rep->GetImage(1)->GetImageID(), QStringLiteral("media-1:/DCIM/IMG_0000.JPG"));
    EXPECT_EQ(rep->GetImage(2)->GetImageID(), QStringLiteral("media-1:/DCIM/IMG_0001.JPG"));
    EXPECT_THROW(rep->GetImage(3), std::out_of_range);
    // Only the listed pictures are alive: the refused ones and the second
    // copy were freed at once.
    EXPECT_EQ(TMemPicture::sLive.load() - fLiveAtStart, 3);
    // Reported once for the whole scan, although three pictures were listed.
    EXPECT_EQ(fMain.CallCount(QStringLiteral("orderMarkAsUsed")), 1);
}

TEST_F(DataSourceTest, DiskFolderIsListedInItsOwnOrderWithoutItsSmallAndBrokenPictures)
{
    // A folder on a disk, listed by one walk through its entries: the
    // pictures come in the folder's order, the small and the broken ones
    // are left out, and a reset in the middle of a browse frees every
    // picture. The same with the next pictures measured ahead on helpers
    // (rounds 4 on) as with the browse measuring each itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 120; ++i) {
        const QString name = dir.filePath(QStringLiteral("P%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        // Of the 120 files, 9 are plain text and 17 have an index made for a width of 100, under
        // the minimum of 128. Index 31 meets both conditions (31 % 13 = 5, 31 % 7 = 3) and is
        // written as text, so 25 are left out and 95 are expected.
        if (i % 13 == 5)
            writeFile(name, "not a picture");
        else
            writeJpeg(name, filled(i % 7 == 3 ? 100 : 200, 150, Qt::gray));
    }
    QStringList expected;
    // The expected order comes from listing the directory itself, not from the indexes, since a
    // directory need not give its entries by name.
    for (const QString& file : TFileTools::GetFiles(dir.path(), TPictureFormats::SupportedAndMrkExtList())) {
        // The index is read back from the name: P031.jpg gives "031", and toInt() reads it in base
        // 10 despite the leading zero.
        const int i = QFileInfo(file).baseName().mid(1).toInt();
        if (i % 13 != 5 && i % 7 != 3)
            expected << QStringLiteral("disk:/") + QFileInfo(file).fileName();
    }
    // Rounds 0 to 3 run without helpers and 4 to 7 with three. Even rounds let the browse finish
    // and compare the list; odd ones reset at once. The repeats give the cancel a chance to land
    // at different points of the walk.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        auto source = std::make_shared<TWorkflowDataSource>(&fMain, round < 4 ? 0 : 3);
        auto disk = std::make_shared<TKDfsFolderDiskRoot>(&fMain, QStringLiteral("disk:"), dir.path(), nullptr, -1);
        source->deviceBrowseAdd(disk);
        if (round % 2 == 1) {
            // Reset at once: the browse is cancelled wherever it is.
            source->Reset();
            // The repositories are gone as soon as Reset() returns, with no wait. Whether the
            // pictures of the cancelled browse were freed is checked by the live count in
            // TearDown.
            EXPECT_TRUE(source->Repositories().empty());
            continue;
        }
        ASSERT_TRUE(fMain.pumpUntil([&]() { return !source->ImagesLoading() && !source->repositoryTaskQueue()->Busy(); }));
        ASSERT_EQ(source->Repositories().size(), 1u);
        auto rep = source->Repositories().front();
        QStringList listedIds;
        for (int i = 0; i < rep->GetImageCount(); ++i)
            listedIds << rep->GetImage(i)->GetImageID();
        EXPECT_EQ(listedIds, expected);
    }
}

TEST_F(DataSourceTest, PictureGoneEndsTheBrowseAndKeepsThePicturesFoundSoFar)
{
    auto drive = std::make_shared<TMemDrive>(QStringLiteral("media-1:"));
    drive->addPictures(2, QStringLiteral("A_"));
    // The browse stops here, so the two B_ pictures are never reached and only the two A_ ones
    // remain.
    drive->addPicture({QStringLiteral("gone.jpg"), 300, 300, 2});
    drive->addPictures(2, QStringLiteral("B_"));
    fRoot->fDrives.push_back(drive);
    scan();
    EXPECT_EQ(listed(), 2);
}

TEST_F(DataSourceTest, PhoneFoldersSkipTheirSystemFoldersWhateverTheCase)
{
    struct {
        QString id;
        // Both drives hold the same three folders with one picture each. The phone, known by the
        // start of its id, skips "android" and "Android" and keeps DCIM, giving 1; the card keeps
        // all three.
        int expected;
    } const cases[] = {{QStringLiteral("wpd-phone:"), 1}, {QStringLiteral("media-2:"), 3}};
    for (const auto& c : cases) {
        auto root = std::make_shared<TMemRoot>();
        auto drive = std::make_shared<TMemDrive>(c.id);
        drive->addFolder(QStringLiteral("android"))->addPictures(1);
        drive->addFolder(QStringLiteral("Android"))->addPictures(1, QStringLiteral("X_"));
        drive->addFolder(QStringLiteral("DCIM"))->addPictures(1);
        root->fDrives.push_back(drive);
        scan(root);
        EXPECT_EQ(listed(), c.expected) << c.id.toStdString();
        // Empties the source so that listed() starts from zero for the next drive.
        fSource->Reset();
    }
}

TEST_F(DataSourceTest, RemovedRepositoryRefusesABrowseAndASecondRemovalEnd)
{
    auto folder = std::make_shared<TMemFolder>(QStringLiteral("demo:"));
    folder->addPictures(3);
    // Made directly and not by a scan, so it is not among the source's Repositories() and the test
    // drives each step of its life itself.
    auto rep = TDataSourceImgRepository::Create(fSource.get(), folder);
    // The removal is marked first, so the browse asked for next must neither create a task nor
    // list anything.
    rep->RemovedStart();
    rep->BrowseStart();
    idle();
    EXPECT_EQ(rep->GetImageCount(), 0);
    EXPECT_EQ(rep->BrowseTask(), nullptr);

    auto other = TDataSourceImgRepository::Create(fSource.get(), folder);
    // Lists the pictures before it returns, so the count can be checked without waiting for a
    // queue.
    other->syncBrowse();
    EXPECT_EQ(other->GetImageCount(), 3);
    // Ending the removal empties the list even without a RemovedStart(). It may be done once only;
    // the second call below throws.
    other->RemovedEnd();
    EXPECT_EQ(other->GetImageCount(), 0);
    EXPECT_THROW(other->RemovedEnd(), EappBase);
}

// A picture handed to the order outlives its repository; handed back it is
// owned again; handed back after its repository went it is freed.
TEST_F(DataSourceTest, OwnershipMovesBetweenRepositoryAndOrderWithoutLeakOrDoubleFree)
{
    fRoot->fDemo->addPictures(3);
    // The choice is made before any root was seen, the reverse of chooseDemo(); the scan that
    // follows then creates the repository.
    fSource->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
    scan();
    ASSERT_EQ(listed(), 3);
    auto rep = fSource->Repositories().front();
    TOrderImageBase* a = rep->GetImage(0);
    TOrderImageBase* b = rep->GetImage(1);

    // The order takes a and b.
    EXPECT_EQ(fSource->setImageOwnedByRepository(a, false), rep);
    EXPECT_EQ(fSource->setImageOwnedByRepository(b, false), rep);
    EXPECT_FALSE(rep->OwnsImage(a));
    // Lives on the stack, but it is counted as a live picture too, which the sums below have to
    // allow for.
    TMemPicture stranger(QStringLiteral("demo:/elsewhere.jpg"), {200, 200});
    EXPECT_EQ(fSource->setImageOwnedByRepository(&stranger, false), nullptr);

    // a comes back while its repository is there.
    fSource->imageOwnershipRecup({a});
    EXPECT_TRUE(rep->OwnsImage(a));

    // The source is reset: b belongs to the order only, and comes back
    // later to nobody: it is freed.
    rep.reset();
    fSource->Reset();
    idle();
    // Of the three pictures, the one never handed out and a, which had come back, went with the
    // repository.
    EXPECT_EQ(TMemPicture::sLive.load() - fLiveAtStart, 2); // b and the stranger
    // No repository is left to take b, so this call frees it and the pointer must not be used
    // again. The 1 that remains is the stranger, destroyed when the test body ends.
    fSource->imageOwnershipRecup({b});
    EXPECT_EQ(TMemPicture::sLive.load() - fLiveAtStart, 1);
}

// ---------------------------------------------------------------- device scan

TEST_F(DataSourceTest, DemoChoiceMakesOneRepositoryAndUnchangedTicksChangeNothing)
{
    EXPECT_FALSE(fSource->OnDevicesChangesDetected(nullptr)); // no root seen yet
    fRoot->fDemo->addPictures(4);
    fSource->OnDevicesChangesDetected(fRoot);
    // Having demo pictures is not enough: no repository is made for them until they are chosen.
    EXPECT_TRUE(fSource->Repositories().empty());

    fSource->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
    idle();
    ASSERT_EQ(fSource->Repositories().size(), 1u);
    auto first = fSource->Repositories().front();
    EXPECT_EQ(first->GetImageCount(), 4);
    // The demo pictures count as pictures to work with, but not as a device.
    EXPECT_TRUE(fSource->HasDevicesDetectedWithImages());
    EXPECT_FALSE(fSource->HasDevicesDetected());

    fSource->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
    EXPECT_FALSE(scan());
    ASSERT_EQ(fSource->Repositories().size(), 1u);
    // The same repository object is still there, so neither the repeated choice nor a scan with
    // unchanged ticks browsed the pictures again.
    EXPECT_EQ(fSource->Repositories().front(), first);
}

TEST_F(DataSourceTest, MediumWithANewTickIsBrowsedAgainAndItsOldPicturesLeaveTheLists)
{
    auto drive = std::make_shared<TMemDrive>(QStringLiteral("media-1:"));
    drive->addPictures(3);
    fRoot->fDrives.push_back(drive);
    auto target = std::make_shared<TRecordingTarget>();
    fSource->registerControlToFeed(target);
    EXPECT_TRUE(scan());
    EXPECT_TRUE(fSource->HasDevicesDetected());
    ASSERT_TRUE(fMain.pumpUntil([&]() { return target->pictures().size() == 3 && target->ended(); }));
    // Holds on to the removed repository so that its state can still be examined after the scan
    // has replaced it.
    auto old = fSource->Repositories().front();

    // Another card in the same reader: only two pictures now.
    drive->fSpecs.clear();
    drive->addPictures(2, QStringLiteral("NEW_"));
    // The drive stays the same object with the same id; raising its tick and the root's is what
    // announces the new content.
    ++drive->fTick;
    ++fRoot->fTick;
    // Forgets the first feed, so that the calls examined below all come from after the change of
    // card.
    target->clear();
    EXPECT_TRUE(scan());
    ASSERT_EQ(fSource->Repositories().size(), 1u);
    EXPECT_NE(fSource->Repositories().front(), old);
    EXPECT_TRUE(old->IsRemoved());
    EXPECT_EQ(old->GetImageCount(), 0);
    ASSERT_TRUE(fMain.pumpUntil([&]() { return target->pictures().size() >= 2 && target->ended(); }));
    const QStringList fed = target->calls();
    // Fed again from the start, without the old card's pictures.
    const int lastReset = fed.lastIndexOf(QStringLiteral("reset:0"));
    ASSERT_GE(lastReset, 0);
    EXPECT_EQ(fed.mid(lastReset + 1, 3),
              (QStringList{QStringLiteral("media-1:/NEW_0000.JPG"), QStringLiteral("media-1:/NEW_0001.JPG"),
                           QStringLiteral("end")}));
    fSource->unregisterControlToFeed(target);
}

TEST_F(DataSourceTest, ResetDuringABrowseDropsEverythingAndFreesEveryPicture)
{
    std::atomic<bool> release{false};
    std::atomic<int> measured{0};
    fRoot->fDemo->addPictures(40);
    fRoot->fDemo->onSize = [&]() {
        // Holds the fifth measurement, and with it the browse, until the test lets go. The exact
        // comparison makes one call wait; any others go straight through.
        if (++measured == 5)
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    auto target = std::make_shared<TRecordingTarget>();
    fSource->registerControlToFeed(target);
    fSource->OnDevicesChangesDetected(fRoot);
    fSource->setPhotoSourceChoice(TPhotoSourceChoice::psc_demo);
    ASSERT_TRUE(fMain.pumpUntil([&]() { return measured >= 5; }));

    // The browse is still held at this point and is released only further down, so Reset() has to
    // return without waiting for it; otherwise the test would hang here.
    fSource->Reset();
    // The list was let go at the end of a pass, and is never called again.
    const QStringList calls = target->calls();
    // The list may not have been called at all before the reset, in which case there is no end to
    // look for.
    if (!calls.isEmpty()) {
        EXPECT_EQ(calls.last(), QStringLiteral("end"));
    }
    release = true;
    // Lets the cancelled browse run out, since its hook refers to locals of this test; the pump
    // after it leaves time for a late call to the list to show up.
    idle();
    fMain.pump(100);
    EXPECT_EQ(target->calls(), calls);
    EXPECT_TRUE(fSource->Repositories().empty());
    EXPECT_EQ(fSource->getPhotoSourceChoice(), TPhotoSourceChoice::psc_none);
    EXPECT_FALSE(fSource->ImagesLoading());
}

// ---------------------------------------------------------------- previews and counts

TEST_F(DataSourceTest, PreviewFallsBackToTheSamplePictures)
{
    fRoot->fDemo->addPictures(2);
    fSource->OnDevicesChangesDetected(fRoot);
    int idx = 0;
    IDataSourceImgRepositoryPtr rep;
    // idx is a cursor that the call moves on. No source is chosen, so the search goes from 0 to
    // the samples: the first gives SampleIndexBase + 1, the next call gives the second sample, and
    // the third finds none and clears rep.
    TOrderImageBase* img = fSource->imageToUseForPreview(idx, rep);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetImageID(), QStringLiteral("demo:/IMG_0000.JPG"));
    EXPECT_EQ(idx, TWorkflowDataSource::SampleIndexBase + 1);
    EXPECT_NE(rep, nullptr);
    EXPECT_NE(fSource->imageToUseForPreview(idx, rep), nullptr);
    EXPECT_EQ(fSource->imageToUseForPreview(idx, rep), nullptr);
    EXPECT_EQ(rep, nullptr);
}

TEST_F(DataSourceTest, CountsRaiseOneEventPerChangeOfStateAndRefuseToGoBelowZero)
{
    fSource->onImagesLoadingInc();
    fSource->onImagesLoadingInc();
    fSource->onImagesLoadingDec();
    EXPECT_TRUE(fSource->ImagesLoading());
    fSource->onImagesLoadingDec();
    EXPECT_FALSE(fSource->ImagesLoading());
    fMain.pump(20);
    // The count goes 1, 2, 1, 0, and only the steps from 0 to 1 and from 1 to 0 raise an event.
    // The pump before this lets them arrive.
    EXPECT_EQ(fMain.eventCount(moe_imagesLoading), 2);
    // Both counts are at zero here, so one more decrement is an unmatched call and throws.
    EXPECT_THROW(fSource->onImagesLoadingDec(), EappBase);
    EXPECT_THROW(fSource->onImagesWorkingDec(), EappBase);
}

TEST_F(DataSourceTest, BitmapQueueKeepsThePicturesWorkingWhileItHasWork)
{
    std::atomic<bool> release{false};
    // Keeps one worker occupied until released, so that the working state lasts long enough to be
    // seen.
    fSource->getBitmapTaskQueue()->AddCall([&]() {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(fMain.pumpUntil([&]() { return fSource->ImagesWorking(); }));
    release = true;
    EXPECT_TRUE(fMain.pumpUntil([&]() { return !fSource->ImagesWorking(); }));
    // Waited for and not simply compared, because the state can already be false before its second
    // event has reached the main frame.
    EXPECT_TRUE(fMain.pumpUntil([&]() { return fMain.eventCount(moe_imagesWorking) == 2; }));
}

TEST_F(DataSourceTest, BitmapQueueBuildsOnEveryCoreAndCountsOneBusyPhaseForAllItsWorkers)
{
    TThreadTaskQueue* queue = fSource->getBitmapTaskQueue();
    // hardware_concurrency() may return 0 when the number is not known; there is still one worker
    // then.
    EXPECT_EQ(queue->WorkerCount(), int(std::max(1u, std::thread::hardware_concurrency())));
    // Many short tasks end on several workers at once: the working count
    // goes up once and back to zero once, never below.
    std::atomic<int> ran{0};
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i)
            queue->AddCall([&]() { ++ran; });
        // The counter is never set back, so each round waits for its own total: 50, 100, and so on
        // up to 1000.
        EXPECT_TRUE(fMain.pumpUntil([&]() { return ran.load() == (round + 1) * 50 && !queue->Busy(); }));
        EXPECT_TRUE(fMain.pumpUntil([&]() { return !fSource->ImagesWorking(); }));
    }
    fMain.pump(20);
    // The number of busy phases depends on timing, as the workers may run dry while tasks are
    // still being added. What must hold is that each rise has its fall, hence an even number.
    EXPECT_EQ(fMain.eventCount(moe_imagesWorking) % 2, 0);
    // Throws only if the count came back to exactly zero; a rise left over from one of the workers
    // would let this decrement pass.
    EXPECT_THROW(fSource->onImagesWorkingDec(), EappBase);
}

TEST_F(DataSourceTest, OnlyTheBitmapWorkersGiveWayToTheOtherThreads)
{
    // A thread's own nice value, as the scheduler weighs it.
    const auto niceOfCaller = []() { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); };
    const int mine = niceOfCaller();
    // Runs the reading as a task on the queue's own worker and waits for it. The starting value
    // -100 lies outside the nice range of -20 to 19, so it cannot be mistaken for an answer.
    const auto niceOn = [&](TThreadTaskQueue* queue) {
        std::atomic<int> seen{-100};
        queue->AddCall([&]() { seen = niceOfCaller(); });
        EXPECT_TRUE(fMain.pumpUntil([&]() { return seen.load() != -100; }));
        return seen.load();
    };
    // The nice value stops at 19, so a test process already started at 19 expects 19 and not a
    // larger sum.
    EXPECT_EQ(niceOn(fSource->getBitmapTaskQueue()), std::min(mine + platform::BackgroundNiceStep, 19));
    EXPECT_EQ(niceOn(fSource->repositoryTaskQueue()), mine);
    EXPECT_EQ(niceOn(fSource->feedCtrlTaskQueue()), mine);
    // Lowering the bitmap workers must leave the thread that created the source as it was.
    EXPECT_EQ(niceOfCaller(), mine);
}

// ---------------------------------------------------------------- camera print-order file

namespace {

// One job of quantity 2 for each picture. The path is relative to the MISC folder, so
// "IMG_0001.JPG" is written as "../IMG_0001.JPG" and means the picture at the root of the drive.
QByteArray mrkFor(const QStringList& pictures)
{
    QByteArray text = "[HDR]\r\nGEN REV = 01.00\r\n";
    for (const QString& picture : pictures)
        text += "[JOB]\r\nPRT PID = 001\r\nPRT TYP = STD\r\nPRT QTY = 002\r\nIMG FMT = EXIF2 -J\r\n<IMG SRC = \"../"
                + picture.toUtf8() + "\">\r\n";
    return text;
}

} // namespace

TEST_F(DataSourceTest, FirstPrintOrderFileWinsAndIsAppliedOnceToTheCurrentPrintProduct)
{
    auto first = std::make_shared<TMemDrive>(QStringLiteral("media-1:"));
    first->addPictures(2);
    // Names IMG_0001, while the two other print-order files name IMG_0000, so the picture that
    // reaches the order tells which file was read.
    first->addPicture({QStringLiteral("MISC/AUTPRINT.MRK"), 0, 0, 0, mrkFor({QStringLiteral("IMG_0001.JPG")})});
    // A second file on the same card is never read.
    first->addPicture({QStringLiteral("MISC/autprint.mrk"), 0, 0, 0, mrkFor({QStringLiteral("IMG_0000.JPG")})});
    auto second = std::make_shared<TMemDrive>(QStringLiteral("media-2:"));
    second->addPictures(1);
    second->addPicture({QStringLiteral("MISC/AUTPRINT.MRK"), 0, 0, 0, mrkFor({QStringLiteral("IMG_0000.JPG")})});
    fRoot->fDrives = {first, second};

    // The print product comes from the print workflow.
    QTemporaryDir dir;
    TOrderFakeMainFrame orderMain(dir.path());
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
    // With paused below, a switch the provider reads at each call: the test changes them and then
    // calls updateCurrentPrintProduct() to have them looked at again.
    TTirageProduct* current = nullptr;
    bool paused = false;
    fSource->setPrintProductProvider([&](bool& isPaused) {
        isPaused = paused;
        return current;
    });

    scan();
    auto mrk = fSource->AutoPrintMrk();
    ASSERT_NE(mrk, nullptr);
    EXPECT_TRUE(mrk->FileName().startsWith(QStringLiteral("media-1:")));
    // The browse has read the file even though there is no product yet; its job is kept until one
    // can take it.
    ASSERT_EQ(mrk->Jobs().size(), 1u);
    fMain.pump(50);
    EXPECT_FALSE(mrk->GetUsed()); // no print product yet

    current = product;
    paused = true;
    fSource->updateCurrentPrintProduct();
    fMain.pump(50);
    EXPECT_FALSE(mrk->GetUsed()); // held back while paused

    paused = false;
    fSource->updateCurrentPrintProduct();
    ASSERT_TRUE(fMain.pumpUntil([&]() { return mrk->GetUsed(); }));
    EXPECT_NE(order->ImageUsedFind(QStringLiteral("media-1:/IMG_0001.JPG")), nullptr);
    EXPECT_EQ(order->ImageUsedCount(), 1);
    EXPECT_EQ(fMain.CallCount(QStringLiteral("orderChanged")), 1);

    // Never applied twice.
    fSource->updateCurrentPrintProduct();
    fMain.pump(50);
    EXPECT_EQ(fMain.CallCount(QStringLiteral("orderChanged")), 1);
    // Done here and not left to TearDown, because the provider refers to locals of this body that
    // no longer exist by then. The order follows, and last the pointer orderMain holds to it.
    fSource.reset();
    order.reset();
    orderMain.fOrder = nullptr;
}

// ---------------------------------------------------------------- feeding

TEST_F(DataSourceTest, ListRegisteredAfterTheBrowseGetsEveryPictureInListingOrder)
{
    chooseDemo(50);
    auto target = std::make_shared<TRecordingTarget>();
    fSource->registerControlToFeed(target);
    ASSERT_TRUE(fedUntilEnd(*target));
    // A complete pass: the start, one reset, each picture in listing order, one end. The number
    // after "reset" goes with the grouping; it becomes 1 when grouping by file name.
    QStringList expected{QStringLiteral("start"), QStringLiteral("reset:0")};
    expected << ids(fRoot->fDemo) << QStringLiteral("end");
    EXPECT_EQ(target->calls(), expected);
    // Registering a list twice is an error, whereas unregistering it twice is accepted and
    // ignored.
    EXPECT_THROW(fSource->registerControlToFeed(target), EappBase);
    fSource->unregisterControlToFeed(target);
    fSource->unregisterControlToFeed(target); // nothing happens
    // The pass had already ended, so unregistering adds no second end.
    EXPECT_EQ(target->count(QStringLiteral("end")), 1);
}

TEST_F(DataSourceTest, TwoListsAreFedOnePictureEachInTurn)
{
    chooseDemo(4);
    // Holds the queues while both lists are registered, so that neither gets a head start and the
    // strict alternation below can be expected.
    fSource->setQueuesPaused(true);
    EXPECT_TRUE(fSource->getQueuesPaused());
    auto a = std::make_shared<TRecordingTarget>();
    auto b = std::make_shared<TRecordingTarget>();
    QStringList order;
    std::mutex orderLock;
    auto note = [&](const QString& who) {
        // The name is copied, because the argument is a temporary that is gone when the callback
        // runs; the shared list and its lock outlive both targets' feeds and are taken by
        // reference.
        return [&, who](TOrderImageBase* img) {
            std::scoped_lock locker(orderLock);
            order << who + QLatin1Char(' ') + img->GetImageID().section(QLatin1Char('/'), -1);
        };
    };
    a->onFeed = note(QStringLiteral("A"));
    b->onFeed = note(QStringLiteral("B"));
    fSource->registerControlToFeed(a);
    fSource->registerControlToFeed(b);
    fSource->setQueuesPaused(false);
    ASSERT_TRUE(fMain.pumpUntil([&]() { return a->ended() && b->ended(); }));
    EXPECT_EQ(order, (QStringList{"A IMG_0000.JPG", "B IMG_0000.JPG", "A IMG_0001.JPG", "B IMG_0001.JPG",
                                  "A IMG_0002.JPG", "B IMG_0002.JPG", "A IMG_0003.JPG", "B IMG_0003.JPG"}));
    fSource->unregisterControlToFeed(a);
    fSource->unregisterControlToFeed(b);
}

TEST_F(DataSourceTest, PictureAddedAfterTheEndIsFedWithoutAReset)
{
    fRoot->fBt = std::make_shared<TMemFolder>(QStringLiteral("bt:"));
    // Put in the root before the scan, but not fed at first: with the demo pictures chosen, the
    // first pass holds the demo picture only.
    fRoot->fBt->addPicture({QStringLiteral("received.jpg"), 640, 480});
    chooseDemo(1);
    auto target = std::make_shared<TRecordingTarget>();
    fSource->registerControlToFeed(target);
    ASSERT_TRUE(fedUntilEnd(*target));
    EXPECT_EQ(target->calls(), (QStringList{"start", "reset:0", "demo:/IMG_0000.JPG", "end"}));
    target->clear();

    fSource->OnBluetoothRecvFileEnd(QStringLiteral("/somewhere/notes.txt")); // not a picture
    fSource->OnBluetoothRecvFileEnd(QStringLiteral("received.jpg"));
    ASSERT_TRUE(fedUntilEnd(*target));
    // The new picture comes in a pass without a reset, so the list keeps what it already shows.
    // The text file announced first leaves no trace, and the bare file name was found in the
    // Bluetooth folder.
    EXPECT_EQ(target->calls(), (QStringList{"start", "bt:/received.jpg", "end"}));
    EXPECT_EQ(fMain.CallCount(QStringLiteral("orderMarkAsUsed")), 1);
    fSource->unregisterControlToFeed(target);
}

TEST_F(DataSourceTest, GroupingChangeRefillsEveryListAndTheSameGroupingDoesNothing)
{
    chooseDemo(3);
    auto target = std::make_shared<TRecordingTarget>();
    fSource->registerControlToFeed(target);
    ASSERT_TRUE(fedUntilEnd(*target));
    target->clear();
    // Grouping by date is already in force from the start, so this sets the same value again and
    // the list must not be called.
    fSource->SetImageGroupBy(TPhotoSourceGroupBy::psgb_date);
    fMain.pump(50);
    EXPECT_TRUE(target->calls().isEmpty());
    fSource->SetImageGroupBy(TPhotoSourceGroupBy::psgb_filename);
    ASSERT_TRUE(fedUntilEnd(*target));
    QStringList expected{QStringLiteral("start"), QStringLiteral("reset:1")};
    expected << ids(fRoot->fDemo) << QStringLiteral("end");
    EXPECT_EQ(target->calls(), expected);
    EXPECT_EQ(fSource->ImageGroupBy(), TPhotoSourceGroupBy::psgb_filename);
    fSource->unregisterControlToFeed(target);
}

TEST_F(DataSourceTest, ListRegisteredDuringAFeedGetsEveryPictureOnce)
{
    chooseDemo(200);
    auto a = std::make_shared<TRecordingTarget>();
    auto b = std::make_shared<TRecordingTarget>();
    std::atomic<bool> registered{false};
    a->onFeed = [&](TOrderImageBase*) {
        // Registered from the feed thread, in the middle of a's pass.
        if (a->pictures().size() == 20 && !registered.exchange(true))
            fSource->registerControlToFeed(b);
    };
    fSource->registerControlToFeed(a);
    ASSERT_TRUE(fMain.pumpUntil([&]() { return registered && a->ended() && b->ended(); }));
    QStringList expected{QStringLiteral("start"), QStringLiteral("reset:0")};
    expected << ids(fRoot->fDemo) << QStringLiteral("end");
    // b joined 20 pictures late and still gets the whole list from the first one. The same
    // expectation for a shows that its own pass was neither started over nor given a picture
    // twice.
    EXPECT_EQ(b->calls(), expected);
    EXPECT_EQ(a->calls(), expected);
    fSource->unregisterControlToFeed(a);
    fSource->unregisterControlToFeed(b);
}

TEST_F(DataSourceTest, UnregisteringInTheMiddleOfAPassWaitsForTheCallAndEndsItOnce)
{
    chooseDemo(100);
    auto target = std::make_shared<TRecordingTarget>();
    std::atomic<bool> inSlowCall{false};
    target->onFeed = [&](TOrderImageBase*) {
        // Makes the tenth call last 150 ms, long enough for the main thread to unregister the list
        // while the call is still running.
        if (target->pictures().size() == 10) {
            inSlowCall = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            inSlowCall = false;
        }
    };
    fSource->registerControlToFeed(target);
    ASSERT_TRUE(fMain.pumpUntil([&]() { return inSlowCall.load(); }));
    fSource->unregisterControlToFeed(target);
    // No call of the list is in progress once unregistered, and none follows.
    EXPECT_FALSE(target->fInCall.load());
    const QStringList calls = target->calls();
    // The pass was cut short after about 10 of 100 pictures, and the list still gets its closing
    // call, once.
    EXPECT_EQ(calls.last(), QStringLiteral("end"));
    EXPECT_EQ(target->count(QStringLiteral("end")), 1);
    fMain.pump(100);
    EXPECT_EQ(target->calls(), calls);
    // The interrupted pass must also give back its share of the loading count, or the source would
    // seem to be loading for good.
    EXPECT_TRUE(fMain.pumpUntil([&]() { return !fSource->ImagesLoading(); }));
}

// ---------------------------------------------------------------- copy queue

TEST_F(DataSourceTest, CopiesFailingOnAnEjectedMediumWaitForADeviceAndRunAgain)
{
    TThreadTaskQueueImgCopy* copies = fSource->imgCopyQueue();
    std::atomic<int> runs{0};
    std::atomic<bool> mediumBack{false};
    copies->AddCall([&]() {
        // Counts each attempt, including the failed one, so 2 means that the held copy was run a
        // second time.
        ++runs;
        if (!mediumBack)
            throw EMediaEjected(QStringLiteral("CARD"), QStringLiteral("read failed"));
    });
    ASSERT_TRUE(fMain.pumpUntil([&]() { return !fMain.fBoxes.empty(); }));
    EXPECT_EQ(fMain.fBoxes.back().icon, QStringLiteral("msgbox_warn"));
    EXPECT_EQ(fMain.fBoxes.back().title, QStringLiteral("Warning - 1 images in error"));
    // The failed copy is kept by the queue and not dropped; it waits there while the box is open.
    EXPECT_EQ(copies->WaitingTaskToRetryCount(), 1);

    // Another copy while the box is open does not retry the held one.
    std::atomic<int> others{0};
    copies->AddCall([&]() { ++others; });
    ASSERT_TRUE(fMain.pumpUntil([&]() { return others == 1 && !copies->Busy(); }));
    EXPECT_EQ(runs, 1);
    // "Retry" only dismisses the box.
    fMain.fBoxes.back().button1();
    fMain.pump(50);
    EXPECT_EQ(runs, 1);

    // A device comes back: the held copy runs again.
    mediumBack = true;
    auto drive = std::make_shared<TMemDrive>(QStringLiteral("media-9:"));
    drive->addPictures(1);
    fRoot->fDrives.push_back(drive);
    // A repository was added, and that is what makes the held copy run again; dismissing the box
    // above did not.
    EXPECT_TRUE(scan());
    ASSERT_TRUE(fMain.pumpUntil([&]() { return runs == 2; }));
    EXPECT_EQ(copies->WaitingTaskToRetryCount(), 0);
}

TEST_F(DataSourceTest, ProgramClosingTheWarningRetriesTheHeldCopies)
{
    TThreadTaskQueueImgCopy* copies = fSource->imgCopyQueue();
    std::atomic<int> runs{0};
    copies->AddCall([&]() {
        // Fails on the first run only, so the retry succeeds with no device coming back.
        if (++runs == 1)
            throw EMediaEjected(QStringLiteral("CARD"), QStringLiteral("read failed"));
    });
    ASSERT_TRUE(fMain.pumpUntil([&]() { return copies->MediaEjectedBoxOpen(); }));
    // Unlike the box's own button, this closes the box and puts the held copy back to work at
    // once, without waiting for a scan.
    copies->ForceRetryIfAnyMediaEjectedError();
    EXPECT_EQ(fMain.fClosed, 1);
    EXPECT_TRUE(fMain.pumpUntil([&]() { return runs == 2; }));
}
