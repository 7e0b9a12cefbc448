// The real engine against the demo shop's privacy page on loopback: a
// web-browser popup loads it, its page scan reads a value from it, values
// with quotes reach scripts as plain text, other schemes never load, and a
// kiosk customer's cookies go with the customer.
#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/main/MainNavi.h"
#include "shell/webengine/WebEngineBrowser.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TestSupport.h"
#include "platform/gui/NaviTabControl.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Before the application object exists: Chromium's sandbox cannot run as
// root in a container, and the offscreen platform has no GPU.
const bool EngineEnvironment = []() {
    // The initializer of this namespace constant runs before main, which is early enough for the
    // engine to read the variables. The sandbox setting is forced, while Chromium flags already
    // set in the environment are kept.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

// Runs the demo shop as a child process with its data in a temporary folder. Port 0 means that the
// shop did not come up, so tests assert on port() before they use an address.
class TDemoShop {
public:
    TDemoShop()
    {
        const QString portFile = fDir.filePath(QStringLiteral("port"));
        fProcess.Start(QStringLiteral("python3"),
                       {testsupport::sourcePath(QStringLiteral("tools/demoshop/demoshop.py")), QStringLiteral("--port-file"),
                        portFile, QStringLiteral("--data-dir"), fDir.filePath(QStringLiteral("data")),
                        QStringLiteral("--max-seconds"), QStringLiteral("120")},
                       {});
        // The wait ends when the port file exists, after 30 seconds, or as soon as the child has
        // died, so a failed start does not cost the whole time.
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(portFile) && !deadline.hasExpired() && fProcess.Running())
            QThread::msleep(20);
        // The file can exist a moment before its content is written, hence the short pause before
        // reading it.
        QThread::msleep(50);
        QFile file(portFile);
        // An unreadable file leaves the port at 0, and toInt also gives 0 for a text that is not a
        // number.
        if (file.open(QIODevice::ReadOnly))
            fPort = QString::fromUtf8(file.readAll()).trimmed().toInt();
    }
    ~TDemoShop()
    {
        // The child is killed and waited for before the members are destroyed, so it no longer
        // writes into fDir when that folder is removed.
        fProcess.Kill(SIGKILL);
        fProcess.WaitForFinished(5000);
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(fPort).arg(path));
    }
    int port() const { return fPort; }

private:
    QTemporaryDir fDir;
    testsupport::TChildProcess fProcess;
    int fPort = 0;
};

// A popup that opens an address and reads one element until it has it.
class TPagePopup : public TCtrlPopupWebBrowserBase {
public:
    TPagePopup(IMainFrame* main, QWidget* panel, QUrl url) : TCtrlPopupWebBrowserBase(main, panel), fUrl(std::move(url)) {}

    void startBrowser() override
    {
        TCtrlPopupWebBrowserBase::startBrowser();
        WebBrowser()->Service()->setUrl(fUrl);
    }
    // Each scan asks for the element's text and returns at once. An empty answer, as from a page
    // that is not there yet, schedules another scan; the first text that is not empty is kept in
    // found and ends the chain.
    void browserPageScanDo() override
    {
        ++scans;
        WebBrowser()->GetTagValue(QStringLiteral("policyVersion"), QStringLiteral("textContent"), nullptr,
                                  [this](IBrowserEngine*, const QString& text, const TWebBrowserExContext&) {
                                      if (text.isEmpty())
                                          browserPageScanSchedule();
                                      else
                                          found = text;
                                  });
    }

    QUrl fUrl;
    int scans = 0;
    QString found;
};

// Turns the callback form into a blocking call by waiting up to 20 seconds for the answer. A
// timeout is recorded as a test failure and returns an empty text, so the calling test goes on.
QString evaluate(TWebEngineBrowser& engine, const QString& script)
{
    QString answer;
    bool done = false;
    engine.EvaluateJavaScriptGet(script, nullptr, [&](IBrowserEngine*, const QString& text, const TWebBrowserExContext&) {
        answer = text;
        done = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&]() { return done; }, 20000));
    return answer;
}

bool loadAndWait(TWebEngineBrowser& engine, const QUrl& url)
{
    bool finished = false;
    bool failed = false;
    TBrowserEngineEvents events;
    events.finished = [&](const QUrl&) { finished = true; };
    events.failed = [&]() { failed = true; };
    engine.setEvents(events);
    engine.setUrl(url);
    // Waiting for either event lets a failed load return at once instead of after 60 seconds. A
    // failure and a timeout both give false.
    const bool ok = testsupport::waitFor([&]() { return finished || failed; }, 60000) && finished;
    // The callbacks refer to local variables of this function, so they must be removed before it
    // returns.
    engine.setEvents({});
    return ok;
}

} // namespace

TEST(WebEngineBrowser, APopupLoadsTheShopsPageAndItsScanReadsAValue)
{
    // Test mode moves Qt's standard paths away from the user's real settings and data.
    QStandardPaths::setTestModeEnabled(true);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    TDemoShop shop;
    ASSERT_GT(shop.port(), 0);
    // The factory must be in place before the popup starts its browser.
    installWebEngineBrowser();
    TMainNaviOptions options;
    options.startLanguageLoad = false;
    options.withWebSvcQueue = false;
    TMainNavi window(options);
    window.resize(1280, 800);
    window.show();
    auto popup = ctrlCreate<TPagePopup>(&window, window.findChild<QWidget*>(QStringLiteral("PanelPopUpWebBrowser")),
                                        shop.url(QStringLiteral("privacy.html")));
    window.popupAdd(popup);
    // A value in found proves the whole chain: the engine was created, the page loaded, and a scan
    // read the element through a script.
    ASSERT_TRUE(testsupport::waitFor([&]() { return !popup->found.isEmpty(); }, 60000));
    EXPECT_EQ(popup->found, QStringLiteral("2026-01"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblPopUpWebBrowserStatus"))->text(),
              QStringLiteral("Page loaded, please follow statements..."));
    EXPECT_TRUE(popup->WebBrowser()->Service()->widget()->isVisible());
    window.popupClose(popup);
    // The local variable still holds the popup after closing, which makes it possible to check
    // that its browser has been released.
    EXPECT_EQ(popup->WebBrowser(), nullptr);
    window.ForceClose();
    // The factory outlives this window, so it is emptied to keep the next test from inheriting it.
    setBrowserEngineFactory({});
}

TEST(WebEngineBrowser, ValuesWithQuotesReachScriptsAsPlainText)
{
    TDemoShop shop;
    ASSERT_GT(shop.port(), 0);
    TWebEngineBrowser engine;
    ASSERT_TRUE(loadAndWait(engine, shop.url(QStringLiteral("quoted-ids.html"))));

    // An id with quotes finds its element; an id that tries to break out of
    // its string runs nothing.
    QString text;
    bool done = false;
    engine.GetTagValue(QStringLiteral("say \"hi\""), QStringLiteral("textContent"), nullptr,
                       [&](IBrowserEngine*, const QString& t, const TWebBrowserExContext&) {
                           text = t;
                           done = true;
                       });
    ASSERT_TRUE(testsupport::waitFor([&]() { return done; }, 20000));
    EXPECT_EQ(text, QStringLiteral("A paragraph whose id holds quotes."));

    // The flag is used again, so without this reset the next wait would end before the second
    // answer arrives.
    done = false;
    // Pasted unescaped into a quoted string, this id would close the string and then set the
    // document title. The empty answer shows that it was treated as an id that matches nothing,
    // and the unchanged title shows that no part of it ran.
    engine.GetTagValue(QStringLiteral("x\"); document.title = \"taken\"; (\""), QStringLiteral("id"), nullptr,
                       [&](IBrowserEngine*, const QString& t, const TWebBrowserExContext&) {
                           text = t;
                           done = true;
                       });
    ASSERT_TRUE(testsupport::waitFor([&]() { return done; }, 20000));
    EXPECT_EQ(text, QString());
    EXPECT_EQ(evaluate(engine, QStringLiteral("document.title")), QStringLiteral("Quoted ids"));

    // One value combines both kinds of quotes, a backslash, a closing script tag and a line break.
    // It must come back from the page unchanged.
    const QString tricky = QStringLiteral("it's \"quoted\" \\ and </script>\n");
    EXPECT_EQ(evaluate(engine, QStringLiteral("String(") + browserJsQuote(tricky) + QStringLiteral(")")), tricky);
    EXPECT_THROW(engine.GetTagValue(QStringLiteral("policyVersion"), QStringLiteral("x; alert(1)")), EappBase);
}

TEST(WebEngineBrowser, OnlyHttpAddressesLoadAndTheProfileIsOffTheRecord)
{
    TWebEngineBrowser engine;
    EXPECT_TRUE(engine.Profile()->isOffTheRecord());
    // setUrl throws before it touches the view, so there is no load to wait for.
    EXPECT_THROW(engine.setUrl(QUrl(QStringLiteral("file:///etc/passwd"))), EappBase);
    EXPECT_THROW(engine.setUrl(QUrl(QStringLiteral("javascript:alert(1)"))), EappBase);
    // The text forms cannot answer at once from an asynchronous engine.
    EXPECT_THROW(engine.EvaluateJavaScriptGet(QStringLiteral("1")), EappBase);
}

TEST(KioskWebEngine, AFinishedKioskCustomersCookiesAreForgottenForTheNext)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    TDemoShop shop;
    ASSERT_GT(shop.port(), 0);
    QTemporaryDir dir;
    // Temporary folders and an in-memory credential store keep this test away from real settings.
    // The configuration is declared before the window that receives its address, so it is
    // destroyed after it.
    TConfig config(QString(),
                   TConfigFolders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                                  dir.filePath(QStringLiteral("tmp"))},
                   std::make_shared<TMemoryCredentialStore>());
    config.SetKDuseMode(TKDUseMode::Kiosk);
    TMainNaviOptions options;
    options.startLanguageLoad = false;
    options.withWebSvcQueue = false;
    options.config = &config;
    // The window clears the browsers as the application sets it up.
    installWebEngineBrowser();
    TMainNavi window(options);

    // The customer's page left a cookie in the browser still open.
    TWebEngineBrowser engine;
    ASSERT_TRUE(loadAndWait(engine, shop.url(QStringLiteral("privacy.html"))));
    evaluate(engine, QStringLiteral("document.cookie = 'customer=ana; max-age=3600'"));
    // The cookie must be seen first, or its absence after the reset would prove nothing.
    ASSERT_TRUE(evaluate(engine, QStringLiteral("document.cookie")).contains(QStringLiteral("customer=ana")));

    window.orderCancelAndUserPrefReset();

    // The cookie store forgets in the background: the page sees it gone.
    EXPECT_TRUE(testsupport::waitFor(
        [&engine]() { return !evaluate(engine, QStringLiteral("document.cookie")).contains(QStringLiteral("customer=ana")); },
        30000));
    window.ForceClose();
    setBrowserEngineFactory({});
    setBrowserClearAll({});
}
