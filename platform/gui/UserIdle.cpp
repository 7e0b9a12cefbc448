#include "platform/gui/UserIdle.h"

#include <QEvent>
#include <QInputEvent>
#include <QWidget>

namespace platform {

namespace {

TResetUserIdleHook& hookRef()
{
    static TResetUserIdleHook hook;
    return hook;
}

} // namespace

void setResetUserIdleHook(TResetUserIdleHook hook)
{
    hookRef() = std::move(hook);
}

bool resetUserIdleHookInstalled()
{
    return static_cast<bool>(hookRef());
}

void resetUserIdle()
{
    // A copy: the hook may clear itself while it runs.
    const TResetUserIdleHook hook = hookRef();
    if (hook)
        hook();
}

TUserIdleInputFilter::TUserIdleInputFilter(QObject* parent) : QObject(parent) {}

bool TUserIdleInputFilter::countsAsActivity(int eventType)
{
    switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return false;
    }
}

bool TUserIdleInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Windows hand their input on to the widget under it: the widget's
    // delivery is the one that counts.
    if (!countsAsActivity(event->type()) || !watched->isWidgetType())
        return false;
    // An event that travels up to a parent of the widget that already had
    // it is the same input.
    auto* widget = static_cast<QWidget*>(watched);
    if (event == fLastEvent && event->type() == fLastType && fLastReceiver && widget != fLastReceiver
        && widget->isAncestorOf(fLastReceiver)) {
        fLastReceiver = widget;
        return false;
    }
    fLastEvent = event;
    fLastType = event->type();
    fLastReceiver = widget;
    resetUserIdle();
    return false;
}

} // namespace platform
