#pragma once
// The real main window on settings of its own, its connection step
// registered, against a demo shop of its own (so that a test can stop it),
// driven through the step's named components.

#include "ShopLinkSupport.h"

#include "NetHttpDemoShop.h"
#include "checkout/connection/CtrlConnec.h"
#include "foundation/lang/LanguageLoader.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/navigation/WorkflowTable.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ConnecShopWindowTest : public ShopLinkTest {
protected:
    static inline const QString Login = QStringLiteral("claire.martin@example.org");
    static inline const QString Password = QStringLiteral("demo1234");

    static void SetUpTestSuite()
    {
        ShopLinkTest::SetUpTestSuite();
        InstallWebSvcProxyFactory();
    }

    void SetUp() override
    {
        ShopLinkTest::SetUp();
        fShop = std::make_unique<TDemoShopProcess>();
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        fSettings->SetServerUrl(fShop->BaseUrl());
        TShopInfo::SetLoadRetryFirstDelayMs(1);
        TWorkflowStepClasses::Register<TCtrlConnec>();
    }

    void TearDown() override
    {
        closeWindow();
        TWorkflowStepClasses::Reset();
        TShopInfo::SetLoadRetryFirstDelayMs(500);
        fShop.reset();
        ShopLinkTest::TearDown();
    }

    // What the application installs in its window before the first step.
    virtual void prepareWindow(TMainNavi&) {}

    static TWorkflowStep connecStep() { return TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")); }
    static TWorkflowStep homeStep() { return TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")); }

    // The window as the application starts it: on the connection step.
    TMainNavi& start()
    {
        TMainNavi& window = open(true);
        window.resize(1024, 700);
        prepareWindow(window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window moves through its "GUI Queue", as at the application's start.
        window.goWorkflowStep(connecStep(), false);
        EXPECT_TRUE(testsupport::waitFor([&]() { return window.WorkflowStep() != nullptr; }, 10000));
        return window;
    }

    void closeWindow()
    {
        if (!fWindow)
            return;
        // Let the connection task and the catalogue load end first.
        if (auto step = connec())
            testsupport::waitFor([&]() { return !step->isWaiting(); }, 30000);
        if (std::shared_ptr<TShopInfo> root = fWindow->GetWebSvcShopInfo())
            testsupport::waitFor([&]() { return root->productInfoTask() && root->productInfoTask()->IsDone(); }, 60000);
        // A language the test loaded (chosen, or an order's): the shipped
        // English dictionary words some texts otherwise than their keys, and
        // the program's next tests expect the built-in texts.
        if (!TLanguageLoader::LangDicoReverse().isEmpty()) {
            TLanguageLoader::ApplyLanguage(fWindow->LanguageHost(), TLangDicoMap());
            TLanguageLoader::LangDicoDestroy();
        }
        fWindow->ForceClose();
        fWindow.reset();
    }

    std::shared_ptr<TCtrlConnec> connec() const
    {
        return fWindow ? std::dynamic_pointer_cast<TCtrlConnec>(fWindow->ActiveStep()) : nullptr;
    }

    template <class T>
    T* get(const char* name) const
    {
        T* widget = fWindow->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void typeInto(const char* name, const QString& text)
    {
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The login face of the step, filled and sent as a customer would.
    void loginWith(const QString& login, const QString& password)
    {
        if (!get<QLineEdit>("EditLogin")->isVisible())
            QTest::mouseClick(get<QPushButton>("LabelChangeConnect"), Qt::LeftButton);
        typeInto("EditLogin", login);
        typeInto("EditPassword", password);
        QTest::mouseClick(get<QPushButton>("btnConnectStepNext"), Qt::LeftButton);
    }

    // Waits until the step is no longer waiting for its task and the GUI
    // queue has run what the task left to it.
    bool waitConnected(int timeoutMs = 30000)
    {
        std::shared_ptr<TCtrlConnec> step = connec();
        const bool done = testsupport::waitFor(
            [&]() { return fWindow->WorkflowStep() != connecStep() || (step && !step->isWaiting()); }, timeoutMs);
        runGui();
        return done;
    }

    // Closes the message box through its (last) visible button.
    void closeMessage()
    {
        for (const char* name : {"ButtonPopUpMsgBox2", "ButtonPopUpMsgBox1"}) {
            auto* button = get<QPushButton>(name);
            if (button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        runGui();
        QApplication::processEvents();
    }

    std::unique_ptr<TDemoShopProcess> fShop;
};

// Every status text the step shows, in order.
class TStatusRecorder : public QObject {
public:
    explicit TStatusRecorder(TCtrlConnec* step)
    {
        connect(step, &TCtrlConnec::statusShown, this, [this](const QString& text) {
            if (!text.isEmpty())
                shown << text;
        });
    }
    QStringList shown;
};
