#pragma once
// Bluetooth reception. The receiving itself happens outside the program (the
// system's object-push service drops files into a folder); the extern
// service watches that folder and reports each new picture once it is
// complete. The built-in receiver finds no adapter on this platform and
// stays idle.
//
// Threads: the owner (main thread) creates, enables, disables and frees a
// service; the extern service's watcher runs on a thread of its own and
// calls the notification receiver there. The flags are atomic; the list of
// reported files is guarded by fSect. The destructor stops the watcher at
// once and waits for it, so the receiver must never make the watcher wait
// for the main thread.

#include "interfaces/sources/BluetoothService.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class TConfig;

class TBluetoothServiceBase : public IBluetoothService {
public:
    explicit TBluetoothServiceBase(const QStringList& extSupported);
    ~TBluetoothServiceBase() override;
    TBluetoothServiceBase(const TBluetoothServiceBase&) = delete;
    TBluetoothServiceBase& operator=(const TBluetoothServiceBase&) = delete;

    void SetOutputPath(const QString& path) override;
    QString GetOutputPath() override;
    void SetReceptionEnabled(bool value) override;
    void SetAppTerminated(bool value) override;

    bool ReceptionEnabled() const { return fReceptionEnabled; }
    bool AppTerminated() const { return fAppTerminated; }
    // Set by the owner after creation, before reception is enabled.
    void SetNotif(IBluetoothObexNotif* notif) { fNotif = notif; }
    IBluetoothObexNotif* Notif() const { return fNotif; }

    // The service the settings ask for, set up with reception disabled and
    // notif as receiver; nullptr when Bluetooth is disabled, when the extern
    // mode has no device id, or when no adapter is found. Raises when the
    // service cannot be made.
    static std::unique_ptr<TBluetoothServiceBase> CreateFromSettings(TConfig& config, const QStringList& extSupported,
                                                                     IBluetoothObexNotif* notif);

protected:
    std::atomic<bool> fAppTerminated{false};
    std::atomic<bool> fReceptionEnabled{false};
    std::mutex fPathLock;
    QString fOutputPath;
    std::atomic<IBluetoothObexNotif*> fNotif{nullptr};
    const QStringList fExtSupported;
};

// Watches the reception folder every 300 ms. A file is reported once its
// size and modification time have stayed the same over two passes, so that
// a picture still being received is not reported half-written (and then
// never again).
class TBluetoothExternService : public TBluetoothServiceBase {
public:
    TBluetoothExternService(const QStringList& extSupported, const QString& deviceId, const QString& devicePwd);
    ~TBluetoothExternService() override;

    void SetReceptionEnabled(bool value) override;
    void SetAppTerminated(bool value) override;
    QString GetAdapterName() override { return fId; }
    QString GetAdapterPwd() override { return fPwd; }
    bool GetAdapterConnected() override { return !fAppTerminated; }

    // One watch pass; the watcher thread calls it every 300 ms.
    void BluetoothFileWatchPass();

private:
    struct FileState {
        qint64 size = -1;
        qint64 modified = 0;
        bool operator==(const FileState&) const = default;
    };

    void watchLoop();
    void stopWatcher();

    const QString fId;
    const QString fPwd;
    std::mutex fSect;
    QStringList fFileList;             // names already reported
    QHash<QString, FileState> fPending; // names seen once, with what they looked like
    std::mutex fWakeLock;
    std::condition_variable fWake;
    std::thread fWatcher;
};

// The built-in receiver: no adapter on this platform.
class TBluetoothObexService : public TBluetoothServiceBase {
public:
    explicit TBluetoothObexService(const QStringList& extSupported) : TBluetoothServiceBase(extSupported) {}
    ~TBluetoothObexService() override { fAppTerminated = true; }

    QString GetAdapterName() override { return QString(); }
    QString GetAdapterPwd() override { return QString(); }
    bool GetAdapterConnected() override { return false; }
};
