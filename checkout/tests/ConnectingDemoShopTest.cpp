// Connecting from the connection step of the real main window against the
// demo shop: the statuses shown in order online and offline, the customer
// left on the step with the shop's or the connection's message, and the
// progress bar the long loads report to.
#include "ConnecDemoShopSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XSDateTime.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace {

// The step says it connects, then its task tells how far it got.
const QString Starting = QStringLiteral("Connecting...");
const QStringList OnlineStatuses{Starting, QStringLiteral("Loading shop information..."), QStringLiteral("Connecting..."),
                                 QStringLiteral("Connected")};
const QStringList OfflineStatuses{Starting, QStringLiteral("Loading shop information..."), QStringLiteral("Connecting..."),
                                  QStringLiteral("Loading shop information..."), QStringLiteral("Offline mode")};

std::string text(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

class ConnectingDemoShopTest : public ConnecShopWindowTest {
protected:
    // Logs in from the form of a first start; answers the statuses shown.
    QStringList connectOnce(const QString& login = Login)
    {
        start();
        std::shared_ptr<TCtrlConnec> step = connec();
        EXPECT_TRUE(step);
        if (!step)
            return {};
        TStatusRecorder recorder(step.get());
        loginWith(login, Password);
        EXPECT_TRUE(waitConnected());
        return recorder.shown;
    }
};

TEST_F(ConnectingDemoShopTest, OnlineThenOfflineFromTheCacheShowTheirStatusesInOrder)
{
    EXPECT_EQ(text(connectOnce()), text(OnlineStatuses));
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep()) << "connected, the customer goes on";
    EXPECT_TRUE(fWindow->IsOnline());
    closeWindow();

    // The shop is gone; its catalogue stays in the cache.
    fShop->Stop();
    fSettings->SetAutoLogin(false);
    start();
    std::shared_ptr<TCtrlConnec> step = connec();
    ASSERT_TRUE(step);
    ASSERT_EQ(get<QLineEdit>("EditLogin")->text(), Login) << "the known customer sees the login form";
    TStatusRecorder recorder(step.get());
    QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton);
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(text(recorder.shown), text(OfflineStatuses));
    EXPECT_EQ(fWindow->WorkflowStep(), homeStep());
    EXPECT_FALSE(fWindow->IsOnline());
    EXPECT_NE(fWindow->GetWebSvcShopInfo(), nullptr);
    EXPECT_EQ(shownMessage().toStdString(), "") << "working offline is no error";
}

TEST_F(ConnectingDemoShopTest, UnreachableShopWithoutCacheKeepsTheCustomerOnTheStep)
{
    fShop->Stop();
    const QStringList shown = connectOnce();
    EXPECT_EQ(text(shown), text(OfflineStatuses.mid(0, 4)));
    EXPECT_EQ(fWindow->WorkflowStep(), connecStep());
    EXPECT_EQ(shownMessage(), ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    EXPECT_TRUE(shownMessage().startsWith(QStringLiteral("Connection to Quindra server not available.\nPlease")));
    EXPECT_EQ(fWindow->GetWebSvcShopInfo(), nullptr);
    closeMessage();
    EXPECT_TRUE(get<QWidget>("gbConnecSteps")->isEnabled()) << "the form is given back";
    EXPECT_EQ(get<QLabel>("lblConnecStatus")->text(), QString());
}

TEST_F(ConnectingDemoShopTest, ShopWithoutRecordForTheLoginSaysLoginIsInvalid)
{
    fShop->Fault(R"({"op": "GetQDRconsumerByLogin", "kind": "nil"})");
    connectOnce();
    EXPECT_EQ(fWindow->WorkflowStep(), connecStep());
    EXPECT_EQ(shownMessage(), QStringLiteral("Login is invalid"));
    EXPECT_EQ(fWindow->GetWebSvcShopInfo(), nullptr) << "the catalogue made for the refresh is gone";
    closeMessage();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(get<QLineEdit>("EditLogin")->hasFocus()) << (focused ? focused->objectName().toStdString() : "none");
    EXPECT_TRUE(get<QWidget>("gbConnecSteps")->isEnabled());
}

TEST_F(ConnectingDemoShopTest, ProgressBarShowsTheShareDoneAndStopsAtACancel)
{
    start();
    std::shared_ptr<TCtrlConnec> step = connec();
    ASSERT_TRUE(step);
    auto* bar = get<QProgressBar>("ProgressBarConnect");
    TStatusRecorder recorder(step.get());
    step->updateProgressBar(3, 12, ltxtLoadingTemplatesFrames);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("Loading templates frames (3/12)...")});
    step->updateProgressBar(0, 0, ltxtLoadingTemplatesFrames);
    EXPECT_EQ(bar->value(), 0) << "nothing to do is no division by zero";
    step->hideProgressBar();
    EXPECT_FALSE(bar->isVisible());

    // From a task: the bar changes on the main thread; once the task is
    // cancelled the next report stops it.
    std::atomic<int> reported{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> release{false};
    IThreadTaskPtr task = fWindow->WebSvcAddCall([&]() {
        step->updateProgressBar(1, 2, ltxtLoadingTemplatesFrames);
        ++reported;
        while (!release)
            QThread::msleep(5);
        try {
            step->updateProgressBar(2, 2, ltxtLoadingTemplatesFrames);
            ++reported;
        } catch (const ECancel&) {
            cancelled = true;
            throw;
        }
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return reported == 1; }, 10000));
    EXPECT_EQ(bar->value(), 50);
    task->CancelAsk(false);
    release = true;
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 10000));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(bar->value(), 50);
}

TEST(ConnecTrace, ServiceDateTimesReadInTheTrace)
{
    EXPECT_EQ(TCtrlConnec::dtToStr(nullptr), QStringLiteral("nil"));
    TXSDateTime stamp;
    stamp.XSToNative(QStringLiteral("2026-03-01T10:20:30.5"));
    const QString text = TCtrlConnec::dtToStr(&stamp);
    EXPECT_TRUE(text.startsWith(stamp.NativeToXS() + QStringLiteral(" >> "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026-03-01"))) << text.toStdString();
}

TEST_F(ConnectingDemoShopTest, PasswordTypedOnceLogsInAgainAtTheNextStartWithoutTyping)
{
    EXPECT_EQ(text(connectOnce()), text(OnlineStatuses));
    ASSERT_EQ(fWindow->WorkflowStep(), homeStep());
    closeWindow();
    // What the main thread still had to do for the settings saved by the
    // connection runs before the application ends.
    QApplication::processEvents();

    // The next start: settings read back from their file, the same keyring.
    reloadSettings();
    ASSERT_EQ(fSettings->Login(), Login);
    EXPECT_EQ(fSettings->Password(), Password) << "the password reached the keyring";
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(Password.toUtf8())) << "never in clear in the file";
    start();
    EXPECT_TRUE(testsupport::waitFor([&]() { return fWindow->WorkflowStep() == homeStep(); }, 30000))
        << "logged in without typing";
    EXPECT_TRUE(fWindow->IsOnline());
}
