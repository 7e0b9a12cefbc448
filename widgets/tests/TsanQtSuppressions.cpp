// Qt's image code (smooth scaling, format conversion, transformed drawing of
// large pictures) splits its work over Qt's own worker pool inside the Qt
// libraries, whose threads also run GLib's allocator; ThreadSanitizer cannot
// see their locks in an uninstrumented build. Reports whose stacks run
// through those libraries are dropped; races in the program's own code (the
// edit log, the snapshots, the bitmaps) are still reported. Posted events,
// allocated on the sending thread and freed on the receiving one under Qt's
// own locks, are ignored for the same reason.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so\n"
           "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n"
           "race:libglib-2.0.so\n";
}
#endif
