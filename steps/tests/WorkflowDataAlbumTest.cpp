/*
 * Drives the album workflow data object through whole books built on the test catalog, and checks
 * the resulting pages, frames, pictures and backgrounds. A test has newBook make a book current,
 * may set a page count, a mode or a random seed, then has the book built and reads its page list.
 * These settings have to come before the build, and a book already built needs a reset before it
 * is built again. In the page lists the first two and last two entries belong to the cover, so the
 * inner pages start at index 2. Frames count as filled by the workflow's own frameFillable and
 * frameEmpty rules.
 */
#include "StepsTestSupport.h"

#include "order/albums/AlbumRandom.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/BitmapTaskServices.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pricing/ProductPrice.h"
#include "steps/albums/AlbumsInfo.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {
// Stands in for a real task queue where drawing code needs a current one. A call given to it is
// dropped and gets a null task back, so no work moves to another thread.
class TTestQueue : public TThreadTaskQueueBase {
public:
    IThreadTaskPtr AddCall(const TThreadProc&, TAttachedData, bool) override { return nullptr; }
    bool hasHighPriorityTasks() override { return false; }
    bool highPriorityTaskAdd(const IThreadTaskPtr&) override { return false; }
    QString DebugLabel() const override { return QStringLiteral("TTestQueue(steps)"); }
};

// A frame must pass both tests to count, so a frame that users cannot fill adds nothing even when
// it holds an image.
int framesWithPicture(TCustomizedPageBase* page)
{
    int count = 0;
    for (TCustomizedFrame* frame : *page->FramesList())
        if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
            ++count;
    return count;
}
} // namespace

// Holds the album workflow object beside the catalog fixture's steps and order, with helpers to
// prepare a book and to measure its backgrounds.
class WorkflowDataAlbumTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so without this check
        // the code below would go on with a fixture half set up.
        if (HasFatalFailure())
            return;
        album = WorkflowDataAlbum(steps.get());
    }
    void TearDown() override
    {
        // The album object was obtained from steps, so this reference goes while the base fixture
        // is still up.
        album.reset();
        StepsCatalogTest::TearDown();
    }

    // The book of that shop id made current with its default range and the pictures.
    TAlbumProduct* newBook(int albumId, const std::vector<TOrderImageBase*>& photos)
    {
        // The id must be one of the offer's, such as 701 or 702, because the match is used right
        // after the loop.
        TChoiceAlbumProduct* chosen = nullptr;
        for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList())
            if (choice->fAlbum->AlbumPhotographeId() == albumId)
                chosen = choice;
        TAlbumProduct* book = order->AlbumProductAdd(chosen->fAlbum, 1);
        for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        for (TOrderImageBase* img : photos)
            adopt(book->ImageUsedAdd(img));
        // The book becomes the current one after its range and pictures are in place, so the
        // workflow sees it complete.
        album->setCurrentAlbumProduct(book);
        return book;
    }
    // Counts the pages per background id and returns the counts in ascending order, since QHash
    // gives its values in no fixed order. Covers and pages without a background are left out. An
    // unused background gives no entry, so the length of the list also tells how many were used.
    static QList<int> backgroundUses(TAlbumProduct* book)
    {
        QHash<int, int> uses;
        for (TCustomizedPageBase* page : *book->GetPagesList())
            if (auto* inner = dynamic_cast<TCustomizedAlbumPage*>(page); inner && inner->BgAlbum())
                ++uses[inner->BgAlbum()->Id()];
        QList<int> counts = uses.values();
        std::sort(counts.begin(), counts.end());
        return counts;
    }

    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
};

TEST_F(WorkflowDataAlbumTest, OfferWithPricesAndRanges)
{
    TOwnerList<TChoiceAlbumProduct>& offer = album->getChoiceAlbumProductList();
    ASSERT_EQ(offer.Count(), 2);
    EXPECT_EQ(offer[0]->fAlbum->AlbumPhotographeId(), 701);
    EXPECT_DOUBLE_EQ(offer[0]->fPrice->Cout(), 34.9);
    ASSERT_EQ(offer[1]->fChoiceBackgroundRangeList.size(), 1);
    EXPECT_TRUE(offer[1]->fChoiceBackgroundRangeList.first().fIsDefault);
    // getMinPrice fills the object passed in. The expected 24.9 lies below the 34.9 of the first
    // offer, so the lowest price has to be found across the offer.
    TProductPrice from;
    album->getMinPrice(from);
    EXPECT_EQ(from.qty, 1);
    EXPECT_EQ(from.price, Currency::fromDouble(24.9));
}

// Page counts from the pictures: per page the largest model (3 frames for
// the square book), clamped to the book's limits, even for double-sided books.
TEST_F(WorkflowDataAlbumTest, PageCountFromPictures)
{
    // The book starts without pictures because setPictures fills the available list itself.
    TAlbumProduct* book = newBook(701, {});
    auto setPictures = [&](int count, bool forgetAsked = true) {
        book->ImgsAvailableList()->Clear();
        // The same example picture is added again and again: the calculation needs the number of
        // entries, not different pictures.
        for (int i = 0; i < count; ++i)
            book->ImgsAvailableList()->Add(steps->fDropExample);
        // -1 drops a page count asked for earlier, so that the calculation starts from the
        // pictures alone. Passing false keeps the earlier value in play.
        if (forgetAsked)
            album->SetNbPagesForBuid(-1);
        album->calcNbPagesAutoForBuild();
    };
    // One row gives the frame mode, the number of pictures, the book's maximum and the expected
    // page count. With three frames a page, 25 pictures need 9 pages and are raised to 24, while
    // 100 need 34.
    struct TCase {
        TAlbumProduct::TAlbumFramesPerPage mode;
        int pictures;
        int maximum;
        int pages;
    } cases[] = {
        {TAlbumProduct::afpp_multi, 25, 60, 24}, // 9 pages, raised to the minimum
        {TAlbumProduct::afpp_multi, 100, 60, 34}, // 34
        {TAlbumProduct::afpp_one, 41, 60, 42},   // odd: the next even count
        {TAlbumProduct::afpp_one, 130, 60, 60},  // the maximum
        {TAlbumProduct::afpp_one, 41, 41, 41},   // an odd maximum stays
        {TAlbumProduct::afpp_none, 130, 60, 24}, // blank pages: the minimum
    };
    for (const TCase& c : cases) {
        // The limit is written to the book's album and outlasts the row, so each row sets its own.
        book->Album()->SetNombrePagesMaxi(c.maximum);
        album->SetNbFramesPerPage(c.mode);
        setPictures(c.pictures);
        EXPECT_EQ(album->GetNbPagesForBuid(), c.pages) << c.pictures << " pictures, mode " << int(c.mode);
    }
    book->Album()->SetNombrePagesMaxi(60);
    // The slider put on the automatic value counts as not asked.
    album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
    setPictures(100);
    album->SetNbPagesForBuid(34);
    // 130 pictures at three a page need 44 pages. Getting 44 shows that the 34 set just before,
    // equal to the automatic value for 100 pictures, was not held as a wish.
    setPictures(130, false);
    EXPECT_EQ(album->GetNbPagesForBuid(), 44);
}

// A 20-page book from 30 pictures: covers, 20 inner pages with the range's
// backgrounds spread evenly, every picture placed once inside; the same book
// rebuilt with one photo per page.
TEST_F(WorkflowDataAlbumTest, BuildTwentyPageBookThenRebuildOnePhotoPerPage)
{
    TAlbumProduct* book = newBook(702, samplePictures(30));
    album->BuildAlbumIfEmpty();
    const TCustomizedPageArcList pages = book->GetPagesList();
    // 20 inner pages plus two cover pages at each end, so the inner ones are at index 2 to 21.
    ASSERT_EQ(pages->Count(), 24);
    // Page numbers start at 1 and include the cover pages.
    for (int i = 0; i < pages->Count(); ++i)
        EXPECT_EQ(pages->GetItem(i)->PageNum(), i + 1);
    EXPECT_NE(dynamic_cast<TCustomizedAlbumCover*>(pages->GetItem(0)), nullptr);
    EXPECT_NE(dynamic_cast<TCustomizedAlbumCover*>(pages->GetItem(23)), nullptr);
    // Three backgrounds over 20 pages: 6, 7 and 7 uses.
    EXPECT_EQ(backgroundUses(book), (QList<int>{6, 7, 7}));
    // The set counts different pictures and framesInside counts filled frames. Both must reach 30:
    // a picture placed twice would raise the second without the first.
    QSet<TOrderImageBase*> inside;
    int framesInside = 0;
    for (int i = 2; i < 22; ++i) {
        framesInside += framesWithPicture(pages->GetItem(i));
        for (TCustomizedFrame* frame : *pages->GetItem(i)->FramesList())
            if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
                inside.insert(frame->GetImage());
    }
    EXPECT_EQ(framesInside, 30);
    EXPECT_EQ(inside.size(), 30);
    // The 30 pictures are all inside already, so the one on the front cover is a second use of one
    // of them.
    EXPECT_EQ(framesWithPicture(pages->GetItem(0)), 1);

    // The reset has to come first, so that BuildAlbumIfEmpty lays the book out again in the new
    // mode.
    album->AlbumBuildReset();
    album->SetNbFramesPerPage(TAlbumProduct::afpp_one);
    album->BuildAlbumIfEmpty();
    const TCustomizedPageArcList rebuilt = book->GetPagesList();
    ASSERT_EQ(rebuilt->Count(), 34); // 30 inner pages
    for (int i = 2; i < 32; ++i)
        EXPECT_EQ(framesWithPicture(rebuilt->GetItem(i)), 1) << "page " << i + 1;
}

// The seed of a preview gives the same page models again.
TEST_F(WorkflowDataAlbumTest, SameSeedSameBook)
{
    TAlbumProduct* book = newBook(701, samplePictures(12));
    // Records the frame rectangles page by page, covers included. Pictures are not compared, just
    // the layout.
    auto layout = [&]() {
        QList<QList<QRectF>> seen;
        for (TCustomizedPageBase* page : *book->GetPagesList()) {
            QList<QRectF> frames;
            for (TCustomizedFrame* frame : *page->FramesList())
                frames << frame->RectInMm();
            seen << frames;
        }
        return seen;
    };
    album->SetRandomSeedMem(4242);
    album->BuildAlbumIfEmpty();
    // The rectangles are copied out here because the reset and second build replace the layout
    // they came from.
    const QList<QList<QRectF>> first = layout();
    album->AlbumBuildReset();
    // The seed is given again so that the second build draws from the same starting point as the
    // first.
    album->SetRandomSeedMem(4242);
    album->BuildAlbumIfEmpty();
    EXPECT_EQ(layout(), first);
}

// A new theme spreads its backgrounds evenly; autofill fills the covers
// from the first pictures, then the inner pages from the first again.
TEST_F(WorkflowDataAlbumTest, NewThemeAndAutofillCoverThenInside)
{
    std::vector<TOrderImageBase*> photos = samplePictures(10);
    TAlbumProduct* book = newBook(701, photos);
    // Fixes 24 inner pages, so that four backgrounds come out at exactly 6 uses each.
    album->SetNbPagesForBuid(24);
    album->BuildAlbumIfEmpty();
    EXPECT_TRUE(album->ChangeBackgroundsIfNotEmpty());
    EXPECT_EQ(backgroundUses(book), (QList<int>{6, 6, 6, 6}));

    album->removeAllPhotos();
    // The page itself must survive the removal, as autofill needs its frames to put pictures back.
    EXPECT_EQ(framesWithPicture(book->GetPagesList()->GetItem(2)), 0);
    album->autofillUserFrames(true);
    TCustomizedPageBase* cover = book->GetPagesList()->GetItem(0);
    TCustomizedPageBase* firstInner = book->GetPagesList()->GetItem(2);
    EXPECT_EQ(framesWithPicture(cover), 1);
    // A set is enough here: the first picture has to be on the page, whichever frame takes it.
    QSet<TOrderImageBase*> onFirst;
    for (TCustomizedFrame* frame : *firstInner->FramesList())
        if (TWorkflowDataProductBase::frameFillable(frame))
            onFirst.insert(frame->GetImage());
    EXPECT_TRUE(onFirst.contains(photos[0]));
}

// Moving a page keeps its pictures; a single-sided book keeps its content on
// odd pages with blank backs between them.
TEST_F(WorkflowDataAlbumTest, SingleSidedBookKeepsBlankBacksWhenPagesMove)
{
    TAlbumProduct* book = newBook(702, samplePictures(8));
    book->Album()->SetRectoVerso(false);
    // The minimum is lowered before the build, so that the 4 pages asked for next are within the
    // book's limits.
    book->Album()->SetNombrePagesMini(4);
    album->SetNbPagesForBuid(4);
    album->BuildAlbumIfEmpty();
    const TCustomizedPageArcList pages = book->GetPagesList();
    // Four content pages with a blank back each make 8 inner pages, between two cover pages at
    // either end.
    ASSERT_EQ(pages->Count(), 2 + 8 + 2);
    // An inner page without a background counts as blank. A cover fails the cast and gives false.
    auto blankAt = [&](int index) {
        auto* inner = dynamic_cast<TCustomizedAlbumPage*>(pages->GetItem(index));
        return inner && !inner->BgAlbum();
    };
    // Indexes start at 0 and page numbers at 1, so index 2 is page 3 and carries content, and
    // index 3 is its blank back.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(blankAt(i), i % 2 == 1) << "page " << i + 1;

    // The pointer is kept across the move, so the checks below follow this same page object
    // wherever it ends up.
    TCustomizedPageBase* moved = pages->GetItem(2);
    QList<TOrderImageBase*> pictures;
    for (TCustomizedFrame* frame : *moved->FramesList())
        pictures << frame->GetImage();
    // Simply swapping the two would leave the blank page at index 2 and content at index 3. The
    // alternation must hold again afterwards, with no page added or lost.
    album->MovePage(2, 3); // content page 3 behind its blank back
    ASSERT_EQ(pages->Count(), 12);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(blankAt(i), i % 2 == 1) << "page " << i + 1 << " after the move";
    QList<TOrderImageBase*> after;
    for (TCustomizedFrame* frame : *moved->FramesList())
        after << frame->GetImage();
    EXPECT_EQ(after, pictures);
    EXPECT_EQ(moved->PageNum() % 2, 1);
}

// Another page model on a page with pictures keeps as many as it has frames,
// orientation first; the pictures stay the order's.
TEST_F(WorkflowDataAlbumTest, ApplyPageModelKeepsPictures)
{
    TAlbumProduct* book = newBook(701, samplePictures(9));
    album->SetNbPagesForBuid(24);
    album->BuildAlbumIfEmpty();
    TAlbumSize* size = TAlbumsInfo::albumSizeOf(steps.get(), book);
    PageModeleQDR* three = nullptr;
    PageModeleQDR* two = nullptr;
    // Finds one model with three frames and one with two; when several match, the last in the list
    // is taken.
    for (PageModeleQDR* model : size->PageModelList()) {
        if (model->Cadres().Count() == 3)
            three = model;
        if (model->Cadres().Count() == 2)
            two = model;
    }
    ASSERT_TRUE(three && two);
    TCustomizedPageBase* page = book->GetPagesList()->GetItem(3);
    auto info = album->albumsInfo();
    info->ApplyPageModel(book, page, three);
    // Filling starts from the first available picture, and the three-frame model is applied
    // beforehand so that there are three frames to fill.
    int next = 0;
    info->setImgInPageFrames(book, page, book->ImgsAvailableList()->Count(), next);
    EXPECT_EQ(framesWithPicture(page), 3);
    // Three pictures meet two frames here, so two stay on the page and one leaves it.
    info->ApplyPageModel(book, page, two);
    EXPECT_EQ(framesWithPicture(page), 2);
    for (TCustomizedFrame* frame : *page->FramesList())
        if (frame->TypeFrame() == TTypeFrame::FrameFromModel) {
            EXPECT_TRUE(book->IsImageUsed(frame->GetImage()));
        }
    EXPECT_THROW(info->ApplyPageModel(book, page, nullptr), EappBase);
}

// The preview book of a size tile is built and renders: its inner page
// shows the preview picture in its model's frame.
TEST_F(WorkflowDataAlbumTest, PreviewBookRenders)
{
    auto previewPicture = std::make_shared<TOrderImageFile>(
        QStringLiteral("demo:/red"), picture(QStringLiteral("red"), 120, 120, Qt::red));
    // The provider is shared by the whole class and this lambda refers to a local variable, so it
    // has to be cleared before the test ends. It gives one picture at index 0, advances the index,
    // then returns null. keepAlive shares ownership of the picture behind the raw pointer.
    TWorkflowDataProductBase::PreviewImageProvider = [&](IMainFrame*, int& index,
                                                         std::shared_ptr<void>& keepAlive) -> TOrderImageBase* {
        if (index > 0)
            return nullptr;
        ++index;
        keepAlive = previewPicture;
        return previewPicture.get();
    };
    auto cache = std::make_shared<TOrderBitmapCache>(steps.get());
    steps->SetBitmapCache(cache);
    TTestQueue queue;
    {
        // The caller owns the preview book. The enclosing block destroys it before the bitmap
        // cache is detached and cleared.
        std::unique_ptr<TAlbumProduct> preview = album->getPreview(album->getChoiceAlbumProductList()[0]);
        ASSERT_EQ(preview->GetPagesList()->Count(), 6);
        // The preview must not show up among the order's albums.
        EXPECT_EQ(order->GetAlbumProducts().size(), 0);
        TCustomizedPageBase* inner = preview->GetPagesList()->GetItem(2);
        TCustomizedFrame* photoFrame = nullptr;
        for (TCustomizedFrame* frame : *inner->FramesList())
            if (frame->GetImage() == previewPicture.get())
                photoFrame = frame;
        ASSERT_NE(photoFrame, nullptr);

        // Makes the stub the current queue while the scope lives; the page is then drawn by a
        // direct call on this thread.
        TBitmapBuildTaskScope scope(&queue, {});
        QImage surface;
        std::unique_ptr<TQDRbitmap> bitmap;
        inner->onAsyncBitmapBuild(steps.get(), 400, 400, obm_sizeMax, surface, bitmap);
        ASSERT_TRUE(bitmap);
        const QImage img = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(img.size(), QSize(400, 400)); // a 200 x 200 mm page
        const QRectF mm = photoFrame->RectInMm();
        // 400 pixels for 200 mm are 2 pixels per mm, hence the factor 2: a frame centred at 100 mm
        // is read at pixel 200.
        const QColor centre = img.pixelColor(int(mm.center().x() * 2), int(mm.center().y() * 2));
        EXPECT_EQ(centre, QColor(Qt::red));
        // Pixel 4 is 2 mm from the page's edge, a spot expected to lie outside the photo frame.
        EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::white)); // the background
    }
    steps->SetBitmapCache(nullptr);
    cache->ClearAll();
    TWorkflowDataProductBase::PreviewImageProvider = nullptr;
}

// Ten landscape pictures over four inner pages with models of 1 to 4
// frames: 2.5 frames a page, so the pages take 2, 3, 2 and 3 frames
// (rounded halves to even, the running total kept).
TEST_F(WorkflowDataAlbumTest, FramesPerPageFollowTheRunningTotal)
{
    std::vector<TOrderImageBase*> photos;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("wide%1").arg(i);
        photos.push_back(keep(new TOrderImageFile(QStringLiteral("disk:/") + name, picture(name, 90, 60, Qt::green))));
    }
    TAlbumProduct* book = newBook(701, photos);
    TAlbumSize* size = TAlbumsInfo::albumSizeOf(steps.get(), book);
    // Replaces the size's page models before the build, so that it chooses among these four. In
    // each text the number after the first semicolon matches the count of rectangles, which are
    // separated by #.
    size->PageModelListStr({QStringLiteral("0;1|10;10;180;100"), QStringLiteral("0;2|10;10;180;80#10;100;180;80"),
                            QStringLiteral("0;3|10;10;180;50#10;70;180;50#10;130;180;50"),
                            QStringLiteral("0;4|10;10;80;50#100;10;80;50#10;100;80;50#100;100;80;50")});
    auto info = album->albumsInfo();
    // Goes straight to albumsInfo with 4 pages instead of through the workflow's page count.
    // InitAlbumFrames then gets the same 4.
    info->BuildAlbum(book, 4);
    info->InitAlbumFrames(book, 4, TAlbumProduct::afpp_multi, false);
    QList<int> frames;
    for (int i = 2; i < 6; ++i)
        frames << framesWithPicture(book->GetPagesList()->GetItem(i));
    // 2.5 rounds to 2 and the half left over brings the second page to 3; pages three and four
    // repeat this. The sum is 10, one frame for each picture.
    EXPECT_EQ(frames, (QList<int>{2, 3, 2, 3}));
}
