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

class PrixAlbum2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 AlbumId READ AlbumId WRITE SetAlbumId)
    Q_PROPERTY(double Cout READ Cout WRITE SetCout)
    Q_PROPERTY(bool EstTarifPageSupplementaire READ EstTarifPageSupplementaire WRITE SetEstTarifPageSupplementaire)
    Q_PROPERTY(qint32 PrixId READ PrixId WRITE SetPrixId)
    Q_PROPERTY(qint32 QuantiteMaximale READ QuantiteMaximale WRITE SetQuantiteMaximale)
    Q_PROPERTY(qint32 QuantiteMinimale READ QuantiteMinimale WRITE SetQuantiteMinimale)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif TypeDeTarif READ TypeDeTarif WRITE SetTypeDeTarif)
public:
    Q_INVOKABLE explicit PrixAlbum2(QObject* parent = nullptr);
    ~PrixAlbum2() override;

    qint32 AlbumId() const { return FAlbumId; }
    void SetAlbumId(qint32 value);
    bool AlbumId_Specified() const { return FAlbumId_Specified; }
    double Cout() const { return FCout; }
    void SetCout(double value);
    bool Cout_Specified() const { return FCout_Specified; }
    bool EstTarifPageSupplementaire() const { return FEstTarifPageSupplementaire; }
    void SetEstTarifPageSupplementaire(bool value);
    bool EstTarifPageSupplementaire_Specified() const { return FEstTarifPageSupplementaire_Specified; }
    qint32 PrixId() const { return FPrixId; }
    void SetPrixId(qint32 value);
    bool PrixId_Specified() const { return FPrixId_Specified; }
    qint32 QuantiteMaximale() const { return FQuantiteMaximale; }
    void SetQuantiteMaximale(qint32 value);
    bool QuantiteMaximale_Specified() const { return FQuantiteMaximale_Specified; }
    qint32 QuantiteMinimale() const { return FQuantiteMinimale; }
    void SetQuantiteMinimale(qint32 value);
    bool QuantiteMinimale_Specified() const { return FQuantiteMinimale_Specified; }
    ServiceEnums::Tarif_TypeTarif TypeDeTarif() const { return FTypeDeTarif; }
    void SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool TypeDeTarif_Specified() const { return FTypeDeTarif_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAlbumId = 0;
    double FCout = 0;
    bool FEstTarifPageSupplementaire = false;
    qint32 FPrixId = 0;
    qint32 FQuantiteMaximale = 0;
    qint32 FQuantiteMinimale = 0;
    ServiceEnums::Tarif_TypeTarif FTypeDeTarif{};
    bool FAlbumId_Specified = false;
    bool FCout_Specified = false;
    bool FEstTarifPageSupplementaire_Specified = false;
    bool FPrixId_Specified = false;
    bool FQuantiteMaximale_Specified = false;
    bool FQuantiteMinimale_Specified = false;
    bool FTypeDeTarif_Specified = false;
};
