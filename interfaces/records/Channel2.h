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

class Channel2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 Largeur READ Largeur WRITE SetLargeur)
    Q_PROPERTY(QString Libelle READ Libelle WRITE SetLibelle)
    Q_PROPERTY(qint32 Longueur READ Longueur WRITE SetLongueur)
    Q_PROPERTY(bool Marge READ Marge WRITE SetMarge)
    Q_PROPERTY(QString NomTechnique READ NomTechnique WRITE SetNomTechnique)
    Q_PROPERTY(qint32 Numero READ Numero WRITE SetNumero)
    Q_PROPERTY(qint32 PhotographeId READ PhotographeId WRITE SetPhotographeId)
    Q_PROPERTY(double TauxCompression READ TauxCompression WRITE SetTauxCompression)
    Q_PROPERTY(double TauxReduction READ TauxReduction WRITE SetTauxReduction)
    Q_PROPERTY(QString TypePapier READ TypePapier WRITE SetTypePapier)
public:
    Q_INVOKABLE explicit Channel2(QObject* parent = nullptr);
    ~Channel2() override;

    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 Largeur() const { return FLargeur; }
    void SetLargeur(qint32 value);
    bool Largeur_Specified() const { return FLargeur_Specified; }
    QString Libelle() const { return FLibelle; }
    void SetLibelle(const QString& value);
    bool Libelle_Specified() const { return FLibelle_Specified; }
    qint32 Longueur() const { return FLongueur; }
    void SetLongueur(qint32 value);
    bool Longueur_Specified() const { return FLongueur_Specified; }
    bool Marge() const { return FMarge; }
    void SetMarge(bool value);
    bool Marge_Specified() const { return FMarge_Specified; }
    QString NomTechnique() const { return FNomTechnique; }
    void SetNomTechnique(const QString& value);
    bool NomTechnique_Specified() const { return FNomTechnique_Specified; }
    qint32 Numero() const { return FNumero; }
    void SetNumero(qint32 value);
    bool Numero_Specified() const { return FNumero_Specified; }
    qint32 PhotographeId() const { return FPhotographeId; }
    void SetPhotographeId(qint32 value);
    bool PhotographeId_Specified() const { return FPhotographeId_Specified; }
    double TauxCompression() const { return FTauxCompression; }
    void SetTauxCompression(double value);
    bool TauxCompression_Specified() const { return FTauxCompression_Specified; }
    double TauxReduction() const { return FTauxReduction; }
    void SetTauxReduction(double value);
    bool TauxReduction_Specified() const { return FTauxReduction_Specified; }
    QString TypePapier() const { return FTypePapier; }
    void SetTypePapier(const QString& value);
    bool TypePapier_Specified() const { return FTypePapier_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FId = 0;
    qint32 FLargeur = 0;
    QString FLibelle{};
    qint32 FLongueur = 0;
    bool FMarge = false;
    QString FNomTechnique{};
    qint32 FNumero = 0;
    qint32 FPhotographeId = 0;
    double FTauxCompression = 0;
    double FTauxReduction = 0;
    QString FTypePapier{};
    bool FId_Specified = false;
    bool FLargeur_Specified = false;
    bool FLibelle_Specified = false;
    bool FLongueur_Specified = false;
    bool FMarge_Specified = false;
    bool FNomTechnique_Specified = false;
    bool FNumero_Specified = false;
    bool FPhotographeId_Specified = false;
    bool FTauxCompression_Specified = false;
    bool FTauxReduction_Specified = false;
    bool FTypePapier_Specified = false;
};
