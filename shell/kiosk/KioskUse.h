#pragma once
// What the main window does only in kiosk use, as plain functions over
// folders, files and texts so that the window's operations stay short:
// the local order folders of an offline kiosk and their clean-up, the
// direct-print access code, the customer-details mode and the self-print
// authorisation handed over by a sibling kiosk program.

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <optional>

class TKioskUse {
public:
    TKioskUse() = delete;

    // When a folder was made; tests put their own clock behind it.
    using TFolderAge = std::function<QDateTime(const QFileInfo&)>;

    // The subfolders of the local orders folder.
    static const QString FolderReady;
    static const QString FolderDirect;
    static const QString FolderArchive;
    // The self-print hand-over file in the private temporary folder.
    static const QString SelfPrintHandOverName;

    // Creates the local orders folder with "Ready", "Direct" and "Archive",
    // then deletes every order folder of "Archive" and of "Direct" made 14
    // whole days or more before now. Links are removed, never followed; a
    // folder that cannot be deleted is traced and skipped. Raises EFileError
    // when the folders cannot be made or the path is not one the program
    // may clean (empty, the root, the home folder, a link).
    static void PrepareLocalOrders(const QString& localOrdersPath, const QDateTime& now,
                                   const TFolderAge& created = FolderCreated);
    // The folder's birth time where the file system keeps one, else the
    // time its entry last changed.
    static QDateTime FolderCreated(const QFileInfo& info);

    // The code staff enter to print directly or burn a disc: the shop's,
    // "*" meaning none (empty answer), or the installation's default when
    // the shop left it empty. Without either there is no way in: EUser.
    // Never traced.
    static QString DirectPrintCode(const QString& shopCode, const QString& installationDefault);

    // 1 when details contains "NP", else 2 with "N", else 0 with "-", else 1.
    static int CustomerDetailMode(const QString& details);

    // Reads and deletes the hand-over file: true for "1", false for "0",
    // nothing when it is absent or says anything else. The file is taken
    // only as a regular file of ours in a folder nobody else can write;
    // anything else is traced and left alone.
    static std::optional<bool> TakeSelfPrintHandOver(const QString& tempFolder);
};
