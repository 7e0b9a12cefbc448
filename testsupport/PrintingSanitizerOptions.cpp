// The address checker's options of the test programs that print (the direct
// prints and the kiosk road): printing loads Qt's print-support plugin and
// the printing system's library with it; the leak checker's tracer then finds
// a thread-local block of theirs whose recorded range is garbage and dies at
// exit, after every test passed. The checker does not follow thread-local
// blocks of loaded libraries in these programs: those libraries are not ours,
// and the heap stays checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
