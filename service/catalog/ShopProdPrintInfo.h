#pragma once
// The print part of the shop catalogue: the print formats the shop sells to
// this customer, their price tiers, their thumbnails and the two groupings
// the print steps show (by format and by paper). Cached scrambled in
// "ShopInfoPrint.kdinf".
//
// Threads: built on the "WebSvc Queue" worker, then installed by the
// catalogue root and read only.

#include "order/catalog/CatalogLists.h"
#include "order/catalog/TarifList.h"
#include "service/catalog/ShopPart.h"

#include <QList>
#include <memory>

class IMainFrame;
class TConfigInfo;
class TShopCommonInfo;
class TXMLSerializer;

class TShopProdPrintInfo : public TShopPart {
    Q_OBJECT
    Q_PROPERTY(QList<Tirage2*> Prints READ Prints WRITE SetPrints)
    Q_PROPERTY(QList<Tarif2*> PrintTarifs READ PrintTarifs WRITE SetPrintTarifs)
    Q_PROPERTY(QList<ImageTirage2*> PrintVisuals READ PrintVisuals WRITE SetPrintVisuals)
    Q_PROPERTY(QList<GroupeProduitPhotographe2*> ProductGroups READ ProductGroups WRITE SetProductGroups)
    Q_PROPERTY(QList<GroupeProduitPhotographe2*> SurfaceGroups READ SurfaceGroups WRITE SetSurfaceGroups)
    Q_PROPERTY(double TSprodPrintInfo READ Stamp WRITE SetStamp)

public:
    Q_INVOKABLE explicit TShopProdPrintInfo(QObject* parent = nullptr);
    ~TShopProdPrintInfo() override;

    static std::unique_ptr<TShopProdPrintInfo> TryLoadCreate(TConfigInfo* settings, double stamp);
    void Save(TConfigInfo* settings);
    static void XMLclassRegister(TXMLSerializer& serializer);

    // Fills the part from the service (on the "WebSvc Queue" worker).
    void loadInfoFromWebSvc(IMainFrame* main, const TShopCommonInfo& common);
    // Removes the prints that cannot be ordered and the visuals no print uses.
    void PrintClean(const TShopCommonInfo& common);
    // Display positions 1000, 1001... in list order.
    void PrintsDisplayOrderMem();
    bool hasPrints() const { return fPrintLst->Count() > 0; }

    QList<Tirage2*> Prints() const;
    void SetPrints(const QList<Tirage2*>& value);
    QList<Tarif2*> PrintTarifs() const;
    void SetPrintTarifs(const QList<Tarif2*>& value);
    QList<ImageTirage2*> PrintVisuals() const;
    void SetPrintVisuals(const QList<ImageTirage2*>& value);
    QList<GroupeProduitPhotographe2*> ProductGroups() const;
    void SetProductGroups(const QList<GroupeProduitPhotographe2*>& value);
    QList<GroupeProduitPhotographe2*> SurfaceGroups() const;
    void SetSurfaceGroups(const QList<GroupeProduitPhotographe2*>& value);

    TTirageList* PrintList() const { return fPrintLst.get(); }
    TPrintTarifList* PrintTarifList() const { return fPrintTarifLst.get(); }
    TTirageVisualList* PrintVisualList() const { return fPrintVisualList.get(); }
    TProductGroupList* ProductGroupList() const { return fProductGroupList.get(); }
    TProductGroupList* SurfaceGroupList() const { return fSurfaceGroupList.get(); }

private:
    std::unique_ptr<TTirageList> fPrintLst;
    std::unique_ptr<TPrintTarifList> fPrintTarifLst;
    std::unique_ptr<TTirageVisualList> fPrintVisualList;
    std::unique_ptr<TProductGroupList> fProductGroupList;
    std::unique_ptr<TProductGroupList> fSurfaceGroupList;
};

// Keeps only the visuals that one of the formats shows.
void visualsOfFormatsKeep(TTirageVisualList& visuals, const TTirageList& formats);
// The flat tiers of a dictionary, and a new dictionary from stored tiers
// (tiers written back from the dictionary itself leave it unchanged).
QList<Tarif2*> tarifsFlat(TPrintTarifList* tarifs);
void tarifsReplace(std::unique_ptr<TPrintTarifList>& tarifs, const QList<Tarif2*>& value);
