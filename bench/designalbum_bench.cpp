// "Apply to the whole book" in the photo-book design step on a 100-page book
// of 400 pictures (the demo shop's square book, built by the photo-book
// builder), as the customer does it: a border thickness with "Apply on all
// pictures of the book" checked, and a background with "Apply to all pages"
// (the queued change run at once). Each order change does what the main
// window does (cleans the products and prices the order). Reports the time
// of one change in milliseconds and the pages and frames it reached.
//
// Usage: designalbum_bench (starts the demo shop itself; QT_QPA_PLATFORM=offscreen).
#include "StagedBench.h"
#include "OverviewTestSupport.h"

#include "design/album/CtrlDesignAlbum.h"
#include "order/albums/AlbumSize.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class TBookStage : public OverviewTest {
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
        album->setAskedPageNum(10);
        tab = std::make_unique<QWidget>();
        tab->resize(1280, 760);
        tab->show();
        step = ctrlCreate<TCtrlDesignAlbum>(steps.get(), tab.get());
        step->OnOpen(steps.get());
        step->OnStepResize(tab.get());
        QCoreApplication::processEvents();
        for (TCustomizedFrame* frame : step->rightPage()->GetFrames())
            if (frame->isBorderEditable())
                step->setFrameSelected(frame);
        return step->getFrameSelected() != nullptr;
    }
    void stop()
    {
        step->OnClose();
        step.reset();
        tab.reset();
        TearDown();
        TearDownTestSuite();
    }
    void runGuiQueue() { runQueue(*nav->guiQueue); }
    TAlbumProduct* bookOf100 = nullptr;
    std::shared_ptr<TCtrlDesignAlbum> step;
};

TBookStage* gStage = nullptr;

void BM_BorderOnTheWholeBook(benchmark::State& state)
{
    TBookStage& stage = *gStage;
    stage.step->CheckBoxBorderAllInAlbum()->setChecked(true);
    int thickness = 5;
    for (auto _ : state) {
        thickness = thickness == 5 ? 10 : 5;
        stage.step->SpinBoxBorderThickness()->setValue(thickness);
        // The repaint the change asked for.
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = benchmark::Counter(stage.bookOf100->GetPagesList()->Count());
    state.counters["frames"] = benchmark::Counter(double(stage.step->borderTargets().size()));
    stage.step->CheckBoxBorderAllInAlbum()->setChecked(false);
}
BENCHMARK(BM_BorderOnTheWholeBook)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BackgroundOnEveryPage(benchmark::State& state)
{
    TBookStage& stage = *gStage;
    const std::vector<TBgAlbumData*> backgrounds = stage.step->getBgAlbumDataList();
    if (backgrounds.size() < 2) {
        state.SkipWithError("the book's range has fewer than two backgrounds");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        stage.step->onBgAlbumSelectedChanged(backgrounds[next++ % backgrounds.size()], [] { return true; });
        stage.runGuiQueue();
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = benchmark::Counter(stage.bookOf100->GetPagesList()->Count());
}
BENCHMARK(BM_BackgroundOnEveryPage)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return runStagedBenchmarks(argc, argv, gStage, "cannot build the photo book from the demo shop");
}
