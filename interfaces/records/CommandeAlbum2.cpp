// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CommandeAlbum2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

CommandeAlbum2::CommandeAlbum2(QObject* parent) : Commande2(parent)
{
}

CommandeAlbum2::~CommandeAlbum2()
{
    qDeleteAll(FAlbumPages);
}

void CommandeAlbum2::SetAlbumPU(double value)
{
    FAlbumPU = value;
    FAlbumPU_Specified = true;
}

void CommandeAlbum2::SetAlbumPUPageSupplementaire(double value)
{
    FAlbumPUPageSupplementaire = value;
    FAlbumPUPageSupplementaire_Specified = true;
}

void CommandeAlbum2::SetAlbumPages(const QList<CommandeAlbumPage2*>& value)
{
    takeOwnedList(FAlbumPages, value);
    FAlbumPages_Specified = true;
}

void CommandeAlbum2::SetAlbumPhotographeId(qint32 value)
{
    FAlbumPhotographeId = value;
    FAlbumPhotographeId_Specified = true;
}

void CommandeAlbum2::SetAlbumQuantite(qint32 value)
{
    FAlbumQuantite = value;
    FAlbumQuantite_Specified = true;
}

void CommandeAlbum2::SetAlbumQuantitePagesSupplementaires(qint32 value)
{
    FAlbumQuantitePagesSupplementaires = value;
    FAlbumQuantitePagesSupplementaires_Specified = true;
}

void CommandeAlbum2::SetAlbumTypeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FAlbumTypeTarif = value;
    FAlbumTypeTarif_Specified = true;
}

void CommandeAlbum2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void CommandeAlbum2::SetChannelCouvertureImprimee(qint32 value)
{
    FChannelCouvertureImprimee = value;
    FChannelCouvertureImprimee_Specified = true;
}

void CommandeAlbum2::SetHauteurPage(qint32 value)
{
    FHauteurPage = value;
    FHauteurPage_Specified = true;
}

void CommandeAlbum2::SetLargeurPage(qint32 value)
{
    FLargeurPage = value;
    FLargeurPage_Specified = true;
}

void CommandeAlbum2::SetMargeInfoTechnique(qint32 value)
{
    FMargeInfoTechnique = value;
    FMargeInfoTechnique_Specified = true;
}

void CommandeAlbum2::SetRectoVerso(bool value)
{
    FRectoVerso = value;
    FRectoVerso_Specified = true;
}

void CommandeAlbum2::SetStatutAlbum(ServiceEnums::CommandeAlbum_StatutCommandeAlbum value)
{
    FStatutAlbum = value;
    FStatutAlbum_Specified = true;
}

bool CommandeAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return Commande2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumPU_Specified;
    case 1:
        return FAlbumPUPageSupplementaire_Specified;
    case 2:
        return FAlbumPages_Specified;
    case 3:
        return FAlbumPhotographeId_Specified;
    case 4:
        return FAlbumQuantite_Specified;
    case 5:
        return FAlbumQuantitePagesSupplementaires_Specified;
    case 6:
        return FAlbumTypeTarif_Specified;
    case 7:
        return FChannel_Specified;
    case 8:
        return FChannelCouvertureImprimee_Specified;
    case 9:
        return FHauteurPage_Specified;
    case 10:
        return FLargeurPage_Specified;
    case 11:
        return FMargeInfoTechnique_Specified;
    case 12:
        return FRectoVerso_Specified;
    case 13:
        return FStatutAlbum_Specified;
    default:
        return Commande2::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CommandeAlbum2()
{
    TXMLSerializer::GlobalClassRegister<CommandeAlbum2>();
}

#include "moc_CommandeAlbum2.cpp"
