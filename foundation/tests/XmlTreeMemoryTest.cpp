// A document's nodes live in memory of its own, which a read takes without
// locking and which goes at once with the document: nodes held elsewhere,
// moved between parents or dropped by another thread must not notice.

#include "foundation/tests/XmlTestSupport.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/XmlToDomParser.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TvyxDocumentRef read(const QByteArray& bytes)
{
    auto doc = TvyxDOMDocument::Create();
    EXPECT_TRUE(doc->loadFromBytes(bytes)) << doc->get_reason().toStdString();
    return doc;
}

QByteArray sample(int items)
{
    QByteArray out = "<list kind=\"sample\">";
    for (int i = 0; i < items; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "<item id=\"" + n + "\" label=\"l&amp;" + n + "\"><w>" + n + "</w><t>text " + n + "</t></item>";
    }
    return out + "</list>";
}

} // namespace

TEST(XmlTreeMemory, HeldSubtreesStayWholeWhenTheirDocumentGoes)
{
    TvyxElementRef item;
    TvyxNodeRef deepText;
    QString itemDump;
    {
        auto doc = read(sample(50));
        const TvyxElementRef list = doc->get_documentElement();
        item = toElement(list->childAt(7));
        deepText = toElement(list->childAt(30))->childAt(1)->get_firstChild();
        itemDump = xmltest::dump(item);
    }
    // Everything else of the document went at once; what was held is as it was.
    EXPECT_EQ(item->get_parentNode(), nullptr);
    EXPECT_EQ(deepText->get_parentNode(), nullptr); // its element went with the document
    EXPECT_EQ(xmltest::dump(item), itemDump);
    EXPECT_EQ(itemDump, QStringLiteral("item[id=7,label=l&7](w(\"7\") t(\"text 7\"))"));
    EXPECT_EQ(std::static_pointer_cast<TvyxDOMText>(deepText)->data(), QStringLiteral("text 30"));
    TvyxNodeRef w = item->childAt(0);
    EXPECT_EQ(w->get_parentNode(), item);
    EXPECT_EQ(w->get_nextSibling(), item->childAt(1));
    EXPECT_EQ(item->get_childNodes()->get_length(), 2);
    // A held element still takes changes, in the memory it came from.
    item->removeChild(w);
    EXPECT_EQ(xmltest::dump(item), QStringLiteral("item[id=7,label=l&7](t(\"text 7\"))"));
    EXPECT_EQ(w->get_parentNode(), nullptr);
    EXPECT_EQ(item->getAttribute(QStringLiteral("LABEL")), QStringLiteral("l&7"));
    ASSERT_EQ(item->attributeList().size(), 2u);
    EXPECT_EQ(item->attributeAt(1)->get_ownerElement(), item);
    item.reset();
    EXPECT_EQ(xmltest::dump(w), QStringLiteral("w(\"7\")"));
    w.reset();
    // The next documents get the memory back and read as they should.
    for (int round = 0; round < 3; ++round) {
        auto doc = read(sample(200));
        EXPECT_EQ(xmltest::dump(doc->get_documentElement()->childAt(199)),
                  QStringLiteral("item[id=199,label=l&199](w(\"199\") t(\"text 199\"))"));
    }
}

TEST(XmlTreeMemory, ReadSubtreesMoveAndChangeLikeBuiltOnes)
{
    auto doc = read(sample(3) + "\n");
    const TvyxElementRef list = doc->get_documentElement();
    const TvyxElementRef first = toElement(list->childAt(0));
    const TvyxElementRef last = toElement(list->childAt(2));
    // Removed with its children and attributes, then put under another element.
    EXPECT_EQ(list->removeChild(first), first);
    EXPECT_EQ(first->get_parentNode(), nullptr);
    last->appendChild(first);
    EXPECT_EQ(first->get_parentNode(), last);
    EXPECT_EQ(first->get_previousSibling(), last->childAt(1));
    // Attributes and children of read elements changed after the read.
    first->setAttribute(QStringLiteral("id"), QStringLiteral("moved"));
    first->setAttribute(QStringLiteral("extra"), QStringLiteral("x<y"));
    first->removeAttribute(QStringLiteral("label"));
    const TvyxElementRef added = doc->createElement(QStringLiteral("added"));
    added->appendChild(doc->createTextNode(QStringLiteral("new & text")));
    first->appendChild(added);
    first->removeChild(first->childAt(0));
    toElement(list->childAt(0))->change_nodeName(QStringLiteral("renamed"));
    const QString expected = QStringLiteral("list[kind=sample](renamed[id=1,label=l&1](w(\"1\") t(\"text 1\")) "
                                            "item[id=2,label=l&2](w(\"2\") t(\"text 2\") "
                                            "item[id=moved,extra=x<y](t(\"text 0\") added(\"new & text\"))))");
    EXPECT_EQ(xmltest::dump(list), expected);
    // Written and read back, and read again into a fresh element of the same document.
    auto again = read(doc->saveToBytes());
    EXPECT_EQ(xmltest::dump(again->get_documentElement()), expected);
    const TvyxElementRef holder = doc->createElement(QStringLiteral("holder"));
    list->appendChild(holder);
    TvyxXmlToDomParser reader;
    reader.writeFromBytes(holder, QByteArray("<p:x xmlns:p=\"urn:p\" p:a=\"1\">in</p:x>"));
    const TvyxElementRef x = toElement(holder->childAt(0));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->get_namespaceURI(), QStringLiteral("urn:p"));
    EXPECT_EQ(x->attributeAt(1)->get_namespaceURI(), QStringLiteral("urn:p"));
    EXPECT_EQ(xmltest::dump(x), QStringLiteral("p:x[xmlns:p=urn:p,p:a=1](\"in\")"));
}

namespace {

// A reader that, in the middle of its read, drops one document and reads another.
class NestingReader : public TvyxXmlToDomParser {
public:
    TvyxDocumentRef dropped;
    TvyxDocumentRef inner;

protected:
    void onStackPush(TStackLevel& level) override
    {
        if (level.fNode->nodeName() != QLatin1String("item") || !dropped)
            return;
        dropped.reset();
        inner = TvyxDOMDocument::Create();
        EXPECT_TRUE(inner->loadFromBytes(sample(20)));
    }
};

} // namespace

TEST(XmlTreeMemory, ReadsNestedInReadsAndDropsFromAnotherThread)
{
    NestingReader reader;
    reader.dropped = read(sample(30));
    auto outer = TvyxDOMDocument::Create();
    reader.writeFromBytes(outer, sample(10));
    EXPECT_FALSE(reader.dropped);
    ASSERT_TRUE(reader.inner);
    EXPECT_EQ(xmltest::dump(reader.inner), xmltest::dump(read(sample(20))));
    EXPECT_EQ(xmltest::dump(outer), xmltest::dump(read(sample(10))));

    // Nodes taken out of a document go on another thread while the document reads more.
    auto doc = read(sample(400));
    const TvyxElementRef list = doc->get_documentElement();
    std::vector<TvyxNodeRef> taken;
    while (list->childCount() > 100) {
        taken.push_back(list->childAt(list->childCount() - 1));
        list->removeChild(taken.back());
    }
    std::thread dropper([nodes = std::move(taken)]() mutable {
        while (!nodes.empty())
            nodes.pop_back();
    });
    for (int round = 0; round < 20; ++round) {
        TvyxXmlToDomParser more;
        more.writeFromBytes(list, sample(20));
    }
    dropper.join();
    EXPECT_EQ(list->childCount(), 120);
    EXPECT_EQ(xmltest::dump(list->childAt(119)), QStringLiteral("list[kind=sample](") + [] {
        QStringList items;
        for (int i = 0; i < 20; ++i)
            items << QStringLiteral("item[id=%1,label=l&%1](w(\"%1\") t(\"text %1\"))").arg(i);
        return items.join(u' ');
    }() + u')');
}

// An element is given the room its name's last element ended with: elements
// of one name with more, fewer or no children and attributes read and change
// alike, and a held one keeps its lists when its document goes.
TEST(XmlTreeMemory, ElementsOfOneNameInOtherShapesReadAndChangeAlike)
{
    auto doc = read("<r><e a=\"1\" b=\"2\" c=\"3\"><x/>1<y/>2</e><e/><e d=\"4\">t</e>"
                    "<e a=\"5\" b=\"6\" c=\"7\" d=\"8\" f=\"9\"><x/><x/><x/><x/><x/><x/></e><e/></r>");
    const TvyxElementRef r = doc->get_documentElement();
    EXPECT_EQ(xmltest::dump(r), QStringLiteral("r(e[a=1,b=2,c=3](x \"1\" y \"2\") e e[d=4](\"t\") "
                                               "e[a=5,b=6,c=7,d=8,f=9](x x x x x x) e)"));
    const TvyxElementRef empty = toElement(r->childAt(1));
    EXPECT_FALSE(empty->hasChildNodes());
    EXPECT_EQ(empty->get_firstChild(), nullptr);
    EXPECT_EQ(empty->attributeCount(), 0);
    EXPECT_EQ(empty->getAttribute(QStringLiteral("a")), QString());
    // Filled past the room it was given, with children and attributes.
    for (int i = 0; i < 9; ++i)
        empty->appendChild(doc->createElement(QStringLiteral("n%1").arg(i)));
    for (int i = 0; i < 6; ++i)
        empty->setAttribute(QStringLiteral("k%1").arg(i), QString::number(i));
    EXPECT_EQ(empty->childCount(), 9);
    EXPECT_EQ(empty->attributeCount(), 6);
    EXPECT_EQ(empty->removeChild(empty->childAt(5))->get_nodeName(), QStringLiteral("n5"));
    const TvyxElementRef last = toElement(r->childAt(4));
    last->appendChild(doc->createTextNode(QStringLiteral("late")));
    EXPECT_EQ(xmltest::dump(last), QStringLiteral("e(\"late\")"));
    // Held while the document goes, then changed.
    const TvyxElementRef big = toElement(r->childAt(3));
    doc.reset();
    big->removeChild(big->childAt(0));
    big->appendChild(big->removeChild(big->childAt(0))); // moved to the end
    big->setAttribute(QStringLiteral("g"), QStringLiteral("10"));
    EXPECT_EQ(xmltest::dump(big), QStringLiteral("e[a=5,b=6,c=7,d=8,f=9,g=10](x x x x x)"));
    EXPECT_EQ(xmltest::dump(empty), QStringLiteral("e[k0=0,k1=1,k2=2,k3=3,k4=4,k5=5](n0 n1 n2 n3 n4 n6 n7 n8)"));
}
