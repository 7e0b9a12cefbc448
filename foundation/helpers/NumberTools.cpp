/*
 * Folds a float remainder into the divisor's range and reads decimal digits as 64-bit integers.
 * The parsers differ on overflow: parseNumber saturates and reads on, wholeInteger returns no
 * value.
 */
#include "foundation/helpers/NumberTools.h"

#include <cmath>
#include <limits>

float dmod(float a, float b)
{
    // fmod gives a - trunc(a / b) * b exactly, without the 64-bit truncation
    // that overflows for large quotients.
    float r = std::fmod(a, b);
    // fmod keeps the sign of a: for -450 and 360 it gives -90, and adding 360 gives 270.
    if (r < 0)
        r += b;
    return r;
}

qint64 parseNumber(const QString& text, qsizetype& position)
{
    constexpr qint64 maxValue = std::numeric_limits<qint64>::max();
    qsizetype i = position - 1;
    qint64 value = 0;
    bool saturated = false;
    while (i >= 0 && i < text.size()) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        // Tested before multiplying, as signed overflow is undefined: after 922337203685477580 a 7
        // still fits, an 8 saturates.
        if (!saturated && value > (maxValue - digit) / 10)
            saturated = true;
        if (!saturated)
            value = value * 10 + digit;
        ++i;
    }
    position = i;
    return saturated ? maxValue : value;
}

std::optional<qint64> wholeInteger(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}
