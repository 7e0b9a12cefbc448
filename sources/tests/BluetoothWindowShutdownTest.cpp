// The main window closing while the reception folder's watcher runs and
// pictures keep arriving: the window and the watcher end, and nothing
// reaches the window once it is gone. The case passes by ending (CTest
// runs it under a short time-out as well).
#include "sources/bluetooth/BluetoothService.h"

#include "foundation/image/PictureFormats.h"
#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "platform/gui/NaviTabControl.h"
#include "shell/main/MainBluetooth.h"
#include "shell/main/MainNavi.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Sits between the watcher and the window: counts what the watcher reports
// and passes it on, and notes anything that comes once the window is gone.
class TRelay : public IBluetoothObexNotif {
public:
    void OnRecvConnecStart(IBluetoothService* s) override { pass([&](IBluetoothObexNotif* n) { n->OnRecvConnecStart(s); }); }
    void OnRecvFileStart(IBluetoothService* s, const QString& f) override
    {
        pass([&](IBluetoothObexNotif* n) { n->OnRecvFileStart(s, f); });
    }
    void OnRecvFileProgress(IBluetoothService* s, const QString& f, qint64 d, qint64 t) override
    {
        pass([&](IBluetoothObexNotif* n) { n->OnRecvFileProgress(s, f, d, t); });
    }
    void OnRecvFileEnd(IBluetoothService* s, const QString& f, const QString& x) override
    {
        ++files;
        pass([&](IBluetoothObexNotif* n) { n->OnRecvFileEnd(s, f, x); });
    }
    void OnRecvConnecEnd(IBluetoothService* s) override { pass([&](IBluetoothObexNotif* n) { n->OnRecvConnecEnd(s); }); }
    bool OnRecvConnecError(IBluetoothService* s, const std::exception& e) override
    {
        bool handled = false;
        pass([&](IBluetoothObexNotif* n) { handled = n->OnRecvConnecError(s, e); });
        return handled;
    }
    void OnRecvServerStartFailure(IBluetoothService*, const std::exception&) override {}
    void OnRecvServerStartRecovered(IBluetoothService*) override {}

    std::atomic<IBluetoothObexNotif*> window{nullptr};
    std::atomic<bool> windowGone{false};
    std::atomic<int> files{0};
    std::atomic<int> afterWindowGone{0};

private:
    template <class Call>
    void pass(Call call)
    {
        if (windowGone)
            ++afterWindowGone;
        if (IBluetoothObexNotif* n = window)
            call(n);
    }
};

} // namespace

TEST(BluetoothWindowShutdown, TheWindowClosesWhileTheWatcherRunsAndPicturesArrive)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TConfig config(QString(),
                   TConfigFolders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                                  dir.filePath(QStringLiteral("tmp"))},
                   std::make_shared<TMemoryCredentialStore>());
    const QString reception = dir.filePath(QStringLiteral("reception"));
    ASSERT_TRUE(QDir().mkpath(reception));
    config.SetBluetoothMode(TBluetoothMode::BluetoothExtern);
    config.SetBluetoothDeviceId(QStringLiteral("Kiosk box"));
    config.SetBluetoothPath(reception);

    TRelay relay;
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.startLanguageLoad = false;
    options.config = &config;
    options.bluetoothServiceFactory = [&relay](TConfig& cfg, IBluetoothObexNotif* notif) -> IBluetoothServicePtr {
        relay.window = notif;
        return TBluetoothServiceBase::CreateFromSettings(cfg, TPictureFormats::SupportedExtList(), &relay);
    };
    auto window = std::make_unique<TMainNavi>(options);
    window->show();
    ASSERT_EQ(window->BluetoothMode(), TBluetoothMode::BluetoothEnabled);
    EXPECT_EQ(window->BluetoothPath(), reception);
    window->Bluetooth()->resumeBluetoothService();

    // A phone keeps sending pictures, through the whole shut-down.
    std::atomic<bool> sending{true};
    std::thread phone([&sending, &reception]() {
        for (int i = 0; sending; ++i) {
            QFile file(reception + QStringLiteral("/phone-%1.jpg").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(512, 'j'));
            file.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool reported = testsupport::waitFor([&relay]() { return relay.files > 0; }, 20000);

    window->ForceClose();
    window.reset();
    relay.windowGone = true;
    sending = false;
    phone.join();

    EXPECT_TRUE(reported);
    // The watcher ended with the window: nothing came after.
    EXPECT_EQ(relay.afterWindowGone, 0);
}
