/*
 * Chooses a Bluetooth reception service from the configuration and, for an external device,
 * watches a folder for the files that arrive. The watching runs on its own thread, which makes a
 * pass over the folder after each pause and reports a file once its size and time have stayed the
 * same between two passes. The path, the file lists and the wake-up each have their own lock.
 * CreateFromSettings leaves reception off, so the caller must enable it before files are reported.
 */
#include "sources/bluetooth/BluetoothService.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

// Also the shortest time between two looks at a file, so a new file is reported about 300 ms after
// its first sighting at the earliest.
constexpr std::chrono::milliseconds kWatchPause{300};

} // namespace

TBluetoothServiceBase::TBluetoothServiceBase(const QStringList& extSupported) : fExtSupported(extSupported) {}

TBluetoothServiceBase::~TBluetoothServiceBase() = default;

void TBluetoothServiceBase::SetOutputPath(const QString& path)
{
    std::lock_guard lock(fPathLock);
    fOutputPath = path;
}

QString TBluetoothServiceBase::GetOutputPath()
{
    std::lock_guard lock(fPathLock);
    return fOutputPath;
}

void TBluetoothServiceBase::SetReceptionEnabled(bool value) { fReceptionEnabled = value; }

void TBluetoothServiceBase::SetAppTerminated(bool value) { fAppTerminated = value; }

// Returns null when Bluetooth is disabled, when the external mode has no device id, or when no
// adapter is found, so callers must expect to get no service. The external service calls notif
// from its watcher thread, so notif must outlive that thread.
std::unique_ptr<TBluetoothServiceBase> TBluetoothServiceBase::CreateFromSettings(TConfig& config,
                                                                                const QStringList& extSupported,
                                                                                IBluetoothObexNotif* notif)
{
    std::unique_ptr<TBluetoothServiceBase> service;
    const TBluetoothMode mode = config.BluetoothMode();
    if (mode == TBluetoothMode::BluetoothDisabled) {
        debugTrace(QStringLiteral("TMainNavi.startBluetoothService: BT = disabled by config (key: BluetoothMode)"));
        return nullptr;
    }
    const QString path = config.CalcBluetoothPath();
    if (mode == TBluetoothMode::BluetoothExtern) {
        const QString deviceId = config.BluetoothDeviceId();
        if (deviceId.isEmpty()) {
            debugTrace(QStringLiteral(
                "TMainNavi.startBluetoothService: BT = extern disabled, no device id in config (key: BluetoothDeviceId)"));
            return nullptr;
        }
        service = std::make_unique<TBluetoothExternService>(extSupported, deviceId, config.BluetoothDevicePwd());
        service->SetOutputPath(path);
        service->SetReceptionEnabled(false);
        service->SetNotif(notif);
        infoTrace(QStringLiteral("TMainNavi.startBluetoothService: BT = extern, watching path %s"), {path});
        return service;
    }
    service = std::make_unique<TBluetoothObexService>(extSupported);
    if (!service->GetAdapterConnected()) {
        debugTrace(QStringLiteral("TMainNavi.startBluetoothService: BT = disabled, no adapter found"));
        return nullptr;
    }
    service->SetOutputPath(path);
    service->SetReceptionEnabled(false);
    service->SetNotif(notif);
    infoTrace(QStringLiteral("TMainNavi.startBluetoothService: BT = enabled, adapter found"));
    return service;
}

TBluetoothExternService::TBluetoothExternService(const QStringList& extSupported, const QString& deviceId,
                                                 const QString& devicePwd)
    : TBluetoothServiceBase(extSupported), fId(deviceId), fPwd(devicePwd)
{
    // The thread starts before the caller has set a path; a pass that finds the path empty returns
    // without doing anything.
    fWatcher = std::thread([this] { watchLoop(); });
}

TBluetoothExternService::~TBluetoothExternService() { stopWatcher(); }

void TBluetoothExternService::SetReceptionEnabled(bool value)
{
    // The flag and both lists change under one lock, so a running pass cannot add a name after the
    // lists were cleared.
    std::lock_guard lock(fSect);
    fReceptionEnabled = value;
    if (!value) {
        // Re-enabling reports every file of the folder again.
        fFileList.clear();
        fPending.clear();
    }
}

void TBluetoothExternService::SetAppTerminated(bool value)
{
    if (value)
        stopWatcher();
    else
        fAppTerminated = false;
}

void TBluetoothExternService::stopWatcher()
{
    {
        // Setting the flag under the lock keeps the watcher from testing it and then missing the
        // notification, which would cost a full pause.
        std::lock_guard lock(fWakeLock);
        fAppTerminated = true;
    }
    fWake.notify_all();
    // A notification handler may end the service from the watcher thread itself, and a thread
    // cannot join itself.
    if (fWatcher.joinable() && fWatcher.get_id() != std::this_thread::get_id())
        fWatcher.join();
}

void TBluetoothExternService::watchLoop()
{
    for (;;) {
        {
            std::unique_lock lock(fWakeLock);
            fWake.wait_for(lock, kWatchPause, [this] { return fAppTerminated.load(); });
        }
        if (fAppTerminated)
            return;
        try {
            BluetoothFileWatchPass();
        } catch (const std::exception& e) {
            IBluetoothObexNotif* notif = fNotif;
            bool handled = false;
            try {
                // The handler may claim the error by returning true. One that throws counts as not
                // having handled it, so the error is traced, and the loop goes on with the next
                // pass either way.
                handled = notif && notif->OnRecvConnecError(this, e);
            } catch (...) {
                handled = false;
            }
            if (!handled)
                errorTrace(QStringLiteral("TBluetoothExternService.BluetoothFileWatch: Reception end on error"), &e);
        }
    }
}

void TBluetoothExternService::BluetoothFileWatchPass()
{
    if (fAppTerminated || !fReceptionEnabled)
        return;
    const QString path = GetOutputPath();
    if (path.isEmpty() || !QDir(path).exists())
        return;
    const QStringList files = TFileTools::GetFiles(path, fExtSupported);
    for (const QString& file : files) {
        if (fAppTerminated || !fReceptionEnabled)
            return;
        const QFileInfo info(file);
        // Only plain files: a link or a folder dropped there is no received picture.
        if (info.isSymLink() || !info.isFile())
            continue;
        const QString fileName = info.fileName();
        const FileState seen{info.size(), info.lastModified().toMSecsSinceEpoch()};
        {
            std::lock_guard lock(fSect);
            // Checked again under the lock: reception may have been switched off since the check
            // above, and a name added now would hide the file after re-enabling.
            if (!fReceptionEnabled || fFileList.contains(fileName))
                continue;
            auto it = fPending.find(fileName);
            // A file seen with 0 bytes, then 40000, then 40000 with the same time is reported on
            // the third pass.
            if (seen.size <= 0 || it == fPending.end() || !(it.value() == seen)) {
                // First sighting, still growing or not yet written: look again next pass.
                fPending.insert(fileName, seen);
                continue;
            }
            fPending.erase(it);
            // The name alone is remembered, so a file replaced under the same name is not reported
            // again until reception has been switched off.
            fFileList.append(fileName);
        }
        // Called after the lock is released, so the handler can call SetReceptionEnabled without
        // blocking on fSect.
        if (IBluetoothObexNotif* notif = fNotif)
            notif->OnRecvFileEnd(this, fileName, QString());
    }
}
