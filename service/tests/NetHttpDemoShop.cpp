/*
 * Runs the demo shop script as a python3 child process and talks to it over HTTP or HTTPS. The
 * constructor starts the process, waits for its port file and keeps either the port or an error
 * text, so callers check Error() before using the object. BaseUrl and Control rely on the port and
 * CA file read there. Stop, which the destructor also runs, ends the process.
 */
#include "NetHttpDemoShop.h"

#include "service/net/NetHttp.h"
#include "testsupport/SourceTree.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <unistd.h>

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
                     QStringLiteral("--max-seconds"), QStringLiteral("120"),
                     // A test process killed on purpose leaves no shop behind holding its
                     // output open (the test runner would wait for it).
                     QStringLiteral("--parent-pid"), QString::number(::getpid())};
    if (options.https)
        args << QStringLiteral("--https") << QStringLiteral("--ca-path-file") << caPathFile;
    args << options.extraArgs;
    // The shop's requests go to standard output, its errors stay visible.
    if (!fShop.Start(QStringLiteral("python3"), args, testsupport::TChildProcess::TOptions())) {
        fError = fShop.Error();
        return;
    }
    // The wait lasts 30 seconds at most, and a shop that exits early ends it at once.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(portFile)) {
        if (deadline.hasExpired() || !fShop.Running()) {
            fError = QStringLiteral("the demo shop did not start");
            return;
        }
        QThread::msleep(20);
    }
    // toInt gives 0 for empty or unreadable text, which the check below turns into an error.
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
    // A path ending in "clear" is posted even without a body, so "faults/clear" is a POST while
    // "log" is a GET. An empty but non-null json is posted too.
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
    if (!fShop.Running())
        return;
    // SIGTERM lets the shop end by itself; SIGKILL follows only after ten seconds without an exit.
    fShop.Kill(SIGTERM);
    if (!fShop.WaitForFinished(10000)) {
        fShop.Kill(SIGKILL);
        fShop.WaitForFinished(10000);
    }
}
