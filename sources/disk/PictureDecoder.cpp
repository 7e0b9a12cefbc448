#include "sources/disk/PictureDecoder.h"

#include "foundation/exif/ExifReader.h"
#include "foundation/files/FileTools.h"
#include "foundation/image/ImageTools.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<qint64> gAllocationLimit{qint64(1024) * 1024 * 1024};
std::atomic<qint64> gMaxFileSize{qint64(256) * 1024 * 1024};

// A reader on the file.
struct TOpened {
    QFile file;
    QImageReader reader;
};

// Whether the file's last bytes are an end-of-image marker, padding of zero
// or FF bytes after it allowed. Leaves the file at its start.
bool endsWithEndOfImage(QFile& file)
{
    const qint64 size = file.size();
    const qint64 tail = qMin<qint64>(size, 64);
    if (tail < 4 || !file.seek(size - tail))
        return false;
    const QByteArray last = file.read(tail);
    file.seek(0);
    qsizetype end = last.size();
    while (end > 2 && (last[end - 1] == '\0' || quint8(last[end - 1]) == 0xFF))
        --end;
    return end >= 2 && quint8(last[end - 2]) == 0xFF && quint8(last[end - 1]) == 0xD9;
}

TPictureDecoder::TStatus open(const QString& path, TOpened& o)
{
    o.file.setFileName(path);
    if (!o.file.open(QIODevice::ReadOnly))
        return TPictureDecoder::TStatus::Broken;
    if (o.file.size() > gMaxFileSize.load())
        return TPictureDecoder::TStatus::TooBig;
    const QByteArray head = o.file.peek(4);
    if (TExifReader::IsJpeg(head)) {
        // The usual camera file ends with its marker; data after the picture
        // (a trailer) or a file cut short needs a walk through the file.
        if (!endsWithEndOfImage(o.file)) {
            const bool complete = TExifReader::JpegIsComplete(o.file);
            if (!complete || !o.file.seek(0))
                return TPictureDecoder::TStatus::Broken;
        }
        o.reader.setDevice(&o.file);
        o.reader.setFormat("jpeg");
    } else {
        o.reader.setDevice(&o.file);
        o.reader.setDecideFormatFromContent(true);
    }
    o.reader.setAutoTransform(false);
    const qint64 mb = (gAllocationLimit.load() + 1024 * 1024 - 1) / (1024 * 1024);
    o.reader.setAllocationLimit(int(std::clamp<qint64>(mb + 1, 1, qint64(1) << 30)));
    return TPictureDecoder::TStatus::Ok;
}

bool aboveLimit(QSize size)
{
    return qint64(size.width()) * qint64(size.height()) * 4 > gAllocationLimit.load();
}

} // namespace

qint64 TPictureDecoder::AllocationLimit()
{
    return gAllocationLimit.load();
}

void TPictureDecoder::SetAllocationLimit(qint64 bytes)
{
    gAllocationLimit.store(bytes);
}

qint64 TPictureDecoder::MaxFileSize()
{
    return gMaxFileSize.load();
}

void TPictureDecoder::SetMaxFileSize(qint64 bytes)
{
    gMaxFileSize.store(bytes);
}

bool TPictureDecoder::FileTooBig(const QString& path)
{
    return QFileInfo(path).size() > gMaxFileSize.load();
}

QSize TPictureDecoder::StoredSize(const QString& path)
{
    if (FileTooBig(path))
        return QSize();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return reader.size();
}

TPictureDecoder::TStatus TPictureDecoder::Full(const QString& path, QImage& out)
{
    TOpened o;
    if (const TStatus opened = open(path, o); opened != TStatus::Ok)
        return opened;
    const QSize size = o.reader.size();
    if (size.isValid() && aboveLimit(size))
        return TStatus::TooBig;
    QImage img;
    if (!o.reader.read(&img) || img.isNull()) {
        // Qt refuses a decode above its allocation limit with this error.
        return o.reader.error() == QImageReader::InvalidDataError && size.isValid() && aboveLimit(size)
                   ? TStatus::TooBig
                   : TStatus::Broken;
    }
    out = std::move(img);
    return TStatus::Ok;
}

TPictureDecoder::TStatus TPictureDecoder::Scaled(const QString& path, QSize box, QImage& out)
{
    TOpened o;
    if (const TStatus opened = open(path, o); opened != TStatus::Ok)
        return opened;
    const QSize size = o.reader.size();
    if (!size.isValid())
        return TStatus::Broken;
    int w = qMin(box.width(), size.width());
    int h = qMin(box.height(), size.height());
    TImageTools::AspectRatioSizeCoerce(w, h, size.width(), size.height());
    w = qMax(1, w);
    h = qMax(1, h);
    // A codec that cannot decode at a reduced size reads the whole picture
    // first: that one must stay under the limit.
    const bool reducedDecode = o.reader.format() == "jpeg";
    if (!reducedDecode && aboveLimit(size))
        return TStatus::TooBig;
    if (w != size.width() || h != size.height())
        o.reader.setScaledSize(QSize(w, h));
    QImage img;
    if (!o.reader.read(&img) || img.isNull())
        return TStatus::Broken;
    out = std::move(img);
    return TStatus::Ok;
}

namespace {

// The thumbnail's JPEG bytes decoded; false when they do not decode or when
// the thumbnail's shape is not the picture's (bars around it).
bool decodeEmbedded(const QByteArray& bytes, QSize storedSize, QImage& out)
{
    QImage thumb;
    if (!thumb.loadFromData(bytes, "JPEG") || thumb.isNull())
        return false;
    if (storedSize.isValid() && storedSize.height() > 0 && thumb.height() > 0) {
        const double picture = double(storedSize.width()) / storedSize.height();
        const double small = double(thumb.width()) / thumb.height();
        if (std::abs(small / picture - 1.0) > 0.02)
            return false;
    }
    out = std::move(thumb);
    return true;
}

} // namespace

bool TPictureDecoder::Embedded(const QString& path, QSize storedSize, QImage& out)
{
    TExifReader::TResult exif;
    if (FileTooBig(path) || !TExifReader::ReadFile(path, exif, true) || exif.thumbnail.isEmpty())
        return false;
    return decodeEmbedded(exif.thumbnail, storedSize, out);
}

TPictureDecoder::TEmbedded TPictureDecoder::EmbeddedAt(const QString& path, qint64 fileSize, qint64 offset,
                                                       quint32 length, QSize storedSize, QImage& out)
{
    if (offset < 0 || length < 4 || fileSize > gMaxFileSize.load())
        return TEmbedded::Unreadable;
    // Only the thumbnail's bytes are read, in one piece: every picture of a
    // page is read so at once on every core.
    const QByteArray bytes = TFileTools::ReadRange(path, offset, length, fileSize);
    if (bytes.size() != qsizetype(length))
        return TEmbedded::Unreadable;
    return EmbeddedFromBytes(bytes, storedSize, out);
}

TPictureDecoder::TEmbedded TPictureDecoder::EmbeddedFromBytes(const QByteArray& bytes, QSize storedSize, QImage& out)
{
    if (bytes.size() < 4 || !TExifReader::IsJpeg(bytes))
        return TEmbedded::Unreadable;
    return decodeEmbedded(bytes, storedSize, out) ? TEmbedded::Found : TEmbedded::Unfit;
}
