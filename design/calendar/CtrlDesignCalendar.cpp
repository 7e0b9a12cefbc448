/*
 * Runs the calendar's design step, for monthly and annual calendars alike. Pages come from the
 * workflow's current product and are edited in place, and each changed page or frame is reported
 * so that the order follows. A monthly calendar also gets two galleries, grids and backgrounds,
 * whose clicks reach the step through one receiver object. That receiver is created before the
 * base step opens and released after the base has closed, because the galleries hold a plain
 * pointer to it. The grids offered depend on the template of the first page, and the backgrounds
 * on the grid in use, so a change of grid also reloads the background gallery.
 */
#include "design/calendar/CtrlDesignCalendar.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/popups/CtrlPopupChangeBackground.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateProduct.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/overview/OverviewList.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include <QScrollArea>
#include <QVBoxLayout>

// The galleries' receiver: the step answers through it, since the
// galleries name their main window otherwise than the canvas does.
class TCalendarGalleriesNotif : public IQDRguiCalendarGridNotif, public IQDRguiCalendarBackgroundNotif {
public:
    // The step owns this receiver through fGalleryNotif, so the plain pointer back to it needs no
    // counting.
    explicit TCalendarGalleriesNotif(TCtrlDesignCalendar* step) : fStep(step) {}
    std::shared_ptr<IMainFrame> mainFrame() override
    {
        // The aliasing constructor with an empty owner gives a shared_ptr that points at the main
        // window without owning it: dropping the last copy deletes nothing, and holding one does
        // not keep the window alive.
        return std::shared_ptr<IMainFrame>(std::shared_ptr<IMainFrame>(), fStep->mainFrame());
    }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fStep->bitmapTaskQueue(); }
    TTemplateCalendar* getCalendarGridByIndice(int index) override
    {
        // The list is built anew on each call, so an index is valid only for the list as it is
        // now; one left over from a longer list gives null instead of reading past the end.
        const auto list = getCalendarGridList();
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<TTemplateCalendar*> getCalendarGridList() override { return fStep->getCalendarGridList(); }
    void onCalendarGridSelectedChanged(TQDRguiCalendarGrid*, TTemplateCalendar* grid) override
    {
        guarded("TCtrlDesignCalendar.onCalendarGridSelectedChanged", [&] { fStep->onCalendarGridSelectedChanged(grid); });
    }
    TTemplateTervaloData* getBgCalendarDataByIndice(int index) override
    {
        const auto list = getBgCalendarDataList();
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<TTemplateTervaloData*> getBgCalendarDataList() override { return fStep->getBgCalendarDataList(); }
    void onBgCalendarSelectedChanged(TQDRguiCalendarBackground* gallery, TTemplateTervaloData* background) override
    {
        // The gallery asks whoever shows it (the step's column or the
        // mobile popup) whether every page takes the background.
        const bool allPages = gallery ? gallery->applyToAllPages() : fStep->applyToAllPages();
        guarded("TCtrlDesignCalendar.onBgCalendarSelectedChanged",
                [&] { fStep->onBgCalendarSelectedChanged(background, allPages); });
    }
    bool applyToAllPages(TQDRguiCalendarBackground*) override { return fStep->applyToAllPages(); }

private:
    TCtrlDesignCalendar* fStep;
};

TCtrlDesignCalendar::TCtrlDesignCalendar(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlDesignBase(mainFrame, tabItem)
{
}

// Defined here and not inline, since the receiver class is complete only in this source and
// deleting it through fGalleryNotif needs the full type.
TCtrlDesignCalendar::~TCtrlDesignCalendar() = default;

// Null when the workflow holds no calendar data or no current product; callers have to allow for
// both.
TTemplateProduct* TCtrlDesignCalendar::product()
{
    auto calendar = WorkflowDataCalendar(fMain);
    return calendar ? calendar->getCurrentCalendarProduct() : nullptr;
}

// Also false when there is no product at all, so callers then take the annual path.
bool TCtrlDesignCalendar::isMonthly()
{
    TTemplateProduct* p = product();
    return p && p->IsCalendarMonthly();
}

// The receiver has to exist before buildCalendarCategories runs, which hands its address to both
// galleries. The base opens before the parts are adjusted, so the texts and visibility set below
// come after whatever it did to them.
void TCtrlDesignCalendar::OnOpen(IMainFrame* mainFrame)
{
    fGalleryNotif = std::make_unique<TCalendarGalleriesNotif>(this);
    TCtrlDesignBase::OnOpen(mainFrame);
    const bool monthly = isMonthly();
    if (fButtonCompleteProduct) {
        fButtonCompleteProduct->setText(monthly ? ltxtBackToOverview.Text() : ltxtCompleteCalendar.Text());
        fButtonCompleteProduct->setVisible(true);
    }
    if (QWidget* autofill = findPart(QStringLiteral("ButtonAutofill")))
        autofill->hide();
    // The mobile "Change Layout" stays; backgrounds come through its popup
    // and a calendar keeps its pages.
    for (const char* name : {"ButtonChangeBackgroundMobile", "ButtonAddPageMobile", "ButtonRemovePageMobile"})
        if (QWidget* part = findPart(QLatin1String(name)))
            part->hide();
    // Emptying a page is offered for monthly calendars only, and not in the mobile design.
    if (QWidget* removeAll = findPart(QStringLiteral("ButtonRemoveAll")))
        removeAll->setVisible(monthly && fMain->QDRdesign() != qdrd_mobile);
    // An annual calendar gets no galleries, which is why the other methods test the gallery and
    // category pointers before using them.
    if (monthly)
        buildCalendarCategories();
    else
        fMain->setWorkflowStepNextMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignCalendar")));
    refreshMobileButtonPosition();
    LayoutPageAreaResize();
}

// The reference count is the step's while the address is the receiver's. Before OnOpen or after
// OnClose the address is null, so ButtonChangeLayoutMobileClick checks fGalleryNotif first.
std::shared_ptr<IQDRguiCalendarBackgroundNotif> TCtrlDesignCalendar::backgroundNotif()
{
    // Shares the step's life, so that an open popup keeps the step alive.
    return std::shared_ptr<IQDRguiCalendarBackgroundNotif>(shared_from_this(), fGalleryNotif.get());
}

void TCtrlDesignCalendar::LayoutPageAreaResize()
{
    TCtrlDesignBase::LayoutPageAreaResize();
    QWidget* area = LayoutPageArea();
    QLayout* layout = area ? area->layout() : nullptr;
    if (!layout)
        return;
    // The margin lies inside the area's widget: its height is the room the
    // area and its margin take together, so the result stays put whatever
    // margin it had before.
    QMargins margins = layout->contentsMargins();
    // One fifteenth of the full height, rounded: an area 640 high gets 640 / 15 = 42.67, so a
    // margin of 43.
    const int bottom = qRound(area->height() / 15.0);
    // An unchanged margin is left alone, so that a resize does not set off another layout pass for
    // nothing.
    if (margins.bottom() == bottom)
        return;
    margins.setBottom(bottom);
    layout->setContentsMargins(margins);
}

// The same button does two jobs: an annual calendar goes back to the size step, a monthly one
// opens the background popup over the page.
void TCtrlDesignCalendar::ButtonChangeLayoutMobileClick()
{
    if (!isMonthly()) {
        fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductSizeCalendar")), true);
        return;
    }
    // The popup's host is looked up by name in the main window. A missing or non-widget field
    // casts to null, and the click then does nothing.
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpChangeBackground")));
    if (!host || !fGalleryNotif)
        return;
    // The backgrounds follow the grid in use.
    if (fCtrlBackground)
        fCtrlBackground->contentCountChanged();
    fMain->popupAdd(ctrlCreate<TCtrlPopupChangeBackground>(
        fMain, host, backgroundNotif(), std::dynamic_pointer_cast<ICtrlPopupImageJumpNotif>(shared_from_this())));
}

void TCtrlDesignCalendar::OnClose()
{
    // The base closes first, while the receiver is still there to answer a gallery that calls it
    // during closing.
    TCtrlDesignBase::OnClose();
    fGalleryNotif.reset();
}

void TCtrlDesignCalendar::OnGetTopBarTitle(QString& text)
{
    text = ltxtEditCalendarPage.Text();
}

bool TCtrlDesignCalendar::HasTopBarBtnValid()
{
    return isMobileDesign() || TCtrlDesignBase::HasTopBarBtnValid();
}

// Only a monthly calendar in the mobile design goes straight back; an annual one shows the button
// there too but leaves the click to the base.
bool TCtrlDesignCalendar::TopBarBtnValidClick()
{
    if (isMobileDesign() && isMonthly())
        return topBarBtnValidGoBack();
    return TCtrlDesignBase::TopBarBtnValidClick();
}

// Needs fGalleryNotif set and a current calendar in the workflow. Each category is a column widget
// passed to addOptionCategory, whose returned button is kept so that
// setCategoriesButtonEnabledStatus can switch it.
void TCtrlDesignCalendar::buildCalendarCategories()
{
    // Wraps a gallery in a frameless box that scrolls vertically only. setWidget makes the box the
    // gallery's owner, so the galleries can be created without a parent.
    auto gallery = [this](QWidget* gallery, const char* name) {
        auto* box = new QScrollArea();
        box->setObjectName(QLatin1String(name));
        box->setFrameShape(QFrame::NoFrame);
        box->setWidgetResizable(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setWidget(gallery);
        return box;
    };
    // Grids.
    auto* grids = new QWidget();
    grids->setObjectName(QStringLiteral("LayoutCalendarGrid"));
    auto* gridColumn = new QVBoxLayout(grids);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    fCtrlCalendarGrid = new TQDRguiCalendarGrid(fGalleryNotif.get());
    fCtrlCalendarGrid->setObjectName(QStringLiteral("CtrlCalendarGrid"));
    gridColumn->addWidget(gallery(fCtrlCalendarGrid, "VertScrollBoxPresentationLayoutListCalendarGrid"), 1);
    fButtonOptionsCategoryCalendarGrid =
        addOptionCategory(QStringLiteral("ButtonOptionsCategoryCalendarGrid"), ltxtChooseACalendarGrid.Text(), grids);

    // Backgrounds.
    auto* backgrounds = new QWidget();
    backgrounds->setObjectName(QStringLiteral("LayoutCalendarBackground"));
    auto* bgColumn = new QVBoxLayout(backgrounds);
    bgColumn->setContentsMargins(0, 0, 0, 0);
    auto* allRow = new QWidget(backgrounds);
    allRow->setObjectName(QStringLiteral("LayoutPresentationCheckBoxBackgroundAll"));
    auto* allLayout = new QVBoxLayout(allRow);
    allLayout->setContentsMargins(0, 0, 0, 0);
    fCheckBoxBackgroundAll = new QCheckBox(ltxtApplyToAllPages.Text(), allRow);
    fCheckBoxBackgroundAll->setObjectName(QStringLiteral("CheckBoxBackgroundAll"));
    allLayout->addWidget(fCheckBoxBackgroundAll);
    bgColumn->addWidget(allRow);
    fButtonPhotoBackground = new QPushButton(ltxtChooseAPhotoAsBackground.Text(), backgrounds);
    fButtonPhotoBackground->setObjectName(QStringLiteral("ButtonPhotoBackground"));
    platform::setStyleLookup(fButtonPhotoBackground, QStringLiteral("btnfloatinglow"));
    fButtonPhotoBackground->setCursor(Qt::PointingHandCursor);
    {
        // The right column is narrow: a text wider than it goes on two
        // lines, broken at the space nearest its middle.
        fButtonPhotoBackground->ensurePolished();
        const QString text = fButtonPhotoBackground->text();
        const int room = kRightColumnWidth - 40;
        // ensurePolished has applied the style by now, so the width is measured in the font the
        // button will really use; before that the default font would count.
        if (fButtonPhotoBackground->fontMetrics().horizontalAdvance(text) > room) {
            int best = -1;
            // For a text such as "Choose a photo as background", 28 characters long, the middle is
            // 14 and the spaces are at 6, 8, 14 and 17, so it breaks at 14 into "Choose a photo"
            // and "as background". On a tie the earlier space wins.
            for (int i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
                if (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2))
                    best = i;
            // A text without a space leaves best at -1 and stays on one line, however wide. The
            // space at the break is replaced by the line feed, not kept.
            if (best > 0)
                fButtonPhotoBackground->setText(text.left(best) + QLatin1Char('\n') + text.mid(best + 1));
        }
    }
    // Passing the step as context object ends the connection when the step is destroyed, so the
    // captured pointer cannot be used after that.
    connect(fButtonPhotoBackground.data(), &QPushButton::clicked, this, [this] {
        guarded("TCtrlDesignCalendar.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
    });
    bgColumn->addWidget(fButtonPhotoBackground);
    fCtrlBackground = new TQDRguiCalendarBackground(fGalleryNotif.get());
    fCtrlBackground->setObjectName(QStringLiteral("CtrlBackground"));
    bgColumn->addWidget(gallery(fCtrlBackground, "VertScrollBoxPresentationLayoutListBackground"), 1);
    fButtonOptionsCategoryBackground =
        addOptionCategory(QStringLiteral("ButtonOptionsCategoryBackground"), ltxtChooseABackground.Text(), backgrounds);

    fCtrlCalendarGrid->SetSelected(WorkflowDataCalendar(fMain)->getCurrentCalendarGrid());
    fCtrlCalendarGrid->contentCountChanged();
    fCtrlBackground->contentCountChanged();
}

// ---- pages

int TCtrlDesignCalendar::pageCount()
{
    TTemplateProduct* p = product();
    return p && p->GetPagesList() ? p->GetPagesList()->Count() : 0;
}

TCustomizedPageBase* TCtrlDesignCalendar::pageByIndex(int index)
{
    // pageCount is 0 without a product or page list, so this test also protects the next line,
    // which uses both unchecked.
    if (index < 0 || index >= pageCount())
        return nullptr;
    return product()->GetPagesList()->GetItem(index);
}

QString TCtrlDesignCalendar::getPageLabel(int index)
{
    // Indexes start at 0 but labels take the page number, which starts at 1: index 0 asks for the
    // label of page 1.
    TTemplateProduct* p = product();
    return p ? p->PageLabel(index + 1, plm_short) : QString();
}

QString TCtrlDesignCalendar::pageFrameStyle()
{
    return isMonthly() ? QStringLiteral("productsizecalendarmonthly") : QStringLiteral("productsizecalendarannual");
}

// Strict about its range: an index outside the list throws before anything changes, and with an
// empty calendar every index does. goToAskedPageNum therefore clamps first.
void TCtrlDesignCalendar::goToPageIndex(int index)
{
    const int count = pageCount();
    if (index < 0 || index >= count)
        throw EappBase(QStringLiteral("TCtrlDesignCalendar.goToPageIndex: page index ") + QString::number(index)
                       + QStringLiteral(" not in range [0-") + QString::number(count - 1) + QStringLiteral("]"));
    TCtrlDesignBase::goToPageIndex(index);
    // Comes after the move, since the background button depends on the page that is selected then.
    setCategoriesButtonEnabledStatus();
}

// Runs after the base's own choice and overrides it for the two calendar categories. A grid
// concerns the whole calendar, so its button stays enabled without a selected page; the background
// button needs one.
void TCtrlDesignCalendar::setCategoriesButtonEnabledStatus()
{
    TCtrlDesignBase::setCategoriesButtonEnabledStatus();
    if (fButtonOptionsCategoryCalendarGrid)
        fButtonOptionsCategoryCalendarGrid->setEnabled(true);
    if (fButtonOptionsCategoryBackground)
        fButtonOptionsCategoryBackground->setEnabled(getPageSelected() != nullptr);
}

void TCtrlDesignCalendar::goToAskedPageNum()
{
    // Must come before the clamp: with no pages the upper bound would be 0, below the lower bound
    // 1, which std::clamp does not allow.
    if (pageCount() == 0)
        return;
    const int asked = WorkflowDataCalendar(fMain)->getAskedPageNum();
    // Brings any request into the calendar: with 13 pages, 0 becomes 1 and 20 becomes 13.
    goToPageNumber(std::clamp(asked, 1, pageCount()));
}

// Reads the page at fCurrentPageIndex, and returns an invalid size when there is none.
QSizeF TCtrlDesignCalendar::getPageWidthHeight()
{
    TCustomizedPageBase* page = pageByIndex(fCurrentPageIndex);
    return page ? QSizeF(page->PageWidth(), page->PageHeight()) : QSizeF();
}

bool TCtrlDesignCalendar::hasCompleteProductButton()
{
    return !isMonthly();
}

TQDRguiOverviewBaseList* TCtrlDesignCalendar::createOverviewList(QWidget* parent)
{
    return new TQDRguiOverviewCalendarList(parent, fMain);
}

TProductBase* TCtrlDesignCalendar::imagesProduct()
{
    return product();
}

// ---- grids

std::vector<TTemplateCalendar*> TCtrlDesignCalendar::getCalendarGridList()
{
    std::vector<TTemplateCalendar*> grids;
    // The first page stands for the whole calendar: its template filters the grids. Without pages,
    // or with a first page of another class, the list is empty.
    auto* first = dynamic_cast<TCustomizedPage*>(pageByIndex(0));
    if (!first)
        return grids;
    const auto list = WorkflowDataCalendar(fMain)->templatesInfo()->getTplCalendarFilteredList(first->TplTervalo(), false);
    for (int i = 0; list && i < list->Count(); ++i)
        grids.push_back(list->GetItem(i));
    return grids;
}

// Changes the whole calendar, whatever page is shown. The new grid is stored in the workflow
// before the background gallery reloads, because that gallery asks the workflow for the current
// backgrounds.
void TCtrlDesignCalendar::onCalendarGridSelectedChanged(TTemplateCalendar* grid)
{
    TTemplateProduct* p = product();
    if (!p || !grid)
        return;
    auto calendar = WorkflowDataCalendar(fMain);
    calendar->setCurrentCalendarGrid(grid);
    p->SetTplCal(grid->Calendar());
    for (TCustomizedPageBase* page : *p->GetPagesList()) {
        // The date offset is the page number less 2: page 2 gets the image for DateStart() itself,
        // page 3 the one for DateStart() + 1. Frames that are not grids keep their pictures.
        for (TCustomizedFrame* frame : *page->FramesList())
            if (frame->isCalendarGrid())
                frame->SetImage(grid->getImgForDate(p->DateStart() + page->PageNum() - 2));
        pageAndOrderChanged(page);
    }
    if (fCtrlCalendarGrid)
        fCtrlCalendarGrid->SetSelected(grid);
    // Another grid may come with other backgrounds.
    if (fCtrlBackground)
        fCtrlBackground->contentCountChanged();
}

// ---- backgrounds

std::vector<TTemplateTervaloData*> TCtrlDesignCalendar::getBgCalendarDataList()
{
    std::vector<TTemplateTervaloData*> list;
    // An annual calendar offers no backgrounds, so its list is empty.
    if (!isMonthly())
        return list;
    for (TTemplateTervaloData* tpl : *WorkflowDataCalendar(fMain)->getCurrentCalendarBackgrounds())
        list.push_back(tpl);
    return list;
}

void TCtrlDesignCalendar::onBgCalendarSelectedChanged(TTemplateTervaloData* background)
{
    onBgCalendarSelectedChanged(background, applyToAllPages());
}

// A null background is ignored. One that is not ready throws before the first page is touched, so
// no calendar ends up with only some of its pages changed for that reason.
void TCtrlDesignCalendar::onBgCalendarSelectedChanged(TTemplateTervaloData* background, bool allPages)
{
    if (!background)
        return;
    if (!background->isReady())
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    if (allPages) {
        for (TCustomizedPageBase* page : *product()->GetPagesList())
            applyBgCalendar(page, background);
    } else if (TCustomizedPageBase* page = getPageSelected()) {
        applyBgCalendar(page, background);
    }
}

// Rebuilds the page around the new template while keeping the frames it can reuse, and with them
// their pictures. Frames are matched by position in the list, so the order in which the fixed ones
// are collected matters. Pages that are not TCustomizedPage are skipped.
void TCtrlDesignCalendar::applyBgCalendar(TCustomizedPageBase* pageBase, TTemplateTervaloData* background)
{
    auto* page = dynamic_cast<TCustomizedPage*>(pageBase);
    if (!page)
        return;
    // Announced before the first frame is touched, and matched by pageAndOrderChanged once the
    // page is complete again.
    page->framesChanging();
    const TCustomizedFrameArcList frames = page->FramesList();
    // 1. No photo background any more.
    for (TCustomizedFrame* frame : frames->ToArray())
        if (frame->TypeFrame() == TTypeFrame::FrameBgUser) {
            // The step is told while the frame still exists, then the frame leaves the list, and
            // only then is it deleted. The loop walks a copy from ToArray, so removing from the
            // list does not disturb it.
            onFrameDelete(frame);
            frames->Remove(frame);
            delete frame;
        }
    // 2. The template's fixed frames, in order; the page takes the new template.
    QList<TCustomizedFrame*> fixed;
    for (TCustomizedFrame* frame : *frames)
        if (frame->TypeFrame() == TTypeFrame::FrameFixedUnderBg || frame->TypeFrame() == TTypeFrame::FrameFixed)
            fixed << frame;
    page->SetTplTervalo(background->TplTervalo());
    TCustomizedFrame* backgroundFrame = nullptr;
    for (TCustomizedFrame* frame : *frames)
        if (frame->isFrameBackground()) {
            frame->SetImage(background->ImgRecto());
            frame->CacheInvalidate(nullptr);
            backgroundFrame = frame;
        }
    // On the page being designed the new background becomes the selection,
    // so that the customer sees what changed.
    if (backgroundFrame && page == getPageSelected())
        setFrameSelected(backgroundFrame);
    // 3. One frame per frame of the template: reused, or new before the grid.
    const QDRtemplateTervaloFrameInfo* layout = background->GetTplTervaloInfo();
    // Counts the template frames served and then marks where the leftovers start. With two fixed
    // frames and a template of three, two are reused and one is new; with three and a template of
    // one, index ends at 1 and the last two are removed. Without a layout it stays 0 and all fixed
    // frames go.
    int index = 0;
    for (int i = 0; layout && i < layout->Cadres().Count(); ++i, ++index) {
        const TemplateTervaloFrame* source = layout->Cadres()[i];
        TCustomizedFrame* frame = index < fixed.size() ? fixed[index] : nullptr;
        if (!frame) {
            frame = new TCustomizedFrame(page);
            // Only a new frame gets the sample picture, chosen for the frame's width and height; a
            // reused one keeps the picture it had.
            frame->SetImage(fMain->GetDropImgExample(float(source->Largeur), float(source->Hauteur)));
            // Without a grid the frame goes to the end. With a background and a grid on the page,
            // the first new frame is inserted at 1 and the next at 2, as the grid has moved on by
            // one, so new frames keep the template's order.
            int at = frames->Count();
            for (int f = 0; f < frames->Count(); ++f)
                if (frames->GetItem(f)->isCalendarGrid()) {
                    at = f;
                    break;
                }
            frames->Insert(at, frame);
        }
        // Set on reused frames too: matching ignores the type, so a frame that lay under the
        // background may now have to be an ordinary fixed one, or the reverse.
        frame->SetTypeFrame(source->Background ? TTypeFrame::FrameFixedUnderBg : TTypeFrame::FrameFixed);
        frame->SetPositionX(float(source->X));
        frame->SetPositionY(float(source->Y));
        frame->SetWidth(float(source->Largeur));
        frame->SetHeight(float(source->Hauteur));
        frame->SetRotationAngle(float(source->AngleRot));
        frame->CacheInvalidate(nullptr);
    }
    // 4. The fixed frames the new template has no place for go, with their pictures.
    for (int i = index; i < fixed.size(); ++i) {
        onFrameDelete(fixed[i]);
        frames->Remove(fixed[i]);
        delete fixed[i];
    }
    pageAndOrderChanged(page);
}

void TCtrlDesignCalendar::ButtonPhotoBackgroundClick()
{
    // The scope is fixed at this moment and travels with the operation, so changing the choice
    // while the popup is open does not alter which pages the picture goes to.
    openImageJump(applyToAllPages() ? cpijo_changeBackgroundAllPages : cpijo_changeBackgroundThisPage);
}

QString TCtrlDesignCalendar::OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op)
{
    if (op == cpijo_changeBackgroundAllPages || op == cpijo_changeBackgroundThisPage)
        return ltxtUseAPhotoAsBackground.Text();
    return TCtrlDesignBase::OnGetTitle(popup, op);
}

void TCtrlDesignCalendar::OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op,
                                       TKDguiVarSizeImgDesignSel* item)
{
    // The two background operations are handled here; any other belongs to the base.
    if (op != cpijo_changeBackgroundAllPages && op != cpijo_changeBackgroundThisPage) {
        TCtrlDesignBase::OnImageClick(popup, op, item);
        return;
    }
    TOrderImageBase* img = item ? item->Image() : nullptr;
    TTemplateProduct* p = product();
    if (!img || !p)
        return;
    // The picture is registered with the product once, before the pages are visited, and the pages
    // get the returned object, not the one that was clicked.
    TOrderImageBase* used = p->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlDesignCalendar.OnImageClick/ImageUsedAdd: unexpected result"));
    if (op == cpijo_changeBackgroundAllPages) {
        for (TCustomizedPageBase* page : *p->GetPagesList())
            applyBgCalendarPhoto(page, used);
    } else if (TCustomizedPageBase* page = getPageSelected()) {
        applyBgCalendarPhoto(page, used);
    }
}

// Unlike applyBgCalendar, this leaves the template and its frames as they are: it replaces any
// earlier photo background and adds one frame for the new picture.
void TCtrlDesignCalendar::applyBgCalendarPhoto(TCustomizedPageBase* page, TOrderImageBase* picture)
{
    page->framesChanging();
    const TCustomizedFrameArcList frames = page->FramesList();
    for (TCustomizedFrame* frame : frames->ToArray())
        if (frame->TypeFrame() == TTypeFrame::FrameBgUser) {
            onFrameDelete(frame);
            frames->Remove(frame);
            delete frame;
        }
    // The photo goes directly after the first background frame, or to the end if there is none:
    // with a fixed frame, the background and a grid, it is inserted at 2, between background and
    // grid.
    int at = frames->Count();
    TCustomizedFrame* background = nullptr;
    for (int i = 0; i < frames->Count(); ++i)
        if (frames->GetItem(i)->isFrameBackground()) {
            background = frames->GetItem(i);
            at = i + 1;
            break;
        }
    auto* frame = new TCustomizedFrame(page);
    frame->SetTypeFrame(TTypeFrame::FrameBgUser);
    frame->SetImage(picture);
    frame->SetPositionX(0);
    frame->SetPositionY(0);
    // The photo covers the template background's width and height when there is one, otherwise the
    // page's, and starts at the page's origin in both cases.
    frame->SetWidth(background ? background->Width() : float(page->PageWidth()));
    frame->SetHeight(background ? background->Height() : float(page->PageHeight()));
    frames->Insert(at, frame);
    frameAndOrderChanged(frame);
    // Done last, once the frame is in the list and reported, and only for the page shown, so a
    // change of all pages selects at most one frame.
    if (page == getPageSelected())
        setFrameSelected(frame);
}

// ---- photos

void TCtrlDesignCalendar::ButtonRemoveAllClick()
{
    // The answer may come after the step is gone; the QPointer is null by then and the callback
    // does nothing. The page is also read at that time, so the one selected when the customer
    // agrees is emptied.
    QPointer<TCtrlDesignCalendar> self(this);
    fMain->ConfirmYesNo(ltxtAllImagesWillBeRemovedFromFramesAre.Text(), [self] {
        if (!self)
            return;
        TCustomizedPageBase* page = self->getPageSelected();
        if (!page)
            return;
        // The selection is cleared before the photos go, so that no frame stays selected while its
        // picture is taken away.
        self->setFrameSelected(nullptr);
        WorkflowDataCalendar(self->fMain)->removePhotosOfPage(page);
        self->pageAndOrderChanged(page);
    });
}

void TCtrlDesignCalendar::ButtonAutofillClick()
{
    WorkflowDataCalendar(fMain)->autofillUserFrames(true);
    // The filling is done by the workflow data and not by this step's own frame methods, so the
    // page and the overview are refreshed here.
    refreshPageAndOverview();
}
