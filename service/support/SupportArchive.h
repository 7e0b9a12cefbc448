#pragma once
// TSupportArchive: the support archive a technician sends to the shop's
// support. One ZIP file (entries deflated) holding the trace logs, a copy of
// the settings file with every password element emptied, the order backup,
// the shop catalogue caches (scrambled as they are kept, with every secret
// of the shop record emptied the same way: transfer passwords, the
// direct-print code, app secrets, payment parameters) and the front-print
// pictures; it is copied to a removable drive or uploaded to a file-transfer
// server. A settings file or catalogue cache that cannot be read to be
// cleared is left out, never sent as it stands.
//
// The archive is built in the private temporary folder, complete or not at
// all (libzip writes beside it and renames on success), and removed there
// once copied or sent. The log files are copied while the trace log is
// paused and packed after it resumed, so tracing stops only for the copy.
//
// Called by the hidden support popup of the main window, from a task of the
// "WebSvc Queue" (never the main thread: packing and sending take time).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TConfig;
class TNetTransfer;
class Photographe2;

// Where the archive's files come from; each file is packed only when it exists.
struct TSupportArchiveSources {
    QString logFolder;            // every "*.log" file, as "Logs/<name>"
    QString settingsFile;         // a redacted copy, at the archive's root
    QStringList cacheFiles;       // as "Cache/<name>", in this order
    QStringList catalogueFiles;   // those of cacheFiles packed redacted
    QStringList internalResFiles; // as "internalRes/<name>", in this order

    // The application's own: the log folder, the settings file, the order
    // backup, the catalogue caches (boot, common, print, template, photo
    // book), the template frame caches, the list style information, and the
    // three front-print pictures.
    static TSupportArchiveSources FromConfig(TConfig& config);
};

// A file-transfer endpoint for the upload.
struct TSupportTransferTarget {
    QString proto;
    QString server;
    QString login;
    QString password;
};

// What a finished copy or upload produced, and the text that says so.
struct TSupportArchiveResult {
    QString path;     // the copy on the drive, or the server path of the upload
    QString message;
};

class TSupportArchive {
public:
    // Receives the status texts of a copy or upload as it goes on
    // ("Generating zip file...", then "Copying zip file to key..." or
    // "Transfering zip file to server..."), on the calling thread.
    using TStatusEvent = std::function<void(const QString& text)>;

    // The remote folder of uploaded archives.
    static const QString ServerFolder;

    // This computer's name, cut to the characters a file name can always
    // hold ([A-Za-z0-9._-]); "osx32" when the system gives none.
    static QString ComputerName();
    // "yymmddhhnnss-<computer name>.zip".
    static QString ArchiveName(const QDateTime& when);
    // What the archive holds, for the screen that offers to send it.
    static QString ContentDescription();

    // The settings file's bytes with the text of every password element
    // (and of the other secrets: scrambling key, kiosk code) emptied; the
    // rest stands as it was. Raises when the file cannot be read as XML.
    static QByteArray RedactedSettings(const QByteArray& settingsFile);
    // A scrambled catalogue cache's bytes with the same redaction, scrambled
    // again with the application's key. Raises when it cannot be read.
    static QByteArray RedactedCatalogue(const QByteArray& scrambledFile);
    // True for the setting and record field names whose values never leave
    // the computer.
    static bool IsSecretSetting(const QString& elementName);

    // Builds the archive in tempFolder and answers its path. Raises ESystem
    // "Zip not created or invalid. Please retry!" when none was made; a
    // failure leaves no archive behind (and a file already there untouched).
    static QString makeZipFile(const TSupportArchiveSources& sources, const QString& tempFolder,
                               const QString& archiveName);
    // The same with the application's files, in its temporary folder.
    static QString makeZipFile(TConfig& config);

    // Builds the archive and copies it into the drive folder (never over a
    // file of the same name). EUser "Please select a drive" without a
    // folder; EUser "The ZIP creation has failed on your media" (the cause
    // attached) on failure. The temporary archive is removed in every case.
    static TSupportArchiveResult ZipToFolder(TConfig& config, const QString& driveFolder,
                                             const TStatusEvent& status = {});
    // Builds the archive and uploads it into "QDR zips/" under its own name.
    // EUser "The ZIP transfer has failed on server  : \n<server>" (the cause
    // attached) on failure. The temporary archive is removed in every case.
    // The client's progress event reports the bytes sent.
    static TSupportArchiveResult ZipToServer(TConfig& config, TNetTransfer& client,
                                             const TStatusEvent& status = {});

    // The server that takes the upload, or none, in which case the popup
    // offers no upload: none while the support account's login or password
    // is empty. Otherwise the shop's update transfer server when it has
    // one, else its order transfer server, else the support endpoint
    // (https, supportHost + "/JPN/FileTransfer.aspx").
    static std::optional<TSupportTransferTarget> TransferTarget(const Photographe2* shop,
                                                                const QString& supportHost,
                                                                const QString& supportLogin,
                                                                const QString& supportPassword);

private:
    static TSupportArchiveResult deliverArchive(
        TConfig& config, const TStatusEvent& status, const QString& failureText,
        const std::function<TSupportArchiveResult(const QString& archive)>& deliver);
};
