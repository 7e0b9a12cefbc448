/*
 * Writes amounts as customer text from the raw integer. An amount is rounded first, then split
 * into whole units and four fraction digits, and the sign and symbol are put around the result.
 * Prices in packs take their own route and become a whole count.
 */
#include "order/pricing/PriceText.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/Monnaie2.h"
#include "order/pricing/PriceRound.h"
#include "order/pricing/ProductPrice.h"

#include <cstdlib>

QString priceAmountText(Currency amount, int decimals, const QString& decimalPoint)
{
    if (decimals < 0)
        decimals = 0;
    // Rounding must come before the digits are cut below: truncating 1.999 to two decimals would
    // print 1.99 instead of 2.00.
    if (decimals < 4)
        amount = qdrRoundCurrency(amount, decimals, TQdrRoundMode::Nearest);
    const qint64 raw = amount.raw();
    // The magnitude as unsigned: the most negative raw has no positive twin.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude / 10000);
    if (decimals > 0) {
        // Padding to four digits keeps leading zeros: raw 10500 leaves 500, written 0500 and cut
        // to 05, which gives 1.05.
        QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
        if (decimals < 4)
            fraction.truncate(decimals);
        else
            fraction += QString(decimals - 4, QLatin1Char('0'));
        text += decimalPoint + fraction;
    }
    // raw was read after rounding, so -0.004 at two decimals has become zero and gets no minus
    // sign.
    if (raw < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString priceText(Currency amount, const Monnaie2* currency, bool withSymbol, const QString& decimalPoint)
{
    const int decimals = currency != nullptr ? shopCurrencyDecimals(currency->Decimals()) : 2;
    const QString number = priceAmountText(amount, decimals, decimalPoint);
    if (!withSymbol || currency == nullptr)
        return number;
    const QString symbol = currency->Symbole() == QStringLiteral("?") ? currency->Code() : currency->Symbole();
    return currency->SymboleAgauche() ? symbol + QLatin1Char(' ') + number : number + QLatin1Char(' ') + symbol;
}

QString pricePackText(int count, bool withUnit)
{
    return withUnit ? ltxtPacks.Text({count}) : QString::number(count);
}

namespace {

// Whole units of a fixed-point amount, halves to the even neighbour.
qint64 roundHalfEven(Currency amount)
{
    const qint64 raw = amount.raw();
    qint64 q = raw / 10000;
    const qint64 r = raw % 10000;
    // 2.5 has the even quotient 2 and stays there, while 3.5 moves on to 4.
    if (std::llabs(r) > 5000 || (std::llabs(r) == 5000 && (q % 2) != 0))
        q += raw < 0 ? -1 : 1;
    return q;
}

} // namespace

QString priceText(const TProductPrice& price, const Monnaie2* currency, bool withUnit, const QString& decimalPoint)
{
    if (price.priceType == ServiceEnums::Tarif_TypeTarif::Packs)
        return pricePackText(int(roundHalfEven(price.price)), withUnit);
    return priceText(price.price, currency, withUnit, decimalPoint);
}
