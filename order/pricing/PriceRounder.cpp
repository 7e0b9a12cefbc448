/*
 * Puts the free rounding functions and the main window's own rounding behind one interface, each
 * override handing its argument straight on.
 */
#include "order/pricing/PriceRounder.h"

#include "order/pricing/PriceRound.h"
#include "order/pricing/ProductPrice.h"

#include "interfaces/main/MainFrame.h"

TPriceRounder::~TPriceRounder() = default;

TShopPriceRounder::TShopPriceRounder(int shopDecimals, const QString& taxMode)
    : fDecimals(shopDecimals), fTaxMode(taxMode)
{
}

// The leading :: is needed in these methods because the member overloads of the same name hide the
// free functions.
void TShopPriceRounder::priceRound(TProductPrice& price)
{
    ::priceRound(price, fDecimals);
}

Currency TShopPriceRounder::priceRound(Currency amount)
{
    return ::priceRound(amount, fDecimals);
}

Currency TShopPriceRounder::priceTaxRound(Currency amount)
{
    return ::priceTaxRound(amount, fDecimals, fTaxMode);
}

// The window is borrowed and not checked for null, so it must outlive the rounder.
TMainFramePriceRounder::TMainFramePriceRounder(IMainFrame* main) : fMain(main) {}

void TMainFramePriceRounder::priceRound(TProductPrice& price)
{
    fMain->priceRound(price);
}

Currency TMainFramePriceRounder::priceRound(Currency amount)
{
    return fMain->priceRound(amount);
}

Currency TMainFramePriceRounder::priceTaxRound(Currency amount)
{
    return fMain->priceTaxRound(amount);
}
