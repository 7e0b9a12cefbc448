// Trace log throughput: entries written per second (one file open, append and
// close per entry, as the log does), and the cost of a call below the
// threshold, which must stay one comparison and format nothing.
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* gDir = nullptr;

// Run once around all threads of a benchmark.
void openLog(const benchmark::State&)
{
    gDir = new QTemporaryDir;
    TLogFile::GlobalOpen(gDir->path(), LOG_INFO, 0, QStringLiteral("bench"), false);
}

void closeLog(const benchmark::State&)
{
    TLogFile::GlobalClose();
    delete gDir;
    gDir = nullptr;
}

void BM_TraceEntryWritten(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        infoTrace(QStringLiteral("TShopInfo.load: part %s loaded in %d ms (%.3fMB)"),
                  {QStringLiteral("Print"), ++i, 183.25});
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("entries");
}
BENCHMARK(BM_TraceEntryWritten)->ThreadRange(1, 8)->UseRealTime()->Setup(openLog)->Teardown(closeLog);

void BM_TraceBelowThreshold(benchmark::State& state)
{
    QTemporaryDir dir;
    TLogFile::GlobalOpen(dir.path(), 30, 0, QStringLiteral("bench"), false); // DEBUG is dropped
    const QString part = QStringLiteral("Print");
    int i = 0;
    for (auto _ : state)
        debugTrace(QStringLiteral("TShopInfo.load: part %s loaded in %d ms (%.3fMB)"), {part, ++i, 183.25});
    TLogFile::GlobalClose();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceBelowThreshold);

void BM_TraceBelowThresholdPlain(benchmark::State& state)
{
    QTemporaryDir dir;
    TLogFile::GlobalOpen(dir.path(), 30, 0, QStringLiteral("bench"), false);
    const QString msg = QStringLiteral("TBitmapCache.get: hit");
    for (auto _ : state)
        debugTrace(msg);
    TLogFile::GlobalClose();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceBelowThresholdPlain);

} // namespace

BENCHMARK_MAIN();
