#pragma once
// The trace functions that every subsystem calls. Any thread may call them;
// they never throw. Entries below the threshold cost one comparison and the
// format variants format nothing for them.

#include "foundation/format/Format.h"

#include <QString>
#include <cstdint>
#include <exception>

using TLogLevel = std::uint8_t;
constexpr TLogLevel LOG_DEBUG = 0;
constexpr TLogLevel LOG_INFO = 10;
constexpr TLogLevel LOG_WARN = 20;
constexpr TLogLevel LOG_ERROR = 30;
constexpr TLogLevel LOG_FATAL = 40;

// How much of an exception is put into text.
enum class TKDLogDest { MsgBox, EventLog, FileLog };

void debugTrace(const QString& msg, const std::exception* e = nullptr) noexcept;
void debugTrace(const QString& fmt, TFormatArgs args, const std::exception* e = nullptr) noexcept;
void infoTrace(const QString& msg, const std::exception* e = nullptr) noexcept;
void infoTrace(const QString& fmt, TFormatArgs args, const std::exception* e = nullptr) noexcept;
void warnTrace(const QString& msg, const std::exception* e = nullptr) noexcept;
void warnTrace(const QString& fmt, TFormatArgs args, const std::exception* e = nullptr) noexcept;
void errorTrace(const QString& msg, const std::exception* e = nullptr) noexcept;
void errorTrace(const QString& fmt, TFormatArgs args, const std::exception* e = nullptr) noexcept;
void fatalTrace(const QString& msg, const std::exception* e = nullptr) noexcept;
void fatalTrace(const QString& fmt, TFormatArgs args, const std::exception* e = nullptr) noexcept;

// True when DEBUG entries are written; test it before building debug-only text.
bool debugTraceEnabled() noexcept;
// Pause and resume the log (nested); the support popup pauses it while packing.
void logTraceLock();
void logTraceUnlock();
