#pragma once
// The bitmap of an edited picture (a print or a frame with its edit log),
// built on a cache task thread: the source picture is taken from the bitmap
// cache at the size the edits need, its colours are changed and it is framed
// as the log says. With bitmapWidthMax 0 the picture is built at its full
// output resolution (the upload file).
//
// Threads: the edit log and the picture's own state are read on the main
// thread (one synchronous hand-over, none when called there); everything
// else runs on the calling thread, on pixel surfaces. The cache's source
// surface is only read: it is never changed and never handed out.

#include "interfaces/main/MainTypes.h"

#include <QImage>
#include <memory>

class IMainFrame;
class TImageWithEffects;
class TQDRbitmap;

// On return bitmapSurface or bitmap holds the result (one of them). Raises
// ESystem without a source picture, ETaskNotReady while the source picture
// is not in the cache yet (the task runs again later).
void editedBitmapBuild(TImageWithEffects* image, IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                       TOrderBitmapMode bitmapMode, QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap);

// The mode's name, for traces.
QString orderBitmapModeName(TOrderBitmapMode mode);
