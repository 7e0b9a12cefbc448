#pragma once
// Removable media (memory cards, USB sticks, discs) as roots of the picture
// file system. The mount table is read through IMountSource: the real one
// over QStorageInfo::mountedVolumes(), a fake in tests. The drives root is a
// ghost under the file-system root, so each medium shows as a root of its
// own; the main window's device-watch timer calls refreshNow, and every
// insertion or removal raises refreshTick.
//
// A medium's sub id is stable: "media-" and its file-system uuid (else a
// digest of its device and label) and ":", so the ids an order stores still
// resolve after the medium was pulled and put back. Pictures on a medium
// copy themselves into the images cache once the order uses them, and a
// read that fails after the medium went reports its label.
//
// Kiosk use: the media present at start-up can be hidden, and one shows
// again as soon as an order picture on it is looked up.

#include "interfaces/fs/DriveList.h"
#include "sources/cache/KDfsCache.h"

#include <QString>
#include <mutex>
#include <vector>

struct TMountEntry {
    QString rootPath;
    QString device;
    QString fsType;
    QString label;
    QString uuid;
    bool removable = false;
    bool readOnly = false;

    bool operator==(const TMountEntry&) const = default;
};

class IMountSource {
public:
    virtual ~IMountSource() = default;
    // The removable media mounted now.
    virtual std::vector<TMountEntry> Mounted() = 0;
};
using IMountSourcePtr = std::shared_ptr<IMountSource>;

// The mount table of this computer: volumes that are valid and ready,
// mounted below /media/<user>, /run/media/<user> or one of the extra roots,
// on a removable block device or with a disc file system.
class TStorageMountSource : public IMountSource {
public:
    explicit TStorageMountSource(QStringList extraMountRoots = {});
    std::vector<TMountEntry> Mounted() override;
    // Whether the block device (e.g. "/dev/sdb1") is removable, from /sys.
    static bool IsRemovableDevice(const QString& device);

private:
    QStringList fMountRoots;
};

class TKDfsDriveImage : public TKDfsExternImage {
    Q_OBJECT
public:
    TKDfsDriveImage(const QString& imgId, const QString& path, const IKDfsCacheRootPtr& cacheRoot,
                    TKDfsWinDriveImageCache status, const QString& mediaLabel);
    QString GetImagePathForSort() override { return TOrderImageFile::GetImagePathForSort(); }
    QString GetImageSubPathForSort() override { return TOrderImageFile::GetImageSubPathForSort(); }
    QString mediaLabelForError() override { return fMediaLabel; }

private:
    QString fMediaLabel;
};

class TKDfsFolderRemovableDrive;

// A folder below a medium's root.
class TKDfsFolderDrive : public TKDfsFolderDisk {
public:
    TKDfsFolderDrive(IMainFrame* mainFrame, const IKDfsFolderPtr& parent, const QString& subId,
                     const QString& diskPath, std::shared_ptr<TKDfsFolderRemovableDrive> drive);
    IKDfsFolderPtr onFolderCreate(const QString& subId) override;
    TOrderImagePtr onImageCreate(const QString& name) override;
    QString boundRoot() override;

private:
    std::shared_ptr<TKDfsFolderRemovableDrive> fDrive;
};

class TKDfsFolderRemovableDrive : public TKDfsFolderDiskRoot, public IKDfsRemovableDrive {
public:
    TKDfsFolderRemovableDrive(IMainFrame* mainFrame, const TMountEntry& entry, const IKDfsCacheRootPtr& cacheRoot,
                              bool presentAtStartup);
    static QString SubIdOf(const TMountEntry& entry);

    QString folderLabel() override;
    QString fmxStyle() override { return QStringLiteral("TreeViewItemImgUsbRootStyle1"); }
    bool IsVisible() override;
    IKDfsFolderPtr onFolderCreate(const QString& subId) override;
    TOrderImagePtr onImageCreate(const QString& name) override;
    // Nothing below the medium leads out of its mount root.
    QString boundRoot() override { return fEntry.rootPath; }
    bool PresentAtStartup() override { return fPresentAtStartup; }
    bool IsHidden() override { return fHidden.load(); }
    void SetHidden(bool value) override { fHidden = value; }

    const TMountEntry& entry() const { return fEntry; }
    const IKDfsCacheRootPtr& cacheRoot() const { return fCacheRoot; }
    TOrderImagePtr driveImageCreate(const QString& id, const QString& path);

private:
    TMountEntry fEntry;
    IKDfsCacheRootPtr fCacheRoot;
    bool fPresentAtStartup;
    std::atomic<bool> fHidden{false};
};

class TKDfsDrivesRoot : public TKDfsDriveCacheRoot, public IKDfsDrivesListing {
public:
    TKDfsDrivesRoot(IMainFrame* mainFrame, const QString& imgCachePath, IMountSourcePtr mounts,
                    TThreadTaskQueueBase* copyQueue = nullptr);
    // Reads the mount table once; the media found are those present at start-up.
    static std::shared_ptr<TKDfsDrivesRoot> Create(IMainFrame* mainFrame, const QString& imgCachePath,
                                                   IMountSourcePtr mounts, TThreadTaskQueueBase* copyQueue = nullptr);

    bool autoRefresh() override { return true; }
    // Re-reads the mount table; true when a medium came or went.
    bool refreshNow() override;
    int refreshTick() override { return fTick.load(); }
    bool IsVisible() override { return true; }
    // Whether any medium is mounted now.
    bool HasDevicesDetected();
    // The media known since the last refresh, hidden ones included: the
    // support popup writes its archive to any of them.
    std::vector<TDriveInfo> DrivesListing() override;
    // The cache copy of a picture whose medium is gone is served as a picture
    // of the drive family, so its label still names the medium's file.
    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    // Under the lock of the mount-table update (the device-watch timer
    // changes the list while tasks look pictures up).
    IKDfsFolderPtr subFolderFind(const QString& id) override;
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override;

private:
    bool update(bool startup);

    std::mutex fUpdateLock;
    IMountSourcePtr fMounts;
    std::atomic<int> fTick{0};
};
