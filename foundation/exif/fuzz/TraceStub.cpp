// The fuzzer writes no log: every refused input would otherwise append to a
// log file. These stand in for the trace functions in the fuzz build only.

#include "foundation/trace/Trace.h"

void debugTrace(const QString&, const std::exception*) noexcept {}
void debugTrace(const QString&, TFormatArgs, const std::exception*) noexcept {}
void infoTrace(const QString&, const std::exception*) noexcept {}
void infoTrace(const QString&, TFormatArgs, const std::exception*) noexcept {}
void warnTrace(const QString&, const std::exception*) noexcept {}
void warnTrace(const QString&, TFormatArgs, const std::exception*) noexcept {}
void errorTrace(const QString&, const std::exception*) noexcept {}
void errorTrace(const QString&, TFormatArgs, const std::exception*) noexcept {}
void fatalTrace(const QString&, const std::exception*) noexcept {}
void fatalTrace(const QString&, TFormatArgs, const std::exception*) noexcept {}
bool debugTraceEnabled() noexcept { return false; }
void logTraceLock() {}
void logTraceUnlock() {}
