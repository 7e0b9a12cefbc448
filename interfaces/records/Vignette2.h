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

class Vignette2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QByteArray Image READ Image WRITE SetImage)
    Q_PROPERTY(QString MD5 READ MD5 WRITE SetMD5)
    Q_PROPERTY(QString Nom READ Nom WRITE SetNom)
    Q_PROPERTY(qint32 VignetteId READ VignetteId WRITE SetVignetteId)
public:
    Q_INVOKABLE explicit Vignette2(QObject* parent = nullptr);
    ~Vignette2() override;

    QByteArray Image() const { return FImage; }
    void SetImage(const QByteArray& value);
    bool Image_Specified() const { return FImage_Specified; }
    QString MD5() const { return FMD5; }
    void SetMD5(const QString& value);
    bool MD5_Specified() const { return FMD5_Specified; }
    QString Nom() const { return FNom; }
    void SetNom(const QString& value);
    bool Nom_Specified() const { return FNom_Specified; }
    qint32 VignetteId() const { return FVignetteId; }
    void SetVignetteId(qint32 value);
    bool VignetteId_Specified() const { return FVignetteId_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QByteArray FImage{};
    QString FMD5{};
    QString FNom{};
    qint32 FVignetteId = 0;
    bool FImage_Specified = false;
    bool FMD5_Specified = false;
    bool FNom_Specified = false;
    bool FVignetteId_Specified = false;
};
