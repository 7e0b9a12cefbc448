// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Channel2.h"

#include "foundation/serializer/XMLSerializer.h"

Channel2::Channel2(QObject* parent) : TXMLSerializable(parent)
{
}

Channel2::~Channel2()
{
}

void Channel2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Channel2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void Channel2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Channel2::SetLongueur(qint32 value)
{
    FLongueur = value;
    FLongueur_Specified = true;
}

void Channel2::SetMarge(bool value)
{
    FMarge = value;
    FMarge_Specified = true;
}

void Channel2::SetNomTechnique(const QString& value)
{
    FNomTechnique = value;
    FNomTechnique_Specified = true;
}

void Channel2::SetNumero(qint32 value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void Channel2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void Channel2::SetTauxCompression(double value)
{
    FTauxCompression = value;
    FTauxCompression_Specified = true;
}

void Channel2::SetTauxReduction(double value)
{
    FTauxReduction = value;
    FTauxReduction_Specified = true;
}

void Channel2::SetTypePapier(const QString& value)
{
    FTypePapier = value;
    FTypePapier_Specified = true;
}

bool Channel2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FId_Specified;
    case 1:
        return FLargeur_Specified;
    case 2:
        return FLibelle_Specified;
    case 3:
        return FLongueur_Specified;
    case 4:
        return FMarge_Specified;
    case 5:
        return FNomTechnique_Specified;
    case 6:
        return FNumero_Specified;
    case 7:
        return FPhotographeId_Specified;
    case 8:
        return FTauxCompression_Specified;
    case 9:
        return FTauxReduction_Specified;
    case 10:
        return FTypePapier_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Channel2()
{
    TXMLSerializer::GlobalClassRegister<Channel2>();
}

#include "moc_Channel2.cpp"
