/*
 * Lets the user pick the pictures for a product by toggling them in a list. The list holds no
 * selection of its own: it asks the step whether a picture is chosen and passes each choice back,
 * and the step adds it to or removes it from the product. Each change ends in the main frame's
 * orderChanged(); the moe_orderChanged event leads to onOrderChanged(), which updates the workflow
 * limit, the Next button, the counter strip and the help popups. Choosing all or none gathers its
 * changes into one such notification.
 */
#include "steps/select/CtrlSelectImageCommon.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/images/OrderImageBase.h"
#include "order/products/AlbumProduct.h"
#include "order/products/ProductBase.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/pictures/ImgSelProduct.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const TLangText ltxtPleaseSelectN(QStringLiteral("Please select %1d Photos"));
const TLangText ltxtSelectNtoM(QStringLiteral("Select %1d - %2d Photos"));
const TLangText ltxtPleaseSelect(QStringLiteral("Please select Photos"));
const TLangText ltxtNSelected(QStringLiteral("%d Selected"));

// Turns a step's class name into the workflow's step value, so the step table is addressed by name
// and no step header is needed.
TWorkflowStep stepOf(const char* name)
{
    return TWorkflowStepClasses::Step(QLatin1String(name));
}

} // namespace

// ---- list ---------------------------------------------------------------------------

TKDguiVarSizeListViewSelectImageCommon::TKDguiVarSizeListViewSelectImageCommon(std::shared_ptr<IMainFrame> mainFrame,
                                                                               TCtrlSelectImageCommon* ctrl)
    : TKDguiVarSizeListViewImgChoose(std::move(mainFrame)), fctrl(ctrl)
{
    setObjectName(QStringLiteral("ListViewSelectImageCommon"));
}

bool TKDguiVarSizeListViewSelectImageCommon::HasImageChosen(TOrderImageBase* img)
{
    // Without a step the list shows every picture as not chosen, and ImageChoose() does nothing.
    return fctrl && fctrl->HasImageChosen(img);
}

void TKDguiVarSizeListViewSelectImageCommon::ImageChoose(IDragOrderImage& dragSource)
{
    if (fctrl)
        fctrl->ImageChoose(dragSource);
}

QString TKDguiVarSizeListViewSelectImageCommon::onNoItemMessage()
{
    // Loading is tested first, so a list that is still being filled does not claim that there are
    // no pictures.
    if (feedInProgress())
        return ltxtLoadingImagesPleaseWait.Text();
    if (mainFrame() && mainFrame()->QDRdesign() == qdrd_home) {
        // Asking for the message also sets its font size, in the home design only.
        SetNoImgFontSize(40);
        return ltxtDragAndDropYourPicturesHere.Text();
    }
    return ltxtNoImageFound.Text();
}

// ---- step ---------------------------------------------------------------------------

TCtrlSelectImageCommon::TCtrlSelectImageCommon(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlSelectImageBase(mainFrame, tabItem)
{
}

TCtrlSelectImageCommon::~TCtrlSelectImageCommon() = default;

void TCtrlSelectImageCommon::OnOpen(IMainFrame* mainFrame)
{
    const bool mobile = mainFrame->QDRdesign() == qdrd_mobile;
    const bool home = mainFrame->QDRdesign() == qdrd_home;
    // A shared pointer without an owner: it points to the main frame but never deletes it. The
    // main frame must therefore outlive the list that holds this pointer.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), mainFrame);
    // Created before the base OnOpen(), which attaches the step's list to the new scroll box and
    // would otherwise find none.
    fCtrlLst = new TKDguiVarSizeListViewSelectImageCommon(main, this);
    TCtrlSelectImageBase::OnOpen(mainFrame);
    fPopupHelpInfoPhotoOkOpened = false;
    if (!mobile) {
        fNbImgSelectionInfoContainer = new QWidget(fStepTabItem);
        fNbImgSelectionInfoContainer->setObjectName(QStringLiteral("LayoutSelectImageCommonNbSelection"));
        fNbImgSelectionInfoContainer->setFixedHeight(50);
        fNbImgSelectionInfoContainer->setStyleSheet(TStyleRegistry::ListStyleSheet());
        auto* strip = new QHBoxLayout(fNbImgSelectionInfoContainer);
        strip->setContentsMargins(0, 0, 0, 0);
        fPanelNbImgSelection = new QWidget(fNbImgSelectionInfoContainer);
        fPanelNbImgSelection->setObjectName(QStringLiteral("panelnbimgselection"));
        fPanelNbImgSelection->setProperty("styleLookup", QStringLiteral("panelnbimgselection"));
        fPanelNbImgSelection->setAttribute(Qt::WA_StyledBackground);
        // Clicks pass through the panel, as it only displays text.
        fPanelNbImgSelection->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* panel = new QHBoxLayout(fPanelNbImgSelection);
        panel->setContentsMargins(24, 0, 24, 0);
        fPanelNbImgSelectionText = new QLabel(fPanelNbImgSelection);
        fPanelNbImgSelectionText->setObjectName(QStringLiteral("txtnbimgselection"));
        fPanelNbImgSelectionCountText = new QLabel(fPanelNbImgSelection);
        fPanelNbImgSelectionCountText->setObjectName(QStringLiteral("txtnbimgselectioncount"));
        panel->addWidget(fPanelNbImgSelectionText);
        panel->addStretch(1);
        panel->addWidget(fPanelNbImgSelectionCountText);
        strip->addWidget(fPanelNbImgSelection);
        // The base class has already put the scroll box into the column, so index 0 places the
        // strip above it.
        if (auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout()))
            column->insertWidget(0, fNbImgSelectionInfoContainer);
    }
    // The list is attached to its feed before the bar is built, so the loading indicator reads its
    // first state afterwards.
    listAttach();
    buildBar(QStringLiteral("SelectImageCommonBtnBar"), QStringLiteral("TrackBarSelectImageCommonThumbSize"),
             QStringLiteral("AniSelectImageCommonLoading"));
    // Buttons are made from right to left: Next at the right end, then Select None, Select All and
    // Add Photos. Changing the order of these calls moves the buttons.
    btnSelectImageCommonPlaceOrder = barButton("btnSelectImageCommonPlaceOrder", ltxtNext.Text());
    btnSelectImageCommonPlaceOrder->setProperty("primary", true);
    // Replaces the margins given by barButton() with those of the button at the right end.
    btnMargins(btnSelectImageCommonPlaceOrder, false, true);
    btnSelectImageCommonSelectNone = barButton("btnSelectImageCommonSelectNone", ltxtSelectNone.Text());
    btnSelectImageCommonSelectAll = barButton("btnSelectImageCommonSelectAll", ltxtSelectAll.Text());
    btnSelectImageCommonAddPhoto = barButton("btnSelectImageCommonAddPhoto", ltxtAddPhotos.Text());
    btnSelectImageCommonAddPhoto->setVisible(home);
    // When shown, this button adds 170 to the design width in OnStepResize(), so the bar starts to
    // shrink at 1370 and not at 1200.
    btnSelectImageCommonAddPhoto->setProperty("barOptional", true);
    btnSelectImageCommonSelectAll->setVisible(!mobile);
    btnSelectImageCommonSelectNone->setVisible(!mobile);
    connect(btnSelectImageCommonPlaceOrder, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImageCommon.btnSelectImageCommonPlaceOrderClick", [this] { btnSelectImageCommonPlaceOrderClick(); });
    });
    connect(btnSelectImageCommonSelectAll, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImageCommon.btnSelectImageCommonSelectAllClick", [this] { btnSelectImageCommonSelectAllClick(); });
    });
    connect(btnSelectImageCommonSelectNone, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImageCommon.btnSelectImageCommonSelectNoneClick", [this] { btnSelectImageCommonSelectNoneClick(); });
    });
    connect(btnSelectImageCommonAddPhoto, &QPushButton::clicked, this,
            [this] { guarded("TCtrlSelectImageCommon.BtnAddPhotosClick", [this] { BtnAddPhotosClick(); }); });
    observe(moe_orderChanged);
    // Runs after the buttons' visibility is set, because the design width counts only optional
    // buttons that are shown.
    OnStepResize(nullptr);
    // No order change has been reported yet, so the button state, the strip and the step limit are
    // set by a direct call.
    onOrderChanged();
    if (mainFrame->getWorkflowType() == TWorkflowAlbum) {
        auto album = WorkflowDataAlbum(mainFrame);
        mainFrame->setWorkflowStepVisible(stepOf("TCtrlAlbumPagesCount"), album && album->hasVariablePagesCount());
        mainFrame->setWorkflowStepVisible(stepOf("TCtrlAlbumFramesPerPage"), true);
        const TImgSelProduct product = imgSelProductOf(mainFrame);
        // At most one help popup opens here. With a minimum of 20, 12 chosen pictures bring this
        // one, while 25 have already brought the other in onOrderChanged().
        if (ChosenCount() < product.minPhotos())
            openHelp(false);
    }
}

void TCtrlSelectImageCommon::OnClose()
{
    debugTrace(QStringLiteral("TCtrlSelectImageCommon.OnClose(1)"));
    // The buttons live until the base class deletes the bar, so their clicks are cut off first.
    // Entries can be null if the step was never fully opened.
    for (QPushButton* button : {btnSelectImageCommonPlaceOrder.data(), btnSelectImageCommonSelectAll.data(),
                                btnSelectImageCommonSelectNone.data(), btnSelectImageCommonAddPhoto.data()})
        if (button)
            button->disconnect(this);
    debugTrace(QStringLiteral("TCtrlSelectImageCommon.OnClose(2)"));
    delete fNbImgSelectionInfoContainer.data();
    debugTrace(QStringLiteral("TCtrlSelectImageCommon.OnClose(3)"));
    TCtrlSelectImageBase::OnClose();
    // Cleared last, since the base OnClose() still needs the list to detach it from its data
    // source.
    fCtrlLst = nullptr;
    debugTrace(QStringLiteral("TCtrlSelectImageCommon.OnClose(4)"));
}

void TCtrlSelectImageCommon::onObservedEvent(TMainObservedEvent event, const TMainEventParam& param)
{
    // The order change is handled here alone; other events must go on to the base class, or device
    // changes and the loading indicator would stop working.
    if (event == moe_orderChanged)
        onOrderChanged();
    else
        TCtrlSelectImageBase::onObservedEvent(event, param);
}

// Counts what the product holds, not what the list shows. No product or no picture list counts as
// 0.
int TCtrlSelectImageCommon::ChosenCount()
{
    const TImgSelProduct product = imgSelProductOf(fMain);
    if (!product.product)
        return 0;
    TImageArcList list = product.product->ImgsAvailableList();
    return list ? list->GetCount() : 0;
}

// Leaves the text empty without product data. Albums differ by frames per page: the multi setting
// with limits 20 and 60 names the range, afpp_none names no number, and the rest name the minimum.
// A product that is not an album object counts as afpp_noop and so names the minimum too.
void TCtrlSelectImageCommon::OnGetTopBarTitle(QString& text)
{
    text.clear();
    const TImgSelProduct product = imgSelProductOf(fMain);
    if (!product.data)
        return;
    const int min = product.minPhotos();
    const int max = product.maxPhotos();
    if (fMain->getWorkflowType() != TWorkflowAlbum) {
        text = ltxtPleaseSelectN.Text({min});
        return;
    }
    auto* album = dynamic_cast<TAlbumProduct*>(product.product);
    const auto fpp = album ? album->nbFramesPerPage() : TAlbumProduct::afpp_noop;
    if (fpp == TAlbumProduct::afpp_multi && max > 0 && min != max)
        text = ltxtSelectNtoM.Text({min, max});
    else if (fpp == TAlbumProduct::afpp_none)
        text = ltxtPleaseSelect.Text();
    else
        text = ltxtPleaseSelectN.Text({min});
}

void TCtrlSelectImageCommon::OnGetTopBarAltInfo(QString& text)
{
    text.clear();
    const int count = ChosenCount();
    // Zero leaves the text empty, and refreshStrip() hides the label for it.
    if (count > 0)
        text = ltxtNSelected.Text({count});
}

bool TCtrlSelectImageCommon::HasImageChosen(TOrderImageBase* img)
{
    const TImgSelProduct product = imgSelProductOf(fMain);
    return product.product && img && product.product->IsImageUsed(img);
}

// Toggles one picture: a used one is removed, an unused one added.
void TCtrlSelectImageCommon::ImageChoose(IDragOrderImage& dragSource)
{
    // Its destructor reports the change on every way out: after adding or removing, on the early
    // returns and when the exception below is thrown. The order is therefore reported even if
    // nothing changed.
    struct TEnd {
        TCtrlSelectImageCommon* step;
        ~TEnd()
        {
            guarded("TCtrlSelectImageCommon.ImageChoose", [this] { step->orderChangedOnce(); });
        }
    } end{this};
    const TImgSelProduct product = imgSelProductOf(fMain);
    TOrderImageBase* img = dragSource.DraggedImage();
    if (!product.product || !img)
        return;
    if (product.product->IsImageUsed(img)) {
        product.product->ImageUsedDel(fMain, img, false);
        return;
    }
    // Tested only after the removal above, so a picture that has become invalid can still be taken
    // out but not added.
    if (!img->GetIsImageValid())
        return;
    TOrderImageBase* used = product.product->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlSelectImageCommon.ImageChoose/ImageUsedAdd: unexpected result"));
    // The product may return another object than the one given. Only when it took this very object
    // is the drag source told to let go of it, so that the two do not both hold it.
    if (used == img)
        dragSource.DraggedImageDetach(img);
    product.autofillUserFramesToDo();
}

void TCtrlSelectImageCommon::refreshStrip()
{
    // The mobile design has no strip. The two labels are children of this panel, so this one test
    // covers them as well.
    if (!fPanelNbImgSelection)
        return;
    QString title;
    QString count;
    OnGetTopBarTitle(title);
    OnGetTopBarAltInfo(count);
    fPanelNbImgSelectionText->setText(title);
    fPanelNbImgSelectionText->setVisible(!title.isEmpty());
    fPanelNbImgSelectionCountText->setText(count);
    fPanelNbImgSelectionCountText->setVisible(!count.isEmpty());
}

void TCtrlSelectImageCommon::onOrderChanged()
{
    const TImgSelProduct product = imgSelProductOf(fMain);
    if (!product.product)
        return;
    const int count = ChosenCount();
    const TWorkflowStep self = stepOf("TCtrlSelectImageCommon");
    // With at least one picture the workflow may go one step further; with none it ends at this
    // step. The minimum does not matter here: 3 pictures of a required 20 already enable Next.
    if (count > 0)
        fMain->setWorkflowStepNextMax(self);
    else
        fMain->setWorkflowStepMax(self);
    if (btnSelectImageCommonPlaceOrder)
        btnSelectImageCommonPlaceOrder->setEnabled(count > 0);
    fMain->updateTopBarInfo();
    refreshStrip();
    // Falling below the minimum arms the hint again. With a minimum of 10, the tenth picture opens
    // it, the eleventh does not, and going to 9 and back to 10 opens it once more.
    const int min = product.minPhotos();
    if (count < min)
        fPopupHelpInfoPhotoOkOpened = false;
    // The "enough photos" hint each time the count reaches the minimum again.
    if (fMain->getWorkflowType() == TWorkflowAlbum && !fPopupHelpInfoPhotoOkOpened && count >= min && count > 0) {
        // Set before the popup opens, so an order change raised while it opens cannot bring up a
        // second one.
        fPopupHelpInfoPhotoOkOpened = true;
        openHelp(true);
    }
}

// Opens the "enough photos" popup for true and the "minimum" popup for false. Without the host
// panel nothing opens, yet onOrderChanged() still counts its hint as shown.
void TCtrlSelectImageCommon::openHelp(bool okHelp)
{
    auto* panel = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupHelpInfo")));
    if (!panel)
        return;
    if (okHelp)
        fMain->popupAdd(ctrlCreate<TCtrlPopupHelpInfoPhotoOk>(fMain, panel));
    else
        fMain->popupAdd(ctrlCreate<TCtrlPopupHelpInfoPhotoMin>(fMain, panel));
}

// While chooseAll() runs, the change is only noted; otherwise it is reported at once.
void TCtrlSelectImageCommon::orderChangedOnce()
{
    if (fChoosing > 0)
        fOrderChangedPending = true;
    else
        fMain->orderChanged();
}

void TCtrlSelectImageCommon::chooseAll(bool select)
{
    if (!fCtrlLst)
        return;
    // One order change for the whole list, however many pictures it holds.
    ++fChoosing;
    // The destructor closes the batch even if the selection throws. For 200 pictures, each
    // ImageChoose() only sets the pending flag, and one orderChanged() follows at the end; if no
    // picture was toggled, none does. The counter lets only the outermost of nested batches
    // report.
    struct TEnd {
        TCtrlSelectImageCommon* step;
        ~TEnd()
        {
            if (--step->fChoosing == 0 && step->fOrderChangedPending) {
                // Reset before the call, so a change made in response to orderChanged() is not
                // mixed up with this batch.
                step->fOrderChangedPending = false;
                guarded("TCtrlSelectImageCommon.chooseAll", [this] { step->fMain->orderChanged(); });
            }
        }
    } end{this};
    select ? fCtrlLst->selectAllImg() : fCtrlLst->selectNoneImg();
}

void TCtrlSelectImageCommon::btnSelectImageCommonSelectAllClick()
{
    // The answer may come after the step is gone; the QPointer is then null and the answer is
    // ignored. If the step was only closed, chooseAll() stops at its missing list.
    QPointer<TCtrlSelectImageCommon> self(this);
    fMain->ConfirmYesNo(ltxtDoYouReallyWantToSelectAllImages.Text(), [self] {
        if (self)
            self->chooseAll(true);
    });
}

void TCtrlSelectImageCommon::btnSelectImageCommonSelectNoneClick()
{
    QPointer<TCtrlSelectImageCommon> self(this);
    fMain->ConfirmYesNo(ltxtDoYouReallyWantToUnselectAllImages.Text(), [self] {
        if (self)
            self->chooseAll(false);
    });
}

void TCtrlSelectImageCommon::btnSelectImageCommonPlaceOrderClick()
{
    // Needs no count of its own, because onOrderChanged() disables the button while the product
    // has no pictures.
    fMain->goWorkflowNext(true);
}
