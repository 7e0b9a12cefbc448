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

class Adresse2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString BoitePostale READ BoitePostale WRITE SetBoitePostale)
    Q_PROPERTY(QString CodePostal READ CodePostal WRITE SetCodePostal)
    Q_PROPERTY(QString ComplementAdresse1 READ ComplementAdresse1 WRITE SetComplementAdresse1)
    Q_PROPERTY(QString ComplementAdresse2 READ ComplementAdresse2 WRITE SetComplementAdresse2)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(QString Identite READ Identite WRITE SetIdentite)
    Q_PROPERTY(QString Libelle READ Libelle WRITE SetLibelle)
    Q_PROPERTY(QString Pays READ Pays WRITE SetPays)
    Q_PROPERTY(QString Rue READ Rue WRITE SetRue)
    Q_PROPERTY(QString Telephone READ Telephone WRITE SetTelephone)
    Q_PROPERTY(QString Type_ READ Type_ WRITE SetType_)
    Q_PROPERTY(QString Ville READ Ville WRITE SetVille)
public:
    Q_INVOKABLE explicit Adresse2(QObject* parent = nullptr);
    ~Adresse2() override;

    QString BoitePostale() const { return FBoitePostale; }
    void SetBoitePostale(const QString& value);
    bool BoitePostale_Specified() const { return FBoitePostale_Specified; }
    QString CodePostal() const { return FCodePostal; }
    void SetCodePostal(const QString& value);
    bool CodePostal_Specified() const { return FCodePostal_Specified; }
    QString ComplementAdresse1() const { return FComplementAdresse1; }
    void SetComplementAdresse1(const QString& value);
    bool ComplementAdresse1_Specified() const { return FComplementAdresse1_Specified; }
    QString ComplementAdresse2() const { return FComplementAdresse2; }
    void SetComplementAdresse2(const QString& value);
    bool ComplementAdresse2_Specified() const { return FComplementAdresse2_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    QString Identite() const { return FIdentite; }
    void SetIdentite(const QString& value);
    bool Identite_Specified() const { return FIdentite_Specified; }
    QString Libelle() const { return FLibelle; }
    void SetLibelle(const QString& value);
    bool Libelle_Specified() const { return FLibelle_Specified; }
    QString Pays() const { return FPays; }
    void SetPays(const QString& value);
    bool Pays_Specified() const { return FPays_Specified; }
    QString Rue() const { return FRue; }
    void SetRue(const QString& value);
    bool Rue_Specified() const { return FRue_Specified; }
    QString Telephone() const { return FTelephone; }
    void SetTelephone(const QString& value);
    bool Telephone_Specified() const { return FTelephone_Specified; }
    QString Type_() const { return FType_; }
    void SetType_(const QString& value);
    bool Type__Specified() const { return FType__Specified; }
    QString Ville() const { return FVille; }
    void SetVille(const QString& value);
    bool Ville_Specified() const { return FVille_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FBoitePostale{};
    QString FCodePostal{};
    QString FComplementAdresse1{};
    QString FComplementAdresse2{};
    qint32 FId = 0;
    QString FIdentite{};
    QString FLibelle{};
    QString FPays{};
    QString FRue{};
    QString FTelephone{};
    QString FType_{};
    QString FVille{};
    bool FBoitePostale_Specified = false;
    bool FCodePostal_Specified = false;
    bool FComplementAdresse1_Specified = false;
    bool FComplementAdresse2_Specified = false;
    bool FId_Specified = false;
    bool FIdentite_Specified = false;
    bool FLibelle_Specified = false;
    bool FPays_Specified = false;
    bool FRue_Specified = false;
    bool FTelephone_Specified = false;
    bool FType__Specified = false;
    bool FVille_Specified = false;
};
