#include "foundation/xml/DOMNode.h"

#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMImplementation.h"
#include "foundation/xml/DomToXmlParser.h"

void TvyxDOMInterface::raiseNotSupported(const QString& method)
{
    DOMVendorNotSupported(method, QString::fromLatin1(VYX_DOM_VENDOR));
}

// ---------------------------------------------------------------- TvyxDOMNodeBase

TvyxDOMNodeBase::~TvyxDOMNodeBase() = default;

TvyxNodeRef TvyxDOMNodeBase::findNextChild(const TvyxDOMNodeBase*) const
{
    raiseNotSupported(QStringLiteral("findNextChild"));
}

TvyxNodeRef TvyxDOMNodeBase::findPreviousChild(const TvyxDOMNodeBase*) const
{
    raiseNotSupported(QStringLiteral("findPreviousChild"));
}

void TvyxDOMNodeBase::DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent)
{
    if (ownerDocument() != doc)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocAttach: owner different"));
    if (fParentNode)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocAttach: parentNode already set"));
    fParentNode = parent;
}

void TvyxDOMNodeBase::DocDetach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent)
{
    if (ownerDocument() != doc)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocDetach: owner different"));
    if (fParentNode != parent)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocDetach: parentNode different"));
    fParentNode = nullptr;
}

QString TvyxDOMNodeBase::get_nodeValue() const
{
    raiseNotSupported(QStringLiteral("get_nodeValue"));
}

void TvyxDOMNodeBase::set_nodeValue(const QString&)
{
    raiseNotSupported(QStringLiteral("set_nodeValue"));
}

TvyxNodeRef TvyxDOMNodeBase::get_parentNode() const
{
    return fParentNode ? fParentNode->shared_from_this() : nullptr;
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMNodeBase::get_childNodes() const
{
    return std::make_shared<TvyxDOMNodeList>(std::vector<TvyxNodeRef>());
}

TvyxNodeRef TvyxDOMNodeBase::get_firstChild() const
{
    return nullptr;
}

TvyxNodeRef TvyxDOMNodeBase::get_lastChild() const
{
    return nullptr;
}

TvyxNodeRef TvyxDOMNodeBase::get_previousSibling() const
{
    return fParentNode ? fParentNode->findPreviousChild(this) : nullptr;
}

TvyxNodeRef TvyxDOMNodeBase::get_nextSibling() const
{
    return fParentNode ? fParentNode->findNextChild(this) : nullptr;
}

std::shared_ptr<TvyxDOMNamedNodeMap> TvyxDOMNodeBase::get_attributes() const
{
    return nullptr;
}

QString TvyxDOMNodeBase::get_namespaceURI() const
{
    return QString();
}

QString TvyxDOMNodeBase::get_prefix() const
{
    const QString name = get_nodeName();
    const qsizetype colon = name.indexOf(u':');
    return colon > 0 ? name.left(colon) : QString();
}

QString TvyxDOMNodeBase::get_localName() const
{
    const QString name = get_nodeName();
    const qsizetype colon = name.indexOf(u':');
    return colon > 0 ? name.mid(colon + 1) : name;
}

TvyxNodeRef TvyxDOMNodeBase::insertBefore(const TvyxNodeRef&, const TvyxNodeRef&)
{
    raiseNotSupported(QStringLiteral("insertBefore"));
}

TvyxNodeRef TvyxDOMNodeBase::replaceChild(const TvyxNodeRef&, const TvyxNodeRef&)
{
    raiseNotSupported(QStringLiteral("replaceChild"));
}

TvyxNodeRef TvyxDOMNodeBase::removeChild(const TvyxNodeRef&)
{
    raiseNotSupported(QStringLiteral("removeChild"));
}

TvyxNodeRef TvyxDOMNodeBase::appendChild(const TvyxNodeRef&)
{
    raiseNotSupported(QStringLiteral("appendChild"));
}

bool TvyxDOMNodeBase::hasChildNodes() const
{
    return false;
}

TvyxNodeRef TvyxDOMNodeBase::cloneNode(bool)
{
    raiseNotSupported(QStringLiteral("cloneNode"));
}

QString TvyxDOMNodeBase::get_text() const
{
    raiseNotSupported(QStringLiteral("get_text"));
}

void TvyxDOMNodeBase::set_text(const QString&)
{
    raiseNotSupported(QStringLiteral("set_text"));
}

QString TvyxDOMNodeBase::get_xml() const
{
    raiseNotSupported(QStringLiteral("get_xml"));
}

QString TvyxDOMNodeBase::TransformNode(const TvyxNodeRef&) const
{
    raiseNotSupported(QStringLiteral("TransformNode"));
}

void TvyxDOMNodeBase::TransformNode(const TvyxNodeRef&, const TvyxDocumentRef&) const
{
    raiseNotSupported(QStringLiteral("TransformNode"));
}

TvyxNodeRef TvyxDOMNodeBase::selectNode(const QString&) const
{
    raiseNotSupported(QStringLiteral("selectNode"));
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMNodeBase::selectNodes(const QString&) const
{
    raiseNotSupported(QStringLiteral("selectNodes"));
}

QString TvyxDOMNodeBase::lookupNamespaceURI(const QString& prefix) const
{
    if (fParentNode)
        return fParentNode->lookupNamespaceURI(prefix);
    if (prefix == QLatin1String("xml"))
        return QStringLiteral("http://www.w3.org/XML/1998/namespace");
    if (prefix == QLatin1String("xmlns"))
        return QStringLiteral("http://www.w3.org/2000/xmlns/");
    return QString();
}

QString TvyxDOMNodeBase::lookupCurrentNS() const
{
    return lookupNamespaceURI(get_prefix());
}

// ---------------------------------------------------------------- TvyxDOMNode

TvyxDOMNode::TvyxDOMNode(TvyxDOMDocument* ownerDoc, const QString& namespaceURI)
    : fOwnerDocument(ownerDoc), fNamespaceURI(namespaceURI)
{
    if (ownerDoc)
        fPool = ownerDoc->nodePool();
}

TvyxDocumentRef TvyxDOMNode::get_ownerDocument() const
{
    return fPool ? std::static_pointer_cast<TvyxDOMDocument>(fPool->owner().lock()) : nullptr;
}

// ---------------------------------------------------------------- TvyxDOMNodeComplex

TvyxDOMNodeComplex::~TvyxDOMNodeComplex()
{
    // A deep tree is taken apart level by level here rather than by nested
    // destructor calls, which would run out of stack. Children that someone
    // else still holds survive, with their own children, and lose their parent link.
    std::vector<TvyxNodeRef> pending = std::move(fChildren);
    while (!pending.empty()) {
        TvyxNodeRef node = std::move(pending.back());
        pending.pop_back();
        node->fParentNode = nullptr;
        const int type = node->get_nodeType();
        const bool complex = type == ELEMENT_NODE || type == XML_DECL_NODE || type == DOCUMENT_FRAGMENT_NODE;
        if (complex && node.use_count() == 1) {
            auto* inner = static_cast<TvyxDOMNodeComplex*>(node.get());
            for (TvyxNodeRef& child : inner->fChildren)
                pending.push_back(std::move(child));
            inner->fChildren.clear();
        }
    }
}

int TvyxDOMNodeComplex::indexOfChild(const TvyxDOMNodeBase* child) const
{
    // Sibling walks ask for neighbours of the last found child: try there first.
    const size_t n = fChildren.size();
    for (size_t probe : {fIndexHint, fIndexHint + 1, fIndexHint > 0 ? fIndexHint - 1 : n}) {
        if (probe < n && fChildren[probe].get() == child) {
            fIndexHint = probe;
            return int(probe);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (fChildren[i].get() == child) {
            fIndexHint = i;
            return int(i);
        }
    }
    return -1;
}

TvyxNodeRef TvyxDOMNodeComplex::findNextChild(const TvyxDOMNodeBase* child) const
{
    const int i = indexOfChild(child);
    if (i < 0 || size_t(i) + 1 >= fChildren.size())
        return nullptr;
    return fChildren[size_t(i) + 1];
}

TvyxNodeRef TvyxDOMNodeComplex::findPreviousChild(const TvyxDOMNodeBase* child) const
{
    const int i = indexOfChild(child);
    if (i <= 0)
        return nullptr;
    return fChildren[size_t(i) - 1];
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMNodeComplex::get_childNodes() const
{
    return std::make_shared<TvyxDOMNodeList>(
        std::static_pointer_cast<const TvyxDOMNodeComplex>(shared_from_this()));
}

TvyxNodeRef TvyxDOMNodeComplex::get_firstChild() const
{
    return fChildren.empty() ? nullptr : fChildren.front();
}

TvyxNodeRef TvyxDOMNodeComplex::get_lastChild() const
{
    return fChildren.empty() ? nullptr : fChildren.back();
}

TvyxNodeRef TvyxDOMNodeComplex::appendChild(const TvyxNodeRef& child)
{
    if (!child)
        throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: invalid node"));
    if (child->get_nodeType() == ATTRIBUTE_NODE || child->get_nodeType() == DOCUMENT_NODE)
        throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: invalid node type"));
    // Only a node with children can hold this one: the walk up is skipped for
    // leaves, which keeps building deep trees linear.
    const bool mayHoldThis = child.get() == this || child->hasChildNodes();
    for (TvyxDOMNodeBase* p = this; mayHoldThis && p; p = p->fParentNode) {
        if (p == child.get())
            throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: a node can't be its own descendant"));
    }
    // Room first, so that nothing can fail between the attach and the insert.
    if (fChildren.size() == fChildren.capacity())
        fChildren.reserve(fChildren.empty() ? 4 : fChildren.size() * 2);
    child->DocAttach(fOwnerDocument, this);
    fChildren.push_back(child);
    return child;
}

TvyxNodeRef TvyxDOMNodeComplex::removeChild(const TvyxNodeRef& child)
{
    const int i = child ? indexOfChild(child.get()) : -1;
    if (i < 0)
        return nullptr;
    child->DocDetach(fOwnerDocument, this);
    fChildren.erase(fChildren.begin() + i);
    return child;
}

void TvyxDOMNodeComplex::clearChildren()
{
    for (const TvyxNodeRef& child : fChildren)
        child->fParentNode = nullptr;
    fChildren.clear();
}

// ---------------------------------------------------------------- TvyxDOMNodeList

TvyxDOMNodeList::TvyxDOMNodeList(std::shared_ptr<const TvyxDOMNodeComplex> owner) : fOwner(std::move(owner))
{
}

TvyxDOMNodeList::TvyxDOMNodeList(std::vector<TvyxNodeRef> nodes) : fNodeList(std::move(nodes))
{
}

TvyxNodeRef TvyxDOMNodeList::get_item(int index) const
{
    const std::vector<TvyxNodeRef>& list = fOwner ? fOwner->children() : fNodeList;
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)];
}

int TvyxDOMNodeList::get_length() const
{
    return int(fOwner ? fOwner->children().size() : fNodeList.size());
}

void TvyxDOMNodeList::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    const std::vector<TvyxNodeRef>& list = fOwner ? fOwner->children() : fNodeList;
    for (const TvyxNodeRef& node : list)
        out->writeNode(node.get());
}

// ---------------------------------------------------------------- TvyxDOMNamedNodeMap

TvyxDOMNamedNodeMap::TvyxDOMNamedNodeMap(std::shared_ptr<TvyxDOMElement> parent) : fParentNode(std::move(parent))
{
}

TvyxNodeRef TvyxDOMNamedNodeMap::get_item(int index) const
{
    if (index < 0 || index >= fParentNode->attributeCount())
        return nullptr;
    return fParentNode->attributeAt(index);
}

int TvyxDOMNamedNodeMap::get_length() const
{
    return fParentNode->attributeCount();
}

TvyxNodeRef TvyxDOMNamedNodeMap::getNamedItem(const QString& name) const
{
    return fParentNode->getAttributeNode(name);
}

TvyxNodeRef TvyxDOMNamedNodeMap::getNamedItemNS(const QString& namespaceURI, const QString& localName) const
{
    return fParentNode->getAttributeNodeNS(namespaceURI, localName);
}

TvyxNodeRef TvyxDOMNamedNodeMap::setNamedItem(const TvyxNodeRef& arg)
{
    return fParentNode->setAttributeNode(toAttr(arg));
}

TvyxNodeRef TvyxDOMNamedNodeMap::setNamedItemNS(const TvyxNodeRef& arg)
{
    return fParentNode->setAttributeNodeNS(toAttr(arg));
}

TvyxNodeRef TvyxDOMNamedNodeMap::removeNamedItem(const QString& name)
{
    const TvyxAttrRef attr = fParentNode->getAttributeNode(name);
    return attr ? fParentNode->removeAttributeNode(attr) : nullptr;
}

TvyxNodeRef TvyxDOMNamedNodeMap::removeNamedItemNS(const QString& namespaceURI, const QString& localName)
{
    const TvyxAttrRef attr = fParentNode->getAttributeNodeNS(namespaceURI, localName);
    return attr ? fParentNode->removeAttributeNode(attr) : nullptr;
}

TvyxNodeRef TvyxDOMNamedNodeMap::removeItem(const TvyxNodeRef& item)
{
    const TvyxAttrRef attr = toAttr(item);
    return attr ? fParentNode->removeAttributeNode(attr) : nullptr;
}

void TvyxDOMNamedNodeMap::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    for (const TvyxAttrRef& attr : fParentNode->attributeList())
        attr->writeOuterToXml(out);
}

// ---------------------------------------------------------------- casts

TvyxElementRef toElement(const TvyxNodeRef& node)
{
    if (!node)
        return nullptr;
    const int type = node->get_nodeType();
    if (type != ELEMENT_NODE && type != XML_DECL_NODE)
        return nullptr;
    return std::static_pointer_cast<TvyxDOMElement>(node);
}

TvyxAttrRef toAttr(const TvyxNodeRef& node)
{
    if (!node || node->get_nodeType() != ATTRIBUTE_NODE)
        return nullptr;
    return std::static_pointer_cast<TvyxDOMAttr>(node);
}
