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

#include "interfaces/checkout/OrderArchiver.h"
#include "interfaces/fs/DriveList.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "interfaces/main/CtrlOrderRecapNotif.h"
#include "interfaces/sources/DataSourceImg.h"
#include "interfaces/sources/BluetoothService.h"
#include "interfaces/main/DragOrderImage.h"
#include "platform/gui/NameRegistry.h"
#include "shell/controllers/MainController.h"
#include "shell/controllers/MainFieldRegistry.h"
#include "order/backup/PictureRoots.h"
#include "shell/main/MainFrameNeutral.h"
#include "shell/kiosk/CodeAttempts.h"
#include "shell/kiosk/KioskUse.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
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
class QMenuBar;
class QPainter;
class QRectF;
class QTimer;
class QUrl;
class TConfig;
class TOrderBitmapCache;
class TThreadTaskQueueBase;
class TThreadTaskQueueWithoutThread;
class TThreadTaskWebSvcQueue;
class TMainLanguageHost;
class TMainBluetooth;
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
    // The removable drives of the support popup (none: the media of the
    // picture file system's drives root).
    IDriveListPtr driveList;
    // Makes the root of the picture file system at start-up, given the
    // window and the queue outside pictures copy themselves on (none: the
    // window has no root and answers the picture operations with nothing).
    std::function<IKDfsRootPtr(IMainFrame*, TThreadTaskQueueBase*)> folderRootFactory;
    // Makes the picture data source, kept for the whole run under
    // WorkflowDataSourceClass(); the root then copies outside pictures on its
    // copy queue (none: no picture data source).
    std::function<IWorkflowDataSourcePtr(IMainFrame*)> workflowDataSourceFactory;
    // Makes the Bluetooth reception service the settings ask for (none:
    // the window never receives over Bluetooth).
    std::function<IBluetoothServicePtr(TConfig&, IBluetoothObexNotif*)> bluetoothServiceFactory;

    // Order, pictures and menus (MainNaviOrder.cpp, MainNaviPictures.cpp,
    // MainNaviMenus.cpp).
    // The picture folders a stored order may name, asked of the root when
    // the backup is reloaded (none: only the pictures the order holds).
    std::function<TPictureRoots(IKDfsRoot*)> pictureRootsProvider;
    // The order archive component (TPrintOrderZipper); without one the
    // window loads plain order files only and cannot save or archive.
    IOrderArchiverPtr orderZipper;
    // Makes a picture over an embedded resource ":/res/<name>" (none: the
    // window has no embedded pictures to give).
    std::function<TOrderImagePtr(IMainFrame*, const QString& name, const QString& extension)> resImageFactory;
    // Opens a URL with the desktop (none: QDesktopServices).
    std::function<bool(const QUrl&)> urlOpener;
    // Makes the wrapper of files dragged in from the system (none: drags of
    // files are not pictures).
    std::function<IDraggedFilesSetPtr(IMainFrame*)> draggedFilesFactory;

    // Kiosk use (MainNaviKiosk.cpp): the clock of the old order folders'
    // clean-up and when a folder was made (none: the system's).
    std::function<QDateTime()> kioskNow;
    TKioskUse::TFolderAge kioskFolderAge;
    // The pace of the kiosk code's entries (none: the usual delays).
    std::shared_ptr<TCodeAttempts> kioskCodeAttempts;
};

class TMainNavi : public QMainWindow, public TMainFrameNeutral, public IMainFieldRegistry,
                  public IKDfsRootContainer, public ICtrlConnecNotif, public ICtrlImgSendNotif,
                  public ICtrlOrderRecapNotif {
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
    // One tick of the queue timer: runs the ready tasks of the "GUI Queue"
    // within the queue's time budget.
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
    // Bluetooth reception (MainBluetooth): the service and its events.
    TMainBluetooth* Bluetooth() const { return fBluetooth.get(); }
    // Reception off and the reception folder emptied (a new customer).
    void cleanBluetoothServiceTemp();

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
    void setProductVisibilities(const TProductVisibilities& modes) override;
    TProductVisibilityMode getProductVisibility(TProductVisibilityType family) override;

    // ---- Order actions and automatic backup (MainNaviOrder.cpp) ----------
    TPrintOrder* GetOrder() override { return fOrder.get(); }
    void orderChanged() override;
    void orderCancel() override;
    void orderCancelAndUserPrefReset() override;
    void orderReload() override;
    void orderMarkAsUsed() override;
    void orderLoad(const QString& path) override;
    // Replaces the order with a new empty one, or with the backup's order.
    void orderReset(bool loadBackup);
    // Brings the window up to the order without marking it changed.
    void orderRefresh();
    // A reload of the backup is pending (the connection sets it).
    bool OrderLoadAsking() const { return fOrderLoadAsking; }
    void SetOrderLoadAsking(bool asking) { fOrderLoadAsking = asking; }
    bool OrderLoadFailed() const { return fOrderLoadFailed; }
    // Writes the backup file (force: even while the "WebSvc Queue" is busy).
    void OnBackupAuto(bool force);
    void TimerBackupAutoTimer();
    // Keeps the kiosk in-use marker file.
    void appInUseChanged();
    void archiveOrder();
    void ActionLoadOrderExecute();
    void ActionSaveOrderExecute();
    void ActionCancelOrderExecute();
    // The sending step and the payment popup.
    void onCtrlImgSendStart() override;
    void onCtrlImgSendEnd(bool paymentToDo) override;
    void onCtrlImgSendFailed() override;
    void onCtrlImgSendKeepProgress() override;
    void onCtrlPaymentEnd();
    void onCtrlPaymentFailed();
    void resetWorkflowToHome();
    void workflowDataClear();
    // The progress panel over the window (PanelWaitingProgress).
    void progressWaitingStart();
    void progressWaitingValue(int percent);
    void progressWaitingEnd();
    // The top tool bar locked during a send.
    void stepGuiLock();
    void stepGuiUnlock();
    // The order's total for the cart action; empty while the shop's price
    // lists are not loaded.
    QString cartTotalText();
    IOrderArchiver* OrderZipper() const { return fOrderZipper.get(); }
    IOrderArchiver& orderZipper() const;

    // ---- Pictures, resources and image formats (MainNaviPictures.cpp) ----
    TOrderImageBase* GetResImg(const QString& resourceName, const QString& extension) override;
    TOrderImageBase* GetDropImgExample(float width, float height) override;
    TOrderImageBase* GetDropImgExampleSquare();
    TOrderImageBase* GetDropImgExampleLandscape();
    TOrderImageBase* GetDropImgExamplePortrait();
    QStringList imageSupportedOnlyExtList() override;
    QStringList imageSupportedAndMrkExtList() override;
    QStringList imageRawSupportedExtList();
    bool IsImageRawSupported(const QString& fileName);
    TImgRawMode ToTransferAsRowIfPossible(const QString& pictureId) override;
    bool FilesToCrypt() override;
    void imageInitAdditionalCodecs() {}
    void cleanImagesFilesCache();

    // ---- Kiosk use (MainNaviKiosk.cpp) ----------------------------------
    // A local or offline kiosk's order folders, made and cleaned of the old
    // ones (connection modes 21 and 22 only); failures are traced.
    void kioskInit() override;
    // The display preferences and language a kiosk customer changed, back
    // to the settings' (kiosk use with a shop, not while closing).
    void kioskUserSettingsReset();
    bool kioskUserSettingsDirty();
    QString PasswordForDirectPrintOrBurn() override;
    bool IsDirectPrintAvailable() override;
    // Takes the self-print authorisation a sibling kiosk program handed
    // over into the customer record and saves it.
    void updateKioskSelfPrintAuth();
    quint8 customerDetailMode() override;
    bool isCalibrationEnabledForDevice() override;
    QString calibrationImagePath() override;
    void showCalibrationPopup() override;

    // ---- Menus and tool-bar actions (MainNaviMenus.cpp) ------------------
    // Builds the application menu bar; raises when it exists already.
    void mainMenuCreate();
    // Builds the menu bar again (after a language change).
    void mainMenuUpdate();
    QMenuBar* MainMenuApp() const { return fMainMenuApp; }
    // Switches every action whose availability follows the connection,
    // the use mode, the catalogue and the order to what its rule says now.
    void actionsRulesApply();
    // What a screen of a later subsystem opens for a popup class
    // ("TCtrlPopupMyAccount", "TCtrlPopupHelp", ...); a popup without an
    // opener tells the customer it is not available yet.
    void setPopupOpener(const QString& popupClass, std::function<void()> opener);
    void popupOpenByClass(const QString& popupClass);
    void ActionFullScreenExecute();
    void ActionZoomIncExecute();
    void ActionZoomDecExecute();
    void ActionClearCacheExecute();
    void ActionPriceFileExecute();
    void ActionUpdateAppExecute();
    void ActionCartExecute();
    void ActionHomeExecute();
    void ActionStartAgainExecute();
    void ActionDisconnectExecute();
    void ActionMobileMenuOpenExecute();
    void ButtonToolBarMenuClick();
    // The tool bar's buttons back in their order (after a change of
    // connection, use mode or shop).
    void putToolbarButtonsBackInOrder();
    // The tool bar's scale for the window's width.
    void topToolBarResize();
    void LayoutAppContentResize();
    float TopToolBarScale() const { return fTopToolBarScale; }
    // ---- The link to the shop (MainNaviConnection.cpp) ----------------------
    // Endpoint and requester.
    std::shared_ptr<IVXTLabService> GetWebSvcVXT() override;
    void WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy) override;
    QString WebSvcRootUrl() override;
    void SetWebSvcRootUrl(const QString& url) override;
    // A new requester record from the settings' login and password.
    void WebSvcAskerInit();
    QString GetWebSvcAskerClearLogin() override;
    QString GetWebSvcAskerClearPassword() override;
    void SetWebSvcAskerClearLogin(const QString& login) override;
    void SetWebSvcAskerClearPassword(const QString& password) override;
    // Modes.
    KDConnectionModeValue KDConnectionMode() override { return fConnectionMode; }
    bool IsOnline() override { return fOnline; }
    bool IsKiosk() override;
    bool IsTxlOffline() override;
    bool IsCdBurningAvailable() override { return false; }
    bool isCguMandatory() override;
    bool isJapanAddressStyle() override;
    bool isJapanAddressStyle(const QString& languageCode) override;
    // Stores the use mode and applies it (window state, actions, design).
    void SetKDUseMode(TKDUseMode mode);
    void useModeChanged();
    // The window state and the exit action of the use mode; FormCreate
    // applies the saved one before the first frame.
    void useModeWindowApply();
    // The catalogue of the connected shop and the reactions to a connection.
    void SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online) override;
    void onCtrlConnected() override;
    void onCtrlDisconnected() override;
    bool onCtrlConnecAutoGet() override { return fAutoLogin; }
    void onCtrlConnecAutoSet(bool autoLogin) override { fAutoLogin = autoLogin; }
    void OnCtrlConnecOtherInfo(const QString& url, TKDUseMode useMode) override;
    void onCtrlImgSendChangeConnectionMode(KDConnectionModeValue mode) override;
    // The connection status (17 connected, 18 offline, 19 not connected, 20
    // connecting, 21 error; 0 before the first connection) and its text.
    void setConnectionStatus(quint8 status);
    quint8 ConnecStatus() const { return fConnecStatus; }
    QString ConnecStatusText();
    QString PrintSizeLimitInfo();
    // The catalogue accessors (nothing while the part is missing).
    QDRconsumer2* GetWebSvcConsumerBoot() override;
    Consommateur2* GetWebSvcConsumerFull() override;
    Photographe2* GetWebSvcPhotographer() override;
    void WebSvcConsumerForceUpdate() override;
    QString WebSvcPhotographerName() override;
    QString GetWebSvcPhotographerCgu() override;
    QString GetWebSvcPhotographerCgv() override;
    QString GetWebSvcPhotographerPriceFilename() override;
    QString GetWebSvcPhotographerPriceFilepath() override;
    TChannelList* GetWebSvcChannels() override;
    TAdresseList* GetWebSvcAddressesDelivery() override;
    Adresse2* GetWebSvcAddressHome() override;
    Adresse2* GetWebSvcAddressPhotographer() override;
    Adresse2* GetWebSvcAddressInvoice() override;
    ConditionsKioskUse2* GetWebSvcCondKioskUse() override;
    Monnaie2* GetWebSvcCurrency() override;
    TTirageList* GetWebSvcPrintProducts() override;
    TPrintTarifList* GetWebSvcPrintPrices() override;
    TTirageVisualList* GetWebSvcPrintVisuals() override;
    TProductGroupList* GetWebSvcPrintGroups() override;
    TProductGroupList* GetWebSvcPrintSurfaces() override;
    TTirageList* GetWebSvcTemplateProducts() override;
    TPrintTarifList* GetWebSvcTemplatePrices() override;
    TTirageVisualList* GetWebSvcTemplateVisuals() override;
    TTemplateTervaloList* GetWebSvcTemplatesTervalo() override;
    TTemplateCalendarList* GetWebSvcTemplateCalendars() override;
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override;
    TAlbumPriceList* GetWebSvcAlbumPrice() override;
    TAlbumCoverList* GetWebSvcAlbumCover() override;
    TMaterColorList* GetWebSvcMaterColor() override;
    TAlbumSizeList* GetWebSvcAlbumSize() override;
    TBackgroundRangeList* GetWebSvcBackgroundRange() override;
    QDRtemplateTervaloFrameInfo* GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl) override;
    bool LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB) override;
    Currency GetWebSvcUnitPrice(const Tirage2* format) override;
    bool GetWebSvcFrontPrintActivated() override;
    QString GetWebSvcFrontPrintFormat() override;
    double MaxBitmapSizeSupportedInMm() override;
    QSizeF BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit) override;
    void SetShopInfoDirty() override;

    // ---- Prices and labels (MainNaviPrices.cpp) ------------------------------
    Currency currencyRound(int decimals, quint8 mode, Currency value);
    void priceRound(TProductPrice& price) override;
    Currency priceRound(Currency amount) override;
    Currency priceTaxRound(Currency amount) override;
    QString priceToStr(bool withCurrency, Currency amount) override;
    QString priceToStr(const TProductPrice& price, bool withUnit) override;
    QString pricePackToStr(int count, bool withUnit) override;
    QString printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode) override;
    QString albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode) override;

    // ---- Product visibility and feature switches (MainNaviVisibility.cpp) ---
    void onProductVisibilityChanged();
    // Whether a family the catalogue shows has anything to offer (cards,
    // designer prints, calendars), as the product workflow data count them;
    // none: as the catalogue's template part counts them.
    void setProductOfferCheck(std::function<bool(TProductVisibilityType)> check) { fProductOfferCheck = std::move(check); }
    // The print groups the print workflow offers; none: the catalogue's.
    void setPrintGroupCount(std::function<int()> count) { fPrintGroupCount = std::move(count); }
    bool isQDRfeatureOk(const QString& featureName) override;
    bool isAltPrintWorkflow() override;

    // ---- Shop logo, messages and privacy policy (MainNaviShopLogo.cpp) ------
    void onCommonInfoLoaded();
    bool checkPhotographer() override;
    void showPhotographerMessage(const QString& message) override { showPhotographerMessage(message, true); }
    void showPhotographerMessage(const QString& message, bool checkPopups) override;
    void privacyPolicyCheck();
    void privacyPolicyAccepted();
    void privacyPolicyRefused();
    // The privacy-policy popup in its asking mode, given the shop record and
    // the two answers; without one the policy is asked in a message box.
    using TPrivacyPolicyPopupFactory = std::function<IMainPopupControllerPtr(
        TMainNavi& main, Photographe2* shop, const TThreadProc& onAccept, const TThreadProc& onRefuse)>;
    void setPrivacyPolicyPopupFactory(TPrivacyPolicyPopupFactory factory) { fPrivacyPolicyPopupFactory = std::move(factory); }
    // Whether the payment popup supports a web payment mode (none: any
    // non-empty mode is taken as supported).
    void setPaymentModeSupported(std::function<bool(const QString&)> supported) { fPaymentModeSupported = std::move(supported); }
    bool HasPhotographerLogo();
    void photographerLogoUpdate();
    // The logo as it is drawn into the top bar (null until it is ready).
    QImage PhotographerLogoPainted() const { return fPhotographerLogoPainted; }
    // Paints the logo into the logo layout (its paint event).
    void OnPaintPhotographerLogo(QPainter& painter, const QRectF& rect);

    // Main events, timers and idle handling (shell/events/MainNaviEvents.cpp).
    void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param = {}) override;
    void eventsClear() noexcept;
    // The idle handler: the "GUI Queue"'s idle pass, once the events waiting
    // when a task was queued were served.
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
    // Whether the topmost popup answers the customer and must stay usable.
    bool topPopupWaitsForTheCustomer() const;
    void waitingIndicatorGuiTaskHide();
    // Runs the ready GUI tasks of one tick or idle pass.
    void guiTasksPass();
    // What queued GUI tasks may wait for changed (the popups closed, a part
    // of the catalogue came): those that asked to run again get an idle pass
    // instead of waiting for the next tick.
    void guiTasksWaitOver();
    // The language popup's notification: the language becomes the current
    // one; it is kept in the settings unless a kiosk customer chose it.
    void internalChangeLang(const QString& language, bool save);
    // Opens the language popup in the given mode.
    void langPopupOpen(TCtrlPopupLangMode mode);
    TMainLanguageHost& LanguageHost();
    // The shop catalogue is loaded (the connection step sets it).
    virtual bool ShopInfoLoaded();
    // The kiosk's return-home offer shown when the customer left: the
    // user-idle count-down (the idle watch only traces when there is none).
    virtual IMainPopupControllerPtr newUserIdlePopup();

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
    void makeBluetooth();
    // The screen that wants Bluetooth events: the step, else the open
    // popups from the bottom of the stack up.
    IBluetoothObexNotif* GetCtrlObexNotif();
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
    void productVisibilityActionsUpdate();
    void privacyPolicyCommonSave();
    // Shows the shop's logo or the application's name in the top bar.
    void topBarLogoApply(bool titleShown);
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
    // The language the screen's texts were last made in: a dictionary applied
    // again in the same language (the shop's, after the login) refreshes the
    // texts in place and leaves the open step as the customer left it. Before
    // any dictionary, the screens show the built-in texts, which are English:
    // the first dictionary in English is no change either.
    QString fLanguageShown = QStringLiteral("en");
    bool fAutoLogin = false;
    float fZoomFactor = 100;
    float fThumbFactor = 100;
    float fThumbBigFactor = 100;
    float fThumbOvwFactor = 100;
    QString fKioskOffLinePath;
    std::unique_ptr<TMainBluetooth> fBluetooth;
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
    // Set by any thread that queues a GUI task which locks the window; read
    // and cleared by the main thread.
    std::atomic<bool> fWaitingGuiTasksGuiLock{false};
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
    // Kiosk lockdown: wrong kiosk codes for the whole run, and whether the
    // close under way comes from the exit action (not the window manager).
    std::shared_ptr<TCodeAttempts> fKioskCodeAttempts;
    bool fExitActionClosing = false;
    IDriveListPtr fDriveList;
    IKDfsRootPtr fRoot;
    // The picture data source (also in fWorkflowData), stopped before the
    // "GUI Queue" goes.
    IWorkflowDataSourcePtr fDataSource;
    // Order actions and automatic backup.
    void buildOrderActions();
    void backupTimerArm();
    bool orderBackupReloadGiveUp();
    std::unique_ptr<TPrintOrder> fOrder;
    bool fOrderLoadFailed = false;
    bool fOrderLoadAsking = false;
    int fOrderReloadTries = 0;
    IOrderArchiverPtr fOrderZipper;
    // Pictures, resources and image formats.
    std::map<std::pair<QString, QString>, TOrderImagePtr> fResImgDico;
    QStringList fImageExtList;
    QStringList fImageAndMrkExtList;
    QStringList fImageRawExtList;
    // Menus and tool-bar actions.
    void buildMenuActions();
    QMenuBar* fMainMenuApp = nullptr;
    float fTopToolBarScale = 1;
    std::map<QString, std::function<void()>> fPopupOpeners;
    // The link to the shop.
    // Read by the "WebSvc Queue" through its facade.
    std::atomic<KDConnectionModeValue> fConnectionMode{11};
    std::atomic<bool> fOnline{false};
    quint8 fConnecStatus = 0;
    IThreadTaskPtr fOrderLoadTask;
    // The shop logo.
    QImage fPhotographerLogoPainted;
    QWidget* fTopBarLayoutLogo = nullptr;
    TPrivacyPolicyPopupFactory fPrivacyPolicyPopupFactory;
    std::function<bool(TProductVisibilityType)> fProductOfferCheck;
    std::function<int()> fPrintGroupCount;
    std::function<bool(const QString&)> fPaymentModeSupported;

private:
    // The payload of the drag's source, when the drag comes from this window.
    bool dragSourcePayload(const QMimeData* dragObject, IDragOrderImagePtr* image, IDragOrderImagesSetPtr* images);
    // The files wrapper with the drag's files; none without files or factory.
    IDraggedFilesSetPtr draggedFilesFor(const QMimeData* dragObject);

    IDraggedFilesSetPtr fDraggedFiles;
    QPointer<QObject> fDragSource;
    quint64 fDragToken = 0;
};
