#include "foundation/serializer/XMLSerializerParserToXml.h"

#include "foundation/core/Currency.h"
#include "foundation/format/Format.h"
#include "foundation/serializer/RemotableXS.h"
#include "foundation/serializer/SerializerValues.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMtools.h"

#include <QIODevice>
#include <QSequentialIterable>
#include <QVariant>
#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kFlushChars = 32 * 1024;
const QString kTypeAttr = QStringLiteral("type");
const QString kNameAttr = QStringLiteral("name");

QObject* objectOf(const QVariant& value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

// The value of an enumeration of any width, sign-extended.
qint64 enumValueOf(const QVariant& value)
{
    switch (value.metaType().sizeOf()) {
    case 1: {
        qint8 v;
        std::memcpy(&v, value.constData(), 1);
        return v;
    }
    case 2: {
        qint16 v;
        std::memcpy(&v, value.constData(), 2);
        return v;
    }
    case 8: {
        qint64 v;
        std::memcpy(&v, value.constData(), 8);
        return v;
    }
    default: {
        qint32 v;
        std::memcpy(&v, value.constData(), 4);
        return v;
    }
    }
}

QString enumName(const QMetaEnum& info, qint64 value)
{
    const char* key = info.valueToKey(int(value));
    if (!key)
        throw EXSSerializationException(Format(QStringLiteral("Value %d is no value of enumeration %s"),
                                               {value, QString::fromLatin1(info.name())}));
    return QString::fromLatin1(key);
}

template <class T>
QString joinNumbers(const QList<T>& items)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("; ");
        text += QString::number(items[i]);
    }
    return text;
}

[[noreturn]] void raiseUnknownType(QMetaType type)
{
    throw EXSSerializationException(QStringLiteral("Property type ")
                                    + QString::number(type.id(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                                    + QStringLiteral(" unknown"));
}

} // namespace

TXMLSerializerParserToXml::TXMLSerializerParserToXml(TXMLSerializer& serializer, QIODevice& target,
                                                     const QByteArray& scrambleKey)
    : fSerializer(serializer),
      fTarget(target),
      fKey(scrambleKey),
      fEnc(serializer.XMLSettings().Encoding().toLatin1().constData(), QStringConverter::Flag::WriteBom),
      fDotNetExport(serializer.DotNetExport()),
      fAddType(serializer.AddType())
{
    if (!fEnc.isValid())
        throw EXSSerializationException(QStringLiteral("TXMLSerializer: unsupported encoding ")
                                        + serializer.XMLSettings().Encoding());
    const auto known = QStringConverter::encodingForName(serializer.XMLSettings().Encoding().toLatin1().constData());
    fUtf8 = known && *known == QStringConverter::Utf8;
    if (fUtf8) {
        // Encoded straight into the byte buffer, BOM first, as the encoder would.
        fBytes.resize(kFlushChars * 3 + 1024);
        fBytesData = fBytes.data();
        fBytesSize = fBytes.size();
        fBytesData[0] = char(0xEF);
        fBytesData[1] = char(0xBB);
        fBytesData[2] = char(0xBF);
        fBytesUsed = 3;
    } else {
        fBuffer.reserve(kFlushChars + 1024);
    }
}

char* TXMLSerializerParserToXml::room(qsizetype need)
{
    if (fBytesUsed + need > fBytesSize) {
        if (fBytesUsed + need > fBytes.size())
            fBytes.resize(std::max(fBytes.size() * 2, fBytesUsed + need));
        fBytesData = fBytes.data();
        fBytesSize = fBytes.size();
    }
    return fBytesData + fBytesUsed;
}

void TXMLSerializerParserToXml::putUtf8(QStringView text, bool escaped)
{
    // Long texts go in slices, so that the room asked for stays small.
    constexpr qsizetype kSlice = 4096;
    if (text.size() > kSlice) {
        for (qsizetype from = 0; from < text.size(); from += kSlice)
            putUtf8(text.mid(from, kSlice), escaped);
        return;
    }
    char* o = room(text.size() * (escaped ? 8 : 3) + 8);
    o = escaped ? TvyxDOMtools::Utf8AppendEscaped(text, o, fHighSurrogate)
                : TvyxDOMtools::Utf8Append(text, o, fHighSurrogate);
    fBytesUsed = o - fBytesData;
    if (fBytesUsed >= kFlushChars)
        flush();
}

// A name followed by markup: a high surrogate ending it has no partner (U+FFFD).
char* TXMLSerializerParserToXml::putName(char* o, QStringView name)
{
    o = TvyxDOMtools::Utf8Append(name, o, fHighSurrogate);
    if (fHighSurrogate) {
        fHighSurrogate = 0;
        *o++ = char(0xEF);
        *o++ = char(0xBF);
        *o++ = char(0xBD);
    }
    return o;
}

TXMLSerializerParserToXml::~TXMLSerializerParserToXml() = default;

void TXMLSerializerParserToXml::Run(QObject* root)
{
    const TxsXMLSettings& settings = fSerializer.XMLSettings();
    write(u"<?xml version=\"1.0\" encoding=\"");
    writeText(settings.Encoding());
    write(u"\"");
    if (settings.Standalone() == TxsStandaloneType::Yes)
        write(u" standalone=\"yes\"");
    write(u"?>\n");

    TvyxElementRef wrapper;
    if (!settings.XMLRootId().isEmpty()) {
        wrapper = fSerializer.fXMLDoc->createElement(settings.XMLRootId());
        fSerializer.fXMLDoc->set_documentElement(wrapper);
        stackPushNode(wrapper, 0);
    }
    saveObjectLow(wrapper, root, true, QString(), 0);
    if (wrapper)
        stackPopNode();
    if (!fXmlStack.empty())
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.Flush: unexpected ctx"));
    flush();
}

void TXMLSerializerParserToXml::saveObjectLow(const TvyxElementRef& parent, QObject* object, bool newElement,
                                              const QString& objectName, int column)
{
    if (!object)
        return;
    if (fSerializer.OnStartObjectSave) {
        TvyxElementRef result;
        bool skip = false;
        fSerializer.OnStartObjectSave(fSerializer, object, objectName, parent, result, skip);
        writeHandlerNodes(parent, column);
        if (skip)
            return;
    }
    const QString elementName = fSerializer.ClassNameForInstance(object, fSerializer.OnlyRegistered());
    TvyxElementRef node;
    int propColumn = column + 2;
    if (newElement) {
        node = fSerializer.fXMLDoc->createElement(elementName);
        if (fAddType && !objectName.isEmpty())
            node->setAttribute(kNameAttr, objectName);
        stackPushNode(node, column);
    } else {
        // Export variant: the held object's properties go straight into the
        // property element, which is the top of the stack.
        node = parent;
        propColumn = fXmlStack.back().column + 2;
    }

    const auto* serializable = static_cast<const TXMLSerializable*>(object);
    const TRttiCache& cache = TRttiCache::Get(object->metaObject());
    const auto& props = cache.PropsForRead();
    // The property element names ("Class.Property"), made once per class and element name.
    TPropNames& names = fPropNames[&cache];
    if (names.names.size() != size_t(props.size()) || names.elementName != elementName) {
        names.elementName = elementName;
        names.names.clear();
        for (const TRttiItem& item : props)
            names.names.push_back(fAddType ? elementName + QLatin1Char('.') + item.propName : item.propName);
    }
    for (qsizetype i = 0; i < qsizetype(props.size()); ++i) {
        const TRttiItem& item = props[i];
        if (!item.propInfo.isStored() || !serializable->IsPropertyStored(item.propInfo))
            continue;
        try {
            saveProperty(object, names.names[size_t(i)], item, propColumn);
        } catch (const EXSSetPropertyException&) {
            throw;
        } catch (const std::exception&) {
            EXSSetPropertyException failure(
                FormatSafe(QStringLiteral("XML Serializer. Cannot save property %s of instance of %s"),
                           {item.propName, QString::fromLatin1(object->metaObject()->className())}));
            failure.SetInnerException(std::current_exception());
            throw failure;
        }
    }
    if (fSerializer.OnEndObjectSaved)
        fSerializer.OnEndObjectSaved(fSerializer, object, objectName, node);
    if (newElement)
        stackPopNode();
}

void TXMLSerializerParserToXml::saveProperty(QObject* object, const QString& name, const TRttiItem& cached,
                                             int column)
{
    // An array type made known after the cache entry was built.
    TRttiItem reclassified;
    const TRttiItem& item =
        cached.kind == TPropKind::Unsupported ? (reclassified = TRttiCache::Classify(cached.propInfo)) : cached;
    const QVariant value = item.propInfo.read(object);
    switch (item.kind) {
    case TPropKind::Bool:
        writeLeaf(name, QStringLiteral("Enumeration"), value.toBool() ? QStringLiteral("true") : QStringLiteral("false"),
                  column);
        return;
    case TPropKind::Enum:
        writeLeaf(name, QStringLiteral("Enumeration"), enumName(item.enumInfo, enumValueOf(value)), column);
        return;
    case TPropKind::Flags:
        writeLeaf(name, QStringLiteral("Integer"), QString::number(enumValueOf(value)), column);
        return;
    case TPropKind::Integer: {
        const int id = value.metaType().id();
        qint64 number = 0;
        if (id == QMetaType::QChar)
            number = value.value<QChar>().unicode();
        else if (id == QMetaType::Char16)
            number = value.value<char16_t>();
        else
            number = value.toLongLong();
        writeLeaf(name, QStringLiteral("Integer"), QString::number(number), column);
        return;
    }
    case TPropKind::Int64: {
        const int id = value.metaType().id();
        const QString text = (id == QMetaType::ULongLong || id == QMetaType::ULong)
                                 ? QString::number(value.toULongLong())
                                 : QString::number(value.toLongLong());
        writeLeaf(name, QStringLiteral("Int64"), text, column);
        return;
    }
    case TPropKind::Float:
        writeLeaf(name, QStringLiteral("Double"), floatToText(value.toDouble()), column);
        return;
    case TPropKind::Currency:
        writeLeaf(name, QStringLiteral("Double"), value.value<Currency>().toString(), column);
        return;
    case TPropKind::DateTime:
        writeLeaf(name, QStringLiteral("Double"), floatToText(dateTimeToDayNumber(value.toDateTime())), column);
        return;
    case TPropKind::Date: {
        const QDate date = value.toDate();
        writeLeaf(name, QStringLiteral("Double"), floatToText(dateTimeToDayNumber(QDateTime(date, QTime(0, 0)))),
                  column);
        return;
    }
    case TPropKind::String:
        writeLeaf(name, QStringLiteral("UString"), value.toString(), column);
        return;
    case TPropKind::Variant:
        saveVariant(value.value<QVariant>(), name, column);
        return;
    case TPropKind::XSDateTime: {
        const auto* xs = qobject_cast<const TRemotableXS*>(objectOf(value));
        const QString text = xs ? xs->NativeToXS() : QString();
        // A nil date-time object, or one without a date, writes nothing.
        if (!text.isEmpty())
            writeLeaf(name, QStringLiteral("XSDateTime"), text, column);
        return;
    }
    case TPropKind::XSObject:
    case TPropKind::Object:
        saveObjectProperty(objectOf(value), name, item, column);
        return;
    case TPropKind::ObjectArray:
        saveObjectArray(object, name, item, column);
        return;
    case TPropKind::EnumArray: {
        const QSequentialIterable items = value.value<QSequentialIterable>();
        if (items.size() == 0)
            return;
        QString text;
        bool first = true;
        for (const QVariant& v : items) {
            if (!first)
                text += QStringLiteral("; ");
            first = false;
            text += enumName(item.enumInfo, enumValueOf(v));
        }
        writeLeaf(name, QStringLiteral("ArrayOfEnumeration"), text, column);
        return;
    }
    case TPropKind::ByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (!bytes.isEmpty())
            writeLeaf(name, QStringLiteral("ArrayOfByte"), QString::fromLatin1(bytes.toBase64()), column);
        return;
    }
    case TPropKind::Int32Array: {
        const auto items = value.value<QList<qint32>>();
        if (!items.isEmpty())
            writeLeaf(name, QStringLiteral("ArrayOfInt32"), joinNumbers(items), column);
        return;
    }
    case TPropKind::Int64Array: {
        const auto items = value.value<QList<qint64>>();
        if (!items.isEmpty())
            writeLeaf(name, QStringLiteral("ArrayOfInt64"), joinNumbers(items), column);
        return;
    }
    case TPropKind::StringArray: {
        const QStringList items = value.toStringList();
        if (!items.isEmpty())
            saveStringArray(items, name, column);
        return;
    }
    case TPropKind::Unsupported:
        break;
    }
    raiseUnknownType(item.propInfo.metaType());
}

void TXMLSerializerParserToXml::saveObjectProperty(QObject* held, const QString& propElementName,
                                                   const TRttiItem& item, int column)
{
    if (!held) {
        writeLeaf(propElementName, QStringLiteral("Object"), QString(), column);
        return;
    }
    if (const auto* xs = qobject_cast<const TRemotableXS*>(held)) {
        writeLeaf(propElementName, QStringLiteral("XS:") + fSerializer.ClassName(held->metaObject(), false),
                  xs->NativeToXS(), column);
        return;
    }
    stackPushNode(propertyNode(propElementName, QStringLiteral("Object")), column);
    saveObjectLow(fXmlStack.back().node, held, !fDotNetExport, QString(), column + 4);
    stackPopNode();
}

void TXMLSerializerParserToXml::saveObjectArray(QObject* object, const QString& propElementName,
                                                const TRttiItem& item, int column)
{
    const QVariant value = item.propInfo.read(object);
    const QSequentialIterable items = value.value<QSequentialIterable>();
    if (items.size() == 0)
        return;
    stackPushNode(propertyNode(propElementName, QStringLiteral("Array")), column);
    const TvyxElementRef propNode = fXmlStack.back().node;
    int index = 0;
    for (const QVariant& v : items) {
        // Nil items are left out; the names keep the indices of all items.
        saveObjectLow(propNode, objectOf(v), true, QString::number(index), column + 4);
        ++index;
    }
    stackPopNode();
}

void TXMLSerializerParserToXml::saveStringArray(const QStringList& items, const QString& propElementName,
                                                int column)
{
    stackPushNode(propertyNode(propElementName, QStringLiteral("ArrayOfString")), column);
    stackFlushNodeHeaders();
    for (qsizetype i = 0; i < items.size(); ++i) {
        writeIndent(column + 4);
        write(u"<Item");
        if (fAddType) {
            write(u" name=\"");
            write(QString::number(i));
            write(u"\"");
        }
        if (items[i].isEmpty()) {
            write(u"/>\n");
            continue;
        }
        write(u">");
        writeText(items[i]);
        write(u"</Item>\n");
    }
    stackPopNode();
}

void TXMLSerializerParserToXml::saveVariant(const QVariant& value, const QString& propElementName, int column)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
        writeLeaf(propElementName, QStringLiteral("Empty"), QString(), column);
        return;
    case QMetaType::Nullptr:
        writeLeaf(propElementName, QStringLiteral("Null"), QString(), column);
        return;
    case QMetaType::Bool:
        writeLeaf(propElementName, QStringLiteral("Boolean"),
                  value.toBool() ? QStringLiteral("True") : QStringLiteral("False"), column);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        writeLeaf(propElementName, QStringLiteral("Integer"), QString::number(value.toLongLong()), column);
        return;
    case QMetaType::UChar:
        writeLeaf(propElementName, QStringLiteral("Byte"), QString::number(value.toLongLong()), column);
        return;
    case QMetaType::UShort:
        writeLeaf(propElementName, QStringLiteral("Word"), QString::number(value.toLongLong()), column);
        return;
    case QMetaType::UInt:
        writeLeaf(propElementName, QStringLiteral("LongWord"), QString::number(value.toLongLong()), column);
        return;
    case QMetaType::LongLong:
    case QMetaType::Long:
        writeLeaf(propElementName, QStringLiteral("Int64"), QString::number(value.toLongLong()), column);
        return;
    case QMetaType::Float:
        writeLeaf(propElementName, QStringLiteral("Single"), floatToText(value.toDouble()), column);
        return;
    case QMetaType::Double:
        writeLeaf(propElementName, QStringLiteral("Double"), floatToText(value.toDouble()), column);
        return;
    case QMetaType::QString:
        writeLeaf(propElementName, QStringLiteral("UString"), value.toString(), column);
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        writeLeaf(propElementName, QStringLiteral("Date"), xsDateTimeToText(dt.date(), dt.time(), std::nullopt),
                  column);
        return;
    }
    default:
        break;
    }
    if (type == QMetaType::fromType<Currency>()) {
        writeLeaf(propElementName, QStringLiteral("Currency"), value.value<Currency>().toString(), column);
        return;
    }
    raiseUnknownType(type);
}

TvyxElementRef TXMLSerializerParserToXml::propertyNode(const QString& name, const QString& typeWord)
{
    TvyxElementRef node = fSerializer.fXMLDoc->createElement(name);
    if (fAddType)
        node->setAttribute(kTypeAttr, typeWord);
    return node;
}

void TXMLSerializerParserToXml::stackPushNode(const TvyxElementRef& node, int column)
{
    if (!node)
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.stackPushNode: unexpected ctx"));
    fXmlStack.push_back(TStackItem{node, column, false});
}

void TXMLSerializerParserToXml::stackPopNode()
{
    if (fXmlStack.empty())
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.stackPopNode: unexpected ctx"));
    const TStackItem item = fXmlStack.back();
    fXmlStack.pop_back();
    if (item.headerWritten) {
        writeIndent(item.column);
        write(u"</");
        write(exportName(item.node->nodeName()));
        write(u">\n");
    } else {
        // Nothing was written below it: the whole element is one empty tag.
        stackFlushNodeHeaders();
        writeStartTag(item.node, item.column, true);
    }
}

void TXMLSerializerParserToXml::stackFlushNodeHeaders()
{
    for (TStackItem& item : fXmlStack) {
        if (item.headerWritten)
            continue;
        writeStartTag(item.node, item.column, false);
        item.headerWritten = true;
    }
}

void TXMLSerializerParserToXml::writeHandlerNodes(const TvyxElementRef& parent, int column)
{
    if (!parent) {
        // A root object replaced by the handler's own document element.
        const TvyxElementRef documentElement = fSerializer.fXMLDoc->get_documentElement();
        if (documentElement && fXmlStack.empty()) {
            writeDomElement(documentElement, column);
            fSerializer.fXMLDoc->set_documentElement(nullptr);
        }
        return;
    }
    if (!parent->hasChildNodes())
        return;
    for (const TvyxNodeRef& child : parent->children())
        if (child->isElement())
            writeDomElement(toElement(child), column);
    parent->clearChildren();
}

void TXMLSerializerParserToXml::writeDomElement(const TvyxElementRef& element, int column)
{
    stackFlushNodeHeaders();
    bool hasElements = false;
    for (const TvyxNodeRef& child : element->children())
        hasElements = hasElements || child->isElement();
    if (!element->hasChildNodes()) {
        writeStartTag(element, column, true);
        return;
    }
    if (!hasElements) {
        writeIndent(column);
        write(u"<");
        write(exportName(element->nodeName()));
        writeAttributes(element);
        write(u">");
        writeText(TXMLSerializer::GetNodeText(element));
        write(u"</");
        write(exportName(element->nodeName()));
        write(u">\n");
        return;
    }
    writeStartTag(element, column, false);
    for (const TvyxNodeRef& child : element->children()) {
        if (child->isElement()) {
            writeDomElement(toElement(child), column + 2);
        } else if (child->get_nodeType() == TEXT_NODE || child->get_nodeType() == CDATA_SECTION_NODE) {
            writeIndent(column + 2);
            writeText(static_cast<const TvyxDOMCharacterData*>(child.get())->data());
            write(u"\n");
        }
    }
    writeIndent(column);
    write(u"</");
    write(exportName(element->nodeName()));
    write(u">\n");
}

void TXMLSerializerParserToXml::writeLeaf(const QString& name, const QString& typeWord, const QString& text,
                                          int column)
{
    stackFlushNodeHeaders();
    if (fUtf8 && !fDotNetExport && text.size() <= 4096 && !fHighSurrogate
        && !(!text.isEmpty() && text.at(0).isSpace()) && !(!typeWord.isEmpty() && typeWord.at(0).isSpace())) {
        // (A text that may be all blanks takes the path below, which keeps it readable.)
        // The same bytes as below, with one request for room.
        const qsizetype need = column + 6 * name.size() + 3 * typeWord.size() + 8 * text.size() + 32;
        char* o = room(need);
        std::memset(o, ' ', size_t(std::max(column, 0)));
        o += std::max(column, 0);
        *o++ = '<';
        o = putName(o, name);
        if (fAddType) {
            std::memcpy(o, " type=\"", 7);
            o += 7;
            o = TvyxDOMtools::Utf8AppendEscaped(typeWord, o, fHighSurrogate);
            if (fHighSurrogate)
                o = putName(o, QStringView());
            *o++ = '"';
        }
        if (text.isEmpty()) {
            std::memcpy(o, "/>\n", 3);
            o += 3;
        } else {
            *o++ = '>';
            o = TvyxDOMtools::Utf8AppendEscaped(text, o, fHighSurrogate);
            if (fHighSurrogate)
                o = putName(o, QStringView());
            *o++ = '<';
            *o++ = '/';
            o = putName(o, name);
            *o++ = '>';
            *o++ = '\n';
        }
        fBytesUsed = o - fBytesData;
        if (fBytesUsed >= kFlushChars)
            flush();
        return;
    }
    writeIndent(column);
    write(u"<");
    write(exportName(name));
    if (fAddType) {
        write(u" type=\"");
        writeText(typeWord);
        write(u"\"");
    }
    if (text.isEmpty()) {
        write(u"/>\n");
        return;
    }
    write(u">");
    writeText(text);
    write(u"</");
    write(exportName(name));
    write(u">\n");
}

void TXMLSerializerParserToXml::writeStartTag(const TvyxElementRef& node, int column, bool selfClosed)
{
    writeIndent(column);
    write(u"<");
    const QString name = exportName(node->nodeName());
    write(name);
    writeAttributes(node);
    if (fDotNetExport && name == QLatin1String("CommandSerial"))
        write(u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              u" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
    write(selfClosed ? u"/>\n" : u">\n");
}

void TXMLSerializerParserToXml::writeAttributes(const TvyxElementRef& node)
{
    for (const TvyxAttrRef& attr : node->attributeList()) {
        write(u" ");
        write(exportName(attr->name()));
        write(u"=\"");
        writeText(attr->value());
        write(u"\"");
    }
}

QString TXMLSerializerParserToXml::exportName(const QString& name) const
{
    if (fDotNetExport && name == QLatin1String("Type_"))
        return QStringLiteral("Type");
    return name;
}

void TXMLSerializerParserToXml::writeIndent(int column)
{
    if (fUtf8) {
        if (column > 0) {
            std::memset(room(column), ' ', size_t(column));
            fBytesUsed += column;
        }
        return;
    }
    static const QString spaces(64, QLatin1Char(' '));
    for (int left = column; left > 0; left -= int(spaces.size()))
        fBuffer.append(QStringView(spaces).first(std::min<qsizetype>(left, spaces.size())));
}

void TXMLSerializerParserToXml::writeText(const QString& text)
{
    // The reader drops text that is only blanks: its first character goes
    // as a reference so that such a value survives.
    const bool blank =
        !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (fUtf8) {
        if (blank) {
            write(QString(QStringLiteral("&#x") + QString::number(text.at(0).unicode(), 16).toUpper()
                          + QLatin1Char(';')));
            putUtf8(QStringView(text).mid(1), true);
        } else {
            putUtf8(text, true);
        }
        return;
    }
    if (blank) {
        fBuffer += QStringLiteral("&#x") + QString::number(text.at(0).unicode(), 16).toUpper() + QLatin1Char(';');
        TvyxDOMtools::XmlEscapeAppend(QStringView(text).mid(1), fBuffer);
    } else {
        TvyxDOMtools::XmlEscapeAppend(text, fBuffer);
    }
    if (fBuffer.size() >= kFlushChars)
        flush();
}

void TXMLSerializerParserToXml::write(QStringView text)
{
    if (fUtf8) {
        putUtf8(text, false);
        return;
    }
    fBuffer.append(text);
    if (fBuffer.size() >= kFlushChars)
        flush();
}

void TXMLSerializerParserToXml::flush()
{
    if (fUtf8) {
        writeBytes(fBytesData, fBytesUsed);
        fBytesUsed = 0;
        return;
    }
    if (fBuffer.isEmpty())
        return;
    // One byte buffer for the whole save: a fresh one per flush was freed at
    // the top of the heap each time, which the allocator handed back to the
    // system and asked for again (half of the save's time).
    fBytes.resize(fEnc.requiredSpace(fBuffer.size()));
    char* const data = fBytes.data();
    const qsizetype size = fEnc.appendToBuffer(data, fBuffer) - data;
    fBuffer.resize(0); // keeps the room, unlike clear()
    writeBytes(data, size);
}

void TXMLSerializerParserToXml::writeBytes(char* data, qsizetype size)
{
    if (size == 0)
        return;
    if (!fKey.isEmpty()) {
        const qsizetype keyLen = fKey.size();
        const char* key = fKey.constData();
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(data[i] ^ key[(fKeyPos + i) % keyLen]);
        fKeyPos = (fKeyPos + size) % keyLen;
    }
    if (fTarget.write(data, size) != size)
        throw EappBase(QStringLiteral("TXMLSerializer: write failed: ") + fTarget.errorString());
}
