/*
 * Offers prints without a date, with the date, or with date and time, each tile showing an example
 * picture. The examples come from the file system root and may not be there yet, so the step holds
 * one wait lock on the window while any of them is missing. Both the tiles' painting and the
 * moe_frontPrint event call updateWaiting, which works out that lock afresh; the event also
 * repaints the tiles. A click stores the date format in the order and moves on to the picture
 * selection. Observing, the wait lock and the reserved height are taken up while the step is open
 * and given back in OnClose.
 */
#include "steps/print/CtrlProductChoicePrintFront.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/res/ShopPictures.h"
#include "widgets/styled/StyledControl.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Defined next to the border step and declared here by hand, so a change of its signature there
// has to be repeated here.
void registerPictureTileStyles();

TProductFrontButton::TProductFrontButton(TPrintOrder::TPrintDateFormat format, TCtrlProductChoicePrintFront* notif,
                                         QWidget* parent)
    : TProductButton(nullptr, parent), fDateFormat(format), fNotif(notif)
{
    registerPictureTileStyles();
    SetStyleLookup(QStringLiteral("productpicturetile"));
}

QWidget* TProductFrontButton::DrawPreviewLayout() const
{
    return fDrawPreviewLayout;
}

void TProductFrontButton::ApplyStyle()
{
    TProductButton::ApplyStyle();
    fDrawPreviewLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    // The handler is attached again each time the style is applied, because FreeStyle drops the
    // part.
    if (fDrawPreviewLayout)
        fDrawPreviewLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) { layoutPreviewPaint(painter, rect); });
}

void TProductFrontButton::FreeStyle()
{
    fDrawPreviewLayout = nullptr;
    TProductButton::FreeStyle();
}

void TProductFrontButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // Painting gives up while the bitmap is still loading; this asks for a new paint, which can
    // then draw it. The part may be gone by now if the style was freed in between.
    if (fDrawPreviewLayout)
        fDrawPreviewLayout->update();
}

void TProductFrontButton::layoutPreviewPaint(QPainter& painter, const QRectF& rect)
{
    // An exception must not escape into Qt's event handling, so it ends here in the trace and the
    // tile stays without its example.
    try {
        if (fNotif == nullptr)
            return;
        IMainFrame* main = fNotif->Main();
        TOrderImageBase* picture = fNotif->examplePicture(fDateFormat);
        if (picture == nullptr)
            return;
        // Comes before the readiness test, so that a paint finding the example missing also takes
        // the wait lock, and a later one can release it.
        fNotif->updateWaiting();
        if (!fNotif->exampleReady(fDateFormat))
            return;
        // The cache is asked for the size in whole pixels, so a width of 299.6 requests 300.
        std::shared_ptr<IOrderBitmap> bmp =
            main->BitmapCache(picture, int(std::lround(rect.width())), int(std::lround(rect.height())), obm_sizeMax);
        IWorkflowDataSourcePtr source = WorkflowDataSourceOf(main);
        TThreadTaskQueueBase* queue = source ? source->getBitmapTaskQueue() : nullptr;
        if (!bmp || !bmp->IsBitmapLoaded(queue, this, queue == nullptr))
            return;
        std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
        if (!bitmap || !bitmap->Data())
            return;
        const QImage& image = bitmap->Data()->Image();
        // Centres the bitmap, which may be smaller than the area in one direction: 280 wide in an
        // area of 300 leaves 10 on each side.
        const QPointF at(rect.left() + (rect.width() - image.width()) / 2.0,
                         rect.top() + (rect.height() - image.height()) / 2.0);
        painter.setOpacity(1);
        painter.drawImage(at, image);
        painter.setPen(QPen(QColor::fromRgba(0xFF555555), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards, so the line, 1 wide, lies fully on the image's outermost pixels
        // instead of straddling its edge.
        painter.drawRect(QRectF(at, QSizeF(image.size())).adjusted(0.5, 0.5, -0.5, -0.5));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TProductFrontButton.layoutPreviewPaint"), &e);
    }
}

// ---- step ---------------------------------------------------------------------

TCtrlProductChoicePrintFront::TCtrlProductChoicePrintFront(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 360;
}

std::shared_ptr<IMainObserver> TCtrlProductChoicePrintFront::asObserver()
{
    // Used for both registering and unregistering, so the same object is named each time. It needs
    // a step already owned by a shared pointer and so cannot be called from the constructor.
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

void TCtrlProductChoicePrintFront::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectFrontPrint.Text();
}

void TCtrlProductChoicePrintFront::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    fIsWaitingForImages = false;
    setPageTitle(ltxtAddTheDateOfEachPhotoToYour.Text());
    // The caution below the title, in the 150 reserved above the grid.
    fCaution = fStepTabItem->findChild<QLabel*>(QStringLiteral("TextPrintFrontCaution"));
    // The label is searched by name in the tab item first, so an earlier one is reused and the
    // caution is built only once per tab item.
    if (!fCaution) {
        auto* holder = new QWidget(fStepTabItem);
        holder->setObjectName(QStringLiteral("LayoutPrintFrontCaution"));
        holder->setFixedHeight(150);
        auto* caution = new QLabel(holder);
        caution->setObjectName(QStringLiteral("TextPrintFrontCaution"));
        platform::setStyleLookup(caution, QStringLiteral("PrintFrontCaution"));
        caution->setTextFormat(Qt::PlainText);
        caution->setWordWrap(true);
        caution->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        fCaution = caution;
    }
    QString text = ltxtEvenIfPrintWithDateIsSelectedFor.Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    fCaution->setText(text);
    fCaution->show();
    // Between the title and the tiles.
    QWidget* holder = fCaution->parentWidget();
    // Taken out before being inserted, since a reused holder may still sit in the column. It goes
    // to position 1, below the title, or to 0 when there is no title.
    tabColumn()->removeWidget(holder);
    tabColumn()->insertWidget(fPageTitle ? 1 : 0, holder);
    holder->show();
    // OnClose subtracts the same 150; the two must stay equal, or the height would drift with each
    // opening.
    fHeightAlreadyUsed += 150;
    fMain->EventObserverRegister(asObserver(), moe_frontPrint);
    // Set before updateWaiting, which takes no lock while the step is not observing.
    fObserving = true;
    updateWaiting();
}

void TCtrlProductChoicePrintFront::OnClose()
{
    if (fObserving) {
        // Cleared first, so that a late paint calling updateWaiting can no longer take the wait
        // lock for a step that is closing.
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_frontPrint);
    }
    // Leaving while an example is missing must not keep the window waiting.
    setWaitingForImage(false);
    if (fCaution)
        fCaution->parentWidget()->hide();
    fHeightAlreadyUsed -= 150;
    TCtrlProductChoiceBase::OnClose();
}

void TCtrlProductChoicePrintFront::buildButtonList()
{
    struct TOption {
        TPrintOrder::TPrintDateFormat format;
        TLangText* text;
        const char* name;
    };
    const TOption options[3] = {{TPrintOrder::pdWithout, &ltxtPrintsWithoutDates, "ButtonPrintFrontWithout"},
                                {TPrintOrder::pdWithDate, &ltxtPrintsWithDates, "ButtonPrintFrontWithDate"},
                                {TPrintOrder::pdWithDateTime, &ltxtPrintsWithDateAndTime, "ButtonPrintFrontWithDateTime"}};
    for (const TOption& option : options) {
        // The three tiles are always built, whether or not their examples are available; a tile
        // without one still has its caption and can be clicked.
        auto* tile = new TProductFrontButton(option.format, this, fLayoutContainer);
        tile->hide();
        tile->setObjectName(QLatin1String(option.name));
        tile->setDescription(option.text->Text());
        connect(tile, &TFloatingButtonImage::clicked, this, [this, tile] { buttonFrontClick(tile); });
        fButtonList.push_back(tile);
    }
    fGrid.buttonWidth = 340;
    fGrid.buttonHeight = 300;
    if (fMain->QDRdesign() == qdrd_mobile) {
        fGrid.buttonWidthMax = 300;
        fGrid.btnPerRowMax = 2;
    }
}

void TCtrlProductChoicePrintFront::OnStepResize(QWidget* tabControl)
{
    TCtrlProductChoiceBase::OnStepResize(tabControl);
    placeCaution();
}

void TCtrlProductChoicePrintFront::placeCaution()
{
    if (!fCaution || !fStepTabItem)
        return;
    const int width = fStepTabItem->width();
    // The caption is 600 wide from a tab width of 640 on, and below that leaves 20 on each side: a
    // tab of 1000 puts it at 200, a tab of 400 makes it 360 wide at 20. Both rules give 600 at
    // 640, so it does not jump.
    const int captionWidth = width >= 640 ? 600 : width - 40;
    fCaution->setGeometry((width - captionWidth) / 2, 0, captionWidth, 150);
}

// Gives null when the main frame offers no file system root or the format is unknown; callers
// treat that as no example to show, not as one to wait for.
TOrderImageBase* TCtrlProductChoicePrintFront::examplePicture(TPrintOrder::TPrintDateFormat format)
{
    auto* container = dynamic_cast<IKDfsRootContainer*>(fMain);
    IKDfsRootPtr root = container != nullptr ? container->FileSystemFolderRoot() : nullptr;
    if (!root)
        return nullptr;
    switch (format) {
    case TPrintOrder::pdWithout:
        return root->FrontPrintImgWithoutDate();
    case TPrintOrder::pdWithDate:
        return root->FrontPrintImgWithDate();
    case TPrintOrder::pdWithDateTime:
        return root->FrontPrintImgWithDateTime();
    }
    return nullptr;
}

bool TCtrlProductChoicePrintFront::exampleReady(TPrintOrder::TPrintDateFormat format)
{
    TOrderImageBase* picture = examplePicture(format);
    if (picture == nullptr)
        return false;
    auto* file = dynamic_cast<TImageFileResource*>(picture);
    // Only a file resource can be absent from the disk; any other kind of picture counts as ready.
    return file == nullptr || file->Exists();
}

void TCtrlProductChoicePrintFront::updateWaiting()
{
    // One missing example keeps the wait, whichever tile painted last.
    bool missing = false;
    for (TPrintOrder::TPrintDateFormat format : {TPrintOrder::pdWithout, TPrintOrder::pdWithDate, TPrintOrder::pdWithDateTime})
        if (examplePicture(format) != nullptr && !exampleReady(format))
            missing = true;
    setWaitingForImage(missing && fObserving);
}

void TCtrlProductChoicePrintFront::setWaitingForImage(bool waiting)
{
    // Acts only on a change, so each lock gets exactly one unlock however often painting and
    // events repeat the same state.
    if (waiting == fIsWaitingForImages)
        return;
    fIsWaitingForImages = waiting;
    if (waiting)
        fMain->GuiWaitLock();
    else
        fMain->GuiWaitUnlock();
}

void TCtrlProductChoicePrintFront::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    if (event != moe_frontPrint)
        return;
    // The wait is worked out before the repaint, so an example that has just arrived releases the
    // window without depending on a tile being painted.
    updateWaiting();
    // A tile whose style is not applied has no preview part and is skipped.
    for (TTileButton* tile : fButtonList)
        if (auto* front = dynamic_cast<TProductFrontButton*>(tile); front != nullptr && front->DrawPreviewLayout())
            front->DrawPreviewLayout()->update();
}

void TCtrlProductChoicePrintFront::buttonFrontClick(TProductFrontButton* button)
{
    // The date format belongs to the order as a whole, not to the product chosen in the border
    // step. Without an order nothing is stored, yet the step change still happens.
    if (TPrintOrder* order = fMain->GetOrder())
        order->SetPrintDateFormat(button->fDateFormat);
    fMain->orderChanged();
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlSelectImagePrint")), true);
}
