/*
 * Keeps price tiers grouped by format and finds the cheapest of one group. Tiers go from AddTarifs
 * into one owning list per format; getMinimumPrice then walks such a list with priceCompare, which
 * compares only tiers of the same tariff type.
 */
#include "order/catalog/TarifList.h"

#include <algorithm>

#include <QtAlgorithms>

namespace {

template <class V>
int compareValues(V a, V b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

TTarifList::TTarifList(bool AOwnsObjects)
    : TCatalogList([](const Tarif2& r) { return r.Id(); }, "Tarif not found", AOwnsObjects)
{
}

Tarif2* TTarifList::getMinimumPrice() const
{
    Tarif2* candidate = nullptr;
    for (Tarif2* tarif : *this) {
        // The first tier is taken uncompared, so a list of one answers it even when priceCompare
        // would refuse its type.
        if (!candidate || priceCompare(*tarif, *candidate) < 0)
            candidate = tarif;
    }
    return candidate;
}

int TTarifList::priceCompare(const Tarif2& first, const Tarif2& second)
{
    using ServiceEnums::Tarif_TypeTarif;
    // EurosMagasin and EurosCB do not mix either, although both compare CoutEnPrix.
    if (first.TypeDeTarif() != second.TypeDeTarif())
        throw EappBase(QStringLiteral("TTarifList.priceCompare: prices not comparable"));
    switch (first.TypeDeTarif()) {
    case Tarif_TypeTarif::Packs:
        return compareValues(first.CoutEnPacks(), second.CoutEnPacks());
    case Tarif_TypeTarif::EurosMagasin:
    case Tarif_TypeTarif::EurosCB:
        return compareValues(first.CoutEnPrix(), second.CoutEnPrix());
    default:
        throw EappBase(QStringLiteral("TTarifList.priceCompare: unsupported currency mode"));
    }
}

TPrintTarifList::TPrintTarifList() = default;

TPrintTarifList::~TPrintTarifList()
{
    Clear();
}

void TPrintTarifList::AddTarifs(const QList<Tarif2*>& tarifs)
{
    for (Tarif2* tarif : tarifs) {
        if (!tarif)
            continue;
        // A reference into the hash: a new id gets a null entry, which the lines below fill in
        // place.
        TTarifList*& list = fLists[tarif->TirageId()];
        if (!list)
            list = new TTarifList(true);
        list->Add(tarif);
    }
}

TTarifList* TPrintTarifList::find(qint32 tirageId) const
{
    return fLists.value(tirageId, nullptr);
}

QList<qint32> TPrintTarifList::TirageIds() const
{
    QList<qint32> ids = fLists.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TPrintTarifList::Clear()
{
    // Each list owns its tiers, so they are freed with it.
    qDeleteAll(fLists);
    fLists.clear();
    // The flat array only refers to records: the catalogue owns them elsewhere.
    TmpArr.clear();
}
