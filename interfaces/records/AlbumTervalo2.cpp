// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/AlbumTervalo2.h"

#include "foundation/serializer/XMLSerializer.h"

AlbumTervalo2::AlbumTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

AlbumTervalo2::~AlbumTervalo2()
{
}

void AlbumTervalo2::SetAlbTvlTexture(ServiceEnums::AlbumTervalo_Texture value)
{
    FAlbTvlTexture = value;
    FAlbTvlTexture_Specified = true;
}

void AlbumTervalo2::SetAlbumTervaloId(qint32 value)
{
    FAlbumTervaloId = value;
    FAlbumTervaloId_Specified = true;
}

void AlbumTervalo2::SetAlbumSaisiParPhotographe(bool value)
{
    FAlbumSaisiParPhotographe = value;
    FAlbumSaisiParPhotographe_Specified = true;
}

void AlbumTervalo2::SetCouleurInterieur(const QString& value)
{
    FCouleurInterieur = value;
    FCouleurInterieur_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereId(qint32 value)
{
    FCouleurMatiereId = value;
    FCouleurMatiereId_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereIdBack(qint32 value)
{
    FCouleurMatiereIdBack = value;
    FCouleurMatiereIdBack_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereTervalo(const QString& value)
{
    FCouleurMatiereTervalo = value;
    FCouleurMatiereTervalo_Specified = true;
}

void AlbumTervalo2::SetCouvertureBackCustomizable(bool value)
{
    FCouvertureBackCustomizable = value;
    FCouvertureBackCustomizable_Specified = true;
}

void AlbumTervalo2::SetCouvertureFrontCustomizable(bool value)
{
    FCouvertureFrontCustomizable = value;
    FCouvertureFrontCustomizable_Specified = true;
}

void AlbumTervalo2::SetCouvertureId(qint32 value)
{
    FCouvertureId = value;
    FCouvertureId_Specified = true;
}

void AlbumTervalo2::SetCouvertureImprimee(bool value)
{
    FCouvertureImprimee = value;
    FCouvertureImprimee_Specified = true;
}

void AlbumTervalo2::SetDescriptionCouvertureTervalo(const QString& value)
{
    FDescriptionCouvertureTervalo = value;
    FDescriptionCouvertureTervalo_Specified = true;
}

void AlbumTervalo2::SetEpaisseurDos(qint32 value)
{
    FEpaisseurDos = value;
    FEpaisseurDos_Specified = true;
}

void AlbumTervalo2::SetEpaisseurDosTechnique(qint32 value)
{
    FEpaisseurDosTechnique = value;
    FEpaisseurDosTechnique_Specified = true;
}

void AlbumTervalo2::SetFamilleFondId(qint32 value)
{
    FFamilleFondId = value;
    FFamilleFondId_Specified = true;
}

void AlbumTervalo2::SetFournisseur(const QString& value)
{
    FFournisseur = value;
    FFournisseur_Specified = true;
}

void AlbumTervalo2::SetFournisseurId(qint32 value)
{
    FFournisseurId = value;
    FFournisseurId_Specified = true;
}

void AlbumTervalo2::SetHauteurCouverture(qint32 value)
{
    FHauteurCouverture = value;
    FHauteurCouverture_Specified = true;
}

void AlbumTervalo2::SetHauteurPage(qint32 value)
{
    FHauteurPage = value;
    FHauteurPage_Specified = true;
}

void AlbumTervalo2::SetHauteurPhoto1erePage(qint32 value)
{
    FHauteurPhoto1erePage = value;
    FHauteurPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetLargeurCouverture(qint32 value)
{
    FLargeurCouverture = value;
    FLargeurCouverture_Specified = true;
}

void AlbumTervalo2::SetLargeurPage(qint32 value)
{
    FLargeurPage = value;
    FLargeurPage_Specified = true;
}

void AlbumTervalo2::SetLargeurPhoto1erePage(qint32 value)
{
    FLargeurPhoto1erePage = value;
    FLargeurPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetMargeInfoTechnique(qint32 value)
{
    FMargeInfoTechnique = value;
    FMargeInfoTechnique_Specified = true;
}

void AlbumTervalo2::SetNomModeleTervalo(const QString& value)
{
    FNomModeleTervalo = value;
    FNomModeleTervalo_Specified = true;
}

void AlbumTervalo2::SetNomReliureTervalo(const QString& value)
{
    FNomReliureTervalo = value;
    FNomReliureTervalo_Specified = true;
}

void AlbumTervalo2::SetPhotoEn1erePage(bool value)
{
    FPhotoEn1erePage = value;
    FPhotoEn1erePage_Specified = true;
}

void AlbumTervalo2::SetReliureId(qint32 value)
{
    FReliureId = value;
    FReliureId_Specified = true;
}

void AlbumTervalo2::SetSensPhoto1erePage(const QString& value)
{
    FSensPhoto1erePage = value;
    FSensPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetXPhoto1erePage(qint32 value)
{
    FXPhoto1erePage = value;
    FXPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetYPhoto1erePage(qint32 value)
{
    FYPhoto1erePage = value;
    FYPhoto1erePage_Specified = true;
}

bool AlbumTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbTvlTexture_Specified;
    case 1:
        return FAlbumTervaloId_Specified;
    case 2:
        return FAlbumSaisiParPhotographe_Specified;
    case 3:
        return FCouleurInterieur_Specified;
    case 4:
        return FCouleurMatiereId_Specified;
    case 5:
        return FCouleurMatiereIdBack_Specified;
    case 6:
        return FCouleurMatiereTervalo_Specified;
    case 7:
        return FCouvertureBackCustomizable_Specified;
    case 8:
        return FCouvertureFrontCustomizable_Specified;
    case 9:
        return FCouvertureId_Specified;
    case 10:
        return FCouvertureImprimee_Specified;
    case 11:
        return FDescriptionCouvertureTervalo_Specified;
    case 12:
        return FEpaisseurDos_Specified;
    case 13:
        return FEpaisseurDosTechnique_Specified;
    case 14:
        return FFamilleFondId_Specified;
    case 15:
        return FFournisseur_Specified;
    case 16:
        return FFournisseurId_Specified;
    case 17:
        return FHauteurCouverture_Specified;
    case 18:
        return FHauteurPage_Specified;
    case 19:
        return FHauteurPhoto1erePage_Specified;
    case 20:
        return FLargeurCouverture_Specified;
    case 21:
        return FLargeurPage_Specified;
    case 22:
        return FLargeurPhoto1erePage_Specified;
    case 23:
        return FMargeInfoTechnique_Specified;
    case 24:
        return FNomModeleTervalo_Specified;
    case 25:
        return FNomReliureTervalo_Specified;
    case 26:
        return FPhotoEn1erePage_Specified;
    case 27:
        return FReliureId_Specified;
    case 28:
        return FSensPhoto1erePage_Specified;
    case 29:
        return FXPhoto1erePage_Specified;
    case 30:
        return FYPhoto1erePage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_AlbumTervalo2()
{
    TXMLSerializer::GlobalClassRegister<AlbumTervalo2>();
}

#include "moc_AlbumTervalo2.cpp"
