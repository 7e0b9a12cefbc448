// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/KeyValueOfstringstring.h"

#include "foundation/serializer/XMLSerializer.h"

KeyValueOfstringstring::KeyValueOfstringstring(QObject* parent) : TXMLSerializable(parent)
{
}

KeyValueOfstringstring::~KeyValueOfstringstring()
{
}

void KeyValueOfstringstring::SetKey(const QString& value)
{
    FKey = value;
    FKey_Specified = true;
}

void KeyValueOfstringstring::SetValue(const QString& value)
{
    FValue = value;
    FValue_Specified = true;
}

bool KeyValueOfstringstring::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FKey_Specified;
    case 1:
        return FValue_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_KeyValueOfstringstring()
{
    TXMLSerializer::GlobalClassRegister<KeyValueOfstringstring>();
}

#include "moc_KeyValueOfstringstring.cpp"
