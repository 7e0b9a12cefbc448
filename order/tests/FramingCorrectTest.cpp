// The framing correction recorded after a geometric edit.
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Op = TImageEffectOpType;

// Replays the log on a fresh info and returns the zoom still needed to cover the frame: 1 is an
// exact cover, more than 1 leaves part of the frame bare, and less than 1 means there is picture
// to spare.
float fillInAfter(const TImageEffects& log, QSizeF src, QSizeF frame)
{
    TImageEffectInfo info;
    info.src = src;
    info.dst = frame;
    log.play(info);
    return TPrintOrderEffects::fillInZoom(info);
}

} // namespace

TEST(FramingCorrect, UserMoveThatUncoversTheFrameIsPulledBack)
{
    TImageEffects log;
    log.SetOffset(QPointF(10, 0));
    // Picture and frame are both 3:2, so the picture covers the frame with nothing to spare and
    // any move bares an edge. The only offset that covers without extra zoom is 0.
    log.framingCorrect(QSizeF(300, 200), QSizeF(150, 100), false);
    ASSERT_EQ(log.Count(), 1); // merged into the user's own move
    EXPECT_NEAR(log.GetOffset().x(), 0, 1e-3);
    EXPECT_NEAR(fillInAfter(log, QSizeF(300, 200), QSizeF(150, 100)), 1, 1e-3);
}

TEST(FramingCorrect, RotationCarriesTheZoomThatCoversTheFrame)
{
    TImageEffects log;
    log.SetAngle(45);
    log.framingCorrect(QSizeF(100, 100), QSizeF(50, 50), false);
    ASSERT_EQ(log.Count(), 1);
    // A square turned by 45 degrees must grow by the square root of 2, about 1.414, to cover an
    // upright square frame. The factor is kept in the rotation's own second argument, so the log
    // still has one entry.
    EXPECT_NEAR(log.Item(0)->OpArg2(), std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(log.GetZoomReal(), std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(fillInAfter(log, QSizeF(100, 100), QSizeF(50, 50)), 1, 1e-3);

    // Turning back merges into the same rotation and drops its correction.
    log.SetAngle(0);
    log.framingCorrect(QSizeF(100, 100), QSizeF(50, 50), false);
    // Only an upper limit is checked: the frame must be covered, however much picture is left
    // over.
    EXPECT_LE(fillInAfter(log, QSizeF(100, 100), QSizeF(50, 50)), 1.0001f);
}

TEST(FramingCorrect, ZoomOutBelowCoverIsZoomedBackAndUndoneWithTheEdit)
{
    TImageEffects log;
    log.SetSepia(true);
    log.SetOffset(QPointF(5, 0));
    log.SetZoom(0.8f);
    // Makes sure there is something to correct: at 0.8 the picture needs a zoom of at least 1.25
    // to cover the frame again.
    ASSERT_GT(fillInAfter(log, QSizeF(300, 200), QSizeF(150, 100)), 1.01f);
    log.framingCorrect(QSizeF(300, 200), QSizeF(150, 100), false);
    const float z = fillInAfter(log, QSizeF(300, 200), QSizeF(150, 100));
    EXPECT_GT(z, 0);
    EXPECT_LE(z, 1.001f);
    // A zoom of exactly 1 would cover only a centred picture; with the offset of 5 kept, it takes
    // more.
    EXPECT_GT(log.GetZoomReal(), 1.0f);
    // Undo takes back the zoom and the correction chained to it, whatever they were.
    while (log.Count() > 2)
        log.Undo();
    // The loop stops at two entries without assuming how the correction was stored; the first edit
    // must survive it.
    EXPECT_EQ(log.Item(0)->OpType(), Op::Sepia);
}

TEST(FramingCorrect, FitInKeepsThePictureInside)
{
    TImageEffects log;
    log.FitIn();
    log.SetOffset(QPointF(40, 0));
    // A square fitted into a frame twice as wide leaves free width, so a sideways move need not be
    // cancelled. The checks below therefore set limits rather than an exact offset.
    log.framingCorrect(QSizeF(100, 100), QSizeF(200, 100), false);
    TImageEffectInfo info;
    info.src = QSizeF(100, 100);
    info.dst = QSizeF(200, 100);
    log.play(info);
    const QRectF b = TPrintOrderEffects::calcBoundingRectSrc(info);
    EXPECT_LE(b.right(), 200.01);
    // Below 1 would mean that the picture still had to shrink to fit.
    EXPECT_GE(TPrintOrderEffects::fitInZoom(info), 0.999f);
}

TEST(FramingCorrect, FreeFramingAndFailuresLeaveTheLogAlone)
{
    TImageEffects free;
    free.FramingFree();
    free.SetOffset(QPointF(80, 0));
    free.framingCorrect(QSizeF(100, 100), QSizeF(100, 100), false);
    // The two entries are the free framing and the move. The offset of 80 stays although it bares
    // part of the frame.
    EXPECT_EQ(free.Count(), 2);
    EXPECT_EQ(free.GetOffset(), QPointF(80, 0));

    TImageEffects broken;
    broken.SetOffset(QPointF(10, 0));
    broken.framingCorrect(QSizeF(100, 100), QSizeF(0, 0), false); // traced, never raised
    EXPECT_EQ(broken.Count(), 1);
}

TEST(FramingCorrect, TurnedFrameIsCorrectedInItsTurnedShape)
{
    // A portrait picture in a landscape frame that is turned because it fits better.
    TImageEffects log;
    log.SetOffset(QPointF(0, 10));
    // Turned to 100 by 150, the frame has the picture's 2:3 shape, so a vertical move bares an
    // edge. Unturned, the picture would be 225 high over a frame of 100, with plenty to spare.
    log.framingCorrect(QSizeF(200, 300), QSizeF(150, 100), true);
    TImageEffectInfo info;
    info.src = QSizeF(200, 300);
    // The replay is given the frame already turned, with its sides swapped.
    info.dst = QSizeF(100, 150);
    log.play(info);
    EXPECT_NEAR(TPrintOrderEffects::fillInZoom(info), 1, 1e-3);
}
