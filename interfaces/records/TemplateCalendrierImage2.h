#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/Vignette2.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TemplateCalendrierImage2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 Annee READ Annee WRITE SetAnnee)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 Mois READ Mois WRITE SetMois)
    Q_PROPERTY(Vignette2* PictIdHD READ PictIdHD WRITE SetPictIdHD)
    Q_PROPERTY(Vignette2* PictIdSD READ PictIdSD WRITE SetPictIdSD)
public:
    Q_INVOKABLE explicit TemplateCalendrierImage2(QObject* parent = nullptr);
    ~TemplateCalendrierImage2() override;

    qint32 Annee() const { return FAnnee; }
    void SetAnnee(qint32 value);
    bool Annee_Specified() const { return FAnnee_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 Mois() const { return FMois; }
    void SetMois(qint32 value);
    bool Mois_Specified() const { return FMois_Specified; }
    Vignette2* PictIdHD() const { return FPictIdHD; }
    // Takes ownership of value and frees the object it replaces.
    void SetPictIdHD(Vignette2* value);
    bool PictIdHD_Specified() const { return FPictIdHD_Specified; }
    Vignette2* PictIdSD() const { return FPictIdSD; }
    // Takes ownership of value and frees the object it replaces.
    void SetPictIdSD(Vignette2* value);
    bool PictIdSD_Specified() const { return FPictIdSD_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAnnee = 0;
    qint32 FId = 0;
    qint32 FMois = 0;
    Vignette2* FPictIdHD = nullptr;
    Vignette2* FPictIdSD = nullptr;
    bool FAnnee_Specified = false;
    bool FId_Specified = false;
    bool FMois_Specified = false;
    bool FPictIdHD_Specified = false;
    bool FPictIdSD_Specified = false;
};
