// The real main window switched to every language that ships dictionaries,
// through the language popup as a customer does it: on the connection step
// (first start) and on the home screen after the login, no text the window
// shows is still an English key that the language translates.
#include "ConnecDemoShopSupport.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "foundation/lang/LangTools.h"
#include "foundation/lang/records/Translation2.h"
#include "foundation/tools/AppTools.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "steps/StepsScreens.h"
#include "testsupport/SourceTree.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Every code of the language list that has dictionaries, English last so
// that the window ends where it started.
const QStringList kLanguages = {
    QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"),    QStringLiteral("it"),
    QStringLiteral("nl"), QStringLiteral("ja"), QStringLiteral("zh-CN"), QStringLiteral("ru"),
    QStringLiteral("gr"), QStringLiteral("dk"), QStringLiteral("pt"),    QStringLiteral("ko"),
    QStringLiteral("zh-TW"), QStringLiteral("ms"), QStringLiteral("pl"), QStringLiteral("bg"),
    QStringLiteral("no"), QStringLiteral("en"),
};

bool shipped(const QString& code)
{
    return !TLangTools::EmbeddedFile(TLangTools::GetLangFileID(code, TLangTools::PartApp)).isEmpty();
}

// The application part of a language as embedded: English key -> translation.
QHash<QString, QString> embeddedDictionary(const QString& code)
{
    QHash<QString, QString> map;
    QTemporaryDir dir;
    auto dico = TLangTools::LoadLangFromXmlFile(dir.path(), code, TLangTools::PartApp);
    if (dico)
        for (const Translation2* t : dico->Translations())
            map.insert(TLangTools::trPrepare(t->InitialString()), TLangTools::trPrepare(t->TranslatedString()));
    return map;
}

// A key as the window shows it in English ("{APP}" replaced).
QString shownKey(const QString& key)
{
    QString text = key;
    return text.replace(QLatin1String("{APP}"), TAppTools::GetAppNameStrForUI());
}

} // namespace

class LanguageSwitchWindowTest : public ConnecShopWindowTest {
protected:
    void SetUp() override
    {
        ConnecShopWindowTest::SetUp();
        StepsScreensRegister();
        ASSERT_TRUE(TCtrlConnec::AddDemoShopServer(fShop->BaseUrl()));
        setBrowserEngineFactory([]() -> IBrowserEnginePtr {
            auto engine = std::make_shared<TFakeBrowserEngine>();
            engine->autoLoad = true;
            return engine;
        });
    }
    void TearDown() override
    {
        ConnecShopWindowTest::TearDown();
        setBrowserEngineFactory({});
    }
    void prepareWindow(TMainNavi& window) override { installPrivacyPolicyPopup(window); }

    // Chooses a language in the language popup, as from the tool bar. The
    // shop's own language list may not offer it: the window then loads it as
    // the popup does after a tap (its current language, then the load).
    void chooseLanguage(const QString& code)
    {
        QAction* action = get<QAction>("ActionLang");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        const auto languageButton = [&]() -> QPushButton* {
            for (QPushButton* b : fWindow->findChildren<QPushButton*>())
                if (b->objectName().compare(QStringLiteral("btnLang_") + code, Qt::CaseInsensitive) == 0 && b->isVisible())
                    return b;
            return nullptr;
        };
        ASSERT_TRUE(testsupport::waitFor([&]() {
            for (QPushButton* b : fWindow->findChildren<QPushButton*>())
                if (b->objectName().startsWith(QStringLiteral("btnLang_")) && b->isVisible())
                    return true;
            return false;
        }, 10000)) << "the language popup shows no language";
        if (QPushButton* button = languageButton()) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            fWindow->popupCloseAll();
            fWindow->internalChangeLang(code, false);
            fWindow->langPopupOpen(TCtrlPopupLangMode::LangLoad);
        }
        ASSERT_TRUE(testsupport::waitFor([&]() {
            runGui();
            auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("PanelPopupLangText"));
            return fWindow->Lang().compare(code, Qt::CaseInsensitive) == 0 && panel && !panel->isVisible();
        }, 30000)) << "the language " << code.toStdString() << " is not applied";
        QApplication::processEvents();
        EXPECT_EQ(shownMessage(), QString()) << code.toStdString();
    }

    // The visible texts of the window that are English keys the language
    // translates to something else.
    QStringList englishLeft(const QHash<QString, QString>& dictionary)
    {
        QHash<QString, QString> english; // shown English wording -> key
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
            if (!TLangTools::trEqual(it.value(), it.key()))
                english.insert(shownKey(it.key()), it.key());
        QStringList left;
        const auto check = [&](const QWidget* widget, const QString& text) {
            const QString shown = TLangTools::trPrepare(QString(text).remove(QLatin1Char('&')));
            if (english.contains(shown) || english.contains(TLangTools::trPrepare(text)))
                left.append(widget->objectName() + QStringLiteral(": ") + text);
        };
        for (QWidget* widget : fWindow->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(fWindow.get()) || !widget->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                check(widget, label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                check(widget, button->text());
            else if (auto* box = qobject_cast<QGroupBox*>(widget))
                check(widget, box->title());
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                check(widget, edit->placeholderText());
        }
        return left;
    }

    void checkEveryLanguage(const char* screen)
    {
        for (const QString& code : kLanguages) {
            if (!shipped(code)) {
                ADD_FAILURE() << code.toStdString() << " has no embedded dictionary";
                continue;
            }
            SCOPED_TRACE(std::string(screen) + " in " + code.toStdString());
            ASSERT_NO_FATAL_FAILURE(chooseLanguage(code));
            if (code == QLatin1String("en"))
                continue;
            const QStringList left = englishLeft(embeddedDictionary(code));
            EXPECT_TRUE(left.isEmpty()) << "English left on the " << screen << " in " << code.toStdString() << ":\n"
                                        << left.join(QLatin1Char('\n')).toStdString();
        }
    }
};

TEST_F(LanguageSwitchWindowTest, ConnectionStepAndHomeScreenShowNoEnglishKeyInAnyShippedLanguage)
{
    start();
    ASSERT_EQ(fWindow->WorkflowStep(), connecStep());
    checkEveryLanguage("connection step");

    // Logged in, on the home screen with the shop's tiles.
    loginWith(Login, Password);
    ASSERT_TRUE(waitConnected());
    auto* agree = fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserAccept"));
    for (int i = 0; i < 2; ++i) {
        testsupport::waitFor([&]() { return !shownMessage().isEmpty() || (agree && agree->isVisible()); },
                             i == 0 ? 15000 : 3000);
        if (!shownMessage().isEmpty())
            closeMessage();
        if (agree && agree->isVisible())
            QTest::mouseClick(agree, Qt::LeftButton);
    }
    ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    ASSERT_EQ(fWindow->WorkflowStep(), homeStep());
    checkEveryLanguage("home screen");
}
