#pragma once
// Qt's own diagnostic messages (warnings about layouts, style sheets,
// platform plugins) routed to one sink that the program installs: the trace
// log, as DEBUG lines. Installing returns the handler that was there, which
// removing puts back.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform {

using TQtMessageSink = std::function<void(QtMsgType type, const QString& line)>;

// The line a message becomes: "Qt <level>: <message>" plus the category
// when it is not the default one.
QString qtMessageLine(QtMsgType type, const QString& category, const QString& message);
void installQtMessageSink(TQtMessageSink sink);
void removeQtMessageSink();

} // namespace platform
