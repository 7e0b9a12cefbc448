/*
 * Fills a shared panel with the details of one choice and passes the customer's answer back to the
 * step that opened it. The widgets belong to the panel and outlive each popup, so OnOpen sets
 * texts, sizes, preview and click handlers every time, and OnClose takes the preview and handlers
 * away again. An order click only queues a call, and that call commits the choice and closes the
 * popup. The flag fNotifCancel, set on opening and cleared by an order or by the first close,
 * decides whether closing reports a cancel.
 */
#include "steps/tiles/CtrlPopupProductInfo.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "platform/gui/StyleLookup.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The border is kept free on each side of the preview area. The margin is added inside it only
// when there is no reference size.
constexpr double PreviewBorder = 20;
constexpr double PreviewMargin = 5;

// Places the preview tile again whenever the preview area changes size.
class TPreviewWatch : public QObject {
public:
    // Being a child of the area, the watch would live as long as the shared panel. Its callback
    // uses the popup, so OnClose must delete it earlier.
    TPreviewWatch(QWidget* area, std::function<void()> onResize) : QObject(area), fOnResize(std::move(onResize))
    {
        area->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends this event after the widget has taken its new size, so the callback can read
        // the size from the area itself.
        if (event->type() == QEvent::Resize)
            guarded("TCtrlPopupProductInfo.PreviewResize", fOnResize);
        // The base class returns false, so the area still handles the event itself.
        return QObject::eventFilter(watched, event);
    }
    std::function<void()> fOnResize;
};

} // namespace

// Example: an area of 450 by 500, a caption of 60 and a 2 by 1 reference leave 410 by 460 inside
// the border and 410 by 400 for the picture. The picture becomes 410 by 205 and the tile 410 by
// 265, placed at 20 from the left and 117.5 from the top.
QRectF productInfoPreviewRect(QSizeF previewSize, double captionHeight, QSizeF refSize)
{
    // An area narrower or lower than 40 gives zero here, not a negative size.
    const double aw = std::max(0.0, previewSize.width() - 2 * PreviewBorder);
    const double ah = std::max(0.0, previewSize.height() - 2 * PreviewBorder);
    // A zero or negative side gives no proportions to keep, so the tile fills the area: 450 by 500
    // gives 400 by 450 at 25, 25, caption included.
    if (refSize.width() < 0 || refSize.height() <= 0 || refSize.width() == 0)
        return QRectF(PreviewBorder + PreviewMargin, PreviewBorder + PreviewMargin, std::max(0.0, aw - 2 * PreviewMargin),
                      std::max(0.0, ah - 2 * PreviewMargin));
    // The caption does not scale with the picture, so its height comes off before the fit. If it
    // uses up the whole height, the picture shrinks to nothing and the tile's width with it.
    const double pictureHeight = std::max(0.0, ah - captionHeight);
    QSizeF picture = refSize.scaled(QSizeF(aw, pictureHeight), Qt::KeepAspectRatio);
    const QSizeF tile(picture.width(), picture.height() + captionHeight);
    return QRectF((previewSize.width() - tile.width()) / 2, (previewSize.height() - tile.height()) / 2, tile.width(),
                  tile.height());
}

// Only the widgets are prepared here. Texts, preview and handlers wait for OnOpen, and the size
// set here is replaced there too.
TCtrlPopupProductInfo::TCtrlPopupProductInfo(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                             std::shared_ptr<IProductInfoPopup> notif, TTileButton* pressed,
                                             const QString& priceTxt)
    : TCtrlPopupHard(mainFrame, backgroundPanel), fNotif(std::move(notif)), fProductButtonRef(pressed),
      fPriceTxt(priceTxt)
{
    fOriginalWidth = InfoWidth;
    fOriginalHeight = InfoHeight;
    buildForm();
}

// Covers a popup destroyed while an order is still queued.
TCtrlPopupProductInfo::~TCtrlPopupProductInfo()
{
    if (fGuiTask)
        fGuiTask->CancelAsk(false);
}

std::shared_ptr<TCtrlPopupProductInfo> TCtrlPopupProductInfo::Open(const std::shared_ptr<IProductInfoPopup>& notif,
                                                                  TTileButton* pressed, const QString& priceTxt)
{
    IMainFrame* main = notif->getMainFrame();
    // The panel is found by name, and the cast gives null for an object that is no widget. A
    // widget of this name must exist, as the form is built on it.
    auto* panel = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupProductInfo")));
    auto popup = ctrlCreate<TCtrlPopupProductInfo>(main, panel, notif, pressed, priceTxt);
    main->popupAdd(popup->AsPopup());
    return popup;
}

// The box on the panel: the preview on the left, title, details and the two
// buttons on the right. Built once; a later popup takes the same components.
void TCtrlPopupProductInfo::buildForm()
{
    QWidget* panel = fbg;
    // The box is looked up on the panel, not kept by the popup, which is how a later popup finds
    // what an earlier one built.
    GroupBoxPopupProductInfo = panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupProductInfo"));
    if (GroupBoxPopupProductInfo == nullptr) {
        auto* centre = new QVBoxLayout(panel);
        auto* box = new QGroupBox(panel);
        box->setObjectName(QStringLiteral("GroupBoxPopupProductInfo"));
        platform::setStyleLookup(box, QStringLiteral("InfoBoxStyle"));
        // Centred alignment keeps the box at its fixed size in the middle of the panel; without it
        // the layout would hand it the whole cell.
        centre->addWidget(box, 0, Qt::AlignCenter);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget(box);
        content->setObjectName(QStringLiteral("LayoutPopupProductInfo"));
        boxLayout->addWidget(content);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* preview = new QWidget(content);
        preview->setObjectName(QStringLiteral("LayoutPopupProductInfoPreview"));
        preview->setAttribute(Qt::WA_StyledBackground);
        platform::setStyleLookup(preview, QStringLiteral("ProductInfoPreview"));
        // Only the preview stretches. With the text fixed at 450 in a box of 900, about half the
        // width is left for it.
        row->addWidget(preview, 1);
        auto* text = new QWidget(content);
        text->setObjectName(QStringLiteral("LayoutPopupProductInfoText"));
        text->setFixedWidth(int(InfoWidthWithoutPreview));
        row->addWidget(text);
        auto* column = new QVBoxLayout(text);
        column->setContentsMargins(32, 32, 32, 24);
        column->setSpacing(12);
        auto* title = new QLabel(text);
        title->setObjectName(QStringLiteral("TextPopupProductInfoTitle"));
        // A QLabel guesses the format by default and could read catalogue text as markup.
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        platform::setStyleLookup(title, QStringLiteral("ProductInfoTitle"));
        column->addWidget(title);
        auto* details = new QLabel(text);
        details->setObjectName(QStringLiteral("TextPopupProductInfoDetails"));
        details->setTextFormat(Qt::PlainText);
        details->setWordWrap(true);
        details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        platform::setStyleLookup(details, QStringLiteral("InfoText"));
        // The details take all spare height, which keeps the buttons at the bottom even when the
        // text is short.
        column->addWidget(details, 1);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto* cancel = new QPushButton(text);
        cancel->setObjectName(QStringLiteral("ButtonPopupProductInfoCancel"));
        platform::setStyleLookup(cancel, QStringLiteral("BackBtnPrevious"));
        auto* order = new QPushButton(text);
        order->setObjectName(QStringLiteral("ButtonPopupProductInfoOrder"));
        platform::setStyleLookup(order, QStringLiteral("BackBtnNext"));
        buttons->addWidget(cancel, 1);
        buttons->addWidget(order, 1);
        column->addLayout(buttons);
        GroupBoxPopupProductInfo = box;
    }
    QGroupBox* box = GroupBoxPopupProductInfo;
    // These names must match the ones set above. A name changed in one place only leaves a null
    // pointer that OnOpen then uses.
    LayoutPopupProductInfo = box->findChild<QWidget*>(QStringLiteral("LayoutPopupProductInfo"));
    LayoutPopupProductInfoPreview = box->findChild<QWidget*>(QStringLiteral("LayoutPopupProductInfoPreview"));
    LayoutPopupProductInfoText = box->findChild<QWidget*>(QStringLiteral("LayoutPopupProductInfoText"));
    ButtonPopupProductInfoOrder = box->findChild<QPushButton*>(QStringLiteral("ButtonPopupProductInfoOrder"));
    ButtonPopupProductInfoCancel = box->findChild<QPushButton*>(QStringLiteral("ButtonPopupProductInfoCancel"));
    TextPopupProductInfoTitle = box->findChild<QLabel*>(QStringLiteral("TextPopupProductInfoTitle"));
    TextPopupProductInfoDetails = box->findChild<QLabel*>(QStringLiteral("TextPopupProductInfoDetails"));
}

void TCtrlPopupProductInfo::OnOpen(IMainFrame* mainFrame)
{
    // From here on any close counts as a cancel until an order clears the flag.
    fNotifCancel = true;
    // The tile reference turns null by itself if the pressed tile is destroyed, and the popup then
    // opens without a preview.
    const bool withPreview = fMain->QDRdesign() != qdrd_mobile && fProductButtonRef;
    LayoutPopupProductInfoPreview->setVisible(withPreview);
    // Beside the preview the text takes half the box; alone it takes what
    // the box has, down to a phone's width.
    if (withPreview) {
        // Set again on every opening, because an earlier popup on the same widgets may have
        // released the width.
        LayoutPopupProductInfoText->setFixedWidth(int(InfoWidthWithoutPreview));
    } else {
        // A fixed width is a minimum and a maximum at once, so both have to be lifted.
        LayoutPopupProductInfoText->setMinimumWidth(0);
        LayoutPopupProductInfoText->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    fOriginalWidth = withPreview ? InfoWidth : InfoWidthWithoutPreview;
    fOriginalHeight = InfoHeight;
    GroupBoxPopupProductInfo->setFixedSize(int(fOriginalWidth), int(fOriginalHeight));
    if (withPreview) {
        // The opener may return no tile; the preview area then stays empty and placePreview does
        // nothing.
        fProductButtonCopy = fNotif->choiceButtonPreview(fProductButtonRef);
        if (fProductButtonCopy) {
            fProductButtonCopy->setParent(LayoutPopupProductInfoPreview);
            // The copy is there to be looked at: mouse events pass through it, so it cannot be
            // pressed like the real tile.
            fProductButtonCopy->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Qt hides a widget when its parent changes, so it has to be shown again.
            fProductButtonCopy->show();
        }
        // The layout may settle the area's size only after opening; the watch then places the tile
        // anew.
        fPreviewWatch = new TPreviewWatch(LayoutPopupProductInfoPreview, [this] { placePreview(); });
    }
    TextPopupProductInfoTitle->setText(fNotif->choiceButtonTitle(fProductButtonRef));
    TextPopupProductInfoDetails->setText(fNotif->choiceButtonDescription(fProductButtonRef));
    ButtonPopupProductInfoOrder->setText(ltxtAddToOrder.Text());
    ButtonPopupProductInfoCancel->setText(ltxtCancel.Text());
    connect(ButtonPopupProductInfoOrder, &QPushButton::clicked, this,
            [this] { guarded("TCtrlPopupProductInfo.OrderClick", [this] { orderClick(); }); });
    connect(ButtonPopupProductInfoCancel, &QPushButton::clicked, this,
            [this] { guarded("TCtrlPopupProductInfo.CancelClick", [this] { Close(); }); });
    TCtrlPopupHard::OnOpen(mainFrame);
    placePreview();
}

void TCtrlPopupProductInfo::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    placePreview();
}

// Runs from OnOpen, from OnPopupResize and from the resize watch, so it must stand being called
// repeatedly and without a tile. Asking for the reference size and caption height each time keeps
// no stale value.
void TCtrlPopupProductInfo::placePreview()
{
    if (!fProductButtonCopy || !LayoutPopupProductInfoPreview)
        return;
    const QSizeF ref = fNotif->choiceButtonSizeRef(fProductButtonRef);
    const QRectF r = productInfoPreviewRect(LayoutPopupProductInfoPreview->size(),
                                            fProductButtonCopy->getExternalHeight(), ref);
    fProductButtonCopy->setGeometry(r.toRect());
}

void TCtrlPopupProductInfo::orderClick()
{
    // A second click before the queue runs replaces the first call, so that a double click does
    // not leave two orders waiting.
    if (fGuiTask)
        fGuiTask->CancelAsk(false);
    // The queued call holds the popup weakly: it neither keeps a closed popup alive nor touches a
    // destroyed one.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fGuiTask = fMain->GuiQueueAddCall(
        [self]() {
            // The locked pointer keeps the popup alive until the call ends, even if the commit
            // drops the last other reference.
            auto popup = std::dynamic_pointer_cast<TCtrlPopupProductInfo>(self.lock());
            if (!popup)
                return;
            // Forgotten before the commit, because OnClose may run inside it and would otherwise
            // try to cancel the call now running.
            popup->fGuiTask.reset();
            // Ordering never counts as a cancel, even if the commit closes the popup.
            popup->fNotifCancel = false;
            popup->fNotif->executeChoiceButtonClick(popup->fProductButtonRef, false);
            popup->Close();
        },
        false);
}

void TCtrlPopupProductInfo::OnClose()
{
    // An order still waiting is dropped. If the step changes between the click and the queued
    // call, nothing is committed and the opener gets a cancel, as the flag is still set.
    if (fGuiTask) {
        fGuiTask->CancelAsk(false);
        fGuiTask.reset();
    }
    // Once only: a later close of the same popup reports nothing more.
    if (std::exchange(fNotifCancel, false) && fNotif)
        fNotif->cancelChoiceButtonClick(false);
    // Deleted at once and not later, since its callback holds a plain pointer to this popup.
    delete fPreviewWatch.data();
    fPreviewWatch = nullptr;
    if (fProductButtonCopy) {
        fProductButtonCopy->hide();
        // The tile leaves the shared panel now, so the next popup does not find it there. Its
        // deletion waits for the event loop, in case one of its events is still being handled.
        fProductButtonCopy->setParent(nullptr);
        fProductButtonCopy->deleteLater();
        fProductButtonCopy = nullptr;
    }
    // The buttons survive the popup. Left connected, they would still call this one for as long as
    // it lives, alongside the next popup's handlers.
    if (ButtonPopupProductInfoOrder)
        disconnect(ButtonPopupProductInfoOrder, nullptr, this, nullptr);
    if (ButtonPopupProductInfoCancel)
        disconnect(ButtonPopupProductInfoCancel, nullptr, this, nullptr);
    TCtrlPopupHard::OnClose();
}
