/*
 * Gathers what the tariff rules need from an order and its main window, and leaves the arithmetic
 * to TTariffPricing. For prints, the selected images are counted per product, split by their
 * Lumadex flag, and passed on with the payer's tariff type, the coefficient and a rounder tied to
 * the window. The base-price pair works without an order: it finds one tier for a format and
 * quantity and turns it into a rounded unit price.
 */
#include "order/pricing/PrintOrderPricing.h"

#include "order/catalog/TarifList.h"
#include "order/core/PrintOrder.h"
#include "order/pricing/PriceRounder.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"

#include "foundation/settings/ConfigInfo.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Tarif2.h"

#include <map>

ServiceEnums::Tarif_TypeTarif TPrintOrderPricing::payerType(IMainFrame* main)
{
    const Consommateur2* consumer = main ? main->GetWebSvcConsumerFull() : nullptr;
    return consumer ? consumer->TypeTarif() : ServiceEnums::Tarif_TypeTarif::Undef;
}

std::vector<TPrintCount> TPrintOrderPricing::countPrints(TPrintOrder& order, TTirageProduct* TirageSel)
{
    // Keyed by pointer, the map has no meaningful order, so it only accumulates; the loop over
    // TirageProducts puts the counts in sequence.
    std::map<TTirageProduct*, TPrintCount> byProduct;
    for (TImageTirageGroupData* group : order.ImagesSelectionneesTirage()) {
        const bool lumadex = group->Image() && group->Image()->GetIsImageLumadex();
        for (TImageTirageData* print : group->LstFormats()) {
            TTirageProduct* product = print->Product();
            if (!product || (TirageSel && product != TirageSel))
                continue;
            TPrintCount& count = byProduct[product];
            (lumadex ? count.lumadex : count.normal) += print->Quantity();
        }
    }
    std::vector<TPrintCount> counts;
    for (TTirageProduct* product : order.TirageProducts()) {
        const auto it = byProduct.find(product);
        if (it == byProduct.end())
            continue;
        TPrintCount count = it->second;
        count.format = product->Tirage();
        count.label = product->ProductLabel();
        counts.push_back(count);
        // Erasing what was emitted leaves only unlisted products for the next loop, and keeps a
        // product listed twice from being priced twice.
        byProduct.erase(it);
    }
    // Prints of a product the order no longer lists are priced all the same.
    for (auto& [product, count] : byProduct) {
        count.format = product->Tirage();
        count.label = product->ProductLabel();
        counts.push_back(count);
    }
    return counts;
}

TProductPrice TPrintOrderPricing::calcPrintPrice(TPrintOrder& order, TTirageProduct* TirageSel, TReceiptOutput* receiptOut)
{
    IMainFrame* main = order.MainFrame();
    const std::vector<TPrintCount> counts = countPrints(order, TirageSel);
    const ServiceEnums::Tarif_TypeTarif payer = payerType(main);
    // Without prints the answer is a zero price that still carries the payer's tariff type.
    if (counts.empty())
        return TProductPrice{0, Currency(), payer};
    const double coeff = main->Config()->GetLumadexCoeff();
    TMainFramePriceRounder rounder(main);
    return TTariffPricing::calcPrintPrice(counts, *main->GetWebSvcPrintPrices(), coeff, payer, rounder, receiptOut);
}

Tarif2* TPrintOrderPricing::GetBaseTarif(const TPrintTarifList& tariffs, int formatId, int qty,
                                          const QString& notFoundMessage)
{
    const TTarifList* tiers = tariffs.find(formatId);
    if (!tiers)
        throw EappBase(QStringLiteral("Tarif not found"));
    // With free tiers refused, at most one tier comes back. A quantity outside the ranges gets the
    // nearest tier, so being out of range does not by itself raise an error.
    const std::unique_ptr<TTarifList> applied = TTariffPricing::GetAppliedPrices(*tiers, qty, false);
    if (applied->Count() == 0)
        throw EappBase(notFoundMessage);
    // The tier is one of the objects in tariffs, so the pointer is good only as long as that list
    // keeps it.
    return applied->First();
}

TProductPrice TPrintOrderPricing::GetBasePrice(IMainFrame* main, const TPrintTarifList& tariffs, int formatId, int qty,
                                               const QString& notFoundMessage)
{
    const Tarif2* tier = GetBaseTarif(tariffs, formatId, qty, notFoundMessage);
    TProductPrice price = TTariffPricing::tierUnitPrice(*tier);
    // The amount stays that of one unit; qty is recorded beside it, not multiplied in.
    price.qty = qty;
    main->priceRound(price);
    return price;
}
