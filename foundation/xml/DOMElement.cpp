/*
 * Keeps an element's attributes, finds them by name or by namespace, adds namespace declarations
 * on attaching and writes elements out as XML text. Attributes are held in one of two forms: the
 * parser fills compact slots in the node pool, and makeAttrNodes turns these into attribute nodes,
 * in the same order, once a caller needs nodes or the slots grow many. While any node exists, new
 * attributes go to the node list, so the two forms are not mixed. Long node lists get a hash index
 * on demand, which code changing the list must update or drop. Attributes set through the DOM
 * calls go through DocAttach and its namespace check; parsed ones are linked directly.
 */
#include "foundation/xml/DOMElement.h"

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"
#include "foundation/xml/DomToXmlParser.h"

#include <cstring>

namespace {

const QString& xmlnsNamespace()
{
    static const QString uri = QStringLiteral("http://www.w3.org/2000/xmlns/");
    return uri;
}

// Compares without regard to case, so "Id" and "iD" are the same name. foldedName must stay in
// step with this: two names equal here need equal keys there, or the index would miss attributes
// that a linear scan finds.
bool sameName(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    // ASCII names (nearly all) are compared here; others by Qt's case folding.
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i];
        char16_t cb = pb[i];
        if (ca == cb)
            continue;
        // One non-ASCII character is enough to leave the fast path, because it may still fold to
        // an ASCII one: the Kelvin sign U+212A folds to "k".
        if (ca >= 0x80 || cb >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        // Only letters are shifted. Adding 32 to just any character would make "[" (0x5B) equal to
        // "{" (0x7B).
        if (ca >= u'A' && ca <= u'Z')
            ca += 32;
        if (cb >= u'A' && cb <= u'Z')
            cb += 32;
        if (ca != cb)
            return false;
    }
    return true;
}

// The key under which sameName finds a name: each code point case-folded
// (the same folding as Qt's case-blind comparison).
QString foldedName(const QString& name)
{
    const qsizetype n = name.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    qsizetype i = 0;
    // A name already in lower-case ASCII is its own key and is returned as a shared copy, without
    // building a new string. Otherwise the scan stops at the first character that may need
    // folding, and the part before it is copied unchanged.
    while (i < n && p[i] < 0x80 && !(p[i] >= u'A' && p[i] <= u'Z'))
        ++i;
    if (i == n)
        return name;
    QString key;
    key.reserve(n);
    key.append(QStringView(p, i));
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            key.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            // A surrogate pair is folded as one code point, and the second half is skipped. An
            // unpaired surrogate takes the last branch and is handled as a single unit.
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, p[i + 1]));
            key.append(QChar::fromUcs4(folded));
            ++i;
        } else {
            key.append(QChar::fromUcs4(QChar::toCaseFolded(char32_t(c))));
        }
    }
    return key;
}


QString localPart(const QString& name)
{
    // The first colon splits the name, and only when something stands before it: "a:b" gives "b",
    // "a:b:c" gives "b:c", while "b" and ":b" come back whole. prefixPart uses the same test, so
    // for ":b" it answers an empty prefix.
    const qsizetype colon = name.indexOf(u':');
    return colon > 0 ? name.mid(colon + 1) : name;
}

QString prefixPart(const QString& name)
{
    const qsizetype colon = name.indexOf(u':');
    return colon > 0 ? name.left(colon) : QString();
}

} // namespace

// ---------------------------------------------------------------- TvyxDOMAttr

TvyxDOMAttr::TvyxDOMAttr(TvyxDOMDocument* ownerDoc, const QString& namespaceURI, const QString& name)
    : TvyxDOMNode(ownerDoc, namespaceURI), fNodeName(name)
{
}

// Takes the pool directly, so that an attribute can also be made for an element that has no
// document at hand. The parent link is left for the caller to set.
TvyxDOMAttr::TvyxDOMAttr(TvyxNodePool* pool, const QString& namespaceURI, const QString& name, const QString& value)
    : TvyxDOMNode(pool, namespaceURI), fNodeName(name), fNodeValue(value)
{
}

// Refuses an attribute whose prefix already means another namespace at the parent. With p bound to
// "urn:a" there, attaching p:x of "urn:b" throws; a prefix that is not bound at all is accepted.
// Attributes without a namespace URI are not checked.
void TvyxDOMAttr::DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent)
{
    // Checked before the link is set, so that a refused attribute leaves the tree as it was.
    if (doc && doc->manageNamespaces() && parent && !namespaceURI().isEmpty()) {
        const QString prefix = prefixPart(fNodeName);
        // The prefixes xml and xmlns have a fixed meaning in XML namespaces and need no
        // declaration in scope.
        if (!prefix.isEmpty() && prefix != QLatin1String("xmlns") && prefix != QLatin1String("xml")) {
            const QString inScope = parent->lookupNamespaceURI(prefix);
            if (!inScope.isEmpty() && inScope != namespaceURI())
                throw DOMException(QStringLiteral("TvyxDOMAttr.DocAttach: Namespace error."));
        }
    }
    TvyxDOMNode::DocAttach(doc, parent);
}

// Throws instead of answering null when there is no parent, as for an attribute that
// setAttributeNode has just replaced. The XML declaration is accepted too: its class derives from
// TvyxDOMElement, which keeps the static cast below valid.
TvyxElementRef TvyxDOMAttr::get_ownerElement() const
{
    if (!fParentNode || (fParentNode->get_nodeType() != ELEMENT_NODE && fParentNode->get_nodeType() != XML_DECL_NODE))
        throw DOMException(QStringLiteral("TvyxDOMAttr.get_ownerElement: parent has an invalid type or is not set"));
    return std::static_pointer_cast<TvyxDOMElement>(fParentNode->requireSelf());
}

void TvyxDOMAttr::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    out->writeAttribute(fNodeName, fNodeValue);
}

// ---------------------------------------------------------------- TvyxDOMElement

TvyxDOMElement::TvyxDOMElement(TvyxDOMDocument* ownerDoc, const QString& namespaceURI, const QString& name)
    : TvyxDOMNodeComplex(ownerDoc, namespaceURI)
{
    fName = fPool->intern(name);
}

TvyxDOMElement::TvyxDOMElement(TvyxDOMDocument* ownerDoc, const TvyxPooledName* name)
    : TvyxDOMNodeComplex(ownerDoc, QString()), fName(name)
{
}

// The slots and their values take their memory from the pool and need it passed in to give that
// memory back, so they are released here by hand.
TvyxDOMElement::~TvyxDOMElement()
{
    fAttrSlots.clear(fPool);
}

// Changes the name alone. The namespace URI stays as it is, and no declaration is added for a new
// prefix; that happens only in DocAttach.
void TvyxDOMElement::change_nodeName(const QString& name)
{
    fName = fPool->intern(name);
}

// Declarations are added only below another element. Attached directly to the document, an element
// gets none here.
void TvyxDOMElement::DocAttach(TvyxDOMDocument* doc, TvyxDOMNodeBase* parent)
{
    TvyxDOMNodeComplex::DocAttach(doc, parent);
    if (doc && doc->manageNamespaces() && parent && parent->get_nodeType() == ELEMENT_NODE)
        fixNamespaceAt(parent);
}

// Makes sure the element's prefix leads to its own URI. For p:item of "urn:a", the attribute
// xmlns:p="urn:a" is added unless the element already has an xmlns:p or the parent resolves p to
// "urn:a". An element without a prefix is treated the same way with plain xmlns.
void TvyxDOMElement::fixNamespaceAt(const TvyxDOMNodeBase* parent)
{
    // Only a URI of our own needs a declaration; an element without one never
    // gets xmlns="" added, which would change what a default namespace means.
    if (namespaceURI().isEmpty())
        return;
    const QString prefix = prefixPart(nodeName());
    const QString declName = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // A declaration already on the element is left alone, whatever its value, since a second
    // attribute of the same name would make the XML malformed.
    if (findByName(declName, [&](const TvyxDOMAttr& attr) { return attr.fNodeName == declName; }) >= 0)
        return;
    if (parent->lookupNamespaceURI(prefix) == namespaceURI())
        return;
    attachAttribute(newAttr(xmlnsNamespace(), declName, namespaceURI()));
}

QString TvyxDOMElement::lookupNamespaceURI(const QString& prefix) const
{
    const QString declName = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // The element's own declaration wins over those further out. The position found counts slots
    // or nodes, whichever form is in use, and attributeValueAt reads from the same one, so a
    // lookup does not force slots into nodes.
    const int i = findDeclaration(declName);
    if (i >= 0)
        return attributeValueAt(i);
    return TvyxDOMNodeBase::lookupNamespaceURI(prefix);
}

QString TvyxDOMElement::get_xml() const
{
    TvyxDomToXmlParser writer;
    writer.setIncludeXmlDecl(false);
    writer.setIncludeOuter(false);
    // The writer is done with the node before this returns: a reference that owns nothing serves.
    return writer.writeToString(TvyxNodeRef(TvyxNodeRef(), const_cast<TvyxDOMElement*>(this)));
}

// Answers null for short lists, where a linear scan serves. The index maps a folded name to
// positions in fAttrList; it is a multi-hash because names such as "a" and "A" can both be
// present, for instance with different namespaces. Appending keeps it valid, but removing or
// replacing an entry must drop it.
const QMultiHash<QString, int>* TvyxDOMElement::attrIndex() const
{
    ensureAttrNodes();
    if (fAttrList.size() < kIndexFrom)
        return nullptr;
    if (!fAttrList.index()) {
        auto index = std::make_unique<QMultiHash<QString, int>>();
        index->reserve(qsizetype(fAttrList.size()));
        for (size_t i = 0; i < fAttrList.size(); ++i)
            index->insert(foldedName(fAttrList[i]->fNodeName), int(i));
        fAttrList.setIndex(std::move(index));
    }
    return fAttrList.index();
}

// Turns the slots into attribute nodes without changing their order, so positions stay the same.
// It is const because lookups call it: the form changes, not the attributes. Nodes made here have
// no namespace URI, even when the name has a prefix, and get their parent link without DocAttach.
void TvyxDOMElement::makeAttrNodes() const
{
    auto* self = const_cast<TvyxDOMElement*>(this);
    fAttrList.reserve(fAttrSlots.size());
    for (const TAttrSlot& slot : fAttrSlots) {
        auto attr = std::allocate_shared<TvyxDOMAttr>(TvyxPoolAllocator<TvyxDOMAttr>(fPool), fPool, QString(),
                                                      slot.name->text, slot.value.get(fPool));
        attr->fParentNode = self;
        fAttrList.push_back(std::move(attr));
    }
    fAttrSlots.clear(fPool);
}

// Needs no namespace test, unlike findAttribute, because attributes in slots carry no namespace
// URI.
int TvyxDOMElement::findSlot(const QString& name) const
{
    for (size_t i = 0; i < fAttrSlots.size(); ++i) {
        ++sNameComparisons;
        if (sameName(fAttrSlots[i].name->text, name))
            return int(i);
    }
    return -1;
}

// Moves the slots to a larger block byte by byte, and the values' ownership moves with the bytes.
// The old block is therefore freed without clearing its values; clearing them would free text that
// the new block still uses. The slot type must stay movable in this way.
void TvyxDOMElement::TAttrSlots::grow(TvyxNodePool* pool, quint32 capacity)
{
    auto* data = static_cast<TAttrSlot*>(pool->allocate(capacity * sizeof(TAttrSlot)));
    if (fSize)
        std::memcpy(static_cast<void*>(data), fData, fSize * sizeof(TAttrSlot));
    if (fData)
        pool->deallocate(fData, fCapacity * sizeof(TAttrSlot));
    fData = data;
    fCapacity = capacity;
}

void TvyxDOMElement::TAttrSlots::release(TvyxNodePool* pool)
{
    if (pool->discarding()) {
        // The document is being dropped: the values kept in the pool's chunks
        // are only counted, with one look at the scope for all of them.
        std::ptrdiff_t forgotten = 0;
        // With 4 slots in a chunk block, 3 values kept in chunks and one elsewhere, that one value
        // is cleared by itself and forgotten ends at 4: three values and the slot array.
        for (quint32 i = 0; i < fSize; ++i) {
            TvyxKeptText& value = fData[i].value;
            if (value.forgetKept())
                ++forgotten;
            else
                value.clear(pool);
        }
        // The size must be worked out from fCapacity exactly as in grow, since the pool is asked
        // by size where the block lies.
        if (TvyxNodePool::inChunks(fCapacity * sizeof(TAttrSlot)))
            ++forgotten;
        else
            pool->deallocate(fData, fCapacity * sizeof(TAttrSlot));
        pool->forgetChunkBlocks(forgotten);
    } else {
        for (quint32 i = 0; i < fSize; ++i)
            fData[i].value.clear(pool);
        pool->deallocate(fData, fCapacity * sizeof(TAttrSlot));
    }
    fData = nullptr;
    fSize = fCapacity = 0;
}

// Finds or adds the slot for a parsed name; null tells the caller to go through the attribute
// nodes. A repeated name gets its existing slot back, so the later value replaces the earlier one
// while the first spelling stays. The pointer holds only until the next append, which may move the
// array.
TvyxDOMElement::TAttrSlot* TvyxDOMElement::parsedSlot(const TvyxPooledName* name)
{
    if (!fAttrList.empty())
        return nullptr;
    // The slots never hold two names that are the same without regard to
    // case, so the first one that matches is the one. The same name (nearly
    // always the case for a repeated one) needs no comparison; two ASCII names
    // of the same pool are the same without regard to case when their keys
    // are; any other pair is compared.
    const TvyxPooledName* const key = name->asciiFolded;
    quint64 compared = 0;
    TAttrSlot* found = nullptr;
    for (TAttrSlot* slot = fAttrSlots.begin(), *end = fAttrSlots.end(); slot != end; ++slot) {
        const TvyxPooledName* other = slot->name;
        if (other == name) {
            found = slot;
            break;
        }
        ++compared;
        // The keys decide only when both names have one; if either is null, the texts are compared
        // by sameName.
        if (key && other->asciiFolded ? other->asciiFolded == key : sameName(other->text, name->text)) {
            found = slot;
            break;
        }
    }
    if (compared)
        sNameComparisons += compared;
    if (found)
        return found;
    // Many attributes are looked up through the nodes' index instead.
    if (fAttrSlots.size() >= kIndexFrom) {
        // Reached only for a new name, so a repeated one still finds its slot above, even at the
        // limit. From here on fAttrList is filled, and further parsed attributes skip the slots at
        // the first test.
        makeAttrNodes();
        return nullptr;
    }
    TAttrSlot& slot = fAttrSlots.append(fPool);
    slot.name = name;
    return &slot;
}

quint64 TvyxDOMElement::nameComparisons()
{
    return sNameComparisons;
}

// Answers the first position that match accepts, or -1. The name only selects candidates in the
// index and is not looked at in the linear scan, so match must compare the name itself and accept
// only names with the same folded key. Otherwise the result would depend on the length of the
// list.
template <class Match>
int TvyxDOMElement::findByName(const QString& name, Match match) const
{
    ensureAttrNodes();
    if (const QMultiHash<QString, int>* index = attrIndex()) {
        int found = -1;
        const auto range = index->equal_range(foldedName(name));
        for (auto it = range.first; it != range.second; ++it) {
            const int i = *it;
            ++sNameComparisons;
            // Entries with the same key come in no useful order, so the lowest position is kept,
            // as the linear scan would find it: matches at 9 and 3 give 3.
            if ((found < 0 || i < found) && match(*fAttrList[size_t(i)]))
                found = i;
        }
        return found;
    }
    for (size_t i = 0; i < fAttrList.size(); ++i) {
        ++sNameComparisons;
        if (match(*fAttrList[i]))
            return int(i);
    }
    return -1;
}

// Sees only attributes without a namespace URI; one set through setAttributeNS with a URI is not
// found here, even by its full name. The call turns slots into nodes, so the position returned is
// one in fAttrList.
int TvyxDOMElement::findAttribute(const QString& name) const
{
    return findByName(name, [&](const TvyxDOMAttr& attr) {
        return attr.namespaceURI().isEmpty() && sameName(attr.fNodeName, name);
    });
}

int TvyxDOMElement::findDeclaration(const QString& declName) const
{
    // Only the exact spelling declares a namespace: "Xmlns:p" is a plain attribute.
    if (!fAttrSlots.empty()) {
        // The slots are searched in place, because a namespace lookup may pass through many
        // elements and should not create nodes in them.
        for (size_t i = 0; i < fAttrSlots.size(); ++i) {
            ++sNameComparisons;
            if (fAttrSlots[i].name->text == declName && !fAttrSlots[i].value.get(fPool).isEmpty())
                return int(i);
        }
        return -1;
    }
    return findByName(declName, [&](const TvyxDOMAttr& attr) {
        return attr.fNodeName == declName && !attr.fNodeValue.isEmpty();
    });
}

// Compares URI and local name exactly, case included. The index is of no use here: it is keyed by
// the full name, and the prefix may differ. Parsed attributes have an empty URI, so a parsed p:x
// is found with an empty URI and "x", not with the URI that p stands for.
int TvyxDOMElement::findAttributeNS(const QString& namespaceURI, const QString& localName) const
{
    ensureAttrNodes();
    for (size_t i = 0; i < fAttrList.size(); ++i) {
        const TvyxDOMAttr& attr = *fAttrList[i];
        if (attr.namespaceURI() == namespaceURI && localPart(attr.fNodeName) == localName)
            return int(i);
    }
    return -1;
}

// Does not look for an attribute of the same name; callers search first and come here only when
// there is none.
void TvyxDOMElement::attachAttribute(const TvyxAttrRef& attr)
{
    if (!attr)
        throw DOMException(QStringLiteral("TvyxDOMElement.setAttributeNode: invalid node"));
    ensureAttrNodes();
    // Room is made before the attribute is linked, so running out of memory cannot leave it with a
    // parent whose list lacks it. The capacity asked for goes 4, 8, 16 and so on.
    if (fAttrList.size() == fAttrList.capacity())
        fAttrList.reserve(fAttrList.empty() ? 4 : fAttrList.size() * 2);
    attr->DocAttach(ownerDocument(), this);
    fAttrList.push_back(attr);
    if (QMultiHash<QString, int>* index = fAttrList.index())
        index->insert(foldedName(attr->fNodeName), int(fAttrList.size() - 1));
}

void TvyxDOMElement::detachAttribute(int index)
{
    ensureAttrNodes();
    // The copy keeps the attribute alive until both the list and the index are up to date.
    const TvyxAttrRef attr = fAttrList[size_t(index)];
    attr->DocDetach(ownerDocument(), this);
    fAttrList.eraseAt(size_t(index));
    fAttrList.dropIndex(); // later positions moved
}

// Reads from the slots where possible, without creating nodes. A missing attribute gives a null
// string; hasAttribute tells it from an empty value.
QString TvyxDOMElement::getAttribute(const QString& name) const
{
    if (!fAttrSlots.empty()) {
        const int i = findSlot(name);
        return i < 0 ? QString() : fAttrSlots[size_t(i)].value.get(fPool);
    }
    const int i = findAttribute(name);
    return i < 0 ? QString() : fAttrList[size_t(i)]->fNodeValue;
}

// Searching through findAttribute turns slots into nodes, so the first write ends the compact
// form. An existing attribute keeps its spelling: setting "ID" to "2" on id="1" gives id="2".
void TvyxDOMElement::setAttribute(const QString& name, const QString& value)
{
    const int i = findAttribute(name);
    if (i >= 0) {
        fAttrList[size_t(i)]->fNodeValue = value;
        return;
    }
    attachAttribute(newAttr(QString(), name, value));
}

// Goes through makeNode when there is a document, because that binds the pool to the document
// before the first node is made. The new attribute has no parent yet.
TvyxAttrRef TvyxDOMElement::newAttr(const QString& namespaceURI, const QString& name, const QString& value) const
{
    if (TvyxDOMDocument* doc = ownerDocument())
        return doc->makeNode<TvyxDOMAttr>(fPool, namespaceURI, name, value);
    return std::allocate_shared<TvyxDOMAttr>(TvyxPoolAllocator<TvyxDOMAttr>(fPool), fPool, namespaceURI, name, value);
}

TvyxNodeRef TvyxDOMElement::refOfChild(const TvyxDOMNodeBase* child) const
{
    if (child && child->get_nodeType() == ATTRIBUTE_NODE) {
        // Slots need no search: an attribute still held in a slot has no node that a caller could
        // point to.
        for (const TvyxAttrRef& attr : fAttrList.list()) {
            if (attr.get() == child)
                return attr;
        }
        return nullptr;
    }
    return TvyxDOMNodeComplex::refOfChild(child);
}

// Takes over the block p in every outcome: a slot keeps it undecoded, the node path decodes it and
// gives it back, and an exception frees it before passing on. The caller must not free it, even
// after a throw.
void TvyxDOMElement::setParsedAttributeUtf8(const TvyxPooledName* name, const char* p, qsizetype n)
{
    // The element owns the block from here on.
    TAttrSlot* slot = nullptr;
    try {
        slot = parsedSlot(name);
    } catch (...) {
        fPool->deallocateKept(p);
        throw;
    }
    if (slot) {
        slot->value.setUtf8(fPool, p);
        return;
    }
    QString value;
    try {
        value = TvyxDOMtools::Utf8ToString(p, n);
    } catch (...) {
        fPool->deallocateKept(p);
        throw;
    }
    // Given back before the next call, which works on the decoded copy and may itself throw.
    fPool->deallocateKept(p);
    setParsedAttribute(name, value);
}

// Sets a value while parsing; as with slots, a repeated name overwrites. When called from
// setParsedAttributeUtf8 the nodes already exist, so parsedSlot answers null at once.
void TvyxDOMElement::setParsedAttribute(const TvyxPooledName* pooledName, const QString& value)
{
    if (TAttrSlot* slot = parsedSlot(pooledName)) {
        slot->value.set(fPool, value);
        return;
    }
    const QString& name = pooledName->text;
    const int i = findAttribute(name);
    if (i >= 0) {
        fAttrList[size_t(i)]->fNodeValue = value;
        return;
    }
    auto attr = newAttr(QString(), name, value);
    if (fAttrList.size() == fAttrList.capacity())
        fAttrList.reserve(fAttrList.empty() ? 4 : fAttrList.size() * 2);
    // Linked without DocAttach. Its namespace check would not apply anyway, as the URI is empty.
    attr->fParentNode = this;
    fAttrList.push_back(std::move(attr));
    if (QMultiHash<QString, int>* index = fAttrList.index())
        index->insert(foldedName(name), int(fAttrList.size() - 1));
}

bool TvyxDOMElement::hasAttribute(const QString& name) const
{
    if (!fAttrSlots.empty())
        return findSlot(name) >= 0;
    return findAttribute(name) >= 0;
}

void TvyxDOMElement::removeAttribute(const QString& name)
{
    const int i = findAttribute(name);
    if (i >= 0)
        detachAttribute(i);
}

TvyxAttrRef TvyxDOMElement::getAttributeNode(const QString& name) const
{
    const int i = findAttribute(name);
    return i < 0 ? nullptr : fAttrList[size_t(i)];
}

// Adds the attribute or puts it in the place of its match, and answers the one replaced, or null
// if there was none. With a URI the match goes by URI and local name, so q:x can replace p:x;
// without one it goes by the full name, ignoring case.
TvyxAttrRef TvyxDOMElement::setAttributeNode(const TvyxAttrRef& attr)
{
    if (!attr)
        throw DOMException(QStringLiteral("TvyxDOMElement.setAttributeNode: invalid node"));
    const int i = attr->namespaceURI().isEmpty() ? findAttribute(attr->fNodeName)
                                                 : findAttributeNS(attr->namespaceURI(), localPart(attr->fNodeName));
    TvyxAttrRef old = i >= 0 ? fAttrList[size_t(i)] : nullptr;
    // Setting an attribute that is already here must stop at this point: the replacement below
    // would clear the parent link of the very node it keeps.
    if (old == attr)
        return nullptr;
    // Attach first: a refused attribute must leave the list as it was.
    if (!old && fAttrList.size() == fAttrList.capacity())
        fAttrList.reserve(fAttrList.empty() ? 4 : fAttrList.size() * 2);
    attr->DocAttach(ownerDocument(), this);
    if (old) {
        old->fParentNode = nullptr;
        fAttrList[size_t(i)] = attr;
        fAttrList.dropIndex(); // the new name may differ (another prefix)
    } else {
        fAttrList.push_back(attr);
        if (QMultiHash<QString, int>* index = fAttrList.index())
            index->insert(foldedName(attr->fNodeName), int(fAttrList.size() - 1));
    }
    return old;
}

// Looks for this very node, not for an equal name, and answers null when it is not among the
// element's attributes.
TvyxAttrRef TvyxDOMElement::removeAttributeNode(const TvyxAttrRef& attr)
{
    ensureAttrNodes();
    for (size_t i = 0; i < fAttrList.size(); ++i) {
        if (fAttrList[i] == attr) {
            detachAttribute(int(i));
            return attr;
        }
    }
    return nullptr;
}

QString TvyxDOMElement::getAttributeNS(const QString& namespaceURI, const QString& localName) const
{
    const int i = findAttributeNS(namespaceURI, localName);
    return i < 0 ? QString() : fAttrList[size_t(i)]->fNodeValue;
}

// An existing attribute keeps its prefix: setting q:x to "2" where p:x has the same URI changes
// p:x. A new one may be refused by DocAttach if its prefix is bound to another URI.
void TvyxDOMElement::setAttributeNS(const QString& namespaceURI, const QString& qualifiedName, const QString& value)
{
    const int i = findAttributeNS(namespaceURI, localPart(qualifiedName));
    if (i >= 0) {
        fAttrList[size_t(i)]->fNodeValue = value;
        return;
    }
    attachAttribute(newAttr(namespaceURI, qualifiedName, value));
}

bool TvyxDOMElement::hasAttributeNS(const QString& namespaceURI, const QString& localName) const
{
    return findAttributeNS(namespaceURI, localName) >= 0;
}

TvyxAttrRef TvyxDOMElement::getAttributeNodeNS(const QString& namespaceURI, const QString& localName) const
{
    const int i = findAttributeNS(namespaceURI, localName);
    return i < 0 ? nullptr : fAttrList[size_t(i)];
}

TvyxAttrRef TvyxDOMElement::setAttributeNodeNS(const TvyxAttrRef& attr)
{
    return setAttributeNode(attr);
}

void TvyxDOMElement::removeAttributeNS(const QString&, const QString&)
{
    raiseNotSupported(QStringLiteral("removeAttributeNS"));
}

// Builds a new map for each call, so two results cannot be compared by pointer.
std::shared_ptr<TvyxDOMNamedNodeMap> TvyxDOMElement::get_attributes() const
{
    return std::make_shared<TvyxDOMNamedNodeMap>(
        std::static_pointer_cast<TvyxDOMElement>(requireSelf()));
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMElement::getElementsByTagName(const QString&) const
{
    raiseNotSupported(QStringLiteral("getElementsByTagName"));
}

std::shared_ptr<TvyxDOMNodeList> TvyxDOMElement::getElementsByTagNameNS(const QString&, const QString&) const
{
    raiseNotSupported(QStringLiteral("getElementsByTagNameNS"));
}

void TvyxDOMElement::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    if (fChildren.empty()) {
        writeHeaderToXml(out, true);
        return;
    }
    // Text mixed with elements is written on one line: line breaks and
    // indentation there would become part of the text when read back.
    bool hasText = false;
    bool hasOther = false;
    for (const TvyxNodeRef& child : fChildren) {
        const int type = child->get_nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            hasText = true;
        else
            hasOther = true;
    }
    // Text with a <b/> beside it, or two text nodes, starts inline mode; a single text does not.
    // An element inside one that is already inline leaves startInline false, so it does not switch
    // the mode off while the outer one is still writing.
    const bool startInline = hasText && (hasOther || fChildren.size() > 1) && !out->inlineMode();
    // The header goes out before inline mode starts and the footer after it ends, so the mode
    // covers only the content.
    writeHeaderToXml(out, false);
    if (startInline)
        out->setInlineMode(true);
    writeInnerToXml(out);
    if (startInline)
        out->setInlineMode(false);
    writeFooterToXml(out);
}

void TvyxDOMElement::writeHeaderToXml(IvyxDomToXmlOutput* out, bool selfClosed) const
{
    out->writeLineStart(u"<");
    out->writeString(nodeName());
    for (int i = 0, n = attributeCount(); i < n; ++i)
        out->writeAttribute(attributeNameAt(i), attributeValueAt(i));
    // A self-closed header completes the element, so no footer may follow; otherwise the line
    // stays open for the content.
    if (selfClosed)
        out->writeLineEnd(u"/>");
    else
        out->writeString(u">");
}

void TvyxDOMElement::writeInnerToXml(IvyxDomToXmlOutput* out) const
{
    for (const TvyxNodeRef& child : fChildren)
        out->writeNode(child.get());
}

void TvyxDOMElement::writeFooterToXml(IvyxDomToXmlOutput* out) const
{
    out->writeString(u"</");
    out->writeString(nodeName());
    out->writeLineEnd(u">");
}

// ---------------------------------------------------------------- TvyxDOMxmlDclType

TvyxDOMxmlDclType::TvyxDOMxmlDclType(TvyxDOMDocument* ownerDoc, const QString& name)
    : TvyxDOMElement(ownerDoc, QString(), name)
{
}

// Writes the name and attributes only, not children. The attributes go out in stored order, and
// XML requires version, then encoding, then standalone, so the order in which they are first set
// matters.
void TvyxDOMxmlDclType::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    out->writeLineStart(u"<");
    out->writeString(nodeName());
    for (int i = 0, n = attributeCount(); i < n; ++i)
        out->writeAttribute(attributeNameAt(i), attributeValueAt(i));
    out->writeLineEnd(u"?>");
}
