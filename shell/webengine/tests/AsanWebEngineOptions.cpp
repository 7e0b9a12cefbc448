// QtWebEngine's own library (Chromium inside it) frees some objects through a
// base of another size, which AddressSanitizer reports as a new-delete type
// mismatch on every page load. The sanitizer has no suppression by library for
// this check, so it is switched off for this test program only: it is the one
// program that loads QtWebEngine, and every other program keeps the check.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

// What QtWebEngine's Chromium and fontconfig keep until the process ends is
// reported as leaked at exit; only those two libraries' own allocations are
// left out of the leak check (the test main adds them to the common list).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* quindraTestLeakSuppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n";
}
#endif
