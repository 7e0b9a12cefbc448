#include "design/album/CtrlDesignAlbum.h"

#include "design/overview/OverviewAlbum.h"
#include "foundation/lang/LangTexts.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/AlbumProduct.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

void TCtrlDesignAlbum::OnOpen(IMainFrame* mainFrame)
{
    TCtrlDesignBase::OnOpen(mainFrame);
    if (fButtonCompleteProduct) {
        fButtonCompleteProduct->setText(ltxtBackToOverview.Text());
        fButtonCompleteProduct->setVisible(true);
    }
}

void TCtrlDesignAlbum::OnGetTopBarTitle(QString& text)
{
    text = ltxtEditBookPage.Text();
}

TAlbumProduct* TCtrlDesignAlbum::book()
{
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    return album ? album->getCurrentAlbumProduct() : nullptr;
}

int TCtrlDesignAlbum::pageCount()
{
    TAlbumProduct* b = book();
    return b && b->GetPagesList() ? b->GetPagesList()->Count() : 0;
}

TCustomizedPageBase* TCtrlDesignAlbum::pageByIndex(int index)
{
    TAlbumProduct* b = book();
    if (!b || index < 0 || index >= pageCount())
        return nullptr;
    return b->GetPagesList()->GetItem(index);
}

QString TCtrlDesignAlbum::getPageLabel(int index)
{
    TCustomizedPageBase* page = pageByIndex(index);
    return page ? page->PageShortLabel() : QString();
}

void TCtrlDesignAlbum::goToAskedPageNum()
{
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    const int asked = album ? album->getAskedPageNum() : 0;
    goToPageNumber(asked > 0 ? asked : 1);
}

QSizeF TCtrlDesignAlbum::getPageWidthHeight()
{
    TCustomizedPageBase* page = pageByIndex(fCurrentPageIndex);
    return page ? QSizeF(page->PageWidth(), page->PageHeight()) : QSizeF();
}

TQDRguiOverviewBaseList* TCtrlDesignAlbum::createOverviewList(QWidget* parent)
{
    return new TQDRguiOverviewAlbumList(parent, fMain);
}

TProductBase* TCtrlDesignAlbum::imagesProduct()
{
    return book();
}
