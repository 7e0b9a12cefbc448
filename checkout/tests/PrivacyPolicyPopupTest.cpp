// The privacy-policy popup in the main window over the scripted browser
// engine: the page address in the language in use, the accepting and the
// read-only forms, the close question and the dark background that does not
// close it.
#include "ShellFixture.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Photographe2.h"
#include "shell/browser/FakeBrowserEngine.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Drives one popup at a time in a real main window. SetUp builds the window and a fake engine
// factory, open() creates the popup, and the tests read the outcome from the engine's addresses,
// the window's widgets and the two answer counters.
class PrivacyPolicyPopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The factory lambda captures the fixture, so it has to be replaced before the fixture
        // goes away. It also keeps a handle on the engine it hands out, which is how a test can
        // see which addresses were loaded.
        setBrowserEngineFactory([this]() -> IBrowserEnginePtr {
            engine = std::make_shared<TFakeBrowserEngine>();
            return engine;
        });
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        window = newWindow(options);
        window->show();
        // The placeholder in the address lets a test tell a page chosen by language from one that
        // was loaded unchanged.
        shop.SetPolitiqueConfidentialiteUrl(QStringLiteral("https://shop.example/privacy-[langCode].html"));
    }

    // The order matters: the popup goes before the window it was opened in, and the factory is
    // removed after the window is gone but before the base fixture is torn down.
    void TearDown() override
    {
        popup.reset();
        window->ForceClose();
        window.reset();
        setBrowserEngineFactory({});
        ShellTest::TearDown();
    }

    // Without answers both callbacks stay empty, and that alone selects the read-only form. The
    // events are processed before returning, so that a test looks at a popup whose queued work has
    // been handled.
    void open(bool withAnswers, bool returnToConnecScreen = false)
    {
        TThreadProc accept, refuse;
        if (withAnswers) {
            accept = [this]() { ++accepted; };
            refuse = [this]() { ++refused; };
        }
        popup = TCtrlPopupWebBrowserPrivacyPolicy::Open(window.get(), &shop, accept, refuse, returnToConnecScreen);
        QApplication::processEvents();
    }

    template <class T>
    T* get(const char* name)
    {
        // A missing widget is recorded as a non-fatal failure and the null pointer still goes
        // back, so the name has to be that of an existing object of type T.
        T* widget = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A hidden message panel gives an empty string, so "no question was asked" can be checked with
    // the same comparison as a question's text.
    QString shownQuestion()
    {
        QWidget* panel = get<QWidget>("PanelPopUpMsgBox");
        return panel->isHidden() ? QString() : get<QLabel>("TextPopUpMsgBox")->text();
    }

    void answer(const QString& text)
    {
        // The button is found by its visible text. The search stops right after the click, because
        // the events processed there may change the panel and its buttons.
        for (QPushButton* button : get<QWidget>("PanelPopUpMsgBox")->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    std::unique_ptr<TMainNavi> window;
    std::shared_ptr<TFakeBrowserEngine> engine;
    std::shared_ptr<TCtrlPopupWebBrowserPrivacyPolicy> popup;
    // Passed by address to Open, so a test that needs another policy address sets it here before
    // calling open().
    Photographe2 shop;
    // Counters rather than flags, so that a callback run twice shows up as 2.
    int accepted = 0;
    int refused = 0;
};

} // namespace

TEST(PrivacyPolicyUrl, LanguageCodeReplacesThePlaceholderWithoutQuestionMarks)
{
    // The rows cover a placeholder in the query, one in the path with "?de" reduced to "de", an
    // address without a placeholder that stays as it is, and two placeholders that are both
    // replaced.
    const struct {
        const char* address;
        const char* language;
        const char* url;
    } cases[] = {
        {"https://shop.example/privacy?lang=[langCode]", "fr", "https://shop.example/privacy?lang=fr"},
        {"https://shop.example/[langCode]/privacy.html", "?de", "https://shop.example/de/privacy.html"},
        {"https://shop.example/privacy.html", "?de", "https://shop.example/privacy.html"},
        {"https://shop.example/[langCode]/p-[langCode].html", "it", "https://shop.example/it/p-it.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCtrlPopupWebBrowserPrivacyPolicy::PolicyUrl(QLatin1String(c.address), QLatin1String(c.language)),
                  QLatin1String(c.url))
            << c.address;
}

TEST_F(PrivacyPolicyPopupTest, AskingFormLoadsThePageInTheLanguageAndAgreeAccepts)
{
    open(true);
    ASSERT_TRUE(popup->IsOpened());
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->urls.size(), 1);
    // The expected address uses the window's own language with its question mark removed, as
    // PolicyUrl does, so the test does not depend on one fixed language.
    EXPECT_EQ(engine->urls.first().toString(),
              QStringLiteral("https://shop.example/privacy-%1.html").arg(window->Lang().remove(QLatin1Char('?'))));
    EXPECT_EQ(get<QGroupBox>("gbPopUpWebBrowser")->title(), QStringLiteral("Privacy Policy"));
    auto* agree = get<QPushButton>("btnPopUpWebBrowserAccept");
    EXPECT_TRUE(agree->isVisible());
    EXPECT_EQ(agree->text(), QStringLiteral("Agree"));
    ASSERT_NE(popup->TextExplanatory(), nullptr);
    EXPECT_TRUE(popup->TextExplanatory()->isVisible());
    EXPECT_EQ(popup->TextExplanatory()->text(),
              QStringLiteral("If you have read and agree the privacy policy, please tap or click \"Agree\""));

    // The dark background does not close it.
    QTest::mouseClick(get<QWidget>("PanelPopUpWebBrowser"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(popup->IsOpened());

    QTest::mouseClick(agree, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(popup->IsOpened());
    // The button can still be asked after closing because it outlives the popup, unlike the
    // explanatory text below, whose pointer becomes null.
    EXPECT_FALSE(agree->isVisible());
    EXPECT_EQ(popup->TextExplanatory(), nullptr) << "the explanation goes with the popup";
}

TEST_F(PrivacyPolicyPopupTest, ShopWithoutPolicyAddressIsAcceptedAtOnce)
{
    // Replaces the address given in SetUp. With nothing to show, the accept callback runs within
    // open(), without a click.
    shop.SetPolitiqueConfidentialiteUrl(QString());
    open(true);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(popup->IsOpened());
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->urls.isEmpty());
}

TEST_F(PrivacyPolicyPopupTest, ReadOnlyFormHasNoAgreeAndClosesAtOnce)
{
    open(false);
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_FALSE(get<QPushButton>("btnPopUpWebBrowserAccept")->isVisible());
    EXPECT_EQ(popup->TextExplanatory(), nullptr);
    QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserCancel"), Qt::LeftButton);
    QApplication::processEvents();
    // With no answer expected there is nothing to confirm, so Cancel closes without a question.
    EXPECT_EQ(shownQuestion(), QString());
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(PrivacyPolicyPopupTest, ClosingAsksWhereToReturnAndNoKeepsThePolicy)
{
    for (const bool toConnection : {false, true}) {
        SCOPED_TRACE(toConnection);
        // Only the refusals are reset for each pass; the accept count stays at 0 over both, which
        // shows that no closing path accepts.
        refused = 0;
        open(true, toConnection);
        const QString question = toConnection ? QStringLiteral("Return to the connection screen?")
                                              : QStringLiteral("Return to the activation screen?");
        QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserCancel"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(shownQuestion(), question);
        answer(QStringLiteral("No"));
        EXPECT_TRUE(popup->IsOpened());
        EXPECT_EQ(refused, 0);

        // After "No" the popup must be able to ask again, so the second click goes through the
        // same question before "Yes" refuses and closes.
        QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserCancel"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(shownQuestion(), question);
        answer(QStringLiteral("Yes"));
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(accepted, 0);
        EXPECT_FALSE(popup->IsOpened());
    }
}

TEST_F(PrivacyPolicyPopupTest, AnAddressThatIsNoWebPageIsNotOpenedButCanStillBeAnswered)
{
    // A script, a local file and inline data: none is an http or https page. The engine must
    // receive no address, while the status label reports the load error and Agree still works.
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>"}) {
        SCOPED_TRACE(address);
        accepted = 0;
        shop.SetPolitiqueConfidentialiteUrl(QLatin1String(address));
        open(true);
        ASSERT_TRUE(popup->IsOpened());
        ASSERT_TRUE(engine);
        EXPECT_TRUE(engine->urls.isEmpty());
        EXPECT_EQ(get<QLabel>("lblPopUpWebBrowserStatus")->text(), ltxtPageLoadError.Text());
        QTest::mouseClick(get<QPushButton>("btnPopUpWebBrowserAccept"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(accepted, 1);
        EXPECT_FALSE(popup->IsOpened());
    }
}
