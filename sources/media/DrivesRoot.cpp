/*
 * Turns the mount table into a list of drive folders and keeps that list in step with it. A
 * refresh reads the mounts first, then under fUpdateLock drops the folders whose entry no longer
 * matches, adds a folder for each new sub id, and raises fTick once if anything changed. A drive
 * hands itself down to the folders created below it, so the pictures made there share its label
 * and cache root. When the folders yield no picture for an id, the lookup falls back to the copy
 * in the images cache.
 */
#include "sources/media/DrivesRoot.h"

#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>
#include <pwd.h>

// --- the mount table ------------------------------------------------------

TStorageMountSource::TStorageMountSource(QStringList extraMountRoots) : fMountRoots(std::move(extraMountRoots))
{
    // USER can be unset, for instance in a service started without a login; the password database
    // then supplies the name. If that fails too, only the extra roots count.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        if (const passwd* pw = getpwuid(getuid()))
            user = QString::fromLocal8Bit(pw->pw_name);
    }
    if (!user.isEmpty()) {
        fMountRoots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    }
}

// Asks the kernel through /sys. Sources that are no device node, such as a network share or tmpfs,
// are refused at once.
bool TStorageMountSource::IsRemovableDevice(const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // A partition's own folder has no "removable" file: its disk's has.
    const QString name = QFileInfo(device).fileName();
    // The entry in /sys/class/block is a link into the device tree. The resolved path is empty
    // when the device does not exist, and the loop is then skipped.
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // Two passes cover a partition and its disk: sdb1 resolves to .../block/sdb/sdb1, which has no
    // such file, and the second pass looks in .../block/sdb.
    for (int depth = 0; depth < 2 && !block.isEmpty(); ++depth) {
        QFile removable(block + QStringLiteral("/removable"));
        // The first flag file that opens decides. The path test also accepts disks that report 0
        // but hang on a USB bus, such as external hard disks.
        if (removable.open(QIODevice::ReadOnly))
            return removable.readAll().trimmed() == "1" || block.contains(QLatin1String("/usb"));
        block = QFileInfo(block).path();
    }
    return false;
}

std::vector<TMountEntry> TStorageMountSource::Mounted()
{
    std::vector<TMountEntry> result;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (root == QLatin1String("/") || root == QLatin1String("/boot"))
            continue;
        bool underRoot = false;
        // The added slash demands a mount strictly below the root: /media/annex/card is not taken
        // for a mount of user ann, and /media/ann itself does not count.
        for (const QString& mountRoot : fMountRoots)
            underRoot = underRoot || root.startsWith(mountRoot + QLatin1Char('/'));
        if (!underRoot)
            continue;
        const QString fsType = QString::fromLatin1(volume.fileSystemType());
        const QString device = QString::fromLocal8Bit(volume.device());
        // A disc is accepted by its file system alone, without asking /sys, so a disc image
        // mounted below one of the roots counts as well.
        const bool disc = fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf");
        if (!disc && !IsRemovableDevice(device))
            continue;
        TMountEntry entry;
        entry.rootPath = root;
        entry.device = device;
        entry.fsType = fsType;
        entry.label = volume.name();
        entry.removable = true;
        entry.readOnly = volume.isReadOnly();
        // The file-system uuid, from the by-uuid links of udev.
        QDir byUuid(QStringLiteral("/dev/disk/by-uuid"));
        // Each link is named by the uuid and points to the device node. Both sides are resolved
        // because the device may itself be given as a link. Without a match the uuid stays empty
        // and SubIdOf uses its digest.
        for (const QFileInfo& link : byUuid.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            if (link.canonicalFilePath() == QFileInfo(device).canonicalFilePath())
                entry.uuid = link.fileName();
        result.push_back(entry);
    }
    return result;
}

// --- pictures and folders on a medium -------------------------------------

TKDfsDriveImage::TKDfsDriveImage(const QString& imgId, const QString& path, const IKDfsCacheRootPtr& cacheRoot,
                                 TKDfsWinDriveImageCache status, const QString& mediaLabel)
    : TKDfsExternImage(imgId, path, cacheRoot, status), fMediaLabel(mediaLabel)
{
}

// The shared pointer keeps the drive, and with it the mount entry and cache root, alive as long as
// a folder below it is in use, even after update took the drive off the list.
TKDfsFolderDrive::TKDfsFolderDrive(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId,
                                   const QString& diskPath, std::shared_ptr<TKDfsFolderRemovableDrive> drive)
    : TKDfsFolderDisk(mainFrame, parent, subId, diskPath), fDrive(std::move(drive))
{
}

// Passes the same drive on, so a picture at any depth is created by driveImageCreate with that
// medium's label.
IKDfsFolderPtr TKDfsFolderDrive::onFolderCreate(const QString& subId)
{
    return std::make_shared<TKDfsFolderDrive>(fMainFrame, self(), subId, QString(), fDrive);
}

TOrderImagePtr TKDfsFolderDrive::onImageCreate(const QString& name)
{
    return fDrive->driveImageCreate(absId(name), absPath(name));
}

// The bound is the medium's mount root at every depth, not this folder's own path.
QString TKDfsFolderDrive::boundRoot()
{
    return fDrive->entry().rootPath;
}

TKDfsFolderRemovableDrive::TKDfsFolderRemovableDrive(IMainFrame* mainFrame, const TMountEntry& entry,
                                                     const IKDfsCacheRootPtr& cacheRoot, bool presentAtStartup)
    : TKDfsFolderDiskRoot(mainFrame, SubIdOf(entry), entry.rootPath, nullptr, 1),
      fEntry(entry),
      fCacheRoot(cacheRoot),
      fPresentAtStartup(presentAtStartup)
{
}

// A uuid of 1A2B-3C4D gives "media-1a2b-3c4d:". The result has to stay the same for the same
// medium, since stored ids begin with it.
QString TKDfsFolderRemovableDrive::SubIdOf(const TMountEntry& entry)
{
    QString key;
    // Only ASCII letters, digits and hyphens are kept, so no colon or slash can get into the id,
    // where ":/" parts the medium from the path on it.
    for (QChar c : entry.uuid)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            key += c.toLower();
        else if (c == QLatin1Char('-'))
            key += c;
    // The newline keeps pairs apart that would otherwise join to the same text, such as "ab" with
    // "c" and "a" with "bc". An id made this way changes when the medium comes up under another
    // device name.
    if (key.isEmpty())
        key = QString::fromLatin1(
            QCryptographicHash::hash((entry.device + QLatin1Char('\n') + entry.label).toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex()
                .left(16));
    return QStringLiteral("media-") + key + QLatin1Char(':');
}

// An unlabelled medium mounted at /media/ann/1A2B shows as 1A2B.
QString TKDfsFolderRemovableDrive::folderLabel()
{
    return fEntry.label.isEmpty() ? QFileInfo(fEntry.rootPath).fileName() : fEntry.label;
}

bool TKDfsFolderRemovableDrive::IsVisible()
{
    return !fHidden.load() && TKDfsFolderDiskRoot::IsVisible();
}

IKDfsFolderPtr TKDfsFolderRemovableDrive::onFolderCreate(const QString& subId)
{
    // self() is this very object, so the last step down to the drive class can be a static cast
    // once the interface pointer has been cast to the disk folder.
    return std::make_shared<TKDfsFolderDrive>(
        fMainFrame, self(), subId, QString(),
        std::static_pointer_cast<TKDfsFolderRemovableDrive>(std::dynamic_pointer_cast<TKDfsFolderDisk>(self())));
}

TOrderImagePtr TKDfsFolderRemovableDrive::onImageCreate(const QString& name)
{
    return driveImageCreate(absId(name), absPath(name));
}

TOrderImagePtr TKDfsFolderRemovableDrive::driveImageCreate(const QString& id, const QString& path)
{
    // The copy state is still open here, whereas ImageFind passes wdic_incache for a file it has
    // already seen in the cache.
    return std::make_unique<TKDfsDriveImage>(id, path, fCacheRoot, wdic_cacheToCheck, folderLabel());
}

// --- the drives root ------------------------------------------------------

TKDfsDrivesRoot::TKDfsDrivesRoot(IMainFrame* mainFrame, const QString& imgCachePath, IMountSourcePtr mounts,
                                 TThreadTaskQueueBase* copyQueue)
    : TKDfsDriveCacheRoot(mainFrame, QStringLiteral("drives:"), imgCachePath, copyQueue), fMounts(std::move(mounts))
{
    fGhostNode = true;
}

std::shared_ptr<TKDfsDrivesRoot> TKDfsDrivesRoot::Create(IMainFrame* mainFrame, const QString& imgCachePath,
                                                         IMountSourcePtr mounts, TThreadTaskQueueBase* copyQueue)
{
    auto root = std::make_shared<TKDfsDrivesRoot>(mainFrame, imgCachePath, std::move(mounts), copyQueue);
    root->update(true);
    return root;
}

bool TKDfsDrivesRoot::refreshNow()
{
    return update(false);
}

bool TKDfsDrivesRoot::HasDevicesDetected()
{
    std::lock_guard lock(fUpdateLock);
    return !fFolders.empty();
}

std::vector<TDriveInfo> TKDfsDrivesRoot::DrivesListing()
{
    std::lock_guard lock(fUpdateLock);
    std::vector<TDriveInfo> drives;
    for (const IKDfsFolderPtr& folder : fFolders)
        if (auto drive = std::dynamic_pointer_cast<TKDfsFolderRemovableDrive>(folder))
            drives.push_back(TDriveInfo{drive->folderLabel(), drive->entry().rootPath, !drive->entry().readOnly});
    return drives;
}

bool TKDfsDrivesRoot::update(bool startup)
{
    std::vector<TMountEntry> mounted;
    try {
        mounted = fMounts->Mounted();
    } catch (const std::exception& e) {
        // A failed read leaves the list as it was instead of dropping the drives.
        errorTrace(QStringLiteral("TKDfsDrivesRoot.refreshNow"), &e);
        return false;
    }
    // Taken only after the mount table was read, so a slow volume does not hold up lookups that
    // wait for the lock.
    std::lock_guard lock(fUpdateLock);
    bool changed = false;
    // Gone, or mounted elsewhere now.
    for (const IKDfsFolderPtr& folder : std::vector<IKDfsFolderPtr>(fFolders)) {
        auto drive = std::dynamic_pointer_cast<TKDfsFolderRemovableDrive>(folder);
        // The whole entry is compared. A card remounted read-only is therefore removed here and
        // added again below with the same uuid-based id, but as a new object that is not hidden
        // and, on a refresh, not marked as present at start-up.
        const bool still = drive && std::any_of(mounted.begin(), mounted.end(), [&](const TMountEntry& e) {
                               return e == drive->entry();
                           });
        if (!still) {
            infoTrace(QStringLiteral("Removable drive %s(%s) removed"), {folder->folderLabel(), folder->folderId()});
            // The loop walks a copy of the list, because this call takes folders out of the
            // original.
            subFolderDel(folder);
            changed = true;
        }
    }
    for (const TMountEntry& entry : mounted) {
        const QString subId = TKDfsFolderRemovableDrive::SubIdOf(entry);
        // The base version is named on purpose: this class's override would lock fUpdateLock
        // again, and a std::mutex must not be locked twice by one thread. Of two mounts with the
        // same sub id, the first one gets the folder.
        if (TKDfsFolderAdvWithFolderDicoBase::subFolderFind(subId))
            continue;
        auto drive = std::make_shared<TKDfsFolderRemovableDrive>(fMainFrame, entry, fCacheRoot, startup);
        infoTrace(QStringLiteral("Removable drive %s(%s) inserted"), {drive->folderLabel(), subId});
        subFolderAdd(drive);
        changed = true;
    }
    // One step per update, however many media came or went.
    if (changed)
        ++fTick;
    return changed;
}

TOrderImagePtr TKDfsDrivesRoot::ImageFind(const QString& path, const QString& label, const QString& data)
{
    // path is a whole id ("media-…:/DCIM/IMG_0001.JPG"): the drives root
    // has no prefix of its own in the ids.
    if (TOrderImagePtr found = TKDfsFolderAdvWithFolderDicoBase::ImageFind(path, label, data))
        return found;
    // A bare drive id such as "media-1a2b:" names no picture; the cache is asked only for an id
    // with a path behind the colon.
    if (path.isEmpty() || !path.contains(QLatin1String(":/")))
        return nullptr;
    QString cachePath;
    try {
        // An id the cache refuses to map counts as not found, not as an error for the caller.
        cachePath = fCacheRoot->idToCachePath(path);
    } catch (const EUnsafePath&) {
        return nullptr;
    }
    if (!QFileInfo(cachePath).isFile())
        return nullptr;
    // The id stays that of the medium while the file read is the cached copy. The media label is
    // empty because no mounted drive supplied one.
    auto img = std::make_unique<TKDfsDriveImage>(path, cachePath, fCacheRoot, wdic_incache, QString());
    img->setImageLabel(label);
    return img;
}

IKDfsFolderPtr TKDfsDrivesRoot::subFolderFind(const QString& id)
{
    std::lock_guard lock(fUpdateLock);
    return TKDfsDriveCacheRoot::subFolderFind(id);
}

IKDfsFolderPtr TKDfsDrivesRoot::FolderByIndice(int index, TKDfsCookie& cookie)
{
    std::lock_guard lock(fUpdateLock);
    return TKDfsDriveCacheRoot::FolderByIndice(index, cookie);
}
