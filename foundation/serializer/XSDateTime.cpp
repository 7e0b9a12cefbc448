/*
 * Converts a date-time between its XML-schema text, its stored parts and a QDateTime, with Set as
 * the one place where the parts change.
 */
#include "foundation/serializer/XSDateTime.h"

#include "foundation/serializer/SerializerExceptions.h"
#include "foundation/serializer/SerializerValues.h"


TXSDateTime::TXSDateTime(QObject* parent) : TRemotableXS(parent)
{
}

QString TXSDateTime::NativeToXS() const
{
    return xsDateTimeToText(fDate, fTime, fZoneOffset);
}

void TXSDateTime::XSToNative(const QString& text)
{
    // The parts are read into locals first, so text that cannot be parsed throws and leaves the
    // old value in place.
    QDate date;
    QTime time;
    std::optional<int> zone;
    if (!xsDateTimeFromText(text, date, time, zone))
        throw EXSSerializationException(QStringLiteral("TXSDateTime.XSToNative: invalid date-time '") + text
                                        + QStringLiteral("'"));
    Set(date, time, zone);
}

QDateTime TXSDateTime::AsDateTime() const
{
    if (!fDate.isValid())
        return QDateTime();
    if (fZoneOffset)
        return QDateTime(fDate, fTime, Qt::OffsetFromUTC, *fZoneOffset);
    return QDateTime(fDate, fTime);
}

void TXSDateTime::SetAsDateTime(const QDateTime& value)
{
    if (!value.isValid()) {
        Set(QDate(), QTime());
        return;
    }
    std::optional<int> zone;
    // A local time keeps no offset, while UTC gives offset 0, which still counts as a zone.
    if (value.timeSpec() != Qt::LocalTime)
        zone = value.offsetFromUtc();
    Set(value.date(), value.time(), zone);
}

void TXSDateTime::Set(const QDate& date, const QTime& time, std::optional<int> zoneOffset)
{
    fDate = date;
    // An invalid time becomes midnight.
    fTime = time.isValid() ? time : QTime(0, 0);
    fZoneOffset = zoneOffset;
}
