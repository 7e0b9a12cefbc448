/*
 * Turns whatever a handler body throws into an error trace and, when a show handler is installed,
 * a call to that handler.
 */
#include "foundation/core/Guard.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"

#include <mutex>
#include <stdexcept>

namespace {

std::mutex& showHandlerLock()
{
    // Built on first use, so a call during another file's static initialisation finds it ready.
    static std::mutex lock;
    return lock;
}

TGuardShowHandler& showHandler()
{
    static TGuardShowHandler handler;
    return handler;
}

void reportFailure(const char* context, const std::exception& e) noexcept
{
    errorTrace(QString::fromUtf8(context), &e);
    TGuardShowHandler handler;
    {
        // Copied under the lock but called after its release: a handler that re-enters guarded()
        // and fails there would otherwise deadlock on this non-recursive mutex.
        std::scoped_lock locker(showHandlerLock());
        handler = showHandler();
    }
    if (!handler)
        return;
    // An exception leaving this noexcept function would end the program through std::terminate.
    try {
        handler(e);
    } catch (const std::exception& showFailure) {
        errorTrace(QString::fromUtf8(context) + QStringLiteral(" (show)"), &showFailure);
    } catch (...) {
        errorTrace(QString::fromUtf8(context) + QStringLiteral(" (show): unknown exception"));
    }
}

} // namespace

bool guarded(const char* context, const std::function<void()>& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportFailure(context, e);
    } catch (...) {
        // Gives the trace and the show handler the std::exception they take.
        const std::runtime_error unknown("unknown exception");
        reportFailure(context, unknown);
    }
    return false;
}

void setGuardShowHandler(TGuardShowHandler handler)
{
    std::scoped_lock locker(showHandlerLock());
    showHandler() = std::move(handler);
}
