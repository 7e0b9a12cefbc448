// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Commande2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

Commande2::Commande2(QObject* parent) : TXMLSerializable(parent)
{
}

Commande2::~Commande2()
{
    delete FDateCommande;
    delete FDatePassage;
}

void Commande2::SetAdresseLivraisonId(qint32 value)
{
    FAdresseLivraisonId = value;
    FAdresseLivraisonId_Specified = true;
}

void Commande2::SetCmdExpress(bool value)
{
    FCmdExpress = value;
    FCmdExpress_Specified = true;
}

void Commande2::SetCmdExpressFrais(double value)
{
    FCmdExpressFrais = value;
    FCmdExpressFrais_Specified = true;
}

void Commande2::SetCmdForImprimanteBorne(bool value)
{
    FCmdForImprimanteBorne = value;
    FCmdForImprimanteBorne_Specified = true;
}

void Commande2::SetCmdLocale(bool value)
{
    FCmdLocale = value;
    FCmdLocale_Specified = true;
}

void Commande2::SetCmdLocalePath(const QString& value)
{
    FCmdLocalePath = value;
    FCmdLocalePath_Specified = true;
}

void Commande2::SetCmdMainId(qint32 value)
{
    FCmdMainId = value;
    FCmdMainId_Specified = true;
}

void Commande2::SetCmdNomConso(const QString& value)
{
    FCmdNomConso = value;
    FCmdNomConso_Specified = true;
}

void Commande2::SetCmdNumTelConso(const QString& value)
{
    FCmdNumTelConso = value;
    FCmdNumTelConso_Specified = true;
}

void Commande2::SetCmdPrintDateFormat(const QString& value)
{
    FCmdPrintDateFormat = value;
    FCmdPrintDateFormat_Specified = true;
}

void Commande2::SetCmdTaxMode(const QString& value)
{
    FCmdTaxMode = value;
    FCmdTaxMode_Specified = true;
}

void Commande2::SetCmdTaxPrice(double value)
{
    FCmdTaxPrice = value;
    FCmdTaxPrice_Specified = true;
}

void Commande2::SetCmdTaxRate(double value)
{
    FCmdTaxRate = value;
    FCmdTaxRate_Specified = true;
}

void Commande2::SetCmdTirCalib(bool value)
{
    FCmdTirCalib = value;
    FCmdTirCalib_Specified = true;
}

void Commande2::SetCommentaire(const QString& value)
{
    FCommentaire = value;
    FCommentaire_Specified = true;
}

void Commande2::SetConsommateurEmail(const QString& value)
{
    FConsommateurEmail = value;
    FConsommateurEmail_Specified = true;
}

void Commande2::SetConsommateurId(qint32 value)
{
    FConsommateurId = value;
    FConsommateurId_Specified = true;
}

void Commande2::SetConsommateurNom(const QString& value)
{
    FConsommateurNom = value;
    FConsommateurNom_Specified = true;
}

void Commande2::SetDateCommande(TXSDateTime* value)
{
    takeOwned(FDateCommande, value);
    FDateCommande_Specified = true;
}

void Commande2::SetDatePassage(TXSDateTime* value)
{
    takeOwned(FDatePassage, value);
    FDatePassage_Specified = true;
}

void Commande2::SetFraisCD(double value)
{
    FFraisCD = value;
    FFraisCD_Specified = true;
}

void Commande2::SetFraisDePort(double value)
{
    FFraisDePort = value;
    FFraisDePort_Specified = true;
}

void Commande2::SetFraisDePortPacks(qint32 value)
{
    FFraisDePortPacks = value;
    FFraisDePortPacks_Specified = true;
}

void Commande2::SetFraisDePriseEnCharge(double value)
{
    FFraisDePriseEnCharge = value;
    FFraisDePriseEnCharge_Specified = true;
}

void Commande2::SetFraisIndex(double value)
{
    FFraisIndex = value;
    FFraisIndex_Specified = true;
}

void Commande2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Commande2::SetLivraisonPostale(bool value)
{
    FLivraisonPostale = value;
    FLivraisonPostale_Specified = true;
}

void Commande2::SetNumero(const QString& value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void Commande2::SetNumeroVersion(const QString& value)
{
    FNumeroVersion = value;
    FNumeroVersion_Specified = true;
}

void Commande2::SetReference(const QString& value)
{
    FReference = value;
    FReference_Specified = true;
}

void Commande2::SetSoldePacks(qint32 value)
{
    FSoldePacks = value;
    FSoldePacks_Specified = true;
}

void Commande2::SetStatut(const QString& value)
{
    FStatut = value;
    FStatut_Specified = true;
}

void Commande2::SetType_(ServiceEnums::Commande_TypeCommande value)
{
    FType_ = value;
    FType__Specified = true;
}

bool Commande2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAdresseLivraisonId_Specified;
    case 1:
        return FCmdExpress_Specified;
    case 2:
        return FCmdExpressFrais_Specified;
    case 3:
        return FCmdForImprimanteBorne_Specified;
    case 4:
        return FCmdLocale_Specified;
    case 5:
        return FCmdLocalePath_Specified;
    case 6:
        return FCmdMainId_Specified;
    case 7:
        return FCmdNomConso_Specified;
    case 8:
        return FCmdNumTelConso_Specified;
    case 9:
        return FCmdPrintDateFormat_Specified;
    case 10:
        return FCmdTaxMode_Specified;
    case 11:
        return FCmdTaxPrice_Specified;
    case 12:
        return FCmdTaxRate_Specified;
    case 13:
        return FCmdTirCalib_Specified;
    case 14:
        return FCommentaire_Specified;
    case 15:
        return FConsommateurEmail_Specified;
    case 16:
        return FConsommateurId_Specified;
    case 17:
        return FConsommateurNom_Specified;
    case 18:
        return FDateCommande_Specified;
    case 19:
        return FDatePassage_Specified;
    case 20:
        return FFraisCD_Specified;
    case 21:
        return FFraisDePort_Specified;
    case 22:
        return FFraisDePortPacks_Specified;
    case 23:
        return FFraisDePriseEnCharge_Specified;
    case 24:
        return FFraisIndex_Specified;
    case 25:
        return FId_Specified;
    case 26:
        return FLivraisonPostale_Specified;
    case 27:
        return FNumero_Specified;
    case 28:
        return FNumeroVersion_Specified;
    case 29:
        return FReference_Specified;
    case 30:
        return FSoldePacks_Specified;
    case 31:
        return FStatut_Specified;
    case 32:
        return FType__Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Commande2()
{
    TXMLSerializer::GlobalClassRegister<Commande2>();
}

#include "moc_Commande2.cpp"
