#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDateTime.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Consommateur2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 AdresseCouranteId READ AdresseCouranteId WRITE SetAdresseCouranteId)
    Q_PROPERTY(qint32 AdresseFacturationId READ AdresseFacturationId WRITE SetAdresseFacturationId)
    Q_PROPERTY(QString BorneIP READ BorneIP WRITE SetBorneIP)
    Q_PROPERTY(qint32 BorneModeCommunication READ BorneModeCommunication WRITE SetBorneModeCommunication)
    Q_PROPERTY(qint32 Civilite READ Civilite WRITE SetCivilite)
    Q_PROPERTY(qint32 ComiteEntrepriseId READ ComiteEntrepriseId WRITE SetComiteEntrepriseId)
    Q_PROPERTY(bool CompteActif READ CompteActif WRITE SetCompteActif)
    Q_PROPERTY(bool CompteComiteEntreprise READ CompteComiteEntreprise WRITE SetCompteComiteEntreprise)
    Q_PROPERTY(QString Email READ Email WRITE SetEmail)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 Keyboard READ Keyboard WRITE SetKeyboard)
    Q_PROPERTY(QString KioskConsumerDetails READ KioskConsumerDetails WRITE SetKioskConsumerDetails)
    Q_PROPERTY(qint32 KioskDelayReset READ KioskDelayReset WRITE SetKioskDelayReset)
    Q_PROPERTY(qint32 KioskQtyReceipts READ KioskQtyReceipts WRITE SetKioskQtyReceipts)
    Q_PROPERTY(bool KioskSelfPrintAuth READ KioskSelfPrintAuth WRITE SetKioskSelfPrintAuth)
    Q_PROPERTY(TXSDateTime* LastUpdateBook READ LastUpdateBook WRITE SetLastUpdateBook)
    Q_PROPERTY(TXSDateTime* LastUpdateCalendar READ LastUpdateCalendar WRITE SetLastUpdateCalendar)
    Q_PROPERTY(TXSDateTime* LastUpdateConsumer READ LastUpdateConsumer WRITE SetLastUpdateConsumer)
    Q_PROPERTY(TXSDateTime* LastUpdateTemplate READ LastUpdateTemplate WRITE SetLastUpdateTemplate)
    Q_PROPERTY(QString Login READ Login WRITE SetLogin)
    Q_PROPERTY(QString Nom READ Nom WRITE SetNom)
    Q_PROPERTY(QString Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(qint32 PhotographeId READ PhotographeId WRITE SetPhotographeId)
    Q_PROPERTY(QString Prenom READ Prenom WRITE SetPrenom)
    Q_PROPERTY(TXSDateTime* PrivacyPolicyAcceptDate READ PrivacyPolicyAcceptDate WRITE SetPrivacyPolicyAcceptDate)
    Q_PROPERTY(qint32 SoldePacks READ SoldePacks WRITE SetSoldePacks)
    Q_PROPERTY(qint32 TypeCons READ TypeCons WRITE SetTypeCons)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TypeTarif READ TypeTarif WRITE SetTypeTarif)
public:
    Q_INVOKABLE explicit Consommateur2(QObject* parent = nullptr);
    ~Consommateur2() override;

    qint32 AdresseCouranteId() const { return FAdresseCouranteId; }
    void SetAdresseCouranteId(qint32 value);
    bool AdresseCouranteId_Specified() const { return FAdresseCouranteId_Specified; }
    qint32 AdresseFacturationId() const { return FAdresseFacturationId; }
    void SetAdresseFacturationId(qint32 value);
    bool AdresseFacturationId_Specified() const { return FAdresseFacturationId_Specified; }
    QString BorneIP() const { return FBorneIP; }
    void SetBorneIP(const QString& value);
    bool BorneIP_Specified() const { return FBorneIP_Specified; }
    qint32 BorneModeCommunication() const { return FBorneModeCommunication; }
    void SetBorneModeCommunication(qint32 value);
    bool BorneModeCommunication_Specified() const { return FBorneModeCommunication_Specified; }
    qint32 Civilite() const { return FCivilite; }
    void SetCivilite(qint32 value);
    bool Civilite_Specified() const { return FCivilite_Specified; }
    qint32 ComiteEntrepriseId() const { return FComiteEntrepriseId; }
    void SetComiteEntrepriseId(qint32 value);
    bool ComiteEntrepriseId_Specified() const { return FComiteEntrepriseId_Specified; }
    bool CompteActif() const { return FCompteActif; }
    void SetCompteActif(bool value);
    bool CompteActif_Specified() const { return FCompteActif_Specified; }
    bool CompteComiteEntreprise() const { return FCompteComiteEntreprise; }
    void SetCompteComiteEntreprise(bool value);
    bool CompteComiteEntreprise_Specified() const { return FCompteComiteEntreprise_Specified; }
    QString Email() const { return FEmail; }
    void SetEmail(const QString& value);
    bool Email_Specified() const { return FEmail_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 Keyboard() const { return FKeyboard; }
    void SetKeyboard(qint32 value);
    bool Keyboard_Specified() const { return FKeyboard_Specified; }
    QString KioskConsumerDetails() const { return FKioskConsumerDetails; }
    void SetKioskConsumerDetails(const QString& value);
    bool KioskConsumerDetails_Specified() const { return FKioskConsumerDetails_Specified; }
    qint32 KioskDelayReset() const { return FKioskDelayReset; }
    void SetKioskDelayReset(qint32 value);
    bool KioskDelayReset_Specified() const { return FKioskDelayReset_Specified; }
    qint32 KioskQtyReceipts() const { return FKioskQtyReceipts; }
    void SetKioskQtyReceipts(qint32 value);
    bool KioskQtyReceipts_Specified() const { return FKioskQtyReceipts_Specified; }
    bool KioskSelfPrintAuth() const { return FKioskSelfPrintAuth; }
    void SetKioskSelfPrintAuth(bool value);
    bool KioskSelfPrintAuth_Specified() const { return FKioskSelfPrintAuth_Specified; }
    TXSDateTime* LastUpdateBook() const { return FLastUpdateBook; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateBook(TXSDateTime* value);
    bool LastUpdateBook_Specified() const { return FLastUpdateBook_Specified; }
    TXSDateTime* LastUpdateCalendar() const { return FLastUpdateCalendar; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateCalendar(TXSDateTime* value);
    bool LastUpdateCalendar_Specified() const { return FLastUpdateCalendar_Specified; }
    TXSDateTime* LastUpdateConsumer() const { return FLastUpdateConsumer; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateConsumer(TXSDateTime* value);
    bool LastUpdateConsumer_Specified() const { return FLastUpdateConsumer_Specified; }
    TXSDateTime* LastUpdateTemplate() const { return FLastUpdateTemplate; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateTemplate(TXSDateTime* value);
    bool LastUpdateTemplate_Specified() const { return FLastUpdateTemplate_Specified; }
    QString Login() const { return FLogin; }
    void SetLogin(const QString& value);
    bool Login_Specified() const { return FLogin_Specified; }
    QString Nom() const { return FNom; }
    void SetNom(const QString& value);
    bool Nom_Specified() const { return FNom_Specified; }
    QString Numero() const { return FNumero; }
    void SetNumero(const QString& value);
    bool Numero_Specified() const { return FNumero_Specified; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& value);
    bool Password_Specified() const { return FPassword_Specified; }
    qint32 PhotographeId() const { return FPhotographeId; }
    void SetPhotographeId(qint32 value);
    bool PhotographeId_Specified() const { return FPhotographeId_Specified; }
    QString Prenom() const { return FPrenom; }
    void SetPrenom(const QString& value);
    bool Prenom_Specified() const { return FPrenom_Specified; }
    TXSDateTime* PrivacyPolicyAcceptDate() const { return FPrivacyPolicyAcceptDate; }
    // Takes ownership of value and frees the object it replaces.
    void SetPrivacyPolicyAcceptDate(TXSDateTime* value);
    bool PrivacyPolicyAcceptDate_Specified() const { return FPrivacyPolicyAcceptDate_Specified; }
    qint32 SoldePacks() const { return FSoldePacks; }
    void SetSoldePacks(qint32 value);
    bool SoldePacks_Specified() const { return FSoldePacks_Specified; }
    qint32 TypeCons() const { return FTypeCons; }
    void SetTypeCons(qint32 value);
    bool TypeCons_Specified() const { return FTypeCons_Specified; }
    ServiceEnums::Tarif_TypeTarif TypeTarif() const { return FTypeTarif; }
    void SetTypeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool TypeTarif_Specified() const { return FTypeTarif_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAdresseCouranteId = 0;
    qint32 FAdresseFacturationId = 0;
    QString FBorneIP{};
    qint32 FBorneModeCommunication = 0;
    qint32 FCivilite = 0;
    qint32 FComiteEntrepriseId = 0;
    bool FCompteActif = false;
    bool FCompteComiteEntreprise = false;
    QString FEmail{};
    qint32 FId = 0;
    qint32 FKeyboard = 0;
    QString FKioskConsumerDetails{};
    qint32 FKioskDelayReset = 0;
    qint32 FKioskQtyReceipts = 0;
    bool FKioskSelfPrintAuth = false;
    TXSDateTime* FLastUpdateBook = nullptr;
    TXSDateTime* FLastUpdateCalendar = nullptr;
    TXSDateTime* FLastUpdateConsumer = nullptr;
    TXSDateTime* FLastUpdateTemplate = nullptr;
    QString FLogin{};
    QString FNom{};
    QString FNumero{};
    QString FPassword{};
    qint32 FPhotographeId = 0;
    QString FPrenom{};
    TXSDateTime* FPrivacyPolicyAcceptDate = nullptr;
    qint32 FSoldePacks = 0;
    qint32 FTypeCons = 0;
    ServiceEnums::Tarif_TypeTarif FTypeTarif{};
    bool FAdresseCouranteId_Specified = false;
    bool FAdresseFacturationId_Specified = false;
    bool FBorneIP_Specified = false;
    bool FBorneModeCommunication_Specified = false;
    bool FCivilite_Specified = false;
    bool FComiteEntrepriseId_Specified = false;
    bool FCompteActif_Specified = false;
    bool FCompteComiteEntreprise_Specified = false;
    bool FEmail_Specified = false;
    bool FId_Specified = false;
    bool FKeyboard_Specified = false;
    bool FKioskConsumerDetails_Specified = false;
    bool FKioskDelayReset_Specified = false;
    bool FKioskQtyReceipts_Specified = false;
    bool FKioskSelfPrintAuth_Specified = false;
    bool FLastUpdateBook_Specified = false;
    bool FLastUpdateCalendar_Specified = false;
    bool FLastUpdateConsumer_Specified = false;
    bool FLastUpdateTemplate_Specified = false;
    bool FLogin_Specified = false;
    bool FNom_Specified = false;
    bool FNumero_Specified = false;
    bool FPassword_Specified = false;
    bool FPhotographeId_Specified = false;
    bool FPrenom_Specified = false;
    bool FPrivacyPolicyAcceptDate_Specified = false;
    bool FSoldePacks_Specified = false;
    bool FTypeCons_Specified = false;
    bool FTypeTarif_Specified = false;
};
