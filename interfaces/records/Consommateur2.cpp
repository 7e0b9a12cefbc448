// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Consommateur2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

Consommateur2::Consommateur2(QObject* parent) : TXMLSerializable(parent)
{
}

Consommateur2::~Consommateur2()
{
    delete FLastUpdateBook;
    delete FLastUpdateCalendar;
    delete FLastUpdateConsumer;
    delete FLastUpdateTemplate;
    delete FPrivacyPolicyAcceptDate;
}

void Consommateur2::SetAdresseCouranteId(qint32 value)
{
    FAdresseCouranteId = value;
    FAdresseCouranteId_Specified = true;
}

void Consommateur2::SetAdresseFacturationId(qint32 value)
{
    FAdresseFacturationId = value;
    FAdresseFacturationId_Specified = true;
}

void Consommateur2::SetBorneIP(const QString& value)
{
    FBorneIP = value;
    FBorneIP_Specified = true;
}

void Consommateur2::SetBorneModeCommunication(qint32 value)
{
    FBorneModeCommunication = value;
    FBorneModeCommunication_Specified = true;
}

void Consommateur2::SetCivilite(qint32 value)
{
    FCivilite = value;
    FCivilite_Specified = true;
}

void Consommateur2::SetComiteEntrepriseId(qint32 value)
{
    FComiteEntrepriseId = value;
    FComiteEntrepriseId_Specified = true;
}

void Consommateur2::SetCompteActif(bool value)
{
    FCompteActif = value;
    FCompteActif_Specified = true;
}

void Consommateur2::SetCompteComiteEntreprise(bool value)
{
    FCompteComiteEntreprise = value;
    FCompteComiteEntreprise_Specified = true;
}

void Consommateur2::SetEmail(const QString& value)
{
    FEmail = value;
    FEmail_Specified = true;
}

void Consommateur2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Consommateur2::SetKeyboard(qint32 value)
{
    FKeyboard = value;
    FKeyboard_Specified = true;
}

void Consommateur2::SetKioskConsumerDetails(const QString& value)
{
    FKioskConsumerDetails = value;
    FKioskConsumerDetails_Specified = true;
}

void Consommateur2::SetKioskDelayReset(qint32 value)
{
    FKioskDelayReset = value;
    FKioskDelayReset_Specified = true;
}

void Consommateur2::SetKioskQtyReceipts(qint32 value)
{
    FKioskQtyReceipts = value;
    FKioskQtyReceipts_Specified = true;
}

void Consommateur2::SetKioskSelfPrintAuth(bool value)
{
    FKioskSelfPrintAuth = value;
    FKioskSelfPrintAuth_Specified = true;
}

void Consommateur2::SetLastUpdateBook(TXSDateTime* value)
{
    takeOwned(FLastUpdateBook, value);
    FLastUpdateBook_Specified = true;
}

void Consommateur2::SetLastUpdateCalendar(TXSDateTime* value)
{
    takeOwned(FLastUpdateCalendar, value);
    FLastUpdateCalendar_Specified = true;
}

void Consommateur2::SetLastUpdateConsumer(TXSDateTime* value)
{
    takeOwned(FLastUpdateConsumer, value);
    FLastUpdateConsumer_Specified = true;
}

void Consommateur2::SetLastUpdateTemplate(TXSDateTime* value)
{
    takeOwned(FLastUpdateTemplate, value);
    FLastUpdateTemplate_Specified = true;
}

void Consommateur2::SetLogin(const QString& value)
{
    FLogin = value;
    FLogin_Specified = true;
}

void Consommateur2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void Consommateur2::SetNumero(const QString& value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void Consommateur2::SetPassword(const QString& value)
{
    FPassword = value;
    FPassword_Specified = true;
}

void Consommateur2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void Consommateur2::SetPrenom(const QString& value)
{
    FPrenom = value;
    FPrenom_Specified = true;
}

void Consommateur2::SetPrivacyPolicyAcceptDate(TXSDateTime* value)
{
    takeOwned(FPrivacyPolicyAcceptDate, value);
    FPrivacyPolicyAcceptDate_Specified = true;
}

void Consommateur2::SetSoldePacks(qint32 value)
{
    FSoldePacks = value;
    FSoldePacks_Specified = true;
}

void Consommateur2::SetTypeCons(qint32 value)
{
    FTypeCons = value;
    FTypeCons_Specified = true;
}

void Consommateur2::SetTypeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeTarif = value;
    FTypeTarif_Specified = true;
}

bool Consommateur2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAdresseCouranteId_Specified;
    case 1:
        return FAdresseFacturationId_Specified;
    case 2:
        return FBorneIP_Specified;
    case 3:
        return FBorneModeCommunication_Specified;
    case 4:
        return FCivilite_Specified;
    case 5:
        return FComiteEntrepriseId_Specified;
    case 6:
        return FCompteActif_Specified;
    case 7:
        return FCompteComiteEntreprise_Specified;
    case 8:
        return FEmail_Specified;
    case 9:
        return FId_Specified;
    case 10:
        return FKeyboard_Specified;
    case 11:
        return FKioskConsumerDetails_Specified;
    case 12:
        return FKioskDelayReset_Specified;
    case 13:
        return FKioskQtyReceipts_Specified;
    case 14:
        return FKioskSelfPrintAuth_Specified;
    case 15:
        return FLastUpdateBook_Specified;
    case 16:
        return FLastUpdateCalendar_Specified;
    case 17:
        return FLastUpdateConsumer_Specified;
    case 18:
        return FLastUpdateTemplate_Specified;
    case 19:
        return FLogin_Specified;
    case 20:
        return FNom_Specified;
    case 21:
        return FNumero_Specified;
    case 22:
        return FPassword_Specified;
    case 23:
        return FPhotographeId_Specified;
    case 24:
        return FPrenom_Specified;
    case 25:
        return FPrivacyPolicyAcceptDate_Specified;
    case 26:
        return FSoldePacks_Specified;
    case 27:
        return FTypeCons_Specified;
    case 28:
        return FTypeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Consommateur2()
{
    TXMLSerializer::GlobalClassRegister<Consommateur2>();
}

#include "moc_Consommateur2.cpp"
