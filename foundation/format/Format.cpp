/*
 * Turns a format string and a list of typed arguments into text. Format parses each specifier into
 * a TSpec, picks its argument and hands both to formatOne, which chooses the conversion by type
 * letter and argument kind. The number helpers rework the text that QString::number gives them.
 * Width is applied last, in Format, so the converters need not know about it. A mismatch leaves
 * Format as an EFormatError that quotes the specifier, and FormatSafe turns it into a returned
 * text. The scan position and the next argument index are locals of Format, so calls share no
 * state.
 */
#include "foundation/format/Format.h"

#include <QChar>
#include <cmath>
#include <cstddef>

// The formatter reads the text once, left to right. Each specifier takes the
// argument it names or the one after the last argument used, and checks its
// kind before reading it, so a wrong or missing argument is always a clean
// EFormatError. Numbers are written in the C locale (point as decimal
// separator, comma as thousands separator) whatever the system locale is.

namespace {

// A larger precision for a floating type is lowered to this, not refused: "%.30f" writes 18
// decimals.
constexpr int kMaxFloatPrecision = 18;

// One parsed specifier. Absent numbers are -1 because 0 is a precision in its own right: 2.7 gives
// "3" with "%.0f" but "2.70" with "%f".
struct TSpec {
    int index = -1;         // explicit argument index, -1 when none
    bool leftAlign = false; // '-'
    int width = -1;         // minimum width, blank padded
    int precision = -1;     // -1 when not given
    QChar type;             // lower-case type letter
};

[[noreturn]] void raiseInvalid(const QString& spec)
{
    throw EFormatError(QStringLiteral("Format '") + spec + QStringLiteral("' invalid or incompatible with argument"));
}

[[noreturn]] void raiseMissing(const QString& spec)
{
    throw EFormatError(QStringLiteral("No argument for format '") + spec + QLatin1Char('\''));
}

// Reads decimal digits at pos; returns -1 when there are none. Values are
// capped so that a silly width cannot ask for gigabytes of blanks.
int readNumber(const QString& fmt, qsizetype& pos)
{
    int value = -1;
    while (pos < fmt.size() && fmt[pos].isDigit() && fmt[pos].unicode() < 128) {
        int digit = fmt[pos].unicode() - '0';
        value = value < 0 ? digit : value * 10 + digit;
        // Capping after every digit also keeps the next value * 10 + digit far below the int
        // limit, however many digits follow.
        if (value > 4096)
            value = 4096;
        ++pos;
    }
    return value;
}

// The precision is a minimum: longer numbers stay whole, and -1 (not given) pads nothing.
QString zeroPadded(QString digits, int precision)
{
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return digits;
}

QString formatSigned(qint64 v, int precision)
{
    // Magnitude through unsigned arithmetic so that the smallest value works.
    quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    // The sign goes on after the padding and does not count towards the precision: -7 with
    // precision 3 gives "-007".
    QString text = zeroPadded(QString::number(magnitude), precision);
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString groupThousands(const QString& fixed)
{
    // fixed is "[-]digits[.digits]"
    qsizetype start = fixed.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype point = fixed.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = fixed.size();
    QString result = fixed.left(start);
    qsizetype intDigits = point - start;
    // A comma goes before a digit when the count of integer digits left, itself included, is a
    // multiple of three. "-1234567.50" has 7 integer digits, so commas fall before i = 1 and i =
    // 4: "-1,234,567.50".
    for (qsizetype i = 0; i < intDigits; ++i) {
        if (i > 0 && (intDigits - i) % 3 == 0)
            result += QLatin1Char(',');
        result += fixed[start + i];
    }
    result += QStringView(fixed).mid(point);
    return result;
}

QString nonFinite(double v)
{
    // NaN must be tested first: it compares false with 0 and would otherwise be written as "INF".
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// "-d.dddE+ddd" with `digits` significant digits and at least three exponent digits.
QString formatScientific(double v, int digits, bool trimZeros, int minExpDigits)
{
    QString text = QString::number(v, 'e', qMax(digits - 1, 0));
    qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    QChar sign = exponent[0];
    QString expDigits = exponent.mid(1);
    // The exponent is stripped to its bare digits and then padded to the wanted length, so the
    // result does not depend on how many digits QString::number wrote. With 15 digits and
    // minExpDigits 3, 1234.5 comes as "1.23450000000000e+03" and leaves as
    // "1.23450000000000E+003".
    while (expDigits.size() > 1 && expDigits.startsWith(QLatin1Char('0')))
        expDigits.remove(0, 1);
    if (expDigits.size() < minExpDigits)
        expDigits.prepend(QString(minExpDigits - expDigits.size(), QLatin1Char('0')));
    if (trimZeros && mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    return mantissa + QLatin1Char('E') + sign + expDigits;
}

// Shortest of fixed and scientific with `digits` significant digits; fixed
// while the integer part fits the digits and the value is not tiny.
QString formatGeneral(double v, int digits)
{
    if (v == 0)
        return QStringLiteral("0");
    // The exponent is read from the rounded text, not computed from v, because rounding can raise
    // it: 999.9 with 3 digits becomes "1.00e+03", so the exponent is 3 and the result is "1E+03".
    // digits must be at least 1, which formatOne ensures.
    QString sci = QString::number(v, 'e', digits - 1);
    int exponent = sci.mid(sci.indexOf(QLatin1Char('e')) + 1).toInt();
    if (exponent >= digits || std::fabs(v) < 0.00001)
        return formatScientific(v, digits, true, 2);
    QString fixed = QString::number(v, 'f', qMax(digits - 1 - exponent, 0));
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
    if (fixed.contains(QLatin1Char('.'))) {
        while (fixed.endsWith(QLatin1Char('0')))
            fixed.chop(1);
        if (fixed.endsWith(QLatin1Char('.')))
            fixed.chop(1);
    }
    return fixed;
}

// Integers are accepted for the floating types and converted to double, so those beyond 2^53 may
// lose their last digits. Texts and pointers are refused.
double floatValue(const TFormatArg& arg, const QString& spec)
{
    switch (arg.kind()) {
    case TFormatArg::Kind::Float:
        return arg.toFloat();
    case TFormatArg::Kind::Int:
        return double(arg.toInt());
    case TFormatArg::Kind::UInt:
        return double(arg.toUInt());
    default:
        raiseInvalid(spec);
    }
}

// The integer, pointer and text types return or raise inside the first switch; only the floating
// types reach the code after it. Since raiseInvalid never returns, its cases need no break. The
// kind is tested before the value is read because the numbers of TFormatArg share one union.
QString formatOne(const TSpec& spec, const TFormatArg& arg, const QString& specText)
{
    using Kind = TFormatArg::Kind;
    const char type = char(spec.type.unicode());
    switch (type) {
    case 'd':
        if (arg.kind() == Kind::Int)
            return formatSigned(arg.toInt(), spec.precision);
        if (arg.kind() == Kind::UInt)
            return zeroPadded(QString::number(arg.toUInt()), spec.precision);
        raiseInvalid(specText);
    case 'u':
        // A negative integer is reinterpreted as 64 bits, whatever its original type: -1 gives
        // 18446744073709551615, and "FFFFFFFFFFFFFFFF" with x.
        if (arg.kind() == Kind::Int || arg.kind() == Kind::UInt)
            return zeroPadded(QString::number(arg.kind() == Kind::Int ? quint64(arg.toInt()) : arg.toUInt()),
                              spec.precision);
        raiseInvalid(specText);
    case 'x':
        if (arg.kind() == Kind::Int || arg.kind() == Kind::UInt)
            return zeroPadded(QString::number(arg.kind() == Kind::Int ? quint64(arg.toInt()) : arg.toUInt(), 16)
                                  .toUpper(),
                              spec.precision);
        raiseInvalid(specText);
    case 'p':
        if (arg.kind() == Kind::Pointer)
            return zeroPadded(QString::number(arg.toUInt(), 16).toUpper(), int(sizeof(void*) * 2));
        raiseInvalid(specText);
    case 's':
        if (arg.kind() != Kind::String)
            raiseInvalid(specText);
        // For a text the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
        if (spec.precision >= 0 && spec.precision < arg.toString().size())
            return arg.toString().left(spec.precision);
        return arg.toString();
    default:
        break;
    }

    // Floating types.
    double v = floatValue(arg, specText);
    // Infinities and NaN leave here, before the digit handling below, which expects a number text;
    // precision has no effect on them.
    if (!std::isfinite(v))
        return nonFinite(v);
    int precision = spec.precision;
    switch (type) {
    case 'e':
        // For e and g the precision counts significant digits, so it is at least 1; for f, n and m
        // it counts decimals and may be 0.
        precision = precision < 0 ? 15 : qBound(1, precision, kMaxFloatPrecision);
        return formatScientific(v, precision, false, 3);
    case 'f':
        precision = precision < 0 ? 2 : qMin(precision, kMaxFloatPrecision);
        return QString::number(v, 'f', precision);
    case 'g':
        precision = precision < 0 ? 15 : qBound(1, precision, kMaxFloatPrecision);
        return formatGeneral(v, precision);
    case 'n':
    case 'm':
        // Money is written like a number with two decimals: the shop's
        // currency symbol and rounding are the caller's business.
        precision = precision < 0 ? 2 : qMin(precision, kMaxFloatPrecision);
        return groupThousands(QString::number(v, 'f', precision));
    default:
        raiseInvalid(specText);
    }
}

// Must name the same letters as the switches of formatOne. Upper case is accepted too, and Format
// lowers the letter before storing it.
bool isKnownType(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'd': case 'u': case 'x': case 'e': case 'f': case 'g':
    case 'n': case 'm': case 's': case 'p':
        return true;
    default:
        return false;
    }
}

} // namespace

QString Format(const QString& fmt, TFormatArgs args)
{
    const TFormatArg* argv = args.begin();
    const int argc = int(args.size());
    QString out;
    out.reserve(fmt.size() + 16 * argc);
    int nextArg = 0;
    qsizetype pos = 0;
    while (pos < fmt.size()) {
        qsizetype percent = fmt.indexOf(QLatin1Char('%'), pos);
        if (percent < 0) {
            out += QStringView(fmt).mid(pos);
            break;
        }
        out += QStringView(fmt).mid(pos, percent - pos);
        pos = percent + 1;
        if (pos < fmt.size() && fmt[pos] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++pos;
            continue;
        }

        TSpec spec;
        // The first number may be an index or a width, and only a following ':' decides. "%1:5d"
        // gives index 1, then width 5; "%5d" gives width 5 at once. With no number yet, a '-' and
        // the width are looked for next, so the '-' must precede the width.
        int number = readNumber(fmt, pos);
        if (number >= 0 && pos < fmt.size() && fmt[pos] == QLatin1Char(':')) {
            spec.index = number;
            ++pos;
            number = -1;
        }
        if (number < 0) {
            if (pos < fmt.size() && fmt[pos] == QLatin1Char('-')) {
                spec.leftAlign = true;
                ++pos;
            }
            number = readNumber(fmt, pos);
        }
        spec.width = number;
        if (pos < fmt.size() && fmt[pos] == QLatin1Char('.')) {
            ++pos;
            // A point without digits means precision 0, so "%.f" behaves like "%.0f".
            spec.precision = qMax(readNumber(fmt, pos), 0);
        }
        // Taken before the checks so that errors can quote the specifier up to its type letter;
        // when the text ends early, as in "100%", it is just what is there.
        const QString specText = fmt.mid(percent, qMin(pos + 1, fmt.size()) - percent);
        if (pos >= fmt.size() || !isKnownType(fmt[pos]))
            raiseInvalid(specText);
        spec.type = fmt[pos].toLower();
        ++pos;

        int argIndex = spec.index >= 0 ? spec.index : nextArg;
        if (argIndex >= argc)
            raiseMissing(specText);
        // An explicit index also moves the sequence: after "%1:s" a plain "%s" takes argument 2.
        // Arguments left over at the end are ignored.
        nextArg = argIndex + 1;

        QString value = formatOne(spec, argv[argIndex], specText);
        // The width never shortens a value, and blanks go on the left unless '-' was given: "%5d"
        // of 42 gives three blanks and "42".
        if (spec.width > value.size()) {
            QString pad(spec.width - value.size(), QLatin1Char(' '));
            value = spec.leftAlign ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}

QString FormatSafe(const QString& fmt, TFormatArgs args) noexcept
{
    try {
        return Format(fmt, args);
    } catch (const std::exception& e) {
        // Building the error text can itself throw, and an exception leaving a noexcept function
        // would end the program; an empty string is the last resort.
        try {
            return fmt + QStringLiteral(" [format error: ") + exceptionMessage(e) + QLatin1Char(']');
        } catch (...) {
            return QString();
        }
    } catch (...) {
        return QString();
    }
}
