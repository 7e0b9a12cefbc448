#pragma once
// The removable drives over the system's mount table: the mounted volumes
// that lie below a removable-media mount folder ("/media", "/run/media",
// "/mnt", "/Volumes"), ready and writable. Tests give a mount table of their
// own.

#include "interfaces/fs/DriveList.h"

#include <QList>

#include <functional>

struct TMountedVolume {
    QString rootPath;
    QString displayName;
    bool ready = true;
    bool readOnly = false;
};

class TDriveListVolumes : public IDriveList {
public:
    using TMountTable = std::function<QList<TMountedVolume>()>;

    // Without a table: the system's (QStorageInfo::mountedVolumes()).
    explicit TDriveListVolumes(TMountTable table = {});

    static QList<TMountedVolume> SystemMountTable();
    static bool IsRemovableMount(const QString& rootPath);

    bool IsAvailable() override { return true; }
    void Refresh() override;
    unsigned ChangeTick() override { return fTick; }
    std::vector<TDriveInfo> Drives() override { return fDrives; }

private:
    TMountTable fTable;
    std::vector<TDriveInfo> fDrives;
    unsigned fTick = 0;
};
