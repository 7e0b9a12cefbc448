// libFuzzer target for the XML reader and writer (built by tools/fuzz-xml.sh).
// Every input is read as bytes, as a string, in two chunks and in small
// chunks (same tree or same failure at the same place); a tree that
// was read must be written and read back to the same text; text and attribute
// values made from the input must survive a write and a read unchanged.

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMtools.h"
#include "foundation/xml/XmlToDomParser.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "XmlFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QString textOf(const TvyxElementRef& element)
{
    QString all;
    for (const TvyxNodeRef& child : element->children()) {
        const int type = child->get_nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            all += std::static_pointer_cast<TvyxDOMCharacterData>(child)->data();
    }
    return all;
}

void checkReread(const TvyxDocumentRef& doc)
{
    const QByteArray first = doc->saveToBytes();
    auto again = TvyxDOMDocument::Create();
    if (!again->loadFromBytes(first))
        failure("written document refused:", again->get_reason());
    const QByteArray second = again->saveToBytes();
    if (first != second)
        failure("rewrite differs");
    // The byte writer encodes on its own: it must give the string writer's text, encoded.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    if (QByteArray(encoder(doc->get_xml())) != first)
        failure("bytes and text writes differ");
}

void checkValues(const QString& s)
{
    if (TvyxDOMtools::XmlUnescape(TvyxDOMtools::XmlEscape(s)) != s)
        failure("escape round trip");

    auto doc = TvyxDOMDocument::Create();
    auto root = doc->createElement(QStringLiteral("r"));
    doc->set_documentElement(root);
    root->setAttribute(QStringLiteral("a"), s);
    auto t = doc->createElement(QStringLiteral("t"));
    root->appendChild(t);
    t->appendChild(doc->createTextNode(s));
    auto c = doc->createElement(QStringLiteral("c"));
    root->appendChild(c);
    c->appendChild(doc->createCDATASection(s));

    auto back = TvyxDOMDocument::Create();
    if (!back->loadFromBytes(doc->saveToBytes()))
        failure("value document refused:", back->get_reason());
    const TvyxElementRef r = back->get_documentElement();
    if (!r || r->childCount() != 2)
        failure("value document shape");
    if (r->getAttribute(QStringLiteral("a")) != s)
        failure("attribute value changed");
    bool blank = true;
    for (QChar ch : s)
        blank = blank && ch.unicode() <= 0x20 && TvyxDOMtools::IsXmlChar(ch.unicode()) && ch != u'\r';
    if (!blank && textOf(toElement(r->childAt(0))) != s)
        failure("text changed");
    if (!blank && textOf(toElement(r->childAt(1))) != s)
        failure("CDATA changed");
}

// What a read gives: the tree written back, or the failure and its place.
struct Outcome {
    bool ok = true;
    QByteArray tree;
    QString reason;
    qint64 line = 0;
    qint64 column = 0;
    qint64 filePos = 0;
    bool operator==(const Outcome&) const = default;
};

// Reads the bytes fed in pieces cut at the given offsets (ascending).
Outcome readInChunks(const QByteArray& bytes, const std::vector<qsizetype>& cuts)
{
    Outcome out;
    auto doc = TvyxDOMDocument::Create();
    TvyxXmlToDomParser reader;
    try {
        reader.parseStart(doc);
        qsizetype from = 0;
        for (qsizetype cut : cuts) {
            reader.parseUtf8(bytes.constData() + from, cut - from);
            from = cut;
        }
        reader.parseUtf8(bytes.constData() + from, bytes.size() - from);
        out.ok = reader.parseEnd(doc);
        out.reason = reader.endCheckFailure();
        if (out.ok)
            out.tree = doc->saveToBytes();
    } catch (const std::exception& e) {
        TvyxParseErrorInfo info;
        reader.errorSet(e, info);
        out.ok = false;
        out.reason = info.reason;
        out.line = info.line;
        out.column = info.linePos;
        out.filePos = info.filePos;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    auto doc = TvyxDOMDocument::Create();
    const bool ok = doc->loadFromBytes(bytes);
    if (!ok && doc->get_errorCode() != 1)
        failure("failed load without error record");
    if (ok)
        checkReread(doc);

    auto docText = TvyxDOMDocument::Create();
    docText->loadxml(QString::fromUtf8(bytes));

    // The same bytes in two chunks, and in small chunks, must give the same
    // outcome as in one: the same tree, or the same failure at the same place.
    if (size > 1) {
        const Outcome whole = readInChunks(bytes, {});
        const qsizetype cut = qsizetype(data[0]) % qsizetype(size);
        if (readInChunks(bytes, {cut}) != whole)
            failure("read in two chunks differs");
        std::vector<qsizetype> cuts;
        const qsizetype step = 1 + qsizetype(data[1]) % 7;
        for (qsizetype at = step; at < bytes.size(); at += step)
            cuts.push_back(at);
        if (readInChunks(bytes, cuts) != whole)
            failure("read in small chunks differs");
    }

    checkValues(QString::fromUtf8(bytes));
    return 0;
}
