// The connection step in the real main window, driven as a customer would:
// the window opens it from its step table and shows its messages in the
// window's own message box.
#include "checkout/connection/CtrlConnec.h"
#include "foundation/settings/Config.h"
#include "platform/gui/NaviTabControl.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ConnecWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::TNaviTabControl::setAnimationsEnabled(false);
        TWorkflowStepClasses::Register<TCtrlConnec>();
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.withWebSvcQueue = false;
        window = std::make_unique<TMainNavi>(options);
        window->resize(1024, 700);
        window->show();
    }

    void TearDown() override
    {
        window->ForceClose();
        window.reset();
        TWorkflowStepClasses::Reset();
    }

    void runQueue()
    {
        for (int i = 0; i < 50 && window->GuiQueue()->onProcessTask(); ++i) {
        }
    }

    template <class T>
    T* get(const char* name)
    {
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString messageShown()
    {
        QWidget* panel = get<QWidget>("PanelPopUpMsgBox");
        return panel->isHidden() ? QString() : get<QLabel>("TextPopUpMsgBox")->text();
    }

    std::unique_ptr<TMainNavi> window;
};

TEST_F(ConnecWindowTest, WrongServerCodeGivesTheStepsMessageInTheWindow)
{
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    runQueue();
    ASSERT_EQ(window->WorkflowStep(), TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")));
    auto* key1 = get<QLineEdit>("EditKey1");
    ASSERT_TRUE(key1->isVisible()) << "a first start asks for the shop code";
    // A server code no server of the table has ("DM-1042" is the demo shop's).
    QTest::keyClicks(key1, QStringLiteral("XY-1042"));
    EXPECT_EQ(key1->text(), QStringLiteral("XY"));
    QTest::keyClicks(get<QLineEdit>("EditKey2"), QStringLiteral("1042"));
    get<QLineEdit>("EditConnecServerStep1")->setText(QStringLiteral("https://shop.example/"));
    QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton);
    runQueue();
    EXPECT_EQ(messageShown(), QStringLiteral("Activation key is invalid"));
}

TEST_F(ConnecWindowTest, LoginFormShowsTheConnectionFace)
{
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    runQueue();
    QTest::mouseClick(get<QPushButton>("LabelChangeConnect"), Qt::LeftButton);
    EXPECT_TRUE(get<QLineEdit>("EditLogin")->isVisible());
    EXPECT_EQ(get<QPushButton>("btnConnectStepNext")->text(), QStringLiteral("Go >"));
    EXPECT_EQ(get<QPushButton>("LabelChangeConnect")->text(), QStringLiteral("Connection with activation key"));
}

// The debug mode switched while the step is open shows or hides the server
// and use-mode controls at once; closing the step leaves no observer behind.
TEST_F(ConnecWindowTest, DebugModeSwitchShowsTheServerControls)
{
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    runQueue();
    auto* config = dynamic_cast<TConfig*>(window->Config());
    ASSERT_NE(config, nullptr);
    const bool before = config->DebugMode();
    auto* server = get<QLineEdit>("EditConnecServerStep1");
    EXPECT_EQ(server->isVisible(), before);
    for (const bool debug : {!before, before}) {
        config->SetDebugMode(debug);
        window->EventObservedRaise(moe_debugMode, nullptr);
        EXPECT_EQ(server->isVisible(), debug);
        EXPECT_EQ(get<QComboBox>("cbConnecModeStep1")->isVisible(), debug);
    }
}

} // namespace
