#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "interfaces/records/AlbumTervalo2.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class AlbumPhotographe2 : public AlbumTervalo2 {
    Q_OBJECT
    Q_PROPERTY(qint32 AlbumPhotographeId READ AlbumPhotographeId WRITE SetAlbumPhotographeId)
    Q_PROPERTY(qint32 Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(qint32 ChannelCouvertureImprimee READ ChannelCouvertureImprimee WRITE SetChannelCouvertureImprimee)
    Q_PROPERTY(QString CouleurMatierePhotographe READ CouleurMatierePhotographe WRITE SetCouleurMatierePhotographe)
    Q_PROPERTY(QString DescriptionAlbumPhotographe READ DescriptionAlbumPhotographe WRITE SetDescriptionAlbumPhotographe)
    Q_PROPERTY(QString DescriptionReliurePhotographe READ DescriptionReliurePhotographe WRITE SetDescriptionReliurePhotographe)
    Q_PROPERTY(bool FdpcIgnore READ FdpcIgnore WRITE SetFdpcIgnore)
    Q_PROPERTY(qint32 GammeFondId READ GammeFondId WRITE SetGammeFondId)
    Q_PROPERTY(QString NomAlbumPhotographe READ NomAlbumPhotographe WRITE SetNomAlbumPhotographe)
    Q_PROPERTY(qint32 NombrePagesMaxi READ NombrePagesMaxi WRITE SetNombrePagesMaxi)
    Q_PROPERTY(qint32 NombrePagesMini READ NombrePagesMini WRITE SetNombrePagesMini)
    Q_PROPERTY(qint32 NombrePhotosMaxi READ NombrePhotosMaxi WRITE SetNombrePhotosMaxi)
    Q_PROPERTY(qint32 NombrePhotosMini READ NombrePhotosMini WRITE SetNombrePhotosMini)
    Q_PROPERTY(qint32 PhotographeId READ PhotographeId WRITE SetPhotographeId)
    Q_PROPERTY(qint32 PositionAffichage READ PositionAffichage WRITE SetPositionAffichage)
    Q_PROPERTY(bool RectoVerso READ RectoVerso WRITE SetRectoVerso)
    Q_PROPERTY(QString TypeReliurePhotographe READ TypeReliurePhotographe WRITE SetTypeReliurePhotographe)
    Q_PROPERTY(QList<ServiceEnums::Tarif_TypeTarif> TypesDeTarif READ TypesDeTarif WRITE SetTypesDeTarif)
public:
    Q_INVOKABLE explicit AlbumPhotographe2(QObject* parent = nullptr);
    ~AlbumPhotographe2() override;

    qint32 AlbumPhotographeId() const { return FAlbumPhotographeId; }
    void SetAlbumPhotographeId(qint32 value);
    bool AlbumPhotographeId_Specified() const { return FAlbumPhotographeId_Specified; }
    qint32 Channel() const { return FChannel; }
    void SetChannel(qint32 value);
    bool Channel_Specified() const { return FChannel_Specified; }
    qint32 ChannelCouvertureImprimee() const { return FChannelCouvertureImprimee; }
    void SetChannelCouvertureImprimee(qint32 value);
    bool ChannelCouvertureImprimee_Specified() const { return FChannelCouvertureImprimee_Specified; }
    QString CouleurMatierePhotographe() const { return FCouleurMatierePhotographe; }
    void SetCouleurMatierePhotographe(const QString& value);
    bool CouleurMatierePhotographe_Specified() const { return FCouleurMatierePhotographe_Specified; }
    QString DescriptionAlbumPhotographe() const { return FDescriptionAlbumPhotographe; }
    void SetDescriptionAlbumPhotographe(const QString& value);
    bool DescriptionAlbumPhotographe_Specified() const { return FDescriptionAlbumPhotographe_Specified; }
    QString DescriptionReliurePhotographe() const { return FDescriptionReliurePhotographe; }
    void SetDescriptionReliurePhotographe(const QString& value);
    bool DescriptionReliurePhotographe_Specified() const { return FDescriptionReliurePhotographe_Specified; }
    bool FdpcIgnore() const { return FFdpcIgnore; }
    void SetFdpcIgnore(bool value);
    bool FdpcIgnore_Specified() const { return FFdpcIgnore_Specified; }
    qint32 GammeFondId() const { return FGammeFondId; }
    void SetGammeFondId(qint32 value);
    bool GammeFondId_Specified() const { return FGammeFondId_Specified; }
    QString NomAlbumPhotographe() const { return FNomAlbumPhotographe; }
    void SetNomAlbumPhotographe(const QString& value);
    bool NomAlbumPhotographe_Specified() const { return FNomAlbumPhotographe_Specified; }
    qint32 NombrePagesMaxi() const { return FNombrePagesMaxi; }
    void SetNombrePagesMaxi(qint32 value);
    bool NombrePagesMaxi_Specified() const { return FNombrePagesMaxi_Specified; }
    qint32 NombrePagesMini() const { return FNombrePagesMini; }
    void SetNombrePagesMini(qint32 value);
    bool NombrePagesMini_Specified() const { return FNombrePagesMini_Specified; }
    qint32 NombrePhotosMaxi() const { return FNombrePhotosMaxi; }
    void SetNombrePhotosMaxi(qint32 value);
    bool NombrePhotosMaxi_Specified() const { return FNombrePhotosMaxi_Specified; }
    qint32 NombrePhotosMini() const { return FNombrePhotosMini; }
    void SetNombrePhotosMini(qint32 value);
    bool NombrePhotosMini_Specified() const { return FNombrePhotosMini_Specified; }
    qint32 PhotographeId() const { return FPhotographeId; }
    void SetPhotographeId(qint32 value);
    bool PhotographeId_Specified() const { return FPhotographeId_Specified; }
    qint32 PositionAffichage() const { return FPositionAffichage; }
    void SetPositionAffichage(qint32 value);
    bool PositionAffichage_Specified() const { return FPositionAffichage_Specified; }
    bool RectoVerso() const { return FRectoVerso; }
    void SetRectoVerso(bool value);
    bool RectoVerso_Specified() const { return FRectoVerso_Specified; }
    QString TypeReliurePhotographe() const { return FTypeReliurePhotographe; }
    void SetTypeReliurePhotographe(const QString& value);
    bool TypeReliurePhotographe_Specified() const { return FTypeReliurePhotographe_Specified; }
    QList<ServiceEnums::Tarif_TypeTarif> TypesDeTarif() const { return FTypesDeTarif; }
    void SetTypesDeTarif(const QList<ServiceEnums::Tarif_TypeTarif>& value);
    bool TypesDeTarif_Specified() const { return FTypesDeTarif_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    qint32 FAlbumPhotographeId = 0;
    qint32 FChannel = 0;
    qint32 FChannelCouvertureImprimee = 0;
    QString FCouleurMatierePhotographe{};
    QString FDescriptionAlbumPhotographe{};
    QString FDescriptionReliurePhotographe{};
    bool FFdpcIgnore = false;
    qint32 FGammeFondId = 0;
    QString FNomAlbumPhotographe{};
    qint32 FNombrePagesMaxi = 0;
    qint32 FNombrePagesMini = 0;
    qint32 FNombrePhotosMaxi = 0;
    qint32 FNombrePhotosMini = 0;
    qint32 FPhotographeId = 0;
    qint32 FPositionAffichage = 0;
    bool FRectoVerso = false;
    QString FTypeReliurePhotographe{};
    QList<ServiceEnums::Tarif_TypeTarif> FTypesDeTarif{};
    bool FAlbumPhotographeId_Specified = false;
    bool FChannel_Specified = false;
    bool FChannelCouvertureImprimee_Specified = false;
    bool FCouleurMatierePhotographe_Specified = false;
    bool FDescriptionAlbumPhotographe_Specified = false;
    bool FDescriptionReliurePhotographe_Specified = false;
    bool FFdpcIgnore_Specified = false;
    bool FGammeFondId_Specified = false;
    bool FNomAlbumPhotographe_Specified = false;
    bool FNombrePagesMaxi_Specified = false;
    bool FNombrePagesMini_Specified = false;
    bool FNombrePhotosMaxi_Specified = false;
    bool FNombrePhotosMini_Specified = false;
    bool FPhotographeId_Specified = false;
    bool FPositionAffichage_Specified = false;
    bool FRectoVerso_Specified = false;
    bool FTypeReliurePhotographe_Specified = false;
    bool FTypesDeTarif_Specified = false;
};
