// Upload files of prints: names, contents, the two Exif tags, scrambling,
// and a new file whenever what the print shows changed.
#include "BitmapCacheFixture.h"
#include "OrderTestSupport.h"

#include "foundation/tools/AppTools.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/effects/ImageEffects.h"
#include "foundation/exif/ExifWriter.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// The two answers are plain fields, so a test can change the upload mode between two calls on the
// same print.
class TTransfoMainFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    TImgRawMode fRawMode = irm_noop;
    bool fCrypt = false;
    TImgRawMode ToTransferAsRowIfPossible(const QString&) override { return fRawMode; }
    bool FilesToCrypt() override { return fCrypt; }
};

// Switches just the presence of a date on and off; the date itself still comes from the base
// class.
class TDatedImage : public TTestImage {
public:
    using TTestImage::TTestImage;
    bool fHasDate = true;
    bool hasExifDate() override { return fHasDate; }
};

// The value of an ASCII tag of the file's Exif block, read by hand.
QByteArray exifAscii(const QByteArray& jpeg, quint16 tag)
{
    // The length is passed because the marker ends in two zero bytes, which a plain C string would
    // lose. Offsets inside the block count from just after these six bytes, hence the mid() below.
    const qsizetype exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    if (exif < 0)
        return {};
    const QByteArray tiff = jpeg.mid(exif + 6);
    // Big-endian reads. The casts to quint8 stop a byte of 0x80 or more from being sign-extended
    // into the upper half.
    auto u16 = [&](qsizetype at) { return quint16((quint8(tiff[at]) << 8) | quint8(tiff[at + 1])); };
    auto u32 = [&](qsizetype at) { return (quint32(u16(at)) << 16) | u16(at + 2); };
    // Handles the big-endian form alone; a block marked "II" gives an empty result, like a missing
    // tag.
    if (tiff.left(2) != "MM")
        return {};
    // Directories still to be read. The offset of the first one is held at byte 4 of the header,
    // and sub-directories are added as they are met.
    QList<quint32> ifds{u32(4)};
    while (!ifds.isEmpty()) {
        const quint32 ifd = ifds.takeFirst();
        const int count = u16(ifd);
        for (int i = 0; i < count; ++i) {
            // A directory is a two-byte count followed by entries of 12 bytes: tag at 0, type at
            // 2, count at 4, value or offset at 8. Entry 1 therefore starts at ifd + 14.
            const qsizetype e = ifd + 2 + 12 * i;
            // This entry points to the Exif sub-directory. The date tag 0x9003 is stored there,
            // while 0x131 sits in the first directory.
            if (u16(e) == 0x8769)
                ifds.append(u32(e + 8));
            if (u16(e) == tag) {
                // Up to four bytes are held in the entry itself.
                const quint32 count = u32(e + 4);
                // The count includes the closing zero, which is dropped. "A" counts 2 and is read
                // from the entry itself; a date of 19 characters counts 20 and is read at the
                // stored offset.
                return tiff.mid(count <= 4 ? e + 8 : u32(e + 8), count - 1);
            }
        }
    }
    return {};
}

// Builds an order with one print of a 120 x 80 picture, quantity 2, on a real JPEG file. The
// product and the channel are linked by the number 3, which later shows up as CH003 in the file
// name.
class ImageTransfo : public ::testing::Test {
protected:
    ImageTransfo()
    {
        // A low resolution keeps rendering quick: 102 x 152 mm at 40 dpi is about 161 x 239
        // pixels.
        main.fDpiForBitmapSize = 40;
        cache = std::make_shared<TOrderBitmapCache>(&main, serviceTaskServices());
        main.SetBitmapCache(cache);
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetChannel(3);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        main.fPrintProducts.Add(lab);
        auto* channel = new Channel2;
        channel->SetNumero(3);
        channel->SetLargeur(102);
        channel->SetLongueur(152);
        channel->SetTauxCompression(80);
        main.fChannels.Add(channel);
        order = std::make_unique<TPrintOrder>(&main);
        // The main window gets a bare pointer while the fixture keeps ownership, so the destructor
        // has to clear it.
        main.fOrder = order.get();
        product = order->TirageProductAdd(lab, 2);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("IMG_0001.jpg"));
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(QColor(30, 120, 200));
        img.save(path, "JPG");
        // The cast relies on ImageUsedSet returning the very image it was given.
        picture = static_cast<TDatedImage*>(product->ImageUsedSet(new TDatedImage(path), 0));
        print = (*product->ImgsDataList())[0];
    }
    ~ImageTransfo() override
    {
        // The order goes first, while the main window and the cache it works with still exist. The
        // cache is then detached from the main window before it is emptied.
        order.reset();
        main.fOrder = nullptr;
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
    }

    QTemporaryDir dir;
    // Takes its path from dir, so dir must stay declared above it. The reverse order of
    // destruction also keeps the folder until the main window is gone.
    TTransfoMainFrame main{dir.path()};
    std::shared_ptr<TOrderBitmapCache> cache;
    Tirage2* lab = nullptr;
    std::unique_ptr<TPrintOrder> order;
    TTirageProduct* product = nullptr;
    TDatedImage* picture = nullptr;
    TImageTirageData* print = nullptr;
};

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ImageTransfo, RenderedFileIsNamedAfterQuantityAndChannelAndCarriesTheTags)
{
    // The date imprint is what makes the tags necessary; the next test shows that without it they
    // are not written.
    order->SetPrintDateFormat(TPrintOrder::pdWithDate);
    const QString path = print->ImageTransfo(&main, false);
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(order->tempFolderGet()).absoluteFilePath());
    // Quantity, nine digits, then the channel padded to three digits. The anchors rule out extra
    // text before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2_\\d{9}_CH003\\.jpg$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    EXPECT_EQ(print->FTPFilename(), info.fileName());
    // The size is kept in whole kilobytes, rounded down.
    EXPECT_EQ(print->ImageFileSize(), int(info.size() / 1024));
    QImageReader reader(path);
    const QSize size = reader.size();
    // 102 x 152 mm at 40 dpi, the whole picture (no crop): its own ratio.
    EXPECT_GT(size.width(), 100);
    const QByteArray bytes = bytesOf(path);
    EXPECT_EQ(exifAscii(bytes, 0x131), QByteArray("TERVALO Quindra"));
    EXPECT_EQ(exifAscii(bytes, 0x9003), QByteArray("2017:05:04 14:05:09"));
    EXPECT_FALSE(QImage(path).isNull());
    // No partial file may be left beside the finished one, where it could be taken for an upload.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));

    // Nothing changed: the same file, not rendered again.
    const QDateTime written = info.lastModified();
    // The same path alone would not prove that rendering was skipped, so the modification time is
    // compared as well.
    EXPECT_EQ(print->ImageTransfo(&main, false), path);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST_F(ImageTransfo, NoTagsWithoutDateImprintOrWithoutExifDate)
{
    // No date format has been set on this order, so there is no imprint to serve.
    const QString withoutImprint = print->ImageTransfo(&main, false);
    EXPECT_TRUE(exifAscii(bytesOf(withoutImprint), 0x131).isEmpty());

    order->SetPrintDateFormat(TPrintOrder::pdWithDateTime);
    picture->fHasDate = false;
    print->SetQuantity(5); // a new file, still without a date to write
    const QString undated = print->ImageTransfo(&main, false);
    EXPECT_TRUE(exifAscii(bytesOf(undated), 0x131).isEmpty());
}

TEST_F(ImageTransfo, AnEditOrANewQuantityGivesANewFileAndTheStaleOneGoes)
{
    const QString first = print->ImageTransfo(&main, false);
    // The quantity is part of the file name, so changing it makes the old file stale. The next
    // call must delete that file, or the upload folder would hold the same print twice.
    print->SetQuantity(4);
    const QString second = print->ImageTransfo(&main, false);
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QLatin1String("4_")));

    const QImage before(second);
    print->GetImageEffects()->SetBlackAndWhite(true);
    const QString third = print->ImageTransfo(&main, false);
    EXPECT_NE(third, second);
    EXPECT_FALSE(QFileInfo::exists(second));
    const QColor pixel = QImage(third).pixelColor(QImage(third).width() / 2, QImage(third).height() / 2);
    // The source colour has red 30 and blue 200, a gap of 170 that the averaging closes. JPEG is
    // lossy, so a small difference of up to 6 is accepted.
    EXPECT_LE(std::abs(pixel.red() - pixel.blue()), 6) << "the edit is in the new file";

    // Channel 0 means no channel, and the name then has no CH part at all.
    print->SetChannel(0);
    const QString fourth = print->ImageTransfo(&main, false);
    EXPECT_FALSE(fourth.contains(QLatin1String("_CH")));
    EXPECT_FALSE(QFileInfo::exists(third));
}

TEST_F(ImageTransfo, RawModesCopyOrReencodeAndScrambleInPlace)
{
    order->SetPrintDateFormat(TPrintOrder::pdWithDate);
    main.fRawMode = irm_rawKeepFmt;
    const QString raw = print->ImageTransfo(&main, false);
    // A byte for byte copy leaves no room for tags, even though the date imprint is on.
    EXPECT_EQ(bytesOf(raw), bytesOf(picture->fPath)); // the picture's bytes, untouched

    // Deletes the file from disk, so the next call in another mode has nothing to reuse.
    print->ImageTransfoReset();
    EXPECT_FALSE(QFileInfo::exists(raw));
    main.fRawMode = irm_rawAsJpeg;
    const QString jpeg = print->ImageTransfo(&main, false);
    // The picture is encoded again, not scaled to the print format, and unlike the plain copy it
    // does receive the tags.
    EXPECT_EQ(QImage(jpeg).size(), QSize(120, 80)); // whole picture, full size
    EXPECT_EQ(exifAscii(bytesOf(jpeg), 0x9003), QByteArray("2017:05:04 14:05:09"));

    // Scrambled files: scrambling back gives the picture.
    print->ImageTransfoReset();
    main.fRawMode = irm_rawKeepFmt;
    main.fCrypt = true;
    const QString crypted = print->ImageTransfo(&main, false);
    EXPECT_NE(bytesOf(crypted), bytesOf(picture->fPath));
    // Unscrambling must give back the exact picture. The inequality above shows that the file was
    // scrambled in the first place.
    EXPECT_EQ(TAppTools::LoadByteArrayFromCryptedFile(crypted), bytesOf(picture->fPath));
}

TEST(ExifWriter, ReplacesAnExistingBlockAndKeepsThePicture)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    // The text "A" with its closing zero takes 2 bytes, so it also exercises the short form held
    // inside the directory entry.
    const QByteArray once = TExifWriter::WithTags(jpeg, QStringLiteral("A"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    const QByteArray twice = TExifWriter::WithTags(once, QStringLiteral("B"), QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5)));
    // A second block would leave readers to choose between two dates, so the old one has to be
    // replaced, not followed by another.
    EXPECT_EQ(twice.count(QByteArray("Exif\0\0", 6)), 1);
    EXPECT_EQ(exifAscii(twice, 0x131), QByteArray("B"));
    EXPECT_EQ(exifAscii(twice, 0x9003), QByteArray("2021:01:02 03:04:05"));
    EXPECT_FALSE(QImage::fromData(twice).isNull());
    // Data that does not start as a JPEG is refused with an exception; it is not returned
    // unchanged.
    EXPECT_THROW(TExifWriter::WithTags(QByteArray("\x89PNG...."), QStringLiteral("A"), QDateTime()), EappBase);
}
