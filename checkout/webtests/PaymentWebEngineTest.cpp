// The payment popup in the real browser against the demo shop's payment
// pages: each provider's page takes a payment that the shop records, a
// declined card is refused with its reason, the cancel button gives up, and
// a verdict shown by a page of another host is never believed.
#include "NetHttpDemoShop.h"
#include "ShellFixture.h"

#include "checkout/payment/CtrlPopupWebBrowserPayment.h"
#include "shell/webengine/WebEngineBrowser.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Before the application object exists: Chromium's sandbox cannot run as
// root in a container, and the offscreen platform has no GPU.
const bool EngineEnvironment = []() {
    // This runs while the program's static objects are initialised, ahead of main(), which is
    // early enough for the web engine to read it.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Flags already set by whoever runs the tests are kept; the default applies only when there
    // are none.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

// A test opens the popup with open(), acts on the page through onCardPage(), and waits for the
// callback's result with waitResult(). It then compares that result with the payments the shop
// recorded.
class PaymentWebEngineTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Every test has a shop process of its own, so its list of payments starts empty.
        fShop = std::make_unique<TDemoShopProcess>();
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        // The browser factory has to be in place before a popup asks for an engine.
        installWebEngineBrowser();
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        fWindow = newWindow(options);
        fWindow->resize(1280, 800);
        fWindow->show();
    }

    void TearDown() override
    {
        // The test's hold on the popup is dropped before its window closes, and the shop stops
        // last, when no page is left that could still call it.
        fPopup.reset();
        fWindow->ForceClose();
        fWindow.reset();
        setBrowserEngineFactory({});
        setBrowserClearAll({});
        fShop.reset();
        ShellTest::TearDown();
    }

    void open(const QString& mode, int orderId)
    {
        // Clears the result of an earlier popup, otherwise waitResult() would return at once when
        // one test opens several.
        fResult.reset();
        TPaymentRequest request;
        request.payMode = mode;
        // Payment pages are fetched from the address the shop process gives. The popup compares
        // against this service, which the test with another host name relies on.
        request.serviceRoot = fShop->BaseUrl();
        request.shopId = 1042;
        request.labOrderId = orderId;
        request.appVersion = QStringLiteral("d1.0osx");
        request.lang = QStringLiteral("en");
        request.totalText = QStringLiteral("12.50 EUR");
        // Called when the popup has its verdict. The result is kept in an optional, so "no answer
        // yet" differs from every real outcome.
        openPaymentPopup(fWindow.get(), request, [this](TPaymentResult result, const QString& reason) {
            fResult = result;
            fReason = reason;
        });
        // Takes the popup now on screen; the cast gives null, and the test stops, if another kind
        // of popup is there.
        fPopup = std::dynamic_pointer_cast<TCtrlPopupWebBrowserPayment>(fWindow->popupShownGet(0));
        ASSERT_TRUE(fPopup);
    }

    // Runs a script in the page shown and hands back its text.
    QString evaluate(const QString& script)
    {
        QString answer;
        // The engine answers through a callback, some time later. The flag and the wait turn that
        // into a plain return value, and an empty answer from the page still counts as an answer.
        bool done = false;
        fPopup->WebBrowser()->EvaluateJavaScriptGet(script, nullptr,
                                                    [&](IBrowserEngine*, const QString& text, const TWebBrowserExContext&) {
                                                        answer = text;
                                                        done = true;
                                                    });
        EXPECT_TRUE(testsupport::waitFor([&]() { return done; }, 20000));
        return answer;
    }

    // The customer's hand on the card page, once it is there.
    void onCardPage(const QString& script)
    {
        // The button is looked up again on each try, because the page may still be loading. "!!"
        // turns the element or null into true or false, and String() makes it text that can be
        // compared.
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return fPopup->WebBrowser() && evaluate(QStringLiteral("String(!!document.getElementById('payButton'))")) == QLatin1String("true"); },
            60000));
        // Callers that only need the page to be ready pass an empty script.
        evaluate(script);
    }

    bool waitResult(int ms = 60000)
    {
        // Returns false when the time runs out, so the caller decides whether that ends the test.
        return testsupport::waitFor([this]() { return fResult.has_value(); }, ms);
    }

    QJsonArray payments() const
    {
        return QJsonDocument::fromJson(fShop->Control(QStringLiteral("payments"))).object().value(QStringLiteral("payments")).toArray();
    }

    QString shownMessage()
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox"));
        // A hidden panel may still hold the text of an earlier message, so it counts as no
        // message.
        return panel->isHidden() ? QString() : fWindow->findChild<QLabel*>(QStringLiteral("TextPopUpMsgBox"))->text();
    }

    std::unique_ptr<TDemoShopProcess> fShop;
    std::unique_ptr<TMainNavi> fWindow;
    std::shared_ptr<TCtrlPopupWebBrowserPayment> fPopup;
    std::optional<TPaymentResult> fResult;
    QString fReason;
};

} // namespace

// Repeats the same payment in one window for four modes, and checks both sides: what the popup
// reports and what the shop recorded.
TEST_F(PaymentWebEngineTest, APaidOrderReportsSuccessOnEachProvidersPage)
{
    const char* modes[] = {"PP", "PBX", "STR", "PJP"};
    // Counts up from 70101 to 70104, so a record left by the mode before cannot pass for the
    // present one.
    int orderId = 70101;
    for (const char* mode : modes) {
        open(QLatin1String(mode), orderId);
        onCardPage(QStringLiteral("document.getElementById('payButton').click()"));
        ASSERT_TRUE(waitResult()) << mode;
        EXPECT_EQ(*fResult, TPaymentResult::Paid) << mode;
        EXPECT_FALSE(fPopup->IsOpened());
        // The shop adds payments at the end of its list, so the last one must belong to this
        // round.
        const QJsonObject last = payments().last().toObject();
        EXPECT_EQ(last.value(QStringLiteral("orderId")).toInt(), orderId) << mode;
        EXPECT_EQ(last.value(QStringLiteral("verdict")).toString(), QStringLiteral("Accepted")) << mode;
        ++orderId;
    }
}

TEST_F(PaymentWebEngineTest, ARefusedPaymentReportsFailureWithTheReason)
{
    open(QStringLiteral("STR"), 70201);
    // The card number is filled in and the button clicked in one script, so the page submits the
    // new number.
    onCardPage(QStringLiteral("document.getElementById('cardNumber').value='4000 0000 0000 0002';"
                              "document.getElementById('payButton').click()"));
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(*fResult, TPaymentResult::Failed);
    // The same reason code has to reach the callback and the message the customer reads.
    EXPECT_EQ(fReason, QStringLiteral("CARD_DECLINED"));
    EXPECT_EQ(shownMessage(), QStringLiteral("Payment rejected !\nReason code: CARD_DECLINED"));
    EXPECT_EQ(payments().last().toObject().value(QStringLiteral("verdict")).toString(), QStringLiteral("Rejected"));
}

TEST_F(PaymentWebEngineTest, TheCancelButtonReportsCancelAndThePageCanNoLongerBeUsed)
{
    open(QStringLiteral("PBX"), 70301);
    // Waits for the card page without touching it, so the cancel comes while a payment could still
    // be made.
    onCardPage(QString());
    QTest::mouseClick(fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserCancel")), Qt::LeftButton);
    // The dark layer covers the page while it may still answer.
    EXPECT_TRUE(testsupport::waitFor(
        [&]() {
            // Asks for the topmost element at point (10,10). A z-index of 2147483647, the largest
            // signed 32-bit value, shows the covering layer. The result must still be open at that
            // moment, since the layer matters during the grace time.
            return !fResult.has_value() &&
                   evaluate(QStringLiteral("String(document.elementFromPoint(10,10).style.zIndex)")) ==
                       QLatin1String("2147483647");
        },
        10000));
    // The popup may hold back its answer for the grace time, so the wait is that long plus 10 s.
    ASSERT_TRUE(waitResult(TCtrlPopupWebBrowserPayment::CancelGraceMs + 10000));
    EXPECT_EQ(*fResult, TPaymentResult::Cancelled);
    EXPECT_TRUE(payments().isEmpty()) << "nothing was paid";
}

// Shows an accepted verdict for the very order being paid, so the host name is what must make the
// popup ignore it.
TEST_F(PaymentWebEngineTest, AVerdictFromAPageOfAnotherHostIsIgnored)
{
    open(QStringLiteral("STR"), 70401);
    onCardPage(QString());
    // The same demo shop under another host name: a page the service did
    // not serve under its own address, showing an accepted payment.
    const QString port = QString::number(fShop->Port());
    // The port and the order id 70401 match the open payment; the page is sent straight to the
    // browser view, past the popup's own way of opening pages.
    fPopup->WebBrowser()->Service()->setUrl(
        QUrl(QStringLiteral("http://localhost:%1/verdict-sample.html?code=70401:Accepted&msg=PAID").arg(port)));
    // Makes sure the verdict is really in the page, otherwise the popup would have nothing to
    // ignore. The "||{}" and "||''" give an empty text instead of a script error while the element
    // is absent.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return evaluate(QStringLiteral("(document.getElementById('payPayCode')||{}).value||''")) == QLatin1String("70401:Accepted"); },
        60000))
        << "the page of the other host shows its verdict";
    // Many scans pass over it.
    QTest::qWait(1500);
    // No result and a popup still open: the foreign verdict neither paid the order nor ended the
    // payment.
    EXPECT_FALSE(fResult.has_value());
    EXPECT_TRUE(fPopup->IsOpened());
    QTest::mouseClick(fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitResult(TCtrlPopupWebBrowserPayment::CancelGraceMs + 10000));
    // Cancelling still works from the foreign page, and its accepted verdict does not win during
    // the grace time either.
    EXPECT_EQ(*fResult, TPaymentResult::Cancelled);
}
