// The connection step in the real main window against the demo shop, driven
// as a new customer would: the shop code "DM-1042" (server "DM" is the demo
// shop on this computer), the wizard's tabs, the account creation.
#include "ShopLinkSupport.h"

#include "NetHttpDemoShop.h"
#include "checkout/connection/CtrlConnec.h"
#include "platform/gui/NaviTabControl.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "shell/navigation/WorkflowTable.h"
#include "testsupport/TestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Drives the activation wizard through its real widgets against a demo shop running as its own
// process, and judges the result by the tabs, the messages, the settings and the shop's own call
// log. One shop process serves the whole suite, so SetUp clears its faults and log before it opens
// a new window on the connection step. The helpers are chained in wizard order: shop code, person
// and delivery, then account. Answers from the shop arrive later, so the tests wait on a condition
// after such a click, while moves between the wizard's own tabs are checked at once.
class ConnecDemoShopTest : public ShopLinkTest {
protected:
    static void SetUpTestSuite()
    {
        ShopLinkTest::SetUpTestSuite();
        fShop = std::make_unique<TDemoShopProcess>();
        InstallWebSvcProxyFactory();
    }
    static void TearDownTestSuite() { fShop.reset(); }

    void SetUp() override
    {
        ShopLinkTest::SetUp();
        // A fatal failure here leaves SetUp before a window exists, and the test body is skipped.
        // TearDown still runs, which is why it tests fWindow first.
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        // The shop process outlives the single test, so a fault set by an earlier one would
        // otherwise still apply.
        fShop->Control(QStringLiteral("faults/clear"));
        // The shop asks for no privacy policy here: its popup is a screen of
        // its own, tested with it.
        fShop->Control(QStringLiteral("shop"), R"({"photographer": {"PolitiqueConfidentialiteUrl": ""}})");
        // From here the log holds this test's calls, which lets a test compare the whole list of
        // operations.
        fShop->Control(QStringLiteral("log/clear"));
        // The address has to be known under the code "DM" before the step opens, or the typed shop
        // code would lead to no server.
        ASSERT_TRUE(TCtrlConnec::AddDemoShopServer(fShop->BaseUrl()));
        // openConnectionStep finds the step by its class name, so the registration comes first.
        // TearDown resets the table for the next test.
        TWorkflowStepClasses::Register<TCtrlConnec>();
        openConnectionStep();
    }

    // A first start: the window opens on the connection step.
    void openConnectionStep()
    {
        TMainNavi& window = open(true);
        window.show();
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
        runGui();
    }

    void TearDown() override
    {
        // No task of the step outlives its window.
        if (fWindow)
            fWindow->ForceClose();
        ShopLinkTest::TearDown();
        TWorkflowStepClasses::Reset();
    }

    template <class T>
    T* get(const char* name)
    {
        // Both the object name and the widget class must match. A missing widget is recorded as a
        // failure with its name and null is returned, since a function with a result cannot use
        // ASSERT.
        T* widget = fWindow->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString activeTab() { return get<platform::TNaviTabControl>("TabControlStepLogin")->activeTab()->objectName(); }
    void type(const char* name, const QString& text)
    {
        // The keys are added to what the field already holds, so a caller clears a filled field
        // first. They go to this edit even when the step moves the focus meanwhile.
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }

    // Waits for the shop's answer to show: a tab reached or a message.
    bool waitForTabOrMessage(const char* tab)
    {
        // A message ends the wait too, so a refusal does not cost the full 20 seconds. True
        // therefore means only that an answer came, and the caller checks which one.
        return testsupport::waitFor([&]() { return activeTab() == QLatin1String(tab) || !shownMessage().isEmpty(); },
                                    20000);
    }

    QStringList shopOperations() const
    {
        QStringList ops;
        // The log is a JSON object whose "calls" array holds one object per call with its name
        // under "op". The order of that array is kept, and a reply without it gives an empty list.
        const QJsonArray calls =
            QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
        for (const QJsonValue& call : calls)
            ops << call.toObject()[QStringLiteral("op")].toString();
        return ops;
    }

    // The shop code as a customer types it, then Next, until step 2.
    void passShopCode()
    {
        // A failed ASSERT in a helper leaves only the helper, and the calling test goes on. The
        // tab checks at the start of the next helpers then show where the walk stopped.
        ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep1"));
        // Typed whole into the first field, it fills both.
        type("EditKey1", QStringLiteral("DM-1042"));
        click("btnConnectStepNext");
        ASSERT_TRUE(waitForTabOrMessage("TabItemConnectStep2")) << shownMessage().toStdString();
        // The wait above also succeeds on a message, so the tab is checked once more.
        ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep2")) << shownMessage().toStdString();
    }

    // Expects the personal tab and stops on the filled delivery tab without pressing Next, so that
    // the caller can still choose a separate invoice address.
    void fillPersonAndDelivery()
    {
        get<QComboBox>("ComboBoxCivilite")->setCurrentIndex(1);
        type("EditLastname", QStringLiteral("Durand"));
        type("EditFirstname", QStringLiteral("Paul"));
        type("EditEmail", QStringLiteral("paul.durand@example.org"));
        click("btnConnectStepNext");
        ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3"));
        type("EditStreet", QStringLiteral("12 rue des Lilas"));
        type("EditPostcode", QStringLiteral("69001"));
        type("EditCity", QStringLiteral("Lyon"));
        type("EditCountry", QStringLiteral("France"));
        type("EditPhone", QStringLiteral("0401020304"));
    }

    // Leaves "same invoice address" as it is, so the last Next goes from the delivery tab straight
    // to the account tab.
    void walkToAccountTab()
    {
        passShopCode();
        fillPersonAndDelivery();
        click("btnConnectStepNext");
    }

    // The message shown unless it is the shop's greeting, which a
    // connection shows once the window has the catalogue.
    QString shownError()
    {
        const QString message = shownMessage();
        return message.startsWith(QStringLiteral("Message from ")) ? QString() : message;
    }

    bool waitConnectedOrMessage()
    {
        // As with the tabs, an error ends the wait early, and the callers check shownError
        // afterwards. The greeting does not count, or it could end the wait before the status is
        // reached.
        return testsupport::waitFor([&]() { return fWindow->ConnecStatus() == 17 || !shownError().isEmpty(); },
                                    60000);
    }

    // Accounts made by earlier tests may still be in the shared shop process, so a fixed login
    // could be refused as already used. The milliseconds keep the logins apart.
    static QString uniqueLogin() { return QStringLiteral("paul.%1").arg(QDateTime::currentMSecsSinceEpoch()); }

    void createAccount(const QString& login)
    {
        ASSERT_EQ(activeTab(), QStringLiteral("TabItemConnectStep5"));
        // The step suggests a login and a password when these fields are empty, and typing would
        // add to the suggestion. Both are cleared first.
        get<QLineEdit>("EditCreateLogin")->clear();
        type("EditCreateLogin", login);
        get<QLineEdit>("EditCreatePassword")->clear();
        type("EditCreatePassword", QStringLiteral("Lilas2026"));
        click("btnConnectStepNext");
    }

    static std::unique_ptr<TDemoShopProcess> fShop;
};

std::unique_ptr<TDemoShopProcess> ConnecDemoShopTest::fShop;

TEST_F(ConnecDemoShopTest, ShopCodeOfTheDemoShopPassesTheKeyCheck)
{
    // "DM" fills the address of the demo shop on this computer.
    type("EditKey1", QStringLiteral("dm"));
    EXPECT_EQ(get<QLineEdit>("EditConnecServerStep1")->text(), fShop->BaseUrl());
    // Without this the whole code would be typed behind the "dm" already in the field.
    get<QLineEdit>("EditKey1")->clear();
    passShopCode();
    EXPECT_EQ(shownMessage(), QString());
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Activation key valid"));
    // The key is stored in upper case without its dash: "DM-1042" becomes "DM1042".
    EXPECT_EQ(fSettings->ActivationKey(), QStringLiteral("DM1042"));
    EXPECT_EQ(fWindow->WebSvcRootUrl(), fShop->BaseUrl());
    EXPECT_TRUE(shopOperations().contains(QStringLiteral("GetPhotographerByCodeAssistantCD")));
}

TEST_F(ConnecDemoShopTest, WrongShopCodeIsRefusedByTheShop)
{
    // The server code is a known one, so the refusal of 9999 has to come from the shop and not
    // from the step's own check.
    type("EditKey1", QStringLiteral("DM"));
    type("EditKey2", QStringLiteral("9999"));
    click("btnConnectStepNext");
    ASSERT_TRUE(waitForTabOrMessage("TabItemConnectStep2"));
    EXPECT_EQ(shownMessage(), QStringLiteral("Activation key is invalid"));
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep1"));
    EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), QStringLiteral("9999")) << "the typed code stays to be corrected";
    // The list is compared whole: after the refusal no further operation, such as loading the
    // photographer, may follow.
    EXPECT_EQ(shopOperations(), QStringList{QStringLiteral("IsCodeAssistantCDValid")});
}

TEST_F(ConnecDemoShopTest, NextAndPreviousWalkTheTabsAndSkipTheInvoiceAddressUnlessAsked)
{
    passShopCode();
    auto* title = get<QGroupBox>("gbConnecSteps");
    EXPECT_EQ(title->title(), QStringLiteral("Step 2/4 : Your personal infos"));
    EXPECT_TRUE(get<QPushButton>("btnConnectStepPrevious")->isVisible());

    // Next with empty fields only marks them.
    click("btnConnectStepNext");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep2"));
    EXPECT_EQ(shownMessage(), QString());

    fillPersonAndDelivery();
    EXPECT_EQ(title->title(), QStringLiteral("Step 3/4 : Your delivery address"));
    // The recipient is suggested as last name, then first name.
    EXPECT_EQ(get<QLineEdit>("EditRecipient")->text(), QStringLiteral("Durand Paul"));
    click("btnConnectStepNext");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep5")) << "same invoice address: no invoice tab";
    EXPECT_EQ(title->title(), QStringLiteral("Step 4/4 : Your login and password"));
    EXPECT_EQ(get<QPushButton>("btnConnectStepNext")->text(), QStringLiteral("Go >"));
    // Going back skips the invoice tab just as going forward did.
    click("btnConnectStepPrevious");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep3"));

    QTest::mouseClick(get<QRadioButton>("RadioSameNo"), Qt::LeftButton);
    click("btnConnectStepNext");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep4"));
    // The invoice tab is an optional detour and carries no number, which is why the fifth tab is
    // titled "Step 4/4".
    EXPECT_EQ(title->title(), QStringLiteral("Your invoice address"));
    EXPECT_EQ(get<QLineEdit>("EditInvoiceRecipient")->text(), QStringLiteral("Durand Paul"));
    click("btnConnectStepPrevious");
    click("btnConnectStepPrevious");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep2"));
    EXPECT_EQ(get<QLineEdit>("EditLastname")->text(), QStringLiteral("Durand")) << "typed values stay";
    click("btnConnectStepPrevious");
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep1"));
    EXPECT_FALSE(get<QPushButton>("btnConnectStepPrevious")->isVisible());

    // Each tab shown is traced with the application's memory figure.
    const QString log = traced();
    for (int number = 1; number <= 4; ++number) {
        // The memory figure differs from run to run, so the pattern takes whatever non-empty text
        // stands before the closing bracket.
        const QRegularExpression line(QStringLiteral("Connection: activation wizard step %1 \\(ram: [^)]+\\)").arg(number));
        EXPECT_TRUE(line.match(log).hasMatch()) << number;
    }
}

TEST_F(ConnecDemoShopTest, NewAccountIsCreatedAndConnects)
{
    const QString login = uniqueLogin();
    passShopCode();
    fillPersonAndDelivery();
    QTest::mouseClick(get<QRadioButton>("RadioSameNo"), Qt::LeftButton);
    click("btnConnectStepNext");
    // The invoice phone is left out on purpose, as that field may stay empty.
    for (const char* name : {"EditInvoiceStreet", "EditInvoicePostcode", "EditInvoiceCity", "EditInvoiceCountry"})
        type(name, QStringLiteral("Invoice"));
    click("btnConnectStepNext");
    createAccount(login);

    // The new account's login fills the login form, which connects with it.
    ASSERT_TRUE(waitConnectedOrMessage());
    EXPECT_EQ(shownError(), QString());
    EXPECT_EQ(get<QLineEdit>("EditLogin")->text(), login);
    EXPECT_EQ(fWindow->GetWebSvcAskerClearLogin(), login);
    EXPECT_TRUE(fSettings->AutoLogin());
    const QStringList ops = shopOperations();
    const qsizetype made = ops.indexOf(QStringLiteral("AddConsumerByCodeAssistantCD"));
    ASSERT_GE(made, 0);
    // The creation and the three calls before it must be adjacent. With the creation at index 5,
    // the slice covers indexes 2 to 5: the login check, one address for delivery, one for the
    // invoice, then the customer.
    EXPECT_EQ(ops.mid(made - 3, 4), (QStringList{QStringLiteral("ExistLogin"), QStringLiteral("AddAddress"),
                                                 QStringLiteral("AddAddress"),
                                                 QStringLiteral("AddConsumerByCodeAssistantCD")}));
    // Only the calls from the creation onwards are searched, so an earlier lookup could not
    // satisfy this.
    EXPECT_TRUE(ops.mid(made).contains(QStringLiteral("GetQDRconsumerByLogin"))) << "connected as the new customer";
}

TEST_F(ConnecDemoShopTest, LoginAlreadyUsedIsRefused)
{
    const QString login = uniqueLogin();
    walkToAccountTab();
    createAccount(login);
    ASSERT_TRUE(waitConnectedOrMessage());
    // The first account must really exist, or the refusal below would prove nothing.
    ASSERT_EQ(shownError(), QString());

    // Another first start on this computer, the same login chosen.
    fWindow->ForceClose();
    // With a login still stored the step would open on the login form instead of the shop code.
    fSettings->SetLogin(QString());
    fSettings->SetPassword(QString());
    fSettings->SetAutoLogin(false);
    openConnectionStep();
    // The first round logged a successful creation, which would make the check for no creation
    // below fail.
    fShop->Control(QStringLiteral("log/clear"));
    walkToAccountTab();
    createAccount(login);
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 20000));
    EXPECT_EQ(shownMessage(), QStringLiteral("Login already used, please choose another one!"));
    EXPECT_EQ(activeTab(), QStringLiteral("TabItemConnectStep5"));
    EXPECT_EQ(get<QLineEdit>("EditCreateLogin")->text(), login) << "the typed login stays to be changed";
    EXPECT_FALSE(shopOperations().contains(QStringLiteral("AddConsumerByCodeAssistantCD")));
    // Once the message is read, the wizard waits no more.
    click("ButtonPopUpMsgBox1");
    // The form may be given back a little after the click, so this is waited for.
    EXPECT_TRUE(testsupport::waitFor([&]() { return get<QGroupBox>("gbConnecSteps")->isEnabled(); }));
}

} // namespace
