/*
 * Answers each question from the root's current drives folder, fetched anew on every call and
 * never cached. Without a root or an available drives folder, the calls do nothing or return
 * false, zero or an empty list. Refresh updates the media; ChangeTick and Drives then read the
 * result.
 */
#include "interfaces/fs/DriveList.h"

#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"

#include <QDir>

TDriveListOfRoot::TDriveListOfRoot(std::shared_ptr<IKDfsRoot> root, std::function<void()> onMediaChanged)
    : fRoot(std::move(root)), fOnMediaChanged(std::move(onMediaChanged))
{
}

IKDfsFolderPtr TDriveListOfRoot::drivesRoot() const
{
    return fRoot && fRoot->DrivesRootAvailable() ? fRoot->DrivesRoot() : nullptr;
}

IKDfsDrivesListing* TDriveListOfRoot::listing() const
{
    return dynamic_cast<IKDfsDrivesListing*>(drivesRoot().get());
}

bool TDriveListOfRoot::IsAvailable()
{
    return listing() != nullptr;
}

void TDriveListOfRoot::Refresh()
{
    IKDfsFolderPtr drives = drivesRoot();
    if (!drives)
        return;
    try {
        // The callback runs inside the try, so a std::exception it raises is traced too.
        if (drives->refreshNow() && fOnMediaChanged)
            fOnMediaChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TDriveListOfRoot.Refresh"), &e);
    }
}

unsigned TDriveListOfRoot::ChangeTick()
{
    IKDfsFolderPtr drives = drivesRoot();
    return drives ? unsigned(drives->refreshTick()) : 0;
}

std::vector<TDriveInfo> TDriveListOfRoot::Drives()
{
    std::vector<TDriveInfo> writable;
    // This local keeps the folder alive while the raw media pointer is used.
    IKDfsFolderPtr drives = drivesRoot();
    auto* media = dynamic_cast<IKDfsDrivesListing*>(drives.get());
    if (!media)
        return writable;
    for (TDriveInfo& drive : media->DrivesListing())
        if (drive.writable && !drive.folder.isEmpty()) {
            drive.folder = QDir::cleanPath(drive.folder);
            writable.push_back(std::move(drive));
        }
    return writable;
}
