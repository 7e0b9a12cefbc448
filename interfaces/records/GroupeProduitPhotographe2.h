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

class GroupeProduitPhotographe2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 NumeroRessource READ NumeroRessource WRITE SetNumeroRessource)
    Q_PROPERTY(qint32 PositionAffichage READ PositionAffichage WRITE SetPositionAffichage)
    Q_PROPERTY(ServiceEnums::GroupeProduitPhotographe_TypeGroupe Type_ READ Type_ WRITE SetType_)
public:
    Q_INVOKABLE explicit GroupeProduitPhotographe2(QObject* parent = nullptr);
    ~GroupeProduitPhotographe2() override;

    qint32 NumeroRessource() const { return FNumeroRessource; }
    void SetNumeroRessource(qint32 value);
    bool NumeroRessource_Specified() const { return FNumeroRessource_Specified; }
    qint32 PositionAffichage() const { return FPositionAffichage; }
    void SetPositionAffichage(qint32 value);
    bool PositionAffichage_Specified() const { return FPositionAffichage_Specified; }
    ServiceEnums::GroupeProduitPhotographe_TypeGroupe Type_() const { return FType_; }
    void SetType_(ServiceEnums::GroupeProduitPhotographe_TypeGroupe value);
    bool Type__Specified() const { return FType__Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FNumeroRessource = 0;
    qint32 FPositionAffichage = 0;
    ServiceEnums::GroupeProduitPhotographe_TypeGroupe FType_{};
    bool FNumeroRessource_Specified = false;
    bool FPositionAffichage_Specified = false;
    bool FType__Specified = false;
};
