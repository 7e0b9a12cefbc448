// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Adresse2.h"

#include "foundation/serializer/XMLSerializer.h"

Adresse2::Adresse2(QObject* parent) : TXMLSerializable(parent)
{
}

Adresse2::~Adresse2()
{
}

void Adresse2::SetBoitePostale(const QString& value)
{
    FBoitePostale = value;
    FBoitePostale_Specified = true;
}

void Adresse2::SetCodePostal(const QString& value)
{
    FCodePostal = value;
    FCodePostal_Specified = true;
}

void Adresse2::SetComplementAdresse1(const QString& value)
{
    FComplementAdresse1 = value;
    FComplementAdresse1_Specified = true;
}

void Adresse2::SetComplementAdresse2(const QString& value)
{
    FComplementAdresse2 = value;
    FComplementAdresse2_Specified = true;
}

void Adresse2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Adresse2::SetIdentite(const QString& value)
{
    FIdentite = value;
    FIdentite_Specified = true;
}

void Adresse2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Adresse2::SetPays(const QString& value)
{
    FPays = value;
    FPays_Specified = true;
}

void Adresse2::SetRue(const QString& value)
{
    FRue = value;
    FRue_Specified = true;
}

void Adresse2::SetTelephone(const QString& value)
{
    FTelephone = value;
    FTelephone_Specified = true;
}

void Adresse2::SetType_(const QString& value)
{
    FType_ = value;
    FType__Specified = true;
}

void Adresse2::SetVille(const QString& value)
{
    FVille = value;
    FVille_Specified = true;
}

bool Adresse2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBoitePostale_Specified;
    case 1:
        return FCodePostal_Specified;
    case 2:
        return FComplementAdresse1_Specified;
    case 3:
        return FComplementAdresse2_Specified;
    case 4:
        return FId_Specified;
    case 5:
        return FIdentite_Specified;
    case 6:
        return FLibelle_Specified;
    case 7:
        return FPays_Specified;
    case 8:
        return FRue_Specified;
    case 9:
        return FTelephone_Specified;
    case 10:
        return FType__Specified;
    case 11:
        return FVille_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Adresse2()
{
    TXMLSerializer::GlobalClassRegister<Adresse2>();
}

#include "moc_Adresse2.cpp"
