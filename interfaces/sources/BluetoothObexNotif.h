#pragma once
// What a Bluetooth reception service tells its owner (the main window).
// The services call these on their own thread; an implementation moves
// anything that touches a screen to the main thread without waiting for it,
// since the owner may be waiting for that very thread while it shuts down.

#include <QString>

#include <exception>

class TBluetoothServiceBase;

class IBluetoothObexNotif {
public:
    virtual ~IBluetoothObexNotif() = default;
    virtual void OnRecvConnecStart(TBluetoothServiceBase* service) = 0;
    virtual void OnRecvFileStart(TBluetoothServiceBase* service, const QString& fileName) = 0;
    virtual void OnRecvFileProgress(TBluetoothServiceBase* service, const QString& fileName, qint64 done,
                                    qint64 total) = 0;
    // A file is complete in the reception folder; fileName is its bare name.
    virtual void OnRecvFileEnd(TBluetoothServiceBase* service, const QString& fileName, const QString& extra) = 0;
    virtual void OnRecvConnecEnd(TBluetoothServiceBase* service) = 0;
    // True when the error was dealt with; otherwise the service traces it.
    virtual bool OnRecvConnecError(TBluetoothServiceBase* service, const std::exception& error) = 0;
    virtual void OnRecvServerStartFailure(TBluetoothServiceBase* service, const std::exception& error) = 0;
    virtual void OnRecvServerStartRecovered(TBluetoothServiceBase* service) = 0;
};
