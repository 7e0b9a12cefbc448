// The serializer's writer: the text of floats, and a plain save writing the
// same bytes as a save whose event handlers see every element.

#include "SerializerTestClasses.h"

#include "foundation/serializer/SerializerValues.h"
#include "foundation/serializer/XMLSerializer.h"

#include <QString>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// The general form of QString::number with 15 digits, its exponent written
// without "+" and leading zeros.
QString referenceFloatText(double value)
{
    // NaN and the infinities are handled first, since QString::number has its own spelling for
    // them. The sign of a NaN is dropped, that of an infinity is kept.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Fifteen significant digits without trailing zeros. An exponent appears when it is below -4
    // or reaches 15, so 0.0001 stays plain while 1e-5 comes out as "1e-05".
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    QString exponent = s.mid(e + 1);
    const QString sign = exponent.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    // Qt puts a sign after the "e" every time, so exactly one character goes. "1e-05" leaves "05",
    // the loop makes it "5", and the result is "1E-5".
    exponent.remove(0, 1);
    // Stops at the last digit, so the exponent can't become empty.
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return s.left(e) + QLatin1Char('E') + sign + exponent;
}

} // namespace

TEST(SerializerWriter, FloatTextIsTheGeneralFormOfFifteenDigits)
{
    // Fixed texts around the places where the form changes: 1e15 needs an exponent while
    // 999999999999999 still fits, and 9.999999999999999e22 has sixteen digits, so rounding carries
    // it up to 1E23.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e20, "1E20"},
        {1e-5, "1E-5"},
        {0.0001, "0.0001"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {-1.5e-300, "-1.5E-300"},
        {7.28929927874084e-311, "7.28929927874084E-311"}, // subnormal
        {9.99999999999999e22, "9.99999999999999E22"},
        {9.999999999999999e22, "1E23"},
        {0.000999999999999999999, "0.001"},
        // Half-way between two 15-digit texts: rounded away from zero.
        {123456789012344.5, "123456789012345"},
        {36603815374805.25, "36603815374805.3"},
        {-930648919558704.5, "-930648919558705"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // The reference is held to the same texts, so it is proven before the loop below relies on it.
    for (const auto& c : cases) {
        EXPECT_EQ(floatToText(c.value), QLatin1String(c.text)) << c.text;
        EXPECT_EQ(referenceFloatText(c.value), QLatin1String(c.text)) << c.text;
    }

    // Any double: fractions, whole numbers near the 15-digit edge, random bits.
    std::mt19937_64 random(20261217);
    // Counts every mismatch, but only the first five are printed, so a broad failure doesn't flood
    // the output.
    int differences = 0;
    const auto check = [&](double value) {
        const QString text = floatToText(value);
        if (text != referenceFloatText(value) && ++differences <= 5)
            ADD_FAILURE() << qPrintable(text) << " against " << qPrintable(referenceFloatText(value));
        // The longest text has 22 characters: sign, 15 digits, point, "E", sign and three exponent
        // digits.
        char chars[40];
        // floatToChars returns the end of what it wrote, so the length comes from the pointers and
        // no closing zero is needed.
        if (QLatin1String(chars, floatToChars(value, chars) - chars) != text && ++differences <= 5)
            ADD_FAILURE() << "floatToChars differs for " << qPrintable(text);
    };
    for (int i = 0; i < 20000; ++i) {
        check(i / 3.0);
        check(i * 0.1);
        check(-i / 7.0 * 1e-6);
        // Passes 1e15 at i = 3000, where the text changes from plain digits to an exponent.
        check(i / 3.0 * 1e12 + 0.5);
        // Random bits also reach subnormals, huge values and NaNs. memcpy is the defined way to
        // read them as a double, and the fixed seed makes a failure repeat.
        quint64 bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
    }
    EXPECT_EQ(differences, 0);
}

namespace {

void registerWriterClasses(TXMLSerializer& s)
{
    s.ClassRegister<TTestAllKinds>(QStringLiteral("AllKinds"));
    s.ClassRegister<TTestLangChoice>(QStringLiteral("LangChoice"));
    TXMLSerializer::RegisterArrayType<TTestAllKinds::TColor>();
}

QByteArray saveWith(QObject* object, bool handlers, bool addType)
{
    // A new serializer for each save, so nothing carries over from one save to the next.
    TXMLSerializer s;
    registerWriterClasses(s);
    s.SetAddType(addType);
    // The handlers do nothing and leave the bool as they get it. Their presence is what is tested:
    // it must not change the output.
    if (handlers) {
        s.OnStartObjectSave = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&, TvyxElementRef&,
                                 bool&) {};
        s.OnEndObjectSaved = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) {};
    }
    s.SaveObject(object);
    return s.SaveToBytes();
}

} // namespace

TEST(SerializerWriter, PlainSaveWritesWhatASaveWithHandlersWrites)
{
    // The two halves of one surrogate pair, U+1F600, kept apart so that each can also be placed
    // alone.
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    // Eight UTF-16 units repeated 700 times, 5600 in all, so the characters to escape fall on the
    // same places in every block of eight.
    const QString longText = QString(QStringLiteral("ab<c&d\u00E9f")).repeated(700);
    TTestAllKinds source;
    source.fFlag = true;
    source.fColor = TTestAllKinds::clBlue;
    source.fOptions = TTestAllKinds::opBold | TTestAllKinds::opFramed;
    // The limits of the integer types; the minimum has no positive counterpart, so it can't be
    // written by negating it first.
    source.fCount = std::numeric_limits<int>::min();
    source.fBig = std::numeric_limits<qint64>::max();
    source.fZoom = 0.3f;
    source.fRatio = 1e-7;
    source.fPrice = Currency::fromRaw(std::numeric_limits<qint64>::min());
    source.fDay = QDate(2020, 1, 2);
    // Escapes and wide characters on both sides of every eight-unit boundary,
    // a surrogate pair split by one, surrogates without partners.
    source.fText = QStringLiteral("1234567<\"'&>\u00E9\u4E2D\u0001\t") + high + low + QStringLiteral("abcd") + high
                   + QStringLiteral("xy") + low + QStringLiteral("123456") + high + low + high;
    source.fAny = QVariant(2.25);
    // Blanks at the start, and a text of nothing but blanks. SetHeld takes over the new object.
    source.SetHeld(new TTestLangChoice(QStringLiteral(" leading blank"), QStringLiteral("   ")));
    // A null item between two objects, and a null string as a code. The last name has a lone high
    // surrogate right after eight plain characters.
    source.SetItems({new TTestLangChoice(longText, QString()), nullptr,
                     new TTestLangChoice(QStringLiteral("abcdefgh") + high, QStringLiteral("12345678"))});
    source.fColors = {TTestAllKinds::clGreen};
    source.fNames = {QStringLiteral("x"), QString(), QStringLiteral("a<b & c")};

    // The same source is saved four times: with and without types, each time plain and with
    // handlers.
    for (const bool addType : {true, false}) {
        const QByteArray plain = saveWith(&source, false, addType);
        EXPECT_EQ(plain, saveWith(&source, true, addType)) << "addType " << addType;
        // EF BF BD is U+FFFD in UTF-8, the replacement character. The "</" behind it shows that
        // nothing else follows in that text.
        EXPECT_TRUE(plain.contains("abcdefgh\xEF\xBF\xBD</")) << "a high surrogate ending a text";
    }
}
