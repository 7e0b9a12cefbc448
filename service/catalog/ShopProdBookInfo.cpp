/*
 * Builds the photo-book part of the catalogue, either from its stamped cache file or from the
 * service, and gives its lists to the serializer as arrays of record pointers. A service load
 * starts with the customer's books, because the cover and colour ids, the page sizes and the
 * background families are all read from them. Prices are then cut down to the customer's price
 * type, and backgrounds and page models are stored under their page size. A part built in memory
 * starts dirty, so Save writes it; one read from its file starts unmarked, and Save then does
 * nothing.
 */
#include "service/catalog/ShopProdBookInfo.h"

#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumTervalo2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/catalog/PageModeleQDR.h"
#include "service/catalog/CatalogListProps.h"
#include "service/catalog/ShopCommonInfo.h"

#include <QHash>
#include <QSet>

namespace {

QString ram() { return TAppTools::AppMemoryUsageStr(); }

// Keeps the order in which ids are first met: 5, 3, 5 gives 5, 3. The search is linear, which
// suits short id lists.
void appendOnce(QList<qint32>& ids, qint32 id)
{
    if (!ids.contains(id))
        ids.append(id);
}

} // namespace

// The lists exist from construction on, so that hasBooks and the loops below can use them without
// a null test.
TShopProdBookInfo::TShopProdBookInfo(QObject* parent)
    : TShopPart(parent),
      fPhotographerAlbumList(std::make_unique<TPhotographerAlbumList>(true)),
      fAlbumPriceList(std::make_unique<TAlbumPriceList>(true)),
      fAlbumCoverList(std::make_unique<TAlbumCoverList>(true)),
      fMaterColorList(std::make_unique<TMaterColorList>(true)),
      fAlbumSizeList(std::make_unique<TAlbumSizeList>(true)),
      fBackgroundRangeList(std::make_unique<TBackgroundRangeList>(true))
{
}

TShopProdBookInfo::~TShopProdBookInfo() = default;

// The same registration serves both reading and writing of the cache file. It also has to name the
// classes nested in the listed records, such as the backgrounds held by a page size.
void TShopProdBookInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopProdBookInfo>(QStringLiteral("ShopProdBookInfo"));
    serializer.ClassRegister<Vignette2>(QStringLiteral("Vignette"));
    serializer.ClassRegister<AlbumPhotographe2>(QStringLiteral("PhotographerAlbum"));
    serializer.ClassRegister<AlbumTervalo2>(QStringLiteral("TervaloAlbum"));
    serializer.ClassRegister<TAlbumSize>(QStringLiteral("AlbumSize"));
    serializer.ClassRegister<PrixAlbum2>(QStringLiteral("AlbumPrice"));
    serializer.ClassRegister<Couverture2>(QStringLiteral("AlbumCover"));
    serializer.ClassRegister<CouleurMatiere2>(QStringLiteral("MaterColor"));
    serializer.ClassRegister<GammeFond2>(QStringLiteral("BackgroundRange"));
    serializer.ClassRegister<FondAlbum2>(QStringLiteral("AlbumBackground"));
    serializer.ClassRegister<PageModeleQDR>(QStringLiteral("PageModel"));
}

std::unique_ptr<TShopProdBookInfo> TShopProdBookInfo::TryLoadCreate(TConfigInfo* settings, double stamp)
{
    // Null settings give an empty path, for which tryLoadStamped returns null, just as it does for
    // a file that does not exist.
    return TryLoadFile(settings ? settings->GetShopInfoProdBookPath() : QString(), stamp);
}

std::unique_ptr<TShopProdBookInfo> TShopProdBookInfo::TryLoadFile(const QString& path, double stamp)
{
    // The stamp in the file must equal the expected one exactly; an older or a newer one both give
    // null.
    return tryLoadStamped<TShopProdBookInfo>("TShopProdBookInfo", path, stamp);
}

void TShopProdBookInfo::Save(TConfigInfo* settings)
{
    saveStamped<TShopProdBookInfo>("TShopProdBookInfo", settings ? settings->GetShopInfoProdBookPath() : QString());
}

QList<AlbumPhotographe2*> TShopProdBookInfo::PhotographerAlbums() const
{
    return listItems<AlbumPhotographe2>(fPhotographerAlbumList.get());
}
void TShopProdBookInfo::SetPhotographerAlbums(const QList<AlbumPhotographe2*>& value)
{
    listReplace(fPhotographerAlbumList, value);
}
QList<TAlbumSize*> TShopProdBookInfo::AlbumSize() const { return listItems<TAlbumSize>(fAlbumSizeList.get()); }
void TShopProdBookInfo::SetAlbumSize(const QList<TAlbumSize*>& value) { listReplace(fAlbumSizeList, value); }
QList<PrixAlbum2*> TShopProdBookInfo::AlbumPrices() const { return listItems<PrixAlbum2>(fAlbumPriceList.get()); }
void TShopProdBookInfo::SetAlbumPrices(const QList<PrixAlbum2*>& value) { listReplace(fAlbumPriceList, value); }
QList<Couverture2*> TShopProdBookInfo::AlbumCovers() const { return listItems<Couverture2>(fAlbumCoverList.get()); }
void TShopProdBookInfo::SetAlbumCovers(const QList<Couverture2*>& value) { listReplace(fAlbumCoverList, value); }
QList<CouleurMatiere2*> TShopProdBookInfo::MaterColors() const
{
    return listItems<CouleurMatiere2>(fMaterColorList.get());
}
void TShopProdBookInfo::SetMaterColors(const QList<CouleurMatiere2*>& value) { listReplace(fMaterColorList, value); }
QList<GammeFond2*> TShopProdBookInfo::BackgroundRanges() const
{
    return listItems<GammeFond2>(fBackgroundRangeList.get());
}
void TShopProdBookInfo::SetBackgroundRanges(const QList<GammeFond2*>& value)
{
    listReplace(fBackgroundRangeList, value);
}

// Positions follow the list order from 1000 up, so the third book gets 1002. The load calls this
// before it removes any book; a later removal leaves a gap but keeps the order.
void TShopProdBookInfo::PhotographerAlbumsDisplayOrderMem()
{
    for (int i = 0; i < fPhotographerAlbumList->Count(); ++i)
        (*fPhotographerAlbumList)[i]->SetPositionAffichage(1000 + i);
}

void TShopProdBookInfo::AlbumClean()
{
    // Runs from the end because Delete moves the later items down: the indexes still to be visited
    // stay right.
    for (int i = fPhotographerAlbumList->Count() - 1; i >= 0; --i) {
        AlbumPhotographe2* book = (*fPhotographerAlbumList)[i];
        if (!fAlbumSizeList->byWidthHeight(book->LargeurPage(), book->HauteurPage()))
            fPhotographerAlbumList->Delete(i);
    }
}

// Needs the consumer in common, whose id, shop id and price type steer the calls. scrapNeeded is
// set to true or left alone, never cleared, so the caller must give it a start value.
void TShopProdBookInfo::loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common, bool& scrapNeeded)
{
    std::shared_ptr<IVXTLabService> service = main->GetWebSvcVXT();
    Demandeur2* asker = main->GetWebSvcAsker();
    // Emptied before the first call, so that the early return for a shop without books leaves no
    // products or prices of a former load in these lists.
    fAlbumSizeList = std::make_unique<TAlbumSizeList>(true);
    fAlbumPriceList = std::make_unique<TAlbumPriceList>(true);
    fAlbumCoverList = std::make_unique<TAlbumCoverList>(true);
    fMaterColorList = std::make_unique<TMaterColorList>(true);
    fPhotographerAlbumList = std::make_unique<TPhotographerAlbumList>(true);

    debugTrace(QStringLiteral("Connection: Loading photo book products (ram: %s)"), {ram()});
    SetPhotographerAlbums(service->GetConsumerAlbums(asker, common.Consumer()->Id()).Take());
    if (!hasBooks())
        return;
    PhotographerAlbumsDisplayOrderMem();

    debugTrace(QStringLiteral("Connection: Loading photo book prices (ram: %s)"), {ram()});
    SetAlbumPrices(service->GetPhotographerAlbumsTarifs(asker, common.Consumer()->PhotographeId()).Take());
    const auto priceType = common.Consumer()->TypeTarif();
    // The service's answer may hold prices of several types; those of another type than the
    // customer's are dropped, from the end for the same reason as in AlbumClean.
    for (int i = fAlbumPriceList->Count() - 1; i >= 0; --i)
        if ((*fAlbumPriceList)[i]->TypeDeTarif() != priceType)
            fAlbumPriceList->Delete(i);

    debugTrace(QStringLiteral("Connection: Loading photo book covers ... (ram: %s)"), {ram()});
    QList<qint32> coverIds;
    QList<qint32> colourIds;
    // Background family -> the page sizes that use it, in the order met.
    QList<qint32> families;
    // A QHash has no fixed order, so the families list beside it keeps the order. The size
    // pointers are borrowed from fAlbumSizeList, which must outlive this map.
    QHash<qint32, QList<TAlbumSize*>> familySizes;
    for (AlbumPhotographe2* book : *fPhotographerAlbumList) {
        appendOnce(coverIds, book->CouvertureId());
        appendOnce(colourIds, book->CouleurMatiereId());
        appendOnce(colourIds, book->CouleurMatiereIdBack());
        TAlbumSize* size = fAlbumSizeList->byWidthHeight(book->LargeurPage(), book->HauteurPage());
        // Books with the same page width and height share one size entry. It is added to the list
        // at once, so that the next book of that size finds it.
        if (!size) {
            size = new TAlbumSize(book->LargeurPage(), book->HauteurPage());
            fAlbumSizeList->Add(size);
        }
        // The operator creates an empty list for a new family. The reference stays valid through
        // this pass because nothing else is inserted into the hash.
        QList<TAlbumSize*>& sizes = familySizes[book->FamilleFondId()];
        if (!families.contains(book->FamilleFondId()))
            families.append(book->FamilleFondId());
        // One entry per family and size saves calls: three books of one family, two at 20 x 20 and
        // one at 30 x 20, lead to two background requests.
        if (!sizes.contains(size))
            sizes.append(size);
    }
    SetAlbumCovers(service->GetCouverturesParListe(asker, coverIds, false).Take());
    SetMaterColors(service->GetCouleurMatieresParListe(asker, colourIds, false).Take());

    debugTrace(QStringLiteral("Connection: Loading photo book backgrounds ... (ram: %s)"), {ram()});
    for (qint32 family : families) {
        for (TAlbumSize* size : familySizes.value(family)) {
            TRecordList<FondAlbum2> backgrounds =
                service->GetFondsAlbumParFamille(asker, family, size->cx(), size->cy(), false);
            TAlbumBackgroundList& list = size->AlbumBackgroundList();
            // Take hands the records over, so each must be added or deleted here. A repeated id
            // can come up when two families share a page size, since both fill the same list.
            for (FondAlbum2* background : backgrounds.Take()) {
                if (list.findById(background->Id()))
                    delete background;
                else
                    list.Add(background);
            }
        }
    }
    // Waits for the complete size list and makes one request per page size, however many books use
    // it.
    for (TAlbumSize* size : *fAlbumSizeList)
        size->PageModelListStr(service->GetQDRModelesPage(asker, size->cx(), size->cy()));
    SetBackgroundRanges(service->GetQDRGammeFonds(asker).Take());

    AlbumClean();
    debugTrace(QStringLiteral("Connection: photo book products loaded (ram: %s)"), {ram()});
    if (hasBooks())
        scrapNeeded = true;
}
