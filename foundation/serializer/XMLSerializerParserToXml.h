#pragma once
// The serializer's streaming writer: walks an object tree and writes the
// stored text straight to its target. It keeps a stack of open elements whose
// start tags are written only when their first child comes (an element
// without children becomes "<Name/>"), so it never holds more than the
// current path. Elements that event handlers create under a property element
// are written out and dropped at once.

#include "foundation/serializer/RttiCache.h"
#include "foundation/xml/DOMNode.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringEncoder>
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
    struct TStackItem {
        TvyxElementRef node;
        int column = 0;
        bool headerWritten = false;
    };

    void saveObjectLow(const TvyxElementRef& parent, QObject* object, bool newElement, const QString& objectName,
                       int column);
    // name: the property element's name.
    void saveProperty(QObject* object, const QString& name, const TRttiItem& item, int column);
    void saveObjectProperty(QObject* object, const QString& propElementName, const TRttiItem& item, int column);
    void saveObjectArray(QObject* object, const QString& propElementName, const TRttiItem& item, int column);
    void saveStringArray(const QStringList& items, const QString& propElementName, int column);
    void saveVariant(const QVariant& value, const QString& propElementName, int column);

    void stackPushNode(const TvyxElementRef& node, int column);
    void stackPopNode();
    void stackFlushNodeHeaders();
    TvyxElementRef propertyNode(const QString& name, const QString& typeWord);
    // Elements that a start-of-save handler added under parent.
    void writeHandlerNodes(const TvyxElementRef& parent, int column);
    void writeDomElement(const TvyxElementRef& element, int column);

    void writeLeaf(const QString& name, const QString& typeWord, const QString& text, int column);
    void writeStartTag(const TvyxElementRef& node, int column, bool selfClosed);
    void writeIndent(int column);
    void writeText(const QString& text);
    void writeAttributes(const TvyxElementRef& node);
    QString exportName(const QString& name) const;
    void write(QStringView text);
    void flush();
    // Scrambles (when keyed) and writes encoded bytes.
    void writeBytes(char* data, qsizetype size);
    // UTF-8 files: text encoded (and escaped) straight into fBytes.
    char* room(qsizetype need);
    void putUtf8(QStringView text, bool escaped);
    char* putName(char* o, QStringView name);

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
    std::vector<TStackItem> fXmlStack;
    struct TPropNames {
        QString elementName;
        std::vector<QString> names;
    };
    QHash<const TRttiCache*, TPropNames> fPropNames;
};
