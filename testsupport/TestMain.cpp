// The one main of every test executable: it creates the single QApplication
// on the offscreen platform so that widget, pixmap and timer code can run
// headless, then hands over to GoogleTest.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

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

#if defined(__SANITIZE_THREAD__)
// A test program may add ThreadSanitizer suppressions of its own by defining
// this function; the common ones come first.
extern "C" __attribute__((weak)) const char* quindraTestTsanSuppressions();

// Qt is not instrumented: what its own code does with memory is
// never seen, and its locks are futexes that ThreadSanitizer cannot see
// either. What it still sees are the C library calls Qt makes (memory
// allocated, freed, copied or cleared, its condition variables), and those
// then look unordered. Only calls made by Qt's libraries themselves are
// ignored; every access of the program's own code, also to memory that Qt
// handed over, stays checked.
//
// Asked for while the sanitizer starts, before its shadow memory exists: the
// function must not be instrumented, nor call the C library.
extern "C" __attribute__((no_sanitize_thread)) const char* __tsan_default_suppressions()
{
    static const char common[] =
        // Qt's event queue allocates a posted event on the sending thread and
        // frees it on the receiving one; Qt's worker pool (image scaling and
        // conversion) allocates a job on the caller's thread and frees it on
        // a worker, and at exit destroys each worker's wait condition after
        // waiting for the worker through its own futex.
        "called_from_lib:libQt6Core.so\n"
        // The image code's own copies and fills of pixel buffers on the workers.
        // (Never GLib: the event dispatcher wakes a thread through an eventfd
        // that GLib writes and reads, the one hand-over of a posted event
        // that the sanitizer sees; ignoring GLib's calls would lose it.)
        "called_from_lib:libQt6Gui.so\n"
        // The C library keeps the time zone's name in memory it frees and
        // allocates again at each local-time conversion, under a lock of its
        // own (a futex); Qt converts on every thread that writes a trace line.
        "race:tzset_internal\n"
        // The dynamic loader frees a finished thread's thread-local blocks
        // when a new thread takes over its cached stack, under the C
        // library's own stack-cache lock.
        "race:_dl_deallocate_tls\n";
    static char all[4096];
    const char* own = quindraTestTsanSuppressions != nullptr ? quindraTestTsanSuppressions() : "";
    // Plain loops over a plain array: a range over an initializer list calls
    // its begin and end, which an unoptimised build leaves as instrumented calls.
    const char* const parts[] = {common, own};
    std::size_t n = 0;
    for (std::size_t p = 0; p < sizeof parts / sizeof parts[0]; ++p)
        for (const char* c = parts[p]; *c != '\0' && n + 1 < sizeof all; ++c)
            all[n++] = *c;
    all[n] = '\0';
    return all;
}
#endif

int main(int argc, char** argv)
{
#if defined(__SANITIZE_THREAD__)
    // GLib's slice allocator, which Qt's event dispatcher uses on every
    // thread it starts, hands its memory from one thread to the next under
    // GLib's own futex locks. It reads its setting when GLib loads, before
    // main: the program starts itself again with plain allocations instead.
    if (qEnvironmentVariableIsEmpty("G_SLICE")) {
        setenv("G_SLICE", "always-malloc", 1);
        execv("/proc/self/exe", argv);
    }
#endif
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
