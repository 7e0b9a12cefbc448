#pragma once
// The serializer's streaming writer: walks an object tree and writes the
// stored text straight to its target. It keeps a stack of open elements whose
// start tags are written only when their first child comes (an element
// without children becomes "<Name/>"), so it never holds more than the
// current path. Elements that event handlers create under a property element
// are written out and dropped at once. Without event handlers (which see the
// open elements) the stack holds encoded names only. Handlers are looked at
// when the save starts.

#include "foundation/serializer/RttiCache.h"
#include "foundation/xml/DOMNode.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;
class TXMLSerializer;

class TXMLSerializerParserToXml {
public:
    // scrambleKey: when not empty, the bytes are combined with it by XOR.
    TXMLSerializerParserToXml(TXMLSerializer& serializer, QIODevice& target, const QByteArray& scrambleKey);
    ~TXMLSerializerParserToXml();

    // Writes the whole file for the root object and flushes it.
    void Run(QObject* root);

private:
    // An open element: a DOM element (the wrapper, or any element while
    // event handlers may see the tree) or, for a plain save, only its encoded
    // name and at most one attribute of a few ASCII characters.
    struct TStackItem {
        TvyxElementRef node;
        const QByteArray* name = nullptr;
        const char* attrName = nullptr;
        char attrValue[16] = {};
        int attrLen = 0;
        int column = 0;
        bool headerWritten = false;
    };
    // How a property's value is read: straight into a value of its own type,
    // or through a QVariant.
    enum class TRead : quint8 { Variant, Bool, Int, UInt, LongLong, ULongLong, Double, Float, Currency, String, Enum, Object };
    // A stored property as written by this writer.
    struct TPropOut {
        QString name;       // the element name
        QString typeWord;   // the type attribute's fixed word, empty when it depends on the value
        QByteArray nameBytes;
        QByteArray leafOpen;  // "<Name type=\"Word\"" (without the type when AddType is off)
        QByteArray leafClose; // "</Name>\n"
        TRead read = TRead::Variant;
        int index = 0; // the property's index in the class's meta-object
        int relativeIndex = 0; // the same, among the properties of the class declaring it
        QMetaObject::Data::StaticMetacallFunction call = nullptr; // that class's static meta-call
        bool bytes = false; // the encoded forms above may be used
    };
    // What is written for one class: its element name and its properties.
    struct TClassOut {
        const TRttiCache* cache = nullptr;
        QString elementName;
        QByteArray nameBytes;
        std::vector<TPropOut> props;
    };

    const TClassOut& classOut(const QObject* object);
    void saveObjectLow(const TvyxElementRef& parent, QObject* object, bool newElement, int index, int column);
    void saveProperty(QObject* object, const TPropOut& out, const TRttiItem& item, int column);
    void saveObjectProperty(QObject* held, const TPropOut& out, int column);
    void saveObjectArray(const QVariant& value, const TPropOut& out, int column);
    void saveStringArray(const QStringList& items, const TPropOut& out, int column);
    void saveVariant(const QVariant& value, const QString& propElementName, int column);

    void stackPushNode(const TvyxElementRef& node, int column);
    // An element without a DOM element: name and one optional ASCII attribute.
    void stackPushLight(const QByteArray& name, const char* attrName, const char* value, int valueLen, int column);
    void stackPushProperty(const TPropOut& out, const char* typeWord, int column);
    void stackPopNode();
    void stackFlushNodeHeaders();
    TvyxElementRef propertyNode(const QString& name, const QString& typeWord);
    // Elements that a start-of-save handler added under parent.
    void writeHandlerNodes(const TvyxElementRef& parent, int column);
    void writeDomElement(const TvyxElementRef& element, int column);

    void writeLeaf(const QString& name, const QString& typeWord, const QString& text, int column);
    // A leaf whose text is ASCII that needs no escaping (numbers, words).
    void writeLeafAscii(const TPropOut& out, const char* text, qsizetype size, int column);
    void writeLeafString(const TPropOut& out, const QString& text, int column);
    void writeStartTag(const TStackItem& item, bool selfClosed);
    void writeDomStartTag(const TvyxElementRef& node, int column, bool selfClosed);
    void writeIndent(int column);
    void writeText(const QString& text);
    void writeAttributes(const TvyxElementRef& node);
    QString exportName(const QString& name) const;
    void write(QStringView text);
    void flush();
    // Scrambles (when keyed) and writes encoded bytes.
    void writeBytes(char* data, qsizetype size);
    // UTF-8 files: text encoded (and escaped) straight into fBytes.
    char* room(qsizetype need)
    {
        return fBytesUsed + need <= fBytesSize ? fBytesData + fBytesUsed : grow(need);
    }
    char* grow(qsizetype need);
    void putUtf8(QStringView text, bool escaped);
    char* putName(char* o, QStringView name);
    char* putEscaped(char* o, QStringView text);
    char* putBytes(char* o, const QByteArray& bytes);
    QByteArray encodeName(QStringView name);

    TXMLSerializer& fSerializer;
    QIODevice& fTarget;
    QByteArray fKey;
    qint64 fKeyPos = 0;
    QStringEncoder fEnc;
    QString fBuffer;
    QByteArray fBytes;
    bool fUtf8 = false;
    qsizetype fBytesUsed = 0;
    char* fBytesData = nullptr; // fBytes' bytes and size while writing UTF-8
    qsizetype fBytesSize = 0;
    char16_t fHighSurrogate = 0;
    bool fDotNetExport;
    bool fAddType;
    // A plain UTF-8 save without event handlers: no DOM elements are made.
    bool fLight = false;
    // fXmlStack[0, fHeadersWritten) have their start tags written.
    size_t fHeadersWritten = 0;
    std::vector<TStackItem> fXmlStack;
    std::unordered_map<const QMetaObject*, std::unique_ptr<TClassOut>> fClasses;
    const QMetaObject* fLastClass = nullptr;
    const TClassOut* fLastClassOut = nullptr;
};
