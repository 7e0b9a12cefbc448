/*
 * Binds the generic catalogue list to concrete record types: each constructor hands the base a key
 * reader and the message thrown when byId finds nothing. Lookups are linear scans in list order,
 * so among records with equal keys the first one wins. Channels also accept id 0 as "none", and
 * tirages can be searched by two further fields.
 */
#include "order/catalog/CatalogLists.h"

// The lambda captures nothing, which lets it convert to the plain function pointer the base
// stores.
TChannelList::TChannelList(bool AOwnsObjects)
    : TCatalogList([](const Channel2& r) { return r.Numero(); }, "Channel not found", AOwnsObjects)
{
}

Channel2* TChannelList::byId(qint32 id) const
{
    // Callers must be ready for null here: byId(0) returns it without searching, while byId(7)
    // with no channel 7 throws. A record numbered 0 is reachable through findById.
    if (id == 0)
        return nullptr;
    return TCatalogList::byId(id);
}

TTirageList::TTirageList(bool AOwnsObjects)
    : TCatalogList([](const Tirage2& r) { return r.Id(); }, "Tirage not found", AOwnsObjects)
{
}

Tirage2* TTirageList::findByChannelId(qint32 channelId) const
{
    // Empty slots are skipped, and of several tirages on one channel the earliest added is
    // returned.
    for (Tirage2* record : *this)
        if (record && record->Channel() == channelId)
            return record;
    return nullptr;
}

Tirage2* TTirageList::findByVisualId(qint32 visualId) const
{
    // A miss gives null rather than the exception byId raises.
    for (Tirage2* record : *this)
        if (record && record->IdImageTirage() == visualId)
            return record;
    return nullptr;
}

// The base keeps the message pointer, not a copy, so the text must outlive the list, as a literal
// does.
TTirageVisualList::TTirageVisualList(bool AOwnsObjects)
    : TCatalogList([](const ImageTirage2& r) { return r.Id(); }, "Tirage Visual not found", AOwnsObjects)
{
}

TTemplateTervaloList::TTemplateTervaloList(bool AOwnsObjects)
    : TCatalogList([](const QDRtemplateTervalo2& r) { return r.Id(); }, "Tervalo template not found", AOwnsObjects)
{
}

TPhotographerAlbumList::TPhotographerAlbumList(bool AOwnsObjects)
    : TCatalogList([](const AlbumPhotographe2& r) { return r.AlbumPhotographeId(); }, "Photographe album not found",
                   AOwnsObjects)
{
}

TAlbumPriceList::TAlbumPriceList(bool AOwnsObjects)
    : TCatalogList([](const PrixAlbum2& r) { return r.PrixId(); }, "Album price not found", AOwnsObjects)
{
}

TAlbumCoverList::TAlbumCoverList(bool AOwnsObjects)
    : TCatalogList([](const Couverture2& r) { return r.Id(); }, "Album cover not found", AOwnsObjects)
{
}

TMaterColorList::TMaterColorList(bool AOwnsObjects)
    : TCatalogList([](const CouleurMatiere2& r) { return r.Id(); }, "Material color cover not found", AOwnsObjects)
{
}

TBackgroundRangeList::TBackgroundRangeList(bool AOwnsObjects)
    : TCatalogList([](const GammeFond2& r) { return r.Id(); }, "Album background range not found", AOwnsObjects)
{
}

TAlbumBackgroundList::TAlbumBackgroundList(bool AOwnsObjects)
    : TCatalogList([](const FondAlbum2& r) { return r.Id(); }, "Album background color not found", AOwnsObjects)
{
}

// Ids passed to this list's lookups are compared with NumeroRessource.
TProductGroupList::TProductGroupList(bool AOwnsObjects)
    : TCatalogList([](const GroupeProduitPhotographe2& r) { return r.NumeroRessource(); },
                   "GroupeProduitPhotographe2 not found", AOwnsObjects)
{
}

TTemplateCalendarList::TTemplateCalendarList(bool AOwnsObjects)
    : TCatalogList([](const TemplateCalendrier2& r) { return r.Id(); }, "TemplateCalendrier2 not found", AOwnsObjects)
{
}

TAdresseList::TAdresseList(bool AOwnsObjects)
    : TCatalogList([](const Adresse2& r) { return r.Id(); }, "Adresse not found", AOwnsObjects)
{
}

THistoConsoCommandeList::THistoConsoCommandeList(bool AOwnsObjects)
    : TCatalogList([](const HistoConsoCommande2& r) { return r.Id(); }, "History of consumer order not found",
                   AOwnsObjects)
{
}
