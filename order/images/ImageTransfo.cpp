/*
 * Turns an edited picture into its finished upload file, reusing the last one while nothing it
 * shows has changed. Produce first settles the mode and the crop, builds a text key from them and
 * the picture's state, and compares it with lastKey; a difference drops the old file and its name.
 * The new file is copied, re-encoded or rendered under a .part name, tagged where that applies,
 * scrambled when FilesToCrypt asks for it, and renamed. lastKey takes the new key only after the
 * rename, so a failed attempt is not taken for a finished file.
 */
#include "order/images/ImageTransfo.h"

#include "foundation/core/AppException.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/effects/ImageEffects.h"
#include "foundation/exif/ExifWriter.h"
#include "order/images/ImageWithEffects.h"
#include "order/images/OrderImageBase.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>

namespace {

// Goes by the name alone, in any letter case. A name such as x.jpg.part has the suffix part and
// would fail, which is why SaveExifDataToFile cuts off the last five characters first.
bool isJpegPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

void saveSurface(const QImage& surface, const QString& path, const QString& format, int quality)
{
    // QSaveFile puts the data at path only on commit, so a failed encoding leaves no half-written
    // file there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EappBase(QStringLiteral("TImageWithEffects.ImageTransfo: cannot write \"") + path + QStringLiteral("\": ")
                       + file.errorString());
    QImageWriter writer(&file, format.toLatin1());
    writer.setQuality(quality);
    // JPEG has no alpha channel, so the surface is brought to an opaque format first; a PNG keeps
    // its transparency.
    const QImage out = format == QLatin1String("jpg") ? surface.convertToFormat(QImage::Format_RGB32) : surface;
    if (!writer.write(out) || !file.commit())
        throw EappBase(QStringLiteral("TImageWithEffects.ImageTransfo: cannot write \"") + path + QStringLiteral("\": ")
                       + writer.errorString());
}

// The output quality of the picture's channel, 90 without one.
int channelQuality(TImageWithEffects* image, IMainFrame* main)
{
    const int channelId = image->GetImageChannelId();
    if (channelId <= 0)
        return 90;
    TChannelList* channels = main->GetWebSvcChannels();
    Channel2* channel = channels ? channels->byId(channelId) : nullptr;
    if (!channel) {
        warnTrace(QStringLiteral("TImageWithEffects.ImageTransfo: channel %d not found, quality 90"), {channelId});
        return 90;
    }
    // Rounded to the nearest whole number, so 87.5 becomes 88.
    return int(std::lround(channel->TauxCompression()));
}

// Decides whether the picture's own file can serve. A crop, or edits that need a transformation,
// lead to irm_noop, the full rendering, since a plain copy would lose them. forceCrop is also an
// output: it turns true when the picture itself requires a crop, and Produce uses the new value
// for both the key and the rendering, so this must run before either.
TImgRawMode rawModeOf(TImageWithEffects* image, IMainFrame* main, bool& forceCrop)
{
    if (forceCrop)
        return irm_noop;
    if (image->requiresCrop()) {
        forceCrop = true;
        return irm_noop;
    }
    TOrderImageBase* source = image->ImageSource();
    TImgRawMode mode = source ? main->ToTransferAsRowIfPossible(source->ImageID()) : irm_noop;
    if (image->requiresTransfo())
        mode = irm_noop;
    return mode;
}

void produce(TImageWithEffects* image, IMainFrame* main, TImgRawMode rawMode, bool forceCrop, const QString& target,
             const QString& format)
{
    TOrderImageBase* source = image->ImageSource();
    switch (rawMode) {
    case irm_rawKeepFmt:
        if (!source)
            throw ESystem(QStringLiteral("TImageWithEffects.ImageTransfo: image invalid"));
        source->CopyToFile(target);
        if (!QFileInfo::exists(target))
            throw EappBase(QStringLiteral("TImageWithEffects.ImageTransfo: the picture could not be copied to \"")
                           + target + QLatin1Char('"'));
        break;
    case irm_rawAsJpeg: {
        if (!source)
            throw ESystem(QStringLiteral("TImageWithEffects.ImageTransfo: image invalid"));
        QImage surface;
        source->LoadBitmap(surface, 0, 0, obm_sizeMax);
        saveSurface(surface, target, QStringLiteral("jpg"), 95);
        if (!source->ImageID().isEmpty())
            TImageTransfo::SaveExifDataToFile(source, main, target);
        break;
    }
    case irm_noop: {
        QImage surface;
        std::unique_ptr<TQDRbitmap> bitmap;
        // The build fills either surface or bitmap; a drawable bitmap is turned into pixels below,
        // because saveSurface takes a QImage.
        image->onAsyncBitmapBuild(main, 0, 0, forceCrop ? obm_sizeMax : obm_sizeMaxNoCrop, surface, bitmap);
        if (surface.isNull() && bitmap) {
            bitmap->AssignTo(surface);
            bitmap.reset();
        }
        if (surface.isNull())
            throw ESystem(QStringLiteral("TImageWithEffects.ImageTransfo: nothing rendered"));
        saveSurface(surface, target, format, channelQuality(image, main));
        if (source && !source->ImageID().isEmpty())
            TImageTransfo::SaveExifDataToFile(source, main, target);
        break;
    }
    }
    // Scrambling comes last because SaveExifDataToFile needs a readable JPEG to put its tags in.
    if (main->FilesToCrypt())
        TAppTools::CryptFile(target);
}

} // namespace

QString TImageTransfo::RenderKey(TImageWithEffects* image, IMainFrame* main, TImgRawMode rawMode, bool forceCrop)
{
    QStringList parts;
    // A picture a.jpg with quantity 2 and channel 7 starts the key with a.jpg|2|7|, followed by
    // the mode, the crop flag, a size such as 101.6x152.4 and one type:arg1:arg2 group per edit.
    // The edits keep their order in the list, so the same edits in another order give another key.
    parts << image->GetImageID() << QString::number(image->GetImageQuantity())
          << QString::number(image->GetImageChannelId()) << QString::number(int(rawMode))
          << QString::number(int(forceCrop));
    try {
        const QSizeF sizeMm = image->GetImageSizeInMm(main);
        parts << QString::number(sizeMm.width(), 'g', 10) + QLatin1Char('x')
                     + QString::number(sizeMm.height(), 'g', 10);
    } catch (const std::exception&) {
        parts << QStringLiteral("?"); // the rendering itself reports it
    }
    if (TImageEffects* effects = image->Effects()) {
        for (int i = 0; i < effects->Count(); ++i) {
            const TImageEffectOpItem* op = effects->Item(i);
            parts << QString::number(int(op->OpType())) + QLatin1Char(':') + QString::number(op->OpArg1(), 'g', 9)
                         + QLatin1Char(':') + QString::number(op->OpArg2(), 'g', 9);
        }
    }
    return parts.join(QLatin1Char('|'));
}

QString TImageTransfo::Produce(TImageWithEffects* image, IMainFrame* main, bool forceCrop, QString& lastKey)
{
    const TImgRawMode rawMode = rawModeOf(image, main, forceCrop);
    const QString key = RenderKey(image, main, rawMode, forceCrop);
    if (key != lastKey) {
        // The file shows something else now: never upload it.
        image->ImageTransfoReset();
        lastKey.clear();
    }
    const QString path = image->FTPFilepathGet(main, rawMode == irm_rawKeepFmt);
    // The key alone is not enough. After TransfoRestore it can match while the file is absent, and
    // the file is then made again under the restored name; after a separate ImageTransfoReset the
    // key also still matches, but the path is a fresh one.
    if (!lastKey.isEmpty() && QFileInfo::exists(path))
        return path;

    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString format = suffix == QLatin1String("png") ? QStringLiteral("png") : QStringLiteral("jpg");
    const QString part = path + QStringLiteral(".part");
    // Clears what an interrupted attempt may have left under this name.
    QFile::remove(part);
    try {
        produce(image, main, rawMode, forceCrop, part, format);
        // QFile::rename does not overwrite, so a file already at path has to go first.
        QFile::remove(path);
        if (!QFile::rename(part, path))
            throw EappBase(QStringLiteral("TImageWithEffects.ImageTransfo: cannot write \"") + path + QLatin1Char('"'));
    } catch (const std::exception& e) {
        QFile::remove(part);
        // Running out of memory becomes a message for the user, with the original exception kept
        // inside it; other errors pass on unchanged.
        if (TAppTools::IsOutOfMem(e)) {
            EUser tooHigh(QStringLiteral("The output resolution required by at least one of your selected print "
                                         "products is too high for your device"));
            tooHigh.SetInnerException(std::current_exception());
            throw tooHigh;
        }
        throw;
    }
    lastKey = key;
    return path;
}

void TImageTransfo::SaveExifDataToFile(TOrderImageBase* picture, IMainFrame* main, const QString& imgpath)
{
    try {
        TPrintOrder* order = main->GetOrder();
        if (!order || order->PrintDateFormat() == TPrintOrder::pdWithout || !picture->hasExifDate())
            return;
        // Only JPEG files carry the tags (a transparent PNG output keeps none).
        if (!isJpegPath(imgpath.endsWith(QLatin1String(".part")) ? imgpath.chopped(5) : imgpath))
            return;
        TExifWriter::WriteTags(imgpath, TExifWriter::SoftwareName(), picture->GetImageDate());
    } catch (const std::exception& e) {
        QString id;
        // ImageID may itself raise, and nothing may escape from this handler, so the trace falls
        // back to a fixed label.
        try {
            id = picture->ImageID();
        } catch (...) {
            id = QStringLiteral("???");
        }
        errorTrace(QStringLiteral("TOrderImageBase.SaveExifDataToFile(%s -> %s)"), {id, imgpath}, &e);
    }
}
