/*
 * Checks password storage in the desktop keyring, first through TKeychainCredentialStore directly
 * and then through TConfig sitting on top of it. Each case runs with the session mode "keyring" or
 * "none", so that both a working secret service and its absence are covered. The TConfig cases
 * build their folders with foldersIn and read the written file back with fileBytes, to show that
 * the password reaches neither the settings file nor the log. In those cases CredentialStoreReady
 * comes after Create and before a password is set or read.
 */
#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "foundation/trace/LogFile.h"
#include "KeyringSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Result = ICredentialStore::Result;

TEST(SettingsKeychain, RoundTripAgainstGnomeKeyring)
{
    QUINDRA_RUN_IN_KEYRING_SESSION("keyring");
    TKeychainCredentialStore store(QStringLiteral("Quindra test"));
    QString value, error;
    // The entry must be absent at the start, otherwise the later reads could be answered by a
    // value left from before.
    EXPECT_EQ(store.Read(QStringLiteral("Password"), value, error), Result::NotFound) << error.toStdString();

    // The é makes the round trip cover a character outside ASCII, so a store that narrows the text
    // would fail the comparison below.
    ASSERT_EQ(store.Write(QStringLiteral("Password"), QStringLiteral("s3cr\u00e9t"), error), Result::Ok)
        << error.toStdString();
    ASSERT_EQ(store.Read(QStringLiteral("Password"), value, error), Result::Ok) << error.toStdString();
    EXPECT_EQ(value, QStringLiteral("s3cr\u00e9t"));

    // A second write under the same name has to replace the first value, not fail or sit beside
    // it.
    ASSERT_EQ(store.Write(QStringLiteral("Password"), QStringLiteral("other"), error), Result::Ok);
    ASSERT_EQ(store.Read(QStringLiteral("Password"), value, error), Result::Ok);
    EXPECT_EQ(value, QStringLiteral("other"));

    EXPECT_EQ(store.Remove(QStringLiteral("Password"), error), Result::Ok);
    EXPECT_EQ(store.Read(QStringLiteral("Password"), value, error), Result::NotFound);
    // value still held "other" from the read before, so this proves that a failed read clears the
    // caller's string.
    EXPECT_TRUE(value.isEmpty());
    // Removing what is not there is no failure.
    EXPECT_EQ(store.Remove(QStringLiteral("Password"), error), Result::Ok);
}

TEST(SettingsKeychain, NoSecretServiceAnswersUnavailable)
{
    QUINDRA_RUN_IN_KEYRING_SESSION("none");
    TKeychainCredentialStore store(QStringLiteral("Quindra test"), 5000);
    QString value, error;
    EXPECT_EQ(store.Write(QStringLiteral("Password"), QStringLiteral("s3cret"), error), Result::Unavailable);
    EXPECT_FALSE(error.isEmpty());
    // Error texts may end up in logs or messages, so the secret must not be quoted in them.
    EXPECT_FALSE(error.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(store.Read(QStringLiteral("Password"), value, error), Result::Unavailable);
    EXPECT_TRUE(value.isEmpty());
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TConfigFolders foldersIn(const QTemporaryDir& dir)
{
    TConfigFolders folders;
    folders.persist = dir.filePath(QStringLiteral("data"));
    folders.cache = dir.filePath(QStringLiteral("cache"));
    folders.temp = dir.filePath(QStringLiteral("cache/tmp"));
    // Only the persist folder is created here, because the settings file is written straight into
    // it.
    QDir().mkpath(folders.persist);
    return folders;
}

} // namespace

TEST(SettingsKeychain, SettingsPasswordsLiveInGnomeKeyring)
{
    QUINDRA_RUN_IN_KEYRING_SESSION("keyring");
    QTemporaryDir dir;
    const TConfigFolders folders = foldersIn(dir);
    const QString file = folders.persist + QStringLiteral("/Quindra.kdcfg");
    auto store = std::make_shared<TKeychainCredentialStore>(QStringLiteral("Quindra test"));
    {
        // The inner scope destroys this TConfig before the second one is built, so the password
        // read later cannot come from the first object's memory.
        TConfig config(file, folders, store);
        config.Create();
        config.CredentialStoreReady();
        config.SetPassword(QStringLiteral("kr-pass-1234"));
        config.Save();
    }
    EXPECT_FALSE(fileBytes(file).contains("kr-pass-1234"));
    TConfig again(file, folders, store);
    again.Create();
    again.CredentialStoreReady();
    EXPECT_EQ(again.Password(), QStringLiteral("kr-pass-1234"));
    // Setting an empty password and saving removes the keyring entry, which the NotFound below
    // confirms.
    again.SetPassword(QString());
    again.Save();
    QString value, error;
    EXPECT_EQ(store->Read(QStringLiteral("Password"), value, error), Result::NotFound);
}

TEST(SettingsKeychain, NoSecretServiceKeepsPasswordInMemoryOnly)
{
    QUINDRA_RUN_IN_KEYRING_SESSION("none");
    QTemporaryDir dir;
    const TConfigFolders folders = foldersIn(dir);
    const QString file = folders.persist + QStringLiteral("/Quindra.kdcfg");
    TLogFile::GlobalOpen(dir.filePath(QStringLiteral("logs")), LOG_DEBUG, 3, QStringLiteral("test"), true);
    TConfig config(file, folders, std::make_shared<TKeychainCredentialStore>(QStringLiteral("Quindra test"), 5000));
    config.Create();
    config.CredentialStoreReady();
    config.SetPassword(QStringLiteral("nobus-pass-77"));
    config.Save();
    // The log is closed before its files are read, so that the trace searched below is complete.
    TLogFile::GlobalClose();
    EXPECT_EQ(config.Password(), QStringLiteral("nobus-pass-77"));
    EXPECT_FALSE(fileBytes(file).contains("nobus-pass-77"));
    QString trace;
    for (const QFileInfo& info : QDir(dir.filePath(QStringLiteral("logs"))).entryInfoList(QDir::Files))
        trace += QString::fromUtf8(fileBytes(info.absoluteFilePath()));
    EXPECT_TRUE(trace.contains(QStringLiteral("kept in memory only"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("nobus-pass-77")));
}
