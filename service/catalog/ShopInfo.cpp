/*
 * Holds the shop catalogue's root: the customer record, one stamp per part and the parts
 * themselves, which a background task fills. An ask method gives a part a new stamp; the load then
 * reads the part's cache file and goes to the service when the file is missing, damaged or carries
 * another stamp. The common part has to be in place first, as the others are filled with its help.
 * Finished parts are put in their slots on the main thread, together with the visibility of their
 * product families. Cancel and retry errors leave the load, while another error in a product part
 * only marks its families as failed.
 */
#include "service/catalog/ShopInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/image/ImageTools.h"
#include "foundation/serializer/SerializerValues.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/FrontPrintDateTime2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopCacheFile.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/ShopTplInfo.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <future>

namespace {

// Both are atomic because they can be set on one thread while the load reads them on its worker.
std::atomic<double (*)()> testClock{nullptr};
std::atomic<int> retryFirstDelayMs{500};

using TQueue = TThreadTaskQueueWithoutThread;

// Runs on the main thread and waits (directly when already there).
void onMainThread(const TThreadProc& proc) { TQueue::MainThreadSynchro(proc); }

} // namespace

TShopInfo::TShopInfo(QObject* parent) : TXMLSerializable(parent) {}

TShopInfo::TShopInfo(TConfigInfo* settings) : TShopInfo(static_cast<QObject*>(nullptr))
{
    // A negative number in the settings is taken as 0, here and in TryLoadCreate.
    if (settings)
        fLastNumCmdUsed = std::max(0, settings->LastNumCmdUsed());
}

TShopInfo::~TShopInfo()
{
    // The queued load captures this root by pointer, so it is cancelled before the members are
    // destroyed.
    productInfoLoadCancel();
    if (fTplInfoTask) {
        // An exception that leaves a destructor ends the program, so a failing cancel is traced
        // and goes no further.
        try {
            fTplInfoTask->CancelAsk(true);
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TShopInfo.Destroy / TplInfoTask.CancelAsk"), &e);
        }
    }
}

void TShopInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopInfo>(QStringLiteral("ShopBootInfo"));
    serializer.ClassRegister<QDRconsumer2>(QStringLiteral("Consumer"));
}

std::shared_ptr<TShopInfo> TShopInfo::TryLoadCreate(TConfigInfo* settings)
{
    const QString path = settings ? settings->GetShopInfoBootPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    shopcache::traceStage("TShopInfo", "TryLoadCreate", path, "START");
    // A read error is not caught here but goes to the caller; TShopConnection::ShopInfoLoad traces
    // it and goes on without a cached root.
    std::shared_ptr<TShopInfo> root(shopcache::load<TShopInfo>(path, &XMLclassRegister));
    shopcache::traceStage("TShopInfo", "TryLoadCreate", path, "MID");
    root->fDirty = false;
    // The number comes from the settings, not from the cache file, so it replaces whatever the
    // file may have given.
    root->fLastNumCmdUsed = std::max(0, settings->LastNumCmdUsed());
    shopcache::traceStage("TShopInfo", "TryLoadCreate", path, "END");
    return root;
}

void TShopInfo::Save(TConfigInfo* settings)
{
    if (!fDirty || !settings)
        return;
    const QString path = settings->GetShopInfoBootPath();
    shopcache::traceStage("TShopInfo", "Save", path, "START");
    shopcache::save(this, path, &XMLclassRegister);
    // Cleared only after the write: if save throws, the root stays dirty and the next Save tries
    // again.
    fDirty = false;
    shopcache::traceStage("TShopInfo", "Save", path, "END");
}

void TShopInfo::SetConsumer(std::unique_ptr<QDRconsumer2> consumer)
{
    // The former record is destroyed here, so pointers got earlier from Consumer() must not be
    // used afterwards.
    fConsumer = std::move(consumer);
}

double TShopInfo::TSmake()
{
    double (*clock)() = testClock.load();
    const double now = clock ? clock() : dateTimeToDayNumber(QDateTime::currentDateTime());
    // The cache files keep 15 significant digits: take the number they give back.
    double stored = now;
    // Stamps are compared for exact equality with those read back from a file. A raw
    // 45000.12345678912 would come back as 45000.1234567891 and never match, so the part would be
    // fetched at each start; the round trip through text is therefore made beforehand.
    floatFromText(floatToText(now), stored);
    return stored;
}

void TShopInfo::SetClockForTests(double (*clock)())
{
    testClock.store(clock);
}

// ---------------------------------------------------------------- reload requests

void TShopInfo::CommonLoadAsk(IMainFrame*)
{
    // Only the stamp changes and the file stays, unlike in the three asks below: CommonLoadForce
    // still reads the old part, whose checksums spare it the download of unchanged files.
    fTScommon = TSmake();
}

void TShopInfo::ProdPrintLoadAsk(IMainFrame* main)
{
    // The new stamp is kept in the root, so it has to be saved with it; a part fetched later gets
    // the same number and is recognised by it at the next start.
    fTSprodPrintInfo = TSmake();
    shopcache::deleteShopFile(QStringLiteral("ProdPrintLoadAsk"), main->Config()->GetShopInfoProdPrintPath());
}

void TShopInfo::ProdTplLoadAsk(IMainFrame* main)
{
    fTSprodTplInfo = TSmake();
    shopcache::deleteShopFile(QStringLiteral("ProdTplLoadAsk"), main->Config()->GetShopInfoProdTplPath());
}

void TShopInfo::ProdBookLoadAsk(IMainFrame* main)
{
    fTSprodBookInfo = TSmake();
    shopcache::deleteShopFile(QStringLiteral("ProdBookLoadAsk"), main->Config()->GetShopInfoProdBookPath());
}

// ---------------------------------------------------------------- loading the parts

template <class T, class Read>
std::unique_ptr<T> TShopInfo::readCache(const char* cls, const QString& path, Read read)
{
    try {
        return read();
    } catch (const ECancel&) {
        // A cancelled read says nothing about the file, so it must not be moved away as damaged.
        throw;
    } catch (const std::exception& e) {
        // A damaged file would stop every later load: move it away and fetch the part again.
        errorTrace(QString::fromLatin1(cls) + QStringLiteral(".TryLoadCreate: cache file cannot be read, fetched again"),
                   &e);
        shopcache::setAside(path);
        return nullptr;
    }
}

// One wait for the main thread per part, and the screens hear of the part's
// families once, when the part is already there to be read.
template <class T>
void TShopInfo::install(IMainFrame* main, std::unique_ptr<T>& slot, std::unique_ptr<T> part,
                        const TProductVisibilities& modes)
{
    // The visibility call below runs on the main thread, so it goes to the window itself and not
    // to the queue's facade, which main may be here.
    IMainFrame* window = TThreadTaskWebSvcQueue::WindowOf(main);
    onMainThread([&]() {
        // The replaced part is kept, not destroyed, because other code may still hold a pointer it
        // got from a getter such as Common().
        if (slot)
            fRetiredParts.push_back(std::move(slot));
        slot = std::move(part);
        window->setProductVisibilities(modes);
    });
}

void TShopInfo::CommonLoadForce(IMainFrame* main)
{
    TConfigInfo* settings = main->Config();
    std::unique_ptr<TShopCommonInfo> part = readCache<TShopCommonInfo>(
        "TShopCommonInfo", settings->GetShopInfoCommonPath(), [&]() { return TShopCommonInfo::TryLoadCreate(settings); });
    try {
        bool fill = true;
        if (!part) {
            // With no cached part there are no checksums either, so the shop's files are all
            // downloaded.
            part = std::make_unique<TShopCommonInfo>();
        } else if (part->TScommon() != fTScommon) {
            debugTrace(QStringLiteral("TShopInfo.CommonLoad: timestamp invalid -> to reload"));
        } else if (part->FileVersion() != TShopCommonInfo::ExecVersion()) {
            debugTrace(QStringLiteral("TShopInfo.CommonLoad: file version invalid -> to reload"));
        } else {
            fill = false;
        }
        // A stale part is filled again in place rather than replaced by an empty one, to keep its
        // checksums. Stamp and version are set before the fetch but reach the file only through
        // Save, so after a failed fetch the file still counts as stale.
        if (fill) {
            part->SetFileVersion(TShopCommonInfo::ExecVersion());
            part->SetTScommon(fTScommon);
            part->loadInfoFromWebSvc(main);
            // A part read from its file is not dirty, and Save would skip it without this mark.
            part->SetDirty();
            part->Save(settings);
        }
        install(main, fCommon, std::move(part), {{pvt_common, pvm_visible}});
    } catch (const std::exception& e) {
        part.reset();
        onLoadError(main, QStringLiteral("TShopInfo.Common"), e, pvt_common);
        // Rethrown whatever onLoadError answers: the other parts are filled from Common(), so the
        // load cannot go on without this one.
        throw;
    }
}

void TShopInfo::ProdPrintLoadForce(IMainFrame* main)
{
    TConfigInfo* settings = main->Config();
    std::unique_ptr<TShopProdPrintInfo> part =
        readCache<TShopProdPrintInfo>("TShopProdPrintInfo", settings->GetShopInfoProdPrintPath(),
                                      [&]() { return TShopProdPrintInfo::TryLoadCreate(settings, fTSprodPrintInfo); });
    try {
        // No part means that nothing usable was read, either because there is no file or because
        // readCache set it aside.
        if (!part) {
            part = std::make_unique<TShopProdPrintInfo>();
            part->SetStamp(fTSprodPrintInfo);
            part->loadInfoFromWebSvc(main, *Common());
            part->Save(settings);
        }
        // Read before the call, since the order in which arguments are evaluated is not fixed and
        // part may already be empty when the visibility list is built.
        const bool prints = part->hasPrints();
        install(main, fProdPrint, std::move(part), {{pvt_print, prints ? pvm_visible : pvm_hidden}});
    } catch (const std::exception& e) {
        part.reset();
        // True means the error was dealt with by marking the family, and the load goes on to the
        // next part. False means cancel or retry, which has to reach productInfoLoadAsync.
        if (!onLoadError(main, QStringLiteral("TShopInfo.ProdPrint"), e, pvt_print))
            throw;
    }
}

void TShopInfo::ProdTplLoadForce(IMainFrame* main, bool& scrapNeeded)
{
    TConfigInfo* settings = main->Config();
    std::unique_ptr<TShopProdTplInfo> part =
        readCache<TShopProdTplInfo>("TShopProdTplInfo", settings->GetShopInfoProdTplPath(),
                                    [&]() { return TShopProdTplInfo::TryLoadCreate(settings, fTSprodTplInfo); });
    try {
        if (!part) {
            part = std::make_unique<TShopProdTplInfo>();
            part->SetStamp(fTSprodTplInfo);
            part->loadInfoFromWebSvc(main, *Common());
            part->Save(settings);
        }
        // The flag is only ever raised here, never cleared, because the book part may have raised
        // it before.
        if (part->hasProducts())
            scrapNeeded = true;
        const bool cards = part->hasCards();
        const bool photoprod = part->hasPhotoprod();
        const bool calendars = part->hasCalendars();
        install(main, fProdTpl, std::move(part),
                {{pvt_card, cards ? pvm_visible : pvm_hidden},
                 {pvt_photoprod, photoprod ? pvm_visible : pvm_hidden},
                 {pvt_calendar, calendars ? pvm_visible : pvm_hidden}});
    } catch (const std::exception& e) {
        part.reset();
        // pvt_card stands for the whole part here; onLoadError spreads the error over cards, photo
        // products and calendars.
        if (!onLoadError(main, QStringLiteral("TShopInfo.ProdTpl"), e, pvt_card))
            throw;
    }
}

void TShopInfo::ProdBookLoadForce(IMainFrame* main, bool& scrapNeeded)
{
    TConfigInfo* settings = main->Config();
    prodBookLoad(main, scrapNeeded, [&]() { return TShopProdBookInfo::TryLoadCreate(settings, fTSprodBookInfo); });
}

// The read step is passed in so that ProdBookLoadForce can read the file on the spot, while
// productInfoLoadAsync hands over the result of its reading thread. Fetching, saving and
// installing are the same for both.
void TShopInfo::prodBookLoad(IMainFrame* main, bool& scrapNeeded,
                             const std::function<std::unique_ptr<TShopProdBookInfo>()>& read)
{
    TConfigInfo* settings = main->Config();
    std::unique_ptr<TShopProdBookInfo> part =
        readCache<TShopProdBookInfo>("TShopProdBookInfo", settings->GetShopInfoProdBookPath(), read);
    try {
        if (!part) {
            part = std::make_unique<TShopProdBookInfo>();
            part->SetStamp(fTSprodBookInfo);
            part->loadInfoFromWebSvc(main, *Common(), scrapNeeded);
            part->Save(settings);
        }
        if (part->hasBooks())
            scrapNeeded = true;
        const bool books = part->hasBooks();
        install(main, fProdBook, std::move(part), {{pvt_book, books ? pvm_visible : pvm_hidden}});
    } catch (const std::exception& e) {
        part.reset();
        if (!onLoadError(main, QStringLiteral("TShopInfo.ProdBook"), e, pvt_book))
            throw;
    }
}

bool TShopInfo::onLoadError(IMainFrame* main, const QString& context, const std::exception& e,
                            TProductVisibilityType kind)
{
    // Cancel and retry are sorted out before the general case and change no visibility: families
    // still shown as loading stay so, as a retry may yet bring them.
    if (dynamic_cast<const ECancel*>(&e)) {
        debugTrace(context + QStringLiteral(": load cancelled"));
        return false;
    }
    if (dynamic_cast<const ETaskRetry*>(&e)) {
        errorTrace(context + QStringLiteral(": load to retry"));
        return false;
    }
    errorTrace(context + QStringLiteral(": load error"), &e);
    try {
        QDRconsumer2* boot = fConsumer.get();
        TProductVisibilities failed;
        auto errorIf = [&](TProductVisibilityType type, bool offered) {
            if (offered)
                failed.emplace_back(type, pvm_error);
        };
        // Without the common part no other part will be loaded, so each family the customer has is
        // marked too; otherwise it would be shown as loading for good. Families not on offer stay
        // hidden.
        if (kind == pvt_common) {
            errorIf(pvt_print, boot && boot->HasPrint());
            errorIf(pvt_card, boot && boot->HasCard());
            errorIf(pvt_photoprod, boot && boot->HasPhotoProduct());
            errorIf(pvt_calendar, boot && boot->HasCalendar());
            errorIf(pvt_book, boot && boot->HasBook());
            failed.emplace_back(pvt_common, pvm_error);
        } else if (kind == pvt_card) {
            errorIf(pvt_card, boot && boot->HasCard());
            errorIf(pvt_photoprod, boot && boot->HasPhotoProduct());
            errorIf(pvt_calendar, boot && boot->HasCalendar());
        } else {
            failed.emplace_back(kind, pvm_error);
        }
        if (!failed.empty())
            main->setProductVisibilities(failed);
    } catch (const std::exception& inner) {
        // A failure while reporting must not replace the load error being handled, so it is only
        // traced.
        errorTrace(context + QStringLiteral(": error on load error"), &inner);
    }
    return true;
}

// ---------------------------------------------------------------- background load

void TShopInfo::productInfoLoad(IMainFrame* main)
{
    {
        std::lock_guard<std::mutex> lock(fTaskLock);
        // Once per root; again only after a load that ended without finishing,
        // so that the customer can retry.
        if (fProdTask && (!fProdTask->IsDone() || fProdLoaded))
            return;
    }
    QDRconsumer2* boot = fConsumer.get();
    auto offered = [&](bool has) { return has ? pvm_loading : pvm_hidden; };
    // Set before the task is queued. In the other order a fast worker could already have shown a
    // part as visible, and this call would put it back to loading. The attempt counter is reset
    // before queuing for the same reason.
    main->setProductVisibilities({{pvt_common, pvm_loading},
                                  {pvt_print, offered(boot && boot->HasPrint())},
                                  {pvt_card, offered(boot && boot->HasCard())},
                                  {pvt_photoprod, offered(boot && boot->HasPhotoProduct())},
                                  {pvt_calendar, offered(boot && boot->HasCalendar())},
                                  {pvt_book, offered(boot && boot->HasBook())},
                                  {pvt_all, pvm_loading}});
    fLoadAttempts = 0;
    IThreadTaskPtr task = main->WebSvcAddCall([this, main]() {
        // On the worker the load goes through the queue's facade; main serves only when there is
        // none.
        IMainFrame* facade = TThreadTaskWebSvcQueue::Current();
        productInfoLoadAsync(facade ? facade : main);
    });
    std::lock_guard<std::mutex> lock(fTaskLock);
    fProdTask = task;
}

IThreadTaskPtr TShopInfo::productInfoTask() const
{
    std::lock_guard<std::mutex> lock(fTaskLock);
    return fProdTask;
}

void TShopInfo::productInfoLoadCancel()
{
    IThreadTaskPtr task;
    {
        // The task is taken out under the lock but cancelled after its release, so that a thread
        // calling productInfoTask is not held up by the cancel.
        std::lock_guard<std::mutex> lock(fTaskLock);
        task = std::move(fProdTask);
        fProdTask.reset();
    }
    if (!task)
        return;
    try {
        task->CancelAsk(true);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TShopInfo.productInfoLoadCancel"), &e);
    }
}

void TShopInfo::SetLoadRetryFirstDelayMs(int ms)
{
    retryFirstDelayMs = ms;
}

// The pause doubles with each attempt, counted from 1: with the first delay of 500 ms it is 500,
// 1000, 2000 and so on. The shift stops at 6, which limits the pause to 32000 ms from the seventh
// attempt on.
void TShopInfo::retryDelay(int attempt)
{
    // A growing pause, cut in slices so that a cancel ends it at once.
    int remaining = retryFirstDelayMs.load() << std::min(attempt - 1, 6);
    while (remaining > 0) {
        TQueue::CheckCancel();
        const int slice = std::min(remaining, 100);
        QThread::msleep(static_cast<unsigned long>(slice));
        remaining -= slice;
    }
    TQueue::CheckCancel();
}

void TShopInfo::productInfoLoadAsync(IMainFrame* main)
{
    QDRconsumer2* boot = fConsumer.get();
    if (!boot)
        throw EappBase(QStringLiteral("TShopInfo.productInfoLoadAsync: no customer record"));
    // The photo-book part's file takes the longest to read: it is read on a
    // thread of its own while the parts before it are put in place, and is
    // installed at its turn. Leaving this function waits for that read.
    std::future<std::unique_ptr<TShopProdBookInfo>> bookRead;
    if (boot->HasBook())
        bookRead = std::async(std::launch::async, [path = main->Config()->GetShopInfoProdBookPath(),
                                                   stamp = fTSprodBookInfo]() {
            // Path and stamp were copied into the lambda, so this thread touches neither the root
            // nor main while the worker uses them.
            return TShopProdBookInfo::TryLoadFile(path, stamp);
        });
    try {
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(1)"));
        // Has to come first: the parts below call Common(), which throws ETaskNotReady until this
        // one is installed.
        CommonLoadForce(main);
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(2)"));
        if (boot->HasPrint()) {
            TQueue::CheckCancel();
            ProdPrintLoadForce(main);
            TQueue::CheckCancel();
            try {
                // The front-print pictures are an extra. Apart from a cancel, an error here is
                // traced and the load goes on.
                loadFrontPrint(main);
            } catch (const ECancel&) {
                throw;
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TShopInfo.productInfoLoadAsync / loadFrontPrint"), &e);
            }
        }
        bool scrapNeeded = false;
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(3)"));
        if (boot->HasBook()) {
            TQueue::CheckCancel();
            // get() may be called once only, and it throws here whatever the reading thread threw.
            // As this happens inside readCache, a damaged book file is set aside and fetched again
            // like that of the other parts.
            prodBookLoad(main, scrapNeeded, [&]() { return bookRead.get(); });
        }
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(4)"));
        if (boot->HasCard() || boot->HasPhotoProduct() || boot->HasCalendar()) {
            TQueue::CheckCancel();
            ProdTplLoadForce(main, scrapNeeded);
        }
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(5)"));
        // By now the parts are installed and usable, so pictures that cannot be fetched are only
        // traced; offline they are not asked for.
        if (main->IsOnline()) {
            try {
                loadVisualsDatas(main);
                if (scrapNeeded)
                    loadScrapDatas(main);
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TShopInfo.productInfoLoadAsync / load visuals"), &e);
            }
        }
        main->MemCheckAll(QStringLiteral("TShopInfo.productInfoLoadAsync(6)"));
        main->setProductVisibility(pvt_all, pvm_visible);
        // Set last: from now on productInfoLoad refuses a second load for as long as the task is
        // held.
        fProdLoaded = true;
    } catch (const ETaskRetry& e) {
        // The count is a member because each retry is a new run of this function. If LoadRetryMax
        // were 3, the fourth ETaskRetry would end the load. Parts saved by an earlier run are then
        // read from their files, not fetched again.
        const int attempt = ++fLoadAttempts;
        if (attempt <= LoadRetryMax) {
            retryDelay(attempt);
            throw;
        }
        errorTrace(QStringLiteral("TShopInfo.productInfoLoadAsync: not loaded after %d tries"), {attempt}, &e);
        main->setProductVisibility(pvt_all, pvm_error);
        throw EUser(QStringLiteral("The shop's catalogue could not be loaded. Please try again later, or work "
                                   "offline."));
    }
}

bool TShopInfo::hasProducts() const
{
    // The slots are read directly because the getters throw while a part is missing; here a part
    // not yet loaded simply counts as having no products.
    if (fProdPrint && fProdPrint->hasPrints())
        return true;
    if (fProdBook && fProdBook->hasBooks())
        return true;
    return fProdTpl && fProdTpl->hasProducts();
}

TShopCommonInfo* TShopInfo::Common() const
{
    // Callers never get a null pointer: before the part is installed they get ETaskNotReady, and
    // the same holds for the three getters below.
    if (!fCommon)
        throw ETaskNotReady(QStringLiteral("Common shop info not ready"));
    return fCommon.get();
}

TShopProdPrintInfo* TShopInfo::ProdPrint() const
{
    if (!fProdPrint)
        throw ETaskNotReady(QStringLiteral("Prints shop info not ready"));
    return fProdPrint.get();
}

TShopProdTplInfo* TShopInfo::ProdTpl() const
{
    if (!fProdTpl)
        throw ETaskNotReady(QStringLiteral("Cards/calendar/photo products shop info not ready"));
    return fProdTpl.get();
}

TShopProdBookInfo* TShopInfo::ProdBook() const
{
    if (!fProdBook)
        throw ETaskNotReady(QStringLiteral("Books shop info not ready"));
    return fProdBook.get();
}

// ---------------------------------------------------------------- front print

void TShopInfo::loadFrontPrint(IMainFrame* main)
{
    TConfigInfo* settings = main->Config();
    const QString paths[3] = {settings->CalcFrontPrintImgWithDate(), settings->CalcFrontPrintImgWithDateTime(),
                              settings->CalcFrontPrintImgWithoutDate()};
    if (!main->GetWebSvcFrontPrintActivated()) {
        debugTrace(QStringLiteral("Front print: not activated - delete images if exists"));
        for (const QString& path : paths)
            shopcache::deleteShopFile(QStringLiteral("loadFrontPrint"), path);
        return;
    }
    // One missing file is enough to download all three again. Files already there are kept as they
    // are, without comparing them with the shop's pictures.
    if (QFileInfo::exists(paths[0]) && QFileInfo::exists(paths[1]) && QFileInfo::exists(paths[2]))
        return;
    try {
        debugTrace(QStringLiteral("Front print: downloading images"));
        std::unique_ptr<FrontPrintDateTime2> pictures =
            main->GetWebSvcVXT()->GetPhotographerFrontPrint(main->GetWebSvcAsker(), fConsumer->PhotographeId());
        if (!pictures)
            throw EappBase(QStringLiteral("no front-print pictures"));
        const Vignette2* images[3] = {pictures->ImgWithDate(), pictures->ImgWithDateTime(), pictures->ImgWithoutDate()};
        // A picture absent from the answer is passed on as empty bytes, not skipped.
        for (int i = 0; i < 3; ++i)
            shopcache::writeBytes(images[i] ? images[i]->Image() : QByteArray(), paths[i]);
        debugTrace(QStringLiteral("Front print: download completed"));
        // Raised only after the third write, so that observers do not read a half-renewed set.
        main->EventObservedRaise(moe_frontPrint);
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TShopInfo.loadFrontPrint"), &e);
    }
}

// ---------------------------------------------------------------- pixel sizes

QSizeF TShopInfo::BitmapSizeMmToPixel(IMainFrame* main, int channelId, QSizeF sizeMm, double* dpiUsed,
                                      bool gpuLimit) const
{
    TShopCommonInfo* common = Common();
    // Without a photographer record the resolution is 0 and both pixel sizes become 0, which leads
    // to the minimum-size branch below.
    double dpi = common->Photographer() ? common->Photographer()->ResolutionDpi() : 0;
    const float mmW = float(sizeMm.width());
    const float mmH = float(sizeMm.height());
    // An inch has 25.4 mm: at 300 dpi, 100 x 150 mm gives about 1181 x 1772 pixels.
    float pxW = float(mmW * dpi / 25.4);
    float pxH = float(mmH * dpi / 25.4);
    if (channelId != 0) {
        Channel2* channel = common->ChannelList()->byId(channelId);
        // TauxReduction is a percentage that scales pixels and resolution alike: 50 turns 1181 x
        // 1772 at 300 dpi into about 591 x 886 at 150 dpi.
        const double factor = channel->TauxReduction() / 100.0;
        pxW = float(pxW * factor);
        pxH = float(pxH * factor);
        dpi = std::nearbyint(dpi * factor);
    }
    double dpiOut = dpi;
    // The minimum applies only when both sides are under 50 pixels; a long narrow strip such as 20
    // x 400 is left alone.
    if (pxW < 50 && pxH < 50) {
        const float oldW = pxW;
        pxW = 50;
        pxH = 50;
        TImageTools::AspectRatioSizeCoerceMinF(pxW, pxH, mmW, mmH);
        // The resolution follows the enlargement: 2 mm at 300 dpi is 23.6 pixels, and a width
        // raised to 50 means 635 dpi. The test avoids a division by zero when the size was 0.
        dpiOut = oldW > 0 ? std::nearbyint(dpi * pxW / oldW) : dpi;
    } else if (gpuLimit) {
        const float limit = float(main->MaxBitmapSizeSupported());
        // One side over the limit is enough, and both are then fitted to the millimetre
        // proportions.
        if (pxW > limit || pxH > limit) {
            const float oldW = pxW;
            pxW = limit;
            pxH = limit;
            TImageTools::AspectRatioSizeCoerceF(pxW, pxH, mmW, mmH);
            // The resolution drops with the width: from 8000 to 4096 pixels, 300 dpi becomes
            // 153.6, rounded to 154. It starts from the value already reduced for the channel.
            dpiOut = std::nearbyint(dpi * pxW / oldW);
        }
    }
    if (dpiUsed)
        *dpiUsed = dpiOut;
    return QSizeF(pxW, pxH);
}
