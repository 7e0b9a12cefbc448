#pragma once
// A picture for the gallery tests: a plain colour (or a picture of the shop
// when a test fetched one) that the test's bitmap cache builds; it counts the
// pictures freed, and can say it is not ready to use.

#include "order/images/OrderImageBase.h"

#include <QColor>
#include <QImage>

class TGalleryPicture : public TOrderImageBase {
public:
    TGalleryPicture(QString id, QColor colour) : fColour(colour), fId(std::move(id)) {}
    ~TGalleryPicture() override { ++destroyed; }

    QColor fColour;
    QImage fPicture;
    bool ready = true;
    static inline int destroyed = 0;

    // The bitmap the cache builds for the galleries' 100 x 100 box.
    QImage render() const
    {
        if (!fPicture.isNull())
            return fPicture.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage image(90, 90, QImage::Format_RGB32);
        image.fill(fColour);
        return image;
    }

    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage&, int, int, TOrderBitmapMode) override {}
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return QSizeF(400, 400); }
    bool GetIsImageReadyToUse() override { return ready; }

private:
    QString fId;
};
