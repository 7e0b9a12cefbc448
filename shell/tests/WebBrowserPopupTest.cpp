// The web-browser popup base over the scripted engine: the loading state,
// the page-scan loop, the browser hidden under another popup, the button
// bar on a narrow window, the page-reading operations and the desktop's
// address opening.
#include "ShellFixture.h"

#include "foundation/core/AppException.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "platform/gui/ScaleLayer.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Loads a fixed local address and only counts the scans, so the base's timing can be checked
// without reading a page.
class TScanPopup : public TCtrlPopupWebBrowserBase {
public:
    using TCtrlPopupWebBrowserBase::TCtrlPopupWebBrowserBase;
    void startBrowser() override
    {
        // The base goes first, because WebBrowser() is dereferenced right after it.
        TCtrlPopupWebBrowserBase::startBrowser();
        if (WebBrowser()->Service() != nullptr)
            WebBrowser()->Service()->setUrl(QUrl(QStringLiteral("http://127.0.0.1/page.html")));
    }
    void browserPageScanDo() override
    {
        ++scans;
        // The time counts from clock.start(), so the list means something only in a test that has
        // started the clock.
        scanTimes << clock.elapsed();
    }
    int scans = 0;
    QList<qint64> scanTimes;
    QElapsedTimer clock;
};

class WebBrowserPopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Has to be installed before a popup starts its browser. withExtension is read when an
        // engine is made, not here, so a test can still switch it before open(). The fixture keeps
        // the engine as well, which lets fake() play its events.
        setBrowserEngineFactory([this]() -> IBrowserEnginePtr {
            engine = withExtension ? std::make_shared<TFakeBrowserEngine>() : std::make_shared<TFakeBrowserEngineBasic>();
            return engine;
        });
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        window = newWindow(options);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the factory is still in place. Both hooks are global and
        // would last into the next test, and the factory's lambda holds a pointer to this fixture.
        window->ForceClose();
        window.reset();
        setBrowserEngineFactory({});
        setBrowserClearAll({});
        ShellTest::TearDown();
    }

    // popupAdd() has started the browser by the time this returns, so tests use fake() straight
    // away.
    std::shared_ptr<TScanPopup> open()
    {
        auto popup = ctrlCreate<TScanPopup>(window.get(), child<QWidget>(window.get(), QStringLiteral("PanelPopUpWebBrowser")));
        window->popupAdd(popup);
        return popup;
    }
    // Null before an engine exists, so it is for use after open(). By default the engine is a
    // TFakeBrowserEngine, and the cast relies on that type deriving from the basic one.
    TFakeBrowserEngineBasic* fake() const { return dynamic_cast<TFakeBrowserEngineBasic*>(engine.get()); }
    QString status() const { return child<QLabel>(window.get(), QStringLiteral("lblPopUpWebBrowserStatus"))->text(); }

    std::unique_ptr<TMainNavi> window;
    IBrowserEnginePtr engine;
    bool withExtension = true;
};

} // namespace

TEST_F(WebBrowserPopupTest, TheStatusChangesOnlyWhenTheLastOfOverlappingLoadsEnds)
{
    auto popup = open();
    EXPECT_EQ(status(), QStringLiteral("..."));
    ASSERT_EQ(fake()->urls.size(), 1);
    QWidget* view = fake()->widget();
    EXPECT_EQ(view->parentWidget(), child<QWidget>(window.get(), QStringLiteral("layPopUpWebBrowserContent")));

    fake()->fireStarted();
    fake()->fireStarted();
    EXPECT_EQ(status(), QStringLiteral("Loading page..."));
    // Two starts were counted, so one load is still running and the text stays. The view is shown
    // and the scan timer runs already after this first finish; only the second one changes the
    // status.
    fake()->fireFinished();
    EXPECT_EQ(status(), QStringLiteral("Loading page..."));
    EXPECT_TRUE(view->isVisible());
    ASSERT_NE(popup->TimerPageScan(), nullptr);
    EXPECT_TRUE(popup->TimerPageScan()->isActive());
    fake()->fireFinished();
    EXPECT_EQ(status(), QStringLiteral("Page loaded, please follow statements..."));
    EXPECT_EQ(popup->LoadingCount(), 0);

    // A finish without a start keeps the count at 0.
    fake()->fireFinished();
    EXPECT_EQ(popup->LoadingCount(), 0);
    EXPECT_EQ(status(), QStringLiteral("Page loaded, please follow statements..."));

    // Closing frees the browser and its timer: no tick reaches the popup.
    QTest::mouseClick(child<QPushButton>(window.get(), QStringLiteral("btnPopUpWebBrowserCancel")), Qt::LeftButton);
    EXPECT_EQ(popup->WebBrowser(), nullptr);
    EXPECT_EQ(popup->TimerPageScan(), nullptr);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(WebBrowserPopupTest, AFailedLoadShowsTheErrorAndSchedulesNoScan)
{
    auto popup = open();
    fake()->fireStarted();
    fake()->fireFailed();
    EXPECT_EQ(status(), QStringLiteral("Page load error !"));
    EXPECT_EQ(popup->TimerPageScan(), nullptr);
    EXPECT_TRUE(popup->IsOpened());
    // Gives a timer started by mistake the time to fire; the null pointer alone wouldn't show a
    // scan scheduled some other way.
    QTest::qWait(150);
    EXPECT_EQ(popup->scans, 0);
}

TEST_F(WebBrowserPopupTest, APopupAboveHidesTheBrowserEvenWhenALoadFinishesMeanwhile)
{
    auto popup = open();
    QWidget* view = fake()->widget();
    fake()->fireFinished();
    EXPECT_TRUE(view->isVisible());
    window->ShowInfo(QStringLiteral("Over the page"));
    EXPECT_FALSE(view->isVisible());
    // A finished load normally shows the view, as above. With a popup over it the view has to stay
    // hidden until that popup is closed.
    fake()->fireStarted();
    fake()->fireFinished();
    EXPECT_FALSE(view->isVisible());
    window->popupClose(window->popupShownGet(0));
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_TRUE(view->isVisible());
}

TEST_F(WebBrowserPopupTest, TwoSchedulesWithinTheIntervalGiveOneScanAfterTheSecond)
{
    auto popup = open();
    popup->clock.start();
    popup->browserPageScanSchedule();
    // Shorter than the scan interval, so the first schedule is still pending when the second one
    // comes.
    QTest::qWait(60);
    const qint64 second = popup->clock.elapsed();
    popup->browserPageScanSchedule();
    QTest::qWait(300);
    ASSERT_EQ(popup->scans, 1);
    // The wait starts again with the second call: made at 60, it allows no scan before 155. A scan
    // still timed from the first call would come too early. The check asks for 95 to leave the
    // timer some slack.
    EXPECT_GE(popup->scanTimes[0], second + 95);
}

TEST_F(WebBrowserPopupTest, ThePageIsCentredBelowTheTopBarWithEvenMargins)
{
    auto popup = open();
    for (const QSize size : {QSize(1280, 800), QSize(414, 896), QSize(1920, 1080)}) {
        window->resize(size);
        // Events are handled before and after popupResize(), so that the layouts have settled when
        // the positions are read.
        QCoreApplication::processEvents();
        window->popupResize();
        QCoreApplication::processEvents();
        auto* box = child<QWidget>(window.get(), QStringLiteral("gbPopUpWebBrowser"));
        auto* bar = child<QWidget>(window.get(), QStringLiteral("TopToolBar"));
        // Mapped to window coordinates, as the page and the bar have different parents and could
        // not be compared otherwise.
        const QRect page(box->mapTo(window.get(), QPoint(0, 0)), box->size());
        const int barBottom = bar->mapTo(window.get(), QPoint(0, bar->height())).y();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_TRUE(window->rect().contains(page)) << at;
        EXPECT_GE(page.top(), barBottom) << at << ": the page covers the top bar";
        const int left = page.left();
        // QRect::right() is left + width - 1, hence the extra 1. A page 1200 wide at 40 in a
        // window of 1280 ends at 1239, and 1280 - 1239 - 1 gives 40 on this side too.
        const int right = window->width() - page.right() - 1;
        const int above = page.top() - barBottom;
        const int below = window->height() - page.bottom() - 1;
        // One pixel of difference is allowed, since an odd remainder can't be split evenly.
        EXPECT_LE(std::abs(left - right), 1) << at;
        EXPECT_LE(std::abs(above - below), 1) << at;
        EXPECT_GT(left, 0) << at;
        EXPECT_GT(above, 0) << at;
        // Big windows keep the page at its design size.
        EXPECT_LE(page.width(), 1200) << at;
        EXPECT_LE(page.height(), 780) << at;
    }
    window->popupClose(popup);
}

TEST_F(WebBrowserPopupTest, TheButtonBarShrinksOnANarrowWindow)
{
    window->resize(400, 900);
    auto popup = open();
    window->popupResize();
    EXPECT_DOUBLE_EQ(platform::appliedScale(child<QWidget>(window.get(), QStringLiteral("layPopUpWebBrowserBtn"))), 0.8);
    // A low window: the bar stays within a tenth of its height.
    window->resize(1000, 400);
    window->popupResize();
    // Read back from the window, which may not accept a height of 400. If it does, a tenth is 40
    // and the scale 40 / 57, about 0.70. From 570 upwards a tenth would no longer be less than the
    // bar's 57, and the case would test nothing.
    const double h = window->height();
    ASSERT_LT(h / 10, 57) << "the window must be lower than 570";
    EXPECT_NEAR(platform::appliedScale(child<QWidget>(window.get(), QStringLiteral("layPopUpWebBrowserBtn"))), (h / 10) / 57,
                1e-9);
}

TEST_F(WebBrowserPopupTest, PageReadingNeedsTheExtension)
{
    // With no engine at all the two reading calls return an empty text, while evaluating a script
    // raises.
    TCustomWebBrowser none(nullptr);
    EXPECT_EQ(none.GetHTMLSource(), QString());
    EXPECT_EQ(none.GetTagValue(QStringLiteral("a"), QStringLiteral("value")), QString());
    EXPECT_THROW(none.EvaluateJavaScriptGet(QStringLiteral("1")), EappBase);

    TCustomWebBrowser basic(std::make_shared<TFakeBrowserEngineBasic>());
    // Caught by hand and not with EXPECT_THROW, because the message has to name the method that
    // was called.
    try {
        basic.GetTagValue(QStringLiteral("a"), QStringLiteral("value"));
        FAIL() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCustomWebBrowser.GetTagValue : not supported"));
    }
    try {
        basic.GetHTMLSource();
        FAIL() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCustomWebBrowser.GetHTMLSource : not supported"));
    }

    auto scripted = std::make_shared<TFakeBrowserEngine>();
    // The key is the exact script the engine must be asked for, with the quotes of the id escaped.
    // Any other spelling would not match this entry.
    scripted->results.insert(QStringLiteral("document.getElementById(\"say \\\"hi\\\"\").value"), QStringLiteral("42"));
    TCustomWebBrowser ex(scripted);
    EXPECT_EQ(ex.GetTagValue(QStringLiteral("say \"hi\""), QStringLiteral("value")), QStringLiteral("42"));
    // The callback form hands back the caller's context.
    auto context = std::make_shared<int>(7);
    QString answer;
    TWebBrowserExContext got;
    ex.GetTagValue(QStringLiteral("say \"hi\""), QStringLiteral("value"), context,
                   [&](IBrowserEngine*, const QString& text, const TWebBrowserExContext& c) {
                       answer = text;
                       got = c;
                   });
    EXPECT_EQ(answer, QStringLiteral("42"));
    EXPECT_EQ(got, context);
    // The property name goes into the script without quotes, as ".value" shows above, so a name
    // that holds more than a plain property has to be refused.
    EXPECT_THROW(ex.GetTagValue(QStringLiteral("a"), QStringLiteral("value;alert(1)")), EappBase);
    // Quotes, backslash and newline are escaped, and the apostrophe stays as it is, since the
    // result stands in double quotes.
    EXPECT_EQ(browserJsQuote(QStringLiteral("a'b\"c\\\n")), QStringLiteral("\"a'b\\\"c\\\\\\n\""));
    ex.GetHTMLSource();
    EXPECT_EQ(scripted->scripts.last(), QStringLiteral("document.getElementsByTagName(\"html\")[0].outerHTML"));
    EXPECT_THROW(scripted->setUrl(QUrl(QStringLiteral("file:///etc/passwd"))), EappBase);
}

TEST_F(WebBrowserPopupTest, OpenUrlHandsFilesOverUnencodedAndAddressesAsTheyAre)
{
    // The scheme is recognised in capitals too, while the path keeps its case and its space.
    EXPECT_EQ(TSystemGeneric::desktopUrlFor(QStringLiteral("FILE:///Tmp/Price List.pdf")),
              QUrl::fromLocalFile(QStringLiteral("/Tmp/Price List.pdf")));
    // An address already encoded is not encoded twice.
    EXPECT_EQ(TSystemGeneric::desktopUrlFor(QStringLiteral("https://shop.example/a%20b?q=1&r=2")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://shop.example/a%20b?q=1&r=2"));
    QUrl opened;
    // Takes the address in place of the desktop and reports success. It writes to a local
    // variable, so it is removed again before the test ends.
    TSystemGeneric::setOpenHook([&](const QUrl& url) {
        opened = url;
        return true;
    });
    TSystemGeneric::openUrl(QStringLiteral("file:///tmp/x.pdf"));
    TSystemGeneric::setOpenHook({});
    EXPECT_EQ(opened, QUrl::fromLocalFile(QStringLiteral("/tmp/x.pdf")));
}

TEST_F(WebBrowserPopupTest, ClearCacheReachesTheEnginesAndNeverRaises)
{
    int clears = 0;
    setBrowserClearAll([&]() { ++clears; });
    TCtrlPopupWebBrowserBase::ClearCacheNoThrow();
    EXPECT_EQ(clears, 1);
    // Replaces the counting function with one that throws: the call has to return normally and
    // leave a line in the trace.
    setBrowserClearAll([]() { throw EappBase(QStringLiteral("broken")); });
    TCtrlPopupWebBrowserBase::ClearCacheNoThrow();
    EXPECT_TRUE(traced().contains(QStringLiteral("TCtrlPopupWebBrowserBase.ClearCache")));
}
