/*
 * Runs the popup in which the user chooses pictures for the current product. OnOpen builds a
 * column of an information strip (not on mobile), the scrolling list and a bottom bar, then hooks
 * the popup up to main window events; OnClose undoes this. The list holds no choice of its own: it
 * asks the popup whether a picture is used and hands each choice back, and the popup reads and
 * changes the product. Order changes come back as an event that refreshes the texts. The bar is
 * laid out in design units and scaled by OnPopupResize and layoutBar.
 */
#include "widgets/pictures/CtrlPopupImageSelect.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "order/images/OrderImageBase.h"
#include "order/products/AlbumProduct.h"
#include "order/products/ProductBase.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const TLangText ltxtLoadingImages(QStringLiteral("Loading images, please wait..."));
const TLangText ltxtDragAndDrop(QStringLiteral("Drag and drop your pictures here"));
const TLangText ltxtNoImageFound(QStringLiteral("No image found"));
const TLangText ltxtPleaseSelectN(QStringLiteral("Please select %1d Photos"));
const TLangText ltxtSelectNtoM(QStringLiteral("Select %1d - %2d Photos"));
const TLangText ltxtPleaseSelect(QStringLiteral("Please select Photos"));
const TLangText ltxtNSelected(QStringLiteral("%d Selected"));
const TLangText ltxtReturnToEditor(QStringLiteral("Return to Editor"));
const TLangText ltxtSelectAllQuestion(QStringLiteral("Do you really want to select all images ?"));
const TLangText ltxtSelectNoneQuestion(QStringLiteral("Do you really want to unselect all images ?"));
const TLangText ltxtSelectAll(QStringLiteral("Select All"));
const TLangText ltxtSelectNone(QStringLiteral("Select None"));
const TLangText ltxtThumbSize(QStringLiteral("Thumbnail size"));

// The slider goes back to 100 on a double click.
class TThumbSizeSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    // The base class is not called, so the second press of a double click does not also move the
    // slider by a page step. When setValue changes the value, it emits valueChanged, and the
    // thumbnail factor follows through the same connection as when dragging.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        setValue(100);
    }
};

// Stands between the main window, which is given a shared observer, and the popup, which is a
// widget with its own lifetime. The QPointer turns null when the popup is destroyed, so an event
// raised after that is dropped here.
class TPopupObserver : public IMainObserver {
public:
    explicit TPopupObserver(TCtrlPopupImageSelect* popup) : fPopup(popup) {}
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override
    {
        if (fPopup)
            fPopup->onObservedEvent(event, param);
    }

private:
    QPointer<TCtrlPopupImageSelect> fPopup;
};

void setActionEnabled(IMainFrame* main, const char* name, bool enabled)
{
    // Actions are looked up by name. A name that is not found, or that belongs to something other
    // than a QAction, gives null in the cast and is passed over silently, so renaming an action
    // breaks this without an error.
    if (auto* action = qobject_cast<QAction*>(main->GetFieldValueByName(QLatin1String(name))))
        action->setEnabled(enabled);
}

} // namespace

// ---- list ------------------------------------------------------------------------

TKDguiVarSizeListViewPopupSelectImage::TKDguiVarSizeListViewPopupSelectImage(std::shared_ptr<IMainFrame> mainFrame,
                                                                             TCtrlPopupImageSelect* ctrl,
                                                                             QWidget* parent)
    : TKDguiVarSizeListViewImgChoose(std::move(mainFrame), parent), fctrl(ctrl)
{
    setObjectName(QStringLiteral("ListViewPopupSelectImage"));
}

// Both overrides pass straight on to the popup through fctrl, which is not tested for null, so the
// list must not be used once its popup is gone.
bool TKDguiVarSizeListViewPopupSelectImage::HasImageChosen(TOrderImageBase* img)
{
    return fctrl->HasImageChosen(img);
}

void TKDguiVarSizeListViewPopupSelectImage::ImageChoose(IDragOrderImage& dragSource)
{
    fctrl->ImageChoose(dragSource);
}

QString TKDguiVarSizeListViewPopupSelectImage::onNoItemMessage()
{
    // Loading is tested first: a list that is empty only because it is still being filled must not
    // claim that no image was found.
    if (feedInProgress())
        return ltxtLoadingImages.Text();
    return mainFrame() && mainFrame()->QDRdesign() == qdrd_home ? ltxtDragAndDrop.Text() : ltxtNoImageFound.Text();
}

// ---- popup -------------------------------------------------------------------------

TCtrlPopupImageSelect::TCtrlPopupImageSelect(IMainFrame* mainFrame, ICtrlPopupImageSelectNotifPtr notif,
                                             QWidget* panel)
    : TCtrlPopupHard(mainFrame, panel), fNotif(std::move(notif))
{
}

TCtrlPopupImageSelect::~TCtrlPopupImageSelect()
{
    delete fContent;
}

// Worked out afresh on each call and not kept, so callers see the product that is current at that
// moment. Both its data and its product can be null, and callers test the part they need.
TImgSelProduct TCtrlPopupImageSelect::product()
{
    return imgSelProductOf(fMain);
}

void TCtrlPopupImageSelect::OnOpen(IMainFrame* mainFrame)
{
    // The captions below are read once, while the popup opens, so a language switch during its
    // life would leave them as they are. OnClose enables both actions again.
    setActionEnabled(mainFrame, "ActionLang", false);
    setActionEnabled(mainFrame, "ActionLangKiosk", false);
    const bool mobile = mainFrame->QDRdesign() == qdrd_mobile;
    const bool home = mainFrame->QDRdesign() == qdrd_home;

    // The main window hands itself out through a shared owner of its own; the
    // list keeps a non-owning one, the window outliving its popups.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), mainFrame);
    fContent = new QWidget(fbg);
    fContent->setObjectName(QStringLiteral("LayoutPopupSelectImageContent"));
    fContent->setStyleSheet(TStyleRegistry::ListStyleSheet());
    auto* column = new QVBoxLayout(fContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The pointer passed here has an empty owner, so dropping it never deletes the window. A
    // weak_ptr made from it would count as expired at once, so it must not be stored that way.
    fCtrlLst = new TKDguiVarSizeListViewPopupSelectImage(main, this);
    TCtrlPopupHard::OnOpen(mainFrame);

    fVertScrollBoxContainer = new QScrollArea(fContent);
    fVertScrollBoxContainer->setObjectName(QStringLiteral("VertScrollBoxPopupSelectImage"));
    fVertScrollBoxContainer->setFrameShape(QFrame::NoFrame);

    // One observer object serves all three events. It has to be unregistered for each of them
    // separately, as OnClose does.
    fObserver = std::make_shared<TPopupObserver>(this);
    mainFrame->EventObserverRegister(fObserver, moe_devices);

    // On mobile the strip is not created at all, so its members stay null; refreshTexts relies on
    // this to return early.
    if (!mobile) {
        fNbImgSelectionInfoContainer = new QWidget(fContent);
        fNbImgSelectionInfoContainer->setObjectName(QStringLiteral("LayoutPopupSelectImageNbSelection"));
        fNbImgSelectionInfoContainer->setFixedHeight(50);
        auto* stripLayout = new QHBoxLayout(fNbImgSelectionInfoContainer);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        fPanelNbImgSelection = new QWidget(fNbImgSelectionInfoContainer);
        fPanelNbImgSelection->setObjectName(QStringLiteral("panelnbimgselection"));
        fPanelNbImgSelection->setProperty("styleLookup", QStringLiteral("panelnbimgselection"));
        fPanelNbImgSelection->setAttribute(Qt::WA_StyledBackground);
        // The panel is display only; mouse events go through it to the widget below.
        fPanelNbImgSelection->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* panelLayout = new QHBoxLayout(fPanelNbImgSelection);
        panelLayout->setContentsMargins(24, 0, 24, 0);
        fPanelNbImgSelectionText = new QLabel(fPanelNbImgSelection);
        fPanelNbImgSelectionText->setObjectName(QStringLiteral("txtnbimgselection"));
        fPanelNbImgSelectionCountText = new QLabel(fPanelNbImgSelection);
        fPanelNbImgSelectionCountText->setObjectName(QStringLiteral("txtnbimgselectioncount"));
        panelLayout->addWidget(fPanelNbImgSelectionText);
        panelLayout->addStretch(1);
        panelLayout->addWidget(fPanelNbImgSelectionCountText);
        stripLayout->addWidget(fPanelNbImgSelection);
        column->addWidget(fNbImgSelectionInfoContainer);
    }
    fCtrlLst->attachToScrollArea(fVertScrollBoxContainer);
    // The stretch factor of 1 gives the list all the height that the fixed strip and bar leave
    // over.
    column->addWidget(fVertScrollBoxContainer, 1);

    // The list: the order's pictures at home, the chosen source's elsewhere.
    IWorkflowDataSourcePtr source = fCtrlLst->DataSource();
    // Without a data source the pictures are grouped by date, the same fallback that onViewChanged
    // uses.
    const TPhotoSourceGroupBy groupBy = source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date;
    // At home the list is filled once here and again by onViewChanged. Elsewhere the source is
    // told to feed it, a registration that OnClose must end while the list still exists.
    if (home)
        fCtrlLst->feedOrderImages(nullptr, groupBy);
    else if (source)
        source->registerControlToFeed(fCtrlLst->FeedTarget());

    // The bottom bar.
    PopupSelectImageBtnBar = new QWidget(fContent);
    PopupSelectImageBtnBar->setObjectName(QStringLiteral("PopupSelectImageBtnBar"));
    PopupSelectImageBtnBar->setAttribute(Qt::WA_StyledBackground);
    // This is the unscaled design height. layoutBar multiplies it by the current scale, so
    // fBarHeight itself must stay as set here.
    fBarHeight = mobile ? 56 : 72;
    PopupSelectImageBtnBar->setFixedHeight(fBarHeight);
    column->addWidget(PopupSelectImageBtnBar);
    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, PopupSelectImageBtnBar);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    btnPopupSelectImageSelectAll = makeButton("btnPopupSelectImageSelectAll", ltxtSelectAll.Text());
    btnPopupSelectImageSelectNone = makeButton("btnPopupSelectImageSelectNone", ltxtSelectNone.Text());
    btnPopupSelectImageNext = makeButton("btnPopupSelectImageNext", ltxtReturnToEditor.Text());
    btnPopupSelectImageNext->setProperty("primary", true);
    connect(btnPopupSelectImageSelectAll, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPopupImageSelect.btnPopupSelectImageSelectAllClick", [this] { btnPopupSelectImageSelectAllClick(); });
    });
    connect(btnPopupSelectImageSelectNone, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPopupImageSelect.btnPopupSelectImageSelectNoneClick",
                [this] { btnPopupSelectImageSelectNoneClick(); });
    });
    connect(btnPopupSelectImageNext, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPopupImageSelect.btnPopupSelectImageNextClick", [this] { btnPopupSelectImageNextClick(); });
    });
    // Gives the button a right margin of 20 on the desktop and a width of 200, or 180 on mobile.
    // The two selection buttons get no margins property, so layoutBar uses its defaults for them.
    btnMargins(btnPopupSelectImageNext, false, true, false);

    AniPopupSelectImage = new QProgressBar(PopupSelectImageBtnBar);
    AniPopupSelectImage->setObjectName(QStringLiteral("AniPopupSelectImage"));
    // An empty range makes a QProgressBar show a busy animation instead of a percentage.
    AniPopupSelectImage->setRange(0, 0);
    AniPopupSelectImage->setTextVisible(false);
    const bool loading = source && source->ImagesLoading();
    AniPopupSelectImage->setVisible(loading);
    AniPopupSelectImage->setEnabled(loading);
    // The loading event is registered only now that the progress bar exists. Its first state has
    // just been set by hand, since the event reports later changes only.
    mainFrame->EventObserverRegister(fObserver, moe_imagesLoading);
    mainFrame->EventObserverRegister(fObserver, moe_orderChanged);

    LayoutPopupSelectImageThumbSize = new QWidget(PopupSelectImageBtnBar);
    LayoutPopupSelectImageThumbSize->setObjectName(QStringLiteral("LayoutPopupSelectImageThumbSize"));
    auto* thumbLayout = new QHBoxLayout(LayoutPopupSelectImageThumbSize);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    LabelPopupSelectImageThumbSize = new QLabel(ltxtThumbSize.Text(), LayoutPopupSelectImageThumbSize);
    LabelPopupSelectImageThumbSize->setObjectName(QStringLiteral("LabelPopupSelectImageThumbSize"));
    TrackBarPopupSelectImageThumbSize = new TThumbSizeSlider(Qt::Horizontal, LayoutPopupSelectImageThumbSize);
    TrackBarPopupSelectImageThumbSize->setObjectName(QStringLiteral("TrackBarPopupSelectImageThumbSize"));
    // The range must come before the value: a new slider ends at 99 and would cut a factor of 150
    // down to that.
    TrackBarPopupSelectImageThumbSize->setRange(50, 400);
    // Set before the signal is connected, so opening the popup does not write the rounded or
    // clamped value back. A factor of 137.6 shows as 138 and stays 137.6 until the slider is
    // moved.
    TrackBarPopupSelectImageThumbSize->setValue(int(std::lround(mainFrame->GetThumbnailsFactor())));
    connect(TrackBarPopupSelectImageThumbSize, &QSlider::valueChanged, this, [this](int value) {
        guarded("TCtrlPopupImageSelect.TrackBarPopupSelectImageThumbSizeTracking",
                [&] { fMain->SetThumbnailsFactor(float(value)); });
    });
    thumbLayout->addWidget(LabelPopupSelectImageThumbSize);
    thumbLayout->addWidget(TrackBarPopupSelectImageThumbSize, 1);
    LayoutPopupSelectImageThumbSize->setVisible(!mobile);
    btnPopupSelectImageSelectAll->setVisible(!mobile);
    btnPopupSelectImageSelectNone->setVisible(!mobile);
    for (QPushButton* button : {btnPopupSelectImageSelectAll.data(), btnPopupSelectImageSelectNone.data()})
        button->setProperty("btnWidth", 150);

    fContent->setGeometry(fbg ? fbg->rect() : QRect());
    fContent->show();
    if (fbg)
        fbg->installEventFilter(this);
    // Zero is not a scale that a popup with a real width and height can get, so the call below
    // finds a difference and lays out the bar for the first time, also when the popup is opened
    // again.
    fBarScale = 0;
    OnPopupResize(nullptr);
    // Fills the strip and the top bar for the first time; later calls come from the order event.
    onOrderChanged();
}

// Takes down what OnOpen set up, in an order that matters: first the observers, signals and event
// filter are cut, then the source stops feeding the list, and only then are the widgets deleted.
// Otherwise a late event or a feeding source could reach widgets that no longer exist.
void TCtrlPopupImageSelect::OnClose()
{
    setActionEnabled(fMain, "ActionLang", true);
    setActionEnabled(fMain, "ActionLangKiosk", true);
    if (fObserver) {
        fMain->EventObserverUnregister(fObserver, moe_imagesLoading);
        fMain->EventObserverUnregister(fObserver, moe_orderChanged);
        fMain->EventObserverUnregister(fObserver, moe_devices);
        fObserver.reset();
    }
    if (TrackBarPopupSelectImageThumbSize)
        TrackBarPopupSelectImageThumbSize->disconnect(this);
    for (QPushButton* button : {btnPopupSelectImageSelectAll.data(), btnPopupSelectImageSelectNone.data(),
                                btnPopupSelectImageNext.data()})
        if (button)
            button->disconnect(this);
    if (fbg)
        fbg->removeEventFilter(this);
    // The source is asked for its feed target while the list is alive. At home nothing was
    // registered by OnOpen, yet the same call is made.
    if (fCtrlLst) {
        if (IWorkflowDataSourcePtr source = fCtrlLst->DataSource())
            source->unregisterControlToFeed(fCtrlLst->FeedTarget());
    }
    // Cleared before the content is deleted, so the methods that test fCtrlLst, including answers
    // to a pending confirmation, find no list from here on.
    fCtrlLst = nullptr;
    delete fContent;
    TCtrlPopupHard::OnClose();
}

// Called through TPopupObserver. The list and the progress bar are tested before use because they
// exist only between OnOpen and OnClose.
void TCtrlPopupImageSelect::onObservedEvent(TMainObservedEvent event, const TMainEventParam& param)
{
    switch (event) {
    case moe_devices:
        if (fCtrlLst)
            if (IWorkflowDataSourcePtr source = fCtrlLst->DataSource())
                source->OnDevicesChangesDetected();
        break;
    case moe_imagesLoading:
        if (AniPopupSelectImage && fCtrlLst) {
            IWorkflowDataSourcePtr source = fCtrlLst->DataSource();
            const bool loading = source && source->ImagesLoading();
            AniPopupSelectImage->setVisible(loading);
            AniPopupSelectImage->setEnabled(loading);
        }
        break;
    case moe_orderChanged:
        onOrderChanged();
        break;
    default:
        break;
    }
}

bool TCtrlPopupImageSelect::HasImageChosen(TOrderImageBase* img)
{
    const TImgSelProduct prod = product();
    return prod.product != nullptr && img != nullptr && prod.product->IsImageUsed(img);
}

// Works as a toggle: a picture already used in the product is taken out, any other is added. Only
// an addition is reported through onImageChosen.
void TCtrlPopupImageSelect::ImageChoose(IDragOrderImage& dragSource)
{
    // The destructor ends the drag and announces the order change on every way out: the early
    // returns, a removal, an addition and the exception below. It is declared before the first
    // return for that reason, and new exits need no clean-up of their own.
    struct TEnd {
        IDragOrderImage& source;
        IMainFrame* main;
        ~TEnd()
        {
            guarded("TCtrlPopupImageSelect.ImageChoose", [this] {
                source.DropUseEnd();
                main->orderChanged();
            });
        }
    } end{dragSource, fMain};
    TOrderImageBase* img = dragSource.DraggedImage();
    TProductBase* prod = product().product;
    if (!img || !prod)
        return;
    // Tested before validity, so a picture that has become invalid can still be taken out of the
    // product; only adding needs a valid one.
    if (prod->IsImageUsed(img)) {
        prod->ImageUsedDel(fMain, img, false);
        return;
    }
    if (!img->GetIsImageValid())
        return;
    TOrderImageBase* used = prod->ImageUsedAdd(img);
    if (!used)
        throw EappBase(QStringLiteral("TCtrlPopupImageSelect.ImageChoose/ImageUsedAdd: unexpected result"));
    // The product may keep the dragged object itself or hand back another one. In the first case
    // the drag source has to let go of it before DropUseEnd runs, as the object now belongs to the
    // product's pictures; in the second the source keeps its own.
    if (used == img)
        dragSource.DraggedImageDetach(img);
    if (fNotif)
        fNotif->onImageChosen(this, used);
}

void TCtrlPopupImageSelect::btnPopupSelectImageSelectAllClick()
{
    // The answer comes through a callback, by which time the popup may have been closed or
    // destroyed. The QPointer covers destruction and the test of fCtrlLst covers closing. The same
    // holds for unselecting all.
    QPointer<TCtrlPopupImageSelect> self(this);
    fMain->ConfirmYesNo(ltxtSelectAllQuestion.Text(), [self] {
        if (self && self->fCtrlLst)
            self->fCtrlLst->selectAllImg();
    });
}

void TCtrlPopupImageSelect::btnPopupSelectImageSelectNoneClick()
{
    QPointer<TCtrlPopupImageSelect> self(this);
    fMain->ConfirmYesNo(ltxtSelectNoneQuestion.Text(), [self] {
        if (self && self->fCtrlLst)
            self->fCtrlLst->selectNoneImg();
    });
}

void TCtrlPopupImageSelect::btnPopupSelectImageNextClick()
{
    // The receiver is told first, while the list and the content still exist; Close comes after.
    if (fNotif)
        fNotif->onImageChooseEnd(this);
    Close();
}

// Leaves the text empty when there is no product data, which makes refreshTexts hide the whole
// panel. Outside the album workflow only the minimum is named.
void TCtrlPopupImageSelect::OnGetTopBarTitle(QString& text)
{
    text.clear();
    const TImgSelProduct prod = product();
    if (!prod.data)
        return;
    const int min = prod.minPhotos();
    const int max = prod.maxPhotos();
    if (fMain->getWorkflowType() != TWorkflowAlbum) {
        text = ltxtPleaseSelectN.Text({min});
        return;
    }
    auto* album = dynamic_cast<TAlbumProduct*>(prod.product);
    // A product that is missing or is not an album counts as afpp_noop and so ends in the last
    // branch, with the minimum.
    const TAlbumProduct::TAlbumFramesPerPage fpp = album ? album->nbFramesPerPage() : TAlbumProduct::afpp_noop;
    // A range is shown only when it says more than the minimum. With several frames per page, 20
    // and 60 give "Select 20 - 60 Photos", while a maximum of 0 or 20 gives "Please select 20
    // Photos".
    if (fpp == TAlbumProduct::afpp_multi && max > 0 && max != min)
        text = ltxtSelectNtoM.Text({min, max});
    else if (fpp == TAlbumProduct::afpp_none)
        text = ltxtPleaseSelect.Text();
    else
        text = ltxtPleaseSelectN.Text({min});
}

// An empty result means that no count can be given, and the label is hidden. An existing list with
// no pictures still gives a text, with the count 0.
void TCtrlPopupImageSelect::OnGetTopBarAltInfo(QString& text)
{
    text.clear();
    const TImgSelProduct prod = product();
    if (!prod.data || !prod.product)
        return;
    TImageArcList list = prod.product->ImgsAvailableList();
    if (!list)
        return;
    text = ltxtNSelected.Text({list->Count()});
}

// Shows in the strip the same two texts that the top bar methods produce, so both places agree.
// The count label sits inside the panel and therefore disappears with it when the title is empty.
void TCtrlPopupImageSelect::refreshTexts()
{
    if (!fPanelNbImgSelection)
        return;
    QString title;
    QString count;
    OnGetTopBarTitle(title);
    OnGetTopBarAltInfo(count);
    if (fPanelNbImgSelectionText)
        fPanelNbImgSelectionText->setText(title);
    fPanelNbImgSelection->setVisible(!title.isEmpty());
    if (fPanelNbImgSelectionCountText) {
        fPanelNbImgSelectionCountText->setText(count);
        fPanelNbImgSelectionCountText->setVisible(!count.isEmpty());
    }
}

void TCtrlPopupImageSelect::onOrderChanged()
{
    fMain->updateTopBarInfo();
    refreshTexts();
}

// Only the home design refills the list here; in the others the registered source does the
// feeding.
void TCtrlPopupImageSelect::onViewChanged()
{
    if (!fCtrlLst || fMain->QDRdesign() != qdrd_home)
        return;
    IWorkflowDataSourcePtr source = fCtrlLst->DataSource();
    fCtrlLst->feedOrderImages(nullptr, source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date);
}

IKDguiVarSizeRootPtr TCtrlPopupImageSelect::DatesRoot()
{
    return fCtrlLst ? fCtrlLst->Root() : nullptr;
}

void TCtrlPopupImageSelect::OnDateClick(TKDguiVarSizeImgFolderDate* day)
{
    if (fCtrlLst)
        fCtrlLst->SeekToDate(day);
}

// Jumping to a date makes sense only when the list is grouped by date and has at least one entry;
// without a list the answer is false before anything else is asked.
bool TCtrlPopupImageSelect::GoToDateAvailable()
{
    return fCtrlLst && fCtrlLst->GroupBy() == TPhotoSourceGroupBy::psgb_date && fCtrlLst->Root()->GetCount() > 0;
}

bool TCtrlPopupImageSelect::GetShowFileNames()
{
    return fCtrlLst && fCtrlLst->ShowFileNames();
}

void TCtrlPopupImageSelect::SetShowFileNames(bool value)
{
    if (fCtrlLst)
        fCtrlLst->setShowFileNames(value);
}

// Stores the margins and the width as properties for layoutBar to read. Doubling applies to the
// desktop only: the return button gets left 10, top 10, right 20 and bottom 10, while on mobile it
// gets 2, 4, 2 and 0.
void TCtrlPopupImageSelect::btnMargins(QPushButton* button, bool doubleLeft, bool doubleRight, bool wide)
{
    if (!button)
        return;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const int side = mobile ? 2 : 10;
    const int top = mobile ? 4 : 10;
    const int bottom = mobile ? 0 : 10;
    const int left = doubleLeft && !mobile ? 2 * side : side;
    const int right = doubleRight && !mobile ? 2 * side : side;
    button->setContentsMargins(left, top, right, bottom);
    // The QRect is only a carrier for four numbers, not a rectangle: its width holds the right
    // margin and its height the bottom one. Read them back with width() and height(), since
    // right() and bottom() would give computed edges.
    button->setProperty("btnMargins", QRect(left, top, right, bottom));
    // The bar places and scales its buttons itself (layoutBar).
    button->setProperty("btnWidth", mobile && !wide ? 180 : 200);
}

// Fits the content to the background, then finds the bar's scale: at most 1, reduced when the
// popup is narrower than the reference width or when the bar would take more than a tenth of the
// height. The smaller factor wins.
void TCtrlPopupImageSelect::OnPopupResize(QWidget*)
{
    if (!fbg || !PopupSelectImageBtnBar)
        return;
    if (fContent)
        fContent->setGeometry(fbg->rect());
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const double W = fbg->width();
    const double H = fbg->height();
    const double bh = fBarHeight;
    const double reference = mobile ? 500 : 1200;
    double scale = 1;
    if (W < reference)
        scale = std::min(scale, W / reference);
    // Example: a desktop popup of 900 by 600 gives 900 / 1200 = 0.75 for the width and 60 / 72 =
    // 0.83 for the height, so the scale is 0.75 and the bar becomes 54 pixels high.
    if (bh > H / 10 && bh > 0)
        scale = std::min(scale, (H / 10) / bh);
    if (scale == fBarScale)
        return;
    fBarScale = scale;
    layoutBar();
}

// Qt widgets have no scale of their own: the bar is drawn at its design size
// times the scale, its buttons placed from its right end as in design units.
void TCtrlPopupImageSelect::layoutBar()
{
    // Before the first scale is known fBarScale is 0, and dividing by it below would fail, so 1
    // stands in.
    const double s = fBarScale > 0 ? fBarScale : 1;
    PopupSelectImageBtnBar->setFixedHeight(int(std::lround(fBarHeight * s)));
    // The bar's width in design units. At 900 pixels and a scale of 0.75 it is 1200, so positions
    // can be worked out as on a full-size popup and multiplied by the scale at the end.
    const double L = (fbg ? fbg->width() : PopupSelectImageBtnBar->width()) / s;
    auto place = [&](QPushButton* button, double right) {
        // A missing or hidden button takes no room: the right edge is returned unchanged and the
        // next button moves into its place. On mobile this leaves only the return button.
        if (!button || button->isHidden())
            return right;
        const QRect m = button->property("btnMargins").toRect();
        const int top = button->property("btnMargins").isValid() ? m.top() : 10;
        // The height of the stored rectangle is the bottom margin, as btnMargins packed it.
        const int bottom = button->property("btnMargins").isValid() ? m.height() : 10;
        const int width = button->property("btnWidth").isValid() ? button->property("btnWidth").toInt() : 150;
        const double x = right - width;
        // Position and size are rounded separately from design units. The return button, 200 wide
        // with its right edge at 1180, starts at 980; at a scale of 0.75 that is 735 pixels, 150
        // wide.
        button->setGeometry(int(std::lround(x * s)), int(std::lround(top * s)), int(std::lround(width * s)),
                            int(std::lround((fBarHeight - top - bottom) * s)));
        QFont font = button->font();
        // The text shrinks with the bar but not below 9 pixels: at a scale of 0.5 the result would
        // be 8 and is raised to 9.
        font.setPixelSize(std::max(9, int(std::lround(15 * s))));
        button->setFont(font);
        return x - 20;
    };
    // From the bar's right end, 20 apart: the return button, "Select None", "Select All".
    double right = place(btnPopupSelectImageNext, L - 20);
    // With a design width of 1200 the return button starts at 980, "Select None" at 810 and
    // "Select All" at 640, which leaves the left part to the slider (20 to 340) and the progress
    // bar (360 to 480).
    right = place(btnPopupSelectImageSelectNone, right);
    place(btnPopupSelectImageSelectAll, right);
    if (LayoutPopupSelectImageThumbSize)
        LayoutPopupSelectImageThumbSize->setGeometry(int(std::lround(20 * s)), int(std::lround(18 * s)),
                                                     int(std::lround(320 * s)), int(std::lround(36 * s)));
    if (AniPopupSelectImage)
        AniPopupSelectImage->setGeometry(int(std::lround(360 * s)), int(std::lround(32 * s)), int(std::lround(120 * s)),
                                         int(std::lround(8 * s)));
}
