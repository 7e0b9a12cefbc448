// What the main window does only, or differently, in kiosk use: the local
// order folders of a kiosk without the shop's server, the reset of a
// customer's display preferences, the direct-print access code and the
// self-print authorisation, the customer-details mode and the calibration
// picture. The folder, code and hand-over rules themselves are TKioskUse's.
#include "shell/main/MainNavi.h"

#include "foundation/core/AppException.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/ServiceRecords.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "shell/popups/CtrlPopupLangText.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace {

// The largest side the calibration picture is shown at: it comes from the
// shop and is only looked at.
constexpr int CalibrationShownSide = 160;

bool isKioskConnectionMode(KDConnectionModeValue mode)
{
    return mode == 20 || mode == 21 || mode == 22;
}

} // namespace

void TMainNavi::kioskInit()
{
    const KDConnectionModeValue mode = KDConnectionMode();
    if (mode != 21 && mode != 22)
        return;
    try {
        if (fCfg == nullptr)
            return;
        const QDateTime now = fOptions.kioskNow ? fOptions.kioskNow() : QDateTime::currentDateTime();
        TKioskUse::PrepareLocalOrders(fCfg->CalcLocalOrdersPath(), now,
                                      fOptions.kioskFolderAge ? fOptions.kioskFolderAge : TKioskUse::TFolderAge(TKioskUse::FolderCreated));
    } catch (const std::exception& e) {
        // The connection goes on: the sending step reports a folder it cannot use.
        errorTrace(QStringLiteral("TMainNavi.kioskInit"), &e);
    }
}

bool TMainNavi::kioskUserSettingsDirty()
{
    if (fCfg == nullptr || !IsKiosk() || !ShopInfoLoaded())
        return false;
    return fZoomFactor != fCfg->ZoomFactor() || fThumbFactor != fCfg->ThumbnailsFactor()
           || fThumbBigFactor != fCfg->ThumbnailsBigFactor() || fThumbOvwFactor != fCfg->ThumbnailsOvwFactor()
           || fLanguage != fCfg->Language();
}

void TMainNavi::kioskUserSettingsReset()
{
    if (fCfg == nullptr || !IsKiosk() || !ShopInfoLoaded() || isClosing())
        return;
    SetZoomFactor(fCfg->ZoomFactor());
    SetThumbnailsFactor(fCfg->ThumbnailsFactor());
    SetThumbnailsBigFactor(fCfg->ThumbnailsBigFactor());
    SetThumbnailsOvwFactor(fCfg->ThumbnailsOvwFactor());
    if (fLanguage != fCfg->Language()) {
        fLanguage = fCfg->Language();
        // The next customer finds the kiosk in its own language again.
        try {
            langPopupOpen(TCtrlPopupLangMode::LangLoad);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TMainNavi.kioskUserSettingsReset"), &e);
        }
    }
}

QString TMainNavi::PasswordForDirectPrintOrBurn()
{
    Photographe2* shop = GetWebSvcPhotographer();
    if (shop == nullptr)
        throw EappBase(QStringLiteral("TMainNavi.PasswordForDirectPrintOrBurn: unexpected context"));
    // No code is built in: without the shop's or the installation's, the
    // answer is a refusal, never an open door.
    return TKioskUse::DirectPrintCode(shop->PasswordForImprimanteBorne(),
                                      fCfg != nullptr ? fCfg->KioskDefaultCode() : QString());
}

bool TMainNavi::IsDirectPrintAvailable()
{
    Photographe2* shop = GetWebSvcPhotographer();
    if (shop == nullptr)
        throw EappBase(QStringLiteral("TMainNavi.IsDirectPrintAvailable: unexpected context"));
    try {
        if (!isKioskConnectionMode(KDConnectionMode()))
            return false;
        if (shop->SelfPrintVersion() < 1)
            return true;
        updateKioskSelfPrintAuth();
        Consommateur2* consumer = GetWebSvcConsumerFull();
        return consumer != nullptr && consumer->KioskSelfPrintAuth();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.IsDirectPrintAvailable"), &e);
        return false;
    }
}

void TMainNavi::updateKioskSelfPrintAuth()
{
    try {
        if (fCfg == nullptr)
            return;
        // Taking the file reads and deletes it, tracing what it refuses.
        const std::optional<bool> handed = TKioskUse::TakeSelfPrintHandOver(fCfg->CalcTempPath());
        if (!handed.has_value())
            return;
        std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
        if (!root || !root->CommonLoaded())
            return;
        TShopCommonInfo* common = root->Common();
        Consommateur2* consumer = common->Consumer();
        if (consumer == nullptr)
            return;
        if (consumer->KioskSelfPrintAuth() != *handed) {
            consumer->SetKioskSelfPrintAuth(*handed);
            common->SetDirty();
        }
        common->Save(fCfg);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.updateKioskSelfPrintAuth"), &e);
    }
}

quint8 TMainNavi::customerDetailMode()
{
    Consommateur2* consumer = GetWebSvcConsumerFull();
    return quint8(TKioskUse::CustomerDetailMode(consumer != nullptr ? consumer->KioskConsumerDetails() : QString()));
}

bool TMainNavi::isCalibrationEnabledForDevice()
{
    return QDRdesign() == qdrd_home;
}

QString TMainNavi::calibrationImagePath()
{
    if (fCfg == nullptr || !isCalibrationEnabledForDevice())
        return QString();
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root || !root->CommonLoaded() || root->Common()->PhotographerCalibMD5().isEmpty())
        return QString();
    const QString path = fCfg->CalcCalibrationPath();
    return QFileInfo(path).isFile() ? path : QString();
}

void TMainNavi::showCalibrationPopup()
{
    const QString path = calibrationImagePath();
    openPopupCalibration(this);
    auto* image = findChild<QLabel*>(QStringLiteral("ImagePopUpCalibration"));
    if (image == nullptr)
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > CalibrationShownSide || size.height() > CalibrationShownSide))
        reader.setScaledSize(size.scaled(CalibrationShownSide, CalibrationShownSide, Qt::KeepAspectRatio));
    const QImage picture = path.isEmpty() ? QImage() : reader.read();
    if (picture.isNull()) {
        if (!path.isEmpty())
            warnTrace(QStringLiteral("TMainNavi.showCalibrationPopup: can't read %s"), {path});
        image->clear();
        image->hide();
        return;
    }
    image->setPixmap(QPixmap::fromImage(picture));
    image->show();
}
