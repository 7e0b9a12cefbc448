// Whole catalogue load of a large shop (the demo shop serving every print
// format and design template 400 times: about 2400 formats with their tiers
// and 2800 templates) on 127.0.0.1: from the service into an empty cache,
// and again from the cache files with unchanged stamps. Reports the time of
// each and the process's peak memory.
#include "service/tests/NetHttpDemoShop.cpp"

#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/soap/WebSvcAsker.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Handed to the demo shop as its --scale argument; 7 design templates, for instance, become 2800.
constexpr int Scale = 400;

double peakRssMiB()
{
    // Zeroed first, so a failed call reports 0. The value is the peak since the process started
    // and never falls, so a later benchmark's figure includes the earlier ones.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Keeps the event loop turning while it waits, so that work posted to the main thread can run. The
// condition is tested before the deadline, so one that already holds succeeds whatever the
// timeout.
bool waitFor(const std::function<bool()>& cond, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Remembers nothing: reading finds no entry, while writing and removing report success without
// doing anything. No login is carried over from one load to the next.
class TStore : public ICredentialStore {
public:
    Result Read(const QString&, QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&, QString&) override { return Result::Ok; }
    Result Remove(const QString&, QString&) override { return Result::Ok; }
};

// The fake main frame with the parts a catalogue load needs made real: a web service queue, an
// asker and the settings. The service root points at the demo shop.
class TBenchMainFrame : public TFakeMainFrame {
public:
    TBenchMainFrame(TConfig* settings, QString root) : fSettings(settings), fRoot(std::move(root))
    {
        // Needs the application object to exist already, and gives the queue a pointer to this
        // main frame.
        fQueue = std::make_unique<TThreadTaskWebSvcQueue>(qApp, this, QStringLiteral("WebSvc Queue"));
    }
    ~TBenchMainFrame() override
    {
        // The shop information goes first, then the queue, both while this object is still whole.
        // Left to the compiler, fAsker would be destroyed before fQueue, as members go in reverse
        // order of declaration.
        SetWebSvcShopInfo(nullptr, false);
        fQueue.reset();
    }
    TConfigInfo* Config() override { return fSettings; }
    Demandeur2* GetWebSvcAsker() override { return fAsker.get(); }
    // The same login as the one fAsker is created with.
    QString GetWebSvcAskerClearLogin() override { return QStringLiteral("claire.martin@example.org"); }
    bool IsOnline() override { return true; }
    bool isCalibrationEnabledForDevice() override { return true; }
    void WebSvcInit(const std::shared_ptr<IVXTLabService>& proxy) override { proxy->SetServiceRoot(fRoot); }
    IThreadTaskPtr WebSvcAddCall(const TThreadProc& proc) override { return fQueue->AddCall(proc); }

    std::unique_ptr<TThreadTaskWebSvcQueue> fQueue;

private:
    // Borrowed from the TCache of the benchmark, which has to outlive this main frame.
    TConfig* fSettings;
    QString fRoot;
    std::unique_ptr<Demandeur2> fAsker =
        TWebSvcAsker::Create(QStringLiteral("claire.martin@example.org"), QStringLiteral("demo1234"));
};

TDemoShopProcess* bigShop()
{
    // The first call starts the shop and later calls share it until the program ends. main() makes
    // that first call, so the start-up is in no measured time.
    static TDemoShopProcess shop(
        TDemoShopProcess::TOptions{false, {QStringLiteral("--scale"), QString::number(Scale)}});
    return &shop;
}

// The demo shop as the application's start-up meets it: its photo-book
// part carries two album pictures, nearly all of its 3.5 MB.
TDemoShopProcess* plainShop()
{
    // Started only when first asked for, which happens in a benchmark's set-up, before its loop.
    static TDemoShopProcess shop;
    return &shop;
}

// One connection and background load; true when every part was loaded.
bool connectAndLoad(TConfig* settings, int& formats, int& templates, TDemoShopProcess* shop = bigShop(),
                    std::shared_ptr<TShopInfo>* kept = nullptr)
{
    // A new main frame for each load: what one load can pass to the next lies in the settings and
    // their cache folder, not in this object.
    TBenchMainFrame main(settings, shop->BaseUrl());
    IThreadTaskPtr connect = main.fQueue->AddCall([&]() { TShopConnection::AsyncConnect(main.fQueue.get()); });
    // A finished task need not be a successful one, so after the wait the shop information itself
    // is checked.
    if (!waitFor([&]() { return connect->IsDone(); }, 120000))
        return false;
    std::shared_ptr<TShopInfo> root = main.GetWebSvcShopInfo();
    if (!root)
        return false;
    // Starts the background load of the product parts. Its task is asked for afterwards and waited
    // on for up to five minutes; productInfoLoaded() then tells whether the parts really arrived.
    root->productInfoLoad(&main);
    IThreadTaskPtr task = root->productInfoTask();
    if (!waitFor([&]() { return task->IsDone(); }, 300000) || !root->productInfoLoaded())
        return false;
    formats = root->ProdPrint()->PrintList()->Count();
    templates = root->ProdTpl()->TemplatesTervaloList()->Count();
    // The main frame lets go of its shop information when this function returns. A caller that
    // wants to go on using the catalogue needs this reference.
    if (kept)
        *kept = root;
    return true;
}

struct TCache {
    // Declared before the settings so that it is destroyed after them: the folder is still there
    // while the settings are being closed.
    QTemporaryDir dir;
    std::unique_ptr<TConfig> settings;
    TCache()
    {
        TConfigFolders folders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                               dir.filePath(QStringLiteral("cache/tmp"))};
        // mkpath also creates missing parents and succeeds if the folder already exists.
        QDir().mkpath(folders.persist);
        QDir().mkpath(folders.cache);
        settings = std::make_unique<TConfig>(QDir(folders.persist).filePath(QStringLiteral("Quindra.kdcfg")), folders,
                                             std::make_shared<TStore>());
    }
};

// Each iteration gets a new empty folder, so no cache file can shorten the load. Making and
// deleting the folder is kept out of the time.
void BM_CatalogLoadFromService(benchmark::State& state)
{
    int formats = 0;
    int templates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<TCache>();
        state.ResumeTiming();
        // The time covers connecting, loading and taking the main frame down again.
        if (!connectAndLoad(cache->settings.get(), formats, templates))
            state.SkipWithError("the catalogue did not load");
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
    state.counters["formats"] = formats;
    state.counters["templates"] = templates;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
// Wall time is used because the load runs on a queue and in the shop's process; the CPU time of
// this thread would miss most of it.
BENCHMARK(BM_CatalogLoadFromService)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CatalogLoadFromCache(benchmark::State& state)
{
    TCache cache;
    int formats = 0;
    int templates = 0;
    // This first load comes from the service and is not timed. It fills the cache files that the
    // loop below then finds, because the same TCache is used throughout.
    if (!connectAndLoad(cache.settings.get(), formats, templates)) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    qint64 bytes = 0;
    // A file that does not exist adds 0 to the sum.
    for (const char* name : {"ShopInfoCommon.kdinf", "ShopInfoPrint.kdinf", "ShopInfoTpl.kdinf", "ShopInfoBook.kdinf"})
        bytes += QFile(cache.dir.filePath(QStringLiteral("cache/") + name)).size();
    for (auto _ : state)
        if (!connectAndLoad(cache.settings.get(), formats, templates))
            state.SkipWithError("the catalogue did not load");
    state.counters["formats"] = formats;
    state.counters["templates"] = templates;
    state.counters["cache_KiB"] = double(bytes) / 1024.0;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_CatalogLoadFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One part of the demo shop's catalogue read from its cache file, as a start
// from the cache reads it: 0 common, 1 prints, 2 photo books, 3 templates.
void BM_DemoShopPartFromCacheFile(benchmark::State& state)
{
    TCache cache;
    int formats = 0;
    int templates = 0;
    std::shared_ptr<TShopInfo> root;
    // Fills the cache files from the plain shop and keeps the catalogue, because three of the four
    // parts need a value from it to be read again.
    if (!connectAndLoad(cache.settings.get(), formats, templates, plainShop(), &root)) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    TConfigInfo* settings = cache.settings.get();
    const int part = int(state.range(0));
    QString path;
    // Only the chosen part is read, with no connection in the loop. The path is remembered on the
    // way so that the file's size can be reported afterwards.
    for (auto _ : state) {
        bool loaded = false;
        switch (part) {
        case 0:
            loaded = TShopCommonInfo::TryLoadCreate(settings) != nullptr;
            path = settings->GetShopInfoCommonPath();
            break;
        case 1:
            loaded = TShopProdPrintInfo::TryLoadCreate(settings, root->TSprodPrintInfo()) != nullptr;
            path = settings->GetShopInfoProdPrintPath();
            break;
        case 2:
            loaded = TShopProdBookInfo::TryLoadCreate(settings, root->TSprodBookInfo()) != nullptr;
            path = settings->GetShopInfoProdBookPath();
            break;
        default:
            loaded = TShopProdTplInfo::TryLoadCreate(settings, root->TSprodTplInfo()) != nullptr;
            path = settings->GetShopInfoProdTplPath();
            break;
        }
        // A null result means the file was not accepted. Stopping here keeps the time of a failed
        // read from being reported as that of a load.
        if (!loaded) {
            state.SkipWithError("the part was not read from its cache file");
            return;
        }
    }
    state.counters["file_KiB"] = double(QFile(path).size()) / 1024.0;
}
// Runs once for each part from 0 to 3, each with its own set-up and at least one second of
// measuring.
BENCHMARK(BM_DemoShopPartFromCacheFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to be in place before the first connection, since the load talks to the shop through a
    // proxy.
    InstallWebSvcProxyFactory();
    // Starts the large shop before anything is measured, and ends with exit code 1 if it did not
    // come up, rather than letting each benchmark run into its timeout.
    if (!bigShop()->Error().isEmpty()) {
        std::fprintf(stderr, "demo shop: %s\n", qPrintable(bigShop()->Error()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The peak of the whole run, over all benchmarks that were selected.
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", peakRssMiB());
    return 0;
}
