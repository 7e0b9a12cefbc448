#pragma once
// Decoding picture files for the picture classes: the stored size from the
// header, the full picture under an allocation limit, a picture fitted into
// a box by a reduced-size decode (a JPEG is decoded at 1/2, 1/4 or 1/8 of its
// size by the codec itself), and the JPEG thumbnail that cameras embed in the
// Exif block. Nothing is turned here: pictures come out as stored (the callers
// apply the Exif orientation themselves).
//
// A JPEG that ends before its end-of-image marker (a file cut short by a
// pulled card or an interrupted copy) is refused as broken: the codec would
// otherwise fill the missing part with grey and report success. The check
// reads the file in pieces, never whole.
//
// A file larger than any picture a customer prints (MaxFileSize) is refused
// as too big before anything of it is read: a medium is outside input, and a
// multi-gigabyte "picture" must not fill the memory or the images cache.
//
// Threads: stateless apart from the process-wide limit; QImage only, so it
// runs on the bitmap queues.

#include <QImage>
#include <QSize>
#include <QString>

class TPictureDecoder {
public:
    TPictureDecoder() = delete;

    enum class TStatus { Ok, Broken, TooBig };

    // Largest decoded picture in bytes (32 bits per pixel); a picture above
    // it is "too big", not "broken". 1 GB by default (about 268 megapixels).
    static qint64 AllocationLimit();
    static void SetAllocationLimit(qint64 bytes);
    // Largest picture file in bytes; 256 MB by default.
    static qint64 MaxFileSize();
    static void SetMaxFileSize(qint64 bytes);
    // Whether the file at path is larger than MaxFileSize.
    static bool FileTooBig(const QString& path);

    // The stored size from the file's header; invalid when unreadable or
    // too big.
    static QSize StoredSize(const QString& path);
    // The whole picture.
    static TStatus Full(const QString& path, QImage& out);
    // The picture fitted into box (never enlarged) by a reduced decode.
    static TStatus Scaled(const QString& path, QSize box, QImage& out);
    // The embedded Exif thumbnail as stored (no scaling); false when the file
    // has none, or when its shape differs from the picture's stored shape by
    // more than 2 % (a 4:3 thumbnail with bars of a 16:9 picture).
    static bool Embedded(const QString& path, QSize storedSize, QImage& out);

    // The same from the place in the file where a reading of its header
    // found the thumbnail's bytes (TExifReader::ReadJpegHeader): only those
    // bytes are read. Unreadable when the file cannot be opened, is no longer
    // fileSize bytes long (it was replaced since), or holds no JPEG there:
    // the caller then reads the file afresh.
    enum class TEmbedded { Found, Unfit, Unreadable };
    static TEmbedded EmbeddedAt(const QString& path, qint64 fileSize, qint64 offset, quint32 length,
                                QSize storedSize, QImage& out);
    // The same from the thumbnail's bytes already read with the header:
    // Unreadable when they hold no JPEG.
    static TEmbedded EmbeddedFromBytes(const QByteArray& bytes, QSize storedSize, QImage& out);
};
