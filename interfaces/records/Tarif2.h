#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Tarif2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 CoutEnPacks READ CoutEnPacks WRITE SetCoutEnPacks)
    Q_PROPERTY(double CoutEnPrix READ CoutEnPrix WRITE SetCoutEnPrix)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 QuantiteMaximale READ QuantiteMaximale WRITE SetQuantiteMaximale)
    Q_PROPERTY(qint32 QuantiteMinimale READ QuantiteMinimale WRITE SetQuantiteMinimale)
    Q_PROPERTY(qint32 TirageId READ TirageId WRITE SetTirageId)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TypeDeTarif READ TypeDeTarif WRITE SetTypeDeTarif)
public:
    Q_INVOKABLE explicit Tarif2(QObject* parent = nullptr);
    ~Tarif2() override;

    qint32 CoutEnPacks() const { return FCoutEnPacks; }
    void SetCoutEnPacks(qint32 value);
    bool CoutEnPacks_Specified() const { return FCoutEnPacks_Specified; }
    double CoutEnPrix() const { return FCoutEnPrix; }
    void SetCoutEnPrix(double value);
    bool CoutEnPrix_Specified() const { return FCoutEnPrix_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 QuantiteMaximale() const { return FQuantiteMaximale; }
    void SetQuantiteMaximale(qint32 value);
    bool QuantiteMaximale_Specified() const { return FQuantiteMaximale_Specified; }
    qint32 QuantiteMinimale() const { return FQuantiteMinimale; }
    void SetQuantiteMinimale(qint32 value);
    bool QuantiteMinimale_Specified() const { return FQuantiteMinimale_Specified; }
    qint32 TirageId() const { return FTirageId; }
    void SetTirageId(qint32 value);
    bool TirageId_Specified() const { return FTirageId_Specified; }
    ServiceEnums::Tarif_TypeTarif TypeDeTarif() const { return FTypeDeTarif; }
    void SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool TypeDeTarif_Specified() const { return FTypeDeTarif_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FCoutEnPacks = 0;
    double FCoutEnPrix = 0;
    qint32 FId = 0;
    qint32 FQuantiteMaximale = 0;
    qint32 FQuantiteMinimale = 0;
    qint32 FTirageId = 0;
    ServiceEnums::Tarif_TypeTarif FTypeDeTarif{};
    bool FCoutEnPacks_Specified = false;
    bool FCoutEnPrix_Specified = false;
    bool FId_Specified = false;
    bool FQuantiteMaximale_Specified = false;
    bool FQuantiteMinimale_Specified = false;
    bool FTirageId_Specified = false;
    bool FTypeDeTarif_Specified = false;
};
