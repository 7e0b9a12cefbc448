/*
 * Offers the photos-per-page choices as tiles and carries the picked one into the album workflow.
 * buildButtonList creates the tiles from the frame limits of the book's size; each tile builds its
 * own preview book when first painted and repaints as page bitmaps arrive. Once a tile's style is
 * applied, its caption height is stored and the grid is laid out again through a queued call. A
 * click ends in applyChoice, after a confirmation if a built album would change, and that sets
 * which steps are visible before moving on.
 */
#include "steps/photobook/CtrlAlbumFramesPerPage.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/albums/AlbumSize.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/photobook/AlbumPreview.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"
#include "widgets/styled/StyledControl.h"

// ---- tile -------------------------------------------------------------------

TAlbumFramesPerPageButton::TAlbumFramesPerPageButton(QWidget* parent) : TTileButton(nullptr, QString(), parent)
{
    // The looks have to be registered before this one is looked up by name.
    albumTileStylesRegister();
    SetStyleLookup(QStringLiteral("productthemealbum"));
}

// Painting hands this tile to the cache as the control to notify, so the cache has to be told
// before the tile is gone. Without fMain the tile has made no requests.
TAlbumFramesPerPageButton::~TAlbumFramesPerPageButton()
{
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
}

void TAlbumFramesPerPageButton::ApplyStyle()
{
    TTileButton::ApplyStyle();
    fDrawAlbumLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawAlbumLayout)
        fDrawAlbumLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TAlbumFramesPerPageButton.layoutAlbumPaint", [&] { layoutAlbumPaint(painter, rect); });
        });
}

void TAlbumFramesPerPageButton::FreeStyle()
{
    // Cleared before the base class releases the style, so that a late bitmap notice finds null
    // and not a stale part.
    fDrawAlbumLayout = nullptr;
    TTileButton::FreeStyle();
}

// Only the cache's side is given up here. The preview book stays in fAlbumPreview, and painting
// the tile again requests its bitmaps anew.
void TAlbumFramesPerPageButton::hideEvent(QHideEvent* event)
{
    TTileButton::hideEvent(event);
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
}

// Builds the preview on first use and keeps it; the tile owns the book and callers only borrow the
// pointer. The background range and frame choice must therefore be set before the first paint, as
// later changes do not rebuild it. If no book results, the next call tries again.
TAlbumProduct* TAlbumFramesPerPageButton::AlbumPreview()
{
    if (!fAlbumPreview && fBackgroundRange != nullptr && fMain != nullptr)
        fAlbumPreview = WorkflowDataAlbum(fMain)->getBackgroundPreview(fBackgroundRange, fNbFramesPerPage);
    return fAlbumPreview.get();
}

void TAlbumFramesPerPageButton::layoutAlbumPaint(QPainter& painter, const QRectF& rect)
{
    try {
        TAlbumProduct* book = AlbumPreview();
        // The result can be ignored because OnOrderBitmapLoaded triggers the repaint once a
        // missing page is ready.
        albumPreviewPaint(fMain, this, book, albumPreviewSpread(book), painter, rect.adjusted(8, 8, -8, -8));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TAlbumFramesPerPageButton.layoutAlbumPaint"), &e);
    }
}

void TAlbumFramesPerPageButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    if (fDrawAlbumLayout)
        fDrawAlbumLayout->update();
}

// ---- step ---------------------------------------------------------------------

TCtrlAlbumFramesPerPage::TCtrlAlbumFramesPerPage(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 600;
}

void TCtrlAlbumFramesPerPage::OnGetTopBarTitle(QString& text)
{
    text = ltxtHowManyPhotosPerPage.Text();
}

void TCtrlAlbumFramesPerPage::OnOpen(IMainFrame* mainFrame)
{
    // The caption height measured at an earlier opening spares a second layout.
    fGrid.buttonMarginAddHeight =
        TKDguiVarSizeListViewExtBase::getGlobalStyleInfo(ClassName() + QStringLiteral(".szch")).bottom();
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    fGrid.buttonWidth = 600;
    fGrid.buttonHeight = 650;
    if (fMain->QDRdesign() != qdrd_mobile)
        setPageTitle(ltxtHowManyPhotosPerPage.Text());
}

void TCtrlAlbumFramesPerPage::OnClose()
{
    // A recalculation still waiting in the queue is cancelled before the base class closes the
    // step.
    if (fResizeTask)
        fResizeTask->CancelAsk(false);
    fResizeTask.reset();
    TCtrlTileChoiceBase::OnClose();
}

// Limits of 1 to 1 offer only the single photo, 1 to 4 offer both, and 2 to 4 offer only several.
void TCtrlAlbumFramesPerPage::offeredChoices(int framesMin, int framesMax, bool& one, bool& multi)
{
    one = framesMin <= 1;
    multi = framesMax > 1;
}

void TCtrlAlbumFramesPerPage::buildButtonList()
{
    auto album = WorkflowDataAlbum(fMain);
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    // Without a book or its model there are no page dimensions to work from, so no tiles are made.
    if (book == nullptr || book->Album() == nullptr)
        return;
    const AlbumPhotographe2* model = book->Album();
    // If the size list or a matching size is absent, the limit's default values decide the offer.
    TPageModelFramesLimit limit;
    if (TAlbumSizeList* sizes = fMain->GetWebSvcAlbumSize())
        if (TAlbumSize* size = sizes->byWidthHeight(model->LargeurPage(), model->HauteurPage()))
            limit = size->getPageModelFramesLimit();
    bool one = false;
    bool multi = false;
    offeredChoices(limit.min, limit.max, one, multi);
    // Each tile gets its frame, choice and background range here while still hidden, because its
    // first paint builds the preview from them.
    auto add = [&](const char* name, const TLangText& text, TAlbumProduct::TAlbumFramesPerPage value) {
        auto* tile = new TAlbumFramesPerPageButton(fLayoutContainer);
        tile->hide();
        tile->setObjectName(QLatin1String(name));
        tile->fMain = fMain;
        tile->setDescription(text.Text());
        tile->setCtrlToResize(this);
        tile->fNbFramesPerPage = value;
        tile->fBackgroundRange = book->BackgroundRange();
        connect(tile, &TFloatingButtonImage::clicked, this, [this, tile] {
            guarded("TCtrlAlbumFramesPerPage.buttonClick", [&] { buttonClick(tile); });
        });
        fButtonList.push_back(tile);
    };
    if (one)
        add("ButtonAlbumFramesPerPageOne", ltxtOnePhotoPerPage, TAlbumProduct::afpp_one);
    if (multi)
        add("ButtonAlbumFramesPerPageMulti", ltxtMultiplePhotosPerPage, TAlbumProduct::afpp_multi);
    add("ButtonAlbumFramesPerPageNone", ltxtBlankLetMeArrange, TAlbumProduct::afpp_none);
    // The tiles show a double page of the book.
    fGrid.buttonWidth = 500;
    // Two pages side by side share the width of 500, so a page of 200 by 300 gives 500 / 400 * 300
    // = 375. A width of 0 would divide by zero and takes 250 instead.
    fGrid.buttonHeight = model->LargeurPage() > 0 ? 500.0 / (2.0 * model->LargeurPage()) * model->HauteurPage() : 250;
}

void TCtrlAlbumFramesPerPage::onTileButtonStyleApplied(TTileButton* button)
{
    const double height = button->getExternalHeight();
    // An unchanged height ends here, which stops a new layout from setting off another one when
    // styles are applied again.
    if (height == fGrid.buttonMarginAddHeight)
        return;
    fGrid.buttonMarginAddHeight = height;
    TKDguiVarSizeListViewExtBase::setGlobalStyleInfo(ClassName() + QStringLiteral(".szch"), QMarginsF(0, 0, 0, height));
    // Several tiles may report in turn; cancelling the earlier call leaves one recalculation, made
    // with the latest height.
    if (fResizeTask)
        fResizeTask->CancelAsk(false);
    fszFrm = QSizeF();
    // The queued call must not keep the step alive, so it holds a weak pointer and does nothing if
    // the step is gone. shared_from_this requires the step to be owned by a shared_ptr.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fResizeTask = fMain->GuiQueueAddCall(
        [self]() {
            if (auto step = std::dynamic_pointer_cast<TCtrlAlbumFramesPerPage>(self.lock()))
                step->tileChoiceSizeRecalc();
        },
        false);
}

void TCtrlAlbumFramesPerPage::buttonClick(TAlbumFramesPerPageButton* button)
{
    auto album = WorkflowDataAlbum(fMain);
    // Copied out of the tile, so the confirmation callback does not depend on the button still
    // existing.
    const TAlbumProduct::TAlbumFramesPerPage value = button->fNbFramesPerPage;
    // Picking the current value again on a built album needs no question and keeps its pages.
    if (album->isAlbumBuilt() && album->GetNbFramesPerPage() != value) {
        std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
        fMain->ConfirmYesNo(ltxtDoYouReallyWantToChangeFramesPerPage.Text(), [self, value]() {
            auto step = std::dynamic_pointer_cast<TCtrlAlbumFramesPerPage>(self.lock());
            if (!step)
                return;
            // The old build is discarded before the new value is applied and the workflow moves
            // on. Until this callback runs, nothing has changed.
            WorkflowDataAlbum(step->fMain)->AlbumBuildReset();
            step->applyChoice(value);
        });
        return;
    }
    applyChoice(value);
}

void TCtrlAlbumFramesPerPage::applyChoice(TAlbumProduct::TAlbumFramesPerPage value)
{
    auto album = WorkflowDataAlbum(fMain);
    album->SetNbFramesPerPage(value);
    const bool mobileBlank = fMain->KDUseMode() == TKDUseMode::Mobile && value == TAlbumProduct::afpp_none;
    // Visibility is set both ways, so choosing photos after an earlier blank choice brings the
    // picture selection back. Both steps are settled before goWorkflowNext, which moves on from
    // here.
    fMain->setWorkflowStepVisible(TWorkflowStepClasses::Step(QStringLiteral("TCtrlSelectImageCommon")), !mobileBlank);
    fMain->setWorkflowStepVisible(TWorkflowStepClasses::Step(QStringLiteral("TCtrlAlbumPagesCount")),
                                  album->hasVariablePagesCount());
    fMain->goWorkflowNext(true);
}
