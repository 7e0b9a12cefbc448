#pragma once
// One browsed folder of the picture file system (a medium, the demo or
// gallery folder, the Bluetooth reception folder, the sample folder of the
// previews). It browses its folder on the data source's repository queue,
// admits each picture found (readable, at least 128 pixels each way, not
// met before), lists the admitted pictures in the order found and owns them
// until the order takes one over. It keeps the first camera print-order
// file found on its folder, and sets its pictures aside when its device
// goes away: they live on until the repository itself goes, because the
// lists that still show them hold the repository.
//
// Ownership: a listed picture belongs either to its repository or to the
// order (setImageOwnedByRepository moves it between the two); the pictures
// of a removed repository belong to it until it is freed.
//
// Threads: browsing and removal on the repository queue, one at a time;
// Bluetooth admissions, ownership changes and the sample browse on the main
// thread; the feed thread reads the list. Every list below is guarded by the
// data source's one re-entrant lock, never held while a picture is measured,
// a folder read, a file parsed or a task queued.

#include "interfaces/fs/KDfsFolder.h"
#include "interfaces/sources/DataSourceImg.h"
#include "interfaces/tasks/ThreadTask.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

class IAutoPrintMrk;
class TWorkflowDataSource;

class TDataSourceImgRepository : public IDataSourceImgRepository,
                                 public std::enable_shared_from_this<TDataSourceImgRepository> {
public:
    // Pictures smaller than this in either direction are left out.
    static constexpr int MinImageSide = 128;

    static std::shared_ptr<TDataSourceImgRepository> Create(TWorkflowDataSource* parent, const IKDfsFolderPtr& folder);
    TDataSourceImgRepository(TWorkflowDataSource* parent, const IKDfsFolderPtr& folder);
    ~TDataSourceImgRepository() override;

    bool GetPresent() const { return fPresent.load(); }
    void SetPresent(bool val) { fPresent = val; }
    // This very folder object, with the change count it had at creation.
    bool MatchFolder(const IKDfsFolderPtr& folder);
    // Asks the browse to stop (without waiting); the repository is removed.
    void RemovedStart();
    // Repository queue: sets the pictures aside and feeds the lists again.
    void RemovedEnd();
    // Queues the browse of the folder.
    void BrowseStart();
    // Browses the folder at once on the calling thread.
    void syncBrowse();
    int GetImageCount();
    // Raises std::out_of_range outside 0 .. count - 1.
    TOrderImageBase* GetImage(int index);
    // val false: the order takes the listed picture over; true: it comes
    // back. False when this repository does not list the picture.
    bool setImageOwnedByRepository(TOrderImageBase* img, bool val);
    QString debugLabel();

    // Admits one picture (taken over in every case).
    void addImage(TOrderImagePtr image);
    void SetAutoPrintMrk(TOrderImagePtr image);
    static bool isImageSupported(TOrderImageBase* image);

    IKDfsFolderPtr Folder() const { return fFolder; }
    bool IsRemoved() const { return fRemoved.load(); }
    std::shared_ptr<IAutoPrintMrk> AutoPrintMrk();
    IThreadTaskPtr BrowseTask();
    // Whether the picture is owned by this repository (tests, checks).
    bool OwnsImage(TOrderImageBase* img);
    // Folder names a phone's folder skips (lower case).
    static const QSet<QString>& BlackList();

private:
    void onTaskBrowse();
    void browseFolder(const IKDfsFolderPtr& folder, int depth);
    void browseEnd();

    TWorkflowDataSource* fParent;
    std::shared_ptr<std::recursive_mutex> fSect;
    IKDfsFolderPtr fFolder;
    bool fFolderIsWpd = false;
    int fFolderRefreshTick = 0;
    std::atomic<bool> fPresent{true};
    std::atomic<bool> fRemoved{false};
    // Listed pictures in the order found; those owned are also in fImagesOwned.
    std::vector<TOrderImageBase*> fImages;
    std::unordered_set<TOrderImageBase*> fImagesOwned;
    QHash<QString, TOrderImageBase*> fImagesDico;
    // Owned pictures of a removed repository; freed with it.
    std::unique_ptr<std::vector<TOrderImageBase*>> fImagesToDestroy;
    IThreadTaskPtr fBrowseTask;
    std::shared_ptr<IAutoPrintMrk> fAutoPrintMrk;
};
using TDataSourceImgRepositoryPtr = std::shared_ptr<TDataSourceImgRepository>;
