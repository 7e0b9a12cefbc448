/*
 * Checks what passes between the main window and its folder root: pictures, scraps, placeholder
 * images, device polling and the hiding of media at start-up. A factory in the options gives the
 * window the fixture's fake root, so a test can compare what the window returns with what the root
 * recorded. The device watch is called by hand, which makes the number of polls exact. One test
 * leaves the factory out and expects null answers.
 */
#include "FakeRoot.h"
#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "order/images/OrderImageBase.h"

#include <QDateTime>
#include <QImage>

namespace {

struct TDevicesObserver : IMainObserver {
    int seen = 0;
    void OnObservedEventRaised(TMainObservedEvent, const TMainEventParam&) override { ++seen; }
};

class MainNaviRootTest : public ShellTest {
protected:
    std::unique_ptr<TMainNavi> newRootWindow()
    {
        TMainNaviOptions options;
        options.withWebSvcQueue = false;
        options.startLanguageLoad = false;
        options.folderRootFactory = [this](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            fFactoryFrame = frame;
            fCopyQueue = copyQueue;
            // Window and fixture share this one root, so a test can change it while the window is
            // running.
            return fRoot;
        };
        return newWindow(options);
    }
    std::shared_ptr<TFakeRoot> fRoot = std::make_shared<TFakeRoot>();
    // Set by the factory while the window is made and null before that; the tests only compare it.
    IMainFrame* fFactoryFrame = nullptr;
    TThreadTaskQueueBase* fCopyQueue = nullptr;
};

} // namespace

TEST_F(MainNaviRootTest, TheWindowAnswersPicturesThroughItsRoot)
{
    auto window = newRootWindow();
    EXPECT_EQ(fFactoryFrame, static_cast<IMainFrame*>(window.get()));
    EXPECT_NE(fCopyQueue, nullptr);
    EXPECT_EQ(window->FileSystemFolderRoot(), fRoot);
    EXPECT_FALSE(fRoot->startupHidden);

    // The reloaded picture comes as a raw pointer that the caller owns.
    std::unique_ptr<TOrderImageBase> image(window->OrderImageReload(QStringLiteral("demo:/a.jpg"), {}, {}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageID(), QStringLiteral("demo:/a.jpg"));
    EXPECT_EQ(fRoot->reloaded, QStringList{QStringLiteral("demo:/a.jpg")});
    // Compared by address: these two pictures stay members of the root and must not be deleted
    // here.
    EXPECT_EQ(window->GetImgNotFound(), &fRoot->notFound);
    EXPECT_EQ(window->GetImgTooBig(), &fRoot->tooBig);

    // Starts as false, so the true below can only come from the call.
    bool owned = false;
    std::unique_ptr<TOrderImageBase> scrap(window->ScrapImageLoad(QStringLiteral("star"), owned));
    EXPECT_TRUE(owned);
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->GetImageID(), QStringLiteral("scrap:/star"));
}

TEST_F(MainNaviRootTest, TheDeviceWatchPollsTheRootAndReportsAChangedMedium)
{
    auto window = newRootWindow();
    auto observer = std::make_shared<TDevicesObserver>();
    window->EventObserverRegister(observer, moe_devices);
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(fRoot->refreshes, 1);
    EXPECT_EQ(observer->seen, 1);
    // Each tick polls the root, but an unchanged medium is not reported: refreshes goes to 2 while
    // seen stays at 1.
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(fRoot->refreshes, 2);
    EXPECT_EQ(observer->seen, 1);
    fRoot->changed = true;
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(observer->seen, 2);
    window->EventObserverUnregister(observer, moe_devices);
}

TEST_F(MainNaviRootTest, AWindowWithoutRootAnswersWithNothing)
{
    // No folderRootFactory is set, so the window has no root to ask.
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.startLanguageLoad = false;
    auto window = newWindow(options);
    EXPECT_EQ(window->FileSystemFolderRoot(), nullptr);
    EXPECT_EQ(window->OrderImageReload(QStringLiteral("demo:/a.jpg"), {}, {}), nullptr);
    EXPECT_EQ(window->GetImgNotFound(), nullptr);
}

TEST_F(MainNaviRootTest, AKioskHidesTheMediaPresentAtStartUp)
{
    TConfig& config = TConfig::Instance();
    const TKDUseMode saved = config.KDuseMode();
    // Set before the window is made, because the hiding happens during its construction.
    config.SetKDuseMode(TKDUseMode::Kiosk);
    auto window = newRootWindow();
    // The settings object is shared by the whole process, so the old mode is put back before the
    // check, whatever its result.
    config.SetKDuseMode(saved);
    EXPECT_TRUE(fRoot->startupHidden);
}
