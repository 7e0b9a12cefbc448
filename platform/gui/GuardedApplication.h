#pragma once
// The application object with the last net under every handler: Qt does not
// let exceptions travel through its event loop, so each slot, timer tick and
// event handler of the program runs its body through the handler guard; an
// exception that still reaches the event dispatch is caught here and handed
// to the failure handler the program installs (by default it is written to
// the standard error), and the event counts as handled.

#include <QApplication>

#include <exception>
#include <functional>

namespace platform {

class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    // Receives the failure (main thread); must not throw.
    using TFailureHandler = std::function<void(const char* context, const std::exception& e)>;

    TGuardedApplication(int& argc, char** argv);
    ~TGuardedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Installs the handler (empty: standard error).
    static void setFailureHandler(TFailureHandler handler);
    // Runs one event dispatch; an exception is handed to the handler and the
    // event counts as handled (true).
    static bool dispatchGuarded(const std::function<bool()>& dispatch) noexcept;
    // Hands a failure to the handler as the dispatch would.
    static void reportFailure(const char* context, const std::exception& e) noexcept;
};

} // namespace platform
