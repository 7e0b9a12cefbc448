/*
 * Answers the main-frame calls with neutral values: null pointers, empty strings and lists, false,
 * zero, and empty bodies for commands. TMainNavi calls some of these bodies when it has no picture
 * root to ask, so callers must be ready for a null or empty result. Setters here mostly drop their
 * argument, so the matching getter keeps its fixed answer. The shop information is the exception:
 * it is real state, kept in fShopInfo under fShopInfoLock, and replacing it cancels the background
 * load of the catalogue that leaves.
 */
#include "shell/main/MainFrameNeutral.h"

#include "foundation/core/Currency.h"
#include "service/catalog/ShopInfo.h"

#include <utility>

std::shared_ptr<IVXTLabService> TMainFrameNeutral::GetWebSvcVXT()
{
    // Null stands for "no service". WebSvcInit in this class does not keep its proxy, so the
    // answer stays null after that call too.
    return nullptr;
}

Demandeur2* TMainFrameNeutral::GetWebSvcAsker()
{
    return nullptr;
}

Photographe2* TMainFrameNeutral::GetWebSvcPhotographer()
{
    return nullptr;
}

TKDUseMode TMainFrameNeutral::KDUseMode()
{
    // TMainNavi::KDUseMode gives the same answer while it has no configuration, so both classes
    // agree before the settings are there.
    return TKDUseMode::Std;
}

KDConnectionModeValue TMainFrameNeutral::KDConnectionMode()
{
    return 10;
}

TQDRdesign TMainFrameNeutral::QDRdesign()
{
    // Home is also what TMainNavi::QDRdesignCalc picks for the uses that have no design of their
    // own.
    return qdrd_home;
}

void TMainFrameNeutral::deleteUserStepsList()
{
}

QString TMainFrameNeutral::Lang()
{
    // A default QString is null as well as empty, so both isNull() and isEmpty() hold for this and
    // the other empty answers below.
    return QString();
}

bool TMainFrameNeutral::GetDebugMode()
{
    return false;
}

bool TMainFrameNeutral::GetDevMode()
{
    return false;
}

bool TMainFrameNeutral::isCguMandatory()
{
    return false;
}

bool TMainFrameNeutral::isAltPrintWorkflow()
{
    return false;
}

bool TMainFrameNeutral::isJapanAddressStyle()
{
    return false;
}

bool TMainFrameNeutral::isJapanAddressStyle(const QString& languageCode)
{
    return false;
}

bool TMainFrameNeutral::Is2DrenderingReady()
{
    return false;
}

// Returning normally means "go on". The TMainNavi version leaves by throwing ECancel when the
// window is closing, so callers must be written to let an exception pass through.
void TMainFrameNeutral::TaskCheckStop()
{
}

bool TMainFrameNeutral::TaskShouldStop()
{
    // Goes with the empty TaskCheckStop above: work that polls either one runs to its end under
    // this class.
    return false;
}

QStringList TMainFrameNeutral::imageSupportedOnlyExtList()
{
    // An empty list means that no extension is supported, not that there is no restriction; a
    // caller that tests contains() refuses the file.
    return QStringList();
}

QStringList TMainFrameNeutral::imageSupportedAndMrkExtList()
{
    return QStringList();
}

TConfigInfo* TMainFrameNeutral::Config()
{
    return nullptr;
}

bool TMainFrameNeutral::IsKiosk()
{
    return false;
}

bool TMainFrameNeutral::IsOnline()
{
    return false;
}

bool TMainFrameNeutral::IsTxlOffline()
{
    return false;
}

bool TMainFrameNeutral::IsCdBurningAvailable()
{
    return false;
}

bool TMainFrameNeutral::HasTouchScreen()
{
    return false;
}

TBluetoothMode TMainFrameNeutral::BluetoothMode()
{
    // Disabled fits the empty path, device id and password returned by the next three methods; a
    // caller should test the mode before using them.
    return TBluetoothMode::BluetoothDisabled;
}

QString TMainFrameNeutral::BluetoothPath()
{
    return QString();
}

QString TMainFrameNeutral::BluetoothDeviceId()
{
    return QString();
}

QString TMainFrameNeutral::BluetoothDevicePwd()
{
    return QString();
}

QString TMainFrameNeutral::KioskOffLinePath()
{
    return QString();
}

double TMainFrameNeutral::limitToZoom(double value)
{
    // The result is 0 and not the value passed in: limitToZoom(1.5) gives 0. A caller that scales
    // or divides by it has to allow for that.
    return 0;
}

QObject* TMainFrameNeutral::GetFieldValueByName(const QString& name)
{
    return nullptr;
}

int TMainFrameNeutral::MaxBitmapSizeSupported()
{
    // Zero means "not known" here. TMainNavi::MaxBitmapSizeSupported treats a zero from its
    // provider as a failure and throws instead of returning it.
    return 0;
}

double TMainFrameNeutral::MaxBitmapSizeSupportedInMm()
{
    return 0;
}

QSizeF TMainFrameNeutral::BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit)
{
    // A default QSizeF is invalid, with width and height of -1, so test isValid() before computing
    // with it. dpiUsed is not written: a caller that reads it afterwards must have set it
    // beforehand.
    return QSizeF();
}

void TMainFrameNeutral::SetShopInfoDirty()
{
}

// The task is neither run nor kept, and guiLock sets no flag. Code that waits for the task to
// finish would wait in vain.
void TMainFrameNeutral::GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock)
{
}

IThreadTaskPtr TMainFrameNeutral::GuiQueueAddCall(const TThreadProc& proc, bool guiLock)
{
    // proc has not been run and will not be. The null result is the sign of that, so check it
    // before waiting on the task or cancelling it.
    return nullptr;
}

void TMainFrameNeutral::BeginDrag(QObject* source, const QImage& dragPicture)
{
}

bool TMainFrameNeutral::dragObjectIsImage(const QMimeData* dragObject)
{
    return false;
}

bool TMainFrameNeutral::dragObjectAsImage(const QMimeData* dragObject, std::shared_ptr<IDragOrderImage>& image)
{
    // image is left as the caller passed it, so after false it may still hold an earlier picture.
    // Read it after true, not by testing the pointer.
    return false;
}

bool TMainFrameNeutral::dragObjectIsImagesSet(const QMimeData* dragObject)
{
    return false;
}

bool TMainFrameNeutral::dragObjectAsImagesSet(const QMimeData* dragObject, std::shared_ptr<IDragOrderImagesSet>& images)
{
    // Same rule as dragObjectAsImage: images keeps its former content when the answer is false.
    return false;
}

TPrintOrder* TMainFrameNeutral::GetOrder()
{
    return nullptr;
}

bool TMainFrameNeutral::FilesToCrypt()
{
    return false;
}

TImgRawMode TMainFrameNeutral::ToTransferAsRowIfPossible(const QString& pictureId)
{
    // irm_noop is returned for whatever picture id is passed, known or not.
    return irm_noop;
}

void TMainFrameNeutral::orderChanged()
{
}

void TMainFrameNeutral::orderCancel()
{
}

void TMainFrameNeutral::orderCancelAndUserPrefReset()
{
}

void TMainFrameNeutral::orderReload()
{
}

void TMainFrameNeutral::orderMarkAsUsed()
{
}

void TMainFrameNeutral::orderLoad(const QString& path)
{
}

// The price is changed in place by contract, so an empty body leaves it exactly as it came,
// unrounded.
void TMainFrameNeutral::priceRound(TProductPrice& price)
{
}

Currency TMainFrameNeutral::priceRound(Currency amount)
{
    // Unlike the overload above, which leaves its price alone, this one loses the amount: a
    // default Currency comes back whatever was passed. Don't use the result as "the amount,
    // unrounded".
    return Currency();
}

Currency TMainFrameNeutral::priceTaxRound(Currency amount)
{
    return Currency();
}

QString TMainFrameNeutral::priceToStr(bool withCurrency, Currency amount)
{
    return QString();
}

QString TMainFrameNeutral::pricePackToStr(int count, bool withUnit)
{
    return QString();
}

QString TMainFrameNeutral::priceToStr(const TProductPrice& price, bool withUnit)
{
    return QString();
}

QString TMainFrameNeutral::printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode)
{
    return QString();
}

QString TMainFrameNeutral::albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode)
{
    return QString();
}

// The continuation is not called, here or in the three methods that follow. A flow whose next step
// sits in the continuation stops at the message instead of going on.
void TMainFrameNeutral::ShowEx(const std::exception& e, const TThreadProc& continuation)
{
}

void TMainFrameNeutral::ShowError(const QString& text, const TThreadProc& continuation)
{
}

void TMainFrameNeutral::ShowInfo(const QString& text, const TThreadProc& continuation)
{
}

void TMainFrameNeutral::ShowWarning(const QString& text, const TThreadProc& continuation)
{
}

// Neither onYes nor onNo runs, so the question stays unanswered; it does not count as a refusal.
// ConfirmOkCancel behaves the same way.
void TMainFrameNeutral::ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo)
{
}

void TMainFrameNeutral::ConfirmOkCancel(const QString& text, const TThreadProc& onOk, const TThreadProc& onCancel)
{
}

IMainPopupControllerPtr TMainFrameNeutral::messageDlgCusto(const QString& iconName, const QString& title, const QString& text, const QString& button1Text, const TThreadProc& button1Proc, const QString& button2Text, const TThreadProc& button2Proc, bool closeOnClickOutside, const TThreadProc& closedProc)
{
    // No popup is made, so neither button procedure nor closedProc is called. Clean-up that a
    // caller puts in closedProc does not happen on this path.
    return nullptr;
}

void TMainFrameNeutral::popupNoneCheck()
{
}

void TMainFrameNeutral::popupAdd(const IMainPopupControllerPtr& popup)
{
}

void TMainFrameNeutral::popupClose(const IMainPopupControllerPtr& popup)
{
}

int TMainFrameNeutral::calcPopupLevel(QWidget* backgroundPanel)
{
    // Level 0 is given for whatever panel is passed, null included, whereas TMainNavi throws for a
    // panel that neither of its hosts knows.
    return 0;
}

IMainPopupControllerPtr TMainFrameNeutral::popupShownGet(int depth)
{
    return nullptr;
}

void TMainFrameNeutral::setWorkflowType(TWorkflowType type)
{
}

TWorkflowType TMainFrameNeutral::getWorkflowType()
{
    // setWorkflowType stores nothing, so this stays TWorkflowNone after a type has been set.
    return TWorkflowNone;
}

void TMainFrameNeutral::goWorkflowStep(TWorkflowStep step, bool transition)
{
}

void TMainFrameNeutral::goWorkflowNext(bool transition)
{
}

void TMainFrameNeutral::goWorkflowPrevious(bool transition)
{
}

TWorkflowStep TMainFrameNeutral::WorkflowStep()
{
    // With no workflow there is no current step. Compare the result with null before using it.
    return nullptr;
}

void TMainFrameNeutral::setWorkflowStepVisible(TWorkflowStep step, bool visible)
{
}

bool TMainFrameNeutral::getWorkflowStepVisible(TWorkflowStep step)
{
    // Stays false even after setWorkflowStepVisible(step, true), because that setter keeps
    // nothing.
    return false;
}

void TMainFrameNeutral::workflowStepCurrentHide()
{
}

void TMainFrameNeutral::setWorkflowStepMax(TWorkflowStep step)
{
}

void TMainFrameNeutral::setWorkflowStepNextMax(TWorkflowStep step)
{
}

void TMainFrameNeutral::setWorkflowBreadCrumbVisible(bool visible)
{
}

bool TMainFrameNeutral::getWorkflowBreadCrumbVisible()
{
    return false;
}

// No reference to data is taken, so its lifetime remains the caller's affair and getWorkflowData
// answers null afterwards.
void TMainFrameNeutral::setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data)
{
}

IWorkflowDataPtr TMainFrameNeutral::getWorkflowData(TWorkflowDataClass dataClass)
{
    return nullptr;
}

bool TMainFrameNeutral::hasActionNextClick()
{
    return false;
}

bool TMainFrameNeutral::hasActionPreviousClick()
{
    return false;
}

void TMainFrameNeutral::ActionNextClick()
{
}

void TMainFrameNeutral::ActionPreviousClick()
{
}

std::shared_ptr<TShopInfo> TMainFrameNeutral::GetWebSvcShopInfo()
{
    // The lock covers the copying of the pointer, not the catalogue behind it. The copy returned
    // keeps that catalogue alive for the caller, even when SetWebSvcShopInfo replaces it a moment
    // later.
    std::lock_guard<std::mutex> lock(fShopInfoLock);
    return fShopInfo;
}

void TMainFrameNeutral::SetWebSvcShopInfo(const std::shared_ptr<TShopInfo>& shopInfo, bool online)
{
    // Declared outside the locked block so that cancelling the old catalogue, and freeing it if
    // this was the last reference, happens with the lock released. Done under the lock, a call
    // back into GetWebSvcShopInfo from there would block on a mutex its own thread holds.
    std::shared_ptr<TShopInfo> previous;
    {
        std::lock_guard<std::mutex> lock(fShopInfoLock);
        // Swaps in one step under the lock. With A held, setting B leaves B in fShopInfo and
        // cancels A; setting A again cancels nothing, as the pointers are equal; setting null
        // cancels A and empties the field. On the first call previous is null and there is nothing
        // to cancel.
        previous = std::exchange(fShopInfo, shopInfo);
    }
    // The previous catalogue's background load must not go on filling a
    // root nobody reads any more.
    if (previous && previous != shopInfo)
        previous->productInfoLoadCancel();
}

void TMainFrameNeutral::showPhotographerMessage(const QString& message)
{
    // Trimming serves the test alone: a message of blanks shows nothing, while " Closed " is
    // passed on with its spaces. The empty continuation means that nothing follows the message.
    if (!message.trimmed().isEmpty())
        ShowInfo(message, {});
}

QDRconsumer2* TMainFrameNeutral::GetWebSvcConsumerBoot()
{
    return nullptr;
}

Consommateur2* TMainFrameNeutral::GetWebSvcConsumerFull()
{
    return nullptr;
}

void TMainFrameNeutral::WebSvcConsumerForceUpdate()
{
}

QString TMainFrameNeutral::GetWebSvcAskerClearPassword()
{
    return QString();
}

QString TMainFrameNeutral::GetWebSvcAskerClearLogin()
{
    return QString();
}

// The password is not kept, so GetWebSvcAskerClearPassword stays empty; the login setter below
// works the same way.
void TMainFrameNeutral::SetWebSvcAskerClearPassword(const QString& password)
{
}

void TMainFrameNeutral::SetWebSvcAskerClearLogin(const QString& login)
{
}

Adresse2* TMainFrameNeutral::GetWebSvcAddressHome()
{
    return nullptr;
}

Adresse2* TMainFrameNeutral::GetWebSvcAddressInvoice()
{
    return nullptr;
}

TAdresseList* TMainFrameNeutral::GetWebSvcAddressesDelivery()
{
    // The list itself is null, not an empty list, so check the pointer before looping. The same
    // goes for the product, price and template lists further down.
    return nullptr;
}

Adresse2* TMainFrameNeutral::GetWebSvcAddressPhotographer()
{
    return nullptr;
}

QString TMainFrameNeutral::GetWebSvcPhotographerCgu()
{
    return QString();
}

QString TMainFrameNeutral::GetWebSvcPhotographerCgv()
{
    return QString();
}

QString TMainFrameNeutral::GetWebSvcPhotographerPriceFilename()
{
    return QString();
}

QString TMainFrameNeutral::GetWebSvcPhotographerPriceFilepath()
{
    return QString();
}

ConditionsKioskUse2* TMainFrameNeutral::GetWebSvcCondKioskUse()
{
    return nullptr;
}

Monnaie2* TMainFrameNeutral::GetWebSvcCurrency()
{
    return nullptr;
}

QString TMainFrameNeutral::WebSvcPhotographerName()
{
    return QString();
}

QString TMainFrameNeutral::PasswordForDirectPrintOrBurn()
{
    return QString();
}

bool TMainFrameNeutral::IsDirectPrintAvailable()
{
    return false;
}

TChannelList* TMainFrameNeutral::GetWebSvcChannels()
{
    return nullptr;
}

bool TMainFrameNeutral::GetWebSvcFrontPrintActivated()
{
    return false;
}

QString TMainFrameNeutral::GetWebSvcFrontPrintFormat()
{
    return QString();
}

TTirageList* TMainFrameNeutral::GetWebSvcPrintProducts()
{
    return nullptr;
}

TPrintTarifList* TMainFrameNeutral::GetWebSvcPrintPrices()
{
    return nullptr;
}

TTirageVisualList* TMainFrameNeutral::GetWebSvcPrintVisuals()
{
    return nullptr;
}

Currency TMainFrameNeutral::GetWebSvcUnitPrice(const Tirage2* format)
{
    return Currency();
}

TProductGroupList* TMainFrameNeutral::GetWebSvcPrintGroups()
{
    return nullptr;
}

TProductGroupList* TMainFrameNeutral::GetWebSvcPrintSurfaces()
{
    return nullptr;
}

TPrintTarifList* TMainFrameNeutral::GetWebSvcTemplatePrices()
{
    return nullptr;
}

TTirageVisualList* TMainFrameNeutral::GetWebSvcTemplateVisuals()
{
    return nullptr;
}

TTemplateTervaloList* TMainFrameNeutral::GetWebSvcTemplatesTervalo()
{
    return nullptr;
}

QDRtemplateTervaloFrameInfo* TMainFrameNeutral::GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl)
{
    return nullptr;
}

bool TMainFrameNeutral::LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB)
{
    // False means nothing was loaded, in line with GetWebSvcTemplateTervaloInfo, which has no
    // frame information to give.
    return false;
}

TTirageList* TMainFrameNeutral::GetWebSvcTemplateProducts()
{
    return nullptr;
}

TTemplateCalendarList* TMainFrameNeutral::GetWebSvcTemplateCalendars()
{
    return nullptr;
}

TPhotographerAlbumList* TMainFrameNeutral::GetWebSvcAlbumProducts()
{
    return nullptr;
}

TAlbumSizeList* TMainFrameNeutral::GetWebSvcAlbumSize()
{
    return nullptr;
}

TBackgroundRangeList* TMainFrameNeutral::GetWebSvcBackgroundRange()
{
    return nullptr;
}

TAlbumPriceList* TMainFrameNeutral::GetWebSvcAlbumPrice()
{
    return nullptr;
}

TAlbumCoverList* TMainFrameNeutral::GetWebSvcAlbumCover()
{
    return nullptr;
}

TMaterColorList* TMainFrameNeutral::GetWebSvcMaterColor()
{
    return nullptr;
}

void TMainFrameNeutral::WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy)
{
}

IThreadTaskPtr TMainFrameNeutral::WebSvcAddCall(const TThreadProc& proc)
{
    // The procedure is dropped and a null task returned. TMainNavi differs: without a queue it
    // throws, so a caller there does not get this null.
    return nullptr;
}

QString TMainFrameNeutral::WebSvcRootUrl()
{
    return QString();
}

void TMainFrameNeutral::SetWebSvcRootUrl(const QString& url)
{
}

std::shared_ptr<IOrderBitmap> TMainFrameNeutral::BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode)
{
    // TMainNavi returns the same null while it has no bitmap cache, so drawing code must cope with
    // a missing bitmap in both classes.
    return nullptr;
}

void TMainFrameNeutral::BitmapCacheCtrlStartUse(QObject* control)
{
}

void TMainFrameNeutral::BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled)
{
}

void TMainFrameNeutral::BitmapCacheCtrlDestroyed(QObject* control)
{
}

void TMainFrameNeutral::OnBitmapCacheSizeChanged()
{
}

TOrderImageBase* TMainFrameNeutral::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    // Reached from TMainNavi when it has no root to reload from; null tells the caller that there
    // is no picture to take over.
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::ScrapImageLoad(const QString& name, bool& ownedByCaller)
{
    // ownedByCaller is not written here. TMainNavi sets it to false before it falls back to this
    // body; a caller that comes here directly must do the same.
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetResImg(const QString& resourceName, const QString& extension)
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetDropImgExample(float width, float height)
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetImgNotFound()
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetImgTooBig()
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetCoverImage(int materColorId)
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page)
{
    return nullptr;
}

TOrderImageBase* TMainFrameNeutral::GetCalImg(TTemplateProduct* product, TCustomizedPage* page)
{
    return nullptr;
}

QString TMainFrameNeutral::GetFolderUpdatePathWithOs()
{
    return QString();
}

TLaunchMode TMainFrameNeutral::GetLaunchMode()
{
    return TLaunchMode::Normal;
}

bool TMainFrameNeutral::IsUpdateAvailable()
{
    return false;
}

void TMainFrameNeutral::LaunchUpdate()
{
}

void TMainFrameNeutral::PurgeUpdateFolder()
{
}

// The observer is not stored, so EventObservedRaise reaches nobody and unregistering has nothing
// to undo.
void TMainFrameNeutral::EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
}

void TMainFrameNeutral::EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event)
{
}

void TMainFrameNeutral::EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param)
{
}

float TMainFrameNeutral::GetZoomFactor()
{
    // Zero, not a neutral 1, and SetZoomFactor does not change it: after SetZoomFactor(2) the
    // answer is still 0. The three thumbnail factors below follow the same pattern, so guard a
    // division by them.
    return 0;
}

void TMainFrameNeutral::SetZoomFactor(float factor)
{
}

float TMainFrameNeutral::GetThumbnailsFactor()
{
    return 0;
}

void TMainFrameNeutral::SetThumbnailsFactor(float factor)
{
}

float TMainFrameNeutral::GetThumbnailsBigFactor()
{
    return 0;
}

void TMainFrameNeutral::SetThumbnailsBigFactor(float factor)
{
}

float TMainFrameNeutral::GetThumbnailsOvwFactor()
{
    return 0;
}

void TMainFrameNeutral::SetThumbnailsOvwFactor(float factor)
{
}

void TMainFrameNeutral::updateTopBarInfo()
{
}

// Nothing is counted here, so a missing GuiWaitUnlock shows no effect under this class; don't take
// that as proof that the calls are balanced.
void TMainFrameNeutral::GuiWaitLock()
{
}

void TMainFrameNeutral::GuiWaitUnlock()
{
}

QString TMainFrameNeutral::AppMemoryUsageStr()
{
    return QString();
}

QString TMainFrameNeutral::AppMemoryUsageStrRelease()
{
    return QString();
}

QString TMainFrameNeutral::AppMemoryUsageStrReleaseFast()
{
    return QString();
}

void TMainFrameNeutral::MemCheckAll(const QString& label)
{
}

void TMainFrameNeutral::setProductVisibility(TProductVisibilityType family, TProductVisibilityMode mode)
{
}

void TMainFrameNeutral::setProductVisibilities(const TProductVisibilities& modes)
{
}

TProductVisibilityMode TMainFrameNeutral::getProductVisibility(TProductVisibilityType family)
{
    // Hidden is the answer for whatever family is asked, including one that setProductVisibility
    // has just been given another mode for.
    return pvm_hidden;
}

bool TMainFrameNeutral::isQDRfeatureOk(const QString& featureName)
{
    return false;
}

bool TMainFrameNeutral::checkPhotographer()
{
    return false;
}

quint8 TMainFrameNeutral::customerDetailMode()
{
    return 0;
}

bool TMainFrameNeutral::isCalibrationEnabledForDevice()
{
    return false;
}

QString TMainFrameNeutral::calibrationImagePath()
{
    // Empty to match isCalibrationEnabledForDevice, which says no; ask that first.
    return QString();
}
