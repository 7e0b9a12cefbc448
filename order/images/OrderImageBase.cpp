/*
 * Gives a picture default answers for names, sort keys, orientation, resolution and state, worked
 * out from what a derived class returns for its id, Exif data and pixel size. Bitmaps are built
 * through onAsyncBitmapBuild, where the derived LoadBitmap fills the surface. When loading fails,
 * onBitmapLoadError stores one of the main window's placeholders in the atomic fErrorImage;
 * GetIsImageValid then turns false and GetImageCacheRef yields the placeholder.
 * onBitmapLoadErrorClear or CacheInvalidate ends that state.
 */
#include "order/images/OrderImageBase.h"

#include "foundation/core/AppException.h"
#include "foundation/image/ImageTools.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"

#include <QFileInfo>
#include <cmath>

namespace {

QString classNameOf(const QObject* object)
{
    const char* name = object->metaObject()->className();
    return name ? QString::fromLatin1(name) : QStringLiteral("???");
}

QString memoryText(IMainFrame* main)
{
    return main ? main->AppMemoryUsageStr() : QString();
}

const char* modeName(TOrderBitmapMode mode)
{
    // There is no default label, so a compiler can warn when a mode is added to the enum but not
    // here; a value outside the enum ends in "?".
    switch (mode) {
    case obm_sizeMax:
        return "obm_sizeMax";
    case obm_sizeMaxNoRender:
        return "obm_sizeMaxNoRender";
    case obm_sizeMaxNoRotate:
        return "obm_sizeMaxNoRotate";
    case obm_sizeMinForCrop:
        return "obm_sizeMinForCrop";
    case obm_sizeMaxNoCrop:
        return "obm_sizeMaxNoCrop";
    }
    return "?";
}

} // namespace

TOrderImageBase::TOrderImageBase(QObject* parent) : TImageSource(parent) {}

TOrderImageBase::~TOrderImageBase() = default;

QString TOrderImageBase::GetImageUnicId()
{
    return GetImageID();
}

QString TOrderImageBase::GetImageLabel()
{
    return QFileInfo(GetImageID()).completeBaseName();
}

QString TOrderImageBase::GetImageData()
{
    return QString();
}

QString TOrderImageBase::GetImageLabelForSort()
{
    return GetImageLabel();
}

QString TOrderImageBase::GetImagePathForSort()
{
    return GetImageID();
}

QString TOrderImageBase::GetImageSubPathForSort()
{
    const QString id = GetImageID();
    // "a/b/c.jpg" gives "a/b/", with the slash kept; without a slash lastIndexOf is -1, so left(0)
    // gives an empty path.
    return id.left(id.lastIndexOf(QLatin1Char('/')) + 1);
}

float TOrderImageBase::GetImageOrientationFull()
{
    const TSimplifiedExifData* exif = GetExifData();
    const int orientation = exif ? exif->Orientation : 0;
    // Exif's 2, 4, 5 and 7 also mean a mirrored picture; the angle cannot tell this, so 5 reads
    // like 6 and 7 like 8. Missing Exif data counts as 0 degrees.
    switch (orientation) {
    case 3:
    case 4:
        return 180;
    case 5:
    case 6:
        return 90;
    case 7:
    case 8:
        return 270;
    default:
        return 0;
    }
}

int TOrderImageBase::GetImageOrientationBase()
{
    // Matters for overrides that return free angles: 100 gives 1.11, rounded to 1, so 90, and
    // leaves a wisp of 10; 136 gives 180 and a wisp of -44.
    return int(std::lround(GetImageOrientationFull() / 90.0f)) * 90;
}

float TOrderImageBase::GetImageOrientationWisp()
{
    return GetImageOrientationFull() - float(GetImageOrientationBase());
}

bool TOrderImageBase::GetIsImageValid()
{
    return fErrorImage.load() == nullptr;
}

bool TOrderImageBase::GetIsImageValidOrBroken()
{
    return true;
}

bool TOrderImageBase::GetIsImageLumadex()
{
    return false;
}

bool TOrderImageBase::GetIsImageScrap()
{
    return false;
}

bool TOrderImageBase::GetIsImageSizeReady()
{
    return GetIsImageValid();
}

bool TOrderImageBase::GetIsImageReadyToUse()
{
    return GetIsImageValid() && GetIsImageSizeReady();
}

float TOrderImageBase::getDpiX()
{
    const TSimplifiedExifData* exif = GetExifData();
    return exif && exif->ResolutionX > 0 ? exif->ResolutionX : 96.0f;
}

float TOrderImageBase::getDpiY()
{
    const TSimplifiedExifData* exif = GetExifData();
    return exif && exif->ResolutionY > 0 ? exif->ResolutionY : 96.0f;
}

QSizeF TOrderImageBase::GetImageSizeMm()
{
    const QSizeF px = GetImageSize();
    // Each axis uses its own resolution: 3000 px at 300 dpi are 25.4 * 3000 / 300 = 254 mm.
    return QSizeF(25.4 * px.width() / getDpiX(), 25.4 * px.height() / getDpiY());
}

void TOrderImageBase::UsedPrepare(IMainFrame*) {}

void TOrderImageBase::waitingTasksCancelled() {}

void TOrderImageBase::ClearImageDataCache()
{
    CacheInvalidate(nullptr);
}

bool TOrderImageBase::tryMTlock()
{
    return true;
}

void TOrderImageBase::MTlock() {}

void TOrderImageBase::MTunlock() {}

bool TOrderImageBase::IsFileMrk()
{
    return GetImageID().toLower().endsWith(QLatin1String(".mrk"));
}

bool TOrderImageBase::IsAutoPrintMrk()
{
    // The colon ties the match to the top of a medium: "F:/MISC/AUTPRINT.MRK" passes,
    // "F:/copy/MISC/AUTPRINT.MRK" does not.
    return GetImageID().toLower().endsWith(QLatin1String(":/misc/autprint.mrk"));
}

std::unique_ptr<QIODevice> TOrderImageBase::OpenForRead()
{
    throw EappBase(QStringLiteral("TOrderImageBase.OpenForRead: not implemented"));
}

const QMetaObject* TOrderImageBase::onSerializerSetParent(QObject*)
{
    return nullptr;
}

QSizeF TOrderImageBase::ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode)
{
    float w = float(bitmapWidthMax);
    float h = float(bitmapHeightMax);
    const QSizeF ratio = GetImageSize();
    if (bitmapMode == obm_sizeMinForCrop)
        TImageTools::AspectRatioSizeCoerceMinF(w, h, float(ratio.width()), float(ratio.height()));
    else
        TImageTools::AspectRatioSizeCoerceF(w, h, float(ratio.width()), float(ratio.height()));
    return QSizeF(w, h);
}

TImageSource* TOrderImageBase::GetImageCacheRef()
{
    // Loaded once into a local, since another thread may clear the field between the test and the
    // return.
    if (TOrderImageBase* error = fErrorImage.load())
        return error;
    return this;
}

void TOrderImageBase::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    // Without this, GetImageCacheRef would go on handing out the placeholder after the
    // invalidation.
    fErrorImage.store(nullptr);
    TImageSource::CacheInvalidate(exceptBmp);
}

void TOrderImageBase::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                         TOrderBitmapMode bitmapMode, QImage& bitmapSurface,
                                         std::unique_ptr<TQDRbitmap>&)
{
    const bool debug = main && main->GetDebugMode();
    if (debug) {
        const QSizeF size = GetImageSize();
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: START: asked size=%dx%d(%s), source size=%.0fx%.0f %s"),
                   {DebugLabel(), bitmapWidthMax, bitmapHeightMax, QString::fromLatin1(modeName(bitmapMode)),
                    size.width(), size.height(), memoryText(main)});
    }
    // Starts from a null image, so a LoadBitmap that leaves the surface alone cannot pass off
    // earlier content as its result. An exception from it goes to the caller, and the END trace is
    // then skipped.
    bitmapSurface = QImage();
    LoadBitmap(bitmapSurface, bitmapWidthMax, bitmapHeightMax, bitmapMode);
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: END: asked size=%dx%d(%s), bmp(surface) generated=%dx%d %s"),
                   {DebugLabel(), bitmapWidthMax, bitmapHeightMax, QString::fromLatin1(modeName(bitmapMode)),
                    bitmapSurface.width(), bitmapSurface.height(), memoryText(main)});
}

void TOrderImageBase::onBitmapLoadErrorClear(IMainFrame*)
{
    fErrorImage.store(nullptr);
}

bool TOrderImageBase::onBitmapLoadError(IMainFrame* main, const std::exception& ex)
{
    // A memory shortage picks the too-big placeholder, other failures the not-found one. With no
    // main window there is none to take, and the field keeps its value.
    if (main)
        fErrorImage.store(TAppTools::IsOutOfMem(ex) ? main->GetImgTooBig() : main->GetImgNotFound());
    debugTrace(QStringLiteral("%s.onBitmapLoadError"), {DebugLabel()});
    return true;
}

QString TOrderImageBase::DebugLabel()
{
    QString label;
    // Reading the id may throw in a derived class, and this label is also built while a load error
    // is handled, so such an exception stops here and the class name is kept.
    try {
        label = classNameOf(this);
    } catch (...) {
        label = QStringLiteral("???");
    }
    try {
        return label + QLatin1Char('(') + GetImageID() + QLatin1Char(')');
    } catch (...) {
        return label + QStringLiteral("(?\?\?)");
    }
}
