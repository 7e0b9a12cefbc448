/*
 * Follows translations from key clean-up and language codes, through the cache folder, the
 * embedded resources and the service, to the texts the application shows. LangFixture gives each
 * of its tests a temporary cache and log, and a FakeLanguageHost that plays both service and main
 * window and records what the loader asks of it. The loader, the language list and the ltxt texts
 * keep state for the whole process, so the fixture resets it around each test.
 */
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/lang/LangTools.h"
#include "foundation/lang/LanguageLoader.h"
#include "foundation/lang/Languages.h"
#include "foundation/trace/LogFile.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A network failure as the service client raises it.
class EFakeNetError : public EappBase {
public:
    using EappBase::EappBase;
};

// The service and the main window as a language load sees them. Service
// answers are read from the fixture dictionaries; main-thread calls run
// directly (the tests run on the main thread).
class FakeLanguageHost : public ILanguageHost {
public:
    explicit FakeLanguageHost(const QString& cache) : fCache(cache) {}

    bool IsOnline() override { return online; }
    QString LangCachePath() override { return fCache; }
    QList<LangChoice2*> GetLangChoices() override
    {
        // Counted before the network check, so a call that fails is counted too.
        ++choiceCalls;
        if (netDown)
            throw EFakeNetError(QStringLiteral("connection refused"));
        // The entries are created with new and handed out as raw pointers; the host keeps no list
        // of them and does not delete them.
        QList<LangChoice2*> list;
        for (const auto& [name, code] : serviceChoices)
            list.append(new LangChoice2(name, code));
        return list;
    }
    std::unique_ptr<LangDico2> GetLangDico(quint8 part, const QString& code, const TXSDateTime*) override
    {
        ++dicoCalls;
        if (netDown)
            throw EFakeNetError(QStringLiteral("connection refused"));
        // The name goes through GetLangFileID, so a language code that it refuses throws here
        // before any path is built.
        const QString path = testsupport::testData(QStringLiteral("lang/")
                                                   + TLangTools::GetLangFileID(code, part) + QStringLiteral(".xml"));
        // A null result means that the service answered but has no such dictionary, which is a
        // different case from the exception for a failed network.
        if (!QFileInfo::exists(path))
            return nullptr;
        auto dico = TLangTools::XmlLoadLang(path);
        // Replaces the date read from the fixture file, so that a test can make the same answer
        // older or newer than the cache. An invalid date leaves the file's own one.
        if (serviceDate.isValid())
            dico->SetLastUpdateLocal(serviceDate);
        return dico;
    }
    // A cast of the pointer gives null for any other exception type instead of throwing, so only
    // the fake network error counts as one.
    bool IsNetError(const std::exception& e) override { return dynamic_cast<const EFakeNetError*>(&e); }
    void MainThreadSynchro(const std::function<void()>& fn) override { fn(); }
    void InternalChangeLang(const QString& code, bool kioskFlag) override
    {
        // The kiosk flag is kept as an exclamation mark behind the code: "en!" is a change to
        // English with the flag set, "en" one without it.
        langChanges.append(code + (kioskFlag ? QStringLiteral("!") : QString()));
    }
    void RefreshScenes() override { ++refreshes; }
    void LanguageChanged() override { ++languageEvents; }

    // A new host is offline, so a test that wants service answers has to switch this on.
    bool online = false;
    bool netDown = false;
    QDateTime serviceDate;
    QList<std::pair<QString, QString>> serviceChoices;
    int choiceCalls = 0;
    int dicoCalls = 0;
    int refreshes = 0;
    int languageEvents = 0;
    QStringList langChanges;

private:
    QString fCache;
};

class LangFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cache = dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(cache);
        host = std::make_unique<FakeLanguageHost>(cache);
        // The flag belongs to the process; left set by an earlier test, it would make the list
        // count as already refreshed.
        TLanguages::resetLanguagesListUpdated();
        // The log goes into the temporary folder so that traceText() can search it for messages.
        TLogFile::GlobalOpen(dir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3, QStringLiteral("test"), true);
    }
    void TearDown() override
    {
        // Back to English for the tests that follow in this process.
        TLanguageLoader::ApplyLanguage(*host, TLangDicoMap());
        // Comes after the empty map has been applied, since that step still needs the dictionaries
        // to bring shown texts back to English.
        TLanguageLoader::LangDicoDestroy();
        // The log has to be closed before the members are destroyed, because dir removes the
        // folder that holds it.
        TLogFile::GlobalClose();
    }
    // Puts a fixture dictionary in the cache as the working copy. The
    // application's embedded copy counts as already compared in this version
    // (its "*.xmlres" twin exists), so the fixture stays the working copy.
    void copyFixture(const QString& name, const QString& as = QString())
    {
        // A name in the second parameter stores the fixture under another file name; left empty,
        // the name is kept.
        const QString target = cache + QLatin1Char('/') + (as.isEmpty() ? name : as);
        // QFile::copy does not overwrite, so the target may not exist yet. A failed assertion
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(QFile::copy(testsupport::testData(QStringLiteral("lang/") + name), target));
        const QByteArray embedded = TLangTools::EmbeddedFile(QFileInfo(target).completeBaseName());
        if (!embedded.isEmpty()) {
            // Adding "res" to the full name turns langapp_fr.xml into langapp_fr.xmlres, the name
            // under which the loader keeps its resource copy.
            QFile twin(target + QStringLiteral("res"));
            ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
            twin.write(embedded);
        }
    }
    QString traceText()
    {
        QString all;
        const QDir logs(dir.filePath(QStringLiteral("logs")));
        // Joins all files of the folder, so callers need not know how a log file is named.
        for (const QString& name : logs.entryList(QDir::Files)) {
            QFile f(logs.filePath(name));
            f.open(QIODevice::ReadOnly);
            all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    QTemporaryDir dir;
    QString cache;
    // Created in SetUp and not as a plain member, because it needs the cache path, which exists
    // only then.
    std::unique_ptr<FakeLanguageHost> host;
};

std::unique_ptr<LangDico2> makeDico(std::initializer_list<std::pair<const char*, const char*>> items)
{
    // The result has neither a language code nor a date; a test that saves it to the cache sets
    // both first.
    auto dico = std::make_unique<LangDico2>();
    for (const auto& [key, text] : items)
        dico->AddTranslation(QString::fromUtf8(key), QString::fromUtf8(text));
    return dico;
}

} // namespace

TEST(LangTools, KeyNormalisationAndComparisons)
{
    // Carriage returns and trailing blanks are dropped, so a key matches whichever line ends it
    // was written with. Leading blanks stay, and a text of blanks alone is left as it is instead
    // of becoming an empty key.
    EXPECT_EQ(TLangTools::trPrepare(QStringLiteral("Line\r\nTwo  ")), QStringLiteral("Line\nTwo"));
    EXPECT_EQ(TLangTools::trPrepare(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(TLangTools::trPrepare(QStringLiteral(" lead")), QStringLiteral(" lead"));
    // U+0002 is the mark that keeps equal translations apart, so comparison has to look past it;
    // upper and lower case still count.
    EXPECT_TRUE(TLangTools::trEqual(QStringLiteral("Bonjour\u0002"), QStringLiteral("Bonjour")));
    EXPECT_FALSE(TLangTools::trEqual(QStringLiteral("bonjour"), QStringLiteral("Bonjour")));
    // The wide space U+3000 and the mark count as blank, besides ordinary spaces and tabs.
    EXPECT_TRUE(TLangTools::trEmpty(QStringLiteral(" \u3000\u0002\t")));
    EXPECT_FALSE(TLangTools::trEmpty(QStringLiteral(" x ")));
}

TEST(LangTools, DictionaryCheckMakesTranslationsUniqueAndAppPartWins)
{
    TLogFile::GlobalOpen(QString(), LOG_DEBUG, 3, QStringLiteral("test"), true);
    // Hello and Hi share one translation, so the second gets the mark U+0002 and both can still be
    // traced back to their own key. An empty translation gives the key itself. Next stands in both
    // parts, and the application's Suivant must win over Prochain.
    auto app = makeDico({{"Hello", "Bonjour"}, {"Hi", "Bonjour"}, {"Empty", ""}, {"Next", "Suivant"}});
    // Key and text are both cleaned: "Paper\r" has to be found as Paper, and the blanks behind
    // Papier must go.
    auto com = makeDico({{"Next", "Prochain"}, {"Paper\r", "Papier  "}});
    const TLangDicoMap map = TLangTools::PrepareLangDico(app.get(), com.get());
    EXPECT_EQ(map.value(QStringLiteral("Hello")), QStringLiteral("Bonjour"));
    EXPECT_EQ(map.value(QStringLiteral("Hi")), QStringLiteral("Bonjour\u0002"));
    EXPECT_TRUE(TLangTools::trEqual(map.value(QStringLiteral("Hi")), QStringLiteral("Bonjour")));
    EXPECT_EQ(map.value(QStringLiteral("Empty")), QStringLiteral("Empty"));
    EXPECT_EQ(map.value(QStringLiteral("Next")), QStringLiteral("Suivant"));
    EXPECT_EQ(map.value(QStringLiteral("Paper")), QStringLiteral("Papier"));
    // This test runs without the fixture, so it closes the log that it opened itself.
    TLogFile::GlobalClose();
}

TEST(LangTools, DeviceLanguageCodes)
{
    // The region is dropped except for Chinese, where script or region picks between zh-CN and
    // zh-TW: zh-HK goes to zh-TW. Some languages have a code of their own here, such as dk for da
    // and gr for el.
    const std::pair<const char*, const char*> cases[] = {
        {"fr-CA", "fr"}, {"zh-Hans-CN", "zh-CN"}, {"zh-CN", "zh-CN"}, {"zh-Hant-TW", "zh-TW"},
        {"zh-HK", "zh-TW"}, {"de", "de"}, {"da-DK", "dk"}, {"el-GR", "gr"}, {"nb-NO", "no"}, {"en_US", "en"},
    };
    for (const auto& [identifier, code] : cases)
        EXPECT_EQ(TLangTools::DeviceLangIdFromIdentifier(QString::fromLatin1(identifier)), QString::fromLatin1(code))
            << identifier;
    // The device's language depends on the machine, so only the form of the code can be checked.
    EXPECT_TRUE(TLangTools::IsValidLangCode(TLangTools::DeviceLanguage()));
}

TEST(LangTools, HostileLanguageCodesAreRefused)
{
    // A code becomes part of a file name in the cache, so separators, dots and codes that are too
    // short must be refused both by the check and by the function that builds the name.
    for (const char* code : {"../x", "x/../../y", "", "e", "en/", "..", "en\\fr", "/etc", "fr-../"}) {
        EXPECT_FALSE(TLangTools::IsValidLangCode(QString::fromLatin1(code))) << code;
        EXPECT_THROW(TLangTools::GetLangFileID(QString::fromLatin1(code), TLangTools::PartApp), EInvalidLangCode)
            << code;
    }
    for (const char* code : {"en", "zh-CN", "zh_tw", "JA", "FI"})
        EXPECT_TRUE(TLangTools::IsValidLangCode(QString::fromLatin1(code))) << code;
    // File names are lower case with an underscore, so zh-CN and zh_cn lead to the same file.
    EXPECT_EQ(TLangTools::GetLangFileID(QStringLiteral("zh-CN"), TLangTools::PartCommon), QStringLiteral("langcom_zh_cn"));
    EXPECT_EQ(TLangTools::GetLangFileID(QStringLiteral("JA"), TLangTools::PartApp), QStringLiteral("langapp_ja"));
}

TEST_F(LangFixture, EmbeddedLanguageListHoldsTheNineteenChoices)
{
    // The path is set on the class and not on the object, so it has to be in place before the list
    // is first asked for.
    TLanguages::setLanguagesListPath(cache + QStringLiteral("/lang_choices.xml"));
    TLanguages lg;
    const QList<LangChoice2*>& list = lg.getLanguages();
    ASSERT_EQ(list.size(), 19);
    // Reading the embedded list also leaves its resource copy in the cache.
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/lang_choices.xmlres")));
    QStringList codes;
    for (const LangChoice2* c : list)
        codes.append(c->IsoCode());
    // Order and spelling are both fixed: the codes mix upper and lower case, and code that
    // compares them must allow for it.
    EXPECT_EQ(codes, QStringList({"en", "de", "JA", "nl", "fr", "ES", "zh-CN", "RU", "gr", "DK", "PT", "IT", "KO",
                                  "zh-TW", "MS", "PL", "BG", "NO", "FI"}));
    // The blank at the end belongs to the stored name.
    EXPECT_EQ(list.at(7)->DisplayName(), QStringLiteral("русский "));
    EXPECT_EQ(list.at(2)->DisplayName(), QStringLiteral("日本語"));
    // Only the codes that have dictionaries: FI has none.
    EXPECT_TRUE(TLangTools::EmbeddedFile(QStringLiteral("langapp_en")).size() > 0);
    EXPECT_TRUE(TLangTools::EmbeddedFile(QStringLiteral("langapp_fi")).isEmpty());
}

TEST_F(LangFixture, LanguageListRefusesHostileCodesFromService)
{
    host->online = true;
    // The middle entry would lead out of the cache folder. It must be dropped while its neighbours
    // stay, which leaves two choices with fr at index 1.
    host->serviceChoices = {{QStringLiteral("English"), QStringLiteral("en")},
                            {QStringLiteral("Evil"), QStringLiteral("../../x")},
                            {QStringLiteral("Français"), QStringLiteral("fr")}};
    TLanguages lg;
    EXPECT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("fr"), true, false));
    ASSERT_EQ(lg.Choices().size(), 2);
    EXPECT_EQ(lg.Choices().at(1)->IsoCode(), QStringLiteral("fr"));
    // A list received from the service counts as up to date, so later loads in this process need
    // not fetch it again.
    EXPECT_FALSE(TLanguages::isLanguagesListToUpdate());
    // Reads the saved file into a fresh object, to show that the refused entry did not reach the
    // disk either.
    TLanguages reread;
    reread.loadFromXmlFile(cache + QStringLiteral("/lang_choices.xml"), false);
    EXPECT_EQ(reread.Choices().size(), 2);

    EXPECT_THROW(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("../../x"), true, false), EappBase);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.xml"))));
    // The temporary folder holds only the cache and log folders, so any plain file in it would
    // have been written outside the cache.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(LangFixture, WorkingCopyComesFromResourceAndNewerResourceWins)
{
    // The cache is empty, so this load has to take the embedded dictionary and write it out as the
    // working copy.
    auto en = TLangTools::LoadLangFromXmlFile(cache, QStringLiteral("en"), TLangTools::PartApp);
    ASSERT_TRUE(en);
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/langapp_en.xml")));
    const QDateTime embedded = en->LastUpdateLocal();
    ASSERT_TRUE(embedded.isValid());

    // A new version: the resource copies are gone, the cache is older.
    auto older = makeDico({{"Next", "stale"}});
    older->SetIsoCode(QStringLiteral("en"));
    // Ten days older than the embedded dictionary, so the comparison must go in favour of the
    // resource.
    older->SetLastUpdateLocal(embedded.addDays(-10));
    TLangTools::SaveLangToXmlFile(*older, cache, QStringLiteral("en"), TLangTools::PartApp);
    // With the resource copy in place the loader takes the comparison as done. Removing it is what
    // makes the next load compare the dates again, as after an update of the application.
    TLangTools::CleanLangFileFromRes(cache);
    auto loaded = TLangTools::LoadLangFromXmlFile(cache, QStringLiteral("en"), TLangTools::PartApp);
    EXPECT_EQ(loaded->LastUpdateLocal(), embedded);
    ASSERT_EQ(loaded->Translations().size(), en->Translations().size());
    // The count alone would not show a mix of both dictionaries, so the old text must be gone from
    // every entry.
    for (const Translation2* t : loaded->Translations())
        EXPECT_NE(t->TranslatedString(), QStringLiteral("stale"));
    // The working copy on disk must be replaced as well, not only the dictionary returned.
    EXPECT_EQ(TLangTools::XmlLoadLang(cache + QStringLiteral("/langapp_en.xml"))->LastUpdateLocal(), embedded);

    // Same date: the cache stays.
    auto same = makeDico({{"Next", "kept"}});
    same->SetIsoCode(QStringLiteral("en"));
    // Equal dates are the border case: the resource wins only when it is strictly newer, so the
    // single cached entry must survive.
    same->SetLastUpdateLocal(embedded);
    TLangTools::SaveLangToXmlFile(*same, cache, QStringLiteral("en"), TLangTools::PartApp);
    TLangTools::CleanLangFileFromRes(cache);
    loaded = TLangTools::LoadLangFromXmlFile(cache, QStringLiteral("en"), TLangTools::PartApp);
    ASSERT_EQ(loaded->Translations().size(), 1);
    EXPECT_EQ(loaded->Translations().at(0)->TranslatedString(), QStringLiteral("kept"));

    // The common part is never compared.
    auto common = makeDico({{"X", "y"}});
    common->SetIsoCode(QStringLiteral("en"));
    // Older than the application part that was replaced above, and still kept, since dates play no
    // role for this part.
    common->SetLastUpdateLocal(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    TLangTools::SaveLangToXmlFile(*common, cache, QStringLiteral("en"), TLangTools::PartCommon);
    loaded = TLangTools::LoadLangFromXmlFile(cache, QStringLiteral("en"), TLangTools::PartCommon);
    EXPECT_EQ(loaded->Translations().size(), 1);
    // No comparison means that no resource copy is written either.
    EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/langcom_en.xmlres")));
}

TEST_F(LangFixture, MissingDictionaryFallsBackToEnglish)
{
    TLanguages lg;
    try {
        // The host is offline, and FI has no embedded dictionary, so nothing is left to load and
        // the user gets an error.
        TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("FI"), true, false);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no error for FI";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No translation found for language \"FI\".\nPlease connect to internet."));
    }
    // Besides raising the error, the loader asks the host to go back to English, here without the
    // kiosk mark.
    EXPECT_EQ(host->langChanges, QStringList({"en"}));
    // While offline the service must not even be asked.
    EXPECT_EQ(host->dicoCalls, 0);
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/langapp_en.xml")));
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/langcom_en.xml")));

    // Once online, advice to connect would be of no use, so the message has to say that the
    // translation does not exist yet.
    host->online = true;
    try {
        TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("FI"), true, false);
        FAIL() << "no error for FI";
    } catch (const EUser& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Translations are not yet available for language \"FI\"")));
    }

    // The attempts above have already added entries, so the list is emptied before the next check.
    host->langChanges.clear();
    // The leading question mark changes the outcome: the failure is reported by false and not by
    // an exception, and the change to English carries the kiosk flag.
    EXPECT_FALSE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("?fi"), true, false));
    EXPECT_EQ(host->langChanges, QStringList({"en!"}));
}

TEST_F(LangFixture, ServiceRefreshKeepsNewerCacheAndSurvivesNetworkFailure)
{
    copyFixture(QStringLiteral("langapp_fr.xml"));
    copyFixture(QStringLiteral("langcom_fr.xml"));
    host->online = true;
    host->serviceDate = QDateTime(QDate(2019, 1, 1), QTime(0, 0)); // older than the cache
    TLanguages lg;
    EXPECT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("fr"), true, true));
    // Two calls, one for the application part and one for the common part.
    EXPECT_EQ(host->dicoCalls, 2);
    // Nothing newer came: the language is not applied again.
    EXPECT_EQ(host->languageEvents, 0);
    // The cached file still has the date of the fixture, so the older answer from 2019 did not
    // overwrite it.
    EXPECT_EQ(TLangTools::XmlLoadLang(cache + QStringLiteral("/langapp_fr.xml"))->LastUpdateLocal(),
              QDateTime(QDate(2020, 5, 1), QTime(10, 0)));

    // Now newer than the cached 2020 date: the answer must be stored with this date, and the
    // language applied once.
    host->serviceDate = QDateTime(QDate(2022, 1, 1), QTime(0, 0));
    EXPECT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("fr"), true, true));
    EXPECT_EQ(host->languageEvents, 1);
    EXPECT_EQ(TLangTools::XmlLoadLang(cache + QStringLiteral("/langapp_fr.xml"))->LastUpdateLocal(),
              host->serviceDate);

    // A network failure is no error while a cached dictionary exists: the load still succeeds, and
    // only the log tells of it.
    host->netDown = true;
    EXPECT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("fr"), true, false));
    EXPECT_TRUE(traceText().contains(QStringLiteral("AsyncLanguageLoad: Webservice not available")));

    // Refreshing only (not required): no cache needed, the answer is saved.
    host->netDown = false;
    QFile::remove(cache + QStringLiteral("/langapp_de.xml"));
    EXPECT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("de"), false, true));
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/langapp_de.xml")));
    // The count stood at 1 before the last two loads, so together they may raise just one more
    // event.
    EXPECT_EQ(host->languageEvents, 2);
}

TEST_F(LangFixture, SwitchingLanguageChangesEveryTranslatedText)
{
    // Both parts of both languages are put in place, since the host is offline and cannot supply
    // them.
    copyFixture(QStringLiteral("langapp_fr.xml"));
    copyFixture(QStringLiteral("langcom_fr.xml"));
    copyFixture(QStringLiteral("langapp_de.xml"));
    copyFixture(QStringLiteral("langcom_de.xml"));
    // The text must start out in English; another value here would mean that an earlier test left
    // its language behind.
    ASSERT_EQ(ltxtNext.Text(), QStringLiteral("Next"));
    // This text has no translation in the fixtures, so it must keep its value through each change.
    const QString unknownBefore = ltxtNoImageFound.Text();

    TLanguages lg;
    ASSERT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("fr"), true, false));
    // Every text that the French dictionary translates, as the table holds it.
    auto fr = TLangTools::XmlLoadLang(cache + QStringLiteral("/langapp_fr.xml"));
    // Keyed by the English text, because that is what a dictionary entry holds as its initial
    // string.
    const QHash<QString, const TLangText*> texts = {
        {QStringLiteral("Next"), &ltxtNext},
        {QStringLiteral("Previous"), &ltxtPrevious},
        {QStringLiteral("Cancel"), &ltxtCancel},
        {QStringLiteral("Loading..."), &ltxtLoading},
        {QStringLiteral("Page %d / %d"), &ltxtPageOfTotal},
    };
    // Counts the comparisons: without it a dictionary with none of these keys would pass without
    // checking anything.
    int checked = 0;
    for (const Translation2* t : fr->Translations()) {
        const TLangText* text = texts.value(t->InitialString());
        if (!text)
            continue;
        EXPECT_EQ(text->Text(), t->TranslatedString()) << t->InitialString().toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    // The arguments are put into the translated pattern, so the words around the numbers are
    // French too.
    EXPECT_EQ(ltxtPageOfTotal.Text({2, 5}), QStringLiteral("Page 2 sur 5"));
    // The application name is filled in after translation, so the placeholder may not show up in
    // the text.
    EXPECT_TRUE(ltxtUpdateApp.Text().startsWith(QStringLiteral("Mettre à jour ")));
    EXPECT_FALSE(ltxtUpdateApp.Text().contains(QStringLiteral("{APP}")));
    EXPECT_EQ(ltxtNoImageFound.Text(), unknownBefore);
    // However many texts change, one switch gives one refresh of the scenes and one language
    // event.
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_EQ(host->languageEvents, 1);

    // The next language starts from the English keys again.
    ASSERT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("de"), true, false));
    // The dictionaries are keyed by English, so a French text would not be found in the German
    // one. The loader first takes it back to Next and from there to Weiter.
    EXPECT_EQ(ltxtNext.Text(), QStringLiteral("Weiter"));
    EXPECT_EQ(ltxtPrevious.Text(), QStringLiteral("Zurück"));
    EXPECT_EQ(ltxtCancel.Text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(ltxtNoImageFound.Text(), unknownBefore);
    // At rest the hook sends a shown text back to its English key.
    EXPECT_EQ(TLanguageLoader::TranslateCallback(QStringLiteral("Weiter")), QStringLiteral("Next"));
    // The reverse map holds the current language, so it now leads from Weiter to Next.
    EXPECT_EQ(TLanguageLoader::LangDicoReverse().value(QStringLiteral("Weiter")), QStringLiteral("Next"));

    // Going back to English must restore the keys themselves, with nothing left over from German.
    ASSERT_TRUE(TLanguageLoader::LanguageLoad(*host, lg, QStringLiteral("en"), true, false));
    EXPECT_EQ(ltxtNext.Text(), QStringLiteral("Next"));
    EXPECT_EQ(ltxtCancel.Text(), QStringLiteral("Cancel"));
}

TEST_F(LangFixture, SecondApplicationDuringOneIsRefused)
{
    struct ReentrantHost : FakeLanguageHost {
        using FakeLanguageHost::FakeLanguageHost;
        // The loader calls this while a language is being applied, which makes it the place to try
        // a second application from inside the first.
        void RefreshScenes() override
        {
            // The exception is caught here so that it does not reach the outer application, which
            // has to run to its end.
            try {
                TLanguageLoader::ApplyLanguage(*this, TLangDicoMap());
            } catch (const EappBase& e) {
                refused = e.Message();
            }
        }
        QString refused;
    } reentrant(cache);
    // The map is given directly, so no dictionary file or service is involved.
    TLanguageLoader::ApplyLanguage(reentrant, TLangDicoMap{{QStringLiteral("Next"), QStringLiteral("Suivant")}});
    EXPECT_EQ(reentrant.refused, QStringLiteral("TCtrlPopupLangText.AsyncLanguageLoad: unexpected state"));
    // The inner call carried an empty map. Had it been let through, Next would be English again;
    // the French text shows that the outer application was finished undisturbed.
    EXPECT_EQ(ltxtNext.Text(), QStringLiteral("Suivant"));
}
