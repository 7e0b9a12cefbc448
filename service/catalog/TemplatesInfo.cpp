/*
 * Wraps the shop's design templates and calendar grids with their thumbnails, offers filtered
 * views of them for the user interface, builds the pages of a template product and preloads frame
 * layouts into cache files. The two global lists are created on first use and own the wrappers
 * through fTemplates and fCalendars; the filtered lists only point to them. Each filtered view
 * remembers just its last result together with the arguments it was made for. The wrapped records
 * are borrowed and have to outlive the wrappers.
 */
#include "service/catalog/TemplatesInfo.h"

#include "foundation/core/AppException.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/TemplateCalendrier2.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "interfaces/records/Tirage2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/albums/AlbumSize.h"
#include "order/catalog/CatalogLists.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/ShopTplInfo.h"

#include <algorithm>

namespace {

// A shop-service thumbnail picture, when the picture sources installed
// their maker; the caller owns it.
TOrderImageBase* thumbnail(IMainFrame* main, int vignetteId)
{
    // An id of 0 or less stands for no picture, and without an installed maker there is none
    // either, so callers must be ready for null.
    if (vignetteId <= 0 || !TBgAlbumData::ThumbnailFactory)
        return nullptr;
    return TBgAlbumData::ThumbnailFactory(main, vignetteId);
}

// An empty language means no filter, and an entry without a code fits every language. Only code is
// lowered here, so language must arrive in lower case: "FR" passes for "fr". The code "xx" passes
// for any language, but only when everyLanguageCode is set, as it is for grids and not for design
// templates.
bool languagePasses(const QString& code, const QString& language, bool everyLanguageCode)
{
    if (language.isEmpty() || code.isEmpty())
        return true;
    const QString lower = code.toLower();
    return lower == language || (everyLanguageCode && lower == QStringLiteral("xx"));
}

template <class T>
IArcListPtr<T> newList()
{
    return TArcList<T>::Create();
}

} // namespace

// ---------------------------------------------------------------- wrappers

TTemplateTervaloData::TTemplateTervaloData(IMainFrame* main, QDRtemplateTervalo2* tpl) : fMain(main), fTplTervalo(tpl)
{
    // Both pictures belong to the wrapper and are deleted with it, while the template record is
    // only referenced.
    fImgRecto = thumbnail(main, tpl->RectoSDid());
    if (tpl->VersoSDid() != 0)
        fImgVerso = thumbnail(main, tpl->VersoSDid());
}

TTemplateTervaloData::~TTemplateTervaloData()
{
    delete fImgRecto;
    delete fImgVerso;
}

bool TTemplateTervaloData::filterByLang(const QString& language) const
{
    return languagePasses(fTplTervalo->CodeLangue(), language, false);
}

// Needs type 1 as well as the flag; a template of another type with CalendrierMois set counts as
// neither monthly nor annual.
bool TTemplateTervaloData::isMonthlyCalendar() const
{
    return fTplTervalo->Type_() == 1 && fTplTervalo->CalendrierMois();
}

bool TTemplateTervaloData::isAnnualCalendar() const
{
    return fTplTervalo->Type_() == 1 && !fTplTervalo->CalendrierMois();
}

// Combines the tests from cheap to specific. A null product skips the size and verso tests, so the
// method can also answer whether a template belongs to a type at all.
bool TTemplateTervaloData::filterByLangPrintAndType(const QString& language, const Tirage2* product, int type) const
{
    if (!filterByLang(language))
        return false;
    // The type can match in three ways: TypeAny accepts everything, a number must equal the
    // template's type, and the two calendar constants split type 1 by its monthly flag.
    const bool typeOk = type == TTemplatesInfo::TypeAny || fTplTervalo->Type_() == type
                        || (type == TTemplatesInfo::TypeCalendarMonthly && isMonthlyCalendar())
                        || (type == TTemplatesInfo::TypeCalendarAnnual && isAnnualCalendar());
    if (!typeOk)
        return false;
    if (!product)
        return true;
    // Shorter and longer sides are compared separately, so orientation does not matter: a 210 ×
    // 148 template fits a 148 × 210 product. The sizes must be equal, with no tolerance.
    const int tplMin = std::min(fTplTervalo->LargeurPapier(), fTplTervalo->HauteurPapier());
    const int tplMax = std::max(fTplTervalo->LargeurPapier(), fTplTervalo->HauteurPapier());
    const int prodMin = std::min(product->TemplateLargeur(), product->TemplateHauteur());
    const int prodMax = std::max(product->TemplateLargeur(), product->TemplateHauteur());
    if (tplMin != prodMin || tplMax != prodMax)
        return false;
    // A product printed on both sides needs a template with a verso picture. BuildClassicTemplate
    // raises without one, so templates chosen through this filter meet its condition.
    return !product->TemplateRectoVerso() || fTplTervalo->VersoSDid() > 0;
}

// No grid means no match. The link is read from the template's own list of grid ids, as in the
// opposite test of TTemplateCalendar.
bool TTemplateTervaloData::filterByLangAndCalendar(const QString& language, const TemplateCalendrier2* grid) const
{
    return grid && filterByLang(language) && fTplTervalo->TemplateCalendrierIds().contains(grid->Id());
}

// Can raise ETaskNotReady while the layout is still being fetched; isReady turns that into a plain
// answer.
QDRtemplateTervaloFrameInfo* TTemplateTervaloData::GetTplTervaloInfo() const
{
    return fMain->GetWebSvcTemplateTervaloInfo(fTplTervalo);
}

// Asks for the layout and drops the result. Only ETaskNotReady is caught, so any other failure
// still reaches the caller instead of looking like a layout that is not ready.
bool TTemplateTervaloData::isReady() const
{
    try {
        GetTplTervaloInfo();
        return true;
    } catch (const ETaskNotReady&) {
        return false;
    }
}

TTemplateCalendarImage::TTemplateCalendarImage(IMainFrame* main, TemplateCalendrierImage2* month)
    : fTemplateCalendarImage(month)
{
    // The picture reference may be missing; such a month asks for no thumbnail but remains in the
    // calendar.
    if (month->PictIdSD())
        fImgMonth = thumbnail(main, month->PictIdSD()->VignetteId());
}

TTemplateCalendarImage::~TTemplateCalendarImage()
{
    delete fImgMonth;
}

// Wraps each month that is not null and computes the first and last month number of the accepted
// run. With 0 as first year no month is skipped for its age, so a year outside 2000 to 2100 raises
// here. Without months both limits are 0.
TTemplateCalendar::TTemplateCalendar(IMainFrame* main, TemplateCalendrier2* grid) : fTemplateCalendar(grid)
{
    if (grid->VisuelImage())
        fImgCalendar = thumbnail(main, grid->VisuelImage()->VignetteId());
    for (TemplateCalendrierImage2* month : grid->Images())
        if (month)
            fTemplateCalendarImagesList.push_back(std::make_unique<TTemplateCalendarImage>(main, month));
    TplCalDateRangeCalc(grid->Images(), 0, fDateMin, fDateMax);
}

TTemplateCalendar::~TTemplateCalendar()
{
    delete fImgCalendar;
}

bool TTemplateCalendar::filterByLang(const QString& language) const
{
    return languagePasses(fTemplateCalendar->CodeLangue(), language, true);
}

bool TTemplateCalendar::filterByLangAndBackground(const QString& language, const QDRtemplateTervalo2* tpl) const
{
    return tpl && filterByLang(language) && tpl->TemplateCalendrierIds().contains(fTemplateCalendar->Id());
}

// Reverses TplCalDateCalc: 24290 / 12 gives year 2024, and 24290 - 24288 + 1 gives month 3. The
// result is null both for a month the grid lacks and for one without a picture.
TOrderImageBase* TTemplateCalendar::getImgForDate(int monthNumber) const
{
    const int year = monthNumber / 12;
    const int month = monthNumber - year * 12 + 1;
    for (const auto& image : fTemplateCalendarImagesList)
        if (image->Month()->Mois() == month && image->Month()->Annee() == year)
            return image->ImgMonth();
    return nullptr;
}

// ---------------------------------------------------------------- the views

TTemplatesInfo::TTemplatesInfo(IMainFrame* main) : TWorkflowData(main) {}
TTemplatesInfo::~TTemplatesInfo() = default;

// The empty string switches the language test off. Lower case is what languagePasses expects, and
// the string is also part of the key of each filtered view.
QString TTemplatesInfo::languageOf(bool allLanguages) const
{
    return allLanguages ? QString() : fMain->Lang().toLower();
}

// The list is created even when the main frame returns no templates, so an empty result is kept
// and not asked for again.
IArcListPtr<TTemplateTervaloData*> TTemplatesInfo::getTplBackgroundGlobalList()
{
    if (!fTplBackgroundGlobalList) {
        fTplBackgroundGlobalList = newList<TTemplateTervaloData*>();
        if (TTemplateTervaloList* templates = fMain->GetWebSvcTemplatesTervalo())
            for (QDRtemplateTervalo2* tpl : *templates) {
                // The wrapper is held by a unique_ptr, so the raw pointer in the list stays valid
                // when fTemplates grows.
                fTemplates.push_back(std::make_unique<TTemplateTervaloData>(fMain, tpl));
                fTplBackgroundGlobalList->Add(fTemplates.back().get());
            }
    }
    return fTplBackgroundGlobalList;
}

IArcListPtr<TTemplateCalendar*> TTemplatesInfo::getTplCalendarGlobalList()
{
    if (!fTplCalendarGlobalList) {
        fTplCalendarGlobalList = newList<TTemplateCalendar*>();
        if (TTemplateCalendarList* grids = fMain->GetWebSvcTemplateCalendars())
            for (TemplateCalendrier2* grid : *grids) {
                fCalendars.push_back(std::make_unique<TTemplateCalendar>(fMain, grid));
                fTplCalendarGlobalList->Add(fCalendars.back().get());
            }
    }
    return fTplCalendarGlobalList;
}

// A monthly template is usable only with a grid, so it passes when at least one loaded grid both
// suits the language and is listed by the template.
bool TTemplatesInfo::filterCalBackgroundByLang(const TTemplateTervaloData& tpl, const QString& language)
{
    const IArcListPtr<TTemplateCalendar*> grids = getTplCalendarGlobalList();
    for (int i = 0; i < grids->GetCount(); ++i)
        if (grids->GetItem(i)->filterByLangAndBackground(language, tpl.TplTervalo()))
            return true;
    return false;
}

// Products are compared by address, so asking again with the same product, type and language
// returns the same list object.
IArcListPtr<TTemplateTervaloData*> TTemplatesInfo::getTplBackgroundFilteredList(const Tirage2* product, int type,
                                                                                bool allLanguages)
{
    const QString language = languageOf(allLanguages);
    if (fTplBackgroundFilteredList && fTplBackgroundFilteredListPrint == product
        && fTplBackgroundFilteredListType == type && fTplBackgroundFilteredListLang == language)
        return fTplBackgroundFilteredList;

    // Monthly templates are kept for a monthly product or the monthly type, and then they are the
    // only ones. They also join the others when nothing is restricted: no product, TypeAny and all
    // languages. With one language instead, the same call leaves them out.
    const bool monthlyOnly = (product && product->TemplateCalendrierMois()) || type == TypeCalendarMonthly;
    const bool keepMonthly = monthlyOnly || (!product && type == TypeAny && allLanguages);
    const bool keepOthers = !monthlyOnly;

    fTplBackgroundFilteredList = newList<TTemplateTervaloData*>();
    // The type list depends on product and language but not on the type, so a mere change of type
    // does not discard it.
    if (fTplBackgroundFilteredTypeList
        && (fTplBackgroundFilteredTypeListPrint != product || fTplBackgroundFilteredTypeListLang != language))
        fTplBackgroundFilteredTypeList.reset();
    fTplBackgroundFilteredListPrint = product;
    fTplBackgroundFilteredListType = type;
    fTplBackgroundFilteredListLang = language;

    const IArcListPtr<TTemplateTervaloData*> all = getTplBackgroundGlobalList();
    for (int i = 0; i < all->GetCount(); ++i) {
        TTemplateTervaloData* tpl = all->GetItem(i);
        if (!tpl->filterByLangPrintAndType(language, product, type))
            continue;
        // The template's own language was tested above; a monthly one must find a grid in that
        // language as well.
        if (tpl->isMonthlyCalendar()) {
            if (keepMonthly && filterCalBackgroundByLang(*tpl, language))
                fTplBackgroundFilteredList->Add(tpl);
        } else if (keepOthers) {
            fTplBackgroundFilteredList->Add(tpl);
        }
    }
    return fTplBackgroundFilteredList;
}

// Derives the types from the filtered template list, which it requests with TypeAny. After a new
// calculation the cached filtered list is therefore the one for TypeAny.
IArcListPtr<int> TTemplatesInfo::getTplBackgroundFilteredTypeList(const Tirage2* product, bool allLanguages)
{
    const QString language = languageOf(allLanguages);
    if (fTplBackgroundFilteredTypeList && fTplBackgroundFilteredTypeListPrint == product
        && fTplBackgroundFilteredTypeListLang == language)
        return fTplBackgroundFilteredTypeList;
    fTplBackgroundFilteredTypeList.reset();
    fTplBackgroundFilteredList.reset();

    const IArcListPtr<TTemplateTervaloData*> templates = getTplBackgroundFilteredList(product, TypeAny, allLanguages);
    IArcListPtr<int> types = newList<int>();
    bool monthly = false;
    bool annual = false;
    // Other types are listed once, in the order first met, and the calendar entries follow.
    // Templates of type 5, annual, 5, 3 and monthly give 5, 3, TypeCalendarMonthly,
    // TypeCalendarAnnual.
    for (int i = 0; i < templates->GetCount(); ++i) {
        TTemplateTervaloData* tpl = templates->GetItem(i);
        if (tpl->isMonthlyCalendar())
            monthly = true;
        else if (tpl->isAnnualCalendar())
            annual = true;
        else if (!types->Contains(tpl->TplTervalo()->Type_()))
            types->Add(tpl->TplTervalo()->Type_());
    }
    if (monthly)
        types->Add(TypeCalendarMonthly);
    if (annual)
        types->Add(TypeCalendarAnnual);
    fTplBackgroundFilteredTypeList = types;
    fTplBackgroundFilteredTypeListPrint = product;
    fTplBackgroundFilteredTypeListLang = language;
    return types;
}

// A null grid yields an empty list, because filterByLangAndCalendar rejects it for each template.
IArcListPtr<TTemplateTervaloData*> TTemplatesInfo::getTplBackgroundCalFilteredList(const TemplateCalendrier2* grid,
                                                                                   bool allLanguages)
{
    const QString language = languageOf(allLanguages);
    if (fTplBackgroundCalFilteredList && fTplBackgroundCalFilteredListCalendar == grid
        && fTplBackgroundCalFilteredListLang == language)
        return fTplBackgroundCalFilteredList;
    fTplBackgroundCalFilteredList = newList<TTemplateTervaloData*>();
    fTplBackgroundCalFilteredListCalendar = grid;
    fTplBackgroundCalFilteredListLang = language;
    const IArcListPtr<TTemplateTervaloData*> all = getTplBackgroundGlobalList();
    for (int i = 0; i < all->GetCount(); ++i)
        if (all->GetItem(i)->filterByLangAndCalendar(language, grid))
            fTplBackgroundCalFilteredList->Add(all->GetItem(i));
    return fTplBackgroundCalFilteredList;
}

// The opposite direction of getTplBackgroundCalFilteredList: the grids a given template lists. A
// null template yields an empty list.
IArcListPtr<TTemplateCalendar*> TTemplatesInfo::getTplCalendarFilteredList(const QDRtemplateTervalo2* tpl,
                                                                           bool allLanguages)
{
    const QString language = languageOf(allLanguages);
    if (fTplCalendarFilteredList && fTplCalendarFilteredListTemplate == tpl && fTplCalendarFilteredListLang == language)
        return fTplCalendarFilteredList;
    fTplCalendarFilteredList = newList<TTemplateCalendar*>();
    fTplCalendarFilteredListTemplate = tpl;
    fTplCalendarFilteredListLang = language;
    const IArcListPtr<TTemplateCalendar*> all = getTplCalendarGlobalList();
    for (int i = 0; i < all->GetCount(); ++i)
        if (all->GetItem(i)->filterByLangAndBackground(language, tpl))
            fTplCalendarFilteredList->Add(all->GetItem(i));
    return fTplCalendarFilteredList;
}

// Searches the list handed in, not the global one, so a grid filtered out of it is not found. A
// null list raises just like an unknown id.
TTemplateCalendar* TTemplatesInfo::GetTplCalendarById(const IArcListPtr<TTemplateCalendar*>& grids, int id)
{
    for (int i = 0; grids && i < grids->GetCount(); ++i)
        if (grids->GetItem(i)->Calendar()->Id() == id)
            return grids->GetItem(i);
    throw EappBase(QStringLiteral("TTemplatesInfo.GetTplCalendarById: ID calendar does not exist!"));
}

// ---------------------------------------------------------------- pages

void TTemplatesInfo::BuildClassicTemplate(IMainFrame* main, TTemplateProduct* product, TTemplateTervaloData* tpl)
{
    // Fetched before the first page is added, so a layout that is not ready raises while the
    // product is still unchanged.
    QDRtemplateTervaloFrameInfo* layout = tpl->GetTplTervaloInfo();
    product->PageAdd(new TCustomizedPage(product, main, tpl->TplTervalo(), layout, tpl->ImgRecto(), 1, nullptr));
    // A product without a Tirage is treated as printed on one side and keeps its single page.
    if (!product->Tirage() || !product->Tirage()->TemplateRectoVerso())
        return;
    if (tpl->TplTervalo()->VersoSDid() <= 0)
        throw EappBase(QStringLiteral("Background template without verso"));
    product->PageAdd(new TCustomizedPage(product, main, tpl->TplTervalo(), layout, tpl->ImgVerso(), 2, nullptr));
}

void TTemplatesInfo::BuildCalendarTemplate(IMainFrame* main, TTemplateProduct* product, TTemplateTervaloData* tpl,
                                           TTemplateCalendar* grid)
{
    QDRtemplateTervaloFrameInfo* layout = tpl->GetTplTervaloInfo();
    product->PageAdd(new TCustomizedPage(product, main, tpl->TplTervalo(), layout, tpl->ImgRecto(), 1, nullptr));
    // Page 1 is the cover, and pages 2 to 13 carry twelve consecutive months. With DateStart 24300
    // (January 2025), page 2 asks for 24300 and page 13 for 24311, December 2025. Without a grid
    // the pages are still made, with no month picture.
    for (int page = 2; page <= 13; ++page) {
        TOrderImageBase* month = grid ? grid->getImgForDate(product->DateStart() + page - 2) : nullptr;
        product->PageAdd(new TCustomizedPage(product, main, tpl->TplTervalo(), layout, tpl->ImgRecto(), page, month));
    }
}

// ---------------------------------------------------------------- frame preloading

QList<TTemplatesInfo::TplInfoRec> TTemplatesInfo::getTplInfoList()
{
    // Lists which layout sets are worth preloading. All languages and no product are requested,
    // since only that combination returns monthly templates next to the others.
    QList<TplInfoRec> records;
    const IArcListPtr<int> types = getTplBackgroundFilteredTypeList(nullptr, true);
    TTirageList* products = fMain->GetWebSvcTemplateProducts();
    const IArcListPtr<TTemplateTervaloData*> all = getTplBackgroundGlobalList();
    for (int i = 0; i < types->GetCount(); ++i) {
        const int type = types->GetItem(i);
        if (type == TypeCalendarMonthly || type == TypeCalendarAnnual) {
            // A calendar theme gets a single record without sizes, -1 for both.
            records.append({type, -1, -1});
            continue;
        }
        // The card products of the theme: those for which a template of the theme exists.
        for (int p = 0; products && p < products->Count(); ++p) {
            Tirage2* product = (*products)[p];
            bool fits = false;
            // Stops at the first template that fits; one is enough to need the set.
            for (int t = 0; t < all->GetCount() && !fits; ++t)
                fits = all->GetItem(t)->filterByLangPrintAndType(QString(), product, type);
            if (!fits)
                continue;
            // Sorted sides make products of either orientation share a record: for type 5, 148 ×
            // 210 and 210 × 148 both give 5, 148, 210, which is added once.
            const TplInfoRec rec{type, std::min(product->TemplateLargeur(), product->TemplateHauteur()),
                                 std::max(product->TemplateLargeur(), product->TemplateHauteur())};
            if (!records.contains(rec))
                records.append(rec);
        }
    }
    return records;
}

// Leaves its result on disk, not in memory: a file with the right stamp ends the work at once,
// otherwise the frames are fetched and saved for a later TryLoadCreate. An unreadable file raises
// and is not replaced here.
void TTemplatesInfo::loadTplInfo(IMainFrame* main, const TplInfoRec& rec, double stamp)
{
    std::unique_ptr<TShopTplInfo> set = TShopTplInfo::TryLoadCreate(main->Config(), rec.tplThemeId, rec.cx, rec.cy, stamp);
    if (set)
        return;
    set = std::make_unique<TShopTplInfo>(rec.tplThemeId, rec.cx, rec.cy, stamp);
    set->SetTemplatesTervaloString(main->GetWebSvcVXT()->GetQDRtemplatesTervaloFrames(
        main->GetWebSvcAsker(), rec.tplThemeId, std::min(rec.cx, rec.cy), std::max(rec.cx, rec.cy)));
    set->Save(main->Config());
}
