/*
 * Tells the customer how the order ended and, at the kiosk, holds back two other popups until that
 * message is gone. The constructor builds the form in the given panel if it is not there yet and
 * finds its widgets by name; OnOpen picks the text from the send type and starts the closing
 * timer. Timer and button both lead to Close, and OnClose drops their connections before it looks
 * at what was held back. popupManage and OnClose work as a pair: the first only swallows or notes
 * a popup, the second opens it.
 */
#include "checkout/sending/CtrlPopupOrderSent.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "platform/gui/StyleLookup.h"
#include "platform/gui/UserIdle.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TLangText ltxtOrderSaved(QStringLiteral(u"Your order has been saved"));
TLangText ltxtOrderPayed(QStringLiteral(u"Your order has been payed"));
TLangText ltxtOrderSent(QStringLiteral(u"Your order has been sent"));
TLangText ltxtThankYou(QStringLiteral(u"Thank you!"));
TLangText ltxtOk(QStringLiteral(u"OK"));

// The probe is a function-local static, so it exists at its first use whatever the order in which
// static objects are built.
std::function<bool(IMainFrame*)>& mediaProbe()
{
    static std::function<bool(IMainFrame*)> probe;
    return probe;
}

// A probe that is set replaces the whole check. Otherwise a main frame that holds no drives root,
// a missing root, or drives that are not available all count as "no medium".
bool mediaStillThere(IMainFrame* main)
{
    if (mediaProbe())
        return mediaProbe()(main);
    auto* container = dynamic_cast<IKDfsRootContainer*>(main);
    IKDfsRootPtr root = container != nullptr ? container->FileSystemFolderRoot() : nullptr;
    return root && root->DrivesRootAvailable() && root->DrivesRoot() && root->DrivesRoot()->hasFolders();
}

} // namespace

// The comma expression runs BuildForm before the base class gets the panel, so the widgets exist
// when the body searches for them. A null panel leaves the three pointers null.
TCtrlPopupOrderSent::TCtrlPopupOrderSent(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                         TPrintOrder::TSendType sendType)
    : TCtrlPopupHard(mainFrame, (BuildForm(backgroundPanel), backgroundPanel)), fSendType(sendType)
{
    fOriginalWidth = 600;
    fOriginalHeight = 200;
    if (backgroundPanel != nullptr) {
        TimerGuiEffect = backgroundPanel->findChild<QTimer*>(QStringLiteral("TimerGuiEffect"));
        ButtonPopupOrderSent = backgroundPanel->findChild<QPushButton*>(QStringLiteral("ButtonPopupOrderSent"));
        GroupBoxPopupOrderSent = backgroundPanel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupOrderSent"));
    }
}

TCtrlPopupOrderSent::~TCtrlPopupOrderSent() = default;

void TCtrlPopupOrderSent::SetMediaProbe(std::function<bool(IMainFrame*)> probe)
{
    mediaProbe() = std::move(probe);
}

// Box, button and timer are children of the panel, not of the popup. The check on the box's name
// lets a later popup on the same panel reuse them instead of stacking a second form.
void TCtrlPopupOrderSent::BuildForm(QWidget* panel)
{
    if (panel == nullptr || panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupOrderSent")) != nullptr)
        return;
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    if (panel->layout() == nullptr)
        grid = new QGridLayout(panel);
    auto* box = new QGroupBox(panel);
    box->setObjectName(QStringLiteral("GroupBoxPopupOrderSent"));
    platform::setStyleLookup(box, QStringLiteral("GroupBoxSimpleStyle"));
    box->setMaximumSize(600, 220);
    box->setMinimumWidth(300);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(14);
    auto* thanks = new QLabel(ltxtThankYou.Text(), box);
    thanks->setObjectName(QStringLiteral("LabelPopupOrderSentThanks"));
    platform::setStyleLookup(thanks, QStringLiteral("SendingPopupTitle"));
    thanks->setAlignment(Qt::AlignCenter);
    column->addWidget(thanks);
    auto* text = new QLabel(box);
    text->setObjectName(QStringLiteral("LabelPopupOrderSent"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* button = new QPushButton(ltxtOk.Text(), box);
    button->setObjectName(QStringLiteral("ButtonPopupOrderSent"));
    platform::setStyleLookup(button, QStringLiteral("SendingButtonPrimary"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* timer = new QTimer(panel);
    timer->setObjectName(QStringLiteral("TimerGuiEffect"));
    timer->setSingleShot(true);
    if (grid != nullptr)
        grid->addWidget(box, 0, 0, Qt::AlignCenter);
}

void TCtrlPopupOrderSent::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    platform::resetUserIdle();
    // Any send type other than stSave and stPayed gets the "sent" text.
    const QString text = fSendType == TPrintOrder::stSave    ? ltxtOrderSaved.Text()
                         : fSendType == TPrintOrder::stPayed ? ltxtOrderPayed.Text()
                                                             : ltxtOrderSent.Text();
    GroupBoxPopupOrderSent->setTitle(QString());
    if (auto* label = GroupBoxPopupOrderSent->findChild<QLabel*>(QStringLiteral("LabelPopupOrderSent")))
        label->setText(text);
    GroupBoxPopupOrderSent->setProperty("messageText", text);
    TimerGuiEffect->setInterval(AutoCloseMs);
    // The handles are kept because the panel's timer and button can serve another opening; without
    // the disconnects in OnClose, a second OnOpen on this object would make one click call Close
    // twice.
    fTimerConn = connect(TimerGuiEffect, &QTimer::timeout, this, [this]() {
        guarded("TCtrlPopupOrderSent.Timer", [this]() {
            TimerGuiEffect->stop();
            Close();
        });
    });
    fButtonConn = connect(ButtonPopupOrderSent, &QPushButton::clicked, this,
                          [this]() { guarded("TCtrlPopupOrderSent.Button", [this]() { Close(); }); });
    TimerGuiEffect->start();
}

void TCtrlPopupOrderSent::OnClose()
{
    TCtrlPopupHard::OnClose();
    if (TimerGuiEffect)
        TimerGuiEffect->stop();
    disconnect(fTimerConn);
    disconnect(fButtonConn);
    if (fMain->QDRdesign() != qdrd_kiosk)
        return;
    // An order in use suppresses the reminder whatever medium is there. The drives are asked at
    // this moment, so a medium pulled out while the message was up brings no reminder.
    TPrintOrder* order = fMain->GetOrder();
    if ((order == nullptr || !order->isUsed()) && mediaStillThere(fMain))
        openPopupMediaForgotten(fMain);
    if (fPopupLangTextWaiting) {
        fPopupLangTextWaiting = false;
        fMain->popupAdd(ctrlCreate<TCtrlPopupLangText>(fMain, PanelPopupLangText, TCtrlPopupLangMode::LangLoad));
    }
}

bool TCtrlPopupOrderSent::popupManage(const std::shared_ptr<IMainPopupController>& newPopup)
{
    // Shown once this one closes, never over it.
    if (dynamic_cast<TCtrlPopupMediaForgotten*>(newPopup.get()) != nullptr)
        return true;
    // Only the wish is noted: the popup passed in is not kept, and OnClose creates a new one in
    // LangLoad mode. Away from the kiosk the request goes to the base class, as OnClose returns
    // there before it reads the flag.
    if (dynamic_cast<TCtrlPopupLangText*>(newPopup.get()) != nullptr && fMain->QDRdesign() == qdrd_kiosk) {
        fPopupLangTextWaiting = true;
        return true;
    }
    return TCtrlPopupHard::popupManage(newPopup);
}

void TCtrlPopupOrderSent::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
}
