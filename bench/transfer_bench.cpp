// Uploads of 500 pictures of 3 MB each to the demo shop's file-transfer page
// over loopback, through the transfer client (TNetTransfer.UploadFile,
// without and with the same-size check) and, as the floor to compare with,
// as raw multipart POSTs of the same files to the same addresses, with one
// reused libcurl handle and with one run of the curl command. Reported:
// bytes per second (MB/s) and requests.
//
// The demo shop (Python, one thread per connection) stores each upload
// under a temporary name and renames it: its own cost is part of every
// figure, so the ratio client / raw is what this benchmark tells.
//
// The 500 files (distinct random bytes) are written once into a temporary
// folder when the benchmark starts; the shop keeps its uploads in its own
// temporary folder, removed at the end.

#include "service/net/NetTransfer.h"
#include "service/tests/NetHttpDemoShop.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int PictureCount = 500;
constexpr qint64 PictureBytes = 3 * 1024 * 1024;
const QString kLogin = QStringLiteral("lumiere-upload");
const QString kPassword = QStringLiteral("demo-transfer-pass");

TDemoShopProcess* gShop = nullptr;
QStringList gPictures;

QString server()
{
    return QStringLiteral("127.0.0.1:") + QString::number(gShop->Port());
}

void makePictures(const QString& folder)
{
    QByteArray bytes(qsizetype(PictureBytes), Qt::Uninitialized);
    for (int i = 0; i < PictureCount; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              bytes.size() / 4);
        const QString path = QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        gPictures << path;
    }
}

// Removes what the shop stored, so that the runs do not fill the disk.
void clearUploads(benchmark::State& state)
{
    state.PauseTiming();
    QDir(gShop->DataDir() + QStringLiteral("/transfer/bench")).removeRecursively();
    state.ResumeTiming();
}

void reportBytes(benchmark::State& state, int requestsPerPicture)
{
    state.SetBytesProcessed(state.iterations() * PictureCount * PictureBytes);
    state.counters["requests"] = double(state.iterations() * PictureCount * requestsPerPicture);
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations() * PictureCount * PictureBytes)
                                                    / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_TransferClientUpload(benchmark::State& state)
{
    TNetTransfer client(QStringLiteral("http"), server(), kLogin, kPassword);
    int run = 0;
    for (auto _ : state) {
        ++run;
        for (const QString& picture : gPictures)
            client.UploadFile(picture, QStringLiteral("bench/client-%1/").arg(run)
                                           + QFileInfo(picture).fileName(), false);
        clearUploads(state);
    }
    reportBytes(state, 1);
}
BENCHMARK(BM_TransferClientUpload)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// With the size check: one SIZE and one PUT per new picture.
void BM_TransferClientUploadSizeCheck(benchmark::State& state)
{
    TNetTransfer client(QStringLiteral("http"), server(), kLogin, kPassword);
    int run = 0;
    for (auto _ : state) {
        ++run;
        for (const QString& picture : gPictures)
            client.UploadFile(picture, QStringLiteral("bench/checked-%1/").arg(run)
                                           + QFileInfo(picture).fileName(), true);
        clearUploads(state);
    }
    reportBytes(state, 2);
}
BENCHMARK(BM_TransferClientUploadSizeCheck)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// The login proof, computed here rather than by the client being measured.
QByteArray loginProof()
{
    return QCryptographicHash::hash((kPassword + QStringLiteral("mvbtk\u00e8") + kLogin).toUtf8(),
                                    QCryptographicHash::Md5)
        .toHex();
}

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The same bytes as raw multipart POSTs through one reused libcurl handle.
void BM_RawCurlUpload(benchmark::State& state)
{
    const QByteArray proof = loginProof();
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1");
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    int run = 0;
    for (auto _ : state) {
        ++run;
        for (const QString& picture : gPictures) {
            const QByteArray url = "http://" + server().toUtf8() + "/FileTransfer.aspx?file=bench%2Fraw-"
                + QByteArray::number(run) + "%2F" + QFileInfo(picture).fileName().toUtf8()
                + "&action=PUT&logincred=" + proof;
            curl_mime* mime = curl_mime_init(curl);
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, "uploadedfile");
            curl_mime_filedata(part, QFile::encodeName(picture).constData());
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
            const CURLcode rc = curl_easy_perform(curl);
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_mime_free(mime);
            if (rc != CURLE_OK || status != 200) {
                state.SkipWithError("raw upload failed");
                break;
            }
        }
        clearUploads(state);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    reportBytes(state, 1);
}
BENCHMARK(BM_RawCurlUpload)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// The same uploads by the curl command: one process for all 500, its
// requests chained with "next" in a config file, so the connection is reused.
void BM_CurlCommandUpload(benchmark::State& state)
{
    const QByteArray proof = loginProof();
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        ++run;
        state.PauseTiming();
        const QString configPath = dir.filePath(QStringLiteral("curl-%1.cfg").arg(run));
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no curl config");
            break;
        }
        for (const QString& picture : gPictures) {
            // Options after "next" start afresh: each request carries its own.
            if (picture != gPictures.first())
                config.write("next\n");
            config.write("fail\nnoproxy = \"127.0.0.1\"\nheader = \"Expect:\"\n");
            config.write("url = \"http://" + server().toUtf8() + "/FileTransfer.aspx?file=bench%2Fcmd-"
                         + QByteArray::number(run) + "%2F" + QFileInfo(picture).fileName().toUtf8()
                         + "&action=PUT&logincred=" + proof + "\"\n");
            config.write("form = \"uploadedfile=@" + QFile::encodeName(picture) + "\"\n");
            config.write("output = \"/dev/null\"\n");
        }
        config.close();
        state.ResumeTiming();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-K"), configPath});
        if (!curl.waitForFinished(-1) || curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        clearUploads(state);
    }
    reportBytes(state, 1);
}
BENCHMARK(BM_CurlCommandUpload)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const auto start = std::chrono::steady_clock::now();
    makePictures(dir.path());
    std::printf("%d files of %lld bytes written in %.1f s\n", PictureCount, PictureBytes,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    TDemoShopProcess::TOptions options;
    options.extraArgs << QStringLiteral("--max-seconds") << QStringLiteral("1800");
    TDemoShopProcess shop(options);
    if (!shop.Error().isEmpty()) {
        std::fprintf(stderr, "demo shop: %s\n", qPrintable(shop.Error()));
        return 1;
    }
    gShop = &shop;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gShop = nullptr;
    return 0;
}
