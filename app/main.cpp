// Entry of the application. It runs start-up as far as it is built: the
// settings singleton is created and loaded, the trace log is opened with the
// settings' folder, level, file count and debug switch, the application
// object is created (after which the credential store can answer), and the
// start and stop lines are written. It says where the log went.
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTextStream>

namespace {

// Qt's own messages go to the trace log as DEBUG lines while the program runs.
void qtMessageToTrace(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    debugTrace(QStringLiteral("Qt: ") + msg);
}

} // namespace

int main(int argc, char** argv)
{
    // The folders of the settings derive from these names: set them first.
    QCoreApplication::setApplicationName(QStringLiteral("Quindra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quindra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDRA_VERSION));

    TConfig& config = TConfig::Instance();
    config.SetLastUsedByApp(TAppTools::GetAppWebSvcVersionStr());
    const QString logFolder = config.CalcLogFilePath();
    TLogFile::GlobalOpen(logFolder, static_cast<TLogLevel>(config.LogFileLevel()), config.LogFileMax(),
                         config.LastUsedByApp(), config.DebugMode());

    QTextStream out(stdout);
    int result = 0;
    try {
        QApplication app(argc, argv);
        config.CredentialStoreReady();
        debugTrace(QStringLiteral("%s starting (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        if (!config.IOerrorMsg().isEmpty())
            out << config.IOerrorMsg() << '\n';
        QtMessageHandler previous = qInstallMessageHandler(qtMessageToTrace);
        // The main window and its event loop come here.
        config.Save();
        debugTrace(QStringLiteral("%s stopping (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        qInstallMessageHandler(previous);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("main"), &e);
        result = 1;
    }

    const QString logFile = QDir(logFolder).filePath(
        QStringLiteral("KD-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    out << TAppTools::GetAppNameStr() << ' ' << TAppTools::GetAppVersionStr() << ": start-up ran as far as it is built.\n"
        << "Settings: " << TConfig::FileName << " in the user data folder; server: " << config.ServerUrl() << '\n'
        << "Trace log: " << logFile << '\n'
        << (debugTraceEnabled() ? "The start and stop lines were written to it.\n"
                                : "The start and stop lines are DEBUG lines: written in debug mode only.\n");
    TLogFile::GlobalClose();
    return result;
}
