// A clipart border: the clipart picture cut into nine pieces, its corners
// kept and its edges stretched around the frame, its centre left out so
// that the frame's content shows through; and its file for the lab.

#include "order/pages/FrameBorder.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/image/ImageTools.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Channel2.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/EditedBitmapBuild.h"
#include "order/cache/OrderBitmap.h"
#include "order/catalog/CatalogLists.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/render/RenderTools.h"
#include "platform/MainThread.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

// Copies the border's geometry, works out the pixel size, fetches the clipart picture, then draws
// eight pieces of it around an empty centre. The unnamed QImage parameter is not used: the result
// goes to bitmap, which is set only at the very end, so a throw leaves it as it was.
void TFrameBorder::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                      TOrderBitmapMode bitmapMode, QImage&, std::unique_ptr<TQDRbitmap>& bitmap)
{
    // What the rendering reads of the border and its frame, taken together on
    // the main thread, where the design screens change them.
    TOrderImageBase* clipart = nullptr;
    QString label;
    TBorderBands bands;
    double frameW = 0;
    double frameH = 0;
    int channelId = 0;
    int bl = 0, bt = 0, br = 0, bb = 0;
    // The call waits for the main thread, so the locals captured by reference are filled before
    // the next line runs.
    platform::mainThreadSynchronize([&] {
        clipart = fClipartFrame ? fClipartFrame->Image() : nullptr;
        if (!clipart || !fFrame)
            return;
        label = DebugLabel();
        bands = GetBorderRectInMm();
        frameW = fFrame->Width();
        frameH = fFrame->Height();
        channelId = GetImageChannelId();
        bl = fClipartFrame->BorderLeft();
        bt = fClipartFrame->BorderTop();
        br = fClipartFrame->BorderRight();
        bb = fClipartFrame->BorderBottom();
    });
    if (!clipart || !fFrame)
        throw EappBase(QStringLiteral("ClipartFrame must not be nil here!"));
    // The picture covers the frame plus its bands, in mm: 5.1 + 100 + 4.9 gives 110 wide.
    const double totalW = bands.left + frameW + bands.right;
    const double totalH = bands.top + frameH + bands.bottom;
    float pxW = float(bitmapWidthMax);
    float pxH = float(bitmapHeightMax);
    // A width of 0 asks for the full output size, computed from the channel; the height passed in
    // is then ignored.
    if (bitmapWidthMax == 0) {
        double dpi = 0;
        const QSizeF px = main->BitmapSizeMmToPixel(channelId, QSizeF(totalW, totalH), &dpi, true);
        pxW = float(px.width());
        pxH = float(px.height());
    }
    TImageTools::AspectRatioSizeCoerceF(pxW, pxH, float(totalW), float(totalH));
    // Millimetres per pixel, used for both directions, which is why the size is first brought to
    // the border's proportions. 110 mm over 440 pixels gives 0.25.
    const double k = totalW / pxW;

    IOrderBitmapPtr source = main->BitmapCache(clipart, 0, 0, obm_sizeMax);
    // A clipart that is not loaded yet raises ETaskNotReady, not a plain error, so callers can
    // tell waiting from failure.
    if (!source || !source->IsBitmapLoaded(nullptr, nullptr, true))
        throw ETaskNotReady(Format(QStringLiteral("%s.onAsyncBitmapBuild: bmpBorderCache not ready"), {label}));
    std::shared_ptr<IOrderBitmap2D> src2d = source->Bitmap();
    const QImage s = src2d && src2d->Data() ? src2d->Data()->Image() : QImage();
    if (s.isNull())
        throw ETaskNotReady(Format(QStringLiteral("%s.onAsyncBitmapBuild: bmpBorderCache not ready"), {label}));

    renderReadyCheck(main, label);
    const bool debug = renderDebugMode(main);
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: START: asked size=%dx%d(%s) %s"),
                   {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode), renderMemoryText(main)});
    TGarbageCollectScope scope;
    // At least one pixel each way, so that a very thin border still gets a valid bitmap.
    const int width = std::max(1, renderRound(pxW));
    const int height = std::max(1, renderRound(pxH));
    auto result = std::make_unique<TQDRbitmap>(width, height);
    result->BeginScene();
    {
        // The inner block ends the painter before the scene is closed and the bitmap handed over.
        QPainter painter(&result->Image());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int sw = s.width();
        const int sh = s.height();
        // The near edges are rounded up and the far ones down, so the border overlaps the frame by
        // less than a pixel instead of leaving a gap. At 0.25 mm per pixel, a left band of 5.1 mm
        // ends at 20.4, taken as 21, and the far edge 105.1 falls at 420.4, taken as 420.
        const double dl = std::ceil(bands.left / k);
        const double dt = std::ceil(bands.top / k);
        const double x2 = std::trunc((bands.left + frameW) / k);
        const double y2 = std::trunc((bands.top + frameH) / k);
        auto piece = [&](double dx1, double dy1, double dx2, double dy2, int sx1, int sy1, int sx2, int sy2) {
            // Skips empty or reversed pieces, as when a band is 0 or a tiny size makes the rounded
            // edges cross.
            if (dx2 <= dx1 || dy2 <= dy1 || sx2 <= sx1 || sy2 <= sy1)
                return;
            painter.drawImage(QRectF(QPointF(dx1, dy1), QPointF(dx2, dy2)), s,
                              QRectF(QPointF(sx1, sy1), QPointF(sx2, sy2)));
        };
        // Corners.
        piece(0, 0, dl, dt, 0, 0, bl, bt);
        // Source corners are counted from the picture's far side: 300 pixels wide with a right
        // border of 40 gives columns 260 to 300.
        piece(x2, 0, width, dt, sw - br, 0, sw, bt);
        piece(0, y2, dl, height, 0, sh - bb, bl, sh);
        piece(x2, y2, width, height, sw - br, sh - bb, sw, sh);
        // Edges, stretched between the corners.
        piece(dl, 0, x2, dt, bl, 0, sw - br, bt);
        // The source strip between two corners is stretched along the frame's side, so only the
        // edges change with its length. No piece covers the area from dl, dt to x2, y2.
        piece(0, dt, dl, y2, 0, bt, bl, sh - bb);
        piece(x2, dt, width, y2, sw - br, bt, sw, sh - bb);
        piece(dl, y2, x2, height, bl, sh - bb, sw - br, sh);
    }
    result->EndScene();
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild: END: asked size=%dx%d(%s), bmp(std) generated=%dx%d %s"),
                   {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode), width, height,
                    renderMemoryText(main)});
    bitmap = std::move(result);
}

// Produces the border's file once and returns its path; later calls find the file and render
// nothing. The unnamed flag has no effect.
QString TFrameBorder::ImageTransfo(IMainFrame* main, bool)
{
    const QString path = FTPFilepathGet(main, false);
    // Files are written whole under their name (see below): one that is
    // there is finished.
    if (QFileInfo::exists(path))
        return path;
    QImage surface;
    {
        TGarbageCollectScope scope;
        std::unique_ptr<TQDRbitmap> bitmap;
        // The two zeros select the full output size.
        onAsyncBitmapBuild(main, 0, 0, obm_sizeMax, surface, bitmap);
        if (bitmap) {
            // The pixels are moved on to surface and the bitmap released before encoding, so it
            // does not take up memory meanwhile.
            bitmap->AssignTo(surface);
            bitmap.reset();
        }
    }
    // 90 applies when there is no channel or it is not in the list; otherwise the channel's rate
    // is rounded, 84.6 becoming 85.
    int quality = 90;
    const int channelId = GetImageChannelId();
    if (channelId > 0) {
        TChannelList* channels = main->GetWebSvcChannels();
        if (Channel2* channel = channels ? channels->byId(channelId) : nullptr)
            quality = int(std::lround(channel->TauxCompression()));
    }
    // QSaveFile writes to a temporary file and gives it the final name at commit, so a failure
    // before that leaves nothing new under path for the existence test above to find.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ESystem(Format(QStringLiteral("TFrameBorder.ImageTransfo: cannot write %s"), {path}));
    // The image format follows from the path's suffix, as the writer is given a device and not a
    // file name.
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    writer.setQuality(quality);
    // Commit runs only if the encoding succeeded.
    if (!writer.write(surface) || !file.commit())
        throw ESystem(Format(QStringLiteral("TFrameBorder.ImageTransfo: cannot write %s"), {path}));
    if (main->FilesToCrypt())
        TAppTools::CryptFile(path);
    return path;
}
