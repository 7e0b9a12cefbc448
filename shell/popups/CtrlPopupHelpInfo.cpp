/*
 * Shows short hints, and shows a hint only once for as long as its record lasts. OnOpen builds a
 * key from the popup's name and the workflow type and looks it up in the list of hints already
 * shown; a key found there ends the opening with ECancel, a new one is added before the box is
 * filled. Titles, texts, buttons and callbacks come from small methods that the popups further
 * down override. Where such a popup has its own reason not to open, it throws before calling the
 * base OnOpen, so that the hint is not recorded as shown.
 */
#include "shell/popups/CtrlPopupHelpInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QToolButton>

namespace {

TAlbumProduct* currentAlbum(IMainFrame* main)
{
    auto data = WorkflowDataIfExists<TWorkflowDataProductAlbum>(main);
    return data ? data->getCurrentAlbumProduct() : nullptr;
}

// Gives afpp_noop when there is no album; the switches on this value below take it in their
// default branch.
TAlbumProduct::TAlbumFramesPerPage framesPerPage(IMainFrame* main)
{
    TAlbumProduct* album = currentAlbum(main);
    return album != nullptr ? album->nbFramesPerPage() : TAlbumProduct::afpp_noop;
}

} // namespace

// ---- TCtrlPopupHelpInfo ------------------------------------------------

TCtrlPopupHelpInfo::TCtrlPopupHelpInfo(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupHard(mainFrame, backgroundPanel, nullptr)
{
    // The height is only a start value: OnOpen sets 260 or 360, depending on the title.
    fOriginalWidth = 900;
    fOriginalHeight = 300;
    fProductInfo = false;
}

// The names become part of the keys under which shown hints are recorded: a changed name gives a
// new key, and the hint appears once more. A value outside the cases gives an empty name.
QString TCtrlPopupHelpInfo::workflowTypeName(TWorkflowType type)
{
    switch (type) {
    case TWorkflowNone:
        return QStringLiteral("TWorkflowNone");
    case TWorkflowPrint:
        return QStringLiteral("TWorkflowPrint");
    case TWorkflowCard:
        return QStringLiteral("TWorkflowCard");
    case TWorkflowDesignerPrint:
        return QStringLiteral("TWorkflowDesignerPrint");
    case TWorkflowCalendarMonthly:
        return QStringLiteral("TWorkflowCalendarMonthly");
    case TWorkflowCalendarAnnual:
        return QStringLiteral("TWorkflowCalendarAnnual");
    case TWorkflowAlbum:
        return QStringLiteral("TWorkflowAlbum");
    case TWorkflowGift:
        return QStringLiteral("TWorkflowGift");
    }
    return QString();
}

// Some workflows share their data: a designer print is looked up as a card product, and both
// calendars as a calendar product. Null comes back when the workflow's data does not exist, and
// for workflows without a case here, such as the gift, so callers must expect it.
TProductBase* TCtrlPopupHelpInfo::currentProduct(IMainFrame* main)
{
    switch (main->getWorkflowType()) {
    case TWorkflowPrint:
        if (auto data = WorkflowDataIfExists<TWorkflowDataProductPrint>(main))
            return data->getCurrentPrintProduct();
        return nullptr;
    case TWorkflowCard:
    case TWorkflowDesignerPrint:
        if (auto data = WorkflowDataIfExists<TWorkflowDataProductCard>(main))
            return data->getCurrentCardProduct();
        return nullptr;
    case TWorkflowCalendarMonthly:
    case TWorkflowCalendarAnnual:
        if (auto data = WorkflowDataIfExists<TWorkflowDataProductCalendar>(main))
            return data->getCurrentCalendarProduct();
        return nullptr;
    case TWorkflowAlbum:
        return currentAlbum(main);
    default:
        return nullptr;
    }
}

// Subclasses call this and append a part of their own, so that a hint can be shown once for each
// variant: for an album the key ends in ".TWorkflowAlbum", or with such a suffix in
// ".TWorkflowAlbum.Multi".
void TCtrlPopupHelpInfo::getMiniClassName(QString& text)
{
    text = miniName() + QLatin1Char('.') + workflowTypeName(fMain->getWorkflowType());
}

void TCtrlPopupHelpInfo::getBtnOkText(QString& text)
{
    text = ltxtOK3.Text();
}

void TCtrlPopupHelpInfo::getBtnOkCallback(QObject* sender)
{
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    Close();
}

void TCtrlPopupHelpInfo::OnOpen(IMainFrame* mainFrame)
{
    QString key;
    getMiniClassName(key);
    // The record of the hints shown: the order's or the product's at the
    // kiosk (a new customer sees them again), else the settings'.
    QStringList* list = nullptr;
    std::function<void(const QString&)> add;
    if (mainFrame->QDRdesign() == qdrd_kiosk) {
        // A record on the product lasts only as long as that product, so the next one shows the
        // hint again; otherwise the order keeps it. With no product or no order to hold the
        // record, the opening is cancelled.
        if (fProductInfo) {
            TProductBase* product = currentProduct(mainFrame);
            if (product == nullptr)
                throw ECancel(QStringLiteral("Popup ") + key + QStringLiteral(" without product"));
            list = &product->getPopupHelpOpenedList();
            add = [product](const QString& k) { product->popupHelpOpenedListAdd(k); };
        } else {
            TPrintOrder* order = mainFrame->GetOrder();
            if (order == nullptr)
                throw ECancel(QStringLiteral("Popup ") + key + QStringLiteral(" without order"));
            list = &order->getPopupHelpOpenedList();
            add = [order](const QString& k) { order->popupHelpOpenedListAdd(k); };
        }
    } else {
        TConfigInfo* config = mainFrame->Config();
        list = &config->getPopupHelpOpenedList();
        add = [config](const QString& k) { config->popupHelpOpenedListAdd(k); };
    }
    if (list->contains(key))
        throw ECancel(QStringLiteral("Popup ") + key + QStringLiteral(" already opened"));
    add(key);
    debugTrace(key + QStringLiteral(" popup opened"));

    QString title;
    getTitle(title);
    QMargins margins = LayoutPopupHelpInfo->layout()->contentsMargins();
    // Without a title the box is lower and its text starts 10 pixels from the top, as no room is
    // needed above it. The height is set before the base opens the popup, since OnPopupResize
    // sizes the box by fOriginalHeight.
    if (title.isEmpty()) {
        platform::setStyleLookup(GroupBoxPopupHelpInfo, QStringLiteral("GroupBoxSimpleStyleWithoutTitle"));
        fOriginalHeight = 260;
        margins.setTop(10);
    } else {
        platform::setStyleLookup(GroupBoxPopupHelpInfo, QStringLiteral("GroupBoxSimpleStyle"));
        fOriginalHeight = 360;
        // A phone has less room above the text.
        margins.setTop(mainFrame->QDRdesign() == qdrd_mobile ? 50 : 120);
    }
    LayoutPopupHelpInfo->layout()->setContentsMargins(margins);
    TCtrlPopupHard::OnOpen(mainFrame);
    // The content layout alone makes room for the title.
    GroupBoxPopupHelpInfo->setContentsMargins(0, 0, 0, 0);
    LayoutPopupHelpInfo->layout()->setContentsMargins(margins);

    GroupBoxPopupHelpInfo->setTitle(title);
    QString content;
    getContent(content);
    LabelPopupHelpInfoText->setText(content);
    QString content2;
    getContent2(content2);
    LabelPopupHelpInfoText2->setText(content2);
    LabelPopupHelpInfoText2->setVisible(!content2.isEmpty());
    // A lone text is centred in height. With a second text the first goes to the bottom of its
    // label, so that the two stand close together.
    LabelPopupHelpInfoText->setAlignment(Qt::AlignHCenter | (content2.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom));

    QString okText;
    getBtnOkText(okText);
    ButtonPopupHelpInfoOk->setText(okText);
    ButtonPopupHelpInfoOk->setVisible(needBtnOk());
    QString cancelText;
    getBtnCancelText(cancelText);
    ButtonPopupHelpInfoCancel->setText(cancelText);
    ButtonPopupHelpInfoCancel->setVisible(needBtnCancel());
    // Without this, a popup opened again would run its callback once per opening at each press. On
    // a connection never made, disconnect does nothing.
    disconnect(fOkClick);
    disconnect(fCancelClick);
    fOkClick = connect(ButtonPopupHelpInfoOk, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupHelpInfo.getBtnOkCallback", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            getBtnOkCallback(ButtonPopupHelpInfoOk);
        });
    });
    fCancelClick = connect(ButtonPopupHelpInfoCancel, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupHelpInfo.getBtnCancelCallback", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            getBtnCancelCallback(ButtonPopupHelpInfoCancel);
        });
    });
    // The texts and the visibility of the buttons have changed, so sizes the layout may have
    // remembered no longer fit.
    if (QLayout* flow = FlowLayoutPopupHelpInfoButtons->layout())
        flow->invalidate();
}

void TCtrlPopupHelpInfo::OnClose()
{
    TCtrlPopupHard::OnClose();
    disconnect(fOkClick);
    disconnect(fCancelClick);
}

// The box scales down as a whole on a narrow panel (below two thirds of its
// design width) and otherwise takes the room the window has, up to its
// design size.
void TCtrlPopupHelpInfo::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    QGroupBox* g = GroupBoxPopupHelpInfo;
    if (g == nullptr || !fbg)
        return;
    if (fOriginalWidth == 0) {
        fOriginalWidth = g->width();
        fOriginalHeight = g->height();
    }
    // The scale goes by the panel's width, with 900 * 2 / 3 = 600 as the limit: a panel 480 wide
    // gives 0.8, one of 600 or more gives 1.
    const double p = fbg->width();
    double s = 1;
    if (fOriginalWidth * 2 / 3 > p)
        s = p / (fOriginalWidth * 2 / 3);
    if (platform::appliedScale(g) != s)
        platform::applyScale(g, s);
    // The zoom is in percent; 100 stands in when it is not positive, which also keeps the
    // divisions below from a zero. A window 1200 wide at zoom 150 offers 800, less the margins.
    const double zoom = fMain->GetZoomFactor() > 0 ? fMain->GetZoomFactor() : 100;
    const double w = (mainWindow != nullptr ? mainWindow->width() : fbg->width()) / zoom * 100 - fMarginsWidth;
    const double h = (mainWindow != nullptr ? mainWindow->height() : fbg->height()) / zoom * 100 - fMarginsHeight;
    // The box's own units: its rendered size divided by its scale.
    double boxW = std::min(w, double(fOriginalWidth)) / s;
    if (w > fOriginalWidth)
        boxW = fOriginalWidth / s;
    // The width is divided by s above and multiplied by it again below, so the scale does not
    // narrow the box. The height is only multiplied: 360 at scale 0.8 becomes 288.
    double boxH = std::min(h, double(fOriginalHeight));
    // The texts keep the size the style sheet gives them: on a narrow box
    // the box grows to hold their lines.
    int height = int(boxH * s);
    // If the wrapped texts need 330 where 288 was worked out, the box gets 330; the growth stops
    // at h, the height the window offers.
    if (QLayout* layout = g->layout(); layout != nullptr && layout->hasHeightForWidth())
        height = std::max(height, std::min(int(h), layout->totalHeightForWidth(int(boxW * s))));
    g->setFixedSize(int(boxW * s), height);
    // Lays the contents out at once, so that code running right after, such as OnLabelResize,
    // measures the new sizes.
    for (QWidget* w2 : {static_cast<QWidget*>(g), LayoutPopupHelpInfo, FlowLayoutPopupHelpInfoButtons,
                        static_cast<QWidget*>(LabelPopupHelpInfoText)})
        if (w2 != nullptr && w2->layout() != nullptr)
            w2->layout()->activate();
}

// ---- TCtrlPopupHelpInfoPhotoMin ----------------------------------------

TCtrlPopupHelpInfoPhotoMin::TCtrlPopupHelpInfoPhotoMin(IMainFrame* mainFrame, QWidget* backgroundPanel, int minPhotos)
    : TCtrlPopupHelpInfo(mainFrame, backgroundPanel), fMinPhotosGiven(minPhotos)
{
}

// A negative number given stands for the album's own minimum. Without an album that becomes 0, and
// the hint does not open, since no count of photos is below 0.
void TCtrlPopupHelpInfoPhotoMin::OnOpen(IMainFrame* mainFrame)
{
    int minPhotos = fMinPhotosGiven;
    if (minPhotos < 0) {
        TAlbumProduct* album = currentAlbum(mainFrame);
        minPhotos = album != nullptr ? album->getMinPhotos() : 0;
    }
    TProductBase* product = currentProduct(mainFrame);
    const int selected = product != nullptr && product->ImgsAvailableList() ? product->ImgsAvailableList()->GetCount() : 0;
    // The hint is for a selection that is still too small: with a minimum of 20 it opens at 19
    // photos and not at 20.
    if (selected >= minPhotos)
        throw ECancel(QStringLiteral("Too much photos selected"));
    // Must come before the base OnOpen, which calls getTitle, where this number goes into the
    // text.
    fPhotoMin = minPhotos;
    TCtrlPopupHelpInfo::OnOpen(mainFrame);
}

// An album gets a key for each kind of page layout, so a customer who changes from one to another
// sees the hint that fits the new one.
void TCtrlPopupHelpInfoPhotoMin::getMiniClassName(QString& text)
{
    TCtrlPopupHelpInfo::getMiniClassName(text);
    if (fMain->getWorkflowType() != TWorkflowAlbum)
        return;
    switch (framesPerPage(fMain)) {
    case TAlbumProduct::afpp_none:
        text += QStringLiteral(".Blank");
        break;
    case TAlbumProduct::afpp_one:
        text += QStringLiteral(".One");
        break;
    default:
        text += QStringLiteral(".Multi");
        break;
    }
}

void TCtrlPopupHelpInfoPhotoMin::getTitle(QString& text)
{
    switch (fMain->getWorkflowType()) {
    case TWorkflowCard:
        text = ltxtPleaseSelectAtLeastPhotosForYourCard.Text({fPhotoMin});
        return;
    case TWorkflowDesignerPrint:
        text = ltxtPleaseSelectAtLeastPhotosForYourDesigner.Text({fPhotoMin});
        return;
    case TWorkflowCalendarMonthly:
    case TWorkflowCalendarAnnual:
        text = ltxtPleaseSelectAtLeastPhotosForYourCalendar.Text({fPhotoMin});
        return;
    case TWorkflowAlbum:
        switch (framesPerPage(fMain)) {
        case TAlbumProduct::afpp_none:
            text = ltxtPleaseSelectAnyPhotosYouWantToUse.Text();
            return;
        case TAlbumProduct::afpp_one:
            text = ltxtPleaseSelectPhotosForYourBook.Text({fPhotoMin});
            return;
        default:
            text = ltxtPleaseSelectAtLeastPhotosForYourBook.Text({fPhotoMin});
            return;
        }
    default:
        throw EToDo();
    }
}

void TCtrlPopupHelpInfoPhotoMin::getContent(QString& text)
{
    // The automatic layout by date is the photo book's: a card, a calendar
    // or a designer print says only how many photos it needs (the title).
    if (fMain->getWorkflowType() != TWorkflowAlbum || framesPerPage(fMain) == TAlbumProduct::afpp_none)
        text.clear();
    else
        text = ltxtWeWillAutomaticallyCreateYourPhotoBookUsing.Text();
}

// ---- TCtrlPopupHelpInfoPhotoOk -----------------------------------------

bool TCtrlPopupHelpInfoPhotoOk::onePhotoPerPage()
{
    // The text, the OK button's label and its callback all go by this test, so that they change
    // together: an OK that only closes, or a button that goes on to create the book.
    return fMain->getWorkflowType() == TWorkflowAlbum && framesPerPage(fMain) == TAlbumProduct::afpp_one;
}

void TCtrlPopupHelpInfoPhotoOk::OnOpen(IMainFrame* mainFrame)
{
    if (mainFrame->getWorkflowType() == TWorkflowAlbum && framesPerPage(mainFrame) == TAlbumProduct::afpp_none)
        throw ECancel(QStringLiteral("No ok popup if album is blank"));
    TCtrlPopupHelpInfo::OnOpen(mainFrame);
}

void TCtrlPopupHelpInfoPhotoOk::getMiniClassName(QString& text)
{
    TCtrlPopupHelpInfo::getMiniClassName(text);
    if (fMain->getWorkflowType() == TWorkflowAlbum)
        text += framesPerPage(fMain) == TAlbumProduct::afpp_multi ? QStringLiteral(".Multi") : QStringLiteral(".One");
}

void TCtrlPopupHelpInfoPhotoOk::getTitle(QString& text)
{
    text = ltxtThankYou.Text();
}

void TCtrlPopupHelpInfoPhotoOk::getContent(QString& text)
{
    text = onePhotoPerPage() ? ltxtPleasePressNextToContinue.Text() : ltxtWeCanCreateYourBookNowOrYou.Text();
}

void TCtrlPopupHelpInfoPhotoOk::getBtnOkText(QString& text)
{
    text = onePhotoPerPage() ? ltxtOK3.Text() : ltxtCreateBook.Text();
}

void TCtrlPopupHelpInfoPhotoOk::getBtnOkCallback(QObject* sender)
{
    // With one photo per page, OK only closes the hint. Otherwise the button moves the workflow on
    // itself, and this method does not call Close.
    if (onePhotoPerPage())
        TCtrlPopupHelpInfo::getBtnOkCallback(sender);
    else
        fMain->goWorkflowNext(true);
}

void TCtrlPopupHelpInfoPhotoOk::getBtnCancelText(QString& text)
{
    text = ltxtSelectMorePhotos.Text();
}

void TCtrlPopupHelpInfoPhotoOk::getBtnCancelCallback(QObject* sender)
{
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    Close();
}

// ---- TCtrlPopupHelpInfoPageOrder ---------------------------------------

void TCtrlPopupHelpInfoPageOrder::OnOpen(IMainFrame* mainFrame)
{
    if (mainFrame->QDRdesign() == qdrd_mobile)
        throw ECancel(QStringLiteral("Not on mobile"));
    TCtrlPopupHelpInfo::OnOpen(mainFrame);
}

void TCtrlPopupHelpInfoPageOrder::getContent(QString& text)
{
    text = ltxtYouCanChangeTheOrderOfThePages.Text();
}

// ---- TCtrlPopupHelpInfoPrintSelection ----------------------------------

TCtrlPopupHelpInfoPrintSelection::~TCtrlPopupHelpInfoPrintSelection()
{
    // The button is a child of the label and may have gone with it; the pointer then reads null,
    // and delete on null does nothing.
    delete fButtonFullscreen.data();
}

void TCtrlPopupHelpInfoPrintSelection::getContent(QString& text)
{
    text = ltxtTouchClickAPhotoToOrderAPrint.Text();
}

void TCtrlPopupHelpInfoPrintSelection::getContent2(QString& text)
{
    text = ltxtPress.Text();
}

void TCtrlPopupHelpInfoPrintSelection::OnOpen(IMainFrame* mainFrame)
{
    // Comes first because it throws when the hint was already shown; then no button is made and no
    // filter is installed.
    TCtrlPopupHelpInfo::OnOpen(mainFrame);
    delete fButtonFullscreen.data();
    auto* button = new QToolButton(LabelPopupHelpInfoText2);
    button->setObjectName(QString());
    button->setFixedSize(35, 35);
    platform::setStyleLookup(button, QStringLiteral("btnfloatingwhitefullscreen"));
    platform::setGlyphIcon(button, QChar(0xe5d0), 22);
    // The button is only a picture of the one to press: mouse events pass through it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->hide();
    fButtonFullscreen = button;
    LabelPopupHelpInfoText->installEventFilter(this);
    LabelPopupHelpInfoText2->installEventFilter(this);
}

void TCtrlPopupHelpInfoPrintSelection::OnClose()
{
    TCtrlPopupHelpInfo::OnClose();
    LabelPopupHelpInfoText->removeEventFilter(this);
    LabelPopupHelpInfoText2->removeEventFilter(this);
    // From here on OnLabelResize finds no button and returns at once if another resize comes.
    delete fButtonFullscreen.data();
}

bool TCtrlPopupHelpInfoPrintSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        guarded("TCtrlPopupHelpInfoPrintSelection.OnLabelResize", [this]() { OnLabelResize(); });
    // The filter only listens: false lets the label handle the event itself.
    return false;
}

void TCtrlPopupHelpInfoPrintSelection::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHelpInfo::OnPopupResize(mainWindow);
    OnLabelResize();
}

void TCtrlPopupHelpInfoPrintSelection::OnLabelResize()
{
    if (!fButtonFullscreen)
        return;
    QLabel* label = LabelPopupHelpInfoText2;
    // Done before the measuring, so that the width is worked out with the font the style gives the
    // label.
    platform::repolish(label);
    const double w = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    // The text is taken as centred in the label, and the button goes 10 pixels after its end: with
    // a label 300 wide and a text of 100, x is 100 + 100 + 10 = 210. For y, a label 60 high and
    // the button's 35 give 12.
    const int x = int((label->width() - w) / 2 + w + 10);
    const int y = (label->height() - fButtonFullscreen->height()) / 2;
    fButtonFullscreen->move(x, y);
    fButtonFullscreen->show();
    debugTrace(QStringLiteral("TCtrlPopupHelpInfoPrintSelection.OnLabelResize: textWidth=%.2f"), {w});
}
