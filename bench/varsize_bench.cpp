// The variable-size picture list with many pictures: feeding the tree, one
// complete layout (in its 1000-step slices), and one paint pass of the
// visible part after a scroll (controls attached, moved and given back).
// Appending one picture to 10,000, 50,000 and 100,000 pictures (flat: only
// the new picture is sized and placed). A plain QListView in icon mode with
// the same 50,000 entries is the reference for the paint pass and the peak
// memory.
// Goals: a paint pass well under 16 ms and under 1 GB for 50,000 pictures;
// within 1.2 times the QListView's paint pass and peak memory.
// The peak memory is the process's: run one benchmark per process to read it.
//
//   build/bench/varsize_bench [--benchmark_filter=...]

#include "widgets/styled/KDguiVarSizeExtCtrl.h"
#include "widgets/styled/KDguiVarSizeListViewExtBase.h"
#include "widgets/styled/StyledControl.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The placeholder picture both lists draw: one grey pixmap of the picture
// area's size, built once, drawn unscaled (as the picture list draws the
// bitmap the cache built at the size it shows).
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
        box.resize(1280, 800);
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

void BM_VarSizeFeed(benchmark::State& state)
{
    for (auto _ : state) {
        TBenchBox list;
        feed(*list.view, int(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peakMiB"] = peakRssMiB();
}
BENCHMARK(BM_VarSizeFeed)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VarSizeLayout(benchmark::State& state)
{
    TBenchBox list;
    feed(*list.view, int(state.range(0)));
    int ticks = 0;
    for (auto _ : state) {
        list.view->requestResize();
        ticks = list.view->layoutAll();
    }
    state.counters["ticks"] = ticks;
    state.counters["msPerTick"] = benchmark::Counter(double(ticks) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert) ;
    state.counters["peakMiB"] = peakRssMiB();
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
    std::uniform_int_distribution<int> position(0, bar->maximum());
    for (auto _ : state) {
        bar->setValue(position(random));
        list.view->repaint();
        QCoreApplication::sendPostedEvents();
    }
    state.counters["controls"] = list.view->ControlsCreated();
    // Pictures shown at the last position, to compare with the QListView's.
    const QRect visible = list.view->visibleLocalRect().toAlignedRect();
    int shown = 0;
    QSize picture;
    for (auto* control : list.view->findChildren<TKDguiVarSizeListViewExtCtrlItem*>()) {
        if (control->isVisible() && !control->IsParked() && control->geometry().intersects(visible)) {
            ++shown;
            if (auto* content = control->findPart<TStyledPaintPart>(QStringLiteral("content")))
                picture = content->size();
        }
    }
    state.counters["shown"] = shown;
    state.counters["pictureW"] = picture.width();
    state.counters["peakMiB"] = peakRssMiB();
}
BENCHMARK(BM_VarSizePaintVisible)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: a plain QListView in icon mode, one entry per picture with
// its name and the same shared grey picture at the size the variable-size
// list shows its pictures, in a viewport of the same size (no frame, the
// vertical scroll bar always shown). Both passes are measured with the
// events they leave behind served, as the event loop would after a scroll.
void BM_QListViewIconPaintVisible(benchmark::State& state)
{
    constexpr int pictureSide = 188; // a 200 x 224 cell less its margins and name bar
    const QIcon icon(placeholder(QSize(pictureSide, pictureSide)));
    QStandardItemModel model;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        model.appendRow(new QStandardItem(icon, QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setResizeMode(QListView::Adjust);
    view.setIconSize(QSize(pictureSide, pictureSide));
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, std::max(0, bar->maximum()));
    for (auto _ : state) {
        bar->setValue(position(random));
        view.viewport()->repaint();
        QCoreApplication::sendPostedEvents();
    }
    int shown = 0;
    for (int row = 0; row < count; ++row)
        if (view.visualRect(model.index(row, 0)).intersects(view.viewport()->rect()))
            ++shown;
    state.counters["shown"] = shown;
    state.counters["pictureW"] = pictureSide;
    state.counters["peakMiB"] = peakRssMiB();
}
BENCHMARK(BM_QListViewIconPaintVisible)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", peakRssMiB());
    return 0;
}
