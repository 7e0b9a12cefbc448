#pragma once
// A picture of the customer as a file, base of every picture class of the
// picture sources (files on disks and media, received files, gallery and
// social-network pictures, pictures inside an order archive, decoration
// pictures). Its identity is ImageID, the picture's unique path in the
// picture file system: two objects with the same ImageID are the same
// picture. It is never stored as an object: stored files refer to it by id.
//
// A failed bitmap load replaces it in the cache by a placeholder of the main
// window (fErrorImage); the picture is then not valid but "valid or broken",
// until the placeholder is cleared.

#include "order/images/ImageSource.h"
#include "foundation/exif/SimplifiedExifData.h"

#include <QDateTime>
#include <QIODevice>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <memory>

class TOrderImageBase : public TImageSource {
    Q_OBJECT
public:
    explicit TOrderImageBase(QObject* parent = nullptr);
    ~TOrderImageBase() override;

    // What every picture source gives.
    virtual QString GetImageID() = 0;
    virtual QDateTime GetImageDate() = 0;
    // May be nullptr; owned by the picture.
    virtual const TSimplifiedExifData* GetExifData() = 0;
    // Fills bmp with the picture at most the asked size (0 for the full size).
    virtual void LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) = 0;
    // Copies the picture's file bytes unchanged.
    virtual void CopyToFile(const QString& fname) = 0;
    virtual void SortAndDesignInfoPreLoad() = 0;
    virtual bool hasExifDate() = 0;

    // Identity, labels and sort keys.
    QString ImageID() { return GetImageID(); }
    virtual QString GetImageUnicId();
    virtual QString GetImageLabel();
    virtual QString GetImageData();
    QString ImageLabel() { return GetImageLabel(); }
    QString ImageData() { return GetImageData(); }
    virtual QString GetImageLabelForSort();
    virtual QString GetImagePathForSort();
    virtual QString GetImageSubPathForSort();

    // Orientation from Exif: Full in degrees (0, 90, 180, 270), Base the
    // nearest quarter turn, Wisp what is left below it.
    virtual float GetImageOrientationFull();
    virtual int GetImageOrientationBase();
    virtual float GetImageOrientationWisp();

    // State.
    virtual bool GetIsImageValid();
    virtual bool GetIsImageValidOrBroken();
    virtual bool GetIsImageLumadex();
    virtual bool GetIsImageScrap();
    virtual bool GetIsImageSizeReady();
    virtual bool GetIsImageReadyToUse();
    bool IsImageValid() { return GetIsImageValid(); }
    bool IsImageValidOrBroken() { return GetIsImageValidOrBroken(); }
    bool IsImageScrap() { return GetIsImageScrap(); }
    bool IsImageLumadex() { return GetIsImageLumadex(); }

    // Resolution from Exif, 96 when unknown, and the size it gives in mm.
    virtual float getDpiX();
    virtual float getDpiY();
    QSizeF GetImageSizeMm();

    // Life in the order.
    virtual void UsedPrepare(IMainFrame* main);
    virtual void waitingTasksCancelled();
    virtual void ClearImageDataCache();
    // Locks of sources whose pictures are shared with other threads; no
    // lock is needed by default.
    virtual bool tryMTlock();
    virtual void MTlock();
    virtual void MTunlock();

    // Camera print-order files: "...:/misc/autprint.mrk" at a medium's root,
    // and any "*.mrk".
    virtual bool IsFileMrk();
    virtual bool IsAutoPrintMrk();
    // Raises unless a source can stream its file.
    virtual std::unique_ptr<QIODevice> OpenForRead();

    // TImageSource.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    TImageSource* GetImageCacheRef() override;
    void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp) override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;
    void onBitmapLoadErrorClear(IMainFrame* main) override;
    bool onBitmapLoadError(IMainFrame* main, const std::exception& ex) override;
    QString DebugLabel() override;

    TOrderImageBase* ErrorImage() const { return fErrorImage.load(); }

private:
    // The main window's placeholder after a failed load; not owned.
    std::atomic<TOrderImageBase*> fErrorImage{nullptr};
};
