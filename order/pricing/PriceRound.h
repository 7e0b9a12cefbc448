#pragma once
// Rounding of amounts to the shop currency's decimals. Every price the
// program shows or adds up goes through these, so that the cart, the product
// steps and the order's own totals agree. They work on the raw fixed-point
// integer of Currency, never through floating point.

#include "foundation/core/Currency.h"

#include <QString>
#include <QtGlobal>

class TProductPrice;

// How a remainder below the last kept decimal is treated.
enum class TQdrRoundMode : quint8 {
    Nearest = 0,  // halves away from zero
    AwayFromZero = 1, // any non-zero remainder moves one step away from zero
    TowardZero = 2 // truncates (any other mode byte does the same)
};

// value rounded to decimals places (4 or more: unchanged; negative counts as 0).
Currency qdrRoundCurrency(Currency value, int decimals, quint8 mode);
inline Currency qdrRoundCurrency(Currency value, int decimals, TQdrRoundMode mode)
{
    return qdrRoundCurrency(value, decimals, quint8(mode));
}

// The decimals a shop currency record asks for: its own when positive, 2 when
// it says 0, none when it is negative.
int shopCurrencyDecimals(int currencyDecimals);

// The tax rounding mode of the shop's tax mode letters: "U" truncates (and
// wins over "O"), "O" rounds to nearest, otherwise away from zero.
TQdrRoundMode taxRoundMode(const QString& photTaxMode);

// A price: to the shop decimals, to nearest.
Currency priceRound(Currency amount, int shopDecimals);
// A price in place: a price in packs to whole packs, any other as above.
void priceRound(TProductPrice& price, int shopDecimals);
// A tax amount: to the shop decimals in the shop's tax mode.
Currency priceTaxRound(Currency amount, int shopDecimals, const QString& photTaxMode);
