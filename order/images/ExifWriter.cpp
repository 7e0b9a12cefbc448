/*
 * Puts a software name and the time a picture was taken into a JPEG file without encoding the
 * picture again. ExifBlock builds the metadata, WithTags exchanges it for any Exif segment in the
 * header and copies the remaining bytes as they are, and WriteTags applies this to a file on disk.
 * Failures are raised as EappBase.
 */
#include "order/images/ExifWriter.h"

#include "foundation/core/AppException.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr quint16 TagSoftware = 0x0131;
constexpr quint16 TagExifIfd = 0x8769;
constexpr quint16 TagDateTimeOriginal = 0x9003;
constexpr quint16 TypeAscii = 2;
constexpr quint16 TypeLong = 4;

// Big-endian serves both uses: the TIFF data declares it with "MM", and JPEG segment lengths are
// stored that way.
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Writes 2 + 2 + 4 + 4 = 12 bytes, the entry size that the directory sizes in ExifBlock count on.
void entry(QByteArray& out, quint16 tag, quint16 type, quint32 count, quint32 valueOrOffset)
{
    put16(out, tag);
    put16(out, type);
    put32(out, count);
    put32(out, valueOrOffset);
}

// The length includes its own two bytes but not the marker. The caller must make sure that two
// bytes can be read at this position.
quint16 segmentLength(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

} // namespace

// All offsets are computed before anything is written, so the order of the appends must match
// them. With a six-letter software name, the text takes 8 bytes with its end and padding: it
// starts at 38, the second directory at 46, the date at 64, and the TIFF data ends at 84.
QByteArray TExifWriter::ExifBlock(const QString& software, const QDateTime& taken)
{
    QByteArray soft = software.toLatin1();
    soft.append('\0');
    if (soft.size() % 2)
        soft.append('\0'); // the next IFD starts on a word boundary
    QByteArray date = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    date.append('\0'); // 20 bytes

    // Offsets are from the start of the TIFF header.
    const quint32 ifd0 = 8;
    const quint32 ifd0Size = 2 + 2 * 12 + 4;
    const quint32 softAt = ifd0 + ifd0Size;
    const quint32 exifIfd = softAt + quint32(soft.size());
    const quint32 exifIfdSize = 2 + 12 + 4;
    const quint32 dateAt = exifIfd + exifIfdSize;

    QByteArray tiff("MM", 2);
    put16(tiff, 42);
    put32(tiff, ifd0);
    // Two entries, which TIFF requires in ascending order of their tags.
    put16(tiff, 2);
    // The count covers the closing zero but not the padding: 7 for six letters, though 8 bytes are
    // stored.
    entry(tiff, TagSoftware, TypeAscii, quint32(software.toLatin1().size() + 1), softAt);
    entry(tiff, TagExifIfd, TypeLong, 1, exifIfd);
    // A zero offset says that no further directory follows.
    put32(tiff, 0);
    tiff.append(soft);
    put16(tiff, 1);
    entry(tiff, TagDateTimeOriginal, TypeAscii, quint32(date.size()), dateAt);
    put32(tiff, 0);
    tiff.append(date);
    // The explicit length keeps the two zero bytes, at which a plain literal would end. Offsets do
    // not count these six bytes.
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray TExifWriter::WithTags(const QByteArray& jpeg, const QString& software, const QDateTime& taken)
{
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        throw EappBase(QStringLiteral("TExifWriter: not a JPEG file"));
    // Walk the header segments up to the start of the scan, leaving out any
    // Exif block; the new one goes after SOI and a JFIF APP0.
    QByteArray kept;
    // A position within kept, which lacks the two SOI bytes; 0 therefore means directly after SOI.
    qsizetype insertAt = 0;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        // Stops at the scan or the end marker, as the compressed data after a scan header is not
        // divided into segments with lengths.
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = segmentLength(jpeg, at + 2);
        if (length < 2 || at + 2 + length > jpeg.size())
            throw EappBase(QStringLiteral("TExifWriter: damaged JPEG segment"));
        const QByteArray segment = jpeg.mid(at, 2 + length);
        // Other data such as XMP also uses APP1, so the identifier after marker and length
        // decides; segments without it are kept.
        const bool isExif = marker == 0xE1 && segment.mid(4, 6) == QByteArray("Exif\0\0", 6);
        if (!isExif) {
            kept.append(segment);
            // True only while nothing but APP0 segments has been kept. A first one of 18 bytes
            // moves the position from 0 to 18; an APP0 after another kept segment leaves it alone.
            if (marker == 0xE0 && insertAt == kept.size() - segment.size())
                insertAt = kept.size();
        }
        at += 2 + length;
    }
    const QByteArray block = ExifBlock(software, taken);
    // The length field has 16 bits and counts itself, so the block may have at most 65533 bytes.
    if (block.size() + 2 > 0xFFFF)
        throw EappBase(QStringLiteral("TExifWriter: Exif block too long"));
    QByteArray app1("\xFF\xE1", 2);
    put16(app1, quint16(block.size() + 2));
    app1.append(block);
    kept.insert(insertAt, app1);
    return jpeg.left(2) + kept + jpeg.mid(at);
}

void TExifWriter::WriteTags(const QString& jpegPath, const QString& software, const QDateTime& taken)
{
    QFile in(jpegPath);
    if (!in.open(QIODevice::ReadOnly))
        throw EappBase(QStringLiteral("TExifWriter: cannot read \"") + jpegPath + QLatin1Char('"'));
    const QByteArray bytes = WithTags(in.readAll(), software, taken);
    // Closed before the replacement, since Windows may refuse to replace an open file.
    in.close();
    QSaveFile out(jpegPath);
    // QSaveFile writes to a temporary file and replaces the original only in commit, which is
    // reached only after a complete write. A failure before that leaves the old picture in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EappBase(QStringLiteral("TExifWriter: cannot write \"") + jpegPath + QStringLiteral("\": ")
                       + out.errorString());
}
