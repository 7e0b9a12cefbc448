#pragma once
// An entry's bitmap held as a drawable bitmap (TQDRbitmap). Its pixels may be
// made and read on any thread; once a screen has drawn it, it also holds a
// screen form that belongs to the main thread, so a wrapper released
// elsewhere hands the bitmap to the main thread to be freed there.

#include "order/cache/OrderBitmap.h"

#include <memory>

class TOrderBitmap2D : public IOrderBitmap2D {
public:
    // Around a finished bitmap.
    explicit TOrderBitmap2D(std::unique_ptr<TQDRbitmap> bitmap);
    // A new drawable bitmap made from the surface's pixels.
    explicit TOrderBitmap2D(const IOrderBitmapSurface& surface);
    ~TOrderBitmap2D() override;

    int GetHeight() const override;
    int GetWidth() const override;
    qint64 BitmapByteWeight() const override;
    TQDRbitmap* Data() const override;

private:
    std::unique_ptr<TQDRbitmap> fBitmap;
};

// Frees the bitmap and clears the variable; a bitmap that holds a screen form
// is freed on the main thread, the caller waiting for it. Never raises.
void FreeAndNilSync(std::unique_ptr<TQDRbitmap>& bitmap) noexcept;
