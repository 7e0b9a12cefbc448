// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/ConditionsKioskUse2.h"

#include "foundation/serializer/XMLSerializer.h"

ConditionsKioskUse2::ConditionsKioskUse2(QObject* parent) : TXMLSerializable(parent)
{
}

ConditionsKioskUse2::~ConditionsKioskUse2()
{
}

void ConditionsKioskUse2::SetConditionsEnabled(bool value)
{
    FConditionsEnabled = value;
    FConditionsEnabled_Specified = true;
}

void ConditionsKioskUse2::SetConditionsText(const QString& value)
{
    FConditionsText = value;
    FConditionsText_Specified = true;
}

bool ConditionsKioskUse2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FConditionsEnabled_Specified;
    case 1:
        return FConditionsText_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_ConditionsKioskUse2()
{
    TXMLSerializer::GlobalClassRegister<ConditionsKioskUse2>();
}

#include "moc_ConditionsKioskUse2.cpp"
