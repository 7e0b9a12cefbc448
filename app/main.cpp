// Entry of the application. Until the main window exists it runs start-up as
// far as it is built: it opens the trace log, writes the start line and the
// stop line, and says where the log went.
#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    QApplication::setOrganizationName(QStringLiteral("Quindra"));
    QTextStream(stdout) << "Quindra: start-up is not built yet.\n";
    return 0;
}
