// A customer's first road through the real main window against the demo
// shop: the first start on the connection step, the shop code "DM-1042"
// (server "DM" is the demo shop on this computer) and the shop's privacy
// policy accepted in its popup, the login of the customer who has an
// account, the home screen with the shop's product families as tiles; a
// restart that goes straight on from the cache; an offline start with the
// shop stopped; a wrong password.
#include "RoadSupport.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

class FirstStartEndToEndTest : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        ASSERT_TRUE(TCtrlConnec::AddDemoShopServer(fShop->BaseUrl()));
        // Every browser the window opens, kept to look at what it loaded.
        setBrowserEngineFactory([this]() -> IBrowserEnginePtr {
            auto engine = std::make_shared<TFakeBrowserEngine>();
            engine->autoLoad = true;
            engines.push_back(engine);
            return engine;
        });
    }

    int shopCalls(const QString& operation) const
    {
        int count = 0;
        for (const QJsonValue& call : calls())
            count += call.toObject()[QStringLiteral("op")].toString() == operation;
        return count;
    }

    bool policyAsked() const
    {
        auto* agree = fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserAccept"));
        return agree != nullptr && agree->isVisible();
    }

    // The home screen shows the five families the demo shop offers, each
    // with its picture once its catalogue part is in.
    bool homeShowsFamilies()
    {
        for (const char* name : {"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCalendars", "ButtonHomeCards",
                                 "ButtonHomeDesignerPrints"}) {
            auto* tile = fWindow->findChild<THomeButton*>(QLatin1String(name));
            if (!tile || !tile->isVisible() || tile->getVisibilityMode() != pvm_visible)
                return false;
        }
        return true;
    }

    void expectHomeWithFamilies()
    {
        EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
        EXPECT_TRUE(testsupport::waitFor([&]() { return homeShowsFamilies(); }, 60000))
            << "the home screen shows the shop's five families as tiles";
    }

    std::vector<std::shared_ptr<TFakeBrowserEngine>> engines;
};

TEST_F(FirstStartEndToEndTest, FirstStartLoginPrivacyThenRestartAndOfflineStart)
{
    // First start: nothing is known, the step asks for the shop code.
    start();
    ASSERT_EQ(fWindow->WorkflowStep(), connecStep());
    ASSERT_TRUE(get<QLineEdit>("EditKey1")->isVisible());
    typeInto("EditKey1", QStringLiteral("DM-1042"));
    typeInto("EditKey2", QStringLiteral("1042"));
    QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton);

    // The shop's privacy policy, on the shop's page, accepted.
    ASSERT_TRUE(testsupport::waitFor([&]() { return policyAsked() || !shownMessage().isEmpty(); }, 30000))
        << shownMessage().toStdString();
    ASSERT_FALSE(engines.empty());
    EXPECT_EQ(engines.back()->url().toString(), fShop->BaseUrl() + QStringLiteral("privacy.html"));
    EXPECT_TRUE(get<QLabel>("TextPopUpWebBrowserExplanatory")->isVisible());
    QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserAccept"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(get<QWidget>("PanelPopUpWebBrowser")->isVisible());
    EXPECT_TRUE(get<QWidget>("TabItemConnectStep2")->isVisible()) << "the enrolment goes on";

    // The customer has an account already: the login form.
    loginWith(Login, Password);
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
    EXPECT_TRUE(fWindow->IsOnline());
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Connected"));

    // The shop greets its customers; then, as the shop's record of this
    // customer's acceptance is older than the policy's last change, the
    // window asks it again through the same popup.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 60000));
    EXPECT_TRUE(shownMessage().contains(QStringLiteral("Welcome to the demo shop"))) << shownMessage().toStdString();
    closeMessage();
    ASSERT_TRUE(testsupport::waitFor([&]() { return policyAsked(); }, 60000));
    QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserAccept"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&]() { return shopCalls(QStringLiteral("ModifyConsumerPrivacyPolicyDate")) == 1; },
                                     30000));
    EXPECT_FALSE(get<QWidget>("PanelPopUpWebBrowser")->isVisible());
    expectHomeWithFamilies();

    // The menu shows the policy for reading only.
    QAction* menu = get<QAction>("ActionPrivacyPolicy");
    ASSERT_TRUE(testsupport::waitFor([&]() { return menu->isEnabled(); }, 30000));
    menu->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(get<QWidget>("PanelPopUpWebBrowser")->isVisible());
    EXPECT_FALSE(get<QPushButton>("btnPopUpWebBrowserAccept")->isVisible());
    QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserCancel"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(get<QWidget>("PanelPopUpWebBrowser")->isVisible());
    closeWindow();

    // A restart goes straight on from the cache, and the accepted policy is
    // not asked again.
    fShop->Control(QStringLiteral("log/clear"));
    start();
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
    EXPECT_TRUE(fWindow->IsOnline());
    EXPECT_EQ(shopCalls(QStringLiteral("GetQDRconsumerByLogin")), 1);
    EXPECT_EQ(shopCalls(QStringLiteral("GetConsumerPrints")), 0) << "the catalogue came from the cache";
    expectHomeWithFamilies();
    EXPECT_FALSE(policyAsked());
    closeWindow();

    // With the shop stopped, the start works offline from the cache.
    fShop->Stop();
    start();
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
    EXPECT_FALSE(fWindow->IsOnline());
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Offline mode"));
    EXPECT_EQ(shownMessage(), QString());
    expectHomeWithFamilies();
}

// A wrong password is an unknown login to the shop: the customer stays on
// the login form, told so, and nothing starts offline.
TEST_F(FirstStartEndToEndTest, WrongPasswordIsRefusedWithTheLoginMessage)
{
    start();
    loginWith(Login, QStringLiteral("not-the-password"));
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(shownMessage(), QStringLiteral("Login is invalid"));
    EXPECT_EQ(fWindow->WorkflowStep(), connecStep());
    EXPECT_TRUE(get<QLineEdit>("EditLogin")->isVisible());
    EXPECT_EQ(fWindow->GetWebSvcShopInfo(), nullptr);
}
