#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "interfaces/fs/DriveList.h"
#include "order/images/OrderImageBase.h"
#include "shell/popups/CtrlPopupHiddenBck.h"

#include <QComboBox>
#include <QDateTime>
#include <QImage>

namespace {

class TNamedImage : public TOrderImageBase {
public:
    explicit TNamedImage(QString id) : fId(std::move(id)) {}
    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage&, int, int, TOrderBitmapMode) override {}
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return {1, 1}; }
    QString fId;
};

// A root that records what the window asks of it; refreshNow reports a
// change when told to. As a drives root it lists the media it is given.
class TFakeRoot : public IKDfsRoot, public IKDfsDrivesListing {
public:
    std::shared_ptr<TFakeRoot> drives;
    std::vector<TDriveInfo> media;
    int ticks = 0;
    std::vector<TDriveInfo> DrivesListing() override { return media; }
    QStringList reloaded;
    int refreshes = 0;
    bool changed = false;
    bool startupHidden = false;
    TNamedImage notFound{QStringLiteral("broken")};
    TNamedImage tooBig{QStringLiteral("too big")};

    TOrderImagePtr OrderImageReload(const QString& id, const QString&, const QString&) override
    {
        reloaded << id;
        return std::make_unique<TNamedImage>(id);
    }
    TOrderImagePtr ScrapImageLoad(TPrintOrder*, const QString& name, bool& created, TOrderImageBase*& existing) override
    {
        created = true;
        existing = nullptr;
        return std::make_unique<TNamedImage>(QStringLiteral("scrap:/") + name);
    }
    TOrderImageBase* ImageNotFound() override { return &notFound; }
    TOrderImageBase* ImageTooBig() override { return &tooBig; }
    TOrderImageBase* FrontPrintImgWithoutDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDateTime() override { return nullptr; }
    IKDfsFolderPtr DrivesRoot() override { return drives; }
    IKDfsFolderPtr DrivesAlt() override { return nullptr; }
    bool DrivesRootAvailable() override { return drives != nullptr; }
    bool DrivesAltAvailable() override { return false; }
    QString ImageCachePath() override { return {}; }
    bool FolderLumadexAvailable() override { return false; }
    bool FolderDemoAvailable() override { return false; }
    IKDfsFolderPtr FolderLumadex() override { return nullptr; }
    IKDfsFolderPtr FolderDemo() override { return nullptr; }
    void MarkStartupDrivesAsHidden() override { startupHidden = true; }
    void MarkStartupDrivesAsShown() override { startupHidden = false; }
    bool IsReadyToUse() override { return true; }
    QString OSpathToVpath(const QString&) override { return {}; }
    TOrderImagePtr ExternFile(const QString&) override { return nullptr; }

    QString folderId() override { return {}; }
    QString folderSubId() override { return {}; }
    QString folderLabel() override { return {}; }
    QString fmxStyle() override { return {}; }
    int fmxIconIndex() override { return 0; }
    bool autoRefresh() override { return true; }
    bool refreshNow() override
    {
        ++refreshes;
        if (changed)
            ++ticks;
        return std::exchange(changed, false);
    }
    int refreshTick() override { return ticks; }
    bool IsVisible() override { return true; }
    bool HasImagesInSubFolders() override { return false; }
    bool IsGhostNode() override { return false; }
    void SetGhostNode(bool) override {}
    bool hasFolders() override { return false; }
    std::shared_ptr<IKDfsFolderEnum> Folders() override { return nullptr; }
    IKDfsFolderPtr FolderFind(const QString&) override { return nullptr; }
    IKDfsFolderPtr FolderGet(const QString& path) override { throw ENotFound(path); }
    IKDfsFolderPtr FolderByIndice(int, TKDfsCookie&) override { return nullptr; }
    void FolderByIndiceFreeData(TKDfsCookie&) override {}
    std::shared_ptr<IKDfsImageEnum> Images() override { return nullptr; }
    TOrderImagePtr ImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr ImageGet(const QString& path) override { throw ENotFound(path); }
    IMainFrame* mainFrame() override { return nullptr; }
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
    void SessionClear() override {}
};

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
            return fRoot;
        };
        return newWindow(options);
    }
    std::shared_ptr<TFakeRoot> fRoot = std::make_shared<TFakeRoot>();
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

    std::unique_ptr<TOrderImageBase> image(window->OrderImageReload(QStringLiteral("demo:/a.jpg"), {}, {}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageID(), QStringLiteral("demo:/a.jpg"));
    EXPECT_EQ(fRoot->reloaded, QStringList{QStringLiteral("demo:/a.jpg")});
    EXPECT_EQ(window->GetImgNotFound(), &fRoot->notFound);
    EXPECT_EQ(window->GetImgTooBig(), &fRoot->tooBig);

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
    config.SetKDuseMode(TKDUseMode::Kiosk);
    auto window = newRootWindow();
    config.SetKDuseMode(saved);
    EXPECT_TRUE(fRoot->startupHidden);
}

TEST_F(MainNaviRootTest, TheSupportPopupOffersTheWritableMediaOfTheDrivesRootAndItsPollLosesNoDeviceEvent)
{
    auto drives = std::make_shared<TFakeRoot>();
    drives->media = {TDriveInfo{QStringLiteral("STICK"), QStringLiteral("/media/u/STICK/")},
                     TDriveInfo{QStringLiteral("DVD"), QStringLiteral("/media/u/DVD"), false}};
    fRoot->drives = drives;
    auto window = newRootWindow();
    window->show();
    auto observer = std::make_shared<TDevicesObserver>();
    window->EventObserverRegister(observer, moe_devices);
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(observer->seen, 1);

    window->PopUpHiddenBckOpen();
    auto popup = std::dynamic_pointer_cast<TCtrlPopupHiddenBck>(window->popupShownGet(0));
    ASSERT_TRUE(popup);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("cbPopUpHiddenBckSelectDrive"));
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("STICK"));
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("/media/u/STICK"));

    // A card comes and the popup's poll finds it first: the window still
    // announces it on its next device watch.
    drives->media.push_back(TDriveInfo{QStringLiteral("CARD"), QStringLiteral("/media/u/CARD")});
    drives->changed = true;
    popup->TimerOnTimer();
    EXPECT_EQ(combo->count(), 2);
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(observer->seen, 2);
    window->TimerDeviceWatchTimer();
    EXPECT_EQ(observer->seen, 2);
    popup->Close();
    window->EventObserverUnregister(observer, moe_devices);
}
