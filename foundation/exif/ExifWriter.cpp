/*
 * Builds a big-endian TIFF block of Exif tags in memory and splices it into a JPEG as an APP1
 * segment. ExifBlock collects the tags into one TIfdBuilder per directory, works out from their
 * sizes where each will start, then has each write itself at that offset. WithTags copies the
 * header segments, drops the old Exif ones and inserts the new block; WriteTags does the same for
 * a file on disk. The offsets are fixed before any directory is written, so the size and write
 * methods of TIfdBuilder must agree exactly on the layout.
 */
#include "foundation/exif/ExifWriter.h"

#include "foundation/core/AppException.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr quint16 TagOrientation = 0x0112;
constexpr quint16 TagXResolution = 0x011A;
constexpr quint16 TagYResolution = 0x011B;
constexpr quint16 TagResolutionUnit = 0x0128;
constexpr quint16 TagSoftware = 0x0131;
constexpr quint16 TagDateTime = 0x0132;
constexpr quint16 TagExifIfd = 0x8769;
constexpr quint16 TagDateTimeOriginal = 0x9003;
constexpr quint16 TagDateTimeDigitized = 0x9004;
constexpr quint16 TagThumbnailOffset = 0x0201;
constexpr quint16 TagThumbnailLength = 0x0202;
constexpr quint16 TypeAscii = 2;
constexpr quint16 TypeShort = 3;
constexpr quint16 TypeLong = 4;
constexpr quint16 TypeRational = 5;

// Big-endian, to match both the "MM" mark of the TIFF block and the byte order of JPEG segment
// lengths.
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

// Reads two bytes without a range check, so the caller makes sure that they exist. The value
// counts its own two bytes but not the marker before them.
quint16 segmentLength(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

// One IFD under construction: entries in tag order, values longer than four
// bytes in a data area right after the entry table.
class TIfdBuilder {
public:
    struct TEntry {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray value;   // the value's bytes (big-endian)
        int linkTo = -1;    // for pointer entries: the index of the IFD it points to
        bool dataLink = false; // the thumbnail offset: points to the thumbnail data
    };
    std::vector<TEntry> entries;
    QByteArray trailing; // bytes after the data area (the thumbnail)

    // The count includes the closing NUL: "abc" gives 4 and still fits in the entry, "abcd" gives
    // 5 and goes to the data area.
    void ascii(quint16 tag, const QByteArray& text)
    {
        QByteArray v = text;
        v.append('\0');
        entries.push_back({tag, TypeAscii, quint32(v.size()), v});
    }
    // An invalid date adds no entry. A date such as 2024:03:09 14:05:00 takes 19 characters and a
    // NUL, 20 bytes, so it goes to the data area.
    void dateTime(quint16 tag, const QDateTime& when)
    {
        if (when.isValid())
            ascii(tag, when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1());
    }
    void shortValue(quint16 tag, quint16 v)
    {
        QByteArray b;
        put16(b, v);
        entries.push_back({tag, TypeShort, 1, b});
    }
    void longValue(quint16 tag, quint32 v)
    {
        QByteArray b;
        put32(b, v);
        entries.push_back({tag, TypeLong, 1, b});
    }
    void rational(quint16 tag, quint32 num, quint32 den)
    {
        QByteArray b;
        put32(b, num);
        put32(b, den);
        entries.push_back({tag, TypeRational, 1, b});
    }
    // Two bytes for the entry count, twelve per entry, four for the next offset, then each long
    // value rounded up to an even length. A single date entry gives 2 + 12 + 4 + 20 = 38. Any
    // change to the layout in write has to be made here too, or the IFDs that follow end up at
    // wrong offsets.
    quint32 size() const
    {
        quint32 n = 2 + 12 * quint32(entries.size()) + 4;
        for (const TEntry& e : entries)
            if (e.value.size() > 4)
                n += quint32(e.value.size() + e.value.size() % 2);
        return n + quint32(trailing.size());
    }
    // Writes the IFD at offset `at` (from the TIFF header); offsets[i] is
    // where IFD i starts; next is the offset of the following IFD or 0.
    void write(QByteArray& out, quint32 at, const std::vector<quint32>& offsets, quint32 next)
    {
        // TIFF wants ascending tags, while ExifBlock adds them in its own order. Links name an IFD
        // by index, not an entry, so sorting does not disturb them.
        std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.tag < b.tag; });
        // Offsets count from the TIFF header, so `at` must equal the size of out at the call.
        // ExifBlock ensures this by writing the IFDs in the order in which it summed their sizes.
        quint32 data = at + 2 + 12 * quint32(entries.size()) + 4;
        QByteArray area;
        qsizetype dataSlot = -1;
        put16(out, quint16(entries.size()));
        for (const TEntry& e : entries) {
            put16(out, e.tag);
            put16(out, e.type);
            put32(out, e.count);
            // Links are tested before the length, because their value is empty and would otherwise
            // be written inline as four zero bytes.
            if (e.linkTo >= 0) {
                put32(out, offsets[size_t(e.linkTo)]);
            } else if (e.dataLink) {
                dataSlot = out.size(); // filled below, once the data area is known
                put32(out, 0);
            } else if (e.value.size() <= 4) {
                // A short value stands at the left of the four bytes: orientation 6 becomes 00 06
                // 00 00.
                out.append(e.value.leftJustified(4, '\0'));
            } else {
                put32(out, data + quint32(area.size()));
                area.append(e.value);
                if (area.size() % 2)
                    area.append('\0'); // values start on a word boundary
            }
        }
        put32(out, next);
        // The thumbnail offset, now that the data area's size is known.
        const quint32 trailingAt = data + quint32(area.size());
        if (dataSlot >= 0) {
            QByteArray b;
            put32(b, trailingAt);
            // Four bytes replace four, so nothing written after the slot moves.
            out.replace(dataSlot, 4, b);
        }
        out.append(area);
        out.append(trailing);
    }
};

} // namespace

QByteArray TExifWriter::ExifBlock(const QString& software, const QDateTime& taken)
{
    TExifTags tags;
    tags.Software = software;
    tags.DateTimeOriginal = taken;
    return ExifBlock(tags);
}

QByteArray TExifWriter::ExifBlock(const TExifTags& tags)
{
    std::vector<TIfdBuilder> ifds(1);
    TIfdBuilder& ifd0 = ifds[0];
    if (tags.Orientation != 0)
        ifd0.shortValue(TagOrientation, tags.Orientation);
    if (tags.Resolution != 0) {
        ifd0.rational(TagXResolution, tags.Resolution, 1);
        ifd0.rational(TagYResolution, tags.Resolution, 1);
        ifd0.shortValue(TagResolutionUnit, 2); // inches
    }
    if (!tags.Software.isEmpty())
        ifd0.ascii(TagSoftware, tags.Software.toLatin1());
    ifd0.dateTime(TagDateTime, tags.DateTime);
    if (tags.DateTimeOriginal.isValid() || tags.DateTimeDigitized.isValid()) {
        TIfdBuilder exif;
        exif.dateTime(TagDateTimeOriginal, tags.DateTimeOriginal);
        exif.dateTime(TagDateTimeDigitized, tags.DateTimeDigitized);
        ifds.push_back(exif);
        // The push_back above may move the vector's elements and leave ifd0 dangling, hence
        // ifds[0] here.
        ifds[0].entries.push_back({TagExifIfd, TypeLong, 1, QByteArray(), int(ifds.size() - 1)});
    }
    int thumbIfd = -1;
    if (!tags.Thumbnail.isEmpty()) {
        TIfdBuilder ifd1;
        ifd1.entries.push_back({TagThumbnailOffset, TypeLong, 1, QByteArray(), -1, true});
        ifd1.longValue(TagThumbnailLength, quint32(tags.Thumbnail.size()));
        ifd1.trailing = tags.Thumbnail;
        ifds.push_back(ifd1);
        thumbIfd = int(ifds.size() - 1);
    }
    // Offsets are from the start of the TIFF header; IFDs follow each other.
    std::vector<quint32> offsets;
    quint32 at = 8;
    for (const TIfdBuilder& ifd : ifds) {
        // The first IFD starts right after the 8-byte header. With an orientation and a capture
        // date, IFD0 has two entries and takes 2 + 24 + 4 = 30 bytes, so the Exif IFD starts at
        // 38.
        offsets.push_back(at);
        at += ifd.size();
    }
    QByteArray tiff("MM", 2);
    put16(tiff, 42);
    put32(tiff, 8);
    for (size_t i = 0; i < ifds.size(); ++i) {
        // Only IFD0 has a successor, the thumbnail's IFD. The Exif IFD is reached through its
        // pointer entry and stays out of the chain.
        const quint32 next = i == 0 && thumbIfd >= 0 ? offsets[size_t(thumbIfd)] : 0;
        ifds[i].write(tiff, offsets[i], offsets, next);
    }
    // The explicit length keeps the two NUL bytes, at which a plain C string would end.
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray TExifWriter::WithTags(const QByteArray& jpeg, const QString& software, const QDateTime& taken)
{
    TExifTags tags;
    tags.Software = software;
    tags.DateTimeOriginal = taken;
    return WithTags(jpeg, tags);
}

QByteArray TExifWriter::WithTags(const QByteArray& jpeg, const TExifTags& tags)
{
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        throw EappBase(QStringLiteral("TExifWriter: not a JPEG file"));
    // Walk the header segments up to the start of the scan, leaving out any
    // Exif block; the new one goes after SOI and a JFIF APP0.
    QByteArray kept;
    qsizetype insertAt = 0;
    qsizetype at = 2;
    // Four bytes must be left for the marker and the length. A byte other than 0xFF also ends the
    // walk, and the rest is then copied as it stands.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = segmentLength(jpeg, at + 2);
        // A length below 2 could not even cover its own field, and one that runs past the end
        // would give a shortened segment.
        if (length < 2 || at + 2 + length > jpeg.size())
            throw EappBase(QStringLiteral("TExifWriter: damaged JPEG segment"));
        const QByteArray segment = jpeg.mid(at, 2 + length);
        // APP1 also carries other data, such as XMP, so the signature after the marker and length
        // decides.
        const bool isExif = marker == 0xE1 && segment.mid(4, 6) == QByteArray("Exif\0\0", 6);
        if (!isExif) {
            kept.append(segment);
            // Holds only while nothing but APP0 segments has been kept. An 18-byte JFIF segment at
            // the start gives 0 == 18 - 18 and moves the insert point to 18; an APP0 behind
            // another kept segment leaves it alone.
            if (marker == 0xE0 && insertAt == kept.size() - segment.size())
                insertAt = kept.size();
        }
        at += 2 + length;
    }
    const QByteArray block = ExifBlock(tags);
    // The length field is 16 bits wide and counts itself, so the block may have at most 65533
    // bytes.
    if (block.size() + 2 > 0xFFFF)
        throw EappBase(QStringLiteral("TExifWriter: Exif block too long"));
    QByteArray app1("\xFF\xE1", 2);
    put16(app1, quint16(block.size() + 2));
    app1.append(block);
    kept.insert(insertAt, app1);
    // The walk stopped at the scan or at the end of the headers, so the image data from there on
    // is copied unchanged.
    return jpeg.left(2) + kept + jpeg.mid(at);
}

void TExifWriter::WriteTags(const QString& jpegPath, const QString& software, const QDateTime& taken)
{
    QFile in(jpegPath);
    if (!in.open(QIODevice::ReadOnly))
        throw EappBase(QStringLiteral("TExifWriter: cannot read \"") + jpegPath + QLatin1Char('"'));
    const QByteArray bytes = WithTags(in.readAll(), software, taken);
    in.close();
    // The new bytes go to a temporary file that commit renames over the original, so a failure
    // before that leaves the picture as it was.
    QSaveFile out(jpegPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EappBase(QStringLiteral("TExifWriter: cannot write \"") + jpegPath + QStringLiteral("\": ")
                       + out.errorString());
}
