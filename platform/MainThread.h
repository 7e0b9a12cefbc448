#pragma once
// The synchronous main-thread call, the posted one and the main-thread check, in place of the
// platform thread class's Synchronize. Workers use it to hand work to the GUI
// thread and wait; the main thread uses the pumping sleep wherever it waits for
// a worker, so that a worker blocked in a main-thread call can still finish.

#include <functional>

namespace platform {

// True on the thread that runs the Qt application's event loop (also true when
// no application object exists yet: then only one thread is expected).
bool isMainThread() noexcept;

// Runs fn on the main thread and returns when it has run. An exception of fn
// reaches the caller on its own thread. On the main thread fn runs directly.
void mainThreadSynchronize(const std::function<void()>& fn);

// Runs fn on the main thread later and returns at once: for a worker that
// only tells the screens, and has nothing to wait for. Calls posted from one
// thread run in the order they were posted. The first call after a quiet
// time runs at the next turn of the event loop; calls that keep coming are
// run together every 2 ms meanwhile, so that a pool of workers does not wake
// the main thread once per call. On the main thread itself fn is queued the
// same way. fn must not throw (an exception it lets out is dropped).
void mainThreadPost(std::function<void()> fn);

// Has the posted calls that wait for the next 2 ms look run at the next turn
// of the event loop instead; nothing when none waits. A worker that runs out
// of work calls it: the last results of a run then reach the screens at
// once, not up to one interval later.
void mainThreadPostFlush();

// Sleeps ms milliseconds; on the main thread it keeps processing events
// meanwhile, so main-thread calls of workers are served during the wait.
void sleepPumping(int ms);

// On the main thread, runs the main-thread calls that workers are waiting
// for, and nothing else; elsewhere it does nothing. A main thread that waits
// for a worker without running the event loop calls it between its checks.
void serveMainThreadCalls();

// Gives the processor to another thread.
void yieldThread() noexcept;

// Names the calling thread for debuggers (cut to what the system allows).
void setCurrentThreadName(const char* name) noexcept;

// Has the calling thread yield the processors to the program's other threads
// when they want them: for a pool of workers that keeps every core busy,
// while the threads that feed it work and the main thread answers at once.
// Meanwhile it still gets every processor nobody else wants.
constexpr int BackgroundNiceStep = 10;
void setCurrentThreadBackground() noexcept;

} // namespace platform
