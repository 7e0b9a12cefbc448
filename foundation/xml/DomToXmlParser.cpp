/*
 * Writes a DOM node and its descendants as indented XML to a string, a device or a byte array. A
 * begin call picks the target, writeNode walks the tree, and nodes write themselves back through
 * the line and string primitives, which end in put or putUtf8. Plain elements in UTF-8 bypass
 * those primitives and fill fBuffer directly, so a change to the layout has to be made on both
 * paths. The paths share fLevel, fInline and two line flags: fLineToStart means the next piece
 * needs indentation, fLineToEnd means the current line still lacks its LF.
 */
#include "foundation/xml/DomToXmlParser.h"

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"

#include <QIODevice>
#include <QStringEncoder>
#include <cstring>
#include <typeinfo>

namespace {

// Bytes gathered before they go to the device. The test comes after a piece is appended, so the
// buffer may run past this mark.
const qsizetype kFlushSize = 1 << 16;

// An empty name means UTF-8, and an unknown one fails here, before a byte is written. The encoder
// keeps its state between calls, so a surrogate pair split over two pieces is still joined.
QStringEncoder makeEncoder(const QString& encoding, bool withBom)
{
    const QStringConverter::Flags flags = withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    QStringEncoder encoder(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData(), flags);
    if (!encoder.isValid())
        throw DOMException(QStringLiteral("Unknown encoding: ") + encoding);
    return encoder;
}

// A null node, or a node without a document, is written as UTF-8.
QString encodingOf(const TvyxNodeRef& node)
{
    const TvyxDOMDocument* doc = node ? node->ownerDocument() : nullptr;
    return doc ? doc->parserEncoding() : QStringLiteral("UTF-8");
}

} // namespace

// Defined here because the header only forward-declares QStringEncoder, and unique_ptr needs the
// complete type to delete it.
TvyxDomToXmlParser::TvyxDomToXmlParser() = default;
TvyxDomToXmlParser::~TvyxDomToXmlParser() = default;

// ---------------------------------------------------------------- targets

void TvyxDomToXmlParser::beginStream(QIODevice* stream, const QString& encoding)
{
    // A null stream is accepted and means that the bytes stay in fBuffer, which grows as needed;
    // writeToBytes relies on this.
    fToString = false;
    fStream = stream;
    // Output added to a device that is already past its start gets no BOM in the middle of its
    // data.
    const bool withBom = !stream || stream->pos() == 0;
    // Created for UTF-8 too, although put then bypasses it: a non-null fEncoder is how writeNode
    // knows that a stream write has begun.
    fEncoder = std::make_unique<QStringEncoder>(makeEncoder(encoding, withBom));
    // Comparing the resolved encoding rather than the text lets other spellings of UTF-8 take the
    // direct path. A name without a built-in encoding gives no value here and goes through
    // fEncoder.
    const auto known = QStringConverter::encodingForName(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData());
    fUtf8 = known && *known == QStringConverter::Utf8;
    fBomPending = fUtf8 && withBom;
    fHighSurrogate = 0;
    // The extra 1024 bytes keep room for short pieces while the fill is still just below
    // kFlushSize, so they seldom need reserveBytes.
    fBuffer.resize(kFlushSize + 1024);
    fBufferData = fBuffer.data();
    fBufferSize = fBuffer.size();
    fBufferUsed = 0;
}

void TvyxDomToXmlParser::beginString()
{
    fToString = true;
    fStream = nullptr;
    fEncoder.reset();
    fStrBuilder.clear();
}

void TvyxDomToXmlParser::flush()
{
    if (fStream && fBufferUsed > 0) {
        // A short write counts as a failure. The fill count returns to 0 only after the device has
        // taken everything.
        if (fStream->write(fBuffer.constData(), fBufferUsed) != fBufferUsed)
            throw DOMException(QStringLiteral("TvyxDomToXmlParser: write failed: ") + fStream->errorString());
        fBufferUsed = 0;
    }
}

void TvyxDomToXmlParser::endStream()
{
    flush();
    fStream = nullptr;
    fEncoder.reset();
    // put tests fUtf8 before fEncoder, so leaving it true would let a later put without a begin
    // call pass instead of throwing.
    fUtf8 = false;
}

QString TvyxDomToXmlParser::endString()
{
    fToString = false;
    // Hands the text over and leaves the builder empty for the next write.
    return std::exchange(fStrBuilder, QString());
}

void TvyxDomToXmlParser::writeToStream(const TvyxNodeRef& node, QIODevice* stream)
{
    // Has to be refused here, since beginStream would take null as a request to collect in memory.
    if (!stream)
        throw DOMException(QStringLiteral("TvyxDomToXmlParser: not started"));
    beginStream(stream, encodingOf(node));
    writeNode(node.get());
    endStream();
}

QString TvyxDomToXmlParser::writeToString(const TvyxNodeRef& node)
{
    beginString();
    writeNode(node.get());
    return endString();
}

QByteArray TvyxDomToXmlParser::writeToBytes(const TvyxNodeRef& node)
{
    beginStream(nullptr, encodingOf(node));
    writeNode(node.get());
    // Nothing was flushed without a stream, so the buffer holds the whole output; this cuts off
    // its unused tail before it is handed out.
    fBuffer.resize(fBufferUsed);
    fEncoder.reset();
    fUtf8 = false;
    fBufferUsed = 0;
    fBufferData = nullptr;
    fBufferSize = 0;
    return std::exchange(fBuffer, QByteArray());
}

// ---------------------------------------------------------------- output primitives

char* TvyxDomToXmlParser::reserveBytes(qsizetype need)
{
    // Makes room for need bytes and returns the place to write them. Flushing or growing can move
    // both the data and the fill position, so a pointer obtained earlier must not be used after
    // this call.
    if (fBufferUsed + need > fBufferSize) {
        if (fStream)
            flush();
        // Still too small after a flush, or no stream to flush to. At least doubling keeps the
        // number of reallocations low for large in-memory results.
        if (fBufferUsed + need > fBuffer.size())
            fBuffer.resize(std::max(fBuffer.size() * 2, fBufferUsed + need));
        fBufferData = fBuffer.data();
        fBufferSize = fBuffer.size();
    }
    return fBufferData + fBufferUsed;
}

void TvyxDomToXmlParser::putUtf8(QStringView s, bool escaped)
{
    // Long pieces go in slices, so that the room asked for stays small.
    constexpr qsizetype kSlice = 4096;
    if (s.size() > kSlice) {
        // A surrogate pair cut by a slice border is not lost: its first half waits in
        // fHighSurrogate for the next slice.
        for (qsizetype from = 0; from < s.size(); from += kSlice)
            putUtf8(s.mid(from, kSlice), escaped);
        return;
    }
    // The 8 spare bytes cover the 4 that the append functions ask for and the 3 of a BOM. A full
    // escaped slice thus asks for 4096 * 8 + 8 = 32776 bytes.
    const qsizetype need = s.size() * (escaped ? 8 : 3) + 8;
    char* o = fBufferUsed + need <= fBufferSize ? fBufferData + fBufferUsed : reserveBytes(need);
    if (fBomPending) {
        *o++ = char(0xEF);
        *o++ = char(0xBB);
        *o++ = char(0xBF);
        fBomPending = false;
    }
    o = escaped ? TvyxDOMtools::Utf8AppendEscaped(s, o, fHighSurrogate) : TvyxDOMtools::Utf8Append(s, o, fHighSurrogate);
    fBufferUsed = o - fBufferData;
    if (fStream && fBufferUsed >= kFlushSize)
        flush();
}

void TvyxDomToXmlParser::put(QStringView s)
{
    // The string target comes first because it has no encoder; text is kept there as UTF-16,
    // without a BOM.
    if (fToString) {
        fStrBuilder.append(s);
        return;
    }
    if (fUtf8) {
        putUtf8(s, false);
        return;
    }
    if (!fEncoder)
        throw DOMException(QStringLiteral("TvyxDomToXmlParser: not started"));
    const qsizetype need = fEncoder->requiredSpace(s.size());
    char* end = fEncoder->appendToBuffer(reserveBytes(need), s);
    fBufferUsed = end - fBuffer.data();
    if (fStream && fBufferUsed >= kFlushSize)
        flush();
}

void TvyxDomToXmlParser::putIndent()
{
    static const QString spaces(256, u' ');
    // writeNode raises fLevel before a node is written, so the top node has level 1 and no
    // indentation, while level 3 gives (3 - 1) * 2 = 4 spaces. At level 0 the count is negative
    // and the loop does not run.
    qsizetype n = qsizetype(fLevel - 1) * fIndentSpcCount;
    while (n > 0) {
        const qsizetype k = std::min(n, spaces.size());
        put(QStringView(spaces).first(k));
        n -= k;
    }
}

// Hook called for each non-null node before anything of it is written; it does nothing here and is
// there to be overridden.
void TvyxDomToXmlParser::onWriteNodeStart(const TvyxDOMNodeBase*)
{
}

void TvyxDomToXmlParser::writeString(QStringView s)
{
    // Only the first piece on a fresh line is indented; clearing the flag makes later pieces
    // follow directly. An empty s is useful too: it places the indentation alone.
    if (fLineToStart && !fInline) {
        putIndent();
        fLineToStart = false;
        fLineToEnd = true;
    }
    put(s);
}

void TvyxDomToXmlParser::writeSpacedString(QStringView s)
{
    writeString(u" ");
    put(s);
}

void TvyxDomToXmlParser::writeQuotedString(QStringView s)
{
    writeString(u"\"");
    writeEscapedString(s);
    put(u"\"");
}

void TvyxDomToXmlParser::writeEscapedString(QStringView s)
{
    // Places any indentation due, since the calls below go straight to put or putUtf8 and would
    // skip it.
    writeString(QStringView());
    if (fUtf8 && !fToString) {
        putUtf8(s, true);
        return;
    }
    // Unchanged characters are passed on in runs instead of one by one: a<b becomes three puts,
    // "a", the entity for <, and "b".
    qsizetype runStart = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (!TvyxDOMtools::XmlNeedsEscape(c))
            continue;
        if (i > runStart)
            put(s.mid(runStart, i - runStart));
        char16_t esc[8];
        const int len = TvyxDOMtools::XmlEscapeChar(c, esc);
        put(QStringView(esc, len));
        runStart = i + 1;
    }
    if (runStart < n)
        put(s.mid(runStart));
}

void TvyxDomToXmlParser::writeLine(QStringView s)
{
    writeLineStart(s);
    writeLineEnd(QStringView());
}

void TvyxDomToXmlParser::writeLineStart(QStringView s)
{
    if (fInline) {
        put(s);
        return;
    }
    // A line left open by earlier output is ended first, so the new one starts at its own
    // indentation. When writeLineEnd came before, the flag is off and no blank line appears.
    if (fLineToEnd) {
        put(u"\n");
        fLineToEnd = false;
    }
    putIndent();
    put(s);
    fLineToStart = false;
    fLineToEnd = true;
}

void TvyxDomToXmlParser::writeLineEnd(QStringView s)
{
    if (fInline) {
        put(s);
        return;
    }
    // Needed when nothing has been written on this line yet; after writeLineStart or writeString
    // the indentation is already there.
    if (fLineToStart)
        putIndent();
    put(s);
    put(u"\n");
    fLineToStart = true;
    fLineToEnd = false;
}

void TvyxDomToXmlParser::writeAttribute(QStringView name, QStringView value)
{
    writeString(u" ");
    put(name);
    put(u"=\"");
    writeEscapedString(value);
    put(u"\"");
}

// ---------------------------------------------------------------- UTF-8 elements

// A high surrogate followed by markup has no partner: it becomes U+FFFD.
char* TvyxDomToXmlParser::settleSurrogate(char* o)
{
    if (fHighSurrogate) {
        fHighSurrogate = 0;
        *o++ = char(0xEF);
        *o++ = char(0xBF);
        *o++ = char(0xBD);
    }
    return o;
}

// The bytes TvyxDOMElement::writeOuterToXml gives through this writer's
// primitives, written with one request for room per tag instead of one per piece.
void TvyxDomToXmlParser::writeElementUtf8(const TvyxDOMElement* element)
{
    const TvyxChildList& children = element->children();
    const QString& name = element->nodeName();
    const int attrCount = element->attributeCount();

    // The start tag: writeLineStart("<"), the name, the attributes.
    qsizetype need = 3 * name.size() + 16 + (fInline ? 0 : qsizetype(std::max(fLevel - 1, 0)) * fIndentSpcCount + 1);
    // Worst case in bytes: 3 per unit of a name, 8 per unit of an escaped value, and 8 more per
    // attribute for the space, the equals sign, two quotes and the 4 spare bytes of the append
    // functions. The writes below check no bounds, so any new output must be added to this sum.
    for (int i = 0; i < attrCount; ++i)
        need += 3 * element->attributeNameAt(i).size() + 8 * element->attributeValueAt(i).size() + 8;
    // Above 1 MiB the tag goes out piece by piece instead, where putUtf8 slices long values and
    // the buffer need not hold the whole tag.
    if (need > (1 << 20)) {
        element->writeOuterToXml(this);
        return;
    }
    char* o = fBufferUsed + need <= fBufferSize ? fBufferData + fBufferUsed : reserveBytes(need);
    if (fBomPending) {
        *o++ = char(0xEF);
        *o++ = char(0xBB);
        *o++ = char(0xBF);
        fBomPending = false;
    }
    // Text written before this tag may have ended in a high surrogate. It must be settled before
    // the line break and the bracket, or its replacement would land inside the name.
    o = settleSurrogate(o);
    if (!fInline) {
        if (fLineToEnd)
            *o++ = '\n';
        const qsizetype indent = qsizetype(fLevel - 1) * fIndentSpcCount;
        if (indent > 0) {
            std::memset(o, ' ', size_t(indent));
            o += indent;
        }
        fLineToStart = false;
        fLineToEnd = true;
    }
    *o++ = '<';
    o = settleSurrogate(TvyxDOMtools::Utf8Append(name, o, fHighSurrogate));
    for (int i = 0; i < attrCount; ++i) {
        *o++ = ' ';
        o = settleSurrogate(TvyxDOMtools::Utf8Append(element->attributeNameAt(i), o, fHighSurrogate));
        *o++ = '=';
        *o++ = '"';
        o = settleSurrogate(TvyxDOMtools::Utf8AppendEscaped(element->attributeValueAt(i), o, fHighSurrogate));
        *o++ = '"';
    }
    if (children.empty()) {
        // writeLineEnd("/>"): the line start was just written, so no indentation.
        *o++ = '/';
        *o++ = '>';
        if (!fInline) {
            *o++ = '\n';
            fLineToStart = true;
            fLineToEnd = false;
        }
        fBufferUsed = o - fBufferData;
        if (fStream && fBufferUsed >= kFlushSize)
            flush();
        return;
    }
    *o++ = '>';
    // The fill must be stored before the children are written, because they append at fBufferUsed
    // and may flush or move the buffer.
    fBufferUsed = o - fBufferData;

    bool hasText = false;
    bool hasOther = false;
    for (const TvyxNodeRef& child : children) {
        const int type = child->get_nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            hasText = true;
        else
            hasOther = true;
    }
    // Line breaks added beside text would become part of it when read back. So <p>Hi <b>x</b></p>
    // stays on one line, while an element holding only elements puts each on its own line. A
    // single text child needs no inline mode, as text adds no breaks itself.
    const bool startInline = hasText && (hasOther || children.size() > 1) && !fInline;
    if (startInline)
        fInline = true;
    for (const TvyxNodeRef& child : children)
        writeNode(child.get());
    // Only the element that turned inline mode on turns it off, so a nested mixed element does not
    // end it for the ancestor around it.
    if (startInline)
        fInline = false;

    // The end tag: writeString("</"), the name, writeLineEnd(">").
    need = 3 * name.size() + 8 + 2 * (qsizetype(std::max(fLevel - 1, 0)) * fIndentSpcCount);
    // The pointer is fetched again, since the children may have flushed or reallocated the buffer.
    o = fBufferUsed + need <= fBufferSize ? fBufferData + fBufferUsed : reserveBytes(need);
    o = settleSurrogate(o);
    const qsizetype indent = qsizetype(fLevel - 1) * fIndentSpcCount;
    // True when the last child ended its line, as a child element does outside inline mode. After
    // a lone text child the line is still open and the end tag follows the text directly.
    if (fLineToStart && !fInline) {
        if (indent > 0) {
            std::memset(o, ' ', size_t(indent));
            o += indent;
        }
        fLineToStart = false;
        fLineToEnd = true;
    }
    *o++ = '<';
    *o++ = '/';
    o = settleSurrogate(TvyxDOMtools::Utf8Append(name, o, fHighSurrogate));
    *o++ = '>';
    if (!fInline) {
        *o++ = '\n';
        fLineToStart = true;
        fLineToEnd = false;
    }
    fBufferUsed = o - fBufferData;
    if (fStream && fBufferUsed >= kFlushSize)
        flush();
}

// ---------------------------------------------------------------- nodes

void TvyxDomToXmlParser::writeNode(const TvyxDOMNodeBase* node)
{
    if (!node)
        return;
    if (!fToString && !fEncoder)
        throw DOMException(QStringLiteral("TvyxDomToXmlParser: not started"));
    onWriteNodeStart(node);
    const int type = node->get_nodeType();
    // Done once, by the first node written at level 0. The flag is cleared before the nested
    // writeNode call, which also runs at level 0 and would otherwise come back here.
    if (fIncludeXmlDecl && fLevel == 0) {
        fIncludeXmlDecl = false;
        if (type != XML_DECL_NODE && node->ownerDocument()) {
            // Writing a document always states its declaration (made with version "1.0" when missing).
            const auto decl = node->ownerDocument()->get_xmlDeclNodeForced();
            writeNode(decl.get());
        }
    }
    // Handled before the level is raised, so the root element is still the top node: it gets no
    // indentation, and the fIncludeOuter test below applies to it.
    if (type == DOCUMENT_NODE) {
        const auto* doc = static_cast<const TvyxDOMDocument*>(node);
        if (const TvyxElementRef root = doc->get_documentElement())
            writeNode(root.get());
        return;
    }
    if (!fIncludeOuter && fLevel == 0) {
        // Restored before the children are written, since they too are at level 0 and would
        // otherwise lose their own tags. Leaving the level unraised starts them at the left
        // margin.
        fIncludeOuter = true;
        if (type == ELEMENT_NODE || type == DOCUMENT_FRAGMENT_NODE) {
            for (const TvyxNodeRef& child : static_cast<const TvyxDOMNodeComplex*>(node)->children())
                writeNode(child.get());
            return;
        }
    }
    // The destructor lowers the level again on every way out, also when a failed write throws from
    // deep inside the tree.
    struct LevelGuard {
        int& level;
        explicit LevelGuard(int& l) : level(l) { ++level; }
        ~LevelGuard() { --level; }
    } guard(fLevel);
    switch (type) {
    case ELEMENT_NODE:
    case XML_DECL_NODE:
        // The exact type is compared because a derived class may write itself differently; those
        // go through writeOuterToXml, as does any element in a string or in another encoding.
        if (fUtf8 && !fToString && typeid(*node) == typeid(TvyxDOMElement))
            writeElementUtf8(static_cast<const TvyxDOMElement*>(node));
        else
            static_cast<const TvyxDOMElement*>(node)->writeOuterToXml(this);
        break;
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
        // CDATA sections are left to writeOuterToXml, because this shortcut escapes its text.
        if (fUtf8 && !fToString && type == TEXT_NODE) {
            // As TvyxDOMText::writeOuterToXml.
            writeString(QStringView());
            putUtf8(static_cast<const TvyxDOMText*>(node)->data(), true);
        } else {
            static_cast<const TvyxDOMText*>(node)->writeOuterToXml(this);
        }
        break;
    case ATTRIBUTE_NODE:
        static_cast<const TvyxDOMAttr*>(node)->writeOuterToXml(this);
        break;
    case DOCUMENT_FRAGMENT_NODE:
        for (const TvyxNodeRef& child : static_cast<const TvyxDOMNodeComplex*>(node)->children())
            writeNode(child.get());
        break;
    default:
        // Comments, processing instructions and entity references are not written:
        // the reader drops or refuses them.
        break;
    }
}
