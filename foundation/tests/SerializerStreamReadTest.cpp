// The load reads property values straight from the reader's events: each
// value must read as it does when its text comes in several runs (which
// takes the general conversion) and when an event handler keeps elements,
// and the markup around values must fail or be skipped as the tree builder's
// elements would.

#include "SerializerTestClasses.h"

#include "foundation/serializer/XMLSerializer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

// Sets up a serializer for the AllKinds, LangChoice and TLanguages documents. The names given here
// are the element names used in the test XML, so renaming one means changing the documents too. It
// has to run before the object is loaded, because elements are matched to classes by these names.
void registerClasses(TXMLSerializer& s)
{
    s.ClassRegister<TTestLangChoice>(QStringLiteral("LangChoice"));
    s.ClassRegister<TTestAllKinds>(QStringLiteral("AllKinds"));
    s.ClassRegister<TTestLanguages>(QStringLiteral("TLanguages"));
    // This call is static, so it is not tied to the serializer passed in. It is repeated for each
    // serializer set up here, so registering the same array type again has to stay harmless. The
    // Colors property in the markup test is an array of this kind.
    TXMLSerializer::RegisterArrayType<TTestAllKinds::TColor>();
}

QByteArray wrap(const QByteArray& body)
{
    // The body goes in unescaped between the root's tags, so a caller may pass broken markup or
    // even close the root itself. The bytes are UTF-8, as the mark and the declaration say, so
    // non-ASCII text in a body has to be given as UTF-8 bytes.
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n") + body
           + "\n</XmlSerializerV1_0>\n";
}

// A property's value as text, or the load's failure with the chained one.
std::string outcome(const QByteArray& file, const char* property, bool withHandler);

// Turns a load into one line of text, so that values and failures can be compared with the same
// string check. A value gives "value 42", a failure gives "failure outer / inner". Each call uses
// a new serializer, so nothing remembered from an earlier load can affect the result.
QString outcomeText(const QByteArray& file, const char* property, bool withHandler)
{
    TXMLSerializer s;
    registerClasses(s);
    // The handler does nothing. Having one set is what matters, since the load then keeps elements
    // to hand to it, and the tests compare that way of reading with the plain one.
    if (withHandler)
        s.OnEndObjectLoad = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) {};
    // This stands outside the try, so the failures the tests expect have to come from
    // LoadObjectAs. An exception thrown here would leave the function and fail the test instead of
    // becoming a "failure" text.
    s.LoadFromBytes(file);
    try {
        // The loaded object is owned here and freed on return, which lets callers compare the
        // count of live objects before and after a call.
        std::unique_ptr<TTestAllKinds> loaded(s.LoadObjectAs<TTestAllKinds>());
        const QVariant v = loaded->property(property);
        // The types that need their own text form are picked out by exact type before the general
        // toString at the end, which is left with the plain ones such as integers, booleans and
        // strings.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return QStringLiteral("value ") + v.value<Currency>().toString();
        // Seventeen significant digits tell any two different doubles apart, so a result that is
        // off by the last bit shows up. That is why 0.1 is expected as 0.10000000000000001. A
        // float is widened first, so its own rounding shows as well: 0.1 in a float prints as
        // 0.10000000149011612.
        if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<float>())
            return QStringLiteral("value ") + QString::number(v.toDouble(), 'g', 17);
        // An enumeration is shown by its number, so clGreen is expected as "value 1" and clBlue as
        // "value 2", whether the file gave the name or the number.
        if (v.metaType() == QMetaType::fromType<TTestAllKinds::TColor>())
            return QStringLiteral("value ") + QString::number(v.toInt());
        if (v.metaType() == QMetaType::fromType<QStringList>())
            return QStringLiteral("value ") + v.toStringList().join(QLatin1Char(','));
        return QStringLiteral("value ") + v.toString();
    } catch (const EappBase& e) {
        QString inner;
        // The chained exception can be looked at only by throwing it again. With none chained,
        // inner stays empty and the text ends in " / ", which is why many expected failures in the
        // markup test end that way.
        if (e.InnerException()) {
            try {
                std::rethrow_exception(e.InnerException());
            } catch (const EappBase& i) {
                inner = i.Message();
            }
        }
        return QStringLiteral("failure ") + e.Message() + QStringLiteral(" / ") + inner;
    }
}

std::string outcome(const QByteArray& file, const char* property, bool withHandler)
{
    return outcomeText(file, property, withHandler).toStdString();
}

// Builds a document with a single property element. For Count, Integer and 42 the element is
// <AllKinds.Count type="Integer">42</AllKinds.Count>. The text is not escaped, so a case that
// wants a literal & or < has to write the reference itself.
QByteArray propertyFile(const char* property, const char* type, const QByteArray& text)
{
    return wrap(QByteArray("<AllKinds>\n  <AllKinds.") + property + " type=\"" + type + "\">" + text + "</AllKinds."
                + property + ">\n</AllKinds>");
}

// The text in two runs around a comment, cut after its first non-blank
// character and outside any reference.
QByteArray splitText(const QByteArray& text)
{
    // Zero stands for "no place found", which is the result for an empty or all-blank text. A real
    // cut is at least 1, because it lies after a character.
    qsizetype cut = 0;
    bool seen = false;
    bool inReference = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The flag is cleared on the semicolon itself, before the test for a cut below, so a cut
        // may come directly after a reference but not within one. Splitting "&amp;" with a comment
        // would change what the text means.
        if (c == '&')
            inReference = true;
        else if (c == ';')
            inReference = false;
        // The cast matters where char is signed: the byte 0xC3 that starts an accented letter
        // would be negative there and would count as a blank.
        seen = seen || quint8(c) > 0x20;
        // Bytes from 0x80 to 0xBF continue a UTF-8 character, so the cut is started from an ASCII
        // byte or a lead byte. The loop below then moves it past the continuation bytes: for C3 A9
        // it goes from 1 to 2.
        if (seen && !inReference && (quint8(text[i]) < 0x80 || quint8(text[i]) >= 0xC0)) {
            cut = i + 1;
            // Never inside a multi-byte character.
            while (cut < text.size() && (quint8(text[cut]) & 0xC0) == 0x80)
                ++cut;
            break;
        }
    }
    // With nothing to put on one side of the comment the text is returned as it is. So "3" stays
    // whole, while "42" becomes "4<!-- cut -->2" and " 12 " becomes " 1<!-- cut -->2 ".
    if (cut == 0 || cut >= text.size())
        return text;
    return text.left(cut) + "<!-- cut -->" + text.mid(cut);
}

} // namespace

// Reads each value three ways: in one run, in two runs around a comment, and with a handler set.
// The three outcomes have to be the same text, failures included, so a change to one way of
// reading that alters a message is caught as well as one that alters a value.
TEST(SerializerStreamRead, ValuesReadAsTheGeneralConversionReadsThem)
{
    struct Case {
        const char* property;
        const char* type;
        QByteArray text;
        QString expected; // empty: only compared with the other ways of reading it
    };
    // The part before the slash is the message of the failed property and the part after it is the
    // chained message. The type word appears there in lower case although the file says Integer,
    // and %1 is the text as the file gave it.
    const QString countFailure = QStringLiteral("failure XML Serializer. Cannot load property Count of instance of "
                                                "TTestAllKinds / Value '%1' of type integer invalid for property Count");
    // Many cases sit on either side of a limit. 2147483647 is the largest 32-bit value and
    // 2147483648 has to fail; Big does the same at 64 bits. Price holds ten-thousandths, so
    // 922337203685477.5807 is the largest 64-bit count of them and .5808 is one too many. Other
    // cases pair a property with an unusual type word: Empty gives 0 for Count although the text
    // is 3, and Null gives an empty Text.
    const Case cases[] = {
        {"Count", "Integer", "42", QStringLiteral("value 42")},
        {"Count", "Integer", "-7", QStringLiteral("value -7")},
        {"Count", "Integer", "2147483647", QStringLiteral("value 2147483647")},
        {"Count", "Integer", "-2147483648", QStringLiteral("value -2147483648")},
        {"Count", "Integer", "2147483648", countFailure.arg(QStringLiteral("2147483648"))},
        {"Count", "Integer", "-2147483649", countFailure.arg(QStringLiteral("-2147483649"))},
        {"Count", "Integer", "12a", countFailure.arg(QStringLiteral("12a"))},
        {"Count", "Integer", "0x10", {}},
        {"Count", "Integer", "007", QStringLiteral("value 7")},
        {"Count", "Integer", "+5", {}},
        {"Count", "Integer", " 12 ", QStringLiteral("value 12")},
        {"Count", "Integer", "2.5", {}},
        {"Count", "Integer", "1e3", {}},
        {"Count", "Integer", "999999999999999999", {}},
        {"Count", "Integer", "99999999999999999999", {}},
        {"Count", "Integer", "true", {}},
        {"Count", "INTEGER", "3", QStringLiteral("value 3")},
        {"Count", "UString", "3", QStringLiteral("value 3")},
        {"Count", "Double", "3", QStringLiteral("value 3")},
        {"Count", "Enumeration", "3", {}},
        {"Count", "Empty", "3", QStringLiteral("value 0")},
        {"Count", "Blob", "3", {}},
        {"Big", "Int64", "9223372036854775807", QStringLiteral("value 9223372036854775807")},
        {"Big", "Int64", "-9223372036854775808", QStringLiteral("value -9223372036854775808")},
        {"Big", "Int64", "9223372036854775808", {}},
        {"Big", "Int64", "123456789012345678", QStringLiteral("value 123456789012345678")},
        {"Ratio", "Double", "1.5", QStringLiteral("value 1.5")},
        {"Ratio", "Double", "-0.25", QStringLiteral("value -0.25")},
        {"Ratio", "Double", "0.1", QStringLiteral("value 0.10000000000000001")},
        {"Ratio", "Double", "1E20", QStringLiteral("value 1e+20")},
        {"Ratio", "Double", "1e-5", {}},
        {"Ratio", "Double", "1.7976931348623157e308", {}},
        {"Ratio", "Double", "1e400", {}},
        {"Ratio", "Double", "-1e400", {}},
        {"Ratio", "Double", "1e-400", {}},
        {"Ratio", "Double", "4.9e-324", {}},
        {"Ratio", "Double", "NAN", {}},
        {"Ratio", "Double", "-INF", {}},
        {"Ratio", "Double", ".5", {}},
        {"Ratio", "Double", "5.", {}},
        {"Ratio", "Double", "1,5", {}},
        {"Ratio", "Double", "00012.5000", QStringLiteral("value 12.5")},
        {"Ratio", "Double", "-0", {}},
        {"Ratio", "Double", "0.30000000000000004", {}},
        {"Ratio", "Integer", "2", QStringLiteral("value 2")},
        {"Zoom", "Double", "1.5", QStringLiteral("value 1.5")},
        {"Zoom", "Double", "0.1", {}},
        {"Zoom", "Double", "3.4028235e38", {}},
        {"Zoom", "Double", "1e39", {}},
        {"Price", "Double", "12.3456", QStringLiteral("value 12.3456")},
        {"Price", "Double", "-0.0001", QStringLiteral("value -0.0001")},
        {"Price", "Double", "12.34565", {}},
        {"Price", "Double", "12.34575", {}},
        {"Price", "Double", "99999999999999.9999", QStringLiteral("value 99999999999999.9999")},
        {"Price", "Double", "999999999999999", {}},
        {"Price", "Double", "922337203685477.5807", {}},
        {"Price", "Double", "922337203685477.5808", {}},
        {"Price", "Double", "1E3", {}},
        {"Price", "Double", "12.", {}},
        {"Price", "Double", "12,5", {}},
        {"Price", "Double", "-0", QStringLiteral("value 0")},
        {"Flag", "Enumeration", "true", QStringLiteral("value true")},
        {"Flag", "Enumeration", "False", QStringLiteral("value false")},
        {"Flag", "Enumeration", " TRUE ", QStringLiteral("value true")},
        {"Flag", "Enumeration", "yes", {}},
        {"Flag", "Enumeration", "1", {}},
        {"Flag", "Integer", "1", QStringLiteral("value true")},
        {"Color", "Enumeration", "clGreen", QStringLiteral("value 1")},
        {"Color", "Enumeration", "CLBLUE", QStringLiteral("value 2")},
        {"Color", "Enumeration", "clPurple", {}},
        {"Color", "Integer", "2", QStringLiteral("value 2")},
        {"Color", "Integer", "7", {}},
        {"Text", "UString", "abc", QStringLiteral("value abc")},
        {"Text", "UString", "  a &amp; b &lt;c&gt;  ", QStringLiteral("value   a & b <c>  ")},
        {"Text", "UString", "caf\xC3\xA9", QStringLiteral("value caf\u00E9")},
        {"Text", "UString", "x&#233;&#xE9;", QStringLiteral("value x\u00E9\u00E9")},
        {"Text", "UString", "x&bogus;", {}},
        {"Text", "String", "abc", QStringLiteral("value abc")},
        {"Text", "Enumeration", "abc", {}},
        {"Text", "Null", "abc", QStringLiteral("value ")},
        {"Text", "Blob", "abc", {}},
    };
    for (const Case& c : cases) {
        // This reading is the reference for the two below. An expected text is compared with it
        // alone, which is enough because the others have to equal it.
        const std::string whole = outcome(propertyFile(c.property, c.type, c.text), c.property, false);
        // For a text that cannot be split, such as "3", this reads the same file a second time and
        // adds nothing to the check.
        const std::string runs = outcome(propertyFile(c.property, c.type, splitText(c.text)), c.property, false);
        const std::string kept = outcome(propertyFile(c.property, c.type, c.text), c.property, true);
        // The table has many rows and the checks share the same lines, so the property, the type
        // word and the raw text are put in the message to show which row failed.
        const QString label = QStringLiteral("%1 %2 '%3'").arg(QLatin1String(c.property), QLatin1String(c.type),
                                                               QString::fromUtf8(c.text));
        EXPECT_EQ(whole, runs) << qPrintable(label);
        EXPECT_EQ(whole, kept) << qPrintable(label);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(whole, c.expected.toStdString()) << qPrintable(label);
        }
    }
}

// Unlike the value table, each case here gives the exact outcome, and both ways of reading are
// held to it. Two readings that went wrong alike would therefore still fail.
TEST(SerializerStreamRead, MarkupInAndAroundPropertyElements)
{
    struct Case {
        const char* what;
        QByteArray body;
        const char* property;
        QString expected;
    };
    // The type word is found in any letter case, after references are resolved: &#101; is "e", so
    // Int&#101;ger reads as Integer. A malformed number reference such as &#xZZ; fails even in an
    // attribute that nothing uses, while an unknown entity such as &nope; stays in the text as
    // written. In "type  unknown" the two spaces surround an empty type word. The second document
    // element case closes the root itself and opens another, so that the end tag added by wrap
    // still has a partner.
    const Case cases[] = {
        {"type given twice: the last one holds",
         "<AllKinds>\n  <AllKinds.Count type=\"Blob\" TYPE=\"Integer\">5</AllKinds.Count>\n</AllKinds>", "Count",
         QStringLiteral("value 5")},
        {"type word with references", "<AllKinds>\n  <AllKinds.Count extra=\"a&amp;b\" type=\"Int&#101;ger\">5</AllKinds.Count>\n</AllKinds>",
         "Count", QStringLiteral("value 5")},
        {"text around CDATA and a comment",
         "<AllKinds>\n  <AllKinds.Text type=\"UString\">a<![CDATA[<b>]]>c<!-- x -->d</AllKinds.Text>\n</AllKinds>",
         "Text", QStringLiteral("value a<b>cd")},
        {"string items inside a plain property are no part of its text",
         "<AllKinds>\n  <AllKinds.Text type=\"UString\">ab<Item>zz</Item>cd</AllKinds.Text>\n</AllKinds>", "Text",
         QStringLiteral("value abcd")},
        {"property with no type", "<AllKinds>\n  <AllKinds.Count>5</AllKinds.Count>\n</AllKinds>", "Count",
         QStringLiteral("failure XML Serializer. Cannot load property Count of instance of TTestAllKinds / Property "
                        "type  unknown")},
        {"empty property element", "<AllKinds>\n  <AllKinds.Count type=\"Integer\"/>\n</AllKinds>", "Count",
         QStringLiteral("value 0")},
        {"unknown property with markup inside is skipped",
         "<AllKinds>\n  <AllKinds.Gone type=\"Integer\">1<Foo.Bar/><Item/></AllKinds.Gone>\n"
         "  <AllKinds.Count type=\"Integer\">4</AllKinds.Count>\n</AllKinds>",
         "Count", QStringLiteral("value 4")},
        {"end tag of another element",
         "<AllKinds>\n  <AllKinds.Count type=\"Integer\">5</AllKinds.Coun>\n</AllKinds>", "Count",
         QStringLiteral("failure TvyxXmlToDomParser.stackPop: unexpected section closed / ")},
        {"bad reference in a text", "<AllKinds>\n  <AllKinds.Text type=\"UString\">a&#xZZ;</AllKinds.Text>\n</AllKinds>",
         "Text", QStringLiteral("failure XmlUnescape: string contains an invalid reference &#xZZ;. / ")},
        {"unknown entity in a text", "<AllKinds>\n  <AllKinds.Text type=\"UString\">a&nope;</AllKinds.Text>\n</AllKinds>",
         "Text", QStringLiteral("value a&nope;")},
        {"bad reference in another attribute",
         "<AllKinds>\n  <AllKinds.Count other=\"&#xZZ;\" type=\"Integer\">5</AllKinds.Count>\n</AllKinds>", "Count",
         QStringLiteral("failure XmlUnescape: string contains an invalid reference &#xZZ;. / ")},
        {"declaration inside a property",
         "<AllKinds>\n  <AllKinds.Count type=\"Integer\"><?xml version=\"1.0\"?>5</AllKinds.Count>\n</AllKinds>",
         "Count", QStringLiteral("failure Unexpected Xml declaration node / ")},
        {"property element inside a plain property",
         "<AllKinds>\n  <AllKinds.Count type=\"Integer\">5<AllKinds.Big/></AllKinds.Count>\n</AllKinds>", "Count",
         QStringLiteral("failure Bad xml node(AllKinds.Big), node syntax expected / ")},
        {"element inside a string item",
         "<AllKinds>\n  <AllKinds.Text type=\"UString\">a<Item><b/></Item></AllKinds.Text>\n</AllKinds>", "Text",
         QStringLiteral("failure XML invalid: unknown or unexpected node b / ")},
        {"second document element", "<AllKinds/>\n</XmlSerializerV1_0>\n<Other/>\n<XmlSerializerV1_0>", "Count",
         QStringLiteral("failure Invalid XML file / ")},
        {"value arrays and string lists",
         "<AllKinds>\n  <AllKinds.Ints type=\"ArrayOfInt32\">3; 7; 12</AllKinds.Ints>\n"
         "  <AllKinds.Names type=\"ArrayOfString\">\n      <Item name=\"0\">a</Item>\n      <Item name=\"1\">b&amp;c</Item>\n"
         "  </AllKinds.Names>\n  <AllKinds.Colors type=\"ArrayOfEnumeration\">clBlue; clRed</AllKinds.Colors>\n"
         "</AllKinds>",
         "Names", QStringLiteral("value a,b&c")},
    };
    for (const Case& c : cases) {
        // In the last case only Names is compared. Ints and Colors are in the file too, so they
        // have to load without failing for the names to come out.
        const QByteArray file = wrap(c.body);
        EXPECT_EQ(outcome(file, c.property, false), c.expected.toStdString()) << c.what;
        EXPECT_EQ(outcome(file, c.property, true), c.expected.toStdString())
            << c.what << " (elements kept for a handler)";
    }
}

// The file is read in large chunks: a chunk that ends anywhere inside a
// property element, its tags, its attribute or its text, reads the same.
TEST(SerializerStreamRead, ChunkEndingAnywhereInAPropertyReadsTheSame)
{
    // The properties stand on one line without blanks, so nearly any byte where the chunk ends
    // belongs to a tag, an attribute or a value. Text holds a two-byte and a four-byte character,
    // so that a chunk can end inside a character as well.
    const QByteArray properties = "<AllKinds.Count type=\"Integer\">123456</AllKinds.Count>"
                                  "<AllKinds.Text type=\"UString\">caf\xC3\xA9 &amp; \xF0\x9F\x98\x80 tea</AllKinds.Text>"
                                  "<AllKinds.Ratio type=\"Double\">1.25</AllKinds.Ratio>"
                                  "<AllKinds.Price type=\"Double\">12.5</AllKinds.Price>";
    const QByteArray head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n<AllKinds>\n";
    // The reader's chunk is 256 KB: padding puts the properties across that end.
    const qsizetype chunk = 256 * 1024;
    // shift moves the end of the chunk through the properties from their start to their end. The
    // step of 3 saves loads and still reaches the inside of the four-byte character, which has
    // three neighbouring places to be cut, one of which is always hit.
    for (qsizetype shift = 0; shift <= properties.size(); shift += 3) {
        // The padding shrinks as shift grows, which draws the properties back across the chunk's
        // end. With shift 0 the chunk ends right after the padding comment; with shift 3 it also
        // takes the newline and the first two bytes of the properties.
        const qsizetype padding = chunk - head.size() - shift;
        // The 7 is the length of "<!--" and "-->" together, so the whole comment takes exactly
        // padding bytes. Changing the comment's delimiters or adding text to it would move the
        // place where the chunk ends.
        const QByteArray file = head + "<!--" + QByteArray(padding - 7, 'x') + "-->\n" + properties
                                + "\n</AllKinds>\n</XmlSerializerV1_0>\n";
        TXMLSerializer s;
        registerClasses(s);
        s.LoadFromBytes(file);
        std::unique_ptr<TTestAllKinds> loaded(s.LoadObjectAs<TTestAllKinds>());
        // The fields are compared directly rather than as text. An exact comparison is sound for
        // 1.25, which a double holds without rounding, and the raw price 125000 is 12.5 counted in
        // ten-thousandths.
        EXPECT_EQ(loaded->fCount, 123456) << shift;
        EXPECT_EQ(loaded->fText, QStringLiteral("caf\u00E9 & \U0001F600 tea")) << shift;
        EXPECT_EQ(loaded->fRatio, 1.25) << shift;
        EXPECT_EQ(loaded->fPrice, Currency::fromRaw(125000)) << shift;
    }
}

// An object whose creation the start-of-load event leaves to its end keeps
// its property elements in the document (the event sees them complete), and
// they are read into the object supplied then; the objects around it are
// read as usual.
TEST(SerializerStreamRead, PropertiesOfAnObjectCreatedLateAreKeptForIt)
{
    TXMLSerializer s;
    registerClasses(s);
    QString seenIso;
    // The event can come twice for one object: first with partial set, while its element is still
    // incomplete, and again once the element is there. The object is passed by reference, so the
    // handler can supply its own.
    s.OnStartObjectLoad = [&](TXMLSerializer&, QObject*& object, const QString& name, const TvyxElementRef& node,
                              bool partial, bool& skip) {
        // Leaving object and skip untouched lets the load create the other objects itself, here
        // the AllKinds around the held one.
        if (name != QLatin1String("LangChoice"))
            return;
        // Setting skip at this point puts off the creation, so that the handler is called again
        // with the finished element. Without it the object would be made before its properties
        // could be looked at.
        if (partial) {
            skip = true;
            return;
        }
        // IsoCode is the second property in the file. Finding it, with its text, shows that the
        // element is complete at this call and not just begun.
        const TvyxElementRef iso = TXMLSerializer::FindNodeByTag(node, QStringLiteral("LangChoice.IsoCode"));
        seenIso = TXMLSerializer::GetNodeText(iso);
        // The handler keeps no pointer to the new object. The checks below reach it through
        // Held(), and its property values have to come from the load, since nothing is set here.
        object = new TTestLangChoice;
    };
    // Count stands before the late object and Text after it, so the test notices if keeping the
    // elements of the inner object disturbs the reading on either side. The reference &#231; is
    // the letter U+00E7.
    s.LoadFromBytes(wrap("<AllKinds>\n  <AllKinds.Count type=\"Integer\">9</AllKinds.Count>\n"
                         "  <AllKinds.Held type=\"Object\">\n      <LangChoice>\n"
                         "        <LangChoice.DisplayName type=\"UString\">Fran&#231;ais</LangChoice.DisplayName>\n"
                         "        <LangChoice.IsoCode type=\"UString\">fr</LangChoice.IsoCode>\n"
                         "      </LangChoice>\n  </AllKinds.Held>\n"
                         "  <AllKinds.Text type=\"UString\">after</AllKinds.Text>\n</AllKinds>"));
    std::unique_ptr<TTestAllKinds> loaded(s.LoadObjectAs<TTestAllKinds>());
    EXPECT_EQ(seenIso, QStringLiteral("fr"));
    EXPECT_EQ(loaded->fCount, 9);
    EXPECT_EQ(loaded->fText, QStringLiteral("after"));
    // This one is an ASSERT because the lines after it use the pointer; with a null they would
    // crash instead of reporting a failure.
    ASSERT_NE(loaded->Held(), nullptr);
    EXPECT_EQ(loaded->Held()->DisplayName(), QStringLiteral("Fran\u00E7ais"));
    EXPECT_EQ(loaded->Held()->IsoCode(), QStringLiteral("fr"));
}

// Objects of one class read one after the other: what the read remembers of
// the last one (the order of its property elements, their type words) never
// changes how the next one reads when it differs.
TEST(SerializerStreamRead, EachObjectOfAListReadsOnItsOwn)
{
    // The literal is broken after \xA7 because the "a" that follows is a hex digit and would be
    // taken into the escape. The objects change order, type words and references from one to the
    // next, so anything carried over from the object before would show in the result.
    const QByteArray items =
        "<LangChoice name=\"0\">\n"
        "  <LangChoice.DisplayName type=\"UString\">English</LangChoice.DisplayName>\n"
        "  <LangChoice.IsoCode type=\"UString\">en</LangChoice.IsoCode>\n</LangChoice>\n"
        // Another order, another type word, a type given twice.
        "<LangChoice name=\"1\">\n"
        "  <LangChoice.IsoCode type=\"Integer\" type=\"String\">fr</LangChoice.IsoCode>\n"
        "  <LangChoice.DisplayName type=\"UString\">Fran\xC3\xA7" "ais</LangChoice.DisplayName>\n</LangChoice>\n"
        // References, a comment and CDATA in the values, no type word at all.
        "<LangChoice name=\"2\">\n"
        "  <LangChoice.DisplayName type=\"UString\">a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;</LangChoice.DisplayName>\n"
        "  <LangChoice.IsoCode type=\"UString\">d<!-- x -->e<![CDATA[&f]]></LangChoice.IsoCode>\n</LangChoice>\n"
        "<LangChoice name=\"3\">\n"
        "  <LangChoice.DisplayName type=\"UString\"/>\n"
        "  <LangChoice.IsoCode type=\"UString\">   </LangChoice.IsoCode>\n</LangChoice>\n"
        "<LangChoice name=\"4\">\n"
        "  <LangChoice.DisplayName type=\"UString\">0123456789abcdef0123456789&amp;ABCDEF</LangChoice.DisplayName>\n"
        "  <LangChoice.IsoCode type=\"UString\">es</LangChoice.IsoCode>\n</LangChoice>\n";
    // Each entry is the display name, a bar and the code. The & inside CDATA is plain text, so d,
    // e and &f join to "de&f". The fourth object gives "|" because an empty element and a text of
    // blanks alone both read as an empty string, although blanks around other text are kept in the
    // value test.
    const QStringList expected = {
        QStringLiteral("English|en"),
        QStringLiteral("Fran\u00E7ais|fr"),
        QStringLiteral("a <b> & \"c\" 'd' A|de&f"),
        QStringLiteral("|"),
        QStringLiteral("0123456789abcdef0123456789&ABCDEF|es"),
    };
    for (const bool withHandler : {false, true}) {
        TXMLSerializer s;
        registerClasses(s);
        if (withHandler)
            s.OnEndObjectLoad = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) {};
        s.LoadFromBytes(wrap("<TLanguages>\n<TLanguages.Choices type=\"Array\">\n" + items
                             + "</TLanguages.Choices>\n</TLanguages>"));
        std::unique_ptr<TTestLanguages> loaded(s.LoadObjectAs<TTestLanguages>());
        QStringList read;
        // Building a list and comparing it whole checks the number of objects and their order
        // along with the values.
        for (const TTestLangChoice* choice : loaded->Choices())
            read.append(choice->DisplayName() + QLatin1Char('|') + choice->IsoCode());
        EXPECT_EQ(read, expected) << (withHandler ? "elements kept for a handler" : "streamed");
    }
}

// A file cut inside a property element, wherever the cut falls, fails as
// the tree builder's elements would, and frees what it created.
TEST(SerializerStreamRead, FileCutInsideAPropertyElement)
{
    // Text comes before Count and contains a reference, so the cuts also fall inside a reference
    // and at places where one property is already read and the next is not.
    const QByteArray whole = wrap("<AllKinds>\n  <AllKinds.Text type=\"UString\">abc &amp; def</AllKinds.Text>\n"
                                  "  <AllKinds.Count type=\"Integer\">5</AllKinds.Count>\n</AllKinds>");
    const qsizetype start = whole.indexOf("<AllKinds.Text");
    // "</AllKinds.Count>" is 17 characters long, so end lies just after it. The last cut keeps
    // both properties whole, but AllKinds and the root are still open, so that file has to fail
    // too.
    const qsizetype end = whole.indexOf("</AllKinds.Count>") + 17;
    for (qsizetype cut = start; cut <= end; ++cut) {
        const QByteArray file = whole.left(cut);
        // The count is compared with its value before the load, not with zero, so objects that
        // live elsewhere do not disturb the check.
        const int live = TTestCounted::sLive;
        const std::string streamed = outcome(file, "Count", false);
        EXPECT_EQ(streamed, outcome(file, "Count", true)) << cut;
        // rfind with position 0 tests whether the text starts with the word: it gives 0 if so and
        // npos otherwise. The message itself is not fixed, since it depends on where the cut
        // falls; it only has to match the reading with a handler.
        EXPECT_EQ(streamed.rfind("failure ", 0), 0u) << cut << ": " << streamed;
        EXPECT_EQ(TTestCounted::sLive, live) << cut;
    }
    // The uncut file has to load. Otherwise the failures above could come from something wrong in
    // the document rather than from the cuts.
    EXPECT_EQ(outcome(whole, "Count", false), "value 5");
}

// Object elements of one class are read alike in turn: whatever follows a
// run of them (another class, one that does not fit, markup inside one, a
// second object for a property holding one) reads, fails and frees what it
// made as it does on its own, with or without elements kept for a handler.
TEST(SerializerStreamRead, ObjectElementAfterARunOfOneClass)
{
    // The three elements set up the run that the tail follows. The last has no code and reads as
    // an empty string, so the run by itself would give "en,fr,".
    const QByteArray run = "<LangChoice name=\"0\"><LangChoice.IsoCode type=\"UString\">en</LangChoice.IsoCode></LangChoice>\n"
                           "<LangChoice name=\"1\"><LangChoice.IsoCode type=\"UString\">fr</LangChoice.IsoCode></LangChoice>\n"
                           "<LangChoice name=\"2\"/>\n";
    struct Case {
        const char* what;
        QByteArray tail;
        QString expected;
    };
    // Where a tail is accepted without a code, the result is "en,fr,,". The extra comma shows that
    // a fourth object was made, so text, a comment or an unknown property inside an element does
    // not stop its object from being created. The failing tails come when three objects already
    // exist, and those have to be freed.
    const Case cases[] = {
        {"one more of the class", "<LangChoice name=\"3\"><LangChoice.IsoCode type=\"UString\">de</LangChoice.IsoCode></LangChoice>",
         QStringLiteral("en,fr,,de")},
        {"a class that does not fit", "<Unrelated name=\"3\"/>",
         QStringLiteral("failure Xml node Unrelated invalid, should inherit from class TTestLangChoice")},
        {"an unknown class", "<Nobody/>", QStringLiteral("failure Xml node Nobody invalid, persistent class not found")},
        {"text and a comment in one", "<LangChoice>x<!-- c -->y</LangChoice>", QStringLiteral("en,fr,,")},
        {"a bad reference in an attribute of one", "<LangChoice name=\"&#xZZ;\"/>",
         QStringLiteral("failure XmlUnescape: string contains an invalid reference &#xZZ;.")},
        {"a string item in one", "<LangChoice><Item>a</Item></LangChoice>",
         QStringLiteral("failure Bad xml node(Item), node syntax expected(2)")},
        {"a property the class does not have", "<LangChoice><LangChoice.Gone type=\"UString\">a</LangChoice.Gone></LangChoice>",
         QStringLiteral("en,fr,,")},
        {"an end tag of another element", "<LangChoice></LangChoic>",
         QStringLiteral("failure TvyxXmlToDomParser.stackPop: unexpected section closed")},
    };
    for (const Case& c : cases) {
        for (const bool withHandler : {false, true}) {
            const int live = TTestCounted::sLive;
            QString read;
            {
                TXMLSerializer s;
                registerClasses(s);
                // Unrelated has to be registered for its case to get as far as the check of the
                // base class. Nobody is left unregistered on purpose, which gives the other
                // message, that the class is not found.
                s.ClassRegister<TTestUnrelated>(QStringLiteral("Unrelated"));
                if (withHandler)
                    s.OnEndObjectLoad = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) {};
                s.LoadFromBytes(wrap("<TLanguages>\n<TLanguages.Choices type=\"Array\">\n" + run + c.tail
                                     + "\n</TLanguages.Choices>\n</TLanguages>"));
                try {
                    std::unique_ptr<TTestLanguages> loaded(s.LoadObjectAs<TTestLanguages>());
                    QStringList codes;
                    for (const TTestLangChoice* choice : loaded->Choices())
                        codes.append(choice->IsoCode());
                    read = codes.join(QLatin1Char(','));
                } catch (const EappBase& e) {
                    // Only the outer message is used here, without the chained one, so the
                    // expected texts have no " / " at the end.
                    read = QStringLiteral("failure ") + e.Message();
                }
            }
            EXPECT_EQ(read.toStdString(), c.expected.toStdString()) << c.what << (withHandler ? " (kept)" : "");
            // The serializer and the loaded list belong to the block above and are gone by now.
            // Checking inside that block would count objects that are still rightly alive.
            EXPECT_EQ(TTestCounted::sLive, live) << c.what;
        }
    }
    // A second object for a property holding one, after the first was read.
    const QByteArray twice =
        wrap("<AllKinds>\n  <AllKinds.Held type=\"Object\"><LangChoice/><LangChoice/></AllKinds.Held>\n</AllKinds>");
    // Count is only a name to ask for, since the load is expected to fail before any property is
    // read back. The message is not fixed, but it has to be the same in both readings.
    const std::string streamed = outcome(twice, "Count", false);
    EXPECT_EQ(streamed.rfind("failure ", 0), 0u) << streamed;
    EXPECT_EQ(streamed, outcome(twice, "Count", true));
}

// Records of one class holding objects, read one after the other: the
// property elements that hold objects and the objects in them read alike in
// turn, and whatever differs in the last record reads as it does on its own.
TEST(SerializerStreamRead, RecordsHoldingObjectsAfterARunOfThem)
{
    // Builds one Command from raw parts. The id is used for both the name attribute and the Id
    // property, while address and lines go in as they are, so a case can leave them empty, double
    // them or put the wrong element there.
    const auto record = [](const char* id, const QByteArray& address, const QByteArray& lines) {
        return QByteArray("<Command name=\"") + id + "\">\n  <Command.Id type=\"Integer\">" + id
               + "</Command.Id>\n  <Command.Address type=\"Object\">" + address + "</Command.Address>\n"
               + "  <Command.Lines type=\"Array\">" + lines + "</Command.Lines>\n</Command>\n";
    };
    const QByteArray address = "<Address><Address.Street type=\"UString\">Main</Address.Street></Address>";
    // The first line has a quantity of 2 and the second has none and reads as 0, so these lines
    // show up as "2,0" in the results.
    const QByteArray lines = "<Line name=\"0\"><Line.Qty type=\"Integer\">2</Line.Qty></Line><Line name=\"1\"/>";
    const QByteArray run = record("1", address, lines) + record("2", address, lines) + record("3", address, lines);
    struct Case {
        const char* what;
        QByteArray last;
        QString expected; // empty: only the same outcome with elements kept
    };
    // A record is written as id, street and quantities, so the usual one is "1:Main:2,0". In the
    // case with another order the Id element is left out and reads as 0, and its one line has no
    // quantity, which gives "0:Main:0". Cases with an empty expected text still have to come out
    // alike with and without a handler.
    const Case cases[] = {
        {"the same again", record("4", address, lines), QStringLiteral("1:Main:2,0|2:Main:2,0|3:Main:2,0|4:Main:2,0")},
        {"no lines, other street", record("4", "<Address><Address.Street type=\"UString\">Side</Address.Street></Address>", ""),
         QStringLiteral("1:Main:2,0|2:Main:2,0|3:Main:2,0|4:Side:")},
        {"another order",
         "<Command><Command.Lines type=\"Array\"><Line/></Command.Lines><Command.Address type=\"Object\">" + address
             + "</Command.Address></Command>",
         QStringLiteral("1:Main:2,0|2:Main:2,0|3:Main:2,0|0:Main:0")},
        {"two addresses", record("4", address + address, lines), QString()},
        {"a line for the address", record("4", "<Line/>", lines),
         QStringLiteral("failure Xml node Line invalid, should inherit from class TTestExportAddress")},
        {"an address among the lines", record("4", address, "<Line/><Address/>"), QString()},
        {"text beside the address", record("4", "x" + address + "y", lines), QString()},
        {"no address", record("4", "", lines), QString()},
        {"type word Array for the address", "<Command><Command.Address type=\"Array\">" + address
                                                + "</Command.Address></Command>",
         QString()},
    };
    for (const Case& c : cases) {
        QString outcomes[2];
        for (const bool withHandler : {false, true}) {
            const int live = TTestCounted::sLive;
            // The result is written to an array outside both loops' inner blocks, because the two
            // readings are compared after the serializer and the objects of each are gone.
            QString& read = outcomes[withHandler ? 1 : 0];
            {
                TXMLSerializer s;
                // These documents use their own classes, so registerClasses is not called.
                // Commands is both the name of the class and that of its property, which explains
                // the Commands.Commands element below.
                s.ClassRegister<TTestCommandList>(QStringLiteral("Commands"));
                s.ClassRegister<TTestExportCommand>(QStringLiteral("Command"));
                s.ClassRegister<TTestExportAddress>(QStringLiteral("Address"));
                s.ClassRegister<TTestExportLine>(QStringLiteral("Line"));
                if (withHandler)
                    s.OnEndObjectLoad = [](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) {};
                s.LoadFromBytes(wrap("<Commands>\n<Commands.Commands type=\"Array\">\n" + run + c.last
                                     + "</Commands.Commands>\n</Commands>"));
                try {
                    std::unique_ptr<TTestCommandList> loaded(s.LoadObjectAs<TTestCommandList>());
                    QStringList records;
                    for (const TTestExportCommand* command : loaded->Commands()) {
                        QStringList qtys;
                        for (const TTestExportLine* line : command->Lines())
                            qtys.append(QString::number(line->fQty));
                        // A command without an address is written as "-", which keeps it apart
                        // from one whose address has an empty street.
                        records.append(QString::number(command->fId) + QLatin1Char(':')
                                       + (command->Address() ? command->Address()->fStreet : QStringLiteral("-"))
                                       + QLatin1Char(':') + qtys.join(QLatin1Char(',')));
                    }
                    read = records.join(QLatin1Char('|'));
                } catch (const EappBase& e) {
                    read = QStringLiteral("failure ") + e.Message();
                }
            }
            EXPECT_EQ(TTestCounted::sLive, live) << c.what;
        }
        // This comparison stands after the loop because it needs both readings. It runs for all
        // cases, and the fixed text is checked against the reading without a handler only, since
        // the two are already held equal here.
        EXPECT_EQ(outcomes[0].toStdString(), outcomes[1].toStdString()) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(outcomes[0].toStdString(), c.expected.toStdString()) << c.what;
        }
    }
}
