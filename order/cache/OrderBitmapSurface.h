#pragma once
// An entry's bitmap held as a pixel surface (QImage): the form that builds
// produce on worker threads and that any thread may read.

#include "order/cache/OrderBitmap.h"

#include <QImage>

class TOrderBitmapSurface : public IOrderBitmapSurface {
public:
    // Around a finished surface.
    explicit TOrderBitmapSurface(QImage surface);
    // A copy of the drawable bitmap's pixels.
    explicit TOrderBitmapSurface(const IOrderBitmap2D& bitmap);

    int GetHeight() const override;
    int GetWidth() const override;
    qint64 BitmapByteWeight() const override;
    QImage Data() const override;

private:
    QImage fSurface;
};
