#include "KeyringSession.h"

#include "testsupport/SourceTree.h"

#include <QCoreApplication>
#include <QProcess>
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
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("dbus-run-session"),
                {QStringLiteral("--"), QStringLiteral("/bin/sh"), script, mode,
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + testName});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        output = QString::fromLocal8Bit(child.readAll()) + QStringLiteral("\n(timed out)");
        return false;
    }
    output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 1 test"));
}

} // namespace keyringsession
