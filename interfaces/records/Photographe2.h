#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDateTime.h"
#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Photographe2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(ServiceEnums::PhotographerStatus AccountStatus READ AccountStatus WRITE SetAccountStatus)
    Q_PROPERTY(qint32 AdresseMagasinId READ AdresseMagasinId WRITE SetAdresseMagasinId)
    Q_PROPERTY(bool CDburnOnKiosk READ CDburnOnKiosk WRITE SetCDburnOnKiosk)
    Q_PROPERTY(QString Commentaire READ Commentaire WRITE SetCommentaire)
    Q_PROPERTY(bool CompteActif READ CompteActif WRITE SetCompteActif)
    Q_PROPERTY(TXSDateTime* DateCreation READ DateCreation WRITE SetDateCreation)
    Q_PROPERTY(QString Email READ Email WRITE SetEmail)
    Q_PROPERTY(bool ExpressOn READ ExpressOn WRITE SetExpressOn)
    Q_PROPERTY(QString FacebookAppID READ FacebookAppID WRITE SetFacebookAppID)
    Q_PROPERTY(QString FacebookAppSecret READ FacebookAppSecret WRITE SetFacebookAppSecret)
    Q_PROPERTY(qint32 FraisDePortEnPacks READ FraisDePortEnPacks WRITE SetFraisDePortEnPacks)
    Q_PROPERTY(double FraisDePortEnPrix READ FraisDePortEnPrix WRITE SetFraisDePortEnPrix)
    Q_PROPERTY(double FraisDePriseEnCharge READ FraisDePriseEnCharge WRITE SetFraisDePriseEnCharge)
    Q_PROPERTY(bool FraisPriseEnChargeEurosMagasin READ FraisPriseEnChargeEurosMagasin WRITE SetFraisPriseEnChargeEurosMagasin)
    Q_PROPERTY(QString FrontPrintDateFormat READ FrontPrintDateFormat WRITE SetFrontPrintDateFormat)
    Q_PROPERTY(QString FrontPrintWithDateMD5 READ FrontPrintWithDateMD5 WRITE SetFrontPrintWithDateMD5)
    Q_PROPERTY(QString FrontPrintWithDateTimeMD5 READ FrontPrintWithDateTimeMD5 WRITE SetFrontPrintWithDateTimeMD5)
    Q_PROPERTY(QString FrontPrintWithoutDateMD5 READ FrontPrintWithoutDateMD5 WRITE SetFrontPrintWithoutDateMD5)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(bool ImpressionBordereauAuto READ ImpressionBordereauAuto WRITE SetImpressionBordereauAuto)
    Q_PROPERTY(qint32 KioskLimit READ KioskLimit WRITE SetKioskLimit)
    Q_PROPERTY(qint32 KioskOrderNaming READ KioskOrderNaming WRITE SetKioskOrderNaming)
    Q_PROPERTY(QString Login READ Login WRITE SetLogin)
    Q_PROPERTY(QString LoginFtp READ LoginFtp WRITE SetLoginFtp)
    Q_PROPERTY(QString LoginFtpForUpdate READ LoginFtpForUpdate WRITE SetLoginFtpForUpdate)
    Q_PROPERTY(QString LoginPayPalAPI READ LoginPayPalAPI WRITE SetLoginPayPalAPI)
    Q_PROPERTY(qint32 MargeSecu READ MargeSecu WRITE SetMargeSecu)
    Q_PROPERTY(double MontantPalierDeLaCommande READ MontantPalierDeLaCommande WRITE SetMontantPalierDeLaCommande)
    Q_PROPERTY(qint32 NbBornesActives READ NbBornesActives WRITE SetNbBornesActives)
    Q_PROPERTY(double NombreFeuillesParCm READ NombreFeuillesParCm WRITE SetNombreFeuillesParCm)
    Q_PROPERTY(QString Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(bool OptionAssistantCDDisponible READ OptionAssistantCDDisponible WRITE SetOptionAssistantCDDisponible)
    Q_PROPERTY(bool OptionPaiementEnLigneDisponible READ OptionPaiementEnLigneDisponible WRITE SetOptionPaiementEnLigneDisponible)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(QString PasswordForImprimanteBorne READ PasswordForImprimanteBorne WRITE SetPasswordForImprimanteBorne)
    Q_PROPERTY(QString PasswordFtp READ PasswordFtp WRITE SetPasswordFtp)
    Q_PROPERTY(QString PasswordFtpForUpdate READ PasswordFtpForUpdate WRITE SetPasswordFtpForUpdate)
    Q_PROPERTY(QString PasswordPayPalAPI READ PasswordPayPalAPI WRITE SetPasswordPayPalAPI)
    Q_PROPERTY(QString PaymentParam1 READ PaymentParam1 WRITE SetPaymentParam1)
    Q_PROPERTY(QString PaymentParam2 READ PaymentParam2 WRITE SetPaymentParam2)
    Q_PROPERTY(QString PaymentParam3 READ PaymentParam3 WRITE SetPaymentParam3)
    Q_PROPERTY(QString PhotDevise READ PhotDevise WRITE SetPhotDevise)
    Q_PROPERTY(Monnaie2* PhotMonnaie READ PhotMonnaie WRITE SetPhotMonnaie)
    Q_PROPERTY(QString PhotTaxMode READ PhotTaxMode WRITE SetPhotTaxMode)
    Q_PROPERTY(double PhotTaxRate READ PhotTaxRate WRITE SetPhotTaxRate)
    Q_PROPERTY(ServiceEnums::Photographe_TireuseType PhotTireuseType READ PhotTireuseType WRITE SetPhotTireuseType)
    Q_PROPERTY(TXSDateTime* PolitiqueConfidentialiteDateMaj READ PolitiqueConfidentialiteDateMaj WRITE SetPolitiqueConfidentialiteDateMaj)
    Q_PROPERTY(QString PolitiqueConfidentialiteUrl READ PolitiqueConfidentialiteUrl WRITE SetPolitiqueConfidentialiteUrl)
    Q_PROPERTY(double PrixCd READ PrixCd WRITE SetPrixCd)
    Q_PROPERTY(double PrixExpress READ PrixExpress WRITE SetPrixExpress)
    Q_PROPERTY(double PrixIndex READ PrixIndex WRITE SetPrixIndex)
    Q_PROPERTY(QString ProtoFtp READ ProtoFtp WRITE SetProtoFtp)
    Q_PROPERTY(QString ProtoFtpForUpdate READ ProtoFtpForUpdate WRITE SetProtoFtpForUpdate)
    Q_PROPERTY(QString RaisonSociale READ RaisonSociale WRITE SetRaisonSociale)
    Q_PROPERTY(qint32 ResolutionDpi READ ResolutionDpi WRITE SetResolutionDpi)
    Q_PROPERTY(bool RetourDesCommandesParPoste READ RetourDesCommandesParPoste WRITE SetRetourDesCommandesParPoste)
    Q_PROPERTY(bool RetourDesCommandesParPosteObligatoire READ RetourDesCommandesParPosteObligatoire WRITE SetRetourDesCommandesParPosteObligatoire)
    Q_PROPERTY(QStringList QDRfeaturesDisabled READ QDRfeaturesDisabled WRITE SetQDRfeaturesDisabled)
    Q_PROPERTY(QStringList TXLmodulesEnabled READ TXLmodulesEnabled WRITE SetTXLmodulesEnabled)
    Q_PROPERTY(qint32 SelfPrintKioskLimit READ SelfPrintKioskLimit WRITE SetSelfPrintKioskLimit)
    Q_PROPERTY(qint32 SelfPrintVersion READ SelfPrintVersion WRITE SetSelfPrintVersion)
    Q_PROPERTY(QString ServeurFtp READ ServeurFtp WRITE SetServeurFtp)
    Q_PROPERTY(QString ServeurFtpForUpdate READ ServeurFtpForUpdate WRITE SetServeurFtpForUpdate)
    Q_PROPERTY(QString ServeurFtpOrHttp READ ServeurFtpOrHttp WRITE SetServeurFtpOrHttp)
    Q_PROPERTY(QString SignaturePayPalAPI READ SignaturePayPalAPI WRITE SetSignaturePayPalAPI)
    Q_PROPERTY(qint32 TempsAttenteFusionCommandesAlbumSec READ TempsAttenteFusionCommandesAlbumSec WRITE SetTempsAttenteFusionCommandesAlbumSec)
    Q_PROPERTY(qint32 TempsAttenteRafraichissementDiagnosticsSec READ TempsAttenteRafraichissementDiagnosticsSec WRITE SetTempsAttenteRafraichissementDiagnosticsSec)
    Q_PROPERTY(qint32 TempsAttenteRafraichissementHistoriqueCommandesSec READ TempsAttenteRafraichissementHistoriqueCommandesSec WRITE SetTempsAttenteRafraichissementHistoriqueCommandesSec)
    Q_PROPERTY(qint32 TempsAttenteRapatriementCommandesSec READ TempsAttenteRapatriementCommandesSec WRITE SetTempsAttenteRapatriementCommandesSec)
    Q_PROPERTY(qint32 TempsAttenteSurveillanceCommandesTireuseSec READ TempsAttenteSurveillanceCommandesTireuseSec WRITE SetTempsAttenteSurveillanceCommandesTireuseSec)
    Q_PROPERTY(qint32 TpsAttenteUpdateCheckSec READ TpsAttenteUpdateCheckSec WRITE SetTpsAttenteUpdateCheckSec)
    Q_PROPERTY(QString TypeOnlinePaymentMode READ TypeOnlinePaymentMode WRITE SetTypeOnlinePaymentMode)
    Q_PROPERTY(ServiceEnums::Photographe_TypePaiementEnLigne TypePaiementADistance READ TypePaiementADistance WRITE SetTypePaiementADistance)
public:
    Q_INVOKABLE explicit Photographe2(QObject* parent = nullptr);
    ~Photographe2() override;

    ServiceEnums::PhotographerStatus AccountStatus() const { return FAccountStatus; }
    void SetAccountStatus(ServiceEnums::PhotographerStatus value);
    bool AccountStatus_Specified() const { return FAccountStatus_Specified; }
    qint32 AdresseMagasinId() const { return FAdresseMagasinId; }
    void SetAdresseMagasinId(qint32 value);
    bool AdresseMagasinId_Specified() const { return FAdresseMagasinId_Specified; }
    bool CDburnOnKiosk() const { return FCDburnOnKiosk; }
    void SetCDburnOnKiosk(bool value);
    bool CDburnOnKiosk_Specified() const { return FCDburnOnKiosk_Specified; }
    QString Commentaire() const { return FCommentaire; }
    void SetCommentaire(const QString& value);
    bool Commentaire_Specified() const { return FCommentaire_Specified; }
    bool CompteActif() const { return FCompteActif; }
    void SetCompteActif(bool value);
    bool CompteActif_Specified() const { return FCompteActif_Specified; }
    TXSDateTime* DateCreation() const { return FDateCreation; }
    // Takes ownership of value and frees the object it replaces.
    void SetDateCreation(TXSDateTime* value);
    bool DateCreation_Specified() const { return FDateCreation_Specified; }
    QString Email() const { return FEmail; }
    void SetEmail(const QString& value);
    bool Email_Specified() const { return FEmail_Specified; }
    bool ExpressOn() const { return FExpressOn; }
    void SetExpressOn(bool value);
    bool ExpressOn_Specified() const { return FExpressOn_Specified; }
    QString FacebookAppID() const { return FFacebookAppID; }
    void SetFacebookAppID(const QString& value);
    bool FacebookAppID_Specified() const { return FFacebookAppID_Specified; }
    QString FacebookAppSecret() const { return FFacebookAppSecret; }
    void SetFacebookAppSecret(const QString& value);
    bool FacebookAppSecret_Specified() const { return FFacebookAppSecret_Specified; }
    qint32 FraisDePortEnPacks() const { return FFraisDePortEnPacks; }
    void SetFraisDePortEnPacks(qint32 value);
    bool FraisDePortEnPacks_Specified() const { return FFraisDePortEnPacks_Specified; }
    double FraisDePortEnPrix() const { return FFraisDePortEnPrix; }
    void SetFraisDePortEnPrix(double value);
    bool FraisDePortEnPrix_Specified() const { return FFraisDePortEnPrix_Specified; }
    double FraisDePriseEnCharge() const { return FFraisDePriseEnCharge; }
    void SetFraisDePriseEnCharge(double value);
    bool FraisDePriseEnCharge_Specified() const { return FFraisDePriseEnCharge_Specified; }
    bool FraisPriseEnChargeEurosMagasin() const { return FFraisPriseEnChargeEurosMagasin; }
    void SetFraisPriseEnChargeEurosMagasin(bool value);
    bool FraisPriseEnChargeEurosMagasin_Specified() const { return FFraisPriseEnChargeEurosMagasin_Specified; }
    QString FrontPrintDateFormat() const { return FFrontPrintDateFormat; }
    void SetFrontPrintDateFormat(const QString& value);
    bool FrontPrintDateFormat_Specified() const { return FFrontPrintDateFormat_Specified; }
    QString FrontPrintWithDateMD5() const { return FFrontPrintWithDateMD5; }
    void SetFrontPrintWithDateMD5(const QString& value);
    bool FrontPrintWithDateMD5_Specified() const { return FFrontPrintWithDateMD5_Specified; }
    QString FrontPrintWithDateTimeMD5() const { return FFrontPrintWithDateTimeMD5; }
    void SetFrontPrintWithDateTimeMD5(const QString& value);
    bool FrontPrintWithDateTimeMD5_Specified() const { return FFrontPrintWithDateTimeMD5_Specified; }
    QString FrontPrintWithoutDateMD5() const { return FFrontPrintWithoutDateMD5; }
    void SetFrontPrintWithoutDateMD5(const QString& value);
    bool FrontPrintWithoutDateMD5_Specified() const { return FFrontPrintWithoutDateMD5_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    bool ImpressionBordereauAuto() const { return FImpressionBordereauAuto; }
    void SetImpressionBordereauAuto(bool value);
    bool ImpressionBordereauAuto_Specified() const { return FImpressionBordereauAuto_Specified; }
    qint32 KioskLimit() const { return FKioskLimit; }
    void SetKioskLimit(qint32 value);
    bool KioskLimit_Specified() const { return FKioskLimit_Specified; }
    qint32 KioskOrderNaming() const { return FKioskOrderNaming; }
    void SetKioskOrderNaming(qint32 value);
    bool KioskOrderNaming_Specified() const { return FKioskOrderNaming_Specified; }
    QString Login() const { return FLogin; }
    void SetLogin(const QString& value);
    bool Login_Specified() const { return FLogin_Specified; }
    QString LoginFtp() const { return FLoginFtp; }
    void SetLoginFtp(const QString& value);
    bool LoginFtp_Specified() const { return FLoginFtp_Specified; }
    QString LoginFtpForUpdate() const { return FLoginFtpForUpdate; }
    void SetLoginFtpForUpdate(const QString& value);
    bool LoginFtpForUpdate_Specified() const { return FLoginFtpForUpdate_Specified; }
    QString LoginPayPalAPI() const { return FLoginPayPalAPI; }
    void SetLoginPayPalAPI(const QString& value);
    bool LoginPayPalAPI_Specified() const { return FLoginPayPalAPI_Specified; }
    qint32 MargeSecu() const { return FMargeSecu; }
    void SetMargeSecu(qint32 value);
    bool MargeSecu_Specified() const { return FMargeSecu_Specified; }
    double MontantPalierDeLaCommande() const { return FMontantPalierDeLaCommande; }
    void SetMontantPalierDeLaCommande(double value);
    bool MontantPalierDeLaCommande_Specified() const { return FMontantPalierDeLaCommande_Specified; }
    qint32 NbBornesActives() const { return FNbBornesActives; }
    void SetNbBornesActives(qint32 value);
    bool NbBornesActives_Specified() const { return FNbBornesActives_Specified; }
    double NombreFeuillesParCm() const { return FNombreFeuillesParCm; }
    void SetNombreFeuillesParCm(double value);
    bool NombreFeuillesParCm_Specified() const { return FNombreFeuillesParCm_Specified; }
    QString Numero() const { return FNumero; }
    void SetNumero(const QString& value);
    bool Numero_Specified() const { return FNumero_Specified; }
    bool OptionAssistantCDDisponible() const { return FOptionAssistantCDDisponible; }
    void SetOptionAssistantCDDisponible(bool value);
    bool OptionAssistantCDDisponible_Specified() const { return FOptionAssistantCDDisponible_Specified; }
    bool OptionPaiementEnLigneDisponible() const { return FOptionPaiementEnLigneDisponible; }
    void SetOptionPaiementEnLigneDisponible(bool value);
    bool OptionPaiementEnLigneDisponible_Specified() const { return FOptionPaiementEnLigneDisponible_Specified; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& value);
    bool Password_Specified() const { return FPassword_Specified; }
    QString PasswordForImprimanteBorne() const { return FPasswordForImprimanteBorne; }
    void SetPasswordForImprimanteBorne(const QString& value);
    bool PasswordForImprimanteBorne_Specified() const { return FPasswordForImprimanteBorne_Specified; }
    QString PasswordFtp() const { return FPasswordFtp; }
    void SetPasswordFtp(const QString& value);
    bool PasswordFtp_Specified() const { return FPasswordFtp_Specified; }
    QString PasswordFtpForUpdate() const { return FPasswordFtpForUpdate; }
    void SetPasswordFtpForUpdate(const QString& value);
    bool PasswordFtpForUpdate_Specified() const { return FPasswordFtpForUpdate_Specified; }
    QString PasswordPayPalAPI() const { return FPasswordPayPalAPI; }
    void SetPasswordPayPalAPI(const QString& value);
    bool PasswordPayPalAPI_Specified() const { return FPasswordPayPalAPI_Specified; }
    QString PaymentParam1() const { return FPaymentParam1; }
    void SetPaymentParam1(const QString& value);
    bool PaymentParam1_Specified() const { return FPaymentParam1_Specified; }
    QString PaymentParam2() const { return FPaymentParam2; }
    void SetPaymentParam2(const QString& value);
    bool PaymentParam2_Specified() const { return FPaymentParam2_Specified; }
    QString PaymentParam3() const { return FPaymentParam3; }
    void SetPaymentParam3(const QString& value);
    bool PaymentParam3_Specified() const { return FPaymentParam3_Specified; }
    QString PhotDevise() const { return FPhotDevise; }
    void SetPhotDevise(const QString& value);
    bool PhotDevise_Specified() const { return FPhotDevise_Specified; }
    Monnaie2* PhotMonnaie() const { return FPhotMonnaie; }
    // Takes ownership of value and frees the object it replaces.
    void SetPhotMonnaie(Monnaie2* value);
    bool PhotMonnaie_Specified() const { return FPhotMonnaie_Specified; }
    QString PhotTaxMode() const { return FPhotTaxMode; }
    void SetPhotTaxMode(const QString& value);
    bool PhotTaxMode_Specified() const { return FPhotTaxMode_Specified; }
    double PhotTaxRate() const { return FPhotTaxRate; }
    void SetPhotTaxRate(double value);
    bool PhotTaxRate_Specified() const { return FPhotTaxRate_Specified; }
    ServiceEnums::Photographe_TireuseType PhotTireuseType() const { return FPhotTireuseType; }
    void SetPhotTireuseType(ServiceEnums::Photographe_TireuseType value);
    bool PhotTireuseType_Specified() const { return FPhotTireuseType_Specified; }
    TXSDateTime* PolitiqueConfidentialiteDateMaj() const { return FPolitiqueConfidentialiteDateMaj; }
    // Takes ownership of value and frees the object it replaces.
    void SetPolitiqueConfidentialiteDateMaj(TXSDateTime* value);
    bool PolitiqueConfidentialiteDateMaj_Specified() const { return FPolitiqueConfidentialiteDateMaj_Specified; }
    QString PolitiqueConfidentialiteUrl() const { return FPolitiqueConfidentialiteUrl; }
    void SetPolitiqueConfidentialiteUrl(const QString& value);
    bool PolitiqueConfidentialiteUrl_Specified() const { return FPolitiqueConfidentialiteUrl_Specified; }
    double PrixCd() const { return FPrixCd; }
    void SetPrixCd(double value);
    bool PrixCd_Specified() const { return FPrixCd_Specified; }
    double PrixExpress() const { return FPrixExpress; }
    void SetPrixExpress(double value);
    bool PrixExpress_Specified() const { return FPrixExpress_Specified; }
    double PrixIndex() const { return FPrixIndex; }
    void SetPrixIndex(double value);
    bool PrixIndex_Specified() const { return FPrixIndex_Specified; }
    QString ProtoFtp() const { return FProtoFtp; }
    void SetProtoFtp(const QString& value);
    bool ProtoFtp_Specified() const { return FProtoFtp_Specified; }
    QString ProtoFtpForUpdate() const { return FProtoFtpForUpdate; }
    void SetProtoFtpForUpdate(const QString& value);
    bool ProtoFtpForUpdate_Specified() const { return FProtoFtpForUpdate_Specified; }
    QString RaisonSociale() const { return FRaisonSociale; }
    void SetRaisonSociale(const QString& value);
    bool RaisonSociale_Specified() const { return FRaisonSociale_Specified; }
    qint32 ResolutionDpi() const { return FResolutionDpi; }
    void SetResolutionDpi(qint32 value);
    bool ResolutionDpi_Specified() const { return FResolutionDpi_Specified; }
    bool RetourDesCommandesParPoste() const { return FRetourDesCommandesParPoste; }
    void SetRetourDesCommandesParPoste(bool value);
    bool RetourDesCommandesParPoste_Specified() const { return FRetourDesCommandesParPoste_Specified; }
    bool RetourDesCommandesParPosteObligatoire() const { return FRetourDesCommandesParPosteObligatoire; }
    void SetRetourDesCommandesParPosteObligatoire(bool value);
    bool RetourDesCommandesParPosteObligatoire_Specified() const { return FRetourDesCommandesParPosteObligatoire_Specified; }
    QStringList QDRfeaturesDisabled() const { return FQDRfeaturesDisabled; }
    void SetQDRfeaturesDisabled(const QStringList& value);
    bool QDRfeaturesDisabled_Specified() const { return FQDRfeaturesDisabled_Specified; }
    QStringList TXLmodulesEnabled() const { return FTXLmodulesEnabled; }
    void SetTXLmodulesEnabled(const QStringList& value);
    bool TXLmodulesEnabled_Specified() const { return FTXLmodulesEnabled_Specified; }
    qint32 SelfPrintKioskLimit() const { return FSelfPrintKioskLimit; }
    void SetSelfPrintKioskLimit(qint32 value);
    bool SelfPrintKioskLimit_Specified() const { return FSelfPrintKioskLimit_Specified; }
    qint32 SelfPrintVersion() const { return FSelfPrintVersion; }
    void SetSelfPrintVersion(qint32 value);
    bool SelfPrintVersion_Specified() const { return FSelfPrintVersion_Specified; }
    QString ServeurFtp() const { return FServeurFtp; }
    void SetServeurFtp(const QString& value);
    bool ServeurFtp_Specified() const { return FServeurFtp_Specified; }
    QString ServeurFtpForUpdate() const { return FServeurFtpForUpdate; }
    void SetServeurFtpForUpdate(const QString& value);
    bool ServeurFtpForUpdate_Specified() const { return FServeurFtpForUpdate_Specified; }
    QString ServeurFtpOrHttp() const { return FServeurFtpOrHttp; }
    void SetServeurFtpOrHttp(const QString& value);
    bool ServeurFtpOrHttp_Specified() const { return FServeurFtpOrHttp_Specified; }
    QString SignaturePayPalAPI() const { return FSignaturePayPalAPI; }
    void SetSignaturePayPalAPI(const QString& value);
    bool SignaturePayPalAPI_Specified() const { return FSignaturePayPalAPI_Specified; }
    qint32 TempsAttenteFusionCommandesAlbumSec() const { return FTempsAttenteFusionCommandesAlbumSec; }
    void SetTempsAttenteFusionCommandesAlbumSec(qint32 value);
    bool TempsAttenteFusionCommandesAlbumSec_Specified() const { return FTempsAttenteFusionCommandesAlbumSec_Specified; }
    qint32 TempsAttenteRafraichissementDiagnosticsSec() const { return FTempsAttenteRafraichissementDiagnosticsSec; }
    void SetTempsAttenteRafraichissementDiagnosticsSec(qint32 value);
    bool TempsAttenteRafraichissementDiagnosticsSec_Specified() const { return FTempsAttenteRafraichissementDiagnosticsSec_Specified; }
    qint32 TempsAttenteRafraichissementHistoriqueCommandesSec() const { return FTempsAttenteRafraichissementHistoriqueCommandesSec; }
    void SetTempsAttenteRafraichissementHistoriqueCommandesSec(qint32 value);
    bool TempsAttenteRafraichissementHistoriqueCommandesSec_Specified() const { return FTempsAttenteRafraichissementHistoriqueCommandesSec_Specified; }
    qint32 TempsAttenteRapatriementCommandesSec() const { return FTempsAttenteRapatriementCommandesSec; }
    void SetTempsAttenteRapatriementCommandesSec(qint32 value);
    bool TempsAttenteRapatriementCommandesSec_Specified() const { return FTempsAttenteRapatriementCommandesSec_Specified; }
    qint32 TempsAttenteSurveillanceCommandesTireuseSec() const { return FTempsAttenteSurveillanceCommandesTireuseSec; }
    void SetTempsAttenteSurveillanceCommandesTireuseSec(qint32 value);
    bool TempsAttenteSurveillanceCommandesTireuseSec_Specified() const { return FTempsAttenteSurveillanceCommandesTireuseSec_Specified; }
    qint32 TpsAttenteUpdateCheckSec() const { return FTpsAttenteUpdateCheckSec; }
    void SetTpsAttenteUpdateCheckSec(qint32 value);
    bool TpsAttenteUpdateCheckSec_Specified() const { return FTpsAttenteUpdateCheckSec_Specified; }
    QString TypeOnlinePaymentMode() const { return FTypeOnlinePaymentMode; }
    void SetTypeOnlinePaymentMode(const QString& value);
    bool TypeOnlinePaymentMode_Specified() const { return FTypeOnlinePaymentMode_Specified; }
    ServiceEnums::Photographe_TypePaiementEnLigne TypePaiementADistance() const { return FTypePaiementADistance; }
    void SetTypePaiementADistance(ServiceEnums::Photographe_TypePaiementEnLigne value);
    bool TypePaiementADistance_Specified() const { return FTypePaiementADistance_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    ServiceEnums::PhotographerStatus FAccountStatus{};
    qint32 FAdresseMagasinId = 0;
    bool FCDburnOnKiosk = false;
    QString FCommentaire{};
    bool FCompteActif = false;
    TXSDateTime* FDateCreation = nullptr;
    QString FEmail{};
    bool FExpressOn = false;
    QString FFacebookAppID{};
    QString FFacebookAppSecret{};
    qint32 FFraisDePortEnPacks = 0;
    double FFraisDePortEnPrix = 0;
    double FFraisDePriseEnCharge = 0;
    bool FFraisPriseEnChargeEurosMagasin = false;
    QString FFrontPrintDateFormat{};
    QString FFrontPrintWithDateMD5{};
    QString FFrontPrintWithDateTimeMD5{};
    QString FFrontPrintWithoutDateMD5{};
    qint32 FId = 0;
    bool FImpressionBordereauAuto = false;
    qint32 FKioskLimit = 0;
    qint32 FKioskOrderNaming = 0;
    QString FLogin{};
    QString FLoginFtp{};
    QString FLoginFtpForUpdate{};
    QString FLoginPayPalAPI{};
    qint32 FMargeSecu = 0;
    double FMontantPalierDeLaCommande = 0;
    qint32 FNbBornesActives = 0;
    double FNombreFeuillesParCm = 0;
    QString FNumero{};
    bool FOptionAssistantCDDisponible = false;
    bool FOptionPaiementEnLigneDisponible = false;
    QString FPassword{};
    QString FPasswordForImprimanteBorne{};
    QString FPasswordFtp{};
    QString FPasswordFtpForUpdate{};
    QString FPasswordPayPalAPI{};
    QString FPaymentParam1{};
    QString FPaymentParam2{};
    QString FPaymentParam3{};
    QString FPhotDevise{};
    Monnaie2* FPhotMonnaie = nullptr;
    QString FPhotTaxMode{};
    double FPhotTaxRate = 0;
    ServiceEnums::Photographe_TireuseType FPhotTireuseType{};
    TXSDateTime* FPolitiqueConfidentialiteDateMaj = nullptr;
    QString FPolitiqueConfidentialiteUrl{};
    double FPrixCd = 0;
    double FPrixExpress = 0;
    double FPrixIndex = 0;
    QString FProtoFtp{};
    QString FProtoFtpForUpdate{};
    QString FRaisonSociale{};
    qint32 FResolutionDpi = 0;
    bool FRetourDesCommandesParPoste = false;
    bool FRetourDesCommandesParPosteObligatoire = false;
    QStringList FQDRfeaturesDisabled{};
    QStringList FTXLmodulesEnabled{};
    qint32 FSelfPrintKioskLimit = 0;
    qint32 FSelfPrintVersion = 0;
    QString FServeurFtp{};
    QString FServeurFtpForUpdate{};
    QString FServeurFtpOrHttp{};
    QString FSignaturePayPalAPI{};
    qint32 FTempsAttenteFusionCommandesAlbumSec = 0;
    qint32 FTempsAttenteRafraichissementDiagnosticsSec = 0;
    qint32 FTempsAttenteRafraichissementHistoriqueCommandesSec = 0;
    qint32 FTempsAttenteRapatriementCommandesSec = 0;
    qint32 FTempsAttenteSurveillanceCommandesTireuseSec = 0;
    qint32 FTpsAttenteUpdateCheckSec = 0;
    QString FTypeOnlinePaymentMode{};
    ServiceEnums::Photographe_TypePaiementEnLigne FTypePaiementADistance{};
    bool FAccountStatus_Specified = false;
    bool FAdresseMagasinId_Specified = false;
    bool FCDburnOnKiosk_Specified = false;
    bool FCommentaire_Specified = false;
    bool FCompteActif_Specified = false;
    bool FDateCreation_Specified = false;
    bool FEmail_Specified = false;
    bool FExpressOn_Specified = false;
    bool FFacebookAppID_Specified = false;
    bool FFacebookAppSecret_Specified = false;
    bool FFraisDePortEnPacks_Specified = false;
    bool FFraisDePortEnPrix_Specified = false;
    bool FFraisDePriseEnCharge_Specified = false;
    bool FFraisPriseEnChargeEurosMagasin_Specified = false;
    bool FFrontPrintDateFormat_Specified = false;
    bool FFrontPrintWithDateMD5_Specified = false;
    bool FFrontPrintWithDateTimeMD5_Specified = false;
    bool FFrontPrintWithoutDateMD5_Specified = false;
    bool FId_Specified = false;
    bool FImpressionBordereauAuto_Specified = false;
    bool FKioskLimit_Specified = false;
    bool FKioskOrderNaming_Specified = false;
    bool FLogin_Specified = false;
    bool FLoginFtp_Specified = false;
    bool FLoginFtpForUpdate_Specified = false;
    bool FLoginPayPalAPI_Specified = false;
    bool FMargeSecu_Specified = false;
    bool FMontantPalierDeLaCommande_Specified = false;
    bool FNbBornesActives_Specified = false;
    bool FNombreFeuillesParCm_Specified = false;
    bool FNumero_Specified = false;
    bool FOptionAssistantCDDisponible_Specified = false;
    bool FOptionPaiementEnLigneDisponible_Specified = false;
    bool FPassword_Specified = false;
    bool FPasswordForImprimanteBorne_Specified = false;
    bool FPasswordFtp_Specified = false;
    bool FPasswordFtpForUpdate_Specified = false;
    bool FPasswordPayPalAPI_Specified = false;
    bool FPaymentParam1_Specified = false;
    bool FPaymentParam2_Specified = false;
    bool FPaymentParam3_Specified = false;
    bool FPhotDevise_Specified = false;
    bool FPhotMonnaie_Specified = false;
    bool FPhotTaxMode_Specified = false;
    bool FPhotTaxRate_Specified = false;
    bool FPhotTireuseType_Specified = false;
    bool FPolitiqueConfidentialiteDateMaj_Specified = false;
    bool FPolitiqueConfidentialiteUrl_Specified = false;
    bool FPrixCd_Specified = false;
    bool FPrixExpress_Specified = false;
    bool FPrixIndex_Specified = false;
    bool FProtoFtp_Specified = false;
    bool FProtoFtpForUpdate_Specified = false;
    bool FRaisonSociale_Specified = false;
    bool FResolutionDpi_Specified = false;
    bool FRetourDesCommandesParPoste_Specified = false;
    bool FRetourDesCommandesParPosteObligatoire_Specified = false;
    bool FQDRfeaturesDisabled_Specified = false;
    bool FTXLmodulesEnabled_Specified = false;
    bool FSelfPrintKioskLimit_Specified = false;
    bool FSelfPrintVersion_Specified = false;
    bool FServeurFtp_Specified = false;
    bool FServeurFtpForUpdate_Specified = false;
    bool FServeurFtpOrHttp_Specified = false;
    bool FSignaturePayPalAPI_Specified = false;
    bool FTempsAttenteFusionCommandesAlbumSec_Specified = false;
    bool FTempsAttenteRafraichissementDiagnosticsSec_Specified = false;
    bool FTempsAttenteRafraichissementHistoriqueCommandesSec_Specified = false;
    bool FTempsAttenteRapatriementCommandesSec_Specified = false;
    bool FTempsAttenteSurveillanceCommandesTireuseSec_Specified = false;
    bool FTpsAttenteUpdateCheckSec_Specified = false;
    bool FTypeOnlinePaymentMode_Specified = false;
    bool FTypePaiementADistance_Specified = false;
};
