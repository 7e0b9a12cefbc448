/*
 * Exercises TFileTools against a real file system: the application's folders, file names and their
 * order, recursive delete and copy, locked streams and partial reads. Two fixtures give each test
 * its own temporary folder; FileToolsFolders also redirects HOME and the XDG variables into it and
 * puts them back afterwards. writeFile, readFile and throwMessage prepare the state and look at it
 * from outside, and FailingDevice plays a source that breaks off. Many tests check not only that a
 * call fails but also that the files involved are unchanged.
 */
#include "foundation/files/FileTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not the
// calling test.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// A missing or unreadable file gives a marker text rather than an empty array, so it cannot be
// mistaken for a file with no content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Returns the message of an application exception, so that tests can compare the exact wording. A
// call that throws nothing gives a marker text that matches no expected message, and exceptions
// not derived from EappBase pass through to the test framework.
QString throwMessage(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// Puts HOME and the XDG folders into a temporary folder for one test.
class FileToolsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRoot.isValid());
        // The old values are taken before the first qputenv below, otherwise the temporary paths
        // would be saved as the originals. wasSet is kept apart because an empty value and an
        // unset variable look the same to qgetenv.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            fSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", fRoot.filePath("home").toUtf8());
        qputenv("XDG_DATA_HOME", fRoot.filePath("home/data").toUtf8());
        qputenv("XDG_CACHE_HOME", fRoot.filePath("home/cache").toUtf8());
    }

    void TearDown() override
    {
        // The environment belongs to the whole process, so without this the tests that run later
        // would use a folder that is already gone. A variable that was unset before is removed
        // rather than set to empty.
        for (const auto& s : fSaved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    // Removes the folder and its content when the fixture is destroyed, which comes after
    // TearDown.
    QTemporaryDir fRoot;
    std::vector<Saved> fSaved;
};

class FileToolsTemp : public ::testing::Test {
protected:
    // Without a usable folder, the relative paths of the tests would lead somewhere else, so the
    // test body is not run.
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    QString path(const QString& relative) const { return fDir.filePath(relative); }
    QTemporaryDir fDir;
};

// A source that delivers some bytes, then fails.
class FailingDevice : public QIODevice {
public:
    // The device opens itself, so it can be handed to a reader at once. goodBytes is the total it
    // delivers before failing.
    explicit FailingDevice(qint64 goodBytes) : fGood(goodBytes) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A return of -1 reports an error, unlike the 0 of a source that is merely at its end. A
        // copy must not take this for a normal finish.
        if (fGood <= 0) {
            setErrorString(QStringLiteral("medium removed"));
            return -1;
        }
        // Never hands out more than is left, so the failure comes at exactly goodBytes whatever
        // block size the caller uses.
        const qint64 n = std::min(maxSize, fGood);
        std::fill(data, data + n, 'x');
        fGood -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fGood;
};

} // namespace

TEST_F(FileToolsFolders, BaseFoldersAreCreatedInTheUsersFolders)
{
    // The calls both name the folders and create them, as the isDir checks below require.
    const QString data = TFileTools::AppUserDataPathLow();
    const QString cache = TFileTools::AppCachePathLow();
    EXPECT_TRUE(data.startsWith(fRoot.filePath("home/data/"))) << data.toStdString();
    EXPECT_TRUE(cache.startsWith(fRoot.filePath("home/cache/"))) << cache.toStdString();
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_EQ(TFileTools::AppPublicPath(), data);
    EXPECT_EQ(TFileTools::GetSystemPath(), QString());
}

TEST_F(FileToolsFolders, TemporaryFolderIsPrivateInsideTheCache)
{
    const QString temp = TFileTools::AppTempPathLow();
    EXPECT_TRUE(temp.startsWith(TFileTools::AppCachePathLow() + QLatin1Char('/')));
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link would show up as a link and fail the
    // folder check.
    ASSERT_EQ(::lstat(QFile::encodeName(temp).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 covers the set-id and sticky bits besides the usual permissions, so the mode
    // must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A folder left too open is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 0755), 0);
    EXPECT_EQ(TFileTools::AppTempPathLow(), temp);
    ASSERT_EQ(::lstat(QFile::encodeName(temp).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(FileToolsFolders, TemporaryFolderRefusedWhenItIsASymbolicLink)
{
    // Asking for the cache folder first creates it, so the link can be placed where the temporary
    // folder would go.
    const QString cache = TFileTools::AppCachePathLow();
    const QString elsewhere = fRoot.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The mode is set to 0755 explicitly so that the last check means something: had
    // AppTempPathLow followed the link and tightened the mode, it would now be 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere, cache + QStringLiteral("/tmp")));
    const QString msg = throwMessage([] { TFileTools::AppTempPathLow(); });
    EXPECT_TRUE(msg.contains(QStringLiteral("symbolic link"))) << msg.toStdString();
    // The link's target was not touched.
    struct stat st;
    // stat, unlike lstat above, follows links, though here it is given the real folder directly.
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
    EXPECT_NE(st.st_mode & 07777, 0700u);
}

TEST_F(FileToolsTemp, MakeDirRecCreatesParentsAndReportsFailure)
{
    const QString deep = path("a/b/c");
    EXPECT_EQ(TFileTools::MakeDirRec(deep), deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(TFileTools::MakeDirRec(deep), deep); // an existing folder is no failure

    // A plain file in the place of a parent folder makes creation fail whatever rights the user
    // has.
    writeFile(path("file"), "x");
    const QString bad = path("file/sub");
    EXPECT_EQ(throwMessage([&] { TFileTools::MakeDirRec(bad); }),
              QStringLiteral("TFileTools.MakeDirRec failure on path \"") + bad + QLatin1Char('"'));
}

TEST(FileTools, NotSupportedOperationsRaise)
{
    EXPECT_EQ(throwMessage([] { TFileTools::AppExePath(); }), QStringLiteral("TFileTools.AppExePath: not supported"));
    EXPECT_EQ(throwMessage([] { TFileTools::AppExeName(); }), QStringLiteral("TFileTools.AppExeName: not supported"));
}

TEST(FileTools, ExtensionStopsAtTheFirstCharacterThatIsNoLetterOrDigit)
{
    // The expected results follow from reading the name backwards up to a dot: "archive.tar.gz"
    // yields ".gz", while "photo.jp-g" meets the hyphen and "a.b/c" the slash before any dot, and
    // both give nothing. Letters beyond ASCII stop the search as well, so "x.jé" has no extension,
    // but the é in front of ".jpg" is never reached.
    const struct {
        const char* name;
        const char* ext;
    } cases[] = {
        {"IMG_0001.JPG", ".JPG"}, {"archive.tar.gz", ".gz"}, {"photo.jp-g", ""}, {"a.b/c", ""},
        {".profile", ".profile"}, {"name.", "."},           {"", ""},           {"noext", ""},
        {"dir.d/file", ""},       {"caf\u00e9.jpg", ".jpg"}, {"x.j\u00e9", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFileTools::GetOSinvariantExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
}

TEST(FileTools, MatchExtSearchesTheSortedLowerCaseList)
{
    // The list must be sorted and in lower case, because it is searched as such. The file's own
    // extension may be in any case.
    const QStringList exts = {QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"), QStringLiteral("*.png")};
    EXPECT_TRUE(TFileTools::MatchExt(QStringLiteral("PHOTO.JPG"), exts));
    EXPECT_TRUE(TFileTools::MatchExt(QStringLiteral("/a/b/x.png"), exts));
    EXPECT_FALSE(TFileTools::MatchExt(QStringLiteral("x.gif"), exts));
    // A name that equals an extension but has no dot does not match.
    EXPECT_FALSE(TFileTools::MatchExt(QStringLiteral("jpg"), exts));
}

TEST_F(FileToolsTemp, GetFilesListsMatchingFilesOfTheFolderOnly)
{
    writeFile(path("a.JPG"), "1");
    writeFile(path(".hidden.jpg"), "1");
    writeFile(path("c.txt"), "1");
    ASSERT_TRUE(QDir().mkpath(path("sub")));
    writeFile(path("sub/d.jpg"), "1");
    // A folder named like a picture and a link to it are no files; a link
    // to a file is one, and so is a link that leads nowhere (it is reported
    // when it is read, as a file that vanished).
    ASSERT_TRUE(QDir().mkpath(path("folder.jpg")));
    ASSERT_TRUE(QFile::link(path("sub"), path("tosub.jpg")));
    ASSERT_TRUE(QFile::link(path("a.JPG"), path("toa.jpg")));
    ASSERT_TRUE(QFile::link(path("gone.bin"), path("broken.jpg")));
    QStringList files = TFileTools::GetFiles(fDir.path(), {QStringLiteral("*.jpg")});
    // Sorted here because the order in which GetFiles returns the files is not part of what is
    // tested.
    files.sort();
    EXPECT_EQ(files, QStringList({path(".hidden.jpg"), path("a.JPG"), path("broken.jpg"), path("toa.jpg")}));
    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(TFileTools::GetFiles(path("missing"), {QStringLiteral("*.jpg")}).isEmpty());
}

TEST(FileTools, NaturalSortComparesDigitRunsByValue)
{
    // Reduces the result to -1, 0 or 1, since only its sign is meaningful.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    // Leading zeros do not count, so "a10b" and "a010b" are equal. The long digit runs do not fit
    // in 64 bits, which shows that digits are compared without converting them to an integer: 20
    // nines must still come before a 1 with 20 zeros.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"img2", "img10", -1},
        {"file9", "file10", -1},
        {"file10", "file9", 1},
        {"a10b", "a010b", 0},
        {"x01", "x1", 0},
        {"x01a", "x1b", -1}, // the walk goes on past the equal numbers
        {"abc", "abcd", -1},
        {"abcd", "abc", 1},
        {"", "", 0},
        {"", "a", -1},
        {"p123456789012345678901234567890", "p123456789012345678901234567891", -1},
        {"p99999999999999999999", "p100000000000000000000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign(TFileTools::naturalSort(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.expected)
            << c.a << " vs " << c.b;

    QStringList names = {QStringLiteral("img10.jpg"), QStringLiteral("img2.jpg"), QStringLiteral("img1.jpg"),
                         QStringLiteral("img020.jpg")};
    // std::sort needs a strict order, so equal names must answer false, which is why the test is
    // "less than 0".
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return TFileTools::naturalSort(a, b) < 0; });
    EXPECT_EQ(names, QStringList({QStringLiteral("img1.jpg"), QStringLiteral("img2.jpg"), QStringLiteral("img10.jpg"),
                                  QStringLiteral("img020.jpg")}));
}

TEST(FileTools, SafeJoinRefusesNamesThatLeaveTheFolder)
{
    const QString folder = QStringLiteral("/home/anna/.cache/Quindra/scrap");
    EXPECT_EQ(TFileTools::SafeJoin(folder, QStringLiteral("clipart 1.png")), folder + QStringLiteral("/clipart 1.png"));
    // A closing slash on the folder is not doubled. Two dots inside a name are harmless, as only
    // the whole names "." and ".." are special.
    EXPECT_EQ(TFileTools::SafeJoin(folder + QLatin1Char('/'), QStringLiteral("a..b")), folder + QStringLiteral("/a..b"));
    EXPECT_EQ(TFileTools::SafeJoin(QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/x"));

    // The backslash is refused although it is an ordinary character in Linux file names. The
    // embedded NUL is refused because system calls would end the name there and act on a different
    // file.
    const QString refused[] = {
        QStringLiteral(".."),      QStringLiteral("."),   QStringLiteral("/etc/x"), QStringLiteral("a/b"),
        QStringLiteral("a\\b"),    QStringLiteral("../x"), QStringLiteral("..\\x"),  QString(),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
    };
    for (const QString& name : refused) {
        EXPECT_FALSE(TFileTools::IsSafeName(name)) << name.toStdString();
        EXPECT_THROW(TFileTools::SafeJoin(folder, name), EUnsafePath) << name.toStdString();
    }
    // An empty folder would turn the result into a path outside any chosen place, so it is refused
    // even with a good name.
    EXPECT_THROW(TFileTools::SafeJoin(QString(), QStringLiteral("x")), EUnsafePath);
}

TEST_F(FileToolsTemp, RecursiveDeleteRefusesShortAndRelativePathsBeforeTouchingAnything)
{
    // An absolute path of 9 characters.
    QString shortDir;
    // "/tmp/q" has 6 characters and the random number from 100 to 999 adds 3. The folder is used
    // only if mkdir created it just now, so an existing folder of someone else is never taken;
    // after 50 vain tries the assertion below stops the test.
    for (int i = 0; i < 50 && shortDir.isEmpty(); ++i) {
        const QString candidate =
            QStringLiteral("/tmp/q") + QString::number(QRandomGenerator::global()->bounded(100, 1000));
        if (!QFileInfo::exists(candidate) && QDir().mkdir(candidate))
            shortDir = candidate;
    }
    ASSERT_FALSE(shortDir.isEmpty());
    ASSERT_EQ(shortDir.size(), 9);
    writeFile(shortDir + QStringLiteral("/keep"), "k");
    EXPECT_EQ(throwMessage([&] { TFileTools::DeleteDirFilesRec(shortDir); }),
              QStringLiteral("TFileTools.DeleteDirFilesRec: forbidden directory path: '") + shortDir + QLatin1Char('\''));
    EXPECT_THROW(TFileTools::DeleteDirRec(shortDir), EFileError);
    EXPECT_EQ(readFile(shortDir + QStringLiteral("/keep")), QByteArray("k"));
    // Cleaned up with Qt, as the tested functions refuse this very path.
    QDir(shortDir).removeRecursively();

    // A long relative path, resolved against the working folder.
    ASSERT_TRUE(QDir().mkpath(path("relative-folder/inner")));
    writeFile(path("relative-folder/inner/keep"), "k");
    // The working folder is shared by the whole process, so it is remembered and restored before
    // the last check, which uses an absolute path.
    const QString oldCwd = QDir::currentPath();
    // From here the relative paths lead to real folders, so the refusals below are due to their
    // form and not to missing targets.
    ASSERT_TRUE(QDir::setCurrent(fDir.path()));
    EXPECT_THROW(TFileTools::DeleteDirFilesRec(QStringLiteral("relative-folder/inner")), EFileError);
    EXPECT_THROW(TFileTools::DeleteDirRec(QStringLiteral("relative-folder")), EFileError);
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(readFile(path("relative-folder/inner/keep")), QByteArray("k"));
}

TEST_F(FileToolsTemp, RecursiveDeleteRemovesLinksWithoutFollowingThem)
{
    ASSERT_TRUE(QDir().mkpath(path("target/deep")));
    writeFile(path("target/deep/precious"), "p");
    writeFile(path("target-file"), "f");
    ASSERT_TRUE(QDir().mkpath(path("victim/sub")));
    writeFile(path("victim/.hidden"), "h");
    writeFile(path("victim/sub/x"), "x");
    // The tree holds a link to a folder, one to a file and one leading nowhere. Each must be
    // removed as an entry, without touching what it points to.
    ASSERT_TRUE(QFile::link(path("target"), path("victim/sub/dirlink")));
    ASSERT_TRUE(QFile::link(path("target-file"), path("victim/filelink")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("victim/broken")));

    // Empties the folder but keeps it, in contrast to DeleteDirRec, which removes the folder too.
    TFileTools::DeleteDirFilesRec(path("victim"));
    EXPECT_TRUE(QFileInfo(path("victim")).isDir());
    EXPECT_TRUE(QDir(path("victim")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(readFile(path("target/deep/precious")), QByteArray("p"));
    EXPECT_EQ(readFile(path("target-file")), QByteArray("f"));

    // A link given as the folder itself: the link goes, the target stays.
    ASSERT_TRUE(QFile::link(path("target"), path("folder-link")));
    // Emptying through a link would delete the target's files, so it is refused. DeleteDirRec on
    // the same link removes just the link.
    EXPECT_THROW(TFileTools::DeleteDirFilesRec(path("folder-link")), EFileError);
    TFileTools::DeleteDirRec(path("folder-link"));
    // isSymLink examines the entry itself, whereas exists would follow the link and answer for its
    // target.
    EXPECT_FALSE(QFileInfo(path("folder-link")).isSymLink());
    EXPECT_EQ(readFile(path("target/deep/precious")), QByteArray("p"));

    TFileTools::DeleteDirRec(path("victim"));
    EXPECT_FALSE(QFileInfo::exists(path("victim")));
    // The folder went with the call above, so deleting it again must raise and not pass in
    // silence.
    EXPECT_EQ(throwMessage([&] { TFileTools::DeleteDirRec(path("victim")); }),
              QStringLiteral("TFileTools.DeleteDirRec: can't delete directory '") + path("victim") + QLatin1Char('\''));
    EXPECT_EQ(throwMessage([&] { TFileTools::DeleteFileRequired(path("none")); }),
              QStringLiteral("TFileTools.DeleteFile: can't delete file '") + path("none") + QLatin1Char('\''));
}

TEST_F(FileToolsTemp, CopyThatFailsHalfWayLeavesTheDestinationAbsentOrIntact)
{
    const QString absent = path("absent.jpg");
    // The source gives 307200 bytes and then an error, so the copy has begun to write when it
    // fails.
    FailingDevice failing1(300 * 1024);
    EXPECT_THROW(TFileTools::CopyStreamToFileSafe(failing1, absent, true), EFileError);
    EXPECT_FALSE(QFileInfo::exists(absent));

    const QString existing = path("existing.jpg");
    writeFile(existing, "old content");
    FailingDevice failing2(300 * 1024);
    // Overwriting is allowed here, and still the old content must survive, because the new file
    // takes its place only once it is complete.
    EXPECT_THROW(TFileTools::CopyStreamToFileSafe(failing2, existing, true), EFileError);
    EXPECT_EQ(readFile(existing), QByteArray("old content"));

    // No half-written temporary file is left beside them.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("existing.jpg")}));
}

TEST_F(FileToolsTemp, CopyFileReplacesOnlyWhenAskedTo)
{
    writeFile(path("src"), "new");
    writeFile(path("dst"), "old");
    // With the last argument false an existing destination is an error, and its content stays.
    EXPECT_THROW(TFileTools::CopyFileSafe(path("src"), path("dst"), false), EFileError);
    EXPECT_EQ(readFile(path("dst")), QByteArray("old"));
    TFileTools::CopyFileSafe(path("src"), path("dst"), true);
    EXPECT_EQ(readFile(path("dst")), QByteArray("new"));
}

TEST_F(FileToolsTemp, RecursiveCopyExcludesFirstLevelNamesAndSkipsLinks)
{
    ASSERT_TRUE(QDir().mkpath(path("src/sub")));
    ASSERT_TRUE(QDir().mkpath(path("dst")));
    writeFile(path("src/thumbs.DB"), "t");
    writeFile(path("src/a.jpg"), "a");
    writeFile(path("src/sub/thumbs.DB"), "t2");
    writeFile(path("outside"), "secret");
    ASSERT_TRUE(QFile::link(path("outside"), path("src/link")));
    // This link points back to a folder above it. A copy that followed it would descend without
    // end.
    ASSERT_TRUE(QFile::link(path("src"), path("src/sub/loop")));

    // The excluded name is matched without regard to case, so "Thumbs.db" covers "thumbs.DB". It
    // applies to the first level only, which is why the file of that name in sub is copied.
    TFileTools::CopyDirFilesRec(path("src"), path("dst"), {QStringLiteral("Thumbs.db")}, false);
    EXPECT_FALSE(QFileInfo::exists(path("dst/thumbs.DB")));
    EXPECT_EQ(readFile(path("dst/a.jpg")), QByteArray("a"));
    EXPECT_EQ(readFile(path("dst/sub/thumbs.DB")), QByteArray("t2"));
    EXPECT_FALSE(QFileInfo::exists(path("dst/link")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/sub/loop")));

    // Without overwrite an existing file makes the copy fail.
    EXPECT_THROW(TFileTools::CopyDirFilesRec(path("src"), path("dst"), {}, false), EFileError);

    // CopyDirRec puts the folder itself into the destination, so src/sub becomes dst/sub. That
    // file exists from the first copy, hence the overwrite flag.
    TFileTools::CopyDirRec(path("src/sub"), path("dst"), true);
    EXPECT_EQ(readFile(path("dst/sub/thumbs.DB")), QByteArray("t2"));

    // Into itself: refused before anything is created.
    EXPECT_THROW(TFileTools::CopyDirRec(path("src"), path("src"), true), EFileError);
    EXPECT_FALSE(QFileInfo::exists(path("src/src")));
}

TEST_F(FileToolsTemp, RecursiveCopyChecksFoldersInOrder)
{
    ASSERT_TRUE(QDir().mkpath(path("src")));
    // In the first two calls just one of the folders is missing, so each message shows which side
    // was checked and that its path is named.
    const QString src = path("src"), missing = path("missing");
    EXPECT_EQ(throwMessage([&] { TFileTools::CopyDirFilesRec(missing, src, {}, true); }),
              QStringLiteral("TFileTools.CopyDirFilesRec: not found directory path src: '") + missing + QLatin1Char('\''));
    EXPECT_EQ(throwMessage([&] { TFileTools::CopyDirRec(src, missing, true); }),
              QStringLiteral("TFileTools.CopyDirRec: not found directory path dst: '") + missing + QLatin1Char('\''));
    // /tmp exists but its path is too short for the recursive functions, so it is refused as
    // forbidden, not as missing.
    EXPECT_EQ(throwMessage([&] { TFileTools::CopyDirFilesRec(QStringLiteral("/tmp"), src, {}, true); }),
              QStringLiteral("TFileTools.CopyDirFilesRec: forbidden directory path src: '/tmp'"));
}

TEST_F(FileToolsTemp, WriterInUseIsRefusedAfterThreeTriesAndLeftIntact)
{
    const QString file = path("locked.kdo");
    writeFile(file, "customer work");
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock locks belong to the opened file, not the process, so this second descriptor blocks the
    // calls below just as another program would.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(TFileTools::StreamOpenForWrite(file), EFileError);
    // The limit is 190 and not 200 to leave some room for timer inaccuracy.
    EXPECT_GE(timer.elapsed(), 190); // two pauses of 100 ms between three tries
    EXPECT_THROW(TFileTools::StreamOpenForRead(file), EFileError);
    ::close(fd);
    // The content shows that the refused writer did not truncate the file before it had the lock.
    EXPECT_EQ(readFile(file), QByteArray("customer work"));

    // Readers share the file; a writer waits for them.
    auto reader1 = TFileTools::StreamOpenForRead(file);
    auto reader2 = TFileTools::StreamOpenForRead(file);
    EXPECT_EQ(reader2->readAll(), QByteArray("customer work"));
    EXPECT_THROW(TFileTools::StreamWriterCreate(file, false), EFileError);
    // Releasing both readers frees the file for the calls that follow.
    reader1.reset();
    reader2.reset();
    // "customer work" is 13 bytes long, so the refused writer left the file at its full length.
    EXPECT_EQ(TFileTools::FileSize(file), 13);
    EXPECT_THROW(TFileTools::FileSize(fDir.path()), EFileError); // a folder is no file
}

TEST_F(FileToolsTemp, StreamsWriteReadAndAppend)
{
    const QString file = path("text.txt");
    {
        // Each stream lives in its own block, so that it is flushed and closed before the next one
        // opens the same file. The flag is false to start the file anew and true to append.
        auto w = TFileTools::StreamWriterCreate(file, false);
        *w << QStringLiteral("line 1 \u00e9\n");
    }
    {
        auto w = TFileTools::StreamWriterCreate(file, true);
        *w << QStringLiteral("line 2\n");
    }
    {
        auto r = TFileTools::StreamReaderCreate(file);
        // readLine returns the text without its line end, and the é shows that writer and reader
        // agree on the encoding.
        EXPECT_EQ(r->readLine(), QStringLiteral("line 1 \u00e9"));
        EXPECT_EQ(r->readLine(), QStringLiteral("line 2"));
    }
    {
        auto w = TFileTools::StreamOpenForWrite(file);
        // The single byte must be all that remains, so opening for writing discards the old
        // content.
        w->write("x");
    }
    EXPECT_EQ(readFile(file), QByteArray("x"));

    TFileTools::StreamSaveToFile(QByteArray("whole"), file);
    EXPECT_EQ(readFile(file), QByteArray("whole"));
    // Saving does not create missing parent folders; it fails instead.
    EXPECT_THROW(TFileTools::StreamSaveToFile(QByteArray("x"), path("missing/file")), EFileError);
}

TEST_F(FileToolsTemp, RangesAndHeadsAreReadWholeOrNotAtAll)
{
    QByteArray data(40000, Qt::Uninitialized);
    // The pattern repeats only every 256 bytes, because 7 is odd, so a range read from a slightly
    // wrong offset gives different data.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    writeFile(path("picture.jpg"), data);
    ASSERT_TRUE(QDir(fDir.path()).mkdir("folder"));
    struct TCase {
        const char* name;
        QString file;
        qint64 offset;
        qint64 length;
        qint64 expectedSize;
        QByteArray result;
    };
    // An expectedSize of -1 accepts any file size. Offset 39990 with length 10 ends exactly at
    // byte 40000 and is read, while length 11 goes one byte beyond and gives nothing at all
    // instead of the 10 bytes there are.
    const TCase cases[] = {
        {"a range inside", path("picture.jpg"), 1000, 5000, 40000, data.mid(1000, 5000)},
        {"any size", path("picture.jpg"), 39990, 10, -1, data.right(10)},
        {"past the end", path("picture.jpg"), 39990, 11, -1, {}},
        {"another size than expected", path("picture.jpg"), 0, 10, 39999, {}},
        {"no length", path("picture.jpg"), 0, 0, -1, {}},
        {"no such file", path("missing.jpg"), 0, 10, -1, {}},
        {"a folder", path("folder"), 0, 10, -1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Failures answer with an empty array and not with an exception, so a caller has to check
        // the result.
        EXPECT_EQ(TFileTools::ReadRange(c.file, c.offset, c.length, c.expectedSize), c.result);
    }

    qint64 size = 0;
    // size reports the whole file, not the piece read: 16384 bytes are returned and size is 40000.
    EXPECT_EQ(TFileTools::ReadHead(path("picture.jpg"), 16384, size), data.left(16384));
    EXPECT_EQ(size, 40000);
    EXPECT_EQ(TFileTools::ReadHead(path("picture.jpg"), 100000, size), data) << "a file shorter than the piece, whole";
    EXPECT_EQ(size, 40000);
    EXPECT_TRUE(TFileTools::ReadHead(path("missing.jpg"), 16384, size).isEmpty());
    // size still held 40000, so the -1 shows that a failed read overwrites it.
    EXPECT_EQ(size, -1);
    EXPECT_TRUE(TFileTools::ReadHead(path("folder"), 16384, size).isEmpty());
    EXPECT_EQ(size, -1);
}
