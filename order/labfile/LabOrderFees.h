#pragma once
// What the lab order file needs of the order's fees and taxes: the order-level
// fees of the first sub-order and the tax of an amount in the shop's tax mode.

#include "foundation/core/Currency.h"

class TOrderTotals;

class ILabOrderFees {
public:
    virtual ~ILabOrderFees() = default;
    virtual Currency ExpressFees() = 0;
    virtual Currency ShippingFees() = 0;
    virtual Currency HandlingFees() = 0;
    // Taxes on at all; taxes included in the prices.
    virtual bool TaxModeEnabled() = 0;
    virtual bool TaxModeInclusive() = 0;
    virtual Currency TaxOf(Currency amount) = 0;
};

// The fees of an order's totals.
class TOrderTotalsLabFees : public ILabOrderFees {
public:
    explicit TOrderTotalsLabFees(TOrderTotals& totals) : fTotals(totals) {}
    Currency ExpressFees() override;
    Currency ShippingFees() override;
    Currency HandlingFees() override;
    bool TaxModeEnabled() override;
    bool TaxModeInclusive() override;
    Currency TaxOf(Currency amount) override;

private:
    TOrderTotals& fTotals;
};
