#pragma once
// A date-time held as an object and stored in its XML-schema form, such as
// "2018-02-21T20:12:59.93", "2018-02-21T20:12:59Z" or
// "2018-02-21T20:12:59.5+01:00". Without a zone it is a local time.

#include "foundation/serializer/RemotableXS.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

class TXSDateTime : public TRemotableXS {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TXSDateTime(QObject* parent = nullptr);

    QString NativeToXS() const override;
    void XSToNative(const QString& text) override;

    QDate Date() const { return fDate; }
    QTime Time() const { return fTime; }
    // Offset from UTC in seconds, when the value has a zone.
    std::optional<int> ZoneOffset() const { return fZoneOffset; }
    // The value as a QDateTime: local time without zone, else with its offset.
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value);
    void Set(const QDate& date, const QTime& time, std::optional<int> zoneOffset = std::nullopt);

private:
    QDate fDate;
    QTime fTime;
    std::optional<int> fZoneOffset;
};
