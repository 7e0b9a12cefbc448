// Dragging a frame across a page of a 100-page photo book holding 400
// pictures (the demo shop's square book, built by the photo-book builder):
// one mouse move per iteration, then one pass of the event loop, in which the
// canvas repaints and makes its order change. The order change does what the
// main window does for it: marks the order, cleans the products and prices
// the whole order. Reports the time per move and the order changes made.
//
// Usage: canvas_bench (starts the demo shop itself; QT_QPA_PLATFORM=offscreen).
#include "StagedBench.h"
#include "OverviewTestSupport.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/canvas/QDRguiCustomizedPageNotif.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/AlbumProduct.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Stands in for the owner of the canvas: it hands out the stage's main frame and no bitmap task
// queue, and lets selection, edit and scroll events pass without effect. The time measured is then
// the canvas's own work and the order change, not that of a surrounding window.
class TBenchNotif : public IQDRguiCustomizedPageNotif {
public:
    explicit TBenchNotif(IMainFrame* main) : fMain(main) {}
    // Borrowed from the stage, not owned.
    IMainFrame* fMain;
    int pageInvalidated = 0;
    IMainFrame* mainFrame() override { return fMain; }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return nullptr; }
    void OnFrameSelectedChanged(TCustomizedFrame*) override {}
    void OnFrameSelectedDeleted() override {}
    void replaceFrameSelectedByMemo() override {}
    void SaveTextChanges(TCustomizedFrame*) override {}
    void OnPageInvalidated(TCustomizedPageBase*) override { ++pageInvalidated; }
    void effectFramingCorrect() override {}
    void imageEffectsChanged() override {}
    void imageZoomChanged() override {}
    void popupEditFrameSelected(TQDRguiCustomizedPage*, TCustomizedFrame*) override {}
    void PageScrollLock(TQDRguiCustomizedPage*) override {}
    void PageScrollUnlock(TQDRguiCustomizedPage*) override {}
    void OnSwapFrameSelectedChanged(TQDRguiCustomizedPage*, bool) override {}
};

// The demo shop's catalogue and a 100-page book of 400 pictures.
class TBookStage : public OverviewTest {
public:
    // The test framework declares this pure virtual, so it needs a body before the class can be
    // created. It stays empty because start() and stop() call the fixture's hooks directly and no
    // test is run.
    void TestBody() override {}
    bool start()
    {
        // The hooks run in the framework's own order, suite first. A fatal assertion only returns
        // from the function it is in, so whether the set-up worked has to be asked through
        // HasFatalFailure().
        SetUpTestSuite();
        SetUp();
        if (HasFatalFailure())
            return false;
        // 100 pages besides the covers, at most 100.
        bookOf100 = book(104, 400, 100);
        if (!bookOf100)
            return false;
        // Set only once the book exists, so changes reported while it is being built are not
        // counted. The timer covers marking, cleaning and pricing together; DoNotOptimize keeps
        // the unused price from being optimised away.
        steps->onOrderChanged = [this]() {
            QElapsedTimer timer;
            timer.start();
            ++orderChanges;
            order->SetDirty();
            order->ProductsClean();
            benchmark::DoNotOptimize(order->totalPrice());
            orderChangeNs += timer.nsecsElapsed();
        };
        return true;
    }
    // Undoes start() in the opposite order: the fixture first, then what the whole suite shares.
    void stop()
    {
        TearDown();
        TearDownTestSuite();
    }
    IMainFrame* main() const { return steps.get(); }
    // Null until start() has built the book. The benchmarks use it without a check, so they may
    // run only after start() has returned true.
    TAlbumProduct* bookOf100 = nullptr;
    // This count and the time below only grow, over all benchmarks of the run. A benchmark
    // therefore notes the value before its loop and reports the difference.
    int orderChanges = 0;
    qint64 orderChangeNs = 0;
};

// Still null when main() hands it to the runner; the benchmarks dereference it without a check.
TBookStage* gStage = nullptr;

void sendMove(QWidget* widget, const QPointF& pos)
{
    // A move is caused by no button, hence NoButton, but the held-buttons argument says
    // LeftButton, and that is what makes it a drag. sendEvent delivers at once, past the event
    // queue, so moves are not merged on the way, and the event can live on the stack.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Picks a frame, presses on its centre, drags it in the timed loop and releases it. Window, canvas
// and press are set up before the loop and stay out of the time.
void BM_DragFrameAcrossPage(benchmark::State& state)
{
    TBookStage& stage = *gStage;
    TCustomizedPageBase* page = nullptr;
    TCustomizedFrame* frame = nullptr;
    const TCustomizedPageArcList pages = stage.bookOf100->GetPagesList();
    // Starts in the middle of the book: with 104 pages in the list, at index 52. The break below
    // leaves only the inner loop; the test of frame in this condition ends the outer one.
    for (int i = pages->Count() / 2; i < pages->Count() && !frame; ++i)
        for (TCustomizedFrame* f : pages->GetItem(i)->GetFrames())
            if (f->isMoveableAndResizable() && f->GetImage()) {
                page = pages->GetItem(i);
                frame = f;
                break;
            }
    if (!frame) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed before frame is used.
        state.SkipWithError("no movable frame in the book");
        return;
    }
    // Declared before the window so that it is destroyed after it: the canvas, a child of the
    // window, holds a pointer to this object until the window deletes it.
    TBenchNotif notif(stage.main());
    QWidget window;
    window.resize(1280, 800);
    auto* canvas = new TQDRguiCustomizedPage(&window);
    canvas->setGeometry(0, 0, 1280, 800);
    canvas->setNotif(&notif);
    canvas->MagnetTargetCreate();
    canvas->setCurrentPage(page);
    window.show();
    // Handles the events of showing the window here, so that they do not fall into the first
    // measured move.
    QCoreApplication::processEvents();

    // The frame's rectangle is in millimetres of the page, mouse events are in pixels of the
    // widget. The centre is converted so that the press lands on the chosen frame.
    const QPointF start = canvas->PointMmToPointPx(frame->RectInMm().center());
    QMouseEvent press(QEvent::MouseButtonPress, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    // Read after the press, so an order change made while the press is handled does not count as
    // one of the moves.
    const int changesBefore = stage.orderChanges;
    const qint64 nsBefore = stage.orderChangeNs;
    const QRectF area = canvas->PageRectInPx();
    int step = 0;
    // The fmod term makes x a triangle wave. On a page 600 pixels wide, step 0 gives 600 (right
    // edge), step 100 gives 300, step 200 gives 0 (left edge) and step 300 gives 300 again, on the
    // way back.
    for (auto _ : state) {
        // Back and forth across the page, 3 pixels a move.
        const double x = area.left() + std::abs(std::fmod(step * 3.0, 2 * area.width()) - area.width());
        // The height runs from 20 pixels above the start to 19 below it, then jumps back up, so
        // successive moves differ in both directions.
        sendMove(canvas, QPointF(x, start.y() + (step % 40) - 20));
        QCoreApplication::processEvents();
        ++step;
    }
    // Ends the drag while the canvas still exists. For a release the button is named as the cause
    // but is no longer among those held.
    QMouseEvent release(QEvent::MouseButtonRelease, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &release);
    const int changes = stage.orderChanges - changesBefore;
    state.counters["orderChanged"] = benchmark::Counter(changes);
    // Guards against dividing by zero when no move was made, as the next counter does when the
    // order never changed.
    state.counters["orderChangedPerMove"] = benchmark::Counter(step > 0 ? double(changes) / step : 0);
    // Wall time of one order change (repricing the whole order).
    state.counters["orderChangeMs"] =
        benchmark::Counter(changes > 0 ? double(stage.orderChangeNs - nsBefore) / changes / 1e6 : 0);
    state.counters["pages"] = benchmark::Counter(pages->Count());
    state.counters["pictures"] = benchmark::Counter(stage.bookOf100->ImgsAvailableList()->Count());
}
// The fixed count makes each run drag the same path: 300 moves of 3 pixels, 900 pixels in all.
BENCHMARK(BM_DragFrameAcrossPage)->Unit(benchmark::kMillisecond)->Iterations(300);

// Ten moves delivered in one pass of the event loop, as under load: one
// order change for all of them.
void BM_TenMovesInOnePass(benchmark::State& state)
{
    TBookStage& stage = *gStage;
    TCustomizedPageBase* page = nullptr;
    TCustomizedFrame* frame = nullptr;
    const TCustomizedPageArcList pages = stage.bookOf100->GetPagesList();
    // Searches from index 2 instead of the middle. The book is shared with the benchmark above,
    // which has already moved a frame in it.
    for (int i = 2; i < pages->Count() && !frame; ++i)
        for (TCustomizedFrame* f : pages->GetItem(i)->GetFrames())
            if (f->isMoveableAndResizable() && f->GetImage()) {
                page = pages->GetItem(i);
                frame = f;
                break;
            }
    if (!frame) {
        state.SkipWithError("no movable frame in the book");
        return;
    }
    TBenchNotif notif(stage.main());
    QWidget window;
    window.resize(1280, 800);
    auto* canvas = new TQDRguiCustomizedPage(&window);
    canvas->setGeometry(0, 0, 1280, 800);
    canvas->setNotif(&notif);
    canvas->setCurrentPage(page);
    window.show();
    QCoreApplication::processEvents();
    const QPointF start = canvas->PointMmToPointPx(frame->RectInMm().center());
    QMouseEvent press(QEvent::MouseButtonPress, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    const int changesBefore = stage.orderChanges;
    int passes = 0;
    for (auto _ : state) {
        // All ten moves are sent before the event loop gets a turn. They go from 0 to 18 pixels
        // off the start, to the right in even passes and to the left in odd ones, so the frame
        // never drifts away.
        for (int i = 0; i < 10; ++i)
            sendMove(canvas, start + QPointF((passes % 2 ? -1 : 1) * i * 2.0, 0));
        QCoreApplication::processEvents();
        ++passes;
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, canvas->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &release);
    // One change is taken off before dividing: 101 changes over 100 passes are reported as 1.0.
    state.counters["orderChangedPerPass"] = benchmark::Counter(passes > 0 ? double(stage.orderChanges - changesBefore - 1) / passes : 0);
}
BENCHMARK(BM_TenMovesInOnePass)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    return runStagedBenchmarks(argc, argv, gStage, "cannot build the photo book from the demo shop");
}
