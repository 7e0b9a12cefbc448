// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/CouleurMatiere2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

CouleurMatiere2::CouleurMatiere2(QObject* parent) : TXMLSerializable(parent)
{
}

CouleurMatiere2::~CouleurMatiere2()
{
    delete FImage;
    delete FImageCouvHD;
}

void CouleurMatiere2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void CouleurMatiere2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CouleurMatiere2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void CouleurMatiere2::SetImageCouvHD(Vignette2* value)
{
    takeOwned(FImageCouvHD, value);
    FImageCouvHD_Specified = true;
}

bool CouleurMatiere2::IsPropertyStored(const QMetaProperty& prop) const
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
        return FImageCouvHD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_CouleurMatiere2()
{
    TXMLSerializer::GlobalClassRegister<CouleurMatiere2>();
}

#include "moc_CouleurMatiere2.cpp"
