#pragma once
// The pace of a code entry that guards staff functions (the kiosk code of
// the support popup, the authorization code of direct printing): after each
// wrong code the entry stays closed for a delay that doubles (1 s, 2 s, 4 s
// ... at most 60 s by default), so codes cannot be tried in a row. The right
// code resets the count. Nothing here waits: the popup closes its entry for
// RemainingMs() and opens it again from a timer, so the screen never freezes.
//
// One object lives as long as the window, not the popup, so that closing and
// opening the popup again does not start the count over. The clock is
// monotonic; tests give their own clock or a short first delay.

#include <QString>

#include <functional>

class TCodeAttempts {
public:
    // Milliseconds from any fixed start, never going back.
    using TClock = std::function<qint64()>;

    static constexpr qint64 DefaultFirstDelayMs = 1000;
    static constexpr qint64 DefaultMaxDelayMs = 60000;

    explicit TCodeAttempts(qint64 firstDelayMs = DefaultFirstDelayMs, qint64 maxDelayMs = DefaultMaxDelayMs,
                           TClock clock = {});

    // Whether an entry must wait now; a waiting entry is not even compared.
    bool Locked() const { return RemainingMs() > 0; }
    qint64 RemainingMs() const;
    int Failures() const { return fFailures; }

    // Counts a wrong code; answers the delay before the next try.
    qint64 Failed();
    // The right code: the count starts again.
    void Succeeded();
    // The delay after the given number of wrong codes in a row.
    qint64 DelayAfter(int failures) const;

    // Compares an entry with the expected code in a time that does not tell
    // how much of it was right; an empty expected code never matches.
    static bool CodeMatches(const QString& entered, const QString& expected);

private:
    qint64 now() const;

    qint64 fFirstDelayMs;
    qint64 fMaxDelayMs;
    TClock fClock;
    int fFailures = 0;
    qint64 fLockedUntil = 0;
};
