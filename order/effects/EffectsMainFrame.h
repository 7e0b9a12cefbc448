#pragma once
// What the picture rendering asks of the main window.

class IMainFrame;

// True when the main window can draw pictures now. Pictures are drawn on
// QImage, which any thread may do, so the answer does not depend on the
// calling thread; without a main window (tools, benchmarks) it is true.
bool effectsRenderingReady(IMainFrame* main);
