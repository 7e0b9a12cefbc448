#pragma once
// Order archives (".qdz"): one ZIP file holding the order file as "order.kdo"
// (always the last entry) and a copy of every picture of the order at its
// root, each stored once. In the archived order file every picture id points
// into the archive ("qdz:/" + entry name); loading unpacks the archive into
// the unpack folder (CalcZipperPath), where the "qdz:" root of the picture
// file system finds the pictures.
//
// Three uses: the automatic archive of an order sent to the lab (named after
// its lab order number, in the order-archive folder that keeps at most 100
// archives), the customer's own save and load, and the past-orders screen's
// load of an archived order.
//
// Writing goes through libzip, which writes beside the target and renames on
// success: a failed or cancelled save leaves an existing file as it was.
// Reading checks every entry before anything is written (no "..", no
// absolute name, no link or special file, no duplicate, sane sizes and
// counts), unpacks into a fresh folder beside the unpack folder and puts it
// in place only once it is whole.
//
// Threads: the dialogs on the main thread; saves and loads in a task of the
// "WebSvc Queue" (every progress change checks the task's cancellation).
// One zipper serves one save, one automatic archive or one load.

#include "sources/disk/OrderImageFile.h"

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class IMainFrame;
class QTemporaryDir;
class TOrderImageBase;
struct zip;

class TPrintOrderZipper : public IPrintOrderZipper {
public:
    using TProgressCb = std::function<void(TPrintOrderZipper& zipper)>;

    // The most files kept in the order-archive folder.
    static constexpr int ArchiveFilesMax = 100;
    // What a load accepts of an archive: far above any real order.
    static constexpr qint64 EntriesMax = 20000;
    static constexpr qint64 EntryBytesMax = qint64(1) << 30;  // 1 GiB
    static constexpr qint64 TotalBytesMax = qint64(32) << 30; // 32 GiB

    static QString OrderEntryName() { return QStringLiteral("order.kdo"); }
    static QString IdPrefix(); // "qdz:/"

    TPrintOrderZipper(IMainFrame* main, TProgressCb progressCb);
    ~TPrintOrderZipper() override;
    TPrintOrderZipper(const TPrintOrderZipper&) = delete;
    TPrintOrderZipper& operator=(const TPrintOrderZipper&) = delete;

    // ---- class operations -------------------------------------------------
    // Cleans the archive folder, then writes the automatic archive of the
    // main window's current order under its first sent lab order number;
    // gives its path.
    static QString archiveOrder(IMainFrame* main, const TProgressCb& progressCb);
    static bool archiveExists(IMainFrame* main, const QString& orderNumber);
    // The archive of an order number in the archive folder: number.qdz, else
    // number.kdo, else empty (also for a number that is no plain file name).
    static QString archiveFileName(IMainFrame* main, const QString& orderNumber);
    // Keeps room for one more archive: with ArchiveFilesMax archives (".qdz"
    // and ".kdo") or more, the oldest go until one less remains. Never fails.
    static void archiveClean(IMainFrame* main);
    static bool isZipperFile(const QString& path);
    static void saveOrder(IMainFrame* main, const QString& path, const TProgressCb& progressCb);
    // Unpacks the archive and asks the main window to load its order file.
    static void loadOrder(IMainFrame* main, const QString& path, const TProgressCb& progressCb);
    static QString saveOrderDialog(IMainFrame* main);
    static QString loadOrderDialog(IMainFrame* main);
    // The save dialog's answer with ".qdz" appended unless it ends so.
    static QString saveDialogPath(const QString& chosen);

    // ---- one save or load -------------------------------------------------
    void setOutputPath(const QString& path);
    void setInputPath(const QString& path);
    QString tempKdoPath();
    void ZipClose();
    void ZipFree();
    // Unpacks the open archive; gives the path of its order file.
    QString extractAll();
    void progressStepMax(int n);
    void progressInc(int n);

    // Stores the picture in the archive once and rewrites its id.
    void ImageToSave(TOrderImageBase& picture, QString& id, QString& label, QString& data);
    int ProgressPercent() const;
    // Where a picture that is not a plain file copies itself before it is
    // added: a private folder of this zipper, removed with it.
    QString GetTempPathFor(const QString& name);
    void ZipAdd(const QString& filePath, const QString& nameInZip) override;

    // Writes the main window's current order into the open archive and
    // closes it.
    void writeCurrentOrder();

private:
    void progressNotif();
    // The entry names of the open archive, checked; raises on a hostile one.
    struct TEntry {
        qint64 index;
        QString name;
        bool folder;
        qint64 size;
    };
    std::vector<TEntry> checkedEntries();
    static void closeProgress(zip* archive, double done, void* self);
    static int closeCancel(zip* archive, void* self);

    IMainFrame* fMain;
    TProgressCb fProgressCb;
    int fStep = 0;
    int fStepMax = 0;
    int fStepAdded = 0;
    zip* fZipFile = nullptr;
    bool fWriting = false;
    QString fTempKdoPath;
    std::map<TOrderImageBase*, QString> fDicoImgIn;
    QHash<QString, TOrderImageBase*> fDicoImgZip;
    std::unique_ptr<QTemporaryDir> fCopies;
};
