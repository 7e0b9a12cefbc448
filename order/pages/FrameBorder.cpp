/*
 * Presents a frame's border as a picture source built round an owned clipart frame, and turns the
 * clipart's pixel bands into millimetres. The picture's identity and size come from the clipart's
 * image, the output channel from the frame the border belongs to. A new clipart, a new thickness
 * or a replaced image ends in ImageTransfoReset, so that output made from the former state is not
 * reused. The frame is only pointed to and is never freed here.
 */
#include "order/pages/FrameBorder.h"

#include "foundation/core/AppException.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/PageTypes.h"

TFrameBorder::TFrameBorder(QObject* parent) : TImageToTransfer(parent) {}

TFrameBorder::TFrameBorder(TCustomizedFrame* frame, TClipartFrame* clipartFrame, IMainFrame* main)
    : TImageToTransfer(nullptr)
    , fBorderThickness(100)
    , fFrame(frame)
{
    // The copy belongs to this border. If either argument is null, fClipartFrame stays null, and
    // the border has no clipart bands, image or size.
    if (clipartFrame && main)
        fClipartFrame = new TClipartFrame(clipartFrame, main);
}

TFrameBorder::~TFrameBorder()
{
    cacheDetach(); // a drawing of this source on a cache thread ends before its parts go
    delete fClipartFrame;
    fClipartFrame = nullptr;
    fBorderThickness = 0;
}

void TFrameBorder::SetClipartFrame(TClipartFrame* cf)
{
    // Setting the same pointer again must stop here: the delete below would free the very frame
    // that is to be kept.
    if (cf == fClipartFrame)
        return;
    delete fClipartFrame;
    fClipartFrame = cf;
    // The lab file of the previous clipart is stale.
    ImageTransfoReset();
}

void TFrameBorder::SetBorderThickness(float thickness)
{
    if (thickness == fBorderThickness)
        return;
    fBorderThickness = thickness;
    ImageTransfoReset();
}

QString TFrameBorder::BorderColorText() const
{
    return alphaColorToText(fBorderColor);
}

void TFrameBorder::SetBorderColorText(const QString& value)
{
    fBorderColor = alphaColorFromText(value);
}

// Each band is pixels * 25.4 / dpi * thickness / 100. A band of 30 pixels at 300 dpi is 2.54 mm at
// thickness 100 and 1.27 mm at thickness 50. Without a clipart frame all bands stay 0.
TBorderBands TFrameBorder::GetBorderRectInMm()
{
    TBorderBands bands;
    if (fBorderThickness <= 0 || !fClipartFrame)
        return bands;
    // The clipart frame's own resolution wins; the image's is used only where that is 0, for each
    // axis separately.
    double dpiX = fClipartFrame->DpiX();
    double dpiY = fClipartFrame->DpiY();
    TOrderImageBase* img = fClipartFrame->Image();
    if (dpiX == 0)
        dpiX = img ? img->getDpiX() : 0;
    if (dpiY == 0)
        dpiY = img ? img->getDpiY() : 0;
    // A resolution that is still unknown gives no band rather than a division by zero.
    const double scale = fBorderThickness / 100.0;
    if (dpiX > 0) {
        bands.left = fClipartFrame->BorderLeft() * 25.4 / dpiX * scale;
        bands.right = fClipartFrame->BorderRight() * 25.4 / dpiX * scale;
    }
    if (dpiY > 0) {
        bands.top = fClipartFrame->BorderTop() * 25.4 / dpiY * scale;
        bands.bottom = fClipartFrame->BorderBottom() * 25.4 / dpiY * scale;
    }
    return bands;
}

bool TFrameBorder::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    if (!fClipartFrame)
        return false;
    const bool changed = fClipartFrame->onImageUsedReplace(oldimg, newimg);
    if (changed)
        ImageTransfoReset();
    return changed;
}

QString TFrameBorder::GetImageID()
{
    TOrderImageBase* img = fClipartFrame ? fClipartFrame->Image() : nullptr;
    return img ? img->ImageID() : QString();
}

int TFrameBorder::GetImageChannelId()
{
    return fFrame ? fFrame->GetImageChannelId() : 0;
}

const QMetaObject* TFrameBorder::onSerializerSetParent(QObject* parent)
{
    // Null is returned once the parent is taken. Any other parent leaves fFrame as it was, and the
    // caller gets back the class that is wanted.
    if (auto* frame = qobject_cast<TCustomizedFrame*>(parent)) {
        fFrame = frame;
        return nullptr;
    }
    return &TCustomizedFrame::staticMetaObject;
}

QSizeF TFrameBorder::GetImageSize()
{
    TOrderImageBase* img = fClipartFrame ? fClipartFrame->Image() : nullptr;
    return img ? img->GetImageSize() : QSizeF();
}

QSizeF TFrameBorder::ImageSizeForMax(int, int, TOrderBitmapMode)
{
    throw EappBase(QStringLiteral("TFrameBorder.ImageSizeForMax: not implemented"));
}

void TFrameBorder::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    ImageTransfoReset();
    TImageToTransfer::CacheInvalidate(exceptBmp);
}

QString TFrameBorder::DebugLabel()
{
    QString label;
    // A failure while the label is put together is replaced by question marks instead of being
    // passed on to the caller.
    try {
        label = QString::fromLatin1(metaObject()->className());
    } catch (...) {
        label = QStringLiteral("???");
    }
    if (!fFrame)
        return label + QStringLiteral("(frame=nil)");
    try {
        return label + QStringLiteral("(frame=") + fFrame->DebugLabel() + QLatin1Char(')');
    } catch (...) {
        return label + QStringLiteral("(?\?\?)");
    }
}
