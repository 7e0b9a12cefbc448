#pragma once
// The single root of the picture file system. It owns the sub-roots of
// every picture source, in this order:
//
//   drives    removable media (a ghost: each medium shows as a root)
//   bt:       received Bluetooth files     (visible once a picture arrived)
//   gallery:  the photographer gallery     (kiosk use only)
//   demo:     the demo pictures
//   extern:   outside files                (hidden)
//   qdz:      the unpacked order archive   (hidden)
//   scrap:    decoration pictures          (hidden)
//
// Every id stored in an order resolves through OrderImageReload; an id that
// no longer resolves becomes a TOrderImageNotFound that shows the "broken"
// placeholder and refuses to render or copy. The main window creates the
// root at its first order reset and keeps it for its whole life.

#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/tasks/ThreadTask.h"
#include "sources/fs/KDfsFolderBase.h"

#include "order/backup/PictureRoots.h"
#include "order/images/OrderImageBase.h"

#include <mutex>

class TKDfsFolderExternRoot;

// Stands for an order's picture whose file cannot be found any more.
class TOrderImageNotFound : public TOrderImageBase {
    Q_OBJECT
public:
    TOrderImageNotFound(TOrderImageBase* replacement, const QString& id, const QString& label, const QString& data);

    QString GetImageID() override { return fimgid; }
    QString GetImageLabel() override { return fimglabel; }
    QString GetImageData() override { return fimgdata; }
    QDateTime GetImageDate() override { return fdate; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    void CopyToFile(const QString& fname) override;
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    bool GetIsImageValid() override { return false; }
    QSizeF GetImageSize() override;
    float GetImageOrientationFull() override;
    TImageSource* GetImageCacheRef() override;
    QString DebugLabel() override;

private:
    QString fimgid;
    QString fimglabel;
    QString fimgdata;
    QDateTime fdate;
    TOrderImageBase* fImgReplacement;
};

class TKDfsFolderRoot : public TKDfsFolderAdvWithFolderDicoBase, public IKDfsRoot {
public:
    // drivesRoot: the removable-media root, or nullptr; copyQueue: where
    // outside pictures copy themselves into the cache (nullptr: on the
    // caller's thread).
    TKDfsFolderRoot(IMainFrame* mainFrame, const QString& imgCachePath, IKDfsFolderPtr drivesRoot = nullptr,
                    TThreadTaskQueueBase* copyQueue = nullptr);
    // The sub-roots are made once the object is shared.
    static std::shared_ptr<TKDfsFolderRoot> Create(IMainFrame* mainFrame, const QString& imgCachePath,
                                                   IKDfsFolderPtr drivesRoot = nullptr,
                                                   TThreadTaskQueueBase* copyQueue = nullptr);
    ~TKDfsFolderRoot() override;

    // IKDfsRoot
    TOrderImagePtr OrderImageReload(const QString& id, const QString& label, const QString& data) override;
    TOrderImagePtr ScrapImageLoad(TPrintOrder* order, const QString& name, bool& created,
                                  TOrderImageBase*& existing) override;
    TOrderImageBase* ImageNotFound() override;
    TOrderImageBase* ImageTooBig() override;
    TOrderImageBase* FrontPrintImgWithoutDate() override;
    TOrderImageBase* FrontPrintImgWithDate() override;
    TOrderImageBase* FrontPrintImgWithDateTime() override;
    IKDfsFolderPtr DrivesRoot() override { return fDrivesRoot; }
    IKDfsFolderPtr DrivesAlt() override { return fAltDrivesRoot; }
    bool DrivesRootAvailable() override { return fDrivesRoot != nullptr; }
    bool DrivesAltAvailable() override { return fAltDrivesRoot != nullptr; }
    QString ImageCachePath() override { return fImgCachePath; }
    bool FolderLumadexAvailable() override;
    bool FolderDemoAvailable() override;
    IKDfsFolderPtr FolderLumadex() override { return fLumadexRoot; }
    IKDfsFolderPtr FolderDemo() override { return fDemoRoot; }
    void MarkStartupDrivesAsHidden() override;
    void MarkStartupDrivesAsShown() override;
    bool IsReadyToUse() override;
    QString OSpathToVpath(const QString& osPath) override;
    TOrderImagePtr ExternFile(const QString& osPath) override;

    // The prefixes under which a stored order may name pictures: every
    // sub-root's, the media mounted now and those with pictures in the
    // images cache (an order keeps pictures of a card pulled out since).
    TPictureRoots PictureRoots();

    // IKDfsFolder
    QString fmxStyle() override { return {}; }
    bool HasImagesInSubFolders() override { return true; }
    void SessionClear() override;
    // Media ids ("media-…:/…") reach the drives through the ghost drives
    // root, and the cache copy when the medium is gone.
    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    IKDfsFolderPtr subFolderFind(const QString& id) override;
    TOrderImagePtr subImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr SubImageByIndice(int) override { return nullptr; }

private:
    void subRootsCreate();
    void StartDriveHiddenIfUsedRemove(bool value);
    TOrderImageBase* lazy(std::unique_ptr<TOrderImageBase>& slot, const std::function<TOrderImageBase*()>& make);

    std::mutex fLazyLock;
    std::unique_ptr<TOrderImageBase> fImgNotFound;
    std::unique_ptr<TOrderImageBase> fImgTooBig;
    std::unique_ptr<TOrderImageBase> fFrontPrintImgWithoutDate;
    std::unique_ptr<TOrderImageBase> fFrontPrintImgWithDate;
    std::unique_ptr<TOrderImageBase> fFrontPrintImgWithDateTime;
    IKDfsFolderPtr fDrivesRoot;
    IKDfsFolderPtr fAltDrivesRoot;
    IKDfsFolderPtr fLumadexRoot;
    IKDfsFolderPtr fDemoRoot;
    QString fImgCachePath;
    std::shared_ptr<TKDfsFolderExternRoot> fExternRoot;
    TThreadTaskQueueBase* fCopyQueue;
};
