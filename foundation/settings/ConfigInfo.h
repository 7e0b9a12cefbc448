#pragma once
// The settings as the other subsystems see them: the folders and files they
// need and a few kiosk values. TConfig answers every operation; the main
// window hands it out through its Config operation.

#include "foundation/serializer/XMLSerializable.h"

#include <QString>
#include <QStringList>

class TConfigInfo : public TXMLSerializable {
    Q_OBJECT
public:
    using TXMLSerializable::TXMLSerializable;
    ~TConfigInfo() override = default;

    virtual QString CalcInternalResPath() = 0;
    virtual QString CalcLumadexPath() = 0;
    virtual double GetLumadexCoeff() = 0;
    virtual QString CalcCacheVisualsPath() = 0;
    virtual QString CalcCacheScrapPath() = 0;
    virtual QString CalcLocalOrdersPath() = 0;
    virtual float GetKioskReceiptWidth() = 0;
    virtual bool GetAutoHideKeyboard() = 0;
    virtual int GetKioskReceiptCopyNumber() = 0;
    // The receipt printer's name; empty for the system's default printer.
    virtual QString GetReceiptPrinter() { return {}; }
    virtual int GetKioskTurnOverTimer() = 0;
    virtual QString CalcFileReceiptLogoPath() = 0;
    virtual QString CalcFileKioskLockedPath() = 0;
    virtual QString CalcCacheVisualsFilePath(int vignetteId) = 0;
    // id comes from the shop's service: anything but a plain file name raises.
    virtual QString CalcCacheScrapFilePath(const QString& id) = 0;
    virtual QString CalcTempPath() = 0;
    virtual QString CalcCachePath() = 0;
    virtual QString CalcDemoImagePath() = 0;
    virtual QString CalcFrontPrintImgWithDate() = 0;
    virtual QString CalcFrontPrintImgWithDateTime() = 0;
    virtual QString CalcFrontPrintImgWithoutDate() = 0;
    virtual QString CalcLanguagesExportPath() = 0;
    // filename comes from the shop's service: anything but a plain file name raises.
    virtual QString CalcFilePricePath(const QString& filename) = 0;
    virtual QString CalcLogoPath() = 0;
    virtual QString CalcCalibrationPath() = 0;
    virtual void CleanShopTplInfoFiles() = 0;
    virtual QString CalcZipperPath() = 0;
    virtual QString CalcOrderArchivePath() = 0;
    virtual QString GetShopInfoBootPath() = 0;
    virtual QString GetShopInfoCommonPath() = 0;
    virtual QString GetShopInfoProdPrintPath() = 0;
    virtual QString GetShopInfoProdTplPath() = 0;
    virtual QString GetShopInfoProdBookPath() = 0;
    virtual QString GetShopTplInfoPath(int themeId, int tplWidth, int tplHeight) = 0;
    virtual bool IsLoginOrPasswordFilled() = 0;
    // The last local order number handed out (the catalogue numbers the
    // orders kept on disk and stores each number here).
    virtual int LastNumCmdUsed() const = 0;
    virtual void SetLastNumCmdUsed(int value) = 0;
    // Writes the settings file when the settings changed.
    virtual void Save() = 0;
    virtual QStringList& getPopupHelpOpenedList() = 0;
    virtual void popupHelpOpenedListAdd(const QString& popupHelpOpended) = 0;
};
