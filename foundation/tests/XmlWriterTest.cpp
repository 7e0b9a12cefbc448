/*
 * Builds documents through the DOM, checks the exact text and bytes they are saved as, and checks
 * that loading those bytes gives the same tree again. The fixed cases start from a small hand-made
 * tree or a parsed string, and most comparisons of trees go through xmltest::dump. The last test
 * makes seeded random trees with a recursive filler and sends them through the same save and load.
 * The filler avoids shapes that could not compare equal after reading, so its restrictions and the
 * writer's rules belong together.
 */
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"
#include "foundation/xml/DomToXmlParser.h"
#include "foundation/xml/XmlToDomParser.h"
#include "XmlTestSupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using xmltest::dump;

namespace {

TvyxDocumentRef smallDocument()
{
    auto doc = TvyxDOMDocument::Create();
    auto r = doc->createElement(QStringLiteral("r"));
    doc->set_documentElement(r);
    auto c = doc->createElement(QStringLiteral("c"));
    r->appendChild(c);
    // The "<" makes the expected output depend on escaping: x<y must be written as x&lt;y.
    c->appendChild(doc->createTextNode(QStringLiteral("x<y")));
    return doc;
}

TvyxDocumentRef reread(const TvyxDocumentRef& doc)
{
    auto back = TvyxDOMDocument::Create();
    // EXPECT and not ASSERT, because ASSERT needs a function returning void; after a failed load
    // the caller still gets the document.
    EXPECT_TRUE(back->loadFromBytes(doc->saveToBytes())) << back->get_reason().toStdString();
    return back;
}

} // namespace

TEST(XmlWriter, WritesTheExactBytesOfASmallDocument)
{
    auto doc = smallDocument();
    // With no Encoding set the declaration has no encoding attribute. An element holding only
    // elements is indented by two spaces a level, while one holding text stays on a single line.
    EXPECT_EQ(doc->saveToBytes(), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r>\n  <c>x&lt;y</c>\n</r>\n"));

    doc->set_Encoding(QStringLiteral("UTF-8"));
    auto r = doc->get_documentElement();
    r->setAttribute(QStringLiteral("a"), QStringLiteral("1 \"&' <>"));
    auto d = doc->createElement(QStringLiteral("d"));
    r->appendChild(d);
    auto e = doc->createElement(QStringLiteral("e"));
    d->appendChild(e);
    // A null string is expected as an empty attribute, z="". Setting z before y pins the output to
    // insertion order rather than alphabetical order.
    e->setAttribute(QStringLiteral("z"), QString());
    e->setAttribute(QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(doc->get_xml(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                             "<r a=\"1 &quot;&amp;&apos; &lt;&gt;\">\n"
                                             "  <c>x&lt;y</c>\n"
                                             "  <d>\n"
                                             "    <e z=\"\" y=\"2\"/>\n"
                                             "  </d>\n"
                                             "</r>\n"));
}

TEST(XmlWriter, StreamGetsTheByteOrderMarkOnlyAtItsStart)
{
    auto doc = smallDocument();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc->saveToStream(&buffer);
    EXPECT_TRUE(buffer.data().startsWith("\xEF\xBB\xBF<?xml"));

    QBuffer appended;
    appended.open(QIODevice::WriteOnly);
    // The five bytes already written move the stream off its start, so a byte order mark here
    // would land in the middle of the data.
    appended.write("head\n");
    doc->saveToStream(&appended);
    EXPECT_EQ(appended.data(), QByteArray("head\n<?xml version=\"1.0\"?>\n<r>\n  <c>x&lt;y</c>\n</r>\n"));
}

TEST(XmlWriter, OtherParserEncodingIsWrittenAndReadBack)
{
    auto doc = smallDocument();
    doc->setParserEncoding(QStringLiteral("UTF-16LE"));
    // One character that fits a single UTF-16 unit and one that needs a surrogate pair, so both
    // widths pass through the encoder.
    doc->get_documentElement()->setAttribute(QStringLiteral("t"), QStringLiteral("\u00e9\U0001F600"));
    const QByteArray bytes = doc->saveToBytes();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE<\0?\0"));
    auto back = TvyxDOMDocument::Create();
    ASSERT_TRUE(back->loadFromBytes(bytes));
    EXPECT_EQ(dump(back), dump(doc));
}

TEST(XmlWriter, EscapesMarkupAndEveryCharacterTheReaderWouldRefuse)
{
    EXPECT_EQ(TvyxDOMtools::XmlEscape(u"a\"&'<>b"), QStringLiteral("a&quot;&amp;&apos;&lt;&gt;b"));
    // The length 9 has to be given because the literal holds a NUL as its third unit and would
    // otherwise end there. Tab, line feed and the accented letter are expected unescaped.
    EXPECT_EQ(TvyxDOMtools::XmlEscape(QString::fromUtf16(u"\u0002\u0001\u0000\r\t\n\uFFFE\uFFFF\u00e9", 9)),
              QStringLiteral("&#x2;&#x1;&#x0;&#xD;\t\n&#xFFFE;&#xFFFF;\u00e9"));
    // Hexadecimal and decimal references to zero both become a NUL, so six references give six
    // characters.
    EXPECT_EQ(TvyxDOMtools::XmlUnescape(QStringLiteral("&#x2;&#x1;&#x0;&#0;&#xD;&#xFFFE;")),
              QString::fromUtf16(u"\u0002\u0001\u0000\u0000\r\uFFFE", 6));
}

TEST(XmlWriter, ControlCharactersAndCarriageReturnsSurviveWriteAndRead)
{
    // The explicit length carries the text past its embedded NUL. The CR LF pair matters because
    // an XML reader turns a raw pair into a single LF; the carriage return only survives as a
    // reference.
    const QString tricky = QString::fromUtf16(u"mark\u0002 one\u0001 nul\u0000 cr\r\n end\uFFFF", 26);
    auto doc = TvyxDOMDocument::Create();
    auto r = doc->createElement(QStringLiteral("r"));
    doc->set_documentElement(r);
    r->setAttribute(QStringLiteral("a"), tricky);
    auto t = doc->createElement(QStringLiteral("t"));
    r->appendChild(t);
    t->appendChild(doc->createTextNode(tricky));

    auto fromBytes = reread(doc);
    EXPECT_EQ(fromBytes->get_documentElement()->getAttribute(QStringLiteral("a")), tricky);
    EXPECT_EQ(dump(fromBytes->get_documentElement()), dump(r));
    // Second route: the text from get_xml goes to loadxml, without the byte encoding step used
    // above.
    auto fromString = TvyxDOMDocument::Create();
    ASSERT_TRUE(fromString->loadxml(doc->get_xml()));
    EXPECT_EQ(dump(fromString->get_documentElement()), dump(r));
}

TEST(XmlWriter, CdataHoldingItsEndMarkerIsSplitAndReadsBack)
{
    auto doc = TvyxDOMDocument::Create();
    auto r = doc->createElement(QStringLiteral("r"));
    doc->set_documentElement(r);
    r->appendChild(doc->createCDATASection(QStringLiteral("a]]>b")));
    // The first section ends after "a]]" and the next begins with ">b", so neither holds the full
    // end marker. Calling get_xml on an element gives its content without its own tags.
    EXPECT_EQ(r->get_xml(), QStringLiteral("<![CDATA[a]]]]><![CDATA[>b]]>"));

    // The marker alone, twice in a row, data ending in "]]" just before the closing marker,
    // brackets without ">", empty data, and characters that need a reference, which XML does not
    // expand inside CDATA.
    for (const QString& data : {QStringLiteral("a]]>b"), QStringLiteral("]]>"), QStringLiteral("x]]>]]>y]]"),
                                QStringLiteral("a]] b"), QString(), QString::fromUtf16(u"c\u0002d\re", 5)}) {
        auto d = TvyxDOMDocument::Create();
        auto e = d->createElement(QStringLiteral("e"));
        d->set_documentElement(e);
        e->appendChild(d->createCDATASection(data));
        auto back = reread(d);
        QString joined;
        // One section may come back as several nodes, so only the joined data is compared. The
        // cast is unchecked and relies on the root having character data as its only children.
        for (const TvyxNodeRef& child : back->get_documentElement()->children())
            joined += std::static_pointer_cast<TvyxDOMCharacterData>(child)->data();
        EXPECT_EQ(joined, data) << data.toStdString();
    }
}

TEST(XmlWriter, TextMixedWithElementsIsWrittenOnOneLineAndReadsBackUnchanged)
{
    auto doc = xmltest::parse(QStringLiteral("<r><p>one <b>two</b> three<i/></p><q>x</q></r>"));
    ASSERT_EQ(doc->get_errorCode(), 0);
    // Line breaks inside p would become part of its text, so it stays on one line; r holds only
    // elements, so p and q each get their own.
    EXPECT_EQ(doc->get_documentElement()->get_xml(), QStringLiteral("<p>one <b>two</b> three<i/></p>\n<q>x</q>\n"));
    EXPECT_EQ(dump(reread(doc)->get_documentElement()), dump(doc->get_documentElement()));
}

TEST(XmlWriter, CommentsAndInstructionsAreLeftOut)
{
    auto doc = smallDocument();
    auto r = doc->get_documentElement();
    // Both nodes are in the tree, yet the expected text is that of the unchanged small document.
    r->appendChild(doc->createComment(QStringLiteral("note")));
    r->appendChild(doc->createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("x")));
    EXPECT_EQ(r->get_xml(), QStringLiteral("<c>x&lt;y</c>\n"));
}

TEST(XmlWriter, WriterWithoutTargetRefuses)
{
    TvyxDomToXmlParser writer;
    EXPECT_THROW(writer.writeString(u"x"), DOMException);
}

namespace {

// Draws 1 to 11 characters, since the upper bound of bounded is exclusive. About one in ten is an
// emoji made of two UTF-16 units.
QString randomText(QRandomGenerator& rng, bool allowBlankOnly)
{
    static const char16_t pool[] = u"ab Z09<>&\"';=/?!-[]\t\n\r\u0001\u0002\u00e9\u20ac\uFEFF\uFFFE";
    const int n = int(rng.bounded(1, 12));
    QString s;
    for (int i = 0; i < n; ++i) {
        if (rng.bounded(10) == 0) {
            s += QStringLiteral("\U0001F600");
            continue;
        }
        // The minus one keeps the literal's terminating NUL out of the draw.
        s += QChar(pool[rng.bounded(int(std::size(pool) - 1))]);
    }
    if (!allowBlankOnly) {
        bool blank = true;
        // Blank text between elements could not be told from indentation. Carriage returns and the
        // two control characters do not count as blank because they are written as references: a
        // lone "\r" stays as it is, while "\t " gets an x.
        for (QChar c : s)
            blank = blank && c.unicode() <= 0x20 && c != u'\r' && c != u'\u0001' && c != u'\u0002';
        if (blank)
            s += u'x';
    }
    return s;
}

QString randomName(QRandomGenerator& rng)
{
    static const char* names[] = {"a", "Item", "x.y", "p:q", "n-1", "\xC3\xA9t\xC3\xA9", "_"};
    return QString::fromUtf8(names[rng.bounded(int(std::size(names)))]);
}

// Recursion stops by itself: elements filled at depth 4 get attributes but no children.
void fill(const TvyxDocumentRef& doc, const TvyxElementRef& parent, QRandomGenerator& rng, int depth)
{
    const int attrs = int(rng.bounded(3));
    // The index keeps names apart. Two draws of "a" give a0 and a1; without it the second call
    // would replace the first value.
    for (int i = 0; i < attrs; ++i)
        parent->setAttribute(randomName(rng) + QString::number(i), randomText(rng, true));
    const int children = depth > 3 ? 0 : int(rng.bounded(4));
    bool lastWasText = false;
    for (int i = 0; i < children; ++i) {
        const quint32 kind = rng.bounded(4);
        // Two neighbouring text nodes would be read back as one and the dumps would differ. A text
        // drawn right after a text therefore falls through and becomes an element.
        if (kind == 0 && !lastWasText) {
            parent->appendChild(doc->createTextNode(randomText(rng, false)));
            lastWasText = true;
            continue;
        }
        lastWasText = false;
        if (kind == 1) {
            // The marker is replaced last because removing a character can bring its parts
            // together: "]]", U+0001 and ">" only form it after the removal.
            parent->appendChild(doc->createCDATASection(QStringLiteral("cd") + randomText(rng, true).remove(u'\u0001')
                                                            .remove(u'\u0002').remove(u'\r').remove(u'\uFFFE')
                                                            .replace(QStringLiteral("]]>"), QStringLiteral("]>"))));
            continue;
        }
        auto child = doc->createElement(randomName(rng));
        parent->appendChild(child);
        fill(doc, child, rng, depth + 1);
    }
}

} // namespace

TEST(XmlWriter, RandomTreesReadBackAsTheyWereWritten)
{
    // A fixed seed repeats the same trees in each run, so the round number in a failure message is
    // enough to find the tree again.
    QRandomGenerator rng(20240517);
    for (int round = 0; round < 300; ++round) {
        auto doc = TvyxDOMDocument::Create();
        // The name pool holds "p:q", whose prefix is not declared in these trees, so namespace
        // handling is off for the writing and the reading document alike.
        doc->setManageNamespaces(false);
        auto root = doc->createElement(randomName(rng));
        doc->set_documentElement(root);
        fill(doc, root, rng, 0);
        auto back = TvyxDOMDocument::Create();
        back->setManageNamespaces(false);
        ASSERT_TRUE(back->loadFromBytes(doc->saveToBytes())) << back->get_reason().toStdString();
        ASSERT_EQ(dump(back), dump(doc)) << "round " << round;
    }
}
