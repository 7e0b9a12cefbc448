// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/HistoConsoCommande2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

HistoConsoCommande2::HistoConsoCommande2(QObject* parent) : TXMLSerializable(parent)
{
}

HistoConsoCommande2::~HistoConsoCommande2()
{
    delete FDateCommande;
}

void HistoConsoCommande2::SetConsommateurId(qint32 value)
{
    FConsommateurId = value;
    FConsommateurId_Specified = true;
}

void HistoConsoCommande2::SetCoutEnPacks(qint32 value)
{
    FCoutEnPacks = value;
    FCoutEnPacks_Specified = true;
}

void HistoConsoCommande2::SetDateCommande(TXSDateTime* value)
{
    takeOwned(FDateCommande, value);
    FDateCommande_Specified = true;
}

void HistoConsoCommande2::SetFraisDePortEuros(double value)
{
    FFraisDePortEuros = value;
    FFraisDePortEuros_Specified = true;
}

void HistoConsoCommande2::SetFraisDePortPack(qint32 value)
{
    FFraisDePortPack = value;
    FFraisDePortPack_Specified = true;
}

void HistoConsoCommande2::SetFraisDePriseEnCharge(double value)
{
    FFraisDePriseEnCharge = value;
    FFraisDePriseEnCharge_Specified = true;
}

void HistoConsoCommande2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void HistoConsoCommande2::SetMontant(double value)
{
    FMontant = value;
    FMontant_Specified = true;
}

void HistoConsoCommande2::SetNumero(const QString& value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void HistoConsoCommande2::SetReference(const QString& value)
{
    FReference = value;
    FReference_Specified = true;
}

void HistoConsoCommande2::SetStatut(ServiceEnums::HistoConsoCommande_StatutCommande value)
{
    FStatut = value;
    FStatut_Specified = true;
}

void HistoConsoCommande2::SetStatutPaiement(const QString& value)
{
    FStatutPaiement = value;
    FStatutPaiement_Specified = true;
}

bool HistoConsoCommande2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FConsommateurId_Specified;
    case 1:
        return FCoutEnPacks_Specified;
    case 2:
        return FDateCommande_Specified;
    case 3:
        return FFraisDePortEuros_Specified;
    case 4:
        return FFraisDePortPack_Specified;
    case 5:
        return FFraisDePriseEnCharge_Specified;
    case 6:
        return FId_Specified;
    case 7:
        return FMontant_Specified;
    case 8:
        return FNumero_Specified;
    case 9:
        return FReference_Specified;
    case 10:
        return FStatut_Specified;
    case 11:
        return FStatutPaiement_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_HistoConsoCommande2()
{
    TXMLSerializer::GlobalClassRegister<HistoConsoCommande2>();
}

#include "moc_HistoConsoCommande2.cpp"
