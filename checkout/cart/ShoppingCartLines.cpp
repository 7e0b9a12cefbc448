/*
 * Shows the cart's rows and its cross-selling panel, and writes the customer's changes into the
 * order. TShoppingCartLineBase holds the widgets, copy count, tap detection and preview painting
 * common to product rows; its subclasses supply the texts, the pictures and their aspect. A change
 * is stored in the product first and announced afterwards, while deleting a product or reopening
 * it is left to the cart through IProductNotif. Option rows and tiles work the same way through
 * IOptionNotif. Previews load in the background: painting skips a picture that is not ready, and
 * OnOrderBitmapLoaded asks for another paint.
 */
#include "checkout/cart/ShoppingCartLines.h"

#include "checkout/CheckoutForm.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/lists/ArcList.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Tirage2.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "platform/gui/GlyphIcon.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace checkoutform;

namespace {

// The preview strip of a line: painted by its line.
class TCartPreview : public QWidget {
public:
    TCartPreview(TShoppingCartLineBase* line, QWidget* parent) : QWidget(parent), fLine(line) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The line knows which pictures to draw, so this widget merely offers its area, in its own
        // coordinates.
        fLine->layoutPreviewPaint(painter, QRectF(rect()));
    }

private:
    // This widget sits inside the line, which therefore exists for as long as there is something
    // to paint.
    TShoppingCartLineBase* fLine;
};

// A description that fits any width: the text is cut with an ellipsis
// rather than widening the line past a narrow window; the whole text is the
// tooltip when it is cut.
class TCartDescription : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return QSize(0, QLabel::sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        // elidedText returns the text unchanged when it fits, so the comparison below tells
        // whether it was cut. Doing this at each paint keeps the tooltip right after a resize.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        setToolTip(shown == text() ? QString() : text());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(alignment()), shown);
    }
};

// These buttons carry a symbol and no words, so the tip is the one place for an explanation; an
// empty tip shows none.
QPushButton* glyphButton(QWidget* parent, const QString& name, ushort glyph, const QString& tip)
{
    QPushButton* b = button(parent, name, QString(), QStringLiteral("CartGlyphBtn"));
    platform::setGlyphIcon(b, QChar(glyph), 22);
    b->setToolTip(tip);
    b->setFixedSize(36, 36);
    return b;
}

} // namespace

// ---- TShoppingCartLineBase -------------------------------------------------------------

TShoppingCartLineBase::TShoppingCartLineBase(IMainFrame* main, TProduct* product, IProductNotif* notif,
                                             QWidget* parent, const QString& style, bool mobile)
    : QFrame(parent), fMain(main), fProduct(product), fProductNotif(notif), fMobile(mobile)
{
    setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(this, style);
    // columnHeightUpdate in the cart calculates with the same two heights, held there as
    // LineHeight and LineHeightMobile; change them together.
    setFixedHeight(mobile ? 102 : 111);

    fLayoutProduct = widget(this, QStringLiteral("layoutproduct"));
    fTextDescription = new TCartDescription(fLayoutProduct);
    fTextDescription->setObjectName(QStringLiteral("textdescription"));
    fTextDescription->setTextFormat(Qt::PlainText);
    fTextDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With its width ignored the description takes whatever room is left over, and its paintEvent
    // cuts the text to that.
    fTextDescription->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    platform::setStyleLookup(fTextDescription, QStringLiteral("CartLineText"));
    // Two different roles: the line does the painting, while fLayoutProduct is the parent in the
    // widget tree.
    fLayoutPreview = new TCartPreview(this, fLayoutProduct);
    fLayoutPreview->setObjectName(QStringLiteral("layoutpreview"));
    fLayoutPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fLayoutControls = widget(this, QStringLiteral("layoutcontrols"));
    // An empty slot in front of the copy controls. The print line fills it with its extra-set
    // buttons; the other product lines leave it empty.
    fExtraControls = widget(fLayoutControls, QStringLiteral("layoutextracontrols"));
    fButtonCopieSub = glyphButton(fLayoutControls, QStringLiteral("buttoncopiesub"), 0xe15b, QString());
    fEditCopyCount = edit(fLayoutControls, QStringLiteral("editcopiecount"));
    fEditCopyCount->setAlignment(Qt::AlignCenter);
    fEditCopyCount->setFixedWidth(mobile ? 46 : 60);
    fButtonCopieAdd = glyphButton(fLayoutControls, QStringLiteral("buttoncopieadd"), 0xe145, QString());
    fTextTotalPrice = label(fLayoutControls, QStringLiteral("texttotalprice"), QString(), QStringLiteral("CartLinePrice"));
    fTextTotalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fTextTotalPrice->setMinimumWidth(mobile ? 64 : 110);
    fButtonDelete = glyphButton(this, QStringLiteral("buttondelete"), 0xe872, QString());

    auto* controls = new QHBoxLayout(fLayoutControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(mobile ? 4 : 8);
    controls->addWidget(fExtraControls);
    controls->addWidget(fButtonCopieSub);
    controls->addWidget(fEditCopyCount);
    controls->addWidget(fButtonCopieAdd);
    controls->addWidget(fTextTotalPrice);
    auto* productColumn = new QVBoxLayout(fLayoutProduct);
    productColumn->setContentsMargins(0, 0, 0, 0);
    productColumn->setSpacing(6);
    if (mobile) {
        // Description and delete on top, the preview and the copies below.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 6, 6);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        // On mobile the description moves out of fLayoutProduct, because a layout of the line
        // makes the line its parent. fLayoutProduct then holds just the preview.
        top->addWidget(fTextDescription, 1);
        top->addWidget(fButtonDelete);
        column->addLayout(top);
        auto* bottom = new QHBoxLayout;
        productColumn->addWidget(fLayoutPreview, 1);
        bottom->addWidget(fLayoutProduct, 1);
        bottom->addWidget(fLayoutControls);
        column->addLayout(bottom, 1);
    } else {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(16);
        productColumn->addWidget(fTextDescription);
        productColumn->addWidget(fLayoutPreview, 1);
        row->addWidget(fLayoutProduct, 1);
        row->addWidget(fLayoutControls);
        row->addWidget(fButtonDelete);
    }
    fTextDescription->setCursor(Qt::PointingHandCursor);
    fLayoutPreview->setCursor(Qt::PointingHandCursor);
    // The line watches both widgets, so a tap on the text and one on the pictures go through the
    // same eventFilter.
    fTextDescription->installEventFilter(this);
    fLayoutPreview->installEventFilter(this);

    // setCopyCount raises EUser beyond the limits, and an exception must not travel through Qt's
    // signal delivery, so the handlers run inside guarded.
    connect(fButtonCopieAdd, &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartLineBase.ButtonCopieAddClick", [this]() { setCopyCount(getCopyCount() + 1); }); });
    connect(fButtonCopieSub, &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartLineBase.ButtonCopieSubClick", [this]() { setCopyCount(getCopyCount() - 1); }); });
    connect(fButtonDelete, &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartLineBase.ButtonDeleteClick", [this]() { fProductNotif->askProductDel(this); }); });
    // textEdited reports the customer's typing and not setText, so writing the count back into the
    // field does not start another change.
    connect(fEditCopyCount, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded("TShoppingCartLineBase.editCopyCountChange", [this, text]() { editCopyCountEdited(text); });
    });
    // When the field is left, the product's stored quantity replaces whatever invalid text was
    // still standing there.
    connect(fEditCopyCount, &QLineEdit::editingFinished, this,
            [this]() { guarded("TShoppingCartLineBase.editCopyCountChangeTracking", [this]() { editCopyCountUpdate(); }); });
}

// layoutPreviewPaint names this line to the bitmap cache as the user of its bitmaps, so the cache
// has to be told before the line is gone. An exception is traced here because one that leaves a
// destructor ends the program.
TShoppingCartLineBase::~TShoppingCartLineBase()
{
    try {
        if (fMain)
            fMain->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TShoppingCartLineBase.Destroy"), &e);
    }
}

// The product holds the one copy count; the line keeps none of its own, so the field and the
// buttons are set from here.
int TShoppingCartLineBase::getCopyCount() const
{
    return fProduct->Quantity();
}

QString TShoppingCartLineBase::CopyCountToStr() const
{
    return QString::number(getCopyCount());
}

// Accepts 0 to CartCopyCountMax, both included, and raises EUser outside that range before
// anything is changed. 0 is a valid request that leads to the question about deleting.
void TShoppingCartLineBase::setCopyCount(int count)
{
    if (count < 0)
        throw EUser(ltxtMinimumValueIs.Text({0.0}));
    if (count > CartCopyCountMax)
        throw EUser(ltxtMaximumValueIs.Text({double(CartCopyCountMax)}));
    // An unchanged count ends here, so no change of the order is announced for it.
    if (count == fProduct->Quantity())
        return;
    // The product is changed first, because the field, the price and the order's total are all
    // read from it.
    fProduct->SetQuantity(count);
    editCopyCountUpdate();
    fMain->orderChanged();
    refreshLine();
    // The question comes last and with the 0 already stored. With one copy, the minus button
    // stores 0 and asks: yes deletes the product, no makes the cart set the quantity back to 1.
    if (count <= 0)
        fProductNotif->askProductDel(this);
}

void TShoppingCartLineBase::editCopyCountEdited(const QString& text)
{
    bool ok = false;
    // Runs at each keystroke, so typing 12 into an empty field first applies 1 and then 12. An
    // emptied field gives no number and leaves the quantity as it was.
    const int count = text.trimmed().toInt(&ok);
    try {
        if (!ok)
            throw EUser(ltxtMinimumValueIs.Text({0.0}));
        // A new count makes editCopyCountUpdate rewrite the field, so 007 turns into 7.
        setCopyCount(count);
        fEditCopyCount->setToolTip(QString());
        // Needed although editCopyCountUpdate does the same: when invalid text is corrected back
        // to the stored number, setCopyCount returns early and the mark would stay.
        platform::setStyleLookup(fEditCopyCount, QStringLiteral("editFieldStyle"));
    } catch (const EappBase& e) {
        // Not a number or out of range: the field says so and keeps the text
        // until it is left.
        fEditCopyCount->setToolTip(ok ? e.Message() : QString());
        platform::setStyleLookup(fEditCopyCount, QStringLiteral("editFieldRequiredStyle"));
    }
}

void TShoppingCartLineBase::editCopyCountUpdate()
{
    // The text written here comes from the product, so the field's signals stay silent while it is
    // set.
    const QSignalBlocker block(fEditCopyCount);
    fEditCopyCount->setText(CopyCountToStr());
    platform::setStyleLookup(fEditCopyCount, QStringLiteral("editFieldStyle"));
    fEditCopyCount->setToolTip(QString());
    // The buttons stop at the limits that setCopyCount enforces. Minus stays enabled at 1, because
    // going down to 0 is a way to ask for the deletion.
    fButtonCopieAdd->setEnabled(getCopyCount() < CartCopyCountMax);
    fButtonCopieSub->setEnabled(getCopyCount() > 0);
}

// Serves the lines of designed products. The print line needs the price object for its number of
// prints as well and writes the price itself.
void TShoppingCartLineBase::setPriceText()
{
    fTextTotalPrice->setText(fMain->priceToStr(fProduct->GetPrice(), true));
}

bool TShoppingCartLineBase::eventFilter(QObject* watched, QEvent* event)
{
    // A tap reopens the product; a press that travelled further scrolls.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        fPressed = true;
        // The way is measured afresh for each press, starting from the point where it began.
        fClickOffset = 0;
        fLastClick = static_cast<QMouseEvent*>(event)->globalPosition();
        break;
    }
    case QEvent::MouseMove: {
        if (!fPressed)
            break;
        const QPointF p = static_cast<QMouseEvent*>(event)->globalPosition();
        // Adds up the path and not the distance from the start: 10 to the right and 10 back count
        // as 20, although the pointer is where it began. Once the limit is passed the press stays
        // a scroll, wherever it ends.
        if (fClickOffset <= CartTapDistanceMax)
            fClickOffset += std::hypot(p.x() - fLastClick.x(), p.y() - fLastClick.y());
        fLastClick = p;
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A release without a press seen here, for example one that began elsewhere, is no tap.
        if (!fPressed)
            break;
        // Cleared before the cart is asked, because the line must not be touched after that call.
        fPressed = false;
        if (fClickOffset <= CartTapDistanceMax) {
            // The cart rebuilds its lines when the step changes: the line
            // is not touched after the question.
            guarded("TShoppingCartLineBase.tap", [this]() { fProductNotif->askProductTransfert(this); });
            // The event ends here, so the watched widget does not handle the release after the
            // step may have changed.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// Whichever bitmap arrived, the whole strip is painted again and asks the cache for its pictures
// once more.
void TShoppingCartLineBase::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    if (fLayoutPreview)
        fLayoutPreview->update();
}

void TShoppingCartLineBase::layoutPreviewPaint(QPainter& canvas, const QRectF& rect)
{
    // Opens the use of the cache for this paint; the matching call at the end has to be reached on
    // every path, which the catch below takes care of.
    fMain->BitmapCacheCtrlStartUse(this);
    canvas.save();
    try {
        const QList<TImageSource*> sources = previewSources();
        // An aspect of zero or less cannot give a cell a width, so 1.5 takes its place.
        const double aspect = previewAspect() > 0 ? previewAspect() : 1.5;
        const double h = rect.height();
        const double w = std::max(1.0, std::floor(h * aspect));
        // n cells need n * w + (n - 1) * 10, which gives this quotient. At a height of 60 and an
        // aspect of 1.5 a cell is 90 wide; a strip of 400 then holds 410 / 100 = 4 cells, using
        // 390. A strip narrower than one cell shows no picture.
        const int fit = int((rect.width() + 10) / (w + 10));
        // There may be no data source, in which case the bitmaps are asked for without a task
        // queue.
        IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
        TThreadTaskQueueBase* queue = source ? source->getBitmapTaskQueue() : nullptr;
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < std::min(fit, int(sources.size())); ++i) {
            const QRectF cell(rect.left() + i * (w + 10), rect.top(), w, h);
            // The grey cell is drawn before the bitmap is asked for, so it stands as a placeholder
            // when the loop moves on without a picture.
            canvas.fillRect(cell, QColor(0xEE, 0xEE, 0xEE));
            std::shared_ptr<IOrderBitmap> bmp = fMain->BitmapCache(sources[i], int(w), int(h), obm_sizeMax);
            // The line passes itself along, as it does for the cache's other calls. A picture that
            // is not ready is skipped, and the paint does not wait for it.
            if (!bmp || !bmp->IsBitmapLoaded(queue, this, false))
                continue;
            std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
            if (!bitmap || !bitmap->Data())
                continue;
            const QImage& image = bitmap->Data()->Image();
            // The picture is fitted without distortion and centred: a square one in a cell of 90
            // by 60 becomes 60 by 60, with 15 of grey left and right.
            QSizeF size = QSizeF(image.size()).scaled(cell.size(), Qt::KeepAspectRatio);
            const QRectF target(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2,
                                size.width(), size.height());
            canvas.drawImage(target, image);
        }
    } catch (const std::exception& e) {
        // An exception is traced and goes no further, so the painter's state is restored and the
        // use of the cache is closed after a failure too.
        errorTrace(QStringLiteral("TShoppingCartLineBase.fmxLayoutPreviewPaint"), &e);
    }
    canvas.restore();
    fMain->BitmapCacheCtrlEndUse(this, false);
}

// ---- print line -----------------------------------------------------------------------

TShoppingCartLinePrint::TShoppingCartLinePrint(IMainFrame* main, TTirageProduct* product, IProductNotif* notif,
                                               QWidget* parent, bool mobile)
    : TShoppingCartLineBase(main, product, notif, parent,
                            mobile ? QStringLiteral("shoppingcartlineprintmobile") : QStringLiteral("shoppingcartlineprint"),
                            mobile),
      fPrintProduct(product)
{
    auto* column = new QVBoxLayout(fExtraControls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The mobile row has no room for the two texts, so they become the tips of symbol buttons
    // placed side by side.
    if (mobile) {
        fButtonAddExtraSet = glyphButton(fExtraControls, QStringLiteral("buttonextraset"), 0xe02e,
                                         ltxtAddAnExtraSetOfPrints.Text());
        fButtonRemoveExtraSet = glyphButton(fExtraControls, QStringLiteral("buttonremoveextraset"), 0xe14c,
                                            ltxtRemoveExtraSet.Text());
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(fButtonAddExtraSet);
        row->addWidget(fButtonRemoveExtraSet);
        column->addLayout(row);
    } else {
        fButtonAddExtraSet = button(fExtraControls, QStringLiteral("buttonextraset"), ltxtAddAnExtraSetOfPrints.Text(),
                                    QStringLiteral("CartLinkBtn"));
        fButtonRemoveExtraSet = button(fExtraControls, QStringLiteral("buttonremoveextraset"),
                                       ltxtRemoveExtraSet.Text(), QStringLiteral("CartLinkBtn"));
        column->addWidget(fButtonAddExtraSet);
        column->addWidget(fButtonRemoveExtraSet);
    }
    // There is no extra set to take back yet; refreshLine shows the button once a print has been
    // raised.
    fButtonRemoveExtraSet->hide();
    // A print product's own copy count is neither priced nor sent to the lab:
    // the quantities live on each picture's print. Offering copies here would
    // show the customer sets that are never made, so a print line offers the
    // extra set instead.
    fButtonCopieAdd->hide();
    fButtonCopieSub->hide();
    fEditCopyCount->hide();
    connect(fButtonAddExtraSet, &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartLinePrint.ButtonAddExtraSetClick", [this]() { ButtonAddExtraSetClick(); }); });
    connect(fButtonRemoveExtraSet, &QPushButton::clicked, this, [this]() {
        guarded("TShoppingCartLinePrint.ButtonRemoveExtraSetClick", [this]() { ButtonRemoveExtraSetClick(); });
    });
    // The first fill happens here because, during the base constructor, a virtual call would not
    // reach this class's refreshLine.
    refreshLine();
    editCopyCountUpdate();
}

void TShoppingCartLinePrint::refreshLine()
{
    // The number of prints and the amount come from one price object, so the text and the price
    // describe the same calculation.
    const TProductPrice price = fPrintProduct->GetPrice();
    fTextDescription->setText(ltxtSNPrints.Text({fPrintProduct->ProductCartLabel(), price.qty}));
    fTextTotalPrice->setText(fMain->priceToStr(price, true));
    // The button follows fExtraSetCount, which both extra-set methods change before they call
    // this.
    fButtonRemoveExtraSet->setVisible(fExtraSetCount > 0);
    fLayoutPreview->update();
}

void TShoppingCartLinePrint::ButtonAddExtraSetClick()
{
    // Raises each print of this product by one, across all selected pictures, and records what was
    // raised as one set. Prints at 1, 3 and the maximum become 2, 4 and unchanged: the set has two
    // entries and fExtraSetCount grows by 2, since it counts raised prints and not sets.
    QList<TRaisedPrint> raised;
    if (TPrintOrder* order = fMain->GetOrder())
        for (TImageTirageGroupData* group : order->ImagesSelectionneesTirage())
            for (const TImageTirageArcList prints = group->TiragesFindByProd(fPrintProduct);
                 TImageTirageData* print : *prints)
                if (print->Quantity() < CartCopyCountMax) {
                    print->SetQuantity(print->Quantity() + 1);
                    // The quantity after the raise is kept so that removing the set can tell
                    // whether the print was changed since. The QPointer turns null if the print is
                    // deleted in the meantime.
                    raised << TRaisedPrint{QPointer<TImageTirageData>(print), print->Quantity()};
                    ++fExtraSetCount;
                }
    // With no print raised nothing is recorded, so a recorded set contains at least one print.
    if (!raised.isEmpty())
        fExtraSets << raised;
    refreshLine();
    // The change is announced once, after the whole set has been raised.
    fProductNotif->askOrderChanged();
}

void TShoppingCartLinePrint::ButtonRemoveExtraSetClick()
{
    if (fExtraSetCount <= 0 || fExtraSets.isEmpty())
        return;
    // The last set added is the first one taken back. A print raised from 1 to 2 and then to 3 is
    // recorded with 3 on top, so the first removal brings it to 2 and the next to 1.
    const QList<TRaisedPrint> raised = fExtraSets.takeLast();
    for (const TRaisedPrint& raise : raised) {
        // Lowered for skipped prints too, so that the count returns to 0 with the last set and the
        // button disappears.
        fExtraSetCount = std::max(0, fExtraSetCount - 1);
        // A print is lowered only if it still exists and still has the quantity the raise gave it.
        // One raised to 4 and set to 6 afterwards keeps its 6, and the last condition prevents a
        // print from being lowered to 0.
        if (raise.print && raise.print->Quantity() == raise.quantity && raise.quantity > 1)
            raise.print->SetQuantity(raise.quantity - 1);
    }
    refreshLine();
    fProductNotif->askOrderChanged();
}

QList<TImageSource*> TShoppingCartLinePrint::previewSources()
{
    QList<TImageSource*> sources;
    // The list is held while it is walked.
    const auto prints = fPrintProduct->ImgsDataList();
    // One picture per print whatever its quantity, so an extra set does not lengthen the strip.
    for (TImageTirageData* print : *prints)
        sources << print;
    return sources;
}

double TShoppingCartLinePrint::previewAspect()
{
    const Tirage2* format = fPrintProduct->Tirage();
    if (!format || format->Largeur() <= 0 || format->Longueur() <= 0)
        return 1.5;
    // The longer side over the shorter one, so the cells are never upright: a format of 10 by 15
    // gives 1.5 whichever way round its sides are stored. Pictures of another shape are fitted
    // into the cell when painted.
    return double(std::max(format->Largeur(), format->Longueur())) / std::min(format->Largeur(), format->Longueur());
}

// ---- designed products ---------------------------------------------------------------

void TShoppingCartLineDesigned::refreshLine()
{
    fTextDescription->setText(fProduct->ProductCartLabel());
    setPriceText();
    // The cart refreshes its lines after a change made elsewhere as well, so the copy field is
    // rewritten from the product along with the price.
    editCopyCountUpdate();
    fLayoutPreview->update();
}

QList<TImageSource*> TShoppingCartLineDesigned::previewSources()
{
    QList<TImageSource*> sources;
    // The list is held in a local while its pages are walked; the pages serve directly as image
    // sources, in the list's order.
    const TCustomizedPageArcList pages = fProduct->GetPagesList();
    for (TCustomizedPageBase* page : *pages)
        sources << page;
    return sources;
}

double TShoppingCartLineDesigned::previewAspect()
{
    // The first page sets the shape of all cells, and pages of another shape are fitted into them:
    // 200 by 100 gives cells twice as wide as high. Without pages, or with a height of 0, the
    // cells are square; a width of 0 would give 0, which layoutPreviewPaint replaces by 1.5.
    TCustomizedPageArcList pages = fProduct->GetPagesList();
    if (pages->Count() == 0)
        return 1;
    TCustomizedPageBase* first = pages->GetItem(0);
    return first->PageHeight() > 0 ? double(first->PageWidth()) / first->PageHeight() : 1;
}

TShoppingCartLineCalendar::TShoppingCartLineCalendar(IMainFrame* main, TTemplateProduct* product,
                                                     IProductNotif* notif, QWidget* parent, bool mobile)
    : TShoppingCartLineDesigned(main, product, notif, parent,
                                product->IsCalendarMonthly()
                                    ? (mobile ? QStringLiteral("shoppingcartlinecalendarmonthlymobile")
                                              : QStringLiteral("shoppingcartlinecalendarmonthly"))
                                    : (mobile ? QStringLiteral("shoppingcartlinecalendarannualmobile")
                                              : QStringLiteral("shoppingcartlinecalendarannual")),
                                mobile),
      fCalendarProduct(product)
{
    // As in the print line, the first fill waits until the object has reached a class that
    // implements refreshLine.
    refreshLine();
}

TShoppingCartLineAlbum::TShoppingCartLineAlbum(IMainFrame* main, TAlbumProduct* product, IProductNotif* notif,
                                               QWidget* parent, bool mobile)
    : TShoppingCartLineDesigned(main, product, notif, parent,
                                mobile ? QStringLiteral("shoppingcartlinealbummobile") : QStringLiteral("shoppingcartlinealbum"),
                                mobile),
      fAlbumProduct(product)
{
    refreshLine();
}

TShoppingCartLineCard::TShoppingCartLineCard(IMainFrame* main, TTemplateProduct* product, IProductNotif* notif,
                                             QWidget* parent, bool mobile)
    : TShoppingCartLineDesigned(main, product, notif, parent,
                                mobile ? QStringLiteral("shoppingcartlinecardmobile") : QStringLiteral("shoppingcartlinecard"),
                                mobile),
      fCardProduct(product)
{
    // Cards and designer prints share this line class; the cart tells them apart by the product's
    // TplType when it reopens one.
    refreshLine();
}

// ---- option line ------------------------------------------------------------------------

TShoppingCartOptionLine::TShoppingCartOptionLine(IMainFrame* main, IOptionNotif* notif, TShoppingCartOptions option,
                                                 QWidget* parent)
    : QFrame(parent), fMain(main), fOptionNotif(notif), fOption(option)
{
    setAttribute(Qt::WA_StyledBackground);
    // Any option other than sco_cd is presented as the index. refreshOption raises EToDo for
    // further options before it would create a line for them.
    platform::setStyleLookup(this, option == sco_cd ? QStringLiteral("shoppingcartlinecd")
                                                    : QStringLiteral("shoppingcartlineindex"));
    setObjectName(option == sco_cd ? QStringLiteral("ShoppingCartOptionCd") : QStringLiteral("ShoppingCartOptionIndex"));
    // The cart's OptionHeight repeats this value for the height of the column; change them
    // together.
    setFixedHeight(46);
    fLabelDescription = label(this, QStringLiteral("labeldescription"),
                              option == sco_cd ? ltxtOptionCD.Text() : ltxtOptionIndex.Text(), QStringLiteral("CartLineText"));
    // Empty until setTotalPrice is called, which refreshOption does right after it has created the
    // line.
    fTextTotalPrice = label(this, QStringLiteral("texttotalprice"), QString(), QStringLiteral("CartLinePrice"));
    fTextTotalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fButtonDelete = glyphButton(this, QStringLiteral("buttondelete"), 0xe872, QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(16);
    row->addWidget(fLabelDescription, 1);
    row->addWidget(fTextTotalPrice);
    row->addWidget(fButtonDelete);
    connect(fButtonDelete, &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartOptionLine.ButtonDeleteClick", [this]() { ButtonDeleteClick(); }); });
}

// A queued refresh would call back into the cart. Cancelling it here keeps it from running after
// the line, and possibly the cart step, has gone.
TShoppingCartOptionLine::~TShoppingCartOptionLine()
{
    if (fRefreshTask)
        fRefreshTask->CancelAsk(false);
}

void TShoppingCartOptionLine::setTotalPrice(Currency price)
{
    fTotalPrice = price;
    fTextTotalPrice->setText(fMain->priceToStr(true, price));
}

void TShoppingCartOptionLine::ButtonDeleteClick()
{
    // The choice is cleared at once, while the visible change waits for the queue. The later
    // refreshOption then finds the option unwanted and swaps the line for the tile.
    if (TPrintOrder* order = fMain->GetOrder()) {
        if (fOption == sco_cd)
            order->SetCdWanted(false);
        else
            order->SetIndexWanted(false);
    }
    // A second click before the refresh has run replaces the waiting call, so the refresh is not
    // queued twice.
    if (fRefreshTask)
        fRefreshTask->CancelAsk(false);
    // The refresh frees this line: it runs after the click has ended.
    IMainFrame* main = fMain;
    // The call gets copies instead of this, because it removes the line during its own run.
    IOptionNotif* notif = fOptionNotif;
    const TShoppingCartOptions option = fOption;
    fRefreshTask = fMain->GuiQueueAddCall(
        [main, notif, option]() {
            main->orderChanged();
            notif->refreshOption(option);
        },
        false);
}

// ---- cross-selling -------------------------------------------------------------------

namespace {

// Describes the tile of one product family: the object names of its parts, its picture, its text
// and the family whose visibility and workflow it follows. The text is held by pointer and read
// when the tile is built.
struct TFamilyTile {
    const char* layout;
    const char* img;
    const char* label;
    const char* button;
    const char* price;
    const char* picture;
    TLangText* text;
    TProductVisibilityType visibility;
};

// The order here is the order on the screen, and a row's index is what productClick receives. The
// layout names are also the keys of fTiles, next to layoutcd and layoutindex, so they have to be
// unique.
const TFamilyTile FamilyTiles[] = {
    {"layoutprint", "layoutprintimg", "labelprintdesc", "buttonprint", "textprintprice", ":/res/home_prints", &ltxtPrint,
     pvt_print},
    {"layoutalbum", "layoutalbumimg", "labelalbumdesc", "buttonalbum", "textalbumprice", ":/res/home_photobooks",
     &ltxtAlbum, pvt_book},
    {"layoutcalendar", "layoutcalendarimg", "labelcalendardesc", "buttoncalendar", "textcalendarprice",
     ":/res/home_calendars", &ltxtCalendar, pvt_calendar},
    {"layoutcard", "layoutcardimg", "labelcarddesc", "buttoncard", "textcardprice", ":/res/home_cards", &ltxtCard,
     pvt_card},
    {"layoutdesignerprint", "layoutdesignerprintimg", "labeldesignerprintdesc", "buttondesignerprint",
     "textdesignerprintprice", ":/res/home_designer_prints", &ltxtDesignerPrint, pvt_photoprod},
};

// A picture drawn centred and fitted into its layout.
class TTilePicture : public QWidget {
public:
    TTilePicture(const QString& resource, QWidget* parent) : QWidget(parent), fPicture(resource) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (fPicture.isNull()) {
            // The index print has no picture of its own: a sheet of small prints.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xDD, 0xDD, 0xDD));
            // Four columns and three rows on a grid of fifths and quarters. In an area of 100 by
            // 80 the grid step is 20 both ways: the prints start at 12, 32, 52 and 72 and are 16
            // wide, which leaves 12 free on either side.
            const double cw = width() / 5.0, ch = height() / 4.0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    painter.drawRect(QRectF(cw * (c + 0.6), ch * (r + 0.5), cw * 0.8, ch * 0.8));
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF size = QSizeF(fPicture.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()),
                           fPicture, QRectF(fPicture.rect()));
    }

private:
    QPixmap fPicture;
};

} // namespace

TShoppingCartCrossSelling::TShoppingCartCrossSelling(IMainFrame* main, IOptionNotif* notif, QWidget* parent)
    : QFrame(parent), fMain(main), fOptionNotif(notif)
{
    setObjectName(QStringLiteral("ShoppingCartCrossSelling"));
    setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(this, QStringLiteral("crossselling"));
    fLayoutCentered = widget(this, QStringLiteral("layoutCentered"));
    auto* row = new QHBoxLayout(fLayoutCentered);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The tiles are built for all families, visible or not; refreshTiles decides afterwards which
    // ones show.
    for (int i = 0; i < int(std::size(FamilyTiles)); ++i) {
        const TFamilyTile& f = FamilyTiles[i];
        QWidget* tile = newTile(f.layout, f.img, f.label, f.button, f.price, QString::fromLatin1(f.picture), f.text->Text());
        row->addWidget(tile);
        // The handler captures the index by value, since the loop variable is gone when the click
        // comes.
        connect(tile->findChild<QPushButton*>(QLatin1String(f.button)), &QPushButton::clicked, this,
                [this, i]() { guarded("TShoppingCartCrossSelling.productClick", [this, i]() { productClick(i); }); });
    }
    // The CD passes no picture name and gets a symbol. The index passes a name but no picture, so
    // TTilePicture draws its sheet of small prints.
    QWidget* cd = newTile("layoutcd", nullptr, "labelcddesc", "buttoncd", "textcdprice", QString(), ltxtCD.Text());
    QWidget* index = newTile("layoutindex", "layoutindeximg", "labelindexdesc", "buttonindex", "textindexprice",
                             QString(), ltxtIndex.Text());
    row->addWidget(cd);
    row->addWidget(index);
    connect(cd->findChild<QPushButton*>(QStringLiteral("buttoncd")), &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartCrossSelling.cdClick", [this]() { optionClick(sco_cd); }); });
    connect(index->findChild<QPushButton*>(QStringLiteral("buttonindex")), &QPushButton::clicked, this,
            [this]() { guarded("TShoppingCartCrossSelling.indexClick", [this]() { optionClick(sco_index); }); });
    // The options stay hidden until the cart's refreshOption has found out whether they can be
    // offered.
    cd->hide();
    index->hide();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addStretch(1);
    outer->addWidget(fLayoutCentered);
    outer->addStretch(1);
    // Called last, because it lays the tiles out and needs every one of them in fTiles.
    refreshTiles();
}

QWidget* TShoppingCartCrossSelling::newTile(const char* layout, const char* img, const char* labelName,
                                            const char* buttonName, const char* price, const QString& picture,
                                            const QString& text)
{
    QWidget* tile = widget(fLayoutCentered, QLatin1String(layout), QStringLiteral("CrossSellingTile"));
    // The full size of a tile. relayout starts from the same 140 by 150 and only makes tiles
    // smaller, so the numbers there have to agree.
    tile->setFixedSize(140, 150);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    if (img != nullptr) {
        auto* pictureBox = new TTilePicture(picture, tile);
        pictureBox->setObjectName(QLatin1String(img));
        column->addWidget(pictureBox, 1);
    } else {
        QLabel* glyph = label(tile, QString(), QString(QChar(0xe019)), QStringLiteral("CrossSellingGlyph"));
        glyph->setAlignment(Qt::AlignCenter);
        column->addWidget(glyph, 1);
    }
    QLabel* description = label(tile, QLatin1String(labelName), text, QStringLiteral("CrossSellingText"));
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    QLabel* priceText = label(tile, QLatin1String(price), QString(), QStringLiteral("CrossSellingPrice"));
    priceText->setAlignment(Qt::AlignCenter);
    column->addWidget(priceText);
    QPushButton* add = button(tile, QLatin1String(buttonName), ltxtAddToOrder.Text(), QStringLiteral("CrossSellingBtn"));
    column->addWidget(add);
    // Registered under its layout name, through which refreshTiles and setOptionTile find it and
    // by which relayout includes it.
    fTiles.insert(QLatin1String(layout), tile);
    return tile;
}

QWidget* TShoppingCartCrossSelling::tile(const QString& name) const
{
    return fTiles.value(name);
}

// Covers the product families; the CD and index tiles belong to setOptionTile.
void TShoppingCartCrossSelling::refreshTiles()
{
    for (const TFamilyTile& f : FamilyTiles) {
        QWidget* tile = fTiles.value(QLatin1String(f.layout));
        const bool visible = fMain->getProductVisibility(f.visibility) == pvm_visible;
        tile->setVisible(visible);
        // No price is worked out for a hidden family.
        if (!visible)
            continue;
        // Empty before the price is asked for, so an exception leaves the label blank and replaces
        // a price shown earlier.
        QString text;
        try {
            TProductPrice from;
            switch (f.visibility) {
            case pvt_print:
                WorkflowDataPrint(fMain)->getMinPrice(from);
                break;
            case pvt_book:
                WorkflowDataAlbum(fMain)->getMinPrice(from);
                break;
            case pvt_calendar:
                WorkflowDataCalendar(fMain)->getMinPrice(from);
                break;
            // Cards and designer prints both take their price from the card workflow's data.
            default:
                WorkflowDataCard(fMain)->getMinPrice(from);
                break;
            }
            text = ltxtFrom.Text({fMain->priceToStr(from, true)});
        } catch (const std::exception& e) {
            // A family without a price shows no price, never a wrong one.
            debugTrace(QStringLiteral("TShoppingCartCrossSelling.refreshTiles"), &e);
        }
        tile->findChild<QLabel*>(QLatin1String(f.price))->setText(text);
    }
    // The number of visible tiles may have changed, and their size depends on it.
    relayout();
}

void TShoppingCartCrossSelling::setOptionTile(TShoppingCartOptions option, bool shown, const QString& priceText)
{
    QWidget* tile = fTiles.value(option == sco_cd ? QStringLiteral("layoutcd") : QStringLiteral("layoutindex"));
    tile->setVisible(shown);
    // The price is written only when the tile is shown, so a caller that hides it can pass an
    // empty text.
    if (shown)
        tile->findChild<QLabel*>(option == sco_cd ? QStringLiteral("textcdprice") : QStringLiteral("textindexprice"))
            ->setText(priceText);
}

void TShoppingCartCrossSelling::relayout()
{
    int n = 0;
    for (QWidget* tile : fTiles)
        if (!tile->isHidden())
            ++n;
    if (n == 0)
        return;
    // The room the visible tiles need at full size, with gaps of 10. Five tiles need 740; a panel
    // of 575 by 170 offers 555 by 150 inside its margins, so the scale is 0.75 and the tiles
    // become 105 by 112.
    const double natural = 140.0 * n + 10.0 * (n - 1);
    const double s = std::min({1.0, (width() - 20) / natural, (height() - 20) / 150.0});
    // The lower limits also catch a panel smaller than its own margins, where the scale would turn
    // negative.
    const int tileWidth = std::max(40, int(140 * s));
    const int tileHeight = std::max(60, int(150 * s));
    // Hidden tiles are sized as well, so a tile shown later does not start out with an outdated
    // size.
    for (QWidget* tile : fTiles)
        tile->setFixedSize(tileWidth, tileHeight);
}

void TShoppingCartCrossSelling::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    relayout();
}

// family is an index into FamilyTiles. The workflow data is reset before the type and mode are
// set, so the new product does not start from the data of the previous one, and the step change
// comes when all of this is in place.
void TShoppingCartCrossSelling::productClick(int family)
{
    fMain->deleteUserStepsList();
    const TFamilyTile& f = FamilyTiles[family];
    const bool home = fMain->QDRdesign() == qdrd_home;
    const char* first = nullptr;
    switch (f.visibility) {
    case pvt_print:
        WorkflowDataReset<TWorkflowDataProductPrint>(fMain);
        fMain->setWorkflowType(TWorkflowPrint);
        first = fMain->isAltPrintWorkflow() ? "TCtrlProductChoicePrintGroup" : "TCtrlProductSizePrint";
        break;
    case pvt_book:
        WorkflowDataReset<TWorkflowDataProductAlbum>(fMain);
        fMain->setWorkflowType(TWorkflowAlbum);
        first = "TCtrlProductSizeAlbum";
        break;
    case pvt_calendar:
        WorkflowDataReset<TWorkflowDataProductCalendar>(fMain);
        // The calendar workflow starts as monthly and opens with the choice of calendar type.
        fMain->setWorkflowType(TWorkflowCalendarMonthly);
        first = "TCtrlTileChoiceCalendarTypes";
        break;
    default: {
        // Cards and designer prints share their data and their first step; the mode and the
        // workflow type keep them apart.
        const bool designer = f.visibility == pvt_photoprod;
        WorkflowDataReset<TWorkflowDataProductCard>(fMain);
        WorkflowDataCard(fMain)->setMode(designer ? TTemplateProduct::DesignerPrint : TTemplateProduct::ClassicTemplate);
        fMain->setWorkflowType(designer ? TWorkflowDesignerPrint : TWorkflowCard);
        first = "TCtrlProductChoiceCardGroups";
        break;
    }
    }
    // The first steps chosen above apply to the home design. Any other design begins each family
    // with the choice of the picture source.
    if (!home)
        first = "TCtrlTileChoiceSourceMedia";
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QLatin1String(first)), true);
}

void TShoppingCartCrossSelling::optionClick(TShoppingCartOptions option)
{
    // The counterpart of the option line's delete button. It can call the cart directly instead of
    // through the queue, because refreshOption hides the clicked tile and does not free it.
    if (TPrintOrder* order = fMain->GetOrder()) {
        if (option == sco_cd)
            order->SetCdWanted(true);
        else
            order->SetIndexWanted(true);
    }
    // The choice is stored before the change is announced, and refreshOption then reads it back
    // from the order to replace the tile by a line.
    fMain->orderChanged();
    fOptionNotif->refreshOption(option);
}
