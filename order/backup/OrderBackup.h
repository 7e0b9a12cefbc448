#pragma once
// The order in progress as the file "OrderBackup.kdo" (and "order.kdo" inside
// an order archive): the serializer's plain XML format with the order as root
// object, pictures written as "OrderImage" references.
//
// Writing replaces the file atomically, so a failed or interrupted write
// leaves the previous file whole. Reading a file that cannot be read fails
// with the serializer's error; the damaged file stays where it was and a copy
// is kept beside it that no later save replaces.
//
// Threads: main thread only (the backup timer, the save action, the reload).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IMainFrame;
class TOrderImageBase;
class TPictureRoots;
class TPrintOrder;

// What a load left out of the order, for the main window to tell the customer.
struct TOrderBackupLoadReport {
    // Picture ids that named no picture inside the picture roots.
    QStringList PicturesRefused;
    // The delivery address was an account address the account no longer has.
    bool PostalAddressDropped = false;
    // Where a copy of a file that failed to load was kept (empty otherwise).
    QString DamagedCopyPath;
};

class TOrderBackup {
public:
    static QString FileName() { return QStringLiteral("OrderBackup.kdo"); }

    // What an order archive makes of each picture reference written: it may
    // change the id, label and data stored for the picture.
    using TPictureToSave = std::function<void(TOrderImageBase& picture, QString& id, QString& label, QString& data)>;

    // Writes the order whatever its Dirty state; Dirty stays as it was.
    static void ForceSave(TPrintOrder& order, const QString& fpath);
    // The same, every picture reference passed through pictureToSave first.
    static void ForceSave(TPrintOrder& order, const QString& fpath, const TPictureToSave& pictureToSave);
    // Writes a Dirty order and clears Dirty; does nothing otherwise.
    static void Save(TPrintOrder& order, const QString& fpath);
    // Save for an order that is not empty; for an empty one, deletes an
    // existing file and clears Dirty.
    static void SaveOrDelete(TPrintOrder& order, const QString& fpath);
    // The order stored at fpath, or nothing when fpath is empty or names no
    // file. The loaded order is not Dirty. A failure raises.
    static std::unique_ptr<TPrintOrder> TryLoadCreate(IMainFrame* main, const QString& fpath,
                                                      const TPictureRoots& roots,
                                                      TOrderBackupLoadReport* report = nullptr);
};
