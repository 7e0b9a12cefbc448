// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/VignetteDeco2.h"

#include "foundation/serializer/XMLSerializer.h"

VignetteDeco2::VignetteDeco2(QObject* parent) : TXMLSerializable(parent)
{
}

VignetteDeco2::~VignetteDeco2()
{
}

void VignetteDeco2::SetImage(const QByteArray& value)
{
    FImage = value;
    FImage_Specified = true;
}

void VignetteDeco2::SetMD5(const QString& value)
{
    FMD5 = value;
    FMD5_Specified = true;
}

void VignetteDeco2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

bool VignetteDeco2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FImage_Specified;
    case 1:
        return FMD5_Specified;
    case 2:
        return FNom_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_VignetteDeco2()
{
    TXMLSerializer::GlobalClassRegister<VignetteDeco2>();
}

#include "moc_VignetteDeco2.cpp"
