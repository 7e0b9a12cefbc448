// Drawable bitmaps: the main-thread rule of device-dependent bitmaps, the
// largest-size rule and the deferred clean-up.
#include "foundation/core/AppException.h"
#include "order/bitmap/QDRbitmap.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs fn on a new thread or on the caller's own and gives back the text of the EappBase it
// raised, empty when none was raised. The try sits inside the lambda because an exception that
// leaves a thread's function ends the whole process. The join comes before message is read, so the
// two threads do not touch it at once.
QString raisedOn(bool worker, const std::function<void()>& fn)
{
    QString message;
    auto run = [&] {
        try {
            fn();
        } catch (const EappBase& e) {
            message = e.Message();
        }
    };
    if (worker) {
        std::thread t(run);
        t.join();
    } else {
        run();
    }
    return message;
}

// Restores the largest bitmap side after a test changed it.
struct MaxSizeScope {
    // saved is filled before the body sets the new size, so the destructor puts back the former
    // value even when a failed ASSERT leaves the test early. The limit is shared by the whole
    // process, so a value left behind would reach the tests that follow.
    explicit MaxSizeScope(int size) : saved(bitmapMaxSize()) { setBitmapMaxSize(size); }
    ~MaxSizeScope() { setBitmapMaxSize(saved); }
    int saved;
};

} // namespace

TEST(QDRbitmap, DeviceBitmapsAreMadeOnTheMainThreadOnly)
{
    TQDRbitmap bmp(8, 8); // pixels: any thread
    QImage surface(4, 4, QImage::Format_ARGB32);
    surface.fill(Qt::red);

    EXPECT_EQ(raisedOn(true, [&] { bmp.Pixmap(); }),
              QStringLiteral("TBitmap.Create: creation forbidden for background thread"));
    // The refusal has to come before anything is stored in the bitmap, or a later call would find
    // a half-made device bitmap.
    EXPECT_FALSE(bmp.HasTextures()); // nothing left behind
    EXPECT_EQ(raisedOn(true, [&] { qdrPixmapFromSurface(surface); }),
              QStringLiteral("TBitmap.Create: creation forbidden for background thread"));

    const QPixmap pixmap = qdrPixmapFromSurface(surface);
    QImage back;
    EXPECT_EQ(raisedOn(true, [&] { qdrPixmapAssignTo(pixmap, back); }),
              QStringLiteral("TBitmap.AssignTo: forbidden for background thread"));
    EXPECT_TRUE(raisedOn(false, [&] { qdrPixmapAssignTo(pixmap, back); }).isEmpty());
    EXPECT_EQ(back.size(), QSize(4, 4));

    EXPECT_EQ(bmp.Pixmap().size(), QSize(8, 8));
    EXPECT_TRUE(bmp.HasTextures());
    bmp.FreeTextures();
    EXPECT_FALSE(bmp.HasTextures());
    EXPECT_EQ(bmp.Pixmap().size(), QSize(8, 8)); // made again from the pixels
}

TEST(QDRbitmap, PixelsMayBeBuiltAndFreedOnAWorker)
{
    QImage copied;
    std::thread t([&] {
        TQDRbitmap bmp;
        QImage surface(5, 3, QImage::Format_RGB32);
        surface.fill(Qt::blue);
        bmp.AssignFromSurface(surface);
        bmp.AssignTo(copied);
    });
    t.join();
    EXPECT_EQ(copied.size(), QSize(5, 3));
    EXPECT_EQ(copied.pixel(2, 1), qRgb(0, 0, 255));
}

TEST(QDRbitmap, NoBitmapIsSizedBeforeTheRendererIsReady)
{
    TQDRbitmap bmp(10, 10);
    // Declared after bmp, so the 10 x 10 bitmap is sized under the usual limit and only the calls
    // below meet the limit of 0.
    MaxSizeScope notReady(0);
    EXPECT_EQ(raisedOn(false, [&] { bmp.SetSize(20, 20); }),
              QStringLiteral("TBitmap.SetSize: max bitmap size null, maybe renderer not ready"));
    EXPECT_TRUE(raisedOn(false, [&] { bmp.SetSize(10, 10); }).isEmpty()); // same size: nothing to do
    EXPECT_EQ(raisedOn(false, [&] { bmp.AssignFromSurface(QImage(2, 2, QImage::Format_RGB32)); }),
              QStringLiteral("TBitmap.AssignFromSurface: max bitmap size null, maybe renderer not ready"));
}

TEST(QDRbitmap, OversizeSurfaceIsReducedOnAssignment)
{
    MaxSizeScope limit(4096);
    QImage big(10000, 5000, QImage::Format_RGB32);
    big.fill(Qt::green);
    TQDRbitmap bmp;
    bmp.AssignFromSurface(big);
    // The longer side sets the scale: 4096 / 10000 = 0.4096, and 5000 * 0.4096 = 2048, so the
    // proportions are kept.
    EXPECT_EQ(QSize(bmp.Width(), bmp.Height()), QSize(4096, 2048));
    // An explicit size above the limit is refused, not reduced: 5000 is more than 4096.
    EXPECT_FALSE(raisedOn(false, [&] { bmp.SetSize(5000, 10); }).isEmpty());
}

TEST(QDRbitmap, DeferredCleanUpPassesOverBitmapsInsideAScene)
{
    auto drawing = std::make_unique<TQDRbitmap>(4, 4);
    auto idle = std::make_unique<TQDRbitmap>(4, 4);
    auto gone = std::make_unique<TQDRbitmap>(4, 4);
    drawing->Pixmap();
    idle->Pixmap();
    bitmapWithResToCleanAdd(drawing.get());
    bitmapWithResToCleanAdd(idle.get());
    bitmapWithResToCleanAdd(idle.get()); // once
    bitmapWithResToCleanAdd(gone.get());
    EXPECT_EQ(bitmapWithResToCleanCount(), 3);
    // The list was given plain pointers, so a bitmap has to take itself off when destroyed;
    // otherwise the clean-up below would follow a dead pointer.
    gone.reset(); // leaves the list
    EXPECT_EQ(bitmapWithResToCleanCount(), 2);

    // The clean-up runs between BeginScene and EndScene, so this bitmap keeps its textures while
    // idle loses them. Both leave the list all the same, hence the count of 0 at the end.
    drawing->BeginScene();
    bitmapWithResCleanUp();
    drawing->EndScene();
    EXPECT_TRUE(drawing->HasTextures());
    EXPECT_FALSE(idle->HasTextures());
    EXPECT_EQ(bitmapWithResToCleanCount(), 0);
}

TEST(QDRbitmap, DestroyedOnAWorkerIsFreedAllTheSame)
{
    auto bmp = std::make_unique<TQDRbitmap>(4, 4);
    bmp->Pixmap();
    std::thread t([&] { bmp.reset(); }); // traces the misuse, frees
    t.join();
    EXPECT_FALSE(bmp);
}

TEST(QDRbitmap, PaintingBatchGivesItsDeviceBitmapsBackOnce)
{
    TQDRbitmap a(4, 4);
    TQDRbitmap b(6, 2);
    TCanvasHelper batch;
    EXPECT_EQ(batch.PixmapForDrawing(&a).size(), QSize(4, 4));
    batch.PixmapForDrawing(&a); // drawn twice, listed once
    batch.PixmapForDrawing(&b);
    EXPECT_EQ(batch.TexturesToFreeCount(), 2);
    EXPECT_TRUE(a.HasTextures());
    // Frees the device bitmaps of both listed bitmaps and empties the list, so a second call would
    // find nothing to free.
    batch.ProcessTexturesToFree();
    EXPECT_FALSE(a.HasTextures());
    EXPECT_FALSE(b.HasTextures());
    EXPECT_EQ(batch.TexturesToFreeCount(), 0);
    // Puts a on the batch's list again. The batch is declared last and so destroyed first, while a
    // and b still exist.
    EXPECT_EQ(batch.PixmapForDrawing(&a).size(), QSize(4, 4)); // drawn again from its pixels
}
