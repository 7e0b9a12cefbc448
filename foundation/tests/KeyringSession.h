#pragma once
// Runs one test of this executable again in a child process against a private
// Secret Service (see keyring-session.sh), so that keychain tests never touch
// the user's keyring and the test process itself keeps no D-Bus connection.

#include <QString>

namespace keyringsession {

// The mode of the session this process runs in ("keyring", "none"), or empty
// in the ordinary test process.
QString currentMode();

// True when dbus-run-session can be found.
bool available();

// Runs the test named testName (Suite.Name) in a child process in the given
// mode. Returns true when the child ran that one test and it passed; output
// receives the child's standard output and error.
bool runChild(const QString& mode, const QString& testName, QString& output);

} // namespace keyringsession

// Opening line of a keychain test: in the ordinary test process it runs the
// test again in a keyring session of the given mode, checks that it passed and
// returns; inside the child it goes on into the test body.
#define QUINDRA_RUN_IN_KEYRING_SESSION(mode)                                                  \
    do {                                                                                       \
        if (keyringsession::currentMode().isEmpty()) {                                         \
            if (!keyringsession::available())                                                  \
                GTEST_SKIP() << "dbus-run-session is not installed: no private Secret Service"; \
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();        \
            QString out;                                                                       \
            const bool ok = keyringsession::runChild(                                          \
                mode, QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.')            \
                          + QString::fromUtf8(info->name()), out);                             \
            EXPECT_TRUE(ok) << out.toStdString();                                              \
            return;                                                                            \
        }                                                                                      \
        ASSERT_EQ(keyringsession::currentMode(), QStringLiteral(mode));                        \
    } while (false)
