// The small information popups: the kiosk's idle count-down, the back-home
// question, the media reminder with its sound, the shop's details, the more-
// actions popup, the mobile menu and the calibration offer.
#include "InfoPopupFixture.h"

#include "platform/gui/ClickablePanel.h"
#include "platform/gui/ScaleLayer.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Keeps the playing flag up after a start until PlayStop or the test clears it, so the test
// decides when a sound has ended. The counter only goes up, which tells a second start from one
// that is still running.
class TFakeSound : public ISoundPlayer {
public:
    void PlayStart() override
    {
        ++plays;
        playing = true;
    }
    void PlayStop() override { playing = false; }
    bool Playing() const override { return playing; }
    int plays = 0;
    bool playing = false;
};

} // namespace

TEST_F(InfoPopupTest, UserIdleCountsDownFromSixtyThenResetsTheOrder)
{
    // The value is in seconds: 30 here comes back as a timer interval of 30000 ms once the watch
    // is armed.
    config->SetKioskTurnOverTimer(30);
    open(TKDUseMode::Kiosk);
    window->order->markAsUsed();
    // One timer serves both the window's idle watch and the count-down. Its interval tells who
    // holds it: 1000 for the popup's tick, the configured delay for the watch.
    auto* timer = w<QTimer>(QStringLiteral("TimerUserIdle"));
    // The window's idle watch offers the count-down.
    window->TimerUserIdleTimer();
    auto popup = top<TCtrlPopupUserIdle>();
    ASSERT_TRUE(popup);
    auto* text = w<QLabel>(QStringLiteral("TextPopupUserIdle"));
    EXPECT_EQ(text->text(), QStringLiteral("Without action in the next 60 seconds, your order will be reset"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // The idle watch leaves the timer to the popup and offers no second one.
    window->TimerUserIdleTimer();
    window->resetUserIdleProc();
    // Depth 0 is the topmost popup, so a null at depth 1 means the count-down stands alone on the
    // stack.
    EXPECT_EQ(window->popupShownGet(1), nullptr);
    EXPECT_EQ(timer->interval(), 1000);

    // Long enough for the tick at 1000 ms and well short of the one at 2000 ms, so exactly one
    // second has been counted: 60 - 1 = 59.
    QTest::qWait(1150);
    EXPECT_EQ(popup->Remaining(), 59);
    EXPECT_EQ(text->text(), QStringLiteral("Without action in the next 59 seconds, your order will be reset"));
    // The other ticks are called by hand instead of waiting for a minute. The first call goes from
    // 59 to 58, the last one of the loop leaves 1 on display.
    for (int left = 58; left >= 1; --left) {
        popup->TimerUserIdleTimer();
        ASSERT_EQ(text->text(),
                  QStringLiteral("Without action in the next %1 seconds, your order will be reset").arg(left));
    }
    // With one second left nothing has happened to the order yet. The next tick takes the count to
    // zero, and that same tick both resets the order and closes the popup.
    EXPECT_EQ(window->resets, 0);
    EXPECT_TRUE(popup->IsOpened());
    popup->TimerUserIdleTimer();
    EXPECT_EQ(window->resets, 1);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(w<QWidget>(QStringLiteral("PanelPopupUserIdle"))->isVisible());
}

TEST_F(InfoPopupTest, UserIdleAClickStopsTheCountDownAndTheWatchRearms)
{
    config->SetKioskTurnOverTimer(30);
    open(TKDUseMode::Kiosk);
    window->order->markAsUsed();
    // Puts the count-down on the stack directly, without going through the window's idle handler.
    window->popupAdd(window->newUserIdlePopup());
    auto popup = top<TCtrlPopupUserIdle>();
    ASSERT_TRUE(popup);
    // The click lands in the corner of the panel itself and on no button: a touch there is enough
    // to show that somebody is present.
    QTest::mouseClick(w<platform::TClickablePanel>(QStringLiteral("PanelPopupUserIdle")), Qt::LeftButton, {},
                      QPoint(3, 3));
    EXPECT_FALSE(popup->IsOpened());
    // Closing by a click must not take the path of the expired count-down, which resets the order.
    EXPECT_EQ(window->resets, 0);
    // The window's idle watch has its timer back, at its own delay.
    auto* timer = w<QTimer>(QStringLiteral("TimerUserIdle"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30000);
}

TEST_F(InfoPopupTest, BackHomeOffersTheActionsAndScalesOnAPhone)
{
    open();
    openPopupBackHome(window.get());
    auto popup = top<TCtrlPopupBackHome>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->OnStepChangeAutoClose());
    EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopupBackHome"))->title(),
              QStringLiteral("Are you sure you want to start again?"));
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopupBackHomeAbandon"))->text(), QStringLiteral("Abandon this order"));
    EXPECT_EQ(w<QPushButton>(QStringLiteral("ButtonPopupBackHomeKeepPhotos"))->text(),
              QStringLiteral("Start again but keep my photos"));
    // In the window's first size the box has its full width. The proportional width checked
    // further down applies to a narrow panel.
    EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopupBackHome"))->width(), 900);
    window->resize(414, 896);
    settle();
    // The popup is told to measure again only after the new window size has settled, because the
    // box takes its width from the panel's.
    window->popupResize();
    const double p = w<QWidget>(QStringLiteral("PanelPopupBackHome"))->width();
    // The formula below holds for a panel narrower than 610. On a wider one the expected width
    // would be wrong, so the test stops here.
    ASSERT_LT(p, 610);
    auto* box = w<QGroupBox>(QStringLiteral("GroupBoxPopupBackHome"));
    // The box keeps the ratio of 570 to 610: a panel of 414 would give 570 * 414 / 610 = 386.85,
    // rounded to 387.
    EXPECT_EQ(box->width(), qRound(570 * p / 610));
    // The buttons wrap: the box holds all of them.
    settle();
    // Wrapped buttons make the height depend on the width. A box lower than its layout asks for at
    // this width would cut off the last row.
    EXPECT_GE(box->height(), box->layout()->totalHeightForWidth(box->width()));
    EXPECT_LE(w<QPushButton>(QStringLiteral("ButtonPopupBackHomeContinue"))->geometry().bottom(),
              w<QWidget>(QStringLiteral("LayoutPopupBackHomeButtons"))->height());
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopupBackHomeContinue")), Qt::LeftButton);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(InfoPopupTest, MediaForgottenRemindsUntilTheMediumIsGone)
{
    // The test keeps its own reference to the player, so it can go on counting plays and changing
    // the flag while the popup uses the same object.
    auto sound = std::make_shared<TFakeSound>();
    setSoundPlayerFactory([&](const QString& name, const QString& type) -> ISoundPlayerPtr {
        EXPECT_EQ(name + QLatin1Char('.') + type, QStringLiteral("mediaforgotten.wav"));
        return sound;
    });
    // Captured by reference in the probe below: setting it to false later is how the medium is
    // taken out.
    bool present = true;
    TCtrlPopupMediaForgotten::setMediaPresenceProbe([&](IMainFrame*) { return present; });
    open(TKDUseMode::Kiosk);
    openPopupMediaForgotten(window.get());
    auto popup = top<TCtrlPopupMediaForgotten>();
    ASSERT_TRUE(popup);
    ASSERT_NE(popup->TimerSound(), nullptr);
    EXPECT_EQ(popup->TimerSound()->interval(), 6000);
    // Opening the popup plays nothing; the first sound comes with the first tick of the timer.
    EXPECT_EQ(sound->plays, 0);
    popup->TimerSoundTimer();
    popup->TimerSoundTimer(); // still playing: not started again
    EXPECT_EQ(sound->plays, 1);
    // The sound has run to its end without PlayStop being called. The next tick finds the player
    // idle and starts it a second time.
    sound->playing = false;
    popup->TimerSoundTimer();
    EXPECT_EQ(sound->plays, 2);

    // A language asked for meanwhile waits at the kiosk.
    window->langPopupOpen(TCtrlPopupLangMode::LangLoad);
    EXPECT_EQ(top<TCtrlPopupMediaForgotten>(), popup);
    // A device event alone does not close the reminder. The probe still answers that the medium is
    // there, so the popup stays.
    window->EventObservedRaise(moe_devices);
    EXPECT_TRUE(popup->IsOpened());
    const QString made = QStringLiteral("Step starting : TCtrlPopupLangText");
    // Counts how often the language popup was made, not whether it opened: it was made once and
    // the reminder kept its place on top.
    EXPECT_EQ(traced().count(made), 1);
    present = false;
    window->EventObservedRaise(moe_devices);
    EXPECT_FALSE(popup->IsOpened());
    // The timer lasts as long as the popup is open; after the close there is none left to start
    // another sound.
    EXPECT_EQ(popup->TimerSound(), nullptr);
    settle();
    // The language load asked for meanwhile is made again and opens now.
    EXPECT_EQ(traced().count(made), 2);
    // The popups go first, then the two hooks. Both lambdas refer to local variables of this test,
    // so they must not stay installed after it returns.
    window->popupCloseAll();
    TCtrlPopupMediaForgotten::setMediaPresenceProbe({});
    setSoundPlayerFactory({});
}

TEST_F(InfoPopupTest, ShopInfoShowsTheAddressInTheShopsStyle)
{
    open();
    window->address.SetIdentite(QStringLiteral("Demo Photo Shop"));
    window->address.SetRue(QStringLiteral("1-2-3 Ginza"));
    window->address.SetCodePostal(QStringLiteral("104-0061"));
    window->address.SetVille(QStringLiteral("Tokyo"));
    window->address.SetTelephone(QStringLiteral("+81 3 0000 0000"));
    window->shop.SetEmail(QStringLiteral("shop@example.org"));
    // The pack balance is shown for this kind of tariff. Under EurosCB, further down, its row is
    // hidden although the balance of 12 is still set.
    window->customer.SetTypeTarif(Tarif_TypeTarif::Packs);
    window->customer.SetSoldePacks(12);
    window->boot.SetMessage_(QStringLiteral("Closed on Sunday"));
    struct Case {
        bool japan;
        const char* address;
    };
    // The Japanese style puts the postal code and town before the street. A tab parts code and
    // town in both styles.
    for (const Case& c : {Case{false, "1-2-3 Ginza\n104-0061\tTokyo"}, Case{true, "104-0061\tTokyo\n1-2-3 Ginza"}}) {
        window->japan = c.japan;
        openPopupShopInfo(window.get());
        EXPECT_EQ(w<QLabel>(QStringLiteral("TextHomeProductsAddressMobile"))->text(), QString::fromUtf8(c.address));
        window->popupCloseAll();
    }
    // The style flag is still true from the loop's last turn; the checks that follow leave the
    // address out.
    openPopupShopInfo(window.get());
    EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopUpShopInfo"))->title(), QStringLiteral("Demo Photo Shop"));
    EXPECT_EQ(w<QLabel>(QStringLiteral("TextHomeProductsEmailMobile"))->text(), QStringLiteral("shop@example.org"));
    EXPECT_EQ(w<QLabel>(QStringLiteral("TextHomeProductsPackMobile"))->text(), QStringLiteral("12"));
    EXPECT_TRUE(w<QWidget>(QStringLiteral("LayoutPopUpPackBalance"))->isVisible());
    // The button hands the shop's message to the window, which collects it. Comparing the whole
    // list also shows that it was handed over just once.
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonDisplayMessageMobile")), Qt::LeftButton);
    EXPECT_EQ(window->messages, QStringList{QStringLiteral("Closed on Sunday")});
    window->popupCloseAll();
    window->customer.SetTypeTarif(Tarif_TypeTarif::EurosCB);
    window->boot.SetMessage_(QString());
    openPopupShopInfo(window.get());
    EXPECT_FALSE(w<QWidget>(QStringLiteral("LayoutPopUpPackBalance"))->isVisible());
    EXPECT_FALSE(w<QWidget>(QStringLiteral("LayoutPopUpMessage"))->isVisible());
}

TEST_F(InfoPopupTest, HelpShowsTooltipsAndFollowsItsActions)
{
    open();
    openPopupHelp(window.get());
    auto popup = top<TCtrlPopupHelp>();
    ASSERT_TRUE(popup);
    auto* tooltip = w<QLabel>(QStringLiteral("LabelPopUpHelpTooltip"));
    auto* zoomIn = w<QToolButton>(QStringLiteral("SpeedButtonPopUpHelpZoomIn"));
    // The event is sent straight to the button, so the result does not depend on where the mouse
    // pointer is. sendEvent is synchronous and takes no ownership, which allows an event on the
    // stack and its second use below.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(zoomIn, &enter);
    EXPECT_EQ(tooltip->text(), QStringLiteral("Zoom in"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(zoomIn, &leave);
    EXPECT_EQ(tooltip->text(), QString());
    QCoreApplication::sendEvent(w<QToolButton>(QStringLiteral("SpeedButtonPopUpHelpExit")), &enter);
    // Only the start of the text is fixed here; a failure prints the whole tooltip.
    EXPECT_TRUE(tooltip->text().startsWith(QStringLiteral("Exit "))) << tooltip->text().toStdString();
    // A switched-off action takes its button out of the flow.
    auto* update = w<QToolButton>(QStringLiteral("SpeedButtonPopUpHelpUpdate"));
    // Made visible first, so that hiding it afterwards is a real change whatever state the action
    // started in.
    child<QAction>(window.get(), QStringLiteral("ActionUpdateApp"))->setVisible(true);
    EXPECT_TRUE(update->isVisible());
    child<QAction>(window.get(), QStringLiteral("ActionUpdateApp"))->setVisible(false);
    window->EventObservedRaise(moe_productVisibility);
    EXPECT_FALSE(update->isVisible());
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpHelpClose")), Qt::LeftButton);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(InfoPopupTest, MobileMenuMoreOpensTheHelpAndTheMenuButtonCloses)
{
    open(TKDUseMode::Mobile, QSize(414, 896));
    openMobileMenu(window.get());
    auto menu = top<TCtrlMobileMenu>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->HasTopBarBtnMenu());
    EXPECT_EQ(w<QToolButton>(QStringLiteral("ButtonMobileMenuCgv"))->text(), QStringLiteral("ToS"));
    QTest::mouseClick(w<QToolButton>(QStringLiteral("ButtonMobileMenuMore")), Qt::LeftButton);
    EXPECT_FALSE(menu->IsOpened());
    EXPECT_TRUE(top<TCtrlPopupHelp>());
    window->popupCloseAll();
    openMobileMenu(window.get());
    // Fetched again because the earlier pointer still refers to the menu that was closed by its
    // More button.
    menu = top<TCtrlMobileMenu>();
    EXPECT_TRUE(menu->TopBarBtnMenuClick());
    EXPECT_FALSE(menu->IsOpened());
}

TEST_F(InfoPopupTest, CalibrationChoiceClosesThePopup)
{
    open();
    openPopupCalibration(window.get());
    auto popup = top<TCtrlPopupCalibration>();
    ASSERT_TRUE(popup);
    // The unchecked start matters: a check box signals a toggle only when its state changes, and
    // the popup reacts to the change made below.
    EXPECT_FALSE(w<QCheckBox>(QStringLiteral("chkAddCalibratingPhoto"))->isChecked());
    // The order recap's check box comes with its step: until then the
    // choice is traced and the popup closes.
    w<QCheckBox>(QStringLiteral("chkAddCalibratingPhoto"))->setChecked(true);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_TRUE(traced().contains(QStringLiteral("no order recap check box")));
    openPopupCalibration(window.get());
    QTest::mouseClick(w<QPushButton>(QStringLiteral("btnPopUpMsgBoxCancel")), Qt::LeftButton);
    EXPECT_FALSE(top<TCtrlPopupCalibration>());
}
