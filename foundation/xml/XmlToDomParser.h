#pragma once
// The tree builder: answers the tokenizer's events by creating nodes in a
// document, keeping a stack of open elements. Derived readers (the object
// serializer's) take part through onStackPush / onStackPop.

#include "foundation/xml/DOMNode.h"
#include "foundation/xml/DOMNodePool.h"
#include "foundation/xml/XmlToObjectParser.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class QIODevice;

class TvyxXmlToDomParser : public TvyxXmlToObjectParser {
public:
    struct TStackLevel {
        TvyxElementRef fNode;
        void* fData = nullptr;  // free for derived readers
        qintptr fType = 0;      // free for derived readers
    };

    TvyxXmlToDomParser();
    ~TvyxXmlToDomParser() override;

    // Starts a read into a document (its declaration and document element are
    // cleared first) or into an element (pushed as the first level, so the read appends to it).
    void parseStart(const TvyxNodeRef& node);
    // Ends the read: the tokenizer must be back in text state and every
    // section closed; a failure there is traced, not raised, and answered false.
    // The stack is emptied and the document forgotten in every case.
    bool parseEnd(const TvyxNodeRef& node);

    // Whole reads. The overloads with an error record catch every failure,
    // record it and answer false (also when the input ended inside a tag or an
    // element; the tree read so far stays); the others let failures propagate.
    void writeFromStream(const TvyxNodeRef& node, QIODevice* stream);
    bool writeFromStream(const TvyxNodeRef& node, QIODevice* stream, TvyxParseErrorInfo& errorInfo);
    void writeFromString(const TvyxNodeRef& node, const QString& text);
    bool writeFromString(const TvyxNodeRef& node, const QString& text, TvyxParseErrorInfo& errorInfo);
    // Encoded bytes read as a stream: BOM honoured, lines ending at CR, LF or CR LF.
    void writeFromBytes(const TvyxNodeRef& node, const QByteArray& bytes);
    bool writeFromBytes(const TvyxNodeRef& node, const QByteArray& bytes, TvyxParseErrorInfo& errorInfo);

    // Encoding used when no BOM says otherwise ("UTF-8" unless the document says otherwise).
    void setEncoding(const QString& name) { fEncoding = name; }

    // The failure of the last end check, empty when the read ended cleanly.
    QString endCheckFailure() const { return fEndFailure; }

    // Deepest nesting of elements that a read accepts.
    static constexpr int kMaxDepth = 2000;

protected:
    virtual void stackClear();
    virtual void onStackPush(TStackLevel& level);
    virtual void onStackPop(TStackLevel& level);
    virtual void onParseXmlHeader();
    virtual QString lookupNamespaceURI(const QString& prefix) const;

    void stackPush(const TvyxElementRef& node) { stackPush(TvyxElementRef(node)); }
    void stackPush(TvyxElementRef&& node);
    void stackPop();
    TStackLevel* stackTop() { return fStack.empty() ? nullptr : &fStack.back(); }

    void onAddText(QByteArrayView text) override;
    void onAddDataBlock(const QString& text) override;
    void onAddCommentBlock(const QString& text) override;
    void onAddSection(const QString& name) override;
    void onAddSectionStop(const QString& name) override;
    void onAddSectionParseEnd(bool closed) override;
    void onAddSectionTag(const QString& name, const TvyxParseLocation& namePos,
                         const TvyxParseLocation& valuePos, QByteArrayView value, bool valueSpecified) override;

    TvyxDocumentRef fDoc;
    std::vector<TStackLevel> fStack;
    std::shared_ptr<TvyxDOMxmlDclType> fXmlHeader;
    // The declaration's name as read when its last '?' was taken for the closing one.
    QString fXmlHeaderFullName;
    TvyxElementRef fXmlNsToSolve;

private:
    // Namespace declarations of the open elements, innermost last per prefix
    // ("" for the default namespace), so that a lookup costs the same at any depth.
    struct TScopeEntry {
        size_t level;
        QString uri;
    };
    void scopeDeclare(const TvyxDOMElement& element, size_t level);
    void scopeLeave(size_t level);
    // The URI for the prefix in the open elements, "" when none declares it.
    QString scopeLookup(const QString& prefix) const;

    // The document pool's copy of a name the tokenizer reported; a name met
    // recently is found again without the pool's lookup.
    const TvyxPooledName* pooledName(const QString& name)
    {
        // The tokenizer hands the same string for each use of a word, which
        // the pooled copy shares while the pool lives: found by where its
        // characters are, a name is not read at all.
        const auto at = quint64(quintptr(name.constData()));
        const TvyxPooledName*& known = fNameByAddress[(at * 0x9E3779B97F4A7C15ull) >> (64 - kNameCacheBits)];
        if (known && known->text.constData() == name.constData() && known->text.size() == name.size())
            return known;
        return pooledNameByText(name, known);
    }
    // The same found by the characters; the answer is noted in known.
    const TvyxPooledName* pooledNameByText(const QString& name, const TvyxPooledName*& known);
    void clearNameCache();

    // Notes on the element's name how many children and attribute slots it
    // ended with, for the next element of that name (see TvyxPooledName).
    void noteShape(const TvyxDOMElement& element);
    static constexpr quint32 kShapeMaxChildren = 64;
    static constexpr quint32 kShapeMaxAttributes = 32;

    // Pushes an element its parent holds (the lean stack of the plain reader: no reference counting).
    void stackPushHeld(TvyxDOMElement* node);

    void feedStreamBytes(const QByteArray& bytes);
    // A copy of bytes in a block of the document's pool (allocateKept), for a node
    // to own, with the five predefined entities resolved; a null view (and no
    // block) when bytes hold another reference.
    QByteArrayView keptUnescaped(QByteArrayView bytes);
    // The same for bytes that may hold a reference (or too many bytes to keep).
    QByteArrayView keptUnescapedAmp(QByteArrayView bytes);
    bool recorded(const std::function<void()>& read, TvyxParseErrorInfo& errorInfo);

    QHash<QString, std::vector<TScopeEntry>> fScope;
    std::vector<std::pair<size_t, QString>> fScopeUndo;
    static constexpr int kNameCacheBits = 8;
    const TvyxPooledName* fNameCache[size_t(1) << kNameCacheBits] = {};
    const TvyxPooledName* fNameByAddress[size_t(1) << kNameCacheBits] = {};
    // Whether an attribute of the open start tag may be namespace-related.
    bool fTagNamespaced = false;
    bool fStartedOnElement = false;
    // The stack holds elements without owning them (see parseStart).
    bool fLeanStack = false;
    bool fRunning = false;
    QString fEncoding;
    QString fEndFailure;
    TvyxParseLocation fEndPos;
};
