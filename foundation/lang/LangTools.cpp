/*
 * Finds, reads, compares and saves the XML dictionaries of a language, and merges its two parts
 * into one lookup table. A language code is checked, turned into a file id and then into a path,
 * ending in .xml for the working copy and .xmlres for the copy taken from the program's resources.
 * LoadLangFromXmlFile decides between those two; PrepareLangDico later normalises and merges the
 * loaded parts. No dictionary is kept in memory here, so the files on disk decide what the next
 * load does.
 */
#include "foundation/lang/LangTools.h"

#include "foundation/files/FileTools.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

// The embedded dictionaries and language list live in a static library:
// their registration must be pulled in by a call.
static void initLangResources()
{
    // A function-local static runs its initialiser once, even with several threads calling.
    // Q_INIT_RESOURCE must not be expanded inside a namespace, so this function stays outside the
    // anonymous one below.
    static const bool done = [] {
        Q_INIT_RESOURCE(quindra_lang);
        return true;
    }();
    (void)done;
}

namespace {

const QString kResPrefix = QStringLiteral(":/lang/");

} // namespace

// Neither a dot nor a slash fits the pattern, so a code cannot carry a path step: "zh-Hans-CN"
// passes, "e" and "../en" do not.
bool TLangTools::IsValidLangCode(const QString& code)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8}){0,2}$"));
    return pattern.match(code).hasMatch();
}

void TLangTools::CheckLangCode(const QString& code)
{
    if (!IsValidLangCode(code))
        throw EInvalidLangCode(QStringLiteral("TLangTools: invalid language code \"") + code
                               + QLatin1Char('"'));
}

// Part 4 of "zh-CN" gives "langapp_zh_cn". Case and separator are levelled, so "zh_cn" names the
// same file.
QString TLangTools::GetLangFileID(const QString& code, quint8 part)
{
    CheckLangCode(code);
    const QString prefix = part == PartCommon ? QStringLiteral("langcom_") : QStringLiteral("langapp_");
    return prefix + code.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString TLangTools::GetLangFilePath(const QString& folder, const QString& code, quint8 part, bool res)
{
    return TFileTools::SafeJoin(folder, GetLangFileID(code, part)
                                            + (res ? QStringLiteral(".xmlres") : QStringLiteral(".xml")));
}

// An unsafe name, a missing resource and an empty one all give an empty array, so callers need to
// test only isEmpty().
QByteArray TLangTools::EmbeddedFile(const QString& name)
{
    initLangResources();
    if (!TFileTools::IsSafeName(name))
        return QByteArray();
    QFile file(kResPrefix + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TLangTools::GetLangFileFromRes(const QString& folder, const QString& code, quint8 part)
{
    const QByteArray data = EmbeddedFile(GetLangFileID(code, part));
    if (data.isEmpty())
        return false;
    TFileTools::StreamSaveToFile(data, GetLangFilePath(folder, code, part, true));
    return true;
}

// Deleting the twins also re-arms the comparison in LoadLangFromXmlFile, which takes place only
// while no .xmlres file exists for the part. A file that cannot be deleted is traced and the loop
// goes on.
void TLangTools::CleanLangFileFromRes(const QString& langCachePath)
{
    const QDir dir(langCachePath);
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*.xmlres")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = info.absoluteFilePath();
        if (QFile::remove(path))
            debugTrace(QStringLiteral("TLangTools.CleanLangFileFromRes: file ") + path + QStringLiteral(" deleted"));
        else
            errorTrace(QStringLiteral("TLangTools.CleanLangFileFromRes: Can't delete file ") + path);
    }
}

std::unique_ptr<LangDico2> TLangTools::LoadLangFromXmlFile(const QString& folder, const QString& code,
                                                           quint8 part)
{
    const QString working = GetLangFilePath(folder, code, part, false);
    const QString resCopy = GetLangFilePath(folder, code, part, true);
    std::unique_ptr<LangDico2> comparison;
    // Without a working copy the embedded dictionary becomes one. If none is embedded either, the
    // null result tells LanguageLoad that the part is missing.
    if (!QFileInfo::exists(working)) {
        if (!GetLangFileFromRes(folder, code, part))
            return nullptr;
        debugTrace(QStringLiteral("TLangTools.LoadLangFromXmlFile: file retrieved from res: ") + resCopy);
        TFileTools::CopyFileSafe(resCopy, working, false);
    } else if (part != PartCommon && !QFileInfo::exists(resCopy)) {
        // The application part is compared with the embedded one once: the .xmlres file written
        // here keeps later loads from repeating it. The common part is never compared.
        if (GetLangFileFromRes(folder, code, part)) {
            debugTrace(QStringLiteral("TLangTools.LoadLangFromXmlFile: file retrieved from res: ") + resCopy
                       + QStringLiteral(" for comparison"));
            comparison = XmlLoadLang(resCopy);
        }
    }
    std::unique_ptr<LangDico2> result = XmlLoadLang(working);
    if (!comparison)
        return result;
    const QDateTime resDate = comparison->LastUpdateLocal();
    const QDateTime cacheDate = result->LastUpdateLocal();
    // A dated embedded copy wins over an undated or older working copy. With equal dates the
    // working copy stays.
    if (resDate.isValid() && (!cacheDate.isValid() || resDate > cacheDate)) {
        debugTrace(QStringLiteral("TLangTools.LoadLangFromXmlFile: ") + resCopy
                   + QStringLiteral(" is newer than cache"));
        TFileTools::CopyFileSafe(resCopy, working, true);
        return comparison;
    }
    debugTrace(QStringLiteral("TLangTools.LoadLangFromXmlFile: ") + resCopy + QStringLiteral(" is older than cache"));
    return result;
}

void TLangTools::SaveLangToXmlFile(const LangDico2& langDico, const QString& folder, const QString& code,
                                   quint8 part)
{
    XmlSaveLang(langDico, GetLangFilePath(folder, code, part, false));
}

// "Save  \r" becomes "Save": the CR goes first, because it would otherwise shield the spaces
// before it. Dictionary ids and the texts looked up both pass through this function, which is why
// they match.
QString TLangTools::trPrepare(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('\r'));
    int end = result.size();
    while (end > 0 && result.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end == 0)
        return result; // spaces only (or nothing): kept as they are
    result.truncate(end);
    return result;
}

bool TLangTools::trEqual(const QString& text1, const QString& text2)
{
    QString a = text1, b = text2;
    a.remove(UniqueMark);
    b.remove(UniqueMark);
    return a == b;
}

bool TLangTools::trEmpty(const QString& text)
{
    QString t = text;
    t.remove(UniqueMark);
    t.remove(QChar(0x3000));
    for (const QChar c : t)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// The reverse map of TLanguageLoader relies on unique translations: if "Open" and "Unlock" were
// both "Öffnen", that wording could not lead back to one key. The application part goes first, so
// a key repeated in the common part counts as the duplicate.
void TLangTools::ChecklangDico(LangDico2* langDicoApp, LangDico2* langDicoCom)
{
    QSet<QString> idsSeen;
    QSet<QString> translationsSeen;
    for (LangDico2* dico : {langDicoApp, langDicoCom}) {
        if (!dico)
            continue;
        for (Translation2* item : dico->Translations()) {
            if (!item)
                continue;
            const QString id = trPrepare(item->InitialString());
            QString translation = trPrepare(item->TranslatedString());
            // Written back before the duplicate test, so PrepareLangDico also compares normalised
            // ids and drops the duplicate that stays in the list.
            item->SetInitialString(id);
            item->SetTranslatedString(translation);
            if (idsSeen.contains(id)) {
                errorTrace(QStringLiteral("TLangTools.CheckLangDico: duplicated id in translations: ") + id
                           + QStringLiteral("=>") + translation);
                continue;
            }
            idsSeen.insert(id);
            // One mark is added per round until the wording is free: a third "OK" ends up with two
            // marks.
            while (translationsSeen.contains(translation))
                translation.append(UniqueMark);
            item->SetTranslatedString(translation);
            translationsSeen.insert(translation);
        }
    }
}

// Changes both dictionaries in place through ChecklangDico, so they must be saved before this call
// if the files are to stay free of marks. LanguageLoad keeps that order.
TLangDicoMap TLangTools::PrepareLangDico(LangDico2* langDicoApp, LangDico2* langDicoCom)
{
    ChecklangDico(langDicoApp, langDicoCom);
    TLangDicoMap map;
    for (LangDico2* dico : {langDicoApp, langDicoCom}) {
        if (!dico)
            continue;
        for (Translation2* item : dico->Translations()) {
            if (!item || map.contains(item->InitialString()))
                continue;
            const QString translation = item->TranslatedString();
            map.insert(item->InitialString(), translation.isEmpty() ? item->InitialString() : translation);
        }
    }
    return map;
}

// Only the part before the first separator counts, except for Chinese, where script or region
// picks the variant: "pt_BR" gives "pt", while "zh_Hans_SG" gives "zh-CN".
QString TLangTools::DeviceLangIdFromIdentifier(const QString& identifier)
{
    const QString id = QString(identifier).replace(QLatin1Char('_'), QLatin1Char('-'));
    const int dash = id.indexOf(QLatin1Char('-'));
    QString code = (dash < 0 ? id : id.left(dash)).toLower();
    if (code == QLatin1String("zh")) {
        const QString whole = id.toLower();
        if (whole == QLatin1String("zh-cn") || whole.startsWith(QLatin1String("zh-hans")))
            return QStringLiteral("zh-CN");
        if (whole.startsWith(QLatin1String("zh-hant")))
            return QStringLiteral("zh-TW");
        debugTrace(QStringLiteral("TPlatformCocoaTouch.GetCurrentLangID: zh lang not supported=[%s] -> zh-TW"),
                   {identifier});
        return QStringLiteral("zh-TW");
    }
    // The language list and its dictionaries name these languages by codes
    // of their own.
    if (code == QLatin1String("da"))
        code = QStringLiteral("dk");
    else if (code == QLatin1String("el"))
        code = QStringLiteral("gr");
    else if (code == QLatin1String("nb") || code == QLatin1String("nn"))
        code = QStringLiteral("no");
    return code;
}

// An empty preference list yields an empty string, which fails the code check, as does the
// one-letter result of a "C" locale. Both end as "en".
QString TLangTools::DeviceLanguage()
{
    const QString code = DeviceLangIdFromIdentifier(QLocale::system().uiLanguages().value(0));
    return IsValidLangCode(code) ? code : QStringLiteral("en");
}

namespace {

void registerDictionary(TXMLSerializer& serializer)
{
    serializer.ClassRegister<LangDico2>();
    serializer.ClassRegister<Translation2>();
}

} // namespace

// The caller owns the dictionary returned. Loading and saving register the same two classes, so a
// class added to the format belongs in registerDictionary.
std::unique_ptr<LangDico2> TLangTools::XmlLoadLang(const QString& fpath)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerDictionary(serializer);
    serializer.LoadFromFile(fpath);
    return std::unique_ptr<LangDico2>(serializer.LoadObjectAs<LangDico2>());
}

void TLangTools::XmlSaveLang(const LangDico2& langDico, const QString& fpath)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerDictionary(serializer);
    serializer.SaveObject(const_cast<LangDico2*>(&langDico));
    serializer.SaveToFile(fpath);
}
