// Pictures that belong to no single screen: the pictures embedded in the
// application (drop examples and other resources), the lists of picture
// file types the application can read, how pictures travel to the lab in
// the kiosk's local modes, and the picture files cache emptied between
// customers.
#include "shell/main/MainNavi.h"

#include "foundation/files/FileTools.h"
#include "foundation/image/PictureFormats.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "order/images/OrderImageBase.h"

#include <QDir>
#include <QFileInfo>


namespace {

// Kiosk connection modes in which the shop's own computer receives the
// pictures: they may travel as they are.
bool isKioskLocalMode(KDConnectionModeValue mode)
{
    return mode == 21 || mode == 22;
}

} // namespace

TOrderImageBase* TMainNavi::GetResImg(const QString& resourceName, const QString& extension)
{
    const auto key = std::make_pair(resourceName, extension);
    auto it = fResImgDico.find(key);
    if (it != fResImgDico.end())
        return it->second.get();
    if (!fOptions.resImageFactory)
        return TMainFrameNeutral::GetResImg(resourceName, extension);
    TOrderImagePtr image = fOptions.resImageFactory(this, resourceName, extension);
    TOrderImageBase* result = image.get();
    if (result != nullptr)
        fResImgDico.emplace(key, std::move(image));
    return result;
}

TOrderImageBase* TMainNavi::GetDropImgExampleSquare()
{
    return GetResImg(QStringLiteral("drop_img_ex_square"), QStringLiteral("jpg"));
}

TOrderImageBase* TMainNavi::GetDropImgExampleLandscape()
{
    return GetResImg(QStringLiteral("drop_img_ex_landscape"), QStringLiteral("jpg"));
}

TOrderImageBase* TMainNavi::GetDropImgExamplePortrait()
{
    return GetResImg(QStringLiteral("drop_img_ex_portrait"), QStringLiteral("jpg"));
}

TOrderImageBase* TMainNavi::GetDropImgExample(float width, float height)
{
    if (width == height)
        return GetDropImgExampleSquare();
    return width > height ? GetDropImgExampleLandscape() : GetDropImgExamplePortrait();
}

// The picture formats the program opens (an allow-list kept to what the
// image plugins here decode), as sorted lower-case patterns for the binary
// search of TFileTools::MatchExt; the second list adds the camera's
// print-order files, which the picture lists accept as well.
QStringList TMainNavi::imageSupportedOnlyExtList()
{
    if (fImageExtList.isEmpty())
        fImageExtList = TPictureFormats::SupportedExtList();
    return fImageExtList;
}

QStringList TMainNavi::imageSupportedAndMrkExtList()
{
    if (fImageAndMrkExtList.isEmpty())
        fImageAndMrkExtList = TPictureFormats::SupportedAndMrkExtList();
    return fImageAndMrkExtList;
}

QStringList TMainNavi::imageRawSupportedExtList()
{
    if (fImageRawExtList.isEmpty())
        fImageRawExtList = {QStringLiteral("*.bmp"), QStringLiteral("*.hdp"), QStringLiteral("*.jpeg"),
                            QStringLiteral("*.jpg"), QStringLiteral("*.png")}; // sorted
    return fImageRawExtList;
}

bool TMainNavi::IsImageRawSupported(const QString& fileName)
{
    return TFileTools::MatchExt(fileName, imageRawSupportedExtList());
}

TImgRawMode TMainNavi::ToTransferAsRowIfPossible(const QString& pictureId)
{
    if (!isKioskLocalMode(KDConnectionMode()) || isQDRfeatureOk(QStringLiteral("OrigImage")))
        return irm_noop;
    return IsImageRawSupported(pictureId) ? irm_rawKeepFmt : irm_rawAsJpeg;
}

bool TMainNavi::FilesToCrypt()
{
    return !isKioskLocalMode(KDConnectionMode());
}

// Only the application's own cache folder is emptied; links inside it are
// removed, never followed.
void TMainNavi::cleanImagesFilesCache()
{
    try {
        if (fCfg == nullptr)
            return;
        const QString path = fCfg->CalcImagesCachePath();
        if (path.isEmpty() || !QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            return;
        TFileTools::DeleteDirFilesRec(path);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("cleanImagesFilesCache"), &e);
    }
}
