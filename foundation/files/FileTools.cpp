/*
 * Wraps POSIX and Qt file calls: application folders, name checks and ordering, locked streams,
 * whole and partial reads, and recursive copy and delete. Streams go through openWithRetries and
 * openOnce, which take a flock, so users of these streams notice each other; ReadHead, ReadRange
 * and the QSaveFile writers lock nothing on the file they name. Recursive work is split between a
 * method for the folder itself and one for its contents, which call each other and check the path
 * at each level. Most failures raise EFileError, while partial reads and GetFiles answer with an
 * empty result.
 */
#include "foundation/files/FileTools.h"

#include "foundation/trace/Trace.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts of attempts, not of repeats: three tries mean at most two pauses, about 200 ms of waiting
// before the error reaches the caller.
constexpr int kOpenTries = 3;
constexpr int kTextWriterTries = 2;
constexpr unsigned long kRetryPauseMs = 100;
// Shortest path, in characters, that the recursive delete and copy accept; see IsGuardedDirPath.
constexpr qsizetype kGuardMinLength = 10;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// lstat: the entry itself, a symbolic link not followed.
bool entryStat(const QString& path, struct stat& st)
{
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool isSymLink(const QString& path)
{
    struct stat st;
    return entryStat(path, st) && S_ISLNK(st.st_mode);
}

// A link to a folder gives false here, unlike QFileInfo::isDir. The recursive delete relies on
// this to remove a link instead of descending into its target.
bool isRealDir(const QString& path)
{
    struct stat st;
    return entryStat(path, st) && S_ISDIR(st.st_mode);
}

// Adds a slash only when the folder does not end in one, so "/" and "a.jpg" give "/a.jpg". An
// empty name gives the folder with a closing slash, which TFileLister uses as its prefix.
QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Every entry of a folder but "." and "..", hidden ones included; empty when
// the folder cannot be read.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Unsorted);
}

enum class TOpenKind { Read, Write, Append };

// One opening of a file with the advisory lock that stands for the sharing
// mode: readers share, a writer is alone. Raises EFileError on failure.
std::unique_ptr<QFile> openOnce(const QString& filename, TOpenKind kind, const char* who)
{
    // O_CLOEXEC keeps the descriptor, and the lock that lives with it, from passing to programs
    // started by this one.
    int flags = O_CLOEXEC;
    switch (kind) {
    case TOpenKind::Read: flags |= O_RDONLY; break;
    // O_TRUNC is left out on purpose: it would empty the file before the lock is tried.
    case TOpenKind::Write: flags |= O_WRONLY | O_CREAT; break;
    case TOpenKind::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    // Built before the open call, so that putting the text together cannot change errno between
    // the failure and its report.
    const QString prefix = QString::fromLatin1(who) + QStringLiteral(": can't open file '") + filename +
                           QStringLiteral("': ");
    const int fd = ::open(nativePath(filename).constData(), flags, 0666);
    if (fd < 0)
        throw EFileError(prefix + errnoText(errno));
    // A folder can be opened read-only without an error, so it has to be recognised here and
    // reported as EISDIR.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw EFileError(prefix + errnoText(EISDIR));
    }
    // LOCK_NB makes a busy file fail at once; the waiting is done in openWithRetries. A flock
    // belongs to the opening and not to the process, so two openings in this program exclude each
    // other as well.
    const int lockOp = (kind == TOpenKind::Read ? LOCK_SH : LOCK_EX) | LOCK_NB;
    if (::flock(fd, lockOp) != 0) {
        // Kept aside because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        throw EFileError(prefix + (err == EWOULDBLOCK ? QStringLiteral("in use") : errnoText(err)));
    }
    // Emptied only once the lock is held, so that a file in use is left alone.
    if (kind == TOpenKind::Write && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        throw EFileError(prefix + errnoText(err));
    }
    auto file = std::make_unique<QFile>(filename);
    const QIODevice::OpenMode mode = kind == TOpenKind::Read    ? QIODevice::ReadOnly
                                     : kind == TOpenKind::Write ? QIODevice::WriteOnly
                                                                : QIODevice::WriteOnly | QIODevice::Append;
    // From here on the QFile owns the descriptor, and closing it also releases the lock. When open
    // fails the descriptor is still ours and must be closed by hand.
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFileError(prefix + file->errorString());
    }
    return file;
}

// Repeats openOnce after any EFileError, not only for a file in use, so a missing file also costs
// all the pauses. The error of the last try is passed on unchanged.
std::unique_ptr<QFile> openWithRetries(const QString& filename, TOpenKind kind, int tries, const char* who)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return openOnce(filename, kind, who);
        } catch (const EFileError&) {
            if (attempt >= tries)
                throw;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

QCollator& userCollator(Qt::CaseSensitivity cs)
{
    // One collator per thread: creating one per comparison is slow and a
    // collator is not meant to be shared between threads.
    thread_local QCollator sensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator insensitive = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return cs == Qt::CaseSensitive ? sensitive : insensitive;
}

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts, which
// compareDigitRuns could not order by code value together with these.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Compares two runs of digits by value, whatever their length: leading zeros
// dropped, then the longer run is the larger number, then digit by digit.
int compareDigitRuns(QStringView a, QStringView b)
{
    // At least one digit stays, so "000" becomes "0" and not an empty run. "007" against "42"
    // becomes "7" against "42", and the shorter run is the smaller number. No conversion to an
    // integer takes place, so long runs cannot overflow.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

qsizetype digitRunEnd(const QString& s, qsizetype i)
{
    while (i < s.size() && isAsciiDigit(s.at(i)))
        ++i;
    return i;
}

// Shared precondition of both copy methods: the two folders exist and their paths pass
// IsGuardedDirPath. isDir follows links, so a link to a folder is accepted for either.
void checkCopyFolders(const QString& src, const QString& dst, const QString& prefix)
{
    if (!QFileInfo(src).isDir())
        throw EFileError(prefix + QStringLiteral("not found directory path src: '") + src + QLatin1Char('\''));
    if (!QFileInfo(dst).isDir())
        throw EFileError(prefix + QStringLiteral("not found directory path dst: '") + dst + QLatin1Char('\''));
    if (!TFileTools::IsGuardedDirPath(src))
        throw EFileError(prefix + QStringLiteral("forbidden directory path src: '") + src + QLatin1Char('\''));
    if (!TFileTools::IsGuardedDirPath(dst))
        throw EFileError(prefix + QStringLiteral("forbidden directory path dst: '") + dst + QLatin1Char('\''));
}

// True when path is folder or lies below it (links resolved): a copy into
// its own source would run without end.
bool isInsideOrSame(const QString& path, const QString& folder)
{
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and nothing can be said about
    // such a path.
    if (p.isEmpty() || f.isEmpty())
        return false;
    // The slash keeps a mere common beginning from matching: /data/photos2 is not inside
    // /data/photos, but /data/photos/new is.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

// Makes a NUL in a refused name visible in the error message, as the two characters \0.
QString printableName(const QString& name)
{
    QString out = name;
    out.replace(QChar(0), QStringLiteral("\\0"));
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Text reader and writer

TFileTextReader::TFileTextReader(std::unique_ptr<QFile> file) : QTextStream(file.get()), fFile(std::move(file))
{
}

// Members are destroyed before the base class, so without this the QTextStream destructor would
// run with a pointer to a QFile that is already gone.
TFileTextReader::~TFileTextReader()
{
    setDevice(nullptr);
}

TFileTextWriter::TFileTextWriter(std::unique_ptr<QFile> file) : QTextStream(file.get()), fFile(std::move(file))
{
}

// Buffered text has to reach the file while fFile still exists. Then the device is detached for
// the same reason as in the reader.
TFileTextWriter::~TFileTextWriter()
{
    flush();
    setDevice(nullptr);
}

// ---------------------------------------------------------------------------
// Base folders

QString TFileTools::AppUserDataPathLow()
{
    return MakeDirRec(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString TFileTools::AppCachePathLow()
{
    return MakeDirRec(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString TFileTools::AppTempPathLow()
{
    // Fixed file names are used in the temporary folder (markers, archive
    // extraction), so it must be ours alone: a folder of our own, mode 0700,
    // never a symbolic link planted in its place.
    const QString path = joinPath(AppCachePathLow(), QStringLiteral("tmp"));
    const QByteArray native = nativePath(path);
    const QString prefix = QStringLiteral("TFileTools.AppTempPathLow: refused temporary folder '") + path +
                           QStringLiteral("': ");
    struct stat st;
    // lstat looks at the entry itself, so a link is seen as a link and not as the folder behind
    // it.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            throw EFileError(prefix + errnoText(errno));
        // EEXIST is no failure: another process may have made the entry since the lstat above.
        // What it made is examined below like an entry found at the start.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            throw EFileError(QStringLiteral("TFileTools.MakeDirRec failure on path \"") + path + QLatin1Char('"'));
        // Read again after mkdir, because the checks below must judge what is really there and not
        // what this call meant to create.
        if (::lstat(native.constData(), &st) != 0)
            throw EFileError(prefix + errnoText(errno));
    }
    if (S_ISLNK(st.st_mode))
        throw EFileError(prefix + QStringLiteral("symbolic link"));
    if (!S_ISDIR(st.st_mode))
        throw EFileError(prefix + QStringLiteral("not a folder"));
    // Comes before the mode is touched: the owner of a folder can change its mode back at any
    // time, so mode 0700 alone would prove nothing.
    if (st.st_uid != ::geteuid())
        throw EFileError(prefix + QStringLiteral("owned by another user"));
    // The mask also covers the set-id and sticky bits, so a folder with extra bits, or with fewer
    // rights after a strict umask, is brought to exactly 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        throw EFileError(prefix + errnoText(errno));
    return path;
}

QString TFileTools::AppPublicPath()
{
    return AppUserDataPathLow();
}

// Unlike the application's own folders, this one is not created here. The result is empty when Qt
// cannot determine the location.
QString TFileTools::GetDownloadsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString TFileTools::GetDesktopPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString TFileTools::GetSystemPath()
{
    return QString();
}

QString TFileTools::AppExePath()
{
    throw EFileError(QStringLiteral("TFileTools.AppExePath: not supported"));
}

QString TFileTools::AppExeName()
{
    throw EFileError(QStringLiteral("TFileTools.AppExeName: not supported"));
}

// A folder that already exists counts as success. The empty path is refused because
// writableLocation returns one when it finds no location. Returning the path lets callers wrap the
// call around an expression.
QString TFileTools::MakeDirRec(const QString& fpath)
{
    if (fpath.isEmpty() || !QDir().mkpath(fpath))
        throw EFileError(QStringLiteral("TFileTools.MakeDirRec failure on path \"") + fpath + QLatin1Char('"'));
    return fpath;
}

// ---------------------------------------------------------------------------
// Names

QString TFileTools::GetOSinvariantExtension(const QString& filename)
{
    // Walks back from the end to the last dot and gives up at the first character that is not an
    // ASCII letter or digit. "photo.tar.gz" gives ".gz", "a.b-c" gives nothing, and "dir.x/file"
    // stops at the slash, so a dot in a folder name is not taken for an extension.
    for (qsizetype i = filename.size() - 1; i >= 0; --i) {
        const QChar c = filename.at(i);
        if (c == QLatin1Char('.'))
            return filename.mid(i);
        if (!isAsciiAlnum(c))
            return QString();
    }
    return QString();
}

bool TFileTools::MatchExt(const QString& path, const QStringList& exts)
{
    const QString ext = GetOSinvariantExtension(path);
    if (ext.isEmpty())
        return false;
    const QString mask = QLatin1Char('*') + ext.toLower();
    // The binary search needs exts sorted by QString's plain comparison and written as lower-case
    // masks: "A.JPG" is looked up as "*.jpg". In an unsorted list existing masks may be missed.
    return std::binary_search(exts.cbegin(), exts.cend(), mask,
                              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
}

// Owns the open directory handle, so that it is closed with the lister, also when an exception
// ends the walk.
struct TFileLister::TDir {
    DIR* dir = nullptr;
    ~TDir()
    {
        if (dir != nullptr)
            ::closedir(dir);
    }
};

TFileLister::TFileLister(const QString& path, const QStringList& exts)
    : fDir(std::make_unique<TDir>()), fPath(path), fExts(exts)
{
    // A folder that cannot be opened leaves a null handle and raises nothing; Next then reports
    // the end at once.
    fDir->dir = ::opendir(QFile::encodeName(path).constData());
    fPrefix = QFile::encodeName(joinPath(path, QString()));
}

// Defined here, where TDir is a complete type, as the unique_ptr needs in order to delete it.
TFileLister::~TFileLister() = default;

bool TFileLister::Next(QString& file)
{
    if (fDir->dir == nullptr)
        return false;
    // One walk through the folder's entries: only a link, or an entry whose
    // kind the file system does not say, costs a look at what it is.
    // Everything but a folder (or a link to one) is kept, hidden and special
    // files included.
    while (const dirent* entry = ::readdir(fDir->dir)) {
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        const QString name = QFile::decodeName(raw);
        // The name test comes before any stat, so entries with other extensions cost no further
        // system call.
        if (!TFileTools::MatchExt(name, fExts))
            continue;
        if (entry->d_type == DT_DIR)
            continue;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            // The raw bytes of the name are used, not the decoded text, which might not turn back
            // into the same bytes. A link whose target is missing makes stat fail and is kept as a
            // file.
            if (::stat((fPrefix + raw).constData(), &info) == 0 && S_ISDIR(info.st_mode))
                continue;
        }
        file = joinPath(fPath, name);
        return true;
    }
    return false;
}

// Files come in the order of the directory, unsorted. An exception on the way discards what was
// gathered, so an empty list may mean no match, an unreadable folder or a failure.
QStringList TFileTools::GetFiles(const QString& path, const QStringList& exts)
{
    QStringList result;
    try {
        TFileLister lister(path, exts);
        QString file;
        while (lister.Next(file))
            result.append(file);
    } catch (...) {
        return QStringList();
    }
    return result;
}

// Orders names with their numbers by value, so "img9" comes before "img10". Only the sign of the
// result has a meaning. Names that differ just in leading zeros, such as "a01" and "a1", compare
// as equal.
int TFileTools::naturalSort(const QString& str1, const QString& str2)
{
    qsizetype i = 0, j = 0;
    for (;;) {
        // An ended string counts as character 0: "a" against "ab" gives 0 - 98, so the shorter
        // name comes first, and two ended strings give 0.
        if (i >= str1.size() || j >= str2.size()) {
            const int c1 = i < str1.size() ? str1.at(i).unicode() : 0;
            const int c2 = j < str2.size() ? str2.at(j).unicode() : 0;
            return c1 - c2;
        }
        const QChar c1 = str1.at(i), c2 = str2.at(j);
        if (isAsciiDigit(c1) && isAsciiDigit(c2)) {
            const qsizetype end1 = digitRunEnd(str1, i), end2 = digitRunEnd(str2, j);
            const int c = compareDigitRuns(QStringView(str1).mid(i, end1 - i), QStringView(str2).mid(j, end2 - j));
            if (c != 0)
                return c;
            // Equal numbers may have runs of different lengths, as in "01" and "1", so each index
            // moves to the end of its own run.
            i = end1;
            j = end2;
            continue;
        }
        if (c1 == c2) {
            ++i;
            ++j;
            continue;
        }
        // The first real difference hands the whole remainder to the collator, which orders it by
        // the user's locale; digits further on are no longer handled by this loop.
        return userCollator(Qt::CaseSensitive).compare(QStringView(str1).mid(i), QStringView(str2).mid(j));
    }
}

bool TFileTools::IsSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The backslash is refused although it is an ordinary character in Unix names. A NUL would end
    // the name early in system calls.
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

// Joins one plain name to a folder, or raises EUnsafePath. "/data/in/" and "a.jpg" give
// "/data/in/a.jpg"; "..", "x/y" and an empty name are refused before any joining.
QString TFileTools::SafeJoin(const QString& folder, const QString& name)
{
    const QString refused = QStringLiteral("TFileTools.SafeJoin: refused name \"") + printableName(name) +
                            QStringLiteral("\" in folder '") + folder + QLatin1Char('\'');
    if (folder.isEmpty() || !IsSafeName(name))
        throw EUnsafePath(refused);
    const QString base = QDir::cleanPath(folder);
    const QString inside = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    const QString joined = QDir::cleanPath(inside + name);
    // Second test on the finished path: it must begin with the folder and its slash and have
    // something after them, whatever cleanPath made of the name.
    if (!joined.startsWith(inside) || joined.size() <= inside.size())
        throw EUnsafePath(refused);
    return joined;
}

// ---------------------------------------------------------------------------
// Streams

std::unique_ptr<QFile> TFileTools::StreamOpenForRead(const QString& filename)
{
    return openWithRetries(filename, TOpenKind::Read, kOpenTries, "TFileTools.StreamOpenForRead");
}

std::unique_ptr<QFile> TFileTools::StreamOpenForWrite(const QString& filename)
{
    return openWithRetries(filename, TOpenKind::Write, kOpenTries, "TFileTools.StreamOpenForWrite");
}

std::unique_ptr<TFileTextReader> TFileTools::StreamReaderCreate(const QString& filename,
                                                                QStringConverter::Encoding encoding,
                                                                bool detectBOM, int bufferSize)
{
    auto reader = std::make_unique<TFileTextReader>(
        openWithRetries(filename, TOpenKind::Read, kOpenTries, "TFileTools.StreamReaderCreate"));
    reader->setEncoding(encoding);
    // With detection on, a byte order mark in the file takes precedence over the encoding set
    // above.
    reader->setAutoDetectUnicode(detectBOM);
    return reader;
}

std::unique_ptr<TFileTextWriter> TFileTools::StreamWriterCreate(const QString& filename, bool append,
                                                                QStringConverter::Encoding encoding,
                                                                int bufferSize)
{
    // Append keeps the present content; otherwise the file is emptied once its lock is held.
    auto writer = std::make_unique<TFileTextWriter>(openWithRetries(
        filename, append ? TOpenKind::Append : TOpenKind::Write, kTextWriterTries, "TFileTools.StreamWriterCreate"));
    writer->setEncoding(encoding);
    return writer;
}

// The file changes only at commit, so readers see the old content or the new, never a part.
void TFileTools::StreamSaveToFile(const QByteArray& data, const QString& filename)
{
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("TFileTools.StreamSaveToFile: can't write file '") + filename +
                         QStringLiteral("': ") + file.errorString());
    if (file.write(data) != data.size() || !file.commit()) {
        // Read before cancelWriting, so that the message tells of the write that failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFileError(QStringLiteral("TFileTools.StreamSaveToFile: can't write file '") + filename +
                         QStringLiteral("': ") + reason);
    }
}

void TFileTools::CopyStreamToFileSafe(QIODevice& src, const QString& dst, bool overwrite)
{
    const QString prefix = QStringLiteral("TFileTools.CopyFile: can't copy to '") + dst + QStringLiteral("': ");
    struct stat st;
    // entryStat does not follow links, so a link at the destination counts as an existing file
    // even when its target is missing.
    if (!overwrite && entryStat(dst, st))
        throw EFileError(prefix + QStringLiteral("the file exists"));
    // The copy goes to a temporary file beside the destination and is renamed
    // into place only when complete: a copy that fails half-way leaves the
    // destination as it was (absent or intact), never truncated.
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        throw EFileError(prefix + out.errorString());
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        // Reading starts at the source's current position, not at its beginning. The buffer needs
        // no initial content, since just the n bytes read are written out.
        const qint64 n = src.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            throw EFileError(prefix + QStringLiteral("read failure: ") + src.errorString());
        }
        // Zero bytes mean the end only when the source says so; a sequential device may have
        // nothing ready yet and is asked again.
        if (n == 0 && src.atEnd())
            break;
        if (n == 0)
            continue;
        if (out.write(buffer.constData(), n) != n) {
            const QString reason = out.errorString();
            out.cancelWriting();
            throw EFileError(prefix + reason);
        }
    }
    if (!out.commit())
        throw EFileError(prefix + out.errorString());
}

void TFileTools::CopyFileSafe(const QString& src, const QString& dst, bool overwrite)
{
    std::unique_ptr<QFile> in = StreamOpenForRead(src);
    // Taken from the open source, which stays locked for reading until the copy is done. They are
    // set on the destination last, because commit puts a new file in its place.
    const QFileDevice::Permissions permissions = in->permissions();
    CopyStreamToFileSafe(*in, dst, overwrite);
    QFile::setPermissions(dst, permissions);
}

// Opens the file, so a missing file, or one held by a writer of this class, raises EFileError
// after the retries.
qint64 TFileTools::FileSize(const QString& filename)
{
    return StreamOpenForRead(filename)->size();
}

namespace {

// Reads length bytes at offset of the open file; false when it ends before.
bool preadAll(int fd, char* data, qint64 offset, qint64 length)
{
    // pread may deliver less than was asked for, so the loop goes on from where it stopped. An
    // interrupted call is repeated; 0 means that the file ended too early.
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

TFileTools::TFileStamp stampOf(const struct stat& info)
{
    TFileTools::TFileStamp stamp;
    // Folders, pipes and devices get the default stamp, the same that callers see for a failure.
    if (!S_ISREG(info.st_mode))
        return stamp;
    stamp.size = info.st_size;
    // Widened before multiplying, so the product is 64 bits wide: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    stamp.device = quint64(info.st_dev);
    return stamp;
}

} // namespace

QByteArray TFileTools::ReadHead(const QString& filename, qint64 maxLength, qint64& fileSize)
{
    TFileStamp stamp;
    QByteArray bytes = ReadHead(filename, maxLength, stamp);
    fileSize = stamp.size;
    return bytes;
}

// Reads up to maxLength bytes from the start and takes the stamp from the same open file, so both
// describe one file even if the path is replaced meanwhile. On failure the stamp stays at its
// default; an empty regular file also gives no bytes, but its stamp is filled.
QByteArray TFileTools::ReadHead(const QString& filename, qint64 maxLength, TFileStamp& stamp)
{
    stamp = TFileStamp();
    const int fd = ::open(QFile::encodeName(filename).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // The smaller of the limit and the size: a limit of 65536 on a file of 1000 bytes reads
        // 1000, and a negative limit reads none.
        bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(maxLength, 0), info.st_size)));
        if (preadAll(fd, bytes.data(), 0, bytes.size()))
            stamp = stampOf(info);
        else
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

// Follows links, so a link gives the stamp of its target.
TFileTools::TFileStamp TFileTools::Stamp(const QString& filename)
{
    struct stat info {};
    if (::stat(QFile::encodeName(filename).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

// Gives the whole range or nothing. A negative expectedSize turns off the size comparison; any
// other value makes the read fail when the file's size has changed.
QByteArray TFileTools::ReadRange(const QString& filename, qint64 offset, qint64 length, qint64 expectedSize)
{
    if (offset < 0 || length <= 0)
        return {};
    const int fd = ::open(QFile::encodeName(filename).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info {};
    // Subtracting avoids the overflow that offset + length could have. With 1000 bytes, offset 900
    // and length 100 just fit, while 101 is refused.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (expectedSize < 0 || info.st_size == expectedSize)
        && offset <= info.st_size && length <= info.st_size - offset) {
        bytes.resize(qsizetype(length));
        if (!preadAll(fd, bytes.data(), offset, length))
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

// ---------------------------------------------------------------------------
// Recursive delete and copy

bool TFileTools::IsGuardedDirPath(const QString& fpath)
{
    // A check of the text alone, to keep short paths near the root from recursive work: "/home/ab"
    // has 8 characters and is refused, "/home/user" has 10 and passes. Qt also calls resource
    // paths starting with a colon absolute, hence the test for the slash.
    return fpath.size() >= kGuardMinLength && QDir::isAbsolutePath(fpath) && fpath.startsWith(QLatin1Char('/'));
}

void TFileTools::DeleteFileRequired(const QString& fpath)
{
    // unlink removes a symbolic link itself, never its target.
    if (::unlink(nativePath(fpath).constData()) != 0)
        throw EFileError(QStringLiteral("TFileTools.DeleteFile: can't delete file '") + fpath + QLatin1Char('\''));
}

void TFileTools::DeleteDirFilesRec(const QString& fpath)
{
    // A link in place of the folder is refused too: emptying it would empty
    // whatever it points to.
    if (!IsGuardedDirPath(fpath) || isSymLink(fpath))
        throw EFileError(QStringLiteral("TFileTools.DeleteDirFilesRec: forbidden directory path: '") + fpath +
                         QLatin1Char('\''));
    for (const QString& name : folderEntries(fpath)) {
        const QString child = joinPath(fpath, name);
        // Real folders are descended into; everything else, links to folders included, is
        // unlinked. The first failure raises and ends the work, and what was deleted before stays
        // deleted.
        if (isRealDir(child))
            DeleteDirRec(child);
        else
            DeleteFileRequired(child);
    }
}

void TFileTools::DeleteDirRec(const QString& fpath)
{
    // The link itself is removed and its target is left alone. A path that fails the guard goes on
    // to DeleteDirFilesRec, which raises for it.
    if (IsGuardedDirPath(fpath) && isSymLink(fpath)) {
        DeleteFileRequired(fpath);
        return;
    }
    // rmdir takes only an empty folder, so the contents go first. An entry that was not listed, or
    // was added meanwhile, makes it fail.
    DeleteDirFilesRec(fpath);
    if (::rmdir(nativePath(fpath).constData()) != 0)
        throw EFileError(QStringLiteral("TFileTools.DeleteDirRec: can't delete directory '") + fpath +
                         QLatin1Char('\''));
}

void TFileTools::CopyDirFilesRec(const QString& fpathSrc, const QString& fpathDst, const QStringList& filesToExclude,
                                 bool bOverwrite)
{
    const QString prefix = QStringLiteral("TFileTools.CopyDirFilesRec: ");
    checkCopyFolders(fpathSrc, fpathDst, prefix);
    if (isInsideOrSame(fpathDst, fpathSrc))
        throw EFileError(prefix + QStringLiteral("forbidden directory path dst: '") + fpathDst + QLatin1Char('\''));

    QCollator& collator = userCollator(Qt::CaseInsensitive);
    for (const QString& name : folderEntries(fpathSrc)) {
        // Names are compared whole and without regard to case; wildcards have no meaning. The list
        // applies to this level only, since CopyDirRec passes an empty one further down.
        const bool excluded = std::any_of(filesToExclude.cbegin(), filesToExclude.cend(),
                                          [&](const QString& x) { return collator.compare(x, name) == 0; });
        if (excluded) {
            debugTrace(QStringLiteral("COPY: file ignored %s: %s -> %s"), {name, fpathSrc, fpathDst});
            continue;
        }
        const QString child = joinPath(fpathSrc, name);
        struct stat st;
        // An entry that disappeared after the listing is passed over without an error.
        if (!entryStat(child, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            // Takes the parent folder, as CopyDirRec adds the child's name itself.
            CopyDirRec(child, fpathDst, bOverwrite);
        } else if (S_ISREG(st.st_mode)) {
            debugTrace(QStringLiteral("COPY: file %s: %s -> %s"), {name, fpathSrc, fpathDst});
            CopyFileSafe(child, joinPath(fpathDst, name), bOverwrite);
        } else {
            // Links are not followed (no loops, nothing copied from outside
            // the folder); pipes and devices are no files to copy.
            debugTrace(QStringLiteral("COPY: entry ignored (not a file) %s: %s -> %s"), {name, fpathSrc, fpathDst});
        }
    }
}

void TFileTools::CopyDirRec(const QString& fpathSrc, const QString& fpathDstParent, bool bOverwrite)
{
    const QString prefix = QStringLiteral("TFileTools.CopyDirRec: ");
    checkCopyFolders(fpathSrc, fpathDstParent, prefix);
    if (isInsideOrSame(fpathDstParent, fpathSrc))
        throw EFileError(prefix + QStringLiteral("forbidden directory path dst: '") + fpathDstParent +
                         QLatin1Char('\''));
    // cleanPath drops a closing slash, without which fileName would be empty: "/srv/album/photos/"
    // gives "photos".
    const QString dst = joinPath(fpathDstParent, QFileInfo(QDir::cleanPath(fpathSrc)).fileName());
    // An existing folder is accepted, so the copy merges into it, and bOverwrite decides about
    // files already there.
    MakeDirRec(dst);
    // Checks the final destination again, which catches a copy into the source's own parent:
    // "/srv/album/photos" into "/srv/album" leads back to the source and is refused there.
    CopyDirFilesRec(fpathSrc, dst, QStringList(), bOverwrite);
}
