#pragma once
// The photo-book part of the shop catalogue: the photo books the shop sells
// to this customer, their prices for the customer's price type, their covers
// and material colours, their page sizes with the backgrounds and page
// models of each size, and the background ranges. Cached scrambled in
// "ShopInfoBook.kdinf".
//
// Threads: built on the "WebSvc Queue" worker, then installed by the
// catalogue root and read only.

#include "order/albums/AlbumSize.h"
#include "order/catalog/CatalogLists.h"
#include "service/catalog/ShopPart.h"

#include <QList>
#include <memory>

class IMainFrame;
class TConfigInfo;
class TShopCommonInfo;
class TXMLSerializer;

class TShopProdBookInfo : public TShopPart {
    Q_OBJECT
    Q_PROPERTY(QList<AlbumPhotographe2*> PhotographerAlbums READ PhotographerAlbums WRITE SetPhotographerAlbums)
    Q_PROPERTY(QList<TAlbumSize*> AlbumSize READ AlbumSize WRITE SetAlbumSize)
    Q_PROPERTY(QList<PrixAlbum2*> AlbumPrices READ AlbumPrices WRITE SetAlbumPrices)
    Q_PROPERTY(QList<Couverture2*> AlbumCovers READ AlbumCovers WRITE SetAlbumCovers)
    Q_PROPERTY(QList<CouleurMatiere2*> MaterColors READ MaterColors WRITE SetMaterColors)
    Q_PROPERTY(QList<GammeFond2*> BackgroundRanges READ BackgroundRanges WRITE SetBackgroundRanges)
    Q_PROPERTY(double TSprodBookInfo READ Stamp WRITE SetStamp)

public:
    Q_INVOKABLE explicit TShopProdBookInfo(QObject* parent = nullptr);
    ~TShopProdBookInfo() override;

    static std::unique_ptr<TShopProdBookInfo> TryLoadCreate(TConfigInfo* settings, double stamp);
    // The same from the file at path (any thread).
    static std::unique_ptr<TShopProdBookInfo> TryLoadFile(const QString& path, double stamp);
    void Save(TConfigInfo* settings);
    static void XMLclassRegister(TXMLSerializer& serializer);

    // Fills the part from the service (on the "WebSvc Queue" worker); sets
    // scrapNeeded when books remain.
    void loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common, bool& scrapNeeded);
    // Removes the books whose page size has no size entry.
    void AlbumClean();
    void PhotographerAlbumsDisplayOrderMem();
    bool hasBooks() const { return fPhotographerAlbumList->Count() > 0; }

    QList<AlbumPhotographe2*> PhotographerAlbums() const;
    void SetPhotographerAlbums(const QList<AlbumPhotographe2*>& value);
    QList<TAlbumSize*> AlbumSize() const;
    void SetAlbumSize(const QList<TAlbumSize*>& value);
    QList<PrixAlbum2*> AlbumPrices() const;
    void SetAlbumPrices(const QList<PrixAlbum2*>& value);
    QList<Couverture2*> AlbumCovers() const;
    void SetAlbumCovers(const QList<Couverture2*>& value);
    QList<CouleurMatiere2*> MaterColors() const;
    void SetMaterColors(const QList<CouleurMatiere2*>& value);
    QList<GammeFond2*> BackgroundRanges() const;
    void SetBackgroundRanges(const QList<GammeFond2*>& value);

    TPhotographerAlbumList* PhotographerAlbumList() const { return fPhotographerAlbumList.get(); }
    TAlbumPriceList* AlbumPriceList() const { return fAlbumPriceList.get(); }
    TAlbumCoverList* AlbumCoverList() const { return fAlbumCoverList.get(); }
    TMaterColorList* MaterColorList() const { return fMaterColorList.get(); }
    TAlbumSizeList* AlbumSizeList() const { return fAlbumSizeList.get(); }
    TBackgroundRangeList* BackgroundRangeList() const { return fBackgroundRangeList.get(); }

private:
    std::unique_ptr<TPhotographerAlbumList> fPhotographerAlbumList;
    std::unique_ptr<TAlbumPriceList> fAlbumPriceList;
    std::unique_ptr<TAlbumCoverList> fAlbumCoverList;
    std::unique_ptr<TMaterColorList> fMaterColorList;
    std::unique_ptr<TAlbumSizeList> fAlbumSizeList;
    std::unique_ptr<TBackgroundRangeList> fBackgroundRangeList;
};
