// The main window in kiosk use: a finished customer leaves nothing behind,
// a local kiosk keeps its order folders for 14 days, the direct-print code
// and the self-print authorisation come from the shop's records and the
// settings, and the calibration picture shows at home only.
#include "FakeDataSource.h"
#include "OrderWindowFixture.h"

#include "foundation/core/AppException.h"
#include "interfaces/records/ServiceRecords.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "shell/browser/BrowserEngine.h"
#include "shell/main/MainBluetooth.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

namespace {

// A reception service whose adapter is always there.
class TReceptionService : public IBluetoothService {
public:
    void SetOutputPath(const QString& path) override { fPath = path; }
    QString GetOutputPath() override { return fPath; }
    void SetReceptionEnabled(bool value) override { fReception = value; }
    void SetAppTerminated(bool) override {}
    QString GetAdapterName() override { return QStringLiteral("Kiosk box"); }
    QString GetAdapterPwd() override { return QString(); }
    bool GetAdapterConnected() override { return true; }
    QString fPath;
    bool fReception = false;
};

// ASSERT_TRUE leaves only this helper when the file can't be opened: the failure is recorded, but
// the calling test runs on. Parent folders are made first, and an existing file is replaced whole,
// which lets a test change a file's content by writing it again.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class MainNaviKioskTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        files = std::make_unique<TOrderFiles>(fDir.path());
    }
    void TearDown() override
    {
        // The clear hook outlives a single test, and a test may have set one that counts into a
        // local variable. It is emptied before the window goes, so that nothing calls into a
        // variable that no longer exists.
        setBrowserClearAll({});
        // The window holds a pointer to files->prints and takes its lab from there, so it has to
        // go before files does.
        window.reset();
        files.reset();
        ShellTest::TearDown();
    }

    void open(TMainNaviOptions options)
    {
        window = std::make_unique<TOrderWindow>(std::move(options));
        window->resize(1024, 700);
        window->fPrints = &files->prints;
        window->fLab = files->lab;
        window->setProductVisibility(pvt_all, pvm_visible);
        // The reset comes last, so it runs with the prints, the lab and the product visibility
        // already in place.
        window->orderReset(false);
    }
    void open() { open(files->options()); }

    // A shop whose common part (shop and full customer records) is loaded
    // from its cache file, as after a connection.
    std::shared_ptr<TShopInfo> shop(const std::function<void(Photographe2&, Consommateur2&)>& setUp,
                                    const QString& calibrationMd5 = QString())
    {
        // The records never reach this object directly: they are written to the cache file and
        // read back from it. The boot consumer only gives it the ids 7 and 42.
        auto root = std::make_shared<TShopInfo>(files->config.get());
        auto boot = std::make_unique<QDRconsumer2>();
        boot->SetId(7);
        boot->SetPhotographeId(42);
        root->SetConsumer(std::move(boot));
        TShopCommonInfo common;
        auto* photographer = new Photographe2;
        auto* consumer = new Consommateur2;
        setUp(*photographer, *consumer);
        common.SetPhotographer(photographer);
        common.SetConsumer(consumer);
        common.SetPhotographerCalibMD5(calibrationMd5);
        // The file version and the TScommon value of root must be on the record before Save()
        // writes it, as the file is all that root sees of it.
        common.SetFileVersion(TShopCommonInfo::ExecVersion());
        common.SetTScommon(root->TScommon());
        common.SetDirty();
        common.Save(files->config.get());
        // The window is passed in here, so a test has to call open() before shop().
        root->CommonLoadForce(window.get());
        return root;
    }

    // The tests write one digit and a line end to this file: 1 grants self-print, 0 refuses it.
    QString handOverPath() const { return files->config->CalcTempPath() + QStringLiteral("/TXLkioskInfo.kd"); }

    // Declared first, so the folder is removed after the members that work inside it are gone.
    QTemporaryDir fDir;
    std::unique_ptr<TOrderFiles> files;
    std::unique_ptr<TOrderWindow> window;
};

} // namespace

TEST_F(MainNaviKioskTest, AFinishedKioskCustomerLeavesNothingBehindForTheNext)
{
    // The mode and the reception folder are set before open(), because the service factory below
    // reads the folder from the config when the window asks for its service.
    files->config->SetKDuseMode(TKDUseMode::Kiosk);
    const QString reception = fDir.filePath(QStringLiteral("reception"));
    files->config->SetBluetoothPath(reception);
    QDir().mkpath(reception);
    TMainNaviOptions options = files->options();
    // Filled by the factory, so it stays null until the window has asked for its data source. The
    // shared pointer lets the test read the counters afterwards.
    std::shared_ptr<TFakeDataSource> source;
    options.workflowDataSourceFactory = [&source](IMainFrame* main) -> IWorkflowDataSourcePtr {
        source = std::make_shared<TFakeDataSource>(main);
        return source;
    };
    TReceptionService* service = nullptr;
    options.bluetoothServiceFactory = [&service](TConfig& cfg, IBluetoothObexNotif*) -> IBluetoothServicePtr {
        auto made = std::make_unique<TReceptionService>();
        made->SetOutputPath(cfg.CalcBluetoothPath());
        // The raw pointer is taken before ownership leaves with the return value. It is good only
        // as long as the receiver keeps the service.
        service = made.get();
        return made;
    };
    open(std::move(options));
    window->fShop = std::make_shared<TShopInfo>(files->config.get());
    window->fConnectionMode = 21;
    int browserClears = 0;
    setBrowserClearAll([&browserClears]() { ++browserClears; });

    // The customer sent pictures from a phone, ordered prints of them,
    // enlarged the view and chose another language.
    ASSERT_EQ(window->BluetoothMode(), TBluetoothMode::BluetoothEnabled);
    // The pointer is read again after the reset, so a factory that was never called has to stop
    // the test here.
    ASSERT_NE(service, nullptr);
    window->Bluetooth()->resumeBluetoothService();
    writeFile(reception + QStringLiteral("/phone.jpg"), "jpeg");
    writeFile(reception + QStringLiteral("/album/more.jpg"), "jpeg");
    TOrderFiles::fill(*window, {files->picture("phone.jpg")}, QStringLiteral("Ana"));
    window->orderMarkAsUsed();
    // Writes the backup file. The check after it matters: without a file on disk now, its absence
    // after the reset would prove nothing.
    window->OnBackupAuto(true);
    ASSERT_TRUE(QFile::exists(files->backupPath()));
    // The kiosk's own values are read before the customer's changes, as they are what the reset
    // has to bring back.
    const float zoom = files->config->ZoomFactor();
    const float thumbnails = files->config->ThumbnailsFactor();
    window->SetZoomFactor(zoom + 20);
    window->SetThumbnailsFactor(250);
    window->internalChangeLang(QStringLiteral("de"), false);
    EXPECT_TRUE(window->kioskUserSettingsDirty());
    EXPECT_NE(window->Lang(), files->config->Language());

    // Opening the window may already have reset the source or cleared the session, so the counts
    // are taken right before the call and compared as a difference of one.
    const int sourceResets = source->fResets;
    const int sessionClears = files->root->sessionClears;
    window->orderCancelAndUserPrefReset();

    // Fetched after the reset, so the checks look at the order the next customer gets.
    TPrintOrder* order = window->GetOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->IsEmpty());
    EXPECT_FALSE(order->isUsed());
    EXPECT_TRUE(order->ConsumerName().isEmpty());
    EXPECT_FALSE(QFile::exists(files->backupPath()));
    // The pictures went with the order, not back to the sources, and the
    // sources and the picture folders start afresh.
    EXPECT_EQ(source->fHandedBack, 0);
    EXPECT_EQ(source->fResets, sourceResets + 1);
    EXPECT_EQ(files->root->sessionClears, sessionClears + 1);
    // Folders and hidden entries count too, so an emptied album folder left behind would fail here
    // just like a remaining picture.
    EXPECT_TRUE(QDir(reception).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(service->fReception);
    EXPECT_EQ(browserClears, 1);
    // The kiosk's own view and language are back.
    EXPECT_EQ(window->GetZoomFactor(), zoom);
    EXPECT_EQ(window->GetThumbnailsFactor(), thumbnails);
    // The config is checked as well as the window, since a value left there could come back later.
    EXPECT_EQ(files->config->ZoomFactor(), zoom);
    EXPECT_EQ(window->Lang(), files->config->Language());
    EXPECT_FALSE(window->kioskUserSettingsDirty());
}

TEST_F(MainNaviKioskTest, OnlyALocalOrOfflineKioskKeepsLocalOrderFoldersAndDropsThemAfterFourteenDays)
{
    // A fixed clock makes the limit exact: a folder named 13 is thirteen days old, and one named
    // 14 has reached the fourteen days to the second.
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 30));
    TMainNaviOptions options = files->options();
    const QString orders = files->config->CalcLocalOrdersPath();
    // Each order folder's age in days is its name.
    options.kioskNow = [now]() { return now; };
    // toInt() gives 0 for a name that is no number, so folders such as Ready count as made just
    // now.
    options.kioskFolderAge = [now](const QFileInfo& info) { return now.addDays(-info.fileName().toInt()); };
    open(std::move(options));

    // In these modes kioskInit() must not create the order folders at all.
    for (KDConnectionModeValue mode : {10, 11, 20}) {
        window->fConnectionMode = mode;
        window->kioskInit();
        EXPECT_FALSE(QFileInfo::exists(orders + QStringLiteral("/Ready"))) << int(mode);
    }
    for (KDConnectionModeValue mode : {21, 22}) {
        // Cleared for each mode, so that mode 22 can't pass on the folders that mode 21 left.
        ASSERT_TRUE(QDir(orders).removeRecursively());
        // 13 and 14 sit on both sides of the limit: 13 stays, 14 goes. Each folder holds a file,
        // so dropping one means removing its content too.
        for (const char* folder : {"Direct/13", "Direct/14", "Archive/13", "Archive/30"})
            writeFile(orders + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/order.xml"), "<order/>");
        window->fConnectionMode = mode;
        window->kioskInit();
        // The test never makes Ready, so kioskInit() has to create it.
        for (const char* folder : {"Ready", "Direct", "Archive", "Direct/13", "Archive/13"})
            EXPECT_TRUE(QFileInfo(orders + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder << ' ' << int(mode);
        EXPECT_FALSE(QFileInfo::exists(orders + QStringLiteral("/Direct/14"))) << int(mode);
        EXPECT_FALSE(QFileInfo::exists(orders + QStringLiteral("/Archive/30"))) << int(mode);
    }
}

TEST_F(MainNaviKioskTest, TheDirectPrintCodeComesFromTheShopOrTheInstallationAndIsNeverTraced)
{
    open();
    // Without a connected shop there is nothing to answer.
    EXPECT_THROW(window->PasswordForDirectPrintOrBurn(), EappBase);
    EXPECT_THROW(window->IsDirectPrintAvailable(), EappBase);

    files->config->SetKioskDefaultCode(QStringLiteral("2468"));
    struct Case {
        const char* shopCode;
        const char* installationCode;
        const char* expected; // nullptr: refused
    };
    // The shop's code wins, and an empty one falls back to the installation's: "" with 2468 gives
    // 2468, 9911 with 2468 gives 9911. A star gives an empty code even though the installation has
    // one, and with both empty the call throws EUser.
    for (const Case& c : {Case{"*", "2468", ""}, Case{"", "2468", "2468"}, Case{"9911", "2468", "9911"},
                          Case{"9911", "", "9911"}, Case{"", "", nullptr}}) {
        files->config->SetKioskDefaultCode(QString::fromLatin1(c.installationCode));
        // Each case writes the cache file again and loads a new shop, so no code is carried over
        // from the case before.
        window->fShop = shop([&](Photographe2& p, Consommateur2&) { p.SetPasswordForImprimanteBorne(QString::fromLatin1(c.shopCode)); });
        if (c.expected == nullptr)
            EXPECT_THROW(window->PasswordForDirectPrintOrBurn(), EUser);
        else
            EXPECT_EQ(window->PasswordForDirectPrintOrBurn(), QString::fromLatin1(c.expected)) << c.shopCode;
    }
    // Checked last, when both codes have been returned by the calls above.
    EXPECT_FALSE(traced().contains(QStringLiteral("2468")));
    EXPECT_FALSE(traced().contains(QStringLiteral("9911")));
}

TEST_F(MainNaviKioskTest, SelfPrintIsAllowedByTheShopOrByTheHandOverFileWhichIsKept)
{
    open();
    // The file refuses self-print. A later yes with the file still in place can therefore only
    // come from the shop.
    writeFile(handOverPath(), "0\n");

    // Outside the kiosk modes: never.
    window->fShop = shop([](Photographe2& p, Consommateur2& c) {
        p.SetSelfPrintVersion(0);
        c.SetKioskSelfPrintAuth(false);
    });
    // The same shop gives no in mode 10 and yes in mode 21, so the connection mode alone makes the
    // difference.
    window->fConnectionMode = 10;
    EXPECT_FALSE(window->IsDirectPrintAvailable());
    // A shop without self-print versions allows it without reading the file.
    window->fConnectionMode = 21;
    EXPECT_TRUE(window->IsDirectPrintAvailable());
    EXPECT_TRUE(QFile::exists(handOverPath()));

    // Otherwise the sibling program's word counts: read, deleted, stored.
    window->fShop = shop([](Photographe2& p, Consommateur2& c) {
        // With a version above 0 and a stored refusal, only the file can turn the answer to yes.
        p.SetSelfPrintVersion(2);
        c.SetKioskSelfPrintAuth(false);
    });
    writeFile(handOverPath(), "1\n");
    EXPECT_TRUE(window->IsDirectPrintAvailable());
    EXPECT_FALSE(QFile::exists(handOverPath()));
    EXPECT_TRUE(window->IsDirectPrintAvailable()); // no file: the stored value holds
    // Loaded afresh from disk, as the window's own records would not show whether the answer had
    // been saved.
    std::unique_ptr<TShopCommonInfo> stored = TShopCommonInfo::TryLoadCreate(files->config.get());
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->Consumer(), nullptr);
    EXPECT_TRUE(stored->Consumer()->KioskSelfPrintAuth());

    // By now the stored value is yes, so this shows that the file also overrules it the other way.
    writeFile(handOverPath(), "0\n");
    EXPECT_FALSE(window->IsDirectPrintAvailable());
    EXPECT_FALSE(QFile::exists(handOverPath()));
}

TEST_F(MainNaviKioskTest, TheCustomerDetailsModeAndTheCalibrationPictureFollowTheShop)
{
    open();
    window->fShop = shop([](Photographe2&, Consommateur2& c) { c.SetKioskConsumerDetails(QStringLiteral("N-NP")); },
                         QStringLiteral("c0ffee"));
    EXPECT_EQ(window->customerDetailMode(), 1);

    // At home, with the shop's checksum and the picture there.
    ASSERT_EQ(window->QDRdesign(), qdrd_home);
    EXPECT_TRUE(window->isCalibrationEnabledForDevice());
    EXPECT_TRUE(window->calibrationImagePath().isEmpty()); // no picture yet
    QImage chart(400, 300, QImage::Format_RGB32);
    chart.fill(Qt::gray);
    ASSERT_TRUE(chart.save(files->config->CalcCalibrationPath(), "JPG"));
    EXPECT_EQ(window->calibrationImagePath(), files->config->CalcCalibrationPath());

    window->showCalibrationPopup();
    // The window is never shown in this test, so isVisible() would be false for its children.
    // isHidden() tells only whether the panel itself is hidden.
    EXPECT_FALSE(child<QWidget>(window.get(), QStringLiteral("PanelPopUpCalibration"))->isHidden());
    auto* picture = child<QLabel>(window.get(), QStringLiteral("ImagePopUpCalibration"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());

    // Without the shop's checksum the picture is not offered.
    window->popupCloseAll();
    // The picture is still on disk, so an empty path here comes from the missing checksum alone.
    window->fShop = shop([](Photographe2&, Consommateur2&) {});
    EXPECT_TRUE(window->calibrationImagePath().isEmpty());
    // These records leave the customer details at their default, and the mode is 1 again, as it
    // was for N-NP.
    EXPECT_EQ(window->customerDetailMode(), 1);

    // A kiosk never offers it.
    window->fShop = shop([](Photographe2&, Consommateur2&) {}, QStringLiteral("c0ffee"));
    // Checksum and picture are both there again, which leaves the use mode as the only reason to
    // refuse. useModeChanged() follows the config change so that the window takes it up.
    files->config->SetKDuseMode(TKDUseMode::Kiosk);
    window->useModeChanged();
    EXPECT_FALSE(window->isCalibrationEnabledForDevice());
    EXPECT_TRUE(window->calibrationImagePath().isEmpty());
}
