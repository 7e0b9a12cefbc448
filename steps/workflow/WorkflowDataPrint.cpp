/*
 * Turns the shop's print catalogue into the product and choice lists of the print steps, and finds
 * the lowest prices shown with them. getPrintProductListNoFilter makes the base list; the group
 * list is cut from it, the size list from the group list, and the finish lists from either of
 * those. A filter setter drops the cached lists that depend on its value, and the next getter
 * rebuilds them. The base list and the group choices depend on no filter and are kept for the
 * object's life, so the catalogue and its prices have to be loaded before the first request.
 * Choices between two tariffs go through tariffLower, and the current product is passed on to an
 * installed listener.
 */
#include "steps/workflow/WorkflowDataPrint.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "order/directprint/DirectPrinter.h"
#include "order/pricing/PriceRound.h"
#include "order/pricing/ProductPrice.h"
#include "order/prints/ImageTirageData.h"
#include "order/products/TirageProduct.h"

#include <QSet>
#include <atomic>

// Runs at each call, not at start-up: the lambda makes its printer object when the names are asked
// for.
std::function<QStringList()> TWorkflowDataProductPrintImpl::PrinterNamesProvider = []() {
    return TQtDirectPrinter().PrinterTitles();
};
std::function<void(IMainFrame*, TTirageProduct*)> TWorkflowDataProductPrintImpl::CurrentPrintProductNotify;

// Whether candidate is to replace kept as the lowest tariff. Tariffs of
// another kind (packs beside money) cannot be compared: the one kept stays,
// so that a shop selling some formats in packs still shows its prices.
bool tariffLower(const Tarif2* kept, const Tarif2* candidate, bool orEqual)
{
    // With nothing kept yet any candidate wins, which lets callers start their search from null.
    // Once something is kept, candidate must not be null.
    if (!kept)
        return true;
    // EurosMagasin and EurosCB are different kinds here too, so of a mixed list the kind met first
    // decides which tariffs can still win.
    if (kept->TypeDeTarif() != candidate->TypeDeTarif())
        return false;
    // priceCompare is above 0 when kept costs more. With kept at 0.20 and candidate at 0.20 the
    // order is 0: candidate wins with orEqual and loses without it.
    const int order = TTarifList::priceCompare(*kept, *candidate);
    return orEqual ? order >= 0 : order > 0;
}

namespace {
// The printers are traced once per run.
std::atomic<bool> printersTraced{false};

// Gives the part after the last slash or backslash, so "\\server\Photo" becomes "Photo". Both
// searches return -1 when nothing is found, and the name then comes back whole.
QString fileNamePart(const QString& name)
{
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? name.mid(cut + 1) : name;
}
} // namespace

// ---- TTirageSpecList --------------------------------------------------------

int TTirageSpecList::TirageSpecFind(const Tirage2* product, bool withGroup) const
{
    // Without withGroup the group numbers are ignored, so equal prints of two groups count as one
    // kind.
    for (int i = 0; i < fSpecs.size(); ++i) {
        const TTirageSpec& spec = fSpecs.at(i);
        if (withGroup && spec.groupId != product->NumeroGroupeFormat())
            continue;
        // A size matches in either orientation: 10 x 15 and 15 x 10 are the same print kind.
        const bool sameSize = (spec.width == product->Largeur() && spec.length == product->Longueur())
                              || (spec.width == product->Longueur() && spec.length == product->Largeur());
        if (sameSize && spec.paperGroupId == product->NumeroGroupePapier() && spec.prefix == product->Prefixe()
            && spec.hideSize == product->MasquerFormatTirage() && spec.withBorders == product->AvecMarges())
            return i;
    }
    return -1;
}

int TTirageSpecList::TiragePriceCompare(Tirage2* first, Tirage2* second) const
{
    Tarif2* a = TWorkflowDataProductPrintImpl::getMinimumPrice(fMain, first);
    Tarif2* b = TWorkflowDataProductPrintImpl::getMinimumPrice(fMain, second);
    return TTarifList::priceCompare(*a, *b);
}

// The first product of a kind is stored without looking at its price. Prices are read when a
// second one of that kind arrives, so a missing price throws from here only for kinds with several
// products.
void TTirageSpecList::TirageAdd(Tirage2* product, bool withGroup)
{
    const int found = TirageSpecFind(product, withGroup);
    if (found < 0) {
        TTirageSpec spec;
        spec.groupId = withGroup ? product->NumeroGroupeFormat() : 0;
        spec.width = product->Largeur();
        spec.length = product->Longueur();
        spec.paperGroupId = product->NumeroGroupePapier();
        spec.prefix = product->Prefixe();
        spec.hideSize = product->MasquerFormatTirage();
        spec.withBorders = product->AvecMarges();
        spec.product = product;
        fSpecs.append(spec);
        return;
    }
    // Only the product is exchanged, so the kind keeps its place in the list. The stored width and
    // length stay those of the first product, which does no harm to later searches since they
    // accept both orientations.
    TTirageSpec& spec = fSpecs[found];
    Tarif2* kept = TWorkflowDataProductPrintImpl::getMinimumPrice(fMain, spec.product);
    Tarif2* candidate = TWorkflowDataProductPrintImpl::getMinimumPrice(fMain, product);
    if (tariffLower(kept, candidate, true))
        spec.product = product;
}

QList<Tirage2*> TTirageSpecList::TirageList() const
{
    QList<Tirage2*> list;
    for (const TTirageSpec& spec : fSpecs)
        list.append(spec.product);
    return list;
}

// ---- TGroupIdChoice ---------------------------------------------------------

QString TGroupIdChoice::PriceAsString(IMainFrame* main) const
{
    // The single "none" choice has no tariff, and its price text is empty.
    if (!fMinPrice)
        return QString();
    switch (fMinPrice->TypeDeTarif()) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        return main->pricePackToStr(fMinPrice->CoutEnPacks(), true);
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        return main->priceToStr(true, Currency::fromDouble(fMinPrice->CoutEnPrix()));
    case ServiceEnums::Tarif_TypeTarif::Undef:
        break;
    }
    return QString();
}

// Print group choices have an empty description, so their text stays on one line without a
// trailing line break.
QString TGroupIdChoice::FullDescription(IMainFrame* main) const
{
    QString text = ltxtFrom.Text({PriceAsString(main)});
    const QString description = Description();
    if (!description.isEmpty())
        text += QLatin1Char('\n') + description;
    return text;
}

// The group id is the index of the text; 0 stands for no paper group and has no text to look up.
QString TGroupIdChoiceFinish::Description() const
{
    return fGroupId == 0 ? QString() : ltxtaPrintPaperTypeDesc.Text(fGroupId);
}

QString TGroupIdChoiceFinish::Name() const
{
    return fGroupId == 0 ? QString() : ltxtaPrintPaperType.Text(fGroupId);
}

QString TGroupIdChoicePrintGroup::Name() const
{
    return fGroupId == 0 ? QString() : ltxtaPrintFormat.Text(fGroupId);
}

// ---- TWorkflowDataProductPrintImpl ------------------------------------------

TWorkflowDataProductPrintImpl::TWorkflowDataProductPrintImpl(IMainFrame* main) : TWorkflowDataProductPrint(main) {}

TWorkflowDataProductPrintImpl::~TWorkflowDataProductPrintImpl() = default;

// Drops what was built from the width, height, prefix or hidden-size flag. The finish choices by
// size are destroyed here, so a reference from getPrintFinishListWithSizeFilter must not be used
// after a size or group setter.
void TWorkflowDataProductPrintImpl::sizeFilterClear()
{
    fPrintProductListWithSizeFilter.reset();
    fPrintProductListWithSizeAndFinishFilter.reset();
    fPrintFinishListWithSizeFilter.reset();
}

// The finish choice lists are left alone because they do not depend on the chosen finish; a
// reference to them stays good when the customer picks one.
void TWorkflowDataProductPrintImpl::finishFilterClear()
{
    fPrintProductListWithSizeAndFinishFilter.reset();
    fPrintProductListWithGroupAndFinishFilter.reset();
}

// The group stands at the head of the filter chain, so every filtered list goes. The size and
// finish values themselves are kept and apply again to the new group's products.
void TWorkflowDataProductPrintImpl::setGroup(int id)
{
    fPrintProductListWithGroupFilter.reset();
    fPrintFinishListWithGroupFilter.reset();
    sizeFilterClear();
    finishFilterClear();
    fGroup = id;
}

void TWorkflowDataProductPrintImpl::setFilterWidth(int value)
{
    sizeFilterClear();
    fFilterWidth = value;
}

void TWorkflowDataProductPrintImpl::setFilterHeight(int value)
{
    sizeFilterClear();
    fFilterHeight = value;
}

void TWorkflowDataProductPrintImpl::setPrefix(const QString& value)
{
    sizeFilterClear();
    fPrefix = value;
}

void TWorkflowDataProductPrintImpl::setHideSizeStr(bool value)
{
    sizeFilterClear();
    fHideSizeTxt = value;
}

void TWorkflowDataProductPrintImpl::setFinish(int id)
{
    finishFilterClear();
    fFinish = id;
}

// Any gap on the way (no price list, no entry for the product, no tariff in it) ends in the
// exception, so the result is never null and callers dereference it without a test.
Tarif2* TWorkflowDataProductPrintImpl::getMinimumPrice(IMainFrame* main, const Tirage2* product)
{
    TPrintTarifList* prices = main->GetWebSvcPrintPrices();
    TTarifList* tariffs = prices ? prices->find(product->Id()) : nullptr;
    Tarif2* lowest = tariffs ? tariffs->getMinimumPrice() : nullptr;
    if (!lowest)
        throw EappBase(QStringLiteral("TWorkflowDataProductPrint.getMinimumPrice: no price for product ")
                       + QString::number(product->Id()));
    return lowest;
}

Tarif2* TWorkflowDataProductPrintImpl::getMinimumPrice(const Tirage2* product)
{
    return getMinimumPrice(fMain, product);
}

bool TWorkflowDataProductPrintImpl::isPrintProductAvailable(const Tirage2* product)
{
    // A product with printer id 0 is not tied to a kiosk printer and can be ordered on any
    // station.
    if (product->ImprimanteBorneId() == 0)
        return true;
    if (!fMain->IsDirectPrintAvailable())
        return false;
    // The names are read at the first product that needs them and then kept, even when empty. A
    // printer installed later is not seen by this object.
    if (!fPrintersRead) {
        fPrinters = PrinterNamesProvider ? PrinterNamesProvider() : QStringList();
        fPrintersRead = true;
        // The debug test comes first, so the run's single trace is not used up while debug mode is
        // off.
        if (fMain->GetDebugMode() && !printersTraced.exchange(true)) {
            debugTrace(QStringLiteral("Direct printing: printers available : START"));
            for (const QString& name : fPrinters)
                debugTrace(QStringLiteral(" -> printer [%s]=%s"), {fileNamePart(name), name});
            debugTrace(QStringLiteral("Direct printing: printers available : END"));
        }
    }
    const QString wanted = product->ImprimanteBorneNomWindows().toLower();
    for (const QString& name : fPrinters)
        if (name.toLower() == wanted)
            return true;
    // The catalogue may give the bare printer name while the system gives a path: "photo" matches
    // "\\server\Photo" here. Case is ignored in both passes.
    for (const QString& name : fPrinters)
        if (fileNamePart(name).toLower() == wanted)
            return true;
    return false;
}

// The list is cached even when the catalogue is null and the list empty. It is stored after all
// price comparisons, so an exception from a missing price leaves no cache and the next call tries
// again.
TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListNoFilter()
{
    if (fPrintProductList)
        return fPrintProductList;
    TTirageList* catalogue = fMain->GetWebSvcPrintProducts();
    // These flags are taken in a pass of their own, before the loop below changes paper group
    // numbers in the catalogue objects. The shop's group and surface lists are then fetched only
    // if some product uses such numbers.
    bool anyFormatGroup = false;
    bool anyPaperGroup = false;
    if (catalogue)
        for (Tirage2* product : *catalogue) {
            anyFormatGroup = anyFormatGroup || product->NumeroGroupeFormat() != 0;
            anyPaperGroup = anyPaperGroup || product->NumeroGroupePapier() != 0;
        }
    QSet<int> groups;
    QSet<int> surfaces;
    if (anyFormatGroup)
        if (TProductGroupList* list = fMain->GetWebSvcPrintGroups())
            for (GroupeProduitPhotographe2* group : *list)
                groups.insert(group->NumeroRessource());
    if (anyPaperGroup)
        if (TProductGroupList* list = fMain->GetWebSvcPrintSurfaces())
            for (GroupeProduitPhotographe2* surface : *list)
                surfaces.insert(surface->NumeroRessource());
    // An empty set means that there is nothing to filter by, not that nothing is accepted: all
    // products then pass that test.
    const bool withGroups = !groups.isEmpty();
    const bool withSurfaces = !surfaces.isEmpty();
    TTirageSpecList specs(fMain);
    if (catalogue)
        for (Tirage2* product : *catalogue) {
            if (withGroups && !groups.contains(product->NumeroGroupeFormat()))
                continue;
            // A product without paper group among products that have one
            // counts as the standard paper; the size labels read it too.
            if (anyPaperGroup && product->NumeroGroupePapier() == 0)
                product->SetNumeroGroupePapier(11);
            // Tested after 0 has become 11, so a product without paper group stays only if the
            // shop lists surface 11.
            if (withSurfaces && !surfaces.contains(product->NumeroGroupePapier()))
                continue;
            // Unavailable products have to go before TirageAdd; otherwise a cheaper one without
            // its printer could take the place of a product that can be ordered.
            if (!isPrintProductAvailable(product))
                continue;
            specs.TirageAdd(product, withGroups);
        }
    fPrintProductList = TArcList<Tirage2*>::Create();
    for (Tirage2* product : specs.TirageList())
        fPrintProductList->Add(product);
    return fPrintProductList;
}

// Makes a new list in the order of source. Lists handed out earlier are shared pointers, so they
// outlive a filter change but keep the old selection.
TTirageArcList TWorkflowDataProductPrintImpl::filtered(const TTirageArcList& source,
                                                       const std::function<bool(Tirage2*)>& keep)
{
    TTirageArcList list = TArcList<Tirage2*>::Create();
    for (Tirage2* product : *source)
        if (keep(product))
            list->Add(product);
    return list;
}

TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListWithGroupFilter()
{
    if (!fPrintProductListWithGroupFilter) {
        // Group 0 means no group filter.
        const int group = fGroup;
        fPrintProductListWithGroupFilter = filtered(getPrintProductListNoFilter(), [group](Tirage2* p) {
            return group == 0 || p->NumeroGroupeFormat() == group;
        });
    }
    return fPrintProductListWithGroupFilter;
}

TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListWithSizeFilter()
{
    if (!fPrintProductListWithSizeFilter) {
        // Width and height both 0 mean that no size is chosen yet, which gives an empty list
        // instead of the whole group.
        if (fFilterWidth == 0 && fFilterHeight == 0) {
            fPrintProductListWithSizeFilter = TArcList<Tirage2*>::Create();
        } else {
            fPrintProductListWithSizeFilter = filtered(getPrintProductListWithGroupFilter(), [this](Tirage2* p) {
                // Unlike TirageSpecFind this compares the orientation too: for a product of 10 x
                // 15 the filter must be 10 and 15, not 15 and 10.
                return p->Largeur() == fFilterWidth && p->Longueur() == fFilterHeight && p->Prefixe() == fPrefix
                       && p->MasquerFormatTirage() == fHideSizeTxt;
            });
        }
    }
    return fPrintProductListWithSizeFilter;
}

TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListWithSizeAndFinishFilter()
{
    if (!fPrintProductListWithSizeAndFinishFilter) {
        // Finish 0 is no wildcard, unlike group 0: it keeps just the products whose paper group is
        // 0.
        const int finish = fFinish;
        fPrintProductListWithSizeAndFinishFilter = filtered(
            getPrintProductListWithSizeFilter(), [finish](Tirage2* p) { return p->NumeroGroupePapier() == finish; });
    }
    return fPrintProductListWithSizeAndFinishFilter;
}

TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListWithGroupAndFinishFilter()
{
    if (!fPrintProductListWithGroupAndFinishFilter) {
        const int finish = fFinish;
        fPrintProductListWithGroupAndFinishFilter = filtered(
            getPrintProductListWithGroupFilter(), [finish](Tirage2* p) { return p->NumeroGroupePapier() == finish; });
    }
    return fPrintProductListWithGroupAndFinishFilter;
}

// In the alternative workflow the chosen finish already narrows the sizes offered; otherwise the
// group alone does.
TTirageArcList TWorkflowDataProductPrintImpl::getPrintProductListForSizeChoice()
{
    return fMain->isAltPrintWorkflow() ? getPrintProductListWithGroupAndFinishFilter()
                                       : getPrintProductListWithGroupFilter();
}

// Builds one choice per id, in one of three ways: a single "none" choice, the ids found in source,
// or the shop's own group list. A missing price throws out of getMinimumPrice before the caller
// stores anything in its cache.
std::unique_ptr<TGroupIdChoiceList> TWorkflowDataProductPrintImpl::buildChoiceList(const TTirageArcList& source,
                                                                                   bool finishes)
{
    auto list = std::make_unique<TGroupIdChoiceList>(true);
    auto idOf = [finishes](Tirage2* p) { return finishes ? p->NumeroGroupePapier() : p->NumeroGroupeFormat(); };
    auto make = [finishes](int id, Tarif2* price) -> TGroupIdChoice* {
        if (finishes)
            return new TGroupIdChoiceFinish(id, price);
        return new TGroupIdChoicePrintGroup(id, price);
    };
    // The lowest price of the products of one id; the earlier of equal ones stays.
    auto lowestOf = [&](int id) {
        Tarif2* lowest = nullptr;
        for (Tirage2* p : *source)
            if (idOf(p) == id) {
                Tarif2* price = getMinimumPrice(p);
                if (tariffLower(lowest, price, false))
                    lowest = price;
            }
        return lowest;
    };
    bool anyId = false;
    for (Tirage2* p : *source)
        anyId = anyId || idOf(p) != 0;
    TProductGroupList* catalogueGroups = finishes ? fMain->GetWebSvcPrintSurfaces() : fMain->GetWebSvcPrintGroups();
    const bool noCatalogueGroups = !catalogueGroups || catalogueGroups->Count() == 0;
    // An empty source also ends here, so the list has at least this one choice. Print groups need
    // the shop's list, whereas finishes can do without it as long as some product has a paper
    // group.
    if (!anyId || (!finishes && noCatalogueGroups)) {
        list->Add(make(0, nullptr));
        return list;
    }
    // Without a surface list the finishes come in the order in which the products first show them,
    // each id once.
    if (noCatalogueGroups) {
        QList<int> ids;
        for (Tirage2* p : *source)
            if (!ids.contains(idOf(p)))
                ids.append(idOf(p));
        for (int id : ids)
            list->Add(make(id, lowestOf(id)));
        return list;
    }
    // The shop's order decides here, not that of the products. A group without any product in
    // source has no lowest price and is left out.
    for (GroupeProduitPhotographe2* group : *catalogueGroups) {
        const int id = group->NumeroRessource();
        if (Tarif2* price = lowestOf(id))
            list->Add(make(id, price));
    }
    return list;
}

TGroupIdChoiceList& TWorkflowDataProductPrintImpl::getPrintFinishListWithSizeFilter()
{
    if (!fPrintFinishListWithSizeFilter)
        fPrintFinishListWithSizeFilter = buildChoiceList(getPrintProductListWithSizeFilter(), true);
    return *fPrintFinishListWithSizeFilter;
}

TGroupIdChoiceList& TWorkflowDataProductPrintImpl::getPrintFinishListWithGroupFilter()
{
    if (!fPrintFinishListWithGroupFilter)
        fPrintFinishListWithGroupFilter = buildChoiceList(getPrintProductListWithGroupFilter(), true);
    return *fPrintFinishListWithGroupFilter;
}

TGroupIdChoiceList& TWorkflowDataProductPrintImpl::getPrintGroupList()
{
    if (!fPrintGroupList)
        fPrintGroupList = buildChoiceList(getPrintProductListNoFilter(), false);
    return *fPrintGroupList;
}

// The base class stores the product first, so a listener that asks for the current product already
// gets the new one. While paused the product still changes, but the listener is not told.
void TWorkflowDataProductPrintImpl::setCurrentPrintProduct(TTirageProduct* prod)
{
    TWorkflowDataProductPrint::setCurrentPrintProduct(prod);
    if (!fCurrentPrintProductMrkPaused && CurrentPrintProductNotify)
        CurrentPrintProductNotify(fMain, prod);
}

// Ending the pause tells the listener the current product once, however many changes were made
// meanwhile.
void TWorkflowDataProductPrintImpl::setCurrentPrintProductMrkPaused(bool paused)
{
    fCurrentPrintProductMrkPaused = paused;
    if (!paused && getCurrentPrintProduct() && CurrentPrintProductNotify)
        CurrentPrintProductNotify(fMain, getCurrentPrintProduct());
}

bool TWorkflowDataProductPrintImpl::HasImageSelected()
{
    for (TTirageProduct* product : *getCurrentPrintProductList())
        if (product->HasImgsAvailable())
            return true;
    return false;
}

// Counts prints, not pictures: two pictures with quantities 3 and 2 give 5.
int TWorkflowDataProductPrintImpl::ImageSelectedCount()
{
    int count = 0;
    for (TTirageProduct* product : *getCurrentPrintProductList()) {
        // The local pointer keeps the list alive during the loop.
        const std::shared_ptr<IArcList<TImageTirageData*>> prints = product->ImgsDataList();
        for (TImageTirageData* print : *prints)
            count += print->Quantity();
    }
    return count;
}

void workflowMinPrice(const QList<Tirage2*>& products, const std::function<Tarif2*(Tirage2*)>& minimumOf,
                      const QString& context, TProductPrice& price)
{
    Tarif2* lowest = nullptr;
    for (Tirage2* product : products) {
        Tarif2* tariff = minimumOf(product);
        if (tariffLower(lowest, tariff, false))
            lowest = tariff;
    }
    // Reached with an empty product list, so a caller must be ready for the exception when the
    // shop offers nothing.
    if (!lowest)
        throw EappBase(context + QStringLiteral(".getMinPrice: no product"));
    // Quantity and kind are written before the kind is checked, so price is already partly changed
    // when the default case throws.
    price.qty = 1;
    price.priceType = lowest->TypeDeTarif();
    switch (lowest->TypeDeTarif()) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        price.price = Currency::fromInt(lowest->CoutEnPacks());
        break;
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        // The tariff holds money as a double; 12.349 is shown as 12.35. Pack counts are whole and
        // need no rounding.
        price.price = qdrRoundCurrency(Currency::fromDouble(lowest->CoutEnPrix()), 2, TQdrRoundMode::Nearest);
        break;
    default:
        throw EappBase(context + QStringLiteral(".getMinPrice: unsupported currency mode"));
    }
}

void TWorkflowDataProductPrintImpl::getMinPrice(TProductPrice& price)
{
    QList<Tirage2*> products;
    // The loop runs over a temporary pointer's list, which stays alive because fPrintProductList
    // holds it too. The unfiltered list is used, so the customer's current choices do not change
    // this price.
    for (Tirage2* product : *getPrintProductListNoFilter())
        products.append(product);
    workflowMinPrice(
        products, [this](Tirage2* p) { return getMinimumPrice(p); }, QStringLiteral("TWorkflowDataProductPrint"),
        price);
}
