#pragma once
// The photo book's design step on the design step base. In the home design
// it shows the book as double pages (two linked canvases against the spine,
// one shared set of snap guides); in the mobile design one page at a time.
// Beyond the base it offers the book's page models ("Choose a frame
// template"), backgrounds ("Choose a background", for the page shown or every
// page, or a photo as background), borders for every picture of the page or
// of the book, automatic filling, emptying the pages shown, and adding and
// removing double pages within the shop's page-count limits. The book is
// edited in place in the order; every change marks the order changed.

#include "design/designbase/CtrlDesignBase.h"

#include <QCheckBox>

class AlbumPhotographe2;
class PageModeleQDR;
class TAlbumProduct;
class TBgAlbumData;
class TCtrlDesignAlbum;

// The double-page host: the inherited canvas shows the right page, a second
// one the left page; each is linked to the other and both share one snap
// target. A frame is selected on the canvas that shows its page.
class TPanelDoublePageFrame : public TPanelPageFrame {
    Q_OBJECT
public:
    TPanelDoublePageFrame(TCtrlDesignBase* controller, QWidget* parent);
    TQDRguiCustomizedPage* CanvasLeft() const { return fCtrlCustomizedPageLeft; }
    void SetPages(TCustomizedPageBase* left, TCustomizedPageBase* right);
    void refreshPage() override;
    bool SelectFirstFrame() override;
    bool SelectFirstFrameOnRightPage();
    bool SetCurrentFrame(TCustomizedFrame* frame) override;
    TQDRguiCustomizedPage* pageControlFromPage(TCustomizedPageBase* page) const override;
    std::vector<TQDRguiCustomizedPage*> Canvases() const override;

private:
    TQDRguiCustomizedPage* fCtrlCustomizedPageLeft;
};

// The book's page-count rules, from its shop record and page count.
struct TAlbumPageRules {
    bool rectoVerso = false;
    bool photoFirstPage = false;
    bool frontCustomizable = false;
    int pagesMax = 0;
    int pagesMin = 0;
    int count = 0; // pages in the book's list, covers included

    // The size the shop counts once a double page is added (+1) or removed (-1).
    int countedSizeAfter(int delta) const;
    bool canAdd() const;
    bool canRemove() const;
    bool canAddBefore(int cur) const;
    bool canAddAfter(int cur) const;
    bool canRemoveLeft(int cur) const;
    bool canRemoveRight(int cur) const;
    bool canRemoveCurrent(int cur) const;
};

class TCtrlDesignAlbum : public TCtrlDesignBase {
    Q_OBJECT
public:
    TCtrlDesignAlbum(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlDesignAlbum() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    // Mobile: the top bar's valid button is always there and leads back to
    // the overview; elsewhere the step base decides.
    bool HasTopBarBtnValid() override;
    bool TopBarBtnValidClick() override;

    QString getPageLabel(int index) override;
    QString pageFrameStyle() override;
    int pageCount() override;
    TCustomizedPageBase* pageByIndex(int index) override;
    // Shows the double page of index i (rounded up to the even right page),
    // or in the mobile design that single page; i from -1 to the page count.
    void goToPageIndex(int index) override;
    void goToAskedPageNum() override;
    QSizeF getPageWidthHeight() override;
    bool hasCompleteProductButton() override { return false; }
    TQDRguiOverviewBaseList* createOverviewList(QWidget* parent) override;
    TProductBase* imagesProduct() override;
    bool isDoublePageMode() override;
    TPanelPageFrame* pageFrameCreate(QWidget* parent) override;
    TCustomizedPageBase* getPageSelected() const override;
    TQDRguiCustomizedPage* pageControlFromPage(TCustomizedPageBase* page) const override;
    void OnFrameSelectedChanged(TCustomizedFrame* frame) override;

    void ButtonNextClick() override;
    void ButtonBackClick() override;
    void ButtonRemoveAllClick() override;
    void ButtonAutofillClick() override;
    void ButtonChangeLayoutMobileClick() override;
    void ButtonChangeBackgroundMobileClick() override;
    bool hasPageCommands() override { return true; }
    void ButtonPageAddClick() override;
    void ButtonPageRemoveClick() override;

    // ---- pages
    TAlbumPageRules pageRules();
    void updatePageConfigurationButtons();
    // Adds a double page after the one shown (before it on the last one).
    void ButtonPageConfigurationAddAfterClick();
    // Asks, then removes the double page shown.
    void ButtonPageConfigurationRemoveCurrentClick();
    int CurrentSubPageIndex() const { return fCurrentSubPageIndex; }
    TCustomizedPageBase* leftPage();
    TCustomizedPageBase* rightPage();

    // ---- page models
    std::vector<PageModeleQDR*> getAlbumPageModelList();
    // Asks, then gives the selected page the model, keeping its pictures.
    void onPageModelSelectedChanged(PageModeleQDR* model);

    // ---- backgrounds
    std::vector<TBgAlbumData*> getBgAlbumDataList();
    // Queues the background for the selected page or, with applyToAll read
    // when the change runs, every page; at most one change waits.
    void onBgAlbumSelectedChanged(TBgAlbumData* background, std::function<bool()> applyToAll);
    // Gives the pages the background: one order change and one repaint.
    void applyBgAlbum(const std::vector<TCustomizedPageBase*>& pages, TBgAlbumData* background);
    void applyBgPhotoAlbum(const std::vector<TCustomizedPageBase*>& pages, TOrderImageBase* picture);
    void ButtonPhotoBackgroundClick();
    QCheckBox* CheckBoxBackgroundAll() const { return fCheckBoxBackgroundAll; }
    QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) override;
    void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override;

    // ---- borders
    std::vector<TCustomizedFrame*> borderTargets() override;
    QCheckBox* CheckBoxBorderAllInPage() const { return fCheckBoxBorderAllInPage; }
    QCheckBox* CheckBoxBorderAllInAlbum() const { return fCheckBoxBorderAllInAlbum; }
    // A scope box was checked: the selected frame's border goes to the frames in scope.
    void borderScopeChecked();

protected:
    void initBorderEffectsOptionsBeforeClipart(QVBoxLayout* border) override;

private:
    TAlbumProduct* book() const;
    std::vector<TCustomizedPageBase*> customizablePages();
    void showSpread();
    void closeFrameTemplatePopup();

    int fCurrentSubPageIndex = 0;
    bool fSelecting = false;
    IThreadTaskPtr fOpAddTask;
    std::unique_ptr<class TDesignAlbumGalleryNotif> fGalleryNotif;
    std::weak_ptr<IMainPopupController> fPopupFrameTemplate;
    QPointer<QCheckBox> fCheckBoxBorderAllInPage;
    QPointer<QCheckBox> fCheckBoxBorderAllInAlbum;
    QPointer<QCheckBox> fCheckBoxBackgroundAll;
    QPointer<QPushButton> fButtonPhotoBackground;
    QPointer<QPushButton> fButtonOptionsCategoryPageModel;
    QPointer<QPushButton> fButtonOptionsCategoryBackground;
    QPointer<TQDRguiPageModel> fCtrlPageModel;
    QPointer<TQDRguiAlbumBackground> fCtrlBackground;
};
