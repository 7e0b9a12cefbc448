/*
 * Builds the page of this step, keeps Next, the workflow limit and the print count in line with
 * the order, and hands picture editor calls on to the list's current tile. OnOpen creates the list
 * and the button bar, starts observing order changes and runs onOrderChanged once by hand; later
 * changes arrive as moe_orderChanged. The two bulk buttons ask first and then leave the work to
 * the list. OnClose drops the pending hint and the button connections before the base closes, and
 * forgets the list last.
 */
#include "steps/select/CtrlSelectImagePrint.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/tasks/ThreadTask.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "order/prints/ImageTirageData.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

TCtrlSelectImagePrint::TCtrlSelectImagePrint(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlSelectImageBase(mainFrame, tabItem)
{
}

TCtrlSelectImagePrint::~TCtrlSelectImagePrint() = default;

void TCtrlSelectImagePrint::OnOpen(IMainFrame* mainFrame)
{
    const bool mobile = mainFrame->QDRdesign() == qdrd_mobile;
    const bool home = mainFrame->QDRdesign() == qdrd_home;
    // The main window outlives its steps: the list keeps a non-owning handle.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), mainFrame);
    // The step must already be held by a shared_ptr here, or shared_from_this() throws; that rules
    // out creating the list in the constructor. It exists before the base OnOpen runs, so
    // getCtrlList() has an answer by then.
    fCtrlLst = new TKDguiVarSizeListViewPrintImgSel(
        main, std::dynamic_pointer_cast<ICtrlImageEditor>(shared_from_this()));
    TCtrlSelectImageBase::OnOpen(mainFrame);
    listAttach();

    buildBar(QStringLiteral("selectImagePrintBtnBar"), QStringLiteral("selectImagePrintTrackThumbSize"),
             QStringLiteral("aniSelectImagePrintLoading"));
    btnSelectImagePrintPlaceOrder = barButton("btnSelectImagePrintPlaceOrder", ltxtNext.Text());
    btnSelectImagePrintPlaceOrder->setProperty("primary", true);
    btnMargins(btnSelectImagePrintPlaceOrder, false, true);
    btnSelectImagePrintSelectNone = barButton("btnSelectImagePrintSelectNone", ltxtSelectNone.Text());
    btnSelectImagePrintSelectAll = barButton("btnSelectImagePrintSelectAll", ltxtSelectAll.Text());
    btnSelectImagePrintAddPhotos = barButton("btnSelectImagePrintAddPhotos", ltxtAddPhotos.Text());
    TextSelectImagePrintCount = new QLabel(fBtnBar);
    TextSelectImagePrintCount->setObjectName(QStringLiteral("TextSelectImagePrintCount"));
    TextSelectImagePrintCount->setAlignment(Qt::AlignCenter);
    fBarRight.push_back(QPointer<QWidget>(TextSelectImagePrintCount.data()));
    connect(btnSelectImagePrintPlaceOrder, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImagePrint.btnSelectImagePrintPlaceOrderClick", [this] { btnSelectImagePrintPlaceOrderClick(); });
    });
    connect(btnSelectImagePrintSelectAll, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImagePrint.btnSelectImagePrintSelectAllClick", [this] { btnSelectImagePrintSelectAllClick(); });
    });
    connect(btnSelectImagePrintSelectNone, &QPushButton::clicked, this, [this] {
        guarded("TCtrlSelectImagePrint.btnSelectImagePrintSelectNoneClick", [this] { btnSelectImagePrintSelectNoneClick(); });
    });
    connect(btnSelectImagePrintAddPhotos, &QPushButton::clicked, this,
            [this] { guarded("TCtrlSelectImagePrint.BtnAddPhotosClick", [this] { BtnAddPhotosClick(); }); });
    btnSelectImagePrintAddPhotos->setVisible(home);
    btnSelectImagePrintAddPhotos->setProperty("barOptional", true);
    TextSelectImagePrintCount->setProperty("barOptional", true);
    // Hiding the label explicitly also switches off its filling: onOrderChanged tests isHidden()
    // before it writes the count.
    TextSelectImagePrintCount->setVisible(!mobile);
    btnSelectImagePrintSelectAll->setVisible(!mobile);
    btnSelectImagePrintSelectNone->setVisible(!mobile);
    observe(moe_orderChanged);
    OnStepResize(nullptr);
    // The order may already hold prints, and no event tells of them. Without this call Next and
    // the count would keep the state they were built with until the first change.
    onOrderChanged();
}

void TCtrlSelectImagePrint::helpCancel()
{
    // The handle is kept after cancelling. Its being set is what tells onOrderChanged that the
    // hint was already asked for.
    if (fPopupHelpInfoTask)
        fPopupHelpInfoTask->CancelAsk(false);
}

void TCtrlSelectImagePrint::OnClose()
{
    helpCancel();
    fPopupHelpInfoTask.reset();
    // The pointers are QPointers, so a button already destroyed shows up as null. Cutting the
    // links keeps a late click from running a handler of a closed step.
    for (QPushButton* button : {btnSelectImagePrintPlaceOrder.data(), btnSelectImagePrintSelectAll.data(),
                                btnSelectImagePrintSelectNone.data(), btnSelectImagePrintAddPhotos.data()})
        if (button)
            button->disconnect(this);
    TCtrlSelectImageBase::OnClose();
    // A raw pointer, cleared after the base has closed because getCtrlList() hands it out until
    // then. From here on currentItem() finds no tile instead of reading a list that may be gone.
    fCtrlLst = nullptr;
}

void TCtrlSelectImagePrint::OnStepPrepareExit()
{
    // Cancels without resetting the handle, so an order change while the step is being left does
    // not queue the hint again.
    helpCancel();
}

void TCtrlSelectImagePrint::onObservedEvent(TMainObservedEvent event, const TMainEventParam& param)
{
    if (event == moe_orderChanged)
        onOrderChanged();
    else
        TCtrlSelectImageBase::onObservedEvent(event, param);
}

void TCtrlSelectImagePrint::OnGetTopBarTitle(QString& text)
{
    text = ltxtChoosePhotos.Text();
}

void TCtrlSelectImagePrint::OnGetTopBarAltInfo(QString& text)
{
    text.clear();
    auto data = WorkflowDataPrint(fMain);
    const int count = data ? data->ImageSelectedCount() : 0;
    // With no workflow data or no print the text stays empty, so neither the top bar nor the label
    // shows a count of zero.
    if (count > 0)
        text = ltxtNPrintsMaybePlural.Text({count});
}

void TCtrlSelectImagePrint::onOrderChanged()
{
    auto data = WorkflowDataPrint(fMain);
    const TWorkflowStep self = TWorkflowStepClasses::Step(QStringLiteral("TCtrlSelectImagePrint"));
    // One test drives both the workflow limit and the Next button, so they agree, and removing the
    // last print takes both back.
    const bool selected = data && data->HasImageSelected();
    if (selected)
        fMain->setWorkflowStepNextMax(self);
    else
        fMain->setWorkflowStepMax(self);
    if (btnSelectImagePrintPlaceOrder)
        btnSelectImagePrintPlaceOrder->setEnabled(selected);
    fMain->updateTopBarInfo();
    // isHidden() is true only for a widget hidden on purpose. isVisible() would also be false
    // while the page itself is not on screen yet, and the first count would be lost.
    if (TextSelectImagePrintCount && !TextSelectImagePrintCount->isHidden()) {
        QString count;
        OnGetTopBarAltInfo(count);
        TextSelectImagePrintCount->setText(count);
    }
    // The print selection hint, once while the step is open.
    TPrintOrder* order = fMain->GetOrder();
    // Asked for once per opening: the handle stays set after the call has run or was cancelled,
    // and OnClose resets it. It needs the home design and at least one picture in use.
    if (!fPopupHelpInfoTask && fMain->QDRdesign() == qdrd_home && order && order->GetImageUsedCount() > 0) {
        IMainFrame* main = fMain;
        // A weak handle, so the queued call does not keep the step alive and does nothing if the
        // step has gone before its turn.
        std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
        fPopupHelpInfoTask = fMain->GuiQueueAddCall(
            [main, self] {
                if (!self.lock())
                    return;
                auto* panel = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupHelpInfo")));
                if (!panel)
                    return;
                // Waits, retried by the queue, while another popup is open.
                main->popupNoneCheck();
                main->popupAdd(ctrlCreate<TCtrlPopupHelpInfoPrintSelection>(main, panel));
            },
            false);
    }
}

void TCtrlSelectImagePrint::btnSelectImagePrintSelectAllClick()
{
    // The answer may come after the step was destroyed, which the QPointer shows, or after it was
    // closed, which the null list shows. The product is read at the answer, not at the click.
    QPointer<TCtrlSelectImagePrint> self(this);
    fMain->ConfirmYesNo(ltxtDoYouReallyWantToPrintAllImages.Text(), [self] {
        if (self && self->fCtrlLst)
            self->fCtrlLst->printSelectAll(self->fCtrlLst->currentPrintProduct());
    });
}

void TCtrlSelectImagePrint::btnSelectImagePrintSelectNoneClick()
{
    QPointer<TCtrlSelectImagePrint> self(this);
    fMain->ConfirmYesNo(ltxtDoYouReallyWantToRemoveAllSelected.Text(), [self] {
        if (self && self->fCtrlLst)
            self->fCtrlLst->printSelectNone(self->fCtrlLst->currentPrintProduct());
    });
}

void TCtrlSelectImagePrint::btnSelectImagePrintPlaceOrderClick()
{
    fMain->goWorkflowNext(true);
}

// ---- ICtrlImageEditor --------------------------------------------------------------

TKDguiVarSizePrintImg* TCtrlSelectImagePrint::currentItem(const char* op)
{
    // A non-null op marks a call that makes no sense without a current tile and names it in the
    // exception. With a null op the caller takes a null result and handles it.
    TKDguiVarSizePrintImg* item = fCtrlLst ? fCtrlLst->CurrentPrintItem() : nullptr;
    if (!item && op)
        throw EappBase(QStringLiteral("TCtrlSelectImagePrint.%1: no current image").arg(QLatin1String(op)));
    return item;
}

QWidget* TCtrlSelectImagePrint::ImageEditorPanel()
{
    return qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageEditor")));
}

TImageWithEffects* TCtrlSelectImagePrint::getCurrentImageData()
{
    // Null has two meanings here: no current tile, or a current tile whose picture has no print.
    TKDguiVarSizePrintImg* item = currentItem(nullptr);
    return item ? item->TirageData() : nullptr;
}

void TCtrlSelectImagePrint::setCurrentImageData(TImageWithEffects* print)
{
    currentItem("setCurrentImageData")->setCurrentImageData(print);
}

TOrderImageBase* TCtrlSelectImagePrint::getCurrentOrderImg()
{
    TKDguiVarSizePrintImg* item = currentItem(nullptr);
    return item ? item->Image() : nullptr;
}

void TCtrlSelectImagePrint::currentImageDataChanged()
{
    // The change notices from the editor are dropped when no tile is current, unlike the
    // navigation calls below, which throw.
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageDataChanged();
}

void TCtrlSelectImagePrint::currentImageDataDestroyed()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageDataDestroyed();
}

void TCtrlSelectImagePrint::currentImageSizeChanged()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageSizeChanged();
}

void TCtrlSelectImagePrint::currentImageQtyChanged()
{
    if (TKDguiVarSizePrintImg* item = currentItem(nullptr))
        item->currentImageQtyChanged();
}

void TCtrlSelectImagePrint::goNextImageData()
{
    currentItem("goNextImageData")->goNextImageData();
}

void TCtrlSelectImagePrint::goPreviousImageData()
{
    currentItem("goPreviousImageData")->goPreviousImageData();
}

bool TCtrlSelectImagePrint::hasNextImageData()
{
    // Throws instead of answering false when no tile is current, so it may be asked only while the
    // list has one.
    return currentItem("hasNextImageData")->hasNextImageData();
}

bool TCtrlSelectImagePrint::hasPreviousImageData()
{
    return currentItem("hasPreviousImageData")->hasPreviousImageData();
}
