#include "foundation/helpers/NumberTools.h"

#include <cmath>
#include <limits>

float dmod(float a, float b)
{
    // fmod gives a - trunc(a / b) * b exactly, without the 64-bit truncation
    // that overflows for large quotients.
    float r = std::fmod(a, b);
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
        if (!saturated && value > (maxValue - digit) / 10)
            saturated = true;
        if (!saturated)
            value = value * 10 + digit;
        ++i;
    }
    position = i;
    return saturated ? maxValue : value;
}
