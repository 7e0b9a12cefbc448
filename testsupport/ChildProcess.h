#pragma once
// A child process for a test (a tool, or this test program again), started
// with posix_spawnp rather than QProcess: QProcess starts its child through a
// raw vfork-style clone that ThreadSanitizer does not follow, so the child
// runs on the test thread's own sanitizer state and leaves it blind to that
// thread's locks. Every report of a sanitized test after such a start was
// then false (locked accesses reported as races).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace testsupport {

class TChildProcess {
public:
    struct TOptions {
        // Variables set, on top of this process's environment.
        QList<QPair<QString, QString>> environment;
        // The file standard output is appended to; /dev/null when empty.
        QString outputFile;
        // Standard error goes where standard output goes, else to this
        // process's standard error.
        bool mergeErrors = false;
    };

    TChildProcess() = default;
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    // A child still running is killed and waited for.
    ~TChildProcess();

    // Starts program (looked up in PATH) with args; false, with Error() set,
    // when it cannot be started.
    bool Start(const QString& program, const QStringList& args, const TOptions& options);
    bool Running();
    // Waits until the child ended; false when it still runs after timeoutMs.
    bool WaitForFinished(int timeoutMs);
    // Sends signal to a running child.
    bool Kill(int signal);
    pid_t Pid() const { return fPid; }
    // After the end: whether a signal ended it, and its exit code otherwise.
    bool Crashed() const { return fCrashed; }
    int ExitCode() const { return fExitCode; }
    QString Error() const { return fError; }

private:
    void ended(int status);

    pid_t fPid = -1;
    bool fCrashed = false;
    int fExitCode = -1;
    QString fError;
};

// Runs program with args to its end (killed after timeoutMs) and answers what
// it wrote to standard output (with standard error when mergeErrors);
// exitCode receives its exit code, -1 when it was killed, ended by a signal
// or could not be started.
QByteArray runToEnd(const QString& program, const QStringList& args, int timeoutMs, int* exitCode = nullptr,
                    bool mergeErrors = false, const QList<QPair<QString, QString>>& environment = {});

} // namespace testsupport
