/*
 * Converts records to and from envelope XML by walking their Qt properties through the TRttiCache
 * description, so a record class needs no code of its own here. Writing appends to one string:
 * WriteRecordMembers passes each property to writeMember, which picks the text form by kind and
 * returns to WriteRecordMembers for nested objects. Reading mirrors this over a DOM tree with
 * ReadRecord and readMember, extending a path such as "answer.Lines[2].Type" on the way down for
 * error messages. The functions share no state between calls, and a value that cannot be converted
 * raises ESoapEnvelope.
 */
#include "service/soap/SoapRecordCodec.h"

#include "foundation/format/Format.h"
#include "foundation/serializer/RemotableXS.h"
#include "foundation/serializer/RttiCache.h"
#include "foundation/serializer/SerializerExceptions.h"
#include "foundation/serializer/XMLSerializable.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMtools.h"

#include <QLocale>
#include <QMetaObject>
#include <QSequentialIterable>
#include <QVariant>

#include <cmath>
#include <limits>

const QString TSoapRecordCodec::NsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// SoapActionOf appends the interface name directly, so the closing "/" must stay.
const QString TSoapRecordCodec::NsContract = QStringLiteral("http://tempuri.org/");
const QString TSoapRecordCodec::NsData = QStringLiteral("http://schemas.datacontract.org/2004/07/Tervalo.Data");
const QString TSoapRecordCodec::NsArrays =
    QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString TSoapRecordCodec::NsSerial = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/");
const QString TSoapRecordCodec::NsXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

namespace {

// Gives null both for an invalid variant and for one without a QObject pointer, so callers need a
// single test.
QObject* objectOf(const QVariant& value)
{
    return value.isValid() ? value.value<QObject*>() : nullptr;
}

void openTag(QString& out, const QString& tag)
{
    out += QLatin1Char('<') + tag + QLatin1Char('>');
}

void closeTag(QString& out, const QString& tag)
{
    out += QStringLiteral("</") + tag + QLatin1Char('>');
}

void nilTag(QString& out, const QString& tag)
{
    out += QLatin1Char('<') + tag + QStringLiteral(" i:nil=\"true\"/>");
}

// Only the text is escaped. The tag goes out as given and must already be a valid XML name.
void textTag(QString& out, const QString& tag, const QString& text)
{
    openTag(out, tag);
    TSoapRecordCodec::AppendEscaped(out, text);
    closeTag(out, tag);
}

// A member takes the prefix of the record that holds it, not of its own type: a record nested in a
// key-value pair has a "b:" element, while its own members go by its own class.
QString prefixFor(const QMetaObject* recordClass)
{
    return TSoapRecordCodec::UsesArraysNamespace(recordClass) ? QStringLiteral("b:") : QStringLiteral("a:");
}

// The text is cut to 80 characters so that a long wrong value cannot swamp the message; where is
// the path of the member.
[[noreturn]] void raiseValue(const QString& where, const QString& text, const char* what)
{
    throw ESoapEnvelope(Format(QStringLiteral("Invalid SOAP answer: %s: \"%s\" is not a valid %s"),
                               {where, text.left(80), QString::fromLatin1(what)}));
}

// Writes a pointer value into a property of exactly the property's type.
bool writePointer(QObject* holder, const QMetaProperty& prop, QObject* pointer)
{
    // The variant is built from the pointer's address with the property's own metatype, so the
    // write needs no conversion from QObject*. This relies on QObject being the first base of the
    // class, as moc demands. A null pointer is written the same way.
    return prop.write(holder, QVariant(prop.metaType(), &pointer));
}

} // namespace

QString TSoapRecordCodec::MemberElementName(const QString& propName)
{
    // Just one underscore is taken off: "Type_" gives "Type", "Type__" gives "Type_". ReadRecord
    // undoes this by trying the name with "_" added.
    return propName.endsWith(QLatin1Char('_')) ? propName.chopped(1) : propName;
}

QString TSoapRecordCodec::ArrayItemName(const QMetaObject* itemClass)
{
    const QString name = QString::fromLatin1(itemClass->className());
    return name.endsWith(QLatin1Char('2')) ? name.chopped(1) : name;
}

QString TSoapRecordCodec::EnumWireName(const QMetaEnum& enumInfo)
{
    return QString::fromLatin1(enumInfo.enumName()).replace(QLatin1Char('_'), QLatin1Char('.'));
}

bool TSoapRecordCodec::UsesArraysNamespace(const QMetaObject* recordClass)
{
    // The class name alone decides, so a new key-value record must start with "KeyValueOf" to get
    // the right prefix. A null class gives false.
    return recordClass && QByteArray(recordClass->className()).startsWith("KeyValueOf");
}

void TSoapRecordCodec::AppendEscaped(QString& out, const QString& text)
{
    TvyxDOMtools::XmlEscapeAppend(text, out);
}

QString TSoapRecordCodec::DoubleText(double value)
{
    // NaN and the infinities are handled first because QString::number spells them "nan" and
    // "inf", which XML schema does not accept.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest form has just enough digits to read back as the same double, so 0.1 is not
    // padded out to seventeen digits. QString::number ignores the user's locale, so the decimal
    // sign is a point.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void TSoapRecordCodec::WriteRecordMembers(QString& out, const QObject* record)
{
    // A record that is not a TXMLSerializable cannot say what was set, so its properties are
    // written without that test.
    const auto* stored = qobject_cast<const TXMLSerializable*>(record);
    const QString prefix = prefixFor(record->metaObject());
    // Keep the order of the cache: WCF data contracts expect members in sequence and may ignore
    // one that comes late without reporting it.
    for (const TRttiItem& item : TRttiCache::Get(record->metaObject()).PropsForRead()) {
        if (stored && !stored->IsPropertyStored(item.propInfo))
            continue;
        writeMember(out, prefix, item, record);
    }
}

void TSoapRecordCodec::writeMember(QString& out, const QString& prefix, const TRttiItem& item,
                                   const QObject* record)
{
    const QString tag = prefix + MemberElementName(item.propName);
    QVariant value = item.propInfo.read(record);
    switch (item.kind) {
    case TPropKind::Bool:
        textTag(out, tag, value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case TPropKind::Enum: {
        // valueToKey gives null for a number without a name. That stops the request here, before
        // anything is posted.
        const char* key = item.enumInfo.valueToKey(value.toInt());
        if (!key)
            throw ESoapEnvelope(Format(QStringLiteral("%s.%s: value %d is not one of %s"),
                                       {QString::fromLatin1(record->metaObject()->className()), item.propName,
                                        value.toInt(), EnumWireName(item.enumInfo)}));
        textTag(out, tag, QString::fromLatin1(key));
        return;
    }
    case TPropKind::Integer:
    case TPropKind::Int64:
        textTag(out, tag, QString::number(value.toLongLong()));
        return;
    case TPropKind::Float:
        textTag(out, tag, DoubleText(value.toDouble()));
        return;
    case TPropKind::String:
        textTag(out, tag, value.toString());
        return;
    case TPropKind::ByteArray:
        // Base64 is pure ASCII, so fromLatin1 loses nothing.
        textTag(out, tag, QString::fromLatin1(value.toByteArray().toBase64()));
        return;
    case TPropKind::XSDateTime:
    case TPropKind::XSObject: {
        // The service's date-times and decimals are values, never nil: one
        // that was set to nothing is not sent.
        const auto* xs = qobject_cast<const TRemotableXS*>(objectOf(value));
        if (xs)
            textTag(out, tag, xs->NativeToXS());
        return;
    }
    case TPropKind::Object: {
        const QObject* nested = objectOf(value);
        // Unlike the date-times above, a null record that counts as stored is sent, as an explicit
        // nil.
        if (!nested) {
            nilTag(out, tag);
            return;
        }
        openTag(out, tag);
        // The nested object chooses its prefix and its stored members afresh. Records must form a
        // tree, as one that reaches itself would never finish.
        WriteRecordMembers(out, nested);
        closeTag(out, tag);
        return;
    }
    case TPropKind::ObjectArray: {
        QList<const QObject*> items;
        // The sequential view walks a list of pointers of whatever record class without naming
        // that class. It refers to value, which must therefore outlive the loop.
        const QSequentialIterable list = value.view<QSequentialIterable>();
        for (const QVariant& entry : list)
            items.append(objectOf(entry));
        WriteRecordArray(out, tag, item.objectClass, items);
        return;
    }
    case TPropKind::EnumArray: {
        // The items use the data contract prefix even if the holding record uses "b:"; only the
        // outer tag follows the record.
        const QString itemTag = QStringLiteral("a:") + EnumWireName(item.enumInfo);
        openTag(out, tag);
        const QSequentialIterable list = value.view<QSequentialIterable>();
        for (const QVariant& entry : list) {
            const char* key = item.enumInfo.valueToKey(entry.toInt());
            if (!key)
                throw ESoapEnvelope(Format(QStringLiteral("%s: value %d is not one of %s"),
                                           {item.propName, entry.toInt(), EnumWireName(item.enumInfo)}));
            textTag(out, itemTag, QString::fromLatin1(key));
        }
        closeTag(out, tag);
        return;
    }
    case TPropKind::Int32Array:
        WriteIntArray(out, tag, value.value<QList<qint32>>());
        return;
    case TPropKind::StringArray:
        WriteStringArray(out, tag, value.toStringList());
        return;
    // Writing refuses an unknown kind, because a member left out would look to the service like
    // one that was not set. Reading passes over such kinds.
    default:
        throw ESoapEnvelope(Format(QStringLiteral("%s.%s: this kind of member cannot be sent"),
                                   {QString::fromLatin1(record->metaObject()->className()), item.propName}));
    }
}

void TSoapRecordCodec::WriteRecordArray(QString& out, const QString& tag, const QMetaObject* itemClass,
                                        const QList<const QObject*>& items)
{
    // The item name comes from the declared class, also for an entry of a derived class; the
    // members written below are those of the entry's actual class.
    const QString itemTag = prefixFor(itemClass) + ArrayItemName(itemClass);
    openTag(out, tag);
    for (const QObject* entry : items) {
        if (!entry) {
            // The nil item keeps the place of the null entry, so the positions of the others do
            // not shift.
            nilTag(out, itemTag);
            continue;
        }
        openTag(out, itemTag);
        WriteRecordMembers(out, entry);
        closeTag(out, itemTag);
    }
    closeTag(out, tag);
}

void TSoapRecordCodec::WriteIntArray(QString& out, const QString& tag, const QList<qint32>& items)
{
    // An empty list still writes the opening and closing tags, so the service gets an empty array
    // and not nil.
    openTag(out, tag);
    for (qint32 v : items)
        textTag(out, QStringLiteral("b:int"), QString::number(v));
    closeTag(out, tag);
}

void TSoapRecordCodec::WriteStringArray(QString& out, const QString& tag, const QStringList& items)
{
    openTag(out, tag);
    for (const QString& v : items)
        textTag(out, QStringLiteral("b:string"), v);
    closeTag(out, tag);
}

// ---------------------------------------------------------------- reading

QList<TvyxElementRef> TSoapRecordCodec::ChildElements(const TvyxElementRef& element)
{
    QList<TvyxElementRef> result;
    // Text and comments are dropped, so indentation in the answer does not matter. isElement has
    // just established the type, which is why the static cast needs no check.
    for (const TvyxNodeRef& child : element->children())
        if (child->isElement())
            result.append(std::static_pointer_cast<TvyxDOMElement>(child));
    return result;
}

QString TSoapRecordCodec::ElementText(const TvyxElementRef& element)
{
    QString text;
    // One value may be split over several nodes: text "ab" followed by a CDATA section "c" gives
    // "abc". Text inside child elements is left out and blanks are kept, so callers trim where
    // needed.
    for (const TvyxNodeRef& child : element->children()) {
        const int type = child->get_nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += child->get_nodeValue();
    }
    return text;
}

bool TSoapRecordCodec::IsElement(const TvyxElementRef& element, const QString& namespaceURI,
                                 const QString& localName)
{
    // The namespace is compared by URI, so the prefix chosen by the service plays no part. A null
    // element gives false.
    return element && element->get_localName() == localName && element->lookupCurrentNS() == namespaceURI;
}

bool TSoapRecordCodec::IsNil(const TvyxElementRef& element)
{
    for (const TvyxAttrRef& attr : element->attributeList()) {
        const QString& name = attr->name();
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        // An attribute without a prefix belongs to no namespace, so a plain "nil" does not count.
        if (colon < 0 || QStringView(name).mid(colon + 1) != QLatin1String("nil"))
            continue;
        // The prefix is resolved instead of compared with "i", since an answer may bind another
        // prefix to the schema-instance namespace.
        if (element->lookupNamespaceURI(name.left(colon)) != NsXsi)
            continue;
        const QString value = attr->value().trimmed();
        return value == QLatin1String("true") || value == QLatin1String("1");
    }
    return false;
}

bool TSoapRecordCodec::ReadBool(const QString& text, const QString& where)
{
    // XML schema allows just these four spellings, in lower case; "True" or an empty text raises.
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    raiseValue(where, text, "boolean");
}

qint64 TSoapRecordCodec::ReadInteger(const QString& text, qint64 low, qint64 high, const QString& where)
{
    bool ok = false;
    // Empty text, "12.0" and numbers beyond 64 bits fail in the conversion. With 32-bit limits
    // "3000000000" converts, but is then refused because it is above high.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        raiseValue(where, text, "integer");
    return v;
}

double TSoapRecordCodec::ReadDouble(const QString& text, const QString& where)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    if (t == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        raiseValue(where, text, "double");
    return v;
}

std::unique_ptr<QObject> TSoapRecordCodec::ReadRecord(const TvyxElementRef& element,
                                                      const QMetaObject* recordClass, const QString& where)
{
    // newInstance finds only constructors marked Q_INVOKABLE and gives null otherwise. The
    // unique_ptr frees the half-filled record if a member raises later.
    std::unique_ptr<QObject> record(recordClass->newInstance());
    if (!record)
        throw ESoapEnvelope(Format(QStringLiteral("%s: the record class %s cannot be created"),
                                   {where, QString::fromLatin1(recordClass->className())}));
    const TRttiCache& rtti = TRttiCache::Get(recordClass);
    // Members are found by local name, so their order in the answer does not matter, and one that
    // is absent keeps the value from the constructor.
    for (const TvyxElementRef& child : ChildElements(element)) {
        const QString name = child->get_localName();
        const TRttiItem* item = rtti.PropInfoForWrite(name);
        // The exact name goes first, then the form with "_": the element "Type" finds the property
        // "Type_" if there is no "Type".
        if (!item)
            item = rtti.PropInfoForWrite(name + QLatin1Char('_'));
        if (!item)
            continue;  // a member this program does not use
        readMember(record.get(), *item, child, where + QLatin1Char('.') + name);
    }
    return record;
}

void TSoapRecordCodec::readMember(QObject* record, const TRttiItem& item, const TvyxElementRef& element,
                                  const QString& where)
{
    const QMetaProperty& prop = item.propInfo;
    // A nil leaves booleans, enumerations and numbers as constructed, but empties strings, byte
    // arrays and lists and sets object pointers to null.
    const bool nil = IsNil(element);
    const QString text = nil ? QString() : ElementText(element);
    switch (item.kind) {
    case TPropKind::Bool:
        if (!nil)
            prop.write(record, ReadBool(text, where));
        return;
    case TPropKind::Enum: {
        if (nil)
            return;
        bool ok = false;
        // ok is the only sure sign of failure, because the -1 returned for an unknown name could
        // also be a real value.
        const int v = item.enumInfo.keyToValue(text.trimmed().toLatin1().constData(), &ok);
        if (!ok)
            raiseValue(where, text, "value name");
        prop.write(record, v);
        return;
    }
    case TPropKind::Integer:
        // The 32-bit limits are checked first, so the cast to int loses nothing.
        if (!nil)
            prop.write(record, int(ReadInteger(text, std::numeric_limits<qint32>::min(),
                                               std::numeric_limits<qint32>::max(), where)));
        return;
    case TPropKind::Int64:
        if (!nil)
            prop.write(record, ReadInteger(text, std::numeric_limits<qint64>::min(),
                                           std::numeric_limits<qint64>::max(), where));
        return;
    case TPropKind::Float:
        if (!nil)
            prop.write(record, ReadDouble(text, where));
        return;
    case TPropKind::String:
        prop.write(record, text);
        return;
    case TPropKind::ByteArray: {
        QByteArray compact = text.toLatin1();
        // Base64 text may be wrapped over lines, and the strict decoder would stop at a blank or
        // line break. Without the strict option it would skip wrong characters and give damaged
        // data.
        compact.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            raiseValue(where, text, "base64 text");
        prop.write(record, *decoded);
        return;
    }
    case TPropKind::XSDateTime:
    case TPropKind::XSObject: {
        if (nil) {
            writePointer(record, prop, nullptr);
            return;
        }
        std::unique_ptr<QObject> created(item.objectClass->newInstance());
        auto* xs = qobject_cast<TRemotableXS*>(created.get());
        if (!xs)
            throw ESoapEnvelope(Format(QStringLiteral("%s: cannot be read"), {where}));
        // A parse failure is turned into ESoapEnvelope, so that it reaches the caller like the
        // other unreadable values, with its path.
        try {
            xs->XSToNative(text);
        } catch (const EXSSerializationException&) {
            raiseValue(where, text, item.kind == TPropKind::XSDateTime ? "dateTime" : "decimal");
        }
        // created owns the object until the property has accepted the pointer; only then is it
        // released to the record.
        if (writePointer(record, prop, created.get()))
            created.release();
        return;
    }
    case TPropKind::Object: {
        if (nil) {
            writePointer(record, prop, nullptr);
            return;
        }
        std::unique_ptr<QObject> nested = ReadRecord(element, item.objectClass, where);
        if (writePointer(record, prop, nested.get()))
            nested.release();
        return;
    }
    case TPropKind::ObjectArray: {
        QList<QObject*> items = nil ? QList<QObject*>() : ReadRecordArray(element, item.objectClass, where);
        // The variant starts as an empty list of the property's exact type. Each pointer is added
        // as item.itemType, so the list can be filled without naming the record class.
        QVariant list(prop.metaType());
        QSequentialIterable iterable = list.view<QSequentialIterable>();
        for (QObject* pointer : items)
            iterable.addValue(QVariant(item.itemType, &pointer));
        if (!prop.write(record, list)) {
            // The items are raw pointers without an owner until the write succeeds, so a refused
            // list is deleted here.
            qDeleteAll(items);
            throw ESoapEnvelope(Format(QStringLiteral("%s: the array cannot be set"), {where}));
        }
        return;
    }
    case TPropKind::EnumArray: {
        QVariant list(prop.metaType());
        QSequentialIterable iterable = list.view<QSequentialIterable>();
        if (!nil) {
            for (const TvyxElementRef& child : ChildElements(element)) {
                bool ok = false;
                const QString key = ElementText(child).trimmed();
                int v = item.enumInfo.keyToValue(key.toLatin1().constData(), &ok);
                if (!ok)
                    raiseValue(where, key, "value name");
                // The item is built from the address of an int, so the enumeration must have the
                // size of int.
                iterable.addValue(QVariant(item.itemType, &v));
            }
        }
        prop.write(record, list);
        return;
    }
    case TPropKind::Int32Array:
        prop.write(record, QVariant::fromValue(nil ? QList<qint32>() : ReadIntArray(element, where)));
        return;
    case TPropKind::StringArray:
        prop.write(record, nil ? QStringList() : ReadStringArray(element, where));
        return;
    default:
        return;  // a kind the service never sends
    }
}

QList<QObject*> TSoapRecordCodec::ReadRecordArray(const TvyxElementRef& element, const QMetaObject* itemClass,
                                                  const QString& where)
{
    QList<QObject*> items;
    try {
        int index = 0;
        for (const TvyxElementRef& child : ChildElements(element)) {
            // The index counts nil items too, so it is the position in the answer: with the second
            // of three items nil, the third is reported as [2] although it becomes the second
            // result.
            const QString itemWhere = Format(QStringLiteral("%s[%d]"), {where, index++});
            // Nil items are dropped, so the list given back holds no null pointers.
            if (IsNil(child))
                continue;
            items.append(ReadRecord(child, itemClass, itemWhere).release());
        }
    } catch (...) {
        // The caller never receives the list when an item fails, so the records read before it are
        // freed here.
        qDeleteAll(items);
        throw;
    }
    return items;
}

QList<qint32> TSoapRecordCodec::ReadIntArray(const TvyxElementRef& element, const QString& where)
{
    QList<qint32> items;
    // An item without text raises, because an empty text is not an integer.
    for (const TvyxElementRef& child : ChildElements(element))
        items.append(qint32(ReadInteger(ElementText(child), std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max(), where)));
    return items;
}

QStringList TSoapRecordCodec::ReadStringArray(const TvyxElementRef& element, const QString& where)
{
    QStringList items;
    for (const TvyxElementRef& child : ChildElements(element))
        items.append(IsNil(child) ? QString() : ElementText(child));
    return items;
}
