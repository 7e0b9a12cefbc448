#pragma once
// A product of the cart: its quantity, the service order posted for it while
// the order is sent, resources kept alive with it, and its labels. Prices,
// pages and taxes are answered by each kind of product.

#include "order/products/ProductBase.h"

#include "interfaces/main/MainTypes.h"
#include "order/pricing/ProductPrice.h"

#include <QString>
#include <memory>
#include <vector>

class Commande2;
class TCustomizedPageBase;

using TCustomizedPageArcList = std::shared_ptr<IArcList<TCustomizedPageBase*>>;

class TProduct : public TProductBase {
    Q_OBJECT
    Q_PROPERTY(int Quantity READ Quantity WRITE SetQuantity)
public:
    explicit TProduct(QObject* parent = nullptr);
    explicit TProduct(TPrintOrder* order);
    ~TProduct() override;

    // Binds the loaded catalogue records to the current catalogue; false
    // when the product's record is no longer offered.
    virtual bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) = 0;
    virtual QString ProductShortLabel() = 0;
    virtual QString ProductLabel() = 0;
    virtual QString ProductCartLabel() = 0;
    virtual QString DebugLabel() = 0;
    // The product's price for its quantity (no receipt). Each kind of
    // product prices itself; a kind that has no prices yet costs nothing.
    virtual TProductPrice GetPrice();
    virtual TCustomizedPageBase* GetPageByNum(int pageNum) = 0;
    virtual TCustomizedPageArcList GetPagesList() = 0;
    virtual QString PageLabel(int pageNum, TProductLabelMode mode) = 0;
    virtual bool IsEmpty() = 0;
    virtual int ChannelId() = 0;

    int Quantity() const { return fQuantity; }
    // Stores a changed quantity; does not mark the order changed.
    void SetQuantity(int qty);

    // Keeps res as long as the product; a resource already kept is not added twice.
    void AddArcResource(const std::shared_ptr<void>& res);

    // The service order posted for this product during a sending; owned.
    Commande2* SentLabOrder() const { return fLabOrderSent.get(); }
    void SetLabOrderSent(std::unique_ptr<Commande2> order);
    void sentToLabReset();

    // The tax of the product's own price; a price in packs has none and raises.
    Currency getTaxFeesRaw();
    // The tax the product carries into its sub-order (the order's table).
    Currency getTaxFeesComp();

    QString NumCommande() const { return fNumCommande; }
    void SetNumCommande(const QString& value) { fNumCommande = value; }

    // Size labels of a product of widthmm x heightmm, and of a product of
    // fixed width and variable length. Decimals are written with a point,
    // as every number the program formats itself.
    static QString FormatSize(IMainFrame* main, int widthmm, int heightmm, TProductLabelMode mode);
    static QString FormatSizeVariableLength(IMainFrame* main, int widthmm, TProductLabelMode mode);

private:
    int fQuantity = 0;
    std::unique_ptr<std::vector<std::shared_ptr<void>>> fLstResource;
    std::unique_ptr<Commande2> fLabOrderSent;
    QString fNumCommande;
};
