// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/AlbumPhotographe2.h"

#include "foundation/serializer/XMLSerializer.h"

AlbumPhotographe2::AlbumPhotographe2(QObject* parent) : AlbumTervalo2(parent)
{
}

AlbumPhotographe2::~AlbumPhotographe2()
{
}

void AlbumPhotographe2::SetAlbumPhotographeId(qint32 value)
{
    FAlbumPhotographeId = value;
    FAlbumPhotographeId_Specified = true;
}

void AlbumPhotographe2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void AlbumPhotographe2::SetChannelCouvertureImprimee(qint32 value)
{
    FChannelCouvertureImprimee = value;
    FChannelCouvertureImprimee_Specified = true;
}

void AlbumPhotographe2::SetCouleurMatierePhotographe(const QString& value)
{
    FCouleurMatierePhotographe = value;
    FCouleurMatierePhotographe_Specified = true;
}

void AlbumPhotographe2::SetDescriptionAlbumPhotographe(const QString& value)
{
    FDescriptionAlbumPhotographe = value;
    FDescriptionAlbumPhotographe_Specified = true;
}

void AlbumPhotographe2::SetDescriptionReliurePhotographe(const QString& value)
{
    FDescriptionReliurePhotographe = value;
    FDescriptionReliurePhotographe_Specified = true;
}

void AlbumPhotographe2::SetFdpcIgnore(bool value)
{
    FFdpcIgnore = value;
    FFdpcIgnore_Specified = true;
}

void AlbumPhotographe2::SetGammeFondId(qint32 value)
{
    FGammeFondId = value;
    FGammeFondId_Specified = true;
}

void AlbumPhotographe2::SetNomAlbumPhotographe(const QString& value)
{
    FNomAlbumPhotographe = value;
    FNomAlbumPhotographe_Specified = true;
}

void AlbumPhotographe2::SetNombrePagesMaxi(qint32 value)
{
    FNombrePagesMaxi = value;
    FNombrePagesMaxi_Specified = true;
}

void AlbumPhotographe2::SetNombrePagesMini(qint32 value)
{
    FNombrePagesMini = value;
    FNombrePagesMini_Specified = true;
}

void AlbumPhotographe2::SetNombrePhotosMaxi(qint32 value)
{
    FNombrePhotosMaxi = value;
    FNombrePhotosMaxi_Specified = true;
}

void AlbumPhotographe2::SetNombrePhotosMini(qint32 value)
{
    FNombrePhotosMini = value;
    FNombrePhotosMini_Specified = true;
}

void AlbumPhotographe2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void AlbumPhotographe2::SetPositionAffichage(qint32 value)
{
    FPositionAffichage = value;
    FPositionAffichage_Specified = true;
}

void AlbumPhotographe2::SetRectoVerso(bool value)
{
    FRectoVerso = value;
    FRectoVerso_Specified = true;
}

void AlbumPhotographe2::SetTypeReliurePhotographe(const QString& value)
{
    FTypeReliurePhotographe = value;
    FTypeReliurePhotographe_Specified = true;
}

void AlbumPhotographe2::SetTypesDeTarif(const QList<ServiceEnums::Tarif_TypeTarif>& value)
{
    FTypesDeTarif = value;
    FTypesDeTarif_Specified = true;
}

bool AlbumPhotographe2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return AlbumTervalo2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumPhotographeId_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FChannelCouvertureImprimee_Specified;
    case 3:
        return FCouleurMatierePhotographe_Specified;
    case 4:
        return FDescriptionAlbumPhotographe_Specified;
    case 5:
        return FDescriptionReliurePhotographe_Specified;
    case 6:
        return FFdpcIgnore_Specified;
    case 7:
        return FGammeFondId_Specified;
    case 8:
        return FNomAlbumPhotographe_Specified;
    case 9:
        return FNombrePagesMaxi_Specified;
    case 10:
        return FNombrePagesMini_Specified;
    case 11:
        return FNombrePhotosMaxi_Specified;
    case 12:
        return FNombrePhotosMini_Specified;
    case 13:
        return FPhotographeId_Specified;
    case 14:
        return FPositionAffichage_Specified;
    case 15:
        return FRectoVerso_Specified;
    case 16:
        return FTypeReliurePhotographe_Specified;
    case 17:
        return FTypesDeTarif_Specified;
    default:
        return AlbumTervalo2::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_AlbumPhotographe2()
{
    TXMLSerializer::GlobalClassRegister<AlbumPhotographe2>();
}

#include "moc_AlbumPhotographe2.cpp"
