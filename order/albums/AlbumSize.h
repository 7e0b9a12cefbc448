#pragma once
// One page size of the shop's photo books: the backgrounds and the page
// models (layouts of picture frames) that may be used on it, with the
// questions the photo book and its builder ask: the fewest and the most
// frames a model offers, the model that best fits a number of portrait and
// landscape pictures, and the backgrounds with their thumbnails. The shop
// catalogue builds the sizes and keeps them (element "AlbumSize").

#include "foundation/serializer/XMLSerializable.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/PageModeleQDR.h"

#include "interfaces/records/FondAlbum2.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class IMainFrame;
class TOrderImageBase;

// The fewest and the most frames of a size's page models; 9999 and -1
// until computed.
struct TPageModelFramesLimit {
    int min = 9999;
    int max = -1;
};

// One background with its thumbnail picture (owned).
class TBgAlbumData {
public:
    TBgAlbumData(IMainFrame* main, FondAlbum2* background);
    ~TBgAlbumData();
    TBgAlbumData(const TBgAlbumData&) = delete;
    TBgAlbumData& operator=(const TBgAlbumData&) = delete;

    FondAlbum2* BackgroundAlbum() const { return fBackgroundAlbum; }
    TOrderImageBase* Image() const { return fImage; }

    // Makes the picture of a background thumbnail from the shop service
    // (main window, thumbnail id); the caller owns it. Installed by the
    // picture sources; without it a background has no thumbnail.
    static std::function<TOrderImageBase*(IMainFrame* main, int vignetteId)> ThumbnailFactory;

private:
    FondAlbum2* fBackgroundAlbum;
    TOrderImageBase* fImage = nullptr;
};

// Page models by fit score, in list order within one score.
using TPageModelScoreMap = std::map<double, QList<PageModeleQDR*>>;

class TAlbumSize : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<FondAlbum2*> Backgrounds READ GetBackgrounds WRITE SetBackgrounds)
    Q_PROPERTY(QList<PageModeleQDR*> PageTemplates READ GetPageTemplates WRITE SetPageTemplates)
    Q_PROPERTY(int cx READ cx WRITE Setcx)
    Q_PROPERTY(int cy READ cy WRITE Setcy)
public:
    Q_INVOKABLE explicit TAlbumSize(QObject* parent = nullptr);
    TAlbumSize(int x, int y);
    ~TAlbumSize() override;

    QList<FondAlbum2*> GetBackgrounds() const;
    // Owns the given records from now on; the previous ones are freed.
    void SetBackgrounds(const QList<FondAlbum2*>& backgrounds);
    QList<PageModeleQDR*> GetPageTemplates() const;
    void SetPageTemplates(const QList<PageModeleQDR*>& models);
    int cx() const { return fcx; }
    void Setcx(int value) { fcx = value; }
    int cy() const { return fcy; }
    void Setcy(int value) { fcy = value; }

    TAlbumBackgroundList& AlbumBackgroundList() { return *fAlbumBackgroundList; }
    TOwnerList<PageModeleQDR>& PageModelList() { return *fPageModelList; }
    // Take the list over and free the previous one.
    void SetAlbumBackgroundList(std::unique_ptr<TAlbumBackgroundList> list);
    void SetPageModelList(std::unique_ptr<TOwnerList<PageModeleQDR>> list);
    // Replaces the page models by those of the compact texts, in order.
    void PageModelListStr(const QStringList& arr);

    TPageModelFramesLimit getPageModelFramesLimit();
    // The backgrounds with their thumbnails, made on the first call.
    TOwnerList<TBgAlbumData>& getBgAlbumDataList(IMainFrame* main);
    TBgAlbumData* bgAlbumDataById(IMainFrame* main, int id);

    bool fullSizeFrame(const PageModelFrameQDR& frame) const;
    bool pageModelWithFullSizeFrame(const PageModeleQDR& pageModel) const;
    static double getPageModelScoreRatio(int a, int b);
    static double getPageModelAvailableScore(int countPortrait, int countLandscape, int modelPortrait,
                                             int modelLandscape);
    TPageModelScoreMap getPageModelAvailableList(int countPortrait, int countLandscape, bool bNoFullSizeFrame);
    PageModeleQDR* getRandomInBestPageModelAvailable(int countPortrait, int countLandscape, bool bNoFullSizeFrame);

private:
    std::unique_ptr<TAlbumBackgroundList> fAlbumBackgroundList;
    std::unique_ptr<TOwnerList<PageModeleQDR>> fPageModelList;
    int fcx = 0;
    int fcy = 0;
    TPageModelFramesLimit fPageModelFramesLimit;
    std::unique_ptr<TOwnerList<TBgAlbumData>> fBgAlbumDataList;
};

// Every photo-book size of the shop.
class TAlbumSizeList : public TOwnerList<TAlbumSize> {
public:
    explicit TAlbumSizeList(bool AOwnsObjects = true) : TOwnerList<TAlbumSize>(AOwnsObjects) {}
    // The first size of exactly that width and height (not turned), or nothing.
    TAlbumSize* byWidthHeight(int width, int height) const;
};
