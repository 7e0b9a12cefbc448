/*
 * Checks that guarded returns true when its body completes and false when it throws, even a plain
 * int.
 */
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(HandlerGuard, KeepsFailuresInsideAndHandsThemToTheShowHandler)
{
    QStringList shown;
    setGuardShowHandler([&](const std::exception& e) { shown << exceptionMessage(e); });
    EXPECT_TRUE(guarded("Test.ok", []() {}));
    EXPECT_FALSE(guarded("Test.user", []() { throw EUser(QStringLiteral("Login is required")); }));
    EXPECT_FALSE(guarded("Test.unknown", []() { throw 42; }));
    // A failing show handler stays inside too.
    setGuardShowHandler([](const std::exception&) { throw std::runtime_error("no message box"); });
    EXPECT_FALSE(guarded("Test.show", []() { throw std::logic_error("broken"); }));
    setGuardShowHandler({});
    // The thrown 42 arrives as "unknown exception"; "broken" is absent because the recording
    // handler was replaced before it was thrown.
    EXPECT_EQ(shown, QStringList({"Login is required", "unknown exception"}));
}
