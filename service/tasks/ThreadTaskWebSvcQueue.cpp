/*
 * Gives the tasks of a web service queue a main frame they can call from the queue's worker
 * thread. The queue is itself an IMainFrame: mainFrame() returns the queue, and its methods stand
 * in front of the real frame in fMain. A call takes one of three paths: straight to fMain on the
 * calling thread, to fMain through MainThreadSynchro while the task waits, or into an exception
 * because the operation is closed to tasks. The service proxy, asker and photographer come from
 * the queue base instead of fMain. Errors that a task leaves unhandled reach ProcessError, which
 * shows them on the main thread before the next task starts.
 */
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"
#include "platform/MainThread.h"

// The forwarding methods use fMain without a null check, and tasks reach it from the worker. The
// frame must therefore exist for as long as tasks can run; only ProcessError copes with a queue
// that has none.
TThreadTaskWebSvcQueue::TThreadTaskWebSvcQueue(QCoreApplication* application, IMainFrame* mainFrame,
                                               const QString& name)
    : TThreadTaskQueue(application, mainFrame, name)
{
}

// Once this destructor body is left, virtual calls such as ProcessError or mainFrame resolve to
// the base class, and the facade no longer exists for a task still using it. That is why the stop
// belongs here and cannot be left to the base destructor alone.
TThreadTaskWebSvcQueue::~TThreadTaskWebSvcQueue()
{
    // The worker ends before this part of the queue goes.
    shutdown();
}

// The queue whose worker is the calling thread, or nullptr. The cast gives nullptr both when the
// thread runs no queue and when it runs a queue of another class, so callers have to test the
// result.
TThreadTaskWebSvcQueue* TThreadTaskWebSvcQueue::Current()
{
    return dynamic_cast<TThreadTaskWebSvcQueue*>(TThreadTaskQueueWithoutThread::Current());
}

// Raises the error of the operations closed to tasks. It throws on every call, which is why
// callers with a result type have no return statement. The thread is not checked: a call through
// the facade is refused on the main thread too, so code there has to use the real frame, which
// WindowOf gives.
void TThreadTaskWebSvcQueue::refuse(const char* operation)
{
    // For example, refuse("popupAdd") raises "TThreadTaskWebSvcQueue.popupAdd: available only on
    // main thread !". This is an EappBase and not an ECancel, so if the task does not handle it,
    // ProcessError shows it.
    throw EappBase(QStringLiteral("TThreadTaskWebSvcQueue.") + QLatin1String(operation)
                   + QStringLiteral(": available only on main thread !"));
}

// Runs when a task ends with an error it did not handle itself. The tests go from the most
// specific to the general: the task's own handler, then nothing to show or nowhere to show it,
// then a silent cancel, and last the message on the main thread.
void TThreadTaskWebSvcQueue::ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e)
{
    // The task's handler comes first and may see a null e, since the null test follows it. When it
    // returns true the error is settled and nothing is shown.
    if (task && task->onProcessError(e))
        return;
    if (e == nullptr || fMain == nullptr)
        return;
    // A cancel without message is silent: nothing to show.
    const auto* cancel = dynamic_cast<const ECancel*>(e);
    // An ECancel with an empty text ends here, while an ECancel with a text such as "Disk full"
    // goes on and is shown like any other error.
    if (cancel != nullptr && cancel->Message().isEmpty())
        return;
    // The next task starts only once the customer has been told.
    try {
        // Only the pointer e is captured, not the exception. This works because the call blocks
        // until ShowEx has returned, so the exception is still alive; a posted call would need its
        // own copy.
        platform::mainThreadSynchronize([this, e]() { fMain->ShowEx(*e); });
    } catch (const std::exception& failure) {
        // A failure while showing the error is only traced. Letting it out would replace the
        // task's error with a second one inside the queue's own error handling.
        errorTrace(QStringLiteral("%s.ProcessError"), {DebugLabel()}, &failure);
    } catch (...) {
        // Something not derived from std::exception gives no object to pass on, so only the
        // queue's label is traced.
        errorTrace(QStringLiteral("%s.ProcessError: unknown exception"), {DebugLabel()});
    }
}

// A task that asks its queue for the main frame gets this facade, so its calls follow the thread
// rules of the methods below. Returning fMain here would let tasks call window code directly from
// the worker.
IMainFrame* TThreadTaskWebSvcQueue::mainFrame()
{
    return this;
}

// Served by this queue and not by fMain, so a task works with the proxy of its own queue. The base
// class name in the call is needed: without it the method would call itself without end. The same
// holds for the asker and the photographer below.
std::shared_ptr<IVXTLabService> TThreadTaskWebSvcQueue::GetWebSvcVXT()
{
    return TThreadTaskQueue::GetWebSvcVXT();
}

Demandeur2* TThreadTaskWebSvcQueue::GetWebSvcAsker()
{
    return TThreadTaskQueue::GetWebSvcAsker();
}

Photographe2* TThreadTaskWebSvcQueue::GetWebSvcPhotographer()
{
    return TThreadTaskQueue::GetWebSvcPhotographer();
}

// For long loops in a task: raises ECancel if the running task is to be cancelled, so the loop
// unwinds without testing a result. TaskShouldStop answers the same question with a bool, for code
// that has to tidy up before it leaves.
void TThreadTaskWebSvcQueue::TaskCheckStop()
{
    CheckCancel();
}

bool TThreadTaskWebSvcQueue::TaskShouldStop()
{
    return TaskToCancel();
}

// Enters the call in this queue, with no attached data and at normal priority, so it waits behind
// the tasks already entered. Work meant for the main thread's queue goes through GuiQueueAddCall
// instead.
IThreadTaskPtr TThreadTaskWebSvcQueue::WebSvcAddCall(const TThreadProc& proc)
{
    return AddCall(proc, {}, false);
}

// This and the other plain forwards run fMain's method on the calling thread, usually the worker.
// Whatever is added to such a method in the real frame must therefore cope with being called off
// the main thread, or the forward here has to change to MainThreadSynchro.
TKDUseMode TThreadTaskWebSvcQueue::KDUseMode()
{
    return fMain->KDUseMode();
}

KDConnectionModeValue TThreadTaskWebSvcQueue::KDConnectionMode()
{
    return fMain->KDConnectionMode();
}

TQDRdesign TThreadTaskWebSvcQueue::QDRdesign()
{
    return fMain->QDRdesign();
}

void TThreadTaskWebSvcQueue::deleteUserStepsList()
{
    fMain->deleteUserStepsList();
}

QString TThreadTaskWebSvcQueue::Lang()
{
    return fMain->Lang();
}

bool TThreadTaskWebSvcQueue::GetDebugMode()
{
    return fMain->GetDebugMode();
}

bool TThreadTaskWebSvcQueue::GetDevMode()
{
    return fMain->GetDevMode();
}

bool TThreadTaskWebSvcQueue::isCguMandatory()
{
    return fMain->isCguMandatory();
}

bool TThreadTaskWebSvcQueue::isAltPrintWorkflow()
{
    bool result{};
    // The lambda writes to the local result by reference. That is valid because MainThreadSynchro
    // returns only after the lambda has run; if it raises instead, result is dropped and the task
    // sees the exception.
    MainThreadSynchro([&]() { result = fMain->isAltPrintWorkflow(); });
    return result;
}

bool TThreadTaskWebSvcQueue::isJapanAddressStyle()
{
    return fMain->isJapanAddressStyle();
}

bool TThreadTaskWebSvcQueue::isJapanAddressStyle(const QString& languageCode)
{
    return fMain->isJapanAddressStyle(languageCode);
}

bool TThreadTaskWebSvcQueue::Is2DrenderingReady()
{
    return fMain->Is2DrenderingReady();
}

QStringList TThreadTaskWebSvcQueue::imageSupportedOnlyExtList()
{
    return fMain->imageSupportedOnlyExtList();
}

QStringList TThreadTaskWebSvcQueue::imageSupportedAndMrkExtList()
{
    return fMain->imageSupportedAndMrkExtList();
}

TConfigInfo* TThreadTaskWebSvcQueue::Config()
{
    return fMain->Config();
}

bool TThreadTaskWebSvcQueue::IsKiosk()
{
    return fMain->IsKiosk();
}

bool TThreadTaskWebSvcQueue::IsOnline()
{
    return fMain->IsOnline();
}

bool TThreadTaskWebSvcQueue::IsTxlOffline()
{
    return fMain->IsTxlOffline();
}

bool TThreadTaskWebSvcQueue::IsCdBurningAvailable()
{
    return fMain->IsCdBurningAvailable();
}

bool TThreadTaskWebSvcQueue::HasTouchScreen()
{
    return fMain->HasTouchScreen();
}

TBluetoothMode TThreadTaskWebSvcQueue::BluetoothMode()
{
    return fMain->BluetoothMode();
}

QString TThreadTaskWebSvcQueue::BluetoothPath()
{
    return fMain->BluetoothPath();
}

QString TThreadTaskWebSvcQueue::BluetoothDeviceId()
{
    return fMain->BluetoothDeviceId();
}

QString TThreadTaskWebSvcQueue::BluetoothDevicePwd()
{
    return fMain->BluetoothDevicePwd();
}

QString TThreadTaskWebSvcQueue::KioskOffLinePath()
{
    return fMain->KioskOffLinePath();
}

double TThreadTaskWebSvcQueue::limitToZoom(double value)
{
    return fMain->limitToZoom(value);
}

// Fails on any thread and has its own text, since the call is not expected here at all, whereas
// refuse names operations that belong to the main thread.
QObject* TThreadTaskWebSvcQueue::GetFieldValueByName(const QString& name)
{
    throw EappBase(QStringLiteral("TThreadTaskWebSvcQueue.GetFieldValueByName: unexpected call"));
}

int TThreadTaskWebSvcQueue::MaxBitmapSizeSupported()
{
    return fMain->MaxBitmapSizeSupported();
}

double TThreadTaskWebSvcQueue::MaxBitmapSizeSupportedInMm()
{
    return fMain->MaxBitmapSizeSupportedInMm();
}

// dpiUsed is handed through untouched, so a value fMain stores there lands directly in the
// caller's variable.
QSizeF TThreadTaskWebSvcQueue::BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit)
{
    return fMain->BitmapSizeMmToPixel(channelId, sizeMm, dpiUsed, gpuLimit);
}

void TThreadTaskWebSvcQueue::SetShopInfoDirty()
{
    fMain->SetShopInfoDirty();
}

// The task goes to the queue behind fMain, not to this one, so it does not run on this worker.
// Anything the task refers to must stay valid until it has run there, which may be after the
// calling task has ended.
void TThreadTaskWebSvcQueue::GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock)
{
    fMain->GuiQueueAddCall(task, guiLock);
}

IThreadTaskPtr TThreadTaskWebSvcQueue::GuiQueueAddCall(const TThreadProc& proc, bool guiLock)
{
    return fMain->GuiQueueAddCall(proc, guiLock);
}

// The drag operations are refused instead of being passed to the main thread: a task that calls
// one gets an exception and no drag starts.
void TThreadTaskWebSvcQueue::BeginDrag(QObject* source, const QImage& dragPicture)
{
    refuse("BeginDrag");
}

bool TThreadTaskWebSvcQueue::dragObjectIsImage(const QMimeData* dragObject)
{
    refuse("dragObjectIsImage");
}

bool TThreadTaskWebSvcQueue::dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image)
{
    refuse("dragObjectAsImage");
}

bool TThreadTaskWebSvcQueue::dragObjectIsImagesSet(const QMimeData* dragObject)
{
    refuse("dragObjectIsImagesSet");
}

bool TThreadTaskWebSvcQueue::dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images)
{
    refuse("dragObjectAsImagesSet");
}

// Passes on fMain's pointer without a copy or a lock. A task that changes the order works on the
// object fMain handed out, and has to agree with the main thread on who touches it when.
TPrintOrder* TThreadTaskWebSvcQueue::GetOrder()
{
    return fMain->GetOrder();
}

bool TThreadTaskWebSvcQueue::FilesToCrypt()
{
    return fMain->FilesToCrypt();
}

TImgRawMode TThreadTaskWebSvcQueue::ToTransferAsRowIfPossible(const QString& pictureId)
{
    return fMain->ToTransferAsRowIfPossible(pictureId);
}

// The order notifications from here to orderMarkAsUsed run on the main thread while the task
// waits. When the call returns, fMain has finished its part, so the next line of the task can rely
// on it.
void TThreadTaskWebSvcQueue::orderChanged()
{
    MainThreadSynchro([&]() { fMain->orderChanged(); });
}

void TThreadTaskWebSvcQueue::orderCancel()
{
    MainThreadSynchro([&]() { fMain->orderCancel(); });
}

void TThreadTaskWebSvcQueue::orderCancelAndUserPrefReset()
{
    MainThreadSynchro([&]() { fMain->orderCancelAndUserPrefReset(); });
}

void TThreadTaskWebSvcQueue::orderReload()
{
    MainThreadSynchro([&]() { fMain->orderReload(); });
}

void TThreadTaskWebSvcQueue::orderMarkAsUsed()
{
    MainThreadSynchro([&]() { fMain->orderMarkAsUsed(); });
}

// Unlike orderReload, this goes to fMain on the calling thread. Any step of the load that needs
// the main thread must make its own way there inside fMain.
void TThreadTaskWebSvcQueue::orderLoad(const QString& path)
{
    fMain->orderLoad(path);
}

// The rounding happens in the caller's price object, as there is no return value; the overload
// below leaves its argument alone and returns the rounded amount.
void TThreadTaskWebSvcQueue::priceRound(TProductPrice& price)
{
    fMain->priceRound(price);
}

Currency TThreadTaskWebSvcQueue::priceRound(Currency amount)
{
    return fMain->priceRound(amount);
}

Currency TThreadTaskWebSvcQueue::priceTaxRound(Currency amount)
{
    return fMain->priceTaxRound(amount);
}

QString TThreadTaskWebSvcQueue::priceToStr(bool withCurrency, Currency amount)
{
    return fMain->priceToStr(withCurrency, amount);
}

QString TThreadTaskWebSvcQueue::pricePackToStr(int count, bool withUnit)
{
    return fMain->pricePackToStr(count, withUnit);
}

QString TThreadTaskWebSvcQueue::priceToStr(const TProductPrice& price, bool withUnit)
{
    return fMain->priceToStr(price, withUnit);
}

QString TThreadTaskWebSvcQueue::printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode)
{
    return fMain->printFmtSizeLabel(format, tpl, mode);
}

QString TThreadTaskWebSvcQueue::albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode)
{
    return fMain->albumFmtSizeLabel(book, mode);
}

// The exception and the continuation are passed by reference and stay valid during the call
// because the task is blocked in it. The task must not hold a lock here that the main thread may
// need, or both wait for each other; this applies to each method that uses MainThreadSynchro.
void TThreadTaskWebSvcQueue::ShowEx(const std::exception& e, const TThreadProc& continuation)
{
    MainThreadSynchro([&]() { fMain->ShowEx(e, continuation); });
}

void TThreadTaskWebSvcQueue::ShowError(const QString& text, const TThreadProc& continuation)
{
    MainThreadSynchro([&]() { fMain->ShowError(text, continuation); });
}

void TThreadTaskWebSvcQueue::ShowInfo(const QString& text, const TThreadProc& continuation)
{
    MainThreadSynchro([&]() { fMain->ShowInfo(text, continuation); });
}

void TThreadTaskWebSvcQueue::ShowWarning(const QString& text, const TThreadProc& continuation)
{
    MainThreadSynchro([&]() { fMain->ShowWarning(text, continuation); });
}

// Returns nothing, so the customer's choice reaches the task's code only through onYes or onNo.
// Code placed after this call must not assume that an answer was given.
void TThreadTaskWebSvcQueue::ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo)
{
    MainThreadSynchro([&]() { fMain->ConfirmYesNo(text, onYes, onNo); });
}

void TThreadTaskWebSvcQueue::ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel)
{
    MainThreadSynchro([&]() { fMain->ConfirmOkCancel(text, onOk, onCancel); });
}

// Hands back the controller that fMain created on the main thread. The popup methods below are
// closed to tasks, so a task cannot pass it to popupClose on this facade.
IMainPopupControllerPtr TThreadTaskWebSvcQueue::messageDlgCusto(const QString& iconName, const QString& title, const QString& text, const QString& button1Text, const TThreadProc& button1Proc, const QString& button2Text, const TThreadProc& button2Proc, bool closeOnClickOutside, const TThreadProc& closedProc)
{
    IMainPopupControllerPtr result{};
    MainThreadSynchro([&]() { result = fMain->messageDlgCusto(iconName, title, text, button1Text, button1Proc, button2Text, button2Proc, closeOnClickOutside, closedProc); });
    return result;
}

void TThreadTaskWebSvcQueue::popupNoneCheck()
{
    refuse("popupNoneCheck");
}

void TThreadTaskWebSvcQueue::popupAdd(const IMainPopupControllerPtr& popup)
{
    refuse("popupAdd");
}

void TThreadTaskWebSvcQueue::popupClose(const IMainPopupControllerPtr& popup)
{
    refuse("popupClose");
}

// Takes a QWidget, and Qt allows widgets to be used on the main thread only. The other popup stack
// operations are closed to tasks in the same way.
int TThreadTaskWebSvcQueue::calcPopupLevel(QWidget* backgroundPanel)
{
    refuse("calcPopupLevel");
}

IMainPopupControllerPtr TThreadTaskWebSvcQueue::popupShownGet(int depth)
{
    refuse("popupShownGet");
}

// Moving through the workflow is closed to tasks, even for the methods that only read its state.
// Open to them are hiding the current step and exchanging the workflow data, both through the main
// thread.
void TThreadTaskWebSvcQueue::setWorkflowType(TWorkflowType type)
{
    refuse("setWorkflowType");
}

TWorkflowType TThreadTaskWebSvcQueue::getWorkflowType()
{
    refuse("getWorkflowType");
}

void TThreadTaskWebSvcQueue::goWorkflowStep(TWorkflowStep step, bool transition)
{
    refuse("goWorkflowStep");
}

void TThreadTaskWebSvcQueue::goWorkflowNext(bool transition)
{
    refuse("goWorkflowNext");
}

void TThreadTaskWebSvcQueue::goWorkflowPrevious(bool transition)
{
    refuse("goWorkflowPrevious");
}

TWorkflowStep TThreadTaskWebSvcQueue::WorkflowStep()
{
    refuse("WorkflowStep");
}

void TThreadTaskWebSvcQueue::setWorkflowStepVisible(TWorkflowStep step, bool visible)
{
    refuse("setWorkflowStepVisible");
}

bool TThreadTaskWebSvcQueue::getWorkflowStepVisible(TWorkflowStep step)
{
    refuse("getWorkflowStepVisible");
}

// An exception among the step methods: a task may hide the current step, but it cannot choose
// another one, since the goWorkflow methods are refused.
void TThreadTaskWebSvcQueue::workflowStepCurrentHide()
{
    MainThreadSynchro([&]() { fMain->workflowStepCurrentHide(); });
}

void TThreadTaskWebSvcQueue::setWorkflowStepMax(TWorkflowStep step)
{
    refuse("setWorkflowStepMax");
}

void TThreadTaskWebSvcQueue::setWorkflowStepNextMax(TWorkflowStep step)
{
    refuse("setWorkflowStepNextMax");
}

void TThreadTaskWebSvcQueue::setWorkflowBreadCrumbVisible(bool visible)
{
    refuse("setWorkflowBreadCrumbVisible");
}

bool TThreadTaskWebSvcQueue::getWorkflowBreadCrumbVisible()
{
    refuse("getWorkflowBreadCrumbVisible");
}

// Set and get both run on the main thread, so a task's access to the workflow data falls between
// two main-thread events and never in the middle of one. A get followed by a set is still two
// separate calls, and main-thread code can run in between.
void TThreadTaskWebSvcQueue::setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data)
{
    MainThreadSynchro([&]() { fMain->setWorkflowData(dataClass, data); });
}

IWorkflowDataPtr TThreadTaskWebSvcQueue::getWorkflowData(TWorkflowDataClass dataClass)
{
    IWorkflowDataPtr result{};
    MainThreadSynchro([&]() { result = fMain->getWorkflowData(dataClass); });
    return result;
}

bool TThreadTaskWebSvcQueue::hasActionNextClick()
{
    refuse("hasActionNextClick");
}

bool TThreadTaskWebSvcQueue::hasActionPreviousClick()
{
    refuse("hasActionPreviousClick");
}

void TThreadTaskWebSvcQueue::ActionNextClick()
{
    refuse("ActionNextClick");
}

void TThreadTaskWebSvcQueue::ActionPreviousClick()
{
    refuse("ActionPreviousClick");
}

// The shared pointer keeps the shop info alive for the task that holds it, even if
// SetWebSvcShopInfo gives fMain another one meanwhile. Such a task goes on with the older object
// until it asks again.
std::shared_ptr<TShopInfo> TThreadTaskWebSvcQueue::GetWebSvcShopInfo()
{
    return fMain->GetWebSvcShopInfo();
}

void TThreadTaskWebSvcQueue::SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online)
{
    MainThreadSynchro([&]() { fMain->SetWebSvcShopInfo(shopInfo, online); });
}

void TThreadTaskWebSvcQueue::showPhotographerMessage(const QString& message)
{
    MainThreadSynchro([&]() { fMain->showPhotographerMessage(message); });
}

QDRconsumer2* TThreadTaskWebSvcQueue::GetWebSvcConsumerBoot()
{
    return fMain->GetWebSvcConsumerBoot();
}

Consommateur2* TThreadTaskWebSvcQueue::GetWebSvcConsumerFull()
{
    return fMain->GetWebSvcConsumerFull();
}

void TThreadTaskWebSvcQueue::WebSvcConsumerForceUpdate()
{
    fMain->WebSvcConsumerForceUpdate();
}

QString TThreadTaskWebSvcQueue::GetWebSvcAskerClearPassword()
{
    return fMain->GetWebSvcAskerClearPassword();
}

QString TThreadTaskWebSvcQueue::GetWebSvcAskerClearLogin()
{
    return fMain->GetWebSvcAskerClearLogin();
}

// The setters of the login data change fMain on the main thread, while the getters above read it
// from the calling thread. Password and login are two calls, so main-thread code can see the new
// password with the old login in between.
void TThreadTaskWebSvcQueue::SetWebSvcAskerClearPassword(const QString& password)
{
    MainThreadSynchro([&]() { fMain->SetWebSvcAskerClearPassword(password); });
}

void TThreadTaskWebSvcQueue::SetWebSvcAskerClearLogin(const QString& login)
{
    MainThreadSynchro([&]() { fMain->SetWebSvcAskerClearLogin(login); });
}

// The address, product, price and album getters from here on pass fMain's raw pointers through.
// Nothing here copies, locks or extends the life of the objects, so a task must not keep such a
// pointer beyond the time fMain keeps the data.
Adresse2* TThreadTaskWebSvcQueue::GetWebSvcAddressHome()
{
    return fMain->GetWebSvcAddressHome();
}

Adresse2* TThreadTaskWebSvcQueue::GetWebSvcAddressInvoice()
{
    return fMain->GetWebSvcAddressInvoice();
}

TAdresseList* TThreadTaskWebSvcQueue::GetWebSvcAddressesDelivery()
{
    return fMain->GetWebSvcAddressesDelivery();
}

Adresse2* TThreadTaskWebSvcQueue::GetWebSvcAddressPhotographer()
{
    return fMain->GetWebSvcAddressPhotographer();
}

QString TThreadTaskWebSvcQueue::GetWebSvcPhotographerCgu()
{
    return fMain->GetWebSvcPhotographerCgu();
}

QString TThreadTaskWebSvcQueue::GetWebSvcPhotographerCgv()
{
    return fMain->GetWebSvcPhotographerCgv();
}

QString TThreadTaskWebSvcQueue::GetWebSvcPhotographerPriceFilename()
{
    return fMain->GetWebSvcPhotographerPriceFilename();
}

QString TThreadTaskWebSvcQueue::GetWebSvcPhotographerPriceFilepath()
{
    return fMain->GetWebSvcPhotographerPriceFilepath();
}

ConditionsKioskUse2* TThreadTaskWebSvcQueue::GetWebSvcCondKioskUse()
{
    return fMain->GetWebSvcCondKioskUse();
}

Monnaie2* TThreadTaskWebSvcQueue::GetWebSvcCurrency()
{
    return fMain->GetWebSvcCurrency();
}

QString TThreadTaskWebSvcQueue::WebSvcPhotographerName()
{
    return fMain->WebSvcPhotographerName();
}

QString TThreadTaskWebSvcQueue::PasswordForDirectPrintOrBurn()
{
    return fMain->PasswordForDirectPrintOrBurn();
}

bool TThreadTaskWebSvcQueue::IsDirectPrintAvailable()
{
    return fMain->IsDirectPrintAvailable();
}

TChannelList* TThreadTaskWebSvcQueue::GetWebSvcChannels()
{
    return fMain->GetWebSvcChannels();
}

bool TThreadTaskWebSvcQueue::GetWebSvcFrontPrintActivated()
{
    return fMain->GetWebSvcFrontPrintActivated();
}

QString TThreadTaskWebSvcQueue::GetWebSvcFrontPrintFormat()
{
    return fMain->GetWebSvcFrontPrintFormat();
}

TTirageList* TThreadTaskWebSvcQueue::GetWebSvcPrintProducts()
{
    return fMain->GetWebSvcPrintProducts();
}

TPrintTarifList* TThreadTaskWebSvcQueue::GetWebSvcPrintPrices()
{
    return fMain->GetWebSvcPrintPrices();
}

TTirageVisualList* TThreadTaskWebSvcQueue::GetWebSvcPrintVisuals()
{
    return fMain->GetWebSvcPrintVisuals();
}

Currency TThreadTaskWebSvcQueue::GetWebSvcUnitPrice(const Tirage2* format)
{
    return fMain->GetWebSvcUnitPrice(format);
}

TProductGroupList* TThreadTaskWebSvcQueue::GetWebSvcPrintGroups()
{
    return fMain->GetWebSvcPrintGroups();
}

TProductGroupList* TThreadTaskWebSvcQueue::GetWebSvcPrintSurfaces()
{
    return fMain->GetWebSvcPrintSurfaces();
}

TPrintTarifList* TThreadTaskWebSvcQueue::GetWebSvcTemplatePrices()
{
    return fMain->GetWebSvcTemplatePrices();
}

TTirageVisualList* TThreadTaskWebSvcQueue::GetWebSvcTemplateVisuals()
{
    return fMain->GetWebSvcTemplateVisuals();
}

TTemplateTervaloList* TThreadTaskWebSvcQueue::GetWebSvcTemplatesTervalo()
{
    return fMain->GetWebSvcTemplatesTervalo();
}

// Refused with a text of its own instead of through refuse, like the load method below. Code that
// needs the frame info has to run on the main thread with the real frame.
QDRtemplateTervaloFrameInfo* TThreadTaskWebSvcQueue::GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    throw EappBase(QStringLiteral("TThreadTaskWebSvcQueue.GetWebSvcTemplateTervaloInfo: available only on main thread"));
}

bool TThreadTaskWebSvcQueue::LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB)
{
    throw EappBase(QStringLiteral("TThreadTaskWebSvcQueue.LoadWebSvcTemplateTervaloInfo: available only on main thread"));
}

TTirageList* TThreadTaskWebSvcQueue::GetWebSvcTemplateProducts()
{
    return fMain->GetWebSvcTemplateProducts();
}

TTemplateCalendarList* TThreadTaskWebSvcQueue::GetWebSvcTemplateCalendars()
{
    return fMain->GetWebSvcTemplateCalendars();
}

TPhotographerAlbumList* TThreadTaskWebSvcQueue::GetWebSvcAlbumProducts()
{
    return fMain->GetWebSvcAlbumProducts();
}

TAlbumSizeList* TThreadTaskWebSvcQueue::GetWebSvcAlbumSize()
{
    return fMain->GetWebSvcAlbumSize();
}

TBackgroundRangeList* TThreadTaskWebSvcQueue::GetWebSvcBackgroundRange()
{
    return fMain->GetWebSvcBackgroundRange();
}

TAlbumPriceList* TThreadTaskWebSvcQueue::GetWebSvcAlbumPrice()
{
    return fMain->GetWebSvcAlbumPrice();
}

TAlbumCoverList* TThreadTaskWebSvcQueue::GetWebSvcAlbumCover()
{
    return fMain->GetWebSvcAlbumCover();
}

TMaterColorList* TThreadTaskWebSvcQueue::GetWebSvcMaterColor()
{
    return fMain->GetWebSvcMaterColor();
}

// Passes the proxy to fMain on the calling thread. It does not change the proxy that GetWebSvcVXT
// returns here, which comes from the queue base.
void TThreadTaskWebSvcQueue::WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy)
{
    fMain->WebSvcInit(proxy);
}

QString TThreadTaskWebSvcQueue::WebSvcRootUrl()
{
    return fMain->WebSvcRootUrl();
}

void TThreadTaskWebSvcQueue::SetWebSvcRootUrl(const QString& url)
{
    MainThreadSynchro([&]() { fMain->SetWebSvcRootUrl(url); });
}

std::shared_ptr<IOrderBitmap> TThreadTaskWebSvcQueue::BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode)
{
    return fMain->BitmapCache(source, width, height, mode);
}

// The three methods that tie a control to the bitmap cache are refused, as they deal with objects
// of the user interface. A task can still fetch bitmaps with BitmapCache, on its own thread.
void TThreadTaskWebSvcQueue::BitmapCacheCtrlStartUse(QObject* control)
{
    refuse("BitmapCacheCtrlStartUse");
}

void TThreadTaskWebSvcQueue::BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled)
{
    refuse("BitmapCacheCtrlEndUse");
}

void TThreadTaskWebSvcQueue::BitmapCacheCtrlDestroyed(QObject* control)
{
    refuse("BitmapCacheCtrlDestroyed");
}

void TThreadTaskWebSvcQueue::OnBitmapCacheSizeChanged()
{
    MainThreadSynchro([&]() { fMain->OnBitmapCacheSizeChanged(); });
}

TOrderImageBase* TThreadTaskWebSvcQueue::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    return fMain->OrderImageReload(id, label, data);
}

// ownedByCaller is passed by reference so that fMain can tell the caller who has to free the
// image. The facade neither keeps nor frees it, so the caller must read the flag after each load.
TOrderImageBase* TThreadTaskWebSvcQueue::ScrapImageLoad(const QString& name, bool& ownedByCaller)
{
    return fMain->ScrapImageLoad(name, ownedByCaller);
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetResImg(const QString& resourceName, const QString& extension)
{
    return fMain->GetResImg(resourceName, extension);
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetDropImgExample(float width, float height)
{
    return fMain->GetDropImgExample(width, height);
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetImgNotFound()
{
    return fMain->GetImgNotFound();
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetImgTooBig()
{
    return fMain->GetImgTooBig();
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetCoverImage(int materColorId)
{
    return fMain->GetCoverImage(materColorId);
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page)
{
    return fMain->GetBackgroundImg(product, page);
}

TOrderImageBase* TThreadTaskWebSvcQueue::GetCalImg(TTemplateProduct* product, TCustomizedPage* page)
{
    return fMain->GetCalImg(product, page);
}

QString TThreadTaskWebSvcQueue::GetFolderUpdatePathWithOs()
{
    return fMain->GetFolderUpdatePathWithOs();
}

TLaunchMode TThreadTaskWebSvcQueue::GetLaunchMode()
{
    return fMain->GetLaunchMode();
}

bool TThreadTaskWebSvcQueue::IsUpdateAvailable()
{
    return fMain->IsUpdateAvailable();
}

void TThreadTaskWebSvcQueue::LaunchUpdate()
{
    fMain->LaunchUpdate();
}

void TThreadTaskWebSvcQueue::PurgeUpdateFolder()
{
    fMain->PurgeUpdateFolder();
}

// Tasks may raise events but not register or unregister observers, which leaves the observer list
// to main-thread code.
void TThreadTaskWebSvcQueue::EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    refuse("EventObserverRegister");
}

void TThreadTaskWebSvcQueue::EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    refuse("EventObserverUnregister");
}

// Raising goes through the main thread, and the task waits until fMain has dealt with the event.
// The param reference has to stay valid only for the length of this call.
void TThreadTaskWebSvcQueue::EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param)
{
    MainThreadSynchro([&]() { fMain->EventObservedRaise(event, param); });
}

float TThreadTaskWebSvcQueue::GetZoomFactor()
{
    return fMain->GetZoomFactor();
}

// The display factors can be read by a task but not set: this setter and the three thumbnail
// setters below are refused, while their getters go straight to fMain.
void TThreadTaskWebSvcQueue::SetZoomFactor(float factor)
{
    refuse("SetZoomFactor");
}

float TThreadTaskWebSvcQueue::GetThumbnailsFactor()
{
    return fMain->GetThumbnailsFactor();
}

void TThreadTaskWebSvcQueue::SetThumbnailsFactor(float factor)
{
    refuse("SetThumbnailsFactor");
}

float TThreadTaskWebSvcQueue::GetThumbnailsBigFactor()
{
    return fMain->GetThumbnailsBigFactor();
}

void TThreadTaskWebSvcQueue::SetThumbnailsBigFactor(float factor)
{
    refuse("SetThumbnailsBigFactor");
}

float TThreadTaskWebSvcQueue::GetThumbnailsOvwFactor()
{
    return fMain->GetThumbnailsOvwFactor();
}

void TThreadTaskWebSvcQueue::SetThumbnailsOvwFactor(float factor)
{
    refuse("SetThumbnailsOvwFactor");
}

void TThreadTaskWebSvcQueue::updateTopBarInfo()
{
    MainThreadSynchro([&]() { fMain->updateTopBarInfo(); });
}

// Lock and unlock are two independent calls, and nothing here pairs them. A task that locks must
// also reach the unlock when it fails or is cancelled, or the lock stays on after it.
void TThreadTaskWebSvcQueue::GuiWaitLock()
{
    MainThreadSynchro([&]() { fMain->GuiWaitLock(); });
}

void TThreadTaskWebSvcQueue::GuiWaitUnlock()
{
    MainThreadSynchro([&]() { fMain->GuiWaitUnlock(); });
}

QString TThreadTaskWebSvcQueue::AppMemoryUsageStr()
{
    return fMain->AppMemoryUsageStr();
}

QString TThreadTaskWebSvcQueue::AppMemoryUsageStrRelease()
{
    return fMain->AppMemoryUsageStrRelease();
}

QString TThreadTaskWebSvcQueue::AppMemoryUsageStrReleaseFast()
{
    return fMain->AppMemoryUsageStrReleaseFast();
}

void TThreadTaskWebSvcQueue::MemCheckAll(const QString& label)
{
    fMain->MemCheckAll(label);
}

void TThreadTaskWebSvcQueue::setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode)
{
    MainThreadSynchro([&]() { fMain->setProductVisibility(family, mode); });
}

// Turns a frame pointer into the real window frame. A facade gives its fMain; another frame comes
// back unchanged, and so does nullptr, because the cast of nullptr fails. Only one layer is
// removed.
IMainFrame* TThreadTaskWebSvcQueue::WindowOf(IMainFrame* frame)
{
    auto* facade = dynamic_cast<TThreadTaskWebSvcQueue*>(frame);
    return facade != nullptr ? facade->fMain : frame;
}

// Hands over the whole set in one main-thread call. Calling setProductVisibility for each family
// would make the task wait once per family and let main-thread events run while only some of them
// had changed.
void TThreadTaskWebSvcQueue::setProductVisibilities(const TProductVisibilities& modes)
{
    MainThreadSynchro([&]() { fMain->setProductVisibilities(modes); });
}

TProductVisibilityMode TThreadTaskWebSvcQueue::getProductVisibility(TProductVisibilityType family)
{
    // The starting value only keeps the variable defined; the caller gets the mode that the lambda
    // stored on the main thread.
    TProductVisibilityMode result{};
    MainThreadSynchro([&]() { result = fMain->getProductVisibility(family); });
    return result;
}

bool TThreadTaskWebSvcQueue::isQDRfeatureOk(const QString& featureName)
{
    return fMain->isQDRfeatureOk(featureName);
}

bool TThreadTaskWebSvcQueue::checkPhotographer()
{
    return fMain->checkPhotographer();
}

quint8 TThreadTaskWebSvcQueue::customerDetailMode()
{
    return fMain->customerDetailMode();
}

bool TThreadTaskWebSvcQueue::isCalibrationEnabledForDevice()
{
    return fMain->isCalibrationEnabledForDevice();
}

QString TThreadTaskWebSvcQueue::calibrationImagePath()
{
    return fMain->calibrationImagePath();
}
