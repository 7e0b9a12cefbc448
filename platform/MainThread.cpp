#include "platform/MainThread.h"

#include "platform/MainThreadDispatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace platform {

bool isMainThread() noexcept
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return true;
    return QThread::currentThread() == app->thread();
}

namespace {

// One call waiting for the main thread.
struct TRequest {
    const std::function<void()>* fn = nullptr;
    std::exception_ptr failure;
    bool done = false;
};

std::mutex& requestLock()
{
    static std::mutex lock;
    return lock;
}

std::condition_variable& requestDone()
{
    static std::condition_variable done;
    return done;
}

std::deque<TRequest*>& requests()
{
    static std::deque<TRequest*> queue;
    return queue;
}

TMainThreadDispatcher* dispatcher(QCoreApplication* app)
{
    // Created once, then owned by the main thread for the rest of the run.
    static TMainThreadDispatcher* instance = [app]() {
        auto* d = new TMainThreadDispatcher();
        d->moveToThread(app->thread());
        return d;
    }();
    return instance;
}

// Made while the application object is made, on the main thread: a
// dispatcher first made by a worker would reach the main thread through
// Qt's event queue only, a hand-over thread checkers cannot see.
void dispatcherAtStart()
{
    dispatcher(QCoreApplication::instance());
}

void drainRequests()
{
    for (;;) {
        TRequest* request = nullptr;
        {
            std::scoped_lock locker(requestLock());
            if (requests().empty())
                return;
            request = requests().front();
            requests().pop_front();
        }
        std::exception_ptr failure;
        try {
            (*request->fn)();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            // Moved, not copied: the worker alone releases the exception.
            std::scoped_lock locker(requestLock());
            request->failure = std::move(failure);
            request->done = true;
        }
        requestDone().notify_all();
    }
}

// Calls posted to the main thread. Never freed: calls still waiting when the
// process ends are not run, and nothing of them is destroyed after the
// application object is gone.
std::deque<std::function<void()>>& posted()
{
    static auto* queue = new std::deque<std::function<void()>>();
    return *queue;
}

// A look at the posted calls is due (asked of the event loop, or on the
// dispatcher's timer); under requestLock, as the two below.
bool gPostedDrainAsked = false;
// Which looks are on their way: the timed one, and one asked of the next
// turn of the event loop.
bool gPostedTimerArmed = false;
bool gPostedLookSoon = false;

// The time between two looks at the posted calls while they keep coming.
constexpr int PostedBatchMs = 2;

} // namespace

Q_COREAPP_STARTUP_FUNCTION(dispatcherAtStart)

void TMainThreadDispatcher::drain()
{
    drainRequests();
}

void TMainThreadDispatcher::drainPosted()
{
    {
        std::scoped_lock locker(requestLock());
        gPostedLookSoon = false;
    }
    runPosted();
}

void TMainThreadDispatcher::runPosted()
{
    std::deque<std::function<void()>> batch;
    {
        std::scoped_lock locker(requestLock());
        batch.swap(posted());
        // Nothing came since the last look: the next call posted asks for a
        // turn of the event loop of its own.
        if (batch.empty()) {
            if (!gPostedTimerArmed && !gPostedLookSoon)
                gPostedDrainAsked = false;
            return;
        }
    }
    for (std::function<void()>& fn : batch) {
        try {
            fn();
        } catch (...) {
        }
        // Whatever the call held goes here, on the main thread.
        fn = nullptr;
    }
    // More calls are likely to follow (workers telling their results one
    // after the other): they wait for the next look, a moment later, rather
    // than waking the main thread one by one. One timed look at a time.
    {
        std::scoped_lock locker(requestLock());
        if (gPostedTimerArmed)
            return;
        gPostedTimerArmed = true;
    }
    QTimer::singleShot(PostedBatchMs, this, [this]() {
        {
            std::scoped_lock locker(requestLock());
            gPostedTimerArmed = false;
        }
        runPosted();
    });
}

void mainThreadPostFlush()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    {
        std::scoped_lock locker(requestLock());
        if (posted().empty() || gPostedLookSoon)
            return;
        gPostedLookSoon = true;
        gPostedDrainAsked = true;
    }
    if (!QMetaObject::invokeMethod(dispatcher(app), "drainPosted", Qt::QueuedConnection)) {
        // The timed look, already on its way, still runs them.
        std::scoped_lock locker(requestLock());
        gPostedLookSoon = false;
    }
}

void serveMainThreadCalls()
{
    if (isMainThread())
        drainRequests();
}

void mainThreadSynchronize(const std::function<void()>& fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        throw std::logic_error("mainThreadSynchronize: no application object");
    TMainThreadDispatcher* target = dispatcher(app);
    TRequest request;
    request.fn = &fn;
    {
        std::scoped_lock locker(requestLock());
        requests().push_back(&request);
    }
    if (!QMetaObject::invokeMethod(target, "drain", Qt::QueuedConnection)) {
        std::scoped_lock locker(requestLock());
        requests().erase(std::find(requests().begin(), requests().end(), &request));
        throw std::runtime_error("mainThreadSynchronize: the main thread did not take the call");
    }
    std::exception_ptr failure;
    {
        std::unique_lock locker(requestLock());
        requestDone().wait(locker, [&request]() { return request.done; });
        failure = std::move(request.failure);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void mainThreadPost(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        throw std::logic_error("mainThreadPost: no application object");
    TMainThreadDispatcher* target = dispatcher(app);
    bool ask = false;
    {
        std::scoped_lock locker(requestLock());
        posted().push_back(std::move(fn));
        ask = !gPostedDrainAsked;
        gPostedDrainAsked = true;
        if (ask)
            gPostedLookSoon = true;
    }
    // The first call after a quiet time is run at the next turn of the
    // event loop; those that follow it at the looks after that.
    // Asked by name: the call's record is then made inside Qt, and nothing
    // of ours crosses to the main thread outside the guarded queue.
    if (ask && !QMetaObject::invokeMethod(target, "drainPosted", Qt::QueuedConnection)) {
        std::scoped_lock locker(requestLock());
        posted().clear();
        gPostedDrainAsked = false;
        gPostedLookSoon = false;
        throw std::runtime_error("mainThreadPost: the main thread did not take the call");
    }
}

void sleepPumping(int ms)
{
    if (ms <= 0) {
        yieldThread();
        return;
    }
    if (!isMainThread() || QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, deadline.remainingTime())));
        if (!deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void yieldThread() noexcept
{
    std::this_thread::yield();
}

void setCurrentThreadName(const char* name) noexcept
{
    // Linux keeps 15 characters and the terminating zero.
    std::string shortName(name != nullptr ? name : "");
    if (shortName.size() > 15)
        shortName.resize(15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

void setCurrentThreadBackground() noexcept
{
    // Linux gives each thread a nice value of its own; raising it needs no
    // rights (and is never undone: the thread keeps its task).
    const auto tid = id_t(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, tid, std::min(current + BackgroundNiceStep, 19));
}

} // namespace platform
