// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/GroupeProduitPhotographe2.h"

#include "foundation/serializer/XMLSerializer.h"

GroupeProduitPhotographe2::GroupeProduitPhotographe2(QObject* parent) : TXMLSerializable(parent)
{
}

GroupeProduitPhotographe2::~GroupeProduitPhotographe2()
{
}

void GroupeProduitPhotographe2::SetNumeroRessource(qint32 value)
{
    FNumeroRessource = value;
    FNumeroRessource_Specified = true;
}

void GroupeProduitPhotographe2::SetPositionAffichage(qint32 value)
{
    FPositionAffichage = value;
    FPositionAffichage_Specified = true;
}

void GroupeProduitPhotographe2::SetType_(ServiceEnums::GroupeProduitPhotographe_TypeGroupe value)
{
    FType_ = value;
    FType__Specified = true;
}

bool GroupeProduitPhotographe2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FNumeroRessource_Specified;
    case 1:
        return FPositionAffichage_Specified;
    case 2:
        return FType__Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_GroupeProduitPhotographe2()
{
    TXMLSerializer::GlobalClassRegister<GroupeProduitPhotographe2>();
}

#include "moc_GroupeProduitPhotographe2.cpp"
