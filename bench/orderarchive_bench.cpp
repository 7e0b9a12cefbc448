// Order archives: save and load of an order of 500 photographs (1600x1200
// JPEG files, as a phone's reduced copies), with the peak of temporary disk
// space each uses (the copies, the archive being written beside its target,
// the unpack folder and the folder unpacked beside it), sampled at every
// progress change and reported as counters.
#include "checkout/archive/PrintOrderZipper.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/products/TirageProduct.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Pictures = 500;

// Drops every orderLoad call, so the frame goes on pointing at the order that TBenchOrder built
// and owns.
class TBenchFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    void orderLoad(const QString&) override {}
};

// Adds up file lengths, not the disk blocks they take, through all subfolders and with hidden
// files. A folder that does not exist gives 0, so callers need not check for it first.
qint64 bytesBelow(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

struct TBenchOrder {
    TBenchOrder()
    {
        auto* lab = new Tirage2;
        lab->SetId(11);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        // The same number as the channel added below.
        lab->SetChannel(3);
        main.fPrintProducts.Add(lab);
        auto* channel = new Channel2;
        channel->SetNumero(3);
        main.fChannels.Add(channel);
        main.fConsumerBoot->SetId(1);
        order = std::make_unique<TPrintOrder>(&main);
        main.fOrder = order.get();
        const QString pics = QDir(dir.path()).filePath(QStringLiteral("pics"));
        QDir().mkpath(pics);
        // A photograph-like picture: gradients with noise, so that the JPEG
        // has the size of a real one.
        QImage img(1600, 1200, QImage::Format_RGB32);
        // The fixed seed gives the same noise, and so the same picture, on every run.
        QRandomGenerator rng(42);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // The mask wraps values past 255 instead of clamping them: at the right edge red can
            // reach 1599 / 7 + 39 = 267, which becomes 11.
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x / 7 + rng.bounded(40)) & 0xFF, (y / 5 + rng.bounded(40)) & 0xFF, ((x + y) / 9) & 0xFF);
        }
        TTirageProduct* product = order->TirageProductAdd(lab, 1);
        for (int i = 0; i < Pictures; ++i) {
            const QString path = QDir(pics).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            // The first ten must be written before the rest, which copy them: picture 437 is a
            // copy of IMG_0007.jpg. Each of the ten overwrites one more pixel of the shared image,
            // so the changes add up.
            if (i < 10) {
                img.setPixel(i, 0, qRgb(i, i, i));
                img.save(path, "JPG", 90);
            } else {
                // The same bytes as one of the first ten: the archive packs them all.
                QFile::copy(QDir(pics).filePath(QStringLiteral("IMG_%1.jpg").arg(i % 10, 4, 10, QLatin1Char('0'))), path);
            }
            // The path is part of the identifier, so copies with equal bytes still count as
            // separate pictures.
            product->ImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
        }
        picturesBytes = bytesBelow(pics);
        archive = QDir(dir.path()).filePath(QStringLiteral("out/order.qdz"));
        QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("out")));
    }
    // The order was built on main, so it goes first, while main is still alive. The frame's plain
    // pointer is then cleared so that main's own destructor does not find a freed order.
    ~TBenchOrder()
    {
        order.reset();
        main.fOrder = nullptr;
    }

    // Temporary space in use now (the archive itself once written excluded).
    qint64 tempBytes()
    {
        const QString out = QDir(dir.path()).filePath(QStringLiteral("out"));
        qint64 total = bytesBelow(main.fConfig.CalcTempPath()) + bytesBelow(main.fConfig.CalcZipperPath())
                       + bytesBelow(main.fConfig.CalcZipperPath() + QStringLiteral(".new"));
        // Looks only at files directly in the output folder. The finished archive is recognised by
        // comparing path strings, which works because both are built from dir.path().
        QDirIterator it(out, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            if (it.filePath() != archive)
                total += it.fileInfo().size();
        }
        return total;
    }

    // Declared before main, whose initializer uses its path, and therefore destroyed after main
    // and the order.
    QTemporaryDir dir;
    TBenchFrame main{dir.path()};
    std::unique_ptr<TPrintOrder> order;
    QString archive;
    qint64 picturesBytes = 0;
};

// Built at the first call, which comes before the timed loop, and then shared by both benchmarks.
TBenchOrder& benchOrder()
{
    static TBenchOrder order;
    return order;
}

void BM_SaveOrderArchive500(benchmark::State& state)
{
    TBenchOrder& b = benchOrder();
    qint64 peak = 0;
    for (auto _ : state) {
        // The callback walks the folders inside the timed loop, so the sampling is part of the
        // reported time. A peak between two progress changes is not seen.
        TPrintOrderZipper::saveOrder(&b.main, b.archive, [&](TPrintOrderZipper&) { peak = std::max(peak, b.tempBytes()); });
    }
    state.counters["pictures_MB"] = double(b.picturesBytes) / 1e6;
    state.counters["archive_MB"] = double(QFileInfo(b.archive).size()) / 1e6;
    state.counters["peak_temp_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_SaveOrderArchive500)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadOrderArchive500(benchmark::State& state)
{
    TBenchOrder& b = benchOrder();
    // Lets the load run alone under a benchmark filter; this save is not timed.
    if (!QFileInfo::exists(b.archive))
        TPrintOrderZipper::saveOrder(&b.main, b.archive, {});
    qint64 peak = 0;
    for (auto _ : state) {
        TPrintOrderZipper::loadOrder(&b.main, b.archive, [&](TPrintOrderZipper&) { peak = std::max(peak, b.tempBytes()); });
    }
    // One more sample for what remains on disk after the last load has returned.
    peak = std::max(peak, b.tempBytes());
    state.counters["peak_temp_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_LoadOrderArchive500)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
