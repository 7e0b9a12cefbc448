/*
 * Checks that an exception thrown during event dispatch ends in the failure handler, and that Qt's
 * messages go to an installed sink as formatted lines. Handler and sink are process-wide and here
 * capture locals of the test by reference, so they have to be replaced or removed before those
 * locals go.
 */
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/QtMessageSink.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(GuardedApplication, FailureOfAnEventDispatchGoesToTheHandlerAndCountsAsHandled)
{
    QStringList seen;
    platform::TGuardedApplication::setFailureHandler(
        [&](const char* context, const std::exception& e) { seen << QString::fromUtf8(context) + ": " + e.what(); });
    EXPECT_TRUE(platform::TGuardedApplication::dispatchGuarded([]() -> bool { throw std::runtime_error("boom"); }));
    // A thrown value that is no std::exception still reaches the handler, wrapped with the text
    // "unknown exception".
    EXPECT_TRUE(platform::TGuardedApplication::dispatchGuarded([]() -> bool { throw 7; }));
    // Without an exception the callback's own result passes through.
    EXPECT_FALSE(platform::TGuardedApplication::dispatchGuarded([]() { return false; }));
    // A failing handler stays inside too.
    platform::TGuardedApplication::setFailureHandler(
        [](const char*, const std::exception&) { throw std::logic_error("handler broken"); });
    EXPECT_TRUE(platform::TGuardedApplication::dispatchGuarded([]() -> bool { throw std::runtime_error("x"); }));
    platform::TGuardedApplication::setFailureHandler({});
    EXPECT_EQ(seen, QStringList({"TGuardedApplication.notify: boom", "TGuardedApplication.notify: unknown exception"}));
}

TEST(QtMessageSink, QtMessagesReachTheSinkUntilRemoved)
{
    QStringList lines;
    platform::installQtMessageSink([&](QtMsgType, const QString& line) { lines << line; });
    qWarning("style sheet could not be parsed");
    qCritical("bad");
    platform::removeQtMessageSink();
    EXPECT_EQ(lines, QStringList({"Qt warning: style sheet could not be parsed", "Qt critical: bad"}));
    // A named category appears in brackets; the messages above used the default category and show
    // none.
    EXPECT_EQ(platform::qtMessageLine(QtInfoMsg, QStringLiteral("qt.qpa"), QStringLiteral("x")), "Qt info [qt.qpa]: x");
}
