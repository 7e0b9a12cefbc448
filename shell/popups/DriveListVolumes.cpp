/*
 * Filters a mount table, given or the system's, down to the writable removable drives, and raises
 * a counter whenever a refresh finds a list that differs from the kept one.
 */
#include "shell/popups/DriveListVolumes.h"

#include <QDir>
#include <QStorageInfo>

TDriveListVolumes::TDriveListVolumes(TMountTable table) : fTable(std::move(table))
{
    if (!fTable)
        fTable = &TDriveListVolumes::SystemMountTable;
    Refresh();
}

QList<TMountedVolume> TDriveListVolumes::SystemMountTable()
{
    QList<TMountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes())
        volumes.append(TMountedVolume{info.rootPath(), info.displayName(), info.isValid() && info.isReady(),
                                      info.isReadOnly()});
    return volumes;
}

bool TDriveListVolumes::IsRemovableMount(const QString& rootPath)
{
    // cleanPath drops a trailing slash: "/media/" becomes "/media" and fails the prefix test,
    // while "/media/usb/" passes.
    const QString path = QDir::cleanPath(rootPath);
    for (const char* base : {"/media/", "/run/media/", "/mnt/", "/Volumes/"})
        if (path.startsWith(QLatin1String(base)) && path.size() > int(qstrlen(base)))
            return true;
    return false;
}

void TDriveListVolumes::Refresh()
{
    std::vector<TDriveInfo> drives;
    for (const TMountedVolume& volume : fTable())
        if (volume.ready && !volume.readOnly && IsRemovableMount(volume.rootPath))
            drives.push_back(TDriveInfo{volume.displayName.isEmpty() ? QDir(volume.rootPath).dirName() : volume.displayName,
                                        QDir::cleanPath(volume.rootPath)});
    const auto same = [](const TDriveInfo& a, const TDriveInfo& b) { return a.name == b.name && a.folder == b.folder; };
    // The first refresh counts even with no drives, so the tick is 1 after construction. A changed
    // order counts as a change too. Compare before the move below replaces the old list.
    if (fTick == 0 || !std::equal(drives.begin(), drives.end(), fDrives.begin(), fDrives.end(), same))
        ++fTick;
    fDrives = std::move(drives);
}
