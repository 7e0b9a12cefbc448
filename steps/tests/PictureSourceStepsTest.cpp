// The picture-source steps and the media guidance screens in the real main
// window of the kiosk design, driven as a customer would: the source tiles
// the installation and the shop allow, a USB stick (a fake mount table)
// that moves the USB screen on with its pictures, a picture dropped into
// the Bluetooth reception folder that moves the Bluetooth screen on, the
// demo pictures, the phone step's pages and the screens' own behaviour.
#include "InfoPopupFixture.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Photographe2.h"
#include "order/images/OrderImageBase.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/bluetooth/BluetoothService.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "foundation/image/PictureFormats.h"
#include "sources/media/DrivesRoot.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/media/CtrlMediaGuidance.h"
#include "steps/media/CtrlTileChoiceSourceMedia.h"
#include "steps/media/ScaledLayout.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "testsupport/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <mutex>

namespace {

// Stands in for the system's mount table. The fixture and the drives root share one instance, so a
// test plugs a stick in by setting fEntries and pulls it out by clearing them; the window takes
// note at its next device tick.
class TTestMounts : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};

// The window with what the social-network rule reads.
class TSourceNavi : public TInfoNavi {
public:
    using TInfoNavi::TInfoNavi;
    // The overrides read plain members at each call, so a test can change a condition while the
    // window is open and ask the rule again.
    KDConnectionModeValue KDConnectionMode() override { return mode; }
    bool IsOnline() override { return online; }
    bool isQDRfeatureOk(const QString& name) override { return name != QLatin1String("Facebook") || socialFeature; }
    // The values as the tests use them: 10 desktop online, 11 desktop offline, 20 kiosk online, 21
    // kiosk with local order folders, 22 kiosk offline. The start values of the three members let
    // the social network through.
    KDConnectionModeValue mode = 20;
    bool online = true;
    bool socialFeature = true;
};

// A picture list: the ids of the pictures it was fed.
class TFedList : public IDataSourceImgTarget {
public:
    void ImageFeedStart() override {}
    // A reset means the feed starts over, so the ids go; otherwise pictures fed again would be
    // counted twice. The grouping has no bearing on ids.
    void ImageFeedReset(TPhotoSourceGroupBy) override
    {
        // The lock guards fIds between the feeding calls and ids(), which the test calls while a
        // feed may still be running.
        std::scoped_lock lock(fLock);
        fIds.clear();
    }
    std::shared_ptr<TKDguiVarSizeItemBase> ImageFeed(const IDataSourceImgRepositoryPtr&, TOrderImageBase* img) override
    {
        std::scoped_lock lock(fLock);
        if (img != nullptr)
            fIds << img->GetImageID();
        // No list item is made for the picture; the id is all this list keeps.
        return nullptr;
    }
    void ImageFeedEnd() override {}
    // Returns a sorted copy, so a caller does not depend on the order in which pictures were fed
    // and holds nothing that a later feed could change.
    QStringList ids()
    {
        std::scoped_lock lock(fLock);
        QStringList copy = fIds;
        copy.sort();
        return copy;
    }

private:
    std::mutex fLock;
    QStringList fIds;
};

// Drives the real window with a fake mount table. SetUp registers the steps, then the test writes
// its settings and pictures, calls openKiosk(), and goes on with startPrints(), tap() and isOn().
// Media come and go through mounts followed by deviceTick(); fedIds() tells which pictures reached
// a list.
class PictureSourceStepsTest : public InfoPopupTest {
protected:
    void SetUp() override
    {
        InfoPopupTest::SetUp();
        // The step classes have to be registered before openKiosk(), which looks its home step up
        // by name.
        StepsWorkflowDataRegister();
        StepsScreensRegister();
        // The print road's first choice needs a catalogue this window has
        // not: the empty step stands in for it.
        for (const TWorkflowStepClass& cls : emptyWorkflowStepClasses())
            if (workflowStepShortName(cls.meta) == QLatin1String("TCtrlProductSizePrint"))
                TWorkflowStepClasses::Register(cls);
        // A new, empty table for each test. It must exist before openKiosk(), whose folder root
        // factory hands it on to the drives root.
        mounts = std::make_shared<TTestMounts>();
    }
    void TearDown() override
    {
        // The data source is reached through the window, so the list is taken off while the window
        // still stands. A test that never called fedIds(), or has closed its window, has nothing
        // to take off.
        if (fedList && window)
            if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(window.get()))
                source->unregisterControlToFeed(fedList);
        InfoPopupTest::TearDown();
        // Comes last, after the base's own teardown, and undoes the registrations of SetUp so that
        // they do not reach the next test.
        TWorkflowStepClasses::Reset();
    }

    // The kiosk window with its picture file system over the test's mount
    // table, its picture data source and the Bluetooth reception the
    // settings ask for.
    void openKiosk(TKDUseMode mode = TKDUseMode::Kiosk, QSize size = QSize(1280, 800))
    {
        // The mode is written before the window is built, because the window gets its settings
        // from this same config.
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        // Neither the language load nor the web service queue is started: the tests here need
        // neither, and both would bring in work of their own.
        options.startLanguageLoad = false;
        options.withWebSvcQueue = false;
        // A bare pointer: config stays with the fixture and has to outlive the window.
        options.config = config.get();
        options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
            return std::make_unique<TImageExeResource>(frame, name, extension);
        };
        const QString cache = fDir.filePath(QStringLiteral("ImagesCache"));
        // The cache path is captured by value because the lambda is stored in the options, while
        // drives is a member and so reached through this. The folder root is built over the very
        // drives root kept here.
        options.folderRootFactory = [this, cache](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            drives = TKDfsDrivesRoot::Create(frame, cache, mounts, copyQueue);
            return TKDfsFolderRoot::Create(frame, cache, drives, copyQueue);
        };
        options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            return std::make_shared<TWorkflowDataSource>(frame);
        };
        // The service is made from the settings, so a test sets the Bluetooth mode, name and PIN
        // before it calls openKiosk(). The extension list is that of the picture formats the
        // program supports.
        options.bluetoothServiceFactory = [](TConfig& cfg, IBluetoothObexNotif* notif) -> IBluetoothServicePtr {
            return TBluetoothServiceBase::CreateFromSettings(cfg, TPictureFormats::SupportedExtList(), notif);
        };
        auto navi = std::make_unique<TSourceNavi>(options);
        navi->order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(navi.get()));
        navi->shop.SetAccountStatus(PhotographerStatus::enabled);
        navi->mandatory = false;
        navi->resize(size);
        navi->show();
        // The bare pointer is taken before the move, which leaves navi empty. The window member is
        // the owner, so source is good only as long as that window lives.
        source = navi.get();
        window = std::move(navi);
        // Prints is made visible before the home step opens, since startPrints() needs its tile
        // there.
        window->setProductVisibility(pvt_print, pvm_visible);
        window->goWorkflowStep(step("TCtrlTileChoiceHomeProducts"), false);
        settle();
    }

    // The cast is unchecked and holds because openKiosk() puts a TSourceNavi into window; it is
    // not for a window made in another way.
    TSourceNavi* navi() const { return static_cast<TSourceNavi*>(window.get()); }
    std::shared_ptr<TWorkflowDataSource> dataSource()
    {
        // Gives null when the window's source is of another class. The tests use the result
        // directly, so call it only after openKiosk().
        return std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(window.get()));
    }
    static TWorkflowStep step(const char* name) { return TWorkflowStepClasses::Step(QLatin1String(name)); }
    // Settles first, so that a step change still under way is finished before the steps are
    // compared.
    bool isOn(const char* name)
    {
        settle();
        return window->WorkflowStep() == step(name);
    }

    // Home, the Prints tile: the kiosk's first step asks for the source.
    void startPrints()
    {
        tap(window->findChild<QWidget*>(QStringLiteral("ButtonHomePrints")));
        ASSERT_TRUE(isOn("TCtrlTileChoiceSourceMedia"));
    }

    // QTest sends the click straight to the widget, so without the visibility check a hidden
    // button would pass as tapped. A failed ASSERT leaves only this helper, not the test that
    // called it; the tests therefore check the step they expect afterwards.
    void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << qPrintable(widget->objectName());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // An unknown name makes findChild return null, which the other overload reports as a failure.
    void tap(const char* name) { tap(window->findChild<QWidget*>(QLatin1String(name))); }

    QStringList shownTiles()
    {
        QStringList names;
        // The names come in the order of the widget tree, so the expected lists check the tiles'
        // order as well as their presence. Hidden tiles stay in the tree and are left out here.
        for (auto* tile : window->findChildren<TTileButton*>())
            if (tile->isVisible())
                names << tile->objectName();
        return names;
    }

    // A picture file of 200 x 150 pixels.
    static void writePicture(const QString& path)
    {
        // Creates the folders on the way, so a name such as DCIM/IMG_0001.JPG can be given as it
        // is.
        QDir().mkpath(QFileInfo(path).path());
        QImage img(200, 150, QImage::Format_RGB32);
        img.fill(QColor(80, 140, 200));
        ASSERT_TRUE(img.save(path, "JPG"));
    }

    // A USB stick holding pictures at its root.
    TMountEntry stick(const QStringList& pictures)
    {
        TMountEntry e;
        e.rootPath = fDir.filePath(QStringLiteral("media/STICK"));
        e.device = QStringLiteral("/dev/sdz1");
        e.fsType = QStringLiteral("vfat");
        e.label = QStringLiteral("STICK");
        // The identity is the same at each call, so a stick pulled out and put in again comes back
        // as the same medium.
        e.uuid = QStringLiteral("51C4");
        e.removable = true;
        // The files are written before the entry is returned, so by the time a test puts the entry
        // into the mount table its pictures are there to be found.
        for (const QString& name : pictures)
            writePicture(e.rootPath + QLatin1Char('/') + name);
        // Without pictures the loop creates no folder; this still gives the entry a root that
        // exists.
        QDir().mkpath(e.rootPath);
        return e;
    }

    // One tick of the window's device watch (as its timer does).
    void deviceTick()
    {
        // Calling the handler directly spares the test the wait for the timer and fixes the moment
        // at which a change of media is seen.
        window->TimerDeviceWatchTimer();
        settle();
    }

    // The pictures a list registered now is fed.
    QStringList fedIds(int expected)
    {
        // The list is made and registered at the first call only; later calls in the same test
        // read the same list.
        if (!fedList) {
            fedList = std::make_shared<TFedList>();
            dataSource()->registerControlToFeed(fedList);
        }
        // Waits for at least the expected number, for ten seconds at most, and then returns what
        // has come. The callers check the size themselves, so too few pictures, or extra ones
        // already fed, show up there.
        testsupport::waitFor(
            [&]() {
                settle();
                return fedList->ids().size() >= expected;
            },
            10000);
        return fedList->ids();
    }

    std::shared_ptr<TTestMounts> mounts;
    std::shared_ptr<TKDfsDrivesRoot> drives;
    std::shared_ptr<TFedList> fedList;
    TSourceNavi* source = nullptr;
};

} // namespace

TEST_F(PictureSourceStepsTest, SourceTilesFollowWhatTheInstallationAndTheShopAllow)
{
    // Demo pictures, the photographer's gallery (kiosk only) and Bluetooth.
    writePicture(config->CalcDemoImagePath() + QStringLiteral("/beach.jpg"));
    writePicture(config->CalcLumadexPath() + QStringLiteral("/Studio/portrait.jpg"));
    // Bluetooth is set up before the window opens, because its service is made from these
    // settings.
    config->SetBluetoothMode(TBluetoothMode::BluetoothExtern);
    config->SetBluetoothDeviceId(QStringLiteral("Kiosk-7"));
    openKiosk();
    // The shop belongs to the window, so its values can only be set once that is open, and they
    // must be in place before the source step shows its tiles.
    navi()->shop.SetFacebookAppID(QStringLiteral("4711"));
    navi()->shop.SetFacebookAppSecret(QStringLiteral("s3cret"));
    startPrints();
    EXPECT_EQ(shownTiles(), QStringList({"ButtonSourceMediaPhone", "ButtonSourceMediaUSB", "ButtonSourceMediaCameraCard",
                                         "ButtonSourceMediaDisc", "ButtonSourceMediaBluetooth",
                                         "ButtonSourceMediaLumadex", "ButtonSourceMediaDemoImages",
                                         "ButtonSourceMediaFacebook"}));
    auto* title = window->findChild<QLabel*>(QStringLiteral("PageTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Insert your media, or choose a source"));

    // The social-network rule, each condition alone.
    auto sourceStep = std::dynamic_pointer_cast<TCtrlTileChoiceSourceMedia>(window->ActiveStep());
    ASSERT_TRUE(sourceStep);
    // Each row changes one condition from a state in which the tile is offered. The first changes
    // nothing and proves that state; an app id with a leading exclamation mark counts as switched
    // off.
    const struct {
        const char* what;
        std::function<void()> change;
        bool offered;
    } cases[] = {
        {"kiosk online", [] {}, true},
        {"desktop online", [&] { navi()->mode = 10; }, true},
        {"kiosk with local order folders", [&] { navi()->mode = 21; }, true},
        {"desktop offline", [&] { navi()->mode = 11; }, false},
        {"kiosk offline", [&] { navi()->mode = 22; }, false},
        {"switched off in the settings", [&] { config->SetFacebookDisabled(true); }, false},
        {"not online", [&] { navi()->online = false; }, false},
        {"app id switched off by the shop", [&] { navi()->shop.SetFacebookAppID(QStringLiteral("!4711")); }, false},
        {"no app id", [&] { navi()->shop.SetFacebookAppID(QString()); }, false},
        {"no app secret", [&] { navi()->shop.SetFacebookAppSecret(QString()); }, false},
        {"feature off", [&] { navi()->socialFeature = false; }, false},
    };
    // The full starting state is restored before each change. Otherwise the first refusing row
    // would keep the later ones refused, and they would pass without testing their own condition.
    for (const auto& c : cases) {
        navi()->mode = 20;
        navi()->online = true;
        navi()->socialFeature = true;
        config->SetFacebookDisabled(false);
        navi()->shop.SetFacebookAppID(QStringLiteral("4711"));
        navi()->shop.SetFacebookAppSecret(QStringLiteral("s3cret"));
        c.change();
        // Asks the rule itself instead of reading the tiles, so the step need not be opened again
        // for each row.
        EXPECT_EQ(sourceStep->facebookOk(), c.offered) << c.what;
    }
}

TEST_F(PictureSourceStepsTest, WithoutDemoGalleryBluetoothOrSocialNetworkOnlyTheMediaRemain)
{
    config->SetBluetoothMode(TBluetoothMode::BluetoothDisabled);
    openKiosk();
    // Mode 22 is the offline kiosk, which takes the social-network tile away; it is set before the
    // step opens and its tiles are chosen.
    navi()->mode = 22;
    startPrints();
    EXPECT_EQ(shownTiles(), QStringList({"ButtonSourceMediaPhone", "ButtonSourceMediaUSB", "ButtonSourceMediaCameraCard",
                                         "ButtonSourceMediaDisc"}));
    // Opening the step chooses no source; that is left to a tile or a medium.
    EXPECT_EQ(dataSource()->getPhotoSourceChoice(), TPhotoSourceChoice::psc_none);
}

TEST_F(PictureSourceStepsTest, AUsbStickWithPicturesMovesTheUsbScreenOnWithItsPictures)
{
    openKiosk();
    startPrints();
    tap("ButtonSourceMediaUSB");
    ASSERT_TRUE(isOn("TCtrlMediaGuidanceUsb"));
    // The tap on the tile records the choice, before there is any medium.
    EXPECT_EQ(dataSource()->getPhotoSourceChoice(), TPhotoSourceChoice::psc_usb);
    auto* title = window->findChild<QLabel*>(QStringLiteral("TextMediaGuidanceTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Please connect your USB device"));

    // The button alone changes nothing, nor does a tick without a medium.
    tap("ButtonUsbConnected");
    deviceTick();
    EXPECT_TRUE(isOn("TCtrlMediaGuidanceUsb"));

    // Both pictures lie in a folder below the stick's root, so the listing has to go down into
    // folders to find them.
    mounts->fEntries = {stick({QStringLiteral("DCIM/IMG_0001.JPG"), QStringLiteral("DCIM/IMG_0002.JPG")})};
    deviceTick();
    ASSERT_TRUE(isOn("TCtrlProductSizePrint")) << "the screen moves on to the print road's next step";

    // The picture lists of the selection are fed the stick's pictures.
    const QStringList ids = fedIds(2);
    ASSERT_EQ(ids.size(), 2);
    for (const QString& id : ids)
        EXPECT_TRUE(id.startsWith(QStringLiteral("media-")) && id.contains(QStringLiteral("IMG_000"))) << qPrintable(id);
}

TEST_F(PictureSourceStepsTest, APictureReceivedOverBluetoothMovesTheBluetoothScreenOn)
{
    // Name and PIN are both set, so both must appear on the screen; the status line test covers
    // the case without a PIN.
    config->SetBluetoothMode(TBluetoothMode::BluetoothExtern);
    config->SetBluetoothDeviceId(QStringLiteral("Kiosk-7"));
    config->SetBluetoothDevicePwd(QStringLiteral("0000"));
    const QString reception = config->CalcBluetoothPath();
    // The folder is made before the window opens, so it is there when the Bluetooth service
    // starts.
    QDir().mkpath(reception);
    openKiosk();
    startPrints();
    tap("ButtonSourceMediaBluetooth");
    // Coming from the source tiles, nobody has asked for the kind of phone, so this is the screen
    // for an unknown one, and the note for iPhone owners is shown with it.
    ASSERT_TRUE(isOn("TCtrlMediaGuidanceBluetoothPhoneUnknown"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("TextBluetoothNamePU"))->text(), QStringLiteral("Kiosk-7"));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("TextBluetoothPinPU"))->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("TextBluetoothPinPU"))->text(), QStringLiteral("0000"));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("TextBluetoothIphoneNotePU"))->isVisible());

    // A file that appears in the reception folder stands for a finished transfer, so the test
    // needs no adapter and no phone.
    writePicture(reception + QStringLiteral("/received.jpg"));
    // No device tick is given here: the reception has to notice the file by itself, hence the wait
    // of up to 15 seconds.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() {
            settle();
            return window->WorkflowStep() == step("TCtrlProductSizePrint");
        },
        15000));
    EXPECT_EQ(dataSource()->getPhotoSourceChoice(), TPhotoSourceChoice::psc_bluetooth);
    const QStringList ids = fedIds(1);
    ASSERT_EQ(ids.size(), 1);
    // The start of the id tells the source: bt: for Bluetooth, media- for a stick, demo: for the
    // demo folder.
    EXPECT_TRUE(ids.first().startsWith(QStringLiteral("bt:"))) << qPrintable(ids.first());
}

TEST_F(PictureSourceStepsTest, TheDemoPicturesTileListsTheDemoFolder)
{
    // One of the three lies in a subfolder, so a count of three shows that the listing takes in
    // folders below the demo folder.
    for (const char* name : {"beach.jpg", "harbour.jpg", "Hills/valley.jpg"})
        writePicture(config->CalcDemoImagePath() + QLatin1Char('/') + QLatin1String(name));
    openKiosk();
    startPrints();
    tap("ButtonSourceMediaDemoImages");
    ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    EXPECT_EQ(dataSource()->getPhotoSourceChoice(), TPhotoSourceChoice::psc_demo);
    const QStringList ids = fedIds(3);
    ASSERT_EQ(ids.size(), 3);
    for (const QString& id : ids)
        EXPECT_TRUE(id.startsWith(QStringLiteral("demo:"))) << qPrintable(id);
}

// A medium already in the reader shows "Use Loaded Photos" (once its
// pictures are listed), which goes on; the bar goes with the last medium.
TEST_F(PictureSourceStepsTest, AMediumAlreadyPresentOffersItsLoadedPhotosUntilItGoes)
{
    // (A medium already in at the kiosk's start is the staff's: hidden.)
    openKiosk();
    // The stick goes in while the home step is showing, after the window has opened and before the
    // source step does.
    mounts->fEntries = {stick({QStringLiteral("IMG_0100.JPG")})};
    deviceTick();
    window->popupCloseAll(); // the reminder of a medium left in the reader
    startPrints();
    auto* bar = window->findChild<QWidget*>(QStringLiteral("LayoutSourceMediaBottom"));
    ASSERT_NE(bar, nullptr);
    // The bar depends on the listing of the pictures, which may take a while after the tick, so it
    // is waited for and not checked at once.
    ASSERT_TRUE(testsupport::waitFor(
        [&]() {
            settle();
            return bar->isVisible();
        },
        10000));
    EXPECT_TRUE(isOn("TCtrlTileChoiceSourceMedia")) << "a medium present before is no new medium";
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("ButtonSourceMediaSkip"))->text(),
              QStringLiteral("Use Loaded Photos"));

    mounts->fEntries.clear();
    deviceTick();
    EXPECT_FALSE(bar->isVisible());

    // A new medium while the step is open moves on without a tap.
    mounts->fEntries = {stick({QStringLiteral("IMG_0100.JPG")})};
    // The same stick as before, but this time it arrives while the source step is open, and that
    // is what moves the step on.
    deviceTick();
    EXPECT_TRUE(isOn("TCtrlProductSizePrint"));
    window->goWorkflowPrevious(false);
    ASSERT_TRUE(isOn("TCtrlTileChoiceSourceMedia"));
    // The bar is looked up again after leaving and coming back, since the step's widgets may have
    // been built anew and the old pointer would then lead nowhere.
    bar = window->findChild<QWidget*>(QStringLiteral("LayoutSourceMediaBottom"));
    ASSERT_TRUE(testsupport::waitFor(
        [&]() {
            settle();
            return bar != nullptr && bar->isVisible();
        },
        10000));
    tap("ButtonSourceMediaSkip");
    EXPECT_TRUE(isOn("TCtrlProductSizePrint"));
}

TEST_F(PictureSourceStepsTest, ThePhoneStepAsksTheKindThenOffersCableOrBluetooth)
{
    for (const bool bluetooth : {true, false}) {
        SCOPED_TRACE(bluetooth ? "Bluetooth on" : "Bluetooth off");
        // Set before openKiosk() in each round, because the service is made from the settings when
        // the window is built.
        config->SetBluetoothMode(bluetooth ? TBluetoothMode::BluetoothExtern : TBluetoothMode::BluetoothDisabled);
        config->SetBluetoothDeviceId(QStringLiteral("Kiosk-7"));
        openKiosk();
        startPrints();
        tap("ButtonSourceMediaPhone");
        ASSERT_TRUE(isOn("TCtrlTileChoiceSourcePhone"));
        const QStringList phones{"ButtonSourcePhoneIphone", "ButtonSourcePhoneAndroid", "ButtonSourcePhoneWindows"};
        EXPECT_EQ(shownTiles(), phones);
        tap("ButtonSourcePhoneAndroid");
        // Choosing the phone changes the page within the step, not the step itself, so only the
        // tiles differ.
        EXPECT_TRUE(isOn("TCtrlTileChoiceSourcePhone"));
        EXPECT_EQ(shownTiles(), bluetooth ? QStringList({"ButtonSourcePhoneUsb", "ButtonSourcePhoneBluetooth"})
                                          : QStringList({"ButtonSourcePhoneUsb"}));
        EXPECT_EQ(dataSource()->getPhotoSourcePhone(), TPhotoSourcePhone::psp_android);

        // Back from a page shows the phones again; back from them leaves.
        window->ActionPreviousStepExecute();
        settle();
        EXPECT_TRUE(isOn("TCtrlTileChoiceSourcePhone"));
        EXPECT_EQ(shownTiles(), phones);
        window->ActionPreviousStepExecute();
        EXPECT_TRUE(isOn("TCtrlTileChoiceSourceMedia"));
        // Closes this round's window so that the next round opens one with the other Bluetooth
        // setting.
        closeWindow();
    }
}

// The phone-by-cable screen follows the phone's kind; the iPhone has no
// page of its own.
TEST_F(PictureSourceStepsTest, TheCableScreenShowsTheInstructionsOfThePhonesKind)
{
    openKiosk();
    // Windows phones share the Android layout but not its subtitle or its explanation, so those
    // two are listed as hidden there.
    const struct {
        const char* tile;
        TPhotoSourcePhone phone;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"ButtonSourcePhoneIphone", TPhotoSourcePhone::psp_iphone,
         {"LayoutUsbPhoneIphone", "TextUsbIphoneSubtitle", "TextUsbIphoneExplanation"},
         {"LayoutUsbPhoneAndroid", "TextUsbAndroidSubtitle", "LayoutUsbPhoneAndroidMTPexp"}},
        {"ButtonSourcePhoneAndroid", TPhotoSourcePhone::psp_android,
         {"LayoutUsbPhoneAndroid", "TextUsbAndroidSubtitle", "LayoutUsbPhoneAndroidMTPexp"},
         {"LayoutUsbPhoneIphone", "TextUsbIphoneSubtitle", "TextUsbIphoneExplanation"}},
        {"ButtonSourcePhoneWindows", TPhotoSourcePhone::psp_windows,
         {"LayoutUsbPhoneAndroid"},
         {"LayoutUsbPhoneIphone", "TextUsbIphoneSubtitle", "TextUsbIphoneExplanation", "TextUsbAndroidSubtitle",
          "LayoutUsbPhoneAndroidMTPexp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // One window serves all three rows, so each starts again from home, whatever screen the
        // row before ended on.
        window->goWorkflowStep(step("TCtrlTileChoiceHomeProducts"), false);
        settle();
        startPrints();
        tap("ButtonSourceMediaPhone");
        tap(c.tile);
        // The iPhone tile leads straight to the cable screen; the other kinds first ask how to
        // connect. The connection is recorded as USB either way, as checked below.
        if (c.phone != TPhotoSourcePhone::psp_iphone)
            tap("ButtonSourcePhoneUsb");
        ASSERT_TRUE(isOn("TCtrlMediaGuidanceUsbPhone"));
        EXPECT_EQ(dataSource()->getPhotoSourcePhone(), c.phone);
        EXPECT_EQ(dataSource()->getPhotoSourcePhoneChoice(), TPhotoSourcePhoneChoice::pspc_usb);
        auto screen = std::dynamic_pointer_cast<TCtrlMediaGuidanceUsbPhone>(window->ActiveStep());
        ASSERT_TRUE(screen);
        // The screen holds one drawing per kind, and the one in use has to be that of the chosen
        // phone.
        const TSvgDocument expected = c.phone == TPhotoSourcePhone::psp_iphone    ? screen->svgDocAppleIphone5
                                      : c.phone == TPhotoSourcePhone::psp_android ? screen->svgDocAndroidPhone
                                                                                  : screen->svgDocWindowsPhone;
        EXPECT_EQ(screen->svgImgPhone8->Document(), expected);
        for (const QString& name : c.shown)
            EXPECT_TRUE(window->findChild<QWidget*>(name)->isVisible()) << qPrintable(name);
        for (const QString& name : c.hidden)
            EXPECT_FALSE(window->findChild<QWidget*>(name)->isVisible()) << qPrintable(name);
    }
}

// The status line: what each reception event leaves there and whether it
// blinks; no PIN, no "Pin:"; a service that cannot start sends back.
TEST_F(PictureSourceStepsTest, TheBluetoothStatusLineFollowsTheReception)
{
    config->SetBluetoothMode(TBluetoothMode::BluetoothExtern);
    config->SetBluetoothDeviceId(QStringLiteral("Kiosk-7"));
    openKiosk();
    // The test jumps straight to the step without tapping a product, so the workflow type that
    // goes with the Prints road is set by hand.
    window->setWorkflowType(TWorkflowPrint);
    window->goWorkflowStep(step("TCtrlMediaGuidanceBluetooth"), false);
    ASSERT_TRUE(isOn("TCtrlMediaGuidanceBluetooth"));
    auto screen = std::dynamic_pointer_cast<TCtrlMediaGuidanceBluetooth>(window->ActiveStep());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->TextBluetoothNamePD->text(), QStringLiteral("Kiosk-7"));
    EXPECT_FALSE(screen->LabelBluetoothPinTitlePD->isVisible()) << "no PIN in the settings";
    EXPECT_FALSE(screen->TextBluetoothPinPD->isVisible());
    QLabel* status = screen->LabelBluetoothStatusPD;
    // Both are opaque, with alpha FF in front: orange is red FF, green A5, blue 00. The line
    // blinks between these two.
    const QColor black(0xFF000000u), orange(0xFFFFA500u);

    // The reception events are called directly, with null for the service, so the order of events
    // is the test's own and no adapter is needed.
    screen->OnRecvConnecStart(nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Bluetooth connection started..."));
    EXPECT_TRUE(screen->isBlinking());
    EXPECT_EQ(screen->statusColour(), orange);
    screen->OnRecvFileStart(nullptr, QStringLiteral("a.jpg"));
    EXPECT_EQ(status->text(), QStringLiteral("Bluetooth reception started..."));
    // One tick turns it black; further progress neither restarts the blink
    // nor touches the line. The tick is waited for: on a slow machine a fixed
    // wait can take in a second tick that turns it orange again.
    ASSERT_TRUE(testsupport::waitFor([&] { return screen->statusColour() == black; }));
    status->setText(QStringLiteral("Bluetooth reception started..."));
    // Progress arrives many times during one file. If each call started the blink again, the line
    // would be set back to orange over and over.
    screen->OnRecvFileProgress(nullptr, QStringLiteral("a.jpg"), 10, 100);
    EXPECT_EQ(screen->statusColour(), black) << "the blink went on, it did not start again";
    screen->OnRecvConnecEnd(nullptr);
    EXPECT_FALSE(screen->isBlinking());
    EXPECT_EQ(screen->statusColour(), black);
    EXPECT_EQ(status->text(), QString()) << "a normal end clears the line";

    // A new connection begins the second sequence, start, error, end, in which the end must not
    // clear the line as it did above.
    screen->OnRecvConnecStart(nullptr);
    EXPECT_TRUE(screen->OnRecvConnecError(nullptr, std::runtime_error("peer went away")));
    EXPECT_FALSE(screen->isBlinking());
    screen->OnRecvConnecEnd(nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Bluetooth error !")) << "the error stays after the end";
    // Closes what the error may have put up, so that the next part starts from the bare screen.
    window->popupCloseAll();
    settle();

    screen->OnRecvServerStartFailure(nullptr, std::runtime_error("no adapter"));
    settle();
    EXPECT_FALSE(isOn("TCtrlMediaGuidanceBluetooth")) << "the customer is sent back";
    window->popupCloseAll();
}

TEST_F(PictureSourceStepsTest, TheInstructionsScaleByTheSmallerRatioOfTheWindow)
{
    openKiosk(TKDUseMode::Kiosk, QSize(1280, 800));
    window->setWorkflowType(TWorkflowPrint);
    window->goWorkflowStep(step("TCtrlMediaGuidanceDisc"), false);
    ASSERT_TRUE(isOn("TCtrlMediaGuidanceDisc"));
    auto screen = std::dynamic_pointer_cast<TCtrlMediaGuidanceDisc>(window->ActiveStep());
    ASSERT_TRUE(screen);
    TScaledLayout* layout = screen->LayoutDisc;
    // Resizes the window but works out the expected scale from the step's tab, since the window's
    // other parts take their share. The instructions are drawn for 1000 x 640: a tab of 1200 x 640
    // would give min(1.2, 1.0) = 1, so the drawing keeps its proportions and fits both ways.
    auto check = [&](const QSize& windowSize) {
        window->resize(windowSize);
        settle();
        const QSizeF tab = screen->StepTabItem()->size();
        const double expected = std::min(tab.width() / 1000.0, tab.height() / 640.0);
        EXPECT_DOUBLE_EQ(layout->scaleX(), expected);
        EXPECT_DOUBLE_EQ(layout->scaleY(), expected);
        // One pixel is allowed for rounding, as the scaled size is a fraction and a widget's size
        // is whole.
        EXPECT_LE(layout->width(), tab.width() + 1);
        EXPECT_LE(layout->height(), tab.height() + 1);
        EXPECT_TRUE(QRect(QPoint(), screen->StepTabItem()->size()).contains(layout->geometry()));
    };
    // The two windows let different sides decide. At 1280 x 800 the height allows at most 800 /
    // 640 = 1.25, less than the 1.28 of the full width; at 700 x 900 the width allows at most 0.7.
    check(QSize(1280, 800));
    check(QSize(700, 900));
    // The same size again does nothing.
    layout->setScale(0.5, 0.5);
    // The tab has not changed size since the last check, so the scale of 0.5 put in by hand has to
    // survive; a fresh calculation would overwrite it.
    screen->OnStepResize(nullptr);
    EXPECT_DOUBLE_EQ(layout->scaleX(), 0.5);
}

// The mobile design has no source step: choosing a product browses the demo pictures.
TEST_F(PictureSourceStepsTest, TheMobileDesignBrowsesTheDemoPicturesWithoutASourceStep)
{
    writePicture(config->CalcDemoImagePath() + QStringLiteral("/beach.jpg"));
    openKiosk(TKDUseMode::Mobile, QSize(414, 896));
    // Taps the tile directly, because startPrints() expects the source step, which this design
    // passes over.
    tap("ButtonHomePrints");
    EXPECT_TRUE(isOn("TCtrlProductSizePrint"));
    // Nobody tapped a source here, so the demo: at the start of the id shows that the design chose
    // the demo pictures itself.
    const QStringList ids = fedIds(1);
    ASSERT_EQ(ids.size(), 1);
    EXPECT_TRUE(ids.first().startsWith(QStringLiteral("demo:")));
}
