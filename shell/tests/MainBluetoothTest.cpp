/*
 * Runs TMainBluetooth with a fake service and a fake screen, so no adapter is needed. The fixture
 * supplies a factory for the service and hooks that count or record what the object reports. A
 * check asks the factory for a service and tells the screen at once whether the start worked.
 * Receiving events take another path: they may come in on any thread, are queued, and reach the
 * screen and the hooks on the main thread, so a test must run the event loop before it looks at
 * them.
 */
#include "shell/main/MainBluetooth.h"

#include "foundation/core/AppException.h"
#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Stores what it is told and answers with fixed texts. The fields are public so that a test can
// read what TMainBluetooth has set.
class TFakeService : public IBluetoothService {
public:
    explicit TFakeService(bool connected) : fConnected(connected) {}
    void SetOutputPath(const QString& path) override { fPath = path; }
    QString GetOutputPath() override { return fPath; }
    void SetReceptionEnabled(bool value) override { fReception = value; }
    void SetAppTerminated(bool value) override { fTerminated = value; }
    QString GetAdapterName() override { return QStringLiteral("Desk phone box"); }
    QString GetAdapterPwd() override { return QStringLiteral("0000"); }
    bool GetAdapterConnected() override { return fConnected; }

    bool fConnected;
    QString fPath;
    bool fReception = false;
    bool fTerminated = false;
};

// A screen that wants Bluetooth events; records them with the thread they came on.
class TTarget : public IBluetoothObexNotif {
public:
    void OnRecvConnecStart(IBluetoothService*) override { record(QStringLiteral("start")); }
    void OnRecvFileStart(IBluetoothService*, const QString& f) override { record(QStringLiteral("fileStart ") + f); }
    // Progress is not recorded, so the expected event lists hold no entry for it.
    void OnRecvFileProgress(IBluetoothService*, const QString&, qint64, qint64) override {}
    void OnRecvFileEnd(IBluetoothService*, const QString& f, const QString&) override
    {
        record(QStringLiteral("file ") + f);
    }
    void OnRecvConnecEnd(IBluetoothService*) override { record(QStringLiteral("end")); }
    bool OnRecvConnecError(IBluetoothService*, const std::exception& e) override
    {
        record(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        return true;
    }
    void OnRecvServerStartFailure(IBluetoothService*, const std::exception& e) override
    {
        record(QStringLiteral("failure ") + QString::fromUtf8(e.what()));
    }
    void OnRecvServerStartRecovered(IBluetoothService*) override { record(QStringLiteral("recovered")); }

    void record(const QString& what)
    {
        events << what;
        // Once false, the flag stays false, so a single call on the wrong thread is not hidden by
        // later correct ones.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
    }
    QStringList events;
    bool onMainThread = true;
};

// The member order matters: dir is declared before config because the config constructor already
// builds its paths from it. The hooks and the factory keep a pointer to the fixture, so the
// fixture must outlive the TMainBluetooth it makes.
struct Fixture {
    Fixture()
        : config(QString(),
                 TConfigFolders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                                dir.filePath(QStringLiteral("tmp"))},
                 std::make_shared<TMemoryCredentialStore>())
    {
        // The path is set before CalcBluetoothPath is asked, so the folder made here is the one
        // the factory later gives to the service.
        config.SetBluetoothPath(dir.filePath(QStringLiteral("bt")));
        QDir().mkpath(config.CalcBluetoothPath());
    }

    // The factory hands out one fake service per call, as the settings would.
    std::unique_ptr<TMainBluetooth> make(std::function<IBluetoothServicePtr()> makeService)
    {
        TMainBluetooth::THooks hooks;
        // Asked again for each delivery, so a test can flip wantsBluetooth halfway to play a
        // customer who leaves the screen.
        hooks.currentTarget = [this]() { return wantsBluetooth ? &target : nullptr; };
        hooks.userActive = [this]() { ++userActive; };
        hooks.imagesLoadingInc = [this]() { ++loading; };
        hooks.imagesLoadingDec = [this]() { --loading; };
        hooks.fileReceived = [this](const QString& f) { received << f; };
        auto factory = [this, makeService](TConfig& cfg, IBluetoothObexNotif*) -> IBluetoothServicePtr {
            // Counted before makeService runs, so attempts that throw or return null are included.
            ++factoryCalls;
            IBluetoothServicePtr service = makeService();
            if (service) {
                // A plain pointer for looking only: the service belongs to whoever receives the
                // return value, and the pointer is stale once that owner lets it go. The cast
                // holds because the tests make no other kind of service.
                lastService = static_cast<TFakeService*>(service.get());
                service->SetOutputPath(cfg.CalcBluetoothPath());
            }
            return service;
        };
        return std::make_unique<TMainBluetooth>(&config, factory, hooks);
    }

    QTemporaryDir dir;
    TConfig config;
    TTarget target;
    bool wantsBluetooth = true;
    TFakeService* lastService = nullptr;
    int factoryCalls = 0;
    int userActive = 0;
    int loading = 0;
    QStringList received;
};

// Handles what is already posted without waiting for more. Several passes let events posted by the
// first ones run too.
void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(MainBluetooth, DisabledByTheSettingsNeverMakesAService)
{
    Fixture fx;
    fx.config.SetBluetoothMode(TBluetoothMode::BluetoothDisabled);
    auto bt = fx.make([] { return std::make_unique<TFakeService>(true); });
    bt->checkBluetoothService();
    EXPECT_EQ(bt->BluetoothMode(), TBluetoothMode::BluetoothDisabled);
    EXPECT_EQ(fx.factoryCalls, 0);
    EXPECT_TRUE(bt->BluetoothDeviceId().isEmpty());
}

TEST(MainBluetooth, NoAdapterAnswersDisabledAndALaterCheckTriesAgain)
{
    Fixture fx;
    auto bt = fx.make([] { return nullptr; });
    // Asking for the mode already makes the first attempt and the check makes the second, hence
    // two factory calls.
    EXPECT_EQ(bt->BluetoothMode(), TBluetoothMode::BluetoothDisabled);
    bt->checkBluetoothService();
    EXPECT_EQ(fx.factoryCalls, 2);
    EXPECT_FALSE(bt->HasService());
}

TEST(MainBluetooth, AFailedStartIsShownToTheScreenAndRetried)
{
    Fixture fx;
    bool fail = true;
    auto bt = fx.make([&fail]() -> IBluetoothServicePtr {
        if (fail)
            throw EappBase(QStringLiteral("adapter busy"));
        return std::make_unique<TFakeService>(true);
    });
    // The exception from the factory does not leave the check; it arrives at the screen as a start
    // failure. No event loop runs in between, so it is delivered directly.
    bt->checkBluetoothService();
    ASSERT_EQ(fx.target.events.size(), 1);
    EXPECT_TRUE(fx.target.events[0].startsWith(QStringLiteral("failure ")));
    // The key says "sever"; the English dictionary, when one is loaded, shows
    // "Bluetooth server".
    EXPECT_TRUE(fx.target.events[0].contains(QStringLiteral("bluetooth sever"))
                || fx.target.events[0].contains(QStringLiteral("bluetooth server"), Qt::CaseInsensitive))
        << fx.target.events[0].toStdString();
    // Screens show the failure: the mode says enabled.
    EXPECT_EQ(bt->BluetoothMode(), TBluetoothMode::BluetoothEnabled);

    // The factory holds a reference to this flag, so the same object succeeds on its next attempt.
    fail = false;
    bt->checkBluetoothService();
    // This event follows a first successful start too: the thread test below finds it at the head
    // of its list.
    EXPECT_EQ(fx.target.events.last(), QStringLiteral("recovered"));
    ASSERT_NE(fx.lastService, nullptr);
    // The fake begins with reception off, so the start must have switched it on.
    EXPECT_TRUE(fx.lastService->fReception);
    EXPECT_EQ(bt->BluetoothDeviceId(), QStringLiteral("Desk phone box"));
    EXPECT_EQ(bt->BluetoothMode(), TBluetoothMode::BluetoothEnabled);
}

TEST(MainBluetooth, EventsFromTheServiceThreadReachTheScreenOnTheMainThread)
{
    Fixture fx;
    auto bt = fx.make([] { return std::make_unique<TFakeService>(true); });
    bt->checkBluetoothService();
    ASSERT_TRUE(bt->HasService());
    IBluetoothService* service = fx.lastService;

    std::thread serviceThread([&] {
        bt->OnRecvConnecEnd(service); // an end without a start counts nothing
        bt->OnRecvConnecStart(service);
        bt->OnRecvConnecStart(service);
        bt->OnRecvFileEnd(service, QStringLiteral("a.jpg"), QString());
        bt->OnRecvConnecError(service, EappBase(QStringLiteral("link lost")));
    });
    // After the join every call has been posted, and the event list can be read without a lock.
    serviceThread.join();
    EXPECT_TRUE(fx.target.events.size() == 1); // only "recovered" so far: nothing ran on the service's thread
    drainEvents();
    EXPECT_TRUE(fx.target.onMainThread);
    EXPECT_EQ(fx.target.events,
              (QStringList{"recovered", "end", "start", "start", "file a.jpg", "error link lost"}));
    // The early end did not take the count to -1. The two starts and the error leave it at 1, and
    // the end sent further down brings it to 0.
    EXPECT_EQ(fx.loading, 1);
    EXPECT_EQ(fx.received, QStringList{"a.jpg"});
    // Five events came in and each counts as use; more calls are allowed.
    EXPECT_GE(fx.userActive, 5);

    // The customer left the Bluetooth screen: the file still reaches the sources.
    fx.wantsBluetooth = false;
    // With no target the screen hears nothing, but the fileReceived hook still runs because it
    // does not depend on the target.
    bt->OnRecvFileEnd(service, QStringLiteral("b.jpg"), QString());
    bt->OnRecvConnecEnd(service);
    drainEvents();
    EXPECT_EQ(fx.received, (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(fx.loading, 0);

    // Events still queued when the service goes are dropped.
    bt->OnRecvFileEnd(service, QStringLiteral("c.jpg"), QString());
    // c.jpg is posted but not yet delivered here, so the list must stay at a.jpg and b.jpg.
    bt->freeBluetoothService();
    drainEvents();
    EXPECT_EQ(fx.received.size(), 2);
}

TEST(MainBluetooth, CleaningEmptiesOurReceptionFolderOnly)
{
    Fixture fx;
    auto bt = fx.make([] { return std::make_unique<TFakeService>(true); });
    bt->checkBluetoothService();
    const QString folder = fx.config.CalcBluetoothPath();
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(folder + QStringLiteral("/left.jpg")).open(QIODevice::WriteOnly);
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QFile(folder + QStringLiteral("/sub/deep.jpg")).open(QIODevice::WriteOnly);

    bt->cleanBluetoothServiceTemp();
    EXPECT_FALSE(fx.lastService->fReception);
    // An empty listing alone would not prove that the folder is still there, so the next check
    // asks for it.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A reception folder that is a link is refused; what it points to stays.
    Fixture linked;
    const QString outside = linked.dir.filePath(QStringLiteral("precious"));
    QDir().mkpath(outside);
    QFile(outside + QStringLiteral("/keep.jpg")).open(QIODevice::WriteOnly);
    // The fixture has already made a real folder here, and the link needs its name.
    QDir(linked.config.CalcBluetoothPath()).removeRecursively();
    ASSERT_TRUE(QFile::link(outside, linked.config.CalcBluetoothPath()));
    auto bt2 = linked.make([] { return std::make_unique<TFakeService>(true); });
    bt2->checkBluetoothService();
    bt2->cleanBluetoothServiceTemp();
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.jpg")));
}
