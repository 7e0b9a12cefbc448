// The whole send of an order of 300 prints of 12 MP through the sending step
// of the real main window, logged in to the demo shop on loopback, against
// the floor: the same files uploaded to the same file-transfer page by one
// run of the curl command (its requests chained in a config file, so the
// connection is reused).
//
// Reported: the send's wall time from the step's opening to its end, and
// within it the time spent preparing the pictures (until the step says it
// uploads) and uploading them (until the registration starts); the curl
// command's time; the ratio send / curl.
//
// The pictures are one 4000 x 3000 JPEG of a photograph's size (about 4 MB,
// smooth shades with grain) copied under 300 names: the send treats each as
// a picture of its own. The demo shop (Python) stores every upload; its own
// cost is in both figures.

#include "SendingDemoShopSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int PictureCount = 300;
const QString kTransferLogin = QStringLiteral("lumiere-upload");
const QString kTransferPassword = QStringLiteral("demo-transfer-pass");

QImage photographLike()
{
    QImage img(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&img);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(0.5, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(40, 90, 40));
    painter.fillRect(img.rect(), sky);
    for (int i = 0; i < 400; ++i) {
        QRandomGenerator* random = QRandomGenerator::global();
        painter.setBrush(QColor::fromHsv(random->bounded(360), 120, 90 + random->bounded(150), 150));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random->bounded(4000), random->bounded(3000)), 20 + random->bounded(300),
                            20 + random->bounded(200));
    }
    painter.end();
    // Grain, as a camera's sensor gives: what makes a real picture's size.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(QRandomGenerator::global()->bounded(17)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return img;
}

class TSendStage : public SendingShopTest {
public:
    void TestBody() override {}

    bool start()
    {
        SetUpTestSuite();
        SetUp();
        if (HasFatalFailure())
            return false;
        // A shop that lives as long as the benchmark.
        TDemoShopProcess::TOptions options;
        options.extraArgs << QStringLiteral("--max-seconds") << QStringLiteral("3600");
        fShop = std::make_unique<TDemoShopProcess>(options);
        if (!fShop->Error().isEmpty())
            return false;
        fSettings->SetServerUrl(fShop->BaseUrl());
        connect();
        if (HasFatalFailure())
            return false;
        const QString first = fPictures.filePath(QStringLiteral("IMG_0000.jpg"));
        if (!photographLike().save(first, "JPG", 92))
            return false;
        pictures << first;
        for (int i = 1; i < PictureCount; ++i) {
            const QString path = fPictures.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            if (!QFile::copy(first, path))
                return false;
            pictures << path;
        }
        return true;
    }

    void stop()
    {
        TearDown();
        TearDownTestSuite();
    }

    void buildOrder()
    {
        TTirageProduct* product = fWindow->GetOrder()->TirageProductAdd(labFormat(), 1);
        for (const QString& path : pictures)
            product->ImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
    }

    struct TTimes {
        double whole = 0, preparing = 0, uploading = 0;
        bool ok = false;
    };

    // The send, its phases read from the step's title as the customer sees it.
    TTimes timedSend()
    {
        TTimes times;
        fWindow->orderChanged();
        QElapsedTimer clock;
        clock.start();
        fWindow->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlImgSend")), false);
        std::shared_ptr<TCtrlImgSend> step;
        if (!testsupport::waitFor(
                [&]() { return (step = std::dynamic_pointer_cast<TCtrlImgSend>(fWindow->ActiveStep())) != nullptr; },
                30000))
            return times;
        qint64 uploadStart = -1, uploadEnd = -1;
        qsizetype seen = 0;
        const bool ended = testsupport::waitFor(
            [&]() {
                const QStringList titles = step->TitlesShown();
                const QString last = titles.isEmpty() ? QString() : titles.last();
                if (titles.size() != seen) {
                    seen = titles.size();
                    std::fprintf(stderr, "%7.2f s  %s\n", clock.elapsed() / 1000.0, qPrintable(last));
                }
                if (uploadStart < 0 && last.contains(QLatin1String("Upload"), Qt::CaseInsensitive))
                    uploadStart = clock.elapsed();
                if (uploadStart >= 0 && uploadEnd < 0 && !last.contains(QLatin1String("Upload"), Qt::CaseInsensitive))
                    uploadEnd = clock.elapsed();
                return !step->IsRunning() && !step->isWaiting();
            },
            3600000);
        times.whole = clock.elapsed() / 1000.0;
        if (uploadEnd < 0)
            uploadEnd = clock.elapsed();
        times.preparing = uploadStart >= 0 ? uploadStart / 1000.0 : 0;
        times.uploading = uploadStart >= 0 ? (uploadEnd - uploadStart) / 1000.0 : 0;
        times.ok = ended && fWindow->GetOrder()->IsEmpty() && count(QStringLiteral("PasserCommande")) >= 1;
        if (!times.ok)
            std::fprintf(stderr, "send did not end as sent: %s\n", qPrintable(shownMessage()));
        return times;
    }

    // The same files by the curl command, in one process.
    double curlUpload(int run)
    {
        const QByteArray proof = QCryptographicHash::hash(
                                     (kTransferPassword + QStringLiteral("mvbtk\u00e8") + kTransferLogin).toUtf8(),
                                     QCryptographicHash::Md5)
                                     .toHex();
        const QString configPath = fPictures.filePath(QStringLiteral("curl-%1.cfg").arg(run));
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly))
            return -1;
        for (const QString& picture : pictures) {
            if (picture != pictures.first())
                config.write("next\n");
            config.write("fail\nnoproxy = \"127.0.0.1\"\nheader = \"Expect:\"\n");
            config.write("url = \"http://127.0.0.1:" + QByteArray::number(fShop->Port())
                         + "/FileTransfer.aspx?file=bench%2Fcmd-" + QByteArray::number(run) + "%2F"
                         + QFileInfo(picture).fileName().toUtf8() + "&action=PUT&logincred=" + proof + "\"\n");
            config.write("form = \"uploadedfile=@" + QFile::encodeName(picture) + "\"\n");
            config.write("output = \"/dev/null\"\n");
        }
        config.close();
        QElapsedTimer clock;
        clock.start();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-K"), configPath});
        if (!curl.waitForFinished(-1) || curl.exitCode() != 0)
            return -1;
        const double seconds = clock.elapsed() / 1000.0;
        QDir(fShop->DataDir() + QStringLiteral("/transfer/bench")).removeRecursively();
        return seconds;
    }

    // What the shop received for the orders, in bytes.
    qint64 receivedBytes() const
    {
        qint64 bytes = 0;
        QDirIterator it(fShop->DataDir() + QStringLiteral("/orders"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
        return bytes;
    }

    void clearOrders() { QDir(fShop->DataDir() + QStringLiteral("/orders")).removeRecursively(); }

    QStringList pictures;
};

TSendStage* gStage = nullptr;

void BM_SendThreeHundredPrintsAgainstCurl(benchmark::State& state)
{
    int run = 0;
    double whole = 0, preparing = 0, uploading = 0, raw = 0;
    qint64 received = 0;
    for (auto _ : state) {
        ++run;
        state.PauseTiming();
        gStage->buildOrder();
        state.ResumeTiming();
        const TSendStage::TTimes times = gStage->timedSend();
        state.PauseTiming();
        if (!times.ok) {
            state.SkipWithError("the send failed");
            break;
        }
        const double curl = gStage->curlUpload(run);
        if (curl < 0) {
            state.SkipWithError("curl failed");
            break;
        }
        received += gStage->receivedBytes();
        gStage->clearOrders();
        state.ResumeTiming();
        whole += times.whole;
        preparing += times.preparing;
        uploading += times.uploading;
        raw += curl;
    }
    const double n = qMax(run, 1);
    state.counters["send_s"] = whole / n;
    state.counters["prepare_s"] = preparing / n;
    state.counters["upload_s"] = uploading / n;
    state.counters["curl_s"] = raw / n;
    state.counters["send/curl"] = raw > 0 ? whole / raw : 0;
    state.counters["upload/curl"] = raw > 0 ? uploading / raw : 0;
    state.counters["shop_MB"] = double(received) / n / 1e6;
    state.counters["MB"] = double(QFileInfo(gStage->pictures.first()).size()) * PictureCount / 1e6;
}
BENCHMARK(BM_SendThreeHundredPrintsAgainstCurl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    TSendStage stage;
    if (!stage.start()) {
        std::fprintf(stderr, "cannot log in to the demo shop and write the pictures\n");
        return 1;
    }
    gStage = &stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gStage = nullptr;
    stage.stop();
    return 0;
}
