#pragma once
// The removable drives the application can write to (a memory stick, a card
// in a reader). The list is refreshed on demand; its change counter moves
// whenever a refresh found another set of drives, so a screen refills its
// list only then. Main thread.
//
// There is one mount table for the whole program: the drives root of the
// picture file system lists its media (IKDfsDrivesListing), and
// TDriveListOfRoot gives that list to the screens that write to a drive.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct TDriveInfo {
    QString name;          // what the customer sees
    QString folder;        // the drive's root folder
    bool writable = true;  // a file can be written there
};

class IDriveList {
public:
    virtual ~IDriveList() = default;
    // False where the system cannot tell its drives (no drive part then).
    virtual bool IsAvailable() = 0;
    virtual void Refresh() = 0;
    virtual unsigned ChangeTick() = 0;
    // The drives that can take a file now (mounted, ready, writable).
    virtual std::vector<TDriveInfo> Drives() = 0;
};

using IDriveListPtr = std::shared_ptr<IDriveList>;

// Implemented by the drives root of the picture file system.
class IKDfsDrivesListing {
public:
    virtual ~IKDfsDrivesListing() = default;
    // Every medium known since the last refresh, writable or not.
    virtual std::vector<TDriveInfo> DrivesListing() = 0;
};

class IKDfsFolder;
class IKDfsRoot;

// The drives of the picture file system's drives root: refreshing it is
// refreshing the media of the picture sources too, and its change counter
// is the root's. A refresh that found a medium come or go calls
// onMediaChanged, so that the owner of the root, whose own refresh will not
// see that change again, can still announce it. Without a root, or with a
// drives root that cannot list its media, there are no drives to offer
// (IsAvailable false).
class TDriveListOfRoot : public IDriveList {
public:
    explicit TDriveListOfRoot(std::shared_ptr<IKDfsRoot> root, std::function<void()> onMediaChanged = {});

    bool IsAvailable() override;
    // A failing refresh is traced; the list stays as it was.
    void Refresh() override;
    unsigned ChangeTick() override;
    std::vector<TDriveInfo> Drives() override;

private:
    std::shared_ptr<IKDfsFolder> drivesRoot() const;
    IKDfsDrivesListing* listing() const;

    std::shared_ptr<IKDfsRoot> fRoot;
    std::function<void()> fOnMediaChanged;
};
