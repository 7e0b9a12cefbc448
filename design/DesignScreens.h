#pragma once
// Makes the page-design screens reachable from the lower subsystems: the
// picture editor through imageEditorOpen (interfaces/main/CtrlImageEditor.h).
// Called once at start-up.
void DesignScreensRegister();
