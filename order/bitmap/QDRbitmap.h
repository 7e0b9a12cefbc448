#pragma once
// The drawable bitmap of every picture that the system makes itself, and the
// rules that keep bitmaps and threads apart.
//
// Threads: a TQDRbitmap keeps its pixels in a QImage, which may be created,
// sized, painted, copied and freed on any thread (pictures are rendered off
// the main thread). The device-dependent form of a bitmap, the QPixmap that a
// screen draws, belongs to the main thread: it is created, copied out and
// released there only, and a TQDRbitmap gives it back after each batch of
// drawing (FreeTextures) so that it never holds more than its pixels for long.
// No bitmap is sized before the renderer's largest bitmap side is known.

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <atomic>
#include <vector>

class TQDRbitmap {
public:
    TQDRbitmap();
    TQDRbitmap(int width, int height);
    ~TQDRbitmap();
    TQDRbitmap(const TQDRbitmap&) = delete;
    TQDRbitmap& operator=(const TQDRbitmap&) = delete;

    // Raises when a bitmap of that size cannot be made now: the renderer is
    // not ready, or a side is above the largest size.
    static void CheckSize(int width, int height);
    // Resizes (negative sides count as 0); the pixels are cleared to transparent.
    // Raises when the renderer is not ready or a side is above the largest size.
    void SetSize(int width, int height);
    // Copies the surface in; a surface above the largest size is reduced,
    // keeping its proportions.
    void AssignFromSurface(const QImage& source);
    // Copies the pixels out into a surface of 4 bytes a pixel (Format_ARGB32).
    void AssignTo(QImage& destination) const;

    int Width() const;
    int Height() const;
    bool IsEmpty() const;
    // The pixels, to paint on with a QPainter (Format_ARGB32_Premultiplied,
    // or Format_RGB32 for opaque pictures). Not locked: the holder paints alone.
    QImage& Image() { return fImage; }
    const QImage& Image() const { return fImage; }
    // Takes over a finished picture without a copy.
    void SetImage(QImage image);

    // The device-dependent bitmap for drawing on screen; main thread only.
    // Kept until FreeTextures.
    QPixmap Pixmap();
    bool HasTextures() const;
    // Gives the device-dependent bitmap back; the pixels stay.
    void FreeTextures();

    // Painting brackets: a bitmap inside a scene is passed over by the
    // deferred clean-up.
    void BeginScene();
    void EndScene();
    int SceneCount() const { return fSceneCount.load(); }

private:
    mutable QMutex fLock;
    QImage fImage;
    QPixmap fPixmap;
    std::atomic<int> fSceneCount{0};
};

// The bitmaps one painting batch drew: after the batch their device-dependent
// bitmaps are given back, each once, so that only their pixels stay. Belongs
// to one widget's painting on the main thread.
class TCanvasHelper {
public:
    TCanvasHelper() = default;
    ~TCanvasHelper();
    TCanvasHelper(const TCanvasHelper&) = delete;
    TCanvasHelper& operator=(const TCanvasHelper&) = delete;

    // The device-dependent bitmap of bmp, listed for release (once).
    QPixmap PixmapForDrawing(TQDRbitmap* bmp);
    void AddBmpTexturesToFree(TQDRbitmap* bmp);
    // Releases what the batch listed; a failure on one bitmap is traced and
    // the others are released all the same.
    void ProcessTexturesToFree();
    int TexturesToFreeCount() const { return static_cast<int>(fTexturesToFree.size()); }

private:
    std::vector<TQDRbitmap*> fTexturesToFree;
};

// True on the process's main (GUI) thread.
bool qdrIsMainThread();

// The renderer's largest bitmap side in pixels; 0 or less: not ready.
int bitmapMaxSize();
void setBitmapMaxSize(int maxSize);

// A device-dependent bitmap of a surface; raises off the main thread.
QPixmap qdrPixmapFromSurface(const QImage& surface);
// The pixels of a device-dependent bitmap as a surface; raises off the main thread.
void qdrPixmapAssignTo(const QPixmap& pixmap, QImage& destination);

// Deferred clean-up list: bitmaps whose device-dependent part is released
// by the off-screen renderers when they finish. Main thread only.
void bitmapWithResToCleanAdd(TQDRbitmap* bmp);
void bitmapWithResCleanUp();
void bitmapWithResToCleanRemove(TQDRbitmap* bmp);
int bitmapWithResToCleanCount();
