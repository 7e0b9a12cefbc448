/*
 * Gives nodes their default behaviour, keeps child lists in pool memory and offers list and map
 * views over children and attributes. A parent owns its children through shared references, while
 * a child points back with a plain pointer, so a node finds a reference to itself by asking its
 * parent's list, or the pool when it has no parent. Attaching checks the document and the old
 * parent before the list changes; removing cuts the link before the slot goes. Code that drops a
 * reference to a child must first clear that child's parent link, or the link would dangle.
 */
#include "foundation/xml/DOMNode.h"

#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMImplementation.h"
#include "foundation/xml/DomToXmlParser.h"

#include <stdexcept>

// Does not return, since DOMVendorNotSupported throws; the defaults below that owe a result can
// therefore end in this call.
void TvyxDOMInterface::raiseNotSupported(const QString& method)
{
    DOMVendorNotSupported(method, QString::fromLatin1(VYX_DOM_VENDOR));
}

// ---------------------------------------------------------------- TvyxDOMNodeBase

TvyxNodeRef TvyxDOMNodeBase::findNextChild(const TvyxDOMNodeBase*) const
{
    raiseNotSupported(QStringLiteral("findNextChild"));
}

TvyxNodeRef TvyxDOMNodeBase::findPreviousChild(const TvyxDOMNodeBase*) const
{
    raiseNotSupported(QStringLiteral("findPreviousChild"));
}

// All checks come before the link is set, so a refused attach leaves the node as it was. The
// caller puts the node in its list afterwards.
void TvyxDOMNodeBase::DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent)
{
    if (ownerDocument() != doc)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocAttach: owner different"));
    if (!doc && parent) {
        // Nodes held after their documents went all answer no document: the
        // memory they were made in tells them apart, and a node never moves
        // into a tree made in other memory.
        const auto* self = dynamic_cast<const TvyxDOMNode*>(this);
        // A node that is not a TvyxDOMNode has no pool to compare and is refused as well.
        const auto* owner = dynamic_cast<const TvyxDOMNode*>(parent);
        if (!self || !owner || self->nodePool() != owner->nodePool())
            throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocAttach: owner different"));
    }
    // Keeps a node out of two child lists at once: it must be detached from its old parent before
    // it can be attached elsewhere.
    if (fParentNode)
        throw DOMException(QStringLiteral("TvyxDOMNodeBase.DocAttach: parentNode already set"));
    fParentNode = parent;
}

// The caller names the parent it believes the node has; a mismatch throws with the link untouched.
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

// The stored parent is a plain pointer, so the owning reference has to come from the parent's own
// selfRef, which may answer nullptr even though a parent is set.
TvyxNodeRef TvyxDOMNodeBase::get_parentNode() const
{
    return fParentNode ? fParentNode->selfRef() : nullptr;
}

// The node stores no reference to itself; the one in its parent's list is copied. Without a parent
// there is none to find here.
TvyxNodeRef TvyxDOMNodeBase::selfRef() const
{
    return fParentNode ? fParentNode->refOfChild(this) : nullptr;
}

// For callers that cannot go on without an owning reference: throws the same exception as
// shared_from_this() on an unowned object.
TvyxNodeRef TvyxDOMNodeBase::requireSelf() const
{
    TvyxNodeRef self = selfRef();
    if (!self)
        throw std::bad_weak_ptr();
    return self;
}

TvyxNodeRef TvyxDOMNodeBase::refOfChild(const TvyxDOMNodeBase*) const
{
    return nullptr;
}

// An empty list rather than nullptr, so callers can loop over the result without a check.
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

// The colon must stand after at least one character: "a:b" gives "a", while "b" and ":b" have no
// prefix.
QString TvyxDOMNodeBase::get_prefix() const
{
    const QString name = get_nodeName();
    const qsizetype colon = name.indexOf(u':');
    return colon > 0 ? name.left(colon) : QString();
}

// Splits at the same first colon as get_prefix, so the two agree: "a:b:c" gives "a" and "b:c", and
// ":b" stays whole.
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

// Climbs one parent at a time by virtual call, so an override on the way up can answer first. Only
// a node without a parent reaches the two built-in prefixes; another prefix ends there as a null
// string.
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

// A name without a prefix looks up the empty prefix.
QString TvyxDOMNodeBase::lookupCurrentNS() const
{
    return lookupNamespaceURI(get_prefix());
}

// ---------------------------------------------------------------- TvyxDOMNode

namespace {

// Keeps the names (and attribute slots) of nodes made outside any document;
// it is never released.
TvyxNodePool* detachedPool()
{
    // Held by pointer so that no destructor runs at program exit, when static objects may still
    // hold such nodes.
    static TvyxNodePool* const pool = new TvyxNodePool;
    return pool;
}

} // namespace

// The second initializer reads fPool, so fPool must be declared before fNamespaceURI in the class.
// Nodes made without a document share one pool, which lets them pass the pool check in DocAttach
// with each other.
TvyxDOMNode::TvyxDOMNode(TvyxDOMDocument* ownerDoc, const QString& namespaceURI)
    : fPool(ownerDoc ? ownerDoc->nodePool() : detachedPool()),
      fNamespaceURI(fPool->intern(namespaceURI))
{
}

// The pool refers to its document weakly, so a node that outlives the document gets nullptr here.
// The cast is unchecked: a pool's owner must be a TvyxDOMDocument.
TvyxDocumentRef TvyxDOMNode::get_ownerDocument() const
{
    return fPool ? std::static_pointer_cast<TvyxDOMDocument>(fPool->owner().lock()) : nullptr;
}

// ---------------------------------------------------------------- TvyxDOMNodeComplex

const TvyxNodeRef& TvyxChildList::at(size_t i) const
{
    if (i >= fSize)
        throw std::out_of_range("TvyxChildList::at");
    return fData[i];
}

// Moves the references into a larger block; capacity must be at least the current size. The new
// block is allocated first, so a failing allocation leaves the list unchanged.
void TvyxDOMNodeComplex::growChildren(quint32 capacity)
{
    TvyxChildList& list = fChildren;
    auto* data = static_cast<TvyxNodeRef*>(fPool->allocate(capacity * sizeof(TvyxNodeRef)));
    for (quint32 i = 0; i < list.fSize; ++i) {
        new (data + i) TvyxNodeRef(std::move(list.fData[i]));
        list.fData[i].~TvyxNodeRef();
    }
    // The pool is told the size of the block it gets back, so this must run before fCapacity takes
    // the new value.
    if (list.fData)
        fPool->deallocate(list.fData, list.fCapacity * sizeof(TvyxNodeRef));
    list.fData = data;
    list.fCapacity = capacity;
}

// The index must be within the list. Later references shift down by one and the emptied last slot
// is destroyed: erasing index 1 of A B C D leaves A C D with the capacity unchanged.
void TvyxDOMNodeComplex::eraseChild(size_t index)
{
    TvyxChildList& list = fChildren;
    for (size_t i = index; i + 1 < list.fSize; ++i)
        list.fData[i] = std::move(list.fData[i + 1]);
    list.fData[list.fSize - 1].~TvyxNodeRef();
    --list.fSize;
}

// Gives back the block without destroying references, so the slots must already be destroyed or
// moved out.
void TvyxDOMNodeComplex::freeChildRoom()
{
    if (fChildren.fData)
        fPool->deallocate(fChildren.fData, fChildren.fCapacity * sizeof(TvyxNodeRef));
    fChildren.fData = nullptr;
    fChildren.fSize = fChildren.fCapacity = 0;
}

void TvyxDOMNodeComplex::dropChildren()
{
    // A deep tree is taken apart level by level here rather than by nested
    // destructor calls, which would run out of stack: a child that goes with
    // this node hands its own children to this loop first. Children that
    // someone else still holds survive, with their own children, and lose
    // their parent link.
    // Whether a child that goes with this node has children of its own: the
    // first such child settles it (in a read tree, mostly the first child).
    bool nested = false;
    // A count of 1 means this list holds the only reference. fHasChildList has to be tested first,
    // because it is what makes the cast valid.
    for (const TvyxNodeRef& child : fChildren) {
        if (child.use_count() == 1 && child->fHasChildList
            && static_cast<const TvyxDOMNodeComplex&>(*child).hasChildNodes()) {
            nested = true;
            break;
        }
    }
    if (nested) {
        // Each level is a list of children taken from a node that went, with
        // the pool its room came from.
        struct Level {
            TvyxNodeRef* data;
            quint32 size;
            quint32 capacity;
            TvyxNodePool* pool;
            quint32 next;
        };
        std::vector<Level> levels;
        levels.push_back(Level{fChildren.fData, fChildren.fSize, fChildren.fCapacity, fPool, 0});
        // The room now belongs to the level, so this node must forget it or it would be freed
        // twice.
        fChildren.fData = nullptr;
        fChildren.fSize = fChildren.fCapacity = 0;
        // The top level is worked on first. For children a and b, where a holds a1, the stack
        // starts as [a b]; taking a pushes [a1], which is used up and popped before b is taken.
        // Depth costs entries in the vector instead of stack frames.
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next == level.size) {
                // Copied because pop_back destroys the entry that level refers to.
                const Level done = level;
                levels.pop_back();
                // Every reference of the list was moved out: nothing is left to release.
                done.pool->deallocate(done.data, done.capacity * sizeof(TvyxNodeRef));
                continue;
            }
            TvyxNodeRef node = std::move(level.data[level.next++]);
            // Cleared before the count is looked at, so a survivor never points at a parent that
            // is going away.
            node->fParentNode = nullptr;
            // The reference was moved out of the slot, so a count other than 1 means someone
            // outside the tree holds the node. It keeps its children and is not taken apart.
            if (node.use_count() != 1) {
                holdSelf(node);
                continue;
            }
            if (!node->fHasChildList)
                continue;
            auto* inner = static_cast<TvyxDOMNodeComplex*>(node.get());
            TvyxChildList& list = inner->fChildren;
            if (!list.fData)
                continue;
            // The pool pointer must be read while the node still exists, as the reset below
            // destroys it.
            const Level taken{list.fData, list.fSize, list.fCapacity, inner->fPool, 0};
            list.fData = nullptr;
            list.fSize = list.fCapacity = 0;
            // With its list already emptied, the node's destructor finds no children and cannot
            // recurse.
            node.reset();
            // May move the vector's storage, after which level is no longer valid; the loop
            // fetches it anew.
            levels.push_back(taken);
        }
        return;
    }
    // No child that goes here has children, so destroying them in place does not nest.
    for (quint32 i = 0; i < fChildren.fSize; ++i) {
        TvyxNodeRef& child = fChildren.fData[i];
        child->fParentNode = nullptr;
        if (child.use_count() != 1)
            holdSelf(child);
        child.~TvyxNodeRef();
    }
    // The slots were destroyed by hand above, so only the raw block remains to be given back.
    fChildren.fSize = 0;
    freeChildRoom();
}

// Answers -1 for a node that is not in the list. The remembered position is only a guess: each
// probe is checked against the bounds and the pointer, so it may be stale after an insert or
// erase.
int TvyxDOMNodeComplex::indexOfChild(const TvyxDOMNodeBase* child) const
{
    // Sibling walks ask for neighbours of the last found child: try there first.
    const size_t n = fChildren.size();
    const size_t hint = fIndexHint;
    // With the hint at 5 a forward walk finds its child at 6 on the second probe, a backward one
    // at 4 on the third. At hint 0 the third probe is n, which the bounds check rejects.
    for (size_t probe : {hint, hint + 1, hint > 0 ? hint - 1 : n}) {
        if (probe < n && fChildren[probe].get() == child) {
            fIndexHint = quint32(probe);
            return int(probe);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (fChildren[i].get() == child) {
            fIndexHint = quint32(i);
            return int(i);
        }
    }
    return -1;
}

// The step by which a child's plain pointer becomes an owning reference.
TvyxNodeRef TvyxDOMNodeComplex::refOfChild(const TvyxDOMNodeBase* child) const
{
    const int i = indexOfChild(child);
    return i < 0 ? nullptr : fChildren[size_t(i)];
}

// The parent's list is asked first; the reference kept in the pool serves a node without a parent
// or one its parent does not list. Slot 0 means that none was kept.
TvyxNodeRef TvyxDOMNodeComplex::selfRef() const
{
    if (fParentNode) {
        if (TvyxNodeRef self = fParentNode->refOfChild(this))
            return self;
    }
    return fSelfSlot ? fPool->keptSelf(fSelfSlot) : nullptr;
}

// Keeps at most one slot per node; later calls change nothing.
void TvyxDOMNodeComplex::keepSelf(const TvyxNodeRef& self)
{
    if (!fSelfSlot)
        fSelfSlot = fPool->keepSelf(self);
}

TvyxNodeRef TvyxDOMNodeComplex::findNextChild(const TvyxDOMNodeBase* child) const
{
    const int i = indexOfChild(child);
    // Covers both an unknown child and the last one. The index is widened only after the test for
    // -1.
    if (i < 0 || size_t(i) + 1 >= fChildren.size())
        return nullptr;
    return fChildren[size_t(i) + 1];
}

TvyxNodeRef TvyxDOMNodeComplex::findPreviousChild(const TvyxDOMNodeBase* child) const
{
    const int i = indexOfChild(child);
    // Rejects -1 for an unknown child and 0 for the first child in one test.
    if (i <= 0)
        return nullptr;
    return fChildren[size_t(i) - 1];
}

// The list holds this node rather than a copy of its children: it keeps the node alive and shows
// later changes. Throws when no owning reference to this node can be found.
std::shared_ptr<TvyxDOMNodeList> TvyxDOMNodeComplex::get_childNodes() const
{
    return std::make_shared<TvyxDOMNodeList>(
        std::static_pointer_cast<const TvyxDOMNodeComplex>(requireSelf()));
}

TvyxNodeRef TvyxDOMNodeComplex::get_firstChild() const
{
    return fChildren.empty() ? nullptr : fChildren.front();
}

TvyxNodeRef TvyxDOMNodeComplex::get_lastChild() const
{
    return fChildren.empty() ? nullptr : fChildren.back();
}

// Does not move a node out of another parent: the caller must remove it there first, or DocAttach
// throws. The type and ancestry checks come before the list is touched.
TvyxNodeRef TvyxDOMNodeComplex::appendChild(const TvyxNodeRef& child)
{
    if (!child)
        throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: invalid node"));
    if (child->get_nodeType() == ATTRIBUTE_NODE || child->get_nodeType() == DOCUMENT_NODE)
        throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: invalid node type"));
    // Only a node with children can hold this one: the walk up is skipped for
    // leaves, which keeps building deep trees linear.
    const bool mayHoldThis = child.get() == this || child->hasChildNodes();
    // For a above b above c, appending a to c climbs c, b, a and throws at a. Without this check
    // the references would form a ring that is never freed.
    for (TvyxDOMNodeBase* p = this; mayHoldThis && p; p = p->fParentNode) {
        if (p == child.get())
            throw DOMException(QStringLiteral("TvyxDOMNodeComplex.appendChild: a node can't be its own descendant"));
    }
    // Room first, so that nothing can fail between the attach and the insert.
    reserveChild();
    child->DocAttach(ownerDocument(), this);
    pushChild(TvyxNodeRef(child));
    return child;
}

// A null node or one that is not a child gives nullptr instead of an exception.
TvyxNodeRef TvyxDOMNodeComplex::removeChild(const TvyxNodeRef& child)
{
    const int i = child ? indexOfChild(child.get()) : -1;
    if (i < 0)
        return nullptr;
    // child may be the list's own slot (removeChild(childAt(0))), which the erase overwrites.
    TvyxNodeRef removed = child;
    holdSelf(removed);
    // The detach can throw, so it precedes the erase: after a refusal the list is still complete.
    removed->DocDetach(ownerDocument(), this);
    eraseChild(size_t(i));
    return removed;
}

void TvyxDOMNodeComplex::clearChildren()
{
    // Children held elsewhere will outlive their place in the list, so they go to holdSelf while
    // their parent links still stand.
    for (const TvyxNodeRef& child : fChildren) {
        if (child.use_count() != 1)
            holdSelf(child);
    }
    for (const TvyxNodeRef& child : fChildren)
        child->fParentNode = nullptr;
    // The references go first: a child's going cannot reach this list.
    TvyxNodeRef* data = fChildren.fData;
    const quint32 size = fChildren.fSize;
    const quint32 capacity = fChildren.fCapacity;
    fChildren.fData = nullptr;
    fChildren.fSize = fChildren.fCapacity = 0;
    // Destroying a slot can destroy the child. By now the node already shows an empty list, so
    // nothing that runs meanwhile sees a half-emptied one.
    for (quint32 i = 0; i < size; ++i)
        data[i].~TvyxNodeRef();
    if (data)
        fPool->deallocate(data, capacity * sizeof(TvyxNodeRef));
}

// ---------------------------------------------------------------- TvyxDOMNodeList

TvyxDOMNodeList::TvyxDOMNodeList(std::shared_ptr<const TvyxDOMNodeComplex> owner) : fOwner(std::move(owner))
{
}

// A fixed list: it keeps its own references and does not follow later changes to the tree. fOwner
// stays null, which tells the other methods to read fNodeList.
TvyxDOMNodeList::TvyxDOMNodeList(std::vector<TvyxNodeRef> nodes) : fNodeList(std::move(nodes))
{
}

TvyxNodeRef TvyxDOMNodeList::get_item(int index) const
{
    // The size is read anew on each call because an owner's children may change in between: after
    // one of two children is removed, index 1 answers nullptr.
    const size_t size = fOwner ? fOwner->children().size() : fNodeList.size();
    if (index < 0 || size_t(index) >= size)
        return nullptr;
    return fOwner ? fOwner->children()[size_t(index)] : fNodeList[size_t(index)];
}

int TvyxDOMNodeList::get_length() const
{
    return int(fOwner ? fOwner->children().size() : fNodeList.size());
}

void TvyxDOMNodeList::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    // The children are walked in place, so writing must not add or remove any of them.
    if (fOwner) {
        for (const TvyxNodeRef& node : fOwner->children())
            out->writeNode(node.get());
        return;
    }
    for (const TvyxNodeRef& node : fNodeList)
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
    // Makes nodes of the attributes the reader kept in slots; asking for the length alone does
    // not.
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
    // An argument that is not an attribute reaches the element as nullptr, by way of toAttr.
    return fParentNode->setAttributeNode(toAttr(arg));
}

TvyxNodeRef TvyxDOMNamedNodeMap::setNamedItemNS(const TvyxNodeRef& arg)
{
    return fParentNode->setAttributeNodeNS(toAttr(arg));
}

// Finds the attribute first and answers nullptr when the name is absent, so the element is only
// asked to remove a node it has.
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

// Answers nullptr for a null item or one of another node type.
TvyxNodeRef TvyxDOMNamedNodeMap::removeItem(const TvyxNodeRef& item)
{
    const TvyxAttrRef attr = toAttr(item);
    return attr ? fParentNode->removeAttributeNode(attr) : nullptr;
}

void TvyxDOMNamedNodeMap::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    // Fetching the list turns the reader's slots into attribute nodes before the first one is
    // written.
    for (const TvyxAttrRef& attr : fParentNode->attributeList())
        attr->writeOuterToXml(out);
}

// ---------------------------------------------------------------- casts

TvyxElementRef toElement(const TvyxNodeRef& node)
{
    if (!node)
        return nullptr;
    const int type = node->get_nodeType();
    // The XML declaration passes too, since its class derives from TvyxDOMElement. The type code
    // is the only guard for the cast below, so a class answering either code must derive from it.
    if (type != ELEMENT_NODE && type != XML_DECL_NODE)
        return nullptr;
    return std::static_pointer_cast<TvyxDOMElement>(node);
}

TvyxAttrRef toAttr(const TvyxNodeRef& node)
{
    if (!node || node->get_nodeType() != ATTRIBUTE_NODE)
        return nullptr;
    // The result shares ownership with the node passed in. As above, the cast relies on the type
    // code alone.
    return std::static_pointer_cast<TvyxDOMAttr>(node);
}
