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

class Monnaie2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    Q_PROPERTY(qint32 Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(QString IsoCodeNum READ IsoCodeNum WRITE SetIsoCodeNum)
    Q_PROPERTY(QString Libelle READ Libelle WRITE SetLibelle)
    Q_PROPERTY(bool PaypalOk READ PaypalOk WRITE SetPaypalOk)
    Q_PROPERTY(QString Symbole READ Symbole WRITE SetSymbole)
    Q_PROPERTY(bool SymboleAgauche READ SymboleAgauche WRITE SetSymboleAgauche)
public:
    Q_INVOKABLE explicit Monnaie2(QObject* parent = nullptr);
    ~Monnaie2() override;

    QString Code() const { return FCode; }
    void SetCode(const QString& value);
    bool Code_Specified() const { return FCode_Specified; }
    qint32 Decimals() const { return FDecimals; }
    void SetDecimals(qint32 value);
    bool Decimals_Specified() const { return FDecimals_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    QString IsoCodeNum() const { return FIsoCodeNum; }
    void SetIsoCodeNum(const QString& value);
    bool IsoCodeNum_Specified() const { return FIsoCodeNum_Specified; }
    QString Libelle() const { return FLibelle; }
    void SetLibelle(const QString& value);
    bool Libelle_Specified() const { return FLibelle_Specified; }
    bool PaypalOk() const { return FPaypalOk; }
    void SetPaypalOk(bool value);
    bool PaypalOk_Specified() const { return FPaypalOk_Specified; }
    QString Symbole() const { return FSymbole; }
    void SetSymbole(const QString& value);
    bool Symbole_Specified() const { return FSymbole_Specified; }
    bool SymboleAgauche() const { return FSymboleAgauche; }
    void SetSymboleAgauche(bool value);
    bool SymboleAgauche_Specified() const { return FSymboleAgauche_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FCode{};
    qint32 FDecimals = 0;
    qint32 FId = 0;
    QString FIsoCodeNum{};
    QString FLibelle{};
    bool FPaypalOk = false;
    QString FSymbole{};
    bool FSymboleAgauche = false;
    bool FCode_Specified = false;
    bool FDecimals_Specified = false;
    bool FId_Specified = false;
    bool FIsoCodeNum_Specified = false;
    bool FLibelle_Specified = false;
    bool FPaypalOk_Specified = false;
    bool FSymbole_Specified = false;
    bool FSymboleAgauche_Specified = false;
};
