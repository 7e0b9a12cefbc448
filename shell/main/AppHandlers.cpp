/*
 * Connects the application's failure hook and Qt's message hook to the trace log and the window,
 * and clears both again.
 */
#include "shell/main/AppHandlers.h"

#include "foundation/trace/Trace.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/QtMessageSink.h"
#include "shell/main/MainNavi.h"

#include <QPointer>

void installAppHandlers(TMainNavi* window)
{
    // The handler may outlive the window: the pointer then turns null and failures are still
    // traced.
    QPointer<TMainNavi> target(window);
    platform::TGuardedApplication::setFailureHandler([target](const char* context, const std::exception& e) {
        errorTrace(QString::fromUtf8(context), &e);
        if (target)
            target->AppException(e);
    });
    platform::installQtMessageSink([](QtMsgType, const QString& line) { debugTrace(line); });
}

void removeAppHandlers()
{
    platform::removeQtMessageSink();
    platform::TGuardedApplication::setFailureHandler({});
}
