// Bluetooth reception in the main window: the window owns one TMainBluetooth
// and answers the Bluetooth queries of IMainFrame through it.

#include "shell/main/MainBluetooth.h"
#include "shell/main/MainNavi.h"

#include "interfaces/sources/DataSourceImg.h"

// The hooks hold the window by raw pointer, so the object in fBluetooth must not outlive the
// window. A second call replaces the former object with a new one built on fresh hooks.
void TMainNavi::makeBluetooth()
{
    TMainBluetooth::THooks hooks;
    hooks.currentTarget = [this]() { return GetCtrlObexNotif(); };
    hooks.userActive = [this]() { resetUserIdleProc(); };
    // The data source is looked up at the moment of the call and not kept, so a notification that
    // finds none is dropped without error.
    hooks.imagesLoadingInc = [this]() {
        if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(this))
            source->onImagesLoadingInc();
    };
    hooks.imagesLoadingDec = [this]() {
        if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(this))
            source->onImagesLoadingDec();
    };
    hooks.fileReceived = [this](const QString& fileName) {
        if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(this))
            source->OnBluetoothRecvFileEnd(fileName);
    };
    fBluetooth = std::make_unique<TMainBluetooth>(fCfg, fOptions.bluetoothServiceFactory, std::move(hooks));
}

// The active step comes before the popups, which are tried in list order, and the first target
// found wins. The result is null when nobody wants the notifications.
IBluetoothObexNotif* TMainNavi::GetCtrlObexNotif()
{
    const auto targetOf = [](IMainController* ctrl) -> IBluetoothObexNotif* {
        if (ctrl == nullptr)
            return nullptr;
        // A controller that takes notifications itself is preferred to one that only names a
        // target. A provider may answer null, and the search then goes on.
        if (auto* notif = dynamic_cast<IBluetoothObexNotif*>(ctrl))
            return notif;
        if (auto* provider = dynamic_cast<IBluetoothObexNotifProvider*>(ctrl))
            return provider->GetObexNotif();
        return nullptr;
    };
    if (IBluetoothObexNotif* notif = targetOf(fActiveStep.get()))
        return notif;
    for (const IMainPopupControllerPtr& popup : fPopupLst)
        if (IBluetoothObexNotif* notif = targetOf(popup.get()))
            return notif;
    return nullptr;
}

void TMainNavi::cleanBluetoothServiceTemp()
{
    if (fBluetooth)
        fBluetooth->cleanBluetoothServiceTemp();
}

// Until makeBluetooth has run, reception reads as disabled and the string queries below answer
// empty.
TBluetoothMode TMainNavi::BluetoothMode()
{
    return fBluetooth ? fBluetooth->BluetoothMode() : TBluetoothMode::BluetoothDisabled;
}

QString TMainNavi::BluetoothPath()
{
    return fBluetooth ? fBluetooth->BluetoothPath() : QString();
}

QString TMainNavi::BluetoothDeviceId()
{
    return fBluetooth ? fBluetooth->BluetoothDeviceId() : QString();
}

QString TMainNavi::BluetoothDevicePwd()
{
    return fBluetooth ? fBluetooth->BluetoothDevicePwd() : QString();
}
