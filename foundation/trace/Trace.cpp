/*
 * Turns a trace call into a write to the global log. One macro stamps out two overloads per level,
 * plain text and format plus arguments. Both pass the gate test before handing over to TLogFile,
 * which does the formatting, the locking and the file work.
 */
#include "foundation/trace/Trace.h"

#include "foundation/trace/LogFile.h"

// Each function tests the threshold before anything else, so that a dropped
// entry costs one comparison and formats nothing.

#define QUINDRA_TRACE_FUNCTIONS(name, level)                                              \
    void name(const QString& msg, const std::exception* e) noexcept                        \
    {                                                                                      \
        if (TLogFile::GlobalLogPasses(level))                                              \
            TLogFile::GlobalLogAdd(level, msg, e);                                         \
    }                                                                                      \
    void name(const QString& fmt, TFormatArgs args, const std::exception* e) noexcept      \
    {                                                                                      \
        if (TLogFile::GlobalLogPasses(level))                                              \
            TLogFile::GlobalLogAdd(level, fmt, args, e);                                   \
    }

// With a threshold of 20, infoTrace stops at 10 >= 20, while warnTrace goes on at 20 >= 20.
QUINDRA_TRACE_FUNCTIONS(debugTrace, LOG_DEBUG)
QUINDRA_TRACE_FUNCTIONS(infoTrace, LOG_INFO)
QUINDRA_TRACE_FUNCTIONS(warnTrace, LOG_WARN)
QUINDRA_TRACE_FUNCTIONS(errorTrace, LOG_ERROR)
QUINDRA_TRACE_FUNCTIONS(fatalTrace, LOG_FATAL)

#undef QUINDRA_TRACE_FUNCTIONS

bool debugTraceEnabled() noexcept
{
    // Equality is enough because LOG_DEBUG is 0, the lowest TLogLevel. With no log open the level
    // reads as LOG_INFO, so this is false.
    return TLogFile::GlobalLogLevel() == LOG_DEBUG;
}

void logTraceLock()
{
    TLogFile::GlobalLogTraceLock();
}

void logTraceUnlock()
{
    TLogFile::GlobalLogTraceUnlock();
}
