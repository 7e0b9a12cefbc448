#pragma once
// The workflow data of the four product workflows, as far as the order model
// reads and changes them: the product each workflow works on. The product
// steps derive from these classes to add their own choices and register
// their class as the one the main window makes (WorkflowDataFactorySet).

#include "order/workflow/WorkflowDataProductBase.h"

#include "foundation/lists/ArcList.h"

#include <memory>

class TTirageProduct;
class TTemplateProduct;
class TAlbumProduct;

class TWorkflowDataProductPrint : public TWorkflowDataProductBase {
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

    TProduct* getCurrentProduct() override;
    bool isUsingImage(TOrderImageBase* img) override;

private:
    TTirageProduct* fCurrent = nullptr;
    std::shared_ptr<IArcList<TTirageProduct*>> fList;
};

class TWorkflowDataProductCard : public TWorkflowDataProductBase {
public:
    explicit TWorkflowDataProductCard(IMainFrame* main);
    ~TWorkflowDataProductCard() override;
    virtual TTemplateProduct* getCurrentCardProduct();
    virtual void setCurrentCardProduct(TTemplateProduct* prod);

    TProduct* getCurrentProduct() override;
    bool isUsingImage(TOrderImageBase* img) override;

private:
    TTemplateProduct* fCurrent = nullptr;
};

class TWorkflowDataProductCalendar : public TWorkflowDataProductBase {
public:
    explicit TWorkflowDataProductCalendar(IMainFrame* main);
    ~TWorkflowDataProductCalendar() override;
    virtual TTemplateProduct* getCurrentCalendarProduct();
    virtual void setCurrentCalendarProduct(TTemplateProduct* prod);

    TProduct* getCurrentProduct() override;
    bool isUsingImage(TOrderImageBase* img) override;

private:
    TTemplateProduct* fCurrent = nullptr;
};

class TWorkflowDataProductAlbum : public TWorkflowDataProductBase {
public:
    explicit TWorkflowDataProductAlbum(IMainFrame* main);
    ~TWorkflowDataProductAlbum() override;
    virtual TAlbumProduct* getCurrentAlbumProduct();
    virtual void setCurrentAlbumProduct(TAlbumProduct* prod);

    TProduct* getCurrentProduct() override;
    bool isUsingImage(TOrderImageBase* img) override;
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
