#include "NetHttpDemoShop.h"

#include "service/net/NetHttp.h"
#include "testsupport/SourceTree.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    args.prepend(QStringLiteral("python3"));
    std::vector<QByteArray> argBytes;
    for (const QString& arg : args)
        argBytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& arg : argBytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The shop's requests go to standard output, its errors stay visible.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&fPid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        fPid = -1;
        fError = QStringLiteral("python3 could not be started: ") + QString::fromLocal8Bit(std::strerror(failed));
        return;
    }
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(portFile)) {
        if (deadline.hasExpired() || !running()) {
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

bool TDemoShopProcess::running()
{
    if (fPid <= 0)
        return false;
    int status = 0;
    pid_t ended = waitpid(fPid, &status, WNOHANG);
    while (ended < 0 && errno == EINTR)
        ended = waitpid(fPid, &status, WNOHANG);
    if (ended == 0)
        return true;
    fPid = -1;
    return false;
}

void TDemoShopProcess::Stop()
{
    if (!running())
        return;
    kill(fPid, SIGTERM);
    QDeadlineTimer deadline(10000);
    while (running()) {
        if (deadline.hasExpired()) {
            kill(fPid, SIGKILL);
            while (waitpid(fPid, nullptr, 0) < 0 && errno == EINTR) {
            }
            fPid = -1;
            return;
        }
        QThread::msleep(10);
    }
}
