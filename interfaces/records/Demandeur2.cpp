// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Demandeur2.h"

#include "foundation/serializer/XMLSerializer.h"

Demandeur2::Demandeur2(QObject* parent) : TXMLSerializable(parent)
{
}

Demandeur2::~Demandeur2()
{
}

void Demandeur2::SetCodeLangue(const QString& value)
{
    FCodeLangue = value;
    FCodeLangue_Specified = true;
}

void Demandeur2::SetLogin(const QString& value)
{
    FLogin = value;
    FLogin_Specified = true;
}

void Demandeur2::SetPassword(const QString& value)
{
    FPassword = value;
    FPassword_Specified = true;
}

void Demandeur2::SetTypeDemandeur(ServiceEnums::Demandeur_Profil value)
{
    FTypeDemandeur = value;
    FTypeDemandeur_Specified = true;
}

void Demandeur2::SetVersion(const QString& value)
{
    FVersion = value;
    FVersion_Specified = true;
}

bool Demandeur2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCodeLangue_Specified;
    case 1:
        return FLogin_Specified;
    case 2:
        return FPassword_Specified;
    case 3:
        return FTypeDemandeur_Specified;
    case 4:
        return FVersion_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Demandeur2()
{
    TXMLSerializer::GlobalClassRegister<Demandeur2>();
}

#include "moc_Demandeur2.cpp"
