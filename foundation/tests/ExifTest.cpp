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

// Loads one of the corpus files by name from the source tree, so the same bytes serve the fuzzer
// and these tests.
QByteArray seed(const char* name)
{
    QFile f(testsupport::sourcePath(QStringLiteral("foundation/exif/fuzz/corpus/") + QLatin1String(name)));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds a valid JPEG in memory that carries no Exif block. The tests use it as the base for
// TExifWriter, as a thumbnail and as the counterexample without Exif.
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
        // The last argument asks for the thumbnail as well, which the comparison at the end of the
        // loop needs.
        ASSERT_TRUE(TExifReader::ReadBytes(seed(name), r, true));
        EXPECT_FLOAT_EQ(r.data.ResolutionX, 72.0f);
        EXPECT_FLOAT_EQ(r.data.ResolutionY, 0.0f) << "0/0 gives 0";
        EXPECT_EQ(r.data.Orientation, 6);
        EXPECT_EQ(r.data.DateTimeOriginal, at(2020, 1, 2, 3, 4, 5));
        EXPECT_EQ(r.data.DateTime, at(2021, 1, 2, 3, 4, 5)) << "the digitized date comes first";
        // The seed's thumbnail is just a JPEG start marker followed by an end marker. The length 4
        // is given explicitly, so the comparison covers exactly these bytes.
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
    // The result is ignored on purpose: a cut near the end may still leave a readable record. What
    // counts is that the reader stays inside the shortened buffer at each length from 0 up to one
    // byte less than the whole.
    for (qsizetype n = 0; n < good.size(); ++n)
        TExifReader::ReadBytes(good.left(n), r, true);
    // Bytes 8 and 9 follow the 8-byte TIFF header and hold the entry count. Both are set to 0xFF,
    // giving 65535 entries, far more than the file has room for.
    QByteArray many = seed("tiff-ii");
    many[8] = char(0xFF); // 65535 entries in IFD0
    many[9] = char(0xFF);
    EXPECT_FALSE(TExifReader::ReadBytes(many, r, false));
}

TEST(Exif, FileCutShortStillReadsItsExifButIsNotComplete)
{
    const QByteArray cut = seed("jpeg-truncated");
    TExifReader::TResult r;
    // The Exif block lies near the start of a JPEG, so it can be intact although the picture data
    // after it is missing. Reading the record and judging completeness are therefore separate
    // questions.
    EXPECT_TRUE(TExifReader::ReadBytes(cut, r, false));
    EXPECT_EQ(r.data.Orientation, 6);
    EXPECT_FALSE(TExifReader::JpegIsComplete(cut));
    EXPECT_TRUE(TExifReader::JpegIsComplete(seed("jpeg-mm")));
    const QByteArray jpeg = smallJpeg(64, 48);
    EXPECT_TRUE(TExifReader::JpegIsComplete(jpeg));
    // Dropping the last two bytes removes just the end marker, the smallest damage that must count
    // as incomplete.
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
    // The tags go into a different picture than the thumbnail (16x12 against 8x6), so a reader
    // that returned the wrong JPEG would be noticed.
    const QByteArray jpeg = TExifWriter::WithTags(smallJpeg(), tags);
    TExifReader::TResult r;
    ASSERT_TRUE(TExifReader::ReadBytes(jpeg, r, true));
    EXPECT_EQ(r.data.Orientation, 8);
    // The single Resolution of the writer comes back as both X and Y.
    EXPECT_FLOAT_EQ(r.data.ResolutionX, 300.0f);
    EXPECT_FLOAT_EQ(r.data.ResolutionY, 300.0f);
    EXPECT_EQ(r.data.DateTimeOriginal, tags.DateTimeOriginal);
    // No digitized date: the DateTime tag stands in.
    EXPECT_EQ(r.data.DateTime, tags.DateTime);
    EXPECT_EQ(r.thumbnail, tags.Thumbnail);
    EXPECT_TRUE(TExifReader::JpegIsComplete(jpeg));
    // Inserting the block must leave a picture that Qt can still decode.
    EXPECT_FALSE(QImage::fromData(jpeg).isNull());

    // Without the thumbnail asked for, none is read.
    ASSERT_TRUE(TExifReader::ReadBytes(jpeg, r, false));
    // r still held the thumbnail of the first read, so an empty one here also shows that ReadBytes
    // does not leave old results standing.
    EXPECT_TRUE(r.thumbnail.isEmpty());

    // Through a file, as the picture classes read it.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    // Closing flushes the bytes to disk before LoadFromGraphic opens the file by name.
    f.close();
    TSimplifiedExifData data;
    EXPECT_TRUE(data.LoadFromGraphic(f.fileName()));
    EXPECT_EQ(data.Orientation, 8);
    EXPECT_FALSE(TSimplifiedExifData().LoadFromGraphic(dir.filePath(QStringLiteral("missing.jpg"))));
}

TEST(Exif, DateTexts)
{
    EXPECT_EQ(TExifReader::ParseDateTime("2001:02:03 04:05:06"), at(2001, 2, 3, 4, 5, 6));
    // Exif stores a date as 19 characters and a closing NUL, 20 bytes in all. The explicit length
    // keeps that NUL in the array, so the parser has to cope with it.
    EXPECT_EQ(TExifReader::ParseDateTime(QByteArray("2001:02:03 04:05:06\0", 20)), at(2001, 2, 3, 4, 5, 6));
    // Zeros and blanks are how an unknown date is written, so they must give an invalid date-time
    // and not some early day.
    EXPECT_FALSE(TExifReader::ParseDateTime("0000:00:00 00:00:00").isValid());
    EXPECT_FALSE(TExifReader::ParseDateTime("    :  :     :  :  ").isValid());
    EXPECT_FALSE(TExifReader::ParseDateTime("2001:02:03").isValid());
}

TEST(Exif, DatesReadAsTextsGiveTheLocalDateTimeOrTheirStandIn)
{
    // Read as texts, made into local times when asked: a date that reads
    // answers itself, one that does not lets its stand-in answer (the
    // DateTime tag behind the digitized date), and neither gives invalid.
    const struct {
        const char* what;
        QByteArray text;
        QByteArray standIn;
        QDateTime expected;
    } cases[] = {
        {"valid", "2020:01:02 03:04:05", "2019:05:06 07:08:09", at(2020, 1, 2, 3, 4, 5)},
        {"padded", QByteArray("2020:01:02 03:04:05\0 ", 21), "", at(2020, 1, 2, 3, 4, 5)},
        {"no such month", "2020:13:02 03:04:05", "2019:05:06 07:08:09", at(2019, 5, 6, 7, 8, 9)},
        {"blank", "    :  :     :  :  ", "2019:05:06 07:08:09", at(2019, 5, 6, 7, 8, 9)},
        {"missing", "", "2019:05:06 07:08:09", at(2019, 5, 6, 7, 8, 9)},
        {"neither", "0000:00:00 00:00:00", "2019:05:06", QDateTime()},
        {"none", "", "", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDate date, standInDate;
        QTime time, standInTime;
        const bool parsed = TExifReader::ParseDateTimeParts(c.text, date, time);
        // The return value and the two parts must agree: true means that both the date and the
        // time are valid.
        EXPECT_EQ(parsed, date.isValid() && time.isValid());
        TExifReader::ParseDateTimeParts(c.standIn, standInDate, standInTime);
        const TExifDateTime read(date, time, standInDate, standInTime);
        EXPECT_EQ(read.toDateTime(), c.expected);
        EXPECT_EQ(read.isValid(), c.expected.isValid());
        EXPECT_TRUE(read == c.expected);
        EXPECT_EQ(read == TExifDateTime(c.expected), true) << "a whole date-time is kept as it is";
        EXPECT_EQ(QDateTime(read), TExifReader::ParseDateTime(c.text).isValid() ? TExifReader::ParseDateTime(c.text)
                                                                                 : TExifReader::ParseDateTime(c.standIn));
    }
    // The reader gives the same: the digitized text first, the DateTime tag
    // behind it, the capture date on its own.
    TExifReader::TResult r;
    ASSERT_TRUE(TExifReader::ReadBytes(seed("jpeg-ii"), r, true));
    EXPECT_EQ(r.data.DateTime.toDateTime(), at(2021, 1, 2, 3, 4, 5));
    EXPECT_NE(r.data.DateTimeOriginal, r.data.DateTime);
}

namespace {

// The frame header (SOF) of a JPEG: its marker byte and the byte after it.
qsizetype frameMarkerAt(const QByteArray& jpeg)
{
    // The search starts behind the two-byte start marker and accepts baseline (C0) and progressive
    // (C2) frames. It compares bytes without walking the segments, so in a picture with an
    // embedded thumbnail the first match may be the thumbnail's own frame. The returned index is
    // that of the byte after 0xFF, or -1 if there is none.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (quint8(jpeg[i]) == 0xFF && (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2))
            return i + 1;
    return -1;
}

bool readHeader(const QByteArray& bytes, TExifReader::TJpegHeader& out)
{
    QBuffer buffer;
    // The buffer gives the reader a seekable device over the bytes, as an opened file would.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TExifReader::ReadJpegHeader(buffer, out);
}

} // namespace

TEST(Exif, OneHeaderWalkGivesTheRecordTheStoredSizeAndWhereTheThumbnailLies)
{
    TExifTags tags;
    tags.DateTimeOriginal = at(2019, 5, 6, 7, 8, 9);
    tags.DateTimeDigitized = tags.DateTimeOriginal; // as cameras write them
    tags.Orientation = 6;
    tags.Resolution = 240;
    tags.Thumbnail = smallJpeg(40, 30);
    const QByteArray jpeg = TExifWriter::WithTags(smallJpeg(400, 300), tags);

    TExifReader::TJpegHeader header;
    // The header walk and ReadBytes run over the same bytes, and the record of one is checked
    // against the other, so the two ways of reading cannot drift apart unnoticed.
    ASSERT_TRUE(readHeader(jpeg, header));
    TExifReader::TResult record;
    ASSERT_TRUE(TExifReader::ReadBytes(jpeg, record, false));
    EXPECT_TRUE(header.hasExif);
    EXPECT_EQ(header.data.Orientation, record.data.Orientation);
    EXPECT_EQ(header.data.ResolutionX, record.data.ResolutionX);
    EXPECT_EQ(header.data.DateTimeOriginal, record.data.DateTimeOriginal);
    EXPECT_EQ(header.data.DateTime, record.data.DateTime);
    EXPECT_EQ(header.data.DateTime, tags.DateTimeOriginal);
    EXPECT_EQ(header.frameSize, QSize(400, 300)) << "the stored size, before any turn";
    ASSERT_GE(header.thumbnailOffset, 0);
    // The offset counts from the start of the whole JPEG, not from the Exif block, so a caller can
    // cut the thumbnail straight out of the file.
    EXPECT_EQ(jpeg.mid(header.thumbnailOffset, header.thumbnailLength), tags.Thumbnail);

    // Without Exif: the size alone; not a JPEG: nothing.
    ASSERT_TRUE(readHeader(smallJpeg(64, 48), header));
    // header was filled by the picture before. The values here show that a new walk resets hasExif
    // and the thumbnail offset instead of keeping old ones.
    EXPECT_FALSE(header.hasExif);
    EXPECT_EQ(header.thumbnailOffset, -1);
    EXPECT_EQ(header.frameSize, QSize(64, 48));
    // ReadBytes accepts this TIFF seed, but the header walk is for JPEG alone.
    EXPECT_FALSE(readHeader(seed("tiff-ii"), header));
    EXPECT_FALSE(readHeader(QByteArray(), header));

    // A damaged thumbnail directory costs the thumbnail, never the record
    // (the record is read as ReadBytes reads it).
    TExifReader::TJpegHeader seeded;
    ASSERT_TRUE(TExifReader::ReadBytes(seed("jpeg-mm"), record, false));
    ASSERT_TRUE(readHeader(seed("jpeg-mm"), seeded));
    EXPECT_EQ(seeded.data.Orientation, record.data.Orientation);
    // hasExif counts only if the walk itself succeeded, hence the &&. Otherwise a value left in
    // seeded from the read above could pass for a result.
    EXPECT_EQ(readHeader(seed("jpeg-loop"), seeded) && seeded.hasExif, TExifReader::ReadBytes(seed("jpeg-loop"), record, false))
        << "a record exactly where ReadBytes finds one";
}

namespace {

// The JPEG with segments of padding (APP2, as colour profiles are stored)
// after its Exif block, making its header that much longer.
QByteArray withPadding(const QByteArray& jpeg, int segments, int segmentLength)
{
    // Starts after the two-byte start marker and steps over the application segments (E0 to EF). A
    // segment's length field counts itself but not its marker, so each step is 2 plus that length.
    // The loop stops at the first other segment, which is where the padding goes.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF && (quint8(jpeg[at + 1]) & 0xF0) == 0xE0)
        at += 2 + ((quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]));
    QByteArray padding;
    for (int i = 0; i < segments; ++i) {
        padding += char(0xFF);
        padding += char(0xE2);
        // The length is stored high byte first: 40000 becomes 0x9C and 0x40. It must fit in 16
        // bits, so one segment cannot be longer than 65535, and longer headers need several
        // segments.
        padding += char((segmentLength >> 8) & 0xFF);
        padding += char(segmentLength & 0xFF);
        // Two bytes of the stated length are the length field itself, so the filling is that much
        // shorter. With 40000 the picture grows by 40002 bytes, the marker included.
        padding += QByteArray(segmentLength - 2, 'p');
    }
    return jpeg.left(at) + padding + jpeg.mid(at);
}

} // namespace

TEST(Exif, FileHeaderReadInOnePieceGivesWhatTheWalkGivesWhateverItsLength)
{
    TExifTags tags;
    tags.DateTimeOriginal = at(2018, 3, 4, 5, 6, 7);
    tags.Orientation = 8;
    tags.Thumbnail = smallJpeg(160, 120);
    const QByteArray camera = TExifWriter::WithTags(smallJpeg(400, 300), tags);
    struct TCase {
        const char* name;
        QByteArray bytes;
    };
    // The cases differ in how far into the file the header reaches, from a file smaller than one
    // piece up to about 180000 bytes of padding. The frame size stands behind the padding, so it
    // is found only if the reader goes on far enough.
    const TCase cases[] = {
        {"header in the first piece", camera},
        {"header in the second piece", withPadding(camera, 1, 40000)},
        {"header longer than both pieces", withPadding(camera, 3, 60000)},
        {"no Exif block", smallJpeg(64, 48)},
        {"file shorter than the first piece", TExifWriter::WithTags(smallJpeg(8, 6), tags)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExifReader::TJpegHeader walked;
        // The plain walk is the yardstick. Each field from ReadJpegFileHeader is compared with it
        // rather than with fixed numbers.
        ASSERT_TRUE(readHeader(c.bytes, walked));
        QBuffer file;
        file.setData(c.bytes);
        file.open(QIODevice::ReadOnly);
        TExifReader::TJpegHeader read;
        ASSERT_TRUE(TExifReader::ReadJpegFileHeader(file, read));
        EXPECT_EQ(read.hasExif, walked.hasExif);
        EXPECT_EQ(read.data.Orientation, walked.data.Orientation);
        EXPECT_EQ(read.data.DateTimeOriginal, walked.data.DateTimeOriginal);
        EXPECT_EQ(read.frameSize, walked.frameSize);
        // Without this check, two equally invalid sizes would pass the comparison above.
        EXPECT_TRUE(read.frameSize.isValid());
        EXPECT_EQ(read.thumbnailOffset, walked.thumbnailOffset);
        EXPECT_EQ(read.thumbnailLength, walked.thumbnailLength);
        // The case without Exif has no thumbnail, and its offset of -1 must not be used to cut
        // bytes.
        if (walked.thumbnailOffset >= 0) {
            EXPECT_EQ(c.bytes.mid(read.thumbnailOffset, read.thumbnailLength), tags.Thumbnail);
        }
    }
    // What is no JPEG, or a JPEG cut inside its header, gives what the walk gives.
    for (const QByteArray& odd : {seed("tiff-ii"), QByteArray(), camera.left(frameMarkerAt(camera) + 4)}) {
        TExifReader::TJpegHeader walked, read;
        const bool walkedOk = readHeader(odd, walked);
        QBuffer file;
        file.setData(odd);
        file.open(QIODevice::ReadOnly);
        // Only agreement is asked for, whether the walk succeeds or fails, so the faster path
        // cannot accept what the walk refuses.
        EXPECT_EQ(TExifReader::ReadJpegFileHeader(file, read), walkedOk);
        EXPECT_EQ(read.frameSize, walked.frameSize);
    }
}

TEST(Exif, FramesThePictureCodecMayRefuseLeaveTheSizeToIt)
{
    const QByteArray jpeg = smallJpeg(64, 48);
    const qsizetype marker = frameMarkerAt(jpeg);
    // A marker of -1 would make the offsets below point at the wrong bytes, so the test stops
    // here.
    ASSERT_GT(marker, 0);
    struct TCase {
        const char* name;
        qsizetype at;
        char value;
    };
    // Counted from the marker byte, +1 and +2 hold the length, +3 the precision, +4 and +5 the
    // height, +6 and +7 the width. A width of 64 is 0x00 0x40, so clearing the byte at +7 makes it
    // 0.
    const TCase cases[] = {
        {"lossless", marker, char(0xC3)},
        {"hierarchical", marker, char(0xC5)},
        {"12 bits", marker + 3, char(12)}, // the precision byte after the length
        {"no width", marker + 7, char(0)}, // width 0 (its high byte is 0 already)
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes one byte of a fresh copy, so the missing size can be traced to that
        // byte alone.
        QByteArray odd = jpeg;
        odd[c.at] = c.value;
        TExifReader::TJpegHeader header;
        // The return value is left open here. What matters is that no size is reported for a frame
        // the codec might not decode.
        readHeader(odd, header);
        EXPECT_FALSE(header.frameSize.isValid());
    }
    // Cut inside the header: damaged before the scan.
    TExifReader::TJpegHeader cut;
    // Keeping marker + 4 bytes ends the data right after the precision byte, before height and
    // width.
    EXPECT_FALSE(readHeader(jpeg.left(frameMarkerAt(jpeg) + 4), cut));
}
