// The one main of every test executable: it creates the single QApplication
// on the offscreen platform so that widget, pixmap and timer code can run
// headless, then hands over to GoogleTest.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The folders named after the organization, with the test mode of the
// standard paths on and off.
QStringList organizationFolders()
{
    QStringList folders;
    const bool testMode = QStandardPaths::isTestModeEnabled();
    for (bool on : {false, true}) {
        QStandardPaths::setTestModeEnabled(on);
        for (auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation,
                              QStandardPaths::GenericConfigLocation}) {
            const QString base = QStandardPaths::writableLocation(location);
            if (!base.isEmpty())
                folders << QDir(base).filePath(QCoreApplication::organizationName());
        }
    }
    QStandardPaths::setTestModeEnabled(testMode);
    return folders;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// A test program may add leak suppressions of its own (the web engine's
// program does) by defining this function; the common ones come first.
extern "C" __attribute__((weak)) const char* quindraTestLeakSuppressions();

// Qt's gesture manager owns the recognizer a scroller registers for its
// gesture but forgets it when the scroller gives it up (its widget goes, or
// the gesture is ungrabbed) before the recognizer made any gesture, which in
// a headless test is always: only that allocation is left out of the check.
extern "C" const char* __lsan_default_suppressions()
{
    // Asked for at exit, after static objects are gone: a plain buffer.
    static char all[4096];
    std::snprintf(all, sizeof all, "%s%s", "leak:QScroller::grabGesture\n",
                  quindraTestLeakSuppressions != nullptr ? quindraTestLeakSuppressions() : "");
    return all;
}
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quindra");
    // Every test process keeps its settings, caches and data apart. CTest
    // runs each test in a process of its own, many at once: with one shared
    // settings file, a test that saves the kiosk use would change the road
    // another test's window starts on.
    QApplication::setOrganizationName(QStringLiteral("Quindra-test-") + QString::number(QCoreApplication::applicationPid()));
    const int result = RUN_ALL_TESTS();
    for (const QString& folder : organizationFolders())
        QDir(folder).removeRecursively();
    return result;
}
