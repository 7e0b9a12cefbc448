/*
 * Builds the print part of the catalogue from its stamped cache file or from the service, and
 * gives its lists to the serializer. The price tiers live in a dictionary but are stored as a flat
 * array, so two helpers convert between the forms. In a service load the order matters: the print
 * ids select the prices, the prices decide with the channels which prints stay, and the groups are
 * fetched last, when at least one print is left.
 */
#include "service/catalog/ShopProdPrintInfo.h"

#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/CatalogListProps.h"
#include "service/catalog/ShopCommonInfo.h"

#include <QSet>

namespace {
QString ram() { return TAppTools::AppMemoryUsageStr(); }
} // namespace

// The picture ids of the formats are gathered in a set, then the visuals outside it are deleted
// from the end, so that the indexes still to come stay right. Formats with pictures 4, 4 and 7
// against visuals 4, 5 and 7 remove 5; an empty format list removes them all.
void visualsOfFormatsKeep(TTirageVisualList& visuals, const TTirageList& formats)
{
    QSet<qint32> used;
    for (Tirage2* format : formats)
        used.insert(format->IdImageTirage());
    for (int i = visuals.Count() - 1; i >= 0; --i)
        if (!used.contains(visuals[i]->Id()))
            visuals.Delete(i);
}

QList<Tarif2*> tarifsFlat(TPrintTarifList* tarifs)
{
    // A missing dictionary reads as an empty array, so callers need no null test.
    return tarifs ? TShopCommonInfo::tarifToFlatArray(*tarifs) : QList<Tarif2*>();
}

void tarifsReplace(std::unique_ptr<TPrintTarifList>& tarifs, const QList<Tarif2*>& value)
{
    // The lists are compared by pointer and order, not by content: equal tiers in other objects
    // still lead to a new dictionary. A null dictionary skips the test and is built even from an
    // empty array.
    if (tarifs && value == tarifsFlat(tarifs.get()))
        return;
    tarifs = TShopCommonInfo::tarifFromFlatArray(value);
}

// The lists and the dictionary exist from construction on; hasPrints and PrintClean use them
// without a null test.
TShopProdPrintInfo::TShopProdPrintInfo(QObject* parent)
    : TShopPart(parent),
      fPrintLst(std::make_unique<TTirageList>(true)),
      fPrintTarifLst(std::make_unique<TPrintTarifList>()),
      fPrintVisualList(std::make_unique<TTirageVisualList>(true)),
      fProductGroupList(std::make_unique<TProductGroupList>(true)),
      fSurfaceGroupList(std::make_unique<TProductGroupList>(true))
{
}

TShopProdPrintInfo::~TShopProdPrintInfo() = default;

// Used for loading as well as saving, so both sides agree on the names. The two groupings share
// one record class and thus one entry.
void TShopProdPrintInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopProdPrintInfo>(QStringLiteral("ShopProdPrintInfo"));
    serializer.ClassRegister<Tirage2>(QStringLiteral("Print"));
    serializer.ClassRegister<Tarif2>(QStringLiteral("Price"));
    serializer.ClassRegister<ImageTirage2>(QStringLiteral("Visual"));
    serializer.ClassRegister<Vignette2>(QStringLiteral("Vignette"));
    serializer.ClassRegister<GroupeProduitPhotographe2>(QStringLiteral("PhotographerProductGroup"));
}

std::unique_ptr<TShopProdPrintInfo> TShopProdPrintInfo::TryLoadCreate(TConfigInfo* settings, double stamp)
{
    // Null settings become an empty path, which counts as no cache file and returns null.
    return tryLoadStamped<TShopProdPrintInfo>("TShopProdPrintInfo", settings ? settings->GetShopInfoProdPrintPath()
                                                                             : QString(),
                                              stamp);
}

void TShopProdPrintInfo::Save(TConfigInfo* settings)
{
    // Writes nothing when the part is not dirty or the path is empty; a successful write clears
    // the dirty flag.
    saveStamped<TShopProdPrintInfo>("TShopProdPrintInfo", settings ? settings->GetShopInfoProdPrintPath() : QString());
}

QList<Tirage2*> TShopProdPrintInfo::Prints() const { return listItems<Tirage2>(fPrintLst.get()); }
void TShopProdPrintInfo::SetPrints(const QList<Tirage2*>& value) { listReplace(fPrintLst, value); }
QList<Tarif2*> TShopProdPrintInfo::PrintTarifs() const { return tarifsFlat(fPrintTarifLst.get()); }
void TShopProdPrintInfo::SetPrintTarifs(const QList<Tarif2*>& value) { tarifsReplace(fPrintTarifLst, value); }
QList<ImageTirage2*> TShopProdPrintInfo::PrintVisuals() const { return listItems<ImageTirage2>(fPrintVisualList.get()); }
void TShopProdPrintInfo::SetPrintVisuals(const QList<ImageTirage2*>& value) { listReplace(fPrintVisualList, value); }
QList<GroupeProduitPhotographe2*> TShopProdPrintInfo::ProductGroups() const
{
    return listItems<GroupeProduitPhotographe2>(fProductGroupList.get());
}
void TShopProdPrintInfo::SetProductGroups(const QList<GroupeProduitPhotographe2*>& value)
{
    listReplace(fProductGroupList, value);
}
QList<GroupeProduitPhotographe2*> TShopProdPrintInfo::SurfaceGroups() const
{
    return listItems<GroupeProduitPhotographe2>(fSurfaceGroupList.get());
}
void TShopProdPrintInfo::SetSurfaceGroups(const QList<GroupeProduitPhotographe2*>& value)
{
    listReplace(fSurfaceGroupList, value);
}

void TShopProdPrintInfo::PrintsDisplayOrderMem()
{
    // Numbered by place in the list: the first print gets 1000, the fourth 1003. The load does
    // this before PrintClean, so removed prints leave gaps while the order holds.
    for (int i = 0; i < fPrintLst->Count(); ++i)
        (*fPrintLst)[i]->SetPositionAffichage(1000 + i);
}

// Needs the price tiers to be loaded already, because prints without a price are removed. The
// visuals come second, since which of them are still used depends on the prints that remain.
void TShopProdPrintInfo::PrintClean(const TShopCommonInfo& common)
{
    TShopCommonInfo::tirageWithoutPriceOrChannelRemove(common, *fPrintLst, *fPrintTarifLst);
    visualsOfFormatsKeep(*fPrintVisualList, *fPrintLst);
}

void TShopProdPrintInfo::loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common)
{
    std::shared_ptr<IVXTLabService> service = main->GetWebSvcVXT();
    Demandeur2* asker = main->GetWebSvcAsker();
    // Emptied before the first call, so that a return without prints leaves no prints, prices or
    // groups of a former load behind.
    fPrintTarifLst = std::make_unique<TPrintTarifList>();
    fPrintLst = std::make_unique<TTirageList>(true);
    fProductGroupList = std::make_unique<TProductGroupList>(true);
    fSurfaceGroupList = std::make_unique<TProductGroupList>(true);

    debugTrace(QStringLiteral("Connection: Loading print products (ram: %s)"), {ram()});
    SetPrints(service->GetConsumerPrints(asker, common.Consumer()->Id()).Take());
    // A customer without prints is a normal case and ends the load quietly, unlike the case
    // further down where the cleaning removes all prints, which is traced as an error.
    if (!hasPrints())
        return;
    PrintsDisplayOrderMem();

    // Prices are requested for the fetched prints alone, by their ids.
    QList<qint32> ids;
    for (Tirage2* print : *fPrintLst)
        ids.append(print->Id());
    debugTrace(QStringLiteral("Connection: Loading print prices (ram: %s)"), {ram()});
    fPrintTarifLst = TShopCommonInfo::tarifFromFlatArray(service->GetPrintsTarifs(asker, ids).Take());
    // Traced but not fatal: the load goes on to PrintClean and the test after it.
    if (fPrintTarifLst->Count() == 0)
        errorTrace(QStringLiteral("Connection: All prints without price"));

    // Has to stand between the prices and the groups: it reads the first, and its outcome decides
    // whether the second are fetched.
    PrintClean(common);
    debugTrace(QStringLiteral("Connection: Print products loaded (ram: %s)"), {ram()});
    if (!hasPrints()) {
        errorTrace(QStringLiteral("Connection: All prints removed"));
        return;
    }

    debugTrace(QStringLiteral("Connection: Loading print products groups and surfaces (ram: %s)"), {ram()});
    // The groups belong to the shop, so they are asked for by the shop's id, whereas the prints
    // above were asked for by the customer's own id.
    const int shopId = common.Consumer()->PhotographeId();
    // The two calls differ in the group type alone and return the same record class, so mixing up
    // format and paper type would still compile and would swap the two groupings.
    SetProductGroups(service->GetPhotographerProductGroups(asker, shopId,
                                                           ServiceEnums::GroupeProduitPhotographe_TypeGroupe::Tirages_Format)
                         .Take());
    SetSurfaceGroups(
        service->GetPhotographerProductGroups(asker, shopId,
                                              ServiceEnums::GroupeProduitPhotographe_TypeGroupe::Tirages_TypePapier)
            .Take());
    debugTrace(QStringLiteral("Connection: Print products info loaded (ram: %s)"), {ram()});
}
