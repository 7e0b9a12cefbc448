// Nodes answer references to themselves and to their parent (get_parentNode,
// get_childNodes, get_attributes, get_xml, get_ownerElement) from wherever
// they stand: read, created, cut from their parent, moved, or held after
// their parent or their document went.

#include "foundation/tests/XmlTestSupport.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The load is checked with EXPECT, so a refused input fails the test but still hands back a
// document. A caller that drops the returned reference lets the document go, which several tests
// below rely on.
TvyxDocumentRef read(const QByteArray& bytes)
{
    auto doc = TvyxDOMDocument::Create();
    EXPECT_TRUE(doc->loadFromBytes(bytes)) << doc->get_reason().toStdString();
    return doc;
}

// The first item is the node under test; the second is the parent it gets moved to.
const QByteArray kSample = "<list kind=\"k\"><item id=\"1\" tag=\"a\"><w>one</w><t>1</t></item>"
                           "<item id=\"2\"><w>two</w></item></list>";

// One row of the table below: a way to bring an element into some position, and what that element
// must then answer. The checks are the same for all rows, so a new position needs only a new row.
struct TSituation {
    const char* what;
    // Answers the element to look at and the parent it should report (nullptr for none);
    // keep holds whatever must outlive the setup (the document, mostly).
    std::function<TvyxElementRef(TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep)> make;
    // Expected xmltest::dump text of the element: attributes in square brackets, children in
    // parentheses, text in quotes.
    QString dump;
};

} // namespace

// Each row's element is checked twice: first while the test still holds references to it and its
// surroundings, then after these are dropped and only the views and the first child remain. A row
// must supply an element with at least one child, because the loop asserts on get_firstChild().
TEST(XmlNodeReferences, ElementsAnswerThemselvesAndTheirParentWherever)
{
    // Shared by the rows that end with the first item, so reading, building, moving or orphaning
    // it must all leave the same content.
    const QString item1 = QStringLiteral("item[id=1,tag=a](w(\"one\") t(\"1\"))");
    const std::vector<TSituation> situations = {
        {"read, inside the tree",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = read(kSample);
             keep.push_back(doc);
             parent = doc->get_documentElement();
             return toElement(doc->get_documentElement()->childAt(0));
         },
         item1},
        {"read, the document element",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = read("<item id=\"1\" tag=\"a\"><w>one</w><t>1</t></item>");
             keep.push_back(doc);
             // The parent of a document element is the document node, not null.
             parent = doc;
             return doc->get_documentElement();
         },
         item1},
        {"created, never attached",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = TvyxDOMDocument::Create();
             keep.push_back(doc);
             parent = nullptr;
             // Attributes and children are added in the order in which the sample spells them, so
             // the built element must dump exactly like the read one.
             auto e = doc->createElement(QStringLiteral("item"));
             e->setAttribute(QStringLiteral("id"), QStringLiteral("1"));
             e->setAttribute(QStringLiteral("tag"), QStringLiteral("a"));
             auto w = doc->createElement(QStringLiteral("w"));
             w->appendChild(doc->createTextNode(QStringLiteral("one")));
             e->appendChild(w);
             auto t = doc->createElement(QStringLiteral("t"));
             t->appendChild(doc->createTextNode(QStringLiteral("1")));
             e->appendChild(t);
             return e;
         },
         item1},
        {"read, then removed from its parent",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = read(kSample);
             keep.push_back(doc);
             parent = nullptr;
             const TvyxElementRef list = doc->get_documentElement();
             // removeChild() hands back the removed node, and that reference keeps the item alive
             // once it has left the list.
             return toElement(list->removeChild(list->childAt(0)));
         },
         item1},
        {"read, then moved to another parent",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = read(kSample);
             keep.push_back(doc);
             const TvyxElementRef list = doc->get_documentElement();
             // Fetched before the removal: afterwards the second item would stand at index 0 and
             // childAt(1) would no longer name it.
             const TvyxElementRef other = toElement(list->childAt(1));
             const TvyxNodeRef moved = list->removeChild(list->childAt(0));
             other->appendChild(moved);
             parent = other;
             return toElement(moved);
         },
         item1},
        {"read, held after the document went",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>&) {
             parent = nullptr;
             // The document is a temporary that ends with this statement, and the list element
             // goes with it. The item alone survives, so it must report no parent rather than a
             // stale one.
             return toElement(read(kSample)->get_documentElement()->childAt(0));
         },
         item1},
        {"read, held after its parent element went",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = read(kSample);
             keep.push_back(doc);
             parent = nullptr;
             const TvyxElementRef list = doc->get_documentElement();
             const TvyxElementRef item = toElement(list->childAt(0));
             // From here the local reference is what still holds the list element, and it ends
             // when the lambda returns. The document stays in keep, so this row differs from the
             // previous one in losing only the parent.
             doc->removeChild(list);
             return item;
         },
         item1},
        {"created, attached, then its parent went",
         [](TvyxNodeRef& parent, std::vector<TvyxNodeRef>& keep) {
             auto doc = TvyxDOMDocument::Create();
             keep.push_back(doc);
             parent = nullptr;
             // The holder is not put into keep, so it goes on return while its child lives on.
             auto holder = doc->createElement(QStringLiteral("holder"));
             auto e = doc->createElement(QStringLiteral("item"));
             holder->appendChild(e);
             // Gives the element the child that the shared checks ask for. It has no attributes,
             // which makes this the row with an attribute count of 0.
             e->appendChild(doc->createElement(QStringLiteral("w")));
             return e;
         },
         QStringLiteral("item(w)")},
    };
    for (const TSituation& s : situations) {
        SCOPED_TRACE(s.what);
        TvyxNodeRef parent;
        std::vector<TvyxNodeRef> keep;
        TvyxElementRef element = s.make(parent, keep);
        // A fatal failure here ends the whole test, not just this row; the trace above tells which
        // row it was.
        ASSERT_TRUE(element);
        EXPECT_EQ(element->get_parentNode(), parent);
        EXPECT_EQ(xmltest::dump(element), s.dump);
        // The element's children and attributes answer it as their parent.
        const TvyxNodeRef first = element->get_firstChild();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->get_parentNode(), element);
        // Asks the same question through the element type, which must give the same answer as the
        // plain node reference.
        EXPECT_EQ(toElement(first)->get_parentNode(), element);
        for (int i = 0; i < element->attributeCount(); ++i)
            EXPECT_EQ(element->attributeAt(i)->get_ownerElement(), element);
        EXPECT_FALSE(element->get_xml().isEmpty());
        // The live views keep the element: they outlive every other reference to it.
        const auto children = element->get_childNodes();
        const auto attributes = element->get_attributes();
        const int childCount = element->childCount();
        const int attrCount = element->attributeCount();
        const QString xml = element->get_xml();
        // Kept only to compare addresses later. It holds no reference and is not dereferenced, so
        // it cannot keep the element alive and hide a failure.
        const TvyxDOMElement* const raw = element.get();
        // With these three resets the test gives up the element, its document and its parent. What
        // is left is the two views, the first child and the values noted above.
        element.reset();
        keep.clear();
        parent.reset();
        ASSERT_EQ(children->get_length(), childCount);
        EXPECT_EQ(children->get_item(0), first);
        EXPECT_EQ(first->get_parentNode().get(), raw);
        ASSERT_EQ(attributes->get_length(), attrCount);
        // The row without attributes has an empty map, so there is no item 0 to ask.
        if (attrCount > 0) {
            EXPECT_EQ(toAttr(attributes->get_item(0))->get_ownerElement().get(), raw);
        }
        // Climbs from the child back to the element and writes it again; the text must match the
        // one taken before the references were dropped.
        EXPECT_EQ(toElement(first->get_parentNode())->get_xml(), xml);
    }
}

// Covers the nodes that the table above leaves out: the document, its declaration, a text and a
// fragment.
TEST(XmlNodeReferences, DocumentAndLeavesAnswerToo)
{
    auto doc = read("<?xml version=\"1.0\"?><a x=\"1\">text<b/></a>");
    EXPECT_EQ(doc->get_ownerDocument(), doc);
    // The declaration counts as a child of the document, so there are two: the declaration and the
    // element a.
    EXPECT_EQ(doc->get_childNodes()->get_length(), 2);
    EXPECT_EQ(doc->get_xmlDeclNode()->get_parentNode(), doc);
    EXPECT_EQ(doc->get_documentElement()->get_parentNode(), doc);
    const TvyxNodeRef text = doc->get_documentElement()->get_firstChild();
    EXPECT_EQ(text->get_parentNode(), doc->get_documentElement());
    // A leaf answers an empty child list, not null, whereas its attribute map is null.
    EXPECT_EQ(text->get_childNodes()->get_length(), 0);
    EXPECT_EQ(text->get_attributes(), nullptr);
    // A text cut from its element has no parent; a fragment made by the document answers itself.
    doc->get_documentElement()->removeChild(text);
    EXPECT_EQ(text->get_parentNode(), nullptr);
    auto fragment = doc->createDocumentFragment();
    fragment->appendChild(text);
    EXPECT_EQ(text->get_parentNode(), fragment);
    // The list is taken before the fragment reference is dropped and must go on answering the
    // text.
    const auto list = fragment->get_childNodes();
    fragment.reset();
    EXPECT_EQ(list->get_item(0), text);
    // The declaration replaced keeps answering for itself.
    const auto decl = doc->get_xmlDeclNode();
    // The old declaration is held by decl, so replacing it only detaches it: it loses its parent
    // but keeps its version attribute.
    doc->set_xmlDeclNode(doc->createXmlDclType(QStringLiteral("?xml")));
    EXPECT_EQ(decl->get_parentNode(), nullptr);
    EXPECT_EQ(decl->get_attributes()->get_length(), 1);
}

// An element may be held and edited after its document is gone; attributes, namespaces and
// children must work without an owner.
TEST(XmlNodeReferences, HeldElementsTakeChangesAfterTheirDocumentWent)
{
    TvyxElementRef item;
    TvyxElementRef created;
    {
        auto doc = read(kSample);
        item = toElement(doc->get_documentElement()->childAt(0));
        created = doc->createElementNS(QStringLiteral("urn:x"), QStringLiteral("p:c"));
    }
    EXPECT_EQ(item->ownerDocument(), nullptr);
    EXPECT_EQ(item->get_ownerDocument(), nullptr);
    // Setting id replaces the value in place, so it stays first in the dump, while new is added at
    // the end.
    item->setAttribute(QStringLiteral("id"), QStringLiteral("9"));
    item->setAttribute(QStringLiteral("new"), QStringLiteral("n"));
    item->setAttributeNS(QStringLiteral("urn:y"), QStringLiteral("q:z"), QStringLiteral("v"));
    created->setAttribute(QStringLiteral("k"), QStringLiteral("v"));
    // Allowed because both elements come from the same document, even though it is gone; the next
    // test shows the refusal for two different ones.
    item->appendChild(created);
    EXPECT_EQ(created->get_parentNode(), item);
    EXPECT_EQ(xmltest::dump(item), QStringLiteral("item[id=9,tag=a,new=n,q:z=v](w(\"one\") t(\"1\") p:c[k=v])"));
    EXPECT_EQ(item->getAttributeNS(QStringLiteral("urn:y"), QStringLiteral("z")), QStringLiteral("v"));
    // The four are id, tag, new and q:z: setting a prefixed attribute adds no xmlns:q attribute to
    // the map.
    EXPECT_EQ(item->get_attributes()->get_length(), 4);
    EXPECT_TRUE(item->get_xml().contains(QStringLiteral("<p:c")));
    EXPECT_EQ(item->removeChild(created), created);
    EXPECT_EQ(created->get_childNodes()->get_length(), 0);
}

// Once their documents are gone, nodes answer a null owner, so comparing get_ownerDocument() would
// not tell the two groups apart. The refusal has to rest on something that outlives the document.
TEST(XmlNodeReferences, NodesOfTwoGoneDocumentsNeverMix)
{
    TvyxElementRef first;
    TvyxElementRef second;
    TvyxElementRef loose;
    {
        auto doc = read(kSample);
        first = toElement(doc->get_documentElement()->childAt(0));
    }
    {
        auto doc = read(kSample);
        second = toElement(doc->get_documentElement()->childAt(0));
        loose = doc->createElement(QStringLiteral("loose"));
    }
    // Taken before the refused calls, to show at the end that neither of them changed the element.
    const QString before = xmltest::dump(first);
    EXPECT_THROW(first->appendChild(loose), DOMException);
    EXPECT_EQ(loose->get_parentNode(), nullptr);
    auto attr = second->getAttributeNode(QStringLiteral("id"));
    ASSERT_TRUE(attr);
    // Takes the attribute off its element first, so that the refusal below comes from its foreign
    // origin and not from its still being in use.
    second->removeAttribute(QStringLiteral("id"));
    EXPECT_THROW(first->setAttributeNode(attr), DOMException);
    EXPECT_EQ(xmltest::dump(first), before);
    // Within one gone document the same moves are taken.
    second->appendChild(loose);
    EXPECT_EQ(loose->get_parentNode(), second);
}

