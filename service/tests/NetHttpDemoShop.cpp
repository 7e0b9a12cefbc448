#include "NetHttpDemoShop.h"

#include "service/net/NetHttp.h"
#include "testsupport/SourceTree.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

QString readLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

TDemoShopProcess::TDemoShopProcess() : TDemoShopProcess(TOptions()) {}

TDemoShopProcess::TDemoShopProcess(const TOptions& options) : fHttps(options.https)
{
    const QString portFile = fDir.filePath(QStringLiteral("port"));
    const QString caPathFile = fDir.filePath(QStringLiteral("ca-path"));
    QStringList args{testsupport::sourcePath(QStringLiteral("tools/demoshop/demoshop.py")),
                     QStringLiteral("--port-file"), portFile,
                     QStringLiteral("--data-dir"), fDir.filePath(QStringLiteral("data")),
                     QStringLiteral("--max-seconds"), QStringLiteral("120")};
    if (options.https)
        args << QStringLiteral("--https") << QStringLiteral("--ca-path-file") << caPathFile;
    args << options.extraArgs;
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProcess.setStandardOutputFile(QProcess::nullDevice());
    fProcess.start(QStringLiteral("python3"), args);
    if (!fProcess.waitForStarted(10000)) {
        fError = QStringLiteral("python3 could not be started: ") + fProcess.errorString();
        return;
    }
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(portFile)) {
        if (deadline.hasExpired() || fProcess.state() == QProcess::NotRunning) {
            fError = QStringLiteral("the demo shop did not start");
            return;
        }
        QThread::msleep(20);
    }
    fPort = readLine(portFile).toInt();
    if (options.https)
        fCaFile = readLine(caPathFile);
    if (fPort <= 0)
        fError = QStringLiteral("the demo shop wrote no port");
}

TDemoShopProcess::~TDemoShopProcess()
{
    Stop();
}

QString TDemoShopProcess::BaseUrl() const
{
    return (fHttps ? QStringLiteral("https") : QStringLiteral("http"))
        + QStringLiteral("://127.0.0.1:") + QString::number(fPort) + QLatin1Char('/');
}

QByteArray TDemoShopProcess::Control(const QString& path, const QByteArray& json) const
{
    TNetHttp http;
    http.SetCaFile(fCaFile);
    QByteArray answer;
    QBuffer out(&answer);
    out.open(QIODevice::WriteOnly);
    const QString url = BaseUrl() + QStringLiteral("_control/") + path;
    if (json.isNull() && !path.endsWith(QLatin1String("clear"))) {
        http.HttpGet(url, out);
    } else {
        QByteArray body = json;
        QBuffer in(&body);
        in.open(QIODevice::ReadOnly);
        http.SetRequestContentType(QStringLiteral("application/json"));
        http.HttpPost(url, in, out);
    }
    return answer;
}

void TDemoShopProcess::Stop()
{
    if (fProcess.state() == QProcess::NotRunning)
        return;
    fProcess.terminate();
    if (!fProcess.waitForFinished(10000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}
