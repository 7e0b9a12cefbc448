// The order's prices, fees, taxes and totals: the order describes itself and
// the calculators of order/pricing do the work.

#include "order/core/PrintOrder.h"

#include "order/catalog/TarifList.h"
#include "order/pricing/OrderTotals.h"
#include "order/pricing/PriceRounder.h"
#include "order/pricing/PrintOrderPricing.h"
#include "order/pricing/TariffPricing.h"
#include "order/workflow/WorkflowDataProducts.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/Tirage2.h"

// Prices the order by family (prints, templates, photo books) and answers the questions about
// fees, taxes and totals. The family methods walk the order's product lists, or hand over to the
// print calculator, and add amounts and optional receipt lines into one result. For the other
// questions, describePricing turns the order's current state into a description, and TTotalsScope
// builds a calculator over it that lives for a single call. What lasts between calls is the
// compensation table, passed to each new calculator, so asking several questions in a row repeats
// the description work each time.
TProductPrice TPrintOrder::calcPrintPrice(TTirageProduct* TirageSel, TReceiptOutput* receiptOut)
{
    return TPrintOrderPricing::calcPrintPrice(*this, TirageSel, receiptOut);
}

// Starts from a zero price carrying the payer type and lets addTemplatePrice accumulate into it,
// so an order without templates still returns a usable zero price.
TProductPrice TPrintOrder::calcTemplatePrice(TReceiptOutput* receiptOut)
{
    TProductPrice result{0, Currency(), TPrintOrderPricing::payerType(fMainFrame)};
    for (TTemplateProduct* product : *fTemplatesProducts) {
        const int qty = product->Quantity();
        if (qty <= 0)
            continue;
        TTariffPricing::addTemplatePrice(result, product, product->ProductLabel(), qty, product->GetUnitPrice(qty),
                                         receiptOut);
    }
    return result;
}

TProductPrice TPrintOrder::calcAlbumPrice(TReceiptOutput* receiptOut)
{
    TProductPrice result{0, Currency(), TPrintOrderPricing::payerType(fMainFrame)};
    // May be empty when no photo book workflow exists, so it is tested before each use below.
    const auto building = WorkflowDataIfExists<TWorkflowDataProductAlbum>(fMainFrame);
    for (TAlbumProduct* product : *fAlbumsProducts) {
        const int qty = product->Quantity();
        if (qty <= 0)
            continue;
        // The false flag asks for the price of the book itself; the same call with true, further
        // down, gives the price for extra pages. Both depend on the quantity.
        const TProductPrice unit = product->GetUnitPrice(qty, false);
        const int pagesMin = product->Album() ? product->Album()->NombrePagesMini() : 0;
        TTariffPricing::addAlbumPrice(result, product, product->ProductLabel(), qty, pagesMin, unit, receiptOut);
        // The book being built counts the pages its workflow has settled on.
        int extra = 0;
        // All three conditions must hold, otherwise the product's own count applies, as it does
        // for the other books in the cart. With 30 pages settled and a minimum of 24, extra is 6;
        // with 24 pages or fewer it is 0 or negative and no extra pages are charged.
        if (building && building->getCurrentAlbumProduct() == product && building->nbPagesForBuildOk())
            extra = building->GetNbPagesForBuid() - building->nbPagesMin();
        else
            extra = product->PageSuppCount();
        if (extra > 0)
            TTariffPricing::addAlbumExtraPages(result, product, qty, extra, product->GetUnitPrice(qty, true), receiptOut);
    }
    return result;
}

std::unique_ptr<TTarifList> TPrintOrder::GetAppliedPrices(const TTarifList& prices, int qtyTotal, bool freeAllowed)
{
    return TTariffPricing::GetAppliedPrices(prices, qtyTotal, freeAllowed);
}

void TPrintOrder::SetReceipt(std::unique_ptr<TReceiptOutput> receipt)
{
    // The previous receipt is destroyed here, so a pointer obtained earlier from Receipt() must
    // not be used after this call. Passing an empty pointer simply clears the receipt.
    fReceipt.reset();
    fReceipt = std::move(receipt);
}

// The description borrows the rounder, the shop record, the products and the order itself, so it
// must not outlive any of them, nor a change to the product lists.
TOrderPricing TPrintOrder::describePricing(TPriceRounder& rounder)
{
    TOrderPricing pricing;
    // Without a shop record (not connected yet, or the shop was left) the
    // order is priced as in a shop with no taxes and no fees.
    static const Photographe2 noShop;
    pricing.shop = fMainFrame->GetWebSvcPhotographer();
    if (!pricing.shop)
        pricing.shop = &noShop;
    pricing.payerType = TPrintOrderPricing::payerType(fMainFrame);
    pricing.rounder = &rounder;
    pricing.expressOrder = fExpressOrder;
    pricing.postalShipping = fPostalShipping;
    pricing.cdWanted = fCdWanted;
    pricing.indexWanted = fIndexWanted;
    pricing.hasLabPrint = HasLabPrint();
    pricing.firstShopPrint = GetFirstDirectPrintProduct();
    pricing.firstLabPrint = GetFirstLabPrintProduct();
    // The price is stored as a function and computed when the calculator asks for it, not while
    // the list is built. Products of quantity 0 are listed too, and one without a catalogue record
    // gets fdpcIgnore false.
    const auto add = [&pricing](TProduct* product, TPricedProductKind kind, bool fdpcIgnore) {
        TPricedProduct p;
        p.product = product;
        p.kind = kind;
        p.fdpcIgnore = fdpcIgnore;
        p.debugLabel = product->DebugLabel();
        p.price = [product] { return product->GetPrice(); };
        pricing.products.push_back(std::move(p));
    };
    for (TTirageProduct* product : *fTirageProducts)
        add(product, product->IsDirectPrint() ? TPricedProductKind::ShopPrint : TPricedProductKind::LabPrint,
            product->Tirage() && product->Tirage()->FdpcIgnore());
    for (TTemplateProduct* product : *fTemplatesProducts)
        add(product, TPricedProductKind::Template, product->Tirage() && product->Tirage()->FdpcIgnore());
    for (TAlbumProduct* product : *fAlbumsProducts)
        add(product, TPricedProductKind::Album, product->Album() && product->Album()->FdpcIgnore());
    // The families priced as a whole: a photo book being built counts the
    // pages of its workflow.
    pricing.productsTotal = [this] {
        // A null selection prices the prints of the whole order, and null receipts keep this sum
        // from writing receipt lines. Prints at 12.00, templates at 5.00 and books at 30.00 give
        // 47.00.
        return calcPrintPrice(nullptr, nullptr).price + calcTemplatePrice(nullptr).price + calcAlbumPrice(nullptr).price;
    };
    return pricing;
}

// Each question gets a fresh calculator over the order as it is now; only
// the compensation table is kept (until the order changes).
class TPrintOrder::TTotalsScope {
public:
    TTotalsScope(TPrintOrder& order)
        : rounder(order.fMainFrame), pricing(order.describePricing(rounder)), calc(pricing, order.fTaxFeesComp)
    {
    }
    // Members are initialised in declaration order: the description points to the rounder and the
    // calculator is built from the description, so this order must stay.
    TMainFramePriceRounder rounder;
    const TOrderPricing pricing;
    TOrderTotals calc;
};

std::unique_ptr<TPrintOrder::TTotalsScope> TPrintOrder::totals()
{
    return std::make_unique<TTotalsScope>(*this);
}

// In this and the following one-line methods, the temporary scope lives until the end of the full
// expression, so the result is computed and copied out before the calculator is destroyed. Don't
// keep a reference to calc beyond that expression.
bool TPrintOrder::hasExpressFees() { return totals()->calc.hasExpressFees(); }
Currency TPrintOrder::getExpressFees() { return totals()->calc.getExpressFees(); }
bool TPrintOrder::canHaveShippingFees() { return totals()->calc.canHaveShippingFees(); }
Currency TPrintOrder::getShippingFees() { return totals()->calc.getShippingFees(); }
Currency TPrintOrder::getFDPCfees() { return totals()->calc.getFDPCfees(); }
bool TPrintOrder::taxModeEnabled() { return totals()->calc.taxModeEnabled(); }
bool TPrintOrder::taxModeExclusive() { return totals()->calc.taxModeExclusive(); }
bool TPrintOrder::taxModeInclusive() { return totals()->calc.taxModeInclusive(); }
double TPrintOrder::taxRate() { return totals()->calc.taxRate(); }
Currency TPrintOrder::getTaxFees(Currency amount) { return totals()->calc.getTaxFees(amount); }
Currency TPrintOrder::getTaxFees() { return totals()->calc.getTaxFees(); }
Currency TPrintOrder::getTaxFeesFromRaw() { return totals()->calc.getTaxFeesFromRaw(); }
Currency TPrintOrder::getTaxFeesFromTotal() { return totals()->calc.getTaxFeesFromTotal(); }
Currency TPrintOrder::getTaxFeesComp(TProduct* product) { return totals()->calc.getTaxFeesComp(product); }
Currency TPrintOrder::getTirageTaxFeesRaw(bool directPrint) { return totals()->calc.getTirageTaxFeesRaw(directPrint); }
Currency TPrintOrder::getTirageTaxFeesComp(bool directPrint) { return totals()->calc.getTirageTaxFeesComp(directPrint); }
TProductPrice TPrintOrder::totalPrice() { return totals()->calc.totalPrice(); }
TProductPrice TPrintOrder::totalPriceWithExpressFees() { return totals()->calc.totalPriceWithExpressFees(); }
TProductPrice TPrintOrder::totalPriceWithFees() { return totals()->calc.totalPriceWithFees(); }
