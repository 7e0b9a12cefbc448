/*
 * Answers settings queries from memory. Path queries join a fixed name to fRoot through sub, while
 * the others return constants or plain fields. Nothing here reads, creates or deletes a file, so a
 * test has to create the folders it needs itself. Values set by the code under test stay in this
 * object, where the test can seed them beforehand and look at them afterwards.
 */
#pragma once
// Settings for tests of the order model: every folder is below one root the
// test chooses (normally a QTemporaryDir), every value neutral.

#include "foundation/settings/ConfigInfo.h"

#include <QDir>

class TFakeConfigInfo : public TConfigInfo {
    Q_OBJECT
public:
    explicit TFakeConfigInfo(const QString& root = QString()) : fRoot(root) {}

    // Read again at each path query, so a test may change it after construction and later paths
    // follow.
    QString fRoot;
    double fLumadexCoeff = 1;
    int fLastNumCmdUsed = 0;
    // Number of calls to Save, which have no other effect.
    int fSaveCount = 0;

    QString CalcInternalResPath() override { return sub("InternalRes"); }
    QString CalcLumadexPath() override { return sub("Lumadex"); }
    double GetLumadexCoeff() override { return fLumadexCoeff; }
    QString CalcCacheVisualsPath() override { return sub("Visuals"); }
    QString CalcCacheScrapPath() override { return sub("Scrap"); }
    QString CalcLocalOrdersPath() override { return sub("LocalOrders"); }
    float GetKioskReceiptWidth() override { return 0; }
    bool GetAutoHideKeyboard() override { return false; }
    int GetKioskReceiptCopyNumber() override { return 1; }
    int GetKioskTurnOverTimer() override { return 0; }
    QString CalcFileReceiptLogoPath() override { return sub("ReceiptLogo.png"); }
    QString CalcFileKioskLockedPath() override { return sub("KioskLocked.kd"); }
    // Repeats the folder name of CalcCacheVisualsPath, and the two must stay the same for the file
    // to lie in that folder: id 7 gives Visuals/7 below the root.
    QString CalcCacheVisualsFilePath(int vignetteId) override { return sub("Visuals/" + QString::number(vignetteId)); }
    QString CalcCacheScrapFilePath(const QString& id) override { return sub("Scrap/" + id); }
    QString CalcTempPath() override { return sub("Temp"); }
    // The root itself with no name added, so Visuals and Scrap lie directly inside the cache
    // folder.
    QString CalcCachePath() override { return fRoot; }
    QString CalcDemoImagePath() override { return sub("Demo"); }
    QString CalcFrontPrintImgWithDate() override { return sub("FrontPrintWithDate.png"); }
    QString CalcFrontPrintImgWithDateTime() override { return sub("FrontPrintWithDateTime.png"); }
    QString CalcFrontPrintImgWithoutDate() override { return sub("FrontPrintWithoutDate.png"); }
    QString CalcLanguagesExportPath() override { return sub("Languages"); }
    QString CalcFilePricePath(const QString& filename) override { return sub(filename); }
    QString CalcLogoPath() override { return sub("Logo.png"); }
    QString CalcCalibrationPath() override { return sub("Calibration"); }
    void CleanShopTplInfoFiles() override {}
    QString CalcZipperPath() override { return sub("Zipper"); }
    QString CalcOrderArchivePath() override { return sub("Archives"); }
    QString GetShopInfoBootPath() override { return sub("ShopInfoBoot.kdinf"); }
    QString GetShopInfoCommonPath() override { return sub("ShopInfoCommon.kdinf"); }
    QString GetShopInfoProdPrintPath() override { return sub("ShopInfoProdPrint.kdinf"); }
    QString GetShopInfoProdTplPath() override { return sub("ShopInfoProdTpl.kdinf"); }
    QString GetShopInfoProdBookPath() override { return sub("ShopInfoProdBook.kdinf"); }
    QString GetShopTplInfoPath(int themeId, int tplWidth, int tplHeight) override
    {
        // Theme 3 at 100 by 150 gives ShopTplInfo-3-100-150.kdinf, so each combination has its own
        // file name.
        return sub(QStringLiteral("ShopTplInfo-%1-%2-%3.kdinf").arg(themeId).arg(tplWidth).arg(tplHeight));
    }
    bool IsLoginOrPasswordFilled() override { return false; }
    int LastNumCmdUsed() const override { return fLastNumCmdUsed; }
    // Changes the field only and does not count as a save.
    void SetLastNumCmdUsed(int value) override { fLastNumCmdUsed = value; }
    void Save() override { ++fSaveCount; }
    // Hands out the list itself, so a caller's changes are seen by later calls.
    QStringList& getPopupHelpOpenedList() override { return fPopupHelpOpenedList; }
    void popupHelpOpenedListAdd(const QString& popupHelpOpended) override { fPopupHelpOpenedList << popupHelpOpended; }

private:
    // Only builds the text; whether the path exists is not checked. An empty root stands for the
    // working directory, and an absolute name comes back unchanged, without the root.
    QString sub(const QString& name) const { return QDir(fRoot).filePath(name); }
    QStringList fPopupHelpOpenedList;
};
