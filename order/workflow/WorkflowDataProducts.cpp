#include "order/workflow/WorkflowDataProducts.h"

TWorkflowDataProductPrint::TWorkflowDataProductPrint(IMainFrame* main) : TWorkflowData(main) {}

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
    if (!prod)
        return false;
    return prod == fCurrent || (fList && fList->Contains(prod));
}

void TWorkflowDataProductPrint::setCurrentPrintProduct(TTirageProduct* prod)
{
    fCurrent = prod;
    if (prod && !getCurrentPrintProductList()->Contains(prod))
        getCurrentPrintProductList()->Add(prod);
}

TWorkflowDataProductCard::TWorkflowDataProductCard(IMainFrame* main) : TWorkflowData(main) {}

TWorkflowDataProductCard::~TWorkflowDataProductCard() = default;

TTemplateProduct* TWorkflowDataProductCard::getCurrentCardProduct()
{
    return fCurrent;
}

void TWorkflowDataProductCard::setCurrentCardProduct(TTemplateProduct* prod)
{
    fCurrent = prod;
}

TWorkflowDataProductCalendar::TWorkflowDataProductCalendar(IMainFrame* main) : TWorkflowData(main) {}

TWorkflowDataProductCalendar::~TWorkflowDataProductCalendar() = default;

TTemplateProduct* TWorkflowDataProductCalendar::getCurrentCalendarProduct()
{
    return fCurrent;
}

void TWorkflowDataProductCalendar::setCurrentCalendarProduct(TTemplateProduct* prod)
{
    fCurrent = prod;
}

TWorkflowDataProductAlbum::TWorkflowDataProductAlbum(IMainFrame* main) : TWorkflowData(main) {}

TWorkflowDataProductAlbum::~TWorkflowDataProductAlbum() = default;

TAlbumProduct* TWorkflowDataProductAlbum::getCurrentAlbumProduct()
{
    return fCurrent;
}

void TWorkflowDataProductAlbum::setCurrentAlbumProduct(TAlbumProduct* prod)
{
    fCurrent = prod;
}

int TWorkflowDataProductAlbum::GetNbPagesForBuid()
{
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
