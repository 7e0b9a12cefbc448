/*
 * Supplies pictures and sounds from program resources, each extracted to a file that its object
 * deletes, and shop pictures that are downloaded when checkFile finds the file missing. A download
 * runs from checkFile through downloadMissing to a short-lived load context, whose load method
 * tries the file transfer and then the web service. The source that worked is remembered in a
 * static per kind, shared by all threads, so later contexts go straight to it. Outside a task
 * nothing is fetched, and the base class's check meets the missing file. The scrap root turns
 * plain names into such downloadable pictures.
 */
#include "sources/res/ShopPictures.h"

#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/records/VignetteDeco2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/net/NetTransfer.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

// Outside any namespace: the resource initialiser is a global function.
static void initSourcesResources()
{
    // Needed when the resources sit in a static library, where the linker may drop their automatic
    // registration.
    Q_INIT_RESOURCE(quindra_sources);
}

namespace {
void initResources()
{
    // A local static is initialised once even when several threads extract their first resource at
    // the same time.
    static const bool done = []() {
        initSourcesResources();
        return true;
    }();
    Q_UNUSED(done);
}

QString internalResPath(IMainFrame* mainFrame)
{
    // Without a main frame or a configuration the files go to the temporary folder instead.
    TConfigInfo* config = mainFrame ? mainFrame->Config() : nullptr;
    const QString path = config ? config->CalcInternalResPath() : TFileTools::AppTempPathLow();
    TFileTools::MakeDirRec(path);
    return path;
}

// Extracts ":/res/<resName>" to a file of its own in the internal resources folder.
QString extractResource(IMainFrame* mainFrame, const QString& resName, const QString& extension)
{
    initResources();
    const QByteArray bytes = TAppTools::LoadByteArrayFromRes(resName);
    // Id128 gives 32 hex digits without dashes. The 12 kept lie before the version digit, so all
    // of them are random; a name looks like filebroken-3f9a0c7be412.png.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString path = TFileTools::SafeJoin(internalResPath(mainFrame),
                                              resName + QLatin1Char('-') + unique + QLatin1Char('.') + extension);
    TFileTools::StreamSaveToFile(bytes, path);
    return path;
}

void removeQuietly(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// The web-service information of the running task, or nullptr outside a task.
IWebSvcInfo* currentTaskWebSvcInfo()
{
    // Only the worker queues call the web service; the GUI queue runs on
    // the main thread, which never waits for a download.
    TThreadTaskQueueWithoutThread* queue = TThreadTaskQueueWithoutThread::Current();
    // A queue alone is not enough, a task must be running on it. If the queue does not implement
    // IWebSvcInfo the cast gives nullptr, which downloadMissing treats like no task at all.
    if (!queue || !TThreadTaskQueueWithoutThread::TaskCurrent())
        return nullptr;
    return dynamic_cast<IWebSvcInfo*>(queue);
}
} // namespace

// --- resource pictures ----------------------------------------------------

TImageExeResource::TImageExeResource(IMainFrame* mainFrame, const QString& resName, const QString& extension)
    : TOrderImageFile(QString(), extractResource(mainFrame, resName, extension)), fResName(resName)
{
    // The extraction runs while the base class is being initialised, before this class's fields
    // exist, so the path is read back here. The destructor deletes the file by this copy.
    fFilePath = fimgpath;
}

TImageExeResource::~TImageExeResource()
{
    removeQuietly(fFilePath);
}

bool TImageExeResource::Exists()
{
    return QFileInfo(fFilePath).isFile();
}

QString TImageExeResource::DebugLabel()
{
    const char* name = metaObject() ? metaObject()->className() : nullptr;
    return (name ? QString::fromLatin1(name) : QStringLiteral("???"))
           + (fResName.isEmpty() ? QStringLiteral("(?\?\?)") : QLatin1Char('(') + fResName + QLatin1Char(')'));
}

TImageFileResource::TImageFileResource(const QString& path, const QString& imgId) : TOrderImageFile(imgId, path)
{
}

bool TImageFileResource::Exists()
{
    return QFileInfo(fimgpath).isFile();
}

QString TImageFileResource::DebugLabel()
{
    return QStringLiteral("TImageFileResource(") + QFileInfo(fimgpath).fileName() + QLatin1Char(')');
}

TSoundExeResource::TSoundExeResource(IMainFrame* mainFrame, const QString& resName, const QString& extension)
    : fResName(resName), fFilePath(extractResource(mainFrame, resName, extension))
{
}

TSoundExeResource::~TSoundExeResource()
{
    removeQuietly(fFilePath);
}

// --- download contexts ----------------------------------------------------

std::atomic<int> TScrapLoadCtx::gMode{TBaseLoadCtx::ModeUnknown};
std::atomic<int> TVisualLoadCtx::gMode{TBaseLoadCtx::ModeUnknown};

// Picks the transfer client. An update server that is set takes precedence: if its protocol is,
// say, FTP, the order server is not considered and no client is made, which leaves the web
// service.
TBaseLoadCtx::TBaseLoadCtx(IWebSvcInfo* main, std::atomic<int>& mode) : fMain(main), fMode(mode)
{
    Photographe2* shop = main ? main->GetWebSvcPhotographer() : nullptr;
    auto httpLike = [](const QString& proto) {
        const QString word = proto.toUpper();
        return word == QLatin1String("HTTP") || word == QLatin1String("HTTPS");
    };
    try {
        if (shop && !shop->ServeurFtpForUpdate().isEmpty()) {
            if (httpLike(shop->ProtoFtpForUpdate()))
                fNetTransfer = std::make_unique<TNetTransfer>(shop->ProtoFtpForUpdate(), shop->ServeurFtpForUpdate(),
                                                              shop->LoginFtpForUpdate(), shop->PasswordFtpForUpdate());
        } else if (shop && !shop->ServeurFtpOrHttp().isEmpty() && httpLike(shop->ProtoFtp())) {
            fNetTransfer = std::make_unique<TNetTransfer>(shop->ProtoFtp(), shop->ServeurFtpOrHttp(),
                                                          shop->LoginFtp(), shop->PasswordFtp());
        }
    } catch (const std::exception& e) {
        // A client that cannot be created is no error for the caller; the context goes on with the
        // web service.
        warnTrace(QStringLiteral("TBaseLoadCtx.Create"), &e);
        fNetTransfer.reset();
    }
    // fMode refers to the static of the derived class, so this decides for the whole kind. A
    // client set later through SetNetTransfer is not used while the mode stays ModeWebSvc.
    if (!fNetTransfer)
        fMode = ModeWebSvc;
}

TBaseLoadCtx::~TBaseLoadCtx() = default;

// Throws instead of returning null, so the download lambdas can use the result directly.
std::shared_ptr<IVXTLabService> TBaseLoadCtx::webService()
{
    std::shared_ptr<IVXTLabService> service = fMain ? fMain->GetWebSvcVXT() : nullptr;
    if (!service)
        throw Econnection(QStringLiteral("No connection to the shop's web service"));
    return service;
}

void TBaseLoadCtx::SetNetTransfer(std::unique_ptr<TNetTransfer> transfer)
{
    fNetTransfer = std::move(transfer);
}

// In mode 0 a failed transfer switches to 2 and the web service is tried; if that fails as well,
// the mode returns to 0 and the next download starts with the transfer again. In mode 1 a transfer
// error goes to the caller without a fallback. In mode 2 the transfer is skipped.
QByteArray TBaseLoadCtx::load(const QString& transferPath, const std::function<QByteArray()>& webSvc,
                              const QString& what)
{
    if (fMode.load() == ModeWebSvc || !fNetTransfer)
        return webSvc();
    try {
        QByteArray bytes;
        fNetTransfer->DownloadBytes(transferPath, bytes);
        fMode = ModeTransfer;
        return bytes;
    } catch (const ECancel&) {
        // Cancel and retry steer the task and say nothing about the endpoint, so they must pass
        // before the general handler can change the mode.
        throw;
    } catch (const ETaskRetry&) {
        throw;
    } catch (const std::exception& e) {
        int expected = ModeUnknown;
        // Swaps only from 0 to 2, in one atomic step. If the mode is already 1, or another thread
        // has just set it to 2, the swap fails and the transfer's own exception is passed on.
        if (!fMode.compare_exchange_strong(expected, ModeWebSvc))
            throw;
        warnTrace(QStringLiteral("Download of %s failed, the web service is tried"), {what}, &e);
        try {
            return webSvc();
        } catch (...) {
            // Reached by a cancel inside the web service call too: the mode is kept at 2 only when
            // the call returned.
            fMode = ModeUnknown;
            throw;
        }
    }
}

TScrapLoadCtx::TScrapLoadCtx(IWebSvcInfo* main) : TBaseLoadCtx(main, gMode) {}

QByteArray TScrapLoadCtx::LoadScrapBytes(const QString& name)
{
    // The name becomes part of the transfer path, so one like ../x has to be stopped before the
    // path is built.
    if (!TFileTools::IsSafeName(name))
        throw EUnsafePath(FormatSafe(QStringLiteral("Invalid decoration picture name \"%s\""), {name}));
    return load(QStringLiteral("resource/ScrapPictures/") + name,
                [this, name]() {
                    std::unique_ptr<VignetteDeco2> answer =
                        webService()->GetVignetteDeco(fMain->GetWebSvcAsker(), name);
                    // No answer becomes empty bytes, which downloadMissing turns into an error.
                    return answer ? answer->Image() : QByteArray();
                },
                name);
}

TVisualLoadCtx::TVisualLoadCtx(IWebSvcInfo* main) : TBaseLoadCtx(main, gMode) {}

QByteArray TVisualLoadCtx::LoadVisualBytes(int vignetteId)
{
    // Id 57 is fetched as resource/Pictures/57.jpg, or by its number from the web service.
    return load(QStringLiteral("resource/Pictures/") + QString::number(vignetteId) + QStringLiteral(".jpg"),
                [this, vignetteId]() {
                    std::unique_ptr<Vignette2> answer =
                        webService()->GetVignette(fMain->GetWebSvcAsker(), vignetteId);
                    return answer ? answer->Image() : QByteArray();
                },
                QString::number(vignetteId));
}

// --- downloaded pictures --------------------------------------------------

namespace {
// Downloads into path unless the file is there or no task runs; failures
// other than a cancel or a retry are traced and swallowed, so the decode
// fails later and the placeholder shows.
void downloadMissing(const QString& path, const QString& traceFmt, const TFormatArg& traceArg,
                     const std::function<QByteArray(IWebSvcInfo*)>& fetch)
{
    // Presence is the only test: a file that exists is not fetched again, whatever its content.
    if (QFileInfo(path).isFile())
        return;
    IWebSvcInfo* info = currentTaskWebSvcInfo();
    if (!info)
        return;
    try {
        const QByteArray bytes = fetch(info);
        // Raised before anything is written, since an empty file on disk would count as present at
        // the next check and stop further downloads.
        if (bytes.isEmpty())
            throw EappBase(QStringLiteral("Empty picture received"));
        TFileTools::MakeDirRec(QFileInfo(path).absolutePath());
        TFileTools::StreamSaveToFile(bytes, path);
    } catch (const ECancel&) {
        // Cancel and retry must reach the task queue; only other errors end here.
        throw;
    } catch (const ETaskRetry&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(traceFmt, {traceArg}, &e);
    }
}
} // namespace

TResScrapImage::TResScrapImage(const QString& imgId, const QString& path) : TOrderImageFile(imgId, path) {}

bool TResScrapImage::GetIsImageSizeReady()
{
    // The size may be known before the picture itself has been downloaded, so the file has to be
    // there as well.
    return TOrderImageFile::GetIsImageSizeReady() && QFileInfo(fimgpath).isFile();
}

void TResScrapImage::checkFile()
{
    // The scrap root builds the path by joining its folder and the decoration name, so the last
    // path part is the name to ask for.
    const QString name = QFileInfo(fimgpath).fileName();
    downloadMissing(fimgpath, QStringLiteral("TResScrapImage.checkFile(%s)"), fimgid,
                    [&name](IWebSvcInfo* info) { return TScrapLoadCtx(info).LoadScrapBytes(name); });
    // Must follow the download, so that a file just fetched is there for the base class's check.
    TOrderImageFile::checkFile();
}

// Without a configuration the path stays empty; checkFile then skips the download, which would
// have nowhere to save.
TResWebSvcVignette::TResWebSvcVignette(IMainFrame* mainFrame, int vignetteId)
    : TOrderImageFile(QString(), mainFrame && mainFrame->Config()
                                     ? mainFrame->Config()->CalcCacheVisualsFilePath(vignetteId)
                                     : QString()),
      fVignetteId(vignetteId)
{
}

bool TResWebSvcVignette::GetIsImageSizeReady()
{
    return TOrderImageFile::GetIsImageSizeReady() && QFileInfo(fimgpath).isFile();
}

void TResWebSvcVignette::checkFile()
{
    if (!fimgpath.isEmpty()) {
        const int id = fVignetteId;
        // The context lives only for this call; what it learned about the source stays in
        // TVisualLoadCtx::gMode.
        downloadMissing(fimgpath, QStringLiteral("TResWebSvcVignette.checkFile(%d)"), id,
                        [id](IWebSvcInfo* info) { return TVisualLoadCtx(info).LoadVisualBytes(id); });
    }
    TOrderImageFile::checkFile();
}

QString TResWebSvcVignette::DebugLabel()
{
    return QStringLiteral("TResWebSvcVignette(") + QString::number(fVignetteId) + QLatin1Char(')');
}

// --- the "scrap:" root ----------------------------------------------------

TKDfsFolderResScrapRoot::TKDfsFolderResScrapRoot(IMainFrame* mainFrame, const QString& subId, const QString& scrapPath)
    : TKDfsFolderDiskRoot(mainFrame, subId, scrapPath, nullptr, -1)
{
}

TOrderImagePtr TKDfsFolderResScrapRoot::ImageFind(const QString& name, const QString& label, const QString& data)
{
    Q_UNUSED(label);
    Q_UNUSED(data);
    // The name is all that counts here: a picture object is returned without looking at the disk.
    if (name.isEmpty() || !TFileTools::IsSafeName(name))
        return nullptr;
    return onImageCreate(name);
}

TOrderImagePtr TKDfsFolderResScrapRoot::onImageCreate(const QString& name)
{
    // Tested again because this hook can be called without passing through ImageFind, and the name
    // is about to become a path.
    if (!TFileTools::IsSafeName(name))
        return nullptr;
    return std::make_unique<TResScrapImage>(absId(name), TFileTools::SafeJoin(fdiskPath, name));
}
