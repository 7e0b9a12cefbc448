/*
 * Keeps an XML document as two slots, the declaration and the root element, and presents them as
 * an ordered child list. Nodes are made through the create methods on the document's pool and
 * enter the tree through the slot setters, which attach the new node and detach the old one.
 * Loading and saving hand the document to a reader or writer made for that one call. These paths
 * need a shared reference to the document itself, so it has to be owned by a shared_ptr, as Create
 * arranges.
 */
#include "foundation/xml/DOMDocument.h"

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMImplementation.h"
#include "foundation/xml/DomToXmlParser.h"
#include "foundation/xml/XmlToDomParser.h"

#include <QBuffer>
#include <QIODevice>

TvyxDocumentRef TvyxDOMDocument::Create(std::shared_ptr<TvyxDOMImplementation> impl)
{
    return std::make_shared<TvyxDOMDocument>(std::move(impl));
}

// The pool gets a plain pointer here because no shared_ptr owns the document yet during
// construction; bindPool supplies the weak reference later.
TvyxDOMDocument::TvyxDOMDocument(std::shared_ptr<TvyxDOMImplementation> impl)
    : fWrapperDOMImpl(std::move(impl)), fPool(new TvyxNodePool)
{
    fPool->setDocument(this);
}

TvyxDOMDocument::~TvyxDOMDocument()
{
    {
        // The tree goes at once: the memory of what goes is not handed out
        // again (it is freed with the pool), and nodes still held elsewhere
        // keep the pool until they go.
        TvyxNodePool::Scope scope(fPool, true);
        // A use count of 1 means that this slot is the only holder, so the element ends at the
        // reset below. A higher count means that it outlives the document and needs holdSelf
        // first.
        if (fDocumentElement) {
            if (fDocumentElement.use_count() != 1)
                holdSelf(fDocumentElement);
            // The parent link is cleared because a surviving element would otherwise point to a
            // destroyed document.
            fDocumentElement->fParentNode = nullptr;
        }
        if (fXmlDeclNode) {
            if (fXmlDeclNode.use_count() != 1)
                holdSelf(fXmlDeclNode);
            fXmlDeclNode->fParentNode = nullptr;
        }
        fDocumentElement.reset();
        fXmlDeclNode.reset();
    }
    // The release comes after the inner block, so that both slots are empty and the scope on the
    // pool has ended before the document gives the pool up.
    fPool->release();
}

// Gives the pool a weak reference to the document, which does not keep the document alive. While
// no shared_ptr owns the document the reference is expired; fPoolBound then stays false, so a
// later call can still bind.
void TvyxDOMDocument::bindPool()
{
    std::weak_ptr<TvyxDOMNodeBase> self = weak_from_this();
    if (self.expired())
        return;
    fPool->setOwner(std::move(self));
    fPoolBound = true;
}

// shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the document, whereas selfRef
// returns null in that case.
TvyxDocumentRef TvyxDOMDocument::get_ownerDocument() const
{
    return std::const_pointer_cast<TvyxDOMDocument>(shared_from_this());
}

TvyxNodeRef TvyxDOMDocument::selfRef() const
{
    return std::const_pointer_cast<TvyxDOMDocument>(weak_from_this().lock());
}

// Finds the owning reference for a plain pointer by comparing it with the two slots. The null test
// matters because an empty slot also yields a null pointer and would otherwise match.
TvyxNodeRef TvyxDOMDocument::refOfChild(const TvyxDOMNodeBase* child) const
{
    if (child && child == fDocumentElement.get())
        return fDocumentElement;
    if (child && child == fXmlDeclNode.get())
        return fXmlDeclNode;
    return nullptr;
}

// ---------------------------------------------------------------- creation

TvyxElementRef TvyxDOMDocument::createElement(const QString& tagName)
{
    return made(makeNode<TvyxDOMElement>(this, QString(), tagName));
}

TvyxElementRef TvyxDOMDocument::createElementNS(const QString& namespaceURI, const QString& qualifiedName)
{
    return made(makeNode<TvyxDOMElement>(this, namespaceURI, qualifiedName));
}

TvyxAttrRef TvyxDOMDocument::createAttribute(const QString& name)
{
    return makeNode<TvyxDOMAttr>(this, QString(), name);
}

TvyxAttrRef TvyxDOMDocument::createAttributeNS(const QString& namespaceURI, const QString& qualifiedName)
{
    return makeNode<TvyxDOMAttr>(this, namespaceURI, qualifiedName);
}

std::shared_ptr<TvyxDOMText> TvyxDOMDocument::createTextNode(const QString& data)
{
    return makeNode<TvyxDOMText>(this, data);
}

std::shared_ptr<TvyxDOMComment> TvyxDOMDocument::createComment(const QString& data)
{
    return makeNode<TvyxDOMComment>(this, data);
}

std::shared_ptr<TvyxDOMCDATASection> TvyxDOMDocument::createCDATASection(const QString& data)
{
    return makeNode<TvyxDOMCDATASection>(this, data);
}

std::shared_ptr<TvyxDOMProcessingInstruction> TvyxDOMDocument::createProcessingInstruction(const QString& target,
                                                                                          const QString& data)
{
    return makeNode<TvyxDOMProcessingInstruction>(this, target, data);
}

std::shared_ptr<TvyxDOMEntityReference> TvyxDOMDocument::createEntityReference(const QString& name)
{
    return makeNode<TvyxDOMEntityReference>(this, name);
}

std::shared_ptr<TvyxDOMDocumentFragment> TvyxDOMDocument::createDocumentFragment()
{
    return made(makeNode<TvyxDOMDocumentFragment>(this));
}

std::shared_ptr<TvyxDOMxmlDclType> TvyxDOMDocument::createXmlDclType(const QString& name)
{
    return made(makeNode<TvyxDOMxmlDclType>(this, name));
}

// ---------------------------------------------------------------- slots

void TvyxDOMDocument::set_documentElement(const TvyxElementRef& element)
{
    if (element == fDocumentElement)
        return;
    // The new element is attached first, so if DocAttach throws, the old one is still in its slot
    // and attached.
    if (element)
        element->DocAttach(this, this);
    if (fDocumentElement) {
        // The slot still owns the old element during both calls and is overwritten only at the
        // end, so the element cannot go away in the middle of its own detaching.
        holdSelf(fDocumentElement);
        fDocumentElement->DocDetach(this, this);
    }
    fDocumentElement = element;
}

// Follows the same order as set_documentElement: attach the new node, detach the old one, then
// overwrite the slot.
void TvyxDOMDocument::set_xmlDeclNode(const std::shared_ptr<TvyxDOMxmlDclType>& node)
{
    if (node == fXmlDeclNode)
        return;
    if (node)
        node->DocAttach(this, this);
    if (fXmlDeclNode) {
        holdSelf(fXmlDeclNode);
        fXmlDeclNode->DocDetach(this, this);
    }
    fXmlDeclNode = node;
}

// Creates the declaration with version "1.0" on first use and returns the existing one afterwards.
// The new node goes through set_xmlDeclNode, so it is attached like one supplied by a caller.
std::shared_ptr<TvyxDOMxmlDclType> TvyxDOMDocument::get_xmlDeclNodeForced()
{
    if (!fXmlDeclNode) {
        auto decl = createXmlDclType(QStringLiteral("?xml"));
        decl->setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        set_xmlDeclNode(decl);
    }
    return fXmlDeclNode;
}

// The list is built from the slots as they are now; replacing a slot later does not change a list
// already returned.
std::shared_ptr<TvyxDOMNodeList> TvyxDOMDocument::get_childNodes() const
{
    std::vector<TvyxNodeRef> nodes;
    if (fXmlDeclNode)
        nodes.push_back(fXmlDeclNode);
    if (fDocumentElement)
        nodes.push_back(fDocumentElement);
    return std::make_shared<TvyxDOMNodeList>(std::move(nodes));
}

// The declaration comes before the root whichever was added first; get_lastChild tests the slots
// in the reverse order.
TvyxNodeRef TvyxDOMDocument::get_firstChild() const
{
    if (fXmlDeclNode)
        return fXmlDeclNode;
    return fDocumentElement;
}

TvyxNodeRef TvyxDOMDocument::get_lastChild() const
{
    if (fDocumentElement)
        return fDocumentElement;
    return fXmlDeclNode;
}

bool TvyxDOMDocument::hasChildNodes() const
{
    return fXmlDeclNode || fDocumentElement;
}

// Null means that the child is the last one, or that it is the declaration and there is no root. A
// null or foreign child raises instead, so the two cases cannot be confused.
TvyxNodeRef TvyxDOMDocument::findNextChild(const TvyxDOMNodeBase* child) const
{
    if (child && child == fXmlDeclNode.get())
        return fDocumentElement;
    if (child && child == fDocumentElement.get())
        return nullptr;
    throw DOMException(QStringLiteral("TvyxDOMDocument.findNextChild: invalid child node: not a child of document"));
}

TvyxNodeRef TvyxDOMDocument::findPreviousChild(const TvyxDOMNodeBase* child) const
{
    if (child && child == fDocumentElement.get())
        return fXmlDeclNode;
    if (child && child == fXmlDeclNode.get())
        return nullptr;
    throw DOMException(
        QStringLiteral("TvyxDOMDocument.findPreviousChild: invalid child node: not a child of document"));
}

// Fills an empty slot only. A second declaration or root raises here, whereas the slot setters
// replace what they find.
TvyxNodeRef TvyxDOMDocument::appendChild(const TvyxNodeRef& child)
{
    if (child && child->get_nodeType() == XML_DECL_NODE) {
        if (fXmlDeclNode)
            throw DOMException(QStringLiteral("TvyxDOMDocument.appendChild: there is already an xml declaration node"));
        // The node type tested above is what justifies the static cast, so a class that reports
        // XML_DECL_NODE must really derive from TvyxDOMxmlDclType. The same holds for ELEMENT_NODE
        // and TvyxDOMElement below.
        set_xmlDeclNode(std::static_pointer_cast<TvyxDOMxmlDclType>(child));
        return child;
    }
    if (!child || child->get_nodeType() != ELEMENT_NODE)
        throw DOMException(QStringLiteral("TvyxDOMDocument.appendChild: invalid node type"));
    if (fDocumentElement)
        throw DOMException(QStringLiteral("TvyxDOMDocument.appendChild: there is already an document element node"));
    set_documentElement(std::static_pointer_cast<TvyxDOMElement>(child));
    return child;
}

// Returns the removed node, which the caller's reference keeps alive once the slot is empty. A
// node that is not a child gives null, not an exception as in findNextChild.
TvyxNodeRef TvyxDOMDocument::removeChild(const TvyxNodeRef& child)
{
    if (!child)
        return nullptr;
    if (child == fXmlDeclNode) {
        set_xmlDeclNode(nullptr);
        return child;
    }
    if (child == fDocumentElement) {
        set_documentElement(nullptr);
        return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------- declaration

QString TvyxDOMDocument::get_Encoding()
{
    // Reading has a side effect: a document without a declaration gets one here, and hasChildNodes
    // is true from then on. The getters for standalone and version do the same.
    return get_xmlDeclNodeForced()->getAttribute(QStringLiteral("encoding"));
}

QString TvyxDOMDocument::get_Standalone()
{
    return get_xmlDeclNodeForced()->getAttribute(QStringLiteral("standalone"));
}

QString TvyxDOMDocument::get_Version()
{
    return get_xmlDeclNodeForced()->getAttribute(QStringLiteral("version"));
}

void TvyxDOMDocument::set_Encoding(const QString& value)
{
    // An empty value removes the attribute instead of storing it empty. The declaration is created
    // even then, if there was none.
    if (value.isEmpty())
        get_xmlDeclNodeForced()->removeAttribute(QStringLiteral("encoding"));
    else
        get_xmlDeclNodeForced()->setAttribute(QStringLiteral("encoding"), value);
}

void TvyxDOMDocument::set_Standalone(const QString& value)
{
    if (value.isEmpty())
        get_xmlDeclNodeForced()->removeAttribute(QStringLiteral("standalone"));
    else
        get_xmlDeclNodeForced()->setAttribute(QStringLiteral("standalone"), value);
}

// Unlike the two setters above, an empty value is stored as it is and does not remove the
// attribute.
void TvyxDOMDocument::set_Version(const QString& value)
{
    get_xmlDeclNodeForced()->setAttribute(QStringLiteral("version"), value);
}

// ---------------------------------------------------------------- load and save

QString TvyxDOMDocument::get_xml() const
{
    // The cast is needed because this method is const, so shared_from_this yields a reference to a
    // const document, while the writer is given a non-const one.
    TvyxDomToXmlParser writer;
    return writer.writeToString(std::const_pointer_cast<TvyxDOMDocument>(shared_from_this()));
}

bool TvyxDOMDocument::loadxml(const QString& text)
{
    TvyxXmlToDomParser reader;
    // The reader fills this same document and is handed fParseError, so the member concerns the
    // latest load, whichever of the three load methods ran it.
    return reader.writeFromString(shared_from_this(), text, fParseError);
}

bool TvyxDOMDocument::loadFromStream(QIODevice* stream)
{
    TvyxXmlToDomParser reader;
    return reader.writeFromStream(shared_from_this(), stream, fParseError);
}

bool TvyxDOMDocument::loadFromBytes(const QByteArray& bytes)
{
    TvyxXmlToDomParser reader;
    return reader.writeFromBytes(shared_from_this(), bytes, fParseError);
}

void TvyxDOMDocument::saveToStream(QIODevice* stream) const
{
    TvyxDomToXmlParser writer;
    writer.writeToStream(std::const_pointer_cast<TvyxDOMDocument>(shared_from_this()), stream);
}

QByteArray TvyxDOMDocument::saveToBytes() const
{
    TvyxDomToXmlParser writer;
    return writer.writeToBytes(std::const_pointer_cast<TvyxDOMDocument>(shared_from_this()));
}

// ---------------------------------------------------------------- options and stubs

void TvyxDOMDocument::set_async(bool value)
{
    // False is accepted without effect, so callers that switch the option off explicitly keep
    // working; only true raises. The next two setters behave alike.
    if (value)
        raiseNotSupported(QStringLiteral("set_async(True)"));
}

void TvyxDOMDocument::set_resolveExternals(bool value)
{
    if (value)
        raiseNotSupported(QStringLiteral("set_resolveExternals(True)"));
}

void TvyxDOMDocument::set_validate(bool value)
{
    if (value)
        raiseNotSupported(QStringLiteral("set_validate(True)"));
}

// From here to the end each method raises whatever its arguments are, so a caller never gets a
// null or an empty list that could pass for "nothing found".
TvyxNodeRef TvyxDOMDocument::get_doctype() const
{
    raiseNotSupported(QStringLiteral("get_doctype"));
}

TvyxElementRef TvyxDOMDocument::getElementById(const QString&) const
{
    raiseNotSupported(QStringLiteral("getElementById"));
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMDocument::getElementsByTagName(const QString&) const
{
    raiseNotSupported(QStringLiteral("getElementsByTagName"));
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMDocument::getElementsByTagNameNS(const QString&, const QString&) const
{
    raiseNotSupported(QStringLiteral("getElementsByTagNameNS"));
}

TvyxNodeRef TvyxDOMDocument::importNode(const TvyxNodeRef&, bool)
{
    raiseNotSupported(QStringLiteral("importNode"));
}

bool TvyxDOMDocument::load(const QString&)
{
    raiseNotSupported(QStringLiteral("load(object)"));
}

void TvyxDOMDocument::save(const QString&)
{
    raiseNotSupported(QStringLiteral("save(object)"));
}
