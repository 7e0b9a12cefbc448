// The page canvas on a plain page: placement and design margin, the hit
// test on a turned frame, the resize handles, the fit in the design area,
// new frame sizes, the swap, deletion and the order changes of a gesture.

#include "CanvasTestSupport.h"

#include "foundation/lang/LangTexts.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using L = TPointClickLocation;

void expectPointNear(const QPointF& a, const QPointF& b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-3) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-3) << what;
}

} // namespace

TEST(CustomizedPage, DesignMarginAndPlacement)
{
    struct TCase {
        int margin;
        QRectF area;
    } cases[] = {
        {-1, QRectF(0, 0, 300, 200)},    // negative: none
        {100, QRectF(0, 0, 300, 200)},   // a third of the width
        {67, QRectF(0, 0, 300, 200)},    // a third of the height or more
        {5, QRectF(5, 5, 290, 190)},
    };
    for (const TCase& c : cases) {
        TCanvasFixture fx(c.margin);
        EXPECT_EQ(fx.canvas->PageRectInMm(), c.area) << "margin " << c.margin;
        EXPECT_DOUBLE_EQ(fx.canvas->RatioMmPerPx(), 0.5);
    }
    // A wider control: the page of a spread lies against the spine.
    TCanvasFixture fx(0, 300, 200, QSize(800, 400));
    EXPECT_EQ(fx.canvas->PageRectInPx(), QRectF(100, 0, 600, 400));
    fx.canvas->setPagePlacement(TPagePlacement::PageLeft);
    EXPECT_EQ(fx.canvas->PageRectInPx(), QRectF(200, 0, 600, 400));
    fx.canvas->setPagePlacement(TPagePlacement::PageRight);
    EXPECT_EQ(fx.canvas->PageRectInPx(), QRectF(0, 0, 600, 400));
    EXPECT_EQ(fx.canvas->PointPxToPointMm(QPointF(100, 100)), QPointF(50, 50));
    EXPECT_EQ(fx.canvas->PointMmToPointPx(QPointF(50, 50)), QPointF(100, 100));
}

// The zones of a selected frame turned by 30 degrees, found in its own axes;
// icons first; a point outside the selection finds the frame under it.
TEST(CustomizedPage, HitTestOnTurnedFrame)
{
    TCanvasFixture fx;
    TCustomizedFrame* under = fx.page.add(20, 20, 60, 60);
    TCustomizedFrame* frame = fx.page.add(100, 50, 100, 60, 30);
    fx.canvas->SetFrameSelected(frame);
    fx.show();
    struct TCase {
        QPointF own;
        L zone;
    } cases[] = {
        {{100, 50}, L::TopLeft},     {{150, 50}, L::Top},          {{200, 50}, L::TopRight},
        {{100, 80}, L::Left},        {{200, 80}, L::Right},        {{100, 110}, L::BottomLeft},
        {{150, 110}, L::Bottom},     {{200, 110}, L::BottomRight}, {{125, 50}, L::Border},
        {{144, 50}, L::Top},         {{200, 74}, L::Right},        {{140, 50}, L::Border},
        {{93, 95}, L::Border},       {{150, 80}, L::Inner},        {{130, 70}, L::Inner},
    };
    for (const TCase& c : cases) {
        const TPointClickInfo hit = fx.canvas->PointMmToFrame(fx.canvas->FrameMmToPointMm(frame, c.own), false);
        EXPECT_EQ(hit.frame, frame) << c.own.x() << "," << c.own.y();
        EXPECT_EQ(int(hit.loc), int(c.zone)) << c.own.x() << "," << c.own.y();
    }
    for (L icon : {L::Rotate, L::Foreground, L::Delete}) {
        ASSERT_FALSE(fx.canvas->pictoRect(icon).isEmpty()) << int(icon);
        const TPointClickInfo hit = fx.canvas->PointMmToFrame(fx.canvas->PointPxToPointMm(fx.iconCentre(icon)), false);
        EXPECT_EQ(int(hit.loc), int(icon));
    }
    // No picture: neither edit nor swap is offered.
    EXPECT_TRUE(fx.canvas->pictoRect(L::PopupEdit).isEmpty());
    EXPECT_TRUE(fx.canvas->pictoRect(L::FrameSwap).isEmpty());
    // Outside the selection: the frame under the point, taken by its border zone.
    const TPointClickInfo other = fx.canvas->PointMmToFrame(QPointF(30, 30), false);
    EXPECT_EQ(other.frame, under);
    EXPECT_EQ(int(other.loc), int(L::Border));
    const TPointClickInfo none = fx.canvas->PointMmToFrame(QPointF(290, 190), false);
    EXPECT_EQ(none.frame, nullptr);
    EXPECT_EQ(int(none.loc), int(L::None));
}

// A customer's background stops the scan; an editable background is found
// after every other frame; the page background last.
TEST(CustomizedPage, HitTestScanOrderOfBackgrounds)
{
    TCanvasFixture fx;
    TCustomizedFrame* background = fx.page.add(0, 0, 300, 200, 0, TTypeFrame::FrameBackground);
    TCustomizedFrame* editable = fx.page.add(0, 0, 150, 200, 0, TTypeFrame::FrameBgEditable);
    TCustomizedFrame* hidden = fx.page.add(200, 20, 50, 50);
    TCustomizedFrame* customerBg = fx.page.add(150, 0, 40, 200, 0, TTypeFrame::FrameBgUser);
    TCustomizedFrame* top = fx.page.add(10, 10, 30, 30);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(20, 20), false).frame, top);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(160, 100), false).frame, customerBg);
    // Under the customer's background: not reached.
    EXPECT_NE(fx.canvas->PointMmToFrame(QPointF(220, 40), false).frame, hidden);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(220, 40), false).frame, background);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(100, 100), false).frame, editable);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(280, 180), false).frame, background);
    // Dropping: only frames that take a picture; under them the page background.
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(20, 20), true).frame, top);
    EXPECT_EQ(fx.canvas->PointMmToFrame(QPointF(160, 100), true).frame, background);
}

// Corners keep the proportions and the opposite corner; edges move one side.
TEST(CustomizedPage, ResizeHandlesTable)
{
    struct TCase {
        L zone;
        QPointF d;
        QSizeF size;
        QPointF fixedOwn; // the point that stays, in the frame's own axes before the change (from its top-left)
    } cases[] = {
        {L::BottomRight, {20, 99}, {120, 72}, {0, 0}},  {L::TopLeft, {20, 0}, {80, 48}, {100, 60}},
        {L::TopRight, {-50, 0}, {50, 30}, {0, 60}},     {L::BottomLeft, {-10, 0}, {110, 66}, {100, 0}},
        {L::Top, {5, 10}, {100, 50}, {50, 60}},         {L::Bottom, {5, 10}, {100, 70}, {50, 0}},
        {L::Left, {10, 5}, {90, 60}, {100, 30}},        {L::Right, {10, 5}, {110, 60}, {0, 30}},
    };
    for (float angle : {0.0f, 30.0f}) {
        for (const TCase& c : cases) {
            TCanvasFixture fx;
            TCustomizedFrame* frame = fx.page.add(100, 50, 100, 60, angle);
            const QPointF fixedBefore = fx.canvas->FrameMmToPointMm(frame, QPointF(100, 50) + c.fixedOwn);
            fx.canvas->frameAddSize(frame, c.zone, c.d);
            EXPECT_NEAR(frame->Width(), c.size.width(), 1e-3) << int(c.zone) << " at " << angle;
            EXPECT_NEAR(frame->Height(), c.size.height(), 1e-3) << int(c.zone) << " at " << angle;
            const QPointF scale(c.fixedOwn.x() / 100 * frame->Width(), c.fixedOwn.y() / 60 * frame->Height());
            const QPointF fixedAfter =
                fx.canvas->FrameMmToPointMm(frame, QPointF(frame->PositionX(), frame->PositionY()) + scale);
            expectPointNear(fixedAfter, fixedBefore, "the opposite side stays");
        }
    }
}

// A turn that puts corners out of the design area shrinks the frame about
// its centre; a move beyond the edge is brought back; sizes stay in bounds.
TEST(CustomizedPage, FitInTheDesignArea)
{
    TCanvasFixture fx(5);
    TCustomizedFrame* frame = fx.page.add(60, 10, 180, 180);
    EXPECT_FALSE(fx.canvas->checkFrameSizeAndPos(frame, L::Border));
    frame->SetRotationAngle(45);
    const QPointF centre = frame->RectInMm().center();
    EXPECT_TRUE(fx.canvas->checkFrameSizeAndPos(frame, L::Rotate));
    expectPointNear(frame->RectInMm().center(), centre, "turned about its centre");
    EXPECT_NEAR(frame->Width(), 190 / std::sqrt(2.0), 1e-2);
    EXPECT_NEAR(TQDRguiCustomizedPage::frameFitInZoom(frame->RectInMm(), 45, fx.canvas->PageRectInMm()), 1, 1e-3);

    TCustomizedFrame* moved = fx.page.add(250, 150, 80, 60);
    fx.canvas->checkFrameSizeAndPos(moved, L::Border);
    EXPECT_EQ(moved->RectInMm(), QRectF(215, 135, 80, 60));

    TCustomizedFrame* big = fx.page.add(0, 0, 400, 5);
    fx.canvas->checkFrameSizeAndPos(big, L::Border);
    EXPECT_EQ(big->RectInMm().size(), QSizeF(290, 10));
    EXPECT_TRUE(fx.canvas->PageRectInMm().contains(big->RectInMm()));

    EXPECT_EQ(TQDRguiCustomizedPage::frameFitInZoom(QRectF(400, 400, 10, 10), 0, fx.canvas->PageRectInMm()), -1);
}

// A new frame for a dropped picture: its size, made smaller when it is
// wider or taller than the design area, centred on it.
TEST(CustomizedPage, NewFrameSizes)
{
    TCanvasFixture fx(5, 210, 160);
    ASSERT_EQ(fx.canvas->PageRectInMm(), QRectF(5, 5, 200, 150));
    struct TCase {
        QSizeF picture;
        QSizeF frame;
    } cases[] = {
        {{400, 300}, {153.85, 115.38}},
        {{100, 300}, {38.46, 115.38}},
        {{80, 60}, {80, 60}},
        {{150, 150}, {115.38, 115.38}},
    };
    for (const TCase& c : cases) {
        TCustomizedFrame frame(&fx.page);
        frame.SetWidth(float(c.picture.width()));
        frame.SetHeight(float(c.picture.height()));
        fx.canvas->checkNewFrameSize(&frame);
        EXPECT_NEAR(frame.Width(), c.frame.width(), 0.01) << c.picture.width() << "x" << c.picture.height();
        EXPECT_NEAR(frame.Height(), c.frame.height(), 0.01) << c.picture.width() << "x" << c.picture.height();
        expectPointNear(frame.RectInMm().center(), QPointF(105, 80), "centred");
    }
}

// Start a swap on A, click B: the pictures change places and the swap ends.
// Starting twice on A cancels. On a spread, selecting on one page unselects
// the other, and a swap crosses the spine.
TEST(CustomizedPage, SwapSequence)
{
    TCanvasFixture fx;
    TCustomizedFrame* a = fx.page.add(10, 10, 50, 50);
    TCustomizedFrame* b = fx.page.add(100, 10, 50, 50);
    TOrderImageBase* pa = reinterpret_cast<TOrderImageBase*>(0x1000);
    TOrderImageBase* pb = reinterpret_cast<TOrderImageBase*>(0x2000);
    a->SetImage(pa);
    b->SetImage(pb);
    fx.canvas->SetFrameSelected(a);
    fx.canvas->swapFrameSelectedStart();
    EXPECT_EQ(fx.canvas->swapFrameSource(), a);
    fx.canvas->SetFrameSelected(TPointClickInfo{b, L::Border});
    EXPECT_EQ(a->GetImage(), pb);
    EXPECT_EQ(b->GetImage(), pa);
    EXPECT_EQ(fx.canvas->swapFrameSource(), nullptr);
    EXPECT_EQ(int(fx.canvas->GetFrameSelected().loc), int(L::None));
    EXPECT_EQ(fx.notif.swapChanges, (std::vector<bool>{true, false}));

    fx.canvas->SetFrameSelected(a);
    fx.canvas->swapFrameSelectedStart();
    fx.canvas->swapFrameSelectedStart();
    EXPECT_EQ(fx.canvas->swapFrameSource(), nullptr);
    EXPECT_EQ(a->GetImage(), pb);
    // Any other selection change cancels too.
    fx.canvas->swapFrameSelectedStart();
    fx.canvas->FrameUnselect();
    EXPECT_EQ(fx.canvas->swapFrameSource(), nullptr);

    TCanvasTestPage rightPage(300, 200);
    TCustomizedFrame* c = rightPage.add(10, 10, 50, 50);
    TOrderImageBase* pc = reinterpret_cast<TOrderImageBase*>(0x3000);
    c->SetImage(pc);
    TQDRguiCustomizedPage right;
    right.setNotif(&fx.notif);
    right.resize(600, 400);
    right.setCurrentPage(&rightPage);
    fx.canvas->setPageLinked(&right);
    right.setPageLinked(fx.canvas.get());
    fx.canvas->SetFrameSelected(a);
    right.SetFrameSelected(c);
    EXPECT_EQ(fx.canvas->GetFrameSelected().frame, nullptr);
    fx.canvas->SetFrameSelected(a);
    EXPECT_EQ(right.GetFrameSelected().frame, nullptr);
    fx.canvas->swapFrameSelectedStart();
    right.SetFrameSelected(TPointClickInfo{c, L::Inner});
    EXPECT_EQ(a->GetImage(), pc);
    EXPECT_EQ(c->GetImage(), pb);
    EXPECT_EQ(fx.canvas->swapFrameSource(), nullptr);
    fx.canvas->setPageLinked(nullptr);
    // The frames must not free these made-up pictures.
    a->SetImage(nullptr);
    b->SetImage(nullptr);
    c->SetImage(nullptr);
}

// Dragging a handle with the mouse: the frame follows in mm, a frame
// shrunk under 10 mm stops there and the gesture ends; the order changes
// once for the whole pass of moves, and a plain click changes nothing.
TEST(CustomizedPage, MouseResizeStopsAtTheSmallestSideAndOrderChangesOncePerPass)
{
    TCanvasFixture fx;
    TCustomizedFrame* frame = fx.page.add(100, 50, 100, 60);
    fx.show();
    const QPoint inside = fx.px(QPointF(150, 80)).toPoint();
    QTest::mouseClick(fx.canvas.get(), Qt::LeftButton, {}, inside);
    QCoreApplication::processEvents();
    EXPECT_EQ(fx.canvas->GetFrameSelected().frame, frame);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("orderChanged")), 0);

    fx.canvas->repaint();
    const QPoint corner = fx.px(QPointF(200, 110)).toPoint();
    QTest::mousePress(fx.canvas.get(), Qt::LeftButton, {}, corner);
    EXPECT_TRUE(fx.canvas->changeSizeFrameStarted());
    EXPECT_EQ(fx.notif.scrollLocks, 2); // the click's move gesture, then this one
    for (int i = 1; i <= 10; ++i)
        moveMouse(fx.canvas.get(), corner + QPoint(2 * i, 0));
    EXPECT_NEAR(frame->Width(), 110, 1e-3);
    EXPECT_NEAR(frame->Height(), 66, 1e-3);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("orderChanged")), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("orderChanged")), 1);
    moveMouse(fx.canvas.get(), corner - QPoint(400, 0));
    EXPECT_FLOAT_EQ(frame->Width(), 10);
    EXPECT_FALSE(fx.canvas->gestureRunning());
    QTest::mouseRelease(fx.canvas.get(), Qt::LeftButton, {}, corner - QPoint(400, 0));
    EXPECT_EQ(fx.notif.scrollUnlocks, 2);
    EXPECT_FALSE(fx.canvas->orderChangePending());
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("orderChanged")), 2);
    // The top-left corner did not move.
    EXPECT_FLOAT_EQ(frame->PositionX(), 100);
    EXPECT_FLOAT_EQ(frame->PositionY(), 50);
}

// The delete icon asks first; yes removes the frame from the page. The
// foreground icon draws the frame last.
TEST(CustomizedPage, DeleteAndForegroundIcons)
{
    TCanvasFixture fx;
    TCustomizedFrame* low = fx.page.add(40, 40, 80, 60);
    TCustomizedFrame* high = fx.page.add(100, 60, 80, 60);
    fx.canvas->SetFrameSelected(low);
    fx.show();
    QTest::mouseClick(fx.canvas.get(), Qt::LeftButton, {}, fx.iconCentre(L::Foreground).toPoint());
    EXPECT_EQ(fx.page.GetFrames().last(), low);
    EXPECT_EQ(fx.page.GetFrames().first(), high);
    fx.canvas->repaint();
    fx.main.answerYes = false;
    QTest::mouseClick(fx.canvas.get(), Qt::LeftButton, {}, fx.iconCentre(L::Delete).toPoint());
    EXPECT_EQ(fx.page.GetFrames().size(), 2);
    fx.main.answerYes = true;
    fx.canvas->repaint();
    QTest::mouseClick(fx.canvas.get(), Qt::LeftButton, {}, fx.iconCentre(L::Delete).toPoint());
    EXPECT_EQ(fx.main.questions.last(), ltxtAreYouSureDeleteFrame.Text());
    ASSERT_EQ(fx.page.GetFrames().size(), 1);
    EXPECT_EQ(fx.page.GetFrames().first(), high);
    EXPECT_EQ(fx.canvas->GetFrameSelected().frame, nullptr);
    EXPECT_EQ(fx.notif.deleted, 1);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("orderChanged")), 2);
}

// Pulling the picture off the swap icon: 12 px right and 5 down is no drag
// yet, 12 and 12 starts one (the cache is asked for the frame's picture).
TEST(CustomizedPage, SwapIconDragThreshold)
{
    TCanvasFixture fx;
    TCustomizedFrame* frame = fx.page.add(40, 40, 80, 60);
    fx.canvas->SetFrameSelected(TPointClickInfo{frame, L::FrameSwap});
    fx.canvas->updateFrameLocMatrix(frame);
    // As after a press on the icon.
    QTest::mousePress(fx.canvas.get(), Qt::LeftButton, {}, QPoint(300, 200));
    fx.canvas->SetFrameSelected(TPointClickInfo{frame, L::FrameSwap});
    fx.main.ClearCalls();
    fx.canvas->moveImgInFrame(312, 205, true);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("BitmapCache")), 0);
    fx.canvas->moveImgInFrame(312, 212, true);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("BitmapCache")), 0); // no picture in the frame
    frame->SetImage(reinterpret_cast<TOrderImageBase*>(0x1000));
    fx.canvas->moveImgInFrame(312, 205, true);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("BitmapCache")), 0);
    fx.canvas->moveImgInFrame(312, 212, true);
    EXPECT_EQ(fx.main.CallCount(QStringLiteral("BitmapCache")), 1);
    frame->SetImage(nullptr);
}

// With the snap guides, a frame moved to within a millimetre of another
// frame's edge lands on it.
TEST(CustomizedPage, MovedFrameSnapsToTheEdgeOfAnother)
{
    TCanvasFixture fx;
    fx.canvas->MagnetTargetCreate();
    fx.page.add(50, 50, 60, 40);
    TCustomizedFrame* moved = fx.page.add(150, 120, 60, 40);
    fx.show();
    const QPoint from = fx.px(QPointF(180, 140)).toPoint();
    QTest::mousePress(fx.canvas.get(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(fx.canvas->moveFrameStarted());
    // 99 mm to the left: its left edge 1 mm right of the other's.
    moveMouse(fx.canvas.get(), from - QPoint(198, 0));
    QTest::mouseRelease(fx.canvas.get(), Qt::LeftButton, {}, from - QPoint(198, 0));
    EXPECT_NEAR(moved->PositionX(), 50, 1e-3);
    EXPECT_NEAR(moved->PositionY(), 120, 1e-3);
}
