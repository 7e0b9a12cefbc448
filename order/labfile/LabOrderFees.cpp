/*
 * Answers the lab order file's questions about fees and taxes by forwarding them to the order's
 * totals. It stores no amounts, so the totals must outlive it.
 */
#include "order/labfile/LabOrderFees.h"

#include "order/pricing/OrderTotals.h"

Currency TOrderTotalsLabFees::ExpressFees() { return fTotals.getExpressFees(); }
Currency TOrderTotalsLabFees::ShippingFees() { return fTotals.getShippingFees(); }
Currency TOrderTotalsLabFees::HandlingFees() { return fTotals.getFDPCfees(); }
bool TOrderTotalsLabFees::TaxModeEnabled() { return fTotals.taxModeEnabled(); }
bool TOrderTotalsLabFees::TaxModeInclusive() { return fTotals.taxModeInclusive(); }
Currency TOrderTotalsLabFees::TaxOf(Currency amount) { return fTotals.getTaxFees(amount); }
