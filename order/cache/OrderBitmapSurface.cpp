/*
 * Holds one QImage, either taken over or filled from a drawable bitmap, and reports its size,
 * pixels and memory weight.
 */
#include "order/cache/OrderBitmapSurface.h"

#include "order/bitmap/QDRbitmap.h"

TOrderBitmapSurface::TOrderBitmapSurface(QImage surface) : fSurface(std::move(surface)) {}

TOrderBitmapSurface::TOrderBitmapSurface(const IOrderBitmap2D& bitmap)
{
    // Without data the surface stays null and measures 0 by 0.
    if (TQDRbitmap* data = bitmap.Data())
        data->AssignTo(fSurface);
}

int TOrderBitmapSurface::GetHeight() const
{
    return fSurface.height();
}

int TOrderBitmapSurface::GetWidth() const
{
    return fSurface.width();
}

qint64 TOrderBitmapSurface::BitmapByteWeight() const
{
    // Widened before multiplying: 30000 bytes a line times 80000 lines exceeds 32 bits.
    return qint64(sizeof(*this)) + qint64(sizeof(QImage)) + qint64(fSurface.bytesPerLine()) * fSurface.height();
}

QImage TOrderBitmapSurface::Data() const
{
    return fSurface;
}
