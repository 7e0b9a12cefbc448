/*
 * Holds the program's settings in one shared object, reads and writes them through the XML
 * serializer, hands two passwords to a credential store and works out the paths of the program's
 * files and folders. Setters mark the object changed, and Save writes the file only when something
 * changed. The fLoading flag tells the setters of the server address and the passwords that a
 * value comes from the file. The password records are guarded by fSecretsLock, which is released
 * before the store is called, and the store is used on the main thread only. Create has to run
 * before ApplyBuildValues, which passes on the loaded values.
 */
#include "foundation/settings/Config.h"
#include "foundation/settings/KioskCodeDefault.h"

#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTools.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// A password setting: its value for this run and whether the credential
// store still has to take it.
struct TConfig::Secret {
    explicit Secret(const QString& k) : key(k) {}
    QString key;               // the setting's name, also its key in the store
    // The value and the flags below are read and written under fSecretsLock; the key is set once
    // by the constructor and is read without it.
    QString value;
    bool asked = false;        // the store was asked for the value (or told it)
    bool pendingWrite = false; // the store must take value at the next chance
    bool foundInFile = false;  // the last load found it in clear in the file
    bool warned = false;       // the "kept in memory only" warning was written
};

const QString TConfig::FileName = QStringLiteral("Quindra.kdcfg");
const QString TConfig::ElementName = QStringLiteral("Config");
// Instance reads this variable once, when it builds the object. Its value wins over the stored
// address for the run but is kept apart from it, so it does not end up in fServerUrl.
const char* const TConfig::ServerUrlEnv = "QUINDRA_SERVER_URL";
const QString TConfig::DefaultFacebookDialogUrl = QStringLiteral("https://www.facebook.com/dialog/oauth/");
const QString TConfig::DefaultFacebookGraphUrl = QStringLiteral("https://graph.facebook.com/");
const QString TConfig::DefaultFacebookGraphVersion = QStringLiteral("v2.7");

namespace {

// Where the connection step starts when nothing else was chosen: the default
// regional server of the service.
const QString kDefaultServerUrl = QStringLiteral("https://services.quindra.example/JPN/");
// The credential store's service name for the two passwords.
const QString kCredentialService = QStringLiteral("Quindra");
// Values of the build (see the settings of the same names); never traced.
// The support account has none: the support popup offers no upload to the
// support endpoint until the staff entered one.
const QString kDefaultSupportLogin;
const QString kDefaultSupportPassword;
const QString kDefaultKioskCode = QStringLiteral("4711");

// The local static is built at first use, so the holder is ready whichever code asks first. It is
// returned by reference because Instance fills it and InstanceFree empties it.
std::unique_ptr<TConfig>& instanceHolder()
{
    static std::unique_ptr<TConfig> instance;
    return instance;
}

// Adds a slash only where one is missing: "/data" and "/data/" with "Orders" both give
// "/data/Orders". An empty folder would give "/Orders", a path at the root, which is why the
// folder getters throw on an empty base. The name is not checked here; names that come from
// elsewhere go through SafeJoin.
QString join(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// A serializer that reads and writes the settings object as "Config" and
// still reads files that named it after its class.
void registerConfig(TXMLSerializer& serializer)
{
    serializer.ClassRegister(&TConfig::staticMetaObject, TConfig::ElementName);
    serializer.ClassRegister(&TConfig::staticMetaObject, QStringLiteral("TConfig"), true);
}

// Fills the object it is given, so references to the settings stay valid. The class names must be
// registered before the file is read. An exception goes on to Load, which notes the failed read.
void configStorageLoad(TConfig& config, const QString& path)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerConfig(serializer);
    serializer.LoadFromFile(path);
    serializer.LoadObject(&config);
}

// An exception from here leaves Save before fDirty is cleared, so the change is still pending for
// the next Save.
void configStorageSave(TConfig& config, const QString& path)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerConfig(serializer);
    serializer.SaveObject(&config);
    serializer.SaveToFile(path);
}

// Both conditions are tested at each use, because the settings can be built before the application
// object exists and can be used from other threads. When this is false, readSecret answers from
// memory and flushSecrets puts its work off.
bool canUseStore()
{
    return QCoreApplication::instance() && platform::isMainThread();
}

// The result tells a setter whether to call markChanged, so that setting the same value again
// causes no file write. Both arguments must have the same type, and floating-point values are
// compared exactly.
template <typename T>
bool assignChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Life and storage

TConfig& TConfig::Instance()
{
    auto& holder = instanceHolder();
    if (holder)
        return *holder;
    TConfigFolders folders = DefaultFolders();
    // The path stays empty when there is no user data folder. Load and Save then return at once,
    // and the program runs on its default settings.
    QString path;
    try {
        if (folders.persist.isEmpty())
            throw EFileError(QStringLiteral("TConfig.InitFilePath: no user data folder"));
        path = join(folders.persist, FileName);
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig.InitFilePath"), &e);
    }
    // The holder is filled before Create runs, so a call to Instance made during the load gets
    // this object and does not build a second one.
    holder = std::make_unique<TConfig>(path, folders,
                                       std::make_shared<TKeychainCredentialStore>(kCredentialService));
    const QString overrideUrl = qEnvironmentVariable(ServerUrlEnv);
    if (!overrideUrl.isEmpty()) {
        // Written straight to the override field, since SetServerUrl would change the stored
        // address. The load in Create leaves the override alone, because SetServerUrl clears it
        // only outside a load.
        holder->fServerUrlOverride = overrideUrl;
        infoTrace(QStringLiteral("TConfig: server address for this run taken from %s: %s"),
                  {QString::fromLatin1(ServerUrlEnv), overrideUrl});
    }
    holder->Create();
    holder->ApplyBuildValues();
    // Without an application object the store cannot be used yet. The passwords stay marked as not
    // asked for, so a later CredentialStoreReady, or the first read of a password on the main
    // thread, still fetches them.
    if (QCoreApplication::instance())
        holder->CredentialStoreReady();
    return *holder;
}

// References obtained from Instance are invalid after this call. Changes that were not saved are
// lost, since the destructor does not save, and the next Instance call builds and loads a new
// object.
void TConfig::InstanceFree()
{
    instanceHolder().reset();
}

// Lets a caller find out whether the settings exist without building and loading them, as Instance
// would.
bool TConfig::InstanceExists()
{
    return bool(instanceHolder());
}

TConfigFolders TConfig::DefaultFolders()
{
    TConfigFolders folders;
    // Each folder on its own: one that cannot be made must not cost the others.
    try {
        folders.persist = TFileTools::AppUserDataPathLow();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig: user data folder"), &e);
    }
    try {
        folders.cache = TFileTools::AppCachePathLow();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig: cache folder"), &e);
    }
    try {
        folders.temp = TFileTools::AppTempPathLow();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig: temporary folder"), &e);
    }
    return folders;
}

// Sets the defaults but reads no file; that is left to Create. The store may be null: the
// passwords then live in memory only, as readSecret and flushSecrets test for it.
TConfig::TConfig(const QString& filePath, const TConfigFolders& folders,
                 std::shared_ptr<ICredentialStore> store)
    : fFilePath(filePath),
      fFolders(folders),
      fStore(std::move(store)),
      fPassword(std::make_unique<Secret>(QStringLiteral("Password"))),
      fBluetoothDevicePwd(std::make_unique<Secret>(QStringLiteral("BluetoothDevicePwd")))
{
    setDefaults();
}

// Defined here because the unique_ptr members need the complete Secret type to delete their
// records.
TConfig::~TConfig() = default;

// Assigns the fields directly, past the setters, so the values given here must already keep the
// setters' limits, such as 50 to 150 for the zoom. It ends with fDirty set, so an object that
// never loaded a file counts as unsaved. Of the password records only the values are cleared, not
// their flags.
void TConfig::setDefaults()
{
    fServerUrl = kDefaultServerUrl;
    fServerOffline = false;
    fKDuseMode = TKDUseMode::Std;
    fLogin.clear();
    {
        std::scoped_lock locker(fSecretsLock);
        fPassword->value.clear();
        fBluetoothDevicePwd->value.clear();
    }
    fAutoLogin = true;
    // If the device language were reported as "EN", the setting would start as "?en".
    fLanguage = QStringLiteral("?") + TLangTools::DeviceLanguage().toLower();
    fDebugMode = false;
    fDevMode = false;
    fLogFilePath.clear();
    fOrderArchivePath.clear();
    fOrderBackupPath.clear();
    fLogFileMax = 7;
    fLogFileLevel = 30;
    fActivationKey.clear();
    fLastUsedByApp.clear();
    fBluetoothMode = TBluetoothMode::BluetoothAuto;
    fBluetoothPath.clear();
    fBluetoothDeviceId.clear();
    fKioskOffLinePath.clear();
    fZoomFactor = 100;
    fThumbnailsFactor = 100;
    fThumbnailsBigFactor = 100;
    fThumbnailsOvwFactor = 100;
    fBackupAutoDelayS = 15;
    fKioskReceiptWidth = 0;
    fKioskReceiptCopyNumber = 2;
    fReceiptPrinter.clear();
    fKioskTurnOverTimer = 180;
    fAutoHideKeyboard = true;
    fLumadexCoeff = 1.0;
    fUpdateAppOnLoad = false;
    fPopupHelpOpenedList.clear();
    fFacebookDisabled = false;
    fFacebookDialogUrl = DefaultFacebookDialogUrl;
    fFacebookGraphUrl = DefaultFacebookGraphUrl;
    fFacebookGraphVersion = DefaultFacebookGraphVersion;
    fLastNumCmdUsed = 0;
    fScrambleKey.clear();
    fServicePasswordPrefix = TAppTools::ServicePasswordPrefix();
    fServicePasswordSuffix = TAppTools::ServicePasswordSuffix();
    fSupportLogin = kDefaultSupportLogin;
    fSupportPassword = kDefaultSupportPassword;
    fKioskDefaultCode = kDefaultKioskCode;
    fDirty = true;
}

// Loads and then saves, so that a missing file is created and a file with a clear password is
// rewritten, while an unchanged file is left alone because Load cleared fDirty. Exceptions derived
// from std::exception end here: the message is kept in fIOerrorMsg and the program goes on.
void TConfig::Create()
{
    try {
        GetLaunchMode();
        Load();
        Save();
    } catch (const std::exception& e) {
        // The message has to be set first, because keepBrokenFile adds its own note below it.
        fIOerrorMsg = TLogFile::exceptionToString(e, TKDLogDest::MsgBox, true);
        errorTrace(QStringLiteral("TConfig.Create"), &e);
        // Tells a failed read from a failed write: when Load succeeded and Save threw, the file is
        // not treated as damaged and stays where it is.
        if (fLoadFailed)
            keepBrokenFile();
    }
}

void TConfig::Load()
{
    if (fFilePath.isEmpty())
        return;
    debugTrace(QStringLiteral("TConfig.Load: path=") + fFilePath);
    if (!QFileInfo::exists(fFilePath)) {
        // No file yet: marking the settings changed makes the following Save create it with the
        // values now in memory.
        markChanged();
        return;
    }
    // While this is set, setSecret takes a password as found in the file and SetServerUrl keeps
    // the override. It has to be reset on both ways out, or later changes by the user would be
    // handled as loaded values.
    fLoading = true;
    fLoadFailed = false;
    {
        std::scoped_lock locker(fSecretsLock);
        fPassword->foundInFile = false;
        fBluetoothDevicePwd->foundInFile = false;
    }
    try {
        configStorageLoad(*this, fFilePath);
    } catch (...) {
        fLoading = false;
        fLoadFailed = true;
        throw;
    }
    fLoading = false;
    // Setters called by the load may have marked the object changed. The flag is cleared before
    // the loop below, whose own markChanged call must last until the next Save.
    fDirty = false;
    for (Secret* secret : {fPassword.get(), fBluetoothDevicePwd.get()}) {
        {
            // The lock covers only the look at the flag and is released before tracing and before
            // markChanged.
            std::scoped_lock locker(fSecretsLock);
            if (!secret->foundInFile)
                continue;
        }
        // A password in clear in the file: rewrite the file without it at the
        // next save and hand the value to the credential store.
        infoTrace(QStringLiteral("TConfig.Load: the setting %s was found in clear in the settings "
                                 "file; it moves to the credential store"),
                  {secret->key});
        markChanged();
    }
}

// Writes the file if something changed and then hands waiting passwords to the store. With nothing
// changed the file is not touched, though waiting passwords may still be handed over. Exceptions
// from writing go to the caller.
void TConfig::Save()
{
    if (fFilePath.isEmpty())
        return;
    if (!fDirty) {
        // The file may have been written by a save that could not reach the
        // credential store: its passwords are still owed to the store (unless
        // the store already said it does not answer).
        bool owed = false;
        {
            std::scoped_lock locker(fSecretsLock);
            owed = (fPassword->pendingWrite && !fPassword->warned)
                || (fBluetoothDevicePwd->pendingWrite && !fBluetoothDevicePwd->warned);
        }
        if (owed)
            flushSecrets();
        return;
    }
    debugTrace(QStringLiteral("TConfig.Save: path=") + fFilePath);
    // After a failed load the file on disk still holds what could not be read, so it is moved
    // aside before a new one takes its place.
    if (fLoadFailed && QFileInfo::exists(fFilePath))
        keepBrokenFile();
    configStorageSave(*this, fFilePath);
    // The file holds the login and the shop code: for the user's eyes only.
    QFile::setPermissions(fFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Cleared only after the write succeeded, so a failed save is tried again by the next one.
    fDirty = false;
    {
        std::scoped_lock locker(fSecretsLock);
        fPassword->foundInFile = false;
        fBluetoothDevicePwd->foundInFile = false;
    }
    flushSecrets();
}

// Renames an unreadable settings file so that its content survives the next save. It acts once per
// object: after a file was kept, fBrokenFileKeptAs is set and further calls return.
void TConfig::keepBrokenFile()
{
    if (!fBrokenFileKeptAs.isEmpty() || !QFileInfo::exists(fFilePath))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString target = fFilePath + QStringLiteral(".broken-") + stamp;
    // Two files kept within the same second would get the same name, so a number is added until
    // the name is free: first "-1", then "-2".
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = fFilePath + QStringLiteral(".broken-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(fFilePath, target)) {
        // The file cannot be moved aside: never let a save replace it.
        errorTrace(QStringLiteral("TConfig: the damaged settings file %s cannot be kept aside"),
                   {fFilePath});
        fFilePath.clear();
        return;
    }
    fBrokenFileKeptAs = target;
    // The settings path is free again, so the next Save can write there without moving anything.
    fLoadFailed = false;
    errorTrace(QStringLiteral("TConfig: the damaged settings file was kept as %s"), {target});
    const QString note =
        FormatSafe(QStringLiteral("The damaged settings file was kept as \"%s\"."), {target});
    fIOerrorMsg = fIOerrorMsg.isEmpty() ? note : fIOerrorMsg + QLatin1Char('\n') + note;
}

// Hands the key, turned from base64 text into bytes, and the two password parts to TAppTools. The
// setters of these settings change only the fields here, so after such a change this must run
// again before TAppTools sees the new values.
void TConfig::ApplyBuildValues()
{
    TAppTools::SetScrambleKey(QByteArray::fromBase64(fScrambleKey.toLatin1()));
    TAppTools::SetServicePasswordWrap(fServicePasswordPrefix, fServicePasswordSuffix);
}

// ---------------------------------------------------------------------------
// Passwords

void TConfig::CredentialStoreReady()
{
    // Off the main thread, or without an application object, the call changes nothing and can be
    // repeated later. Repeating it after success is harmless too, as readSecret asks the store
    // once per password.
    if (!canUseStore())
        return;
    fStoreReady = true;
    for (Secret* secret : {fPassword.get(), fBluetoothDevicePwd.get()})
        readSecret(*secret);
}

// Returns the password from memory after asking the store at most once. If the store cannot be
// used at the moment, the record stays marked as not asked and a later call tries again. The lock
// is not held during the store call, so other threads can read or set the password meanwhile.
QString TConfig::readSecret(Secret& secret)
{
    bool ask = false;
    {
        std::scoped_lock locker(fSecretsLock);
        if (secret.asked || !fStore || !canUseStore())
            return secret.value;
        // Set before the store is called, so a second caller in the meantime returns the value in
        // memory and does not ask again.
        secret.asked = true;
        // What this run set or the file held wins over the store.
        ask = !secret.pendingWrite && secret.value.isEmpty();
        // A value that is already in memory was not read from the store, so it is marked to be
        // written there.
        if (!ask)
            secret.pendingWrite = true;
    }
    if (!ask) {
        // With unsaved changes the hand-over waits for Save, which calls flushSecrets after
        // writing the file.
        if (!fDirty)
            flushSecrets();
        std::scoped_lock locker(fSecretsLock);
        return secret.value;
    }
    QString value, error;
    const ICredentialStore::Result result = fStore->Read(secret.key, value, error);
    if (result == ICredentialStore::Result::Unavailable)
        warnStoreUnavailable(secret, error);
    std::scoped_lock locker(fSecretsLock);
    // A value set while the store answered wins.
    if (result == ICredentialStore::Result::Ok && !secret.pendingWrite)
        secret.value = value;
    return secret.value;
}

// Takes a password either from the file being loaded or from the running program. Here it goes to
// memory only; the store gets it when Save reaches flushSecrets.
void TConfig::setSecret(Secret& secret, const QString& value)
{
    {
        std::scoped_lock locker(fSecretsLock);
        if (fLoading) {
            // An old settings file may hold the value in clear: take it (the
            // file is rewritten without it) unless it is empty.
            if (value.isEmpty())
                return;
            secret.value = value;
            secret.foundInFile = true;
            secret.pendingWrite = true;
            return;
        }
        // An equal value that is not empty still goes on when the store was not asked yet, because
        // nothing shows that the store holds the same value.
        if (secret.value == value && (secret.asked || value.isEmpty()))
            return;
        secret.value = value;
        // Keeps readSecret from asking the store for a value that has just been replaced.
        secret.asked = true;
        secret.pendingWrite = true;
    }
    markChanged();
}

// Writes waiting passwords to the store. On the main thread it does so at once; on another thread
// it queues a call to itself and returns without waiting, so the store may still hold the old
// value when the caller goes on.
void TConfig::flushSecrets()
{
    if (!fStore)
        return;
    if (!canUseStore()) {
        // Saved from a background task (the connection saves the settings on
        // the web-service thread): the store answers on the main thread only,
        // so the passwords go there next. The file no longer shows a change,
        // so nothing else would hand them over and the next start would ask
        // for the password again.
        bool owed = false;
        {
            std::scoped_lock locker(fSecretsLock);
            owed = fPassword->pendingWrite || fBluetoothDevicePwd->pendingWrite;
        }
        if (QCoreApplication::instance() && owed)
            QMetaObject::invokeMethod(this, "flushSecrets", Qt::QueuedConnection);
        return;
    }
    for (Secret* secret : {fPassword.get(), fBluetoothDevicePwd.get()}) {
        QString value;
        {
            std::scoped_lock locker(fSecretsLock);
            if (!secret->pendingWrite)
                continue;
            // Works on a copy, so the lock can be released while the store is busy.
            value = secret->value;
        }
        QString error;
        // An empty password removes the entry from the store, so clearing a password leaves no
        // empty entry behind.
        const auto result = value.isEmpty() ? fStore->Remove(secret->key, error)
                                            : fStore->Write(secret->key, value, error);
        if (result == ICredentialStore::Result::Unavailable) {
            warnStoreUnavailable(*secret, error);
            // pendingWrite stays set, so a later flush tries again, and the other password still
            // gets its turn.
            continue;
        }
        std::scoped_lock locker(fSecretsLock);
        // A value set while the store wrote is still owed to it.
        if (secret->value == value)
            secret->pendingWrite = false;
        secret->asked = true;
    }
}

// Warns once per password and run. The flag is tested and set under one lock, so two threads
// cannot both write the warning. It also ends the retries of Save on unchanged settings; a Save
// with changes still tries the store.
void TConfig::warnStoreUnavailable(Secret& secret, const QString& error)
{
    {
        std::scoped_lock locker(fSecretsLock);
        if (secret.warned)
            return;
        secret.warned = true;
    }
    warnTrace(QStringLiteral("TConfig: no credential store answers (%s); the setting %s is kept in "
                             "memory only for this run"),
              {error, secret.key});
}

QString TConfig::Password()
{
    return readSecret(*fPassword);
}

void TConfig::SetPassword(const QString& value)
{
    setSecret(*fPassword, value);
}

QString TConfig::BluetoothDevicePwd()
{
    return readSecret(*fBluetoothDevicePwd);
}

void TConfig::SetBluetoothDevicePwd(const QString& value)
{
    setSecret(*fBluetoothDevicePwd, value);
}

// ---------------------------------------------------------------------------
// Setters

QString TConfig::ServerUrl() const
{
    // The address given for this run wins, so callers may get another address than the one Save
    // writes.
    return fServerUrlOverride.isEmpty() ? fServerUrl : fServerUrlOverride;
}

// An address set by the running program ends the override, even when it equals the stored one. An
// address read from the file leaves the override in force.
void TConfig::SetServerUrl(const QString& value)
{
    if (!fLoading)
        fServerUrlOverride.clear();
    if (assignChanged(fServerUrl, value))
        markChanged();
}

// Defines a setter for the field of the same name with an "f" in front. It suits settings that
// take any value and have no side effect; settings with limits or special rules have their own
// setters below. Type has to match the declaration in the class, hence the references for strings.
#define QUINDRA_CONFIG_SETTER(Name, Type)      \
    void TConfig::Set##Name(Type value)        \
    {                                          \
        if (assignChanged(f##Name, value))     \
            markChanged();                     \
    }

QUINDRA_CONFIG_SETTER(ServerOffline, bool)
QUINDRA_CONFIG_SETTER(KDuseMode, TKDUseMode)
QUINDRA_CONFIG_SETTER(Login, const QString&)
QUINDRA_CONFIG_SETTER(AutoLogin, bool)
QUINDRA_CONFIG_SETTER(Language, const QString&)
QUINDRA_CONFIG_SETTER(DebugMode, bool)
QUINDRA_CONFIG_SETTER(DevMode, bool)
QUINDRA_CONFIG_SETTER(LogFilePath, const QString&)
QUINDRA_CONFIG_SETTER(OrderArchivePath, const QString&)
QUINDRA_CONFIG_SETTER(OrderBackupPath, const QString&)
QUINDRA_CONFIG_SETTER(LogFileMax, int)
QUINDRA_CONFIG_SETTER(ActivationKey, const QString&)
QUINDRA_CONFIG_SETTER(LastUsedByApp, const QString&)
QUINDRA_CONFIG_SETTER(BluetoothMode, TBluetoothMode)
QUINDRA_CONFIG_SETTER(BluetoothPath, const QString&)
QUINDRA_CONFIG_SETTER(BluetoothDeviceId, const QString&)
QUINDRA_CONFIG_SETTER(BackupAutoDelayS, int)
QUINDRA_CONFIG_SETTER(KioskReceiptWidth, float)
QUINDRA_CONFIG_SETTER(KioskReceiptCopyNumber, int)
QUINDRA_CONFIG_SETTER(ReceiptPrinter, const QString&)
QUINDRA_CONFIG_SETTER(KioskTurnOverTimer, int)
QUINDRA_CONFIG_SETTER(AutoHideKeyboard, bool)
QUINDRA_CONFIG_SETTER(LumadexCoeff, double)
QUINDRA_CONFIG_SETTER(FacebookDisabled, bool)
QUINDRA_CONFIG_SETTER(FacebookDialogUrl, const QString&)
QUINDRA_CONFIG_SETTER(FacebookGraphUrl, const QString&)
QUINDRA_CONFIG_SETTER(FacebookGraphVersion, const QString&)
QUINDRA_CONFIG_SETTER(LastNumCmdUsed, int)
QUINDRA_CONFIG_SETTER(ScrambleKey, const QString&)
QUINDRA_CONFIG_SETTER(ServicePasswordPrefix, const QString&)
QUINDRA_CONFIG_SETTER(ServicePasswordSuffix, const QString&)
QUINDRA_CONFIG_SETTER(SupportLogin, const QString&)
QUINDRA_CONFIG_SETTER(SupportPassword, const QString&)
QUINDRA_CONFIG_SETTER(KioskDefaultCode, const QString&)

bool KioskCodeIsBuiltIn(const QString& code)
{
    // An exact, case-sensitive comparison with the code that setDefaults puts in.
    return code == kDefaultKioskCode;
}

#undef QUINDRA_CONFIG_SETTER

// Values outside 0 to 255 wrap around and are not limited: 300 is kept as 44 and -1 as 255.
void TConfig::SetLogFileLevel(int value)
{
    // Kept as one byte.
    if (assignChanged(fLogFileLevel, int(value & 0xFF)))
        markChanged();
}

// Does not mark the settings changed, so a new path alone does not make Save write the file.
void TConfig::SetKioskOffLinePath(const QString& value)
{
    fKioskOffLinePath = value;
}

// The limit is applied before the comparison: 200 is kept as 150, and setting 200 again then
// counts as no change.
void TConfig::SetZoomFactor(float value)
{
    if (assignChanged(fZoomFactor, std::clamp(value, 50.0f, 150.0f)))
        markChanged();
}

// The three thumbnail factors share the range 50 to 400, which is wider at the top than that of
// the zoom.
void TConfig::SetThumbnailsFactor(float value)
{
    if (assignChanged(fThumbnailsFactor, std::clamp(value, 50.0f, 400.0f)))
        markChanged();
}

void TConfig::SetThumbnailsBigFactor(float value)
{
    if (assignChanged(fThumbnailsBigFactor, std::clamp(value, 50.0f, 400.0f)))
        markChanged();
}

void TConfig::SetThumbnailsOvwFactor(float value)
{
    if (assignChanged(fThumbnailsOvwFactor, std::clamp(value, 50.0f, 400.0f)))
        markChanged();
}

// Like the offline path, this value alone does not cause a save.
void TConfig::SetUpdateAppOnLoad(bool value)
{
    fUpdateAppOnLoad = value;
}

// The list is stored as one text, such as "a;b". A name must not contain a semicolon, or it comes
// back as two entries.
QString TConfig::PopupHelpOpened() const
{
    return fPopupHelpOpenedList.join(QLatin1Char(';'));
}

// Empty text needs its own case, because splitting it would give a list with one empty name.
void TConfig::SetPopupHelpOpened(const QString& value)
{
    // The loading path: does not mark the settings changed.
    fPopupHelpOpenedList = value.isEmpty() ? QStringList() : value.split(QLatin1Char(';'));
}

// Adds the name without looking for it in the list, so a name added twice is stored twice. Unlike
// the setter above, it marks the settings changed.
void TConfig::popupHelpOpenedListAdd(const QString& popupHelpOpended)
{
    fPopupHelpOpenedList.append(popupHelpOpended);
    markChanged();
}

// True only when both are filled. With an empty login the password is not read, so the credential
// store is not asked.
bool TConfig::IsLoginOrPasswordFilled()
{
    return !fLogin.isEmpty() && !Password().isEmpty();
}

// ---------------------------------------------------------------------------
// Folders and files

QString TConfig::folderIn(const QString& base, const QString& name, bool create)
{
    const QString path = join(base, name);
    if (create)
        TFileTools::MakeDirRec(path);
    return path;
}

// Returns the path without creating the folder, unlike cacheFolder and tempFolder. The folder is
// empty when DefaultFolders could not get it, and callers then have to be ready for an exception.
QString TConfig::persistFolder() const
{
    if (fFolders.persist.isEmpty())
        throw EFileError(QStringLiteral("TConfig: the user data folder is not available"));
    return fFolders.persist;
}

QString TConfig::cacheFolder()
{
    if (fFolders.cache.isEmpty())
        throw EFileError(QStringLiteral("TConfig: the cache folder is not available"));
    // The folder is made on each call, so it comes back if it was deleted while the program runs.
    return TFileTools::MakeDirRec(fFolders.cache);
}

QString TConfig::tempFolder()
{
    if (fFolders.temp.isEmpty())
        throw EFileError(QStringLiteral("TConfig: the temporary folder is not available"));
    return TFileTools::MakeDirRec(fFolders.temp);
}

// Keeps the first error, so that later ones, which may only follow from it, do not hide it.
void TConfig::rememberIOerror(const std::exception& e)
{
    if (fIOerrorMsg.isEmpty())
        fIOerrorMsg = TLogFile::exceptionToString(e, TKDLogDest::MsgBox, true);
}

// The functions below that use folderIn also create the folder they return, while those that use
// join only name a path, which may not exist yet.
QString TConfig::CalcInternalResPath() { return folderIn(cacheFolder(), QStringLiteral("internalRes"), true); }
QString TConfig::CalcLumadexPath() { return join(persistFolder(), QStringLiteral("Shop Pictures")); }
QString TConfig::CalcCacheVisualsPath() { return folderIn(cacheFolder(), QStringLiteral("visuals"), true); }
QString TConfig::CalcCacheScrapPath() { return folderIn(cacheFolder(), QStringLiteral("scrapPictures"), true); }
QString TConfig::CalcLocalOrdersPath() { return folderIn(persistFolder(), QStringLiteral("Orders"), true); }
QString TConfig::CalcFileReceiptLogoPath() { return GetReceiptLogoPath(); }
QString TConfig::CalcFileKioskLockedPath() { return join(tempFolder(), QStringLiteral("KioskLocked.kd")); }

// Id 42 gives "42.jpg" in the visuals folder. A number cannot hold a path separator, so a plain
// join is enough, whereas the text id of the next function goes through SafeJoin.
QString TConfig::CalcCacheVisualsFilePath(int vignetteId)
{
    return join(CalcCacheVisualsPath(), QString::number(vignetteId) + QStringLiteral(".jpg"));
}

QString TConfig::CalcCacheScrapFilePath(const QString& id)
{
    return TFileTools::SafeJoin(CalcCacheScrapPath(), id);
}

QString TConfig::CalcTempPath() { return tempFolder(); }
QString TConfig::CalcCachePath() { return cacheFolder(); }
QString TConfig::CalcDemoImagePath() { return join(persistFolder(), QStringLiteral("Demo Pictures")); }
QString TConfig::CalcFrontPrintImgWithDate() { return join(CalcInternalResPath(), QStringLiteral("ImgWithDate.jpg")); }
QString TConfig::CalcFrontPrintImgWithDateTime() { return join(CalcInternalResPath(), QStringLiteral("ImgWithDateTime.jpg")); }
QString TConfig::CalcFrontPrintImgWithoutDate() { return join(CalcInternalResPath(), QStringLiteral("ImgWithoutDate.jpg")); }
QString TConfig::CalcLanguagesExportPath() { return folderIn(persistFolder(), QStringLiteral("LanguagesExport"), true); }

QString TConfig::CalcFilePricePath(const QString& filename)
{
    // The name comes from the shop's service: it must stay one plain name.
    return TFileTools::SafeJoin(CalcInternalResPath(), QStringLiteral("price-file-") + filename);
}

QString TConfig::CalcLogoPath() { return join(CalcInternalResPath(), QStringLiteral("qdr-logo.png")); }
QString TConfig::CalcCalibrationPath() { return join(CalcInternalResPath(), QStringLiteral("calibration.jpg")); }
QString TConfig::CalcZipperPath() { return folderIn(tempFolder(), QStringLiteral("Zipper"), true); }

// A path set by the user wins and is returned as it is. Without one, a missing user data folder
// does not throw here: the error is remembered and an empty string returned, which callers must
// test for.
QString TConfig::CalcOrderArchivePath()
{
    if (!fOrderArchivePath.isEmpty())
        return fOrderArchivePath;
    try {
        return join(persistFolder(), QStringLiteral("Order Archive"));
    } catch (const std::exception& e) {
        rememberIOerror(e);
        return QString();
    }
}

QString TConfig::GetShopInfoBootPath() { return join(cacheFolder(), QStringLiteral("ShopInfoBoot.kdinf")); }
QString TConfig::GetShopInfoCommonPath() { return join(cacheFolder(), QStringLiteral("ShopInfoCommon.kdinf")); }
QString TConfig::GetShopInfoProdPrintPath() { return join(cacheFolder(), QStringLiteral("ShopInfoPrint.kdinf")); }
QString TConfig::GetShopInfoProdTplPath() { return join(cacheFolder(), QStringLiteral("ShopInfoTpl.kdinf")); }
QString TConfig::GetShopInfoProdBookPath() { return join(cacheFolder(), QStringLiteral("ShopInfoBook.kdinf")); }

// Builds the file name from theme and size. Theme 12 with 300 by 200 gives
// "ShopTplInfo-12-200-300.kdinf"; the smaller side comes first, so both orientations share one
// file. Themes 0 and 1 and those below -3 throw.
QString TConfig::GetShopTplInfoPath(int themeId, int tplWidth, int tplHeight)
{
    QString key;
    if (themeId == -1)
        key = QStringLiteral("*");
    else if (themeId == -2)
        key = QStringLiteral("CM");
    else if (themeId == -3)
        key = QStringLiteral("CA");
    else if (themeId > 1)
        key = QString::number(themeId);
    else
        throw EappBase(QStringLiteral("TConfig.GetShopTplInfoPath: invalid theme id"));
    // One positive side is enough: 0 and 300 give "-0-300". With no positive side the name has no
    // size part.
    if (tplWidth > 0 || tplHeight > 0)
        key = Format(QStringLiteral("%s-%d-%d"),
                     {key, std::min(tplWidth, tplHeight), std::max(tplWidth, tplHeight)});
    return join(cacheFolder(), Format(QStringLiteral("ShopTplInfo-%s.kdinf"), {key}));
}

QStringList TConfig::GetShopTplInfoFiles()
{
    // Theme -1 puts a "*" in the name, which makes "ShopTplInfo-*.kdinf", used here as a search
    // pattern. It matches the files of each theme and size, so a change to the naming above
    // carries over to this search.
    const QString pattern = QFileInfo(GetShopTplInfoPath(-1, 0, 0)).fileName();
    QStringList files;
    const QDir dir(cacheFolder());
    for (const QFileInfo& info :
         dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files.append(info.absoluteFilePath());
    return files;
}

// A file that cannot be deleted is logged and skipped, and the loop goes on with the rest.
void TConfig::CleanShopTplInfoFiles()
{
    for (const QString& path : GetShopTplInfoFiles()) {
        if (QFile::remove(path))
            debugTrace(QStringLiteral("TConfig.CleanShopTplInfoFiles: file ") + path + QStringLiteral(" deleted"));
        else
            errorTrace(QStringLiteral("TConfig.CleanShopTplInfoFiles: Can't delete file ") + path);
    }
}

QString TConfig::TempPath() { return tempFolder(); }
QString TConfig::CachePath() { return cacheFolder(); }

QString TConfig::CalcLogFilePath()
{
    if (!fLogFilePath.isEmpty())
        return fLogFilePath;
    try {
        return join(persistFolder(), QStringLiteral("Logs"));
    } catch (const std::exception& e) {
        rememberIOerror(e);
        return QString();
    }
}

QString TConfig::CalcOrderBackupPath()
{
    if (!fOrderBackupPath.isEmpty())
        return fOrderBackupPath;
    try {
        return join(persistFolder(), QStringLiteral("Order Backup"));
    } catch (const std::exception& e) {
        rememberIOerror(e);
        return QString();
    }
}

// The temporary folder is needed, and can throw, only when no path is set; the same holds for the
// next function.
QString TConfig::CalcBluetoothPath()
{
    return fBluetoothPath.isEmpty() ? join(tempFolder(), QStringLiteral("Bluetooth")) : fBluetoothPath;
}

QString TConfig::CalcKioskOffLinePath()
{
    return fKioskOffLinePath.isEmpty() ? join(tempFolder(), QStringLiteral("KioskOffLine")) : fKioskOffLinePath;
}

QString TConfig::CalcImagesCachePath() { return folderIn(cacheFolder(), QStringLiteral("ImagesCache"), true); }
QString TConfig::CalcStyleInfoPath() { return join(cacheFolder(), QStringLiteral("styleInfo.xml")); }
QString TConfig::GetFileOrderBackupPath() { return join(cacheFolder(), QStringLiteral("OrderBackup.kdo")); }
QString TConfig::GetKioskInUsePath() { return join(tempFolder(), QStringLiteral("KioskInUse.kd")); }
// The same path as CalcFileKioskLockedPath, so the two have to be changed together.
QString TConfig::GetKioskLockedPath() { return join(tempFolder(), QStringLiteral("KioskLocked.kd")); }
// Gives only the common start of the price files' paths. CalcFilePricePath puts the file's name
// after the same prefix, so both must keep the same text.
QString TConfig::GetPriceFilePath() { return join(CalcInternalResPath(), QStringLiteral("price-file-")); }

// Returns the first logo that exists: the internal resource folder goes before the user data
// folder, and within each ".jpg" goes before ".png" and a name without extension. An empty string
// means there is none.
QString TConfig::GetReceiptLogoPath()
{
    const QString name = QStringLiteral("receipt-logo");
    for (const QString& folder : {CalcInternalResPath(), persistFolder()}) {
        for (const QString& ext : {QStringLiteral(".jpg"), QStringLiteral(".png"), QString()}) {
            const QString path = join(folder, name + ext);
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return QString();
}

QString TConfig::GetUpdateInstallPathRoot() { return join(tempFolder(), QStringLiteral("Update install")); }
QString TConfig::GetUpdateInstallPathWithOS() { return join(GetUpdateInstallPathRoot(), GetUpdateInstallOSpart()); }
QString TConfig::GetUpdateTempPath() { return join(tempFolder(), QStringLiteral("Update temp")); }
QString TConfig::GetKDIntercomConfigPath() { return join(tempFolder(), QStringLiteral("KDIntercom.cfg")); }

QString TConfig::GetKDIntercomExePath()
{
    return TFileTools::AppExePath();
}

// ---------------------------------------------------------------------------
// Version and crash markers

QString TConfig::AppVersion()
{
    return TAppTools::GetAppVersionStr();
}

// For version "3.2.1" and ".vers" the marker is "3.2.1.vers" in the cache folder. With the version
// in the name, markers of another version are not taken for this one's.
QString TConfig::versionMarker(const QString& suffix)
{
    return TFileTools::SafeJoin(cacheFolder(), AppVersion() + suffix);
}

// Returns true once per version, after clearing what earlier versions left in the cache folder. A
// start in update mode writes no marker, so the next normal start still does the work.
bool TConfig::DoOpOnFirstAppVersionBoot()
{
    if (GetLaunchMode() == TLaunchMode::Update)
        return false;
    const QString marker = versionMarker(QStringLiteral(".vers"));
    if (QFileInfo::exists(marker))
        return false;
    // The old markers must go before the new one is written, since the clean-up would delete it
    // too. Because the marker comes last, an exception on the way makes the next start repeat the
    // work.
    CleanVersionFile();
    TLangTools::CleanLangFileFromRes(cacheFolder());
    writeMarker(marker);
    return true;
}

void TConfig::CleanVersionFile()
{
    const QDir dir(cacheFolder());
    // The pattern also matches the crash markers, whose names end in ".vers" as well.
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*.vers")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = info.absoluteFilePath();
        if (QFile::remove(path))
            debugTrace(QStringLiteral("TConfig.CleanVersionFile: file ") + path + QStringLiteral(" deleted"));
        else
            errorTrace(QStringLiteral("TConfig.CleanVersionFile: Can't delete file ") + path);
    }
}

// The file is empty; its existence is the whole message.
void TConfig::writeMarker(const QString& path)
{
    TFileTools::StreamSaveToFile(QByteArray(), path);
}

QString TConfig::SoftCrashFilePath() { return versionMarker(QStringLiteral(".crash.vers")); }
QString TConfig::HardCrashFilePath() { return versionMarker(QStringLiteral(".crash2.vers")); }

// Removes the marker. The status -1 means this was done, and further calls skip the file system.
// If the deletion throws, the status is not changed, so the next call tries again.
void TConfig::SoftCrashDetectionEnd()
{
    try {
        if (fSoftCrashStatus != -1) {
            const QString path = SoftCrashFilePath();
            if (QFileInfo::exists(path))
                TFileTools::DeleteFileRequired(path);
        }
        fSoftCrashStatus = -1;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig.SoftCrashDetectionEnd"), &e);
    }
}

// A marker that is already there means that HardCrashDetectionEnd did not remove it after an
// earlier start. If there is none, this call writes it. A second call before HardCrashDetectionEnd
// would find that new marker and return true, so ask once per run and keep the answer.
bool TConfig::IsHardCrashDetected()
{
    bool exists = false;
    try {
        exists = QFileInfo::exists(HardCrashFilePath());
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig.IsHardCrashDetected"), &e);
        return false;
    }
    if (!exists)
        HardCrashDetectionStart();
    return exists;
}

// Status 1 means the marker is in place, so repeated calls do no file work. Errors are logged and
// not passed on, which leaves the status as it was.
void TConfig::HardCrashDetectionStart()
{
    try {
        if (fHardCrashStatus != 1) {
            const QString path = HardCrashFilePath();
            if (!QFileInfo::exists(path))
                writeMarker(path);
        }
        fHardCrashStatus = 1;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig.HardCrashDetectionStart"), &e);
    }
}

// Once this has run, the next start finds no marker. It sets -1, not 1, so a later
// HardCrashDetectionStart in the same run writes the marker again.
void TConfig::HardCrashDetectionEnd()
{
    try {
        if (fHardCrashStatus != -1) {
            const QString path = HardCrashFilePath();
            if (QFileInfo::exists(path))
                TFileTools::DeleteFileRequired(path);
        }
        fHardCrashStatus = -1;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TConfig.HardCrashDetectionEnd"), &e);
    }
}
