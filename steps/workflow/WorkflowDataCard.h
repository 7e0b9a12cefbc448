#pragma once
// The card and designer-print workflows, which share one object and differ
// by its mode: the theme, the size, the catalogue product and the card or
// designer print being made. It turns the shop's templates into the theme
// list, the products offered for a theme, the templates of the background
// step and their preview pages, the cliparts and clipart borders of the
// design step, and the lowest prices of the home tiles and the cart.
//
// Theme ids are template types: 1 to 100 are card themes (1 itself is the
// calendars' and offers no card), above 100 designer-print themes; 107 is a
// collage, whose previews are not filled.
//
// The object the main window makes under the order's
// TWorkflowDataProductCard key. Main thread only.

#include "foundation/lists/ArcList.h"
#include "order/products/TemplateProduct.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "widgets/galleries/Galleries.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class Tarif2;
class Tirage2;
class TClipartFrame;
class TTemplateTervaloData;
class TTemplatesInfo;

class TWorkflowDataProductCardImpl : public TWorkflowDataProductCard {
public:
    using TTemplateType = TTemplateProduct::TTemplateType;

    explicit TWorkflowDataProductCardImpl(IMainFrame* main);
    ~TWorkflowDataProductCardImpl() override;

    TTemplateType getMode() const { return fMode; }
    void setMode(TTemplateType mode) { fMode = mode; }
    void checkLang();
    QList<int> getCardThemeList();
    bool hasCards();
    bool hasDesignerPrints();
    int getCardTheme() const { return fCardTheme; }
    void setCardTheme(int id);
    std::shared_ptr<IArcList<TTemplateTervaloData*>> getCardTemplateTervaloDataList();
    std::shared_ptr<IArcList<Tirage2*>> getCardProductList();
    std::shared_ptr<IArcList<Tirage2*>> getCardProductListForTheme();
    std::shared_ptr<IArcList<Tirage2*>> getDesignerPrintProductList();
    Tirage2* getCardProductFromTemplateTervaloData(TTemplateTervaloData* tpl);
    void setCardProduct(Tirage2* product) { fCardProduct = product; }
    Tirage2* getCardProduct() const { return fCardProduct; }
    void setFilterWidth(int value) { fFilterWidth = value; }
    void setFilterHeight(int value) { fFilterHeight = value; }

    // Cliparts and clipart borders of the design step, from the shop's
    // decoration list; reverse order of the file.
    const std::vector<std::unique_ptr<TClipartObj>>& getClipartList();
    const std::vector<std::unique_ptr<TClipartFrame>>& getClipartFrameList();

    Tarif2* getMinimumPrice(const Tirage2* product);
    void getMinPrice(TTemplateType mode, TProductPrice& price);

    void setCurrentCardProduct(TTemplateProduct* prod) override;
    void loadInfo();
    void addFrameUserIfNeeded();
    int getAskedPageNum();
    void setAskedPageNum(int num) { fAskedPageNum = num; }

    // A preview card of a background tile (not added to the order).
    std::unique_ptr<TTemplateProduct> getPreview(Tirage2* product, TTemplateTervaloData* tpl);
    bool completePreview(TTemplateProduct* preview, TTemplateTervaloData* tpl);

    // TWorkflowDataProductBase.
    void getMinPrice(TProductPrice& price) override;
    bool hasMinMaxPhotos() override { return true; }
    int getMinPhotos() override;
    int getMaxPhotos() override { return 0; }
    void autofillUserFramesToCheck() override;
    // One strip item per page (the overview strips).
    void UpdateControlList(QObject* list) override;

    std::shared_ptr<TTemplatesInfo> templatesInfo();

private:
    // The template products (no monthly calendars) that have a template of
    // a type accepted by keep, one per template kind.
    std::shared_ptr<IArcList<Tirage2*>> productsWithTemplates(bool (*keep)(int type, int theme));
    void previewFill(TTemplateProduct* preview, TTemplateTervaloData* tpl);

    int fCardTheme = 0;
    TTemplateType fMode = TTemplateProduct::ClassicTemplate;
    Tirage2* fCardProduct = nullptr;
    int fFilterWidth = 0;
    int fFilterHeight = 0;
    QString fLangForCache;
    std::unique_ptr<QList<int>> fCardThemeList;
    std::shared_ptr<IArcList<Tirage2*>> fCardProductList;
    std::shared_ptr<IArcList<Tirage2*>> fCardProductListForTheme;
    std::shared_ptr<IArcList<Tirage2*>> fDesignerPrintProductList;
    std::shared_ptr<IArcList<TTemplateTervaloData*>> fCardTemplateTervaloDataList;
    std::unique_ptr<std::vector<std::unique_ptr<TClipartObj>>> fClipartList;
    std::unique_ptr<std::vector<std::unique_ptr<TClipartFrame>>> fClipartFrameList;
    int fAskedPageNum = 0;
};
