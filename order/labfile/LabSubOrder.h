#pragma once
// The service records of the sub-order being sent: the order record (a
// Commande2, or its child CommandeTemplate2 or CommandeAlbum2), its picture
// lines and, for a photo book, its page records (handed to the album
// record's AlbumPages, which owns them). Rebuilt for every sub-order.

#include "foundation/lists/OwnerList.h"
#include "interfaces/records/ServiceRecords.h"

#include <QList>
#include <memory>

struct TLabSubOrder {
    TLabSubOrder() : lines(std::make_unique<TOwnerList<LigneDeCommande2>>(true)) {}

    std::unique_ptr<Commande2> record;
    std::unique_ptr<TOwnerList<LigneDeCommande2>> lines;
    QList<CommandeAlbumPage2*> albumPages; // not owned
};
