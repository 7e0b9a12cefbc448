#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CommandeTemplateCadre2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(double AngleRotation READ AngleRotation WRITE SetAngleRotation)
    Q_PROPERTY(bool Background READ Background WRITE SetBackground)
    Q_PROPERTY(qint32 CmdLignId READ CmdLignId WRITE SetCmdLignId)
    Q_PROPERTY(qint32 CommandeId READ CommandeId WRITE SetCommandeId)
    Q_PROPERTY(QString CouleurLisere READ CouleurLisere WRITE SetCouleurLisere)
    Q_PROPERTY(double Hauteur READ Hauteur WRITE SetHauteur)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 IdFond READ IdFond WRITE SetIdFond)
    Q_PROPERTY(double Largeur READ Largeur WRITE SetLargeur)
    Q_PROPERTY(double LargeurLisere READ LargeurLisere WRITE SetLargeurLisere)
    Q_PROPERTY(qint32 NumeroPage READ NumeroPage WRITE SetNumeroPage)
    Q_PROPERTY(double X READ X WRITE SetX)
    Q_PROPERTY(double Y READ Y WRITE SetY)
    Q_PROPERTY(bool ZoneTexte READ ZoneTexte WRITE SetZoneTexte)
public:
    Q_INVOKABLE explicit CommandeTemplateCadre2(QObject* parent = nullptr);
    ~CommandeTemplateCadre2() override;

    double AngleRotation() const { return FAngleRotation; }
    void SetAngleRotation(double value);
    bool AngleRotation_Specified() const { return FAngleRotation_Specified; }
    bool Background() const { return FBackground; }
    void SetBackground(bool value);
    bool Background_Specified() const { return FBackground_Specified; }
    qint32 CmdLignId() const { return FCmdLignId; }
    void SetCmdLignId(qint32 value);
    bool CmdLignId_Specified() const { return FCmdLignId_Specified; }
    qint32 CommandeId() const { return FCommandeId; }
    void SetCommandeId(qint32 value);
    bool CommandeId_Specified() const { return FCommandeId_Specified; }
    QString CouleurLisere() const { return FCouleurLisere; }
    void SetCouleurLisere(const QString& value);
    bool CouleurLisere_Specified() const { return FCouleurLisere_Specified; }
    double Hauteur() const { return FHauteur; }
    void SetHauteur(double value);
    bool Hauteur_Specified() const { return FHauteur_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 IdFond() const { return FIdFond; }
    void SetIdFond(qint32 value);
    bool IdFond_Specified() const { return FIdFond_Specified; }
    double Largeur() const { return FLargeur; }
    void SetLargeur(double value);
    bool Largeur_Specified() const { return FLargeur_Specified; }
    double LargeurLisere() const { return FLargeurLisere; }
    void SetLargeurLisere(double value);
    bool LargeurLisere_Specified() const { return FLargeurLisere_Specified; }
    qint32 NumeroPage() const { return FNumeroPage; }
    void SetNumeroPage(qint32 value);
    bool NumeroPage_Specified() const { return FNumeroPage_Specified; }
    double X() const { return FX; }
    void SetX(double value);
    bool X_Specified() const { return FX_Specified; }
    double Y() const { return FY; }
    void SetY(double value);
    bool Y_Specified() const { return FY_Specified; }
    bool ZoneTexte() const { return FZoneTexte; }
    void SetZoneTexte(bool value);
    bool ZoneTexte_Specified() const { return FZoneTexte_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    double FAngleRotation = 0;
    bool FBackground = false;
    qint32 FCmdLignId = 0;
    qint32 FCommandeId = 0;
    QString FCouleurLisere{};
    double FHauteur = 0;
    qint32 FId = 0;
    qint32 FIdFond = 0;
    double FLargeur = 0;
    double FLargeurLisere = 0;
    qint32 FNumeroPage = 0;
    double FX = 0;
    double FY = 0;
    bool FZoneTexte = false;
    bool FAngleRotation_Specified = false;
    bool FBackground_Specified = false;
    bool FCmdLignId_Specified = false;
    bool FCommandeId_Specified = false;
    bool FCouleurLisere_Specified = false;
    bool FHauteur_Specified = false;
    bool FId_Specified = false;
    bool FIdFond_Specified = false;
    bool FLargeur_Specified = false;
    bool FLargeurLisere_Specified = false;
    bool FNumeroPage_Specified = false;
    bool FX_Specified = false;
    bool FY_Specified = false;
    bool FZoneTexte_Specified = false;
};
