/*
 * Keeps the pixels of a bitmap in a QImage and makes a QPixmap from them only when the screen
 * needs one. Replacing the pixels drops the pixmap, so that the next Pixmap() call builds a fresh
 * one; painting through Image() does not, so FreeTextures must follow it before the change can
 * show. Pixmaps are given back in two ways: TCanvasHelper frees those of its own batch, and a
 * process-wide list serves the deferred clean-up. The list holds plain pointers, which the
 * destructor of a bitmap takes out.
 */
#include "order/bitmap/QDRbitmap.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "platform/MainThread.h"

#include <QMutexLocker>
#include <algorithm>
#include <vector>

namespace {

// A common GPU texture limit; the renderer is ready from the start since
// pictures are rendered on QImage.
std::atomic<int> gBitmapMaxSize{16384};

// Touched on the main thread only (bitmaps with a device-dependent part are
// released there), guarded all the same against a stray caller.
QMutex gCleanUpLock;
// Built on first use, so it does not depend on the order in which statics are initialised. Callers
// hold gCleanUpLock for as long as they use the reference.
std::vector<TQDRbitmap*>& cleanUpList()
{
    static std::vector<TQDRbitmap*> list;
    return list;
}

void checkMainThread(const char* message)
{
    if (!qdrIsMainThread())
        throw EappBase(QString::fromLatin1(message));
}

QImage::Format drawFormat(const QImage& source)
{
    return source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

bool qdrIsMainThread()
{
    return platform::isMainThread();
}

int bitmapMaxSize()
{
    return gBitmapMaxSize.load();
}

void setBitmapMaxSize(int maxSize)
{
    gBitmapMaxSize.store(maxSize);
}

QPixmap qdrPixmapFromSurface(const QImage& surface)
{
    checkMainThread("TBitmap.Create: creation forbidden for background thread");
    return QPixmap::fromImage(surface);
}

void qdrPixmapAssignTo(const QPixmap& pixmap, QImage& destination)
{
    checkMainThread("TBitmap.AssignTo: forbidden for background thread");
    // toImage picks a format to suit the pixmap, so the result is converted to give callers one
    // fixed layout.
    destination = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TQDRbitmap::TQDRbitmap() = default;

TQDRbitmap::TQDRbitmap(int width, int height)
{
    SetSize(width, height);
}

// Leaves the clean-up list first, so that a later clean-up does not meet a freed bitmap. A pixmap
// released on the wrong thread is only traced, because a destructor must not throw.
TQDRbitmap::~TQDRbitmap()
{
    bitmapWithResToCleanRemove(this);
    if (!fPixmap.isNull() && !qdrIsMainThread())
        fatalTrace(QStringLiteral("TBitmap.Destroy: forbidden for background thread"));
    // Freed all the same.
}

// A side equal to the limit passes: with 16384, a side of 16384 is accepted and 16385 raises. The
// readiness test comes first, so even a size of 0 raises while the limit is 0 or less.
void TQDRbitmap::CheckSize(int width, int height)
{
    const int maxSize = bitmapMaxSize();
    if (maxSize <= 0)
        throw EappBase(QStringLiteral("TBitmap.SetSize: max bitmap size null, maybe renderer not ready"));
    if (width > maxSize || height > maxSize) {
        throw EappBase(QStringLiteral("Bitmap size too big (") + QString::number(width) + QLatin1Char('x')
                       + QString::number(height) + QStringLiteral(", largest side ") + QString::number(maxSize)
                       + QLatin1Char(')'));
    }
}

void TQDRbitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    QMutexLocker lock(&fLock);
    // An unchanged size returns here with the old pixels kept, not cleared. An empty bitmap
    // measures 0x0, so SetSize(0, 0) on it returns without asking whether the renderer is ready.
    if (fImage.width() == width && fImage.height() == height)
        return;
    // Checked before anything is dropped, so a refused size leaves the bitmap as it was.
    CheckSize(width, height);
    fPixmap = QPixmap();
    // One zero side empties the whole bitmap: after SetSize(100, 0), Width() is 0 and not 100.
    if (width == 0 || height == 0) {
        fImage = QImage();
        return;
    }
    fImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (fImage.isNull())
        throw EappBase(QStringLiteral("TBitmap.SetSize: out of memory"));
    fImage.fill(Qt::transparent);
}

void TQDRbitmap::AssignFromSurface(const QImage& source)
{
    QMutexLocker lock(&fLock);
    const int maxSize = bitmapMaxSize();
    if (maxSize <= 0)
        throw EappBase(QStringLiteral("TBitmap.AssignFromSurface: max bitmap size null, maybe renderer not ready"));
    fPixmap = QPixmap();
    if (source.isNull()) {
        fImage = QImage();
        return;
    }
    if (source.width() > maxSize || source.height() > maxSize) {
        // Fit into maxSize x maxSize keeping the proportions, sides truncated.
        const double k = std::min(double(maxSize) / source.width(), double(maxSize) / source.height());
        // A very thin picture could lose a side to truncation. With a limit of 16384, a 65536x3
        // source gives k = 0.25 and a height of 0.75, cut to 0 and then raised to 1.
        const int w = std::max(1, static_cast<int>(source.width() * k));
        const int h = std::max(1, static_cast<int>(source.height() * k));
        fImage = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(drawFormat(source));
        return;
    }
    fImage = source.convertToFormat(drawFormat(source));
}

void TQDRbitmap::AssignTo(QImage& destination) const
{
    QMutexLocker lock(&fLock);
    // An opaque picture leaves as Format_RGB32, also 4 bytes a pixel; an empty bitmap gives a null
    // image.
    destination = fImage.convertToFormat(fImage.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

int TQDRbitmap::Width() const
{
    return fImage.width();
}

int TQDRbitmap::Height() const
{
    return fImage.height();
}

bool TQDRbitmap::IsEmpty() const
{
    return fImage.isNull();
}

// The image keeps the format it comes with, unlike in AssignFromSurface, which converts to a
// drawing format.
void TQDRbitmap::SetImage(QImage image)
{
    const int maxSize = bitmapMaxSize();
    if (maxSize <= 0)
        throw EappBase(QStringLiteral("TBitmap.SetSize: max bitmap size null, maybe renderer not ready"));
    // Handed over before fLock is taken: AssignFromSurface locks it itself, and the mutex is not
    // recursive.
    if (image.width() > maxSize || image.height() > maxSize) {
        AssignFromSurface(image);
        return;
    }
    QMutexLocker lock(&fLock);
    fPixmap = QPixmap();
    fImage = std::move(image);
}

QPixmap TQDRbitmap::Pixmap()
{
    checkMainThread("TBitmap.Create: creation forbidden for background thread");
    QMutexLocker lock(&fLock);
    if (fPixmap.isNull() && !fImage.isNull())
        fPixmap = QPixmap::fromImage(fImage);
    // QPixmap is implicitly shared, so the copy returned stays valid after FreeTextures drops the
    // one kept here.
    return fPixmap;
}

bool TQDRbitmap::HasTextures() const
{
    QMutexLocker lock(&fLock);
    return !fPixmap.isNull();
}

void TQDRbitmap::FreeTextures()
{
    QMutexLocker lock(&fLock);
    fPixmap = QPixmap();
}

void TQDRbitmap::BeginScene()
{
    ++fSceneCount;
}

void TQDRbitmap::EndScene()
{
    // An EndScene without its BeginScene leaves the count at 0; a negative count would make the
    // clean-up pass the bitmap over.
    if (fSceneCount.load() > 0)
        --fSceneCount;
}

TCanvasHelper::~TCanvasHelper()
{
    ProcessTexturesToFree();
}

// bmp must not be null here, though AddBmpTexturesToFree ignores null. The helper keeps only the
// pointer, so the bitmap has to live until ProcessTexturesToFree has run, at the latest in the
// helper's destructor.
QPixmap TCanvasHelper::PixmapForDrawing(TQDRbitmap* bmp)
{
    QPixmap pixmap = bmp->Pixmap();
    AddBmpTexturesToFree(bmp);
    return pixmap;
}

void TCanvasHelper::AddBmpTexturesToFree(TQDRbitmap* bmp)
{
    if (bmp != nullptr && std::find(fTexturesToFree.begin(), fTexturesToFree.end(), bmp) == fTexturesToFree.end())
        fTexturesToFree.push_back(bmp);
}

void TCanvasHelper::ProcessTexturesToFree()
{
    std::vector<TQDRbitmap*> listed;
    // Emptying the member first makes a second call harmless, and a bitmap listed during the
    // release waits for the next one.
    listed.swap(fTexturesToFree);
    for (TQDRbitmap* bmp : listed) {
        try {
            bmp->FreeTextures();
        } catch (const std::exception& e) {
            fatalTrace(QStringLiteral("TCanvasHelper.ProcessTexturesToFree"), &e);
        }
    }
}

void bitmapWithResToCleanAdd(TQDRbitmap* bmp)
{
    if (bmp == nullptr)
        return;
    QMutexLocker lock(&gCleanUpLock);
    auto& list = cleanUpList();
    if (std::find(list.begin(), list.end(), bmp) == list.end())
        list.push_back(bmp);
}

// The list is taken over under its lock and worked through without it, so gCleanUpLock is not held
// while FreeTextures waits for the lock of a bitmap. A bitmap passed over has to be added again to
// be released by a later clean-up.
void bitmapWithResCleanUp()
{
    std::vector<TQDRbitmap*> listed;
    {
        QMutexLocker lock(&gCleanUpLock);
        listed.swap(cleanUpList());
    }
    // Bitmaps still inside a scene are passed over; the list is emptied all the same.
    for (TQDRbitmap* bmp : listed) {
        if (bmp->SceneCount() == 0)
            bmp->FreeTextures();
    }
}

// A bitmap that is not listed is ignored, which the destructor relies on as it calls this for
// every bitmap.
void bitmapWithResToCleanRemove(TQDRbitmap* bmp)
{
    QMutexLocker lock(&gCleanUpLock);
    auto& list = cleanUpList();
    const auto it = std::find(list.begin(), list.end(), bmp);
    if (it != list.end())
        list.erase(it);
}

int bitmapWithResToCleanCount()
{
    QMutexLocker lock(&gCleanUpLock);
    return static_cast<int>(cleanUpList().size());
}
