/*
 * Joins two roles in one object: a queue that runs tasks on a worker thread, and the IMainFrame
 * those tasks talk to. Code handed an IMainFrame pointer can therefore run on the main thread or
 * in a task without changing its calls. Current() finds the queue from inside a task, and
 * WindowOf() undoes the substitution once work has reached the main thread. Because a hop to the
 * main thread blocks the task until it is done, the main thread must not at that moment be waiting
 * for the same task, or neither can go on.
 */
#pragma once
// The "WebSvc Queue": the worker queue on which every service call, catalogue
// load, file transfer and order sending runs. Its tasks reach the main window
// only through the queue, which is their IMainFrame: the read-only operations
// pass to the main window on the worker thread; those that touch widgets,
// timers, actions, settings, workflow data or message boxes run on the main
// thread while the task waits; a few are answered by the queue; and every
// operation that moves between screens, opens popups, drags or registers
// observers is refused, so that no background task drives the screens. Errors
// of its tasks are shown to the customer once, on the main thread.

#include "interfaces/main/MainFrame.h"
#include "service/tasks/ThreadTaskQueue.h"

// The two bases are separate subobjects, so going from one base pointer to the other needs a
// static_cast through this class or a dynamic_cast; a reinterpret_cast would give a wrong address.
// With override on the interface methods, a changed signature in IMainFrame stops the build here
// instead of leaving a method that is no longer called. An operation added to the interface needs
// a decision on which thread may carry it out, or whether to refuse it.
class TThreadTaskWebSvcQueue : public TThreadTaskQueue, public IMainFrame {
public:
    // mainFrame is the main window; the name is "WebSvc Queue".
    TThreadTaskWebSvcQueue(QCoreApplication* application, IMainFrame* mainFrame, const QString& name);
    // Once this destructor has finished and the base destructors run, virtual calls on the object
    // no longer reach the overrides below. No task may still be using the queue as its IMainFrame
    // by then.
    ~TThreadTaskWebSvcQueue() override;

    // The web-service queue whose worker is the calling thread, or none.
    static TThreadTaskWebSvcQueue* Current();
    // The main window behind frame when frame is this queue's facade, else
    // frame: for work a task already runs on the main thread, where the
    // window is called directly.
    static IMainFrame* WindowOf(IMainFrame* frame);
    // No background-execution lock exists on this platform.
    static QString BackgroundTasksInfo() { return QString(); }
    // Returns false whatever the state and drops expiryHandler without calling or storing it, so
    // cleanup placed in that handler does not run. Callers must treat false as the normal answer
    // and carry on with their work.
    bool backgroundLocked(const TThreadProc& expiryHandler) { return false; }
    // Empty, so an unlock without a matching lock, or several in a row, changes nothing.
    void backgroundTryUnlock() {}
    void backgroundForceUnlock() {}

    // The exception arrives as a plain pointer that does not keep it alive. Work that shows the
    // error on another thread must either finish before this call returns or take its own copy of
    // the text.
    void ProcessError(const IThreadTaskForQueuePtr& task, const std::exception* e) override;
    // As the class is itself an IMainFrame, the queue can stand in here without a separate adapter
    // object. The result is a plain pointer and does not prolong the life of what it points to.
    IMainFrame* mainFrame() override;

    // IWebSvcInfo: the proxy is this worker's own; the records the main window's.
    std::shared_ptr<IVXTLabService> GetWebSvcVXT() override;
    // Unlike the shared pointer returned for the proxy, this plain pointer keeps nothing alive.
    // Fetch the record again when needed rather than storing it across tasks.
    Demandeur2* GetWebSvcAsker() override;
    Photographe2* GetWebSvcPhotographer() override;

    // IMainFrame as the facade.
    TKDUseMode KDUseMode() override;
    KDConnectionModeValue KDConnectionMode() override;
    TQDRdesign QDRdesign() override;
    void deleteUserStepsList() override;
    QString Lang() override;
    bool GetDebugMode() override;
    bool GetDevMode() override;
    bool isCguMandatory() override;
    bool isAltPrintWorkflow() override;
    bool isJapanAddressStyle() override;
    // Both overloads are overridden together: declaring only one would hide the other from calls
    // made through this class type.
    bool isJapanAddressStyle(const QString& languageCode) override;
    bool Is2DrenderingReady() override;
    // With no return value, a stop can reach the caller only as an exception, so anything held
    // across this call needs a destructor to release it. TaskShouldStop gives the answer as a
    // bool, for loops that must tidy up first.
    void TaskCheckStop() override;
    bool TaskShouldStop() override;
    QStringList imageSupportedOnlyExtList() override;
    QStringList imageSupportedAndMrkExtList() override;
    TConfigInfo* Config() override;
    bool IsKiosk() override;
    bool IsOnline() override;
    bool IsTxlOffline() override;
    bool IsCdBurningAvailable() override;
    bool HasTouchScreen() override;
    TBluetoothMode BluetoothMode() override;
    QString BluetoothPath() override;
    QString BluetoothDeviceId() override;
    QString BluetoothDevicePwd() override;
    QString KioskOffLinePath() override;
    double limitToZoom(double value) override;
    // A QObject belongs to the thread it lives in, so a task must not treat the pointer it gets as
    // free to use on the worker.
    QObject* GetFieldValueByName(const QString& name) override;
    int MaxBitmapSizeSupported() override;
    double MaxBitmapSizeSupportedInMm() override;
    // Argument and result share the type QSizeF but differ in unit, millimetres in and pixels out,
    // so mixing them up still compiles. For example, 254 mm at 300 dpi is 254 / 25.4 * 300 = 3000
    // pixels. The resolution comes back through dpiUsed.
    QSizeF BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit) override;
    void SetShopInfoDirty() override;
    void GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock) override;
    // Returns a handle to the task made from proc, whereas the overload above takes a ready task
    // and returns nothing. A queued procedure can outlive the caller's stack frame, so capture by
    // value unless the caller waits for it.
    IThreadTaskPtr GuiQueueAddCall(const TThreadProc& proc, bool guiLock) override;
    void BeginDrag(QObject* source, const QImage& dragPicture) override;
    bool dragObjectIsImage(const QMimeData* dragObject) override;
    bool dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image) override;
    bool dragObjectIsImagesSet(const QMimeData* dragObject) override;
    bool dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images) override;
    // The plain pointer carries no lock: whatever protects the fetch does not cover later reads
    // and writes made through it.
    TPrintOrder* GetOrder() override;
    bool FilesToCrypt() override;
    TImgRawMode ToTransferAsRowIfPossible(const QString& pictureId) override;
    void orderChanged() override;
    void orderCancel() override;
    void orderCancelAndUserPrefReset() override;
    void orderReload() override;
    void orderMarkAsUsed() override;
    void orderLoad(const QString& path) override;
    // Takes the price by reference and has no result, so the caller's object is what changes. The
    // Currency overload takes its amount by value and returns the rounded one; ignoring that
    // result loses the rounding.
    void priceRound(TProductPrice& price) override;
    Currency priceRound(Currency amount) override;
    Currency priceTaxRound(Currency amount) override;
    QString priceToStr(bool withCurrency, Currency amount) override;
    QString pricePackToStr(int count, bool withUnit) override;
    QString priceToStr(const TProductPrice& price, bool withUnit) override;
    QString printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode) override;
    QString albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode) override;
    void ShowEx(const std::exception& e, const TThreadProc& continuation) override;
    void ShowError(const QString& text, const TThreadProc& continuation) override;
    void ShowInfo(const QString& text, const TThreadProc& continuation) override;
    void ShowWarning(const QString& text, const TThreadProc& continuation) override;
    // The answer comes only through onYes or onNo, not as a return value. Code placed after the
    // call must not assume a choice; whatever depends on it belongs in the two procedures.
    void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo) override;
    void ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel) override;
    IMainPopupControllerPtr messageDlgCusto(const QString& iconName, const QString& title, const QString& text, const QString& button1Text, const TThreadProc& button1Proc, const QString& button2Text, const TThreadProc& button2Proc, bool closeOnClickOutside, const TThreadProc& closedProc) override;
    void popupNoneCheck() override;
    void popupAdd(const IMainPopupControllerPtr& popup) override;
    void popupClose(const IMainPopupControllerPtr& popup) override;
    int calcPopupLevel(QWidget* backgroundPanel) override;
    IMainPopupControllerPtr popupShownGet(int depth) override;
    void setWorkflowType(TWorkflowType type) override;
    TWorkflowType getWorkflowType() override;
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
    // Data travels as an interface pointer, so the concrete type is lost on the way. Writer and
    // reader must agree on one concrete type for each dataClass.
    void setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data) override;
    IWorkflowDataPtr getWorkflowData(TWorkflowDataClass dataClass) override;
    bool hasActionNextClick() override;
    bool hasActionPreviousClick() override;
    void ActionNextClick() override;
    void ActionPreviousClick() override;
    std::shared_ptr<TShopInfo> GetWebSvcShopInfo() override;
    void SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online) override;
    void showPhotographerMessage(const QString& message) override;
    QDRconsumer2* GetWebSvcConsumerBoot() override;
    Consommateur2* GetWebSvcConsumerFull() override;
    void WebSvcConsumerForceUpdate() override;
    QString GetWebSvcAskerClearPassword() override;
    QString GetWebSvcAskerClearLogin() override;
    void SetWebSvcAskerClearPassword(const QString& password) override;
    void SetWebSvcAskerClearLogin(const QString& login) override;
    Adresse2* GetWebSvcAddressHome() override;
    Adresse2* GetWebSvcAddressInvoice() override;
    TAdresseList* GetWebSvcAddressesDelivery() override;
    Adresse2* GetWebSvcAddressPhotographer() override;
    QString GetWebSvcPhotographerCgu() override;
    QString GetWebSvcPhotographerCgv() override;
    QString GetWebSvcPhotographerPriceFilename() override;
    QString GetWebSvcPhotographerPriceFilepath() override;
    ConditionsKioskUse2* GetWebSvcCondKioskUse() override;
    Monnaie2* GetWebSvcCurrency() override;
    QString WebSvcPhotographerName() override;
    QString PasswordForDirectPrintOrBurn() override;
    bool IsDirectPrintAvailable() override;
    TChannelList* GetWebSvcChannels() override;
    bool GetWebSvcFrontPrintActivated() override;
    QString GetWebSvcFrontPrintFormat() override;
    TTirageList* GetWebSvcPrintProducts() override;
    TPrintTarifList* GetWebSvcPrintPrices() override;
    TTirageVisualList* GetWebSvcPrintVisuals() override;
    Currency GetWebSvcUnitPrice(const Tirage2* format) override;
    TProductGroupList* GetWebSvcPrintGroups() override;
    TProductGroupList* GetWebSvcPrintSurfaces() override;
    TPrintTarifList* GetWebSvcTemplatePrices() override;
    TTirageVisualList* GetWebSvcTemplateVisuals() override;
    TTemplateTervaloList* GetWebSvcTemplatesTervalo() override;
    QDRtemplateTervaloFrameInfo* GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl) override;
    bool LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB) override;
    TTirageList* GetWebSvcTemplateProducts() override;
    TTemplateCalendarList* GetWebSvcTemplateCalendars() override;
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override;
    TAlbumSizeList* GetWebSvcAlbumSize() override;
    TBackgroundRangeList* GetWebSvcBackgroundRange() override;
    TAlbumPriceList* GetWebSvcAlbumPrice() override;
    TAlbumCoverList* GetWebSvcAlbumCover() override;
    TMaterColorList* GetWebSvcMaterColor() override;
    void WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy) override;
    // A task must not wait here for a call it has just added to its own queue: the worker is still
    // busy with the waiting task and cannot start the new one.
    IThreadTaskPtr WebSvcAddCall(const TThreadProc& proc) override;
    QString WebSvcRootUrl() override;
    void SetWebSvcRootUrl(const QString& url) override;
    // The shared pointer keeps the bitmap alive for as long as the caller holds it, even if the
    // cache lets go of its own reference.
    std::shared_ptr<IOrderBitmap> BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode) override;
    void BitmapCacheCtrlStartUse(QObject* control) override;
    void BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled) override;
    // A control reported while being destroyed may have lost its derived parts already, so the
    // pointer serves as a key and not as a usable widget.
    void BitmapCacheCtrlDestroyed(QObject* control) override;
    void OnBitmapCacheSizeChanged() override;
    TOrderImageBase* OrderImageReload(const QString& id, const QString& label, const QString& data) override;
    // Ownership varies from call to call and is reported through ownedByCaller, so read the flag
    // before deciding whether to delete the image.
    TOrderImageBase* ScrapImageLoad(const QString& name, bool& ownedByCaller) override;
    TOrderImageBase* GetResImg(const QString& resourceName, const QString& extension) override;
    TOrderImageBase* GetDropImgExample(float width, float height) override;
    TOrderImageBase* GetImgNotFound() override;
    TOrderImageBase* GetImgTooBig() override;
    TOrderImageBase* GetCoverImage(int materColorId) override;
    TOrderImageBase* GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page) override;
    TOrderImageBase* GetCalImg(TTemplateProduct* product, TCustomizedPage* page) override;
    QString GetFolderUpdatePathWithOs() override;
    TLaunchMode GetLaunchMode() override;
    bool IsUpdateAvailable() override;
    void LaunchUpdate() override;
    void PurgeUpdateFolder() override;
    void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override;
    void EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param) override;
    float GetZoomFactor() override;
    void SetZoomFactor(float factor) override;
    float GetThumbnailsFactor() override;
    void SetThumbnailsFactor(float factor) override;
    float GetThumbnailsBigFactor() override;
    void SetThumbnailsBigFactor(float factor) override;
    float GetThumbnailsOvwFactor() override;
    void SetThumbnailsOvwFactor(float factor) override;
    void updateTopBarInfo() override;
    // Pair each call with GuiWaitUnlock on every path out. An exception thrown between the two
    // skips a plain unlock call.
    void GuiWaitLock() override;
    void GuiWaitUnlock() override;
    QString AppMemoryUsageStr() override;
    QString AppMemoryUsageStrRelease() override;
    QString AppMemoryUsageStrReleaseFast() override;
    void MemCheckAll(const QString& label) override;
    void setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode) override;
    void setProductVisibilities(const TProductVisibilities& modes) override;
    TProductVisibilityMode getProductVisibility(TProductVisibilityType family) override;
    bool isQDRfeatureOk(const QString& featureName) override;
    bool checkPhotographer() override;
    quint8 customerDetailMode() override;
    bool isCalibrationEnabledForDevice() override;
    QString calibrationImagePath() override;

protected:
    // The name is fixed text, so a derived class has to override this again to report its own.
    QString ClassName() const override { return QStringLiteral("TThreadTaskWebSvcQueue"); }

private:
    // Because of noreturn, an override with a result type can end in this call without a return
    // statement. The function must leave by throwing or by ending the program; returning normally
    // would be undefined behaviour.
    [[noreturn]] static void refuse(const char* operation);
};
