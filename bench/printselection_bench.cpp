// The print selection list with a card's worth of pictures: feeding 5,000
// pictures grouped by day, then "Print All" on them, which gives each one
// print of the current product. Each order change runs what the main window
// runs for its screens (empty products cleaned, the prints counted again),
// so a change per picture would cost the square of the count; the counter
// "orderChanges" shows how many a whole "Print All" makes.

#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/images/OrderImageBase.h"
#include "order/products/TirageProduct.h"
#include "steps/select/KDguiVarSizeListViewPrintImgSel.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QScrollArea>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// A picture with no file behind it: its date and size are fixed answers and its bitmap is a flat
// colour, so the timings hold no disk reading or JPEG decoding.
class TBenchPicture : public TOrderImageBase {
public:
    // Index 42 gives card:/DCIM/IMG_00042.JPG, so each picture of a stage has its own identifier.
    TBenchPicture(int index, const QDateTime& date) : fId(QStringLiteral("card:/DCIM/IMG_%1.JPG").arg(index, 5, 10, QLatin1Char('0'))), fDate(date) {}
    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return fDate; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage& bmp, int w, int h, TOrderBitmapMode) override
    {
        // A QImage with a zero side would be null, so each side is at least one pixel.
        bmp = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        bmp.fill(Qt::darkCyan);
    }
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return true; }
    QSizeF GetImageSize() override { return QSizeF(4000, 3000); }
    bool GetIsImageValid() override { return true; }

private:
    QString fId;
    QDateTime fDate;
};

// Counts the order changes and does the work of each one. fOrder must be set before the first
// change, because orderChanged uses it unchecked.
class TBenchMain : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    int changes = 0;
    void orderChanged() override
    {
        ++changes;
        fOrder->SetDirty();
        fOrder->ProductsClean();
        // The count is passed to DoNotOptimize so that the compiler keeps this work although
        // nobody reads the result.
        if (auto data = WorkflowDataPrint(this))
            benchmark::DoNotOptimize(data->ImageSelectedCount());
    }
};

// An order with one 10 x 15 print product, current, and a list of count pictures.
struct TStage {
    explicit TStage(int count)
    {
        main = std::make_unique<TBenchMain>(dir.path());
        main->fWorkflowType = TWorkflowPrint;
        order = std::make_unique<TPrintOrder>(main.get());
        main->fOrder = order.get();
        auto* format = new Tirage2;
        format->SetId(101);
        format->SetLargeur(10);
        format->SetLongueur(15);
        format->SetNomSimple(QStringLiteral("10 x 15"));
        main->fPrintProducts.Add(format);
        product = order->TirageProductAdd(format, 1);
        WorkflowDataPrint(main.get())->setCurrentPrintProduct(product);
        const QDateTime start(QDate(2026, 6, 1), QTime(9, 0));
        // One picture every 1700 seconds makes about 51 a day. The first day starts at 9:00 and
        // gets 32 (31 x 1700 s is still before midnight), and 5,000 pictures spread over about 99
        // days, so the grouping by day has many groups to make.
        for (int i = 0; i < count; ++i)
            pictures.push_back(std::make_unique<TBenchPicture>(i, start.addSecs(qint64(i) * 1700)));
        scroll.resize(1200, 800);
        // This shared_ptr has no owner behind it: it points at main but never deletes it. The
        // stage's unique_ptr stays the only owner, so the list must be gone before main is.
        list = new TKDguiVarSizeListViewPrintImgSel(std::shared_ptr<IMainFrame>(std::shared_ptr<IMainFrame>(), main.get()),
                                                    nullptr);
        list->attachToScrollArea(&scroll);
    }
    ~TStage()
    {
        // The list was fed raw pointers to the pictures, so it is deleted while they, the order
        // and main still exist.
        delete list;
        // The order frees the pictures it took.
        for (TOrderImageBase* img : order->usedImagesList())
            for (auto& kept : pictures)
                if (kept.get() == img)
                    (void)kept.release();
        // Comes after the loop, which reads the order's list and gives up the stage's hold on each
        // picture found there. Without that release these pictures would be freed twice; those not
        // in the order are freed with the vector.
        order.reset();
        main->fOrder = nullptr;
    }
    // Start, reset with the grouping, one call per picture, then end. The list gets plain pointers
    // and the stage keeps the pictures alive.
    void feed()
    {
        list->ImageFeedStart();
        list->ImageFeedReset(TPhotoSourceGroupBy::psgb_date);
        for (auto& img : pictures)
            list->ImageFeed(nullptr, img.get());
        list->ImageFeedEnd();
    }

    // Members are destroyed in reverse order, so the folder outlives the frame that was given its
    // path.
    QTemporaryDir dir;
    std::unique_ptr<TBenchMain> main;
    std::unique_ptr<TPrintOrder> order;
    TTirageProduct* product = nullptr;
    std::vector<std::unique_ptr<TOrderImageBase>> pictures;
    QScrollArea scroll;
    TKDguiVarSizeListViewPrintImgSel* list = nullptr;
};

void BM_PrintListFeed(benchmark::State& state)
{
    const int count = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        // A new stage for each pass, so every feed starts from an empty list. Building and
        // destroying it stay outside the measured time.
        TStage stage(count);
        const auto t0 = std::chrono::steady_clock::now();
        stage.feed();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        benchmark::DoNotOptimize(stage.list->PictureFolders().size());
    }
    // Mean milliseconds per thousand pictures: 10 passes of 5,000 pictures taking 2 s in all give
    // 2000 / 10 / 5 = 40.
    state.counters["msPer1000"] = seconds * 1000 / double(state.iterations()) / (count / 1000.0);
}
// UseManualTime makes the report use the values given to SetIterationTime instead of the whole
// loop body.
BENCHMARK(BM_PrintListFeed)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PrintAll(benchmark::State& state)
{
    const int count = int(state.range(0));
    int changes = 0;
    int prints = 0;
    for (auto _ : state) {
        TStage stage(count);
        stage.feed();
        // Forgets any change made while building and feeding, so the counter holds those of
        // printSelectAll alone.
        stage.main->changes = 0;
        const auto t0 = std::chrono::steady_clock::now();
        stage.list->printSelectAll(stage.product);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // Read after the clock has stopped and before the stage is destroyed; the counters show
        // the last pass.
        changes = stage.main->changes;
        prints = WorkflowDataPrint(stage.main.get())->ImageSelectedCount();
    }
    state.counters["orderChanges"] = changes;
    state.counters["prints"] = prints;
}
BENCHMARK(BM_PrintAll)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same prints added picture by picture, each with its own order change
// (what taps on every picture would do): the cost the batch saves.
void BM_PrintEachNotified(benchmark::State& state)
{
    const int count = int(state.range(0));
    int changes = 0;
    for (auto _ : state) {
        TStage stage(count);
        stage.feed();
        stage.main->changes = 0;
        // The folders are copied into a local vector before the clock starts, so the loop walks a
        // fixed set while the order changes.
        const std::vector<TKDguiVarSizePrintFolder*> folders = stage.list->PictureFolders();
        const auto t0 = std::chrono::steady_clock::now();
        for (TKDguiVarSizePrintFolder* folder : folders)
            folder->MainItem()->printSelect(stage.product);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        changes = stage.main->changes;
    }
    state.counters["orderChanges"] = changes;
}
// The same counts as BM_PrintAll, so the two can be compared line by line. Five times the pictures
// costs about 25 times as much where each change recounts all prints so far.
BENCHMARK(BM_PrintEachNotified)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when it is constructed. It also
    // replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Done before the benchmarks run, since each stage asks for the print workflow data and uses
    // it unchecked.
    StepsWorkflowDataRegister();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
