// Qt's event queue allocates a posted event on the sending thread and frees it
// on the receiving one, synchronised by Qt's own locks, which ThreadSanitizer
// cannot see in an uninstrumented Qt. Only what the Qt libraries themselves
// allocate and free is ignored; the program's own hand-overs to the main
// thread go through standard locks and stay checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so\n";
}
#endif
