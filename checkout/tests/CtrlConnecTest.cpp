// The connection step on a main frame of its own: the shop-code entry, the
// checks that run before any call to the shop, and what a connection asks of
// the main window.
#include "checkout/connection/CtrlConnec.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "platform/gui/NaviTabControl.h"
#include "shell/main/MainFrameNeutral.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TConnecFrame : public TMainFrameNeutral, public ICtrlConnecNotif {
public:
    QStringList errors;
    int calls = 0;
    int disconnected = 0;
    QString login, password, otherUrl;
    bool debug = true;

    void ShowError(const QString& text, const TThreadProc&) override { errors << text; }
    void ShowEx(const std::exception& e, const TThreadProc&) override { errors << QString::fromUtf8(e.what()); }
    IThreadTaskPtr WebSvcAddCall(const TThreadProc&) override
    {
        ++calls;
        return nullptr;
    }
    bool GetDebugMode() override { return debug; }
    QString GetWebSvcAskerClearLogin() override { return login; }
    QString GetWebSvcAskerClearPassword() override { return password; }
    void SetWebSvcAskerClearLogin(const QString& value) override { login = value; }
    void SetWebSvcAskerClearPassword(const QString& value) override { password = value; }

    void onCtrlConnected() override {}
    void onCtrlDisconnected() override { ++disconnected; }
    bool onCtrlConnecAutoGet() override { return false; }
    void onCtrlConnecAutoSet(bool) override {}
    void OnCtrlConnecOtherInfo(const QString& url, TKDUseMode) override { otherUrl = url; }
    void showPhotographerMessage(const QString&, bool) override {}
    using TMainFrameNeutral::showPhotographerMessage;
};

class CtrlConnecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::TNaviTabControl::setAnimationsEnabled(false);
        tab = std::make_unique<QWidget>();
        tab->resize(800, 600);
    }

    void open()
    {
        step = ctrlCreate<TCtrlConnec>(&frame, tab.get());
        step->OnOpen(&frame);
        tab->show();
    }

    template <class T>
    T* get(const char* name)
    {
        T* widget = tab->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void typeInto(const char* name, const QString& text)
    {
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    void clickNext() { QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton); }

    TConnecFrame frame;
    std::unique_ptr<QWidget> tab;
    std::shared_ptr<TCtrlConnec> step;
};

TEST_F(CtrlConnecTest, FirstStartWithoutLoginOpensTheShopCodeStep)
{
    open();
    auto* tabs = get<platform::TNaviTabControl>("TabControlStepLogin");
    EXPECT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectStep1"));
    EXPECT_EQ(get<QGroupBox>("gbConnecSteps")->title(), QStringLiteral("Step 1/4 : Key activation"));
    EXPECT_EQ(get<QPushButton>("LabelChangeConnect")->text(), QStringLiteral("Connection with login and password"));
    EXPECT_GE(frame.disconnected, 1);

    QTest::mouseClick(get<QPushButton>("LabelChangeConnect"), Qt::LeftButton);
    EXPECT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectLogin"));
    EXPECT_EQ(get<QGroupBox>("gbConnecSteps")->title(), QStringLiteral("Connection"));
    EXPECT_EQ(get<QPushButton>("btnConnectStepNext")->text(), QStringLiteral("Go >"));
}

TEST_F(CtrlConnecTest, ServerCodeTypedInLowerCaseFillsItsAddressAndIsCutToTwo)
{
    open();
    typeInto("EditKey1", QStringLiteral("eu"));
    EXPECT_EQ(get<QLineEdit>("EditConnecServerStep1")->text(), step->ActivServers().value(QStringLiteral("EU")));
    EXPECT_TRUE(get<QLineEdit>("EditConnecServerStep1")->text().endsWith(QStringLiteral("/vxt/VXTWCF/")));
    EXPECT_EQ(get<QComboBox>("cbConnecServerStep1")->currentData().toString(),
              get<QLineEdit>("EditConnecServerStep1")->text());
    typeInto("EditKey1", QStringLiteral("x"));
    EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), QStringLiteral("eu"));
    typeInto("EditKey2", QStringLiteral("123456"));
    EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), QStringLiteral("1234"));
    EXPECT_EQ(step->GetActivationKey(), QStringLiteral("EU1234"));
}

TEST_F(CtrlConnecTest, StoredKeysAreSplitWithoutSeparators)
{
    open();
    struct Case {
        QString stored, key1, key2;
        const char* focus;
    };
    const Case cases[] = {
        {QStringLiteral(" AB-12.34 "), QStringLiteral("AB"), QStringLiteral("1234"), "btnConnectStepNext"},
        {QStringLiteral("EU:10 42X"), QStringLiteral("EU"), QStringLiteral("1042"), "btnConnectStepNext"},
        {QStringLiteral("E"), QStringLiteral("E"), QString(), "EditKey1"},
        {QStringLiteral("EU"), QStringLiteral("EU"), QString(), "EditKey2"},
    };
    for (const Case& c : cases) {
        step->SetActivationKey(c.stored);
        EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), c.key1) << c.stored.toStdString();
        EXPECT_EQ(get<QLineEdit>("EditKey2")->text(), c.key2) << c.stored.toStdString();
        EXPECT_EQ(tab->focusWidget() ? tab->focusWidget()->objectName() : QString(),
                  QLatin1String(c.focus))
            << c.stored.toStdString();
    }
}

TEST_F(CtrlConnecTest, UnknownServerCodeIsRefusedWithoutCallingTheShop)
{
    open();
    typeInto("EditKey1", QStringLiteral("ZZ"));
    typeInto("EditKey2", QStringLiteral("1042"));
    get<QLineEdit>("EditConnecServerStep1")->setText(QStringLiteral("https://shop.example/"));
    clickNext();
    EXPECT_EQ(frame.errors, QStringList{QStringLiteral("Activation key is invalid")});
    EXPECT_EQ(frame.calls, 0);
    EXPECT_EQ(get<platform::TNaviTabControl>("TabControlStepLogin")->activeTab()->objectName(),
              QStringLiteral("TabItemConnectStep1"));
}

TEST_F(CtrlConnecTest, ShortKeyOnlyMarksTheFields)
{
    open();
    typeInto("EditKey1", QStringLiteral("EU"));
    typeInto("EditKey2", QStringLiteral("10"));
    clickNext();
    EXPECT_TRUE(frame.errors.isEmpty());
    EXPECT_EQ(frame.calls, 0);
}

TEST_F(CtrlConnecTest, LoginFormConnectsOnlyWithEveryFieldFilled)
{
    frame.login = QStringLiteral("anna");
    open();
    auto* tabs = get<platform::TNaviTabControl>("TabControlStepLogin");
    ASSERT_EQ(tabs->activeTab()->objectName(), QStringLiteral("TabItemConnectLogin"));
    get<QLineEdit>("EditConnecServer")->setText(QStringLiteral("https://shop.example/"));
    clickNext();
    EXPECT_EQ(frame.calls, 0) << "the empty password only marks its field";
    EXPECT_TRUE(frame.errors.isEmpty());

    typeInto("EditPassword", QStringLiteral("s3cret"));
    EXPECT_EQ(get<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Password);
    clickNext();
    EXPECT_EQ(frame.calls, 1);
    EXPECT_EQ(frame.login, QStringLiteral("anna"));
    EXPECT_EQ(frame.password, QStringLiteral("s3cret"));
    EXPECT_EQ(frame.otherUrl, QStringLiteral("https://shop.example/"));
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QStringLiteral("Connecting..."));
}

TEST_F(CtrlConnecTest, ServerControlsShowOnlyInDebugMode)
{
    frame.debug = false;
    open();
    EXPECT_FALSE(get<QLineEdit>("EditConnecServerStep1")->isVisible());
    EXPECT_FALSE(get<QComboBox>("cbConnecModeStep1")->isVisible());
    EXPECT_TRUE(get<QLineEdit>("EditKey1")->isVisible());
}

TEST_F(CtrlConnecTest, ReopenedStepWorksOnTheSameComponents)
{
    open();
    step->OnClose();
    step.reset();
    open();
    EXPECT_EQ(tab->findChildren<QLineEdit*>(QStringLiteral("EditKey1")).size(), 1);
    typeInto("EditKey1", QStringLiteral("eu9"));
    EXPECT_EQ(get<QLineEdit>("EditKey1")->text(), QStringLiteral("eu"));
    EXPECT_FALSE(get<QLineEdit>("EditConnecServerStep1")->text().isEmpty());
}

} // namespace
