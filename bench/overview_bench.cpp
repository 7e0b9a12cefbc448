// A page dropped on the overview strip of a 100-page photo book of 400
// pictures (the demo shop's square book, built by the photo-book builder),
// as the customer does it: the drag starts, the page is held over a double
// page and dropped on its right half (the two pages swap), the drag ends,
// then the GUI queue runs the strip's refill. Reports the drop (the swap in
// the order, renumbering, the order change) and the refill (the strip's 51
// double pages found again by key and laid out) apart, in milliseconds.
// Then the strip scrolled from its first double page to its last and back in
// steps of 60 pixels, each step painted: the time per step, the controls made
// (the reserve hands the controls of the pages that leave to those that
// come) and the most held at once.
//
// Usage: overview_bench (starts the demo shop itself; QT_QPA_PLATFORM=offscreen).
#include "StagedBench.h"
#include "OverviewTestSupport.h"

#include "design/overview/OverviewAlbum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class TStripStage : public OverviewTest {
public:
    void TestBody() override {}
    bool start()
    {
        SetUpTestSuite();
        SetUp();
        if (HasFatalFailure())
            return false;
        // 100 pages besides the covers, at most 100.
        bookOf100 = book(104, 400, 100);
        if (!bookOf100)
            return false;
        steps->onOrderChanged = [this]() {
            order->SetDirty();
            order->ProductsClean();
            benchmark::DoNotOptimize(order->totalPrice());
        };
        window = std::make_unique<QWidget>();
        window->resize(1280, 700);
        auto* box = new QScrollArea(window.get());
        box->setGeometry(window->rect());
        box->setWidgetResizable(true);
        list = new TQDRguiOverviewAlbumList(nullptr, steps.get());
        list->setScrollBox(box, false);
        box->setWidget(list);
        window->show();
        list->UpdateControlList();
        QCoreApplication::processEvents();
        return true;
    }
    void stop()
    {
        window.reset();
        TearDown();
        TearDownTestSuite();
    }
    TQDRguiOverviewBaseItem* item(const QString& key)
    {
        for (TQDRguiOverviewBaseItem* i : list->Items())
            if (i->Key() == key)
                return i;
        return nullptr;
    }
    void runGuiQueue() { runQueue(*nav->guiQueue); }
    TAlbumProduct* bookOf100 = nullptr;
    std::unique_ptr<QWidget> window;
    TQDRguiOverviewAlbumList* list = nullptr;
};

TStripStage* gStage = nullptr;

void BM_DropAndRefill(benchmark::State& state)
{
    TStripStage& stage = *gStage;
    TQDRguiOverviewBaseItem* source = stage.item(QStringLiteral("0005"));
    TQDRguiOverviewBaseItem* target = stage.item(QStringLiteral("0007"));
    if (!source || !target || !source->Control()) {
        state.SkipWithError("no double pages 4-5 and 6-7 in view");
        return;
    }
    qint64 dropNs = 0;
    qint64 refillNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const QRect r = stage.list->itemRect(target);
        const QPointF over(r.left() + r.width() * 0.75, r.center().y());
        timer.start();
        stage.list->setItemInDrag(source->Control());
        const bool accepted = stage.list->dragOverAt(over);
        stage.list->dragDropAt(over);
        stage.list->setItemInDrag(nullptr);
        dropNs += timer.nsecsElapsed();
        timer.start();
        stage.runGuiQueue();
        refillNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(accepted);
    }
    const double n = double(state.iterations());
    state.counters["dropMs"] = benchmark::Counter(dropNs / n / 1e6);
    state.counters["refillMs"] = benchmark::Counter(refillNs / n / 1e6);
    state.counters["pages"] = benchmark::Counter(stage.bookOf100->GetPagesList()->Count());
    state.counters["items"] = benchmark::Counter(double(stage.list->Items().size()));
}
BENCHMARK(BM_DropAndRefill)->Unit(benchmark::kMillisecond)->Iterations(200);

// The refill's repaint: one pass of the event loop after the refill.
void BM_RefillAndRepaint(benchmark::State& state)
{
    TStripStage& stage = *gStage;
    for (auto _ : state) {
        stage.list->UpdateControlList();
        stage.list->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RefillAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(100);

// Scrolling the strip end to end and back, each step painted.
void BM_ScrollEndToEnd(benchmark::State& state)
{
    TStripStage& stage = *gStage;
    QScrollBar* bar = stage.list->ScrollBox()->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    qint64 stepNs = 0;
    qint64 steps = 0;
    int most = stage.list->ControlsAttached();
    const int createdBefore = stage.list->ControlsCreated();
    QElapsedTimer timer;
    for (auto _ : state) {
        const int max = bar->maximum();
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k <= max / 60 + 1; ++k) {
                const int v = pass == 0 ? k * 60 : max - k * 60;
                timer.start();
                bar->setValue(v);
                stage.list->repaint();
                QCoreApplication::processEvents();
                stepNs += timer.nsecsElapsed();
                ++steps;
                most = std::max(most, stage.list->ControlsAttached());
            }
        }
    }
    state.counters["stepMs"] = benchmark::Counter(stepNs / double(std::max<qint64>(1, steps)) / 1e6);
    state.counters["steps"] = benchmark::Counter(double(steps));
    state.counters["controlsMade"] = benchmark::Counter(stage.list->ControlsCreated());
    state.counters["madeWhileScrolling"] = benchmark::Counter(stage.list->ControlsCreated() - createdBefore);
    state.counters["controlsMostHeld"] = benchmark::Counter(most);
    state.counters["items"] = benchmark::Counter(double(stage.list->Items().size()));
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runStagedBenchmarks(argc, argv, gStage, "cannot build the photo book from the demo shop");
}
