#pragma once
// Registration of an order with the shop's order-transfer service, one
// sub-order at a time: the prints for the lab, the prints for the shop's own
// printer, each template product and each photo book. For a sub-order the
// records are built (order record, picture lines), the lab order file is
// written from them (order/labfile), then they are posted, validated and
// paid. The first sub-order posted is the main order of the whole sending
// (kept by the order); later ones point to it and the end validates them all.
//
// Calling order of the sending step for one sub-order, once its pictures are
// uploaded: WebSvcInitOrder..., the lab order file, WebSvcSendOrder...,
// WebSvcValidateOrder, the lab file's upload, WebSvcOrderMakePayment; on any
// failure WebSvcSendReset and the error passes on. After all sub-orders:
// WebSvcValidateAllOrders.
//
// Refusals of the service raise EOrder; misuse raises EappBase.
// Threads: the web-service queue's task, one sending at a time.

#include "foundation/core/Currency.h"
#include "order/labfile/LabSubOrder.h"

#include <QString>

class Commande2;
class IMainFrame;
class TPrintOrder;
class TAlbumProduct;
class TProduct;
class TTemplateProduct;
class TTirageProduct;

class TOrderRegistration {
public:
    // Connection modes that change the records (see KDConnectionMode).
    static constexpr int KioskLocalMode = 21;
    static constexpr int KioskOfflineMode = 22;

    TOrderRegistration(IMainFrame* main, TPrintOrder& order);

    // The records of the sub-order being prepared (replaced at each Init).
    TLabSubOrder& SubOrder() { return fSub; }

    // The sub-order of every print, of every print product, whose shop
    // printer flag equals product's: all lab prints, or all shop prints.
    void WebSvcInitOrderPrint(TTirageProduct* product);
    // A card, calendar or designer print: a line and a frame record for
    // every frame sent to the lab (with the pair of its clipart border).
    void WebSvcInitOrderTemplate(TTemplateProduct* product);
    // A photo book: its customizable pages with their frames; a page without
    // frames still gets one empty frame record.
    void WebSvcInitOrderAlbum(TAlbumProduct* product);
    // Posts the prepared records for product (PasserCommande, or
    // AddOrderTemplate / AddOrderAlbum for those records) and keeps the
    // posted record as the product's sent record.
    void WebSvcSendOrder(TProduct* product);
    void WebSvcSendOrderTemplate(TProduct* product) { WebSvcSendOrder(product); }
    void WebSvcSendOrderAlbum(TProduct* product) { WebSvcSendOrder(product); }
    // A typed-in delivery address is added to the service once ("LIVR") and
    // handed to the account's delivery addresses.
    void InsertPostalShipping();
    // Status "TIT" of a posted sub-order printed in the shop; nothing else.
    void WebSvcValidateOrder(TProduct* product);
    void WebSvcValidateAllOrders();
    void WebSvcOrderPayment(TProduct* product, const QString& status);
    // "PAK" for packs, "EUR" for payment in the shop, nothing for a card
    // (the payment page records it).
    void WebSvcOrderMakePayment(TProduct* product);
    // Forgets a failed post of product (and the main order when it was it).
    void WebSvcSendReset(TProduct* product);
    Commande2* WebSvcFirstLabOrderSent();

private:
    // The fields every kind of order record shares.
    void initCommon(Commande2& record, TProduct* product, Currency taxPrice);
    Currency productTax(TProduct* product);

    IMainFrame* fMain;
    TPrintOrder& fOrder;
    TLabSubOrder fSub;
};
