/*
 * Rounds fixed-point amounts, held in ten-thousandths, by splitting the raw integer into whole
 * steps and a remainder whose fate the mode byte decides; the price and tax variants pick the
 * decimals and the mode, then all end in qdrRoundCurrency.
 */
#include "order/pricing/PriceRound.h"

#include "order/pricing/ProductPrice.h"

Currency qdrRoundCurrency(Currency value, int decimals, quint8 mode)
{
    if (decimals >= 4)
        return value;
    if (decimals < 0)
        decimals = 0;
    // With 2 decimals step becomes 100, so raw 12345 (1.2345) splits into q 123 and r 45: nearest
    // keeps 1.23, away from zero gives 1.24.
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const qint64 half = step / 2;
    const qint64 raw = value.raw();
    qint64 q = raw / step; // both truncate toward zero: r has the sign of raw
    const qint64 r = raw % step;
    if (raw >= 0) {
        if ((mode == 0 && r >= half) || (mode == 1 && r > 0))
            ++q;
    } else {
        if ((mode == 0 && r <= -half) || (mode == 1 && r < 0))
            --q;
    }
    // q x step never leaves the range: |q x step| <= |raw| + step - 1 fits
    // except at the very ends, where Currency itself raises.
    return Currency::fromRaw(0) + Currency::fromRaw(q) * step;
}

int shopCurrencyDecimals(int currencyDecimals)
{
    if (currencyDecimals > 0)
        return currencyDecimals;
    return currencyDecimals == 0 ? 2 : 0;
}

TQdrRoundMode taxRoundMode(const QString& photTaxMode)
{
    if (photTaxMode.contains(QLatin1Char('U')))
        return TQdrRoundMode::TowardZero;
    if (photTaxMode.contains(QLatin1Char('O')))
        return TQdrRoundMode::Nearest;
    return TQdrRoundMode::AwayFromZero;
}

Currency priceRound(Currency amount, int shopDecimals)
{
    return qdrRoundCurrency(amount, shopDecimals, TQdrRoundMode::Nearest);
}

void priceRound(TProductPrice& price, int shopDecimals)
{
    // Packs ignore the shop decimals and round halves away from zero, so 2.5 packs become 3.
    if (price.priceType == ServiceEnums::Tarif_TypeTarif::Packs)
        price.price = qdrRoundCurrency(price.price, 0, TQdrRoundMode::Nearest);
    else
        price.price = priceRound(price.price, shopDecimals);
}

Currency priceTaxRound(Currency amount, int shopDecimals, const QString& photTaxMode)
{
    return qdrRoundCurrency(amount, shopDecimals, taxRoundMode(photTaxMode));
}
