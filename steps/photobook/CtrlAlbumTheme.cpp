/*
 * Offers the background ranges of the current book as tiles and gives the tapped one to the book.
 * onChoiceButtonListInit makes a tile per range, and each page places its share of them through
 * themePageLayout. A tile builds its preview book on first paint and keeps it, while page bitmaps
 * arrive later: OnOrderBitmapLoaded asks for a repaint, and hiding or destroying the tile tells
 * the bitmap cache to drop it. choiceButtonClick applies the range and moves the workflow on.
 */
#include "steps/photobook/CtrlAlbumTheme.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/GammeFond2.h"
#include "order/products/AlbumProduct.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/photobook/AlbumPreview.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/styled/StyledControl.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {
constexpr double ThemeGap = 35;
}

std::vector<QRectF> themePageLayout(QSizeF pageSize, int itemPerPage, bool vertScroll, double e,
                                    QSizeF tileLayoutSize, int tileCount, int pageNo)
{
    std::vector<QRectF> result;
    // These checks also keep the column count above zero for the divisions below.
    if (itemPerPage <= 0 || tileCount <= 0 || pageNo < 1)
        return result;
    const int rows = vertScroll ? itemPerPage : 2;
    // An odd count is rounded up to fill two rows: 5 per page gives 3 columns, hence 6 places.
    // choiceListResize repeats this arithmetic and must stay in step with it.
    const int columns = vertScroll ? 1 : (itemPerPage + 1) / 2;
    // With 8 tiles and 6 places, page 2 covers indexes 6 to 7, and page 3 would start at 12 and
    // comes back empty.
    const int first = (pageNo - 1) * rows * columns;
    const int last = std::min(first + rows * columns - 1, tileCount - 1);
    if (first > last)
        return result;
    // A range without sizes from the catalogue is drawn square rather than dividing by zero.
    const double fx = tileLayoutSize.width() > 0 ? tileLayoutSize.width() : 1;
    const double fy = tileLayoutSize.height() > 0 ? tileLayoutSize.height() : 1;
    const double w = pageSize.width();
    const double h = pageSize.height();
    // The largest scale at which both directions fit. Gaps lie around the tiles as well as between
    // them, and the caption height e is taken off first because it is not scaled. A 1040 by 705
    // page with 3 columns, 2 rows, e = 40 and a 2 by 1 tile gives min(300 / 2, 260 / 1) = 150, so
    // tiles of 300 by 190. A page too small for its gaps gives 0, not a negative size.
    const double k = std::max(0.0, std::min(((w - (columns + 1) * ThemeGap) / columns) / fx,
                                            ((h - (rows + 1) * ThemeGap - e * rows) / rows) / fy));
    // Splits the space left over evenly on both sides. In the example above x0 is 0 and y0 is (705
    // - 105 - 380) / 2 = 110, which puts the rows at 145 and 370.
    const double x0 = (w - (columns + 1) * ThemeGap - fx * k * columns) / 2;
    const double y0 = (h - (rows + 1) * ThemeGap - (fy * k + e) * rows) / 2;
    const double tileW = fx * k;
    const double tileH = e + fy * k;
    for (int i = first; i <= last; ++i) {
        const int r = (i - first) / columns;
        const int c = (i - first) % columns;
        result.emplace_back(c * (tileW + ThemeGap) + x0 + ThemeGap, r * (tileH + ThemeGap) + y0 + ThemeGap, tileW,
                            tileH);
    }
    return result;
}

// ---- tile -------------------------------------------------------------------

TBackgroundRangeButton::TBackgroundRangeButton(QWidget* parent)
    : TCtrlPagingTileChoiceButton(nullptr, QString(), parent)
{
    // Registration comes first so that the name is known when it is looked up.
    albumTileStylesRegister();
    SetStyleLookup(QStringLiteral("productthemealbum"));
}

TBackgroundRangeButton::~TBackgroundRangeButton()
{
    // The cache may still know this tile as a listener, so it is told before the tile goes. A tile
    // that never got its main frame has nothing to take back.
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
}

void TBackgroundRangeButton::ApplyStyle()
{
    TCtrlPagingTileChoiceButton::ApplyStyle();
    // The part belongs to the applied style, so it is looked up again each time one is applied,
    // after the base class has run.
    fDrawAlbumLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawAlbumLayout)
        fDrawAlbumLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TBackgroundRangeButton.layoutAlbumPaint", [&] { layoutAlbumPaint(painter, rect); });
        });
}

void TBackgroundRangeButton::FreeStyle()
{
    // Dropped before the base class frees the style, so that a bitmap arriving later does not
    // reach a dead part.
    fDrawAlbumLayout = nullptr;
    TCtrlPagingTileChoiceButton::FreeStyle();
}

void TBackgroundRangeButton::hideEvent(QHideEvent* event)
{
    TCtrlPagingTileChoiceButton::hideEvent(event);
    // A tile out of sight keeps its preview book but none of its page bitmaps.
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
    // With the bitmaps given back, the preview has to be drawn again before it counts as complete.
    fPreviewComplete = false;
}

TAlbumProduct* TBackgroundRangeButton::AlbumPreview()
{
    // A failed or empty build leaves the pointer null, so the next call tries again.
    if (!fAlbumPreview && fBackgroundRange != nullptr && fMain != nullptr)
        fAlbumPreview = WorkflowDataAlbum(fMain)->getBackgroundPreview(fBackgroundRange, TAlbumProduct::afpp_multi);
    return fAlbumPreview.get();
}

void TBackgroundRangeButton::layoutAlbumPaint(QPainter& painter, const QRectF& rect)
{
    // The first paint also builds the preview book, so a failure in either is traced here and does
    // not leave the paint handler.
    try {
        TAlbumProduct* book = AlbumPreview();
        fPreviewComplete = albumPreviewPaint(fMain, this, book, albumPreviewSpread(book), painter, rect);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TBackgroundRangeButton.layoutAlbumPaint"), &e);
    }
}

void TBackgroundRangeButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // Whichever bitmap arrived, the whole preview is redrawn; update only schedules the paint, so
    // several arrivals can share one.
    if (fDrawAlbumLayout)
        fDrawAlbumLayout->update();
}

// ---- page -------------------------------------------------------------------

void TBackgroundRangePage::choiceListResize()
{
    TCtrlPagingTileChoiceBase* ctrl = fScrollBox->Ctrl();
    const auto& list = ctrl->ButtonList();
    if (list.empty() || width() <= 0 || height() <= 0)
        return;
    const TCtrlPagingTileChoiceButton* first = list.front();
    const std::vector<QRectF> rects =
        themePageLayout(size(), fScrollBox->ItemPerPage(), fbVertScroll, ctrl->BtnExternalHeight(),
                        QSizeF(first->fX, first->fY), int(list.size()), fPageNo);
    // Places per page, equal to rows times columns in themePageLayout. Using ItemPerPage directly
    // would shift the later pages when it is odd: 5 gives 6 places.
    const int per = fbVertScroll ? fScrollBox->ItemPerPage() : 2 * ((fScrollBox->ItemPerPage() + 1) / 2);
    for (size_t i = 0; i < rects.size(); ++i) {
        TCtrlPagingTileChoiceButton* button = list[size_t((fPageNo - 1) * per) + i];
        // The rectangles start from the page's corner while the tiles are placed in its parent's
        // coordinates, so the page's position is added. Raising them then keeps the page from
        // covering them.
        const QRectF r = rects[i].translated(pos());
        button->setGeometry(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                            int(std::lround(r.height())));
        button->raise();
        button->show();
    }
}

// ---- step ---------------------------------------------------------------------

TCtrlAlbumTheme::TCtrlAlbumTheme(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlPagingTileChoiceBase(mainFrame, tabItem)
{
}

void TCtrlAlbumTheme::OnGetTopBarTitle(QString& text)
{
    text = fMain->QDRdesign() == qdrd_mobile ? ltxtSelectPhotobookTheme.Text() : ltxtChooseAThemeForYourBook.Text();
}

void TCtrlAlbumTheme::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPagingTileChoiceBase::OnOpen(mainFrame);
    if (fButtonPagingMore)
        fButtonPagingMore->setText(ltxtMoreThemes.Text());
}

TCtrlPagingTileChoiceScrollBox* TCtrlAlbumTheme::onCreateScrollBox(QWidget* parent)
{
    if (fMain->QDRdesign() == qdrd_mobile)
        return new TCtrlPagingTileChoiceScrollBox(this, parent, true, false, 2);
    return new TCtrlPagingTileChoiceScrollBox(this, parent, false, true, 6);
}

TCtrlPagingTileChoicePage* TCtrlAlbumTheme::onCreatePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo)
{
    return new TBackgroundRangePage(scrollBox, pageNo);
}

void TCtrlAlbumTheme::onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent)
{
    auto album = WorkflowDataAlbum(fMain);
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    AlbumPhotographe2* model = book != nullptr ? book->Album() : nullptr;
    int order = 0;
    // The ranges keep the catalogue's order.
    for (GammeFond2* range : album->getCurrentAlbumProductBackgroundRangeList()) {
        auto* tile = new TBackgroundRangeButton(parent);
        // Stays hidden until choiceListResize has given it a place.
        tile->hide();
        tile->fMain = fMain;
        tile->setObjectName(QStringLiteral("ButtonAlbumTheme_%1").arg(range->Id()));
        tile->fBackgroundRange = range;
        tile->fId = range->Id();
        tile->fDisplayOrder = order++;
        // The tile shows a double page, so the width counts twice: pages of 20 by 20 make a 40 by
        // 20 tile. Without a model the ratio is 2 to 1, as for square pages.
        tile->fX = model != nullptr ? 2 * model->LargeurPage() : 2;
        tile->fY = model != nullptr ? model->HauteurPage() : 1;
        tile->setDescription(range->Description());
        list.push_back(tile);
    }
}

void TCtrlAlbumTheme::choiceButtonClick(TCtrlPagingTileChoiceButton* button)
{
    auto* tile = dynamic_cast<TBackgroundRangeButton*>(button);
    auto album = WorkflowDataAlbum(fMain);
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    if (tile == nullptr || book == nullptr)
        return;
    // The range is set before the backgrounds are changed, so the pages already made follow the
    // new range and not the former one.
    book->SetBackgroundRange(tile->fBackgroundRange);
    album->ChangeBackgroundsIfNotEmpty();
    const TWorkflowStep next = TWorkflowStepClasses::Step(QStringLiteral("TCtrlAlbumFramesPerPage"));
    // Made visible before the move, so that it is there to be the next step.
    fMain->setWorkflowStepVisible(next, true);
    fMain->goWorkflowNext(true);
}
