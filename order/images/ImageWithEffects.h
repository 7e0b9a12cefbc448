#pragma once
// A picture with its logged edit operations, as it is printed: base of one
// print of a picture (TImageTirageData) and of a frame on a page. Its
// bitmaps are rebuilt from the source picture by replaying the edit log.

#include "order/images/ImageToTransfer.h"

#include <QSizeF>
#include <atomic>

class TImageEffects;
class TOrderImageBase;

enum TImageQuality { iq_na, iq_poor, iq_average, iq_good };

class TImageWithEffects : public TImageToTransfer {
    Q_OBJECT
public:
    explicit TImageWithEffects(QObject* parent = nullptr);
    ~TImageWithEffects() override;

    virtual TImageEffects* GetImageEffects() = 0;
    virtual TOrderImageBase* GetImage() = 0;
    virtual bool GetImageRotateIfBetter() = 0;
    TImageEffects* Effects() { return GetImageEffects(); }
    TOrderImageBase* ImageSource() { return GetImage(); }

    virtual bool GetIsImageValid();
    virtual bool GetIsImageValidOrBroken();
    bool IsImageValid() { return GetIsImageValid(); }
    virtual bool requiresCrop();
    virtual bool requiresTransfo();
    // The size printed, in millimetres.
    virtual QSizeF GetImageSizeInMm(IMainFrame* main) = 0;
    // The resolution the picture reaches in its print, 0 without a valid picture.
    virtual int GetImageDPI(IMainFrame* main);
    // The print quality against the shop's resolution; never raises.
    virtual TImageQuality GetImageQuality(IMainFrame* main);

    // TImageToTransfer.
    QString GetImageID() override;
    bool GetImageEffectsRedEyes() override;
    bool transparencyAllowedForOutput() override;
    // The upload file (see TImageTransfo).
    QString ImageTransfo(IMainFrame* main, bool forceCrop) override;
    // What the current upload file shows, empty before any production.
    QString TransfoKey() const { return fTransfoKey; }
    // Takes back the upload name and what it showed from an interrupted
    // sending: while the picture still shows the same, its file is made
    // again under that name (so the shop's copy is known by its size).
    void TransfoRestore(IMainFrame* main, const QString& fileName, const QString& key);

    // TImageSource.
    QSizeF GetImageSize() override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    TImageSource* GetImageCacheRef() override;
    void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp) override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;
    void onBitmapLoadErrorClear(IMainFrame* main) override;
    bool onBitmapLoadError(IMainFrame* main, const std::exception& ex) override;
    QString DebugLabel() override;

protected:
    // Whether a picture of imgSize printed at sizeMm is turned a quarter
    // when its orientation differs from the print's and turning is allowed.
    bool rotateIfBetter(bool rot, const QSizeF& imgSize, const QSizeF& sizeMm);

private:
    std::atomic<TOrderImageBase*> fErrorImage{nullptr};
    // What the upload file shows (see TImageTransfo::RenderKey).
    QString fTransfoKey;
};
