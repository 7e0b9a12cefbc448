#pragma once
// The price tiers of the catalogue: TTarifList, the tiers of one format in
// the service's order, and TPrintTarifList, every format's tiers by format id.

#include "order/catalog/CatalogList.h"

#include "interfaces/records/Tarif2.h"

#include <QHash>
#include <QList>
#include <memory>

class TTarifList : public TCatalogList<Tarif2> {
public:
    explicit TTarifList(bool AOwnsObjects = true);

    // The cheapest tier; of equal prices the first; nothing for an empty list.
    // A list mixing tariff types raises "prices not comparable".
    Tarif2* getMinimumPrice() const;
    // 1, 0 or -1 as first costs more than, as much as, or less than second.
    static int priceCompare(const Tarif2& first, const Tarif2& second);
};

// Format id -> the tiers of that format. Owns its tier lists.
class TPrintTarifList {
public:
    TPrintTarifList();
    ~TPrintTarifList();
    TPrintTarifList(const TPrintTarifList&) = delete;
    TPrintTarifList& operator=(const TPrintTarifList&) = delete;

    // Appends every tier to the list of its TirageId (made when missing), in
    // array order, so each list keeps the service's order of tiers. The
    // tiers are taken over.
    void AddTarifs(const QList<Tarif2*>& tarifs);
    // The tiers of a format, or nothing.
    TTarifList* find(qint32 tirageId) const;
    bool contains(qint32 tirageId) const { return find(tirageId) != nullptr; }
    int Count() const { return int(fLists.size()); }
    // The format ids that have tiers, in ascending order.
    QList<qint32> TirageIds() const;
    void Clear();

    // A flat array of tier records for the catalogue's own use; it only
    // refers to them and is emptied with the dictionary.
    QList<Tarif2*> TmpArr;

private:
    QHash<qint32, TTarifList*> fLists;
};
