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

class HistoConsoCommande2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 ConsommateurId READ ConsommateurId WRITE SetConsommateurId)
    Q_PROPERTY(qint32 CoutEnPacks READ CoutEnPacks WRITE SetCoutEnPacks)
    Q_PROPERTY(TXSDateTime* DateCommande READ DateCommande WRITE SetDateCommande)
    Q_PROPERTY(double FraisDePortEuros READ FraisDePortEuros WRITE SetFraisDePortEuros)
    Q_PROPERTY(qint32 FraisDePortPack READ FraisDePortPack WRITE SetFraisDePortPack)
    Q_PROPERTY(double FraisDePriseEnCharge READ FraisDePriseEnCharge WRITE SetFraisDePriseEnCharge)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(double Montant READ Montant WRITE SetMontant)
    Q_PROPERTY(QString Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(QString Reference READ Reference WRITE SetReference)
    Q_PROPERTY(ServiceEnums::HistoConsoCommande_StatutCommande Statut READ Statut WRITE SetStatut)
    Q_PROPERTY(QString StatutPaiement READ StatutPaiement WRITE SetStatutPaiement)
public:
    Q_INVOKABLE explicit HistoConsoCommande2(QObject* parent = nullptr);
    ~HistoConsoCommande2() override;

    qint32 ConsommateurId() const { return FConsommateurId; }
    void SetConsommateurId(qint32 value);
    bool ConsommateurId_Specified() const { return FConsommateurId_Specified; }
    qint32 CoutEnPacks() const { return FCoutEnPacks; }
    void SetCoutEnPacks(qint32 value);
    bool CoutEnPacks_Specified() const { return FCoutEnPacks_Specified; }
    TXSDateTime* DateCommande() const { return FDateCommande; }
    // Takes ownership of value and frees the object it replaces.
    void SetDateCommande(TXSDateTime* value);
    bool DateCommande_Specified() const { return FDateCommande_Specified; }
    double FraisDePortEuros() const { return FFraisDePortEuros; }
    void SetFraisDePortEuros(double value);
    bool FraisDePortEuros_Specified() const { return FFraisDePortEuros_Specified; }
    qint32 FraisDePortPack() const { return FFraisDePortPack; }
    void SetFraisDePortPack(qint32 value);
    bool FraisDePortPack_Specified() const { return FFraisDePortPack_Specified; }
    double FraisDePriseEnCharge() const { return FFraisDePriseEnCharge; }
    void SetFraisDePriseEnCharge(double value);
    bool FraisDePriseEnCharge_Specified() const { return FFraisDePriseEnCharge_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    double Montant() const { return FMontant; }
    void SetMontant(double value);
    bool Montant_Specified() const { return FMontant_Specified; }
    QString Numero() const { return FNumero; }
    void SetNumero(const QString& value);
    bool Numero_Specified() const { return FNumero_Specified; }
    QString Reference() const { return FReference; }
    void SetReference(const QString& value);
    bool Reference_Specified() const { return FReference_Specified; }
    ServiceEnums::HistoConsoCommande_StatutCommande Statut() const { return FStatut; }
    void SetStatut(ServiceEnums::HistoConsoCommande_StatutCommande value);
    bool Statut_Specified() const { return FStatut_Specified; }
    QString StatutPaiement() const { return FStatutPaiement; }
    void SetStatutPaiement(const QString& value);
    bool StatutPaiement_Specified() const { return FStatutPaiement_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FConsommateurId = 0;
    qint32 FCoutEnPacks = 0;
    TXSDateTime* FDateCommande = nullptr;
    double FFraisDePortEuros = 0;
    qint32 FFraisDePortPack = 0;
    double FFraisDePriseEnCharge = 0;
    qint32 FId = 0;
    double FMontant = 0;
    QString FNumero{};
    QString FReference{};
    ServiceEnums::HistoConsoCommande_StatutCommande FStatut{};
    QString FStatutPaiement{};
    bool FConsommateurId_Specified = false;
    bool FCoutEnPacks_Specified = false;
    bool FDateCommande_Specified = false;
    bool FFraisDePortEuros_Specified = false;
    bool FFraisDePortPack_Specified = false;
    bool FFraisDePriseEnCharge_Specified = false;
    bool FId_Specified = false;
    bool FMontant_Specified = false;
    bool FNumero_Specified = false;
    bool FReference_Specified = false;
    bool FStatut_Specified = false;
    bool FStatutPaiement_Specified = false;
};
