/*
 * Runs TLogFile against real files in temporary folders and checks the bytes or lines it leaves
 * there. The fixture gives its logs a clock that reads a fixture member, so a test moves time by
 * assigning that member, and the date in it picks the log file. A typical test builds a log, adds
 * entries, then reads the file back through the helpers that split it into entry lines. The last
 * test uses the free trace functions instead, which write only between opening and closing the
 * global log.
 */
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Single-digit fields show the zero padding: this moment prints as 2017-03-05 14:07:09.123 and
// belongs to KD-20170305.log.
const QDateTime kDay1(QDate(2017, 3, 5), QTime(14, 7, 9, 123));

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing log fails the content checks of
    // the caller.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The entry lines of a log file (header and BOM left out).
QStringList entryLines(const QString& path)
{
    QString text = QString::fromUtf8(readAll(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QStringList entries;
    for (const QString& line : lines) {
        // An entry is known by its level word and the space after it, so header lines, raw lines
        // and the further lines of an exception text drop out.
        if (QRegularExpression(QStringLiteral("^(DEBUG|INFO|WARN|ERROR|FATAL|\\?\\?) ")).match(line).hasMatch())
            entries << line;
    }
    return entries;
}

void touch(const QString& path)
{
    QFile f(path);
    // A fatal assertion returns from the function it stands in, so it needs a void function and
    // ends only this helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// GoogleTest builds a new fixture for each test, so every test has its own empty folder and a
// clock set back to kDay1.
class LogFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString logPath(const QString& name) const { return dir.filePath(name); }
    std::unique_ptr<TLogFile> makeLog(TLogLevel level = LOG_DEBUG, int count = 0, bool debug = false)
    {
        auto log = std::make_unique<TLogFile>(dir.path(), level, count, QStringLiteral("d1.0.0osx"), debug);
        // The lambda reads the member at each call, so a later assignment to clock reaches a log
        // that already exists. The log must not outlive the fixture; as a local of the test body
        // it does not.
        log->SetClock([this] { return clock; });
        return log;
    }
    QDateTime clock = kDay1;
};

// An exception with a details text for the file log.
class EDetailed : public EappBase {
public:
    EDetailed(const QString& msg, const QString& details) : EappBase(msg), fDetails(details) {}
    QString ClassName() const override { return QStringLiteral("EDetailed"); }
    QString MessageDetails() const override { return fDetails; }

private:
    QString fDetails;
};

// Opens the global log for one test and closes it again.
class GlobalLogScope {
public:
    GlobalLogScope(const QString& path, TLogLevel level, bool debug = false)
    {
        TLogFile::GlobalOpen(path, level, 0, QStringLiteral("test"), debug);
    }
    // Closing in the destructor also covers a test that returns early, where a log left open would
    // make the next GlobalOpen throw.
    ~GlobalLogScope() { TLogFile::GlobalClose(); }
};

} // namespace

TEST_F(LogFileTest, FirstFileStartsWithBomThenHeaderThenEntry)
{
    auto log = makeLog();
    log->LogAdd(LOG_WARN, QStringLiteral("msg"));
    const QByteArray bytes = readAll(logPath(QStringLiteral("KD-20170305.log")));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF\r\n" + QByteArray(86, '-') + "\r\nApp Info: d1.0.0osx\r\nOS Info : "))
        << bytes.left(120).toStdString();
    EXPECT_TRUE(bytes.contains("\r\nDevice  : "));
    EXPECT_TRUE(bytes.contains("\r\nCompil. : [GUI DISAPPEAR OPTIM] [BMP RES OPTIM] [BMP TEX OPTIM] [STYLECACHE OFF]\r\n"
                               + QByteArray(86, '-') + "\r\nWARN 2017-03-05 14:07:09.123:"));
    // The hexadecimal field after the time is matched by shape only, at least eight uppercase
    // digits, as its value is not fixed by the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\r\nWARN 2017-03-05 14:07:09\\.123:[0-9A-F]{8,}:msg\r\n$"))
                    .match(QString::fromUtf8(bytes))
                    .hasMatch());
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
}

TEST_F(LogFileTest, NextDayFileHasBomButNoHeader)
{
    auto log = makeLog();
    // The two entries lie one millisecond apart across midnight, so the same log object has to
    // change from KD-20170305.log to KD-20170306.log between two calls.
    clock = QDateTime(QDate(2017, 3, 5), QTime(23, 59, 59, 999));
    log->LogAdd(LOG_INFO, QStringLiteral("before"));
    clock = QDateTime(QDate(2017, 3, 6), QTime(0, 0, 0, 0));
    log->LogAdd(LOG_INFO, QStringLiteral("after"));
    const QByteArray second = readAll(logPath(QStringLiteral("KD-20170306.log")));
    EXPECT_TRUE(second.startsWith("\xEF\xBB\xBFINFO 2017-03-06 00:00:00.000:")) << second.toStdString();
    EXPECT_TRUE(second.endsWith(":after\r\n"));
    EXPECT_TRUE(readAll(logPath(QStringLiteral("KD-20170305.log"))).endsWith(":before\r\n"));
}

TEST_F(LogFileTest, RawLinesAndExceptionForms)
{
    auto log = makeLog();
    // The $$ prefix makes the log write the rest of the text as it stands, without level or time;
    // the two spaces after the prefix are kept.
    log->LogAdd(LOG_INFO, QStringLiteral("$$  <raw line>"));
    ESystem inner(QStringLiteral("disk full"));
    EOrder outer(QStringLiteral("save failed"));
    outer.SetInnerException(std::make_exception_ptr(inner));
    // With an empty message the exception text follows the entry prefix on the same line; with a
    // message, as in the next call, it starts on a line of its own.
    log->LogAdd(LOG_ERROR, QString(), &outer);
    log->LogAdd(LOG_ERROR, QStringLiteral("saving"), &outer);
    const QString text = QString::fromUtf8(readAll(logPath(QStringLiteral("KD-20170305.log"))));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  <raw line>\r\n")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(":[0-9A-F]{8,}:\\[EOrder\\]save failed\r\n\\[ESystem\\]disk full\r\n"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(":saving\r\n[EOrder]save failed\r\n[ESystem]disk full\r\n")));
}

TEST(LogFileText, ExceptionToStringPerDestination)
{
    EDetailed outer(QStringLiteral("card removed"), QStringLiteral("details text"));
    outer.SetInnerException(std::make_exception_ptr(std::runtime_error("io")));
    const QString msg = outer.Message();
    // The three destinations differ in what they keep: the file log has class names, details and
    // the chain, the event log leaves out the details, and the message box shows bare messages,
    // with the inner one only if the last argument is true.
    EXPECT_EQ(TLogFile::exceptionToString(outer, TKDLogDest::FileLog, false),
              QStringLiteral("[EDetailed]") + msg + QStringLiteral("\r\ndetails text\r\n[std::runtime_error]io"));
    EXPECT_EQ(TLogFile::exceptionToString(outer, TKDLogDest::EventLog, false),
              QStringLiteral("[EDetailed]") + msg + QStringLiteral("\r\n[std::runtime_error]io"));
    EXPECT_EQ(TLogFile::exceptionToString(outer, TKDLogDest::MsgBox, false), msg);
    EXPECT_EQ(TLogFile::exceptionToString(outer, TKDLogDest::MsgBox, true), msg + QStringLiteral("\r\nio"));
    EXPECT_EQ(TLogFile::logLevelToString(15), QStringLiteral("??"));
}

TEST_F(LogFileTest, ThresholdRule)
{
    struct Case {
        bool debug;
        TLogLevel level;
        bool debugWritten;
    };
    // INFO passes in all three cases. DEBUG is held back by level 40, but the debug flag lets it
    // through at the same level, and level 0 admits it without the flag.
    for (const Case& c : {Case{true, 40, true}, Case{false, 40, false}, Case{false, 0, true}}) {
        QTemporaryDir d;
        TLogFile log(d.path(), c.level, 0, QString(), c.debug);
        log.LogAdd(LOG_DEBUG, QStringLiteral("dbg"));
        log.LogAdd(LOG_INFO, QStringLiteral("inf"));
        // This log has no test clock, so its file is found by listing the folder instead of by a
        // fixed name.
        const QStringList files = QDir(d.path()).entryList({QStringLiteral("*.log")});
        ASSERT_EQ(files.size(), 1);
        const QStringList lines = entryLines(d.filePath(files[0]));
        EXPECT_EQ(lines.size(), c.debugWritten ? 2 : 1) << int(c.level) << c.debug;
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral(":inf")));
    }
}

TEST_F(LogFileTest, RetentionKeepsCountAndSparesForeignFiles)
{
    // Five old days and the new one make six; a count of 3 keeps the 4th, 5th and 6th of March.
    for (int day = 1; day <= 5; ++day)
        touch(logPath(QStringLiteral("KD-2017030%1.log").arg(day)));
    // A dump carries the date of its day in its name and goes with the old logs. KD-notes.log has
    // the prefix but no date, so it stays, like other.log.
    touch(logPath(QStringLiteral("KD-20170302-dump.log")));
    touch(logPath(QStringLiteral("other.log")));
    touch(logPath(QStringLiteral("KD-notes.log")));
    clock = QDateTime(QDate(2017, 3, 6), QTime(8, 0));
    auto log = makeLog(LOG_DEBUG, 3);
    log->LogAdd(LOG_INFO, QStringLiteral("new day"));
    QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("KD-20170304.log"), QStringLiteral("KD-20170305.log"),
                                 QStringLiteral("KD-20170306.log"), QStringLiteral("KD-notes.log"),
                                 QStringLiteral("other.log")}));
}

TEST_F(LogFileTest, RetentionOneDeletesOldLogsAndZeroDeletesNothing)
{
    touch(logPath(QStringLiteral("KD-20170301.log")));
    touch(logPath(QStringLiteral("other.log")));
    {
        auto log = makeLog(LOG_DEBUG, 0);
        log->LogAdd(LOG_INFO, QStringLiteral("x"));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.log")}).size(), 3);
    }
    // Without this the second log would find the file of the day in place; now it has to create
    // it, and a count of 1 leaves that file as the only dated one.
    QFile::remove(logPath(QStringLiteral("KD-20170305.log")));
    auto log = makeLog(LOG_DEBUG, 1);
    log->LogAdd(LOG_INFO, QStringLiteral("x"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("KD-20170305.log"), QStringLiteral("other.log")}));
}

TEST_F(LogFileTest, NoneFolderWritesNothing)
{
    // The folder name "none" switches the file log off: the file name is empty and no folder of
    // that name appears in the working directory.
    TLogFile log(QStringLiteral("none"), LOG_DEBUG, 3, QString(), false);
    log.LogAdd(LOG_FATAL, QStringLiteral("x"));
    EXPECT_TRUE(log.logFileName(kDay1).isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("none")));
}

TEST_F(LogFileTest, PauseNestsAndDropsEntriesFromEveryThread)
{
    auto log = makeLog();
    log->logLock();
    log->logLock();
    // Joined at once, so the entry from the other thread surely falls inside the pause.
    std::thread([&] { log->LogAdd(LOG_FATAL, QStringLiteral("dropped")); }).join();
    log->logUnlock();
    log->LogAdd(LOG_FATAL, QStringLiteral("still dropped"));
    EXPECT_TRUE(log->logLocked());
    log->logUnlock();
    EXPECT_FALSE(log->logLocked());
    log->LogAdd(LOG_INFO, QStringLiteral("written"));
    // An unlock too many leaves the log unlocked and reports itself as an ERROR entry.
    log->logUnlock(); // without a pause
    EXPECT_FALSE(log->logLocked());
    const QStringList lines = entryLines(logPath(QStringLiteral("KD-20170305.log")));
    // Only the outermost lock and unlock write an entry, the nested pair none; with the written
    // entry and the error that makes four.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(":TLogFile.logLock: logs locked")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(":TLogFile.logUnlock: logs unlocked")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(":written")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("ERROR ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(":TLogFile.logUnlock: unexpected call")));
}

TEST_F(LogFileTest, EightThreadsWriteWholeLinesWithoutLoss)
{
    auto log = makeLog();
    constexpr int kThreads = 8;
    constexpr int kEntries = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop variable changes while the
        // threads run.
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kEntries; ++i)
                log->LogAdd(LOG_INFO, QStringLiteral("thread %1 entry %2 ").arg(t).arg(i) + QString(40, QLatin1Char('x')));
        });
    }
    for (auto& th : threads)
        th.join();
    const QStringList lines = entryLines(logPath(QStringLiteral("KD-20170305.log")));
    // 8 threads with 500 entries each give 4000 lines; a lost or torn entry breaks this count or
    // the pattern below.
    ASSERT_EQ(lines.size(), kThreads * kEntries);
    const QRegularExpression whole(
        QStringLiteral("^INFO 2017-03-05 14:07:09\\.123:[0-9A-F]{8,}:thread (\\d) entry (\\d+) x{40}$"));
    std::vector<int> next(kThreads, 0);
    for (const QString& line : lines) {
        auto m = whole.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int t = m.captured(1).toInt();
        // Threads may interleave freely, so each has its own counter, starting at 0.
        EXPECT_EQ(m.captured(2).toInt(), next[t]++); // each thread's entries in its own order
    }
}

TEST_F(LogFileTest, DumpCopiesStreamAndRestoresPosition)
{
    auto log = makeLog(LOG_INFO);
    QByteArray data("<dump/>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The dump must hold all 7 bytes although reading would go on from position 3, and the stream
    // must stand at 3 again afterwards.
    buffer.seek(3);
    log->DumpInFile(LOG_ERROR, buffer, QStringLiteral("xml"));
    EXPECT_EQ(buffer.pos(), 3);
    EXPECT_EQ(readAll(logPath(QStringLiteral("KD-20170305-xml.log"))), data);
    log->DumpInFile(LOG_DEBUG, buffer, QStringLiteral("below"));
    EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("KD-20170305-below.log"))));
}

TEST(GlobalLog, FreeFunctionsFollowTheGlobalInstance)
{
    QTemporaryDir dir;
    // These checks need a process without an open global log: the level then reads as LOG_INFO,
    // entries go nowhere, and pausing throws while ending a pause does not.
    EXPECT_FALSE(debugTraceEnabled());
    EXPECT_EQ(TLogFile::GlobalLogLevel(), LOG_INFO);
    EXPECT_THROW(logTraceLock(), EappBase);
    logTraceUnlock(); // nothing without a log
    infoTrace(QStringLiteral("nowhere"));
    {
        GlobalLogScope scope(dir.path(), 30);
        EXPECT_THROW(TLogFile::GlobalOpen(dir.path(), 30, 0, QString(), false), EappBase);
        EXPECT_FALSE(debugTraceEnabled());
        debugTrace(QStringLiteral("hidden %s"), {"x"});
        // Two placeholders get one argument; the entry is still written, with the unformatted text
        // and the error in brackets.
        infoTrace(QStringLiteral("Page %d / %d"), {2});   // a mismatch writes the error text
        warnTrace(QStringLiteral("%0:s (%1:d images)"), {"x", 4});
        TLogFile::GlobalChangeLevel(40, true);
        EXPECT_TRUE(debugTraceEnabled());
        debugTrace(QStringLiteral("shown"));
    }
    EXPECT_FALSE(debugTraceEnabled());
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("KD-*.log")});
    ASSERT_EQ(files.size(), 1);
    const QStringList lines = entryLines(dir.filePath(files[0]));
    // The entry made before the scope and the hidden debug entry are missing, which leaves the
    // info, the warning and the debug entry after the level change.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(":Page %d / %d [format error: No argument for format '%d']")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(":x (4 images)")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("DEBUG ")));
}
