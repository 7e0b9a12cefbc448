#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDecimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class LigneDeCommande2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(TXSDecimal* CoefficientPrix READ CoefficientPrix WRITE SetCoefficientPrix)
    Q_PROPERTY(qint32 CommandeId READ CommandeId WRITE SetCommandeId)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(QString Image READ Image WRITE SetImage)
    Q_PROPERTY(qint32 ImprimanteBorneId READ ImprimanteBorneId WRITE SetImprimanteBorneId)
    Q_PROPERTY(QString NomFichier READ NomFichier WRITE SetNomFichier)
    Q_PROPERTY(qint32 Quantite READ Quantite WRITE SetQuantite)
    Q_PROPERTY(qint64 TailleImage READ TailleImage WRITE SetTailleImage)
    Q_PROPERTY(qint32 TirageId READ TirageId WRITE SetTirageId)
    Q_PROPERTY(qint32 UnitePacks READ UnitePacks WRITE SetUnitePacks)
    Q_PROPERTY(double UnitePrix READ UnitePrix WRITE SetUnitePrix)
public:
    Q_INVOKABLE explicit LigneDeCommande2(QObject* parent = nullptr);
    ~LigneDeCommande2() override;

    qint32 Channel() const { return FChannel; }
    void SetChannel(qint32 value);
    bool Channel_Specified() const { return FChannel_Specified; }
    TXSDecimal* CoefficientPrix() const { return FCoefficientPrix; }
    // Takes ownership of value and frees the object it replaces.
    void SetCoefficientPrix(TXSDecimal* value);
    bool CoefficientPrix_Specified() const { return FCoefficientPrix_Specified; }
    qint32 CommandeId() const { return FCommandeId; }
    void SetCommandeId(qint32 value);
    bool CommandeId_Specified() const { return FCommandeId_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    QString Image() const { return FImage; }
    void SetImage(const QString& value);
    bool Image_Specified() const { return FImage_Specified; }
    qint32 ImprimanteBorneId() const { return FImprimanteBorneId; }
    void SetImprimanteBorneId(qint32 value);
    bool ImprimanteBorneId_Specified() const { return FImprimanteBorneId_Specified; }
    QString NomFichier() const { return FNomFichier; }
    void SetNomFichier(const QString& value);
    bool NomFichier_Specified() const { return FNomFichier_Specified; }
    qint32 Quantite() const { return FQuantite; }
    void SetQuantite(qint32 value);
    bool Quantite_Specified() const { return FQuantite_Specified; }
    qint64 TailleImage() const { return FTailleImage; }
    void SetTailleImage(qint64 value);
    bool TailleImage_Specified() const { return FTailleImage_Specified; }
    qint32 TirageId() const { return FTirageId; }
    void SetTirageId(qint32 value);
    bool TirageId_Specified() const { return FTirageId_Specified; }
    qint32 UnitePacks() const { return FUnitePacks; }
    void SetUnitePacks(qint32 value);
    bool UnitePacks_Specified() const { return FUnitePacks_Specified; }
    double UnitePrix() const { return FUnitePrix; }
    void SetUnitePrix(double value);
    bool UnitePrix_Specified() const { return FUnitePrix_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FChannel = 0;
    TXSDecimal* FCoefficientPrix = nullptr;
    qint32 FCommandeId = 0;
    qint32 FId = 0;
    QString FImage{};
    qint32 FImprimanteBorneId = 0;
    QString FNomFichier{};
    qint32 FQuantite = 0;
    qint64 FTailleImage = 0;
    qint32 FTirageId = 0;
    qint32 FUnitePacks = 0;
    double FUnitePrix = 0;
    bool FChannel_Specified = false;
    bool FCoefficientPrix_Specified = false;
    bool FCommandeId_Specified = false;
    bool FId_Specified = false;
    bool FImage_Specified = false;
    bool FImprimanteBorneId_Specified = false;
    bool FNomFichier_Specified = false;
    bool FQuantite_Specified = false;
    bool FTailleImage_Specified = false;
    bool FTirageId_Specified = false;
    bool FUnitePacks_Specified = false;
    bool FUnitePrix_Specified = false;
};
