#pragma once
// The few Exif facts that the program keeps of a picture: resolution,
// orientation and two dates. Filled by TExifReader (ExifReader.h) from a JPEG
// or TIFF file; the reader's own structures live only during the read.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct TSimplifiedExifData {
    TSimplifiedExifData() = default;
    TSimplifiedExifData(float resolutionX, float resolutionY, quint16 orientation)
        : ResolutionX(resolutionX), ResolutionY(resolutionY), Orientation(orientation)
    {
    }

    // Dots per inch (numerator / denominator of the Exif rational); 0 when
    // unknown or when the denominator is 0.
    float ResolutionX = 0;
    float ResolutionY = 0;
    // Exif orientation 1..8; 0 when absent or out of range.
    quint16 Orientation = 0;
    // The digitized date-time (0x9004), or the DateTime tag (0x0132) when the
    // former is missing or unreadable; invalid when neither reads.
    QDateTime DateTime;
    // The capture date-time (0x9003); invalid when missing or unreadable.
    QDateTime DateTimeOriginal;

    // Fills the record from the file. False for a file without Exif data, a
    // damaged Exif block or a file that is neither JPEG nor TIFF; an
    // unexpected failure is traced as "TSimplifiedExifData.LoadFromGraphic(%s)
    // failed" and also gives false. Never raises.
    bool LoadFromGraphic(const QString& path) noexcept;
};
