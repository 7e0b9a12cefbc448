#pragma once
// Writes an Exif block of our own into a JPEG file: upload files carry the
// Software tag (0x131) and the capture date-time (0x9003); sample and test
// pictures also carry an orientation, a resolution, the other dates and an
// embedded thumbnail. An Exif block already in the file is replaced;
// everything else is kept byte for byte. TExifReader reads what it writes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The tags of one block; empty or zero values are left out.
struct TExifTags {
    QString Software;
    QDateTime DateTimeOriginal;  // 0x9003
    QDateTime DateTimeDigitized; // 0x9004
    QDateTime DateTime;          // 0x0132
    quint16 Orientation = 0;     // 0x0112
    quint32 Resolution = 0;      // 0x011A and 0x011B, dots per inch
    QByteArray Thumbnail;        // a JPEG, in IFD1
};

class TExifWriter {
public:
    static QString SoftwareName() { return QStringLiteral("TERVALO Quindra"); }

    // The file's bytes with the new Exif block; raises EappBase when they
    // are not a JPEG file.
    static QByteArray WithTags(const QByteArray& jpeg, const QString& software, const QDateTime& taken);
    // Rewrites the file (atomically) with the tags.
    static void WriteTags(const QString& jpegPath, const QString& software, const QDateTime& taken);
    // The APP1 segment body ("Exif\0\0" and the TIFF block, big-endian).
    static QByteArray ExifBlock(const QString& software, const QDateTime& taken);
    static QByteArray ExifBlock(const TExifTags& tags);
    // The JPEG bytes with a block of these tags.
    static QByteArray WithTags(const QByteArray& jpeg, const TExifTags& tags);
};
