#pragma once
// Nodes of the program's own XML document model: the common node classes, the
// child list and the attribute map. Nodes are held by std::shared_ptr; a child
// refers to its parent by a plain link that the parent sets (DocAttach) and
// clears (DocDetach). A node belongs to the document that created it for life.
//
// A document and its nodes are used by one thread at a time.

#include "foundation/xml/DOMNodePool.h"

#include <QString>
#include <memory>
#include <vector>

class TvyxDOMNodeBase;
class TvyxDOMNode;
class TvyxDOMNodeComplex;
class TvyxDOMNodeList;
class TvyxDOMNamedNodeMap;
class TvyxDOMCharacterData;
class TvyxDOMAttr;
class TvyxDOMElement;
class TvyxDOMxmlDclType;
class TvyxDOMText;
class TvyxDOMComment;
class TvyxDOMCDATASection;
class TvyxDOMDocumentFragment;
class TvyxDOMEntityReference;
class TvyxDOMProcessingInstruction;
class TvyxDOMDocument;
class TvyxDOMImplementation;
class IvyxDomToXmlOutput;
class TvyxNodePool;

// The model has one implementation; the DOM interface names are its classes.
using IDOMNode = TvyxDOMNodeBase;
using IDOMNodeList = TvyxDOMNodeList;
using IDOMNamedNodeMap = TvyxDOMNamedNodeMap;
using IDOMCharacterData = TvyxDOMCharacterData;
using IDOMAttr = TvyxDOMAttr;
using IDOMElement = TvyxDOMElement;
using IDOMText = TvyxDOMText;
using IDOMComment = TvyxDOMComment;
using IDOMCDATASection = TvyxDOMCDATASection;
using IDOMDocumentFragment = TvyxDOMDocumentFragment;
using IDOMEntityReference = TvyxDOMEntityReference;
using IDOMProcessingInstruction = TvyxDOMProcessingInstruction;
using IDOMDocument = TvyxDOMDocument;
using IvyxDomXmlDclType = TvyxDOMxmlDclType;

using TvyxNodeRef = std::shared_ptr<TvyxDOMNodeBase>;
using TvyxElementRef = std::shared_ptr<TvyxDOMElement>;
using TvyxAttrRef = std::shared_ptr<TvyxDOMAttr>;
using TvyxDocumentRef = std::shared_ptr<TvyxDOMDocument>;

// Node types as get_nodeType answers them.
enum TvyxNodeType : int {
    XML_DECL_NODE = 0,
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    ENTITY_REFERENCE_NODE = 5,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
    DOCUMENT_FRAGMENT_NODE = 11,
};

// Base of every model object: gives the "not supported" failure.
class TvyxDOMInterface {
public:
    virtual ~TvyxDOMInterface() = default;

protected:
    // Raises the vendor's not-supported failure naming the operation.
    [[noreturn]] static void raiseNotSupported(const QString& method);
};

// Nodes do not derive from std::enable_shared_from_this: its weak reference
// would cost every node room and atomic counting when made and dropped. A
// node answers a reference to itself through selfRef instead.
class TvyxDOMNodeBase : public TvyxDOMInterface {
public:
    TvyxDOMNodeBase() = default;
    TvyxDOMNodeBase(const TvyxDOMNodeBase&) = delete;
    TvyxDOMNodeBase& operator=(const TvyxDOMNodeBase&) = delete;
    ~TvyxDOMNodeBase() override = default;

    // Sibling navigation asked of the parent; fails when this class has no children.
    virtual TvyxNodeRef findNextChild(const TvyxDOMNodeBase* child) const;
    virtual TvyxNodeRef findPreviousChild(const TvyxDOMNodeBase* child) const;
    // Sets (clears) the parent link; the node must belong to doc.
    virtual void DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent);
    virtual void DocDetach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent);

    virtual QString get_nodeName() const = 0;
    virtual QString get_nodeValue() const;
    virtual void set_nodeValue(const QString& value);
    virtual int get_nodeType() const = 0;
    TvyxNodeRef get_parentNode() const;
    // The parent without taking a reference (nullptr when none).
    TvyxDOMNodeBase* parentNode() const { return fParentNode; }
    virtual std::shared_ptr<TvyxDOMNodeList> get_childNodes() const;
    virtual TvyxNodeRef get_firstChild() const;
    virtual TvyxNodeRef get_lastChild() const;
    TvyxNodeRef get_previousSibling() const;
    TvyxNodeRef get_nextSibling() const;
    virtual std::shared_ptr<TvyxDOMNamedNodeMap> get_attributes() const;
    virtual TvyxDocumentRef get_ownerDocument() const = 0;
    // The owner document without taking a reference.
    virtual TvyxDOMDocument* ownerDocument() const = 0;
    virtual QString get_namespaceURI() const;
    QString get_prefix() const;
    QString get_localName() const;
    TvyxNodeRef insertBefore(const TvyxNodeRef& newChild, const TvyxNodeRef& refChild);
    TvyxNodeRef replaceChild(const TvyxNodeRef& newChild, const TvyxNodeRef& oldChild);
    virtual TvyxNodeRef removeChild(const TvyxNodeRef& child);
    virtual TvyxNodeRef appendChild(const TvyxNodeRef& child);
    virtual bool hasChildNodes() const;
    TvyxNodeRef cloneNode(bool deep);
    void normalize() {}
    bool supports(const QString& feature, const QString& version) const { return false; }
    QString get_text() const;
    void set_text(const QString& text);
    virtual QString get_xml() const;
    QString TransformNode(const TvyxNodeRef& stylesheet) const;
    void TransformNode(const TvyxNodeRef& stylesheet, const TvyxDocumentRef& output) const;
    TvyxNodeRef selectNode(const QString& path) const;
    std::shared_ptr<TvyxDOMNodeList> selectNodes(const QString& path) const;
    virtual QString lookupNamespaceURI(const QString& prefix) const;
    // The URI in scope for the node's own prefix.
    QString lookupCurrentNS() const;

    // Kind tests without a dynamic cast.
    bool isElement() const { return get_nodeType() == ELEMENT_NODE; }

    // A reference to this node: the one its parent holds, else (a node with
    // children, or the document) the weak one kept for it while it has no
    // parent; nullptr when none can be found.
    virtual TvyxNodeRef selfRef() const;
    // The same, failing with std::bad_weak_ptr when there is none.
    TvyxNodeRef requireSelf() const;

protected:
    // The reference this node holds to child, nullptr when child is not its own.
    virtual TvyxNodeRef refOfChild(const TvyxDOMNodeBase* child) const;
    // A node that is losing its parent link while node (a reference to it)
    // is at hand: it keeps a way to answer selfRef.
    static void holdSelf(const TvyxNodeRef& node) { node->keepSelf(node); }
    virtual void keepSelf(const TvyxNodeRef&) {}

    TvyxDOMNodeBase* fParentNode = nullptr;
    // Set by TvyxDOMNodeComplex: the node keeps a child list (a tree being
    // dropped is walked without asking each node its type).
    bool fHasChildList = false;

    friend class TvyxDOMNodeComplex;
    friend class TvyxDOMDocument;
    friend class TvyxDOMElement;
};

class TvyxDOMNode : public TvyxDOMNodeBase {
public:
    TvyxDOMNode(TvyxDOMDocument* ownerDoc, const QString& namespaceURI);

    TvyxDocumentRef get_ownerDocument() const override;
    // nullptr once the document is gone.
    TvyxDOMDocument* ownerDocument() const override { return fPool->document(); }
    QString get_namespaceURI() const override { return fNamespaceURI->text; }
    const QString& namespaceURI() const { return fNamespaceURI->text; }
    virtual void set_namespaceURI(const QString& uri) { fNamespaceURI = fPool->intern(uri); }
    // The memory the node was made in (its document's, which it keeps).
    TvyxNodePool* nodePool() const { return fPool; }

protected:
    // For a node made in pool, which may outlive its document.
    TvyxDOMNode(TvyxNodePool* pool, const QString& namespaceURI)
        : fPool(pool), fNamespaceURI(pool->intern(namespaceURI))
    {
    }
    // The same with the URI already kept by pool.
    TvyxDOMNode(TvyxNodePool* pool, const TvyxPooledName* namespaceURI, TvyxDOMNodeBase* parent)
        : fPool(pool), fNamespaceURI(namespaceURI)
    {
        fParentNode = parent;
    }

    // The pool, which lives as long as its nodes, knows the document while it
    // lives and answers get_ownerDocument safely after that (one weak
    // reference for all the nodes).
    TvyxNodePool* fPool = nullptr;
    // Kept by the pool, as names are.
    const TvyxPooledName* fNamespaceURI;
};

// The children of a node, in order. The room lives in the node's pool; it
// reads like a constant std::vector and converts to one.
class TvyxChildList {
public:
    using value_type = TvyxNodeRef;
    using size_type = size_t;
    using const_iterator = const TvyxNodeRef*;
    using iterator = const TvyxNodeRef*;
    using const_reference = const TvyxNodeRef&;
    using reference = const TvyxNodeRef&;

    TvyxChildList() = default;
    TvyxChildList(const TvyxChildList&) = delete;
    TvyxChildList& operator=(const TvyxChildList&) = delete;

    const TvyxNodeRef* begin() const { return fData; }
    const TvyxNodeRef* end() const { return fData + fSize; }
    const TvyxNodeRef* cbegin() const { return fData; }
    const TvyxNodeRef* cend() const { return fData + fSize; }
    const TvyxNodeRef* data() const { return fData; }
    size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    const TvyxNodeRef& operator[](size_t i) const { return fData[i]; }
    const TvyxNodeRef& at(size_t i) const;
    const TvyxNodeRef& front() const { return fData[0]; }
    const TvyxNodeRef& back() const { return fData[fSize - 1]; }
    operator std::vector<TvyxNodeRef>() const { return std::vector<TvyxNodeRef>(begin(), end()); }

private:
    friend class TvyxDOMNodeComplex;
    TvyxNodeRef* fData = nullptr;
    quint32 fSize = 0;
    quint32 fCapacity = 0;
};

// A node with an ordered list of children (elements and fragments).
class TvyxDOMNodeComplex : public TvyxDOMNode {
public:
    TvyxDOMNodeComplex(TvyxDOMDocument* ownerDoc, const QString& namespaceURI) : TvyxDOMNode(ownerDoc, namespaceURI)
    {
        fHasChildList = true;
    }
    ~TvyxDOMNodeComplex() override
    {
        if (fSelfSlot)
            fPool->forgetSelf(fSelfSlot);
        // A node of a tree being dropped mostly has had its children taken already.
        if (fChildren.fData)
            dropChildren();
    }

    TvyxNodeRef selfRef() const override;

    TvyxNodeRef findNextChild(const TvyxDOMNodeBase* child) const override;
    TvyxNodeRef findPreviousChild(const TvyxDOMNodeBase* child) const override;
    std::shared_ptr<TvyxDOMNodeList> get_childNodes() const override;
    TvyxNodeRef get_firstChild() const override;
    TvyxNodeRef get_lastChild() const override;
    TvyxNodeRef appendChild(const TvyxNodeRef& child) override;
    TvyxNodeRef removeChild(const TvyxNodeRef& child) override;
    bool hasChildNodes() const override { return !fChildren.empty(); }

    // Direct access to the children, in order, for fast walks.
    const TvyxChildList& children() const { return fChildren; }
    int childCount() const { return int(fChildren.size()); }
    const TvyxNodeRef& childAt(int index) const { return fChildren[size_t(index)]; }
    // Removes every child.
    void clearChildren();

protected:
    // A node of pool's document with the URI pool keeps, whose parent link is
    // set to parent (which must take it as a child before anything else).
    TvyxDOMNodeComplex(TvyxNodePool* pool, const TvyxPooledName* namespaceURI, TvyxDOMNodeBase* parent)
        : TvyxDOMNode(pool, namespaceURI, parent)
    {
        fHasChildList = true;
    }

    int indexOfChild(const TvyxDOMNodeBase* child) const;
    // Room for one more child (nothing can fail in pushChild after it).
    void reserveChild()
    {
        const quint32 capacity = fChildren.fCapacity;
        // Most elements read hold one text: room for one first.
        if (fChildren.fSize == capacity)
            growChildren(capacity == 0 ? 1 : capacity < 4 ? 4 : capacity * 2);
    }
    // Room for n children in all.
    void reserveChildren(quint32 n)
    {
        if (n > fChildren.fCapacity)
            growChildren(n);
    }
    void growChildren(quint32 n);
    // Room for n children (n > 0) in a list that has none yet.
    void makeChildRoom(quint32 n)
    {
        fChildren.fData = static_cast<TvyxNodeRef*>(fPool->allocate(n * sizeof(TvyxNodeRef)));
        fChildren.fCapacity = n;
    }
    void pushChild(TvyxNodeRef&& child)
    {
        new (fChildren.fData + fChildren.fSize) TvyxNodeRef(std::move(child));
        ++fChildren.fSize;
    }
    void eraseChild(size_t index);
    // Gives the list's room back to the pool; the list must hold no reference.
    void freeChildRoom();
    // Releases the children and their room (see the destructor).
    void dropChildren();
    TvyxNodeRef refOfChild(const TvyxDOMNodeBase* child) const override;
    void keepSelf(const TvyxNodeRef& self) override;

    TvyxChildList fChildren;
    mutable quint32 fIndexHint = 0;
    // The pool's slot of the weak reference to this node, 0 when none: kept
    // for a node made by the document's functions or cut from its parent,
    // which may have to answer selfRef without a parent.
    quint32 fSelfSlot = 0;

    friend class TvyxDOMDocument;
};

// An ordered list of nodes: either a live view of a node's children or a list of its own.
class TvyxDOMNodeList : public TvyxDOMInterface {
public:
    explicit TvyxDOMNodeList(std::shared_ptr<const TvyxDOMNodeComplex> owner);
    explicit TvyxDOMNodeList(std::vector<TvyxNodeRef> nodes);

    TvyxNodeRef get_item(int index) const;
    int get_length() const;
    // Writes each member in turn.
    void writeOuterToXml(IvyxDomToXmlOutput* out) const;

private:
    std::shared_ptr<const TvyxDOMNodeComplex> fOwner;
    std::vector<TvyxNodeRef> fNodeList;
};

// Live view of an element's attributes, in list order.
class TvyxDOMNamedNodeMap : public TvyxDOMInterface {
public:
    explicit TvyxDOMNamedNodeMap(std::shared_ptr<TvyxDOMElement> parent);

    TvyxNodeRef get_item(int index) const;
    int get_length() const;
    TvyxNodeRef getNamedItem(const QString& name) const;
    TvyxNodeRef getNamedItemNS(const QString& namespaceURI, const QString& localName) const;
    TvyxNodeRef setNamedItem(const TvyxNodeRef& arg);
    TvyxNodeRef setNamedItemNS(const TvyxNodeRef& arg);
    TvyxNodeRef removeNamedItem(const QString& name);
    TvyxNodeRef removeNamedItemNS(const QString& namespaceURI, const QString& localName);
    TvyxNodeRef removeItem(const TvyxNodeRef& item);
    // Writes each attribute in turn.
    void writeOuterToXml(IvyxDomToXmlOutput* out) const;

private:
    std::shared_ptr<TvyxDOMElement> fParentNode;
};

// Casts after a kind test; nullptr when the node is not of that kind.
TvyxElementRef toElement(const TvyxNodeRef& node);
TvyxAttrRef toAttr(const TvyxNodeRef& node);
