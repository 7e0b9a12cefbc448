// The main window's link to the shop without a shop: use modes and screen
// designs, the connection mode of each kind of customer record, the server
// address, the requester, the connection status, the order left by a change
// of shop and the product visibility.
#include "ShopLinkSupport.h"

#include "foundation/core/AppException.h"
#include "interfaces/records/Demandeur2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/core/PrintOrder.h"
#include "service/soap/VXTLabServiceProxy.h"
#include "shell/navigation/WorkflowTable.h"
#include "testsupport/TestSupport.h"

#include <QAction>

#include <thread>

// One window goes through the rows in turn, so an event is expected only where the design differs
// from the row before: Mobile to Std moves from mobile to home and raises one, Std to TouchScreen
// stays on home and raises none. The first row needs a window that does not open in the kiosk
// design.
TEST_F(ShopLinkTest, EachUseModeHasItsDesignAndAChangeOfDesignRaisesTheEvent)
{
    TMainNavi& window = open();
    auto counter = std::make_shared<TEventCounter>();
    window.EventObserverRegister(counter, moe_QDRdesign);
    struct Case {
        TKDUseMode mode;
        TQDRdesign design;
        bool fullScreen;
        bool raised;
    };
    // The order of the rows matters, since each raised flag is relative to the previous design.
    // Kiosk comes back at the end to show that leaving home for a design already used raises the
    // event again, which makes four events in all.
    const Case cases[] = {{TKDUseMode::Kiosk, qdrd_kiosk, true, true},
                          {TKDUseMode::Mobile, qdrd_mobile, false, true},
                          {TKDUseMode::Std, qdrd_home, false, true},
                          {TKDUseMode::TouchScreen, qdrd_home, false, false},
                          {TKDUseMode::FullScreen, qdrd_home, true, false},
                          {TKDUseMode::FullTouchScreen, qdrd_home, true, false},
                          {TKDUseMode::Kiosk, qdrd_kiosk, true, true}};
    // This is a running total, compared with the counter after each row. A surplus event in a row
    // marked false fails there and in the rows after it, so the first failure names the culprit.
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        window.SetKDUseMode(c.mode);
        raised += c.raised ? 1 : 0;
        EXPECT_EQ(window.KDUseMode(), c.mode);
        EXPECT_EQ(fSettings->KDuseMode(), c.mode);
        EXPECT_EQ(window.QDRdesign(), c.design);
        EXPECT_EQ(counter->count(moe_QDRdesign), raised);
        // The full screen state depends on the mode and not on the design: Std and FullScreen
        // share qdrd_home, yet only the second sets the flag.
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowFullScreen), c.fullScreen);
        EXPECT_EQ(child<QAction>(&window, QStringLiteral("ActionExitApp"))->isEnabled(), c.mode != TKDUseMode::Kiosk);
        EXPECT_EQ(child<QAction>(&window, QStringLiteral("ActionFullScreen"))->isEnabled(),
                  c.mode != TKDUseMode::Kiosk && c.mode != TKDUseMode::Mobile);
    }
    window.EventObserverUnregister(counter, moe_QDRdesign);
}

// The connection mode follows the customer record's kiosk letter and where
// the catalogue came from; a kiosk use follows the mode.
TEST_F(ShopLinkTest, ConnectionModeOfEachKioskLetter)
{
    // The two flags given to SetWebSvcShopInfo have different weight by letter. I, L and O have a
    // mode of their own, while N splits on the online flag: 10 when online, 11 when not.
    TMainNavi& window = open();
    struct Case {
        char letter;
        bool online;
        KDConnectionModeValue mode;
        TKDUseMode useMode;
    };
    // The N rows follow the kiosk rows, so the window must also leave the Kiosk use and not just
    // enter it. The row with mode 11 comes last.
    const Case cases[] = {{'I', true, 20, TKDUseMode::Kiosk},  {'L', false, 21, TKDUseMode::Kiosk},
                          {'O', true, 22, TKDUseMode::Kiosk},  {'N', true, 10, TKDUseMode::FullTouchScreen},
                          {'N', false, 11, TKDUseMode::FullTouchScreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // A new record is made for each row, so the pointer comparison below cannot pass on the
        // record of the row before.
        const std::shared_ptr<TShopInfo> shop = root(c.letter);
        window.SetWebSvcShopInfo(shop, c.online);
        EXPECT_EQ(window.KDConnectionMode(), c.mode);
        EXPECT_EQ(window.IsOnline(), c.online);
        EXPECT_EQ(window.KDUseMode(), c.useMode);
        EXPECT_EQ(window.GetWebSvcShopInfo(), shop);
        EXPECT_EQ(window.WebSvcPhotographerName(), QStringLiteral("Studio"));
    }
    EXPECT_TRUE(traced().contains(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Connection mode = 11")));
    EXPECT_TRUE(traced().contains(QStringLiteral("SetWebSvcShopInfo [CONNECTION] : Use mode = FullTouchScreen")));

    // No catalogue: personal offline, and nothing traced.
    window.SetWebSvcShopInfo(root('I'), true);
    // The count is taken after a real record has been set, so whatever the null call traces would
    // show as a difference.
    const int traces = traced().count(QStringLiteral("[CONNECTION]"));
    // The online flag is passed as true on purpose: without a record it is ignored, and the window
    // ends in mode 11 and offline.
    window.SetWebSvcShopInfo(nullptr, true);
    EXPECT_EQ(window.KDConnectionMode(), 11);
    EXPECT_FALSE(window.IsOnline());
    EXPECT_EQ(window.GetWebSvcShopInfo(), nullptr);
    EXPECT_EQ(traced().count(QStringLiteral("[CONNECTION]")), traces);
}

// A kiosk that must be online and got its catalogue from the cache refuses
// it before anything is dropped: the order in progress stays.
TEST_F(ShopLinkTest, OfflineInternetKioskIsRefusedAndKeepsTheWindowAsItWas)
{
    // The refusal has to come before the first change of state, so the test fills the shop, the
    // order and the workflow data and then compares each with what it was before the call.
    TMainNavi& window = open();
    const std::shared_ptr<TShopInfo> first = root('L');
    // Letter L gives mode 21 with an online catalogue too, so 21 is the mode to find again after
    // the refusal.
    window.SetWebSvcShopInfo(first, true);
    window.orderReset(false);
    TPrintOrder* order = window.GetOrder();
    ASSERT_NE(order, nullptr);
    // The object carries no content that matters here; its address shows whether the window kept
    // this one or dropped it.
    auto data = std::make_shared<IWorkflowData>();
    window.setWorkflowData(typeid(IWorkflowData), data);
    try {
        window.SetWebSvcShopInfo(root('I'), false);
        FAIL() << "no refusal";
    } catch (const Econnection& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The internet connection is not available.\n"
                                              "This kiosk must be connected to the internet to function."));
    }
    EXPECT_EQ(window.KDConnectionMode(), 21);
    EXPECT_EQ(window.GetWebSvcShopInfo(), first);
    // Comparing addresses proves that the order was not replaced by an equal one. The pointer is
    // only compared, so the check itself does not touch an order that might be gone.
    EXPECT_EQ(window.GetOrder(), order);
    EXPECT_EQ(window.getWorkflowData(typeid(IWorkflowData)), data);
}

// A disconnection saves a changed order to the backup file and leaves an
// empty order that every screen can go on using.
TEST_F(ShopLinkTest, DisconnectionLeavesAUsableEmptyOrder)
{
    TMainNavi& window = open();
    window.SetWebSvcShopInfo(root('N'), true);
    window.orderReset(false);
    ASSERT_NE(window.GetOrder(), nullptr);
    // The express flag marks the old order: if it is still set after the disconnection, the window
    // has kept the old order or copied its state. SetDirty makes the order count as changed.
    window.GetOrder()->SetExpressOrder(true);
    window.GetOrder()->SetDirty();
    window.setWorkflowData(typeid(IWorkflowData), std::make_shared<IWorkflowData>());

    window.onCtrlDisconnected();
    // The order is asked for again, because a pointer taken before the disconnection must not be
    // relied on after it.
    TPrintOrder* order = window.GetOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->IsEmpty());
    EXPECT_FALSE(order->ExpressOrder());
    // Reading defaults would not prove that the order is usable, so a value is written and read
    // back.
    order->SetExpressOrder(true);
    EXPECT_TRUE(order->ExpressOrder());

    EXPECT_EQ(window.getWorkflowData(typeid(IWorkflowData)), nullptr);
    EXPECT_EQ(window.GetWebSvcShopInfo(), nullptr);
    // The disconnection ends in the same mode as setting a null record, 11, and adds its own
    // connection status with its text.
    EXPECT_EQ(window.KDConnectionMode(), 11);
    EXPECT_EQ(window.ConnecStatus(), 19);
    EXPECT_EQ(window.ConnecStatusText(), QStringLiteral("Quindra is not connected to the server."));
    for (const char* name : {"ActionStartAgain", "ActionMyAccount", "ActionDisconnect", "ActionCart", "ActionShopInfo"})
        EXPECT_FALSE(child<QAction>(&window, QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(window.getProductVisibility(pvt_all), pvm_hidden);
}

// An address goes through three outcomes here: unchanged, accepted and refused. An accepted one is
// stored with a closing slash, and the proxy's endpoint is built on that stored form.
TEST_F(ShopLinkTest, ServerAddressOfOtherSettings)
{
    TMainNavi& window = open();
    fSettings->SetServerUrl(QStringLiteral("https://shop.example/"));
    // The counter is static and may already have moved, so the test compares it with its value at
    // this point and expects no fixed number.
    const int tick = TProxyTick::webSvcChangeCounter();
    // This address is already the one in the settings, so setting it must not count as a change of
    // service.
    window.SetWebSvcRootUrl(QStringLiteral("https://shop.example/"));
    EXPECT_EQ(TProxyTick::webSvcChangeCounter(), tick);

    window.OnCtrlConnecOtherInfo(QStringLiteral("HTTPS://h.example/x"), TKDUseMode::Mobile);
    EXPECT_EQ(fSettings->ServerUrl(), QStringLiteral("HTTPS://h.example/x/"));
    EXPECT_EQ(window.KDUseMode(), TKDUseMode::Mobile);
    EXPECT_EQ(window.ConnecStatus(), 20);
    EXPECT_GT(TProxyTick::webSvcChangeCounter(), tick);

    // Not a web address; a password in clear over the network.
    for (const char* url : {"ftp://h.example/", "h.example", "http://h.example/"}) {
        SCOPED_TRACE(url);
        // The call passes Std while the window is in Mobile. Finding both the old address and
        // Mobile afterwards shows that the refusal comes before either value is applied.
        EXPECT_THROW(window.OnCtrlConnecOtherInfo(QString::fromLatin1(url), TKDUseMode::Std), EUser);
        EXPECT_EQ(fSettings->ServerUrl(), QStringLiteral("HTTPS://h.example/x/"));
        EXPECT_EQ(window.KDUseMode(), TKDUseMode::Mobile);
    }
    // Nothing leaves this computer.
    window.OnCtrlConnecOtherInfo(QStringLiteral("http://127.0.0.1:8080"), TKDUseMode::Std);
    // Plain http is accepted for the loopback address although it was refused for h.example just
    // above.
    EXPECT_EQ(fSettings->ServerUrl(), QStringLiteral("http://127.0.0.1:8080/"));

    // A new proxy is pointed at the server's service.
    const auto proxy = std::make_shared<TVXTLabServiceProxy>();
    window.WebSvcInit(proxy);
    // The service name is appended to the stored address, whose closing slash separates the two
    // parts.
    EXPECT_EQ(proxy->EndpointUrl(), QStringLiteral("http://127.0.0.1:8080/VXTLabService.svc"));
    EXPECT_THROW(window.GetWebSvcVXT(), std::runtime_error);
}

// The requester carries the login and the wrapped password of the settings,
// and follows a new login at once.
TEST_F(ShopLinkTest, RequesterFollowsTheLogin)
{
    // The login and password are stored before the window opens, so the first values of the
    // requester can only come from the settings.
    fSettings->SetLogin(QStringLiteral("claire@example.org"));
    fSettings->SetPassword(QStringLiteral("secret1"));
    TMainNavi& window = open();
    Demandeur2* asker = window.GetWebSvcAsker();
    ASSERT_NE(asker, nullptr);
    EXPECT_EQ(asker->Login(), QStringLiteral("claire@example.org"));
    // The wrapped form still contains the clear password but is not equal to it, so both checks
    // are needed to tell wrapping from a plain copy.
    EXPECT_TRUE(asker->Password().contains(QStringLiteral("secret1")));
    EXPECT_NE(asker->Password(), QStringLiteral("secret1"));

    window.SetWebSvcAskerClearLogin(QStringLiteral("paul@example.org"));
    window.SetWebSvcAskerClearPassword(QStringLiteral("other2"));
    // The requester is changed in place. Code that holds the pointer sees the new login without
    // asking for it again, which the next lines check through the old pointer.
    EXPECT_EQ(window.GetWebSvcAsker(), asker);
    EXPECT_EQ(asker->Login(), QStringLiteral("paul@example.org"));
    EXPECT_TRUE(asker->Password().contains(QStringLiteral("other2")));
    EXPECT_EQ(fSettings->Login(), QStringLiteral("paul@example.org"));
    EXPECT_EQ(window.GetWebSvcAskerClearPassword(), QStringLiteral("other2"));
    EXPECT_FALSE(traced().contains(QStringLiteral("other2")));
}

// The call takes a connection mode, and the status follows it: 11 gives status 18 and 10 gives
// status 17. Mode 12 is refused with an exception.
TEST_F(ShopLinkTest, SendingStepChangesTheConnectionModeFromItsThread)
{
    TMainNavi& window = open();
    EXPECT_THROW(window.onCtrlImgSendChangeConnectionMode(12), std::runtime_error);
    window.onCtrlImgSendChangeConnectionMode(11);
    EXPECT_EQ(window.ConnecStatus(), 18);
    // The flag is written by the worker and read by the test's thread, so it has to be atomic.
    std::atomic<bool> done{false};
    std::thread worker([&]() {
        window.onCtrlImgSendChangeConnectionMode(10);
        done = true;
    });
    // The test's thread waits here before it joins, so its events go on being handled if the
    // worker's call depends on them. Going straight to join would block that thread and could
    // leave both waiting.
    EXPECT_TRUE(testsupport::waitFor([&]() { return done.load(); }));
    worker.join();
    EXPECT_EQ(window.KDConnectionMode(), 10);
    EXPECT_TRUE(window.IsOnline());
    EXPECT_EQ(window.ConnecStatus(), 17);
}

TEST_F(ShopLinkTest, ProductVisibilityPerFamily)
{
    TMainNavi& window = open();
    auto counter = std::make_shared<TEventCounter>();
    window.EventObserverRegister(counter, moe_productVisibility);
    // The loop counts through the enum from pvt_common to pvt_all, so it relies on the families
    // having consecutive values.
    for (int family = pvt_common; family <= pvt_all; ++family)
        EXPECT_EQ(window.getProductVisibility(TProductVisibilityType(family)), pvm_hidden);
    window.setProductVisibility(pvt_print, pvm_loading);
    // Setting the same value twice raises one event, not two, so observers are told of changes and
    // not of calls.
    window.setProductVisibility(pvt_print, pvm_loading);
    EXPECT_EQ(counter->count(moe_productVisibility), 1);
    window.setProductVisibility(pvt_print, pvm_error);
    EXPECT_EQ(window.getProductVisibility(pvt_print), pvm_error);
    EXPECT_EQ(counter->count(moe_productVisibility), 2);

    // A family announced visible that offers nothing reads hidden.
    std::map<TProductVisibilityType, bool> offered{{pvt_card, false}, {pvt_calendar, true}};
    // Looking up a family that is not in the map adds it with false, so families left out of the
    // list count as offering nothing.
    window.setProductOfferCheck([&](TProductVisibilityType family) { return offered[family]; });
    window.setProductVisibility(pvt_card, pvm_visible);
    window.setProductVisibility(pvt_calendar, pvm_visible);
    EXPECT_EQ(window.getProductVisibility(pvt_card), pvm_hidden);
    EXPECT_EQ(window.getProductVisibility(pvt_calendar), pvm_visible);
    window.EventObserverUnregister(counter, moe_productVisibility);
}

// A catalogue without any product: the observers hear that everything is
// visible, and the customer is told once, when the cart is first switched on.
TEST_F(ShopLinkTest, NoProductAvailableIsToldWithoutStoppingTheEvent)
{
    // Only pvt_all is announced visible and the separate families stay hidden, which is how a
    // catalogue without products looks to the window.
    TMainNavi& window = open();
    // Offline: the language check would ask the service.
    window.SetWebSvcShopInfo(root('N'), false);
    window.orderReset(false);
    auto counter = std::make_shared<TEventCounter>();
    window.EventObserverRegister(counter, moe_productVisibility);
    window.setProductVisibility(pvt_all, pvm_visible);
    EXPECT_EQ(counter->count(moe_productVisibility), 1);
    EXPECT_TRUE(child<QAction>(&window, QStringLiteral("ActionCart"))->isEnabled());
    // The message is looked for only after the queued GUI work has run.
    runGui();
    EXPECT_EQ(shownMessage(), QStringLiteral("No product available"));
    // The first message is closed before the handler is called again; otherwise it could not be
    // told from a second one.
    window.popupCloseAll();
    window.onProductVisibilityChanged();
    runGui();
    EXPECT_EQ(shownMessage(), QString());
    window.EventObserverUnregister(counter, moe_productVisibility);
}

// A disconnection takes the catalogue's families with it: the next
// connection, whose catalogue is still loading, is not told that the shop has
// no product.
TEST_F(ShopLinkTest, ADisconnectionHidesTheFamiliesSoTheNextConnectionIsNotToldThereIsNoProduct)
{
    TMainNavi& window = open();
    window.SetWebSvcShopInfo(root('N'), false);
    window.orderReset(false);
    // One family is made visible before pvt_all, so this first shop does have a product.
    window.setProductVisibility(pvt_print, pvm_visible);
    window.setProductVisibility(pvt_all, pvm_visible);
    // Pending work is run and popups are closed before the disconnection, so a message found later
    // belongs to what follows.
    runGui();
    window.popupCloseAll();
    window.onCtrlDisconnected();
    runGui();
    EXPECT_EQ(shownMessage(), QString());
    for (const TProductVisibilityType family : {pvt_common, pvt_print, pvt_all})
        EXPECT_EQ(window.getProductVisibility(family), pvm_hidden) << int(family);
    window.SetWebSvcShopInfo(root('N'), false);
    // No visibility has been set since the new connection, as while a catalogue loads. The handler
    // is called directly in that state and must stay silent, although pvt_all was visible for the
    // shop before.
    window.onProductVisibilityChanged();
    runGui();
    EXPECT_EQ(shownMessage(), QString());
}
