// Rendering of one edited print: a 6000 x 4000 JPEG made into a 15 x 10 cm
// print at 300 dpi (1772 x 1181 pixels) with a crop, a quarter turn and sepia,
// written as a JPEG. The same work is done by the vips command line (crop,
// rot, resize, recomb, each a process with its intermediate file in vips's
// own format, the JPEG decoded with the same reduction as ours) and the two
// times are reported with their ratio.
//
// Our road is the one the picture builders take: the edit log is replayed to
// learn the source size it needs, the JPEG is decoded at the smallest
// power-of-two reduction that still covers it (what the bitmap cache holds),
// the colour effects run on a copy of that surface, and the final bitmap is
// drawn from it.
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int SourceWidth = 6000;
constexpr int SourceHeight = 4000;
// 15 x 10 cm at 300 dpi.
const QSizeF PrintPixels(std::round(150 / 25.4 * 300), std::round(100 / 25.4 * 300));

QTemporaryDir* gDir = nullptr;
QString gSourcePath;
double gOursMs = 0;
double gVipsMs = 0;

QString workPath(const QString& name)
{
    return gDir->filePath(name);
}

// A photograph-like test picture: smooth gradients with fine detail, so that
// the JPEG is neither trivial to decode nor to compress.
void makeSourcePicture()
{
    QImage img(SourceWidth, SourceHeight, QImage::Format_RGB32);
    for (int y = 0; y < SourceHeight; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < SourceWidth; ++x) {
            const int r = (x * 255 / SourceWidth + ((x * 7 + y * 13) % 23)) & 0xff;
            const int g = (y * 255 / SourceHeight + ((x * 5 ^ y * 3) % 19)) & 0xff;
            const int b = ((x + y) * 255 / (SourceWidth + SourceHeight) + ((x / 9 + y / 7) % 29)) & 0xff;
            line[x] = qRgb(r, g, b);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
        p.drawEllipse(QPointF((i * 911) % SourceWidth, (i * 577) % SourceHeight), 180 + i * 7, 120 + i * 5);
    }
    p.end();
    gSourcePath = workPath(QStringLiteral("source.jpg"));
    QImageWriter writer(gSourcePath, "jpg");
    writer.setQuality(90);
    if (!writer.write(img))
        std::fprintf(stderr, "cannot write the source picture: %s\n", qPrintable(writer.errorString()));
}

// The customer's edit as the picture editor records it: turned a quarter,
// zoomed in (the crop), moved, sepia, with the framing corrected after each
// geometric edit.
void fillLog(TImageEffects& log)
{
    const QSizeF source(SourceWidth, SourceHeight);
    const QSizeF frameMm(150, 100);
    log.SetAngle(90);
    log.framingCorrect(source, frameMm, false);
    log.ZoomMultiply(1.6f);
    log.framingCorrect(source, frameMm, false);
    log.OffsetAdd(8, -5);
    log.framingCorrect(source, frameMm, false);
    log.SetSepia(true);
}

// Decodes the JPEG at the smallest power-of-two reduction that still covers need.
QImage loadCovering(const QString& path, const QSizeF& need)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    int denom = 1;
    while (denom < 8 && full.width() / (denom * 2) >= need.width() && full.height() / (denom * 2) >= need.height())
        denom *= 2;
    if (denom > 1)
        reader.setScaledSize(QSize(full.width() / denom, full.height() / denom));
    return reader.read();
}

struct Plan {
    TImageEffectsSnapshot snapshot;
    QSizeF recommended;
};

Plan makePlan()
{
    TImageEffects log;
    fillLog(log);
    Plan plan;
    plan.snapshot = log.Snapshot();
    TImageEffectInfo info;
    info.dst = PrintPixels;
    info.src = PrintPixels;
    plan.snapshot.play(info);
    plan.recommended = info.RecommandedSourceSize(QSizeF(SourceWidth, SourceHeight));
    return plan;
}

QImage renderOurs(const Plan& plan, const QImage& cached, bool partOnly = true)
{
    TImageEffectInfo info;
    info.dst = PrintPixels;
    info.src = cached.size();
    info.fastRender = false; // full-resolution output
    info.transparencyAllowed = false;
    QImage surface = cached;
    bool readOnly = true; // the cache's surface
    std::unique_ptr<TQDRbitmap> bitmap;
    if (partOnly) {
        plan.snapshot.renderFinalBitmap(nullptr, surface, readOnly, bitmap, info);
    } else {
        plan.snapshot.play(surface, readOnly, info);
        plan.snapshot.generateFinalBitmap(nullptr, surface, readOnly, bitmap, info);
    }
    return bitmap ? bitmap->Image() : surface;
}

void BM_QuindraPrint(benchmark::State& state)
{
    const Plan plan = makePlan();
    const QString out = workPath(QStringLiteral("ours.jpg"));
    for (auto _ : state) {
        const QImage cached = loadCovering(gSourcePath, plan.recommended);
        const QImage print = renderOurs(plan, cached);
        QImageWriter writer(out, "jpg");
        writer.setQuality(90);
        if (!writer.write(print))
            state.SkipWithError("cannot write the print");
    }
    const QSize made = QImageReader(out).size();
    state.counters["width"] = made.width();
    state.counters["height"] = made.height();
}

// The rendering alone, from a surface already in the cache.
void BM_QuindraRenderFromCache(benchmark::State& state)
{
    const Plan plan = makePlan();
    const QImage cached = loadCovering(gSourcePath, plan.recommended);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOurs(plan, cached));
    state.SetLabel(std::to_string(cached.width()) + "x" + std::to_string(cached.height()) + " source");
}

// The same, colouring the whole source first (play, then the final bitmap).
void BM_QuindraPlayThenRenderFromCache(benchmark::State& state)
{
    const Plan plan = makePlan();
    const QImage cached = loadCovering(gSourcePath, plan.recommended);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOurs(plan, cached, false));
}

bool runVips(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("vips"), args) == 0;
}

void BM_VipsPrint(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("vips")).isEmpty()) {
        state.SkipWithError("vips is not installed (Debian libvips-tools)");
        return;
    }
    // The same part of the picture as ours, decoded with the same reduction
    // (vips's shrink-on-load) so that both do the same work.
    const Plan plan = makePlan();
    const QImage cached = loadCovering(gSourcePath, plan.recommended);
    const int shrink = SourceWidth / cached.width();
    TImageEffectInfo info;
    info.dst = PrintPixels;
    info.src = cached.size();
    plan.snapshot.play(info);
    const QTransform toSource = TPrintOrderEffects::MatrixCalc(info).inverted();
    const QRect full = TPrintOrderEffects::calcBoundingRect(toSource, QRectF(QPointF(0, 0), PrintPixels))
                           .intersected(QRectF(0, 0, cached.width(), cached.height()))
                           .toRect();
    const QString input = gSourcePath + QStringLiteral("[shrink=") + QString::number(shrink) + QLatin1Char(']');
    // A positive angle turns the picture counter-clockwise: vips turns clockwise.
    const QString hscale = QString::number(PrintPixels.width() / full.height(), 'f', 6);
    const QString vscale = QString::number(PrintPixels.height() / full.width(), 'f', 6);
    QFile matrix(workPath(QStringLiteral("sepia.mat")));
    if (matrix.open(QIODevice::WriteOnly)) {
        matrix.write("3 3\n0.393 0.769 0.189\n0.349 0.686 0.168\n0.272 0.534 0.131\n");
        matrix.close();
    }
    const QString t1 = workPath(QStringLiteral("t1.v"));
    const QString t2 = workPath(QStringLiteral("t2.v"));
    const QString t3 = workPath(QStringLiteral("t3.v"));
    const QString out = workPath(QStringLiteral("vips.jpg")) + QStringLiteral("[Q=90]");
    for (auto _ : state) {
        const bool ok = runVips({"crop", input, t1, QString::number(full.x()), QString::number(full.y()),
                                 QString::number(full.width()), QString::number(full.height())})
            && runVips({"rot", t1, t2, "d270"}) && runVips({"resize", t2, t3, hscale, "--vscale", vscale})
            && runVips({"recomb", t3, out, matrix.fileName()});
        if (!ok)
            state.SkipWithError("a vips command failed");
    }
    const QSize made = QImageReader(workPath(QStringLiteral("vips.jpg"))).size();
    state.counters["width"] = made.width();
    state.counters["height"] = made.height();
}

// Keeps the mean time of each of the two compared runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_QuindraPrint", 0) == 0)
                gOursMs = ms;
            else if (name.rfind("BM_VipsPrint", 0) == 0)
                gVipsMs = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_QuindraPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_QuindraRenderFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_QuindraPlayThenRenderFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_VipsPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    makeSourcePicture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (gOursMs > 0 && gVipsMs > 0) {
        std::printf("\nprint 15x10 cm at 300 dpi from 6000x4000 JPEG (crop, quarter turn, sepia):\n"
                    "  quindra %.1f ms, vips %.1f ms, quindra/vips = %.2f\n",
                    gOursMs, gVipsMs, gOursMs / gVipsMs);
    }
    gDir = nullptr;
    return 0;
}
