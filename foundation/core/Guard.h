#pragma once
// The one guard of every Qt slot, timer tick and event handler: Qt does not
// let exceptions travel through its event loop, so each handler runs its body
// through guarded(), which traces a failure and hands it to the show handler
// that the main window installs (no handler: the trace line only).

#include <exception>
#include <functional>

// Shows a failure to the customer; called on the thread of the failed handler.
using TGuardShowHandler = std::function<void(const std::exception& e)>;

// Runs fn; an exception never leaves. A failure is written as the ERROR trace
// "<context>" with the exception, then shown. Answers true when fn ended normally.
bool guarded(const char* context, const std::function<void()>& fn) noexcept;

// Installs (or with an empty function removes) the show handler. Main thread.
void setGuardShowHandler(TGuardShowHandler handler);
