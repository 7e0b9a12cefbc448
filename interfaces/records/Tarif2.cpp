// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Tarif2.h"

#include "foundation/serializer/XMLSerializer.h"

Tarif2::Tarif2(QObject* parent) : TXMLSerializable(parent)
{
}

Tarif2::~Tarif2()
{
}

void Tarif2::SetCoutEnPacks(qint32 value)
{
    FCoutEnPacks = value;
    FCoutEnPacks_Specified = true;
}

void Tarif2::SetCoutEnPrix(double value)
{
    FCoutEnPrix = value;
    FCoutEnPrix_Specified = true;
}

void Tarif2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Tarif2::SetQuantiteMaximale(qint32 value)
{
    FQuantiteMaximale = value;
    FQuantiteMaximale_Specified = true;
}

void Tarif2::SetQuantiteMinimale(qint32 value)
{
    FQuantiteMinimale = value;
    FQuantiteMinimale_Specified = true;
}

void Tarif2::SetTirageId(qint32 value)
{
    FTirageId = value;
    FTirageId_Specified = true;
}

void Tarif2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool Tarif2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCoutEnPacks_Specified;
    case 1:
        return FCoutEnPrix_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FQuantiteMaximale_Specified;
    case 4:
        return FQuantiteMinimale_Specified;
    case 5:
        return FTirageId_Specified;
    case 6:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Tarif2()
{
    TXMLSerializer::GlobalClassRegister<Tarif2>();
}

#include "moc_Tarif2.cpp"
