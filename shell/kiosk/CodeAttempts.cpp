/*
 * Turns a run of wrong codes into a lock time on the clock: Failed() raises the count and the lock
 * together, Succeeded() clears both, and RemainingMs() compares the lock with the clock at each
 * call.
 */
#include "shell/kiosk/CodeAttempts.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>

TCodeAttempts::TCodeAttempts(qint64 firstDelayMs, qint64 maxDelayMs, TClock clock)
    : fFirstDelayMs(std::max<qint64>(1, firstDelayMs)),
      fMaxDelayMs(std::max(fFirstDelayMs, maxDelayMs)),
      fClock(std::move(clock))
{
}

qint64 TCodeAttempts::now() const
{
    if (fClock)
        return fClock();
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

qint64 TCodeAttempts::RemainingMs() const
{
    return std::max<qint64>(0, fLockedUntil - now());
}

qint64 TCodeAttempts::DelayAfter(int failures) const
{
    if (failures <= 0)
        return 0;
    // With 1000 and 60000, six failures give 32000; the seventh reaches 64000, which is cut to
    // 60000.
    qint64 delay = fFirstDelayMs;
    for (int i = 1; i < failures && delay < fMaxDelayMs; ++i)
        delay *= 2;
    return std::min(delay, fMaxDelayMs);
}

qint64 TCodeAttempts::Failed()
{
    if (fFailures < 1000)
        ++fFailures;
    const qint64 delay = DelayAfter(fFailures);
    fLockedUntil = now() + delay;
    return delay;
}

void TCodeAttempts::Succeeded()
{
    fFailures = 0;
    fLockedUntil = 0;
}

bool TCodeAttempts::CodeMatches(const QString& entered, const QString& expected)
{
    const QByteArray a = entered.toUtf8();
    const QByteArray b = expected.toUtf8();
    // A different length alone refuses the entry; the loop runs over the whole expected code
    // either way.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    return !b.isEmpty() && diff == 0;
}
