#pragma once
// The application's base folders and a small set of careful file operations.
//
// Folders: user data = the per-user application data folder, cache = the
// per-user cache folder, temporary = a private folder (mode 0700) inside the
// cache folder, never the shared /tmp. The temporary folder is refused when
// it is a symbolic link or belongs to another user.
//
// Files: openings are retried briefly (another part of the program may hold
// the file); writes that replace a whole file go through a temporary file
// renamed into place, so that a failure leaves the old file intact; recursive
// delete and copy refuse short or relative paths and never follow symbolic
// links.
//
// Names from outside (files, archives, cards, the network) become paths only
// through SafeJoin.
//
// Threads: every operation may be called from any thread; none keeps state.
// The retries sleep 100 ms on the calling thread.

#include "foundation/core/AppException.h"

#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QTextStream>
#include <memory>

class QFile;

// A file operation failed.
QUINDRA_DECLARE_EXCEPTION(EFileError, EappBase)
// A name from outside would leave its folder (or is no plain name).
QUINDRA_DECLARE_EXCEPTION(EUnsafePath, EFileError)

// The files directly in a folder whose extension matches, as full paths, one
// at a time in the order the file system gives them: a folder of thousands
// of pictures can be worked on from its first entry on, before it is read to
// the end. What it keeps and drops is what TFileTools::GetFiles lists.
// Threads: one object, one thread at a time.
class TFileLister {
public:
    // exts as for TFileTools::MatchExt.
    TFileLister(const QString& path, const QStringList& exts);
    ~TFileLister();
    TFileLister(const TFileLister&) = delete;
    TFileLister& operator=(const TFileLister&) = delete;

    // The next file; false at the end of the folder, or when it cannot be read.
    bool Next(QString& file);

private:
    struct TDir;
    std::unique_ptr<TDir> fDir;
    QString fPath;
    QByteArray fPrefix;
    QStringList fExts;
};

// A text reader that owns its file.
class TFileTextReader : public QTextStream {
public:
    explicit TFileTextReader(std::unique_ptr<QFile> file);
    ~TFileTextReader() override;

private:
    std::unique_ptr<QFile> fFile;
};

// A text writer that owns its file; the text is flushed when it ends.
class TFileTextWriter : public QTextStream {
public:
    explicit TFileTextWriter(std::unique_ptr<QFile> file);
    ~TFileTextWriter() override;

private:
    std::unique_ptr<QFile> fFile;
};

class TFileTools {
public:
    TFileTools() = delete;

    // Base folders, created when missing (EFileError when that fails).
    static QString AppUserDataPathLow();
    static QString AppCachePathLow();
    static QString AppTempPathLow();
    // The same folder as AppUserDataPathLow.
    static QString AppPublicPath();
    // The user's downloads and desktop folders; empty when there is none.
    static QString GetDownloadsPath();
    static QString GetDesktopPath();
    // Always empty on this platform.
    static QString GetSystemPath();
    // Not available on this platform: raise EFileError.
    static QString AppExePath();
    static QString AppExeName();

    // Creates the folder with all missing parents and returns fpath;
    // "TFileTools.MakeDirRec failure on path \"...\"" when that fails.
    static QString MakeDirRec(const QString& fpath);

    // The extension with its point, case kept, or empty: scanning back from
    // the end, only ASCII letters and digits may come before the point.
    static QString GetOSinvariantExtension(const QString& filename);
    // True when "*" + the lower-cased extension is in exts, a list of
    // lower-case masks ("*.jpg") sorted in ordinal order.
    static bool MatchExt(const QString& path, const QStringList& exts);
    // The files directly in path whose extension matches, as full paths;
    // empty on any failure.
    static QStringList GetFiles(const QString& path, const QStringList& exts);
    // Number-aware comparison: "img2" before "img10"; negative, 0 or positive.
    static int naturalSort(const QString& str1, const QString& str2);

    // Checked join of a name from outside to a folder: the name must be one
    // plain entry name (not empty, not "." or "..", no "/" or "\\", no NUL)
    // and the result must stay inside the folder. Raises EUnsafePath
    // otherwise, so that no caller can forget to test a result.
    static QString SafeJoin(const QString& folder, const QString& name);
    // The test of SafeJoin, without raising.
    static bool IsSafeName(const QString& name);

    // File openings, retried (reads and exclusive writes 3 times, text
    // writers 2 times, 100 ms apart); the last failure is raised unchanged.
    // A read lets other readers in and keeps writers out; a write empties the
    // file and keeps everyone else out while it is open (advisory locks
    // between the program's own openings).
    static std::unique_ptr<QFile> StreamOpenForRead(const QString& filename);
    static std::unique_ptr<QFile> StreamOpenForWrite(const QString& filename);
    static std::unique_ptr<TFileTextReader> StreamReaderCreate(
        const QString& filename, QStringConverter::Encoding encoding = QStringConverter::Utf8,
        bool detectBOM = true, int bufferSize = 4096);
    static std::unique_ptr<TFileTextWriter> StreamWriterCreate(
        const QString& filename, bool append,
        QStringConverter::Encoding encoding = QStringConverter::Utf8, int bufferSize = 4096);

    // Writes the whole data into the file through a temporary file renamed
    // into place: on a failure the old file stays as it was.
    static void StreamSaveToFile(const QByteArray& data, const QString& filename);
    // Copies one file the same way; with overwrite false an existing
    // destination is a failure.
    static void CopyFileSafe(const QString& src, const QString& dst, bool overwrite);
    // Copies the rest of a stream into a file the same way.
    static void CopyStreamToFileSafe(QIODevice& src, const QString& dst, bool overwrite);

    // The file's size in bytes, read by opening it for reading.
    static qint64 FileSize(const QString& filename);
    // length bytes of the file from offset on, in one read and without the
    // machinery of a QFile (for the many small reads of a listing and its
    // thumbnails); empty when the file cannot be read, is not expectedSize
    // bytes long (unless expectedSize is -1) or ends before them.
    static QByteArray ReadRange(const QString& filename, qint64 offset, qint64 length, qint64 expectedSize = -1);
    // The first bytes of the file, at most maxLength, in one read, and its
    // size in fileSize; fileSize is -1 when the file cannot be read.
    static QByteArray ReadHead(const QString& filename, qint64 maxLength, qint64& fileSize);

    // What tells one version of a file from another without reading it:
    // size, modification and change times to the nanosecond, inode and
    // device. size is -1 when the file is not a readable regular file.
    struct TFileStamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const TFileStamp&) const = default;
    };
    // The same as ReadHead, with the stamp of the file as it was read.
    static QByteArray ReadHead(const QString& filename, qint64 maxLength, TFileStamp& stamp);
    // The stamp of the file now (one call to the system, nothing read).
    static TFileStamp Stamp(const QString& filename);

    // Deletes one file (a symbolic link itself, never its target).
    static void DeleteFileRequired(const QString& fpath);
    // Deletes everything inside a folder and keeps the folder.
    static void DeleteDirFilesRec(const QString& fpath);
    // Deletes a folder with everything in it; a symbolic link is removed
    // without touching its target.
    static void DeleteDirRec(const QString& fpath);
    // Copies the contents of one folder into another; filesToExclude names
    // first-level entries to skip (case ignored). Symbolic links are skipped.
    static void CopyDirFilesRec(const QString& fpathSrc, const QString& fpathDst,
                                const QStringList& filesToExclude, bool bOverwrite);
    // Copies a folder, under its own name, into a parent folder.
    static void CopyDirRec(const QString& fpathSrc, const QString& fpathDstParent, bool bOverwrite);

    // The guard of recursive delete and copy: absolute and at least 10 characters.
    static bool IsGuardedDirPath(const QString& fpath);
};
