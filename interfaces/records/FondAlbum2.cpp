// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/FondAlbum2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

FondAlbum2::FondAlbum2(QObject* parent) : TXMLSerializable(parent)
{
}

FondAlbum2::~FondAlbum2()
{
    delete FImage;
    delete FImageHD;
}

void FondAlbum2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void FondAlbum2::SetFondParDefaut(bool value)
{
    FFondParDefaut = value;
    FFondParDefaut_Specified = true;
}

void FondAlbum2::SetHauteur(qint32 value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void FondAlbum2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void FondAlbum2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void FondAlbum2::SetImageHD(Vignette2* value)
{
    takeOwned(FImageHD, value);
    FImageHD_Specified = true;
}

void FondAlbum2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

bool FondAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FFondParDefaut_Specified;
    case 2:
        return FHauteur_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FImage_Specified;
    case 5:
        return FImageHD_Specified;
    case 6:
        return FLargeur_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_FondAlbum2()
{
    TXMLSerializer::GlobalClassRegister<FondAlbum2>();
}

#include "moc_FondAlbum2.cpp"
