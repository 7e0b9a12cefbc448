// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.

#include "interfaces/records/Photographe2.h"

#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/RecordOwnership.h"

using ServiceRecordOwnership::takeOwned;
using ServiceRecordOwnership::takeOwnedList;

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

// Called once by RegisterServiceRecords().
void RegisterServiceRecord_Photographe2()
{
    TXMLSerializer::GlobalClassRegister<Photographe2>();
}

#include "moc_Photographe2.cpp"
