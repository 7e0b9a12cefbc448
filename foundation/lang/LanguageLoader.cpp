/*
 * Loads the two dictionary parts of a language from the cache and, when online, from the web
 * service, then passes the program's texts through the merged result. LanguageLoad gathers and
 * saves the parts and hands ApplyLanguage to the main thread. There the active dictionary
 * translates while a new reverse map records the key behind each wording. That map replaces the
 * old one at the end and is the starting point of the next language change.
 */
#include "foundation/lang/LanguageLoader.h"

#include "foundation/files/FileTools.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"

#include <mutex>

namespace {

// The translation state. The active dictionary is set and cleared under the
// lock so that two applications at once are refused; the maps themselves
// are only touched on the main thread during an application.
std::mutex gStateLock;
// Null except while ApplyLanguage runs, so it also serves as the busy sign.
std::unique_ptr<TLangDicoMap> gActive;
// Maps shown wording to English key for the language applied last; gReverseNext is the same kind
// of map, being filled for the language now applied.
std::unique_ptr<TLangDicoMap> gReverse;
std::unique_ptr<TLangDicoMap> gReverseNext;

QString dateText(const LangDico2& dico)
{
    return dico.LastUpdate() ? dico.LastUpdate()->NativeToXS() : QString();
}

// Clears the active dictionary when an application ends, also on failure.
struct TActiveDictionary {
    explicit TActiveDictionary(const TLangDicoMap& dictionary)
    {
        std::scoped_lock lock(gStateLock);
        if (gActive)
            throw EappBase(QStringLiteral("TCtrlPopupLangText.AsyncLanguageLoad: unexpected state"));
        gActive = std::make_unique<TLangDicoMap>(dictionary);
    }
    ~TActiveDictionary()
    {
        std::scoped_lock lock(gStateLock);
        gActive.reset();
    }
};

} // namespace

// Going from German to French, "Abbrechen" leads through gReverse to "Cancel", gActive gives
// "Annuler", and gReverseNext notes "Annuler" with "Cancel". A text unknown to the reverse map is
// taken as a key itself, and a key the dictionary lacks is shown as it is.
QString TLanguageLoader::TranslateCallback(const QString& text)
{
    QString key = TLangTools::trPrepare(text);
    if (gReverse) {
        const auto it = gReverse->constFind(key);
        if (it != gReverse->constEnd())
            key = it.value();
    }
    const QString result = gActive ? gActive->value(key, key) : key;
    if (gReverseNext && !gReverseNext->contains(result))
        gReverseNext->insert(result, key);
    return result;
}

QString TLanguageLoader::NoopCallback(const QString& text)
{
    return text;
}

// The guard comes first, so a second call made during this one, even from LanguageChanged, throws
// before it touches the maps or hooks.
void TLanguageLoader::ApplyLanguage(ILanguageHost& host, const TLangDicoMap& dictionary)
{
    TActiveDictionary active(dictionary);
    gReverseNext = std::make_unique<TLangDicoMap>();
    setLangTranslateHook(&TLanguageLoader::TranslateCallback);
    setLangActiveDictionaryKeyTest([](const QString& key) { return gActive && gActive->contains(key); });
    try {
        host.RefreshScenes();
        TLangTextBase::CollectConstTranslate();
    } catch (...) {
        setLangTranslateHook(&TLanguageLoader::NoopCallback);
        setLangActiveDictionaryKeyTest({});
        gReverse = std::move(gReverseNext);
        throw;
    }
    setLangTranslateHook(&TLanguageLoader::NoopCallback);
    setLangActiveDictionaryKeyTest({});
    gReverse = std::move(gReverseNext);
    host.LanguageChanged();
}

TLangDicoMap TLanguageLoader::LangDicoReverse()
{
    return gReverse ? *gReverse : TLangDicoMap();
}

// Without the reverse map, a text showing a translated wording would be looked up by that wording
// next time, so this belongs after the last language change.
void TLanguageLoader::LangDicoDestroy()
{
    gReverse.reset();
    gReverseNext.reset();
}

// Apart from the fallback to English, the language is applied only if the service sent a newer
// part. The list in lg ends with this call, but the process-wide updated mark of TLanguages stays.
void TLanguageLoader::LanguageCheck(ILanguageHost& host, const QString& isoCode)
{
    TLanguages lg;
    LanguageLoad(host, lg, isoCode, true, true);
}

bool TLanguageLoader::LanguageLoad(ILanguageHost& host, TLanguages& lg, const QString& isoCode,
                                   bool required, bool notifUIonlyIfChanges)
{
    QString code = isoCode;
    bool fromDevice = false;
    if (code.startsWith(QLatin1Char('?'))) {
        // Taken from the device, never chosen by the customer.
        fromDevice = true;
        code.remove(QLatin1Char('?'));
    }
    const QString upperCode = code.toUpper();
    try {
        // The code becomes part of file names.
        TLangTools::CheckLangCode(code);
        bool online = host.IsOnline();
        const QString cache = host.LangCachePath();
        TLanguages::setLanguagesListPath(TFileTools::SafeJoin(cache, QStringLiteral("lang_choices.xml")));

        if (online && TLanguages::isLanguagesListToUpdate()) {
            debugTrace(QStringLiteral("AsyncLanguageLoad: Updating language list"));
            // No dictionary depends on the list, so a failure here is traced and the load goes on;
            // only a cancel ends it.
            try {
                const QList<LangChoice2*> choices = host.GetLangChoices();
                if (!choices.isEmpty()) {
                    lg.languagesListUpdate(choices);
                    lg.languagesListSave();
                }
            } catch (const ECancel&) {
                throw;
            } catch (const std::exception& e) {
                if (host.IsNetError(e))
                    debugTrace(QStringLiteral("AsyncLanguageLoad: Webservice not available"));
                else
                    errorTrace(QStringLiteral("AsyncLanguageLoad: Webservice.GetLangChoices not available"), &e);
            }
        }

        bool changed = !notifUIonlyIfChanges;
        debugTrace(QStringLiteral("AsyncLanguageLoad: Loading language ") + upperCode);

        const quint8 parts[2] = {TLangTools::PartCommon, TLangTools::PartApp};
        const QString partNames[2] = {QStringLiteral("common part"), QStringLiteral("app part")};
        std::unique_ptr<LangDico2> dicos[2];
        if (required)
            for (int i = 0; i < 2; ++i)
                dicos[i] = TLangTools::LoadLangFromXmlFile(cache, code, parts[i]);

        // Both answers are collected before either is saved, so a service fault on the second part
        // does not leave the first one stored alone.
        std::unique_ptr<LangDico2> answers[2];
        for (int i = 0; i < 2 && online; ++i) {
            const TXSDateTime* timestamp = nullptr;
            // The timestamp is sent only if the cached dictionary names this language itself;
            // otherwise the part is requested without a date limit.
            if (dicos[i] && dicos[i]->IsoCode().compare(code, Qt::CaseInsensitive) == 0)
                timestamp = dicos[i]->LastUpdate();
            try {
                std::unique_ptr<LangDico2> answer = host.GetLangDico(parts[i], code, timestamp);
                if (answer && dicos[i] && dicos[i]->LastUpdateLocal() > answer->LastUpdateLocal())
                    answer.reset();
                answers[i] = std::move(answer);
            } catch (const ECancel&) {
                throw;
            } catch (const std::exception& e) {
                if (!host.IsNetError(e))
                    throw;
                // Ends the loop, so the second part is not requested after a network failure, and
                // also selects which message is raised below if a part is missing.
                online = false;
                debugTrace(QStringLiteral("AsyncLanguageLoad: Webservice not available"));
            }
        }

        for (int i = 0; i < 2; ++i) {
            const QString prefix = QStringLiteral("AsyncLanguageLoad: Language ") + upperCode
                                   + QLatin1Char(' ') + partNames[i];
            if (answers[i]) {
                dicos[i] = std::move(answers[i]);
                TLangTools::SaveLangToXmlFile(*dicos[i], cache, code, parts[i]);
                debugTrace(prefix + QStringLiteral(" has been updated (") + dateText(*dicos[i]) + QLatin1Char(')'));
                changed = true;
            } else if (dicos[i]) {
                debugTrace(prefix + QStringLiteral(" is up to date (") + dateText(*dicos[i]) + QLatin1Char(')'));
            } else {
                debugTrace(prefix + QStringLiteral(" not found"));
            }
        }

        if (!dicos[0] || !dicos[1]) {
            if (!required)
                return false;
            if (upperCode != QLatin1String("EN")) {
                host.MainThreadSynchro([&] { host.InternalChangeLang(QStringLiteral("en"), fromDevice); });
                // Passing false for notifUIonlyIfChanges applies English even when nothing new
                // arrived. The nested call cannot nest again, as its code is EN. Afterwards a
                // language chosen by the customer still ends in an EUser, while one taken from the
                // device ends quietly with false.
                LanguageLoad(host, lg, QStringLiteral("en"), true, false);
                if (fromDevice)
                    return false;
            }
            if (online)
                throw EUser(ltxtTranslationsAreNotYetAvailableForLanguagePlease.Text({code}));
            throw EUser(ltxtNoTranslationFoundForLanguagePleaseConnectTo.Text({code}));
        }

        if (fromDevice)
            host.MainThreadSynchro([&] { host.InternalChangeLang(code, true); });
        if (changed && (required || !notifUIonlyIfChanges)) {
            // The application part is passed first, so its wording wins for a key that both parts
            // hold.
            const TLangDicoMap dictionary = TLangTools::PrepareLangDico(dicos[1].get(), dicos[0].get());
            host.MainThreadSynchro([&] { ApplyLanguage(host, dictionary); });
        }
        return true;
    } catch (const EUser&) {
        throw;
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception&) {
        // EUser and ECancel leave unwrapped so that callers can tell them apart; other failures
        // gain the language code and keep the cause as inner exception.
        EappBase failure(QStringLiteral("Loading language ") + upperCode + QStringLiteral(" failure!"));
        failure.SetInnerException(std::current_exception());
        throw failure;
    }
}
