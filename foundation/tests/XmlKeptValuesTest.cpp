// The reader keeps texts and attribute values as the bytes read, and an
// element's attributes without nodes, until someone asks for them: what the
// document answers must not depend on when or how it is asked.

#include "foundation/tests/XmlTestSupport.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMtools.h"
#include "foundation/core/AppException.h"

#include <gtest/gtest.h>

namespace {

TvyxDocumentRef read(const QByteArray& bytes)
{
    auto doc = TvyxDOMDocument::Create();
    EXPECT_TRUE(doc->loadFromBytes(bytes)) << doc->get_reason().toStdString();
    return doc;
}

} // namespace

TEST(XmlKeptValues, ValuesReadTheSameThroughEveryAccess)
{
    const QByteArray text = "<r a=\"x &amp; &lt;y&gt; &quot;z&apos;\" B=\"\xC3\xA9t\xC3\xA9\" c=\"&#65;\" a=\"again\">"
                            "d&apos;\xC3\xA9t\xC3\xA9 &amp; plage<e>&#x42;c</e><f>\xEF\xBB\xBFkept</f></r>";
    // Through the attribute API first, then through the nodes.
    {
        auto doc = read(text);
        const TvyxElementRef r = doc->get_documentElement();
        EXPECT_EQ(r->attributeCount(), 3); // the second "a" replaced the first
        EXPECT_EQ(r->getAttribute(QStringLiteral("A")), QStringLiteral("again"));
        EXPECT_EQ(r->getAttribute(QStringLiteral("b")), QStringLiteral(u"\u00E9t\u00E9"));
        EXPECT_EQ(r->getAttribute(QStringLiteral("c")), QStringLiteral("A"));
        EXPECT_TRUE(r->hasAttribute(QStringLiteral("C")));
        EXPECT_FALSE(r->hasAttribute(QStringLiteral("d")));
        EXPECT_EQ(xmltest::dump(r), QStringLiteral(u"r[a=again,B=\u00E9t\u00E9,c=A](\"d'\u00E9t\u00E9 & plage\" "
                                                   u"e(\"Bc\") f(\"\uFEFFkept\"))"));
    }
    {
        auto doc = read("<r a=\"x &amp; &lt;y&gt; &quot;z&apos;\"/>");
        const TvyxElementRef r = doc->get_documentElement();
        const TvyxAttrRef a = r->getAttributeNode(QStringLiteral("a"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->value(), QStringLiteral("x & <y> \"z'"));
        EXPECT_EQ(a->get_ownerElement().get(), r.get());
        // A change through the node is what the element answers from then on.
        a->set_value(QStringLiteral("changed"));
        EXPECT_EQ(r->getAttribute(QStringLiteral("a")), QStringLiteral("changed"));
        r->setAttribute(QStringLiteral("n"), QStringLiteral("new"));
        EXPECT_EQ(r->attributeCount(), 2);
        EXPECT_EQ(r->get_attributes()->get_length(), 2);
        r->removeAttribute(QStringLiteral("A"));
        EXPECT_EQ(xmltest::dump(r), QStringLiteral("r[n=new]"));
    }
    // Text changed before and after it was first read.
    {
        auto doc = read("<r><t>one</t><u>two &amp; more</u></r>");
        const auto t = std::static_pointer_cast<TvyxDOMText>(doc->get_documentElement()->childAt(0)->get_firstChild());
        const auto u = std::static_pointer_cast<TvyxDOMText>(doc->get_documentElement()->childAt(1)->get_firstChild());
        t->appendData(QStringLiteral("+"));
        EXPECT_EQ(t->get_data(), QStringLiteral("one+"));
        EXPECT_EQ(u->get_length(), 10);
        u->set_data(QStringLiteral("set"));
        EXPECT_EQ(u->get_nodeValue(), QStringLiteral("set"));
    }
}

TEST(XmlKeptValues, NodesOutliveTheirDocumentWithTheirValues)
{
    TvyxElementRef element;
    TvyxNodeRef text;
    {
        auto doc = read("<r><e a=\"1\" b=\"two\">kept text</e></r>");
        element = toElement(doc->get_documentElement()->childAt(0));
        text = element->get_firstChild();
    }
    // The document is gone: what it read stays readable through the nodes held.
    EXPECT_EQ(element->get_ownerDocument(), nullptr);
    EXPECT_EQ(std::static_pointer_cast<TvyxDOMText>(text)->data(), QStringLiteral("kept text"));
    EXPECT_EQ(element->getAttribute(QStringLiteral("b")), QStringLiteral("two"));
    ASSERT_EQ(element->attributeList().size(), 2u);
    EXPECT_EQ(element->attributeAt(0)->value(), QStringLiteral("1"));
    EXPECT_EQ(element->attributeAt(1)->get_ownerDocument(), nullptr);
}

TEST(XmlKeptValues, ManyAttributesAndWritingGiveWhatWasRead)
{
    QByteArray text = "<r";
    for (int i = 0; i < 20; ++i)
        text += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "&amp;\"";
    text += " A3=\"last\"><c x=\"1\"/></r>";
    auto doc = read(text);
    const TvyxElementRef r = doc->get_documentElement();
    EXPECT_EQ(r->attributeCount(), 20);
    EXPECT_EQ(r->getAttribute(QStringLiteral("a3")), QStringLiteral("last"));
    EXPECT_EQ(r->getAttribute(QStringLiteral("a19")), QStringLiteral("v19&"));
    // Written without the nodes ever being asked for, then read back.
    auto again = read(doc->saveToBytes());
    EXPECT_EQ(xmltest::dump(again), xmltest::dump(doc));
    EXPECT_EQ(again->saveToBytes(), doc->saveToBytes());
    EXPECT_EQ(again->get_xml(), doc->get_xml());
}

TEST(XmlKeptValues, ReferencesResolveAtEveryLengthAndPlace)
{
    // Values of many lengths (their blocks cross size classes as references
    // shrink them), references at the start, middle and end; each attribute
    // is given twice, so the second value often takes the block of the first.
    struct Ref {
        const char* raw;
        QChar ch;
    };
    const Ref refs[] = {{"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
    QByteArray text = "<r>";
    std::vector<QString> expected;
    int k = 0;
    for (int len = 0; len < 70; ++len) {
        for (int place = 0; place < 3; ++place, ++k) {
            const Ref& ref = refs[k % 5];
            const Ref& other = refs[(k + 2) % 5];
            const QByteArray filler(len, char('a' + k % 26));
            QByteArray raw;
            QString value;
            if (place == 0) {
                raw = ref.raw + filler;
                value = ref.ch + QString::fromLatin1(filler);
            } else if (place == 1) {
                raw = filler.left(len / 2) + ref.raw + other.raw + filler.mid(len / 2);
                value = QString::fromLatin1(filler.left(len / 2)) + ref.ch + other.ch + QString::fromLatin1(filler.mid(len / 2));
            } else {
                raw = filler + ref.raw;
                value = QString::fromLatin1(filler) + ref.ch;
            }
            text += "<e a=\"" + raw + "x\" a=\"" + raw + "\">" + raw + "</e>";
            expected.push_back(value);
        }
    }
    text += "</r>";
    auto doc = read(text);
    const TvyxElementRef r = doc->get_documentElement();
    ASSERT_EQ(r->childCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        const TvyxElementRef e = toElement(r->childAt(i));
        EXPECT_EQ(e->getAttribute(QStringLiteral("a")), expected[size_t(i)]) << i;
        EXPECT_EQ(std::static_pointer_cast<TvyxDOMText>(e->get_firstChild())->data(), expected[size_t(i)]) << i;
    }
}

TEST(XmlKeptValues, NearMissReferencesReadAsTheFullResolverHasThem)
{
    // Almost predefined entities, at the start and end of values of lengths
    // on both sides of sixteen bytes: read (or refused) as the resolver of
    // every reference has them.
    const char* refs[] = {"&amp", "&am;", "&lt", "&g;", "&quot", "&apo;", "&a", "&", "&;", "&#65;", "&#x42;", "&ampamp;"};
    for (const char* ref : refs) {
        for (int len = 0; len < 36; ++len) {
            for (bool atEnd : {false, true}) {
                const QByteArray filler(len, 'f');
                const QByteArray raw = atEnd ? filler + ref : ref + filler;
                QString expected;
                bool valid = true;
                try {
                    expected = TvyxDOMtools::XmlUnescape(QString::fromLatin1(raw));
                } catch (const EappBase&) {
                    valid = false;
                }
                auto doc = TvyxDOMDocument::Create();
                const bool attrRead = doc->loadFromBytes("<e a=\"" + raw + "\"/>");
                auto textDoc = TvyxDOMDocument::Create();
                const bool textRead = textDoc->loadFromBytes("<e>" + raw + "</e>");
                ASSERT_EQ(attrRead, valid) << raw.constData();
                ASSERT_EQ(textRead, valid) << raw.constData();
                if (valid) {
                    EXPECT_EQ(doc->get_documentElement()->getAttribute(QStringLiteral("a")), expected) << raw.constData();
                    EXPECT_EQ(std::static_pointer_cast<TvyxDOMText>(textDoc->get_documentElement()->get_firstChild())->data(), expected) << raw.constData();
                }
            }
        }
    }
}

TEST(XmlKeptValues, ManyNamesKeepTheirSpellingAndCaseFreeMatch)
{
    // Far more names than a document mostly has, each also in another case.
    QByteArray text = "<r";
    for (int i = 0; i < 150; ++i)
        text += " Name" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    text += ">";
    for (int i = 0; i < 150; ++i)
        text += "<Tag" + QByteArray::number(i) + " nAME" + QByteArray::number(i) + "=\"x\"/>";
    text += "</r>";
    auto doc = read(text);
    const TvyxElementRef r = doc->get_documentElement();
    ASSERT_EQ(r->attributeCount(), 150);
    ASSERT_EQ(r->childCount(), 150);
    for (int i = 0; i < 150; ++i) {
        const QString n = QString::number(i);
        EXPECT_EQ(r->attributeNameAt(i), QStringLiteral("Name") + n);
        EXPECT_EQ(r->getAttribute(QStringLiteral("name") + n), n);
        const TvyxElementRef child = toElement(r->childAt(i));
        EXPECT_EQ(child->nodeName(), QStringLiteral("Tag") + n);
        EXPECT_EQ(child->getAttribute(QStringLiteral("Name") + n), QStringLiteral("x"));
        EXPECT_EQ(child->attributeNameAt(0), QStringLiteral("nAME") + n);
    }
}
