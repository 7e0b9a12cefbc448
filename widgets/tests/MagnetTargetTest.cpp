// Snap guides: the search on a table of frame positions (edges, middles, the
// page, rotation, the facing page), the fade states and the painting.

#include "widgets/magnet/KDguiMagnetTarget.h"

#include "foundation/core/AppException.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page of fixed size in mm that answers the page questions with constants, so a test depends on
// its size and the frames put on it with add().
class TTestPage : public TCustomizedPageBase {
public:
    TTestPage(int width, int height) : fWidth(width), fHeight(height) {}
    bool XMLloadFinalize(TPrintOrder*, IMainFrame*) override { return true; }
    bool GetIsCustomizable() override { return true; }
    int GetPageNumForLab() override { return 0; }
    int PageWidth() override { return fWidth; }
    int PageHeight() override { return fHeight; }

    // Sets up the frame before FrameAdd() puts it on the page and returns the pointer, so that a
    // test can move it later. Positions and sizes are narrowed to float here, which is why
    // computed results are mostly compared with a small tolerance.
    TCustomizedFrame* add(double x, double y, double w, double h, float angle = 0)
    {
        auto* frame = new TCustomizedFrame(this);
        frame->SetPositionX(float(x));
        frame->SetPositionY(float(y));
        frame->SetWidth(float(w));
        frame->SetHeight(float(h));
        frame->SetRotationAngle(angle);
        FrameAdd(frame);
        return frame;
    }

private:
    int fWidth;
    int fHeight;
};

// A page canvas: the page drawn at pxPerMm from (0, 0).
class TTestCanvas : public IKDguiMagnetTargetNotif {
public:
    // Not owned: the page must live as long as the canvas is asked for its frames. Null gives an
    // empty frame list.
    TTestPage* page = nullptr;
    double pxPerMm = 2;
    int invalidated = 0;
    std::vector<QPointF> corrections;

    void InvalidateMagnetTarget(IKDguiMagnetTarget*) override { ++invalidated; }
    // Hands out the frames in the page's own order. That order decides ties: the equal-distance
    // test expects the frame added first to keep the snap.
    TMagnetFrameList GetMagnetTargetFrames(IKDguiMagnetTarget*) override
    {
        TMagnetFrameList frames;
        if (page)
            for (TCustomizedFrame* f : page->GetFrames())
                frames.push_back(f);
        return frames;
    }
    TCustomizedPageBase* GetMagnetTargetPage(IKDguiMagnetTarget*) override { return page; }
    // Records the correction without moving the frame. A second targetMove() in the same test
    // therefore starts from the uncorrected position, 161 and not 160 in the snap test.
    void OnMagnetTargetMoveCorrec(IKDguiMagnetTarget*, const TPointClickInfo&, const QPointF& delta) override
    {
        corrections.push_back(delta);
    }
    // Places the frame by a plain shift, its rotation left out. A 40 x 40 mm frame at (20, 50)
    // becomes an 80 x 80 px rectangle with its top left corner at pixel (40, 100).
    void OnMagnetTargetUpdateLocMatrix(IKDguiMagnetTarget*, TCustomizedFrame* frame, QRectF& localRect) override
    {
        frame->setLocMatrix(QTransform().translate(frame->PositionX() * pxPerMm, frame->PositionY() * pxPerMm));
        localRect = QRectF(0, 0, frame->Width() * pxPerMm, frame->Height() * pxPerMm);
    }
};

// The page is declared first, so it is destroyed last, and the canvas's raw pointer to it stays
// valid while the other two members go.
struct TFixture {
    TTestPage page{300, 200};
    std::shared_ptr<TTestCanvas> canvas = std::make_shared<TTestCanvas>();
    std::shared_ptr<TKDguiMagnetTarget> target = std::make_shared<TKDguiMagnetTarget>();
    TFixture()
    {
        canvas->page = &page;
        target->registerNotif(canvas);
        target->registerNotif(canvas); // no duplicates
    }
};

using M = TKDguiMagnetTargetMode;

} // namespace

TEST(MagnetTarget, FrameRectangleIsTheBoundingBoxAndMirroredOnTheFacingPage)
{
    TFixture fx;
    TCustomizedFrame* plain = fx.page.add(10, 20, 40, 30);
    EXPECT_EQ(fx.target->alignRectInMm(plain, nullptr), QRectF(10, 20, 40, 30));
    // The centre stays at (120, 110) while 90 degrees swap the sides, so the box is 20 x 40 mm and
    // starts at 120 - 10 = 110 and 110 - 20 = 90.
    TCustomizedFrame* turned = fx.page.add(100, 100, 40, 20, 90);
    const QRectF r = fx.target->alignRectInMm(turned, nullptr);
    EXPECT_NEAR(r.left(), 110, 1e-3);
    EXPECT_NEAR(r.top(), 90, 1e-3);
    EXPECT_NEAR(r.width(), 20, 1e-3);
    EXPECT_NEAR(r.height(), 40, 1e-3);
    // A null frame asks for the page itself. In the lists of aligned frames below, null stands for
    // the page as well.
    EXPECT_EQ(fx.target->alignRectInMm(nullptr, fx.canvas.get()), QRectF(0, 0, 300, 200));

    TTestPage other(300, 200);
    auto facing = std::make_shared<TTestCanvas>();
    facing->page = &other;
    // Seen from the facing page, the x range 10..50 is measured back from the 300 mm width and
    // becomes 250..290.
    const QRectF mirrored = fx.target->alignRectInMm(plain, facing.get());
    EXPECT_NEAR(mirrored.left(), 300 - 50, 1e-3);
    EXPECT_NEAR(mirrored.width(), 40, 1e-3);
}

TEST(MagnetTarget, SearchTable)
{
    // Another frame at x 100..160, y 50..90 (middle 130, 70); page middle 150, 100.
    struct Case {
        const char* what;
        QRectF moving;
        bool snap;
        // Which pair met: 1 left edge on an edge, 2 right edge on an edge, 3 middle on middle, 4
        // left edge on a middle, 5 right edge on a middle, 0 nothing in reach.
        int codeX;
        double left; // after the search
    } cases[] = {
        {"left edge 1 mm from the other's right edge", {161, 10, 20, 10}, true, 1, 160},
        {"right edge near the other's left edge", {78.5, 10, 20, 10}, true, 2, 80},
        {"middle near the other's middle", {119, 120, 20, 10}, true, 3, 120},
        {"left edge near the other's middle", {131.5, 0, 10, 5}, true, 4, 130},
        {"right edge near the page middle", {121, 150, 30, 5}, true, 5, 120},
        {"right edge near the other's middle", {108.2, 150, 20, 5}, true, 5, 110},
        {"too far", {170, 10, 5, 5}, true, 0, 170},
        {"1 mm away with the rotation tolerance", {161, 10, 20, 10}, false, 0, 161},
        {"0.3 mm away with the rotation tolerance", {160.3, 10, 20, 10}, false, 1, 160},
    };
    for (const Case& c : cases) {
        TFixture fx;
        fx.page.add(100, 50, 60, 40);
        TMagnetFrameList hi, lo;
        QRectF r = c.moving;
        // The search shifts r in place and keeps its width. In the sixth row the right edge 108.2
        // + 20 = 128.2 is 1.8 mm short of the middle 130, so the left edge ends at 110. A gap of 1
        // mm is closed with the snap tolerance but left alone with the narrow one, which still
        // takes 0.3 mm.
        const int code = fx.target->tryPointAlign(false, fx.canvas.get(), r, {}, hi, lo,
                                                  c.snap ? TKDguiMagnetTarget::kToleranceSnap
                                                         : TKDguiMagnetTarget::kToleranceNoSnap);
        EXPECT_EQ(code, c.codeX) << c.what;
        EXPECT_NEAR(r.left(), c.left, 1e-4) << c.what;
        EXPECT_NEAR(r.width(), c.moving.width(), 1e-4) << c.what;
    }
}

TEST(MagnetTarget, EqualDistancesKeepTheFirstAndListBoth)
{
    TFixture fx;
    TCustomizedFrame* a = fx.page.add(0, 0, 50, 10);   // right edge 50
    TCustomizedFrame* b = fx.page.add(0, 100, 52, 10); // right edge 52
    double x = 51;
    TMagnetFrameList list;
    // 51 lies 1 mm from both right edges. The frame a comes first and takes the snap; b is no
    // closer but still joins the list, so both count as aligned.
    EXPECT_EQ(fx.target->tryPointAlign(false, fx.canvas.get(), x, {}, list, 2.5f), 1);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_EQ(list, (TMagnetFrameList{a, b}));
    // The page middle on y at the same distance as a frame edge: the frame found first keeps the snap.
    double y = 101;
    TMagnetFrameList listY;
    TCustomizedFrame* c = fx.page.add(200, 60, 10, 42); // bottom 102
    // b is excluded because its top at 100 would tie as well. That leaves c's bottom at 102 and
    // the page middle at 100, both 1 mm from 101.
    EXPECT_EQ(fx.target->tryPointAlign(true, fx.canvas.get(), y, {b}, listY, 2.5f), 1);
    EXPECT_DOUBLE_EQ(y, 102);
    EXPECT_EQ(listY, (TMagnetFrameList{c, nullptr}));
}

TEST(MagnetTarget, MoveSnapsCorrectsAndShows)
{
    TFixture fx;
    fx.page.add(100, 50, 60, 40);
    TCustomizedFrame* moving = fx.page.add(161, 120, 20, 10);
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    ASSERT_EQ(fx.canvas->corrections.size(), 1u);
    EXPECT_NEAR(fx.canvas->corrections[0].x(), -1, 1e-4);
    EXPECT_NEAR(fx.canvas->corrections[0].y(), 0, 1e-4);
    EXPECT_FALSE(fx.target->isHidden());
    EXPECT_TRUE(fx.target->fadeRunning());
    const TKDguiMagnetTargetPoint* p1 = fx.target->displayedPoint(0);
    const TKDguiMagnetTargetPoint* p2 = fx.target->displayedPoint(1);
    EXPECT_EQ(p1->m_ptXalign, M::TargetAligned);
    EXPECT_EQ(p2->m_ptXalign, M::TargetOk);
    EXPECT_NEAR(p1->m_pt.x(), 160, 1e-4);
    EXPECT_EQ(p1->m_ptYalign, M::TargetOk);

    // Rotating (no snap): light guides only, no correction.
    fx.canvas->corrections.clear();
    // Without snap the narrow tolerance applies, and 1 mm is beyond it, so the guide stays light
    // and at 161.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Rotate}, false);
    EXPECT_TRUE(fx.canvas->corrections.empty());
    EXPECT_EQ(fx.target->displayedPoint(0)->m_ptXalign, M::TargetOk);
    EXPECT_NEAR(fx.target->displayedPoint(0)->m_pt.x(), 161, 1e-4);
}

TEST(MagnetTarget, CentreOnThePageMiddleDrawsOneGuideThroughIt)
{
    TFixture fx;
    TCustomizedFrame* moving = fx.page.add(129, 20, 40, 30); // centre 149
    // The centre 129 + 20 = 149 is 1 mm from the page middle. Both points then fall together on
    // 150 instead of marking the two sides.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    const TKDguiMagnetTargetPoint* p1 = fx.target->displayedPoint(0);
    const TKDguiMagnetTargetPoint* p2 = fx.target->displayedPoint(1);
    EXPECT_EQ(p1->m_ptXalign, M::TargetAlignedMiddle);
    EXPECT_EQ(p2->m_ptXalign, M::TargetAlignedMiddle);
    EXPECT_NEAR(p1->m_pt.x(), 150, 1e-4);
    EXPECT_NEAR(p2->m_pt.x(), 150, 1e-4);
    EXPECT_EQ(p1->m_alignedFrameListX, TMagnetFrameList{nullptr});

    // Painted: the whole page translucent with dashed diagonals.
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        fx.target->OnRender(painter, QRectF(0, 0, 600, 400), fx.canvas, 0.5f);
    }
    EXPECT_NE(image.pixelColor(20, 380), QColor(Qt::white)); // the fill reaches a corner
    EXPECT_NE(image.pixelColor(300, 30), image.pixelColor(20, 380)); // the guide at the middle is stronger
    const QString dir = qEnvironmentVariable("QUINDRA_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QStringLiteral("magnet-middle.png")));
}

TEST(MagnetTarget, ResizeHandlesGiveTheirGuides)
{
    TFixture fx;
    fx.page.add(100, 50, 60, 40);
    TCustomizedFrame* moving = fx.page.add(10, 91, 30, 30);
    // The top handle moves one horizontal edge, so x gets no guide. The top at 91 meets the other
    // frame's bottom, 50 + 40 = 90, and is corrected by -1.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Top}, true);
    const TKDguiMagnetTargetPoint* p1 = fx.target->displayedPoint(0);
    EXPECT_EQ(p1->m_ptXalign, M::TargetNone);
    EXPECT_EQ(p1->m_ptYalign, M::TargetAligned);
    EXPECT_NEAR(p1->m_pt.y(), 90, 1e-4);
    ASSERT_EQ(fx.canvas->corrections.size(), 1u);
    EXPECT_NEAR(fx.canvas->corrections[0].y(), -1, 1e-4);

    // A corner handle moves two edges, so both axes get a guide. No line is near the corner (10 +
    // 30, 91 + 30) = (40, 121), so the guides stay on it.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::BottomRight}, true);
    p1 = fx.target->displayedPoint(0);
    EXPECT_NE(p1->m_ptXalign, M::TargetNone);
    EXPECT_NE(p1->m_ptYalign, M::TargetNone);
    EXPECT_NEAR(p1->m_pt.x(), 40, 1e-4);
    EXPECT_NEAR(p1->m_pt.y(), 121, 1e-4);
}

TEST(MagnetTarget, FacingPageFramesAlignAsMirrorImages)
{
    TFixture fx;
    TTestPage right(300, 200);
    TCustomizedFrame* onRight = right.add(20, 50, 40, 40); // mirrored on the left page: 240..280
    auto rightCanvas = std::make_shared<TTestCanvas>();
    rightCanvas->page = &right;
    fx.target->registerNotif(rightCanvas);
    TCustomizedFrame* moving = fx.page.add(281, 150, 10, 10);
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    const TKDguiMagnetTargetPoint* p1 = fx.target->displayedPoint(0);
    EXPECT_EQ(p1->m_ptXalign, M::TargetAligned);
    EXPECT_NEAR(p1->m_pt.x(), 280, 1e-4);
    EXPECT_EQ(p1->m_alignedFrameListX, TMagnetFrameList{onRight});

    // On the right page the guide is drawn mirrored: 300 - 280 = 20 mm from its left, at 2 px per mm.
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        fx.target->OnRender(painter, QRectF(0, 0, 600, 400), rightCanvas, 0.5f);
    }
    EXPECT_NE(image.pixelColor(40, 10), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(60, 120), QColor(Qt::white)); // the aligned frame filled on its own page
    // Pixel 560 is 280 mm, the guide's place before mirroring, and must stay white on this page.
    EXPECT_EQ(image.pixelColor(560, 10), QColor(Qt::white));
}

TEST(MagnetTarget, FadeLockAndUnlock)
{
    TFixture fx;
    fx.page.add(100, 50, 60, 40);
    TCustomizedFrame* moving = fx.page.add(161, 120, 20, 10);
    TKDguiMagnetTargetLock lock(fx.target);
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    EXPECT_FALSE(fx.target->isHidden());
    EXPECT_FALSE(fx.target->fadeRunning()); // locked: full colour
    EXPECT_EQ(fx.target->colorAlign(true).alpha(), 92);
    lock.Unlock();
    EXPECT_TRUE(fx.target->fadeRunning());
    // The test plays the timer by hand. The fade has ten steps: after five the alpha is 92 x 5 /
    // 10 = 46, after nine it is 9, and the tenth hides the target.
    for (int step = 1; step <= 5; ++step)
        fx.target->TimerClose_Elapsed();
    EXPECT_EQ(fx.target->colorAlign(true).alpha(), 46);
    EXPECT_EQ(fx.target->colorMargin().alpha(), 46);
    // A new gesture during the fade restarts at full colour.
    moving->SetPositionX(178);
    // At 178 the frame is 18 mm from the nearest edge, so nothing aligns; light guides alone are
    // enough to restart the fade at step 0.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    EXPECT_EQ(fx.target->closeStep(), 0);
    for (int step = 1; step <= 9; ++step)
        fx.target->TimerClose_Elapsed();
    EXPECT_FALSE(fx.target->isHidden());
    EXPECT_EQ(fx.target->colorAlign(false).alpha(), 9);
    fx.target->TimerClose_Elapsed();
    EXPECT_TRUE(fx.target->isHidden());
    EXPECT_FALSE(fx.target->fadeRunning());

    // Locking while fading freezes at full colour.
    moving->SetPositionX(161);
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    fx.target->TimerClose_Elapsed();
    fx.target->targetShowLock();
    EXPECT_EQ(fx.target->closeStep(), 0);
    EXPECT_FALSE(fx.target->fadeRunning());
    fx.target->targetShowUnlock();
    // Locks and unlocks must pair up. Nothing is locked any more here, so one unlock too many
    // throws.
    EXPECT_THROW(fx.target->targetShowUnlock(), EappBase);
}

TEST(MagnetTarget, NothingFoundHidesAndMarginBand)
{
    TFixture fx;
    TCustomizedFrame* moving = fx.page.add(10, 10, 20, 20);
    // Light guides show even with nothing aligned.
    fx.target->targetMove(fx.canvas, {moving, TPointClickLocation::Inner}, true);
    EXPECT_FALSE(fx.target->isHidden());
    QImage image(600, 400, QImage::Format_ARGB32);
    // Starts from white on each call, so that paint from an earlier pass cannot be taken for new
    // paint.
    auto render = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        fx.target->OnRender(painter, QRectF(0, 0, 600, 400), fx.canvas, 0.5f);
    };
    render();
    // The frame covers pixels 20..60 on both axes, so its guides stay clear of the sampled points,
    // which can change through the margin band alone.
    EXPECT_EQ(image.pixelColor(300, 200), QColor(Qt::white)); // no margin band
    EXPECT_EQ(image.pixelColor(2, 200), QColor(Qt::white));
    fx.target->SetDesignMargin(5); // 10 px
    render();
    EXPECT_NE(image.pixelColor(300, 3), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(595, 200), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(300, 200), QColor(Qt::white));
    fx.target->targetHide();
    EXPECT_TRUE(fx.target->isHidden());
    render();
    EXPECT_EQ(image.pixelColor(300, 3), QColor(Qt::white));
}
