#pragma once
// The last nets of the running application: a failure that reaches Qt's
// event dispatch is traced and shown by the main window, and Qt's own
// messages go to the trace log as DEBUG lines.

class TMainNavi;

// Installs both for window (none: traced only). Main thread.
void installAppHandlers(TMainNavi* window);
// Removes both.
void removeAppHandlers();
