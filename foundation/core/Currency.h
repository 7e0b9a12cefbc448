#pragma once
// The program's one money type: a 64-bit signed fixed-point amount with four
// decimals (1.25 is held as 12500). Sums, differences and integer products are
// exact and raise ECurrencyError instead of overflowing; a conversion from a
// floating-point value rounds to the nearest 1/10000, halves to even.
//
// Rounding an amount to the shop's decimals is not done here: it belongs to
// the price rules (qdrRoundCurrency, priceTaxRound), which work on this type.
// Registered with the meta-type system so that stored properties can hold it.

#include "foundation/core/AppException.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// An amount out of range or a text that is not an amount.
QUINDRA_DECLARE_EXCEPTION(ECurrencyError, EappBase)

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    // From the amount in ten-thousandths.
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.fValue = raw;
        return c;
    }
    // From whole units; raises ECurrencyError out of range.
    static Currency fromInt(qint64 units);
    // From a floating-point amount: nearest 1/10000, halves to even; raises
    // ECurrencyError for NaN, infinity or out of range.
    static Currency fromDouble(double amount);
    // Plain decimal text ("12.3456", "-0.5", "3") exactly, more than four
    // decimals rounding halves to even; exponent forms ("1E5") through a
    // double. Answers false for anything else.
    static bool tryFromString(const QString& text, Currency& out);
    // Same, raising ECurrencyError for a text that is no amount.
    static Currency fromString(const QString& text);

    constexpr qint64 raw() const { return fValue; }
    double toDouble() const { return double(fValue) / double(Scale); }
    // Shortest exact decimal text: "." as separator, no trailing zeros, no
    // decimals for a whole amount ("12.3456", "-0.5", "3"). This is also the
    // stored form.
    QString toString() const;
    // The same text as ASCII at out (room for kMaxChars bytes); answers its end.
    static constexpr int kMaxChars = 24;
    char* toChars(char* out) const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(qint64 factor) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    Currency& operator*=(qint64 factor) { return *this = *this * factor; }
    friend Currency operator*(qint64 factor, Currency c) { return c * factor; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.fValue == b.fValue; }
    friend constexpr bool operator!=(Currency a, Currency b) { return a.fValue != b.fValue; }
    friend constexpr bool operator<(Currency a, Currency b) { return a.fValue < b.fValue; }
    friend constexpr bool operator<=(Currency a, Currency b) { return a.fValue <= b.fValue; }
    friend constexpr bool operator>(Currency a, Currency b) { return a.fValue > b.fValue; }
    friend constexpr bool operator>=(Currency a, Currency b) { return a.fValue >= b.fValue; }

private:
    qint64 fValue = 0;
};

Q_DECLARE_METATYPE(Currency)
