/*
 * Runs the checkout step where the customer looks over the order, fills in date, comment and
 * delivery, accepts the terms and places or saves it. OnOpen builds the form once per tab, or
 * binds to the one already there, connects the handlers and fills the fields from the order;
 * OnClose undoes the connections and drops the order. Wide steps show everything at once, narrow
 * ones walk through information, delivery and summary, with fSubStep as the shared state that
 * viewModeUpdate turns into visible blocks. Some fields write to the order as they are edited, and
 * the next button checks and stores them again before the workflow moves on. Saving on a media
 * takes the same way out with another send type.
 */
#include "checkout/recap/CtrlOrderRecap.h"

#include "checkout/CheckoutForm.h"
#include "shell/controllers/AppDate.h"
#include "checkout/receipt/Receipt.h"
#include "checkout/receipt/ReceiptRecapView.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/CtrlOrderRecapNotif.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "platform/gui/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace checkoutform;

namespace {

// One dialog function shared by every instance of the step. It starts empty, which makes
// btnSaveOnMediaClick use the platform's file dialog.
std::function<QString(const QString&)>& saveDialogSlot()
{
    static std::function<QString(const QString&)> dialog;
    return dialog;
}

const TLangText ltxtRecapPrevious(QStringLiteral(u"< Previous"));

// Marks the "New" entry of the address list. A typed address gets the Id -1 too, so loadAddresses
// can map any negative Id back to this entry.
constexpr int NewAddressTag = -1;
// Holds the nine address rows: the last one starts at 72 + 8 * 32 = 328 and ends at 354. Another
// row, or a larger row step, needs a larger block.
constexpr int TopBlockHeight = 355;
// Inclusive: a step 800 wide is split into sub-steps, one 801 wide shows the full view.
constexpr int SubStepWidthMax = 800;
// The top of a group's content: under its title (which the style places 26
// from the top), where the address rows start too.
constexpr int GroupContentTop = 72;
constexpr int SummaryContentTop = 60;
// The width OnStepResize aims at for the summary in the full view; the rest of the step becomes
// side margin.
constexpr int SummaryWidth = 600;

// The object name matters as much as the title: bindForm finds the widgets again by it, so the
// helpers here take it as a required argument.
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title, const QString& style)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    platform::setStyleLookup(box, style);
    return box;
}

QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    platform::setStyleLookup(m, QStringLiteral("editFieldStyle"));
    return m;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    platform::setStyleLookup(c, QStringLiteral("RecapCheckBox"));
    return c;
}

} // namespace

// The function gets the last save path as its starting value and returns the chosen path, empty
// for a cancelled dialog. Passing an empty function brings the platform dialog back.
void TCtrlOrderRecap::setSaveDialog(std::function<QString(const QString& initial)> dialog)
{
    saveDialogSlot() = std::move(dialog);
}

// Prepares the receipt before the form exists, so that the summary has prices to paint when the
// step opens. Without an order nothing is prepared.
TCtrlOrderRecap::TCtrlOrderRecap(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
    fOrder = mainFrame->GetOrder();
    if (!fOrder)
        return;
    // A price that cannot be computed leaves the summary short of it; the
    // customer is told and the step stays usable.
    try {
        // A receipt is kept only while its order is already being sent; in any other case it is
        // replaced and priced anew, so that changes made in earlier steps count.
        if (!(fOrder->Receipt() && fOrder->IsSentToLabInProgress())) {
            auto receipt = std::make_unique<TReceipt>(mainFrame);
            // The plain pointer is taken before the move empties the unique_ptr. The receipt is
            // attached first and priced afterwards, so a price that throws leaves the order with a
            // receipt holding what was computed until then.
            TReceipt* filled = receipt.get();
            fOrder->SetReceipt(std::move(receipt));
            fOrder->calcPrintPrice(nullptr, filled);
            fOrder->calcAlbumPrice(filled);
            fOrder->calcTemplatePrice(filled);
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlOrderRecap.Create"), &e);
        mainFrame->ShowEx(e);
    }
}

TCtrlOrderRecap::~TCtrlOrderRecap() = default;

// ---- form --------------------------------------------------------------------------

void TCtrlOrderRecap::buildForm()
{
    QWidget* tab = fStepTabItem;
    // The widgets belong to the tab, not to this object, so a later opening may find them there.
    // It then only fills the member pointers; building again would double the form and its names.
    if (tab->findChild<QWidget*>(QStringLiteral("GroupBoxRecapOrder"))) {
        bindForm();
        return;
    }
    auto* tabColumn = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!tabColumn)
        tabColumn = new QVBoxLayout(tab);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    // The stand-in summary of earlier builds may still be there.
    if (QWidget* old = tab->findChild<QWidget*>(QStringLiteral("VertScrollBoxRecapOrder")))
        delete old;
    // An older widget named VertScrollBoxRecapOrder has to be gone by now: the summary's scroll
    // area below takes the same name, and a search by name could return the wrong one.
    QGroupBox* box = groupBox(tab, QStringLiteral("GroupBoxRecapOrder"), QStringLiteral("Checkout"),
                              QStringLiteral("GroupBoxPanelSimpleStyle"));
    // Hidden while it is filled and shown as the last step of the build, so the half-built form
    // does not appear.
    box->hide();
    tabColumn->addWidget(box);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setSpacing(8);

    auto* container = new QScrollArea(box);
    container->setObjectName(QStringLiteral("VertScrollBoxRecapOrderContainer"));
    container->setWidgetResizable(true);
    container->setFrameShape(QFrame::NoFrame);
    container->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since setWidget below hands it to the scroll area, which owns it from
    // then on.
    QWidget* content = widget(nullptr, QStringLiteral("LayoutRecapOrderContainer"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    container->setWidget(content);
    boxColumn->addWidget(container, 1);

    // Top block: order information and delivery.
    QWidget* top = widget(content, QStringLiteral("LayoutTopRecapOrder"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(10);
    QGroupBox* left = groupBox(top, QStringLiteral("GroupBoxTopLeftRecapOrder"), QStringLiteral("Order Information"),
                               QStringLiteral("GroupBoxSimpleStyle"));
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(14, GroupContentTop, 14, 10);
    QWidget* consumer = widget(left, QStringLiteral("LayoutTopLeftRecapOrderConsumer"));
    auto* grid = new QGridLayout(consumer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(label(consumer, QStringLiteral("lblPanelOrderRecapConsDate"), QStringLiteral("Withdrawal date"),
                          QStringLiteral("lblFieldStyle")),
                    0, 0);
    grid->addWidget(edit(consumer, QStringLiteral("editPanelOrderRecapConsDate")), 0, 1);
    grid->addWidget(label(consumer, QStringLiteral("lblPanelOrderRecapConsRef"), QStringLiteral("Reference"),
                          QStringLiteral("lblFieldStyle")),
                    1, 0);
    grid->addWidget(edit(consumer, QStringLiteral("editPanelOrderRecapConsRef")), 1, 1);
    grid->addWidget(label(consumer, QStringLiteral("lblPanelOrderRecapConsComment"), QStringLiteral("Comment"),
                          QStringLiteral("lblFieldStyle")),
                    2, 0, Qt::AlignTop);
    QWidget* commentBox = widget(consumer, QStringLiteral("RectanglePanelOrderRecapConsComment"));
    auto* commentColumn = new QVBoxLayout(commentBox);
    commentColumn->setContentsMargins(0, 0, 0, 0);
    QPlainTextEdit* comment = memo(commentBox, QStringLiteral("memoPanelOrderRecapConsComment"));
    comment->setFixedHeight(64);
    commentColumn->addWidget(comment);
    grid->addWidget(commentBox, 2, 1);
    grid->addWidget(checkBox(consumer, QStringLiteral("chkPanelOrderRecapConsPostDelivery"), QStringLiteral("Delivery by post")),
                    3, 0, 1, 2);
    auto* addresses = new QComboBox(consumer);
    addresses->setObjectName(QStringLiteral("CbOrderRecapAddressChoose"));
    platform::setStyleLookup(addresses, QStringLiteral("editFieldStyle"));
    grid->addWidget(addresses, 4, 0, 1, 2);
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(checkBox(consumer, QStringLiteral("chkPanelOrderRecapConsCalibration"),
                                       QStringLiteral("Calibrating photo")));
    calibrationRow->addWidget(button(consumer, QStringLiteral("btnCalibrationReadMore"), QStringLiteral("Read more"),
                                     QStringLiteral("CartLinkBtn")));
    calibrationRow->addStretch(1);
    grid->addLayout(calibrationRow, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    leftColumn->addWidget(consumer);

    QWidget* kiosk = widget(left, QStringLiteral("LayoutTopLeftRecapOrderKiosk"));
    auto* kioskGrid = new QGridLayout(kiosk);
    kioskGrid->setContentsMargins(0, 0, 0, 0);
    kioskGrid->addWidget(label(kiosk, QStringLiteral("lblPanelOrderRecapKioskName"), QStringLiteral("Name"),
                               QStringLiteral("lblFieldStyle")),
                         0, 0);
    kioskGrid->addWidget(edit(kiosk, QStringLiteral("editPanelOrderRecapKioskName")), 0, 1);
    kioskGrid->addWidget(label(kiosk, QStringLiteral("lblPanelOrderRecapKioskPhone"), QStringLiteral("Phone number"),
                               QStringLiteral("lblFieldStyle")),
                         1, 0);
    kioskGrid->addWidget(edit(kiosk, QStringLiteral("editPanelOrderRecapKioskPhone")), 1, 1);
    kioskGrid->addWidget(label(kiosk, QStringLiteral("lblPanelOrderRecapKioskRef"), QStringLiteral("Notes"),
                               QStringLiteral("lblFieldStyle")),
                         2, 0, Qt::AlignTop);
    kioskGrid->addWidget(memo(kiosk, QStringLiteral("memoPanelOrderRecapKioskRef")), 2, 1);
    kioskGrid->setColumnStretch(1, 1);
    leftColumn->addWidget(kiosk);
    leftColumn->addStretch(1);
    topRow->addWidget(left, 1);

    QGroupBox* right = groupBox(top, QStringLiteral("GroupBoxTopRightRecapOrder"), QStringLiteral("Delivery"),
                                QStringLiteral("GroupBoxSimpleStyle"));
    right->setMinimumWidth(300);
    // This panel has no layout: addrCtrlPlace sets its rows by hand, because their order depends
    // on the country's address style.
    QWidget* form = widget(right, QStringLiteral("layoutRecapOrderAddress"));
    const std::pair<const char*, const char*> rows[] = {
        {"Label", "Label"},        {"Name", "Name, firstname *"}, {"Adr1", "Line 1 *"},
        {"Adr2", "Line 2"},        {"Adr3", "Line 3"},            {"Postbox", "Post box"},
        {"Postcode", "Postal code *"}, {"City", "City *"},        {"Country", "Country *"},
    };
    // Label and input share the suffix after their prefixes. addressLabel relies on this to get
    // from an input to its label, and bindForm on the input names matching the members.
    for (const auto& [suffix, text] : rows) {
        label(form, QStringLiteral("lblLayoutRecapOrderAddress") + QLatin1String(suffix), QLatin1String(text),
              QStringLiteral("lblFieldStyle"));
        edit(form, QStringLiteral("editLayoutRecapOrderAddress") + QLatin1String(suffix));
    }
    QWidget* noForm = widget(right, QStringLiteral("layoutRecapOrderAddressNoForm"));
    auto* noFormColumn = new QVBoxLayout(noForm);
    QLabel* collect = label(noForm, QStringLiteral("textRecapOrderAddressNoForm"),
                            QStringLiteral("Your order will be soon available. You can collect it at our shop."),
                            QStringLiteral("RecapCollectText"));
    collect->setWordWrap(true);
    collect->setAlignment(Qt::AlignCenter);
    noFormColumn->addWidget(collect);
    topRow->addWidget(right);
    contentColumn->addWidget(top);

    // The summary the receipt paints.
    QWidget* bottom = widget(content, QStringLiteral("LayoutBottomRecapOrder"));
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    QGroupBox* summary = groupBox(bottom, QStringLiteral("GroupBoxRecapOrderSummary"), QStringLiteral("Order Summary"),
                                  QStringLiteral("GroupBoxSimpleStyle"));
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(10, SummaryContentTop, 10, 10);
    auto* summaryScroll = new QScrollArea(summary);
    summaryScroll->setObjectName(QStringLiteral("VertScrollBoxRecapOrder"));
    summaryScroll->setWidgetResizable(true);
    summaryScroll->setFrameShape(QFrame::NoFrame);
    platform::setStyleLookup(summaryScroll, QStringLiteral("LongTextScroll"));
    // Also made without a parent; setWidget gives it to the scroll area. It gets the main window
    // rather than a receipt, so a replaced receipt needs no new view.
    auto* view = new TReceiptRecapView(fMain);
    view->setObjectName(QStringLiteral("LayoutRecapOrder"));
    platform::setStyleLookup(view, QStringLiteral("LongTextDetails"));
    view->setContentsMargins(20, 16, 20, 16);
    summaryScroll->setWidget(view);
    summaryColumn->addWidget(summaryScroll);
    bottomColumn->addWidget(summary);
    contentColumn->addWidget(bottom, 1);
    // Takes the height the shown blocks leave (the form sub-steps).
    contentColumn->addStretch(0);

    // The button bar: placed by adjustBottomPositions.
    QWidget* bar = widget(box, QStringLiteral("LayoutBottomRecapButtons"));
    // Left empty here. Which cell a button gets depends on the width and on what is shown, so
    // adjustBottomPositions puts the widgets in.
    new QGridLayout(bar);
    button(bar, QStringLiteral("btnPanelBottomRecapPrevious"), ltxtRecapPrevious.Text(), QStringLiteral("BackBtnPrevious"));
    QWidget* cgu = widget(bar, QStringLiteral("LayoutPanelBottomRecapCgu"));
    auto* cguRow = new QHBoxLayout(cgu);
    cguRow->setContentsMargins(0, 0, 0, 0);
    cguRow->addWidget(checkBox(cgu, QStringLiteral("checkBoxCguAccept"), QString()));
    QLabel* cguLabel = label(cgu, QStringLiteral("labelCguAccept"), QStringLiteral("I accept the Terms and Conditions"),
                             QStringLiteral("RecapCguLink"));
    cguLabel->setCursor(Qt::PointingHandCursor);
    cguRow->addWidget(cguLabel, 1);
    button(bar, QStringLiteral("btnSaveOnMedia"), QStringLiteral("Save on a media"), QStringLiteral("BackBtnPrevious"));
    button(bar, QStringLiteral("btnPanelBottomRecapNext"), ltxtPlaceOrder.Text(), QStringLiteral("BackBtnNext"));
    boxColumn->addWidget(bar);
    auto* timer = new QTimer(tab);
    timer->setObjectName(QStringLiteral("TimerGuiEffect"));
    // Has to come before the connection below, which uses the member pointer that this call sets.
    bindForm();
    // The way back is the form's own: it does not depend on the step's state.
    IMainFrame* main = fMain;
    // Made only when the form is built, so reopening the step does not add a second connection and
    // go back twice. It captures the main window instead of this, and has the tab as context, so
    // it stays valid after this step object is gone.
    connect(btnPanelBottomRecapPrevious, &QPushButton::clicked, tab, [main]() {
        guarded("TCtrlOrderRecap.btnPanelBottomRecapPreviousClick", [main]() { main->goWorkflowPrevious(true); });
    });
    box->show();
}

// Points the members at the tab's widgets. Needed on both ways through buildForm, since a new step
// object starts without pointers even when the form exists.
void TCtrlOrderRecap::bindForm()
{
    QWidget* tab = fStepTabItem;
// The macro turns the member's name into the object name to search for. Renaming a member without
// the matching string in buildForm breaks the binding without a compile error.
#define QUINDRA_RECAP_BIND(type, name) name = find<type>(tab, #name)
    QUINDRA_RECAP_BIND(QGroupBox, GroupBoxRecapOrder);
    QUINDRA_RECAP_BIND(QScrollArea, VertScrollBoxRecapOrderContainer);
    QUINDRA_RECAP_BIND(QWidget, LayoutRecapOrderContainer);
    QUINDRA_RECAP_BIND(QWidget, LayoutTopRecapOrder);
    QUINDRA_RECAP_BIND(QGroupBox, GroupBoxTopLeftRecapOrder);
    QUINDRA_RECAP_BIND(QWidget, LayoutTopLeftRecapOrderConsumer);
    QUINDRA_RECAP_BIND(QWidget, LayoutTopLeftRecapOrderKiosk);
    QUINDRA_RECAP_BIND(QLabel, lblPanelOrderRecapConsDate);
    QUINDRA_RECAP_BIND(QLineEdit, editPanelOrderRecapConsDate);
    QUINDRA_RECAP_BIND(QLineEdit, editPanelOrderRecapConsRef);
    QUINDRA_RECAP_BIND(QWidget, RectanglePanelOrderRecapConsComment);
    QUINDRA_RECAP_BIND(QPlainTextEdit, memoPanelOrderRecapConsComment);
    QUINDRA_RECAP_BIND(QCheckBox, chkPanelOrderRecapConsPostDelivery);
    QUINDRA_RECAP_BIND(QComboBox, CbOrderRecapAddressChoose);
    QUINDRA_RECAP_BIND(QCheckBox, chkPanelOrderRecapConsCalibration);
    QUINDRA_RECAP_BIND(QPushButton, btnCalibrationReadMore);
    QUINDRA_RECAP_BIND(QLineEdit, editPanelOrderRecapKioskName);
    QUINDRA_RECAP_BIND(QLineEdit, editPanelOrderRecapKioskPhone);
    QUINDRA_RECAP_BIND(QLabel, lblPanelOrderRecapKioskPhone);
    QUINDRA_RECAP_BIND(QPlainTextEdit, memoPanelOrderRecapKioskRef);
    QUINDRA_RECAP_BIND(QGroupBox, GroupBoxTopRightRecapOrder);
    QUINDRA_RECAP_BIND(QWidget, layoutRecapOrderAddress);
    QUINDRA_RECAP_BIND(QWidget, layoutRecapOrderAddressNoForm);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressLabel);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressName);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressAdr1);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressAdr2);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressAdr3);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressPostbox);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressPostcode);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressCity);
    QUINDRA_RECAP_BIND(QLineEdit, editLayoutRecapOrderAddressCountry);
    QUINDRA_RECAP_BIND(QWidget, LayoutBottomRecapOrder);
    QUINDRA_RECAP_BIND(QGroupBox, GroupBoxRecapOrderSummary);
    QUINDRA_RECAP_BIND(QScrollArea, VertScrollBoxRecapOrder);
    QUINDRA_RECAP_BIND(TReceiptRecapView, LayoutRecapOrder);
    QUINDRA_RECAP_BIND(QWidget, LayoutBottomRecapButtons);
    QUINDRA_RECAP_BIND(QPushButton, btnPanelBottomRecapPrevious);
    QUINDRA_RECAP_BIND(QWidget, LayoutPanelBottomRecapCgu);
    QUINDRA_RECAP_BIND(QCheckBox, checkBoxCguAccept);
    QUINDRA_RECAP_BIND(QLabel, labelCguAccept);
    QUINDRA_RECAP_BIND(QPushButton, btnSaveOnMedia);
    QUINDRA_RECAP_BIND(QPushButton, btnPanelBottomRecapNext);
    QUINDRA_RECAP_BIND(QTimer, TimerGuiEffect);
#undef QUINDRA_RECAP_BIND
}

// The nine inputs in a fixed order, for work that treats them alike: clearing, read-only state and
// width. The order on screen comes from addrCtrlPlace instead.
QList<QLineEdit*> TCtrlOrderRecap::addressEdits() const
{
    return {editLayoutRecapOrderAddressLabel,    editLayoutRecapOrderAddressName,     editLayoutRecapOrderAddressAdr1,
            editLayoutRecapOrderAddressAdr2,     editLayoutRecapOrderAddressAdr3,     editLayoutRecapOrderAddressPostbox,
            editLayoutRecapOrderAddressPostcode, editLayoutRecapOrderAddressCity,     editLayoutRecapOrderAddressCountry};
}

// Swaps the name prefix: editLayoutRecapOrderAddressCity gives the suffix City and so
// lblLayoutRecapOrderAddressCity. Callers use the result without a null check, so an input needs
// its label.
QLabel* TCtrlOrderRecap::addressLabel(QLineEdit* edit) const
{
    const QString suffix = edit->objectName().mid(QStringLiteral("editLayoutRecapOrderAddress").size());
    return layoutRecapOrderAddress->findChild<QLabel*>(QStringLiteral("lblLayoutRecapOrderAddress") + suffix);
}

// Rows 32 apart, each edit beside its label, in the reading order of the
// country's addresses; the tab order follows the rows.
void TCtrlOrderRecap::addrCtrlPlace()
{
    // The rows start below the group's title because the panel covers the group from its top edge.
    // With steps of 32 the first rows lie at 72, 104 and 136.
    fAddrCtrlPosY = GroupContentTop;
    fAddrCtrlTabOrder = 2;
    const bool japan = fMain->isJapanAddressStyle();
    // Label and name lead in both styles. The Japanese style then goes from postal code and city
    // to the street lines and leaves the country out; the other style ends with the country.
    QList<QLineEdit*> order = {editLayoutRecapOrderAddressLabel, editLayoutRecapOrderAddressName};
    if (japan)
        order << editLayoutRecapOrderAddressPostcode << editLayoutRecapOrderAddressCity << editLayoutRecapOrderAddressAdr1
              << editLayoutRecapOrderAddressAdr2 << editLayoutRecapOrderAddressAdr3 << editLayoutRecapOrderAddressPostbox;
    else
        order << editLayoutRecapOrderAddressAdr1 << editLayoutRecapOrderAddressAdr2 << editLayoutRecapOrderAddressAdr3
              << editLayoutRecapOrderAddressPostbox << editLayoutRecapOrderAddressPostcode
              << editLayoutRecapOrderAddressCity << editLayoutRecapOrderAddressCountry;
    // The country row is not placed in the Japanese style, so it is hidden with its label; both
    // are shown again if the style has changed since the last opening.
    editLayoutRecapOrderAddressCountry->setVisible(!japan);
    addressLabel(editLayoutRecapOrderAddressCountry)->setVisible(!japan);
    QWidget* previous = nullptr;
    for (QLineEdit* e : order) {
        QLabel* l = addressLabel(e);
        l->setGeometry(14, int(fAddrCtrlPosY), 130, 26);
        e->move(150, int(fAddrCtrlPosY));
        e->setFixedHeight(26);
        e->setProperty("tabOrder", fAddrCtrlTabOrder++);
        if (previous)
            QWidget::setTabOrder(previous, e);
        previous = e;
        fAddrCtrlPosY += 32;
    }
    // Comes after the moves, because each width is worked out from the input's left edge.
    placeAddressInputs();
}

// Fits the two delivery panels to the group, which has no layout of its own to do it. In a group
// 536 wide, an input at 150 gets 536 - 20 - 150 = 366; in one 200 wide the 30 left are raised to
// 50.
void TCtrlOrderRecap::placeAddressInputs()
{
    // Each input as wide as the group less 20 less its own left, at least 50.
    const int width = GroupBoxTopRightRecapOrder->width();
    layoutRecapOrderAddress->setGeometry(0, 0, width, GroupBoxTopRightRecapOrder->height());
    // Starts 40 lower to leave the group's title free; the height is held at 0 when the group is
    // lower than that.
    layoutRecapOrderAddressNoForm->setGeometry(0, 40, width, std::max(0, GroupBoxTopRightRecapOrder->height() - 40));
    for (QLineEdit* e : addressEdits())
        e->setFixedWidth(std::max(50, width - 20 - e->x()));
}

// Watches two widgets between OnOpen and OnClose: the delivery group, whose hand-placed content
// has to follow its size, and the terms label, which as a QLabel has no clicked signal. The events
// are passed on to the base class, not swallowed.
bool TCtrlOrderRecap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GroupBoxTopRightRecapOrder && event->type() == QEvent::Resize)
        placeAddressInputs();
    else if (watched == labelCguAccept && event->type() == QEvent::MouseButtonRelease)
        guarded("TCtrlOrderRecap.labelCguAcceptClick", [this]() { labelCguAcceptClick(); });
    return TCtrlStepBase::eventFilter(watched, event);
}

// ---- opening and closing --------------------------------------------------------

void TCtrlOrderRecap::OnOpen(IMainFrame* mainFrame)
{
    // The order is read again here, since OnClose sets it to null. The form has to exist before
    // addrCtrlPlace can move its rows.
    TCtrlStepBase::OnOpen(mainFrame);
    fOrder = fMain->GetOrder();
    buildForm();
    addrCtrlPlace();
    fOrder->Check();
    // Goes back to uploading, as SaveOnDisk may have left the order on saving during an earlier
    // pass through this step.
    fOrder->sendType = TPrintOrder::stUpload;

    // Connects one handler: the signal's arguments are dropped, the call runs inside guarded under
    // the given name, and the connection is kept in fHandlers for OnClose to undo.
    const auto bind = [this](auto* sender, auto signal, const char* context, auto handler) {
        fHandlers << connect(sender, signal, this, [this, context, handler](auto&&...) { guarded(context, [this, handler]() { handler(); }); });
    };
    // The clicked signal comes from the customer's click and not from setChecked, so filling the
    // form from the order does not run these handlers.
    bind(chkPanelOrderRecapConsPostDelivery, &QCheckBox::clicked, "TCtrlOrderRecap.chkPanelOrderRecapConsPostDeliveryChange",
         [this]() { chkPanelOrderRecapConsPostDeliveryChange(true); });
    bind(chkPanelOrderRecapConsCalibration, &QCheckBox::clicked, "TCtrlOrderRecap.chkPanelOrderRecapConsCalibrationChange",
         [this]() {
             // The choice is also copied to the check box of the same meaning elsewhere in the
             // main window, if the lookup finds one, so that the two do not disagree.
             fOrder->SetCalibrationImage(chkPanelOrderRecapConsCalibration->isChecked());
             if (auto* mirror = qobject_cast<QCheckBox*>(fMain->GetFieldValueByName(QStringLiteral("chkAddCalibratingPhoto"))))
                 mirror->setChecked(chkPanelOrderRecapConsCalibration->isChecked());
         });
    bind(btnCalibrationReadMore, &QPushButton::clicked, "TCtrlOrderRecap.btnCalibrationReadMoreClick", [this]() {
        if (auto* notif = dynamic_cast<ICtrlOrderRecapNotif*>(fMain))
            notif->showCalibrationPopup();
    });
    bind(btnSaveOnMedia, &QPushButton::clicked, "TCtrlOrderRecap.btnSaveOnMediaClick", [this]() { btnSaveOnMediaClick(); });
    bind(CbOrderRecapAddressChoose, qOverload<int>(&QComboBox::activated), "TCtrlOrderRecap.CbOrderRecapAddressChooseChange",
         [this]() { fillAddressInputs(); });
    bind(btnPanelBottomRecapNext, &QPushButton::clicked, "TCtrlOrderRecap.btnPanelBottomRecapNextClick",
         [this]() { btnPanelBottomRecapNextClick(); });
    // An answer from the customer ends the blinking, whether the box was ticked or cleared;
    // cguCheck looks at the state later.
    bind(checkBoxCguAccept, &QCheckBox::clicked, "TCtrlOrderRecap.checkBoxCguAcceptClick", [this]() {
        btnPanelBottomRecapNext->setEnabled(true);
        checkBoxCguAcceptBlinkStop();
    });
    // The five compulsory inputs are checked again on each edit. The focus is left alone, or the
    // cursor would jump to another empty field while the customer types.
    for (QLineEdit* e : {editLayoutRecapOrderAddressName, editLayoutRecapOrderAddressAdr1, editLayoutRecapOrderAddressPostcode,
                         editLayoutRecapOrderAddressCity, editLayoutRecapOrderAddressCountry})
        bind(e, &QLineEdit::textEdited, "TCtrlOrderRecap.editLayoutRecapOrderAddressKeyUp", [this]() {
            fieldCheckClear();
            checkFieldsAddress(false);
        });
    // Waits for the end of the entry: a half-typed date would be refused at each key.
    bind(editPanelOrderRecapConsDate, &QLineEdit::editingFinished, "TCtrlOrderRecap.editPanelOrderRecapConsDateChange",
         [this]() { editPanelOrderRecapConsDateChange(); });
    bind(editPanelOrderRecapConsRef, &QLineEdit::textEdited, "TCtrlOrderRecap.editPanelOrderRecapConsRefChange",
         [this]() { fOrder->SetConsumerReference(editPanelOrderRecapConsRef->text()); });
    bind(memoPanelOrderRecapConsComment, &QPlainTextEdit::textChanged, "TCtrlOrderRecap.memoPanelOrderRecapConsCommentChange",
         [this]() { fOrder->SetComments(memoPanelOrderRecapConsComment->toPlainText()); });
    bind(TimerGuiEffect, &QTimer::timeout, "TCtrlOrderRecap.TimerGuiEffectTimer", [this]() { TimerGuiEffectTimer(); });
    GroupBoxTopRightRecapOrder->installEventFilter(this);
    labelCguAccept->installEventFilter(this);

    const bool kiosk = fMain->IsKiosk();
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    if (kiosk) {
        btnSaveOnMedia->hide();
        LayoutTopLeftRecapOrderConsumer->hide();
        LayoutTopLeftRecapOrderKiosk->show();
        // With nothing but direct prints in a kiosk order, neither customer details nor delivery
        // are asked for, so the whole top block goes.
        LayoutTopRecapOrder->setVisible(!fOrder->HasOnlyDirectPrint());
        if (!fOrder->HasOnlyDirectPrint()) {
            editPanelOrderRecapKioskName->setText(fOrder->ConsumerName());
            editPanelOrderRecapKioskPhone->setText(fOrder->ConsumerPhone());
            memoPanelOrderRecapKioskRef->setPlainText(fOrder->Comments());
        }
        const bool phone = fMain->customerDetailMode() == cdm_NamePhoneNote;
        editPanelOrderRecapKioskPhone->setVisible(phone);
        lblPanelOrderRecapKioskPhone->setVisible(phone);
    } else {
        btnSaveOnMedia->setVisible(!fMain->IsTxlOffline() && !mobile);
        LayoutTopLeftRecapOrderConsumer->show();
        LayoutTopRecapOrder->show();
        LayoutTopLeftRecapOrderKiosk->hide();
    }
    // Terms are asked for outside the kiosk and only when the shop has a text for them. Otherwise
    // the box starts ticked and its panel stays hidden, so that cguCheck lets the order pass.
    fCguToAccept = !kiosk && !fMain->GetWebSvcPhotographerCgu().isEmpty();
    checkBoxCguAccept->setChecked(!fCguToAccept);
    LayoutPanelBottomRecapCgu->setVisible(fCguToAccept);
    setCguColour(false);

    // Takes the order's postal choice into the check box first, because loadAddresses writes the
    // box's state back to the order. The other way round, an order for posting would lose its
    // choice on a fresh form.
    chkPanelOrderRecapConsPostDeliveryChange(false);
    loadAddresses();
    {
        // setPlainText raises textChanged, whose handler is connected by now and would write the
        // text straight back to the order.
        const QSignalBlocker blockRef(editPanelOrderRecapConsRef);
        const QSignalBlocker blockComment(memoPanelOrderRecapConsComment);
        editPanelOrderRecapConsRef->setText(fOrder->ConsumerReference());
        memoPanelOrderRecapConsComment->setPlainText(fOrder->Comments());
    }
    // A withdrawal date before today becomes today.
    QDateTime withdrawal = fOrder->DateWithdrawal();
    if (!withdrawal.isValid() || withdrawal.date() < QDate::currentDate()) {
        withdrawal = QDateTime(QDate::currentDate(), QTime(0, 0));
        fOrder->SetDateWithdrawal(withdrawal);
    }
    editPanelOrderRecapConsDate->setText(appDateToStr(withdrawal.date()));
    fMain->setWorkflowStepNextMax(&staticMetaObject);

    if (mobile) {
        GroupBoxRecapOrder->setTitle(QString());
        GroupBoxRecapOrder->layout()->setContentsMargins(6, 0, 6, 6);
        platform::setStyleLookup(GroupBoxRecapOrder, QStringLiteral("GroupBoxPanelSimpleMobileStyle"));
    } else {
        GroupBoxRecapOrder->setTitle(ltxtCheckout.Text());
        GroupBoxRecapOrder->layout()->setContentsMargins(20, 72, 20, 10);
        platform::setStyleLookup(GroupBoxRecapOrder, QStringLiteral("GroupBoxPanelSimpleStyle"));
    }
    // Without a calibration image the option is hidden and shown unticked, whatever the order
    // says.
    const bool calibration = !fMain->calibrationImagePath().isEmpty();
    chkPanelOrderRecapConsCalibration->setVisible(calibration);
    btnCalibrationReadMore->setVisible(calibration);
    chkPanelOrderRecapConsCalibration->setChecked(calibration && fOrder->CalibrationImage());
    fOpened = true;
    // Starts from the full view and lets the width decide. viewModeSwitch returns early when the
    // full view stays, so viewModeUpdate is called in any case to lay the form out once.
    fSubStep = corss_full;
    viewModeSwitch(fStepTabItem->width());
    viewModeUpdate();
    if (LayoutRecapOrder)
        LayoutRecapOrder->update();
}

// Cuts what still leads from the form to this object. The widgets stay in the tab, so a handler
// left connected would run with a null order, or twice after the next opening.
void TCtrlOrderRecap::OnClose()
{
    checkBoxCguAcceptBlinkStop();
    // The terms popup may still be open. It is held weakly, so a closed one gives null here; an
    // open one is told to forget this step and does not answer it later.
    if (auto popup = std::dynamic_pointer_cast<TCtrlPopupCgu>(fCguPopup.lock()))
        popup->forgetNotif();
    fOpened = false;
    for (const QMetaObject::Connection& c : fHandlers)
        disconnect(c);
    fHandlers.clear();
    if (GroupBoxTopRightRecapOrder)
        GroupBoxTopRightRecapOrder->removeEventFilter(this);
    if (labelCguAccept)
        labelCguAccept->removeEventFilter(this);
    // Null marks the step as closed for viewModeUpdate and for the date handler, which return when
    // they see it.
    fOrder = nullptr;
    TCtrlStepBase::OnClose();
}

// The title follows the sub-step, so a change of fSubStep has to be followed by updateTopBarInfo,
// as the switching methods do.
void TCtrlOrderRecap::OnGetTopBarTitle(QString& text)
{
    switch (fSubStep) {
    case corss_full:
        text = ltxtCheckout.Text();
        break;
    case corss_orderInfo:
        text = ltxtCheckoutInformation.Text();
        break;
    case corss_orderDelivery:
        text = ltxtCheckoutDelivery.Text();
        break;
    case corss_orderRecap:
        text = ltxtCheckoutSummary.Text();
        break;
    }
}

// ---- addresses ---------------------------------------------------------------------------

void TCtrlOrderRecap::loadAddresses()
{
    const QSignalBlocker block(CbOrderRecapAddressChoose);
    CbOrderRecapAddressChoose->clear();
    // Remembered because the rules below can change the postal choice without a click; the fees
    // are worked out again only if they did.
    const bool postalBefore = fOrder->PostalShipping();
    Photographe2* shop = fMain->GetWebSvcPhotographer();
    if (shop && shop->RetourDesCommandesParPoste()) {
        Consommateur2* consumer = fMain->GetWebSvcConsumerFull();
        // Posting is forced for a customer on the EurosCB tariff whose shop demands it: the box is
        // ticked and locked. Without a customer record nothing is forced.
        const bool compulsory = consumer && consumer->TypeTarif() == ServiceEnums::Tarif_TypeTarif::EurosCB &&
                                shop->RetourDesCommandesParPosteObligatoire();
        if (compulsory)
            chkPanelOrderRecapConsPostDelivery->setChecked(true);
        chkPanelOrderRecapConsPostDelivery->setEnabled(!compulsory);
        fOrder->SetPostalShipping(chkPanelOrderRecapConsPostDelivery->isChecked());
        layoutRecapOrderAddress->setVisible(chkPanelOrderRecapConsPostDelivery->isChecked());
        layoutRecapOrderAddressNoForm->setVisible(!chkPanelOrderRecapConsPostDelivery->isChecked());
        CbOrderRecapAddressChoose->show();
        chkPanelOrderRecapConsPostDelivery->show();

        // "New" comes first, at index 0, so the account's addresses start at index 1; the default
        // below and fillAddressInputs count on this.
        CbOrderRecapAddressChoose->addItem(ltxtNew.Text(), NewAddressTag);
        Adresse2* home = fMain->GetWebSvcAddressHome();
        Adresse2* invoice = fMain->GetWebSvcAddressInvoice();
        if (home)
            CbOrderRecapAddressChoose->addItem(ltxtMainAddress.Text(), home->Id());
        if (invoice)
            CbOrderRecapAddressChoose->addItem(ltxtInvoicingAddress.Text(), invoice->Id());
        int unnamed = 0;
        if (TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery())
            for (Adresse2* address : *delivery) {
                // The delivery list can repeat the main or invoicing address, which already has
                // its entry under a clearer name.
                if ((home && address->Id() == home->Id()) || (invoice && address->Id() == invoice->Id()))
                    continue;
                // Unnamed addresses are numbered 1, 2 and so on, so the list has no blank lines.
                // The number is written into the address record itself and so shows in the label
                // input too.
                if (address->Libelle().isEmpty())
                    address->SetLibelle(QString::number(++unnamed));
                CbOrderRecapAddressChoose->addItem(address->Libelle(), address->Id());
            }
        // The first account address is the default, or "New" if there is none. An address already
        // chosen in the order wins: with New, main 12 and delivery 40 in the list, a chosen 40
        // gives index 2 and a typed one (-1) gives 0. An Id that is not listed keeps the default.
        int index = CbOrderRecapAddressChoose->count() > 1 ? 1 : 0;
        if (Adresse2* chosen = fOrder->PostalAddress(); chosen && chosen->Id() != 0) {
            const int found = CbOrderRecapAddressChoose->findData(chosen->Id() < 0 ? NewAddressTag : chosen->Id());
            if (found >= 0)
                index = found;
        }
        CbOrderRecapAddressChoose->setCurrentIndex(index);
        // Setting the index from code does not raise activated, so the inputs have to be filled by
        // hand.
        fillAddressInputs();
    } else {
        // No posting at this shop, or no shop record: the address controls go, the collect text
        // shows, and the order's postal flag is cleared so that no earlier choice survives.
        CbOrderRecapAddressChoose->hide();
        layoutRecapOrderAddress->hide();
        layoutRecapOrderAddressNoForm->show();
        chkPanelOrderRecapConsPostDelivery->hide();
        chkPanelOrderRecapConsPostDelivery->setChecked(false);
        fOrder->SetPostalShipping(false);
    }
    if (fOrder->PostalShipping() != postalBefore)
        updateShippingFees();
}

void TCtrlOrderRecap::changeInputsReadOnly(bool readOnly)
{
    for (QLineEdit* e : addressEdits())
        e->setReadOnly(readOnly);
}

// Shows the address chosen in the list and, if it is an account address, makes it the order's. It
// expects a filled list: with no entry the tag would read as 0, which is not the mark for "New".
void TCtrlOrderRecap::fillAddressInputs()
{
    // While posting is off, the list goes back to the first account address, if there is one,
    // instead of staying on "New".
    if (!chkPanelOrderRecapConsPostDelivery->isChecked() && CbOrderRecapAddressChoose->count() > 1) {
        const QSignalBlocker block(CbOrderRecapAddressChoose);
        CbOrderRecapAddressChoose->setCurrentIndex(1);
    }
    const int tag = CbOrderRecapAddressChoose->currentData().toInt();
    Adresse2* address = nullptr;
    if (tag != NewAddressTag) {
        Adresse2* home = fMain->GetWebSvcAddressHome();
        Adresse2* invoice = fMain->GetWebSvcAddressInvoice();
        if (home && home->Id() == tag)
            address = home;
        else if (invoice && invoice->Id() == tag)
            address = invoice;
        else if (TAdresseList* delivery = fMain->GetWebSvcAddressesDelivery())
            for (Adresse2* a : *delivery)
                if (a->Id() == tag)
                    address = a;
    } else if (Adresse2* typed = fOrder->PostalAddress(); typed && typed->Id() < 0) {
        // The address typed in before, coming back to the step: kept, not cleared.
        address = typed;
    }
    if (address) {
        editLayoutRecapOrderAddressLabel->setText(address->Libelle());
        editLayoutRecapOrderAddressName->setText(address->Identite());
        editLayoutRecapOrderAddressAdr1->setText(address->Rue());
        editLayoutRecapOrderAddressAdr2->setText(address->ComplementAdresse1());
        editLayoutRecapOrderAddressAdr3->setText(address->ComplementAdresse2());
        editLayoutRecapOrderAddressPostcode->setText(address->CodePostal());
        editLayoutRecapOrderAddressPostbox->setText(address->BoitePostale());
        editLayoutRecapOrderAddressCity->setText(address->Ville());
        editLayoutRecapOrderAddressCountry->setText(address->Pays());
    } else {
        // Reached for "New" with nothing typed yet, or when no address has the chosen Id.
        for (QLineEdit* e : addressEdits())
            e->clear();
        // The country input is hidden in the Japanese style but still compulsory in
        // checkFieldsAddress. Filling it in lets a new address pass a check the customer could not
        // satisfy.
        if (fMain->isJapanAddressStyle())
            editLayoutRecapOrderAddressCountry->setText(QStringLiteral("JAPAN"));
    }
    // Account addresses are shown for reading only; edits are open for a new one.
    changeInputsReadOnly(tag != NewAddressTag);
    fieldCheckClear();
    checkFieldsAddress(false);
    // A new address is not given to the order here. That happens in btnPanelBottomRecapNextClick,
    // once its fields have passed the check.
    if (tag != NewAddressTag) {
        try {
            fOrder->SetPostalAddressId(tag);
        } catch (const std::exception& e) {
            // An account address the delivery list does not hold stays shown;
            // the order keeps its previous choice.
            warnTrace(QStringLiteral("TCtrlOrderRecap.fillAddressInputs"), &e);
        }
    }
}

// Checks the five inputs marked with a star. It does not clear earlier results, so callers run
// fieldCheckClear first and can add checks of their own before asking fieldCheckOk.
bool TCtrlOrderRecap::checkFieldsAddress(bool setFocus)
{
    for (QLineEdit* e : {editLayoutRecapOrderAddressName, editLayoutRecapOrderAddressAdr1, editLayoutRecapOrderAddressPostcode,
                         editLayoutRecapOrderAddressCity, editLayoutRecapOrderAddressCountry})
        fieldCheck(addressLabel(e), e, 0, 1, QString(), setFocus);
    return fieldCheckOk();
}

// Serves both directions. After a click the box decides and the order follows; on opening, an
// order for posting ticks the box first. Panels, list and fees then follow the box.
void TCtrlOrderRecap::chkPanelOrderRecapConsPostDeliveryChange(bool fromCustomer)
{
    if (!fromCustomer && fOrder->PostalShipping())
        chkPanelOrderRecapConsPostDelivery->setChecked(true);
    const bool postal = chkPanelOrderRecapConsPostDelivery->isChecked();
    fOrder->SetPostalShipping(postal);
    layoutRecapOrderAddress->setVisible(postal);
    layoutRecapOrderAddressNoForm->setVisible(!postal);
    CbOrderRecapAddressChoose->setEnabled(postal);
    // On the first opening the list is still empty, and loadAddresses fills the inputs itself a
    // little later.
    if (CbOrderRecapAddressChoose->count() > 0)
        fillAddressInputs();
    updateShippingFees();
}

// Brings the receipt's fees in line with the postal choice and repaints the summary. An order
// without a TReceipt is only repainted, and a failure is traced without stopping the step.
void TCtrlOrderRecap::updateShippingFees()
{
    try {
        if (auto* receipt = dynamic_cast<TReceipt*>(fOrder->Receipt()))
            receipt->updateShippingFees();
        if (LayoutRecapOrder)
            LayoutRecapOrder->update();
    } catch (const std::exception& e) {
        debugTrace(QStringLiteral("TCtrlOrderRecap.updateShippingFees"), &e);
    }
}

// ---- dates ---------------------------------------------------------------------------

void TCtrlOrderRecap::editPanelOrderRecapConsDateChange()
{
    // Leaving the field can end the entry when the step has already let go of its order.
    if (!fOrder)
        return;
    const QDate typed = appStrToDate(editPanelOrderRecapConsDate->text());
    // The order keeps its former date when the text is not one. The exception names the field
    // along with the message.
    if (!typed.isValid())
        throw EUser(editPanelOrderRecapConsDate,
                    TLangTextBase::Format(QStringLiteral("'%s' is not a valid date"), {editPanelOrderRecapConsDate->text()}));
    // A day in the past is raised to today, and the field is rewritten so that it shows what the
    // order holds. With today the 10th, an entry for the 8th becomes the 10th.
    const QDate date = std::max(typed, QDate::currentDate());
    fOrder->SetDateWithdrawal(QDateTime(date, QTime(0, 0)));
    editPanelOrderRecapConsDate->setText(appDateToStr(date));
}

// ---- terms ---------------------------------------------------------------------------

void TCtrlOrderRecap::setCguColour(bool orange)
{
    // The colour is remembered because the blink timer turns it over at each tick.
    fCguOrange = orange;
    const QString sheet = orange ? QStringLiteral("color: #FFA500;") : QStringLiteral("color: #000000;");
    checkBoxCguAccept->setStyleSheet(sheet);
    labelCguAccept->setStyleSheet(sheet);
}

// Stops the caller by raising EUser while the terms are not accepted, and starts the blinking to
// show where. Callers run it before they store or send, so a refusal leaves the order as it was.
void TCtrlOrderRecap::cguCheck()
{
    if (fCguToAccept && !checkBoxCguAccept->isHidden() && !checkBoxCguAccept->isChecked()) {
        checkBoxCguAcceptBlink();
        throw EUser(checkBoxCguAccept, ltxtYouMustAcceptTheTermsAndConditions);
    }
}

// Seven ticks of 200 ms: orange at once, black after the first tick, orange after the second, and
// so on, ending in black after the seventh, 1.4 seconds later. Calling it again starts the count
// anew.
void TCtrlOrderRecap::checkBoxCguAcceptBlink()
{
    setCguColour(true);
    fTimerGuiEffectCount = 7;
    TimerGuiEffect->start(200);
}

// Also used on closing and after an agreement, so it has to work with no blinking under way. It
// leaves the text black.
void TCtrlOrderRecap::checkBoxCguAcceptBlinkStop()
{
    if (TimerGuiEffect)
        TimerGuiEffect->stop();
    fTimerGuiEffectCount = 0;
    if (checkBoxCguAccept)
        setCguColour(false);
}

void TCtrlOrderRecap::TimerGuiEffectTimer()
{
    // The tick after the last counted one finds 0 and stops the timer.
    if (fTimerGuiEffectCount <= 0) {
        TimerGuiEffect->stop();
        return;
    }
    // A tick under a popup does not count: the customer cannot see it.
    if (fMain->popupShownGet(0) == nullptr)
        --fTimerGuiEffectCount;
    // Turns the colour over while ticks remain and forces black at 0, whatever the colour was.
    setCguColour(fTimerGuiEffectCount > 0 && !fCguOrange);
}

void TCtrlOrderRecap::labelCguAcceptClick()
{
    // Kept so that OnClose can detach a popup that is still open.
    fCguPopup = openPopupCgu(fMain, this);
}

// Answers of the terms popup. setChecked does not raise clicked, so the blinking has to be ended
// here as well.
void TCtrlOrderRecap::onPopupCguAgree(QObject*)
{
    checkBoxCguAccept->setChecked(true);
    checkBoxCguAcceptBlinkStop();
}

void TCtrlOrderRecap::onPopupCguDisagree(QObject*)
{
    checkBoxCguAccept->setChecked(false);
}

// ---- going on -------------------------------------------------------------------------

void TCtrlOrderRecap::OnStepNext()
{
    cguCheck();
    TCtrlStepBase::OnStepNext();
}

// Goes one sub-step further: information, delivery, summary. True means the click is used up,
// false that the caller may go on to place the order, as in the full view and on the summary.
bool TCtrlOrderRecap::TopBarBtnValidClick()
{
    const bool kiosk = fMain->IsKiosk();
    switch (fSubStep) {
    case corss_orderInfo:
        fieldCheckClear();
        if (!kiosk)
            fieldCheck(lblPanelOrderRecapConsDate, editPanelOrderRecapConsDate, 0, 1, QStringLiteral("date"), true);
        // True here as well: the click was answered by marking the field. False would let the next
        // button carry on and place an order with a bad date.
        if (!fieldCheckOk())
            return true;
        fSubStep = corss_orderDelivery;
        break;
    case corss_orderDelivery:
        fieldCheckClear();
        // The address counts only when it will be used; for an order collected at the shop an
        // incomplete one does not hold the customer back.
        if (!kiosk && chkPanelOrderRecapConsPostDelivery->isChecked() && !checkFieldsAddress(true))
            return true;
        fSubStep = corss_orderRecap;
        break;
    default:
        return false;
    }
    viewModeUpdate();
    fMain->updateTopBarInfo();
    return true;
}

// The way back through the sub-steps, without checks. False on the first one and in the full view
// leaves the click to the caller.
bool TCtrlOrderRecap::TopBarBtnCancelClick()
{
    switch (fSubStep) {
    case corss_orderDelivery:
        fSubStep = corss_orderInfo;
        break;
    case corss_orderRecap:
        fSubStep = corss_orderDelivery;
        break;
    default:
        return false;
    }
    viewModeUpdate();
    fMain->updateTopBarInfo();
    return true;
}

// In a narrow step this button first walks the sub-steps, so the rest runs only from the summary
// or the full view. It then picks between saving and sending, checks the inputs, stores them and
// moves the workflow.
void TCtrlOrderRecap::btnPanelBottomRecapNextClick()
{
    if (TopBarBtnValidClick())
        return;
    cguCheck();
    const bool kiosk = fMain->IsKiosk();
    // In this mode an empty path leads to the save dialog, while a path that is set has to exist.
    // The check comes before the order is touched, so a missing directory stops everything early.
    if (fMain->KDConnectionMode() == 22) {
        const QString path = fMain->KioskOffLinePath().trimmed();
        if (path.isEmpty()) {
            btnSaveOnMediaClick();
            return;
        }
        if (!QDir(path).exists())
            throw ESystem(TLangTextBase::Format(QStringLiteral("Directory %s not found"), {fMain->KioskOffLinePath()}));
    }
    if (!kiosk && fMain->IsTxlOffline()) {
        btnSaveOnMediaClick();
        return;
    }
    fieldCheckClear();
    if (kiosk) {
        // An order whose sending has begun keeps its date; a new attempt must not make it look
        // like a later order.
        if (!fOrder->IsSentToLabInProgress())
            fOrder->SetDateOrder(QDateTime::currentDateTime());
        fOrder->SetComments(memoPanelOrderRecapKioskRef->toPlainText());
        fOrder->SetConsumerName(editPanelOrderRecapKioskName->text());
        fOrder->SetConsumerPhone(editPanelOrderRecapKioskPhone->text());
    } else {
        // Every check passes before anything is stored.
        const bool postal = chkPanelOrderRecapConsPostDelivery->isChecked();
        // The result is not looked at here: the date check adds to it, and the one fieldCheckOk
        // below covers both, so that address and date faults are marked together.
        if (postal)
            checkFieldsAddress(true);
        fieldCheck(lblPanelOrderRecapConsDate, editPanelOrderRecapConsDate, 0, 1, QStringLiteral("date"), true);
        if (!fieldCheckOk())
            return;
        if (!fOrder->IsSentToLabInProgress())
            fOrder->SetDateOrder(QDateTime::currentDateTime());
        fOrder->SetPostalShipping(postal);
        // Read from the field again, as text already found valid by the checks above.
        fOrder->SetDateWithdrawal(QDateTime(appStrToDate(editPanelOrderRecapConsDate->text()), QTime(0, 0)));
        fOrder->SetComments(memoPanelOrderRecapConsComment->toPlainText());
        fOrder->SetConsumerReference(editPanelOrderRecapConsRef->text());
        fOrder->SetCalibrationImage(chkPanelOrderRecapConsCalibration->isChecked());
        if (postal) {
            const int tag = CbOrderRecapAddressChoose->currentData().toInt();
            if (tag == NewAddressTag) {
                auto* address = new Adresse2;
                // The negative Id marks a typed address. On a return to the step, loadAddresses
                // selects "New" for it and fillAddressInputs shows its text again.
                address->SetId(-1);
                address->SetLibelle(editLayoutRecapOrderAddressLabel->text());
                address->SetIdentite(editLayoutRecapOrderAddressName->text());
                address->SetRue(editLayoutRecapOrderAddressAdr1->text());
                address->SetComplementAdresse1(editLayoutRecapOrderAddressAdr2->text());
                address->SetComplementAdresse2(editLayoutRecapOrderAddressAdr3->text());
                address->SetCodePostal(editLayoutRecapOrderAddressPostcode->text());
                address->SetBoitePostale(editLayoutRecapOrderAddressPostbox->text());
                address->SetVille(editLayoutRecapOrderAddressCity->text());
                address->SetPays(editLayoutRecapOrderAddressCountry->text());
                fOrder->SetPostalAddress(address);
            } else {
                // Unlike in fillAddressInputs, an exception is not caught here: it leaves the
                // method before goWorkflowNext, so the order does not go on with an address it
                // refused.
                fOrder->SetPostalAddressId(tag);
            }
        }
    }
    // Comes last, when the order holds everything read from the form.
    fMain->goWorkflowNext(true);
}

void TCtrlOrderRecap::btnSaveOnMediaClick()
{
    cguCheck();
    QString path;
    // Both dialogs start from the last path used and return an empty one for a cancel, which
    // leaves the order unchanged.
    if (saveDialogSlot())
        path = saveDialogSlot()(fOrder->SendSavePath);
    else
        path = platform::getSaveFileName(fStepTabItem, QStringLiteral("Save on a media"), fOrder->SendSavePath,
                                         ltxtOrderBackupForPhotographerTxz.Text());
    if (path.isEmpty())
        return;
    // The ending is compared without regard to case and added, not replaced: "order" becomes
    // "order.txz", "order.zip" becomes "order.zip.txz" and "Order.TXZ" stays.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("txz"))
        path += QStringLiteral(".txz");
    fOrder->SendSavePath = path;
    SaveOnDisk();
}

// Marks the order for saving and moves on; the step itself writes no file. Postal shipping is
// switched off for a saved order. The terms are checked again for callers that do not come through
// btnSaveOnMediaClick.
void TCtrlOrderRecap::SaveOnDisk()
{
    cguCheck();
    fOrder->SetDateOrder(QDateTime::currentDateTime());
    fOrder->SetPostalShipping(false);
    fOrder->sendType = TPrintOrder::stSave;
    fMain->goWorkflowNext(true);
}

// ---- layout ---------------------------------------------------------------------------

void TCtrlOrderRecap::viewModeSwitch(int width)
{
    TCtrlOrderRecapSubStep wanted = fSubStep;
    // A narrow step leaves a sub-step alone, so resizing does not throw the customer back to the
    // start. Only coming from the full view is one picked: the summary for a kiosk order of direct
    // prints alone, otherwise the information.
    if (width <= SubStepWidthMax) {
        if (fSubStep == corss_full)
            wanted = fMain->IsKiosk() && fOrder && fOrder->HasOnlyDirectPrint() ? corss_orderRecap : corss_orderInfo;
    } else {
        wanted = corss_full;
    }
    if (wanted == fSubStep)
        return;
    fSubStep = wanted;
    infoTrace(QStringLiteral("TCtrlOrderRecap.viewModeSwitch: substep=%d"), {int(fSubStep)});
    viewModeUpdate();
    fMain->updateTopBarInfo();
    GroupBoxRecapOrder->update();
}

// Sets visibility and sizes from fSubStep and can be called as often as needed. It returns when
// the form is not bound or the order is gone, which is the state after OnClose.
void TCtrlOrderRecap::viewModeUpdate()
{
    if (!GroupBoxRecapOrder || !fOrder)
        return;
    const bool kiosk = fMain->IsKiosk();
    const bool onlyDirect = fOrder->HasOnlyDirectPrint();
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    auto* contentColumn = qobject_cast<QVBoxLayout*>(LayoutRecapOrderContainer->layout());
    const bool form = fSubStep == corss_orderInfo || fSubStep == corss_orderDelivery;
    VertScrollBoxRecapOrderContainer->setVerticalScrollBarPolicy(mobile && form ? Qt::ScrollBarAsNeeded
                                                                                  : Qt::ScrollBarAlwaysOff);
    // The extra half of the visible height is padding under the form, so
    // that the keyboard of a phone does not hide its last rows.
    contentColumn->setContentsMargins(0, 0, 0, mobile && form ? VertScrollBoxRecapOrderContainer->viewport()->height() / 2 : 0);
    // Drops any minimum left from before, so the content can shrink to the blocks shown now.
    LayoutRecapOrderContainer->setMinimumHeight(0);
    switch (fSubStep) {
    case corss_full: {
        const bool topShown = !kiosk || !onlyDirect;
        LayoutTopRecapOrder->setVisible(topShown);
        LayoutTopRecapOrder->setFixedHeight(TopBlockHeight);
        // A kiosk that asks for no customer details has nothing to show on the left, so the
        // delivery group may take the full width.
        const bool deliveryOnly = kiosk && !onlyDirect && fMain->customerDetailMode() == cdm_none;
        GroupBoxTopLeftRecapOrder->setVisible(!deliveryOnly);
        GroupBoxTopRightRecapOrder->show();
        if (deliveryOnly)
            GroupBoxTopRightRecapOrder->setMaximumWidth(QWIDGETSIZE_MAX);
        else
            GroupBoxTopRightRecapOrder->setFixedWidth(536);
        LayoutBottomRecapOrder->show();
        // The summary takes the height that the fixed top block leaves over.
        contentColumn->setStretchFactor(LayoutBottomRecapOrder, 1);
        break;
    }
    case corss_orderInfo:
        LayoutTopRecapOrder->show();
        LayoutTopRecapOrder->setFixedHeight(TopBlockHeight);
        GroupBoxTopLeftRecapOrder->show();
        GroupBoxTopRightRecapOrder->hide();
        LayoutBottomRecapOrder->hide();
        break;
    case corss_orderDelivery:
        LayoutTopRecapOrder->show();
        LayoutTopRecapOrder->setFixedHeight(TopBlockHeight + 10);
        GroupBoxTopLeftRecapOrder->hide();
        GroupBoxTopRightRecapOrder->show();
        // The full view fixes the width at 536, which sets both minimum and maximum. Both are
        // undone here, or the group would not fit a narrow step.
        GroupBoxTopRightRecapOrder->setMinimumWidth(0);
        GroupBoxTopRightRecapOrder->setMaximumWidth(QWIDGETSIZE_MAX);
        LayoutBottomRecapOrder->hide();
        break;
    case corss_orderRecap:
        LayoutTopRecapOrder->hide();
        LayoutBottomRecapOrder->show();
        break;
    }
    // The terms and the text for placing the order appear only where the summary is on screen; on
    // the two form sub-steps the button just leads on.
    const bool summaryStep = fSubStep == corss_full || fSubStep == corss_orderRecap;
    LayoutPanelBottomRecapCgu->setVisible(summaryStep && fCguToAccept);
    btnPanelBottomRecapNext->setText(summaryStep ? ltxtPlaceOrder.Text() : ltxtNext.Text());
    // Has to follow the visibility changes above: the button bar is laid out by what is hidden at
    // this moment.
    adjustBottomPositions(GroupBoxRecapOrder->width());
    placeAddressInputs();
}

// Lays the bar out in one or two rows. Previous and next are always counted; the terms and the
// save button count when they are not hidden.
void TCtrlOrderRecap::adjustBottomPositions(int width)
{
    auto* grid = qobject_cast<QGridLayout*>(LayoutBottomRecapButtons->layout());
    if (!grid)
        return;
    const bool cgu = !LayoutPanelBottomRecapCgu->isHidden();
    const bool save = !btnSaveOnMedia->isHidden();
    const int optional = int(cgu) + int(save);
    const int n = 2 + optional;
    // With both extras one row needs a width of 900, with one of them 700, and with none it fits
    // at any width. At 800, the terms alone stay in the row, the terms with the save button make
    // two.
    const bool oneRow = optional == 0 || (optional == 2 && width >= 900) || (optional == 1 && width >= 700);
    // Taken out first, so that a widget moving to another cell does not stay in its old one as
    // well.
    for (QWidget* w : {static_cast<QWidget*>(btnPanelBottomRecapPrevious), LayoutPanelBottomRecapCgu,
                       static_cast<QWidget*>(btnSaveOnMedia), static_cast<QWidget*>(btnPanelBottomRecapNext)})
        grid->removeWidget(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(oneRow && width >= 900 ? 50 : 5);
    grid->setVerticalSpacing(6);
    // An equal share, held between 80 and 200. A width of 360 with one extra gives 330 / 3 = 110;
    // 1000 with both gives 242, cut to 200.
    const int buttonWidth = std::max(80, std::min(200, (width - 30) / n));
    for (QPushButton* b : {btnPanelBottomRecapPrevious, btnSaveOnMedia, btnPanelBottomRecapNext})
        b->setFixedSize(buttonWidth, oneRow ? 44 : 40);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 0);
    // Column 2 stays empty and takes the spare width, which pushes previous and the terms to the
    // left, save and next to the right.
    grid->setColumnStretch(2, 1);
    if (oneRow) {
        LayoutBottomRecapButtons->setFixedHeight(55);
        grid->addWidget(btnPanelBottomRecapPrevious, 0, 0);
        grid->addWidget(LayoutPanelBottomRecapCgu, 0, 1);
        grid->addWidget(btnSaveOnMedia, 0, 3);
        grid->addWidget(btnPanelBottomRecapNext, 0, 4);
    } else {
        // Room for two rows of 40 with 6 between them. The terms go below previous, and next below
        // save.
        LayoutBottomRecapButtons->setFixedHeight(100);
        grid->addWidget(btnPanelBottomRecapPrevious, 0, 0);
        grid->addWidget(LayoutPanelBottomRecapCgu, 1, 0, 1, 2);
        grid->addWidget(btnSaveOnMedia, 0, 4);
        grid->addWidget(btnPanelBottomRecapNext, 1, 4);
    }
}

// Follows the width of the tab control. Before OnOpen and after OnClose a resize is ignored, since
// the form may not be bound or has no order.
void TCtrlOrderRecap::OnStepResize(QWidget* tabControl)
{
    if (!fOpened || !tabControl)
        return;
    // Has to come first: the margin below depends on the sub-step that the new width leads to.
    viewModeSwitch(tabControl->width());
    const int width = tabControl->width();
    // The summary reads as a receipt: centred and narrow on a wide step.
    const int margin =
        fSubStep == corss_full && width >= fMain->limitToZoom(640) ? std::max(10, (width - SummaryWidth) / 2) : 10;
    if (auto* summaryColumn = qobject_cast<QVBoxLayout*>(LayoutBottomRecapOrder->layout())) {
        // The group box already has its own side padding: the rest of the margin goes around the summary.
        const int side = std::max(0, margin - GroupBoxRecapOrder->layout()->contentsMargins().left());
        summaryColumn->setContentsMargins(side, 0, side, 0);
    }
    // The padding under a mobile form follows the visible height.
    viewModeUpdate();
}
