/*
 * Turns a slider position into a page count for the current book and shows the price and capacity
 * that follow from it. buildForm makes the widgets once, and OnOpen loads the limits and the
 * present count from the album workflow data. After that a customer's move goes through
 * trackBarTracking, which stores the count, reads it back and has infoUpdate refresh the labels.
 * Two flags gate the slider's signal: fTracking is up while the step is open, fSliderUpdating
 * while code moves the slider. OnStepResize fits the fixed-size form into the tab with one scale.
 */
#include "steps/photobook/CtrlAlbumPagesCount.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/core/PrintOrder.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/AlbumProduct.h"
#include "platform/gui/StyleLookup.h"
#include "steps/media/ScaledLayout.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rectangles in buildForm are in these units: rows run from x 25 to 390, which leaves 25 free on
// either side of the 415.
const QSizeF FormDesignSize(415, 350);

TLangText ltxtPagesCountSelectedPhotos(QStringLiteral(u"Photos selected"));
TLangText ltxtPagesCountPages(QStringLiteral(u"Pages"));
TLangText ltxtPagesCountExtraPrice(QStringLiteral(u"Extra pages"));
TLangText ltxtPagesCountTooManyPhotos(
    QStringLiteral(u"More photos are selected than this book can hold: add pages or remove photos."));

// The parent owns the label. Plain text format keeps Qt from reading markup into a text that
// happens to contain angle brackets.
QLabel* formLabel(QWidget* parent, const QString& name, const QString& style, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setWordWrap(true);
    platform::setStyleLookup(label, style);
    return label;
}

} // namespace

TCtrlAlbumPagesCount::TCtrlAlbumPagesCount(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
}

void TCtrlAlbumPagesCount::OnGetTopBarTitle(QString& text)
{
    text = ltxtHowManyPagesForThisBook.Text();
}

void TCtrlAlbumPagesCount::buildForm()
{
    // OnOpen calls this on every opening, but the form is built once. The container pointer is set
    // near the end of the build and stands for the whole form; as a QPointer it turns null if the
    // form is destroyed, and the next opening builds again.
    if (LayoutAlbumPagesFormContainer || !fStepTabItem)
        return;
    // A widget holds one layout at a time, so a column already on the tab is reused with the
    // margins and spacing it has.
    auto* column = qobject_cast<QVBoxLayout*>(fStepTabItem->layout());
    if (column == nullptr) {
        column = new QVBoxLayout(fStepTabItem);
        column->setContentsMargins(0, 0, 0, 10);
        column->setSpacing(0);
    }
    auto* titleRow = new QWidget(fStepTabItem);
    titleRow->setObjectName(QStringLiteral("LayoutAlbumPagesRowTitle"));
    titleRow->setFixedHeight(60);
    auto* titleColumn = new QVBoxLayout(titleRow);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    QLabel* title = formLabel(titleRow, QStringLiteral("TextAlbumPagesTitle"), QStringLiteral("PagingChoiceTitle"),
                              Qt::AlignCenter);
    QFont font = title->font();
    font.setPixelSize(30);
    font.setBold(true);
    title->setFont(font);
    title->setText(ltxtHowManyPagesForThisBook.Text());
    titleColumn->addWidget(title);
    column->addWidget(titleRow);

    // The form, laid out at its design size and scaled as a whole.
    auto* area = new QWidget(fStepTabItem);
    area->setObjectName(QStringLiteral("LayoutAlbumPagesArea"));
    // The stretch gives the area all the height the title row leaves. The form inside it is in no
    // layout: OnStepResize scales and moves it.
    column->addWidget(area, 1);
    auto* form = new TScaledLayout(FormDesignSize, area);
    form->setObjectName(QStringLiteral("LayoutAlbumPagesFormContainer"));
    platform::setStyleLookup(form, QStringLiteral("AlbumPagesForm"));
    form->setAttribute(Qt::WA_StyledBackground);

    auto caption = [&](const QString& name, const QString& text, const QRectF& rect) {
        QLabel* label = formLabel(form, name, QStringLiteral("AlbumPagesCaption"), Qt::AlignLeft | Qt::AlignVCenter);
        label->setText(text);
        form->place(label, rect, 15);
    };
    auto value = [&](const QString& name, const QRectF& rect) {
        QLabel* label = formLabel(form, name, QStringLiteral("AlbumPagesValue"), Qt::AlignRight | Qt::AlignVCenter);
        form->place(label, rect, 17);
        return label;
    };
    caption(QStringLiteral("LabelAlbumPagesSelImg"), ltxtPagesCountSelectedPhotos.Text(), QRectF(25, 20, 240, 32));
    LabelAlbumPagesSelImgValue = value(QStringLiteral("LabelAlbumPagesSelImgValue"), QRectF(270, 20, 120, 32));
    caption(QStringLiteral("LabelAlbumPagesPages"), ltxtPagesCountPages.Text(), QRectF(25, 58, 240, 32));
    LabelAlbumPagesPagesValue = value(QStringLiteral("LabelAlbumPagesPagesValue"), QRectF(270, 58, 120, 32));

    auto* slider = new QSlider(Qt::Horizontal, form);
    slider->setObjectName(QStringLiteral("TrackBarAlbumPages"));
    platform::setStyleLookup(slider, QStringLiteral("AlbumPagesTrackBar"));
    form->place(slider, QRectF(25, 104, 365, 44));
    TrackBarAlbumPages = slider;
    LabelAlbumPagesMinPages = formLabel(form, QStringLiteral("LabelAlbumPagesMinPages"),
                                        QStringLiteral("AlbumPagesLimit"), Qt::AlignLeft | Qt::AlignTop);
    form->place(LabelAlbumPagesMinPages, QRectF(25, 150, 150, 44), 13);
    LabelAlbumPagesMaxPages = formLabel(form, QStringLiteral("LabelAlbumPagesMaxPages"),
                                        QStringLiteral("AlbumPagesLimit"), Qt::AlignRight | Qt::AlignTop);
    form->place(LabelAlbumPagesMaxPages, QRectF(240, 150, 150, 44), 13);

    caption(QStringLiteral("LabelAlbumPagesPrice"), ltxtPagesCountExtraPrice.Text(), QRectF(25, 208, 240, 32));
    LabelAlbumPagesPriceValue = value(QStringLiteral("LabelAlbumPagesPriceValue"), QRectF(250, 208, 140, 32));

    auto* warn = new QWidget(form);
    warn->setObjectName(QStringLiteral("LayoutAlbumPagesRowWarn"));
    platform::setStyleLookup(warn, QStringLiteral("AlbumPagesWarn"));
    warn->setAttribute(Qt::WA_StyledBackground);
    auto* warnColumn = new QVBoxLayout(warn);
    warnColumn->setContentsMargins(10, 4, 10, 4);
    QLabel* warnText = formLabel(warn, QStringLiteral("LabelAlbumPagesWarn"), QStringLiteral("AlbumPagesWarnText"),
                                 Qt::AlignCenter);
    warnText->setText(ltxtPagesCountTooManyPhotos.Text());
    warnColumn->addWidget(warnText);
    form->place(warn, QRectF(25, 258, 365, 64), 13);
    // infoUpdate decides when this shows. Without a current book it returns early, and the warning
    // stays hidden.
    warn->hide();
    LayoutAlbumPagesRowWarn = warn;
    LayoutAlbumPagesFormContainer = form;
    LayoutAlbumPagesRowTitle = titleRow;

    // valueChanged fires for setValue and setRange as well as for a drag, so both flags are
    // checked before a move counts as the customer's.
    connect(slider, &QSlider::valueChanged, this, [this](int v) {
        if (fTracking && !fSliderUpdating)
            guarded("TCtrlAlbumPagesCount.TrackBarAlbumPagesTracking", [&] { trackBarTracking(v); });
    });
}

void TCtrlAlbumPagesCount::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    buildForm();
    auto album = WorkflowDataAlbum(fMain);
    // Comes before the count is read for the slider below, so the slider starts from the count
    // this call leaves.
    album->calcNbPagesAutoForBuild();
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    const int pictures = book != nullptr ? book->ImgsAvailableList()->Count() : 0;
    LabelAlbumPagesSelImgValue->setText(QString::number(pictures));
    LabelAlbumPagesMaxPages->setText(ltxtMaximumPages.Text({album->nbPagesMax()}));
    LabelAlbumPagesMinPages->setText(ltxtMinimumPages.Text({album->nbPagesMin()}));
    const bool frontAndBack = book != nullptr && book->Album() != nullptr && book->Album()->RectoVerso();
    // setRange may clamp the old value and setValue may change it, and either can emit
    // valueChanged. Unsuppressed, loading the slider could store a count or raise the question
    // about losing the built pages.
    fSliderUpdating = true;
    TrackBarAlbumPages->setRange(album->nbPagesMin(), album->nbPagesMax());
    // A front and back book moves by two, for instance 20, 22, 24. This governs keys and clicks; a
    // drag can still stop on an odd value, and trackBarTracking then shows the count that was
    // kept.
    TrackBarAlbumPages->setSingleStep(frontAndBack ? 2 : 1);
    TrackBarAlbumPages->setPageStep(frontAndBack ? 2 : 1);
    TrackBarAlbumPages->setTickInterval(frontAndBack ? 2 : 1);
    TrackBarAlbumPages->setValue(album->GetNbPagesForBuid());
    fSliderUpdating = false;
    fTracking = true;
    infoUpdate();
    fMain->setWorkflowStepNextMax(metaObject());
    LayoutAlbumPagesRowTitle->setVisible(fMain->QDRdesign() != qdrd_mobile);
    album->SetInNbPagesSetting(true);
    // The default QSizeF is -1 by -1, which no tab size equals, so the resize below cannot be
    // skipped as unchanged. It has to follow the title row's visibility, which alters the height
    // available.
    fszFrm = QSizeF();
    OnStepResize(nullptr);
}

void TCtrlAlbumPagesCount::OnClose()
{
    // Tracking ends first, so nothing the slider emits while closing reaches the order. The page
    // setting raised in OnOpen is lowered here too.
    fTracking = false;
    if (auto album = WorkflowDataAlbum(fMain))
        album->SetInNbPagesSetting(false);
    TCtrlStepBase::OnClose();
}

void TCtrlAlbumPagesCount::sliderSet(int value)
{
    // The flag is cleared at the end, not restored to its former value, so calls to this must not
    // be nested inside another suppressed stretch.
    fSliderUpdating = true;
    TrackBarAlbumPages->setValue(value);
    fSliderUpdating = false;
}

void TCtrlAlbumPagesCount::trackBarTracking(int n)
{
    auto album = WorkflowDataAlbum(fMain);
    // With a built book of 24 pages and the slider at 30, the slider returns to 24 and the
    // question is asked. On yes the build is reset, the slider goes to 30 and this method runs
    // again; it relies on the reset having cleared isAlbumBuilt to reach the storing part.
    if (album->isAlbumBuilt() && n != album->GetNbPagesForBuid()) {
        // Back where it was until the customer agrees to lose the built pages.
        sliderSet(album->GetNbPagesForBuid());
        // The answer can come after the step is gone, so the callback holds it weakly and does
        // nothing if it cannot be locked.
        std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
        fMain->ConfirmYesNo(ltxtDoYouReallyWantToChangePageCount.Text(), [self, n]() {
            auto step = std::dynamic_pointer_cast<TCtrlAlbumPagesCount>(self.lock());
            if (!step || !step->TrackBarAlbumPages)
                return;
            WorkflowDataAlbum(step->fMain)->AlbumBuildReset();
            step->sliderSet(n);
            step->trackBarTracking(n);
        });
        return;
    }
    album->SetNbPagesForBuid(n);
    // The stored count may differ from the one asked. If 33 is asked and 32 kept, the slider moves
    // to 32 without starting a second round.
    const int corrected = album->GetNbPagesForBuid();
    if (corrected != n)
        sliderSet(corrected);
    infoUpdate();
    fMain->orderChanged();
}

void TCtrlAlbumPagesCount::infoUpdate()
{
    auto album = WorkflowDataAlbum(fMain);
    TAlbumProduct* book = album->getCurrentAlbumProduct();
    if (book == nullptr || !LabelAlbumPagesPriceValue)
        return;
    const int pages = album->GetNbPagesForBuid();
    // Pages up to the minimum cost nothing extra. With a minimum of 20, 26 pages and 2 copies, the
    // unit price is multiplied by 2 * 6 = 12; the widening to 64 bits happens before the
    // multiplication.
    const int extra = std::max(0, pages - album->nbPagesMin());
    TProductPrice price = book->GetUnitPrice(book->Quantity(), true);
    price.price = price.price * (qint64(book->Quantity()) * extra);
    LabelAlbumPagesPriceValue->setText(fMain->priceToStr(price, true));
    LabelAlbumPagesPagesValue->setText(QString::number(pages));
    // A book filled exactly to its capacity gives no warning.
    LayoutAlbumPagesRowWarn->setVisible(book->ImgsAvailableList()->Count() > album->maxPhotosForBuild());
}

double TCtrlAlbumPagesCount::formScale(QSizeF available)
{
    // 1.5 needs at least 622.5 by 525. Otherwise the tighter side decides: 830 by 350 gives min(2,
    // 1) = 1. One ratio is then under 1.5, so 1.5 is also the ceiling, while a zero or negative
    // size ends at 0.1.
    if (FormDesignSize.width() * 1.5 <= available.width() && FormDesignSize.height() * 1.5 <= available.height())
        return 1.5;
    return std::max(0.1, std::min(available.width() / FormDesignSize.width(),
                                  available.height() / FormDesignSize.height()));
}

void TCtrlAlbumPagesCount::OnStepResize(QWidget*)
{
    if (!fStepTabItem || !LayoutAlbumPagesFormContainer)
        return;
    // The 10 matches the bottom margin buildForm gives its column.
    double height = fStepTabItem->height() - 10;
    // isVisibleTo answers as if the tab itself were shown, so the title row is counted correctly
    // even before the tab appears.
    if (LayoutAlbumPagesRowTitle && LayoutAlbumPagesRowTitle->isVisibleTo(fStepTabItem))
        height -= LayoutAlbumPagesRowTitle->height();
    const QSizeF available(fStepTabItem->width(), height);
    if (available == fszFrm)
        return;
    fszFrm = available;
    const double scale = formScale(available);
    TScaledLayout* form = LayoutAlbumPagesFormContainer;
    form->setScale(scale, scale);
    QWidget* area = form->parentWidget();
    area->setMinimumSize(0, 0);
    // Centres the form, so one 622 wide in 800 starts at 89. A form larger than the space starts
    // at 0, which keeps its top left corner in view.
    form->move(std::max(0, (int(available.width()) - form->width()) / 2),
               std::max(0, (int(std::max(0.0, height)) - form->height()) / 2));
}
