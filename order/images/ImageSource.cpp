/*
 * Ties each bitmap source to its cache from both ends: the source holds an atomic pointer to the
 * cache, and the cache holds a locked set of its sources. Attaching sets the pointer first and
 * then joins the set. A cache that ends clears the pointers of its sources, while a source that
 * ends leaves the set and then tells the cache.
 */
#include "order/images/ImageSource.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"

TImageCache::TImageCache() = default;

TImageCache::~TImageCache()
{
    detachAllSources();
}

void TImageCache::detachAllSources()
{
    std::lock_guard lock(fSourcesLock);
    for (TImageSource* src : fSources) {
        TImageCache* expected = this;
        src->fcache.compare_exchange_strong(expected, nullptr);
    }
    fSources.clear();
}

void TImageCache::sourceAttached(TImageSource* src)
{
    std::lock_guard lock(fSourcesLock);
    fSources.insert(src);
}

void TImageCache::sourceGone(TImageSource* src)
{
    std::lock_guard lock(fSourcesLock);
    fSources.erase(src);
}

TImageSource::TImageSource(QObject* parent) : TXMLSerializableNeedParent(parent) {}

TImageSource::~TImageSource()
{
    cacheDetach();
}

void TImageSource::cacheDetach()
{
    // The exchange hands the pointer to one caller only, so when a derived destructor has already
    // detached, the call from the base destructor finds null and does nothing.
    if (TImageCache* cache = fcache.exchange(nullptr)) {
        cache->sourceGone(this);
        try {
            cache->onImageSourceDestroyed(this);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TImageSource.Destroy"), &e);
        }
    }
}

TImageSource* TImageSource::GetImageCacheRef()
{
    return this;
}

void TImageSource::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    if (TImageCache* cache = fcache.load())
        cache->onImageSourceInvalidate(this, exceptBmp);
}

void TImageSource::onImageCacheAttached(TImageCache* cache)
{
    TImageCache* expected = nullptr;
    // On failure expected receives the cache already recorded, which tells a repeated attachment
    // from a second cache.
    if (fcache.compare_exchange_strong(expected, cache)) {
        cache->sourceAttached(this);
        return;
    }
    if (expected == cache)
        return;
    throw EappBase(QStringLiteral("TImageSource.onImageCacheAttached : attached to another cache repository"));
}

void TImageSource::onBitmapLoadErrorClear(IMainFrame*) {}

bool TImageSource::onBitmapLoadError(IMainFrame*, const std::exception&)
{
    return false;
}
