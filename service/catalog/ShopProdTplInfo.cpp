/*
 * Loads the template products, prices, design templates and calendar grids from the web service,
 * then prunes them until they fit each other. A load fills the lists first, cleans the products,
 * then the design templates measured against the remaining products, and finally repeats a
 * calendar pass, since one removal can make another necessary. The pruning methods share the
 * member lists and delete from them in place, so their order matters. The list properties and the
 * stamp are what the cached copy is built from. Months are compared as single running numbers.
 */
#include "service/catalog/ShopProdTplInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "interfaces/records/TemplateTervaloCadre2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/products/TemplateSize.h"
#include "service/catalog/CatalogListProps.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace {

QString ram() { return TAppTools::AppMemoryUsageStr(); }

// The ranges do not overlap, and a type of 0 or less belongs to none of them.
bool isCalendarType(int type) { return type == 1; }
bool isCardType(int type) { return type > 1 && type <= 100; }
bool isPhotoprodType(int type) { return type > 100; }

} // namespace

// Numbers months without gaps, so neighbours differ by 1 even over a year end: December 2024 gives
// 24288 + 11 = 24299 and January 2025 gives 24300. The year limits keep every result at 24000 or
// more, which leaves 0 free to mean that there is no month.
int TplCalDateCalc(int year, int month)
{
    if (month < 1 || month > 12)
        throw EappBase(QStringLiteral("TTemplatesInfo.TplCalDateCalc: month invalid"));
    if (year < 2000 || year > 2100)
        throw EappBase(QStringLiteral("TTemplatesInfo.TplCalDateCalc: year invalid"));
    return year * 12 + month - 1;
}

// Walks from the latest month down to the earliest, so the first run found is the latest. Months
// before firstYear are left out before their number is computed; only the others can raise for a
// bad month or year.
void TplCalDateRangeCalc(const QList<TemplateCalendrierImage2*>& months, int firstYear, int& runStart, int& runEnd)
{
    // The months may come unsorted or twice; the set removes duplicates and the walk only has to
    // ask whether a number is present.
    QSet<int> present;
    for (TemplateCalendrierImage2* month : months)
        if (month && month->Annee() >= firstYear)
            present.insert(TplCalDateCalc(month->Annee(), month->Mois()));
    runStart = runEnd = 0;
    if (present.isEmpty())
        return;
    const int lo = *std::min_element(present.begin(), present.end());
    const int hi = *std::max_element(present.begin(), present.end());
    bool found = false;
    int m = hi;
    while (m >= lo) {
        if (!present.contains(m)) {
            --m;
            continue;
        }
        const int end = m;
        while (m - 1 >= lo && present.contains(m - 1))
            --m;
        const int start = m;
        // The first run is taken whatever its length. An older one replaces it only while the
        // current span is below 12 and the older span is strictly larger, so a tie keeps the later
        // months. The span is end minus start: twelve months give 11. With January to March 2025
        // (24300 to 24302, span 2) and all of 2023 (24276 to 24287, span 11), 2023 wins.
        if (!found) {
            runStart = start;
            runEnd = end;
            found = true;
        } else if (runEnd - runStart < 12 && end - start > runEnd - runStart) {
            runStart = start;
            runEnd = end;
        }
        --m;
    }
}

TShopProdTplInfo::TShopProdTplInfo(QObject* parent)
    : TShopPart(parent),
      fTemplateLst(std::make_unique<TTirageList>(true)),
      fTemplateTarifLst(std::make_unique<TPrintTarifList>()),
      fTemplateVisualList(std::make_unique<TTirageVisualList>(true)),
      fTemplatesTervaloList(std::make_unique<TTemplateTervaloList>(true)),
      fTplCalendarList(std::make_unique<TTemplateCalendarList>(true))
{
}

TShopProdTplInfo::~TShopProdTplInfo() = default;

void TShopProdTplInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopProdTplInfo>(QStringLiteral("ShopProdTplInfo"));
    serializer.ClassRegister<Tirage2>(QStringLiteral("Print"));
    serializer.ClassRegister<Tarif2>(QStringLiteral("Price"));
    serializer.ClassRegister<ImageTirage2>(QStringLiteral("Visual"));
    serializer.ClassRegister<QDRtemplateTervalo2>(QStringLiteral("QDRtemplateTervalo"));
    serializer.ClassRegister<Vignette2>(QStringLiteral("Vignette"));
    serializer.ClassRegister<TemplateTervaloCadre2>(QStringLiteral("TemplateTervaloFrame"));
    serializer.ClassRegister<TemplateCalendrier2>(QStringLiteral("TemplateCalendar"));
    serializer.ClassRegister<TemplateCalendrierImage2>(QStringLiteral("TemplateCalendarImage"));
}

// Null settings become an empty path, so the shared stamped loader is still the one to decide what
// happens.
std::unique_ptr<TShopProdTplInfo> TShopProdTplInfo::TryLoadCreate(TConfigInfo* settings, double stamp)
{
    return tryLoadStamped<TShopProdTplInfo>("TShopProdTplInfo",
                                            settings ? settings->GetShopInfoProdTplPath() : QString(), stamp);
}

void TShopProdTplInfo::Save(TConfigInfo* settings)
{
    saveStamped<TShopProdTplInfo>("TShopProdTplInfo", settings ? settings->GetShopInfoProdTplPath() : QString());
}

QList<Tirage2*> TShopProdTplInfo::Templates() const { return listItems<Tirage2>(fTemplateLst.get()); }
void TShopProdTplInfo::SetTemplates(const QList<Tirage2*>& value) { listReplace(fTemplateLst, value); }
QList<Tarif2*> TShopProdTplInfo::TemplateTarifs() const { return tarifsFlat(fTemplateTarifLst.get()); }
void TShopProdTplInfo::SetTemplateTarifs(const QList<Tarif2*>& value) { tarifsReplace(fTemplateTarifLst, value); }
QList<ImageTirage2*> TShopProdTplInfo::TemplateVisuals() const
{
    return listItems<ImageTirage2>(fTemplateVisualList.get());
}
void TShopProdTplInfo::SetTemplateVisuals(const QList<ImageTirage2*>& value) { listReplace(fTemplateVisualList, value); }
QList<QDRtemplateTervalo2*> TShopProdTplInfo::QDRtemplatesTervalo() const
{
    return listItems<QDRtemplateTervalo2>(fTemplatesTervaloList.get());
}
void TShopProdTplInfo::SetQDRtemplatesTervalo(const QList<QDRtemplateTervalo2*>& value)
{
    listReplace(fTemplatesTervaloList, value);
}
QList<TemplateCalendrier2*> TShopProdTplInfo::Calendars() const
{
    return listItems<TemplateCalendrier2>(fTplCalendarList.get());
}
void TShopProdTplInfo::SetCalendars(const QList<TemplateCalendrier2*>& value) { listReplace(fTplCalendarList, value); }

// Looks at the design templates, not at the products, but answers false at once when no product is
// left to use them.
bool TShopProdTplInfo::hasTemplateOfType(bool (*test)(int type)) const
{
    if (!hasProducts())
        return false;
    for (QDRtemplateTervalo2* tpl : *fTemplatesTervaloList)
        if (test(tpl->Type_()))
            return true;
    return false;
}

bool TShopProdTplInfo::hasCalendars() const { return hasTemplateOfType(&isCalendarType); }
bool TShopProdTplInfo::hasCards() const { return hasTemplateOfType(&isCardType); }
bool TShopProdTplInfo::hasPhotoprod() const { return hasTemplateOfType(&isPhotoprodType); }

// Numbers the products in the order the service sent them: the first gets 1000, the third 1002. It
// runs before any pruning, so later removals leave gaps but keep the order.
void TShopProdTplInfo::TemplatesDisplayOrderMem()
{
    for (int i = 0; i < fTemplateLst->Count(); ++i)
        (*fTemplateLst)[i]->SetPositionAffichage(1000 + i);
}

void TShopProdTplInfo::loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common)
{
    std::shared_ptr<IVXTLabService> service = main->GetWebSvcVXT();
    Demandeur2* asker = main->GetWebSvcAsker();
    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(1)"));
    main->Config()->CleanShopTplInfoFiles();
    // These four lists are emptied before the first request, so an early return or an exception
    // leaves no entries of a former load in them.
    fTemplateLst = std::make_unique<TTirageList>(true);
    fTplCalendarList = std::make_unique<TTemplateCalendarList>(true);
    fTemplatesTervaloList = std::make_unique<TTemplateTervaloList>(true);
    fTemplateTarifLst = std::make_unique<TPrintTarifList>();

    debugTrace(QStringLiteral("Connection: Loading templates products (ram: %s)"), {ram()});
    SetTemplates(service->GetConsumerTemplates(asker, common.Consumer()->Id()).Take());
    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(2)"));
    if (!hasProducts())
        return;
    TemplatesDisplayOrderMem();

    QList<qint32> ids;
    bool monthly = false;
    for (Tirage2* product : *fTemplateLst) {
        ids.append(product->Id());
        // One monthly product is enough to make the grids worth fetching. Without one the grid
        // list stays empty, and the size filter then drops every template with CalendrierMois set.
        monthly = monthly || product->TemplateCalendrierMois();
    }

    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(3)"));
    debugTrace(QStringLiteral("Connection: Loading tervalo templates (ram: %s)"), {ram()});
    SetQDRtemplatesTervalo(service->GetQDRtemplatesTervaloBase(asker).Take());

    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(4)"));
    debugTrace(QStringLiteral("Connection: Loading templates prices (ram: %s)"), {ram()});
    fTemplateTarifLst = TShopCommonInfo::tarifFromFlatArray(service->GetPrintsTarifs(asker, ids).Take());
    if (fTemplateTarifLst->Count() == 0)
        errorTrace(QStringLiteral("Connection: All templates without price"));

    // The grids have to be in place before TemplateClean, which keeps a monthly template only if
    // one of its grids is loaded.
    if (monthly) {
        debugTrace(QStringLiteral("Connection: Loading templates calendars (ram: %s)"), {ram()});
        main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(5)"));
        SetCalendars(service->GetTemplatesCalendrier(asker).Take());
        if (fTplCalendarList->Count() == 0)
            errorTrace(QStringLiteral("Connection: No calendar available"));
    }

    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(6)"));
    TemplateClean(common);
    debugTrace(QStringLiteral("Connection: Templates products loaded (ram: %s)"), {ram()});

    if (monthly) {
        main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(7)"));
        CalendarClean(QDate::currentDate().year());
        if (fTplCalendarList->Count() == 0)
            errorTrace(QStringLiteral("Connection: All calendars removed"));
    }
    main->MemCheckAll(QStringLiteral("TShopInfo.loadInfoFromWebSvc(8)"));
    if (!hasProducts())
        errorTrace(QStringLiteral("Connection: All templates removed"));
}

// Products go first, because the filter that follows measures the design templates against the
// products still in the list.
void TShopProdTplInfo::TemplateClean(const TShopCommonInfo& common)
{
    TShopCommonInfo::tirageWithoutPriceOrChannelRemove(common, *fTemplateLst, *fTemplateTarifLst);
    FilterAvailableTemplatesTervaloBySize();
}

// Keeps a design template when its spec occurs among the products; a monthly one also needs a
// loaded grid. Must run again whenever products or grids were removed, as CalendarClean does.
void TShopProdTplInfo::FilterAvailableTemplatesTervaloBySize()
{
    const TTemplateSpecList specs(*fTemplateLst, false);
    QSet<qint32> gridIds;
    for (TemplateCalendrier2* grid : *fTplCalendarList)
        gridIds.insert(grid->Id());
    // Runs backwards so that deleting entry i does not shift the entries still to be checked.
    for (int i = fTemplatesTervaloList->Count() - 1; i >= 0; --i) {
        QDRtemplateTervalo2* tpl = (*fTemplatesTervaloList)[i];
        bool keep = specs.containsSpec(tpl);
        // A single loaded grid is enough: a template listing grids 7 and 9 stays when only 9 is
        // loaded, while one listing no grid goes.
        if (keep && tpl->CalendrierMois()) {
            keep = false;
            for (qint32 id : tpl->TemplateCalendrierIds())
                keep = keep || gridIds.contains(id);
        }
        if (!keep)
            fTemplatesTervaloList->Delete(i);
    }
    visualsOfFormatsKeep(*fTemplateVisualList, *fTemplateLst);
}

// Trims the grid to one unbroken run of months. With firstYear 2024, all of 2024 and March to May
// 2025, the longer run 24288 to 24299 is chosen, the three months of 2025 are dropped and the
// result is true.
bool TShopProdTplInfo::CalendarCleanGrid(TemplateCalendrier2& grid, int firstYear)
{
    int start = 0;
    int end = 0;
    const QList<TemplateCalendrierImage2*> months = grid.Images();
    TplCalDateRangeCalc(months, firstYear, start, end);
    QList<TemplateCalendrierImage2*> kept;
    for (TemplateCalendrierImage2* month : months) {
        // Repeats the year test of the range calculation, so a month that was ignored there cannot
        // raise here.
        if (!month || month->Annee() < firstYear)
            continue;
        const int number = TplCalDateCalc(month->Annee(), month->Mois());
        if (number >= start && number <= end)
            kept.append(month);
    }
    grid.SetImages(kept);
    return kept.size() >= 12;
}

// Checks grids first and products second, so that a product is judged only by grids that survived
// this same pass.
bool TShopProdTplInfo::calendarCleanPass(int firstYear)
{
    bool removed = false;
    // Borrows the products, which still belong to fTemplateLst; hence false here where the member
    // lists are created with true.
    TTirageList monthlyOnly(false);
    for (Tirage2* product : *fTemplateLst)
        if (product->TemplateCalendrierMois())
            monthlyOnly.Add(product);
    const TTemplateSpecList specs(monthlyOnly, true);

    for (int i = fTplCalendarList->Count() - 1; i >= 0; --i) {
        TemplateCalendrier2* grid = (*fTplCalendarList)[i];
        const bool fits = specs.containsSpec(grid->LargeurPapier(), grid->HauteurPapier(), false, true);
        // A grid of the wrong paper size is deleted without trimming its months first.
        if (!fits || !CalendarCleanGrid(*grid, firstYear)) {
            fTplCalendarList->Delete(i);
            removed = true;
        }
    }
    for (int i = fTemplateLst->Count() - 1; i >= 0; --i) {
        Tirage2* product = (*fTemplateLst)[i];
        if (!product->TemplateCalendrierMois())
            continue;
        const TTemplateSpec spec(product);
        bool gridFits = false;
        // A grid supplies only its paper size, so the product's own fRectoVerso is passed in place
        // of a value from the grid.
        for (TemplateCalendrier2* grid : *fTplCalendarList)
            gridFits = gridFits || spec.MatchSpec(grid->LargeurPapier(), grid->HauteurPapier(), spec.fRectoVerso, true);
        bool tplFits = false;
        for (QDRtemplateTervalo2* tpl : *fTemplatesTervaloList)
            tplFits = tplFits
                      || spec.MatchSpec(tpl->LargeurPapier(), tpl->HauteurPapier(), spec.fRectoVerso,
                                        spec.fCalendrierMensuel);
        // A monthly product needs both a grid and a design template that match it; either one
        // missing removes it.
        if (!gridFits || !tplFits) {
            fTemplateLst->Delete(i);
            removed = true;
        }
    }
    return removed;
}

// Months from January of the previous year on count: for 2025 that is 24288 and later. Every
// repeat follows at least one deletion, so the loop ends. A pass that removes nothing needs no new
// filtering, as products and grids are unchanged.
void TShopProdTplInfo::CalendarClean(int currentYear)
{
    while (calendarCleanPass(currentYear - 1))
        FilterAvailableTemplatesTervaloBySize();
}
