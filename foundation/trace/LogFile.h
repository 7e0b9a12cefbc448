#pragma once
// The daily trace file. One process-wide instance is opened at start-up with
// the settings' folder, level, file count and debug switch and closed at the
// end; the free functions of Trace.h write through it.
//
// Threads: any thread may write. One recursive mutex per instance is held
// from the pause test to the end of the file write, so an entry's time stamp,
// its file, the header, the retention and the append happen as one step. The
// threshold test and the formatting happen outside it.

#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

class QIODevice;

class TLogFile {
public:
    TLogFile(const QString& path, TLogLevel level, int count, const QString& appInfo, bool debugMode);
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // The global instance.
    static void GlobalOpen(const QString& path, TLogLevel level, int count, const QString& appInfo,
                           bool debugMode);
    static void GlobalClose();
    static void GlobalChangeLevel(TLogLevel level, bool debugMode);
    static void GlobalLogAdd(TLogLevel level, const QString& msg, const std::exception* E = nullptr) noexcept;
    // Formats nothing when the entry is below the threshold; a format mismatch
    // writes the formatter's error text instead of raising.
    static void GlobalLogAdd(TLogLevel level, const QString& fmt, TFormatArgs args,
                             const std::exception* E = nullptr) noexcept;
    // The global threshold, or LOG_INFO when no log is open.
    static TLogLevel GlobalLogLevel() noexcept;
    // True when an entry of this level would be written (one comparison).
    static bool GlobalLogPasses(TLogLevel level) noexcept
    {
        return int(level) >= gGate.load(std::memory_order_relaxed);
    }
    static void GlobalLogTraceLock();
    static void GlobalLogTraceUnlock();
    static void GlobalDumpInFile(TLogLevel level, QIODevice& stream, const QString& suffix);

    void ChangeLevel(TLogLevel level, bool debugMode);
    void LogAdd(TLogLevel level, const QString& msg, const std::exception* E = nullptr) noexcept;
    // Copies the whole stream into "KD-yyyymmdd-<suffix>.log"; never raises.
    void DumpInFile(TLogLevel level, QIODevice& stream, const QString& suffix) noexcept;
    void logLock();
    void logUnlock();
    bool logLocked() const;

    TLogLevel LogLevel() const { return fLogLevel.load(std::memory_order_relaxed); }
    QString LogFilePath() const { return fLogFilePath; }

    static QString exceptionToString(const std::exception& ex, TKDLogDest logDest, bool bForDebug);
    static QString logLevelToString(TLogLevel level);
    // True for the names this log writes: "KD-" + 8 digits + optional "-suffix" + ".log".
    static bool isOwnLogFileName(const QString& fileName);

    QString logFileName(const QDateTime& when);
    void logFileAppend(const QString& line, const QDateTime& when);
    void logFileClean();

    // The clock of the time stamps and file names; tests put a fixed one in.
    void SetClock(std::function<QDateTime()> clock);

private:
    void applyLevel(TLogLevel level, bool debugMode);
    QString headerBlock() const;
    QDateTime now() const;

    // Write gate of the global instance: its threshold, or above every level
    // when none is open, so that a dropped entry costs one comparison.
    static std::atomic<int> gGate;

    QString fLogFilePath;
    std::atomic<TLogLevel> fLogLevel;
    int fLogFileCount;
    QString fAppInfo;
    bool fStarted = false;
    std::atomic<bool> fDebugMode;
    mutable std::recursive_mutex fFileSync;
    int fLogLock = 0;
    bool fIsGlobal = false;
    std::function<QDateTime()> fClock;
};
