/*
 * Writes an object tree as indented XML straight to a device, property by property, instead of
 * building the whole document first. Run writes the declaration and enters saveObjectLow, which
 * pushes an element on fXmlStack, sends the stored properties through saveProperty and pops the
 * element again; objects held by properties and arrays come back to saveObjectLow. A start tag is
 * held back until something is written inside it, so an element that stays empty becomes one
 * self-closed tag. What a class needs for writing is worked out once by classOut and reused. The
 * output gathers in one buffer (bytes for UTF-8, UTF-16 units otherwise), which flush hands to the
 * device in order, mixed with the key when there is one.
 */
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
#include <charconv>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Fill level at which the buffer goes to the device: bytes in UTF-8, UTF-16 units otherwise. It is
// checked after an append, so the buffer may run past it by the size of the last piece.
constexpr qsizetype kFlushChars = 32 * 1024;
const QString kTypeAttr = QStringLiteral("type");
const QString kNameAttr = QStringLiteral("name");

QObject* objectOf(const QVariant& value)
{
    // The flag ensures that the QVariant really stores a QObject pointer, so it can be read
    // without knowing the exact class. A value of any other type gives nullptr and is then treated
    // like an empty reference.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

// The value of an enumeration of any width, sign-extended.
qint64 enumValueOf(const void* data, int size)
{
    // Sizes 1, 2 and 8 have their own signed type and the rest is read as 4 bytes, so data must
    // hold that many. A one-byte 0xFF becomes -1, not 255. memcpy is used because data need not be
    // aligned for the wider types.
    switch (size) {
    case 1: {
        qint8 v;
        std::memcpy(&v, data, 1);
        return v;
    }
    case 2: {
        qint16 v;
        std::memcpy(&v, data, 2);
        return v;
    }
    case 8: {
        qint64 v;
        std::memcpy(&v, data, 8);
        return v;
    }
    default: {
        qint32 v;
        std::memcpy(&v, data, 4);
        return v;
    }
    }
}

qint64 enumValueOf(const QVariant& value)
{
    return enumValueOf(value.constData(), int(value.metaType().sizeOf()));
}

[[noreturn]] void raiseNoEnumValue(const QMetaEnum& info, qint64 value)
{
    throw EXSSerializationException(Format(QStringLiteral("Value %d is no value of enumeration %s"),
                                           {value, QString::fromLatin1(info.name())}));
}

// The text of an enumeration element is the key's name, so a value without a key ends in an
// exception rather than in a bare number.
QString enumName(const QMetaEnum& info, qint64 value)
{
    const char* key = info.valueToKey(int(value));
    if (!key)
        raiseNoEnumValue(info, value);
    return QString::fromLatin1(key);
}

// Builds the text of the numeric arrays: 1, 2 and 3 give "1; 2; 3", with no separator at the end.
// An empty list would give an empty text, but saveProperty writes no element for one.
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

// Where a property is read: the static meta-call of the class that declares
// it, to which the qt_metacall that moc generates hands every property read
// (stored classes are moc's classes without a meta-object made at run time).
struct TPropReader {
    QObject* object;
    QMetaObject::Data::StaticMetacallFunction call;
    int index; // relative to the declaring class with call, else absolute
};

// Reads a property straight into a value of its own type, as
// QMetaProperty::read does before it wraps the value in a QVariant.
void readInto(const TPropReader& reader, void* value, QVariant& direct, int& status)
{
    // The -1 tells the two ways of answering apart: if it is unchanged, the value was stored
    // through the first argument; if it has changed, the answer lies in the QVariant and value
    // must not be used.
    status = -1;
    void* argv[] = {value, &direct, &status};
    if (reader.call)
        reader.call(reader.object, QMetaObject::ReadProperty, reader.index, argv);
    else
        QMetaObject::metacall(reader.object, QMetaObject::ReadProperty, reader.index, argv);
}

// T must match the property's type in memory, because the getter stores its result through a
// pointer to it. For the numbers, classOut compares the meta types before it picks this way of
// reading; a held object is read as QObject*, whatever class the property declares.
template <class T>
T readAs(const TPropReader& reader)
{
    T value{};
    QVariant direct;
    int status;
    readInto(reader, &value, direct, status);
    // A meta-call that answers in the QVariant instead.
    if (status != -1)
        return direct.value<T>();
    return value;
}

// The fixed word of the type attribute of a property kind, or nullptr when
// it depends on the value.
const char* fixedTypeWord(TPropKind kind)
{
    // Several kinds share a word because it names the form of the text, not the property's type:
    // flags go out as Integer, currencies and dates as Double. For the kinds without a word here,
    // the code that writes the element supplies it.
    switch (kind) {
    case TPropKind::Bool:
    case TPropKind::Enum:
        return "Enumeration";
    case TPropKind::Flags:
    case TPropKind::Integer:
        return "Integer";
    case TPropKind::Int64:
        return "Int64";
    case TPropKind::Float:
    case TPropKind::Currency:
    case TPropKind::DateTime:
    case TPropKind::Date:
        return "Double";
    case TPropKind::String:
        return "UString";
    case TPropKind::Object:
        return "Object";
    default:
        return nullptr;
    }
}

// Tells whether an enumeration key has the same bytes in Latin-1 and UTF-8, so that it can be
// copied without conversion.
bool isAscii(const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (quint8(text[i]) >= 0x80)
            return false;
    return true;
}

// The message shows the meta type's id as upper-case hexadecimal, filled up to four digits: id 43
// appears as 002B.
[[noreturn]] void raiseUnknownType(QMetaType type)
{
    throw EXSSerializationException(QStringLiteral("Property type ")
                                    + QString::number(type.id(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                                    + QStringLiteral(" unknown"));
}

} // namespace

// The encoder is set up whatever the encoding, since its validity check also catches unknown
// names. For UTF-8 it is then bypassed: the put methods write into fBytes themselves and fBuffer
// stays unused.
TXMLSerializerParserToXml::TXMLSerializerParserToXml(TXMLSerializer& serializer, QIODevice& target,
                                                     const QByteArray& scrambleKey)
    : fSerializer(serializer),
      fTarget(target),
      fKey(scrambleKey),
      fEnc(serializer.XMLSettings().Encoding().toLatin1().constData(), QStringConverter::Flag::WriteBom),
      fDotNetExport(serializer.DotNetExport()),
      fAddType(serializer.AddType())
{
    // An encoding Qt has no encoder for is refused here, before a byte reaches the target.
    if (!fEnc.isValid())
        throw EXSSerializationException(QStringLiteral("TXMLSerializer: unsupported encoding ")
                                        + serializer.XMLSettings().Encoding());
    const auto known = QStringConverter::encodingForName(serializer.XMLSettings().Encoding().toLatin1().constData());
    fUtf8 = known && *known == QStringConverter::Utf8;
    if (fUtf8) {
        // Encoded straight into the byte buffer, BOM first, as the encoder would.
        fBytes.resize(kFlushChars * 3 + 1024);
        // fBytesData and fBytesSize repeat the array's pointer and length. In UTF-8 mode a resize
        // of fBytes must be followed by setting both again, as grow does, or writes would go to
        // the old memory.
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

// Makes room for need bytes after the used ones and answers the position to write at. The array at
// least doubles: with a size of 100000, 99000 used and 3000 needed it becomes 200000, not 102000.
// The used bytes are kept, but pointers taken into the buffer earlier are no longer valid.
char* TXMLSerializerParserToXml::grow(qsizetype need)
{
    if (fBytesUsed + need > fBytes.size())
        fBytes.resize(std::max(fBytes.size() * 2, fBytesUsed + need));
    fBytesData = fBytes.data();
    fBytesSize = fBytes.size();
    return fBytesData + fBytesUsed;
}

void TXMLSerializerParserToXml::putUtf8(QStringView text, bool escaped)
{
    // Long texts go in slices, so that the room asked for stays small.
    constexpr qsizetype kSlice = 4096;
    if (text.size() > kSlice) {
        // A surrogate pair may be cut between two slices. Its first half then waits in
        // fHighSurrogate and the next slice completes it, so the slices must go out in order with
        // nothing in between.
        for (qsizetype from = 0; from < text.size(); from += kSlice)
            putUtf8(text.mid(from, kSlice), escaped);
        return;
    }
    // The worst case is asked for once so that the append routines need no check per character: 3
    // bytes per UTF-16 unit, or 8 when characters may become entities. A full slice of 4096
    // escaped units asks for 32776 bytes.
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
    // Settles an open surrogate at once, because the markup that follows is written without
    // looking at fHighSurrogate. The leaf writers also call this with an empty name after a value,
    // just for that effect.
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

// There is no check for room here: the caller must have counted these bytes in its own request.
char* TXMLSerializerParserToXml::putBytes(char* o, const QByteArray& bytes)
{
    std::memcpy(o, bytes.constData(), size_t(bytes.size()));
    return o + bytes.size();
}

// Escaped UTF-8 as TvyxDOMtools::Utf8AppendEscaped writes it; runs of plain
// ASCII are copied eight units at a time, the five entities written here.
char* TXMLSerializerParserToXml::putEscaped(char* o, QStringView text)
{
    // The caller must have asked for 8 bytes per unit. The longest entity takes 6, and the block
    // copy below writes exactly 8 bytes for 8 units.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // One unit of a block that is not all plain ASCII.
    const auto putUnit = [&](qsizetype at) {
        const char16_t c = p[at];
        // Whatever needs more than a plain byte or an entity goes to the shared routine: control
        // characters, non-ASCII, and any unit that follows an open high surrogate. Handing over
        // single units works because the state between them is kept in fHighSurrogate.
        if (fHighSurrogate || c >= 0x80 || c < 0x20) {
            o = TvyxDOMtools::Utf8AppendEscaped(text.mid(at, 1), o, fHighSurrogate);
            return;
        }
        const char* entity = nullptr;
        switch (c) {
        case u'"':
            entity = "&quot;";
            break;
        case u'&':
            entity = "&amp;";
            break;
        case u'\'':
            entity = "&apos;";
            break;
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        default:
            *o++ = char(c);
            return;
        }
        const size_t size = std::strlen(entity);
        std::memcpy(o, entity, size);
        o += size;
    };
#ifdef __SSE2__
    // These bits are zero in an ASCII unit, so a unit is ASCII exactly when the masked value is
    // zero.
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i below = _mm_set1_epi16(0x20);
    const __m128i quot = _mm_set1_epi16('"');
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i apos = _mm_set1_epi16('\'');
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i gt = _mm_set1_epi16('>');
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // ASCII at or above the space and none of the five escaped characters.
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, nonAscii), _mm_setzero_si128());
        // The comparison is signed, so units from 0x8000 up look negative and count as control
        // characters too. That changes nothing, as they already fail the ASCII test.
        const __m128i control = _mm_cmplt_epi16(v, below);
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, quot), _mm_cmpeq_epi16(v, amp)),
            _mm_or_si128(_mm_cmpeq_epi16(v, apos), _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt))));
        const __m128i clean = _mm_andnot_si128(_mm_or_si128(control, special), ascii);
        // The mask has two bits per unit, so 0xFFFF means that all eight can be copied. In
        // "ab&cdefg" the third unit clears two bits, the mask is 0xFFCF and the block goes unit by
        // unit. An open surrogate forces that path even for plain text, since it has to be settled
        // before the next character.
        if (fHighSurrogate || _mm_movemask_epi8(clean) != 0xFFFF) {
            for (qsizetype k = i; k < i + 8; ++k)
                putUnit(k);
        } else {
            // Narrows eight 16-bit units to eight bytes. Values below 0x80 pass the saturation
            // unchanged, which is why only clean blocks come here.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            o += 8;
        }
        i += 8;
    }
#endif
    // The last units, fewer than eight, or the whole text where SSE2 is not available.
    for (; i < n; ++i)
        putUnit(i);
    return o;
}

QByteArray TXMLSerializerParserToXml::encodeName(QStringView name)
{
    // Three bytes per UTF-16 unit is the most UTF-8 can need, since a surrogate pair is two units
    // and takes four bytes. The array is cut to its real length at the end.
    QByteArray bytes(name.size() * 3 + 4, Qt::Uninitialized);
    // A state of its own, because names are encoded in the middle of a save and must not touch
    // fHighSurrogate, which belongs to the output stream.
    char16_t pending = 0;
    char* o = TvyxDOMtools::Utf8Append(name, bytes.data(), pending);
    if (pending) {
        // As putName: a high surrogate ending a name has no partner.
        *o++ = char(0xEF);
        *o++ = char(0xBF);
        *o++ = char(0xBD);
    }
    bytes.truncate(o - bytes.constData());
    return bytes;
}

void TXMLSerializerParserToXml::Run(QObject* root)
{
    const TxsXMLSettings& settings = fSerializer.XMLSettings();
    // With UTF-8, no DotNet variant and no handler, nobody looks at DOM elements, so the stack
    // holds just a name and one attribute for each object or property. This is decided once per
    // run; handlers set while a light run is going on are not called.
    fLight = fUtf8 && !fDotNetExport && !fSerializer.OnStartObjectSave && !fSerializer.OnEndObjectSaved;
    write(u"<?xml version=\"1.0\" encoding=\"");
    writeText(settings.Encoding());
    write(u"\"");
    if (settings.Standalone() == TxsStandaloneType::Yes)
        write(u" standalone=\"yes\"");
    write(u"?>\n");

    TvyxElementRef wrapper;
    // The optional wrapper is a real DOM element even in a light run, so its tags are written
    // through its node.
    if (!settings.XMLRootId().isEmpty()) {
        wrapper = fSerializer.fXMLDoc->createElement(settings.XMLRootId());
        fSerializer.fXMLDoc->set_documentElement(wrapper);
        stackPushNode(wrapper, 0);
    }
    // The root object starts at column 0 even inside a wrapper, and the index -1 means that it is
    // no array item and gets no name attribute.
    saveObjectLow(wrapper, root, true, -1, 0);
    if (wrapper)
        stackPopNode();
    // Each push must have met its pop by now; an element still open would lack its end tag in the
    // output.
    if (!fXmlStack.empty())
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.Flush: unexpected ctx"));
    // Writes what is still below the flush limit; without this call the end of the document would
    // stay in the buffer.
    flush();
}

// Gives the prepared names, bytes and ways of reading for the object's class, building them when
// the class comes for the first time. The last class is remembered, so a run of objects of one
// class, as in an array, needs no lookup.
const TXMLSerializerParserToXml::TClassOut& TXMLSerializerParserToXml::classOut(const QObject* object)
{
    const QMetaObject* cls = object->metaObject();
    if (cls == fLastClass)
        return *fLastClassOut;
    auto found = fClasses.find(cls);
    if (found == fClasses.end()) {
        // Throws for a class that cannot be written, every time it comes.
        const QString elementName = fSerializer.ClassNameForInstance(object, fSerializer.OnlyRegistered());
        // Held by pointer, so the record keeps its address when fClasses grows. saveObjectLow
        // relies on that: it keeps its reference while nested objects add their own classes.
        auto out = std::make_unique<TClassOut>();
        out->cache = &TRttiCache::Get(cls);
        out->elementName = elementName;
        const bool bytes = fUtf8 && !fDotNetExport;
        // Ready-made bytes serve only UTF-8 without the DotNet variant: other encodings have to
        // pass the encoder, and that variant may rename an element when it is written.
        if (bytes)
            out->nameBytes = encodeName(elementName);
        // One entry is made for each item, in the same order, since saveObjectLow uses one index
        // for both lists.
        for (const TRttiItem& item : out->cache->PropsForRead()) {
            TPropOut prop;
            // With type information, a property Total of an object element Order is called
            // Order.Total; without it, just Total.
            prop.name = fAddType ? elementName + QLatin1Char('.') + item.propName : item.propName;
            prop.index = item.propInfo.propertyIndex();
            // Two indices for two ways of calling: the static meta-call counts from the first
            // property of the declaring class, QMetaObject::metacall from the first one of the
            // whole inheritance chain. Mixing them up would read a different property in a derived
            // class.
            prop.relativeIndex = item.propInfo.relativePropertyIndex();
            prop.call = item.propInfo.enclosingMetaObject()->d.static_metacall;
            const char* word = fixedTypeWord(item.kind);
            if (word)
                prop.typeWord = QString::fromLatin1(word);
            if (bytes) {
                prop.bytes = true;
                prop.nameBytes = encodeName(prop.name);
                // leafOpen stops before the bracket that ends the tag, so that the writer can
                // close it as an empty tag or as an open one. A kind without a fixed word gets no
                // type attribute here, so with fAddType its leaf must not be made from these
                // bytes; saveObjectProperty tests for that.
                prop.leafOpen = '<' + prop.nameBytes;
                if (fAddType && word)
                    prop.leafOpen += QByteArray(" type=\"") + word + '"';
                prop.leafClose = "</" + prop.nameBytes + ">\n";
            }
            const QMetaType type = item.propInfo.metaType();
            // Picks a direct read where the type in memory is known. What fits none of these, such
            // as a QChar of the kind Integer, is left to the slower way through a QVariant in
            // saveProperty.
            switch (item.kind) {
            case TPropKind::Bool:
                prop.read = TRead::Bool;
                break;
            case TPropKind::Enum:
            case TPropKind::Flags:
                // saveProperty reads the raw value into 8 bytes, so a wider type must not take
                // this way.
                if (type.sizeOf() > 0 && type.sizeOf() <= 8)
                    prop.read = TRead::Enum;
                break;
            case TPropKind::Integer:
                if (type == QMetaType::fromType<int>())
                    prop.read = TRead::Int;
                else if (type == QMetaType::fromType<uint>())
                    prop.read = TRead::UInt;
                break;
            case TPropKind::Int64:
                if (type == QMetaType::fromType<qlonglong>())
                    prop.read = TRead::LongLong;
                else if (type == QMetaType::fromType<qulonglong>())
                    prop.read = TRead::ULongLong;
                break;
            case TPropKind::Float:
                if (type == QMetaType::fromType<double>())
                    prop.read = TRead::Double;
                else if (type == QMetaType::fromType<float>())
                    prop.read = TRead::Float;
                break;
            case TPropKind::Currency:
                if (type == QMetaType::fromType<Currency>())
                    prop.read = TRead::Currency;
                break;
            case TPropKind::String:
                prop.read = TRead::String;
                break;
            case TPropKind::Object:
            case TPropKind::XSObject:
                if (type.flags() & QMetaType::PointerToQObject)
                    prop.read = TRead::Object;
                break;
            default:
                break;
            }
            out->props.push_back(std::move(prop));
        }
        // Stored only when complete: a class that throws above leaves neither an entry nor a
        // changed fLastClass behind.
        found = fClasses.emplace(cls, std::move(out)).first;
    }
    fLastClass = cls;
    fLastClassOut = found->second.get();
    return *fLastClassOut;
}

// Writes one object with its stored properties. With newElement false they go into the element on
// top of the stack instead of one of their own. An index below 0 means that the object is no array
// item. A null object writes nothing, not even an empty element.
void TXMLSerializerParserToXml::saveObjectLow(const TvyxElementRef& parent, QObject* object, bool newElement,
                                              int index, int column)
{
    if (!object)
        return;
    // The name attribute: an array item's index.
    QString objectName;
    if (!fLight && index >= 0)
        objectName = QString::number(index);
    if (!fLight && fSerializer.OnStartObjectSave) {
        TvyxElementRef result;
        bool skip = false;
        // Elements the handler puts under parent are written right after the call, so they stand
        // before the object's own element. This happens even when the handler asks to skip the
        // object, which lets it replace the object by something else.
        fSerializer.OnStartObjectSave(fSerializer, object, objectName, parent, result, skip);
        writeHandlerNodes(parent, column);
        if (skip)
            return;
    }
    // Asked for after the handler, so an object that the handler skips may be of a class that
    // cannot be written.
    const TClassOut& cls = classOut(object);
    TvyxElementRef node;
    int propColumn = column + 2;
    if (newElement) {
        if (fLight) {
            char number[16];
            // An int needs at most 11 characters with its sign. to_chars adds no terminating zero,
            // so the length travels along: index 12 gives 2, and 0 means that there is no name
            // attribute.
            const int size = fAddType && index >= 0 ? int(std::to_chars(number, number + 16, index).ptr - number) : 0;
            stackPushLight(cls.nameBytes, size ? "name" : nullptr, number, size, column);
        } else {
            node = fSerializer.fXMLDoc->createElement(cls.elementName);
            if (fAddType && !objectName.isEmpty())
                node->setAttribute(kNameAttr, objectName);
            stackPushNode(node, column);
        }
    } else {
        // Export variant: the held object's properties go straight into the
        // property element, which is the top of the stack.
        node = parent;
        // The passed column counts on an object element that does not exist here. With the
        // property element at column 2 the argument is 6, but the properties belong at 4, directly
        // inside that element.
        propColumn = fXmlStack.back().column + 2;
    }

    const auto* serializable = static_cast<const TXMLSerializable*>(object);
    const auto& props = cls.cache->PropsForRead();
    for (qsizetype i = 0; i < qsizetype(props.size()); ++i) {
        const TRttiItem& item = props[i];
        // Both must agree: the STORED attribute of the property, which holds for the whole class,
        // and the object's own answer, which is asked for only when the attribute allows it.
        if (!item.propInfo.isStored() || !serializable->IsPropertyStored(item.propInfo))
            continue;
        try {
            saveProperty(object, cls.props[size_t(i)], item, propColumn);
        } catch (const EXSSetPropertyException&) {
            // Already wrapped by a property further in. Passing it on unchanged keeps the message
            // at the place where the failure arose, instead of wrapping it again for each object
            // around it.
            throw;
        } catch (const std::exception&) {
            EXSSetPropertyException failure(
                FormatSafe(QStringLiteral("XML Serializer. Cannot save property %s of instance of %s"),
                           {item.propName, QString::fromLatin1(object->metaObject()->className())}));
            failure.SetInnerException(std::current_exception());
            throw failure;
        }
    }
    // Runs before the element is closed. Attributes the handler sets on node appear only if no
    // property was written, since the start tag goes out with the first one.
    if (!fLight && fSerializer.OnEndObjectSaved)
        fSerializer.OnEndObjectSaved(fSerializer, object, objectName, node);
    if (newElement)
        stackPopNode();
}

// Works in two stages. The first switch reads common types directly into a value and writes them
// from prepared bytes, without a QVariant. What it does not take is read as a QVariant and handled
// by kind in the second switch, which also covers the less common types of the same kinds.
void TXMLSerializerParserToXml::saveProperty(QObject* object, const TPropOut& out, const TRttiItem& cached,
                                             int column)
{
    // Shared by the number conversions, none of which ends its text with a zero; the length comes
    // from the returned pointer. A 64-bit integer needs at most 20 characters.
    char number[40];
    const TPropReader reader{object, out.call, out.call ? out.relativeIndex : out.index};
    switch (out.read) {
    case TRead::Bool:
        if (readAs<bool>(reader))
            writeLeafAscii(out, "true", 4, column);
        else
            writeLeafAscii(out, "false", 5, column);
        return;
    case TRead::Int:
        writeLeafAscii(out, number, std::to_chars(number, number + 40, readAs<int>(reader)).ptr - number,
                       column);
        return;
    case TRead::UInt:
        writeLeafAscii(out, number, std::to_chars(number, number + 40, readAs<uint>(reader)).ptr - number,
                       column);
        return;
    case TRead::LongLong:
        writeLeafAscii(out, number,
                       std::to_chars(number, number + 40, readAs<qlonglong>(reader)).ptr - number, column);
        return;
    case TRead::ULongLong:
        writeLeafAscii(out, number,
                       std::to_chars(number, number + 40, readAs<qulonglong>(reader)).ptr - number, column);
        return;
    case TRead::Double:
        writeLeafAscii(out, number, floatToChars(readAs<double>(reader), number) - number, column);
        return;
    case TRead::Float:
        writeLeafAscii(out, number, floatToChars(double(readAs<float>(reader)), number) - number, column);
        return;
    case TRead::Currency:
        writeLeafAscii(out, number, readAs<Currency>(reader).toChars(number) - number, column);
        return;
    case TRead::String:
        writeLeafString(out, readAs<QString>(reader), column);
        return;
    case TRead::Enum: {
        // Zeroed and aligned for the widest type classOut lets through. The getter fills only the
        // enumeration's own width, and enumValueOf gets that width to pick the right bytes.
        alignas(8) unsigned char raw[8] = {};
        QVariant direct;
        int status;
        readInto(reader, raw, direct, status);
        const qint64 value = status != -1 ? enumValueOf(direct)
                                          : enumValueOf(raw, int(cached.propInfo.metaType().sizeOf()));
        // Flags are written as their number, because a combination such as 1 and 2, giving 3, need
        // not have a key of its own.
        if (cached.kind == TPropKind::Flags) {
            writeLeafAscii(out, number, std::to_chars(number, number + 40, value).ptr - number, column);
            return;
        }
        const char* key = cached.enumInfo.valueToKey(int(value));
        if (!key)
            raiseNoEnumValue(cached.enumInfo, value);
        const size_t size = std::strlen(key);
        // Only an ASCII key can go into UTF-8 output byte for byte; any other is converted from
        // Latin-1 first.
        if (isAscii(key, size))
            writeLeafAscii(out, key, qsizetype(size), column);
        else
            writeLeaf(out.name, out.typeWord, QString::fromLatin1(key, qsizetype(size)), column);
        return;
    }
    case TRead::Object: {
        QObject* held = readAs<QObject*>(reader);
        saveObjectProperty(held, out, column);
        return;
    }
    case TRead::Variant:
        break;
    }

    // An array type made known after the cache entry was built.
    TRttiItem reclassified;
    // The second classification is kept in a local, so that item can refer to it until the method
    // ends, and the cached entry stays as it is.
    const TRttiItem& item =
        cached.kind == TPropKind::Unsupported ? (reclassified = TRttiCache::Classify(cached.propInfo)) : cached;
    const QString& name = out.name;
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
        // Character types are saved as the number of their code unit: the letter A becomes 65.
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
        // Unsigned values need their own conversion: one above 9223372036854775807 would come out
        // negative through toLongLong.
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
        // A plain date is taken at midnight so that it can share the conversion of date-times.
        const QDate date = value.toDate();
        writeLeaf(name, QStringLiteral("Double"), floatToText(dateTimeToDayNumber(QDateTime(date, QTime(0, 0)))),
                  column);
        return;
    }
    case TPropKind::String:
        writeLeaf(name, QStringLiteral("UString"), value.toString(), column);
        return;
    case TPropKind::Variant:
        // For a property declared as QVariant the type word comes from the value it holds at the
        // moment, not from the declaration.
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
        saveObjectProperty(objectOf(value), out, column);
        return;
    case TPropKind::ObjectArray:
        saveObjectArray(value, out, column);
        return;
    case TPropKind::EnumArray: {
        const QSequentialIterable items = value.value<QSequentialIterable>();
        // An empty array writes no element at all, and the other array kinds below do the same.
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
            saveStringArray(items, out, column);
        return;
    }
    case TPropKind::Unsupported:
        break;
    }
    // Reached only when the second classification found no kind either, as the other cases return.
    raiseUnknownType(item.propInfo.metaType());
}

void TXMLSerializerParserToXml::saveObjectProperty(QObject* held, const TPropOut& out, int column)
{
    if (!held) {
        // A null reference still writes an element, empty and with the type Object. The prepared
        // bytes carry that word only for the kind Object; an XSObject property has no fixed word
        // and takes the general way.
        if (out.typeWord == QLatin1String("Object"))
            writeLeafAscii(out, "", 0, column);
        else
            writeLeaf(out.name, QStringLiteral("Object"), QString(), column);
        return;
    }
    // Such an object is a value with a text form, so it becomes a single leaf, its class named
    // after the prefix in the type word, and its properties are not visited.
    if (const auto* xs = qobject_cast<const TRemotableXS*>(held)) {
        writeLeaf(out.name, QStringLiteral("XS:") + fSerializer.ClassName(held->metaObject(), false), xs->NativeToXS(),
                  column);
        return;
    }
    stackPushProperty(out, "Object", column);
    // In a light run this node is null, which saveObjectLow allows, as it needs a parent only for
    // handlers and for the DotNet variant. Columns go up in steps: a property at 2 puts its object
    // at 6 and that object's properties at 8.
    saveObjectLow(fXmlStack.back().node, held, !fDotNetExport, -1, column + 4);
    stackPopNode();
}

void TXMLSerializerParserToXml::saveObjectArray(const QVariant& value, const TPropOut& out, int column)
{
    const QSequentialIterable items = value.value<QSequentialIterable>();
    const QMetaSequence sequence = items.metaContainer();
    const void* container = items.constIterable();
    // With access by index the pointers are read straight from the container; otherwise each item
    // is wrapped in a QVariant by the iterator.
    const bool indexed = sequence.canGetValueAtIndex() && sequence.hasSize();
    const qsizetype size = indexed ? sequence.size(container) : items.size();
    if (size == 0)
        return;
    stackPushProperty(out, "Array", column);
    // A copy, not a reference, because it is used for each item while the items' own pushes and
    // pops change fXmlStack.
    const TvyxElementRef propNode = fXmlStack.back().node;
    // Nil items are left out; the names keep the indices of all items.
    if (indexed) {
        for (qsizetype index = 0; index < size; ++index) {
            QObject* item = nullptr;
            // The container copies its item into the pointer, whatever class the array declares.
            // Of the items A, nil and B, A gets the name 0 and B the name 2.
            sequence.valueAtIndex(container, index, &item);
            saveObjectLow(propNode, item, true, int(index), column + 4);
        }
    } else {
        int index = 0;
        for (const QVariant& v : items) {
            saveObjectLow(propNode, objectOf(v), true, index, column + 4);
            ++index;
        }
    }
    stackPopNode();
}

void TXMLSerializerParserToXml::saveStringArray(const QStringList& items, const TPropOut& out, int column)
{
    stackPushProperty(out, "ArrayOfString", column);
    // The items below are written directly, without a stack entry, so the start tags still held
    // back have to go out first. Otherwise the items would appear before the element that contains
    // them.
    stackFlushNodeHeaders();
    for (qsizetype i = 0; i < items.size(); ++i) {
        writeIndent(column + 4);
        write(u"<Item");
        if (fAddType) {
            write(u" name=\"");
            write(QString::number(i));
            write(u"\"");
        }
        // An empty string still gets its element, so there are as many items as strings and their
        // order keeps its meaning.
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
    // An invalid QVariant and one that holds a null pointer are kept apart by their type words,
    // Empty and Null; neither has a text.
    case QMetaType::UnknownType:
        writeLeaf(propElementName, QStringLiteral("Empty"), QString(), column);
        return;
    case QMetaType::Nullptr:
        writeLeaf(propElementName, QStringLiteral("Null"), QString(), column);
        return;
    case QMetaType::Bool:
        // Inside a variant the words start with a capital, unlike the lower-case true and false of
        // a bool property.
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
        // In a variant a date-time is written as date and time text, while a property declared as
        // a date-time gets a day number.
        writeLeaf(propElementName, QStringLiteral("Date"), xsDateTimeToText(dt.date(), dt.time(), std::nullopt),
                  column);
        return;
    }
    default:
        break;
    }
    // Currency gets its type id at run time, so it cannot be a case label and is compared after
    // the switch.
    if (type == QMetaType::fromType<Currency>()) {
        writeLeaf(propElementName, QStringLiteral("Currency"), value.value<Currency>().toString(), column);
        return;
    }
    raiseUnknownType(type);
}

// The new element is not added to any parent; the stack entry that takes it keeps it alive until
// it is popped.
TvyxElementRef TXMLSerializerParserToXml::propertyNode(const QString& name, const QString& typeWord)
{
    TvyxElementRef node = fSerializer.fXMLDoc->createElement(name);
    if (fAddType)
        node->setAttribute(kTypeAttr, typeWord);
    return node;
}

// Opens an element without writing anything. Its start tag follows with the first content below it
// or, if there is none, when it is popped.
void TXMLSerializerParserToXml::stackPushNode(const TvyxElementRef& node, int column)
{
    // A null node marks a light element for stackPopNode and writeStartTag, which would then use a
    // name that was never set.
    if (!node)
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.stackPushNode: unexpected ctx"));
    TStackItem item;
    item.node = node;
    item.column = column;
    fXmlStack.push_back(std::move(item));
}

void TXMLSerializerParserToXml::stackPushLight(const QByteArray& name, const char* attrName, const char* value,
                                               int valueLen, int column)
{
    TStackItem& item = fXmlStack.emplace_back();
    // Only the address is kept, so the name must outlive the entry; the callers pass names from
    // the records in fClasses. The attribute's value is copied instead, since an array index comes
    // from a local buffer.
    item.name = &name;
    item.column = column;
    if (attrName) {
        item.attrName = attrName;
        item.attrLen = std::min(valueLen, int(sizeof item.attrValue));
        std::memcpy(item.attrValue, value, size_t(item.attrLen));
    }
}

void TXMLSerializerParserToXml::stackPushProperty(const TPropOut& out, const char* typeWord, int column)
{
    if (fLight && out.bytes)
        stackPushLight(out.nameBytes, fAddType ? "type" : nullptr, typeWord, int(std::strlen(typeWord)), column);
    else
        stackPushNode(propertyNode(out.name, QString::fromLatin1(typeWord)), column);
}

void TXMLSerializerParserToXml::stackPopNode()
{
    if (fXmlStack.empty())
        throw EappBase(QStringLiteral("TXMLSerializerParserToXml.stackPopNode: unexpected ctx"));
    // Taken off before anything is written: for an element without content, stackFlushNodeHeaders
    // must open only the elements around it, not this one.
    const TStackItem item = std::move(fXmlStack.back());
    fXmlStack.pop_back();
    // The count may not exceed the stack. If it stayed too high, the next element at this depth
    // would pass for already opened and its start tag would be missing.
    fHeadersWritten = std::min(fHeadersWritten, fXmlStack.size());
    if (!item.headerWritten) {
        // Nothing was written below it: the whole element is one empty tag.
        stackFlushNodeHeaders();
        writeStartTag(item, true);
    } else if (!item.node) {
        char* o = room(item.column + item.name->size() + 8);
        std::memset(o, ' ', size_t(std::max(item.column, 0)));
        o += std::max(item.column, 0);
        *o++ = '<';
        *o++ = '/';
        o = putBytes(o, *item.name);
        *o++ = '>';
        *o++ = '\n';
        fBytesUsed = o - fBytesData;
        if (fBytesUsed >= kFlushChars)
            flush();
    } else {
        writeIndent(item.column);
        write(u"</");
        write(exportName(item.node->nodeName()));
        write(u">\n");
    }
}

// Writes the start tags still held back, from the outside in. The first fHeadersWritten entries
// are already out: with three open elements and a count of 1, the second and third are written.
// Whatever writes content has to call this first.
void TXMLSerializerParserToXml::stackFlushNodeHeaders()
{
    for (; fHeadersWritten < fXmlStack.size(); ++fHeadersWritten) {
        TStackItem& item = fXmlStack[fHeadersWritten];
        writeStartTag(item, false);
        item.headerWritten = true;
    }
}

void TXMLSerializerParserToXml::writeHandlerNodes(const TvyxElementRef& parent, int column)
{
    if (!parent) {
        // A root object replaced by the handler's own document element.
        const TvyxElementRef documentElement = fSerializer.fXMLDoc->get_documentElement();
        // An empty stack means the root object without a wrapper. The handler's element is taken
        // out of the document after it is written, so that it goes out once.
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
    // Removing the children makes sure that the next call for this parent writes only what a
    // handler has added since.
    parent->clearChildren();
}

// Writes a DOM element in one of three layouts: an empty tag when it has no children, one line
// when it has no child elements, and otherwise tags on lines of their own with the children two
// columns further in. Nested calls find the pending start tags already written.
void TXMLSerializerParserToXml::writeDomElement(const TvyxElementRef& element, int column)
{
    stackFlushNodeHeaders();
    bool hasElements = false;
    for (const TvyxNodeRef& child : element->children())
        hasElements = hasElements || child->isElement();
    if (!element->hasChildNodes()) {
        writeDomStartTag(element, column, true);
        return;
    }
    if (!hasElements) {
        writeIndent(column);
        write(u"<");
        write(exportName(element->nodeName()));
        writeAttributes(element);
        write(u">");
        // The text stands directly between the tags, because a line break or indentation added
        // here would become part of the value.
        writeText(TXMLSerializer::GetNodeText(element));
        write(u"</");
        write(exportName(element->nodeName()));
        write(u">\n");
        return;
    }
    writeDomStartTag(element, column, false);
    for (const TvyxNodeRef& child : element->children()) {
        if (child->isElement()) {
            writeDomElement(toElement(child), column + 2);
        } else if (child->get_nodeType() == TEXT_NODE || child->get_nodeType() == CDATA_SECTION_NODE) {
            // Text between child elements gets a line and an indentation of its own. Nodes that
            // are neither elements, text nor CDATA are left out in this layout.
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
    // The quick way needs UTF-8, names that are written unchanged, no open surrogate, and a text
    // short enough to ask for its room at once.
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
    // The general way, for other encodings, the DotNet names, long texts and texts that start with
    // a blank. Each piece checks for room by itself, so the length does not matter.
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

// The text is copied as it stands, so it must be ASCII without characters that need escaping;
// digits, true, false and enumeration keys meet this. It need not end with a zero, as size gives
// its length.
void TXMLSerializerParserToXml::writeLeafAscii(const TPropOut& out, const char* text, qsizetype size, int column)
{
    if (!out.bytes || fHighSurrogate) {
        writeLeaf(out.name, out.typeWord, QString::fromLatin1(text, size), column);
        return;
    }
    stackFlushNodeHeaders();
    const int indent = std::max(column, 0);
    char* o = room(indent + out.leafOpen.size() + out.leafClose.size() + size + 8);
    std::memset(o, ' ', size_t(indent));
    o = putBytes(o + indent, out.leafOpen);
    // Without a text the element is one empty tag, and leafClose is not used.
    if (size == 0) {
        std::memcpy(o, "/>\n", 3);
        o += 3;
    } else {
        *o++ = '>';
        std::memcpy(o, text, size_t(size));
        o = putBytes(o + size, out.leafClose);
    }
    fBytesUsed = o - fBytesData;
    if (fBytesUsed >= kFlushChars)
        flush();
}

void TXMLSerializerParserToXml::writeLeafString(const TPropOut& out, const QString& text, int column)
{
    // (A text that may be all blanks takes the general path, which keeps it readable.)
    if (!out.bytes || fHighSurrogate || text.size() > 4096 || (!text.isEmpty() && text.at(0).isSpace())) {
        writeLeaf(out.name, out.typeWord, text, column);
        return;
    }
    if (text.isEmpty()) {
        writeLeafAscii(out, "", 0, column);
        return;
    }
    stackFlushNodeHeaders();
    const int indent = std::max(column, 0);
    // Room is asked for once, with 8 bytes per unit as putEscaped requires; after this line
    // nothing may call room until fBytesUsed is set, since that count still marks the old end.
    char* o = room(indent + out.leafOpen.size() + out.leafClose.size() + 8 * text.size() + 16);
    std::memset(o, ' ', size_t(indent));
    o = putBytes(o + indent, out.leafOpen);
    *o++ = '>';
    o = putEscaped(o, text);
    // A text may end in a high surrogate without a partner. It is replaced before the end tag, so
    // that it cannot join the next text written.
    if (fHighSurrogate)
        o = putName(o, QStringView());
    o = putBytes(o, out.leafClose);
    fBytesUsed = o - fBytesData;
    if (fBytesUsed >= kFlushChars)
        flush();
}

void TXMLSerializerParserToXml::writeStartTag(const TStackItem& item, bool selfClosed)
{
    if (item.node) {
        writeDomStartTag(item.node, item.column, selfClosed);
        return;
    }
    char* o = room(item.column + item.name->size() + 40);
    std::memset(o, ' ', size_t(std::max(item.column, 0)));
    o += std::max(item.column, 0);
    *o++ = '<';
    o = putBytes(o, *item.name);
    if (item.attrName) {
        *o++ = ' ';
        const size_t nameLen = std::strlen(item.attrName);
        std::memcpy(o, item.attrName, nameLen);
        o += nameLen;
        *o++ = '=';
        *o++ = '"';
        // Copied without escaping, which is enough for the type words and array indices that light
        // elements carry.
        std::memcpy(o, item.attrValue, size_t(item.attrLen));
        o += item.attrLen;
        *o++ = '"';
    }
    if (selfClosed)
        *o++ = '/';
    *o++ = '>';
    *o++ = '\n';
    fBytesUsed = o - fBytesData;
    if (fBytesUsed >= kFlushChars)
        flush();
}

void TXMLSerializerParserToXml::writeDomStartTag(const TvyxElementRef& node, int column, bool selfClosed)
{
    writeIndent(column);
    write(u"<");
    const QString name = exportName(node->nodeName());
    write(name);
    writeAttributes(node);
    // In the DotNet variant, an element of this name also declares the two schema namespaces,
    // after its own attributes.
    if (fDotNetExport && name == QLatin1String("CommandSerial"))
        write(u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              u" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
    write(selfClosed ? u"/>\n" : u">\n");
}

void TXMLSerializerParserToXml::writeAttributes(const TvyxElementRef& node)
{
    for (const TvyxAttrRef& attr : node->attributeList()) {
        write(u" ");
        // Attribute names pass the same mapping as element names.
        write(exportName(attr->name()));
        write(u"=\"");
        writeText(attr->value());
        write(u"\"");
    }
}

QString TXMLSerializerParserToXml::exportName(const QString& name) const
{
    // Only the whole name is mapped: Type_ becomes Type, but a name with its class in front, such
    // as Order.Type_, stays as it is.
    if (fDotNetExport && name == QLatin1String("Type_"))
        return QStringLiteral("Type");
    return name;
}

void TXMLSerializerParserToXml::writeIndent(int column)
{
    if (fUtf8) {
        if (column > 0) {
            // The blanks are written behind the used bytes, and only then does the count move. No
            // flush is needed here, as the markup that follows checks the fill level.
            std::memset(room(column), ' ', size_t(column));
            fBytesUsed += column;
        }
        return;
    }
    static const QString spaces(64, QLatin1Char(' '));
    // Appends at most 64 blanks at a time: column 70 gives 64 and then 6. Zero or a negative
    // column gives none.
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
            // The reference goes through write, because escaping would turn its ampersand into an
            // entity. Three spaces become the reference for hexadecimal 20 followed by two plain
            // spaces.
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

// Appends markup, or text known to need no escaping, exactly as given; values have to go through
// writeText instead.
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
        // fHighSurrogate is left alone, so a pair whose halves fall on both sides of a flush still
        // becomes one character.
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
    // The space asked for is only an upper bound; the returned end gives the real length. The
    // encoder keeps its state between calls, so the byte order mark comes once and a pair split
    // over two flushes is still joined.
    const qsizetype size = fEnc.appendToBuffer(data, fBuffer) - data;
    fBuffer.resize(0); // keeps the room, unlike clear()
    writeBytes(data, size);
}

// Changes the bytes in place when there is a key, so data must be the writer's own buffer and each
// block may pass here only once, in stream order.
void TXMLSerializerParserToXml::writeBytes(char* data, qsizetype size)
{
    if (size == 0)
        return;
    if (!fKey.isEmpty()) {
        const qsizetype keyLen = fKey.size();
        const char* key = fKey.constData();
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(data[i] ^ key[(fKeyPos + i) % keyLen]);
        // Carries the place in the key over to the next block, so that the result does not depend
        // on where the flushes fell. With a key of 4 bytes, a first block of 10 leaves the
        // position at 2.
        fKeyPos = (fKeyPos + size) % keyLen;
    }
    // A device that takes fewer bytes than offered counts as failed; the rest is not tried again.
    if (fTarget.write(data, size) != size)
        throw EappBase(QStringLiteral("TXMLSerializer: write failed: ") + fTarget.errorString());
}
