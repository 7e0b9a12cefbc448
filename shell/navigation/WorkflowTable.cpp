/*
 * Holds the step table and resolves a step name to the controller class that runs it. Two maps
 * keyed by short class name do the resolving: a fixed one of empty classes, built once from
 * emptyWorkflowStepClasses(), and a changeable one filled by Register. Find looks in the
 * changeable map first, so a registered class hides the empty one until Reset. The fixed map also
 * decides which names exist: Register and Find both throw for a name outside it. A new step needs
 * a class in EmptySteps.h, an entry in that list and a table row, all with the same name.
 */
#include "shell/navigation/WorkflowTable.h"

#include "shell/navigation/EmptySteps.h"

#include <map>
#include <stdexcept>

// Parents are named by class, not by tab item, and a chain can be several rows deep:
// TabItem_2111wifiConnection has the parent TCtrlMediaGuidanceAppInstall, whose parent is
// TCtrlTileChoiceSourcePhone, whose parent is TCtrlTileChoiceSourceMedia, a top-level step. The
// names are plain strings that the compiler does not check; a misspelled ctrlClass shows up when
// Find throws for it.
const std::vector<TWorkflowTableRow>& workflowTableRows()
{
    // Built on the first call and then kept, so callers may hold on to the returned reference and
    // to the string literals the rows point to.
    static const std::vector<TWorkflowTableRow> rows = {
        {"TabItem_0100connec", "TCtrlConnec", nullptr, true},
        {"TabItem_1000homeProducts", "TCtrlTileChoiceHomeProducts", nullptr, true},
        {"TabItem_2000sourceMedia", "TCtrlTileChoiceSourceMedia", nullptr, true},
        {"TabItem_2100sourcePhone", "TCtrlTileChoiceSourcePhone", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_2110appInstall", "TCtrlMediaGuidanceAppInstall", "TCtrlTileChoiceSourcePhone", true},
        {"TabItem_2111wifiConnection", "TCtrlMediaGuidanceWifiConnection", "TCtrlMediaGuidanceAppInstall", true},
        {"TabItem_2112appSend", "TCtrlMediaGuidanceAppSend", "TCtrlMediaGuidanceAppInstall", true},
        {"TabItem_2120airPrintSend", "TCtrlMediaGuidanceAirPrintSend", "TCtrlTileChoiceSourcePhone", true},
        {"TabItem_2130usbPhone", "TCtrlMediaGuidanceUsbPhone", "TCtrlTileChoiceSourcePhone", true},
        {"TabItem_2140bluetooth", "TCtrlMediaGuidanceBluetooth", "TCtrlTileChoiceSourcePhone", true},
        {"TabItem_2200usb", "TCtrlMediaGuidanceUsb", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_2300cameraCard", "TCtrlMediaGuidanceCameraCard", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_2400disc", "TCtrlMediaGuidanceDisc", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_2500socialLogin", "TCtrlSocialLogin", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_2600bluetooth", "TCtrlMediaGuidanceBluetoothPhoneUnknown", "TCtrlTileChoiceSourceMedia", true},
        {"TabItem_3100printGroups", "TCtrlProductChoicePrintGroup", nullptr, true},
        {"TabItem_3102printSurfaces", "TCtrlProductChoicePrintSurface", nullptr, true},
        {"TabItem_3105printSize", "TCtrlProductSizePrint", nullptr, true},
        {"TabItem_3110printFinish", "TCtrlProductChoicePrintFinish", nullptr, true},
        {"TabItem_3120printBorder", "TCtrlProductChoicePrintBorder", nullptr, true},
        {"TabItem_3130printFront", "TCtrlProductChoicePrintFront", nullptr, true},
        {"TabItem_3200calendarTypes", "TCtrlTileChoiceCalendarTypes", nullptr, true},
        {"TabItem_3210calendarSize", "TCtrlProductSizeCalendar", nullptr, true},
        {"TabItem_3220startDate", "TCtrlStartDate", nullptr, true},
        {"TabItem_3310cardGroups", "TCtrlProductChoiceCardGroups", nullptr, true},
        {"TabItem_3330cardSize", "TCtrlProductSizeCard", nullptr, true},
        {"TabItem_3340cardBackground", "TCtrlCardBackground", nullptr, true},
        {"TabItem_3400albumTypes", "TCtrlTileChoiceAlbumTypes", nullptr, true},
        {"TabItem_3410albumSize", "TCtrlProductSizeAlbum", nullptr, true},
        {"TabItem_3420albumTheme", "TCtrlAlbumTheme", nullptr, true},
        {"TabItem_3430albumFramesPerPage", "TCtrlAlbumFramesPerPage", nullptr, true},
        {"TabItem_3900selectImageCommon", "TCtrlSelectImageCommon", nullptr, true},
        {"TabItem_4100selectImagePrint", "TCtrlSelectImagePrint", nullptr, true},
        {"TabItem_4110changeSelectViewPrint", "TCtrlTileChoiceChangeViewPrint", nullptr, true},
        {"TabItem_4200overviewCalendar", "TCtrlOverviewCalendar", nullptr, true},
        {"TabItem_4210designCalendar", "TCtrlDesignCalendar", nullptr, true},
        {"TabItem_4300designCard", "TCtrlDesignCard", nullptr, true},
        {"TabItem_4400albumPagesCount", "TCtrlAlbumPagesCount", nullptr, true},
        {"TabItem_4410overviewAlbum", "TCtrlOverviewAlbum", nullptr, true},
        {"TabItem_4420designAlbum", "TCtrlDesignAlbum", nullptr, true},
        {"TabItem_6100printCropCheck", "TCtrlPrintCropCheck", nullptr, true},
        {"TabItem_7000addMedia", "TCtrlTileChoiceAddMedia", nullptr, true},
        {"TabItem_8000shoppingCart", "TCtrlShoppingCart", nullptr, true},
        {"TabItem_8100deliveryInformations", "TCtrlDeliveryInformations", nullptr, false},
        {"TabItem_8200customerDetails", "TCtrlCustomerDetails", nullptr, true},
        {"TabItem_9000orderTransfert", "TCtrlOrderTransfert", nullptr, false},
        {"TabItem_9100onlinePayment", "TCtrlOnlinePayment", nullptr, false},
        {"TabItem_z205expressOrder", "TCtrlOrderInfosAskExpress", nullptr, false},
        {"TabItem_z300recapOrder", "TCtrlOrderRecap", nullptr, true},
        {"TabItem_z400sendImg", "TCtrlImgSend", nullptr, true},
    };
    return rows;
}

// Each entry pairs a meta object with a function that creates the controller; no controller is
// made here. The list is built anew on each call, while emptyClasses() keeps a map made from it
// for lookups. A class missing here can be neither found nor registered, even if its row is in the
// table.
std::vector<TWorkflowStepClass> emptyWorkflowStepClasses()
{
    return {
        workflowStepClassOf<emptystep::TCtrlConnec>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceHomeProducts>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceSourceMedia>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceSourcePhone>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceAppInstall>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceWifiConnection>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceAppSend>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceAirPrintSend>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceUsbPhone>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceBluetooth>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceUsb>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceCameraCard>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceDisc>(),
        workflowStepClassOf<emptystep::TCtrlSocialLogin>(),
        workflowStepClassOf<emptystep::TCtrlMediaGuidanceBluetoothPhoneUnknown>(),
        workflowStepClassOf<emptystep::TCtrlProductChoicePrintGroup>(),
        workflowStepClassOf<emptystep::TCtrlProductChoicePrintSurface>(),
        workflowStepClassOf<emptystep::TCtrlProductSizePrint>(),
        workflowStepClassOf<emptystep::TCtrlProductChoicePrintFinish>(),
        workflowStepClassOf<emptystep::TCtrlProductChoicePrintBorder>(),
        workflowStepClassOf<emptystep::TCtrlProductChoicePrintFront>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceCalendarTypes>(),
        workflowStepClassOf<emptystep::TCtrlProductSizeCalendar>(),
        workflowStepClassOf<emptystep::TCtrlStartDate>(),
        workflowStepClassOf<emptystep::TCtrlProductChoiceCardGroups>(),
        workflowStepClassOf<emptystep::TCtrlProductSizeCard>(),
        workflowStepClassOf<emptystep::TCtrlCardBackground>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceAlbumTypes>(),
        workflowStepClassOf<emptystep::TCtrlProductSizeAlbum>(),
        workflowStepClassOf<emptystep::TCtrlAlbumTheme>(),
        workflowStepClassOf<emptystep::TCtrlAlbumFramesPerPage>(),
        workflowStepClassOf<emptystep::TCtrlSelectImageCommon>(),
        workflowStepClassOf<emptystep::TCtrlSelectImagePrint>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceChangeViewPrint>(),
        workflowStepClassOf<emptystep::TCtrlOverviewCalendar>(),
        workflowStepClassOf<emptystep::TCtrlDesignCalendar>(),
        workflowStepClassOf<emptystep::TCtrlDesignCard>(),
        workflowStepClassOf<emptystep::TCtrlAlbumPagesCount>(),
        workflowStepClassOf<emptystep::TCtrlOverviewAlbum>(),
        workflowStepClassOf<emptystep::TCtrlDesignAlbum>(),
        workflowStepClassOf<emptystep::TCtrlPrintCropCheck>(),
        workflowStepClassOf<emptystep::TCtrlTileChoiceAddMedia>(),
        workflowStepClassOf<emptystep::TCtrlShoppingCart>(),
        workflowStepClassOf<emptystep::TCtrlDeliveryInformations>(),
        workflowStepClassOf<emptystep::TCtrlCustomerDetails>(),
        workflowStepClassOf<emptystep::TCtrlOrderTransfert>(),
        workflowStepClassOf<emptystep::TCtrlOnlinePayment>(),
        workflowStepClassOf<emptystep::TCtrlOrderInfosAskExpress>(),
        workflowStepClassOf<emptystep::TCtrlOrderRecap>(),
        workflowStepClassOf<emptystep::TCtrlImgSend>(),
    };
}

// Returns the text after the last "::", or an empty string for a null step. In
// "emptystep::TCtrlConnec" the separator is at index 9, so mid(11) gives "TCtrlConnec". A class
// outside a namespace gives -1 and keeps its whole name. This is how a real TCtrlConnec gets the
// same key as the empty one.
QString workflowStepShortName(TWorkflowStep step)
{
    if (step == nullptr)
        return {};
    const QString name = QString::fromLatin1(step->className());
    const int sep = name.lastIndexOf(QLatin1String("::"));
    return sep < 0 ? name : name.mid(sep + 2);
}

namespace {

// The classes that stand in place of empty ones. As a static inside a function the map is made on
// first use, so a registration made while another source file initialises its statics finds it
// ready.
std::map<QString, TWorkflowStepClass>& registered()
{
    static std::map<QString, TWorkflowStepClass> classes;
    return classes;
}

// Later entries win: two classes with the same short name in different namespaces would leave one
// entry, with no error.
std::map<QString, TWorkflowStepClass> emptyClassesByName()
{
    std::map<QString, TWorkflowStepClass> result;
    for (const TWorkflowStepClass& cls : emptyWorkflowStepClasses())
        result[workflowStepShortName(cls.meta)] = cls;
    return result;
}

// Does not change after the first call, so Reset leaves it alone and Find can fall back on it once
// registered() is cleared.
const std::map<QString, TWorkflowStepClass>& emptyClasses()
{
    static const std::map<QString, TWorkflowStepClass> classes = emptyClassesByName();
    return classes;
}

} // namespace

// Takes the step name from the class itself, whatever its namespace. A class with a null meta
// gives an empty name, which the other overload refuses.
void TWorkflowStepClasses::Register(const TWorkflowStepClass& cls)
{
    Register(workflowStepShortName(cls.meta), cls);
}

// Registering a name a second time keeps the later class.
void TWorkflowStepClasses::Register(const QString& name, const TWorkflowStepClass& cls)
{
    // Tested before the map is written, so a refused name leaves the registrations as they were.
    // Without the test a misspelled name would be stored silently while the step itself kept its
    // empty class.
    if (emptyClasses().count(name) == 0)
        throw std::runtime_error("TWorkflowStepClasses.Register: unknown step " + name.toStdString());
    registered()[name] = cls;
}

// With a real TCtrlConnec registered, "TCtrlConnec" gives that class, while an unregistered
// "TCtrlImgSend" gives emptystep::TCtrlImgSend. The result is a copy, so a later Register or Reset
// does not alter what the caller holds. Step() comes through here too: a meta object fetched
// before a registration differs from the one fetched after it, so steps must not be compared
// across that change.
TWorkflowStepClass TWorkflowStepClasses::Find(const QString& name)
{
    if (auto it = registered().find(name); it != registered().end())
        return it->second;
    if (auto it = emptyClasses().find(name); it != emptyClasses().end())
        return it->second;
    throw std::runtime_error("TWorkflowStepClasses.Find: unknown step " + name.toStdString());
}

namespace {

// One slot for the whole process; it starts as an empty std::function, which stands for no browse.
TWorkflowStepClasses::TMobileImageBrowse& mobileImageBrowse()
{
    static TWorkflowStepClasses::TMobileImageBrowse start;
    return start;
}

} // namespace

// Must clear both stores, since a browse left behind would outlive the step class it was
// registered with.
void TWorkflowStepClasses::Reset()
{
    registered().clear();
    mobileImageBrowse() = nullptr;
}

// Replaces the browse set before; an empty function removes it.
void TWorkflowStepClasses::RegisterMobileImageBrowse(TMobileImageBrowse start)
{
    mobileImageBrowse() = std::move(start);
}

// Returns a copy, which is empty when nothing is registered. Test it before the call, because
// calling an empty std::function throws std::bad_function_call.
TWorkflowStepClasses::TMobileImageBrowse TWorkflowStepClasses::MobileImageBrowse()
{
    return mobileImageBrowse();
}
