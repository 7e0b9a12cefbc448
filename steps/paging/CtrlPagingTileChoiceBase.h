#pragma once
// The base of the choice screens that hold more choices than fit on one
// screen (sizes, photo-book themes): the tiles sit on pages side by side
// (stacked in the mobile design) in a scroll box without scroll bars, which
// the customer swipes or steps through with the paging bar (previous, "More
// Sizes", next, "Page 1 / n"); next on the last page goes back to the first
// and previous on the first to the last. On the desktop a swipe snaps to a
// page. The tiles are built once per opening; the pages are rebuilt
// whenever the scroll box changes size.
//
// Tiles are children of the scroll box's content and placed by the page
// they are on; a page only lays them out and draws what it adds (the
// phone silhouette of the size pages).

#include "shell/controllers/CtrlScreenBase.h"
#include "widgets/buttons/TileButtons.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeF>
#include <QTimer>

#include <vector>

class QLabel;
class QPushButton;
class TCtrlPagingTileChoiceBase;
class TCtrlPagingTileChoiceScrollBox;

class TCtrlPagingTileChoiceButton : public TTileButton {
    Q_OBJECT
public:
    TCtrlPagingTileChoiceButton(TSvgDocument defaultImage, const QString& styleName, QWidget* parent = nullptr);

    int fX = 0;            // layout width of the choice
    int fY = 0;            // layout height of the choice
    qint64 fId = 0;        // identifier (last sort key)
    int fDisplayOrder = 0; // the catalogue's display position (first sort key)
    IMainFrame* fMain = nullptr;
};

class TCtrlPagingTileChoicePage : public QWidget {
    Q_OBJECT
public:
    TCtrlPagingTileChoicePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo);

    // Lays out the tiles of this page (run whenever the page is resized).
    virtual void choiceListResize() = 0;
    // The tiles of this page, in list order.
    std::vector<TCtrlPagingTileChoiceButton*> pageButtons() const;
    int PageNo() const { return fPageNo; }

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool fbVertScroll = false;
    bool fbScaledProducts = false;
    int fPageNo = 1;
    TCtrlPagingTileChoiceScrollBox* fScrollBox = nullptr;
};

class TCtrlPagingTileChoiceScrollBox : public QScrollArea {
    Q_OBJECT
public:
    TCtrlPagingTileChoiceScrollBox(TCtrlPagingTileChoiceBase* ctrl, QWidget* parent, bool vertScroll,
                                   bool scaledProducts, int itemPerPage);
    ~TCtrlPagingTileChoiceScrollBox() override;

    bool VertScroll() const { return fbVertScroll; }
    bool ScaledProducts() const { return fbScaledProducts; }
    int ItemPerPage() const { return fItemPerPage; }
    int CurrentPage() const { return fCurrentPage; }
    int PageCount() const { return int(fPages.size()); }
    const std::vector<QPointer<TCtrlPagingTileChoicePage>>& Pages() const { return fPages; }
    TCtrlPagingTileChoiceBase* Ctrl() const { return fCtrl; }
    // The content that holds the pages and the tiles.
    QWidget* Content() const { return widget(); }

    // Builds the pages for the buttons of the step and places them.
    void makePageList();
    void SetCurrentPage(int page);
    void goNextPage();
    void goPreviousPage();

    // The scroll position along the paging direction and a page's size on it.
    double ScrollPos() const;
    void SetScrollPos(double pos);
    double PageSize() const;

    // A swipe: its start, and its end, which snaps to a page (to-scale boxes only).
    void TouchStart();
    void TouchEnd();
    bool IsSeeking() const { return fSeekTimer.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placePages();
    void InternalAlign();
    void seekTo(int page);
    void ScrollPageSeek();

    bool fbVertScroll;
    bool fbScaledProducts;
    int fItemPerPage;
    int fCurrentPage = 1;
    std::vector<QPointer<TCtrlPagingTileChoicePage>> fPages;
    TCtrlPagingTileChoiceBase* fCtrl;
    bool fInScrollPageSeek = false;
    // The swipe and the snap.
    QTimer fSeekTimer;
    double fScrollPosStart = 0;
    double fSeekTarget = 0;
    bool fTouching = false;
};

class TCtrlPagingTileChoiceBase : public TCtrlStepBase, public ICtrlToResize {
    Q_OBJECT
public:
    TCtrlPagingTileChoiceBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlPagingTileChoiceBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;

    // Fits the paging bar to the step's width (an empty list first runs onChoiceListEmpty).
    virtual void choiceListResize();
    // The tiles in display order.
    const std::vector<TCtrlPagingTileChoiceButton*>& ButtonList() const { return fBtnChoiceList; }
    // The order of the tiles: display order, then height, width and identifier.
    static bool Compare(const TCtrlPagingTileChoiceButton* a, const TCtrlPagingTileChoiceButton* b);
    void buttonPagingPreviousClick();
    void buttonPagingNextClick();
    // Updates the page counter and shows the paging bar only when needed.
    void onPageNumberUpdate();
    void onTileButtonStyleApplied(TTileButton* button) override;
    double BtnExternalHeight() const { return fBtnExternalHeightForSizeCalc; }
    // The caption height remembered for this step class from an earlier opening.
    QString CaptionHeightKey() const;

    TCtrlPagingTileChoiceScrollBox* ScrollBox() const { return fScrollBox; }
    QWidget* LayoutPaging() const { return fLayoutPaging; }
    QLabel* TextPaging() const { return fTextPaging; }
    // The scroll box's way to the step's own page class.
    TCtrlPagingTileChoicePage* onCreatePageFor(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo)
    {
        return onCreatePage(scrollBox, pageNo);
    }

    // Paging bar pictures.
    static TSvgDocument svgDocArrowLeft();
    static TSvgDocument svgDocArrowRight();

protected:
    virtual TCtrlPagingTileChoiceScrollBox* onCreateScrollBox(QWidget* parent);
    // The concrete step adds its tiles to list (they are parented to parent).
    virtual void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) = 0;
    virtual void choiceButtonListInit();
    virtual void onChoiceListEmpty();
    virtual void choiceButtonClick(TCtrlPagingTileChoiceButton* button) = 0;
    virtual TCtrlPagingTileChoicePage* onCreatePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo) = 0;

    std::vector<TCtrlPagingTileChoiceButton*> fBtnChoiceList;
    QSizeF fszFrm;
    QPointer<QLabel> fTextTitle;
    QPointer<TCtrlPagingTileChoiceScrollBox> fScrollBox;
    QPointer<QWidget> fLayoutPaging;
    QPointer<QWidget> fLayoutPagingTop;
    QPointer<QWidget> fLayoutPagingBottom;
    QPointer<QPushButton> fButtonPagingMore;
    QPointer<TFloatingButtonImage> fButtonPagingPrevious;
    QPointer<TFloatingButtonImage> fButtonPagingNext;
    QPointer<QLabel> fTextPaging;
    double fBtnExternalHeightForSizeCalc = 0;
    IThreadTaskPtr fResizeTask;

private:
    void buildPagingBar();
    void placePagingBar();
    QPointer<QObject> fResizeWatch;
    bool fEmptyReported = false;
};
