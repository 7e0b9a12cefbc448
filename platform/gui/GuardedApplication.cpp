/*
 * Wraps Qt's event delivery in a catch-all. notify sends each event through dispatchGuarded, which
 * turns an escaping exception into a call of reportFailure and counts the event as handled. The
 * installed handler is a function-local static behind a mutex, written by setFailureHandler and
 * read by reportFailure.
 */
#include "platform/gui/GuardedApplication.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace {

std::mutex& handlerLock()
{
    static std::mutex lock;
    return lock;
}

TGuardedApplication::TFailureHandler& failureHandler()
{
    static TGuardedApplication::TFailureHandler handler;
    return handler;
}

} // namespace

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TGuardedApplication::~TGuardedApplication() = default;

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return dispatchGuarded([&]() { return QApplication::notify(receiver, event); });
}

bool TGuardedApplication::dispatchGuarded(const std::function<bool()>& dispatch) noexcept
{
    try {
        return dispatch();
    } catch (const std::exception& e) {
        reportFailure("TGuardedApplication.notify", e);
    } catch (...) {
        // A thrown object of another type has no what(), so a runtime_error is made to fit the
        // handler's signature.
        reportFailure("TGuardedApplication.notify", std::runtime_error("unknown exception"));
    }
    return true;
}

void TGuardedApplication::setFailureHandler(TFailureHandler handler)
{
    std::scoped_lock locker(handlerLock());
    failureHandler() = std::move(handler);
}

void TGuardedApplication::reportFailure(const char* context, const std::exception& e) noexcept
{
    TFailureHandler handler;
    {
        // The handler is copied under the lock and called outside it, so a handler that installs
        // another one does not lock the mutex twice.
        std::scoped_lock locker(handlerLock());
        handler = failureHandler();
    }
    try {
        if (handler) {
            handler(context, e);
            return;
        }
    } catch (...) {
    }
    // Reached when no handler is installed and also when the handler itself threw, so the failure
    // is still printed.
    std::fprintf(stderr, "%s: %s\n", context, e.what());
}

} // namespace platform
