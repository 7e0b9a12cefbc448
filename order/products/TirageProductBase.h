#pragma once
// A product bound to one print format of the shop's catalogue: print
// products and template products. It holds the catalogue's record, or,
// after a reload whose format the catalogue no longer offers, its own copy.

#include "order/products/Product.h"

#include "interfaces/records/Tirage2.h"

class QDRtemplateTervalo2;
class TTirageList;

class TTirageProductBase : public TProduct {
    Q_OBJECT
    Q_PROPERTY(Tirage2* Tirage READ Tirage WRITE SetTirage)
public:
    explicit TTirageProductBase(QObject* parent = nullptr);
    explicit TTirageProductBase(TPrintOrder* order);
    ~TTirageProductBase() override;

    // The formats this kind of product is chosen from.
    virtual TTirageList* AvailablePrintList(IMainFrame* main) = 0;
    // "?" without format or order.
    virtual QString FormatTirageName(TProductLabelMode mode);

    Tirage2* Tirage() const { return fTirage; }
    // Holds tir as the print format. A product made by the loader (no order
    // yet) owns what it is given until its load is finished: the record is
    // then either the product's own copy or freed for the catalogue's.
    void SetTirage(Tirage2* tir);
    bool TirageOwned() const { return fTirageToFree; }
    int TirageId() const { return GetTirageId(); }
    int GetTirageId() const;

    // Whether a format is printed on a printer of the shop rather than by the
    // lab. The one rule for products, prints, the sub-orders of a sending,
    // the catalogue and the receipt: the format has no lab output channel
    // (Channel 0) and names a shop printer (ImprimanteBorneId not 0). A print
    // takes the flag of its product, so every print lands in the sub-order of
    // its product, and exactly one.
    static bool IsDirectPrintFormat(const Tirage2* tir);

    // Width in the low 16 bits, length in the high 16 bits; the finish does not count.
    static int tirageFormatMakeID(const Tirage2* pr);
    static QString FormatTirageSize(IMainFrame* main, const Tirage2* tir, TProductLabelMode mode,
                                    const QDRtemplateTervalo2* tplTervalo);
    static QString FormatTirageName(IMainFrame* main, const Tirage2* tir, TProductLabelMode mode,
                                    const QDRtemplateTervalo2* tplTervalo);

    // TProduct.
    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    QString ProductShortLabel() override;
    QString DebugLabel() override;
    TCustomizedPageBase* GetPageByNum(int pageNum) override;
    TCustomizedPageArcList GetPagesList() override;
    int ChannelId() override;

private:
    Tirage2* fTirage = nullptr;
    bool fTirageToFree = false;
};
