// The social-network login popup in the real browser against the demo shop's
// stand-in for the network, over HTTPS with the shop's test authority: a
// login through the dialog puts the user's album folders under the picture
// sources, and a refused account is told with the network's message.
#include "NetHttpDemoShop.h"
#include "ShellFixture.h"

#include "interfaces/records/Photographe2.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/webengine/WebEngineBrowser.h"
#include "sources/facebook/KDfsFacebook.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/media/CtrlPopupWebBrowserFacebook.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs while static objects are initialised, before main, so both variables are in the environment
// by the time Qt WebEngine starts. The bool merely gives the lambda something to initialise.
const bool EngineEnvironment = []() {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Flags already set from outside win; the default goes in when the variable is unset or empty.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

// A window whose shop record carries the demo shop's application.
class TSocialWindow : public TMainNavi {
public:
    using TMainNavi::TMainNavi;
    // Answers the address of the member below, so the application id and secret a test writes into
    // shop are what the window's code reads. The pointer is valid as long as the window.
    Photographe2* GetWebSvcPhotographer() override { return &shop; }
    Photographe2 shop;
};

// Each test gets its own shop process, cache folder and window. The popup is created by logIn, so
// evaluate may be called from there on and not before.
class FacebookWebEngineTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TDemoShopProcess::TOptions shopOptions;
        shopOptions.https = true;
        fShop = std::make_unique<TDemoShopProcess>(shopOptions);
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        ASSERT_TRUE(fShop->BaseUrl().startsWith(QLatin1String("https://")));
        // The address and the authority file belong to the process just started, so the overrides
        // can be set only after it is up, and they are set before the window exists.
        qputenv(TFacebookHosts::OverrideEnv, fShop->BaseUrl().toUtf8());
        qputenv(TFacebookHosts::OverrideCaEnv, fShop->CaFile().toUtf8());
        installWebEngineBrowser();
        TWebEngineBrowser::TrustAuthorityFile(fShop->CaFile());
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        // The path is copied into a local so that the factory captures a string by value and keeps
        // no pointer to the fixture.
        const QString cache = fCache.path();
        options.folderRootFactory = [cache](IMainFrame* main, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            return TKDfsFolderRoot::Create(main, cache, nullptr, copyQueue);
        };
        // The options are moved into the window and must not be read afterwards.
        fWindow = std::make_unique<TSocialWindow>(std::move(options));
        fWindow->shop.SetFacebookAppID(QStringLiteral("demo-app-1042"));
        fWindow->shop.SetFacebookAppSecret(QStringLiteral("demo-app-secret-7731"));
        fWindow->SetWebSvcRootUrl(fShop->BaseUrl());
        fWindow->resize(1280, 800);
        fWindow->show();
    }

    void TearDown() override
    {
        // Taken down in reverse: the popup before the window it was opened on, the window before
        // the browser factory is emptied, and the shop process last, so that the window is gone
        // before its server stops.
        fPopup.reset();
        fWindow->ForceClose();
        fWindow.reset();
        // These settings and the environment variables are process-wide; left in place they would
        // reach the tests that run next.
        setBrowserEngineFactory({});
        setBrowserClearAll({});
        qunsetenv(TFacebookHosts::OverrideEnv);
        qunsetenv(TFacebookHosts::OverrideCaEnv);
        TWebEngineBrowser::TrustAuthorityFile(QString());
        fShop.reset();
        ShellTest::TearDown();
    }

    // Turns the browser's callback into a plain return value by waiting until the callback has
    // run, for 20 seconds at most. After a timeout the answer is still empty.
    QString evaluate(const QString& script)
    {
        QString answer;
        bool done = false;
        // Without a browser there is nothing to ask; the empty answer differs from "true", so the
        // polling in logIn simply tries again.
        if (!fPopup->WebBrowser())
            return answer;
        fPopup->WebBrowser()->EvaluateJavaScriptGet(
            script, nullptr, [&](IBrowserEngine*, const QString& text, const TWebBrowserExContext&) {
                answer = text;
                done = true;
            });
        testsupport::waitFor([&]() { return done; }, 20000);
        return answer;
    }

    // Opens the popup and logs in on the dialog as a customer would.
    void logIn(const QString& login)
    {
        fPopup = TCtrlPopupWebBrowserFacebook::Open(fWindow.get());
        // The dialog's page loads in its own time, so its login button is polled for. The script
        // wraps the test in String() because the answer arrives as text and is compared as text.
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return evaluate(QStringLiteral("String(!!document.getElementById('fbLogin'))")) == QLatin1String("true"); },
            60000));
        // browserJsQuote supplies the quotes around the login, which is why %1 stands bare while
        // the password has its own.
        evaluate(QStringLiteral("document.getElementById('fbEmail').value=%1;"
                                "document.getElementById('fbPassword').value='fb-demo1234';"
                                "document.getElementById('fbLogin').click()")
                     .arg(browserJsQuote(login)));
    }

    // Finds the message box by object names; renaming either widget breaks both login tests.
    QString shownMessage()
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("PanelPopUpMsgBox"));
        // A hidden panel counts as no message, whatever text its label still holds.
        return panel->isHidden() ? QString() : fWindow->findChild<QLabel*>(QStringLiteral("TextPopUpMsgBox"))->text();
    }

    QTemporaryDir fCache;
    std::unique_ptr<TDemoShopProcess> fShop;
    std::unique_ptr<TSocialWindow> fWindow;
    std::shared_ptr<TCtrlPopupWebBrowserFacebook> fPopup;
};

} // namespace

// The extra authority is trusted only for what it signed and for the names
// it signed them for.
TEST(WebEngineExtraAuthority, OnlyAChainSignedForTheHostVerifies)
{
    TDemoShopProcess::TOptions options;
    options.https = true;
    TDemoShopProcess shop(options);
    ASSERT_TRUE(shop.Error().isEmpty()) << shop.Error().toStdString();
    // The shop process writes its server certificate into the folder of its authority file.
    const QString serverPem = QFileInfo(shop.CaFile()).dir().filePath(QStringLiteral("server.pem"));
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(serverPem);
    // One certificate means that the chain is the server's alone; the issuer has to come from the
    // authority file passed to ChainTrusted.
    ASSERT_EQ(chain.size(), 1);
    EXPECT_TRUE(TWebEngineBrowser::ChainTrusted(chain, shop.CaFile(), QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(TWebEngineBrowser::ChainTrusted(chain, shop.CaFile(), QStringLiteral("localhost")));
    // Same chain and same authority as above, so these two can fail on the host name alone.
    EXPECT_FALSE(TWebEngineBrowser::ChainTrusted(chain, shop.CaFile(), QStringLiteral("www.example.org")));
    EXPECT_FALSE(TWebEngineBrowser::ChainTrusted(chain, shop.CaFile(), QStringLiteral("10.0.0.1")));
    // The authority itself is no server certificate, and another authority
    // does not vouch for this one.
    EXPECT_FALSE(TWebEngineBrowser::ChainTrusted(QSslCertificate::fromPath(shop.CaFile()), shop.CaFile(),
                                                 QStringLiteral("127.0.0.1")));
    // A second process started with the same options has an authority of its own.
    TDemoShopProcess other(options);
    ASSERT_TRUE(other.Error().isEmpty());
    EXPECT_FALSE(TWebEngineBrowser::ChainTrusted(chain, other.CaFile(), QStringLiteral("127.0.0.1")));
    // With no authority file the chain fails as well, which shows that the passes above rest on
    // that file.
    EXPECT_FALSE(TWebEngineBrowser::ChainTrusted(chain, QString(), QStringLiteral("127.0.0.1")));
}

TEST_F(FacebookWebEngineTest, ALoginPutsTheAlbumFoldersUnderThePictureSources)
{
    logIn(QStringLiteral("alex.demo@example.org"));
    // The popup closing by itself marks the successful login; if it stays open, the message shown
    // is printed with the failure.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !fPopup->IsOpened(); }, 60000)) << shownMessage().toStdString();
    EXPECT_TRUE(shownMessage().isEmpty());
    IKDfsRootPtr root = fWindow->FileSystemFolderRoot();
    ASSERT_TRUE(root);
    // The user's folder is a top-level picture source; its albums below it.
    QStringList sources;
    // The enumerator starts before the first folder, so MoveNext has to come before Current.
    for (auto folders = root->Folders(); folders->MoveNext();)
        sources << folders->Current()->folderId();
    EXPECT_TRUE(sources.contains(QStringLiteral("facebook:/100042"))) << sources.join(',').toStdString();
    IKDfsFolderPtr user = root->FolderFind(QStringLiteral("facebook:/100042"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->folderLabel(), QStringLiteral("Alex Demo"));
    QStringList albums;
    for (auto folders = user->Folders(); folders->MoveNext();)
        albums << folders->Current()->folderLabel();
    EXPECT_EQ(albums.size(), 12);
    EXPECT_TRUE(albums.contains(QStringLiteral("Summer holidays")));
    // The client went with the popup into the user's folder only.
    EXPECT_FALSE(fPopup->Graph());
}

TEST_F(FacebookWebEngineTest, ARefusedAccountIsToldWithTheNetworksMessage)
{
    logIn(QStringLiteral("locked.user@example.org"));
    // A refusal is recognised by the message appearing, not by the popup closing.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 60000));
    EXPECT_EQ(shownMessage(), QStringLiteral("Connection to Facebook has failed with error :\nThis account is locked."));
    // The refused login must leave no user folder behind.
    EXPECT_FALSE(fWindow->FileSystemFolderRoot()->FolderFind(QStringLiteral("facebook:/100042")));
}
