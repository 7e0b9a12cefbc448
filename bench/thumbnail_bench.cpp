// Thumbnails of a card of 1,000 camera pictures: 12-megapixel JPEGs (4000 x
// 3000), half of them carrying a 160 x 120 Exif thumbnail as cameras write
// it, with capture dates and orientations 1, 3, 6 and 8. Every picture is
// made into a thumbnail fitted to 150 x 150, upright, by the picture files of
// the picture sources (TOrderImageFile::LoadBitmap) on one thread per core.
// The same files are made into 150 x 150 thumbnails by vipsthumbnail, as
// many processes as cores, each single-threaded (VIPS_CONCURRENCY=1), in the
// same run; pictures per second of both and their ratio are reported, for
// all the pictures and for the half without an Exif thumbnail (decoded).
//
// The picture lists' own path: the 1,000 pictures are browsed through the
// picture data source as a customer choosing the card would, each picture fed
// to a picture list is asked of the process-wide bitmap cache at 150 x 150,
// the cache builds it on the data source's bitmap queue (one worker per core)
// from the picture file, and the list is told on the main thread. Pictures per
// second from the choice until every thumbnail has reached the list, beside
// vipsthumbnail on every core and beside the Exif thumbnails read by our own
// Exif reader on one thread per core (only the pictures that carry one),
// made into the same output: fitted into the same box by an area average
// (Qt's smooth scaling for the contenders, the list's own shrink that turns
// as it goes, within two levels of it), turned upright, and kept as the list keeps its thumbnails (the Exif
// thumbnails only read and decoded are reported beside them for reference).
// The same is run over the 500 pictures that carry an Exif thumbnail, where
// reading the Exif thumbnails is the fastest way there is. Both sides read
// the same files (the list through hard links to them), on as many threads
// as there are cores, started before the clock (the bitmap queue's workers
// wait for the customer's choice in the same way), with freed memory kept in
// the process for both; the list's time runs from the choice until its last
// thumbnail arrived, its main thread waiting in an event loop as the
// application's does. On the whole card only vipsthumbnail makes every
// thumbnail, so it is the one measured against there; the Exif thumbnails of
// the half that has one, and those together with vipsthumbnail for the rest,
// are shown for reference.
//
// Over the 500 with an Exif thumbnail the list and the Exif thumbnails are
// also run in alternating rounds, each going first every other round, so
// that load from elsewhere on a shared machine falls on both alike; the
// processor time per picture of each (every thread of the process) is
// reported beside the pictures per second.
//
// A last part browses a folder of 3,000 of these camera pictures (the
// 1,000 files linked three times each under other names) through the
// picture data source, as a customer choosing the folder would: from the
// choice, the time until the first 50 thumbnails fed to a picture list are
// built on the bitmap queue, the time until the whole folder is listed and
// fed, and the peak resident memory of the run.
//
// The pictures are made by the benchmark itself: a painted scene with fine
// noise saved as a JPEG of quality 90, its 160 x 120 Exif thumbnail and the
// Exif tags written by the project's own Exif writer (TExifWriter::WithTags).
// The pictures are written once into the folder named by
// QUINDRA_BENCH_PICTURES (default "bench-camera-pictures" in the working
// folder) and reused by later runs; they take about 3.6 GB. QUINDRA_BENCH_THREADS
// sets the number of threads (default: every core).

#include "bench/WarmAllocator.h"
#include "foundation/exif/ExifReader.h"
#include "foundation/exif/ExifWriter.h"
#include "foundation/image/PictureFormats.h"
#include "order/cache/OrderBitmapCache.h"
#include "sources/disk/PictureDecoder.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/KDfsFolderDisk.h"
#include "sources/disk/OrderImageFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTransform>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int PictureCount = 1000;
constexpr int DistinctScenes = 20;
constexpr int Width = 4000;
constexpr int Height = 3000;
constexpr int Box = 150;

QStringList gFiles;
int gThreads = 1;
// Pictures per second, over all pictures [0] and over those without an Exif
// thumbnail only [1].
double gOursRate[2] = {0, 0};
double gVipsRate[2] = {0, 0};
// Pictures per second of the picture-list path and of the Exif thumbnails
// read on every core, over all pictures [0] and over those with an Exif
// thumbnail [1].
double gListRate[2] = {0, 0};
double gExifRate[2] = {0, 0};
double gVipsExifSetRate = 0;
// Pictures per second of the list and of the Exif thumbnails measured in
// alternating rounds over the 500 with an Exif thumbnail.
double gSideBySideList = 0;
double gSideBySideExif = 0;
double gSideBySideListCpuUs = 0;
double gSideBySideExifCpuUs = 0;
// Workers of the data source's bitmap queue (one per core), to tell when
// QUINDRA_BENCH_THREADS gave the comparisons another number of threads.
int gListWorkers = 0;

// The pictures of one run: all of them, or only those without an Exif
// thumbnail (the even ones), which must be decoded.
QStringList filesOf(benchmark::State& state)
{
    if (state.range(0) == 0)
        return gFiles;
    // 1: without an Exif thumbnail (even); 2: with one (odd).
    QStringList part;
    for (int i = state.range(0) == 1 ? 0 : 1; i < gFiles.size(); i += 2)
        part.append(gFiles[i]);
    return part;
}

// A landscape-like scene with fine noise, so that the JPEG holds about as
// much detail as a camera picture.
QImage scene(int seed)
{
    QRandomGenerator rnd(quint32(seed) * 7919u + 17u);
    QImage img(Width, Height, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0, QColor::fromHsv(200 + rnd.bounded(30), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(30 + rnd.bounded(40), 90, 250));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 120; ++i) {
        p.setBrush(QColor::fromHsv(rnd.bounded(360), 60 + rnd.bounded(160), 60 + rnd.bounded(190)));
        const int r = 20 + rnd.bounded(400);
        p.drawEllipse(QPoint(rnd.bounded(Width), Height / 3 + rnd.bounded(Height * 2 / 3)), r, r / 2 + 5);
    }
    p.end();
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            const int n = int(rnd.bounded(25)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return img;
}

QByteArray jpeg(const QImage& img, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", quality);
    return bytes;
}

QString picturesFolder()
{
    const QByteArray env = qgetenv("QUINDRA_BENCH_PICTURES");
    return QDir(env.isEmpty() ? QStringLiteral("bench-camera-pictures") : QString::fromLocal8Bit(env)).absolutePath();
}

// Writes the pictures unless a complete set is there.
bool makePictures()
{
    const QString folder = picturesFolder();
    QDir dir(folder);
    for (int i = 0; i < PictureCount; ++i)
        gFiles.append(dir.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return true;
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    std::fprintf(stderr, "writing %d camera pictures into %s...\n", PictureCount, qPrintable(folder));
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < gThreads; ++t)
        workers.emplace_back([&] {
            for (int s = next++; s < DistinctScenes; s = next++) {
                const QImage img = scene(s);
                const QByteArray main = jpeg(img, 90);
                const QByteArray thumb = jpeg(img.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 80);
                for (int i = s; i < PictureCount; i += DistinctScenes) {
                    static const quint16 orientations[] = {1, 3, 6, 8};
                    TExifTags tags;
                    tags.Software = QStringLiteral("Camera");
                    tags.DateTimeOriginal = QDateTime(QDate(2024, 7, 1 + i % 28), QTime(8 + i % 12, i % 60, 0));
                    tags.DateTimeDigitized = tags.DateTimeOriginal;
                    tags.Orientation = orientations[(i / DistinctScenes) % 4];
                    tags.Resolution = 72;
                    if (i % 2 == 1)
                        tags.Thumbnail = thumb;
                    QFile f(gFiles[i]);
                    const QByteArray bytes = TExifWriter::WithTags(main, tags);
                    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                        ok = false;
                }
            }
        });
    for (std::thread& w : workers)
        w.join();
    if (!ok)
        return false;
    QFile marker(dir.filePath(QStringLiteral("complete")));
    return marker.open(QIODevice::WriteOnly);
}

// Runs work(i) for every i below count on gThreads threads, each taking the
// next index when it is free, as the bitmap queue's workers take the next
// task. The threads are started and waiting before the clock starts, as the
// bitmap queue's workers are when the customer chooses the card; the time
// runs from their release until the last of them is done, in seconds.
// Processor time of the whole process so far, every thread, in seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of the last round timed, in seconds.
thread_local double tRoundCpu = 0;

double runOnWaitingThreads(int count, const std::function<void(int)>& work)
{
    std::mutex lock;
    std::condition_variable changed;
    int waiting = 0;
    int finished = 0;
    bool released = false;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < gThreads; ++t)
        workers.emplace_back([&] {
            {
                std::unique_lock locker(lock);
                ++waiting;
                changed.notify_all();
                changed.wait(locker, [&] { return released; });
            }
            for (int i = next++; i < count; i = next++)
                work(i);
            std::scoped_lock locker(lock);
            ++finished;
            changed.notify_all();
        });
    QElapsedTimer clock;
    {
        std::unique_lock locker(lock);
        changed.wait(locker, [&] { return waiting == gThreads; });
        released = true;
        clock.start();
    }
    const double cpu = processCpuSeconds();
    changed.notify_all();
    qint64 elapsed = 0;
    {
        std::unique_lock locker(lock);
        changed.wait(locker, [&] { return finished == gThreads; });
        elapsed = clock.nsecsElapsed();
    }
    tRoundCpu = processCpuSeconds() - cpu;
    for (std::thread& w : workers)
        w.join();
    return elapsed / 1e9;
}

void BM_QuindraThumbnails(benchmark::State& state)
{
    const QStringList files = filesOf(state);
    std::atomic<int> failures{0};
    for (auto _ : state) {
        state.SetIterationTime(runOnWaitingThreads(int(files.size()), [&](int i) {
            try {
                TOrderImageFile picture(QStringLiteral("bench:/") + QString::number(i), files[i]);
                QImage bmp;
                picture.LoadBitmap(bmp, Box, Box, obm_sizeMax);
                if (bmp.isNull())
                    ++failures;
            } catch (...) {
                ++failures;
            }
        }));
    }
    if (failures > 0)
        state.SkipWithError("some thumbnails failed");
    state.SetItemsProcessed(state.iterations() * files.size());
    state.counters["threads"] = gThreads;
}

void BM_Vipsthumbnail(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed (Debian libvips-tools)");
        return;
    }
    const QStringList files = filesOf(state);
    QTemporaryDir out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    bool failed = false;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int t = 0; t < gThreads; ++t) {
            QStringList args;
            for (int i = t; i < files.size(); i += gThreads)
                args.append(files[i]);
            args << QStringLiteral("--size") << QStringLiteral("%1x%1").arg(Box) << QStringLiteral("-o")
                 << out.filePath(QStringLiteral("%s_t.jpg"));
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(QStringLiteral("vipsthumbnail"), args);
            processes.push_back(std::move(process));
        }
        for (auto& process : processes)
            if (!process->waitForFinished(-1) || process->exitCode() != 0)
                failed = true;
    }
    if (failed)
        state.SkipWithError("vipsthumbnail failed");
    state.SetItemsProcessed(state.iterations() * files.size());
    state.counters["threads"] = gThreads;
}

// ---------------------------------------------------------------- Exif thumbnails

// The Exif thumbnails read by our own Exif reader, one thread per core: the
// least work there is for a thumbnail of a camera picture. To compare with the
// picture lists' path on equal terms, each is made into what a list shows:
// fitted into the same 150 x 150 box by Qt's smooth scaling, and turned
// upright by the orientation that the same one read of the file gives, and
// kept until the end of the round, as a list keeps its thumbnails.
// One round of it over the files: the seconds it took; made counts the
// thumbnails.
double exifRound(const QStringList& files, int& made)
{
    std::atomic<int> count{0};
    std::vector<QImage> kept(size_t(files.size()));
    const double seconds = runOnWaitingThreads(int(files.size()), [&](int i) {
        TExifReader::TResult exif;
        QImage thumb;
        if (!TExifReader::ReadFile(files[i], exif, true) || exif.thumbnail.isEmpty()
            || !thumb.loadFromData(exif.thumbnail, "JPEG"))
            return;
        const QSize fitted = thumb.size().scaled(Box, Box, Qt::KeepAspectRatio);
        if (fitted != thumb.size())
            thumb = thumb.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const quint16 o = exif.data.Orientation;
        const int turns = o == 3 || o == 4 ? 2 : o == 5 || o == 6 ? 1 : o == 7 || o == 8 ? 3 : 0;
        if (turns != 0)
            thumb = thumb.transformed(QTransform().rotate(90.0 * turns));
        if (!thumb.isNull())
            ++count;
        kept[size_t(i)] = std::move(thumb);
    });
    // As the list's thumbnails, they go after the round, off the clock.
    kept.clear();
    made = count.load();
    return seconds;
}

void BM_ExifThumbnails(benchmark::State& state)
{
    const QStringList files = filesOf(state);
    int made = 0;
    for (auto _ : state)
        state.SetIterationTime(exifRound(files, made));
    state.SetItemsProcessed(state.iterations() * made);
    state.counters["made"] = made;
    state.counters["threads"] = gThreads;
}

// The Exif thumbnails read and decoded only, as stored (160 x 120, not
// turned): for reference beside the above.
void BM_RawExifThumbnails(benchmark::State& state)
{
    const QStringList files = filesOf(state);
    std::atomic<int> made{0};
    for (auto _ : state) {
        made = 0;
        state.SetIterationTime(runOnWaitingThreads(int(files.size()), [&](int i) {
            QImage thumb;
            if (TPictureDecoder::Embedded(files[i], QSize(Width, Height), thumb) && !thumb.isNull())
                ++made;
        }));
    }
    state.SetItemsProcessed(state.iterations() * made.load());
    state.counters["made"] = made.load();
    state.counters["threads"] = gThreads;
}

// ---------------------------------------------------------------- the picture lists' path

// A folder of hard links to the pictures of one set (0: all, 2: those with an
// Exif thumbnail), so that the data source browses exactly that set.
QString setFolder(int set)
{
    const QString folder = picturesFolder() + QStringLiteral("-set%1").arg(set);
    QDir dir(folder);
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return folder;
    dir.mkpath(QStringLiteral("."));
    for (int i = set == 2 ? 1 : 0; i < PictureCount; i += set == 2 ? 2 : 1) {
        const QString link = dir.filePath(QFileInfo(gFiles[i]).fileName());
        QFile::remove(link);
        if (::link(QFile::encodeName(gFiles[i]).constData(), QFile::encodeName(link).constData()) != 0)
            return {};
    }
    QFile marker(dir.filePath(QStringLiteral("complete")));
    marker.open(QIODevice::WriteOnly);
    return folder;
}

// The list's controls: told on the main thread through the cache's proxy.
// The main thread waits in an event loop, as the application's does, and the
// loop ends once every thumbnail has come.
class TBenchListControl : public QObject, public IOrderBitmapNotif {
public:
    explicit TBenchListControl(int expected) : fExpected(expected) {}
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override
    {
        if (bmp && bmp->IsBitmapLoaded())
            ++fLoaded;
        else
            ++fFailed;
        checkDone();
    }
    // Counted on any thread; the loop is told through the main thread's queue.
    void checkDone()
    {
        if (fLoaded.load() + fFailed.load() >= fExpected && !fDone.exchange(true))
            QMetaObject::invokeMethod(&fLoop, "quit", Qt::QueuedConnection);
    }
    const int fExpected;
    std::atomic<int> fLoaded{0};
    std::atomic<int> fFailed{0};
    std::atomic<bool> fDone{false};
    QEventLoop fLoop;
};

// A picture list fed by the data source: every picture fed is asked of the
// bitmap cache for its thumbnail, built on the data source's bitmap queue.
class TBenchListTarget : public IDataSourceImgTarget {
public:
    TBenchListTarget(IMainFrame& main, TThreadTaskQueue* bitmapQueue, TBenchListControl& control,
                     const QElapsedTimer& clock)
        : fMain(main), fBitmapQueue(bitmapQueue), fControl(control), fClock(clock)
    {
    }
    void ImageFeedStart() override {}
    void ImageFeedReset(TPhotoSourceGroupBy) override {}
    std::shared_ptr<TKDguiVarSizeItemBase> ImageFeed(const IDataSourceImgRepositoryPtr&, TOrderImageBase* img) override
    {
        img->SortAndDesignInfoPreLoad();
        IOrderBitmapPtr bmp = fMain.BitmapCache(img, Box, Box, obm_sizeMax);
        {
            std::scoped_lock locker(fLock);
            fHeld.push_back(bmp);
        }
        if (bmp->IsBitmapLoaded(fBitmapQueue, &fControl, false)) {
            ++fControl.fLoaded;
            fControl.checkDone();
        }
        const int fed = ++fFed;
        if (fed == 1)
            fFirstFedMs = fClock.nsecsElapsed() / 1e6;
        if (fed == fControl.fExpected)
            fAllFedMs = fClock.nsecsElapsed() / 1e6;
        return {};
    }
    void ImageFeedEnd() override {}

    IMainFrame& fMain;
    TThreadTaskQueue* fBitmapQueue;
    TBenchListControl& fControl;
    const QElapsedTimer& fClock;
    // When the first and the last picture reached the list, from the choice.
    std::atomic<double> fFirstFedMs{0};
    std::atomic<double> fAllFedMs{0};
    std::mutex fLock;
    std::vector<IOrderBitmapPtr> fHeld;
    std::atomic<int> fFed{0};
};

TBitmapTaskServices benchTaskServices()
{
    TBitmapTaskServices services;
    services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
    services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
    services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
    return services;
}

class TBenchMainFrame;

// ---------------------------------------------------------------- browsing a folder

constexpr int BrowseCount = 3000;
constexpr int FirstScreenful = 50;

// The folder of 3,000 pictures: hard links to the 1,000 written above.
QString browseFolder()
{
    const QString folder = picturesFolder() + QStringLiteral("-3000");
    QDir dir(folder);
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return folder;
    dir.mkpath(QStringLiteral("."));
    for (int i = 0; i < BrowseCount; ++i) {
        const QString link = dir.filePath(QStringLiteral("DSC_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        QFile::remove(link);
        if (::link(QFile::encodeName(gFiles[i % PictureCount]).constData(), QFile::encodeName(link).constData()) != 0)
            return {};
    }
    QFile marker(dir.filePath(QStringLiteral("complete")));
    marker.open(QIODevice::WriteOnly);
    return folder;
}

// Peak resident memory since the last reset, in MB (Linux).
double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A main frame with the picture formats of this build; the rest is neutral.
// What the picture lists' path asks of it for every picture is answered as
// the main window answers it: the cache straight away, nothing recorded.
class TBenchMainFrame : public TFakeMainFrame {
public:
    QStringList imageSupportedOnlyExtList() override { return TPictureFormats::SupportedExtList(); }
    QStringList imageSupportedAndMrkExtList() override { return TPictureFormats::SupportedAndMrkExtList(); }
    std::shared_ptr<IOrderBitmap> BitmapCache(TImageSource* source, int width, int height,
                                              TOrderBitmapMode mode) override
    {
        return fCache ? fCache->Access(source, width, height, mode) : nullptr;
    }
    void OnBitmapCacheSizeChanged() override {}
    bool GetDebugMode() override { return false; }
    void SetBenchCache(const std::shared_ptr<TOrderBitmapCache>& cache)
    {
        fCache = cache;
        SetBitmapCache(cache);
    }

private:
    std::shared_ptr<TOrderBitmapCache> fCache;
};

// A picture list as the selection screens have it: each picture fed is
// prepared for sorting on the feed thread, and the first screenful gets its
// thumbnail built on the bitmap queue.
class TBenchTarget : public IDataSourceImgTarget {
public:
    TBenchTarget(TThreadTaskQueue* bitmapQueue, QElapsedTimer& clock) : fBitmapQueue(bitmapQueue), fClock(clock) {}
    void ImageFeedStart() override {}
    void ImageFeedReset(TPhotoSourceGroupBy) override {}
    std::shared_ptr<TKDguiVarSizeItemBase> ImageFeed(const IDataSourceImgRepositoryPtr&, TOrderImageBase* img) override
    {
        img->SortAndDesignInfoPreLoad();
        if (++fFed <= FirstScreenful)
            fBitmapQueue->AddCall([this, img]() {
                QImage bmp;
                img->LoadBitmap(bmp, Box, Box, obm_sizeMax);
                if (bmp.isNull())
                    ++fFailures;
                if (++fThumbs == FirstScreenful)
                    fFirstScreenMs = fClock.nsecsElapsed() / 1e6;
            });
        return {};
    }
    void ImageFeedEnd() override
    {
        if (fFed.load() >= BrowseCount && fListedMs.load() == 0)
            fListedMs = fClock.nsecsElapsed() / 1e6;
    }

    TThreadTaskQueue* fBitmapQueue;
    QElapsedTimer& fClock;
    std::atomic<int> fFed{0};
    std::atomic<int> fThumbs{0};
    std::atomic<int> fFailures{0};
    std::atomic<double> fFirstScreenMs{0};
    std::atomic<double> fListedMs{0};
};

// What one round of the picture lists' path gave.
struct TListRound {
    double seconds = 0;
    // When the first and the last picture were fed to the list, in ms.
    double firstFedMs = 0;
    double allFedMs = 0;
    double cpu = 0;
    int workers = 0;
    bool complete = false;
};

// One round of the picture lists' path over a set of pictures (0: all, 2:
// those with an Exif thumbnail): from the choice of the card until the last
// thumbnail reached the list. The queues and the cache are made before the
// clock starts (the application has them when the customer chooses), and
// their tear-down after it is not the customer's wait.
TListRound listRound(TBenchMainFrame& main, const QString& folder, int expected)
{
    TListRound round;
    auto cache = std::make_shared<TOrderBitmapCache>(&main, benchTaskServices());
    main.SetBenchCache(cache);
    TBenchListControl control(expected);
    QElapsedTimer clock;
    {
        auto source = std::make_shared<TWorkflowDataSource>(&main);
        round.workers = source->getBitmapTaskQueue()->WorkerCount();
        auto target = std::make_shared<TBenchListTarget>(main, source->getBitmapTaskQueue(), control, clock);
        source->registerControlToFeed(target);
        auto disk = std::make_shared<TKDfsFolderDiskRoot>(&main, QStringLiteral("bench:"), folder, nullptr, -1);
        clock.start();
        const double cpu = processCpuSeconds();
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &control.fLoop, &QEventLoop::quit);
        limit.start(120000);
        source->deviceBrowseAdd(disk);
        // The workers' news reaches the main thread as it comes, not at the
        // next turn of a polling wait.
        if (!control.fDone.load())
            control.fLoop.exec();
        round.seconds = clock.nsecsElapsed() / 1e9;
        round.firstFedMs = target->fFirstFedMs.load();
        round.allFedMs = target->fAllFedMs.load();
        round.cpu = processCpuSeconds() - cpu;
        round.complete = control.fLoaded.load() + control.fFailed.load() >= expected && control.fFailed.load() == 0;
        if (!round.complete)
            std::fprintf(stderr, "fed %d, loaded %d, failed %d of %d\n", target->fFed.load(), control.fLoaded.load(),
                         control.fFailed.load(), expected);
        source->unregisterControlToFeed(target);
        cache->controlDestroyed(&control);
        target->fHeld.clear();
        source->Shutdown();
    }
    main.SetBenchCache(nullptr);
    cache->ClearAll();
    return round;
}

void BM_PictureListThumbnails(benchmark::State& state)
{
    const int set = int(state.range(0));
    const QString folder = setFolder(set);
    const int expected = set == 2 ? PictureCount / 2 : PictureCount;
    if (folder.isEmpty()) {
        state.SkipWithError("cannot link the pictures");
        return;
    }
    TBenchMainFrame main;
    bool failed = false;
    int workers = 0;
    for (auto _ : state) {
        const TListRound round = listRound(main, folder, expected);
        failed = failed || !round.complete;
        workers = round.workers;
        state.SetIterationTime(round.seconds);
    }
    if (failed)
        state.SkipWithError("some thumbnails did not reach the list");
    state.SetItemsProcessed(state.iterations() * expected);
    state.counters["workers"] = workers;
    gListWorkers = workers;
    state.counters["pictures"] = expected;
}

// The picture lists' path and the Exif thumbnails read on every core, over
// the 500 pictures that carry one, in alternating rounds (each going first
// every other time): a machine that other work loads now and then loads both
// alike. Pictures per second of both and their ratio.
void BM_ExifSetSideBySide(benchmark::State& state)
{
    const QString folder = setFolder(2);
    if (folder.isEmpty()) {
        state.SkipWithError("cannot link the pictures");
        return;
    }
    QStringList files;
    for (int i = 1; i < gFiles.size(); i += 2)
        files.append(gFiles[i]);
    const int expected = PictureCount / 2;
    TBenchMainFrame main;
    double listSeconds = 0, exifSeconds = 0, listCpu = 0, exifCpu = 0, firstFed = 0, allFed = 0;
    int made = 0;
    bool failed = false;
    bool listFirst = false;
    for (auto _ : state) {
        double exif = 0;
        TListRound list;
        if (listFirst)
            list = listRound(main, folder, expected);
        exif = exifRound(files, made);
        exifCpu += tRoundCpu;
        if (!listFirst)
            list = listRound(main, folder, expected);
        listFirst = !listFirst;
        failed = failed || !list.complete || made != expected;
        gListWorkers = list.workers;
        listSeconds += list.seconds;
        listCpu += list.cpu;
        firstFed += list.firstFedMs;
        allFed += list.allFedMs;
        exifSeconds += exif;
        state.SetIterationTime(list.seconds + exif);
    }
    if (failed) {
        state.SkipWithError("some thumbnails were not made");
        return;
    }
    const double rounds = double(state.iterations());
    gSideBySideList = listSeconds > 0 ? rounds * expected / listSeconds : 0;
    gSideBySideExif = exifSeconds > 0 ? rounds * expected / exifSeconds : 0;
    state.counters["list_per_s"] = gSideBySideList;
    state.counters["exif_per_s"] = gSideBySideExif;
    state.counters["list/exif"] = gSideBySideExif > 0 ? gSideBySideList / gSideBySideExif : 0;
    // Processor time per picture, every thread of the process counted.
    gSideBySideListCpuUs = listCpu / (rounds * expected) * 1e6;
    gSideBySideExifCpuUs = exifCpu / (rounds * expected) * 1e6;
    state.counters["list_cpu_us"] = gSideBySideListCpuUs;
    state.counters["exif_cpu_us"] = gSideBySideExifCpuUs;
    // Where the list's time goes: from the choice to the first picture fed,
    // to the last one fed (the browse), and to the last thumbnail.
    state.counters["list_first_fed_ms"] = firstFed / rounds;
    state.counters["list_all_fed_ms"] = allFed / rounds;
    state.counters["list_ms"] = listSeconds / rounds * 1e3;
    state.counters["exif_ms"] = exifSeconds / rounds * 1e3;
}

void BM_BrowseCameraFolder(benchmark::State& state)
{
    const QString folder = browseFolder();
    if (folder.isEmpty()) {
        state.SkipWithError("cannot link the 3,000 pictures");
        return;
    }
    TBenchMainFrame main;
    double firstScreen = 0, listed = 0, peak = 0;
    bool failed = false;
    for (auto _ : state) {
        resetPeakRss();
        QElapsedTimer clock;
        {
            auto source = std::make_shared<TWorkflowDataSource>(&main);
            auto target = std::make_shared<TBenchTarget>(source->getBitmapTaskQueue(), clock);
            source->registerControlToFeed(target);
            auto disk = std::make_shared<TKDfsFolderDiskRoot>(&main, QStringLiteral("bench:"), folder, nullptr, -1);
            clock.start();
            source->deviceBrowseAdd(disk);
            while (target->fListedMs.load() == 0 || target->fFirstScreenMs.load() == 0) {
                if (clock.elapsed() > 600000) {
                    failed = true;
                    break;
                }
                platform::sleepPumping(1);
            }
            firstScreen += target->fFirstScreenMs;
            listed += target->fListedMs;
            failed = failed || target->fFailures > 0 || target->fFed < BrowseCount;
            source->unregisterControlToFeed(target);
            source->Shutdown();
        }
        peak = std::max(peak, peakRssMb());
    }
    if (failed)
        state.SkipWithError("the folder was not listed and shown completely");
    const double n = double(state.iterations());
    state.counters["first50_ms"] = firstScreen / n;
    state.counters["listed_ms"] = listed / n;
    state.counters["peak_rss_MB"] = peak;
    state.counters["pictures"] = BrowseCount;
}

// Keeps the pictures per second of the two compared runs.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("items_per_second");
            if (it == run.counters.end())
                continue;
            const std::string name = run.benchmark_name();
            const int set = name.find("/1/") != std::string::npos ? 1 : 0;
            const bool exifSet = name.find("/2/") != std::string::npos;
            if (name.rfind("BM_QuindraThumbnails", 0) == 0)
                gOursRate[set] = it->second;
            else if (name.rfind("BM_Vipsthumbnail", 0) == 0 && exifSet)
                gVipsExifSetRate = it->second;
            else if (name.rfind("BM_Vipsthumbnail", 0) == 0)
                gVipsRate[set] = it->second;
            else if (name.rfind("BM_PictureListThumbnails", 0) == 0)
                gListRate[exifSet ? 1 : 0] = it->second;
            else if (name.rfind("BM_ExifThumbnails", 0) == 0)
                gExifRate[exifSet ? 1 : 0] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Argument 0: every picture; 1: only the pictures without an Exif thumbnail;
// 2: only those with one. The runs compared come one after the other; the
// fast ones (the pictures with an Exif thumbnail) take 20 rounds, so that a
// moment of load from elsewhere on the machine weighs on no one run alone.
BENCHMARK(BM_QuindraThumbnails)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Vipsthumbnail)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PictureListThumbnails)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ExifThumbnails)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_RawExifThumbnails)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ExifThumbnails)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_PictureListThumbnails)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ExifSetSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_BrowseCameraFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // Freed memory stays in the process for every contender alike: glibc
    // otherwise hands each thread's freed thumbnails back to the system, and
    // the page-table flushes that costs every core weigh on whichever
    // contender frees the most, not on its own work.
    keepFreedMemoryWarm();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QByteArray threads = qgetenv("QUINDRA_BENCH_THREADS");
    gThreads = threads.isEmpty() ? int(std::max(1u, std::thread::hardware_concurrency())) : qMax(1, threads.toInt());
    if (!makePictures()) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(picturesFolder()));
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* const sets[2] = {"all, half with an Exif thumbnail", "only those without one"};
    for (int set = 0; set < 2; ++set)
        if (gOursRate[set] > 0 && gVipsRate[set] > 0)
            std::printf("\n150 x 150 thumbnails of 12 MP camera JPEGs (%s), %d threads:\n"
                        "  quindra %.1f pictures/s, vipsthumbnail %.1f pictures/s, quindra/vipsthumbnail = %.2f\n",
                        sets[set], gThreads, gOursRate[set], gVipsRate[set], gOursRate[set] / gVipsRate[set]);
    // Only a contender that makes every thumbnail of the set is measured
    // against: on the whole card that is vipsthumbnail (the Exif thumbnails
    // are there for half of it only, and shown for reference).
    const double vipsAll = gVipsRate[0];
    const double exifAndVips = gExifRate[1] > 0 && gVipsRate[1] > 0
                                   ? PictureCount / (PictureCount / 2 / gExifRate[1] + PictureCount / 2 / gVipsRate[1])
                                   : 0.0;
    if (gListRate[0] > 0) {
        std::printf("\nPicture list thumbnails through the data source and the bitmap cache (all 1,000, half with an Exif "
                    "thumbnail):\n"
                    "  quindra %.1f pictures/s, vipsthumbnail %.1f pictures/s, quindra/fastest = %.2f\n"
                    "  (for reference: the Exif thumbnails of the half that has one read at %.1f pictures/s; those read\n"
                    "  and vipsthumbnail for the rest make the card at %.1f pictures/s, quindra/that = %.2f)\n",
                    gListRate[0], vipsAll, vipsAll > 0 ? gListRate[0] / vipsAll : 0.0, gExifRate[0], exifAndVips,
                    exifAndVips > 0 ? gListRate[0] / exifAndVips : 0.0);
    }
    if (gListRate[1] > 0) {
        const double fastest = std::max(gVipsExifSetRate, gExifRate[1]);
        std::printf("\nPicture list thumbnails through the data source and the bitmap cache (the 500 with an Exif "
                    "thumbnail):\n"
                    "  quindra %.1f pictures/s, vipsthumbnail %.1f pictures/s, Exif thumbnails read %.1f pictures/s,\n"
                    "  quindra/fastest = %.2f\n",
                    gListRate[1], gVipsExifSetRate, gExifRate[1], fastest > 0 ? gListRate[1] / fastest : 0.0);
    }
    if (gSideBySideList > 0 && gSideBySideExif > 0)
        std::printf("\nThe same 500 in alternating rounds: quindra %.1f pictures/s, Exif thumbnails read %.1f pictures/s,\n"
                    "  quindra/Exif thumbnails = %.2f; processor time per picture: quindra %.0f us, Exif thumbnails %.0f us\n",
                    gSideBySideList, gSideBySideExif, gSideBySideList / gSideBySideExif, gSideBySideListCpuUs,
                    gSideBySideExifCpuUs);
    if (gListRate[0] > 0 || gListRate[1] > 0 || gSideBySideList > 0) {
        std::printf("\nOn equal terms: the same files (the list reads them through hard links), the same %d x %d box and\n"
                    "  upright thumbnails, %d threads for every contender (vipsthumbnail: %d single-threaded processes)\n"
                    "  and %d bitmap-queue workers, threads and workers started before the clock, freed memory kept in\n"
                    "  the process for all, and the thumbnails made in the process kept until the end of a round.\n",
                    Box, Box, gThreads, gThreads, gListWorkers);
        if (gListWorkers != gThreads)
            std::printf("  (not on equal terms: the bitmap queue had %d workers, the comparisons %d threads)\n",
                        gListWorkers, gThreads);
    }
    return 0;
}
