/*
 * Stands in for the main window by answering from fields that the test fills. Each override first
 * notes its name with record, then reads or changes its field, so a test can check both the calls
 * and their results. Code in here reads the fields directly instead of going through the
 * overrides, which keeps the record down to calls made from outside. Rounding is the exception to
 * canned answers: it runs the real functions with the decimals of the shop's currency.
 */
#include "order/fakes/OrderFakeMainFrame.h"

#include "order/pricing/PriceRound.h"
#include "order/pricing/ProductPrice.h"
#include "order/workflow/WorkflowData.h"

// Builds a usable default shop. fAddressInvoice is not created, so there is no invoice address
// until the test sets one.
TOrderFakeMainFrame::TOrderFakeMainFrame(const QString& folderRoot)
    : fAddressHome(std::make_unique<Adresse2>()),
      fConsumerBoot(std::make_unique<QDRconsumer2>()),
      fConsumerFull(std::make_unique<Consommateur2>()),
      fPhotographer(std::make_unique<Photographe2>()),
      fConfig(folderRoot)
{
    auto* currency = new Monnaie2;
    // shopDecimals reads this value, so prices are rounded for a currency with two decimals unless
    // the test changes it.
    currency->SetDecimals(2);
    fPhotographer->SetPhotMonnaie(currency);
    fPhotographer->SetResolutionDpi(300);
    fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
}

TOrderFakeMainFrame::~TOrderFakeMainFrame() = default;

Photographe2* TOrderFakeMainFrame::GetWebSvcPhotographer()
{
    record("GetWebSvcPhotographer");
    return fPhotographer.get();
}

TConfigInfo* TOrderFakeMainFrame::Config()
{
    record("Config");
    return &fConfig;
}

bool TOrderFakeMainFrame::GetDebugMode()
{
    record("GetDebugMode");
    return fDebugMode;
}

// The channel and the last flag have no influence here; the result depends on the size and
// fDpiForBitmapSize alone.
QSizeF TOrderFakeMainFrame::BitmapSizeMmToPixel(int, QSizeF sizeMm, double* dpiUsed, bool)
{
    record("BitmapSizeMmToPixel");
    // Callers that do not need the resolution may pass null.
    if (dpiUsed)
        *dpiUsed = fDpiForBitmapSize;
    // An inch is 25.4 mm, so 101.6 mm at 300 dpi gives 1200 pixels. The result is not rounded to
    // whole pixels.
    return sizeMm * (fDpiForBitmapSize / 25.4);
}

TPrintOrder* TOrderFakeMainFrame::GetOrder()
{
    record("GetOrder");
    return fOrder;
}

// Looks the currency up at each call, so a test can change it between two roundings. Without a
// photographer or a currency, 0 is passed on and shopCurrencyDecimals decides what that means. It
// records nothing, as it is not a call from outside.
int TOrderFakeMainFrame::shopDecimals()
{
    Monnaie2* currency = fPhotographer ? fPhotographer->PhotMonnaie() : nullptr;
    return shopCurrencyDecimals(currency ? currency->Decimals() : 0);
}

void TOrderFakeMainFrame::priceRound(TProductPrice& price)
{
    // Both overloads record the same name, so the record does not tell them apart. The leading ::
    // below is needed because the member functions hide the global ones of that name.
    record("priceRound");
    ::priceRound(price, shopDecimals());
}

Currency TOrderFakeMainFrame::priceRound(Currency amount)
{
    record("priceRound");
    return ::priceRound(amount, shopDecimals());
}

Currency TOrderFakeMainFrame::priceTaxRound(Currency amount)
{
    record("priceTaxRound");
    // The tax mode is read at each call too; without a photographer an empty text is passed.
    return ::priceTaxRound(amount, shopDecimals(), fPhotographer ? fPhotographer->PhotTaxMode() : QString());
}

void TOrderFakeMainFrame::setWorkflowType(TWorkflowType type)
{
    record("setWorkflowType");
    fWorkflowType = type;
    // Runs after the field has changed, so a callback that asks getWorkflowType gets the new type.
    // It also runs when the type is the same as before.
    if (onWorkflowTypeSet)
        onWorkflowTypeSet(type);
}

TWorkflowType TOrderFakeMainFrame::getWorkflowType()
{
    record("getWorkflowType");
    return fWorkflowType;
}

void TOrderFakeMainFrame::setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data)
{
    record("setWorkflowData");
    // One entry is kept per class: new data replaces the old, and null removes the entry.
    if (data)
        fWorkflowData[dataClass] = data;
    else
        fWorkflowData.erase(dataClass);
}

IWorkflowDataPtr TOrderFakeMainFrame::getWorkflowData(TWorkflowDataClass dataClass)
{
    record("getWorkflowData");
    // Uses find because operator[] would add an empty entry for a class that was merely asked
    // about.
    const auto it = fWorkflowData.find(dataClass);
    return it == fWorkflowData.end() ? nullptr : it->second;
}

QDRconsumer2* TOrderFakeMainFrame::GetWebSvcConsumerBoot()
{
    record("GetWebSvcConsumerBoot");
    return fConsumerBoot.get();
}

Consommateur2* TOrderFakeMainFrame::GetWebSvcConsumerFull()
{
    record("GetWebSvcConsumerFull");
    return fConsumerFull.get();
}

Adresse2* TOrderFakeMainFrame::GetWebSvcAddressHome()
{
    record("GetWebSvcAddressHome");
    return fAddressHome.get();
}

Adresse2* TOrderFakeMainFrame::GetWebSvcAddressInvoice()
{
    record("GetWebSvcAddressInvoice");
    // Null until the test supplies an address.
    return fAddressInvoice.get();
}

TAdresseList* TOrderFakeMainFrame::GetWebSvcAddressesDelivery()
{
    record("GetWebSvcAddressesDelivery");
    // Points at the fake's own list, so it is valid only while the fake lives, and changes made
    // through it are seen by later callers.
    return &fAddressesDelivery;
}

TChannelList* TOrderFakeMainFrame::GetWebSvcChannels()
{
    record("GetWebSvcChannels");
    return &fChannels;
}

bool TOrderFakeMainFrame::GetWebSvcFrontPrintActivated()
{
    record("GetWebSvcFrontPrintActivated");
    return fFrontPrintActivated;
}

TTirageList* TOrderFakeMainFrame::GetWebSvcPrintProducts()
{
    record("GetWebSvcPrintProducts");
    return &fPrintProducts;
}

TPrintTarifList* TOrderFakeMainFrame::GetWebSvcPrintPrices()
{
    record("GetWebSvcPrintPrices");
    return &fPrintPrices;
}

TTirageList* TOrderFakeMainFrame::GetWebSvcTemplateProducts()
{
    record("GetWebSvcTemplateProducts");
    return &fTemplateProducts;
}

TOrderImageBase* TOrderFakeMainFrame::OrderImageReload(const QString& id, const QString& label, const QString& data)
{
    record("OrderImageReload");
    // The handler is optional; without one, no picture can be reloaded and the caller gets null.
    return onOrderImageReload ? onOrderImageReload(id, label, data) : nullptr;
}

TOrderImageBase* TOrderFakeMainFrame::GetImgNotFound()
{
    record("GetImgNotFound");
    return fImgNotFound;
}

TOrderImageBase* TOrderFakeMainFrame::GetImgTooBig()
{
    record("GetImgTooBig");
    return fImgTooBig;
}

bool TOrderFakeMainFrame::checkPhotographer()
{
    record("checkPhotographer");
    return fCheckPhotographer;
}
