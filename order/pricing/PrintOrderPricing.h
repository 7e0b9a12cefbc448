#pragma once
// The order's prices read from the order itself: its prints counted per
// print product, the catalogue tiers of the main window, the customer's
// tariff type, and the description of the whole order that the fees, taxes
// and totals are computed from. The order's price operations forward here.

#include "order/pricing/OrderTotals.h"
#include "order/pricing/ProductPrice.h"
#include "order/pricing/TariffPricing.h"

#include <vector>

class IMainFrame;
class TPrintOrder;
class TPrintTarifList;
class TReceiptOutput;
class TTirageProduct;

class TPrintOrderPricing {
public:
    // The customer's tariff type (Undef without a customer record).
    static ServiceEnums::Tarif_TypeTarif payerType(IMainFrame* main);

    // The prints of the order per print product (of TirageSel only, when
    // given), normal and gallery apart, in the order's product order;
    // products without prints are left out.
    static std::vector<TPrintCount> countPrints(TPrintOrder& order, TTirageProduct* TirageSel);
    // The price of TirageSel's prints, or of all prints when it is nothing.
    static TProductPrice calcPrintPrice(TPrintOrder& order, TTirageProduct* TirageSel, TReceiptOutput* receiptOut);

    // The first tier of tariffs' list for formatId that prices qty units,
    // free tiers left out; raises notFoundMessage when there is none (and
    // "Tarif not found" when the format has no tiers).
    static Tarif2* GetBaseTarif(const TPrintTarifList& tariffs, int formatId, int qty, const QString& notFoundMessage);
    // qty units at that tier's price, of the tier's type, rounded by the
    // main window.
    static TProductPrice GetBasePrice(IMainFrame* main, const TPrintTarifList& tariffs, int formatId, int qty,
                                      const QString& notFoundMessage);
};
