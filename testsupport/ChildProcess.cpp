/*
 * Starts a child with an adjusted environment and its output sent to a file, then follows it by
 * polling waitpid without blocking. Running() is the one place that reaps: it passes the status to
 * ended(), which clears fPid, and WaitForFinished(), the destructor and runToEnd all rely on it.
 * The exit code and crash flag therefore become current only once Running() or WaitForFinished()
 * has seen the end. runToEnd collects the output in a temporary folder and reads it back
 * afterwards.
 */
#include "testsupport/ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

std::vector<QByteArray> environmentWith(const QList<QPair<QString, QString>>& set)
{
    std::vector<QByteArray> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const QByteArray line(*entry);
        const QByteArray name = line.left(line.indexOf('='));
        bool replaced = false;
        // An inherited entry whose name is set anew is dropped, so the child never sees two
        // entries of one name from this merge.
        for (const auto& [key, value] : set)
            replaced = replaced || key.toLocal8Bit() == name;
        if (!replaced)
            result.push_back(line);
    }
    for (const auto& [key, value] : set)
        result.push_back(key.toLocal8Bit() + '=' + value.toLocal8Bit());
    return result;
}

// The pointers lead into the byte arrays' own buffers: texts must outlive the result and stay
// unchanged until the spawn. The closing null ends the list for posix_spawnp.
std::vector<char*> pointers(std::vector<QByteArray>& texts)
{
    std::vector<char*> result;
    for (QByteArray& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

TChildProcess::~TChildProcess()
{
    if (Running()) {
        Kill(SIGKILL);
        WaitForFinished(10000);
    }
}

bool TChildProcess::Start(const QString& program, const QStringList& args, const TOptions& options)
{
    fCrashed = false;
    fExitCode = -1;
    fError.clear();
    std::vector<QByteArray> argBytes{program.toLocal8Bit()};
    for (const QString& arg : args)
        argBytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv = pointers(argBytes);
    std::vector<QByteArray> envBytes = environmentWith(options.environment);
    std::vector<char*> envp = pointers(envBytes);
    const QByteArray output = options.outputFile.isEmpty() ? QByteArray("/dev/null") : options.outputFile.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The actions run in the order they were added, so standard error copies the descriptor
    // already opened on the output file.
    if (options.mergeErrors)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawnp returns the error number itself; errno is not consulted.
    const int failed = posix_spawnp(&fPid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        fPid = -1;
        fError = program + QStringLiteral(" could not be started: ") + QString::fromLocal8Bit(std::strerror(failed));
        return false;
    }
    return true;
}

void TChildProcess::ended(int status)
{
    // Once reaped, the process id may be given to another process; clearing it keeps Kill() from
    // signalling that one.
    fPid = -1;
    fCrashed = WIFSIGNALED(status);
    fExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TChildProcess::Running()
{
    if (fPid <= 0)
        return false;
    int status = 0;
    pid_t done = waitpid(fPid, &status, WNOHANG);
    while (done < 0 && errno == EINTR)
        done = waitpid(fPid, &status, WNOHANG);
    if (done == 0)
        return true;
    // On any other waitpid error the status is unknown, so the exit code stays at the -1 that
    // Start() set.
    if (done == fPid)
        ended(status);
    else
        fPid = -1;
    return false;
}

bool TChildProcess::WaitForFinished(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (Running()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool TChildProcess::Kill(int signal)
{
    return fPid > 0 && ::kill(fPid, signal) == 0;
}

QByteArray runToEnd(const QString& program, const QStringList& args, int timeoutMs, int* exitCode, bool mergeErrors,
                    const QList<QPair<QString, QString>>& environment)
{
    if (exitCode)
        *exitCode = -1;
    QTemporaryDir dir;
    TChildProcess::TOptions options;
    options.environment = environment;
    options.outputFile = dir.filePath(QStringLiteral("output"));
    options.mergeErrors = mergeErrors;
    TChildProcess child;
    if (!dir.isValid() || !child.Start(program, args, options))
        return {};
    if (!child.WaitForFinished(timeoutMs)) {
        // The second wait reaps the killed child; exitCode keeps its -1.
        child.Kill(SIGKILL);
        child.WaitForFinished(10000);
    } else if (exitCode && !child.Crashed()) {
        *exitCode = child.ExitCode();
    }
    QFile file(options.outputFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
