// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CommandeTemplateCadre2.h"

#include "foundation/serializer/XMLSerializer.h"

CommandeTemplateCadre2::CommandeTemplateCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeTemplateCadre2::~CommandeTemplateCadre2()
{
}

void CommandeTemplateCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void CommandeTemplateCadre2::SetBackground(bool value)
{
    FBackground = value;
    FBackground_Specified = true;
}

void CommandeTemplateCadre2::SetCmdLignId(qint32 value)
{
    FCmdLignId = value;
    FCmdLignId_Specified = true;
}

void CommandeTemplateCadre2::SetCommandeId(qint32 value)
{
    FCommandeId = value;
    FCommandeId_Specified = true;
}

void CommandeTemplateCadre2::SetCouleurLisere(const QString& value)
{
    FCouleurLisere = value;
    FCouleurLisere_Specified = true;
}

void CommandeTemplateCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void CommandeTemplateCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeTemplateCadre2::SetIdFond(qint32 value)
{
    FIdFond = value;
    FIdFond_Specified = true;
}

void CommandeTemplateCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void CommandeTemplateCadre2::SetLargeurLisere(double value)
{
    FLargeurLisere = value;
    FLargeurLisere_Specified = true;
}

void CommandeTemplateCadre2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

void CommandeTemplateCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void CommandeTemplateCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

void CommandeTemplateCadre2::SetZoneTexte(bool value)
{
    FZoneTexte = value;
    FZoneTexte_Specified = true;
}

bool CommandeTemplateCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FBackground_Specified;
    case 2:
        return FCmdLignId_Specified;
    case 3:
        return FCommandeId_Specified;
    case 4:
        return FCouleurLisere_Specified;
    case 5:
        return FHauteur_Specified;
    case 6:
        return FId_Specified;
    case 7:
        return FIdFond_Specified;
    case 8:
        return FLargeur_Specified;
    case 9:
        return FLargeurLisere_Specified;
    case 10:
        return FNumeroPage_Specified;
    case 11:
        return FX_Specified;
    case 12:
        return FY_Specified;
    case 13:
        return FZoneTexte_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CommandeTemplateCadre2()
{
    TXMLSerializer::GlobalClassRegister<CommandeTemplateCadre2>();
}

#include "moc_CommandeTemplateCadre2.cpp"
