/*
 * Turns each Qt message into one line and passes it to a replaceable sink. Qt calls route, which
 * fetches the sink stored by installQtMessageSink and formats the text with qtMessageLine.
 * Messages can come from whichever thread logs them, so the sink is read and written under a lock.
 */
#include "platform/gui/QtMessageSink.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& sinkLock()
{
    static std::mutex lock;
    return lock;
}

TQtMessageSink& currentSink()
{
    static TQtMessageSink sink;
    return sink;
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

bool& installed()
{
    static bool on = false;
    return on;
}

QString levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return QStringLiteral("message");
}

void route(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    TQtMessageSink sink;
    {
        // Copied so that the sink runs outside the lock; a sink that installs or removes one would
        // otherwise lock the same mutex twice.
        std::scoped_lock locker(sinkLock());
        sink = currentSink();
    }
    // With an empty sink the message is dropped, not passed on to the previous handler.
    if (sink)
        sink(type, qtMessageLine(type, QString::fromUtf8(context.category ? context.category : ""), msg));
}

} // namespace

QString qtMessageLine(QtMsgType type, const QString& category, const QString& message)
{
    QString line = QStringLiteral("Qt ") + levelName(type);
    // A warning in category qt.qpa begins "Qt warning [qt.qpa]: ", one in the default category "Qt
    // warning: ".
    if (!category.isEmpty() && category != QLatin1String("default"))
        line += QStringLiteral(" [") + category + QLatin1Char(']');
    return line + QStringLiteral(": ") + message;
}

void installQtMessageSink(TQtMessageSink sink)
{
    {
        std::scoped_lock locker(sinkLock());
        currentSink() = std::move(sink);
    }
    // A second call only replaces the sink. Installing again would record route as its own
    // previous handler, and removing could no longer bring back the earlier one.
    if (!installed()) {
        previousHandler() = qInstallMessageHandler(route);
        installed() = true;
    }
}

void removeQtMessageSink()
{
    if (installed()) {
        qInstallMessageHandler(previousHandler());
        installed() = false;
    }
    std::scoped_lock locker(sinkLock());
    currentSink() = nullptr;
}

} // namespace platform
