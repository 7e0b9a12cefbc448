/*
 * Holds the album state the order steps share: the products on offer with their prices, the page
 * count to build with, the filling of pages with pictures, and throwaway preview books. Much of it
 * is worked out on demand and cached: -1 in the two page counts and afpp_noop in the frame mode
 * mean "work it out again", and a change of album resets them. BuildAlbumIfEmpty takes the page
 * count, lets TAlbumsInfo make the pages and fill the frames, and then drops the counts. Changes
 * to the order are announced through orderChanged.
 */
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/overview/OverviewList.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/PrixAlbum2.h"
#include "order/albums/AlbumRandom.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pricing/PriceRound.h"
#include "order/pricing/ProductPrice.h"
#include "steps/albums/AlbumsInfo.h"

#include <QSet>

TWorkflowDataProductAlbumImpl::TWorkflowDataProductAlbumImpl(IMainFrame* main) : TWorkflowDataProductAlbum(main) {}

TWorkflowDataProductAlbumImpl::~TWorkflowDataProductAlbumImpl() = default;

std::shared_ptr<TAlbumsInfo> TWorkflowDataProductAlbumImpl::albumsInfo()
{
    return WorkflowData<TAlbumsInfo>(fMain);
}

// Built on the first call and answered from the member afterwards. The list exists before the null
// check, so callers get an empty list when there are no albums.
TOwnerList<TChoiceAlbumProduct>& TWorkflowDataProductAlbumImpl::getChoiceAlbumProductList()
{
    if (fChoiceAlbumProductList)
        return *fChoiceAlbumProductList;
    fChoiceAlbumProductList = std::make_unique<TOwnerList<TChoiceAlbumProduct>>(true);
    TPhotographerAlbumList* albums = fMain->GetWebSvcAlbumProducts();
    TBackgroundRangeList* ranges = fMain->GetWebSvcBackgroundRange();
    if (!albums)
        return *fChoiceAlbumProductList;
    for (AlbumPhotographe2* album : *albums) {
        PrixAlbum2* price = nullptr;
        // A price lookup that throws costs this one album its place and leaves the others on
        // offer. A lookup that answers null still makes a choice, which is why getMinPrice tests
        // fPrice.
        try {
            price = TAlbumProduct::GetAlbumPrice(fMain, album->AlbumPhotographeId(), 1, false, true);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TWorkflowDataProductAlbum.getChoiceAlbumProductList(albumId=%d)"),
                       {album->AlbumPhotographeId()}, &e);
            continue;
        }
        auto* choice = new TChoiceAlbumProduct();
        choice->fAlbum = album;
        choice->fPrice = price;
        // Offers the ranges of the album's own family and flags the album's default. With family 3
        // and default range 7, ranges 6 and 7 of that family give (6, false) and (7, true).
        if (ranges)
            for (GammeFond2* range : *ranges)
                if (range->FamilleFondId() == album->FamilleFondId())
                    choice->fChoiceBackgroundRangeList.append({range, range->Id() == album->GammeFondId()});
        fChoiceAlbumProductList->Add(choice);
    }
    return *fChoiceAlbumProductList;
}

void TWorkflowDataProductAlbumImpl::getMinPrice(TProductPrice& price)
{
    // Cleared first, so the caller gets a default price when no choice qualifies.
    price = TProductPrice();
    bool first = true;
    for (TChoiceAlbumProduct* choice : getChoiceAlbumProductList()) {
        // A price for additional pages is not the price of an album and would make the minimum too
        // low.
        if (!choice->fPrice || choice->fPrice->EstTarifPageSupplementaire())
            continue;
        // Rounded before comparing, so differences below a cent don't count: 19.994 becomes 19.99
        // and does not replace an earlier 19.99.
        const Currency amount =
            qdrRoundCurrency(Currency::fromDouble(choice->fPrice->Cout()), 2, TQdrRoundMode::Nearest);
        if (first) {
            price.qty = 1;
            price.priceType = choice->fPrice->TypeDeTarif();
            price.price = amount;
            first = false;
        } else if (amount < price.price) {
            price.price = amount;
        }
    }
}

// The pointers are those of the main window's list, in its order. The result is empty without a
// current album or ranges.
QList<GammeFond2*> TWorkflowDataProductAlbumImpl::getCurrentAlbumProductBackgroundRangeList()
{
    QList<GammeFond2*> list;
    TAlbumProduct* book = getCurrentAlbumProduct();
    TBackgroundRangeList* ranges = fMain->GetWebSvcBackgroundRange();
    if (!book || !book->Album() || !ranges)
        return list;
    for (GammeFond2* range : *ranges)
        if (range->FamilleFondId() == book->Album()->FamilleFondId())
            list.append(range);
    return list;
}

QList<PageModeleQDR*> TWorkflowDataProductAlbumImpl::getPageModelList()
{
    // Validity has its own flag because an empty list is a proper answer for an album without page
    // models; testing for emptiness would repeat the lookup each time.
    if (!fPageModelListValid) {
        fPageModelList.clear();
        if (TAlbumSize* size = TAlbumsInfo::albumSizeOf(fMain, getCurrentAlbumProduct()))
            for (PageModeleQDR* model : size->PageModelList())
                fPageModelList.append(model);
        fPageModelListValid = true;
    }
    return fPageModelList;
}

void TWorkflowDataProductAlbumImpl::setCurrentAlbumProduct(TAlbumProduct* prod)
{
    TWorkflowDataProductAlbum::setCurrentAlbumProduct(prod);
    // The page models, both page counts and the frame mode were derived from the previous album,
    // so none may survive the change.
    fPageModelListValid = false;
    fNbPagesForBuid = -1;
    fNbPagesAutoForBuid = -1;
    fNbFramesPerPage = TAlbumProduct::afpp_noop;
}

// Reading uses the request up: after page 5 was asked for, the first call answers 5 and the next
// one 1. Zero stands for no request.
int TWorkflowDataProductAlbumImpl::getAskedPageNum()
{
    if (fAskedPageNum == 0)
        return 1;
    const int num = fAskedPageNum;
    fAskedPageNum = 0;
    return num;
}

// Limits on the number of pictures matter while the album has no pages and its frames are to be
// filled; afterwards, or with afpp_none, there are none to report.
bool TWorkflowDataProductAlbumImpl::hasMinMaxPhotos()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if ((book && book->GetPagesList()->Count() > 0) || GetNbFramesPerPage() == TAlbumProduct::afpp_none)
        return false;
    return true;
}

int TWorkflowDataProductAlbumImpl::getMinPhotos()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (!book)
        return 0;
    return GetNbFramesPerPage() == TAlbumProduct::afpp_one ? book->getMinPhotosForFramesPerPage(TAlbumProduct::afpp_one)
                                                          : book->getMinPhotos();
}

int TWorkflowDataProductAlbumImpl::getMaxPhotos()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (!book)
        return 0;
    return GetNbFramesPerPage() == TAlbumProduct::afpp_one ? book->getMaxPhotosForFramesPerPage(TAlbumProduct::afpp_one)
                                                          : book->getMaxPhotos();
}

// Never answers afpp_noop: it takes the album's own mode, else afpp_multi. The fallback is kept
// here and not written to the album, and is asked for anew after setCurrentAlbumProduct.
TAlbumProduct::TAlbumFramesPerPage TWorkflowDataProductAlbumImpl::GetNbFramesPerPage()
{
    if (fNbFramesPerPage == TAlbumProduct::afpp_noop) {
        TAlbumProduct* book = getCurrentAlbumProduct();
        fNbFramesPerPage = book ? book->nbFramesPerPage() : TAlbumProduct::afpp_noop;
        if (fNbFramesPerPage == TAlbumProduct::afpp_noop)
            fNbFramesPerPage = TAlbumProduct::afpp_multi;
    }
    return fNbFramesPerPage;
}

void TWorkflowDataProductAlbumImpl::SetNbFramesPerPage(TAlbumFramesPerPage mode)
{
    // Setting the mode already in force must not throw away a page count the user has chosen.
    if (mode == fNbFramesPerPage)
        return;
    fNbFramesPerPage = mode;
    if (TAlbumProduct* book = getCurrentAlbumProduct())
        book->SetnbFramesPerPage(mode);
    // How many pages the pictures need depends on the frames per page, so both counts are worked
    // out again.
    fNbPagesForBuid = -1;
    fNbPagesAutoForBuid = -1;
}

void TWorkflowDataProductAlbumImpl::SetInNbPagesSetting(bool open)
{
    if (open == fInNbPagesSetting)
        return;
    fInNbPagesSetting = open;
    fMain->orderChanged();
}

// True while the page count is being set and no pages exist yet; once the album is built the
// setting no longer counts.
bool TWorkflowDataProductAlbumImpl::nbPagesForBuildOk()
{
    return isAlbumBuilt() ? false : fInNbPagesSetting;
}

int TWorkflowDataProductAlbumImpl::nbPagesMin()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    return book ? book->getMinPages() : 0;
}

int TWorkflowDataProductAlbumImpl::nbPagesMax()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    return book ? book->getMaxPages() : 0;
}

// Without an album both bounds are 0, so the answer is false.
bool TWorkflowDataProductAlbumImpl::hasVariablePagesCount()
{
    return nbPagesMin() < nbPagesMax();
}

int TWorkflowDataProductAlbumImpl::nbPagesCorrec(int count)
{
    const int minimum = nbPagesMin();
    const int maximum = nbPagesMax();
    // std::clamp requires its lower bound not to exceed the upper one; the inner max guarantees
    // that even when the album's maximum is below its minimum.
    count = std::clamp(count, minimum, std::max(minimum, maximum));
    TAlbumProduct* book = getCurrentAlbumProduct();
    // Two-sided albums need an even count: with bounds 20 and 40, 13 becomes 20 and 27 becomes 28.
    // The maximum outranks evenness, so with a maximum of 41, 41 goes to 42 and back to 41.
    if (book && book->Album() && book->Album()->RectoVerso() && count % 2 != 0) {
        ++count;
        if (count > maximum)
            count = maximum;
        // Reached when the maximum lies below the minimum: bounds 21 and 10 give 21, then 22, then
        // 10, which no page count can satisfy.
        if (count < minimum)
            throw EappBase(QStringLiteral("TWorkflowDataProductAlbum.nbPagesCorrec: invalid page number"));
    }
    return count;
}

void TWorkflowDataProductAlbumImpl::calcNbPagesAutoForBuild()
{
    // A count equal to the automatic one is not treated as the user's choice and is dropped, so
    // that it follows the new automatic value. A differing count stays.
    if (fNbPagesForBuid == fNbPagesAutoForBuid)
        fNbPagesForBuid = -1;
    TAlbumProduct* book = getCurrentAlbumProduct();
    int count = nbPagesMin();
    if (GetNbFramesPerPage() != TAlbumProduct::afpp_none && book) {
        // With a picture on the first page, one picture and one page are set aside before the
        // division and the page is added back after it.
        const bool firstPhoto = book->Album() && book->Album()->PhotoEn1erePage();
        int pictures = book->ImgsAvailableList()->Count();
        if (firstPhoto && pictures > 0)
            --pictures;
        const int perPage = GetNbFramesPerPage() == TAlbumProduct::afpp_one ? 1 : book->getMaxFramesPerPageOnModels();
        // Division rounded up. 26 pictures, one of them on the first page, at 4 per page: (25 + 3)
        // / 4 = 7, plus the first page makes 8, which nbPagesCorrec then fits to the album's
        // bounds.
        count = (pictures + perPage - 1) / perPage;
        if (firstPhoto)
            ++count;
    }
    fNbPagesAutoForBuid = nbPagesCorrec(count);
}

int TWorkflowDataProductAlbumImpl::GetNbPagesForBuid()
{
    // Has to come first, because the calculation may clear fNbPagesForBuid, which the steps below
    // then fill.
    if (fNbPagesAutoForBuid < 0)
        calcNbPagesAutoForBuild();
    TAlbumProduct* book = getCurrentAlbumProduct();
    // A built album answers from its real pages: 4 additional pages over a minimum of 20 give 24.
    // The automatic count is used when this yields nothing.
    if (fNbPagesForBuid < 0 && isAlbumBuilt() && book)
        fNbPagesForBuid = book->PageSuppCount() + nbPagesMin();
    if (fNbPagesForBuid < 0)
        fNbPagesForBuid = fNbPagesAutoForBuid;
    fNbPagesForBuid = nbPagesCorrec(fNbPagesForBuid);
    return fNbPagesForBuid;
}

int TWorkflowDataProductAlbumImpl::maxPhotosForBuild()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    const bool firstPhoto = book && book->Album() && book->Album()->PhotoEn1erePage();
    // The reverse of the automatic count: 8 pages with a first-page picture at 4 per page hold 7 *
    // 4 + 1 = 29 pictures. With afpp_one each page counts once.
    int count = GetNbPagesForBuid();
    if (firstPhoto && count > 0)
        --count;
    const TAlbumFramesPerPage mode = GetNbFramesPerPage();
    if (book && (mode == TAlbumProduct::afpp_none || mode == TAlbumProduct::afpp_multi))
        count *= book->getMaxFramesPerPageOnModels();
    if (firstPhoto)
        ++count;
    return count;
}

bool TWorkflowDataProductAlbumImpl::isAlbumBuilt()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    return book && book->GetPagesList()->Count() > 0;
}

// Without pages isAlbumBuilt turns false, so the next BuildAlbumIfEmpty builds anew.
void TWorkflowDataProductAlbumImpl::AlbumBuildReset()
{
    if (TAlbumProduct* book = getCurrentAlbumProduct())
        book->SetPages({});
}

void TWorkflowDataProductAlbumImpl::BuildAlbumIfEmpty()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (!book)
        return;
    // Existing pages are never rebuilt here; at most a pending filling of frames is caught up on.
    if (isAlbumBuilt()) {
        autofillUserFramesToCheck();
        return;
    }
    // Sorted before InitAlbumFrames hands the pictures out to the frames.
    imgAvailableSort();
    fAutofillUserFramesToDo = false;
    // Taken once, so that making the pages and filling them work with the same number.
    const int pages = GetNbPagesForBuid();
    albumsInfo()->BuildAlbum(book, pages);
    // A remembered seed is put in place after the pages are made and before the frames are filled,
    // and is used for one build; -1 means none is waiting.
    if (fRandomSeedMem != -1) {
        AlbumRandom::SetSeed(fRandomSeedMem);
        fRandomSeedMem = -1;
    }
    if (GetNbFramesPerPage() != TAlbumProduct::afpp_none)
        albumsInfo()->InitAlbumFrames(book, pages, GetNbFramesPerPage(), false);
    // From here on the count has to come from the pages that now exist.
    fNbPagesForBuid = -1;
    fNbPagesAutoForBuid = -1;
    fMain->orderChanged();
}

bool TWorkflowDataProductAlbumImpl::ChangeBackgroundsIfNotEmpty()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (!isAlbumBuilt())
        return false;
    const QString context = QStringLiteral("TWorkflowDataProductAlbum.ChangeBackgroundsIfNotEmpty");
    // Counted once over the whole album, and the same tally goes into each pick, so the choice
    // looks at the album's use of backgrounds and not at one page.
    QList<QPair<int, int>> counts = TAlbumsInfo::backgroundCounts(fMain, book, context);
    TAlbumSize* size = TAlbumsInfo::albumSizeOf(fMain, book);
    for (TCustomizedPageBase* page : *book->GetPagesList()) {
        auto* inner = dynamic_cast<TCustomizedAlbumPage*>(page);
        // Covers and pages that can't be customised keep their background.
        if (!inner || !inner->GetIsCustomizable())
            continue;
        const int id = TAlbumsInfo::pickLeastUsed(counts, context);
        TBgAlbumData* background = size->bgAlbumDataById(fMain, id);
        inner->SetBgAlbum(background ? background->BackgroundAlbum() : nullptr);
        // The page's background and its background frame have to change together. The first such
        // frame is the one updated, and its cache is dropped along with the page's so that both
        // are drawn again.
        for (TCustomizedFrame* frame : *inner->FramesList())
            if (frame->isFrameBackground()) {
                frame->SetImage(background ? background->Image() : nullptr);
                frame->CacheInvalidate(nullptr);
                break;
            }
        inner->CacheInvalidate(nullptr);
    }
    return true;
}

void TWorkflowDataProductAlbumImpl::autofillUserFrames(bool raiseIfNoPicture)
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (!book)
        return;
    const TCustomizedPageArcList pages = book->GetPagesList();
    if (pages->Count() > 0)
        pages->GetItem(0)->CacheInvalidate(nullptr);
    fAutofillUserFramesToDo = false;
    const bool firstPhoto = book->Album() && book->Album()->PhotoEn1erePage();
    // Decides which pages are filled together with the covers: the covers themselves and, when the
    // album opens with a picture, page 3 if it has frames.
    auto coverStage = [&](TCustomizedPageBase* page) {
        if (!page->GetIsCustomizable())
            return false;
        if (dynamic_cast<TCustomizedAlbumCover*>(page))
            return true;
        return firstPhoto && page->PageNum() == 3 && page->FramesList()->Count() > 0;
    };
    bool changed = false;
    // Covers and inner pages are filled in separate passes, each with its own set of used pictures
    // and its own index, so a picture on the cover can appear inside as well.
    for (bool covers : {true, false}) {
        QSet<QString> used;
        // Pictures already placed are gathered from all pages of the pass before any is filled;
        // otherwise an early page could take one that a later page already shows.
        for (TCustomizedPageBase* page : *pages)
            if (page->GetIsCustomizable() && coverStage(page) == covers)
                autofillPageUserFramesCollectImgUsed(page, used);
        int index = 0;
        for (TCustomizedPageBase* page : *pages) {
            if (!page->GetIsCustomizable() || coverStage(page) != covers)
                continue;
            if (autofillPageUserFrames(page, index, raiseIfNoPicture, &used, true)) {
                page->CacheInvalidate(nullptr);
                changed = true;
            }
        }
    }
    if (changed)
        fMain->orderChanged();
}

void TWorkflowDataProductAlbumImpl::removeAllPhotos()
{
    // The first page's cache is dropped while the pictures are still in place; the base class then
    // removes them.
    TAlbumProduct* book = getCurrentAlbumProduct();
    if (book && book->GetPagesList()->Count() > 0)
        book->GetPagesList()->GetItem(0)->CacheInvalidate(nullptr);
    TWorkflowDataProductAlbum::removeAllPhotos();
}

void TWorkflowDataProductAlbumImpl::updateEmptyPages()
{
    TAlbumProduct* book = getCurrentAlbumProduct();
    // Two-sided albums use both faces of a sheet and need no blank pages in between.
    if (!book || !book->Album() || book->Album()->RectoVerso())
        return;
    const TCustomizedPageArcList pages = book->GetPagesList();
    // The number each page gets in the resulting list: content pages land on
    // odd numbers, with one blank page before a content page that would be even.
    const std::vector<TCustomizedPageBase*> snapshot = pages->ToArray();
    // num counts the pages kept so far, so the current page would become num + 1. Cover, content,
    // content ends up as cover 1, blank 2, content 3, blank 4, content 5.
    int num = 0;
    for (TCustomizedPageBase* page : snapshot) {
        auto* inner = dynamic_cast<TCustomizedAlbumPage*>(page);
        if (!inner) {
            ++num;
            continue;
        }
        const bool content = inner->BgAlbum() != nullptr;
        if (content && (num + 1) % 2 == 0) {
            pages->Insert(pages->IndexOf(page), new TCustomizedAlbumPage(book, fMain, num + 1));
            ++num;
        } else if (!content && (num + 1) % 2 != 0) {
            // A blank that would land on an odd number is taken out of the list before it is
            // deleted. num stays as it is, so the next page gets that number.
            pages->Remove(page);
            delete page;
            continue;
        }
        ++num;
    }
}

void TWorkflowDataProductAlbumImpl::UpdatePages()
{
    // Blank pages are settled first, so the base class works on the final list.
    updateEmptyPages();
    TWorkflowDataProductAlbum::UpdatePages();
}

void TWorkflowDataProductAlbumImpl::UpdateControlList(QObject* list)
{
    // The counts are dropped for whatever object is passed; refilling happens for an overview
    // strip alone.
    fNbPagesForBuid = -1;
    fNbPagesAutoForBuid = -1;
    if (auto* strip = qobject_cast<TQDRguiOverviewBaseList*>(list))
        strip->fillFromProduct(getCurrentProduct());
}

int TWorkflowDataProductAlbumImpl::previewPicturesAdd(TAlbumProduct* book, int count, int rounds)
{
    if (!PreviewImageProvider)
        return 0;
    int index = 0;
    int added = 0;
    // Each round has four tries and a failed try uses one up, so one round allows 4 tries and four
    // rounds 16. The loops end early once count pictures are in.
    for (int round = 0; round < rounds && added < count; ++round) {
        for (int i = 0; i < 4 && added < count; ++i) {
            std::shared_ptr<void> keepAlive;
            TOrderImageBase* img = nullptr;
            try {
                // Asking for the size makes an unreadable picture fail inside the try, before it
                // can get into the book.
                img = PreviewImageProvider(fMain, index, keepAlive);
                if (img)
                    img->GetImageSize();
            } catch (const std::exception& e) {
                debugTrace(QStringLiteral("TWorkflowDataProductAlbum.getBackgroundPreview"), &e);
                continue;
            }
            // A null answer means the provider has no more pictures, so the number added so far is
            // returned.
            if (!img)
                return added;
            book->ImgsAvailableList()->Add(img);
            // Handing keepAlive to the book ties the picture's lifetime to it; the local would
            // release it at the end of this try.
            if (keepAlive)
                book->AddArcResource(keepAlive);
            ++added;
        }
    }
    return added;
}

std::unique_ptr<TAlbumProduct> TWorkflowDataProductAlbumImpl::getPreview(TChoiceAlbumProduct* choice)
{
    auto book = std::make_unique<TAlbumProduct>(fMain->GetOrder());
    book->SetAlbum(choice->fAlbum);
    book->SetQuantity(1);
    if (!choice->fChoiceBackgroundRangeList.isEmpty())
        book->SetBackgroundRange(choice->fChoiceBackgroundRangeList.first().fBackgroundRange);
    previewPicturesAdd(book.get(), 1, 1);
    albumsInfo()->BuildAlbum(book.get(), 2);
    // The book has to remember a definite seed. If none is set (-1), 0 is set and stored before
    // the frames are filled, so the layout can be repeated.
    int seed = AlbumRandom::Seed();
    if (seed == -1) {
        seed = 0;
        AlbumRandom::SetSeed(0);
    }
    book->SetRandomSeedMem(seed);
    albumsInfo()->InitAlbumFrames(book.get(), choice->fAlbum->NombrePagesMini(), TAlbumProduct::afpp_multi, false);
    return book;
}

std::unique_ptr<TAlbumProduct> TWorkflowDataProductAlbumImpl::getBackgroundPreview(GammeFond2* range,
                                                                                  TAlbumFramesPerPage mode)
{
    TAlbumProduct* current = getCurrentAlbumProduct();
    if (!current)
        return nullptr;
    auto book = std::make_unique<TAlbumProduct>(fMain->GetOrder());
    book->SetAlbum(current->Album());
    book->SetQuantity(1);
    book->SetBackgroundRange(range);
    // 16 pictures need all 16 tries of the four rounds, so each failure leaves the preview one
    // short.
    previewPicturesAdd(book.get(), 16, 4);
    albumsInfo()->BuildAlbum(book.get(), 4);
    // With afpp_none the pages are shown as built, without pictures in their frames. The caller
    // owns the book, and the current album is read but not changed.
    if (mode != TAlbumProduct::afpp_none)
        albumsInfo()->InitAlbumFrames(book.get(), 4, mode, mode == TAlbumProduct::afpp_multi);
    return book;
}
