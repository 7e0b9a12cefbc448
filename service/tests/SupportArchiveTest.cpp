// The support archive: its exact entries (listed from the ZIP itself), the
// settings copy without any password, the copy to a drive and the upload to
// the demo shop's transfer page, and the choice of the upload server.
#include "NetHttpDemoShop.h"

#include "service/net/NetTransfer.h"
#include "service/support/SupportArchive.h"

#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "service/catalog/ShopCommonInfo.h"
#include "foundation/trace/LogFile.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "interfaces/records/Photographe2.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <memory>

namespace {

// Entry names in archive order, with their bytes and compression method.
struct TZipEntry {
    QString name;
    QByteArray bytes;
    int method = -1;
};

// Reads the entries into memory in index order, which the tests compare as the archive's order. An
// archive that cannot be opened gives a recorded failure and an empty list; ASSERT cannot be used
// here because it returns without a value.
std::vector<TZipEntry> readZip(const QString& path)
{
    std::vector<TZipEntry> entries;
    int error = 0;
    // ZIP_CHECKCONS makes libzip reject an archive whose headers contradict each other, so opening
    // it is already part of the test.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(zip, nullptr) << "cannot open " << path.toStdString() << " (" << error << ")";
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        // The buffer gets the uncompressed size from the entry's statistics, so one zip_fread()
        // fills it; a shorter read fails the check below.
        TZipEntry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), 0),
                        int(stat.comp_method)};
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(file, entry.bytes.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        entries.push_back(entry);
    }
    zip_close(zip);
    return entries;
}

QStringList names(const std::vector<TZipEntry>& entries)
{
    QStringList result;
    for (const TZipEntry& entry : entries)
        result << entry.name;
    return result;
}

// Creates missing parent folders first. A failed open ends this helper alone: the ASSERT returns
// from here, and the calling test goes on with the failure recorded. The file is closed when the
// local goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A catalogue cache as the application keeps it: an XML document, scrambled.
QByteArray scrambledDoc(const QByteArray& body)
{
    // The body goes between the root tags as it is, so it must be well-formed XML. Scrambling is
    // an XOR with the key, so the same call with the same key turns the stored bytes back, which
    // the tests use to look inside cache entries.
    return TAppTools::CryptXOR("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>" + body
                                   + "</XmlSerializerV1_0>\n",
                               TAppTools::ScrambleKey());
}

// The seven values that settingsWithSecrets() plants. A secret added there needs its value here,
// or the search through the archive does not look for it.
const char* const kSecrets[] = {"clear-pw-4711", "bt-pw-0815", "support-pw-77", "prefix-pw",
                                "suffix-pw", "scramble-key-99", "kiosk-code-1357"};

// A settings file as an older version or a careless hand may leave it:
// every secret in clear.
QByteArray settingsWithSecrets()
{
    // Eleven settings: the seven secrets and four plain ones (ServerUrl, Login, LogFileMax,
    // SupportLogin). The count matters, as a later test requires eleven elements in the archived
    // copy, with the secrets emptied.
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n<Config>\n"
                      "  <Config.ServerUrl type=\"UString\">https://shop.example/JPN/</Config.ServerUrl>\n"
                      "  <Config.Login type=\"UString\">alice</Config.Login>\n"
                      "  <Config.Password type=\"UString\">clear-pw-4711</Config.Password>\n"
                      "  <Config.BluetoothDevicePwd type=\"UString\">bt-pw-0815</Config.BluetoothDevicePwd>\n"
                      "  <Config.LogFileMax type=\"Integer\">10</Config.LogFileMax>\n"
                      "  <Config.ScrambleKey type=\"UString\">scramble-key-99</Config.ScrambleKey>\n"
                      "  <Config.ServicePasswordPrefix type=\"UString\">prefix-pw</Config.ServicePasswordPrefix>\n"
                      "  <Config.ServicePasswordSuffix type=\"UString\">suffix-pw</Config.ServicePasswordSuffix>\n"
                      "  <Config.SupportLogin type=\"UString\">support-team</Config.SupportLogin>\n"
                      "  <Config.SupportPassword type=\"UString\">support-pw-77</Config.SupportPassword>\n"
                      "  <Config.KioskDefaultCode type=\"UString\">kiosk-code-1357</Config.KioskDefaultCode>\n"
                      "</Config>\n</XmlSerializerV1_0>\n");
}

// Each test gets its own temporary directory with a persist, a cache and a temp folder, and a
// TConfig over them. The settings file is there from the start; other files are written by the
// test that needs them, so the expected archive is the settings plus what the test itself wrote.
class SupportArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders.persist = dir.filePath(QStringLiteral("persist"));
        folders.cache = dir.filePath(QStringLiteral("cache"));
        folders.temp = dir.filePath(QStringLiteral("temp"));
        for (const QString& folder : {folders.persist, folders.cache, folders.temp})
            QDir().mkpath(folder);
        settingsPath = QDir(folders.persist).filePath(TConfig::FileName);
        config = std::make_unique<TConfig>(settingsPath, folders, std::make_shared<TMemoryCredentialStore>());
        config->Create();
        // Written after Create(), so this text is what stands on disk whatever Create() did. The
        // config object is not loaded again: the planted secrets reach the archive through the
        // file alone, if at all.
        writeFile(settingsPath, settingsWithSecrets());
    }

    QString tempZips() const
    {
        // The pattern also matches names that go on after .zip, and hidden files are listed too,
        // so a leftover working copy shows up as well as a finished archive. The result is empty
        // when there is none.
        return QDir(folders.temp).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden)
            .join(QLatin1Char(','));
    }

    QTemporaryDir dir;
    TConfigFolders folders;
    QString settingsPath;
    std::unique_ptr<TConfig> config;
};

TEST_F(SupportArchive, EntriesAreExactlyTheExistingFilesInOrder)
{
    const QString logs = config->CalcLogFilePath();
    // The newer log is written first, yet the older one comes first in the expected list, so the
    // order of writing does not decide.
    writeFile(logs + QStringLiteral("/KD-20261217.log"), "INFO today\n");
    writeFile(logs + QStringLiteral("/KD-20261216.log"), "INFO yesterday\n");
    // It lies in the log folder but is no .log file, and is missing from the expected entries.
    // unrelated.kdinf below plays the same part for the cache folder, where a matching extension
    // is not enough.
    writeFile(logs + QStringLiteral("/notes.txt"), "not a log");
    writeFile(config->GetFileOrderBackupPath(), "<order/>");
    const QByteArray bigText(200000, 'c');
    writeFile(config->GetShopInfoCommonPath(), scrambledDoc("<Common>" + bigText + "</Common>"));
    writeFile(config->GetShopInfoProdBookPath(), scrambledDoc("<Book/>"));
    // The file name turns the last two numbers round: 12, 150, 100 becomes ShopTplInfo-12-100-150.
    // The call with -2, 0, 0 below gives ShopTplInfo-CM.
    writeFile(config->GetShopTplInfoPath(12, 150, 100), scrambledDoc("<Tpl>12</Tpl>"));
    writeFile(config->GetShopTplInfoPath(-2, 0, 0), scrambledDoc("<Tpl>CM</Tpl>"));
    writeFile(config->CalcFrontPrintImgWithDateTime(), "jpeg");
    writeFile(config->CalcCachePath() + QStringLiteral("/unrelated.kdinf"), "x");

    const QString archive = TSupportArchive::makeZipFile(*config);
    EXPECT_EQ(QFileInfo(archive).absolutePath(), QFileInfo(config->CalcTempPath()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{12}-[A-Za-z0-9._-]+\\.zip$"))
                    .match(QFileInfo(archive).fileName()).hasMatch());
    const std::vector<TZipEntry> entries = readZip(archive);
    // The list is compared whole, so an extra, a missing or a displaced entry fails alike. The
    // indexes used below, 1 for the newer log and 4 for ShopInfoCommon, rest on this order.
    EXPECT_EQ(names(entries), (QStringList{
                                  QStringLiteral("Logs/KD-20261216.log"),
                                  QStringLiteral("Logs/KD-20261217.log"),
                                  QStringLiteral("Quindra.kdcfg"),
                                  QStringLiteral("Cache/OrderBackup.kdo"),
                                  QStringLiteral("Cache/ShopInfoCommon.kdinf"),
                                  QStringLiteral("Cache/ShopInfoBook.kdinf"),
                                  QStringLiteral("Cache/ShopTplInfo-12-100-150.kdinf"),
                                  QStringLiteral("Cache/ShopTplInfo-CM.kdinf"),
                                  QStringLiteral("internalRes/ImgWithDateTime.jpg"),
                              }));
    for (const TZipEntry& entry : entries)
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name.toStdString();
    EXPECT_EQ(entries[1].bytes, QByteArray("INFO today\n"));
    // The entry is scrambled like the cache on disk, so it is turned back before the search. The
    // 200000 equal characters check that a large entry comes through whole.
    EXPECT_TRUE(TAppTools::CryptXOR(entries[4].bytes, TAppTools::ScrambleKey()).contains(bigText));
    // Only the archive is left in the temporary folder, no working copy.
    EXPECT_EQ(QDir(folders.temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(archive).fileName()});
}

TEST_F(SupportArchive, TheOpenTraceLogIsPackedAndTracingGoesOnAfterwards)
{
    const QString logs = config->CalcLogFilePath();
    TLogFile::GlobalOpen(logs, LOG_DEBUG, 3, QStringLiteral("test"), true);
    infoTrace(QStringLiteral("before the archive"));
    const QString archive = TSupportArchive::makeZipFile(*config);
    infoTrace(QStringLiteral("after the archive"));
    TLogFile::GlobalClose();
    const std::vector<TZipEntry> entries = readZip(archive);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_TRUE(entries[0].name.startsWith(QStringLiteral("Logs/KD-")));
    EXPECT_TRUE(entries[0].bytes.contains("before the archive"));
    EXPECT_FALSE(entries[0].bytes.contains("after the archive"));
    QByteArray traced;
    // The log files are read together, because the later trace may be in the same file as the
    // first one or in a new one.
    for (const QString& name : QDir(logs).entryList({QStringLiteral("*.log")}, QDir::Files))
        traced += readFile(QDir(logs).filePath(name));
    EXPECT_TRUE(traced.contains("after the archive"));
}

TEST_F(SupportArchive, NoPasswordReachesTheArchive)
{
    const QString archive = TSupportArchive::makeZipFile(*config);
    const std::vector<TZipEntry> entries = readZip(archive);
    ASSERT_EQ(names(entries), QStringList{QStringLiteral("Quindra.kdcfg")});
    QByteArray all;
    for (const TZipEntry& entry : entries)
        all += entry.bytes;
    for (const char* secret : kSecrets)
        EXPECT_FALSE(all.contains(secret)) << secret;

    // The rest of the settings stands as it was, elements included.
    auto doc = TvyxDOMDocument::Create();
    ASSERT_TRUE(doc->loadFromBytes(entries[0].bytes));
    std::map<QString, QString> values;
    auto root = doc->get_documentElement();
    // Walks from the root over Config to the settings and maps each element's name to its text.
    // The casts skip nodes that are not elements, such as the line breaks between the tags.
    for (const TvyxNodeRef& node : root->children()) {
        auto* config = dynamic_cast<TvyxDOMElement*>(node.get());
        if (!config)
            continue;
        for (const TvyxNodeRef& setting : config->children()) {
            auto* element = dynamic_cast<TvyxDOMElement*>(setting.get());
            if (!element)
                continue;
            QString text;
            // The text is gathered from the child nodes; an element without children still enters
            // the map, with an empty string.
            for (const TvyxNodeRef& part : element->children())
                text += part->get_nodeValue();
            values[element->nodeName()] = text;
        }
    }
    // Must stand before the look-ups: operator[] of std::map inserts a missing name with an empty
    // value, so a setting dropped from the file would pass the check for empty text below. Eleven
    // shows that the elements of the secrets are kept and just emptied.
    EXPECT_EQ(values.size(), 11u);
    EXPECT_EQ(values[QStringLiteral("Config.Login")], QStringLiteral("alice"));
    EXPECT_EQ(values[QStringLiteral("Config.SupportLogin")], QStringLiteral("support-team"));
    EXPECT_EQ(values[QStringLiteral("Config.LogFileMax")], QStringLiteral("10"));
    for (const char* name : {"Config.Password", "Config.BluetoothDevicePwd", "Config.SupportPassword",
                             "Config.ScrambleKey", "Config.ServicePasswordPrefix",
                             "Config.KioskDefaultCode"})
        EXPECT_EQ(values[QString::fromLatin1(name)], QString()) << name;

    // The copy still reads as settings.
    const QString copyPath = dir.filePath(QStringLiteral("copy/Quindra.kdcfg"));
    writeFile(copyPath, entries[0].bytes);
    TConfig copy(copyPath, folders, std::make_shared<TMemoryCredentialStore>());
    copy.Load();
    EXPECT_TRUE(copy.IOerrorMsg().isEmpty()) << copy.IOerrorMsg().toStdString();
    EXPECT_EQ(copy.Login(), QStringLiteral("alice"));
    EXPECT_EQ(copy.LogFileMax(), 10);
    EXPECT_EQ(copy.SupportPassword(), QString());

    // A settings file that cannot be read is left out, never sent as it stands.
    QFile::remove(archive);
    // The closing Config tag is missing, so the text cannot be parsed and its secrets cannot be
    // told from the rest; the whole file stays out.
    writeFile(settingsPath, "<Config><Config.Password>clear-pw-4711</Config.Password>");
    writeFile(config->GetShopInfoBootPath(), scrambledDoc("<Boot/>"));
    // The first archive was removed before this: names count in seconds, so a second run within
    // the same second could get the same name, and an existing file makes packing fail.
    const QString second = TSupportArchive::makeZipFile(*config);
    EXPECT_EQ(names(readZip(second)), QStringList{QStringLiteral("Cache/ShopInfoBoot.kdinf")});
}

TEST_F(SupportArchive, NoSecretOfTheShopReachesTheArchiveFromTheCatalogueCaches)
{
    // The shop record as the catalogue keeps it, with every secret planted.
    const std::map<QString, QString> planted = {
        {"PasswordFtp", "ftp-pw-31"},          {"PasswordFtpForUpdate", "upd-pw-32"},
        {"PasswordForImprimanteBorne", "dp-code-8642"}, {"FacebookAppSecret", "app-secret-33"},
        {"PaymentParam1", "pay-param-34"},      {"PaymentParam2", "pay-param-35"},
        {"PaymentParam3", "pay-param-36"},      {"PasswordPayPalAPI", "paypal-pw-37"},
        {"SignaturePayPalAPI", "paypal-sig-38"}, {"Password", "shop-pw-39"}};
    {
        TShopCommonInfo common;
        auto* shop = new Photographe2;
        shop->SetRaisonSociale(QStringLiteral("Photo Corner"));
        shop->SetServeurFtpOrHttp(QStringLiteral("https://transfer.shop.example/"));
        shop->SetLoginFtp(QStringLiteral("shop-login"));
        // setProperty() returns false for a name the class does not declare and then just adds a
        // dynamic property. The ASSERT catches that; otherwise a misspelt secret would be missing
        // from the cache and its check would pass for nothing.
        for (const auto& [name, value] : planted)
            ASSERT_TRUE(shop->setProperty(name.toLatin1().constData(), value)) << name.toStdString();
        common.SetPhotographer(shop);
        common.SetDirty();
        common.Save(config.get());
    }
    // The same secret in a template cache, and a cache that cannot be read.
    writeFile(config->GetShopTplInfoPath(12, 150, 100),
              scrambledDoc("<Tpl><Tpl.PasswordFtp>ftp-pw-31</Tpl.PasswordFtp></Tpl>"));
    // Neither scrambled nor XML, so its content cannot be redacted. It is missing from the
    // expected entries: such a cache is left out whole.
    writeFile(config->GetShopInfoProdBookPath(), "PasswordFtp=ftp-pw-31");

    const std::vector<TZipEntry> entries = readZip(TSupportArchive::makeZipFile(*config));
    EXPECT_EQ(names(entries), (QStringList{QStringLiteral("Quindra.kdcfg"), QStringLiteral("Cache/ShopInfoCommon.kdinf"),
                                           QStringLiteral("Cache/ShopTplInfo-12-100-150.kdinf")}));
    QByteArray unscrambled;
    // Each entry is searched as stored and again after the XOR, because the settings are plain in
    // the archive and the caches scrambled. Whichever way an entry is stored, its readable text is
    // among the bytes searched.
    for (const TZipEntry& entry : entries)
        unscrambled += entry.bytes + TAppTools::CryptXOR(entry.bytes, TAppTools::ScrambleKey());
    for (const auto& [name, value] : planted)
        EXPECT_FALSE(unscrambled.contains(value.toUtf8())) << name.toStdString();
    // Shows that the search above went over readable text: bytes that were not turned back
    // properly would show no secret either.
    EXPECT_TRUE(unscrambled.contains("Photo Corner"));

    // The redacted cache still reads as the catalogue, its secrets empty.
    writeFile(config->GetShopInfoCommonPath(), entries[1].bytes);
    // The archived copy has just replaced the cache, so it is read by the same code as an ordinary
    // one.
    std::unique_ptr<TShopCommonInfo> copy = TShopCommonInfo::TryLoadCreate(config.get());
    ASSERT_TRUE(copy && copy->Photographer());
    EXPECT_EQ(copy->Photographer()->RaisonSociale(), QStringLiteral("Photo Corner"));
    EXPECT_EQ(copy->Photographer()->LoginFtp(), QStringLiteral("shop-login"));
    EXPECT_EQ(copy->Photographer()->PasswordFtp(), QString());
    EXPECT_EQ(copy->Photographer()->PaymentParam1(), QString());

    // What the popup says is sent stays true.
    EXPECT_TRUE(TSupportArchive::ContentDescription().contains(QStringLiteral("without its passwords")));
}

TEST_F(SupportArchive, FailureLeavesTheFolderAsItWas)
{
    writeFile(config->GetShopInfoBootPath(), scrambledDoc("<Boot/>"));
    // The name is passed in and already taken by another file, so the collision does not depend on
    // the clock. The failure must leave that file's bytes alone and no partial archive beside it.
    const QString name = TSupportArchive::ArchiveName(QDateTime::currentDateTime());
    const QString existing = QDir(folders.temp).filePath(name);
    writeFile(existing, "someone else's file");
    EXPECT_THROW(TSupportArchive::makeZipFile(TSupportArchiveSources::FromConfig(*config),
                                              folders.temp, name),
                 ESystem);
    EXPECT_EQ(readFile(existing), QByteArray("someone else's file"));
    EXPECT_EQ(tempZips(), name);
}

TEST_F(SupportArchive, CopyToADrive)
{
    writeFile(config->GetShopInfoBootPath(), scrambledDoc("<Boot/>"));
    const QString drive = dir.filePath(QStringLiteral("drive"));
    QDir().mkpath(drive);
    QStringList statuses;
    const TSupportArchiveResult result = TSupportArchive::ZipToFolder(
        *config, drive, [&](const QString& text) { statuses << text; });
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Generating zip file..."),
                                     QStringLiteral("Copying zip file to key...")}));
    EXPECT_EQ(QFileInfo(result.path).absolutePath(), QFileInfo(drive).absoluteFilePath());
    EXPECT_EQ(result.message, QStringLiteral("A zip backup was successfully created at path : \n")
                                  + result.path);
    EXPECT_EQ(names(readZip(result.path)),
              (QStringList{QStringLiteral("Quindra.kdcfg"), QStringLiteral("Cache/ShopInfoBoot.kdinf")}));
    EXPECT_EQ(tempZips(), QString());  // the temporary archive is gone

    try {
        // No folder chosen is told apart from a drive that fails: the first gives a request to
        // select one, the second a general message with the cause as inner exception.
        TSupportArchive::ZipToFolder(*config, QString());
        ADD_FAILURE() << "no exception";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Please select a drive"));
    }
    // A drive that cannot take it: the failure names the media, the cause is kept.
    try {
        TSupportArchive::ZipToFolder(*config, dir.filePath(QStringLiteral("no-such-drive")));
        ADD_FAILURE() << "no exception";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The ZIP creation has failed on your media"));
        EXPECT_TRUE(e.InnerException());
    }
    // The temporary archive is removed when the copy fails too, not just after success.
    EXPECT_EQ(tempZips(), QString());
}

TEST_F(SupportArchive, UploadToTheTransferServer)
{
    TDemoShopProcess shop;
    ASSERT_TRUE(shop.Error().isEmpty()) << shop.Error().toStdString();
    writeFile(config->GetShopInfoBootPath(), scrambledDoc("<Boot/>"));
    // The server text carries host, port and page but no protocol, which goes in as an argument of
    // its own.
    const QString server = QStringLiteral("127.0.0.1:") + QString::number(shop.Port())
        + QStringLiteral("/sub/FileTransfer.aspx");
    TNetTransfer client(QStringLiteral("http"), server, QStringLiteral("lumiere-upload"),
                        QStringLiteral("demo-transfer-pass"));
    qint64 sent = 0;
    client.fProgressEvent = [&](TNetTransfer* sender) { sent = qMax(sent, sender->fBytesTransfered); };
    QStringList statuses;
    const TSupportArchiveResult result = TSupportArchive::ZipToServer(
        *config, client, [&](const QString& text) { statuses << text; });
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Generating zip file..."),
                                     QStringLiteral("Transfering zip file to server...")}));
    EXPECT_TRUE(result.path.startsWith(QStringLiteral("QDR zips/")));
    // "QDR zips/" is nine characters long, so mid(9) leaves the bare file name, used for the
    // expected message and for finding the stored file.
    const QString name = result.path.mid(9);
    EXPECT_EQ(result.message, QStringLiteral("A zip backup was successfully transfered on server : \n")
                                  + QStringLiteral("127.0.0.1:") + QString::number(shop.Port())
                                  + QStringLiteral("/sub\nFile name: ") + name);
    const QString stored = shop.DataDir() + QStringLiteral("/transfer/QDR zips/") + name;
    EXPECT_EQ(names(readZip(stored)),
              (QStringList{QStringLiteral("Quindra.kdcfg"), QStringLiteral("Cache/ShopInfoBoot.kdinf")}));
    EXPECT_GT(sent, 0);
    EXPECT_EQ(tempZips(), QString());

    TNetTransfer refused(QStringLiteral("http"), server, QStringLiteral("lumiere-upload"),
                         QStringLiteral("wrong"));
    try {
        TSupportArchive::ZipToServer(*config, refused);
        ADD_FAILURE() << "no exception";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The ZIP transfer has failed on server  : \n127.0.0.1:")
                                   + QString::number(shop.Port()) + QStringLiteral("/sub"));
        try {
            // The inner exception is held as a std::exception_ptr, whose type is found by throwing
            // it again. Anything but ENetTransferHttp leaves the test body and is reported as a
            // failure.
            std::rethrow_exception(e.InnerException());
        } catch (const ENetTransferHttp& inner) {
            EXPECT_EQ(inner.StatusCode(), 403);
        }
    }
    EXPECT_EQ(tempZips(), QString());
}

// The order of preference is update server, order server, support endpoint. The support account
// also acts as a switch for the upload: without its login or password there is no target, even
// when the shop has a server of its own.
TEST(SupportArchiveTarget, UploadServerChoice)
{
    Photographe2 shop;
    const QString host = QStringLiteral("support.example");
    const QString login = QStringLiteral("support-team");
    const QString password = QStringLiteral("support-pw");

    // Without a support account no upload is offered, whatever the shop has.
    shop.SetServeurFtpOrHttp(QStringLiteral("orders.example"));
    EXPECT_FALSE(TSupportArchive::TransferTarget(&shop, host, QString(), password));
    EXPECT_FALSE(TSupportArchive::TransferTarget(&shop, host, login, QString()));
    EXPECT_FALSE(TSupportArchive::TransferTarget(nullptr, host, QString(), QString()));

    // No shop server: the support endpoint with the support account.
    auto target = TSupportArchive::TransferTarget(nullptr, host, login, password);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->proto, QStringLiteral("https"));
    // The support host is completed with the folder and the page, while a shop's server is taken
    // as it is written, as "orders.example" below shows.
    EXPECT_EQ(target->server, QStringLiteral("support.example/JPN/FileTransfer.aspx"));
    EXPECT_EQ(target->login, login);
    EXPECT_EQ(target->password, password);
    EXPECT_FALSE(TSupportArchive::TransferTarget(nullptr, QString(), login, password));

    // The shop's order server, and its update server before it.
    shop.SetProtoFtp(QStringLiteral("HTTPS"));
    shop.SetLoginFtp(QStringLiteral("orders"));
    shop.SetPasswordFtp(QStringLiteral("orders-pw"));
    target = TSupportArchive::TransferTarget(&shop, host, login, password);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->server, QStringLiteral("orders.example"));
    EXPECT_EQ(target->login, QStringLiteral("orders"));
    // The order server stays set, so this shows precedence and not just a replacement. Login and
    // password have to come from the same server as the name.
    shop.SetServeurFtpForUpdate(QStringLiteral("updates.example"));
    shop.SetProtoFtpForUpdate(QStringLiteral("https"));
    shop.SetLoginFtpForUpdate(QStringLiteral("updates"));
    shop.SetPasswordFtpForUpdate(QStringLiteral("updates-pw"));
    target = TSupportArchive::TransferTarget(&shop, host, login, password);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->server, QStringLiteral("updates.example"));
    EXPECT_EQ(target->password, QStringLiteral("updates-pw"));

    // The support endpoint's folder is what messages name.
    TNetTransfer support(target->proto, host + QStringLiteral("/JPN/FileTransfer.aspx"), login, password);
    EXPECT_EQ(support.GetServerInfoStr(), QStringLiteral("support.example/JPN"));
}

TEST(SupportArchiveNames, ArchiveNameAndComputerName)
{
    // Each part has two digits with leading zeros: 7 March 2026, 09:05:04 gives 260307090504, so
    // within a century the names sort by time.
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    const QString name = TSupportArchive::ArchiveName(when);
    EXPECT_TRUE(name.startsWith(QStringLiteral("260307090504-"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".zip")));
    const QString computer = TSupportArchive::ComputerName();
    EXPECT_FALSE(computer.isEmpty());
    // The computer name becomes part of a file name, which limits it to letters, digits, dots,
    // underscores and dashes, with no dot at the start.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$")).match(computer).hasMatch());
    // A secret is recognised with and without a class prefix such as "Config." or "TConfig.".
    // ScrambleKey and KioskDefaultCode count as well, although their names do not speak of a
    // password.
    for (const char* secret : {"Password", "BluetoothDevicePwd", "Config.SupportPassword",
                               "TConfig.ScrambleKey", "Config.KioskDefaultCode", "PasswordFtp"})
        EXPECT_TRUE(TSupportArchive::IsSecretSetting(QString::fromLatin1(secret))) << secret;
    // SupportLogin stays plain although SupportPassword is a secret: logins and the server address
    // remain readable in the archived settings.
    for (const char* plain : {"Config.Login", "Config.SupportLogin", "Config.ServerUrl", "Config.LogFileMax"})
        EXPECT_FALSE(TSupportArchive::IsSecretSetting(QString::fromLatin1(plain))) << plain;
}

} // namespace
