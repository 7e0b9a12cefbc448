#pragma once
// Our own reader of the Exif data of JPEG and TIFF files: resolution,
// orientation, the three dates and the embedded (IFD1) JPEG thumbnail.
//
// The input is untrusted (memory cards, phones, received files, archives):
// every offset and count is checked against the block it points into, IFDs
// are visited at most once (a loop ends the walk), the number of entries per
// IFD and the sizes of values are capped. A damaged block gives false, never
// a crash and never a partial record.
//
// A JPEG file is walked marker by marker up to the start of the scan; only the
// first APP1 "Exif" segment is read (at most 64 KB). A TIFF file is read in
// place: only the bytes that the IFDs point at are read.
//
// Threads: stateless, usable from any thread.

#include "foundation/exif/SimplifiedExifData.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>

class TExifReader {
public:
    TExifReader() = delete;

    // What one read gives: the record and, when asked for, the embedded
    // thumbnail's JPEG bytes (empty when the file has none).
    struct TResult {
        TSimplifiedExifData data;
        QByteArray thumbnail;
        // Where the thumbnail lies in the block that was parsed (from the
        // TIFF header on), when it was read; -1 otherwise.
        qint64 thumbnailOffset = -1;
        quint32 thumbnailLength = 0;
    };

    // What one walk through a JPEG's header segments gives: the Exif record
    // (when the file has a readable one), where the embedded thumbnail's
    // bytes lie in the file, and the picture's stored size from its frame
    // header. A listing needs all three of every picture: one walk reads
    // the file once, never past the start of the scan.
    struct TJpegHeader {
        bool hasExif = false;
        TSimplifiedExifData data;
        // Offset in the file and length of the thumbnail's JPEG bytes; -1
        // when there is none.
        qint64 thumbnailOffset = -1;
        quint32 thumbnailLength = 0;
        // Invalid when the frame is of a kind the picture codec may refuse
        // (lossless, 12 bits, ...) or the header is damaged before the scan:
        // the codec must then be asked.
        QSize frameSize;
    };
    // Walks the JPEG header of the device once; false when it is no JPEG, or
    // when its header is damaged before the scan and holds no Exif record.
    static bool ReadJpegHeader(QIODevice& device, TJpegHeader& out);
    // The same from an open file, with as few reads of it as can be: its head
    // is read in one piece and walked in memory (a piece of JpegHeadPiece
    // bytes, then one of 128 KB); only a header longer than that is walked in
    // the file. The thumbnail's place is given in the file as above.
    static bool ReadJpegFileHeader(QIODevice& file, TJpegHeader& out);
    // The same from the first bytes of a file of fileSize bytes (the usual
    // camera header, an Exif block with its thumbnail, tables and frame,
    // fits JpegHeadPiece bytes; every byte read is copied out of the
    // system's cache, so the piece is no larger): Longer when the header
    // goes on past them and the rest of the file must be read.
    static constexpr qint64 JpegHeadPiece = 16 * 1024;
    enum class THeadWalk { Read, Unreadable, Longer };
    static THeadWalk ReadJpegHeaderFromHead(const QByteArray& head, qint64 fileSize, TJpegHeader& out);

    // Reads the file; false when it has no readable Exif data.
    static bool ReadFile(const QString& path, TResult& out, bool withThumbnail = false);
    // The same from an open, seekable device (a file or a buffer).
    static bool ReadDevice(QIODevice& device, TResult& out, bool withThumbnail = false);
    // The same from the whole file in memory.
    static bool ReadBytes(const QByteArray& bytes, TResult& out, bool withThumbnail = false);
    // Parses a TIFF structure ("II" or "MM" header and its IFDs), such as the
    // body of an Exif APP1 segment after "Exif\0\0".
    static bool ParseTiff(const char* data, qsizetype size, TResult& out, bool withThumbnail);

    // The body of the first Exif APP1 segment of a JPEG (from the TIFF
    // header on), or empty when there is none before the scan or the header
    // segments are damaged.
    static QByteArray JpegExifBlock(QIODevice& device);

    // Whether the JPEG bytes hold a complete picture: a well-formed header
    // up to the start of the scan, and an end-of-image marker after it (a
    // file cut short has none).
    static bool JpegIsComplete(const QByteArray& jpeg);
    // The same read from a device in pieces: a big file is never held whole.
    static bool JpegIsComplete(QIODevice& device);
    static bool IsJpeg(const QByteArray& head);
    static bool IsTiff(const QByteArray& head);

    // "YYYY:MM:DD HH:MM:SS" (local time) as a date-time; invalid otherwise.
    static QDateTime ParseDateTime(const QByteArray& text);
    // The same text's date and time, not yet made into a local time; false,
    // both left invalid, when the text is none.
    static bool ParseDateTimeParts(const QByteArray& text, QDate& date, QTime& time);
};
