// The stored text of the serializer: the exact file of a small tree, every
// kind of property through a save and a load, the reader's leniency, the
// scrambled form and the export variant.

#include "SerializerTestClasses.h"

#include "foundation/serializer/SerializerValues.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <charconv>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Maps each class to the element name that stands for it in the file, so TTestAllKinds is written
// and found as AllKinds. Saving and loading each use a new serializer, so both sides must call
// this before touching an object.
void registerClasses(TXMLSerializer& s)
{
    s.ClassRegister<TTestLanguages>(QStringLiteral("TLanguages"));
    s.ClassRegister<TTestLangChoice>(QStringLiteral("LangChoice"));
    s.ClassRegister<TTestAllKinds>(QStringLiteral("AllKinds"));
    s.ClassRegister<TTestListHolder>(QStringLiteral("ListHolder"));
    // The enumeration array type is registered through the class rather than through s, and this
    // call is repeated for each serializer that is set up.
    TXMLSerializer::RegisterArrayType<TTestAllKinds::TColor>();
}

// The order counts: tests read index 0 as English (en) and index 1 as Deutsch (de), and the stored
// reference file is compared with exactly this tree.
std::unique_ptr<TTestLanguages> twoLanguages()
{
    auto languages = std::make_unique<TTestLanguages>();
    languages->SetChoices({new TTestLangChoice(QStringLiteral("English"), QStringLiteral("en")),
                           new TTestLangChoice(QStringLiteral("Deutsch"), QStringLiteral("de"))});
    return languages;
}

// Saves through a serializer of its own, so no settings carry over between calls. The optional
// setup runs after the classes are registered and before the object is written; settings made in
// it therefore apply to the whole save.
QByteArray save(QObject* object, const std::function<void(TXMLSerializer&)>& setup = {})
{
    TXMLSerializer s;
    registerClasses(s);
    if (setup)
        setup(s);
    s.SaveObject(object);
    return s.SaveToBytes();
}

// Reads with default settings and hands the new object to the caller, who owns it after the
// serializer is gone. Exceptions from the reading pass through, which the tests for bad input rely
// on.
template <class T>
std::unique_ptr<T> load(const QByteArray& bytes)
{
    TXMLSerializer s;
    registerClasses(s);
    s.LoadFromBytes(bytes);
    return std::unique_ptr<T>(s.LoadObjectAs<T>());
}

// Puts a hand-written body into the frame the default settings expect: byte order mark,
// declaration and the XmlSerializerV1_0 root. The body is a C string, so it ends at its first zero
// byte.
QByteArray wrap(const char* body)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n") + body
           + "\n</XmlSerializerV1_0>\n";
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that need
// content have to check for it.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

TEST(SerializerFormat, LanguageListMatchesTheStoredFileByteForByte)
{
    auto languages = twoLanguages();
    const QByteArray golden = readFile(testsupport::testData(QStringLiteral("SerializerLanguages.xml")));
    // Stops here when the reference file is missing, instead of going on to load from no bytes.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(save(languages.get()).toStdString(), golden.toStdString());

    // Loads the stored file, not the text just saved, so the reader is held to the fixed format
    // even if the writer changes.
    auto loaded = load<TTestLanguages>(golden);
    ASSERT_EQ(loaded->Choices().size(), 2);
    EXPECT_EQ(loaded->Choices()[1]->DisplayName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(loaded->Choices()[1]->IsoCode(), QStringLiteral("de"));
}

// Fills one object with a telling value for each property, checks the exact stored lines, then
// loads the text and compares the properties one by one. A new kind of property needs an entry in
// all three parts.
TEST(SerializerFormat, EveryPropertyKindSurvivesSaveAndLoad)
{
    TTestAllKinds source;
    source.fFlag = true;
    source.fColor = TTestAllKinds::clBlue;
    source.fOptions = TTestAllKinds::opBold | TTestAllKinds::opFramed;
    source.fCount = -42;
    // Needs more than 32 bits: 2 to the power 40 is 1099511627776, and with 3 added the file must
    // show 1099511627779.
    source.fBig = (qint64(1) << 40) + 3;
    source.fZoom = 1.5f;
    source.fRatio = 0.1;
    source.fPrice = Currency::fromString(QStringLiteral("-12.3456"));
    source.fWhen = QDateTime(QDate(2018, 2, 21), QTime(20, 12, 59, 930));
    source.fDay = QDate(2020, 1, 2);
    // Mixes what XML would change if written as it is: markup characters, blanks at both ends, a
    // tab and a carriage return, which an XML parser would otherwise fold into the line feed.
    source.fText = QStringLiteral("  <a href=\"x\">&amp;</a> 'q'\n\tline two\r\nend ");
    source.fAny = QVariant(QStringLiteral("variant text"));
    auto* stamp = new TXSDateTime;
    stamp->XSToNative(QStringLiteral("2018-02-21T20:12:59.93"));
    source.SetStamp(stamp);
    auto* amount = new TXSDecimal;
    // Has 24 significant digits, more than a double can hold, so the value survives only if it is
    // carried as decimal text and never passes through floating point.
    amount->XSToNative(QStringLiteral("123456789012345678.000123"));
    source.SetAmount(amount);
    source.SetHeld(new TTestLangChoice(QStringLiteral("Held"), QStringLiteral("hd")));
    // The null in the middle is not written, yet the others keep their original indexes as names,
    // 0 and 2. After loading the list has closed up: two items, with C at index 1.
    source.SetItems({new TTestLangChoice(QStringLiteral("A"), QStringLiteral("a")), nullptr,
                     new TTestLangChoice(QStringLiteral("C"), QStringLiteral("c"))});
    source.fColors = {TTestAllKinds::clGreen, TTestAllKinds::clBlue};
    // The length is given because the first byte is zero and would end a C string at once. The
    // bytes 00 01 FE 7A 7A become AAH+eno= in Base64.
    source.fBytes = QByteArray("\x00\x01\xFEzz", 5);
    source.fInts = {3, 7, 12};
    source.fLongs = {-1, qint64(1) << 50};
    // The empty string in the middle must keep its place: unlike a null object it is written, as
    // an empty Item element named 1, so three names come back.
    source.fNames = {QStringLiteral("x"), QString(), QStringLiteral("a<b & c")};

    const QByteArray bytes = save(&source);
    const QString text = QString::fromUtf8(bytes);
    // The fragments include indentation and line ends, so a change of layout fails here as well as
    // a change of value. Day 43832 is 2 January 2020 counted from 30 December 1899.
    for (const char* line : {
             "  <AllKinds.Flag type=\"Enumeration\">true</AllKinds.Flag>\n",
             "  <AllKinds.Color type=\"Enumeration\">clBlue</AllKinds.Color>\n",
             "  <AllKinds.Options type=\"Integer\">5</AllKinds.Options>\n",
             "  <AllKinds.Big type=\"Int64\">1099511627779</AllKinds.Big>\n",
             "  <AllKinds.Zoom type=\"Double\">1.5</AllKinds.Zoom>\n",
             "  <AllKinds.Ratio type=\"Double\">0.1</AllKinds.Ratio>\n",
             "  <AllKinds.Price type=\"Double\">-12.3456</AllKinds.Price>\n",
             "  <AllKinds.Day type=\"Double\">43832</AllKinds.Day>\n",
             "  <AllKinds.Stamp type=\"XSDateTime\">2018-02-21T20:12:59.93</AllKinds.Stamp>\n",
             "  <AllKinds.Amount type=\"XS:Decimal\">123456789012345678.000123</AllKinds.Amount>\n",
             "  <AllKinds.Held type=\"Object\">\n      <LangChoice>\n",
             "      <LangChoice name=\"0\">\n",
             "      <LangChoice name=\"2\">\n",
             "  <AllKinds.Colors type=\"ArrayOfEnumeration\">clGreen; clBlue</AllKinds.Colors>\n",
             "  <AllKinds.Bytes type=\"ArrayOfByte\">AAH+eno=</AllKinds.Bytes>\n",
             "  <AllKinds.Ints type=\"ArrayOfInt32\">3; 7; 12</AllKinds.Ints>\n",
             "  <AllKinds.Longs type=\"ArrayOfInt64\">-1; 1125899906842624</AllKinds.Longs>\n",
             "  <AllKinds.Names type=\"ArrayOfString\">\n      <Item name=\"0\">x</Item>\n      <Item name=\"1\"/>\n"
             "      <Item name=\"2\">a&lt;b &amp; c</Item>\n  </AllKinds.Names>\n",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(text.contains(QStringLiteral("Computed"))) << "a read-only property is not stored";
    // The pattern asks for a closing bracket and a line end right after the name, so it matches an
    // opened object element but not the self-closed Item named 1 in Names.
    EXPECT_FALSE(text.contains(QStringLiteral("name=\"1\">\n"))) << "a nil array item is left out";

    auto loaded = load<TTestAllKinds>(bytes);
    EXPECT_TRUE(loaded->fFlag);
    EXPECT_EQ(loaded->fColor, TTestAllKinds::clBlue);
    EXPECT_EQ(loaded->fOptions, source.fOptions);
    EXPECT_EQ(loaded->fCount, -42);
    EXPECT_EQ(loaded->fBig, source.fBig);
    EXPECT_EQ(loaded->fZoom, 1.5f);
    // Compared exactly, without a tolerance: the text 0.1 must lead back to the same double.
    EXPECT_EQ(loaded->fRatio, 0.1);
    EXPECT_EQ(loaded->fPrice, source.fPrice);
    EXPECT_EQ(loaded->fWhen, source.fWhen);
    EXPECT_EQ(loaded->fDay, source.fDay);
    EXPECT_EQ(loaded->fText, source.fText);
    EXPECT_EQ(loaded->fAny, source.fAny);
    ASSERT_NE(loaded->Stamp(), nullptr);
    // The stamp was set from text ending in 59.93 and fWhen from 59 seconds and 930 milliseconds;
    // both must name the same moment.
    EXPECT_EQ(loaded->Stamp()->AsDateTime(), source.fWhen);
    ASSERT_NE(loaded->Amount(), nullptr);
    EXPECT_EQ(loaded->Amount()->DecimalString(), QStringLiteral("123456789012345678.000123"));
    ASSERT_NE(loaded->Held(), nullptr);
    EXPECT_EQ(loaded->Held()->IsoCode(), QStringLiteral("hd"));
    ASSERT_EQ(loaded->Items().size(), 2);
    EXPECT_EQ(loaded->Items()[1]->DisplayName(), QStringLiteral("C"));
    EXPECT_EQ(loaded->fColors, source.fColors);
    EXPECT_EQ(loaded->fBytes, source.fBytes);
    EXPECT_EQ(loaded->fInts, source.fInts);
    EXPECT_EQ(loaded->fLongs, source.fLongs);
    EXPECT_EQ(loaded->fNames, source.fNames);
}

// For a variant the type attribute describes the value held, since the property itself has no
// fixed type. The forms differ from those of typed properties: a Boolean is True under Boolean
// instead of true under Enumeration, and a date is ISO text instead of a day number.
TEST(SerializerFormat, VariantPropertyKeepsTheTypeOfItsValue)
{
    struct Case {
        QVariant value;
        const char* line;
    };
    const Case cases[] = {
        {QVariant(7), "<AllKinds.Any type=\"Integer\">7</AllKinds.Any>"},
        {QVariant(qlonglong(1) << 40), "<AllKinds.Any type=\"Int64\">1099511627776</AllKinds.Any>"},
        {QVariant(2.25), "<AllKinds.Any type=\"Double\">2.25</AllKinds.Any>"},
        {QVariant(true), "<AllKinds.Any type=\"Boolean\">True</AllKinds.Any>"},
        {QVariant(QStringLiteral("t")), "<AllKinds.Any type=\"UString\">t</AllKinds.Any>"},
        {QVariant::fromValue(Currency::fromString(QStringLiteral("0.5"))),
         "<AllKinds.Any type=\"Currency\">0.5</AllKinds.Any>"},
        {QVariant(QDateTime(QDate(2018, 2, 21), QTime(20, 12, 59))),
         "<AllKinds.Any type=\"Date\">2018-02-21T20:12:59</AllKinds.Any>"},
    };
    for (const Case& c : cases) {
        TTestAllKinds source;
        source.fAny = c.value;
        const QByteArray bytes = save(&source);
        // The stored type is checked in the text because QVariant can also call equal numbers of
        // different numeric types equal.
        EXPECT_TRUE(bytes.contains(c.line)) << c.line;
        auto loaded = load<TTestAllKinds>(bytes);
        EXPECT_EQ(loaded->fAny, c.value) << c.line;
    }
}

// Day 0 is 30 December 1899, the whole part counts days and the fraction is the time of day. Noon
// on 21 February 2018 is therefore 43152.5.
TEST(SerializerFormat, DateTimeIsADayNumberAndAnEmptyOneIsZero)
{
    TTestAllKinds source;
    // Before day 0 the time is still counted forward but written with the sign of the day: one day
    // back is -1, and 06:00 is a quarter day, giving -1.25 and not -0.75.
    source.fWhen = QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_TRUE(save(&source).contains("<AllKinds.When type=\"Double\">-1.25</AllKinds.When>"));
    source.fWhen = QDateTime(QDate(2018, 2, 21), QTime(12, 0));
    EXPECT_TRUE(save(&source).contains("<AllKinds.When type=\"Double\">43152.5</AllKinds.When>"));
    source.fWhen = QDateTime();
    const QByteArray empty = save(&source);
    EXPECT_TRUE(empty.contains("<AllKinds.When type=\"Double\">0</AllKinds.When>"));
    // Zero is read back as no date at all, not as 30 December 1899.
    EXPECT_FALSE(load<TTestAllKinds>(empty)->fWhen.isValid());
    // A day number beyond any date reads as no date, however large.
    for (const char* far : {"1e12", "-1e12", "1e300", "-1e300", "9.3e18"}) {
        // 1e12 still fits a 64-bit integer, while 9.3e18 lies just above the largest one, about
        // 9.22e18. Converting such a double to an integer is undefined in C++, so the range has to
        // be settled before the conversion.
        const QByteArray file = wrap((QByteArray("<AllKinds><AllKinds.When type=\"Double\">") + far
                                      + "</AllKinds.When></AllKinds>")
                                         .constData());
        EXPECT_FALSE(load<TTestAllKinds>(file)->fWhen.date().isValid()) << far;
    }
}

// Letter case is ignored in the value and in the type attribute, here written enumeration. A word
// that is no name of the type must fail the load with an exception, not fall back to false.
TEST(SerializerFormat, BooleanNamesReadWithoutRegardToCase)
{
    for (const char* word : {"true", "True", "TRUE"}) {
        const QByteArray file =
            wrap(QByteArray("<AllKinds>\n  <AllKinds.Flag type=\"Enumeration\">") + word
                 + "</AllKinds.Flag>\n  <AllKinds.Color type=\"enumeration\">CLGREEN</AllKinds.Color>\n</AllKinds>");
        auto loaded = load<TTestAllKinds>(file);
        EXPECT_TRUE(loaded->fFlag) << word;
        EXPECT_EQ(loaded->fColor, TTestAllKinds::clGreen);
    }
    const QByteArray bad = wrap("<AllKinds>\n  <AllKinds.Flag type=\"Enumeration\">yes</AllKinds.Flag>\n</AllKinds>");
    // Caught by hand because both the message and the cause are examined. The outer exception
    // names the property without its prefix and the C++ class, not the registered name AllKinds.
    try {
        load<TTestAllKinds>(bad);
        FAIL() << "an unknown Boolean name loaded";
    } catch (const EXSSetPropertyException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("XML Serializer. Cannot load property Flag of instance of TTestAllKinds"));
        ASSERT_TRUE(e.InnerException());
        try {
            // The cause is kept as an exception pointer, so throwing it again is the way to reach
            // its type and message. A cause of another type would leave this block and fail the
            // test.
            std::rethrow_exception(e.InnerException());
        } catch (const EXSSerializationException& inner) {
            EXPECT_EQ(inner.Message(), QStringLiteral("GetEnumValueReq: value 'yes' invalid"));
        }
    }
}

// Short decimals are read without the general conversion: each must give
// the very double (and float) the general conversion gives for its text.
TEST(SerializerFormat, DecimalTextReadsAsTheNearestDouble)
{
    // The texts lie on both sides of what a double holds exactly. For example 9007199254740993 is
    // 2 to the power 53 plus 1, which has no double of its own and must round to 9007199254740992.
    for (const char* text :
         {"0", "-0", "-0.0", "0.1", "0.333333333333333", "-0.666666666666667", "123456789012345", "999999999999999",
          "0.000000000000001", "1234567890123456", "999999999999999.9", "9007199254740993", "0.30000000000000004",
          "00000000000001.5", "2.2250738585072014", "1.7976931348623157", "5e-324", "1e22", "123.456e3",
          "0.1000000000000000055511151231257827", "4503599627370497.5", "3.14159265358979", "1.00000000000001",
          "5.88189546311528", "927700.900931384", "12345678.9012345", "87654321", "0.00000000876543", "40780.6829245027", "61792785572.9537", "8272849181.77999"}) {
        const QByteArray file = wrap(QByteArray("<AllKinds>\n  <AllKinds.Ratio type=\"Double\">") + text
                                     + "</AllKinds.Ratio>\n  <AllKinds.Zoom type=\"Double\">" + text
                                     + "</AllKinds.Zoom>\n</AllKinds>");
        auto loaded = load<TTestAllKinds>(file);
        double expected = 0;
        const char* end = text + std::strlen(text);
        // The end pointer must be reached, otherwise the expected value would come from only a
        // part of the text.
        ASSERT_EQ(std::from_chars(text, end, expected).ptr, end) << text;
        EXPECT_EQ(loaded->fRatio, expected) << text;
        // The float must equal the double narrowed, not a separate reading of the text as a float.
        // For 5e-324 that means 0.
        EXPECT_EQ(loaded->fZoom, float(expected)) << text;
    }
}

// Byte arrays are decoded from the file's bytes without Qt's decoder for the
// long runs: what Qt's strict decoder takes (after the blanks the reading
// trims) must give the same bytes, and what it refuses must still fail the
// read, however the groups, the padding and the odd bytes fall.
TEST(SerializerFormat, ByteArraysReadAsQtsStrictBase64DecoderReadsThem)
{
    // Repeats the trimming on decoded characters, so a no-break space at either end is dropped
    // like a blank. An accented letter within the text becomes a Latin-1 byte outside the
    // alphabet, which makes the strict decoder refuse it.
    const auto qtDecoded = [](const QByteArray& utf8) {
        return QByteArray::fromBase64Encoding(QString::fromUtf8(utf8).trimmed().toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
    };
    QByteArray picture;
    // Within each run of 256 bytes all byte values occur, as 131 is odd, and the shifted term
    // moves the pattern every 512 bytes so that misplaced blocks show. 900000 is divisible by 3,
    // so the Base64 text has 1200000 characters and no padding.
    for (int i = 0; i < 900000; ++i)
        picture.append(char(i * 131 + (i >> 9)));
    const QByteArray longText = picture.toBase64();
    // Good and bad texts need no sorting, as Qt's verdict is taken at run time. The literal after
    // the leading no-break space is split because the A that follows would be read as part of the
    // hex escape. The last entry replaces one character deep inside the long text and keeps its
    // length.
    QList<QByteArray> texts = {"", "AAH+eno=", " \t\nAAH+eno=\r\n ", "AAH+en", "AAH+eno", "AA==", "AAA=",
                               "AA=", "A", "AAH+e=o=", "AAH+eno==", "AAH+ ", "AA H+eno", "AAH-eno_", "====",
                               "AAH+eno=\xC2\xA0", "\xC2\xA0" "AAH+eno=", "AAH+\xC3\xA9no=", "AAH+eno=A",
                               longText, " " + longText + "\n", longText + "A", longText.left(longText.size() - 1),
                               longText.left(500000) + "*" + longText.mid(500001)};
    for (const QByteArray& text : std::as_const(texts)) {
        // Only the first 24 characters go into the label, so a failure on a long text does not
        // print over a million of them.
        const QString label = QString::number(text.size()) + QLatin1Char(' ') + QString::fromUtf8(text.left(24));
        const auto expected = qtDecoded(text);
        for (const char* type : {"ArrayOfByte", "arrayofbyte"}) {
            // The Count behind the bytes shows that reading goes on at the right place once the
            // array has been decoded.
            const QByteArray file = wrap(QByteArray("<AllKinds>\n  <AllKinds.Bytes type=\"") + type + "\">" + text
                                         + "</AllKinds.Bytes>\n  <AllKinds.Count type=\"Integer\">7</AllKinds.Count>\n"
                                           "</AllKinds>");
            if (!expected) {
                EXPECT_ANY_THROW(load<TTestAllKinds>(file)) << qPrintable(label);
                continue;
            }
            // Declared outside the assertion because the statement inside the macro has a scope of
            // its own, and the object is needed after it.
            std::unique_ptr<TTestAllKinds> loaded;
            ASSERT_NO_THROW(loaded = load<TTestAllKinds>(file)) << qPrintable(label);
            EXPECT_EQ(loaded->fBytes, expected.decoded) << qPrintable(label);
            EXPECT_EQ(loaded->fCount, 7) << qPrintable(label);
        }
    }
    // Compares with the original bytes instead of Qt's decoded result, which closes the circle
    // back to the source.
    EXPECT_EQ(load<TTestAllKinds>(wrap(QByteArray("<AllKinds>\n  <AllKinds.Bytes type=\"ArrayOfByte\">")
                                       + longText + "</AllKinds.Bytes>\n</AllKinds>"))
                  ->fBytes,
              picture);

    // The decoder alone, on short texts drawn from the alphabet, the padding,
    // blanks and bytes that are none of them.
    const char pool[] = "AZaz09+/+/==  \n-_\x80\xFF";
    // The fixed seed gives the same sequence on each run, so a failing text can be met again.
    QRandomGenerator random(65);
    for (int n = 0; n < 20000; ++n) {
        QByteArray text;
        // Lengths run from 0 to 13, from nothing to three full groups of four and one character
        // over.
        const int length = int(random.bounded(14));
        const int odd = int(random.bounded(3));
        // When odd is 0 the characters come from the whole pool, without its closing zero byte.
        // Otherwise only the first 8 are used, which all belong to the alphabet, so that enough
        // texts are valid to exercise the successful path.
        for (int i = 0; i < length; ++i)
            text.append(odd == 0 ? pool[random.bounded(int(sizeof(pool) - 1))] : pool[random.bounded(8)]);
        // A padding sign at the end is right for some lengths and wrong for others: it completes a
        // group at length 4 but starts a new one at length 5.
        if (odd == 1 && length > 0)
            text[length - 1] = '=';
        const auto expected = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        const std::optional<QByteArray> decoded = base64Decode(text);
        // Acceptance is compared before content, and the text is shown in hex because it may hold
        // unprintable bytes. The first difference ends the test.
        ASSERT_EQ(decoded.has_value(), bool(expected)) << text.toHex().constData();
        if (decoded) {
            ASSERT_EQ(*decoded, expected.decoded) << text.toHex().constData();
        }
    }
}

// Texts of every short length read back whole (each copied in pieces that overlap).
TEST(SerializerFormat, TextsOfEveryShortLengthReadBack)
{
    for (int length = 0; length <= 40; ++length) {
        QByteArray stored;
        // Neighbouring letters differ, so a piece copied to the wrong place changes the text.
        for (int i = 0; i < length; ++i)
            stored.append(char('A' + i % 26));
        const QByteArray file = wrap(QByteArray("<AllKinds>\n  <AllKinds.Text type=\"UString\">") + stored
                                     + "</AllKinds.Text>\n  <AllKinds.Count type=\"Integer\">" + QByteArray::number(length)
                                     + "</AllKinds.Count>\n</AllKinds>");
        auto loaded = load<TTestAllKinds>(file);
        EXPECT_EQ(loaded->fText, QString::fromLatin1(stored)) << length;
        EXPECT_EQ(loaded->fCount, length);
        // One letter beyond ASCII at each place.
        for (int at = 0; at < length; ++at) {
            // The accented letter takes two bytes in UTF-8 but is one character, so from its place
            // on, byte and character positions differ by one. Trying each place in each length
            // makes 820 texts.
            QString expected = QString::fromLatin1(stored);
            expected[at] = QChar(0xE9);
            const QByteArray other = wrap(QByteArray("<AllKinds>\n  <AllKinds.Text type=\"UString\">")
                                          + expected.toUtf8() + "</AllKinds.Text>\n</AllKinds>");
            EXPECT_EQ(load<TTestAllKinds>(other)->fText, expected) << length << " " << at;
        }
    }
}

// References resolved wherever they stand in a text, long or short, next to
// each other or not, and a character reference among them.
TEST(SerializerFormat, ReferencesResolveAtAnyPlaceInAText)
{
    // The growing run of letters moves the first reference through 35 starting positions, and the
    // empty gap puts two references side by side.
    for (int before = 0; before <= 34; ++before) {
        for (const char* gap : {"", "x", "0123456789abcdef"}) {
            for (const char* last : {"&gt;", "&#65;", "&quot;&apos;"}) {
                // The tail has 0 to 4 letters, so some texts end directly in a reference. With one
                // letter before, the gap x and the reference for 65, the stored text
                // a&amp;x&lt;&#65;z must read as a&x<Az.
                const QByteArray stored = QByteArray(before, 'a') + "&amp;" + gap + "&lt;" + last + QByteArray(before % 5, 'z');
                const QString expected = QString(before, u'a') + u'&' + QString::fromLatin1(gap) + u'<'
                                         + (std::strcmp(last, "&gt;") == 0 ? QStringLiteral(">")
                                            : std::strcmp(last, "&#65;") == 0 ? QStringLiteral("A")
                                                                               : QStringLiteral("\"'"))
                                         + QString(before % 5, u'z');
                const QByteArray file = wrap(QByteArray("<AllKinds>\n  <AllKinds.Text type=\"UString\">") + stored
                                             + "</AllKinds.Text>\n</AllKinds>");
                EXPECT_EQ(load<TTestAllKinds>(file)->fText, expected) << stored.constData();
            }
        }
    }
}

// A property the class does not know is no error, unlike a bad value in a known one: the load goes
// on and leaves a line in the log. The class prefix matches without regard to case, the property
// name does not, so isocode counts as unknown.
TEST(SerializerFormat, UnknownPropertyIsTracedAndSkipped)
{
    QTemporaryDir logDir;
    TLogFile::GlobalOpen(logDir.path(), LOG_DEBUG, 0, QStringLiteral("test"), true);
    const QByteArray file = wrap("<LangChoice>\n"
                                 "  <LangChoice.Obsolete type=\"UString\">x</LangChoice.Obsolete>\n"
                                 "  <LangChoice.isocode type=\"UString\">fr</LangChoice.isocode>\n"
                                 "  <langchoice.DisplayName type=\"UString\">Fran\xC3\xA7" "ais</langchoice.DisplayName>\n"
                                 "  <LangChoice.Gone type=\"Object\">\n      <LangChoice/>\n  </LangChoice.Gone>\n"
                                 "</LangChoice>");
    // Taken just before the load, so the later comparison counts only what the load leaves alive.
    // One more means the loaded object itself, without the LangChoice nested in Gone.
    const int live = TTestCounted::sLive;
    auto loaded = load<TTestLangChoice>(file);
    // The log is closed before it is read, so that its lines are in the file by then.
    TLogFile::GlobalClose();
    EXPECT_EQ(loaded->DisplayName(), QStringLiteral("Fran\u00E7ais"));
    EXPECT_EQ(loaded->IsoCode(), QString()) << "property names compare with letter case";
    EXPECT_EQ(TTestCounted::sLive, live + 1) << "nothing is built inside a skipped property";

    QString log;
    for (const QString& name : QDir(logDir.path()).entryList({QStringLiteral("*.log")}))
        log += QString::fromUtf8(readFile(logDir.filePath(name)));
    EXPECT_TRUE(log.contains(QStringLiteral("XML Serializer. Cannot load property Obsolete of instance of TTestLangChoice")));
    EXPECT_TRUE(log.contains(QStringLiteral("XML Serializer. Cannot load property isocode of instance of TTestLangChoice")));
}

// Empty arrays and an unset stamp leave no trace in the file, whereas an unset Held still gets an
// empty element. When reading, an empty element in either spelling changes nothing, so an empty
// text does not clear a value the object already has.
TEST(SerializerFormat, EmptyValuesLeaveTheConstructedValues)
{
    TTestAllKinds source;
    const QString text = QString::fromUtf8(save(&source));
    for (const char* absent : {"Items", "Ints", "Names", "Bytes", "Stamp", "Colors"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    EXPECT_TRUE(text.contains(QStringLiteral("  <AllKinds.Held type=\"Object\"/>\n")));

    const QByteArray file = wrap("<AllKinds>\n  <AllKinds.Count type=\"Integer\"/>\n"
                                 "  <AllKinds.Text type=\"UString\"></AllKinds.Text>\n</AllKinds>");
    TXMLSerializer s;
    registerClasses(s);
    // The object is filled in place, not created by the load helper, because its values must
    // differ from the defaults before reading. 9 and kept can then be told from a reset to zero or
    // to nothing.
    TTestAllKinds target;
    target.fCount = 9;
    target.fText = QStringLiteral("kept");
    s.LoadFromBytes(file);
    EXPECT_EQ(s.LoadObject(&target), &target);
    EXPECT_EQ(target.fCount, 9);
    EXPECT_EQ(target.fText, QStringLiteral("kept"));
}

// These values are easily lost in XML: text of blanks only can pass for layout, a parser turns CR
// LF into LF, and character 2 is not allowed in XML 1.0, so writer and reader must agree on how to
// carry it.
TEST(SerializerFormat, BlankAndControlCharactersSurviveTheFile)
{
    TTestAllKinds source;
    for (const QString& value : {QStringLiteral("   "), QStringLiteral("\n"), QStringLiteral("a\x02z"),
                                 QStringLiteral("line\r\nbreak")}) {
        source.fText = value;
        EXPECT_EQ(load<TTestAllKinds>(save(&source))->fText, value);
    }
}

TEST(SerializerFormat, ScrambledFileIsNoPlainTextAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("languages.kdinf"));
    auto languages = twoLanguages();
    {
        TXMLSerializer s;
        registerClasses(s);
        s.SaveObject(languages.get());
        s.SaveToCryptedFile(path);
    }
    const QByteArray scrambled = readFile(path);
    const QByteArray plain = save(languages.get());
    // The scrambling works byte by byte and adds no header, so the length stays that of the plain
    // file.
    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_FALSE(scrambled.contains("LangChoice"));
    // XOR undoes itself: applying the same key a second time must give exactly the bytes of a
    // normal save.
    EXPECT_EQ(TAppTools::CryptXOR(scrambled, TAppTools::ScrambleKey()), plain);

    TXMLSerializer s;
    registerClasses(s);
    s.LoadFromCryptedFile(path);
    std::unique_ptr<TTestLanguages> loaded(s.LoadObjectAs<TTestLanguages>());
    ASSERT_EQ(loaded->Choices().size(), 2);
    EXPECT_EQ(loaded->Choices()[0]->IsoCode(), QStringLiteral("en"));
}

// The address is written directly under its property name, and its class needs no registration
// here. List items have no property name of their own, so each takes the registered name Line.
TEST(SerializerFormat, ExportVariantHasNoWrapperTypesOrNamesAndRenamesType)
{
    TTestExportCommand command;
    command.fId = 7;
    command.fType = QStringLiteral("LIVR");
    auto* address = new TTestExportAddress;
    address->fStreet = QStringLiteral("Main & Co");
    command.SetAddress(address);
    auto* line = new TTestExportLine;
    line->fQty = 2;
    // The null at the end must leave no element behind; the expected text has a single Line.
    command.SetLines({line, nullptr});

    TXMLSerializer s;
    s.ClassRegister<TTestExportCommand>(QStringLiteral("CommandSerial"));
    s.ClassRegister<TTestExportLine>(QStringLiteral("Line"));
    s.SetAddType(false);
    s.SetStorageOptions(true);
    // Without a root id there is no wrapper element, so the object's own element becomes the
    // document root and carries the namespace declarations.
    s.XMLSettings().SetXMLRootId(QString());
    s.SaveObject(&command);
    const QByteArray expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<CommandSerial xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <Id>7</Id>\n"
        "  <Type>LIVR</Type>\n"
        "  <Address>\n"
        "    <Street>Main &amp; Co</Street>\n"
        "  </Address>\n"
        "  <Lines>\n"
        "      <Line>\n"
        "        <Qty>2</Qty>\n"
        "      </Line>\n"
        "  </Lines>\n"
        "</CommandSerial>\n";
    EXPECT_EQ(s.SaveToBytes().toStdString(), expected.toStdString());
}

TEST(SerializerFormat, DeclarationFollowsTheSettings)
{
    TTestLangChoice choice(QStringLiteral("x"), QStringLiteral("y"));
    // The root id is cleared before the object is saved, so LangChoice follows the declaration
    // directly.
    const QByteArray bytes = save(&choice, [](TXMLSerializer& s) {
        s.XMLSettings().SetStandalone(TxsStandaloneType::Yes);
        s.XMLSettings().SetXMLRootId(QString());
    });
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<LangChoice>\n"));
    TXMLSerializer s;
    registerClasses(s);
    // The reader must be told as well that there is no wrapper, which is why the load helper with
    // its default settings is not used.
    s.XMLSettings().SetXMLRootId(QString());
    s.LoadFromBytes(bytes);
    std::unique_ptr<TTestLangChoice> loaded(s.LoadObjectAs<TTestLangChoice>());
    EXPECT_EQ(loaded->IsoCode(), QStringLiteral("y"));
}

// Only B is set. A must be missing altogether, not written as zero or as an empty element. The
// class is registered here because the shared helper does not know it.
TEST(SerializerFormat, StoredConditionLeavesUnsetFieldsOut)
{
    TTestPartial record;
    record.SetB(3);
    TXMLSerializer s;
    s.ClassRegister<TTestPartial>(QStringLiteral("Partial"));
    s.SaveObject(&record);
    const QByteArray bytes = s.SaveToBytes();
    EXPECT_FALSE(bytes.contains("Partial.A"));
    EXPECT_TRUE(bytes.contains("<Partial.B type=\"Integer\">3</Partial.B>"));
}

TEST(SerializerFormat, OwningListPropertyRoundTrips)
{
    TTestListHolder holder;
    holder.SetChoices({new TTestLangChoice(QStringLiteral("A"), QStringLiteral("a")),
                       new TTestLangChoice(QStringLiteral("B"), QStringLiteral("b"))});
    const QByteArray bytes = save(&holder);
    EXPECT_TRUE(bytes.contains("  <ListHolder.Choices type=\"Array\">\n      <LangChoice name=\"0\">\n"));
    // Counted while the holder's own two items are alive. Once the loaded holder goes out of scope
    // the count must return to this number, which shows that it destroys the items it was given.
    const int live = TTestCounted::sLive;
    {
        auto loaded = load<TTestListHolder>(bytes);
        ASSERT_EQ(loaded->Choices().size(), 2u);
        EXPECT_EQ(loaded->Choices()[1]->IsoCode(), QStringLiteral("b"));
    }
    EXPECT_EQ(TTestCounted::sLive, live);
}

TEST(SerializerFormat, OtherEncodingsAndLineEndsReadBack)
{
    TTestLangChoice choice(QStringLiteral("Fran\u00E7ais"), QStringLiteral("fr"));
    const QByteArray utf16 = save(&choice, [](TXMLSerializer& s) { s.XMLSettings().SetEncoding(QStringLiteral("UTF-16")); });
    // The mark FF FE announces little-endian and FE FF big-endian UTF-16; either order is
    // accepted.
    EXPECT_TRUE(utf16.startsWith("\xFF\xFE<\0?\0x\0m\0l\0") || utf16.startsWith("\xFE\xFF\0<\0?\0x\0m\0l"));
    // The load helper sets no encoding, so the reader has to recognise UTF-16 from the bytes
    // themselves.
    EXPECT_EQ(load<TTestLangChoice>(utf16)->DisplayName(), choice.DisplayName());

    QByteArray crlf = save(&choice);
    // The saved values hold no line ends, so this changes only the layout between the elements, as
    // an editor on Windows might.
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(load<TTestLangChoice>(crlf)->IsoCode(), QStringLiteral("fr"));
}
