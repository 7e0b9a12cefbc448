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

class Commande2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 AdresseLivraisonId READ AdresseLivraisonId WRITE SetAdresseLivraisonId)
    Q_PROPERTY(bool CmdExpress READ CmdExpress WRITE SetCmdExpress)
    Q_PROPERTY(double CmdExpressFrais READ CmdExpressFrais WRITE SetCmdExpressFrais)
    Q_PROPERTY(bool CmdForImprimanteBorne READ CmdForImprimanteBorne WRITE SetCmdForImprimanteBorne)
    Q_PROPERTY(bool CmdLocale READ CmdLocale WRITE SetCmdLocale)
    Q_PROPERTY(QString CmdLocalePath READ CmdLocalePath WRITE SetCmdLocalePath)
    Q_PROPERTY(qint32 CmdMainId READ CmdMainId WRITE SetCmdMainId)
    Q_PROPERTY(QString CmdNomConso READ CmdNomConso WRITE SetCmdNomConso)
    Q_PROPERTY(QString CmdNumTelConso READ CmdNumTelConso WRITE SetCmdNumTelConso)
    Q_PROPERTY(QString CmdPrintDateFormat READ CmdPrintDateFormat WRITE SetCmdPrintDateFormat)
    Q_PROPERTY(QString CmdTaxMode READ CmdTaxMode WRITE SetCmdTaxMode)
    Q_PROPERTY(double CmdTaxPrice READ CmdTaxPrice WRITE SetCmdTaxPrice)
    Q_PROPERTY(double CmdTaxRate READ CmdTaxRate WRITE SetCmdTaxRate)
    Q_PROPERTY(bool CmdTirCalib READ CmdTirCalib WRITE SetCmdTirCalib)
    Q_PROPERTY(QString Commentaire READ Commentaire WRITE SetCommentaire)
    Q_PROPERTY(QString ConsommateurEmail READ ConsommateurEmail WRITE SetConsommateurEmail)
    Q_PROPERTY(qint32 ConsommateurId READ ConsommateurId WRITE SetConsommateurId)
    Q_PROPERTY(QString ConsommateurNom READ ConsommateurNom WRITE SetConsommateurNom)
    Q_PROPERTY(TXSDateTime* DateCommande READ DateCommande WRITE SetDateCommande)
    Q_PROPERTY(TXSDateTime* DatePassage READ DatePassage WRITE SetDatePassage)
    Q_PROPERTY(double FraisCD READ FraisCD WRITE SetFraisCD)
    Q_PROPERTY(double FraisDePort READ FraisDePort WRITE SetFraisDePort)
    Q_PROPERTY(qint32 FraisDePortPacks READ FraisDePortPacks WRITE SetFraisDePortPacks)
    Q_PROPERTY(double FraisDePriseEnCharge READ FraisDePriseEnCharge WRITE SetFraisDePriseEnCharge)
    Q_PROPERTY(double FraisIndex READ FraisIndex WRITE SetFraisIndex)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(bool LivraisonPostale READ LivraisonPostale WRITE SetLivraisonPostale)
    Q_PROPERTY(QString Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(QString NumeroVersion READ NumeroVersion WRITE SetNumeroVersion)
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(qint32 SoldePacks READ SoldePacks WRITE SetSoldePacks)
    Q_PROPERTY(QString Statut READ Statut WRITE SetStatut)
    Q_PROPERTY(ServiceEnums::Commande_TypeCommande Type_ READ Type_ WRITE SetType_)
public:
    Q_INVOKABLE explicit Commande2(QObject* parent = nullptr);
    ~Commande2() override;

    qint32 AdresseLivraisonId() const { return FAdresseLivraisonId; }
    void SetAdresseLivraisonId(qint32 value);
    bool AdresseLivraisonId_Specified() const { return FAdresseLivraisonId_Specified; }
    bool CmdExpress() const { return FCmdExpress; }
    void SetCmdExpress(bool value);
    bool CmdExpress_Specified() const { return FCmdExpress_Specified; }
    double CmdExpressFrais() const { return FCmdExpressFrais; }
    void SetCmdExpressFrais(double value);
    bool CmdExpressFrais_Specified() const { return FCmdExpressFrais_Specified; }
    bool CmdForImprimanteBorne() const { return FCmdForImprimanteBorne; }
    void SetCmdForImprimanteBorne(bool value);
    bool CmdForImprimanteBorne_Specified() const { return FCmdForImprimanteBorne_Specified; }
    bool CmdLocale() const { return FCmdLocale; }
    void SetCmdLocale(bool value);
    bool CmdLocale_Specified() const { return FCmdLocale_Specified; }
    QString CmdLocalePath() const { return FCmdLocalePath; }
    void SetCmdLocalePath(const QString& value);
    bool CmdLocalePath_Specified() const { return FCmdLocalePath_Specified; }
    qint32 CmdMainId() const { return FCmdMainId; }
    void SetCmdMainId(qint32 value);
    bool CmdMainId_Specified() const { return FCmdMainId_Specified; }
    QString CmdNomConso() const { return FCmdNomConso; }
    void SetCmdNomConso(const QString& value);
    bool CmdNomConso_Specified() const { return FCmdNomConso_Specified; }
    QString CmdNumTelConso() const { return FCmdNumTelConso; }
    void SetCmdNumTelConso(const QString& value);
    bool CmdNumTelConso_Specified() const { return FCmdNumTelConso_Specified; }
    QString CmdPrintDateFormat() const { return FCmdPrintDateFormat; }
    void SetCmdPrintDateFormat(const QString& value);
    bool CmdPrintDateFormat_Specified() const { return FCmdPrintDateFormat_Specified; }
    QString CmdTaxMode() const { return FCmdTaxMode; }
    void SetCmdTaxMode(const QString& value);
    bool CmdTaxMode_Specified() const { return FCmdTaxMode_Specified; }
    double CmdTaxPrice() const { return FCmdTaxPrice; }
    void SetCmdTaxPrice(double value);
    bool CmdTaxPrice_Specified() const { return FCmdTaxPrice_Specified; }
    double CmdTaxRate() const { return FCmdTaxRate; }
    void SetCmdTaxRate(double value);
    bool CmdTaxRate_Specified() const { return FCmdTaxRate_Specified; }
    bool CmdTirCalib() const { return FCmdTirCalib; }
    void SetCmdTirCalib(bool value);
    bool CmdTirCalib_Specified() const { return FCmdTirCalib_Specified; }
    QString Commentaire() const { return FCommentaire; }
    void SetCommentaire(const QString& value);
    bool Commentaire_Specified() const { return FCommentaire_Specified; }
    QString ConsommateurEmail() const { return FConsommateurEmail; }
    void SetConsommateurEmail(const QString& value);
    bool ConsommateurEmail_Specified() const { return FConsommateurEmail_Specified; }
    qint32 ConsommateurId() const { return FConsommateurId; }
    void SetConsommateurId(qint32 value);
    bool ConsommateurId_Specified() const { return FConsommateurId_Specified; }
    QString ConsommateurNom() const { return FConsommateurNom; }
    void SetConsommateurNom(const QString& value);
    bool ConsommateurNom_Specified() const { return FConsommateurNom_Specified; }
    TXSDateTime* DateCommande() const { return FDateCommande; }
    // Takes ownership of value and frees the object it replaces.
    void SetDateCommande(TXSDateTime* value);
    bool DateCommande_Specified() const { return FDateCommande_Specified; }
    TXSDateTime* DatePassage() const { return FDatePassage; }
    // Takes ownership of value and frees the object it replaces.
    void SetDatePassage(TXSDateTime* value);
    bool DatePassage_Specified() const { return FDatePassage_Specified; }
    double FraisCD() const { return FFraisCD; }
    void SetFraisCD(double value);
    bool FraisCD_Specified() const { return FFraisCD_Specified; }
    double FraisDePort() const { return FFraisDePort; }
    void SetFraisDePort(double value);
    bool FraisDePort_Specified() const { return FFraisDePort_Specified; }
    qint32 FraisDePortPacks() const { return FFraisDePortPacks; }
    void SetFraisDePortPacks(qint32 value);
    bool FraisDePortPacks_Specified() const { return FFraisDePortPacks_Specified; }
    double FraisDePriseEnCharge() const { return FFraisDePriseEnCharge; }
    void SetFraisDePriseEnCharge(double value);
    bool FraisDePriseEnCharge_Specified() const { return FFraisDePriseEnCharge_Specified; }
    double FraisIndex() const { return FFraisIndex; }
    void SetFraisIndex(double value);
    bool FraisIndex_Specified() const { return FFraisIndex_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    bool LivraisonPostale() const { return FLivraisonPostale; }
    void SetLivraisonPostale(bool value);
    bool LivraisonPostale_Specified() const { return FLivraisonPostale_Specified; }
    QString Numero() const { return FNumero; }
    void SetNumero(const QString& value);
    bool Numero_Specified() const { return FNumero_Specified; }
    QString NumeroVersion() const { return FNumeroVersion; }
    void SetNumeroVersion(const QString& value);
    bool NumeroVersion_Specified() const { return FNumeroVersion_Specified; }
    QString Reference() const { return FReference; }
    void SetReference(const QString& value);
    bool Reference_Specified() const { return FReference_Specified; }
    qint32 SoldePacks() const { return FSoldePacks; }
    void SetSoldePacks(qint32 value);
    bool SoldePacks_Specified() const { return FSoldePacks_Specified; }
    QString Statut() const { return FStatut; }
    void SetStatut(const QString& value);
    bool Statut_Specified() const { return FStatut_Specified; }
    ServiceEnums::Commande_TypeCommande Type_() const { return FType_; }
    void SetType_(ServiceEnums::Commande_TypeCommande value);
    bool Type__Specified() const { return FType__Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAdresseLivraisonId = 0;
    bool FCmdExpress = false;
    double FCmdExpressFrais = 0;
    bool FCmdForImprimanteBorne = false;
    bool FCmdLocale = false;
    QString FCmdLocalePath{};
    qint32 FCmdMainId = 0;
    QString FCmdNomConso{};
    QString FCmdNumTelConso{};
    QString FCmdPrintDateFormat{};
    QString FCmdTaxMode{};
    double FCmdTaxPrice = 0;
    double FCmdTaxRate = 0;
    bool FCmdTirCalib = false;
    QString FCommentaire{};
    QString FConsommateurEmail{};
    qint32 FConsommateurId = 0;
    QString FConsommateurNom{};
    TXSDateTime* FDateCommande = nullptr;
    TXSDateTime* FDatePassage = nullptr;
    double FFraisCD = 0;
    double FFraisDePort = 0;
    qint32 FFraisDePortPacks = 0;
    double FFraisDePriseEnCharge = 0;
    double FFraisIndex = 0;
    qint32 FId = 0;
    bool FLivraisonPostale = false;
    QString FNumero{};
    QString FNumeroVersion{};
    QString FReference{};
    qint32 FSoldePacks = 0;
    QString FStatut{};
    ServiceEnums::Commande_TypeCommande FType_{};
    bool FAdresseLivraisonId_Specified = false;
    bool FCmdExpress_Specified = false;
    bool FCmdExpressFrais_Specified = false;
    bool FCmdForImprimanteBorne_Specified = false;
    bool FCmdLocale_Specified = false;
    bool FCmdLocalePath_Specified = false;
    bool FCmdMainId_Specified = false;
    bool FCmdNomConso_Specified = false;
    bool FCmdNumTelConso_Specified = false;
    bool FCmdPrintDateFormat_Specified = false;
    bool FCmdTaxMode_Specified = false;
    bool FCmdTaxPrice_Specified = false;
    bool FCmdTaxRate_Specified = false;
    bool FCmdTirCalib_Specified = false;
    bool FCommentaire_Specified = false;
    bool FConsommateurEmail_Specified = false;
    bool FConsommateurId_Specified = false;
    bool FConsommateurNom_Specified = false;
    bool FDateCommande_Specified = false;
    bool FDatePassage_Specified = false;
    bool FFraisCD_Specified = false;
    bool FFraisDePort_Specified = false;
    bool FFraisDePortPacks_Specified = false;
    bool FFraisDePriseEnCharge_Specified = false;
    bool FFraisIndex_Specified = false;
    bool FId_Specified = false;
    bool FLivraisonPostale_Specified = false;
    bool FNumero_Specified = false;
    bool FNumeroVersion_Specified = false;
    bool FReference_Specified = false;
    bool FSoldePacks_Specified = false;
    bool FStatut_Specified = false;
    bool FType__Specified = false;
};
