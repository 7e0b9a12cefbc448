/*
 * Keeps two picture lists, one keyed by number and one by name, as XML files in their cache
 * folders. Loading checks that the file exists, then fills a fresh list through readList; saving
 * goes through writeList, and both register the same classes so that what is written can be read
 * back. Each list owns its items and deletes them with itself. Add, Remove and the setters leave
 * the dirty flag alone, so whoever changes a loaded list must call SetDirty before SaveToXmlFile,
 * or nothing is written.
 */
#include "service/catalog/VisualsInfos.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Replaces an owned list without freeing what old and new share: with A and B held and B and C
// given, A is deleted, B stays and C is taken over. Parents are cleared because the list frees its
// items itself; a QObject parent destroyed earlier would delete them too.
template <class T>
void takeItems(QList<T*>& field, const QList<T*>& value)
{
    // The old pointers are set aside because the assignment overwrites field.
    const QList<T*> old = field;
    field = value;
    for (T* item : std::as_const(field))
        if (item && item->parent())
            item->setParent(nullptr);
    for (T* item : old)
        if (!field.contains(item))
            delete item;
}

// Reads a list document into root; false (FATAL trace) when the document is
// well formed but no list. A file that cannot be read or parsed raises.
bool readList(QObject* root, const QString& path, const char* cls)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    debugTrace(QString::fromLatin1(cls) + QStringLiteral(".LoadFromXmlFile: path=") + path);
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    VisualsInfosClassRegister(serializer);
    // A document that is not even XML raises here, before anything is filled.
    const QByteArray bytes = TFileTools::StreamOpenForRead(path)->readAll();
    serializer.LoadFromBytes(bytes);
    try {
        serializer.LoadObject(root);
        return true;
    } catch (const std::exception& e) {
        // A failure on bytes that do not begin with "<" after trimming passes on to the caller.
        // Otherwise false comes back, and root may be half filled, so the loaders discard it.
        if (!bytes.trimmed().startsWith("<"))
            throw;
        fatalTrace(QString::fromLatin1(cls) + QStringLiteral(".LoadFromXmlFile"), &e);
        return false;
    }
}

void writeList(QObject* root, const QString& path, const char* cls)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    debugTrace(QString::fromLatin1(cls) + QStringLiteral(".SaveToXmlFile: path=") + path);
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    VisualsInfosClassRegister(serializer);
    serializer.SaveObject(root);
    serializer.SaveToFile(path);
}

} // namespace

void VisualsInfosClassRegister(TXMLSerializer& serializer)
{
    // The lists are written under their class names, as the element names.
    serializer.ClassRegister<TVisualsInfosList>();
    serializer.ClassRegister<TScrapInfosList>();
    serializer.ClassRegister<TVisualsInfos>();
    serializer.ClassRegister<TScrapInfos>();
    serializer.ClassRegister<ScrapFrame2>();
}

TVisualsInfos::TVisualsInfos(QObject* parent) : TXMLSerializable(parent) {}
TVisualsInfos::TVisualsInfos(int id, const QString& md5) : fId(id), fMd5(md5) {}

QString TVisualsInfos::GetFilepath(IMainFrame* main) const
{
    return main->Config()->CalcCacheVisualsFilePath(fId);
}

TScrapInfos::TScrapInfos(QObject* parent) : TXMLSerializable(parent) {}
TScrapInfos::TScrapInfos(const QString& name, const QString& md5) : fId(name), fMd5(md5) {}

QString TScrapInfos::GetFilepath(IMainFrame* main) const
{
    // The name comes from the shop: CalcCacheScrapFilePath refuses anything but a plain name.
    return main->Config()->CalcCacheScrapFilePath(fId);
}

// ---------------------------------------------------------------- thumbnails

TVisualsInfosList::TVisualsInfosList(QObject* parent) : TXMLSerializable(parent) {}
TVisualsInfosList::~TVisualsInfosList() { qDeleteAll(fLst); }

void TVisualsInfosList::SetItems(const QList<TVisualsInfos*>& value) { takeItems(fLst, value); }

// Scans in list order, so of two items with the same id the first is found.
TVisualsInfos* TVisualsInfosList::findById(int id) const
{
    for (TVisualsInfos* item : fLst)
        if (item->Id() == id)
            return item;
    return nullptr;
}

TVisualsInfos* TVisualsInfosList::byId(int id) const
{
    if (TVisualsInfos* item = findById(id))
        return item;
    throw EappBase(QStringLiteral("Visuals infos not found"));
}

// Takes ownership: the item must come from new and be added once, since the destructor deletes
// each entry.
void TVisualsInfosList::Add(TVisualsInfos* item) { fLst.append(item); }

// Deletes the item as well, so the caller's pointer, and a copy from Items() that holds it, is
// dead afterwards.
void TVisualsInfosList::Remove(TVisualsInfos* item)
{
    fLst.removeOne(item);
    delete item;
}

QString TVisualsInfosList::XmlPath(IMainFrame* main)
{
    return QDir(main->Config()->CalcCacheVisualsPath()).filePath(QStringLiteral("visualsList.xml"));
}

std::unique_ptr<TVisualsInfosList> TVisualsInfosList::LoadFromXmlFile(IMainFrame* main)
{
    const QString path = XmlPath(main);
    if (!QFileInfo::exists(path))
        return nullptr;
    auto list = std::make_unique<TVisualsInfosList>();
    if (!readList(list.get(), path, "TVisualsInfosList"))
        return nullptr;
    // A new list starts dirty so that it gets its first file; one just read already matches its
    // file.
    list->fDirty = false;
    return list;
}

void TVisualsInfosList::SaveToXmlFile(IMainFrame* main)
{
    if (!fDirty)
        return;
    writeList(this, XmlPath(main), "TVisualsInfosList");
    // Cleared only after the write, so a save that raises leaves the list dirty and can be tried
    // again.
    fDirty = false;
}

// ---------------------------------------------------------------- decorations

TScrapInfosList::TScrapInfosList(QObject* parent) : TXMLSerializable(parent) {}

TScrapInfosList::~TScrapInfosList()
{
    qDeleteAll(fLst);
    qDeleteAll(fLstFrames);
}

void TScrapInfosList::SetItems(const QList<TScrapInfos*>& value) { takeItems(fLst, value); }
// Frames go through the same takeover as the items, so the given frames belong to this list
// afterwards.
void TScrapInfosList::SetFrames(const QList<ScrapFrame2*>& value) { takeItems(fLstFrames, value); }

TScrapInfos* TScrapInfosList::findById(const QString& name) const
{
    for (TScrapInfos* item : fLst)
        if (item->Id() == name)
            return item;
    return nullptr;
}

TScrapInfos* TScrapInfosList::byId(const QString& name) const
{
    if (TScrapInfos* item = findById(name))
        return item;
    throw EappBase(QStringLiteral("Scrap infos not found"));
}

void TScrapInfosList::Add(TScrapInfos* item) { fLst.append(item); }

void TScrapInfosList::Remove(TScrapInfos* item)
{
    fLst.removeOne(item);
    delete item;
}

QString TScrapInfosList::XmlPath(IMainFrame* main)
{
    return QDir(main->Config()->CalcCacheScrapPath()).filePath(QStringLiteral("scrapList.xml"));
}

// Null comes back both for a missing file and for XML that is no list; an unreadable file raises
// instead.
std::unique_ptr<TScrapInfosList> TScrapInfosList::LoadFromXmlFile(IMainFrame* main)
{
    const QString path = XmlPath(main);
    if (!QFileInfo::exists(path))
        return nullptr;
    auto list = std::make_unique<TScrapInfosList>();
    if (!readList(list.get(), path, "TScrapInfosList"))
        return nullptr;
    list->fDirty = false;
    return list;
}

void TScrapInfosList::SaveToXmlFile(IMainFrame* main)
{
    if (!fDirty)
        return;
    writeList(this, XmlPath(main), "TScrapInfosList");
    fDirty = false;
}
