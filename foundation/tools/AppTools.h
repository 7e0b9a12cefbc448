#pragma once
// Questions about the running application and its device, and a few byte and
// text transformations shared by several subsystems: version texts, the
// application name, file-name-safe encoding, the scrambling of cache files,
// byte-array file and resource access, the memory figure and the device
// description. Class operations only; no state apart from the overridable
// built-in values below. Any thread may call them (guiTreeDump: main thread).

#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>

class QIODevice;
class QObject;

// How the refused characters of a file name are treated.
enum TCleanFileNameMode { cfnm_Xreplace, cfnm_encode, cfnm_remove };

using TByteDynArray = QByteArray;

class TAppTools {
public:
    TAppTools() = delete;

    // The application's version, e.g. "1.0.0".
    static QString GetAppVersionStr();
    // Not available on this system: always raises.
    static QString GetAppVersionStr(const QString& filepath);
    static QString GetAppShortVersionStr();
    // "d" + version (cut to 17 characters) + "osx": what the web service sees.
    static QString GetAppWebSvcVersionStr();
    // Compares dotted version numbers part by part; raises on a part that is no integer.
    static int VersionCompare(const QString& sver1, const QString& sver2);

    static QString GetAppNameStr();
    // The name with every "&" doubled, for controls that read "&" as an accelerator.
    static QString GetAppNameStrForUI();
    // The computer's host name, cleaned so that it can go into a file name.
    static QString ComputerName();

    // Letters and digits from the system's secure random source; the length is
    // drawn from minLength to maxLength - 1. Makes passwords: never trace the result.
    static QString GenerateRandomString(int minLength, int maxLength);
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString GetMd5FromStr(const QString& str);
    // The password form the web service expects: prefix + password + suffix; empty stays empty.
    static QString CrypterMotDePasseAppelService(const QString& pwd);

    // The 35 characters refused in file names.
    static QString RefusedFileNameChars();
    static QString CleanFileName(const QString& chaine, TCleanFileNameMode rplmode);
    static QString EncodeFileName(const QString& chaine, const QString& charsToExclude, TCleanFileNameMode rplmode);
    static QString DecodeFileName(const QString& chaine);

    // Repeating-key XOR. This is obfuscation of cache files, not protection:
    // never use it for credentials or customer data that must stay secret.
    // The data is changed in place when it is not shared (a file just read).
    static QByteArray CryptXOR(QByteArray data, const QByteArray& key);
    static void CryptFile(const QString& fname);
    static QByteArray LoadByteArrayFromCryptedFile(const QString& FileName);

    // Resources are the application's Qt resources under ":/res/".
    static std::unique_ptr<QIODevice> LoadStreamFromRes(const QString& ResName);
    static QByteArray StreamToByteArray(QIODevice* Stream);
    static QByteArray LoadByteArrayFromRes(const QString& ResName);
    static QByteArray LoadByteArrayFromFile(const QString& FileName);
    // Replaces the file as a whole: written to a temporary file, then renamed into place.
    static void WriteByteArrayToFile(const QByteArray& data, const QString& fname);

    // Resident memory of the process in bytes; 0 after a failure.
    static quint64 GetAppMemoryUsage();
    // The same figure in MB with three decimals, e.g. "183.250MB".
    static QString AppMemoryUsageStr();
    // An allocation failure (std::bad_alloc) or EOutOfMemory.
    static bool IsOutOfMem(const std::exception& ex);

    static QString getDeviceLanguage();
    static QString getDeviceLanguageRaw();
    static QString getDeviceModelName();
    // Model and language for the trace header, e.g. "PC (fr)".
    static QString getDeviceDebugInfo();
    // Writes the object tree under root to the trace as DEBUG entries.
    static void guiTreeDump(QObject* root);

    // Built-in values that act as settings with built-in defaults; the
    // settings set them at start-up. Never traced.
    //
    // Scrambling key. Default: the 4096 bytes SHA-256("Quindra scrambling key " + n)
    // for n = 0..127 (decimal), concatenated; the demo shop uses the same.
    static QByteArray ScrambleKey();
    static QByteArray DefaultScrambleKey();
    static void SetScrambleKey(const QByteArray& key); // empty restores the default
    // Service password prefix and suffix. Defaults "kQ7" and "7Qk".
    static QString ServicePasswordPrefix();
    static QString ServicePasswordSuffix();
    static void SetServicePasswordWrap(const QString& prefix, const QString& suffix); // empty restores the defaults
    // The version text; empty restores the built one.
    static void SetAppVersionStr(const QString& version);
};
