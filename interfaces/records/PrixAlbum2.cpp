// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/PrixAlbum2.h"

#include "foundation/serializer/XMLSerializer.h"

PrixAlbum2::PrixAlbum2(QObject* parent) : TXMLSerializable(parent)
{
}

PrixAlbum2::~PrixAlbum2()
{
}

void PrixAlbum2::SetAlbumId(qint32 value)
{
    FAlbumId = value;
    FAlbumId_Specified = true;
}

void PrixAlbum2::SetCout(double value)
{
    FCout = value;
    FCout_Specified = true;
}

void PrixAlbum2::SetEstTarifPageSupplementaire(bool value)
{
    FEstTarifPageSupplementaire = value;
    FEstTarifPageSupplementaire_Specified = true;
}

void PrixAlbum2::SetPrixId(qint32 value)
{
    FPrixId = value;
    FPrixId_Specified = true;
}

void PrixAlbum2::SetQuantiteMaximale(qint32 value)
{
    FQuantiteMaximale = value;
    FQuantiteMaximale_Specified = true;
}

void PrixAlbum2::SetQuantiteMinimale(qint32 value)
{
    FQuantiteMinimale = value;
    FQuantiteMinimale_Specified = true;
}

void PrixAlbum2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool PrixAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumId_Specified;
    case 1:
        return FCout_Specified;
    case 2:
        return FEstTarifPageSupplementaire_Specified;
    case 3:
        return FPrixId_Specified;
    case 4:
        return FQuantiteMaximale_Specified;
    case 5:
        return FQuantiteMinimale_Specified;
    case 6:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_PrixAlbum2()
{
    TXMLSerializer::GlobalClassRegister<PrixAlbum2>();
}

#include "moc_PrixAlbum2.cpp"
