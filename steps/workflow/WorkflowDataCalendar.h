#pragma once
// The calendar being made: the kind (a page per month, or one page for the
// year), the shop's calendar products and templates of that kind in the
// current language, the current calendar with its grid design and start
// month, and the preview calendars of the size tiles. The month grids of a
// page-per-month calendar follow its start month: page 1 holds no grid,
// page n the month start + n - 2.
//
// The object the main window makes under the order's
// TWorkflowDataProductCalendar key. Main thread only.

#include "foundation/lists/ArcList.h"
#include "order/workflow/WorkflowDataProducts.h"

#include <QString>
#include <memory>

class QDRtemplateTervalo2;
class Tarif2;
class Tirage2;
class TTemplateCalendar;
class TTemplateTervaloData;
class TTemplatesInfo;

enum class TCalendarType { ct_month, ct_year };

// Adds to the first page of product a picture frame of half the page's size,
// centred, holding the drop example.
void addFrameUserIfNeededOn(IMainFrame* main, TTemplateProduct* product);

class TWorkflowDataProductCalendarImpl : public TWorkflowDataProductCalendar {
public:
    explicit TWorkflowDataProductCalendarImpl(IMainFrame* main);
    ~TWorkflowDataProductCalendarImpl() override;

    TCalendarType getCalType() const { return fCalType; }
    void setCalType(TCalendarType kind);
    void checkLang();
    // The template context of a kind: -2 page per month, -3 single page.
    static int contextOf(TCalendarType kind);

    std::shared_ptr<IArcList<TTemplateTervaloData*>> getCalendarTemplateTervaloDataList();
    int annualCalendarProductCount();
    int monthlyCalendarProductCount();
    int allCalendarProductCount();
    std::shared_ptr<IArcList<Tirage2*>> getCalendarProductList();
    std::shared_ptr<IArcList<Tirage2*>> getAllCalendarProductList();
    Tirage2* getCalendarProductFromTemplateTervaloData(TTemplateTervaloData* tpl);
    TTemplateCalendar* getCalendarGrid(TTemplateTervaloData* tpl);
    // month clamped so that twelve months of the grid fit (the first month wins).
    static int adaptBeginDateToCalendarGrid(const TTemplateCalendar* grid, int month);

    Tarif2* getMinimumPrice(const Tirage2* product);

    void setCurrentCalendarProduct(TTemplateProduct* prod) override;
    TTemplateCalendar* getCurrentCalendarGrid();
    void setCurrentCalendarGrid(TTemplateCalendar* grid) { fCurrentCalendarGrid = grid; }
    std::shared_ptr<IArcList<TTemplateTervaloData*>> getCurrentCalendarBackgrounds();
    int getAskedPageNum();
    void setAskedPageNum(int num) { fAskedPageNum = num; }
    void addFrameUserIfNeeded();
    void loadInfo();
    // Gives every page of a page-per-month calendar its month's grid.
    void UpdateAllFramesGrids();

    // A preview calendar of a size tile (not added to the order).
    std::unique_ptr<TTemplateProduct> getPreview(Tirage2* product, TTemplateTervaloData* tpl);
    bool completePreview(TTemplateProduct* preview, TTemplateTervaloData* tpl);

    // TWorkflowDataProductBase.
    void getMinPrice(TProductPrice& price) override;
    bool hasMinMaxPhotos() override { return true; }
    int getMinPhotos() override;
    int getMaxPhotos() override { return 0; }
    void autofillUserFramesToCheck() override;
    void UpdatePages() override;
    // One strip item per page (the overview strips).
    void UpdateControlList(QObject* list) override;

    std::shared_ptr<TTemplatesInfo> templatesInfo();

private:
    void previewFill(TTemplateProduct* preview);

    TCalendarType fCalType = TCalendarType::ct_month;
    std::shared_ptr<IArcList<Tirage2*>> fCalProductList;
    std::shared_ptr<IArcList<Tirage2*>> fCalAllProductList;
    std::shared_ptr<IArcList<TTemplateTervaloData*>> fCalTemplateTervaloDataList;
    TTemplateCalendar* fCurrentCalendarGrid = nullptr;
    int fAskedPageNum = 0;
    int fAnnualCalendarProductCount = -1;
    int fMonthlyCalendarProductCount = -1;
    QString fLangForCache;
    int fLoadInfoDisable = 0;
};
