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

class AlbumTervalo2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(ServiceEnums::AlbumTervalo_Texture AlbTvlTexture READ AlbTvlTexture WRITE SetAlbTvlTexture)
    Q_PROPERTY(qint32 AlbumTervaloId READ AlbumTervaloId WRITE SetAlbumTervaloId)
    Q_PROPERTY(bool AlbumSaisiParPhotographe READ AlbumSaisiParPhotographe WRITE SetAlbumSaisiParPhotographe)
    Q_PROPERTY(QString CouleurInterieur READ CouleurInterieur WRITE SetCouleurInterieur)
    Q_PROPERTY(qint32 CouleurMatiereId READ CouleurMatiereId WRITE SetCouleurMatiereId)
    Q_PROPERTY(qint32 CouleurMatiereIdBack READ CouleurMatiereIdBack WRITE SetCouleurMatiereIdBack)
    Q_PROPERTY(QString CouleurMatiereTervalo READ CouleurMatiereTervalo WRITE SetCouleurMatiereTervalo)
    Q_PROPERTY(bool CouvertureBackCustomizable READ CouvertureBackCustomizable WRITE SetCouvertureBackCustomizable)
    Q_PROPERTY(bool CouvertureFrontCustomizable READ CouvertureFrontCustomizable WRITE SetCouvertureFrontCustomizable)
    Q_PROPERTY(qint32 CouvertureId READ CouvertureId WRITE SetCouvertureId)
    Q_PROPERTY(bool CouvertureImprimee READ CouvertureImprimee WRITE SetCouvertureImprimee)
    Q_PROPERTY(QString DescriptionCouvertureTervalo READ DescriptionCouvertureTervalo WRITE SetDescriptionCouvertureTervalo)
    Q_PROPERTY(qint32 EpaisseurDos READ EpaisseurDos WRITE SetEpaisseurDos)
    Q_PROPERTY(qint32 EpaisseurDosTechnique READ EpaisseurDosTechnique WRITE SetEpaisseurDosTechnique)
    Q_PROPERTY(qint32 FamilleFondId READ FamilleFondId WRITE SetFamilleFondId)
    Q_PROPERTY(QString Fournisseur READ Fournisseur WRITE SetFournisseur)
    Q_PROPERTY(qint32 FournisseurId READ FournisseurId WRITE SetFournisseurId)
    Q_PROPERTY(qint32 HauteurCouverture READ HauteurCouverture WRITE SetHauteurCouverture)
    Q_PROPERTY(qint32 HauteurPage READ HauteurPage WRITE SetHauteurPage)
    Q_PROPERTY(qint32 HauteurPhoto1erePage READ HauteurPhoto1erePage WRITE SetHauteurPhoto1erePage)
    Q_PROPERTY(qint32 LargeurCouverture READ LargeurCouverture WRITE SetLargeurCouverture)
    Q_PROPERTY(qint32 LargeurPage READ LargeurPage WRITE SetLargeurPage)
    Q_PROPERTY(qint32 LargeurPhoto1erePage READ LargeurPhoto1erePage WRITE SetLargeurPhoto1erePage)
    Q_PROPERTY(qint32 MargeInfoTechnique READ MargeInfoTechnique WRITE SetMargeInfoTechnique)
    Q_PROPERTY(QString NomModeleTervalo READ NomModeleTervalo WRITE SetNomModeleTervalo)
    Q_PROPERTY(QString NomReliureTervalo READ NomReliureTervalo WRITE SetNomReliureTervalo)
    Q_PROPERTY(bool PhotoEn1erePage READ PhotoEn1erePage WRITE SetPhotoEn1erePage)
    Q_PROPERTY(qint32 ReliureId READ ReliureId WRITE SetReliureId)
    Q_PROPERTY(QString SensPhoto1erePage READ SensPhoto1erePage WRITE SetSensPhoto1erePage)
    Q_PROPERTY(qint32 XPhoto1erePage READ XPhoto1erePage WRITE SetXPhoto1erePage)
    Q_PROPERTY(qint32 YPhoto1erePage READ YPhoto1erePage WRITE SetYPhoto1erePage)
public:
    Q_INVOKABLE explicit AlbumTervalo2(QObject* parent = nullptr);
    ~AlbumTervalo2() override;

    ServiceEnums::AlbumTervalo_Texture AlbTvlTexture() const { return FAlbTvlTexture; }
    void SetAlbTvlTexture(ServiceEnums::AlbumTervalo_Texture value);
    bool AlbTvlTexture_Specified() const { return FAlbTvlTexture_Specified; }
    qint32 AlbumTervaloId() const { return FAlbumTervaloId; }
    void SetAlbumTervaloId(qint32 value);
    bool AlbumTervaloId_Specified() const { return FAlbumTervaloId_Specified; }
    bool AlbumSaisiParPhotographe() const { return FAlbumSaisiParPhotographe; }
    void SetAlbumSaisiParPhotographe(bool value);
    bool AlbumSaisiParPhotographe_Specified() const { return FAlbumSaisiParPhotographe_Specified; }
    QString CouleurInterieur() const { return FCouleurInterieur; }
    void SetCouleurInterieur(const QString& value);
    bool CouleurInterieur_Specified() const { return FCouleurInterieur_Specified; }
    qint32 CouleurMatiereId() const { return FCouleurMatiereId; }
    void SetCouleurMatiereId(qint32 value);
    bool CouleurMatiereId_Specified() const { return FCouleurMatiereId_Specified; }
    qint32 CouleurMatiereIdBack() const { return FCouleurMatiereIdBack; }
    void SetCouleurMatiereIdBack(qint32 value);
    bool CouleurMatiereIdBack_Specified() const { return FCouleurMatiereIdBack_Specified; }
    QString CouleurMatiereTervalo() const { return FCouleurMatiereTervalo; }
    void SetCouleurMatiereTervalo(const QString& value);
    bool CouleurMatiereTervalo_Specified() const { return FCouleurMatiereTervalo_Specified; }
    bool CouvertureBackCustomizable() const { return FCouvertureBackCustomizable; }
    void SetCouvertureBackCustomizable(bool value);
    bool CouvertureBackCustomizable_Specified() const { return FCouvertureBackCustomizable_Specified; }
    bool CouvertureFrontCustomizable() const { return FCouvertureFrontCustomizable; }
    void SetCouvertureFrontCustomizable(bool value);
    bool CouvertureFrontCustomizable_Specified() const { return FCouvertureFrontCustomizable_Specified; }
    qint32 CouvertureId() const { return FCouvertureId; }
    void SetCouvertureId(qint32 value);
    bool CouvertureId_Specified() const { return FCouvertureId_Specified; }
    bool CouvertureImprimee() const { return FCouvertureImprimee; }
    void SetCouvertureImprimee(bool value);
    bool CouvertureImprimee_Specified() const { return FCouvertureImprimee_Specified; }
    QString DescriptionCouvertureTervalo() const { return FDescriptionCouvertureTervalo; }
    void SetDescriptionCouvertureTervalo(const QString& value);
    bool DescriptionCouvertureTervalo_Specified() const { return FDescriptionCouvertureTervalo_Specified; }
    qint32 EpaisseurDos() const { return FEpaisseurDos; }
    void SetEpaisseurDos(qint32 value);
    bool EpaisseurDos_Specified() const { return FEpaisseurDos_Specified; }
    qint32 EpaisseurDosTechnique() const { return FEpaisseurDosTechnique; }
    void SetEpaisseurDosTechnique(qint32 value);
    bool EpaisseurDosTechnique_Specified() const { return FEpaisseurDosTechnique_Specified; }
    qint32 FamilleFondId() const { return FFamilleFondId; }
    void SetFamilleFondId(qint32 value);
    bool FamilleFondId_Specified() const { return FFamilleFondId_Specified; }
    QString Fournisseur() const { return FFournisseur; }
    void SetFournisseur(const QString& value);
    bool Fournisseur_Specified() const { return FFournisseur_Specified; }
    qint32 FournisseurId() const { return FFournisseurId; }
    void SetFournisseurId(qint32 value);
    bool FournisseurId_Specified() const { return FFournisseurId_Specified; }
    qint32 HauteurCouverture() const { return FHauteurCouverture; }
    void SetHauteurCouverture(qint32 value);
    bool HauteurCouverture_Specified() const { return FHauteurCouverture_Specified; }
    qint32 HauteurPage() const { return FHauteurPage; }
    void SetHauteurPage(qint32 value);
    bool HauteurPage_Specified() const { return FHauteurPage_Specified; }
    qint32 HauteurPhoto1erePage() const { return FHauteurPhoto1erePage; }
    void SetHauteurPhoto1erePage(qint32 value);
    bool HauteurPhoto1erePage_Specified() const { return FHauteurPhoto1erePage_Specified; }
    qint32 LargeurCouverture() const { return FLargeurCouverture; }
    void SetLargeurCouverture(qint32 value);
    bool LargeurCouverture_Specified() const { return FLargeurCouverture_Specified; }
    qint32 LargeurPage() const { return FLargeurPage; }
    void SetLargeurPage(qint32 value);
    bool LargeurPage_Specified() const { return FLargeurPage_Specified; }
    qint32 LargeurPhoto1erePage() const { return FLargeurPhoto1erePage; }
    void SetLargeurPhoto1erePage(qint32 value);
    bool LargeurPhoto1erePage_Specified() const { return FLargeurPhoto1erePage_Specified; }
    qint32 MargeInfoTechnique() const { return FMargeInfoTechnique; }
    void SetMargeInfoTechnique(qint32 value);
    bool MargeInfoTechnique_Specified() const { return FMargeInfoTechnique_Specified; }
    QString NomModeleTervalo() const { return FNomModeleTervalo; }
    void SetNomModeleTervalo(const QString& value);
    bool NomModeleTervalo_Specified() const { return FNomModeleTervalo_Specified; }
    QString NomReliureTervalo() const { return FNomReliureTervalo; }
    void SetNomReliureTervalo(const QString& value);
    bool NomReliureTervalo_Specified() const { return FNomReliureTervalo_Specified; }
    bool PhotoEn1erePage() const { return FPhotoEn1erePage; }
    void SetPhotoEn1erePage(bool value);
    bool PhotoEn1erePage_Specified() const { return FPhotoEn1erePage_Specified; }
    qint32 ReliureId() const { return FReliureId; }
    void SetReliureId(qint32 value);
    bool ReliureId_Specified() const { return FReliureId_Specified; }
    QString SensPhoto1erePage() const { return FSensPhoto1erePage; }
    void SetSensPhoto1erePage(const QString& value);
    bool SensPhoto1erePage_Specified() const { return FSensPhoto1erePage_Specified; }
    qint32 XPhoto1erePage() const { return FXPhoto1erePage; }
    void SetXPhoto1erePage(qint32 value);
    bool XPhoto1erePage_Specified() const { return FXPhoto1erePage_Specified; }
    qint32 YPhoto1erePage() const { return FYPhoto1erePage; }
    void SetYPhoto1erePage(qint32 value);
    bool YPhoto1erePage_Specified() const { return FYPhoto1erePage_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    ServiceEnums::AlbumTervalo_Texture FAlbTvlTexture{};
    qint32 FAlbumTervaloId = 0;
    bool FAlbumSaisiParPhotographe = false;
    QString FCouleurInterieur{};
    qint32 FCouleurMatiereId = 0;
    qint32 FCouleurMatiereIdBack = 0;
    QString FCouleurMatiereTervalo{};
    bool FCouvertureBackCustomizable = false;
    bool FCouvertureFrontCustomizable = false;
    qint32 FCouvertureId = 0;
    bool FCouvertureImprimee = false;
    QString FDescriptionCouvertureTervalo{};
    qint32 FEpaisseurDos = 0;
    qint32 FEpaisseurDosTechnique = 0;
    qint32 FFamilleFondId = 0;
    QString FFournisseur{};
    qint32 FFournisseurId = 0;
    qint32 FHauteurCouverture = 0;
    qint32 FHauteurPage = 0;
    qint32 FHauteurPhoto1erePage = 0;
    qint32 FLargeurCouverture = 0;
    qint32 FLargeurPage = 0;
    qint32 FLargeurPhoto1erePage = 0;
    qint32 FMargeInfoTechnique = 0;
    QString FNomModeleTervalo{};
    QString FNomReliureTervalo{};
    bool FPhotoEn1erePage = false;
    qint32 FReliureId = 0;
    QString FSensPhoto1erePage{};
    qint32 FXPhoto1erePage = 0;
    qint32 FYPhoto1erePage = 0;
    bool FAlbTvlTexture_Specified = false;
    bool FAlbumTervaloId_Specified = false;
    bool FAlbumSaisiParPhotographe_Specified = false;
    bool FCouleurInterieur_Specified = false;
    bool FCouleurMatiereId_Specified = false;
    bool FCouleurMatiereIdBack_Specified = false;
    bool FCouleurMatiereTervalo_Specified = false;
    bool FCouvertureBackCustomizable_Specified = false;
    bool FCouvertureFrontCustomizable_Specified = false;
    bool FCouvertureId_Specified = false;
    bool FCouvertureImprimee_Specified = false;
    bool FDescriptionCouvertureTervalo_Specified = false;
    bool FEpaisseurDos_Specified = false;
    bool FEpaisseurDosTechnique_Specified = false;
    bool FFamilleFondId_Specified = false;
    bool FFournisseur_Specified = false;
    bool FFournisseurId_Specified = false;
    bool FHauteurCouverture_Specified = false;
    bool FHauteurPage_Specified = false;
    bool FHauteurPhoto1erePage_Specified = false;
    bool FLargeurCouverture_Specified = false;
    bool FLargeurPage_Specified = false;
    bool FLargeurPhoto1erePage_Specified = false;
    bool FMargeInfoTechnique_Specified = false;
    bool FNomModeleTervalo_Specified = false;
    bool FNomReliureTervalo_Specified = false;
    bool FPhotoEn1erePage_Specified = false;
    bool FReliureId_Specified = false;
    bool FSensPhoto1erePage_Specified = false;
    bool FXPhoto1erePage_Specified = false;
    bool FYPhoto1erePage_Specified = false;
};
