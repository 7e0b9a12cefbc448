#include "foundation/xml/XmlToDomParser.h"

#include "foundation/xml/ByteRuns.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMNodePool.h"
#include "foundation/xml/DOMtools.h"

#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

// Names are short: a plain loop beats a library call for each.
qsizetype colonIn(const QString& name)
{
    const auto* p = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u':')
            return i;
    }
    return -1;
}

QString prefixOf(const QString& name)
{
    const qsizetype colon = colonIn(name);
    return colon > 0 ? name.left(colon) : QString();
}

bool mayDeclareNamespace(const QString& name)
{
    return name.size() >= 5 && name.at(0) == u'x' && name.startsWith(QLatin1String("xmlns"));
}

const qint64 kStreamBlock = 1 << 16;

bool hasReference(QByteArrayView bytes)
{
    return !bytes.isEmpty() && std::memchr(bytes.data(), '&', size_t(bytes.size())) != nullptr;
}

// The tokenizer has already refused every character that is not allowed, so
// only text holding a reference needs the full unescaping.
QString unescapedUtf8(QByteArrayView bytes)
{
    const QString s = TvyxDOMtools::Utf8ToString(bytes.data(), bytes.size());
    return hasReference(bytes) ? TvyxDOMtools::XmlUnescape(s) : s;
}

} // namespace

TvyxXmlToDomParser::TvyxXmlToDomParser()
{
    fReportBlankText = false;
    fReportTagPositions = false;
}

TvyxXmlToDomParser::~TvyxXmlToDomParser() = default;

// ---------------------------------------------------------------- read control

void TvyxXmlToDomParser::parseStart(const TvyxNodeRef& node)
{
    if (fRunning)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseStart: already called"));
    try {
        if (!node || !node->ownerDocument())
            throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseStart: no document owner"));
        fDoc = std::static_pointer_cast<TvyxDOMDocument>(node->ownerDocument()->shared_from_this());
        if (fEncoding.isEmpty())
            fEncoding = fDoc->parserEncoding();
        parseReset();
        clearNameCache();
        // Derived readers see each level through onStackPush / onStackPop and
        // may keep or detach its element: for them the stack holds references
        // of its own.
        fLeanStack = typeid(*this) == typeid(TvyxXmlToDomParser);
        fTagNamespaced = false;
        fScope.clear();
        fScopeUndo.clear();
        fEndFailure.clear();
        fStartedOnElement = false;
        if (node->get_nodeType() == DOCUMENT_NODE) {
            fDoc->set_xmlDeclNode(nullptr);
            fDoc->set_documentElement(nullptr);
        } else if (const TvyxElementRef element = toElement(node)) {
            stackPush(element);
            fStartedOnElement = true;
        } else {
            throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPush: invalid node"));
        }
        fRunning = true;
    } catch (...) {
        fStack.clear();
        fDoc.reset();
        throw;
    }
}

bool TvyxXmlToDomParser::parseEnd(const TvyxNodeRef& node)
{
    if (!fRunning)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseEnd: parseStart: not called"));
    fEndPos = sourcePos();
    bool ok = true;
    try {
        if (fMachState != TvyxPS_Noop)
            throw DOMException(QStringLiteral("Missing '>' or quoted string not closed !"));
        if (fStartedOnElement && !fStack.empty() && fStack.front().fNode.get() == node.get())
            fStack.erase(fStack.begin());
        if (!fStack.empty())
            throw DOMException(QStringLiteral("Some XML sections are not closed !"));
    } catch (const std::exception& e) {
        // The end of input inside a tag or an element keeps the tree read so far.
        ok = false;
        fEndFailure = exceptionMessage(e);
        onParseErrorTrace(e);
    }
    stackClear();
    fXmlHeader.reset();
    fXmlNsToSolve.reset();
    clearNameCache();
    fDoc.reset();
    fRunning = false;
    return ok;
}

bool TvyxXmlToDomParser::recorded(const std::function<void()>& read, TvyxParseErrorInfo& errorInfo)
{
    errorClear(errorInfo);
    try {
        read();
    } catch (const std::exception& e) {
        errorSet(e, errorInfo);
        if (fRunning) {
            stackClear();
            fXmlHeader.reset();
            fXmlNsToSolve.reset();
            fDoc.reset();
            fRunning = false;
        }
        return false;
    }
    if (fEndFailure.isEmpty())
        return true;
    errorInfo.errorCode = 1;
    errorInfo.errorCodeStr = QStringLiteral("DOMException");
    errorInfo.reason = fEndFailure;
    errorInfo.line = fEndPos.lineNo;
    errorInfo.linePos = fEndPos.colNo;
    errorInfo.filePos = fEndPos.filePos;
    return false;
}

namespace {

// The pool a read into node makes its nodes in.
TvyxNodePool* poolOf(const TvyxNodeRef& node)
{
    return node && node->ownerDocument() ? node->ownerDocument()->nodePool() : nullptr;
}

} // namespace

void TvyxXmlToDomParser::writeFromString(const TvyxNodeRef& node, const QString& text)
{
    // A whole read takes and gives back its memory on this thread without the pool's lock.
    TvyxNodePool::Scope scope(poolOf(node));
    parseStart(node);
    try {
        parseText(text);
    } catch (...) {
        stackClear();
        fDoc.reset();
        fRunning = false;
        throw;
    }
    parseEnd(node);
}

bool TvyxXmlToDomParser::writeFromString(const TvyxNodeRef& node, const QString& text, TvyxParseErrorInfo& errorInfo)
{
    return recorded([&] { writeFromString(node, text); }, errorInfo);
}

// Feeds encoded bytes as the line reader would: a BOM picks the encoding and
// is skipped, CR and CR LF become LF, and the last line gets its LF.
void TvyxXmlToDomParser::feedStreamBytes(const QByteArray& all)
{
    QByteArrayView bytes(all);
    QString encoding = fEncoding.isEmpty() ? QStringLiteral("UTF-8") : fEncoding;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringLiteral("UTF-8");
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringLiteral("UTF-16LE");
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringLiteral("UTF-16BE");
        bytes = bytes.sliced(2);
    }
    QByteArray converted;
    if (encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0
        && encoding.compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(encoding.toLatin1().constData(), QStringConverter::Flag::ConvertInitialBom);
        if (!decoder.isValid())
            throw DOMException(QStringLiteral("Unknown encoding: ") + encoding);
        converted = QString(decoder(bytes)).toUtf8();
        bytes = QByteArrayView(converted);
    }
    if (bytes.isEmpty())
        return;

    QByteArray normalized;
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        const qsizetype end = std::min(n, start + qsizetype(kStreamBlock));
        const char* cr = static_cast<const char*>(std::memchr(p + start, '\r', size_t(end - start)));
        if (!cr) {
            parseUtf8(p + start, end - start);
        } else {
            normalized.resize(0);
            normalized.reserve(end - start);
            for (qsizetype i = start; i < end; ++i) {
                if (p[i] != '\r') {
                    normalized.append(p[i]);
                } else if (i + 1 < n && p[i + 1] == '\n') {
                    // the LF that follows stands for both
                } else {
                    normalized.append('\n');
                }
            }
            parseUtf8(normalized.constData(), normalized.size());
        }
        start = end;
    }
    const char last = p[n - 1];
    if (last != '\n' && last != '\r')
        parseUtf8("\n", 1);
}

void TvyxXmlToDomParser::writeFromBytes(const TvyxNodeRef& node, const QByteArray& bytes)
{
    TvyxNodePool::Scope scope(poolOf(node));
    parseStart(node);
    try {
        feedStreamBytes(bytes);
    } catch (...) {
        stackClear();
        fDoc.reset();
        fRunning = false;
        throw;
    }
    parseEnd(node);
}

bool TvyxXmlToDomParser::writeFromBytes(const TvyxNodeRef& node, const QByteArray& bytes,
                                        TvyxParseErrorInfo& errorInfo)
{
    return recorded([&] { writeFromBytes(node, bytes); }, errorInfo);
}

void TvyxXmlToDomParser::writeFromStream(const TvyxNodeRef& node, QIODevice* stream)
{
    if (!stream)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.writeFromStream: no stream"));
    writeFromBytes(node, stream->readAll());
}

bool TvyxXmlToDomParser::writeFromStream(const TvyxNodeRef& node, QIODevice* stream, TvyxParseErrorInfo& errorInfo)
{
    return recorded([&] { writeFromStream(node, stream); }, errorInfo);
}

// ---------------------------------------------------------------- stack

void TvyxXmlToDomParser::stackClear()
{
    fStack.clear();
    fScope.clear();
    fScopeUndo.clear();
}

void TvyxXmlToDomParser::onStackPush(TStackLevel&) {}
void TvyxXmlToDomParser::onStackPop(TStackLevel&) {}
void TvyxXmlToDomParser::onParseXmlHeader() {}

void TvyxXmlToDomParser::stackPush(TvyxElementRef&& node)
{
    if (!node)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPush: invalid node"));
    // Writing a tree walks it recursively: a document nested deeper than any
    // file of ours is refused rather than let it exhaust the stack later.
    if (fStack.size() >= size_t(kMaxDepth))
        throw DOMException(QStringLiteral("XML elements are nested too deep"));
    fStack.push_back(TStackLevel{std::move(node), nullptr, 0});
    if (!fLeanStack)
        onStackPush(fStack.back());
}

void TvyxXmlToDomParser::stackPushHeld(TvyxDOMElement* node)
{
    if (fStack.size() >= size_t(kMaxDepth))
        throw DOMException(QStringLiteral("XML elements are nested too deep"));
    // A reference that owns nothing: the element's parent holds it while it is open.
    fStack.push_back(TStackLevel{TvyxElementRef(TvyxElementRef(), node), nullptr, 0});
}

void TvyxXmlToDomParser::stackPop()
{
    if (fStack.empty())
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: invalid node"));
    if (!fStack.back().fNode)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: invalid node (2)"));
    noteShape(*fStack.back().fNode);
    if (!fLeanStack)
        onStackPop(fStack.back());
    if (!fScopeUndo.empty())
        scopeLeave(fStack.size() - 1);
    fStack.pop_back();
}

void TvyxXmlToDomParser::noteShape(const TvyxDOMElement& element)
{
    // Names of other pools (an element the read started on) and the shared
    // empty name are not the reader's to write.
    const TvyxPooledName* name = element.fName;
    if (element.fPool != fDoc->nodePool() || name == TvyxNodePool::emptyName())
        return;
    name->readChildren = std::min(quint32(element.childCount()), kShapeMaxChildren);
    name->readAttributes = std::min(quint32(element.fAttrSlots.size()), kShapeMaxAttributes);
}

void TvyxXmlToDomParser::scopeDeclare(const TvyxDOMElement& element, size_t level)
{
    for (int i = 0, n = element.attributeCount(); i < n; ++i) {
        const QString& name = element.attributeNameAt(i);
        if (!mayDeclareNamespace(name))
            continue;
        QString prefix;
        if (name == QLatin1String("xmlns"))
            prefix = QString();
        else if (name.startsWith(QLatin1String("xmlns:")))
            prefix = name.mid(6);
        else
            continue;
        const QString& value = element.attributeValueAt(i);
        if (value.isEmpty())
            continue;
        std::vector<TScopeEntry>& entries = fScope[prefix];
        // An element declares a prefix once: its first declaration holds.
        if (!entries.empty() && entries.back().level == level)
            continue;
        entries.push_back(TScopeEntry{level, value});
        fScopeUndo.emplace_back(level, prefix);
    }
}

void TvyxXmlToDomParser::scopeLeave(size_t level)
{
    while (!fScopeUndo.empty() && fScopeUndo.back().first >= level) {
        const auto it = fScope.find(fScopeUndo.back().second);
        if (it != fScope.end()) {
            it->pop_back();
            if (it->empty())
                fScope.erase(it);
        }
        fScopeUndo.pop_back();
    }
}

QString TvyxXmlToDomParser::scopeLookup(const QString& prefix) const
{
    const auto it = fScope.constFind(prefix);
    if (it != fScope.constEnd() && !it->empty())
        return it->back().uri;
    // Above the elements read: the element the read started on and its
    // ancestors, or the document's fixed prefixes.
    return fStack.empty() ? QString() : fStack.front().fNode->lookupNamespaceURI(prefix);
}

QString TvyxXmlToDomParser::lookupNamespaceURI(const QString& prefix) const
{
    return scopeLookup(prefix);
}

// ---------------------------------------------------------------- events

const TvyxPooledName* TvyxXmlToDomParser::pooledNameByText(const QString& name, const TvyxPooledName*& known)
{
    // A document repeats a few names: they are found again by their length
    // and first and last characters, and told apart by comparing them.
    const qsizetype n = name.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    if (n == 0)
        return TvyxNodePool::emptyName();
    quint64 key = quint64(n);
    if (n > 0)
        key ^= (quint64(p[0]) << 8) ^ (quint64(p[n - 1]) << 24) ^ (quint64(p[n / 2]) << 40);
    if (n > 2)
        key ^= (quint64(p[1]) << 16) ^ (quint64(p[n - 2]) << 32);
    const TvyxPooledName*& entry = fNameCache[(key * 0x9E3779B97F4A7C15ull) >> (64 - kNameCacheBits)];
    // The pooled copy shares the characters of the word it was made from, which
    // the tokenizer keeps: then the same characters need no comparison.
    if (!entry || entry->text.size() != n
        || (entry->text.constData() != name.constData()
            && std::memcmp(entry->text.constData(), name.constData(), size_t(n) * sizeof(char16_t)) != 0))
        entry = fDoc->nodePool()->intern(name);
    known = entry;
    return entry;
}

void TvyxXmlToDomParser::clearNameCache()
{
    for (const TvyxPooledName*& entry : fNameCache)
        entry = nullptr;
    for (const TvyxPooledName*& entry : fNameByAddress)
        entry = nullptr;
}

void TvyxXmlToDomParser::onAddSection(const QString& rawName)
{
    // The name is used before any derived reader hears of the element
    // (rawName may not outlive the next word).
    QString trimStore;
    const QString& name = TvyxDOMtools::TrimmedName(rawName, trimStore);
    fTagNamespaced = false;
    if (!name.isEmpty() && name.front() == u'?') {
        // In "<?xml?>" the closing '?' sticks to the name; the writer adds it back.
        // A '?' that ends a name followed by attributes is the name's own and
        // is given back with the first of them.
        QString declName = name;
        fXmlHeaderFullName.clear();
        if (declName.size() > 1 && declName.endsWith(u'?')) {
            fXmlHeaderFullName = name;
            declName.chop(1);
        }
        if (!fStack.empty() || fDoc->get_xmlDeclNode() || fDoc->get_documentElement())
            throw DOMException(QStringLiteral("Unexpected Xml declaration node"));
        fXmlHeader = fDoc->createXmlDclType(declName);
        fDoc->set_xmlDeclNode(fXmlHeader);
        stackPush(fXmlHeader);
        return;
    }
    const TvyxPooledName* pooled = pooledName(name);
    TvyxNodePool* const pool = fDoc->nodePool();
    TvyxDOMElement* const parent = fStack.empty() ? nullptr : fStack.back().fNode.get();
    if (parent && parent->nodePool() == pool && !(pooled->hasPrefix && fDoc->manageNamespaces())) {
        // Nearly every element: made in one step, with the room the last
        // element of its name ended with (no growing and copying as they come),
        // and handed to its parent.
        TvyxElementRef element = fDoc->makeNode<TvyxDOMElement>(pool, pooled, parent, pooled->readChildren,
                                                                 pooled->readAttributes);
        TvyxDOMElement* const made = element.get();
        if (fLeanStack) {
            parent->appendFreshChild(std::move(element));
            stackPushHeld(made);
        } else {
            parent->appendFreshChild(TvyxNodeRef(element));
            stackPush(std::move(element));
        }
        return;
    }
    TvyxElementRef element;
    if (pooled->hasPrefix && fDoc->manageNamespaces()) {
        const QString uri = lookupNamespaceURI(pooled->prefix);
        if (!uri.isEmpty()) {
            element = fDoc->createElementNS(uri, pooled->text);
        } else {
            element = fDoc->makeNode<TvyxDOMElement>(fDoc.get(), pooled);
            fXmlNsToSolve = element;
        }
    } else {
        element = fDoc->makeNode<TvyxDOMElement>(fDoc.get(), pooled);
    }
    element->reserveChildren(pooled->readChildren);
    element->fAttrSlots.reserve(pool, pooled->readAttributes);
    if (parent) {
        if (element->namespaceURI().isEmpty() && parent->nodePool() == pool)
            parent->appendFreshChild(TvyxNodeRef(element));
        else
            parent->appendChild(element);
    } else {
        if (fDoc->get_documentElement())
            throw DOMException(QStringLiteral("Invalid XML file"));
        fDoc->set_documentElement(element);
    }
    stackPush(std::move(element));
}

void TvyxXmlToDomParser::onAddSectionTag(const QString& name, const TvyxParseLocation&, const TvyxParseLocation&,
                                         QByteArrayView value, bool valueSpecified)
{
    if (fStack.empty())
        throw DOMException(QStringLiteral("Invalid XML file"));
    TvyxDOMElement& element = *fStack.back().fNode;
    if (!fXmlHeaderFullName.isEmpty() && &element == fXmlHeader.get()) {
        element.fName = pooledName(fXmlHeaderFullName);
        fXmlHeaderFullName.clear();
    }
    QString trimStore;
    const QString& attrName = TvyxDOMtools::TrimmedName(name, trimStore);
    if (element.nodePool() != fDoc->nodePool()) {
        element.setAttribute(attrName, valueSpecified ? unescapedUtf8(value) : QString());
        fTagNamespaced = true;
        return;
    }
    const TvyxPooledName* pooled = pooledName(attrName);
    if (pooled->hasPrefix || pooled->declaresNamespace)
        fTagNamespaced = true;
    if (!valueSpecified) {
        element.setParsedAttribute(pooled, QString());
    } else {
        const QByteArrayView kept = keptUnescaped(value);
        if (kept.data()) {
            if (!element.setParsedAttributeUtf8Fast(pooled, kept.data()))
                element.setParsedAttributeUtf8(pooled, kept.data(), kept.size());
        }
        else // resolved now: a bad reference fails the read here, at its place
            element.setParsedAttribute(pooled, unescapedUtf8(value));
    }
}

void TvyxXmlToDomParser::onAddSectionParseEnd(bool closed)
{
    if (fStack.empty())
        return;
    // The stack's reference keeps the element while it is used here.
    TvyxDOMElement* const top = fStack.back().fNode.get();
    if (fXmlHeader && top == fXmlHeader.get()) {
        stackPop();
        onParseXmlHeader();
        fXmlHeader.reset();
        return;
    }
    // A start tag without a prefixed or declaring attribute, on an element
    // without a prefix to resolve, has no namespace work (nearly every one).
    if (fDoc->manageNamespaces() && (fTagNamespaced || fXmlNsToSolve.get() == top)) {
        fTagNamespaced = false;
        scopeDeclare(*top, fStack.size() - 1);
        if (fXmlNsToSolve.get() == top) {
            const QString uri = scopeLookup(prefixOf(top->nodeName()));
            if (uri.isEmpty())
                fXmlNsToSolve.reset();
            else
                top->set_namespaceURI(uri);
            fXmlNsToSolve.reset();
        }
        for (int i = 0, n = top->attributeCount(); i < n; ++i) {
            const QString& name = top->attributeNameAt(i);
            if (colonIn(name) <= 0)
                continue;
            const QString prefix = prefixOf(name);
            if (prefix == QLatin1String("xmlns"))
                continue;
            const QString uri = scopeLookup(prefix);
            if (!uri.isEmpty())
                top->attributeAt(i)->set_namespaceURI(uri);
        }
    }
    if (closed)
        stackPop();
}

void TvyxXmlToDomParser::onAddSectionStop(const QString& rawName)
{
    if (fStack.empty() || (fStartedOnElement && fStack.size() == 1))
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: unexpected section closed"));
    QString trimStore;
    const QString& open = fStack.back().fNode->nodeName();
    const QString& name = TvyxDOMtools::TrimmedName(rawName, trimStore);
    // The open element's pooled name mostly shares the tokenizer's characters.
    const bool same = open.size() == name.size() && (open.constData() == name.constData() || open == name);
    if (!same)
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: unexpected section closed"));
    stackPop();
}

void TvyxXmlToDomParser::onAddText(QByteArrayView text)
{
    // Whitespace-only text never reaches here (the tokenizer drops it for us).
    if (fStack.empty())
        throw DOMException(QStringLiteral("Invalid XML file"));
    TvyxDOMElement& parent = *fStack.back().fNode;
    TvyxNodePool* const pool = fDoc->nodePool();
    if (parent.nodePool() != pool) {
        parent.appendChild(fDoc->createTextNode(unescapedUtf8(text)));
        return;
    }
    parent.reserveChild();
    auto node = fDoc->makeNode<TvyxDOMText>(pool, &parent);
    // Kept as UTF-8 until read: most texts of a large document never are.
    if (const QByteArrayView kept = keptUnescaped(text); kept.data())
        node->setUtf8Data(kept.data(), kept.size());
    else
        node->set_data(unescapedUtf8(text));
    parent.pushChild(std::move(node));
}

QByteArrayView TvyxXmlToDomParser::keptUnescaped(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (reportedHasAmp() || n >= TvyxNodePool::kKeptMax)
        return keptUnescapedAmp(bytes);
    // The tokenizer saw no '&' in the bytes: a plain copy.
    char* p = fDoc->nodePool()->allocateKept(n);
    copyByteRun(p, bytes.data(), size_t(n));
    return QByteArrayView(p, n);
}

QByteArrayView TvyxXmlToDomParser::keptUnescapedAmp(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n >= TvyxNodePool::kKeptMax)
        return QByteArrayView(); // made a string at once
    // Resolved straight into a block of the raw length (never shorter than the
    // result), which then keeps the length written.
    TvyxNodePool* pool = fDoc->nodePool();
    char* p = pool->allocateKept(n);
    const qsizetype written = TvyxDOMtools::UnescapePredefinedUtf8(bytes, p);
    if (written < 0) {
        pool->deallocateKept(p);
        return QByteArrayView();
    }
    p = pool->shrinkKept(p, n, written);
    return QByteArrayView(p, written);
}

void TvyxXmlToDomParser::onAddDataBlock(const QString& text)
{
    if (fStack.empty())
        throw DOMException(QStringLiteral("Invalid XML file"));
    fStack.back().fNode->appendChild(fDoc->createCDATASection(text));
}

void TvyxXmlToDomParser::onAddCommentBlock(const QString&)
{
}
