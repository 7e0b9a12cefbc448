#pragma once
// The typed lists of the shop catalogue's records. The catalogue builds and
// owns them; the order model, the product steps and the checkout look
// records up in them. Only the price lists add logic (TarifList.h).

#include "order/catalog/CatalogList.h"

#include "interfaces/records/Adresse2.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/CouleurMatiere2.h"
#include "interfaces/records/Couverture2.h"
#include "interfaces/records/FondAlbum2.h"
#include "interfaces/records/GammeFond2.h"
#include "interfaces/records/GroupeProduitPhotographe2.h"
#include "interfaces/records/HistoConsoCommande2.h"
#include "interfaces/records/ImageTirage2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/TemplateCalendrier2.h"
#include "interfaces/records/Tirage2.h"

// Output channels, by their Numero. Records without a channel carry 0, so
// byId(0) answers nothing instead of raising.
class TChannelList : public TCatalogList<Channel2> {
public:
    explicit TChannelList(bool AOwnsObjects = true);
    Channel2* byId(qint32 id) const;
};

// Print formats (and template formats), by Id.
class TTirageList : public TCatalogList<Tirage2> {
public:
    explicit TTirageList(bool AOwnsObjects = true);
    Tirage2* findByChannelId(qint32 channelId) const;
    Tirage2* findByVisualId(qint32 visualId) const;
};

class TTirageVisualList : public TCatalogList<ImageTirage2> {
public:
    explicit TTirageVisualList(bool AOwnsObjects = true);
};

class TTemplateTervaloList : public TCatalogList<QDRtemplateTervalo2> {
public:
    explicit TTemplateTervaloList(bool AOwnsObjects = true);
};

// Photo-book products, by AlbumPhotographeId.
class TPhotographerAlbumList : public TCatalogList<AlbumPhotographe2> {
public:
    explicit TPhotographerAlbumList(bool AOwnsObjects = true);
};

// Photo-book price tiers, by PrixId, in the service's order.
class TAlbumPriceList : public TCatalogList<PrixAlbum2> {
public:
    explicit TAlbumPriceList(bool AOwnsObjects = true);
};

class TAlbumCoverList : public TCatalogList<Couverture2> {
public:
    explicit TAlbumCoverList(bool AOwnsObjects = true);
};

class TMaterColorList : public TCatalogList<CouleurMatiere2> {
public:
    explicit TMaterColorList(bool AOwnsObjects = true);
};

class TBackgroundRangeList : public TCatalogList<GammeFond2> {
public:
    explicit TBackgroundRangeList(bool AOwnsObjects = true);
};

class TAlbumBackgroundList : public TCatalogList<FondAlbum2> {
public:
    explicit TAlbumBackgroundList(bool AOwnsObjects = true);
};

// Product or surface groups, by NumeroRessource.
class TProductGroupList : public TCatalogList<GroupeProduitPhotographe2> {
public:
    explicit TProductGroupList(bool AOwnsObjects = true);
};

class TTemplateCalendarList : public TCatalogList<TemplateCalendrier2> {
public:
    explicit TTemplateCalendarList(bool AOwnsObjects = true);
};

// The customer's postal addresses.
class TAdresseList : public TCatalogList<Adresse2> {
public:
    explicit TAdresseList(bool AOwnsObjects = true);
    bool AddressExist(qint32 addressId) const { return findById(addressId) != nullptr; }
};

class THistoConsoCommandeList : public TCatalogList<HistoConsoCommande2> {
public:
    explicit THistoConsoCommandeList(bool AOwnsObjects = true);
};
