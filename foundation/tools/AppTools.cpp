/*
 * Supplies version, name and device texts, and converts file names, cache bytes and files for the
 * rest of the program. The overridable values sit in file-level variables behind one mutex; their
 * getters copy them under the lock and fall back to a built-in value when they are empty.
 * CleanFileName passes a fixed set of characters to EncodeFileName, and DecodeFileName reverses
 * the escapes of its cfnm_encode mode. Scrambled files go through load, XOR and save, where the
 * same operation scrambles and restores. File and argument errors are thrown, whereas the memory
 * and language queries trace a failure and return a fallback.
 */
#include "foundation/tools/AppTools.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unistd.h>

#ifndef QUINDRA_VERSION
// Used only when the build does not define the version itself.
#define QUINDRA_VERSION "1.0.0"
#endif

namespace {

// Not recursive: code holding it must not call one of the getters that lock it, or the thread
// would block on itself.
std::mutex gValuesMutex;
QByteArray gScrambleKey;     // empty: the default
QString gPasswordPrefix;     // empty: the default
QString gPasswordSuffix;
QString gAppVersion;         // empty: the built one

// "%" is absent because EncodeFileName decides about it by mode, not by this set.
const QString kRefusedChars = QStringLiteral(
    "\u00B0&~#\\\"'{([|`\\/)]}+<>?,;:\u00A7!\u00A8^*\u00B5\u00A3$\u00A4\u00B2\u20AC");

// Asked before the caller's exclusion set, so these characters pass even when charsToExclude names
// them.
bool alwaysKept(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '.'
           || u == '_' || u == '-' || u == '=';
}

// False for an empty string, which is why EncodeFileName tests for emptiness separately.
bool onlyDots(const QString& s)
{
    for (QChar c : s) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return !s.isEmpty();
}

// A failed number conversion travels as the inner exception, so the log can show the offending
// text below the general message.
[[noreturn]] void raiseDecode(const QString& conversionFailure = QString())
{
    EappBase e(QStringLiteral("TAppTools.DecodeFileName: invalid input string"));
    if (!conversionFailure.isEmpty())
        e.SetInnerException(std::make_exception_ptr(EappBase(conversionFailure)));
    throw e;
}

QString describe(QObject* obj)
{
    QString text = QString::fromLatin1(obj->metaObject()->className());
    if (!obj->objectName().isEmpty())
        text += QStringLiteral(" name=\"") + obj->objectName() + QLatin1Char('"');
    // Visibility and geometry exist only on widgets; other objects are described by class and name
    // alone.
    if (auto widget = qobject_cast<QWidget*>(obj)) {
        text += QStringLiteral(" visible=\"") + (widget->isVisible() ? QStringLiteral("true") : QStringLiteral("false"))
                + QLatin1Char('"');
        const QRect r = widget->geometry();
        // A widget at 10,20 that is 300 wide and 200 high gives (10,20)-(300x200). Only four zeros
        // give "empty"; a widget of zero size at another position still prints its numbers.
        QString rect = (r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0)
                           ? QStringLiteral("empty")
                           : FormatSafe(QStringLiteral("(%.0f,%.0f)-(%.0fx%.0f)"),
                                        {double(r.x()), double(r.y()), double(r.width()), double(r.height())});
        text += QStringLiteral(" updateRect=\"") + rect + QLatin1Char('"');
    }
    return text;
}

// Walks the tree depth first and indents two spaces a level. An object without children takes one
// self-closing entry, others an opening and a closing one around their children.
void dumpObject(QObject* obj, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    const QObjectList& children = obj->children();
    if (children.isEmpty()) {
        // TLogFile::LogAdd removes a leading "$$" and writes the rest without level, time and
        // thread, which keeps the indentation readable.
        debugTrace(QStringLiteral("$$") + indent + QLatin1Char('<') + describe(obj) + QStringLiteral(" />"));
        return;
    }
    debugTrace(QStringLiteral("$$") + indent + QLatin1Char('<') + describe(obj) + QStringLiteral(" >"));
    for (QObject* child : children)
        dumpObject(child, depth + 1);
    debugTrace(QStringLiteral("$$") + indent + QStringLiteral("</")
               + QString::fromLatin1(obj->metaObject()->className()) + QLatin1Char('>'));
}

} // namespace

// --- versions and names ------------------------------------------------------

QString TAppTools::GetAppVersionStr()
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    // Order of choice: the value set by SetAppVersionStr, then the one Qt holds for the
    // application, then the macro.
    if (!gAppVersion.isEmpty())
        return gAppVersion;
    // The entry sets the application's version from the build.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(QUINDRA_VERSION) : version;
}

QString TAppTools::GetAppVersionStr(const QString& filepath)
{
    throw EappBase(QStringLiteral("TAppTools.GetAppVersionStr(filepath:string): not supported for this OS"));
}

QString TAppTools::GetAppShortVersionStr()
{
    return GetAppVersionStr();
}

void TAppTools::SetAppVersionStr(const QString& version)
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    gAppVersion = version;
}

QString TAppTools::GetAppWebSvcVersionStr()
{
    QString text = QStringLiteral("d") + GetAppVersionStr();
    // The cut comes before the ending is added, so the ending survives and the result has at most
    // 20 characters. Version "1.0.0" gives "d1.0.0osx".
    if (text.size() > 17) {
        errorTrace(QStringLiteral("App version for websvc too long: %s"), {text});
        text.truncate(17);
    }
    return text + QStringLiteral("osx");
}

// Callers may rely only on the sign: "1.2" against "1.10" gives 2 - 10 = -8. Parts after the first
// difference are not looked at, so "2.x" against "1.0" returns 1 without raising. An empty string
// counts as one part that is no integer.
int TAppTools::VersionCompare(const QString& sver1, const QString& sver2)
{
    const QStringList parts1 = sver1.split(QLatin1Char('.'));
    const QStringList parts2 = sver2.split(QLatin1Char('.'));
    const qsizetype count = qMax(parts1.size(), parts2.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The text that runs out of parts first is the lower one even if the rest is zero: "1.0"
        // against "1.0.0" gives -1.
        if (i >= parts1.size())
            return -1;
        if (i >= parts2.size())
            return 1;
        bool ok1 = false;
        bool ok2 = false;
        const int v1 = parts1[i].toInt(&ok1);
        const int v2 = parts2[i].toInt(&ok2);
        if (!ok1 || !ok2)
            throw EappBase(QLatin1Char('\'') + (ok1 ? parts2[i] : parts1[i])
                           + QStringLiteral("' is not a valid integer value"));
        if (v1 != v2)
            return v1 - v2;
    }
    return 0;
}

QString TAppTools::GetAppNameStr()
{
    return QStringLiteral("Quindra");
}

QString TAppTools::GetAppNameStrForUI()
{
    QString name = GetAppNameStr();
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString TAppTools::ComputerName()
{
    const QString host = QSysInfo::machineHostName();
    // The blank test also keeps an empty host name away from CleanFileName, which raises on one.
    return host.trimmed().isEmpty() ? QStringLiteral("X") : CleanFileName(host, cfnm_Xreplace);
}

// --- random text, digests, service password ------------------------------------

QString TAppTools::GenerateRandomString(int minLength, int maxLength)
{
    QRandomGenerator* random = QRandomGenerator::system();
    minLength = qMax(minLength, 0);
    // With 8 and 12 bounded(4) gives 0 to 3, so lengths run from 8 to 11. A maximum not above the
    // minimum gives exactly the minimum, and negative minimums have become 0.
    const int length = maxLength > minLength ? minLength + int(random->bounded(quint32(maxLength - minLength)))
                                             : minLength;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        // The kind is drawn first and the character second, so lower case, upper case and digits
        // each take about a third of the text.
        switch (random->bounded(3u)) {
        case 0:
            text += QChar(u'a' + random->bounded(26u));
            break;
        case 1:
            text += QChar(u'A' + random->bounded(26u));
            break;
        default:
            text += QChar(u'0' + random->bounded(10u));
            break;
        }
    }
    return text;
}

QString TAppTools::GetMd5FromStr(const QString& str)
{
    return QString::fromLatin1(QCryptographicHash::hash(str.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString TAppTools::ServicePasswordPrefix()
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    // Prefix and suffix fall back independently: setting only one of them leaves the other at its
    // default.
    return gPasswordPrefix.isEmpty() ? QStringLiteral("kQ7") : gPasswordPrefix;
}

QString TAppTools::ServicePasswordSuffix()
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    return gPasswordSuffix.isEmpty() ? QStringLiteral("7Qk") : gPasswordSuffix;
}

void TAppTools::SetServicePasswordWrap(const QString& prefix, const QString& suffix)
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    gPasswordPrefix = prefix;
    gPasswordSuffix = suffix;
}

QString TAppTools::CrypterMotDePasseAppelService(const QString& pwd)
{
    if (pwd.isEmpty())
        return QString();
    return ServicePasswordPrefix() + pwd + ServicePasswordSuffix();
}

// --- file names ----------------------------------------------------------------

QString TAppTools::RefusedFileNameChars()
{
    return kRefusedChars;
}

QString TAppTools::CleanFileName(const QString& chaine, TCleanFileNameMode rplmode)
{
    return EncodeFileName(chaine, kRefusedChars, rplmode);
}

// Each character is kept or treated first, then the ends are trimmed. In cfnm_encode mode with "/"
// and ":" excluded, "a/b%c:" becomes "a%_%b%%c%3A%". Control characters below 32 are treated in
// each mode, whatever charsToExclude says.
QString TAppTools::EncodeFileName(const QString& chaine, const QString& charsToExclude, TCleanFileNameMode rplmode)
{
    if (chaine.isEmpty())
        throw EappBase(QStringLiteral("TAppTools.EncodeFileName: called on an empty string"));
    QString result;
    result.reserve(chaine.size());
    for (QChar c : chaine) {
        bool treat = false;
        // The order of these tests is the rule: kept characters win over the exclusion set, and
        // "%" is treated only in encode mode, where it opens and closes escapes.
        if (alwaysKept(c))
            treat = false;
        else if (c.unicode() < 32)
            treat = true;
        else if (c == QLatin1Char('%'))
            treat = rplmode == cfnm_encode;
        else
            treat = charsToExclude.contains(c);
        if (!treat) {
            result += c;
            continue;
        }
        switch (rplmode) {
        case cfnm_Xreplace:
            result += QLatin1Char('X');
            break;
        case cfnm_remove:
            break;
        case cfnm_encode:
            // A literal "%" has to be doubled or DecodeFileName would take it for the start of an
            // escape. The hexadecimal form is that of the UTF-16 unit, so the euro sign becomes
            // %20AC%.
            if (c == QLatin1Char('%'))
                result += QStringLiteral("%%");
            else if (c == QLatin1Char('/'))
                result += QStringLiteral("%_%");
            else
                result += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper() + QLatin1Char('%');
            break;
        }
    }
    // Trim blanks and control characters at both ends.
    qsizetype start = 0;
    qsizetype end = result.size();
    while (start < end && result[start].unicode() <= 32)
        ++start;
    while (end > start && result[end - 1].unicode() <= 32)
        --end;
    result = result.mid(start, end - start);
    // "." and ".." would name the folder itself or its parent.
    if (result.isEmpty() || onlyDots(result))
        return QStringLiteral("X");
    return result;
}

// Copies plain characters and treats each "%" as the start of an escape that runs to the next "%".
// "a%_%b%%c%3A%" gives "a/b%c:" again.
QString TAppTools::DecodeFileName(const QString& chaine)
{
    QString result;
    result.reserve(chaine.size());
    qsizetype pos = 0;
    while (pos < chaine.size()) {
        const QChar c = chaine[pos];
        if (c != QLatin1Char('%')) {
            result += c;
            ++pos;
            continue;
        }
        const qsizetype close = chaine.indexOf(QLatin1Char('%'), pos + 1);
        if (close < 0)
            raiseDecode();
        const QString inside = chaine.mid(pos + 1, close - pos - 1);
        // Continues behind the closing "%", so two escapes in a row such as "%D83D%%DE00%" are
        // read as two codes and not as a doubled "%" in the middle.
        pos = close + 1;
        if (inside.isEmpty()) {
            result += QLatin1Char('%');
        } else if (inside == QLatin1String("_")) {
            result += QLatin1Char('/');
        } else {
            bool ok = false;
            // Eight hexadecimal digits are the most that fit 32 bits. Longer text leaves ok false
            // and is refused like any other bad number.
            const uint code = inside.size() <= 8 ? inside.toUInt(&ok, 16) : 0;
            if (!ok)
                raiseDecode(QLatin1Char('\'') + inside + QStringLiteral("' is not a valid hexadecimal value"));
            // A NUL would cut the name short in every C call; beyond Unicode is no character.
            if (code == 0 || code > 0x10FFFF)
                raiseDecode();
            const char32_t ch = char32_t(code);
            result += QString::fromUcs4(&ch, 1);
        }
    }
    // Escapes of UTF-16 halves must pair up into whole characters.
    if (!result.isValidUtf16())
        raiseDecode();
    return result;
}

// --- scrambling ----------------------------------------------------------------

QByteArray TAppTools::CryptXOR(QByteArray data, const QByteArray& key)
{
    // Empty data returns before the key is looked at, so it passes even with an empty key.
    // Applying the same key twice restores the data: 0x41 ^ 0x0F = 0x4E, and 0x4E ^ 0x0F = 0x41.
    if (data.isEmpty())
        return QByteArray();
    if (key.isEmpty())
        throw EappBase(QStringLiteral("TAppTools.CryptXOR: empty key"));
    // data() detaches an array that is still shared, so the caller's own copy keeps its bytes.
    char* out = data.data();
    const char* k = key.constData();
    const qsizetype keyLen = key.size();
    const qsizetype size = data.size();
    // Each turn of the key over the data, eight bytes at a time: a cache
    // file of megabytes is read at every start.
    for (qsizetype start = 0; start < size; start += keyLen) {
        char* turn = out + start;
        // The last turn may be shorter than the key: 7 bytes with a key of 3 give turns of 3, 3
        // and 1.
        const qsizetype n = std::min(keyLen, size - start);
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 word;
            quint64 mask;
            // Copied through memcpy because turn + i need not be aligned for a 64-bit access. XOR
            // works byte by byte, so the machine's byte order does not change the result.
            std::memcpy(&word, turn + i, 8);
            std::memcpy(&mask, k + i, 8);
            word ^= mask;
            std::memcpy(turn + i, &word, 8);
        }
        // The rest below eight bytes; a key shorter than eight bytes is handled entirely here.
        for (; i < n; ++i)
            turn[i] = char(turn[i] ^ k[i]);
    }
    return data;
}

QByteArray TAppTools::DefaultScrambleKey()
{
    // Computed at the first call; C++ makes the initialisation of a local static thread-safe, so
    // gValuesMutex is not needed. Another text or count gives another key, and files scrambled
    // with the old one would no longer read back.
    static const QByteArray key = [] {
        QByteArray bytes;
        for (int n = 0; n < 128; ++n)
            bytes += QCryptographicHash::hash(QByteArray("Quindra scrambling key ") + QByteArray::number(n),
                                              QCryptographicHash::Sha256);
        return bytes;
    }();
    return key;
}

QByteArray TAppTools::ScrambleKey()
{
    {
        // The inner block releases the mutex before the default key is asked for, since its first
        // computation runs 128 hashes.
        std::lock_guard<std::mutex> lock(gValuesMutex);
        if (!gScrambleKey.isEmpty())
            return gScrambleKey;
    }
    return DefaultScrambleKey();
}

void TAppTools::SetScrambleKey(const QByteArray& key)
{
    std::lock_guard<std::mutex> lock(gValuesMutex);
    // Data scrambled under the previous key comes back wrong after a change, so the key has to be
    // in place before scrambled files are read.
    gScrambleKey = key;
}

void TAppTools::CryptFile(const QString& fname)
{
    // Switches the file between its plain and scrambled form; a second call with the same key
    // undoes the first. Loading finishes before writing starts, so a read failure leaves the file
    // as it was.
    WriteByteArrayToFile(CryptXOR(LoadByteArrayFromFile(fname), ScrambleKey()), fname);
}

QByteArray TAppTools::LoadByteArrayFromCryptedFile(const QString& FileName)
{
    // The file on disk stays scrambled. Nothing in the data tells whether the key fits: another
    // key yields other bytes and no error.
    return CryptXOR(LoadByteArrayFromFile(FileName), ScrambleKey());
}

// --- bytes, files, resources -----------------------------------------------------

std::unique_ptr<QIODevice> TAppTools::LoadStreamFromRes(const QString& ResName)
{
    auto file = std::make_unique<QFile>(QStringLiteral(":/res/") + ResName);
    if (!file->open(QIODevice::ReadOnly))
        throw ESystem(QStringLiteral("TAppTools.LoadStreamFromRes: resource not found: ") + ResName);
    return file;
}

QByteArray TAppTools::StreamToByteArray(QIODevice* Stream)
{
    if (!Stream)
        return QByteArray();
    // A random-access device is read from its start wherever it stood, and is left at its end. A
    // sequential one cannot go back and yields only what remains.
    if (!Stream->isSequential())
        Stream->seek(0);
    return Stream->readAll();
}

QByteArray TAppTools::LoadByteArrayFromRes(const QString& ResName)
{
    auto stream = LoadStreamFromRes(ResName);
    return stream->readAll();
}

QByteArray TAppTools::LoadByteArrayFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ESystem(QStringLiteral("TAppTools.LoadByteArrayFromFile: cannot open \"") + FileName
                      + QStringLiteral("\": ") + file.errorString());
    QByteArray data = file.readAll();
    // readAll has no failure result of its own, so an error in the middle would otherwise pass for
    // a shorter file.
    if (file.error() != QFileDevice::NoError)
        throw ESystem(QStringLiteral("TAppTools.LoadByteArrayFromFile: cannot read \"") + FileName
                      + QStringLiteral("\": ") + file.errorString());
    return data;
}

void TAppTools::WriteByteArrayToFile(const QByteArray& data, const QString& fname)
{
    QSaveFile file(fname);
    if (!file.open(QIODevice::WriteOnly))
        throw ESystem(QStringLiteral("TAppTools.WriteByteArrayToFile: cannot create \"") + fname
                      + QStringLiteral("\": ") + file.errorString());
    // A short write skips commit, and QSaveFile then discards its temporary file; the previous
    // content stays in place.
    if (file.write(data) != data.size() || !file.commit())
        throw ESystem(QStringLiteral("TAppTools.WriteByteArrayToFile failed"));
}

// --- memory and device ---------------------------------------------------------

quint64 TAppTools::GetAppMemoryUsage()
{
    try {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            throw ESystem(QStringLiteral("_getAppMemoryUsage: cannot read /proc/self/statm"));
        const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
        bool ok = false;
        // The second field counts resident pages: 1200 pages of 4096 bytes make 4915200 bytes.
        // With fewer than two fields ok stays false and the next test raises.
        const quint64 pages = fields.size() >= 2 ? fields[1].toULongLong(&ok) : 0;
        if (!ok)
            throw ESystem(QStringLiteral("_getAppMemoryUsage: unexpected /proc/self/statm content"));
        return pages * quint64(::sysconf(_SC_PAGESIZE));
    } catch (const std::exception& e) {
        // The exception raised above ends here too, so callers get 0 and AppMemoryUsageStr still
        // has a figure to format.
        fatalTrace(QStringLiteral("TAppTools.GetAppMemoryUsage"), &e);
        return 0;
    }
}

QString TAppTools::AppMemoryUsageStr()
{
    return FormatSafe(QStringLiteral("%.3fMB"), {double(GetAppMemoryUsage()) / 1048576.0});
}

bool TAppTools::IsOutOfMem(const std::exception& ex)
{
    // Casting the address gives null on a mismatch instead of throwing, and classes derived from
    // either type match as well.
    return dynamic_cast<const std::bad_alloc*>(&ex) != nullptr || dynamic_cast<const EOutOfMemory*>(&ex) != nullptr;
}

QString TAppTools::getDeviceLanguageRaw()
{
    try {
        // value(0) gives an empty string when the list has no entry, which leads to "en".
        const QString code = QLocale::system().uiLanguages().value(0);
        return code.isEmpty() ? QStringLiteral("en") : code;
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TAppTools.getDeviceLanguageRaw"), &e);
        return QStringLiteral("en");
    }
}

QString TAppTools::getDeviceLanguage()
{
    try {
        const QString code = QLocale::system().uiLanguages().value(0);
        // Lower-cased, unlike the raw variant: "fr-FR" becomes "fr-fr".
        return code.isEmpty() ? QStringLiteral("en") : code.toLower();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TAppTools.getDeviceLanguage"), &e);
        return QStringLiteral("en");
    }
}

QString TAppTools::getDeviceModelName()
{
    return QStringLiteral("PC");
}

QString TAppTools::getDeviceDebugInfo()
{
    QString model;
    try {
        model = getDeviceModelName();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TAppTools.getDeviceModelName"), &e);
        model = QStringLiteral("??");
    }
    return model + QStringLiteral(" (") + getDeviceLanguage() + QLatin1Char(')');
}

void TAppTools::guiTreeDump(QObject* root)
{
    debugTrace(QString(77, QLatin1Char('-')));
    debugTrace(QStringLiteral("---------------- TAppTools.guiTreeDump: START -------------------------------"));
    // A null root still writes the frame lines, with nothing between them.
    if (root)
        dumpObject(root, 0);
    debugTrace(QStringLiteral("---------------- TAppTools.guiTreeDump: END   -------------------------------"));
}
