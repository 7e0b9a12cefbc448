#pragma once
// Small helpers shared by the drawing of pages, frames and borders.

#include "interfaces/main/MainTypes.h"

#include <QString>

class IMainFrame;
class TThreadTaskQueueBase;

// Raises ETaskNotReady "<label>.onAsyncBitmapBuild: 2D rendering not ready"
// while the main window cannot draw; the queue runs the task again later.
void renderReadyCheck(IMainFrame* main, const QString& label);
// The queue whose task runs on the calling thread (a bitmap-cache build), or nothing.
TThreadTaskQueueBase* renderCurrentQueue();
// A whole pixel count from a length in pixels.
int renderRound(double px);
// The main window's memory figure, for the debug traces.
QString renderMemoryText(IMainFrame* main);
bool renderDebugMode(IMainFrame* main);
