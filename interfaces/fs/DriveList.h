#pragma once
// The removable drives the application can write to (a memory stick, a card
// in a reader). The list is refreshed on demand; its change counter moves
// whenever a refresh found another set of drives, so a screen refills its
// list only then. Main thread.

#include <QString>

#include <memory>
#include <vector>

struct TDriveInfo {
    QString name;   // what the customer sees
    QString folder; // the drive's root folder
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
