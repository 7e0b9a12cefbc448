/*
 * Writes trace entries to one text file a day, mostly through a single global instance.
 * GlobalLogAdd tests an atomic gate, takes a shared reference and calls LogAdd, which builds the
 * line and hands it to logFileAppend; that one writes the header once, prunes old files when a new
 * day's file is due, and appends. gGlobalMutex guards the global reference and level changes,
 * while the recursive fFileSync guards writing and the lock count. A failure inside LogAdd goes to
 * the console and does not reach the code that was logging.
 */
#include "foundation/trace/LogFile.h"

#include "foundation/tools/AppTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kGateClosed = 256; // above every one-byte level
const QString kCrLf = QStringLiteral("\r\n");

std::mutex gGlobalMutex;                // guards gGlobal only, never held while writing
std::shared_ptr<TLogFile> gGlobal;      // a writer keeps its copy alive during its entry

// Returns a copy, so GlobalClose can give up its own reference while another thread is still using
// the object.
std::shared_ptr<TLogFile> globalLog()
{
    std::lock_guard<std::mutex> lock(gGlobalMutex);
    return gGlobal;
}

// A failure of the log itself: it cannot be logged, so it goes to the console.
void consoleLog(const QString& text) noexcept
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Formatted once per thread and then reused: id 4660 is 1234 in hexadecimal and gives "00001234".
QString threadIdHex()
{
    // The kernel's thread id: the one debuggers and system tools show.
    thread_local const QString id =
        QString::number(quint64(::syscall(SYS_gettid)), 16).toUpper().rightJustified(8, QLatin1Char('0'));
    return id;
}

QString dashes()
{
    return QString(86, QLatin1Char('-'));
}

// The class name and message of one link of an exception chain, and the next link.
void appendInner(QString& text, std::exception_ptr inner, TKDLogDest logDest)
{
    // Deep chains are cut: a loop in a chain must not hang the log.
    for (int depth = 0; inner && depth < 32; ++depth) {
        // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach the
        // object behind it.
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception& e) {
            text += kCrLf;
            // Class names are for logs, so text meant for a message box leaves them out.
            if (logDest != TKDLogDest::MsgBox)
                text += QLatin1Char('[') + exceptionClassName(e) + QLatin1Char(']');
            text += exceptionMessage(e);
            auto app = dynamic_cast<const EappBase*>(&e);
            if (app && !app->MessageDetails().isEmpty())
                text += kCrLf + app->MessageDetails();
            // Only EappBase carries a further link; any other type ends the chain. The handler
            // keeps the caught exception alive, so overwriting inner here does not destroy e.
            inner = app ? app->InnerException() : std::exception_ptr();
        } catch (...) {
            text += kCrLf;
            if (logDest != TKDLogDest::MsgBox)
                text += QStringLiteral("[unknown]");
            inner = std::exception_ptr();
        }
    }
}

} // namespace

// Copy of the global instance's threshold that can be read without a mutex. While it is closed its
// value lies above the levels, so nothing passes.
std::atomic<int> TLogFile::gGate{kGateClosed};

TLogFile::TLogFile(const QString& path, TLogLevel level, int count, const QString& appInfo, bool debugMode)
    : fLogFilePath(path), fLogLevel(level), fLogFileCount(count), fAppInfo(appInfo), fDebugMode(debugMode)
{
    // Replaces the raw level stored by the initialiser with the threshold that really applies.
    applyLevel(level, debugMode);
}

TLogFile::~TLogFile() = default;

// --- global instance -------------------------------------------------------

void TLogFile::GlobalOpen(const QString& path, TLogLevel level, int count, const QString& appInfo,
                          bool debugMode)
{
    std::lock_guard<std::mutex> lock(gGlobalMutex);
    if (gGlobal)
        throw EappBase(QStringLiteral("TLogFile.GlobalOpen: already opened"));
    auto log = std::make_shared<TLogFile>(path, level, count, appInfo, debugMode);
    // Set only after the constructor has run its applyLevel, which is why the gate is stored
    // explicitly below.
    log->fIsGlobal = true;
    gGlobal = log;
    gGate.store(log->LogLevel(), std::memory_order_relaxed);
}

void TLogFile::GlobalClose()
{
    // Declared outside the locked block: if this is the last reference, the object is destroyed
    // after gGlobalMutex has been released.
    std::shared_ptr<TLogFile> closing;
    {
        std::lock_guard<std::mutex> lock(gGlobalMutex);
        gGate.store(kGateClosed, std::memory_order_relaxed);
        closing.swap(gGlobal);
        // A thread still holding the log could call ChangeLevel later; with the flag cleared that
        // no longer reopens the gate.
        if (closing)
            closing->fIsGlobal = false;
    }
    // Freed here, or by the last thread still writing its entry.
}

void TLogFile::GlobalChangeLevel(TLogLevel level, bool debugMode)
{
    // globalLog has released gGlobalMutex by the time ChangeLevel locks it. Holding it across the
    // call would block, as the mutex is not recursive.
    if (auto log = globalLog())
        log->ChangeLevel(level, debugMode);
}

void TLogFile::GlobalLogAdd(TLogLevel level, const QString& msg, const std::exception* E) noexcept
{
    // Tested before gGlobalMutex is touched, so a refused entry costs no lock here.
    if (!GlobalLogPasses(level))
        return;
    try {
        if (auto log = globalLog())
            log->LogAdd(level, msg, E);
    } catch (...) {
        // An allocation failure while taking the reference: the entry is lost.
    }
}

void TLogFile::GlobalLogAdd(TLogLevel level, const QString& fmt, TFormatArgs args,
                            const std::exception* E) noexcept
{
    if (!GlobalLogPasses(level))
        return;
    try {
        if (auto log = globalLog()) {
            // The instance's own level is tested before formatting, so FormatSafe does not run for
            // an entry that LogAdd would drop.
            if (log->LogLevel() <= level)
                log->LogAdd(level, FormatSafe(fmt, args), E);
        }
    } catch (...) {
    }
}

TLogLevel TLogFile::GlobalLogLevel() noexcept
{
    int gate = gGate.load(std::memory_order_relaxed);
    // The closed value is no real level and must not be cast to one; without an open log the
    // answer is LOG_INFO.
    return gate >= kGateClosed ? LOG_INFO : TLogLevel(gate);
}

void TLogFile::GlobalLogTraceLock()
{
    auto log = globalLog();
    // Locking needs an open log and raises without one, while unlocking without one does nothing.
    if (!log)
        throw EappBase(QStringLiteral("TLogFile.GlobalLogTraceLock: unexpected call"));
    log->logLock();
}

void TLogFile::GlobalLogTraceUnlock()
{
    if (auto log = globalLog())
        log->logUnlock();
}

void TLogFile::GlobalDumpInFile(TLogLevel level, QIODevice& stream, const QString& suffix)
{
    if (auto log = globalLog())
        log->DumpInFile(level, stream, suffix);
}

// --- instance ----------------------------------------------------------------

void TLogFile::applyLevel(TLogLevel level, bool debugMode)
{
    // INFO and above are always written; DEBUG only in debug mode or with a
    // configured level below INFO.
    TLogLevel threshold = debugMode ? LOG_DEBUG : std::min(level, LOG_INFO);
    // The configured level can only lower the threshold below INFO: LOG_ERROR without debug mode
    // still gives LOG_INFO.
    fLogLevel.store(threshold, std::memory_order_relaxed);
    // Other instances keep their threshold to themselves; the gate follows the global one alone.
    if (fIsGlobal)
        gGate.store(threshold, std::memory_order_relaxed);
}

void TLogFile::ChangeLevel(TLogLevel level, bool debugMode)
{
    std::lock_guard<std::mutex> lock(gGlobalMutex); // keeps the gate in step with the global reference
    fDebugMode.store(debugMode, std::memory_order_relaxed);
    applyLevel(level, debugMode);
}

void TLogFile::SetClock(std::function<QDateTime()> clock)
{
    std::lock_guard<std::recursive_mutex> lock(fFileSync);
    // An empty function brings back the system time, as now() falls back to it.
    fClock = std::move(clock);
}

QDateTime TLogFile::now() const
{
    return fClock ? fClock() : QDateTime::currentDateTime();
}

void TLogFile::LogAdd(TLogLevel level, const QString& msg, const std::exception* E) noexcept
{
    if (LogLevel() > level)
        return;
    try {
        // The mutex must be recursive: logFileAppend takes it again, and logLock calls LogAdd
        // while holding it.
        std::lock_guard<std::recursive_mutex> lock(fFileSync);
        // Entries that arrive while the log is locked are dropped, not kept for later.
        if (fLogLock > 0)
            return;
        try {
            // One reading of the clock serves both the stamp and the file name, so an entry made
            // at midnight cannot carry one day and land in the file of another.
            const QDateTime when = now();
            QString line;
            // Marked text is written bare, without level, time and thread, for blocks whose layout
            // matters.
            if (msg.startsWith(QLatin1String("$$"))) {
                line = msg.mid(2);
            } else {
                line = logLevelToString(level) + QLatin1Char(' ')
                       + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char(':')
                       + threadIdHex() + QLatin1Char(':') + msg;
            }
            if (E) {
                // Without a message the exception text follows the prefix on the same line.
                if (!msg.isEmpty())
                    line += kCrLf;
                line += exceptionToString(*E, TKDLogDest::FileLog, fDebugMode.load(std::memory_order_relaxed));
            }
            logFileAppend(line, when);
        } catch (const std::exception& failure) {
            consoleLog(QStringLiteral("LOGERROR: ") + exceptionMessage(failure) + QStringLiteral(".      "));
        }
    } catch (...) {
        // Not even the console could be told; the caller never sees a failure of the log.
    }
}

QString TLogFile::logLevelToString(TLogLevel level)
{
    switch (level) {
    case LOG_DEBUG:
        return QStringLiteral("DEBUG");
    case LOG_INFO:
        return QStringLiteral("INFO");
    case LOG_WARN:
        return QStringLiteral("WARN");
    case LOG_ERROR:
        return QStringLiteral("ERROR");
    case LOG_FATAL:
        return QStringLiteral("FATAL");
    default:
        return QStringLiteral("??");
    }
}

QString TLogFile::logFileName(const QDateTime& when)
{
    // An empty path or "none" switches the file off; logFileAppend takes the empty name as nothing
    // to do.
    if (fLogFilePath.isEmpty() || fLogFilePath == QLatin1String("none"))
        return QString();
    QDir dir(fLogFilePath);
    // The permissions are set only on a folder created here; one that already exists keeps its
    // own.
    if (!dir.exists()) {
        // The logs hold the customer's details and paths: private to the user.
        if (!dir.mkpath(QStringLiteral(".")))
            throw ESystem(QStringLiteral("TLogFile.logFileName failure on path \"") + fLogFilePath
                          + QLatin1Char('"'));
        QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Year, month and day in this order make alphabetical order chronological, which logFileClean
    // relies on.
    return dir.filePath(QStringLiteral("KD-") + when.date().toString(QStringLiteral("yyyyMMdd"))
                        + QStringLiteral(".log"));
}

QString TLogFile::headerBlock() const
{
    QString osInfo = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType()
                     + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
    // The leading empty string becomes a blank line that sets this run apart from an earlier one
    // in the same file.
    QStringList lines{QString(),
                      dashes(),
                      QStringLiteral("App Info: ") + fAppInfo,
                      QStringLiteral("OS Info : ") + osInfo,
                      QStringLiteral("Device  : ") + TAppTools::getDeviceDebugInfo(),
                      QStringLiteral("Compil. : [GUI DISAPPEAR OPTIM] [BMP RES OPTIM] [BMP TEX OPTIM] [STYLECACHE OFF]"),
                      dashes()};
    return lines.join(kCrLf);
}

void TLogFile::logFileAppend(const QString& line, const QDateTime& when)
{
    std::lock_guard<std::recursive_mutex> lock(fFileSync);
    const QString fileName = logFileName(when);
    if (fileName.isEmpty())
        return;
    if (!fStarted) {
        // Set before the nested call, which would otherwise come back here and recurse without
        // end. The header is tried once per instance, so files of later days begin without it.
        fStarted = true;
        consoleLog(QStringLiteral("DEBUG: logfile=") + fileName + QStringLiteral(".      "));
        logFileAppend(headerBlock(), when);
    }
    // A missing file means a new day or a first run, the only times old files are pruned. It has
    // to happen before the file is opened, because opening creates it.
    if (!QFileInfo::exists(fileName))
        logFileClean();

    QFile file(fileName);
    // Opened and closed for each entry, so a change of day needs no handling beyond the new name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw ESystem(QStringLiteral("TLogFile.logFileAppend: cannot open \"") + fileName + QStringLiteral("\": ")
                      + file.errorString());
    QByteArray bytes;
    bytes.reserve(line.size() + 8);
    // The byte order mark belongs at the very start only, so it goes into an empty file and not
    // before later entries.
    if (file.size() == 0)
        bytes += QByteArray("\xEF\xBB\xBF", 3);
    bytes += line.toUtf8();
    bytes += "\r\n";
    // One write of the whole entry: the line cannot be torn by a short buffer.
    if (file.write(bytes) != bytes.size())
        throw ESystem(QStringLiteral("TLogFile.logFileAppend: cannot write \"") + fileName + QStringLiteral("\": ")
                      + file.errorString());
    file.close();
}

bool TLogFile::isOwnLogFileName(const QString& fileName)
{
    // Accepts KD-12345678.log and KD-12345678-name.log but not KD-1234.log. The files written by
    // DumpInFile match too, so they count towards the limit and are pruned as well.
    static const QRegularExpression own(QStringLiteral("^KD-[0-9]{8}(-.*)?\\.log$"));
    return own.match(fileName).hasMatch();
}

void TLogFile::logFileClean()
{
    std::lock_guard<std::recursive_mutex> lock(fFileSync);
    // A count of zero or less keeps the old files without limit.
    if (fLogFileCount <= 0)
        return;
    QDir dir(fLogFilePath);
    if (!dir.exists())
        return;
    // Only the log's own files count and go: the folder is a setting and may
    // hold files of others.
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : names) {
        if (isOwnLogFileName(name))
            files << dir.filePath(name);
    }
    if (files.size() < fLogFileCount)
        return;
    std::sort(files.begin(), files.end()); // ordinal: oldest day first
    // One more than the surplus goes, to make room for the file about to be created: with 10 files
    // and a limit of 7, 10 - 7 + 1 = 4 are deleted, and the new one brings the 6 left to 7.
    const qsizetype toDelete = files.size() - fLogFileCount + 1;
    for (qsizetype i = 0; i < toDelete; ++i) {
        // A failed deletion ends the pruning at that file, and the exception travels up to LogAdd,
        // which reports it on the console.
        if (!QFile::remove(files[i]))
            throw ESystem(QStringLiteral("TLogFile.logFileClean: cannot delete \"") + files[i] + QLatin1Char('"'));
    }
}

void TLogFile::DumpInFile(TLogLevel level, QIODevice& stream, const QString& suffix) noexcept
{
    if (LogLevel() > level || fLogFilePath.isEmpty() || fLogFilePath == QLatin1String("none"))
        return;
    try {
        QDir dir(fLogFilePath);
        if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
            throw ESystem(QStringLiteral("TLogFile.DumpInFile failure on path \"") + fLogFilePath + QLatin1Char('"'));
        // The suffix becomes part of a file name: keep it one plain name.
        QString cleanSuffix = suffix;
        // Either kind of slash would otherwise make the suffix a path leading out of the log
        // folder.
        cleanSuffix.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        const QString fileName = dir.filePath(QStringLiteral("KD-")
                                              + now().date().toString(QStringLiteral("yyyyMMdd"))
                                              + QLatin1Char('-') + cleanSuffix + QStringLiteral(".log"));
        // The caller's read position is remembered and put back after the copy, also when creating
        // or writing the file fails.
        const qint64 oldPos = stream.pos();
        // The dump holds the whole stream, so a device that cannot go back to its start is
        // refused.
        if (!stream.seek(0))
            throw ESystem(QStringLiteral("TLogFile.DumpInFile: the stream cannot be read from its start"));
        QFile file(fileName);
        // A second dump with the same suffix on the same day replaces the first one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            stream.seek(oldPos);
            throw ESystem(QStringLiteral("TLogFile.DumpInFile: cannot create \"") + fileName + QStringLiteral("\": ")
                          + file.errorString());
        }
        bool ok = true;
        // Copies in pieces of 64 KB, so a large stream is not held in memory as a whole.
        while (ok && !stream.atEnd()) {
            QByteArray chunk = stream.read(65536);
            // A read error can give nothing while atEnd stays false; without this exit the loop
            // would not end.
            if (chunk.isEmpty())
                break;
            ok = file.write(chunk) == chunk.size();
        }
        file.close();
        stream.seek(oldPos);
        if (!ok)
            throw ESystem(QStringLiteral("TLogFile.DumpInFile: cannot write \"") + fileName + QLatin1Char('"'));
    } catch (const std::exception& e) {
        // The failure becomes an ordinary entry with its exception, and the caller is not told.
        LogAdd(LOG_FATAL, QStringLiteral("TLogFile.DumpInFile"), &e);
    } catch (...) {
    }
}

void TLogFile::logLock()
{
    std::lock_guard<std::recursive_mutex> lock(fFileSync);
    // Written before the count goes up, since LogAdd drops entries once it is above zero. Locks
    // nest: only the first is announced, and two locks need two unlocks.
    if (fLogLock == 0)
        LogAdd(LOG_DEBUG, QStringLiteral("TLogFile.logLock: logs locked"));
    ++fLogLock;
}

void TLogFile::logUnlock()
{
    // The outcome is noted under the mutex and logged after its release. The count does not go
    // below zero; an unlock without a lock only leaves an error entry.
    bool reachedZero = false;
    bool unexpected = false;
    {
        std::lock_guard<std::recursive_mutex> lock(fFileSync);
        if (fLogLock <= 0) {
            unexpected = true;
        } else {
            --fLogLock;
            reachedZero = fLogLock == 0;
        }
    }
    // At zero LogAdd accepts entries again, so this message can be written; an inner unlock stays
    // silent.
    if (reachedZero)
        LogAdd(LOG_DEBUG, QStringLiteral("TLogFile.logUnlock: logs unlocked"));
    if (unexpected)
        LogAdd(LOG_ERROR, QStringLiteral("TLogFile.logUnlock: unexpected call"));
}

bool TLogFile::logLocked() const
{
    std::lock_guard<std::recursive_mutex> lock(fFileSync);
    return fLogLock > 0;
}

QString TLogFile::exceptionToString(const std::exception& ex, TKDLogDest logDest, bool bForDebug)
{
    QString text = exceptionMessage(ex);
    auto app = dynamic_cast<const EappBase*>(&ex);
    if (logDest != TKDLogDest::MsgBox)
        text.prepend(QLatin1Char('[') + exceptionClassName(ex) + QLatin1Char(']'));
    // The details go to the log file only, on a line of their own below the message.
    if (logDest == TKDLogDest::FileLog && app && !app->MessageDetails().isEmpty())
        text += kCrLf + app->MessageDetails();
    // A message box shows the inner exceptions only when bForDebug is set. In the log file an
    // outer and an inner exception give "[Outer]message", any details, then "[Inner]message" on a
    // new line.
    if (app && (logDest != TKDLogDest::MsgBox || bForDebug))
        appendInner(text, app->InnerException(), logDest);
    // C++ exceptions carry no stack trace: nothing is appended for it.
    return text;
}
