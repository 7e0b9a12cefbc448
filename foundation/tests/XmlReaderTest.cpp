/*
 * Feeds XML text to the reader and compares the resulting tree, written as one line by dump(),
 * with an expected string. Input goes in either through a document's load methods, which answer
 * false and record reason, line and column on failure, or through a TvyxXmlToDomParser driven by
 * hand. Driven by hand, a read runs from parseStart() through any number of parse calls to
 * parseEnd(). The tests cover accepted syntax, refusals, input cut into chunks, namespaces,
 * nesting depth and the cost of reading many attributes.
 */
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/XmlToDomParser.h"
#include "XmlTestSupport.h"

#include <QBuffer>
#include <QStringEncoder>
#include <gtest/gtest.h>

using xmltest::dump;
using xmltest::parse;

// Pins down what the reader accepts beyond strict XML and what it does with it: unquoted or
// missing attribute values, a space before the tag name, text after the root element and unknown
// named references. Text made only of whitespace is dropped, while whitespace around other text is
// kept.
TEST(XmlReader, ReadsTheSubsetAsWritten)
{
    struct Case {
        const char* input;
        // Expected dump() text. CDATA stands in angle brackets and plain text in quotes. Single
        // quotes around an attribute value stay part of the value, whereas double quotes do not.
        // Names that differ only in letter case are one attribute: X=1 followed by x=2 gives X=2.
        const char* tree;
    } cases[] = {
        {"<a><b x=\"1\"/>t &amp; u</a>", "a(b[x=1] \"t & u\")"},
        {"<a>  </a>", "a"},
        {"<a>\n\t \n</a>", "a"},
        {"<a> x </a>", "a(\" x \")"},
        {"<a x='1'/>", "a[x='1']"},
        {"<a x=1 y/>", "a[x=1,y=]"},
        {"<a x=\"\" y=\"2\"/>", "a[x=,y=2]"},
        {"<a x=\"<b> = c\"/>", "a[x=<b> = c]"},
        {"<a X=\"1\" x=\"2\"/>", "a[X=2]"},
        {"<a a1=\"1\" a2=\"2\" a3=\"3\" a4=\"4\" a5=\"5\" a6=\"6\" a7=\"7\" a8=\"8\" a9=\"9\" A1=\"x\" a9=\"y\"/>",
         "a[a1=x,a2=2,a3=3,a4=4,a5=5,a6=6,a7=7,a8=8,a9=y]"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", "?xml[version=1.0,encoding=UTF-8] r"},
        {"<?xml version=\"1.0\" ?>\n<r/>", "?xml[version=1.0] r"},
        {"<a><![CDATA[a<b]]></a>", "a(<a<b>)"},
        {"<a><![CDATA[a]] b > c]]></a>", "a(<a]] b > c>)"},
        {"<a><![CDATA[]]></a>", "a(<>)"},
        {"<a><!-- note --><!--x--><!----></a>", "a"},
        {"<!-- before --><a/>", "a"},
        {"<a>&#x1F600;</a>", "a(\"\xF0\x9F\x98\x80\")"},
        {"<a>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;</a>", "a(\"<>&'\"AB\")"},
        {"<a>&copy; &x-y.z;</a>", "a(\"&copy; &x-y.z;\")"},
        {"<a x=\"&#10;&amp;\"/>", "a[x=\n&]"},
        {"<a>x</a>trailing text", "a(\"x\")"},
        {"< a >x</a>", "a(\"x\")"},
        {"<a\n  x=\"1\"\n/>", "a[x=1]"},
        {"<a>\xC3\xA9t\xC3\xA9</a>", "a(\"\xC3\xA9t\xC3\xA9\")"},
        {"\xEF\xBB\xBF<a/>", "a"},
        {"<a>x\ry</a>", "a(\"x\ry\")"},
    };
    // loadxml() takes decoded text and leaves a lone carriage return as it is; the stream test
    // below shows the other behaviour.
    for (const Case& c : cases) {
        auto doc = TvyxDOMDocument::Create();
        EXPECT_TRUE(doc->loadxml(QString::fromUtf8(c.input))) << c.input << ": " << doc->get_reason().toStdString();
        EXPECT_EQ(dump(doc), QString::fromUtf8(c.tree)) << c.input;
    }
}

// The closing '?' of "<?xml?>" sticks to the name; a '?' that ends a name
// followed by attributes belongs to the name and survives any number of
// writes and reads.
TEST(XmlReader, ADeclarationKeepsItsNameThroughWritesAndReads)
{
    struct Case {
        const char* input;
        const char* name;
    } cases[] = {
        {"<?xml?><r/>", "?xml"},
        {"<?xml version=\"1.0\"?><r/>", "?xml"},
        {"<?xml version=\"1.0\" ?><r/>", "?xml"},
        {"<?a? b=\"1\"?><r/>", "?a?"},
        {"<?a??? b=\"1\"><r/>", "?a???"},
        {"<?a?? ?><r/>", "?a?"},
        {"<?a?b?? x=\"1\" y=\"2\"?><r/>", "?a?b??"},
    };
    for (const Case& c : cases) {
        auto doc = TvyxDOMDocument::Create();
        ASSERT_TRUE(doc->loadxml(QString::fromUtf8(c.input))) << c.input;
        EXPECT_EQ(doc->get_xmlDeclNode()->get_nodeName(), QString::fromUtf8(c.name)) << c.input;
        // The first write may differ from the input, so it becomes the reference: reading it back
        // and writing it again must give the same bytes.
        const QByteArray first = doc->saveToBytes();
        auto again = TvyxDOMDocument::Create();
        ASSERT_TRUE(again->loadFromBytes(first)) << first.constData();
        EXPECT_EQ(again->get_xmlDeclNode()->get_nodeName(), QString::fromUtf8(c.name)) << first.constData();
        EXPECT_EQ(again->saveToBytes(), first) << c.input;
    }
}

// Reading from a device decodes UTF-8 and both UTF-16 byte orders by their mark, and turns CR LF
// and a lone CR into LF. A mark that comes later in the text is an ordinary character and is kept.
TEST(XmlReader, StreamHonoursTheByteOrderMarkAndEndsLinesWithLf)
{
    struct Case {
        QByteArray bytes;
        const char* tree;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF<a>x\r\ny\rz</a>"), "a(\"x\ny\nz\")"},
        {QByteArray("<a>\xEF\xBB\xBFx</a>"), "a(\"\xEF\xBB\xBFx\")"},
        {QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom)(u"<a>\u00e9</a>"), "a(\"\xC3\xA9\")"},
        {QStringEncoder(QStringEncoder::Utf16BE, QStringConverter::Flag::WriteBom)(u"<a>\u00e9</a>"), "a(\"\xC3\xA9\")"},
        {QByteArray("<a>x</a>"), "a(\"x\")"},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        // The data must be set before the buffer is opened, as QBuffer ignores setData() while
        // open.
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        auto doc = TvyxDOMDocument::Create();
        EXPECT_TRUE(doc->loadFromStream(&buffer)) << doc->get_reason().toStdString();
        EXPECT_EQ(dump(doc), QString::fromUtf8(c.tree));
    }
}

// loadxml() does not throw on malformed input: it answers false and leaves the reason and position
// on the document.
TEST(XmlReader, RefusesMalformedInputWithLineAndColumn)
{
    struct Case {
        const char* input;
        const char* reason;
        int line;
        // Counted from 0 within the line, in UTF-16 units. For the row with an accented letter and
        // an emoji before the bad character, that is 3 for the tag, 1 for the letter and 2 for the
        // emoji, giving 6. Errors in references point to the start of the text or attribute that
        // holds them, not to the ampersand.
        int column;
        qsizetype size = -1; // for inputs holding NUL
    } cases[] = {
        {"<a></A>", "TvyxXmlToDomParser.stackPop: unexpected section closed", 1, 5},
        {"<a>\n<b></c>", "TvyxXmlToDomParser.stackPop: unexpected section closed", 2, 5},
        {"<r/><s/>", "Invalid XML file", 1, 5},
        {"<r/><?xml version=\"1.0\"?>", "Unexpected Xml declaration node", 1, 5},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><r/>", "Unexpected Xml declaration node", 1, 22},
        {"<a/>junk<b/>", "Invalid XML file", 1, 4},
        {"<a>\x01</a>", "XML contains an invalid character. (MS.Noop)", 1, 3},
        {"<a>\n  <b>\x02", "XML contains an invalid character. (MS.Noop)", 2, 5},
        {"<a>\xC3\xA9\xF0\x9F\x98\x80\x01", "XML contains an invalid character. (MS.Noop)", 1, 6},
        {"<a>\xEF\xBF\xBE</a>", "XML contains an invalid character. (MS.Noop)", 1, 3},
        {"<a x=\"\x00\"/>", "XML contains an invalid character. (MS.InTagName)", 1, 6, 10},
        {"<\"a>", "XML contains an invalid character. (MS.InSection)", 1, 1},
        {"<a =1/>", "XML contains an invalid character. (MS.InSectionStartTagWaiting)", 1, 3},
        {"<a x\"1\"/>", "XML contains an invalid character. (MS.InTagName)", 1, 4},
        {"<a></a >", "XML contains an invalid character. (MS.InSectionStop)", 1, 6},
        {"<a/ x>", "XML contains an invalid character. (MS.InSectionStartClose)", 1, 4},
        {"<a>\n x &foo</a>", "XmlUnescape: string contains an '&' without a ';'.", 1, 3},
        {"<a>& b;</a>", "XmlUnescape: string contains an invalid reference & b;.", 1, 3},
        {"<a>&#xZZ;</a>", "XmlUnescape: string contains an invalid reference &#xZZ;.", 1, 3},
        {"<a>&#xD800;</a>", "&#xD800; is not a valid XmlCharRef value.", 1, 3},
        {"<a>&#x110000;</a>", "&#x110000; is not a valid XmlCharRef value.", 1, 3},
        {"<a>\n<b x=\"&bad\"/></a>", "XmlUnescape: string contains an '&' without a ';'.", 2, 3},
    };
    for (const Case& c : cases) {
        auto doc = TvyxDOMDocument::Create();
        // strlen() would stop at the embedded NUL and pass on 6 of the 10 bytes, turning the row
        // into an unclosed tag. Rows without an explicit size keep -1 and are measured.
        const QByteArray input(c.input, c.size >= 0 ? c.size : qsizetype(std::strlen(c.input)));
        EXPECT_FALSE(doc->loadxml(QString::fromUtf8(input))) << c.input;
        EXPECT_EQ(doc->get_errorCode(), 1) << c.input;
        // The record names the exception type, though no exception reaches the caller.
        EXPECT_EQ(doc->parseError().errorCodeStr, QStringLiteral("DOMException")) << c.input;
        EXPECT_EQ(doc->get_reason(), QString::fromUtf8(c.reason)) << c.input;
        EXPECT_EQ(doc->get_line(), c.line) << c.input;
        EXPECT_EQ(doc->get_linepos(), c.column) << c.input;
    }
}

// Input that simply ends is treated more gently than malformed input: what was complete by then
// stays in the tree. An unfinished attribute value, tag name or CDATA section is left out, and so
// is text not yet followed by a tag, so an open b with trailing text dumps as a(b). A tag whose
// name is finished is kept with its finished attributes.
TEST(XmlReader, EndOfInputInsideATagOrElementKeepsThePartialTreeAndAnswersFalse)
{
    struct Case {
        const char* input;
        const char* reason;
        const char* tree;
    } cases[] = {
        {"<a><b>text", "Some XML sections are not closed !", "a(b)"},
        {"<a><b x=\"1\"/>", "Some XML sections are not closed !", "a(b[x=1])"},
        {"<a x=\"unclosed", "Missing '>' or quoted string not closed !", "a"},
        {"<a><b c=\"1\"", "Missing '>' or quoted string not closed !", "a(b[c=1])"},
        {"<a><b", "Missing '>' or quoted string not closed !", "a"},
        {"<a><![CDATA[never closed", "Missing '>' or quoted string not closed !", "a"},
    };
    for (const Case& c : cases) {
        auto doc = TvyxDOMDocument::Create();
        EXPECT_FALSE(doc->loadxml(QString::fromUtf8(c.input))) << c.input;
        EXPECT_EQ(doc->get_errorCode(), 1);
        EXPECT_EQ(doc->get_reason(), QString::fromUtf8(c.reason)) << c.input;
        EXPECT_EQ(doc->get_line(), 1);
        // The position is the end of the input. The rows are single-line ASCII, so byte count and
        // column agree.
        EXPECT_EQ(doc->get_linepos(), qint64(std::strlen(c.input))) << c.input;
        EXPECT_EQ(dump(doc), QString::fromUtf8(c.tree)) << c.input;

        // The overload without a record does not raise; its end answers false.
        auto again = TvyxDOMDocument::Create();
        TvyxXmlToDomParser reader;
        EXPECT_NO_THROW(reader.writeFromString(again, QString::fromUtf8(c.input)));
        // Without an error record, the reason is fetched from the reader after the call.
        EXPECT_EQ(reader.endCheckFailure(), QString::fromUtf8(c.reason));
        EXPECT_EQ(dump(again), QString::fromUtf8(c.tree));
    }
}

// Loading again into the same document replaces both the error and the content, so nothing of the
// refused first input remains.
TEST(XmlReader, ASuccessfulLoadClearsTheLastError)
{
    auto doc = TvyxDOMDocument::Create();
    EXPECT_FALSE(doc->loadxml(QStringLiteral("<a></b>")));
    EXPECT_TRUE(doc->loadxml(QStringLiteral("<b/>")));
    EXPECT_EQ(doc->get_errorCode(), 0);
    EXPECT_EQ(doc->get_reason(), QString());
    EXPECT_EQ(dump(doc), QStringLiteral("b"));
}

// The input mixes a declaration, two- and four-byte characters, a reference, CDATA with a false
// ending and a comment, so that the cuts fall inside each of them. The reader has to carry
// half-read characters and half-read markup over from one call to the next.
TEST(XmlReader, ChunksCutAnywhereGiveTheSameTree)
{
    const QByteArray input = "<?xml version=\"1.0\"?>\n<r a=\"v\xC3\xA9\" b=x>\n  <c>t\xF0\x9F\x98\x80 &amp; u</c>"
                             "<![CDATA[x]] y]]><!-- c -- -->\n  <d e=\"1\"/>\n</r>\n";
    // The uncut read is the yardstick for all the chunked ones.
    auto whole = TvyxDOMDocument::Create();
    ASSERT_TRUE(whole->loadFromBytes(input));
    for (qsizetype cut = 0; cut <= input.size(); ++cut) {
        // The second cut makes a middle chunk of 0, 1 or 3 bytes, so an empty chunk must do no
        // harm and a four-byte character can be spread over three calls. The minimum keeps the cut
        // inside the input near its end.
        for (qsizetype cut2 : {cut, std::min(input.size(), cut + 1), std::min(input.size(), cut + 3)}) {
            auto doc = TvyxDOMDocument::Create();
            TvyxXmlToDomParser reader;
            reader.parseStart(doc);
            reader.parseUtf8(input.constData(), cut);
            reader.parseUtf8(input.constData() + cut, cut2 - cut);
            reader.parseUtf8(input.constData() + cut2, input.size() - cut2);
            EXPECT_TRUE(reader.parseEnd(doc));
            EXPECT_EQ(dump(doc), dump(whole)) << "cut at " << cut << "," << cut2;
        }
    }
}

// The mark may arrive split over two chunks and must still be recognised. Once the start is past,
// a chunk that begins with the same three bytes carries a real character, as the last chunk of the
// second list does.
TEST(XmlReader, ByteOrderMarkIsSkippedOnlyAtTheVeryStart)
{
    for (const QList<QByteArray>& chunks : {QList<QByteArray>{"\xEF", "\xBB\xBF<a>\xEF\xBB\xBFx</a>"},
                                             QList<QByteArray>{"\xEF\xBB\xBF", "<a>", "\xEF\xBB\xBFx</a>"}}) {
        auto doc = TvyxDOMDocument::Create();
        TvyxXmlToDomParser reader;
        reader.parseStart(doc);
        for (const QByteArray& chunk : chunks)
            reader.parseUtf8(chunk);
        EXPECT_TRUE(reader.parseEnd(doc));
        EXPECT_EQ(dump(doc), QStringLiteral("a(\"\uFEFFx\")"));
    }
}

// parseLine() supplies the line end that the caller has stripped. In the text it shows up as a
// newline between "two" and "lines"; inside the start tag it separates the name r from its
// attribute.
TEST(XmlReader, LinesFedOneByOneRunAcrossLineEnds)
{
    auto doc = TvyxDOMDocument::Create();
    TvyxXmlToDomParser reader;
    reader.parseStart(doc);
    for (const char* line : {"<r", "  a=\"1\">", "<c>two", "lines</c>", "</r>"})
        reader.parseLine(QString::fromUtf8(line));
    EXPECT_TRUE(reader.parseEnd(doc));
    EXPECT_EQ(dump(doc), QStringLiteral("r[a=1](c(\"two\nlines\"))"));
}

// A reader that has failed stays failed until the read is ended; after that, the same object can
// be used again.
TEST(XmlReader, RefusesMoreTextAfterAFailureUntilTheNextStart)
{
    auto doc = TvyxDOMDocument::Create();
    TvyxXmlToDomParser reader;
    reader.parseStart(doc);
    EXPECT_THROW(reader.parseText(QStringLiteral("<a>\x01")), DOMException);
    try {
        // Well-formed text is refused too, with a message about the state of the reader rather
        // than about the text.
        reader.parseText(QStringLiteral("</a>"));
        FAIL() << "no failure";
    } catch (const DOMException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TvyxXmlToObjectParser.parseText: parser in error, can't continue to parse text"));
    }
    // Ends the failed read. Its answer is left unchecked, since the point is only to free the
    // reader for the next start.
    reader.parseEnd(doc);
    // The temporary record lives until the end of the full expression, so the reference stays
    // valid throughout the call.
    EXPECT_TRUE(reader.writeFromString(doc, QStringLiteral("<b/>"), *std::make_unique<TvyxParseErrorInfo>()));
    EXPECT_EQ(dump(doc), QStringLiteral("b"));
    EXPECT_THROW(reader.parseEnd(doc), DOMException); // no read running
}

// With an element as target, its existing children stay and the new nodes follow them. Text
// directly at the top level of the input is dropped, just as after a root element, so only n is
// added.
TEST(XmlReader, ReadIntoAnElementAppendsToIt)
{
    auto doc = xmltest::parse(QStringLiteral("<r><old/></r>"));
    TvyxXmlToDomParser reader;
    TvyxParseErrorInfo info;
    EXPECT_TRUE(reader.writeFromString(doc->get_documentElement(), QStringLiteral("<n a=\"1\"/>text"), info));
    EXPECT_EQ(dump(doc), QStringLiteral("r(old n[a=1])"));
    // The input may close only what it opened itself: an end tag for the target element is refused
    // although the name matches.
    EXPECT_FALSE(reader.writeFromString(doc->get_documentElement(), QStringLiteral("</r>"), info));
    EXPECT_EQ(info.reason, QStringLiteral("TvyxXmlToDomParser.stackPop: unexpected section closed"));
}

namespace {

// A derived reader sees every level pushed and popped, as the serializer's does.
class RecordingReader : public TvyxXmlToDomParser {
public:
    QStringList events;

protected:
    // The level already carries its node when it is pushed and still does when it is popped, so
    // both hooks can read the name.
    void onStackPush(TStackLevel& level) override { events << u'+' + level.fNode->nodeName(); }
    void onStackPop(TStackLevel& level) override { events << u'-' + level.fNode->nodeName(); }
    void onParseXmlHeader() override { events << QStringLiteral("header"); }
};

} // namespace

// The declaration is pushed and popped like an element, and the header hook follows its pop. An
// empty element gives a push and a pop as well, while the text inside c gives no event.
TEST(XmlReader, DerivedReaderSeesPushesAndPopsInOrder)
{
    auto doc = TvyxDOMDocument::Create();
    RecordingReader reader;
    reader.writeFromString(doc, QStringLiteral("<?xml version=\"1.0\"?><a><b/><c>t</c></a>"));
    EXPECT_EQ(reader.events.join(u' '), QStringLiteral("+?xml -?xml header +a +b -b +c -c -a"));
}

// The attribute i:nil stands before the declaration of its prefix in the same tag, so it cannot be
// resolved from what precedes it.
TEST(XmlReader, NamespacesAreResolvedWithoutChangingTheDocument)
{
    const QString soap = QStringLiteral(
        "<s:Envelope xmlns:s=\"urn:s\"><s:Body><R xmlns=\"urn:x\"><V i:nil=\"true\" xmlns:i=\"urn:i\"/></R>"
        "</s:Body></s:Envelope>");
    auto doc = xmltest::parse(soap);
    ASSERT_EQ(doc->get_errorCode(), 0);
    const TvyxElementRef env = doc->get_documentElement();
    const TvyxElementRef body = toElement(env->get_firstChild());
    const TvyxElementRef v = toElement(body->get_firstChild()->get_firstChild());
    EXPECT_EQ(env->get_namespaceURI(), QStringLiteral("urn:s"));
    EXPECT_EQ(body->get_namespaceURI(), QStringLiteral("urn:s"));
    EXPECT_EQ(v->getAttributeNS(QStringLiteral("urn:i"), QStringLiteral("nil")), QStringLiteral("true"));
    // V declares no default namespace itself; the answer comes from its parent R.
    EXPECT_EQ(v->lookupNamespaceURI(QString()), QStringLiteral("urn:x"));
    // No declaration was added on the way in.
    EXPECT_EQ(dump(doc), QStringLiteral("s:Envelope[xmlns:s=urn:s](s:Body(R[xmlns=urn:x](V[i:nil=true,xmlns:i=urn:i])))"));
}

TEST(XmlReader, RefusesNestingDeeperThanItsLimitAndFreesDeepTrees)
{
    QString deep;
    // One start tag more than the limit, so the last one is the first to be refused.
    for (int i = 0; i < TvyxXmlToDomParser::kMaxDepth + 1; ++i)
        deep += QStringLiteral("<a>");
    auto doc = TvyxDOMDocument::Create();
    EXPECT_FALSE(doc->loadxml(deep));
    EXPECT_EQ(doc->get_reason(), QStringLiteral("XML elements are nested too deep"));
    // Each tag is 3 characters long, so the refused one begins at 3 * kMaxDepth, and its name
    // stands one further.
    EXPECT_EQ(doc->get_linepos(), 3 * TvyxXmlToDomParser::kMaxDepth + 1);

    // A tree far deeper than that, built in code, is freed without running out of stack.
    auto big = TvyxDOMDocument::Create();
    TvyxElementRef parent = big->createElement(QStringLiteral("r"));
    big->set_documentElement(parent);
    // Each turn hangs a new element under the last one and moves down to it, building a chain of
    // 200000 levels.
    for (int i = 0; i < 200000; ++i) {
        auto child = big->createElement(QStringLiteral("a"));
        parent->appendChild(child);
        parent = child;
    }
    // Holds the deepest element, to show that a node still referenced survives the freeing of all
    // its ancestors and then has no parent.
    TvyxElementRef kept = parent;
    // Frees the chain from the top. A release that called itself for each child would need one
    // stack frame per level.
    big.reset();
    parent.reset();
    EXPECT_EQ(kept->get_parentNode(), nullptr);
}

// Only "xmlns" and "xmlns:" as spelled declare a namespace: a case variant
// once got its children a repair declaration, and after a write and a read
// an element held "xmlns:s" twice, which is not well-formed.
TEST(XmlReader, ACaseVariantOfXmlnsDeclaresNothing)
{
    struct Case {
        const char* input;
        // The tree must show the odd spellings as plain attributes and no added declaration. The
        // prefix is case-sensitive as well: xmlns:S does not declare s.
        const char* tree;
    } cases[] = {
        {"<r Xmlns:s=\"urn:s\"><s:c/></r>", "r[Xmlns:s=urn:s](s:c)"},
        {"<r XMLNS=\"urn:d\"><s:c xmlns:S=\"urn:x\"/></r>", "r[XMLNS=urn:d](s:c[xmlns:S=urn:x])"},
        {"<r xmlns:s=\"urn:s\"><s:c Xmlns:s=\"urn:t\"/></r>", "r[xmlns:s=urn:s](s:c[Xmlns:s=urn:t])"},
    };
    for (const Case& c : cases) {
        auto doc = xmltest::parse(QString::fromUtf8(c.input));
        ASSERT_EQ(doc->get_errorCode(), 0) << c.input;
        EXPECT_EQ(dump(doc), QString::fromUtf8(c.tree)) << c.input;
        // Writes and reads back each case, since a declaration added on writing would show up in
        // the second tree or in the second set of bytes.
        const QByteArray first = doc->saveToBytes();
        auto again = TvyxDOMDocument::Create();
        ASSERT_TRUE(again->loadFromBytes(first)) << c.input;
        EXPECT_EQ(dump(again->get_documentElement()), QString::fromUtf8(c.tree)) << c.input;
        EXPECT_EQ(again->saveToBytes(), first) << c.input;
    }
    auto doc = xmltest::parse(QStringLiteral("<r Xmlns:s=\"urn:s\"><s:c/></r>"));
    const TvyxElementRef child = toElement(doc->get_documentElement()->get_firstChild());
    // The prefix s has no valid declaration here, so the element is read without error but has no
    // namespace.
    EXPECT_EQ(child->get_namespaceURI(), QString());
    // The exact spelling in the same element still declares it for its attributes.
    doc = xmltest::parse(QStringLiteral("<r xmlns:s=\"urn:s\"><s:c xmlns:s=\"urn:t\" s:a=\"1\"/></r>"));
    const TvyxElementRef inner = toElement(doc->get_documentElement()->get_firstChild());
    // Answers to the inner urn:t and not to the urn:s of the parent: the nearest declaration wins.
    EXPECT_EQ(inner->getAttributeNS(QStringLiteral("urn:t"), QStringLiteral("a")), QStringLiteral("1"));
}

// Each attribute was compared with every earlier one (and walked the
// namespaces with each): 80,000 attributes took 21 s. The comparisons made
// while reading grow with the number of attributes, not with its square.
TEST(XmlReader, ReadingManyAttributesStaysLinear)
{
    // Reads one element with count attributes and answers how many name comparisons that took.
    // Counting instead of timing keeps the result independent of the machine's speed.
    auto comparisonsFor = [](int count, bool prefixed) {
        QByteArray text = "<r xmlns:p=\"urn:p\"";
        for (int i = 0; i < count; ++i)
            text += QByteArray(prefixed ? " p:a" : " a") + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        text += "><p:c/></r>";
        const quint64 before = TvyxDOMElement::nameComparisons();
        auto doc = TvyxDOMDocument::Create();
        EXPECT_TRUE(doc->loadFromBytes(text));
        // Taken before the lookups below, whose own comparisons would otherwise be counted as
        // reading. The counter is shared by all elements, so only the difference matters.
        const quint64 used = TvyxDOMElement::nameComparisons() - before;
        const TvyxElementRef r = doc->get_documentElement();
        // The extra one is the xmlns:p declaration.
        EXPECT_EQ(r->attributeCount(), count + 1);
        // Spelled with a capital letter on purpose, to show that the plain lookup still ignores
        // case on a very wide element.
        const QString last = QStringLiteral("A%1").arg(count - 1);
        const QString local = QStringLiteral("a%1").arg(count - 1);
        if (prefixed)
            EXPECT_EQ(r->getAttributeNS(QStringLiteral("urn:p"), local), QString::number(count - 1));
        else
            EXPECT_EQ(r->getAttribute(last), QString::number(count - 1)); // still blind to letter case
        EXPECT_EQ(toElement(r->get_firstChild())->get_namespaceURI(), QStringLiteral("urn:p"));
        return used;
    };
    for (bool prefixed : {false, true}) {
        // The two sizes differ by a factor of 4, so linear work should grow about fourfold; the
        // limit of 6 leaves some room.
        const quint64 small = comparisonsFor(10000, prefixed);
        const quint64 large = comparisonsFor(40000, prefixed);
        EXPECT_LT(large, 6 * small) << "prefixed " << prefixed; // a square would be 16 times
        // Bounds the cost itself, at fewer than 10 comparisons per attribute. The ratio alone
        // would also accept linear work with a large constant.
        EXPECT_LT(large, 10u * 40000u) << "prefixed " << prefixed;
    }
}

// A start tag that repeats an attribute name in another letter case keeps
// one attribute: the first spelling with the last value. ASCII names are
// told apart by a key, any other name by comparing it (a non-ASCII letter
// may be the case variant of an ASCII one, as the Kelvin sign is of "k").
TEST(XmlReader, AttributesRepeatedInAnotherCaseAreOne)
{
    const struct Case {
        const char* input;
        // The surviving attribute keeps its first place and spelling. In the row that mixes both
        // kinds of names, the accented letter ends as 4 and k as 3, so neither kind disturbs the
        // other. The last row shows that repeats are looked for within one start tag: Name in the
        // first c does not affect name in the second.
        const char* tree;
    } cases[] = {
        {"<r Ab=\"1\" aB=\"2\"/>", "r[Ab=2]"},
        {"<r ab=\"1\" a-b=\"2\" AB=\"3\"/>", "r[ab=3,a-b=2]"},
        {"<r x=\"1\" k=\"2\" \xE2\x84\xAA=\"3\"/>", "r[x=1,k=3]"},
        {"<r \xC3\xA9=\"1\" \xC3\x89=\"2\" e=\"3\"/>", "r[\xC3\xA9=2,e=3]"},
        {"<r \xC3\xA9=\"1\" k=\"2\" K=\"3\" \xC3\x89=\"4\"/>", "r[\xC3\xA9=4,k=3]"},
        {"<r \xE2\x84\xAA=\"1\" k=\"2\" x=\"3\"/>", "r[\xE2\x84\xAA=2,x=3]"},
        {"<r><c Name=\"1\" nAme=\"2\"/><c name=\"3\" NAME=\"4\" n=\"5\"/></r>", "r(c[Name=2] c[name=4,n=5])"},
    };
    for (const Case& c : cases) {
        auto doc = TvyxDOMDocument::Create();
        EXPECT_TRUE(doc->loadFromBytes(QByteArray(c.input))) << c.input;
        EXPECT_EQ(dump(doc), QString::fromUtf8(c.tree)) << c.input;
    }
}

// Texts and attribute values are copied by length classes: every length up
// to past the largest class, of distinct bytes (one of them outside ASCII),
// reads back exactly.
TEST(XmlReader, TextsAndValuesOfEveryShortLengthReadBack)
{
    // The accented letter takes two bytes in UTF-8, so these values are 2 to 41 bytes long.
    for (int n = 1; n <= 40; ++n) {
        QString value;
        // The letter in the middle moves with the length, so a copy that drops, repeats or shifts
        // a byte gives a different string.
        for (int i = 0; i < n; ++i)
            value += i == n / 2 ? QChar(0xE9) : QChar(u'a' + i % 26);
        const QByteArray utf8 = value.toUtf8();
        auto doc = TvyxDOMDocument::Create();
        ASSERT_TRUE(doc->loadFromBytes("<r v=\"" + utf8 + "\"><c>" + utf8 + "</c><d>x</d></r>")) << n;
        const TvyxElementRef r = doc->get_documentElement();
        EXPECT_EQ(r->getAttribute(QStringLiteral("v")), value) << n;
        EXPECT_EQ(r->get_firstChild()->get_firstChild()->get_nodeValue(), value) << n;
        // The short text that follows must be intact as well, which a copy running past its end
        // could spoil.
        EXPECT_EQ(r->get_lastChild()->get_firstChild()->get_nodeValue(), QStringLiteral("x")) << n;
    }
}
