#pragma once
// Writes the two Exif tags that upload files carry into a JPEG file: the
// Software tag (0x131) and the capture date-time (0x9003). An Exif block
// already in the file is replaced; everything else is kept byte for byte.

#include <QByteArray>
#include <QDateTime>
#include <QString>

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
};
