#pragma once
// A price as every price and total operation answers it: a quantity, an
// amount and the kind of tariff. A price in packs holds whole packs.

#include "foundation/core/Currency.h"

#include "interfaces/records/ServiceEnums.h"

class TProductPrice {
public:
    int qty = 0;
    Currency price;
    ServiceEnums::Tarif_TypeTarif priceType = ServiceEnums::Tarif_TypeTarif::Undef;
};
