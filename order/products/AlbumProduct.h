#pragma once
// A photo book: one of the shop's books (page size, cover, binding, page
// limits, single- or double-sided, optional photo window on the cover) with
// its pages, numbered 1 (front cover) to N (back cover): the inside of the
// front cover is page 2, the inner pages 3 to N - 2, the inside of the back
// cover N - 1. The builder of the design step creates the pages in that
// order; the product owns them. Its pictures are the order's.

#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/GammeFond2.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/images/OrderImageBase.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/Product.h"

#include <QList>

class PrixAlbum2;

class TAlbumProduct : public TProduct {
    Q_OBJECT
    Q_PROPERTY(GammeFond2* BackgroundRange READ BackgroundRange WRITE SetBackgroundRange)
    Q_PROPERTY(AlbumPhotographe2* Album READ Album WRITE SetAlbum)
    Q_PROPERTY(QList<TOrderImageBase*> Images READ GetImages WRITE SetImages)
    Q_PROPERTY(QList<TCustomizedPageBase*> Pages READ GetPages WRITE SetPages)
    Q_PROPERTY(TAlbumFramesPerPage nbFramesPerPage READ nbFramesPerPage WRITE SetnbFramesPerPage)
public:
    enum TAlbumFramesPerPage { afpp_noop, afpp_none, afpp_one, afpp_multi };
    Q_ENUM(TAlbumFramesPerPage)
    enum TAlbumPlacingEnum { NotDefined, EmptyAlbum, AutoHomothetic, Auto, OnePhoto, TwoPhotos };
    Q_ENUM(TAlbumPlacingEnum)

    Q_INVOKABLE explicit TAlbumProduct(QObject* parent = nullptr);
    explicit TAlbumProduct(TPrintOrder* order);
    ~TAlbumProduct() override;

    // Stored members. A product made by the loader (no order yet) owns the
    // records it is given until its load is finished.
    GammeFond2* BackgroundRange() const { return fBackgroundRange; }
    void SetBackgroundRange(GammeFond2* range);
    AlbumPhotographe2* Album() const { return fAlbum; }
    void SetAlbum(AlbumPhotographe2* album);
    QList<TOrderImageBase*> GetImages() const;
    void SetImages(const QList<TOrderImageBase*>& images);
    QList<TCustomizedPageBase*> GetPages() const;
    // Takes the given pages over; pages not given are freed.
    void SetPages(const QList<TCustomizedPageBase*>& pages);
    // Appends a page (the builder's order), which the product owns from now on.
    void PageAdd(TCustomizedPageBase* page);
    TAlbumFramesPerPage nbFramesPerPage() const { return fNbFramesPerPage; }
    void SetnbFramesPerPage(TAlbumFramesPerPage value) { fNbFramesPerPage = value; }

    // Kept for the builder; not stored.
    TAlbumPlacingEnum AlbumPlacing() const { return fAlbumPlacing; }
    void SetAlbumPlacing(TAlbumPlacingEnum value) { fAlbumPlacing = value; }
    int RandomSeedMem() const { return fRandomSeedMem; }
    void SetRandomSeedMem(int value) { fRandomSeedMem = value; }
    void SetImgsAvailableList(const TImageArcList& imgList) { fImgsAvailableLst = imgList; }

    // Book facts.
    int getMinPages() const;
    int getMaxPages() const;
    bool hasVariablePagesCount() const { return getMinPages() < getMaxPages(); }
    int ChannelIdForPrintedCover();
    int GetAlbumId() const;
    int getMinFramesPerPageOnModels();
    int getMaxFramesPerPageOnModels();
    int toRealNbFrames(TAlbumFramesPerPage nbFramesPerPage);
    int getMinPhotos();
    int getMaxPhotos();
    int getRealMaxPhotos();
    int getMinPhotosForFramesPerPage(TAlbumFramesPerPage fpp);
    int getMaxPhotosForFramesPerPage(TAlbumFramesPerPage fpp);
    // Pages beyond the book's minimum (a sheet of a single-sided book counts once).
    int PageSuppCount() const;

    // Labels.
    static QString FormatAlbumSize(IMainFrame* main, const AlbumPhotographe2* alb, TProductLabelMode mode);
    static QString FormatAlbumName(IMainFrame* main, const AlbumPhotographe2* alb, TProductLabelMode mode);
    QString FormatAlbumName(TProductLabelMode mode);
    // The label of the spread numbered by its left page.
    QString DoublePageLabel(int pageIndex, TProductLabelMode mode);

    // Prices from the shop's photo-book tiers.
    static PrixAlbum2* GetAlbumPrice(IMainFrame* main, int idAlbum, int qty, bool seePageAddPrice, bool required);
    static TProductPrice GetBasePrice(IMainFrame* main, int idAlbum, int qty, bool seePageAddPrice, bool required);
    TProductPrice GetUnitPrice(int qty, bool seePageAddPrice);
    // The books and their extra pages for the product's quantity.
    TProductPrice GetPrice() override;

    // Raises the customer's EUser when the book cannot be sent.
    virtual void Check();

    // TProduct.
    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    QString ProductShortLabel() override;
    QString ProductLabel() override;
    QString ProductCartLabel() override;
    QString DebugLabel() override;
    TCustomizedPageBase* GetPageByNum(int pageNum) override;
    TCustomizedPageArcList GetPagesList() override;
    QString PageLabel(int pageNum, TProductLabelMode mode) override;
    bool IsEmpty() override;
    int ChannelId() override;
    bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) override;
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) override;
    bool IsImageUsed(TOrderImageBase* img) override;
    TImageArcList ImgsAvailableList() override;
    bool HasImgsAvailable() override;

private:
    // The page count before the frames: one less with a cover photo (added back after).
    int photosFor(int pages, int framesPerPage) const;

    TImageArcList fImgsAvailableLst;
    TCustomizedPageArcList fCustomizedAlbumPageList;
    GammeFond2* fBackgroundRange = nullptr;
    bool fBackgroundRangeToFree = false;
    AlbumPhotographe2* fAlbum = nullptr;
    bool fAlbumToFree = false;
    TAlbumPlacingEnum fAlbumPlacing = Auto;
    int fMinFramesPerPageOnModels = -1;
    int fMaxFramesPerPageOnModels = -1;
    int fRandomSeedMem = -1;
    TAlbumFramesPerPage fNbFramesPerPage = afpp_noop;
};
