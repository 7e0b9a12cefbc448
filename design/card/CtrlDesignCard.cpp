/*
 * Adapts the general design screen to a card or designer print. The product is not kept here:
 * card() asks the workflow data for it at each use, and page counts, labels, titles and sizes are
 * derived from the answer, with fallbacks when there is none. Page indexes start at 0, while page
 * numbers and labels start at 1. A photo background starts with the category button, which opens
 * the image popup; the chosen picture comes back through OnImageClick and is placed by
 * applyBgPhoto.
 */
#include "design/card/CtrlDesignCard.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/format/Format.h"
#include "platform/gui/StyleLookup.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/TemplateProduct.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/overview/OverviewList.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include <QLayout>

#include <algorithm>

TCtrlDesignCard::TCtrlDesignCard(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlDesignBase(mainFrame, tabItem) {}

// Null when there is no workflow data, so callers test the result before using it.
TTemplateProduct* TCtrlDesignCard::card()
{
    auto data = WorkflowDataCard(fMain);
    return data ? data->getCurrentCardProduct() : nullptr;
}

void TCtrlDesignCard::OnOpen(IMainFrame* mainFrame)
{
    debugTrace(QStringLiteral("TCtrlDesignCard.OnOpen: START %s"), {objectName()});
    TCtrlDesignBase::OnOpen(mainFrame);
    // Cards have no layouts to change and no pages to add or remove here.
    for (const char* name : {"ButtonChangeLayoutMobile", "ButtonChangeBackgroundMobile", "ButtonAddPageMobile",
                             "ButtonRemovePageMobile", "ButtonPageAdd", "ButtonPageRemove"})
        if (QWidget* part = findPart(QLatin1String(name)))
            part->hide();
    TTemplateProduct* product = card();
    // The photo background button is offered only when the product's background frames are not
    // fixed, and only if the category bar exists and has a layout to take it.
    if (product && !product->HasFixedBackgroundFrames()) {
        if (auto* categories = findPart(QStringLiteral("LayoutOptionsCategories")); categories && categories->layout()) {
            auto* button = new QPushButton(ltxtChooseAPhotoAsBackground.Text(), categories);
            button->setObjectName(QStringLiteral("ButtonOptionsCategoryBackground"));
            platform::setStyleLookup(button, QStringLiteral("designCategoryStyle"));
            categories->layout()->addWidget(button);
            // The screen is the connection's context, so Qt drops the connection when the screen
            // is destroyed.
            connect(button, &QPushButton::clicked, this, [this] {
                guarded("TCtrlDesignCard.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
            });
            fButtonOptionsCategoryBackground = button;
        }
    }
    if (fButtonCompleteProduct) {
        const bool designer = product && product->IsDesignerPrint();
        fButtonCompleteProduct->setText(designer ? ltxtCompleteDesignerPrint.Text() : ltxtCompleteCard.Text());
        fButtonCompleteProduct->setVisible(true);
    }
    debugTrace(QStringLiteral("TCtrlDesignCard.OnOpen: END %s"), {objectName()});
}

void TCtrlDesignCard::OnGetTopBarTitle(QString& text)
{
    TTemplateProduct* product = card();
    text = product && product->IsDesignerPrint() ? ltxtEditDesignerPrint.Text() : ltxtEditCard.Text();
}

// A missing product or page list counts as zero pages. pageByIndex relies on this: its range test
// then fails before the list is used.
int TCtrlDesignCard::pageCount()
{
    TTemplateProduct* product = card();
    return product && product->GetPagesList() ? product->GetPagesList()->Count() : 0;
}

TCustomizedPageBase* TCtrlDesignCard::pageByIndex(int index)
{
    TTemplateProduct* product = card();
    if (!product || index < 0 || index >= pageCount())
        return nullptr;
    return product->GetPagesList()->GetItem(index);
}

QString TCtrlDesignCard::getPageLabel(int index)
{
    TTemplateProduct* product = card();
    // PageLabel takes a number counted from 1, so index 0 asks for the label of page 1.
    return product ? product->PageLabel(index + 1, plm_short) : QString();
}

void TCtrlDesignCard::goToPageIndex(int index)
{
    const int count = pageCount();
    // With four pages, index 4 is refused and the message gives the range 0-3. With no pages, any
    // index throws.
    if (index < 0 || index >= count)
        throw EappBase(FormatSafe(QStringLiteral("TCtrlDesignCard.goToPageIndex: page index %d not in range [%d-%d]"),
                                  {index, 0, count - 1}));
    showPageIndex(index);
}

void TCtrlDesignCard::goToAskedPageNum()
{
    const int asked = WorkflowDataCard(fMain)->getAskedPageNum();
    const int count = pageCount();
    // The asked number is brought into range: with four pages, 0 becomes 1 and 9 becomes 4.
    // std::clamp needs its lower bound not above the upper one, hence the test for an empty
    // product.
    if (count > 0)
        goToPageNumber(std::clamp(asked, 1, count));
    else
        TCtrlDesignBase::goToPageIndex(0);
}

QSizeF TCtrlDesignCard::getPageWidthHeight()
{
    TCustomizedPageBase* page = pageByIndex(fCurrentPageIndex);
    // Without a page the result is a default QSizeF, which is invalid (-1 by -1) rather than zero.
    return page ? QSizeF(page->PageWidth(), page->PageHeight()) : QSizeF();
}

TQDRguiOverviewBaseList* TCtrlDesignCard::createOverviewList(QWidget* parent)
{
    return new TQDRguiOverviewCardList(parent, fMain);
}

TProductBase* TCtrlDesignCard::imagesProduct()
{
    return card();
}

void TCtrlDesignCard::ButtonAutofillClick()
{
    // Text still being edited is saved before the frames are filled and the views refreshed.
    SaveTextChanges(fFrameSelected);
    WorkflowDataCard(fMain)->autofillUserFrames(true);
    if (TCustomizedPageBase* page = getPageSelected())
        pageAndOrderChanged(page);
    else
        refreshPageAndOverview();
}

void TCtrlDesignCard::ButtonRemoveAllClick()
{
    SaveTextChanges(fFrameSelected);
    // The answer may come after this screen is gone. The main frame is therefore captured
    // separately: the photos are still removed, and only the refresh is skipped when self is null.
    QPointer<TCtrlDesignCard> self(this);
    IMainFrame* main = fMain;
    fMain->ConfirmYesNo(ltxtAllImagesWillBeRemovedFromFramesAre.Text(), [self, main] {
        WorkflowDataCard(main)->removeAllPhotos();
        if (!self)
            return;
        if (TCustomizedPageBase* page = self->getPageSelected())
            self->pageAndOrderChanged(page);
        else
            self->refreshPageAndOverview();
    });
}

void TCtrlDesignCard::ButtonChangeLayoutMobileClick()
{
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductChoiceCardGroups")), true);
}

void TCtrlDesignCard::ButtonPhotoBackgroundClick()
{
    openImageJump(cpijo_changeBackgroundThisPage);
}

QString TCtrlDesignCard::OnGetTitle(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op)
{
    if (op == cpijo_changeBackgroundThisPage || op == cpijo_changeBackgroundAllPages)
        return ltxtUseAPhotoAsBackground.Text();
    return TCtrlDesignBase::OnGetTitle(popup, op);
}

void TCtrlDesignCard::OnImageClick(TCtrlPopupImageJump* popup, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item)
{
    // Only the two background operations are handled here; other choices go to the base class
    // unchanged.
    if (op != cpijo_changeBackgroundThisPage && op != cpijo_changeBackgroundAllPages) {
        TCtrlDesignBase::OnImageClick(popup, op, item);
        return;
    }
    TOrderImageBase* img = item ? item->Image() : nullptr;
    TTemplateProduct* product = card();
    if (!img || !product)
        return;
    // The frames must refer to the image returned here, the product's used one, and not to the one
    // picked in the list.
    TOrderImageBase* used = product->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlDesignCard.OnImageClick/ImageUsedAdd: unexpected result"));
    TCustomizedPageBase* selected = getPageSelected();
    if (op == cpijo_changeBackgroundAllPages) {
        // The selected page is passed along for each page so that only its new photo becomes the
        // selected frame.
        for (TCustomizedPageBase* page : *product->GetPagesList())
            applyBgPhoto(page, used, selected);
    } else if (selected) {
        applyBgPhoto(selected, used, selected);
    }
}

// Replaces a page's user background photo: old ones are removed, then one new frame is inserted
// and reported as changed. A null page or picture leaves everything as it was.
void TCtrlDesignCard::applyBgPhoto(TCustomizedPageBase* page, TOrderImageBase* picture, TCustomizedPageBase* selectedPage)
{
    if (!page || !picture)
        return;
    page->framesChanging();
    const TCustomizedFrameArcList& frames = page->FramesList();
    // The previous background photo goes first (unselected before it is freed).
    for (int i = frames->Count() - 1; i >= 0; --i) {
        TCustomizedFrame* frame = frames->GetItem(i);
        if (frame->TypeFrame() != qdrPages::TTypeFrame::FrameBgUser)
            continue;
        // The selection must be dropped while the frame still exists, or fFrameSelected would
        // point to freed memory.
        if (frame == fFrameSelected)
            setFrameSelected(nullptr);
        frames->Remove(frame);
        delete frame;
    }
    TCustomizedFrame* background = page->getFrameBackground();
    auto* photo = new TCustomizedFrame(page);
    photo->SetTypeFrame(qdrPages::TTypeFrame::FrameBgUser);
    photo->SetImage(picture);
    photo->SetPositionX(0);
    photo->SetPositionY(0);
    // The photo covers the same size as the page's background frame, or the whole page if it has
    // none.
    photo->SetWidth(background ? background->Width() : float(page->PageWidth()));
    photo->SetHeight(background ? background->Height() : float(page->PageHeight()));
    photo->SetPage(page);
    // Looked up after the removals, which may have shifted the list. A background at index 0 puts
    // the photo at 1, directly after it; without a background the photo becomes the first frame.
    const int at = background ? frames->IndexOf(background) + 1 : 0;
    frames->Insert(at, photo);
    frameAndOrderChanged(photo);
    // Other pages get their photo without touching the selection, which belongs to the page on
    // screen.
    if (page == selectedPage)
        setFrameSelected(photo);
}
