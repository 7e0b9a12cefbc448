// Thumbnails of 1,000 camera pictures through the bitmap cache, as a gallery
// scrolled page by page asks for them: each picture is asked once at
// 160 x 160 with a task queue and an observer; four worker queues decode the
// JPEGs at a reduced scale; the cache keeps its limits (thumbnails of earlier
// pages, built and no longer held, are dropped first). Reported: pictures
// per second, the process's peak memory (ru_maxrss) and the largest number
// of entries the cache held.
//
// The 1,000 JPEGs (1024 x 768, each a little different) are written once
// into a temporary folder when the benchmark starts.

#include "foundation/core/AppException.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/images/ImageSource.h"
#include "service/tasks/ThreadTaskQueue.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int PictureCount = 1000;
constexpr int PictureWidth = 1024;
constexpr int PictureHeight = 768;
constexpr int ThumbSize = 160;
constexpr int QueueCount = 4;
constexpr int PageSize = 40;

QTemporaryDir* gDir = nullptr;
std::vector<QString> gPaths;

// A photograph-like picture: gradients, fine detail and a few shapes that
// move with the index, so that no two files are the same.
void makePictures()
{
    QImage base(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x) {
            line[x] = qRgb((x * 255 / PictureWidth + (x * 7 + y * 13) % 23) & 0xff,
                           (y * 255 / PictureHeight + ((x * 5) ^ (y * 3)) % 19) & 0xff,
                           ((x + y) * 255 / (PictureWidth + PictureHeight) + (x / 9 + y / 7) % 29) & 0xff);
        }
    }
    for (int i = 0; i < PictureCount; ++i) {
        QImage img = base.copy();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 4; ++k) {
            p.setBrush(QColor::fromHsv((i * 37 + k * 90) % 360, 160, 220));
            p.drawEllipse(QPointF((i * 97 + k * 211) % PictureWidth, (i * 57 + k * 137) % PictureHeight), 60 + k * 9,
                          40 + k * 7);
        }
        p.end();
        const QString path = gDir->filePath(QStringLiteral("picture%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QImageWriter writer(path, "jpg");
        writer.setQuality(90);
        if (!writer.write(img))
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        gPaths.push_back(path);
    }
}

// A picture file as the picture sources give it: decoded at a reduced scale
// that covers the asked box, then fitted into it.
class TJpegSource : public TImageSource {
public:
    explicit TJpegSource(QString path) : fPath(std::move(path)) {}

    QSizeF GetImageSize() override { return QSizeF(PictureWidth, PictureHeight); }
    QSizeF ImageSizeForMax(int, int, TOrderBitmapMode) override { return {}; }
    void onAsyncBitmapBuild(IMainFrame*, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>&) override
    {
        QImageReader reader(fPath);
        const QSize full = reader.size();
        const QSize fitted = full.scaled(bitmapWidthMax, bitmapHeightMax, Qt::KeepAspectRatio);
        reader.setScaledSize(fitted);
        bitmapSurface = reader.read();
        if (bitmapSurface.isNull())
            throw EappBase(QStringLiteral("cannot read ") + fPath);
    }
    QString DebugLabel() override { return fPath; }
    const QMetaObject* onSerializerSetParent(QObject*) override { return nullptr; }

private:
    QString fPath;
};

class TCountingNotif : public IOrderBitmapNotif {
public:
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&) override
    {
        std::scoped_lock locker(fLock);
        ++fCount;
        fDone.notify_all();
    }
    void WaitFor(int count)
    {
        std::unique_lock locker(fLock);
        fDone.wait(locker, [&]() { return fCount >= count; });
    }
    void Reset()
    {
        std::scoped_lock locker(fLock);
        fCount = 0;
    }

private:
    std::mutex fLock;
    std::condition_variable fDone;
    int fCount = 0;
};

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

TBitmapTaskServices queueServices()
{
    TBitmapTaskServices services;
    services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
    services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
    services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
    return services;
}

void BM_ThumbnailsThroughCache(benchmark::State& state)
{
    TFakeMainFrame main;
    std::vector<std::unique_ptr<TThreadTaskQueue>> queues;
    for (int q = 0; q < QueueCount; ++q) {
        queues.push_back(std::make_unique<TThreadTaskQueue>(QCoreApplication::instance(), &main,
                                                            QStringLiteral("Bitmap Queue %1").arg(q)));
    }
    auto notif = std::make_shared<TCountingNotif>();
    int maxItems = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<TOrderBitmapCache>(&main, queueServices());
        std::vector<std::unique_ptr<TJpegSource>> sources;
        for (const QString& path : gPaths)
            sources.push_back(std::make_unique<TJpegSource>(path));
        notif->Reset();
        state.ResumeTiming();

        // A gallery scrolled page by page: each page's thumbnails are asked
        // together, and the next page comes once they are shown.
        for (int first = 0; first < PictureCount; first += PageSize) {
            const int last = std::min(first + PageSize, PictureCount);
            for (int i = first; i < last; ++i) {
                const IOrderBitmapPtr bmp = cache->Access(sources[i].get(), ThumbSize, ThumbSize, obm_sizeMax);
                if (bmp->IsBitmapLoaded(queues[i % QueueCount].get(), notif, false))
                    notif->OnOrderBitmapLoaded(bmp);
            }
            notif->WaitFor(last);
            maxItems = std::max(maxItems, cache->GetItemCount());
        }

        state.PauseTiming();
        sources.clear();
        cache.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PictureCount);
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["max_entries"] = maxItems;
}
BENCHMARK(BM_ThumbnailsThroughCache)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Asking again for thumbnails that are in the cache: the hit path alone.
void BM_ThumbnailHits(benchmark::State& state)
{
    TFakeMainFrame main;
    TOrderBitmapCache cache(&main, queueServices());
    std::vector<std::unique_ptr<TJpegSource>> sources;
    for (int i = 0; i < 150; ++i)
        sources.push_back(std::make_unique<TJpegSource>(gPaths[i]));
    for (auto& src : sources)
        cache.Access(src.get(), ThumbSize, ThumbSize, obm_sizeMax)->IsBitmapLoaded(nullptr, nullptr, true);
    std::size_t i = 0;
    for (auto _ : state) {
        const IOrderBitmapPtr bmp = cache.Access(sources[i++ % sources.size()].get(), ThumbSize, ThumbSize, obm_sizeMax);
        benchmark::DoNotOptimize(bmp->IsBitmapLoaded());
    }
    state.SetItemsProcessed(state.iterations());
    cache.ClearAll();
    sources.clear();
}
BENCHMARK(BM_ThumbnailHits);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    const auto start = std::chrono::steady_clock::now();
    makePictures();
    std::printf("%d JPEGs of %dx%d written in %.1f s\n", PictureCount, PictureWidth, PictureHeight,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", peakRssMiB());
    gDir = nullptr;
    return 0;
}
