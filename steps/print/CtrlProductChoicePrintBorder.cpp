/*
 * Lets the customer choose prints with or without a white border and turns that choice into a
 * product of the order. The tiles come from the formats left by the size and finish filters, one
 * for each border setting found among them. A click stores the setting, picks the matching format,
 * finds or adds its product, makes it current and moves to the next step. If the format has a
 * description, a popup is queued over that next step, and the product stays marked as paused until
 * the popup is answered. The tile style and its registration also serve the date imprint step.
 */
#include "steps/print/CtrlProductChoicePrintBorder.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/products/TirageProduct.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/paging/CtrlProductSizeBase.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A picture on top, then up to three caption lines.
void buildPictureTile(QWidget* root)
{
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(6);
    auto* resize = new QWidget(frame);
    resize->setObjectName(QStringLiteral("layoutresize"));
    auto* resizeLayout = new QVBoxLayout(resize);
    resizeLayout->setContentsMargins(0, 0, 0, 0);
    auto* draw = new TStyledPaintPart(resize);
    // The border and date tiles both look this part up by name in ApplyStyle to attach their
    // painting; without the name they would show no picture.
    draw->setObjectName(QStringLiteral("drawlayout"));
    draw->setAttribute(Qt::WA_TransparentForMouseEvents);
    resizeLayout->addWidget(draw);
    // Only the picture has a stretch factor, so it takes the height the caption lines leave over.
    layout->addWidget(resize, 1);
    for (const char* name : {"text", "description", "pricetext"}) {
        auto* label = new QLabel(frame);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        layout->addWidget(label);
    }
}

} // namespace

// Called from the constructor of each tile type that uses this style; the flag lets only the first
// call register it.
void registerPictureTileStyles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("productpicturetile"), buildPictureTile);
}

void paintBorderExample(QPainter& painter, const QRectF& area, bool border)
{
    const QImage& picture = TProductSizeButton::SamplePicture();
    // A landscape print, 3 : 2, centred.
    QSizeF size(3, 2);
    // Fits the 3 : 2 shape into 92 % of the area. An area of 400 x 300 gives a limit of 368 x 276;
    // the width decides, and the print becomes 368 x about 245.
    size.scale(area.size() * 0.92, Qt::KeepAspectRatio);
    const QRectF print(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                       size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // A soft shadow from three faint layers, shifted down by 3, 2 and 1. They overlap most right
    // below the print and thin out downwards; the white fill that follows covers the rest, so the
    // shadow must be drawn first.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(print.translated(0, i), 2 + i, 2 + i);
    }
    painter.fillRect(print, Qt::white);
    // The border is 6 % of the print width on all four sides, about 22 for a width of 368. The
    // minimum of 4 takes over below a width of about 67, so the border stays visible on small
    // tiles.
    const double margin = border ? std::max(4.0, print.width() * 0.06) : 0;
    const QRectF photo = print.adjusted(margin, margin, -margin, -margin);
    if (!picture.isNull()) {
        // Cuts the largest centred piece with the photo's proportions out of the picture, so it
        // fills the photo area undistorted. For a photo of 300 x 200 and a picture of 900 x 900,
        // the piece is 900 x 600, starting 150 from the top.
        QSizeF source = photo.size();
        source.scale(picture.size(), Qt::KeepAspectRatio);
        painter.drawImage(photo, picture,
                          QRectF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2,
                                 source.width(), source.height()));
    }
    // The thin outline comes last, over the photo, and keeps the edge of the white paper visible
    // on a light background. Without a sample picture, the blank sheet and this line are still
    // drawn.
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(print);
}

TProductBorderButton::TProductBorderButton(bool border, QWidget* parent) : TProductButton(nullptr, parent), fBorder(border)
{
    registerPictureTileStyles();
    SetStyleLookup(QStringLiteral("productpicturetile"));
}

void TProductBorderButton::ApplyStyle()
{
    TProductButton::ApplyStyle();
    // The part exists only once the base class has applied the style, hence the order. The handler
    // reads fBorder at each paint.
    fDrawLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TProductBorderButton.Paint", [&] { paintBorderExample(painter, rect, fBorder); });
        });
}

void TProductBorderButton::FreeStyle()
{
    // Forgets the part before the base class frees the style, so no pointer to it is left behind.
    fDrawLayout = nullptr;
    TProductButton::FreeStyle();
}

// ---- step ---------------------------------------------------------------------

TCtrlProductChoicePrintBorder::TCtrlProductChoicePrintBorder(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 420;
}

void TCtrlProductChoicePrintBorder::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectBorder.Text();
}

void TCtrlProductChoicePrintBorder::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    setPageTitle(ltxtAddWhiteBordersToPrints.Text());
    const std::vector<TTileButton*>& tiles = buttonList();
    if (tiles.empty())
        throw EappBase(QStringLiteral("No choice found"));
    if (tiles.size() != 1)
        return;
    // Once the step is the window's current one, so that hiding it hides this step.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->GuiQueueAddCall(
        [self]() {
            // Tested again because the step may have closed or its tiles changed while the call
            // waited in the queue.
            auto step = std::dynamic_pointer_cast<TCtrlProductChoicePrintBorder>(self.lock());
            if (!step || step->fButtonList.size() != 1)
                return;
            step->buttonBorderClick(static_cast<TProductBorderButton*>(step->fButtonList.front()));
            step->fMain->workflowStepCurrentHide();
        },
        false);
}

void TCtrlProductChoicePrintBorder::buildButtonList()
{
    const TTirageArcList formats = WorkflowDataPrint(fMain)->getPrintProductListWithSizeAndFinishFilter();
    TProductBorderButton* with = nullptr;
    TProductBorderButton* without = nullptr;
    for (Tirage2* format : *formats) {
        // The slot is a reference to one of the two pointers, so the assignment below fills the
        // right one. Only the first format of each kind creates a tile; further ones find the slot
        // taken.
        TProductBorderButton*& slot = format->AvecMarges() ? with : without;
        if (slot == nullptr) {
            const bool border = format->AvecMarges();
            slot = new TProductBorderButton(border, fLayoutContainer);
            slot->hide();
            slot->setObjectName(border ? QStringLiteral("ButtonPrintWithBorder") : QStringLiteral("ButtonPrintWithoutBorder"));
            slot->setDescription(border ? ltxtAddAClassicWhiteBorder.Text() : ltxtPrintsWithoutBorders.Text());
            // Copies the pointer into the handler, since slot refers to a local variable that ends
            // with this method.
            connect(slot, &TFloatingButtonImage::clicked, this, [this, tile = slot] { buttonBorderClick(tile); });
        }
        if (with != nullptr && without != nullptr)
            break;
    }
    // Fixes the order on screen, border first, whatever the order of the formats. If only one kind
    // exists there is a single tile, which OnOpen then applies by itself.
    for (TProductBorderButton* tile : {with, without})
        if (tile != nullptr)
            fButtonList.push_back(tile);
    fGrid.buttonWidth = 400;
    fGrid.buttonHeight = 320;
    if (fMain->QDRdesign() == qdrd_mobile) {
        fGrid.buttonWidthMax = 300;
        fGrid.btnPerRowMax = 2;
    }
}

// Returns the first filtered format whose margins match the border setting in the workflow data,
// or null if none does. The setting must be stored beforehand.
Tirage2* TCtrlProductChoicePrintBorder::chosenFormat() const
{
    auto print = WorkflowDataPrint(fMain);
    const TTirageArcList formats = print->getPrintProductListWithSizeAndFinishFilter();
    for (Tirage2* format : *formats)
        if (format->AvecMarges() == print->getBorder())
            return format;
    return nullptr;
}

void TCtrlProductChoicePrintBorder::buttonBorderClick(TProductBorderButton* button)
{
    auto print = WorkflowDataPrint(fMain);
    // Must come before chosenFormat, which reads the setting back from the workflow data.
    print->setBorder(button->fBorder);
    fPrintProductAdded = false;
    Tirage2* format = chosenFormat();
    if (format == nullptr)
        throw EappBase(QStringLiteral("TCtrlProductChoicePrintBorder: No product found"));
    TPrintOrder* order = fMain->GetOrder();
    // An existing product for this format is reused, so choosing the same format again adds no
    // second one. fPrintProductAdded records which case it was, for readers of PrintProductAdded.
    TTirageProduct* product = order->TirageProductFind(format);
    if (product == nullptr) {
        product = order->TirageProductAdd(format, 1);
        fPrintProductAdded = true;
    }
    // The mark is set before the product becomes current and remains during the step change. It is
    // lifted below when there is no description, otherwise by the popup's confirm or cancel
    // handler.
    print->setCurrentPrintProductMrkPaused(true);
    print->setCurrentPrintProduct(product);
    fMain->orderChanged();

    const bool front = fMain->GetWebSvcFrontPrintActivated() && !product->IsDirectPrint();
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(front ? QStringLiteral("TCtrlProductChoicePrintFront")
                                                           : QStringLiteral("TCtrlSelectImagePrint")),
                          true);

    fPrintProduct = product;
    fFormat = format;
    // Nothing to show means no popup and no answer to wait for, so the pause ends here.
    if (format->Description().isEmpty()) {
        print->setCurrentPrintProductMrkPaused(false);
        fPrintProduct = nullptr;
        return;
    }
    // After the step change, over the next step. The window lets go of this
    // step when it moves on, so the call holds it: the popup opens with it as
    // its opener, which keeps it for the popup's answer.
    std::shared_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->GuiQueueAddCall(
        [self]() {
            auto step = std::dynamic_pointer_cast<TCtrlProductChoicePrintBorder>(self);
            if (!step || step->fFormat == nullptr)
                return;
            IMainFrame* main = step->fMain;
            const Tarif2* price = WorkflowDataPrint(main)->getMinimumPrice(step->fFormat);
            QString priceTxt;
            if (price != nullptr) {
                // The price text follows the kind of tariff: packs are written as a number of
                // packs, both euro kinds as an amount. With an undefined kind or no price at all,
                // the text stays empty.
                switch (price->TypeDeTarif()) {
                case ServiceEnums::Tarif_TypeTarif::Packs:
                    priceTxt = main->pricePackToStr(price->CoutEnPacks(), true);
                    break;
                case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
                case ServiceEnums::Tarif_TypeTarif::EurosCB:
                    priceTxt = main->priceToStr(true, Currency::fromDouble(price->CoutEnPrix()));
                    break;
                case ServiceEnums::Tarif_TypeTarif::Undef:
                    break;
                }
            }
            // No tile is passed along, which is why the title and description methods below ignore
            // their button and answer from fFormat.
            TCtrlPopupProductInfo::Open(std::dynamic_pointer_cast<IProductInfoPopup>(step), nullptr, priceTxt);
        },
        false);
}

QString TCtrlProductChoicePrintBorder::choiceButtonTitle(TTileButton*)
{
    return fFormat != nullptr ? fMain->printFmtSizeLabel(fFormat, nullptr, plm_full) : QString();
}

QString TCtrlProductChoicePrintBorder::choiceButtonDescription(TTileButton*)
{
    return fFormat != nullptr ? fFormat->Description() : QString();
}

// Confirming only lifts the pause; the product was already made current by the click.
void TCtrlProductChoicePrintBorder::executeChoiceButtonClick(TTileButton*, bool)
{
    WorkflowDataPrint(fMain)->setCurrentPrintProductMrkPaused(false);
}

void TCtrlProductChoicePrintBorder::cancelChoiceButtonClick(bool)
{
    auto print = WorkflowDataPrint(fMain);
    // The current product is cleared while still marked as paused; only then is the mark lifted
    // and the workflow taken back a step.
    print->setCurrentPrintProduct(nullptr);
    print->setCurrentPrintProductMrkPaused(false);
    fMain->goWorkflowPrevious(true);
}
