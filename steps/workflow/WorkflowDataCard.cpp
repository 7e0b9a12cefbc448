/*
 * Holds the state of the card and designer print steps, which share one code path and differ by
 * template type number: above 100 is a designer print, lower positive numbers are cards. Lists of
 * themes, templates and products are built on first request, dropped by checkLang when the
 * language changes and, where they follow the theme, by setCardTheme. The mode chooses which
 * products a template is matched with and which type a preview gets. The clipart lists come from a
 * separate file and do not depend on language or theme.
 */
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/overview/OverviewList.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/ScrapFrame2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateSize.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/catalog/VisualsInfos.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QSet>

namespace {
// Accepts types 2 to 100: 1 is left out, 100 is still a card and 101 is not. The unnamed argument
// is there so that the three tests share the signature productsWithTemplates expects.
bool isCardType(int type, int)
{
    return type != 1 && type > 0 && type <= 100;
}

// The only test that reads the theme, so only the list built with it has to be dropped when the
// theme changes.
bool isThemeType(int type, int theme)
{
    return type == theme;
}

bool isDesignerPrintType(int type, int)
{
    return type > 100;
}
} // namespace

TWorkflowDataProductCardImpl::TWorkflowDataProductCardImpl(IMainFrame* main) : TWorkflowDataProductCard(main) {}

TWorkflowDataProductCardImpl::~TWorkflowDataProductCardImpl() = default;

std::shared_ptr<TTemplatesInfo> TWorkflowDataProductCardImpl::templatesInfo()
{
    return WorkflowData<TTemplatesInfo>(fMain);
}

// Clears the lists that were filtered by language. The chosen theme and the mode are kept, and so
// are the clipart lists.
void TWorkflowDataProductCardImpl::checkLang()
{
    const QString lang = fMain->Lang();
    if (lang == fLangForCache)
        return;
    fCardThemeList.reset();
    fCardTemplateTervaloDataList.reset();
    fCardProductList.reset();
    fCardProductListForTheme.reset();
    fDesignerPrintProductList.reset();
    fLangForCache = lang;
}

// Keeps the positive types only, which leaves out the negative calendar contexts. The caller gets
// its own copy, so a later reset cannot pull the list away during a loop.
QList<int> TWorkflowDataProductCardImpl::getCardThemeList()
{
    checkLang();
    if (!fCardThemeList) {
        fCardThemeList = std::make_unique<QList<int>>();
        for (int type : *templatesInfo()->getTplBackgroundFilteredTypeList(nullptr, false))
            if (type > 0)
                fCardThemeList->append(type);
    }
    return *fCardThemeList;
}

// The theme list holds only positive ids, so testing the upper limit is enough.
bool TWorkflowDataProductCardImpl::hasCards()
{
    for (int id : getCardThemeList())
        if (id <= 100)
            return true;
    return false;
}

bool TWorkflowDataProductCardImpl::hasDesignerPrints()
{
    for (int id : getCardThemeList())
        if (id > 100)
            return true;
    return false;
}

// Drops the two lists that follow the theme. The full card and designer print lists ignore it and
// stay. Choosing the current theme again keeps everything.
void TWorkflowDataProductCardImpl::setCardTheme(int id)
{
    if (id == fCardTheme)
        return;
    fCardTheme = id;
    fCardTemplateTervaloDataList.reset();
    fCardProductListForTheme.reset();
}

// Copies the filtered list for the same reason as the calendar steps do: the templates info keeps
// only one such list at a time, and the next filter would replace it.
std::shared_ptr<IArcList<TTemplateTervaloData*>> TWorkflowDataProductCardImpl::getCardTemplateTervaloDataList()
{
    checkLang();
    if (!fCardTemplateTervaloDataList) {
        const auto filtered = templatesInfo()->getTplBackgroundFilteredList(nullptr, fCardTheme, false);
        fCardTemplateTervaloDataList = TArcList<TTemplateTervaloData*>::Create();
        for (TTemplateTervaloData* tpl : *filtered)
            fCardTemplateTervaloDataList->Add(tpl);
    }
    return fCardTemplateTervaloDataList;
}

// Keeps a product when at least one template passes both the type test and the filter for language
// and product. In the worst case this tries every template for every product, so the callers store
// the result.
std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCardImpl::productsWithTemplates(bool (*keep)(int, int))
{
    const auto templates = templatesInfo()->getTplBackgroundGlobalList();
    const QString lang = fMain->Lang().toLower();
    TTemplateSpecList specs;
    if (TTirageList* all = fMain->GetWebSvcTemplateProducts())
        for (Tirage2* product : *all) {
            // Page-per-month calendar products share the same catalogue list and are never cards
            // or designer prints.
            if (product->TemplateCalendrierMois())
                continue;
            bool found = false;
            for (int i = 0; !found && i < templates->Count(); ++i) {
                TTemplateTervaloData* tpl = templates->GetItem(i);
                // The type test is a plain comparison and runs first, so the filter is called only
                // for templates of a wanted type. TypeAny is enough there because the type is
                // already settled.
                found = keep(tpl->TplTervalo()->Type_(), fCardTheme)
                        && tpl->filterByLangPrintAndType(lang, product, TTemplatesInfo::TypeAny);
            }
            if (found)
                specs.TirageAdd(fMain, product);
        }
    return specs.TirageList();
}

std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCardImpl::getCardProductList()
{
    checkLang();
    if (!fCardProductList)
        fCardProductList = productsWithTemplates(isCardType);
    return fCardProductList;
}

// The list is built for the theme current at the first request. It stays right because
// setCardTheme drops it on every change.
std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCardImpl::getCardProductListForTheme()
{
    checkLang();
    if (!fCardProductListForTheme)
        fCardProductListForTheme = productsWithTemplates(isThemeType);
    return fCardProductListForTheme;
}

std::shared_ptr<IArcList<Tirage2*>> TWorkflowDataProductCardImpl::getDesignerPrintProductList()
{
    checkLang();
    if (!fDesignerPrintProductList)
        fDesignerPrintProductList = productsWithTemplates(isDesignerPrintType);
    return fDesignerPrintProductList;
}

// The mode picks the list to search; a mode other than ClassicTemplate or DesignerPrint has no
// list and ends in the exception, as does a template without a match.
Tirage2* TWorkflowDataProductCardImpl::getCardProductFromTemplateTervaloData(TTemplateTervaloData* tpl)
{
    std::shared_ptr<IArcList<Tirage2*>> candidates;
    if (fMode == TTemplateProduct::ClassicTemplate)
        candidates = getCardProductList();
    else if (fMode == TTemplateProduct::DesignerPrint)
        candidates = getDesignerPrintProductList();
    if (candidates) {
        // Exact matches are tried over the whole list first, so an exact product at the end still
        // wins over a looser match at the start.
        for (Tirage2* product : *candidates)
            if (TTemplateSpec(product).MatchSpecExact(tpl->TplTervalo()))
                return product;
        for (Tirage2* product : *candidates)
            if (TTemplateSpec(product).MatchSpec(tpl->TplTervalo()))
                return product;
    }
    throw EappBase(QStringLiteral("TWorkflowDataProductCard.getCardProductFromTemplateTervaloData: product not found"));
}

// The reference stays good once the list has entries. One to an empty list must not be kept, since
// the next call destroys that list and builds another.
const std::vector<std::unique_ptr<TClipartObj>>& TWorkflowDataProductCardImpl::getClipartList()
{
    // An empty list is asked again: the shop's decorations may arrive after
    // the first question (the catalogue still loading).
    if (fClipartList && fClipartList->empty())
        fClipartList.reset();
    if (!fClipartList) {
        fClipartList = std::make_unique<std::vector<std::unique_ptr<TClipartObj>>>();
        std::unique_ptr<TScrapInfosList> scraps = TScrapInfosList::LoadFromXmlFile(fMain);
        if (scraps) {
            // The names of borders marked as not visible are gathered first, then decorations with
            // the same name are left out.
            QSet<QString> hidden;
            for (ScrapFrame2* border : scraps->Frames())
                if (!border->PictureVisible())
                    hidden.insert(border->Nom());
            for (TScrapInfos* scrap : scraps->Items()) {
                if (hidden.contains(scrap->Id()))
                    continue;
                // The names come from a downloaded file and become file names.
                if (!TFileTools::IsSafeName(scrap->Id())) {
                    errorTrace(QStringLiteral("TWorkflowDataProductCard.getClipartList: unsafe name [%s]"),
                               {scrap->Id()});
                    continue;
                }
                // One decoration that fails to load is traced and skipped, and the others still
                // get in.
                try {
                    auto clipart = std::make_unique<TClipartObj>(scrap->Id(), fMain);
                    // Without a picture the object is dropped at the end of the block. Inserting
                    // at the front reverses the file's order: A, B, C becomes C, B, A.
                    if (clipart->Image())
                        fClipartList->insert(fClipartList->begin(), std::move(clipart));
                } catch (const std::exception& e) {
                    errorTrace(QStringLiteral("TWorkflowDataProductCard.getClipartList: [%s]"), {scrap->Id()}, &e);
                }
            }
        }
    }
    return *fClipartList;
}

// Built once from the borders of the same file, also in reverse order. The visible mark is not
// consulted here, so borders hidden from the clipart list are included.
const std::vector<std::unique_ptr<TClipartFrame>>& TWorkflowDataProductCardImpl::getClipartFrameList()
{
    if (!fClipartFrameList) {
        fClipartFrameList = std::make_unique<std::vector<std::unique_ptr<TClipartFrame>>>();
        std::unique_ptr<TScrapInfosList> scraps = TScrapInfosList::LoadFromXmlFile(fMain);
        if (scraps)
            for (ScrapFrame2* border : scraps->Frames()) {
                // These names come from the same file as the decorations, so they pass the same
                // test; a refused one is traced and skipped.
                if (!TFileTools::IsSafeName(border->Nom())) {
                    errorTrace(QStringLiteral("TWorkflowDataProductCard.getClipartFrameList: unsafe name [%s]"),
                               {border->Nom()});
                    continue;
                }
                fClipartFrameList->insert(fClipartFrameList->begin(), std::make_unique<TClipartFrame>(border, fMain));
            }
    }
    return *fClipartFrameList;
}

Tarif2* TWorkflowDataProductCardImpl::getMinimumPrice(const Tirage2* product)
{
    return TTemplateSpecList::getMinimumPrice(fMain, product);
}

// Covers cards and designer prints together. A product that has templates of both sorts is passed
// twice.
void TWorkflowDataProductCardImpl::getMinPrice(TProductPrice& price)
{
    QList<Tirage2*> products;
    for (Tirage2* product : *getCardProductList())
        products.append(product);
    for (Tirage2* product : *getDesignerPrintProductList())
        products.append(product);
    workflowMinPrice(
        products, [this](Tirage2* p) { return getMinimumPrice(p); }, QStringLiteral("TWorkflowDataProductCard"),
        price);
}

// The price for one mode only. A mode that is neither cards nor designer prints hands over an
// empty list.
void TWorkflowDataProductCardImpl::getMinPrice(TTemplateType mode, TProductPrice& price)
{
    QList<Tirage2*> products;
    std::shared_ptr<IArcList<Tirage2*>> list;
    if (mode == TTemplateProduct::ClassicTemplate)
        list = getCardProductList();
    else if (mode == TTemplateProduct::DesignerPrint)
        list = getDesignerPrintProductList();
    if (list)
        for (Tirage2* product : *list)
            products.append(product);
    workflowMinPrice(
        products, [this](Tirage2* p) { return getMinimumPrice(p); }, QStringLiteral("TWorkflowDataProductCard"),
        price);
}

// The base class must take the product first, because loadInfo reads it back as the current one.
void TWorkflowDataProductCardImpl::setCurrentCardProduct(TTemplateProduct* prod)
{
    TWorkflowDataProductCard::setCurrentCardProduct(prod);
    loadInfo();
}

// Requests the layouts for the type and paper size of the first page's template. Nothing is
// requested without a product, without pages or when that page has no template record.
void TWorkflowDataProductCardImpl::loadInfo()
{
    TTemplateProduct* product = getCurrentCardProduct();
    const TCustomizedPageArcList pages = product ? product->GetPagesList() : nullptr;
    if (!pages || pages->Count() == 0)
        return;
    auto* page = dynamic_cast<TCustomizedPage*>(pages->GetItem(0));
    if (page && page->TplTervalo())
        fMain->LoadWebSvcTemplateTervaloInfo(page->TplTervalo()->Type_(), page->TplTervalo()->LargeurPapier(),
                                             page->TplTervalo()->HauteurPapier());
}

// The layouts are requested before the base class goes on with the frames.
void TWorkflowDataProductCardImpl::autofillUserFramesToCheck()
{
    loadInfo();
    TWorkflowDataProductCard::autofillUserFramesToCheck();
}

// Counts the fillable frames of the whole product, so a frame is added only when the design offers
// none at all.
void TWorkflowDataProductCardImpl::addFrameUserIfNeeded()
{
    TTemplateProduct* product = getCurrentCardProduct();
    if (product && product->GetNbCustomizableFrames() <= 0)
        addFrameUserIfNeededOn(fMain, product);
}

// Never below one: a design without fillable frames, or no current product, still asks for one
// photo.
int TWorkflowDataProductCardImpl::getMinPhotos()
{
    TTemplateProduct* product = getCurrentCardProduct();
    return std::max(1, product ? product->GetNbCustomizableFrames() : 0);
}

// Gives the requested page once, then falls back to page 1 until another request is set.
int TWorkflowDataProductCardImpl::getAskedPageNum()
{
    if (fAskedPageNum == 0)
        return 1;
    const int num = fAskedPageNum;
    fAskedPageNum = 0;
    return num;
}

// Collage previews are left without sample pictures; for other types the frames of each page are
// filled.
void TWorkflowDataProductCardImpl::previewFill(TTemplateProduct* preview, TTemplateTervaloData* tpl)
{
    if (TTemplateProduct::IsCollageId(tpl->TplTervalo()->Type_()))
        return;
    int index = 0;
    for (TCustomizedPageBase* page : *preview->GetPagesList())
        autofillPageUserFrames(page, index, false, nullptr, false, preview);
}

// The caller owns the preview, which takes its type from the current mode, so the mode must be set
// before tiles are made.
std::unique_ptr<TTemplateProduct> TWorkflowDataProductCardImpl::getPreview(Tirage2* catalogueProduct,
                                                                          TTemplateTervaloData* tpl)
{
    auto preview = std::make_unique<TTemplateProduct>(fMain->GetOrder());
    preview->SetTirage(catalogueProduct);
    preview->SetQuantity(1);
    preview->SetTplType(fMode);
    QDRtemplateTervalo2* record = tpl->TplTervalo();
    // Remains null if the layout cannot be loaded now; the tile can still be shown and is finished
    // by completePreview.
    QDRtemplateTervaloFrameInfo* layout = nullptr;
    if (fMain->LoadWebSvcTemplateTervaloInfo(record->Type_(), record->LargeurPapier(), record->HauteurPapier()))
        layout = fMain->GetWebSvcTemplateTervaloInfo(record);
    preview->PageAdd(new TCustomizedPage(preview.get(), fMain, record, layout, tpl->ImgRecto(), 1, nullptr));
    previewFill(preview.get(), tpl);
    return preview;
}

// Expects a preview that is not null, unlike the calendar version. False means the layout is still
// not loaded and the call can be repeated; true means complete, or without a page that could be
// completed.
bool TWorkflowDataProductCardImpl::completePreview(TTemplateProduct* preview, TTemplateTervaloData* tpl)
{
    const TCustomizedPageArcList pages = preview->GetPagesList();
    auto* page = pages->Count() > 0 ? dynamic_cast<TCustomizedPage*>(pages->GetItem(0)) : nullptr;
    if (!page || page->FramesInfoOk())
        return true;
    QDRtemplateTervalo2* record = tpl->TplTervalo();
    if (!fMain->LoadWebSvcTemplateTervaloInfo(record->Type_(), record->LargeurPapier(), record->HauteurPapier()))
        return false;
    page->FramesInfoComplete(fMain, record, fMain->GetWebSvcTemplateTervaloInfo(record));
    // Filled again because the frames that take pictures are known only once the layout is in.
    previewFill(preview, tpl);
    return true;
}

// Acts only on an overview strip; another kind of list, or null, is left alone.
void TWorkflowDataProductCardImpl::UpdateControlList(QObject* list)
{
    if (auto* strip = qobject_cast<TQDRguiOverviewBaseList*>(list))
        strip->fillFromProduct(getCurrentProduct());
}
