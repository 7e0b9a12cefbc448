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

class CouleurMatiere2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(Vignette2* Image READ Image WRITE SetImage)
    Q_PROPERTY(Vignette2* ImageCouvHD READ ImageCouvHD WRITE SetImageCouvHD)
public:
    Q_INVOKABLE explicit CouleurMatiere2(QObject* parent = nullptr);
    ~CouleurMatiere2() override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    bool Description_Specified() const { return FDescription_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    Vignette2* Image() const { return FImage; }
    // Takes ownership of value and frees the object it replaces.
    void SetImage(Vignette2* value);
    bool Image_Specified() const { return FImage_Specified; }
    Vignette2* ImageCouvHD() const { return FImageCouvHD; }
    // Takes ownership of value and frees the object it replaces.
    void SetImageCouvHD(Vignette2* value);
    bool ImageCouvHD_Specified() const { return FImageCouvHD_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FDescription{};
    qint32 FId = 0;
    Vignette2* FImage = nullptr;
    Vignette2* FImageCouvHD = nullptr;
    bool FDescription_Specified = false;
    bool FId_Specified = false;
    bool FImage_Specified = false;
    bool FImageCouvHD_Specified = false;
};
