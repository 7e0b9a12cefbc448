// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Monnaie2.h"

#include "foundation/serializer/XMLSerializer.h"

Monnaie2::Monnaie2(QObject* parent) : TXMLSerializable(parent)
{
}

Monnaie2::~Monnaie2()
{
}

void Monnaie2::SetCode(const QString& value)
{
    FCode = value;
    FCode_Specified = true;
}

void Monnaie2::SetDecimals(qint32 value)
{
    FDecimals = value;
    FDecimals_Specified = true;
}

void Monnaie2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Monnaie2::SetIsoCodeNum(const QString& value)
{
    FIsoCodeNum = value;
    FIsoCodeNum_Specified = true;
}

void Monnaie2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Monnaie2::SetPaypalOk(bool value)
{
    FPaypalOk = value;
    FPaypalOk_Specified = true;
}

void Monnaie2::SetSymbole(const QString& value)
{
    FSymbole = value;
    FSymbole_Specified = true;
}

void Monnaie2::SetSymboleAgauche(bool value)
{
    FSymboleAgauche = value;
    FSymboleAgauche_Specified = true;
}

bool Monnaie2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCode_Specified;
    case 1:
        return FDecimals_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FIsoCodeNum_Specified;
    case 4:
        return FLibelle_Specified;
    case 5:
        return FPaypalOk_Specified;
    case 6:
        return FSymbole_Specified;
    case 7:
        return FSymboleAgauche_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Monnaie2()
{
    TXMLSerializer::GlobalClassRegister<Monnaie2>();
}

#include "moc_Monnaie2.cpp"
