// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/LigneDeCommande2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

LigneDeCommande2::LigneDeCommande2(QObject* parent) : TXMLSerializable(parent)
{
}

LigneDeCommande2::~LigneDeCommande2()
{
    delete FCoefficientPrix;
}

void LigneDeCommande2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void LigneDeCommande2::SetCoefficientPrix(TXSDecimal* value)
{
    takeOwned(FCoefficientPrix, value);
    FCoefficientPrix_Specified = true;
}

void LigneDeCommande2::SetCommandeId(qint32 value)
{
    FCommandeId = value;
    FCommandeId_Specified = true;
}

void LigneDeCommande2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void LigneDeCommande2::SetImage(const QString& value)
{
    FImage = value;
    FImage_Specified = true;
}

void LigneDeCommande2::SetImprimanteBorneId(qint32 value)
{
    FImprimanteBorneId = value;
    FImprimanteBorneId_Specified = true;
}

void LigneDeCommande2::SetNomFichier(const QString& value)
{
    FNomFichier = value;
    FNomFichier_Specified = true;
}

void LigneDeCommande2::SetQuantite(qint32 value)
{
    FQuantite = value;
    FQuantite_Specified = true;
}

void LigneDeCommande2::SetTailleImage(qint64 value)
{
    FTailleImage = value;
    FTailleImage_Specified = true;
}

void LigneDeCommande2::SetTirageId(qint32 value)
{
    FTirageId = value;
    FTirageId_Specified = true;
}

void LigneDeCommande2::SetUnitePacks(qint32 value)
{
    FUnitePacks = value;
    FUnitePacks_Specified = true;
}

void LigneDeCommande2::SetUnitePrix(double value)
{
    FUnitePrix = value;
    FUnitePrix_Specified = true;
}

bool LigneDeCommande2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FChannel_Specified;
    case 1:
        return FCoefficientPrix_Specified;
    case 2:
        return FCommandeId_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FImage_Specified;
    case 5:
        return FImprimanteBorneId_Specified;
    case 6:
        return FNomFichier_Specified;
    case 7:
        return FQuantite_Specified;
    case 8:
        return FTailleImage_Specified;
    case 9:
        return FTirageId_Specified;
    case 10:
        return FUnitePacks_Specified;
    case 11:
        return FUnitePrix_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_LigneDeCommande2()
{
    TXMLSerializer::GlobalClassRegister<LigneDeCommande2>();
}

#include "moc_LigneDeCommande2.cpp"
