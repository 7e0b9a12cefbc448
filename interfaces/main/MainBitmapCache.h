#pragma once
// What the main window keeps of the process-wide bitmap cache: it creates the
// cache when it starts, hands entries out through its BitmapCache operation,
// forwards the controls' drawing passes, frees the entries nobody holds when
// an order is cancelled or the customer clears the cache, and empties the
// cache when it closes. The cache itself lives with the order model.
//
// Threads: Access may be called from any thread; the control operations are
// called on the main thread only.

#include "interfaces/main/MainTypes.h"

#include <memory>

class IOrderBitmap;
class QObject;
class TImageSource;

class IMainBitmapCache {
public:
    virtual ~IMainBitmapCache() = default;

    // The shared entry for that key, created when missing; builds nothing.
    virtual std::shared_ptr<IOrderBitmap> Access(TImageSource* imageSource, int bitmapWidthMax, int bitmapHeightMax,
                                                 TOrderBitmapMode bitmapMode) = 0;
    // A control's drawing pass, its end, and the control's end.
    virtual void controlStartUse(QObject* ctrl) = 0;
    virtual void controlEndUse(QObject* ctrl, bool bUseCleanEnabled) = 0;
    virtual void controlDestroyed(QObject* ctrl) = 0;
    // Drops every entry that nobody holds, whatever the limits.
    virtual void memoryCleanUp() = 0;
    // Writes the cache's contents to the trace log.
    virtual void memoryDebugDump() = 0;
    // Drops every entry.
    virtual void ClearAll() = 0;
};
