#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "interfaces/records/Commande2.h"
#include "interfaces/records/CommandeAlbumPage2.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CommandeAlbum2 : public Commande2 {
    Q_OBJECT
    Q_PROPERTY(double AlbumPU READ AlbumPU WRITE SetAlbumPU)
    Q_PROPERTY(double AlbumPUPageSupplementaire READ AlbumPUPageSupplementaire WRITE SetAlbumPUPageSupplementaire)
    Q_PROPERTY(QList<CommandeAlbumPage2*> AlbumPages READ AlbumPages WRITE SetAlbumPages)
    Q_PROPERTY(qint32 AlbumPhotographeId READ AlbumPhotographeId WRITE SetAlbumPhotographeId)
    Q_PROPERTY(qint32 AlbumQuantite READ AlbumQuantite WRITE SetAlbumQuantite)
    Q_PROPERTY(qint32 AlbumQuantitePagesSupplementaires READ AlbumQuantitePagesSupplementaires WRITE SetAlbumQuantitePagesSupplementaires)
    Q_PROPERTY(ServiceEnums::Tarif_TypeTarif AlbumTypeTarif READ AlbumTypeTarif WRITE SetAlbumTypeTarif)
    Q_PROPERTY(qint32 Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(qint32 ChannelCouvertureImprimee READ ChannelCouvertureImprimee WRITE SetChannelCouvertureImprimee)
    Q_PROPERTY(qint32 HauteurPage READ HauteurPage WRITE SetHauteurPage)
    Q_PROPERTY(qint32 LargeurPage READ LargeurPage WRITE SetLargeurPage)
    Q_PROPERTY(qint32 MargeInfoTechnique READ MargeInfoTechnique WRITE SetMargeInfoTechnique)
    Q_PROPERTY(bool RectoVerso READ RectoVerso WRITE SetRectoVerso)
    Q_PROPERTY(ServiceEnums::CommandeAlbum_StatutCommandeAlbum StatutAlbum READ StatutAlbum WRITE SetStatutAlbum)
public:
    Q_INVOKABLE explicit CommandeAlbum2(QObject* parent = nullptr);
    ~CommandeAlbum2() override;

    double AlbumPU() const { return FAlbumPU; }
    void SetAlbumPU(double value);
    bool AlbumPU_Specified() const { return FAlbumPU_Specified; }
    double AlbumPUPageSupplementaire() const { return FAlbumPUPageSupplementaire; }
    void SetAlbumPUPageSupplementaire(double value);
    bool AlbumPUPageSupplementaire_Specified() const { return FAlbumPUPageSupplementaire_Specified; }
    QList<CommandeAlbumPage2*> AlbumPages() const { return FAlbumPages; }
    // Takes ownership of the items and frees those it replaces.
    void SetAlbumPages(const QList<CommandeAlbumPage2*>& value);
    bool AlbumPages_Specified() const { return FAlbumPages_Specified; }
    qint32 AlbumPhotographeId() const { return FAlbumPhotographeId; }
    void SetAlbumPhotographeId(qint32 value);
    bool AlbumPhotographeId_Specified() const { return FAlbumPhotographeId_Specified; }
    qint32 AlbumQuantite() const { return FAlbumQuantite; }
    void SetAlbumQuantite(qint32 value);
    bool AlbumQuantite_Specified() const { return FAlbumQuantite_Specified; }
    qint32 AlbumQuantitePagesSupplementaires() const { return FAlbumQuantitePagesSupplementaires; }
    void SetAlbumQuantitePagesSupplementaires(qint32 value);
    bool AlbumQuantitePagesSupplementaires_Specified() const { return FAlbumQuantitePagesSupplementaires_Specified; }
    ServiceEnums::Tarif_TypeTarif AlbumTypeTarif() const { return FAlbumTypeTarif; }
    void SetAlbumTypeTarif(ServiceEnums::Tarif_TypeTarif value);
    bool AlbumTypeTarif_Specified() const { return FAlbumTypeTarif_Specified; }
    qint32 Channel() const { return FChannel; }
    void SetChannel(qint32 value);
    bool Channel_Specified() const { return FChannel_Specified; }
    qint32 ChannelCouvertureImprimee() const { return FChannelCouvertureImprimee; }
    void SetChannelCouvertureImprimee(qint32 value);
    bool ChannelCouvertureImprimee_Specified() const { return FChannelCouvertureImprimee_Specified; }
    qint32 HauteurPage() const { return FHauteurPage; }
    void SetHauteurPage(qint32 value);
    bool HauteurPage_Specified() const { return FHauteurPage_Specified; }
    qint32 LargeurPage() const { return FLargeurPage; }
    void SetLargeurPage(qint32 value);
    bool LargeurPage_Specified() const { return FLargeurPage_Specified; }
    qint32 MargeInfoTechnique() const { return FMargeInfoTechnique; }
    void SetMargeInfoTechnique(qint32 value);
    bool MargeInfoTechnique_Specified() const { return FMargeInfoTechnique_Specified; }
    bool RectoVerso() const { return FRectoVerso; }
    void SetRectoVerso(bool value);
    bool RectoVerso_Specified() const { return FRectoVerso_Specified; }
    ServiceEnums::CommandeAlbum_StatutCommandeAlbum StatutAlbum() const { return FStatutAlbum; }
    void SetStatutAlbum(ServiceEnums::CommandeAlbum_StatutCommandeAlbum value);
    bool StatutAlbum_Specified() const { return FStatutAlbum_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    double FAlbumPU = 0;
    double FAlbumPUPageSupplementaire = 0;
    QList<CommandeAlbumPage2*> FAlbumPages{};
    qint32 FAlbumPhotographeId = 0;
    qint32 FAlbumQuantite = 0;
    qint32 FAlbumQuantitePagesSupplementaires = 0;
    ServiceEnums::Tarif_TypeTarif FAlbumTypeTarif{};
    qint32 FChannel = 0;
    qint32 FChannelCouvertureImprimee = 0;
    qint32 FHauteurPage = 0;
    qint32 FLargeurPage = 0;
    qint32 FMargeInfoTechnique = 0;
    bool FRectoVerso = false;
    ServiceEnums::CommandeAlbum_StatutCommandeAlbum FStatutAlbum{};
    bool FAlbumPU_Specified = false;
    bool FAlbumPUPageSupplementaire_Specified = false;
    bool FAlbumPages_Specified = false;
    bool FAlbumPhotographeId_Specified = false;
    bool FAlbumQuantite_Specified = false;
    bool FAlbumQuantitePagesSupplementaires_Specified = false;
    bool FAlbumTypeTarif_Specified = false;
    bool FChannel_Specified = false;
    bool FChannelCouvertureImprimee_Specified = false;
    bool FHauteurPage_Specified = false;
    bool FLargeurPage_Specified = false;
    bool FMargeInfoTechnique_Specified = false;
    bool FRectoVerso_Specified = false;
    bool FStatutAlbum_Specified = false;
};
