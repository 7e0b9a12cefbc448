// The page canvas on a photo book of the demo shop's catalogue, built by the
// photo-book builder: the customer drags a frame and swaps two pictures with
// the mouse, and pictures from the list go into a frame or a frame of their
// own; each change lands in the order's book.

#include "CanvasTestSupport.h"
#include "StepsTestSupport.h"

#include "order/products/AlbumProduct.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/drag/DraggedImage.h"

#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adds nothing to its base; the inherited constructor lets SetUp pass the steps straight through.
class TBookNotif : public TCanvasTestNotif {
public:
    using TCanvasTestNotif::TCanvasTestNotif;
};

} // namespace

// Every test gets its own freshly built book and a canvas in a window that is not shown yet. Tests
// that send mouse or drag events show the window themselves.
class CustomizedPageBookTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        album = WorkflowDataAlbum(steps.get());
        TChoiceAlbumProduct* chosen = nullptr;
        for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList())
            if (choice->fAlbum->AlbumPhotographeId() == 701)
                chosen = choice;
        ASSERT_NE(chosen, nullptr);
        book = order->AlbumProductAdd(chosen->fAlbum, 1);
        // The background range and the 60 pictures go into the book before BuildAlbumIfEmpty, so
        // that the builder has them when it lays out the pages.
        for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        for (TOrderImageBase* img : samplePictures(60))
            adopt(book->ImageUsedAdd(img));
        album->setCurrentAlbumProduct(book);
        album->BuildAlbumIfEmpty();
        notif = std::make_unique<TBookNotif>(steps.get());
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        // The window is the parent and deletes the canvas, so this plain pointer is valid only
        // until window.reset().
        canvas = new TQDRguiCustomizedPage(window.get());
        canvas->setGeometry(0, 0, 900, 700);
        canvas->setNotif(notif.get());
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of use: the canvas goes with its window while the
        // notif it points to still exists, and the steps behind them all are left to the base
        // class.
        window.reset();
        notif.reset();
        album.reset();
        StepsCatalogTest::TearDown();
    }

    // A page the customer may design with two frames to move, both with a picture.
    TCustomizedPageBase* pageWithTwoPictures(TCustomizedFrame*& a, TCustomizedFrame*& b)
    {
        // Takes the first customizable page with at least two movable frames holding a valid
        // picture, and its first two such frames in list order. Without one it returns nullptr and
        // leaves a and b untouched, so callers check the page before they use the frames.
        for (TCustomizedPageBase* page : *book->GetPagesList()) {
            if (!page->GetIsCustomizable())
                continue;
            std::vector<TCustomizedFrame*> movable;
            for (TCustomizedFrame* frame : page->GetFrames())
                if (frame->isMoveableAndResizable() && frame->GetImage() && frame->GetImage()->IsImageValid())
                    movable.push_back(frame);
            if (movable.size() >= 2) {
                a = movable[0];
                b = movable[1];
                return page;
            }
        }
        return nullptr;
    }
    QPoint centreOf(TCustomizedFrame* frame) const
    {
        // The conversion depends on the page the canvas shows, so setCurrentPage must come first.
        // The centre also stays inside a frame that is turned.
        return canvas->PointMmToPointPx(frame->RectInMm().center()).toPoint();
    }

    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
    TAlbumProduct* book = nullptr;
    std::unique_ptr<TBookNotif> notif;
    std::unique_ptr<QWidget> window;
    TQDRguiCustomizedPage* canvas = nullptr;
};

TEST_F(CustomizedPageBookTest, MouseMovesAFrameAndSwapsTwoPictures)
{
    TCustomizedFrame* a = nullptr;
    TCustomizedFrame* b = nullptr;
    TCustomizedPageBase* page = pageWithTwoPictures(a, b);
    ASSERT_NE(page, nullptr);
    canvas->setCurrentPage(page);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    canvas->repaint();
    // Forgets the calls made while the book was set up, so the counts below cover only the
    // customer's actions.
    steps->ClearCalls();

    // Drag a by its middle towards the page's middle, 30 pixels at a time.
    const QPointF start = a->RectInMm().topLeft();
    const QPoint from = centreOf(a);
    const QPointF towardsMiddle = canvas->PageRectInMm().center() - a->RectInMm().center();
    // Heading for the middle keeps the frame away from the edges, where its position would be
    // corrected and the sums below would not hold. Three steps add up to 30 px across and 12 px up
    // or down.
    const QPoint step(towardsMiddle.x() > 0 ? 10 : -10, towardsMiddle.y() > 0 ? 4 : -4);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    EXPECT_EQ(canvas->GetFrameSelected().frame, a);
    ASSERT_TRUE(canvas->moveFrameStarted());
    for (int i = 1; i <= 3; ++i)
        moveMouse(canvas, from + step * i);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + step * 3);
    EXPECT_NEAR(a->PositionX(), start.x() + canvas->PxToMm(step.x() * 3), 1e-3);
    EXPECT_NEAR(a->PositionY(), start.y() + canvas->PxToMm(step.y() * 3), 1e-3);
    // The order change must not have rebuilt the book: the frame is still on the same page object,
    // and that page is still in the list.
    EXPECT_EQ(a->Page(), page);
    EXPECT_TRUE(book->GetPagesList()->IndexOf(page) >= 0);
    // Three mouse moves and a release count as one change of the order.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 1);

    // The swap icon of a, then a click on b.
    TOrderImageBase* pa = a->GetImage();
    TOrderImageBase* pb = b->GetImage();
    // Paints at once instead of waiting for the event loop, so the icon's place is read after the
    // moved frame has been drawn.
    canvas->repaint();
    const QRectF swapIcon = canvas->pictoRect(TPointClickLocation::FrameSwap);
    ASSERT_FALSE(swapIcon.isEmpty());
    // The icon's rectangle is in the frame's own axes; the frame's matrix turns its centre into a
    // point of the canvas.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, a->getLocMatrix().map(swapIcon.center()).toPoint());
    EXPECT_EQ(canvas->swapFrameSource(), a);
    canvas->repaint();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(b));
    EXPECT_EQ(canvas->swapFrameSource(), nullptr);
    EXPECT_EQ(a->GetImage(), pb);
    EXPECT_EQ(b->GetImage(), pa);
    EXPECT_EQ(notif->swapChanges, (std::vector<bool>{true, false}));
    // The count runs on from the drag: one for the move and one for the finished swap. Picking the
    // swap icon adds none.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 2);
}

// A picture of the list goes into the selected frame; with nothing selected
// it gets a new frame on top, centred on the design area; the book keeps it.
TEST_F(CustomizedPageBookTest, PicturesFromTheListFillAFrameOrGetOneOfTheirOwn)
{
    TCustomizedFrame* a = nullptr;
    TCustomizedFrame* b = nullptr;
    TCustomizedPageBase* page = pageWithTwoPictures(a, b);
    ASSERT_NE(page, nullptr);
    canvas->setCurrentPage(page);
    steps->ClearCalls();
    // Asks for two pictures more than the 60 that SetUp put in the book, and uses only those last
    // two.
    std::vector<TOrderImageBase*> extra = samplePictures(62);
    TOrderImageBase* fresh = extra[61];
    canvas->SetFrameSelected(b);
    canvas->addImgIntoCustomizedPage(std::make_shared<TDraggedImage>(steps.get(), fresh, false));
    EXPECT_EQ(b->GetImage(), fresh);
    EXPECT_TRUE(book->IsImageUsed(fresh));
    adopt(fresh);

    TOrderImageBase* another = extra[60];
    const int count = page->GetFrames().size();
    // b is still selected from the step above and would take this picture as well.
    canvas->FrameUnselect();
    canvas->addImgIntoCustomizedPage(std::make_shared<TDraggedImage>(steps.get(), another, false));
    adopt(another);
    // Must hold before last() is taken for the new frame; otherwise the checks below would look at
    // an old one.
    ASSERT_EQ(page->GetFrames().size(), count + 1);
    TCustomizedFrame* added = page->GetFrames().last();
    EXPECT_EQ(added->GetImage(), another);
    EXPECT_EQ(canvas->GetFrameSelected().frame, added);
    EXPECT_NEAR(added->RectInMm().center().x(), canvas->PageRectInMm().center().x(), 1e-2);
    EXPECT_NEAR(added->RectInMm().center().y(), canvas->PageRectInMm().center().y(), 1e-2);
    // The frame may be smaller than the picture, but it has to keep its proportions.
    EXPECT_NEAR(added->Width() / added->Height(), another->GetImageSize().width() / another->GetImageSize().height(),
                1e-2);
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 2);
}

// A photograph dragged from the picture list: dropped on a frame it takes
// the frame's place; dropped beside the frames it gets a frame of its own.
TEST_F(CustomizedPageBookTest, DroppedPhotographFillsTheFrameUnderItOrANewOne)
{
    TCustomizedFrame* a = nullptr;
    TCustomizedFrame* b = nullptr;
    TCustomizedPageBase* page = pageWithTwoPictures(a, b);
    ASSERT_NE(page, nullptr);
    canvas->setCurrentPage(page);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    steps->ClearCalls();
    std::vector<TOrderImageBase*> extra = samplePictures(62);
    QMimeData data;
    // The content is only a token, there so that the drag carries some data. The picture itself
    // reaches the canvas through steps->fDraggedImage.
    data.setData(QStringLiteral("application/x-test-picture"), QByteArray("1"));
    const auto drop = [&](TOrderImageBase* picture, const QPoint& at) {
        // Has to be set before the enter event and kept until the drop has been handled. sendEvent
        // returns only after the canvas has dealt with the event, so the reset below comes late
        // enough.
        steps->fDraggedImage = std::make_shared<TDraggedImage>(steps.get(), picture, false);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &over);
        EXPECT_TRUE(over.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &dropped);
        steps->fDraggedImage.reset();
        adopt(picture);
    };
    drop(extra[61], centreOf(b));
    EXPECT_EQ(b->GetImage(), extra[61]);
    EXPECT_EQ(canvas->GetFrameSelected().frame, b);
    EXPECT_TRUE(book->IsImageUsed(extra[61]));

    // A spot of the page outside every picture frame.
    QPoint empty;
    bool found = false;
    const QRectF pagePx = canvas->PageRectInPx();
    // Tries a grid of points 10 px apart, starting 5 px inside the page. Both loops test found, so
    // the search ends at the first match.
    for (int y = int(pagePx.top()) + 5; y < pagePx.bottom() && !found; y += 10)
        for (int x = int(pagePx.left()) + 5; x < pagePx.right() && !found; x += 10) {
            // With true the hit test looks for a place to drop, so the page background may come
            // back as the hit. It is not droppable and therefore counts as an empty spot.
            const TPointClickInfo hit = canvas->PointMmToFrame(canvas->PointPxToPointMm(QPointF(x, y)), true);
            if (!hit.frame || !hit.frame->isDroppable()) {
                empty = QPoint(x, y);
                found = true;
            }
        }
    ASSERT_TRUE(found);
    const int count = page->GetFrames().size();
    drop(extra[60], empty);
    ASSERT_EQ(page->GetFrames().size(), count + 1);
    EXPECT_EQ(page->GetFrames().last()->GetImage(), extra[60]);
    // One change for each drop; dragging over the canvas adds none.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 2);
}
