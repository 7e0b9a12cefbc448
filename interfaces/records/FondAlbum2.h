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

class FondAlbum2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(bool FondParDefaut READ FondParDefaut WRITE SetFondParDefaut)
    Q_PROPERTY(qint32 Hauteur READ Hauteur WRITE SetHauteur)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(Vignette2* Image READ Image WRITE SetImage)
    Q_PROPERTY(Vignette2* ImageHD READ ImageHD WRITE SetImageHD)
    Q_PROPERTY(qint32 Largeur READ Largeur WRITE SetLargeur)
public:
    Q_INVOKABLE explicit FondAlbum2(QObject* parent = nullptr);
    ~FondAlbum2() override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    bool Description_Specified() const { return FDescription_Specified; }
    bool FondParDefaut() const { return FFondParDefaut; }
    void SetFondParDefaut(bool value);
    bool FondParDefaut_Specified() const { return FFondParDefaut_Specified; }
    qint32 Hauteur() const { return FHauteur; }
    void SetHauteur(qint32 value);
    bool Hauteur_Specified() const { return FHauteur_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    Vignette2* Image() const { return FImage; }
    // Takes ownership of value and frees the object it replaces.
    void SetImage(Vignette2* value);
    bool Image_Specified() const { return FImage_Specified; }
    Vignette2* ImageHD() const { return FImageHD; }
    // Takes ownership of value and frees the object it replaces.
    void SetImageHD(Vignette2* value);
    bool ImageHD_Specified() const { return FImageHD_Specified; }
    qint32 Largeur() const { return FLargeur; }
    void SetLargeur(qint32 value);
    bool Largeur_Specified() const { return FLargeur_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FDescription{};
    bool FFondParDefaut = false;
    qint32 FHauteur = 0;
    qint32 FId = 0;
    Vignette2* FImage = nullptr;
    Vignette2* FImageHD = nullptr;
    qint32 FLargeur = 0;
    bool FDescription_Specified = false;
    bool FFondParDefaut_Specified = false;
    bool FHauteur_Specified = false;
    bool FId_Specified = false;
    bool FImage_Specified = false;
    bool FImageHD_Specified = false;
    bool FLargeur_Specified = false;
};
