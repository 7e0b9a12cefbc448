// The bitmap of an edited picture, built through the cache from the cached
// source picture.

#include "BitmapCacheFixture.h"

#include "order/cache/EditedBitmapBuild.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/images/ImageWithEffects.h"
#include "order/images/OrderImageBase.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <cstdlib>

namespace {

// A 4:3 picture, while the tests ask for 3:2 and square bitmaps, so fitting it to the target is
// never a plain copy.
constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;

// A picture whose pixels tell where they come from: a gradient with a white
// mark in its top-left corner.
class TGradientPicture : public TOrderImageBase {
public:
    // Atomic because a build may load the picture on a worker thread while the test reads the
    // count.
    std::atomic<int> loads{0};

    static QImage Full()
    {
        QImage img(PictureWidth, PictureHeight, QImage::Format_ARGB32);
        // Red grows to the right and green downwards, with blue fixed at 60: the centre pixel
        // (200, 150) is (127, 127, 60). The white mark covers the first tenth of each side.
        for (int y = 0; y < PictureHeight; ++y) {
            for (int x = 0; x < PictureWidth; ++x)
                img.setPixel(x, y, (x < 40 && y < 30) ? qRgb(255, 255, 255) : qRgb(x * 255 / PictureWidth, y * 255 / PictureHeight, 60));
        }
        return img;
    }

    QString GetImageID() override { return QStringLiteral("disk1:/pictures/gradient.jpg"); }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage& bmp, int w, int h, TOrderBitmapMode) override
    {
        ++loads;
        bmp = Full();
        // Keeps the proportions within the asked box: 200 x 200 gives 200 x 150. A zero or
        // negative side means the full size.
        if (w > 0 && h > 0)
            bmp = bmp.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return QSizeF(PictureWidth, PictureHeight); }
};

// A print of that picture with its own edit log.
class TEditedPrint : public TImageWithEffects {
public:
    // Keeps a plain pointer to the picture and doesn't own it, so the picture must outlive the
    // print. Null is accepted, which the last test relies on.
    TEditedPrint(TOrderImageBase* picture, QSizeF sizeMm) : fPicture(picture), fSizeMm(sizeMm) {}

    // Public so that a test can fill it before asking for the bitmap; GetImageEffects hands out
    // this very object, not a copy.
    TImageEffects log;

    TImageEffects* GetImageEffects() override { return &log; }
    TOrderImageBase* GetImage() override { return fPicture; }
    bool GetImageRotateIfBetter() override { return false; }
    QSizeF GetImageSizeInMm(IMainFrame*) override { return fSizeMm; }
    int GetImageQuantity() override { return 1; }
    int GetImageChannelId() override { return 0; }
    const QMetaObject* onSerializerSetParent(QObject*) override { return nullptr; }

private:
    TOrderImageBase* fPicture;
    QSizeF fSizeMm;
};

// Largest difference over the four channels, alpha included: (10, 20, 30) against (12, 20, 25)
// with equal alpha gives 5.
int channelGap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// Walks the pixels of the first picture and reads the same positions in the second, so the caller
// must make sure that the sizes agree. One bad pixel is enough to raise the result, where an
// average would hide it.
int largestGap(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int gap = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col)
            gap = std::max(gap, channelGap(x.pixel(col, row), y.pixel(col, row)));
    }
    return gap;
}

class BitmapCacheEdited : public ::testing::Test {
protected:
    BitmapCacheEdited()
    {
        cache = std::make_shared<TOrderBitmapCache>(&main, serviceTaskServices());
        main.SetBitmapCache(cache);
    }
    // This body runs before the members are destroyed. The picture is declared last and so goes
    // first, hence the cache is emptied here while its source is still alive. The fixture's own
    // pointer keeps the cache valid after the main frame lets go of it.
    ~BitmapCacheEdited() override
    {
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    TFakeMainFrame main;
    std::shared_ptr<TOrderBitmapCache> cache;
    TGradientPicture picture;
};

TEST_F(BitmapCacheEdited, BuildGivesTheFinalBitmapOfTheEditLog)
{
    TEditedPrint print(&picture, QSizeF(150, 100));
    print.log.ZoomMultiply(1.5f);
    print.log.OffsetAdd(10, -4);
    print.log.SetSepia(true);

    const IOrderBitmapPtr bmp = cache->Access(&print, 300, 200, obm_sizeMax);
    // Without a queue the build is finished when the call returns, so the result can be checked at
    // once.
    ASSERT_TRUE(bmp->IsBitmapLoaded(nullptr, IOrderBitmapNotifPtr(), true));

    // The same rendering done by hand from the log, on the picture loaded at
    // the size the log asks for.
    TImageEffectInfo info;
    info.dst = QSizeF(300, 200);
    // No picture is loaded yet, so this first play runs on sizes alone, with the source taken as
    // large as the target, to learn which source size the edits call for.
    info.src = info.dst;
    info.transparencyAllowed = false;
    print.log.play(info);
    const QSizeF rec = info.RecommandedSourceSize(QSizeF(PictureWidth, PictureHeight));
    QImage source;
    picture.LoadBitmap(source, int(std::lround(rec.width())), int(std::lround(rec.height())), obm_sizeMax);
    // Separates the measuring pass from the real one. The source size is then that of the picture
    // actually loaded, while the target stays 300 x 200.
    info.Reset();
    info.src = QSizeF(source.size());
    bool readOnly = false;
    std::unique_ptr<TQDRbitmap> expected;
    print.log.play(source, readOnly, info);
    print.log.generateFinalBitmap(&main, source, readOnly, expected, info);
    ASSERT_TRUE(expected);

    const QImage built = bmp->Bitmap()->Data()->Image();
    // The sizes are settled first, because largestGap reads both pictures by the same coordinates.
    ASSERT_EQ(built.size(), expected->Image().size());
    EXPECT_EQ(built.size(), QSize(300, 200));
    // Allows two levels per channel for rounding; a wrong zoom, offset or tint would exceed that.
    EXPECT_LE(largestGap(built, expected->Image()), 2);

    // The source picture sits in the cache at that size and was never changed.
    const IOrderBitmapPtr sourceEntry =
        cache->Access(&picture, int(std::lround(rec.width())), int(std::lround(rec.height())), obm_sizeMax);
    // Called without a queue or observer: the entry must already be loaded, left there by the
    // edited build. The size is rounded as above, since another size would be another entry.
    ASSERT_TRUE(sourceEntry->IsBitmapLoaded());
    QImage pristine;
    picture.LoadBitmap(pristine, int(std::lround(rec.width())), int(std::lround(rec.height())), obm_sizeMax);
    // No tolerance here: both come from the same load at the same size, so any gap would mean that
    // the edits were drawn on the shared source.
    EXPECT_EQ(largestGap(sourceEntry->BitmapSurface()->Data(), pristine), 0);
    // One entry for the edited bitmap and one for its source; the Access call above found the
    // existing entry and added none.
    EXPECT_EQ(cache->GetItemCount(), 2);
}

TEST_F(BitmapCacheEdited, NoCropModeGivesTheWholePictureTurnedWithItsColours)
{
    TEditedPrint print(&picture, QSizeF(150, 100));
    print.log.SetRotateFrame(true);
    print.log.SetBlackAndWhite(true);
    const IOrderBitmapPtr bmp = cache->Access(&print, 300, 200, obm_sizeMaxNoCrop);
    ASSERT_TRUE(bmp->IsBitmapLoaded(nullptr, IOrderBitmapNotifPtr(), true));
    // In this mode the result is read from the surface, where the cropped mode above is read
    // through Bitmap().
    ASSERT_TRUE(bmp->IsBitmapSurfaceLoaded());
    const QImage built = bmp->BitmapSurface()->Data();
    // Turned a quarter clockwise: the white mark of the top-left corner is
    // now top-right, the green bottom-left corner top-left; all grey.
    EXPECT_GT(built.height(), built.width());
    // Sampled a little inside the edge, clear of the pixels that smoothing may blend. Without the
    // turn, the point at (2, 2) would fall in the white mark and fail the last check.
    const QRgb mark = built.pixel(built.width() - 3, 2);
    const QRgb green = built.pixel(2, 2);
    EXPECT_EQ(qRed(mark), qGreen(mark));
    EXPECT_EQ(qGreen(mark), qBlue(mark));
    EXPECT_EQ(qRed(green), qBlue(green));
    EXPECT_GT(qBlue(mark), 250);
    // The source corner is about (0, 254, 60). Whatever grey it becomes, it must be clearly darker
    // than the mark, which stays close to 255.
    EXPECT_LT(qBlue(green), 150);
}

TEST_F(BitmapCacheEdited, EditedBuildOnAWorkerToldOnTheMainThread)
{
    TEditedPrint print(&picture, QSizeF(100, 100));
    print.log.SetSepia(true);
    TFakeBitmapControl control;
    // Declared after the print and the control, so it is destroyed before them and its worker
    // can't outlast what it uses.
    TThreadTaskQueue queue(QCoreApplication::instance(), &main, QStringLiteral("Bitmap Queue"));
    const IOrderBitmapPtr bmp = cache->Access(&print, 120, 120, obm_sizeMax);
    // With a queue the call returns false at once: the build is merely requested, and the control
    // is told when it is done.
    ASSERT_FALSE(bmp->IsBitmapLoaded(&queue, &control, false));
    // The build reads the edit log on the main thread: served while waiting.
    ASSERT_TRUE(testsupport::waitFor([&]() { return control.CallCount() > 0; }));
    ASSERT_EQ(control.CallCount(), 1);
    EXPECT_TRUE(control.Calls().front().onMainThread);
    EXPECT_TRUE(bmp->IsBitmapLoaded());
    // The picture was read from its source a single time for the whole build.
    EXPECT_EQ(picture.loads.load(), 1);
    // The cache belongs to the fixture and outlives this local control, so the control is
    // withdrawn before it goes.
    cache->controlDestroyed(&control);
}

TEST_F(BitmapCacheEdited, PrintWithoutPictureIsRefused)
{
    TEditedPrint print(nullptr, QSizeF(100, 100));
    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
    try {
        // Calls the build directly, without the cache, so that the exception reaches the test
        // itself. The try block is there because the message is checked as well as the type.
        editedBitmapBuild(&print, &main, 100, 100, obm_sizeMax, surface, bitmap);
        FAIL() << "no exception";
    } catch (const ESystem& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TImageWithEffects.onAsyncBitmapBuild: image invalid"));
    }
}

} // namespace
