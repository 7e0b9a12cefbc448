/*
 * Runs the window's small popups: help, mobile menu, shop details, return to the home page, idle
 * countdown, forgotten medium and calibration photo. The open functions at the end look up a panel
 * by name, create the controller on it and hand it to the window's popupAdd; newPopupUserIdle
 * alone leaves that last step to its caller. OnOpen connects buttons, timers and observers, and
 * OnClose takes them off again, so a controller opened twice does not answer twice. A handler that
 * closes its own popup first holds a shared_ptr to it, so that the object outlives the rest of the
 * handler.
 */
#include "shell/popups/CtrlPopupInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/UserIdle.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QEvent>
#include <QLayout>

namespace {

// A field that is missing and a field that is no widget both end in the exception, so callers use
// the result without a null check. The panel is an argument of ctrlCreate, hence no controller is
// built when the lookup fails.
QWidget* panelOf(IMainFrame* main, const char* name)
{
    auto* panel = qobject_cast<QWidget*>(main->GetFieldValueByName(QString::fromLatin1(name)));
    if (panel == nullptr)
        throw std::runtime_error(std::string("popup panel not found: ") + name);
    return panel;
}

// Lets a flow of buttons take its rows again (an action switched on or off).
void relayout(QWidget* widget)
{
    // Callers may pass a null widget; it is simply skipped.
    if (widget == nullptr)
        return;
    if (QLayout* layout = widget->layout()) {
        // invalidate drops the cached sizes and activate places the items at once instead of on
        // the next pass of the event loop.
        layout->invalidate();
        layout->activate();
    }
    // Tells the parent's layout that the size hint may have changed, for instance because the flow
    // now needs one row more.
    widget->updateGeometry();
}

// Shrinks a button row designed for a box 205 wide. A box of 164 gives 164 / 205 = 0.8; from 205
// upwards the scale stays 1, so the row is never enlarged.
void scaleTo205(QWidget* layout, QWidget* box)
{
    const double s = std::min(1.0, box->width() / 205.0);
    // Many resizes leave the scale as it is, above all at 1; the row is then not touched.
    if (platform::appliedScale(layout) != s)
        platform::applyScale(layout, s);
}

// One probe for the whole process, returned by reference so that setMediaPresenceProbe can replace
// it. It starts out empty.
std::function<bool(IMainFrame*)>& mediaProbe()
{
    static std::function<bool(IMainFrame*)> probe;
    return probe;
}

// Tells whether a medium is still there. In doubt the answer is yes, because
// TCtrlPopupMediaForgotten closes on a no.
bool mediaPresent(IMainFrame* main)
{
    // A set probe decides alone; the file system is not asked.
    if (mediaProbe())
        return mediaProbe()(main);
    // The main frame interface does not offer the folder root itself, so the window is asked for
    // the second interface. A window without it counts as one without a picture file system.
    auto* container = dynamic_cast<IKDfsRootContainer*>(main);
    IKDfsRootPtr root = container != nullptr ? container->FileSystemFolderRoot() : nullptr;
    // Without a picture file system nothing tells that the medium left.
    if (!root)
        return true;
    // The medium counts as present only if the drives root is available, exists and holds at least
    // one folder. The order matters: the pointer is tested before hasFolders is called on it.
    return root->DrivesRootAvailable() && root->DrivesRoot() && root->DrivesRoot()->hasFolders();
}

// shared_from_this gives a pointer to a base class, so a cast leads across to the observer
// interface. The popup must already be owned by a shared_ptr: this works in OnOpen and OnClose but
// not in a constructor. Pointers from two calls compare equal, as they name the same object.
template <class T>
std::shared_ptr<IMainObserver> asObserver(T* popup)
{
    return std::dynamic_pointer_cast<IMainObserver>(popup->shared_from_this());
}

} // namespace

// ---- TCtrlPopupHelp ----------------------------------------------------

TCtrlPopupHelp::TCtrlPopupHelp(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupHard(mainFrame, backgroundPanel, nullptr)
{
    fOriginalWidth = 720;
    fOriginalHeight = 420;
}

// OnOpen and OnClose both walk this list to set and remove the event filter, so a new button is
// added here once. It also needs a branch in tooltipFor, or hovering over it shows an empty text.
QList<QToolButton*> TCtrlPopupHelp::speedButtons() const
{
    return {SpeedButtonPopUpHelpMyAccount, SpeedButtonPopUpHelpPrivacyPolicy, SpeedButtonPopUpHelpPriceFile,
            SpeedButtonPopUpHelpZoomIn,    SpeedButtonPopUpHelpZoomOut,       SpeedButtonPopUpHelpFullscreen,
            SpeedButtonPopUpHelpUpdate,    SpeedButtonPopUpHelpExit};
}

// The text is fetched at the moment of the hover and not stored with the button.
QString TCtrlPopupHelp::tooltipFor(QObject* button) const
{
    if (button == SpeedButtonPopUpHelpMyAccount)
        return ltxtMyAccount.Text();
    if (button == SpeedButtonPopUpHelpPrivacyPolicy)
        return ltxtPrivacyPolicy.Text();
    if (button == SpeedButtonPopUpHelpPriceFile)
        return ltxtPricesFile.Text();
    if (button == SpeedButtonPopUpHelpZoomIn)
        return ltxtZoomIn.Text();
    if (button == SpeedButtonPopUpHelpZoomOut)
        return ltxtZoomOut.Text();
    if (button == SpeedButtonPopUpHelpFullscreen)
        return ltxtFullscreen.Text();
    if (button == SpeedButtonPopUpHelpUpdate)
        return ltxtUpdateApp.Text();
    if (button == SpeedButtonPopUpHelpExit)
        return ltxtExitApp.Text();
    // An unknown object gives an empty string, which just empties the label.
    return {};
}

void TCtrlPopupHelp::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // Drops a connection left from an earlier opening; on the first opening there is none and the
    // call does nothing.
    disconnect(fCloseClick);
    fCloseClick = connect(ButtonPopUpHelpClose, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupHelp.ButtonPopUpHelpCloseClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            Close();
        });
    });
    for (QToolButton* button : speedButtons())
        button->installEventFilter(this);
    LabelPopUpHelpTooltip->clear();
    if (auto* zoom = FlowLayoutPopUpHelpContent->findChild<QLabel*>(QStringLiteral("LabelPopUpHelpZoom")))
        zoom->setText(QString::number(qRound(fMain->GetZoomFactor())) + QStringLiteral(" %"));
    // Called by hand once, with no parameter, since the buttons may have been switched while the
    // popup was not observing.
    OnObservedEventRaised(moe_productVisibility, nullptr);
    relayout(PanelPopUpHelp);
    fMain->EventObserverRegister(asObserver(this), moe_productVisibility);
}

void TCtrlPopupHelp::OnClose()
{
    fMain->EventObserverUnregister(asObserver(this), moe_productVisibility);
    TCtrlPopupHard::OnClose();
    disconnect(fCloseClick);
    for (QToolButton* button : speedButtons())
        button->removeEventFilter(this);
}

// A hover shows the button's tooltip under the buttons (touch screens show
// nothing and lose nothing).
bool TCtrlPopupHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        LabelPopUpHelpTooltip->setText(tooltipFor(watched));
    else if (event->type() == QEvent::Leave)
        LabelPopUpHelpTooltip->clear();
    // False passes the event on, so the button still draws its own hover state.
    return false;
}

void TCtrlPopupHelp::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    scaleTo205(LayoutPopUpHelpButton, GroupBoxPopUpHelp);
    // The buttons take as many rows as the box's width asks: the box grows
    // to hold them, as far as the window lets it.
    if (QLayout* layout = GroupBoxPopUpHelp->layout(); layout != nullptr && fbg) {
        // The height is asked for the width the box has now, after the base's resize and the
        // scaling above.
        const int needed = layout->totalHeightForWidth(GroupBoxPopUpHelp->width());
        const int room = int(fbg->height() - fMarginsHeight);
        // The box only grows here. Needing 500 at a height of 420, it becomes 460 if the room is
        // 460; if the room is only 400, the inner max keeps it at 420 instead of shrinking it.
        if (needed > GroupBoxPopUpHelp->height())
            GroupBoxPopUpHelp->setFixedHeight(std::min(needed, std::max(room, GroupBoxPopUpHelp->height())));
    }
}

// The zoom group disappears only when both zoom buttons are hidden. isHidden looks at the button's
// own state; isVisible would also be false while a parent is not shown yet, as can be the case
// during OnOpen.
void TCtrlPopupHelp::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param)
{
    if (event != moe_productVisibility)
        return;
    // The zoom factor goes with its buttons.
    if (auto* zoom = FlowLayoutPopUpHelpContent->findChild<QWidget*>(QStringLiteral("LayoutPopUpHelpZoom")))
        zoom->setVisible(!SpeedButtonPopUpHelpZoomIn->isHidden() || !SpeedButtonPopUpHelpZoomOut->isHidden());
    relayout(FlowLayoutPopUpHelpContent);
}

// ---- TCtrlMobileMenu ---------------------------------------------------

TCtrlMobileMenu::TCtrlMobileMenu(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
}

void TCtrlMobileMenu::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    relayout(PanelMobileMenuPopup);
    relayout(FlowLayoutMobileMenuPopup);
    disconnect(fMoreClick);
    // The button is looked up by name and may be absent; the menu then opens without this handler.
    if (auto* more = FlowLayoutMobileMenuPopup->findChild<QAbstractButton*>(QStringLiteral("ButtonMobileMenuMore")))
        fMoreClick = connect(more, &QAbstractButton::clicked, this, [this]() {
            guarded("TCtrlMobileMenu.ButtonMoreClick", [this]() {
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                // Copied before Close, so that opening the help afterwards does not depend on the
                // state of the closed menu. The menu goes first, then the help comes.
                IMainFrame* main = fMain;
                Close();
                openPopupHelp(main);
            });
        });
    // Two kinds of event can change the menu's rows; each registration has its counterpart in
    // OnClose.
    fMain->EventObserverRegister(asObserver(this), moe_productVisibility);
    fMain->EventObserverRegister(asObserver(this), moe_actionVisibility);
}

void TCtrlMobileMenu::OnClose()
{
    fMain->EventObserverUnregister(asObserver(this), moe_productVisibility);
    fMain->EventObserverUnregister(asObserver(this), moe_actionVisibility);
    disconnect(fMoreClick);
    TCtrlPopupHard::OnClose();
}

// The menu keeps its own width; it lies at the top right of the window.
void TCtrlMobileMenu::OnPopupResize(QWidget* mainWindow)
{
    // The base's resize is not called, as it is for the help popup; only the rows are laid out
    // again.
    relayout(FlowLayoutMobileMenuPopup);
}

bool TCtrlMobileMenu::TopBarBtnMenuClick()
{
    // Keeps the menu alive until the return, in case Close gives up the last other reference.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    Close();
    return true;
}

void TCtrlMobileMenu::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param)
{
    if (event == moe_productVisibility || event == moe_actionVisibility)
        relayout(FlowLayoutMobileMenuPopup);
}

// ---- TCtrlPopupShopInfo ------------------------------------------------

TCtrlPopupShopInfo::TCtrlPopupShopInfo(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
    fOriginalWidth = 560;
    fOriginalHeight = 440;
}

void TCtrlPopupShopInfo::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    disconnect(fMessageClick);
    fMessageClick = connect(ButtonDisplayMessageMobile, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupShopInfo.ButtonDisplayMessageMobileClick", [this]() { showPhotographerMessage(); });
    });
    // Fills the box on each opening, so it shows the customer and shop known at that moment.
    refreshBottomShopInfos();
}

void TCtrlPopupShopInfo::OnClose()
{
    TCtrlPopupHard::OnClose();
    disconnect(fMessageClick);
}

// Each record may be null, for example without a customer. The matching fields are then emptied or
// hidden, so nothing of an earlier customer or shop stays on the screen.
void TCtrlPopupShopInfo::refreshBottomShopInfos()
{
    Consommateur2* customer = fMain->GetWebSvcConsumerFull();
    // The pack balance is shown only to a customer whose tariff is of the type Packs.
    const bool packs = customer != nullptr && customer->TypeTarif() == Tarif_TypeTarif::Packs;
    LayoutPopUpPackBalance->setVisible(packs);
    TextHomeProductsPackMobile->setText(customer != nullptr ? QString::number(customer->SoldePacks()) : QString());
    QDRconsumer2* boot = fMain->GetWebSvcConsumerBoot();
    // The message button's row needs both a boot record and a text that is not empty.
    LayoutPopUpMessage->setVisible(boot != nullptr && !boot->Message_().isEmpty());

    GroupBoxPopUpShopInfo->setTitle(fMain->WebSvcPhotographerName());
    Adresse2* address = fMain->GetWebSvcAddressPhotographer();
    Photographe2* shop = fMain->GetWebSvcPhotographer();
    TextHomeProductsContactMobile->setText(address != nullptr ? address->Identite() : QString());
    TextHomeProductsEmailMobile->setText(shop != nullptr ? shop->Email() : QString());
    TextHomeProductsPhoneMobile->setText(address != nullptr ? address->Telephone() : QString());
    if (address != nullptr) {
        // The numbers pick from the list street, postal code, town. The usual form puts the street
        // first and then "75001", a tab and "Paris"; the Japanese one puts the line with code and
        // town first and the street below it.
        const QString format = fMain->isJapanAddressStyle() ? QStringLiteral("%1:s\t%2:s\n%0:s")
                                                            : QStringLiteral("%0:s\n%1:s\t%2:s");
        TextHomeProductsAddressMobile->setText(
            FormatSafe(format, {address->Rue(), address->CodePostal(), address->Ville()}));
    } else {
        TextHomeProductsAddressMobile->clear();
    }
}

void TCtrlPopupShopInfo::showPhotographerMessage()
{
    // Read again at the click and not kept from the opening, since the record may have changed or
    // gone in between.
    QDRconsumer2* boot = fMain->GetWebSvcConsumerBoot();
    fMain->showPhotographerMessage(boot != nullptr ? boot->Message_() : QString());
}

// ---- TCtrlPopupBackHome ------------------------------------------------

TCtrlPopupBackHome::TCtrlPopupBackHome(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupHard(mainFrame, backgroundPanel, nullptr)
{
    fOriginalWidth = 900;
    fOriginalHeight = 300;
}

void TCtrlPopupBackHome::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    disconnect(fContinueClick);
    fContinueClick = connect(ButtonPopupBackHomeContinue, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupBackHome.ButtonPopupBackHomeContinueClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            Close();
        });
    });
}

void TCtrlPopupBackHome::OnClose()
{
    TCtrlPopupHard::OnClose();
    disconnect(fContinueClick);
}

// The box narrows with the window down to 570 units, below which the units
// shrink with the panel (610 units across). The texts keep the size the
// style sheet gives the design; the buttons wrap onto more rows and the box
// grows to hold them.
void TCtrlPopupBackHome::OnPopupResize(QWidget* mainWindow)
{
    // Worked through: a panel of 1000 gives a box of 900; 800 gives 760, leaving 40 for the
    // margins; 500 gives 570 units at a scale of 500 / 610, about 0.82, which makes 467 by 246
    // pixels. At 610 both rules meet, 570 at scale 1, so the size does not jump.
    const double p = PanelPopupBackHome->width();
    const double width = 900 + 40 > p ? std::max(570.0, p - 40) : 900;
    const double s = 610 > p ? p / 610 : 1;
    const int renderedWidth = qRound(width * s);
    int height = qRound(300 * s);
    // The layout is asked with the final pixel width, because the number of button rows depends on
    // it. The scaled 300 is the least height.
    if (QLayout* layout = GroupBoxPopupBackHome->layout(); layout != nullptr && layout->hasHeightForWidth())
        height = std::max(height, layout->totalHeightForWidth(renderedWidth));
    GroupBoxPopupBackHome->setFixedSize(renderedWidth, height);
}

// ---- TCtrlPopupUserIdle ------------------------------------------------

TCtrlPopupUserIdle::TCtrlPopupUserIdle(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
    fOriginalWidth = 560;
    fOriginalHeight = 260;
}

void TCtrlPopupUserIdle::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    fUserIdleRemaining = CountDownS;
    // The full count is shown at once, as the first tick comes only a second later.
    TextPopupUserIdle->setText(ltxtWithoutActionInTheNextSecondsYourOrder.Text({fUserIdleRemaining}));
    // The window's idle timer counts the seconds while the popup is up.
    TimerUserIdle->stop();
    // OnClose stops this timer but leaves the interval at one second, so whoever starts it next
    // for another purpose sets the interval first.
    TimerUserIdle->setInterval(1000);
    disconnect(fTick);
    fTick = connect(TimerUserIdle, &QTimer::timeout, this,
                    [this]() { guarded("TCtrlPopupUserIdle.TimerUserIdleTimer", [this]() { TimerUserIdleTimer(); }); });
    TimerUserIdle->start();
}

void TCtrlPopupUserIdle::TimerUserIdleTimer()
{
    // Ignores a tick that arrives when the popup is no longer open; otherwise it could cancel an
    // order although the customer had come back.
    if (!IsOpened())
        return;
    // With 3 seconds left the next ticks show 2 and 1; the third one cancels the order and never
    // shows 0.
    --fUserIdleRemaining;
    if (fUserIdleRemaining > 0) {
        TextPopupUserIdle->setText(ltxtWithoutActionInTheNextSecondsYourOrder.Text({fUserIdleRemaining}));
        return;
    }
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    // Stopped before the cancelling, so that no further tick can run this end a second time while
    // the order is being reset.
    TimerUserIdle->stop();
    fMain->orderCancelAndUserPrefReset();
    Close();
}

void TCtrlPopupUserIdle::OnClose()
{
    TimerUserIdle->stop();
    disconnect(fTick);
    TCtrlPopupHard::OnClose();
}

// ---- TCtrlPopupMediaForgotten ------------------------------------------

TCtrlPopupMediaForgotten::TCtrlPopupMediaForgotten(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                                   QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl),
      fSoundMediaForgotten(newSoundPlayer(QStringLiteral("mediaforgotten"), QStringLiteral("wav")))
{
    fOriginalWidth = 560;
    fOriginalHeight = 300;
}

TCtrlPopupMediaForgotten::~TCtrlPopupMediaForgotten()
{
    // The timer has no parent, so nothing else would free it if the popup dies without OnClose.
    // After OnClose the pointer is null and the delete does nothing.
    delete fTimerSound;
}

void TCtrlPopupMediaForgotten::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // The idle time starts anew here, with every timer tick and at the close, so waiting at this
    // popup does not count as inactivity.
    platform::resetUserIdle();
    fMain->EventObserverRegister(asObserver(this), moe_devices);
    // A timer from an earlier opening is replaced, not run beside the new one. The first sound
    // comes after one full interval.
    delete fTimerSound;
    fTimerSound = new QTimer;
    fTimerSound->setInterval(SoundIntervalMs);
    connect(fTimerSound, &QTimer::timeout, this,
            [this]() { guarded("TCtrlPopupMediaForgotten.TimerSoundTimer", [this]() { TimerSoundTimer(); }); });
    fTimerSound->start();
}

void TCtrlPopupMediaForgotten::TimerSoundTimer()
{
    // A sound longer than the interval plays to its end instead of starting over. The player may
    // be null; the tick then only resets the idle time.
    if (fSoundMediaForgotten && !fSoundMediaForgotten->Playing())
        fSoundMediaForgotten->PlayStart();
    platform::resetUserIdle();
}

void TCtrlPopupMediaForgotten::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param)
{
    // Device events also come when something is plugged in, so the popup closes only once
    // mediaPresent says no. Without a picture file system and without a probe that never happens,
    // and this path leaves the popup open.
    if (event != moe_devices || !IsOpened() || mediaPresent(fMain))
        return;
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    Close();
}

bool TCtrlPopupMediaForgotten::popupManage(const std::shared_ptr<IMainPopupController>& newPopup)
{
    // At the kiosk the language waits until the customer took the medium.
    if (dynamic_cast<TCtrlPopupLangText*>(newPopup.get()) != nullptr && fMain->QDRdesign() == qdrd_kiosk) {
        // Only the wish is noted; the new popup itself is not kept. OnClose builds a fresh one, so
        // several requests in the meantime lead to a single language popup.
        fPopupLangTextWaiting = true;
        return true;
    }
    return TCtrlPopupHard::popupManage(newPopup);
}

void TCtrlPopupMediaForgotten::OnClose()
{
    TCtrlPopupHard::OnClose();
    if (fTimerSound != nullptr) {
        fTimerSound->stop();
        delete fTimerSound;
        // Set to null so that the destructor does not delete the timer a second time.
        fTimerSound = nullptr;
    }
    fMain->EventObserverUnregister(asObserver(this), moe_devices);
    platform::resetUserIdle();
    if (fMain->QDRdesign() == qdrd_kiosk && fPopupLangTextWaiting) {
        // Cleared before popupAdd, so that the next close of this controller does not bring up the
        // language popup again. This comes last, when the base has closed the popup and the
        // observer is off.
        fPopupLangTextWaiting = false;
        fMain->popupAdd(ctrlCreate<TCtrlPopupLangText>(fMain, PanelPopupLangText, TCtrlPopupLangMode::LangLoad));
    }
}

// An empty function removes the probe and returns mediaPresent to the file system check.
void TCtrlPopupMediaForgotten::setMediaPresenceProbe(std::function<bool(IMainFrame*)> probe)
{
    mediaProbe() = std::move(probe);
}

// ---- TCtrlPopupCalibration ---------------------------------------------

TCtrlPopupCalibration::TCtrlPopupCalibration(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
    fOriginalWidth = 640;
    fOriginalHeight = 400;
}

void TCtrlPopupCalibration::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // Done before the box is set below: a toggle that reached the handler would close the popup
    // while it is still opening.
    for (const QMetaObject::Connection& c : fHandlers)
        disconnect(c);
    fHandlers.clear();
    // The box starts from the order recap's choice.
    if (auto* recap = qobject_cast<QCheckBox*>(fMain->GetFieldValueByName(QStringLiteral("chkPanelOrderRecapConsCalibration")))) {
        // Copying the recap's state is not a choice by the customer, so other listeners of the box
        // must not hear of it either. The blocker ends with this block, before the new handlers
        // are connected.
        const QSignalBlocker block(chkAddCalibratingPhoto);
        chkAddCalibratingPhoto->setChecked(recap->isChecked());
    }
    // Toggling the box is the whole answer: the choice goes to the order recap and the popup
    // closes at once, with no button to confirm it.
    fHandlers << connect(chkAddCalibratingPhoto, &QCheckBox::toggled, this, [this]() {
        guarded("TCtrlPopupCalibration.chkAddCalibratingPhotoChange", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            chkAddCalibratingPhotoChange();
        });
    });
    fHandlers << connect(btnPopUpMsgBoxCancel, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupCalibration.btnPopUpMsgBoxCancelClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            Close();
        });
    });
}

void TCtrlPopupCalibration::OnClose()
{
    TCtrlPopupHard::OnClose();
    for (const QMetaObject::Connection& c : fHandlers)
        disconnect(c);
    fHandlers.clear();
}

// The order recap's check box comes with the recap step; until it exists the
// choice goes nowhere.
void TCtrlPopupCalibration::chkAddCalibratingPhotoChange()
{
    // Signals are not blocked here, unlike in OnOpen, so listeners of the recap's check box learn
    // of a real change.
    if (auto* recap = qobject_cast<QCheckBox*>(fMain->GetFieldValueByName(QStringLiteral("chkPanelOrderRecapConsCalibration"))))
        recap->setChecked(chkAddCalibratingPhoto->isChecked());
    else
        warnTrace(QStringLiteral("TCtrlPopupCalibration.chkAddCalibratingPhotoChange: no order recap check box"));
    // Closes even when there is no recap check box; the trace is then the only sign of it.
    Close();
}

void TCtrlPopupCalibration::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    scaleTo205(LayoutPopUpCalibrationButtons, GroupBoxPopUpCalibration);
}

// ---- open functions ----------------------------------------------------

namespace {

// Shared last step of the open functions. The popup is handed to the window and also returned, so
// the caller can keep hold of it.
IMainPopupControllerPtr added(IMainFrame* main, const std::shared_ptr<TCtrlPopupBase>& popup)
{
    IMainPopupControllerPtr asPopup = popup->AsPopup();
    main->popupAdd(asPopup);
    return asPopup;
}

} // namespace

IMainPopupControllerPtr openPopupCgv(IMainFrame* main, std::function<void()> acceptProc)
{
    return added(main, ctrlCreate<TCtrlPopupCgv>(main, panelOf(main, "PanelPopUpCgv"), std::move(acceptProc)));
}

// notif is passed on as a plain pointer that nobody here owns; the caller keeps the object alive
// for as long as the popup may use it. It stands before the panel in the argument list, unlike the
// accept functions of the neighbouring popups.
IMainPopupControllerPtr openPopupCgu(IMainFrame* main, ICtrlPopupCguNotif* notif)
{
    return added(main, ctrlCreate<TCtrlPopupCgu>(main, notif, panelOf(main, "PanelPopUpCgu")));
}

IMainPopupControllerPtr openPopupCondKioskUse(IMainFrame* main, std::function<void()> acceptProc)
{
    return added(main, ctrlCreate<TCtrlPopupCondKioskUse>(main, panelOf(main, "PanelPopupCondKioskUse"),
                                                          std::move(acceptProc)));
}

IMainPopupControllerPtr openPopupHelp(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlPopupHelp>(main, panelOf(main, "PanelPopUpHelp")));
}

IMainPopupControllerPtr openMobileMenu(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlMobileMenu>(main, panelOf(main, "PanelMobileMenuPopup")));
}

IMainPopupControllerPtr openPopupShopInfo(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlPopupShopInfo>(main, panelOf(main, "PanelPopUpShopInfo")));
}

IMainPopupControllerPtr openPopupBackHome(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlPopupBackHome>(main, panelOf(main, "PanelPopupBackHome")));
}

IMainPopupControllerPtr openPopupMediaForgotten(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlPopupMediaForgotten>(main, panelOf(main, "PanelPopupMediaForgotten")));
}

IMainPopupControllerPtr openPopupCalibration(IMainFrame* main)
{
    return added(main, ctrlCreate<TCtrlPopupCalibration>(main, panelOf(main, "PanelPopUpCalibration")));
}

// Returned without being added to the window. The countdown starts in OnOpen, so creating the
// popup does not yet touch the idle timer.
IMainPopupControllerPtr newPopupUserIdle(IMainFrame* main)
{
    return ctrlCreate<TCtrlPopupUserIdle>(main, panelOf(main, "PanelPopupUserIdle"))->AsPopup();
}
