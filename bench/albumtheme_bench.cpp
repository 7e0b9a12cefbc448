// The photo-book theme step's first complete paint with the demo shop's
// catalogue: the step opened on a 1280 x 800 window for each of the shop's
// books, every theme tile's preview book made (four pages dressed in the
// range, filled with 16 pictures) and its double page drawn from the bitmap
// cache, timed from the opening until every tile has drawn its pages; the
// cache is emptied before each run. Here the pages are drawn as they are
// asked (no picture source to build them on in the background), so the time
// is the whole work the picture queue does in the application. Reports the
// time, the tiles and the process's memory before and at its peak.
//
// Usage: albumtheme_bench (starts the demo shop itself; QT_QPA_PLATFORM=offscreen).
#include "StepsTestSupport.h"

#include "order/cache/OrderBitmapCache.h"
#include "order/products/AlbumProduct.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "steps/photobook/CtrlAlbumTheme.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double rssMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

class TThemeStage : public StepsCatalogTest {
public:
    void TestBody() override {}
    bool start()
    {
        SetUpTestSuite();
        SetUp();
        if (HasFatalFailure())
            return false;
        TBitmapTaskServices services;
        services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
        services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
        services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
        cache = std::make_shared<TOrderBitmapCache>(steps.get(), services);
        steps->SetBitmapCache(cache);
        previews = samplePictures(16);
        TWorkflowDataProductBase::PreviewImageProvider = [this](IMainFrame*, int& index,
                                                                std::shared_ptr<void>&) -> TOrderImageBase* {
            return index < int(previews.size()) ? previews[size_t(index++)] : nullptr;
        };
        album = WorkflowDataAlbum(steps.get());
        return album && album->getChoiceAlbumProductList().Count() > 0;
    }
    void stop()
    {
        TWorkflowDataProductBase::PreviewImageProvider = nullptr;
        steps->SetBitmapCache(nullptr);
        cache.reset();
        album.reset();
        TearDown();
        TearDownTestSuite();
    }
    IMainFrame* frame() const { return steps.get(); }
    TPrintOrder* printOrder() const { return order.get(); }
    std::shared_ptr<TOrderBitmapCache> cache;
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
    std::vector<TOrderImageBase*> previews;
};

TThemeStage* gStage = nullptr;

void BM_ThemeStepFirstCompletePaint(benchmark::State& state)
{
    TThemeStage& stage = *gStage;
    TChoiceAlbumProduct* chosen = stage.album->getChoiceAlbumProductList()[int(state.range(0))];
    TAlbumProduct* book = stage.printOrder()->AlbumProductAdd(chosen->fAlbum, 1);
    for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
        if (range.fIsDefault)
            book->SetBackgroundRange(range.fBackgroundRange);
    stage.album->setCurrentAlbumProduct(book);
    const double before = rssMiB();
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.cache->ClearAll();
        QWidget window;
        auto* tab = new QWidget(&window);
        window.resize(1280, 800);
        tab->resize(1280, 700);
        window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        auto step = ctrlCreate<TCtrlAlbumTheme>(stage.frame(), tab);
        step->OnOpen(stage.frame());
        step->OnStepResize(nullptr);
        auto complete = [&]() {
            for (TCtrlPagingTileChoiceButton* b : step->ButtonList())
                if (!static_cast<TBackgroundRangeButton*>(b)->PreviewComplete())
                    return false;
            return !step->ButtonList().empty();
        };
        for (int round = 0; round < 200 && !complete(); ++round) {
            window.repaint();
            QCoreApplication::processEvents();
        }
        if (!complete())
            state.SkipWithError("the theme tiles never drew their pages");
        tiles = int(step->ButtonList().size());

        state.PauseTiming();
        step->OnClose();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["themes"] = tiles;
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_rss_MiB"] = peakRssMiB();
    stage.album->setCurrentAlbumProduct(nullptr);
    stage.printOrder()->AlbumProductDel(book, false);
}
BENCHMARK(BM_ThemeStepFirstCompletePaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TThemeStage stage;
    if (!stage.start()) {
        std::fprintf(stderr, "cannot stage the demo shop's photo books\n");
        return 1;
    }
    gStage = &stage;
    benchmark::RunSpecifiedBenchmarks();
    gStage = nullptr;
    stage.stop();
    benchmark::Shutdown();
    return 0;
}
