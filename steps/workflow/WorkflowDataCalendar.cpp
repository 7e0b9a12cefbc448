/*
 * Holds the state of the calendar being made and answers from lists that are filled on first
 * request. setCalType picks the kind, and the template and product getters then filter the shop's
 * data for it; a change of kind drops what depended on it, and checkLang drops what depended on
 * the language. The current calendar's grid is looked up on demand and handed out to the pages by
 * UpdateAllFramesGrids after each page update. Size tiles get one-page preview calendars from
 * getPreview, which completePreview finishes once the template layout has loaded.
 */
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/overview/OverviewList.h"

#include "foundation/core/AppException.h"
#include "order/cache/OrderBitmapCacheItem.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TemplateSize.h"
#include "service/catalog/TemplatesInfo.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QDate>

namespace {
// Both calendar product lists pass through here, so the rules of TTemplateSpecList alone decide
// what they finally hold.
std::shared_ptr<IArcList<Tirage2*>> reduced(IMainFrame* main, const QList<Tirage2*>& products)
{
    TTemplateSpecList specs;
    for (Tirage2* product : products)
        specs.TirageAdd(main, product);
    return specs.TirageList();
}
} // namespace

TWorkflowDataProductCalendarImpl::TWorkflowDataProductCalendarImpl(IMainFrame* main)
    : TWorkflowDataProductCalendar(main)
{
}

TWorkflowDataProductCalendarImpl::~TWorkflowDataProductCalendarImpl() = default;

std::shared_ptr<TTemplatesInfo> TWorkflowDataProductCalendarImpl::templatesInfo()
{
    return WorkflowData<TTemplatesInfo>(fMain);
}

// Anything but ct_month maps to the annual context, so a third kind would need its own branch
// here.
int TWorkflowDataProductCalendarImpl::contextOf(TCalendarType kind)
{
    return kind == TCalendarType::ct_month ? TTemplatesInfo::TypeCalendarMonthly : TTemplatesInfo::TypeCalendarAnnual;
}

// Called at the start of getters whose result depends on the language. While the language stays
// the same it costs one string comparison.
void TWorkflowDataProductCalendarImpl::checkLang()
{
    const QString lang = fMain->Lang();
    if (lang == fLangForCache)
        return;
    fCalAllProductList.reset();
    fCalTemplateTervaloDataList.reset();
    // -1 means not counted yet. 0 is a valid count and is not computed again.
    fAnnualCalendarProductCount = -1;
    fMonthlyCalendarProductCount = -1;
    fLangForCache = lang;
}

// Drops only the two lists that depend on the kind; the list of all products and the two counts
// cover both kinds and stay valid. The layouts are requested even when the kind does not change.
void TWorkflowDataProductCalendarImpl::setCalType(TCalendarType kind)
{
    if (kind != fCalType) {
        checkLang();
        fCalType = kind;
        fCalProductList.reset();
        fCalTemplateTervaloDataList.reset();
    }
    // The counter is above zero while the count methods switch the kind for a moment. Without it
    // each count would request layouts twice, once for the switch and once for the way back.
    if (fLoadInfoDisable <= 0)
        fMain->LoadWebSvcTemplateTervaloInfo(contextOf(fCalType), -1, -1);
}

std::shared_ptr<IArcList<TTemplateTervaloData*>> TWorkflowDataProductCalendarImpl::getCalendarTemplateTervaloDataList()
{
    checkLang();
    if (!fCalTemplateTervaloDataList) {
        if (fCalType != TCalendarType::ct_month && fCalType != TCalendarType::ct_year)
            throw EappBase(
                QStringLiteral("TWorkflowDataProductCalendar.getCalendarTemplateTervaloDataList: unexpected ctx"));
        // The templates info keeps one filtered list at a time: take a copy.
        const auto filtered = templatesInfo()->getTplBackgroundFilteredList(nullptr, contextOf(fCalType), false);
        fCalTemplateTervaloDataList = TArcList<TTemplateTervaloData*>::Create();
        for (TTemplateTervaloData* tpl : *filtered)
            fCalTemplateTervaloDataList->Add(tpl);
    }
    return fCalTemplateTervaloDataList;
}

// Counts templates, not catalogue products. It borrows the normal getter by switching the kind to
// annual and back. If the monthly kind was current, both switches drop the kind's lists, so these
// are built again at the next request.
int TWorkflowDataProductCalendarImpl::annualCalendarProductCount()
{
    checkLang();
    if (fAnnualCalendarProductCount < 0) {
        const TCalendarType kept = fCalType;
        ++fLoadInfoDisable;
        setCalType(TCalendarType::ct_year);
        fAnnualCalendarProductCount = getCalendarTemplateTervaloDataList()->Count();
        setCalType(kept);
        // Lowered only after the kind is restored, so that the switch back requests no layouts
        // either.
        --fLoadInfoDisable;
    }
    return fAnnualCalendarProductCount;
}

// Works like the annual count, for the monthly kind. The result survives later changes of kind and
// is dropped only by a change of language.
int TWorkflowDataProductCalendarImpl::monthlyCalendarProductCount()
{
    checkLang();
    if (fMonthlyCalendarProductCount < 0) {
        const TCalendarType kept = fCalType;
        ++fLoadInfoDisable;
        setCalType(TCalendarType::ct_month);
        fMonthlyCalendarProductCount = getCalendarTemplateTervaloDataList()->Count();
        setCalType(kept);
        --fLoadInfoDisable;
    }
    return fMonthlyCalendarProductCount;
}

int TWorkflowDataProductCalendarImpl::allCalendarProductCount()
{
    return annualCalendarProductCount() + monthlyCalendarProductCount();
}

// Compares the product's monthly flag with the wanted kind: for ct_month the flagged products
// stay, for ct_year the others. Annual products are not tested against the templates here, unlike
// in getAllCalendarProductList.
std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCalendarImpl::getCalendarProductList()
{
    if (!fCalProductList) {
        QList<Tirage2*> products;
        if (TTirageList* all = fMain->GetWebSvcTemplateProducts())
            for (Tirage2* product : *all)
                if (product->TemplateCalendrierMois() == (fCalType == TCalendarType::ct_month))
                    products.append(product);
        fCalProductList = reduced(fMain, products);
    }
    return fCalProductList;
}

// Covers both kinds whatever the current one is, which is why setCalType leaves this list alone.
std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCalendarImpl::getAllCalendarProductList()
{
    checkLang();
    if (!fCalAllProductList) {
        QList<Tirage2*> products;
        const auto templates = templatesInfo()->getTplBackgroundGlobalList();
        const QString lang = fMain->Lang().toLower();
        if (TTirageList* all = fMain->GetWebSvcTemplateProducts())
            for (Tirage2* product : *all) {
                // A monthly product is kept at once and skips the loop. Another product needs one
                // annual template that fits it in the current language, and the search stops at
                // the first.
                bool keep = product->TemplateCalendrierMois();
                for (int i = 0; !keep && i < templates->Count(); ++i)
                    keep = templates->GetItem(i)->filterByLangPrintAndType(lang, product,
                                                                           TTemplatesInfo::TypeCalendarAnnual);
                if (keep)
                    products.append(product);
            }
        fCalAllProductList = reduced(fMain, products);
    }
    return fCalAllProductList;
}

// Searches the list of the current kind, so the template has to be of that kind. The first match
// in list order wins; no match throws, so the result is never null.
Tirage2* TWorkflowDataProductCalendarImpl::getCalendarProductFromTemplateTervaloData(TTemplateTervaloData* tpl)
{
    for (Tirage2* product : *getCalendarProductList())
        if (TTemplateSpec(product).MatchSpec(tpl->TplTervalo()))
            return product;
    throw EappBase(QStringLiteral("TWorkflowDataProductCalendar.getCalendarProductFromTemplateTervaloData: product not found"));
}

// Takes the first grid design that fits the template, or null when there is none.
TTemplateCalendar* TWorkflowDataProductCalendarImpl::getCalendarGrid(TTemplateTervaloData* tpl)
{
    const auto grids = templatesInfo()->getTplCalendarFilteredList(tpl->TplTervalo(), false);
    return grids && grids->Count() > 0 ? grids->GetItem(0) : nullptr;
}

// Months are running numbers, so DateMax - 11 is the last start that leaves twelve months. With a
// grid from 100 to 120, month 115 becomes 109. Without a grid the month comes back unchanged.
int TWorkflowDataProductCalendarImpl::adaptBeginDateToCalendarGrid(const TTemplateCalendar* grid, int month)
{
    if (!grid)
        return month;
    if (month > grid->DateMax() - 11)
        month = grid->DateMax() - 11;
    // This test comes second so that a short grid still starts on a month it has: with a grid from
    // 100 to 105, month 103 first becomes 94, then 100.
    if (month < grid->DateMin())
        month = grid->DateMin();
    return month;
}

Tarif2* TWorkflowDataProductCalendarImpl::getMinimumPrice(const Tirage2* product)
{
    return TTemplateSpecList::getMinimumPrice(fMain, product);
}

// Uses the products of both kinds, so the price shown does not depend on the kind currently
// chosen.
void TWorkflowDataProductCalendarImpl::getMinPrice(TProductPrice& price)
{
    QList<Tirage2*> products;
    for (Tirage2* product : *getAllCalendarProductList())
        products.append(product);
    workflowMinPrice(
        products, [this](Tirage2* p) { return getMinimumPrice(p); }, QStringLiteral("TWorkflowDataProductCalendar"),
        price);
}

// The grid belongs to the previous calendar, so it is forgotten before the base class takes the
// new one; getCurrentCalendarGrid then finds the right one.
void TWorkflowDataProductCalendarImpl::setCurrentCalendarProduct(TTemplateProduct* prod)
{
    fCurrentCalendarGrid = nullptr;
    TWorkflowDataProductCalendar::setCurrentCalendarProduct(prod);
}

// A grid given by setCurrentCalendarGrid wins over the lookup by the product's id. A lookup that
// finds nothing is not remembered and runs again at the next call.
TTemplateCalendar* TWorkflowDataProductCalendarImpl::getCurrentCalendarGrid()
{
    TTemplateProduct* product = getCurrentCalendarProduct();
    if (!fCurrentCalendarGrid && product)
        fCurrentCalendarGrid =
            TTemplatesInfo::GetTplCalendarById(templatesInfo()->getTplCalendarGlobalList(), product->GetTplCalId());
    return fCurrentCalendarGrid;
}

// Valid only while a page-per-month calendar is current; anything else throws. A calendar without
// a grid asks with a null calendar.
std::shared_ptr<IArcList<TTemplateTervaloData*>> TWorkflowDataProductCalendarImpl::getCurrentCalendarBackgrounds()
{
    TTemplateProduct* product = getCurrentCalendarProduct();
    if (!product || !product->IsCalendarMonthly())
        throw EToDo();
    TTemplateCalendar* grid = getCurrentCalendarGrid();
    return templatesInfo()->getTplBackgroundCalFilteredList(grid ? grid->Calendar() : nullptr, false);
}

// The request is used up by reading it: after setAskedPageNum(4) the first call returns 4 and the
// next returns 1. Zero stands for no request.
int TWorkflowDataProductCalendarImpl::getAskedPageNum()
{
    if (fAskedPageNum == 0)
        return 1;
    const int num = fAskedPageNum;
    fAskedPageNum = 0;
    return num;
}

// Asks for at least one photo, even without a product or when the design has no frame to fill: 0
// frames give 1, 3 frames give 3.
int TWorkflowDataProductCalendarImpl::getMinPhotos()
{
    TTemplateProduct* product = getCurrentCalendarProduct();
    return std::max(1, product ? product->GetNbCustomizableFrames() : 0);
}

// Despite the name, nothing here tests whether the frame is needed; the callers do that first. A
// null product or one without pages is left as it is.
void addFrameUserIfNeededOn(IMainFrame* main, TTemplateProduct* product)
{
    const TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages || pages->Count() == 0)
        return;
    TCustomizedPageBase* page = pages->GetItem(0);
    auto* frame = new TCustomizedFrame(page);
    // Half the size with a quarter as offset centres the frame: a page of 200 by 100 gets a frame
    // of 100 by 50 at 50, 25.
    frame->SetWidth(float(page->PageWidth()) / 2);
    frame->SetHeight(float(page->PageHeight()) / 2);
    frame->SetPositionX(float(page->PageWidth()) / 4);
    frame->SetPositionY(float(page->PageHeight()) / 4);
    // The example picture is made for the frame's size, so the size must be set before this line.
    frame->SetImage(main->GetDropImgExample(frame->Width(), frame->Height()));
    page->FrameAdd(frame);
    page->CacheInvalidate(nullptr);
}

// Only single-page calendars, which carry the ClassicTemplate type, can receive the extra frame.
void TWorkflowDataProductCalendarImpl::addFrameUserIfNeeded()
{
    TTemplateProduct* product = getCurrentCalendarProduct();
    if (!product || product->TplType() != TTemplateProduct::ClassicTemplate)
        return;
    const TCustomizedPageArcList pages = product->GetPagesList();
    if (pages->Count() == 0)
        return;
    // Any frame that takes a picture will do, the template's own included:
    // a frame is added only to a design that has none.
    for (TCustomizedFrame* frame : *pages->GetItem(0)->FramesList())
        if (frame->isImageCustomizable())
            return;
    addFrameUserIfNeededOn(fMain, product);
}

// Loads whatever fLoadInfoDisable says. Where the card steps pass a paper width and height,
// calendars pass -1 for both.
void TWorkflowDataProductCalendarImpl::loadInfo()
{
    fMain->LoadWebSvcTemplateTervaloInfo(contextOf(fCalType), -1, -1);
}

void TWorkflowDataProductCalendarImpl::autofillUserFramesToCheck()
{
    loadInfo();
    TWorkflowDataProductCalendar::autofillUserFramesToCheck();
}

// The base class runs first, so the grids are given to the pages as they stand after its update.
void TWorkflowDataProductCalendarImpl::UpdatePages()
{
    TWorkflowDataProductCalendar::UpdatePages();
    TTemplateProduct* product = getCurrentCalendarProduct();
    if (product && product->IsCalendarMonthly())
        UpdateAllFramesGrids();
}

// Can be run again at will: existing grid frames get a new picture, and a frame is created only on
// a page that has none. Without a grid design the month picture is null.
void TWorkflowDataProductCalendarImpl::UpdateAllFramesGrids()
{
    TTemplateProduct* product = getCurrentCalendarProduct();
    if (!product)
        return;
    TTemplateCalendar* grid = getCurrentCalendarGrid();
    const TCustomizedPageArcList pages = product->GetPagesList();
    int num = 1;
    for (TCustomizedPageBase* page : *pages) {
        page->SetPageNum(num);
        const TCustomizedFrameArcList frames = page->FramesList();
        if (num == 1) {
            // The title page holds no grid.
            for (TCustomizedFrame* frame : frames->ToArray())
                if (frame->isCalendarGrid()) {
                    // The loop walks the result of ToArray because the list itself shrinks here.
                    // The frame leaves the list before it is deleted, so the list never holds a
                    // dead pointer.
                    frames->Remove(frame);
                    delete frame;
                }
        } else {
            // Page 2 shows the start month and page 13 the start month plus 11.
            TOrderImageBase* month = grid ? grid->getImgForDate(product->DateStart() + num - 2) : nullptr;
            bool found = false;
            for (TCustomizedFrame* frame : *frames)
                if (frame->isCalendarGrid()) {
                    frame->SetImage(month);
                    frame->CacheInvalidate(nullptr);
                    found = true;
                }
            auto* templatePage = dynamic_cast<TCustomizedPage*>(page);
            if (!found && templatePage && templatePage->TplTervalo()) {
                // The grid goes right after the first background frame, or to the front when there
                // is none: background, photo becomes background, grid, photo.
                int at = 0;
                for (int i = 0; i < frames->Count(); ++i)
                    if (frames->GetItem(i)->isFrameBackground()) {
                        at = i + 1;
                        break;
                    }
                auto* frame = new TCustomizedFrame(page, templatePage->TplTervalo(), month, TTypeFrame::FrameCalendarGrid);
                frames->Insert(at, frame);
            }
        }
        page->CacheInvalidate(nullptr);
        ++num;
    }
}

// Builds a single page, and the caller owns the result. The catalogue product, not the current
// kind, decides between a monthly and an annual preview.
std::unique_ptr<TTemplateProduct> TWorkflowDataProductCalendarImpl::getPreview(Tirage2* catalogueProduct,
                                                                              TTemplateTervaloData* tpl)
{
    auto preview = std::make_unique<TTemplateProduct>(fMain->GetOrder());
    preview->SetTirage(catalogueProduct);
    preview->SetQuantity(1);
    TOrderImageBase* gridPicture = nullptr;
    int context = TTemplatesInfo::TypeCalendarAnnual;
    if (catalogueProduct->TemplateCalendrierMois()) {
        preview->SetTplType(TTemplateProduct::MonthCalendar);
        TTemplateCalendar* grid = getCalendarGrid(tpl);
        if (grid)
            preview->SetTplCal(grid->Calendar());
        const QDate today = QDate::currentDate();
        // A monthly preview starts with the month after the current one, moved into the range of
        // the grid when needed.
        const int start =
            adaptBeginDateToCalendarGrid(grid, TTemplateProduct::getDateAsInt(today.year(), today.month()) + 1);
        preview->SetDateStart(start);
        gridPicture = grid ? grid->getImgForDate(start) : nullptr;
        context = TTemplatesInfo::TypeCalendarMonthly;
    } else {
        preview->SetTplType(TTemplateProduct::ClassicTemplate);
    }
    // Stays null when the layouts are not loaded; the page is then built without one and
    // completePreview supplies it later.
    QDRtemplateTervaloFrameInfo* layout = nullptr;
    if (fMain->LoadWebSvcTemplateTervaloInfo(context, -1, -1))
        layout = fMain->GetWebSvcTemplateTervaloInfo(tpl->TplTervalo());
    preview->PageAdd(new TCustomizedPage(preview.get(), fMain, tpl->TplTervalo(), layout, tpl->ImgRecto(),
                                         context == TTemplatesInfo::TypeCalendarMonthly ? 2 : 1, gridPicture));
    previewFill(preview.get());
    return preview;
}

void TWorkflowDataProductCalendarImpl::previewFill(TTemplateProduct* preview)
{
    int index = 0;
    for (TCustomizedPageBase* page : *preview->GetPagesList())
        autofillPageUserFrames(page, index, false, nullptr, false, preview);
}

// Returns true when nothing is left to do, which includes a null preview or one without a suitable
// page. False means only that the layouts are still not loaded, so the caller can try again.
bool TWorkflowDataProductCalendarImpl::completePreview(TTemplateProduct* preview, TTemplateTervaloData* tpl)
{
    if (!preview)
        return true;
    const TCustomizedPageArcList pages = preview->GetPagesList();
    auto* page = pages && pages->Count() > 0 ? dynamic_cast<TCustomizedPage*>(pages->GetItem(0)) : nullptr;
    if (!page || page->FramesInfoOk())
        return true;
    // Read from the preview itself, since the current kind may have changed after the tile was
    // made.
    const int context =
        preview->IsCalendarMonthly() ? TTemplatesInfo::TypeCalendarMonthly : TTemplatesInfo::TypeCalendarAnnual;
    if (!fMain->LoadWebSvcTemplateTervaloInfo(context, -1, -1))
        return false;
    // The page's frames are taken out and put back: a drawing of the page on
    // a cache thread walks them, so it is dropped and waited for first.
    page->CacheInvalidate(nullptr);
    orderBitmapWaitBuildsOf(page);
    page->FramesInfoComplete(fMain, tpl->TplTervalo(), fMain->GetWebSvcTemplateTervaloInfo(tpl->TplTervalo()));
    previewFill(preview);
    return true;
}

// A list of another class is ignored, because the cast then gives null.
void TWorkflowDataProductCalendarImpl::UpdateControlList(QObject* list)
{
    if (auto* strip = qobject_cast<TQDRguiOverviewBaseList*>(list))
        strip->fillFromProduct(getCurrentProduct());
}
