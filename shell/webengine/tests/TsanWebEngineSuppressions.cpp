// ThreadSanitizer suppressions of the programs that run the web engine, after the common
// ones (testsupport/TestMain.cpp). QtWebEngine's Chromium is not instrumented
// either: its threads (the IO thread, the thread pool) allocate, lock and free
// their own objects under Chromium's own atomics, which the sanitizer cannot
// follow. Every report of this program had both accesses inside the engine.
#if defined(__SANITIZE_THREAD__)
// Asked for while the sanitizer starts: not instrumented.
extern "C" __attribute__((no_sanitize_thread)) const char* quindraTestTsanSuppressions()
{
    return
        // The C library calls the engine makes itself.
        "called_from_lib:libQt6WebEngineCore.so\n"
        // The engine's strings are copied and freed by the standard library's
        // template code, which the dynamic linker binds to the copy in this
        // program: a report with the engine's library in its stacks is
        // dropped (the program's own code runs on the main thread here).
        "race:libQt6WebEngineCore.so\n"
        // The engine's device watcher opens a socket through libudev that its
        // IO thread then watches through libevent.
        "called_from_lib:libudev.so\n"
        "called_from_lib:libevent-2.1.so\n"
        // Font look-ups of the engine's threads and of Qt on the main thread
        // share fontconfig's caches, under fontconfig's own locks.
        "race:libfontconfig.so\n"
        // The engine's certificate checks (HTTPS pages) lock through NSPR.
        "race:libnspr4.so\n"
        // The engine's own threads, which it ends as it likes after the last
        // page has gone.
        "thread:libQt6WebEngineCore.so\n";
}
#endif
