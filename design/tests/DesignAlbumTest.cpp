// The photo-book design step on a book of the demo shop: double pages, the
// shop's page-count rules, adding and removing double pages, backgrounds for
// one page or every page, borders for the whole book, page models.

#include "OverviewTestSupport.h"

#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/FrameBorder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills a rule set from positional arguments; those left out mean no minimum, no photo on the
// first page and a fixed front cover. Nothing is checked here, so the booleans have to be passed
// in the right order.
TAlbumPageRules rules(bool rv, int count, int max, int min = 0, bool p1 = false, bool fc = false)
{
    TAlbumPageRules r;
    r.rectoVerso = rv;
    r.count = count;
    r.pagesMax = max;
    r.pagesMin = min;
    r.photoFirstPage = p1;
    r.frontCustomizable = fc;
    return r;
}

} // namespace

TEST(AlbumPageRules, CountedSizeAgainstTheShopLimits)
{
    // Single-sided, 24 pages: (24 - 4) / 2 = 10 sheets, one more is 11.
    EXPECT_EQ(rules(false, 24, 20).countedSizeAfter(1), 11);
    // The limit is compared with the size after the addition: 10 + 1 = 11 fits under 20 but not
    // under 10.
    EXPECT_TRUE(rules(false, 24, 20).canAdd());
    EXPECT_FALSE(rules(false, 24, 10).canAdd());
    // Half sheets round to even: 21 / 2 = 10.5 -> 10, 23 / 2 = 11.5 -> 12.
    EXPECT_EQ(rules(false, 25, 0).countedSizeAfter(0), 10);
    // Both sides of the half are tested because rounding always down would give 11 here, and
    // rounding always up would give 11 for 25 pages.
    EXPECT_EQ(rules(false, 27, 0).countedSizeAfter(0), 12);
    // Double-sided, 44 pages: 40 + 2 = 42 is over 40.
    EXPECT_FALSE(rules(true, 44, 40).canAdd());
    // The limits are inclusive: 42 counted pages may reach a maximum of 42.
    EXPECT_TRUE(rules(true, 44, 42).canAdd());
    // Removal takes two pages from the counted 40, leaving 38. That meets a minimum of 38 but
    // falls short of 39 on the next line.
    EXPECT_TRUE(rules(true, 44, 42, 38).canRemove());
    EXPECT_FALSE(rules(true, 44, 42, 39).canRemove());
}

// Positions are even indexes, each naming the right page of a double page, so in a 24-page book 0
// is the front cover alone, 22 shows items 21 and 22, and 24 is the back cover alone.
TEST(AlbumPageRules, PositionsWherePagesMayBeAddedOrRemoved)
{
    const TAlbumPageRules open = rules(true, 24, 100, 0, false, false);
    // Differs from the open set in photoFirstPage and frontCustomizable, switched on together. The
    // table below shows them parting at index 0 for adding and at index 4 for removing.
    const TAlbumPageRules photo = rules(true, 24, 100, 0, true, true);
    struct Case {
        int cur;
        bool removeOpen, removePhoto, addAfterOpen, addAfterPhoto;
    } cases[] = {
        {0, false, false, false, true}, // the front: add only with a customizable front cover
        {2, false, false, true, true},  {4, true, false, true, true},  {6, true, true, true, true},
        {22, false, false, true, true}, // the last inner double page: added before it, never removed
        {24, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Puts the position into each failure message, since the four expectations below are the
        // same for every row.
        SCOPED_TRACE(c.cur);
        EXPECT_EQ(open.canRemoveCurrent(c.cur), c.removeOpen);
        EXPECT_EQ(photo.canRemoveCurrent(c.cur), c.removePhoto);
        EXPECT_EQ(open.canAddAfter(c.cur), c.addAfterOpen);
        EXPECT_EQ(photo.canAddAfter(c.cur), c.addAfterPhoto);
    }
    // Single-sided: no page after the last inner double page.
    EXPECT_FALSE(rules(false, 24, 100).canAddAfter(22));
    // Index 20 is the double page before the last inner one, so the single-sided restriction
    // starts exactly at 22.
    EXPECT_TRUE(rules(false, 24, 100).canAddAfter(20));
}

class DesignAlbumTest : public OverviewTest {
protected:
    // Opens the step the way the tests need it: asked page first, then a visible tab of fixed
    // size, then the step on that tab. The fixture holds the tab, so it outlives this call; the
    // caller ends with OnClose.
    std::shared_ptr<TCtrlDesignAlbum> openDesign(int askedPage)
    {
        // A page number counted from 1, not a list index: asking for page 6 opens the double page
        // whose left page is item 5.
        album->setAskedPageNum(askedPage);
        tab = std::make_unique<QWidget>();
        tab->resize(1280, 760);
        tab->show();
        auto step = ctrlCreate<TCtrlDesignAlbum>(steps.get(), tab.get());
        step->OnOpen(steps.get());
        step->OnStepResize(tab.get());
        // Lets events queued by showing and resizing run, so that tests start on a settled layout.
        QCoreApplication::processEvents();
        return step;
    }
    // Returns the first frame that can be moved and holds a valid picture, or null when the page
    // has none, so callers check the result before using it.
    static TCustomizedFrame* pictureFrame(TCustomizedPageBase* page)
    {
        for (TCustomizedFrame* frame : page->GetFrames())
            if (frame->isMoveableAndResizable() && frame->GetImage() && frame->GetIsImageValid())
                return frame;
        return nullptr;
    }
    static TCustomizedFrame* backgroundFrame(TCustomizedPageBase* page)
    {
        for (TCustomizedFrame* frame : page->GetFrames())
            if (frame->isFrameBackground())
                return frame;
        return nullptr;
    }
};

TEST_F(DesignAlbumTest, ShowsDoublePagesAndPagesThroughThem)
{
    // The current index is that of the right page; the left one is the item before it. At index 6
    // these are items 5 and 6, pages 6 and 7.
    TAlbumProduct* b = book(24);
    auto step = openDesign(6);
    // Page 6 (index 5) is the left page of the double page 6-7.
    EXPECT_EQ(step->CurrentPageIndex(), 6);
    EXPECT_EQ(step->leftPage(), b->GetPagesList()->GetItem(5));
    EXPECT_EQ(step->rightPage(), b->GetPagesList()->GetItem(6));
    auto* twin = qobject_cast<TPanelDoublePageFrame*>(step->PanelPageFrame());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->CanvasLeft()->CurrentPage(), b->GetPagesList()->GetItem(5));
    EXPECT_EQ(step->TextPagging()->text(), b->DoublePageLabel(6, plm_short));

    // Each click moves by a whole double page: 6 to 8, then two steps back to 4.
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonNext")), Qt::LeftButton);
    EXPECT_EQ(step->CurrentPageIndex(), 8);
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonBack")), Qt::LeftButton);
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonBack")), Qt::LeftButton);
    EXPECT_EQ(step->CurrentPageIndex(), 4);

    // The front cover alone on the right, the back cover alone on the left.
    step->goToPageIndex(-1);
    EXPECT_EQ(step->leftPage(), nullptr);
    EXPECT_EQ(step->rightPage(), b->GetPagesList()->GetItem(0));
    EXPECT_FALSE(step->findPart(QStringLiteral("ButtonBack"))->isEnabled());
    // An index equal to the page count is still valid, because the back cover is the left page
    // there (item 23) and the right side is empty. One further, 25, is refused with an exception.
    step->goToPageIndex(24);
    EXPECT_EQ(step->leftPage(), b->GetPagesList()->GetItem(23));
    EXPECT_EQ(step->rightPage(), nullptr);
    EXPECT_FALSE(step->findPart(QStringLiteral("ButtonNext"))->isEnabled());
    EXPECT_THROW(step->goToPageIndex(25), EappBase);

    // A frame selected on the left page ends the selection on the right one.
    step->goToPageIndex(6);
    TCustomizedFrame* right = pictureFrame(step->rightPage());
    TCustomizedFrame* left = pictureFrame(step->leftPage());
    ASSERT_TRUE(right && left);
    step->setFrameSelected(right);
    step->setFrameSelected(left);
    EXPECT_EQ(step->getFrameSelected(), left);
    // The two pages are drawn on separate canvases, each with a selection of its own, so the right
    // one has to be cleared explicitly when the left one takes over.
    EXPECT_EQ(step->PanelPageFrame()->Canvas()->GetFrameSelected().frame, nullptr);
    step->OnClose();
}

TEST_F(DesignAlbumTest, AnOddPageCountKeepsTheLastDoublePageWithinTheBook)
{
    TAlbumProduct* b = book(24);
    // A book left with an odd page count (a page lost elsewhere).
    TCustomizedPageBase* last = b->GetPagesList()->GetItem(23);
    // Taking the page out of the list does not free it, hence the delete. Both happen before the
    // step opens, so it starts with 23 pages.
    b->GetPagesList()->Remove(last);
    delete last;
    auto step = openDesign(2);
    step->goToPageIndex(23);
    // With 23 pages the last item is 22. Going to 24 would need item 23 on the left, which no
    // longer exists, so the step stops at 22.
    EXPECT_EQ(step->CurrentPageIndex(), 22);
    EXPECT_EQ(step->rightPage(), b->GetPagesList()->GetItem(22));
    EXPECT_FALSE(step->findPart(QStringLiteral("ButtonNext"))->isEnabled());
    step->OnClose();
}

TEST_F(DesignAlbumTest, AddAfterAndRemoveCurrentDoublePage)
{
    TAlbumProduct* b = book(24);
    b->Album()->SetNombrePagesMaxi(100);
    // Matters for the last part of this test: the rules refuse an addition at index 22 when the
    // book is single-sided.
    b->Album()->SetRectoVerso(true);
    auto step = openDesign(4);
    ASSERT_EQ(step->CurrentPageIndex(), 4);
    // The left page of the following double page. It serves as a marker: inserting two pages moves
    // it from item 5 to item 7, and removing them brings it back.
    TCustomizedPageBase* oldLeft = b->GetPagesList()->GetItem(5);
    const int changes = steps->CallCount(QStringLiteral("orderChanged"));
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonPageAdd")), Qt::LeftButton);
    ASSERT_EQ(b->GetPagesList()->Count(), 26);
    // The new double page (5, 6) follows the one shown and is shown.
    EXPECT_EQ(step->CurrentPageIndex(), 6);
    EXPECT_EQ(b->GetPagesList()->GetItem(7), oldLeft);
    // The page numbers must be renewed over the whole list after an insertion, not just on the new
    // pages.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(b->GetPagesList()->GetItem(i)->PageNum(), i + 1);
    TCustomizedPageBase* added = b->GetPagesList()->GetItem(6);
    EXPECT_NE(backgroundFrame(added), nullptr);
    EXPECT_GT(added->GetFrames().size(), 1);
    EXPECT_GT(steps->CallCount(QStringLiteral("orderChanged")), changes);
    // 26 pages give two covers standing alone and 24 / 2 = 12 inner double pages, 14 strip items
    // in total.
    EXPECT_EQ(step->OverviewCtrl()->Items().size(), 14u);

    // Removing asks first; "no" keeps the pages.
    nav->answerYes = false;
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonPageRemove")), Qt::LeftButton);
    EXPECT_EQ(b->GetPagesList()->Count(), 26);
    nav->answerYes = true;
    QTest::mouseClick(step->findPart(QStringLiteral("ButtonPageRemove")), Qt::LeftButton);
    ASSERT_EQ(b->GetPagesList()->Count(), 24);
    EXPECT_EQ(b->GetPagesList()->GetItem(5), oldLeft);
    EXPECT_EQ(nav->questions.last(), QStringLiteral("Are you sure you want to delete this page?"));
    // The index stays at 6 and now shows the pages that followed the removed ones.
    EXPECT_EQ(step->CurrentPageIndex(), 6);

    // On the last inner double page the new one goes before it.
    step->goToPageIndex(22);
    // The right page of the last inner double page. The new pages go in front of items 21 and 22,
    // which pushes this one from 22 to 24.
    TCustomizedPageBase* insideBack = b->GetPagesList()->GetItem(22);
    step->ButtonPageConfigurationAddAfterClick();
    ASSERT_EQ(b->GetPagesList()->Count(), 26);
    EXPECT_EQ(b->GetPagesList()->GetItem(24), insideBack);
    // Not offered on the covers' double pages.
    step->goToPageIndex(2);
    EXPECT_FALSE(step->findPart(QStringLiteral("ButtonPageRemove"))->isEnabled());
    step->OnClose();
}

TEST_F(DesignAlbumTest, BackgroundGoesToThePageOrEveryPageWithOneOrderChange)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(6);
    const std::vector<TBgAlbumData*> backgrounds = step->getBgAlbumDataList();
    ASSERT_GE(backgrounds.size(), 1u);
    TBgAlbumData* chosen = backgrounds.back();
    TCustomizedPageBase* page = step->getPageSelected();
    ASSERT_NE(page, nullptr);

    // The callback agrees with the check box in both calls: false for this page alone, true
    // further down once the box is checked.
    step->onBgAlbumSelectedChanged(chosen, [] { return false; });
    settle();
    EXPECT_EQ(backgroundFrame(page)->GetImage(), chosen->Image());
    EXPECT_EQ(dynamic_cast<TCustomizedAlbumPageBase*>(page)->BgAlbum(), chosen->BackgroundAlbum());
    EXPECT_EQ(step->getFrameSelected(), backgroundFrame(page));

    // Counted only after the first background is applied, so that the change to the whole book is
    // measured alone.
    const int changes = steps->CallCount(QStringLiteral("orderChanged"));
    step->CheckBoxBackgroundAll()->setChecked(true);
    TBgAlbumData* other = backgrounds.front();
    step->onBgAlbumSelectedChanged(other, [] { return true; });
    settle();
    int customizable = 0;
    for (TCustomizedPageBase* p : *b->GetPagesList())
        if (auto* inner = dynamic_cast<TCustomizedAlbumPage*>(p); inner && inner->GetIsCustomizable()) {
            ++customizable;
            EXPECT_EQ(backgroundFrame(p)->GetImage(), other->Image()) << p->PageNum();
        }
    // Keeps the loop from passing on no pages at all, since pages that cannot be customized are
    // skipped.
    EXPECT_GT(customizable, 10);
    // However many pages receive the background, the order is reported as changed once.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), changes + 1);
    step->OnClose();
}

TEST_F(DesignAlbumTest, BorderForTheWholeBookAndCopiedWhenTheScopeIsChecked)
{
    TAlbumProduct* b = book(24);
    auto step = openDesign(6);
    TCustomizedFrame* frame = pictureFrame(step->rightPage());
    ASSERT_NE(frame, nullptr);
    step->setFrameSelected(frame);
    // Setting a thickness is enough to give the frame a border object, which the copy to the book
    // then starts from.
    step->SpinBoxBorderThickness()->setValue(20);
    ASSERT_NE(frame->FrameBorder(), nullptr);
    // Checking "the book" copies the frame's border to every picture of the book.
    step->CheckBoxBorderAllInAlbum()->setChecked(true);
    // The book scope includes the page scope, so the narrower box is locked while the wider one is
    // checked.
    EXPECT_FALSE(step->CheckBoxBorderAllInPage()->isEnabled());
    int bordered = 0;
    for (TCustomizedPageBase* p : *b->GetPagesList())
        for (TCustomizedFrame* f : *p->FramesList())
            if (f->isBorderEditable()) {
                ASSERT_NE(f->FrameBorder(), nullptr) << p->PageNum();
                EXPECT_FLOAT_EQ(f->FrameBorder()->BorderThickness(), 20);
                ++bordered;
            }
    EXPECT_GT(bordered, 20);
    const int changes = steps->CallCount(QStringLiteral("orderChanged"));
    step->ComboColorBoxBorderChange(0xFF2A4BD7u);
    // As with backgrounds, a colour sent to many frames counts as a single order change.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), changes + 1);
    for (TCustomizedPageBase* p : *b->GetPagesList())
        for (TCustomizedFrame* f : *p->FramesList())
            if (f->isBorderEditable()) {
                EXPECT_EQ(f->FrameBorder()->BorderColor(), 0xFF2A4BD7u);
            }
    step->OnClose();
}

TEST_F(DesignAlbumTest, PageModelAskedFirstAndKeepsThePictures)
{
    book(24);
    auto step = openDesign(6);
    const std::vector<PageModeleQDR*> models = step->getAlbumPageModelList();
    ASSERT_GE(models.size(), 2u);
    TCustomizedPageBase* page = step->getPageSelected();
    QList<TOrderImageBase*> before;
    for (TCustomizedFrame* f : page->GetFrames())
        if (f->isImageCustomizable() && f->GetImage() && f->GetIsImageValid())
            before << f->GetImage();
    // A copy of the frame pointers, so comparing it after the refusal shows that no frame was
    // replaced, added or reordered.
    const QList<TCustomizedFrame*> framesBefore = page->GetFrames();
    nav->answerYes = false;
    step->onPageModelSelectedChanged(models.back());
    EXPECT_EQ(page->GetFrames(), framesBefore);
    nav->answerYes = true;
    step->onPageModelSelectedChanged(models.back());
    EXPECT_EQ(nav->questions.last(), QStringLiteral("Are you sure you want to change the frame template ?"));
    QList<TOrderImageBase*> after;
    for (TCustomizedFrame* f : page->GetFrames())
        if (f->isImageCustomizable() && f->GetImage() && f->GetIsImageValid())
            after << f->GetImage();
    // Checked in one direction only: each picture shown afterwards was there before. A model with
    // fewer places may show fewer of them.
    for (TOrderImageBase* img : after)
        EXPECT_TRUE(before.contains(img));
    step->OnClose();
}

// The mobile design has no complete button: the top bar's valid button is
// always offered and leads back to the overview; the home design keeps the
// step base's answer.
TEST_F(DesignAlbumTest, TopBarValidButtonOfTheMobileDesignLeadsBackToTheOverview)
{
    book(24);
    for (TQDRdesign design : {qdrd_mobile, qdrd_home}) {
        // Set before the step opens, so that it is built in the design under test.
        nav->design = design;
        auto step = openDesign(2);
        // Drops whatever navigation calls opening the step caused, leaving only those of the valid
        // button to be counted.
        nav->ClearCalls();
        const bool mobile = design == qdrd_mobile;
        EXPECT_EQ(step->HasTopBarBtnValid(), mobile) << design;
        // The return value tells whether the step handled the click itself; in the mobile design
        // it does, with exactly one move back in the workflow.
        EXPECT_EQ(step->TopBarBtnValidClick(), mobile) << design;
        EXPECT_EQ(nav->CallCount(QStringLiteral("goWorkflowPrevious")), mobile ? 1 : 0) << design;
        step->OnClose();
    }
}
