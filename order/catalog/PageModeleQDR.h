#pragma once
// One page model of a photo-book size: how many frames it has in each
// orientation and where they lie. Its frames are stored as one compact text,
// info: "<vertical>;<horizontal>|" then frames joined by "#", each
// "X;Y;Largeur;Hauteur" in decimal.
// It belongs to a photo-book size (TAlbumSize), its Parent.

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

class PageModeleQDR : public TXMLSerializableNeedParent {
    Q_OBJECT
    Q_PROPERTY(QString info READ info WRITE setInfo)
    Q_PROPERTY(qint32 NombreCadreOrientationHorizontale MEMBER NombreCadreOrientationHorizontale)
    Q_PROPERTY(qint32 NombreCadreOrientationVerticale MEMBER NombreCadreOrientationVerticale)
public:
    Q_INVOKABLE explicit PageModeleQDR(QObject* parent = nullptr);
    ~PageModeleQDR() override;

    // Takes a TAlbumSize as Parent; any other owner is refused.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;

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
