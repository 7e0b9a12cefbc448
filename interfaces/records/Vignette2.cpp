// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Vignette2.h"

#include "foundation/serializer/XMLSerializer.h"

Vignette2::Vignette2(QObject* parent) : TXMLSerializable(parent)
{
}

Vignette2::~Vignette2()
{
}

void Vignette2::SetImage(const QByteArray& value)
{
    FImage = value;
    FImage_Specified = true;
}

void Vignette2::SetMD5(const QString& value)
{
    FMD5 = value;
    FMD5_Specified = true;
}

void Vignette2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void Vignette2::SetVignetteId(qint32 value)
{
    FVignetteId = value;
    FVignetteId_Specified = true;
}

bool Vignette2::IsPropertyStored(const QMetaProperty& prop) const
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
    case 3:
        return FVignetteId_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Vignette2()
{
    TXMLSerializer::GlobalClassRegister<Vignette2>();
}

#include "moc_Vignette2.cpp"
