#pragma once
// The rounding that prices, fees and taxes go through. The order passes the
// main window's (TMainFramePriceRounder), so that the cart and the order's
// own totals round alike; TShopPriceRounder rounds for a currency and tax
// mode given outright (tests, and tools without a main window).

#include "foundation/core/Currency.h"

#include <QString>

class IMainFrame;
class TProductPrice;

class TPriceRounder {
public:
    virtual ~TPriceRounder();
    // A price in packs to whole packs, any other price to the shop decimals.
    virtual void priceRound(TProductPrice& price) = 0;
    // An amount to the shop decimals, halves away from zero.
    virtual Currency priceRound(Currency amount) = 0;
    // A tax amount to the shop decimals in the shop's tax mode.
    virtual Currency priceTaxRound(Currency amount) = 0;
};

class TShopPriceRounder : public TPriceRounder {
public:
    // shopDecimals as shopCurrencyDecimals gives them; taxMode the shop's
    // tax mode letters.
    TShopPriceRounder(int shopDecimals, const QString& taxMode);

    void priceRound(TProductPrice& price) override;
    Currency priceRound(Currency amount) override;
    Currency priceTaxRound(Currency amount) override;

private:
    int fDecimals;
    QString fTaxMode;
};

class TMainFramePriceRounder : public TPriceRounder {
public:
    explicit TMainFramePriceRounder(IMainFrame* main);

    void priceRound(TProductPrice& price) override;
    Currency priceRound(Currency amount) override;
    Currency priceTaxRound(Currency amount) override;

private:
    IMainFrame* fMain;
};
