/*
 * Builds the main window and answers the application-wide questions of the screens from what the
 * window owns: configuration, task queues, workflow data, bitmap cache and picture root. Several
 * of these may be absent; the methods then fall back to a default, hand the call to
 * TMainFrameNeutral, or throw where a silent null would lose work. The constructor builds the form
 * before it runs FormCreate, and the design calculation relies on widgets of that form. Workflow
 * data is tied to the main thread by a check at its entry points.
 */
#include "shell/main/MainNavi.h"
#include "shell/main/MainBluetooth.h"
#include "shell/controllers/CtrlScreenBase.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Demandeur2.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "platform/MainThread.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/NaviTabControl.h"
#include "platform/gui/OverlayPanelHost.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/navigation/CtrlWorkflow.h"
#include "shell/navigation/MainKeyRules.h"

#include <QAction>
#include <QFile>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

TMainNavi::TMainNavi(TMainNaviOptions options, QWidget* parent) : QMainWindow(parent), fOptions(std::move(options))
{
    buildForm();
    // A window of the design size where the screen has room for it.
    setMinimumSize(360, 560);
    QSize size(1280, 800);
    // screen() may be null, and the design size then stands. Otherwise each side is cut
    // separately: with 1366 x 728 available the window becomes 1280 x 728.
    if (QScreen* display = screen())
        size = size.boundedTo(display->availableGeometry().size());
    resize(size);
    FormCreate();
}

TMainNavi::~TMainNavi()
{
    FormDestroy();
    // Controllers still held elsewhere (a popup a caller keeps) outlive the window.
    TCtrlScreenBase::MainFrameGone(this);
}

bool TMainNavi::HasFieldByName(const QString& name)
{
    // The name index is built on the first lookup, by whichever of HasFieldByName and
    // GetFieldValueByName is called first, so the form must be complete by then.
    if (!fFields.isBuilt())
        fFields.build(this);
    return fFields.contains(name);
}

QObject* TMainNavi::GetFieldValueByName(const QString& name)
{
    if (!fFields.isBuilt())
        fFields.build(this);
    return fFields.find(name);
}

std::vector<QWidget*> TMainNavi::PopupPanels() const
{
    // Step panels come first and window panels after them, the same order as the levels given by
    // calcPopupLevel.
    std::vector<QWidget*> result = fStepHost->panels();
    for (QWidget* panel : fWindowHost->panels())
        result.push_back(panel);
    return result;
}

// Panels over the step area count from 0, panels over the whole window
// from 1000; each in the order of the form, whatever was raised since.
int TMainNavi::calcPopupLevel(QWidget* backgroundPanel)
{
    // A negative level means that the host does not know the panel. The third window panel, level
    // 2, gives 1002 and the third step panel gives 2, so a window panel ranks above the step
    // panels as long as there are fewer than 1000 of those.
    const int windowLevel = fWindowHost->levelOf(backgroundPanel);
    if (windowLevel >= 0)
        return windowLevel + 1000;
    const int stepLevel = fStepHost->levelOf(backgroundPanel);
    if (stepLevel >= 0)
        return stepLevel;
    throw std::runtime_error(
        "TMainNavi.calcPopupLevel: bg panel must be a direct child of TMainNavi or of LayoutAppTabContent");
}

QString TMainNavi::designName(TQDRdesign design)
{
    switch (design) {
    case qdrd_kiosk:
        return QStringLiteral("kiosk");
    case qdrd_mobile:
        return QStringLiteral("mobile");
    case qdrd_home:
    case qdrd_noop:
        break;
    }
    return QStringLiteral("home");
}

// The design follows the use mode: the mobile and kiosk uses have their own,
// every desktop use the home design.
void TMainNavi::QDRdesignCalc()
{
    // Without a configuration KDUseMode answers Std, which lands in the default case and gives the
    // home design.
    switch (KDUseMode()) {
    case TKDUseMode::Mobile:
        fDesign = qdrd_mobile;
        break;
    case TKDUseMode::Kiosk:
        fDesign = qdrd_kiosk;
        break;
    default:
        fDesign = qdrd_home;
        break;
    }
    findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"))->setVisible(fDesign != qdrd_mobile);
    findChild<QWidget*>(QStringLiteral("textapp2"))->setVisible(fDesign != qdrd_mobile);
    platform::setDesignName(this, designName(fDesign));
    initMainFormDesign();
}

Demandeur2* TMainNavi::GetWebSvcAsker()
{
    // The window keeps ownership: don't delete the pointer or hold it past a change of
    // fWebSvcAsker.
    return fWebSvcAsker.get();
}

TKDUseMode TMainNavi::KDUseMode()
{
    return fCfg != nullptr ? fCfg->KDuseMode() : TKDUseMode::Std;
}

TQDRdesign TMainNavi::QDRdesign()
{
    return fDesign;
}

bool TMainNavi::GetDebugMode()
{
    return fCfg != nullptr && fCfg->DebugMode();
}

bool TMainNavi::GetDevMode()
{
    return fCfg != nullptr && fCfg->DevMode();
}

void TMainNavi::TaskCheckStop()
{
    // Closing is tested first, so work is cancelled when the window goes away even if its own task
    // was not. TaskShouldStop tests the same two conditions but returns the answer, for code that
    // must stop without an exception.
    if (isClosing())
        throw ECancel();
    TThreadTaskQueueWithoutThread::CheckCancel();
}

bool TMainNavi::TaskShouldStop()
{
    return isClosing() || TThreadTaskQueueWithoutThread::TaskToCancel();
}

TConfigInfo* TMainNavi::Config()
{
    return fCfg;
}

bool TMainNavi::HasTouchScreen()
{
    const TKDUseMode mode = KDUseMode();
    return mode == TKDUseMode::TouchScreen || mode == TKDUseMode::FullTouchScreen || mode == TKDUseMode::Kiosk;
}

// The raster engine has no limit of its own: the provider answers, and a
// renderer that is not ready (0) is asked again next time.
int TMainNavi::MaxBitmapSizeSupported()
{
    // A size once accepted is kept and the provider is not asked again. If it answers 0, the throw
    // below comes before the field is set; if it answers 8192 on the next call, that value is
    // stored and returned from then on.
    if (fMaxBitmapSize > 0)
        return fMaxBitmapSize;
    const int size = fOptions.maxBitmapSizeProvider ? fOptions.maxBitmapSizeProvider() : 16384;
    if (size <= 0)
        throw std::runtime_error("TMainNavi.MaxBitmapSizeSupported: max bitmap size null, maybe renderer not ready");
    fMaxBitmapSize = size;
    infoTrace(QStringLiteral("Maximum bitmap size supported: %d"), {size});
    return fMaxBitmapSize;
}

void TMainNavi::GuiQueueAddCall(const IThreadTaskForQueuePtr& task, bool guiLock)
{
    // Raised before the task is queued, so the flag is already set when the task can be taken. A
    // call with guiLock false leaves the flag as it is and does not cancel an earlier request.
    if (guiLock)
        fWaitingGuiTasksGuiLock = true;
    fGuiTaskQueue->AddTask(task);
}

IThreadTaskPtr TMainNavi::GuiQueueAddCall(const TThreadProc& proc, bool guiLock)
{
    if (guiLock)
        fWaitingGuiTasksGuiLock = true;
    return fGuiTaskQueue->AddCall(proc);
}

IThreadTaskPtr TMainNavi::WebSvcAddCall(const TThreadProc& proc)
{
    // Throws rather than returning null, since the procedure would otherwise be lost without the
    // caller noticing.
    if (!fWebSvcQueue)
        throw std::runtime_error("TMainNavi.WebSvcAddCall: no WebSvc Queue");
    return fWebSvcQueue->AddCall(proc);
}

void TMainNavi::setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data)
{
    // The map has no lock; this check is what keeps two threads from changing it at once.
    TCtrlScreenBase::mainThreadCheck();
    // Null removes the entry instead of storing it, so a null from getWorkflowData means that
    // nothing is set for that class.
    if (data)
        fWorkflowData[dataClass] = data;
    else
        fWorkflowData.erase(dataClass);
}

IWorkflowDataPtr TMainNavi::getWorkflowData(TWorkflowDataClass dataClass)
{
    TCtrlScreenBase::mainThreadCheck();
    auto it = fWorkflowData.find(dataClass);
    return it == fWorkflowData.end() ? nullptr : it->second;
}

bool TMainNavi::hasActionNextClick()
{
    // Whether a next step is possible is read from the visibility of the action, so hiding the
    // action also changes this answer.
    return action(QStringLiteral("ActionNextStep"))->isVisible();
}

bool TMainNavi::hasActionPreviousClick()
{
    return action(QStringLiteral("ActionPreviousStep"))->isVisible();
}

std::shared_ptr<IOrderBitmap> TMainNavi::BitmapCache(TImageSource* source, int width, int height, TOrderBitmapMode mode)
{
    return fBitmapCache ? fBitmapCache->Access(source, width, height, mode) : nullptr;
}

void TMainNavi::BitmapCacheCtrlStartUse(QObject* control)
{
    if (fBitmapCache)
        fBitmapCache->controlStartUse(control);
}

void TMainNavi::BitmapCacheCtrlEndUse(QObject* control, bool useCleanEnabled)
{
    if (fBitmapCache)
        fBitmapCache->controlEndUse(control, useCleanEnabled);
}

void TMainNavi::BitmapCacheCtrlDestroyed(QObject* control)
{
    if (fBitmapCache)
        fBitmapCache->controlDestroyed(control);
}

QString TMainNavi::GetFolderUpdatePathWithOs()
{
    return fCfg != nullptr ? fCfg->GetUpdateInstallPathWithOS() : QString();
}

void TMainNavi::LaunchUpdate()
{
    throw std::runtime_error("TMainNavi.LaunchUpdate: unsupported on this platform");
}


void TMainNavi::setActionsActivated(const QStringList& names, bool on)
{
    for (const QString& name : names)
        platform::setActionActivated(action(name), on);
}

TOrderImageBase* TMainNavi::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    if (fRoot == nullptr)
        return TMainFrameNeutral::OrderImageReload(id, label, data);
    // The order takes the picture over.
    return fRoot->OrderImageReload(id, label, data).release();
}

TOrderImageBase* TMainNavi::ScrapImageLoad(const QString& name, bool& ownedByCaller)
{
    // Set before the first return, so the fallback and the existing-picture path both report that
    // the caller does not own the result.
    ownedByCaller = false;
    if (fRoot == nullptr)
        return TMainFrameNeutral::ScrapImageLoad(name, ownedByCaller);
    bool created = false;
    TOrderImageBase* existing = nullptr;
    // Two outcomes: a newly made picture arrives in image with created set, or one already held
    // elsewhere arrives in existing.
    TOrderImagePtr image = fRoot->ScrapImageLoad(GetOrder(), name, created, existing);
    // Ownership passes on only with a new, non-null picture: release() then stops image from
    // deleting it and the caller must free it. Otherwise existing is returned, possibly null, and
    // must not be freed by the caller.
    if (created && image != nullptr) {
        ownedByCaller = true;
        return image.release();
    }
    return existing;
}

TOrderImageBase* TMainNavi::GetImgNotFound()
{
    return fRoot != nullptr ? fRoot->ImageNotFound() : TMainFrameNeutral::GetImgNotFound();
}

TOrderImageBase* TMainNavi::GetImgTooBig()
{
    return fRoot != nullptr ? fRoot->ImageTooBig() : TMainFrameNeutral::GetImgTooBig();
}
