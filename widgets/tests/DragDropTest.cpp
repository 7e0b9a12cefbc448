// Drag payloads of files and single pictures, and drops on a picture list:
// files of a source folder and outside files, a dropped folder, a remote
// address and a pipe (both refused), ownership through detach and end of drop.

#include "PictureListTestSupport.h"

#include "foundation/trace/LogFile.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <sys/types.h>

using testsupport::waitFor;

namespace {

// The missing parent folders are made first, so a test can name a file in a folder that does not
// exist yet. A failed ASSERT leaves only this helper, and the calling test runs on. The single
// byte makes a file that exists but is no real picture, so the tests rest on names and not on
// decoding.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The caller owns the payload. Sets and events are given its plain pointer, so it has to stay in
// scope for as long as they are used.
std::unique_ptr<QMimeData> mimeOf(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// The main frame as the main window answers the drag questions for files.
class TDropMainFrame : public TListMainFrame {
public:
    // Kept from one drag question to the next, so a repeated question about the same drag reaches
    // the same set. It is empty before the first question and again after a handover.
    IDraggedFilesSetPtr files;
    bool dragObjectIsImagesSet(const QMimeData* dragObject) override
    {
        if (!files)
            files = makeDraggedFilesSet(this);
        files->SetData(dragObject);
        // A payload that yields no picture at all answers no here, yet the handover below still
        // succeeds for it.
        return files->AsImagesSet()->DraggedImageCount() >= 1;
    }
    bool dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images) override
    {
        // Only a payload without addresses is turned down. One whose addresses are all unusable
        // still hands over a set, with a count of 0, so its refused entries can be reported.
        if (!dragObject->hasUrls())
            return false;
        // Called to fill the set; its answer is left aside on purpose, because an empty set is
        // handed over too.
        dragObjectIsImagesSet(dragObject);
        images = files->AsImagesSet();
        // From here the caller's pointer keeps the set alive. Letting go of it makes the next drag
        // start with a new set instead of refilling one that a drop is still using.
        files.reset();
        return true;
    }
};

} // namespace

// Three files go in and two pictures come out, since b.txt is no picture. The counters of the test
// root show how much work each SetData caused.
TEST(DragPayload, FilesOfOneSourceFolderResolveWithOneConversion)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("photos"));
    for (const char* name : {"a.jpg", "b.txt", "c.png"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    TListMainFrame main;
    auto root = std::make_shared<TListTestRoot>(folder);
    main.root = root;
    auto set = std::make_shared<TDraggedFileSystemFiles>(&main);
    auto data = mimeOf({QUrl::fromLocalFile(folder + QStringLiteral("/a.jpg")),
                        QUrl::fromLocalFile(folder + QStringLiteral("/b.txt")),
                        QUrl::fromLocalFile(folder + QStringLiteral("/c.png"))});
    // The live count is shared by the whole test program, so the test compares with this starting
    // value and not with zero.
    const int live = TListTestImage::sLive;
    set->SetData(data.get());
    ASSERT_EQ(set->DraggedImageCount(), 2);
    EXPECT_EQ(set->DraggedImage(0)->GetImageID(), QStringLiteral("disk:/a.jpg"));
    EXPECT_EQ(set->DraggedImage(1)->GetImageID(), QStringLiteral("disk:/c.png"));
    // An index equal to the count gives null, and the text file leaves no gap: c.png moves up to
    // index 1.
    EXPECT_EQ(set->DraggedImage(2), nullptr);
    EXPECT_EQ(root->conversions.load(), 1);
    EXPECT_EQ(root->refreshes.load(), 1);
    // The same names again: the same pictures, no new refresh.
    TOrderImageBase* first = set->DraggedImage(0);
    set->SetData(data.get());
    // The same pointer, not just the same id, shows that the pictures were kept and not built
    // again.
    EXPECT_EQ(set->DraggedImage(0), first);
    EXPECT_EQ(root->refreshes.load(), 1);
    // Another order resolves again.
    auto reordered = mimeOf({QUrl::fromLocalFile(folder + QStringLiteral("/c.png")),
                             QUrl::fromLocalFile(folder + QStringLiteral("/a.jpg"))});
    set->SetData(reordered.get());
    EXPECT_EQ(set->DraggedImage(0)->GetImageID(), QStringLiteral("disk:/c.png"));
    EXPECT_EQ(root->refreshes.load(), 2);
    // Detach one, end the drop: the detached one lives, the other is freed.
    std::unique_ptr<TOrderImageBase> taken(set->DraggedImage(1));
    // Detaching has to come before the end of the drop. Until then the set and the unique_ptr both
    // count as owner, and the picture would be freed twice.
    set->DraggedImageDetach(taken.get());
    set->DropUseEnd();
    // Only the detached a.jpg is left. The pictures of the first order, replaced by the second
    // SetData, must be gone as well for the count to be one above the start.
    EXPECT_EQ(TListTestImage::sLive.load(), live + 1);
    EXPECT_EQ(set->DraggedImageCount(), 0);
}

TEST(DragPayload, OneUnreadableFileDoesNotLoseTheFilesAfterIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("photos"));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    TListMainFrame main;
    auto root = std::make_shared<TListTestRoot>(folder);
    root->failingPath = QStringLiteral("disk:/b.jpg");
    main.root = root;
    // Declared after the main frame it points to, so it is destroyed first.
    TDraggedFileSystemFiles set(&main);
    set.SetFiles({folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/b.jpg"), folder + QStringLiteral("/c.jpg")});
    // The failing b.jpg is left out without a gap: a.jpg keeps index 0 and c.jpg takes index 1.
    ASSERT_EQ(set.DraggedImageCount(), 2);
    EXPECT_EQ(set.DraggedImage(1)->GetImageID(), QStringLiteral("disk:/c.jpg"));
}

TEST(DragPayload, OutsideFilesFoldersRemoteAddressesAndPipes)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    // The log goes to a folder of its own, so the files read back below hold only what was logged
    // during this test.
    TLogFile::GlobalOpen(logs.path(), LOG_DEBUG, 3, QStringLiteral("test"), true);
    const QString outside = dir.filePath(QStringLiteral("outside.jpg"));
    touch(outside);
    const QString album = dir.filePath(QStringLiteral("album"));
    touch(album + QStringLiteral("/IMG_2.jpg"));
    // Natural order puts IMG_2 before IMG_10, where a plain text sort would put IMG_10 first.
    // IMG_1 in the sub-folder still comes last, because a folder's own pictures precede those
    // further down.
    touch(album + QStringLiteral("/IMG_10.jpg"));
    touch(album + QStringLiteral("/notes.txt"));
    touch(album + QStringLiteral("/sub/IMG_1.png"));
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    // The pipe has a picture's extension, so its name alone does not give it away. Opening a pipe
    // for reading blocks while nobody writes to it, so a resolver that tried would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TListMainFrame main;
    // The root's folder is a different one, so none of the dropped paths lies inside it and the
    // ids start with "extern:" instead of "disk:".
    main.root = std::make_shared<TListTestRoot>(dir.filePath(QStringLiteral("elsewhere")));
    TDraggedFileSystemFiles set(&main);
    auto data = mimeOf({QUrl::fromLocalFile(outside), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.jpg"))),
                        QUrl(QStringLiteral("https://example.com/holiday.jpg")), QUrl::fromLocalFile(pipe),
                        QUrl::fromLocalFile(album)});
    set.SetData(data.get());
    // The address is listed as written and the pipe by its path. The missing file is not among the
    // refused; it leaves only a line in the log, checked at the end.
    EXPECT_EQ(set.Refused(), (QStringList{QStringLiteral("https://example.com/holiday.jpg"), pipe}));
    QStringList ids;
    for (int i = 0; i < set.DraggedImageCount(); ++i)
        ids << set.DraggedImage(i)->GetImageID();
    TLogFile::GlobalClose();
    // An existing outside file, then the folder's pictures in natural order;
    // the missing file, the address and the pipe give nothing.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("extern:") + outside, QStringLiteral("extern:") + album + "/IMG_2.jpg",
                                QStringLiteral("extern:") + album + "/IMG_10.jpg",
                                QStringLiteral("extern:") + album + "/sub/IMG_1.png"}));
    QString log;
    for (const QFileInfo& info : QDir(logs.path()).entryInfoList(QDir::Files)) {
        QFile file(info.absoluteFilePath());
        file.open(QIODevice::ReadOnly);
        log += QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("TDraggedFileSystemFiles.ImageRootFSfind: file [") +
                             dir.filePath(QStringLiteral("gone.jpg")) + QStringLiteral("] inaccessible")));
}

TEST(DragPayload, SinglePictureOwnershipAndCancelledDialog)
{
    TListMainFrame main;
    const int live = TListTestImage::sLive;
    {
        TDraggedImage owned(&main, new TListTestImage(QStringLiteral("a"), QDateTime()), true);
        TListTestImage other(QStringLiteral("b"), QDateTime());
        // Detaching a picture that the payload does not hold must change nothing, or the held one
        // would lose its owner and leak.
        owned.DraggedImageDetach(&other);
        EXPECT_TRUE(owned.ownsImage());
        EXPECT_EQ(owned.DraggedImageCount(), 1);
        EXPECT_EQ(static_cast<IDragOrderImagesSet&>(owned).DraggedImage(1), nullptr);
    }
    // Back at the starting count: the payload freed its own picture, and the other one went with
    // the block.
    EXPECT_EQ(TListTestImage::sLive.load(), live);
    // This picture lives on the stack, so a borrowing payload must not delete it.
    TListTestImage kept(QStringLiteral("c"), QDateTime());
    { TDraggedImage borrowed(&main, &kept, false); }
    EXPECT_EQ(kept.GetImageID(), QStringLiteral("c"));

    QString filter;
    TDraggedFileSystemFiles::SetFileChooser([&](const QString&, const QString& f) {
        filter = f;
        return QStringList();
    });
    // An empty choice stands for a cancelled dialog. The result is still a set, with no pictures
    // in it, and not a null pointer.
    auto cancelled = TDraggedFileSystemFiles::getImagesSetFromSelectionWindow(&main);
    // The chooser is static and refers to a local string, so it is taken out before the string
    // goes.
    TDraggedFileSystemFiles::SetFileChooser(nullptr);
    EXPECT_EQ(cancelled->DraggedImageCount(), 0);
    EXPECT_EQ(filter, QStringLiteral("Pictures (*.jpeg *.JPEG *.jpg *.JPG *.png *.PNG)"));
}

TEST(PictureListDrop, ThreeFilesDroppedOnTheListJoinTheProduct)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("photos"));
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    TPictureListFixture fx;
    auto main = std::make_shared<TDropMainFrame>();
    main->root = std::make_shared<TListTestRoot>(folder);
    // The list gets a frame of its own, so the fixture's data and product are passed on to it.
    // That way the drop fills the product whose pictures are counted below.
    main->data = fx.main->data;
    auto card = std::make_shared<TListTestWorkflowCard>(main.get());
    card->product = fx.product.get();
    main->setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), card);
    QScrollArea box;
    auto* list = new TKDguiVarSizeListViewImgDesignSel(main);
    list->attachToScrollArea(&box);
    list->setDropEnabled(true, true);
    box.resize(600, 400);
    box.show();
    // A feed with nothing between start and end leaves the list empty, so the three pictures
    // counted later can only come from the drop.
    list->ImageFeedStart();
    list->ImageFeedReset(TPhotoSourceGroupBy::psgb_addOrder);
    list->ImageFeedEnd();

    auto data = mimeOf({QUrl::fromLocalFile(folder + QStringLiteral("/1.jpg")),
                        QUrl::fromLocalFile(folder + QStringLiteral("/2.jpg")),
                        QUrl::fromLocalFile(folder + QStringLiteral("/3.jpg"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &drop);
    ASSERT_TRUE(list->DropTask());
    // The files are added by a task that the drop starts, so the counts mean nothing until it is
    // done.
    ASSERT_TRUE(waitFor([&] { return list->DropTask()->IsDone(); }));
    EXPECT_EQ(fx.product->used.size(), 3u);
    EXPECT_EQ(list->Root()->GetCount(), 3);
    // One autofill and one order change for three files: both happen once per drop, not once per
    // picture.
    EXPECT_EQ(card->autofills, 1);
    EXPECT_EQ(main->orderChanges.load(), 1);
    EXPECT_TRUE(main->warnings.isEmpty());

    // A remote address and a pipe: nothing added, the customer is told why.
    const QString pipe = dir.filePath(QStringLiteral("p.jpg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto refused = mimeOf({QUrl(QStringLiteral("http://example.com/a.jpg")), QUrl::fromLocalFile(pipe)});
    QDragEnterEvent refusedEnter(QPoint(10, 10), Qt::CopyAction, refused.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &refusedEnter);
    // The drag is let in although neither entry can be used. The refusal comes with the drop,
    // where the customer can be told the reason.
    EXPECT_TRUE(refusedEnter.isAccepted());
    QDropEvent refusedDrop(QPointF(10, 10), Qt::CopyAction, refused.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &refusedDrop);
    // One warning names both entries, and it is there as soon as the event returns, without
    // waiting for a task.
    ASSERT_EQ(main->warnings.size(), 1);
    EXPECT_TRUE(main->warnings[0].contains(QStringLiteral("http://example.com/a.jpg")));
    EXPECT_TRUE(main->warnings[0].contains(pipe));
    EXPECT_EQ(fx.product->used.size(), 3u);
    // Taking the list out of the box gives it back to the test, which deletes it while the frame,
    // card and fixture still exist.
    box.takeWidget();
    delete list;
}
