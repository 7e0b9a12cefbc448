/*
 * Implements cards, calendars and designer prints as a print format plus a list of owned pages, a
 * list of offered pictures and an optional calendar record. A loaded product starts with its own
 * copies of catalogue records, and XMLloadFinalize swaps them for the catalogue's. Kind and labels
 * are derived from the print format and the first page's template, prices from the template price
 * list, and work on pictures is passed to designedProduct. Months are handled as a single integer,
 * which lets a monthly calendar run across a year's end.
 */
#include "order/products/TemplateProduct.h"

#include "order/products/DesignedProductPictures.h"
#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Tarif2.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pricing/PrintOrderPricing.h"

#include <QDate>

namespace {

// Indexed from 0, so a month numbered 1 to 12 needs 1 subtracted first.
const TLangText* const kMonths[12] = {&ltxtJanuary, &ltxtFebruary, &ltxtMarch,     &ltxtApril,
                                      &ltxtMay,     &ltxtJune,     &ltxtJuly,      &ltxtAugust,
                                      &ltxtSeptember, &ltxtOctober, &ltxtNovember, &ltxtDecember};

// Bounds of the month numbers made by getDateAsInt: 24000 is January 2000 and 25211 is December
// 2100.
constexpr int kFirstDate = 2000 * 12;
constexpr int kLastDate = 2100 * 12 + 11;

} // namespace

// Both constructors create the two lists at once, because the other methods use them without a
// null check.
TTemplateProduct::TTemplateProduct(QObject* parent)
    : TTirageProductBase(parent)
    , fImgsAvailableLst(TArcList<TOrderImageBase*>::Create())
    , fCustomizedPageList(TArcList<TCustomizedPageBase*>::Create())
    , fTplType(None)
{
}

TTemplateProduct::TTemplateProduct(TPrintOrder* order)
    : TTirageProductBase(order)
    , fImgsAvailableLst(TArcList<TOrderImageBase*>::Create())
    , fCustomizedPageList(TArcList<TCustomizedPageBase*>::Create())
    , fTplType(None)
{
}

TTemplateProduct::~TTemplateProduct()
{
    const QList<TCustomizedPage*> pages = GetPages();
    // The list is shared with callers of GetPagesList, so it is emptied before the pages are freed
    // and does not hand them dangling pointers.
    fCustomizedPageList->Clear();
    qDeleteAll(pages);
    freeOwnedCal();
}

// Leaves fTplCal pointing at the freed record, so a caller must assign it again straight away,
// unless the product is being destroyed.
void TTemplateProduct::freeOwnedCal()
{
    if (fTplCalToFree)
        delete fTplCal;
    fTplCalToFree = false;
}

QList<TOrderImageBase*> TTemplateProduct::GetImages() const
{
    QList<TOrderImageBase*> list;
    for (TOrderImageBase* img : *fImgsAvailableLst)
        list.append(img);
    return list;
}

void TTemplateProduct::SetImages(const QList<TOrderImageBase*>& images)
{
    auto fresh = TArcList<TOrderImageBase*>::Create();
    for (TOrderImageBase* img : images)
        if (img)
            fresh->Add(img);
    // A new list takes the place of the old one; whoever got the old one from ImgsAvailableList
    // keeps its former content.
    fImgsAvailableLst = fresh;
}

QList<TCustomizedPage*> TTemplateProduct::GetPages() const
{
    QList<TCustomizedPage*> list;
    // The cast relies on PageAdd and SetPages, which accept nothing but TCustomizedPage objects.
    for (TCustomizedPageBase* page : *fCustomizedPageList)
        list.append(static_cast<TCustomizedPage*>(page));
    return list;
}

void TTemplateProduct::SetPages(const QList<TCustomizedPage*>& pages)
{
    const QList<TCustomizedPage*> old = GetPages();
    auto fresh = TArcList<TCustomizedPageBase*>::Create();
    for (TCustomizedPage* page : pages) {
        // Nulls are dropped, and a page given twice is kept once, because a second entry would be
        // deleted twice in the destructor.
        if (!page || fresh->Contains(page))
            continue;
        page->SetProduct(this);
        fresh->Add(page);
    }
    // The new list is in place before the old pages are freed. A page present in both lists
    // survives, so passing back a changed result of GetPages is allowed.
    fCustomizedPageList = fresh;
    for (TCustomizedPage* page : old)
        if (!fresh->Contains(page))
            delete page;
}

void TTemplateProduct::PageAdd(TCustomizedPage* page)
{
    if (!page)
        return;
    page->SetProduct(this);
    fCustomizedPageList->Add(page);
}

void TTemplateProduct::SetTplCal(TemplateCalendrier2* cal)
{
    // Without this test, setting an owned record again would free it and then keep the dangling
    // pointer.
    if (cal == fTplCal)
        return;
    freeOwnedCal();
    fTplCal = cal;
    // Without an order the product is still being loaded and owns the record; with one, the record
    // belongs to someone else and is not freed here.
    fTplCalToFree = cal && !Order();
}

int TTemplateProduct::GetTplCalId() const
{
    if (!fTplCal)
        throw EappBase(QStringLiteral("TTemplateProduct.GetTplCalId: no calendar selected"));
    return fTplCal->Id();
}

// Judged by the first page's template alone; a product without pages, or whose first page has no
// template, is not annual.
bool TTemplateProduct::IsCalendarAnnual() const
{
    if (fCustomizedPageList->Count() == 0)
        return false;
    auto* first = static_cast<TCustomizedPage*>(fCustomizedPageList->GetItem(0));
    return first && first->TplTervalo() && first->TplTervalo()->Type_() == 1;
}

int TTemplateProduct::getDateAsInt(int year, int month)
{
    if (month < 1 || month > 12)
        throw EappBase(QStringLiteral("TTemplateProduct.getDateAsInt: month invalid"));
    if (year < 2000 || year > 2100)
        throw EappBase(QStringLiteral("TTemplateProduct.getDateAsInt: year invalid"));
    // Counting months from year 0 makes the next month a plain + 1, even over December. March 2024
    // gives 2024 * 12 + 2 = 24290; dividing by 12 gives back 2024, and the remainder 2 plus 1
    // gives month 3.
    return year * 12 + (month - 1);
}

int TTemplateProduct::getYearFromDate(int date)
{
    if (date < kFirstDate || date > kLastDate)
        throw EappBase(QStringLiteral("TTemplateProduct.getYearFromDate: date invalid"));
    return date / 12;
}

int TTemplateProduct::getMonthFromDate(int date)
{
    if (date < kFirstDate || date > kLastDate)
        throw EappBase(QStringLiteral("TTemplateProduct.getMonthFromDate: date invalid"));
    return date % 12 + 1;
}

int TTemplateProduct::getTodayAsInt()
{
    const QDate today = QDate::currentDate();
    return getDateAsInt(today.year(), today.month());
}

int TTemplateProduct::GetNbCustomizableFrames() const
{
    int count = 0;
    for (TCustomizedPageBase* page : *fCustomizedPageList)
        for (TCustomizedFrame* frame : *page->FramesList())
            if (!frame->isDeletable() && frame->isImageCustomizable())
                ++count;
    return count;
}

bool TTemplateProduct::HasFixedBackgroundFrames() const
{
    for (TCustomizedPageBase* page : *fCustomizedPageList)
        for (TCustomizedFrame* frame : *page->FramesList())
            if (frame->TypeFrame() == TTypeFrame::FrameFixedUnderBg)
                return true;
    return false;
}

// Raises at the first page with a missing or invalid picture, then if no page has a frame for the
// lab, which includes a product without pages. Frames not sent to the lab are ignored.
void TTemplateProduct::Check()
{
    bool anyLabFrame = false;
    for (TCustomizedPageBase* page : *fCustomizedPageList) {
        // The flag follows the order of the frames: a valid user background clears the problems of
        // the frames before it, but an invalid picture after it sets the flag again.
        bool problem = false;
        for (TCustomizedFrame* frame : *page->FramesList()) {
            if (!frame->isToSendToVXTlab())
                continue;
            anyLabFrame = true;
            if (frame->isImageCustomizable() && !frame->GetIsImageValid())
                problem = true;
            // A customer's own background covers what lies under it.
            if (frame->TypeFrame() == TTypeFrame::FrameBgUser && frame->GetIsImageValid())
                problem = false;
        }
        if (problem)
            throw EUser(ltxtTheProductHasAtLeastOneInvalidOr.Text({ProductLabel(), page->PageLabel()}));
    }
    if (!anyLabFrame)
        throw EUser(ltxtTheProductHasNoImageAndItRequires.Text({ProductLabel()}));
}

// Switches to the format that fits the current calendar kind, with the same paper group and size
// but the other monthly setting. False means that the format already fitted, true that it was
// replaced; when there is no current format, no list or no match, it raises.
bool TTemplateProduct::UpdatePrintProduct(IMainFrame* main)
{
    Tirage2* current = Tirage();
    const bool monthly = IsCalendarMonthly();
    if (current && current->TemplateCalendrierMois() == monthly)
        return false;
    TTirageList* formats = main ? main->GetWebSvcTemplateProducts() : nullptr;
    if (current && formats) {
        const int sizeId = tirageFormatMakeID(current);
        for (Tirage2* tir : *formats) {
            if (tir->NumeroGroupePapier() == current->NumeroGroupePapier() && tirageFormatMakeID(tir) == sizeId
                && tir->TemplateCalendrierMois() == monthly) {
                SetTirage(tir);
                return true;
            }
        }
    }
    throw EappBase(QStringLiteral("Internal error: UpdatePrintProduct/template product not found"));
}

Tarif2* TTemplateProduct::GetBaseTarif(IMainFrame* main, int idTirage, int qty)
{
    TPrintTarifList* tariffs = main ? main->GetWebSvcTemplatePrices() : nullptr;
    if (!tariffs)
        throw EappBase(QStringLiteral("Tarif not found"));
    return TPrintOrderPricing::GetBaseTarif(*tariffs, idTirage, qty,
                                            QStringLiteral("TTemplateProduct.GetBaseTarif: price not found"));
}

TProductPrice TTemplateProduct::GetBasePrice(IMainFrame* main, int idTirage, int qty)
{
    TPrintTarifList* tariffs = main ? main->GetWebSvcTemplatePrices() : nullptr;
    if (!tariffs)
        throw EappBase(QStringLiteral("Tarif not found"));
    return TPrintOrderPricing::GetBasePrice(main, *tariffs, idTirage, qty,
                                            QStringLiteral("TTemplateProduct.GetBaseTarif: price not found"));
}

TProductPrice TTemplateProduct::GetUnitPrice(int qty)
{
    // qty selects the price and is not multiplied in here; GetPrice does that.
    return GetBasePrice(mainFrame(), GetTirageId(), qty);
}

TProductPrice TTemplateProduct::GetPrice()
{
    // The quantity counts twice: for 3 copies, the unit price valid for 3 is looked up and then
    // multiplied by 3.
    TProductPrice price = GetUnitPrice(Quantity());
    price.price *= Quantity();
    return price;
}

TTirageList* TTemplateProduct::AvailablePrintList(IMainFrame* main)
{
    return main ? main->GetWebSvcTemplateProducts() : nullptr;
}

QString TTemplateProduct::FormatTirageName(TProductLabelMode mode)
{
    if (!Tirage())
        return QStringLiteral("?");
    // Stays null for a product without pages, whose name is then built without a template.
    const QDRtemplateTervalo2* tpl = nullptr;
    if (fCustomizedPageList->Count() > 0)
        tpl = static_cast<TCustomizedPage*>(fCustomizedPageList->GetItem(0))->TplTervalo();
    return TTirageProductBase::FormatTirageName(mainFrame(), Tirage(), mode, tpl);
}

// Replaces loaded records by the catalogue's, matched by id. A failure does not stop the work: the
// remaining pages are still bound, and the result is false at the end.
bool TTemplateProduct::XMLloadFinalize(TPrintOrder* order, IMainFrame* main)
{
    bool result = TTirageProductBase::XMLloadFinalize(order, main);
    if (fTplCal) {
        TTemplateCalendarList* grids = main ? main->GetWebSvcTemplateCalendars() : nullptr;
        TemplateCalendrier2* found = grids ? grids->findById(fTplCal->Id()) : nullptr;
        if (!found) {
            // The catalogue no longer has this calendar, so the loaded copy stays in use and the
            // product must free it later.
            fTplCalToFree = true;
            result = false;
        } else if (found != fTplCal) {
            // The loaded copy is freed before the pointer moves to the catalogue's record, which
            // is not owned; freeOwnedCal has already cleared the flag.
            freeOwnedCal();
            fTplCal = found;
        } else {
            // The product already points at the catalogue's own record, which it must not free.
            fTplCalToFree = false;
        }
    }
    for (TCustomizedPageBase* page : *fCustomizedPageList)
        if (!page->XMLloadFinalize(order, main))
            result = false;
    // Scraps are not offered to the customer, so those that came in with the loaded list are taken
    // out.
    ImgsAvailableListClean(fImgsAvailableLst);
    return result;
}

QString TTemplateProduct::ProductLabel()
{
    // The kinds are tested in a fixed order and the first match names the product; a card is what
    // remains when none fits.
    const QString name = FormatTirageName(plm_std);
    if (IsCalendarMonthly())
        return ltxtSPagePerMonthCalendar.Text({name});
    if (IsCalendarAnnual())
        return ltxtSAnnualCalendar.Text({name});
    if (IsDesignerPrint())
        return ltxtSDesignerPrint.Text({name});
    return ltxtSCard.Text({name});
}

QString TTemplateProduct::ProductCartLabel()
{
    const QString name = FormatTirageName(plm_full);
    if (IsCalendarMonthly())
        return ltxtSPagePerMonthCalendarDot.Text({name});
    if (IsCalendarAnnual())
        return ltxtSAnnualCalendarDot.Text({name});
    if (IsDesignerPrint())
        return ltxtSDesignerPrintDot.Text({name});
    return ltxtSCardDot.Text({name});
}

TCustomizedPageBase* TTemplateProduct::GetPageByNum(int pageNum)
{
    // Searches by the number the page carries, not by its place in the list.
    for (TCustomizedPageBase* page : *fCustomizedPageList)
        if (page->PageNum() == pageNum)
            return page;
    return nullptr;
}

TCustomizedPageArcList TTemplateProduct::GetPagesList()
{
    return fCustomizedPageList;
}

QString TTemplateProduct::PageLabel(int pageNum, TProductLabelMode mode)
{
    // Outside monthly calendars, page 1 is the front and any other number is labelled as the back.
    if (!IsCalendarMonthly()) {
        if (mode == plm_short)
            return pageNum == 1 ? ltxtRecto.Text() : ltxtVerso.Text();
        return pageNum == 1 ? ltxtTheRecto.Text() : ltxtTheVerso.Text();
    }
    if (pageNum <= 1)
        return ltxtCover.Text();
    // Page 1 is the cover, so page 2 shows the starting month. With fDateStart 24290 (March 2024),
    // page 13 gives 24301, which is February 2025. A month outside 2000 to 2100 raises in
    // getMonthFromDate.
    const int date = fDateStart + pageNum - 2;
    const QString month = kMonths[getMonthFromDate(date) - 1]->Text();
    const int year = getYearFromDate(date);
    if (mode == plm_short)
        return Format(QStringLiteral("%s %d"), {month, year});
    return ltxtTheOrdinalPage.Text({month, year});
}

bool TTemplateProduct::IsEmpty()
{
    return designedProduct::IsEmpty(fCustomizedPageList);
}

bool TTemplateProduct::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    return designedProduct::ImageUsedReplace(fImgsAvailableLst, fCustomizedPageList, oldimg, newimg);
}

TOrderImageBase* TTemplateProduct::ImageUsedAdd(TOrderImageBase* img)
{
    return designedProduct::ImageUsedAdd(Order(), fImgsAvailableLst, img);
}

void TTemplateProduct::ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force)
{
    designedProduct::ImageUsedDel(Order(), fImgsAvailableLst, fCustomizedPageList, main, img, force);
}

bool TTemplateProduct::IsImageUsed(TOrderImageBase* img)
{
    // Answers whether the picture is offered to the product, even if no frame shows it.
    return fImgsAvailableLst->Contains(img);
}

TImageArcList TTemplateProduct::ImgsAvailableList()
{
    // Hands out the list itself, not a copy, so a change made by the caller changes the product's
    // offered pictures.
    return fImgsAvailableLst;
}

bool TTemplateProduct::HasImgsAvailable()
{
    return fImgsAvailableLst->Count() > 0;
}
