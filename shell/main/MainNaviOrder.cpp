// The customer's order as the main window owns it: the reset that replaces
// it (empty, or the backup's order after a connection), the changes that
// screens report, cancel and reload, save and load from files, the archive
// of a sent order, the reactions to sending and payment, and the automatic
// backup written on its timer while the customer works.
//
// Threads: everything here runs on the main thread except orderLoad of an
// archive and the save task (on the "WebSvc Queue") and onCtrlImgSendEnd /
// onCtrlPaymentEnd (the sending task); they reach the window's state only
// through the synchronous main-thread call.
#include "shell/main/MainNavi.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/backup/OrderBackup.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/NaviTabControl.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/main/MainBluetooth.h"
#include "shell/navigation/CtrlWorkflow.h"
#include "shell/navigation/WorkflowTable.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>

namespace {

// A backup reload waits for the catalogue; it gives up after this many
// tries of its queued task (about two minutes at the queue's pace), so
// that the window is never left locked.
constexpr int OrderReloadTriesMax = 240;

TWorkflowStep stepOf(const char* name)
{
    return TWorkflowStepClasses::Step(QString::fromLatin1(name));
}

// Runs proc on the main thread, waiting for it (directly when already there).
void onMainThread(const TThreadProc& proc)
{
    TThreadTaskQueueWithoutThread::MainThreadSynchro(proc);
}

} // namespace

// Called once from FormCreate: the order actions, the backup timer and the
// archive component.
void TMainNavi::buildOrderActions()
{
    fOrderZipper = fOptions.orderZipper;
    connect(fTimerBackupAuto, &QTimer::timeout, this,
            [this]() { guarded("TMainNavi.TimerBackupAutoTimer", [this]() { TimerBackupAutoTimer(); }); });
    const std::pair<const char*, void (TMainNavi::*)()> handlers[] = {
        {"ActionLoadOrder", &TMainNavi::ActionLoadOrderExecute},
        {"ActionSaveOrder", &TMainNavi::ActionSaveOrderExecute},
        {"ActionCancelOrder", &TMainNavi::ActionCancelOrderExecute},
    };
    for (const auto& [name, handler] : handlers)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, context = QByteArray("TMainNavi.") + name + "Execute", handler = handler]() {
            guarded(context.constData(), [this, handler]() { (this->*handler)(); });
        });
}

// ---- reset ------------------------------------------------------------------

// The catalogue will not become visible: its load ended without it, a part
// failed, there is no catalogue, or the reload waited long enough.
bool TMainNavi::orderBackupReloadGiveUp()
{
    if (++fOrderReloadTries > OrderReloadTriesMax)
        return true;
    for (TProductVisibilityType family : {pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book})
        if (getProductVisibility(family) == pvm_error)
            return true;
    const std::shared_ptr<TShopInfo> shop = GetWebSvcShopInfo();
    return shop == nullptr || shop->productInfoLoaded();
}

void TMainNavi::orderReset(bool loadBackup)
{
    TCtrlScreenBase::mainThreadCheck();
    bool keepBackup = false;
    if (loadBackup && getProductVisibility(pvt_all) != pvm_visible) {
        if (!orderBackupReloadGiveUp())
            throw ETaskNotReady(QStringLiteral("Waiting shop information"));
        // The customer starts on an empty order; the backup stays for the
        // next connection and is not overwritten by the empty order.
        warnTrace(QStringLiteral("TMainNavi.orderReset: shop information not available, backup not reloaded"));
        loadBackup = false;
        keepBackup = true;
    }
    // Checked before anything changes, so that the retried task finds the
    // current order as it was.
    if (loadBackup && fRoot != nullptr && !fRoot->IsReadyToUse())
        throw ETaskRetry(QStringLiteral("TKDfsFolderRoot not ready to use"));
    fOrderReloadTries = 0;

    debugTrace(QStringLiteral("TMainNavi.orderReset: start %s"), {AppMemoryUsageStr()});
    fTimerBackupAuto->stop();
    if (fBluetooth)
        fBluetooth->suspendBluetoothService();

    std::unique_ptr<TPrintOrder> old = std::move(fOrder);
    // Outside kiosk use the order's pictures go back to the picture sources
    // that list them (the others are freed there); in kiosk use they go
    // with the order. They go back once the order's products are gone: a
    // page of the order may still be drawn on a cache thread until its
    // product frees it, and it draws those pictures.
    auto* source = dynamic_cast<IWorkflowDataSourceMain*>(fDataSource.get());
    QList<TOrderImageBase*> handedBack;
    if (old && source != nullptr && fDesign != qdrd_kiosk)
        handedBack = old->usedImagesListDetach();
    try {
        old.reset();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.orderReset / order free"), &e);
        old.release();
    }
    try {
        if (!handedBack.isEmpty())
            source->imageOwnershipRecup(handedBack);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.orderReset / pictures hand-back"), &e);
    }

    workflowDataClear();
    fOrderLoadFailed = false;

    const QString backupPath = fCfg != nullptr ? fCfg->GetFileOrderBackupPath() : QString();
    if (loadBackup) {
        std::unique_ptr<TPrintOrder> loaded;
        try {
            const TPictureRoots roots =
                fOptions.pictureRootsProvider ? fOptions.pictureRootsProvider(fRoot.get()) : TPictureRoots();
            TOrderBackupLoadReport report;
            loaded = TOrderBackup::TryLoadCreate(this, backupPath, roots, &report);
            if (loaded != nullptr) {
                fOrder = std::move(loaded);
                // Pictures left out because they lay outside the picture
                // folders count as not found.
                const int refused = static_cast<int>(report.PicturesRefused.size());
                const int missing = fOrder->GetImageUsedInvalidCount() + refused;
                QString message;
                if (missing > 0)
                    message = ltxtYourOrderContainsImagesNotFound.Text({missing, fOrder->GetImageUsedCount() + refused});
                if (!fOrder->ProductReloadMessage().isEmpty()) {
                    if (!message.isEmpty())
                        message += QStringLiteral("\n\n");
                    message += ltxtYourOrderContainsTheFollowingProductsWithErrors.Text({fOrder->ProductReloadMessage()});
                }
                if (!message.isEmpty())
                    throw EUser(message);
            }
        } catch (const EUser& e) {
            ShowEx(e);
        } catch (const std::exception& e) {
            // The damaged file stays where it is (a copy is kept beside it)
            // and is not overwritten until a new order is worked on.
            fOrder.reset();
            fOrderLoadFailed = true;
            errorTrace(QStringLiteral("TMainNavi.orderReset: backup reload failed"), &e);
            ShowError(QStringLiteral("Your saved order could not be read back:\n") + QString::fromUtf8(e.what()));
        }
    }

    if (!loadBackup && !fOrderLoadAsking && !keepBackup && !backupPath.isEmpty() && QFile::exists(backupPath)
        && !QFile::remove(backupPath))
        errorTrace(QStringLiteral("TMainNavi.orderReset: cannot delete %s"), {backupPath});
    if (keepBackup)
        fOrderLoadFailed = true;

    if (fOrder == nullptr) {
        if (!fOrderLoadAsking) {
            // A finished customer leaves nothing behind for the next one.
            if (KDUseMode() == TKDUseMode::Kiosk) {
                if (fRoot != nullptr) {
                    try {
                        fRoot->SessionClear();
                    } catch (const std::exception& e) {
                        errorTrace(QStringLiteral("TMainNavi.orderReset / SessionClear"), &e);
                    }
                }
                TCtrlPopupWebBrowserBase::ClearCacheNoThrow();
            }
            cleanBluetoothServiceTemp();
            cleanImagesFilesCache();
        }
        fOrder = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
    }

    // The commands follow the new order (and the connection it follows).
    actionsRulesApply();
    setActionActivatedStatus(QStringLiteral("ActionSaveOrder"), false);
    setActionActivatedStatus(QStringLiteral("ActionCancelOrder"), false);
    stepGuiUnlock();

    if (!(WorkflowStep() == stepOf("TCtrlTileChoiceHomeProducts") && loadBackup))
        resetWorkflowToHome();
    if (fCtrlWorkflow)
        setWorkflowStepVisible(stepOf("TCtrlConnec"), false);

    // A fresh or reloaded order is shown, not changed: marking it changed
    // would forget the sending progress a reloaded order carries, and a send
    // resumed after a crash would register and upload again.
    if (fOrder != nullptr)
        orderRefresh();
    EventObservedRaise(moe_cartEmptiedOrReloaded, {});
    resetUserIdleProc();
    debugTrace(QStringLiteral("TMainNavi.orderReset: end %s"), {AppMemoryUsageStr()});
}

void TMainNavi::resetWorkflowToHome()
{
    if (!fCtrlWorkflow)
        return;
    const TWorkflowStep home = stepOf("TCtrlTileChoiceHomeProducts");
    if (WorkflowStep() == home) {
        // The home step is made afresh.
        controllerClose();
        fActiveStepTabItem = nullptr;
        TabControlMainChange();
    } else {
        goWorkflowStep(home, false);
    }
    setWorkflowStepMax(home);
    deleteUserStepsList();
    if (fDesign == qdrd_mobile)
        destroyWorkflowBreadCrumb();
}

// Product workflow data never survive a reset; the picture sources do.
void TMainNavi::workflowDataClear()
{
    if (fWorkflowData.empty())
        return;
    IWorkflowDataPtr source;
    auto it = fWorkflowData.find(WorkflowDataSourceClass());
    if (it != fWorkflowData.end())
        source = it->second;
    try {
        fWorkflowData.clear();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.workflowDataClear"), &e);
    }
    if (source)
        fWorkflowData[WorkflowDataSourceClass()] = source;
    // A kiosk's next customer starts without the last one's sources.
    if (fDesign == qdrd_kiosk)
        if (auto* main = dynamic_cast<IWorkflowDataSourceMain*>(source.get())) {
            try {
                main->Reset();
            } catch (const std::exception& e) {
                fatalTrace(QStringLiteral("TMainNavi.workflowDataClear / wkSrc clear"), &e);
            }
        }
}

// ---- changes ----------------------------------------------------------------

void TMainNavi::orderChanged()
{
    TCtrlScreenBase::mainThreadCheck();
    if (fOrder == nullptr)
        return;
    fOrder->SetDirty();
    orderRefresh();
}

// The commands, the cart's total, the in-use marker and the backup follow
// the order as it stands.
void TMainNavi::orderRefresh()
{
    TCtrlScreenBase::mainThreadCheck();
    if (fOrder == nullptr)
        return;
    fOrder->ProductsClean();
    QAction* cart = action(QStringLiteral("ActionCart"));
    if (cart->isVisible()) {
        // Without the shop's prices the form's "-.--" stays.
        if (const QString total = cartTotalText(); !total.isEmpty())
            cart->setText(total);
    }
    setActionActivatedStatus(QStringLiteral("ActionSaveOrder"), KDUseMode() != TKDUseMode::Kiosk && fOrder->isFilled());
    setActionActivatedStatus(QStringLiteral("ActionCancelOrder"), fOrder->isUsed());
    // A marker that cannot be written must not stop the backup or the
    // screens' refresh.
    try {
        appInUseChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.orderChanged / appInUseChanged"), &e);
    }
    if (!fTimerBackupAuto->isActive())
        fTimerBackupAuto->start();
    EventObservedRaise(moe_orderChanged, {});
}

QString TMainNavi::cartTotalText()
{
    if (fOrder == nullptr || GetWebSvcPrintPrices() == nullptr || GetWebSvcTemplatePrices() == nullptr
        || GetWebSvcAlbumPrice() == nullptr)
        return QString();
    try {
        return priceToStr(fOrder->totalPrice(), true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.cartTotalText"), &e);
        return QString();
    }
}

void TMainNavi::orderMarkAsUsed()
{
    TCtrlScreenBase::mainThreadCheck();
    if (fOrder == nullptr || fOrder->isUsed())
        return;
    fOrder->markAsUsed();
    setActionActivatedStatus(QStringLiteral("ActionCancelOrder"), true);
    resetUserIdleProc();
    try {
        appInUseChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.orderMarkAsUsed / appInUseChanged"), &e);
    }
}

void TMainNavi::appInUseChanged()
{
    if (KDUseMode() != TKDUseMode::Kiosk || fCfg == nullptr)
        return;
    const bool inUse = isAppInUse();
    try {
        const QString path = fCfg->GetKioskInUsePath();
        if (inUse && !QFile::exists(path))
            TFileTools::StreamSaveToFile(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toUtf8(), path);
        else if (!inUse && QFile::exists(path))
            QFile::remove(path);
    } catch (const std::exception& e) {
        throw EappBase(Format(QStringLiteral("Failed to create FileKioskInUsePath : %s"), {QString::fromUtf8(e.what())}));
    }
}

// ---- cancel and reload ------------------------------------------------------

void TMainNavi::orderCancel()
{
    TCtrlScreenBase::mainThreadCheck();
    naviTaskCancel();
    stepChangePopupCloseAll();
    if (isClosing())
        return;
    const TWorkflowStep home = stepOf("TCtrlTileChoiceHomeProducts");
    if (fCtrlWorkflow) {
        fCtrlWorkflow->SetStepVisible(home, true);
        fTabControlMain->setActiveTab(fCtrlWorkflow->FindStep(home, true)->TabItem(), false);
        updateWorkflowBreadCrumbStep();
    }
    orderReset(false);
    try {
        memoryCleanUp();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.orderCancelLow/memoryCleanUp"), &e);
    }
}

void TMainNavi::orderCancelAndUserPrefReset()
{
    orderCancel();
    // The next kiosk customer finds the kiosk's own zoom, thumbnails and language.
    kioskUserSettingsReset();
}

void TMainNavi::orderReload()
{
    TCtrlScreenBase::mainThreadCheck();
    naviTaskCancel();
    stepChangePopupCloseAll();
    const TWorkflowStep home = stepOf("TCtrlTileChoiceHomeProducts");
    if (fCtrlWorkflow) {
        fCtrlWorkflow->SetStepVisible(home, true);
        fTabControlMain->setActiveTab(fCtrlWorkflow->FindStep(home, true)->TabItem(), false);
        updateWorkflowBreadCrumbStep();
    }
    orderReset(true);
}

void TMainNavi::ActionCancelOrderExecute()
{
    ConfirmYesNo(ltxtDoYouReallyWantToCancelYourOrder.Text(), [this]() { onMainThread([this]() { orderCancelAndUserPrefReset(); }); });
}

// ---- files ------------------------------------------------------------------

// The order archive component the application gives the window.
IOrderArchiver& TMainNavi::orderZipper() const
{
    if (!fOrderZipper)
        throw EappBase(QStringLiteral("TMainNavi: no order archive component"));
    return *fOrderZipper;
}

void TMainNavi::orderLoad(const QString& path)
{
    const bool archive = fOrderZipper ? fOrderZipper->isZipperFile(path)
                                      : path.endsWith(QLatin1String(".qdz"), Qt::CaseInsensitive);
    if (archive) {
        IOrderArchiver& zipper = orderZipper(); // refuses when the window has none
        onMainThread([this]() { progressWaitingStart(); });
        try {
            zipper.loadOrder(this, path, [this](int percent) { onMainThread([this, percent]() { progressWaitingValue(percent); }); });
        } catch (...) {
            onMainThread([this]() { progressWaitingEnd(); });
            throw;
        }
        onMainThread([this]() { progressWaitingEnd(); });
        return;
    }
    onMainThread([this, path]() {
        const QString backupPath = fCfg->GetFileOrderBackupPath();
        // The chosen file replaces the backup in one step (a temporary copy
        // renamed into place): when the copy fails, the current order and
        // its backup stay as they were.
        TFileTools::CopyFileSafe(path, backupPath, true);
        orderReload();
        findChild<QWidget*>(QStringLiteral("PanelWaitingProgress"))->hide();
        if (fOrder != nullptr && !fOrder->IsEmpty() && fOrder->GetImageUsedInvalidCount() == 0
            && fOrder->ProductReloadMessage().isEmpty())
            goWorkflowStep(stepOf("TCtrlShoppingCart"), true);
    });
}

void TMainNavi::ActionLoadOrderExecute()
{
    const QString path = orderZipper().loadOrderDialog(this);
    if (path.isEmpty())
        return;
    progressWaitingStart();
    WebSvcAddCall([this, path]() {
        try {
            orderLoad(path);
        } catch (...) {
            onMainThread([this]() { progressWaitingEnd(); });
            throw;
        }
        onMainThread([this]() { progressWaitingEnd(); });
    });
}

void TMainNavi::ActionSaveOrderExecute()
{
    if (fOrder == nullptr || fOrder->IsEmpty())
        return;
    TOrderBackup::Save(*fOrder, fCfg->GetFileOrderBackupPath());
    const QString target = orderZipper().saveOrderDialog(this);
    if (target.isEmpty())
        return;
    progressWaitingStart();
    WebSvcAddCall([this, target]() {
        try {
            orderZipper().saveOrder(this, target, [this](int percent) { onMainThread([this, percent]() { progressWaitingValue(percent); }); });
            onMainThread([this, target]() { ShowInfo(ltxtYourOrderIsNowBackupedIn.Text({target})); });
        } catch (...) {
            onMainThread([this]() { progressWaitingEnd(); });
            throw;
        }
        onMainThread([this]() { progressWaitingEnd(); });
    });
}

// After a successful send; runs in the caller's thread.
void TMainNavi::archiveOrder()
{
    try {
        TPrintOrder* order = fOrder.get();
        if (order == nullptr)
            return;
        if (order->sendType != TPrintOrder::stUpload) {
            debugTrace(QStringLiteral("TMainNavi.archiveOrder: ignored: order saved on media"));
            return;
        }
        if (!order->IsSentToLabInProgress()) {
            debugTrace(QStringLiteral("TMainNavi.archiveOrder: ignored: order not sent!"));
            return;
        }
        onMainThread([this]() { progressWaitingStart(); });
        QString path;
        try {
            path = orderZipper().archiveOrder(this, [this](int percent) { onMainThread([this, percent]() { progressWaitingValue(percent); }); });
        } catch (...) {
            onMainThread([this]() { progressWaitingEnd(); });
            throw;
        }
        onMainThread([this]() { progressWaitingEnd(); });
        debugTrace(QStringLiteral("TMainNavi.archiveOrder: done: path=%s"), {path});
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TMainNavi.archiveOrder"), &e);
    }
}

// ---- sending and payment ----------------------------------------------------

void TMainNavi::onCtrlImgSendStart()
{
    naviTaskCancel();
    stepGuiLock();
}

void TMainNavi::onCtrlImgSendEnd(bool paymentToDo)
{
    if (paymentToDo) {
        onMainThread([this]() {
            try {
                popupOpenByClass(QStringLiteral("TCtrlPopupWebBrowserPayment"));
            } catch (const std::exception& e) {
                ShowEx(e);
                onCtrlPaymentFailed();
            }
        });
        return;
    }
    archiveOrder();
    onMainThread([this]() {
        orderCancelAndUserPrefReset();
        stepGuiUnlock();
    });
}

void TMainNavi::onCtrlPaymentEnd()
{
    archiveOrder();
    onMainThread([this]() {
        orderCancelAndUserPrefReset();
        stepGuiUnlock();
        guarded("TMainNavi.onCtrlPaymentEnd", [this]() { popupOpenByClass(QStringLiteral("TCtrlPopupOrderSent")); });
    });
}

void TMainNavi::onCtrlImgSendFailed()
{
    onMainThread([this]() {
        stepGuiUnlock();
        goWorkflowStep(stepOf("TCtrlOrderRecap"), true);
    });
}

void TMainNavi::onCtrlImgSendKeepProgress()
{
    std::exception_ptr failure;
    onMainThread([this, &failure]() {
        try {
            if (fOrder != nullptr && fCfg != nullptr)
                TOrderBackup::ForceSave(*fOrder, fCfg->GetFileOrderBackupPath());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

void TMainNavi::onCtrlPaymentFailed()
{
    onCtrlImgSendFailed();
}

void TMainNavi::stepGuiLock()
{
    if (auto* bar = findChild<QWidget*>(QStringLiteral("TopToolBar")))
        bar->setEnabled(false);
}

void TMainNavi::stepGuiUnlock()
{
    if (auto* bar = findChild<QWidget*>(QStringLiteral("TopToolBar")))
        bar->setEnabled(true);
}

// ---- automatic backup -------------------------------------------------------

void TMainNavi::TimerBackupAutoTimer()
{
    OnBackupAuto(false);
    fTimerBackupAuto->start();
}

void TMainNavi::OnBackupAuto(bool force)
{
    try {
        if (!force && fWebSvcQueue && fWebSvcQueue->Busy()) {
            debugTrace(QStringLiteral("TMainNavi.OnBackupAuto postponed, web svc queue busy"));
            return;
        }
        fTimerBackupAuto->stop();
        if (fCfg != nullptr)
            fCfg->Save();
        if (const std::shared_ptr<TShopInfo> shop = GetWebSvcShopInfo(); shop != nullptr && IsOnline())
            shop->Save(fCfg);
        if (fOrder != nullptr && fCfg != nullptr && fOrder->Dirty() && !fOrderLoadAsking
            && (!fOrderLoadFailed || !fOrder->IsEmpty())) {
            fOrderLoadFailed = false;
            TOrderBackup::SaveOrDelete(*fOrder, fCfg->GetFileOrderBackupPath());
        }
        // The list views' shared style information follows with the list views.
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.OnBackupAuto"), &e);
    }
}

// ---- progress ---------------------------------------------------------------

void TMainNavi::progressWaitingStart()
{
    auto* panel = findChild<QWidget*>(QStringLiteral("PanelWaitingProgress"));
    if (auto* bar = panel->findChild<QProgressBar*>())
        bar->setValue(0);
    panel->show();
    panel->raise();
}

void TMainNavi::progressWaitingValue(int percent)
{
    auto* panel = findChild<QWidget*>(QStringLiteral("PanelWaitingProgress"));
    if (auto* bar = panel->findChild<QProgressBar*>())
        bar->setValue(std::clamp(percent, 0, 100));
}

void TMainNavi::progressWaitingEnd()
{
    findChild<QWidget*>(QStringLiteral("PanelWaitingProgress"))->hide();
}

// ---- memory texts -----------------------------------------------------------

namespace {

// ", cache: ..., controllers: ..., controls: ..., tex: .../...".
QString memoryCountersText(TOrderBitmapCache* cache)
{
    QString text;
    if (cache != nullptr)
        text += Format(QStringLiteral(", cache: %.3fMB (%u)"),
                       {static_cast<double>(cache->CacheSizeActual()) / 1048576.0, cache->GetItemCount()});
    text += Format(QStringLiteral(", controllers: %u, controls: %u"),
                   {TCtrlScreenBase::LiveCount(), static_cast<int>(QApplication::allWidgets().size())});
    // The raster engine keeps no textures of its own.
    text += Format(QStringLiteral(", tex: %u/%u"), {0, 0});
    return text;
}

} // namespace

QString TMainNavi::AppMemoryUsageStrRelease()
{
    return QStringLiteral("(ram: ") + TAppTools::AppMemoryUsageStr() + memoryCountersText(fBitmapCache.get())
           + QLatin1Char(')');
}

QString TMainNavi::AppMemoryUsageStr()
{
    return GetDebugMode() ? AppMemoryUsageStrRelease() : QString();
}

QString TMainNavi::AppMemoryUsageStrReleaseFast()
{
    if (GetDebugMode())
        return AppMemoryUsageStrRelease();
    return QLatin1Char('(') + memoryCountersText(fBitmapCache.get()).mid(2) + QLatin1Char(')');
}
