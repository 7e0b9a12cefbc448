/*
 * Answers for a picture with its edits: whether it is usable, how finely it prints, how its upload
 * file is made and what stands in for it when loading fails. The source picture comes from
 * GetImage, which may return null, and the edits from GetImageEffects. A failed load sets
 * fErrorImage; until onBitmapLoadErrorClear or CacheInvalidate clears it, the picture counts as
 * broken and the placeholder serves as its cache key. fTransfoKey remembers what the upload file
 * shows and is kept up to date by TImageTransfo.
 */
#include "order/images/ImageWithEffects.h"

#include "foundation/core/AppException.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/Photographe2.h"
#include "order/cache/EditedBitmapBuild.h"
#include "order/catalog/CatalogLists.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/images/ImageTransfo.h"
#include "order/images/OrderImageBase.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

TImageWithEffects::TImageWithEffects(QObject* parent) : TImageToTransfer(parent) {}

TImageWithEffects::~TImageWithEffects() = default;

bool TImageWithEffects::GetIsImageValid()
{
    if (fErrorImage.load())
        return false;
    TOrderImageBase* source = GetImage();
    return source && source->IsImageValid();
}

bool TImageWithEffects::GetIsImageValidOrBroken()
{
    // A placeholder counts as broken, so this answers true where GetIsImageValid answers false.
    if (fErrorImage.load())
        return true;
    TOrderImageBase* source = GetImage();
    return source && source->IsImageValidOrBroken();
}

bool TImageWithEffects::requiresCrop()
{
    return GetImageEffects()->requiresCrop();
}

bool TImageWithEffects::requiresTransfo()
{
    return GetImageEffects()->requiresTransfo();
}

bool TImageWithEffects::rotateIfBetter(bool rot, const QSizeF& imgSize, const QSizeF& sizeMm)
{
    // A square print gains nothing from a turn, so rot stays as it is.
    if (!GetImageRotateIfBetter() || sizeMm.width() == sizeMm.height())
        return rot;
    const bool imgLandscape = imgSize.width() >= imgSize.height();
    const bool printLandscape = sizeMm.width() >= sizeMm.height();
    // The turn is flipped, not set, so a rotation already in the edits can be undone. A 4000 x
    // 3000 picture on a 100 x 150 mm print differs in orientation: false becomes true, and true
    // becomes false. A square picture counts as landscape.
    return imgLandscape != printLandscape ? !rot : rot;
}

int TImageWithEffects::GetImageDPI(IMainFrame* main)
{
    TOrderImageBase* source = GetImage();
    if (!source || !source->IsImageValid())
        return 0;
    const QSizeF sizeMm = GetImageSizeInMm(main);
    const QSizeF imgSize = source->GetImageSize();
    bool rot = GetImageEffects()->GetRotateFrame();
    double dpi = 0;
    TImageEffectInfo info;
    info.dst = main->BitmapSizeMmToPixel(GetImageChannelId(), sizeMm, &dpi, false);
    rot = rotateIfBetter(rot, imgSize, sizeMm);
    if (rot) {
        // The flag and the swapped size go together: a turned print of 1200 x 1800 pixels is
        // replayed as 1800 x 1200.
        info.rotate90 = true;
        info.dst.transpose();
    }
    info.src = info.dst;
    GetImageEffects()->play(info);
    const QSizeF rec = info.RecommandedSourceSize(imgSize);
    // Scales the print's resolution by how far the picture exceeds the recommended source size,
    // and keeps the weaker direction. At 300 dpi, a picture of 4000 x 3000 against a recommended
    // 3000 x 2000 gives 450 by height and 400 by width, so 400.
    const double a = dpi * imgSize.height() / rec.height();
    const double b = dpi * imgSize.width() / rec.width();
    return int(std::nearbyint(std::min(a, b))); // the default rounding: halves to even
}

TImageQuality TImageWithEffects::GetImageQuality(IMainFrame* main)
{
    try {
        Photographe2* shop = main->GetWebSvcPhotographer();
        if (!shop)
            throw EappBase(QStringLiteral("no shop record"));
        double reference = shop->ResolutionDpi();
        if (const int channelId = GetImageChannelId(); channelId != 0) {
            TChannelList* channels = main->GetWebSvcChannels();
            Channel2* channel = channels ? channels->byId(channelId) : nullptr;
            if (!channel)
                throw EappBase(QStringLiteral("Channel not found"));
            // The channel scales the shop's resolution as a percentage: 300 dpi at 80 gives 240. A
            // picture is then good from 240 dpi, average from 160 and poor below that.
            reference = std::nearbyint(reference * channel->TauxReduction() / 100.0);
        }
        // Raised only to reach the handler below, which turns every missing or unusable reference
        // into iq_na.
        if (reference <= 0)
            throw EappBase(QStringLiteral("division by zero"));
        // Without a valid picture GetImageDPI returns 0, so the answer is iq_poor and not iq_na.
        const double ratio = GetImageDPI(main) / reference;
        if (ratio >= 1)
            return iq_good;
        if (ratio >= 2.0 / 3.0)
            return iq_average;
        return iq_poor;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TImageWithEffects.GetImageQuality"), &e);
        return iq_na;
    }
}

QString TImageWithEffects::GetImageID()
{
    TOrderImageBase* source = GetImage();
    if (source) {
        const QString id = source->ImageID();
        if (!id.isEmpty())
            return id;
    }
    // The png suffix matters: transparencyAllowedForOutput reads it, so a picture without a source
    // is uploaded as PNG.
    return QStringLiteral("text.png");
}

bool TImageWithEffects::GetImageEffectsRedEyes()
{
    return GetImageEffects()->GetRedEyes();
}

bool TImageWithEffects::transparencyAllowedForOutput()
{
    const QString ext = QFileInfo(GetImageID()).suffix().toLower();
    return ext == QLatin1String("png") || ext == QLatin1String("gif");
}

QString TImageWithEffects::ImageTransfo(IMainFrame* main, bool forceCrop)
{
    return TImageTransfo::Produce(this, main, forceCrop, fTransfoKey);
}

void TImageWithEffects::TransfoRestore(IMainFrame* main, const QString& fileName, const QString& key)
{
    // The key is tested first, so that no name is reserved without one. It is stored only once the
    // name is taken; Produce then keeps the name while the key still matches, and otherwise resets
    // it and picks another.
    if (key.isEmpty() || !FTPFilepathRestore(main, fileName))
        return;
    fTransfoKey = key;
}

QSizeF TImageWithEffects::GetImageSize()
{
    TOrderImageBase* source = GetImage();
    return source ? source->GetImageSize() : QSizeF();
}

QSizeF TImageWithEffects::ImageSizeForMax(int, int, TOrderBitmapMode)
{
    return QSizeF(0, 0);
}

TImageSource* TImageWithEffects::GetImageCacheRef()
{
    if (TOrderImageBase* error = fErrorImage.load())
        return error;
    return this;
}

void TImageWithEffects::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    // Forgetting the placeholder makes GetImageCacheRef return this picture again, so its own
    // bitmap can be tried once more.
    fErrorImage.store(nullptr);
    TImageSource::CacheInvalidate(exceptBmp);
}

void TImageWithEffects::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                           TOrderBitmapMode bitmapMode, QImage& bitmapSurface,
                                           std::unique_ptr<TQDRbitmap>& bitmap)
{
    // Built from the cached source picture, with the bitmap cache.
    editedBitmapBuild(this, main, bitmapWidthMax, bitmapHeightMax, bitmapMode, bitmapSurface, bitmap);
}

void TImageWithEffects::onBitmapLoadErrorClear(IMainFrame*)
{
    fErrorImage.store(nullptr);
}

bool TImageWithEffects::onBitmapLoadError(IMainFrame* main, const std::exception& ex)
{
    if (main)
        fErrorImage.store(TAppTools::IsOutOfMem(ex) ? main->GetImgTooBig() : main->GetImgNotFound());
    debugTrace(QStringLiteral("%s.onBitmapLoadError"), {DebugLabel()});
    return true;
}

QString TImageWithEffects::DebugLabel()
{
    QString label;
    try {
        label = QString::fromLatin1(metaObject()->className());
    } catch (...) {
        label = QStringLiteral("???");
    }
    TOrderImageBase* source = GetImage();
    if (!source)
        return label + QStringLiteral("(image=nil)");
    try {
        return label + QLatin1Char('(') + source->DebugLabel() + QLatin1Char(')');
    } catch (...) {
        // The backslashes keep the question marks and the bracket from being read as a trigraph.
        return label + QStringLiteral("(?\?\?)");
    }
}
