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

class GammeFond2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(qint32 FamilleFondId READ FamilleFondId WRITE SetFamilleFondId)
    Q_PROPERTY(QList<qint32> FondAlbumIds READ FondAlbumIds WRITE SetFondAlbumIds)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(Vignette2* Image READ Image WRITE SetImage)
    Q_PROPERTY(Vignette2* ImageVisuAlbum READ ImageVisuAlbum WRITE SetImageVisuAlbum)
public:
    Q_INVOKABLE explicit GammeFond2(QObject* parent = nullptr);
    ~GammeFond2() override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    bool Description_Specified() const { return FDescription_Specified; }
    qint32 FamilleFondId() const { return FFamilleFondId; }
    void SetFamilleFondId(qint32 value);
    bool FamilleFondId_Specified() const { return FFamilleFondId_Specified; }
    QList<qint32> FondAlbumIds() const { return FFondAlbumIds; }
    void SetFondAlbumIds(const QList<qint32>& value);
    bool FondAlbumIds_Specified() const { return FFondAlbumIds_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    Vignette2* Image() const { return FImage; }
    // Takes ownership of value and frees the object it replaces.
    void SetImage(Vignette2* value);
    bool Image_Specified() const { return FImage_Specified; }
    Vignette2* ImageVisuAlbum() const { return FImageVisuAlbum; }
    // Takes ownership of value and frees the object it replaces.
    void SetImageVisuAlbum(Vignette2* value);
    bool ImageVisuAlbum_Specified() const { return FImageVisuAlbum_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FDescription{};
    qint32 FFamilleFondId = 0;
    QList<qint32> FFondAlbumIds{};
    qint32 FId = 0;
    Vignette2* FImage = nullptr;
    Vignette2* FImageVisuAlbum = nullptr;
    bool FDescription_Specified = false;
    bool FFamilleFondId_Specified = false;
    bool FFondAlbumIds_Specified = false;
    bool FId_Specified = false;
    bool FImage_Specified = false;
    bool FImageVisuAlbum_Specified = false;
};
