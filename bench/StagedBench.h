#pragma once
// The main of a benchmark that runs on one stage: the stage is set up once,
// on the offscreen platform unless QT_QPA_PLATFORM names another, handed to
// the benchmarks through stageSlot while they run, and torn down after them.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

template <class TStage>
int runStagedBenchmarks(int argc, char** argv, TStage*& stageSlot, const char* cannotStage)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TStage stage;
    if (!stage.start()) {
        std::fprintf(stderr, "%s\n", cannotStage);
        return 1;
    }
    stageSlot = &stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stageSlot = nullptr;
    stage.stop();
    return 0;
}
