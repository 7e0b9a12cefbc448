#include "sources/disk/OrderImageFile.h"

#include "foundation/core/AppException.h"
#include "foundation/exif/ExifReader.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/image/ImageShrink.h"
#include "foundation/image/ImageTools.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsFolder.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "sources/disk/PictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTransform>

#include <atomic>
#include <cmath>

namespace {

[[noreturn]] void raiseStatus(TPictureDecoder::TStatus status, const QString& brokenMessage, const QString& path)
{
    if (status == TPictureDecoder::TStatus::TooBig)
        throw EOutOfMemory(FormatSafe(QStringLiteral("Image too big to be loaded: \"%s\""), {path}));
    throw EImgNotSupported(brokenMessage);
}

// The embedded thumbnails kept from the listing's reads of the headers
// until their first build: a few megabytes at most, whatever the number of
// pictures listed (a page of thumbnails is a few hundred kilobytes of them).
constexpr qint64 KeptThumbnailsBudget = 16 * 1024 * 1024;
std::atomic<qint64> gKeptThumbnailBytes{0};

bool reserveKept(qint64 bytes)
{
    if (gKeptThumbnailBytes.fetch_add(bytes) + bytes <= KeptThumbnailsBudget)
        return true;
    gKeptThumbnailBytes.fetch_sub(bytes);
    return false;
}

} // namespace

TOrderImageFile::TOrderImageFile(const QString& imgId, const QString& imgPath) : fimgid(imgId), fimgpath(imgPath) {}

TOrderImageFile::~TOrderImageFile()
{
    cacheDetach(); // a drawing of this source on a cache thread ends before its parts go
    std::scoped_lock locker(fInfoLock);
    takeThumbBytesLocked();
}

QByteArray TOrderImageFile::takeThumbBytesLocked()
{
    QByteArray bytes = std::move(fThumbBytes);
    fThumbBytes = QByteArray();
    if (!bytes.isEmpty())
        gKeptThumbnailBytes.fetch_sub(bytes.size());
    return bytes;
}

QString TOrderImageFile::GetImageID()
{
    return fimgid;
}

QString TOrderImageFile::GetImageUnicId()
{
    return GetPhysicalPath();
}

void TOrderImageFile::checkFile()
{
    TThreadTaskQueueWithoutThread::CheckCancel();
}

QString TOrderImageFile::mediaLabelForError()
{
    return QString();
}

void TOrderImageFile::readHeader()
{
    {
        std::scoped_lock locker(fInfoLock);
        if (fHeaderRead)
            return;
    }
    checkFile();
    // A listing measures and dates every picture, and its thumbnail is asked
    // for next: one walk through the header serves all three, and the
    // header is read in one piece (what is not a JPEG is told by its first
    // bytes). The file is read outside the lock; what it gave is kept under it.
    // The embedded thumbnail usually lies within that read too: its bytes
    // are kept for the thumbnail build, which then reads nothing.
    TFileTools::TFileStamp stamp;
    qint64 size = -1;
    TExifReader::TJpegHeader header;
    QByteArray thumb;
    const auto readJpeg = [this, &stamp, &size, &header, &thumb]() {
        const QByteArray head = TFileTools::ReadHead(fimgpath, TExifReader::JpegHeadPiece, stamp);
        size = stamp.size;
        if (size < 0 || size > TPictureDecoder::MaxFileSize())
            return false; // the codec and the Exif reader report it their own way
        try {
            switch (TExifReader::ReadJpegHeaderFromHead(head, size, header)) {
            case TExifReader::THeadWalk::Read:
                if (header.thumbnailOffset >= 0 && header.thumbnailLength > 0
                    && header.thumbnailOffset + qint64(header.thumbnailLength) <= head.size()
                    && reserveKept(header.thumbnailLength))
                    thumb = head.mid(qsizetype(header.thumbnailOffset), qsizetype(header.thumbnailLength));
                return true;
            case TExifReader::THeadWalk::Unreadable:
                return false;
            case TExifReader::THeadWalk::Longer: {
                QFile file(fimgpath);
                return file.open(QIODevice::ReadOnly) && file.size() == size
                       && TExifReader::ReadJpegFileHeader(file, header);
            }
            }
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TSimplifiedExifData.LoadFromGraphic(%s) failed"), {fimgpath}, &e);
        }
        return false;
    };
    const bool jpeg = readJpeg();
    std::scoped_lock locker(fInfoLock);
    if (fHeaderRead) {
        if (!thumb.isEmpty())
            gKeptThumbnailBytes.fetch_sub(thumb.size()); // another thread read it first
        return;
    }
    fHeaderRead = true;
    fFileSize = size;
    fStamp = stamp;
    if (!jpeg)
        return;
    fStoredSize = header.frameSize;
    fThumbOffset = header.thumbnailOffset;
    fThumbLength = header.thumbnailLength;
    fThumbBytes = std::move(thumb);
    if (!fExifDataInit) {
        if (header.hasExif)
            fExifData = header.data;
        else
            fExifData.reset();
        fExifDataInit = true;
    }
}

bool TOrderImageFile::embeddedThumbnail(QSize storedSize, QImage& out)
{
    qint64 fileSize, thumbOffset;
    quint32 thumbLength;
    QByteArray kept;
    TFileTools::TFileStamp stamp;
    {
        std::scoped_lock locker(fInfoLock);
        fileSize = fFileSize;
        thumbOffset = fThumbOffset;
        thumbLength = fThumbLength;
        kept = takeThumbBytesLocked();
        stamp = fStamp;
    }
    if (!kept.isEmpty()) {
        checkFile();
        // The bytes are the file's as long as it is the same file: one look
        // at its stamp, nothing read.
        if (TFileTools::Stamp(fimgpath) == stamp) {
            switch (TPictureDecoder::EmbeddedFromBytes(kept, storedSize, out)) {
            case TPictureDecoder::TEmbedded::Found:
                return true;
            case TPictureDecoder::TEmbedded::Unfit:
                return false;
            case TPictureDecoder::TEmbedded::Unreadable:
                break;
            }
        }
        return TPictureDecoder::Embedded(fimgpath, storedSize, out);
    }
    if (thumbOffset >= 0) {
        checkFile();
        switch (TPictureDecoder::EmbeddedAt(fimgpath, fileSize, thumbOffset, thumbLength, storedSize, out)) {
        case TPictureDecoder::TEmbedded::Found:
            return true;
        case TPictureDecoder::TEmbedded::Unfit:
            return false;
        case TPictureDecoder::TEmbedded::Unreadable:
            break; // changed since the header was read
        }
    }
    return TPictureDecoder::Embedded(fimgpath, storedSize, out);
}

QSizeF TOrderImageFile::GetImageSize()
{
    {
        std::scoped_lock locker(fInfoLock);
        if (fSize.width() >= 0)
            return fSize;
    }
    readHeader();
    checkFile();
    qint64 fileSize;
    QSize stored;
    {
        std::scoped_lock locker(fInfoLock);
        fileSize = fFileSize;
        stored = fStoredSize;
    }
    if (fileSize >= 0 ? fileSize > TPictureDecoder::MaxFileSize() : TPictureDecoder::FileTooBig(fimgpath))
        throw EImgNotSupported(FormatSafe(QStringLiteral("Image too big to be loaded: \"%s\""), {fimgpath}));
    if (!stored.isValid())
        stored = TPictureDecoder::StoredSize(fimgpath);
    if (stored.width() <= 0 || stored.height() <= 0)
        throw EImgNotSupported(QStringLiteral("Image not accessible or not supported"));
    const int angle = GetImageOrientationBase();
    const QSizeF size = angle == 90 || angle == 270 ? QSizeF(stored.height(), stored.width())
                                                    : QSizeF(stored.width(), stored.height());
    std::scoped_lock locker(fInfoLock);
    fSize = size;
    return fSize;
}

const TSimplifiedExifData* TOrderImageFile::GetExifData()
{
    bool init;
    {
        std::scoped_lock locker(fInfoLock);
        init = fExifDataInit;
    }
    if (!init)
        readHeader();
    {
        std::scoped_lock locker(fInfoLock);
        init = fExifDataInit;
    }
    if (!init) {
        checkFile();
        TSimplifiedExifData data;
        const bool loaded = data.LoadFromGraphic(fimgpath);
        std::scoped_lock locker(fInfoLock);
        if (!fExifDataInit) {
            if (loaded)
                fExifData = data;
            else
                fExifData.reset();
            fExifDataInit = true;
        }
    }
    // Set once, then left alone until the cache is cleared.
    std::scoped_lock locker(fInfoLock);
    return fExifData ? &*fExifData : nullptr;
}

QDateTime TOrderImageFile::GetImageDate()
{
    {
        std::scoped_lock locker(fInfoLock);
        if (fDateInit)
            return fDate;
    }
    bool fromExif = false;
    QDateTime date;
    const TSimplifiedExifData* exif = GetExifData();
    if (exif && exif->DateTimeOriginal.isValid()) {
        date = exif->DateTimeOriginal;
        fromExif = true;
    } else if (exif && exif->DateTime.isValid()) {
        date = exif->DateTime;
    } else {
        checkFile();
        date = QFileInfo(fimgpath).lastModified();
    }
    std::scoped_lock locker(fInfoLock);
    fDate = date;
    fDateExif = fromExif;
    fDateInit = true;
    return fDate;
}

bool TOrderImageFile::hasExifDate()
{
    GetImageDate();
    std::scoped_lock locker(fInfoLock);
    return fDateExif;
}

void TOrderImageFile::SortAndDesignInfoPreLoad()
{
    GetExifData();
    GetImageSize();
}

void TOrderImageFile::ClearImageDataCache()
{
    std::unique_lock locker(fInfoLock);
    fSize = QSizeF(-1, -1);
    fExifDataInit = false;
    fExifData.reset();
    fDateInit = false;
    fDateExif = false;
    fHeaderRead = false;
    fFileSize = -1;
    fStoredSize = QSize();
    fThumbOffset = -1;
    fThumbLength = 0;
    fStamp = TFileTools::TFileStamp();
    takeThumbBytesLocked();
    locker.unlock();
    TOrderImageBase::ClearImageDataCache();
}

bool TOrderImageFile::mirrored()
{
    // The mirrored orientations (2, 4, 5 and 7) are the turn of their angle
    // followed by a horizontal flip; the size and the angle that the order
    // works with are the same as without the flip.
    const TSimplifiedExifData* exif = GetExifData();
    const int orientation = exif ? exif->Orientation : 0;
    return orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
}

bool TOrderImageFile::shrinkUpright(const QImage& stored, QSize box, int angle, QImage& bmp)
{
    const int turns = ((int(std::lround(angle / 90.0)) % 4) + 4) % 4;
    return TImageShrink::ShrinkTurned(stored, box, turns, mirrored(), bmp);
}

void TOrderImageFile::rotate(QImage& bmp, int angle)
{
    const bool flip = mirrored();
    const int turns = int(std::lround(angle / 90.0)) % 4;
    if (bmp.isNull())
        return;
    if (turns == 0) {
        if (flip)
            bmp.mirror(true, false);
        return;
    }
    // One transform for the whole turn: a full-size picture is copied once.
    // The memory use is read for the trace only: it asks the system, which
    // costs a thumbnail more than its turn.
    const bool trace = debugTraceEnabled();
    if (trace)
        debugTrace(QStringLiteral("%s.LoadBitmap.rotate90: start %s"), {DebugLabel(), TAppTools::AppMemoryUsageStr()});
    bmp = bmp.transformed(QTransform().rotate(90.0 * turns));
    if (flip)
        bmp.mirror(true, false);
    if (trace)
        debugTrace(QStringLiteral("%s.LoadBitmap.rotate90: end %s"), {DebugLabel(), TAppTools::AppMemoryUsageStr()});
}

void TOrderImageFile::LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode)
{
    checkFile();
    if (bitmapWidthMax <= 0) {
        const auto status = TPictureDecoder::Full(fimgpath, bmp);
        if (status != TPictureDecoder::TStatus::Ok)
            raiseStatus(status, QStringLiteral("TOrderImageFile.LoadFromFile failed"), fimgpath);
        rotate(bmp, GetImageOrientationBase());
        return;
    }
    const QSizeF size = GetImageSize();
    const int w = int(std::lround(size.width()));
    const int h = int(std::lround(size.height()));
    // Never enlarge.
    if (bitmapWidthMax > size.width())
        bitmapWidthMax = w;
    if (bitmapHeightMax > size.height())
        bitmapHeightMax = h;
    if (bitmapMode == obm_sizeMinForCrop)
        TImageTools::AspectRatioSizeCoerceMin(bitmapWidthMax, bitmapHeightMax, w, h);
    else
        TImageTools::AspectRatioSizeCoerce(bitmapWidthMax, bitmapHeightMax, w, h);
    const int angle = GetImageOrientationBase();

    if (bitmapWidthMax >= w && bitmapHeightMax >= h) {
        const auto status = TPictureDecoder::Full(fimgpath, bmp);
        if (status != TPictureDecoder::TStatus::Ok)
            raiseStatus(status, QStringLiteral("TOrderImageFile.LoadFromFile failed"), fimgpath);
        rotate(bmp, angle);
        if (bmp.width() > bitmapWidthMax || bmp.height() > bitmapHeightMax)
            throw EImgNotSupported(QStringLiteral("TOrderImageFile.LoadFromFile failed / image too big"));
        return;
    }

    // A thumbnail, decoded in the file's stored orientation.
    if (angle == 90 || angle == 270)
        std::swap(bitmapWidthMax, bitmapHeightMax);
    const QSize box(bitmapWidthMax, bitmapHeightMax);
    const auto scaled = [&](const QString& message) {
        checkFile();
        const auto status = TPictureDecoder::Scaled(fimgpath, box, bmp);
        if (status != TPictureDecoder::TStatus::Ok)
            raiseStatus(status, message, fimgpath);
    };
    if (bitmapWidthMax >= EmbeddedThumbnailMax || bitmapHeightMax >= EmbeddedThumbnailMax) {
        scaled(QStringLiteral("TOrderImageFile.LoadBitmap / LoadThumbnailFromFile(4) failed"));
    } else {
        const QSize stored = angle == 90 || angle == 270 ? QSize(h, w) : QSize(w, h);
        QImage embedded;
        if (!embeddedThumbnail(stored, embedded)) {
            scaled(QStringLiteral("TOrderImageFile.LoadBitmap / LoadThumbnailFromFile failed"));
        } else if (embedded.width() > bitmapWidthMax && embedded.height() > bitmapHeightMax) {
            // Larger than the box both ways: shrinking the camera's own small
            // picture gives the same thumbnail as a decode of the whole file,
            // at a fraction of the cost.
            // The box has the picture's shape, which the thumbnail shares.
            // It is turned upright as it is shrunk: one pass, no copy to turn.
            if (shrinkUpright(embedded, box, angle, bmp))
                return;
            bmp = embedded.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else if (embedded.width() >= bitmapWidthMax || embedded.height() >= bitmapHeightMax) {
            bmp = std::move(embedded);
        } else {
            scaled(QStringLiteral("TOrderImageFile.LoadBitmap / LoadThumbnailFromFile(3) failed"));
        }
    }
    rotate(bmp, angle);
}

void TOrderImageFile::CopyToFile(const QString& fname)
{
    checkFile();
    if (TPictureDecoder::FileTooBig(fimgpath))
        throw EImgNotSupported(FormatSafe(QStringLiteral("Image too big to be copied: \"%s\""), {fimgpath}));
    // A read that fails is the medium going away; a write that fails is ours.
    const auto ejected = [this](const QString& reason) {
        return EMediaEjected(mediaLabelForError(), FormatSafe(QStringLiteral("Cannot read \"%s\": %s"), {fimgpath, reason}));
    };
    QFile in(fimgpath);
    if (!in.open(QIODevice::ReadOnly))
        throw ejected(in.errorString());
    // Streamed in pieces under a temporary name and renamed once complete:
    // a copy cut short is never taken for the picture.
    QSaveFile out(fname);
    if (!out.open(QIODevice::WriteOnly))
        throw EFileError(FormatSafe(QStringLiteral("Cannot write \"%s\": %s"), {fname, out.errorString()}));
    const qint64 expected = in.size();
    qint64 copied = 0;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(piece.data(), piece.size());
        if (n < 0) {
            out.cancelWriting();
            throw ejected(in.errorString());
        }
        if (n == 0)
            break;
        if (out.write(piece.constData(), n) != n) {
            const QString reason = out.errorString();
            out.cancelWriting();
            throw EFileError(FormatSafe(QStringLiteral("Cannot write \"%s\": %s"), {fname, reason}));
        }
        copied += n;
    }
    if (copied != expected) {
        out.cancelWriting();
        throw ejected(QStringLiteral("the file ended early"));
    }
    if (!out.commit())
        throw EFileError(FormatSafe(QStringLiteral("Cannot write \"%s\": %s"), {fname, out.errorString()}));
}

void TOrderImageFile::AddToZipper(IPrintOrderZipper& zipper, const QString& nameInZip)
{
    checkFile();
    zipper.ZipAdd(fimgpath, nameInZip);
}

std::unique_ptr<QIODevice> TOrderImageFile::OpenForRead()
{
    checkFile();
    return TFileTools::StreamOpenForRead(fimgpath);
}
