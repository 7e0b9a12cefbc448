/*
 * Renders a picture with its edits at the size asked for, starting from a source picture taken
 * from the bitmap cache. The inputs are read in one main-thread call; the edit snapshot is then
 * played on sizes alone to learn how large a source is needed, and again on the pixels once that
 * source is there. The unframed modes return their result in bitmapSurface, the others leave it to
 * renderFinalBitmap to fill bitmap or bitmapSurface. Throughout, readOnly tells whether
 * bitmapSurface still shares the pixels of the cache.
 */
#include "order/cache/EditedBitmapBuild.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/OrderBitmap.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/images/ImageWithEffects.h"
#include "order/images/OrderImageBase.h"
#include "platform/MainThread.h"

#include <cmath>
#include <utility>

namespace {

// What the build reads of the picture and its edit log, taken together on
// the main thread, where the log is edited.
struct TEditedInputs {
    // Null when the picture has no source; the other fields then keep their defaults and the build
    // raises.
    TOrderImageBase* source = nullptr;
    TImageEffectsSnapshot snapshot;
    bool rotateFrame = false;
    bool rotateIfBetter = false;
    bool transparencyAllowed = true;
    // Size of the print in millimetres, whereas imgSize is that of the source picture; only their
    // orientations are compared with each other.
    QSizeF sizeMm;
    QSizeF imgSize;
    int channelId = 0;
    QString label;
    bool debugMode = false;
};

TEditedInputs readInputs(TImageWithEffects* image, IMainFrame* main)
{
    TEditedInputs in;
    in.source = image->ImageSource();
    if (!in.source)
        return in;
    TImageEffects* effects = image->Effects();
    in.snapshot = effects->Snapshot();
    in.rotateFrame = effects->GetRotateFrame();
    in.rotateIfBetter = image->GetImageRotateIfBetter();
    in.transparencyAllowed = image->transparencyAllowedForOutput();
    in.sizeMm = image->GetImageSizeInMm(main);
    in.imgSize = in.source->GetImageSize();
    in.channelId = image->GetImageChannelId();
    in.label = image->DebugLabel();
    in.debugMode = main && main->GetDebugMode();
    return in;
}

QString memoryText(IMainFrame* main)
{
    return main ? main->AppMemoryUsageStr() : QString();
}

} // namespace

QString orderBitmapModeName(TOrderBitmapMode mode)
{
    switch (mode) {
    case obm_sizeMax:
        return QStringLiteral("obm_sizeMax");
    case obm_sizeMaxNoRender:
        return QStringLiteral("obm_sizeMaxNoRender");
    case obm_sizeMaxNoRotate:
        return QStringLiteral("obm_sizeMaxNoRotate");
    case obm_sizeMinForCrop:
        return QStringLiteral("obm_sizeMinForCrop");
    case obm_sizeMaxNoCrop:
        return QStringLiteral("obm_sizeMaxNoCrop");
    }
    // A value outside the named modes shows as its number, so a trace still tells it apart.
    return QString::number(int(mode));
}

void editedBitmapBuild(TImageWithEffects* image, IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                       TOrderBitmapMode bitmapMode, QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap)
{
    TEditedInputs in;
    // The lambda fills a local variable by reference, which works because the call waits until it
    // has run.
    platform::mainThreadSynchronize([&in, image, main]() { in = readInputs(image, main); });
    if (!in.source)
        throw ESystem(QStringLiteral("TImageWithEffects.onAsyncBitmapBuild: image invalid"));
    const QString modeName = orderBitmapModeName(bitmapMode);
    const bool noRender = bitmapMode == obm_sizeMaxNoRender;

    TImageEffectInfo info;
    info.transparencyAllowed = in.transparencyAllowed;
    bool rot = in.rotateFrame;
    double dpi = 0;
    // A width of 0 asks for the full print size: the pixels are worked out from the millimetres
    // and the channel, and fast rendering is off. Otherwise the size is given in pixels and its
    // sign is ignored, so -800 counts as 800.
    if (bitmapWidthMax == 0) {
        info.dst = main->BitmapSizeMmToPixel(in.channelId, in.sizeMm, &dpi, true);
        info.fastRender = false;
    } else {
        info.dst = QSizeF(std::abs(bitmapWidthMax), std::abs(bitmapHeightMax));
        info.fastRender = !noRender;
    }
    // Turns the frame when picture and print lie in different directions. A 4000x3000 picture on a
    // 100x150 mm print is landscape against portrait, so rot flips; if the frame was already
    // rotated, the flip cancels that. A square print gains nothing from turning and is left out,
    // while a square picture counts as landscape.
    if (in.rotateIfBetter && !noRender && in.sizeMm.width() != in.sizeMm.height()) {
        const bool imgLandscape = in.imgSize.width() >= in.imgSize.height();
        const bool printLandscape = in.sizeMm.width() >= in.sizeMm.height();
        if (imgLandscape != printLandscape)
            rot = !rot;
    }
    // In the modes left out here rot keeps its value, so the proportions below are still turned
    // although dst is not transposed and no rotation is requested.
    if (rot && !noRender && bitmapMode != obm_sizeMaxNoRotate) {
        info.rotate90 = true;
        info.dst.transpose();
    }
    {
        // The frame keeps the print's proportions, turned with the picture.
        float w = float(info.dst.width());
        float h = float(info.dst.height());
        // A 100x150 mm print that is turned gives the proportions 150 to 100.
        const QSizeF ratio = rot ? in.sizeMm.transposed() : in.sizeMm;
        TImageTools::AspectRatioSizeCoerceF(w, h, float(ratio.width()), float(ratio.height()));
        info.dst = QSizeF(w, h);
    }
    // There is no source yet, so the first play starts from the target size and works on info
    // alone. RecommandedSourceSize then turns the outcome into the size to ask of the cache.
    info.src = info.dst;
    in.snapshot.play(info);
    const QSizeF rec = info.RecommandedSourceSize(in.imgSize);

    if (in.debugMode) {
        if (dpi > 0) {
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: START: asked size=%.0fmmx%.0fmm(%ddpi/%s), source "
                                      "size=%.0fx%.0f, recommanded size=%.0fx%.0f %s"),
                       {in.label, in.sizeMm.width(), in.sizeMm.height(), int(std::lround(dpi)), modeName,
                        in.imgSize.width(), in.imgSize.height(), rec.width(), rec.height(), memoryText(main)});
        } else {
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: START: asked size=%dx%d(%s), source size=%.0fx%.0f, "
                                      "recommanded size=%.0fx%.0f %s"),
                       {in.label, bitmapWidthMax, bitmapHeightMax, modeName, in.imgSize.width(),
                        in.imgSize.height(), rec.width(), rec.height(), memoryText(main)});
        }
    }

    // The source picture at the size the edits need, from the cache; built
    // here at once when it is not there, never waited for.
    IOrderBitmapPtr entry = main->BitmapCache(in.source, int(std::lround(rec.width())),
                                              int(std::lround(rec.height())), obm_sizeMax);
    // Neither output has been touched up to here, so a task that is not ready leaves the caller's
    // surface and bitmap as they were.
    if (!entry || !entry->IsBitmapLoaded(nullptr, IOrderBitmapNotifPtr(), true))
        throw ETaskNotReady(Format(QStringLiteral("%s.onAsyncBitmapBuild: imgCache not ready"), {in.label}));

    // Assigning a QImage shares its pixels instead of copying them, so readOnly must stay true
    // until the surface has pixels of its own.
    bitmapSurface = entry->BitmapSurface()->Data();
    bool readOnly = true;
    // Runs on every way out, exceptions included, and empties the surface if it still shares the
    // pixels of the cache. It holds readOnly by reference and so sees its final value, not the one
    // at this point.
    struct TNeverHandOutCacheSurface {
        QImage& surface;
        const bool& readOnly;
        ~TNeverHandOutCacheSurface()
        {
            if (readOnly)
                surface = QImage();
        }
    } guard{bitmapSurface, readOnly};

    info.Reset();
    // The second play starts from the size of the picture really fetched, which need not be the
    // size asked for.
    info.src = QSizeF(bitmapSurface.size());

    // These two modes return the edited picture without the framing step, so bitmap is not filled.
    if (noRender || bitmapMode == obm_sizeMaxNoCrop) {
        in.snapshot.play(bitmapSurface, readOnly, info);
        // If the edits left the shared pixels alone, the result needs its own copy; otherwise the
        // guard would empty it on return.
        if (readOnly) {
            bitmapSurface = bitmapSurface.copy();
            readOnly = false;
        }
        // The framing step is skipped here, so the quarter turn is made separately. It comes after
        // the copy and works on pixels that belong to this build.
        if (bitmapMode == obm_sizeMaxNoCrop && info.rotate90) {
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild.rotate90: start %s"), {in.label, memoryText(main)});
            bitmapSurface = TPrintOrderEffects::Rotate90(bitmapSurface);
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild.rotate90: end %s"), {in.label, memoryText(main)});
        }
        return;
    }

    if (in.debugMode) {
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: MID: asked size=%dx%d(%s), source loaded=%dx%d %s"),
                   {in.label, bitmapWidthMax, bitmapHeightMax, modeName, bitmapSurface.width(),
                    bitmapSurface.height(), memoryText(main)});
    }
    // Colours only the part of the source that the frame shows, then frames it.
    in.snapshot.renderFinalBitmap(main, bitmapSurface, readOnly, bitmap, info);
    if (in.debugMode) {
        // The result may be in either output: bitmap is looked at first, and the surface is
        // measured only when bitmap is null.
        if (bitmap) {
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: END: asked size=%dx%d(%s), bmp(std) generated=%dx%d %s"),
                       {in.label, bitmapWidthMax, bitmapHeightMax, modeName, bitmap->Width(), bitmap->Height(),
                        memoryText(main)});
        } else {
            debugTrace(
                QStringLiteral("%s.onAsyncBitmapBuild: END: asked size=%dx%d(%s), bmp(surface) generated=%dx%d %s"),
                {in.label, bitmapWidthMax, bitmapHeightMax, modeName, bitmapSurface.width(), bitmapSurface.height(),
                 memoryText(main)});
        }
    }
}
