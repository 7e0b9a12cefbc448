#pragma once
// Elements, their attributes and the XML declaration node.

#include "foundation/xml/DOMNode.h"
#include "foundation/xml/DOMNodePool.h"

#include <QMultiHash>
#include <QString>
#include <memory>
#include <vector>

class TvyxDOMAttr : public TvyxDOMNode {
public:
    TvyxDOMAttr(TvyxDOMDocument* ownerDoc, const QString& namespaceURI, const QString& name);
    // An attribute made by its element in the element's pool (the document
    // itself may be gone by then), e.g. one the reader kept, made a node when first asked for.
    TvyxDOMAttr(TvyxNodePool* pool, const QString& namespaceURI, const QString& name, const QString& value);

    void DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent) override;
    QString get_nodeName() const override { return fNodeName; }
    int get_nodeType() const override { return ATTRIBUTE_NODE; }
    QString get_nodeValue() const override { return fNodeValue; }
    void set_nodeValue(const QString& value) override { fNodeValue = value; }

    QString get_name() const { return fNodeName; }
    const QString& name() const { return fNodeName; }
    QString get_value() const { return fNodeValue; }
    const QString& value() const { return fNodeValue; }
    void set_value(const QString& value) { fNodeValue = value; }
    bool get_specified() const { return fSpecified; }
    // The element holding the attribute; fails when there is none.
    TvyxElementRef get_ownerElement() const;

    // Writes ` name="escaped value"`.
    void writeOuterToXml(IvyxDomToXmlOutput* out) const;

private:
    QString fNodeName;
    QString fNodeValue;
    bool fSpecified = true;

    friend class TvyxDOMElement;
};

class TvyxDOMElement : public TvyxDOMNodeComplex {
public:
    TvyxDOMElement(TvyxDOMDocument* ownerDoc, const QString& namespaceURI, const QString& name);
    // The reader's path: the name is already kept by the document's pool.
    TvyxDOMElement(TvyxDOMDocument* ownerDoc, const TvyxPooledName* name);
    // The same in one step: an element of pool's document without a namespace
    // URI, linked to parent (which must take it as its child next; nullptr:
    // none), with room for childRoom children and attrRoom attribute slots.
    TvyxDOMElement(TvyxNodePool* pool, const TvyxPooledName* name, TvyxDOMNodeBase* parent, quint32 childRoom,
                   quint32 attrRoom)
        : TvyxDOMNodeComplex(pool, TvyxNodePool::emptyName(), parent), fName(name)
    {
        if (childRoom)
            makeChildRoom(childRoom);
        if (attrRoom)
            fAttrSlots.makeRoom(pool, attrRoom);
    }
    ~TvyxDOMElement() override;

    void DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent) override;
    QString get_nodeName() const override { return fName->text; }
    int get_nodeType() const override { return ELEMENT_NODE; }
    QString get_xml() const override;
    QString lookupNamespaceURI(const QString& prefix) const override;

    QString get_tagName() const { return fName->text; }
    const QString& nodeName() const { return fName->text; }
    // The name as the document's pool keeps it.
    const TvyxPooledName* pooledName() const { return fName; }
    // Renames the element in place.
    virtual void change_nodeName(const QString& name);

    // Lookup by name ignores letter case and sees only attributes without a namespace URI.
    QString getAttribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    bool hasAttribute(const QString& name) const;
    void removeAttribute(const QString& name);
    TvyxAttrRef getAttributeNode(const QString& name) const;
    TvyxAttrRef setAttributeNode(const TvyxAttrRef& attr);
    TvyxAttrRef removeAttributeNode(const TvyxAttrRef& attr);
    QString getAttributeNS(const QString& namespaceURI, const QString& localName) const;
    void setAttributeNS(const QString& namespaceURI, const QString& qualifiedName, const QString& value);
    bool hasAttributeNS(const QString& namespaceURI, const QString& localName) const;
    TvyxAttrRef getAttributeNodeNS(const QString& namespaceURI, const QString& localName) const;
    TvyxAttrRef setAttributeNodeNS(const TvyxAttrRef& attr);
    void removeAttributeNS(const QString& namespaceURI, const QString& localName);
    std::shared_ptr<TvyxDOMNamedNodeMap> get_attributes() const override;
    std::shared_ptr<TvyxDOMNodeList> getElementsByTagName(const QString& name) const;
    std::shared_ptr<TvyxDOMNodeList> getElementsByTagNameNS(const QString& namespaceURI, const QString& localName) const;

    // How many attribute names this thread has compared in lookups so far
    // (lets tests tell an indexed lookup from a scan).
    static quint64 nameComparisons();

    // Direct access to the attributes, in list order, for fast walks.
    const std::vector<TvyxAttrRef>& attributeList() const
    {
        ensureAttrNodes();
        return fAttrList.list();
    }
    int attributeCount() const { return int(fAttrSlots.empty() ? fAttrList.size() : fAttrSlots.size()); }
    const TvyxAttrRef& attributeAt(int index) const
    {
        ensureAttrNodes();
        return fAttrList[size_t(index)];
    }
    // The name and value of attribute index, in list order, without making
    // attribute nodes of what the reader kept.
    const QString& attributeNameAt(int index) const
    {
        return fAttrSlots.empty() ? fAttrList[size_t(index)]->fNodeName : fAttrSlots[size_t(index)].name->text;
    }
    const QString& attributeValueAt(int index) const
    {
        return fAttrSlots.empty() ? fAttrList[size_t(index)]->fNodeValue : fAttrSlots[size_t(index)].value.get(fPool);
    }

    // Output through the writer: the whole element, its start tag (closed with
    // "/>" when selfClosed, else ">"), its children, its end tag.
    virtual void writeOuterToXml(IvyxDomToXmlOutput* out) const;
    virtual void writeHeaderToXml(IvyxDomToXmlOutput* out, bool selfClosed) const;
    virtual void writeInnerToXml(IvyxDomToXmlOutput* out) const;
    virtual void writeFooterToXml(IvyxDomToXmlOutput* out) const;

protected:
    // The reader's path, for nodes this document has just made and attached
    // nowhere, without a namespace URI: the attach checks cannot fail for them.
    void appendFreshChild(TvyxNodeRef&& child)
    {
        reserveChild();
        child->fParentNode = this;
        pushChild(std::move(child));
    }
    void setParsedAttribute(const TvyxPooledName* name, const QString& value);
    // The same for a value kept as UTF-8 (references resolved) in a block of
    // the document's pool (allocateKept(n)), which the element then owns.
    void setParsedAttributeUtf8(const TvyxPooledName* name, const char* p, qsizetype n);
    // The same for the common case, inline: an element whose attributes are
    // all in slots under ASCII names, and an ASCII name. Answers false, having
    // done nothing, when that is not the case.
    bool setParsedAttributeUtf8Fast(const TvyxPooledName* name, const char* p)
    {
        const TvyxPooledName* const key = name->asciiFolded;
        if (!key || !fAttrList.empty())
            return false;
        // Two ASCII names of the same pool are the same without regard to case when their keys are.
        quint64 compared = 0;
        TAttrSlot* slot = fAttrSlots.begin();
        for (TAttrSlot* const end = fAttrSlots.end(); slot != end; ++slot) {
            const TvyxPooledName* other = slot->name;
            if (other == name)
                break;
            if (!other->asciiFolded)
                return false;
            ++compared;
            if (other->asciiFolded == key)
                break;
        }
        if (compared)
            sNameComparisons += compared;
        if (slot == fAttrSlots.end()) {
            if (fAttrSlots.size() >= kIndexFrom)
                return false;
            slot = &fAttrSlots.append(fPool);
            slot->name = name;
        }
        slot->value.setUtf8(fPool, p);
        return true;
    }

    TvyxNodeRef refOfChild(const TvyxDOMNodeBase* child) const override;
    // A new attribute node in this element's pool, not attached.
    TvyxAttrRef newAttr(const QString& namespaceURI, const QString& name, const QString& value) const;

    int findAttribute(const QString& name) const;
    int findAttributeNS(const QString& namespaceURI, const QString& localName) const;
    void attachAttribute(const TvyxAttrRef& attr);
    void detachAttribute(int index);
    // Adds a namespace declaration when the element's own URI is not the one in scope at parent.
    void fixNamespaceAt(const TvyxDOMNodeBase* parent);
    // The index of the first attribute whose name is exactly declName and whose value is not empty.
    int findDeclaration(const QString& declName) const;
    // Answers the lowest index for which match holds among the attributes
    // whose names equal name without regard to letter case.
    template <class Match>
    int findByName(const QString& name, Match match) const;
    // The index by case-folded name, built once an element has many
    // attributes so that reading one stays linear in their number.
    const QMultiHash<QString, int>* attrIndex() const;

    // Below this many attributes a scan is cheaper than an index: a scan mostly
    // stops at the first character or the length, while the index and the
    // attribute nodes it needs cost several microseconds per element.
    static constexpr size_t kIndexFrom = 32;
    static inline constinit thread_local quint64 sNameComparisons = 0;

    // An attribute as the reader keeps it: few attributes per element, read
    // rarely, so nodes and strings are made only when asked for.
    // The slot names and the values live in the element's pool (fPool),
    // which the element hands in; a slot is moved by copying its bytes.
    struct TAttrSlot {
        const TvyxPooledName* name;
        TvyxKeptText value;
    };
    // Makes the nodes of the attributes kept by the reader; from then on fAttrList holds them.
    void ensureAttrNodes() const
    {
        if (!fAttrSlots.empty())
            makeAttrNodes();
    }
    void makeAttrNodes() const;
    // The reader's attribute named name without regard to letter case, -1 when none.
    int findSlot(const QString& name) const;
    // The slot for a parsed attribute (a new one or the one of the same name),
    // nullptr when the element holds attribute nodes instead.
    TAttrSlot* parsedSlot(const TvyxPooledName* name);

    const TvyxPooledName* fName;
    // The attribute nodes, in list order; the list is made with the first of
    // them (most elements read never have one).
    // With the list goes the index by name of a long one (see attrIndex).
    class TAttrNodes {
    public:
        size_t size() const { return d ? d->list.size() : 0; }
        bool empty() const { return !d || d->list.empty(); }
        size_t capacity() const { return d ? d->list.capacity() : 0; }
        void reserve(size_t n) { vec().reserve(n); }
        void push_back(TvyxAttrRef attr) { vec().push_back(std::move(attr)); }
        TvyxAttrRef& operator[](size_t i) { return d->list[i]; }
        const TvyxAttrRef& operator[](size_t i) const { return d->list[i]; }
        // Removes the attribute at index.
        void eraseAt(size_t index) { d->list.erase(d->list.begin() + std::ptrdiff_t(index)); }
        const std::vector<TvyxAttrRef>& list() const
        {
            static const std::vector<TvyxAttrRef> none;
            return d ? d->list : none;
        }
        QMultiHash<QString, int>* index() const { return d ? d->index.get() : nullptr; }
        // The list must hold an attribute.
        void setIndex(std::unique_ptr<QMultiHash<QString, int>> index) { d->index = std::move(index); }
        void dropIndex()
        {
            if (d)
                d->index.reset();
        }

    private:
        struct Data {
            std::vector<TvyxAttrRef> list;
            std::unique_ptr<QMultiHash<QString, int>> index;
        };
        std::vector<TvyxAttrRef>& vec()
        {
            if (!d)
                d = std::make_unique<Data>();
            return d->list;
        }
        std::unique_ptr<Data> d;
    };
    mutable TAttrNodes fAttrList;
    // The reader's attributes while no node of them was asked for (then fAttrList is empty).
    // The slots live in a block of the element's pool.
    class TAttrSlots {
    public:
        TAttrSlots() = default;
        TAttrSlots(const TAttrSlots&) = delete;
        TAttrSlots& operator=(const TAttrSlots&) = delete;
        ~TAttrSlots() = default; // cleared by the element, which knows the pool
        bool empty() const { return fSize == 0; }
        size_t size() const { return fSize; }
        TAttrSlot& operator[](size_t i) const { return fData[i]; }
        TAttrSlot* begin() const { return fData; }
        TAttrSlot* end() const { return fData + fSize; }
        // A new empty slot at the end; room comes from pool.
        TAttrSlot& append(TvyxNodePool* pool)
        {
            // Most elements read have one attribute: room for one first.
            if (fSize == fCapacity)
                grow(pool, fCapacity == 0 ? 1 : fCapacity < 4 ? 4 : fCapacity * 2);
            return *new (fData + fSize++) TAttrSlot{nullptr, {}};
        }
        // Room for n slots in all.
        void reserve(TvyxNodePool* pool, quint32 n)
        {
            if (n > fCapacity)
                grow(pool, n);
        }
        void grow(TvyxNodePool* pool, quint32 n);
        // Room for n slots (n > 0) when there is none yet.
        void makeRoom(TvyxNodePool* pool, quint32 n)
        {
            fData = static_cast<TAttrSlot*>(pool->allocate(n * sizeof(TAttrSlot)));
            fCapacity = n;
        }
        void clear(TvyxNodePool* pool)
        {
            if (fData)
                release(pool);
        }

    private:
        void release(TvyxNodePool* pool);

        TAttrSlot* fData = nullptr;
        quint32 fSize = 0;
        quint32 fCapacity = 0;
    };
    mutable TAttrSlots fAttrSlots;

    friend class TvyxDOMNamedNodeMap;
    friend class TvyxXmlToDomParser;
    friend class TvyxDomToXmlParser;
};

// The XML declaration: an element named "?xml" whose attributes are
// "version", "encoding" and "standalone".
class TvyxDOMxmlDclType : public TvyxDOMElement {
public:
    TvyxDOMxmlDclType(TvyxDOMDocument* ownerDoc, const QString& name);

    int get_nodeType() const override { return XML_DECL_NODE; }
    void writeOuterToXml(IvyxDomToXmlOutput* out) const override;
};
