#pragma once
// The base of every design step (photo book, calendar, card, designer
// print): one page on the page canvas inside its host panel, the product's
// pages as a strip along the bottom that chooses the page shown, the
// product's pictures in a picture list on the left, and a right-hand column
// of tools in categories (frame and photo tools, border effects, text
// effects). A tap on a picture fills the selected frame; the picture editor
// and the picture jump popup open on the selected frame.
//
// The step builds its controls in its tab item when it opens and frees them
// when it closes. Every tool writes into the order at once and marks it
// changed through the canvas; there is no undo here. The concrete steps give
// the pages (by index), their labels and sizes, and whether the step ends
// with a complete-product button. Main thread only.

#include "design/canvas/QDRguiCustomizedPageNotif.h"
#include "design/jump/CtrlPopupImageJump.h"
#include "design/popups/CtrlPopupEditText.h"
#include "interfaces/main/CtrlImageEditor.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/palette/ColorPalette.h"
#include "steps/overview/OverviewList.h"
#include "widgets/galleries/Galleries.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class TColorPalette;
class TCtrlDesignBase;
class TCustomizedFrame;
class TCustomizedPageBase;
class TKDguiVarSizeListViewImgDesignSel;
class TQDRguiCustomizedPage;

// The host panel of the canvas: it makes the canvas with the step as its
// notifier and its snap guides, and forwards the page and selection.
class TPanelPageFrame : public QWidget {
    Q_OBJECT
public:
    TPanelPageFrame(TCtrlDesignBase* controller, QWidget* parent);
    TQDRguiCustomizedPage* Canvas() const { return fCtrlCustomizedPage; }
    void SetCurrentPage(TCustomizedPageBase* page);
    TCustomizedPageBase* GetCurrentPage() const;
    virtual void refreshPage();
    virtual bool SelectFirstFrame();
    // False when the frame is on another page.
    virtual bool SetCurrentFrame(TCustomizedFrame* frame);
    virtual TQDRguiCustomizedPage* pageControlFromPage(TCustomizedPageBase* page) const;
    // Every canvas of the panel (one here).
    virtual std::vector<TQDRguiCustomizedPage*> Canvases() const { return {fCtrlCustomizedPage}; }

protected:
    TCtrlDesignBase* fController;
    TQDRguiCustomizedPage* fCtrlCustomizedPage;
};

class TCtrlDesignBase : public TCtrlStepBase,
                        public IQDRguiCustomizedPageNotif,
                        public ICtrlImageEditor,
                        public ICtrlPopupImageJumpNotif,
                        public ICtrlPopupEditTextNotif,
                        public IOverviewListItemNotif {
    Q_OBJECT
public:
    // The photo zoom steps (single precision, as stored in the edit log).
    static constexpr float kZoomIn = 1.05f;
    static constexpr float kZoomOut = 0.952381f;
    static constexpr int kBlinkTicks = 7;
    static constexpr int kBlinkMs = 200;
    static constexpr quint32 kBlinkColor = 0xFFFFA500u;
    // The step's blocks are drawn for a step 800 wide (plus 5).
    static constexpr double kBlocksDesignWidth = 800;
    static constexpr double kRightColumnDesignHeight = 800;
    static constexpr int kRightColumnWidth = 250;
    // The overview bar's design height, in the home and in the mobile design.
    static constexpr int kOverviewNavHeight = 80;
    static constexpr int kOverviewNavHeightMobile = 90;

    TCtrlDesignBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlDesignBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    // The factor of one block on a step stepWidth wide: the smallest of 1,
    // (stepWidth - 5) / 800 when that is narrower, and heightLimit /
    // blockHeight when the block is higher than its limit.
    static double blockScale(double stepWidth, double heightLimit, double blockHeight);

    // ---- what the concrete steps give
    virtual QString getPageLabel(int index) = 0;
    virtual QString pageFrameStyle() = 0;
    virtual int pageCount() = 0;
    virtual TCustomizedPageBase* pageByIndex(int index) = 0;
    virtual void goToPageIndex(int index);
    virtual void goToAskedPageNum() = 0;
    virtual QSizeF getPageWidthHeight() = 0;
    virtual bool hasCompleteProductButton() = 0;
    // The strip of the product's pages.
    virtual TQDRguiOverviewBaseList* createOverviewList(QWidget* parent) = 0;
    // The product whose pictures the picture list shows.
    virtual class TProductBase* imagesProduct() = 0;
    virtual bool isDoublePageMode() { return false; }
    // The host panel of the page canvas (a step may show two pages).
    virtual TPanelPageFrame* pageFrameCreate(QWidget* parent);
    // The page area (canvas and paging bar) changed size; a step may keep
    // some room free under it.
    virtual void LayoutPageAreaResize() {}
    QWidget* LayoutPageArea() const { return fLayoutPageArea; }

    // ---- navigation
    void goToPageNumber(int number) { goToPageIndex(number - 1); }
    TCustomizedPageBase* pageByNumber(int number) { return pageByIndex(number - 1); }
    int CurrentPageIndex() const { return fCurrentPageIndex; }
    virtual void ButtonNextClick();
    virtual void ButtonBackClick();
    virtual void ButtonCompleteClick();
    // The mobile design shows no right column and so no complete button: a
    // step that offers the top bar's valid button there in its place leaves
    // through this when it leads back to the previous step (the overview
    // the page was opened from). The text being typed is kept first.
    // Answers handled.
    bool topBarBtnValidGoBack();
    bool isMobileDesign() { return fMain && fMain->QDRdesign() == qdrd_mobile; }
    virtual void ButtonRemoveAllClick();
    virtual void ButtonAutofillClick();

    // ---- tools on the selected frame
    TCustomizedFrame* getFrameSelected() const override { return fFrameSelected; }
    virtual TCustomizedPageBase* getPageSelected() const;
    TQDRguiCustomizedPage* getPageControlSelected() const override;
    virtual TQDRguiCustomizedPage* pageControlFromPage(TCustomizedPageBase* page) const;
    void setFrameSelected(TCustomizedFrame* frame);
    // Called before a frame is taken off its page: it is no longer selected.
    void onFrameDelete(TCustomizedFrame* frame);
    void frameRotate(float degrees);
    void photoRotate(float degrees);
    void photoZoom(bool in);
    void ButtonFrameDeleteClick();
    void ButtonFrameDeleteClick(const std::shared_ptr<IMainPopupController>& popupToClose) override;
    void ButtonFrameForegroundClick();
    void ButtonEditImageClick();
    void ButtonSwapImagesClick();
    bool canEditBorder() const;
    virtual bool canAddText();
    virtual bool canAddFrame();
    void SpinBoxBorderThicknessChange(int thickness);
    void ComboColorBoxBorderChange(quint32 color);
    // The frames a border change goes to: the selected frame (a step may
    // widen it to a page or the whole product).
    virtual std::vector<TCustomizedFrame*> borderTargets();
    // Writes a border thickness or colour into one frame, without the
    // screen's follow-up (see bordersChanged).
    void setBorderThickness(TCustomizedFrame* frame, int thickness);
    void setBorderColor(TCustomizedFrame* frame, quint32 color);
    // One order change and one repaint for the frames whose border changed.
    void bordersChanged(const std::vector<TCustomizedFrame*>& frames);
    void ButtonAddTextClick();
    void ButtonAddFrameClick();
    // Text effects; each acts on the selected text frame. The text popup
    // drives the same handlers.
    void ComboBoxFontFamilyChange(const QString& family) override;
    void SpinBoxFontSizeChange(double mm) override;
    void ComboColorBoxFontColorChange(quint32 color) override;
    void ComboColorBoxFontBackgroundColorChange(quint32 color) override;
    void ButtonFontBoldClick() override;
    void ButtonFontItalicClick() override;
    void ButtonFontUnderlineClick() override;
    void ButtonFontPositionLeftClick() override;
    void ButtonFontPositionCenterClick() override;
    void ButtonFontPositionRightClick() override;
    void setTextSettingButtonPressing(QPushButton* button, bool pressed) override;
    // The text popup on the selected text frame.
    void openEditTextPopup();

    // ---- cliparts
    // The shop's cliparts (from the card workflow data, which loads them once).
    virtual std::vector<IClipart*> getClipartImageList();
    // Adds the clipart to the selected page; a user error without one.
    void addImgIntoCustomizedPage(IClipart* clipart);
    void openClipartPopup();
    // The step seen as the clipart galleries' notifier (it lives as long as the step).
    std::shared_ptr<IQDRguiClipartNotif> clipartNotif();

    // ---- mobile rows and page commands
    virtual void ButtonChangeLayoutMobileClick();
    virtual void ButtonChangeBackgroundMobileClick();
    void ButtonMoreMobileClick();
    // Whether the step adds and removes pages ("Add Page", "Remove Page").
    virtual bool hasPageCommands() { return false; }
    virtual void ButtonPageAddClick();
    virtual void ButtonPageRemoveClick();
    // Opens a tool category (nullptr: the frame tools); byClick: the
    // customer's click, which closes an open category and may add a text.
    void categoryClick(QPushButton* category, bool byClick = false);
    QPushButton* CurrentOptionCategory() const { return fCurrentOptionCategory; }

    // ---- pictures
    // A tap on a picture of the list.
    void ImageChoose(TOrderImageBase* img);
    bool hintBlinking() const { return fTimerGuiEffect.isActive(); }
    int hintTicksLeft() const { return fTimerGuiEffectCount; }
    QColor hintColor() const;
    void onGuiEffectTick();
    TCustomizedFrame* nextCustomizableFrame(TCustomizedFrame* from);
    TCustomizedFrame* previousCustomizableFrame(TCustomizedFrame* from);

    // ---- change propagation
    void frameAndOrderChanged(TCustomizedFrame* frame);
    void pageAndOrderChanged(TCustomizedPageBase* page);
    void refreshPage();
    void refreshPageAndOverview();
    void refreshFrame() override;
    void refreshTextFrame();
    // A step with categories of its own enables them after the base's.
    virtual void setCategoriesButtonEnabledStatus();

    // ---- IQDRguiCustomizedPageNotif
    IMainFrame* mainFrame() override { return fMain; }
    TThreadTaskQueueBase* bitmapTaskQueue() override;
    void OnFrameSelectedChanged(TCustomizedFrame* frame) override;
    void OnFrameSelectedDeleted() override;
    void replaceFrameSelectedByMemo() override;
    void SaveTextChanges(TCustomizedFrame* frame) override;
    void OnPageInvalidated(TCustomizedPageBase* page) override;
    void effectFramingCorrect() override;
    void imageEffectsChanged() override;
    void imageZoomChanged() override;
    void popupEditFrameSelected(TQDRguiCustomizedPage* canvas, TCustomizedFrame* frame) override;
    void PageScrollLock(TQDRguiCustomizedPage* canvas) override {}
    void PageScrollUnlock(TQDRguiCustomizedPage* canvas) override {}
    void OnSwapFrameSelectedChanged(TQDRguiCustomizedPage* canvas, bool started) override;

    // ---- ICtrlImageEditor
    QWidget* ImageEditorPanel() override;
    TImageWithEffects* getCurrentImageData() override;
    void setCurrentImageData(TImageWithEffects* item) override;
    TOrderImageBase* getCurrentOrderImg() override;
    void currentImageDataChanged() override;
    void currentImageDataDestroyed() override;
    void currentImageSizeChanged() override;
    void currentImageQtyChanged() override {}
    void goNextImageData() override;
    void goPreviousImageData() override;
    bool hasNextImageData() override;
    bool hasPreviousImageData() override;
    bool IsImageEditorForPrints() override { return false; }

    // ---- ICtrlPopupImageJumpNotif
    void OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override;
    QString OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op) override;
    void ButtonImagesJumpClick();
    void openImageJump(TCtrlPopupImageJumpOp op);

    // ---- IOverviewListItemNotif: a page of the strip was touched.
    void OnOverviewItemClick() override;

    // ---- parts, for the concrete steps and the tests
    TPanelPageFrame* PanelPageFrame() const { return fPanelPageFrame; }
    TQDRguiOverviewBaseList* OverviewCtrl() const { return fOverviewCtrl; }
    TKDguiVarSizeListViewImgDesignSel* ListViewImages() const { return fListViewImages; }
    QLabel* TextDragDropInfo() const { return fTextDragDropInfo; }
    QLabel* TextPagging() const { return fTextPagging; }
    QPlainTextEdit* MemoText() const { return fMemoText; }
    QSpinBox* SpinBoxBorderThickness() const { return fSpinBoxBorderThickness; }
    TColorPalette* ComboColorBoxBorder() const { return fComboColorBoxBorder; }
    QDoubleSpinBox* SpinBoxFontSize() const { return fSpinBoxFontSize; }
    QWidget* findPart(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The options column, where a step's category panels live.
    QWidget* LayoutOptionsList() const { return fLayoutOptionsList; }
    // The page under the canvas was chosen: shows it and marks the strip.
    void showPageIndex(int index);
    // Marks the page's double page or page in the strip and scrolls it into view.
    void overviewMarkPage(TCustomizedPageBase* page);
    void frameToolsRefresh();
    void borderToolsRefresh();
    void textToolsRefresh();
    void memoHide();
    void pagingRefresh();
    void refreshMobileButtonPosition();
    // Scales each visible block of the step uniformly to the step's size.
    void blocksScale();
    // Adds a category button (checkable, in the categories column) with its
    // tool panel; the panel shows while the category is open.
    QPushButton* addOptionCategory(const QString& name, const QString& caption, QWidget* panel);
    QWidget* optionsList() const { return fLayoutOptionsList; }
    // Border options a step puts above the border colour (none here).
    virtual void initBorderEffectsOptionsBeforeClipart(QVBoxLayout* border) {}
    void overviewRepaintQueue();

    int fCurrentPageIndex = 0;
    TCustomizedFrame* fFrameSelected = nullptr;
    bool fBorderChangePaused = false;
    bool fSwapPending = false;
    int fTimerGuiEffectCount = 0;
    QTimer fTimerGuiEffect;
    IThreadTaskPtr fTaskOverviewRepaint;

    QPointer<QWidget> fRoot;
    QPointer<TPanelPageFrame> fPanelPageFrame;
    QPointer<QWidget> fLayoutPageArea;
    QPointer<TQDRguiOverviewBaseList> fOverviewCtrl;
    QPointer<QScrollArea> fHorzScrollBoxOverview;
    QPointer<TKDguiVarSizeListViewImgDesignSel> fListViewImages;
    QPointer<QScrollArea> fImagesBox;
    QPointer<QWidget> fLayoutImages;
    QPointer<QWidget> fPanelRightColumn;
    QPointer<QWidget> fLayoutProductOptionsMobile;
    QPointer<QLabel> fTextDragDropInfo;
    QPointer<QLabel> fTextPagging;
    QPointer<QPushButton> fButtonNext;
    QPointer<QPushButton> fButtonBack;
    QPointer<QPushButton> fButtonCompleteProduct;
    QPointer<QPushButton> fCurrentOptionCategory;
    QPointer<QPushButton> fButtonOptionsCategoryBorder;
    QPointer<QPushButton> fButtonOptionsCategoryText;
    QPointer<QWidget> fPanelFrameTools;
    QPointer<QWidget> fPanelBorderTools;
    QPointer<QWidget> fPanelTextTools;
    QPointer<QSpinBox> fSpinBoxBorderThickness;
    QPointer<TColorPalette> fComboColorBoxBorder;
    QPointer<QComboBox> fComboBoxFontFamily;
    QPointer<QDoubleSpinBox> fSpinBoxFontSize;
    QPointer<TColorPalette> fComboColorBoxFontColor;
    QPointer<TColorPalette> fComboColorBoxFontBackgroundColor;
    QPointer<QPlainTextEdit> fMemoText;
    std::vector<QPointer<QPushButton>> fFrameToolButtons;
    std::vector<QPointer<QPushButton>> fPhotoToolButtons;
    std::vector<QPointer<QPushButton>> fTextStyleButtons;
    std::vector<QPointer<QPushButton>> fMobileRow;
    std::vector<QPointer<QPushButton>> fMobileRowMore;
    QPointer<QWidget> fLayoutProductOptionsMobileMore;
    QPointer<QWidget> fLayoutPagesCommand;
    QPointer<QPushButton> fButtonPageAdd;
    QPointer<QPushButton> fButtonPageRemove;
    QPointer<QPushButton> fButtonOptionsCategoryClipart;
    QPointer<QWidget> fPanelClipartTools;
    QPointer<QWidget> fLayoutOptionsList;
    QPointer<TQDRguiClipart> fCtrlClipart;
    // Category buttons with their panels, the built-in ones included.
    std::vector<std::pair<QPointer<QPushButton>, QPointer<QWidget>>> fCategories;
    std::unique_ptr<class TDesignClipartNotif> fClipartNotif;
};
