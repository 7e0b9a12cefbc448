#pragma once
// The application's one window. It is built in code, one builder per area
// (top bar, step area with the tab items of every step, popup panels, tool
// bar, actions, timers); every component a screen may bind carries its name
// as objectName. It is the real IMainFrame: screens, popups and workflow data
// reach the application through it, on the main thread. Its creation sets up
// the services in a fixed order (FormCreate); closing it asks the close
// question first, then shuts the services down in order.
//
// Threads: the window and every operation of its IMainFrame belong to the
// main thread; the few that must not run elsewhere raise off it. Background
// work reaches it through the "WebSvc Queue"'s facade or the "GUI Queue".

#include "interfaces/fs/DriveList.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/main/DragOrderImage.h"
#include "platform/gui/NameRegistry.h"
#include "shell/controllers/MainController.h"
#include "shell/controllers/MainFieldRegistry.h"
#include "shell/main/MainFrameNeutral.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Demandeur2;
class IBreadCrumbGui;
class TCtrlWorkflow;
class TMainKeyRules;
class QAction;
class QLabel;
class QTimer;
class TConfig;
class TOrderBitmapCache;
class TThreadTaskQueueBase;
class TThreadTaskQueueWithoutThread;
class TThreadTaskWebSvcQueue;
class TMainLanguageHost;
enum class TCtrlPopupLangMode : quint8;

namespace platform {
class TNaviTabControl;
class TOverlayPanelHost;
} // namespace platform

// Whether closing the window still asks the customer.
enum class TCloseMode { CloseToAsk, CloseAsked };

// What tests and tools may replace in the main window; the defaults are the
// real services.
struct TMainNaviOptions {
    // The renderer's largest bitmap side; 0 while it is not ready.
    std::function<int()> maxBitmapSizeProvider;
    // Creates the "WebSvc Queue" (off: none, for tests of the window alone).
    bool withWebSvcQueue = true;
    // Starts the language load at the end of FormCreate.
    bool startLanguageLoad = true;
    // The settings (none: the process-wide settings).
    TConfig* config = nullptr;
    // The removable drives of the support popup (none: the system's).
    IDriveListPtr driveList;
    // Makes the root of the picture file system at start-up, given the
    // window and the queue outside pictures copy themselves on (none: the
    // window has no root and answers the picture operations with nothing).
    std::function<IKDfsRootPtr(IMainFrame*, TThreadTaskQueueBase*)> folderRootFactory;
    // Makes the wrapper of files dragged in from the system (none: drags of
    // files are not pictures).
    std::function<IDraggedFilesSetPtr(IMainFrame*)> draggedFilesFactory;
};

class TMainNavi : public QMainWindow, public TMainFrameNeutral, public IMainFieldRegistry,
                  public IKDfsRootContainer {
    Q_OBJECT
public:
    explicit TMainNavi(TMainNaviOptions options = TMainNaviOptions(), QWidget* parent = nullptr);
    ~TMainNavi() override;

    // The steps FormCreate ran, in order (the start-up order).
    QStringList FormCreateSteps() const { return fFormCreateSteps; }
    // Sets the close mode to CloseAsked and closes: no question any more.
    void ForceClose();
    bool isClosing() const { return fCloseMode == TCloseMode::CloseAsked; }
    // Shows an exception that reached the event loop.
    void AppException(const std::exception& e) noexcept;
    // One tick of the queue timer: runs the next task of the "GUI Queue".
    void TimerQueueTimer();
    // Queues the first language popup.
    void startLangLoad();
    // The order in which the popup panels lie on their hosts (form order).
    std::vector<QWidget*> PopupPanels() const;
    TThreadTaskQueueWithoutThread* GuiQueue() const { return fGuiTaskQueue.get(); }
    TThreadTaskWebSvcQueue* WebSvcQueue() const { return fWebSvcQueue.get(); }
    // Closes every popup when one of them closes on a step change (the tab
    // change calls it before a new step opens).
    void stepChangePopupCloseAll();
    // Closes every popup, topmost first.
    void popupCloseAll();
    // Lets every open popup fit the window again, bottom first.
    void popupResize();
    // Recomputes the screen design from the use mode and applies its style.
    void QDRdesignCalc();
    // The design's name as the style sheet selects it ("home", "kiosk", "mobile").
    static QString designName(TQDRdesign design);

    // Hidden support popup: a click on the title area of the top bar; the
    // tenth click, each within 2 s of the previous one, opens the popup
    // (after the kiosk code in kiosk use).
    void LayoutBarTitleClick();
    void TimerPopUpHiddenClickTimer();
    int HiddenPanelClickCount() const { return fCptHiddenPanelClick; }
    // Asks the front controller (top popup, else the step) to cancel its task.
    void stepCurrentTaskCancel();
    void PopUpHiddenBckOpen();

    // IKDfsRootContainer: the root of the picture file system (nullptr
    // without a factory).
    IKDfsRootPtr FileSystemFolderRoot() override { return fRoot; }

    // IMainFieldRegistry
    bool HasFieldByName(const QString& name) override;

    // IWebSvcInfo
    Demandeur2* GetWebSvcAsker() override;

    // IMainFrame: what is built so far.
    TKDUseMode KDUseMode() override;
    TQDRdesign QDRdesign() override;
    void deleteUserStepsList() override {}
    QString Lang() override { return fLanguage; }
    bool GetDebugMode() override;
    bool GetDevMode() override;
    bool Is2DrenderingReady() override { return true; }
    void TaskCheckStop() override;
    bool TaskShouldStop() override;
    TConfigInfo* Config() override;
    bool HasTouchScreen() override;
    TBluetoothMode BluetoothMode() override;
    QString BluetoothPath() override;
    QString BluetoothDeviceId() override;
    QString BluetoothDevicePwd() override;
    QString KioskOffLinePath() override { return fKioskOffLinePath; }
    double limitToZoom(double value) override { return value; }
    QObject* GetFieldValueByName(const QString& name) override;
    int MaxBitmapSizeSupported() override;
    void GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock) override;
    IThreadTaskPtr GuiQueueAddCall(const TThreadProc& proc, bool guiLock) override;
    IThreadTaskPtr WebSvcAddCall(const TThreadProc& proc) override;

    void ShowEx(const std::exception& e, const TThreadProc& continuation = {}) override;
    void ShowError(const QString& text, const TThreadProc& continuation = {}) override;
    void ShowInfo(const QString& text, const TThreadProc& continuation = {}) override;
    void ShowWarning(const QString& text, const TThreadProc& continuation = {}) override;
    void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo = {}) override;
    void ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel = {}) override;
    IMainPopupControllerPtr messageDlgCusto(const QString& iconName, const QString& title, const QString& text,
                                            const QString& button1Text, const TThreadProc& button1Proc,
                                            const QString& button2Text, const TThreadProc& button2Proc,
                                            bool closeOnClickOutside, const TThreadProc& closedProc) override;
    void popupNoneCheck() override;
    void popupAdd(const IMainPopupControllerPtr& popup) override;
    void popupClose(const IMainPopupControllerPtr& popup) override;
    int calcPopupLevel(QWidget* backgroundPanel) override;
    IMainPopupControllerPtr popupShownGet(int depth) override;

    void setWorkflowType(TWorkflowType type) override;
    TWorkflowType getWorkflowType() override { return fWorkflowType; }
    void setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data) override;
    IWorkflowDataPtr getWorkflowData(TWorkflowDataClass dataClass) override;
    bool hasActionNextClick() override;
    bool hasActionPreviousClick() override;

    // Step switching, workflow navigation and breadcrumb (MainNaviWorkflow.cpp).
    void goWorkflowStep(TWorkflowStep step, bool transition) override;
    void goWorkflowNext(bool transition) override;
    void goWorkflowPrevious(bool transition) override;
    TWorkflowStep WorkflowStep() override;
    void setWorkflowStepVisible(TWorkflowStep step, bool visible) override;
    bool getWorkflowStepVisible(TWorkflowStep step) override;
    void workflowStepCurrentHide() override;
    void setWorkflowStepMax(TWorkflowStep step) override;
    void setWorkflowStepNextMax(TWorkflowStep step) override;
    void setWorkflowBreadCrumbVisible(bool visible) override;
    bool getWorkflowBreadCrumbVisible() override;
    void ActionNextClick() override { ActionNextStepExecute(); }
    void ActionPreviousClick() override { ActionPreviousStepExecute(); }
    void updateTopBarInfo() override;
    void ActionNextStepExecute();
    void ActionPreviousStepExecute();
    // Forgets the step to hide and drops the pending move.
    void naviTaskCancel();
    void updateWorkflowBreadCrumbContent();
    void updateWorkflowBreadCrumbStep();
    void destroyWorkflowBreadCrumb();
    TCtrlWorkflow* CtrlWorkflow() const { return fCtrlWorkflow.get(); }
    IBreadCrumbGui* BreadCrumb() const { return fBreadCrumb; }
    IMainStepControllerPtr ActiveStep() const { return fActiveStep; }
    void setTopBarInfo(const QString& title, const QString& altText);
    void resetTopBarInfo() { setTopBarInfo(QString(), QString()); }
    // The keyboard rules (TMainKeyRules): true when the key was consumed.
    bool FormKeyDown(QWidget* receiver, int key, Qt::KeyboardModifiers shift);
    bool FormKeyUp(int key, Qt::KeyboardModifiers shift);

    std::shared_ptr<IOrderBitmap> BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode) override;
    void BitmapCacheCtrlStartUse(QObject* control) override;
    void BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled) override;
    void BitmapCacheCtrlDestroyed(QObject* control) override;

    QString GetFolderUpdatePathWithOs() override;
    TLaunchMode GetLaunchMode() override { return TLaunchMode::Normal; }
    bool IsUpdateAvailable() override { return false; }
    void LaunchUpdate() override;
    void PurgeUpdateFolder() override {}

    float GetZoomFactor() override { return fZoomFactor; }
    float GetThumbnailsFactor() override { return fThumbFactor; }
    float GetThumbnailsBigFactor() override { return fThumbBigFactor; }
    float GetThumbnailsOvwFactor() override { return fThumbOvwFactor; }
    // Zoom and thumbnail factors (MainNaviZoom.cpp).
    void SetZoomFactor(float factor) override;
    void SetThumbnailsFactor(float factor) override;
    void SetThumbnailsBigFactor(float factor) override;
    void SetThumbnailsOvwFactor(float factor) override;

    void GuiWaitLock() override;
    void GuiWaitUnlock() override;
    QString AppMemoryUsageStr() override;
    QString AppMemoryUsageStrRelease() override;
    QString AppMemoryUsageStrReleaseFast() override;
    void MemCheckAll(const QString& label) override {}

    // The pictures of an order, through the root of the picture file system.
    TOrderImageBase* OrderImageReload(const QString& id, const QString& label, const QString& data) override;
    TOrderImageBase* ScrapImageLoad(const QString& name, bool& ownedByCaller) override;
    TOrderImageBase* GetImgNotFound() override;
    TOrderImageBase* GetImgTooBig() override;

    void setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode) override;
    TProductVisibilityMode getProductVisibility(TProductVisibilityType family) override;

    // Main events, timers and idle handling (shell/events/MainNaviEvents.cpp).
    void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param = {}) override;
    void eventsClear() noexcept;
    void AppIdle();
    void TimerDeviceWatchTimer();
    void resetUserIdleProc();
    void TimerUserIdleTimer();
    bool isAppInUse();
    bool LockIdleResetToHome();
    void setQueuesPaused(bool paused);
    void memoryCleanUp();
    void languageChanged();
    void languageCheck();
    void languageTasksCancel() noexcept;
    void waitingIndicatorUpdate();
    void waitingIndicatorShow();
    void waitingIndicatorHide();
    void waitingIndicatorStyleUpdate();
    void waitingIndicatorGuiTaskShow();
    void waitingIndicatorGuiTaskHide();
    // The language popup's notification: the language becomes the current
    // one; it is kept in the settings unless a kiosk customer chose it.
    void internalChangeLang(const QString& language, bool save);
    // Opens the language popup in the given mode.
    void langPopupOpen(TCtrlPopupLangMode mode);
    TMainLanguageHost& LanguageHost();
    // The shop catalogue is loaded (the connection step sets it).
    virtual bool ShopInfoLoaded() { return false; }
    // The kiosk's return-home offer shown when the customer left (none yet:
    // the idle watch then only traces).
    virtual IMainPopupControllerPtr newUserIdlePopup() { return nullptr; }

    // Main-window utilities (shell/events/MainNaviUtils.cpp).
    void initMainFormDesign();
    // Connects the device-watch and user-idle timers, the input hooks and
    // the application's state changes; the disconnection undoes it all.
    void connectEventTimers();
    void disconnectEventTimers() noexcept;
    // The platform's application events (always answers true).
    enum class TApplicationEvent { FinishedLaunching, BecameActive, WillBecomeInactive, EnteredBackground,
                                   WillBecomeForeground, WillTerminate, LowMemory, TimeChange, OpenURL };
    bool HandleAppEvent(TApplicationEvent event);
    void backgroundLockExpire();
    void debugInfoUpdate();
    bool isMainThread();
    void mainThreadCheck();
    void UpdateCursorAndHovered();

    // Drag and drop (MainNaviDrag.cpp). A drag inside the window carries a
    // token of its source widget, which hands out its payload at the drop;
    // files from the system go through the one files wrapper, handed over
    // whole by the As questions so that a drop task never shares it with the
    // next drag.
    void BeginDrag(QObject* source, const QImage& dragPicture) override;
    bool dragObjectIsImage(const QMimeData* dragObject) override;
    bool dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image) override;
    bool dragObjectIsImagesSet(const QMimeData* dragObject) override;
    bool dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images) override;
    // The data BeginDrag gives its drag.
    QMimeData* makeDragMimeData(QObject* source);
    IDraggedFilesSetPtr DraggedFiles() const { return fDraggedFiles; }
    int GuiWaitLockCount() const { return fGuiWaitLock; }
    bool QueuesPaused() const { return fQueuesPaused; }
    // Tells whether the picture sources are working on pictures.
    void setImagesWorkingProvider(std::function<bool()> provider) { fImagesWorking = std::move(provider); }
    // Makes the active step's screen again (after a language change it did
    // not follow itself); the step switching installs the real one.
    void setActiveStepRebuild(std::function<void()> rebuild) { fActiveStepRebuild = std::move(rebuild); }
    void activeStepRebuild();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Builders, one per area of the form.
    void buildForm();
    QWidget* buildTopBar();
    QWidget* buildStepArea();
    void buildTabItems();
    void buildConnecTab(QWidget* tab);
    void buildWindowPopupPanels();
    void buildStepPopupPanels();
    void buildMsgBoxPanel(QWidget* panel);
    void buildWaitingLayout();
    void buildActions();
    void buildToolBarButtons(QWidget* bar);
    void buildTimers();
    void buildHiddenClick();
    void PopUpHiddenBckOpenUnlocked();
    QWidget* newPopupPanel(platform::TOverlayPanelHost* host, const QString& name);

    // Creation, closing and destruction of the window's services.
    void FormCreate();
    void FormClose();
    void FormDestroy() noexcept;
    void controllerClose();
    void popupBgEffect(bool on);
    void onPopupAdd(const IMainPopupControllerPtr& below, const IMainPopupControllerPtr& popup);
    void onPopupClose(const IMainPopupControllerPtr& below, const IMainPopupControllerPtr& popup) noexcept;
    void popupAfterChange();
    void step(const QString& name);
    void setActionsActivated(const QStringList& names, bool on);
    QAction* action(const QString& name) const;
    // Step switching and navigation (MainNaviWorkflow.cpp).
    void initWorkflowCtrl();
    void initWorkflowBreadCrumb();
    void TabControlMainChange();
    void _tabControlMainChange();
    void TabControlMainResize();
    IMainStepControllerPtr CreateStepForTabItem(QWidget* tabItem);
    void queueMove(std::function<void()> move);
    void afterMove();
    void createWorkflowBreadCrumb();
    void breadCrumbBarResize();
    void setActionActivatedStatus(const QString& name, bool on);

    TMainNaviOptions fOptions;
    QStringList fFormCreateSteps;
    platform::TNameRegistry fFields;
    bool fDestroyed = false;

    // Form components the window itself works on.
    QWidget* fWindowHostWidget = nullptr;
    platform::TOverlayPanelHost* fWindowHost = nullptr;
    platform::TOverlayPanelHost* fStepHost = nullptr;
    QWidget* fLayoutAppTabContent = nullptr;
    platform::TNaviTabControl* fTabControlMain = nullptr;
    QTimer* fTimerQueue = nullptr;
    QTimer* fTimerBackupAuto = nullptr;

    // Services, in the order FormCreate makes them.
    std::vector<IMainPopupControllerPtr> fPopupLst;
    TConfig* fCfg = nullptr;
    QString fLanguage;
    bool fAutoLogin = false;
    float fZoomFactor = 100;
    float fThumbFactor = 100;
    float fThumbBigFactor = 100;
    float fThumbOvwFactor = 100;
    QString fKioskOffLinePath;
    std::map<TProductVisibilityType, TProductVisibilityMode> fProductVisibility;
    std::unique_ptr<TThreadTaskQueueWithoutThread> fGuiTaskQueue;
    std::shared_ptr<TOrderBitmapCache> fBitmapCache;
    std::unique_ptr<Demandeur2> fWebSvcAsker;
    std::unique_ptr<TThreadTaskWebSvcQueue> fWebSvcQueue;
    TQDRdesign fDesign = qdrd_noop;
    std::unordered_map<std::type_index, IWorkflowDataPtr> fWorkflowData;
    TWorkflowType fWorkflowType = TWorkflowNone;
    TCloseMode fCloseMode = TCloseMode::CloseToAsk;
    IMainStepControllerPtr fActiveStep;
    // Step switching and navigation.
    QPointer<QWidget> fActiveStepTabItem;
    std::unique_ptr<TCtrlWorkflow> fCtrlWorkflow;
    IThreadTaskPtr fNaviTask;
    TWorkflowStep fWorkflowStepToHide = nullptr;
    IBreadCrumbGui* fBreadCrumb = nullptr;
    QPointer<QWidget> fBreadCrumbWidget;
    std::unique_ptr<TMainKeyRules> fKeyRules;
    int fMaxBitmapSize = 0;
    int fGuiWaitLock = 0;
    // Main events and idle handling.
    std::map<TMainObservedEvent, std::shared_ptr<std::vector<std::shared_ptr<IMainObserver>>>> fEventsObs;
    quint32 fRootFolderTick = 0;
    bool fDebugInfoToUpdate = false;
    bool fWaitingGuiTasks = false;
    bool fWaitingGuiTasksGuiLock = false;
    bool fLanguageToCheck = false;
    IThreadTaskPtr fLanguageCheckTask;
    IThreadTaskPtr fLanguageChangedTask;
    QPoint fMouseMoveLastPos;
    std::unique_ptr<TMainLanguageHost> fLanguageHost;
    QObject* fUserIdleFilter = nullptr;
    bool fQueuesPaused = false;
    std::function<bool()> fImagesWorking;
    std::function<void()> fActiveStepRebuild;
    // Depth of popup closes running: a popup asked to open meanwhile waits
    // for the "GUI Queue".
    int fPopupClosing = 0;
    int fCptHiddenPanelClick = 0;
    QTimer* fTimerPopUpHiddenClick = nullptr;
    IDriveListPtr fDriveList;
    IKDfsRootPtr fRoot;

private:
    // The payload of the drag's source, when the drag comes from this window.
    bool dragSourcePayload(const QMimeData* dragObject, IDragOrderImagePtr* image, IDragOrderImagesSetPtr* images);
    // The files wrapper with the drag's files; none without files or factory.
    IDraggedFilesSetPtr draggedFilesFor(const QMimeData* dragObject);

    IDraggedFilesSetPtr fDraggedFiles;
    QPointer<QObject> fDragSource;
    quint64 fDragToken = 0;
};
