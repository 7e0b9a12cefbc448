// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Tirage2.h"

#include "foundation/serializer/XMLSerializer.h"

Tirage2::Tirage2(QObject* parent) : TXMLSerializable(parent)
{
}

Tirage2::~Tirage2()
{
}

void Tirage2::SetAvecMarges(bool value)
{
    FAvecMarges = value;
    FAvecMarges_Specified = true;
}

void Tirage2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void Tirage2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void Tirage2::SetFdpcIgnore(bool value)
{
    FFdpcIgnore = value;
    FFdpcIgnore_Specified = true;
}

void Tirage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Tirage2::SetIdImageTirage(qint32 value)
{
    FIdImageTirage = value;
    FIdImageTirage_Specified = true;
}

void Tirage2::SetIdTirageParent(qint32 value)
{
    FIdTirageParent = value;
    FIdTirageParent_Specified = true;
}

void Tirage2::SetImprimanteBorneId(qint32 value)
{
    FImprimanteBorneId = value;
    FImprimanteBorneId_Specified = true;
}

void Tirage2::SetImprimanteBorneLib(const QString& value)
{
    FImprimanteBorneLib = value;
    FImprimanteBorneLib_Specified = true;
}

void Tirage2::SetImprimanteBorneNomWindows(const QString& value)
{
    FImprimanteBorneNomWindows = value;
    FImprimanteBorneNomWindows_Specified = true;
}

void Tirage2::SetIsFacturerEnPacks(bool value)
{
    FIsFacturerEnPacks = value;
    FIsFacturerEnPacks_Specified = true;
}

void Tirage2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void Tirage2::SetLongueur(qint32 value)
{
    FLongueur = value;
    FLongueur_Specified = true;
}

void Tirage2::SetMasquerCadreRedim(bool value)
{
    FMasquerCadreRedim = value;
    FMasquerCadreRedim_Specified = true;
}

void Tirage2::SetMasquerFormatTirage(bool value)
{
    FMasquerFormatTirage = value;
    FMasquerFormatTirage_Specified = true;
}

void Tirage2::SetMasquerSurfaceAndBorderTirage(bool value)
{
    FMasquerSurfaceAndBorderTirage = value;
    FMasquerSurfaceAndBorderTirage_Specified = true;
}

void Tirage2::SetNomSimple(const QString& value)
{
    FNomSimple = value;
    FNomSimple_Specified = true;
}

void Tirage2::SetNomTechnique(const QString& value)
{
    FNomTechnique = value;
    FNomTechnique_Specified = true;
}

void Tirage2::SetNumeroGroupeFormat(qint32 value)
{
    FNumeroGroupeFormat = value;
    FNumeroGroupeFormat_Specified = true;
}

void Tirage2::SetNumeroGroupePapier(qint32 value)
{
    FNumeroGroupePapier = value;
    FNumeroGroupePapier_Specified = true;
}

void Tirage2::SetPackQty(qint32 value)
{
    FPackQty = value;
    FPackQty_Specified = true;
}

void Tirage2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void Tirage2::SetPositionAffichage(qint32 value)
{
    FPositionAffichage = value;
    FPositionAffichage_Specified = true;
}

void Tirage2::SetPrefixe(const QString& value)
{
    FPrefixe = value;
    FPrefixe_Specified = true;
}

void Tirage2::SetTemplate(bool value)
{
    FTemplate = value;
    FTemplate_Specified = true;
}

void Tirage2::SetTemplateCalendrierMois(bool value)
{
    FTemplateCalendrierMois = value;
    FTemplateCalendrierMois_Specified = true;
}

void Tirage2::SetTemplateHauteur(qint32 value)
{
    FTemplateHauteur = value;
    FTemplateHauteur_Specified = true;
}

void Tirage2::SetTemplateLargeur(qint32 value)
{
    FTemplateLargeur = value;
    FTemplateLargeur_Specified = true;
}

void Tirage2::SetTemplateRectoVerso(bool value)
{
    FTemplateRectoVerso = value;
    FTemplateRectoVerso_Specified = true;
}

void Tirage2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool Tirage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAvecMarges_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FDescription_Specified;
    case 3:
        return FFdpcIgnore_Specified;
    case 4:
        return FId_Specified;
    case 5:
        return FIdImageTirage_Specified;
    case 6:
        return FIdTirageParent_Specified;
    case 7:
        return FImprimanteBorneId_Specified;
    case 8:
        return FImprimanteBorneLib_Specified;
    case 9:
        return FImprimanteBorneNomWindows_Specified;
    case 10:
        return FIsFacturerEnPacks_Specified;
    case 11:
        return FLargeur_Specified;
    case 12:
        return FLongueur_Specified;
    case 13:
        return FMasquerCadreRedim_Specified;
    case 14:
        return FMasquerFormatTirage_Specified;
    case 15:
        return FMasquerSurfaceAndBorderTirage_Specified;
    case 16:
        return FNomSimple_Specified;
    case 17:
        return FNomTechnique_Specified;
    case 18:
        return FNumeroGroupeFormat_Specified;
    case 19:
        return FNumeroGroupePapier_Specified;
    case 20:
        return FPackQty_Specified;
    case 21:
        return FPhotographeId_Specified;
    case 22:
        return FPositionAffichage_Specified;
    case 23:
        return FPrefixe_Specified;
    case 24:
        return FTemplate_Specified;
    case 25:
        return FTemplateCalendrierMois_Specified;
    case 26:
        return FTemplateHauteur_Specified;
    case 27:
        return FTemplateLargeur_Specified;
    case 28:
        return FTemplateRectoVerso_Specified;
    case 29:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Tirage2()
{
    TXMLSerializer::GlobalClassRegister<Tirage2>();
}

#include "moc_Tirage2.cpp"
