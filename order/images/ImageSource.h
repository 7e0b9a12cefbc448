#pragma once
// The sources of bitmaps for the process-wide bitmap cache: every picture,
// print, print group, frame and page. A source is attached to at most one
// cache for its whole life, and tells it when it ends or its bitmaps go stale.
//
// Threads: the cache builds bitmaps on its task threads; the attachment is
// atomic so that a build and the main thread may meet it.

#include "foundation/serializer/XMLSerializable.h"

#include "interfaces/main/MainTypes.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_set>

class IMainFrame;
class IOrderBitmap;
class TImageSource;
class TQDRbitmap;

// The cache side of the contract, implemented by the bitmap cache. It knows
// every source attached to it, so that a cache that ends first detaches them
// and a source that outlives it never calls into freed memory.
class TImageCache {
public:
    TImageCache();
    virtual ~TImageCache();

    virtual void onImageSourceDestroyed(TImageSource* src) = 0;
    // Drops the source's entries except exceptBmp.
    virtual void onImageSourceInvalidate(TImageSource* src, const std::shared_ptr<IOrderBitmap>& exceptBmp) = 0;

protected:
    // Forgets every attached source; they stop calling this cache.
    void detachAllSources();

private:
    friend class TImageSource;
    void sourceAttached(TImageSource* src);
    void sourceGone(TImageSource* src);

    std::mutex fSourcesLock;
    std::unordered_set<TImageSource*> fSources;
};

class TImageSource : public TXMLSerializableNeedParent {
    Q_OBJECT
public:
    explicit TImageSource(QObject* parent = nullptr);
    ~TImageSource() override;

    // Pixel size (property ImageSize).
    virtual QSizeF GetImageSize() = 0;
    QSizeF ImageSize() { return GetImageSize(); }
    virtual QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) = 0;
    // The key under which the cache files this source's bitmaps.
    virtual TImageSource* GetImageCacheRef();
    virtual void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp);
    // Builds a bitmap on a cache task thread: either a pixel surface (a null
    // QImage meaning none) or a drawable bitmap.
    virtual void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                    TOrderBitmapMode bitmapMode, QImage& bitmapSurface,
                                    std::unique_ptr<TQDRbitmap>& bitmap) = 0;
    // The first call records the cache; another cache later raises.
    virtual void onImageCacheAttached(TImageCache* cache);
    virtual void onBitmapLoadErrorClear(IMainFrame* main);
    // True when a placeholder took the failed bitmap's place.
    virtual bool onBitmapLoadError(IMainFrame* main, const std::exception& ex);
    virtual QString DebugLabel() = 0;

    TImageCache* Cache() const { return fcache.load(); }

protected:
    // Leaves the cache, waiting for a bitmap being built from this source.
    // A source whose drawing reads its own parts calls it first in its
    // destructor, before those parts go: the base destructor would wait only
    // once they are gone.
    void cacheDetach();

private:
    friend class TImageCache;
    std::atomic<TImageCache*> fcache{nullptr};
};
