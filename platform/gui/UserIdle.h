#pragma once
// The one entry point through which any code reports that the customer is
// active: resetUserIdle calls the process-wide hook that the main window
// installs when it is created and clears when it is destroyed; without a
// hook it does nothing. TUserIdleInputFilter attaches the hook to the input
// path of every widget: a key press, a mouse-button press, a wheel turn and a
// drag over any widget each call it once, before the widget's own handling.
// Mouse moves, releases and gestures do not count as activity.
//
// Threads: the hook is set, cleared and called on the GUI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

using TResetUserIdleHook = std::function<void()>;

void setResetUserIdleHook(TResetUserIdleHook hook);
bool resetUserIdleHookInstalled();
// Calls the hook when one is set; whatever the hook raises reaches the caller.
void resetUserIdle();

class TUserIdleInputFilter : public QObject {
public:
    explicit TUserIdleInputFilter(QObject* parent = nullptr);
    // Whether an event of this type counts as the customer's activity.
    static bool countsAsActivity(int eventType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One input event travels up the parents as the same object: it counts
    // once.
    const QEvent* fLastEvent = nullptr;
    int fLastType = 0;
    QPointer<QWidget> fLastReceiver;
};

} // namespace platform
