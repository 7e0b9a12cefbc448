// A customer's first road through the real main window against the demo
// shop: the first start on the connection step, the login, the shop's
// privacy policy accepted in its popup, the step after the connection; a
// restart that goes straight on from the cache; an offline start with the
// shop stopped.
#include "ConnecDemoShopSupport.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "shell/browser/FakeBrowserEngine.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

class FirstStartEndToEndTest : public ConnecDemoShopTest {
protected:
    void SetUp() override
    {
        ConnecDemoShopTest::SetUp();
        setBrowserEngineFactory([this]() -> IBrowserEnginePtr {
            auto engine = std::make_shared<TFakeBrowserEngine>();
            engine->autoLoad = true;
            engines.push_back(engine);
            return engine;
        });
    }

    void TearDown() override
    {
        ConnecDemoShopTest::TearDown();
        setBrowserEngineFactory({});
    }

    void prepareWindow(TMainNavi& window) override { installPrivacyPolicyPopup(window); }

    int shopCalls(const QString& operation) const
    {
        int count = 0;
        const QJsonArray calls =
            QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
        for (const QJsonValue& call : calls)
            count += call.toObject()[QStringLiteral("op")].toString() == operation;
        return count;
    }

    bool policyAsked() const
    {
        auto* agree = fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserAccept"));
        return agree != nullptr && agree->isVisible();
    }

    std::vector<std::shared_ptr<TFakeBrowserEngine>> engines;
};

TEST_F(FirstStartEndToEndTest, FirstStartLoginPrivacyThenRestartAndOfflineStart)
{
    // First start: nothing is known, the step asks for the shop code; the
    // customer who has an account logs in instead.
    start();
    ASSERT_EQ(fWindow->WorkflowStep(), connecStep());
    EXPECT_TRUE(get<QLineEdit>("EditKey1")->isVisible());
    loginWith(Login, Password);
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
    EXPECT_TRUE(fWindow->IsOnline());
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Connected"));

    // The shop greets its customers; then, as the customer accepted an older
    // policy, the new one is asked in the browser popup, on the shop's page.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 60000));
    EXPECT_TRUE(shownMessage().contains(QStringLiteral("Welcome to the demo shop"))) << shownMessage().toStdString();
    closeMessage();
    ASSERT_TRUE(testsupport::waitFor([&]() { return policyAsked(); }, 60000));
    ASSERT_FALSE(engines.empty());
    EXPECT_EQ(engines.back()->url().toString(), fShop->BaseUrl() + QStringLiteral("privacy.html"));
    QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserAccept"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&]() { return shopCalls(QStringLiteral("ModifyConsumerPrivacyPolicyDate")) == 1; },
                                     30000));
    EXPECT_FALSE(get<QWidget>("PanelPopUpWebBrowser")->isVisible());
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());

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
    QTest::qWait(200);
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
}
