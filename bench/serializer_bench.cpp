// Saving and loading a stored tree of 100,000 objects (an array of records,
// each holding a nested object) through the serializer's files, with time,
// file size and peak memory. Peak memory is measured in a child process per
// operation (getrusage ru_maxrss) so that each figure starts from a clean
// process: "graph_MB" is what the built objects take, "save_peak_MB" and
// "load_peak_MB" the peak of the whole process around a save or a load. A
// streaming save and load keep both close to graph_MB whatever the file size.
// pugixml parses and saves the same file as a reference, with its own peak
// ("load_peak_MB" of BM_PugixmlParse). pugixml saves a tree it already holds,
// as the serializer saves objects it already holds; neither builds anything
// first.
//
// Saves are measured three ways, each side by side:
// - to a file as each library does it: the serializer through a temporary
//   file flushed to disk (fsync) and renamed over the target, so that a crash
//   leaves the old file whole; pugixml's save_file only writes the file;
// - to a file with the same durability for both: pugixml's save_file to a
//   temporary file, then fsync and rename, as the serializer does;
// - to memory: the serializer's SaveToBytes and pugixml writing into one
//   growing string, the text alone without the file system.
//
// BM_ObjectsOnly100k makes the objects of a load directly and frees them:
// the part of a load (and of its round, which frees what it built) that no
// reader can avoid. "--load_loop=N" as the only argument loads the file N
// times and prints the time of a load, of freeing its objects and of making
// and freeing them directly (a clean run for a profiler).
#include "foundation/core/Currency.h"
#include "foundation/serializer/XMLSerializer.h"
#include "bench/WarmAllocator.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kObjects = 100000;

class TBenchDetail : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Note MEMBER fNote)
    Q_PROPERTY(int Level MEMBER fLevel)
public:
    Q_INVOKABLE explicit TBenchDetail(QObject* parent = nullptr) : TXMLSerializable(parent) {}
    QString fNote;
    int fLevel = 0;
};

class TBenchItem : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER fName)
    Q_PROPERTY(int Quantity MEMBER fQuantity)
    Q_PROPERTY(double Ratio MEMBER fRatio)
    Q_PROPERTY(Currency Price MEMBER fPrice)
    Q_PROPERTY(bool Done MEMBER fDone)
    Q_PROPERTY(TBenchDetail* Detail READ Detail WRITE SetDetail)
public:
    Q_INVOKABLE explicit TBenchItem(QObject* parent = nullptr) : TXMLSerializable(parent) {}
    TBenchDetail* Detail() const { return fDetail; }
    void SetDetail(TBenchDetail* v)
    {
        if (v == fDetail)
            return;
        delete fDetail;
        fDetail = v;
        if (fDetail)
            fDetail->setParent(this);
    }
    QString fName;
    int fQuantity = 0;
    double fRatio = 0;
    Currency fPrice;
    bool fDone = false;

private:
    TBenchDetail* fDetail = nullptr;
};

class TBenchOrder : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<TBenchItem*> Items READ Items WRITE SetItems)
public:
    Q_INVOKABLE explicit TBenchOrder(QObject* parent = nullptr) : TXMLSerializable(parent) {}
    QList<TBenchItem*> Items() const { return fItems; }
    void SetItems(const QList<TBenchItem*>& v)
    {
        for (TBenchItem* old : std::as_const(fItems))
            if (!v.contains(old))
                delete old;
        fItems = v;
        for (TBenchItem* item : std::as_const(fItems))
            item->setParent(this);
    }

private:
    QList<TBenchItem*> fItems;
};

void registerClasses(TXMLSerializer& s)
{
    s.ClassRegister<TBenchOrder>(QStringLiteral("Order"));
    s.ClassRegister<TBenchItem>(QStringLiteral("Item2"));
    s.ClassRegister<TBenchDetail>(QStringLiteral("Detail"));
}

std::unique_ptr<TBenchOrder> buildOrder()
{
    auto order = std::make_unique<TBenchOrder>();
    QList<TBenchItem*> items;
    items.reserve(kObjects / 2);
    // Each item holds a detail: kObjects objects in all.
    for (int i = 0; i < kObjects / 2; ++i) {
        auto* item = new TBenchItem;
        item->fName = QStringLiteral("Picture IMG_%1.JPG").arg(i);
        item->fQuantity = i % 7 + 1;
        item->fRatio = i / 3.0;
        item->fPrice = Currency::fromRaw(i * 137);
        item->fDone = i % 2 == 0;
        auto* detail = new TBenchDetail;
        detail->fNote = QStringLiteral("crop <%1> & rotate").arg(i % 360);
        detail->fLevel = i % 5;
        item->SetDetail(detail);
        items.append(item);
    }
    order->SetItems(items);
    return order;
}

void saveOrder(TBenchOrder* order, const QString& path)
{
    TXMLSerializer s;
    registerClasses(s);
    s.SaveObject(order);
    s.SaveToFile(path);
}

std::unique_ptr<TBenchOrder> loadOrder(const QString& path)
{
    TXMLSerializer s;
    registerClasses(s);
    s.LoadFromFile(path);
    return std::unique_ptr<TBenchOrder>(s.LoadObjectAs<TBenchOrder>());
}

// The objects a load builds, made directly: each with its strings allocated
// as a load allocates them, but without formatting or converting anything.
// What this takes, and freeing it, is part of every load.
std::unique_ptr<TBenchOrder> makeObjectsDirect()
{
    auto order = std::make_unique<TBenchOrder>();
    QList<TBenchItem*> items;
    for (int i = 0; i < kObjects / 2; ++i) {
        auto* item = new TBenchItem;
        item->fName = QString::fromUtf8("Picture IMG_0.JPG");
        item->fQuantity = i % 7 + 1;
        auto* detail = new TBenchDetail;
        detail->fNote = QString::fromUtf8("crop <0> & rotate");
        item->SetDetail(detail);
        items.append(item);
    }
    order->SetItems(items);
    return order;
}

double maxRssMB()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs work in a child process and answers the child's peak memory in MB,
// less what the process took before the work (baseline).
double childPeakMB(const std::function<double()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double value = work();
        const ssize_t written = write(fds[1], &value, sizeof(value));
        _exit(written == sizeof(value) ? 0 : 1);
    }
    close(fds[1]);
    double value = -1;
    if (read(fds[0], &value, sizeof(value)) != sizeof(value))
        value = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return value;
}

QTemporaryDir* gDir = nullptr;

QString filePath()
{
    if (!gDir)
        gDir = new QTemporaryDir;
    const QString path = gDir->filePath(QStringLiteral("order.kdo"));
    if (!QFile::exists(path)) {
        auto order = buildOrder();
        saveOrder(order.get(), path);
    }
    return path;
}

// Peak figures, measured before the benchmarks run so that every child
// process starts from a small, clean parent.
double gGraphMB = 0;
double gSavePeakMB = 0;
double gLoadPeakMB = 0;
double gPugiLoadPeakMB = 0;

void measureMemory()
{
    const QString path = filePath();
    gGraphMB = childPeakMB([] {
        const double before = maxRssMB();
        auto built = buildOrder();
        return maxRssMB() - before;
    });
    gSavePeakMB = childPeakMB([path] {
        const double before = maxRssMB();
        auto built = buildOrder();
        saveOrder(built.get(), path + QStringLiteral(".child"));
        return maxRssMB() - before;
    });
    gLoadPeakMB = childPeakMB([path] {
        const double before = maxRssMB();
        auto order = loadOrder(path);
        return maxRssMB() - before;
    });
    gPugiLoadPeakMB = childPeakMB([path] {
        const double before = maxRssMB();
        pugi::xml_document doc;
        doc.load_file(path.toLocal8Bit().constData());
        return maxRssMB() - before;
    });
}

void BM_SerializerSave100k(benchmark::State& state)
{
    const QString path = filePath();
    auto order = buildOrder();
    for (auto _ : state)
        saveOrder(order.get(), path);
    state.counters["objects"] = kObjects;
    state.counters["file_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["graph_MB"] = gGraphMB;
    state.counters["save_peak_MB"] = gSavePeakMB;
}

void BM_SerializerLoad100k(benchmark::State& state)
{
    const QString path = filePath();
    for (auto _ : state) {
        auto order = loadOrder(path);
        if (order->Items().size() != kObjects / 2)
            state.SkipWithError("wrong item count");
    }
    state.counters["objects"] = kObjects;
    state.counters["file_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["graph_MB"] = gGraphMB;
    state.counters["load_peak_MB"] = gLoadPeakMB;
}

// The floor under a load: making the same objects directly and freeing them.
void BM_ObjectsOnly100k(benchmark::State& state)
{
    for (auto _ : state) {
        auto order = makeObjectsDirect();
        benchmark::DoNotOptimize(order.get());
    }
    state.counters["objects"] = kObjects;
}

// The reference: pugixml reading the same file into its tree.
void BM_PugixmlParse(benchmark::State& state)
{
    const QByteArray path = filePath().toLocal8Bit();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.constData()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.counters["load_peak_MB"] = gPugiLoadPeakMB;
}

// The reference: pugixml writing that tree to a file.
void BM_PugixmlSave(benchmark::State& state)
{
    const QString path = filePath();
    pugi::xml_document doc;
    doc.load_file(path.toLocal8Bit().constData());
    const QByteArray target = (path + QStringLiteral(".pugi")).toLocal8Bit();
    for (auto _ : state) {
        if (!doc.save_file(target.constData(), "  "))
            state.SkipWithError("save failed");
    }
}

// The serializer writing the text into memory.
void BM_SerializerSaveBytes100k(benchmark::State& state)
{
    auto order = buildOrder();
    qsizetype size = 0;
    for (auto _ : state) {
        TXMLSerializer s;
        registerClasses(s);
        s.SaveObject(order.get());
        const QByteArray bytes = s.SaveToBytes();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["text_MB"] = double(size) / (1024.0 * 1024.0);
}

// The reference: pugixml writing its tree into one growing string.
void BM_PugixmlSaveMemory(benchmark::State& state)
{
    struct TStringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    };
    pugi::xml_document doc;
    doc.load_file(filePath().toLocal8Bit().constData());
    size_t size = 0;
    for (auto _ : state) {
        TStringWriter writer;
        doc.save(writer, "  ");
        size = writer.text.size();
        benchmark::DoNotOptimize(writer.text.data());
    }
    state.counters["text_MB"] = double(size) / (1024.0 * 1024.0);
}

// The reference with the serializer's durability: a temporary file, flushed
// to disk and renamed over the target.
void BM_PugixmlSaveDurable(benchmark::State& state)
{
    const QString path = filePath();
    pugi::xml_document doc;
    doc.load_file(path.toLocal8Bit().constData());
    const QByteArray target = (path + QStringLiteral(".pugi")).toLocal8Bit();
    const QByteArray temporary = target + ".tmp";
    for (auto _ : state) {
        if (!doc.save_file(temporary.constData(), "  ")) {
            state.SkipWithError("save failed");
            break;
        }
        const int fd = ::open(temporary.constData(), O_WRONLY);
        if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0
            || std::rename(temporary.constData(), target.constData()) != 0) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}

BENCHMARK(BM_SerializerSave100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlSaveDurable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SerializerSaveBytes100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlSaveMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SerializerLoad100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjectsOnly100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace


int main(int argc, char** argv)
{
    keepFreedMemoryWarm();
    // "--load_loop=N": only loads the file N times, for a profiler.
    if (argc == 2 && std::strncmp(argv[1], "--load_loop=", 12) == 0) {
        gDir = new QTemporaryDir;
        const QString path = filePath();
        const int rounds = std::atoi(argv[1] + 12);
        double loadMs = 0;
        double freeMs = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto order = loadOrder(path);
            const auto t1 = std::chrono::steady_clock::now();
            order.reset();
            const auto t2 = std::chrono::steady_clock::now();
            loadMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            freeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        std::printf("load %.1f ms, free %.1f ms a round\n", loadMs / rounds, freeMs / rounds);
        double makeMs = 0;
        freeMs = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto order = makeObjectsDirect();
            const auto t1 = std::chrono::steady_clock::now();
            order.reset();
            const auto t2 = std::chrono::steady_clock::now();
            makeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            freeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        std::printf("bare objects: make %.1f ms, free %.1f ms a round\n", makeMs / rounds, freeMs / rounds);
        delete gDir;
        return 0;
    }
    // The file is written by a child too, so that the parent stays small.
    gDir = new QTemporaryDir;
    childPeakMB([] {
        filePath();
        return 0.0;
    });
    measureMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gDir;
    return 0;
}

#include "serializer_bench.moc"
