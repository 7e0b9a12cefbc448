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

class ScrapFrame2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 BorderBottom READ BorderBottom WRITE SetBorderBottom)
    Q_PROPERTY(qint32 BorderLeft READ BorderLeft WRITE SetBorderLeft)
    Q_PROPERTY(qint32 BorderRight READ BorderRight WRITE SetBorderRight)
    Q_PROPERTY(qint32 BorderTop READ BorderTop WRITE SetBorderTop)
    Q_PROPERTY(qint32 DpiX READ DpiX WRITE SetDpiX)
    Q_PROPERTY(qint32 DpiY READ DpiY WRITE SetDpiY)
    Q_PROPERTY(QString Nom READ Nom WRITE SetNom)
    Q_PROPERTY(bool PictureVisible READ PictureVisible WRITE SetPictureVisible)
public:
    Q_INVOKABLE explicit ScrapFrame2(QObject* parent = nullptr);
    ~ScrapFrame2() override;

    qint32 BorderBottom() const { return FBorderBottom; }
    void SetBorderBottom(qint32 value);
    bool BorderBottom_Specified() const { return FBorderBottom_Specified; }
    qint32 BorderLeft() const { return FBorderLeft; }
    void SetBorderLeft(qint32 value);
    bool BorderLeft_Specified() const { return FBorderLeft_Specified; }
    qint32 BorderRight() const { return FBorderRight; }
    void SetBorderRight(qint32 value);
    bool BorderRight_Specified() const { return FBorderRight_Specified; }
    qint32 BorderTop() const { return FBorderTop; }
    void SetBorderTop(qint32 value);
    bool BorderTop_Specified() const { return FBorderTop_Specified; }
    qint32 DpiX() const { return FDpiX; }
    void SetDpiX(qint32 value);
    bool DpiX_Specified() const { return FDpiX_Specified; }
    qint32 DpiY() const { return FDpiY; }
    void SetDpiY(qint32 value);
    bool DpiY_Specified() const { return FDpiY_Specified; }
    QString Nom() const { return FNom; }
    void SetNom(const QString& value);
    bool Nom_Specified() const { return FNom_Specified; }
    bool PictureVisible() const { return FPictureVisible; }
    void SetPictureVisible(bool value);
    bool PictureVisible_Specified() const { return FPictureVisible_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FBorderBottom = 0;
    qint32 FBorderLeft = 0;
    qint32 FBorderRight = 0;
    qint32 FBorderTop = 0;
    qint32 FDpiX = 0;
    qint32 FDpiY = 0;
    QString FNom{};
    bool FPictureVisible = false;
    bool FBorderBottom_Specified = false;
    bool FBorderLeft_Specified = false;
    bool FBorderRight_Specified = false;
    bool FBorderTop_Specified = false;
    bool FDpiX_Specified = false;
    bool FDpiY_Specified = false;
    bool FNom_Specified = false;
    bool FPictureVisible_Specified = false;
};
