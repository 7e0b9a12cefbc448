#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// IVXTLabService: the order-transfer web service as the program calls it.
// Every operation takes the requester record first ("demandeur"); record
// and array results are new objects owned by the caller, and an absent or
// nil result is an empty one (no record, no item, "", false, 0). A call
// returns or raises: ENetHttp for any HTTP status other than 200 (the
// service's faults included), the transport's ESOAPHTTPException, the HTTP
// library's connection errors, ESoapEnvelope for an answer that cannot be
// read, ECancel when the calling task is cancelled. Nothing is retried here.
//
// Threads: each queue worker has a proxy of its own; a proxy is used by one
// thread at a time.

#include "interfaces/records/ServiceRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IVXTLabService {
public:
    virtual ~IVXTLabService() = default;

    // Where the calls go: the service root (the server address of the
    // settings); the endpoint is the root followed by "VXTLabService.svc".
    virtual void SetServiceRoot(const QString& rootUrl) = 0;
    virtual QString EndpointUrl() const = 0;

    virtual TRecordList<PrixAlbum2> GetPhotographerAlbumsTarifs(const Demandeur2* demandeur, int photographeId) = 0;
    virtual TRecordList<AlbumPhotographe2> GetConsumerAlbums(const Demandeur2* demandeur, int consommateurId) = 0;
    virtual std::unique_ptr<CommandeAlbum2> AddOrderAlbum(const Demandeur2* demandeur, const CommandeAlbum2* order, const QList<LigneDeCommande2*>& lignes, const QList<CommandeAlbumPage2*>& pages) = 0;
    virtual TRecordList<QDRtemplateTervalo2> GetQDRtemplatesTervaloBase(const Demandeur2* demandeur) = 0;
    virtual QStringList GetQDRtemplatesTervaloFrames(const Demandeur2* demandeur, int themeId, int tplWidth, int tplHeight) = 0;
    virtual TRecordList<TemplateCalendrier2> GetTemplatesCalendrier(const Demandeur2* demandeur) = 0;
    virtual std::unique_ptr<CommandeTemplate2> AddOrderTemplate(const Demandeur2* demandeur, const CommandeTemplate2* order, const QList<LigneDeCommande2*>& lignes) = 0;
    virtual TRecordList<GroupeProduitPhotographe2> GetPhotographerProductGroups(const Demandeur2* demandeur, int photId, ServiceEnums::GroupeProduitPhotographe_TypeGroupe typeGrp) = 0;
    virtual std::unique_ptr<Vignette2> GetPhotographerLogo(const Demandeur2* demandeur, int photId, const QString& md5) = 0;
    virtual std::unique_ptr<Vignette2> GetPhotographerCalibration(const Demandeur2* demandeur, int photId, const QString& md5) = 0;
    virtual std::unique_ptr<Vignette2> GetPhotographerPriceList(const Demandeur2* demandeur, int photId, const QString& md5) = 0;
    virtual std::unique_ptr<FrontPrintDateTime2> GetPhotographerFrontPrint(const Demandeur2* demandeur, int PhotId) = 0;
    virtual TRecordList<HistoConsoCommande2> GetConsumerLastOrders(const Demandeur2* demandeur, int consId, int nbCmds) = 0;
    virtual bool IsCodeAssistantCDValid(const Demandeur2* demandeur, const QString& clefActivation) = 0;
    virtual std::unique_ptr<Photographe2> GetPhotographerByCodeAssistantCD(const Demandeur2* demandeur, const QString& clefActivation) = 0;
    virtual int AddConsumerByCodeAssistantCD(const Demandeur2* demandeur, const QString& key, const Consommateur2* consommateur, const Adresse2* adresseCourante, const Adresse2* adresseFacturation) = 0;
    virtual TRecordList<LangChoice2> GetLangChoices(const Demandeur2* demandeur, int appId) = 0;
    virtual std::unique_ptr<LangDico2> GetLangDico(const Demandeur2* demandeur, int appId, const QString& isoCode, const TXSDateTime* timestamp) = 0;
    virtual std::unique_ptr<Vignette2> GetVignette(const Demandeur2* demandeur, int vignetteId) = 0;
    virtual std::unique_ptr<VignetteDeco2> GetVignetteDeco(const Demandeur2* demandeur, const QString& imagetteNom) = 0;
    virtual TRecordList<KeyValueOfstringstring> GetVignettesDecoMD5(const Demandeur2* demandeur, const QStringList& listeImagetteNoms) = 0;
    virtual TRecordList<ScrapFrame2> GetScrapFrames(const Demandeur2* demandeur) = 0;
    virtual TRecordList<Couverture2> GetCouverturesParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouverturesId, bool chargementImages) = 0;
    virtual TRecordList<CouleurMatiere2> GetCouleurMatieresParListe(const Demandeur2* demandeur, const QList<qint32>& listeCouleurMatieresId, bool chargementImages) = 0;
    virtual TRecordList<FondAlbum2> GetFondsAlbumParFamille(const Demandeur2* demandeur, int familleFondId, int largeur, int hauteur, bool chargementImage) = 0;
    virtual TRecordList<GammeFond2> GetQDRGammeFonds(const Demandeur2* demandeur) = 0;
    virtual QStringList GetQDRModelesPage(const Demandeur2* demandeur, int largeur, int hauteur) = 0;
    virtual bool ExistLogin(const Demandeur2* demandeur, const QString& login) = 0;
    virtual bool ModifyConsumer(const Demandeur2* demandeur, const Consommateur2* consommateur) = 0;
    virtual std::unique_ptr<Consommateur2> GetConsumerByLogin(const Demandeur2* demandeur, const QString& login) = 0;
    virtual std::unique_ptr<QDRconsumer2> GetQDRconsumerByLogin(const Demandeur2* demandeur, const QString& login) = 0;
    virtual bool ModifyConsumerPrivacyPolicyDate(const Demandeur2* demandeur, int consommateurId, const TXSDateTime* dateAccept) = 0;
    virtual int AddAddress(const Demandeur2* demandeur, const Adresse2* adresse) = 0;
    virtual int AddConsumerAddress(const Demandeur2* demandeur, int consId, const Adresse2* adresse) = 0;
    virtual bool DeleteConsumerAddressLink(const Demandeur2* demandeur, int consId, int addrid) = 0;
    virtual bool ModifyAddress(const Demandeur2* demandeur, const Adresse2* adresse) = 0;
    virtual bool DeleteAddress(const Demandeur2* demandeur, int adresseId) = 0;
    virtual std::unique_ptr<Adresse2> GetAddress(const Demandeur2* demandeur, int id) = 0;
    virtual TRecordList<Adresse2> GetConsumerShippingAddresses(const Demandeur2* demandeur, int consId) = 0;
    virtual TRecordList<Tirage2> GetConsumerPrints(const Demandeur2* demandeur, int consommateurId) = 0;
    virtual TRecordList<Tirage2> GetConsumerTemplates(const Demandeur2* demandeur, int consommateurId) = 0;
    virtual TRecordList<Channel2> GetChannels(const Demandeur2* demandeur, int photographeId) = 0;
    virtual TRecordList<Tarif2> GetPrintsTarifs(const Demandeur2* demandeur, const QList<qint32>& tirageIds) = 0;
    virtual std::unique_ptr<Photographe2> GetPhotographerById(const Demandeur2* demandeur, int id) = 0;
    virtual QString GetConditionsGeneralesById(const Demandeur2* demandeur, int photId) = 0;
    virtual QString GetConditionsVenteById(const Demandeur2* demandeur, int photId) = 0;
    virtual std::unique_ptr<ConditionsKioskUse2> GetConditionsKioskUse(const Demandeur2* demandeur, int photId) = 0;
    virtual bool ModifyOrderStatus(const Demandeur2* demandeur, int id, const QString& status) = 0;
    virtual bool ValidateMainOrder(const Demandeur2* demandeur, int id) = 0;
    virtual std::unique_ptr<Commande2> PasserCommande(const Demandeur2* demandeur, const Commande2* order, const QList<LigneDeCommande2*>& lignes) = 0;
    virtual bool ModifyOrderPaymentStatus(const Demandeur2* demandeur, int id, const QString& status) = 0;
};
