/*
 * Prepares and cleans the order folders of a kiosk and settles three small questions from texts
 * and a file. PrepareLocalOrders checks the path before it touches the disk, makes the subfolders,
 * then hands two of them to cleanOldOrders. The other functions stand alone and keep no state
 * between calls, except that TakeSelfPrintHandOver uses up the file it accepts.
 */
#include "shell/kiosk/KioskUse.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

const QString TKioskUse::FolderReady = QStringLiteral("Ready");
const QString TKioskUse::FolderDirect = QStringLiteral("Direct");
const QString TKioskUse::FolderArchive = QStringLiteral("Archive");
const QString TKioskUse::SelfPrintHandOverName = QStringLiteral("TXLkioskInfo.kd");

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
constexpr qint64 kKeepDays = 14;

bool isLink(const QString& path)
{
    // lstat looks at the link itself, not at its target; a path that does not exist counts as no
    // link.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The cleaning of a folder named by a setting stays inside a folder of our own.
void checkCleanable(const QString& path)
{
    // The clean form also drops a trailing slash, with which lstat would follow a link instead of
    // seeing it.
    const QString clean = QDir::cleanPath(path);
    if (path.isEmpty() || clean == QStringLiteral("/") || clean == QDir::cleanPath(QDir::homePath())
        || !TFileTools::IsGuardedDirPath(clean) || isLink(clean))
        throw EFileError(QStringLiteral("TMainNavi.kioskInit: refused local orders path \"%1\"").arg(path));
}

void cleanOldOrders(const QString& folder, const QDateTime& now, const TKioskUse::TFolderAge& created,
                    const char* traceName)
{
    // checkCleanable saw only the parent folder, so the subfolder needs its own test.
    if (isLink(folder))
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QDateTime made = created(entry);
        // The division drops part days: 13 days and 23 hours count as 13 and the folder stays, 14
        // full days let it go. A folder without a valid time is kept.
        if (!made.isValid() || made.secsTo(now) / kSecondsPerDay < kKeepDays)
            continue;
        try {
            TFileTools::DeleteDirRec(entry.absoluteFilePath());
        } catch (const std::exception& e) {
            errorTrace(QString::fromLatin1(traceName), {entry.absoluteFilePath()}, &e);
        }
    }
}

} // namespace

void TKioskUse::PrepareLocalOrders(const QString& localOrdersPath, const QDateTime& now, const TFolderAge& created)
{
    checkCleanable(localOrdersPath);
    for (const QString& sub : {FolderReady, FolderDirect, FolderArchive})
        TFileTools::MakeDirRec(localOrdersPath + QLatin1Char('/') + sub);
    // Only "Archive" and "Direct" are cleaned; orders in "Ready" stay whatever their age.
    cleanOldOrders(localOrdersPath + QLatin1Char('/') + FolderArchive, now, created,
                   "TMainNavi.kioskInit(1)/ error deleting dir %s");
    cleanOldOrders(localOrdersPath + QLatin1Char('/') + FolderDirect, now, created,
                   "TMainNavi.kioskInit(2)/ error deleting dir %s");
}

QDateTime TKioskUse::FolderCreated(const QFileInfo& info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

QString TKioskUse::DirectPrintCode(const QString& shopCode, const QString& installationDefault)
{
    // "*" is tested first, or it would be taken for a shop code like any other non-empty text.
    if (shopCode == QStringLiteral("*")) {
        debugTrace(QStringLiteral("TMainNavi.PasswordForDirectPrintOrBurn: no code"));
        return QString();
    }
    if (!shopCode.isEmpty()) {
        debugTrace(QStringLiteral("TMainNavi.PasswordForDirectPrintOrBurn: shop code"));
        return shopCode;
    }
    if (!installationDefault.isEmpty()) {
        debugTrace(QStringLiteral("TMainNavi.PasswordForDirectPrintOrBurn: default code"));
        return installationDefault;
    }
    // No built-in code to fall back on: without one, nobody prints directly.
    debugTrace(QStringLiteral("TMainNavi.PasswordForDirectPrintOrBurn: no code set, refused"));
    throw EUser(QStringLiteral("Direct printing is not set up on this kiosk: the shop has to give it an access code."));
}

int TKioskUse::CustomerDetailMode(const QString& details)
{
    // "NP" has to come before "N", which it contains. The order also decides mixed texts: "N-"
    // gives 2, not 0.
    if (details.contains(QStringLiteral("NP")))
        return 1;
    if (details.contains(QLatin1Char('N')))
        return 2;
    if (details.contains(QLatin1Char('-')))
        return 0;
    return 1;
}

std::optional<bool> TKioskUse::TakeSelfPrintHandOver(const QString& tempFolder)
{
    const QString path = tempFolder + QLatin1Char('/') + SelfPrintHandOverName;
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // The folder counts as much as the file: with write access to it, others could exchange the
    // file between this check and the reading. A group-writable folder such as mode 0770 is
    // refused too.
    struct stat folder;
    const bool folderPrivate = ::lstat(QFile::encodeName(tempFolder).constData(), &folder) == 0
                               && S_ISDIR(folder.st_mode) && folder.st_uid == ::getuid()
                               && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    // Whoever can put this file here grants self-printing: only we may.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || !folderPrivate) {
        warnTrace(QStringLiteral("TMainNavi.updateKioskSelfPrintAuth: hand-over file refused (%s)"), {path});
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        debugTrace(QStringLiteral("TMainNavi.updateKioskSelfPrintAuth: can't read %s"), {path});
        return std::nullopt;
    }
    // The read is bounded, and trimming lets "1" with a line end count as "1".
    const QByteArray line = file.readLine(16).trimmed();
    file.close();
    // Deleted before the text is judged, so a hand-over serves one call and an unknown text does
    // not stay behind.
    TFileTools::DeleteFileRequired(path);
    if (line == "1")
        return true;
    if (line == "0")
        return false;
    return std::nullopt;
}
