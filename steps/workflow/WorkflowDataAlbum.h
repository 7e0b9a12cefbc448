#pragma once
// The photo book being made: the shop's books offered with their prices and
// background ranges, the current book, the photos-per-page choice and the
// page count, the random seed that makes a built book look like the preview
// the customer picked, and the rules that turn the customer's pictures into
// a number of pages. It builds the book with the photo-book builder when the
// overview or design step opens, gives the book new backgrounds for a new
// theme, fills empty frames (covers first, then the inner pages), keeps the
// blank backs of single-sided books in place, and makes the small preview
// books of the size, theme and photos-per-page tiles.
//
// The object the main window makes under the order's
// TWorkflowDataProductAlbum key. Main thread only.

#include "foundation/lists/OwnerList.h"
#include "order/products/AlbumProduct.h"
#include "order/workflow/WorkflowDataProducts.h"

#include <QList>
#include <memory>

class AlbumPhotographe2;
class GammeFond2;
class PageModeleQDR;
class PrixAlbum2;
class TAlbumsInfo;
class TBgAlbumData;

struct TChoiceBackgroundRange {
    GammeFond2* fBackgroundRange = nullptr;
    bool fIsDefault = false;
};

class TChoiceAlbumProduct {
public:
    AlbumPhotographe2* fAlbum = nullptr;
    PrixAlbum2* fPrice = nullptr;
    QList<TChoiceBackgroundRange> fChoiceBackgroundRangeList;
};

class TWorkflowDataProductAlbumImpl : public TWorkflowDataProductAlbum {
public:
    using TAlbumFramesPerPage = TAlbumProduct::TAlbumFramesPerPage;

    explicit TWorkflowDataProductAlbumImpl(IMainFrame* main);
    ~TWorkflowDataProductAlbumImpl() override;

    // Offer and prices.
    TOwnerList<TChoiceAlbumProduct>& getChoiceAlbumProductList();
    QList<GammeFond2*> getCurrentAlbumProductBackgroundRangeList();
    QList<PageModeleQDR*> getPageModelList();

    // Current book.
    void setCurrentAlbumProduct(TAlbumProduct* prod) override;
    int getAskedPageNum();
    void setAskedPageNum(int num) { fAskedPageNum = num; }
    int RandomSeedMem() const { return fRandomSeedMem; }
    void SetRandomSeedMem(int seed) { fRandomSeedMem = seed; }

    // Photos per page and page count.
    TAlbumFramesPerPage GetNbFramesPerPage();
    void SetNbFramesPerPage(TAlbumFramesPerPage mode);
    void SetNbPagesForBuid(int count) { fNbPagesForBuid = count; }
    void SetInNbPagesSetting(bool open);
    bool nbPagesForBuildOk() override;
    int nbPagesMin() override;
    int nbPagesMax();
    bool hasVariablePagesCount();
    void calcNbPagesAutoForBuild();
    int nbPagesCorrec(int count);
    int GetNbPagesForBuid() override;
    int maxPhotosForBuild();

    // Building and changing the book.
    bool isAlbumBuilt();
    void AlbumBuildReset();
    void BuildAlbumIfEmpty();
    bool ChangeBackgroundsIfNotEmpty();
    // Preview books (not added to the order; the caller owns them).
    std::unique_ptr<TAlbumProduct> getPreview(TChoiceAlbumProduct* choice);
    std::unique_ptr<TAlbumProduct> getBackgroundPreview(GammeFond2* range, TAlbumFramesPerPage mode);

    // TWorkflowDataProductBase.
    void getMinPrice(TProductPrice& price) override;
    bool hasMinMaxPhotos() override;
    int getMinPhotos() override;
    int getMaxPhotos() override;
    void autofillUserFrames(bool raiseIfNoPicture) override;
    void removeAllPhotos() override;
    void UpdatePages() override;
    void UpdateControlList(QObject* list) override;

    std::shared_ptr<TAlbumsInfo> albumsInfo();

private:
    void updateEmptyPages();
    // Adds up to count preview pictures to book; how many were added.
    int previewPicturesAdd(TAlbumProduct* book, int count, int rounds);

    std::unique_ptr<TOwnerList<TChoiceAlbumProduct>> fChoiceAlbumProductList;
    bool fPageModelListValid = false;
    QList<PageModeleQDR*> fPageModelList;
    int fAskedPageNum = 0;
    int fRandomSeedMem = -1;
    TAlbumFramesPerPage fNbFramesPerPage = TAlbumProduct::afpp_noop;
    int fNbPagesForBuid = -1;
    int fNbPagesAutoForBuid = -1;
    bool fInNbPagesSetting = false;
};
