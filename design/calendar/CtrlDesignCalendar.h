#pragma once
// The calendar's design step on the design step base: one page of the
// calendar at a time. A page-per-month calendar adds the choice of its grid
// design ("Choose a calendar grid", every month page follows it) and of the
// page background ("Choose a background": a design template of the grid,
// for this page or all pages, or one of the customer's photos), and comes
// back to the overview ("Back to Overview"); a single-page calendar is
// designed here directly and finishes with "Complete Calendar".

#include "design/designbase/CtrlDesignBase.h"
#include "widgets/galleries/Galleries.h"

#include <QCheckBox>

class TTemplateProduct;
class TTemplateTervaloData;
class TTemplateCalendar;

class TCtrlDesignCalendar : public TCtrlDesignBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlDesignCalendar(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlDesignCalendar() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    // Mobile: the top bar's valid button is always there. A page-per-month
    // calendar goes back with it to its overview; a single-page calendar
    // moves on, as "Complete Calendar" does. Elsewhere the step base decides.
    bool HasTopBarBtnValid() override;
    bool TopBarBtnValidClick() override;

    QString getPageLabel(int index) override;
    QString pageFrameStyle() override;
    int pageCount() override;
    TCustomizedPageBase* pageByIndex(int index) override;
    // Raises when index is not a page of the calendar.
    void goToPageIndex(int index) override;
    void goToAskedPageNum() override;
    QSizeF getPageWidthHeight() override;
    // The page keeps a fifteenth of its area free below it.
    void LayoutPageAreaResize() override;
    // Mobile: the background popup of a page-per-month calendar; a
    // single-page calendar goes back to the choice of its design.
    void ButtonChangeLayoutMobileClick() override;
    bool hasCompleteProductButton() override;
    // The grid category is always open to the customer; the background
    // category once a page is selected.
    void setCategoriesButtonEnabledStatus() override;
    TQDRguiOverviewBaseList* createOverviewList(QWidget* parent) override;
    TProductBase* imagesProduct() override;
    void ButtonRemoveAllClick() override;
    void ButtonAutofillClick() override;
    void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override;
    QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) override;

    TTemplateProduct* product();
    bool isMonthly();

    // The grid design: every month page shows its month of the chosen grid.
    void onCalendarGridSelectedChanged(TTemplateCalendar* grid);
    std::vector<TTemplateCalendar*> getCalendarGridList();
    // A background template of the grid, for the page shown or every page.
    void onBgCalendarSelectedChanged(TTemplateTervaloData* background);
    void onBgCalendarSelectedChanged(TTemplateTervaloData* background, bool allPages);
    std::vector<TTemplateTervaloData*> getBgCalendarDataList();
    bool applyToAllPages() const { return fCheckBoxBackgroundAll && fCheckBoxBackgroundAll->isChecked(); }
    // Puts the background's template on a page: its fixed frames reused in
    // order, new ones (holding the drop example) before the grid, extra ones removed.
    void applyBgCalendar(TCustomizedPageBase* page, TTemplateTervaloData* background);
    // The customer's photo as the page's background, just above the template's background.
    void applyBgCalendarPhoto(TCustomizedPageBase* page, TOrderImageBase* picture);
    void ButtonPhotoBackgroundClick();

    QCheckBox* CheckBoxBackgroundAll() const { return fCheckBoxBackgroundAll; }
    TQDRguiCalendarGrid* CtrlCalendarGrid() const { return fCtrlCalendarGrid; }
    TQDRguiCalendarBackground* CtrlBackground() const { return fCtrlBackground; }
    // The background receiver the galleries and the background popup use.
    std::shared_ptr<IQDRguiCalendarBackgroundNotif> backgroundNotif();

private:
    void buildCalendarCategories();

    std::unique_ptr<class TCalendarGalleriesNotif> fGalleryNotif;
    QPointer<TQDRguiCalendarGrid> fCtrlCalendarGrid;
    QPointer<TQDRguiCalendarBackground> fCtrlBackground;
    QPointer<QPushButton> fButtonOptionsCategoryCalendarGrid;
    QPointer<QPushButton> fButtonOptionsCategoryBackground;
    QPointer<QCheckBox> fCheckBoxBackgroundAll;
    QPointer<QPushButton> fButtonPhotoBackground;
};
