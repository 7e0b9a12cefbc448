#pragma once
// Bluetooth reception as the main window sees it: the one reception service
// (made from the settings by the picture sources) and what it tells its
// owner. The services call IBluetoothObexNotif on their own thread; an
// implementation moves anything that touches a screen to the main thread
// without waiting for it, since the owner may be waiting for that very
// thread while it shuts down.

#include <QString>

#include <exception>
#include <memory>

class IBluetoothService {
public:
    virtual ~IBluetoothService() = default;
    virtual void SetOutputPath(const QString& path) = 0;
    virtual QString GetOutputPath() = 0;
    virtual void SetReceptionEnabled(bool value) = 0;
    // True ends the service's own thread (the call waits for it).
    virtual void SetAppTerminated(bool value) = 0;
    virtual QString GetAdapterName() = 0;
    virtual QString GetAdapterPwd() = 0;
    virtual bool GetAdapterConnected() = 0;
};
using IBluetoothServicePtr = std::unique_ptr<IBluetoothService>;

class IBluetoothObexNotif {
public:
    virtual ~IBluetoothObexNotif() = default;
    virtual void OnRecvConnecStart(IBluetoothService* service) = 0;
    virtual void OnRecvFileStart(IBluetoothService* service, const QString& fileName) = 0;
    virtual void OnRecvFileProgress(IBluetoothService* service, const QString& fileName, qint64 done,
                                    qint64 total) = 0;
    // A file is complete in the reception folder; fileName is its bare name.
    virtual void OnRecvFileEnd(IBluetoothService* service, const QString& fileName, const QString& extra) = 0;
    virtual void OnRecvConnecEnd(IBluetoothService* service) = 0;
    // True when the error was dealt with; otherwise the service traces it.
    virtual bool OnRecvConnecError(IBluetoothService* service, const std::exception& error) = 0;
    virtual void OnRecvServerStartFailure(IBluetoothService* service, const std::exception& error) = 0;
    virtual void OnRecvServerStartRecovered(IBluetoothService* service) = 0;
};

// A screen that hands the main window another object as its Bluetooth target.
class IBluetoothObexNotifProvider {
public:
    virtual ~IBluetoothObexNotifProvider() = default;
    virtual IBluetoothObexNotif* GetObexNotif() = 0;
};
