#include "foundation/serializer/SerializerValues.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const qint64 kDayZeroJulian = QDate(1899, 12, 30).toJulianDay();
constexpr qint64 kMsPerDay = 86400000;

} // namespace

QString floatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    // "1e+20" -> "1E20", "1e-05" -> "1E-5"
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    QString sign;
    if (exponent.startsWith(QLatin1Char('+'))) {
        exponent.remove(0, 1);
    } else if (exponent.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        exponent.remove(0, 1);
    }
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + sign + exponent;
}

bool floatFromText(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        value = std::nan("");
        return true;
    }
    if (t.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0) {
        value = HUGE_VAL;
        return true;
    }
    if (t.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0) {
        value = -HUGE_VAL;
        return true;
    }
    bool ok = false;
    // QString::toDouble is locale-free ("." only).
    value = t.toDouble(&ok);
    return ok;
}

double dateTimeToDayNumber(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const qint64 days = value.date().toJulianDay() - kDayZeroJulian;
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before day 0 the fraction still counts forward from midnight: -1.25 is
    // 29 December 1899 at 06:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime dayNumberToDateTime(double dayNumber)
{
    if (!std::isfinite(dayNumber))
        return QDateTime();
    double whole = std::trunc(dayNumber);
    qint64 ms = std::llround(std::fabs(dayNumber - whole) * double(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        whole += dayNumber >= 0 ? 1 : -1;
    }
    const QDate date = QDate::fromJulianDay(kDayZeroJulian + qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString xsDateTimeToText(const QDate& date, const QTime& time, std::optional<int> zoneOffset)
{
    if (!date.isValid())
        return QString();
    const QTime t = time.isValid() ? time : QTime(0, 0);
    QString s = date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                + t.toString(QStringLiteral("HH:mm:ss"));
    if (t.msec() != 0) {
        QString ms = QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
        while (ms.endsWith(QLatin1Char('0')))
            ms.chop(1);
        s += QLatin1Char('.') + ms;
    }
    if (zoneOffset) {
        const int offset = *zoneOffset;
        if (offset == 0) {
            s += QLatin1Char('Z');
        } else {
            const int minutes = std::abs(offset) / 60;
            s += QLatin1Char(offset < 0 ? '-' : '+')
                 + QString::number(minutes / 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
                 + QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
        }
    }
    return s;
}

bool xsDateTimeFromText(const QString& text, QDate& date, QTime& time, std::optional<int>& zoneOffset)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?)?(Z|[+-]\\d{2}:\\d{2})?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int msec = 0;
    const QString fraction = m.captured(7);
    if (!fraction.isEmpty())
        msec = fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    if (m.captured(4).isEmpty())
        time = QTime(0, 0);
    else
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        return false;
    const QString zone = m.captured(8);
    zoneOffset.reset();
    if (zone == QLatin1String("Z")) {
        zoneOffset = 0;
    } else if (!zone.isEmpty()) {
        const int minutes = zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt();
        zoneOffset = (zone[0] == QLatin1Char('-') ? -minutes : minutes) * 60;
    }
    return true;
}
