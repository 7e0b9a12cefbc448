#include "foundation/exif/ExifReader.h"

#include "foundation/trace/Trace.h"

#include <QBuffer>
#include <QFile>

#include <cstring>
#include <vector>

namespace {

constexpr quint16 TagXResolution = 0x011A;
constexpr quint16 TagYResolution = 0x011B;
constexpr quint16 TagOrientation = 0x0112;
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

// Caps against hostile files: real IFDs hold a few dozen entries, the dates
// 20 bytes, a camera thumbnail some kilobytes.
constexpr quint32 MaxEntriesPerIfd = 1024;
constexpr quint32 MaxAsciiLength = 256;
constexpr quint32 MaxThumbnailLength = 4 * 1024 * 1024;
constexpr int MaxIfdsVisited = 8;
// Header segments before the scan of a JPEG: a camera file has about ten.
constexpr int MaxJpegSegments = 1000;

// Random access to the bytes of a TIFF structure; every read is checked
// against the size.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual quint64 size() const = 0;
    // Reads len bytes at offset; false when they are not all there.
    virtual bool read(quint64 offset, quint32 len, char* out) = 0;
};

class TMemorySource : public TByteSource {
public:
    TMemorySource(const char* data, qsizetype size) : fData(data), fSize(size > 0 ? quint64(size) : 0) {}
    quint64 size() const override { return fSize; }
    bool read(quint64 offset, quint32 len, char* out) override
    {
        if (offset > fSize || len > fSize - offset)
            return false;
        std::memcpy(out, fData + offset, len);
        return true;
    }

private:
    const char* fData;
    quint64 fSize;
};

class TDeviceSource : public TByteSource {
public:
    explicit TDeviceSource(QIODevice& device) : fDevice(device), fSize(quint64(qMax<qint64>(0, device.size()))) {}
    quint64 size() const override { return fSize; }
    bool read(quint64 offset, quint32 len, char* out) override
    {
        if (offset > fSize || len > fSize - offset)
            return false;
        if (!fDevice.seek(qint64(offset)))
            return false;
        return fDevice.read(out, len) == qint64(len);
    }

private:
    QIODevice& fDevice;
    quint64 fSize;
};

class TTiffParser {
public:
    TTiffParser(TByteSource& src, TExifReader::TResult& out, bool withThumbnail)
        : fSrc(src), fOut(out), fWithThumbnail(withThumbnail)
    {
    }

    // Finds where the thumbnail lies without reading it, and without letting
    // a damaged thumbnail directory cost the record (as when no thumbnail is
    // asked for).
    void placeThumbnail() { fPlaceThumbnail = true; }

    bool parse()
    {
        char head[8];
        if (!fSrc.read(0, 8, head))
            return false;
        if (head[0] == 'I' && head[1] == 'I')
            fBigEndian = false;
        else if (head[0] == 'M' && head[1] == 'M')
            fBigEndian = true;
        else
            return false;
        if (u16(head + 2) != 42)
            return false;
        const quint32 ifd0 = u32(head + 4);
        quint32 next = 0;
        quint32 exifIfd = 0;
        if (!walkIfd(ifd0, 0, &next, &exifIfd))
            return false;
        if (exifIfd != 0 && !walkIfd(exifIfd, 1, nullptr, nullptr))
            return false;
        if (next != 0 && fWithThumbnail && !walkIfd(next, 2, nullptr, nullptr))
            return false;
        if (next != 0 && !fWithThumbnail && fPlaceThumbnail && !walkIfd(next, 2, nullptr, nullptr)) {
            fThumbOffset = 0;
            fThumbLength = 0;
        }
        finish();
        return true;
    }

private:
    struct TEntry {
        quint16 tag;
        quint16 type;
        quint32 count;
        char value[4]; // the value itself when it fits, else its offset
    };

    quint16 u16(const char* p) const
    {
        const auto* b = reinterpret_cast<const quint8*>(p);
        return fBigEndian ? quint16((b[0] << 8) | b[1]) : quint16((b[1] << 8) | b[0]);
    }
    quint32 u32(const char* p) const
    {
        const auto* b = reinterpret_cast<const quint8*>(p);
        return fBigEndian ? (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]
                          : (quint32(b[3]) << 24) | (quint32(b[2]) << 16) | (quint32(b[1]) << 8) | b[0];
    }

    // Reads one IFD; kind 0 is IFD0, 1 the Exif IFD, 2 IFD1 (thumbnail).
    bool walkIfd(quint32 offset, int kind, quint32* next, quint32* exifIfd)
    {
        for (quint32 seen : fVisited)
            if (seen == offset)
                return false; // an IFD that points back into the chain
        if (int(fVisited.size()) >= MaxIfdsVisited)
            return false;
        fVisited.push_back(offset);
        char countBytes[2];
        if (!fSrc.read(offset, 2, countBytes))
            return false;
        const quint32 count = u16(countBytes);
        if (count > MaxEntriesPerIfd)
            return false;
        std::vector<char> table(size_t(count) * 12 + 4);
        if (!fSrc.read(quint64(offset) + 2, quint32(table.size()), table.data())) {
            // The link to the next IFD may be missing at the very end of a
            // block; the entries themselves must be there.
            if (next || !fSrc.read(quint64(offset) + 2, count * 12, table.data()))
                return false;
            std::memset(table.data() + count * 12, 0, 4);
        }
        for (quint32 i = 0; i < count; ++i) {
            const char* p = table.data() + i * 12;
            TEntry e{u16(p), u16(p + 2), u32(p + 4), {p[8], p[9], p[10], p[11]}};
            if (!takeEntry(e, kind, exifIfd))
                return false;
        }
        if (next)
            *next = u32(table.data() + count * 12);
        return true;
    }

    bool takeEntry(const TEntry& e, int kind, quint32* exifIfd)
    {
        switch (kind) {
        case 0:
            switch (e.tag) {
            case TagXResolution:
                return rational(e, fResolutionX);
            case TagYResolution:
                return rational(e, fResolutionY);
            case TagOrientation:
                if (e.type == TypeShort && e.count >= 1) {
                    const quint16 v = u16(e.value);
                    fOrientation = v >= 1 && v <= 8 ? v : 0;
                }
                return true;
            case TagDateTime:
                return ascii(e, fDateTime);
            case TagExifIfd:
                if ((e.type == TypeLong || e.type == TypeShort) && e.count == 1 && exifIfd)
                    *exifIfd = e.type == TypeLong ? u32(e.value) : u16(e.value);
                return true;
            default:
                return true;
            }
        case 1:
            if (e.tag == TagDateTimeOriginal)
                return ascii(e, fDateTimeOriginal);
            if (e.tag == TagDateTimeDigitized)
                return ascii(e, fDateTimeDigitized);
            return true;
        default:
            if ((e.tag == TagThumbnailOffset || e.tag == TagThumbnailLength)
                && (e.type == TypeLong || e.type == TypeShort) && e.count == 1)
                (e.tag == TagThumbnailOffset ? fThumbOffset : fThumbLength)
                    = e.type == TypeLong ? u32(e.value) : u16(e.value);
            return true;
        }
    }

    bool rational(const TEntry& e, float& out)
    {
        if (e.type != TypeRational || e.count < 1)
            return true; // another type: unknown resolution, not damage
        char v[8];
        if (!fSrc.read(u32(e.value), 8, v))
            return false;
        const quint32 num = u32(v);
        const quint32 den = u32(v + 4);
        out = den == 0 ? 0.0f : float(double(num) / double(den));
        return true;
    }

    bool ascii(const TEntry& e, QByteArray& out)
    {
        if (e.type != TypeAscii || e.count == 0)
            return true;
        const quint32 len = qMin(e.count, MaxAsciiLength);
        out.resize(len);
        if (len <= 4) {
            std::memcpy(out.data(), e.value, len);
            return true;
        }
        if (!fSrc.read(u32(e.value), len, out.data())) {
            out.clear();
            return false;
        }
        return true;
    }

    void finish()
    {
        TSimplifiedExifData& d = fOut.data;
        d = TSimplifiedExifData();
        d.ResolutionX = fResolutionX;
        d.ResolutionY = fResolutionY;
        d.Orientation = fOrientation;
        // Only read as texts: the local times are made when asked for.
        QDate originalDate, digitizedDate, stampDate;
        QTime originalTime, digitizedTime, stampTime;
        TExifReader::ParseDateTimeParts(fDateTimeOriginal, originalDate, originalTime);
        d.DateTimeOriginal = TExifDateTime(originalDate, originalTime);
        // Cameras write the same text twice: it is read once.
        if (fDateTimeDigitized == fDateTimeOriginal) {
            digitizedDate = originalDate;
            digitizedTime = originalTime;
        } else {
            TExifReader::ParseDateTimeParts(fDateTimeDigitized, digitizedDate, digitizedTime);
        }
        TExifReader::ParseDateTimeParts(fDateTime, stampDate, stampTime);
        d.DateTime = TExifDateTime(digitizedDate, digitizedTime, stampDate, stampTime);
        fOut.thumbnail.clear();
        fOut.thumbnailOffset = -1;
        fOut.thumbnailLength = 0;
        if (fWithThumbnail && fThumbLength >= 4 && fThumbLength <= MaxThumbnailLength) {
            QByteArray thumb(qsizetype(fThumbLength), Qt::Uninitialized);
            // A thumbnail that lies outside the block is simply not there.
            if (fSrc.read(fThumbOffset, fThumbLength, thumb.data()) && TExifReader::IsJpeg(thumb)) {
                fOut.thumbnail = thumb;
                fOut.thumbnailOffset = qint64(fThumbOffset);
                fOut.thumbnailLength = fThumbLength;
            }
        } else if (fPlaceThumbnail && fThumbLength >= 4 && fThumbLength <= MaxThumbnailLength) {
            char head[3];
            const bool inside = quint64(fThumbOffset) <= fSrc.size() && fThumbLength <= fSrc.size() - fThumbOffset;
            if (inside && fSrc.read(fThumbOffset, 3, head)
                && TExifReader::IsJpeg(QByteArray::fromRawData(head, 3))) {
                fOut.thumbnailOffset = qint64(fThumbOffset);
                fOut.thumbnailLength = fThumbLength;
            }
        }
    }

    TByteSource& fSrc;
    TExifReader::TResult& fOut;
    bool fWithThumbnail;
    bool fPlaceThumbnail = false;
    bool fBigEndian = false;
    std::vector<quint32> fVisited;
    float fResolutionX = 0;
    float fResolutionY = 0;
    quint16 fOrientation = 0;
    QByteArray fDateTime;
    QByteArray fDateTimeOriginal;
    QByteArray fDateTimeDigitized;
    quint32 fThumbOffset = 0;
    quint32 fThumbLength = 0;
};

quint16 be16(const char* p)
{
    const auto* b = reinterpret_cast<const quint8*>(p);
    return quint16((b[0] << 8) | b[1]);
}

// Walks the JPEG header segments from SOI. For each segment calls
// visit(marker, segmentStart, length) with the device positioned on the
// segment's data; visit returns false to stop. Returns the position just
// after the start-of-scan segment header, or -1 when the header segments are
// damaged or end before a scan.
template<typename Visit>
qint64 walkJpegHeader(QIODevice& device, Visit visit)
{
    if (!device.seek(0))
        return -1;
    char soi[2];
    if (device.read(soi, 2) != 2 || quint8(soi[0]) != 0xFF || quint8(soi[1]) != 0xD8)
        return -1;
    qint64 at = 2;
    // Asked once: a file answers it from the system every time.
    const qint64 size = device.size();
    for (int segments = 0; segments < MaxJpegSegments; ++segments) {
        char m[2];
        // Most segments are read through, which leaves the device where the
        // next one starts: a file seeks only past the ones not read.
        if (at + 2 > size || (device.pos() != at && !device.seek(at)) || device.read(m, 2) != 2
            || quint8(m[0]) != 0xFF)
            return -1;
        quint8 marker = quint8(m[1]);
        at += 2;
        while (marker == 0xFF) { // fill bytes
            char b;
            if (device.read(&b, 1) != 1)
                return -1;
            marker = quint8(b);
            ++at;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xD8 || marker == 0x00)
            return -1; // end of the picture before any scan
        char len[2];
        if (device.read(len, 2) != 2)
            return -1;
        const quint16 length = be16(len);
        if (length < 2)
            return -1;
        if (marker == 0xDA)
            return at + length;
        if (!visit(marker, at + 2, quint32(length - 2)))
            return at + 2;
        at += length;
    }
    return -1;
}

} // namespace

bool TExifReader::IsJpeg(const QByteArray& head)
{
    return head.size() >= 3 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8 && quint8(head[2]) == 0xFF;
}

bool TExifReader::IsTiff(const QByteArray& head)
{
    return head.size() >= 4
           && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0)
               || (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42));
}

QDateTime TExifReader::ParseDateTime(const QByteArray& text)
{
    QDate date;
    QTime time;
    if (!ParseDateTimeParts(text, date, time))
        return QDateTime();
    return QDateTime(date, time);
}

bool TExifReader::ParseDateTimeParts(const QByteArray& text, QDate& date, QTime& time)
{
    date = QDate();
    time = QTime();
    // Trailing NULs and blanks are padding.
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == '\0' || text[end - 1] == ' '))
        --end;
    if (end != 19)
        return false;
    // Read by hand: a listing dates every picture, and the general date
    // parser costs more than the rest of the Exif block together.
    const char* p = text.constData();
    const auto number = [p](int at, int digits) {
        int value = 0;
        for (int i = at; i < at + digits; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            value = value * 10 + (p[i] - '0');
        }
        return value;
    };
    if (p[4] != ':' || p[7] != ':' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    const QDate readDate(year, month, day);
    const QTime readTime(hour, minute, second);
    if (!readDate.isValid() || !readTime.isValid())
        return false;
    date = readDate;
    time = readTime;
    return true;
}

bool TExifReader::ParseTiff(const char* data, qsizetype size, TResult& out, bool withThumbnail)
{
    TMemorySource src(data, size);
    TResult result;
    TTiffParser parser(src, result, withThumbnail);
    if (!parser.parse())
        return false;
    out = std::move(result);
    return true;
}

QByteArray TExifReader::JpegExifBlock(QIODevice& device)
{
    QByteArray block;
    walkJpegHeader(device, [&](quint8 marker, qint64, quint32 length) {
        if (marker != 0xE1 || length < 6 + 8)
            return true;
        const QByteArray body = device.read(length);
        if (body.size() != qsizetype(length))
            return false;
        if (!body.startsWith(QByteArray("Exif\0\0", 6)))
            return true; // an XMP or other APP1 segment
        block = body.mid(6);
        return false;
    });
    return block;
}

bool TExifReader::ReadJpegHeader(QIODevice& device, TJpegHeader& out)
{
    TJpegHeader header;
    bool exifSeen = false;
    bool frameSeen = false;
    bool damaged = false; // a segment ends past the end of the file
    const qint64 scan = walkJpegHeader(device, [&](quint8 marker, qint64 at, quint32 length) {
        if (marker == 0xE1 && !exifSeen && length >= 6 + 8) {
            const QByteArray body = device.read(length);
            if (body.size() != qsizetype(length)) {
                damaged = true;
                return false;
            }
            if (!body.startsWith(QByteArray("Exif\0\0", 6)))
                return true; // an XMP or other APP1 segment
            // Only the first Exif segment counts, as for ReadDevice: the
            // record is read exactly as there, the thumbnail's place apart,
            // so that a damaged thumbnail directory never costs the record.
            exifSeen = true;
            TResult record;
            TMemorySource src(body.constData() + 6, body.size() - 6);
            TTiffParser parser(src, record, false);
            parser.placeThumbnail();
            if (parser.parse()) {
                header.hasExif = true;
                header.data = record.data;
                if (record.thumbnailOffset >= 0) {
                    header.thumbnailOffset = at + 6 + record.thumbnailOffset;
                    header.thumbnailLength = record.thumbnailLength;
                }
            }
            return true;
        }
        // The frame header of the kinds of JPEG that the picture codec
        // decodes (baseline, extended and progressive, Huffman or
        // arithmetic coded, 8 bits, grey, colour or CMYK); any other leaves
        // the size to the codec, which may refuse the file.
        const bool decodableFrame = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
        const bool otherFrame = (marker >= 0xC3 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frameSeen && (decodableFrame || otherFrame)) {
            frameSeen = true;
            char sof[6];
            if (!decodableFrame || length < 6)
                return true;
            if (device.read(sof, 6) != 6) {
                damaged = true;
                return false;
            }
            const int height = be16(sof + 1);
            const int width = be16(sof + 3);
            const int components = quint8(sof[5]);
            if (quint8(sof[0]) == 8 && width > 0 && height > 0 && (components == 1 || components == 3 || components == 4))
                header.frameSize = QSize(width, height);
        }
        return true;
    });
    if (scan < 0 || damaged)
        header.frameSize = QSize(); // damaged before the scan: the codec decides
    if ((scan < 0 || damaged) && !header.hasExif)
        return false;
    out = std::move(header);
    return true;
}

TExifReader::THeadWalk TExifReader::ReadJpegHeaderFromHead(const QByteArray& head, qint64 fileSize, TJpegHeader& out)
{
    if (!IsJpeg(head.left(3)))
        return THeadWalk::Unreadable;
    QBuffer buffer;
    buffer.setData(head);
    if (!buffer.open(QIODevice::ReadOnly))
        return THeadWalk::Unreadable;
    TJpegHeader header;
    const bool read = ReadJpegHeader(buffer, header);
    // A walk that ran past the bytes read says nothing of the file yet.
    if (!(read && header.frameSize.isValid()) && head.size() < fileSize)
        return THeadWalk::Longer;
    if (!read)
        return THeadWalk::Unreadable;
    out = std::move(header);
    return THeadWalk::Read;
}

bool TExifReader::ReadJpegFileHeader(QIODevice& file, TJpegHeader& out)
{
    const qint64 size = file.size();
    for (const qint64 piece : {JpegHeadPiece, qint64(128 * 1024)}) {
        if (file.pos() != 0 && !file.seek(0))
            return false;
        switch (ReadJpegHeaderFromHead(file.read(qMin(piece, size)), size, out)) {
        case THeadWalk::Read:
            return true;
        case THeadWalk::Unreadable:
            return false;
        case THeadWalk::Longer:
            break;
        }
    }
    // Longer still: walked in the file.
    return ReadJpegHeader(file, out);
}

bool TExifReader::JpegIsComplete(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return JpegIsComplete(buffer);
}

bool TExifReader::JpegIsComplete(QIODevice& device)
{
    const qint64 scan = walkJpegHeader(device, [](quint8, qint64, quint32) { return true; });
    if (scan < 0 || scan > device.size() || !device.seek(scan))
        return false;
    // Inside the compressed data an FF byte is always followed by 00 or a
    // restart marker, so the first FF D9 after the scan header ends the
    // picture (further scans of a progressive file come before it).
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    bool lastWasFF = false; // the previous piece ended on an FF byte
    for (;;) {
        const qint64 n = device.read(piece.data(), piece.size());
        if (n <= 0)
            return false;
        const char* p = piece.constData();
        const char* end = p + n;
        if (lastWasFF && quint8(*p) == 0xD9)
            return true;
        lastWasFF = false;
        while (p < end) {
            p = static_cast<const char*>(std::memchr(p, 0xFF, size_t(end - p)));
            if (!p)
                break;
            if (p + 1 >= end) {
                lastWasFF = true;
                break;
            }
            if (quint8(p[1]) == 0xD9)
                return true;
            ++p;
        }
    }
}

bool TExifReader::ReadDevice(QIODevice& device, TResult& out, bool withThumbnail)
{
    if (!device.seek(0))
        return false;
    const QByteArray head = device.peek(4);
    if (IsJpeg(head)) {
        const QByteArray block = JpegExifBlock(device);
        return !block.isEmpty() && ParseTiff(block.constData(), block.size(), out, withThumbnail);
    }
    if (IsTiff(head)) {
        TDeviceSource src(device);
        TResult result;
        TTiffParser parser(src, result, withThumbnail);
        if (!parser.parse())
            return false;
        out = std::move(result);
        return true;
    }
    return false;
}

bool TExifReader::ReadBytes(const QByteArray& bytes, TResult& out, bool withThumbnail)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return ReadDevice(buffer, out, withThumbnail);
}

bool TExifReader::ReadFile(const QString& path, TResult& out, bool withThumbnail)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ReadDevice(file, out, withThumbnail);
}

bool TSimplifiedExifData::LoadFromGraphic(const QString& path) noexcept
{
    try {
        TExifReader::TResult result;
        if (!TExifReader::ReadFile(path, result, false))
            return false;
        *this = result.data;
        return true;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TSimplifiedExifData.LoadFromGraphic(%s) failed"), {path}, &e);
        return false;
    }
}
