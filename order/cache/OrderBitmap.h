#pragma once
// What the screens and the builders hold of a cached bitmap: the shared entry
// (IOrderBitmap), the two forms its bitmap can take (a pixel surface usable on
// any thread, IOrderBitmapSurface; a drawable bitmap, IOrderBitmap2D, whose
// screen form belongs to the main thread), the observer told when a build
// ends (IOrderBitmapNotif), and the cache's own side of an entry
// (IOrderBitmapForCache) with its key (TOrderBitmapCacheId).
//
// Every interface is held by std::shared_ptr. Observers are held weakly: one
// that is gone is never called.

#include "interfaces/main/MainTypes.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class QObject;
class TImageSource;
class TQDRbitmap;
class TThreadTaskQueueBase;

// Whether cancelling a build waits until it has stopped.
enum ThreadTaskWaitMode { ttwm_nowait, ttwm_wait };

class IOrderBitmapContainer {
public:
    virtual ~IOrderBitmapContainer() = default;
    virtual int GetHeight() const = 0;
    virtual int GetWidth() const = 0;
    // The memory this representation costs, pixels included.
    virtual qint64 BitmapByteWeight() const = 0;
};

// A pixel surface; usable on any thread. The pixels are shared with the
// cache and never changed: a user that must change them copies first.
class IOrderBitmapSurface : public IOrderBitmapContainer {
public:
    virtual QImage Data() const = 0;
};

// A drawable bitmap. Its pixels may be read on any thread; its screen form
// (TQDRbitmap::Pixmap) is made and released on the main thread only.
class IOrderBitmap2D : public IOrderBitmapContainer {
public:
    virtual TQDRbitmap* Data() const = 0;
};

class IOrderBitmap;

// Told when a build that it waited for has ended (loaded, or failed and
// replaced by a placeholder). Controls (QObjects) are told on the main thread.
class IOrderBitmapNotif {
public:
    virtual ~IOrderBitmapNotif() = default;
    virtual void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) = 0;
};

using IOrderBitmapNotifPtr = std::shared_ptr<IOrderBitmapNotif>;

class IOrderBitmap {
public:
    virtual ~IOrderBitmap() = default;

    // True when the bitmap is there. Otherwise starts or promotes its build
    // on taskQueue (or builds it at once when forced, or when taskQueue is
    // the calling thread's own queue) and registers notif to be told when it
    // ends. Never raises except ETaskRetry.
    virtual bool IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, const IOrderBitmapNotifPtr& notif,
                                bool bForceLoad) = 0;
    // The same for a control that implements IOrderBitmapNotif: it is told on
    // the main thread through the cache's proxy, and only while it lives.
    virtual bool IsBitmapLoaded(TThreadTaskQueueBase* taskQueue, QObject* control, bool bForceLoad) = 0;
    // A plain test, no side effect.
    virtual bool IsBitmapLoaded() = 0;
    virtual bool IsBitmapSurfaceLoaded() = 0;
    // The bitmap as a surface or as a drawable bitmap, switching the entry's
    // representation when needed; raises on an entry that is not loaded.
    virtual std::shared_ptr<IOrderBitmapSurface> BitmapSurface() = 0;
    virtual std::shared_ptr<IOrderBitmap2D> Bitmap() = 0;
    virtual void NotifUnregister(const IOrderBitmapNotifPtr& notif) = 0;
    virtual void NotifUnregister(QObject* control) = 0;
};

using IOrderBitmapPtr = std::shared_ptr<IOrderBitmap>;

// The cache key. Compared and hashed on every field, with the sizes kept
// whole, so that two sizes of one picture never share an entry.
struct TOrderBitmapCacheId {
    TImageSource* imageSource = nullptr;
    int bitmapWidthMax = 0;
    int bitmapHeightMax = 0;
    int bitmapMode = 0;

    bool operator==(const TOrderBitmapCacheId& other) const = default;
};

struct TOrderBitmapCacheIdHash {
    std::size_t operator()(const TOrderBitmapCacheId& id) const noexcept;
};

// What the cache and the build task use of an entry.
class IOrderBitmapForCache : public IOrderBitmap {
public:
    virtual qint64 BitmapByteWeight() = 0;
    // Leaves the cache for good. True when the pending build was stopped.
    virtual bool CacheDetach(ThreadTaskWaitMode waitMode) = 0;
    virtual TOrderBitmapCacheId CacheKey() = 0;
    // Held by anyone beyond the cache's map and the one caller that asks.
    virtual bool IsUsed() = 0;
    virtual QString DbgInfo() = 0;
    virtual void onBitmapBuild() = 0;
    virtual TImageSource* ImageSource() = 0;
    // Removes the control's observer; true when the waiting list became empty by it.
    virtual bool ctrlDestroyed(const IOrderBitmapNotif* ctrl) = 0;
    virtual void ctrlUseStart() = 0;
    virtual void ctrlUseUsed() = 0;
    virtual bool ctrlUseEnd() = 0;
    virtual void ctrlUseDec() = 0;
    virtual void ctrlUseInc() = 0;
    // Cancels the pending build; true when there is none left to deliver.
    virtual bool loadTaskCancel(ThreadTaskWaitMode waitMode) = 0;
};

using IOrderBitmapForCachePtr = std::shared_ptr<IOrderBitmapForCache>;
