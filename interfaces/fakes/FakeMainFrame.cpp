/*
 * Stands in for the main window in tests: most calls only log their name and return a fixed or
 * value-initialised answer, so code that needs an IMainFrame-like object can run without a real
 * one. The log, the shown errors, the wait-lock counter, the product visibilities, the shop info,
 * the photographer messages and the bitmap cache are state shared between threads under fLock.
 * That mutex is not recursive, so record() takes and releases it before a method locks it again
 * for its own state. Outside code (continuations, the WebSvcInit hook, the bitmap cache) runs with
 * the lock free, because it may call back into this object. The capitalised readers such as Calls,
 * CallCount and ShownErrors leave no trace in the log.
 */
#include "interfaces/fakes/FakeMainFrame.h"

#include "foundation/core/AppException.h"
#include "platform/MainThread.h"

TFakeMainFrame::TFakeMainFrame() = default;
TFakeMainFrame::~TFakeMainFrame() = default;

// Appends one log entry with the method name and whether the calling thread is the main one.
// Entries from several threads stand in the order in which they got fLock. It must not be called
// with fLock held: the mutex is not recursive and the thread would block on itself.
void TFakeMainFrame::record(const char* name)
{
    std::scoped_lock locker(fLock);
    fCalls.push_back({QString::fromUtf8(name), platform::isMainThread()});
}

// Gives a copy made under the lock, so the caller can walk it while other threads go on recording;
// calls made afterwards do not appear in it.
std::vector<TFakeMainFrame::TCall> TFakeMainFrame::Calls() const
{
    std::scoped_lock locker(fLock);
    return fCalls;
}

// Counts the entries whose name is exactly equal, case included. Overloads log the same name and
// are counted together: one priceRound on a TProductPrice and two on a Currency give 3 for
// "priceRound". A name that was not logged gives 0.
int TFakeMainFrame::CallCount(const QString& name) const
{
    std::scoped_lock locker(fLock);
    int count = 0;
    for (const TCall& call : fCalls)
        count += call.name == name ? 1 : 0;
    return count;
}

std::vector<TFakeMainFrame::TShownError> TFakeMainFrame::ShownErrors() const
{
    std::scoped_lock locker(fLock);
    return fShownErrors;
}

// Locks minus unlocks so far: three GuiWaitLock and two GuiWaitUnlock give 1, and balanced use
// comes back to 0.
int TFakeMainFrame::GuiWaitLockCount() const
{
    std::scoped_lock locker(fLock);
    return fGuiWaitLockCount;
}

// Reads the stored mode without logging, so a check made through it does not change the call
// counts. getProductVisibility relies on it taking the lock itself.
TProductVisibilityMode TFakeMainFrame::VisibilityOf(TProductVisibilityType family) const
{
    std::scoped_lock locker(fLock);
    return fVisibility[family];
}

// Empties the call log and the shown errors together, under one lock. The wait-lock counter, the
// visibilities, the shop info, the photographer messages and the bitmap cache keep their values,
// so a count taken after this still includes locks from before.
void TFakeMainFrame::ClearCalls()
{
    std::scoped_lock locker(fLock);
    fCalls.clear();
    fShownErrors.clear();
}

// Keeps the exception as class name and message instead of showing it, then runs the continuation
// at once on the calling thread, before returning. The exception object itself is not kept, so it
// may die after the call.
void TFakeMainFrame::ShowEx(const std::exception& e, const TThreadProc& continuation)
{
    record("ShowEx");
    {
        // This inner scope ends the lock before the continuation runs; a continuation that calls
        // any recording method would otherwise block on fLock.
        std::scoped_lock locker(fLock);
        fShownErrors.push_back({exceptionClassName(e), exceptionMessage(e), platform::isMainThread()});
    }
    // The continuation may be empty, and calling an empty function object would throw.
    if (continuation)
        continuation();
}

// Hands the proxy to the onWebSvcInit hook when one is set, on the calling thread and without
// fLock, so the hook may use this object. The proxy is not stored: GetWebSvcVXT still gives an
// empty pointer afterwards.
void TFakeMainFrame::WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy)
{
    record("WebSvcInit");
    if (onWebSvcInit)
        onWebSvcInit(proxy);
}

// Answers true, unlike most of the yes/no questions here, so callers that wait for rendering go on
// at once.
bool TFakeMainFrame::Is2DrenderingReady()
{
    record("Is2DrenderingReady");
    return true;
}

TLaunchMode TFakeMainFrame::GetLaunchMode()
{
    record("GetLaunchMode");
    return TLaunchMode::Normal;
}

// Takes fLock twice, once inside record and once for the counter. The log entry and the new count
// are therefore not one step: another thread may see the call in the log just before the count
// rises.
void TFakeMainFrame::GuiWaitLock()
{
    record("GuiWaitLock");
    std::scoped_lock locker(fLock);
    ++fGuiWaitLockCount;
}

// Lowers the counter without a floor: an unlock with no lock before it gives -1, which lets a test
// notice the imbalance through GuiWaitLockCount.
void TFakeMainFrame::GuiWaitUnlock()
{
    record("GuiWaitUnlock");
    std::scoped_lock locker(fLock);
    --fGuiWaitLockCount;
}

// Only the fact of the event is logged, not which event or its parameter, and no observer is told.
void TFakeMainFrame::EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param)
{
    record("EventObservedRaise");
}

void TFakeMainFrame::setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode)
{
    record("setProductVisibility");
    std::scoped_lock locker(fLock);
    fVisibility[family] = mode;
}

// Stores each pair over the old mode under a single lock, so a reader sees either none or all of
// the new modes. Families that are not in the argument keep their mode, and an empty argument
// changes nothing but the log.
void TFakeMainFrame::setProductVisibilities(const TProductVisibilities& modes)
{
    record("setProductVisibilities");
    std::scoped_lock locker(fLock);
    for (const auto& [family, mode] : modes)
        fVisibility[family] = mode;
}

TProductVisibilityMode TFakeMainFrame::getProductVisibility(TProductVisibilityType family)
{
    record("getProductVisibility");
    // VisibilityOf locks fLock itself, so no lock may be held here. The read adds no second entry:
    // one call of this method is one entry in the log.
    return VisibilityOf(family);
}

void TFakeMainFrame::goWorkflowNext(bool transition)
{
    record("goWorkflowNext");
}

QString TFakeMainFrame::Lang()
{
    record("Lang");
    std::scoped_lock locker(fLock);
    return fLang;
}

// Logs and returns, so a task that calls this at its checkpoints is not interrupted here.
void TFakeMainFrame::TaskCheckStop()
{
    record("TaskCheckStop");
}

// Answers false each time, so a loop that polls it runs to its own end.
bool TFakeMainFrame::TaskShouldStop()
{
    record("TaskShouldStop");
    return false;
}

// Gives an empty pointer even after WebSvcInit received a proxy; code under test that goes on to
// call the service must check it first.
std::shared_ptr<IVXTLabService> TFakeMainFrame::GetWebSvcVXT()
{
    record("GetWebSvcVXT");
    return {};
}

Demandeur2* TFakeMainFrame::GetWebSvcAsker()
{
    record("GetWebSvcAsker");
    return {};
}

Photographe2* TFakeMainFrame::GetWebSvcPhotographer()
{
    record("GetWebSvcPhotographer");
    return {};
}

// fUseMode is read without fLock, unlike fLang, so it has to be set before other threads start
// calling.
TKDUseMode TFakeMainFrame::KDUseMode()
{
    record("KDUseMode");
    return fUseMode;
}

KDConnectionModeValue TFakeMainFrame::KDConnectionMode()
{
    record("KDConnectionMode");
    return {};
}

TQDRdesign TFakeMainFrame::QDRdesign()
{
    record("QDRdesign");
    return {};
}

void TFakeMainFrame::deleteUserStepsList()
{
    record("deleteUserStepsList");
}

bool TFakeMainFrame::GetDebugMode()
{
    record("GetDebugMode");
    return {};
}

bool TFakeMainFrame::GetDevMode()
{
    record("GetDevMode");
    return {};
}

bool TFakeMainFrame::isCguMandatory()
{
    record("isCguMandatory");
    return {};
}

bool TFakeMainFrame::isAltPrintWorkflow()
{
    record("isAltPrintWorkflow");
    return {};
}

bool TFakeMainFrame::isJapanAddressStyle()
{
    record("isJapanAddressStyle");
    return {};
}

bool TFakeMainFrame::isJapanAddressStyle(const QString& languageCode)
{
    record("isJapanAddressStyle");
    return {};
}

// The list is empty, so a file filter built from it accepts no extension by name.
QStringList TFakeMainFrame::imageSupportedOnlyExtList()
{
    record("imageSupportedOnlyExtList");
    return {};
}

QStringList TFakeMainFrame::imageSupportedAndMrkExtList()
{
    record("imageSupportedAndMrkExtList");
    return {};
}

TConfigInfo* TFakeMainFrame::Config()
{
    record("Config");
    return {};
}

bool TFakeMainFrame::IsKiosk()
{
    record("IsKiosk");
    return {};
}

bool TFakeMainFrame::IsOnline()
{
    record("IsOnline");
    return {};
}

bool TFakeMainFrame::IsTxlOffline()
{
    record("IsTxlOffline");
    return {};
}

bool TFakeMainFrame::IsCdBurningAvailable()
{
    record("IsCdBurningAvailable");
    return {};
}

bool TFakeMainFrame::HasTouchScreen()
{
    record("HasTouchScreen");
    return {};
}

TBluetoothMode TFakeMainFrame::BluetoothMode()
{
    record("BluetoothMode");
    return {};
}

QString TFakeMainFrame::BluetoothPath()
{
    record("BluetoothPath");
    return {};
}

QString TFakeMainFrame::BluetoothDeviceId()
{
    record("BluetoothDeviceId");
    return {};
}

QString TFakeMainFrame::BluetoothDevicePwd()
{
    record("BluetoothDevicePwd");
    return {};
}

QString TFakeMainFrame::KioskOffLinePath()
{
    record("KioskOffLinePath");
    return {};
}

// Gives 0 whatever the value, not the value itself; a caller that divides by the result has to
// expect that.
double TFakeMainFrame::limitToZoom(double value)
{
    record("limitToZoom");
    return {};
}

QObject* TFakeMainFrame::GetFieldValueByName(const QString& name)
{
    record("GetFieldValueByName");
    return {};
}

int TFakeMainFrame::MaxBitmapSizeSupported()
{
    record("MaxBitmapSizeSupported");
    return {};
}

double TFakeMainFrame::MaxBitmapSizeSupportedInMm()
{
    record("MaxBitmapSizeSupportedInMm");
    return {};
}

// Gives a default QSizeF, which Qt sets to -1 by -1 and treats as invalid, not as a size of zero.
// dpiUsed is not written, so the caller's variable keeps what it held.
QSizeF TFakeMainFrame::BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit)
{
    record("BitmapSizeMmToPixel");
    return {};
}

void TFakeMainFrame::SetShopInfoDirty()
{
    record("SetShopInfoDirty");
}

void TFakeMainFrame::GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock)
{
    record("GuiQueueAddCall");
}

// The procedure is neither run nor stored, and the returned task is empty. Code whose effect lies
// inside proc shows only the log entry, and a caller that wants to wait on the task must test it
// first.
IThreadTaskPtr TFakeMainFrame::GuiQueueAddCall(const TThreadProc& proc, bool guiLock)
{
    record("GuiQueueAddCall");
    return {};
}

void TFakeMainFrame::BeginDrag(QObject* source, const QImage& dragPicture)
{
    record("BeginDrag");
}

bool TFakeMainFrame::dragObjectIsImage(const QMimeData* dragObject)
{
    record("dragObjectIsImage");
    return {};
}

// Answers false and leaves the image reference as it was, so the caller may read it only after a
// true result.
bool TFakeMainFrame::dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image)
{
    record("dragObjectAsImage");
    return {};
}

bool TFakeMainFrame::dragObjectIsImagesSet(const QMimeData* dragObject)
{
    record("dragObjectIsImagesSet");
    return {};
}

bool TFakeMainFrame::dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images)
{
    record("dragObjectAsImagesSet");
    return {};
}

// There is no order behind this object: the pointer is null, and callers that read the order must
// be ready for that.
TPrintOrder* TFakeMainFrame::GetOrder()
{
    record("GetOrder");
    return {};
}

bool TFakeMainFrame::FilesToCrypt()
{
    record("FilesToCrypt");
    return {};
}

TImgRawMode TFakeMainFrame::ToTransferAsRowIfPossible(const QString& pictureId)
{
    record("ToTransferAsRowIfPossible");
    return {};
}

void TFakeMainFrame::orderChanged()
{
    record("orderChanged");
}

void TFakeMainFrame::orderCancel()
{
    record("orderCancel");
}

void TFakeMainFrame::orderCancelAndUserPrefReset()
{
    record("orderCancelAndUserPrefReset");
}

void TFakeMainFrame::orderReload()
{
    record("orderReload");
}

void TFakeMainFrame::orderMarkAsUsed()
{
    record("orderMarkAsUsed");
}

// Nothing is read and the path is not kept; a test can see that a load was asked for and on which
// thread, but not for which file.
void TFakeMainFrame::orderLoad(const QString& path)
{
    record("orderLoad");
}

// The price is left as it was passed in. It shares its log name with the overload for a plain
// amount.
void TFakeMainFrame::priceRound(TProductPrice& price)
{
    record("priceRound");
}

// Gives a value-initialised Currency and not the amount passed in, so totals computed through this
// call do not carry the input.
Currency TFakeMainFrame::priceRound(Currency amount)
{
    record("priceRound");
    return {};
}

Currency TFakeMainFrame::priceTaxRound(Currency amount)
{
    record("priceTaxRound");
    return {};
}

QString TFakeMainFrame::priceToStr(bool withCurrency, Currency amount)
{
    record("priceToStr");
    return {};
}

QString TFakeMainFrame::pricePackToStr(int count, bool withUnit)
{
    record("pricePackToStr");
    return {};
}

QString TFakeMainFrame::priceToStr(const TProductPrice& price, bool withUnit)
{
    record("priceToStr");
    return {};
}

QString TFakeMainFrame::printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode)
{
    record("printFmtSizeLabel");
    return {};
}

QString TFakeMainFrame::albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode)
{
    record("albumFmtSizeLabel");
    return {};
}

// Unlike ShowEx, this neither adds to the shown errors nor runs the continuation: a sequence that
// goes on from there stops here, and the text cannot be read back.
void TFakeMainFrame::ShowError(const QString& text, const TThreadProc& continuation)
{
    record("ShowError");
}

void TFakeMainFrame::ShowInfo(const QString& text, const TThreadProc& continuation)
{
    record("ShowInfo");
}

void TFakeMainFrame::ShowWarning(const QString& text, const TThreadProc& continuation)
{
    record("ShowWarning");
}

// Neither branch runs, as if the question stayed unanswered. Code that continues in onYes or onNo
// does not get any further through this call.
void TFakeMainFrame::ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo)
{
    record("ConfirmYesNo");
}

void TFakeMainFrame::ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel)
{
    record("ConfirmOkCancel");
}

IMainPopupControllerPtr TFakeMainFrame::messageDlgCusto(const QString& iconName, const QString& title, const QString& text, const QString& button1Text, const TThreadProc& button1Proc, const QString& button2Text, const TThreadProc& button2Proc, bool closeOnClickOutside, const TThreadProc& closedProc)
{
    record("messageDlgCusto");
    return {};
}

void TFakeMainFrame::popupNoneCheck()
{
    record("popupNoneCheck");
}

void TFakeMainFrame::popupAdd(const IMainPopupControllerPtr& popup)
{
    record("popupAdd");
}

void TFakeMainFrame::popupClose(const IMainPopupControllerPtr& popup)
{
    record("popupClose");
}

int TFakeMainFrame::calcPopupLevel(QWidget* backgroundPanel)
{
    record("calcPopupLevel");
    return {};
}

IMainPopupControllerPtr TFakeMainFrame::popupShownGet(int depth)
{
    record("popupShownGet");
    return {};
}

// The type is logged as a call but not stored; getWorkflowType gives the same value-initialised
// type before and after. The step, visibility and data setters below work in the same way.
void TFakeMainFrame::setWorkflowType(TWorkflowType type)
{
    record("setWorkflowType");
}

TWorkflowType TFakeMainFrame::getWorkflowType()
{
    record("getWorkflowType");
    return {};
}

void TFakeMainFrame::goWorkflowStep(TWorkflowStep step, bool transition)
{
    record("goWorkflowStep");
}

void TFakeMainFrame::goWorkflowPrevious(bool transition)
{
    record("goWorkflowPrevious");
}

TWorkflowStep TFakeMainFrame::WorkflowStep()
{
    record("WorkflowStep");
    return {};
}

void TFakeMainFrame::setWorkflowStepVisible(TWorkflowStep step, bool visible)
{
    record("setWorkflowStepVisible");
}

bool TFakeMainFrame::getWorkflowStepVisible(TWorkflowStep step)
{
    record("getWorkflowStepVisible");
    return {};
}

void TFakeMainFrame::workflowStepCurrentHide()
{
    record("workflowStepCurrentHide");
}

void TFakeMainFrame::setWorkflowStepMax(TWorkflowStep step)
{
    record("setWorkflowStepMax");
}

void TFakeMainFrame::setWorkflowStepNextMax(TWorkflowStep step)
{
    record("setWorkflowStepNextMax");
}

void TFakeMainFrame::setWorkflowBreadCrumbVisible(bool visible)
{
    record("setWorkflowBreadCrumbVisible");
}

bool TFakeMainFrame::getWorkflowBreadCrumbVisible()
{
    record("getWorkflowBreadCrumbVisible");
    return {};
}

// The data is not kept, so getWorkflowData gives an empty pointer even for a class that was just
// set, and the caller's reference remains the one that owns it.
void TFakeMainFrame::setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data)
{
    record("setWorkflowData");
}

IWorkflowDataPtr TFakeMainFrame::getWorkflowData(TWorkflowDataClass dataClass)
{
    record("getWorkflowData");
    return {};
}

bool TFakeMainFrame::hasActionNextClick()
{
    record("hasActionNextClick");
    return {};
}

bool TFakeMainFrame::hasActionPreviousClick()
{
    record("hasActionPreviousClick");
    return {};
}

void TFakeMainFrame::ActionNextClick()
{
    record("ActionNextClick");
}

void TFakeMainFrame::ActionPreviousClick()
{
    record("ActionPreviousClick");
}

// Gives a copy of the shared pointer, taken under the lock, so the record stays alive for the
// caller even when SetWebSvcShopInfo replaces it meanwhile. Empty when no shop info was set.
std::shared_ptr<TShopInfo> TFakeMainFrame::GetWebSvcShopInfo()
{
    record("GetWebSvcShopInfo");
    std::lock_guard<std::mutex> lock(fLock);
    return fShopInfo;
}

void TFakeMainFrame::SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online)
{
    record("SetWebSvcShopInfo");
    // The record and its online flag change under one lock and so belong together. They are read
    // by two separate calls, though, and a set that falls between those calls gives values from
    // two different sets.
    std::lock_guard<std::mutex> lock(fLock);
    fShopInfo = shopInfo;
    fShopInfoOnline = online;
}

// Keeps the text as well as the log entry, in call order and with repeats, so a test can compare
// the messages through PhotographerMessages. ClearCalls does not empty this list.
void TFakeMainFrame::showPhotographerMessage(const QString& message)
{
    record("showPhotographerMessage");
    std::lock_guard<std::mutex> lock(fLock);
    fPhotographerMessages << message;
}

bool TFakeMainFrame::ShopInfoOnline() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fShopInfoOnline;
}

QStringList TFakeMainFrame::PhotographerMessages() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fPhotographerMessages;
}

QDRconsumer2* TFakeMainFrame::GetWebSvcConsumerBoot()
{
    record("GetWebSvcConsumerBoot");
    return {};
}

Consommateur2* TFakeMainFrame::GetWebSvcConsumerFull()
{
    record("GetWebSvcConsumerFull");
    return {};
}

void TFakeMainFrame::WebSvcConsumerForceUpdate()
{
    record("WebSvcConsumerForceUpdate");
}

QString TFakeMainFrame::GetWebSvcAskerClearPassword()
{
    record("GetWebSvcAskerClearPassword");
    return {};
}

QString TFakeMainFrame::GetWebSvcAskerClearLogin()
{
    record("GetWebSvcAskerClearLogin");
    return {};
}

// Only the method name enters the log; the password itself is neither stored nor logged, and the
// getter still gives an empty string.
void TFakeMainFrame::SetWebSvcAskerClearPassword(const QString& password)
{
    record("SetWebSvcAskerClearPassword");
}

void TFakeMainFrame::SetWebSvcAskerClearLogin(const QString& login)
{
    record("SetWebSvcAskerClearLogin");
}

Adresse2* TFakeMainFrame::GetWebSvcAddressHome()
{
    record("GetWebSvcAddressHome");
    return {};
}

Adresse2* TFakeMainFrame::GetWebSvcAddressInvoice()
{
    record("GetWebSvcAddressInvoice");
    return {};
}

TAdresseList* TFakeMainFrame::GetWebSvcAddressesDelivery()
{
    record("GetWebSvcAddressesDelivery");
    return {};
}

Adresse2* TFakeMainFrame::GetWebSvcAddressPhotographer()
{
    record("GetWebSvcAddressPhotographer");
    return {};
}

QString TFakeMainFrame::GetWebSvcPhotographerCgu()
{
    record("GetWebSvcPhotographerCgu");
    return {};
}

QString TFakeMainFrame::GetWebSvcPhotographerCgv()
{
    record("GetWebSvcPhotographerCgv");
    return {};
}

QString TFakeMainFrame::GetWebSvcPhotographerPriceFilename()
{
    record("GetWebSvcPhotographerPriceFilename");
    return {};
}

QString TFakeMainFrame::GetWebSvcPhotographerPriceFilepath()
{
    record("GetWebSvcPhotographerPriceFilepath");
    return {};
}

ConditionsKioskUse2* TFakeMainFrame::GetWebSvcCondKioskUse()
{
    record("GetWebSvcCondKioskUse");
    return {};
}

Monnaie2* TFakeMainFrame::GetWebSvcCurrency()
{
    record("GetWebSvcCurrency");
    return {};
}

QString TFakeMainFrame::WebSvcPhotographerName()
{
    record("WebSvcPhotographerName");
    return {};
}

QString TFakeMainFrame::PasswordForDirectPrintOrBurn()
{
    record("PasswordForDirectPrintOrBurn");
    return {};
}

bool TFakeMainFrame::IsDirectPrintAvailable()
{
    record("IsDirectPrintAvailable");
    return {};
}

TChannelList* TFakeMainFrame::GetWebSvcChannels()
{
    record("GetWebSvcChannels");
    return {};
}

bool TFakeMainFrame::GetWebSvcFrontPrintActivated()
{
    record("GetWebSvcFrontPrintActivated");
    return {};
}

QString TFakeMainFrame::GetWebSvcFrontPrintFormat()
{
    record("GetWebSvcFrontPrintFormat");
    return {};
}

TTirageList* TFakeMainFrame::GetWebSvcPrintProducts()
{
    record("GetWebSvcPrintProducts");
    return {};
}

TPrintTarifList* TFakeMainFrame::GetWebSvcPrintPrices()
{
    record("GetWebSvcPrintPrices");
    return {};
}

TTirageVisualList* TFakeMainFrame::GetWebSvcPrintVisuals()
{
    record("GetWebSvcPrintVisuals");
    return {};
}

Currency TFakeMainFrame::GetWebSvcUnitPrice(const Tirage2* format)
{
    record("GetWebSvcUnitPrice");
    return {};
}

TProductGroupList* TFakeMainFrame::GetWebSvcPrintGroups()
{
    record("GetWebSvcPrintGroups");
    return {};
}

TProductGroupList* TFakeMainFrame::GetWebSvcPrintSurfaces()
{
    record("GetWebSvcPrintSurfaces");
    return {};
}

TPrintTarifList* TFakeMainFrame::GetWebSvcTemplatePrices()
{
    record("GetWebSvcTemplatePrices");
    return {};
}

TTirageVisualList* TFakeMainFrame::GetWebSvcTemplateVisuals()
{
    record("GetWebSvcTemplateVisuals");
    return {};
}

TTemplateTervaloList* TFakeMainFrame::GetWebSvcTemplatesTervalo()
{
    record("GetWebSvcTemplatesTervalo");
    return {};
}

QDRtemplateTervaloFrameInfo* TFakeMainFrame::GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    record("GetWebSvcTemplateTervaloInfo");
    return {};
}

// Answers false, which goes with GetWebSvcTemplateTervaloInfo giving null: no template data is
// there after the call.
bool TFakeMainFrame::LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB)
{
    record("LoadWebSvcTemplateTervaloInfo");
    return {};
}

TTirageList* TFakeMainFrame::GetWebSvcTemplateProducts()
{
    record("GetWebSvcTemplateProducts");
    return {};
}

TTemplateCalendarList* TFakeMainFrame::GetWebSvcTemplateCalendars()
{
    record("GetWebSvcTemplateCalendars");
    return {};
}

TPhotographerAlbumList* TFakeMainFrame::GetWebSvcAlbumProducts()
{
    record("GetWebSvcAlbumProducts");
    return {};
}

TAlbumSizeList* TFakeMainFrame::GetWebSvcAlbumSize()
{
    record("GetWebSvcAlbumSize");
    return {};
}

TBackgroundRangeList* TFakeMainFrame::GetWebSvcBackgroundRange()
{
    record("GetWebSvcBackgroundRange");
    return {};
}

TAlbumPriceList* TFakeMainFrame::GetWebSvcAlbumPrice()
{
    record("GetWebSvcAlbumPrice");
    return {};
}

TAlbumCoverList* TFakeMainFrame::GetWebSvcAlbumCover()
{
    record("GetWebSvcAlbumCover");
    return {};
}

TMaterColorList* TFakeMainFrame::GetWebSvcMaterColor()
{
    record("GetWebSvcMaterColor");
    return {};
}

// Does not run or queue the procedure, and gives an empty task. Work sent to the service queue has
// to be called directly by a test that wants its effect.
IThreadTaskPtr TFakeMainFrame::WebSvcAddCall(const TThreadProc& proc)
{
    record("WebSvcAddCall");
    return {};
}

QString TFakeMainFrame::WebSvcRootUrl()
{
    record("WebSvcRootUrl");
    return {};
}

void TFakeMainFrame::SetWebSvcRootUrl(const QString& url)
{
    record("SetWebSvcRootUrl");
}

void TFakeMainFrame::SetBitmapCache(std::shared_ptr<IMainBitmapCache> cache)
{
    // Declared before the locker so that it is destroyed after it: locals die in reverse order. If
    // this held the last reference, the old cache is then torn down with fLock free, and its
    // destructor may call back here. With the two lines swapped, such a call would block.
    std::shared_ptr<IMainBitmapCache> old;
    std::scoped_lock locker(fLock);
    old = std::move(fBitmapCache);
    fBitmapCache = std::move(cache);
}

// Gives an owning copy under the lock, which the methods below use to reach the cache after the
// lock is released. It is not logged, so forwarding adds no entry of its own.
std::shared_ptr<IMainBitmapCache> TFakeMainFrame::GetBitmapCache() const
{
    std::scoped_lock locker(fLock);
    return fBitmapCache;
}

// The cache calls back (OnBitmapCacheSizeChanged): never forwarded under fLock.
std::shared_ptr<IOrderBitmap> TFakeMainFrame::BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode)
{
    record("BitmapCache");
    // The local copy keeps the cache alive until Access returns, even if another thread calls
    // SetBitmapCache in between; the access then finishes on the old cache.
    std::shared_ptr<IMainBitmapCache> cache = GetBitmapCache();
    // Without a cache the answer is a null bitmap, the same as a cache that has nothing to give
    // might return, so callers must test it.
    return cache ? cache->Access(source, width, height, mode) : nullptr;
}

void TFakeMainFrame::BitmapCacheCtrlStartUse(QObject* control)
{
    record("BitmapCacheCtrlStartUse");
    // With no cache set, the call is logged and otherwise does nothing. The pointer lives for the
    // whole if statement, which covers the forwarded call.
    if (std::shared_ptr<IMainBitmapCache> cache = GetBitmapCache())
        cache->controlStartUse(control);
}

void TFakeMainFrame::BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled)
{
    record("BitmapCacheCtrlEndUse");
    if (std::shared_ptr<IMainBitmapCache> cache = GetBitmapCache())
        cache->controlEndUse(control, useCleanEnabled);
}

void TFakeMainFrame::BitmapCacheCtrlDestroyed(QObject* control)
{
    record("BitmapCacheCtrlDestroyed");
    if (std::shared_ptr<IMainBitmapCache> cache = GetBitmapCache())
        cache->controlDestroyed(control);
}

void TFakeMainFrame::OnBitmapCacheSizeChanged()
{
    // record needs fLock, which is why the forwarding methods above must have released it before
    // they enter the cache.
    record("OnBitmapCacheSizeChanged");
}

TOrderImageBase* TFakeMainFrame::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    record("OrderImageReload");
    return {};
}

// Gives null and does not write ownedByCaller, so the caller must give the flag a value before the
// call.
TOrderImageBase* TFakeMainFrame::ScrapImageLoad(const QString& name, bool& ownedByCaller)
{
    record("ScrapImageLoad");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetResImg(const QString& resourceName, const QString& extension)
{
    record("GetResImg");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetDropImgExample(float width, float height)
{
    record("GetDropImgExample");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetImgNotFound()
{
    record("GetImgNotFound");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetImgTooBig()
{
    record("GetImgTooBig");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetCoverImage(int materColorId)
{
    record("GetCoverImage");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page)
{
    record("GetBackgroundImg");
    return {};
}

TOrderImageBase* TFakeMainFrame::GetCalImg(TTemplateProduct* product, TCustomizedPage* page)
{
    record("GetCalImg");
    return {};
}

QString TFakeMainFrame::GetFolderUpdatePathWithOs()
{
    record("GetFolderUpdatePathWithOs");
    return {};
}

bool TFakeMainFrame::IsUpdateAvailable()
{
    record("IsUpdateAvailable");
    return {};
}

void TFakeMainFrame::LaunchUpdate()
{
    record("LaunchUpdate");
}

void TFakeMainFrame::PurgeUpdateFolder()
{
    record("PurgeUpdateFolder");
}

// The observer is not stored, so registering does not prolong its life and it hears nothing from
// EventObservedRaise.
void TFakeMainFrame::EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    record("EventObserverRegister");
}

void TFakeMainFrame::EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    record("EventObserverUnregister");
}

// Gives 0, not 1, also after SetZoomFactor, which does not keep its argument. The thumbnail
// factors below behave alike, so a size multiplied by one of them becomes 0.
float TFakeMainFrame::GetZoomFactor()
{
    record("GetZoomFactor");
    return {};
}

void TFakeMainFrame::SetZoomFactor(float factor)
{
    record("SetZoomFactor");
}

float TFakeMainFrame::GetThumbnailsFactor()
{
    record("GetThumbnailsFactor");
    return {};
}

void TFakeMainFrame::SetThumbnailsFactor(float factor)
{
    record("SetThumbnailsFactor");
}

float TFakeMainFrame::GetThumbnailsBigFactor()
{
    record("GetThumbnailsBigFactor");
    return {};
}

void TFakeMainFrame::SetThumbnailsBigFactor(float factor)
{
    record("SetThumbnailsBigFactor");
}

float TFakeMainFrame::GetThumbnailsOvwFactor()
{
    record("GetThumbnailsOvwFactor");
    return {};
}

void TFakeMainFrame::SetThumbnailsOvwFactor(float factor)
{
    record("SetThumbnailsOvwFactor");
}

void TFakeMainFrame::updateTopBarInfo()
{
    record("updateTopBarInfo");
}

QString TFakeMainFrame::AppMemoryUsageStr()
{
    record("AppMemoryUsageStr");
    return {};
}

QString TFakeMainFrame::AppMemoryUsageStrRelease()
{
    record("AppMemoryUsageStrRelease");
    return {};
}

QString TFakeMainFrame::AppMemoryUsageStrReleaseFast()
{
    record("AppMemoryUsageStrReleaseFast");
    return {};
}

void TFakeMainFrame::MemCheckAll(const QString& label)
{
    record("MemCheckAll");
}

// Answers false for each feature name, so code under test takes its path without the feature.
bool TFakeMainFrame::isQDRfeatureOk(const QString& featureName)
{
    record("isQDRfeatureOk");
    return {};
}

bool TFakeMainFrame::checkPhotographer()
{
    record("checkPhotographer");
    return {};
}

// Gives 0, the value-initialised quint8, whatever was set elsewhere.
quint8 TFakeMainFrame::customerDetailMode()
{
    record("customerDetailMode");
    return {};
}

bool TFakeMainFrame::isCalibrationEnabledForDevice()
{
    record("isCalibrationEnabledForDevice");
    return {};
}

QString TFakeMainFrame::calibrationImagePath()
{
    record("calibrationImagePath");
    return {};
}
