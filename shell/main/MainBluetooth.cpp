/*
 * Runs the bluetooth reception service for the window and passes its notifications to the screen
 * of the moment. The service is made on demand, by startBluetoothService directly or through
 * checkBluetoothService and BluetoothMode; a failed start is remembered in fBluetoothError and
 * leaves no service. Each callback goes through postToMain, which queues the work to this object's
 * thread, where the target is looked up and called. stopBluetoothService tells the service to end
 * but keeps the object; freeBluetoothService, also called by the destructor, releases it.
 */
#include "shell/main/MainBluetooth.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangText.h"
#include "foundation/trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const TLangText ltxtBluetoothStartFailed(
    QStringLiteral("{APP} can't start bluetooth sever !\n\nCheck if there is no other applications launched using bluetooth"));

// The reception folder is cleaned only when it is a real folder of ours:
// never the root, the home folder, a link or someone else's folder.
bool isCleanableFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (path.isEmpty() || clean == QStringLiteral("/") || clean == QDir::cleanPath(QDir::homePath())
        || !TFileTools::IsGuardedDirPath(clean))
        return false;
    struct stat st;
    // A missing folder fails here as well, and so does a link, since lstat does not follow it.
    return ::lstat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::getuid();
}

} // namespace

TMainBluetooth::TMainBluetooth(TConfig* config, TServiceFactory factory, THooks hooks, QObject* parent)
    : QObject(parent), fCfg(config), fFactory(std::move(factory)), fHooks(std::move(hooks))
{
}

TMainBluetooth::~TMainBluetooth() { freeBluetoothService(); }

void TMainBluetooth::startBluetoothService()
{
    if (fBluetoothService)
        throw EappBase(QStringLiteral("TMainNavi.startBluetoothService: already started"));
    // Cleared before the early returns, so that without a service the path is empty.
    fBluetoothPath.clear();
    if (fCfg == nullptr || !fFactory)
        return;
    if (fCfg->BluetoothMode() == TBluetoothMode::BluetoothDisabled) {
        debugTrace(QStringLiteral("TMainNavi.startBluetoothService: BT = disabled by config (key: BluetoothMode)"));
        return;
    }
    fBluetoothError = false;
    try {
        fBluetoothService = fFactory(*fCfg, this);
        // The factory may answer null: that leaves no service, but does not count as an error.
        if (fBluetoothService)
            fBluetoothPath = fBluetoothService->GetOutputPath();
    } catch (const std::exception& e) {
        // The service may already exist when GetOutputPath throws, so it is dropped here; an error
        // and a live service never stand together after a start.
        fBluetoothError = true;
        fBluetoothService.reset();
        fBluetoothPath.clear();
        errorTrace(QStringLiteral("TMainNavi.startBluetoothService"), &e);
    }
}

void TMainBluetooth::stopBluetoothService()
{
    // Gives back the loading count of a connection still open, which would otherwise keep the
    // window's count raised.
    loadingStop();
    if (fBluetoothService)
        fBluetoothService->SetAppTerminated(true);
}

void TMainBluetooth::suspendBluetoothService()
{
    if (fBluetoothService)
        fBluetoothService->SetReceptionEnabled(false);
}

void TMainBluetooth::resumeBluetoothService()
{
    if (fBluetoothService)
        fBluetoothService->SetReceptionEnabled(true);
}

void TMainBluetooth::freeBluetoothService() noexcept
{
    if (!fBluetoothService)
        return;
    // The destructor comes through here and nothing may leave a noexcept function, so a failure is
    // traced and the release below still happens.
    try {
        // Ends the service's thread before anything it uses goes away.
        fBluetoothService->SetAppTerminated(true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.freeBluetoothService"), &e);
    }
    fBluetoothService.reset();
    fBluetoothPath.clear();
}

void TMainBluetooth::checkBluetoothService()
{
    // A target called below may lead back here; the inner call then does nothing instead of
    // starting a second time.
    if (fInBluetoothCheck)
        return;
    fInBluetoothCheck = true;
    // Lowers the flag on every way out, the early return and exceptions included.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{fInBluetoothCheck};

    IBluetoothObexNotif* target = fHooks.currentTarget ? fHooks.currentTarget() : nullptr;
    if (target == nullptr)
        return;
    try {
        // After an error the service is already gone, so this start cannot meet the "already
        // started" exception.
        if (fBluetoothError || !fBluetoothService) {
            startBluetoothService();
            // startBluetoothService keeps a factory failure to itself and only sets the flag;
            // throwing here sends it to the target by the same path as the other failures.
            if (fBluetoothError)
                throw EUser(ltxtBluetoothStartFailed);
            target->OnRecvServerStartRecovered(fBluetoothService.get());
        }
        resumeBluetoothService();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.checkBluetoothService"), &e);
        target->OnRecvServerStartFailure(fBluetoothService.get(), e);
    }
}

void TMainBluetooth::cleanBluetoothServiceTemp()
{
    // Keeps new files from arriving during the deletion. Reception is not resumed here;
    // checkBluetoothService does that.
    suspendBluetoothService();
    if (fBluetoothPath.isEmpty() || !QFileInfo::exists(fBluetoothPath))
        return;
    try {
        if (!isCleanableFolder(fBluetoothPath))
            throw EFileError(QStringLiteral("refused to clean \"%1\"").arg(fBluetoothPath));
        TFileTools::DeleteDirFilesRec(fBluetoothPath);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("cleanBluetoothServiceTemp"), &e);
    }
}

TBluetoothMode TMainBluetooth::BluetoothMode()
{
    if (fBluetoothService)
        return fBluetoothService->GetAdapterConnected() ? TBluetoothMode::BluetoothEnabled
                                                        : TBluetoothMode::BluetoothDisabled;
    // A failed start answers "enabled" and is not tried again at each question; the retry belongs
    // to checkBluetoothService.
    if (fBluetoothError)
        return TBluetoothMode::BluetoothEnabled;
    // The question itself starts the service when there is none yet, so that the adapter can be
    // asked.
    startBluetoothService();
    const bool connected = fBluetoothService && fBluetoothService->GetAdapterConnected();
    return fBluetoothError || connected ? TBluetoothMode::BluetoothEnabled : TBluetoothMode::BluetoothDisabled;
}

QString TMainBluetooth::BluetoothPath()
{
    if (fBluetoothService)
        return fBluetoothPath;
    return fCfg != nullptr ? fCfg->CalcBluetoothPath() : QString();
}

QString TMainBluetooth::BluetoothDeviceId()
{
    return fBluetoothService ? fBluetoothService->GetAdapterName() : QString();
}

QString TMainBluetooth::BluetoothDevicePwd()
{
    return fBluetoothService ? fBluetoothService->GetAdapterPwd() : QString();
}

void TMainBluetooth::loadingStart()
{
    // The flag lets this object hold one count at most: two starts in a row raise it once, and one
    // stop gives it back.
    if (fBluetoothLoading)
        return;
    fBluetoothLoading = true;
    if (fHooks.imagesLoadingInc)
        fHooks.imagesLoadingInc();
}

void TMainBluetooth::loadingStop()
{
    if (!fBluetoothLoading)
        return;
    fBluetoothLoading = false;
    if (fHooks.imagesLoadingDec)
        fHooks.imagesLoadingDec();
}

// The service may call from its own thread. Queuing moves fn to this object's thread, and also
// lets the callback return before fn runs.
void TMainBluetooth::postToMain(std::function<void(IBluetoothObexNotif*, IBluetoothService*)> fn)
{
    QPointer<TMainBluetooth> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, fn = std::move(fn)]() {
            // The service can be released while the call waits in the queue; the notification is
            // then dropped.
            if (!self || !self->fBluetoothService)
                return;
            try {
                if (self->fHooks.userActive)
                    self->fHooks.userActive();
                // Looked up when the call runs, not when it was posted, as the screen may have
                // changed since. fn gets null when no screen listens and has to test for it.
                IBluetoothObexNotif* target = self->fHooks.currentTarget ? self->fHooks.currentTarget() : nullptr;
                fn(target, self->fBluetoothService.get());
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TMainNavi.BluetoothNotif"), &e);
            }
        },
        Qt::QueuedConnection);
}

void TMainBluetooth::OnRecvConnecStart(IBluetoothService*)
{
    postToMain([this](IBluetoothObexNotif* target, IBluetoothService* service) {
        // Done inside the queued call, so the flag and the window's count are touched on one
        // thread only.
        loadingStart();
        if (target)
            target->OnRecvConnecStart(service);
    });
}

void TMainBluetooth::OnRecvFileStart(IBluetoothService*, const QString& fileName)
{
    postToMain([fileName](IBluetoothObexNotif* target, IBluetoothService* service) {
        if (target)
            target->OnRecvFileStart(service, fileName);
    });
}

void TMainBluetooth::OnRecvFileProgress(IBluetoothService*, const QString& fileName, qint64 done, qint64 total)
{
    // The values are captured as copies, because the caller's references may be gone when the call
    // runs.
    postToMain([fileName, done, total](IBluetoothObexNotif* target, IBluetoothService* service) {
        if (target)
            target->OnRecvFileProgress(service, fileName, done, total);
    });
}

void TMainBluetooth::OnRecvFileEnd(IBluetoothService*, const QString& fileName, const QString& extra)
{
    postToMain([this, fileName, extra](IBluetoothObexNotif* target, IBluetoothService* service) {
        if (target)
            target->OnRecvFileEnd(service, fileName, extra);
        // The picture reaches the sources whether or not a screen listens.
        if (fHooks.fileReceived)
            fHooks.fileReceived(fileName);
    });
}

void TMainBluetooth::OnRecvConnecEnd(IBluetoothService*)
{
    postToMain([this](IBluetoothObexNotif* target, IBluetoothService* service) {
        // Comes before the target, so that a failure there cannot leave the count raised.
        loadingStop();
        if (target)
            target->OnRecvConnecEnd(service);
    });
}

bool TMainBluetooth::OnRecvConnecError(IBluetoothService*, const std::exception& error)
{
    // The exception ends with the callback, so only its text travels; the target receives an
    // EappBase, whatever the original type was.
    const QString message = QString::fromUtf8(error.what());
    postToMain([message](IBluetoothObexNotif* target, IBluetoothService* service) {
        if (target)
            target->OnRecvConnecError(service, EappBase(message));
    });
    // The service gets this answer at once, before the target has seen the error, so a screen
    // cannot influence it.
    return false;
}
