/*
 * Keeps one current product for each of the four workflows and answers the base class's questions
 * from it. Each setter stores a plain pointer, which is not deleted here, and then calls
 * onCurrentProductChanged. The print workflow also gathers its products in a list, and the album
 * one hands out page counts kept in protected fields.
 */
#include "order/workflow/WorkflowDataProducts.h"

#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"

TWorkflowDataProductPrint::TWorkflowDataProductPrint(IMainFrame* main) : TWorkflowDataProductBase(main) {}

TWorkflowDataProductPrint::~TWorkflowDataProductPrint() = default;

TTirageProduct* TWorkflowDataProductPrint::getCurrentPrintProduct()
{
    return fCurrent;
}

std::shared_ptr<IArcList<TTirageProduct*>> TWorkflowDataProductPrint::getCurrentPrintProductList()
{
    if (!fList)
        fList = TArcList<TTirageProduct*>::Create();
    return fList;
}

bool TWorkflowDataProductPrint::hasCurrentPrintProduct(TTirageProduct* prod)
{
    // Without this check, nothing would equal an unset fCurrent and count as a current product.
    if (!prod)
        return false;
    // Reads fList directly, as the getter would create the list just to answer a question.
    return prod == fCurrent || (fList && fList->Contains(prod));
}

void TWorkflowDataProductPrint::setCurrentPrintProduct(TTirageProduct* prod)
{
    fCurrent = prod;
    // Earlier products stay listed: after setting A, then B, then nothing, fCurrent is null but
    // hasCurrentPrintProduct still answers true for A and B.
    if (prod && !getCurrentPrintProductList()->Contains(prod))
        getCurrentPrintProductList()->Add(prod);
    // Comes last, so that an override asking for the current product or the list already sees the
    // new state.
    onCurrentProductChanged();
}

TProduct* TWorkflowDataProductPrint::getCurrentProduct()
{
    return fCurrent;
}

bool TWorkflowDataProductPrint::isUsingImage(TOrderImageBase* img)
{
    // The print product answers for itself, whereas the other three workflows search the frames of
    // their pages.
    return fCurrent && fCurrent->IsImageUsed(img);
}

TWorkflowDataProductCard::TWorkflowDataProductCard(IMainFrame* main) : TWorkflowDataProductBase(main) {}

TWorkflowDataProductCard::~TWorkflowDataProductCard() = default;

TTemplateProduct* TWorkflowDataProductCard::getCurrentCardProduct()
{
    return fCurrent;
}

void TWorkflowDataProductCard::setCurrentCardProduct(TTemplateProduct* prod)
{
    fCurrent = prod;
    onCurrentProductChanged();
}

TProduct* TWorkflowDataProductCard::getCurrentProduct()
{
    return fCurrent;
}

bool TWorkflowDataProductCard::isUsingImage(TOrderImageBase* img)
{
    return pagesUseImage(fCurrent, img);
}

TWorkflowDataProductCalendar::TWorkflowDataProductCalendar(IMainFrame* main) : TWorkflowDataProductBase(main) {}

TWorkflowDataProductCalendar::~TWorkflowDataProductCalendar() = default;

TTemplateProduct* TWorkflowDataProductCalendar::getCurrentCalendarProduct()
{
    return fCurrent;
}

void TWorkflowDataProductCalendar::setCurrentCalendarProduct(TTemplateProduct* prod)
{
    fCurrent = prod;
    onCurrentProductChanged();
}

TProduct* TWorkflowDataProductCalendar::getCurrentProduct()
{
    return fCurrent;
}

bool TWorkflowDataProductCalendar::isUsingImage(TOrderImageBase* img)
{
    return pagesUseImage(fCurrent, img);
}

TWorkflowDataProductAlbum::TWorkflowDataProductAlbum(IMainFrame* main) : TWorkflowDataProductBase(main) {}

TWorkflowDataProductAlbum::~TWorkflowDataProductAlbum() = default;

TAlbumProduct* TWorkflowDataProductAlbum::getCurrentAlbumProduct()
{
    return fCurrent;
}

void TWorkflowDataProductAlbum::setCurrentAlbumProduct(TAlbumProduct* prod)
{
    fCurrent = prod;
    onCurrentProductChanged();
}

TProduct* TWorkflowDataProductAlbum::getCurrentProduct()
{
    return fCurrent;
}

bool TWorkflowDataProductAlbum::isUsingImage(TOrderImageBase* img)
{
    return pagesUseImage(fCurrent, img);
}

int TWorkflowDataProductAlbum::GetNbPagesForBuid()
{
    // Nothing in this class writes the three page values: they stay 0, false and 0 until a derived
    // class sets them, and a change of product leaves them alone.
    return fNbPagesForBuild;
}

bool TWorkflowDataProductAlbum::nbPagesForBuildOk()
{
    return fNbPagesForBuildOk;
}

int TWorkflowDataProductAlbum::nbPagesMin()
{
    return fNbPagesMin;
}
