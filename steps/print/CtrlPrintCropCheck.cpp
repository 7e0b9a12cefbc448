/*
 * Shows the pictures of the current print products in a scrolling list above a bar with a size
 * slider, a names button and a Next button. OnOpen builds the widgets, collects the pictures and
 * feeds them to the list, through the list's task queue if it has one and directly if not. Order
 * events come back through an observer and decide whether Next is enabled; resizes of the tab come
 * through an event filter and rescale the bar. The picture editor's calls are passed on to the
 * list's current item. OnClose undoes this in turn: observer and feed task first, widgets after.
 */
#include "steps/print/CtrlPrintCropCheck.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/prints/ImageTirageData.h"
#include "order/products/TirageProduct.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "widgets/styled/StyledControl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_set>

namespace {

const TLangText ltxtThumbSize(QStringLiteral("Thumbnail size"));

// Stands between the main frame and the step. It holds the step by QPointer, so an event that
// arrives once the step is destroyed is dropped.
class TCropObserver : public IMainObserver {
public:
    explicit TCropObserver(TCtrlPrintCropCheck* step) : fStep(step) {}
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&) override
    {
        if (fStep && event == moe_orderChanged)
            guarded("TCtrlPrintCropCheck.OnObservedEventRaised", [this] { fStep->onOrderChanged(); });
    }

private:
    QPointer<TCtrlPrintCropCheck> fStep;
};

// A double click puts the slider back to 100. This goes through setValue, so valueChanged fires
// and the thumbnails follow, unless the slider already stood at 100.
class TBigSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        setValue(100);
    }
};

// Reports resizes of the tab to the step. It is a child of the tab, so it dies with it, and it
// passes the event on rather than consuming it, so the tab still handles its own resize.
class TCropResizeWatch : public QObject {
public:
    TCropResizeWatch(QWidget* tab, TCtrlPrintCropCheck* step) : QObject(tab), fStep(step) { tab->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && fStep)
            guarded("TCtrlPrintCropCheck.TabResize", [this] { fStep->OnStepResize(nullptr); });
        return QObject::eventFilter(watched, event);
    }
    QPointer<TCtrlPrintCropCheck> fStep;
};

} // namespace

TCtrlPrintCropCheck::TCtrlPrintCropCheck(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
}

TCtrlPrintCropCheck::~TCtrlPrintCropCheck()
{
    // Matters when the step is destroyed without OnClose, which otherwise has already cancelled
    // and released the task.
    if (fTask)
        fTask->CancelAsk(false);
    delete fResizeWatch.data();
}

std::vector<TOrderImageBase*> TCtrlPrintCropCheck::picturesToCheck()
{
    std::vector<TOrderImageBase*> pictures;
    auto data = WorkflowDataPrint(fMain);
    if (!data)
        return pictures;
    // Remembers what was already taken, while the vector keeps the order. With prints A, B in one
    // product and B, C in the next, the second insert of B fails and the result is A, B, C.
    std::unordered_set<TOrderImageBase*> offered;
    auto products = data->getCurrentPrintProductList();
    for (int p = 0; products && p < products->GetCount(); ++p) {
        TTirageProduct* product = products->GetItem(p);
        auto prints = product ? product->ImgsDataList() : nullptr;
        for (int i = 0; prints && i < prints->GetCount(); ++i) {
            TOrderImageBase* img = prints->GetItem(i)->GetImage();
            if (img && offered.insert(img).second)
                pictures.push_back(img);
        }
    }
    return pictures;
}

void TCtrlPrintCropCheck::feedPrints(TKDguiVarSizeListViewPrintImgSel* list, const std::vector<TOrderImageBase*>& pictures,
                                     TPhotoSourceGroupBy groupBy)
{
    list->ImageFeedStart();
    // The destructor closes the feed on each way out of the function, including an exception
    // thrown in the loop, so a started feed is not left open.
    struct TEnd {
        TKDguiVarSizeListViewPrintImgSel* list;
        ~TEnd() { list->ImageFeedEnd(); }
    } end{list};
    list->ImageFeedReset(groupBy);
    for (TOrderImageBase* img : pictures) {
        // Checked before each picture, so a cancel takes effect between two pictures and not in
        // the middle of one.
        TThreadTaskQueueWithoutThread::CheckCancel();
        list->ImageFeed(nullptr, img);
    }
}

void TCtrlPrintCropCheck::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    const bool mobile = mainFrame->QDRdesign() == qdrd_mobile;
    // Kept in a member because OnClose needs the same object to unregister it.
    fObserver = std::make_shared<TCropObserver>(this);
    mainFrame->EventObserverRegister(fObserver, moe_orderChanged);
    auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (!column) {
        column = new QVBoxLayout(fStepTabItem);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    printCropStepTitleLabel = new QLabel(ltxtCropPhotos.Text(), fStepTabItem);
    printCropStepTitleLabel->setObjectName(QStringLiteral("printCropStepTitleLabel"));
    printCropStepTitleLabel->setAlignment(Qt::AlignCenter);
    printCropStepTitleLabel->setVisible(!mobile);
    column->addWidget(printCropStepTitleLabel);
    fVertScrollBoxContainer = new QScrollArea(fStepTabItem);
    fVertScrollBoxContainer->setObjectName(QStringLiteral("VertScrollBoxContainer"));
    fVertScrollBoxContainer->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxContainer->setStyleSheet(TStyleRegistry::ListStyleSheet());
    column->addWidget(fVertScrollBoxContainer, 1);
    // An aliasing shared_ptr with an empty owner: it points to the main frame but does not count
    // references and will not delete it. The main frame must therefore outlive the list.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), mainFrame);
    // shared_from_this works only once a shared_ptr owns the step, so this cannot be moved into
    // the constructor.
    fCtrlLst = new TKDguiVarSizeListViewPrintImgCrop(main, std::dynamic_pointer_cast<ICtrlImageEditor>(shared_from_this()));
    fCtrlLst->attachToScrollArea(fVertScrollBoxContainer);

    printCropBtnBar = new QWidget(fStepTabItem);
    printCropBtnBar->setObjectName(QStringLiteral("printCropBtnBar"));
    printCropBtnBar->setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(printCropBtnBar, QStringLiteral("selectimagebtnbar"));
    printCropBtnBar->setFixedHeight(mobile ? 56 : 72);
    column->addWidget(printCropBtnBar);
    auto* bar = new QHBoxLayout(printCropBtnBar);
    bar->setContentsMargins(mobile ? 4 : 20, 10, mobile ? 4 : 20, 10);
    bar->setSpacing(20);
    auto* trackLayout = new QWidget(printCropBtnBar);
    trackLayout->setObjectName(QStringLiteral("printCropTrackBarLayout"));
    auto* track = new QHBoxLayout(trackLayout);
    track->setContentsMargins(0, 0, 0, 0);
    auto* trackLabel = new QLabel(ltxtThumbSize.Text(), trackLayout);
    trackLabel->setObjectName(QStringLiteral("btnPrintCropTrackBarLabel"));
    btnPrintCropTrackBarForImageSize = new TBigSlider(Qt::Horizontal, trackLayout);
    btnPrintCropTrackBarForImageSize->setObjectName(QStringLiteral("btnPrintCropTrackBarForImageSize"));
    btnPrintCropTrackBarForImageSize->setRange(50, 400);
    // Set before the connect below, so opening the step does not write the factor back. A stored
    // 450 shows as 400, the end of the range, and stays 450 until the slider is moved.
    btnPrintCropTrackBarForImageSize->setValue(int(std::lround(mainFrame->GetThumbnailsBigFactor())));
    btnPrintCropTrackBarForImageSize->setMinimumWidth(160);
    connect(btnPrintCropTrackBarForImageSize, &QSlider::valueChanged, this, [this](int value) {
        guarded("TCtrlPrintCropCheck.TrackBarTracking", [&] {
            fMain->SetThumbnailsBigFactor(float(value));
            if (fCtrlLst)
                fCtrlLst->requestResize();
        });
    });
    track->addWidget(trackLabel);
    track->addWidget(btnPrintCropTrackBarForImageSize, 1);
    // On mobile the slider is still created, only hidden, so the pointer to it stays valid there
    // as well.
    trackLayout->setVisible(!mobile);
    bar->addWidget(trackLayout);
    bar->addStretch(1);
    btnPrintCropShowFileNames = new QPushButton(printCropBtnBar);
    btnPrintCropShowFileNames->setObjectName(QStringLiteral("btnPrintCropShowFileNames"));
    btnPrintCropNext = new QPushButton(ltxtNext.Text(), printCropBtnBar);
    btnPrintCropNext->setObjectName(QStringLiteral("btnPrintCropNext"));
    btnPrintCropNext->setProperty("primary", true);
    for (QPushButton* button : {btnPrintCropShowFileNames.data(), btnPrintCropNext.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(mobile ? 130 : 190);
        bar->addWidget(button);
    }
    btnPrintCropShowFileNames->setMinimumWidth(190);
    // A scale layoutBar cannot compute, since it stops at 0.4. Without this reset, reopening at
    // the same window size would match the old scale, and the new buttons would miss their font
    // and sizes.
    fBarScale = 0;
    layoutBar();
    connect(btnPrintCropShowFileNames, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPrintCropCheck.btnSelectImagePrintShowFileNamesClick",
                [this] { btnSelectImagePrintShowFileNamesClick(); });
    });
    connect(btnPrintCropNext, &QPushButton::clicked, this, [this] {
        guarded("TCtrlPrintCropCheck.btnSelectImagePrintPlaceOrderClick", [this] { btnSelectImagePrintPlaceOrderClick(); });
    });
    // Needs the list, whose current setting decides the wording.
    namesButtonText();

    // The feed, on the data source's feed queue when there is one.
    const std::vector<TOrderImageBase*> pictures = picturesToCheck();
    IWorkflowDataSourcePtr source = fCtrlLst->DataSource();
    // Without a data source the pictures are grouped by date.
    const TPhotoSourceGroupBy groupBy = source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date;
    TThreadTaskQueue* queue = fCtrlLst->feedCtrlTaskQueue();
    if (queue) {
        TKDguiVarSizeListViewPrintImgCrop* list = fCtrlLst;
        IDataSourceImgTargetPtr target = fCtrlLst->FeedTarget();
        // The task follows the same sequence as feedPrints, but speaks to the list's feed target.
        // It captures the target and its own copy of the vector, not the step, so it does not
        // reach into the step's members while it runs.
        fTask = static_cast<TThreadTaskQueueBase*>(queue)->AddCall([target, pictures, groupBy] {
            target->ImageFeedStart();
            struct TEnd {
                IDataSourceImgTarget* target;
                ~TEnd() { target->ImageFeedEnd(); }
            } end{target.get()};
            target->ImageFeedReset(groupBy);
            for (TOrderImageBase* img : pictures) {
                TThreadTaskQueueWithoutThread::CheckCancel();
                target->ImageFeed(nullptr, img);
            }
        });
        (void)list;
    } else {
        // Without a queue the whole feed runs here, before OnOpen goes on.
        feedPrints(fCtrlLst, pictures, groupBy);
    }
    if (!fResizeWatch)
        fResizeWatch = new TCropResizeWatch(fStepTabItem, this);
    // Gives Next and the workflow limit their first state; no order event need have come yet. The
    // button must exist by now.
    onOrderChanged();
}

void TCtrlPrintCropCheck::OnClose()
{
    // Unregistered first, so that order changes no longer reach a step being taken apart.
    if (fObserver) {
        fMain->EventObserverUnregister(fObserver, moe_orderChanged);
        fObserver.reset();
    }
    // The feed is asked to stop before the list it fills goes away.
    if (fTask) {
        fTask->CancelAsk(false);
        fTask.reset();
    }
    for (QPushButton* button : {btnPrintCropShowFileNames.data(), btnPrintCropNext.data()})
        if (button)
            button->disconnect(this);
    // Destroying the filter object also removes it from the tab, so resizes stop before the bar is
    // deleted.
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    // Cleared before the scroll area the list is attached to is deleted; the methods that test
    // this pointer then do nothing instead of using a dead list.
    fCtrlLst = nullptr;
    delete fVertScrollBoxContainer.data();
    delete printCropBtnBar.data();
    delete printCropStepTitleLabel.data();
    TCtrlStepBase::OnClose();
}

void TCtrlPrintCropCheck::OnStepResize(QWidget*)
{
    layoutBar();
}

// The bar keeps its design size while there is room, and shrinks on narrow
// (1200, mobile 500) or low windows (a tenth of the height).
void TCtrlPrintCropCheck::layoutBar()
{
    if (!printCropBtnBar || !fStepTabItem)
        return;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const double limit = mobile ? 500 : 1200;
    const double W = fStepTabItem->width();
    const double H = fStepTabItem->height();
    const double design = mobile ? 56 : 72;
    // The tighter of the two limits wins. A desktop tab of 900 x 600 gives 900 / 1200 = 0.75 by
    // width and 60 / 72 = 0.83 by height, so 0.75 is used: bar 54, font 11, buttons 39 high and at
    // least 143 wide. A width or height of 0, as before the first layout, is ignored.
    double scale = 1;
    if (W > 0 && W < limit)
        scale = std::min(scale, W / limit);
    if (H > 0 && design > H / 10)
        scale = std::min(scale, (H / 10) / design);
    // Below this the bar stops shrinking: 72 becomes 29 at the least. The font has its own floor
    // of 9 pixels, as 15 * 0.4 would give 6.
    scale = std::max(scale, 0.4);
    // Most resizes of a large window leave the scale at 1 and end here, without touching fonts or
    // sizes.
    if (scale == fBarScale)
        return;
    fBarScale = scale;
    printCropBtnBar->setFixedHeight(int(std::lround(design * scale)));
    for (QPushButton* button : {btnPrintCropShowFileNames.data(), btnPrintCropNext.data()}) {
        if (!button)
            continue;
        QFont font = button->font();
        font.setPixelSize(std::max(9, int(std::lround(15 * scale))));
        button->setFont(font);
        button->setMinimumWidth(int(std::lround((mobile && button == btnPrintCropNext ? 130 : 190) * scale)));
        // The 20 is the bar layout's top and bottom margin of 10 each, so at full size a desktop
        // button is 52 high in a bar of 72.
        button->setFixedHeight(int(std::lround((design - 20) * scale)));
    }
}

void TCtrlPrintCropCheck::namesButtonText()
{
    // The text names what the next click will do, so it is the opposite of the current state.
    if (btnPrintCropShowFileNames && fCtrlLst)
        btnPrintCropShowFileNames->setText(fCtrlLst->ShowFileNames() ? ltxtHideProductNames.Text()
                                                                    : ltxtShowProductNames.Text());
}

void TCtrlPrintCropCheck::OnGetTopBarTitle(QString& text)
{
    text = ltxtCropPhotos.Text();
}

void TCtrlPrintCropCheck::OnGetTopBarAltInfo(QString& text)
{
    // The caller's text is emptied first, so with no data or a count of 0 nothing is shown.
    text.clear();
    auto data = WorkflowDataPrint(fMain);
    const int count = data ? data->ImageSelectedCount() : 0;
    if (count > 0)
        text = ltxtNPrintsMaybePlural.Text({count});
}

void TCtrlPrintCropCheck::onOrderChanged()
{
    auto data = WorkflowDataPrint(fMain);
    const TWorkflowStep self = TWorkflowStepClasses::Step(QStringLiteral("TCtrlPrintCropCheck"));
    // Missing workflow data counts as nothing selected. Both the button and the choice between the
    // two limit calls below hang on this one value, so they cannot disagree.
    const bool selected = data && data->HasImageSelected();
    if (selected)
        fMain->setWorkflowStepNextMax(self);
    else
        fMain->setWorkflowStepMax(self);
    // The observer is registered before the bar is built, so an event may find no button yet.
    if (btnPrintCropNext)
        btnPrintCropNext->setEnabled(selected);
    fMain->updateTopBarInfo();
}

void TCtrlPrintCropCheck::btnSelectImagePrintPlaceOrderClick()
{
    // No test for a selection here: onOrderChanged disables the button when there is none.
    fMain->goWorkflowNext(true);
}

void TCtrlPrintCropCheck::btnSelectImagePrintShowFileNamesClick()
{
    if (fCtrlLst)
        fCtrlLst->setShowFileNames(!fCtrlLst->ShowFileNames());
    // Must follow the switch, because the wording is read back from the list.
    namesButtonText();
}

// ---- ICtrlImageEditor ---------------------------------------------------------------

TKDguiVarSizePrintImg* TCtrlPrintCropCheck::currentItem(const char* op)
{
    // The one way from the editor calls to the tile being edited. A null op lets the caller cope
    // with a missing item; a name turns that case into an exception that carries it.
    TKDguiVarSizePrintImg* item = fCtrlLst ? fCtrlLst->CurrentPrintItem() : nullptr;
    if (!item && op)
        throw EappBase(QStringLiteral("TCtrlPrintCropCheck.%1: no current image").arg(QLatin1String(op)));
    return item;
}

QWidget* TCtrlPrintCropCheck::ImageEditorPanel()
{
    // The cast gives null when the field found under this name is not a widget.
    return qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageEditor")));
}

// Without a current item (the editor opens from one) these answer nothing.
TImageWithEffects* TCtrlPrintCropCheck::getCurrentImageData()
{
    TKDguiVarSizePrintImg* item = currentItem(nullptr);
    return item ? item->TirageData() : nullptr;
}

void TCtrlPrintCropCheck::setCurrentImageData(TImageWithEffects* print)
{
    // The item, not the step, keeps track of which print is being edited; without a current item
    // the call is dropped.
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->setCurrentImageData(print);
}

TOrderImageBase* TCtrlPrintCropCheck::getCurrentOrderImg()
{
    TKDguiVarSizePrintImg* item = currentItem(nullptr);
    return item ? item->Image() : nullptr;
}

void TCtrlPrintCropCheck::currentImageDataChanged()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageDataChanged();
}

void TCtrlPrintCropCheck::currentImageDataDestroyed()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageDataDestroyed();
}

void TCtrlPrintCropCheck::currentImageSizeChanged()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageSizeChanged();
}

void TCtrlPrintCropCheck::currentImageQtyChanged()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageQtyChanged();
}

void TCtrlPrintCropCheck::goNextImageData()
{
    // Moving between prints makes sense only from a current one, so unlike the notifications
    // above, this call and the three below throw when there is none.
    currentItem("goNextImageData")->goNextImageData();
}

void TCtrlPrintCropCheck::goPreviousImageData()
{
    currentItem("goPreviousImageData")->goPreviousImageData();
}

bool TCtrlPrintCropCheck::hasNextImageData()
{
    // Having no current item is an error here, not an answer of false; callers need an open item
    // before they ask.
    return currentItem("hasNextImageData")->hasNextImageData();
}

bool TCtrlPrintCropCheck::hasPreviousImageData()
{
    return currentItem("hasPreviousImageData")->hasPreviousImageData();
}
