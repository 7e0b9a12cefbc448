// Entry of the application. Until the settings and the main window exist it
// runs start-up as far as it is built: it opens the trace log with the
// settings' default values, writes the start line and the stop line, and
// says where the log went.
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Defaults of the settings LogFileLevel, LogFileMax and DebugMode; the
// settings singleton supplies the stored values once it is wired in here.
constexpr TLogLevel kLogFileLevel = 30;
constexpr int kLogFileMax = 7;
constexpr bool kDebugMode = false;

// Qt's own messages go to the trace log as DEBUG lines while the program runs.
void qtMessageToTrace(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    debugTrace(QStringLiteral("Qt: ") + msg);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    QApplication::setOrganizationName(QStringLiteral("Quindra"));
    QApplication::setApplicationVersion(QStringLiteral(QUINDRA_VERSION));

    const QString logFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Logs");
    int result = 0;
    try {
        TLogFile::GlobalOpen(logFolder, kLogFileLevel, kLogFileMax, TAppTools::GetAppWebSvcVersionStr(), kDebugMode);
        debugTrace(QStringLiteral("%s starting (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        QtMessageHandler previous = qInstallMessageHandler(qtMessageToTrace);
        // The main window and its event loop come here.
        debugTrace(QStringLiteral("%s stopping (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        qInstallMessageHandler(previous);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("main"), &e);
        result = 1;
    }

    const QString logFile = QDir(logFolder).filePath(
        QStringLiteral("KD-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    QTextStream out(stdout);
    out << TAppTools::GetAppNameStr() << ' ' << TAppTools::GetAppVersionStr() << ": start-up ran as far as it is built.\n"
        << "Trace log: " << logFile << '\n'
        << (debugTraceEnabled() ? "The start and stop lines were written to it.\n"
                                : "The start and stop lines are DEBUG lines: written in debug mode only.\n");
    TLogFile::GlobalClose();
    return result;
}
