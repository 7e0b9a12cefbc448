// The order survives the application being killed: a child process (this
// test program again, running only OrderCrashChild.Run) works on an order
// with a one-second backup delay and is killed with SIGKILL; started again
// on the same files, it reloads the backup, and the order comes back whole.
#include "OrderWindowFixture.h"
#include "testsupport/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

const char* const ChildModeEnv = "QUINDRA_ORDER_CRASH_MODE";
const char* const ChildDirEnv = "QUINDRA_ORDER_CRASH_DIR";

void touch(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("1");
}

// Lets the window's timers run until the condition holds (at most 20 s).
bool pumpUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

QString summary(TOrderWindow& window)
{
    TPrintOrder* order = window.GetOrder();
    return QStringLiteral("%1 pictures=%2 products=%3 groups=%4")
        .arg(order->ConsumerName())
        .arg(order->GetImageUsedCount())
        .arg(order->TirageProducts().Count())
        .arg(order->ImagesSelectionneesTirage().Count());
}

class OrderCrashTest : public ShellTest {
protected:
    // Starts the child in a mode; it works in fDir.
    void startChild(const QString& mode)
    {
        testsupport::TChildProcess::TOptions options;
        options.environment = {{QString::fromLatin1(ChildModeEnv), mode},
                               {QString::fromLatin1(ChildDirEnv), fDir.path()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        ASSERT_TRUE(fChild.Start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_filter=OrderCrashChild.Run")}, options))
            << fChild.Error().toStdString();
    }
    bool waitForFile(const QString& name)
    {
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(fDir.filePath(name))) {
            if (deadline.hasExpired() || !fChild.Running())
                return false;
            QThread::msleep(5);
        }
        return true;
    }
    void killChild()
    {
        ASSERT_TRUE(fChild.Kill(SIGKILL));
        ASSERT_TRUE(fChild.WaitForFinished(10000));
        EXPECT_TRUE(fChild.Crashed());
    }
    // Starts the application again on the same files: the order it reloads.
    QString restartAndReport()
    {
        startChild(QStringLiteral("report"));
        EXPECT_TRUE(fChild.WaitForFinished(60000));
        EXPECT_EQ(fChild.ExitCode(), 0);
        return QString::fromUtf8(fileBytes(fDir.filePath(QStringLiteral("report"))));
    }

    QTemporaryDir fDir;
    testsupport::TChildProcess fChild;
};

} // namespace

// The child: "work" changes the order twice, marking each phase with a
// file, and waits to be killed; "report" reloads the backup and writes
// what came back.
TEST(OrderCrashChild, Run)
{
    const QString mode = qEnvironmentVariable(ChildModeEnv);
    const QString dir = qEnvironmentVariable(ChildDirEnv);
    if (mode.isEmpty() || dir.isEmpty())
        GTEST_SKIP() << "runs only as the child of OrderCrashTest";
    QStandardPaths::setTestModeEnabled(true);
    TOrderFiles files(dir);
    files.config->SetBackupAutoDelayS(1);
    files.config->Save();
    std::unique_ptr<TOrderWindow> window = files.newWindow();
    // What the connection does: the backup comes back.
    window->orderReset(true);
    if (mode == QLatin1String("report")) {
        QFile report(dir + QStringLiteral("/report"));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write(summary(*window).toUtf8());
        return;
    }
    auto backupHas = [&files](const char* text) { return fileBytes(files.backupPath()).contains(text); };
    TOrderFiles::fill(*window, {files.picture("a.jpg"), files.picture("b.jpg")}, QStringLiteral("Ana"));
    ASSERT_TRUE(pumpUntil([&]() { return backupHas("Ana"); }));
    touch(dir + QStringLiteral("/phase1"));

    TOrderFiles::fill(*window, {files.picture("c.jpg")}, QStringLiteral("Bea"));
    touch(dir + QStringLiteral("/phase2"));
    ASSERT_TRUE(pumpUntil([&]() { return backupHas("Bea"); }));
    touch(dir + QStringLiteral("/phase3"));
    pumpUntil([]() { return false; }); // until killed
    FAIL() << "the child was not killed";
}

TEST_F(OrderCrashTest, KilledRightAfterAChangeTheLastBackupComesBackWhole)
{
    startChild(QStringLiteral("work"));
    ASSERT_TRUE(waitForFile(QStringLiteral("phase2")));
    killChild();
    const QString back = restartAndReport();
    // The second change had no time to be backed up: the first comes back,
    // whole (a backup written in the meantime would come back whole too).
    EXPECT_TRUE(back == "Ana pictures=2 products=1 groups=2" || back == "Bea pictures=3 products=2 groups=3")
        << back.toStdString();
}

TEST_F(OrderCrashTest, KilledAfterTheBackupDelayTheChangedOrderComesBackWhole)
{
    startChild(QStringLiteral("work"));
    ASSERT_TRUE(waitForFile(QStringLiteral("phase3")));
    killChild();
    EXPECT_EQ(restartAndReport(), "Bea pictures=3 products=2 groups=3");
}
