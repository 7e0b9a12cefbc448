// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Couverture2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

Couverture2::Couverture2(QObject* parent) : TXMLSerializable(parent)
{
}

Couverture2::~Couverture2()
{
    delete FImage;
    delete FImageHD;
}

void Couverture2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void Couverture2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Couverture2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void Couverture2::SetImageHD(Vignette2* value)
{
    takeOwned(FImageHD, value);
    FImageHD_Specified = true;
}

bool Couverture2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FImage_Specified;
    case 3:
        return FImageHD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Couverture2()
{
    TXMLSerializer::GlobalClassRegister<Couverture2>();
}

#include "moc_Couverture2.cpp"
