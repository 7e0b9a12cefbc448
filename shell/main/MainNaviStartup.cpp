// Creation, closing and destruction of the main window's services, in the
// order that every screen relies on.
#include "shell/main/MainNavi.h"
#include "shell/main/MainBluetooth.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/settings/KioskCodeDefault.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Demandeur2.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/ScaleLayer.h"
#include "service/soap/WebSvcAsker.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace {

// Actions that wait for a connection, an order or a catalogue.
const QStringList StartDeactivatedActions = {
    "ActionStartAgain", "ActionSaveOrder", "ActionLoadOrder",  "ActionUpdateApp",   "ActionPriceFile",
    "ActionMyOrders",   "ActionCart",      "ActionCgu",        "ActionCgv",         "ActionPrivacyPolicy",
    "ActionFullScreen", "ActionMyAccount", "ActionCancelOrder", "ActionDisconnect", "ActionLangKiosk",
};

const QStringList StartHiddenPanels = {
    "PanelWaitingProgress",   "PanelPopUpCalibration",   "PanelPopupCdBurner",       "PanelPopupCondKioskUse",
    "PanelPopUpCgu",          "PanelPopUpCgv",           "PanelPopUpHelp",           "PanelPopUpHiddenBck",
    "PanelPopUpLang",         "PanelPopupLangText",      "PanelPopupLoadOrderBackup", "PanelPopUpShopInfo",
    "PanelPopUpMsgBox",       "PanelPopupMyAccount",     "PanelPopUpWebBrowser",     "PanelPopupSaveOnDisk",
    "PanelPopupWaitForCode",  "PanelPopupUpdater",       "PanelPopupImageEditor",    "PanelMobileMenuPopup",
    "PanelPopupMyOrders",     "PanelPopUpImageSort",     "PanelPopupImageJump",      "PanelPopupBackHome",
    "PanelPopUpChangeBackground", "PanelPopupMediaForgotten", "PanelPopupUserIdle", "PanelPopUpChangeFrameTemplate",
    "PanelPopUpChangeClipart", "PanelPopUpEditText",     "PanelPopupSelectImage",    "PanelPopupHelpInfo",
    "PanelPopupProductInfo",  "PanelPopupImageGoToDate", "PanelPopupOrderSent",     "LayoutWaiting",
};

} // namespace

void TMainNavi::step(const QString& name)
{
    fFormCreateSteps << name;
}

void TMainNavi::FormCreate()
{
    debugTrace(QStringLiteral("TMainNavi.FormCreate"));
    try {
        fZoomFactor = fThumbFactor = fThumbBigFactor = 100;
        setWindowTitle(TAppTools::GetAppNameStr() + QLatin1Char(' ') + TAppTools::GetAppVersionStr());
        setActionsActivated(StartDeactivatedActions, false);
        findChild<QWidget*>(QStringLiteral("svgImageForTests"))->hide();

        fPopupLst.clear();
        step(QStringLiteral("popup stack"));

        fCfg = fOptions.config != nullptr ? fOptions.config : &TConfig::Instance();
        fLanguage = fCfg->Language();
        fAutoLogin = fCfg->AutoLogin();
        fZoomFactor = fCfg->ZoomFactor();
        fThumbFactor = fCfg->ThumbnailsFactor();
        fThumbBigFactor = fCfg->ThumbnailsBigFactor();
        fThumbOvwFactor = fCfg->ThumbnailsOvwFactor();
        fKioskOffLinePath = fCfg->KioskOffLinePath();
        step(QStringLiteral("settings"));
        makeBluetooth();
        debugTrace(QStringLiteral("Launch mode=%s (cfg=%s)"), {QStringLiteral("Normal"), fCfg->FilePath()});

        popupBgEffect(false);
        fProductVisibility.clear();
        for (const QString& name : StartHiddenPanels)
            findChild<QWidget*>(name)->hide();

        fGuiTaskQueue = std::make_unique<TThreadTaskQueueWithoutThread>(qApp, this, QStringLiteral("GUI Queue"));
        step(QStringLiteral("GUI Queue"));

        if (fOptions.workflowDataSourceFactory) {
            fDataSource = fOptions.workflowDataSourceFactory(this);
            if (fDataSource) {
                setWorkflowData(WorkflowDataSourceClass(), fDataSource);
                setImagesWorkingProvider([this]() { return fDataSource && fDataSource->ImagesWorking(); });
            }
            step(QStringLiteral("picture data source"));
        }

        if (fOptions.folderRootFactory) {
            TThreadTaskQueueBase* copyQueue = fGuiTaskQueue.get();
            if (fDataSource && fDataSource->imgCopyTaskQueue() != nullptr)
                copyQueue = fDataSource->imgCopyTaskQueue();
            fRoot = fOptions.folderRootFactory(this, copyQueue);
            // A kiosk shows only the media a customer inserts, not those
            // left in the machine.
            if (fRoot != nullptr && KDUseMode() == TKDUseMode::Kiosk)
                fRoot->MarkStartupDrivesAsHidden();
        }

        TBitmapTaskServices services;
        services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
        services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
        services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
        fBitmapCache = std::make_shared<TOrderBitmapCache>(this, services);
        step(QStringLiteral("bitmap cache"));

        WebSvcAskerInit();
        step(QStringLiteral("requester"));

        if (fOptions.withWebSvcQueue) {
            fWebSvcQueue = std::make_unique<TThreadTaskWebSvcQueue>(qApp, this, QStringLiteral("WebSvc Queue"));
            step(QStringLiteral("WebSvc Queue"));
        }

        auto* login = findChild<platform::TNaviTabControl*>(QStringLiteral("TabControlStepLogin"));
        login->setActiveTab(login->tab(0));
        findChild<QWidget*>(QStringLiteral("gbConnecSteps"))->hide();

        QDRdesignCalc();
        // A kiosk restarted comes up locked down from its first frame, long
        // before a connection would switch it to kiosk use again.
        useModeWindowApply();
        if (KDUseMode() == TKDUseMode::Kiosk && KioskCodeIsBuiltIn(fCfg->KioskDefaultCode()))
            warnTrace(QStringLiteral("Kiosk use with the built-in kiosk code: set the setting KioskDefaultCode "
                                     "to a code of this shop's own"));
        step(QStringLiteral("screen design"));
        initWorkflowCtrl();
        step(QStringLiteral("step table"));

        if (fCfg->DoOpOnFirstAppVersionBoot()) {
            try {
                infoTrace(QStringLiteral("First boot of this version of application."));
                // No start-up files are shipped for a first start yet.
            } catch (const std::exception& e) {
                fatalTrace(QStringLiteral("TMainNavi.FormCreate/first boot"), &e);
            }
        }

        setGuardShowHandler([this](const std::exception& e) { AppException(e); });
        step(QStringLiteral("exception handler"));

        // The order actions, the backup timer's handler and the menus.
        buildOrderActions();
        buildMenuActions();

        fTimerQueue->setInterval(500);
        connect(fTimerQueue, &QTimer::timeout, this, [this]() { guarded("TMainNavi.TimerQueueTimer", [this]() { TimerQueueTimer(); }); });
        fTimerQueue->start();
        // The idle handler: a task queued on any thread gets a pass as soon
        // as the events already waiting were served, not at the next tick.
        fGuiTaskQueue->SetIdlePass([this]() {
            if (!fDestroyed && fGuiTaskQueue)
                guarded("TMainNavi.AppIdle", [this]() { AppIdle(); });
        });
        if (fGuiTaskQueue->hasTasks())
            fGuiTaskQueue->IdlePassRequest();
        step(QStringLiteral("queue timer"));
        connectEventTimers();

        const int backupDelayS = fCfg->BackupAutoDelayS();
        if (backupDelayS > 0)
            fTimerBackupAuto->setInterval(backupDelayS * 1000);
        if (backupDelayS <= 0)
            fTimerBackupAuto->stop();
        else
            fTimerBackupAuto->start();

        findChild<QWidget*>(QStringLiteral("lblDebugInfo"))->setVisible(GetDebugMode());

        if (!fCfg->IOerrorMsg().isEmpty())
            ShowError(QStringLiteral("Configuration file problem :\r\n") + fCfg->IOerrorMsg(), [this]() { startLangLoad(); });
        else
            startLangLoad();
        step(QStringLiteral("language load"));

        if (fZoomFactor != 100)
            platform::applyScale(fWindowHostWidget, platform::clampZoom(fZoomFactor) / 100.0);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.FormCreate"), &e);
        throw;
    }
}

// The language popup of the first screen is queued; the window opens on the
// start tab meanwhile.
void TMainNavi::startLangLoad()
{
    if (!fOptions.startLanguageLoad)
        return;
    GuiQueueAddCall([this]() { langPopupOpen(TCtrlPopupLangMode::LangLoad); }, true);
}

void TMainNavi::ForceClose()
{
    fCloseMode = TCloseMode::CloseAsked;
    close();
}

void TMainNavi::closeEvent(QCloseEvent* event)
{
    // A kiosk customer cannot close the window (Alt+F4, the title bar's
    // button): only the exit of the support popup, behind the kiosk code.
    if (fCloseMode == TCloseMode::CloseToAsk && !fExitActionClosing && KDUseMode() == TKDUseMode::Kiosk) {
        event->ignore();
        debugTrace(QStringLiteral("TMainNavi.FormClose: ignored in kiosk use"));
        return;
    }
    if (fCloseMode == TCloseMode::CloseToAsk) {
        event->ignore();
        guarded("TMainNavi.FormClose", [this]() {
            ConfirmYesNo(ltxtDoYouReallyWantToExitApplication.Text({TAppTools::GetAppNameStr()}),
                         [this]() { GuiQueueAddCall([this]() { ForceClose(); }, true); });
        });
        return;
    }
    event->accept();
    FormClose();
}

// Each part of the closing goes on whatever the one before did.
void TMainNavi::FormClose()
{
    debugTrace(QStringLiteral("TMainNavi.FormClose called"));
    guarded("TMainNavi.FormClose/navigation", [this]() { naviTaskCancel(); });
    guarded("TMainNavi.FormClose/popups", [this]() { popupCloseAll(); });
    // The reception thread stops here; the service itself goes with the window.
    guarded("TMainNavi.FormClose/bluetooth", [this]() {
        if (fBluetooth)
            fBluetooth->stopBluetoothService();
    });
    guarded("TMainNavi.FormClose/step", [this]() { controllerClose(); });
    fFields.clear();
}

void TMainNavi::controllerClose()
{
    if (!fActiveStep)
        return;
    IMainStepControllerPtr closing = std::move(fActiveStep);
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    closing->OnClose();
}

// Frees the services in order; the queues end their running tasks first.
void TMainNavi::FormDestroy() noexcept
{
    if (fDestroyed)
        return;
    fDestroyed = true;
    debugTrace(QStringLiteral("TMainNavi.FormDestroy called"));
    try {
        if (fTimerQueue)
            fTimerQueue->stop();
        if (fGuiTaskQueue)
            fGuiTaskQueue->SetIdlePass({});
        disconnectEventTimers();
        languageTasksCancel();
        setGuardShowHandler({});
        controllerClose();
        // A closed step lets its scroll box and tiles go later, out of the
        // window; they call the window when they go (the bitmap cache), so
        // they go now, while it is whole, as the event loop's end would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A send or any other call still running on the web-service queue
        // works on the order and the screens: it is cancelled and ends here,
        // while the window is whole, not after the order it uses is freed.
        if (fWebSvcQueue)
            fWebSvcQueue->CancelAll();
        // The reception thread ends before the workflow data it feeds.
        fBluetooth.reset();
        // The last automatic backup.
        OnBackupAuto(true);
        fProductVisibility.clear();
        try {
            BitmapCacheCtrlDestroyed(this);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TMainNavi.FormDestroy / BitmapCacheCtrlDestroyed"), &e);
        }
        if (fBitmapCache)
            fBitmapCache->ClearAll();
        // The picture data source stops its queues (their running tasks end
        // first) while the "GUI Queue" still takes its events.
        if (auto* source = dynamic_cast<IWorkflowDataSourceMain*>(fDataSource.get()))
            source->Shutdown();
        fDataSource.reset();
        setImagesWorkingProvider({});
        if (fOrderLoadTask)
            fOrderLoadTask->CancelAsk(false);
        fOrderLoadTask.reset();
        fOrder.reset();
        fWorkflowData.clear();
        fPopupLst.clear();
        // The catalogue's background load ends before its queue does.
        TMainFrameNeutral::SetWebSvcShopInfo(nullptr, false);
        fWebSvcQueue.reset();
        fOrder.reset();
        fResImgDico.clear();
        fWebSvcAsker.reset();
        fBitmapCache.reset();
        // The root copies outside pictures on the "GUI Queue": it goes first.
        fRoot.reset();
        fGuiTaskQueue.reset();
        eventsClear();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.FormDestroy"), &e);
    }
}

void TMainNavi::AppException(const std::exception& e) noexcept
{
    try {
        ShowEx(e);
    } catch (const std::exception& showFailure) {
        fatalTrace(QStringLiteral("TMainNavi.AppException"), &showFailure);
    } catch (...) {
        fatalTrace(QStringLiteral("TMainNavi.AppException"));
    }
}
