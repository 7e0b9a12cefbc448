/*
 * Runs one save or one load at a time and maps XML element names to classes. A save is armed by
 * SaveObject and carried out by one of the write calls; a load is armed by one of the open calls
 * and carried out by LoadObject, so a call out of that order raises before anything is read or
 * written. The armed object or source and the busy flag hold this state, and a run clears them
 * whether it succeeds or throws. Name lookups ask the serializer's own registry first, then the
 * process-wide one under its mutex.
 */
#include "foundation/serializer/XMLSerializer.h"

#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/serializer/XMLSerializerParserToDom.h"
#include "foundation/serializer/XMLSerializerParserToXml.h"
#include "foundation/serializer/XSDecimal.h"
#include "foundation/tools/AppTools.h"
#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <mutex>

namespace {

// The lock guards both maps, and each function here that reads or changes them holds it for the
// whole access.
struct TGlobalRegistry {
    std::mutex lock;
    TXMLClassDico dico;
    TXMLClassDicoRev rev;
};

TGlobalRegistry& globalRegistry()
{
    // Built on first use, so a registration made during static initialisation finds it ready
    // whatever the order of the source files.
    static TGlobalRegistry registry;
    return registry;
}

// Both checks come before the first insert, so a refused registration leaves the two maps as they
// were. Registering a class as A and then, with aliasOnly, as B lets both names find it in dico,
// while rev still answers A when writing.
void registerIn(TXMLClassDico& dico, TXMLClassDicoRev& rev, const QMetaObject* cls, const QString& givenName,
                bool aliasOnly, const QString& operation)
{
    const QString name = givenName.isEmpty() ? QString::fromLatin1(cls->className()) : givenName;
    if (dico.contains(name))
        throw EXSSerializationException(operation + QStringLiteral(": a class is already registered with name ")
                                        + name);
    if (!aliasOnly) {
        if (rev.contains(cls))
            throw EXSSerializationException(operation + QStringLiteral(": class ")
                                            + QString::fromLatin1(cls->className())
                                            + QStringLiteral(" already registered (given name: ") + name
                                            + QStringLiteral(")"));
        rev.insert(cls, name);
    }
    dico.insert(name, cls);
}

[[noreturn]] void raiseContext(const char* operation)
{
    throw EappBase(QStringLiteral("TXMLSerializer.") + QLatin1String(operation)
                   + QStringLiteral(": unexpected context for call"));
}

} // namespace

TXMLSerializer::TXMLSerializer()
{
    static std::once_flag decimalRegistered;
    std::call_once(decimalRegistered, [] {
        TGlobalRegistry& g = globalRegistry();
        std::scoped_lock lock(g.lock);
        // Keeps a class the program has already registered under this name; registerIn would raise
        // on the duplicate.
        if (!g.dico.contains(QStringLiteral("Decimal")))
            registerIn(g.dico, g.rev, &TXSDecimal::staticMetaObject, QStringLiteral("Decimal"), false,
                       QStringLiteral("TXMLSerializer.GlobalClassRegister"));
    });
}

TXMLSerializer::~TXMLSerializer() = default;

void TXMLSerializer::ClassRegister(const QMetaObject* cls, const QString& name, bool aliasOnly)
{
    registerIn(fClassDico, fClassDicoRev, cls, name, aliasOnly, QStringLiteral("TXMLSerializer.ClassRegister"));
}

void TXMLSerializer::ClassUnregister(const QString& name)
{
    fClassDico.remove(name);
}

void TXMLSerializer::GlobalClassRegister(const QMetaObject* cls, const QString& name, bool aliasOnly)
{
    TGlobalRegistry& g = globalRegistry();
    std::scoped_lock lock(g.lock);
    registerIn(g.dico, g.rev, cls, name, aliasOnly, QStringLiteral("TXMLSerializer.GlobalClassRegister"));
}

void TXMLSerializer::GlobalClassUnregister(const QString& name)
{
    TGlobalRegistry& g = globalRegistry();
    std::scoped_lock lock(g.lock);
    g.dico.remove(name);
}

bool TXMLSerializer::IsClassRegistered(const QString& name) const
{
    return fClassDico.contains(name);
}

bool TXMLSerializer::IsGlobalClassRegistered(const QString& name)
{
    TGlobalRegistry& g = globalRegistry();
    std::scoped_lock lock(g.lock);
    return g.dico.contains(name);
}

QString TXMLSerializer::ClassName(const QMetaObject* cls, bool strict) const
{
    const auto own = fClassDicoRev.constFind(cls);
    if (own != fClassDicoRev.constEnd())
        return *own;
    {
        TGlobalRegistry& g = globalRegistry();
        std::scoped_lock lock(g.lock);
        const auto global = g.rev.constFind(cls);
        if (global != g.rev.constEnd())
            return *global;
    }
    if (strict)
        throw EXSSerializationException(QStringLiteral("TXMLSerializer.ClassName: unsupported class(")
                                        + QString::fromLatin1(cls->className()) + QStringLiteral(")"));
    return QString::fromLatin1(cls->className());
}

QString TXMLSerializer::ClassNameForInstance(const QObject* object, bool strict) const
{
    if (!qobject_cast<const TXMLSerializable*>(object))
        throw EXSSerializationException(QStringLiteral("TXMLSerializer.ClassNameForInstance: unsupported class(")
                                        + QString::fromLatin1(object->metaObject()->className())
                                        + QStringLiteral(")"));
    return ClassName(object->metaObject(), strict);
}

bool TXMLSerializer::ClassNameForInstanceIsOk(const QObject* object, const QString& name) const
{
    const QMetaObject* cls = object->metaObject();
    if (name.compare(QLatin1String(cls->className()), Qt::CaseInsensitive) == 0)
        return true;
    if (name.compare(ClassName(cls, false), Qt::CaseInsensitive) == 0)
        return true;
    for (auto it = fClassDico.constBegin(); it != fClassDico.constEnd(); ++it)
        if (it.value() == cls && it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    // Locked only now, after ClassName has returned: that call takes the same mutex, which is not
    // recursive, so holding it any earlier would block this thread on itself.
    TGlobalRegistry& g = globalRegistry();
    std::scoped_lock lock(g.lock);
    for (auto it = g.dico.constBegin(); it != g.dico.constEnd(); ++it)
        if (it.value() == cls && it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const QMetaObject* TXMLSerializer::ClassFind(const QString& name) const
{
    // The serializer's own registration hides a global one of the same name.
    const auto own = fClassDico.constFind(name);
    if (own != fClassDico.constEnd())
        return *own;
    TGlobalRegistry& g = globalRegistry();
    std::scoped_lock lock(g.lock);
    return g.dico.value(name, nullptr);
}

void TXMLSerializer::SaveObject(QObject* object)
{
    // Only notes the object, which is borrowed and must live until the write call has run. A
    // second call before the write replaces the first object, and a nullptr is refused later, by
    // the write call.
    if (fBusy || fXMLparserStream)
        raiseContext("xmlWriterStart");
    fXMLparserObject = object;
}

void TXMLSerializer::saveToDevice(QIODevice& device, const QByteArray& scrambleKey, const char* operation)
{
    if (!fXMLparserObject || fBusy || fXMLparserStream)
        raiseContext(operation);
    QObject* object = fXMLparserObject;
    // Event handlers receive this serializer while the tree is walked: the flag makes a save or
    // load started from one of them raise instead of mixing with this run.
    fBusy = true;
    try {
        fXMLDoc = TvyxDOMDocument::Create();
        TXMLSerializerParserToXml writer(*this, device, scrambleKey);
        writer.Run(object);
    } catch (...) {
        fBusy = false;
        fXMLparserObject = nullptr;
        fXMLDoc.reset();
        throw;
    }
    fBusy = false;
    fXMLparserObject = nullptr;
    fXMLDoc.reset();
}

QByteArray TXMLSerializer::SaveToBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    saveToDevice(buffer, QByteArray(), "SaveToBytes");
    return bytes;
}

namespace {

// Writes through a temporary file renamed into place, so that a failed save
// leaves the previous file whole.
template <class WriteFn>
void saveAtomically(const QString& fileName, const char* operation, WriteFn write)
{
    QSaveFile file(fileName);
    const QString prefix = QStringLiteral("TXMLSerializer.") + QLatin1String(operation);
    if (!file.open(QIODevice::WriteOnly))
        throw EappBase(prefix + QStringLiteral(": cannot write file \"") + fileName + QStringLiteral("\": ")
                       + file.errorString());
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // The target is replaced here and not before. A write error met earlier also shows up as a
    // failed commit, since QSaveFile remembers it.
    if (!file.commit())
        throw EappBase(prefix + QStringLiteral(": cannot write file \"") + fileName + QStringLiteral("\": ")
                       + file.errorString());
}

} // namespace

void TXMLSerializer::SaveToFile(const QString& fileName)
{
    // Checked before the file is opened, so a call out of order raises without creating a
    // temporary file.
    if (!fXMLparserObject || fBusy || fXMLparserStream)
        raiseContext("SaveToFile");
    try {
        saveAtomically(fileName, "SaveToFile",
                       [this](QIODevice& file) { saveToDevice(file, QByteArray(), "SaveToFile"); });
    } catch (...) {
        // Needed when the file cannot be opened: saveToDevice, which clears this on its own
        // failures, has not run then.
        fXMLparserObject = nullptr;
        throw;
    }
}

void TXMLSerializer::SaveToCryptedFile(const QString& fileName)
{
    if (!fXMLparserObject || fBusy || fXMLparserStream)
        raiseContext("SaveToCryptedFile");
    try {
        // Fetched inside the try, so that a failure here disarms the save as well.
        const QByteArray key = TAppTools::ScrambleKey();
        saveAtomically(fileName, "SaveToCryptedFile",
                       [this, &key](QIODevice& file) { saveToDevice(file, key, "SaveToCryptedFile"); });
    } catch (...) {
        fXMLparserObject = nullptr;
        throw;
    }
}

void TXMLSerializer::xmlReaderStart(std::unique_ptr<QIODevice> source)
{
    if (fBusy || fXMLparserStream)
        raiseContext("xmlReaderStart");
    fXMLparserStream = std::move(source);
}

void TXMLSerializer::LoadFromFile(const QString& fileName)
{
    // xmlReaderStart makes the same check, but only after the file would have been opened for
    // nothing.
    if (fBusy || fXMLparserStream)
        raiseContext("xmlReaderStart");
    xmlReaderStart(TFileTools::StreamOpenForRead(fileName));
}

void TXMLSerializer::LoadFromCryptedFile(const QString& fileName)
{
    if (fBusy || fXMLparserStream)
        raiseContext("xmlReaderStart");
    LoadFromBytes(TAppTools::LoadByteArrayFromCryptedFile(fileName));
}

void TXMLSerializer::LoadFromBytes(const QByteArray& bytes)
{
    if (fBusy || fXMLparserStream)
        raiseContext("xmlReaderStart");
    auto buffer = std::make_unique<QBuffer>();
    // QBuffer accepts new data only while closed, so this comes before open.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    xmlReaderStart(std::move(buffer));
}

QObject* TXMLSerializer::LoadObject(QObject* root, const QMetaObject* expectedClass)
{
    if (!fXMLparserStream || fBusy)
        raiseContext("LoadObject");
    // Taken out of the member first: the source is closed when this call ends, by return or by
    // exception, and a failed load cannot be resumed on a half-read stream.
    std::unique_ptr<QIODevice> source = std::move(fXMLparserStream);
    fBusy = true;
    QObject* result = nullptr;
    try {
        fXMLDoc = TvyxDOMDocument::Create();
        // The reader lives inside the try block, so its destructor has freed what it still owns
        // before the document is reset, on success and on failure.
        TXMLSerializerParserToDom reader(*this, root, expectedClass);
        result = reader.Run(*source);
    } catch (...) {
        fBusy = false;
        fXMLDoc.reset();
        throw;
    }
    fBusy = false;
    fXMLDoc.reset();
    return result;
}

TvyxElementRef TXMLSerializer::NewNode(const TvyxElementRef& parent, const QString& name, const QString& objectName)
{
    // Outside a run there is no document yet: the first node made creates one, and the others join
    // it.
    if (!fXMLDoc)
        fXMLDoc = TvyxDOMDocument::Create();
    TvyxElementRef node = fXMLDoc->createElement(name);
    if (FAddType && !objectName.isEmpty())
        node->setAttribute(QStringLiteral("name"), objectName);
    if (parent)
        parent->appendChild(node);
    else
        fXMLDoc->set_documentElement(node);
    return node;
}

QString TXMLSerializer::GetNodeText(const TvyxElementRef& node)
{
    if (!node)
        return QString();
    const auto& children = node->children();
    if (children.size() == 1 && children.front()->get_nodeType() == TEXT_NODE)
        return static_cast<const TvyxDOMCharacterData*>(children.front().get())->data();
    // Text and CDATA runs are joined in document order, so "ab", a comment and a CDATA section "c"
    // give "abc". Child elements add nothing.
    QString text;
    for (const TvyxNodeRef& child : children) {
        const int type = child->get_nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += static_cast<const TvyxDOMCharacterData*>(child.get())->data();
    }
    return text;
}

TvyxElementRef TXMLSerializer::FindNodeByTag(const TvyxElementRef& parent, const QString& tag)
{
    if (!parent)
        return nullptr;
    // Only direct children are looked at, and the first match wins.
    for (const TvyxNodeRef& child : parent->children())
        if (child->isElement() && child->get_nodeName().compare(tag, Qt::CaseInsensitive) == 0)
            return toElement(child);
    return nullptr;
}

TvyxElementRef TXMLSerializer::FindNodeByName(const TvyxElementRef& parent, const QString& value)
{
    if (!parent)
        return nullptr;
    for (const TvyxNodeRef& child : parent->children()) {
        if (!child->isElement())
            continue;
        TvyxElementRef element = toElement(child);
        if (element->getAttribute(QStringLiteral("name")).compare(value, Qt::CaseInsensitive) == 0)
            return element;
    }
    return nullptr;
}
