#pragma once
// The writer: walks a node and its descendants and emits indented text into a
// stream or a string. Line ends are a single LF; each level of children is
// indented two spaces further; an element holding only text is one line.

#include "foundation/xml/DOMNode.h"
#include "foundation/xml/XmlToObjectParser.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

class QIODevice;
class QStringEncoder;

// What nodes call to write themselves.
class IvyxDomToXmlOutput {
public:
    virtual ~IvyxDomToXmlOutput() = default;
    virtual void onWriteNodeStart(const TvyxDOMNodeBase* node) = 0;
    virtual void writeString(QStringView s) = 0;
    virtual void writeSpacedString(QStringView s) = 0;
    virtual void writeQuotedString(QStringView s) = 0;
    virtual void writeEscapedString(QStringView s) = 0;
    virtual void writeLine(QStringView s) = 0;
    virtual void writeLineStart(QStringView s) = 0;
    virtual void writeLineEnd(QStringView s) = 0;
    virtual void writeNode(const TvyxDOMNodeBase* node) = 0;
    virtual void writeAttribute(QStringView name, QStringView value) = 0;
    // While on, line starts and ends add neither line breaks nor indentation:
    // used inside elements that mix text and elements, so their text reads back unchanged.
    virtual void setInlineMode(bool on) = 0;
    virtual bool inlineMode() const = 0;
};

class TvyxDomToXmlParser : public TvyxParserBase, public IvyxDomToXmlOutput {
public:
    TvyxDomToXmlParser();
    ~TvyxDomToXmlParser() override;

    // Writes the node into the stream with the encoding named by its document's
    // parser encoding; the BOM is written when the stream is at position 0.
    void writeToStream(const TvyxNodeRef& node, QIODevice* stream);
    // The node written as a string.
    QString writeToString(const TvyxNodeRef& node);
    // The node written as encoded bytes, BOM first.
    QByteArray writeToBytes(const TvyxNodeRef& node);

    // Starts and ends a write done piece by piece (the serializer's streaming writer).
    void beginStream(QIODevice* stream, const QString& encoding);
    void beginString();
    void flush();
    void endStream();
    QString endString();

    void setIncludeXmlDecl(bool on) { fIncludeXmlDecl = on; }
    void setIncludeOuter(bool on) { fIncludeOuter = on; }
    int level() const { return fLevel; }
    void setLevel(int level) { fLevel = level; }

    void onWriteNodeStart(const TvyxDOMNodeBase* node) override;
    void writeString(QStringView s) override;
    void writeSpacedString(QStringView s) override;
    void writeQuotedString(QStringView s) override;
    void writeEscapedString(QStringView s) override;
    void writeLine(QStringView s) override;
    void writeLineStart(QStringView s) override;
    void writeLineEnd(QStringView s) override;
    void writeNode(const TvyxDOMNodeBase* node) override;
    void writeAttribute(QStringView name, QStringView value) override;
    void setInlineMode(bool on) override { fInline = on; }
    bool inlineMode() const override { return fInline; }

protected:
    void put(QStringView s);
    void putIndent();
    // UTF-8 output without the general encoder: the usual case.
    void putUtf8(QStringView s, bool escaped);
    char* reserveBytes(qsizetype need);
    void writeElementUtf8(const TvyxDOMElement* element);
    char* settleSurrogate(char* o);

    bool fIncludeXmlDecl = true;
    bool fIncludeOuter = true;
    int fLevel = 0;
    int fIndentSpcCount = 2;
    bool fLineToStart = true;
    bool fLineToEnd = false;
    bool fInline = false;

private:
    QString fStrBuilder;
    bool fToString = false;
    QIODevice* fStream = nullptr;
    std::unique_ptr<QStringEncoder> fEncoder;
    QByteArray fBuffer;
    qsizetype fBufferUsed = 0;
    char* fBufferData = nullptr; // fBuffer's bytes and size while writing
    qsizetype fBufferSize = 0;
    // UTF-8 written straight into fBuffer (fEncoder is then unused): whether
    // the BOM is still to come, and a high surrogate waiting for its partner.
    bool fUtf8 = false;
    bool fBomPending = false;
    char16_t fHighSurrogate = 0;
};
