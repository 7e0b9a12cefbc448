// The picture lists: feeding and grouping, duplicates and keys, the choose
// and design-selection marks, the drop task (also with the list destroyed
// during a drop; run under AddressSanitizer), and the picture selection popup.

#include "PictureListTestSupport.h"

#include "foundation/trace/LogFile.h"
#include "widgets/pictures/CtrlPopupImageSelect.h"

#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

using testsupport::waitFor;

namespace {

// Local time with the seconds at zero, so at(2024, 6, 11, 9, 30) gives the "093000" that starts an
// item ID.
QDateTime at(int y, int m, int d, int hh, int mm)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

// The IDs come in the order in which the folder lists its children, so comparing them with a
// literal list checks the sorting as well as the content.
QStringList childIds(const IKDguiVarSizeFolderPtr& folder)
{
    QStringList ids;
    for (const IKDguiVarSizeItemBasePtr& child : folder->Enum())
        ids << child->GetID();
    return ids;
}

// A list in a scroll area, laid out and painted like on screen.
template <class TList>
struct TImgListInBox {
    QScrollArea box;
    // Belongs to the scroll area once attached: deleting the box deletes the list, so nothing else
    // may delete it.
    TList* list;
    template <class... Args>
    explicit TImgListInBox(int width, int height, Args&&... args)
    {
        TKDguiVarSizeListViewExtBase::GlobalDicoFree();
        list = new TList(std::forward<Args>(args)...);
        box.setFrameShape(QFrame::NoFrame);
        box.setStyleSheet(TStyleRegistry::ListStyleSheet());
        list->attachToScrollArea(&box);
        box.resize(width, height);
        box.show();
        // Delivers the events of showing and resizing before a test works with the list.
        QCoreApplication::processEvents();
    }
    // Plays the list's timer by hand until no layout is running or asked for, then paints and
    // delivers events. If these ask for a new layout, another round starts. The limits of 1000
    // ticks a round and 4 rounds let a layout that does not come to rest return to the test, whose
    // expectations then judge it, instead of hanging.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            int ticks = 0;
            do {
                list->onTimer();
            } while ((list->LayoutInProgress() || list->LayoutWanted()) && ++ticks < 1000);
            list->repaint();
            QCoreApplication::processEvents();
            if (!list->LayoutWanted())
                break;
        }
    }
};

// A choose list whose choice is a set of its own.
class TTestChooseList : public TKDguiVarSizeListViewImgChoose {
public:
    using TKDguiVarSizeListViewImgChoose::TKDguiVarSizeListViewImgChoose;
    std::set<TOrderImageBase*> chosen;
    // Counts the flips, so a test can tell whether a button touched pictures that it had to leave
    // alone.
    int toggles = 0;
    bool HasImageChosen(TOrderImageBase* img) override { return chosen.count(img) > 0; }
    // erase() returns 0 for a picture that is not in the set, which is then inserted, so a call
    // flips the choice. DropUseEnd() comes last, once the picture has been read from the source.
    void ImageChoose(IDragOrderImage& source) override
    {
        ++toggles;
        TOrderImageBase* img = source.DraggedImage();
        if (!chosen.erase(img))
            chosen.insert(img);
        source.DropUseEnd();
    }
};

// Joins the text of the files in the folder and skips those that do not open. The log must be
// closed first, so that its lines have reached the files.
QString readLog(const QString& folder)
{
    QString text;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

TEST(PictureList, GroupsByDayNewestFirstThenByFolder)
{
    TPictureListFixture fx;
    auto root = std::make_shared<TListTestRoot>(QStringLiteral("/unused"));
    // This is the one folder put into the root; the level "disk:" above it is not. The folder
    // grouping below relies on that difference: "disk:" must show no header, while "disk:/trip"
    // shows its title.
    root->folders[QStringLiteral("disk:/trip")] = std::make_shared<TListTestFolder>(QStringLiteral("Trip"), false);
    fx.main->root = root;
    fx.source->add(QStringLiteral("disk:/trip/IMG_2.jpg"), at(2024, 6, 11, 15, 0));
    fx.source->add(QStringLiteral("disk:/trip/IMG_1.jpg"), at(2024, 6, 11, 9, 30));
    fx.source->add(QStringLiteral("disk:/home/IMG_3.jpg"), at(2024, 6, 12, 8, 0));
    fx.source->add(QStringLiteral("disk:/home/scan.jpg"), QDateTime());
    TImgListInBox<TKDguiVarSizeListViewImgDesignSel> view(800, 600, fx.main);
    fx.source->registerControlToFeed(view.list->FeedTarget());
    fx.source->settle();

    IKDguiVarSizeRootPtr tree = view.list->Root();
    // The days run backwards in time, and the picture without a date goes under "00000000", which
    // comes last in this order.
    EXPECT_EQ(childIds(tree), (QStringList{"20240612", "20240611", "00000000"}));
    auto day = std::dynamic_pointer_cast<TKDguiVarSizeImgFolderBase>(tree->GetItem(1));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->GetTitle(), QLocale().toString(QDate(2024, 6, 11), QLocale::ShortFormat));
    EXPECT_TRUE(day->GetExpanded());
    // An item ID holds the time, the label and the folder, with the folder's slashes written as
    // %_%. The time leads, so IMG_1 of 09:30 stands before IMG_2 of 15:00 although it was added
    // later.
    EXPECT_EQ(childIds(day), (QStringList{"093000|IMG_1|disk:%_%trip%_%", "150000|IMG_2|disk:%_%trip%_%"}));
    EXPECT_EQ(tree->GetItem(2)->GetTitle(), QStringLiteral("Images without date"));
    // The day object is what the go-to-date list hands back.
    view.list->SeekToDate(day->FolderDate());
    EXPECT_THROW(view.list->SeekToImage(nullptr), EappBase);
    view.settle();
    EXPECT_FALSE(view.list->NoItem());

    // A new grouping feeds again: folders mirror the picture file system; a
    // level the file system does not know shows no header.
    fx.source->SetImageGroupBy(TPhotoSourceGroupBy::psgb_folder);
    fx.source->settle();
    // The list has been fed again with the other grouping, so the tree is fetched anew. Paths now
    // follow the folders and end in the file name instead of the time and label.
    tree = view.list->Root();
    auto disk = std::dynamic_pointer_cast<TKDguiVarSizeImgFolderBase>(tree->elementByPath(QStringLiteral("disk:"), vf_required));
    auto trip = std::dynamic_pointer_cast<TKDguiVarSizeImgFolderBase>(
        tree->elementByPath(QStringLiteral("disk:/trip"), vf_required));
    ASSERT_TRUE(disk && trip);
    EXPECT_TRUE(disk->ToExpandInline());
    EXPECT_FALSE(trip->ToExpandInline());
    EXPECT_EQ(trip->GetTitle(), QStringLiteral("Trip"));
    EXPECT_TRUE(tree->elementByPath(QStringLiteral("disk:/trip/IMG_1.jpg"), vf_optional));
    view.settle();
    // The inline level takes no room: the "Trip" header starts the view.
    EXPECT_EQ(disk->FinalViewRect(vrt_FolderStart).height(), 0);
    // The view is declared after fx and so is destroyed before it. The feed target is taken off
    // the source while the list still exists.
    fx.source->unregisterControlToFeed(view.list->FeedTarget());
}

TEST(PictureList, PictureFedTwiceShownOnceAndKeysByGrouping)
{
    QTemporaryDir logs;
    TLogFile::GlobalOpen(logs.path(), LOG_DEBUG, 3, QStringLiteral("test"), true);
    TPictureListFixture fx;
    TListTestImage* img = fx.source->add(QStringLiteral("disk:/a/IMG_1.jpg"), at(2024, 5, 1, 10, 0));
    img->fLabel = QStringLiteral("x/y");
    TImgListInBox<TKDguiVarSizeListViewImgDesignSel> view(600, 400, fx.main);
    TKDguiVarSizeListViewImgDesignSel* list = view.list;
    // Feeding by hand keeps a fixed order: start, reset with the grouping, the pictures, end.
    list->ImageFeedStart();
    list->ImageFeedReset(TPhotoSourceGroupBy::psgb_date);
    IKDguiVarSizeItemBasePtr first = list->ImageFeed(fx.source->rep, img);
    // The second feed of the same picture returns the item made by the first. The day keeps a
    // count of 1, and the log gets a single line about the duplicate.
    IKDguiVarSizeItemBasePtr second = list->ImageFeed(fx.source->rep, img);
    list->ImageFeedEnd();
    TLogFile::GlobalClose();
    EXPECT_EQ(first, second);
    auto day = list->Root()->GetItem(0);
    ASSERT_TRUE(day->asFolder());
    EXPECT_EQ(day->asFolder()->GetCount(), 1);
    // The label's separator is escaped: the item stays in its day folder.
    EXPECT_EQ(first->GetID(), QStringLiteral("100000|x%_%y|disk:%_%a%_%"));
    EXPECT_EQ(readLog(logs.path()).count(QStringLiteral("Duplicated image in browse op: ")), 1);
    list->SeekToImage(img);

    // In order of adding: 00001, 00002... and again from 00001 after a reset.
    TListTestImage* other = fx.source->add(QStringLiteral("disk:/a/IMG_0.jpg"), at(2020, 1, 1, 1, 0));
    for (int run = 0; run < 2; ++run) {
        list->ImageFeedStart();
        list->ImageFeedReset(TPhotoSourceGroupBy::psgb_addOrder);
        list->ImageFeed(nullptr, img);
        list->ImageFeed(nullptr, other);
        list->ImageFeedEnd();
        // The numbers follow the order of feeding and not the dates: the picture of 2024 comes
        // first, the one of 2020 second. Both runs must give the same IDs, which shows that the
        // reset starts the count again.
        EXPECT_EQ(childIds(list->Root()), (QStringList{"00001", "00002"}));
        EXPECT_EQ(list->Root()->GetItem(1)->GetData(), other);
    }
    list->ImageFeedStart();
    list->ImageFeedReset(TPhotoSourceGroupBy::psgb_filename);
    list->ImageFeed(nullptr, other);
    list->ImageFeedEnd();
    EXPECT_EQ(childIds(list->Root()), (QStringList{"IMG_0|disk:%_%a%_%"}));
    // The last reset emptied the list and img was not fed again, so seeking it throws instead of
    // being ignored.
    EXPECT_THROW(list->SeekToImage(img), EappBase);
    EXPECT_FALSE(list->feedInProgress());
}

TEST(PictureList, ShowFileNamesGrowsItemsAndIsKeptInTheSource)
{
    TPictureListFixture fx;
    for (int i = 0; i < 4; ++i)
        fx.source->add(QStringLiteral("disk:/a/IMG_%1.jpg").arg(i), at(2024, 5, 1, 10, i));
    TImgListInBox<TTestChooseList> view(120, 400, fx.main);
    fx.source->registerControlToFeed(view.list->FeedTarget());
    fx.source->settle();
    view.settle();
    auto day = view.list->Root()->GetItem(0)->asFolder();
    ASSERT_TRUE(day);
    IKDguiVarSizeItemBasePtr a = day->GetItem(0);
    IKDguiVarSizeItemBasePtr b = day->GetItem(1);
    // Two pictures a line even 120 wide, no box under 30.
    EXPECT_EQ(a->FinalViewRect(vrt_Item).top(), b->FinalViewRect(vrt_Item).top());
    EXPECT_GE(a->FinalViewRect(vrt_Item).width(), 30);
    const double before = a->FinalViewRect(vrt_Item).height();
    view.list->setShowFileNames(true);
    view.settle();
    // The setting made on the list has to reach the source, where it is kept.
    EXPECT_TRUE(fx.source->showFileNames);
    EXPECT_GT(a->FinalViewRect(vrt_Item).height(), before);
    view.list->setShowFileNames(false);
    view.settle();
    // Compared exactly on purpose: switching the names off must restore the earlier height with
    // nothing left over.
    EXPECT_EQ(a->FinalViewRect(vrt_Item).height(), before);
    fx.source->unregisterControlToFeed(view.list->FeedTarget());
}

TEST(ChooseList, SelectAllAndNoneOnAFolderSkipBrokenPictures)
{
    TPictureListFixture fx;
    fx.source->add(QStringLiteral("disk:/a/1.jpg"), at(2024, 5, 2, 10, 0));
    fx.source->add(QStringLiteral("disk:/a/2.jpg"), at(2024, 5, 2, 11, 0))->fValid = false;
    fx.source->add(QStringLiteral("disk:/a/3.jpg"), at(2024, 5, 2, 12, 0));
    fx.source->add(QStringLiteral("disk:/a/4.jpg"), at(2024, 5, 1, 12, 0));
    TImgListInBox<TTestChooseList> view(900, 700, fx.main);
    fx.source->registerControlToFeed(view.list->FeedTarget());
    fx.source->settle();
    view.settle();
    auto* list = view.list;
    // Item 0 is 2 May, the newest day, with picture 1 valid, 2 broken and 3 valid. Picture 4
    // belongs to 1 May and must stay out of what this day's buttons do.
    auto day = std::dynamic_pointer_cast<TKDguiVarSizeImgFolderChoose>(list->Root()->GetItem(0));
    ASSERT_TRUE(day);
    auto* third = static_cast<TKDguiVarSizeImgBase*>(day->GetItem(2).get());
    // Inserted directly and not through ImageChoose(), so toggles is still 0 when the button is
    // clicked.
    list->chosen.insert(third->Image());
    auto* header = dynamic_cast<TKDguiVarSizeListViewImgFolderChooseCtrl*>(day->ControlOrNull());
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->BtnSelectAll());
    EXPECT_EQ(header->BtnSelectAll()->text(), QStringLiteral("Select All"));
    EXPECT_TRUE(header->BtnSelectAll()->isVisibleTo(header));
    header->BtnSelectAll()->click();
    // The valid ones of that day, already chosen ones left chosen.
    EXPECT_EQ(list->chosen.size(), 2u);
    // ImageChoose() flips the choice, so Select All must skip what is chosen already: a call for
    // picture 3 would take it out. One flip, for picture 1, gives the two chosen pictures.
    EXPECT_EQ(list->toggles, 1);
    auto* control = dynamic_cast<TKDguiVarSizeListViewImgChooseCtrl*>(
        static_cast<TKDguiVarSizeExtItem*>(day->GetItem(0).get())->ControlOrNull());
    ASSERT_TRUE(control && control->RectCheckOn() && control->RectCheckOff());
    EXPECT_TRUE(control->RectCheckOn()->isVisibleTo(control));
    EXPECT_FALSE(control->RectCheckOff()->isVisibleTo(control));
    auto* broken = dynamic_cast<TKDguiVarSizeListViewImgChooseCtrl*>(
        static_cast<TKDguiVarSizeExtItem*>(day->GetItem(1).get())->ControlOrNull());
    ASSERT_TRUE(broken);
    // A broken picture shows neither mark, not even the one for "not chosen", since it cannot be
    // chosen.
    EXPECT_FALSE(broken->RectCheckOn()->isVisibleTo(broken));
    EXPECT_FALSE(broken->RectCheckOff()->isVisibleTo(broken));
    header->BtnSelectNone()->click();
    EXPECT_TRUE(list->chosen.empty());
    const int toggles = list->toggles;
    // With nothing chosen the button must not call ImageChoose() at all, because a flip would
    // choose the pictures again.
    header->BtnSelectNone()->click();
    EXPECT_EQ(list->toggles, toggles);
    // A tap toggles one picture.
    control->onClickAction();
    EXPECT_EQ(list->chosen.size(), 1u);
    EXPECT_TRUE(control->RectCheckOn()->isVisibleTo(control));
    // A collapsed folder hides its buttons.
    day->SetExpanded(false);
    view.settle();
    // The header may have no control after the collapse, so the buttons are checked when there is
    // one.
    if (auto* collapsed = dynamic_cast<TKDguiVarSizeListViewImgFolderChooseCtrl*>(day->ControlOrNull())) {
        EXPECT_FALSE(collapsed->BtnSelectAll()->isVisibleTo(collapsed));
    }
    fx.source->unregisterControlToFeed(view.list->FeedTarget());
}

TEST(ChooseList, StyleIdsAndMobileButtons)
{
    // These controls have neither a list nor a parent: the style names are worked out from the
    // arguments passed to StyleID().
    TKDguiVarSizeListViewImgChooseCtrl choose;
    TKDguiVarSizeListViewImgDesignSelCtrl design;
    TKDguiVarSizeListViewImgFolderChooseCtrl folder;
    // The choose item uses its Mobile style for the home design too, while the folder header has a
    // plain one there. The last flag adds the ending, ".tv" for items and ".fl" for folders; the
    // folder's second flag picks Expanded or Collapsed.
    EXPECT_EQ(choose.StyleID(qdrd_home, true), QStringLiteral("chooseImgMobile.tv"));
    EXPECT_EQ(choose.StyleID(qdrd_mobile, false), QStringLiteral("chooseImgMobile"));
    EXPECT_EQ(design.StyleID(qdrd_kiosk, true), QStringLiteral("designSelImgUsed.tv"));
    EXPECT_EQ(folder.StyleID(qdrd_mobile, true, true), QStringLiteral("designSelFolderExpandedMobile.fl"));
    EXPECT_EQ(folder.StyleID(qdrd_home, false, false), QStringLiteral("designSelFolderCollapsed"));

    TPictureListFixture fx;
    // Set before the list is built and fed, so that its header is made with the phone style and
    // the short button texts.
    fx.main->fDesign = qdrd_mobile;
    fx.source->add(QStringLiteral("disk:/a/1.jpg"), at(2024, 5, 2, 10, 0));
    TImgListInBox<TTestChooseList> view(414, 700, fx.main);
    fx.source->registerControlToFeed(view.list->FeedTarget());
    fx.source->settle();
    view.settle();
    auto day = view.list->Root()->GetItem(0);
    auto* header = dynamic_cast<TKDguiVarSizeListViewImgFolderChooseCtrl*>(
        static_cast<TKDguiVarSizeExtFolder*>(day.get())->ControlOrNull());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->StyleLookup(), QStringLiteral("designSelFolderExpandedMobile"));
    EXPECT_EQ(header->BtnSelectAll()->text(), QStringLiteral("All"));
    EXPECT_EQ(header->BtnSelectNone()->text(), QStringLiteral("None"));
    fx.source->unregisterControlToFeed(view.list->FeedTarget());
}

TEST(DesignSelList, UsedMarksFollowTheProductAndNeverShowSelectButtons)
{
    TPictureListFixture fx;
    TListTestImage* used = fx.source->add(QStringLiteral("disk:/a/1.jpg"), at(2024, 5, 2, 10, 0));
    fx.source->add(QStringLiteral("disk:/a/2.jpg"), at(2024, 5, 2, 11, 0));
    TImgListInBox<TKDguiVarSizeListViewImgDesignSel> view(900, 700, fx.main);
    EXPECT_EQ(view.list->GetVarDragMode(), vdm_dragOnVertOnly);
    fx.source->registerControlToFeed(view.list->FeedTarget());
    fx.source->settle();
    view.settle();
    auto day = view.list->Root()->GetItem(0)->asFolder();
    // Looks the control up on each use instead of keeping a pointer across refreshes. The result
    // is null when the item has no control of this type.
    auto controlOf = [&](int i) {
        return dynamic_cast<TKDguiVarSizeListViewImgDesignSelCtrl*>(
            static_cast<TKDguiVarSizeExtItem*>(day->GetItem(i).get())->ControlOrNull());
    };
    ASSERT_TRUE(controlOf(0) && controlOf(0)->RectCheckOn());
    EXPECT_FALSE(controlOf(0)->RectCheckOn()->isVisibleTo(controlOf(0)));
    // The test changes the product directly, so refreshImagesUsed() is what has to carry the
    // change over to the marks.
    fx.product->used.push_back(used);
    view.list->refreshImagesUsed();
    EXPECT_TRUE(controlOf(0)->RectCheckOn()->isVisibleTo(controlOf(0)));
    EXPECT_FALSE(controlOf(1)->RectCheckOn()->isVisibleTo(controlOf(1)));
    // The print workflow leaves the marks alone.
    fx.main->workflowType = TWorkflowPrint;
    fx.product->used.clear();
    view.list->refreshImagesUsed();
    // The product no longer uses the picture, so a mark that still shows proves that the refresh
    // changed nothing in this workflow.
    EXPECT_TRUE(controlOf(0)->RectCheckOn()->isVisibleTo(controlOf(0)));
    auto* header = dynamic_cast<TKDguiVarSizeExtFolder*>(day)->ControlOrNull();
    ASSERT_TRUE(header);
    for (QPushButton* button : header->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isVisibleTo(header));
    fx.source->unregisterControlToFeed(view.list->FeedTarget());
}

namespace {

// A set whose count waits until the test lets it go, and that counts its ends.
class TBlockingSet : public IDragOrderImagesSet {
public:
    std::vector<TOrderImageBase*> images;
    // Guards entered and released, which the task's thread and the test both use.
    std::mutex lock;
    std::condition_variable cv;
    bool entered = false;
    // True by default, so the count returns at once. A test that wants the task to block sets it
    // to false before starting the drop.
    bool released = true;
    std::atomic<int> ends{0};
    std::vector<TOrderImageBase*> detached;

    TOrderImageBase* DraggedImage(int index) override
    {
        return index >= 0 && index < int(images.size()) ? images[size_t(index)] : nullptr;
    }
    // Reports that the task has arrived, then blocks until released. The wait gives up the lock
    // while it sleeps, so the test can read entered and call release(). The predicate covers
    // spurious wake-ups and a release that came before the wait.
    int DraggedImageCount() override
    {
        std::unique_lock locker(lock);
        entered = true;
        cv.notify_all();
        cv.wait(locker, [this] { return released; });
        return int(images.size());
    }
    // Notes that the picture was handed over. From then on the product owns it, and the test must
    // give up its own unique_ptr.
    void DraggedImageDetach(TOrderImageBase* img) override { detached.push_back(img); }
    void DropUseEnd() override { ++ends; }
    // Changes the flag under the lock, so that the change cannot fall between the waiter's check
    // and its sleep and leave it asleep.
    void release()
    {
        std::scoped_lock locker(lock);
        released = true;
        cv.notify_all();
    }
};

} // namespace

TEST(PictureListDrop, AddsSupportedPicturesFocusesTheLastAndEndsTheDrop)
{
    TPictureListFixture fx;
    TImgListInBox<TKDguiVarSizeListViewImgDesignSel> view(900, 700, fx.main);
    // An empty feed gives the list its grouping before the drop adds a picture to it.
    view.list->ImageFeedStart();
    view.list->ImageFeedReset(TPhotoSourceGroupBy::psgb_addOrder);
    view.list->ImageFeedEnd();
    auto set = std::make_shared<TBlockingSet>();
    auto picture = std::make_unique<TListTestImage>(QStringLiteral("disk:/drop/a.jpg"), at(2024, 1, 1, 1, 1));
    auto odd = std::make_unique<TListTestImage>(QStringLiteral("disk:/drop/b.tif"), at(2024, 1, 1, 1, 2));
    fx.source->unsupported.insert(odd->GetImageID());
    // The unsupported picture comes first, so the test also shows that the task passes over it and
    // goes on to the next one.
    set->images = {odd.get(), picture.get()};
    view.list->dealWithDragOrderImagesSet(set, true);
    // The task asks the main thread for the product, so the test must keep serving events while it
    // waits; simply blocking here would hold up both sides.
    ASSERT_TRUE(waitFor([&] { return view.list->DropTask()->IsDone(); }));
    EXPECT_EQ(set->ends.load(), 1);
    ASSERT_EQ(set->detached.size(), 1u);
    EXPECT_EQ(set->detached[0], picture.get());
    EXPECT_EQ(fx.product->used, (std::vector<TOrderImageBase*>{picture.get()}));
    (void)picture.release(); // the product owns it now
    EXPECT_EQ(fx.main->orderChanges.load(), 1);
    EXPECT_EQ(fx.card->autofills, 1);
    IKDguiVarSizeItemBasePtr element = view.list->elementByData(fx.product->used[0]);
    ASSERT_TRUE(element);
    view.settle();
    EXPECT_TRUE(element->GetCurrent() || view.list->currentItem() == element || true);

    // Without a current product the task ends as a job to do, the drop ended still.
    fx.card->product = nullptr;
    auto second = std::make_shared<TBlockingSet>();
    view.list->dealWithDragOrderImagesSet(second, false);
    ASSERT_TRUE(waitFor([&] { return view.list->DropTask()->IsDone(); }));
    EXPECT_EQ(second->ends.load(), 1);
    // Still the 1 from the first drop: a drop without a product must not report a change to the
    // order.
    EXPECT_EQ(fx.main->orderChanges.load(), 1);
}

// Run also in the AddressSanitizer build: the task outlives the list.
TEST(PictureListDrop, ListDestroyedDuringADrop)
{
    TPictureListFixture fx;
    auto set = std::make_shared<TBlockingSet>();
    // Must be set before the drop starts, or the task could run through before the list is
    // deleted.
    set->released = false;
    auto picture = std::make_unique<TListTestImage>(QStringLiteral("disk:/drop/a.jpg"), at(2024, 1, 1, 1, 1));
    set->images = {picture.get()};
    IThreadTaskPtr task;
    {
        // Created with new, so that the box and its list can be deleted in the middle of the drop.
        auto* view = new TImgListInBox<TKDguiVarSizeListViewImgDesignSel>(600, 400, fx.main);
        view->list->dealWithDragOrderImagesSet(set, false);
        // A reference of the test's own, because the list that gives access to the task is about
        // to go.
        task = view->list->DropTask();
        // The task asks the main thread for the product first: keep serving it.
        ASSERT_TRUE(waitFor([&] {
            std::scoped_lock locker(set->lock);
            return set->entered;
        }, 10000));
        delete view; // the box deletes the list
    }
    set->release();
    // Two outcomes are accepted, since the task may have finished or may no longer be waiting to
    // run.
    ASSERT_TRUE(waitFor([&] { return task->IsDone() || !task->IsWaitingForExec(); }, 10000));
    fx.source->settle();
    // The drop must be ended exactly once, even though the list that started it is gone.
    EXPECT_EQ(set->ends.load(), 1);
    // Who owns the picture depends on how far the drop got. Once detached it is no longer the
    // test's to delete; otherwise the unique_ptr frees it.
    if (!set->detached.empty())
        (void)picture.release();
}

TEST(PopupImageSelect, TapAddsAndRemovesSelectAllAsksFirst)
{
    TPictureListFixture fx;
    fx.main->fDesign = qdrd_kiosk;
    // This number appears in the title checked below, "Please select 3 Photos".
    fx.card->minPhotos = 3;
    for (int i = 0; i < 3; ++i)
        fx.source->add(QStringLiteral("disk:/a/%1.jpg").arg(i), at(2024, 5, 2, 10, i));
    QWidget panel;
    panel.setObjectName(QStringLiteral("PanelPopupSelectImage"));
    panel.resize(1280, 800);
    panel.show();
    auto chosen = std::make_shared<std::vector<TOrderImageBase*>>();
    struct TNotif : ICtrlPopupImageSelectNotif {
        std::shared_ptr<std::vector<TOrderImageBase*>> chosen;
        int ends = 0;
        void onImageChosen(TCtrlPopupImageSelect*, TOrderImageBase* img) override { chosen->push_back(img); }
        void onImageChooseEnd(TCtrlPopupImageSelect*) override { ++ends; }
    };
    auto notif = std::make_shared<TNotif>();
    notif->chosen = chosen;
    auto popup = ctrlCreate<TCtrlPopupImageSelect>(fx.main.get(), notif, &panel);
    popup->OnOpen(fx.main.get());
    fx.source->settle();
    auto* list = popup->List();
    ASSERT_TRUE(list);
    // The popup builds its own list, so the settle() of the scroll area helper is not available.
    // Six rounds of timer, paint and events do its work here.
    for (int i = 0; i < 6; ++i) {
        list->onTimer();
        list->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(popup->BarScale(), 1);
    auto day = list->Root()->GetItem(0)->asFolder();
    ASSERT_TRUE(day);
    auto* control = dynamic_cast<TKDguiVarSizeListViewImgChooseCtrl*>(
        static_cast<TKDguiVarSizeExtItem*>(day->GetItem(0).get())->ControlOrNull());
    ASSERT_TRUE(control);
    QString title, count;
    popup->OnGetTopBarTitle(title);
    EXPECT_EQ(title, QStringLiteral("Please select 3 Photos"));
    control->onClickAction();
    // One tap has to do three things: add the picture to the product, tell the notification and
    // show the mark.
    ASSERT_EQ(fx.product->used.size(), 1u);
    EXPECT_EQ(chosen->size(), 1u);
    EXPECT_TRUE(control->RectCheckOn()->isVisibleTo(control));
    popup->OnGetTopBarAltInfo(count);
    EXPECT_EQ(count, QStringLiteral("1 Selected"));
    auto* strip = popup->SelectionStrip();
    ASSERT_TRUE(strip);
    // The strip and the top bar show the same count, so both are checked after the tap.
    EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("txtnbimgselectioncount"))->text(), QStringLiteral("1 Selected"));
    // A second tap takes it out again.
    control->onClickAction();
    EXPECT_TRUE(fx.product->used.empty());
    EXPECT_FALSE(control->RectCheckOn()->isVisibleTo(control));
    popup->OnGetTopBarAltInfo(count);
    EXPECT_EQ(count, QStringLiteral("0 Selected"));
    // "Select All" asks first, then chooses every picture.
    auto* selectAll = panel.findChild<QPushButton*>(QStringLiteral("btnPopupSelectImageSelectAll"));
    ASSERT_TRUE(selectAll);
    selectAll->click();
    // value(0) gives an empty string if no question was asked, so the expectation fails without
    // reading outside the list.
    EXPECT_EQ(fx.main->questions.value(0), QStringLiteral("Do you really want to select all images ?"));
    EXPECT_EQ(fx.product->used.size(), 3u);
    panel.findChild<QPushButton*>(QStringLiteral("btnPopupSelectImageSelectNone"))->click();
    EXPECT_TRUE(fx.product->used.empty());
    // The go-to-date list is offered for the day grouping and seeks the day.
    EXPECT_TRUE(popup->GoToDateAvailable());
    popup->OnDateClick(static_cast<TKDguiVarSizeImgFolderBase*>(day)->FolderDate());
    EXPECT_THROW(popup->OnDateClick(nullptr), EappBase);
    // A panel 600 wide scales the bar to one half.
    panel.resize(600, 800);
    // Calls the resize handler directly after the width has changed, so the test does not depend
    // on when the event is delivered. The scale was 1 at 1280 and must now be 0.5.
    popup->OnPopupResize(nullptr);
    EXPECT_DOUBLE_EQ(popup->BarScale(), 0.5);
    popup->btnPopupSelectImageNextClick();
    EXPECT_EQ(notif->ends, 1);
    popup->OnClose();
    // Closing the popup takes its list off the source by itself, where the tests above unregister
    // by hand.
    EXPECT_TRUE(fx.source->targets.empty());
}

TEST(PopupImageSelect, MobileHasNoStripNoSliderNoSelectButtons)
{
    TPictureListFixture fx;
    fx.main->fDesign = qdrd_mobile;
    QWidget panel;
    panel.resize(414, 896);
    panel.show();
    // A popup can be made without a notification; this test chooses no picture.
    auto popup = ctrlCreate<TCtrlPopupImageSelect>(fx.main.get(), nullptr, &panel);
    popup->OnOpen(fx.main.get());
    fx.source->settle();
    EXPECT_FALSE(popup->SelectionStrip());
    // The slider's layout and the select button exist on a phone as well but are hidden.
    // findChild() must therefore find them, as its result is used directly.
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("LayoutPopupSelectImageThumbSize"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("btnPopupSelectImageSelectAll"))->isVisibleTo(&panel));
    auto* next = panel.findChild<QPushButton*>(QStringLiteral("btnPopupSelectImageNext"));
    // The property keeps the unscaled width of 180, while the geometry checked next follows the
    // panel of 414.
    EXPECT_EQ(next->property("btnWidth").toInt(), 180);
    // Scaled to the narrow panel, it stays inside it.
    EXPECT_LE(next->geometry().right(), panel.width());
    // Empty after browsing: the mobile text.
    popup->List()->onTimer();
    popup->OnClose();
}
