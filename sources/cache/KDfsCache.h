#pragma once
// Pictures that must outlive their source: a file picked outside every
// browsed source, a social-network picture, a picture on a removable medium.
// The images cache folder keeps a copy of each at a path mirroring its
// virtual id (one folder per id segment, every segment made file-name-safe
// and reversible), and a lookup that no longer finds the source serves the
// copy.
//
//   TKDfsCacheRoot         id -> cache path, and the copy queue
//   TKDfsDriveCacheRoot    a list root whose lookups fall back to the cache
//   TKDfsDriveCacheImage   a picture served from the cache
//   TKDfsFolderExternRoot  "extern:" root of outside files
//   TKDfsExternImage       an outside picture that copies itself into the
//                          cache, in the background, once the order uses it
//
// The copies are written under a temporary name and renamed into place, so
// a copy cut short is never taken as complete.

#include "sources/disk/KDfsFolderDisk.h"

#include "interfaces/tasks/ThreadTask.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

class IKDfsCacheRoot {
public:
    virtual ~IKDfsCacheRoot() = default;
    // The cache file of a picture id; raises EUnsafePath for an id that
    // could not stay inside the cache folder.
    virtual QString idToCachePath(const QString& id) = 0;
    virtual QString cacheId() = 0;
    // The queue on which pictures copy themselves into the cache; nullptr:
    // the copy runs on the caller's thread.
    virtual TThreadTaskQueueBase* copyQueue() = 0;
};
using IKDfsCacheRootPtr = std::shared_ptr<IKDfsCacheRoot>;

// Removable-drive roots answer this (the file-system root forwards its
// start-up passes to them).
class IKDfsDrivesRoot : public virtual IKDfsFolder {
public:
    virtual void MarkStartupDrivesAsShown() = 0;
    virtual void StartDriveHiddenIfUsedRemove(bool value) = 0;
};

// A folder standing for a removable medium.
class IKDfsRemovableDrive : public virtual IKDfsFolder {
public:
    virtual bool PresentAtStartup() = 0;
    virtual bool IsHidden() = 0;
    virtual void SetHidden(bool value) = 0;
};

class TKDfsCacheRoot : public IKDfsCacheRoot {
public:
    TKDfsCacheRoot(const QString& imgCachePath, const QString& cacheId, TThreadTaskQueueBase* copyQueue = nullptr);

    QString idToCachePath(const QString& id) override;
    QString cacheId() override { return fCacheId; }
    TThreadTaskQueueBase* copyQueue() override { return fCopyQueue; }
    void setCopyQueue(TThreadTaskQueueBase* queue) { fCopyQueue = queue; }

    // One id segment as a cache folder or file name: file-name-safe, and a
    // name of dots only escaped too, so that no segment can climb.
    static QString SegmentToName(const QString& segment);

private:
    QString fCacheId;
    QString fImgCachePath;
    std::atomic<TThreadTaskQueueBase*> fCopyQueue;
};

class TKDfsDriveCacheImage : public TOrderImageFile {
    Q_OBJECT
public:
    TKDfsDriveCacheImage(const QString& imgId, const QString& path, const QString& label, const QString& data);
    QString GetImageLabel() override { return fimglabel; }
    QString GetImageData() override { return fimgdata; }

private:
    QString fimglabel;
    QString fimgdata;
};

class TKDfsDriveCacheRoot : public TKDfsFolderAdvWithFolderDicoBase, public IKDfsDrivesRoot, public IKDfsRootFolder {
public:
    TKDfsDriveCacheRoot(IMainFrame* mainFrame, const QString& subId, const QString& imgCachePath,
                        TThreadTaskQueueBase* copyQueue = nullptr);

    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    IKDfsFolderPtr subFolderFind(const QString& id) override;
    bool IsReadyToUse() override { return true; }
    void MarkStartupDrivesAsShown() override;
    void StartDriveHiddenIfUsedRemove(bool value) override { fStartDriveHiddenIfUsedRemove = value; }

    QString fmxStyle() override { return {}; }
    bool HasImagesInSubFolders() override;
    TOrderImagePtr subImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr SubImageByIndice(int) override { return nullptr; }

    const IKDfsCacheRootPtr& cacheRoot() const { return fCacheRoot; }

protected:
    virtual TOrderImagePtr imageCacheCreate(const QString& cachePath, const QString& id, const QString& label,
                                            const QString& data);

    IKDfsCacheRootPtr fCacheRoot;
    std::atomic<bool> fStartDriveHiddenIfUsedRemove{false};
};

enum TKDfsWinDriveImageCache { wdic_cacheToCheck, wdic_notincache, wdic_incache };

class TKDfsExternImage : public TOrderImageFile {
    Q_OBJECT
public:
    TKDfsExternImage(const QString& imgId, const QString& path, const IKDfsCacheRootPtr& cacheRoot,
                     TKDfsWinDriveImageCache status);
    ~TKDfsExternImage() override;

    QString GetImageLabel() override;
    QString GetImagePathForSort() override;
    QString GetImageSubPathForSort() override;
    void UsedPrepare(IMainFrame* main) override;
    void waitingTasksCancelled() override;
    void checkFile() override;

    void setImageLabel(const QString& label);
    void cacheCheck();
    void onUsedPrepare();

    TKDfsWinDriveImageCache cacheStatus() const { return fCacheStatus.load(); }
    // The file the picture reads now (the source, or the cache copy once
    // the copy finished and the picture was next used).
    QString currentPath();

private:
    std::mutex fLock;
    QString fimglabel;
    IKDfsCacheRootPtr fCacheRoot;
    std::atomic<TKDfsWinDriveImageCache> fCacheStatus;
    IThreadTaskPtr fUsedPrepareTask;
    // The cache path the copy finished at, taken over by the next access on
    // the picture's own thread.
    QString fPendingPath;
    std::atomic<std::thread::id> fCopyThread{};
};

class TKDfsFolderExternRoot : public TKDfsFolderDiskRoot {
public:
    static QString SubId() { return QStringLiteral("extern:"); }

    TKDfsFolderExternRoot(IMainFrame* mainFrame, const QString& imgCachePath, TThreadTaskQueueBase* copyQueue = nullptr);

    // The id of an outside file: "extern:/" and the encoded path (one segment).
    static QString IdOfPath(const QString& osPath);
    std::unique_ptr<TKDfsExternImage> ExternImage(const QString& osPath);

    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    QString absPathOfId(const QString& id) const;
    bool IsVisible() override { return false; }
    IKDfsFolderPtr FolderFind(const QString&) override { return nullptr; }
    IKDfsFolderPtr onFolderCreate(const QString& subId) override;
    TOrderImagePtr onImageCreate(const QString& name) override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}

    const std::shared_ptr<TKDfsCacheRoot>& cacheRoot() const { return fCacheRoot; }

private:
    std::shared_ptr<TKDfsCacheRoot> fCacheRoot;
};
