/*
 * Builds an object tree from XML while the text is being parsed. Run feeds the decoded source to
 * the tokenizer, and its events keep a record in fInfo for the open elements: the end of a start
 * tag gives the record its role, and the end of the element sets a property or hands an object up
 * to its parent. Without load handlers the elements are read straight from the events, with
 * classes and properties cached; with handlers, object elements also pass through the document. A
 * created object is owned by the reader until its property takes it, so a failure can free it.
 */
#include "foundation/serializer/XMLSerializerParserToDom.h"

#include "foundation/core/Currency.h"
#include "foundation/format/Format.h"
#include "foundation/serializer/RemotableXS.h"
#include "foundation/serializer/SerializerValues.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/trace/Trace.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"

#include <QIODevice>
#include <QMetaSequence>
#include <QSequentialIterable>
#include <QStringDecoder>
#include <QVariant>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qint64 kReadChunk = 256 * 1024;
const QString kItem = QStringLiteral("Item");

// Reads the next chunk into the same buffer: a fresh buffer per chunk was
// freed at the top of the heap each time, which the allocator handed back to
// the system and asked for again.
void readChunk(QIODevice& source, QByteArray& chunk)
{
    chunk.resize(kReadChunk);
    const qint64 n = source.read(chunk.data(), kReadChunk);
    // A read that returns 0 or -1 leaves the chunk empty, which is what ends the loop in Run.
    chunk.resize(n > 0 ? qsizetype(n) : 0);
}

// Whether a name holds a '.' (a property element's name).
inline bool hasDot(const QString& name)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0, n = name.size(); i < n; ++i)
        if (c[i] == u'.')
            return true;
    return false;
}

QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Answers nullptr when the value's type is not a pointer to a QObject class. Reading the stored
// pointer as a QObject* relies on QObject being the first base of such a class, as moc requires.
QObject* objectOf(const QVariant& value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

// Uses the holder's class name, which differs from its element name when the class was read under
// an alias.
QString propTail(const QObject* holder, const TRttiItem& item)
{
    return className(holder) + QLatin1Char('.') + item.propName;
}

// A value of an enumeration or integer type of any width from a number.
QVariant makeIntVariant(QMetaType type, qint64 value)
{
    QVariant v(type);
    // A type wider than eight bytes keeps its default value. No range is checked here, so
    // makeIntegerProperty does that first for integer properties.
    const qsizetype size = type.sizeOf();
    if (size > 0 && size <= qsizetype(sizeof(value)))
        std::memcpy(v.data(), &value, size_t(size));
    return v;
}

[[noreturn]] void raiseValue(const QString& text, const QString& word, const TRttiItem& item)
{
    throw EXSSerializationException(QStringLiteral("Value '") + text + QStringLiteral("' of type ") + word
                                    + QStringLiteral(" invalid for property ") + item.propName);
}

// Keys are compared without letter case in declaration order, and the first match wins. An invalid
// info has no keys to offer, so it raises just as an unknown name does.
qint64 enumValueByName(const QMetaEnum& info, const QString& text)
{
    const QString name = text.trimmed();
    if (info.isValid()) {
        for (int i = 0; i < info.keyCount(); ++i)
            if (name.compare(QLatin1String(info.key(i)), Qt::CaseInsensitive) == 0)
                return info.value(i);
    }
    throw EXSSerializationException(QStringLiteral("GetEnumValueReq: value '") + text + QStringLiteral("' invalid"));
}

// The comparison is exact, so the word must already be in lower case; loadScalar is handed the one
// lowerWord made.
bool isKnownVariantWord(const QString& word)
{
    static const QStringList words = {
        QStringLiteral("empty"),    QStringLiteral("null"),    QStringLiteral("smallint"), QStringLiteral("integer"),
        QStringLiteral("single"),   QStringLiteral("double"),  QStringLiteral("currency"), QStringLiteral("date"),
        QStringLiteral("olestr"),   QStringLiteral("dispatch"), QStringLiteral("error"),   QStringLiteral("boolean"),
        QStringLiteral("variant"),  QStringLiteral("unknown"), QStringLiteral("shortint"), QStringLiteral("byte"),
        QStringLiteral("word"),     QStringLiteral("longword"), QStringLiteral("int64"),   QStringLiteral("strarg"),
        QStringLiteral("string"),   QStringLiteral("ustring"),
    };
    return words.contains(word);
}

bool isFloatWord(const QString& w)
{
    return w == QLatin1String("single") || w == QLatin1String("double") || w == QLatin1String("currency");
}

bool isStringWord(const QString& w)
{
    return w == QLatin1String("string") || w == QLatin1String("ustring") || w == QLatin1String("olestr")
           || w == QLatin1String("strarg");
}

// An integer from any numeric text; floats round to nearest, halves to even.
bool integerFromText(const QString& text, qint64& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    value = t.toLongLong(&ok);
    if (ok)
        return true;
    double d = 0;
    // The bound lies under 2^63 (about 9.223e18), so the cast below cannot overflow; infinities
    // and NaN are refused here too. With the default rounding mode 2.5 becomes 2 and 3.5 becomes
    // 4.
    if (floatFromText(t, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) {
        value = qint64(std::nearbyint(d));
        return true;
    }
    // The boolean words count as numbers, so "True" gives 1 in an integer property and true in a
    // boolean one.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = 1;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = 0;
        return true;
    }
    return false;
}

// Whether a number fits an integer property of the given type.
bool integerInRange(int typeId, qint64 value)
{
    // A type without a case below keeps the whole qint64 range.
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    switch (typeId) {
    case QMetaType::Int:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        break;
    case QMetaType::UInt:
        low = 0;
        high = std::numeric_limits<quint32>::max();
        break;
    case QMetaType::Short:
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
        break;
    // Character types are read as the number of one UTF-16 unit, 0 to 65535.
    case QMetaType::UShort:
    case QMetaType::QChar:
    case QMetaType::Char16:
        low = 0;
        high = std::numeric_limits<quint16>::max();
        break;
    case QMetaType::Char:
    case QMetaType::SChar:
        low = std::numeric_limits<qint8>::min();
        high = std::numeric_limits<qint8>::max();
        break;
    case QMetaType::UChar:
        low = 0;
        high = std::numeric_limits<quint8>::max();
        break;
    // Only negative numbers are refused. Values above the qint64 maximum do not pass through here:
    // loadScalar and loadFast parse these two types as quint64.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        low = 0;
        break;
    default:
        break;
    }
    return value >= low && value <= high;
}

// The value for an integer property of the given type; false when out of its range.
bool makeIntegerProperty(QMetaType type, qint64 value, QVariant& out)
{
    // When the number is refused, out is left untouched and the caller raises with the original
    // text.
    if (!integerInRange(type.id(), value))
        return false;
    // A QChar is made from its code unit, so 65 gives the letter A.
    if (type.id() == QMetaType::QChar)
        out = QVariant::fromValue(QChar(char16_t(value)));
    else
        out = makeIntVariant(type, value);
    return true;
}

} // namespace

TXMLSerializerParserToDom::TXMLSerializerParserToDom(TXMLSerializer& serializer, QObject* root,
                                                     const QMetaObject* expectedClass)
    : fSerializer(serializer), fGivenRoot(root), fExpectedClass(expectedClass)
{
    // An empty root id means that the document element is the root object itself; otherwise it is
    // a wrapper around it.
    fRootId = serializer.XMLSettings().XMLRootId();
    // Without a load event handler no one sees the document: nothing goes into it.
    fAllStreamed = !serializer.OnStartObjectLoad && !serializer.OnEndObjectLoad;
    // This is the list closeLeaf passes for a text property, which has no record of its own. Being
    // marked collected, it makes the loaders that look for children find an empty list instead of
    // walking a node, which is null for a streamed element.
    fNoChildren.collected = true;
}

// Running freeAll again after a failed Run does no harm, since it forgets each pointer it has
// dealt with. After a successful Run the root is out of its reach.
TXMLSerializerParserToDom::~TXMLSerializerParserToDom()
{
    freeAll();
}

// Feeds the source to the tokenizer chunk by chunk, then checks that a root object came out and
// that no object is left without a property. The caller gets the root, created here or given by
// it. On an exception the created objects still held are freed before the failure is thrown on.
QObject* TXMLSerializerParserToDom::Run(QIODevice& source)
{
    const TvyxDocumentRef doc = fSerializer.fXMLDoc;
    try {
        parseStart(doc);
        // One buffer for every chunk (see readChunk).
        QByteArray chunk;
        readChunk(source, chunk);
        std::optional<QStringDecoder> decoder;
        // A byte order mark decides over the configured encoding: EF BB BF means UTF-8, FF FE and
        // FE FF the two forms of UTF-16. Without a mark the setting decides. UTF-8 needs no
        // decoder, because parseUtf8 takes the bytes as they are.
        if (chunk.startsWith("\xEF\xBB\xBF")) {
            chunk.remove(0, 3);
        } else if (chunk.startsWith("\xFF\xFE") || chunk.startsWith("\xFE\xFF")) {
            // The decoder is chosen before the mark is removed, since the test looks at those two
            // bytes again.
            decoder.emplace(chunk.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            chunk.remove(0, 2);
        } else {
            const QString encoding = fSerializer.XMLSettings().Encoding();
            if (encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0
                && encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0) {
                decoder.emplace(encoding.toLatin1().constData());
                if (!decoder->isValid())
                    throw EXSSerializationException(QStringLiteral("TXMLSerializer: unsupported encoding ") + encoding);
            }
        }
        // Line ends reach the reader as LF, as from any text reader.
        bool lastWasCR = false;
        while (!chunk.isEmpty()) {
            if (decoder) {
                // The decoder keeps its state between calls, so a character cut in two by the end
                // of a chunk is completed by the next one.
                QString text = decoder->decode(chunk);
                // A CR LF pair split between two chunks: the CR already went out as LF at the end
                // of the last chunk, so the LF that opens this one is dropped.
                if (lastWasCR && text.startsWith(QLatin1Char('\n')))
                    text.remove(0, 1);
                // Noted before the replacements below, which leave no CR to find.
                lastWasCR = text.endsWith(QLatin1Char('\r'));
                // Pairs go first. Replacing single CRs first would turn CR LF into two line ends.
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                parseText(text);
            } else {
                // Working on bytes is enough here: the bytes of CR and LF do not occur inside a
                // longer UTF-8 sequence.
                if (chunk.contains('\r')) {
                    QByteArray normalized;
                    normalized.reserve(chunk.size());
                    for (char c : std::as_const(chunk)) {
                        if (c == '\r') {
                            normalized.append('\n');
                            lastWasCR = true;
                        } else {
                            // An LF right after a CR is the second half of a pair already written
                            // as one LF, so "a CR LF b" gives "a LF b", while two LFs in a row
                            // both stay. A CR at the end of the chunk leaves lastWasCR set for the
                            // next chunk.
                            if (!(c == '\n' && lastWasCR))
                                normalized.append(c);
                            lastWasCR = false;
                        }
                    }
                    chunk = normalized;
                } else if (lastWasCR && chunk.startsWith('\n')) {
                    // The same split pair, in a chunk that holds no CR itself.
                    chunk.remove(0, 1);
                    lastWasCR = false;
                } else {
                    lastWasCR = false;
                }
                parseUtf8(chunk);
            }
            readChunk(source, chunk);
        }
        // From here on onStackPop drops the records still open instead of reading them, so a
        // cut-off file does not set properties from half an element.
        fEnding = true;
        // Elements the tree builder never saw: its end check would not count them.
        if (fMachState == TvyxPS_Noop && fStreamDepth > 0 && fStack.empty())
            onParseErrorTrace(DOMException(QStringLiteral("Some XML sections are not closed !")));
        parseEnd(doc);
        fEnding = false;
        if (!fDocumentElementSeen && !fRootId.isEmpty())
            throw EXSSerializationException(Format(QStringLiteral("Bad xml root, expected: %s, found: nil"), {fRootId}));
        // fWaitingLeft counts the finished objects that were still waiting in the lists of
        // elements left open, so the message tells whether anything was read before the end.
        if (!fInstanceRoot)
            throw EXSSerializationException(
                Format(QStringLiteral("TXMLSerializerParserToDom.getNewInstanceRoot: no root instance created "
                                      "(waiting node=%d)"),
                       {int(fDicoWaitingNode.size()) + fWaitingLeft}));
        // An object still in this table was read, but no property claimed it. Raising keeps it
        // from being dropped without notice.
        if (!fDicoWaitingNode.isEmpty())
            throw EXSSerializationException(
                Format(QStringLiteral("TXMLSerializerParserToDom.getNewInstanceRoot: staying waiting node (%d)"),
                       {int(fDicoWaitingNode.size())}));
    } catch (...) {
        // The exception recorded where an element failed comes first, because the one that arrived
        // here may have been raised later, while the parser was giving up.
        const std::exception_ptr failure = fFailure ? fFailure : std::current_exception();
        fEnding = true;
        freeAll();
        std::rethrow_exception(failure);
    }
    // Ownership moves to the caller. Without clearing both members, freeAll in the destructor
    // would delete a created root that has just been returned.
    QObject* result = fInstanceRoot;
    fInstanceRoot = nullptr;
    fRootOwned = false;
    return result;
}

// Deletes what the reader still owns: instances in open records, objects waiting in property lists
// or by node, orphans and a created root. Objects given by the caller or by a handler have their
// flag off and are only forgotten. An object is never owned in two places, because each hand-over
// clears the flag of the record it leaves.
void TXMLSerializerParserToDom::freeAll()
{
    for (TXMLSerializerNodeInfo& info : fInfo) {
        if (info.fToFreeOnError)
            delete info.fInstance;
        info.fToFreeOnError = false;
        info.fInstance = nullptr;
        for (const TWaiting& w : std::as_const(info.children.objects))
            if (w.owned)
                delete w.object;
        info.children.objects.clear();
    }
    qDeleteAll(fOrphans);
    fOrphans.clear();
    for (const TWaiting& waiting : std::as_const(fDicoWaitingNode))
        if (waiting.owned)
            delete waiting.object;
    fDicoWaitingNode.clear();
    if (fRootOwned)
        delete fInstanceRoot;
    fInstanceRoot = nullptr;
    fRootOwned = false;
}

// Nothing is deleted here: owned objects go to fOrphans, for freeAll to delete, and waiting ones
// are counted for the message in Run. The records are cleared before the base class clears its own
// stack, and onStackPop returns at once when there are none.
void TXMLSerializerParserToDom::stackClear()
{
    for (TXMLSerializerNodeInfo& info : fInfo) {
        if (info.fToFreeOnError && info.fInstance)
            fOrphans.append(info.fInstance);
        for (const TWaiting& w : std::as_const(info.children.objects)) {
            ++fWaitingLeft;
            if (w.owned)
                fOrphans.append(w.object);
        }
        info.children.objects.clear();
    }
    fInfo.clear();
    fStreamDepth = 0;
    fLeafIn = nullptr;
    TvyxXmlToDomParser::stackClear();
}

void TXMLSerializerParserToDom::onStackPush(TStackLevel& level)
{
    // Keeps fInfo level with the tree builder's stack. The record has no role yet: it is opened
    // when the start tag ends.
    fInfo.emplace_back();
}

void TXMLSerializerParserToDom::onAddSectionParseEnd(bool closed)
{
    // An open text property has no record in fInfo, so the flag alone notes that its start tag has
    // ended. When closed is set no end tag will follow, and the value, an empty one, is read now.
    if (fLeafIn) {
        fLeafTagEnded = true;
        if (closed)
            closeLeaf();
        return;
    }
    parseEndGeneral(closed);
}

// Opens the top record once its start tag is complete, so its attributes are known by the time a
// load handler sees the node. Streamed elements are dealt with here alone; the others are opened
// and then passed on to the base class.
void TXMLSerializerParserToDom::parseEndGeneral(bool closed)
{
    if (fStreamDepth > 0) {
        TXMLSerializerNodeInfo& info = fInfo.back();
        if (!info.opened) {
            try {
                if (info.fastObject) {
                    createFastObject(info);
                } else if (info.fastProperty || info.in) {
                    // As openProperty opens it.
                    info.opened = true;
                    info.role = TRole::Property;
                    // Both kinds of property were resolved before their record was made: a text
                    // property is in the member in, one holding objects in objectIn.
                    info.prop = (info.fastProperty ? info.objectIn : info.in)->cached;
                    info.propResolved = true;
                    info.children.collected = true;
                } else {
                    openElement(info, nullptr, int(fInfo.size()) - 1);
                }
            } catch (...) {
                if (!fFailure)
                    fFailure = std::current_exception();
                throw;
            }
        }
        if (closed)
            closeStream();
        return;
    }
    // Only when both stacks have the same height does the top record belong to the tree builder's
    // top node.
    if (!fStack.empty() && fInfo.size() == fStack.size() && !fInfo.back().opened) {
        try {
            openElement(fInfo.back(), fStack.back().fNode, int(fStack.size()) - 1);
        } catch (...) {
            if (!fFailure)
                fFailure = std::current_exception();
            throw;
        }
    }
    // Called after the record was opened: a closed element may be popped in there, and onStackPop
    // drops an unopened record without reading it.
    TvyxXmlToDomParser::onAddSectionParseEnd(closed);
}

void TXMLSerializerParserToDom::onStackPop(TStackLevel& level)
{
    // The records may already be gone, as after stackClear.
    if (fInfo.empty())
        return;
    TXMLSerializerNodeInfo& info = fInfo.back();
    // The counts and orphans are kept as in stackClear, so that Run can report them and freeAll
    // can delete them.
    if (fEnding || !info.opened) {
        // Left open when the read stopped: nothing is read from it.
        if (info.fToFreeOnError && info.fInstance)
            fOrphans.append(info.fInstance);
        for (const TWaiting& w : std::as_const(info.children.objects)) {
            ++fWaitingLeft;
            if (w.owned)
                fOrphans.append(w.object);
        }
        info.children.objects.clear();
        fInfo.pop_back();
        return;
    }
    try {
        switch (info.role) {
        case TRole::Property:
            // There is a record below this one: openElement gives the roles of property, item and
            // held object only to an element inside another.
            closeProperty(level.fNode, fInfo[fInfo.size() - 2], &info.children);
            break;
        case TRole::StringItem:
            closeStringItem(level.fNode, fInfo[fInfo.size() - 2]);
            break;
        case TRole::RootObject:
        case TRole::HeldObject:
            closeObject(info, level.fNode);
            break;
        default:
            break;
        }
    } catch (...) {
        if (!fFailure)
            fFailure = std::current_exception();
        throw;
    }
    keepChildrenBuffer(info);
    fInfo.pop_back();
}

// Moves the allocation of an emptied list to fSpareObjects, which holds one at most. closeObject
// takes it back when a property receives its first object. A list that still holds objects is left
// alone.
void TXMLSerializerParserToDom::keepChildrenBuffer(TXMLSerializerNodeInfo& info)
{
    // An object property's element collects one object: its list is handed
    // from element to element instead of being allocated for each.
    if (info.children.objects.isEmpty() && info.children.objects.capacity() > 0 && fSpareObjects.capacity() == 0)
        info.children.objects.swap(fSpareObjects);
}

// Gives an element its role from its depth and its parent's role. With the root id R, the element
// R is the wrapper, TFoo in it the root object, TFoo.Child a property, TBar in that a held object
// and TBar.Name a property again. An element that fits no such place ends at one of the raises at
// the bottom.
void TXMLSerializerParserToDom::openElement(TXMLSerializerNodeInfo& info, const TvyxElementRef& node, int depth)
{
    info.opened = true;
    // A streamed element has its name already, and no element.
    if (node)
        info.fNodeName = node->nodeName();
    // Decided before the depth is looked at: the declaration also stands at depth 0, but must not
    // count as the document element.
    if (node && node->get_nodeType() == XML_DECL_NODE) {
        info.role = TRole::Declaration;
        return;
    }
    const QString& name = info.fNodeName;
    if (depth == 0) {
        fDocumentElementSeen = true;
        // With a root id the document element only has to carry that name, letter case ignored;
        // the object is expected one level below.
        if (!fRootId.isEmpty()) {
            if (name.compare(fRootId, Qt::CaseInsensitive) != 0)
                throw EXSSerializationException(
                    Format(QStringLiteral("Bad xml root, expected: %s, found: %s"), {fRootId, name}));
            info.role = TRole::Wrapper;
            return;
        }
        openRootObject(info, node);
        return;
    }
    TXMLSerializerNodeInfo& parent = fInfo[size_t(depth - 1)];
    switch (parent.role) {
    // Whatever lies under a skipped element is skipped too, so its names are not checked and no
    // object is created for it.
    case TRole::Skipped:
        info.role = TRole::Skipped;
        return;
    case TRole::Wrapper:
        // A second object beside the root object is not read; it ends at the raises below.
        if (fRootObjectSeen)
            break;
        openRootObject(info, node);
        return;
    case TRole::RootObject:
    case TRole::HeldObject:
        // Only names of the form Class.Property may stand directly inside an object.
        if (!hasDot(name))
            break;
        openProperty(info, parent);
        return;
    case TRole::Property:
        // propResolved is false while the holder does not exist yet. Its children must then be
        // read and kept, since the property may turn out to exist.
        if (parent.propResolved && !parent.prop) {
            // Inside a property the class does not have: nothing is built.
            info.role = TRole::Skipped;
            return;
        }
        // The name is compared exactly, so "item" would be looked up as a class. Whether the
        // property takes strings is checked later, by the loader of its type word.
        if (name == kItem) {
            info.role = TRole::StringItem;
            return;
        }
        if (hasDot(name))
            throw EXSSerializationException(Format(QStringLiteral("Bad xml node(%s), node syntax expected"), {name}));
        // The object two levels up serves only to name the property in an error message.
        openHeldObject(info, node, parent, depth >= 2 ? &fInfo[size_t(depth - 2)] : nullptr);
        return;
    default:
        break;
    }
    if (name == kItem)
        throw EXSSerializationException(Format(QStringLiteral("Bad xml node(%s), node syntax expected(2)"), {name}));
    if (hasDot(name))
        throw EXSSerializationException(Format(QStringLiteral("Bad xml node(%s), node syntax expected"), {name}));
    throw EXSSerializationException(QStringLiteral("XML invalid: unknown or unexpected node ") + name);
}

void TXMLSerializerParserToDom::openRootObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node)
{
    fRootObjectSeen = true;
    info.role = TRole::RootObject;
    // Without a given root the object is created from the element name and must inherit the
    // expected class, when there is one.
    if (!fGivenRoot) {
        createObject(info, node, fExpectedClass);
        return;
    }
    QObject* instance = fGivenRoot;
    bool skip = false;
    // The handler may ask for the properties to be skipped. The caller's object is filled in
    // either way, so an instance the handler puts in its place is not used.
    if (fSerializer.OnStartObjectLoad)
        fSerializer.OnStartObjectLoad(fSerializer, instance, info.fNodeName, node, true, skip);
    if (!fSerializer.ClassNameForInstanceIsOk(fGivenRoot, info.fNodeName))
        throw EXSSerializationException(QStringLiteral("Xml node ") + info.fNodeName
                                        + QStringLiteral(" invalid, should match class ")
                                        + fSerializer.ClassName(fGivenRoot->metaObject(), false));
    info.fInstance = fGivenRoot;
    // The caller's object is never deleted by the reader, not even when the read fails.
    info.fToFreeOnError = false;
    info.fSkipProperties = skip;
}

void TXMLSerializerParserToDom::openProperty(TXMLSerializerNodeInfo& info, const TXMLSerializerNodeInfo& holder)
{
    info.role = TRole::Property;
    // The role Skipped keeps objects below this property from being created at all.
    if (holder.fSkipProperties) {
        info.role = TRole::Skipped;
        return;
    }
    if (!holder.fInstance)
        return; // creation deferred: read when the object's element closes
    // Found already when the element's name was read (see openSection).
    const TPropIn* in = info.objectIn ? info.objectIn : propIn(holder, info.fNodeName);
    QString propName;
    // An element that names no property of the object raises here.
    info.prop = in->invalid ? resolveProperty(holder, info.fNodeName, propName) : in->cached;
    info.propResolved = true;
    // When collected is set, closeObject appends the objects read below to this record. Left
    // false, they wait in fDicoWaitingNode under their node until the holder exists.
    info.children.collected = info.prop != nullptr;
    info.objectIn = in;
}

void TXMLSerializerParserToDom::openHeldObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node,
                                               const TXMLSerializerNodeInfo& property,
                                               const TXMLSerializerNodeInfo* holder)
{
    info.role = TRole::HeldObject;
    // It stays null while the holder does not exist. The object is then created without a check
    // against the property, and checkFits makes up for it when the property is written.
    const QMetaObject* declared = nullptr;
    if (property.propResolved && property.prop) {
        // An Unsupported answer in the cache is not taken as final: the property is classified
        // again before the class is asked for.
        if (property.prop->kind == TPropKind::Unsupported) [[unlikely]]
            declared = declaredClass(info, TRttiCache::Classify(property.prop->propInfo), holder);
        else
            declared = declaredClass(info, *property.prop, holder);
    }
    createObject(info, node, declared);
    if (fAllStreamed && info.stream && !fInfo.empty())
        rememberHeld(info, property);
}

void TXMLSerializerParserToDom::rememberHeld(const TXMLSerializerNodeInfo& info, const TXMLSerializerNodeInfo& property)
{
    // Only an object this read created through a known constructor, for a
    // property element name the tokenizer keeps in a string of its own.
    const TPropIn* in = property.objectIn;
    // A string of capacity 0 does not own its characters, so its address could later hold another
    // name. Objects supplied by a handler are left out too, since no constructor is known for
    // them.
    if (!in || !info.fToFreeOnError || !info.fInstance || info.fClassOf != info.fInstance || !property.prop
        || property.prop->kind == TPropKind::Unsupported || info.fNodeName.capacity() == 0)
        return;
    // Both small caches must still know the class: fClassSlots proves that this element name leads
    // to it, fMakerSlots gives its constructor. If either has moved on, nothing is remembered and
    // the next object reads the general way.
    const TClassSlot* known = nullptr;
    for (const TClassSlot& slot : fClassSlots) {
        if (slot.cls == info.fClass && slot.name == info.fNodeName) {
            known = &slot;
            break;
        }
    }
    if (!known)
        return;
    for (const TMakerSlot& slot : fMakerSlots) {
        if (slot.cls == info.fClass && slot.index >= 0) {
            in->held.prop = property.prop;
            // The copy shares the tokenizer's characters and keeps them in memory, so an equal
            // address met later can only mean the same name. openFastObject depends on this.
            in->held.name = info.fNodeName;
            in->held.cls = slot.cls;
            in->held.constructor = slot.index;
            return;
        }
    }
}

const QMetaObject* TXMLSerializerParserToDom::declaredClass(const TXMLSerializerNodeInfo& info, const TRttiItem& item,
                                                            const TXMLSerializerNodeInfo* holder)
{
    switch (item.kind) {
    case TPropKind::Object:
    case TPropKind::XSObject:
    case TPropKind::XSDateTime:
    case TPropKind::ObjectArray:
        // For an array property this is the class of its items. Properties of the other kinds
        // cannot have an object below them and raise.
        return item.objectClass;
    default:
        throw EXSSerializationException(QStringLiteral("Xml node ") + info.fNodeName
                                        + QStringLiteral(" invalid, property ")
                                        + (holder && holder->fInstance ? propTail(holder->fInstance, item)
                                                                       : item.propName)
                                        + QStringLiteral(" holds no object"));
    }
}

// There are three outcomes. A handler supplies the instance, which is used as it is; a handler
// skips without one, which puts the decision off to the end of the element; or the class
// registered under the element name is created, provided that it fits the declared one.
void TXMLSerializerParserToDom::createObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node,
                                             const QMetaObject* declaredClass)
{
    QObject* instance = nullptr;
    bool skip = false;
    if (fSerializer.OnStartObjectLoad)
        fSerializer.OnStartObjectLoad(fSerializer, instance, info.fNodeName, node, true, skip);
    if (instance) {
        info.fInstance = instance;
        // An instance from a handler is not the reader's to delete. Its class is checked only when
        // it is written into a property.
        info.fToFreeOnError = false;
        info.fSkipProperties = skip;
        return;
    }
    if (skip) {
        // This takes a handler, so the read keeps its elements in the document. closeObject can
        // then ask again with the complete element.
        info.deferred = true;
        return;
    }
    // Without event handlers nothing can change the registry during the read:
    // a class found for an element name, and a declared class it was found to
    // fit, are known again without the lookups.
    TClassSlot* known = nullptr;
    if (fAllStreamed) {
        const QString& name = info.fNodeName;
        for (TClassSlot& slot : fClassSlots) {
            // Names from the tokenizer are mostly the same string, so the address settles it;
            // otherwise the characters decide. A slot without a class is an unused one.
            if (slot.cls && slot.name.size() == name.size()
                && (slot.name.constData() == name.constData() || slot.name == name)) {
                known = &slot;
                break;
            }
        }
    }
    const QMetaObject* cls = known ? known->cls : fSerializer.ClassFind(info.fNodeName);
    if (!known) {
        // Only a registered class that derives from TXMLSerializable may be created from a name in
        // the text.
        if (!cls || !cls->inherits(&TXMLSerializable::staticMetaObject))
            throw EXSSerializationException(QStringLiteral("Xml node ") + info.fNodeName
                                            + QStringLiteral(" invalid, persistent class not found"));
        if (fAllStreamed) {
            known = &fClassSlots[fNextClassSlot];
            // Slots are reused in turn, the oldest first. The null in the new one says that no
            // declared class has been checked yet.
            fNextClassSlot = (fNextClassSlot + 1) % fClassSlots.size();
            *known = TClassSlot{info.fNodeName, cls, nullptr};
        }
    }
    // The check is skipped only for the declared class that this slot last passed. A TDerived
    // element fits a property declared as TBase; a class outside that line raises before anything
    // is created.
    if (declaredClass && !(known && known->fits == declaredClass)) {
        if (!cls->inherits(declaredClass))
            throw EXSSerializationException(QStringLiteral("Xml node ") + info.fNodeName
                                            + QStringLiteral(" invalid, should inherit from class ")
                                            + QString::fromLatin1(declaredClass->className()));
        if (known)
            known->fits = declaredClass;
    }
    QObject* created = newObject(cls);
    if (!created)
        throw EXSSerializationException(QStringLiteral("Xml node ") + info.fNodeName
                                        + QStringLiteral(" invalid, class ") + QString::fromLatin1(cls->className())
                                        + QStringLiteral(" has no invokable constructor"));
    info.fInstance = created;
    // From here until it is handed over, the reader frees the object on failure.
    info.fToFreeOnError = true;
    // fClass holds only while fClassOf equals fInstance; propIn asks for the class again when they
    // differ.
    info.fClassOf = created;
    info.fClass = created->metaObject();
}

// Completes an object at the end of its element and hands it on: to fInstanceRoot for the root, to
// the list of the property record above it, or to the table of waiting nodes. Each way passes on
// the owned flag and clears it in this record.
void TXMLSerializerParserToDom::closeObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node)
{
    if (info.deferred) {
        QObject* instance = nullptr;
        bool skip = false;
        if (fSerializer.OnStartObjectLoad)
            fSerializer.OnStartObjectLoad(fSerializer, instance, info.fNodeName, node, false, skip);
        // On this second call a handler must either give an instance or skip. After a skip the
        // objects already read below have nowhere to go and are dropped.
        if (!instance) {
            if (!skip)
                throw EappBase(QStringLiteral("TXMLSerializerNodeInfo.retryCreate: unexpected call"));
            dropSubtreeObjects(node);
            return;
        }
        info.deferred = false;
        info.fInstance = instance;
        info.fToFreeOnError = false;
        info.fSkipProperties = skip;
        if (skip) {
            dropSubtreeObjects(node);
        } else {
            // The property elements kept while the object did not exist.
            const std::vector<TvyxNodeRef> children = node->children();
            // The loop runs over a copy of the children, because closeProperty removes each
            // element from its parent.
            for (const TvyxNodeRef& child : children) {
                if (!child->isElement() || !child->get_nodeName().contains(QLatin1Char('.')))
                    continue;
                // No collected list is passed, so the values are read from the element itself and
                // the objects below it are claimed from fDicoWaitingNode.
                closeProperty(toElement(child), info);
            }
        }
    }
    // Raised before the object reaches its property: the handler sees it filled in, but not yet
    // attached to its holder.
    if (fSerializer.OnEndObjectLoad)
        fSerializer.OnEndObjectLoad(fSerializer, info.fInstance, info.fNodeName, node);
    if (info.role == TRole::RootObject) {
        fInstanceRoot = info.fInstance;
        // The flag moves with the object, so freeAll deletes a created root on a late failure but
        // leaves a given one alone.
        fRootOwned = info.fToFreeOnError;
        info.fToFreeOnError = false;
        return;
    }
    TXMLSerializerNodeInfo& property = fInfo[fInfo.size() - 2];
    if (property.children.collected) {
        // Takes the allocation that keepChildrenBuffer put aside, so an object property does not
        // allocate a list for each element.
        if (property.children.objects.capacity() == 0)
            property.children.objects.swap(fSpareObjects);
        // The element's record is dropped next: its name moves on with the object.
        property.children.objects.append(TWaiting{info.fInstance, info.fToFreeOnError, std::move(info.fNodeName)});
        info.fToFreeOnError = false;
        // With the object handed on, its element has no further use; removing it keeps the
        // document small during a long read.
        if (node) {
            if (TvyxDOMNodeBase* parent = node->parentNode())
                parent->removeChild(node);
        }
        return;
    }
    // Only a property of an object created late leaves its items waiting,
    // and that takes an event handler, which makes the read keep elements.
    if (!node)
        throw EappBase(QStringLiteral("TXMLSerializerParserToDom.onStackPop: unexpected ctx"));
    // The key is the address of the node, and an element is closed once. An entry already there
    // therefore comes from an earlier node that was freed and whose address was used again, so its
    // object can no longer be claimed.
    const auto previous = fDicoWaitingNode.constFind(node.get());
    if (previous != fDicoWaitingNode.constEnd()) {
        debugTrace(QStringLiteral("TXMLSerializerParserToDom.onStackPop(%s): node no more used by business tree, "
                                  "instance (%s) removed"),
                   {info.fNodeName, className(previous->object)});
        if (previous->owned)
            delete previous->object;
    }
    fDicoWaitingNode.insert(node.get(), TWaiting{info.fInstance, info.fToFreeOnError, info.fNodeName});
    info.fToFreeOnError = false;
}

// Sets the property from its finished element, then clears away what is left of it. The value
// comes from node, or for a streamed element from streamed and streamedName; children holds the
// objects and strings collected below it, or is nullptr when they are to be found through the
// node.
void TXMLSerializerParserToDom::closeProperty(const TvyxElementRef& node, TXMLSerializerNodeInfo& holder,
                                              TPropertyChildren* children, const TStreamText* streamed,
                                              const QString& streamedName)
{
    // The node stays in the document: closeObject comes back for it if the handler supplies the
    // object late.
    if (!holder.fInstance)
        return; // kept for the object's end
    if (!holder.fSkipProperties) {
        if (node) {
            loadProperty(holder, node->nodeName(), node->getAttribute(QStringLiteral("type")), nullptr, node,
                         children);
        } else {
            const QString text = streamed->text();
            loadProperty(holder, streamedName, typeWordOf(*streamed), &text, node, children);
        }
    }
    int left = 0;
    // The element is removed only after the value was read from it. The objects still waiting
    // below it are dropped and counted.
    if (node) {
        if (TvyxDOMNodeBase* parent = node->parentNode())
            parent->removeChild(node);
        // An object below a property that did not take it is never dropped silently.
        left = dropSubtreeObjects(node);
    }
    if (children) {
        // What the loader did not take is freed and counted. A property of type Object with two
        // objects below it takes the first, the second gives left = 1, and the read raises.
        for (const TWaiting& w : std::as_const(children->objects))
            if (w.owned)
                delete w.object;
        left += int(children->objects.size());
        children->objects.clear();
    }
    // For a holder whose properties are skipped, leftovers are expected and pass without an error.
    if (left > 0 && !holder.fSkipProperties)
        throw EXSSerializationException(
            Format(QStringLiteral("TXMLSerializerParserToDom.getNewInstanceRoot: staying waiting node (%d)"), {left}));
}

void TXMLSerializerParserToDom::closeStringItem(const TvyxElementRef& node, TXMLSerializerNodeInfo& property)
{
    // The item stays in the document here, and loadValueArray reads its text when the property is
    // set at last.
    if (!property.children.collected)
        return; // read from the property element
    property.children.strings.append(TXMLSerializer::GetNodeText(node));
    if (TvyxDOMNodeBase* parent = node->parentNode())
        parent->removeChild(node);
}

// Splits an element name at the holder's element name, not at its class name, so a file written
// under an alias still reads. With the holder TFoo, the name TFoo.Name has its dot at index 4, and
// the property is Name. The answer is nullptr when the class has no such property; a name of the
// wrong form raises.
const TRttiItem* TXMLSerializerParserToDom::resolveProperty(const TXMLSerializerNodeInfo& holder,
                                                            const QString& elementName, QString& propName) const
{
    const QString& objectName = holder.fNodeName;
    // At least one character must follow the dot, hence the + 1. The prefix is tested on each
    // call, because the table below is kept by class and element name and does not know the
    // holder's name.
    if (elementName.size() <= objectName.size() + 1 || elementName.at(objectName.size()) != QLatin1Char('.')
        || !QStringView(elementName).startsWith(objectName, Qt::CaseInsensitive))
        throw EXSSerializationException(QStringLiteral("XML invalid: unknown or unexpected node ") + elementName);
    QHash<QString, TResolved>& known = fResolved[holder.fInstance->metaObject()];
    auto it = known.constFind(elementName);
    if (it == known.constEnd()) {
        TResolved resolved;
        resolved.propName = elementName.mid(objectName.size() + 1).trimmed();
        if (resolved.propName.isEmpty())
            throw EXSSerializationException(QStringLiteral("XML invalid: unknown or unexpected node ") + elementName);
        resolved.item = TRttiCache::Get(holder.fInstance->metaObject()).PropInfoForWrite(resolved.propName);
        it = known.insert(elementName, resolved);
    }
    propName = it->propName;
    return it->item;
}

// The answer refers to fLastLower, which the next call may overwrite, so a caller that goes on
// converting values copies it first.
const QString& TXMLSerializerParserToDom::lowerWord(const QString& word)
{
    // The type words of streamed elements are kept once each (typeWordOf): the
    // same word comes back in the same string, found without hashing it.
    if (!fLastWord.isNull() && fLastWord.size() == word.size()
        && (fLastWord.constData() == word.constData() || fLastWord == word))
        return fLastLower;
    auto it = fLowerWords.constFind(word);
    if (it == fLowerWords.constEnd())
        it = fLowerWords.insert(word, word.toLower());
    fLastWord = word;
    fLastLower = *it;
    return fLastLower;
}

void TXMLSerializerParserToDom::loadProperty(TXMLSerializerNodeInfo& holder, const QString& elementName,
                                             const QString& typeWord, const QString* text, const TvyxElementRef& node,
                                             TPropertyChildren* children)
{
    // The same element was usually resolved when it opened, so this mostly finds it again as the
    // holder's last one.
    const TPropIn* in = propIn(holder, elementName);
    QString propName = in->propName;
    const TRttiItem* cached = in->invalid ? resolveProperty(holder, elementName, propName) : in->cached;
    QObject* object = holder.fInstance;
    // A property the class does not have is traced and passed over, so a file with properties that
    // no longer exist still loads.
    if (!cached) {
        errorTrace(QStringLiteral("XML Serializer. Cannot load property %s of instance of %s"),
                   {propName, className(object)});
        return;
    }
    try {
        loadPropertyValue(object, in->item, typeWord, text, node, children);
    } catch (const std::exception&) {
        // The message names the property and the class, and the original exception travels inside.
        // FormatSafe builds the text while another exception is being handled.
        EXSSetPropertyException failure(FormatSafe(
            QStringLiteral("XML Serializer. Cannot load property %s of instance of %s"), {propName, className(object)}));
        failure.SetInnerException(std::current_exception());
        throw failure;
    }
}

// The type attribute chooses the loader: Object, xs: and a class name, XSDateTime, Array or
// DynArray, ArrayOf and an item type, or else a scalar word. The word is compared in lower case,
// but the rest of it is passed on as written.
void TXMLSerializerParserToDom::loadPropertyValue(QObject* holder, const TRttiItem& item, const QString& typeWord,
                                                  const QString* givenText, const TvyxElementRef& node,
                                                  TPropertyChildren* children)
{
    // The text is fetched only by the branches that need it; objects and object lists never ask
    // for it.
    const auto nodeText = [&]() { return givenText ? *givenText : TXMLSerializer::GetNodeText(node); };
    const QString word = lowerWord(typeWord);
    if (word == QLatin1String("object")) {
        loadObjectValue(holder, item, node, children);
        return;
    }
    if (word.startsWith(QLatin1String("xs:"))) {
        // The class name after "xs:" keeps its letter case, because ClassFind compares names
        // exactly.
        loadXSValue(holder, item, typeWord.mid(3), nodeText());
        return;
    }
    if (word == QLatin1String("xsdatetime")) {
        loadXSDateTime(holder, item, nodeText());
        return;
    }
    if (word == QLatin1String("array") || word == QLatin1String("dynarray")) {
        loadDynArray(holder, item, node, children);
        return;
    }
    if (word.startsWith(QLatin1String("arrayof"))) {
        // "ArrayOfInt32" passes "Int32" on, the seven letters of "arrayof" being cut. The empty
        // text is not filtered here: an array element without text sets an empty list.
        loadValueArray(holder, item, typeWord.mid(7), nodeText(), node, children);
        return;
    }
    const QString text = nodeText();
    // An empty value leaves the property as it is.
    if (text.isEmpty())
        return;
    loadScalar(holder, item, word, text);
}

void TXMLSerializerParserToDom::loadObjectValue(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                                                TPropertyChildren* children)
{
    // Only a property of one object takes one: a list written into from a
    // single object pointer would be built from the wrong memory.
    const bool holdsObject = item.kind == TPropKind::Object || item.kind == TPropKind::XSObject
                             || item.kind == TPropKind::XSDateTime;
    if (!item.objectClass || !holdsObject)
        throw EXSSerializationException(QStringLiteral("Property type Object invalid for property ")
                                        + propTail(holder, item));
    TWaiting child;
    if (children && children->collected) {
        // Only the first object is taken. Any other stays in the list, where closeProperty finds
        // it and raises.
        if (!children->objects.isEmpty())
            child = children->objects.takeFirst();
    } else {
        for (const TvyxNodeRef& element : node->children()) {
            if (element->isElement()) {
                child = LoadObjectChild(toElement(element));
                break;
            }
        }
    }
    // An element without an object clears the property, since the setter is called with a null
    // pointer.
    if (!child.object) {
        writeObject(holder, item, nullptr);
        return;
    }
    writeHeldObject(holder, item, child);
}

// Reads a value object whose class is named in the type word. If the property already holds an
// object, that one is filled in place and must match the name; otherwise one is created from the
// registry, filled and handed to the setter.
void TXMLSerializerParserToDom::loadXSValue(QObject* holder, const TRttiItem& item, const QString& xsName,
                                            const QString& text)
{
    const QString invalid = QStringLiteral("Value type for xml property ") + item.propName
                            + QStringLiteral(" is invalid, ");
    const bool holdsObject = item.kind == TPropKind::Object || item.kind == TPropKind::XSObject
                             || item.kind == TPropKind::XSDateTime;
    if (!item.objectClass || !holdsObject)
        throw EXSSerializationException(invalid + QStringLiteral("should inherit from class TRemotableXS"));
    if (QObject* current = objectOf(item.propInfo.read(holder))) {
        if (!fSerializer.ClassNameForInstanceIsOk(current, xsName))
            throw EXSSerializationException(invalid + QStringLiteral("should match class ")
                                            + fSerializer.ClassName(current->metaObject(), false));
        auto* xs = qobject_cast<TRemotableXS*>(current);
        if (!xs)
            throw EXSSerializationException(invalid + QStringLiteral("should inherit from class TRemotableXS"));
        xs->XSToNative(text);
        return;
    }
    const QMetaObject* cls = fSerializer.ClassFind(xsName);
    if (!cls)
        throw EXSSerializationException(invalid + QStringLiteral("should match class ") + xsName);
    // Both checks come before the object is created: it must be able to read its text, and it must
    // be of the class the setter expects.
    if (!cls->inherits(&TRemotableXS::staticMetaObject))
        throw EXSSerializationException(invalid + QStringLiteral("should inherit from class TRemotableXS"));
    if (!cls->inherits(item.objectClass))
        throw EXSSerializationException(invalid + QStringLiteral("should inherit from class ")
                                        + QString::fromLatin1(item.objectClass->className()));
    std::unique_ptr<QObject> created(cls->newInstance());
    auto* xs = qobject_cast<TRemotableXS*>(created.get());
    if (!xs)
        throw EXSSerializationException(invalid + QStringLiteral("should inherit from class TRemotableXS"));
    xs->XSToNative(text);
    writeObject(holder, item, created.get());
    // Given up only after the write succeeded. When writeObject raises, the object is still held
    // here and is freed.
    created.release();
}

void TXMLSerializerParserToDom::loadXSDateTime(QObject* holder, const TRttiItem& item, const QString& text)
{
    if (item.kind != TPropKind::XSDateTime)
        throw EXSSerializationException(QStringLiteral("Value type for xml property ") + item.propName
                                        + QStringLiteral(" is invalid, should match class TXSDateTime"));
    // An empty text neither creates an object nor changes the one that is there.
    if (text.isEmpty())
        return;
    // An existing value object is kept and only given the new text, so pointers to it stay valid.
    if (auto* current = qobject_cast<TXSDateTime*>(objectOf(item.propInfo.read(holder)))) {
        current->XSToNative(text);
        return;
    }
    std::unique_ptr<QObject> created(item.objectClass->newInstance());
    auto* value = qobject_cast<TXSDateTime*>(created.get());
    if (!value)
        throw EXSSerializationException(QStringLiteral("Value type for xml property ") + item.propName
                                        + QStringLiteral(" is invalid, should match class TXSDateTime"));
    value->XSToNative(text);
    writeObject(holder, item, created.get());
    created.release();
}

void TXMLSerializerParserToDom::loadDynArray(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                                             TPropertyChildren* children)
{
    const QString tail = propTail(holder, item);
    // Lists of plain values have the ArrayOf words, so the word Array on one of them raises with
    // its own message.
    switch (item.kind) {
    case TPropKind::ObjectArray:
        break;
    case TPropKind::EnumArray:
    case TPropKind::ByteArray:
    case TPropKind::Int32Array:
    case TPropKind::Int64Array:
    case TPropKind::StringArray:
        throw EXSSerializationException(QStringLiteral("XML DynArray(Obj): unsupported type for property ") + tail);
    default:
        throw EXSSerializationException(QStringLiteral("XML DynArray: unsupported dim count for property ") + tail);
    }
    // Every item is freed on a failure, placed or not yet.
    const QList<TWaiting> placed = takeChildObjects(node, children);
    try {
        // An empty list of the property's own type, such as the QList or std::vector made known by
        // RegisterArrayType. The items are added through its sequence interface, because the item
        // type is known only at run time.
        QVariant list(item.propInfo.metaType());
        const QMetaSequence sequence = list.view<QSequentialIterable>().metaContainer();
        // Each pointer straight into the list (the items are of its own type).
        void* container = list.data();
        const bool direct = sequence.valueMetaType() == item.itemType && sequence.canAddValue();
        QSequentialIterable items = list.view<QSequentialIterable>();
        for (const TWaiting& claimed : placed) {
            // Must come before the item is added: the pointer is stored as the list's item type
            // without conversion, so an object of another class would later be used as the wrong
            // type.
            checkFits(claimed, item);
            QObject* pointer = claimed.object;
            if (direct)
                sequence.addValue(container, &pointer);
            else
                items.addValue(QVariant(item.itemType, &pointer));
        }
        if (!item.propInfo.write(holder, list))
            throw EXSSerializationException(QStringLiteral("XML DynArray(Obj): cannot set property ") + tail);
    } catch (const std::exception& e) {
        // The objects were taken out of the record above, so no one else would free them. Those
        // supplied by a handler are left alone.
        for (const TWaiting& w : std::as_const(placed))
            if (w.owned)
                delete w.object;
        fatalTrace(QStringLiteral("TXMLSerializer.LoadDynArray"), &e);
        throw;
    }
    // Stays outside the try: after the write the list is with the holder, so a refused parent must
    // not delete the items here.
    for (const TWaiting& w : std::as_const(placed))
        giveParentToSerialized(w.object, holder);
}

void TXMLSerializerParserToDom::loadValueArray(QObject* holder, const TRttiItem& item, const QString& itemWord,
                                               const QString& text, const TvyxElementRef& node,
                                               TPropertyChildren* children)
{
    const QString tail = propTail(holder, item);
    const QString word = lowerWord(itemWord);
    const bool isArray = item.kind == TPropKind::ObjectArray || item.kind == TPropKind::EnumArray
                         || item.kind == TPropKind::ByteArray || item.kind == TPropKind::Int32Array
                         || item.kind == TPropKind::Int64Array || item.kind == TPropKind::StringArray;
    if (!isArray)
        throw EXSSerializationException(QStringLiteral("XML DynArray: unsupported dim count for property ") + tail);
    auto parts = [&text]() {
        QStringList result;
        // Splitting an empty text would give one empty part, which the number conversion refuses.
        // Blank text is therefore answered with no parts at all, while "1; 2" gives "1" and "2".
        if (text.trimmed().isEmpty())
            return result;
        for (const QString& part : text.split(QLatin1Char(';')))
            result.append(part.trimmed());
        return result;
    };
    if (word == QLatin1String("int32") || word == QLatin1String("int64")) {
        const bool is32 = word == QLatin1String("int32");
        if (item.kind != TPropKind::Int32Array && item.kind != TPropKind::Int64Array)
            throw EXSSerializationException(QStringLiteral("XML DynArray(Int): unsupported type for property ") + tail);
        // The widths must agree exactly: Int32 items are not widened into a list of 64-bit
        // integers, nor the other way round.
        if (is32 && item.kind != TPropKind::Int32Array)
            throw EXSSerializationException(QStringLiteral("XML DynArray(Int32): unsupported type for property ")
                                            + tail);
        if (!is32 && item.kind != TPropKind::Int64Array)
            throw EXSSerializationException(QStringLiteral("XML DynArray(Int64): unsupported type for property ")
                                            + tail);
        QList<qint64> values;
        for (const QString& part : parts()) {
            bool ok = false;
            const qint64 v = part.toLongLong(&ok);
            // The range is checked before the values are narrowed below, so 2147483648 raises as
            // an Int32 instead of turning negative.
            if (!ok || (is32 && (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())))
                raiseValue(part, itemWord, item);
            values.append(v);
        }
        QVariant list;
        if (is32) {
            QList<qint32> narrow;
            narrow.reserve(values.size());
            for (qint64 v : std::as_const(values))
                narrow.append(qint32(v));
            list = QVariant::fromValue(narrow);
        } else {
            list = QVariant::fromValue(values);
        }
        item.propInfo.write(holder, list);
        return;
    }
    if (word == QLatin1String("byte")) {
        if (item.kind != TPropKind::ByteArray)
            throw EXSSerializationException(QStringLiteral("XML DynArray(Byte): unsupported type for property ")
                                            + tail);
        const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // Decoding stops at the first byte that is not base64, so a damaged text raises rather
        // than giving a shorter array.
        if (!decoded)
            raiseValue(text, itemWord, item);
        item.propInfo.write(holder, QVariant(*decoded));
        return;
    }
    if (word == QLatin1String("enumeration")) {
        if (item.kind != TPropKind::EnumArray)
            throw EXSSerializationException(
                QStringLiteral("XML DynArray(Enumeration): unsupported type for property ") + tail);
        QVariant list(item.propInfo.metaType());
        QSequentialIterable items = list.view<QSequentialIterable>();
        for (const QString& part : parts())
            items.addValue(makeIntVariant(item.itemType, enumValueByName(item.enumInfo, part)));
        item.propInfo.write(holder, list);
        return;
    }
    if (word == QLatin1String("string")) {
        if (item.kind != TPropKind::StringArray)
            throw EXSSerializationException(QStringLiteral("XML DynArray(String): unsupported type for property ")
                                            + tail);
        QStringList values;
        if (children && children->collected) {
            // Leaves the record's list empty. The walk over the node below is for a property whose
            // holder was created late.
            values = std::exchange(children->strings, QStringList());
        } else if (node) {
            for (const TvyxNodeRef& child : node->children())
                if (child->isElement() && child->get_nodeName() == kItem)
                    values.append(TXMLSerializer::GetNodeText(toElement(child)));
        }
        item.propInfo.write(holder, QVariant(values));
        return;
    }
    throw EXSSerializationException(QStringLiteral("XML DynArray(?? ") + itemWord
                                    + QStringLiteral("): unsupported type for property ") + tail);
}

// Converts the text by the property's kind; the word mostly only has to be a known one, so
// "Integer" text also reads into a floating-point property. The word itself matters for
// enumerations, for dates, for Empty and Null, and for a Variant property, which has no type of
// its own.
void TXMLSerializerParserToDom::loadScalar(QObject* holder, const TRttiItem& item, const QString& word,
                                           const QString& text)
{
    const QMetaType type = item.propInfo.metaType();
    if (word == QLatin1String("enumeration")) {
        if (item.kind == TPropKind::Bool) {
            const QString t = text.trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                item.propInfo.write(holder, true);
            else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                item.propInfo.write(holder, false);
            else
                throw EXSSerializationException(QStringLiteral("GetEnumValueReq: value '") + text
                                                + QStringLiteral("' invalid"));
            return;
        }
        if (item.kind != TPropKind::Enum)
            throw EXSSerializationException(QStringLiteral("GetEnumValueReq: value '") + text
                                            + QStringLiteral("' invalid"));
        item.propInfo.write(holder, makeIntVariant(type, enumValueByName(item.enumInfo, text)));
        return;
    }
    if (!isKnownVariantWord(word))
        throw EXSSerializationException(QStringLiteral("Property type ") + word + QStringLiteral(" unknown"));
    // These words leave the property as it is; they do not reset it.
    if (word == QLatin1String("empty") || word == QLatin1String("null"))
        return;

    QVariant value;
    switch (item.kind) {
    case TPropKind::Bool: {
        qint64 n = 0;
        if (!integerFromText(text, n))
            raiseValue(text, word, item);
        value = n != 0;
        break;
    }
    case TPropKind::Enum: {
        qint64 n = 0;
        // A number is taken when it is one of the declared values. Anything else is tried as a key
        // name, so an undeclared number raises there.
        if (integerFromText(text, n) && item.enumInfo.valueToKey(int(n)))
            value = makeIntVariant(type, n);
        else
            value = makeIntVariant(type, enumValueByName(item.enumInfo, text));
        break;
    }
    // A combination of flags is taken as a plain number, without a check against the declared
    // keys.
    case TPropKind::Flags: {
        qint64 n = 0;
        if (!integerFromText(text, n))
            raiseValue(text, word, item);
        value = makeIntVariant(type, n);
        break;
    }
    case TPropKind::Integer:
    case TPropKind::Int64: {
        // Parsed as unsigned, because a value above 9223372036854775807 does not fit a qint64. The
        // cast keeps the bits: 18446744073709551615 travels as -1 and is copied back unchanged.
        // Unlike the signed types, "2.5" is refused here and not rounded.
        if (type.id() == QMetaType::ULongLong || type.id() == QMetaType::ULong) {
            bool ok = false;
            const quint64 n = text.trimmed().toULongLong(&ok);
            if (!ok)
                raiseValue(text, word, item);
            value = makeIntVariant(type, qint64(n));
            break;
        }
        qint64 n = 0;
        if (!integerFromText(text, n) || !makeIntegerProperty(type, n, value))
            raiseValue(text, word, item);
        break;
    }
    case TPropKind::Float: {
        double d = 0;
        if (!floatFromText(text, d))
            raiseValue(text, word, item);
        value = type.id() == QMetaType::Float ? QVariant(float(d)) : QVariant(d);
        break;
    }
    case TPropKind::Currency: {
        Currency c;
        if (!Currency::tryFromString(text, c))
            raiseValue(text, word, item);
        value = QVariant::fromValue(c);
        break;
    }
    case TPropKind::DateTime:
    case TPropKind::Date: {
        QDateTime dt;
        // Under the word Date the text is a written date with an optional zone; under the other
        // words it is a day number with the time as its fraction.
        if (word == QLatin1String("date")) {
            QDate date;
            QTime time;
            std::optional<int> zone;
            if (!xsDateTimeFromText(text, date, time, zone))
                raiseValue(text, word, item);
            // A text with a zone keeps its offset from UTC; one without is taken as local time.
            dt = zone ? QDateTime(date, time, Qt::OffsetFromUTC, *zone) : QDateTime(date, time);
        } else {
            double d = 0;
            if (!floatFromText(text, d))
                raiseValue(text, word, item);
            // Day 0 is the empty date-time.
            if (d != 0)
                dt = dayNumberToDateTime(d);
        }
        // A property of type date drops the time of day.
        if (item.kind == TPropKind::Date)
            value = dt.date();
        else
            value = dt;
        break;
    }
    case TPropKind::String:
        value = text;
        break;
    case TPropKind::Variant: {
        // Here the word chooses the type that is stored: Double gives a double, Single a float,
        // LongWord an unsigned int, Int64 a 64-bit integer.
        QVariant v;
        if (isStringWord(word)) {
            v = text;
        } else if (word == QLatin1String("boolean")) {
            qint64 n = 0;
            if (!integerFromText(text, n))
                raiseValue(text, word, item);
            v = n != 0;
        } else if (word == QLatin1String("currency")) {
            Currency c;
            if (!Currency::tryFromString(text, c))
                raiseValue(text, word, item);
            v = QVariant::fromValue(c);
        } else if (isFloatWord(word)) {
            double d = 0;
            if (!floatFromText(text, d))
                raiseValue(text, word, item);
            v = word == QLatin1String("single") ? QVariant(float(d)) : QVariant(d);
        } else if (word == QLatin1String("date")) {
            QDate date;
            QTime time;
            std::optional<int> zone;
            if (!xsDateTimeFromText(text, date, time, zone))
                raiseValue(text, word, item);
            v = QDateTime(date, time);
        } else if (word == QLatin1String("int64")) {
            qint64 n = 0;
            if (!integerFromText(text, n))
                raiseValue(text, word, item);
            v = QVariant(qlonglong(n));
        } else if (word == QLatin1String("integer") || word == QLatin1String("smallint")
                   || word == QLatin1String("shortint") || word == QLatin1String("byte")
                   || word == QLatin1String("word") || word == QLatin1String("longword")) {
            qint64 n = 0;
            if (!integerFromText(text, n))
                raiseValue(text, word, item);
            if (word == QLatin1String("longword"))
                v = QVariant(uint(n));
            else
                v = QVariant(int(n));
        } else {
            // Known words with no conversion of their own, such as Dispatch or Error, end here.
            raiseValue(text, word, item);
        }
        value = QVariant::fromValue(v);
        break;
    }
    // Properties holding objects or lists have no scalar form, so a scalar word on one of them
    // raises.
    default:
        throw EXSSerializationException(QStringLiteral("Property type ") + word
                                        + QStringLiteral(" invalid for property ") + item.propName);
    }
    if (!item.propInfo.write(holder, value))
        raiseValue(text, word, item);
}

// Takes the object out of the table, so it can be claimed only once. An element that has none,
// such as a skipped one, gives an empty answer with no object.
TXMLSerializerParserToDom::TWaiting TXMLSerializerParserToDom::LoadObjectChild(const TvyxElementRef& element)
{
    const auto it = fDicoWaitingNode.find(element.get());
    if (it == fDicoWaitingNode.end())
        return TWaiting{};
    const TWaiting waiting = *it;
    fDicoWaitingNode.erase(it);
    return waiting;
}

QList<TXMLSerializerParserToDom::TWaiting> TXMLSerializerParserToDom::takeChildObjects(const TvyxElementRef& node,
                                                                                      TPropertyChildren* children)
{
    // Emptying the list passes the objects to the caller, which must free the owned ones if it
    // fails.
    if (children && children->collected)
        return std::exchange(children->objects, QList<TWaiting>());
    QList<TWaiting> result;
    for (const TvyxNodeRef& child : node->children()) {
        if (!child->isElement())
            continue;
        const TWaiting claimed = LoadObjectChild(toElement(child));
        // Children without an object are passed over; the others keep their document order.
        if (claimed.object)
            result.append(claimed);
    }
    return result;
}

void TXMLSerializerParserToDom::checkFits(const TWaiting& child, const TRttiItem& item)
{
    const QMetaObject* cls = child.object->metaObject();
    // The last pair that fitted is remembered, as the items of a list mostly share one class. A
    // failed check is not remembered, and a property without a class always raises.
    if (item.objectClass && cls == fFitsClass && item.objectClass == fFitsDeclared)
        return;
    if (item.objectClass && cls->inherits(item.objectClass)) {
        fFitsClass = cls;
        fFitsDeclared = item.objectClass;
        return;
    }
    throw EXSSerializationException(QStringLiteral("Xml node ") + child.elementName
                                    + QStringLiteral(" invalid, should inherit from class ")
                                    + (item.objectClass ? QString::fromLatin1(item.objectClass->className())
                                                        : QStringLiteral("?")));
}

void TXMLSerializerParserToDom::writeHeldObject(QObject* holder, const TRttiItem& item, const TWaiting& child)
{
    try {
        // The class is checked before the write, since writeObject passes the pointer on as it is.
        checkFits(child, item);
        writeObject(holder, item, child.object);
    } catch (...) {
        if (child.owned)
            delete child.object;
        throw;
    }
    // Outside the try for the same reason as in loadDynArray: the property has the object now, and
    // deleting it here would leave the holder with a dead pointer.
    giveParentToSerialized(child.object, holder);
}

void TXMLSerializerParserToDom::giveParentToSerialized(QObject* object, QObject* parent)
{
    // Objects of one class come in runs: a class known to want no parent is not asked again.
    const QMetaObject* cls = object->metaObject();
    if (cls == fNoParentClass)
        return;
    auto* needParent = qobject_cast<TXMLSerializableNeedParent*>(object);
    if (!needParent) {
        fNoParentClass = cls;
        return;
    }
    // A null answer means the owner was accepted; otherwise it is the class that was expected,
    // which the message names.
    const QMetaObject* expected = needParent->onSerializerSetParent(parent);
    if (!expected)
        return;
    throw EXSSerializationException(Format(
        QStringLiteral("TXMLSerializer.giveParentToSerialized: object %s wait a parent of class %s, and received a "
                       "parent of class %s!"),
        {className(object), QString::fromLatin1(expected->className()), className(parent)}));
}

void TXMLSerializerParserToDom::writeObject(QObject* holder, const TRttiItem& item, QObject* value)
{
    // What QMetaProperty::write does with a value of the property's own type.
    const QMetaProperty& prop = item.propInfo;
    // The value must already be of the property's class, since nothing converts or checks it on
    // this path. Two indexes are in play: static_metacall counts the properties within the
    // declaring class, metacall counts them over the whole line of base classes.
    const QMetaObject* declaring = prop.enclosingMetaObject();
    const QMetaObject::Data::StaticMetacallFunction call = declaring ? declaring->d.static_metacall : nullptr;
    int status = -1;
    int flags = 0;
    QVariant unused;
    void* argv[] = {&value, &unused, &status, &flags};
    if (!prop.isWritable())
        status = 0;
    else if (call)
        call(holder, QMetaObject::WriteProperty, prop.relativePropertyIndex(), argv);
    else
        QMetaObject::metacall(holder, QMetaObject::WriteProperty, prop.propertyIndex(), argv);
    // The status starts at -1, and only a 0 counts as a failed write, as set above for a property
    // that cannot be written.
    if (status == 0)
        throw EXSSerializationException(QStringLiteral("Property ") + propTail(holder, item)
                                        + QStringLiteral(" could not be set"));
}

// Frees and forgets the objects still waiting anywhere below the node, and answers how many there
// were so the caller can raise. Objects that are not owned are counted too, but not deleted.
int TXMLSerializerParserToDom::dropSubtreeObjects(const TvyxElementRef& node)
{
    // With nothing waiting, the subtree need not be walked.
    if (fDicoWaitingNode.isEmpty())
        return 0;
    int dropped = 0;
    for (const TvyxNodeRef& child : node->children()) {
        if (!child->isElement())
            continue;
        const TvyxElementRef element = toElement(child);
        const auto it = fDicoWaitingNode.find(element.get());
        if (it != fDicoWaitingNode.end()) {
            if (it->owned)
                delete it->object;
            fDicoWaitingNode.erase(it);
            ++dropped;
        }
        dropped += dropSubtreeObjects(element);
    }
    return dropped;
}

// ---------------------------------------------------------------- streamed elements

namespace {

// Two live strings at the same address with the same length hold the same
// characters: names handed out once by the tokenizer compare without a look
// at their characters.
// The same characters by address: what comparing constData() answers,
// without its case for a null string (two null strings are alike either way).
[[gnu::always_inline]] inline bool sameAddress(const QString& a, const QString& b)
{
    return a.data_ptr().data() == b.data_ptr().data();
}

inline bool sameString(const QString& a, const QString& b)
{
    return a.size() == b.size() && (sameAddress(a, b) || QStringView(a) == QStringView(b));
}


template <class T>
inline T loadBytes(const char* p)
{
    T x;
    // Copied instead of read through a cast pointer: the bytes may lie at any address, and a wider
    // type must not be read from an unaligned one.
    std::memcpy(&x, p, sizeof(x));
    return x;
}

// Short byte strings compared in place, a word at a time (overlapping at
// the end, never beyond it): a call to memcmp costs more.
[[gnu::always_inline]] inline bool sameBytes(QByteArrayView bytes, const std::string& kept)
{
    const size_t n = size_t(bytes.size());
    if (n != kept.size())
        return false;
    const char* a = bytes.data();
    const char* b = kept.data();
    if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // Two overlapping words cover any length from 4 to 8: for 6 bytes the first pair compares
    // bytes 0 to 3 and the second bytes 2 to 5. The same is done with eight-byte words up to 16.
    if (n <= 8)
        return loadBytes<quint32>(a) == loadBytes<quint32>(b)
               && loadBytes<quint32>(a + n - 4) == loadBytes<quint32>(b + n - 4);
    if (n <= 16)
        return loadBytes<quint64>(a) == loadBytes<quint64>(b)
               && loadBytes<quint64>(a + n - 8) == loadBytes<quint64>(b + n - 8);
    return std::memcmp(a, b, n) == 0;
}

// Copies bytes into a buffer kept from use to use.
[[gnu::noinline]] void copyInto(std::string& target, QByteArrayView bytes)
{
    target.assign(bytes.data(), size_t(bytes.size()));
}

// A name the tree builder takes for a declaration.
inline bool isDeclarationName(const QString& name)
{
    return !name.isEmpty() && name.front() == u'?';
}

// The string of bytes that are all ASCII, widened in one pass after the
// check (the same string as from the UTF-8 conversion); a null string when a
// byte is not ASCII or there are none.
QString asciiToString(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The caller reads a null answer as "use the general conversion", so it must not ask with an
    // empty text and expect an empty string.
    if (n == 0)
        return QString();
#if defined(__SSE2__)
    // Runs of eight or more bytes are checked and widened a block at a time,
    // the last block overlapping the one before it (never beyond either end).
    if (n >= 16) {
        // Starts with the last 16 bytes, then adds the full blocks from the front. The top bit of
        // a byte is set only outside ASCII, so one test of the combined bits answers for the whole
        // text.
        __m128i any = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
        for (qsizetype i = 0; i + 16 <= n; i += 16)
            any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (_mm_movemask_epi8(any) != 0)
            return QString();
        QString result(n, Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(result.data());
        const __m128i zero = _mm_setzero_si128();
        const auto widen = [out, p, zero](qsizetype at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            // Pairing each byte with a zero byte makes it a UTF-16 unit: the low eight bytes go to
            // the first half of the output block, the high eight to the second.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(v, zero));
        };
        qsizetype i = 0;
        for (; i + 16 <= n; i += 16)
            widen(i);
        // For 20 bytes the loop widens 0 to 15 and this call 4 to 19. The units written twice get
        // the same values.
        if (i < n)
            widen(n - 16);
        return result;
    }
    if (n >= 8) {
        // For 8 to 15 bytes two halves of eight do the same: with 10 bytes they cover 0 to 7 and 2
        // to 9.
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8));
        if (_mm_movemask_epi8(_mm_or_si128(head, tail)) != 0)
            return QString();
        QString result(n, Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(result.data());
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(head, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpacklo_epi8(tail, zero));
        return result;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return QString();
    QString result(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char16_t(p[i]);
    return result;
}

// The five predefined entities resolved into out (at most as long as in);
// -1 when in holds another reference. The same as
// TvyxDOMtools::UnescapePredefinedUtf8, in one pass over the bytes.
qsizetype unescapePredefined(QByteArrayView in, char* out)
{
    const char* p = in.data();
    const char* end = p + in.size();
    char* o = out;
    while (p < end) {
        // Up to the next reference: sixteen bytes at a time while there are
        // as many (out is at least as long as in and never ahead of it, so
        // neither side is passed), else byte by byte.
#if defined(__SSE2__)
        if (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The whole block is written before it is searched. What lands after an '&' does no
            // harm, because o moves only past the plain run and the rest is overwritten.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            const unsigned amps = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('&'))));
            if (amps == 0) {
                p += 16;
                o += 16;
                continue;
            }
            // The lowest set bit is the first '&': a mask of binary 1000 means three plain bytes
            // before it.
            const int run = std::countr_zero(amps);
            p += run;
            o += run;
        } else if (in.size() >= 16) {
            // Fewer than sixteen left: the input's last sixteen bytes, looked
            // at from p on, and the run before the next reference copied at once.
            const char* back = end - 16;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back));
            // The shift drops the bytes before p, which were dealt with already. With 20 bytes of
            // input and p at 10, back stands at 4 and the mask is shifted by 6. Reading from back
            // stays inside the input, as it has at least 16 bytes.
            const unsigned amps
                = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')))) >> unsigned(p - back);
            const qsizetype run = amps ? qsizetype(std::countr_zero(amps)) : end - p;
            copyShortByteRun(o, p, size_t(run));
            p += run;
            o += run;
            if (p == end)
                break;
        } else
#endif
        {
            while (p < end && *p != '&')
                *o++ = *p++;
            if (p == end)
                break;
        }
        // p stands on an '&' here. Each form is tried only when enough bytes are left for it, so
        // nothing beyond the end is read.
        const qsizetype rest = end - p;
        if (rest >= 4 && p[2] == 't' && p[3] == ';' && (p[1] == 'l' || p[1] == 'g')) {
            *o++ = p[1] == 'l' ? '<' : '>';
            p += 4;
        } else if (rest >= 5 && std::memcmp(p, "&amp;", 5) == 0) {
            *o++ = '&';
            p += 5;
        } else if (rest >= 6 && std::memcmp(p, "&quot;", 6) == 0) {
            *o++ = '"';
            p += 6;
        } else if (rest >= 6 && std::memcmp(p, "&apos;", 6) == 0) {
            *o++ = '\'';
            p += 6;
        } else {
            // For example a numeric reference such as "&#65;". The caller then turns to the
            // general unescaping, which starts again from the raw text.
            return -1;
        }
    }
    return o - out;
}

// ASCII bytes against a lower-case ASCII word, letter case ignored.
bool sameWord(QByteArrayView bytes, const char* lower, qsizetype n)
{
    if (bytes.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The same against a word of 4 to 8 lower-case letters, two words of four
// bytes at a time: setting bit 5 turns only 'A'-'Z' into 'a'-'z', and no other
// byte into a letter.
template <size_t N>
[[gnu::always_inline]] inline bool sameWord(QByteArrayView bytes, const char (&lower)[N])
{
    // The terminating zero of the literal is not part of the word.
    constexpr size_t n = N - 1;
    if constexpr (n >= 4 && n <= 8) {
        if (size_t(bytes.size()) != n)
            return false;
        const char* a = bytes.data();
        constexpr quint32 kLow = 0x20202020u;
        // For "object" the two words are "obje" and "ject", which overlap on two letters.
        return ((loadBytes<quint32>(a) | kLow) == loadBytes<quint32>(lower))
               && ((loadBytes<quint32>(a + n - 4) | kLow) == loadBytes<quint32>(lower + n - 4));
    } else {
        return sameWord(bytes, lower, qsizetype(n));
    }
}

// ASCII text against an enumeration key, letter case ignored.
bool sameKey(QByteArrayView text, const char* key)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char a = text[i];
        char b = key[i];
        // A zero means the key is shorter than the text, and stopping there also keeps the loop
        // from reading past it. Text outside ASCII is left to the general comparison.
        if (b == 0 || quint8(a) >= 0x80)
            return false;
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    // The key must end where the text does: "Red" does not match a key "RedDark".
    return key[n] == 0;
}

// The type words the fast reading takes: every known word but "Empty" and
// "Null" (which set nothing) converts the text by the property's own kind.
enum class TWordClass { Other, Enumeration, Value };

TWordClass classifyWord(QByteArrayView w)
{
    // The shortest word taken has 4 letters, as "byte", and the longest 11, "enumeration"; other
    // lengths need no comparison.
    if (w.size() < 4 || w.size() > 11)
        return TWordClass::Other;
    if (sameWord(w, "enumeration"))
        return TWordClass::Enumeration;
    static constexpr const char* kValueWords[] = {
        "ustring", "integer", "double", "int64", "string", "currency", "single", "smallint", "shortint", "byte",
        "word",    "longword", "olestr", "strarg", "boolean", "date",  "variant", "unknown", "dispatch", "error",
    };
    // The value words need not be told apart here. The kinds for which the word matters,
    // date-times and variants, are not read by loadFast.
    for (const char* word : kValueWords)
        if (sameWord(w, word, qsizetype(std::strlen(word))))
            return TWordClass::Value;
    return TWordClass::Other;
}

// The low size bytes of value at buffer (8 bytes of room), as an integer of
// that width holds it.
inline void storeLow(unsigned char* buffer, qint64 value, int size)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The low bytes come first in memory, so copying all eight serves each width: for a 2-byte
        // property, 300 lies there as 2C 01 and the rest is not read.
        std::memcpy(buffer, &value, sizeof(value));
    } else {
        std::memset(buffer, 0, sizeof(value));
        std::memcpy(buffer, &value, size_t(size));
    }
}

// [-]digits, at most 18 of them; false for any other form.
bool plainInteger(QByteArrayView t, qint64& value)
{
    const char* p = t.data();
    const char* end = p + t.size();
    const bool negative = p < end && *p == '-';
    const char* digits = negative ? p + 1 : p;
    // Eighteen nines are still below the qint64 maximum, so the loop needs no overflow check.
    // Longer numbers, a leading '+' and blanks go to the general reading.
    if (digits == end || end - digits > 18)
        return false;
    qint64 v = 0;
    for (const char* c = digits; c < end; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        v = v * 10 + (*c - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// [-]digits[.digits][(e|E)[+|-]digits]; false for any other form or a value
// out of the range of a double.
bool plainFloat(QByteArrayView t, double& value)
{
    const char* p = t.data();
    const char* end = p + t.size();
    const char* c = p;
    const bool negative = c < end && *c == '-';
    if (negative)
        ++c;
    // The digits as one integer while there are at most 15 of them.
    quint64 digits = 0;
    // Past 19 digits the unsigned value may wrap. That does no harm, because it is used only when
    // count is at most 15.
    int count = 0;
    const auto digitsRun = [&c, end, &digits, &count]() {
        const char* start = c;
        while (c < end && *c >= '0' && *c <= '9') {
            digits = digits * 10 + quint64(*c - '0');
            ++count;
            ++c;
        }
        return c > start;
    };
    // Requiring a digit first refuses "inf" and "nan", which from_chars would accept.
    if (!digitsRun())
        return false;
    int decimals = 0;
    if (c < end && *c == '.') {
        ++c;
        const int before = count;
        if (!digitsRun())
            return false;
        // For "12.50" the digits give 1250 with a count of 4 and 2 decimals, so the result is 1250
        // / 100 = 12.5. At least one digit stands before the point, so decimals is at most 14 here
        // and stays inside the table.
        decimals = count - before;
    }
    if (c == end && count <= 15) {
        // Both the digits (below 2^53) and the power of ten are exact
        // doubles, so their quotient is rounded once: the nearest double to
        // the text, as the general conversion answers.
        const double v = double(digits) / kExactTens[decimals];
        value = negative ? -v : v;
        return true;
    }
    // The exponent is only checked for its form: from_chars converts the text from its start, and
    // the digits gathered above are not used again.
    if (c < end && (*c == 'e' || *c == 'E')) {
        ++c;
        if (c < end && (*c == '+' || *c == '-'))
            ++c;
        if (!digitsRun())
            return false;
    }
    if (c != end)
        return false;
    // Does not depend on the locale. A value outside the range of a double gives an error code,
    // and the text goes to the general reading.
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end;
}

// [-]digits[.digits] with at most 14 whole and 4 decimal digits (always in
// the range of an amount), as an amount's raw value; false for any other form.
bool plainAmount(QByteArrayView t, qint64& raw)
{
    const char* c = t.data();
    const char* end = c + t.size();
    const bool negative = c < end && *c == '-';
    if (negative)
        ++c;
    qint64 units = 0;
    int whole = 0;
    while (c < end && *c >= '0' && *c <= '9') {
        units = units * 10 + (*c - '0');
        // Limits the whole part so that the multiplication below stays in range.
        if (++whole > 14)
            return false;
        ++c;
    }
    if (whole == 0)
        return false;
    qint64 fraction = 0;
    int decimals = 0;
    if (c < end && *c == '.') {
        ++c;
        while (c < end && *c >= '0' && *c <= '9') {
            fraction = fraction * 10 + (*c - '0');
            // A fifth decimal would need rounding, which is left to the general conversion.
            if (++decimals > 4)
                return false;
            ++c;
        }
        if (decimals == 0)
            return false;
    }
    if (c != end)
        return false;
    // Pads the fraction to four digits: "12.5" has fraction 5 and one decimal, three steps make it
    // 5000, and 12 times the scale is added.
    for (int i = decimals; i < 4; ++i)
        fraction *= 10;
    const qint64 value = units * Currency::Scale + fraction;
    raw = negative ? -value : value;
    return true;
}

// Kinds whose value is the text of their element, so it can be read without a node or a record. A
// string array is left out because its values stand in Item children, and the object kinds because
// of the elements below them.
bool streamableKind(TPropKind kind)
{
    switch (kind) {
    case TPropKind::Bool:
    case TPropKind::Enum:
    case TPropKind::Flags:
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Currency:
    case TPropKind::DateTime:
    case TPropKind::Date:
    case TPropKind::String:
    case TPropKind::Variant:
    case TPropKind::EnumArray:
    case TPropKind::ByteArray:
    case TPropKind::Int32Array:
    case TPropKind::Int64Array:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TXMLSerializerParserToDom::TStreamText::typeWord() const
{
    // typeString is used only when the attribute held a reference outside the five predefined
    // ones; otherwise the word is kept as UTF-8 bytes.
    if (typeIsString)
        return typeString;
    return typeSet ? TvyxDOMtools::Utf8ToString(typeBytes().data(), qsizetype(typeBytes().size())) : QString();
}

QString TXMLSerializerParserToDom::TStreamText::text() const
{
    // Once a second run of text has arrived, string holds the whole value. With no run at all the
    // text is empty, whatever bytes still holds.
    if (asString)
        return string;
    return pieces ? TvyxDOMtools::Utf8ToString(bytes.data(), qsizetype(bytes.size())) : QString();
}

QString TXMLSerializerParserToDom::typeWordOf(const TStreamText& st)
{
    if (st.typeIsString || !st.typeSet)
        return st.typeWord();
    // A file uses a handful of type words: each is converted once.
    for (const auto& [bytes, word] : fTypeWords)
        if (bytes == st.typeBytes())
            return word;
    // The list stops growing at 32 words, so a file full of different ones costs only their
    // conversion. Handing out the same string each time is what lets lowerWord know it by its
    // address.
    QString word = st.typeWord();
    if (fTypeWords.size() < 32)
        fTypeWords.emplace_back(st.typeBytes(), word);
    return word;
}

// The reference may become invalid when a deeper element makes the list grow.
TXMLSerializerParserToDom::TStreamText& TXMLSerializerParserToDom::streamText(size_t depth)
{
    if (fStreamTexts.size() <= depth)
        resizeStreamTexts(depth + 1);
    return fStreamTexts[depth];
}

QObject* TXMLSerializerParserToDom::newObject(const QMetaObject* cls)
{
    // The classes met last, with their constructor, known without the lookups.
    for (const TMakerSlot& slot : fMakerSlots) {
        if (slot.cls != cls)
            continue;
        // No usable constructor is known for this slot, so the full lookup below answers.
        if (slot.index < 0)
            break;
        QObject* created = nullptr;
        void* argv[] = {&created};
        // An answer below zero means that the call was handled; otherwise nothing was created, and
        // createObject raises.
        if (cls->static_metacall(QMetaObject::CreateInstance, slot.index, argv) >= 0)
            return nullptr;
        return created;
    }
    auto it = fConstructors.constFind(cls);
    if (it == fConstructors.constEnd()) {
        // What newInstance() looks for: the constructor without arguments
        // (moc lists one for a constructor whose arguments all have defaults).
        int index = -1;
        for (int i = 0; i < cls->constructorCount(); ++i) {
            if (cls->constructor(i).parameterCount() == 0) {
                index = i;
                break;
            }
        }
        it = fConstructors.insert(cls, index);
    }
    // Without such a constructor newInstance is left to answer, and a null result makes
    // createObject raise. Only classes with a usable index enter the slots.
    if (*it < 0 || !cls->inherits(&QObject::staticMetaObject))
        return cls->newInstance();
    fMakerSlots[fNextMakerSlot] = TMakerSlot{cls, *it};
    fNextMakerSlot = (fNextMakerSlot + 1) % fMakerSlots.size();
    QObject* created = nullptr;
    void* argv[] = {&created};
    if (cls->static_metacall(QMetaObject::CreateInstance, *it, argv) >= 0)
        return nullptr;
    return created;
}

// Resolves an element name inside an object and never answers nullptr: a name of the wrong form
// gives an entry marked invalid, an unknown property one without cached. Three shortcuts come
// before the table: the element that followed last time, the last one itself, and the one an
// object of this class began with.
const TXMLSerializerParserToDom::TPropIn* TXMLSerializerParserToDom::propIn(const TXMLSerializerNodeInfo& holder,
                                                                           const QString& elementName)
{
    // The instance may have come from the caller or a handler, so its class is asked for once,
    // when the first property is met.
    if (holder.fClassOf != holder.fInstance) {
        holder.fClassOf = holder.fInstance;
        holder.fClass = holder.fInstance->metaObject();
    }
    const QMetaObject* cls = holder.fClass;
    // Mostly the element that followed the last one found in this object the
    // time before; the element itself is looked up again at its end.
    // What lastIn and the ones that follow it were found for is this
    // holder's element name and class: only the element name is compared.
    if (const TPropIn* last = holder.lastIn) {
        if (last->cls == cls) {
            // Objects of a class mostly list their properties in one order. After a first object
            // with A, B and C the entries link A to B and B to C, and the next object follows the
            // links by comparing names only.
            const TPropIn* next = last->next;
            if (next && sameString(next->elementName, elementName)) {
                holder.lastIn = next;
                return next;
            }
            if (sameString(last->elementName, elementName))
                return last;
        }
    } else {
        // The first property element of an object: mostly the one the last
        // object of that class and element name began with.
        for (const TPropIn* first : fFirstIns) {
            // Here the holder's name must be compared as well, since these entries come from any
            // object read before.
            if (first && first->cls == cls && sameString(first->elementName, elementName)
                && sameString(first->holderName, holder.fNodeName)) {
                holder.lastIn = first;
                return first;
            }
        }
    }
    TPropIn* const found = propInLookup(holder, elementName, cls);
    if (!holder.lastIn) {
        // Only the first property of an object goes here, into slots used in turn.
        fFirstIns[fNextFirstIn] = found;
        fNextFirstIn = (fNextFirstIn + 1) % fFirstIns.size();
    }
    // A link is made only between entries of one class and one holder name. The shortcut above
    // relies on that when it compares the element name alone.
    if (holder.lastIn && holder.lastIn->cls == cls && sameString(holder.lastIn->holderName, holder.fNodeName))
        holder.lastIn->next = found;
    holder.lastIn = found;
    return found;
}

TXMLSerializerParserToDom::TPropIn* TXMLSerializerParserToDom::propInLookup(const TXMLSerializerNodeInfo& holder,
                                                                           const QString& elementName,
                                                                           const QMetaObject* cls)
{
    // The slot comes from the name's length and a few of its characters, not
    // from the address of its characters: the tokenizer may hand out the same
    // name in a fresh string when two names share one of its cache slots.
    const qsizetype n = elementName.size();
    const char16_t* c = reinterpret_cast<const char16_t*>(elementName.constData());
    // The key mixes the length with the last, the middle and the next-to-last character: for
    // TFoo.Name these are e, the dot and m. The product's top seven bits then choose one of 128
    // pairs of slots.
    quint64 key = quint64(n);
    if (n > 0)
        key ^= (quint64(c[n - 1]) << 8) ^ (quint64(c[n / 2]) << 24) ^ (quint64(c[n > 1 ? n - 2 : 0]) << 40);
    // The top bits of a product depend on every bit of the key and the class.
    const quint64 mix = (key ^ (quint64(quintptr(cls)) << 17)) * 0x9E3779B97F4A7C15ull;
    // Two slots per key: names that meet in one slot do not push each other
    // out at every object.
    TPropInSlot* set = &fPropInSlots[size_t(mix >> 57) * 2];
    const auto fits = [&](const TPropInSlot& slot) {
        // The key only finds the slot: the names themselves decide.
        return slot.in && slot.key == key && slot.in->cls == cls && sameString(slot.in->elementName, elementName)
               && sameString(slot.in->holderName, holder.fNodeName);
    };
    if (fits(set[0]))
        return set[0].in;
    if (fits(set[1])) {
        // The entry just used moves to the front, so the second slot holds the older one, which
        // the next miss pushes out.
        std::swap(set[0], set[1]);
        return set[0].in;
    }
    // Only the slot is given up; the entry itself lives on in fPropIns and is found again by its
    // name.
    set[1] = set[0];
    TPropInSlot& slot = set[0];
    std::vector<TPropIn*>& known = fPropInsByName[elementName];
    // The same element name can belong to several classes or holder names, so each entry filed
    // under it is compared in full.
    for (TPropIn* in : known) {
        if (in->cls == cls && in->holderName == holder.fNodeName) {
            slot = TPropInSlot{key, in};
            return in;
        }
    }
    auto in = std::make_unique<TPropIn>();
    in->holderName = holder.fNodeName;
    in->elementName = elementName;
    in->cls = cls;
    // The same checks as resolveProperty, which raises where this only marks.
    const QString& objectName = holder.fNodeName;
    if (elementName.size() <= objectName.size() + 1 || elementName.at(objectName.size()) != QLatin1Char('.')
        || !QStringView(elementName).startsWith(objectName, Qt::CaseInsensitive)) {
        // Only marked here: the error is raised where the element is opened or its value is read,
        // through resolveProperty.
        in->invalid = true;
    } else {
        in->propName = elementName.mid(objectName.size() + 1).trimmed();
        if (in->propName.isEmpty())
            in->invalid = true;
        else
            in->cached = TRttiCache::Get(cls).PropInfoForWrite(in->propName);
    }
    if (in->cached) {
        // The entry keeps its own copy of the item, so a property classified again is classified
        // once per entry and not for each element.
        in->item = in->cached->kind == TPropKind::Unsupported ? TRttiCache::Classify(in->cached->propInfo)
                                                              : *in->cached;
        in->stream = streamableKind(in->item.kind);
        const QMetaProperty& prop = in->item.propInfo;
        // call and index belong together: with a static_metacall the index counts within the
        // declaring class, without one over all the bases. writeDirect and loadHeldObject use the
        // pair as it stands.
        in->call = prop.enclosingMetaObject() ? prop.enclosingMetaObject()->d.static_metacall : nullptr;
        in->index = in->call ? prop.relativePropertyIndex() : prop.propertyIndex();
        in->typeId = prop.metaType().id();
        in->typeSize = int(prop.metaType().sizeOf());
    }
    // Entries that are invalid or name no property keep the default, so they do not take the short
    // ways and reach the code that reports them.
    if (!in->invalid && in->cached)
        in->fastOpen = in->stream ? TPropIn::TFastOpen::Text : TPropIn::TFastOpen::Objects;
    TPropIn* result = in.get();
    // Held through unique_ptr, so its address stays the same while the list grows. The slots, the
    // links between entries and the open records all point to it.
    fPropIns.push_back(std::move(in));
    known.push_back(result);
    slot = TPropInSlot{key, result};
    return result;
}

// The property when the element opening now, a child of the top element, is
// a property of an object being read whose value is text; else nullptr.
const TXMLSerializerParserToDom::TPropIn* TXMLSerializerParserToDom::textProperty(const QString& name,
                                                                                 const TPropIn** found)
{
    if (fInfo.empty())
        return nullptr;
    const TXMLSerializerNodeInfo& holder = fInfo.back();
    // The holder must be an object that exists and is being filled. Below anything else the
    // element needs a record or a node, so that its role can be decided.
    if (!holder.opened || (holder.role != TRole::RootObject && holder.role != TRole::HeldObject)
        || !holder.fInstance || holder.fSkipProperties || holder.deferred)
        return nullptr;
    if (name.isEmpty() || isDeclarationName(name))
        return nullptr;
    const TPropIn* in = propIn(holder, name);
    // Handed out even when the property is not a text one, which saves openProperty the search.
    if (found)
        *found = in;
    return !in->invalid && in->cached && in->stream ? in : nullptr;
}

void TXMLSerializerParserToDom::pushStream(const QString& name, const TPropIn* in)
{
    // The checks the tree builder makes for an element it adds.
    if (isDeclarationName(name))
        throw DOMException(QStringLiteral("Unexpected Xml declaration node"));
    // An empty stack means this is the document element; a second one beside it is refused.
    if (fInfo.empty()) {
        if (fRootStarted)
            throw DOMException(QStringLiteral("Invalid XML file"));
        fRootStarted = true;
    }
    // The depth is limited here too, because streamed elements do not pass the tree builder that
    // would limit them.
    if (fInfo.size() >= size_t(kMaxDepth))
        throw DOMException(QStringLiteral("XML elements are nested too deep"));
    if (fStreamTexts.size() <= fInfo.size())
        resizeStreamTexts(fInfo.size() + 1);
    // The slot is reused from an earlier element of the same depth, so what that one left must go
    // first.
    fStreamTexts[fInfo.size()].reset();
    TXMLSerializerNodeInfo& info = fInfo.emplace_back();
    info.stream = true;
    info.in = in;
    // A text property's name stays with its resolution.
    if (!in) {
        // Copied inline, without the assignment's call.
        QString copy(name);
        info.fNodeName.swap(copy);
    }
    // Counts the streamed elements now open, with or without a record. At zero the events belong
    // to the tree builder again.
    ++fStreamDepth;
}

void TXMLSerializerParserToDom::growStreamTexts(size_t depth)
{
    // The checks pushStream makes that a property of an open object can fail.
    if (depth >= size_t(kMaxDepth))
        throw DOMException(QStringLiteral("XML elements are nested too deep"));
    if (fStreamTexts.size() <= depth)
        resizeStreamTexts(depth + 1);
}

// The count is kept beside the list for the short test in onAddSection, so the list must be
// resized nowhere else.
void TXMLSerializerParserToDom::resizeStreamTexts(size_t count)
{
    fStreamTexts.resize(count);
    fStreamTextCount = count;
}

// Opens a text property without a record: fLeafIn tells which property it is, and its text goes to
// the slot one above the top record. At most one can be open, as a child element turns it into a
// record first.
inline void TXMLSerializerParserToDom::openLeaf(const TPropIn* in)
{
    const size_t depth = fInfo.size();
    // Room for the depth's text, and a depth allowed (see growStreamTexts).
    if (depth >= fStreamTexts.size() || depth >= size_t(kMaxDepth)) [[unlikely]]
        growStreamTexts(depth);
    fLeafText = &fStreamTexts[depth];
    fLeafText->reset();
    fLeafIn = in;
    fLeafTagEnded = false;
    ++fStreamDepth;
}

// Turns the open text property into a record because a child element starts inside it. The text
// read so far stays where it is: the property used the slot at fInfo.size(), which is just the
// index of the new record.
void TXMLSerializerParserToDom::leafToRecord()
{
    const TPropIn* in = fLeafIn;
    fLeafIn = nullptr;
    TXMLSerializerNodeInfo& info = fInfo.emplace_back();
    info.stream = true;
    info.in = in;
    if (fLeafTagEnded) {
        // As onAddSectionParseEnd opens a text property's record.
        info.opened = true;
        info.role = TRole::Property;
        info.prop = in->cached;
        info.propResolved = true;
        info.children.collected = true;
    }
}

void TXMLSerializerParserToDom::closeLeaf()
{
    try {
        // The property has no record, so the top one is its holder.
        loadStreamProperty(fInfo.back(), *fLeafIn, *fLeafText, fNoChildren);
    } catch (...) {
        if (!fFailure)
            fFailure = std::current_exception();
        throw;
    }
    fLeafIn = nullptr;
    --fStreamDepth;
}

const TXMLSerializerParserToDom::TPropIn* TXMLSerializerParserToDom::firstIn(const TXMLSerializerNodeInfo& holder,
                                                                            const QString& rawName) const
{
    // The first property element of an object (see propIn).
    for (const TPropIn* first : fFirstIns) {
        // The address alone does not prove the name, since the lengths are not compared here;
        // sectionGeneral does that before it uses the answer. The holder's class must have been
        // asked for already.
        if (first && first->cls == holder.fClass && sameAddress(first->elementName, rawName)
            && sameString(first->holderName, holder.fNodeName))
            return first;
    }
    return nullptr;
}

void TXMLSerializerParserToDom::onAddSection(const QString& rawName)
{
    // Mostly the text property element that followed the last one found in
    // the top object, opened here with nothing to call (so without a frame);
    // the other cases as sectionGeneral finds them.
    if (!fLeafIn && !fInfo.empty()) {
        const TXMLSerializerNodeInfo& holder = fInfo.back();
        const TPropIn* last = holder.lastIn;
        if (last && last->cls == holder.fClass) {
            const TPropIn* next = last->next;
            const size_t depth = fInfo.size();
            // Each test stands for a check left out on this way: the same string means the same
            // name, Text means a resolved property with a text value, and the two depth tests mean
            // that no slot has to be made. The last one holds when the parent is streamed or is
            // the tree builder's top element.
            if (next && sameAddress(next->elementName, rawName) && next->elementName.size() == rawName.size()
                && next->fastOpen == TPropIn::TFastOpen::Text && depth < fStreamTextCount
                && depth < size_t(kMaxDepth) && (fStreamDepth > 0 || fAllStreamed || fStack.size() == depth)) {
                holder.lastIn = next;
                TStreamText* st = fStreamTexts.data() + depth;
                st->reset();
                fLeafText = st;
                fLeafIn = next;
                fLeafTagEnded = false;
                ++fStreamDepth;
                return;
            }
        }
    }
    sectionGeneral(rawName);
}

void TXMLSerializerParserToDom::sectionGeneral(const QString& rawName)
{
    // Mostly the text property element that followed the last one found in
    // the top object the time before, in the same string from the tokenizer:
    // what textProperty and propIn answer then, without their checks.
    if (!fLeafIn && !fInfo.empty()) {
        const TXMLSerializerNodeInfo& holder = fInfo.back();
        const TPropIn* next = nullptr;
        if (const TPropIn* last = holder.lastIn) {
            // Only propIn and this set lastIn, for an object element open for
            // reading (opened, with its instance and its class asked, its
            // properties neither skipped nor deferred), which it stays while
            // its children are read: the checks below hold already.
            if (last->cls == holder.fClass)
                next = last->next;
        } else if (holder.fClassOf == holder.fInstance && holder.fInstance && holder.opened
                   && (holder.role == TRole::RootObject || holder.role == TRole::HeldObject)
                   && !holder.fSkipProperties && !holder.deferred) {
            // Mostly the one the last object created in the same property element began with.
            const TPropIn* hint = holder.madeIn ? holder.madeIn->held.first : nullptr;
            // The hint may come from an object of another class, so class and names are compared
            // before it is used.
            if (hint && hint->cls == holder.fClass && sameAddress(hint->elementName, rawName)
                && sameString(hint->holderName, holder.fNodeName)) {
                next = hint;
            } else {
                next = firstIn(holder, rawName);
                if (next && holder.madeIn)
                    holder.madeIn->held.first = next;
            }
        }
        if (next && sameAddress(next->elementName, rawName) && next->elementName.size() == rawName.size()) {
            if (next->fastOpen == TPropIn::TFastOpen::Text) {
                // With load handlers a text property can still be read from the events, directly
                // below the tree builder's top element. A property holding objects cannot, because
                // handlers must be given the nodes of those objects.
                if (fStreamDepth > 0 || fAllStreamed || fStack.size() == fInfo.size()) {
                    holder.lastIn = next;
                    openLeaf(next);
                    return;
                }
            } else if (next->fastOpen == TPropIn::TFastOpen::Objects && (fStreamDepth > 0 || fAllStreamed)) {
                // A property element holding objects, read from the events too.
                holder.lastIn = next;
                pushObjectProperty(next, rawName);
                return;
            }
        }
        // Reached when the top record is no object with a known next property, for instance a
        // property element whose object starts now.
        if (openFastObject(rawName))
            return;
    }
    openSection(rawName);
}

inline bool TXMLSerializerParserToDom::openFastObject(const QString& rawName)
{
    // What openSection and pushStream do for an object element inside a
    // property element: the name is the one they took the time before (the
    // same string from the tokenizer, so it needs no trimming and passed
    // their checks), and the property the same, so the element reads as
    // that one did.
    const TXMLSerializerNodeInfo& top = fInfo.back();
    const TPropIn* in = top.objectIn;
    // held has no class until rememberHeld has filled it. When another class follows under the
    // same property, the name test fails, the element reads the general way, and held is replaced
    // by the new class.
    if (!in || !in->held.cls || top.prop != in->held.prop || !sameAddress(rawName, in->held.name)
        || rawName.size() != in->held.name.size() || !top.stream || top.role != TRole::Property || !top.opened
        || !top.propResolved || !top.children.collected)
        return false;
    // The class to create, with the property element it is read for.
    pushFastRecord(in, rawName).fastObject = true;
    return true;
}

void TXMLSerializerParserToDom::pushObjectProperty(const TPropIn* in, const QString& rawName)
{
    pushFastRecord(in, rawName).fastProperty = true;
}

TXMLSerializerParserToDom::TXMLSerializerNodeInfo& TXMLSerializerParserToDom::pushFastRecord(const TPropIn* in,
                                                                                             const QString& rawName)
{
    const size_t depth = fInfo.size();
    if (depth >= fStreamTexts.size() || depth >= size_t(kMaxDepth)) [[unlikely]]
        growStreamTexts(depth);
    fStreamTexts[depth].reset();
    TXMLSerializerNodeInfo& info = fInfo.emplace_back();
    info.stream = true;
    info.objectIn = in;
    QString copy(rawName);
    info.fNodeName.swap(copy);
    ++fStreamDepth;
    return info;
}

void TXMLSerializerParserToDom::createFastObject(TXMLSerializerNodeInfo& info)
{
    // What openHeldObject does for it: its class, found for its name and
    // fitting the property, is the last one's, made by the same constructor.
    info.opened = true;
    const TPropIn::TLastHeld& held = info.objectIn->held;
    // The object's record remembers the property element it was created in, so sectionGeneral can
    // find the first property the last such object began with.
    info.madeIn = info.objectIn;
    info.objectIn = nullptr;
    QObject* created = nullptr;
    void* argv[] = {&created};
    // What QMetaObject::static_metacall does, without its call.
    const QMetaObject::Data::StaticMetacallFunction call = held.cls->d.static_metacall;
    // The constructor stores the new object through argv[0], so created stays null when nothing
    // was made.
    if (call)
        call(nullptr, QMetaObject::CreateInstance, held.constructor, argv);
    if (!created) [[unlikely]] {
        // Nothing was made: the general reading fails as it would have.
        info.fastObject = false;
        openElement(info, nullptr, int(fInfo.size()) - 1);
        return;
    }
    info.role = TRole::HeldObject;
    info.fInstance = created;
    // As after createObject: the reader owns the object until it is handed over, and its class is
    // noted for propIn.
    info.fToFreeOnError = true;
    info.fClassOf = created;
    info.fClass = created->metaObject();
}

void TXMLSerializerParserToDom::openSection(const QString& rawName)
{
    QString store;
    const QString& name = TvyxDOMtools::TrimmedName(rawName, store);
    // A child element starts inside a text property, which therefore needs a record to be its
    // parent.
    if (fLeafIn)
        leafToRecord();
    if (fStreamDepth > 0 || (fAllStreamed && !(fInfo.empty() && isDeclarationName(name)))) {
        // Only the declaration goes to the tree builder when nothing goes into the document.
        const TPropIn* found = nullptr;
        if (const TPropIn* in = textProperty(name, &found)) {
            // A text property of an open object takes the short form; any other element gets a
            // record, and its role is decided when the start tag ends.
            openLeaf(in);
        } else {
            pushStream(name, nullptr);
            // How a property element holding objects resolved, for openProperty.
            fInfo.back().objectIn = found;
        }
        return;
    }
    if (fAllStreamed) {
        // Nothing was given to the tree builder so far, so it could not know that the document
        // element has already begun.
        if (fRootStarted)
            throw DOMException(QStringLiteral("Unexpected Xml declaration node"));
    } else if (fStack.size() == fInfo.size()) {
        // With handlers, a text property directly below the tree builder's top element is still
        // read without a node.
        if (const TPropIn* in = textProperty(name)) {
            openLeaf(in);
            return;
        }
    }
    TvyxXmlToDomParser::onAddSection(rawName);
}

void TXMLSerializerParserToDom::onAddSectionTag(const QString& name, const TvyxParseLocation& namePos,
                                                const TvyxParseLocation& valuePos, QByteArrayView value,
                                                bool valueSpecified)
{
    // The type attribute of a text property element, without references:
    // what the general reading below does with it, without its checks.
    if (fLeafIn && valueSpecified && name.size() == 4) {
        // The tokenizer hands the same string for the same name: the one last
        // found to be "type" (held, so its characters stay where they are) is
        // known by its address.
        bool isType = sameAddress(name, fTypeName);
        if (!isType) {
            const char16_t* a = reinterpret_cast<const char16_t*>(name.constData());
            isType = (a[0] | 0x20) == u't' && (a[1] | 0x20) == u'y' && (a[2] | 0x20) == u'p' && (a[3] | 0x20) == u'e';
            // Only a string that owns its characters (not raw data) is kept to be known again.
            if (isType && name.capacity() > 0)
                fTypeName = name;
        }
        if (isType && !reportedHasAmp()) {
            TStreamText& st = *fLeafText;
            st.typeSet = true;
            st.typeIsString = false;
            // The word is the one this property had last time, so it is neither copied nor
            // classified again; typeOf tells where it is kept.
            if (fLeafIn->lastWordClass >= 0 && sameBytes(value, fLeafIn->lastType)) {
                st.typeAsLast = true;
                st.typeOf = fLeafIn;
            } else {
                st.typeAsLast = false;
                copyInto(st.type, value);
            }
            return;
        }
    }
    // The attributes of an element read from the events: what readSectionTag
    // does with a value without references for a name known again.
    if (fStreamDepth > 0 && !fLeafIn && (!valueSpecified || !reportedHasAmp())) {
        // No attribute but type matters to a streamed element, so another one known by its string
        // is passed over. A value with a reference does not get here, because the reference must
        // still be checked.
        if (!fOtherAttrName.isEmpty() && sameAddress(name, fOtherAttrName)
            && name.size() == fOtherAttrName.size())
            return;
        if (sameAddress(name, fTypeName) && name.size() == 4) {
            TStreamText& st = fStreamTexts[fInfo.size() - 1];
            st.typeSet = true;
            st.typeIsString = false;
            st.typeAsLast = false;
            // An attribute without a value counts as an empty type word.
            copyInto(st.type, valueSpecified ? value : QByteArrayView());
            return;
        }
    }
    readSectionTag(name, namePos, valuePos, value, valueSpecified);
}

void TXMLSerializerParserToDom::readSectionTag(const QString& name, const TvyxParseLocation& namePos,
                                               const TvyxParseLocation& valuePos, QByteArrayView value,
                                               bool valueSpecified)
{
    // The element belongs to the tree builder, which keeps its attributes on the node.
    if (fStreamDepth == 0) {
        TvyxXmlToDomParser::onAddSectionTag(name, namePos, valuePos, value, valueSpecified);
        return;
    }
    // Every value is resolved as the tree builder does, so that a bad
    // reference fails here whatever the attribute.
    QString resolved;
    bool isString = false;
    QByteArrayView bytes;
    if (valueSpecified) {
        bytes = value;
        if (reportedHasAmp()) {
            // The predefined references only shrink when they are resolved, so a buffer of the raw
            // length is enough.
            fScratch.resize(value.size());
            const qsizetype written = TvyxDOMtools::UnescapePredefinedUtf8(value, fScratch.data());
            if (written >= 0) {
                bytes = QByteArrayView(fScratch.constData(), written);
            } else {
                // Other references, such as numeric ones, are resolved on the text as a string,
                // and one that is not valid fails there.
                resolved = TvyxDOMtools::XmlUnescape(TvyxDOMtools::Utf8ToString(value.data(), value.size()));
                isString = true;
            }
        }
    }
    QString store;
    const QString& attrName = TvyxDOMtools::TrimmedName(name, store);
    // "type" in any letter case (no other character folds to these letters).
    const char16_t* a = reinterpret_cast<const char16_t*>(attrName.constData());
    if (attrName.size() != 4
        || (a[0] | 0x20) != u't' || (a[1] | 0x20) != u'y' || (a[2] | 0x20) != u'p' || (a[3] | 0x20) != u'e') {
        // Known again by its string (one that owns its characters) when it comes back.
        if (name.capacity() > 0)
            fOtherAttrName = name;
        return;
    }
    // A name given twice keeps its last value.
    TStreamText& st = topText();
    st.typeSet = true;
    st.typeIsString = isString;
    st.typeAsLast = false;
    if (isString) {
        st.typeString = resolved;
    } else if (fLeafIn && fLeafIn->lastWordClass >= 0 && sameBytes(bytes, fLeafIn->lastType)) {
        // The word this property had the last time: left where it is.
        st.typeAsLast = true;
        st.typeOf = fLeafIn;
    } else {
        // bytes is only a view, of the value passed in or of fScratch, so the record needs a copy
        // of its own.
        copyInto(st.type, bytes);
    }
}

void TXMLSerializerParserToDom::appendStreamText(TStreamText& st, QByteArrayView raw)
{
    const bool amp = reportedHasAmp();
    if (st.pieces == 0) {
        // The usual case: one run, kept as UTF-8 with the predefined entities resolved.
        if (!amp) {
            st.bytes.assign(raw.data(), size_t(raw.size()));
            st.pieces = 1;
            return;
        }
        // If another kind of reference turns up, bytes is left half written. That does no harm,
        // since pieces is still 0 and the code below starts again from raw.
        st.bytes.resize(size_t(raw.size()));
        const qsizetype written = unescapePredefined(raw, st.bytes.data());
        if (written >= 0) {
            st.bytes.resize(size_t(written));
            st.pieces = 1;
            return;
        }
    }
    QByteArrayView bytes = raw;
    QString resolved;
    bool isString = false;
    if (amp) {
        fScratch.resize(raw.size());
        const qsizetype written = TvyxDOMtools::UnescapePredefinedUtf8(raw, fScratch.data());
        if (written >= 0) {
            bytes = QByteArrayView(fScratch.constData(), written);
        } else {
            resolved = TvyxDOMtools::XmlUnescape(TvyxDOMtools::Utf8ToString(raw.data(), raw.size()));
            isString = true;
        }
    }
    if (st.pieces == 0 && !isString) {
        st.bytes.assign(bytes.data(), size_t(bytes.size()));
        st.pieces = 1;
        return;
    }
    // Several runs (around a comment, a CDATA section or a child element):
    // each is converted on its own, as each is a text node of its own.
    if (!st.asString) {
        // Must run before asString is set: text() would otherwise answer with string, which is
        // still empty. With "a", a comment and "b", the first run moves from bytes to string here,
        // and "b" is added after it.
        st.string = st.text();
        st.asString = true;
    }
    st.string += isString ? resolved : TvyxDOMtools::Utf8ToString(bytes.data(), bytes.size());
    ++st.pieces;
}

void TXMLSerializerParserToDom::onAddText(QByteArrayView text)
{
    if (fLeafIn) {
        // The one run of a short value without references, into the room
        // there is (with nothing to call, so without a frame); textGeneral
        // does the same for the others.
        TStreamText& st = *fLeafText;
        const size_t n = size_t(text.size());
        if (st.pieces == 0 && !reportedHasAmp() && n <= 32 && n <= st.bytes.capacity()) {
            st.bytes.assignShort(text.data(), n);
            st.pieces = 1;
            return;
        }
    }
    textGeneral(text);
}

void TXMLSerializerParserToDom::textGeneral(QByteArrayView text)
{
    if (fStreamDepth == 0) {
        TvyxXmlToDomParser::onAddText(text);
        return;
    }
    appendStreamText(topText(), text);
}

void TXMLSerializerParserToDom::onAddDataBlock(const QString& text)
{
    if (fStreamDepth == 0) {
        TvyxXmlToDomParser::onAddDataBlock(text);
        return;
    }
    // CDATA is taken literally, so no references are resolved. The value changes to its string
    // form even for a single run, which sends it to the general reading instead of loadFast.
    TStreamText& st = topText();
    if (!st.asString) {
        st.string = st.text();
        st.asString = true;
    }
    st.string += text;
    ++st.pieces;
}

void TXMLSerializerParserToDom::onAddSectionStop(const QString& rawName)
{
    // The end tag of the open text property element, in the string its start tag had.
    if (fLeafIn && sameAddress(rawName, fLeafIn->elementName)
        && rawName.size() == fLeafIn->elementName.size()) {
        // The same string proves that the end tag matches, so the names need no trimming or
        // comparing.
        closeLeaf();
        return;
    }
    // The end tag of an element opened without the checks, in the string its start tag had.
    if (!fLeafIn && fStreamDepth > 0) {
        const TXMLSerializerNodeInfo& top = fInfo.back();
        // opened is tested because closeStream reads the record by its role, which it has only
        // after its start tag ended.
        if ((top.fastObject || top.fastProperty) && top.opened && sameAddress(rawName, top.fNodeName)
            && rawName.size() == top.fNodeName.size()) {
            closeStream();
            return;
        }
    }
    closeSection(rawName);
}

void TXMLSerializerParserToDom::closeSection(const QString& rawName)
{
    if (fStreamDepth == 0) {
        TvyxXmlToDomParser::onAddSectionStop(rawName);
        return;
    }
    QString store;
    if (fLeafIn) {
        // The names must match exactly, letter case included: an end tag TFoo.B does not close
        // TFoo.A.
        if (!sameString(fLeafIn->elementName, TvyxDOMtools::TrimmedName(rawName, store)))
            throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: unexpected section closed"));
        closeLeaf();
        return;
    }
    const TXMLSerializerNodeInfo& top = fInfo.back();
    // A record made from a text property has no name of its own; it stands in the resolved entry.
    if (!sameString(top.in ? top.in->elementName : top.fNodeName, TvyxDOMtools::TrimmedName(rawName, store)))
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.stackPop: unexpected section closed"));
    closeStream();
}

// Does for a streamed element what onStackPop does for one in the tree, with its text from
// fStreamTexts and no node. Records of skipped or wrapper elements are just removed.
void TXMLSerializerParserToDom::closeStream()
{
    TXMLSerializerNodeInfo& info = fInfo.back();
    TStreamText& st = fStreamTexts[fInfo.size() - 1];
    try {
        switch (info.role) {
        case TRole::Property:
            // A text property has its entry in the member in. One holding objects tries the common
            // form first; loadHeldObject changes nothing when it answers false, so closeProperty
            // can start over.
            if (info.in)
                loadStreamProperty(fInfo[fInfo.size() - 2], *info.in, st, info.children);
            else if (!loadHeldObject(fInfo[fInfo.size() - 2], info, st))
                closeProperty(nullptr, fInfo[fInfo.size() - 2], &info.children, &st, info.fNodeName);
            break;
        case TRole::StringItem: {
            TXMLSerializerNodeInfo& property = fInfo[fInfo.size() - 2];
            if (property.children.collected)
                property.children.strings.append(st.text());
            break;
        }
        case TRole::RootObject:
        case TRole::HeldObject:
            closeObject(info, nullptr);
            break;
        default:
            break;
        }
    } catch (...) {
        if (!fFailure)
            fFailure = std::current_exception();
        throw;
    }
    keepChildrenBuffer(info);
    fInfo.pop_back();
    --fStreamDepth;
}

void TXMLSerializerParserToDom::loadStreamProperty(TXMLSerializerNodeInfo& holder, const TPropIn& in,
                                                   TStreamText& st, TPropertyChildren& children)
{
    if (holder.fSkipProperties)
        return;
    QObject* object = holder.fInstance;
    try {
        // loadFast answers false only before it has written anything, so the general reading
        // converts the same text from the start and raises the proper message if it is wrong.
        if (!loadFast(object, in, st)) {
            const QString typeWord = typeWordOf(st);
            const QString text = st.text();
            loadPropertyValue(object, in.item, typeWord, &text, nullptr, &children);
        }
    } catch (const std::exception&) {
        EXSSetPropertyException failure(FormatSafe(
            QStringLiteral("XML Serializer. Cannot load property %s of instance of %s"), {in.propName, className(object)}));
        failure.SetInnerException(std::current_exception());
        throw failure;
    }
}

bool TXMLSerializerParserToDom::loadHeldObject(TXMLSerializerNodeInfo& holder, TXMLSerializerNodeInfo& info,
                                               const TStreamText& st)
{
    // The common form only: type "Object" in plain letters, one object read
    // for a property that holds one. Anything else reads through
    // closeProperty, which does the same with this.
    const TPropIn* in = info.objectIn;
    // Nothing has been taken from the list while these tests run. Exactly one object is required:
    // none means clearing the property and two mean an error, and closeProperty deals with both.
    if (!in || in->invalid || !in->cached || !holder.fInstance || holder.fSkipProperties || !st.typeSet
        || st.typeIsString || info.children.objects.size() != 1)
        return false;
    const std::string& type = st.typeBytes();
    if (!sameWord(QByteArrayView(type.data(), qsizetype(type.size())), "object"))
        return false;
    const TRttiItem& item = in->item;
    // The kinds for value objects go through closeProperty as well.
    if (item.kind != TPropKind::Object || !item.objectClass)
        return false;
    // Out of the list before anything can fail (its buffer stays for the next one).
    TWaiting& first = info.children.objects.first();
    QObject* const value = first.object;
    const bool owned = first.owned;
    QString elementName;
    elementName.swap(first.elementName);
    // From here on nothing but this function knows the object, so the inner catch has to delete it
    // if it is owned.
    info.children.objects.clear();
    QObject* object = holder.fInstance;
    try {
        // What writeHeldObject does, through the write found for the property element.
        const QMetaObject* cls = value->metaObject();
        try {
            // The pair last found to fit is compared here, which saves the call for a run of
            // objects of one class.
            if (cls != fFitsClass || item.objectClass != fFitsDeclared) [[unlikely]]
                checkFits(TWaiting{value, owned, elementName}, item);
            QObject* written = value;
            int status = -1;
            int flags = 0;
            void* argv[] = {&written, &fUnusedArg, &status, &flags};
            if (in->call)
                in->call(object, QMetaObject::WriteProperty, in->index, argv);
            else
                QMetaObject::metacall(object, QMetaObject::WriteProperty, in->index, argv);
            if (status == 0) [[unlikely]]
                throw EXSSerializationException(QStringLiteral("Property ") + propTail(object, item)
                                                + QStringLiteral(" could not be set"));
        } catch (...) {
            // Covers a failed check and a failed write; in both cases the holder has not taken the
            // object.
            if (owned)
                delete value;
            throw;
        }
        // After the write the object belongs to the holder, so a refused parent is reported
        // without deleting it.
        if (cls != fNoParentClass)
            giveParentToSerialized(value, object);
    } catch (const std::exception&) {
        EXSSetPropertyException failure(FormatSafe(
            QStringLiteral("XML Serializer. Cannot load property %s of instance of %s"), {in->propName, className(object)}));
        failure.SetInnerException(std::current_exception());
        throw failure;
    }
    return true;
}

void TXMLSerializerParserToDom::failWrite(const TPropIn& in, const TStreamText& st)
{
    // The text and the word are made into strings only now that a message needs them. The word is
    // lowered to match the messages of loadScalar.
    raiseValue(st.text(), lowerWord(st.typeWord()), in.item);
}

// Calls the setter without a QVariant in between. The value must point to exactly the property's
// type, because the setter's code reads it as such and nothing converts it.
[[gnu::always_inline]] inline void TXMLSerializerParserToDom::writeDirect(QObject* object, const TPropIn& in, void* value,
                                                   const TStreamText& st)
{
    // What QMetaProperty::write does once the value has the property's type.
    int status = -1;
    int flags = 0;
    void* argv[] = {value, &fUnusedArg, &status, &flags};
    if (in.call)
        in.call(object, QMetaObject::WriteProperty, in.index, argv);
    else
        QMetaObject::metacall(object, QMetaObject::WriteProperty, in.index, argv);
    if (status == 0)
        failWrite(in, st);
}

// A byte array in its usual form ("ArrayOfByte", one run of base64 text):
// decoded from the text's bytes, without the text as a string (a shop's
// album pictures are megabytes of it). Any other form, and a text the
// decoder refuses, is read by the general reading, which also says why.
bool TXMLSerializerParserToDom::loadBase64(QObject* object, const TPropIn& in, const TStreamText& st)
{
    const std::string& type = st.typeBytes();
    // An element without text goes to the general reading, which sets an empty array.
    if (st.pieces == 0 || !sameWord(QByteArrayView(type.data(), qsizetype(type.size())), "arrayofbyte"))
        return false;
    const char* begin = st.bytes.data();
    const char* end = begin + st.bytes.size();
    // The blanks the general reading trims; any other byte stays and, not
    // being base64, sends the text to the general reading.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (begin < end && blank(*begin))
        ++begin;
    while (end > begin && blank(end[-1]))
        --end;
    std::optional<QByteArray> decoded = base64Decode(QByteArrayView(begin, end - begin));
    if (!decoded)
        return false;
    in.item.propInfo.write(object, QVariant(*std::move(decoded)));
    return true;
}

// Converts the common forms straight from the UTF-8 bytes and writes them without a QVariant.
// False means that nothing was written and the general reading must take over: for another kind,
// another word, or a text with blanks, signs or digits beyond the plain form. Errors in the text
// are raised there, not here.
inline bool TXMLSerializerParserToDom::loadFast(QObject* object, const TPropIn& in, const TStreamText& st)
{
    // A word or text kept as a string had an unusual reference or several runs, which the byte
    // conversions do not handle.
    if (!st.typeSet || st.typeIsString || st.asString)
        return false;
    const TPropKind kind = in.item.kind;
    switch (kind) {
    case TPropKind::Bool:
    case TPropKind::Enum:
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Currency:
    case TPropKind::String:
        break;
    case TPropKind::ByteArray:
        return loadBase64(object, in, st);
    default:
        return false;
    }
    // A property's elements nearly always carry the same word.
    if (!st.typeAsLast && (in.lastWordClass < 0 || in.lastType != st.type)) {
        // The class always belongs to the word kept in lastType, so the two change together; a
        // negative class means that no word was met yet.
        in.lastType = st.type;
        in.lastWordClass = int(classifyWord(QByteArrayView(st.type.data(), qsizetype(st.type.size()))));
    }
    const TWordClass word = TWordClass(in.lastWordClass);
    if (word == TWordClass::Other)
        return false;
    // pieces, not the length of bytes, tells whether any text was read.
    const QByteArrayView text(st.bytes.data(), st.pieces ? qsizetype(st.bytes.size()) : 0);
    // An empty value leaves the property as it is.
    if (text.isEmpty())
        return true;
    const bool byName = word == TWordClass::Enumeration;
    // The value in the property's own type, written at one place below.
    alignas(8) unsigned char buffer[8];
    double real = 0;
    float narrow = 0;
    Currency amount;
    void* value = buffer;
    switch (kind) {
    case TPropKind::Bool: {
        // A boolean is usually written as an enumeration with the words true and false; a number
        // such as 1 is left to loadScalar.
        if (!byName)
            return false;
        bool flag;
        if (sameWord(text, "true"))
            flag = true;
        else if (sameWord(text, "false"))
            flag = false;
        else
            return false;
        std::memcpy(buffer, &flag, sizeof(flag));
        break;
    }
    case TPropKind::Enum: {
        if (!byName || !in.item.enumInfo.isValid() || in.typeSize <= 0 || in.typeSize > 8)
            return false;
        const QMetaEnum& info = in.item.enumInfo;
        int i = 0;
        // Keys are tried in declaration order, as in enumValueByName, so both readings choose the
        // same one when two differ only in case.
        for (; i < info.keyCount(); ++i)
            if (sameKey(text, info.key(i)))
                break;
        if (i >= info.keyCount())
            return false;
        storeLow(buffer, info.value(i), in.typeSize);
        break;
    }
    case TPropKind::Integer:
    case TPropKind::Int64: {
        if (byName || in.typeSize <= 0 || in.typeSize > 8)
            return false;
        qint64 number = 0;
        if (in.typeId == QMetaType::ULongLong || in.typeId == QMetaType::ULong) {
            quint64 n = 0;
            // Needs the whole text to be digits: the test on the first character refuses a sign,
            // and the end pointer anything that follows the number.
            const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
            if (text.front() < '0' || text.front() > '9' || result.ec != std::errc()
                || result.ptr != text.data() + text.size())
                return false;
            number = qint64(n);
        } else {
            // A number out of range, such as 300 for an 8-bit property, is refused here and raises
            // in the general reading.
            if (!plainInteger(text, number) || !integerInRange(in.typeId, number))
                return false;
        }
        // The value's low bytes, in a buffer as wide as any integer.
        storeLow(buffer, number, in.typeSize);
        break;
    }
    case TPropKind::Float: {
        if (byName || !plainFloat(text, real))
            return false;
        if (in.typeId == QMetaType::Float) {
            // Each type is written from a variable of its own, as the setter reads exactly that
            // many bytes; any other floating type goes the general way.
            narrow = float(real);
            value = &narrow;
        } else if (in.typeId == QMetaType::Double) {
            value = &real;
        } else {
            return false;
        }
        break;
    }
    case TPropKind::Currency: {
        qint64 raw = 0;
        if (byName || !plainAmount(text, raw))
            return false;
        amount = Currency::fromRaw(raw);
        value = &amount;
        break;
    }
    case TPropKind::String: {
        if (byName)
            return false;
        // Written here: the other kinds make and free no string.
        QString string = asciiToString(text);
        // A null answer means that the text holds a character outside ASCII, as an empty text has
        // already returned above.
        if (string.isNull())
            string = TvyxDOMtools::Utf8ToString(text.data(), text.size());
        writeDirect(object, in, &string, st);
        return true;
    }
    default:
        return false;
    }
    writeDirect(object, in, value, st);
    return true;
}
