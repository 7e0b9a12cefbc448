#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform {

bool isMainThread() noexcept
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return true;
    return QThread::currentThread() == app->thread();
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
    std::exception_ptr failure;
    // The functor runs on the main thread while this thread is blocked, so the
    // failure slot needs no lock: the blocking call orders both accesses.
    const bool posted = QMetaObject::invokeMethod(
        app,
        [&fn, &failure]() {
            try {
                fn();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (!posted)
        throw std::runtime_error("mainThreadSynchronize: the main thread did not take the call");
    if (failure)
        std::rethrow_exception(failure);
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

} // namespace platform
