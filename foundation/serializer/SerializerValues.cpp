#include "foundation/serializer/SerializerValues.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The value of each byte as a base64 digit, -1 for any other byte.
constexpr std::array<qint8, 256> kBase64Digits = [] {
    std::array<qint8, 256> digits{};
    digits.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        digits[static_cast<unsigned char>(alphabet[i])] = qint8(i);
    return digits;
}();

const qint64 kDayZeroJulian = QDate(1899, 12, 30).toJulianDay();
constexpr qint64 kMsPerDay = 86400000;

// QString::number's general form, exponent written as "1E20" / "1E-5".
QString floatToTextByNumber(double value)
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

} // namespace

char* floatToChars(double value, char* out)
{
    const auto put = [&out](const char* text) {
        const size_t n = std::strlen(text);
        std::memcpy(out, text, n);
        return out + n;
    };
    if (std::isnan(value))
        return put("NAN");
    if (std::isinf(value))
        return put(value > 0 ? "INF" : "-INF");
    if (value == 0)
        return put("0"); // negative zero included
    // The shortest text that reads back as the value, "d.ddde[+-]xx".
    char shortest[40];
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
    const char* p = shortest;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    // Rounded to 15 significant digits, the same as rounding the exact value:
    // a 15-digit rounding boundary between the value and its shortest text
    // would itself read back as the value and be the shortest text. The one
    // exception is a shortest text that is such a boundary (16 digits ending
    // in 5): QString::number rounds the exact value, ties away from zero.
    // Subnormal values have fewer digits than 15 to tell them apart, so
    // their shortest text may be shorter than what they round to.
    if ((count == 16 && digits[15] == '5') || std::fabs(value) < std::numeric_limits<double>::min()) {
        const QString text = floatToTextByNumber(value);
        for (const QChar c : text)
            *out++ = char(c.unicode());
        return out;
    }
    if (count > 15) {
        const bool up = digits[15] >= '5';
        count = 15;
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // 999...9 became 1000...0.
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    if (negative)
        *out++ = '-';
    if (exponent < -4 || exponent >= 15) {
        // "1.5E20", "1E-5"
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, size_t(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent).ptr;
    }
    if (exponent < 0) {
        // "0.000123"
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        std::memcpy(out, digits, size_t(count));
        return out + count;
    }
    // "123", "1.25", "1500"
    for (int i = 0; i <= exponent; ++i)
        *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, size_t(count - exponent - 1));
        out += count - exponent - 1;
    }
    return out;
}

QString floatToText(double value)
{
    char buf[40];
    return QString::fromLatin1(buf, floatToChars(value, buf) - buf);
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
    // A day number beyond any date (QDate reaches some 2e11 days either way)
    // is no date; converting it to an integer first would overflow.
    if (std::fabs(whole) > 1e15)
        return QDateTime(QDate(), QTime::fromMSecsSinceStartOfDay(int(ms)));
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

std::optional<QByteArray> base64Decode(QByteArrayView text)
{
    const qsizetype size = text.size();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    QByteArray out(size / 4 * 3 + 3, Qt::Uninitialized);
    char* o = out.data();
    qsizetype i = 0;
    // After each whole group Qt's decoder holds no pending bits: the rest is
    // read by it from the same state, its checks of the padding counting
    // from the end and on the length modulo four, which the groups keep.
    for (; i + 4 <= size; i += 4) {
        const int a = kBase64Digits[in[i]];
        const int b = kBase64Digits[in[i + 1]];
        const int c = kBase64Digits[in[i + 2]];
        const int d = kBase64Digits[in[i + 3]];
        if ((a | b | c | d) < 0)
            break;
        const quint32 group = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        o[0] = char(group >> 16);
        o[1] = char(group >> 8);
        o[2] = char(group);
        o += 3;
    }
    qsizetype written = o - out.constData();
    if (i < size) {
        const auto rest = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data() + i, size - i),
                                                         QByteArray::AbortOnBase64DecodingErrors);
        if (!rest)
            return std::nullopt;
        std::memcpy(o, rest.decoded.constData(), size_t(rest.decoded.size()));
        written += rest.decoded.size();
    }
    out.truncate(written);
    return out;
}
