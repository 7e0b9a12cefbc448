/*
 * Builds a fixed set of pictures from the JPEG files of one folder and feeds them to a picture
 * list the way a live source would. The data source owns the pictures and its feed and bitmap
 * queues; the product keeps bare pointers to the chosen pictures, and the card data passes
 * questions about use on to that product. A registered target receives its pictures through a call
 * on the feed queue, so a caller has to poll busy() before it relies on the list being filled.
 */
#pragma once
// The picture selection popup staged for the screenshots: the sample
// photographs of the machine (Debian's lomiri-wallpapers, the demo shop's
// pictures) as camera pictures of three days, fed by a small picture source
// of their own on real task queues, and a card that wants twelve photos.

#include "interfaces/sources/DataSourceImg.h"
#include "order/images/OrderImageBase.h"
#include "order/products/ProductBase.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "widgets/pictures/ImgSelProduct.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>
#include <vector>

class TSamplePicture : public TOrderImageBase {
public:
    TSamplePicture(const QString& path, const QDateTime& date) : fPath(path), fDate(date)
    {
        // Takes the size through the reader without decoding the pixels; a file that cannot be
        // read leaves an invalid size.
        fSize = QImageReader(path).size();
    }
    QString GetImageID() override { return QStringLiteral("samples:/") + QFileInfo(fPath).fileName(); }
    // Keeps what stands before the first "_by_": "Dunes_by_Ann.jpg" gives "Dunes", and a name
    // without that mark stays whole.
    QString GetImageLabel() override { return QFileInfo(fPath).completeBaseName().section(QStringLiteral("_by_"), 0, 0); }
    QDateTime GetImageDate() override { return fDate; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage& bmp, int w, int h, TOrderBitmapMode mode) override
    {
        QImageReader reader(fPath);
        if (w > 0 && h > 0) {
            QSize size = reader.size();
            // For a 3000x2000 photo asked at 200x200, the crop mode gives 300x200, which covers
            // the box, and the other modes 200x133, which fits inside it. With a zero width or
            // height this is skipped and the photo is read at full size.
            size.scale(w, h, mode == obm_sizeMinForCrop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
            reader.setScaledSize(size);
        }
        bmp = reader.read();
    }
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return true; }
    QSizeF GetImageSize() override { return QSizeF(fSize); }

private:
    QString fPath;
    QDateTime fDate;
    QSize fSize;
};

class TSampleProduct : public TProductBase {
public:
    // Not owned: the pictures belong to the data source and must outlive their use here.
    std::vector<TOrderImageBase*> used;
    bool onImageUsedReplace(TOrderImageBase*, TOrderImageBase*) override { return false; }
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override
    {
        // Adding a picture twice keeps one entry, so ImageUsedDel leaves no second one behind.
        if (!IsImageUsed(img))
            used.push_back(img);
        return img;
    }
    void ImageUsedDel(IMainFrame*, TOrderImageBase* img, bool) override
    {
        used.erase(std::remove(used.begin(), used.end(), img), used.end());
    }
    bool IsImageUsed(TOrderImageBase* img) override { return std::find(used.begin(), used.end(), img) != used.end(); }
    TImageArcList ImgsAvailableList() override { return TArcList<TOrderImageBase*>::Create(used); }
    bool HasImgsAvailable() override { return !used.empty(); }
};

class TSampleCardData : public TWorkflowDataProductCard, public IWorkflowDataProductPictures {
public:
    using TWorkflowDataProductCard::TWorkflowDataProductCard;
    // Set this before isUsingImage is called, which follows the pointer without a null check.
    TSampleProduct* product = nullptr;
    TProductBase* getCurrentProductBase() override { return product; }
    int getMinPhotos() override { return 12; }
    int getMaxPhotos() override { return 12; }
    void imgAvailableSort() override {}
    bool isUsingImage(TOrderImageBase* img) override { return product->IsImageUsed(img); }
    void autofillUserFramesToDo() override {}
};

class TSampleDataSource : public IWorkflowDataSource {
public:
    TSampleDataSource(IMainFrame* main, const QString& folder)
        : fFeed(QCoreApplication::instance(), main, QStringLiteral("TWorkflowDataSource FeedCtrlTaskQueue")),
          fBitmaps(QCoreApplication::instance(), main, QStringLiteral("TWorkflowDataSource BitmapTaskQueue"))
    {
        // Sorting by name fixes each file's index, and so its date, from run to run.
        QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        int n = 0;
        for (const QString& file : files) {
            // The index picks 14, 13 or 9 June in turn, with hours from 9 to 17. Index 10 gives 13
            // June at 10:10, since 70 % 60 is 10.
            const QDate day = QDate(2024, 6, 14).addDays(-(n % 3 == 0 ? 0 : n % 3 == 1 ? 1 : 5));
            pictures.push_back(
                std::make_unique<TSamplePicture>(QDir(folder).filePath(file), QDateTime(day, QTime(9 + n % 9, 7 * n % 60))));
            ++n;
        }
    }
    ~TSampleDataSource() override
    {
        fFeed.CancelAll();
        fBitmaps.CancelAll();
    }
    // Declared before the queues so that it is destroyed after them; queued work uses these
    // pictures.
    std::vector<std::unique_ptr<TOrderImageBase>> pictures;
    bool showFileNames = true;

    void registerControlToFeed(const IDataSourceImgTargetPtr& target) override
    {
        // The call holds its own copy of the target pointer, but only a plain pointer to this
        // source.
        fFeed.AddCall([this, target] {
            target->ImageFeedStart();
            // Has to agree with ImageGroupBy; SetImageGroupBy ignores changes, so the grouping
            // stays by date.
            target->ImageFeedReset(TPhotoSourceGroupBy::psgb_date);
            for (auto& picture : pictures)
                target->ImageFeed(nullptr, picture.get());
            target->ImageFeedEnd();
        });
    }
    // Waits on the whole feed queue, whichever target is passed.
    void unregisterControlToFeed(const IDataSourceImgTargetPtr&) override { fFeed.waitEnd(); }
    TPhotoSourceGroupBy ImageGroupBy() override { return TPhotoSourceGroupBy::psgb_date; }
    void SetImageGroupBy(TPhotoSourceGroupBy) override {}
    bool getShowFileNames() override { return showFileNames; }
    void setShowFileNames(bool show) override { showFileNames = show; }
    TThreadTaskQueue* getBitmapTaskQueue() override { return &fBitmaps; }
    TThreadTaskQueue* feedCtrlTaskQueue() override { return &fFeed; }
    TThreadTaskQueue* imgCopyTaskQueue() override { return nullptr; }
    bool ImagesLoading() override { return false; }
    bool ImagesWorking() override { return false; }
    // Counts waiting and running tasks of both queues; savePictureSelect polls it before taking
    // its shot.
    bool busy() { return fFeed.hasTasks() || fFeed.hasTaskInProgress() || fBitmaps.hasTasks() || fBitmaps.hasTaskInProgress(); }

private:
    TThreadTaskQueue fFeed;
    TThreadTaskQueue fBitmaps;
};
