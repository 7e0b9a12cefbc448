#pragma once
// The main frame the order model's tests (and those of higher subsystems)
// work with: the recording fake of the interfaces, plus a small shop of its
// own (catalogue lists, shop and customer records, addresses), workflow data
// kept per class, the workflow type, the settings of a test folder, the
// placeholders of broken pictures, and the program's real price rounding.
//
// The test fills the public lists and records; the fake owns them.

#include "interfaces/fakes/FakeMainFrame.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "order/fakes/FakeConfigInfo.h"

#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"

#include <QHash>
#include <functional>
#include <map>
#include <memory>

class TOrderFakeMainFrame : public TFakeMainFrame {
public:
    explicit TOrderFakeMainFrame(const QString& folderRoot = QString());
    ~TOrderFakeMainFrame() override;

    // The shop.
    TTirageList fPrintProducts;
    TTirageList fTemplateProducts;
    TChannelList fChannels;
    TPrintTarifList fPrintPrices;
    TAdresseList fAddressesDelivery;
    std::unique_ptr<Adresse2> fAddressHome;
    std::unique_ptr<Adresse2> fAddressInvoice;
    std::unique_ptr<QDRconsumer2> fConsumerBoot;
    // The logged-in customer; pays by card unless the test says otherwise.
    std::unique_ptr<Consommateur2> fConsumerFull;
    std::unique_ptr<Photographe2> fPhotographer;
    bool fFrontPrintActivated = false;
    bool fCheckPhotographer = true;
    bool fDebugMode = false;
    TFakeConfigInfo fConfig;
    TWorkflowType fWorkflowType = TWorkflowNone;
    TPrintOrder* fOrder = nullptr;
    // The pictures a stored reference comes back as; nothing by default.
    std::function<TOrderImageBase*(const QString& id, const QString& label, const QString& data)> onOrderImageReload;
    // Called by setWorkflowType after the type changed (the real window
    // then clears the selections of the other workflows).
    std::function<void(TWorkflowType)> onWorkflowTypeSet;
    // Output pixels of a size in mm: at this resolution.
    double fDpiForBitmapSize = 300;
    TOrderImageBase* fImgNotFound = nullptr;
    TOrderImageBase* fImgTooBig = nullptr;

    Photographe2* GetWebSvcPhotographer() override;
    TConfigInfo* Config() override;
    bool GetDebugMode() override;
    QSizeF BitmapSizeMmToPixel(int channelId, QSizeF sizeMm, double* dpiUsed, bool gpuLimit) override;
    TPrintOrder* GetOrder() override;
    void priceRound(TProductPrice& price) override;
    Currency priceRound(Currency amount) override;
    Currency priceTaxRound(Currency amount) override;
    void setWorkflowType(TWorkflowType type) override;
    TWorkflowType getWorkflowType() override;
    void setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& data) override;
    IWorkflowDataPtr getWorkflowData(TWorkflowDataClass dataClass) override;
    QDRconsumer2* GetWebSvcConsumerBoot() override;
    Consommateur2* GetWebSvcConsumerFull() override;
    Adresse2* GetWebSvcAddressHome() override;
    Adresse2* GetWebSvcAddressInvoice() override;
    TAdresseList* GetWebSvcAddressesDelivery() override;
    TChannelList* GetWebSvcChannels() override;
    bool GetWebSvcFrontPrintActivated() override;
    TTirageList* GetWebSvcPrintProducts() override;
    TPrintTarifList* GetWebSvcPrintPrices() override;
    TTirageList* GetWebSvcTemplateProducts() override;
    TOrderImageBase* OrderImageReload(const QString& id, const QString& label, const QString& data) override;
    TOrderImageBase* GetImgNotFound() override;
    TOrderImageBase* GetImgTooBig() override;
    bool checkPhotographer() override;

private:
    int shopDecimals();
    std::map<TWorkflowDataClass, IWorkflowDataPtr> fWorkflowData;
};
