// The main window as the hub of main events and the owner of the periodic
// work of the screens: observers, the queue tick and the idle handler, the
// waiting indicator, the device watch, the kiosk's user-idle watch, the
// platform's application events and the language change of the running
// window.
#include "shell/main/MainNavi.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"
#include "order/cache/OrderBitmapCache.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/navigation/Breadcrumb.h"
#include "order/core/PrintOrder.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/controllers/MainController.h"
#include "foundation/lang/LanguageLoader.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "platform/gui/UserIdle.h"
#include "shell/popups/CtrlPopupInfo.h"

#include <QGuiApplication>

#include <QAction>
#include <QTimer>
#include <QWidget>

namespace {

bool isObservationEvent(TMainObservedEvent event)
{
    return event == moe_observedStart || event == moe_observedEnd;
}

// The event an observation start or end is about.
TMainEventParam eventParam(TMainObservedEvent event)
{
    return std::make_shared<TMainObservedEvent>(event);
}

bool paramIsEvent(const TMainEventParam& param, TMainObservedEvent event)
{
    return param && *static_cast<const TMainObservedEvent*>(param.get()) == event;
}

// Two language codes name the same language whatever their case, and a code
// taken from the device ("?" and the code) is that language too.
bool sameLanguage(QString a, QString b)
{
    for (QString* code : {&a, &b})
        if (code->startsWith(QLatin1Char('?')))
            code->remove(0, 1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void TMainNavi::EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    if (!observer)
        return;
    if (event == moe_devices)
        fRootFolderTick = 0;
    auto& list = fEventsObs[event];
    if (!list)
        list = std::make_shared<std::vector<std::shared_ptr<IMainObserver>>>();
    list->push_back(observer);
    if (list->size() == 1 && !isObservationEvent(event))
        EventObservedRaise(moe_observedStart, eventParam(event));
}

void TMainNavi::EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
    auto it = fEventsObs.find(event);
    if (it == fEventsObs.end() || !it->second)
        return;
    auto& list = *it->second;
    auto found = std::find(list.begin(), list.end(), observer);
    if (found == list.end())
        return;
    list.erase(found);
    if (list.empty() && !isObservationEvent(event))
        EventObservedRaise(moe_observedEnd, eventParam(event));
}

// The window reacts first, then the observers in registration order. The
// list is copied first: an observer added or removed by another observer
// during the raise neither runs twice nor makes one be skipped.
void TMainNavi::EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param)
{
    switch (event) {
    case moe_language:
        languageChanged();
        break;
    case moe_observedStart:
        if (paramIsEvent(param, moe_devices)) {
            fRootFolderTick = 0;
            if (fDesign != qdrd_mobile)
                findChild<QTimer*>(QStringLiteral("TimerDeviceWatch"))->start();
        }
        break;
    case moe_observedEnd:
        if (paramIsEvent(param, moe_devices))
            findChild<QTimer*>(QStringLiteral("TimerDeviceWatch"))->stop();
        break;
    case moe_imagesWorking:
        waitingIndicatorUpdate();
        break;
    case moe_productVisibility:
        onProductVisibilityChanged();
        break;
    case moe_debugMode:
        if (fCfg != nullptr)
            TLogFile::GlobalChangeLevel(static_cast<TLogLevel>(fCfg->LogFileLevel()), fCfg->DebugMode());
        fDebugInfoToUpdate = true;
        break;
    default:
        break;
    }
    auto it = fEventsObs.find(event);
    if (it == fEventsObs.end() || !it->second)
        return;
    const std::vector<std::shared_ptr<IMainObserver>> observers = *it->second;
    for (const auto& observer : observers)
        observer->OnObservedEventRaised(event, param);
}

void TMainNavi::eventsClear() noexcept
{
    try {
        for (const auto& [event, list] : fEventsObs)
            if (list && !list->empty())
                errorTrace(QStringLiteral("TMainNavi.eventsClear: Event %d: staying %d observers registered"),
                           {static_cast<int>(event), static_cast<int>(list->size())});
        fEventsObs.clear();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.eventsClear"), &e);
    }
}

// The GUI tasks that are ready run back to back within the queue's time
// budget, none while another still runs. What the budget left goes on in an
// idle pass once the waiting events were served; a task that asked to run
// again waits for the next tick or the next task queued. When none is left,
// the waiting indicator goes at once instead of at the next tick.
void TMainNavi::guiTasksPass()
{
    if (fGuiTaskQueue->ProcessReadyTasks())
        fGuiTaskQueue->IdlePassRequest();
    else if (!fGuiTaskQueue->hasTasks())
        waitingIndicatorGuiTaskHide();
}

void TMainNavi::guiTasksWaitOver()
{
    if (fGuiTaskQueue && !fDestroyed && fGuiTaskQueue->hasTasks())
        fGuiTaskQueue->IdlePassRequest();
}

void TMainNavi::TimerQueueTimer()
{
    try {
        if (fDebugInfoToUpdate)
            debugInfoUpdate();
        if (!fGuiTaskQueue)
            return;
        if (!fGuiTaskQueue->hasTasks()) {
            if (fWebSvcQueue)
                fWebSvcQueue->backgroundTryUnlock();
            waitingIndicatorGuiTaskHide();
            return;
        }
        waitingIndicatorGuiTaskShow();
        if (Is2DrenderingReady()) {
            if (fMaxBitmapSize <= 0)
                MaxBitmapSizeSupported();
            if (!fGuiTaskQueue->hasTaskInProgress())
                guiTasksPass();
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.TimerQueueTimer"), &e);
    }
}

void TMainNavi::AppIdle()
{
    if (!fGuiTaskQueue || !fGuiTaskQueue->hasTasks()) {
        waitingIndicatorGuiTaskHide();
        return;
    }
    waitingIndicatorGuiTaskShow();
    // The tick waits while this pass runs; a timer that was off stays off.
    const bool timerWasActive = fTimerQueue->isActive();
    fTimerQueue->stop();
    try {
        if (Is2DrenderingReady()) {
            if (fMaxBitmapSize <= 0)
                MaxBitmapSizeSupported();
            if (!fGuiTaskQueue->hasTaskInProgress()) {
                if (fWebSvcQueue)
                    fWebSvcQueue->backgroundTryUnlock();
                guiTasksPass();
            }
        }
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.AppIdle"), &e);
    }
    if (!fDestroyed && timerWasActive)
        fTimerQueue->start();
}

void TMainNavi::waitingIndicatorUpdate()
{
    const bool hasTasks = fGuiTaskQueue && fGuiTaskQueue->hasTasks();
    if (hasTasks && fWaitingGuiTasksGuiLock && !topPopupWaitsForTheCustomer()) {
        fWaitingGuiTasks = true;
        waitingIndicatorShow();
        return;
    }
    if (!hasTasks)
        fWaitingGuiTasksGuiLock = false;
    fWaitingGuiTasks = false;
    if (fGuiWaitLock > 0) {
        waitingIndicatorShow();
        return;
    }
    std::shared_ptr<IMainController> screen;
    if (!fPopupLst.empty())
        screen = fPopupLst.back();
    else
        screen = fActiveStep;
    if (!screen || !screen->CanDisplayWaitingIndicator()) {
        waitingIndicatorHide();
        return;
    }
    // Pictures being worked on keep it spinning (the picture source tells
    // through moe_imagesWorking); clicks pass through then.
    if (fImagesWorking && fImagesWorking())
        waitingIndicatorShow();
    else
        waitingIndicatorHide();
}

void TMainNavi::waitingIndicatorShow()
{
    waitingIndicatorStyleUpdate();
    QWidget* layer = findChild<QWidget*>(QStringLiteral("LayoutWaiting"));
    if (layer->isVisible() || !layer->isHidden())
        return;
    debugTrace(QStringLiteral("TMainNavi.waitingIndicatorShow"));
    layer->show();
    layer->raise();
    findChild<QWidget*>(QStringLiteral("AniIndicatorWaiting"))->setEnabled(true);
}

void TMainNavi::waitingIndicatorHide()
{
    QWidget* layer = findChild<QWidget*>(QStringLiteral("LayoutWaiting"));
    if (layer->isHidden())
        return;
    debugTrace(QStringLiteral("TMainNavi.waitingIndicatorHide"));
    layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    layer->hide();
    findChild<QWidget*>(QStringLiteral("AniIndicatorWaiting"))->setEnabled(false);
    UpdateCursorAndHovered();
}

// The layer blocks the screen only for GUI work; while pictures are merely
// worked on it spins and clicks pass through.
void TMainNavi::waitingIndicatorStyleUpdate()
{
    const bool blocks = fWaitingGuiTasks || fGuiWaitLock > 0;
    findChild<QWidget*>(QStringLiteral("LayoutWaiting"))->setAttribute(Qt::WA_TransparentForMouseEvents, !blocks);
}

// Queued GUI work often waits for the open popups to close (popupNoneCheck);
// a blocking layer over such a popup would leave the customer unable to close
// it and the work waiting for ever. The layer comes back once it is closed.
bool TMainNavi::topPopupWaitsForTheCustomer() const
{
    return !fPopupLst.empty() && !fPopupLst.back()->CanDisplayWaitingIndicator();
}

void TMainNavi::waitingIndicatorGuiTaskShow()
{
    if (topPopupWaitsForTheCustomer()) {
        if (fWaitingGuiTasks) {
            fWaitingGuiTasks = false;
            waitingIndicatorUpdate();
        }
        return;
    }
    if (fWaitingGuiTasksGuiLock && !fWaitingGuiTasks) {
        fWaitingGuiTasks = true;
        waitingIndicatorShow();
    }
}

void TMainNavi::waitingIndicatorGuiTaskHide()
{
    fWaitingGuiTasksGuiLock = false;
    if (fWaitingGuiTasks) {
        fWaitingGuiTasks = false;
        waitingIndicatorUpdate();
    }
}

void TMainNavi::GuiWaitLock()
{
    if (!isMainThread()) {
        warnTrace(QStringLiteral("TMainNavi.GuiWaitLock: called by another thread than main"));
        return;
    }
    if (++fGuiWaitLock == 1)
        waitingIndicatorUpdate();
}

void TMainNavi::GuiWaitUnlock()
{
    if (!isMainThread()) {
        warnTrace(QStringLiteral("TMainNavi.GuiWaitUnlock: called by another thread than main"));
        return;
    }
    if (fGuiWaitLock <= 0) {
        errorTrace(QStringLiteral("TMainNavi.GuiWaitUnlock: unexpected call (lock count=%d)"), {fGuiWaitLock});
        return;
    }
    if (--fGuiWaitLock == 0)
        waitingIndicatorUpdate();
}

// The drives root behind moe_devices comes with the picture sources; until
// then a tick reports the present state once after each registration.
void TMainNavi::TimerDeviceWatchTimer()
{
    try {
        // A medium that came or went raises the devices event again.
        if (fRoot != nullptr && fRoot->refreshNow())
            fRootFolderTick = 0;
        if (fRootFolderTick == 0) {
            resetUserIdleProc();
            // The observers rescan the root that came with the event.
            EventObservedRaise(moe_devices, fRoot);
            fRootFolderTick = 1;
        }
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.TimerDeviceWatchTimer"), &e);
    }
}

bool TMainNavi::isAppInUse()
{
    if (!ShopInfoLoaded())
        return false;
    if (!fPopupLst.empty())
        return true;
    if (TPrintOrder* order = GetOrder(); order != nullptr && order->isUsed())
        return true;
    // The home step is the product tiles.
    auto* step = dynamic_cast<TCtrlScreenBase*>(fActiveStep.get());
    if (step != nullptr && step->ClassName() != QLatin1String("TCtrlTileChoiceHomeProducts"))
        return true;
    return kioskUserSettingsDirty();
}

bool TMainNavi::LockIdleResetToHome()
{
    if (!ShopInfoLoaded())
        return true;
    for (const auto& popup : fPopupLst)
        if (popup->LockIdleResetToHome())
            return true;
    return fActiveStep && fActiveStep->LockIdleResetToHome();
}

void TMainNavi::resetUserIdleProc()
{
    QTimer* timer = findChild<QTimer*>(QStringLiteral("TimerUserIdle"));
    // The count-down popup has the timer while it is up.
    if (findChild<QWidget*>(QStringLiteral("PanelPopupUserIdle"))->isVisible())
        return;
    const int delayS = fCfg != nullptr ? fCfg->KioskTurnOverTimer() : 0;
    if (delayS <= 0 || !IsKiosk() || !isAppInUse() || LockIdleResetToHome()) {
        timer->stop();
        return;
    }
    timer->stop();
    timer->setInterval(delayS * 1000);
    timer->start();
}

void TMainNavi::TimerUserIdleTimer()
{
    if (findChild<QWidget*>(QStringLiteral("PanelPopupUserIdle"))->isVisible())
        return;
    if (LockIdleResetToHome() || !isAppInUse()) {
        resetUserIdleProc();
        return;
    }
    if (IMainPopupControllerPtr popup = newUserIdlePopup())
        popupAdd(popup);
    else
        debugTrace(QStringLiteral("TMainNavi.TimerUserIdleTimer: no return-home offer"));
}

IMainPopupControllerPtr TMainNavi::newUserIdlePopup()
{
    return newPopupUserIdle(this);
}

void TMainNavi::setQueuesPaused(bool paused)
{
    if (paused && fWebSvcQueue && fWebSvcQueue->Busy()) {
        debugTrace(QStringLiteral("TMainNavi.setQueuesPaused(true): ignored, webSvc queue busy"));
        return;
    }
    fQueuesPaused = paused;
    // The picture data source's bitmap and feed queues follow.
    if (auto* source = dynamic_cast<IWorkflowDataSourceMain*>(fDataSource.get()))
        source->setQueuesPaused(paused);
}

void TMainNavi::memoryCleanUp()
{
    infoTrace(QStringLiteral("TMainNavi.memoryCleanUp: start%s"), {AppMemoryUsageStrRelease()});
    if (fBitmapCache)
        fBitmapCache->memoryCleanUp();
    infoTrace(QStringLiteral("TMainNavi.memoryCleanUp: end%s"), {AppMemoryUsageStrRelease()});
    if (GetDebugMode() && fBitmapCache)
        fBitmapCache->memoryDebugDump();
}

// A new language reaches the window once no popup is open: the open step
// refreshes its texts, or is made again.
void TMainNavi::languageChanged()
{
    fLanguageToCheck = false;
    if (fLanguageCheckTask)
        fLanguageCheckTask->CancelAsk(false);
    if (fLanguageChangedTask)
        fLanguageChangedTask->CancelAsk(false);
    if (!fGuiTaskQueue)
        return;
    fLanguageChangedTask = GuiQueueAddCall(
        [this]() {
            popupNoneCheck();
            try {
                updateTopBarInfo();
                mainMenuUpdate(); // its captions in the new language
                if (IBreadCrumbGui* bar = BreadCrumb())
                    bar->OnLangChanged();
                const bool otherLanguage = !sameLanguage(fLanguage, fLanguageShown);
                fLanguageShown = fLanguage;
                if (fActiveStep && !fActiveStep->OnLangChanged() && otherLanguage)
                    activeStepRebuild();
            } catch (const ETaskRetry&) {
                throw;
            } catch (const std::exception& e) {
                ShowEx(e);
            }
        },
        false);
}

void TMainNavi::languageCheck()
{
    if (!fLanguageToCheck || !IsOnline())
        return;
    fLanguageToCheck = false;
    if (fLanguageCheckTask && !fLanguageCheckTask->IsDone())
        return;
    fLanguageCheckTask = WebSvcAddCall([this]() { TLanguageLoader::LanguageCheck(LanguageHost(), Lang()); });
}

void TMainNavi::languageTasksCancel() noexcept
{
    try {
        if (fLanguageCheckTask)
            fLanguageCheckTask->CancelAsk(true);
        if (fLanguageChangedTask)
            fLanguageChangedTask->CancelAsk(true);
        fLanguageCheckTask.reset();
        fLanguageChangedTask.reset();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.languageTasksCancel"), &e);
    }
}

void TMainNavi::internalChangeLang(const QString& language, bool save)
{
    fLanguageToCheck = false;
    fLanguage = language;
    if (fCfg != nullptr && (save || !(ShopInfoLoaded() && IsKiosk())))
        fCfg->SetLanguage(language);
}

void TMainNavi::connectEventTimers()
{
    auto* deviceWatch = findChild<QTimer*>(QStringLiteral("TimerDeviceWatch"));
    deviceWatch->stop();
    deviceWatch->setInterval(1000);
    connect(deviceWatch, &QTimer::timeout, this,
            [this]() { guarded("TMainNavi.TimerDeviceWatchTimer", [this]() { TimerDeviceWatchTimer(); }); });
    auto* userIdle = findChild<QTimer*>(QStringLiteral("TimerUserIdle"));
    userIdle->stop();
    connect(userIdle, &QTimer::timeout, this,
            [this]() { guarded("TMainNavi.TimerUserIdleTimer", [this]() { TimerUserIdleTimer(); }); });
    // Every counted input of the customer restarts the idle delay.
    platform::setResetUserIdleHook([this]() { guarded("TMainNavi.resetUserIdleProc", [this]() { resetUserIdleProc(); }); });
    if (fUserIdleFilter == nullptr) {
        fUserIdleFilter = new platform::TUserIdleInputFilter(this);
        qApp->installEventFilter(fUserIdleFilter);
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        guarded("TMainNavi.HandleAppEvent", [this, state]() {
            switch (state) {
            case Qt::ApplicationActive:
                HandleAppEvent(TApplicationEvent::BecameActive);
                break;
            case Qt::ApplicationInactive:
                HandleAppEvent(TApplicationEvent::WillBecomeInactive);
                break;
            case Qt::ApplicationHidden:
            case Qt::ApplicationSuspended:
                HandleAppEvent(TApplicationEvent::EnteredBackground);
                break;
            }
        });
    });
    HandleAppEvent(TApplicationEvent::FinishedLaunching);
}

void TMainNavi::disconnectEventTimers() noexcept
{
    platform::setResetUserIdleHook({});
    if (fUserIdleFilter != nullptr && qApp != nullptr)
        qApp->removeEventFilter(fUserIdleFilter);
    for (const char* name : {"TimerDeviceWatch", "TimerUserIdle"})
        if (auto* timer = findChild<QTimer*>(QString::fromLatin1(name)))
            timer->stop();
    if (qApp != nullptr)
        disconnect(qApp, &QGuiApplication::applicationStateChanged, this, nullptr);
}

bool TMainNavi::HandleAppEvent(TApplicationEvent event)
{
    switch (event) {
    case TApplicationEvent::FinishedLaunching:
        infoTrace(QStringLiteral("TApplicationEvent.FinishedLaunching"));
        break;
    case TApplicationEvent::BecameActive:
        infoTrace(QStringLiteral("TApplicationEvent.BecameActive"));
        setQueuesPaused(false);
        break;
    case TApplicationEvent::WillBecomeInactive:
        infoTrace(QStringLiteral("TApplicationEvent.WillBecomeInactive"));
        setQueuesPaused(true);
        break;
    case TApplicationEvent::EnteredBackground:
        infoTrace(QStringLiteral("TApplicationEvent.EnteredBackground"));
        if (fWebSvcQueue && fWebSvcQueue->backgroundLocked([this]() { backgroundLockExpire(); }))
            infoTrace(QStringLiteral("TApplicationEvent.EnteredBackground/lock try"));
        else
            setQueuesPaused(true);
        break;
    case TApplicationEvent::WillBecomeForeground:
        infoTrace(QStringLiteral("TApplicationEvent.WillBecomeForeground"));
        setQueuesPaused(false);
        if (fWebSvcQueue)
            fWebSvcQueue->backgroundForceUnlock();
        break;
    case TApplicationEvent::WillTerminate:
        infoTrace(QStringLiteral("TApplicationEvent.WillTerminate"));
        setQueuesPaused(true);
        break;
    case TApplicationEvent::LowMemory:
        infoTrace(QStringLiteral("TApplicationEvent.LowMemory%s"), {AppMemoryUsageStrRelease()});
        break;
    case TApplicationEvent::TimeChange:
        infoTrace(QStringLiteral("TApplicationEvent.TimeChange"));
        break;
    case TApplicationEvent::OpenURL:
        infoTrace(QStringLiteral("TApplicationEvent.OpenURL"));
        break;
    }
    return true;
}

// The automatic backup of the order comes with the order screens; the timer
// that runs it is started here.
void TMainNavi::backgroundLockExpire()
{
    infoTrace(QStringLiteral("TMainNavi.backgroundLockExpire: too many time, application would be killed"));
    if (fTimerBackupAuto)
        fTimerBackupAuto->start();
}

TMainLanguageHost& TMainNavi::LanguageHost()
{
    if (!fLanguageHost)
        fLanguageHost = std::make_unique<TMainLanguageHost>(*this);
    return *fLanguageHost;
}

void TMainNavi::langPopupOpen(TCtrlPopupLangMode mode)
{
    popupAdd(ctrlCreate<TCtrlPopupLangText>(this, findChild<QWidget*>(QStringLiteral("PanelPopupLangText")), mode));
}
