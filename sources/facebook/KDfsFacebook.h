#pragma once
// The social network's albums in the picture file system. The sub-root
// "facebook:" (a ghost) holds one folder per logged-in user (sub id: the
// user's id), each user folder one folder per album (sub id: the album id),
// each album its photos as pictures with the id
// "facebook:/<user id>/<album id>/<photo id><ext>".
//
// Nothing is downloaded while the customer browses except what a view asks
// for: the photo's small file (about 256 pixels) for thumbnails, its largest
// file when it is shown large, printed or used by the order. Both go into
// the images cache at the path of the picture's id (the small file with the
// extension once more), so an order keeps its pictures after the login is
// gone, also in a later run. A download is written under a temporary name
// and renamed into place, and only one download per cache path runs at a
// time across the whole program: a second asker waits and takes the file.
//
// Threads: one recursive lock (the sessions root's) guards the user-folder
// list, each folder's sub-folders and load flags; model loads and downloads
// run outside it. Callers are the main thread and the picture data source's
// workers.

#include "sources/cache/KDfsCache.h"
#include "sources/facebook/FacebookAlbums.h"

#include "order/images/OrderImageBase.h"

#include <mutex>
#include <optional>

class TKDfsFacebookSession;

// What the social-network folders share: the cache and the tree's lock.
struct TKDfsFacebookShared {
    IKDfsCacheRootPtr cache;
    std::recursive_mutex sect;
};
using TKDfsFacebookSharedPtr = std::shared_ptr<TKDfsFacebookShared>;

class TKDfsFacebookSessionsRoot : public TKDfsDriveCacheRoot {
public:
    static QString SubId() { return QStringLiteral("facebook:"); }

    TKDfsFacebookSessionsRoot(IMainFrame* mainFrame, const QString& imgCachePath,
                              TThreadTaskQueueBase* copyQueue = nullptr);

    QString folderLabel() override { return QStringLiteral("Facebook"); }
    bool autoRefresh() override { return true; }
    // True once after each added or removed user folder.
    bool refreshNow() override;
    int refreshTick() override;
    bool HasImagesInSubFolders() override;
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override;
    IKDfsFolderPtr subFolderFind(const QString& id) override;
    void subFolderAdd(const IKDfsFolderPtr& folder) override;
    void subFolderDel(const QString& id) override;
    void subFolderDel(const IKDfsFolderPtr& folder) override;
    void SessionClear() override;

    // The user folder of the graph's login: the one already there for that
    // user (keeping its earlier client), else a new one (which loads the
    // album list).
    std::shared_ptr<TKDfsFacebookSession> AddGraphSession(const TFacebookGraphPhotoPtr& graph);
    const TKDfsFacebookSharedPtr& Shared() const { return fShared; }

protected:
    TOrderImagePtr imageCacheCreate(const QString& cachePath, const QString& id, const QString& label,
                                    const QString& data) override;

private:
    TKDfsFacebookSharedPtr fShared;
    quint32 fRefreshTick = 0;
    quint32 fRefreshSeen = 0;
};

class TKDfsFacebookFolderBase : public TKDfsFolderAdvWithFolderDicoBase {
public:
    TKDfsFacebookFolderBase(IMainFrame* mainFrame, const QString& parentId, const QString& subId,
                            TKDfsFacebookSharedPtr shared);

    QString fmxStyle() override { return {}; }
    bool autoRefresh() override { return false; }
    bool refreshNow() override { return false; }
    int refreshTick() override { return 0; }
    bool HasImagesInSubFolders() override { return true; }
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override;
    IKDfsFolderPtr subFolderFind(const QString& id) override;
    void subFolderAdd(const IKDfsFolderPtr& folder) override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}

    void loadLock();
    void loadUnlock();

protected:
    TKDfsFacebookSharedPtr fShared;
    bool fInLoad = false;
};

class TKDfsFacebookSession : public TKDfsFacebookFolderBase {
public:
    TKDfsFacebookSession(IMainFrame* mainFrame, const QString& parentId, TKDfsFacebookSharedPtr shared,
                         const TFacebookGraphPhotoPtr& graph);

    QString folderLabel() override { return fLabel; }
    void foldersInit() override;
    TOrderImagePtr subImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr SubImageByIndice(int) override { return nullptr; }
    TFacebookGraphPhotoPtr Graph() const { return fAlbums->Graph(); }

private:
    TFacebookAlbumsPtr fAlbums;
    QString fLabel;
};

class TKDfsFacebookAlbum : public TKDfsFacebookFolderBase {
public:
    TKDfsFacebookAlbum(IMainFrame* mainFrame, const QString& parentId, TKDfsFacebookSharedPtr shared,
                       TFacebookAlbumPtr album);

    QString folderLabel() override { return fAlbum->Name(); }
    bool hasFolders() override { return false; }
    TOrderImagePtr subImageFind(const QString& name, const QString& label, const QString& data) override;
    TOrderImagePtr SubImageByIndice(int index) override;

private:
    void imagesInit();
    TOrderImagePtr imageOf(const TFacebookPhotoPtr& photo);

    TFacebookAlbumPtr fAlbum;
};

// A photo of an album. Its files are fetched on demand (see above).
class TKDfsFacebookImage : public TOrderImageBase {
    Q_OBJECT
public:
    static constexpr int ThumbnailSize = 200;

    TKDfsFacebookImage(const QString& parentId, TKDfsFacebookSharedPtr shared, TFacebookPhotoPtr photo);
    ~TKDfsFacebookImage() override;

    QString GetImageID() override;
    QString GetImageLabel() override { return fPhoto->Name(); }
    QString GetImageData() override { return {}; }
    QString GetImagePathForSort() override;
    QString GetImageSubPathForSort() override { return fParentId; }
    // The largest file's size, upright: swapped for a quarter turn of the
    // Exif orientation known so far (see exifKnown).
    QSizeF GetImageSize() override;
    // The Exif orientation known so far, without any download.
    float GetImageOrientationFull() override;
    float getDpiX() override { return 96; }
    float getDpiY() override { return 96; }
    bool GetIsImageReadyToUse() override;
    // The capture date of the downloaded full file's Exif when it has one,
    // else the network's date of the photo; both count as the date taken.
    QDateTime GetImageDate() override;
    bool hasExifDate() override { return true; }
    // The Exif record of the full file (downloaded when needed); null when
    // the file has none.
    const TSimplifiedExifData* GetExifData() override;
    void LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    void CopyToFile(const QString& fname) override;
    void SortAndDesignInfoPreLoad() override {}
    void UsedPrepare(IMainFrame* main) override;
    void waitingTasksCancelled() override;
    QString DebugLabel() override { return QStringLiteral("TKDfsFacebookImage(") + GetImageID() + QLatin1Char(')'); }

    // The largest file in the cache (downloaded once), its path.
    QString fileLoadFull();
    // The file for thumbnails: the full file when fetched, else the small
    // file (the full one when the photo has no smaller file).
    QString fileLoadThumb();
    QString FullFileName();
    QString ThumbFileName();

    // One download per cache path across the program: runs download into
    // path unless a complete file is already there; a caller that finds the
    // path being downloaded waits for it. Returns the path.
    static QString FetchOnce(const QString& path, const std::function<void(const QString&)>& download);

private:
    // The Exif record of the full file; without fetch only when the full
    // file is already in the cache (null otherwise).
    const TSimplifiedExifData* exifOfFull(bool fetch);
    // The Exif record of the small file when it is in the cache.
    const TSimplifiedExifData* exifOfThumb();
    // The record that decides the orientation before anything is decoded:
    // the full file's when it is in the cache, else the small file's.
    const TSimplifiedExifData* exifKnown();
    QString smallCachePath();
    QString fullCachePath();

    TKDfsFacebookSharedPtr fShared;
    TFacebookPhotoPtr fPhoto;
    QString fParentId;
    std::mutex fLock;
    QString fFullFileName;
    QString fThumbFileName;
    IThreadTaskPtr fUsedPrepareTask;
    // Read once per file and never changed after (pointers stay valid).
    bool fExifDataInit = false;
    std::optional<TSimplifiedExifData> fExifData;
    bool fThumbExifInit = false;
    std::optional<TSimplifiedExifData> fThumbExif;
};

// A social-network picture of an order whose user folder is gone, read from
// its cached full file.
class TOrderImageCacheFacebook : public TKDfsDriveCacheImage {
    Q_OBJECT
public:
    using TKDfsDriveCacheImage::TKDfsDriveCacheImage;
};
