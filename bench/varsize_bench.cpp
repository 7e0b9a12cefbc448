// The variable-size picture list with many pictures: feeding the tree, one
// complete layout (slices on the view's timer, each as long as its time
// budget), appending one picture to 10,000, 50,000 and 100,000 pictures (flat:
// only the new picture is sized and placed), and one paint pass of the
// visible part after a scroll to a random place (controls attached, moved
// and given back, the events the pass leaves served).
//
// The reference is a plain QListView in icon mode measured in the same run,
// on the same terms:
// - the same viewport: a 1280 x 800 box without frame, the vertical scroll
//   bar always shown, so both lists paint a 1265 x 800 area;
// - the same drawing per picture: one shared grey pixmap of 188 x 188 (the
//   picture area of a 200 x 224 cell) drawn unscaled, and the file name
//   under it (the picture list with file names shown; like the picture
//   controls, no quantity badge for pictures without a quantity);
// - the same number of pictures (the picture list has them in days of 170,
//   each day with its header; the counters say how many pictures each list
//   showed at the last position);
// - the same process for the paint passes, one after the other; the peak
//   memory of each list is taken in a process of its own, started by this
//   run, less the peak of the same process showing an empty box.
// The summary at the end gives the ratios (medians when repeated).
// Goals: an append flat within 2x from 10,000 to 100,000 pictures; the paint
// pass and the peak memory at 50,000 pictures within 1.2x of the QListView.
//
//   build/bench/varsize_bench [--benchmark_filter=...] [--benchmark_repetitions=N]
//       [--benchmark_enable_random_interleaving=true]
// (on a loaded machine the passes in turn give the steadiest ratio; random
// interleaving spreads the repetitions of the other benchmarks over the run)

#include "widgets/styled/KDguiVarSizeExtCtrl.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"
#include "widgets/styled/StyledControl.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int boxWidth = 1280;
constexpr int boxHeight = 800;
constexpr int pictureSide = 188; // a 200 x 224 cell less its margins and name bar
constexpr int memoryPictures = 50000;
constexpr int memoryPaintPasses = 50;

// The peak resident size of this process's memory (VmHWM: unlike
// ru_maxrss, it does not carry the parent's peak across exec).
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Figures kept for the summary, per name, one per repetition.
std::map<std::string, std::vector<double>>& figures()
{
    static std::map<std::string, std::vector<double>> kept;
    return kept;
}

void keep(const std::string& name, double value)
{
    figures()[name].push_back(value);
}

double median(const std::string& name)
{
    auto it = figures().find(name);
    if (it == figures().end() || it->second.empty())
        return std::nan("");
    std::vector<double> values = it->second;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The placeholder picture both lists draw, built once, drawn unscaled (as the
// picture list draws the bitmap the cache built at the size it shows).
const QPixmap& placeholder(const QSize& size)
{
    static QPixmap pixmap;
    if (pixmap.size() != size) {
        pixmap = QPixmap(size);
        pixmap.fill(Qt::gray);
    }
    return pixmap;
}

class TBenchCtrl : public TKDguiVarSizeListViewExtCtrlItem {
public:
    TBenchCtrl()
    {
        SetStyleLookup(QStringLiteral("designSelImgUsed"));
        if (auto* content = findPart<TStyledPaintPart>(QStringLiteral("content")))
            content->SetPaintHandler([](QPainter& painter, const QRectF& rect) {
                painter.drawPixmap(rect.topLeft(), placeholder(rect.size().toSize()));
            });
        // As the picture controls: no badge for a picture without a quantity.
        if (auto* qty = findPart<QFrame>(QStringLiteral("qtybar")))
            qty->hide();
    }
};

class TBenchFolderCtrl : public TKDguiVarSizeListViewExtCtrlFolder {
public:
    TBenchFolderCtrl() { SetStyleLookup(QStringLiteral("designSelFolderExpanded")); }
};

class TBenchList : public TKDguiVarSizeListViewExtBase {
public:
    TBenchList() : TKDguiVarSizeListViewExtBase(nullptr) {}
    ~TBenchList() override { detachRoot(); }

    QSizeF onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem&) override
    {
        const QSizeF box = ctx.ItemSizeMax();
        return QSizeF(box.width(), box.height() + 24);
    }
    QSizeF onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder, bool expanded) override
    {
        if (&folder == Root().get())
            return QSizeF(-1, 0);
        return expanded ? QSizeF(-1, 40) : ctx.ItemSizeMax();
    }
    QSizeF onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override
    {
        return QSizeF(-1, 0);
    }
    void onFolderApplySizeStart(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&) override {}
    // Ticks of the view's timer until the layout is complete.
    int layoutAll()
    {
        int ticks = 0;
        do {
            onTimer();
            ++ticks;
        } while (LayoutInProgress() || LayoutWanted());
        return ticks;
    }

protected:
    TKDguiVarSizeListViewExtCtrlItem* onCreateItemControl(TKDguiVarSizeExtItem&) override { return new TBenchCtrl; }
    TKDguiVarSizeListViewExtCtrlFolder* onCreateFolderControl(TKDguiVarSizeExtFolder&) override
    {
        return new TBenchFolderCtrl;
    }
};

struct TBenchBox {
    QScrollArea box;
    TBenchList* view = new TBenchList;
    TBenchBox()
    {
        box.setFrameShape(QFrame::NoFrame);
        view->attachToScrollArea(&box);
        box.resize(boxWidth, boxHeight);
        box.show();
        QCoreApplication::processEvents();
    }
};

// count pictures, in days of 170 (about 300 days for 50,000).
void feed(TBenchList& view, int count)
{
    view.feedStart();
    for (int i = 0; i < count; ++i) {
        IKDguiVarSizeItemPtr item =
            view.itemByPath(QStringLiteral("/day%1/IMG_%2.jpg").arg(i / 170, 3, 10, QLatin1Char('0')).arg(i, 6, 10,
                                                                                                          QLatin1Char('0')),
                            vf_createIfNot);
        item->InitializationEnd();
    }
    for (const IKDguiVarSizeItemBasePtr& day : view.Root()->Enum())
        day->asFolder()->SetExpanded(true);
    view.feedEnd();
}

// The reference list: one entry per picture with its name and the shared
// grey picture, in icon mode, in a viewport of the same size.
struct TReferenceList {
    QStandardItemModel model;
    QListView view;
    explicit TReferenceList(int count)
    {
        const QIcon icon(placeholder(QSize(pictureSide, pictureSide)));
        for (int i = 0; i < count; ++i)
            model.appendRow(new QStandardItem(icon, QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
        view.setViewMode(QListView::IconMode);
        view.setResizeMode(QListView::Adjust);
        view.setIconSize(QSize(pictureSide, pictureSide));
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setModel(&model);
        view.resize(boxWidth, boxHeight);
        view.show();
        QCoreApplication::processEvents();
    }
};

// One paint pass after a scroll to a random place, with the events the pass
// leaves served, as the event loop would.
template <class TPaint>
void paintAt(QScrollBar* bar, std::mt19937& random, TPaint paint)
{
    std::uniform_int_distribution<int> position(0, std::max(0, bar->maximum()));
    bar->setValue(position(random));
    paint();
    QCoreApplication::sendPostedEvents();
}

// Pictures of the varsize list shown at the current position.
int shownPictures(TBenchList& view)
{
    const QRect visible = view.visibleLocalRect().toAlignedRect();
    int shown = 0;
    for (auto* control : view.findChildren<TKDguiVarSizeListViewExtCtrlItem*>())
        if (control->isVisible() && !control->IsParked() && control->geometry().intersects(visible))
            ++shown;
    return shown;
}

void BM_VarSizeFeed(benchmark::State& state)
{
    for (auto _ : state) {
        TBenchBox list;
        feed(*list.view, int(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VarSizeFeed)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A complete layout of every picture (as after a change of the width): the
// ticks it takes against the fewest its slice budget allows.
void BM_VarSizeLayout(benchmark::State& state)
{
    TBenchBox list;
    feed(*list.view, int(state.range(0)));
    list.view->layoutAll();
    int ticks = 0;
    for (auto _ : state) {
        list.view->requestResize();
        ticks = list.view->layoutAll();
    }
    state.counters["ticks"] = ticks;
    state.counters["budgetMs"] = TKDguiVarResizeCalcCtx::SliceBudgetMs();
    state.counters["msPerTick"] = benchmark::Counter(double(ticks) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VarSizeLayout)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VarSizeAppendOne(benchmark::State& state)
{
    TBenchBox list;
    feed(*list.view, int(state.range(0)));
    list.view->layoutAll();
    int next = int(state.range(0));
    int ticks = 0;
    for (auto _ : state) {
        // The newest day takes the new pictures, 170 a day as in the feed,
        // so the cost does not depend on how many iterations ran.
        const int day = 9000 + (next - int(state.range(0))) / 170;
        IKDguiVarSizeItemPtr item = list.view->itemByPath(
            QStringLiteral("/day%1/IMG_%2.jpg").arg(day).arg(next, 6, 10, QLatin1Char('0')), vf_createIfNot);
        ++next;
        if (item->GetParent() && !item->GetParent()->GetExpanded())
            item->GetParent()->SetExpanded(true);
        item->InitializationEnd();
        ticks += list.view->layoutAll();
    }
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}
BENCHMARK(BM_VarSizeAppendOne)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VarSizePaintVisible(benchmark::State& state)
{
    TBenchBox list;
    feed(*list.view, int(state.range(0)));
    list.view->layoutAll();
    QScrollBar* bar = list.box.verticalScrollBar();
    std::mt19937 random(7);
    for (auto _ : state)
        paintAt(bar, random, [&] { list.view->repaint(); });
    state.counters["controls"] = list.view->ControlsCreated();
    state.counters["shown"] = shownPictures(*list.view);
    if (auto* content = list.view->findChild<TStyledPaintPart*>(QStringLiteral("content")))
        state.counters["pictureW"] = content->width();
}
BENCHMARK(BM_VarSizePaintVisible)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QListViewIconPaintVisible(benchmark::State& state)
{
    const int count = int(state.range(0));
    TReferenceList list(count);
    QScrollBar* bar = list.view.verticalScrollBar();
    std::mt19937 random(7);
    for (auto _ : state)
        paintAt(bar, random, [&] { list.view.viewport()->repaint(); });
    int shown = 0;
    for (int row = 0; row < count; ++row)
        if (list.view.visualRect(list.model.index(row, 0)).intersects(list.view.viewport()->rect()))
            ++shown;
    state.counters["shown"] = shown;
    state.counters["pictureW"] = pictureSide;
}
BENCHMARK(BM_QListViewIconPaintVisible)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both lists side by side, one pass of each in turn, each pass timed on its
// own: on a machine loaded by other work the two see the same load, and the
// medians of the passes give the ratio.
void BM_PaintSideBySide(benchmark::State& state)
{
    const int count = int(state.range(0));
    TBenchBox list;
    feed(*list.view, count);
    list.view->layoutAll();
    TReferenceList reference(count);
    std::mt19937 listRandom(7);
    std::mt19937 referenceRandom(7);
    std::vector<double> listMs;
    std::vector<double> referenceMs;
    QElapsedTimer clock;
    auto listPass = [&] {
        clock.start();
        paintAt(list.box.verticalScrollBar(), listRandom, [&] { list.view->repaint(); });
        listMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    };
    auto referencePass = [&] {
        clock.start();
        paintAt(reference.view.verticalScrollBar(), referenceRandom, [&] { reference.view.viewport()->repaint(); });
        referenceMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    };
    // Each list goes first every other time: neither pays for what the other left.
    bool listFirst = true;
    for (auto _ : state) {
        if (listFirst) {
            listPass();
            referencePass();
        } else {
            referencePass();
            listPass();
        }
        listFirst = !listFirst;
    }
    auto middle = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    const double listMedian = middle(listMs);
    const double referenceMedian = middle(referenceMs);
    state.counters["listMs"] = listMedian;
    state.counters["qlistviewMs"] = referenceMedian;
    state.counters["ratio"] = referenceMedian > 0 ? listMedian / referenceMedian : 0;
}
BENCHMARK(BM_PaintSideBySide)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The memory probe, run in a process of its own: the list of memoryPictures
// pictures built, laid out, shown and painted at memoryPaintPasses places;
// prints the process's peak resident size.
int runMemoryProbe(const char* kind)
{
    int probeArgc = 1;
    char probeName[] = "varsize_bench";
    char* probeArgv[] = {probeName, nullptr};
    QApplication app(probeArgc, probeArgv);
    std::mt19937 random(7);
    if (std::strcmp(kind, "varsize") == 0) {
        TBenchBox list;
        feed(*list.view, memoryPictures);
        list.view->layoutAll();
        for (int i = 0; i < memoryPaintPasses; ++i)
            paintAt(list.box.verticalScrollBar(), random, [&] { list.view->repaint(); });
        std::printf("peakKiB=%ld\n", peakResidentKiB());
        return 0;
    }
    if (std::strcmp(kind, "qlistview") == 0) {
        TReferenceList list(memoryPictures);
        for (int i = 0; i < memoryPaintPasses; ++i)
            paintAt(list.view.verticalScrollBar(), random, [&] { list.view.viewport()->repaint(); });
        std::printf("peakKiB=%ld\n", peakResidentKiB());
        return 0;
    }
    // The baseline: the same box, empty.
    QScrollArea box;
    box.setFrameShape(QFrame::NoFrame);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setWidget(new QWidget);
    box.setWidgetResizable(true);
    box.resize(boxWidth, boxHeight);
    box.show();
    QCoreApplication::processEvents();
    box.viewport()->repaint();
    std::printf("peakKiB=%ld\n", peakResidentKiB());
    return 0;
}

double probePeakMiB(const QString& kind)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-probe=") + kind});
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
        return std::nan("");
    const QByteArray out = probe.readAllStandardOutput();
    const int at = out.indexOf("peakKiB=");
    if (at < 0)
        return std::nan("");
    return out.mid(at + 8).trimmed().toDouble() / 1024.0;
}

void BM_PeakMemory(benchmark::State& state, const char* kind)
{
    double peak = 0;
    double empty = 0;
    for (auto _ : state) {
        peak = probePeakMiB(QLatin1String(kind));
        empty = probePeakMiB(QStringLiteral("empty"));
    }
    state.counters["peakMiB"] = peak;
    state.counters["emptyMiB"] = empty;
    state.counters["listMiB"] = peak - empty;
    state.counters["bytesPerPicture"] = (peak - empty) * 1024 * 1024 / memoryPictures;
}
BENCHMARK_CAPTURE(BM_PeakMemory, varsize, "varsize")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, qlistview, "qlistview")->Iterations(1)->Unit(benchmark::kMillisecond);

// The console output, keeping each run's figures for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    TSummaryReporter() : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Each repetition's figures, or only the medians when the
            // repetitions are reported as aggregates.
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            keep(name, run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters)
                keep(name + "/" + counter, value);
        }
    }
};

void printSummary()
{
    std::printf("\nSummary (medians of the repetitions):\n");
    const double a10 = median("BM_VarSizeAppendOne/10000") * 1000;
    const double a50 = median("BM_VarSizeAppendOne/50000") * 1000;
    const double a100 = median("BM_VarSizeAppendOne/100000") * 1000;
    if (!std::isnan(a10) && !std::isnan(a100)) {
        const double low = std::min({a10, a50, a100});
        const double high = std::max({a10, a50, a100});
        std::printf("  append one picture: %.1f / %.1f / %.1f us at 10k / 50k / 100k, highest / lowest %.2f (goal <= 2)\n",
                    a10, a50, a100, high / low);
    }
    const double layoutMs = median("BM_VarSizeLayout/50000");
    const double layoutTicks = median("BM_VarSizeLayout/50000/ticks");
    if (!std::isnan(layoutMs))
        std::printf("  complete layout of 50,000: %.1f ms in %.0f ticks of a %d ms slice budget\n", layoutMs, layoutTicks,
                    TKDguiVarResizeCalcCtx::SliceBudgetMs());
    const double paintList = median("BM_VarSizePaintVisible/50000");
    const double paintReference = median("BM_QListViewIconPaintVisible/50000");
    if (!std::isnan(paintList) && !std::isnan(paintReference))
        std::printf("  paint pass at 50,000, one list after the other: %.2f ms against QListView %.2f ms, ratio %.2f\n",
                    paintList, paintReference, paintList / paintReference);
    const double sideList = median("BM_PaintSideBySide/50000/listMs");
    const double sideReference = median("BM_PaintSideBySide/50000/qlistviewMs");
    if (!std::isnan(sideList) && !std::isnan(sideReference))
        std::printf("  paint pass at 50,000, passes in turn: %.2f ms against QListView %.2f ms, ratio %.2f (goal <= 1.2)\n",
                    sideList, sideReference, sideList / sideReference);
    const double memoryList = median("BM_PeakMemory/varsize/listMiB");
    const double memoryReference = median("BM_PeakMemory/qlistview/listMiB");
    if (!std::isnan(memoryList) && !std::isnan(memoryReference))
        std::printf("  peak memory of the list at 50,000: %.1f MiB against QListView %.1f MiB, ratio %.2f (goal <= 1.2)\n",
                    memoryList, memoryReference, memoryList / memoryReference);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--memory-probe=", 15) == 0)
            return runMemoryProbe(argv[i] + 15);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary();
    return 0;
}
