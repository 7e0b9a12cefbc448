#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// The SOAP proxy of IVXTLabService: each operation becomes one request
// envelope posted to the endpoint through the proxy's own transport.

#include "interfaces/service/VXTLabService.h"
#include "service/soap/SoapProxyBase.h"

class TVXTLabServiceProxy : public TSoapProxyBase, public IVXTLabService {
public:
    TVXTLabServiceProxy();

    void SetServiceRoot(const QString& rootUrl) override { SetEndpointRoot(rootUrl); }
    QString EndpointUrl() const override { return Endpoint(); }

    TRecordList<PrixAlbum2> GetPhotographerAlbumsTarifs(const Demandeur2* demandeur, int photographeId) override;
    TRecordList<AlbumPhotographe2> GetConsumerAlbums(const Demandeur2* demandeur, int consommateurId) override;
    std::unique_ptr<CommandeAlbum2> AddOrderAlbum(const Demandeur2* demandeur, const CommandeAlbum2* order, const QList<LigneDeCommande2*>& lignes, const QList<CommandeAlbumPage2*>& pages) override;
    TRecordList<QDRtemplateTervalo2> GetQDRtemplatesTervaloBase(const Demandeur2* demandeur) override;
    QStringList GetQDRtemplatesTervaloFrames(const Demandeur2* demandeur, int themeId, int tplWidth, int tplHeight) override;
    TRecordList<TemplateCalendrier2> GetTemplatesCalendrier(const Demandeur2* demandeur) override;
    std::unique_ptr<CommandeTemplate2> AddOrderTemplate(const Demandeur2* demandeur, const CommandeTemplate2* order, const QList<LigneDeCommande2*>& lignes) override;
    TRecordList<GroupeProduitPhotographe2> GetPhotographerProductGroups(const Demandeur2* demandeur, int photId, ServiceEnums::GroupeProduitPhotographe_TypeGroupe typeGrp) override;
    std::unique_ptr<Vignette2> GetPhotographerLogo(const Demandeur2* demandeur, int photId, const QString& md5) override;
    std::unique_ptr<Vignette2> GetPhotographerCalibration(const Demandeur2* demandeur, int photId, const QString& md5) override;
    std::unique_ptr<Vignette2> GetPhotographerPriceList(const Demandeur2* demandeur, int photId, const QString& md5) override;
    std::unique_ptr<FrontPrintDateTime2> GetPhotographerFrontPrint(const Demandeur2* demandeur, int PhotId) override;
    TRecordList<HistoConsoCommande2> GetConsumerLastOrders(const Demandeur2* demandeur, int consId, int nbCmds) override;
    bool IsCodeAssistantCDValid(const Demandeur2* demandeur, const QString& clefActivation) override;
    std::unique_ptr<Photographe2> GetPhotographerByCodeAssistantCD(const Demandeur2* demandeur, const QString& clefActivation) override;
    int AddConsumerByCodeAssistantCD(const Demandeur2* demandeur, const QString& key, const Consommateur2* consommateur, const Adresse2* adresseCourante, const Adresse2* adresseFacturation) override;
    TRecordList<LangChoice2> GetLangChoices(const Demandeur2* demandeur, int appId) override;
    std::unique_ptr<LangDico2> GetLangDico(const Demandeur2* demandeur, int appId, const QString& isoCode, const TXSDateTime* timestamp) override;
    std::unique_ptr<Vignette2> GetVignette(const Demandeur2* demandeur, int vignetteId) override;
    std::unique_ptr<VignetteDeco2> GetVignetteDeco(const Demandeur2* demandeur, const QString& imagetteNom) override;
    TRecordList<KeyValueOfstringstring> GetVignettesDecoMD5(const Demandeur2* demandeur, const QStringList& listeImagetteNoms) override;
    TRecordList<ScrapFrame2> GetScrapFrames(const Demandeur2* demandeur) override;
    TRecordList<Couverture2> GetCouverturesParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouverturesId, bool chargementImages) override;
    TRecordList<CouleurMatiere2> GetCouleurMatieresParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouleurMatieresId, bool chargementImages) override;
    TRecordList<FondAlbum2> GetFondsAlbumParFamille(const Demandeur2* demandeur, int familleFondId, int largeur, int hauteur, bool chargementImage) override;
    TRecordList<GammeFond2> GetQDRGammeFonds(const Demandeur2* demandeur) override;
    QStringList GetQDRModelesPage(const Demandeur2* demandeur, int largeur, int hauteur) override;
    bool ExistLogin(const Demandeur2* demandeur, const QString& login) override;
    bool ModifyConsumer(const Demandeur2* demandeur, const Consommateur2* consommateur) override;
    std::unique_ptr<Consommateur2> GetConsumerByLogin(const Demandeur2* demandeur, const QString& login) override;
    std::unique_ptr<QDRconsumer2> GetQDRconsumerByLogin(const Demandeur2* demandeur, const QString& login) override;
    bool ModifyConsumerPrivacyPolicyDate(const Demandeur2* demandeur, int consommateurId, const TXSDateTime* dateAccept) override;
    int AddAddress(const Demandeur2* demandeur, const Adresse2* adresse) override;
    int AddConsumerAddress(const Demandeur2* demandeur, int consId, const Adresse2* adresse) override;
    bool DeleteConsumerAddressLink(const Demandeur2* demandeur, int consId, int addrid) override;
    bool ModifyAddress(const Demandeur2* demandeur, const Adresse2* adresse) override;
    bool DeleteAddress(const Demandeur2* demandeur, int adresseId) override;
    std::unique_ptr<Adresse2> GetAddress(const Demandeur2* demandeur, int id) override;
    TRecordList<Adresse2> GetConsumerShippingAddresses(const Demandeur2* demandeur, int consId) override;
    TRecordList<Tirage2> GetConsumerPrints(const Demandeur2* demandeur, int consommateurId) override;
    TRecordList<Tirage2> GetConsumerTemplates(const Demandeur2* demandeur, int consommateurId) override;
    TRecordList<Channel2> GetChannels(const Demandeur2* demandeur, int photographeId) override;
    TRecordList<Tarif2> GetPrintsTarifs(const Demandeur2* demandeur, const QList<qint32>& tirageIds) override;
    std::unique_ptr<Photographe2> GetPhotographerById(const Demandeur2* demandeur, int id) override;
    QString GetConditionsGeneralesById(const Demandeur2* demandeur, int photId) override;
    QString GetConditionsVenteById(const Demandeur2* demandeur, int photId) override;
    std::unique_ptr<ConditionsKioskUse2> GetConditionsKioskUse(const Demandeur2* demandeur, int photId) override;
    bool ModifyOrderStatus(const Demandeur2* demandeur, int id, const QString& status) override;
    bool ValidateMainOrder(const Demandeur2* demandeur, int id) override;
    std::unique_ptr<Commande2> PasserCommande(const Demandeur2* demandeur, const Commande2* order, const QList<LigneDeCommande2*>& lignes) override;
    bool ModifyOrderPaymentStatus(const Demandeur2* demandeur, int id, const QString& status) override;
};
