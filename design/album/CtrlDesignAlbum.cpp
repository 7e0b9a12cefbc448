/*
 * Runs the page-design step of a photo book: facing pages, or one page at a time on the mobile
 * design, with galleries for page models and backgrounds, page adding and removal, and border
 * options. Navigation ends in goToPageIndex, which sets the double-page and single-page indexes
 * together before showSpread puts the pages on the canvases. Edits look up the book and selected
 * page afresh, drop the frame selection where it could go stale, change the pages, then report the
 * order change and refresh. Work that waits for an answer or the task queue holds the step through
 * a QPointer and does nothing once it is gone.
 */
#include "design/album/CtrlDesignAlbum.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/overview/OverviewAlbum.h"
#include "design/popups/CtrlPopupChangeBackgroundAlbum.h"
#include "design/popups/CtrlPopupChangeFrameTemplate.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/albums/AlbumRandom.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/products/AlbumProduct.h"
#include "platform/gui/StyleLookup.h"
#include "steps/albums/AlbumsInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

// ---- the galleries' notifier ---------------------------------------------------------

// The step as the notifier of its page-model and background galleries (the
// column's and the popups'); a popup's own background gallery asks the popup
// whether to apply to every page, the column's asks the step's check box.
class TDesignAlbumGalleryNotif : public IQDRguiPageModelNotif, public IQDRguiAlbumBackgroundNotif {
public:
    explicit TDesignAlbumGalleryNotif(TCtrlDesignAlbum* step) : fStep(step) {}
    std::shared_ptr<IMainFrame> mainFrame() override
    {
        // The aliasing constructor with an empty owner makes a shared_ptr that points at the main
        // frame without owning it, so a holder does not extend the main frame's life.
        return std::shared_ptr<IMainFrame>(std::shared_ptr<IMainFrame>(), fStep->TCtrlDesignBase::mainFrame());
    }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fStep->bitmapTaskQueue(); }
    void onPageModelSelectedChanged(TQDRguiPageModel*, PageModeleQDR* model, bool) override
    {
        fStep->onPageModelSelectedChanged(model);
    }
    PageModeleQDR* getAlbumPageModelByIndice(int index) override
    {
        const std::vector<PageModeleQDR*> list = fStep->getAlbumPageModelList();
        // The list is rebuilt on each call, so an index that was valid before may now be past the
        // end; that gives null, as a negative index does.
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<PageModeleQDR*> getAlbumPageModelList() override { return fStep->getAlbumPageModelList(); }
    TBgAlbumData* getBgAlbumDataByIndice(int index) override
    {
        const std::vector<TBgAlbumData*> list = fStep->getBgAlbumDataList();
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<TBgAlbumData*> getBgAlbumDataList() override { return fStep->getBgAlbumDataList(); }
    void onBgAlbumSelectedChanged(TQDRguiAlbumBackground* gallery, TBgAlbumData* background) override
    {
        // The answer is asked for later, from the task queue, when the popup and its gallery may
        // already be gone. A vanished gallery then reads as false and only the selected page is
        // changed.
        QPointer<TQDRguiAlbumBackground> from(gallery);
        fStep->onBgAlbumSelectedChanged(background, [from] { return from && from->applyToAllPages(); });
    }
    bool applyToAllPages(TQDRguiAlbumBackground*) override
    {
        return fStep->CheckBoxBackgroundAll() && fStep->CheckBoxBackgroundAll()->isChecked();
    }

private:
    // Plain pointer back to the owner: the step holds this notifier in fGalleryNotif, so the step
    // must outlive every use of it.
    TCtrlDesignAlbum* fStep;
};

// ---- page-count rules ----------------------------------------------------------------

int TAlbumPageRules::countedSizeAfter(int delta) const
{
    // The shop counts the inner pages: sheets in a single-sided book (half the
    // pages, rounded half to even), pages in a double-sided one.
    int n = count - 4;
    // Example: 24 pages give 20 inner pages, thus 10 sheets. An odd 25 pages give 21, and 10.5
    // goes down to the even 10; 27 pages give 23, and 11.5 goes up to the even 12.
    if (!rectoVerso) {
        int half = n / 2;
        if (n % 2 != 0 && half % 2 != 0)
            ++half;
        n = half;
    }
    // One step is always one double page: it counts as two pages in a double-sided book and as one
    // sheet in a single-sided one. With 24 pages, adding gives 22 counted pages or 11 counted
    // sheets.
    return n + delta * (rectoVerso ? 2 : 1);
}

// The maximum itself is allowed. A double-sided book of 24 pages would count 22 after adding, so
// it can grow when pagesMax is 22 but not when it is 21.
bool TAlbumPageRules::canAdd() const
{
    return countedSizeAfter(1) <= pagesMax;
}

// The minimum itself is allowed: 24 double-sided pages would count 18 after a removal, which
// passes with a pagesMin of 18 and fails with 20.
bool TAlbumPageRules::canRemove() const
{
    return countedSizeAfter(-1) >= pagesMin;
}

// Here and in the rules below, cur is the index of the double page's right page, so it is even: 0
// is the front, and cur equal to count is the last double page of an even book, which has no right
// page.
bool TAlbumPageRules::canAddBefore(int cur) const
{
    return canAdd() && cur != 0 && cur != 2 && !(cur == 4 && photoFirstPage) && count != cur;
}

bool TAlbumPageRules::canAddAfter(int cur) const
{
    if (!canAdd())
        return false;
    if (cur == 0)
        return frontCustomizable;
    // With 24 pages, a double-sided book accepts new pages after any double page up to 22, a
    // single-sided one only up to 20. Neither accepts them at 24, past the last page.
    return rectoVerso ? count - 2 >= cur : count - 2 > cur;
}

bool TAlbumPageRules::canRemoveLeft(int cur) const
{
    return canRemove() && cur != 0 && cur != 2 && !(cur == 4 && photoFirstPage) && count != cur;
}

// Unlike canRemoveLeft, this one may start from double page 2, because what goes lies after it; a
// photo on the first page moves that first permitted position to 4.
bool TAlbumPageRules::canRemoveRight(int cur) const
{
    return canRemove() && cur != 0 && !(cur == 2 && photoFirstPage) && count - 2 > cur;
}

// With 24 pages the double pages from 4 to 20 can go, or from 6 to 20 when the first page carries
// a photo. The upper limit keeps the last two double pages.
bool TAlbumPageRules::canRemoveCurrent(int cur) const
{
    return canRemove() && cur != 0 && cur != 2 && !(cur == 4 && photoFirstPage) && count - 2 > cur;
}

// ---- double-page host ----------------------------------------------------------------

TPanelDoublePageFrame::TPanelDoublePageFrame(TCtrlDesignBase* controller, QWidget* parent)
    : TPanelPageFrame(controller, parent)
{
    // The canvas inherited from the base panel becomes the right page and this added one the left,
    // so code that only knows fCtrlCustomizedPage keeps working on the right page.
    fCtrlCustomizedPageLeft = new TQDRguiCustomizedPage(this);
    fCtrlCustomizedPageLeft->setObjectName(QStringLiteral("CustomizedPageLeft"));
    fCtrlCustomizedPageLeft->setNotif(controller);
    fCtrlCustomizedPageLeft->setPagePlacement(TPagePlacement::PageLeft);
    fCtrlCustomizedPage->setPagePlacement(TPagePlacement::PageRight);
    // Both canvases share one magnet target and know each other as linked pages. The links are set
    // in both directions, so neither side depends on which canvas is asked first.
    fCtrlCustomizedPageLeft->SetMagnetTarget(fCtrlCustomizedPage->MagnetTarget());
    fCtrlCustomizedPageLeft->setPageLinked(fCtrlCustomizedPage);
    fCtrlCustomizedPage->setPageLinked(fCtrlCustomizedPageLeft);
    // Position 0 puts the left page before the inherited canvas, which is already in the layout.
    if (auto* row = qobject_cast<QBoxLayout*>(layout()))
        row->insertWidget(0, fCtrlCustomizedPageLeft);
}

// Either page may be null: the front has no left page, and the removal of a double page passes
// null twice to free both canvases before deleting.
void TPanelDoublePageFrame::SetPages(TCustomizedPageBase* left, TCustomizedPageBase* right)
{
    fCtrlCustomizedPageLeft->setCurrentPage(left);
    fCtrlCustomizedPage->setCurrentPage(right);
}

void TPanelDoublePageFrame::refreshPage()
{
    fCtrlCustomizedPageLeft->contentRepaint();
    fCtrlCustomizedPage->contentRepaint();
}

// The left page wins; the right one is tried only when the left reports that it selected nothing.
bool TPanelDoublePageFrame::SelectFirstFrame()
{
    return fCtrlCustomizedPageLeft->SelectFirstFrame() || fCtrlCustomizedPage->SelectFirstFrame();
}

bool TPanelDoublePageFrame::SelectFirstFrameOnRightPage()
{
    return fCtrlCustomizedPage->SelectFirstFrame();
}

// A null frame clears both canvases and counts as success. False means that the frame's page is on
// neither canvas, in which case the current selection is left alone.
bool TPanelDoublePageFrame::SetCurrentFrame(TCustomizedFrame* frame)
{
    if (!frame) {
        fCtrlCustomizedPageLeft->FrameUnselect();
        fCtrlCustomizedPage->FrameUnselect();
        return true;
    }
    TQDRguiCustomizedPage* canvas = pageControlFromPage(frame->Page());
    if (!canvas)
        return false;
    canvas->SetFrameSelected(frame);
    return true;
}

TQDRguiCustomizedPage* TPanelDoublePageFrame::pageControlFromPage(TCustomizedPageBase* page) const
{
    // This test must come first: a blank side has a null current page, so a null argument would
    // otherwise match that canvas.
    if (!page)
        return nullptr;
    if (fCtrlCustomizedPage->CurrentPage() == page)
        return fCtrlCustomizedPage;
    if (fCtrlCustomizedPageLeft->CurrentPage() == page)
        return fCtrlCustomizedPageLeft;
    return nullptr;
}

std::vector<TQDRguiCustomizedPage*> TPanelDoublePageFrame::Canvases() const
{
    return {fCtrlCustomizedPageLeft, fCtrlCustomizedPage};
}

// ---- step ----------------------------------------------------------------------------

TCtrlDesignAlbum::TCtrlDesignAlbum(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlDesignBase(mainFrame, tabItem), fGalleryNotif(std::make_unique<TDesignAlbumGalleryNotif>(this))
{
}

// Defined here, where TDesignAlbumGalleryNotif is a complete type, because destroying the
// unique_ptr in fGalleryNotif needs the full class.
TCtrlDesignAlbum::~TCtrlDesignAlbum() = default;

// Looked up again at each call instead of being kept, since the current book belongs to the
// workflow data. Null without album data, so callers test the result.
TAlbumProduct* TCtrlDesignAlbum::book() const
{
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    return album ? album->getCurrentAlbumProduct() : nullptr;
}

bool TCtrlDesignAlbum::isDoublePageMode()
{
    return fMain->QDRdesign() != qdrd_mobile;
}

// The choice made here decides the branch taken elsewhere: showSpread and the page removal test
// for TPanelDoublePageFrame and otherwise treat the panel as a single page.
TPanelPageFrame* TCtrlDesignAlbum::pageFrameCreate(QWidget* parent)
{
    if (isDoublePageMode())
        return new TPanelDoublePageFrame(this, parent);
    return TCtrlDesignBase::pageFrameCreate(parent);
}

QString TCtrlDesignAlbum::pageFrameStyle()
{
    if (fCurrentPageIndex == 0)
        return QStringLiteral("productoverviewalbumfront");
    // Only an even page count reaches this: 24 pages end on index 24, with the last page alone on
    // the left. A book of 25 pages ends on index 24 with a page on both sides and keeps the open
    // style.
    if (fCurrentPageIndex >= pageCount())
        return QStringLiteral("productoverviewalbumback");
    return QStringLiteral("productoverviewalbumopen");
}

void TCtrlDesignAlbum::OnOpen(IMainFrame* mainFrame)
{
    // Comes before the base class opens the step, so whatever that opening reads from the book is
    // read after the build.
    if (std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(mainFrame))
        album->BuildAlbumIfEmpty();
    TCtrlDesignBase::OnOpen(mainFrame);
    if (fButtonCompleteProduct) {
        fButtonCompleteProduct->setText(ltxtBackToOverview.Text());
        fButtonCompleteProduct->setVisible(true);
    }

    // "Choose a frame template": the book's page models.
    auto* models = new QWidget();
    models->setObjectName(QStringLiteral("LayoutPresentationPageModel"));
    auto* modelsColumn = new QVBoxLayout(models);
    modelsColumn->setContentsMargins(0, 0, 0, 0);
    auto* modelsBox = new QScrollArea(models);
    modelsBox->setObjectName(QStringLiteral("VertScrollBoxPresentationLayoutListPageModel"));
    modelsBox->setFrameShape(QFrame::NoFrame);
    modelsBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    modelsBox->setWidgetResizable(true);
    // The gallery gets a bare pointer to the notifier, which the step owns; it calls back through
    // it for its list and for the chosen model.
    fCtrlPageModel = new TQDRguiPageModel(fGalleryNotif.get());
    fCtrlPageModel->setObjectName(QStringLiteral("PageModelGallery"));
    modelsBox->setWidget(fCtrlPageModel);
    modelsColumn->addWidget(modelsBox, 1);
    fButtonOptionsCategoryPageModel =
        addOptionCategory(QStringLiteral("ButtonOptionsCategoryPageModel"), ltxtChooseAFrameTemplate.Text(), models);

    // "Choose a background": all pages or this one, a photo, the range's backgrounds.
    auto* backgrounds = new QWidget();
    backgrounds->setObjectName(QStringLiteral("LayoutPresentationBackground"));
    auto* bgColumn = new QVBoxLayout(backgrounds);
    bgColumn->setContentsMargins(0, 0, 0, 0);
    fCheckBoxBackgroundAll = new QCheckBox(ltxtApplyToAllPages.Text(), backgrounds);
    fCheckBoxBackgroundAll->setObjectName(QStringLiteral("CheckBoxBackgroundAll"));
    bgColumn->addWidget(fCheckBoxBackgroundAll);
    fButtonPhotoBackground = new QPushButton(ltxtChooseAPhotoAsBackground.Text(), backgrounds);
    fButtonPhotoBackground->setObjectName(QStringLiteral("ButtonPhotoBackground"));
    platform::setStyleLookup(fButtonPhotoBackground, QStringLiteral("btnfloatinglow"));
    fButtonPhotoBackground->setCursor(Qt::PointingHandCursor);
    connect(fButtonPhotoBackground.data(), &QPushButton::clicked, this, [this] {
        guarded("TCtrlDesignAlbum.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
    });
    bgColumn->addWidget(fButtonPhotoBackground);
    auto* bgBox = new QScrollArea(backgrounds);
    bgBox->setObjectName(QStringLiteral("VertScrollBoxPresentationLayoutListBackground"));
    bgBox->setFrameShape(QFrame::NoFrame);
    bgBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bgBox->setWidgetResizable(true);
    fCtrlBackground = new TQDRguiAlbumBackground(fGalleryNotif.get());
    fCtrlBackground->setObjectName(QStringLiteral("BackgroundGallery"));
    bgBox->setWidget(fCtrlBackground);
    bgColumn->addWidget(bgBox, 1);
    fButtonOptionsCategoryBackground = addOptionCategory(QStringLiteral("ButtonOptionsCategoryBackground"),
                                                         ltxtChooseABackground.Text(), backgrounds);

    // Done last, when both option categories and their buttons exist, so the step starts without a
    // selected frame and with button states that match the open double page.
    setFrameSelected(nullptr);
    setCategoriesButtonEnabledStatus();
    updatePageConfigurationButtons();
}

void TCtrlDesignAlbum::OnClose()
{
    // A background change still waiting in the queue is cancelled before the base class closes the
    // step, so it is not applied to a step that is shutting down.
    if (fOpAddTask) {
        fOpAddTask->CancelAsk(false);
        fOpAddTask.reset();
    }
    closeFrameTemplatePopup();
    TCtrlDesignBase::OnClose();
}

void TCtrlDesignAlbum::OnGetTopBarTitle(QString& text)
{
    text = ltxtEditBookPage.Text();
}

// Must agree with TopBarBtnValidClick: on the mobile design the button is present and goes back,
// on the others the base class decides both its presence and its effect.
bool TCtrlDesignAlbum::HasTopBarBtnValid()
{
    return isMobileDesign() || TCtrlDesignBase::HasTopBarBtnValid();
}

bool TCtrlDesignAlbum::TopBarBtnValidClick()
{
    return isMobileDesign() ? topBarBtnValidGoBack() : TCtrlDesignBase::TopBarBtnValidClick();
}

int TCtrlDesignAlbum::pageCount()
{
    TAlbumProduct* b = book();
    return b && b->GetPagesList() ? b->GetPagesList()->Count() : 0;
}

// Null outside the range is a normal result, not an error: the left side of the front asks for
// index -1 and the right side of an even book's last double page asks for the page count.
TCustomizedPageBase* TCtrlDesignAlbum::pageByIndex(int index)
{
    TAlbumProduct* b = book();
    if (!b || index < 0 || index >= pageCount())
        return nullptr;
    return b->GetPagesList()->GetItem(index);
}

TCustomizedPageBase* TCtrlDesignAlbum::leftPage()
{
    return isDoublePageMode() ? pageByIndex(fCurrentPageIndex - 1) : nullptr;
}

// On the mobile design the single page shown counts as the right page and leftPage() is null, so
// code that walks both sides works in either mode.
TCustomizedPageBase* TCtrlDesignAlbum::rightPage()
{
    return isDoublePageMode() ? pageByIndex(fCurrentPageIndex) : pageByIndex(fCurrentSubPageIndex);
}

QString TCtrlDesignAlbum::getPageLabel(int index)
{
    TAlbumProduct* b = book();
    if (!b)
        return QString();
    // In single-page mode the index passed in is ignored and the label is that of the page on
    // screen.
    if (!isDoublePageMode()) {
        TCustomizedPageBase* page = pageByIndex(fCurrentSubPageIndex);
        return page ? page->PageShortLabel() : QString();
    }
    return b->DoublePageLabel(index, plm_short);
}

void TCtrlDesignAlbum::goToAskedPageNum()
{
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    // Zero, or no album data, means that no page was asked for, and the step starts at page number
    // 1.
    const int asked = album ? album->getAskedPageNum() : 0;
    goToPageNumber(asked > 0 ? asked : 1);
}

void TCtrlDesignAlbum::goToPageIndex(int index)
{
    const int c = pageCount();
    // Both ends are wider than the page list on purpose: the back button passes -1 and the next
    // button the page count, and both stand for a valid double page.
    if (index < -1 || index > c)
        throw EappBase(QStringLiteral("TCtrlDesignAlbum.goToPageIndex: page index %1 not in range [%2-%3]")
                           .arg(index)
                           .arg(-1)
                           .arg(c));
    // Rounds to the even index of the right page: 3 and 4 both give 4, which shows pages 3 and 4,
    // while -1 and 0 give the front. In a book of 24 pages, 23 and 24 both give 24.
    int cur = ((index + 1) / 2) * 2;
    // With an odd page count the last page is a right page: its double page
    // is the last one (asking past it would show pages that do not exist).
    if (c % 2 != 0 && cur > c - 1)
        cur = c - 1;
    fCurrentPageIndex = std::max(0, cur);
    // Both indexes are set in either mode. The inner max keeps the upper bound at 0 for an empty
    // book, since std::clamp needs a lower bound that does not exceed the upper one.
    fCurrentSubPageIndex = std::clamp(index, 0, std::max(0, c - 1));
    showSpread();
}

void TCtrlDesignAlbum::showSpread()
{
    // Typed text is stored while the old frame is still selected and its page still on the canvas.
    // The selection notices that the page change may raise are then ignored through fSelecting,
    // which is why fFrameSelected is cleared by hand afterwards.
    SaveTextChanges(fFrameSelected);
    fSelecting = true;
    if (auto* twin = qobject_cast<TPanelDoublePageFrame*>(fPanelPageFrame.data()))
        twin->SetPages(pageByIndex(fCurrentPageIndex - 1), pageByIndex(fCurrentPageIndex));
    else if (fPanelPageFrame)
        fPanelPageFrame->SetCurrentPage(pageByIndex(fCurrentSubPageIndex));
    fSelecting = false;
    fFrameSelected = nullptr;
    if (fPanelPageFrame) {
        // The style name depends on the new index, and the repolish makes the already visible
        // panel take it on.
        platform::setStyleLookup(fPanelPageFrame, pageFrameStyle());
        platform::repolish(fPanelPageFrame);
    }
    // The last double page of an even book has no right page, so the overview marks the left one
    // there.
    TCustomizedPageBase* shown = rightPage() ? rightPage() : leftPage();
    overviewMarkPage(shown);
    pagingRefresh();
    // An even book ends on the index equal to its count, an odd one on count minus one: with 24 or
    // 25 pages alike the button goes off at 24.
    if (fButtonNext && isDoublePageMode())
        fButtonNext->setEnabled(fCurrentPageIndex < pageCount() - (pageCount() % 2 != 0 ? 1 : 0));
    if (fButtonBack && !isDoublePageMode()) {
        fButtonBack->setEnabled(fCurrentSubPageIndex > 0);
        fButtonNext->setEnabled(fCurrentSubPageIndex + 1 < pageCount());
    }
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
    updatePageConfigurationButtons();
    refreshMobileButtonPosition();
}

QSizeF TCtrlDesignAlbum::getPageWidthHeight()
{
    TCustomizedPageBase* page = getPageSelected();
    return page ? QSizeF(page->PageWidth(), page->PageHeight()) : QSizeF();
}

// The selected frame's page wins, then a customizable right page, then a customizable left one.
// The last fallback may be a page that cannot be customized, or null, so the methods that change
// pages check GetIsCustomizable() themselves.
TCustomizedPageBase* TCtrlDesignAlbum::getPageSelected() const
{
    if (fFrameSelected && fFrameSelected->Page())
        return fFrameSelected->Page();
    // leftPage() and rightPage() are not const although they only read here, hence the cast.
    auto* self = const_cast<TCtrlDesignAlbum*>(this);
    if (TCustomizedPageBase* right = self->rightPage(); right && right->GetIsCustomizable())
        return right;
    if (TCustomizedPageBase* left = self->leftPage(); left && left->GetIsCustomizable())
        return left;
    return self->rightPage() ? self->rightPage() : self->leftPage();
}

TQDRguiCustomizedPage* TCtrlDesignAlbum::pageControlFromPage(TCustomizedPageBase* page) const
{
    return fPanelPageFrame ? fPanelPageFrame->pageControlFromPage(page) : nullptr;
}

void TCtrlDesignAlbum::OnFrameSelectedChanged(TCustomizedFrame* frame)
{
    // A selection on one page ends the selection on the facing page; that
    // canvas's own notice of it must not undo the new selection.
    if (fSelecting)
        return;
    if (frame)
        if (auto* twin = qobject_cast<TPanelDoublePageFrame*>(fPanelPageFrame.data())) {
            fSelecting = true;
            for (TQDRguiCustomizedPage* canvas : twin->Canvases())
                if (canvas->CurrentPage() != frame->Page())
                    canvas->FrameUnselect();
            fSelecting = false;
        }
    TCtrlDesignBase::OnFrameSelectedChanged(frame);
}

TQDRguiOverviewBaseList* TCtrlDesignAlbum::createOverviewList(QWidget* parent)
{
    return new TQDRguiOverviewAlbumList(parent, fMain);
}

TProductBase* TCtrlDesignAlbum::imagesProduct()
{
    return book();
}

void TCtrlDesignAlbum::ButtonNextClick()
{
    if (isDoublePageMode())
        goToPageIndex(std::min(fCurrentPageIndex + 1, pageCount()));
    else
        goToPageIndex(std::min(fCurrentSubPageIndex + 1, pageCount() - 1));
}

void TCtrlDesignAlbum::ButtonBackClick()
{
    if (isDoublePageMode())
        goToPageIndex(std::max(fCurrentPageIndex - 3, -1));
    else
        goToPageIndex(std::max(fCurrentSubPageIndex - 1, 0));
}

void TCtrlDesignAlbum::ButtonAutofillClick()
{
    if (std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain))
        album->autofillUserFrames(true);
    fMain->orderChanged();
    refreshPageAndOverview();
}

void TCtrlDesignAlbum::ButtonRemoveAllClick()
{
    // The answer may come after the step has closed, so the callback checks that the step still
    // exists.
    QPointer<TCtrlDesignAlbum> self(this);
    fMain->ConfirmYesNo(ltxtAllImagesWillBeRemovedFromFramesAre.Text(), [self]() {
        if (!self)
            return;
        std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(self->fMain);
        if (!album)
            return;
        // Only the pages on screen are emptied, one or two depending on the mode. The selection is
        // dropped before their photos go.
        self->setFrameSelected(nullptr);
        for (TCustomizedPageBase* page : {self->leftPage(), self->rightPage()})
            if (page)
                album->removePhotosOfPage(page);
        self->fMain->orderChanged();
        self->refreshPageAndOverview();
    });
}

// ---- pages ---------------------------------------------------------------------------

TAlbumPageRules TCtrlDesignAlbum::pageRules()
{
    // A snapshot of the book's limits and its present page count, so it must be taken again after
    // each insertion or removal. Without album data the default values are returned.
    TAlbumPageRules rules;
    TAlbumProduct* b = book();
    AlbumPhotographe2* alb = b ? b->Album() : nullptr;
    if (!alb)
        return rules;
    rules.rectoVerso = alb->RectoVerso();
    rules.photoFirstPage = alb->PhotoEn1erePage();
    rules.frontCustomizable = alb->CouvertureFrontCustomizable();
    rules.pagesMax = alb->NombrePagesMaxi();
    rules.pagesMin = alb->NombrePagesMini();
    rules.count = pageCount();
    return rules;
}

void TCtrlDesignAlbum::updatePageConfigurationButtons()
{
    const TAlbumPageRules rules = pageRules();
    // The double-page index is used on the mobile design too: pages come and go in pairs even when
    // only one is shown.
    const int cur = fCurrentPageIndex;
    const bool add = book() && rules.canAddAfter(cur);
    const bool remove = book() && rules.canRemoveCurrent(cur);
    if (fButtonPageAdd)
        fButtonPageAdd->setEnabled(add);
    if (fButtonPageRemove)
        fButtonPageRemove->setEnabled(remove);
    for (const auto& b : fMobileRowMore) {
        if (!b)
            continue;
        if (b->objectName() == QLatin1String("ButtonAddPageMobile"))
            b->setEnabled(add);
        else if (b->objectName() == QLatin1String("ButtonRemovePageMobile"))
            b->setEnabled(remove);
    }
}

void TCtrlDesignAlbum::ButtonPageAddClick()
{
    ButtonPageConfigurationAddAfterClick();
}

void TCtrlDesignAlbum::ButtonPageRemoveClick()
{
    ButtonPageConfigurationRemoveCurrentClick();
}

void TCtrlDesignAlbum::ButtonPageConfigurationAddAfterClick()
{
    TAlbumProduct* b = book();
    const TAlbumPageRules rules = pageRules();
    const int cur = fCurrentPageIndex;
    // The rule is tested again here, so the action does not depend on the button having been
    // disabled in time.
    if (!b || !rules.canAddAfter(cur))
        return;
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    const int c = rules.count;
    // The text is saved first because it needs the frame that the next line deselects.
    SaveTextChanges(fFrameSelected);
    setFrameSelected(nullptr);

    // The new double page: random backgrounds of the book's range (the left
    // page of a single-sided book is the blank back of the right one).
    const QString context = QStringLiteral("TCtrlDesignAlbum.createDoublePage");
    TAlbumSize* size = TAlbumsInfo::albumSizeOf(fMain, b);
    // Asked for before any page is created, so an exception from here leaves the page list as it
    // was.
    const QList<QPair<int, int>> counts = TAlbumsInfo::backgroundCounts(fMain, b, context);
    auto randomBackground = [&]() -> TBgAlbumData* {
        if (counts.isEmpty() || !size)
            return nullptr;
        // The pair's first value is the background's id and is all that is used; the second plays
        // no part in the draw.
        return size->bgAlbumDataById(fMain, counts[AlbumRandom::Bounded(int(counts.size()))].first);
    };
    auto makePage = [&](TBgAlbumData* bg, int num) -> TCustomizedPageBase* {
        if (!bg)
            return new TCustomizedAlbumPage(b, fMain, num);
        return new TCustomizedAlbumPage(b, fMain, bg->BackgroundAlbum(), bg->Image(), num);
    };
    // The numbers given here are provisional: the pages may land in the middle of the book, and
    // updatePageNum() runs once they are in the list.
    TCustomizedPageBase* right = makePage(randomBackground(), c + 1);
    TCustomizedPageBase* left = makePage(rules.rectoVerso ? randomBackground() : nullptr, c + 2);
    const QList<PageModeleQDR*> models = album ? album->getPageModelList() : QList<PageModeleQDR*>();
    if (!models.isEmpty())
        for (TCustomizedPageBase* page : {right, left})
            // A blank back takes no frames: it is not printed on.
            if (page->GetIsCustomizable())
                album->albumsInfo()->ApplyPageModel(b, page, models.first());

    const TCustomizedPageArcList pages = b->GetPagesList();
    // The new pages go in after index i. Open at 6 of 24 pages, they take 7 and 8. Open at 22,
    // which only a double-sided book allows, i is 21: they take 22 and 23, the old page 22 becomes
    // 24 and the last page 25.
    int i = cur >= c - 2 ? cur - 1 : cur;
    if (cur == 0) {
        // The right page goes first, so each page lands on its own side.
        i = 1;
        pages->Insert(i + 1, right);
        pages->Insert(i + 2, left);
    } else {
        pages->Insert(i + 1, left);
        pages->Insert(i + 2, right);
    }
    if (album)
        album->updatePageNum();
    fMain->orderChanged();
    if (fOverviewCtrl)
        fOverviewCtrl->UpdateControlList();
    // After an insertion at 2 and 3, index 2 shows the new right page; i + 2 would give 3 and
    // round on to double page 4. Otherwise i + 2 is the second new page, such as 8 for an
    // insertion after 6.
    goToPageIndex(i == 1 ? 2 : i + 2);
}

void TCtrlDesignAlbum::ButtonPageConfigurationRemoveCurrentClick()
{
    if (!book() || !pageRules().canRemoveCurrent(fCurrentPageIndex))
        return;
    QPointer<TCtrlDesignAlbum> self(this);
    const int cur = fCurrentPageIndex;
    fMain->ConfirmYesNo(ltxtAreYouSureDeletePage.Text(), [self, cur]() {
        // The question was about the double page open at the time; if another one is open when the
        // answer comes, nothing is removed.
        if (!self || self->fCurrentPageIndex != cur)
            return;
        TAlbumProduct* b = self->book();
        TCustomizedPageBase* left = self->pageByIndex(cur - 1);
        TCustomizedPageBase* right = self->pageByIndex(cur);
        if (!b || !left || !right)
            return;
        self->SaveTextChanges(self->fFrameSelected);
        // Must precede the deletion, or the selection would still point at a frame of a deleted
        // page.
        self->setFrameSelected(nullptr);
        // Off the canvases before the pages go.
        if (auto* twin = qobject_cast<TPanelDoublePageFrame*>(self->fPanelPageFrame.data()))
            twin->SetPages(nullptr, nullptr);
        else if (self->fPanelPageFrame)
            self->fPanelPageFrame->SetCurrentPage(nullptr);
        // Remove only takes a page out of the list, so each page is deleted here, once it is out
        // of the list.
        const TCustomizedPageArcList pages = b->GetPagesList();
        pages->Remove(left);
        pages->Remove(right);
        delete left;
        delete right;
        if (std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(self->fMain))
            album->updatePageNum();
        self->fMain->orderChanged();
        if (self->fOverviewCtrl)
            self->fOverviewCtrl->UpdateControlList();
        // The index stays the same and now shows the double page that followed: after removing
        // pages 7 and 8, the former 9 and 10 appear at index 8.
        self->goToPageIndex(std::min(cur, self->pageCount()));
    });
}

// ---- page models ---------------------------------------------------------------------

std::vector<PageModeleQDR*> TCtrlDesignAlbum::getAlbumPageModelList()
{
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fMain);
    if (!album)
        return {};
    const QList<PageModeleQDR*> models = album->getPageModelList();
    return std::vector<PageModeleQDR*>(models.begin(), models.end());
}

void TCtrlDesignAlbum::onPageModelSelectedChanged(PageModeleQDR* model)
{
    if (!model)
        return;
    QPointer<TCtrlDesignAlbum> self(this);
    fMain->ConfirmYesNo(ltxtAreYouSureYouWantToChangeThe.Text(), [self, model]() {
        if (!self)
            return;
        // Read when the answer arrives, and before the deselection below: getPageSelected()
        // follows the selected frame, so asking afterwards could turn a choice on the left page
        // into one on the right.
        TCustomizedPageBase* page = self->getPageSelected();
        TAlbumProduct* b = self->book();
        std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(self->fMain);
        if (!page || !b || !album || !page->GetIsCustomizable())
            return;
        self->SaveTextChanges(self->fFrameSelected);
        self->setFrameSelected(nullptr);
        album->albumsInfo()->ApplyPageModel(b, page, model);
        // The page's cached rendering predates the new model, so it is dropped before the refresh
        // draws the page again.
        page->CacheInvalidate(nullptr);
        self->fMain->orderChanged();
        self->refreshPageAndOverview();
        self->closeFrameTemplatePopup();
    });
}

void TCtrlDesignAlbum::closeFrameTemplatePopup()
{
    if (std::shared_ptr<IMainPopupController> popup = fPopupFrameTemplate.lock()) {
        // The weak reference is cleared before Close(), so a nested call made while the popup
        // closes finds nothing left to close.
        fPopupFrameTemplate.reset();
        if (auto* base = dynamic_cast<TCtrlPopupBase*>(popup.get()); base && base->IsOpened())
            base->Close();
    }
}

void TCtrlDesignAlbum::ButtonChangeLayoutMobileClick()
{
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpChangeFrameTemplate")));
    if (!host)
        return;
    // The shared_ptr owns the step but points at its notifier, so a popup holding it keeps both
    // alive. The step refers back to the popup only weakly, which avoids a cycle.
    auto popup = ctrlCreate<TCtrlPopupChangeFrameTemplate>(
        fMain, host, std::shared_ptr<IQDRguiPageModelNotif>(shared_from_this(), fGalleryNotif.get()));
    fPopupFrameTemplate = popup;
    fMain->popupAdd(popup);
}

// ---- backgrounds ---------------------------------------------------------------------

std::vector<TBgAlbumData*> TCtrlDesignAlbum::getBgAlbumDataList()
{
    std::vector<TBgAlbumData*> list;
    TAlbumProduct* b = book();
    TAlbumSize* size = b ? TAlbumsInfo::albumSizeOf(fMain, b) : nullptr;
    if (!size || !b->BackgroundRange())
        return list;
    try {
        // Ids for which the size gives no background are skipped, so the list can be shorter than
        // the range's count.
        for (const auto& [id, uses] : TAlbumsInfo::backgroundCounts(fMain, b, QStringLiteral("TCtrlDesignAlbum")))
            if (TBgAlbumData* bg = size->bgAlbumDataById(fMain, id))
                list.push_back(bg);
    } catch (const EappBase&) {
        // A range without backgrounds of this size offers none.
    }
    return list;
}

std::vector<TCustomizedPageBase*> TCtrlDesignAlbum::customizablePages()
{
    std::vector<TCustomizedPageBase*> pages;
    if (TAlbumProduct* b = book())
        for (TCustomizedPageBase* page : *b->GetPagesList())
            if (dynamic_cast<TCustomizedAlbumPage*>(page) && page->GetIsCustomizable())
                pages.push_back(page);
    return pages;
}

void TCtrlDesignAlbum::onBgAlbumSelectedChanged(TBgAlbumData* background, std::function<bool()> applyToAll)
{
    if (!background)
        return;
    // A newer choice replaces one still waiting in the queue, so clicking quickly through the
    // gallery does not apply each background in turn.
    if (fOpAddTask && !fOpAddTask->IsDone())
        fOpAddTask->CancelAsk(false);
    QPointer<TCtrlDesignAlbum> self(this);
    fOpAddTask = fMain->GuiQueueAddCall(
        [self, background, applyToAll]() {
            if (!self)
                return;
            guarded("TCtrlDesignAlbum.applyBgAlbum", [&] {
                // The scope is asked when the task runs, not at the click, so the check box counts
                // as it stands then. Without a scope function only the selected page changes.
                if (applyToAll && applyToAll())
                    self->applyBgAlbum(self->customizablePages(), background);
                else if (TCustomizedPageBase* page = self->getPageSelected())
                    self->applyBgAlbum({page}, background);
            });
        },
        false);
}

namespace {
// The loop walks GetFrames() while it removes from FramesList(), so the two must not be the same
// container. The page is told through framesChanging() before each removal, and the frame is
// deleted here because the list does not do it.
void deleteFramesBgUser(TCustomizedPageBase* page)
{
    for (TCustomizedFrame* frame : page->GetFrames())
        if (frame->TypeFrame() == TTypeFrame::FrameBgUser) {
            page->framesChanging();
            page->FramesList()->Remove(frame);
            delete frame;
        }
}

// With several background frames the last one is returned. Each call comes after
// deleteFramesBgUser() has run on the page, so a user's photo background is not found here.
TCustomizedFrame* backgroundFrameOf(TCustomizedPageBase* page)
{
    TCustomizedFrame* found = nullptr;
    for (TCustomizedFrame* frame : page->GetFrames())
        if (frame->isFrameBackground())
            found = frame;
    return found;
}
} // namespace

void TCtrlDesignAlbum::applyBgAlbum(const std::vector<TCustomizedPageBase*>& pages, TBgAlbumData* background)
{
    TAlbumProduct* b = book();
    if (!b || !background)
        return;
    TCustomizedFrame* selected = fFrameSelected;
    // Remembered now because the loop may clear the selection, after which getPageSelected() could
    // name the facing page.
    TCustomizedPageBase* selectedPage = getPageSelected();
    bool selectionGone = false;
    for (TCustomizedPageBase* page : pages) {
        auto* albumPage = dynamic_cast<TCustomizedAlbumPageBase*>(page);
        if (!albumPage || !page->GetIsCustomizable())
            continue;
        // A selected photo background is about to be deleted with its page's other user
        // backgrounds, so it is deselected first. Any other selected frame survives the change and
        // stays selected during the loop.
        if (selected && selected->Page() == page && selected->TypeFrame() == TTypeFrame::FrameBgUser)
            selectionGone = true;
        if (selectionGone && selected && selected->Page() == page) {
            setFrameSelected(nullptr);
            selected = nullptr;
        }
        deleteFramesBgUser(page);
        albumPage->SetBgAlbum(background->BackgroundAlbum());
        page->framesChanging();
        // An existing background frame is reused and only gets the new picture. A page without one
        // gets a new frame at index 0, ahead of its other frames.
        if (TCustomizedFrame* frame = backgroundFrameOf(page)) {
            frame->SetImage(background->Image());
            frame->CacheInvalidate(nullptr);
        } else {
            page->FramesList()->Insert(
                0, new TCustomizedFrame(page, b->Album(), background->Image(), TTypeFrame::FrameBackground));
        }
        page->CacheInvalidate(nullptr);
    }
    // One order change and one repaint, however many pages changed.
    for (TQDRguiCustomizedPage* canvas : fPanelPageFrame ? fPanelPageFrame->Canvases()
                                                         : std::vector<TQDRguiCustomizedPage*>())
        if (canvas->CurrentPage() && std::find(pages.begin(), pages.end(), canvas->CurrentPage()) != pages.end())
            canvas->contentChanged();
    fMain->orderChanged();
    refreshPageAndOverview();
    // The new background is selected only when the page that was selected is among those changed
    // and is still on a canvas.
    if (selectedPage && std::find(pages.begin(), pages.end(), selectedPage) != pages.end())
        if (TCustomizedFrame* frame = backgroundFrameOf(selectedPage); frame && pageControlFromPage(selectedPage))
            setFrameSelected(frame);
}

void TCtrlDesignAlbum::applyBgPhotoAlbum(const std::vector<TCustomizedPageBase*>& pages, TOrderImageBase* picture)
{
    TCustomizedPageBase* selectedPage = getPageSelected();
    // The selected page is read on the line above because this call may change the answer; the
    // selection itself may be a photo background that the loop deletes.
    setFrameSelected(nullptr);
    TCustomizedFrame* onSelected = nullptr;
    for (TCustomizedPageBase* page : pages) {
        if (!page->GetIsCustomizable())
            continue;
        deleteFramesBgUser(page);
        TCustomizedFrame* background = backgroundFrameOf(page);
        auto* frame = new TCustomizedFrame(page);
        frame->SetTypeFrame(TTypeFrame::FrameBgUser);
        frame->SetPositionX(0);
        frame->SetPositionY(0);
        // The photo takes the size of the range's background frame, which need not equal the page
        // size; the page size serves only when there is no such frame.
        frame->SetWidth(background ? background->Width() : float(page->PageWidth()));
        frame->SetHeight(background ? background->Height() : float(page->PageHeight()));
        frame->SetImage(picture);
        // The photo goes directly after the range's background, which stays in the list: a
        // background at 0 puts the photo at 1. Without one the photo takes index 0.
        const int at = background ? page->FramesList()->IndexOf(background) + 1 : 0;
        page->framesChanging();
        page->FramesList()->Insert(at, frame);
        // Comes after the size and picture are set, since the framing is corrected for this frame
        // as a whole.
        if (frame->GetImageEffects())
            frame->GetImageEffects()->framingCorrect(fMain, frame);
        frame->CacheInvalidate(nullptr);
        page->CacheInvalidate(nullptr);
        if (page == selectedPage)
            onSelected = frame;
    }
    for (TQDRguiCustomizedPage* canvas : fPanelPageFrame ? fPanelPageFrame->Canvases()
                                                         : std::vector<TQDRguiCustomizedPage*>())
        canvas->contentChanged();
    fMain->orderChanged();
    refreshPageAndOverview();
    if (onSelected && pageControlFromPage(onSelected->Page()))
        setFrameSelected(onSelected);
}

void TCtrlDesignAlbum::ButtonPhotoBackgroundClick()
{
    // The scope is fixed when the picture chooser opens: it travels as the operation code and
    // comes back in OnImageClick, so changing the check box meanwhile has no effect.
    openImageJump(fCheckBoxBackgroundAll && fCheckBoxBackgroundAll->isChecked() ? cpijo_changeBackgroundAllPages
                                                                                 : cpijo_changeBackgroundThisPage);
}

void TCtrlDesignAlbum::ButtonChangeBackgroundMobileClick()
{
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpChangeBackground")));
    if (!host)
        return;
    auto self = shared_from_this();
    // As for the page models, the pointer to the notifier shares ownership of the step. The step
    // is also passed as the receiver of the popup's picture choice, which ends in OnImageClick.
    fMain->popupAdd(ctrlCreate<TCtrlPopupChangeBackgroundAlbum>(
        fMain, host, std::shared_ptr<IQDRguiAlbumBackgroundNotif>(self, fGalleryNotif.get()),
        std::dynamic_pointer_cast<ICtrlPopupImageJumpNotif>(self)));
}

QString TCtrlDesignAlbum::OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op)
{
    if (op == cpijo_changeBackgroundThisPage || op == cpijo_changeBackgroundAllPages)
        return ltxtUseAPhotoAsBackground.Text();
    return TCtrlDesignBase::OnGetTitle(popup, op);
}

void TCtrlDesignAlbum::OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op,
                                    TKDguiVarSizeImgDesignSel* item)
{
    if (op != cpijo_changeBackgroundThisPage && op != cpijo_changeBackgroundAllPages) {
        TCtrlDesignBase::OnImageClick(popup, op, item);
        return;
    }
    TOrderImageBase* img = item ? item->Image() : nullptr;
    TAlbumProduct* b = book();
    if (!img || !b)
        return;
    // The frames take the object that the book returns, not the one clicked, so the page refers to
    // a picture the book counts as used.
    TOrderImageBase* used = b->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlDesignAlbum.OnImageClick/ImageUsedAdd: unexpected result"));
    if (op == cpijo_changeBackgroundAllPages)
        applyBgPhotoAlbum(customizablePages(), used);
    else if (TCustomizedPageBase* page = getPageSelected())
        applyBgPhotoAlbum({page}, used);
}

// ---- borders -------------------------------------------------------------------------

void TCtrlDesignAlbum::initBorderEffectsOptionsBeforeClipart(QVBoxLayout* border)
{
    QWidget* panel = border->parentWidget();
    fCheckBoxBorderAllInPage = new QCheckBox(ltxtApplyOnAllPicturesOfThePage.Text(), panel);
    fCheckBoxBorderAllInPage->setObjectName(QStringLiteral("CheckBoxBorderAllInPage"));
    fCheckBoxBorderAllInAlbum = new QCheckBox(ltxtApplyOnAllPicturesOfTheBook.Text(), panel);
    fCheckBoxBorderAllInAlbum->setObjectName(QStringLiteral("CheckBoxBorderAllInAlbum"));
    border->addWidget(fCheckBoxBorderAllInPage);
    border->addWidget(fCheckBoxBorderAllInAlbum);
    for (QCheckBox* box : {fCheckBoxBorderAllInPage.data(), fCheckBoxBorderAllInAlbum.data()})
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            guarded("TCtrlDesignAlbum.CheckBoxBorderChange", [this, on] {
                // The whole book includes the page, so the page box is disabled while the book box
                // is ticked and becomes available again when it is cleared.
                if (fCheckBoxBorderAllInPage)
                    fCheckBoxBorderAllInPage->setEnabled(!fCheckBoxBorderAllInAlbum->isChecked());
                // Only ticking copies the border; clearing a box leaves the borders already copied
                // as they are.
                if (on)
                    borderScopeChecked();
            });
        });
}

std::vector<TCustomizedFrame*> TCtrlDesignAlbum::borderTargets()
{
    std::vector<TCustomizedPageBase*> pages;
    // The book box is looked at first, so it wins when both are ticked. The page box needs a
    // selected frame to know its page; without one the base class chooses the targets.
    if (fCheckBoxBorderAllInAlbum && fCheckBoxBorderAllInAlbum->isChecked()) {
        if (TAlbumProduct* b = book())
            for (TCustomizedPageBase* page : *b->GetPagesList())
                pages.push_back(page);
    } else if (fCheckBoxBorderAllInPage && fCheckBoxBorderAllInPage->isChecked() && fFrameSelected
               && fFrameSelected->Page()) {
        pages.push_back(fFrameSelected->Page());
    } else {
        return TCtrlDesignBase::borderTargets();
    }
    std::vector<TCustomizedFrame*> frames;
    for (TCustomizedPageBase* page : pages)
        for (TCustomizedFrame* frame : *page->FramesList())
            if (frame->isBorderEditable())
                frames.push_back(frame);
    return frames;
}

void TCtrlDesignAlbum::borderScopeChecked()
{
    TFrameBorder* border = fFrameSelected ? fFrameSelected->FrameBorder() : nullptr;
    if (!border || !canEditBorder())
        return;
    // The selected frame is the model: its border is copied to the other targets and the frame
    // itself is skipped, though it remains in the list given to bordersChanged().
    const std::vector<TCustomizedFrame*> frames = borderTargets();
    for (TCustomizedFrame* frame : frames) {
        if (frame == fFrameSelected)
            continue;
        // A clipart border gets a separate TFrameBorder for each frame, tied to that frame, while
        // a plain one is copied as colour and thickness. The thickness is rounded to a whole
        // number, halves away from zero: 2.4 gives 2 and 2.5 gives 3.
        if (border->ClipartFrame()) {
            frame->SetFrameBorder(new TFrameBorder(frame, border->ClipartFrame(), fMain));
        } else {
            setBorderColor(frame, border->BorderColor());
            setBorderThickness(frame, int(std::lround(border->BorderThickness())));
        }
    }
    // Called once with the full list after the loop, not once per frame.
    bordersChanged(frames);
}
