#pragma once
// The workflow data of the four product workflows, as far as the order model
// reads and changes them: the product each workflow works on. The steps
// derive from these classes to add their own choices.

#include "order/workflow/WorkflowData.h"

#include "foundation/lists/ArcList.h"

#include <memory>

class TTirageProduct;
class TTemplateProduct;
class TAlbumProduct;

class TWorkflowDataProductPrint : public TWorkflowData {
public:
    explicit TWorkflowDataProductPrint(IMainFrame* main);
    ~TWorkflowDataProductPrint() override;

    // The print product the print workflow works on, or nothing.
    virtual TTirageProduct* getCurrentPrintProduct();
    // The print products of the print workflow; made empty on first use.
    virtual std::shared_ptr<IArcList<TTirageProduct*>> getCurrentPrintProductList();
    // prod is the current print product or in the list of current ones.
    virtual bool hasCurrentPrintProduct(TTirageProduct* prod);
    // Makes prod current and adds it to the list when not there; nothing
    // clears only the current product.
    virtual void setCurrentPrintProduct(TTirageProduct* prod);

private:
    TTirageProduct* fCurrent = nullptr;
    std::shared_ptr<IArcList<TTirageProduct*>> fList;
};

class TWorkflowDataProductCard : public TWorkflowData {
public:
    explicit TWorkflowDataProductCard(IMainFrame* main);
    ~TWorkflowDataProductCard() override;
    virtual TTemplateProduct* getCurrentCardProduct();
    virtual void setCurrentCardProduct(TTemplateProduct* prod);

private:
    TTemplateProduct* fCurrent = nullptr;
};

class TWorkflowDataProductCalendar : public TWorkflowData {
public:
    explicit TWorkflowDataProductCalendar(IMainFrame* main);
    ~TWorkflowDataProductCalendar() override;
    virtual TTemplateProduct* getCurrentCalendarProduct();
    virtual void setCurrentCalendarProduct(TTemplateProduct* prod);

private:
    TTemplateProduct* fCurrent = nullptr;
};

class TWorkflowDataProductAlbum : public TWorkflowData {
public:
    explicit TWorkflowDataProductAlbum(IMainFrame* main);
    ~TWorkflowDataProductAlbum() override;
    virtual TAlbumProduct* getCurrentAlbumProduct();
    virtual void setCurrentAlbumProduct(TAlbumProduct* prod);
    // The page count chosen for building, whether it is settled, and the
    // chosen photo-book product's minimum.
    virtual int GetNbPagesForBuid();
    virtual bool nbPagesForBuildOk();
    virtual int nbPagesMin();

protected:
    int fNbPagesForBuild = 0;
    bool fNbPagesForBuildOk = false;
    int fNbPagesMin = 0;

private:
    TAlbumProduct* fCurrent = nullptr;
};
