/*
 * Exercises the picture classes, from a bare TTestImage up to the print rows an order keeps for
 * its chosen pictures. The tests on bare pictures pass a made-up path and a size, so no file is
 * read. The naming and quality tests go through TOrderFixture: a Tirage2 gives a product,
 * ImageUsedAdd puts a picture into it, and LstFormats()[0] of the selected picture is the
 * TImageTirageData under test. The name clock is static and outlives a test, so whoever sets it
 * has to reset it with an empty function.
 */
#include "OrderTestSupport.h"

#include "order/effects/ImageEffects.h"
#include "order/prints/ImageTirageData.h"

#include <gtest/gtest.h>

namespace {

// Only counts the two notices, so a test can tell which cache a picture told and how often.
class TCountingCache : public TImageCache {
public:
    void onImageSourceDestroyed(TImageSource*) override { ++destroyed; }
    void onImageSourceInvalidate(TImageSource*, const std::shared_ptr<IOrderBitmap>&) override { ++invalidated; }
    int destroyed = 0;
    int invalidated = 0;
};

} // namespace

TEST(OrderPictures, ResolutionAndOrientationComeFromExif)
{
    TTestImage img(QStringLiteral("disk1:/DCIM/IMG_0001.JPG"), QSizeF(960, 480));
    EXPECT_FLOAT_EQ(img.getDpiX(), 96);
    EXPECT_FLOAT_EQ(img.getDpiY(), 96);
    EXPECT_FLOAT_EQ(img.GetImageOrientationFull(), 0);
    // Without EXIF data 96 dpi is assumed: 960 / 96 = 10 inches, or 254 mm.
    EXPECT_NEAR(img.GetImageSizeMm().width(), 254, 1e-9);

    // The mirrored EXIF values 2, 4, 5 and 7 give the same angle as their unmirrored partners, so
    // the flip is not reported here. 0 and 9 lie outside the standard's 1 to 8 and count as
    // upright.
    struct {
        quint16 exif;
        float full;
    } const cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 180}, {4, 180}, {5, 90}, {6, 90}, {7, 270}, {8, 270}, {9, 0}};
    for (const auto& c : cases) {
        img.fExif = TSimplifiedExifData{300, 0, c.exif};
        EXPECT_FLOAT_EQ(img.GetImageOrientationFull(), c.full) << c.exif;
        EXPECT_EQ(img.GetImageOrientationBase(), int(c.full)) << c.exif;
        EXPECT_FLOAT_EQ(img.GetImageOrientationWisp(), 0) << c.exif;
    }
    // A resolution of 0 is unknown: 96 on that axis only.
    EXPECT_FLOAT_EQ(img.getDpiX(), 300);
    EXPECT_FLOAT_EQ(img.getDpiY(), 96);
    // The loop leaves its last EXIF record in place. The width uses the horizontal resolution
    // alone: 960 / 300 = 3.2 inches, or 81.28 mm.
    EXPECT_NEAR(img.GetImageSizeMm().width(), 25.4 * 960 / 300, 1e-9);
}

TEST(OrderPictures, LabelsSortKeysAndMarkFilesFollowTheId)
{
    TTestImage img(QStringLiteral("disk1:/DCIM/100/IMG_0001.JPG"), QSizeF(10, 10));
    EXPECT_EQ(img.ImageLabel(), QStringLiteral("IMG_0001"));
    EXPECT_EQ(img.GetImageLabelForSort(), QStringLiteral("IMG_0001"));
    EXPECT_EQ(img.GetImageUnicId(), img.ImageID());
    EXPECT_EQ(img.GetImagePathForSort(), img.ImageID());
    EXPECT_EQ(img.GetImageSubPathForSort(), QStringLiteral("disk1:/DCIM/100/"));
    EXPECT_EQ(img.ImageData(), QString());
    EXPECT_EQ(img.DebugLabel(), QStringLiteral("TTestImage(disk1:/DCIM/100/IMG_0001.JPG)"));
    EXPECT_FALSE(img.IsFileMrk());

    TTestImage autoprint(QStringLiteral("disk1:/MISC/AUTPRINT.MRK"), QSizeF(1, 1));
    EXPECT_TRUE(autoprint.IsAutoPrintMrk());
    EXPECT_TRUE(autoprint.IsFileMrk());
    TTestImage mark(QStringLiteral("disk1:/DCIM/x.MRK"), QSizeF(1, 1));
    EXPECT_FALSE(mark.IsAutoPrintMrk());
    EXPECT_TRUE(mark.IsFileMrk());
    // TTestImage does not override OpenForRead, so the call reaches the base class, which raises.
    EXPECT_EQ(raisedMessage<EappBase>([&] { mark.OpenForRead(); }),
              QStringLiteral("TOrderImageBase.OpenForRead: not implemented"));
}

TEST(OrderPictures, FailedLoadShowsThePlaceholderUntilCleared)
{
    TOrderFakeMainFrame main;
    TTestImage notFound(QStringLiteral("res:/notfound.png"), QSizeF(10, 10));
    main.fImgNotFound = &notFound;
    TTestImage img(QStringLiteral("disk1:/a.jpg"), QSizeF(10, 10));
    EXPECT_TRUE(img.onBitmapLoadError(&main, std::runtime_error("unreadable")));
    EXPECT_FALSE(img.IsImageValid());
    EXPECT_TRUE(img.IsImageValidOrBroken());
    EXPECT_EQ(img.GetImageCacheRef(), &notFound);
    // Clearing the cached data also forgets the load failure, so the picture stands for itself
    // again.
    img.ClearImageDataCache();
    EXPECT_TRUE(img.IsImageValid());
    EXPECT_EQ(img.GetImageCacheRef(), &img);
}

TEST(OrderPictures, SourceStaysWithItsFirstCacheAndTellsItsEnd)
{
    // Both caches are declared outside the block because the picture's destructor calls into the
    // cache it is attached to.
    TCountingCache first;
    TCountingCache other;
    {
        TTestImage img(QStringLiteral("disk1:/a.jpg"), QSizeF(10, 10));
        img.onImageCacheAttached(&first);
        // Attaching the same cache again is accepted and does not double the notices: the counts
        // below stay at 1.
        img.onImageCacheAttached(&first);
        EXPECT_EQ(raisedMessage<EappBase>([&] { img.onImageCacheAttached(&other); }),
                  QStringLiteral("TImageSource.onImageCacheAttached : attached to another cache repository"));
        img.CacheInvalidate(nullptr);
        EXPECT_EQ(first.invalidated, 1);
    }
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(other.destroyed, 0);
}

TEST(OrderPictures, SizeForABoxKeepsTheRatioInsideOrCovering)
{
    TTestImage img(QStringLiteral("disk1:/a.jpg"), QSizeF(400, 200));
    // The fitting scale is the smaller of 100 / 400 and 100 / 200, so 0.25. The crop mode takes
    // the larger, 0.5, and lets the width run over the box.
    EXPECT_EQ(img.ImageSizeForMax(100, 100, obm_sizeMax), QSizeF(100, 50));
    EXPECT_EQ(img.ImageSizeForMax(100, 100, obm_sizeMinForCrop), QSizeF(200, 100));
}

TEST(OrderPictures, TransferNameCarriesRedEyesQuantityTimeAndChannel)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 2);
    ASSERT_NE(product->ImageUsedAdd(f.makeImage(QStringLiteral("a"))), nullptr);
    TImageTirageData* print = f.order->ImagesSelectionneesTirage()[0]->LstFormats()[0];
    // FTPFilename only reports a name that FTPFilepathGet has fixed before; asked too early, it
    // raises.
    EXPECT_EQ(raisedMessage<EappBase>([&] { print->FTPFilename(); }),
              QStringLiteral("Unexpected call to TImageToTransfer.GetFTPFilename, ImageTransfo must be called before"));

    int tick = 0;
    TImageToTransfer::SetNameClock([&] { return QTime(14, 35, 2, 123).addMSecs(tick++); });
    print->GetImageEffects()->SetRedEyes(true);
    // The first name is taken already: the next time is used.
    QDir().mkpath(f.order->tempFolderGet());
    // YR comes from the red-eye setting, then follow the quantity 2, the time 14:35:02.123 without
    // separators and the format's channel 3 padded to three digits. The extension is .jpg although
    // the source picture is a PNG.
    QFile taken(QDir(f.order->tempFolderGet()).filePath(QStringLiteral("YR_2_143502123_CH003.jpg")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString path = print->FTPFilepathGet(&f.main, false);
    // The clock holds tick by reference, so it must be gone before tick is. The equal path further
    // down then comes from the stored name and not from another clock reading.
    TImageToTransfer::SetNameClock({});
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("YR_2_143502124_CH003.jpg"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(f.order->tempFolderGet()).absoluteFilePath());
    EXPECT_EQ(print->FTPFilepathGet(&f.main, true), path); // named once
    EXPECT_EQ(print->FTPFilename(), QStringLiteral("YR_2_143502124_CH003.jpg"));

    // The produced file goes with the reset.
    QFile produced(path);
    ASSERT_TRUE(produced.open(QIODevice::WriteOnly));
    produced.write(QByteArray(3000, 'x'));
    produced.close();
    // The size is in whole units of 1024 bytes, rounded down: 3000 / 1024 = 2.93 gives 2.
    EXPECT_EQ(print->ImageFileSize(), 2);
    print->ImageTransfoReset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(OrderPictures, PicturesNamedInTheSameMillisecondGetTheirOwnNames)
{
    TOrderFixture f;
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    product->ImageUsedAdd(f.makeImage(QStringLiteral("a")));
    product->ImageUsedAdd(f.makeImage(QStringLiteral("b")));
    TImageTirageData* first = f.order->ImagesSelectionneesTirage()[0]->LstFormats()[0];
    TImageTirageData* second = f.order->ImagesSelectionneesTirage()[1]->LstFormats()[0];

    // The clock stands still and no file is written yet.
    TImageToTransfer::SetNameClock([] { return QTime(9, 0, 0, 999); });
    const QString a = QFileInfo(first->FTPFilepathGet(&f.main, false)).fileName();
    // With no file on disk, the first name must be known as taken from memory. The second print
    // moves on by one millisecond, and 9:00:00.999 carries into the seconds as 090001000.
    const QString b = QFileInfo(second->FTPFilepathGet(&f.main, false)).fileName();
    EXPECT_EQ(a, QStringLiteral("1_090000999_CH003.jpg"));
    EXPECT_EQ(b, QStringLiteral("1_090001000_CH003.jpg"));
    // A released name is free again.
    first->ImageTransfoReset();
    EXPECT_EQ(QFileInfo(first->FTPFilepathGet(&f.main, false)).fileName(), a);
    TImageToTransfer::SetNameClock({});
}

TEST(OrderPictures, QualityVerdictAgainstTheShopResolution)
{
    TOrderFixture f;
    // With channel 0 the print is judged by the format's own size; the channel's size and rate
    // come in further down.
    f.lab->SetChannel(0);
    TTirageProduct* product = f.order->TirageProductAdd(f.lab, 1);
    // A 10 x 15 print at 300 dpi wants about 1181 x 1772 pixels.
    TTestImage* img = new TTestImage(QStringLiteral("disk1:/a.jpg"), QSizeF(1772, 1181));
    ASSERT_NE(product->ImageUsedAdd(img), nullptr);
    TImageTirageData* print = f.order->ImagesSelectionneesTirage()[0]->LstFormats()[0];
    // The picture is wide and the format upright, so long side is matched with long side: 1772
    // pixels over 15 cm make 300 dpi.
    EXPECT_EQ(print->GetImageDPI(&f.main), 300);
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_good);

    f.main.fPhotographer->SetResolutionDpi(450); // exactly 2/3
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_average);
    // 300 / 451 is just under two thirds, while 300 / 450 above still passed: the lower bound of
    // average is inclusive.
    f.main.fPhotographer->SetResolutionDpi(451);
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_poor);
    // Without a shop resolution there is nothing to compare with, hence no verdict.
    f.main.fPhotographer->SetResolutionDpi(0);
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_na);

    // On a lab channel the reference is reduced by the channel's rate (50 %);
    // its 102 x 152 mm print gives this picture about 296 dpi.
    f.main.fPhotographer->SetResolutionDpi(580);
    // 580 reduced by half is 290, which 296 dpi meets. Against the full 580 the ratio would be
    // 0.51, below the two thirds needed for average.
    print->SetChannel(3);
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_good);
    print->SetChannel(99); // unknown channel
    EXPECT_EQ(print->GetImageQuality(&f.main), iq_na);
}
