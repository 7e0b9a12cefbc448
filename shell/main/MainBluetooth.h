#pragma once
// The main window's side of Bluetooth reception: it owns the one reception
// service, makes it from the settings the first time a screen wants
// Bluetooth, turns reception on and off, cleans the reception folder after
// each customer, and carries the service's events to the main thread, where
// the screen that wants them (the current step, else an open popup) and the
// picture sources get them.
//
// Threads: everything here runs on the main thread except the
// IBluetoothObexNotif operations, which the service calls on its own thread.
// They only post the event to the main thread and return: a synchronous
// call there could wait forever for a main thread that is itself waiting
// for the service's thread to end.

#include "foundation/settings/Config.h"
#include "interfaces/sources/BluetoothService.h"

#include <QObject>

#include <functional>

class TMainBluetooth : public QObject, public IBluetoothObexNotif {
    Q_OBJECT
public:
    // Makes the service the settings ask for with its output folder set,
    // reception off and notif as receiver; nullptr when there is none to
    // make (disabled, no device id, no adapter). Raises when making fails.
    using TServiceFactory = std::function<IBluetoothServicePtr(TConfig&, IBluetoothObexNotif*)>;

    struct THooks {
        // The screen that wants Bluetooth events now, or nullptr.
        std::function<IBluetoothObexNotif*()> currentTarget;
        // The customer is active (the user-idle watch starts again).
        std::function<void()> userActive;
        // The picture sources count a reception as a loading of pictures...
        std::function<void()> imagesLoadingInc;
        std::function<void()> imagesLoadingDec;
        // ...and take each received file.
        std::function<void(const QString&)> fileReceived;
    };

    TMainBluetooth(TConfig* config, TServiceFactory factory, THooks hooks, QObject* parent = nullptr);
    ~TMainBluetooth() override;

    // Raises "TMainNavi.startBluetoothService: already started" when a
    // service exists; any other failure is remembered and traced.
    void startBluetoothService();
    // Ends a running loading count and stops the service's thread.
    void stopBluetoothService();
    void suspendBluetoothService();
    void resumeBluetoothService();
    // Detaches the receiver and frees the service.
    void freeBluetoothService() noexcept;
    // Makes sure the service runs and receives while a screen wants it.
    void checkBluetoothService();
    // Reception off, then every file under the reception folder deleted.
    void cleanBluetoothServiceTemp();

    TBluetoothMode BluetoothMode();
    QString BluetoothPath();
    QString BluetoothDeviceId();
    QString BluetoothDevicePwd();
    bool HasService() const { return fBluetoothService != nullptr; }
    bool StartFailed() const { return fBluetoothError; }
    bool Loading() const { return fBluetoothLoading; }

    // IBluetoothObexNotif: any thread; each event is posted to the main thread.
    void OnRecvConnecStart(IBluetoothService* service) override;
    void OnRecvFileStart(IBluetoothService* service, const QString& fileName) override;
    void OnRecvFileProgress(IBluetoothService* service, const QString& fileName, qint64 done, qint64 total) override;
    void OnRecvFileEnd(IBluetoothService* service, const QString& fileName, const QString& extra) override;
    void OnRecvConnecEnd(IBluetoothService* service) override;
    // The screen cannot be asked in time: the service traces the error too.
    bool OnRecvConnecError(IBluetoothService* service, const std::exception& error) override;
    void OnRecvServerStartFailure(IBluetoothService* service, const std::exception& error) override {}
    void OnRecvServerStartRecovered(IBluetoothService* service) override {}

private:
    // Runs fn with the current target on the main thread, after resetting
    // the idle watch; nothing once the service is gone.
    void postToMain(std::function<void(IBluetoothObexNotif*, IBluetoothService*)> fn);
    void loadingStart();
    void loadingStop();

    TConfig* fCfg;
    TServiceFactory fFactory;
    THooks fHooks;
    IBluetoothServicePtr fBluetoothService;
    QString fBluetoothPath;
    bool fBluetoothError = false;
    bool fInBluetoothCheck = false;
    bool fBluetoothLoading = false;
};
