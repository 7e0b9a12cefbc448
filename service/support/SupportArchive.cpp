/*
 * Packs logs, settings, caches and pictures into one ZIP in the temporary folder, then copies it
 * to a drive or uploads it. ZipToFolder and ZipToServer both go through deliverArchive, which
 * builds the archive, runs the delivery step it was given and removes the temporary file. The
 * settings and the catalogue caches are parsed and emptied of their secret elements in memory
 * before packing; other files go in unchanged. libzip reads its sources only while the archive is
 * being closed, so the staged logs and the buffers must last until then.
 */
#include "service/support/SupportArchive.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "interfaces/records/Photographe2.h"
#include "service/net/NetTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <exception>
#include <functional>
#include <list>

// Ends with the slash because ZipToServer appends the archive's name directly.
const QString TSupportArchive::ServerFolder = QStringLiteral("QDR zips/");

namespace {

// An empty folder would give "/name", a path at the root of the disk; ZipToFolder refuses an empty
// one before it gets here.
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Empties the text of every secret element below (and including) node.
void redact(const TvyxNodeRef& node)
{
    // Text and other nodes that are not elements end the recursion here.
    auto* element = dynamic_cast<TvyxDOMElement*>(node.get());
    if (!element)
        return;
    // The element itself stays, so the archive still shows that the setting exists. Everything
    // below it goes, nested elements included, which is why the recursion stops here.
    if (TSupportArchive::IsSecretSetting(element->nodeName())) {
        element->clearChildren();
        return;
    }
    for (const TvyxNodeRef& child : element->children())
        redact(child);
}

// One open archive; discarded (nothing written) unless closed.
class TZipWriter {
public:
    explicit TZipWriter(const QString& path) : fPath(path)
    {
        int error = 0;
        // ZIP_EXCL makes the opening fail when the file already exists, so entries are never added
        // to an older archive.
        fZip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
        if (!fZip) {
            // Without an open archive there is no handle to ask for the error text, so the code is
            // turned into text through a temporary zip_error_t. The text belongs to that record
            // and is copied before zip_error_fini frees it.
            zip_error_t info;
            zip_error_init_with_code(&info, error);
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&info));
            zip_error_fini(&info);
            throw ESystem(Format(QStringLiteral("The archive %s cannot be created: %s"), {path, text}));
        }
    }
    ~TZipWriter()
    {
        // Still set only when close() was not reached or failed; discarding frees the handle
        // without writing anything.
        if (fZip)
            zip_discard(fZip);
    }
    // A copy would hold the same handle, and both destructors would discard it.
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    void addFile(const QString& entry, const QString& file)
    {
        // This only notes which file to read; the content is read in close(), so the file must
        // still be there by then.
        zip_source_t* source = zip_source_file(fZip, QFile::encodeName(file).constData(), 0,
                                               -1);  // to the end
        add(entry, source);
    }
    // The bytes must stay alive until close().
    void addBytes(const QString& entry, const QByteArray& bytes)
    {
        // The last argument, 0, tells libzip not to free the bytes: they remain the caller's.
        add(entry, zip_source_buffer(fZip, bytes.constData(), zip_uint64_t(bytes.size()), 0));
    }
    void close()
    {
        // On failure the handle stays open, so that fail() can read its error text and the
        // destructor can discard it.
        if (zip_close(fZip) != 0)
            fail(QStringLiteral("The archive could not be written"));
        fZip = nullptr;
    }

private:
    void add(const QString& entry, zip_source_t* source)
    {
        // A null source means that libzip could not create it; the reason is recorded in the
        // archive handle, where fail() finds it.
        if (!source)
            fail(Format(QStringLiteral("%s cannot be added"), {entry}));
        // Without an overwrite flag, an entry name already in the archive is refused, so file
        // names must differ within each folder of the archive.
        const zip_int64_t index = zip_file_add(fZip, entry.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the entry was added; after a refusal it
            // must be freed here or it would leak.
            zip_source_free(source);
            fail(Format(QStringLiteral("%s cannot be added"), {entry}));
        }
        // The 0 asks for deflate's default compression level.
        if (zip_set_file_compression(fZip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
            fail(Format(QStringLiteral("%s cannot be compressed"), {entry}));
    }
    [[noreturn]] void fail(const QString& what)
    {
        throw ESystem(what + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(fZip)));
    }

    QString fPath;
    zip_t* fZip = nullptr;
};

} // namespace

// ---- sources ----

TSupportArchiveSources TSupportArchiveSources::FromConfig(TConfig& config)
{
    TSupportArchiveSources sources;
    sources.logFolder = config.CalcLogFilePath();
    sources.settingsFile = config.FilePath();
    sources.catalogueFiles << config.GetShopInfoBootPath() << config.GetShopInfoCommonPath()
                           << config.GetShopInfoProdPrintPath() << config.GetShopInfoProdTplPath()
                           << config.GetShopInfoProdBookPath() << config.GetShopTplInfoFiles();
    // The catalogue files are listed here as well because makeZipFile walks cacheFiles and uses
    // catalogueFiles only to decide which of them to redact. A path put in catalogueFiles alone
    // would not be packed.
    sources.cacheFiles << config.GetFileOrderBackupPath() << sources.catalogueFiles << config.CalcStyleInfoPath();
    sources.internalResFiles << config.CalcFrontPrintImgWithDate()
                             << config.CalcFrontPrintImgWithDateTime()
                             << config.CalcFrontPrintImgWithoutDate();
    return sources;
}

// ---- names and texts ----

QString TSupportArchive::ComputerName()
{
    QString name;
    for (QChar c : QSysInfo::machineHostName()) {
        // Explicit ranges rather than a letter test, which would also accept accented letters:
        // "Büro Mac-1" becomes "BroMac-1".
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '-')
            name += c;
    }
    // Runs after the filter, since dropping characters can bring a dot to the front: "é.box"
    // becomes ".box", then "box". A name with nothing left falls back to "osx32".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("osx32") : name;
}

// The stamp comes first, so names sort by time: 5 March 2024, 14:07:09 on "shop-1" gives
// "240305140709-shop-1.zip". Two archives made within the same second get the same name, and the
// second is refused if the first is still there.
QString TSupportArchive::ArchiveName(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('-') + ComputerName()
        + QStringLiteral(".zip");
}

QString TSupportArchive::ContentDescription()
{
    // Describes what FromConfig collects and what IsSecretSetting empties, so a change to either
    // needs a matching change here.
    return QStringLiteral("The archive holds the application's logs, a copy of its settings "
                          "without any password, the order being prepared, the shop catalogue "
                          "without its passwords, codes and payment settings, and the front-print "
                          "pictures. No picture of the customer is sent.");
}

// Without a dot, lastIndexOf gives -1 and mid(0) keeps the whole name. Most tests match part of
// the name, so "Shop.PasswordFtp" is secret through "password"; the last two need the whole name,
// so "ScrambleKeyDate" would be kept. A new secret field that fits none of these patterns has to
// be added here, or it is packed in clear.
bool TSupportArchive::IsSecretSetting(const QString& elementName)
{
    // "Config.Password": the property after the class prefix.
    const QString name = elementName.mid(elementName.lastIndexOf(QLatin1Char('.')) + 1);
    // The shop record's transfer passwords and direct-print code are
    // "Password..." fields; its app secret, payment parameters and payment
    // account are named here.
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("secret"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("PaymentParam"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String("PayPalAPI"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("ScrambleKey"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("KioskDefaultCode"), Qt::CaseInsensitive) == 0;
}

// Works on a copy in memory, so the settings on disk keep their passwords.
QByteArray TSupportArchive::RedactedSettings(const QByteArray& settingsFile)
{
    auto doc = TvyxDOMDocument::Create();
    if (!doc->loadFromBytes(settingsFile) || !doc->get_documentElement())
        throw ESystem(QStringLiteral("The settings file cannot be read: ") + doc->get_reason());
    redact(doc->get_documentElement());
    return doc->saveToBytes();
}

QByteArray TSupportArchive::RedactedCatalogue(const QByteArray& scrambledFile)
{
    const QByteArray key = TAppTools::ScrambleKey();
    // XOR with the same key undoes itself, so one function both unscrambles and scrambles: 0x41
    // with 0x13 gives 0x52, and 0x52 with 0x13 gives 0x41 again. The redaction has to happen
    // between the two calls, while the bytes are readable XML.
    return TAppTools::CryptXOR(RedactedSettings(TAppTools::CryptXOR(scrambledFile, key)), key);
}

// ---- the archive ----

QString TSupportArchive::makeZipFile(const TSupportArchiveSources& sources,
                                     const QString& tempFolder, const QString& archiveName)
{
    const QString archivePath = joined(tempFolder, archiveName);
    // libzip writes beside the archive and renames on success, so a failure
    // leaves nothing under its name; an archive that was there stays.
    {
        // The logs are copied while tracing is paused, so that no line is
        // written into a file being read, and packed once tracing resumed.
        QTemporaryDir staging(joined(tempFolder, QStringLiteral("support-XXXXXX")));
        if (!staging.isValid())
            throw ESystem(QStringLiteral("No working folder for the archive: ") + staging.errorString());
        QStringList logNames;
        const QDir logs(sources.logFolder);
        if (!sources.logFolder.isEmpty() && logs.exists()) {
            // Remembers whether the lock was really taken, so that the unlock is called only to
            // match it.
            bool paused = false;
            try {
                logTraceLock();
                paused = true;
            } catch (const EappBase&) {
                // No trace log is open: nothing writes into the folder.
            }
            try {
                for (const QString& name :
                     logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
                    // One log that cannot be copied fails the whole archive, unlike the settings
                    // and catalogue caches below, which are left out with a warning.
                    if (!QFile::copy(logs.filePath(name), staging.filePath(name)))
                        throw ESystem(Format(QStringLiteral("The log %s cannot be read"), {name}));
                    logNames << name;
                }
            } catch (...) {
                // Without this, tracing would stay paused after the failure.
                if (paused)
                    logTraceUnlock();
                throw;
            }
            if (paused)
                logTraceUnlock();
        }

        // Every source must live until the archive is closed.
        std::list<QByteArray> buffers;
        // Declared after staging and buffers, hence destroyed before them: if an exception passes,
        // the archive is discarded while its sources still exist. The list never moves its
        // elements, so buffers added later do not disturb earlier ones.
        TZipWriter zip(archivePath);
        for (const QString& name : logNames)
            zip.addFile(QStringLiteral("Logs/") + name, staging.filePath(name));
        if (!sources.settingsFile.isEmpty() && QFileInfo(sources.settingsFile).isFile()) {
            QFile settings(sources.settingsFile);
            try {
                if (!settings.open(QIODevice::ReadOnly))
                    throw ESystem(settings.errorString());
                // If the redaction throws, nothing has been added to the archive yet, so it simply
                // goes on without the settings.
                buffers.push_back(RedactedSettings(settings.readAll()));
                zip.addBytes(QFileInfo(sources.settingsFile).fileName(), buffers.back());
            } catch (const std::exception& e) {
                // Never sent as it stands: a copy that cannot be cleared stays out.
                warnTrace(QStringLiteral("TSupportArchive.makeZipFile: the settings are left out"), &e);
            }
        }
        for (const QString& file : sources.cacheFiles) {
            if (!QFileInfo(file).isFile())
                continue;
            const QString entry = QStringLiteral("Cache/") + QFileInfo(file).fileName();
            // Packed straight from disk and outside the try below, so a failure here ends the
            // whole build.
            if (!sources.catalogueFiles.contains(file)) {
                zip.addFile(entry, file);
                continue;
            }
            QFile cache(file);
            try {
                if (!cache.open(QIODevice::ReadOnly))
                    throw ESystem(cache.errorString());
                buffers.push_back(RedactedCatalogue(cache.readAll()));
                zip.addBytes(entry, buffers.back());
            } catch (const std::exception& e) {
                warnTrace(QStringLiteral("TSupportArchive.makeZipFile: %s is left out"), {entry}, &e);
            }
        }
        for (const QString& file : sources.internalResFiles)
            if (QFileInfo(file).isFile())
                zip.addFile(QStringLiteral("internalRes/") + QFileInfo(file).fileName(), file);
        // The sources are read, compressed and written here. It must happen inside this block,
        // before the staging folder and the buffers are destroyed.
        zip.close();
    }
    // libzip creates no file for an archive without entries, so this is reached without an archive
    // when none of the sources exists.
    if (!QFileInfo(archivePath).isFile())
        throw ESystem(QStringLiteral("Zip not created or invalid. Please retry!"));
    return archivePath;
}

QString TSupportArchive::makeZipFile(TConfig& config)
{
    return makeZipFile(TSupportArchiveSources::FromConfig(config), config.CalcTempPath(),
                       ArchiveName(QDateTime::currentDateTime()));
}

// Builds the archive, reports "Generating zip file...", hands it to deliver
// and removes it in every case; a failure becomes an EUser with failureText
// and the cause attached.
TSupportArchiveResult TSupportArchive::deliverArchive(
    TConfig& config, const TStatusEvent& status, const QString& failureText,
    const std::function<TSupportArchiveResult(const QString& archive)>& deliver)
{
    // Stays empty until makeZipFile has succeeded. If the build fails because a file of that name
    // was already there, the handler below therefore does not delete that file.
    QString archive;
    try {
        // The callback is optional, and calling an empty std::function would throw.
        if (status)
            status(QStringLiteral("Generating zip file..."));
        archive = makeZipFile(config);
        TSupportArchiveResult result = deliver(archive);
        QFile::remove(archive);
        return result;
    } catch (const std::exception&) {
        if (!archive.isEmpty())
            QFile::remove(archive);
        EUser failure(failureText);
        // Keeps the original exception alive inside the new one, so the user gets the plain text
        // and the cause can still be examined.
        failure.SetInnerException(std::current_exception());
        throw failure;
    }
}

TSupportArchiveResult TSupportArchive::ZipToFolder(TConfig& config, const QString& driveFolder,
                                                   const TStatusEvent& status)
{
    // Checked before deliverArchive, which would replace this message with its general failure
    // text and would build an archive for nothing.
    if (driveFolder.isEmpty())
        throw EUser(QStringLiteral("Please select a drive"));
    return deliverArchive(config, status, QStringLiteral("The ZIP creation has failed on your media"),
                          [&](const QString& archive) -> TSupportArchiveResult {
        const QString target = joined(driveFolder, QFileInfo(archive).fileName());
        if (status)
            status(QStringLiteral("Copying zip file to key..."));
        // Copied under a temporary name and renamed: never over another file,
        // never a half archive under the final name.
        if (!QFile::copy(archive, target))
            throw ESystem(Format(QStringLiteral("The archive cannot be copied to %s"), {target}));
        return {target, QStringLiteral("A zip backup was successfully created at path : \n") + target};
    });
}

TSupportArchiveResult TSupportArchive::ZipToServer(TConfig& config, TNetTransfer& client,
                                                   const TStatusEvent& status)
{
    // Read once, so the failure and success texts name the same server. The lambda may capture it
    // by reference because deliverArchive runs it before returning.
    const QString server = client.GetServerInfoStr();
    return deliverArchive(config, status,
                          Format(QStringLiteral("The ZIP transfer has failed on server  : \n%s"),
                                 {server}),
                          [&](const QString& archive) -> TSupportArchiveResult {
        const QString name = QFileInfo(archive).fileName();
        if (status)
            status(QStringLiteral("Transfering zip file to server..."));
        client.UploadFile(archive, ServerFolder + name, false);
        return {ServerFolder + name,
                QStringLiteral("A zip backup was successfully transfered on server : \n") + server
                    + QStringLiteral("\nFile name: ") + name};
    });
}

std::optional<TSupportTransferTarget> TSupportArchive::TransferTarget(const Photographe2* shop,
                                                                      const QString& supportHost,
                                                                      const QString& supportLogin,
                                                                      const QString& supportPassword)
{
    if (supportLogin.isEmpty() || supportPassword.isEmpty())
        return std::nullopt;
    // Protocol, server, login and password are taken from the same group of shop fields and never
    // mixed with the other group. Without a shop, both tests are skipped and the support endpoint
    // is used.
    if (shop && !shop->ServeurFtpForUpdate().isEmpty())
        return TSupportTransferTarget{shop->ProtoFtpForUpdate(), shop->ServeurFtpForUpdate(),
                                      shop->LoginFtpForUpdate(), shop->PasswordFtpForUpdate()};
    if (shop && !shop->ServeurFtpOrHttp().isEmpty())
        return TSupportTransferTarget{shop->ProtoFtp(), shop->ServeurFtpOrHttp(), shop->LoginFtp(),
                                      shop->PasswordFtp()};
    // Without a host, the address below would be only a path.
    if (supportHost.isEmpty())
        return std::nullopt;
    // The support account is used as the login only here; for the shop's own servers it merely had
    // to be present.
    return TSupportTransferTarget{QStringLiteral("https"),
                                  supportHost + QStringLiteral("/JPN/FileTransfer.aspx"),
                                  supportLogin, supportPassword};
}
