#pragma once
// How a price is written for the customer: in the shop currency's decimals,
// with the decimal point of the current locale and no thousands separator,
// with the currency symbol before or after the number, or as a count of
// packs. Written from the fixed-point integer, never through floating point.

#include "foundation/core/Currency.h"

#include <QString>

class Monnaie2;
class TProductPrice;

// The number alone: rounded to decimals (halves away from zero) when fewer
// than 4, padded with zeros beyond 4.
QString priceAmountText(Currency amount, int decimals, const QString& decimalPoint);

// The price as the shop's currency record writes it. Without a record the
// number has 2 decimals and no symbol.
QString priceText(Currency amount, const Monnaie2* currency, bool withSymbol, const QString& decimalPoint);
// A count of packs: "3 packs" with the unit, "3" without.
QString pricePackText(int count, bool withUnit);
// A price of any tariff type: packs as whole packs (halves to even), any
// other type as priceText.
QString priceText(const TProductPrice& price, const Monnaie2* currency, bool withUnit, const QString& decimalPoint);
