// Picture files: size and bitmaps in the displayed orientation, the
// embedded-thumbnail rule, dates, broken and too-big pictures, copies.

#include "SourcesTestSupport.h"

#include "foundation/exif/ExifReader.h"
#include "foundation/exif/ExifWriter.h"
#include "foundation/image/ImageShrink.h"
#include "foundation/tools/AppTools.h"
#include "interfaces/fs/KDfsFolder.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/disk/PictureDecoder.h"
#include "testsupport/SourceTree.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class OrderImageFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { TPictureDecoder::SetAllocationLimit(qint64(1024) * 1024 * 1024); }
    QString path(const QString& name) const { return dir.filePath(name); }
    std::unique_ptr<TOrderImageFile> picture(const QString& name)
    {
        return std::make_unique<TOrderImageFile>(QStringLiteral("disk:/") + name, path(name));
    }
    // The colour at the middle of a quarter, as a name of the four colours.
    static QString quarterAt(const QImage& img, int qx, int qy)
    {
        const QColor c = img.pixelColor(img.width() * (2 * qx + 1) / 4, img.height() * (2 * qy + 1) / 4);
        const struct {
            QColor colour;
            const char* name;
        } known[] = {{Qt::red, "red"}, {Qt::green, "green"}, {Qt::blue, "blue"}, {Qt::yellow, "yellow"}};
        for (const auto& k : known)
            if (std::abs(c.red() - k.colour.red()) < 60 && std::abs(c.green() - k.colour.green()) < 60
                && std::abs(c.blue() - k.colour.blue()) < 60)
                return QString::fromLatin1(k.name);
        return c.name();
    }
    static QStringList corners(const QImage& img)
    {
        return {quarterAt(img, 0, 0), quarterAt(img, 1, 0), quarterAt(img, 0, 1), quarterAt(img, 1, 1)};
    }
    // Writes a picture of four coloured quarters with these tags and gives
    // it as Qt shows it upright (Qt applies the Exif orientation itself when
    // asked to).
    QImage writeOriented(const QString& name, QSize size, const TExifTags& tags)
    {
        writeJpeg(path(name), quarters(size.width(), size.height()), tags);
        QImageReader oracle(path(name));
        oracle.setAutoTransform(true);
        return oracle.read();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(OrderImageFile, EveryOrientationIsShownUpright)
{
    // Qt applies the Exif orientation itself when asked to: that is the
    // picture as it should appear, for the full decode and a thumbnail.
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString name = QStringLiteral("o%1.jpg").arg(orientation);
        TExifTags tags;
        tags.Orientation = orientation;
        const QImage upright = writeOriented(name, QSize(400, 300), tags);
        ASSERT_FALSE(upright.isNull());

        auto pic = picture(name);
        const bool turned = orientation >= 5;
        EXPECT_EQ(pic->GetImageSize(), turned ? QSizeF(300, 400) : QSizeF(400, 300));
        QImage full;
        pic->LoadBitmap(full, 0, 0, obm_sizeMax);
        EXPECT_EQ(full.size(), upright.size());
        EXPECT_EQ(corners(full), corners(upright));

        QImage thumb;
        pic->LoadBitmap(thumb, turned ? 30 : 40, turned ? 40 : 30, obm_sizeMax);
        EXPECT_EQ(thumb.size(), turned ? QSize(30, 40) : QSize(40, 30));
        EXPECT_EQ(corners(thumb), corners(upright));
    }
}

TEST_F(OrderImageFile, EmbeddedThumbnailShrunkIntoTheBoxIsTurnedUprightInEveryOrientation)
{
    // The camera's small picture, larger than the box both ways, is shrunk
    // and turned in one pass: its quarters must land where the upright
    // picture has them, mirrored orientations included.
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString name = QStringLiteral("t%1.jpg").arg(orientation);
        TExifTags tags;
        tags.Orientation = orientation;
        tags.Thumbnail = jpegBytes(quarters(160, 120));
        const QImage upright = writeOriented(name, QSize(1600, 1200), tags);
        ASSERT_FALSE(upright.isNull());

        auto pic = picture(name);
        const bool turned = orientation >= 5;
        QImage thumb;
        pic->LoadBitmap(thumb, 150, 150, obm_sizeMax);
        EXPECT_EQ(thumb.size(), turned ? QSize(112, 150) : QSize(150, 112));
        EXPECT_EQ(corners(thumb), corners(upright));
    }
}

TEST_F(OrderImageFile, EmbeddedThumbnailIsUsedWhenLargeEnoughAndShapedLikeThePicture)
{
    // The picture is red, its embedded thumbnails blue: the colour tells
    // which one a thumbnail came from.
    struct TCase {
        const char* name;
        QSize embedded;
        QSize box;
        QSize expected;
        bool fromEmbedded;
    };
    const TCase cases[] = {
        {"equal", {160, 120}, {160, 200}, {160, 120}, true},       // reaches the box: kept as it is
        {"kept", {160, 120}, {150, 150}, {150, 112}, true},        // larger both ways: shrunk
        {"larger", {160, 120}, {100, 60}, {80, 60}, true},         // the same, box fitted to 4:3 first
        {"small", {100, 75}, {150, 150}, {150, 112}, false},       // smaller both ways: decoded
        {"bars", {160, 120}, {150, 150}, {150, 84}, false},        // 4:3 thumbnail of a 16:9 picture
        {"bigbox", {160, 120}, {300, 300}, {300, 225}, false},     // 200 or more: never embedded
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name) + QStringLiteral(".jpg");
        const bool wide = QLatin1String(c.name) == QLatin1String("bars");
        TExifTags tags;
        tags.Thumbnail = jpegBytes(filled(c.embedded.width(), c.embedded.height(), Qt::blue));
        writeJpeg(path(name), filled(wide ? 1600 : 1600, wide ? 900 : 1200, Qt::red), tags);
        auto pic = picture(name);
        QImage bmp;
        pic->LoadBitmap(bmp, c.box.width(), c.box.height(), obm_sizeMax);
        EXPECT_EQ(bmp.size(), c.expected);
        EXPECT_EQ(quarterAt(bmp, 0, 0), c.fromEmbedded ? QStringLiteral("blue") : QStringLiteral("red"));
    }
}

TEST_F(OrderImageFile, LargerRequestIsClampedAndServedByAFullDecode)
{
    writeJpeg(path(QStringLiteral("p.jpg")), quarters(120, 80));
    auto pic = picture(QStringLiteral("p.jpg"));
    QImage bmp;
    pic->LoadBitmap(bmp, 1000, 1000, obm_sizeMax);
    EXPECT_EQ(bmp.size(), QSize(120, 80));
    pic->LoadBitmap(bmp, 1000, 40, obm_sizeMinForCrop);
    EXPECT_EQ(bmp.size(), QSize(120, 80)) << "covering 1000 x 40 needs the whole picture";
}

TEST_F(OrderImageFile, Dates)
{
    const QDateTime taken(QDate(2019, 6, 1), QTime(12, 0, 0));
    const QDateTime digitized(QDate(2019, 6, 2), QTime(12, 0, 0));
    const QDateTime stamped(QDate(2019, 6, 3), QTime(12, 0, 0));
    TExifTags original;
    original.DateTimeOriginal = taken;
    original.DateTimeDigitized = digitized;
    TExifTags onlyDigitized;
    onlyDigitized.DateTimeDigitized = digitized;
    onlyDigitized.DateTime = stamped;
    TExifTags onlyStamp;
    onlyStamp.DateTime = stamped;
    onlyStamp.Orientation = 1;
    writeJpeg(path(QStringLiteral("orig.jpg")), filled(8, 8, Qt::gray), original);
    writeJpeg(path(QStringLiteral("dig.jpg")), filled(8, 8, Qt::gray), onlyDigitized);
    writeJpeg(path(QStringLiteral("stamp.jpg")), filled(8, 8, Qt::gray), onlyStamp);
    writeJpeg(path(QStringLiteral("none.jpg")), filled(8, 8, Qt::gray));

    auto orig = picture(QStringLiteral("orig.jpg"));
    EXPECT_EQ(orig->GetImageDate(), taken);
    EXPECT_TRUE(orig->hasExifDate());
    auto dig = picture(QStringLiteral("dig.jpg"));
    EXPECT_EQ(dig->GetImageDate(), digitized);
    EXPECT_FALSE(dig->hasExifDate());
    auto stamp = picture(QStringLiteral("stamp.jpg"));
    EXPECT_EQ(stamp->GetImageDate(), stamped);
    EXPECT_FALSE(stamp->hasExifDate());
    auto none = picture(QStringLiteral("none.jpg"));
    EXPECT_EQ(none->GetImageDate(), QFileInfo(path(QStringLiteral("none.jpg"))).lastModified());
    EXPECT_FALSE(none->hasExifDate());
    EXPECT_EQ(none->GetExifData(), nullptr);
}

TEST_F(OrderImageFile, BrokenPicturesAreReportedAsBrokenWithoutACrash)
{
    TExifTags tags;
    tags.Orientation = 6;
    const QByteArray good = TExifWriter::WithTags(jpegBytes(quarters(400, 300)), tags);
    writeFile(path(QStringLiteral("cut.jpg")), good.left(good.size() * 2 / 3));
    writeFile(path(QStringLiteral("noise.jpg")), QByteArray(5000, 'x'));
    QFile loopSeed(testsupport::sourcePath(QStringLiteral("foundation/exif/fuzz/corpus/jpeg-loop")));
    ASSERT_TRUE(loopSeed.open(QIODevice::ReadOnly));
    writeFile(path(QStringLiteral("loop.jpg")), loopSeed.readAll());

    for (const char* name : {"cut.jpg", "loop.jpg", "noise.jpg"}) {
        SCOPED_TRACE(name);
        auto pic = picture(QString::fromLatin1(name));
        QImage bmp;
        try {
            pic->LoadBitmap(bmp, 0, 0, obm_sizeMax);
            FAIL() << "loaded";
        } catch (const EImgNotSupported& e) {
            EXPECT_FALSE(TAppTools::IsOutOfMem(e));
        }
        EXPECT_THROW(pic->LoadBitmap(bmp, 100, 100, obm_sizeMax), EImgNotSupported);
    }
    // The cut file keeps its Exif block; the loop gives none and the file date.
    EXPECT_EQ(picture(QStringLiteral("cut.jpg"))->GetImageSize(), QSizeF(300, 400));
    auto loop = picture(QStringLiteral("loop.jpg"));
    EXPECT_EQ(loop->GetExifData(), nullptr);
    EXPECT_FALSE(loop->hasExifDate());
    try {
        picture(QStringLiteral("noise.jpg"))->GetImageSize();
        FAIL() << "measured";
    } catch (const EImgNotSupported& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Image not accessible or not supported"));
    }
}

TEST_F(OrderImageFile, PictureAboveTheAllocationLimitIsTooBigNotBroken)
{
    writeJpeg(path(QStringLiteral("big.jpg")), quarters(400, 300));
    writeFile(path(QStringLiteral("big.png")), [] {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        quarters(400, 300).save(&b, "PNG");
        return bytes;
    }());
    TPictureDecoder::SetAllocationLimit(200 * 200 * 4);
    for (const char* name : {"big.jpg", "big.png"}) {
        SCOPED_TRACE(name);
        auto pic = picture(QString::fromLatin1(name));
        QImage bmp;
        try {
            pic->LoadBitmap(bmp, 0, 0, obm_sizeMax);
            FAIL() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_TRUE(TAppTools::IsOutOfMem(e)) << exceptionMessage(e).toStdString();
        }
    }
    // A reduced JPEG decode stays small: the thumbnail still comes.
    QImage thumb;
    picture(QStringLiteral("big.jpg"))->LoadBitmap(thumb, 40, 30, obm_sizeMax);
    EXPECT_EQ(thumb.size(), QSize(40, 30));
}

TEST_F(OrderImageFile, CopiesItsBytesAndReportsAPulledMedium)
{
    writeJpeg(path(QStringLiteral("p.jpg")), quarters(40, 30));
    auto pic = picture(QStringLiteral("p.jpg"));
    pic->CopyToFile(path(QStringLiteral("copy.jpg")));
    QFile a(path(QStringLiteral("p.jpg"))), b(path(QStringLiteral("copy.jpg")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    auto stream = pic->OpenForRead();
    EXPECT_EQ(stream->size(), a.size());

    auto gone = picture(QStringLiteral("gone.jpg"));
    EXPECT_THROW(gone->CopyToFile(path(QStringLiteral("copy2.jpg"))), EMediaEjected);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("copy2.jpg"))));
}

TEST_F(OrderImageFile, DataAfterThePictureIsNoDamage)
{
    // Phones append videos or other pictures after the end of the JPEG; some
    // cameras pad the file with zeros.
    const QByteArray good = jpegBytes(quarters(400, 300));
    writeFile(path(QStringLiteral("trailer.jpg")), good + QByteArray(70000, 'v'));
    writeFile(path(QStringLiteral("padded.jpg")), good + QByteArray(300, '\0'));
    writeFile(path(QStringLiteral("cut.jpg")), good.left(good.size() - 2) + QByteArray(10, '\0'));
    for (const char* name : {"trailer.jpg", "padded.jpg"}) {
        SCOPED_TRACE(name);
        QImage full, thumb;
        picture(QString::fromLatin1(name))->LoadBitmap(full, 0, 0, obm_sizeMax);
        EXPECT_EQ(full.size(), QSize(400, 300));
        picture(QString::fromLatin1(name))->LoadBitmap(thumb, 40, 30, obm_sizeMax);
        EXPECT_EQ(thumb.size(), QSize(40, 30));
    }
    QImage bmp;
    EXPECT_THROW(picture(QStringLiteral("cut.jpg"))->LoadBitmap(bmp, 40, 30, obm_sizeMax), EImgNotSupported);
}

TEST_F(OrderImageFile, ListedThumbnailHasThePixelsOfAWholeReadOfTheExifBlock)
{
    // Measured first, as a listing does, then asked for its thumbnail: the
    // same pixels as the embedded thumbnail read afresh, shrunk and turned.
    for (quint16 orientation : {quint16(1), quint16(3), quint16(6), quint16(8)}) {
        SCOPED_TRACE(orientation);
        const QString name = QStringLiteral("t%1.jpg").arg(orientation);
        TExifTags tags;
        tags.Orientation = orientation;
        tags.Thumbnail = jpegBytes(quarters(160, 120));
        writeJpeg(path(name), quarters(1600, 1200), tags);
        auto pic = picture(name);
        const bool turned = orientation >= 5;
        ASSERT_EQ(pic->GetImageSize(), turned ? QSizeF(1200, 1600) : QSizeF(1600, 1200));
        QImage bmp;
        pic->LoadBitmap(bmp, 150, 150, obm_sizeMax);

        QImage expected;
        ASSERT_TRUE(TPictureDecoder::Embedded(path(name), QSize(1600, 1200), expected));
        const int turns = orientation == 3 ? 2 : orientation == 6 ? 1 : orientation == 8 ? 3 : 0;
        ASSERT_TRUE(TImageShrink::ShrinkTurned(QImage(expected), QSize(150, 112), turns, false, expected));
        EXPECT_EQ(bmp.size(), expected.size());
        EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(OrderImageFile, ListedThumbnailIsTheEmbeddedOneWhereverItLiesAgainstTheHeadersRead)
{
    // The header is read in one piece and the thumbnail's bytes are taken
    // from it when they lie in it whole; a thumbnail that starts in it and
    // ends after it, or lies past it, is read on its own. A longer camera
    // name before the thumbnail moves it through the piece.
    QImage noise(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    const QByteArray longFile = jpegBytes(noise, 50);
    const QByteArray shortFile = jpegBytes(filled(400, 300, Qt::red));
    ASSERT_GT(longFile.size(), TExifReader::JpegHeadPiece);
    const QByteArray thumbnail = jpegBytes(quarters(160, 120));
    const qint64 piece = TExifReader::JpegHeadPiece;
    enum TPlace { WholeFileShorter, Inside, Across, After };
    for (const TPlace place : {WholeFileShorter, Inside, Across, After}) {
        SCOPED_TRACE(int(place));
        TExifTags tags;
        tags.Orientation = 6;
        tags.Thumbnail = thumbnail;
        const QByteArray stored = place == WholeFileShorter ? shortFile : longFile;
        // The shortest camera name that puts the thumbnail where the case wants it.
        QByteArray bytes;
        TExifReader::TJpegHeader header;
        bool placed = false;
        for (int name = 1; name < 40000 && !placed; name += 16) {
            tags.Software = QString(name, QLatin1Char('c'));
            bytes = TExifWriter::WithTags(stored, tags);
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            header = TExifReader::TJpegHeader();
            ASSERT_TRUE(TExifReader::ReadJpegHeader(buffer, header));
            const qint64 end = header.thumbnailOffset + header.thumbnailLength;
            placed = (place == WholeFileShorter && bytes.size() < piece) || (place == Inside && end <= piece)
                     || (place == Across && header.thumbnailOffset < piece && end > piece)
                     || (place == After && header.thumbnailOffset >= piece);
        }
        ASSERT_TRUE(placed);
        ASSERT_EQ(header.thumbnailLength, quint32(thumbnail.size()));
        const QString name = QStringLiteral("place%1.jpg").arg(int(place));
        writeFile(path(name), bytes);
        auto pic = picture(name);
        const QSize size = place == WholeFileShorter ? QSize(400, 300) : QSize(1600, 1200);
        ASSERT_EQ(pic->GetImageSize(), QSizeF(size.height(), size.width()));
        QImage bmp;
        pic->LoadBitmap(bmp, 150, 150, obm_sizeMax);
        QImage expected;
        ASSERT_TRUE(TPictureDecoder::Embedded(path(name), size, expected));
        ASSERT_TRUE(TImageShrink::ShrinkTurned(QImage(expected), QSize(150, 112), 1, false, expected));
        EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
        // A second thumbnail of the same picture reads it again, alike.
        QImage again;
        pic->LoadBitmap(again, 150, 150, obm_sizeMax);
        EXPECT_EQ(again.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(OrderImageFile, ThumbnailOfAFileReplacedAfterListingComesFromTheNewFile)
{
    const QString name = QStringLiteral("swap.jpg");
    TExifTags tags;
    tags.Thumbnail = jpegBytes(filled(160, 120, Qt::blue));
    writeJpeg(path(name), filled(1600, 1200, Qt::red), tags);
    auto listed = picture(name);
    ASSERT_EQ(listed->GetImageSize(), QSizeF(1600, 1200));
    auto again = picture(name);
    ASSERT_EQ(again->GetImageSize(), QSizeF(1600, 1200));

    // Another picture of the same size under the same name, its thumbnail
    // green and placed elsewhere in the file.
    TExifTags other;
    other.Software = QStringLiteral("A longer camera name moves the thumbnail");
    other.Thumbnail = jpegBytes(filled(160, 120, Qt::green));
    writeJpeg(path(name), filled(1600, 1200, Qt::yellow), other);
    QImage bmp;
    listed->LoadBitmap(bmp, 150, 150, obm_sizeMax);
    EXPECT_EQ(quarterAt(bmp, 0, 0), QStringLiteral("green"));

    // And one without a thumbnail: decoded from the picture itself.
    writeJpeg(path(name), filled(1600, 1200, Qt::yellow));
    again->LoadBitmap(bmp, 150, 150, obm_sizeMax);
    EXPECT_EQ(quarterAt(bmp, 0, 0), QStringLiteral("yellow"));
}

TEST_F(OrderImageFile, JpegOfAKindTheCodecMayRefuseIsMeasuredByTheCodec)
{
    // A lossless frame: whatever the codec answers is the answer.
    QByteArray jpeg = jpegBytes(quarters(400, 300));
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpeg[sof + 1] = char(0xC3);
    writeFile(path(QStringLiteral("lossless.jpg")), jpeg);
    const QSize codec = QImageReader(path(QStringLiteral("lossless.jpg"))).size();
    auto pic = picture(QStringLiteral("lossless.jpg"));
    if (codec.isValid())
        EXPECT_EQ(pic->GetImageSize(), QSizeF(codec));
    else
        EXPECT_THROW(pic->GetImageSize(), EImgNotSupported);
}

TEST_F(OrderImageFile, HeaderLongerThanTheFirstPieceReadIsMeasuredDatedAndThumbnailedAlike)
{
    // A colour profile of 40 KB and one of 200 KB (APP2 segments) after the
    // Exif block: the header is read in a second piece, then in the file.
    for (const int profile : {40000, 200000}) {
        SCOPED_TRACE(profile);
        TExifTags tags;
        tags.Orientation = 6;
        tags.DateTimeOriginal = QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8));
        tags.Thumbnail = jpegBytes(quarters(160, 120));
        const QByteArray camera = TExifWriter::WithTags(jpegBytes(quarters(1600, 1200)), tags);
        qsizetype at = 2;
        while (quint8(camera[at]) == 0xFF && (quint8(camera[at + 1]) & 0xF0) == 0xE0)
            at += 2 + ((quint8(camera[at + 2]) << 8) | quint8(camera[at + 3]));
        QByteArray padding;
        for (int left = profile; left > 0; left -= 60000) {
            const int length = std::min(left, 60000) + 2;
            padding += char(0xFF);
            padding += char(0xE2);
            padding += char(length >> 8);
            padding += char(length & 0xFF);
            padding += QByteArray(length - 2, 'p');
        }
        const QString name = QStringLiteral("profile%1.jpg").arg(profile);
        writeFile(path(name), camera.left(at) + padding + camera.mid(at));
        auto pic = picture(name);
        EXPECT_EQ(pic->GetImageSize(), QSizeF(1200, 1600));
        EXPECT_EQ(pic->GetImageDate(), tags.DateTimeOriginal);
        QImage bmp;
        pic->LoadBitmap(bmp, 150, 150, obm_sizeMax);
        EXPECT_EQ(bmp.size(), QSize(112, 150));
        // The embedded thumbnail, shrunk and turned.
        QImage expected;
        ASSERT_TRUE(TPictureDecoder::Embedded(path(name), QSize(1600, 1200), expected));
        ASSERT_TRUE(TImageShrink::ShrinkTurned(QImage(expected), QSize(150, 112), 1, false, expected));
        EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

// One picture measured, dated and drawn by several threads at once (a list's
// thumbnail and a page's preview; the placeholder of every missing picture):
// each gets the same answers.
TEST_F(OrderImageFile, MeasuredDatedAndDrawnByFourThreadsAtOnce)
{
    const QDateTime taken(QDate(2019, 6, 1), QTime(12, 0, 0));
    TExifTags tags;
    tags.DateTimeOriginal = taken;
    tags.Orientation = 6; // a quarter turn: stored 60 x 40, shown 40 x 60
    writeJpeg(path(QStringLiteral("shared.jpg")), filled(60, 40, Qt::gray), tags);
    auto shared = picture(QStringLiteral("shared.jpg"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&]() {
            QImage bmp;
            shared->LoadBitmap(bmp, 30, 30, obm_sizeMax);
            if (shared->GetImageSize() != QSizeF(40, 60) || shared->GetImageDate() != taken || !shared->hasExifDate()
                || bmp.isNull())
                ++wrong;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
