/*
 * Builds a template page as an ordered list of frames and manages which template record it points
 * to. The order is: layout frames under the background, the background, then either a calendar
 * grid or the layout frames above it. A page built before its layout is known gets those frames
 * later through FramesInfoComplete, with fFramesInfoOk preventing a second addition. A page read
 * back from an order holds its own template record until XMLloadFinalize exchanges it for the
 * catalogue's, found by id.
 */
#include "order/pages/CustomizedPage.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/TemplateProduct.h"

TCustomizedPage::TCustomizedPage(QObject* parent) : TCustomizedPageBase(parent) {}

TCustomizedPage::TCustomizedPage(TTemplateProduct* prod, IMainFrame* main, QDRtemplateTervalo2* tplTervalo,
                                 const QDRtemplateTervaloFrameInfo* tplTervaloInfo, TOrderImageBase* img,
                                 int pageNum, TOrderImageBase* calImg)
    : TCustomizedPageBase(prod)
    , fTplTervalo(tplTervalo)
{
    // The number first: the layout's frames are chosen by it.
    SetPageNum(pageNum);
    // Stays false without a layout, which lets FramesInfoComplete add the missing frames later.
    fFramesInfoOk = tplTervaloInfo != nullptr;
    if (tplTervaloInfo)
        addUnderBgFrames(main, tplTervaloInfo);
    FrameAdd(new TCustomizedFrame(this, tplTervalo, img, TTypeFrame::FrameBackground));
    // Page 1 of a calendar is its cover: no grid there.
    if (isMonthCalendar() && calImg && pageNum > 1)
        FrameAdd(new TCustomizedFrame(this, tplTervalo, calImg, TTypeFrame::FrameCalendarGrid));
    if (tplTervaloInfo && !isMonthCalendar())
        addAboveBgFrames(main, tplTervaloInfo);
}

// Only the template pointer is taken over. The free flag stays false, so the new page does not own
// the record, and the page number is not copied.
TCustomizedPage::TCustomizedPage(TProduct* prod, TCustomizedPage* page)
    : TCustomizedPageBase(prod)
    , fTplTervalo(page ? page->fTplTervalo : nullptr)
{
}

TCustomizedPage::~TCustomizedPage()
{
    // A drawing of this page on a cache thread calls its overrides and reads
    // its template: it must end while the page is still whole, not in the base
    // destructor where those overrides are already gone.
    cacheDetach();
    freeOwnedTemplate();
}

// Leaves fTplTervalo pointing at the freed record, so a caller that goes on using the page must
// assign it straight away.
void TCustomizedPage::freeOwnedTemplate()
{
    if (fTplTervaloToFree)
        delete fTplTervalo;
    fTplTervaloToFree = false;
}

void TCustomizedPage::SetTplTervalo(QDRtemplateTervalo2* tpl)
{
    if (tpl == fTplTervalo)
        return;
    freeOwnedTemplate();
    fTplTervalo = tpl;
    // Ownership is decided at this moment: giving the page a product later does not clear the
    // flag.
    fTplTervaloToFree = tpl && !Product();
}

bool TCustomizedPage::isMonthCalendar() const
{
    auto* prod = qobject_cast<TTemplateProduct*>(Product());
    return prod && prod->TplType() == TTemplateProduct::MonthCalendar;
}

// A month calendar takes every frame of the layout on each page. Other products take only
// background frames of their own page: on page 2, a Background frame with PageNum 2 is added here,
// one without Background is left to addAboveBgFrames, and one with PageNum 3 is in neither.
void TCustomizedPage::addUnderBgFrames(IMainFrame* main, const QDRtemplateTervaloFrameInfo* info)
{
    const bool monthCalendar = isMonthCalendar();
    const auto& frames = info->Cadres();
    for (int i = 0; i < frames.Count(); ++i) {
        const TemplateTervaloFrame* f = frames[i];
        if (!monthCalendar && !(f->Background && f->PageNum == PageNum()))
            continue;
        TOrderImageBase* example = main ? main->GetDropImgExample(float(f->Largeur), float(f->Hauteur)) : nullptr;
        FrameAdd(new TCustomizedFrame(this, f, example, TTypeFrame::FrameFixedUnderBg));
    }
}

void TCustomizedPage::addAboveBgFrames(IMainFrame* main, const QDRtemplateTervaloFrameInfo* info)
{
    const auto& frames = info->Cadres();
    for (int i = 0; i < frames.Count(); ++i) {
        const TemplateTervaloFrame* f = frames[i];
        if (f->Background || f->PageNum != PageNum())
            continue;
        TOrderImageBase* example = main ? main->GetDropImgExample(float(f->Largeur), float(f->Hauteur)) : nullptr;
        FrameAdd(new TCustomizedFrame(this, f, example, TTypeFrame::FrameFixed));
    }
}

// Does nothing once the layout frames are in, so it can be called again without doubling them.
void TCustomizedPage::FramesInfoComplete(IMainFrame* main, QDRtemplateTervalo2* tplTervalo,
                                         const QDRtemplateTervaloFrameInfo* tplTervaloInfo)
{
    if (fFramesInfoOk || !tplTervaloInfo)
        return;
    if (tplTervalo && tplTervalo != fTplTervalo)
        SetTplTervalo(tplTervalo);
    fFramesInfoOk = true;
    // Frames can only be appended, so the existing ones are taken out and put back after the lower
    // ones. A list holding just the background ends as under frames, background, above frames.
    const QList<TCustomizedFrame*> kept = framesExtract();
    addUnderBgFrames(main, tplTervaloInfo);
    for (TCustomizedFrame* frame : kept)
        FrameAdd(frame);
    if (!isMonthCalendar())
        addAboveBgFrames(main, tplTervaloInfo);
}

bool TCustomizedPage::XMLloadFinalize(TPrintOrder*, IMainFrame* main)
{
    TTemplateTervaloList* templates = main ? main->GetWebSvcTemplatesTervalo() : nullptr;
    // The stored record is read for its id here, so it may be freed only after this search. No
    // main window, no template list or no stored template all count as not found.
    QDRtemplateTervalo2* found = (templates && fTplTervalo) ? templates->findById(fTplTervalo->Id()) : nullptr;
    if (!found) {
        // The page cannot be drawn without its template: the product goes.
        freeOwnedTemplate();
        fTplTervalo = nullptr;
        return false;
    }
    if (found == fTplTervalo) {
        // The page already points at the catalogue's record, which it must not delete.
        fTplTervaloToFree = false;
        return true;
    }
    freeOwnedTemplate();
    fTplTervalo = found;
    auto* prod = qobject_cast<TTemplateProduct*>(Product());
    // main cannot be null here, since a template was found through it. The background and calendar
    // pictures are then set again and empty picture frames get placeholders.
    DataPrepare(main, main->GetBackgroundImg(prod, this), main->GetCalImg(prod, this));
    return true;
}

int TCustomizedPage::PageWidth()
{
    // Zero without a template, which getRatioMmPerPx in the base class turns into an exception.
    return fTplTervalo ? fTplTervalo->LargeurPapier() : 0;
}

int TCustomizedPage::PageHeight()
{
    return fTplTervalo ? fTplTervalo->HauteurPapier() : 0;
}
