#pragma once
// The few Exif facts that the program keeps of a picture: resolution,
// orientation and two dates. Filled by TExifReader (ExifReader.h) from a JPEG
// or TIFF file; the reader's own structures live only during the read.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A date and time as an Exif tag writes them ("YYYY:MM:DD HH:MM:SS", local
// time), made into a local date-time only when asked: a listing reads the
// block of every picture, and the local time of a date costs more than the
// rest of the block together, while most pictures are never asked for
// theirs. Holds either the parts as read, with the parts of a second tag
// that stands in when the first makes no local date-time (the DateTime tag
// behind the digitized date), or a whole date-time set as it is.
class TExifDateTime {
public:
    TExifDateTime() = default;
    // Kept as it is (not explicit: a record is filled with date-times too).
    TExifDateTime(const QDateTime& whole) : fWhole(whole), fSetWhole(true) {}
    TExifDateTime(QDate date, QTime time, QDate standInDate = QDate(), QTime standInTime = QTime())
        : fDate(date), fTime(time), fStandInDate(standInDate), fStandInTime(standInTime)
    {
    }

    // The local date-time of the parts, else of the stand-in's, else invalid.
    QDateTime toDateTime() const;
    operator QDateTime() const { return toDateTime(); }
    bool isValid() const { return toDateTime().isValid(); }

    friend bool operator==(const TExifDateTime& a, const TExifDateTime& b) { return a.toDateTime() == b.toDateTime(); }
    friend bool operator==(const TExifDateTime& a, const QDateTime& b) { return a.toDateTime() == b; }

private:
    QDateTime fWhole;
    bool fSetWhole = false;
    QDate fDate;
    QTime fTime;
    QDate fStandInDate;
    QTime fStandInTime;
};

inline QDateTime TExifDateTime::toDateTime() const
{
    if (fSetWhole)
        return fWhole;
    // A valid date and time may still make no local time (a clock set
    // forward skips an hour): then the stand-in answers, as it would have.
    if (fDate.isValid() && fTime.isValid()) {
        QDateTime local(fDate, fTime);
        if (local.isValid())
            return local;
    }
    if (fStandInDate.isValid() && fStandInTime.isValid())
        return QDateTime(fStandInDate, fStandInTime);
    return QDateTime();
}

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
    TExifDateTime DateTime;
    // The capture date-time (0x9003); invalid when missing or unreadable.
    TExifDateTime DateTimeOriginal;

    // Fills the record from the file. False for a file without Exif data, a
    // damaged Exif block or a file that is neither JPEG nor TIFF; an
    // unexpected failure is traced as "TSimplifiedExifData.LoadFromGraphic(%s)
    // failed" and also gives false. Never raises.
    bool LoadFromGraphic(const QString& path) noexcept;
};
