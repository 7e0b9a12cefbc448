// The kiosk authorization and order-sent popups in a main window on
// settings of their own.
#include "ShopLinkSupport.h"

#include "checkout/sending/CtrlPopupOrderSent.h"
#include "checkout/sending/CtrlPopupWaitForCode.h"
#include "testsupport/TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Replaces the window's authorization code with a fixed one in mixed case, so that a test can type
// it in another case and see that case does not matter.
class TCodeWindow : public TMainNavi {
public:
    using TMainNavi::TMainNavi;
    QString PasswordForDirectPrintOrBurn() override { return QStringLiteral("AbC9"); }
};

// Each test gets a window of its own, opens a popup in it and reads the outcome from fSent,
// fCancelled and the request file on disk.
class SendingPopupsTest : public ShopLinkTest {
protected:
    void SetUp() override
    {
        ShopLinkTest::SetUp();
        TMainNaviOptions options;
        // The window is given a plain pointer to the fixture's settings, so it has to be destroyed
        // before they are.
        options.config = fSettings.get();
        options.startLanguageLoad = false;
        fCodeWindow = std::make_unique<TCodeWindow>(options);
        fCodeWindow->resize(1024, 700);
        fCodeWindow->show();
        // Shortens the unit of the wrong-code delay so that the test does not sit through the real
        // one. The setting is static, shared by all popups, and TearDown() puts 1000 back.
        TCtrlPopupWaitForCode::SetWrongCodeDelayUnitMs(200);
    }
    void TearDown() override
    {
        TCtrlPopupWaitForCode::SetWrongCodeDelayUnitMs(1000);
        // Popups are closed while their window still exists; the window then goes before the base
        // fixture tears down.
        fCodeWindow->popupCloseAll();
        fCodeWindow.reset();
        ShopLinkTest::TearDown();
    }

    // Opens the authorization popup; counts the restarts and the cancels.
    std::shared_ptr<TCtrlPopupWaitForCode> openCode()
    {
        // The popup works on a panel the window already has. The two callbacks just count, so a
        // test can tell an authorization from a cancel and notice one that fires twice.
        auto* panel = fCodeWindow->findChild<QWidget*>(QStringLiteral("PanelPopupWaitForCode"));
        auto popup = ctrlCreate<TCtrlPopupWaitForCode>(
            fCodeWindow.get(), panel, [this]() { ++fSent; }, [this]() { ++fCancelled; });
        fCodeWindow->popupAdd(popup);
        return popup;
    }
    // The path comes from the settings on each call; the file exists while an authorization is
    // pending.
    QString requestFile() const { return fSettings->CalcFileKioskLockedPath(); }
    // Finds a widget or timer of the window by its object name and type; null when there is none.
    template <class T>
    T* named(const char* name) const
    {
        return fCodeWindow->findChild<T*>(QLatin1String(name));
    }
    void typeCode(const QString& code)
    {
        auto* edit = named<QLineEdit>("EditPassWordImpBorne");
        // A refused code may still be in the field, and the new keys would be added to it.
        edit->clear();
        QTest::keyClicks(edit, code);
        QTest::mouseClick(named<QPushButton>("ButtonPopupPwdImpBorneOk"), Qt::LeftButton);
    }

    std::unique_ptr<TCodeWindow> fCodeWindow;
    int fSent = 0;
    int fCancelled = 0;
};

} // namespace

// The first try is a part of the code and must be refused, the second is the full code in lower
// case and must pass.
TEST_F(SendingPopupsTest, CodeIsCheckedOnOkIgnoringCaseAndEachWrongTryWaitsLonger)
{
    auto popup = openCode();
    ASSERT_TRUE(QFileInfo::exists(requestFile()));
    // Nothing happens while typing: only OK checks, and a wrong or partial
    // code is refused and holds the next try back.
    typeCode(QStringLiteral("abc"));
    EXPECT_EQ(fSent, 0);
    // The OK button itself is what holds the customer back: it stays disabled for the delay.
    EXPECT_FALSE(named<QPushButton>("ButtonPopupPwdImpBorneOk")->isEnabled());
    EXPECT_EQ(named<QLabel>("LabelPopupPwdImpBorneError")->text(), QStringLiteral("Wrong code"));
    // Compares the first and second delay by calculation, which spares the test a second wrong try
    // and its wait.
    EXPECT_LT(TCtrlPopupWaitForCode::WrongCodeDelayMs(1), TCtrlPopupWaitForCode::WrongCodeDelayMs(2));
    EXPECT_TRUE(QFileInfo::exists(requestFile()));
    // With the shortened unit the button must be back well within 5 s; a click before that would
    // do nothing.
    ASSERT_TRUE(testsupport::waitFor([&]() { return named<QPushButton>("ButtonPopupPwdImpBorneOk")->isEnabled(); }, 5000));
    typeCode(QStringLiteral("abc9"));
    EXPECT_EQ(fSent, 1);
    EXPECT_EQ(fCancelled, 0);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(QFileInfo::exists(requestFile())) << "no request file is left behind";
}

// There are two ways to end the wait besides the code: someone deletes the request file, which
// authorizes, or the customer cancels, which must remove the file.
TEST_F(SendingPopupsTest, RemovingTheRequestFileAuthorizesAndCancelLeavesNoFile)
{
    auto popup = openCode();
    ASSERT_TRUE(QFile::remove(requestFile()));
    // The popup has to notice by itself that the file has gone, so the test waits for the callback
    // instead of expecting it at once.
    ASSERT_TRUE(testsupport::waitFor([&]() { return fSent == 1; }, 3000));
    EXPECT_FALSE(popup->IsOpened());

    auto again = openCode();
    ASSERT_TRUE(QFileInfo::exists(requestFile()));
    QTest::mouseClick(named<QPushButton>("ButtonPopupPwdImpBorneCancel"), Qt::LeftButton);
    EXPECT_EQ(fCancelled, 1);
    // Still 1 from the first popup: removing the file on cancel must not be taken for an
    // authorization.
    EXPECT_EQ(fSent, 1);
    EXPECT_FALSE(QFileInfo::exists(requestFile()));
}

// Goes through three send types, each with a popup of its own and its own sentence.
TEST_F(SendingPopupsTest, OrderSentSaysWhatHappenedAndClosesItselfAfterFourSeconds)
{
    struct Case {
        TPrintOrder::TSendType type;
        const char* text;
    };
    for (const Case& c : {Case{TPrintOrder::stUpload, "Your order has been sent"},
                          Case{TPrintOrder::stSave, "Your order has been saved"},
                          Case{TPrintOrder::stPayed, "Your order has been payed"}}) {
        auto* panel = fCodeWindow->findChild<QWidget*>(QStringLiteral("PanelPopupOrderSent"));
        auto popup = ctrlCreate<TCtrlPopupOrderSent>(fCodeWindow.get(), panel, c.type);
        fCodeWindow->popupAdd(popup);
        EXPECT_EQ(named<QLabel>("LabelPopupOrderSent")->text(), QString::fromLatin1(c.text));
        auto* timer = named<QTimer>("TimerGuiEffect");
        ASSERT_TRUE(timer->isActive());
        // The interval is compared with the popup's constant before it is changed, so the real
        // delay is checked without being waited for.
        EXPECT_EQ(timer->interval(), TCtrlPopupOrderSent::AutoCloseMs);
        // The four seconds are up (made short here).
        timer->start(1);
        EXPECT_TRUE(testsupport::waitFor([&]() { return !popup->IsOpened(); }, 3000)) << c.text;
    }
}
