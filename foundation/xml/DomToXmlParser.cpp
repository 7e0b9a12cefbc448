#include "foundation/xml/DomToXmlParser.h"

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"

#include <QIODevice>
#include <QStringEncoder>

namespace {

const qsizetype kFlushSize = 1 << 16;

QStringEncoder makeEncoder(const QString& encoding, bool withBom)
{
    const QStringConverter::Flags flags = withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    QStringEncoder encoder(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1().constData(), flags);
    if (!encoder.isValid())
        throw DOMException(QStringLiteral("Unknown encoding: ") + encoding);
    return encoder;
}

QString encodingOf(const TvyxNodeRef& node)
{
    const TvyxDOMDocument* doc = node ? node->ownerDocument() : nullptr;
    return doc ? doc->parserEncoding() : QStringLiteral("UTF-8");
}

} // namespace

TvyxDomToXmlParser::TvyxDomToXmlParser() = default;
TvyxDomToXmlParser::~TvyxDomToXmlParser() = default;

// ---------------------------------------------------------------- targets

void TvyxDomToXmlParser::beginStream(QIODevice* stream, const QString& encoding)
{
    fToString = false;
    fStream = stream;
    fEncoder = std::make_unique<QStringEncoder>(makeEncoder(encoding, !stream || stream->pos() == 0));
    fBuffer.resize(kFlushSize + 1024);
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
}

QString TvyxDomToXmlParser::endString()
{
    fToString = false;
    return std::exchange(fStrBuilder, QString());
}

void TvyxDomToXmlParser::writeToStream(const TvyxNodeRef& node, QIODevice* stream)
{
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
    fBuffer.resize(fBufferUsed);
    fEncoder.reset();
    fBufferUsed = 0;
    return std::exchange(fBuffer, QByteArray());
}

// ---------------------------------------------------------------- output primitives

void TvyxDomToXmlParser::put(QStringView s)
{
    if (fToString) {
        fStrBuilder.append(s);
        return;
    }
    if (!fEncoder)
        throw DOMException(QStringLiteral("TvyxDomToXmlParser: not started"));
    const qsizetype need = fEncoder->requiredSpace(s.size());
    if (fBufferUsed + need > fBuffer.size()) {
        if (fStream)
            flush();
        if (fBufferUsed + need > fBuffer.size())
            fBuffer.resize(std::max(fBuffer.size() * 2, fBufferUsed + need));
    }
    char* end = fEncoder->appendToBuffer(fBuffer.data() + fBufferUsed, s);
    fBufferUsed = end - fBuffer.data();
    if (fStream && fBufferUsed >= kFlushSize)
        flush();
}

void TvyxDomToXmlParser::putIndent()
{
    static const QString spaces(256, u' ');
    qsizetype n = qsizetype(fLevel - 1) * fIndentSpcCount;
    while (n > 0) {
        const qsizetype k = std::min(n, spaces.size());
        put(QStringView(spaces).first(k));
        n -= k;
    }
}

void TvyxDomToXmlParser::onWriteNodeStart(const TvyxDOMNodeBase*)
{
}

void TvyxDomToXmlParser::writeString(QStringView s)
{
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
    writeString(QStringView());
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

// ---------------------------------------------------------------- nodes

void TvyxDomToXmlParser::writeNode(const TvyxDOMNodeBase* node)
{
    if (!node)
        return;
    if (!fToString && !fEncoder)
        throw DOMException(QStringLiteral("TvyxDomToXmlParser: not started"));
    onWriteNodeStart(node);
    const int type = node->get_nodeType();
    if (fIncludeXmlDecl && fLevel == 0) {
        fIncludeXmlDecl = false;
        if (type != XML_DECL_NODE && node->ownerDocument()) {
            // Writing a document always states its declaration (made with version "1.0" when missing).
            const auto decl = node->ownerDocument()->get_xmlDeclNodeForced();
            writeNode(decl.get());
        }
    }
    if (type == DOCUMENT_NODE) {
        const auto* doc = static_cast<const TvyxDOMDocument*>(node);
        if (const TvyxElementRef root = doc->get_documentElement())
            writeNode(root.get());
        return;
    }
    if (!fIncludeOuter && fLevel == 0) {
        fIncludeOuter = true;
        if (type == ELEMENT_NODE || type == DOCUMENT_FRAGMENT_NODE) {
            for (const TvyxNodeRef& child : static_cast<const TvyxDOMNodeComplex*>(node)->children())
                writeNode(child.get());
            return;
        }
    }
    struct LevelGuard {
        int& level;
        explicit LevelGuard(int& l) : level(l) { ++level; }
        ~LevelGuard() { --level; }
    } guard(fLevel);
    switch (type) {
    case ELEMENT_NODE:
    case XML_DECL_NODE:
        static_cast<const TvyxDOMElement*>(node)->writeOuterToXml(this);
        break;
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
        static_cast<const TvyxDOMText*>(node)->writeOuterToXml(this);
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
