#pragma once
// One page model of a photo-book size: how many frames it has in each
// orientation and where they lie. Its frames are stored as one compact text,
// info: "<vertical>;<horizontal>|" then frames joined by "#", each
// "X;Y;Largeur;Hauteur" in decimal.
//
// The photo-book size (TAlbumSize) that holds it is attached by its own code
// when loading; the record itself needs nothing of it.

#include "foundation/lists/OwnerList.h"
#include "foundation/serializer/XMLSerializable.h"

#include <QString>

class PageModelFrameQDR {
public:
    qint32 Hauteur = 0;
    qint32 Largeur = 0;
    qint32 X = 0;
    qint32 Y = 0;
};

class PageModeleQDR : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString info READ info WRITE setInfo)
    Q_PROPERTY(qint32 NombreCadreOrientationHorizontale MEMBER NombreCadreOrientationHorizontale)
    Q_PROPERTY(qint32 NombreCadreOrientationVerticale MEMBER NombreCadreOrientationVerticale)
public:
    Q_INVOKABLE explicit PageModeleQDR(QObject* parent = nullptr);
    ~PageModeleQDR() override;

    TOwnerList<PageModelFrameQDR>& Cadres() { return fCadres; }
    const TOwnerList<PageModelFrameQDR>& Cadres() const { return fCadres; }

    QString info() const;
    // Replaces the counts and frames with those of the text. A number that
    // does not parse raises; what was read before it stays.
    void setInfo(const QString& value);

    // The owning photo-book size; not stored.
    QObject* Parent = nullptr;
    qint32 NombreCadreOrientationHorizontale = 0;
    qint32 NombreCadreOrientationVerticale = 0;

private:
    TOwnerList<PageModelFrameQDR> fCadres{true};
};
