#pragma once
// The settings: one object per process, created on first use and kept until
// the program ends. They hold the user's choices and store them in the file
// "Quindra.kdcfg" of the user data folder (serializer format, element
// "Config"); they also compute every application folder and file path that
// other subsystems need, detect the first start of a new version and keep the
// crash markers.
//
// Passwords (Password, BluetoothDevicePwd) never go into the file: their
// elements are written empty and the values live in the desktop's credential
// store, which needs the application object. Start-up calls
// CredentialStoreReady() once it exists; until then a password is only what
// this run set or what an old settings file held in clear (such a file is
// rewritten without it at the next save).
//
// Threads: created on the main thread before any other thread runs; setters,
// Save and the help-popup list are main-thread only; path operations may be
// called from background tasks (they create folders but change no setting).

#include "foundation/settings/ConfigInfo.h"
#include "foundation/settings/CredentialStore.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

namespace QuindraConfig {
Q_NAMESPACE
// How the application is used; stored by value name.
enum class TKDUseMode { Std, TouchScreen, FullScreen, FullTouchScreen, Kiosk, Mobile };
Q_ENUM_NS(TKDUseMode)
// Bluetooth reception; stored by value name.
enum class TBluetoothMode { BluetoothAuto, BluetoothEnabled, BluetoothDisabled, BluetoothExtern };
Q_ENUM_NS(TBluetoothMode)
} // namespace QuindraConfig

using TKDUseMode = QuindraConfig::TKDUseMode;
using TBluetoothMode = QuindraConfig::TBluetoothMode;

// How the application was launched (asked, never stored).
enum class TLaunchMode { NotInit, Normal, Update, InitData };

// The three base folders the settings work in.
struct TConfigFolders {
    QString persist; // user data folder: the settings file and the user's folders
    QString cache;   // per-user cache folder
    QString temp;    // private temporary folder
};

class TConfig : public TConfigInfo {
    Q_OBJECT
    // The stored settings, in file order.
    Q_PROPERTY(QString ServerUrl READ StoredServerUrl WRITE SetServerUrl)
    Q_PROPERTY(bool ServerOffline READ ServerOffline WRITE SetServerOffline)
    Q_PROPERTY(QuindraConfig::TKDUseMode KDuseMode READ KDuseMode WRITE SetKDuseMode)
    Q_PROPERTY(QString Login READ Login WRITE SetLogin)
    Q_PROPERTY(QString Password READ StoredPassword WRITE SetPassword)
    Q_PROPERTY(bool AutoLogin READ AutoLogin WRITE SetAutoLogin)
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE SetDebugMode)
    Q_PROPERTY(bool DevMode READ DevMode WRITE SetDevMode)
    Q_PROPERTY(QString LogFilePath READ LogFilePath WRITE SetLogFilePath)
    Q_PROPERTY(QString OrderArchivePath READ OrderArchivePath WRITE SetOrderArchivePath)
    Q_PROPERTY(QString OrderBackupPath READ OrderBackupPath WRITE SetOrderBackupPath)
    Q_PROPERTY(int LogFileMax READ LogFileMax WRITE SetLogFileMax)
    Q_PROPERTY(int LogFileLevel READ LogFileLevel WRITE SetLogFileLevel)
    Q_PROPERTY(QString ActivationKey READ ActivationKey WRITE SetActivationKey)
    Q_PROPERTY(QString LastUsedByApp READ LastUsedByApp WRITE SetLastUsedByApp)
    Q_PROPERTY(QuindraConfig::TBluetoothMode BluetoothMode READ BluetoothMode WRITE SetBluetoothMode)
    Q_PROPERTY(QString BluetoothPath READ BluetoothPath WRITE SetBluetoothPath)
    Q_PROPERTY(QString BluetoothDeviceId READ BluetoothDeviceId WRITE SetBluetoothDeviceId)
    Q_PROPERTY(QString BluetoothDevicePwd READ StoredBluetoothDevicePwd WRITE SetBluetoothDevicePwd)
    Q_PROPERTY(QString KioskOffLinePath READ KioskOffLinePath WRITE SetKioskOffLinePath)
    Q_PROPERTY(float ZoomFactor READ ZoomFactor WRITE SetZoomFactor)
    Q_PROPERTY(float ThumbnailsFactor READ ThumbnailsFactor WRITE SetThumbnailsFactor)
    Q_PROPERTY(float ThumbnailsBigFactor READ ThumbnailsBigFactor WRITE SetThumbnailsBigFactor)
    Q_PROPERTY(float ThumbnailsOvwFactor READ ThumbnailsOvwFactor WRITE SetThumbnailsOvwFactor)
    Q_PROPERTY(int BackupAutoDelayS READ BackupAutoDelayS WRITE SetBackupAutoDelayS)
    Q_PROPERTY(float KioskReceiptWidth READ KioskReceiptWidth WRITE SetKioskReceiptWidth)
    Q_PROPERTY(int KioskReceiptCopyNumber READ KioskReceiptCopyNumber WRITE SetKioskReceiptCopyNumber)
    Q_PROPERTY(QString ReceiptPrinter READ ReceiptPrinter WRITE SetReceiptPrinter)
    Q_PROPERTY(int KioskTurnOverTimer READ KioskTurnOverTimer WRITE SetKioskTurnOverTimer)
    Q_PROPERTY(bool AutoHideKeyboard READ AutoHideKeyboard WRITE SetAutoHideKeyboard)
    Q_PROPERTY(double LumadexCoeff READ LumadexCoeff WRITE SetLumadexCoeff)
    Q_PROPERTY(bool UpdateAppOnLoad READ UpdateAppOnLoad WRITE SetUpdateAppOnLoad)
    Q_PROPERTY(QString PopupHelpOpened READ PopupHelpOpened WRITE SetPopupHelpOpened)
    Q_PROPERTY(bool FacebookDisabled READ FacebookDisabled WRITE SetFacebookDisabled)
    Q_PROPERTY(QString FacebookDialogUrl READ FacebookDialogUrl WRITE SetFacebookDialogUrl)
    Q_PROPERTY(QString FacebookGraphUrl READ FacebookGraphUrl WRITE SetFacebookGraphUrl)
    Q_PROPERTY(QString FacebookGraphVersion READ FacebookGraphVersion WRITE SetFacebookGraphVersion)
    Q_PROPERTY(int LastNumCmdUsed READ LastNumCmdUsed WRITE SetLastNumCmdUsed)
    // Values of the build that stay adjustable: built-in defaults, never traced.
    Q_PROPERTY(QString ScrambleKey READ ScrambleKey WRITE SetScrambleKey)
    Q_PROPERTY(QString ServicePasswordPrefix READ ServicePasswordPrefix WRITE SetServicePasswordPrefix)
    Q_PROPERTY(QString ServicePasswordSuffix READ ServicePasswordSuffix WRITE SetServicePasswordSuffix)
    Q_PROPERTY(QString SupportLogin READ SupportLogin WRITE SetSupportLogin)
    Q_PROPERTY(QString SupportPassword READ SupportPassword WRITE SetSupportPassword)
    Q_PROPERTY(QString KioskDefaultCode READ KioskDefaultCode WRITE SetKioskDefaultCode)

public:
    // The file name of the settings in the user data folder.
    static const QString FileName;
    // The element name of the settings object in the file.
    static const QString ElementName;
    // The environment variable that replaces the server address for one run
    // (the demo shop); the only environment read of the settings.
    static const char* const ServerUrlEnv;

    // The process-wide settings, created (defaults, load, save) on first use.
    static TConfig& Instance();
    // Ends the process-wide settings without saving them.
    static void InstanceFree();
    static bool InstanceExists();

    // Settings on an explicit file and folders with an explicit credential
    // store (tests, tools); Create() loads and saves them like Instance().
    TConfig(const QString& filePath, const TConfigFolders& folders,
            std::shared_ptr<ICredentialStore> store);
    ~TConfig() override;

    // Loads the file and saves it when it was missing; a failure is kept in
    // IOerrorMsg (a damaged file is renamed aside first, never overwritten).
    void Create();
    // Reads the settings file into this object (nothing without a path).
    void Load();
    // Writes the settings file when the settings changed (nothing without a path).
    void Save() override;

    // Hands the values of the build (scrambling key, service password wrap)
    // to the application tools; the process-wide settings do it at creation.
    void ApplyBuildValues();

    // The application object exists: passwords can now be read from and
    // written to the credential store. Main thread; idempotent.
    void CredentialStoreReady();

    // Stored settings.
    QString ServerUrl() const;
    void SetServerUrl(const QString& value);
    bool ServerOffline() const { return fServerOffline; }
    void SetServerOffline(bool value);
    TKDUseMode KDuseMode() const { return fKDuseMode; }
    void SetKDuseMode(TKDUseMode value);
    QString Login() const { return fLogin; }
    void SetLogin(const QString& value);
    QString Password();
    void SetPassword(const QString& value);
    bool AutoLogin() const { return fAutoLogin; }
    void SetAutoLogin(bool value);
    QString Language() const { return fLanguage; }
    void SetLanguage(const QString& value);
    bool DebugMode() const { return fDebugMode; }
    void SetDebugMode(bool value);
    bool DevMode() const { return fDevMode; }
    void SetDevMode(bool value);
    QString LogFilePath() const { return fLogFilePath; }
    void SetLogFilePath(const QString& value);
    QString OrderArchivePath() const { return fOrderArchivePath; }
    void SetOrderArchivePath(const QString& value);
    QString OrderBackupPath() const { return fOrderBackupPath; }
    void SetOrderBackupPath(const QString& value);
    int LogFileMax() const { return fLogFileMax; }
    void SetLogFileMax(int value);
    int LogFileLevel() const { return fLogFileLevel; }
    void SetLogFileLevel(int value);
    QString ActivationKey() const { return fActivationKey; }
    void SetActivationKey(const QString& value);
    QString LastUsedByApp() const { return fLastUsedByApp; }
    void SetLastUsedByApp(const QString& value);
    TBluetoothMode BluetoothMode() const { return fBluetoothMode; }
    void SetBluetoothMode(TBluetoothMode value);
    QString BluetoothPath() const { return fBluetoothPath; }
    void SetBluetoothPath(const QString& value);
    QString BluetoothDeviceId() const { return fBluetoothDeviceId; }
    void SetBluetoothDeviceId(const QString& value);
    QString BluetoothDevicePwd();
    void SetBluetoothDevicePwd(const QString& value);
    QString KioskOffLinePath() const { return fKioskOffLinePath; }
    void SetKioskOffLinePath(const QString& value);
    float ZoomFactor() const { return fZoomFactor; }
    void SetZoomFactor(float value);
    float ThumbnailsFactor() const { return fThumbnailsFactor; }
    void SetThumbnailsFactor(float value);
    float ThumbnailsBigFactor() const { return fThumbnailsBigFactor; }
    void SetThumbnailsBigFactor(float value);
    float ThumbnailsOvwFactor() const { return fThumbnailsOvwFactor; }
    void SetThumbnailsOvwFactor(float value);
    int BackupAutoDelayS() const { return fBackupAutoDelayS; }
    void SetBackupAutoDelayS(int value);
    float KioskReceiptWidth() const { return fKioskReceiptWidth; }
    void SetKioskReceiptWidth(float value);
    int KioskReceiptCopyNumber() const { return fKioskReceiptCopyNumber; }
    void SetKioskReceiptCopyNumber(int value);
    // The printer that takes the receipts, by its name; empty for the system's default printer.
    QString ReceiptPrinter() const { return fReceiptPrinter; }
    void SetReceiptPrinter(const QString& value);
    int KioskTurnOverTimer() const { return fKioskTurnOverTimer; }
    void SetKioskTurnOverTimer(int value);
    bool AutoHideKeyboard() const { return fAutoHideKeyboard; }
    void SetAutoHideKeyboard(bool value);
    double LumadexCoeff() const { return fLumadexCoeff; }
    void SetLumadexCoeff(double value);
    bool UpdateAppOnLoad() const { return fUpdateAppOnLoad; }
    void SetUpdateAppOnLoad(bool value);
    QString PopupHelpOpened() const;
    void SetPopupHelpOpened(const QString& value);
    bool FacebookDisabled() const { return fFacebookDisabled; }
    void SetFacebookDisabled(bool value);
    // Where the social network answers: its login dialog, its Graph
    // interface and the Graph version (defaults: the network's own).
    QString FacebookDialogUrl() const { return fFacebookDialogUrl; }
    void SetFacebookDialogUrl(const QString& value);
    QString FacebookGraphUrl() const { return fFacebookGraphUrl; }
    void SetFacebookGraphUrl(const QString& value);
    QString FacebookGraphVersion() const { return fFacebookGraphVersion; }
    void SetFacebookGraphVersion(const QString& value);
    static const QString DefaultFacebookDialogUrl;
    static const QString DefaultFacebookGraphUrl;
    static const QString DefaultFacebookGraphVersion;
    int LastNumCmdUsed() const override { return fLastNumCmdUsed; }
    void SetLastNumCmdUsed(int value) override;
    // Empty: the application's built-in scrambling key.
    QString ScrambleKey() const { return fScrambleKey; }
    void SetScrambleKey(const QString& value);
    QString ServicePasswordPrefix() const { return fServicePasswordPrefix; }
    void SetServicePasswordPrefix(const QString& value);
    QString ServicePasswordSuffix() const { return fServicePasswordSuffix; }
    void SetServicePasswordSuffix(const QString& value);
    QString SupportLogin() const { return fSupportLogin; }
    void SetSupportLogin(const QString& value);
    QString SupportPassword() const { return fSupportPassword; }
    void SetSupportPassword(const QString& value);
    QString KioskDefaultCode() const { return fKioskDefaultCode; }
    void SetKioskDefaultCode(const QString& value);

    // What the file holds for the stored-only forms (passwords always empty;
    // the server address without the one-run override).
    QString StoredServerUrl() const { return fServerUrl; }
    QString StoredPassword() const { return QString(); }
    QString StoredBluetoothDevicePwd() const { return QString(); }

    // Further state.
    bool Dirty() const { return fDirty; }
    QString FilePath() const { return fFilePath; }
    QString IOerrorMsg() const { return fIOerrorMsg; }
    // Where a damaged settings file was kept (empty when none was found).
    QString BrokenFileKeptAs() const { return fBrokenFileKeptAs; }
    QStringList PopupHelpOpenedList() const { return fPopupHelpOpenedList; }

    // TConfigInfo.
    QString CalcInternalResPath() override;
    QString CalcLumadexPath() override;
    double GetLumadexCoeff() override { return fLumadexCoeff; }
    QString CalcCacheVisualsPath() override;
    QString CalcCacheScrapPath() override;
    QString CalcLocalOrdersPath() override;
    float GetKioskReceiptWidth() override { return fKioskReceiptWidth; }
    bool GetAutoHideKeyboard() override { return fAutoHideKeyboard; }
    int GetKioskReceiptCopyNumber() override { return fKioskReceiptCopyNumber; }
    QString GetReceiptPrinter() override { return fReceiptPrinter; }
    int GetKioskTurnOverTimer() override { return fKioskTurnOverTimer; }
    QString CalcFileReceiptLogoPath() override;
    QString CalcFileKioskLockedPath() override;
    QString CalcCacheVisualsFilePath(int vignetteId) override;
    QString CalcCacheScrapFilePath(const QString& id) override;
    QString CalcTempPath() override;
    QString CalcCachePath() override;
    QString CalcDemoImagePath() override;
    QString CalcFrontPrintImgWithDate() override;
    QString CalcFrontPrintImgWithDateTime() override;
    QString CalcFrontPrintImgWithoutDate() override;
    QString CalcLanguagesExportPath() override;
    QString CalcFilePricePath(const QString& filename) override;
    QString CalcLogoPath() override;
    QString CalcCalibrationPath() override;
    void CleanShopTplInfoFiles() override;
    QString CalcZipperPath() override;
    QString CalcOrderArchivePath() override;
    QString GetShopInfoBootPath() override;
    QString GetShopInfoCommonPath() override;
    QString GetShopInfoProdPrintPath() override;
    QString GetShopInfoProdTplPath() override;
    QString GetShopInfoProdBookPath() override;
    QString GetShopTplInfoPath(int themeId, int tplWidth, int tplHeight) override;
    bool IsLoginOrPasswordFilled() override;
    QStringList& getPopupHelpOpenedList() override { return fPopupHelpOpenedList; }
    void popupHelpOpenedListAdd(const QString& popupHelpOpended) override;

    // Folders and files.
    QString PersistPath() const { return fFolders.persist; }
    QString TempPath();
    QString CachePath();
    QString CalcLogFilePath();
    QString CalcVkbLogFilePath() { return CalcLogFilePath(); }
    QString CalcOrderBackupPath();
    QString CalcBluetoothPath();
    QString CalcKioskOffLinePath();
    QString CalcImagesCachePath();
    QString CalcStyleInfoPath();
    QString GetFileOrderBackupPath();
    QString GetKioskInUsePath();
    QString GetKioskLockedPath();
    QString GetPriceFilePath();
    QString GetReceiptLogoPath();
    QString GetUpdateInstallPathRoot();
    static QString GetUpdateInstallOSpart() { return QStringLiteral("osx"); }
    QString GetUpdateInstallPathWithOS();
    static bool GetUpdateInstallOSsupported() { return false; }
    QString GetUpdateTempPath();
    QString GetKDIntercomConfigPath();
    QString GetKDIntercomExePath();
    QStringList GetShopTplInfoFiles();

    // Version and crash markers, launch questions.
    bool DoOpOnFirstAppVersionBoot();
    void CleanVersionFile();
    QString SoftCrashFilePath();
    QString HardCrashFilePath();
    bool IsSoftCrashDetected() const { return false; }
    void SoftCrashDetectionStart() {}
    void SoftCrashDetectionEnd();
    bool IsHardCrashDetected();
    void HardCrashDetectionStart();
    void HardCrashDetectionEnd();
    static bool QDRalreadyRunning() { return false; }
    static TLaunchMode GetLaunchMode() { return TLaunchMode::Normal; }

    // The version the markers are named after.
    static QString AppVersion();
    // The folders of the process-wide settings (user data, cache, private temp).
    static TConfigFolders DefaultFolders();

private:
    struct Secret;

    void setDefaults();
    void markChanged() { fDirty = true; }
    void setSecret(Secret& secret, const QString& value);
    QString readSecret(Secret& secret);
    // Invokable: a save on a worker hands the passwords to the main thread.
    Q_INVOKABLE void flushSecrets();
    void warnStoreUnavailable(Secret& secret, const QString& error);
    void keepBrokenFile();
    QString folderIn(const QString& base, const QString& name, bool create);
    QString persistFolder() const;
    QString cacheFolder();
    QString tempFolder();
    void rememberIOerror(const std::exception& e);
    void writeMarker(const QString& path);
    QString versionMarker(const QString& suffix);

    // Stored settings.
    QString fServerUrl;
    QString fServerUrlOverride;
    bool fServerOffline = false;
    TKDUseMode fKDuseMode = TKDUseMode::Std;
    QString fLogin;
    bool fAutoLogin = true;
    QString fLanguage;
    bool fDebugMode = false;
    bool fDevMode = false;
    QString fLogFilePath;
    QString fOrderArchivePath;
    QString fOrderBackupPath;
    int fLogFileMax = 7;
    int fLogFileLevel = 30;
    QString fActivationKey;
    QString fLastUsedByApp;
    TBluetoothMode fBluetoothMode = TBluetoothMode::BluetoothAuto;
    QString fBluetoothPath;
    QString fBluetoothDeviceId;
    QString fKioskOffLinePath;
    float fZoomFactor = 100;
    float fThumbnailsFactor = 100;
    float fThumbnailsBigFactor = 100;
    float fThumbnailsOvwFactor = 100;
    int fBackupAutoDelayS = 15;
    float fKioskReceiptWidth = 0;
    int fKioskReceiptCopyNumber = 2;
    QString fReceiptPrinter;
    int fKioskTurnOverTimer = 180;
    bool fAutoHideKeyboard = true;
    double fLumadexCoeff = 1.0;
    bool fUpdateAppOnLoad = false;
    bool fFacebookDisabled = false;
    QString fFacebookDialogUrl;
    QString fFacebookGraphUrl;
    QString fFacebookGraphVersion;
    int fLastNumCmdUsed = 0;
    QString fScrambleKey;
    QString fServicePasswordPrefix;
    QString fServicePasswordSuffix;
    QString fSupportLogin;
    QString fSupportPassword;
    QString fKioskDefaultCode;

    // Further state.
    QString fFilePath;
    TConfigFolders fFolders;
    // Changed and saved by the main thread and by the web-service thread
    // (the connection saves the settings there).
    std::atomic<bool> fDirty{true};
    bool fLoading = false;
    bool fLoadFailed = false;
    QString fIOerrorMsg;
    QString fBrokenFileKeptAs;
    QStringList fPopupHelpOpenedList;
    int fSoftCrashStatus = 0;
    int fHardCrashStatus = 0;
    std::shared_ptr<ICredentialStore> fStore;
    bool fStoreReady = false;
    // The passwords are set and read on any thread, and handed to the store
    // on the main thread: their fields are kept under the lock, never held
    // while the store is asked (it may wait for its answer in an event loop).
    std::mutex fSecretsLock;
    std::unique_ptr<Secret> fPassword;
    std::unique_ptr<Secret> fBluetoothDevicePwd;
};
