/*
 * Holds a photo book of an order: its pages, the pictures it can use, its labels and its price.
 * The book record and the background range are borrowed when the product sits in an order and
 * owned otherwise; a flag for each remembers which, and XMLloadFinalize exchanges stored records
 * for catalog ones after a reload. Pages are owned here, although the list holding them is shared
 * with callers. The price combines a unit price for the quantity with a second price for pages
 * beyond the minimum, both found by GetAlbumPrice. Work on used pictures goes to designedProduct,
 * which receives the picture and page lists.
 */
#include "order/products/AlbumProduct.h"

#include "order/products/DesignedProductPictures.h"
#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "order/albums/AlbumSize.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"

#include <cmath>
#include <cstdlib>

TAlbumProduct::TAlbumProduct(QObject* parent)
    : TProduct(parent)
    , fImgsAvailableLst(TArcList<TOrderImageBase*>::Create())
    , fCustomizedAlbumPageList(TArcList<TCustomizedPageBase*>::Create())
{
}

TAlbumProduct::TAlbumProduct(TPrintOrder* order)
    : TProduct(order)
    , fImgsAvailableLst(TArcList<TOrderImageBase*>::Create())
    , fCustomizedAlbumPageList(TArcList<TCustomizedPageBase*>::Create())
{
}

TAlbumProduct::~TAlbumProduct()
{
    // An exception leaving a destructor would end the program, so standard ones are traced here
    // instead.
    try {
        const QList<TCustomizedPageBase*> pages = GetPages();
        // The list may still be held by a caller, so it is emptied before the pages are deleted;
        // otherwise that caller would be left with dangling pointers.
        fCustomizedAlbumPageList->Clear();
        qDeleteAll(pages);
        if (fAlbumToFree)
            delete fAlbum;
        fAlbum = nullptr;
        if (fBackgroundRangeToFree)
            delete fBackgroundRange;
        fBackgroundRange = nullptr;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TAlbumProduct.Destroy"), &e);
    }
}

void TAlbumProduct::SetBackgroundRange(GammeFond2* range)
{
    if (range == fBackgroundRange)
        return;
    if (fBackgroundRangeToFree)
        delete fBackgroundRange;
    fBackgroundRange = range;
    // Outside an order the product owns the range it is given; inside one the range belongs
    // elsewhere and must not be deleted here.
    fBackgroundRangeToFree = range && !Order();
}

void TAlbumProduct::SetAlbum(AlbumPhotographe2* album)
{
    if (album == fAlbum)
        return;
    if (fAlbumToFree)
        delete fAlbum;
    fAlbum = album;
    // Ownership follows the same rule as for the background range: ours only without an order.
    fAlbumToFree = album && !Order();
    // The value -1 marks the two frame limits as not yet read. They depend on the page size, which
    // can differ in the new book.
    fMinFramesPerPageOnModels = -1;
    fMaxFramesPerPageOnModels = -1;
}

QList<TOrderImageBase*> TAlbumProduct::GetImages() const
{
    QList<TOrderImageBase*> list;
    for (TOrderImageBase* img : *fImgsAvailableLst)
        list.append(img);
    return list;
}

void TAlbumProduct::SetImages(const QList<TOrderImageBase*>& images)
{
    auto fresh = TArcList<TOrderImageBase*>::Create();
    for (TOrderImageBase* img : images)
        if (img)
            fresh->Add(img);
    // The list is replaced, not refilled, so a caller holding the former list keeps its former
    // content.
    fImgsAvailableLst = fresh;
}

QList<TCustomizedPageBase*> TAlbumProduct::GetPages() const
{
    QList<TCustomizedPageBase*> list;
    for (TCustomizedPageBase* page : *fCustomizedAlbumPageList)
        list.append(page);
    return list;
}

void TAlbumProduct::SetPages(const QList<TCustomizedPageBase*>& pages)
{
    // The old pages are noted before the swap, as they could not be found and freed after it.
    const QList<TCustomizedPageBase*> old = GetPages();
    auto fresh = TArcList<TCustomizedPageBase*>::Create();
    for (TCustomizedPageBase* page : pages) {
        // A page given twice is kept once; listed twice, it would also be deleted twice.
        if (!page || fresh->Contains(page))
            continue;
        page->SetProduct(this);
        fresh->Add(page);
    }
    fCustomizedAlbumPageList = fresh;
    // Pages carried over are in both lists and must survive: going from A, B to B, C deletes only
    // A.
    for (TCustomizedPageBase* page : old)
        if (!fresh->Contains(page))
            delete page;
}

void TAlbumProduct::PageAdd(TCustomizedPageBase* page)
{
    if (!page)
        return;
    page->SetProduct(this);
    fCustomizedAlbumPageList->Add(page);
}

int TAlbumProduct::getMinPages() const
{
    return fAlbum ? fAlbum->NombrePagesMini() : 0;
}

int TAlbumProduct::getMaxPages() const
{
    return fAlbum ? fAlbum->NombrePagesMaxi() : 0;
}

int TAlbumProduct::ChannelId()
{
    return fAlbum ? fAlbum->Channel() : 0;
}

// A cover channel of 0 or less counts as not set, and the cover then uses the channel of the book.
int TAlbumProduct::ChannelIdForPrintedCover()
{
    if (fAlbum && fAlbum->ChannelCouvertureImprimee() > 0)
        return fAlbum->ChannelCouvertureImprimee();
    return ChannelId();
}

int TAlbumProduct::GetAlbumId() const
{
    if (!fAlbum)
        throw EappBase(QStringLiteral("TAlbumProduct.GetAlbumId: no album"));
    return fAlbum->AlbumPhotographeId();
}

namespace {

TAlbumSize* sizeOf(IMainFrame* main, const AlbumPhotographe2* alb)
{
    TAlbumSizeList* sizes = (main && alb) ? main->GetWebSvcAlbumSize() : nullptr;
    return sizes ? sizes->byWidthHeight(alb->LargeurPage(), alb->HauteurPage()) : nullptr;
}

} // namespace

int TAlbumProduct::getMinFramesPerPageOnModels()
{
    if (fMinFramesPerPageOnModels >= 0)
        return fMinFramesPerPageOnModels;
    // A missing size answers 1 without storing it, so a later call can still pick up the real
    // limit.
    TAlbumSize* size = sizeOf(mainFrame(), fAlbum);
    if (!size)
        return 1;
    // The floor of 1 keeps at least one frame per page, and a stored value of 0 or more is what
    // marks the limit as read.
    fMinFramesPerPageOnModels = std::max(1, size->getPageModelFramesLimit().min);
    return fMinFramesPerPageOnModels;
}

int TAlbumProduct::getMaxFramesPerPageOnModels()
{
    if (fMaxFramesPerPageOnModels >= 0)
        return fMaxFramesPerPageOnModels;
    TAlbumSize* size = sizeOf(mainFrame(), fAlbum);
    if (!size)
        return 1;
    fMaxFramesPerPageOnModels = std::max(1, size->getPageModelFramesLimit().max);
    return fMaxFramesPerPageOnModels;
}

// The multi mode stands for the largest frame count that the page models of this size allow, so
// its answer depends on the book.
int TAlbumProduct::toRealNbFrames(TAlbumFramesPerPage nbFramesPerPage)
{
    switch (nbFramesPerPage) {
    case afpp_none:
        return 0;
    case afpp_one:
        return 1;
    case afpp_multi:
        return getMaxFramesPerPageOnModels();
    default:
        throw EappBase(QStringLiteral("TAlbumProduct.toRealNbFrames: invalid mode"));
    }
}

// For 20 pages of 2 frames this gives 40 photos, or 19 * 2 + 1 = 39 when the cover carries a
// photo.
int TAlbumProduct::photosFor(int pages, int framesPerPage) const
{
    // The cover's photo is one picture of its own on a page of its own.
    if (fAlbum && fAlbum->PhotoEn1erePage() && pages > 0)
        return (pages - 1) * framesPerPage + 1;
    return pages * framesPerPage;
}

int TAlbumProduct::getMinPhotos()
{
    return photosFor(getMinPages(), getMinFramesPerPageOnModels());
}

// Counts the photos that fit in the minimum number of pages; getRealMaxPhotos goes up to the
// book's largest page count.
int TAlbumProduct::getMaxPhotos()
{
    return photosFor(getMinPages(), getMaxFramesPerPageOnModels());
}

int TAlbumProduct::getRealMaxPhotos()
{
    return photosFor(getMaxPages(), getMaxFramesPerPageOnModels());
}

int TAlbumProduct::getMinPhotosForFramesPerPage(TAlbumFramesPerPage fpp)
{
    return photosFor(getMinPages(), toRealNbFrames(fpp));
}

int TAlbumProduct::getMaxPhotosForFramesPerPage(TAlbumFramesPerPage fpp)
{
    return photosFor(getMinPages(), toRealNbFrames(fpp));
}

int TAlbumProduct::PageSuppCount() const
{
    if (!fAlbum)
        throw EappBase(QStringLiteral("TAlbumProduct.PageSuppCount: album = nil"));
    // Four pages of the list are left out of the count. With 48 pages and a minimum of 20, 44
    // remain: a recto verso book has 24 extra pages, while another is halved to 22 and has 2. The
    // result does not go below 0.
    int n = fCustomizedAlbumPageList->Count() - 4;
    if (!fAlbum->RectoVerso())
        n = int(std::nearbyint(n / 2.0)); // halves to even
    return n > fAlbum->NombrePagesMini() ? n - fAlbum->NombrePagesMini() : 0;
}

QString TAlbumProduct::FormatAlbumSize(IMainFrame* main, const AlbumPhotographe2* alb, TProductLabelMode mode)
{
    return FormatSize(main, alb->LargeurPage(), alb->HauteurPage(), mode);
}

QString TAlbumProduct::FormatAlbumName(IMainFrame* main, const AlbumPhotographe2* alb, TProductLabelMode mode)
{
    const QString size = FormatAlbumSize(main, alb, mode);
    // A book with a name shows it after the size; one without gets the general photo book text
    // around the size.
    if (!alb->NomAlbumPhotographe().isEmpty())
        return size + QLatin1Char(' ') + alb->NomAlbumPhotographe();
    return ltxtSPhotoBook.Text({size});
}

QString TAlbumProduct::FormatAlbumName(TProductLabelMode mode)
{
    // This test also protects the call to PageSuppCount below, which raises when there is no book.
    if (!fAlbum || !Order())
        return QStringLiteral("?");
    QString name = FormatAlbumName(mainFrame(), fAlbum, mode);
    const int extra = PageSuppCount();
    if (extra > 0)
        name += QStringLiteral(" - ") + ltxtNAdditionalPages.Text({extra});
    return name;
}

QString TAlbumProduct::ProductShortLabel()
{
    return FormatAlbumName(plm_short);
}

QString TAlbumProduct::ProductLabel()
{
    return FormatAlbumName(plm_std);
}

QString TAlbumProduct::ProductCartLabel()
{
    return FormatAlbumName(plm_full);
}

QString TAlbumProduct::DebugLabel()
{
    return ProductLabel() + QStringLiteral("(ID : ") + QString::number(fAlbum ? fAlbum->AlbumPhotographeId() : 0)
           + QLatin1Char(')');
}

// Page numbers start at 1 for the front cover and end at the page count for the back cover.
// Between them the label is two lower: in a list of 24, page 3 reads as page 1 and page 23 as page
// 21.
QString TAlbumProduct::PageLabel(int pageNum, TProductLabelMode mode)
{
    const bool shortMode = mode == plm_short;
    if (pageNum == 1)
        return shortMode ? ltxtFrontCover.Text() : ltxtTheFrontCover.Text();
    if (pageNum == fCustomizedAlbumPageList->Count())
        return shortMode ? ltxtBackCover.Text() : ltxtTheBackCover.Text();
    return shortMode ? ltxtPageN.Text({pageNum - 2}) : ltxtThePageN.Text({pageNum - 2});
}

// The index starts at 0 here and reaches the page count n for the back cover. With n = 24, index 2
// shows page 1 alone, index 4 shows pages 2 and 3, and index 22 shows page 20 alone.
QString TAlbumProduct::DoublePageLabel(int pageIndex, TProductLabelMode)
{
    const int n = fCustomizedAlbumPageList->Count();
    if (pageIndex == 0)
        return ltxtFrontCover.Text();
    if (pageIndex == n)
        return ltxtBackCover.Text();
    if (pageIndex == 2)
        return ltxtPageN.Text({1});
    if (pageIndex == n - 2)
        return ltxtPageN.Text({pageIndex - 2});
    return ltxtPagesAnd.Text({pageIndex - 2, pageIndex - 1});
}

PrixAlbum2* TAlbumProduct::GetAlbumPrice(IMainFrame* main, int idAlbum, int qty, bool seePageAddPrice,
                                         bool required)
{
    TAlbumPriceList* prices = main ? main->GetWebSvcAlbumPrice() : nullptr;
    PrixAlbum2* nearest = nullptr;
    int nearestDistance = 0;
    if (prices) {
        for (PrixAlbum2* p : *prices) {
            if (p->AlbumId() != idAlbum || p->EstTarifPageSupplementaire() != seePageAddPrice)
                continue;
            // A range containing the quantity ends the search at once, so the first such record in
            // list order wins.
            if (p->QuantiteMinimale() <= qty && qty <= p->QuantiteMaximale())
                return p;
            // Otherwise the nearest bound decides. With ranges 1 to 10 and 20 to 50, a quantity of
            // 14 is 4 away from the first and 6 from the second, so the first is taken. At 15 both
            // are 5 away, and the strict comparison keeps the one listed earlier.
            const int distance = std::min(std::abs(qty - p->QuantiteMinimale()), std::abs(qty - p->QuantiteMaximale()));
            if (!nearest || distance < nearestDistance) {
                nearest = p;
                nearestDistance = distance;
            }
        }
    }
    if (!nearest && required)
        throw EappBase(QStringLiteral("TAlbumProduct.GetAlbumPrice: PrixAlbum2 not found"));
    return nearest;
}

TProductPrice TAlbumProduct::GetBasePrice(IMainFrame* main, int idAlbum, int qty, bool seePageAddPrice,
                                          bool required)
{
    TProductPrice price;
    price.qty = qty;
    Consommateur2* consumer = main ? main->GetWebSvcConsumerFull() : nullptr;
    if (consumer)
        price.priceType = consumer->TypeTarif();
    // The record is asked for as optional, so that the decision to raise is made here. When the
    // price is not required, the caller gets the quantity and tariff type with no amount filled
    // in.
    PrixAlbum2* record = GetAlbumPrice(main, idAlbum, qty, seePageAddPrice, false);
    if (!record) {
        if (required)
            throw EappBase(QStringLiteral("TAlbumProduct.GetBasePrice: price not found"));
        return price;
    }
    price.price = Currency::fromDouble(record->Cout());
    // A record can only come from main's price list, so main is not null here. Rounding happens on
    // the unit price, before a caller multiplies it.
    main->priceRound(price);
    return price;
}

TProductPrice TAlbumProduct::GetUnitPrice(int qty, bool seePageAddPrice)
{
    return GetBasePrice(mainFrame(), GetAlbumId(), qty, seePageAddPrice, true);
}

TProductPrice TAlbumProduct::GetPrice()
{
    const int qty = Quantity();
    TProductPrice result = GetUnitPrice(qty, false);
    // For a quantity of 0 or less the unit price is returned as it is, without multiplying it or
    // adding extra pages.
    if (qty <= 0)
        return result;
    result.price = result.price * qty;
    const int extra = PageSuppCount();
    // Extra pages are paid in each copy: 3 copies at 20.00 with 2 extra pages at 0.50 give 60.00 +
    // 0.50 * 6 = 63.00. The quantity stays 3, since only the money grows. Widening to qint64 first
    // keeps the product of the two counts out of int range limits.
    if (extra > 0)
        result.price += GetUnitPrice(qty, true).price * (qint64(extra) * qty);
    return result;
}

void TAlbumProduct::Check()
{
    bool content = false;
    for (TCustomizedPageBase* page : *fCustomizedAlbumPageList) {
        for (TCustomizedFrame* frame : *page->FramesList()) {
            // Frames that are not sent neither fail the check nor count as content, so a book with
            // nothing else is refused at the end.
            if (!frame->isToSendToVXTlab())
                continue;
            // Text counts as content without a picture test; a frame to be sent that is neither
            // text nor a valid picture raises at once.
            if (frame->isText() || frame->GetIsImageValid()) {
                content = true;
                continue;
            }
            throw EUser(ltxtTheProductHasAtLeastOneInvalidOr.Text({ProductLabel(), page->PageLabel()}));
        }
    }
    if (!content)
        throw EUser(ltxtTheProductHasNoImageAndItRequires.Text({ProductLabel()}));
}

bool TAlbumProduct::XMLloadFinalize(TPrintOrder* order, IMainFrame* main)
{
    // False reports that something could not be matched or finalized, but the work still goes on
    // to the end.
    bool result = true;
    TPhotographerAlbumList* books = main ? main->GetWebSvcAlbumProducts() : nullptr;
    AlbumPhotographe2* found = (books && fAlbum) ? books->findById(fAlbum->AlbumPhotographeId()) : nullptr;
    if (!found) {
        // Without a catalog match the stored book stays in use, and this product becomes
        // responsible for freeing it.
        fAlbumToFree = fAlbum != nullptr;
        result = false;
    } else if (found != fAlbum) {
        // The id has already been used for the search, so an owned stored book can go; the
        // catalog's record that replaces it is borrowed.
        if (fAlbumToFree)
            delete fAlbum;
        fAlbum = found;
        fAlbumToFree = false;
    } else {
        fAlbumToFree = false;
    }
    // The size is looked up after the exchange above, so it follows the page dimensions of the
    // book now in use.
    TAlbumSize* size = sizeOf(main, fAlbum);
    TBackgroundRangeList* ranges = main ? main->GetWebSvcBackgroundRange() : nullptr;
    GammeFond2* range = (ranges && fBackgroundRange) ? ranges->findById(fBackgroundRange->Id()) : nullptr;
    if (!size || (fBackgroundRange && !range)) {
        // The stored range stays in use, ours.
        fBackgroundRangeToFree = fBackgroundRange != nullptr;
        result = false;
    } else if (range && range != fBackgroundRange) {
        // The stored range was needed only for its id; the catalog's range takes its place and is
        // not ours to free.
        if (fBackgroundRangeToFree)
            delete fBackgroundRange;
        fBackgroundRange = range;
        fBackgroundRangeToFree = false;
    } else {
        fBackgroundRangeToFree = false;
    }
    for (TCustomizedPageBase* page : *fCustomizedAlbumPageList)
        if (!page->XMLloadFinalize(order, main))
            result = false;
    ImgsAvailableListClean(fImgsAvailableLst);
    return result;
}

TCustomizedPageBase* TAlbumProduct::GetPageByNum(int pageNum)
{
    for (TCustomizedPageBase* page : *fCustomizedAlbumPageList)
        if (page->PageNum() == pageNum)
            return page;
    return nullptr;
}

// This is the live list, not a copy: changes made through it change the book, until SetPages puts
// a new list in its place.
TCustomizedPageArcList TAlbumProduct::GetPagesList()
{
    return fCustomizedAlbumPageList;
}

bool TAlbumProduct::IsEmpty()
{
    return designedProduct::IsEmpty(fCustomizedAlbumPageList);
}

bool TAlbumProduct::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    return designedProduct::ImageUsedReplace(fImgsAvailableLst, fCustomizedAlbumPageList, oldimg, newimg);
}

TOrderImageBase* TAlbumProduct::ImageUsedAdd(TOrderImageBase* img)
{
    return designedProduct::ImageUsedAdd(Order(), fImgsAvailableLst, img);
}

void TAlbumProduct::ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force)
{
    designedProduct::ImageUsedDel(Order(), fImgsAvailableLst, fCustomizedAlbumPageList, main, img, force);
}

// Used means present in the list of available pictures; the frames on the pages are not looked at.
bool TAlbumProduct::IsImageUsed(TOrderImageBase* img)
{
    return fImgsAvailableLst->Contains(img);
}

TImageArcList TAlbumProduct::ImgsAvailableList()
{
    return fImgsAvailableLst;
}

bool TAlbumProduct::HasImgsAvailable()
{
    return fImgsAvailableLst->Count() > 0;
}
