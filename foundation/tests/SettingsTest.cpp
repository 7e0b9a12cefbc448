/*
 * Drives TConfig through its public methods and checks what reaches the settings file, the
 * credential store and the trace log. SetUp gives each test its own temporary folder, store and
 * log, and makeConfig builds a TConfig over them. As path and store belong to the fixture, a
 * second makeConfig in one test acts as the next program run and shows what was really kept. The
 * password tests follow one path: a password is set or read from the file, CredentialStoreReady
 * lets the store take part, and Save or the event loop hands the password over.
 */
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "MemoryCredentialStore.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A file that can't be opened gives an empty array, just like an empty file. A check that some
// text is absent therefore also holds for a missing file, so it is worth pairing with one for a
// text that must be there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything of the settings under one throw-away folder, with an in-memory
// credential store and the trace log written into the same folder.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // that doesn't exist.
        ASSERT_TRUE(dir.isValid());
        folders.persist = dir.filePath(QStringLiteral("data"));
        folders.cache = dir.filePath(QStringLiteral("cache"));
        folders.temp = dir.filePath(QStringLiteral("cache/tmp"));
        // Only the data folder is made here; installFixture needs it, because QFile::copy creates
        // no folders.
        QDir().mkpath(folders.persist);
        filePath = folders.persist + QStringLiteral("/Quindra.kdcfg");
        store = std::make_shared<TMemoryCredentialStore>();
        // Opened before a test creates its first TConfig, so that messages from its start are in
        // the log too.
        TLogFile::GlobalOpen(dir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3, QStringLiteral("test"), true);
    }
    // Runs before the fixture's members are destroyed, so the log is closed by the time
    // QTemporaryDir removes the folder.
    void TearDown() override { TLogFile::GlobalClose(); }

    std::unique_ptr<TConfig> makeConfig()
    {
        // Each call gives a new object over the same file and the same store, so it knows only
        // what an earlier one left there.
        auto config = std::make_unique<TConfig>(filePath, folders, store);
        config->Create();
        return config;
    }
    QString traceText()
    {
        QString all;
        const QDir logs(dir.filePath(QStringLiteral("logs")));
        // Joins the text of all log files. The log is still open at this point, as only TearDown
        // closes it.
        for (const QString& name : logs.entryList(QDir::Files))
            all += QString::fromUtf8(readAll(logs.filePath(name)));
        return all;
    }
    void installFixture(const QString& name)
    {
        // QFile::copy doesn't overwrite, so a file already there has to go first. Removing a
        // missing one just returns false.
        QFile::remove(filePath);
        // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
        // failures.
        ASSERT_TRUE(QFile::copy(testsupport::testData(QStringLiteral("settings/") + name), filePath));
        // The copy takes over the permissions of the source, which may be read-only, while TConfig
        // must be able to rewrite the file.
        QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir dir;
    TConfigFolders folders;
    QString filePath;
    // Kept by the fixture as well, so that a test can look into values and switch available while
    // a TConfig uses the store.
    std::shared_ptr<TMemoryCredentialStore> store;
};

} // namespace

TEST_F(SettingsFixture, FirstStartWritesDefaultsWithoutPasswordText)
{
    auto config = makeConfig();
    ASSERT_TRUE(config->IOerrorMsg().isEmpty()) << config->IOerrorMsg().toStdString();
    ASSERT_TRUE(QFileInfo::exists(filePath));
    // Writing the defaults counts as a save, so nothing is pending after the first start.
    EXPECT_FALSE(config->Dirty());
    // Only the leading "?" is fixed; what follows it is left open, here and in the file below.
    EXPECT_TRUE(config->Language().startsWith(QLatin1Char('?')));
    const QByteArray text = readAll(filePath);
    EXPECT_TRUE(text.contains("<Config.LogFileMax type=\"Integer\">7</Config.LogFileMax>")) << text.constData();
    EXPECT_TRUE(text.contains("<Config.AutoLogin type=\"Enumeration\">true</Config.AutoLogin>"));
    EXPECT_TRUE(text.contains("<Config.KDuseMode type=\"Enumeration\">Std</Config.KDuseMode>"));
    EXPECT_TRUE(text.contains("<Config.Language type=\"UString\">?"));
    // Masks the read bits of group and others; both must be off, since the file is for its owner
    // alone.
    EXPECT_EQ(QFileInfo(filePath).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The store takes part only from this call on, so it comes before the passwords are set.
    config->CredentialStoreReady();
    config->SetLogin(QStringLiteral("alice"));
    config->SetPassword(QStringLiteral("pw-secret-0815"));
    config->SetBluetoothDevicePwd(QStringLiteral("bt-secret-42"));
    config->Save();
    const QByteArray saved = readAll(filePath);
    // The login must be in the file; this also proves that the file was read, which gives the two
    // checks below their meaning.
    EXPECT_TRUE(saved.contains("alice"));
    EXPECT_FALSE(saved.contains("pw-secret-0815"));
    EXPECT_FALSE(saved.contains("bt-secret-42"));
    EXPECT_EQ(store->values.value(QStringLiteral("Password")), QStringLiteral("pw-secret-0815"));
    EXPECT_EQ(store->values.value(QStringLiteral("BluetoothDevicePwd")), QStringLiteral("bt-secret-42"));
    EXPECT_TRUE(config->IsLoginOrPasswordFilled());

    // The next run reads the file and takes the passwords from the store.
    auto again = makeConfig();
    again->CredentialStoreReady();
    EXPECT_EQ(again->Login(), QStringLiteral("alice"));
    EXPECT_EQ(again->Password(), QStringLiteral("pw-secret-0815"));
    EXPECT_EQ(again->BluetoothDevicePwd(), QStringLiteral("bt-secret-42"));
    EXPECT_FALSE(traceText().contains(QStringLiteral("pw-secret-0815")));
}

TEST_F(SettingsFixture, ClearPasswordInFileIsReadAndLeftOutAtNextSave)
{
    installFixture(QStringLiteral("clear-password.kdcfg"));
    auto config = makeConfig();
    ASSERT_TRUE(config->IOerrorMsg().isEmpty()) << config->IOerrorMsg().toStdString();
    EXPECT_EQ(config->Login(), QStringLiteral("alice"));
    EXPECT_EQ(config->LogFileMax(), 10);
    EXPECT_EQ(config->ZoomFactor(), 120.0f);
    // The store isn't ready yet, so this value can only come from the file.
    EXPECT_EQ(config->Password(), QStringLiteral("clear-pw-4711"));
    // Created before the application object in real start-up: the file is
    // already rewritten without the password, the store takes it once ready.
    EXPECT_FALSE(readAll(filePath).contains("clear-pw-4711"));
    // Hands over the password that was held in memory since the file was read; no Save is needed
    // for it.
    config->CredentialStoreReady();
    EXPECT_EQ(store->values.value(QStringLiteral("Password")), QStringLiteral("clear-pw-4711"));
    EXPECT_EQ(config->Password(), QStringLiteral("clear-pw-4711"));
    EXPECT_FALSE(traceText().contains(QStringLiteral("clear-pw-4711")));
}

// The connection saves the settings on its worker; the store answers on the
// main thread only. The password still reaches it, by itself or at the next
// save of the main thread, though the file no longer shows a change.
TEST_F(SettingsFixture, PasswordSavedFromABackgroundTaskReachesTheStore)
{
    for (const bool mainThreadSavesNext : {false, true}) {
        SCOPED_TRACE(mainThreadSavesNext ? "then a main-thread save" : "then the event loop");
        // The store outlives the pass, so without this the second pass could succeed on the value
        // left by the first.
        store->values.clear();
        auto config = makeConfig();
        config->CredentialStoreReady();
        config->SetLogin(QStringLiteral("alice"));
        config->SetPassword(QStringLiteral("pw-from-worker"));
        std::thread worker([&]() { config->Save(); });
        // Joining first means that the checks below see a finished Save and don't race with it.
        worker.join();
        // The settings count as saved although the password may still wait for the main thread.
        // The Save below must therefore hand it over even with nothing marked as changed.
        EXPECT_FALSE(config->Dirty());
        EXPECT_FALSE(readAll(filePath).contains("pw-from-worker"));
        if (mainThreadSavesNext)
            config->Save();
        else
            QCoreApplication::processEvents();
        // Either way must be enough alone: the event loop without another Save, or a Save without
        // running the event loop.
        EXPECT_EQ(store->values.value(QStringLiteral("Password")), QStringLiteral("pw-from-worker"));

        auto next = makeConfig();
        next->CredentialStoreReady();
        EXPECT_EQ(next->Login(), QStringLiteral("alice"));
        EXPECT_EQ(next->Password(), QStringLiteral("pw-from-worker"));
    }
}

// The worker sets and saves while the main thread hands the passwords to the
// store and reads them: the last one set is the one the store keeps.
TEST_F(SettingsFixture, PasswordsSavedByAWorkerWhileTheMainThreadHandsThemOver)
{
    auto config = makeConfig();
    config->CredentialStoreReady();
    config->SetLogin(QStringLiteral("alice"));
    // Atomic, because the worker sets it while the main thread polls it.
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        for (int i = 0; i < 40; ++i) {
            config->SetPassword(QStringLiteral("pw-%1").arg(i));
            config->Save();
        }
        done = true;
    });
    // Keeps handing over and reading while the worker sets and saves, so both threads use the
    // password at the same time.
    while (!done) {
        QCoreApplication::processEvents();
        const QString seen = config->Password();
        // Empty is allowed only because the worker may not have set its first password yet; after
        // that a whole value must be seen.
        EXPECT_TRUE(seen.startsWith(QLatin1String("pw-")) || seen.isEmpty()) << seen.toStdString();
    }
    worker.join();
    // The last save may have queued its handover after the loop's final pass, so the events are
    // run once more.
    QCoreApplication::processEvents();
    // The worker counts from 0 to 39, so "pw-39" is the last one set. An older password arriving
    // late would show here.
    EXPECT_EQ(store->values.value(QStringLiteral("Password")), QStringLiteral("pw-39"));
    EXPECT_EQ(config->Password(), QStringLiteral("pw-39"));
}

TEST_F(SettingsFixture, WithoutCredentialStorePasswordStaysInMemoryWithWarning)
{
    // Must come before makeConfig, so that the store is unavailable from the start.
    store->available = false;
    installFixture(QStringLiteral("clear-password.kdcfg"));
    auto config = makeConfig();
    // Still called as in a normal start; with the store unavailable, the passwords have to stay in
    // memory.
    config->CredentialStoreReady();
    config->SetBluetoothDevicePwd(QStringLiteral("bt-pin-9876"));
    config->Save();
    EXPECT_EQ(config->Password(), QStringLiteral("clear-pw-4711"));
    EXPECT_EQ(config->BluetoothDevicePwd(), QStringLiteral("bt-pin-9876"));
    const QByteArray saved = readAll(filePath);
    EXPECT_FALSE(saved.contains("clear-pw-4711"));
    EXPECT_FALSE(saved.contains("bt-pin-9876"));
    const QString trace = traceText();
    // Ties the test to the wording of the warning: a change of that message must be made here too.
    EXPECT_TRUE(trace.contains(QStringLiteral("kept in memory only"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("WARN")));
    // The warning may say that a password is kept in memory, but it must not quote it.
    EXPECT_FALSE(trace.contains(QStringLiteral("clear-pw-4711")));
    EXPECT_FALSE(trace.contains(QStringLiteral("bt-pin-9876")));
}

TEST_F(SettingsFixture, DamagedFileIsReportedAndKeptAside)
{
    installFixture(QStringLiteral("damaged.kdcfg"));
    // Read before TConfig touches the file, as the kept copy is compared with these bytes.
    const QByteArray original = readAll(filePath);
    auto config = makeConfig();
    EXPECT_FALSE(config->IOerrorMsg().isEmpty());
    const QString kept = config->BrokenFileKeptAs();
    // An ASSERT, because the checks below use the name as a path.
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(config->IOerrorMsg().contains(kept));
    EXPECT_EQ(readAll(kept), original);
    // The values read before the failure stay; the next save writes a new
    // file and leaves the damaged one alone.
    EXPECT_EQ(config->Login(), QStringLiteral("bob"));
    // Marked as changed after the failed read, so that the Save below really writes a new file.
    EXPECT_TRUE(config->Dirty());
    config->Save();
    EXPECT_TRUE(QFileInfo::exists(filePath));
    // Compared again after the Save, to show that the new file didn't replace the damaged copy.
    EXPECT_EQ(readAll(kept), original);
    EXPECT_TRUE(readAll(filePath).contains("bob"));
}

TEST_F(SettingsFixture, SettersClampAndMarkChangedOnlyOnChange)
{
    auto config = makeConfig();
    struct Case {
        const char* what;
        std::function<void(TConfig&)> set;
        std::function<bool(TConfig&)> check;
        bool marks;
    };
    // All cases run on one config in this order, and "help add" builds on "help list": "a;b"
    // becomes "a;b;c". Zoom is held between 50 and 150. The log level keeps only its low byte, so
    // 266 becomes 266 - 256 = 10 and -1 becomes 255. "same value" relies on 7 being the default.
    // Where marks is false with a new value, the value changes but doesn't ask for a save.
    const Case cases[] = {
        {"zoom low", [](TConfig& c) { c.SetZoomFactor(10); }, [](TConfig& c) { return c.ZoomFactor() == 50; }, true},
        {"zoom high", [](TConfig& c) { c.SetZoomFactor(500); }, [](TConfig& c) { return c.ZoomFactor() == 150; }, true},
        {"thumbs", [](TConfig& c) { c.SetThumbnailsFactor(1000); }, [](TConfig& c) { return c.ThumbnailsFactor() == 400; }, true},
        {"level byte", [](TConfig& c) { c.SetLogFileLevel(266); }, [](TConfig& c) { return c.LogFileLevel() == 10; }, true},
        {"level -1", [](TConfig& c) { c.SetLogFileLevel(-1); }, [](TConfig& c) { return c.LogFileLevel() == 255; }, true},
        {"same value", [](TConfig& c) { c.SetLogFileMax(7); }, [](TConfig& c) { return c.LogFileMax() == 7; }, false},
        {"shop code", [](TConfig& c) { c.SetActivationKey(QStringLiteral("JP1234")); }, [](TConfig& c) { return c.ActivationKey() == QLatin1String("JP1234"); }, true},
        {"kiosk path", [](TConfig& c) { c.SetKioskOffLinePath(QStringLiteral("/x")); }, [](TConfig& c) { return c.KioskOffLinePath() == QLatin1String("/x"); }, false},
        {"update flag", [](TConfig& c) { c.SetUpdateAppOnLoad(true); }, [](TConfig& c) { return c.UpdateAppOnLoad(); }, false},
        {"help list", [](TConfig& c) { c.SetPopupHelpOpened(QStringLiteral("a;b")); }, [](TConfig& c) { return c.PopupHelpOpenedList() == QStringList{"a", "b"}; }, false},
        {"help add", [](TConfig& c) { c.popupHelpOpenedListAdd(QStringLiteral("c")); }, [](TConfig& c) { return c.PopupHelpOpened() == QLatin1String("a;b;c"); }, true},
    };
    for (const Case& c : cases) {
        // Clears the mark left by the case before, so that Dirty() below speaks for this case
        // alone.
        config->Save();
        ASSERT_FALSE(config->Dirty());
        c.set(*config);
        EXPECT_TRUE(c.check(*config)) << c.what;
        EXPECT_EQ(config->Dirty(), c.marks) << c.what;
    }
    // What was stored reads back the same.
    config->SetKDuseMode(TKDUseMode::Kiosk);
    config->SetBluetoothMode(TBluetoothMode::BluetoothDisabled);
    config->SetLumadexCoeff(1.25);
    config->Save();
    auto again = makeConfig();
    EXPECT_EQ(again->KDuseMode(), TKDUseMode::Kiosk);
    EXPECT_EQ(again->BluetoothMode(), TBluetoothMode::BluetoothDisabled);
    // 1.25 is exact in binary, so it can be compared for equality after its way through the file.
    EXPECT_EQ(again->LumadexCoeff(), 1.25);
    // The values from here on come from the loop above: 150 from "zoom high", 255 from "level -1",
    // which ran last for their settings.
    EXPECT_EQ(again->ZoomFactor(), 150.0f);
    EXPECT_EQ(again->LogFileLevel(), 255);
    EXPECT_EQ(again->ActivationKey(), QStringLiteral("JP1234"));
    EXPECT_EQ(again->PopupHelpOpened(), QStringLiteral("a;b;c"));
    EXPECT_EQ(again->SupportLogin(), config->SupportLogin());
}

TEST_F(SettingsFixture, CacheFileNamesAndRefusedNames)
{
    auto config = makeConfig();
    const QString cache = config->CalcCachePath();
    // The last two arguments appear in the name in reverse order: 150, 100 gives "100-150".
    EXPECT_EQ(config->GetShopTplInfoPath(12, 150, 100), cache + QStringLiteral("/ShopTplInfo-12-100-150.kdinf"));
    // Small negative numbers are special: -2 gives "CM" and -1 gives "*". -3 is accepted further
    // down, while 1, 0 and -4 are refused.
    EXPECT_EQ(config->GetShopTplInfoPath(-2, 0, 0), cache + QStringLiteral("/ShopTplInfo-CM.kdinf"));
    EXPECT_EQ(config->GetShopTplInfoPath(-1, 0, 0), cache + QStringLiteral("/ShopTplInfo-*.kdinf"));
    for (int bad : {1, 0, -4})
        EXPECT_THROW(config->GetShopTplInfoPath(bad, 0, 0), EappBase) << bad;
    EXPECT_EQ(config->CalcFilePricePath(QStringLiteral("abc.xml")),
              config->CalcInternalResPath() + QStringLiteral("/price-file-abc.xml"));
    // Names that could lead out of their folder, by separators or "..", throw instead of giving a
    // path.
    EXPECT_THROW(config->CalcFilePricePath(QStringLiteral("a/../../../x")), EappBase);
    EXPECT_THROW(config->CalcCacheScrapFilePath(QStringLiteral("..")), EappBase);
    EXPECT_THROW(config->CalcCacheScrapFilePath(QStringLiteral("../x")), EappBase);
    EXPECT_EQ(config->CalcOrderArchivePath(), folders.persist + QStringLiteral("/Order Archive"));
    EXPECT_EQ(config->CalcKioskOffLinePath(), folders.temp + QStringLiteral("/KioskOffLine"));

    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The folder must exist by then, as open doesn't create it.
    QFile(config->GetShopTplInfoPath(12, 0, 0)).open(QIODevice::WriteOnly);
    QFile(config->GetShopTplInfoPath(-3, 10, 20)).open(QIODevice::WriteOnly);
    // The name has "InfoTpl" where the others have "TplInfo", so it is neither listed nor cleaned.
    QFile(cache + QStringLiteral("/ShopInfoTpl.kdinf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(config->GetShopTplInfoFiles().size(), 2);
    config->CleanShopTplInfoFiles();
    EXPECT_TRUE(config->GetShopTplInfoFiles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/ShopInfoTpl.kdinf")));
}

TEST_F(SettingsFixture, FirstStartOfVersionCleansMarkersAndResourceCopiesOnce)
{
    auto config = makeConfig();
    const QString cache = config->CalcCachePath();
    // Two markers of another version, a resource copy, and a plain .xml file that differs from it
    // only in the ending and must stay.
    for (const char* name : {"0.9.vers", "0.9.crash2.vers", "langapp_fr.xmlres", "langapp_fr.xml"})
        QFile(cache + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    EXPECT_TRUE(config->DoOpOnFirstAppVersionBoot());
    const QStringList left = QDir(cache).entryList(QDir::Files);
    // The marker of the running version remains, and by it the next call can tell that the work is
    // done.
    EXPECT_TRUE(left.contains(TConfig::AppVersion() + QStringLiteral(".vers")));
    EXPECT_TRUE(left.contains(QStringLiteral("langapp_fr.xml")));
    EXPECT_FALSE(left.contains(QStringLiteral("0.9.vers")));
    EXPECT_FALSE(left.contains(QStringLiteral("0.9.crash2.vers")));
    EXPECT_FALSE(left.contains(QStringLiteral("langapp_fr.xmlres")));

    // Placed after the first call: the second one returns false and must leave even a file of the
    // kind it removed before.
    QFile(cache + QStringLiteral("/langapp_de.xmlres")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(config->DoOpOnFirstAppVersionBoot());
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/langapp_de.xmlres")));

    // The hard-crash marker: placed by the first question, gone at the end.
    EXPECT_FALSE(config->IsHardCrashDetected());
    EXPECT_TRUE(QFileInfo::exists(config->HardCrashFilePath()));
    EXPECT_TRUE(config->IsHardCrashDetected());
    config->HardCrashDetectionEnd();
    EXPECT_FALSE(QFileInfo::exists(config->HardCrashFilePath()));
}
