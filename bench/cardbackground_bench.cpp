// The card background step's tiles with 100 designs: each tile makes its own
// preview card (the design's page with its frames filled with sample
// pictures) and draws it from the bitmap cache. Measures the first complete
// paint of all 100 tiles (from the tiles' creation until every tile has
// drawn its complete preview) and the process's peak memory before and
// after. The demo shop's designs of the 10 x 15 card format are repeated
// round-robin to make the 100 tiles, each with its own preview.
//
// Usage: cardbackground_bench (starts the demo shop itself; QT_QPA_PLATFORM=offscreen).
#include "StagedBench.h"
#include "StepsTestSupport.h"

#include "order/cache/OrderBitmapCache.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The process's peak resident memory (VmHWM), in kB.
long peakKb()
{
    // Returns -1 when the file cannot be opened or has no such line, so a missing figure cannot be
    // mistaken for a small one.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line "VmHWM:   123456 kB", mid(6) cuts the label, trimmed() the blanks around the
    // rest, and the first word left is 123456.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Keeps what the tiles need alive for the whole run: the bitmap cache, the card, the designs, the
// card format and the sample pictures.
class TBackgroundStage : public StepsCatalogTest {
public:
    // Only there because the test framework's base class requires it; start() and stop() do the
    // work.
    void TestBody() override {}
    bool start()
    {
        SetUpTestSuite();
        SetUp();
        if (HasFatalFailure())
            return false;
        // The bitmap cache the main window has.
        cache = std::make_shared<TOrderBitmapCache>(steps.get());
        // The stage keeps its own reference as well, so that stop() can still empty the cache
        // after taking it away from the main frame.
        steps->SetBitmapCache(cache);
        card = WorkflowDataCard(steps.get());
        card->setCardTheme(3);
        // Asks again until the call returns true, for 30 seconds at most. The result is not looked
        // at here; start() fails at its end if no design at all was found.
        testsupport::waitFor([&]() { return steps->LoadWebSvcTemplateTervaloInfo(3, 102, 152); }, 30000);
        testsupport::waitFor([&]() { return steps->LoadWebSvcTemplateTervaloInfo(7, 102, 152); }, 30000);
        // The theme has to be set before the list is read, since the designs are collected theme
        // by theme from the same card.
        for (int theme : {3, 7}) {
            card->setCardTheme(theme);
            for (TTemplateTervaloData* tpl : *card->getCardTemplateTervaloDataList())
                templates.push_back(tpl);
        }
        format = steps->GetWebSvcTemplateProducts()->findById(202);
        // Twelve pictures with hues 30 degrees apart, from 0 to 330, so each has its own colour.
        for (int i = 0; i < 12; ++i)
            shown.push_back(std::make_shared<TOrderImageFile>(
                QStringLiteral("demo:/b%1").arg(i), picture(QStringLiteral("b%1").arg(i), 600, 400, QColor::fromHsv(30 * i, 150, 200))));
        // Hands out the sample pictures in order. The caller keeps the index: at 0 it gets the
        // first picture and the index becomes 1; at 12 it gets null and the index stays.
        TWorkflowDataProductBase::PreviewImageProvider = [this](IMainFrame*, int& index,
                                                                std::shared_ptr<void>& keepAlive) -> TOrderImageBase* {
            if (index >= int(shown.size()))
                return nullptr;
            // Has to come before the next line, which moves the index on; otherwise keepAlive
            // would hold the following picture instead of the one returned.
            keepAlive = shown[size_t(index)];
            return shown[size_t(index++)].get();
        };
        return !templates.empty() && format != nullptr;
    }
    void stop()
    {
        // The provider is static and its lambda holds this stage, so it must be gone before the
        // stage is. The card and the cache are then released while the fixture still stands.
        TWorkflowDataProductBase::PreviewImageProvider = nullptr;
        card.reset();
        steps->SetBitmapCache(nullptr);
        cache->ClearAll();
        cache.reset();
        TearDown();
        TearDownTestSuite();
    }
    IMainFrame* main() { return steps.get(); }
    std::shared_ptr<TOrderBitmapCache> cache;
    std::shared_ptr<TWorkflowDataProductCardImpl> card;
    // Borrowed pointers, as is format below; the stage does not delete them.
    std::vector<TTemplateTervaloData*> templates;
    std::vector<std::shared_ptr<TOrderImageFile>> shown;
    Tirage2* format = nullptr;
};

TBackgroundStage* gStage = nullptr;

void BM_FirstCompletePaint100(benchmark::State& state)
{
    TBackgroundStage& stage = *gStage;
    // The kernel's figure is a high-water mark and never falls. The difference between before and
    // after therefore shows only growth beyond an earlier peak.
    const long peakBefore = peakKb();
    qint64 totalNs = 0;
    int passes = 0;
    for (auto _ : state) {
        // Times each pass separately, because the benchmark's own time also includes destroying
        // the window and its 100 tiles.
        QElapsedTimer timer;
        timer.start();
        QWidget window;
        window.resize(1280, 800);
        auto* grid = new QGridLayout(&window);
        std::vector<TCardBackgroundButton*> tiles;
        // With 14 designs, tile 14 would show design 0 again and tile 99 design 1. The grid has
        // ten columns, so tile 37 sits in row 3, column 7.
        for (int i = 0; i < 100; ++i) {
            auto* tile = new TCardBackgroundButton(stage.main(), stage.format,
                                                   stage.templates[size_t(i) % stage.templates.size()], &window);
            tile->setFixedSize(125, 110);
            grid->addWidget(tile, i / 10, i % 10);
            tiles.push_back(tile);
        }
        window.show();
        bool complete = false;
        // repaint() draws at once, and the event loop then gets a turn so that work finished
        // meanwhile can be taken in. The loop ends only when every tile reports a complete
        // preview.
        while (!complete) {
            window.repaint();
            QCoreApplication::processEvents();
            ++passes;
            complete = std::all_of(tiles.begin(), tiles.end(), [](TCardBackgroundButton* t) { return t->PreviewPainted(); });
            // Gives up after 60 seconds instead of looping forever. The counts printed tell tiles
            // that have no preview card from tiles that have one but have not drawn it completely.
            if (timer.elapsed() > 60000) {
                int painted = 0, previews = 0;
                for (TCardBackgroundButton* t : tiles) {
                    painted += t->PreviewPainted();
                    previews += t->CardPreview() != nullptr;
                }
                std::fprintf(stderr, "painted %d, previews %d of %zu\n", painted, previews, tiles.size());
                state.SkipWithError("the previews never completed");
                return;
            }
        }
        totalNs += timer.nsecsElapsed();
        // Called while the window still exists, since it is named by its address, and after the
        // time was taken, so it is not part of the paint figure.
        stage.main()->BitmapCacheCtrlDestroyed(&window);
    }
    const double n = double(state.iterations());
    // Average per iteration, turned from nanoseconds into milliseconds.
    state.counters["firstCompletePaintMs"] = benchmark::Counter(totalNs / n / 1e6);
    state.counters["paintPasses"] = benchmark::Counter(passes / n);
    state.counters["peakKbBefore"] = benchmark::Counter(double(peakBefore));
    state.counters["peakKbAfter"] = benchmark::Counter(double(peakKb()));
    state.counters["designs"] = benchmark::Counter(double(stage.templates.size()));
}
BENCHMARK(BM_FirstCompletePaint100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// The stage pointer is handed over still null, with the message for a stage that does not start.
int main(int argc, char** argv)
{
    return runStagedBenchmarks(argc, argv, gStage, "cannot load the demo shop's card designs");
}
