/*
 * Keeps amounts as 64-bit integers in units of 1/10000 and converts them to and from numbers and
 * text. Text is first parsed digit by digit without floating point; what that parser refuses is
 * tried as a double. The arithmetic works on the raw integers and throws ECurrencyError when a
 * result does not fit, while tryFromString reports such a case as false.
 */
#include "foundation/core/Currency.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void raiseOverflow(const char* operation)
{
    throw ECurrencyError(QStringLiteral("Currency.") + QLatin1String(operation) + QStringLiteral(": amount out of range"));
}

// Parses [sign] digits [. digits] without exponent exactly; false when the
// text has another form or does not fit.
bool parsePlainDecimal(const QString& text, qint64& raw)
{
    int pos = 0;
    const int len = text.size();
    bool negative = false;
    if (pos < len && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    // 128 bits leave room for the multiplication by Scale further down, since units itself is held
    // within the qint64 range.
    unsigned __int128 units = 0;
    int intDigits = 0;
    // isDigit() also accepts digits of other scripts; the limit to ASCII keeps the subtraction of
    // '0' within 0 to 9.
    while (pos < len && text[pos].isDigit() && text[pos].unicode() < 128) {
        units = units * 10 + (text[pos].unicode() - '0');
        if (units > std::numeric_limits<qint64>::max())
            return false;
        ++pos;
        ++intDigits;
    }
    // Four decimals kept, the fifth and the rest decide the rounding.
    qint64 fraction = 0;
    int fracDigits = 0;
    // -1 means that there was no fifth decimal, so nothing is rounded.
    int roundDigit = -1;
    bool restNonZero = false;
    if (pos < len && text[pos] == QLatin1Char('.')) {
        ++pos;
        while (pos < len && text[pos].isDigit() && text[pos].unicode() < 128) {
            const int d = text[pos].unicode() - '0';
            if (fracDigits < 4) {
                fraction = fraction * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                restNonZero = true;
            }
            ++pos;
        }
    }
    // The whole text must be used up and hold a digit: "5." and ".5" pass, while "-", "." and
    // "1e3" do not.
    if (pos != len || (intDigits == 0 && fracDigits == 0))
        return false;
    // Brings the fraction to four places: "1.5" gives 5, then 5000, and a raw value of 15000.
    while (fracDigits < 4) {
        fraction *= 10;
        ++fracDigits;
    }
    unsigned __int128 value = units * Currency::Scale + fraction;
    // Halves go to the even neighbour: 0.00005 becomes 0 and 0.00015 becomes 0.0002, but 0.000051
    // lies above the half and becomes 0.0001.
    if (roundDigit > 5 || (roundDigit == 5 && (restNonZero || (value & 1))))
        ++value;
    // The magnitude is tested before the sign is applied, so the smallest qint64, which has no
    // positive counterpart, is refused here.
    if (value > std::numeric_limits<qint64>::max())
        return false;
    raw = negative ? -qint64(value) : qint64(value);
    return true;
}

} // namespace

Currency Currency::fromInt(qint64 units)
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw))
        raiseOverflow("fromInt");
    return fromRaw(raw);
}

Currency Currency::fromDouble(double amount)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    const double scaled = std::nearbyint(amount * double(Scale));
    // The bounds are 2^63 as a double. The upper one is excluded because the largest qint64 is one
    // less; the lower one fits exactly. Casting a value outside them, or NaN, would be undefined.
    if (!std::isfinite(scaled) || scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        raiseOverflow("fromDouble");
    return fromRaw(qint64(scaled));
}

// out is written only on success.
bool Currency::tryFromString(const QString& text, Currency& out)
{
    const QString t = text.trimmed();
    qint64 raw = 0;
    if (parsePlainDecimal(t, raw)) {
        out = fromRaw(raw);
        return true;
    }
    // Exponent forms come from the general float format of older files.
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return false;
    try {
        out = fromDouble(d);
    } catch (const ECurrencyError&) {
        return false;
    }
    return true;
}

Currency Currency::fromString(const QString& text)
{
    Currency c;
    if (!tryFromString(text, c))
        throw ECurrencyError(QStringLiteral("Currency.fromString: '") + text + QStringLiteral("' is not an amount"));
    return c;
}

QString Currency::toString() const
{
    char buf[kMaxChars];
    return QString::fromLatin1(buf, toChars(buf) - buf);
}

// Writes no terminating zero and returns the end of the text. The caller provides kMaxChars; the
// longest result, -922337203685477.5808, takes 21.
char* Currency::toChars(char* out) const
{
    const bool negative = fValue < 0;
    // Through unsigned so that the smallest value has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(fValue) : quint64(fValue);
    quint64 units = magnitude / Scale;
    quint64 fraction = magnitude % Scale;
    // Written backwards into a small buffer, then copied in place.
    char buf[kMaxChars];
    char* end = buf + kMaxChars;
    char* p = end;
    if (fraction != 0) {
        int digits = 4;
        // Drops trailing zeros but counts the places left, so leading zeros survive: raw 10500 has
        // fraction 500, which becomes 5 with two digits and prints as 1.05.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--p = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    // Runs at least once, so an amount below one still gets its 0 before the point.
    do {
        *--p = char('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (negative)
        *--p = '-';
    std::memcpy(out, p, size_t(end - p));
    return out + (end - p);
}

Currency Currency::operator-() const
{
    // The smallest value has no positive counterpart in 64 bits.
    if (fValue == std::numeric_limits<qint64>::min())
        raiseOverflow("negate");
    return fromRaw(-fValue);
}

Currency Currency::operator+(Currency other) const
{
    qint64 r = 0;
    if (__builtin_add_overflow(fValue, other.fValue, &r))
        raiseOverflow("add");
    return fromRaw(r);
}

Currency Currency::operator-(Currency other) const
{
    qint64 r = 0;
    if (__builtin_sub_overflow(fValue, other.fValue, &r))
        raiseOverflow("subtract");
    return fromRaw(r);
}

// The factor is a plain integer, so the scale stays and nothing is rounded: 1.25 times 3 is 12500
// * 3 = 37500, or 3.75.
Currency Currency::operator*(qint64 factor) const
{
    qint64 r = 0;
    if (__builtin_mul_overflow(fValue, factor, &r))
        raiseOverflow("multiply");
    return fromRaw(r);
}
