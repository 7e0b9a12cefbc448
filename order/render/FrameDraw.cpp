// Drawing a frame on a page canvas and building its bitmap for the cache:
// a picture frame builds its edited picture, a text frame renders its text.

#include "order/pages/CustomizedFrame.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/cache/EditedBitmapBuild.h"
#include "order/cache/OrderBitmap.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/render/CustomizedFrameDraw.h"
#include "order/render/RenderTools.h"
#include "platform/MainThread.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

namespace {

// The bitmap of a loaded cache entry, as a picture to draw.
QImage loadedImage(const IOrderBitmapPtr& bmp)
{
    // A null bitmap or null data gives a null QImage, which draw tests with isNull before
    // painting. The local shared pointer holds the bitmap while its data is read, and the returned
    // QImage then shares the pixels by its own count.
    std::shared_ptr<IOrderBitmap2D> b2d = bmp->Bitmap();
    TQDRbitmap* data = b2d ? b2d->Data() : nullptr;
    return data ? data->Image() : QImage();
}

// Leading, and whatever value has no case of its own, falls to the default: left here, top in
// vertAlign. The two results are combined into one flag set for drawText.
Qt::Alignment horzAlign(TTextAlign a)
{
    switch (a) {
    case TTextAlign::Center:
        return Qt::AlignHCenter;
    case TTextAlign::Trailing:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

Qt::Alignment vertAlign(TTextAlign a)
{
    switch (a) {
    case TTextAlign::Center:
        return Qt::AlignVCenter;
    case TTextAlign::Trailing:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

} // namespace

// Paints the content first, then the border over it, then the observer's additions, each from a
// cached bitmap or directly. A bitmap that is not loaded yet is left out of this pass and the rest
// is still drawn. Without a page or a main window nothing is drawn.
void TCustomizedFrame::draw(IMainFrame* main, QPainter& canvas, const QRectF& localRect,
                            TThreadTaskQueueBase* taskQueue, const std::shared_ptr<IOrderBitmapNotif>& notif,
                            bool bForceLoad)
{
    if (!fPage || !main)
        return;
    float panelW = float(localRect.width());
    float panelH = float(localRect.height());
    // k is millimetres per pixel, so dividing a length in mm by it gives pixels. With a 200 mm
    // page shown 100 px wide, k is 2 and a 50 mm frame becomes 25 px wide.
    const double k = fPage->getRatioMmPerPx(main, panelW, panelH);
    const double w = fWidth / k;
    const double h = fHeight / k;
    const QRectF frameRect(fPositionX / k + localRect.left(), fPositionY / k + localRect.top(), w, h);

    // The content: a picture without edits is shown from its own cached
    // bitmap; text and edited pictures are rendered by the frame.
    const bool rawPicture = !isText() && fImage && (!fImage->IsImageValid() || fImgEffects == nullptr
                                                    || fImgEffects->isEmpty());
    // A picture goes raw when its image is invalid, even if it has effects, or when the effects
    // are null or empty. A picture frame with no image leaves content null, and only its border is
    // drawn.
    IOrderBitmapPtr content;
    if (rawPicture)
        content = main->BitmapCache(fImage, renderRound(w), renderRound(h), obm_sizeMinForCrop);
    else if (isText() || fImage)
        content = main->BitmapCache(this, renderRound(w), renderRound(h), obm_sizeMax);

    TBorderBands bands;
    IOrderBitmapPtr border;
    if (fFrameBorder && fFrameBorder->ClipartFrame() && fFrameBorder->ClipartFrame()->Image()) {
        const TBorderBands mm = fFrameBorder->GetBorderRectInMm();
        // The bands come in millimetres and are turned into pixels with the same k as the frame.
        // The border bitmap is then asked for at the frame's size plus the bands, matching the
        // widened rectangle it is painted into below.
        bands = {mm.left / k, mm.top / k, mm.right / k, mm.bottom / k};
        border = main->BitmapCache(fFrameBorder, renderRound(w + bands.left + bands.right),
                                   renderRound(h + bands.top + bands.bottom), obm_sizeMax);
    }

    // The frame's placement: turned about its centre.
    TImageEffectInfo info;
    info.angle = fRotationAngle;
    info.dst = QSizeF(w, h);
    info.src = QSizeF(w, h);
    info.frameRectCalc = frameRect;
    info.srcAsDstOrigin = true;
    const QTransform matrix = TPrintOrderEffects::MatrixCalc(info);
    // The canvas's hit tests follow its own drawing, on the main thread; a
    // preview drawn on a cache thread (at its own size, maybe on two threads
    // at once) leaves the frame's matrix alone.
    if (platform::isMainThread())
        setLocMatrix(matrix);
    // The frame's matrix is combined with the transform already on the canvas, so the caller's own
    // scaling or offset stays in force. The old transform must come back afterwards, because the
    // page draws its next frame on the same canvas.
    const QTransform saved = canvas.transform();
    canvas.setTransform(matrix, true);
    try {
        if (content && content->IsBitmapLoaded(taskQueue, notif, bForceLoad)) {
            const QImage img = loadedImage(content);
            if (!img.isNull()) {
                QRectF src(0, 0, img.width(), img.height());
                // Both sizes are divisors below, so a frame with a zero side skips the crop.
                // Example: a 400x300 picture in a 100x100 frame gives pw = min(400, 300) = 300 and
                // ph = min(300, 400) = 300, so the source starts at x = 50, y = 0.
                if (rawPicture && w > 0 && h > 0) {
                    // The largest centred part of the picture with the frame's proportions.
                    const double pw = std::min<double>(img.width(), img.height() * w / h);
                    const double ph = std::min<double>(img.height(), img.width() * h / w);
                    src = QRectF((img.width() - pw) / 2.0, (img.height() - ph) / 2.0, pw, ph);
                }
                canvas.setOpacity(1.0);
                canvas.drawImage(frameRect, img, src);
            }
        }
        if (border && border->IsBitmapLoaded(taskQueue, notif, bForceLoad)) {
            const QImage img = loadedImage(border);
            if (!img.isNull()) {
                // The border picture surrounds the frame: its rectangle grows outwards by each
                // band, and the whole border bitmap is stretched over it.
                const QRectF widened = frameRect.adjusted(-bands.left, -bands.top, bands.right, bands.bottom);
                canvas.drawImage(widened, img, QRectF(0, 0, img.width(), img.height()));
            }
        } else if (fFrameBorder && fFrameBorder->BorderThickness() > 0 && !fFrameBorder->ClipartFrame()) {
            // A plain border: a line in tenths of a millimetre, centred on the frame's edge.
            const double t = fFrameBorder->BorderThickness() / 10.0 / k;
            // This branch is also reached while a clipart border is still loading; the
            // ClipartFrame test above keeps a plain line from showing in its place. Example: a
            // thickness of 20 is 2 mm, which at k = 0.5 makes a 4 px line, 2 px on each side of
            // the edge.
            QPen pen(QColor::fromRgba(fFrameBorder->BorderColor()));
            pen.setWidthF(t);
            pen.setStyle(Qt::SolidLine);
            // Mitred joins keep the corners of the rectangle sharp at large thicknesses.
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setCapStyle(Qt::SquareCap);
            canvas.setPen(pen);
            canvas.setBrush(Qt::NoBrush);
            canvas.drawRect(frameRect);
        }
        // The cast of a null observer gives null, so a page preview, which passes none, gets no
        // handles or icons.
        if (auto* frameDraw = dynamic_cast<ICustomizedFrameDraw*>(notif.get()))
            frameDraw->OnCustomizedFrameDraw(this, main, bForceLoad, taskQueue, frameRect, canvas);
    } catch (...) {
        // Errors such as a request to retry the task must go on to the page's draw, but with the
        // canvas no longer turned.
        canvas.setTransform(saved);
        throw;
    }
    // Only the transform is put back here. Pen, brush and opacity keep their last values until the
    // page's draw restores the canvas.
    canvas.setTransform(saved);
}

void TCustomizedFrame::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                          TOrderBitmapMode bitmapMode, QImage& bitmapSurface,
                                          std::unique_ptr<TQDRbitmap>& bitmap)
{
    // Text needs its own rendering from the text block; the surface passed in is used only for
    // pictures.
    if (isText()) {
        textBitmapBuild(main, bitmapWidthMax, bitmapHeightMax, bitmapMode, bitmap);
        return;
    }
    editedBitmapBuild(this, main, bitmapWidthMax, bitmapHeightMax, bitmapMode, bitmapSurface, bitmap);
}

namespace {

// What a text rendering reads of its frame, taken together on the main
// thread, where the design screens change frames.
struct TTextInputs {
    // The strings and numbers are copies, so the rendering can go on outside the main thread while
    // the user edits the frame. Width and height are in millimetres.
    QString label;
    float width = 0;
    float height = 0;
    int channelId = 0;
    QString text;
    // In millimetres as well: it is divided by the mm per pixel to get the pixel size of the font.
    double fontSize = 10;
    QString fontFamily;
    TFontStyles fontStyle;
    TTextAlign vert = TTextAlign::Leading;
    TTextAlign horz = TTextAlign::Leading;
    quint32 fontColor = 0;
    quint32 backColor = 0;
};

} // namespace

// Takes its inputs on the main thread, settles the pixel size, then paints background and text
// into a new bitmap on the calling thread.
void TCustomizedFrame::textBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                       TOrderBitmapMode bitmapMode, std::unique_ptr<TQDRbitmap>& bitmap)
{
    TTextInputs in;
    // The lambda fills the local structure by reference, so the call has to finish before anything
    // below reads it. The text block is used without a test and must exist for a text frame.
    platform::mainThreadSynchronize([&] {
        in.label = DebugLabel();
        in.width = fWidth;
        in.height = fHeight;
        in.channelId = GetImageChannelId();
        in.text = fTextBloc->Text();
        in.fontSize = fTextBloc->FontSize();
        in.fontFamily = fTextBloc->FontFamily();
        in.fontStyle = fTextBloc->FontStyle();
        in.vert = fTextBloc->FontVertPosition();
        in.horz = fTextBloc->FontHorzPosition();
        in.fontColor = fTextBloc->FontColor();
        in.backColor = fTextBloc->BackColor();
    });
    const QString& label = in.label;
    // A maximum width of 0 means the size is to come from the frame's millimetres and its image
    // channel; dpi is filled in only then and serves the trace.
    const bool fromMm = bitmapWidthMax == 0;
    double dpi = 0;
    float pxW = float(bitmapWidthMax);
    float pxH = float(bitmapHeightMax);
    if (fromMm) {
        const QSizeF px = main->BitmapSizeMmToPixel(in.channelId, QSizeF(in.width, in.height), &dpi, true);
        pxW = float(px.width());
        pxH = float(px.height());
    }
    renderReadyCheck(main, label);
    const bool debug = renderDebugMode(main);
    TGarbageCollectScope scope;
    // The pixel size shrunk to the frame's proportions; mm per pixel.
    TImageTools::AspectRatioSizeCoerceF(pxW, pxH, in.width, in.height);
    // Example: a 100x50 mm frame asked at 400x400 shrinks to 400x200, so k = 0.25. A font size of
    // 10 then gives 40 px and the 5 mm inset gives 20 px.
    const double k = in.width / pxW;
    // At least one pixel each way, since a QPainter cannot paint on an empty image.
    const int width = std::max(1, renderRound(pxW));
    const int height = std::max(1, renderRound(pxH));
    if (debug) {
        if (fromMm)
            debugTrace(QStringLiteral(
                           "%s.onAsyncBitmapBuild/text: START: asked size=%.0fmmx%.0fmm(%.0fdpi/%s), calc size=%dx%d %s"),
                       {label, double(in.width), double(in.height), dpi, orderBitmapModeName(bitmapMode), width,
                        height, renderMemoryText(main)});
        else
            debugTrace(QStringLiteral("%s.onAsyncBitmapBuild/text: START: asked size=%dx%d(%s) %s"),
                       {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode),
                        renderMemoryText(main)});
    }
    auto result = std::make_unique<TQDRbitmap>(width, height);
    result->BeginScene();
    {
        // The inner block ends the painter before EndScene is called on the bitmap.
        QPainter painter(&result->Image());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Source mode replaces the pixels, alpha included, so a translucent background colour
        // reaches the bitmap unchanged. The text needs SourceOver again, to blend its smoothed
        // edges with that background.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, width, height), QColor::fromRgba(in.backColor));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QFont font(in.fontFamily);
        // Qt accepts only pixel sizes above zero, hence the lower bound for tiny renderings.
        font.setPixelSize(std::max(1, renderRound(in.fontSize / k)));
        font.setBold(in.fontStyle.testFlag(qdrPages::fsBold));
        font.setItalic(in.fontStyle.testFlag(qdrPages::fsItalic));
        font.setUnderline(in.fontStyle.testFlag(qdrPages::fsUnderline));
        font.setStrikeOut(in.fontStyle.testFlag(qdrPages::fsStrikeOut));
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(in.fontColor));
        // A margin of 5 mm on each side, whatever the resolution; a frame 10 mm wide or less has
        // no room left for text.
        const double inset = 5.0 / k;
        const QRectF textRect = QRectF(0, 0, width, height).adjusted(inset, inset, -inset, -inset);
        // A frame too small for its insets shows no text at all.
        if (textRect.width() > 0 && textRect.height() > 0) {
            // Text too long for the frame is cut at the margin and does not run into it.
            painter.setClipRect(textRect);
            painter.drawText(textRect, int(horzAlign(in.horz) | vertAlign(in.vert)) | Qt::TextWordWrap, in.text);
        }
    }
    result->EndScene();
    if (debug)
        debugTrace(QStringLiteral("%s.onAsyncBitmapBuild/text: END: asked size=%dx%d(%s), bmp(std) generated=%dx%d %s"),
                   {label, bitmapWidthMax, bitmapHeightMax, orderBitmapModeName(bitmapMode), width, height,
                    renderMemoryText(main)});
    // Handed over only once finished, so an exception on the way leaves the caller's pointer as it
    // was.
    bitmap = std::move(result);
}
