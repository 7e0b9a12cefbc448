// Prices and labels: every amount the application shows or adds up is
// rounded and written here, in the currency of the connected shop, so that
// the cart, the product steps and the order's own totals agree. The callers
// ask only once the shop's common part is there; before, amounts are kept to
// 2 decimals and written without symbol.
#include "shell/main/MainNavi.h"

#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/Photographe2.h"
#include "order/pricing/PriceRound.h"
#include "order/pricing/PriceText.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TirageProductBase.h"

#include <QLocale>

namespace {

int decimalsOf(const Monnaie2* currency)
{
    return currency != nullptr ? shopCurrencyDecimals(currency->Decimals()) : 2;
}

} // namespace

Currency TMainNavi::currencyRound(int decimals, quint8 mode, Currency value)
{
    return qdrRoundCurrency(value, decimals, mode);
}

void TMainNavi::priceRound(TProductPrice& price)
{
    ::priceRound(price, decimalsOf(GetWebSvcCurrency()));
}

Currency TMainNavi::priceRound(Currency amount)
{
    return ::priceRound(amount, decimalsOf(GetWebSvcCurrency()));
}

Currency TMainNavi::priceTaxRound(Currency amount)
{
    const Photographe2* shop = GetWebSvcPhotographer();
    return ::priceTaxRound(amount, decimalsOf(GetWebSvcCurrency()), shop != nullptr ? shop->PhotTaxMode() : QString());
}

QString TMainNavi::priceToStr(bool withCurrency, Currency amount)
{
    return priceText(amount, GetWebSvcCurrency(), withCurrency, QLocale().decimalPoint());
}

QString TMainNavi::priceToStr(const TProductPrice& price, bool withUnit)
{
    return priceText(price, GetWebSvcCurrency(), withUnit, QLocale().decimalPoint());
}

QString TMainNavi::pricePackToStr(int count, bool withUnit)
{
    return pricePackText(count, withUnit);
}

QString TMainNavi::printFmtSizeLabel(const Tirage2* format, const QDRtemplateTervalo2* tpl, TProductLabelMode mode)
{
    return TTirageProductBase::FormatTirageSize(this, format, mode, tpl);
}

QString TMainNavi::albumFmtSizeLabel(const AlbumPhotographe2* book, TProductLabelMode mode)
{
    return TAlbumProduct::FormatAlbumSize(this, book, mode);
}
