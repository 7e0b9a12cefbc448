/*
 * Checks how the XML tree is built, linked, searched, refused and written, on small documents made
 * in memory. A document creates the nodes, which have no parent until appendChild,
 * set_documentElement or setAttributeNode attaches them; most of the refusals tested arise at that
 * step. Results are read back through the node getters or through dump, which writes a tree on one
 * line as name[attributes](children). Refusals are compared by message through failureOf where the
 * wording matters. Each test makes its own document, so none depends on another.
 */
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMImplementation.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

using xmltest::dump;

namespace {

// Turns an expected refusal into text that can be compared. The fixed answer for a call that
// throws nothing makes a missing refusal fail with a readable difference. Only DOMException is
// caught; anything else goes on to the test framework.
QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DOMException& e) {
        return e.Message();
    }
    return QStringLiteral("<no failure>");
}

} // namespace

TEST(XmlDocument, NewDocumentIsEmptyAndVersionCreatesTheDeclaration)
{
    auto doc = GetDOM(QStringLiteral("XML VYX-QOR"))->createDocument();
    EXPECT_FALSE(doc->hasChildNodes());
    EXPECT_EQ(doc->get_childNodes()->get_length(), 0);
    // The two emptiness checks have to come before this line. Once the version and the declaration
    // have been asked for, the document is no longer empty: the declaration is its first child.
    EXPECT_EQ(doc->get_Version(), QStringLiteral("1.0"));
    ASSERT_TRUE(doc->get_xmlDeclNode());
    EXPECT_EQ(doc->get_xmlDeclNode()->get_nodeName(), QStringLiteral("?xml"));
    EXPECT_EQ(doc->get_firstChild(), doc->get_xmlDeclNode());

    doc->set_Encoding(QStringLiteral("UTF-8"));
    EXPECT_EQ(doc->get_Encoding(), QStringLiteral("UTF-8"));
    // An empty encoding removes the attribute from the declaration, rather than leaving
    // encoding="" in it.
    doc->set_Encoding(QString());
    EXPECT_FALSE(doc->get_xmlDeclNode()->hasAttribute(QStringLiteral("encoding")));
}

TEST(XmlDocument, UnknownVendorIsRefused)
{
    EXPECT_THROW(GetDOM(QStringLiteral("MSXML")), DOMException);
}

TEST(XmlDocument, HoldsOneDocumentElementAndOneDeclaration)
{
    auto doc = TvyxDOMDocument::Create();
    auto first = doc->createElement(QStringLiteral("a"));
    doc->appendChild(first);
    // The declaration is appended after the element but ends up before it, as the sibling checks
    // below show. Code that appends must not assume that the new node becomes the last child.
    doc->appendChild(doc->createXmlDclType(QStringLiteral("?xml")));
    EXPECT_EQ(failureOf([&] { doc->appendChild(doc->createElement(QStringLiteral("b"))); }),
              QStringLiteral("TvyxDOMDocument.appendChild: there is already an document element node"));
    EXPECT_EQ(failureOf([&] { doc->appendChild(doc->createXmlDclType(QStringLiteral("?xml"))); }),
              QStringLiteral("TvyxDOMDocument.appendChild: there is already an xml declaration node"));
    // The two refused nodes left no trace: the same element is still in place and the count is
    // still two.
    EXPECT_EQ(doc->get_documentElement(), first);
    EXPECT_EQ(doc->get_childNodes()->get_length(), 2);
    EXPECT_EQ(doc->get_lastChild(), first);
    EXPECT_EQ(first->get_previousSibling(), doc->get_xmlDeclNode());
    EXPECT_EQ(first->get_nextSibling(), nullptr);

    EXPECT_EQ(doc->removeChild(first), first);
    EXPECT_EQ(first->get_parentNode(), nullptr);
    // Removing a node that is not a child answers null, while findNextChild throws for the same
    // node. Callers of removeChild have to look at the result.
    EXPECT_EQ(doc->removeChild(first), nullptr);
    EXPECT_EQ(failureOf([&] { doc->findNextChild(first.get()); }),
              QStringLiteral("TvyxDOMDocument.findNextChild: invalid child node: not a child of document"));
}

TEST(XmlDocument, AttributeLookupIgnoresCaseAndKeepsTheStoredName)
{
    auto doc = TvyxDOMDocument::Create();
    auto e = doc->createElement(QStringLiteral("e"));
    e->setAttribute(QStringLiteral("type"), QStringLiteral("1"));
    e->setAttribute(QStringLiteral("b"), QStringLiteral("2"));
    // "Type" matches the stored "type", so only the value changes. The attribute keeps its first
    // spelling and its place before "b", which gives type=3 and still three attributes.
    e->setAttribute(QStringLiteral("Type"), QStringLiteral("3"));
    e->setAttribute(QStringLiteral("c"), QStringLiteral("4"));
    EXPECT_EQ(dump(e), QStringLiteral("e[type=3,b=2,c=4]"));
    EXPECT_EQ(e->getAttribute(QStringLiteral("TYPE")), QStringLiteral("3"));
    // A missing attribute reads as an empty string, and this comparison doesn't tell null from
    // empty. hasAttribute is the call that tells missing from blank.
    EXPECT_EQ(e->getAttribute(QStringLiteral("missing")), QString());
    EXPECT_FALSE(e->hasAttribute(QStringLiteral("missing")));

    // Attributes in a namespace are not seen by the plain lookup.
    e->setAttributeNS(QStringLiteral("urn:n"), QStringLiteral("n:type"), QStringLiteral("5"));
    EXPECT_EQ(e->getAttributeNS(QStringLiteral("urn:n"), QStringLiteral("type")), QStringLiteral("5"));
    EXPECT_EQ(e->getAttribute(QStringLiteral("type")), QStringLiteral("3"));

    // Removal ignores case as well: "B" takes out "b". Of type, b, c and n:type three remain, and
    // "c" moves up to index 1.
    e->removeAttribute(QStringLiteral("B"));
    auto map = e->get_attributes();
    EXPECT_EQ(map->get_length(), 3);
    EXPECT_EQ(map->get_item(1)->get_nodeName(), QStringLiteral("c"));
    EXPECT_EQ(toAttr(map->getNamedItem(QStringLiteral("C")))->get_ownerElement(), e);
}

TEST(XmlDocument, AttachingANodeThatHasAParentFailsAndChangesNothing)
{
    auto doc = TvyxDOMDocument::Create();
    auto a = doc->createElement(QStringLiteral("a"));
    auto b = doc->createElement(QStringLiteral("b"));
    auto c = doc->createElement(QStringLiteral("c"));
    a->appendChild(c);
    // The refused append must leave both sides as they were: c stays under a, and b gets no
    // half-attached child. To move a node, remove it from its old parent first, as the end of this
    // test does.
    EXPECT_EQ(failureOf([&] { b->appendChild(c); }), QStringLiteral("TvyxDOMNodeBase.DocAttach: parentNode already set"));
    EXPECT_EQ(dump(a), QStringLiteral("a(c)"));
    EXPECT_EQ(dump(b), QStringLiteral("b"));
    EXPECT_EQ(c->get_parentNode(), a);

    // A node of another document and a node into its own subtree are refused too.
    auto other = TvyxDOMDocument::Create();
    EXPECT_EQ(failureOf([&] { a->appendChild(other->createElement(QStringLiteral("x"))); }),
              QStringLiteral("TvyxDOMNodeBase.DocAttach: owner different"));
    // Here a has no parent, so the rule about a parent already set can't be the reason; what
    // forbids it is that c lies below a.
    EXPECT_THROW(c->appendChild(a), DOMException);
    EXPECT_EQ(dump(a), QStringLiteral("a(c)"));

    EXPECT_EQ(a->removeChild(c), c);
    EXPECT_EQ(a->removeChild(c), nullptr);
    b->appendChild(c);
    EXPECT_EQ(dump(b), QStringLiteral("b(c)"));
}

TEST(XmlDocument, SiblingsAndChildListsFollowTheChildren)
{
    auto doc = TvyxDOMDocument::Create();
    auto a = doc->createElement(QStringLiteral("a"));
    for (int i = 0; i < 5; ++i)
        a->appendChild(doc->createElement(QString::number(i)));
    // Fetched once, before the removal, so the later checks show that the same list object follows
    // the children.
    auto list = a->get_childNodes();
    QString forward;
    for (TvyxNodeRef n = a->get_firstChild(); n; n = n->get_nextSibling())
        forward += n->get_nodeName();
    QString backward;
    for (TvyxNodeRef n = a->get_lastChild(); n; n = n->get_previousSibling())
        backward += n->get_nodeName();
    EXPECT_EQ(forward, QStringLiteral("01234"));
    EXPECT_EQ(backward, QStringLiteral("43210"));
    // Takes out the element "2". The list then holds 0, 1, 3, 4, so index 2 answers "3", and an
    // index past the end answers null instead of throwing.
    a->removeChild(list->get_item(2));
    EXPECT_EQ(list->get_length(), 4); // the list is live
    EXPECT_EQ(list->get_item(2)->get_nodeName(), QStringLiteral("3"));
    EXPECT_EQ(list->get_item(9), nullptr);
}

TEST(XmlDocument, NodeKindsAnswerTheirTypeAndName)
{
    auto doc = TvyxDOMDocument::Create();
    // The numbers are the nodeType values of the DOM standard. The XML declaration has no type
    // there and answers 0; the document answers an empty name.
    struct Case {
        TvyxNodeRef node;
        int type;
        const char* name;
    } cases[] = {
        {doc->createElement(QStringLiteral("p:e")), 1, "p:e"},
        {doc->createAttribute(QStringLiteral("at")), 2, "at"},
        {doc->createTextNode(QStringLiteral("t")), 3, "#Text"},
        {doc->createCDATASection(QStringLiteral("t")), 4, "#CDATA"},
        {doc->createEntityReference(QStringLiteral("ent")), 5, "ent"},
        {doc->createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("d")), 7, "pi"},
        {doc->createComment(QStringLiteral("c")), 8, "#Comment"},
        {doc, 9, ""},
        {doc->createDocumentFragment(), 11, "#Fragment"},
        {doc->createXmlDclType(QStringLiteral("?xml")), 0, "?xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->get_nodeType(), c.type) << c.name;
        EXPECT_EQ(c.node->get_nodeName(), QString::fromLatin1(c.name));
        // This holds for the document's own row too: it answers itself as its owner, where the DOM
        // standard has null.
        EXPECT_EQ(c.node->get_ownerDocument(), doc);
    }
    // The name is split at the colon even though the element was made without a namespace. A name
    // without a colon has an empty prefix and is its own local name.
    EXPECT_EQ(cases[0].node->get_prefix(), QStringLiteral("p"));
    EXPECT_EQ(cases[0].node->get_localName(), QStringLiteral("e"));
    EXPECT_EQ(cases[1].node->get_prefix(), QString());
    EXPECT_EQ(cases[1].node->get_localName(), QStringLiteral("at"));
    EXPECT_EQ(cases[2].node->get_attributes(), nullptr);
}

TEST(XmlDocument, UnsupportedOperationsNameThemselvesAndTheVendor)
{
    auto doc = TvyxDOMDocument::Create();
    auto a = doc->createElement(QStringLiteral("a"));
    // The message carries the operation and the vendor, so both are part of what callers may see.
    // For set_validate it also includes the refused argument.
    EXPECT_EQ(failureOf([&] { a->replaceChild(doc->createElement(QStringLiteral("b")), nullptr); }),
              QStringLiteral("Property or Method \"replaceChild\" is not supported by DOM Vendor \"XML VYX-QOR\""));
    EXPECT_THROW(a->cloneNode(true), DOMException);
    EXPECT_THROW(doc->getElementsByTagName(QStringLiteral("a")), DOMException);
    EXPECT_EQ(failureOf([&] { doc->set_validate(true); }),
              QStringLiteral("Property or Method \"set_validate(True)\" is not supported by DOM Vendor \"XML VYX-QOR\""));
    // Switching validation off is accepted, since it asks for nothing that is unsupported; only
    // true is refused.
    doc->set_validate(false);
    EXPECT_THROW(doc->createTextNode(QStringLiteral("t"))->appendChild(a), DOMException);
}

TEST(XmlDocument, XmlOfAnElementIsItsChildrenAndOfADocumentStartsWithTheDeclaration)
{
    auto doc = TvyxDOMDocument::Create();
    auto r = doc->createElement(QStringLiteral("r"));
    doc->set_documentElement(r);
    // For an element, get_xml gives the content without the element's own tags, so one without
    // children gives an empty string.
    EXPECT_EQ(r->get_xml(), QString());
    auto c = doc->createElement(QStringLiteral("c"));
    r->appendChild(c);
    c->appendChild(doc->createTextNode(QStringLiteral("x")));
    r->appendChild(doc->createElement(QStringLiteral("d")));
    // Each child of r ends with a line break, but c, which holds only text, stays on one line, so
    // no white space gets into its value.
    EXPECT_EQ(r->get_xml(), QStringLiteral("<c>x</c>\n<d/>\n"));
    // No declaration was added by hand, yet the document's text starts with one. Unlike an
    // element, the document also writes the tags of its root.
    EXPECT_TRUE(doc->get_xml().startsWith(QStringLiteral("<?xml version=\"1.0\"?>\n<r>\n")));
}

TEST(XmlDocument, ElementInANamespaceDeclaresItWhereItIsNotInScope)
{
    auto doc = TvyxDOMDocument::Create();
    auto env = doc->createElementNS(QStringLiteral("urn:s"), QStringLiteral("s:Envelope"));
    // Declares the prefix by hand on the root. Body uses the same prefix and namespace and
    // therefore needs no declaration, whereas Call brings in urn:x and gets its own xmlns in the
    // dump below.
    env->setAttribute(QStringLiteral("xmlns:s"), QStringLiteral("urn:s"));
    doc->set_documentElement(env);
    auto body = doc->createElementNS(QStringLiteral("urn:s"), QStringLiteral("s:Body"));
    env->appendChild(body);
    auto call = doc->createElementNS(QStringLiteral("urn:x"), QStringLiteral("Call"));
    body->appendChild(call);
    auto plain = doc->createElement(QStringLiteral("Arg"));
    call->appendChild(plain);
    EXPECT_EQ(dump(env), QStringLiteral("s:Envelope[xmlns:s=urn:s](s:Body(Call[xmlns=urn:x](Arg)))"));
    // Arg was created without a namespace and declares none, but looking up the empty prefix
    // climbs to Call and finds urn:x. The "xml" prefix is answered although no element declares
    // it.
    EXPECT_EQ(plain->lookupNamespaceURI(QString()), QStringLiteral("urn:x"));
    EXPECT_EQ(plain->lookupNamespaceURI(QStringLiteral("xml")), QStringLiteral("http://www.w3.org/XML/1998/namespace"));
    EXPECT_EQ(body->lookupCurrentNS(), QStringLiteral("urn:s"));

    // At body the prefix "s" already stands for urn:s, so an attribute that binds it to urn:other
    // contradicts the scope. It is refused, and body keeps no attribute.
    auto attr = doc->createAttributeNS(QStringLiteral("urn:other"), QStringLiteral("s:bad"));
    EXPECT_EQ(failureOf([&] { body->setAttributeNode(attr); }), QStringLiteral("TvyxDOMAttr.DocAttach: Namespace error."));
    EXPECT_EQ(body->attributeCount(), 0);
}

TEST(XmlDocument, NodeCannotBecomeItsOwnDescendant)
{
    auto doc = TvyxDOMDocument::Create();
    TvyxElementRef a = doc->createElement(QStringLiteral("a"));
    TvyxElementRef b = doc->createElement(QStringLiteral("b"));
    a->appendChild(b);
    const QString refused = QStringLiteral("TvyxDOMNodeComplex.appendChild: a node can't be its own descendant");
    // The shortest cycle: a node appended to itself.
    EXPECT_EQ(failureOf([&] { a->appendChild(a); }), refused);
    a->removeChild(b);
    b->appendChild(doc->createElement(QStringLiteral("c")));
    TvyxNodeRef c = b->get_firstChild();
    a->appendChild(b);
    // b holds c: appending b below c would make a cycle.
    a->removeChild(b);
    // b was taken out of a first, so it has no parent and only the cycle rule can refuse it. The
    // exact message proves that this rule answered, not the one about a parent already set.
    EXPECT_EQ(failureOf([&] { std::dynamic_pointer_cast<TvyxDOMNodeComplex>(c)->appendChild(b); }), refused);
}
