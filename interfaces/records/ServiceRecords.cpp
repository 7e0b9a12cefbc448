// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/ServiceRecords.h"

#include "foundation/serializer/XMLSerializer.h"

#include <mutex>

namespace {

template <class T>
void takeOwned(T*& field, T* value)
{
    if (field == value)
        return;
    delete field;
    field = value;
    // The record frees it; an earlier owner must not.
    if (field && field->parent())
        field->setParent(nullptr);
}

template <class T>
void takeOwnedList(QList<T*>& field, const QList<T*>& value)
{
    const QList<T*> old = field;
    field = value;
    for (T* item : std::as_const(field))
        if (item && item->parent())
            item->setParent(nullptr);
    for (T* item : old)
        if (!field.contains(item))
            delete item;
}

} // namespace

// --------------------------------------------------------------------------- Demandeur2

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

// --------------------------------------------------------------------------- Photographe2

Photographe2::Photographe2(QObject* parent) : TXMLSerializable(parent)
{
}

Photographe2::~Photographe2()
{
    delete FDateCreation;
    delete FPhotMonnaie;
    delete FPolitiqueConfidentialiteDateMaj;
}

void Photographe2::SetAccountStatus(ServiceEnums::PhotographerStatus value)
{
    FAccountStatus = value;
    FAccountStatus_Specified = true;
}

void Photographe2::SetAdresseMagasinId(qint32 value)
{
    FAdresseMagasinId = value;
    FAdresseMagasinId_Specified = true;
}

void Photographe2::SetCDburnOnKiosk(bool value)
{
    FCDburnOnKiosk = value;
    FCDburnOnKiosk_Specified = true;
}

void Photographe2::SetCommentaire(const QString& value)
{
    FCommentaire = value;
    FCommentaire_Specified = true;
}

void Photographe2::SetCompteActif(bool value)
{
    FCompteActif = value;
    FCompteActif_Specified = true;
}

void Photographe2::SetDateCreation(TXSDateTime* value)
{
    takeOwned(FDateCreation, value);
    FDateCreation_Specified = true;
}

void Photographe2::SetEmail(const QString& value)
{
    FEmail = value;
    FEmail_Specified = true;
}

void Photographe2::SetExpressOn(bool value)
{
    FExpressOn = value;
    FExpressOn_Specified = true;
}

void Photographe2::SetFacebookAppID(const QString& value)
{
    FFacebookAppID = value;
    FFacebookAppID_Specified = true;
}

void Photographe2::SetFacebookAppSecret(const QString& value)
{
    FFacebookAppSecret = value;
    FFacebookAppSecret_Specified = true;
}

void Photographe2::SetFraisDePortEnPacks(qint32 value)
{
    FFraisDePortEnPacks = value;
    FFraisDePortEnPacks_Specified = true;
}

void Photographe2::SetFraisDePortEnPrix(double value)
{
    FFraisDePortEnPrix = value;
    FFraisDePortEnPrix_Specified = true;
}

void Photographe2::SetFraisDePriseEnCharge(double value)
{
    FFraisDePriseEnCharge = value;
    FFraisDePriseEnCharge_Specified = true;
}

void Photographe2::SetFraisPriseEnChargeEurosMagasin(bool value)
{
    FFraisPriseEnChargeEurosMagasin = value;
    FFraisPriseEnChargeEurosMagasin_Specified = true;
}

void Photographe2::SetFrontPrintDateFormat(const QString& value)
{
    FFrontPrintDateFormat = value;
    FFrontPrintDateFormat_Specified = true;
}

void Photographe2::SetFrontPrintWithDateMD5(const QString& value)
{
    FFrontPrintWithDateMD5 = value;
    FFrontPrintWithDateMD5_Specified = true;
}

void Photographe2::SetFrontPrintWithDateTimeMD5(const QString& value)
{
    FFrontPrintWithDateTimeMD5 = value;
    FFrontPrintWithDateTimeMD5_Specified = true;
}

void Photographe2::SetFrontPrintWithoutDateMD5(const QString& value)
{
    FFrontPrintWithoutDateMD5 = value;
    FFrontPrintWithoutDateMD5_Specified = true;
}

void Photographe2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Photographe2::SetImpressionBordereauAuto(bool value)
{
    FImpressionBordereauAuto = value;
    FImpressionBordereauAuto_Specified = true;
}

void Photographe2::SetKioskLimit(qint32 value)
{
    FKioskLimit = value;
    FKioskLimit_Specified = true;
}

void Photographe2::SetKioskOrderNaming(qint32 value)
{
    FKioskOrderNaming = value;
    FKioskOrderNaming_Specified = true;
}

void Photographe2::SetLogin(const QString& value)
{
    FLogin = value;
    FLogin_Specified = true;
}

void Photographe2::SetLoginFtp(const QString& value)
{
    FLoginFtp = value;
    FLoginFtp_Specified = true;
}

void Photographe2::SetLoginFtpForUpdate(const QString& value)
{
    FLoginFtpForUpdate = value;
    FLoginFtpForUpdate_Specified = true;
}

void Photographe2::SetLoginPayPalAPI(const QString& value)
{
    FLoginPayPalAPI = value;
    FLoginPayPalAPI_Specified = true;
}

void Photographe2::SetMargeSecu(qint32 value)
{
    FMargeSecu = value;
    FMargeSecu_Specified = true;
}

void Photographe2::SetMontantPalierDeLaCommande(double value)
{
    FMontantPalierDeLaCommande = value;
    FMontantPalierDeLaCommande_Specified = true;
}

void Photographe2::SetNbBornesActives(qint32 value)
{
    FNbBornesActives = value;
    FNbBornesActives_Specified = true;
}

void Photographe2::SetNombreFeuillesParCm(double value)
{
    FNombreFeuillesParCm = value;
    FNombreFeuillesParCm_Specified = true;
}

void Photographe2::SetNumero(const QString& value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void Photographe2::SetOptionAssistantCDDisponible(bool value)
{
    FOptionAssistantCDDisponible = value;
    FOptionAssistantCDDisponible_Specified = true;
}

void Photographe2::SetOptionPaiementEnLigneDisponible(bool value)
{
    FOptionPaiementEnLigneDisponible = value;
    FOptionPaiementEnLigneDisponible_Specified = true;
}

void Photographe2::SetPassword(const QString& value)
{
    FPassword = value;
    FPassword_Specified = true;
}

void Photographe2::SetPasswordForImprimanteBorne(const QString& value)
{
    FPasswordForImprimanteBorne = value;
    FPasswordForImprimanteBorne_Specified = true;
}

void Photographe2::SetPasswordFtp(const QString& value)
{
    FPasswordFtp = value;
    FPasswordFtp_Specified = true;
}

void Photographe2::SetPasswordFtpForUpdate(const QString& value)
{
    FPasswordFtpForUpdate = value;
    FPasswordFtpForUpdate_Specified = true;
}

void Photographe2::SetPasswordPayPalAPI(const QString& value)
{
    FPasswordPayPalAPI = value;
    FPasswordPayPalAPI_Specified = true;
}

void Photographe2::SetPaymentParam1(const QString& value)
{
    FPaymentParam1 = value;
    FPaymentParam1_Specified = true;
}

void Photographe2::SetPaymentParam2(const QString& value)
{
    FPaymentParam2 = value;
    FPaymentParam2_Specified = true;
}

void Photographe2::SetPaymentParam3(const QString& value)
{
    FPaymentParam3 = value;
    FPaymentParam3_Specified = true;
}

void Photographe2::SetPhotDevise(const QString& value)
{
    FPhotDevise = value;
    FPhotDevise_Specified = true;
}

void Photographe2::SetPhotMonnaie(Monnaie2* value)
{
    takeOwned(FPhotMonnaie, value);
    FPhotMonnaie_Specified = true;
}

void Photographe2::SetPhotTaxMode(const QString& value)
{
    FPhotTaxMode = value;
    FPhotTaxMode_Specified = true;
}

void Photographe2::SetPhotTaxRate(double value)
{
    FPhotTaxRate = value;
    FPhotTaxRate_Specified = true;
}

void Photographe2::SetPhotTireuseType(ServiceEnums::Photographe_TireuseType value)
{
    FPhotTireuseType = value;
    FPhotTireuseType_Specified = true;
}

void Photographe2::SetPolitiqueConfidentialiteDateMaj(TXSDateTime* value)
{
    takeOwned(FPolitiqueConfidentialiteDateMaj, value);
    FPolitiqueConfidentialiteDateMaj_Specified = true;
}

void Photographe2::SetPolitiqueConfidentialiteUrl(const QString& value)
{
    FPolitiqueConfidentialiteUrl = value;
    FPolitiqueConfidentialiteUrl_Specified = true;
}

void Photographe2::SetPrixCd(double value)
{
    FPrixCd = value;
    FPrixCd_Specified = true;
}

void Photographe2::SetPrixExpress(double value)
{
    FPrixExpress = value;
    FPrixExpress_Specified = true;
}

void Photographe2::SetPrixIndex(double value)
{
    FPrixIndex = value;
    FPrixIndex_Specified = true;
}

void Photographe2::SetProtoFtp(const QString& value)
{
    FProtoFtp = value;
    FProtoFtp_Specified = true;
}

void Photographe2::SetProtoFtpForUpdate(const QString& value)
{
    FProtoFtpForUpdate = value;
    FProtoFtpForUpdate_Specified = true;
}

void Photographe2::SetRaisonSociale(const QString& value)
{
    FRaisonSociale = value;
    FRaisonSociale_Specified = true;
}

void Photographe2::SetResolutionDpi(qint32 value)
{
    FResolutionDpi = value;
    FResolutionDpi_Specified = true;
}

void Photographe2::SetRetourDesCommandesParPoste(bool value)
{
    FRetourDesCommandesParPoste = value;
    FRetourDesCommandesParPoste_Specified = true;
}

void Photographe2::SetRetourDesCommandesParPosteObligatoire(bool value)
{
    FRetourDesCommandesParPosteObligatoire = value;
    FRetourDesCommandesParPosteObligatoire_Specified = true;
}

void Photographe2::SetQDRfeaturesDisabled(const QStringList& value)
{
    FQDRfeaturesDisabled = value;
    FQDRfeaturesDisabled_Specified = true;
}

void Photographe2::SetTXLmodulesEnabled(const QStringList& value)
{
    FTXLmodulesEnabled = value;
    FTXLmodulesEnabled_Specified = true;
}

void Photographe2::SetSelfPrintKioskLimit(qint32 value)
{
    FSelfPrintKioskLimit = value;
    FSelfPrintKioskLimit_Specified = true;
}

void Photographe2::SetSelfPrintVersion(qint32 value)
{
    FSelfPrintVersion = value;
    FSelfPrintVersion_Specified = true;
}

void Photographe2::SetServeurFtp(const QString& value)
{
    FServeurFtp = value;
    FServeurFtp_Specified = true;
}

void Photographe2::SetServeurFtpForUpdate(const QString& value)
{
    FServeurFtpForUpdate = value;
    FServeurFtpForUpdate_Specified = true;
}

void Photographe2::SetServeurFtpOrHttp(const QString& value)
{
    FServeurFtpOrHttp = value;
    FServeurFtpOrHttp_Specified = true;
}

void Photographe2::SetSignaturePayPalAPI(const QString& value)
{
    FSignaturePayPalAPI = value;
    FSignaturePayPalAPI_Specified = true;
}

void Photographe2::SetTempsAttenteFusionCommandesAlbumSec(qint32 value)
{
    FTempsAttenteFusionCommandesAlbumSec = value;
    FTempsAttenteFusionCommandesAlbumSec_Specified = true;
}

void Photographe2::SetTempsAttenteRafraichissementDiagnosticsSec(qint32 value)
{
    FTempsAttenteRafraichissementDiagnosticsSec = value;
    FTempsAttenteRafraichissementDiagnosticsSec_Specified = true;
}

void Photographe2::SetTempsAttenteRafraichissementHistoriqueCommandesSec(qint32 value)
{
    FTempsAttenteRafraichissementHistoriqueCommandesSec = value;
    FTempsAttenteRafraichissementHistoriqueCommandesSec_Specified = true;
}

void Photographe2::SetTempsAttenteRapatriementCommandesSec(qint32 value)
{
    FTempsAttenteRapatriementCommandesSec = value;
    FTempsAttenteRapatriementCommandesSec_Specified = true;
}

void Photographe2::SetTempsAttenteSurveillanceCommandesTireuseSec(qint32 value)
{
    FTempsAttenteSurveillanceCommandesTireuseSec = value;
    FTempsAttenteSurveillanceCommandesTireuseSec_Specified = true;
}

void Photographe2::SetTpsAttenteUpdateCheckSec(qint32 value)
{
    FTpsAttenteUpdateCheckSec = value;
    FTpsAttenteUpdateCheckSec_Specified = true;
}

void Photographe2::SetTypeOnlinePaymentMode(const QString& value)
{
    FTypeOnlinePaymentMode = value;
    FTypeOnlinePaymentMode_Specified = true;
}

void Photographe2::SetTypePaiementADistance(ServiceEnums::Photographe_TypePaiementEnLigne value)
{
    FTypePaiementADistance = value;
    FTypePaiementADistance_Specified = true;
}

bool Photographe2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAccountStatus_Specified;
    case 1:
        return FAdresseMagasinId_Specified;
    case 2:
        return FCDburnOnKiosk_Specified;
    case 3:
        return FCommentaire_Specified;
    case 4:
        return FCompteActif_Specified;
    case 5:
        return FDateCreation_Specified;
    case 6:
        return FEmail_Specified;
    case 7:
        return FExpressOn_Specified;
    case 8:
        return FFacebookAppID_Specified;
    case 9:
        return FFacebookAppSecret_Specified;
    case 10:
        return FFraisDePortEnPacks_Specified;
    case 11:
        return FFraisDePortEnPrix_Specified;
    case 12:
        return FFraisDePriseEnCharge_Specified;
    case 13:
        return FFraisPriseEnChargeEurosMagasin_Specified;
    case 14:
        return FFrontPrintDateFormat_Specified;
    case 15:
        return FFrontPrintWithDateMD5_Specified;
    case 16:
        return FFrontPrintWithDateTimeMD5_Specified;
    case 17:
        return FFrontPrintWithoutDateMD5_Specified;
    case 18:
        return FId_Specified;
    case 19:
        return FImpressionBordereauAuto_Specified;
    case 20:
        return FKioskLimit_Specified;
    case 21:
        return FKioskOrderNaming_Specified;
    case 22:
        return FLogin_Specified;
    case 23:
        return FLoginFtp_Specified;
    case 24:
        return FLoginFtpForUpdate_Specified;
    case 25:
        return FLoginPayPalAPI_Specified;
    case 26:
        return FMargeSecu_Specified;
    case 27:
        return FMontantPalierDeLaCommande_Specified;
    case 28:
        return FNbBornesActives_Specified;
    case 29:
        return FNombreFeuillesParCm_Specified;
    case 30:
        return FNumero_Specified;
    case 31:
        return FOptionAssistantCDDisponible_Specified;
    case 32:
        return FOptionPaiementEnLigneDisponible_Specified;
    case 33:
        return FPassword_Specified;
    case 34:
        return FPasswordForImprimanteBorne_Specified;
    case 35:
        return FPasswordFtp_Specified;
    case 36:
        return FPasswordFtpForUpdate_Specified;
    case 37:
        return FPasswordPayPalAPI_Specified;
    case 38:
        return FPaymentParam1_Specified;
    case 39:
        return FPaymentParam2_Specified;
    case 40:
        return FPaymentParam3_Specified;
    case 41:
        return FPhotDevise_Specified;
    case 42:
        return FPhotMonnaie_Specified;
    case 43:
        return FPhotTaxMode_Specified;
    case 44:
        return FPhotTaxRate_Specified;
    case 45:
        return FPhotTireuseType_Specified;
    case 46:
        return FPolitiqueConfidentialiteDateMaj_Specified;
    case 47:
        return FPolitiqueConfidentialiteUrl_Specified;
    case 48:
        return FPrixCd_Specified;
    case 49:
        return FPrixExpress_Specified;
    case 50:
        return FPrixIndex_Specified;
    case 51:
        return FProtoFtp_Specified;
    case 52:
        return FProtoFtpForUpdate_Specified;
    case 53:
        return FRaisonSociale_Specified;
    case 54:
        return FResolutionDpi_Specified;
    case 55:
        return FRetourDesCommandesParPoste_Specified;
    case 56:
        return FRetourDesCommandesParPosteObligatoire_Specified;
    case 57:
        return FQDRfeaturesDisabled_Specified;
    case 58:
        return FTXLmodulesEnabled_Specified;
    case 59:
        return FSelfPrintKioskLimit_Specified;
    case 60:
        return FSelfPrintVersion_Specified;
    case 61:
        return FServeurFtp_Specified;
    case 62:
        return FServeurFtpForUpdate_Specified;
    case 63:
        return FServeurFtpOrHttp_Specified;
    case 64:
        return FSignaturePayPalAPI_Specified;
    case 65:
        return FTempsAttenteFusionCommandesAlbumSec_Specified;
    case 66:
        return FTempsAttenteRafraichissementDiagnosticsSec_Specified;
    case 67:
        return FTempsAttenteRafraichissementHistoriqueCommandesSec_Specified;
    case 68:
        return FTempsAttenteRapatriementCommandesSec_Specified;
    case 69:
        return FTempsAttenteSurveillanceCommandesTireuseSec_Specified;
    case 70:
        return FTpsAttenteUpdateCheckSec_Specified;
    case 71:
        return FTypeOnlinePaymentMode_Specified;
    case 72:
        return FTypePaiementADistance_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Monnaie2

Monnaie2::Monnaie2(QObject* parent) : TXMLSerializable(parent)
{
}

Monnaie2::~Monnaie2()
{
}

void Monnaie2::SetCode(const QString& value)
{
    FCode = value;
    FCode_Specified = true;
}

void Monnaie2::SetDecimals(qint32 value)
{
    FDecimals = value;
    FDecimals_Specified = true;
}

void Monnaie2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Monnaie2::SetIsoCodeNum(const QString& value)
{
    FIsoCodeNum = value;
    FIsoCodeNum_Specified = true;
}

void Monnaie2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Monnaie2::SetPaypalOk(bool value)
{
    FPaypalOk = value;
    FPaypalOk_Specified = true;
}

void Monnaie2::SetSymbole(const QString& value)
{
    FSymbole = value;
    FSymbole_Specified = true;
}

void Monnaie2::SetSymboleAgauche(bool value)
{
    FSymboleAgauche = value;
    FSymboleAgauche_Specified = true;
}

bool Monnaie2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCode_Specified;
    case 1:
        return FDecimals_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FIsoCodeNum_Specified;
    case 4:
        return FLibelle_Specified;
    case 5:
        return FPaypalOk_Specified;
    case 6:
        return FSymbole_Specified;
    case 7:
        return FSymboleAgauche_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- QDRconsumer2

QDRconsumer2::QDRconsumer2(QObject* parent) : TXMLSerializable(parent)
{
}

QDRconsumer2::~QDRconsumer2()
{
    delete FLastUpdateBook;
    delete FLastUpdateCalendar;
    delete FLastUpdateConsumer;
    delete FLastUpdateTemplate;
    delete FPrivacyPolicyConsumerDate;
    delete FPrivacyPolicyModifDate;
}

void QDRconsumer2::SetBorneIP(const QString& value)
{
    FBorneIP = value;
    FBorneIP_Specified = true;
}

void QDRconsumer2::SetBorneModeCommunication(qint32 value)
{
    FBorneModeCommunication = value;
    FBorneModeCommunication_Specified = true;
}

void QDRconsumer2::SetHasBook(bool value)
{
    FHasBook = value;
    FHasBook_Specified = true;
}

void QDRconsumer2::SetHasCalendar(bool value)
{
    FHasCalendar = value;
    FHasCalendar_Specified = true;
}

void QDRconsumer2::SetHasCard(bool value)
{
    FHasCard = value;
    FHasCard_Specified = true;
}

void QDRconsumer2::SetHasPhotoProduct(bool value)
{
    FHasPhotoProduct = value;
    FHasPhotoProduct_Specified = true;
}

void QDRconsumer2::SetHasPrint(bool value)
{
    FHasPrint = value;
    FHasPrint_Specified = true;
}

void QDRconsumer2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void QDRconsumer2::SetKeyboard(qint32 value)
{
    FKeyboard = value;
    FKeyboard_Specified = true;
}

void QDRconsumer2::SetLastUpdateBook(TXSDateTime* value)
{
    takeOwned(FLastUpdateBook, value);
    FLastUpdateBook_Specified = true;
}

void QDRconsumer2::SetLastUpdateCalendar(TXSDateTime* value)
{
    takeOwned(FLastUpdateCalendar, value);
    FLastUpdateCalendar_Specified = true;
}

void QDRconsumer2::SetLastUpdateConsumer(TXSDateTime* value)
{
    takeOwned(FLastUpdateConsumer, value);
    FLastUpdateConsumer_Specified = true;
}

void QDRconsumer2::SetLastUpdateTemplate(TXSDateTime* value)
{
    takeOwned(FLastUpdateTemplate, value);
    FLastUpdateTemplate_Specified = true;
}

void QDRconsumer2::SetMessage_(const QString& value)
{
    FMessage_ = value;
    FMessage__Specified = true;
}

void QDRconsumer2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyConsumerDate(TXSDateTime* value)
{
    takeOwned(FPrivacyPolicyConsumerDate, value);
    FPrivacyPolicyConsumerDate_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyModifDate(TXSDateTime* value)
{
    takeOwned(FPrivacyPolicyModifDate, value);
    FPrivacyPolicyModifDate_Specified = true;
}

void QDRconsumer2::SetPrivacyPolicyUrl(const QString& value)
{
    FPrivacyPolicyUrl = value;
    FPrivacyPolicyUrl_Specified = true;
}

void QDRconsumer2::SetShopName(const QString& value)
{
    FShopName = value;
    FShopName_Specified = true;
}

bool QDRconsumer2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBorneIP_Specified;
    case 1:
        return FBorneModeCommunication_Specified;
    case 2:
        return FHasBook_Specified;
    case 3:
        return FHasCalendar_Specified;
    case 4:
        return FHasCard_Specified;
    case 5:
        return FHasPhotoProduct_Specified;
    case 6:
        return FHasPrint_Specified;
    case 7:
        return FId_Specified;
    case 8:
        return FKeyboard_Specified;
    case 9:
        return FLastUpdateBook_Specified;
    case 10:
        return FLastUpdateCalendar_Specified;
    case 11:
        return FLastUpdateConsumer_Specified;
    case 12:
        return FLastUpdateTemplate_Specified;
    case 13:
        return FMessage__Specified;
    case 14:
        return FPhotographeId_Specified;
    case 15:
        return FPrivacyPolicyConsumerDate_Specified;
    case 16:
        return FPrivacyPolicyModifDate_Specified;
    case 17:
        return FPrivacyPolicyUrl_Specified;
    case 18:
        return FShopName_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Consommateur2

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

// --------------------------------------------------------------------------- Adresse2

Adresse2::Adresse2(QObject* parent) : TXMLSerializable(parent)
{
}

Adresse2::~Adresse2()
{
}

void Adresse2::SetBoitePostale(const QString& value)
{
    FBoitePostale = value;
    FBoitePostale_Specified = true;
}

void Adresse2::SetCodePostal(const QString& value)
{
    FCodePostal = value;
    FCodePostal_Specified = true;
}

void Adresse2::SetComplementAdresse1(const QString& value)
{
    FComplementAdresse1 = value;
    FComplementAdresse1_Specified = true;
}

void Adresse2::SetComplementAdresse2(const QString& value)
{
    FComplementAdresse2 = value;
    FComplementAdresse2_Specified = true;
}

void Adresse2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Adresse2::SetIdentite(const QString& value)
{
    FIdentite = value;
    FIdentite_Specified = true;
}

void Adresse2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Adresse2::SetPays(const QString& value)
{
    FPays = value;
    FPays_Specified = true;
}

void Adresse2::SetRue(const QString& value)
{
    FRue = value;
    FRue_Specified = true;
}

void Adresse2::SetTelephone(const QString& value)
{
    FTelephone = value;
    FTelephone_Specified = true;
}

void Adresse2::SetType_(const QString& value)
{
    FType_ = value;
    FType__Specified = true;
}

void Adresse2::SetVille(const QString& value)
{
    FVille = value;
    FVille_Specified = true;
}

bool Adresse2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBoitePostale_Specified;
    case 1:
        return FCodePostal_Specified;
    case 2:
        return FComplementAdresse1_Specified;
    case 3:
        return FComplementAdresse2_Specified;
    case 4:
        return FId_Specified;
    case 5:
        return FIdentite_Specified;
    case 6:
        return FLibelle_Specified;
    case 7:
        return FPays_Specified;
    case 8:
        return FRue_Specified;
    case 9:
        return FTelephone_Specified;
    case 10:
        return FType__Specified;
    case 11:
        return FVille_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Channel2

Channel2::Channel2(QObject* parent) : TXMLSerializable(parent)
{
}

Channel2::~Channel2()
{
}

void Channel2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Channel2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void Channel2::SetLibelle(const QString& value)
{
    FLibelle = value;
    FLibelle_Specified = true;
}

void Channel2::SetLongueur(qint32 value)
{
    FLongueur = value;
    FLongueur_Specified = true;
}

void Channel2::SetMarge(bool value)
{
    FMarge = value;
    FMarge_Specified = true;
}

void Channel2::SetNomTechnique(const QString& value)
{
    FNomTechnique = value;
    FNomTechnique_Specified = true;
}

void Channel2::SetNumero(qint32 value)
{
    FNumero = value;
    FNumero_Specified = true;
}

void Channel2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void Channel2::SetTauxCompression(double value)
{
    FTauxCompression = value;
    FTauxCompression_Specified = true;
}

void Channel2::SetTauxReduction(double value)
{
    FTauxReduction = value;
    FTauxReduction_Specified = true;
}

void Channel2::SetTypePapier(const QString& value)
{
    FTypePapier = value;
    FTypePapier_Specified = true;
}

bool Channel2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FId_Specified;
    case 1:
        return FLargeur_Specified;
    case 2:
        return FLibelle_Specified;
    case 3:
        return FLongueur_Specified;
    case 4:
        return FMarge_Specified;
    case 5:
        return FNomTechnique_Specified;
    case 6:
        return FNumero_Specified;
    case 7:
        return FPhotographeId_Specified;
    case 8:
        return FTauxCompression_Specified;
    case 9:
        return FTauxReduction_Specified;
    case 10:
        return FTypePapier_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- ConditionsKioskUse2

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

// --------------------------------------------------------------------------- Vignette2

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

// --------------------------------------------------------------------------- VignetteDeco2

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

// --------------------------------------------------------------------------- FrontPrintDateTime2

FrontPrintDateTime2::FrontPrintDateTime2(QObject* parent) : TXMLSerializable(parent)
{
}

FrontPrintDateTime2::~FrontPrintDateTime2()
{
    delete FImgWithDate;
    delete FImgWithDateTime;
    delete FImgWithoutDate;
}

void FrontPrintDateTime2::SetDateOrderFormat(const QString& value)
{
    FDateOrderFormat = value;
    FDateOrderFormat_Specified = true;
}

void FrontPrintDateTime2::SetFrontPrint(bool value)
{
    FFrontPrint = value;
    FFrontPrint_Specified = true;
}

void FrontPrintDateTime2::SetImgWithDate(Vignette2* value)
{
    takeOwned(FImgWithDate, value);
    FImgWithDate_Specified = true;
}

void FrontPrintDateTime2::SetImgWithDateTime(Vignette2* value)
{
    takeOwned(FImgWithDateTime, value);
    FImgWithDateTime_Specified = true;
}

void FrontPrintDateTime2::SetImgWithoutDate(Vignette2* value)
{
    takeOwned(FImgWithoutDate, value);
    FImgWithoutDate_Specified = true;
}

bool FrontPrintDateTime2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDateOrderFormat_Specified;
    case 1:
        return FFrontPrint_Specified;
    case 2:
        return FImgWithDate_Specified;
    case 3:
        return FImgWithDateTime_Specified;
    case 4:
        return FImgWithoutDate_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- KeyValueOfstringstring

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

// --------------------------------------------------------------------------- HistoConsoCommande2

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

// --------------------------------------------------------------------------- GroupeProduitPhotographe2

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

// --------------------------------------------------------------------------- Tirage2

Tirage2::Tirage2(QObject* parent) : TXMLSerializable(parent)
{
}

Tirage2::~Tirage2()
{
}

void Tirage2::SetAvecMarges(bool value)
{
    FAvecMarges = value;
    FAvecMarges_Specified = true;
}

void Tirage2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void Tirage2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void Tirage2::SetFdpcIgnore(bool value)
{
    FFdpcIgnore = value;
    FFdpcIgnore_Specified = true;
}

void Tirage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Tirage2::SetIdImageTirage(qint32 value)
{
    FIdImageTirage = value;
    FIdImageTirage_Specified = true;
}

void Tirage2::SetIdTirageParent(qint32 value)
{
    FIdTirageParent = value;
    FIdTirageParent_Specified = true;
}

void Tirage2::SetImprimanteBorneId(qint32 value)
{
    FImprimanteBorneId = value;
    FImprimanteBorneId_Specified = true;
}

void Tirage2::SetImprimanteBorneLib(const QString& value)
{
    FImprimanteBorneLib = value;
    FImprimanteBorneLib_Specified = true;
}

void Tirage2::SetImprimanteBorneNomWindows(const QString& value)
{
    FImprimanteBorneNomWindows = value;
    FImprimanteBorneNomWindows_Specified = true;
}

void Tirage2::SetIsFacturerEnPacks(bool value)
{
    FIsFacturerEnPacks = value;
    FIsFacturerEnPacks_Specified = true;
}

void Tirage2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void Tirage2::SetLongueur(qint32 value)
{
    FLongueur = value;
    FLongueur_Specified = true;
}

void Tirage2::SetMasquerCadreRedim(bool value)
{
    FMasquerCadreRedim = value;
    FMasquerCadreRedim_Specified = true;
}

void Tirage2::SetMasquerFormatTirage(bool value)
{
    FMasquerFormatTirage = value;
    FMasquerFormatTirage_Specified = true;
}

void Tirage2::SetMasquerSurfaceAndBorderTirage(bool value)
{
    FMasquerSurfaceAndBorderTirage = value;
    FMasquerSurfaceAndBorderTirage_Specified = true;
}

void Tirage2::SetNomSimple(const QString& value)
{
    FNomSimple = value;
    FNomSimple_Specified = true;
}

void Tirage2::SetNomTechnique(const QString& value)
{
    FNomTechnique = value;
    FNomTechnique_Specified = true;
}

void Tirage2::SetNumeroGroupeFormat(qint32 value)
{
    FNumeroGroupeFormat = value;
    FNumeroGroupeFormat_Specified = true;
}

void Tirage2::SetNumeroGroupePapier(qint32 value)
{
    FNumeroGroupePapier = value;
    FNumeroGroupePapier_Specified = true;
}

void Tirage2::SetPackQty(qint32 value)
{
    FPackQty = value;
    FPackQty_Specified = true;
}

void Tirage2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void Tirage2::SetPositionAffichage(qint32 value)
{
    FPositionAffichage = value;
    FPositionAffichage_Specified = true;
}

void Tirage2::SetPrefixe(const QString& value)
{
    FPrefixe = value;
    FPrefixe_Specified = true;
}

void Tirage2::SetTemplate(bool value)
{
    FTemplate = value;
    FTemplate_Specified = true;
}

void Tirage2::SetTemplateCalendrierMois(bool value)
{
    FTemplateCalendrierMois = value;
    FTemplateCalendrierMois_Specified = true;
}

void Tirage2::SetTemplateHauteur(qint32 value)
{
    FTemplateHauteur = value;
    FTemplateHauteur_Specified = true;
}

void Tirage2::SetTemplateLargeur(qint32 value)
{
    FTemplateLargeur = value;
    FTemplateLargeur_Specified = true;
}

void Tirage2::SetTemplateRectoVerso(bool value)
{
    FTemplateRectoVerso = value;
    FTemplateRectoVerso_Specified = true;
}

void Tirage2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool Tirage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAvecMarges_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FDescription_Specified;
    case 3:
        return FFdpcIgnore_Specified;
    case 4:
        return FId_Specified;
    case 5:
        return FIdImageTirage_Specified;
    case 6:
        return FIdTirageParent_Specified;
    case 7:
        return FImprimanteBorneId_Specified;
    case 8:
        return FImprimanteBorneLib_Specified;
    case 9:
        return FImprimanteBorneNomWindows_Specified;
    case 10:
        return FIsFacturerEnPacks_Specified;
    case 11:
        return FLargeur_Specified;
    case 12:
        return FLongueur_Specified;
    case 13:
        return FMasquerCadreRedim_Specified;
    case 14:
        return FMasquerFormatTirage_Specified;
    case 15:
        return FMasquerSurfaceAndBorderTirage_Specified;
    case 16:
        return FNomSimple_Specified;
    case 17:
        return FNomTechnique_Specified;
    case 18:
        return FNumeroGroupeFormat_Specified;
    case 19:
        return FNumeroGroupePapier_Specified;
    case 20:
        return FPackQty_Specified;
    case 21:
        return FPhotographeId_Specified;
    case 22:
        return FPositionAffichage_Specified;
    case 23:
        return FPrefixe_Specified;
    case 24:
        return FTemplate_Specified;
    case 25:
        return FTemplateCalendrierMois_Specified;
    case 26:
        return FTemplateHauteur_Specified;
    case 27:
        return FTemplateLargeur_Specified;
    case 28:
        return FTemplateRectoVerso_Specified;
    case 29:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Tarif2

Tarif2::Tarif2(QObject* parent) : TXMLSerializable(parent)
{
}

Tarif2::~Tarif2()
{
}

void Tarif2::SetCoutEnPacks(qint32 value)
{
    FCoutEnPacks = value;
    FCoutEnPacks_Specified = true;
}

void Tarif2::SetCoutEnPrix(double value)
{
    FCoutEnPrix = value;
    FCoutEnPrix_Specified = true;
}

void Tarif2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Tarif2::SetQuantiteMaximale(qint32 value)
{
    FQuantiteMaximale = value;
    FQuantiteMaximale_Specified = true;
}

void Tarif2::SetQuantiteMinimale(qint32 value)
{
    FQuantiteMinimale = value;
    FQuantiteMinimale_Specified = true;
}

void Tarif2::SetTirageId(qint32 value)
{
    FTirageId = value;
    FTirageId_Specified = true;
}

void Tarif2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool Tarif2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCoutEnPacks_Specified;
    case 1:
        return FCoutEnPrix_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FQuantiteMaximale_Specified;
    case 4:
        return FQuantiteMinimale_Specified;
    case 5:
        return FTirageId_Specified;
    case 6:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- AlbumTervalo2

AlbumTervalo2::AlbumTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

AlbumTervalo2::~AlbumTervalo2()
{
}

void AlbumTervalo2::SetAlbTvlTexture(ServiceEnums::AlbumTervalo_Texture value)
{
    FAlbTvlTexture = value;
    FAlbTvlTexture_Specified = true;
}

void AlbumTervalo2::SetAlbumTervaloId(qint32 value)
{
    FAlbumTervaloId = value;
    FAlbumTervaloId_Specified = true;
}

void AlbumTervalo2::SetAlbumSaisiParPhotographe(bool value)
{
    FAlbumSaisiParPhotographe = value;
    FAlbumSaisiParPhotographe_Specified = true;
}

void AlbumTervalo2::SetCouleurInterieur(const QString& value)
{
    FCouleurInterieur = value;
    FCouleurInterieur_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereId(qint32 value)
{
    FCouleurMatiereId = value;
    FCouleurMatiereId_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereIdBack(qint32 value)
{
    FCouleurMatiereIdBack = value;
    FCouleurMatiereIdBack_Specified = true;
}

void AlbumTervalo2::SetCouleurMatiereTervalo(const QString& value)
{
    FCouleurMatiereTervalo = value;
    FCouleurMatiereTervalo_Specified = true;
}

void AlbumTervalo2::SetCouvertureBackCustomizable(bool value)
{
    FCouvertureBackCustomizable = value;
    FCouvertureBackCustomizable_Specified = true;
}

void AlbumTervalo2::SetCouvertureFrontCustomizable(bool value)
{
    FCouvertureFrontCustomizable = value;
    FCouvertureFrontCustomizable_Specified = true;
}

void AlbumTervalo2::SetCouvertureId(qint32 value)
{
    FCouvertureId = value;
    FCouvertureId_Specified = true;
}

void AlbumTervalo2::SetCouvertureImprimee(bool value)
{
    FCouvertureImprimee = value;
    FCouvertureImprimee_Specified = true;
}

void AlbumTervalo2::SetDescriptionCouvertureTervalo(const QString& value)
{
    FDescriptionCouvertureTervalo = value;
    FDescriptionCouvertureTervalo_Specified = true;
}

void AlbumTervalo2::SetEpaisseurDos(qint32 value)
{
    FEpaisseurDos = value;
    FEpaisseurDos_Specified = true;
}

void AlbumTervalo2::SetEpaisseurDosTechnique(qint32 value)
{
    FEpaisseurDosTechnique = value;
    FEpaisseurDosTechnique_Specified = true;
}

void AlbumTervalo2::SetFamilleFondId(qint32 value)
{
    FFamilleFondId = value;
    FFamilleFondId_Specified = true;
}

void AlbumTervalo2::SetFournisseur(const QString& value)
{
    FFournisseur = value;
    FFournisseur_Specified = true;
}

void AlbumTervalo2::SetFournisseurId(qint32 value)
{
    FFournisseurId = value;
    FFournisseurId_Specified = true;
}

void AlbumTervalo2::SetHauteurCouverture(qint32 value)
{
    FHauteurCouverture = value;
    FHauteurCouverture_Specified = true;
}

void AlbumTervalo2::SetHauteurPage(qint32 value)
{
    FHauteurPage = value;
    FHauteurPage_Specified = true;
}

void AlbumTervalo2::SetHauteurPhoto1erePage(qint32 value)
{
    FHauteurPhoto1erePage = value;
    FHauteurPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetLargeurCouverture(qint32 value)
{
    FLargeurCouverture = value;
    FLargeurCouverture_Specified = true;
}

void AlbumTervalo2::SetLargeurPage(qint32 value)
{
    FLargeurPage = value;
    FLargeurPage_Specified = true;
}

void AlbumTervalo2::SetLargeurPhoto1erePage(qint32 value)
{
    FLargeurPhoto1erePage = value;
    FLargeurPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetMargeInfoTechnique(qint32 value)
{
    FMargeInfoTechnique = value;
    FMargeInfoTechnique_Specified = true;
}

void AlbumTervalo2::SetNomModeleTervalo(const QString& value)
{
    FNomModeleTervalo = value;
    FNomModeleTervalo_Specified = true;
}

void AlbumTervalo2::SetNomReliureTervalo(const QString& value)
{
    FNomReliureTervalo = value;
    FNomReliureTervalo_Specified = true;
}

void AlbumTervalo2::SetPhotoEn1erePage(bool value)
{
    FPhotoEn1erePage = value;
    FPhotoEn1erePage_Specified = true;
}

void AlbumTervalo2::SetReliureId(qint32 value)
{
    FReliureId = value;
    FReliureId_Specified = true;
}

void AlbumTervalo2::SetSensPhoto1erePage(const QString& value)
{
    FSensPhoto1erePage = value;
    FSensPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetXPhoto1erePage(qint32 value)
{
    FXPhoto1erePage = value;
    FXPhoto1erePage_Specified = true;
}

void AlbumTervalo2::SetYPhoto1erePage(qint32 value)
{
    FYPhoto1erePage = value;
    FYPhoto1erePage_Specified = true;
}

bool AlbumTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbTvlTexture_Specified;
    case 1:
        return FAlbumTervaloId_Specified;
    case 2:
        return FAlbumSaisiParPhotographe_Specified;
    case 3:
        return FCouleurInterieur_Specified;
    case 4:
        return FCouleurMatiereId_Specified;
    case 5:
        return FCouleurMatiereIdBack_Specified;
    case 6:
        return FCouleurMatiereTervalo_Specified;
    case 7:
        return FCouvertureBackCustomizable_Specified;
    case 8:
        return FCouvertureFrontCustomizable_Specified;
    case 9:
        return FCouvertureId_Specified;
    case 10:
        return FCouvertureImprimee_Specified;
    case 11:
        return FDescriptionCouvertureTervalo_Specified;
    case 12:
        return FEpaisseurDos_Specified;
    case 13:
        return FEpaisseurDosTechnique_Specified;
    case 14:
        return FFamilleFondId_Specified;
    case 15:
        return FFournisseur_Specified;
    case 16:
        return FFournisseurId_Specified;
    case 17:
        return FHauteurCouverture_Specified;
    case 18:
        return FHauteurPage_Specified;
    case 19:
        return FHauteurPhoto1erePage_Specified;
    case 20:
        return FLargeurCouverture_Specified;
    case 21:
        return FLargeurPage_Specified;
    case 22:
        return FLargeurPhoto1erePage_Specified;
    case 23:
        return FMargeInfoTechnique_Specified;
    case 24:
        return FNomModeleTervalo_Specified;
    case 25:
        return FNomReliureTervalo_Specified;
    case 26:
        return FPhotoEn1erePage_Specified;
    case 27:
        return FReliureId_Specified;
    case 28:
        return FSensPhoto1erePage_Specified;
    case 29:
        return FXPhoto1erePage_Specified;
    case 30:
        return FYPhoto1erePage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- AlbumPhotographe2

AlbumPhotographe2::AlbumPhotographe2(QObject* parent) : AlbumTervalo2(parent)
{
}

AlbumPhotographe2::~AlbumPhotographe2()
{
}

void AlbumPhotographe2::SetAlbumPhotographeId(qint32 value)
{
    FAlbumPhotographeId = value;
    FAlbumPhotographeId_Specified = true;
}

void AlbumPhotographe2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void AlbumPhotographe2::SetChannelCouvertureImprimee(qint32 value)
{
    FChannelCouvertureImprimee = value;
    FChannelCouvertureImprimee_Specified = true;
}

void AlbumPhotographe2::SetCouleurMatierePhotographe(const QString& value)
{
    FCouleurMatierePhotographe = value;
    FCouleurMatierePhotographe_Specified = true;
}

void AlbumPhotographe2::SetDescriptionAlbumPhotographe(const QString& value)
{
    FDescriptionAlbumPhotographe = value;
    FDescriptionAlbumPhotographe_Specified = true;
}

void AlbumPhotographe2::SetDescriptionReliurePhotographe(const QString& value)
{
    FDescriptionReliurePhotographe = value;
    FDescriptionReliurePhotographe_Specified = true;
}

void AlbumPhotographe2::SetFdpcIgnore(bool value)
{
    FFdpcIgnore = value;
    FFdpcIgnore_Specified = true;
}

void AlbumPhotographe2::SetGammeFondId(qint32 value)
{
    FGammeFondId = value;
    FGammeFondId_Specified = true;
}

void AlbumPhotographe2::SetNomAlbumPhotographe(const QString& value)
{
    FNomAlbumPhotographe = value;
    FNomAlbumPhotographe_Specified = true;
}

void AlbumPhotographe2::SetNombrePagesMaxi(qint32 value)
{
    FNombrePagesMaxi = value;
    FNombrePagesMaxi_Specified = true;
}

void AlbumPhotographe2::SetNombrePagesMini(qint32 value)
{
    FNombrePagesMini = value;
    FNombrePagesMini_Specified = true;
}

void AlbumPhotographe2::SetNombrePhotosMaxi(qint32 value)
{
    FNombrePhotosMaxi = value;
    FNombrePhotosMaxi_Specified = true;
}

void AlbumPhotographe2::SetNombrePhotosMini(qint32 value)
{
    FNombrePhotosMini = value;
    FNombrePhotosMini_Specified = true;
}

void AlbumPhotographe2::SetPhotographeId(qint32 value)
{
    FPhotographeId = value;
    FPhotographeId_Specified = true;
}

void AlbumPhotographe2::SetPositionAffichage(qint32 value)
{
    FPositionAffichage = value;
    FPositionAffichage_Specified = true;
}

void AlbumPhotographe2::SetRectoVerso(bool value)
{
    FRectoVerso = value;
    FRectoVerso_Specified = true;
}

void AlbumPhotographe2::SetTypeReliurePhotographe(const QString& value)
{
    FTypeReliurePhotographe = value;
    FTypeReliurePhotographe_Specified = true;
}

void AlbumPhotographe2::SetTypesDeTarif(const QList<ServiceEnums::Tarif_TypeTarif>& value)
{
    FTypesDeTarif = value;
    FTypesDeTarif_Specified = true;
}

bool AlbumPhotographe2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return AlbumTervalo2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumPhotographeId_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FChannelCouvertureImprimee_Specified;
    case 3:
        return FCouleurMatierePhotographe_Specified;
    case 4:
        return FDescriptionAlbumPhotographe_Specified;
    case 5:
        return FDescriptionReliurePhotographe_Specified;
    case 6:
        return FFdpcIgnore_Specified;
    case 7:
        return FGammeFondId_Specified;
    case 8:
        return FNomAlbumPhotographe_Specified;
    case 9:
        return FNombrePagesMaxi_Specified;
    case 10:
        return FNombrePagesMini_Specified;
    case 11:
        return FNombrePhotosMaxi_Specified;
    case 12:
        return FNombrePhotosMini_Specified;
    case 13:
        return FPhotographeId_Specified;
    case 14:
        return FPositionAffichage_Specified;
    case 15:
        return FRectoVerso_Specified;
    case 16:
        return FTypeReliurePhotographe_Specified;
    case 17:
        return FTypesDeTarif_Specified;
    default:
        return AlbumTervalo2::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- PrixAlbum2

PrixAlbum2::PrixAlbum2(QObject* parent) : TXMLSerializable(parent)
{
}

PrixAlbum2::~PrixAlbum2()
{
}

void PrixAlbum2::SetAlbumId(qint32 value)
{
    FAlbumId = value;
    FAlbumId_Specified = true;
}

void PrixAlbum2::SetCout(double value)
{
    FCout = value;
    FCout_Specified = true;
}

void PrixAlbum2::SetEstTarifPageSupplementaire(bool value)
{
    FEstTarifPageSupplementaire = value;
    FEstTarifPageSupplementaire_Specified = true;
}

void PrixAlbum2::SetPrixId(qint32 value)
{
    FPrixId = value;
    FPrixId_Specified = true;
}

void PrixAlbum2::SetQuantiteMaximale(qint32 value)
{
    FQuantiteMaximale = value;
    FQuantiteMaximale_Specified = true;
}

void PrixAlbum2::SetQuantiteMinimale(qint32 value)
{
    FQuantiteMinimale = value;
    FQuantiteMinimale_Specified = true;
}

void PrixAlbum2::SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTypeDeTarif = value;
    FTypeDeTarif_Specified = true;
}

bool PrixAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumId_Specified;
    case 1:
        return FCout_Specified;
    case 2:
        return FEstTarifPageSupplementaire_Specified;
    case 3:
        return FPrixId_Specified;
    case 4:
        return FQuantiteMaximale_Specified;
    case 5:
        return FQuantiteMinimale_Specified;
    case 6:
        return FTypeDeTarif_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Couverture2

Couverture2::Couverture2(QObject* parent) : TXMLSerializable(parent)
{
}

Couverture2::~Couverture2()
{
    delete FImage;
    delete FImageHD;
}

void Couverture2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void Couverture2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void Couverture2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void Couverture2::SetImageHD(Vignette2* value)
{
    takeOwned(FImageHD, value);
    FImageHD_Specified = true;
}

bool Couverture2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FImage_Specified;
    case 3:
        return FImageHD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- CouleurMatiere2

CouleurMatiere2::CouleurMatiere2(QObject* parent) : TXMLSerializable(parent)
{
}

CouleurMatiere2::~CouleurMatiere2()
{
    delete FImage;
    delete FImageCouvHD;
}

void CouleurMatiere2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void CouleurMatiere2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CouleurMatiere2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void CouleurMatiere2::SetImageCouvHD(Vignette2* value)
{
    takeOwned(FImageCouvHD, value);
    FImageCouvHD_Specified = true;
}

bool CouleurMatiere2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FImage_Specified;
    case 3:
        return FImageCouvHD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- FondAlbum2

FondAlbum2::FondAlbum2(QObject* parent) : TXMLSerializable(parent)
{
}

FondAlbum2::~FondAlbum2()
{
    delete FImage;
    delete FImageHD;
}

void FondAlbum2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void FondAlbum2::SetFondParDefaut(bool value)
{
    FFondParDefaut = value;
    FFondParDefaut_Specified = true;
}

void FondAlbum2::SetHauteur(qint32 value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void FondAlbum2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void FondAlbum2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void FondAlbum2::SetImageHD(Vignette2* value)
{
    takeOwned(FImageHD, value);
    FImageHD_Specified = true;
}

void FondAlbum2::SetLargeur(qint32 value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

bool FondAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FFondParDefaut_Specified;
    case 2:
        return FHauteur_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FImage_Specified;
    case 5:
        return FImageHD_Specified;
    case 6:
        return FLargeur_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- GammeFond2

GammeFond2::GammeFond2(QObject* parent) : TXMLSerializable(parent)
{
}

GammeFond2::~GammeFond2()
{
    delete FImage;
    delete FImageVisuAlbum;
}

void GammeFond2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void GammeFond2::SetFamilleFondId(qint32 value)
{
    FFamilleFondId = value;
    FFamilleFondId_Specified = true;
}

void GammeFond2::SetFondAlbumIds(const QList<qint32>& value)
{
    FFondAlbumIds = value;
    FFondAlbumIds_Specified = true;
}

void GammeFond2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void GammeFond2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void GammeFond2::SetImageVisuAlbum(Vignette2* value)
{
    takeOwned(FImageVisuAlbum, value);
    FImageVisuAlbum_Specified = true;
}

bool GammeFond2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FFamilleFondId_Specified;
    case 2:
        return FFondAlbumIds_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FImage_Specified;
    case 5:
        return FImageVisuAlbum_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- ScrapFrame2

ScrapFrame2::ScrapFrame2(QObject* parent) : TXMLSerializable(parent)
{
}

ScrapFrame2::~ScrapFrame2()
{
}

void ScrapFrame2::SetBorderBottom(qint32 value)
{
    FBorderBottom = value;
    FBorderBottom_Specified = true;
}

void ScrapFrame2::SetBorderLeft(qint32 value)
{
    FBorderLeft = value;
    FBorderLeft_Specified = true;
}

void ScrapFrame2::SetBorderRight(qint32 value)
{
    FBorderRight = value;
    FBorderRight_Specified = true;
}

void ScrapFrame2::SetBorderTop(qint32 value)
{
    FBorderTop = value;
    FBorderTop_Specified = true;
}

void ScrapFrame2::SetDpiX(qint32 value)
{
    FDpiX = value;
    FDpiX_Specified = true;
}

void ScrapFrame2::SetDpiY(qint32 value)
{
    FDpiY = value;
    FDpiY_Specified = true;
}

void ScrapFrame2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void ScrapFrame2::SetPictureVisible(bool value)
{
    FPictureVisible = value;
    FPictureVisible_Specified = true;
}

bool ScrapFrame2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FBorderBottom_Specified;
    case 1:
        return FBorderLeft_Specified;
    case 2:
        return FBorderRight_Specified;
    case 3:
        return FBorderTop_Specified;
    case 4:
        return FDpiX_Specified;
    case 5:
        return FDpiY_Specified;
    case 6:
        return FNom_Specified;
    case 7:
        return FPictureVisible_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- QDRtemplateTervalo2

QDRtemplateTervalo2::QDRtemplateTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

QDRtemplateTervalo2::~QDRtemplateTervalo2()
{
}

void QDRtemplateTervalo2::SetCalendrierMois(bool value)
{
    FCalendrierMois = value;
    FCalendrierMois_Specified = true;
}

void QDRtemplateTervalo2::SetCodeLangue(const QString& value)
{
    FCodeLangue = value;
    FCodeLangue_Specified = true;
}

void QDRtemplateTervalo2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void QDRtemplateTervalo2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void QDRtemplateTervalo2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void QDRtemplateTervalo2::SetRectoHDid(qint32 value)
{
    FRectoHDid = value;
    FRectoHDid_Specified = true;
}

void QDRtemplateTervalo2::SetRectoSDid(qint32 value)
{
    FRectoSDid = value;
    FRectoSDid_Specified = true;
}

void QDRtemplateTervalo2::SetRectoSDmd5(const QString& value)
{
    FRectoSDmd5 = value;
    FRectoSDmd5_Specified = true;
}

void QDRtemplateTervalo2::SetTemplateCalendrierIds(const QList<qint32>& value)
{
    FTemplateCalendrierIds = value;
    FTemplateCalendrierIds_Specified = true;
}

void QDRtemplateTervalo2::SetType_(qint32 value)
{
    FType_ = value;
    FType__Specified = true;
}

void QDRtemplateTervalo2::SetVersoHDid(qint32 value)
{
    FVersoHDid = value;
    FVersoHDid_Specified = true;
}

void QDRtemplateTervalo2::SetVersoSDid(qint32 value)
{
    FVersoSDid = value;
    FVersoSDid_Specified = true;
}

void QDRtemplateTervalo2::SetVersoSDmd5(const QString& value)
{
    FVersoSDmd5 = value;
    FVersoSDmd5_Specified = true;
}

bool QDRtemplateTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCalendrierMois_Specified;
    case 1:
        return FCodeLangue_Specified;
    case 2:
        return FHauteurPapier_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FRectoHDid_Specified;
    case 6:
        return FRectoSDid_Specified;
    case 7:
        return FRectoSDmd5_Specified;
    case 8:
        return FTemplateCalendrierIds_Specified;
    case 9:
        return FType__Specified;
    case 10:
        return FVersoHDid_Specified;
    case 11:
        return FVersoSDid_Specified;
    case 12:
        return FVersoSDmd5_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- TemplateCalendrier2

TemplateCalendrier2::TemplateCalendrier2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateCalendrier2::~TemplateCalendrier2()
{
    delete FVisuelImage;
    qDeleteAll(FImages);
}

void TemplateCalendrier2::SetCodeLangue(const QString& value)
{
    FCodeLangue = value;
    FCodeLangue_Specified = true;
}

void TemplateCalendrier2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void TemplateCalendrier2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateCalendrier2::SetImages(const QList<TemplateCalendrierImage2*>& value)
{
    takeOwnedList(FImages, value);
    FImages_Specified = true;
}

void TemplateCalendrier2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void TemplateCalendrier2::SetNom(const QString& value)
{
    FNom = value;
    FNom_Specified = true;
}

void TemplateCalendrier2::SetVisuelImage(Vignette2* value)
{
    takeOwned(FVisuelImage, value);
    FVisuelImage_Specified = true;
}

bool TemplateCalendrier2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCodeLangue_Specified;
    case 1:
        return FHauteurPapier_Specified;
    case 2:
        return FId_Specified;
    case 3:
        return FImages_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FNom_Specified;
    case 6:
        return FVisuelImage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- TemplateCalendrierImage2

TemplateCalendrierImage2::TemplateCalendrierImage2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateCalendrierImage2::~TemplateCalendrierImage2()
{
    delete FPictIdHD;
    delete FPictIdSD;
}

void TemplateCalendrierImage2::SetAnnee(qint32 value)
{
    FAnnee = value;
    FAnnee_Specified = true;
}

void TemplateCalendrierImage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateCalendrierImage2::SetMois(qint32 value)
{
    FMois = value;
    FMois_Specified = true;
}

void TemplateCalendrierImage2::SetPictIdHD(Vignette2* value)
{
    takeOwned(FPictIdHD, value);
    FPictIdHD_Specified = true;
}

void TemplateCalendrierImage2::SetPictIdSD(Vignette2* value)
{
    takeOwned(FPictIdSD, value);
    FPictIdSD_Specified = true;
}

bool TemplateCalendrierImage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAnnee_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FMois_Specified;
    case 3:
        return FPictIdHD_Specified;
    case 4:
        return FPictIdSD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- Commande2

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

// --------------------------------------------------------------------------- CommandeAlbum2

CommandeAlbum2::CommandeAlbum2(QObject* parent) : Commande2(parent)
{
}

CommandeAlbum2::~CommandeAlbum2()
{
    qDeleteAll(FAlbumPages);
}

void CommandeAlbum2::SetAlbumPU(double value)
{
    FAlbumPU = value;
    FAlbumPU_Specified = true;
}

void CommandeAlbum2::SetAlbumPUPageSupplementaire(double value)
{
    FAlbumPUPageSupplementaire = value;
    FAlbumPUPageSupplementaire_Specified = true;
}

void CommandeAlbum2::SetAlbumPages(const QList<CommandeAlbumPage2*>& value)
{
    takeOwnedList(FAlbumPages, value);
    FAlbumPages_Specified = true;
}

void CommandeAlbum2::SetAlbumPhotographeId(qint32 value)
{
    FAlbumPhotographeId = value;
    FAlbumPhotographeId_Specified = true;
}

void CommandeAlbum2::SetAlbumQuantite(qint32 value)
{
    FAlbumQuantite = value;
    FAlbumQuantite_Specified = true;
}

void CommandeAlbum2::SetAlbumQuantitePagesSupplementaires(qint32 value)
{
    FAlbumQuantitePagesSupplementaires = value;
    FAlbumQuantitePagesSupplementaires_Specified = true;
}

void CommandeAlbum2::SetAlbumTypeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FAlbumTypeTarif = value;
    FAlbumTypeTarif_Specified = true;
}

void CommandeAlbum2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void CommandeAlbum2::SetChannelCouvertureImprimee(qint32 value)
{
    FChannelCouvertureImprimee = value;
    FChannelCouvertureImprimee_Specified = true;
}

void CommandeAlbum2::SetHauteurPage(qint32 value)
{
    FHauteurPage = value;
    FHauteurPage_Specified = true;
}

void CommandeAlbum2::SetLargeurPage(qint32 value)
{
    FLargeurPage = value;
    FLargeurPage_Specified = true;
}

void CommandeAlbum2::SetMargeInfoTechnique(qint32 value)
{
    FMargeInfoTechnique = value;
    FMargeInfoTechnique_Specified = true;
}

void CommandeAlbum2::SetRectoVerso(bool value)
{
    FRectoVerso = value;
    FRectoVerso_Specified = true;
}

void CommandeAlbum2::SetStatutAlbum(ServiceEnums::CommandeAlbum_StatutCommandeAlbum value)
{
    FStatutAlbum = value;
    FStatutAlbum_Specified = true;
}

bool CommandeAlbum2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return Commande2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAlbumPU_Specified;
    case 1:
        return FAlbumPUPageSupplementaire_Specified;
    case 2:
        return FAlbumPages_Specified;
    case 3:
        return FAlbumPhotographeId_Specified;
    case 4:
        return FAlbumQuantite_Specified;
    case 5:
        return FAlbumQuantitePagesSupplementaires_Specified;
    case 6:
        return FAlbumTypeTarif_Specified;
    case 7:
        return FChannel_Specified;
    case 8:
        return FChannelCouvertureImprimee_Specified;
    case 9:
        return FHauteurPage_Specified;
    case 10:
        return FLargeurPage_Specified;
    case 11:
        return FMargeInfoTechnique_Specified;
    case 12:
        return FRectoVerso_Specified;
    case 13:
        return FStatutAlbum_Specified;
    default:
        return Commande2::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- CommandeTemplate2

CommandeTemplate2::CommandeTemplate2(QObject* parent) : Commande2(parent)
{
}

CommandeTemplate2::~CommandeTemplate2()
{
    qDeleteAll(FTemplateCadres);
}

void CommandeTemplate2::SetAnneeDepart(qint32 value)
{
    FAnneeDepart = value;
    FAnneeDepart_Specified = true;
}

void CommandeTemplate2::SetChannel(qint32 value)
{
    FChannel = value;
    FChannel_Specified = true;
}

void CommandeTemplate2::SetMoisDepart(qint32 value)
{
    FMoisDepart = value;
    FMoisDepart_Specified = true;
}

void CommandeTemplate2::SetTemplateCadres(const QList<CommandeTemplateCadre2*>& value)
{
    takeOwnedList(FTemplateCadres, value);
    FTemplateCadres_Specified = true;
}

void CommandeTemplate2::SetTemplateCalendrierId(qint32 value)
{
    FTemplateCalendrierId = value;
    FTemplateCalendrierId_Specified = true;
}

void CommandeTemplate2::SetTemplateHauteur(qint32 value)
{
    FTemplateHauteur = value;
    FTemplateHauteur_Specified = true;
}

void CommandeTemplate2::SetTemplateLargeur(qint32 value)
{
    FTemplateLargeur = value;
    FTemplateLargeur_Specified = true;
}

void CommandeTemplate2::SetTemplateTervaloId(qint32 value)
{
    FTemplateTervaloId = value;
    FTemplateTervaloId_Specified = true;
}

void CommandeTemplate2::SetTemplatePU(double value)
{
    FTemplatePU = value;
    FTemplatePU_Specified = true;
}

void CommandeTemplate2::SetTemplatePictIdRectoHD(qint32 value)
{
    FTemplatePictIdRectoHD = value;
    FTemplatePictIdRectoHD_Specified = true;
}

void CommandeTemplate2::SetTemplatePictIdVersoHD(qint32 value)
{
    FTemplatePictIdVersoHD = value;
    FTemplatePictIdVersoHD_Specified = true;
}

void CommandeTemplate2::SetTemplateQuantite(qint32 value)
{
    FTemplateQuantite = value;
    FTemplateQuantite_Specified = true;
}

void CommandeTemplate2::SetTemplateStatut(ServiceEnums::CommandeTemplate_StatutCommandeTemplate value)
{
    FTemplateStatut = value;
    FTemplateStatut_Specified = true;
}

void CommandeTemplate2::SetTemplateTypeTarif(ServiceEnums::Tarif_TypeTarif value)
{
    FTemplateTypeTarif = value;
    FTemplateTypeTarif_Specified = true;
}

void CommandeTemplate2::SetTirageId(qint32 value)
{
    FTirageId = value;
    FTirageId_Specified = true;
}

bool CommandeTemplate2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return Commande2::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAnneeDepart_Specified;
    case 1:
        return FChannel_Specified;
    case 2:
        return FMoisDepart_Specified;
    case 3:
        return FTemplateCadres_Specified;
    case 4:
        return FTemplateCalendrierId_Specified;
    case 5:
        return FTemplateHauteur_Specified;
    case 6:
        return FTemplateLargeur_Specified;
    case 7:
        return FTemplateTervaloId_Specified;
    case 8:
        return FTemplatePU_Specified;
    case 9:
        return FTemplatePictIdRectoHD_Specified;
    case 10:
        return FTemplatePictIdVersoHD_Specified;
    case 11:
        return FTemplateQuantite_Specified;
    case 12:
        return FTemplateStatut_Specified;
    case 13:
        return FTemplateTypeTarif_Specified;
    case 14:
        return FTirageId_Specified;
    default:
        return Commande2::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- LigneDeCommande2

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

// --------------------------------------------------------------------------- CommandeAlbumPage2

CommandeAlbumPage2::CommandeAlbumPage2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeAlbumPage2::~CommandeAlbumPage2()
{
    qDeleteAll(FCadres);
}

void CommandeAlbumPage2::SetCadres(const QList<CommandeAlbumCadre2*>& value)
{
    takeOwnedList(FCadres, value);
    FCadres_Specified = true;
}

void CommandeAlbumPage2::SetCommandeId(qint32 value)
{
    FCommandeId = value;
    FCommandeId_Specified = true;
}

void CommandeAlbumPage2::SetFondAlbumId(qint32 value)
{
    FFondAlbumId = value;
    FFondAlbumId_Specified = true;
}

void CommandeAlbumPage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeAlbumPage2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

bool CommandeAlbumPage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCadres_Specified;
    case 1:
        return FCommandeId_Specified;
    case 2:
        return FFondAlbumId_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FNumeroPage_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- CommandeAlbumCadre2

CommandeAlbumCadre2::CommandeAlbumCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeAlbumCadre2::~CommandeAlbumCadre2()
{
}

void CommandeAlbumCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void CommandeAlbumCadre2::SetCmdLignId(qint32 value)
{
    FCmdLignId = value;
    FCmdLignId_Specified = true;
}

void CommandeAlbumCadre2::SetCommandeAlbumPageId(qint32 value)
{
    FCommandeAlbumPageId = value;
    FCommandeAlbumPageId_Specified = true;
}

void CommandeAlbumCadre2::SetCouleurLisere(const QString& value)
{
    FCouleurLisere = value;
    FCouleurLisere_Specified = true;
}

void CommandeAlbumCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void CommandeAlbumCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeAlbumCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void CommandeAlbumCadre2::SetLargeurLisere(double value)
{
    FLargeurLisere = value;
    FLargeurLisere_Specified = true;
}

void CommandeAlbumCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void CommandeAlbumCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

void CommandeAlbumCadre2::SetZoneTexte(bool value)
{
    FZoneTexte = value;
    FZoneTexte_Specified = true;
}

bool CommandeAlbumCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FCmdLignId_Specified;
    case 2:
        return FCommandeAlbumPageId_Specified;
    case 3:
        return FCouleurLisere_Specified;
    case 4:
        return FHauteur_Specified;
    case 5:
        return FId_Specified;
    case 6:
        return FLargeur_Specified;
    case 7:
        return FLargeurLisere_Specified;
    case 8:
        return FX_Specified;
    case 9:
        return FY_Specified;
    case 10:
        return FZoneTexte_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- CommandeTemplateCadre2

CommandeTemplateCadre2::CommandeTemplateCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

CommandeTemplateCadre2::~CommandeTemplateCadre2()
{
}

void CommandeTemplateCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void CommandeTemplateCadre2::SetBackground(bool value)
{
    FBackground = value;
    FBackground_Specified = true;
}

void CommandeTemplateCadre2::SetCmdLignId(qint32 value)
{
    FCmdLignId = value;
    FCmdLignId_Specified = true;
}

void CommandeTemplateCadre2::SetCommandeId(qint32 value)
{
    FCommandeId = value;
    FCommandeId_Specified = true;
}

void CommandeTemplateCadre2::SetCouleurLisere(const QString& value)
{
    FCouleurLisere = value;
    FCouleurLisere_Specified = true;
}

void CommandeTemplateCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void CommandeTemplateCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void CommandeTemplateCadre2::SetIdFond(qint32 value)
{
    FIdFond = value;
    FIdFond_Specified = true;
}

void CommandeTemplateCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void CommandeTemplateCadre2::SetLargeurLisere(double value)
{
    FLargeurLisere = value;
    FLargeurLisere_Specified = true;
}

void CommandeTemplateCadre2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

void CommandeTemplateCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void CommandeTemplateCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

void CommandeTemplateCadre2::SetZoneTexte(bool value)
{
    FZoneTexte = value;
    FZoneTexte_Specified = true;
}

bool CommandeTemplateCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FBackground_Specified;
    case 2:
        return FCmdLignId_Specified;
    case 3:
        return FCommandeId_Specified;
    case 4:
        return FCouleurLisere_Specified;
    case 5:
        return FHauteur_Specified;
    case 6:
        return FId_Specified;
    case 7:
        return FIdFond_Specified;
    case 8:
        return FLargeur_Specified;
    case 9:
        return FLargeurLisere_Specified;
    case 10:
        return FNumeroPage_Specified;
    case 11:
        return FX_Specified;
    case 12:
        return FY_Specified;
    case 13:
        return FZoneTexte_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- ImageTirage2

ImageTirage2::ImageTirage2(QObject* parent) : TXMLSerializable(parent)
{
}

ImageTirage2::~ImageTirage2()
{
    delete FImage;
    delete FImageHD;
}

void ImageTirage2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void ImageTirage2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void ImageTirage2::SetImage(Vignette2* value)
{
    takeOwned(FImage, value);
    FImage_Specified = true;
}

void ImageTirage2::SetImageHD(Vignette2* value)
{
    takeOwned(FImageHD, value);
    FImageHD_Specified = true;
}

bool ImageTirage2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FDescription_Specified;
    case 1:
        return FId_Specified;
    case 2:
        return FImage_Specified;
    case 3:
        return FImageHD_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- TemplateTervaloCadre2

TemplateTervaloCadre2::TemplateTervaloCadre2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateTervaloCadre2::~TemplateTervaloCadre2()
{
}

void TemplateTervaloCadre2::SetAngleRotation(double value)
{
    FAngleRotation = value;
    FAngleRotation_Specified = true;
}

void TemplateTervaloCadre2::SetBackground(bool value)
{
    FBackground = value;
    FBackground_Specified = true;
}

void TemplateTervaloCadre2::SetHauteur(double value)
{
    FHauteur = value;
    FHauteur_Specified = true;
}

void TemplateTervaloCadre2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateTervaloCadre2::SetLargeur(double value)
{
    FLargeur = value;
    FLargeur_Specified = true;
}

void TemplateTervaloCadre2::SetNumeroPage(qint32 value)
{
    FNumeroPage = value;
    FNumeroPage_Specified = true;
}

void TemplateTervaloCadre2::SetX(double value)
{
    FX = value;
    FX_Specified = true;
}

void TemplateTervaloCadre2::SetY(double value)
{
    FY = value;
    FY_Specified = true;
}

bool TemplateTervaloCadre2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FAngleRotation_Specified;
    case 1:
        return FBackground_Specified;
    case 2:
        return FHauteur_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeur_Specified;
    case 5:
        return FNumeroPage_Specified;
    case 6:
        return FX_Specified;
    case 7:
        return FY_Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- TemplateTervalo2

TemplateTervalo2::TemplateTervalo2(QObject* parent) : TXMLSerializable(parent)
{
}

TemplateTervalo2::~TemplateTervalo2()
{
    qDeleteAll(FCadres);
}

void TemplateTervalo2::SetCadres(const QList<TemplateTervaloCadre2*>& value)
{
    takeOwnedList(FCadres, value);
    FCadres_Specified = true;
}

void TemplateTervalo2::SetDescription(const QString& value)
{
    FDescription = value;
    FDescription_Specified = true;
}

void TemplateTervalo2::SetHauteurPapier(qint32 value)
{
    FHauteurPapier = value;
    FHauteurPapier_Specified = true;
}

void TemplateTervalo2::SetId(qint32 value)
{
    FId = value;
    FId_Specified = true;
}

void TemplateTervalo2::SetLargeurPapier(qint32 value)
{
    FLargeurPapier = value;
    FLargeurPapier_Specified = true;
}

void TemplateTervalo2::SetType_(qint32 value)
{
    FType_ = value;
    FType__Specified = true;
}

bool TemplateTervalo2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (prop.enclosingMetaObject() != &staticMetaObject)
        return TXMLSerializable::IsPropertyStored(prop);
    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {
    case 0:
        return FCadres_Specified;
    case 1:
        return FDescription_Specified;
    case 2:
        return FHauteurPapier_Specified;
    case 3:
        return FId_Specified;
    case 4:
        return FLargeurPapier_Specified;
    case 5:
        return FType__Specified;
    default:
        return TXMLSerializable::IsPropertyStored(prop);
    }
}

// --------------------------------------------------------------------------- table

const QList<TServiceRecordInfo>& ServiceRecordTable()
{
    static const QList<TServiceRecordInfo> table{
        {&Demandeur2::staticMetaObject, false, {{QStringLiteral("CodeLangue"), QStringLiteral("string")}, {QStringLiteral("Login"), QStringLiteral("string")}, {QStringLiteral("Password"), QStringLiteral("string")}, {QStringLiteral("TypeDemandeur"), QStringLiteral("enum:Demandeur_Profil")}, {QStringLiteral("Version"), QStringLiteral("string")}}},
        {&Photographe2::staticMetaObject, false, {{QStringLiteral("AccountStatus"), QStringLiteral("enum:PhotographerStatus")}, {QStringLiteral("AdresseMagasinId"), QStringLiteral("int")}, {QStringLiteral("CDburnOnKiosk"), QStringLiteral("bool")}, {QStringLiteral("Commentaire"), QStringLiteral("string")}, {QStringLiteral("CompteActif"), QStringLiteral("bool")}, {QStringLiteral("DateCreation"), QStringLiteral("datetime")}, {QStringLiteral("Email"), QStringLiteral("string")}, {QStringLiteral("ExpressOn"), QStringLiteral("bool")}, {QStringLiteral("FacebookAppID"), QStringLiteral("string")}, {QStringLiteral("FacebookAppSecret"), QStringLiteral("string")}, {QStringLiteral("FraisDePortEnPacks"), QStringLiteral("int")}, {QStringLiteral("FraisDePortEnPrix"), QStringLiteral("double")}, {QStringLiteral("FraisDePriseEnCharge"), QStringLiteral("double")}, {QStringLiteral("FraisPriseEnChargeEurosMagasin"), QStringLiteral("bool")}, {QStringLiteral("FrontPrintDateFormat"), QStringLiteral("string")}, {QStringLiteral("FrontPrintWithDateMD5"), QStringLiteral("string")}, {QStringLiteral("FrontPrintWithDateTimeMD5"), QStringLiteral("string")}, {QStringLiteral("FrontPrintWithoutDateMD5"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("ImpressionBordereauAuto"), QStringLiteral("bool")}, {QStringLiteral("KioskLimit"), QStringLiteral("int")}, {QStringLiteral("KioskOrderNaming"), QStringLiteral("int")}, {QStringLiteral("Login"), QStringLiteral("string")}, {QStringLiteral("LoginFtp"), QStringLiteral("string")}, {QStringLiteral("LoginFtpForUpdate"), QStringLiteral("string")}, {QStringLiteral("LoginPayPalAPI"), QStringLiteral("string")}, {QStringLiteral("MargeSecu"), QStringLiteral("int")}, {QStringLiteral("MontantPalierDeLaCommande"), QStringLiteral("double")}, {QStringLiteral("NbBornesActives"), QStringLiteral("int")}, {QStringLiteral("NombreFeuillesParCm"), QStringLiteral("double")}, {QStringLiteral("Numero"), QStringLiteral("string")}, {QStringLiteral("OptionAssistantCDDisponible"), QStringLiteral("bool")}, {QStringLiteral("OptionPaiementEnLigneDisponible"), QStringLiteral("bool")}, {QStringLiteral("Password"), QStringLiteral("string")}, {QStringLiteral("PasswordForImprimanteBorne"), QStringLiteral("string")}, {QStringLiteral("PasswordFtp"), QStringLiteral("string")}, {QStringLiteral("PasswordFtpForUpdate"), QStringLiteral("string")}, {QStringLiteral("PasswordPayPalAPI"), QStringLiteral("string")}, {QStringLiteral("PaymentParam1"), QStringLiteral("string")}, {QStringLiteral("PaymentParam2"), QStringLiteral("string")}, {QStringLiteral("PaymentParam3"), QStringLiteral("string")}, {QStringLiteral("PhotDevise"), QStringLiteral("string")}, {QStringLiteral("PhotMonnaie"), QStringLiteral("rec:Monnaie2")}, {QStringLiteral("PhotTaxMode"), QStringLiteral("string")}, {QStringLiteral("PhotTaxRate"), QStringLiteral("double")}, {QStringLiteral("PhotTireuseType"), QStringLiteral("enum:Photographe_TireuseType")}, {QStringLiteral("PolitiqueConfidentialiteDateMaj"), QStringLiteral("datetime")}, {QStringLiteral("PolitiqueConfidentialiteUrl"), QStringLiteral("string")}, {QStringLiteral("PrixCd"), QStringLiteral("double")}, {QStringLiteral("PrixExpress"), QStringLiteral("double")}, {QStringLiteral("PrixIndex"), QStringLiteral("double")}, {QStringLiteral("ProtoFtp"), QStringLiteral("string")}, {QStringLiteral("ProtoFtpForUpdate"), QStringLiteral("string")}, {QStringLiteral("RaisonSociale"), QStringLiteral("string")}, {QStringLiteral("ResolutionDpi"), QStringLiteral("int")}, {QStringLiteral("RetourDesCommandesParPoste"), QStringLiteral("bool")}, {QStringLiteral("RetourDesCommandesParPosteObligatoire"), QStringLiteral("bool")}, {QStringLiteral("QDRfeaturesDisabled"), QStringLiteral("arr:string")}, {QStringLiteral("TXLmodulesEnabled"), QStringLiteral("arr:string")}, {QStringLiteral("SelfPrintKioskLimit"), QStringLiteral("int")}, {QStringLiteral("SelfPrintVersion"), QStringLiteral("int")}, {QStringLiteral("ServeurFtp"), QStringLiteral("string")}, {QStringLiteral("ServeurFtpForUpdate"), QStringLiteral("string")}, {QStringLiteral("ServeurFtpOrHttp"), QStringLiteral("string")}, {QStringLiteral("SignaturePayPalAPI"), QStringLiteral("string")}, {QStringLiteral("TempsAttenteFusionCommandesAlbumSec"), QStringLiteral("int")}, {QStringLiteral("TempsAttenteRafraichissementDiagnosticsSec"), QStringLiteral("int")}, {QStringLiteral("TempsAttenteRafraichissementHistoriqueCommandesSec"), QStringLiteral("int")}, {QStringLiteral("TempsAttenteRapatriementCommandesSec"), QStringLiteral("int")}, {QStringLiteral("TempsAttenteSurveillanceCommandesTireuseSec"), QStringLiteral("int")}, {QStringLiteral("TpsAttenteUpdateCheckSec"), QStringLiteral("int")}, {QStringLiteral("TypeOnlinePaymentMode"), QStringLiteral("string")}, {QStringLiteral("TypePaiementADistance"), QStringLiteral("enum:Photographe_TypePaiementEnLigne")}}},
        {&Monnaie2::staticMetaObject, false, {{QStringLiteral("Code"), QStringLiteral("string")}, {QStringLiteral("Decimals"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("IsoCodeNum"), QStringLiteral("string")}, {QStringLiteral("Libelle"), QStringLiteral("string")}, {QStringLiteral("PaypalOk"), QStringLiteral("bool")}, {QStringLiteral("Symbole"), QStringLiteral("string")}, {QStringLiteral("SymboleAgauche"), QStringLiteral("bool")}}},
        {&QDRconsumer2::staticMetaObject, false, {{QStringLiteral("BorneIP"), QStringLiteral("string")}, {QStringLiteral("BorneModeCommunication"), QStringLiteral("char")}, {QStringLiteral("HasBook"), QStringLiteral("bool")}, {QStringLiteral("HasCalendar"), QStringLiteral("bool")}, {QStringLiteral("HasCard"), QStringLiteral("bool")}, {QStringLiteral("HasPhotoProduct"), QStringLiteral("bool")}, {QStringLiteral("HasPrint"), QStringLiteral("bool")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Keyboard"), QStringLiteral("int")}, {QStringLiteral("LastUpdateBook"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateCalendar"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateConsumer"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateTemplate"), QStringLiteral("datetime")}, {QStringLiteral("Message_"), QStringLiteral("string")}, {QStringLiteral("PhotographeId"), QStringLiteral("int")}, {QStringLiteral("PrivacyPolicyConsumerDate"), QStringLiteral("datetime")}, {QStringLiteral("PrivacyPolicyModifDate"), QStringLiteral("datetime")}, {QStringLiteral("PrivacyPolicyUrl"), QStringLiteral("string")}, {QStringLiteral("ShopName"), QStringLiteral("string")}}},
        {&Consommateur2::staticMetaObject, false, {{QStringLiteral("AdresseCouranteId"), QStringLiteral("int")}, {QStringLiteral("AdresseFacturationId"), QStringLiteral("int")}, {QStringLiteral("BorneIP"), QStringLiteral("string")}, {QStringLiteral("BorneModeCommunication"), QStringLiteral("char")}, {QStringLiteral("Civilite"), QStringLiteral("int")}, {QStringLiteral("ComiteEntrepriseId"), QStringLiteral("int")}, {QStringLiteral("CompteActif"), QStringLiteral("bool")}, {QStringLiteral("CompteComiteEntreprise"), QStringLiteral("bool")}, {QStringLiteral("Email"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Keyboard"), QStringLiteral("int")}, {QStringLiteral("KioskConsumerDetails"), QStringLiteral("string")}, {QStringLiteral("KioskDelayReset"), QStringLiteral("int")}, {QStringLiteral("KioskQtyReceipts"), QStringLiteral("int")}, {QStringLiteral("KioskSelfPrintAuth"), QStringLiteral("bool")}, {QStringLiteral("LastUpdateBook"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateCalendar"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateConsumer"), QStringLiteral("datetime")}, {QStringLiteral("LastUpdateTemplate"), QStringLiteral("datetime")}, {QStringLiteral("Login"), QStringLiteral("string")}, {QStringLiteral("Nom"), QStringLiteral("string")}, {QStringLiteral("Numero"), QStringLiteral("string")}, {QStringLiteral("Password"), QStringLiteral("string")}, {QStringLiteral("PhotographeId"), QStringLiteral("int")}, {QStringLiteral("Prenom"), QStringLiteral("string")}, {QStringLiteral("PrivacyPolicyAcceptDate"), QStringLiteral("datetime")}, {QStringLiteral("SoldePacks"), QStringLiteral("int")}, {QStringLiteral("TypeCons"), QStringLiteral("char")}, {QStringLiteral("TypeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}}},
        {&Adresse2::staticMetaObject, false, {{QStringLiteral("BoitePostale"), QStringLiteral("string")}, {QStringLiteral("CodePostal"), QStringLiteral("string")}, {QStringLiteral("ComplementAdresse1"), QStringLiteral("string")}, {QStringLiteral("ComplementAdresse2"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Identite"), QStringLiteral("string")}, {QStringLiteral("Libelle"), QStringLiteral("string")}, {QStringLiteral("Pays"), QStringLiteral("string")}, {QStringLiteral("Rue"), QStringLiteral("string")}, {QStringLiteral("Telephone"), QStringLiteral("string")}, {QStringLiteral("Type_"), QStringLiteral("string")}, {QStringLiteral("Ville"), QStringLiteral("string")}}},
        {&Channel2::staticMetaObject, false, {{QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Largeur"), QStringLiteral("int")}, {QStringLiteral("Libelle"), QStringLiteral("string")}, {QStringLiteral("Longueur"), QStringLiteral("int")}, {QStringLiteral("Marge"), QStringLiteral("bool")}, {QStringLiteral("NomTechnique"), QStringLiteral("string")}, {QStringLiteral("Numero"), QStringLiteral("int")}, {QStringLiteral("PhotographeId"), QStringLiteral("int")}, {QStringLiteral("TauxCompression"), QStringLiteral("double")}, {QStringLiteral("TauxReduction"), QStringLiteral("double")}, {QStringLiteral("TypePapier"), QStringLiteral("string")}}},
        {&ConditionsKioskUse2::staticMetaObject, false, {{QStringLiteral("ConditionsEnabled"), QStringLiteral("bool")}, {QStringLiteral("ConditionsText"), QStringLiteral("string")}}},
        {&Vignette2::staticMetaObject, false, {{QStringLiteral("Image"), QStringLiteral("bytes")}, {QStringLiteral("MD5"), QStringLiteral("string")}, {QStringLiteral("Nom"), QStringLiteral("string")}, {QStringLiteral("VignetteId"), QStringLiteral("int")}}},
        {&VignetteDeco2::staticMetaObject, false, {{QStringLiteral("Image"), QStringLiteral("bytes")}, {QStringLiteral("MD5"), QStringLiteral("string")}, {QStringLiteral("Nom"), QStringLiteral("string")}}},
        {&FrontPrintDateTime2::staticMetaObject, false, {{QStringLiteral("DateOrderFormat"), QStringLiteral("string")}, {QStringLiteral("FrontPrint"), QStringLiteral("bool")}, {QStringLiteral("ImgWithDate"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImgWithDateTime"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImgWithoutDate"), QStringLiteral("rec:Vignette2")}}},
        {&LangChoice2::staticMetaObject, true, {{QStringLiteral("DisplayName"), QStringLiteral("string")}, {QStringLiteral("IsoCode"), QStringLiteral("string")}}},
        {&LangDico2::staticMetaObject, true, {{QStringLiteral("IsoCode"), QStringLiteral("string")}, {QStringLiteral("LastUpdate"), QStringLiteral("datetime")}, {QStringLiteral("Translations"), QStringLiteral("arr:rec:Translation2")}}},
        {&Translation2::staticMetaObject, true, {{QStringLiteral("InitialString"), QStringLiteral("string")}, {QStringLiteral("TranslatedString"), QStringLiteral("string")}}},
        {&KeyValueOfstringstring::staticMetaObject, false, {{QStringLiteral("Key"), QStringLiteral("string")}, {QStringLiteral("Value"), QStringLiteral("string")}}},
        {&HistoConsoCommande2::staticMetaObject, false, {{QStringLiteral("ConsommateurId"), QStringLiteral("int")}, {QStringLiteral("CoutEnPacks"), QStringLiteral("int")}, {QStringLiteral("DateCommande"), QStringLiteral("datetime")}, {QStringLiteral("FraisDePortEuros"), QStringLiteral("double")}, {QStringLiteral("FraisDePortPack"), QStringLiteral("int")}, {QStringLiteral("FraisDePriseEnCharge"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Montant"), QStringLiteral("double")}, {QStringLiteral("Numero"), QStringLiteral("string")}, {QStringLiteral("Reference"), QStringLiteral("string")}, {QStringLiteral("Statut"), QStringLiteral("enum:HistoConsoCommande_StatutCommande")}, {QStringLiteral("StatutPaiement"), QStringLiteral("string")}}},
        {&GroupeProduitPhotographe2::staticMetaObject, false, {{QStringLiteral("NumeroRessource"), QStringLiteral("int")}, {QStringLiteral("PositionAffichage"), QStringLiteral("int")}, {QStringLiteral("Type_"), QStringLiteral("enum:GroupeProduitPhotographe_TypeGroupe")}}},
        {&Tirage2::staticMetaObject, false, {{QStringLiteral("AvecMarges"), QStringLiteral("bool")}, {QStringLiteral("Channel"), QStringLiteral("int")}, {QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("FdpcIgnore"), QStringLiteral("bool")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("IdImageTirage"), QStringLiteral("int")}, {QStringLiteral("IdTirageParent"), QStringLiteral("int")}, {QStringLiteral("ImprimanteBorneId"), QStringLiteral("int")}, {QStringLiteral("ImprimanteBorneLib"), QStringLiteral("string")}, {QStringLiteral("ImprimanteBorneNomWindows"), QStringLiteral("string")}, {QStringLiteral("IsFacturerEnPacks"), QStringLiteral("bool")}, {QStringLiteral("Largeur"), QStringLiteral("int")}, {QStringLiteral("Longueur"), QStringLiteral("int")}, {QStringLiteral("MasquerCadreRedim"), QStringLiteral("bool")}, {QStringLiteral("MasquerFormatTirage"), QStringLiteral("bool")}, {QStringLiteral("MasquerSurfaceAndBorderTirage"), QStringLiteral("bool")}, {QStringLiteral("NomSimple"), QStringLiteral("string")}, {QStringLiteral("NomTechnique"), QStringLiteral("string")}, {QStringLiteral("NumeroGroupeFormat"), QStringLiteral("int")}, {QStringLiteral("NumeroGroupePapier"), QStringLiteral("int")}, {QStringLiteral("PackQty"), QStringLiteral("int")}, {QStringLiteral("PhotographeId"), QStringLiteral("int")}, {QStringLiteral("PositionAffichage"), QStringLiteral("int")}, {QStringLiteral("Prefixe"), QStringLiteral("string")}, {QStringLiteral("Template"), QStringLiteral("bool")}, {QStringLiteral("TemplateCalendrierMois"), QStringLiteral("bool")}, {QStringLiteral("TemplateHauteur"), QStringLiteral("int")}, {QStringLiteral("TemplateLargeur"), QStringLiteral("int")}, {QStringLiteral("TemplateRectoVerso"), QStringLiteral("bool")}, {QStringLiteral("TypeDeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}}},
        {&Tarif2::staticMetaObject, false, {{QStringLiteral("CoutEnPacks"), QStringLiteral("int")}, {QStringLiteral("CoutEnPrix"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("QuantiteMaximale"), QStringLiteral("int")}, {QStringLiteral("QuantiteMinimale"), QStringLiteral("int")}, {QStringLiteral("TirageId"), QStringLiteral("int")}, {QStringLiteral("TypeDeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}}},
        {&AlbumTervalo2::staticMetaObject, false, {{QStringLiteral("AlbTvlTexture"), QStringLiteral("enum:AlbumTervalo_Texture")}, {QStringLiteral("AlbumTervaloId"), QStringLiteral("int")}, {QStringLiteral("AlbumSaisiParPhotographe"), QStringLiteral("bool")}, {QStringLiteral("CouleurInterieur"), QStringLiteral("string")}, {QStringLiteral("CouleurMatiereId"), QStringLiteral("int")}, {QStringLiteral("CouleurMatiereIdBack"), QStringLiteral("int")}, {QStringLiteral("CouleurMatiereTervalo"), QStringLiteral("string")}, {QStringLiteral("CouvertureBackCustomizable"), QStringLiteral("bool")}, {QStringLiteral("CouvertureFrontCustomizable"), QStringLiteral("bool")}, {QStringLiteral("CouvertureId"), QStringLiteral("int")}, {QStringLiteral("CouvertureImprimee"), QStringLiteral("bool")}, {QStringLiteral("DescriptionCouvertureTervalo"), QStringLiteral("string")}, {QStringLiteral("EpaisseurDos"), QStringLiteral("int")}, {QStringLiteral("EpaisseurDosTechnique"), QStringLiteral("int")}, {QStringLiteral("FamilleFondId"), QStringLiteral("int")}, {QStringLiteral("Fournisseur"), QStringLiteral("string")}, {QStringLiteral("FournisseurId"), QStringLiteral("int")}, {QStringLiteral("HauteurCouverture"), QStringLiteral("int")}, {QStringLiteral("HauteurPage"), QStringLiteral("int")}, {QStringLiteral("HauteurPhoto1erePage"), QStringLiteral("int")}, {QStringLiteral("LargeurCouverture"), QStringLiteral("int")}, {QStringLiteral("LargeurPage"), QStringLiteral("int")}, {QStringLiteral("LargeurPhoto1erePage"), QStringLiteral("int")}, {QStringLiteral("MargeInfoTechnique"), QStringLiteral("int")}, {QStringLiteral("NomModeleTervalo"), QStringLiteral("string")}, {QStringLiteral("NomReliureTervalo"), QStringLiteral("string")}, {QStringLiteral("PhotoEn1erePage"), QStringLiteral("bool")}, {QStringLiteral("ReliureId"), QStringLiteral("int")}, {QStringLiteral("SensPhoto1erePage"), QStringLiteral("string")}, {QStringLiteral("XPhoto1erePage"), QStringLiteral("int")}, {QStringLiteral("YPhoto1erePage"), QStringLiteral("int")}}},
        {&AlbumPhotographe2::staticMetaObject, false, {{QStringLiteral("AlbumPhotographeId"), QStringLiteral("int")}, {QStringLiteral("Channel"), QStringLiteral("int")}, {QStringLiteral("ChannelCouvertureImprimee"), QStringLiteral("int")}, {QStringLiteral("CouleurMatierePhotographe"), QStringLiteral("string")}, {QStringLiteral("DescriptionAlbumPhotographe"), QStringLiteral("string")}, {QStringLiteral("DescriptionReliurePhotographe"), QStringLiteral("string")}, {QStringLiteral("FdpcIgnore"), QStringLiteral("bool")}, {QStringLiteral("GammeFondId"), QStringLiteral("int")}, {QStringLiteral("NomAlbumPhotographe"), QStringLiteral("string")}, {QStringLiteral("NombrePagesMaxi"), QStringLiteral("int")}, {QStringLiteral("NombrePagesMini"), QStringLiteral("int")}, {QStringLiteral("NombrePhotosMaxi"), QStringLiteral("int")}, {QStringLiteral("NombrePhotosMini"), QStringLiteral("int")}, {QStringLiteral("PhotographeId"), QStringLiteral("int")}, {QStringLiteral("PositionAffichage"), QStringLiteral("int")}, {QStringLiteral("RectoVerso"), QStringLiteral("bool")}, {QStringLiteral("TypeReliurePhotographe"), QStringLiteral("string")}, {QStringLiteral("TypesDeTarif"), QStringLiteral("arr:enum:Tarif_TypeTarif")}}},
        {&PrixAlbum2::staticMetaObject, false, {{QStringLiteral("AlbumId"), QStringLiteral("int")}, {QStringLiteral("Cout"), QStringLiteral("double")}, {QStringLiteral("EstTarifPageSupplementaire"), QStringLiteral("bool")}, {QStringLiteral("PrixId"), QStringLiteral("int")}, {QStringLiteral("QuantiteMaximale"), QStringLiteral("int")}, {QStringLiteral("QuantiteMinimale"), QStringLiteral("int")}, {QStringLiteral("TypeDeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}}},
        {&Couverture2::staticMetaObject, false, {{QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImageHD"), QStringLiteral("rec:Vignette2")}}},
        {&CouleurMatiere2::staticMetaObject, false, {{QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImageCouvHD"), QStringLiteral("rec:Vignette2")}}},
        {&FondAlbum2::staticMetaObject, false, {{QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("FondParDefaut"), QStringLiteral("bool")}, {QStringLiteral("Hauteur"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImageHD"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("Largeur"), QStringLiteral("int")}}},
        {&GammeFond2::staticMetaObject, false, {{QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("FamilleFondId"), QStringLiteral("int")}, {QStringLiteral("FondAlbumIds"), QStringLiteral("arr:int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImageVisuAlbum"), QStringLiteral("rec:Vignette2")}}},
        {&ScrapFrame2::staticMetaObject, false, {{QStringLiteral("BorderBottom"), QStringLiteral("int")}, {QStringLiteral("BorderLeft"), QStringLiteral("int")}, {QStringLiteral("BorderRight"), QStringLiteral("int")}, {QStringLiteral("BorderTop"), QStringLiteral("int")}, {QStringLiteral("DpiX"), QStringLiteral("int")}, {QStringLiteral("DpiY"), QStringLiteral("int")}, {QStringLiteral("Nom"), QStringLiteral("string")}, {QStringLiteral("PictureVisible"), QStringLiteral("bool")}}},
        {&QDRtemplateTervalo2::staticMetaObject, false, {{QStringLiteral("CalendrierMois"), QStringLiteral("bool")}, {QStringLiteral("CodeLangue"), QStringLiteral("string")}, {QStringLiteral("HauteurPapier"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("LargeurPapier"), QStringLiteral("int")}, {QStringLiteral("RectoHDid"), QStringLiteral("int")}, {QStringLiteral("RectoSDid"), QStringLiteral("int")}, {QStringLiteral("RectoSDmd5"), QStringLiteral("string")}, {QStringLiteral("TemplateCalendrierIds"), QStringLiteral("arr:int")}, {QStringLiteral("Type_"), QStringLiteral("int")}, {QStringLiteral("VersoHDid"), QStringLiteral("int")}, {QStringLiteral("VersoSDid"), QStringLiteral("int")}, {QStringLiteral("VersoSDmd5"), QStringLiteral("string")}}},
        {&TemplateCalendrier2::staticMetaObject, false, {{QStringLiteral("CodeLangue"), QStringLiteral("string")}, {QStringLiteral("HauteurPapier"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Images"), QStringLiteral("arr:rec:TemplateCalendrierImage2")}, {QStringLiteral("LargeurPapier"), QStringLiteral("int")}, {QStringLiteral("Nom"), QStringLiteral("string")}, {QStringLiteral("VisuelImage"), QStringLiteral("rec:Vignette2")}}},
        {&TemplateCalendrierImage2::staticMetaObject, false, {{QStringLiteral("Annee"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Mois"), QStringLiteral("int")}, {QStringLiteral("PictIdHD"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("PictIdSD"), QStringLiteral("rec:Vignette2")}}},
        {&Commande2::staticMetaObject, false, {{QStringLiteral("AdresseLivraisonId"), QStringLiteral("int")}, {QStringLiteral("CmdExpress"), QStringLiteral("bool")}, {QStringLiteral("CmdExpressFrais"), QStringLiteral("double")}, {QStringLiteral("CmdForImprimanteBorne"), QStringLiteral("bool")}, {QStringLiteral("CmdLocale"), QStringLiteral("bool")}, {QStringLiteral("CmdLocalePath"), QStringLiteral("string")}, {QStringLiteral("CmdMainId"), QStringLiteral("int")}, {QStringLiteral("CmdNomConso"), QStringLiteral("string")}, {QStringLiteral("CmdNumTelConso"), QStringLiteral("string")}, {QStringLiteral("CmdPrintDateFormat"), QStringLiteral("string")}, {QStringLiteral("CmdTaxMode"), QStringLiteral("string")}, {QStringLiteral("CmdTaxPrice"), QStringLiteral("double")}, {QStringLiteral("CmdTaxRate"), QStringLiteral("double")}, {QStringLiteral("CmdTirCalib"), QStringLiteral("bool")}, {QStringLiteral("Commentaire"), QStringLiteral("string")}, {QStringLiteral("ConsommateurEmail"), QStringLiteral("string")}, {QStringLiteral("ConsommateurId"), QStringLiteral("int")}, {QStringLiteral("ConsommateurNom"), QStringLiteral("string")}, {QStringLiteral("DateCommande"), QStringLiteral("datetime")}, {QStringLiteral("DatePassage"), QStringLiteral("datetime")}, {QStringLiteral("FraisCD"), QStringLiteral("double")}, {QStringLiteral("FraisDePort"), QStringLiteral("double")}, {QStringLiteral("FraisDePortPacks"), QStringLiteral("int")}, {QStringLiteral("FraisDePriseEnCharge"), QStringLiteral("double")}, {QStringLiteral("FraisIndex"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("LivraisonPostale"), QStringLiteral("bool")}, {QStringLiteral("Numero"), QStringLiteral("string")}, {QStringLiteral("NumeroVersion"), QStringLiteral("string")}, {QStringLiteral("Reference"), QStringLiteral("string")}, {QStringLiteral("SoldePacks"), QStringLiteral("int")}, {QStringLiteral("Statut"), QStringLiteral("string")}, {QStringLiteral("Type_"), QStringLiteral("enum:Commande_TypeCommande")}}},
        {&CommandeAlbum2::staticMetaObject, false, {{QStringLiteral("AlbumPU"), QStringLiteral("double")}, {QStringLiteral("AlbumPUPageSupplementaire"), QStringLiteral("double")}, {QStringLiteral("AlbumPages"), QStringLiteral("arr:rec:CommandeAlbumPage2")}, {QStringLiteral("AlbumPhotographeId"), QStringLiteral("int")}, {QStringLiteral("AlbumQuantite"), QStringLiteral("int")}, {QStringLiteral("AlbumQuantitePagesSupplementaires"), QStringLiteral("int")}, {QStringLiteral("AlbumTypeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}, {QStringLiteral("Channel"), QStringLiteral("int")}, {QStringLiteral("ChannelCouvertureImprimee"), QStringLiteral("int")}, {QStringLiteral("HauteurPage"), QStringLiteral("int")}, {QStringLiteral("LargeurPage"), QStringLiteral("int")}, {QStringLiteral("MargeInfoTechnique"), QStringLiteral("int")}, {QStringLiteral("RectoVerso"), QStringLiteral("bool")}, {QStringLiteral("StatutAlbum"), QStringLiteral("enum:CommandeAlbum_StatutCommandeAlbum")}}},
        {&CommandeTemplate2::staticMetaObject, false, {{QStringLiteral("AnneeDepart"), QStringLiteral("int")}, {QStringLiteral("Channel"), QStringLiteral("int")}, {QStringLiteral("MoisDepart"), QStringLiteral("int")}, {QStringLiteral("TemplateCadres"), QStringLiteral("arr:rec:CommandeTemplateCadre2")}, {QStringLiteral("TemplateCalendrierId"), QStringLiteral("int")}, {QStringLiteral("TemplateHauteur"), QStringLiteral("int")}, {QStringLiteral("TemplateLargeur"), QStringLiteral("int")}, {QStringLiteral("TemplateTervaloId"), QStringLiteral("int")}, {QStringLiteral("TemplatePU"), QStringLiteral("double")}, {QStringLiteral("TemplatePictIdRectoHD"), QStringLiteral("int")}, {QStringLiteral("TemplatePictIdVersoHD"), QStringLiteral("int")}, {QStringLiteral("TemplateQuantite"), QStringLiteral("int")}, {QStringLiteral("TemplateStatut"), QStringLiteral("enum:CommandeTemplate_StatutCommandeTemplate")}, {QStringLiteral("TemplateTypeTarif"), QStringLiteral("enum:Tarif_TypeTarif")}, {QStringLiteral("TirageId"), QStringLiteral("int")}}},
        {&LigneDeCommande2::staticMetaObject, false, {{QStringLiteral("Channel"), QStringLiteral("int")}, {QStringLiteral("CoefficientPrix"), QStringLiteral("decimal")}, {QStringLiteral("CommandeId"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("string")}, {QStringLiteral("ImprimanteBorneId"), QStringLiteral("int")}, {QStringLiteral("NomFichier"), QStringLiteral("string")}, {QStringLiteral("Quantite"), QStringLiteral("int")}, {QStringLiteral("TailleImage"), QStringLiteral("long")}, {QStringLiteral("TirageId"), QStringLiteral("int")}, {QStringLiteral("UnitePacks"), QStringLiteral("int")}, {QStringLiteral("UnitePrix"), QStringLiteral("double")}}},
        {&CommandeAlbumPage2::staticMetaObject, false, {{QStringLiteral("Cadres"), QStringLiteral("arr:rec:CommandeAlbumCadre2")}, {QStringLiteral("CommandeId"), QStringLiteral("int")}, {QStringLiteral("FondAlbumId"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("NumeroPage"), QStringLiteral("int")}}},
        {&CommandeAlbumCadre2::staticMetaObject, false, {{QStringLiteral("AngleRotation"), QStringLiteral("double")}, {QStringLiteral("CmdLignId"), QStringLiteral("int")}, {QStringLiteral("CommandeAlbumPageId"), QStringLiteral("int")}, {QStringLiteral("CouleurLisere"), QStringLiteral("string")}, {QStringLiteral("Hauteur"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Largeur"), QStringLiteral("double")}, {QStringLiteral("LargeurLisere"), QStringLiteral("double")}, {QStringLiteral("X"), QStringLiteral("double")}, {QStringLiteral("Y"), QStringLiteral("double")}, {QStringLiteral("ZoneTexte"), QStringLiteral("bool")}}},
        {&CommandeTemplateCadre2::staticMetaObject, false, {{QStringLiteral("AngleRotation"), QStringLiteral("double")}, {QStringLiteral("Background"), QStringLiteral("bool")}, {QStringLiteral("CmdLignId"), QStringLiteral("int")}, {QStringLiteral("CommandeId"), QStringLiteral("int")}, {QStringLiteral("CouleurLisere"), QStringLiteral("string")}, {QStringLiteral("Hauteur"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("IdFond"), QStringLiteral("int")}, {QStringLiteral("Largeur"), QStringLiteral("double")}, {QStringLiteral("LargeurLisere"), QStringLiteral("double")}, {QStringLiteral("NumeroPage"), QStringLiteral("int")}, {QStringLiteral("X"), QStringLiteral("double")}, {QStringLiteral("Y"), QStringLiteral("double")}, {QStringLiteral("ZoneTexte"), QStringLiteral("bool")}}},
        {&ImageTirage2::staticMetaObject, false, {{QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Image"), QStringLiteral("rec:Vignette2")}, {QStringLiteral("ImageHD"), QStringLiteral("rec:Vignette2")}}},
        {&TemplateTervaloCadre2::staticMetaObject, false, {{QStringLiteral("AngleRotation"), QStringLiteral("double")}, {QStringLiteral("Background"), QStringLiteral("bool")}, {QStringLiteral("Hauteur"), QStringLiteral("double")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("Largeur"), QStringLiteral("double")}, {QStringLiteral("NumeroPage"), QStringLiteral("int")}, {QStringLiteral("X"), QStringLiteral("double")}, {QStringLiteral("Y"), QStringLiteral("double")}}},
        {&TemplateTervalo2::staticMetaObject, false, {{QStringLiteral("Cadres"), QStringLiteral("arr:rec:TemplateTervaloCadre2")}, {QStringLiteral("Description"), QStringLiteral("string")}, {QStringLiteral("HauteurPapier"), QStringLiteral("int")}, {QStringLiteral("Id"), QStringLiteral("int")}, {QStringLiteral("LargeurPapier"), QStringLiteral("int")}, {QStringLiteral("Type_"), QStringLiteral("int")}}},
    };
    return table;
}

void RegisterServiceRecords()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TXMLSerializer::GlobalClassRegister<Demandeur2>();
        TXMLSerializer::GlobalClassRegister<Photographe2>();
        TXMLSerializer::GlobalClassRegister<Monnaie2>();
        TXMLSerializer::GlobalClassRegister<QDRconsumer2>();
        TXMLSerializer::GlobalClassRegister<Consommateur2>();
        TXMLSerializer::GlobalClassRegister<Adresse2>();
        TXMLSerializer::GlobalClassRegister<Channel2>();
        TXMLSerializer::GlobalClassRegister<ConditionsKioskUse2>();
        TXMLSerializer::GlobalClassRegister<Vignette2>();
        TXMLSerializer::GlobalClassRegister<VignetteDeco2>();
        TXMLSerializer::GlobalClassRegister<FrontPrintDateTime2>();
        TXMLSerializer::RegisterArrayType<LangChoice2*>();
        TXMLSerializer::RegisterArrayType<LangDico2*>();
        TXMLSerializer::RegisterArrayType<Translation2*>();
        TXMLSerializer::GlobalClassRegister<KeyValueOfstringstring>();
        TXMLSerializer::GlobalClassRegister<HistoConsoCommande2>();
        TXMLSerializer::GlobalClassRegister<GroupeProduitPhotographe2>();
        TXMLSerializer::GlobalClassRegister<Tirage2>();
        TXMLSerializer::GlobalClassRegister<Tarif2>();
        TXMLSerializer::GlobalClassRegister<AlbumTervalo2>();
        TXMLSerializer::GlobalClassRegister<AlbumPhotographe2>();
        TXMLSerializer::GlobalClassRegister<PrixAlbum2>();
        TXMLSerializer::GlobalClassRegister<Couverture2>();
        TXMLSerializer::GlobalClassRegister<CouleurMatiere2>();
        TXMLSerializer::GlobalClassRegister<FondAlbum2>();
        TXMLSerializer::GlobalClassRegister<GammeFond2>();
        TXMLSerializer::GlobalClassRegister<ScrapFrame2>();
        TXMLSerializer::GlobalClassRegister<QDRtemplateTervalo2>();
        TXMLSerializer::GlobalClassRegister<TemplateCalendrier2>();
        TXMLSerializer::GlobalClassRegister<TemplateCalendrierImage2>();
        TXMLSerializer::GlobalClassRegister<Commande2>();
        TXMLSerializer::GlobalClassRegister<CommandeAlbum2>();
        TXMLSerializer::GlobalClassRegister<CommandeTemplate2>();
        TXMLSerializer::GlobalClassRegister<LigneDeCommande2>();
        TXMLSerializer::GlobalClassRegister<CommandeAlbumPage2>();
        TXMLSerializer::GlobalClassRegister<CommandeAlbumCadre2>();
        TXMLSerializer::GlobalClassRegister<CommandeTemplateCadre2>();
        TXMLSerializer::GlobalClassRegister<ImageTirage2>();
        TXMLSerializer::GlobalClassRegister<TemplateTervaloCadre2>();
        TXMLSerializer::GlobalClassRegister<TemplateTervalo2>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::Demandeur_Profil>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::GroupeProduitPhotographe_TypeGroupe>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::HistoConsoCommande_StatutCommande>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::CommandeAlbum_StatutCommandeAlbum>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::CommandeTemplate_StatutCommandeTemplate>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::Commande_TypeCommande>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::Tarif_TypeTarif>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::AlbumTervalo_Texture>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::Photographe_TypePaiementEnLigne>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::Photographe_TireuseType>();
        TXMLSerializer::RegisterArrayType<ServiceEnums::PhotographerStatus>();
    });
}
