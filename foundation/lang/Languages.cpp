/*
 * Keeps the list of languages to choose from and stores it as XML. An empty list is filled on
 * demand from the saved file, then from the embedded copy, and last from nine built-in entries;
 * LanguageLoad replaces it with the service's list. The path and the updated mark are shared by
 * all instances, while the items belong to one object. The path must be set before the list is
 * first read, or only the built-in entries are found.
 */
#include "foundation/lang/Languages.h"

#include "foundation/files/FileTools.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/lang/LangTools.h"
#include "foundation/trace/Trace.h"

#include <QFileInfo>

namespace {

// Constructed at first use, so it does not depend on the order in which globals are initialised.
QString& listPath()
{
    static QString path;
    return path;
}

bool& listUpdated()
{
    static bool updated = false;
    return updated;
}

} // namespace

TLanguages::TLanguages(QObject* parent) : TXMLSerializable(parent)
{
}

TLanguages::~TLanguages()
{
    clearItems();
}

void TLanguages::clearItems()
{
    qDeleteAll(fItems);
    fItems.clear();
}

// Takes ownership of the items passed in. Old items are deleted only at the end, and only if the
// new list does not reuse them.
void TLanguages::SetChoices(const QList<LangChoice2*>& value)
{
    const QList<LangChoice2*> old = fItems;
    fItems.clear();
    for (LangChoice2* item : value) {
        if (!item)
            continue;
        if (!TLangTools::IsValidLangCode(item->IsoCode())) {
            errorTrace(QStringLiteral("TLanguages: language choice refused, invalid code \"%s\""),
                       {item->IsoCode()});
            // A refused item that was also in the old list is left to the last loop, which would
            // otherwise delete it a second time.
            if (!old.contains(item))
                delete item;
            continue;
        }
        // A QObject parent would delete its child too; without one, this list is the only owner.
        item->setParent(nullptr);
        fItems.append(item);
    }
    for (LangChoice2* item : old)
        if (!fItems.contains(item))
            delete item;
}

const QList<LangChoice2*>& TLanguages::getLanguages()
{
    if (fItems.isEmpty())
        buildDefaultLanguagesList();
    return fItems;
}

void TLanguages::addLanguage(const QString& code, const QString& displayName)
{
    fItems.append(new LangChoice2(displayName, code));
}

void TLanguages::buildDefaultLanguagesList()
{
    clearItems();
    const QString path = getLanguagesListPath();
    if (!path.isEmpty()) {
        loadFromXmlFile(path, false);
        if (fItems.isEmpty())
            loadFromXmlFile(path + QStringLiteral("res"), true);
    }
    if (!fItems.isEmpty())
        return;
    // The codes gr and dk below match what DeviceLangIdFromIdentifier returns for Greek and
    // Danish.
    addLanguage(QStringLiteral("en"), QStringLiteral("English"));
    addLanguage(QStringLiteral("de"), QStringLiteral("Deutsch"));
    addLanguage(QStringLiteral("ja"), QStringLiteral("日本語"));
    addLanguage(QStringLiteral("nl"), QStringLiteral("Nederlands"));
    addLanguage(QStringLiteral("fr"), QStringLiteral("Français"));
    addLanguage(QStringLiteral("es"), QStringLiteral("Español"));
    addLanguage(QStringLiteral("ru"), QStringLiteral("русский"));
    addLanguage(QStringLiteral("gr"), QStringLiteral("ελληνικά"));
    addLanguage(QStringLiteral("dk"), QStringLiteral("Dansk"));
}

void TLanguages::setLanguagesListPath(const QString& path)
{
    listPath() = path;
}

QString TLanguages::getLanguagesListPath()
{
    return listPath();
}

bool TLanguages::isLanguagesListToUpdate()
{
    return !listUpdated();
}

void TLanguages::resetLanguagesListUpdated()
{
    listUpdated() = false;
}

void TLanguages::languagesListUpdate(const QList<LangChoice2*>& arr)
{
    if (arr.isEmpty()) {
        listUpdated() = false;
        return;
    }
    SetChoices(arr);
    // If every choice was refused the mark stays off, and the next online load asks the service
    // again.
    listUpdated() = !fItems.isEmpty();
}

void TLanguages::languagesListSave()
{
    const QString path = getLanguagesListPath();
    // A failed save is only traced; the list in memory stays in use.
    try {
        saveToXmlFile(path);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TLanguages.languagesListSave(%s)"), {path}, &e);
    }
}

void TLanguages::loadFromXmlFile(const QString& fpath, bool bRes)
{
    try {
        // With the path "lang_choices.xml", the embedded file "lang_choices" is written as
        // "lang_choices.xmlres", the same fpath that buildDefaultLanguagesList passes. It is
        // reused for as long as it exists.
        if (!QFileInfo::exists(fpath) && bRes) {
            const QString base = getLanguagesListPath();
            const QByteArray data = TLangTools::EmbeddedFile(QFileInfo(base).completeBaseName());
            if (!data.isEmpty() && !base.isEmpty())
                TFileTools::StreamSaveToFile(data, base + QStringLiteral("res"));
        }
        if (!QFileInfo::exists(fpath))
            return;
        debugTrace(QStringLiteral("TLanguages.LoadFromXmlFile: path=") + fpath);
        // A read failure is not raised: if the list is still empty, buildDefaultLanguagesList
        // moves on to its next source.
        try {
            readFile(fpath);
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TLanguages.LoadFromXmlFile"), &e);
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TLanguages.LoadFromXmlFile(2)"), &e);
    }
}

void TLanguages::saveToXmlFile(const QString& fpath)
{
    if (fItems.isEmpty())
        buildDefaultLanguagesList();
    debugTrace(QStringLiteral("TLanguages.SaveToXmlFile: path=") + fpath);
    writeFile(fpath);
}

namespace {

void registerLanguages(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TLanguages>();
    serializer.ClassRegister<LangChoice2>(QStringLiteral("LangChoice"));
}

} // namespace

void TLanguages::readFile(const QString& fpath)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerLanguages(serializer);
    serializer.LoadFromFile(fpath);
    // Fills this object in place instead of creating another one.
    serializer.LoadObject(this);
}

void TLanguages::writeFile(const QString& fpath)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerLanguages(serializer);
    serializer.SaveObject(this);
    serializer.SaveToFile(fpath);
}
