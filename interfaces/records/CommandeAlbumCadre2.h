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

class CommandeAlbumCadre2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(double AngleRotation READ AngleRotation WRITE SetAngleRotation)
    Q_PROPERTY(qint32 CmdLignId READ CmdLignId WRITE SetCmdLignId)
    Q_PROPERTY(qint32 CommandeAlbumPageId READ CommandeAlbumPageId WRITE SetCommandeAlbumPageId)
    Q_PROPERTY(QString CouleurLisere READ CouleurLisere WRITE SetCouleurLisere)
    Q_PROPERTY(double Hauteur READ Hauteur WRITE SetHauteur)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(double Largeur READ Largeur WRITE SetLargeur)
    Q_PROPERTY(double LargeurLisere READ LargeurLisere WRITE SetLargeurLisere)
    Q_PROPERTY(double X READ X WRITE SetX)
    Q_PROPERTY(double Y READ Y WRITE SetY)
    Q_PROPERTY(bool ZoneTexte READ ZoneTexte WRITE SetZoneTexte)
public:
    Q_INVOKABLE explicit CommandeAlbumCadre2(QObject* parent = nullptr);
    ~CommandeAlbumCadre2() override;

    double AngleRotation() const { return FAngleRotation; }
    void SetAngleRotation(double value);
    bool AngleRotation_Specified() const { return FAngleRotation_Specified; }
    qint32 CmdLignId() const { return FCmdLignId; }
    void SetCmdLignId(qint32 value);
    bool CmdLignId_Specified() const { return FCmdLignId_Specified; }
    qint32 CommandeAlbumPageId() const { return FCommandeAlbumPageId; }
    void SetCommandeAlbumPageId(qint32 value);
    bool CommandeAlbumPageId_Specified() const { return FCommandeAlbumPageId_Specified; }
    QString CouleurLisere() const { return FCouleurLisere; }
    void SetCouleurLisere(const QString& value);
    bool CouleurLisere_Specified() const { return FCouleurLisere_Specified; }
    double Hauteur() const { return FHauteur; }
    void SetHauteur(double value);
    bool Hauteur_Specified() const { return FHauteur_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    double Largeur() const { return FLargeur; }
    void SetLargeur(double value);
    bool Largeur_Specified() const { return FLargeur_Specified; }
    double LargeurLisere() const { return FLargeurLisere; }
    void SetLargeurLisere(double value);
    bool LargeurLisere_Specified() const { return FLargeurLisere_Specified; }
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
    qint32 FCmdLignId = 0;
    qint32 FCommandeAlbumPageId = 0;
    QString FCouleurLisere{};
    double FHauteur = 0;
    qint32 FId = 0;
    double FLargeur = 0;
    double FLargeurLisere = 0;
    double FX = 0;
    double FY = 0;
    bool FZoneTexte = false;
    bool FAngleRotation_Specified = false;
    bool FCmdLignId_Specified = false;
    bool FCommandeAlbumPageId_Specified = false;
    bool FCouleurLisere_Specified = false;
    bool FHauteur_Specified = false;
    bool FId_Specified = false;
    bool FLargeur_Specified = false;
    bool FLargeurLisere_Specified = false;
    bool FX_Specified = false;
    bool FY_Specified = false;
    bool FZoneTexte_Specified = false;
};
