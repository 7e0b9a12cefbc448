/*
 * Wraps one TQDRbitmap for a cache entry and answers its size and memory cost. Both constructors
 * make the wrapper the only owner, and its destructor leaves the choice of the freeing thread to
 * FreeAndNilSync.
 */
#include "order/cache/OrderBitmap2D.h"

#include "foundation/trace/Trace.h"
#include "order/bitmap/QDRbitmap.h"
#include "platform/MainThread.h"

#include <QCoreApplication>

void FreeAndNilSync(std::unique_ptr<TQDRbitmap>& bitmap) noexcept
{
    // Taken over first, so the caller's variable is null on every way out.
    std::unique_ptr<TQDRbitmap> owned = std::move(bitmap);
    if (!owned)
        return;
    // Pixels alone may be freed anywhere; a screen form only on the main thread.
    if (platform::isMainThread() || !owned->HasTextures() || QCoreApplication::instance() == nullptr)
        return;
    try {
        // The lambda may capture a local by reference because this call returns only after it has
        // run.
        platform::mainThreadSynchronize([&owned]() { owned.reset(); });
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("FreeAndNilSync"), &e);
    }
}

TOrderBitmap2D::TOrderBitmap2D(std::unique_ptr<TQDRbitmap> bitmap) : fBitmap(std::move(bitmap)) {}

TOrderBitmap2D::TOrderBitmap2D(const IOrderBitmapSurface& surface) : fBitmap(std::make_unique<TQDRbitmap>())
{
    fBitmap->AssignFromSurface(surface.Data());
}

TOrderBitmap2D::~TOrderBitmap2D()
{
    FreeAndNilSync(fBitmap);
}

int TOrderBitmap2D::GetHeight() const
{
    return fBitmap ? fBitmap->Height() : 0;
}

int TOrderBitmap2D::GetWidth() const
{
    return fBitmap ? fBitmap->Width() : 0;
}

qint64 TOrderBitmap2D::BitmapByteWeight() const
{
    // Stored rows are counted, padding included: 50 rows of 400 bytes add 20000.
    qint64 weight = qint64(sizeof(*this)) + qint64(sizeof(TQDRbitmap));
    if (fBitmap)
        weight += qint64(fBitmap->Image().bytesPerLine()) * fBitmap->Height();
    return weight;
}

TQDRbitmap* TOrderBitmap2D::Data() const
{
    return fBitmap.get();
}
