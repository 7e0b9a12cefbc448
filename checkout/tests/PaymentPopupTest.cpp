// The payment popup over the scripted browser engine: the page address of
// each provider, the verdicts the page leaves, the order check, the pages
// of other hosts that never decide, the refusal and already-paid messages,
// and the cancel that gives the page three seconds.
#include "ShellFixture.h"

#include "checkout/payment/CtrlPopupWebBrowserPayment.h"
#include "foundation/core/AppException.h"
#include "interfaces/records/Photographe2.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Every popup test pays for this one order, so labOrderId 124 is the number the verdict codes are
// compared with, and it is also the kd_124 of the expected addresses. Changing it here means
// changing both.
TPaymentRequest request(const QString& mode, const QString& lang = QStringLiteral("fr"))
{
    TPaymentRequest r;
    r.payMode = mode;
    r.serviceRoot = QStringLiteral("https://shop.example/svc/");
    r.shopId = 1042;
    r.labOrderId = 124;
    r.appVersion = QStringLiteral("d2.1osx");
    r.lang = lang;
    // A comma, a space and a sign outside ASCII, so the expected PayPal address proves the
    // escaping: "," becomes %2C, the space %20 and "€" the three UTF-8 bytes %E2%82%AC.
    r.totalText = QStringLiteral("12,50 €");
    return r;
}

} // namespace

TEST(PaymentUrl, EachProviderHasItsPageAndQuery)
{
    // Only the PP row expects a desc with the total. The PJP rows expect lang in place of loc:
    // "JA" comes out in lower case as ja, and fr comes out as en.
    const struct {
        const char* mode;
        const char* lang;
        const char* url;
    } cases[] = {
        {"PP", "fr",
         "https://shop.example/svc/ProcessPaymentPaypal.aspx?photid=1042&refcmd=kd_124&appver=d2.1osx&loc=fr"
         "&desc=Total%3A%2012%2C50%20%E2%82%AC"},
        {"PBX", "fr", "https://shop.example/svc/ProcessPaymentPaybox.aspx?photid=1042&refcmd=kd_124&appver=d2.1osx&loc=fr"},
        {"STR", "de", "https://shop.example/svc/ProcessPaymentStripe.aspx?photid=1042&refcmd=kd_124&appver=d2.1osx&loc=de"},
        {"PJP", "JA", "https://shop.example/svc/ProcessPaymentPayjp.aspx?photid=1042&refcmd=kd_124&appver=d2.1osx&lang=ja"},
        {"PJP", "fr", "https://shop.example/svc/ProcessPaymentPayjp.aspx?photid=1042&refcmd=kd_124&appver=d2.1osx&lang=en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentUrl(request(QLatin1String(c.mode), QLatin1String(c.lang))),
                  QLatin1String(c.url))
            << c.mode << " " << c.lang;
    // The lower-case "pp" is here because codes are matched case-sensitively; it must be refused
    // like an empty or unknown one.
    for (const char* mode : {"VAD", "", "pp", "XYZ"}) {
        try {
            TCtrlPopupWebBrowserPayment::PaymentUrl(request(QLatin1String(mode)));
            // Reached only when PaymentUrl returns instead of throwing. An exception of another
            // type is not caught here and fails the test by itself.
            ADD_FAILURE() << mode;
        } catch (const EToDo& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Online payment type(%1) not yet supported !").arg(QLatin1String(mode)));
        }
    }
}

TEST(PaymentMode, TheStringModeWinsOverTheOlderEnumeration)
{
    // One shop record serves all the steps, so their order matters: the enumeration is tried while
    // no string mode has been set, and the string comes last.
    Photographe2 shop;
    shop.SetTypePaiementADistance(Photographe_TypePaiementEnLigne::PAYPAL);
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeOf(&shop), QStringLiteral("PP"));
    shop.SetTypePaiementADistance(Photographe_TypePaiementEnLigne::PAYBOX);
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeOf(&shop), QStringLiteral("PBX"));
    shop.SetTypePaiementADistance(Photographe_TypePaiementEnLigne::NA);
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeOf(&shop), QString());
    shop.SetTypeOnlinePaymentMode(QStringLiteral("STR"));
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeOf(&shop), QStringLiteral("STR"));
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeLabel(QStringLiteral("PBX")), QStringLiteral("PayBox"));
    // A code without a label of its own is shown as it is, so the title is not left blank.
    EXPECT_EQ(TCtrlPopupWebBrowserPayment::PaymentModeLabel(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_FALSE(TCtrlPopupWebBrowserPayment::SupportedCode(QStringLiteral("VAD")));
}

TEST(PaymentPageOrigin, OnlyTheServicesOwnOriginDecides)
{
    // Scheme, host and port must all match, while the path is free. Host case does not count, and
    // a written :443 equals the https default. The match is on text, not on where a name leads:
    // localhost is not 127.0.0.1. A host that merely starts with the shop's name is refused.
    const struct {
        const char* page;
        const char* root;
        bool decides;
    } cases[] = {
        {"https://shop.example/svc/ProcessPaymentPaypal.aspx?x=1", "https://shop.example/svc/", true},
        {"https://SHOP.example:443/other/page", "https://shop.example/svc/", true},
        {"https://shop.example.evil.test/page", "https://shop.example/svc/", false},
        {"https://pay.provider.test/verdict", "https://shop.example/svc/", false},
        {"http://shop.example/svc/page", "https://shop.example/svc/", false},
        {"https://shop.example:8443/svc/page", "https://shop.example/svc/", false},
        {"http://127.0.0.1:8080/ProcessPaymentStripe.aspx", "http://127.0.0.1:8080/", true},
        {"http://localhost:8080/ProcessPaymentStripe.aspx", "http://127.0.0.1:8080/", false},
        {"http://127.0.0.1:9090/page", "http://127.0.0.1:8080/", false},
        // Plain http away from this computer never decides, even for its own host.
        {"http://shop.example/svc/page", "http://shop.example/svc/", false},
        {"about:blank", "https://shop.example/svc/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCtrlPopupWebBrowserPayment::PageMayDecide(QUrl(QLatin1String(c.page)), QLatin1String(c.root)), c.decides)
            << c.page;
}

namespace {

// Runs the popup in a real main window with a fake engine that answers scripts from a table. A
// test sets payCode and payMsg, calls open(), then waits for the callback to fill result. The
// engine and popup pointers are kept so that a test can move the page, change an answer or check
// that the popup has closed.
class PaymentPopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The two fields are copied into the engine when the factory runs, so they must be set
        // before open(). Later changes have to go into engine->results, under the exact script
        // text the popup runs.
        setBrowserEngineFactory([this]() -> IBrowserEnginePtr {
            engine = std::make_shared<TFakeBrowserEngine>();
            engine->autoLoad = true;
            engine->results[browserTagValueScript(QStringLiteral("payPayCode"), QStringLiteral("value"))] = payCode;
            engine->results[browserTagValueScript(QStringLiteral("payPayMsg"), QStringLiteral("value"))] = payMsg;
            return engine;
        });
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        window = newWindow(options);
        window->resize(1280, 800);
        window->show();
    }

    // The popup reference goes before its window, and the factory is removed before the fixture
    // dies because its lambda holds this.
    void TearDown() override
    {
        popup.reset();
        window->ForceClose();
        window.reset();
        setBrowserEngineFactory({});
        ShellTest::TearDown();
    }

    // The callback may run before openPaymentPopup returns, as it does for an unsupported mode. In
    // that case no payment popup is found and popup stays null.
    void open(const QString& mode = QStringLiteral("STR"))
    {
        openPaymentPopup(window.get(), request(mode), [this](TPaymentResult r, const QString& reason) {
            // Counted apart from result, since a second report would merely overwrite the first
            // and go unnoticed.
            ++reports;
            result = r;
            resultReason = reason;
        });
        popup = std::dynamic_pointer_cast<TCtrlPopupWebBrowserPayment>(window->popupShownGet(0));
    }

    // Returns at once when a result is already there, so a test that opens several popups must
    // reset result before each.
    bool waitResult(int ms = 5000)
    {
        return testsupport::waitFor([this]() { return result.has_value(); }, ms);
    }

    // An empty string stands for no message on screen. The label is read only while the panel is
    // not hidden, so the text of an earlier message is not taken for a new one.
    QString shownMessage()
    {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox"));
        return panel->isHidden() ? QString() : window->findChild<QLabel*>(QStringLiteral("TextPopUpMsgBox"))->text();
    }

    // Clicks the first visible button only, which suits messages with a single answer. Visibility
    // depends on the window being shown, as SetUp does.
    void dismissMessage()
    {
        for (QPushButton* button : window->findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox"))->findChildren<QPushButton*>())
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
    }

    std::unique_ptr<TMainNavi> window;
    std::shared_ptr<TFakeBrowserEngine> engine;
    std::shared_ptr<TCtrlPopupWebBrowserPayment> popup;
    QString payCode;
    QString payMsg;
    // Empty until the callback runs, which lets a test tell "nothing reported yet" from a
    // cancelled or failed payment.
    std::optional<TPaymentResult> result;
    QString resultReason;
    int reports = 0;
};

} // namespace

TEST_F(PaymentPopupTest, OpensTheProvidersPageUnderTheServiceWithItsLabel)
{
    open(QStringLiteral("PP"));
    ASSERT_TRUE(popup);
    ASSERT_EQ(engine->urls.size(), 1);
    EXPECT_TRUE(engine->urls.first().toString().startsWith(
        QStringLiteral("https://shop.example/svc/ProcessPaymentPaypal.aspx?photid=1042&refcmd=kd_124")));
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("gbPopUpWebBrowser"))->title(), QStringLiteral("PayPal"));
    // A click beside it does not close it.
    popup->PanelClick(nullptr);
    EXPECT_TRUE(popup->IsOpened());
}

TEST_F(PaymentPopupTest, VerdictsOfThePageEndThePopupOnce)
{
    // The part before the colon is compared with order 124 only if it is a number: "abc" counts as
    // no number, while 123 turns an accepted payment into a failed one.
    const struct {
        const char* code;
        const char* message;
        TPaymentResult expected;
    } cases[] = {
        {"124:Accepted", "PAID", TPaymentResult::Paid},
        // Without an order number there is nothing to compare.
        {"Accepted", "PAID", TPaymentResult::Paid},
        {"abc:Accepted", "PAID", TPaymentResult::Paid},
        // A verdict for another order is no payment of this one.
        {"123:Accepted", "PAID", TPaymentResult::Failed},
        {"124:UserCancelled", "", TPaymentResult::Cancelled},
        {"124:Rejected", "CARD_DECLINED", TPaymentResult::Failed},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so the last round's result and count would
        // otherwise satisfy waitResult at once.
        result.reset();
        reports = 0;
        payCode = QLatin1String(c.code);
        payMsg = QLatin1String(c.message);
        open();
        ASSERT_TRUE(waitResult()) << c.code;
        EXPECT_EQ(*result, c.expected) << c.code;
        EXPECT_FALSE(popup->IsOpened()) << c.code;
        // Leaves time for a further scan to report the same verdict again; the count must still be
        // one.
        QTest::qWait(250);
        EXPECT_EQ(reports, 1) << c.code;
        if (c.expected == TPaymentResult::Failed && QLatin1String(c.message) == QLatin1String("CARD_DECLINED")) {
            EXPECT_EQ(resultReason, QStringLiteral("CARD_DECLINED"));
            EXPECT_EQ(shownMessage(), QStringLiteral("Payment rejected !\nReason code: CARD_DECLINED"));
        }
        // A message left open would still be read by shownMessage in the next round.
        if (!shownMessage().isEmpty())
            dismissMessage();
        popup.reset();
    }
}

TEST_F(PaymentPopupTest, AnAlreadyPaidOrderCountsAsPaidOnceTheWarningIsDismissed)
{
    payCode = QStringLiteral("124:Rejected");
    payMsg = QStringLiteral("ALREADYPAID");
    open();
    // Waits for the message rather than the result, because the result is held back until the
    // warning is dismissed.
    ASSERT_TRUE(testsupport::waitFor([this]() { return !shownMessage().isEmpty(); }, 5000));
    EXPECT_EQ(shownMessage(), QStringLiteral("Your order has been already paid !"));
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(result.has_value());
    dismissMessage();
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(*result, TPaymentResult::Paid);
}

TEST_F(PaymentPopupTest, APageOfAnotherHostNeverDecides)
{
    // The fake engine gives this accepted code whatever page is current, so only the check of the
    // page's origin can hold the verdict back.
    payCode = QStringLiteral("124:Accepted");
    open();
    // The provider's page sends the browser elsewhere before the first scan.
    engine->setUrl(QUrl(QStringLiteral("https://pay.provider.test/done")));
    QTest::qWait(600);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(popup->IsOpened());
    // Back on the shop's page, the verdict counts.
    engine->setUrl(QUrl(QStringLiteral("https://shop.example/svc/ProcessPaymentStripe.aspx?done=1")));
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(*result, TPaymentResult::Paid);
}

TEST_F(PaymentPopupTest, CancelFreezesThePageAndGivesUpAfterThreeSeconds)
{
    // payCode is left empty, so the page gives no verdict and only the grace time can end the
    // payment.
    open();
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserCancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(popup->CancelPending());
    ASSERT_GE(engine->scripts.size(), 8);
    // The style is part of a longer script, hence the search in the joined text. The next check
    // needs one script equal to the whole string. 2147483647 is the largest signed 32-bit value,
    // so page content cannot be stacked higher.
    EXPECT_TRUE(engine->scripts.join(QLatin1Char('\n')).contains(QStringLiteral("z-index:2147483647")));
    EXPECT_TRUE(engine->scripts.contains(QStringLiteral("button.onkeydown=function(){return false;};")));
    // Stops half a second short of the limit: with three seconds of grace, nothing may be reported
    // after 2.5 seconds. The wait that follows covers the rest with a margin.
    QTest::qWait(TCtrlPopupWebBrowserPayment::CancelGraceMs - 500);
    EXPECT_FALSE(result.has_value()) << "the page still has time to answer";
    ASSERT_TRUE(waitResult(3000));
    EXPECT_EQ(*result, TPaymentResult::Cancelled);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(PaymentPopupTest, AVerdictWithinTheGraceTimeStillCounts)
{
    open();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserCancel")), Qt::LeftButton);
    // Set on the engine itself, since payCode was already copied when the popup opened.
    engine->results[browserTagValueScript(QStringLiteral("payPayCode"), QStringLiteral("value"))] =
        QStringLiteral("124:Accepted");
    // Shorter than the grace time, so the result has to come from the page's verdict and not from
    // the time running out.
    ASSERT_TRUE(waitResult(2000));
    EXPECT_EQ(*result, TPaymentResult::Paid);
}

TEST_F(PaymentPopupTest, AnUnknownAnswerStopsTheScanButCancelStillEnds)
{
    // Verdicts are compared case-sensitively.
    payCode = QStringLiteral("124:accepted");
    open();
    QTest::qWait(500);
    EXPECT_FALSE(result.has_value());
    // A scan runs scripts in the engine, so a count that stands still shows that scanning has
    // stopped.
    const int reads = engine->scripts.size();
    QTest::qWait(400);
    EXPECT_EQ(engine->scripts.size(), reads) << "no further scan";
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitResult(TCtrlPopupWebBrowserPayment::CancelGraceMs + 2000));
    EXPECT_EQ(*result, TPaymentResult::Cancelled);
}

TEST_F(PaymentPopupTest, AnUnsupportedModeIsShownAndFailsWithoutAPopup)
{
    open(QStringLiteral("VAD"));
    EXPECT_FALSE(popup);
    // Checked without waiting: the failure is reported before open() returns.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, TPaymentResult::Failed);
    EXPECT_TRUE(shownMessage().contains(QStringLiteral("Online payment type(VAD) not yet supported !")));
}

TEST_F(PaymentPopupTest, ClosedFromOutsideCountsAsCancelled)
{
    open();
    // Closes the popup through the window instead of its Cancel button, so no grace time applies
    // and the result is there at once, reported a single time.
    window->popupClose(popup->AsPopup());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, TPaymentResult::Cancelled);
    EXPECT_EQ(reports, 1);
}
