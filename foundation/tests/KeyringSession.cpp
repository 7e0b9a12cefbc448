/*
 * Starts this test executable a second time under dbus-run-session, limited by a filter to one
 * test, and judges the outcome by exit code and output. An environment variable tells a process
 * which mode it runs in; when it is empty, the macro in the header takes the process for the
 * ordinary one and calls runChild.
 */
#include "KeyringSession.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/SourceTree.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace keyringsession {

QString currentMode()
{
    return qEnvironmentVariable("QUINDRA_KEYRING_SESSION");
}

bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty();
}

bool runChild(const QString& mode, const QString& testName, QString& output)
{
    const QString script =
        testsupport::sourcePath(QStringLiteral("foundation/tests/keyring-session.sh"));
    // Stays empty except in a thread sanitizer build, where options already set are kept and the
    // suppression file is added behind them.
    QList<QPair<QString, QString>> environment;
#if defined(__SANITIZE_THREAD__)
    // The child's GLib threads are not ours to check (see the file).
    environment.append({QStringLiteral("TSAN_OPTIONS"),
                        qEnvironmentVariable("TSAN_OPTIONS") + QStringLiteral(" suppressions=")
                            + testsupport::sourcePath(QStringLiteral("foundation/tests/keyring-child.tsan.supp"))});
#endif
    // Starts as a failure, so a run that never reports an exit code does not count as passed.
    int exitCode = -1;
    output = QString::fromLocal8Bit(testsupport::runToEnd(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("/bin/sh"), script, mode, QCoreApplication::applicationFilePath(),
         QStringLiteral("--gtest_filter=") + testName},
        120000, &exitCode, true, environment));
    // Exit code 0 alone is not enough: a filter that matches nothing, or a test that is skipped,
    // also ends with 0 but reports 0 tests passed.
    return exitCode == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
}

} // namespace keyringsession
