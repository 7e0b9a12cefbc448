// The Exif reader against blocks of our writer and against the hand-made
// fuzz seeds (little- and big-endian, an IFD loop, an offset past the end, a
// file cut short).

#include "foundation/exif/ExifReader.h"
#include "foundation/exif/ExifWriter.h"
#include "testsupport/SourceTree.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray seed(const char* name)
{
    QFile f(testsupport::sourcePath(QStringLiteral("foundation/exif/fuzz/corpus/") + QLatin1String(name)));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray smallJpeg(int w = 16, int h = 12)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    return bytes;
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST(Exif, LittleAndBigEndianSeedsGiveTheSameRecord)
{
    for (const char* name : {"jpeg-ii", "jpeg-mm", "tiff-ii"}) {
        SCOPED_TRACE(name);
        TExifReader::TResult r;
        ASSERT_TRUE(TExifReader::ReadBytes(seed(name), r, true));
        EXPECT_FLOAT_EQ(r.data.ResolutionX, 72.0f);
        EXPECT_FLOAT_EQ(r.data.ResolutionY, 0.0f) << "0/0 gives 0";
        EXPECT_EQ(r.data.Orientation, 6);
        EXPECT_EQ(r.data.DateTimeOriginal, at(2020, 1, 2, 3, 4, 5));
        EXPECT_EQ(r.data.DateTime, at(2021, 1, 2, 3, 4, 5)) << "the digitized date comes first";
        EXPECT_EQ(r.thumbnail, QByteArray("\xFF\xD8\xFF\xD9", 4));
    }
}

TEST(Exif, HostileAndDamagedBlocksGiveFalse)
{
    TExifReader::TResult r;
    EXPECT_FALSE(TExifReader::ReadBytes(seed("jpeg-loop"), r, true)) << "IFD loop";
    EXPECT_FALSE(TExifReader::ReadBytes(seed("jpeg-badoffset"), r, true)) << "offset past the end";
    EXPECT_FALSE(TExifReader::ReadBytes(QByteArray("\x89PNG\r\n\x1a\n....", 12), r, false));
    EXPECT_FALSE(TExifReader::ReadBytes(QByteArray(), r, false));
    EXPECT_FALSE(TExifReader::ReadBytes(smallJpeg(), r, false)) << "a JPEG without Exif";
    // Every cut of a good block is refused or read, never a crash.
    const QByteArray good = seed("jpeg-mm");
    for (qsizetype n = 0; n < good.size(); ++n)
        TExifReader::ReadBytes(good.left(n), r, true);
    QByteArray many = seed("tiff-ii");
    many[8] = char(0xFF); // 65535 entries in IFD0
    many[9] = char(0xFF);
    EXPECT_FALSE(TExifReader::ReadBytes(many, r, false));
}

TEST(Exif, FileCutShortStillReadsItsExifButIsNotComplete)
{
    const QByteArray cut = seed("jpeg-truncated");
    TExifReader::TResult r;
    EXPECT_TRUE(TExifReader::ReadBytes(cut, r, false));
    EXPECT_EQ(r.data.Orientation, 6);
    EXPECT_FALSE(TExifReader::JpegIsComplete(cut));
    EXPECT_TRUE(TExifReader::JpegIsComplete(seed("jpeg-mm")));
    const QByteArray jpeg = smallJpeg(64, 48);
    EXPECT_TRUE(TExifReader::JpegIsComplete(jpeg));
    EXPECT_FALSE(TExifReader::JpegIsComplete(jpeg.left(jpeg.size() - 2)));
    EXPECT_FALSE(TExifReader::JpegIsComplete(jpeg.left(jpeg.size() / 2)));
}

TEST(Exif, WriterBlocksReadBack)
{
    TExifTags tags;
    tags.Software = QStringLiteral("Quindra");
    tags.DateTimeOriginal = at(2018, 7, 14, 10, 11, 12);
    tags.DateTime = at(2018, 7, 15, 1, 2, 3);
    tags.Orientation = 8;
    tags.Resolution = 300;
    tags.Thumbnail = smallJpeg(8, 6);
    const QByteArray jpeg = TExifWriter::WithTags(smallJpeg(), tags);
    TExifReader::TResult r;
    ASSERT_TRUE(TExifReader::ReadBytes(jpeg, r, true));
    EXPECT_EQ(r.data.Orientation, 8);
    EXPECT_FLOAT_EQ(r.data.ResolutionX, 300.0f);
    EXPECT_FLOAT_EQ(r.data.ResolutionY, 300.0f);
    EXPECT_EQ(r.data.DateTimeOriginal, tags.DateTimeOriginal);
    // No digitized date: the DateTime tag stands in.
    EXPECT_EQ(r.data.DateTime, tags.DateTime);
    EXPECT_EQ(r.thumbnail, tags.Thumbnail);
    EXPECT_TRUE(TExifReader::JpegIsComplete(jpeg));
    EXPECT_FALSE(QImage::fromData(jpeg).isNull());

    // Without the thumbnail asked for, none is read.
    ASSERT_TRUE(TExifReader::ReadBytes(jpeg, r, false));
    EXPECT_TRUE(r.thumbnail.isEmpty());

    // Through a file, as the picture classes read it.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    f.close();
    TSimplifiedExifData data;
    EXPECT_TRUE(data.LoadFromGraphic(f.fileName()));
    EXPECT_EQ(data.Orientation, 8);
    EXPECT_FALSE(TSimplifiedExifData().LoadFromGraphic(dir.filePath(QStringLiteral("missing.jpg"))));
}

TEST(Exif, DateTexts)
{
    EXPECT_EQ(TExifReader::ParseDateTime("2001:02:03 04:05:06"), at(2001, 2, 3, 4, 5, 6));
    EXPECT_EQ(TExifReader::ParseDateTime(QByteArray("2001:02:03 04:05:06\0", 20)), at(2001, 2, 3, 4, 5, 6));
    EXPECT_FALSE(TExifReader::ParseDateTime("0000:00:00 00:00:00").isValid());
    EXPECT_FALSE(TExifReader::ParseDateTime("    :  :     :  :  ").isValid());
    EXPECT_FALSE(TExifReader::ParseDateTime("2001:02:03").isValid());
}
