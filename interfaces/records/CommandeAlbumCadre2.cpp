// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CommandeAlbumCadre2.h"

#include "foundation/serializer/XMLSerializer.h"

CommandeAlbumCadre2::CommandeAlbumCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeAlbumCadre2::~CommandeAlbumCadre2()
{
}

void CommandeAlbumCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void CommandeAlbumCadre2::SetCmdLignId(qint32 value)
{
    FCmdLignId = value;
    FCmdLignId_Specified = true;
}

void CommandeAlbumCadre2::SetCommandeAlbumPageId(qint32 value)
{
    FCommandeAlbumPageId = value;
    FCommandeAlbumPageId_Specified = true;
}

void CommandeAlbumCadre2::SetCouleurLisere(const QString& value)
{
    FCouleurLisere = value;
    FCouleurLisere_Specified = true;
}

void CommandeAlbumCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void CommandeAlbumCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeAlbumCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void CommandeAlbumCadre2::SetLargeurLisere(double value)
{
    FLargeurLisere = value;
    FLargeurLisere_Specified = true;
}

void CommandeAlbumCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void CommandeAlbumCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

void CommandeAlbumCadre2::SetZoneTexte(bool value)
{
    FZoneTexte = value;
    FZoneTexte_Specified = true;
}

bool CommandeAlbumCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FCmdLignId_Specified;
    case 2:
        return FCommandeAlbumPageId_Specified;
    case 3:
        return FCouleurLisere_Specified;
    case 4:
        return FHauteur_Specified;
    case 5:
        return FId_Specified;
    case 6:
        return FLargeur_Specified;
    case 7:
        return FLargeurLisere_Specified;
    case 8:
        return FX_Specified;
    case 9:
        return FY_Specified;
    case 10:
        return FZoneTexte_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CommandeAlbumCadre2()
{
    TXMLSerializer::GlobalClassRegister<CommandeAlbumCadre2>();
}

#include "moc_CommandeAlbumCadre2.cpp"
