#pragma once
// The main window as every other part of the program sees it: screens,
// popups, workflow data, list views and background tasks hold an IMainFrame
// and never the window's class. The window answers it for the main thread;
// the "WebSvc Queue" answers it a second time for its tasks, passing some
// operations through, running some on the main thread and refusing the rest.
// Operations are grouped in the interface's order.

#include "foundation/core/Currency.h"
#include "interfaces/main/MainObserver.h"
#include "interfaces/main/MainTypes.h"
#include "interfaces/main/WebSvcInfo.h"
#include "interfaces/tasks/ThreadTask.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <typeindex>

class QMetaObject;
class QMimeData;
class QObject;
class QWidget;

class TConfigInfo;
class TPrintOrder;
class TProductPrice;
class TImageSource;
class TOrderImageBase;
class TTemplateProduct;
class TCustomizedPage;
class IOrderBitmap;
class IDragOrderImage;
class IDragOrderImagesSet;
class IMainPopupController;
// The marker of every workflow-data object the main window keeps.
class IWorkflowData {
public:
    virtual ~IWorkflowData() = default;
};
class Tirage2;
class QDRtemplateTervalo2;
class QDRtemplateTervaloFrameInfo;
class AlbumPhotographe2;
class QDRconsumer2;
class Consommateur2;
class Adresse2;
class ConditionsKioskUse2;
class Monnaie2;
class TAdresseList;
class TChannelList;
class TTirageList;
class TPrintTarifList;
class TTirageVisualList;
class TProductGroupList;
class TTemplateTervaloList;
class TTemplateCalendarList;
class TPhotographerAlbumList;
class TAlbumSizeList;
class TBackgroundRangeList;
class TAlbumPriceList;
class TAlbumCoverList;
class TMaterColorList;
class TShopInfo;

// A step's controller class (the step table binds classes to tab items).
using TWorkflowStep = const QMetaObject*;
// The class of a workflow-data object; the window keeps one object per class.
using TWorkflowDataClass = std::type_index;
using IMainPopupControllerPtr = std::shared_ptr<IMainPopupController>;
using IWorkflowDataPtr = std::shared_ptr<IWorkflowData>;

class IMainFrame : public IWebSvcInfo {
public:
    // Use and connection modes, language and switches.
    virtual TKDUseMode KDUseMode() = 0;
    virtual KDConnectionModeValue KDConnectionMode() = 0;
    virtual TQDRdesign QDRdesign() = 0;
    virtual void deleteUserStepsList() = 0;
    virtual QString Lang() = 0;
    virtual bool GetDebugMode() = 0;
    virtual bool GetDevMode() = 0;
    virtual bool isCguMandatory() = 0;
    virtual bool isAltPrintWorkflow() = 0;
    virtual bool isJapanAddressStyle() = 0;
    virtual bool isJapanAddressStyle(const QString& languageCode) = 0;
    virtual bool Is2DrenderingReady() = 0;
    // Raises ECancel when the calling thread's running task is to stop.
    virtual void TaskCheckStop() = 0;
    virtual bool TaskShouldStop() = 0;
    virtual QStringList imageSupportedOnlyExtList() = 0;
    virtual QStringList imageSupportedAndMrkExtList() = 0;
    virtual TConfigInfo* Config() = 0;
    virtual bool IsKiosk() = 0;
    virtual bool IsOnline() = 0;
    virtual bool IsTxlOffline() = 0;
    virtual bool IsCdBurningAvailable() = 0;
    virtual bool HasTouchScreen() = 0;
    virtual TBluetoothMode BluetoothMode() = 0;
    virtual QString BluetoothPath() = 0;
    virtual QString BluetoothDeviceId() = 0;
    virtual QString BluetoothDevicePwd() = 0;
    virtual QString KioskOffLinePath() = 0;
    virtual double limitToZoom(double value) = 0;
    // A main-window field (widget, action, timer...) by name, case ignored.
    virtual QObject* GetFieldValueByName(const QString& name) = 0;

    // Bitmap limits of the renderer and the shop.
    virtual int MaxBitmapSizeSupported() = 0;
    virtual double MaxBitmapSizeSupportedInMm() = 0;
    virtual QSizeF BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit) = 0;
    virtual void SetShopInfoDirty() = 0;

    // The "GUI Queue": adds a task (guiLock: the waiting indicator locks the
    // screen), or wraps a procedure in a new task and returns it.
    virtual void GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock) = 0;
    virtual IThreadTaskPtr GuiQueueAddCall(const TThreadProc& proc, bool guiLock) = 0;

    // Drag and drop of pictures.
    virtual void BeginDrag(QObject* source, const QImage& dragPicture) = 0;
    virtual bool dragObjectIsImage(const QMimeData* dragObject) = 0;
    virtual bool dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image) = 0;
    virtual bool dragObjectIsImagesSet(const QMimeData* dragObject) = 0;
    virtual bool dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images) = 0;

    // The customer's order.
    virtual TPrintOrder* GetOrder() = 0;
    virtual bool FilesToCrypt() = 0;
    virtual TImgRawMode ToTransferAsRowIfPossible(const QString& pictureId) = 0;
    virtual void orderChanged() = 0;
    virtual void orderCancel() = 0;
    virtual void orderCancelAndUserPrefReset() = 0;
    virtual void orderReload() = 0;
    virtual void orderMarkAsUsed() = 0;
    virtual void orderLoad(const QString& path) = 0;

    // Prices and labels.
    virtual void priceRound(TProductPrice& price) = 0;
    virtual Currency priceRound(Currency amount) = 0;
    virtual Currency priceTaxRound(Currency amount) = 0;
    virtual QString priceToStr(bool withCurrency, Currency amount) = 0;
    virtual QString pricePackToStr(int count, bool withUnit) = 0;
    virtual QString priceToStr(const TProductPrice& price, bool withUnit) = 0;
    virtual QString printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode) = 0;
    virtual QString albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode) = 0;

    // Messages and the popup stack. Continuations run on the main thread when
    // the box closes.
    virtual void ShowEx(const std::exception& e, const TThreadProc& continuation = {}) = 0;
    virtual void ShowError(const QString& text, const TThreadProc& continuation = {}) = 0;
    virtual void ShowInfo(const QString& text, const TThreadProc& continuation = {}) = 0;
    virtual void ShowWarning(const QString& text, const TThreadProc& continuation = {}) = 0;
    virtual void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo = {}) = 0;
    virtual void ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel = {}) = 0;
    virtual IMainPopupControllerPtr messageDlgCusto(const QString& iconName, const QString& title, const QString& text,
                                                    const QString& button1Text, const TThreadProc& button1Proc,
                                                    const QString& button2Text, const TThreadProc& button2Proc,
                                                    bool closeOnClickOutside, const TThreadProc& closedProc) = 0;
    // Raises ETaskRetry "Waiting popup close" while a popup is open.
    virtual void popupNoneCheck() = 0;
    virtual void popupAdd(const IMainPopupControllerPtr& popup) = 0;
    virtual void popupClose(const IMainPopupControllerPtr& popup) = 0;
    virtual int calcPopupLevel(QWidget* backgroundPanel) = 0;
    virtual IMainPopupControllerPtr popupShownGet(int depth) = 0;

    // Workflow navigation and breadcrumb.
    virtual void setWorkflowType(TWorkflowType type) = 0;
    virtual TWorkflowType getWorkflowType() = 0;
    virtual void goWorkflowStep(TWorkflowStep step, bool transition) = 0;
    virtual void goWorkflowNext(bool transition) = 0;
    virtual void goWorkflowPrevious(bool transition) = 0;
    virtual TWorkflowStep WorkflowStep() = 0;
    virtual void setWorkflowStepVisible(TWorkflowStep step, bool visible) = 0;
    virtual bool getWorkflowStepVisible(TWorkflowStep step) = 0;
    virtual void workflowStepCurrentHide() = 0;
    virtual void setWorkflowStepMax(TWorkflowStep step) = 0;
    virtual void setWorkflowStepNextMax(TWorkflowStep step) = 0;
    virtual void setWorkflowBreadCrumbVisible(bool visible) = 0;
    virtual bool getWorkflowBreadCrumbVisible() = 0;

    // Workflow data, one object per class.
    virtual void setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data) = 0;
    virtual IWorkflowDataPtr getWorkflowData(TWorkflowDataClass dataClass) = 0;

    // The next and previous actions.
    virtual bool hasActionNextClick() = 0;
    virtual bool hasActionPreviousClick() = 0;
    virtual void ActionNextClick() = 0;
    virtual void ActionPreviousClick() = 0;

    // The shop catalogue and the web service.
    // The catalogue root of the current connection, or none.
    virtual std::shared_ptr<TShopInfo> GetWebSvcShopInfo() = 0;
    // Takes over the catalogue root built by the connection (online or from
    // the cache); the previous root is cancelled and dropped.
    virtual void SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online) = 0;
    // Shows the shop's message to the customer.
    virtual void showPhotographerMessage(const QString& message) = 0;
    virtual QDRconsumer2* GetWebSvcConsumerBoot() = 0;
    virtual Consommateur2* GetWebSvcConsumerFull() = 0;
    virtual void WebSvcConsumerForceUpdate() = 0;
    virtual QString GetWebSvcAskerClearPassword() = 0;
    virtual QString GetWebSvcAskerClearLogin() = 0;
    virtual void SetWebSvcAskerClearPassword(const QString& password) = 0;
    virtual void SetWebSvcAskerClearLogin(const QString& login) = 0;
    virtual Adresse2* GetWebSvcAddressHome() = 0;
    virtual Adresse2* GetWebSvcAddressInvoice() = 0;
    virtual TAdresseList* GetWebSvcAddressesDelivery() = 0;
    virtual Adresse2* GetWebSvcAddressPhotographer() = 0;
    virtual QString GetWebSvcPhotographerCgu() = 0;
    virtual QString GetWebSvcPhotographerCgv() = 0;
    virtual QString GetWebSvcPhotographerPriceFilename() = 0;
    virtual QString GetWebSvcPhotographerPriceFilepath() = 0;
    virtual ConditionsKioskUse2* GetWebSvcCondKioskUse() = 0;
    virtual Monnaie2* GetWebSvcCurrency() = 0;
    virtual QString WebSvcPhotographerName() = 0;
    // The kiosk authorization code; empty for none.
    virtual QString PasswordForDirectPrintOrBurn() = 0;
    virtual bool IsDirectPrintAvailable() = 0;
    virtual TChannelList* GetWebSvcChannels() = 0;
    virtual bool GetWebSvcFrontPrintActivated() = 0;
    virtual QString GetWebSvcFrontPrintFormat() = 0;
    virtual TTirageList* GetWebSvcPrintProducts() = 0;
    virtual TPrintTarifList* GetWebSvcPrintPrices() = 0;
    virtual TTirageVisualList* GetWebSvcPrintVisuals() = 0;
    virtual Currency GetWebSvcUnitPrice(const Tirage2* format) = 0;
    virtual TProductGroupList* GetWebSvcPrintGroups() = 0;
    virtual TProductGroupList* GetWebSvcPrintSurfaces() = 0;
    virtual TPrintTarifList* GetWebSvcTemplatePrices() = 0;
    virtual TTirageVisualList* GetWebSvcTemplateVisuals() = 0;
    virtual TTemplateTervaloList* GetWebSvcTemplatesTervalo() = 0;
    // Raises ETaskNotReady "Template info not ready" while the layout is not in memory.
    virtual QDRtemplateTervaloFrameInfo* GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl) = 0;
    // True when the set of frame layouts is in memory; otherwise starts its load.
    virtual bool LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB) = 0;
    virtual TTirageList* GetWebSvcTemplateProducts() = 0;
    virtual TTemplateCalendarList* GetWebSvcTemplateCalendars() = 0;
    virtual TPhotographerAlbumList* GetWebSvcAlbumProducts() = 0;
    virtual TAlbumSizeList* GetWebSvcAlbumSize() = 0;
    virtual TBackgroundRangeList* GetWebSvcBackgroundRange() = 0;
    virtual TAlbumPriceList* GetWebSvcAlbumPrice() = 0;
    virtual TAlbumCoverList* GetWebSvcAlbumCover() = 0;
    virtual TMaterColorList* GetWebSvcMaterColor() = 0;
    // Prepares a new proxy for the service (address and time-outs).
    virtual void WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy) = 0;
    // Adds the procedure to the "WebSvc Queue" and returns its task.
    virtual IThreadTaskPtr WebSvcAddCall(const TThreadProc& proc) = 0;
    virtual QString WebSvcRootUrl() = 0;
    virtual void SetWebSvcRootUrl(const QString& url) = 0;

    // The bitmap cache and built-in pictures.
    virtual std::shared_ptr<IOrderBitmap> BitmapCache(TImageSource* source, int width, int height,
                                                      TOrderBitmapMode mode) = 0;
    virtual void BitmapCacheCtrlStartUse(QObject* control) = 0;
    virtual void BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled) = 0;
    virtual void BitmapCacheCtrlDestroyed(QObject* control) = 0;
    virtual void OnBitmapCacheSizeChanged() = 0;
    virtual TOrderImageBase* OrderImageReload(const QString& id, const QString& label, const QString& data) = 0;
    // The clipart picture of that name; ownedByCaller tells whether the caller frees it.
    virtual TOrderImageBase* ScrapImageLoad(const QString& name, bool& ownedByCaller) = 0;
    virtual TOrderImageBase* GetResImg(const QString& resourceName, const QString& extension) = 0;
    virtual TOrderImageBase* GetDropImgExample(float width, float height) = 0;
    virtual TOrderImageBase* GetImgNotFound() = 0;
    virtual TOrderImageBase* GetImgTooBig() = 0;
    virtual TOrderImageBase* GetCoverImage(int materColorId) = 0;
    virtual TOrderImageBase* GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page) = 0;
    virtual TOrderImageBase* GetCalImg(TTemplateProduct* product, TCustomizedPage* page) = 0;

    // Launch mode and application update.
    virtual QString GetFolderUpdatePathWithOs() = 0;
    virtual TLaunchMode GetLaunchMode() = 0;
    virtual bool IsUpdateAvailable() = 0;
    virtual void LaunchUpdate() = 0;
    virtual void PurgeUpdateFolder() = 0;

    // Main events.
    virtual void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) = 0;
    virtual void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) = 0;
    virtual void EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param = {}) = 0;

    // Zoom and thumbnail sizes, in per cent.
    virtual float GetZoomFactor() = 0;
    virtual void SetZoomFactor(float factor) = 0;
    virtual float GetThumbnailsFactor() = 0;
    virtual void SetThumbnailsFactor(float factor) = 0;
    virtual float GetThumbnailsBigFactor() = 0;
    virtual void SetThumbnailsBigFactor(float factor) = 0;
    virtual float GetThumbnailsOvwFactor() = 0;
    virtual void SetThumbnailsOvwFactor(float factor) = 0;
    virtual void updateTopBarInfo() = 0;

    // The GUI wait lock (nested holds on the waiting indicator).
    virtual void GuiWaitLock() = 0;
    virtual void GuiWaitUnlock() = 0;

    // Memory figures for the trace.
    virtual QString AppMemoryUsageStr() = 0;
    virtual QString AppMemoryUsageStrRelease() = 0;
    virtual QString AppMemoryUsageStrReleaseFast() = 0;
    virtual void MemCheckAll(const QString& label) = 0;

    // Product visibility, shop feature switches, customer details, calibration.
    virtual void setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode) = 0;
    // The modes of several families (a catalogue part's) with one product
    // visibility event when any of them changed.
    virtual void setProductVisibilities(const TProductVisibilities& modes) = 0;
    virtual TProductVisibilityMode getProductVisibility(TProductVisibilityType family) = 0;
    virtual bool isQDRfeatureOk(const QString& featureName) = 0;
    virtual bool checkPhotographer() = 0;
    virtual quint8 customerDetailMode() = 0;
    virtual bool isCalibrationEnabledForDevice() = 0;
    virtual QString calibrationImagePath() = 0;
};
