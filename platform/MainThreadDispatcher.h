#pragma once
// The main-thread end of the synchronous and the posted main-thread calls: a small object
// living on the main thread that runs the calls posted to it. Requests travel
// through a queue guarded by a standard mutex, so that every hand-over between
// the worker and the main thread is visible to thread checkers (Qt's own
// event queue is not).

#include <QObject>

namespace platform {

class TMainThreadDispatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    // Runs every waiting request; called through the main thread's event loop.
    void drain();
    // Runs every posted call, at the next turn of the event loop; while
    // calls keep coming, a timer runs them again a moment later.
    void drainPosted();

private:
    void runPosted();
};

} // namespace platform
